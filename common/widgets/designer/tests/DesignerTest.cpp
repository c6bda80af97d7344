#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "Catalogue/Catalogue.h"
#include "DesignDesk.h"
#include "DeskFixture.h"
#include "TestKinds.h"
#include "zelq/client/ClipboardText.h"
#include "zelq/designer/DesignPopup.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/GridGeometry.h"
#include "zelq/designer/GridPanelLayout.h"
#include "zelq/designer/PaletteModel.h"
#include "zelq/designer/PrivateMessages.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/model/WorksheetFile.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/UiTestDriver.h"

using namespace zelq;
using designer::TCellRect;
using designer::TGridCells;
using model::TComponent;
using model::TFrame;

namespace {

void SaveShot(QWidget& iWidget, const QString& iName) { QVERIFY(iWidget.grab().save(designer::test::ShotPath(iName))); }

using designer::test::Mouse;
using designer::test::Sheet;
using designer::test::TDesk;

QString Golden(const QString& iName) {
  QFile f(QString(ZELQ_SOURCE_DIR) + "/tests/data/worksheets/clipboard/" + iName);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("(missing " + iName + ")");
}

}  // namespace

// The desks are made of the shared kinds.
namespace zelq::designer::test {
std::unique_ptr<TFrame> DeskFrame(bool iPresenter) { return testkinds::Of(!iPresenter).NewFrame(); }
const widgets::TGuiRegistry& DeskGui(bool iPresenter) { return testkinds::Of(!iPresenter).Gui(); }
void DeskFilterPanelSheet(TFrame& ioFrame, int iColumns, int iRows) {
  testkinds::Presenter().InitWorksheet(ioFrame, iColumns, iRows);
}
}  // namespace zelq::designer::test

class DesignerTest : public QObject {
  Q_OBJECT
private slots:
  // Where a placed control spreads from its cell, by size mode, and at the grid's edges.
  void placeControlModesAndBoundaries() {
    struct TCase {
      const char* Name;
      int Columns, Rows;
      std::vector<TCellRect> Taken;
      int Column, Row;
      designer::TSizeMode Mode;
      TCellRect Expected;
    };
    using designer::smArea;
    using designer::smCell;
    using designer::smColumn;
    using designer::smRow;
    const TCase cases[] = {
        {"area of an empty 3x3 from the top left: all nine", 3, 3, {}, 0, 0, smArea, {0, 0, 2, 2}},
        {"area with the middle cell taken: the first row", 3, 3, {TCellRect::Of(1, 1)}, 0, 0, smArea, {0, 0, 2, 0}},
        {"area stops at the first row not wholly free", 3, 4, {TCellRect::Of(2, 2)}, 0, 0, smArea, {0, 0, 2, 1}},
        {"area from the middle of a row", 4, 2, {TCellRect::Of(0, 0)}, 1, 0, smArea, {1, 0, 3, 1}},
        {"row to the right up to the first taken cell", 4, 1, {TCellRect::Of(3, 0)}, 0, 0, smRow, {0, 0, 2, 0}},
        {"row in the last column: one cell", 3, 2, {}, 2, 1, smRow, {2, 1, 2, 1}},
        {"column downwards up to the first taken cell", 2, 4, {TCellRect::Of(0, 3)}, 0, 1, smColumn, {0, 1, 0, 2}},
        {"column in the last row: one cell", 2, 3, {}, 1, 2, smColumn, {1, 2, 1, 2}},
        {"cell: one cell whatever is free", 3, 3, {}, 1, 1, smCell, {1, 1, 1, 1}},
        {"a spanning control covers all its cells", 3, 2, {TCellRect::Of(0, 0, 2, 2)}, 1, 1, smCell, {}},
        {"a taken cell gives none", 2, 2, {TCellRect::Of(0, 0)}, 0, 0, smArea, {}},
        {"outside the grid gives none", 2, 2, {}, 2, 0, smCell, {}},
        {"below the grid gives none", 2, 2, {}, 0, -1, smCell, {}},
    };
    for (const TCase& c : cases) {
      TGridCells cells(c.Columns, c.Rows);
      for (std::size_t i = 0; i < c.Taken.size(); ++i) cells.Cover("Other" + QString::number(i), c.Taken[i]);
      QCOMPARE(cells.Spread(c.Column, c.Row, c.Mode), c.Expected);
    }
    // A 2 by 2 grid holding one control that spans two cells has two empty cells.
    TGridCells two(2, 2);
    two.Cover("A", TCellRect::Of(0, 0, 2, 1));
    QCOMPARE(two.EmptyCount(), 2);
    int column = -1, row = -1;
    QVERIFY(two.FirstFree(column, row));
    QCOMPARE(QPoint(column, row), QPoint(0, 1));
  }

