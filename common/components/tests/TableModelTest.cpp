#include <QtTest>

#include "Spark/SparkRequest.h"
#include "Spark/SparkRows.h"
#include "Table/BindingProperties.h"
#include "Table/Drilldown.h"
#include "Table/TableModel.h"
#include "Table/TableRows.h"
#include "Tree/TreeRows.h"
#include "zelq/client/Colors.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Vocabulary.h"

using namespace zelq;
using components::TTableGridModel;

namespace {

// Region (dimension), Product (text, one missing), Amount (number): three records.
std::shared_ptr<client::TCommandTable> Sales() {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Product", client::ftString});
  t->AddField({"Amount", client::ftDouble});
  t->AddRecord({client::TValue("N=North"), client::TValue("Alpha"), client::TValue(1234.5)});
  t->AddRecord({client::TValue("S=South"), client::TValue(), client::TValue(0.25)});
  t->AddRecord({client::TValue("S=South"), client::TValue("Beta"), client::TValue(8.0)});
  return t;
}

std::vector<data::TRowViewModel::TColumn> Shown() {
  std::vector<data::TRowViewModel::TColumn> columns(3);
  columns[0] = {0, "Region", data::vkDimension, true, {}};
  columns[1] = {1, "Product", data::vkText, true, {}};
  columns[2] = {2, "Amount", data::vkNumber, true, [](double d) { return QString::number(d, 'f', 2) + " EUR"; }};
  return columns;
}

data::TViewOptions Options() {
  data::TViewOptions o;
  o.Columns.resize(3);
  o.Columns[0].Kind = data::vkDimension;
  o.Columns[2].Kind = data::vkNumber;
  return o;
}

// A table's column with the properties the row reader looks at.
const model::TComponentClass& ColumnClass() {
  static const model::TComponentClass c{
      "TIntTableColumn",
      "Column",
      "",
      {model::StringProperty("Kind"), model::BoolProperty("IsGroup"), model::BoolProperty("IsSum"),
       model::StringProperty("SortOrder"), model::StringsProperty("SummaryCalc")},
      nullptr};
  return c;
}

std::unique_ptr<model::TQueryColumn> Column(int iField, const char* iKind, bool iGroup = false, bool iSum = false,
                                            const char* iSort = "soNone") {
  auto c = std::make_unique<model::TQueryColumn>(ColumnClass(), nullptr);
  c->FieldIndex = iField;
  c->SetValue("Kind", iKind);
  c->SetValue("IsGroup", iGroup);
  c->SetValue("IsSum", iSum);
  c->SetValue("SortOrder", iSort);
  return c;
}

// A tree reply: a total, two regions with their products, levels as the server sends them.
std::shared_ptr<client::TCommandTable> TreeReply() {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"TreeLevel", client::ftInteger});
  t->AddField({"TreeItem", client::ftString});
  for (const auto& [level, item] : std::vector<std::pair<int, const char*>>{
           {1, "Total"}, {2, "North"}, {3, "Alpha"}, {2, "South"}, {3, "Beta"}, {3, "Gamma"}})
    t->AddRecord({client::TValue(std::int32_t(level)), client::TValue(item)});
  return t;
}

// A spark grid's column with the properties its request reads.
std::unique_ptr<model::TComponent> SparkColumn(const char* iField, bool iActive, bool iChart,
                                               const char* iSort = "soNone") {
  static const model::TComponentClass c{
      "TIntSparkColumn",
      "Column",
      "",
      {model::StringProperty("Field"), model::StringProperty("FieldCaption"), model::StringProperty("Format"),
       model::StringProperty("FieldSort"), model::BoolProperty("Active"), model::BoolProperty("Chart")},
      nullptr};
  auto column = std::make_unique<model::TComponent>(c, nullptr);
  column->SetValue("Field", iField);
  column->SetValue("Active", iActive);
  column->SetValue("Chart", iChart);
  column->SetValue("FieldSort", iSort);
  return column;
}

bool HasLine(const std::vector<std::string>& iLines, const std::string& iPart) {
  return std::any_of(iLines.begin(), iLines.end(),
                     [&](const std::string& l) { return l.find(iPart) != std::string::npos; });
}

