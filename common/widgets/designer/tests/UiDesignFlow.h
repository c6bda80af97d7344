#pragma once
// Test support: a worksheet built with the mouse through a program's --ui-test, as a designer
// would, against a real server: New through the save dialog, a grid from the palette sized in
// the grid dialog and spanned over the worksheet with its handles, a label named in the text
// dialog and narrowed with its handle, an image (its picture dialog cancelled), tabs with their
// first page named; copy, paste, duplicate, cut, the Delete
// key, undo and redo; an inspector edit; saved, closed, opened through the open dialog and saved
// again unchanged.
#include <QJsonDocument>
#include <QSize>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "DesignDesk.h"
#include "UiProcess.h"

namespace zelq::designer::test {

struct TUiDesignProgram {
  QString Shot;           // the pictures' name
  QString Tabs;           // the worksheets' tab control
  QString Palette;        // the palette's tree
  int PaletteColumn = 0;  // its column of the entries' captions
  int PaletteDx = 20;     // a point that far into a row is on its caption
  QString Collapse;       // the palette bar's Collapse
  QString DialogTree;     // the file dialogs' tree
  int NameColumn = 0;     // its column of the names
  QString Top;            // the server folder of the worksheets
  QString TabsClass;      // "TIntPageControl", "TIntTabControl"
  QString TabsName;       // the name a new one takes
  // The label's caption changed in the inspector, the label selected.
  std::function<void(TUiProcess&, const QString&)> InspectorCaption;
  std::function<std::string(const std::string&)> Text;  // a server file's text
};

inline void UiDesignsAWorksheet(TUiProcess& ui, const TUiDesignProgram& p) {
  auto at = [](const QString& iCommand, int iX, int iY) { return iCommand + QString(" %1 %2").arg(iX).arg(iY); };
  auto names = [&](const QString& iName) { return ui.Tree().count(("\"name\":\"" + iName + "\"").toUtf8()); };
  const QString tabs = p.Tabs + "/";
  // New through the save dialog.
  QVERIFY(ui.OkSoon("trigger MenuFileNew"));
  QVERIFY(ui.OkSoon("type DesignSaveFileForm/EditName Built"));
  QVERIFY(ui.Ok("click DesignSaveFileForm/ButtonOK"));
  QVERIFY(ui.TreeHolds("\"name\":\"GridWorksheet\""));
  const QSize sheet = ui.SizeOf("GridWorksheet");
  QVERIFY(sheet.width() > 300 && sheet.height() > 300);

  // The palette's Worksheet group open, its entries found.
  QVERIFY(ui.Ok("trigger " + p.Collapse));
  const QPoint group = ui.RowSoon(p.Palette, p.PaletteColumn, "Worksheet", p.PaletteDx);
  QVERIFY(!group.isNull());
  QVERIFY(ui.Ok(at("click " + p.Palette, group.x(), group.y()) + " double"));
  QVERIFY(ui.Ok("idle"));
  auto entry = [&](const QString& iCaption) { return ui.RowSoon(p.Palette, p.PaletteColumn, iCaption, p.PaletteDx); };
  const QPoint grid = entry("Grid"), pages = entry("Tabs"), label = entry("Label"), image = entry("Image");
  QVERIFY2(!grid.isNull() && !pages.isNull() && !label.isNull() && !image.isNull(),
           QJsonDocument(ui.Ask("rows " + p.Palette)).toJson(QJsonDocument::Compact).constData());
  auto drop = [&](const QPoint& iEntry, const QString& iOnto, int iX, int iY) {
    return ui.Ok(at("drag " + p.Palette, iEntry.x(), iEntry.y()) + " " + at(tabs + iOnto, iX, iY));
  };

  // A grid of 3 by 2 with a header into the first cell, then spanned over the worksheet.
  QVERIFY(drop(grid, "GridWorksheet", 5, 5));
  QVERIFY(ui.OkSoon("click DesignGridForm/ButtonCell_3_2"));
  QVERIFY(ui.Ok("click DesignGridForm/EditHeader"));
  QVERIFY(ui.Ok("click DesignGridForm/ButtonOK"));
  QVERIFY(ui.TreeHolds("\"name\":\"CatcherRight\""));
  QVERIFY(ui.Ok("idle"));
  QVERIFY(ui.SizeOf("Grid").width() < sheet.width() / 2);
  QVERIFY(ui.Ok(at("drag CatcherRight 7 9 " + tabs + "GridWorksheet", sheet.width() - 5, 5)));
  QVERIFY(ui.Ok("idle"));
  QVERIFY(ui.Ok(at("drag CatcherBottom 9 7 " + tabs + "GridWorksheet", 5, sheet.height() - 5)));
  QVERIFY(ui.Ok("idle"));
  // The presenter's components keep a margin in their cells.
  auto near = [](const QSize& iSize, const QSize& iExpected) {
    return std::abs(iSize.width() - iExpected.width()) <= 8 && std::abs(iSize.height() - iExpected.height()) <= 8;
  };
  const QSize inner = ui.SizeOf("Grid");
  QVERIFY(near(inner, sheet));

  // A label, an image and tabs into the second row, below the header's 50 pixels.
  const int column = inner.width() / 3, y = 50 + (inner.height() - 50) / 2;
  QVERIFY(drop(label, "Grid", column + column / 2, y));
  // The label asks for its text; it takes the free cells to its right until its handle narrows it.
  QVERIFY(ui.OkSoon("type EditorStringForm/EditString South"));
  QVERIFY(ui.Ok("click EditorStringForm/ButtonOK"));
  QVERIFY(ui.TreeHolds("\"name\":\"Label\",\"text\":\"South\""));
  QVERIFY(ui.Ok("idle"));
  QVERIFY(ui.SizeOf("Label").width() > column + column / 2);
  QVERIFY(ui.Ok(at("drag CatcherRight 7 9 " + tabs + "Grid", column + column / 2, y)));
  QVERIFY(ui.Ok("idle"));
  QVERIFY(near(ui.SizeOf("Label"), QSize(column, inner.height() - 50)));
  // The image opens its picture dialog, left as it is.
  QVERIFY(drop(image, "Grid", 2 * column + column / 2, y));
  QVERIFY(ui.OkSoon("click EditorImageForm/ButtonCancel"));
  QVERIFY(ui.TreeHolds("\"name\":\"Image\""));
  // The tabs take what is free of the row, their first page named in the text dialog.
  QVERIFY(drop(pages, "Grid", column / 2, y));
  QVERIFY(ui.OkSoon("type EditorStringForm/EditString First"));
  QVERIFY(ui.Ok("click EditorStringForm/ButtonOK"));
  QVERIFY(ui.TreeHolds(("\"name\":\"" + p.TabsName + "\"").toUtf8()));
  QVERIFY(ui.Ok("idle"));
  QVERIFY(near(ui.SizeOf(p.TabsName), QSize(column, inner.height() - 50)));
  QVERIFY(ui.Ok("grab " + p.Tabs + " " + ShotPath(p.Shot + "Built")));

  // Copy, paste into the header, duplicate, cut, the Delete key, undo and redo.
  QVERIFY(ui.Ok("click " + tabs + "Label"));
  QVERIFY(ui.Ok("trigger MenuEditCopy"));
  QVERIFY(ui.Ok("idle"));
  QVERIFY(ui.Ask("clipboard").value("text").toString().startsWith("ControlCount=1\r\nobject Label: TIntLabel"));
  QVERIFY(ui.Ok(at("click " + tabs + "Grid", column / 2, 25)));
  QVERIFY(ui.Ok("trigger MenuEditPaste"));
  QVERIFY(ui.TreeHolds("\"name\":\"Label1\""));
  // The edit entries' keys reach them from the worksheet, as the menu does.
  QVERIFY(ui.Ok("key " + tabs + "Label1 Ctrl+D"));
  QVERIFY(ui.TreeHolds("\"name\":\"Label2\""));
  QVERIFY(ui.Ok("trigger MenuEditCut"));
  QVERIFY(ui.Ok("idle"));
  QCOMPARE(names("Label2"), 0);
  QVERIFY(ui.Ask("clipboard").value("text").toString().startsWith("ControlCount=1\r\nobject Label2: TIntLabel"));
  QVERIFY(ui.Ok("click " + tabs + "Label1"));
  QVERIFY(ui.Ok("key " + tabs + "Label1 Delete"));
  QVERIFY(ui.Ok("idle"));
  QCOMPARE(names("Label1"), 0);
  QVERIFY(ui.Ok("key " + p.Tabs + " Ctrl+Z"));
  QVERIFY(ui.TreeHolds("\"name\":\"Label1\""));
  QVERIFY(ui.Ok("key " + p.Tabs + " Ctrl+Y"));
  QVERIFY(ui.Ok("idle"));
  QCOMPARE(names("Label1"), 0);

  // The inspector names the label anew.
  QVERIFY(ui.Ok("click " + tabs + "Label"));
  QVERIFY(ui.Ok("idle"));
  p.InspectorCaption(ui, "North");
  QVERIFY(ui.TreeHolds("\"name\":\"Label\",\"text\":\"North\""));

  // Saved, closed, opened through the open dialog: the same text, saved again unchanged.
  QVERIFY(ui.Ok("trigger MenuFileSave"));
  QVERIFY(ui.Ok("idle"));
  const std::string file = (p.Top + "\\Built").toStdString();
  const std::string stored = p.Text(file);
  for (const std::string& part :
       {std::string("object Grid: TIntGrid"), "object " + p.TabsName.toStdString() + ": " + p.TabsClass.toStdString(),
        std::string("object Image: TIntImage"), std::string("'North'"), std::string("'First'")})
    QVERIFY2(stored.find(part) != std::string::npos, (part + " in " + stored).c_str());
  QVERIFY(ui.Ok("trigger MenuFileClose"));
  QVERIFY(ui.OkSoon("trigger MenuFileOpen"));
  const QPoint built = ui.RowSoon("DesignLoadFileForm/" + p.DialogTree, p.NameColumn, "Built", 5);
  QVERIFY(!built.isNull());
  QVERIFY(ui.Ok(at("click DesignLoadFileForm/" + p.DialogTree, built.x(), built.y())));
  QVERIFY(ui.Ok("click DesignLoadFileForm/ButtonOK"));
  QVERIFY(ui.TreeHolds("\"name\":\"Label\",\"text\":\"North\""));
  QVERIFY(ui.Ok("trigger MenuFileSave"));
  QVERIFY(ui.Ok("idle"));
  QCOMPARE(p.Text(file), stored);
  QVERIFY(ui.Ok("trigger MenuFileClose"));
}

}  // namespace zelq::designer::test
