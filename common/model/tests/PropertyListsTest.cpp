#include <QtTest>

#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

using namespace zelq::model;

namespace {

QStringList Studio(const QStringList& iClasses, bool iNumberColumn = false) {
  return InspectorPathsFor(StudioInspectorRows(), iClasses,
                           [&](TListCondition c) { return c == lcNumberColumnSummary && iNumberColumn; });
}
QStringList Presenter(const QStringList& iClasses) { return InspectorPathsFor(PresenterInspectorRows(), iClasses); }

// A filter of a given kind, for the group items' command text.
class TTestFilter : public TComponent, public IFilter {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IFilter)
public:
  TTestFilter(const TComponentClass& iClass, QObject* iParent, TFilterKind iKind)
      : TComponent(iClass, iParent), FKind(iKind) {}
  TFilterKind FilterKind() const override { return FKind; }
  QString FilterReference() const override { return "Region"; }
  QString FilterDimension() const override { return FKind == fkFieldFilter ? QString() : "Region"; }
  QString QueryLine() const override { return "[Region].[North]"; }

private:
  TFilterKind FKind;
};

}  // namespace

class InspectorListsTest : public QObject {
  Q_OBJECT
private slots:
  void notationExpandsToEveryParent() {
    const struct {
      const char* Notation;
      QStringList Paths;
    } cases[] = {
        {"P [Q, R [S]]", {"P", "P.Q", "P.R", "P.R.S"}},
        {"Font [Name, Size]", {"Font", "Font.Name", "Font.Size"}},
        {"A, B [C [D [E]]], F", {"A", "B", "B.C", "B.C.D", "B.C.D.E", "F"}},
        {"Dummy", {"Dummy"}},
        {"  X ,, Y  ", {"X", "Y"}},
        {"", {}},
    };
    for (const auto& c : cases) QCOMPARE(ExpandPaths(c.Notation), c.Paths);
  }

  void tablesHoldEveryRow() {
    QCOMPARE(StudioInspectorRows().size(), std::size_t(80));
    QCOMPARE(PresenterInspectorRows().size(), std::size_t(40));
    int names = 0;
    for (const TInspectorListRow& row : PresenterInspectorRows()) {
      const QStringList list = ExpandPaths(row.Paths);
      QCOMPARE(SortedOnce(list).size(), list.size());  // each name once in its row
      names += int(list.size());
    }
    QCOMPARE(names, 507);
    // Every path of the studio's rows has its parent in the same list.
    for (const TInspectorListRow& row : StudioInspectorRows()) {
      QStringList all = ExpandPaths(row.Paths);
      if (row.OwnPaths) all += ExpandPaths(row.OwnPaths);
      for (const QString& p : all)
        if (p.contains('.')) QVERIFY2(all.contains(p.section('.', 0, -2)), qPrintable(p));
    }
  }

  // The lists of the objects the studio's inspector shows, by class chain.
  void studioListsByClass() {
    const struct {
      QStringList Classes;
      bool NumberColumn;
      int Count;  // -1: not checked
      QStringList Has, HasNot;
    } cases[] = {
        // A field filter: FilterKind with the 15 paths of the filters' row.
        {{"TIntFieldFilter", "TIntFilter"}, false, 16, {"FilterKind", "Font.Color", "Script"}, {}},
        {{"TIntItemsFilter", "TIntFilter"}, false, 22, {"LoadActualOffset", "Reference"}, {}},
        // The item filter button derives from no filter class: every property.
        {{"TIntItemFilter"}, false, 0, {}, {}},
        // A series of another class gets only the first part of its row.
        {{"TAreaSeries"}, false, 13, {"AreaLinesPen.Visible"}, {"VisualScript"}},
        {{"TIntAreaSeries", "TAreaSeries"}, false, 21, {"VisualScript", "Marks.Style"}, {}},
        {{"TIntPieSeries", "TPieSeries"}, false, 19, {"PiePen.Width", "DivisionFixed"}, {}},
        // A summary of a text column, of a number column.
        {{"TIntTableSummaryItem"}, false, 2, {"Position", "Sorted"}, {"Kind"}},
        {{"TIntTableSummaryItem"}, true, 3, {"Kind"}, {}},
        // Bands, colour ranges and filter entries show no rows.
        {{"TIntTableBand"}, false, 1, {"Dummy"}, {}},
        {{"TIntTreeBand"}, false, 1, {"Dummy"}, {}},
        {{"TIntColorRange"}, false, 1, {"Dummy"}, {}},
        {{"TIntFilterItem"}, false, 1, {"Dummy"}, {}},
        // The wide circular, digital and linear scales have OptionsLayout; the others not.
        {{"TIntGaugeCircularWide"}, false, -1, {"OptionsLayout", "OptionsLayout.Stretch"}, {}},
        {{"TIntGaugeDigital"}, false, 8, {"OptionsLayout.Stretch", "OptionsView.DigitCount"}, {}},
        {{"TIntGaugeLinear"}, false, -1, {"OptionsLayout.Stretch", "OptionsView.ShowLevelBar"}, {}},
        {{"TIntGaugeCircular"}, false, -1, {"OptionsView.AngleEnd"}, {"OptionsLayout"}},
        // Font [Name, Size] hides the colour; the button, the filters and others show it.
        {{"TIntTableView"}, false, -1, {"Font", "Font.Name", "Font.Size", "OptionsView.BandHeaders"}, {"Font.Color"}},
        {{"TIntButton"}, false, 15, {"Font.Color"}, {}},
        {{"TIntMapChart"}, false, -1, {"Font.Color", "Properties.Center"}, {}},
        {{"TdxGaugeCustomCaption"}, false, 6, {"OptionsView.Font.Color", "OptionsView.RotationAngle"}, {}},
        {{"TdxTileControlGroup"}, false, 8, {"Caption.Font.Size"}, {}},
        {{"TIntTiles"}, false, -1, {"Title.Font.Color"}, {}},
        {{"TIntLabel"}, false, 13, {"Style.Font.Style.fsUnderline"}, {"Font"}},
        {{"TIntLocalTable"}, false, 6, {"SortOptions.soCaseInsensitive", "SortOptions.soDesc"}, {}},
        {{"TIntChartView"}, false, -1, {"DiagramPie.Values.CaptionItems.pdvciValue"}, {}},
        {{"TIntFrame"}, false, 4, {"Infos", "Script"}, {}},
        // Paths are compared without regard to case; a path twice is kept once.
        {{"TIntGrid", "TIntPage"}, false, 4, {"Name", "PrinterCaption", "TabVisible"}, {}},
    };
    for (const auto& c : cases) {
      const QStringList got = Studio(c.Classes, c.NumberColumn);
      if (c.Count >= 0) QVERIFY2(got.size() == c.Count, qPrintable(c.Classes.join(",") + ": " + got.join(",")));
      for (const QString& p : c.Has) QVERIFY2(got.contains(p), qPrintable(c.Classes.join(",") + " lacks " + p));
      for (const QString& p : c.HasNot) QVERIFY2(!got.contains(p), qPrintable(c.Classes.join(",") + " has " + p));
    }
  }

