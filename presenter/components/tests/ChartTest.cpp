// Calverin's chart against a scripted stand-in server: user actions to exact request lines,
// replies to what the chart shows, series changes, the worksheet text, bad input, drill-down,
// the zoom windows and the shared picture.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "Button/ButtonActions.h"
#include "Chart/Chart.h"
#include "DataShared/DataPrint.h"
#include "DataShared/PresenterData.h"
#include "DataViewsSupport.h"
#include "zelq/charts/ChartView.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/presenter/ChartEditor.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/properties/WorkPropertyView.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::presenter;
using namespace zelq::presenter::testing;
using model::DataHost;
using Lines = std::vector<std::string>;

namespace {

const Lines kHead{"CONSOLIDATE RECORDS", "TABLE=[Sales]",         "MAXRECORDS=2000",
                  "NULLS=True",          "GROUPSTOFILTERS=False", "THREADS=True"};

Lines With(Lines iLines, const Lines& iMore) {
  iLines.insert(iLines.end(), iMore.begin(), iMore.end());
  return iLines;
}

TReplyTable RegionYears() {
  return {{{"Region", "String"}, {"Year", "String"}, {"Amount", "Double"}, {"Count", "Double"}},
          {{std::string("N1=North"), std::string("2024"), 30.0, 3.0},
           {std::string("DE=Germany"), std::string("2019"), 0.0, 2.0},
           {std::string("S"), std::string("2024"), 10.0, 0.0}}};
}

struct TWorld {
  THost Host;
  std::unique_ptr<model::TFrame> Frame = NewPresenterFrame();
  TIntChart* Chart = nullptr;
  TWorld() {
    Host.Server.Answer("^CONSOLIDATE RECORDS$", RegionYears());
    Chart = static_cast<TIntChart*>(Frame->CreateComponent("TIntChart", *Frame));
    Chart->SetName("ChartSales");
  }
  // Region and Year as labels, Amount and Count as bar and line series, on table Sales.
  void Bind() {
    Chart->SetValue("Table", "Sales");
    Chart->AddLabel("Region");
    Chart->AddLabel("Year");
    Chart->AddDouble(client::fkDouble, client::fcSum, "Amount", "", "Bar");
    Chart->AddDouble(client::fkDouble, client::fcSum, "Count", "", "Line");
  }
  QStringList Types() const {
    QStringList l;
    for (TIntChartSeries* s : Chart->SeriesList()) l << s->SeriesType();
    return l;
  }
};

// The window's action host, counting the Refresh actions it is asked for.
class TRefreshCounter : public components::TActionHost {
public:
  explicit TRefreshCounter(QObject* iParent) : TActionHost(widgets::prPresenter, iParent) {}
  pickers::TPickerContext Pickers() const override { return {}; }
  void Refresh() override { ++Refreshes; }
  int Refreshes = 0;
};

// The points a series shows, a gap read as the text "gap".
QStringList Shown(const charts::TChartSeries& iSeries) {
  QStringList l;
  for (double v : iSeries.Values) l << (std::isnan(v) ? QString("gap") : QString::number(v));
  return l;
}

}  // namespace

class ChartTest : public QObject {
  Q_OBJECT
private slots:

  void init() { DataHost().Phone = false; }

  // ---- requests and replies ----

