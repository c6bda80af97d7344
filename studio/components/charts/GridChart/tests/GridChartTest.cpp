// The studio's grid chart: what a designer's and a user's actions send (against a scripted
// server on a loopback port), the reply as the chart kit's model, the file form and its round
// trip, the per-user settings, the series' rules, the notices, the drill-down, bad input and
// the painted chart.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include <QTableWidget>
#include "GridChart/GridChart.h"
#include "GridChart/GridChartWidget.h"
#include "Image/ZoomForm.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Messenger.h"
#include "zelq/studio/ScriptVariables.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioScriptLibrary.h"
#include "zelq/studio/WinCustomizeForm.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  TIntChart* Chart = nullptr;
  TIntChartView* View = nullptr;

  TWorld() {
    Frame->SetName("Frame_1");
    Chart = static_cast<TIntChart*>(Frame->CreateComponent("TIntChart", *Frame));
    Chart->Init(Host);
    View = Chart->View();
    View->SetValue("Table", "Sales");
    View->AddLabel("Region");
    TIntChartSeries* amount = View->AddDouble(client::fkDouble, client::fcSum, "Amount", "");
    amount->SetValue("Division", "dvThousand");
    amount->SetValue("FieldSort", "soDesc");
    Server.Answer("CONSOLIDATE RECORDS", Reply());
  }
  static TScriptedTable Reply() {
    TScriptedTable t;
    t.Fields = {"Region:String", "Amount:Double"};
    t.Records = {{"N=North", "12"}, {"DE=Germany", "0"}, {"West", "7"}};
    return t;
  }
  QStringList Sent() { return Server.TakeJoined(); }
};

const QString kHead = "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=5000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True";

QJsonArray Points(const charts::TChartSeries& iSeries) {
  QJsonArray a;
  for (double v : iSeries.Values) a.append(charts::IsNull(v) ? QJsonValue() : QJsonValue(v));
  return a;
}