  void presenterListsByClass() {
    QCOMPARE(Presenter({"TIntFrame"}), (QStringList{"Infos", "LoadSaveSettings", "Version"}));
    QCOMPARE(Presenter({"TIntBarSeries"}).size(), 23);
    const QStringList line = Presenter({"TIntLineSeries"});
    QVERIFY(line.contains("LinePen") && line.contains("Pointer") && !line.contains("BarPen"));
    // A descendant gets its ancestor's list; a class without a row gets none.
    QCOMPARE(Presenter({"TMyAxis", "TChartAxis"}).size(), 11);
    QVERIFY(Presenter({"TFont"}).isEmpty());
    QCOMPARE(Presenter({"TTeeFont"}), (QStringList{"Name", "Size", "Style"}));
  }

  // The kind table's column of a class is that class's share of the table.
  void listColumns() {
    QCOMPARE(StudioListColumn("TIntAreaSeries").size(), 8);  // only the second part of row 1
    QCOMPARE(StudioListColumn("TAreaSeries").size(), 13);
    QVERIFY(StudioListColumn("TIntFilterInfo").contains("FiltersBold"));
    QVERIFY(StudioListColumn("TIntNothing").isEmpty());
    QCOMPARE(PresenterListColumn("TIntGrid"), (QStringList{"Color", "Name"}));
  }

  void groupItemCommandText() {
    TClassRegistry registry;
    TComponentClass frameClass{"TIntFrame", "Worksheet", "", {}, nullptr};
    registry.Register(frameClass);
    TComponentClass plain{
        "TIntX", "X", "", {}, [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); }};
    registry.Register(plain);
    TFrame frame(*registry.Find("TIntFrame"), registry, 10);
    auto* table = new TComponent(*registry.Find("TIntX"), &frame);
    table->SetName("Table");
    auto* items = new TTestFilter(*registry.Find("TIntX"), &frame, fkItemsFilter);
    items->SetName("FilterRegion");
    auto* field = new TTestFilter(*registry.Find("TIntX"), &frame, fkFieldFilter);
    field->SetName("FilterField");
    const struct {
      QVariantMap Item;
      const TComponent* Sender;
      QString Text;
    } cases[] = {
        {{{"Dimension", "Region"}, {"Item", "North"}}, table, ",[Region].[North]"},
        {{{"Dimension", "Region"}, {"Tree", "Main"}, {"Item", "All"}}, table, ",[Region].[Main].[All]"},
        {{{"Dimension", "Region"}, {"Tree", "Main"}}, table, ",[Region].[Main].[]"},
        {{{"Filter", "filterregion"}}, table, ",[Region].[North]"},
        {{{"Filter", "FilterField"}}, table, ""},  // a field filter has no query line here
        {{{"Filter", "Table"}}, table, ""},        // not a filter
        {{{"Filter", "Missing"}}, table, ""},
        {{{"Filter", "FilterRegion"}}, nullptr, ""},  // no worksheet
        {{}, table, ""},
    };
    for (const auto& c : cases) QCOMPARE(GroupItemCommandText(c.Item, c.Sender), c.Text);
  }
};

QTEST_GUILESS_MAIN(InspectorListsTest)
#include "PropertyListsTest.moc"