  // Placing fields sends nothing while inactive; activating sends the labels' DIMENSION lines
  // and the series' number lines in list order; a series' sort line follows its line.
  void activatingSendsTheLabelsAndSeries() {
    TWorld w;
    w.Bind();
    QVERIFY(w.Host.Server.Take().empty());
    w.Chart->SeriesAt(0)->SetValue("Division", "dvThousand");
    w.Chart->SeriesAt(0)->SetValue("FieldSort", "soDesc");
    w.Chart->SetValue("Active", true);
    const auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0], With(kHead, {"DIMENSION=[Region].[Region].[]", "DIMENSION=[Year].[Year].[]",
                                   "SUM=[Amount].[Amount].[1000]", "SORT=[Amount].[Desc]",
                                   "SUM=[Count].[Count].[Default]", "UID=U1"}));
    QVERIFY(w.Chart->IsActive());
    // Each record is a category of the labels' caption parts joined by "/".
    const charts::TChartModel m = w.Chart->ChartModel();
    QCOMPARE(m.Categories, (QStringList{"North/2024", "Germany/2019", "S/2024"}));
    QCOMPARE(int(m.Series.size()), 2);
    QCOMPARE(m.Series[0].Kind, charts::skBar);
    QCOMPARE(m.Series[1].Kind, charts::skLine);
    QCOMPARE(m.Series[0].Caption, QString("Amount"));
    // Nulls on: a 0 is a point of 0.
    QCOMPARE(Shown(m.Series[0]), (QStringList{"30", "0", "10"}));
    QCOMPARE(Shown(m.Series[1]), (QStringList{"3", "2", "0"}));
    // A change that asks anew reruns the request once; a caption of a label asks nothing.
    w.Chart->SetValue("MaxRecords", -5);
    QCOMPARE(w.Chart->Value("MaxRecords").toLongLong(), 0LL);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    QVariantList labels = w.Chart->Labels();
    QVariantMap first = labels[0].toMap();
    first.insert("FieldCaption", "Area");
    labels[0] = first;
    w.Chart->SetValue("Labels", labels);
    QVERIFY(w.Host.Server.Take().empty());
    // Nulls off: a 0 is a gap in every series; the categories stay.
    w.Chart->SetValue("Nulls", false);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    const charts::TChartModel gaps = w.Chart->ChartModel();
    QCOMPARE(Shown(gaps.Series[0]), (QStringList{"30", "gap", "10"}));
    QCOMPARE(Shown(gaps.Series[1]), (QStringList{"3", "2", "gap"}));
    QCOMPARE(gaps.Categories.size(), 3);
  }

  // Without a table the chart says so (with or without series); with a table but no series
  // it asks nothing and says nothing; a failed reply or a missing filter leave it inactive and
  // empty.
  void badInputLeavesItInactiveAndEmpty() {
    TWorld w;
    w.Chart->SetValue("Active", true);
    QCOMPARE(w.Host.Prompt.Messages, QStringList{"No table."});
    w.Chart->AddDouble(client::fkDouble, client::fcSum, "Amount", "", "Bar");
    w.Chart->Connect();
    QCOMPARE(w.Host.Prompt.Messages.size(), 2);
    QVERIFY(w.Host.Server.Take().empty());
    w.Chart->DeleteDouble(0);
    w.Host.Prompt.Messages.clear();
    w.Chart->SetValue("Table", "Sales");
    w.Chart->Connect();
    QVERIFY(w.Host.Server.Take().empty());
    QVERIFY(w.Host.Prompt.Messages.isEmpty());
    QVERIFY(!w.Chart->IsActive());
    w.Bind();
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", {{}, {}, {"Error: Table Sales does not exist."}});
    w.Chart->Connect();
    QVERIFY(!w.Chart->IsActive());
    QVERIFY(w.Chart->ChartModel().Categories.isEmpty());
    QCOMPARE(w.Host.Prompt.Messages.size(), 1);
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", RegionYears());
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    // A filter reference that names no component refuses the request.
    w.Host.Server.Take();
    w.Chart->AddFilter("FilterGone");
    QVERIFY(!w.Chart->IsActive());
    QVERIFY(w.Chart->ChartModel().Categories.isEmpty());
    for (const charts::TChartSeries& s : w.Chart->ChartModel().Series) QVERIFY(s.Values.empty());
    QVERIFY(w.Host.Server.Take().empty());
  }

  // ---- series and labels ----

  // A type key is exact: anything else adds nothing but still marks the worksheet modified; a
  // label already there in another letter case adds nothing and changes nothing.
  void unknownTypesAndDuplicateLabels() {
    TWorld w;
    w.Frame->SetModified(false);
    for (const char* type : {"bar", "BAR", "Column", "", "None"}) {
      QVERIFY(!w.Chart->AddDouble(client::fkDouble, client::fcSum, "Amount", "", type));
      QVERIFY(w.Frame->Modified());
      w.Frame->SetModified(false);
    }
    QVERIFY(w.Chart->SeriesList().empty());
    QCOMPARE(w.Chart->AddLabel("Region"), 0);
    QCOMPARE(w.Chart->AddLabel("REGION"), -1);
    QCOMPARE(w.Chart->Labels().size(), 1);
    // The type dialog proposes the last series' type, Bar without series; cancelled, nothing.
    QStringList proposed;
    TIntChart::AskSeriesType() = [&](const QString& iProposed) {
      proposed << iProposed;
      return proposed.size() == 3 ? QString() : QString("Pie");
    };
    QVERIFY(w.Chart->AddDoubleDialog(client::fkDouble, client::fcSum, "Amount", ""));
    QVERIFY(w.Chart->AddDoubleDialog(client::fkDouble, client::fcCountItems, "Region", "Regions"));
    QVERIFY(!w.Chart->AddDoubleDialog(client::fkDouble, client::fcSum, "Count", ""));
    TIntChart::AskSeriesType() = {};
    QCOMPARE(proposed, (QStringList{"Bar", "Pie", "Pie"}));
    QCOMPARE(w.Types(), (QStringList{"Pie", "Pie"}));
    QCOMPARE(w.Chart->SeriesAt(1)->FieldCaption(), QString("Regions"));
    QCOMPARE(w.Chart->SeriesAt(1)->Value("FieldCalc").toString(), QString("fcCountItems"));
  }

  // A hatched bar changed to a line and back is a bar without pattern at the same place, with
  // its field, calculation, caption, division and colour; each change asks anew once; an unknown
  // type changes nothing.
  void changeDoubleKeepsPlaceAndBinding() {
    TWorld w;
    w.Bind();
    w.Chart->AddDouble(client::fkDouble, client::fcMax, "Cost", "Costs", "Area");
    w.Chart->SetValue("Active", true);
    w.Host.Server.Take();
    TIntChartSeries* bar = w.Chart->SeriesAt(0);
    bar->SetValue("Pattern", "ptCross");
    bar->SetValue("SeriesColor", qlonglong(qint32(0xFF2060C0)));
    bar->SetValue("Division", "dvMillion");
    bar->SetValue("DivisionFixed", false);
    w.Host.Server.Take();
    const QString uid = bar->Value("UID").toString();
    QVERIFY(!w.Chart->ChangeDouble(bar, "line"));
    QCOMPARE(w.Types(), (QStringList{"Bar", "Line", "Area"}));
    TIntChartSeries* line = w.Chart->ChangeDouble(bar, "Line");
    QVERIFY(line);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    TIntChartSeries* back = w.Chart->ChangeDouble(line, "Bar");
    QVERIFY(back);
    QCOMPARE(w.Types(), (QStringList{"Bar", "Line", "Area"}));
    QCOMPARE(w.Chart->SeriesAt(0), back);
    QCOMPARE(back->Value("Pattern").toString(), QString("ptNone"));
    QCOMPARE(back->Field(), QString("Amount"));
    QCOMPARE(back->FieldCaption(), QString("Amount"));
    QCOMPARE(back->Value("Division").toString(), QString("dvMillion"));
    QCOMPARE(back->Value("DivisionFixed").toBool(), false);
    QCOMPARE(back->Value("SeriesColor").toLongLong(), qlonglong(qint32(0xFF2060C0)));
    QVERIFY(back->Value("UID").toString() != uid);
    QCOMPARE(w.Chart->ChartModel().Series[0].Color, QColor::fromRgba(0xFF2060C0));
    QCOMPARE(w.Chart->ChartModel().Series[0].Pattern, model::ptNone);
    // A pie shows its category texts as marks; changed to a bar it shows none.
    TIntChartSeries* pie = w.Chart->ChangeDouble(w.Chart->SeriesAt(2), "Pie");
    QVERIFY(pie->Value("Marks.Visible").toBool());
    QCOMPARE(pie->Value("FieldCalc").toString(), QString("fcMax"));
    QCOMPARE(pie->FieldCaption(), QString("Costs"));
    QVERIFY(!w.Chart->ChangeDouble(pie, "Bar")->Value("Marks.Visible").toBool());
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(3));
    const Lines sent =
        With(kHead, {"DIMENSION=[Region].[Region].[]", "DIMENSION=[Year].[Year].[]", "SUM=[Amount].[Amount].[1000000]",
                     "SUM=[Count].[Count].[Default]", "MAX=[Cost].[Costs].[Default]", "UID=U1"});
    w.Chart->Connect();
    QCOMPARE(w.Host.Server.Take(), std::vector<Lines>{sent});
  }

  // Copy takes the binding, division and pattern under a new caption with its visual-script
  // block; delete takes the block with it; a calculated series refuses a calculation but takes
  // a division; Up and Down exchange without asking, First and Last ask anew.
  void copyDeleteAndMoveSeries() {
    TWorld w;
    w.Bind();
    w.Chart->SetValue("VisualScript", QStringList{"GROUP=Amount", "VISUAL=1"});
    w.Chart->SetValue("Active", true);
    TIntChartSeries* bar = w.Chart->SeriesAt(0);
    bar->SetValue("Pattern", "ptDiagonalCross");
    w.Host.Server.Take();
    TIntChartSeries* copy = w.Chart->CopyDouble(bar, "Amount 2");
    QVERIFY(copy);
    QCOMPARE(w.Chart->SeriesIndex(copy), 2);
    QCOMPARE(copy->Value("Pattern").toString(), QString("ptDiagonalCross"));
    QCOMPARE(copy->Field(), QString("Amount"));
    QVERIFY(copy->Value("UID") != bar->Value("UID"));
    QCOMPARE(w.Chart->VisualScript(), (QStringList{"GROUP=Amount", "VISUAL=1", "GROUP=Amount 2", "VISUAL=1"}));
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    w.Chart->MoveSeries(2, 1, false);
    QVERIFY(w.Host.Server.Take().empty());
    QCOMPARE(w.Chart->SeriesIndex(copy), 1);
    w.Chart->MoveSeries(1, 0, true);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    QCOMPARE(w.Chart->ChartModel().Series[0].Caption, QString("Amount 2"));
    w.Chart->DeleteDouble(0);
    QCOMPARE(w.Chart->VisualScript(), (QStringList{"GROUP=Amount", "VISUAL=1"}));
    QCOMPARE(w.Types(), (QStringList{"Bar", "Line"}));
    TIntChartSeries* calc = w.Chart->AddDouble(client::fkCalcDouble, client::fcSum, "Calculated", "Margin", "Line");
    QVERIFY(!calc->SetValue("FieldCalc", "fcMax"));
    QCOMPARE(calc->Value("FieldCalc").toString(), QString("fcSum"));
    QVERIFY(calc->SetValue("Division", "dvThousand"));
    QCOMPARE(calc->Value("Division").toString(), QString("dvThousand"));
  }

  // A click action's new dimension takes the first label's place (its field and caption; its
  // drill-down filter stays) and asks anew; the same dimension in another case or with blanks
  // does nothing.
  void changeDimensionSwitchesTheFirstLabel() {
    TWorld w;
    w.Bind();
    QVariantList labels = w.Chart->Labels();
    QVariantMap first = labels[0].toMap();
    first.insert("DrilldownFilter", "FilterRegion");
    labels[0] = first;
    w.Chart->SetValue("Labels", labels);
    w.Chart->SetValue("Active", true);
    w.Host.Server.Take();
    w.Chart->ChangeDimension(" rEGION ");
    QVERIFY(w.Host.Server.Take().empty());
    w.Chart->ChangeDimension("Product");
    QCOMPARE(w.Host.Server.Take(),
             std::vector<Lines>{
                 With(kHead, {"DIMENSION=[Product].[Product].[]", "DIMENSION=[Year].[Year].[]",
                              "SUM=[Amount].[Amount].[Default]", "SUM=[Count].[Count].[Default]", "UID=U1"})});
    const QVariantMap changed = w.Chart->Labels()[0].toMap();
    QCOMPARE(changed.value("FieldCaption").toString(), QString("Product"));
    QCOMPARE(changed.value("DrilldownFilter").toString(), QString("FilterRegion"));
    QVERIFY(w.Chart->IsActive());
  }

  // Direct values read the last result as the data table's do; the fields are the labels'
  // and the series' captions.
  void directValuesReadTheResult() {
    TWorld w;
    w.Bind();
    QCOMPARE(QString::fromStdString(w.Chart->DirectValue(client::dkSum, "Amount", {}, false).AsString()),
             QString("#Inactive"));
    w.Chart->SetValue("Active", true);
    QCOMPARE(w.Chart->DirectValue(client::dkSum, "Amount", {}, false).AsDouble(), 40.0);
    QCOMPARE(w.Chart->DirectValue(client::dkSum, "Amount", {"Region=N1"}, true).AsDouble(), 30.0);
    QCOMPARE(QString::fromStdString(w.Chart->DirectValue(client::dkSum, "Gone", {}, false).AsString()),
             QString("#FieldNotFound: Gone"));
    QCOMPARE(QString::fromStdString(w.Chart->DirectValue(client::dkSum, "Amount", {"Count=3"}, false).AsString()),
             QString("#WrongField: Count"));
    QCOMPARE(w.Chart->DirectFieldsOf({}), (QStringList{"Region", "Year", "Amount", "Count"}));
    QCOMPARE(w.Chart->DirectFieldsOf({client::fkDouble}), (QStringList{"Amount", "Count"}));
  }

  // What the designer drops on the chart: a table or subtable binds it, a dimension becomes a
  // label (once), a number a series of the type asked, a filter a reference; text fields and
  // other components are refused.
  void dropsTakeTheirNodes() {
    TWorld w;
    TIntChart::AskSeriesType() = [](const QString&) { return QString("Line"); };
    model::TDropSource node;
    node.Kind = model::dkDatabaseObject;
    for (const auto& [kind, takes] : std::vector<std::pair<QString, bool>>{
             {"Table", true}, {"Subtable", true}, {"Dimension", true}, {"Double", true}, {"String", false}}) {
      node.NodeKind = kind;
      QCOMPARE(w.Chart->AcceptsDrop(node), takes);
    }
    model::TDropSource component;
    component.Kind = model::dkComponent;
    component.Class = PresenterRegistry().Find("TIntItemsFilter");
    QVERIFY(w.Chart->AcceptsDrop(component));
    component.Class = PresenterRegistry().Find("TIntLabel");
    QVERIFY(!w.Chart->AcceptsDrop(component));
    QVERIFY(w.Chart->DropNode("Subtable", "Plan", "Sales", ""));
    QCOMPARE(w.Chart->Table(), QString("Sales"));
    QCOMPARE(w.Chart->Subtable(), QString("Plan"));
    QVERIFY(w.Chart->DropNode("Table", "Stock", "", ""));
    QCOMPARE(w.Chart->Subtable(), QString());
    QVERIFY(w.Chart->DropNode("Dimension", "Region", "", ""));
    QVERIFY(!w.Chart->DropNode("Dimension", "region", "", ""));
    QVERIFY(w.Chart->DropNode("Double", "Amount", "", ""));
    QVERIFY(w.Chart->DropNode("Filter", "FilterRegion", "", ""));
    QVERIFY(!w.Chart->DropNode("String", "Note", "", ""));
    // A worksheet file becomes the worksheet a click on a point opens.
    QVERIFY(w.Chart->AcceptsDrop({model::dkServerFile, nullptr, "File"}));
    QVERIFY(w.Chart->DropNode("File", "/App/Sales", "", ""));
    QCOMPARE(w.Chart->Value("Action").toString(), QString("baOpen"));
    QCOMPARE(w.Chart->Value("Parameter1").toString(), QString("/App/Sales"));
    TIntChart::AskSeriesType() = {};
    QCOMPARE(w.Types(), QStringList{"Line"});
    QCOMPARE(w.Chart->SeriesAt(0)->Value("FieldCalc").toString(), QString("fcSum"));
    QCOMPARE(w.Chart->Labels().size(), 1);
    QCOMPARE(w.Chart->FilterNames(), QStringList{"FilterRegion"});
  }

  // A filter named in a series' groups is one the chart uses: its edit reruns the chart, its
  // change takes the name out of Filter and the groups; a division reaches the series not fixed,
  // with one rerun.
  void noticesAndDivisions() {
    TWorld w;
    auto* region = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    region->SetName("FilterRegion");
    region->SetValue("Reference", "Region");
    auto* other = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    other->SetName("FilterOther");
    other->SetValue("Reference", "Product");
    w.Bind();
    w.Chart->SetValue("Active", true);
    w.Chart->SeriesAt(1)->SetValue("Groups", QVariantList{QVariantMap{{"Filter", "FilterRegion"}}});
    w.Chart->AddFilter("FilterOther");
    w.Host.Server.Take();
    model::SendLocalMessage(model::mkFilterEdit, region);
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
    QVERIFY(w.Chart->UsesFilter("filterregion"));
    model::SendLocalMessage(model::mkFilterChange, region);
    QVERIFY(w.Chart->SeriesAt(1)->Value("Groups").toList().isEmpty());
    model::SendLocalMessage(model::mkFilterChange, other);
    QVERIFY(w.Chart->FilterNames().isEmpty());
    w.Host.Server.Take();
    ChangeComponentDivision(w.Chart, "", client::dvThousand);
    QVERIFY(w.Host.Server.Take().empty());
    w.Chart->SeriesAt(0)->SetValue("DivisionFixed", false);
    w.Host.Server.Take();
    ChangeComponentDivision(w.Chart, "", client::dvThousand);
    QCOMPARE(w.Chart->SeriesAt(0)->Value("Division").toString(), QString("dvThousand"));
    QCOMPARE(w.Chart->SeriesAt(1)->Value("Division").toString(), QString("dvDefault"));
    QCOMPARE(w.Host.Server.Take().size(), std::size_t(1));
  }

  // ---- the worksheet text ----

  // Every series class, the labels, the filter references (under the singular name) and the
  // chart's own settings read back and write the same text.
  void worksheetTextRoundTrips() {
    const QString golden = ReadGolden();
    QVERIFY(!golden.isEmpty());
    auto frame = Worksheet(golden);
    frame->SetName(golden.section(' ', 1, 1).section(':', 0, 0));
    QCOMPARE(frame->ToText(), golden);
    auto* chart = qobject_cast<TIntChart*>(frame->FindComponent("ChartSales"));
    QVERIFY(chart);
    QVERIFY(!chart->IsActive());
    QStringList types;
    for (TIntChartSeries* s : chart->SeriesList()) types << s->SeriesType();
    QCOMPARE(types, (QStringList{"Bar", "HorizBar", "Line", "Area", "Pie"}));
    QCOMPARE(chart->FilterNames(), QStringList{"FilterRegion"});
    QCOMPARE(chart->Labels().size(), 2);
    QCOMPARE(chart->SeriesAt(4)->Value("Kind").toString(), QString("fkDouble"));
    // The inspector edits a series' formats, a label's format and drill-down filter with the
    // program's editors.
    auto editor = [](const QString& iClass, const QString& iProperty, const QStringList& iHeld = {}) {
      const model::TComponentClass* c = PresenterRegistry().Find(iClass);
      const model::TPropertyInfo* info = c ? c->Find(iProperty) : nullptr;
      if (!info) return QString("no property");
      const widgets::TEditorRow* row =
          iHeld.isEmpty() ? PresenterGui().FindEditor(*c, *info) : PresenterGui().FindEditor(iHeld, *info);
      return row ? row->Editor : QString("none");
    };
    for (const char* cls :
         {"TIntBarSeries", "TIntHorizBarSeries", "TIntLineSeries", "TIntAreaSeries", "TIntPieSeries"}) {
      QCOMPARE(editor(cls, "Format"), QString("TFormatComboEdit"));
      QCOMPARE(editor(cls, "VisualScript"), QString("TEditorVisualScriptForm"));
    }
    QCOMPARE(editor("TIntBarSeries", "Pattern"), QString("TEditorPatternForm"));
    const model::TPropertyInfo* labels = PresenterRegistry().Find("TIntChart")->Find("Labels");
    for (const auto& [item, expected] : std::vector<std::pair<QString, QString>>{
             {"Format", "TFormatComboEdit"}, {"DrilldownFilter", "TEditorDrilldownReferenceForm"}})
      for (const model::TPropertyInfo& p : labels->Item)
        if (p.Name == item) {
          const widgets::TEditorRow* row = PresenterGui().FindEditor(QStringList{"TIntLabelItem"}, p);
          QCOMPARE(row ? row->Editor : QString(), expected);
        }
  }

  // The golden text is what the chart's own operations write.
  void operationsWriteTheGoldenText() {
    TWorld w;
    w.Frame->SetName("Frame_0123456789ABCDEF0123456789ABCDEF");
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    filter->SetName("FilterRegion");
    filter->SetValue("Reference", "Region");
    w.Chart->SetValue("Table", "Sales");
    w.Chart->SetValue("MaxRecords", 500);
    w.Chart->SetValue("PrinterCaption", "Sales by region");
    w.Chart->AddLabel("Region");
    w.Chart->AddLabel("Year");
    QVariantList labels = w.Chart->Labels();
    QVariantMap first = labels[0].toMap();
    first.insert("DrilldownFilter", " FilterRegion ");
    labels[0] = first;
    w.Chart->SetValue("Labels", labels);
    w.Chart->AddFilter("FilterRegion");
    for (const char* type : {"Bar", "HorizBar", "Line", "Area", "Pie"})
      w.Chart->AddDouble(client::fkDouble, client::fcSum, "Amount", QString("Amount ") + type, type);
    w.Chart->SeriesAt(1)->SetValue("Pattern", "ptCross");
    TIntChartSeries* pie = w.Chart->SeriesAt(4);
    pie->SetValue("Format", "#,##0.0");
    pie->SetValue("Division", "dvThousand");
    pie->SetValue("DivisionFixed", false);
    w.Chart->SeriesAt(2)->SetValue("SeriesColor", qlonglong(qint32(0xFF2060C0)));
    w.Chart->SetValue("Nulls", false);
    QString text = w.Frame->ToText();
    // The new UIDs are the only difference to the golden text.
    const QString golden = ReadGolden();
    static const QRegularExpression uid("UID = '[0-9A-F]{32}'");
    QCOMPARE(QString(text).replace(uid, "UID"), QString(golden).replace(uid, "UID"));
  }

  // ---- drill-down ----

  // A left click on a point selects its record's item in the label's filter; with Shift or
  // the right button, or on a phone that zooms on a tap, nothing is drilled down; a filter of
  // another dimension takes nothing.
  void clickDrillsDownIntoTheLabelsFilter() {
    TWorld w;
    auto* regions = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    regions->SetName("FilterRegion");
    regions->SetValue("Reference", "Region");
    auto* years = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    years->SetName("FilterYear");
    years->SetValue("Reference", "Product");
    w.Bind();
    QVariantList labels = w.Chart->Labels();
    for (int i = 0; i < 2; ++i) {
      QVariantMap m = labels[i].toMap();
      m.insert("DrilldownFilter", i == 0 ? "FilterRegion" : "FilterYear");
      labels[i] = m;
    }
    w.Chart->SetValue("Labels", labels);
    w.Chart->SetValue("Active", true);
    auto selection = [](model::TComponent* c) { return model::FilterOf(c)->ItemsString(); };
    struct TCase {
      int Record;
      Qt::MouseButton Button;
      Qt::KeyboardModifiers Keys;
      bool Phone;
      QString Region;
    };
    for (const TCase& c :
         {TCase{1, Qt::RightButton, Qt::NoModifier, false, ""}, TCase{1, Qt::LeftButton, Qt::ShiftModifier, false, ""},
          TCase{1, Qt::LeftButton, Qt::ControlModifier, false, ""}, TCase{1, Qt::LeftButton, Qt::NoModifier, true, ""},
          TCase{1, Qt::LeftButton, Qt::NoModifier, false, "DE"},
          TCase{2, Qt::LeftButton, Qt::NoModifier, false, "S"}}) {
      DataHost().Phone = c.Phone;
      w.Chart->PointClicked({0, c.Record, c.Record}, c.Button, c.Keys, nullptr);
      QCOMPARE(selection(regions), c.Region);
      QCOMPARE(selection(years), QString());
    }
    DataHost().Phone = false;
    // After a drill-down on a desktop the chart runs its click action; a refused click does not.
    w.Chart->SetValue("Action", "baRefresh");
    QWidget window;
    auto* host = new TRefreshCounter(&window);
    w.Chart->PointClicked({0, 0, 0}, Qt::LeftButton, Qt::NoModifier, &window);
    w.Chart->PointClicked({0, 0, 0}, Qt::LeftButton, Qt::ShiftModifier, &window);
    QCOMPARE(host->Refreshes, 1);
    QCOMPARE(selection(regions), QString("N1"));
    // A phone that does not zoom on a tap drills down, but runs no click action.
    DataHost().Phone = true;
    w.Chart->SetValue("ZoomOnClick", false);
    w.Chart->PointClicked({0, 2, 2}, Qt::LeftButton, Qt::NoModifier, &window);
    DataHost().Phone = false;
    QCOMPARE(selection(regions), QString("S"));
    QCOMPARE(host->Refreshes, 1);
  }

  // ---- the editor ----

  // The New menus come from the table's fields (SHOW TABLE FIELDS, then SHOW DIMENSIONS for
  // the converts); a series from them goes through the type dialog; Change keeps field,
  // caption and place; the only series cannot be deleted; the type dialog gives its key.
  void editorAddsChangesAndKeepsOneSeries() {
    TWorld w;
    auto field = [](const char* k, const char* n, const char* g, const char* f) {
      return std::vector<TCell>{std::string(k), std::string(n), std::string(g), std::string(f)};
    };
    w.Host.Server.Answer("^SHOW TABLE FIELDS$",
                         {{{"Kind", "String"}, {"Name", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                          {field("Dimension", "Region", "", "False"), field("Dimension", "Day", "Date", "True"),
                           field("Double", "Amount", "", "False"), field("Double", "Count", "", "False")}});
    w.Host.Server.Answer("^SHOW DIMENSIONS$", {{{"Dimension", "String"}, {"Group", "String"}, {"Fixed", "String"}},
                                               {{std::string("Month"), std::string("Date"), std::string("True")},
                                                {std::string("Region"), std::string(""), std::string("False")}}});
    w.Chart->SetValue("Table", "Sales");
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(PresenterGui(), host);
    TEditorChartForm editor(inspector);
    editor.LoadChart(w.Chart);
    const auto asked = w.Host.Server.Take();
    QVERIFY(asked.size() >= 2);
    QCOMPARE(asked[0], (Lines{"SHOW TABLE FIELDS", "TABLE=[Sales]", "UID=U1"}));
    auto names = [](QMenu* iMenu) {
      QStringList l;
      for (QAction* a : iMenu->actions()) l << a->text();
      return l;
    };
    QCOMPARE(names(editor.MenuNewNumber), (QStringList{"Amount", "Count"}));
    QVERIFY(names(editor.MenuNewLabel).contains("Region"));
    QStringList proposed;
    TIntChart::AskSeriesType() = [&](const QString& iProposed) {
      proposed << iProposed;
      return QString("Bar");
    };
    editor.MenuNewNumber->actions()[0]->trigger();
    editor.MenuNewLabel->actions()[names(editor.MenuNewLabel).indexOf("Region")]->trigger();
    editor.NewLabel("REGION");
    TIntChart::AskSeriesType() = {};
    QCOMPARE(proposed, QStringList{"Bar"});
    QListWidget* series = editor.List(TEditorChartForm::tlSeries).List;
    QCOMPARE(series->count(), 1);
    QCOMPARE(series->item(0)->text(), QString("Amount (Number, Bar)"));
    QCOMPARE(editor.List(TEditorChartForm::tlLabels).List->count(), 1);
    // The only series stays, with the message.
    series->setCurrentRow(0);
    editor.findChild<QAction*>("MenuSeriesDelete")->trigger();
    QCOMPARE(w.Host.Prompt.Messages, QStringList{"One series must exist."});
    QCOMPARE(w.Chart->SeriesList().size(), std::size_t(1));
    // Change to Line: the same field, caption and row, the inspector on the new series.
    editor.findChild<QAction*>("MenuSeriesChangeLine")->trigger();
    QCOMPARE(series->item(0)->text(), QString("Amount (Number, Line)"));
    QCOMPARE(w.Chart->SeriesAt(0)->Field(), QString("Amount"));
    QCOMPARE(inspector.InspectedObject(), model::TInspectorTarget(w.Chart->SeriesAt(0)));
    editor.findChild<QAction*>("PopupSeriesLine")->trigger();
    QCOMPARE(w.Types(), QStringList{"Line"});
    editor.CopySeries("Amount 2");
    QCOMPARE(series->count(), 2);
    series->setCurrentRow(1);
    editor.findChild<QAction*>("PopupSeriesDelete")->trigger();
    QCOMPARE(series->count(), 1);
    // Drops from the database tree and of the worksheet's filters, as real drop events.
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    filter->SetName("FilterRegion");
    auto drop = [&](int iList, const designer::TDragData& iData) {
      std::unique_ptr<QMimeData> mime(iData.ToMime());
      QWidget* port = editor.List(iList).List->viewport();
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(port, &enter);
      if (!enter.isAccepted()) return false;
      QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(port, &dropped);
      return dropped.isAccepted();
    };
    auto drag = [](designer::TDragKind iKind, const QString& iName, const QString& iNodeKind) {
      designer::TDragData d;
      d.Kind = iKind;
      d.Name = iName;
      d.NodeKind = iNodeKind;
      return d;
    };
    const designer::TDragData number = drag(designer::dgDatabase, "Count", "Double");
    const designer::TDragData dimension = drag(designer::dgDatabase, "Year", "Dimension");
    designer::TDragData component = drag(designer::dgComponent, "FilterRegion", "");
    component.Frame = w.Frame->Name();
    TIntChart::AskSeriesType() = [](const QString&) { return QString("HorizBar"); };
    QVERIFY(!drop(TEditorChartForm::tlLabels, number));
    QVERIFY(drop(TEditorChartForm::tlLabels, dimension));
    QVERIFY(drop(TEditorChartForm::tlSeries, number));
    QVERIFY(!drop(TEditorChartForm::tlSeries, component));
    QVERIFY(drop(TEditorChartForm::tlFilters, component));
    TIntChart::AskSeriesType() = {};
    QCOMPARE(editor.List(TEditorChartForm::tlLabels).List->count(), 2);
    QCOMPARE(series->item(1)->text(), QString("Count (Number, Horizontal Bar)"));
    QCOMPARE(w.Chart->FilterNames(), QStringList{"FilterRegion"});
    editor.resize(496, 314);
    editor.TabControl->setCurrentIndex(2);
    Shoot(editor, "chart-editor");
    // The type dialog: the proposed key chosen, OK gives the chosen key, nothing chosen "None".
    TEditorChartTypeForm dialog;
    dialog.LoadChart("Area");
    QVERIFY(dialog.EditArea->isChecked());
    dialog.EditPie->setChecked(true);
    dialog.ButtonOKClick();
    QCOMPARE(inspector::DialogResults().Text, QString("Pie"));
    dialog.LoadChart("bar");
    QCOMPARE(dialog.ChosenType(), QString("None"));
    Shoot(dialog, "chart-type-dialog");
  }

  // ---- the zoom windows, the view and the picture ----

  // The desktop window draws the chart anew for its image's size at every resize (the picture
  // is never a stretched copy); the phone's window does the same for its size and closes on a
  // tap, leaving the chart as it was.
  void zoomWindowsRenderAtTheirSize() {
    TWorld w;
    w.Bind();
    w.Chart->SetValue("Active", true);
    std::vector<QSize> shown, images;
    QString seen;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TDesktopZoomForm*>(QApplication::activeModalWidget());
      if (!form) return;
      seen = form->objectName();
      for (const QSize size : {QSize(500, 400), QSize(900, 640)}) {
        form->showNormal();
        form->resize(size);
        QCoreApplication::processEvents();
        shown.push_back(form->Image->pixmap().size());
        images.push_back(form->Image->size());
      }
      Shoot(*form, "chart-zoom-desktop");
      form->ButtonClose->click();
    });
    // The window's place is the stored one before it shows and is stored again when it closes.
    QStringList placed;
    inspector::SetFormPlacement(
        [&placed](QWidget& iForm, bool iSave) { placed << iForm.objectName() + (iSave ? " saved" : " restored"); });
    w.Chart->OpenZoom();
    inspector::SetFormPlacement({});
    QCOMPARE(placed, (QStringList{"DesktopZoomForm restored", "DesktopZoomForm saved"}));
    QCOMPARE(seen, QString("DesktopZoomForm"));
    QCOMPARE(shown.size(), std::size_t(2));
    QCOMPARE(shown, images);
    QVERIFY(shown[0] != shown[1]);
    DataHost().Phone = true;
    w.Chart->OpenZoom();
    QPointer<TAppZoomForm> phone;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TAppZoomForm*>(t)) phone = f;
    QVERIFY(phone);
    phone->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone));
    phone->resize(360, 640);
    QCoreApplication::processEvents();
    QCOMPARE(phone->Image->pixmap().size(), phone->Image->size());
    Shoot(*phone, "chart-zoom-phone");
    QTest::mouseClick(phone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!phone);
    QVERIFY(w.Chart->IsActive());
    QCOMPARE(w.Chart->SeriesList().size(), std::size_t(2));
  }

  // On the worksheet the chart is its view over the model; on a phone that zooms on a tap, a
  // tap on it opens the phone's zoom window.
  void worksheetShowsTheChartView() {
    TWorld w;
    w.Bind();
    w.Chart->SetValue("Align", "alClient");
    w.Chart->SetValue("Active", true);
    widgets::TWorksheetView view(*w.Frame, PresenterGui());
    view.resize(640, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* chart = qobject_cast<charts::TChartView*>(view.WidgetOf(*w.Chart));
    QVERIFY(chart);
    QCOMPARE(chart->Model().Categories, w.Chart->Categories());
    Shoot(view, "chart-worksheet");
    // The bars stand in the series' palette colour where the view says they are.
    const QRectF bar = chart->PointRects(0).at(0);
    const QImage shot = chart->grab().toImage();
    QCOMPARE(shot.pixelColor((bar.center() * shot.devicePixelRatio()).toPoint()), model::PaletteQColor(0));
    // What the driver reads: Nulls off leaves a gap where the reply said 0.
    w.Chart->SetValue("Nulls", false);
    QVERIFY(std::isnan(chart->Model().Series[0].Values[1]));
    const QJsonObject data = chart->ShownData();
    QCOMPARE(data.value("categories").toArray().size(), 3);
    const QJsonArray points = data.value("series").toArray().at(0).toObject().value("points").toArray();
    QCOMPARE(points.size(), 3);
    QCOMPARE(points.at(0).toDouble(), 30.0);
    QVERIFY(points.at(1).isNull());
    QCOMPARE(data.value("series").toArray().at(1).toObject().value("kind").toString(), QString("Line"));
    Shoot(view, "chart-worksheet-gap");
    // A cross-hatched bar is filled with the hatch picture, its lines and its ground, no longer
    // with the series' colour.
    w.Chart->SeriesAt(0)->SetValue("Pattern", "ptCross");
    const QImage hatched = chart->grab().toImage();
    const QRect inner = (chart->PointRects(0).at(0).toRect().adjusted(4, 4, -4, -4));
    int lines = 0, ground = 0, plain = 0;
    for (int y = inner.top(); y < inner.bottom(); ++y)
      for (int x = inner.left(); x < inner.right(); ++x) {
        const QColor c = hatched.pixelColor(QPoint(x, y) * hatched.devicePixelRatio());
        lines += c == QColor(Qt::black);
        ground += c == QColor(Qt::white);
        plain += c == model::PaletteQColor(0);
      }
    Shoot(view, "chart-worksheet-hatch");
    QVERIFY2(lines > 0 && ground > lines && plain == 0,
             qPrintable(QString("%1 %2 %3").arg(lines).arg(ground).arg(plain)));
    // Each series type drawn where the bar was: the driver reads its kind, the points stay.
    for (const QString& type : SeriesTypeKeys()) {
      w.Chart->ChangeDouble(w.Chart->SeriesAt(0), type);
      const QJsonObject first = chart->ShownData().value("series").toArray().at(0).toObject();
      QCOMPARE(first.value("kind").toString(), type);
      QCOMPARE(first.value("points").toArray().at(0).toDouble(), 30.0);
      Shoot(view, "chart-type-" + type);
    }
    DataHost().Phone = true;
    QTest::mouseClick(chart, Qt::LeftButton);
    QPointer<TAppZoomForm> phone;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TAppZoomForm*>(t)) phone = f;
    QVERIFY(phone);
    phone->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The shared picture is the landscape or portrait page cut at its last drawn row, written
  // as JPEG where the save dialog says; an inactive chart shares a blank page and prints
  // nothing.
  void sharePictureAndPrint() {
    TWorld w;
    w.Bind();
    QImage blank;
    QVERIFY(w.Chart->SharePicture(blank));
    QVERIFY(blank.height() <= 790);
    QVERIFY(!w.Chart->PrintChart(false));
    QVERIFY(!w.Chart->PrintPages());
    w.Chart->SetValue("Active", true);
    w.Chart->SetValue("PrinterCaption", "Sales by region");
    for (const char* orientation : {"poLandscape", "poPortrait"}) {
      w.Chart->SetValue("PrinterOrientation", orientation);
      QImage picture;
      QVERIFY(w.Chart->SharePicture(picture));
      const bool portrait = QString(orientation) == "poPortrait";
      QCOMPARE(picture.width(), portrait ? 790 : 1100);
      QVERIFY(picture.height() > 100 && picture.height() <= (portrait ? 1100 : 790));
      picture.save(Pictures() + "/chart-share-" + orientation + ".png");
    }
    const QString file = QDir(Pictures()).absoluteFilePath("chart-share");
    DataHost().SaveFileName = [&](const QString& iProposal, const QString& iFilter) {
      return iProposal == "Sales by region" && iFilter == "JPEG File (*.jpg)" ? file : QString();
    };
    QFile::remove(file + ".jpg");
    w.Chart->Share();
    QImage saved(file + ".jpg");
    QCOMPARE(saved.width(), 790);
    DataHost().SaveFileName = {};
    // The worksheet's print takes the chart's page.
    const auto pages = w.Chart->PrintPages();
    QVERIFY(pages);
    QCOMPARE(pages->Caption(), QString("Sales by region"));
    QCOMPARE(w.Chart->PrintSetup().Orientation, widgets::TPageSetup::poPortrait);
    // Printed, the chart is one page.
    const QString pdf = QDir(Pictures()).absoluteFilePath("chart-print.pdf");
    QFile::remove(pdf);
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    const bool printed = w.Chart->PrintChart(false);
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(printed);
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(60000));
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")),
             qPrintable(pdf));
    // The worksheet's print takes the chart's page, not a grid of it.
    widgets::TShellGlobals globals(client::ckPresenter);
    globals.Prompt = &w.Host.Prompt;
    widgets::TWorksheetPrinting printing(PresenterPrintRules(globals, nullptr));
    QFile::remove(pdf);
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    printing.Print(*w.Frame);
    qunsetenv("ZELQ_PRINT_TO");
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(60000));
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("Sales by region"));
    QProcess images;
    images.start("pdfimages", {"-list", pdf});
    QVERIFY(images.waitForFinished(60000));
    // The heading and one line a picture.
    QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split('\n').size(), 3);
  }

private:
  static QString ReadGolden() {
    QFile f(ZELQ_SOURCE_DIR "/tests/data/worksheets/presenter/Chart.txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

QTEST_MAIN(ChartTest)
#include "ChartTest.moc"