// A filter that keeps what a drill-down hands it.
struct TTakingFilter : model::IFilter {
  model::TFilterKind Kind;
  QString Reference, Dimension;
  QStringList Taken{"untouched"};
  TTakingFilter(model::TFilterKind iKind, QString iReference, QString iDimension)
      : Kind(iKind), Reference(std::move(iReference)), Dimension(std::move(iDimension)) {}
  model::TFilterKind FilterKind() const override { return Kind; }
  QString FilterReference() const override { return Reference; }
  QString FilterDimension() const override { return Dimension; }
  QString QueryLine() const override { return {}; }
  bool SetFilterItems(const QStringList& iLines) override {
    Taken = iLines;
    return true;
  }
};

}  // namespace

class TableModelTest : public QObject {
  Q_OBJECT
private slots:
  // An edit starts from the value: numbers in the exchange form (not the shown format), a
  // missing value empty; text cells are where the programs part.
  void editValuesOfBothPrograms() {
    data::TRowView view;
    view.Load(Sales(), Options());
    struct TCase {
      components::TTableProgram Program;
      int Row, Column;
      QVariant Edit;
    };
    const TCase cases[] = {
        {components::tpStudio, 0, 2, QString("1234.5")},   {components::tpPresenter, 0, 2, QString("1234.5")},
        {components::tpStudio, 1, 1, QString()},           {components::tpPresenter, 1, 1, QString()},
        {components::tpPresenter, 0, 1, QString("Alpha")}, {components::tpPresenter, 2, 0, QString("South")},
        {components::tpStudio, 0, 1, QVariant()},          {components::tpStudio, 2, 0, QVariant()},
    };
    for (const TCase& c : cases) {
      TTableGridModel m(nullptr, c.Program, {});
      m.SetView(&view, Shown());
      const QModelIndex i = m.index(c.Row, c.Column);
      QCOMPARE(m.data(i, Qt::EditRole), c.Edit);
      // What the grid shows is the row view's text either way.
      QCOMPARE(m.data(i).toString(), m.CellText(c.Row, c.Column));
    }
  }

