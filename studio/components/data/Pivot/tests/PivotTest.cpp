// The studio's pivot grid against a scripted server: what a designer or user does and the exact
// lines it sends, the areas new fields take, the cross totals of a reply against a brute-force
// sum, zeros with Nulls off, the layout in the settings file, direct values, the worksheet text,
// moves in the view that ask nothing, and the export of the shown table.
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <map>

#include "../../tests/ShotDir.h"
#include "Pivot/Pivot.h"
#include "Pivot/PivotChart.h"
#include "ScriptedServer.h"
#include "zelq/charts/ChartView.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using zelq::studio::testing::ShotDir;

namespace {

const QString kGolden = ZELQ_PIVOT_GOLDEN;

struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecordingDesignHost Host;
  TIntPivot* Pivot = nullptr;
  TWorld() {
    Server.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Product:String", "Amount:Double", "Margin:Double"},
                                          {{"N=North", "A=Apples", "10", "0"},
                                           {"N=North", "B=Pears", "0", "0"},
                                           {"S=South", "A=Apples", "5", "1"},
                                           {"S=South", "A=Apples", "7", "0"}}});
    Pivot = qobject_cast<TIntPivot*>(Frame->CreateComponent("TIntPivot", *Frame, "Pivot1"));
    Pivot->SetName("Pivot1");
    Pivot->Init(Host);
    Pivot->SetValue("Table", "Sales");
  }
  TIntPivotField* Add(client::TFieldKind iKind, const QString& iField, client::TFieldCalc iCalc = client::fcSum) {
    return Pivot->AddField(iKind, iCalc, iField, QString());
  }
  void Standard() {
    Add(client::fkDimension, "Region");
    Add(client::fkDimension, "Product");
    Add(client::fkDouble, "Amount");
  }
  QStringList Connect() {
    Server.Take();
    Pivot->Connect();
    return Server.TakeLast();
  }
};

QStringList Head(const QString& iMax = "500000", const QString& iSubtable = {}) {
  QStringList l{"CONSOLIDATE RECORDS", "TABLE=[Sales]"};
  if (!iSubtable.isEmpty()) l << "SUBTABLE=[" + iSubtable + "]";
  return l << "MAXRECORDS=" + iMax << "NULLS=True"
           << "GROUPSTOFILTERS=False"
           << "THREADS=True";
}

const QStringList kStandard{"DIMENSION=[Region].[Region].[]", "DIMENSION=[Product].[Product].[]",
                            "SUM=[Amount].[Amount].[Default]"};

// The file's bytes, written first when ZELQ_WRITE_GOLDEN is set.
QString Golden(const QString& iFile, const QString& iText) {
  QFile golden(kGolden + "/" + iFile);
  if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
    golden.write(iText.toUtf8());
    golden.close();
  }
  if (!golden.open(QIODevice::ReadOnly)) return "no golden file " + iFile;
  return QString::fromUtf8(golden.readAll());
}

}  // namespace

class PivotTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // What a designer or user does, and the request it sends (an empty list: none).
  void actions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("connect") << "connect" << (Head() << kStandard);
    QTest::newRow("hidden field still asked") << "hidden" << (Head() << kStandard);
    QTest::newRow("text field as max") << "text" << (Head() << kStandard << "MAX=[Note].[Note].[Default]");
    QTest::newRow("calculated number") << "calc" << (Head() << kStandard << "CALCDOUBLE=[Margin].[Margin].[Default]");
    QTest::newRow("subtable") << "subtable" << (Head("500000", "Plan") << kStandard);
    QTest::newRow("negative max records") << "max" << (Head("0") << kStandard);
    QTest::newRow("visual script") << "visual" << (Head() << kStandard << "VISUALGROUP=Amount");
    QTest::newRow("filter") << "filter" << (Head() << kStandard << "FILTER=[Region].[North]");
    QTest::newRow("sort asks nothing") << "sort" << QStringList();
    QTest::newRow("no table") << "no table" << QStringList();
    QTest::newRow("no fields") << "no fields" << QStringList();
    QTest::newRow("dropped dimension") << "drop dimension" << (Head() << kStandard << "DIMENSION=[Year].[Year].[]");
    QTest::newRow("dropped subtable") << "drop subtable" << (Head("500000", "Plan") << kStandard);
    QTest::newRow("copied field") << "copy"
                                  << (Head() << kStandard.mid(0, 2) << "SUM=[Amount].[Amount].[Default]"
                                             << "SUM=[Amount].[Amount 2].[Default]");
    QTest::newRow("deleted field") << "delete" << (Head() << kStandard.mid(1));
    QTest::newRow("division") << "division" << (Head() << kStandard.mid(0, 2) << "SUM=[Amount].[Amount].[1000000]");
    QTest::newRow("counted dimension") << "count items"
                                       << (Head() << "COUNTITEMS=[Region].[Region].[Default]" << kStandard.mid(1));
    QTest::newRow("number format asks nothing") << "number format" << QStringList();
    QTest::newRow("dimension format") << "dimension format"
                                      << (Head() << "DIMENSION=[Region].[Region].[Name]" << kStandard.mid(1));
  }
  void actions() {
    QFETCH(QString, action);
    QFETCH(QStringList, lines);
    TWorld w;
    if (action != "no fields") w.Standard();
    if (action == "filter") {
      TComponent* f = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "Regions");
      f->SetValue("Reference", "Region");
      f->SetValue("Items", QStringList{"North"});
      w.Pivot->AddFilter("Regions");
    }
    if (action == "visual") w.Pivot->SetValue("VisualScript", QStringList{"GROUP=Amount"});
    if (action == "subtable") w.Pivot->SetValue("Subtable", " Plan ");
    if (action == "max") w.Pivot->SetValue("MaxRecords", -5);
    if (action == "hidden") w.Pivot->PivotField(1)->SetValue("Visible", false);
    if (action == "text") w.Add(client::fkString, "Note");
    if (action == "calc") w.Add(client::fkCalcDouble, "Margin");
    if (action == "no table") w.Pivot->SetValue("Table", " ");
    // Everything below acts on a connected pivot: its request is the one that reconnects.
    const QStringList first = w.Connect();
    const bool after = !QStringList{"connect", "hidden", "text",   "calc",     "subtable",
                                    "max",     "visual", "filter", "no table", "no fields"}
                            .contains(action);
    if (!after) {
      QCOMPARE(first, lines);
      if (action == "no table") QVERIFY(w.Server.Prompt.Messages.contains("No table."));
      QCOMPARE(w.Pivot->IsActive(), !lines.isEmpty());
      return;
    }
    QVERIFY(w.Pivot->IsActive());
    w.Server.Take();
    if (action == "sort") w.Pivot->PivotField(0)->SetValue("SortOrder", "soDescending");
    if (action == "drop dimension") QVERIFY(w.Pivot->DropNode("Dimension", "Year", "Sales", ""));
    if (action == "drop subtable") QVERIFY(w.Pivot->DropNode("Subtable", "Plan", "Sales", ""));
    if (action == "copy") QVERIFY(w.Pivot->CopyField(w.Pivot->PivotField(2), "Amount 2"));
    if (action == "delete") w.Pivot->DeleteField(0);
    if (action == "division") {
      w.Pivot->PivotField(2)->SetValue("DivisionFixed", false);
      w.Pivot->ChangeDivision(client::dvMillion);
    }
    if (action == "count items") w.Pivot->PivotField(0)->SetValue("FieldCalc", "fcCountItems");
    if (action == "number format") w.Pivot->PivotField(2)->SetValue("Format", "#,##0.00");
    if (action == "dimension format") w.Pivot->PivotField(0)->SetValue("Format", "Name");
    QCOMPARE(w.Server.TakeLast(), lines);
    QVERIFY(w.Pivot->IsActive());
  }

  // A filter's edit reruns the pivot that uses it, with the filter's new line; its end takes
  // the reference away and reruns once more; a frame refresh reruns too.
  void filterNotices() {
    TWorld w;
    w.Standard();
    TComponent* regions = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "Regions");
    regions->SetValue("Reference", "Region");
    regions->SetValue("Items", QStringList{"North"});
    w.Pivot->AddFilter("Regions");
    QVERIFY(w.Connect().contains("FILTER=[Region].[North]"));
    {
      // Its paper names the filter's choice under the caption.
      std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
      const QStringList lines = w.Pivot->PrintPages()->FilterLines();
      QVERIFY2(lines.join('|').contains("North"), qPrintable(lines.join('|')));
    }
    regions->TComponent::SetValue("Items", QStringList{"South"});
    TMessenger edit;
    edit.Sender = regions;
    edit.Kind = mkFilterEdit;
    w.Pivot->Messenger(edit);
    QVERIFY(w.Server.TakeLast().contains("FILTER=[Region].[South]"));
    TMessenger change = edit;
    change.Kind = mkFilterChange;
    w.Pivot->Messenger(change);
    QVERIFY(w.Pivot->FilterNames().isEmpty());
    QCOMPARE(w.Server.TakeLast(), Head() << kStandard);
    w.Pivot->Messenger(TMessenger::Of(mkFrameRefresh));
    QCOMPARE(w.Server.Take().size(), std::size_t(1));
  }

  // The areas new fields take, and the fields' setters that refuse.
  void newFieldsAndSetters() {
    TWorld w;
    const TIntPivotField* region = w.Add(client::fkDimension, "Region");
    const TIntPivotField* product = w.Add(client::fkDimension, "Product");
    const TIntPivotField* year = w.Add(client::fkDimension, "Year");
    TIntPivotField* amount = w.Add(client::fkDouble, "Amount");
    const TIntPivotField* note = w.Add(client::fkString, "Note");
    TIntPivotField* margin = w.Add(client::fkCalcDouble, "Margin");
    const std::pair<const TIntPivotField*, const char*> areas[] = {{region, "faRow"},  {product, "faColumn"},
                                                                   {year, "faFilter"}, {amount, "faData"},
                                                                   {note, "faFilter"}, {margin, "faData"}};
    for (const auto& [f, area] : areas) QCOMPARE(f->Value("Area").toString(), QString(area));
    QCOMPARE(amount->Value("Format").toString(), QString("#,##0"));
    QCOMPARE(amount->Value("Width").toInt(), 80);
    QVERIFY(!amount->Value("UID").toString().isEmpty());
    // A date offset on a calculated number is ignored; a dimension never goes to the data area.
    QVERIFY(!margin->SetValue("DateOffset", 2));
    QVERIFY(!w.Pivot->PivotField(0)->SetValue("Area", "faData"));
    QVERIFY(!w.Pivot->PivotField(0)->SetValue("Area", "faNowhere"));
    // A counted dimension is a number in its area, its caption kept; on a text only stored.
    w.Pivot->PivotField(2)->SetValue("FieldCalc", "fcCountItems");
    QCOMPARE(w.Pivot->PivotField(2)->Value("Kind").toString(), QString("fkDouble"));
    QCOMPARE(w.Pivot->PivotField(2)->Value("Area").toString(), QString("faFilter"));
    QCOMPARE(w.Pivot->PivotField(2)->FieldCaption(), QString("Year"));
    w.Pivot->PivotField(4)->SetValue("FieldCalc", "fcCountItems");
    QCOMPARE(w.Pivot->PivotField(4)->Value("Kind").toString(), QString("fkString"));
    // A rename takes the caption's formula lines along; a copy copies them under the new caption.
    w.Pivot->SetValue("VisualScript", QStringList{"GROUP=Amount", "A=1", "GROUP=Margin", "B=2"});
    amount->SetValue("FieldCaption", "Sales");
    QCOMPARE(w.Pivot->VisualScript(), (QStringList{"GROUP=Sales", "A=1", "GROUP=Margin", "B=2"}));
    TIntPivotField* copy = w.Pivot->CopyField(amount, "Sales 2");
    QVERIFY(copy && copy->Value("UID") != amount->Value("UID"));
    QCOMPARE(copy->Field(), QString("Amount"));
    QVERIFY(w.Pivot->VisualScript().contains("GROUP=Sales 2"));
    w.Pivot->DeleteField(w.Pivot->ColumnIndex(copy));
    QVERIFY(!w.Pivot->VisualScript().contains("GROUP=Sales 2"));
  }

  // Random records cross totalled in the view against a brute-force sum of the same records.
  void totalsAgainstBruteForce() {
    TWorld w;
    QRandomGenerator random(43);
    std::vector<std::vector<std::string>> rows;
    std::map<std::pair<QString, QString>, double> sums;
    std::map<QString, double> byRegion, byProduct;
    double all = 0;
    for (int i = 0; i < 400; ++i) {
      const QString region = QString("R%1").arg(random.bounded(7)), product = QString("P%1").arg(random.bounded(5));
      const int amount = random.bounded(-50, 200);
      rows.push_back({(region + "=" + region).toStdString(), product.toStdString(), std::to_string(amount), "0"});
      sums[{region, product}] += amount;
      byRegion[region] += amount;
      byProduct[product] += amount;
      all += amount;
    }
    w.Server.Answer("CONSOLIDATE RECORDS",
                    {{"Region:String", "Product:String", "Amount:Double", "Margin:Double"}, rows});
    w.Standard();
    w.Connect();
    std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
    const auto& rowLines = view->RowLines();
    const auto& columnLines = view->ColumnLines();
    QCOMPARE(int(rowLines.size()), 7 + 1);
    QCOMPARE(int(columnLines.size()), 5 + 1);
    for (int r = 0; r < int(rowLines.size()); ++r)
      for (int c = 0; c < int(columnLines.size()); ++c) {
        const bool rowGrand = rowLines[std::size_t(r)].Kind == pivot::TPivotLine::lkGrand;
        const bool columnGrand = columnLines[std::size_t(c)].Kind == pivot::TPivotLine::lkGrand;
        const QString region = rowGrand ? QString() : rowLines[std::size_t(r)].Path.back();
        const QString product = columnGrand ? QString() : columnLines[std::size_t(c)].Path.back();
        const double expected = rowGrand && columnGrand ? all
                                : rowGrand              ? byProduct[product]
                                : columnGrand           ? byRegion[region]
                                              : (sums.count({region, product}) ? sums[{region, product}] : NAN);
        const double shown = view->CellValue(r, c);
        QVERIFY2(std::isnan(expected) ? std::isnan(shown) : shown == expected,
                 qPrintable(QString("%1 %2: %3 against %4").arg(region, product).arg(shown).arg(expected)));
      }
    // The driver's "data" carries the same cells.
    const QJsonObject data = view->ShownData();
    QCOMPARE(data["active"].toBool(), true);
    QCOMPARE(data["cells"].toArray().last().toArray().last().toDouble(), all);
  }

  // With Nulls off a zero of a plain number shows empty; a calculated number keeps it.
  void nullsOff() {
    TWorld w;
    w.Standard();
    w.Add(client::fkCalcDouble, "Margin");
    w.Pivot->SetValue("Nulls", false);
    QVERIFY(w.Connect().contains("NULLS=False"));
    std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
    // Rows North, South, Grand; columns Apples (Amount, Margin), Pears (Amount, Margin), Grand (both).
    QCOMPARE(int(view->RowLines().size()), 3);
    QCOMPARE(int(view->ColumnLines().size()), 6);
    QCOMPARE(view->CellText(0, 2), QString());  // North, Pears, Amount 0
    QVERIFY(std::isnan(view->CellValue(0, 2)));
    QCOMPARE(view->CellValue(0, 3), 0.0);   // North, Pears, Margin 0
    QCOMPARE(view->CellValue(1, 0), 12.0);  // South, Apples, Amount
    w.Pivot->SetValue("Nulls", true);
    w.Connect();
    QCOMPARE(view->CellValue(0, 2), 0.0);
  }

  // Moving a header, sorting and folding in the view ask nothing; the fields follow the view.
  void viewMovesAskNothing() {
    TWorld w;
    w.Standard();
    w.Connect();
    std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
    view->resize(520, 260);
    QCOMPARE(view->ShownData()["cells"].toArray().size(), 3);
    w.Server.Take();
    w.Frame->SetModified(false);
    view->MoveField(1, pivot::paRow, 1);  // Product below Region in the rows
    QVERIFY(w.Server.Take().empty());
    QCOMPARE(w.Pivot->PivotField(1)->Value("Area").toString(), QString("faRow"));
    QCOMPARE(w.Pivot->PivotField(1)->AreaIndex(), 1);
    // North/Apples, North/Pears, North total, South/Apples, South total, grand total.
    QCOMPARE(view->RowLines().size(), std::size_t(6));
    QCOMPARE(view->CellValue(5, 0), 22.0);
    view->SetSort(0, pivot::psDescending);
    QCOMPARE(w.Pivot->PivotField(0)->Value("SortOrder").toString(), QString("soDescending"));
    QCOMPARE(view->RowLines().front().Path.front(), QString("South"));
    w.Pivot->Collapse();
    QCOMPARE(view->RowLines().size(), std::size_t(3));
    QVERIFY(view->grab().save(ShotDir() + "/pivot-collapsed.png"));
    w.Pivot->Expand();
    QCOMPARE(view->RowLines().size(), std::size_t(6));
    QVERIFY(view->grab().save(ShotDir() + "/pivot.png"));
    QVERIFY(w.Server.Take().empty());
    // The layout is the grid's: the worksheet was not changed by it.
    QVERIFY(!w.Frame->Modified());
  }

  // The settings file: the golden sections, and the saved places given back 3, 0, 1.
  void layoutSettings() {
    TWorld w;
    for (const char* name : {"Region", "Product", "Year", "Month"}) w.Add(client::fkDimension, name);
    const auto fields = w.Pivot->PivotFields();
    for (int i = 0; i < 4; ++i) {
      fields[std::size_t(i)]->TComponent::SetValue("UID", QString("0000000000000000000000000000000%1").arg(i + 1));
      fields[std::size_t(i)]->TComponent::SetValue("Area", "faFilter");
      fields[std::size_t(i)]->TComponent::SetValue("AreaIndex", i);
    }
    fields[1]->TComponent::SetValue("SortOrder", "soDescending");
    fields[3]->TComponent::SetValue("Visible", false);
    client::TIniStore store;
    w.Pivot->SaveSettings(store);
    const QString text = QString::fromStdString(store.Text());
    QCOMPARE(text, Golden("pivot-settings.ini", text));
    // Saved places 3, 0, 1 for the first three: they land there, the fourth fills the gap.
    store.WriteInteger("Pivot_Pivot1_Sales_Field_00000000000000000000000000000001", "AreaIndex", 3);
    store.WriteInteger("Pivot_Pivot1_Sales_Field_00000000000000000000000000000002", "AreaIndex", 0);
    store.WriteInteger("Pivot_Pivot1_Sales_Field_00000000000000000000000000000003", "AreaIndex", 1);
    store.EraseSection("Pivot_Pivot1_Sales_Field_00000000000000000000000000000004");
    store.WriteString("Pivot_Pivot1_Sales_Field_00000000000000000000000000000003", "Area", " filter ");
    store.WriteString("Pivot_Pivot1_Sales_Field_00000000000000000000000000000002", "FieldCaption", "Goods");
    store.WriteInteger("Pivot_Pivot1_Sales_Field_00000000000000000000000000000002", "Width", -3);
    for (TIntPivotField* f : fields) f->TComponent::SetValue("SortOrder", "soNone");
    w.Pivot->SetValue("VisualScript", QStringList{"GROUP=Product", "X=1"});
    w.Pivot->LoadSettings(store);
    // The caption read goes through its setter: its formula lines follow it.
    QCOMPARE(w.Pivot->VisualScript(), (QStringList{"GROUP=Goods", "X=1"}));
    QCOMPARE(fields[0]->AreaIndex(), 3);
    QCOMPARE(fields[1]->AreaIndex(), 0);
    QCOMPARE(fields[2]->AreaIndex(), 1);
    QCOMPARE(fields[3]->AreaIndex(), 2);
    QCOMPARE(fields[1]->Value("SortOrder").toString(), QString("soDescending"));
    QCOMPARE(fields[1]->FieldCaption(), QString("Goods"));
    QCOMPARE(fields[1]->Value("Width").toInt(), 80);
    // A saved data area does not take a dimension; an unknown area text is the filter area.
    store.WriteString("Pivot_Pivot1_Sales_Field_00000000000000000000000000000001", "Area", "Data");
    store.WriteString("Pivot_Pivot1_Sales_Field_00000000000000000000000000000002", "Area", "Rows");
    store.WriteString("Pivot_Pivot1_Sales_Field_00000000000000000000000000000003", "Area", "Column");
    w.Pivot->LoadSettings(store);
    QCOMPARE(fields[0]->Value("Area").toString(), QString("faFilter"));
    QCOMPARE(fields[1]->Value("Area").toString(), QString("faFilter"));
    QCOMPARE(fields[2]->Value("Area").toString(), QString("faColumn"));
    // Nothing at all when the pivot keeps no settings.
    w.Pivot->SetValue("LoadSaveSettings", false);
    client::TIniStore none;
    w.Pivot->SaveSettings(none);
    QVERIFY(none.Sections().empty());
  }

  void directValues_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inactive") << "inactive"
                              << "#Inactive";
    QTest::newRow("sum") << "sum Amount"
                         << "22";
    QTest::newRow("count") << "count"
                           << "4";
    QTest::newRow("unknown field") << "sum Cost"
                                   << "#FieldNotFound: Cost";
    QTest::newRow("filter on a number") << "value Amount Amount=1"
                                        << "#WrongField: Amount";
    QTest::newRow("filter on an unknown field") << "value Amount Cost=1"
                                                << "#FieldNotFound: Cost";
  }
  void directValues() {
    QFETCH(QString, call);
    QFETCH(QString, expected);
    TWorld w;
    w.Standard();
    if (call != "inactive") w.Connect();
    const QStringList p = call.split(' ');
    client::TValue v;
    if (p[0] == "inactive" || p[0] == "count") v = w.Pivot->DirectValue(client::dkCount, "", {}, false);
    if (p[0] == "sum") v = w.Pivot->DirectValue(client::dkSum, p[1], {}, false);
    if (p[0] == "value") v = w.Pivot->DirectValue(client::dkValue, p[1], {p[2]}, false);
    QCOMPARE(QString::fromStdString(v.AsString()), expected);
  }

  // The worksheet text of a pivot and its fields against the golden file, read back byte for
  // byte; reading connects nothing.
  void worksheetText() {
    TWorld w;
    w.Standard();
    w.Add(client::fkString, "Note");
    const auto fields = w.Pivot->PivotFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
      fields[i]->TComponent::SetValue("UID", QString("0000000000000000000000000000000%1").arg(i + 1));
    fields[1]->TComponent::SetValue("SortOrder", "soAscending");
    fields[1]->TComponent::SetValue("Visible", false);
    w.Pivot->SetValue("OptionsView.RowTotalsLocation", "tlNear");
    w.Pivot->SetValue("Nulls", false);
    w.Pivot->SetValue("VisualScript", QStringList{"GROUP=Amount", "X=1"});
    auto* holder = qobject_cast<TIntPivotChart*>(w.Frame->CreateComponent("TIntPivotChart", *w.Frame, "PivotChart"));
    holder->Init(w.Host);
    holder->View()->SetValue("Pivot", "Pivot1");
    holder->View()->SetValue("SourceData", "sdSelected");
    w.Frame->SetName("Frame_00000000000000000000000000000000");
    const QString text = w.Frame->ToText();
    QCOMPARE(text, Golden("Pivot.txt", text));
    std::unique_ptr<TFrame> read = NewStudioFrame();
    w.Server.Take();
    QVERIFY(read->FromText(text));
    QVERIFY(w.Server.Take().empty());
    read->SetName(w.Frame->Name());
    QCOMPARE(read->ToText(), text);
    auto* back = qobject_cast<TIntPivot*>(read->FindComponent("Pivot1"));
    QVERIFY(back);
    QCOMPARE(int(back->PivotFields().size()), 4);
    QCOMPARE(back->PivotField(1)->Value("SortOrder").toString(), QString("soAscending"));
  }

  // The pivot chart draws the shown leaves without totals, follows moves and the selection, and
  // stays with its pivot when Pivot names something else.
  void chartFollowsThePivot() {
    TWorld w;
    w.Standard();
    w.Connect();
    std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
    auto* holder = qobject_cast<TIntPivotChart*>(w.Frame->CreateComponent("TIntPivotChart", *w.Frame, "PivotChart"));
    QVERIFY(holder);
    holder->Init(w.Host);
    TIntPivotChartView* chart = holder->View();
    QVERIFY(chart);
    QVERIFY(chart->Model().Series.empty());  // bound to nothing yet
    QVERIFY(chart->SetValue("Pivot", " Pivot1 "));
    QCOMPARE(chart->PivotName(), QString("Pivot1"));
    QCOMPARE(chart->Value("Pivot").toString(), QString("Pivot1"));
    std::unique_ptr<QWidget> drawing(NewPivotChartWidget(*chart, nullptr));
    auto values = [](const charts::TChartSeries& iSeries) {
      QStringList t;
      for (const double v : iSeries.Values) t << (std::isnan(v) ? QString("-") : QString::number(v));
      return t.join(',');
    };
    charts::TChartModel m = chart->Model();
    QCOMPARE(m.Diagram, QString("Column"));
    QCOMPARE(m.Categories, (QStringList{"North", "South"}));
    QCOMPARE(int(m.Series.size()), 2);
    QCOMPARE(m.Series[0].Caption, QString("Apples"));
    QCOMPARE(values(m.Series[0]), QString("10,12"));
    QCOMPARE(values(m.Series[1]), QString("0,-"));
    // Columns as categories.
    chart->SetValue("SourceForCategories", "sfcColumns");
    m = chart->Model();
    QCOMPARE(m.Categories, (QStringList{"Apples", "Pears"}));
    QCOMPARE(values(m.Series[1]), QString("12,-"));
    chart->SetValue("SourceForCategories", "sfcRows");
    // Product moved to the rows: the rows' leaves are the categories, the columns' grand total
    // (no column field is left) the one series; the drawing follows, no request.
    w.Server.Take();
    view->MoveField(1, pivot::paRow, 1);
    m = chart->Model();
    QCOMPARE(m.Categories, (QStringList{"North / Apples", "North / Pears", "South / Apples"}));
    QCOMPARE(int(m.Series.size()), 1);
    QCOMPARE(values(m.Series[0]), QString("10,0,12"));
    auto* kit = qobject_cast<charts::TChartView*>(drawing.get());
    QVERIFY(kit);
    QCOMPARE(kit->ShownData()["pivotName"].toString(), QString("Pivot1"));
    QCOMPARE(kit->Model().Categories, m.Categories);
    QVERIFY(w.Server.Take().empty());
    drawing->resize(480, 300);
    QVERIFY(drawing->grab().save(ShotDir() + "/pivot-chart.png"));
    // Its rows and its picture in files, its picture on paper.
    const QString csv = ShotDir() + "/pivot-chart.csv";
    QVERIFY(holder->Export(csv));
    QFile rows(csv);
    QVERIFY(rows.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(rows.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts),
             (QStringList{"Category,Amount", "North / Apples,10", "North / Pears,0", "South / Apples,12"}));
    holder->SetValue("Width", 400);
    holder->SetValue("Height", 250);
    QVERIFY(holder->Export(ShotDir() + "/pivot-chart-export.png"));
    QCOMPARE(QImage(ShotDir() + "/pivot-chart-export.png").size(), QSize(400, 250));
    QVERIFY(holder->PDF(ShotDir() + "/pivot-chart.pdf", QString()));
    QVERIFY(qobject_cast<model::IPrintable*>(holder) && qobject_cast<model::IZoomable*>(holder));
    // The selected cells only.
    chart->SetValue("SourceData", "sdSelected");
    view->SelectCell(3, 0, false);  // South / Apples (North's total stands before it)
    QCOMPARE(chart->Model().Categories, QStringList{"South / Apples"});
    QCOMPARE(kit->Model().Categories, QStringList{"South / Apples"});
    // A name that is no pivot keeps the binding; a new worksheet load without the pivot empties it.
    w.Frame->CreateComponent("TIntLabel", *w.Frame, "Label1");
    chart->SetValue("Pivot", "Label1");
    QCOMPARE(chart->PivotName(), QString("Pivot1"));
    w.Frame->DeleteComponent(w.Pivot);
    chart->Bind();
    QCOMPARE(chart->PivotName(), QString());
    QVERIFY(chart->Model().Series.empty());
  }

  // The chart's diagram in the settings file; an unknown name leaves none active.
  void chartSettings() {
    TWorld w;
    auto* holder = qobject_cast<TIntPivotChart*>(w.Frame->CreateComponent("TIntPivotChart", *w.Frame, "PivotChart"));
    holder->Init(w.Host);
    TIntPivotChartView* chart = holder->View();
    chart->SetValue("DiagramLine.Active", true);
    QCOMPARE(chart->Diagram(), QString("Line"));
    client::TIniStore store;
    chart->SaveSettings(store);
    const QString text = QString::fromStdString(store.Text());
    QCOMPARE(text, Golden("pivot-chart-settings.ini", text));
    store.WriteString("PivotChart_" + chart->Name().toStdString(), "Diagram", "Pie");
    chart->LoadSettings(store);
    QCOMPARE(chart->Diagram(), QString("Pie"));
    store.WriteString("PivotChart_" + chart->Name().toStdString(), "Diagram", "Radar");
    chart->LoadSettings(store);
    QCOMPARE(chart->Diagram(), QString());
  }

  // The shown cross table, rows expanded, as CSV; an unknown extension writes nothing.
  void exportShownTable() {
    TWorld w;
    w.Standard();
    w.Connect();
    QVERIFY(!w.Pivot->Export(ShotDir() + "/pivot.csv"));  // no view shows it yet
    std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
    w.Pivot->Collapse();
    const QString file = ShotDir() + "/pivot.csv";
    QVERIFY(w.Pivot->Export(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].contains("Apples") && lines[0].contains("Pears"), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("North") && lines[1].contains("10"), qPrintable(lines[1]));
    QVERIFY2(lines[3].contains("22"), qPrintable(lines[3]));
    QVERIFY(!w.Pivot->Export(ShotDir() + "/pivot.unknown"));
    // On paper: the same rows, the totals among them; the designer finds the pivot's paper.
    QVERIFY(qobject_cast<model::IPrintable*>(w.Pivot) && qobject_cast<widgets::IPrintPages*>(w.Pivot));
    const std::unique_ptr<widgets::IPageSource> pages = w.Pivot->PrintPages();
    QVERIFY(pages);
    QCOMPARE(pages->RowCount(), 3);
    QCOMPARE(pages->Text(2, 0), QString("Grand Total"));
    QVERIFY(pages->IsGroupRow(2));
    const QString pdf = ShotDir() + "/pivot.pdf";
    QVERIFY(w.Pivot->PDF(pdf, QString()));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY(printed.read(4) == "%PDF");
    // In German the totals say so.
    QCOMPARE(ApplyStudioLanguage(0), 0);
    QCOMPARE(w.Pivot->PrintPages()->Text(2, 0), QString("Gesamtergebnis"));
    ApplyStudioLanguage(-1);
  }

  // A cross table wider than its paper prints in bands of products, the regions heading the rows
  // of every page; each product is on one page.
  void aWideTablePrintsInBandsUnderItsRowHeaders() {
    TWorld w;
    filters::test::TScriptedTable reply{{"Region:String", "Product:String", "Amount:Double"}, {}};
    for (int p = 1; p <= 40; ++p)
      for (const char* region : {"N=North", "S=South"})
        reply.Records.push_back({region, QString("P%1=Product%1").arg(p, 2, 10, QChar('0')).toStdString(), "1"});
    w.Server.Answer("CONSOLIDATE RECORDS", reply);
    w.Standard();
    w.Connect();
    QVERIFY(w.Pivot->IsActive());
    std::unique_ptr<pivot::TPivotView> view(NewPivotWidget(*w.Pivot, nullptr));
    const QString pdf = ShotDir() + "/pivot-wide.pdf";
    QVERIFY(w.Pivot->PDF(pdf, QString()));
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(30000));
    const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info.readAllStandardOutput()).captured(1).toInt();
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    std::map<QString, int> seen;
    for (int p = 1; p <= pages; ++p) {
      QProcess text;
      text.start("pdftotext", {"-layout", "-f", QString::number(p), "-l", QString::number(p), pdf, "-"});
      QVERIFY(text.waitForFinished(30000));
      const QString page = QString::fromUtf8(text.readAllStandardOutput());
      QVERIFY2(page.contains("North") && page.contains("South") && page.contains("Grand Total"), qPrintable(page));
      for (int k = 1; k <= 40; ++k) {
        const QString product = QString("Product%1").arg(k, 2, 10, QChar('0'));
        if (page.contains(product)) ++seen[product];
      }
    }
    QCOMPARE(int(seen.size()), 40);
    for (const auto& [product, count] : seen) QVERIFY2(count == 1, qPrintable(product));
  }
};

QTEST_MAIN(PivotTest)
#include "PivotTest.moc"