QString Golden(const QString& iName) {
  QFile f(ZELQ_SOURCE_DIR "/studio/components/charts/GridChart/tests/data/" + iName);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
void WriteGolden(const QString& iName, const QString& iText) {
  if (!qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) return;
  QFile out(ZELQ_SOURCE_DIR "/studio/components/charts/GridChart/tests/data/" + iName);
  if (out.open(QIODevice::WriteOnly)) out.write(iText.toUtf8());
}

// The folder of the pictures, made first: the suites run side by side, and the one that would
// have made it may not have started yet.
QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

class GridChartTest : public QObject {
  Q_OBJECT
private slots:
  void actionsSendTheirLines() {
    {
      TWorld w;
      QVERIFY(w.Sent().isEmpty());
      w.View->SetValue("Active", true);
      QCOMPARE(
          w.Sent(),
          QStringList{kHead + "|DIMENSION=[Region].[Region].[]|SUM=[Amount].[Amount].[1000]|SORT=[Amount].[Desc]"});
      // MaxRecords below 0 is kept and sent as 0.
      w.View->SetValue("MaxRecords", -5);
      QCOMPARE(w.View->Value("MaxRecords").toInt(), 0);
      QVERIFY(w.Sent().back().contains("|MAXRECORDS=0|"));
    }
    // Each case on a world of its own (one scripted server at a time).
    struct TCase {
      const char* Name;
      std::function<void(TIntChartView&)> Act;
      QString Lines;  // after the head; "-" for no request
    };
    const TCase cases[] = {
        {"a date offset takes the grouped form", [](TIntChartView& v) { v.SeriesAt(0)->SetValue("DateOffset", 1); },
         "DIMENSION=[Region].[Region].[]|GROUPSUM=[Amount].[Amount].[1000],[1].[None]|SORT=[Amount].[Desc]"},
        {"a second label and an inactive one",
         [](TIntChartView& v) {
           v.AddLabel("Year");
           QVariantList labels = v.Labels();
           QVariantMap first = labels[0].toMap();
           first["Active"] = false;
           labels[0] = first;
           v.SetValue("Labels", labels);
         },
         "DIMENSION=[Year].[Year].[]|SUM=[Amount].[Amount].[1000]|SORT=[Amount].[Desc]"},
        {"a calculated number never groups",
         [](TIntChartView& v) {
           QVERIFY(
               !v.AddDouble(client::fkCalcDouble, client::fcSum, "Calculated", "Margin")->SetValue("DateOffset", 2));
           v.DeleteDouble(0);
         },
         "DIMENSION=[Region].[Region].[]|CALCDOUBLE=[Calculated].[Margin].[Default]"},
        {"the dimension of a button changes the first label", [](TIntChartView& v) { v.ChangeDimension("Product"); },
         "DIMENSION=[Product].[Product].[]|SUM=[Amount].[Amount].[1000]|SORT=[Amount].[Desc]"},
        {"the same dimension again sends nothing", [](TIntChartView& v) { v.ChangeDimension(" region "); }, "-"},
        {"a division of the user's changes the series that are not fixed",
         [](TIntChartView& v) {
           v.SeriesAt(0)->SetValue("DivisionFixed", false);
           v.ChangeDivision(client::dvMillion);
         },
         "DIMENSION=[Region].[Region].[]|SUM=[Amount].[Amount].[1000000]|SORT=[Amount].[Desc]"},
        {"a fixed series keeps its division", [](TIntChartView& v) { v.ChangeDivision(client::dvMillion); }, "-"},
        {"a label that exists already is not added", [](TIntChartView& v) { QCOMPARE(v.AddLabel("REGION"), -1); }, "-"},
    };
    for (const TCase& c : cases) {
      TWorld x;
      x.View->SetValue("Active", true);
      x.Sent();
      c.Act(*x.View);
      const QStringList sent = x.Sent();
      if (QString(c.Lines) == "-")
        QVERIFY2(sent.isEmpty(), c.Name);
      else
        QVERIFY2(!sent.isEmpty() && sent.back() == kHead + "|" + c.Lines,
                 qPrintable(c.Name + (": " + sent.join('\n'))));
    }
  }

  void replyBecomesTheModel() {
    TWorld w;
    w.View->AddLabel("Year");
    TScriptedTable t;
    t.Fields = {"Region:String", "Year:String", "Amount:Double"};
    t.Records = {{"N=North", "2019", "12"}, {"DE=Germany", "2019", "0"}, {"N=North", "2020", "7"}};
    w.Server.Answer("CONSOLIDATE RECORDS", t);
    w.View->Connect();
    QVERIFY(w.View->IsActive());
    charts::TChartModel m = w.View->Model();
    QCOMPARE(m.Diagram, QString("Column"));
    QCOMPARE(m.Categories, (QStringList{"North/2019", "Germany/2019", "North/2020"}));
    QCOMPARE(Points(m.Series[0]), (QJsonArray{12, 0, 7}));
    QCOMPARE(w.View->Levels(), (QStringList{"All", "Region", "Year"}));
    // The level of the regions sums their amounts; a click on its first point is record 0.
    w.View->SetLevel(1);
    m = w.View->Model();
    QCOMPARE(m.Categories, (QStringList{"North", "Germany"}));
    QCOMPARE(Points(m.Series[0]), (QJsonArray{19, 0}));
    QCOMPARE(w.View->RecordOf(1), 1);
    // Without Nulls a 0 is a gap; the level chosen stays.
    w.View->SetValue("Nulls", false);
    m = w.View->Model();
    QCOMPARE(Points(m.Series[0]), (QJsonArray{19, QJsonValue()}));
    // A series the user sorts orders the points on the client; a click still finds its record.
    w.View->SetValue("Nulls", true);
    w.View->SetLevel(0);
    w.View->SeriesAt(0)->SetValue("SortOrder", "soAscending");
    m = w.View->Model();
    QCOMPARE(m.Categories, (QStringList{"Germany/2019", "North/2020", "North/2019"}));
    QCOMPARE(Points(m.Series[0]), (QJsonArray{0, 7, 12}));
    QCOMPARE(m.Series[0].RecordOf(2), 0);
    w.View->SeriesAt(0)->SetValue("SortOrder", "soNone");
    // One label: no levels; the diagram's kinds.
    w.View->DeleteLabel(1);
    QVERIFY(w.View->Levels().isEmpty());
    QCOMPARE(w.View->Level(), 0);
    struct TDiagram {
      const char* Name;
      charts::TSeriesKind Kind;
      bool Stacked;
    };
    for (const TDiagram& d : {TDiagram{"Area", charts::skArea, false},
                              {"Bar", charts::skHorizBar, false},
                              {"Line", charts::skLine, false},
                              {"Pie", charts::skPie, false},
                              {"StackedColumn", charts::skBar, true},
                              {"StackedBar", charts::skHorizBar, true}}) {
      w.View->SetDiagram(d.Name);
      m = w.View->Model();
      QCOMPARE(m.Diagram, QString(d.Name));
      QCOMPARE(int(m.Series[0].Kind), int(d.Kind));
      QCOMPARE(m.Stacked, d.Stacked);
    }
  }

  void seriesLookAndRules() {
    TWorld w;
    TIntChartSeries* s = w.View->SeriesAt(0);
    // Number kinds only; a calculated number keeps its calculation and date parts.
    QVERIFY(!s->SetValue("Kind", "fkString"));
    QCOMPARE(s->Kind(), client::fkDouble);
    QVERIFY(s->SetValue("Kind", "fkCalcDouble"));
    QVERIFY(!s->SetValue("FieldCalc", "fcMax"));
    QVERIFY(!s->SetValue("DateOffset", 3));
    QVERIFY(s->SetValue("Kind", "fkDouble"));
    // A caption's rename follows into the visual script and the display text.
    w.View->SetValue("VisualScript", QStringList{"GROUP=Amount", "ITEM=1", "GROUP=Other"});
    s->SetValue("FieldCaption", "Revenue");
    QCOMPARE(w.View->VisualScript(), (QStringList{"GROUP=Revenue", "ITEM=1", "GROUP=Other"}));
    QCOMPARE(s->Value("DisplayText").toString(), QString("Revenue"));
    // A hatch raises the outline of the four bar diagrams; clearing it leaves them.
    QCOMPARE(w.View->Value("DiagramStackedBar.Values.BorderWidth").toInt(), 0);
    s->SetValue("Pattern", "ptCross");
    for (const char* d : {"Bar", "Column", "StackedBar", "StackedColumn"})
      QCOMPARE(w.View->Value(QString("Diagram%1.Values.BorderWidth").arg(d)).toInt(), 1);
    s->SetValue("Pattern", "ptNone");
    QCOMPARE(w.View->Value("DiagramBar.Values.BorderWidth").toInt(), 1);
    // The copy takes the look and the binding, a new UID and its own caption and script block.
    s->SetValue("Color", 255);
    s->SetValue("Transparent", true);
    TIntChartSeries* copy = w.View->CopyDouble(*s, "Plan");
    QVERIFY(copy && copy != s);
    QVERIFY(copy->Value("UID") != s->Value("UID"));
    QCOMPARE(copy->FieldCaption(), QString("Plan"));
    QCOMPARE(copy->Value("Division").toString(), QString("dvThousand"));
    QCOMPARE(copy->Value("Color").toInt(), 255);
    QCOMPARE(w.View->VisualScript(), (QStringList{"GROUP=Revenue", "ITEM=1", "GROUP=Other", "GROUP=Plan", "ITEM=1"}));
    w.View->Connect();
    w.View->SetDiagram("StackedColumn");
    charts::TChartModel m = w.View->Model();
    QCOMPARE(m.Series.size(), std::size_t(2));
    QCOMPARE(m.Series[0].Color, QColor(255, 0, 0));
    QVERIFY(m.Series[0].Transparent);
    // Transparency and hatches belong to the stacked bars; a line shows the series plainly.
    s->SetValue("Pattern", "ptCross");
    QCOMPARE(int(w.View->Model().Series[0].Pattern), int(model::ptCross));
    w.View->SetDiagram("Line");
    m = w.View->Model();
    QVERIFY(!m.Series[0].Transparent);
    QCOMPARE(int(m.Series[0].Pattern), int(model::ptNone));
    // Moving a series sends nothing and its points go with it.
    w.Sent();
    QVERIFY(w.View->MoveDouble(1, 0));
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.View->Model().Series[1].Caption, QString("Revenue"));
    w.View->DeleteDouble(1);
    QCOMPARE(w.View->VisualScript(), (QStringList{"GROUP=Other", "GROUP=Plan", "ITEM=1"}));
  }

  void fileFormRoundTrips() {
    TWorld w;
    w.View->AddLabel("Year");
    QVariantList labels = w.View->Labels();
    QVariantMap year = labels[1].toMap();
    year["FieldSort"] = "soAsc";
    year["DrilldownFilter"] = " FilterYear ";
    labels[1] = year;
    w.View->SetValue("Labels", labels);
    w.View->SeriesAt(0)->SetValue("Pattern", "ptCross");
    w.View->AddDouble(client::fkCalcDouble, client::fcSum, "Calculated", "Margin");
    w.View->SetValue("Action", "baOpen");
    w.View->SetValue("Parameter1", "Studio/Detail");
    w.View->SetValue("Nulls", false);
    w.View->SetDiagram("Pie");
    w.Chart->SetValue("Printer", "Orientation=poLandscape");
    QString text = w.Frame->ToText();
    int n = 0;
    for (const QVariant& v : w.View->Labels())
      text.replace(v.toMap().value("UID").toString(), QString("L%1").arg(++n, 31, 10, QChar('0')));
    n = 0;
    for (TIntChartSeries* s : w.View->Series())
      text.replace(s->Value("UID").toString(), QString("S%1").arg(++n, 31, 10, QChar('0')));
    WriteGolden("GridChart.txt", text);
    const QString golden = Golden("GridChart.txt");
    QCOMPARE(text, golden);
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(golden));
    QCOMPARE(back->ToText(), golden);
    auto* chart = qobject_cast<TIntChart*>(back->FindComponent("Chart"));
    QVERIFY(chart && chart->View());
    QCOMPARE(int(chart->View()->Series().size()), 2);
    QCOMPARE(chart->View()->Diagram(), QString("Pie"));
    // A stored Active is no connect by itself; the frame's load notice connects, its refresh
    // asks again.
    QVERIFY(!chart->View()->IsActive());
    QVERIFY(w.Sent().isEmpty());
    chart->View()->Messenger(model::TMessenger::Of(model::mkFrameLoaded));
    QVERIFY(chart->View()->IsActive());
    chart->View()->Messenger(model::TMessenger::Of(model::mkFrameRefresh));
    QCOMPARE(w.Sent().size(), 2);
    // A series of a class nobody knows is skipped whole by the reader; the rest of the chart,
    // its other series included, is read as it stands.
    QString bad = golden;
    bad.replace("object Series1: TIntChartSeries", "object Series1: TIntBogusSeries");
    auto broken = NewStudioFrame();
    QVERIFY(broken->FromText(bad));
    auto* kept = qobject_cast<TIntChart*>(broken->FindComponent("Chart"));
    QVERIFY(kept && kept->View());
    QCOMPARE(int(kept->View()->Series().size()), 1);
    QCOMPARE(kept->View()->SeriesAt(0)->FieldCaption(), QString("Margin"));
    QCOMPARE(kept->View()->Labels().size(), 2);
  }

  void settingsFile() {
    TWorld w;
    w.View->AddLabel("Year");
    QVariantList labels = w.View->Labels();
    for (qsizetype i = 0; i < labels.size(); ++i) {
      QVariantMap m = labels[i].toMap();
      m["UID"] = QString("L%1").arg(i + 1);
      labels[i] = m;
    }
    w.View->TComponent::SetValue("Labels", labels);
    w.View->SeriesAt(0)->TComponent::SetValue("UID", "S1");
    w.View->SetDiagram("Line");
    client::TIniStore store;
    w.View->SaveSettings(store);
    const QString ini = QString::fromStdString(store.Text());
    WriteGolden("GridChart.ini", ini);
    QCOMPARE(ini, Golden("GridChart.ini"));
    // Read back over other values: the diagram, a label switched off, a series renamed; a
    // section of an unknown UID and a diagram of no name are left alone.
    client::TIniStore user;
    user.LoadText(ini.toStdString());
    user.WriteBool("Chart_Chart1_Sales_Label_L2", "Active", false);
    user.WriteString("Chart_Chart1_Sales_Series_S1", "FieldCaption", "Revenue");
    user.WriteString("Chart_Chart1_Sales_Series_S1", "SortOrder", "Descending");
    user.WriteString("Chart_Chart1_Sales_Series_S9", "FieldCaption", "Lost");
    w.View->SetDiagram("Bar");
    w.View->Connect();
    w.View->LoadSettings(user);
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.View->Diagram(), QString("Line"));
    QCOMPARE(w.View->Labels()[1].toMap().value("Active").toBool(), false);
    QCOMPARE(w.View->SeriesAt(0)->FieldCaption(), QString("Revenue"));
    QCOMPARE(w.View->SeriesAt(0)->Value("SortOrder").toString(), QString("soDescending"));
    user.WriteString("Chart_Chart1_Sales", "Diagram", "Radar");
    w.View->LoadSettings(user);
    QCOMPARE(w.View->Diagram(), QString());
    w.View->SetValue("LoadSaveSettings", false);
    client::TIniStore none;
    w.View->SaveSettings(none);
    QVERIFY(none.Sections().empty());
  }

  void badInputLeavesTheChartEmpty() {
    TWorld w;
    // No table: the message, no request, inactive.
    w.View->SetValue("Table", "");
    w.View->Connect();
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
    // No series: silence.
    w.View->SetValue("Table", "Sales");
    const int messages = w.Server.Prompt.Messages.size();
    w.View->DeleteDouble(0);
    w.View->SetValue("Active", true);
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.size(), messages);
    QVERIFY(w.Sent().isEmpty());
    // A failed reply: the server's message, inactive and empty, the query as it was.
    w.View->AddDouble(client::fkDouble, client::fcSum, "Amount", "");
    w.View->Connect();
    QVERIFY(w.View->IsActive());
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table [Sales] not found.");
    w.View->Connect();
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Error: Table [Sales] not found."));
    QVERIFY(w.View->Model().Categories.isEmpty());
    QVERIFY(w.View->Model().Series.empty());
    QCOMPARE(int(w.View->Series().size()), 1);
    QCOMPARE(w.View->Labels().size(), 1);
    QCOMPARE(w.View->DirectValue(client::dkCount, "", {}, false).AsString(), std::string("#Inactive"));
    // A filter that is missing stops the request with its message.
    w.Server.Answer("CONSOLIDATE RECORDS", TWorld::Reply());
    w.View->AddFilter("FilterGone");
    w.View->Connect();
    QVERIFY(!w.View->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Filter \"FilterGone\" not found."));
  }

  void filtersDrilldownAndDirectValues() {
    TWorld w;
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    QVERIFY(w.Frame->RenameComponent(*filter, "FilterRegion"));
    filter->SetValue("Reference", "Region");
    QCOMPARE(w.View->AddFilter("FilterRegion"), 0);
    QCOMPARE(w.View->AddFilter("filterregion"), -1);
    w.View->SetValue("Active", true);
    w.Sent();
    QVariantList labels = w.View->Labels();
    QVariantMap region = labels[0].toMap();
    region["DrilldownFilter"] = "FilterRegion";
    labels[0] = region;
    w.View->SetValue("Labels", labels);
    // A drill-down filter is no part of the request: nothing is sent for it.
    QVERIFY(w.Sent().isEmpty());
    // A click on West's column drills down: the filter takes "West=" and its notice reruns.
    w.View->ClickRecord(2);
    QCOMPARE(model::FilterOf(filter)->ItemsString(), QString("West"));
    model::TMessenger edit;
    edit.Kind = model::mkFilterEdit;
    edit.Sender = filter;
    w.View->Messenger(edit);
    QCOMPARE(
        w.Sent().back(),
        kHead +
            "|DIMENSION=[Region].[Region].[]|SUM=[Amount].[Amount].[1000]|SORT=[Amount].[Desc]|FILTER=[Region].[West]");
    w.View->ClearDrilldown();
    QCOMPARE(model::FilterOf(filter)->ItemsString(), QString());
    QStringList names;
    w.View->CopyDrilldownNames(names, "Red");
    QCOMPARE(names, QStringList{"FilterRegion=Red"});
    // Removing the filter takes its reference and reruns once.
    w.Sent();
    model::TMessenger change = edit;
    change.Kind = model::mkFilterChange;
    w.View->Messenger(change);
    QVERIFY(w.View->Value("Filters").toList().isEmpty());
    QCOMPARE(w.Sent().size(), 1);
    // Direct values of the last reply.
    QCOMPARE(w.View->DirectValue(client::dkSum, "Amount", {}, false).AsString(), std::string("19"));
    QCOMPARE(w.View->DirectValue(client::dkCount, "Nothing", {}, false).AsString(), std::string("3"));
    QCOMPARE(w.View->DirectValue(client::dkSum, "Amount", {"Amount=7"}, false).AsString(),
             std::string("#WrongField: Amount"));
    QCOMPARE(w.View->DirectValue(client::dkSum, "Costs", {}, false).AsString(), std::string("#FieldNotFound: Costs"));
    QCOMPARE(w.View->DirectFields({"fkDimension"}), QStringList{"Region"});
    QCOMPARE(w.View->DirectFields({}), (QStringList{"Region", "Amount"}));
  }

  void dropsOntoTheChart() {
    TWorld w;
    w.View->Connect();
    w.Sent();
    model::TDropSource node{model::dkDatabaseObject, nullptr, "Table"};
    QVERIFY(w.Chart->AcceptsDrop(node));
    node.NodeKind = "Tree";
    QVERIFY(!w.Chart->AcceptsDrop(node));
    QVERIFY(w.Chart->DropNode("Dimension", "Year", "Sales", ""));
    QVERIFY(!w.Chart->DropNode("Dimension", "Year", "Sales", ""));
    QVERIFY(w.Chart->DropNode("Double", "Units", "Sales", ""));
    QCOMPARE(w.View->SeriesAt(1)->Calc(), client::fcSum);
    w.Sent();
    // A table dropped on an active chart takes it over and asks again.
    QVERIFY(w.Chart->DropNode("Subtable", "Plan", "Orders", ""));
    QCOMPARE(w.View->Table(), QString("Orders"));
    QCOMPARE(w.View->Subtable(), QString("Plan"));
    QVERIFY(w.Sent().back().startsWith("CONSOLIDATE RECORDS|TABLE=[Orders]|SUBTABLE=[Plan]|"));
    QVERIFY(!w.Chart->DropNode("Tree", "Regions", "Region", ""));
    // A worksheet file becomes the worksheet a click on a value opens; the same file again
    // changes nothing.
    QVERIFY(w.Chart->AcceptsDrop({model::dkServerFile, nullptr, "File"}));
    QVERIFY(w.Chart->DropNode("File", "/Studio/Sales", {}, {}));
    QCOMPARE(w.View->Value("Action").toString(), QString("baOpen"));
    QCOMPARE(w.View->Value("Parameter1").toString(), QString("/Studio/Sales"));
    QVERIFY(!w.Chart->DropNode("File", "/Studio/Sales", {}, {}));
    // Changing the table by hand leaves the chart inactive and empty.
    w.View->SetValue("Table", "Sales");
    QVERIFY(!w.View->IsActive());
    QVERIFY(w.View->Model().Categories.isEmpty());
  }

  void customizeSwitchesLabelsAndFields() {
    TWorld w;
    w.View->AddLabel("Year");
    w.View->Connect();
    TScriptedTable fields;
    fields.Fields = {"Kind:String", "Name:String", "Group:String", "Fixed:String"};
    fields.Records = {
        {"Dimension", "Region", "", "False"}, {"Double", "Amount", "", "False"}, {"Double", "Units", "", "False"}};
    w.Server.Answer("SHOW TABLE FIELDS", fields);
    TWinCustomizeForm form(&w.Server.Runner, &w.Server.Connection, nullptr);
    form.LoadCustomize(w.View);
    QCOMPARE(form.GridDimensionsView->rowCount(), 2);
    QCOMPARE(form.GridDimensionsView->item(1, 2)->text(), QString("Year"));
    QCOMPARE(form.GridFieldsView->rowCount(), 1);
    form.show();
    QVERIFY(form.grab().save(Shots() + "/gridchart-customize.png"));
    form.ChangeDimensions(0);
    QVERIFY(form.ChooseField(0, "Units"));
    w.Sent();
    form.DoOK();
    QCOMPARE(w.View->Labels()[0].toMap().value("Active").toBool(), false);
    QCOMPARE(w.View->SeriesAt(0)->Field(), QString("Units"));
    QCOMPARE(w.View->SeriesAt(0)->FieldCaption(), QString("Units"));
    // One request after OK, with the new choice.
    QCOMPARE(w.Sent(),
             QStringList{kHead + "|DIMENSION=[Year].[Year].[]|SUM=[Units].[Units].[1000]|SORT=[Units].[Desc]"});
  }

  // A left click alone on a column leaves its category for the scripts (before the drill-down
  // and the action); any other press leaves the last one; at a data level the category is the
  // level's; a record the reply lacks leaves an empty text, never the last click's.
  void aClickLeavesItsCategoryForTheScripts() {
    TWorld w;
    w.View->Connect();
    TGridChartWidget widget(*w.View, nullptr);
    widget.resize(640, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const auto press = [&](int iPoint, Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys) {
      SetScriptText(kSeriesLabel, "before");
      const std::vector<QRectF> rects = widget.Chart->PointRects(0);
      if (std::size_t(iPoint) >= rects.size() || rects[std::size_t(iPoint)].isEmpty()) return QString("(no point)");
      QTest::mouseClick(widget.Chart, iButton, iKeys, rects[std::size_t(iPoint)].center().toPoint());
      return QString::fromStdString(SharedScriptVariable(kSeriesLabel).AsString());
    };
    const struct {
      int Point;
      Qt::MouseButton Button;
      Qt::KeyboardModifiers Keys;
      QString Label;
    } cases[] = {
        {2, Qt::LeftButton, Qt::NoModifier, "West"},      {0, Qt::LeftButton, Qt::NoModifier, "North"},
        {0, Qt::RightButton, Qt::NoModifier, "before"},   {0, Qt::MiddleButton, Qt::NoModifier, "before"},
        {2, Qt::LeftButton, Qt::ShiftModifier, "before"}, {2, Qt::LeftButton, Qt::ControlModifier, "before"},
        {2, Qt::LeftButton, Qt::MetaModifier, "before"},  {2, Qt::LeftButton, Qt::AltModifier, "West"},
    };
    for (const auto& c : cases) QCOMPARE(press(c.Point, c.Button, c.Keys), c.Label);
    // Two labels: the whole category at level "All", the label's own part at its level.
    w.View->AddLabel("Year");
    w.Server.Answer("CONSOLIDATE RECORDS", [] {
      TScriptedTable t;
      t.Fields = {"Region:String", "Year:String", "Amount:Double"};
      t.Records = {{"N=North", "2019", "12"}, {"West", "2019", "1"}, {"N=North", "2020", "3"}};
      return t;
    }());
    w.View->Connect();
    QCOMPARE(press(2, Qt::LeftButton, Qt::NoModifier), QString("North/2020"));
    widget.ToolBoxLevel->setCurrentIndex(1);
    QCOMPARE(widget.Chart->Model().Categories, (QStringList{"North", "West"}));
    QCOMPARE(press(0, Qt::LeftButton, Qt::NoModifier), QString("North"));
    widget.ToolBoxLevel->setCurrentIndex(2);
    QCOMPARE(press(1, Qt::LeftButton, Qt::NoModifier), QString("2020"));
    w.View->ClickRecord(7);
    QCOMPARE(QString::fromStdString(SharedScriptVariable(kSeriesLabel).AsString()), QString());
  }

  void paintedChart() {
    TWorld w;
    w.View->Connect();
    TGridChartWidget widget(*w.View, nullptr);
    widget.resize(640, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.ToolBoxDiagram->currentData().toString(), QString("Column"));
    QVERIFY(widget.ToolBoxLevel->isHidden());
    // The selector is the user's choice: the view follows.
    widget.ToolBoxDiagram->setCurrentIndex(widget.ToolBoxDiagram->findData("Line"));
    QCOMPARE(w.View->Diagram(), QString("Line"));
    QCOMPARE(widget.Chart->Model().Categories, (QStringList{"North", "Germany", "West"}));
    // Two labels give the data levels; choosing one in the tool box shows its items.
    w.View->AddLabel("Year");
    w.Server.Answer("CONSOLIDATE RECORDS", [] {
      TScriptedTable t;
      t.Fields = {"Region:String", "Year:String", "Amount:Double"};
      t.Records = {{"N=North", "2019", "12"}, {"West", "2019", "1"}, {"N=North", "2020", "3"}};
      return t;
    }());
    w.View->Connect();
    QVERIFY(widget.ToolBoxLevel->isVisible());
    QCOMPARE(widget.ToolBoxLevel->count(), 3);
    widget.ToolBoxLevel->setCurrentIndex(2);
    QCOMPARE(w.View->Level(), 2);
    QCOMPARE(widget.Chart->Model().Categories, (QStringList{"2019", "2020"}));
    QVERIFY(widget.grab().save(Shots() + "/gridchart-level.png"));
    w.View->DeleteLabel(1);
    w.Server.Answer("CONSOLIDATE RECORDS", TWorld::Reply());
    w.View->Connect();
    QVERIFY(widget.ToolBoxLevel->isHidden());
    const QString dir = Shots();
    // Every diagram as the tool box chooses it, with a second series: a hatched one in the bar
    // diagrams, transparent in the stacks.
    TIntChartSeries* units = w.View->AddDouble(client::fkDouble, client::fcSum, "Units", "");
    w.Server.Answer("CONSOLIDATE RECORDS", [] {
      TScriptedTable t;
      t.Fields = {"Region:String", "Amount:Double", "Units:Double"};
      t.Records = {{"N=North", "12", "3"}, {"DE=Germany", "0", "5"}, {"West", "7", "2"}};
      return t;
    }());
    w.View->Connect();
    w.View->SeriesAt(0)->SetValue("Pattern", "ptCross");
    units->SetValue("Transparent", true);
    for (const std::string& d : client::ChartDiagramNames()) {
      widget.ToolBoxDiagram->setCurrentIndex(widget.ToolBoxDiagram->findData(QString::fromStdString(d)));
      QCOMPARE(widget.Chart->Model().Diagram, QString::fromStdString(d));
      QVERIFY(widget.grab().save(dir + "/gridchart-" + QString::fromStdString(d) + ".png"));
    }
    // A transparent series keeps its place in a stack and shows nothing there: the ground
    // above North's column, where Units would stand, is the chart's background.
    widget.ToolBoxDiagram->setCurrentIndex(widget.ToolBoxDiagram->findData("StackedColumn"));
    const std::vector<QRectF> north = widget.Chart->PointRects(1);
    QVERIFY(!north.empty());
    const QImage shot = widget.Chart->grab().toImage();
    const QPoint inside = north[0].center().toPoint();
    QCOMPARE(shot.pixelColor(inside), widget.Chart->Model().Background);
    w.View->DeleteDouble(1);
    w.View->SeriesAt(0)->SetValue("Pattern", "ptNone");
    w.Server.Answer("CONSOLIDATE RECORDS", TWorld::Reply());
    w.View->Connect();
    widget.ToolBoxDiagram->setCurrentIndex(widget.ToolBoxDiagram->findData("Column"));
    // The exports: data by its extension, the picture at the chart's size.
    QTemporaryDir tmp;
    w.Chart->SetValue("Width", 500);
    w.Chart->SetValue("Height", 300);
    QVERIFY(w.Chart->Export(false, tmp.filePath("chart.csv")));
    QFile csv(tmp.filePath("chart.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY2(csv.readAll().contains("North,12"), "the categories and their amounts");
    QVERIFY(w.Chart->Export(false, tmp.filePath("chart.png")));
    QCOMPARE(QImage(tmp.filePath("chart.png")).size(), QSize(500, 300));
    QVERIFY(w.Chart->Export(false, tmp.filePath("chart.svg")));
    QVERIFY(!w.Chart->Export(false, tmp.filePath("chart.wmf")));
    QVERIFY(w.Chart->PDF(tmp.filePath("chart.pdf"), "Title=Sales"));
    QFile pdf(tmp.filePath("chart.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
    // The print's preview (a PDF where ZELQ_PRINT_TO says) keeps its page setup in Printer and
    // marks the worksheet.
    qputenv("ZELQ_PRINT_TO", tmp.filePath("print.pdf").toUtf8());
    w.Chart->SetValue("Printer", "object PageSetup: TPageSetup\r\n  Orientation = poPortrait\r\nend\r\n");
    w.Frame->SetModified(false);
    QVERIFY(w.Chart->Print());
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(QFile::exists(tmp.filePath("print.pdf")));
    QVERIFY(w.Chart->Value("Printer").toString().contains("poPortrait"));
    QVERIFY(w.Frame->Modified());
    // The zoom window shows the chart enlarged, laid out anew at each of its sizes (the picture
    // is the label's size, never a stretched copy); it is closed as a user closes it.
    QList<QSize> labels, pictures;
    QTimer::singleShot(300, [dir, &labels, &pictures] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* zoom = qobject_cast<components::TWinZoomForm*>(top); zoom && zoom->isVisible()) {
          for (const QSize size : {QSize(500, 400), QSize(900, 700)}) {
            zoom->resize(size);
            QApplication::processEvents();
            labels << zoom->Image->size();
            pictures << zoom->Image->pixmap().size();
          }
          top->grab().save(dir + "/gridchart-zoom.png");
          top->close();
        }
    });
    w.Chart->OpenZoom();
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures, labels);
    QVERIFY(pictures[1].width() > pictures[0].width());
  }
};

QTEST_MAIN(GridChartTest)
#include "GridChartTest.moc"