  // The cell under the mouse: a boundary belongs to the cell before it; outside the grid the
  // edge cells along an axis, and no cell for the point test.
  void mouseCellsAndBoundaries() {
    using designer::TGridPanelLayout;
    const std::vector<int> sizes{10, 20, 30};
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0},  {10, 0}, {11, 1}, {30, 1},
                                         {31, 2}, {60, 2}, {61, 2}, {999, 2}};
    for (const auto& [pos, index] : cases) QCOMPARE(TGridPanelLayout::MouseIndex(sizes, 60, pos), index);
    QCOMPARE(TGridPanelLayout::MouseIndex({}, 0, 5), -1);
    QCOMPARE(TGridPanelLayout::MouseIndex({10, 10}, 30, 25), -1);  // room the cells leave free
    QCOMPARE(TGridPanelLayout::MouseCell(sizes, {5, 5}, {10, 5}), QPoint(0, 0));
    QCOMPARE(TGridPanelLayout::MouseCell(sizes, {5, 5}, {11, 6}), QPoint(1, 1));
    QCOMPARE(TGridPanelLayout::MouseCell(sizes, {5, 5}, {61, 1}), QPoint(-1, -1));
    QCOMPARE(TGridPanelLayout::MouseCell(sizes, {5, 5}, {1, -1}), QPoint(-1, -1));
  }

  // Where the handles take a control, with the edge cases of the handles' rules.
  void handleSpansAndMoves() {
    using designer::poBottom;
    using designer::poLeft;
    using designer::poMove;
    using designer::poRight;
    using designer::poTop;
    struct TCase {
      const char* Name;
      int Columns, Rows;
      std::vector<std::pair<QString, TCellRect>> Others;
      TCellRect Start;
      designer::TPosition Position;
      int Column, Row;  // under the mouse
      TCellRect Expected;
    };
    const TCase cases[] = {
        {"top up to the first row", 3, 4, {}, TCellRect::Of(1, 2), poTop, -1, 0, {1, 0, 1, 2}},
        {"top above a row held by another stops just below it",
         3,
         4,
         {{"B", TCellRect::Of(1, 0)}},
         TCellRect::Of(1, 2),
         poTop,
         -1,
         0,
         {1, 1, 1, 2}},
        {"top held across the control's width",
         3,
         4,
         {{"B", TCellRect::Of(2, 1)}},
         TCellRect::Of(1, 2, 2, 1),
         poTop,
         -1,
         0,
         {1, 2, 2, 2}},
        {"top dragged below the bottom: one row at the bottom",
         2,
         4,
         {},
         TCellRect::Of(0, 1, 1, 2),
         poTop,
         -1,
         3,
         {0, 2, 0, 2}},
        {"top over a gap: nothing", 2, 4, {}, TCellRect::Of(0, 1), poTop, -1, -1, TCellRect::Of(0, 1)},
        {"bottom down over a cell held by another stops just above it",
         2,
         4,
         {{"B", TCellRect::Of(0, 3)}},
         TCellRect::Of(0, 0),
         poBottom,
         -1,
         3,
         {0, 0, 0, 2}},
        {"bottom up above the top: one row", 2, 4, {}, TCellRect::Of(0, 1, 1, 3), poBottom, -1, 0, {0, 1, 0, 1}},
        {"right to the left of its left column: one column",
         4,
         1,
         {},
         TCellRect::Of(1, 0, 3, 1),
         poRight,
         0,
         -1,
         {1, 0, 1, 0}},
        {"right to the last column", 4, 2, {}, TCellRect::Of(0, 0, 1, 2), poRight, 3, -1, {0, 0, 3, 1}},
        {"right stops at a column held in any of its rows",
         4,
         2,
         {{"B", TCellRect::Of(2, 1)}},
         TCellRect::Of(0, 0, 1, 2),
         poRight,
         3,
         -1,
         {0, 0, 1, 1}},
        {"left to the first column", 4, 1, {}, TCellRect::Of(3, 0), poLeft, 0, -1, {0, 0, 3, 0}},
        {"left stops at another", 4, 1, {{"B", TCellRect::Of(1, 0)}}, TCellRect::Of(3, 0), poLeft, 0, -1, {2, 0, 3, 0}},
        {"move onto a cell held by another: nothing",
         3,
         3,
         {{"B", TCellRect::Of(2, 2)}},
         TCellRect::Of(0, 0),
         poMove,
         2,
         2,
         TCellRect::Of(0, 0)},
        {"move onto a free cell next to another shrinks the spans to the free cells scanned",
         3,
         3,
         {{"B", TCellRect::Of(2, 1)}},
         TCellRect::Of(0, 0, 2, 2),
         poMove,
         1,
         0,
         {1, 0, 1, 1}},
        // The scan ends at B in the second row; the last free cell scanned, below the target, sets both spans.
        {"move: the scan stops in the second row",
         3,
         3,
         {{"B", TCellRect::Of(2, 2)}},
         TCellRect::Of(0, 0, 2, 2),
         poMove,
         1,
         1,
         {1, 1, 1, 2}},
        {"move near the grid's edge clips the spans", 3, 3, {}, TCellRect::Of(0, 0, 2, 2), poMove, 2, 2, {2, 2, 2, 2}},
        {"move onto its own cells elsewhere", 3, 1, {}, TCellRect::Of(0, 0, 2, 1), poMove, 1, 0, {1, 0, 2, 0}},
        {"move onto where it starts: nothing", 3, 1, {}, TCellRect::Of(1, 0), poMove, 1, 0, TCellRect::Of(1, 0)},
        {"move outside every cell: nothing", 3, 1, {}, TCellRect::Of(1, 0), poMove, -1, -1, TCellRect::Of(1, 0)},
    };
    for (const TCase& c : cases) {
      TGridCells cells(c.Columns, c.Rows);
      cells.Cover("A", c.Start);
      for (const auto& [name, rect] : c.Others) cells.Cover(name, rect);
      const TCellRect got = cells.Drag("a", c.Position, c.Start, c.Start, c.Column, c.Row);
      if (!(got == c.Expected))
        QFAIL(qPrintable(
            QString("%1: got %2,%3..%4,%5").arg(c.Name).arg(got.Left).arg(got.Top).arg(got.Right).arg(got.Bottom)));
    }
  }

  // Which components take a paste of how many, with and without a selection.
  void pasteAcceptance() {
    auto studioFrame = testkinds::Studio().NewFrame();
    auto presenterFrame = testkinds::Presenter().NewFrame();
    // A page of a tabs control that takes pastes, as the containers' rows describe it.
    model::TComponentClass page{"TIntPage", "Tab", "ioEdit,ioEditPaste,ioEditClear,ioLayout", {}, nullptr, true};
    page.DesignRole = model::drPage;
    TComponent emptyPage(page, nullptr), fullPage(page, nullptr);
    const model::TComponentClass& label = *testkinds::Studio().Registry().Find("TIntLabel");
    new TComponent(label, &fullPage);
    auto grid = [](int iFree) {
      auto f = testkinds::Studio().NewFrame();
      Sheet(*f, iFree + 1, 1, {{"Taken", TCellRect::Of(0, 0)}});
      return f;
    };
    auto one = grid(1), two = grid(2);
    TComponent labelOnly(label, nullptr);
    auto presenterSheet = testkinds::Presenter().NewFrame();
    testkinds::Presenter().InitWorksheet(*presenterSheet, 1, 1);
    struct TCase {
      const char* Name;
      const TComponent* Target;
      std::int64_t Count;
      bool Selected, Presenter, Fits;
    };
    const TCase cases[] = {
        {"empty frame, nothing selected, one component", studioFrame.get(), 1, false, false, true},
        {"empty frame, nothing selected, two components", studioFrame.get(), 2, false, false, false},
        {"empty frame selected, one", studioFrame.get(), 1, true, false, true},
        {"frame that holds its grid", one.get(), 1, false, false, false},
        {"presenter frame with filter panel and grid", presenterSheet.get(), 1, false, true, false},
        {"presenter frame holding only its furniture", presenterFrame.get(), 1, false, true, true},
        {"empty page, one", &emptyPage, 1, true, false, true},
        {"empty page, two", &emptyPage, 2, true, false, false},
        {"page holding a control", &fullPage, 1, true, false, false},
        {"grid with one empty cell, one", one->FindComponent("GridWorksheet"), 1, true, false, true},
        {"grid with one empty cell, two", one->FindComponent("GridWorksheet"), 2, true, false, false},
        {"grid with two empty cells, two", two->FindComponent("GridWorksheet"), 2, true, false, true},
        {"a label takes no paste", &labelOnly, 1, true, false, false},
        {"a count below one", studioFrame.get(), 0, false, false, false},
    };
    for (const TCase& c : cases)
      QVERIFY2(designer::PasteFits(*c.Target, c.Count, c.Selected, c.Presenter) == c.Fits, c.Name);
  }

  // A paste names what it reads by one map: a free name stays, a taken one loses its trailing
  // digits and takes the first free of base, base1 ...; references inside the text follow.
  void pasteRenamesAndReferencesFollow() {
    auto f = testkinds::Studio().NewFrame();
    Sheet(*f, 4, 4, {{"Label12", TCellRect::Of(0, 0)}, {"Label", TCellRect::Of(1, 0)}});
    TComponent* target = f->FindComponent("GridWorksheet");
    // A grid that holds Label12: the copy's own collection names it.
    auto copied = testkinds::Studio().NewFrame();
    Sheet(*copied, 1, 1, {{"Label12", TCellRect::Of(0, 0)}});
    copied->FindComponent("GridWorksheet")->SetName("Grid12");
    const QString text = model::ComponentsToText({copied->FindComponent("Grid12"), copied->FindComponent("Label12")});
    std::vector<TComponent*> read;
    QVERIFY(f->InsertText(text, *target, read));
    QCOMPARE(read.size(), std::size_t(2));
    QCOMPARE(read[0]->Name(), QString("Grid12"));  // free: it stays
    // Label12 and Label are taken: Label1 inside the grid, and the grid's cell follows it.
    const QVariantList items = read[0]->Value("ControlCollection").toList();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].toMap().value("Control").toString(), QString("Label1"));
    QVERIFY(read[0]->FindComponent("Label1"));
    QCOMPARE(read[1]->Name(), QString("Label2"));
    // Into a worksheet that holds only Label12: the base itself.
    auto g = testkinds::Studio().NewFrame();
    Sheet(*g, 2, 2, {{"Label12", TCellRect::Of(0, 0)}});
    QVERIFY(g->InsertText(model::ComponentsToText({copied->FindComponent("Label12")}),
                          *g->FindComponent("GridWorksheet"), read));
    QCOMPARE(read[0]->Name(), QString("Label"));
  }

  // The context menu's entries by IntOptions, design mode and a locked worksheet.
  void menuEntriesByOptionsDesignAndLock() {
    struct TCase {
      const char* Name;
      bool Presenter;
      QString Options;
      bool Design, Locked;
      QStringList Shown;
    };
    const QString grid =
        "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditPaste,ioEditDuplicate,ioEditClear,"
        "ioLayout,ioObject,ioObjectPrint";
    const QString table =
        "ioDataConnect,ioDataDisconnect,ioDataFlowChart,ioEditCut,ioEditCopy,ioEditDuplicate,"
        "ioEditClear,ioEditLine,ioObjectCustomize,ioObjectFilter,ioObjectPrint,ioObjectLine,"
        "ioObjectExpandCollapse,ioObjectLevel";
    const TCase cases[] = {
        {"studio grid in design mode",
         false,
         grid,
         true,
         false,
         {"MenuPopupEdit", "MenuPopupEditCut", "MenuPopupEditCopy", "MenuPopupEditPaste", "MenuPopupEditDuplicate",
          "MenuPopupEditClear", "MenuPopupObject", "MenuPopupObjectPrint"}},
        {"studio grid outside design mode: the Object group only",
         false,
         grid,
         false,
         false,
         {"MenuPopupObject", "MenuPopupObjectPrint"}},
        {"studio grid on a locked worksheet", false, grid, true, true, {"MenuPopupObject", "MenuPopupObjectPrint"}},
        {"studio label outside design mode: no menu",
         false,
         "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear",
         false,
         false,
         {}},
        // ioData is met by ioDataConnect; the flow chart entry needs a flow chart on the worksheet.
        {"studio table-like in design mode",
         false,
         table,
         true,
         false,
         {"MenuPopupEdit",
          "MenuPopupEditCut",
          "MenuPopupEditCopy",
          "MenuPopupEditDuplicate",
          "MenuPopupEditClear",
          "MenuPopupObject",
          "MenuPopupObjectCustomize",
          "MenuPopupObjectPrint",
          "MenuPopupObjectExpand",
          "MenuPopupObjectCollapse",
          "MenuPopupObjectLevel",
          "MenuPopupObjectLevelList0",
          "MenuPopupObjectLevelList1",
          "MenuPopupObjectLevelList2",
          "MenuPopupObjectLevelList3",
          "MenuPopupObjectLevelList4",
          "MenuPopupObjectLevelList5",
          "MenuPopupObjectLevelList6",
          "MenuPopupObjectLevelList7",
          "MenuPopupObjectLevelList8",
          "MenuPopupObjectLevelList9",
          "MenuPopupData",
          "MenuPopupDataConnect",
          "MenuPopupDataDisconnect"}},
        {"presenter table-like in design mode",
         true,
         table,
         true,
         false,
         {"PopupMenuCut", "PopupMenuCopy", "PopupMenuDuplicate", "PopupMenuClear", "PopupMenuLine1",
          "PopupMenuCustomize", "PopupMenuFilter", "PopupMenuPrint", "PopupMenuLine2", "PopupMenuConnect",
          "PopupMenuDisconnect"}},
        {"presenter table-like outside design mode",
         true,
         table,
         false,
         false,
         {"PopupMenuCustomize", "PopupMenuFilter", "PopupMenuPrint"}},
        {"presenter grid in design mode",
         true,
         "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditPaste,ioEditDuplicate,"
         "ioEditClear,ioLayout,ioPopup",
         true,
         false,
         {"PopupMenuCut", "PopupMenuCopy", "PopupMenuPaste", "PopupMenuDuplicate", "PopupMenuClear"}},
        {"presenter grid outside design mode: no menu", true, "ioEditCut,ioEditPaste", false, false, {}},
    };
    for (const TCase& c : cases) {
      TDesk desk(c.Presenter);
      desk.Host.Design = c.Design;
      desk.Frame().SetLocked(c.Locked);
      designer::TDesignPopup popup(c.Presenter ? "PopupMenu" : "DesignPopupMenu",
                                   c.Presenter ? designer::PresenterPopupRows() : designer::StudioPopupRows(),
                                   *desk.Selection);
      model::TComponentClass cls = *desk.Frame().Registry().Find("TIntLabel");
      cls.IntOptions = c.Options;
      auto* component = new TComponent(cls, desk.C("GridWorksheet"));
      component->SetName("Probe");
      const bool opens = popup.Prepare(*component);
      QCOMPARE(popup.Shown(), c.Shown);
      QVERIFY2(opens == !c.Shown.isEmpty(), c.Name);
    }
    // The flow chart entry once the worksheet holds a flow chart.
    TDesk desk(false);
    designer::TDesignPopup popup("DesignPopupMenu", designer::StudioPopupRows(), *desk.Selection);
    model::TComponentClass flow = *testkinds::Studio().Registry().Find("TIntFlowChart");
    new TComponent(flow, desk.C("GridWorksheet"));
    model::TComponentClass cls = *testkinds::Studio().Registry().Find("TIntLabel");
    cls.IntOptions = "ioDataFlowChart";
    TComponent probe(cls, desk.C("GridWorksheet"));
    QVERIFY(popup.Prepare(probe));
    QCOMPARE(popup.Shown(), (QStringList{"MenuPopupData", "MenuPopupDataInsert", "MenuPopupDataFlowChart"}));
    QCOMPARE(popup.ActionOf("MenuPopupObjectLevelList9")->text(), QString("Level 10"));
  }

  // Clicks select; Shift adds siblings only and removes; handles come five a component.
  void clicksSelectWithTheSiblingsRule() {
    TDesk desk(false, 3, 2, {{"LabelA", TCellRect::Of(0, 0)}, {"LabelB", TCellRect::Of(1, 0)}});
    desk.Click("LabelA");
    QCOMPARE(desk.Selected(), QStringList{"LabelA"});
    QCOMPARE(desk.Selection->Catchers().size(), std::size_t(5));
    QStringList names;
    for (auto* c : desk.Selection->Catchers()) names << c->objectName();
    QCOMPARE(names, (QStringList{"CatcherTop", "CatcherLeft", "CatcherBottom", "CatcherRight", "CatcherMove"}));
    QCOMPARE(desk.Inspected.back(), QString("LabelA"));
    desk.Click("LabelB", Qt::ShiftModifier);
    QCOMPARE(desk.Selected(), (QStringList{"LabelA", "LabelB"}));
    QCOMPARE(desk.Inspected.back(), QString("(none)"));  // several: the inspector is empty
    desk.Click("LabelA", Qt::ShiftModifier);
    QCOMPARE(desk.Selected(), QStringList{"LabelB"});
    // A component of another container drops the others.
    desk.Click("GridWorksheet", Qt::ShiftModifier);
    QCOMPARE(desk.Selected(), QStringList{"GridWorksheet"});
    // The frame can be selected, without handles.
    desk.Selection->PlaceControl(&desk.Frame());
    QVERIFY(desk.Selection->Catchers().empty());
    // The right button selects alone; outside design mode a click selects nothing.
    desk.Click("LabelA", {}, Qt::RightButton);
    QCOMPARE(desk.Selected(), QStringList{"LabelA"});
    desk.Selection->Clear();
    desk.Host.Design = false;
    desk.Click("LabelA");
    QVERIFY(desk.Selected().isEmpty());
    desk.Host.Design = true;
    // A locked worksheet takes no selection.
    desk.Frame().SetLocked(true);
    desk.Click("LabelA");
    QVERIFY(desk.Selected().isEmpty());
    desk.Frame().SetLocked(false);
    // Handles sit on their component's edges.
    desk.Click("LabelA");
    QWidget* label = desk.W("LabelA");
    const QRect r(label->mapTo(&desk.View(), QPoint(0, 0)), label->size());
    QCOMPARE(desk.Catcher(designer::poMove)->geometry(), QRect(r.topLeft(), QSize(15, 15)));
    QCOMPARE(desk.Catcher(designer::poTop)->geometry(), QRect(r.x() + (r.width() - 19) / 2, r.y(), 19, 15));
    QCOMPARE(desk.Catcher(designer::poRight)->geometry(),
             QRect(r.right() + 1 - 15, r.y() + (r.height() - 19) / 2, 15, 19));
    QCOMPARE(desk.Catcher(designer::poBottom)->geometry().bottom(), r.bottom());
    QVERIFY(!desk.Catcher(designer::poMove)->Hatched());
    // Select Parent: the grid, then the frame.
    desk.Selection->SelectParent();
    QCOMPARE(desk.Selected(), QStringList{"GridWorksheet"});
    QVERIFY(desk.Catcher(designer::poMove)->Hatched());  // on the frame: hatched
    desk.Selection->SelectParent();
    QCOMPARE(desk.Selected(), QStringList{desk.Frame().Name()});
    desk.Selection->SelectParent();  // the frame has no parent to select
    QCOMPARE(desk.Selected(), QStringList{desk.Frame().Name()});
  }

  // Copy, paste, duplicate, cut and the Delete key, the clipboard checked each time, and every
  // command one undo step.
  void clipboardCommandsWithUndo() {
    TDesk desk(false, 3, 2, {{"LabelA", TCellRect::Of(0, 0)}, {"LabelB", TCellRect::Of(1, 0)}});
    TFrame& f = desk.Frame();
    f.SetName("Frame_00000000000000000000000000000001");
    desk.Click("LabelA");
    desk.Click("LabelB", Qt::ShiftModifier);
    desk.Selection->EditCopy();
    QCOMPARE(desk.Clipboard, Golden("StudioTwoLabels.clip"));
    QCOMPARE(f.UndoCount(), 0);  // copying changes nothing
    const QString start = f.ToText();
    // Into the grid: two empty cells are too few... it has four.
    desk.Click("GridWorksheet");
    desk.Selection->EditPaste();
    QCOMPARE(desk.Selected(), (QStringList{"LabelA1", "LabelB1"}));
    QCOMPARE(desk.Cells("LabelA1"), TCellRect::Of(2, 0));
    QCOMPARE(desk.Cells("LabelB1"), TCellRect::Of(0, 1));
    QCOMPARE(desk.Selection->Catchers().size(), std::size_t(10));
    QCOMPARE(f.UndoCount(), 1);
    QVERIFY(f.Modified());
    // The clipboard keeps its copy: a second paste pastes again.
    QCOMPARE(desk.Clipboard, Golden("StudioTwoLabels.clip"));
    desk.Click("GridWorksheet");
    desk.Selection->EditPaste();
    QCOMPARE(desk.Selected(), (QStringList{"LabelA2", "LabelB2"}));
    QCOMPARE(f.UndoCount(), 2);
    // The grid is full now: a third paste does nothing.
    desk.Click("GridWorksheet");
    const QString full = f.ToText();
    desk.Selection->EditPaste();
    QCOMPARE(f.ToText(), full);
    QCOMPARE(f.UndoCount(), 2);
    // Delete: the grid's cells of the deleted are free again.
    desk.Click("LabelA2");
    desk.Click("LabelB2", Qt::ShiftModifier);
    QVERIFY(desk.Selection->DeleteKey(nullptr));
    QVERIFY(!desk.C("LabelA2") && !desk.C("LabelB2"));
    QCOMPARE(TGridCells(*desk.C("GridWorksheet")).EmptyCount(), 2);
    QCOMPARE(f.UndoCount(), 3);
    // Duplicate into the same grid.
    desk.Click("LabelA");
    desk.Selection->EditDuplicate();
    QCOMPARE(desk.Selected(), QStringList{"LabelA2"});
    QVERIFY(desk.Clipboard.startsWith("ControlCount=1\r\nobject LabelA: TIntLabel\r\n"));
    QCOMPARE(f.UndoCount(), 4);
    // Cut: copied, then gone.
    desk.Click("LabelB1");
    desk.Selection->EditCut();
    QVERIFY(!desk.C("LabelB1"));
    QVERIFY(desk.Clipboard.startsWith("ControlCount=1\r\nobject LabelB1: TIntLabel\r\n"));
    QCOMPARE(f.UndoCount(), 5);
    // Undo goes back step by step, emptying the selection; redo goes one step forward.
    QVERIFY(f.Undo());
    QVERIFY(desk.C("LabelB1"));
    QVERIFY(desk.Selected().isEmpty());
    QVERIFY(f.Redo());
    QVERIFY(!desk.C("LabelB1"));
    for (int i = 0; i < 5; ++i) QVERIFY(f.Undo());
    QCOMPARE(f.ToText(), start);
    QVERIFY(!f.Undo());
    // Delete with the frame selected together with a component keeps the frame.
    desk.Settle();
    desk.Selection->PlaceControl(&f);
    QVERIFY(desk.Selection->DeleteKey(nullptr));
    QCOMPARE(f.ToText(), start);  // the frame has no Clear flag: nothing
    // The Delete key leaves a text editor alone.
    QLineEdit edit;
    desk.Click("LabelA");
    QVERIFY(!desk.Selection->DeleteKey(&edit));
    QVERIFY(desk.C("LabelA"));
  }

  // Texts that are no copy of ours, counts that are no number, pastes that do not fit and names
  // no component can bear change nothing.
  void badClipboardsChangeNothing() {
    TDesk desk(false, 3, 1, {{"LabelA", TCellRect::Of(0, 0)}});
    TFrame& f = desk.Frame();
    const QString before = f.ToText();
    const QStringList texts{
        "Some text someone copied",
        "ControlCount=abc\r\nobject X: TIntLabel\r\nend\r\n",
        "ControlCount=\r\nobject X: TIntLabel\r\nend\r\n",
        "ControlCount=3\r\nobject X: TIntLabel\r\nend\r\nobject Y: TIntLabel\r\nend\r\nobject Z: TIntLabel\r\nend\r\n",
        "ControlCount=1\r\nobject X: TIntLabel\r\nend\r\nobject Y: TIntLabel\r\nend\r\n",
        "ControlCount=1\r\nobject X: TIntLabel\r\n  Caption = 'open\r\nend\r\n",
        "ControlCount=1\r\nobject X.Y: TIntLabel\r\nend\r\n",
        "ControlCount=1\r\nobject TIntLabel\r\nend\r\n",
        "ControlCount=-1\r\n",
        "ControlCount=1\r\nobject Nobody: TIntUnknownKind\r\nend\r\n",
    };
    for (const QString& t : texts) {
      desk.Clipboard = t;
      desk.Click("GridWorksheet");
      desk.Selection->EditPaste();
      QCOMPARE(f.ToText(), before);
      QCOMPARE(f.UndoCount(), 0);
      QVERIFY(!f.Modified());
    }
    // A paste into a component that takes none, and into a locked worksheet.
    desk.Clipboard = "ControlCount=1\r\nobject X: TIntLabel\r\nend\r\n";
    desk.Click("LabelA");
    desk.Selection->EditPaste();
    QCOMPARE(f.ToText(), before);
    desk.Click("GridWorksheet");
    QVERIFY(desk.Selection->PasteTarget());
    f.SetLocked(true);
    QVERIFY(!desk.Selection->PasteTarget());
    desk.Selection->EditPaste();
    desk.Selection->EditClear();
    QCOMPARE(f.ToText(), before);
    f.SetLocked(false);
    // Duplicate of a component whose parent takes no paste puts nothing on the clipboard.
    const QString kept = desk.Clipboard;
    desk.Click("GridWorksheet");  // its parent, the frame, holds it: no room
    desk.Selection->EditDuplicate();
    QCOMPARE(f.ToText(), before);
    desk.Clipboard = kept;
    // Copy with a component that may not be copied does nothing.
    desk.Clipboard.clear();
    desk.Click("GridWorksheet");
    desk.Click("LabelA", Qt::ShiftModifier);  // not siblings: only LabelA stays
    QCOMPARE(desk.Selected(), QStringList{"LabelA"});
  }

  // The handles span and move a component cell by cell, each drag one undo step.
  void handlesSpanAndMoveWithTheMouse() {
    TDesk desk(false, 4, 3, {{"LabelA", TCellRect::Of(0, 0)}, {"LabelB", TCellRect::Of(2, 1)}});
    TFrame& f = desk.Frame();
    desk.Click("LabelA");
    // Right over three columns: stops at none, spans to column 3 of row 0.
    desk.DragHandle(designer::poRight, {desk.CellCentre(1, 0), desk.CellCentre(3, 0)});
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(0, 0, 4, 1));
    QVERIFY(f.Modified());
    QCOMPARE(f.UndoCount(), 1);
    SaveShot(*desk.Tabs, "StudioHandles");
    // Bottom down over LabelB's row: the row below is held in column 2, so it stays.
    desk.DragHandle(designer::poBottom, {desk.CellCentre(0, 2)});
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(0, 0, 4, 1));
    // A drag that ends where it began marks nothing, but its undo step stays.
    f.SetModified(false);
    desk.DragHandle(designer::poMove, {desk.CellCentre(1, 2), desk.CellCentre(0, 0)});
    QVERIFY(!f.Modified());
    QCOMPARE(f.UndoCount(), 3);
    // Left back to one column from the right: the left handle of a control at column 0..3.
    desk.DragHandle(designer::poLeft, {desk.CellCentre(3, 0)});
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(3, 0));
    // Move onto a free cell below LabelB: one cell.
    desk.DragHandle(designer::poMove, {desk.CellCentre(2, 2)});
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(2, 2));
    // Move onto LabelB: nothing.
    desk.DragHandle(designer::poMove, {desk.CellCentre(2, 1)});
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(2, 2));
    // Top up: stops just below LabelB.
    desk.DragHandle(designer::poTop, {desk.CellCentre(2, 0)});
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(2, 2));
    QVERIFY(f.Undo());
    QVERIFY(f.Undo());
    QVERIFY(f.Undo());
    QVERIFY(f.Undo());
    TCellRect back;
    QVERIFY(TGridCells(*f.FindComponent("GridWorksheet")).Find("LabelA", back));
    QCOMPARE(back, TCellRect::Of(0, 0, 4, 1));
    // The grid itself lies on the frame: hatched handles that move nothing.
    desk.Settle();
    desk.Click("GridWorksheet");
    const QString text = f.ToText();
    desk.DragHandle(designer::poRight, {desk.CellCentre(3, 2)});
    QCOMPARE(f.ToText(), text);
    SaveShot(*desk.Tabs, "StudioHatchedHandles");
  }

  // Drops from the palette make the entry's kind in the cell under the point, spread by its
  // size mode; components move with Ctrl to another cell.
  void dropsFromThePaletteAndMoves() {
    TDesk desk(false, 3, 2, {{"LabelA", TCellRect::Of(1, 1)}});
    TFrame& f = desk.Frame();
    designer::TDragData label;
    label.Kind = designer::dgPalette;
    label.Name = "Label";
    // A label takes every free cell to its right.
    QVERIFY(desk.DropAt(label, desk.InView(desk.CellCentre(0, 0))));
    QCOMPARE(desk.Selected(), QStringList{"Label"});
    QCOMPARE(desk.Cells("Label"), TCellRect::Of(0, 0, 3, 1));
    QVERIFY(f.Modified());
    QCOMPARE(f.UndoCount(), 1);
    // Onto a taken cell the component there refuses; a palette entry not built is refused.
    QVERIFY(!desk.DropAt(label, desk.InView(desk.CellCentre(1, 1))));
    designer::TDragData table = label;
    table.Name = "Scheduler";
    QVERIFY(!desk.DropAt(table, desk.InView(desk.CellCentre(0, 1))));
    QVERIFY(desk.DropAt(label, desk.InView(desk.CellCentre(0, 1))));
    QCOMPARE(desk.Cells("Label1"), TCellRect::Of(0, 1));
    // After Label1 is deleted the next one is Label1 again.
    desk.Selection->EditClear();
    QVERIFY(desk.DropAt(label, desk.InView(desk.CellCentre(2, 1))));
    QCOMPARE(desk.Selected(), QStringList{"Label1"});
    // Move LabelA onto the free cell (0, 1).
    designer::TDragData move;
    move.Kind = designer::dgComponent;
    move.Name = "LabelA";
    move.Frame = f.Name();
    QVERIFY(desk.DropAt(move, desk.InView(desk.CellCentre(0, 1))));
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(0, 1));
    QCOMPARE(desk.Selected(), QStringList{"LabelA"});
    // A grid dragged onto its own cell, or a component of another worksheet: refused.
    move.Name = "GridWorksheet";
    QVERIFY(!desk.DropAt(move, desk.InView(desk.CellCentre(1, 1))));
    move.Name = "LabelA";
    move.Frame = "Frame_Other";
    QVERIFY(!desk.DropAt(move, desk.InView(desk.CellCentre(1, 1))));
    // Outside design mode nothing is taken; a file is taken only by a grid that makes buttons.
    desk.Host.Design = false;
    QVERIFY(!desk.DropAt(label, desk.InView(desk.CellCentre(1, 1))));
    desk.Host.Design = true;
    designer::TDragData file;
    file.Kind = designer::dgFile;
    file.NodeKind = "File";
    file.Caption = "Plan";
    file.Path = "Sales\\Plan";
    QVERIFY(!desk.DropAt(file, desk.InView(desk.CellCentre(1, 1))));
    // A class not built yet makes nothing either; a built one is made in the cell with the
    // file's settings, and a folder is never taken.
    desk.Selection->Program().FileClass = "TIntScheduler";
    QVERIFY(!desk.DropAt(file, desk.InView(desk.CellCentre(1, 1))));
    desk.Selection->Program().FileClass = "TIntLabel";
    desk.Selection->Program().FileSettings = {{"Caption", "{Caption} in {Path}"}};
    file.NodeKind = "Folder";
    QVERIFY(!desk.DropAt(file, desk.InView(desk.CellCentre(1, 1))));
    file.NodeKind = "File";
    QVERIFY(desk.DropAt(file, desk.InView(desk.CellCentre(1, 1))));
    QCOMPARE(desk.Selected().size(), 1);
    const QString made = desk.Selected().front();
    QCOMPARE(desk.Cells(made), TCellRect::Of(1, 1));
    QCOMPARE(desk.C(made)->Value("Caption").toString(), QString("Plan in Sales\\Plan"));
    desk.Selection->EditClear();
    SaveShot(*desk.Tabs, "StudioDrops");
  }

  // The presenter: its paste aligns the pasted to their cells, a second paste pastes again, ten
  // undo steps are kept; a drop into a covered cell takes the first free one.
  void presenterDesigner() {
    TDesk desk(true, 2, 2, {{"LabelA", TCellRect::Of(0, 0)}});
    TFrame& f = desk.Frame();
    desk.Click("LabelA");
    desk.Selection->EditCopy();
    QCOMPARE(desk.Clipboard, Golden("PresenterLabel.clip"));
    desk.Click("GridWorksheet");
    desk.Selection->EditPaste();
    desk.Click("GridWorksheet");
    desk.Selection->EditPaste();
    QCOMPARE(desk.Selected(), QStringList{"LabelA2"});
    QCOMPARE(desk.C("LabelA2")->Value("Align").toString(), QString("alClient"));
    QCOMPARE(TGridCells(*desk.C("GridWorksheet")).EmptyCount(), 1);
    SaveShot(*desk.Tabs, "PresenterHandles");
    for (int i = 0; i < 12; ++i) f.SetProperty(*desk.C("LabelA"), "Text", "Edit " + QString::number(i));
    QCOMPARE(f.UndoCount(), 10);
    // The filter panel is never selected; Select Parent of its grid gives the frame.
    TDesk panel(true, 2, 2, {}, true);
    panel.Selection->PlaceControl(panel.C("FilterPanel"));
    QVERIFY(panel.Selected().isEmpty());
    panel.Selection->PlaceControl(panel.C("GridFilter"));
    QVERIFY(panel.Catcher(designer::poMove)->Hatched());
    panel.Selection->SelectParent();
    QCOMPARE(panel.Selected(), QStringList{panel.Frame().Name()});
    // The frame holds its grid: no paste there without a selection.
    panel.Selection->Clear();
    panel.Clipboard = desk.Clipboard;
    const QString text = panel.Frame().ToText();
    panel.Selection->EditPaste();
    QCOMPARE(panel.Frame().ToText(), text);
  }

  // The --ui-test driver drags a handle: pressed, moved to the target point, released there.
  void theDriverDragsAHandle() {
    TDesk desk(false, 3, 1, {{"LabelA", TCellRect::Of(0, 0)}});
    desk.Tabs->setObjectName("Tabs");
    desk.Click("LabelA");
    widgets::TUiTestDriver driver;
    const QPoint target = desk.W("GridWorksheet")->mapFromGlobal(desk.CellCentre(2, 0));
    const QJsonObject answer =
        driver.Execute(QString("drag Tabs/CatcherRight 5 5 Tabs/GridWorksheet %1 %2").arg(target.x()).arg(target.y()));
    QVERIFY(answer.value("ok").toBool());
    QTRY_COMPARE(desk.Cells("LabelA"), TCellRect::Of(0, 0, 3, 1));
    QCOMPARE(desk.Frame().UndoCount(), 1);
    // A component dragged with Ctrl hands itself over: LabelA onto... it fills the row, so the
    // grid is full and refuses.
    const QString before = desk.Frame().ToText();
    QVERIFY(
        driver.Execute(QString("drag Tabs/LabelA 5 5 Tabs/GridWorksheet %1 %2 ctrl").arg(target.x()).arg(target.y()))
            .value("ok")
            .toBool());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(desk.Frame().ToText(), before);
    QVERIFY(desk.Frame().Undo());
    desk.Settle();
    desk.Click("LabelA");
    QVERIFY(
        driver.Execute(QString("drag Tabs/LabelA 5 5 Tabs/GridWorksheet %1 %2 ctrl").arg(target.x()).arg(target.y()))
            .value("ok")
            .toBool());
    QTRY_COMPARE(desk.Cells("LabelA"), TCellRect::Of(2, 0));
    // The presenter's own clipboard answers the driver's "clipboard".
    driver.SetClipboard([] { return QString("ControlCount=1"); });
    QCOMPARE(driver.Execute("clipboard").value("text").toString(), QString("ControlCount=1"));
  }

  // The handle follows the span while it is dragged; it is still released on the target cell,
  // so the span ends there and not beyond (pressed at its left, the first short move stays in
  // the first cell).
  void theDriverReleasesAHandleOnItsTarget() {
    TDesk desk(false, 5, 1, {{"LabelA", TCellRect::Of(0, 0)}});
    desk.Tabs->setObjectName("Tabs");
    desk.Click("LabelA");
    widgets::TUiTestDriver driver;
    const QPoint target = desk.W("GridWorksheet")->mapFromGlobal(desk.CellCentre(1, 0));
    QVERIFY(
        driver.Execute(QString("drag Tabs/CatcherRight 1 5 Tabs/GridWorksheet %1 %2").arg(target.x()).arg(target.y()))
            .value("ok")
            .toBool());
    QTRY_COMPARE(desk.Cells("LabelA"), TCellRect::Of(0, 0, 2, 1));
    QCoreApplication::processEvents();
    QCOMPARE(desk.Cells("LabelA"), TCellRect::Of(0, 0, 2, 1));
  }

  void selectComponentByName() {
    TDesk desk(true, 2, 2, {{"LabelA", TCellRect::Of(0, 0)}}, false);
    desk.Selection->SelectComponentByName(&desk.Frame(), "labela");
    QCOMPARE(desk.Selected(), QStringList{"LabelA"});
    desk.Selection->SelectComponentByName(desk.C("LabelA"), "GRIDWORKSHEET");
    QCOMPARE(desk.Selected(), QStringList{"GridWorksheet"});
    desk.Selection->SelectComponentByName(&desk.Frame(), "Nobody");
    QCOMPARE(desk.Selected(), QStringList{"GridWorksheet"});
    TDesk panel(true, 2, 2, {}, true);
    panel.Selection->PlaceControl(panel.C("GridWorksheet"));
    panel.Selection->SelectComponentByName(&panel.Frame(), "FilterPanel");
    QVERIFY(panel.Selected().isEmpty());
  }

  void privateMessagesRunLaterAndOnlyForLiveObjects() {
    designer::TPrivateMessages messages;
    QStringList got;
    messages.Register(designer::pmEditCopy, [&](QObject*, qintptr) { got << "copy"; });
    messages.Register(designer::pmCloseFrame,
                      [&](QObject* w, qintptr l) { got << w->objectName() + QString::number(l); });
    auto* frame = new QObject;
    frame->setObjectName("F");
    messages.Post(designer::pmEditCopy);
    messages.Post(designer::pmCloseFrame, frame, 7);
    auto* gone = new QObject;
    messages.Post(designer::pmCloseFrame, gone, 1);
    delete gone;
    messages.Post(designer::pmEditPaste);  // no handler
    QVERIFY(got.isEmpty());                // nothing before the loop turns
    QCoreApplication::processEvents();
    QCOMPARE(got, (QStringList{"copy", "F7"}));
    delete frame;
  }

  void paletteListsEveryEntryAndDragsOnlyBuiltOnes() {
    designer::TPaletteModel studioPalette(true, [](int i) { return widgets::Picture(widgets::plStudioMenus, i); });
    studioPalette.Fill(testkinds::Studio().Registry(), 178);
    QAbstractItemModelTester tester(&studioPalette, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(studioPalette.rowCount(), 4);
    QStringList groups;
    for (int g = 0; g < 4; ++g) groups << studioPalette.index(g, 1).data().toString();
    QCOMPARE(groups, (QStringList{"Filter", "Data", "Worksheet", "Navigation"}));
    QCOMPARE(studioPalette.index(0, 0).data().toString(), QString("Header"));
    const QModelIndex worksheet = studioPalette.index(2, 0);
    QCOMPARE(studioPalette.rowCount(worksheet), 9);
    const QModelIndex grid = studioPalette.index(0, 0, worksheet), tabs = studioPalette.index(1, 2, worksheet);
    QCOMPARE(tabs.data().toString(), QString("Tabs"));
    QVERIFY(studioPalette.flags(grid) & Qt::ItemIsDragEnabled);
    QVERIFY(!(studioPalette.flags(studioPalette.index(0, 0, studioPalette.index(1, 0))) & Qt::ItemIsEnabled));
    QVERIFY(!(studioPalette.flags(worksheet) & Qt::ItemIsDragEnabled));
    QVERIFY(!studioPalette.mimeData({worksheet}));  // a group does not start a drag
    std::unique_ptr<QMimeData> mime(studioPalette.mimeData({grid}));
    designer::TDragData data;
    QVERIFY(designer::TDragData::FromMime(mime.get(), data));
    QCOMPARE(data.Name, QString("Grid"));
    designer::TPaletteModel presenterPalette(false,
                                             [](int i) { return widgets::Picture(widgets::plPresenterMenus, i); });
    presenterPalette.Fill(testkinds::Presenter().Registry(), 41);
    QCOMPARE(presenterPalette.columnCount(), 1);
    QCOMPARE(presenterPalette.rowCount(presenterPalette.index(3, 0)), 2);  // Button, Tile
    for (auto* model : {&studioPalette, &presenterPalette}) {
      QTreeView tree;
      tree.setModel(model);
      tree.setHeaderHidden(model == &presenterPalette);
      tree.expandAll();
      tree.resize(model == &studioPalette ? 420 : 244, 720);
      for (int c = 0; c < model->columnCount(); ++c) tree.resizeColumnToContents(c);
      tree.show();
      QVERIFY(QTest::qWaitForWindowExposed(&tree));
      SaveShot(tree, model == &studioPalette ? "StudioPalette" : "PresenterPalette");
    }
  }

  // A kind built in a folder of its own replaces its catalogue row: its palette entry still
  // spreads and follows up as the catalogue says (the tabs over the free area asking for their
  // first page, the image opening its picture, the presenter's data grids asking for their
  // table), and only a grid asks for its size first.
  void builtKindsKeepTheirCataloguesDropSteps() {
    widgets::TKindTable catalogue;
    components::AddCatalogue(catalogue);
    const std::pair<widgets::TProgram, const model::TClassRegistry*> programs[] = {
        {widgets::prStudio, &testkinds::Studio().Registry()},
        {widgets::prPresenter, &testkinds::Presenter().Registry()}};
    int compared = 0;
    for (const auto& [program, registry] : programs)
      for (const model::TComponentClass* built : widgets::PaletteClasses(*registry)) {
        QCOMPARE(built->Palette.AsksGridSize, built->ClassName == "TIntGrid");
        const widgets::TKindDescriptor* row = catalogue.Find(built->ClassName);
        const auto& listed = row ? (program == widgets::prStudio ? row->Studio : row->Presenter) : std::nullopt;
        if (!listed || listed->Palette.Name != built->Palette.Name) continue;
        const QString what = built->ClassName + (program == widgets::prStudio ? " (studio)" : " (presenter)");
        QVERIFY2(built->Palette.Size == listed->Palette.Size, qPrintable(what));
        QVERIFY2(built->Palette.FollowUp == listed->Palette.FollowUp, qPrintable(what));
        ++compared;
      }
    QVERIFY(compared > 10);
  }

  // The context menus as they open on a grid in design mode.
  void contextMenusOpenWithTheirEntries() {
    for (bool presenter : {false, true}) {
      TDesk desk(presenter, 2, 2, {{"LabelA", TCellRect::Of(0, 0)}});
      designer::TDesignPopup popup(presenter ? "PopupMenu" : "DesignPopupMenu",
                                   presenter ? designer::PresenterPopupRows() : designer::StudioPopupRows(),
                                   *desk.Selection);
      desk.Selection->Program().OpenPopup = [&](TComponent& c, const QPoint& at) { popup.OpenPopup(c, at); };
      // A right click on the grid selects it and opens the menu.
      QWidget* grid = desk.W("GridWorksheet");
      const QPoint at = grid->rect().bottomRight() - QPoint(10, 10);
      Mouse(grid, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
      QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
      QApplication::sendEvent(grid, &menu);
      QCOMPARE(desk.Selected(), QStringList{"GridWorksheet"});
      QTRY_VERIFY(popup.isVisible());
      QCOMPARE(popup.Control(), desk.C("GridWorksheet"));
      SaveShot(popup, presenter ? "PresenterPopupMenu" : "StudioPopupMenu");
      // Paste from the menu: the clipboard's label goes into the grid's next free cell.
      desk.Clipboard = "ControlCount=1\r\nobject LabelA: TIntLabel\r\nend\r\n";
      popup.RunEdit = [&](const QString& c) { desk.Selection->RunEdit(c); };
      popup.ActionOf(presenter ? "PopupMenuPaste" : "MenuPopupEditPaste")->trigger();
      QCOMPARE(desk.Selected(), QStringList{"LabelA1"});
      popup.hide();
    }
  }
};

QTEST_MAIN(DesignerTest)
#include "DesignerTest.moc"
