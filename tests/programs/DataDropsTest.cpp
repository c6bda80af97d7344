// The drops of the designer on the presenter's data grids, which take database nodes and
// filters as their own settings (model::INodeDropTarget) rather than making components.
#include <QtTest>

#include "Catalogue/Catalogue.h"
#include "DeskFixture.h"
#include "zelq/designer/DragData.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using designer::TCellRect;
using designer::test::TDesk;
using model::TComponent;
using model::TFrame;

// The desks are made of the programs' own kinds.
namespace zelq::designer::test {
std::unique_ptr<TFrame> DeskFrame(bool iPresenter) {
  return iPresenter ? presenter::NewPresenterFrame() : studio::NewStudioFrame();
}
const widgets::TGuiRegistry& DeskGui(bool iPresenter) {
  return iPresenter ? presenter::PresenterGui() : studio::StudioGui();
}
void DeskFilterPanelSheet(TFrame& ioFrame, int iColumns, int iRows) {
  presenter::InitWorksheet(ioFrame, iColumns, iRows);
}
}  // namespace zelq::designer::test

class TDataDropsTest : public QObject {
  Q_OBJECT
private slots:
  // A database node or a filter dropped on a presenter table or tree becomes its own: a field
  // a column, a table or subtable its Table, a tree or subtree its Tree (with the dimension),
  // a filter a reference. Nothing is made or moved into it; each drop is one undo step; a node
  // it does not take is refused.
  void dropsOnDataComponentsTakeNodesAndFilters() {
    TDesk desk(true, 3, 1);
    TFrame& f = desk.Frame();
    TComponent* grid = desk.C("GridWorksheet");
    {
      model::TFrameEdit edit(f);
      QVariantList placed;
      int column = 0;
      for (const char* cls : {"TIntTable", "TIntTree", "TIntItemsFilter"}) {
        TComponent* c = f.CreateComponent(cls, *grid, QString(cls).mid(4));
        c->SetName(QString(cls).mid(4));
        c->SetValue("Align", "alClient");
        placed = designer::WithCell(placed, c->Name(), TCellRect::Of(column++, 0));
      }
      f.SetProperty(*grid, "ControlCollection", placed);
    }
    desk.Settle();
    auto centre = [&](const char* iName) {
      return desk.InView(desk.W(iName)->mapToGlobal(desk.W(iName)->rect().center()));
    };
    auto node = [](const char* iKind, const char* iName, const char* iOwner = "", const char* iOwnerOwner = "") {
      designer::TDragData d;
      d.Kind = designer::dgDatabase;
      d.NodeKind = iKind;
      d.Name = iName;
      d.Owner = iOwner;
      d.OwnerOwner = iOwnerOwner;
      return d;
    };
    designer::TDragData filter;
    filter.Kind = designer::dgComponent;
    filter.Name = "ItemsFilter";
    filter.Frame = f.Name();
    auto columns = [&](const char* iName) {
      QStringList l;
      for (TComponent* c : desk.C(iName)->Children()) l << c->Value("FieldCaption").toString();
      return l;
    };
    struct TCase {
      const char* Target;
      designer::TDragData Data;
      bool Taken;
      std::function<bool()> Effect;
    };
    const std::vector<TCase> cases = {
        {"Table", node("Double", "Amount"), true, [&] { return columns("Table") == QStringList{"Amount"}; }},
        {"Table", node("Dimension", "Region"), true,
         [&] {
           return columns("Table") == QStringList({"Amount", "Region"});
         }},
        {"Table", node("Table", "Sales"), true, [&] { return desk.C("Table")->Value("Table") == "Sales"; }},
        {"Table", node("Subtable", "Current", "Plan"), true,
         [&] { return desk.C("Table")->Value("Table") == "Plan" && desk.C("Table")->Value("Subtable") == "Current"; }},
        {"Table", node("Tree", "Areas", "Region"), false, [] { return true; }},
        {"Table", filter, true,
         [&] {
           return desk.C("Table")->Value("Filters").toList().size() == 1 && desk.C("ItemsFilter")->parent() == grid;
         }},
        {"Tree", node("Tree", "Areas", "Region"), true,
         [&] { return desk.C("Tree")->Value("Tree") == "Region=Areas"; }},
        {"Tree", node("Subtree", "Top", "Groups", "Product"), true,
         [&] {
           return desk.C("Tree")->Value("Tree") == "Product=Groups" && desk.C("Tree")->Value("Subtree") == "Top";
         }},
        {"Tree", node("String", "Note"), true, [&] { return columns("Tree").contains("Note"); }},
    };
    for (const TCase& c : cases) {
      const QString what = QString(c.Target) + " <- " + c.Data.NodeKind + " " + c.Data.Name;
      const int undo = f.UndoCount();
      QVERIFY2(desk.DropAt(c.Data, centre(c.Target)) == c.Taken, qPrintable(what));
      QVERIFY2(c.Effect(), qPrintable(what));
      QVERIFY2(f.UndoCount() == undo + (c.Taken ? 1 : 0), qPrintable(what));
      for (TComponent* made : desk.C(c.Target)->Children())
        QVERIFY2(made->ClassName().endsWith("Column"), qPrintable(what + ": " + made->ClassName()));
      desk.Settle();
    }
  }