  // The table's rule alone decides which cells take text; without one none does.
  void editableCellsFollowTheTablesRule() {
    data::TRowView view;
    view.Load(Sales(), Options());
    TTableGridModel m(nullptr, components::tpPresenter,
                      [](int iRow, int iColumn) { return iColumn == 2 && iRow != 1; });
    m.SetView(&view, Shown());
    QVERIFY(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    QVERIFY(!(m.flags(m.index(1, 2)) & Qt::ItemIsEditable));
    QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(m.flags(m.index(0, 1)) & Qt::ItemIsSelectable);
    QVERIFY(!(m.flags(QModelIndex()) & Qt::ItemIsEditable));
    TTableGridModel none(nullptr, components::tpStudio, {});
    none.SetView(&view, Shown());
    QVERIFY(!(none.flags(none.index(0, 2)) & Qt::ItemIsEditable));
  }
  // The reader gives every column its field's kind; Calverin's table adds its own grouping, sums,
  // sort, summary lines and view filter, which the studio's banded view does itself. Columns
  // without a field in the result, and a number column marked as a group, add nothing of theirs.
  void rowsReadBothPrograms() {
    const auto region = Column(0, "fkDimension", true);
    const auto product = Column(1, "fkString", false, false, "soAsc");
    const auto amount = Column(2, "fkDouble", false, true, "soDesc");
    const auto groupedNumber = Column(2, "fkDouble", true, true);
    const auto missing = Column(7, "fkDouble", true);
    const auto none = Column(-1, "fkDimension", true);
    amount->SetValue("SummaryCalc", QStringList{"Percent", "Amount"});
    const std::vector<const model::TQueryColumn*> columns{region.get(), product.get(), amount.get(), missing.get(),
                                                          none.get()};
    const auto sales = Sales();
    const data::TViewOptions studio = components::TableViewOptions(sales.get(), columns, {components::tpStudio});
    const data::TViewOptions presenter = components::TableViewOptions(
        sales.get(), columns, {components::tpPresenter, {"Product\tEqual\tAlpha"}, "(Alle)"});
    QCOMPARE(studio.Columns.size(), std::size_t(3));
    QCOMPARE(presenter.Columns.size(), std::size_t(3));
    const data::TViewKind kinds[] = {data::vkDimension, data::vkText, data::vkNumber};
    for (std::size_t i = 0; i < 3; ++i) {
      QCOMPARE(studio.Columns[i].Kind, kinds[i]);
      QCOMPARE(presenter.Columns[i].Kind, kinds[i]);
      QVERIFY(!studio.Columns[i].IsGroup && !studio.Columns[i].IsSum);
      QCOMPARE(studio.Columns[i].Sort, data::vsNone);
      QVERIFY(studio.Columns[i].SummaryCalc.empty());
    }
    QVERIFY(studio.Filter.empty());
    QVERIFY(presenter.Columns[0].IsGroup && !presenter.Columns[0].IsSum);
    QCOMPARE(presenter.Columns[1].Sort, data::vsAsc);
    QVERIFY(!presenter.Columns[2].IsGroup && presenter.Columns[2].IsSum);
    QCOMPARE(presenter.Columns[2].Sort, data::vsDesc);
    QCOMPARE(presenter.Columns[2].SummaryCalc, (std::vector<std::string>{"Percent", "Amount"}));
    QCOMPARE(presenter.Filter, std::vector<std::string>{"Product\tEqual\tAlpha"});
    QCOMPARE(presenter.AllText, std::string("(Alle)"));
    const data::TViewOptions grouped =
        components::TableViewOptions(sales.get(), {groupedNumber.get()}, {components::tpPresenter});
    QVERIFY(!grouped.Columns[2].IsGroup && !grouped.Columns[2].IsSum);

    // The studio's rows are the records as they came; Calverin's grouped rows start with the total.
    data::TRowView rows;
    QCOMPARE(components::LoadTableRows(rows, sales, columns, {components::tpStudio}), 3);
    QVERIFY(!rows.IsGroup(0));
    QCOMPARE(rows.Record(2), 2);
    QVERIFY(components::LoadTableRows(rows, sales, std::vector<const model::TQueryColumn*>{region.get()},
                                      {components::tpPresenter}) > 3);
    QVERIFY(rows.IsGroup(0));
    // No result: no rows, and none of the last result's.
    QCOMPARE(components::LoadTableRows(rows, nullptr, columns, {components::tpPresenter}), 0);
    QCOMPARE(rows.RowCount(), 0);
    QVERIFY(!rows.Table());
  }

  // A tree's records: the reply's order, or with SumsBottom each sum below its rows; every record
  // once either way, and a reply without levels keeps its order.
  void treeRowsPutSumsBelow() {
    const auto reply = TreeReply();
    bool moved = true;
    QCOMPARE(components::TreeRowOrder(*reply, false, &moved), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    QVERIFY(!moved);
    const std::vector<std::int32_t> bottom = components::TreeRowOrder(*reply, true, &moved);
    QVERIFY(moved);
    QCOMPARE(bottom, (std::vector<std::int32_t>{2, 1, 4, 5, 3, 0}));
    client::TCommandTable flat;
    flat.AddField({"TreeItem", client::ftString});
    flat.AddRecord({client::TValue("A")});
    flat.AddRecord({client::TValue("B")});
    QCOMPARE(components::TreeRowOrder(flat, true, &moved), (std::vector<std::int32_t>{0, 1}));
    QVERIFY(!moved);
    QVERIFY(components::TreeRowOrder(client::TCommandTable(), true).empty());
  }
  // A series takes its value's colour, or the palette colour of the value's place; its lowest,
  // highest and negative points the series colour unless set. Each program reads its own colour
  // form and its own "unset".
  void sparkSeriesColorsOfBothPrograms() {
    client::TSparkRequest request;
    request.SeriesValues = {1, 2, 9};
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const QVariantList studio{QVariantMap{},
                              QVariantMap{{"Color", qlonglong(0x0000FF)}, {"MaxColor", qlonglong(0xFF0000)}},
                              QVariantMap{{"Color", qlonglong(client::kColorDefault)}}};
    const QVariantList presenter{QVariantMap{},
                                 QVariantMap{{"Color", qlonglong(0xFFFF0000)},
                                             {"MaxColor", qlonglong(0xFF0000FF)},
                                             {"MinColor", qlonglong(-16777216)},
                                             {"NegativeColor", QVariant()}},
                                 QVariantMap{{"Color", qlonglong(-16777216)}}};
    struct TCase {
      components::TSparkProgram Program;
      QVariantList Values;
    };
    for (const TCase& c : {TCase{components::spStudio, studio}, TCase{components::spPresenter, presenter}}) {
      const std::vector<components::TSparkSeries> s = components::SparkSeriesColors(c.Values, request, c.Program);
      QCOMPARE(int(s.size()), 3);
      QCOMPARE(s[0].Item, 1);
      QCOMPARE(s[0].Color, red);
      QCOMPARE(s[0].Min, red);
      QCOMPARE(s[0].Max, blue);
      QCOMPARE(s[0].Negative, red);
      QCOMPARE(s[1].Color, model::PaletteQColor(2));
      QCOMPARE(s[1].Negative, model::PaletteQColor(2));
      // A value the collection does not hold is drawn in its place's palette colour.
      QCOMPARE(s[2].Color, model::PaletteQColor(9));
    }
  }
  // The studio sends only its active columns and charts the last chart column without its sort
  // line; Calverin sends every column, charts the first and sorts it. Both send the visible
  // number values only.
  void sparkRequestsOfBothPrograms() {
    const auto region = SparkColumn("Region", false, false);
    const auto month = SparkColumn("Month", true, true, "soAsc");
    const auto week = SparkColumn("Week", true, true);
    const std::vector<const model::TComponent*> columns{region.get(), month.get(), week.get()};
    const QVariantList values{QVariantMap{{"Field", "Amount"}}, QVariantMap{{"Field", "Cost"}, {"Visible", false}},
                              QVariantMap{{"Field", "Note"}, {"Kind", "fkString"}},
                              QVariantMap{{"Field", "Share"}, {"Kind", "fkCalcDouble"}}};
    client::TRecordsHead head;
    head.Table = "Sales";
    const client::TSparkRequest studio = components::SparkRequest(head, columns, values, components::spStudio, nullptr);
    QCOMPARE(studio.ColumnFields, (std::vector<int>{-1, 0, 1}));
    QCOMPARE(studio.ChartColumn, 2);
    QCOMPARE(studio.DataIndexes, (std::vector<int>{-1, -1, -1}));
    QVERIFY(!HasLine(studio.Lines, "SORT="));
    const client::TSparkRequest presenter =
        components::SparkRequest(head, columns, values, components::spPresenter, nullptr);
    QCOMPARE(presenter.ColumnFields, (std::vector<int>{0, 1, 2}));
    QCOMPARE(presenter.ChartColumn, 1);
    QCOMPARE(presenter.DataIndexes, (std::vector<int>{0, -1, 1}));
    QVERIFY(HasLine(presenter.Lines, "SORT=[Month]"));
    for (const client::TSparkRequest* r : {&studio, &presenter}) {
      QCOMPARE(r->SeriesValues, (std::vector<int>{0, 3}));
      QVERIFY(HasLine(r->Lines, "[Amount]"));
      QVERIFY(HasLine(r->Lines, "CALCDOUBLE=[Share]"));
      QVERIFY(!HasLine(r->Lines, "Cost") && !HasLine(r->Lines, "Note"));
    }
  }
  // A drill-down hands its entries only to a filter of the column's dimension: an items filter of
  // that reference, a tree filter of that dimension unless it shows its sums only.
  void drilldownReachesTheFilterOfItsDimension() {
    QCOMPARE(components::DrilldownText("N=North", false), QString("N=North"));
    QCOMPARE(components::DrilldownText("North", false), QString("North="));
    QCOMPARE(components::DrilldownText("N=North", true), QString("Item:N=North"));
    QCOMPARE(components::DrilldownText("", true), QString("Item:="));
    static const model::TComponentClass filterClass{
        "TIntTreeFilter", "Filter", "", {model::BoolProperty("SumsOnly")}, nullptr};
    model::TComponent plain(filterClass, nullptr), sumsOnly(filterClass, nullptr);
    sumsOnly.SetValue("SumsOnly", true);
    struct TCase {
      model::TFilterKind Kind;
      const char *Reference, *Dimension;
      const model::TComponent* Target;
      bool Takes;
    };
    const TCase cases[] = {
        {model::fkItemsFilter, " region ", "", &plain, true},
        {model::fkItemsFilter, "Product", "", &plain, false},
        {model::fkTreeFilter, "Region=Areas", "Region", &plain, true},
        {model::fkTreeFilter, "Region=Areas", "Region", &sumsOnly, false},
        {model::fkTreeFilter, "Product=Groups", "Product", &plain, false},
        {model::fkAttributesFilter, "Region", "Region", &plain, false},
    };
    for (const TCase& c : cases) {
      TTakingFilter f(c.Kind, c.Reference, c.Dimension);
      QCOMPARE(components::DrilldownInto(f, *c.Target, "Region ", {"N=North"}), c.Takes);
      QCOMPARE(f.Taken, c.Takes ? QStringList{"N=North"} : QStringList{"untouched"});
    }

    // A tree's rows: an items filter takes its items, a tree filter its items and sums (its sums
    // only when it shows only those), each filter only of the tree's dimension or tree.
    const TTakingFilter items(model::fkItemsFilter, "Region", ""), tree(model::fkTreeFilter, "Region=Areas", "Region");
    QCOMPARE(components::TreeDrilldownEntry(items, plain, "Item", "North"), QString("North="));
    QCOMPARE(components::TreeDrilldownEntry(items, plain, "Sum", "N=North"), QString());
    QCOMPARE(components::TreeDrilldownEntry(tree, plain, "Sum", "N=North"), QString("Sum:N=North"));
    QCOMPARE(components::TreeDrilldownEntry(tree, plain, "Item", "North"), QString("Item:North="));
    QCOMPARE(components::TreeDrilldownEntry(tree, sumsOnly, "Item", "North"), QString());
    QCOMPARE(components::TreeDrilldownEntry(tree, sumsOnly, "Sum", "North"), QString("Sum:North="));
    TTakingFilter ownItems(model::fkItemsFilter, "region", ""),
        ownTree(model::fkTreeFilter, " Region=Areas ", "Region"),
        otherTree(model::fkTreeFilter, "Region=Zones", "Region");
    QVERIFY(components::DrilldownTreeInto(ownItems, "Region", "Region=Areas", {"North="}));
    QVERIFY(components::DrilldownTreeInto(ownTree, "Region", "Region=Areas", {"Sum:North="}));
    QVERIFY(!components::DrilldownTreeInto(otherTree, "Region", "Region=Areas", {"Sum:North="}));
    QCOMPARE(ownTree.Taken, QStringList{"Sum:North="});
    QCOMPARE(otherTree.Taken, QStringList{"untouched"});
  }
  // The binding and look rows in their stored order, the kind's default and the program's Groups
  // and colour rows; the trees store no FieldSort.
  void bindingRowsInTheirStoredOrder() {
    model::TPropertyInfo groups = model::CollectionProperty("Groups", {model::StringProperty("Dimension")});
    groups.ItemClass = "TIntGroupItem";
    const auto names = [](const std::vector<model::TPropertyInfo>& iRows) {
      QStringList l;
      for (const model::TPropertyInfo& r : iRows) l << r.Name;
      return l;
    };
    const auto table = components::BindingProperties(client::fkDimension, groups);
    const auto tree = components::BindingProperties(client::fkDouble, groups, false);
    QCOMPARE(names(table),
             QStringList({"Kind", "Field", "FieldCaption", "FieldCalc", "FieldSort", "DateCalc", "DateOffset", "Groups",
                          "GroupCaption", "Format", "Division", "DivisionFixed"}));
    QCOMPARE(names(tree), QStringList({"Kind", "Field", "FieldCaption", "FieldCalc", "DateCalc", "DateOffset", "Groups",
                                       "GroupCaption", "Format", "Division", "DivisionFixed"}));
    QCOMPARE(table[0].Default.toString(), QString("fkDimension"));
    QCOMPARE(tree[0].Default.toString(), QString("fkDouble"));
    QCOMPARE(table[0].TypeName, QString("TFieldKind"));
    QCOMPARE(table[4].Default.toString(), QString("soNone"));
    QCOMPARE(table[7].ItemClass, QString("TIntGroupItem"));
    QCOMPARE(table.back().Default, QVariant(true));

    // The look rows take the program's colour row for each of their three colours.
    const auto look = components::CellLookProperties(
        [](const QString& iName) { return model::Typed(model::IntegerProperty(iName, 7), "TTestColor"); });
    QCOMPARE(names(look), QStringList({"Layout", "TextColor", "GreaterArrow", "GreaterColor", "GreaterValue",
                                       "LessArrow", "LessColor", "LessValue"}));
    for (const int i : {1, 3, 6}) {
      QCOMPARE(look[std::size_t(i)].TypeName, QString("TTestColor"));
      QCOMPARE(look[std::size_t(i)].Default, QVariant(qlonglong(7)));
    }
    QCOMPARE(look[0].Default.toString(), QString("clText"));

    const auto values = components::SparkValueProperties(
        groups, [](const QString& iName) { return model::Typed(model::IntegerProperty(iName, 7), "TTestColor"); });
    QCOMPARE(names(values),
             QStringList({"Kind", "Field", "FieldCaption", "FieldCalc", "DateCalc", "DateOffset", "Groups", "Division",
                          "DivisionFixed", "Color", "MinColor", "MaxColor", "NegativeColor", "Visible"}));
    QCOMPARE(values[0].Default.toString(), QString("fkDouble"));
    QCOMPARE(values[9].TypeName, QString("TTestColor"));
    QCOMPARE(values.back().Default, QVariant(true));
  }
};

QTEST_GUILESS_MAIN(TableModelTest)
#include "TableModelTest.moc"