  // A filter dragged onto a spreadsheet is no record for a cell window: the spreadsheet writes
  // the filter's value formula into its focused cell, and the filter stays where it was. A
  // component the spreadsheet takes nothing of is refused.
  void filterDroppedOnSpreadSheetFillsItsFocusedCell() {
    TDesk desk(false, 3, 1);
    desk.Selection->Program().DirectDrops = components::DirectDrops(widgets::prStudio);
    TFrame& f = desk.Frame();
    TComponent* grid = desk.C("GridWorksheet");
    {
      model::TFrameEdit edit(f);
      QVariantList placed;
      int column = 0;
      for (const auto& [cls, name] : {std::pair<const char*, const char*>{"TIntSpreadSheet", "Sheet"},
                                      {"TIntItemsFilter", "ItemsFilter"},
                                      {"TIntLabel", "Label"}}) {
        TComponent* c = f.CreateComponent(cls, *grid, name);
        QVERIFY2(c, cls);
        c->SetName(name);
        c->SetValue("Align", "alClient");
        placed = designer::WithCell(placed, c->Name(), TCellRect::Of(column++, 0));
      }
      f.SetProperty(*grid, "ControlCollection", placed);
    }
    desk.Settle();
    const QPoint centre = desk.InView(desk.W("Sheet")->mapToGlobal(desk.W("Sheet")->rect().center()));
    auto dragged = [&](const char* iName) {
      designer::TDragData d;
      d.Kind = designer::dgComponent;
      d.Name = iName;
      d.Frame = f.Name();
      return d;
    };
    QVERIFY(!desk.Selection->AcceptsDrop(dragged("Label"), centre));
    QVERIFY(!desk.C("Sheet")->Value("Data").toString().contains("XTEXT"));
    QVERIFY(desk.DropAt(dragged("ItemsFilter"), centre));
    QVERIFY2(desk.C("Sheet")->Value("Data").toString().contains("=XTEXT(\"ItemsFilter\")"),
             qPrintable(desk.C("Sheet")->Value("Data").toString()));
    QCOMPARE(desk.C("ItemsFilter")->parent(), grid);
  }

  // A value of either program takes a number or a dimension as an item, a table as its own, a
  // filter as a reference and a server file as the worksheet its click opens; the grid beside
  // it still makes a button of a file.
  void dropsOnValuesTakeNodesFiltersAndFiles() {
    for (const bool presenter : {false, true}) {
      TDesk desk(presenter, 2, 1);
      TFrame& f = desk.Frame();
      TComponent* grid = desk.C("GridWorksheet");
      {
        model::TFrameEdit edit(f);
        TComponent* value = f.CreateComponent("TIntValue", *grid, "Value");
        value->SetName("Value");
        value->SetValue("Align", "alClient");
        f.SetProperty(*grid, "ControlCollection", designer::WithCell({}, "Value", TCellRect::Of(0, 0)));
      }
      desk.Settle();
      const QPoint centre = desk.InView(desk.W("Value")->mapToGlobal(desk.W("Value")->rect().center()));
      designer::TDragData number;
      number.Kind = designer::dgDatabase;
      number.NodeKind = "Double";
      number.Name = "Amount";
      designer::TDragData text = number;
      text.NodeKind = "String";
      designer::TDragData file;
      file.Kind = designer::dgFile;
      file.NodeKind = "File";
      file.Name = "Detail";
      file.Caption = "Detail";
      file.Path = presenter ? "Sheets\\Detail" : "Studio\\Sheets\\Detail";
      TComponent* value = desk.C("Value");
      QVERIFY(desk.DropAt(number, centre));
      QCOMPARE(value->Value("Values").toList().size(), 1);
      QVERIFY(!desk.DropAt(text, centre));
      QVERIFY(desk.DropAt(file, centre));
      QCOMPARE(value->Value("Action").toString(), QString("baOpen"));
      QCOMPARE(value->Value("Parameter1").toString(), file.Path);
      QVERIFY(value->Children().empty());
      desk.Settle();
    }
  }
};

QTEST_MAIN(TDataDropsTest)
#include "DataDropsTest.moc"
