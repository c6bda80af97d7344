// The studio's multi chart: what a designer's and a user's actions send (against a scripted
// server on a loopback port), the reply as the chart kit's model with series of mixed kinds, the
// file form of every series class and its round trip, the per-user settings, the series helpers
// on the family and on other series, the type changes, bad input and the painted chart.
#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "MultiChart/MultiChart.h"
#include "ScriptedServer.h"
#include "zelq/charts/ChartView.h"
#include "zelq/client/Colors.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/ScriptVariables.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioScriptLibrary.h"
#include "zelq/studio/WinCustomizeForm.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// Each test slot builds its own TWorld, so no chart, frame or scripted reply carries over between
// slots. Server is declared before Frame and so is destroyed after it: the frame and its chart go
// first, while the server still exists. Chart is a plain pointer to a component made in Frame;
// nothing here deletes it, and it is of no use once Frame is gone.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  TIntMultiChart* Chart = nullptr;

  // Leaves the chart set up but not connected, so building a world sends no request. The tests
  // lean on this start: one label, Region, and at index 0 a bar of Amount.
  TWorld() {
    Frame->SetName("Frame_1");
    Chart = static_cast<TIntMultiChart*>(Frame->CreateComponent("TIntMultiChart", *Frame));
    Frame->RenameComponent(*Chart, "MultiChart1");
    Chart->Init(Host);
    Chart->SetValue("Table", "Sales");
    Chart->AddLabel("Region");
    TIntMultiSeries* amount = Chart->AddDouble(client::fkDouble, client::fcSum, "Bar", "", "Amount");
    // The division and the sort set here show up in kBody as [1000] and SORT=[Amount].[Desc]. A
    // change to either one breaks the expected lines of nearly the whole request table.
    amount->SetValue("Division", "dvThousand");
    amount->SetValue("FieldSort", "soDesc");
    // The scripted answer stays in force until a test calls Answer or Fail again for the same
    // command, so a chart may connect several times on it.
    Server.Answer("CONSOLIDATE RECORDS", Reply());
  }
  // Three records with a purpose: two with a code before the "=" and one without, and a 0 in the
  // middle. The amounts add up to 12 + 0 + 7 = 19, the sum the direct value test expects. It is
  // static so that tests can take it as a base or set it again.
  static TScriptedTable Reply() {
    TScriptedTable t;
    t.Fields = {"Region:String", "Amount:Double"};
    t.Records = {{"N=North", "12"}, {"DE=Germany", "0"}, {"West", "7"}};
    return t;
  }
  // Gives one string for each request since the last call, its lines joined by "|". Reading also
  // empties the server's list, which is why tests call it without using the result: that drops the
  // requests of the preparation, and the next call shows only what the tested action sent.
  QStringList Sent() {
    QStringList out;
    for (const auto& lines : Server.Take()) {
      QStringList l;
      for (const std::string& s : lines) l << QString::fromStdString(s);
      out << l.join('|');
    }
    return out;
  }
};

// The opening lines of a request from a chart with its settings untouched. The tests compare whole
// strings, so the order of the lines counts as much as their values.
const QString kHead = "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=5000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True";
// The lines for the one label and the one series of TWorld. A sort line stands directly after the
// line of the label or series it belongs to.
const QString kBody = "DIMENSION=[Region].[Region].[]|SUM=[Amount].[Amount].[1000]|SORT=[Amount].[Desc]";

// Turns a null value into a JSON null and keeps a real 0 as a number, so a comparison can tell a
// gap in the series from a bar of height zero.
QJsonArray Points(const charts::TChartSeries& iSeries) {
  QJsonArray a;
  for (double v : iSeries.Values) a.append(charts::IsNull(v) ? QJsonValue() : QJsonValue(v));
  return a;
}

// ZELQ_SOURCE_DIR has to be a string literal, because the compiler joins it with the path that
// follows. The golden files are thus read and written in the source tree.
QString DataPath(const QString& iName) {
  return ZELQ_SOURCE_DIR "/studio/components/charts/MultiChart/tests/data/" + iName;
}
// A file that cannot be opened gives an empty string. The comparison with the produced text then
// fails, so a missing golden file does not pass unnoticed.
QString Golden(const QString& iName) {
  QFile f(DataPath(iName));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// Does nothing unless ZELQ_WRITE_GOLDEN is set, whatever its value. The tests call it before they
// read the golden file, so in a run with the variable set the text is compared with what was just
// written; only a run without it tells whether the output changed.
void WriteGolden(const QString& iName, const QString& iText) {
  if (!qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) return;
  QFile out(DataPath(iName));
  if (out.open(QIODevice::WriteOnly)) out.write(iText.toUtf8());
}

// UIDs are new every run: the text names them by their place.
QString StableUIDs(QString iText, const TIntMultiChart& iChart) {
  // Label 1 becomes "L" and 31 digits ending in 1, which is 32 characters, the length of a real
  // UID. The numbers follow the place in the list, so a reordered list gives another text. The
  // UIDs must not be empty: replacing an empty string in a QString inserts the new text around
  // every character.
  int n = 0;
  for (const QVariant& v : iChart.Labels())
    iText.replace(v.toMap().value("UID").toString(), QString("L%1").arg(++n, 31, 10, QChar('0')));
  // The series count from 1 again; the letter S keeps their names apart from those of the labels.
  n = 0;
  for (TIntMultiSeries* s : iChart.Series())
    iText.replace(s->Value("UID").toString(), QString("S%1").arg(++n, 31, 10, QChar('0')));
  return iText;
}

}  // namespace

// QtTest runs the private slots one after another in one process. The application palette, the
// dialog results and the script variables are shared by them, so a slot that depends on one of
// these sets it first.
class MultiChartTest : public QObject {
  Q_OBJECT
private slots:
  // Checks the first connection, then runs a table of actions, each on a fresh chart that is
  // already connected. What counts is the text that reaches the server, not the chart's inner
  // state.
  void actionsSendTheirLines() {
    {
      TWorld w;
      QVERIFY(w.Sent().isEmpty());
      w.Chart->SetValue("Active", true);
      QCOMPARE(w.Sent(), QStringList{kHead + "|" + kBody});
      // A negative limit is stored as 0, not refused. As the chart is active, the change also
      // sends a new request, which carries MAXRECORDS=0.
      w.Chart->SetValue("MaxRecords", -5);
      QCOMPARE(w.Chart->Value("MaxRecords").toInt(), 0);
      QVERIFY(w.Sent().back().contains("|MAXRECORDS=0|"));
    }
    // One row is an action and the request it must lead to. Lines starting with "-" are markers
    // and not request text: "-" means nothing may be sent, "-subtable" asks for a check of the
    // head.
    struct TCase {
      const char* Name;
      std::function<void(TWorld&)> Act;
      QString Lines;  // after the head; "-" for no request
    };
    const TCase cases[] = {
        {"the Filter list adds its filter's line",
         [](TWorld& w) {
           auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
           QVERIFY(w.Frame->RenameComponent(*filter, "FilterRegion"));
           filter->SetValue("Reference", "Region");
           filter->SetValue("Items", QStringList{"North"});
           // AddFilter returns the place of the new entry, 0 for the first one. A check that fails
           // inside a lambda leaves only that lambda; the test is marked as failed, but the loop
           // goes on to compare the requests.
           QCOMPARE(w.Chart->AddFilter("FilterRegion"), 0);
         },
         kBody + "|FILTER=[Region].[North]"},
        {"a filter referenced already is not added again",
         [](TWorld& w) {
           auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
           QVERIFY(w.Frame->RenameComponent(*filter, "FilterRegion"));
           filter->SetValue("Reference", "Region");
           w.Chart->AddFilter("FilterRegion");
           // Drops the request of the first AddFilter, so that the "-" of this case speaks only of
           // the second call. That call differs in letter case alone and gets -1, so names are
           // matched without regard to case.
           w.Sent();
           QCOMPARE(w.Chart->AddFilter("filterREGION"), -1);
         },
         "-"},
        {"a series of mixed kind: a line after the bar",
         [](TWorld& w) { w.Chart->AddDouble(client::fkDouble, client::fcMax, "Line", "Top", "Amount"); },
         kBody + "|MAX=[Amount].[Top].[Default]"},
        {"a series of a non-number kind takes no line and shifts nothing",
         [](TWorld& w) {
           // The text series is created like any other and takes a place in the list, but has no
           // line in the request. It stands between Amount and Costs, then before both after the
           // move; the expected body still names Amount and then Costs.
           TIntMultiSeries* text = w.Chart->AddDouble(client::fkString, client::fcSum, "Line", "", "Note");
           QVERIFY(text);
           w.Chart->AddDouble(client::fkDouble, client::fcSum, "Pie", "", "Costs");
           w.Chart->MoveDouble(1, 0);
         },
         kBody + "|SUM=[Costs].[Costs].[Default]"},
        {"an inactive label sends no dimension",
         [](TWorld& w) {
           w.Chart->AddLabel("Year");
           // Labels() hands out values, and toMap() gives a copy of one item. An edit takes effect
           // only once the map is put back into the list and the list is set on the chart, which
           // is why these steps return wherever a label is changed.
           QVariantList labels = w.Chart->Labels();
           QVariantMap first = labels[0].toMap();
           first["Active"] = false;
           labels[0] = first;
           w.Chart->SetValue("Labels", labels);
         },
         "DIMENSION=[Year].[Year].[]|SUM=[Amount].[Amount].[1000]|SORT=[Amount].[Desc]"},
        {"a sorted label without caption sorts by its field",
         [](TWorld& w) {
           QVariantList labels = w.Chart->Labels();
           QVariantMap first = labels[0].toMap();
           // With the caption emptied, the dimension line reads [Region].[].[] and the sort line
           // has no caption to name. It names the field instead: SORT=[Region].[Asc].
           first["FieldCaption"] = "";
           first["FieldSort"] = "soAsc";
           labels[0] = first;
           w.Chart->SetValue("Labels", labels);
         },
         "DIMENSION=[Region].[].[]|SORT=[Region].[Asc]|SUM=[Amount].[Amount].[1000]|SORT=[Amount].[Desc]"},
        {"a date offset takes the grouped form", [](TWorld& w) { w.Chart->SeriesAt(0)->SetValue("DateOffset", 1); },
         "DIMENSION=[Region].[Region].[]|GROUPSUM=[Amount].[Amount].[1000],[1].[None]|SORT=[Amount].[Desc]"},
        {"a new subtable reruns", [](TWorld& w) { w.Chart->SetValue("Subtable", "Europe"); }, "-subtable"},
        {"a new table disconnects",
         [](TWorld& w) {
           w.Chart->SetValue("Table", "Costs");
           // A new table ends the connection rather than rerunning it, unlike a new subtable,
           // which sends one request at once.
           QVERIFY(!w.Chart->IsActive());
         },
         "-"},
        {"a division while the series updates sends nothing",
         [](TWorld& w) {
           // While the update mark is on, a property of the series is still stored but the chart
           // does not ask again. The case checks both halves: the new value is there and the
           // server saw nothing.
           SetIntSeriesUpdate(w.Chart->SeriesAt(0), true);
           w.Chart->SeriesAt(0)->SetValue("Division", "dvMillion");
           QCOMPARE(w.Chart->SeriesAt(0)->Value("Division").toString(), QString("dvMillion"));
         },
         "-"},
        {"a user's division changes the series that are not fixed",
         [](TWorld& w) {
           // A series made by AddDouble starts with its division fixed, so the mark has to come
           // off before ChangeDivision can reach it. The divisor in the request then goes from
           // 1000 to 1000000.
           w.Chart->SeriesAt(0)->SetValue("DivisionFixed", false);
           w.Chart->ChangeDivision(client::dvMillion);
         },
         "DIMENSION=[Region].[Region].[]|SUM=[Amount].[Amount].[1000000]|SORT=[Amount].[Desc]"},
        {"a moved series needs no request",
         [](TWorld& w) {
           w.Chart->AddDouble(client::fkDouble, client::fcSum, "Line", "", "Costs");
           // Adding the series sends a request of its own. It is taken here, so that the empty
           // list afterwards proves something about the move.
           w.Sent();
           QVERIFY(w.Chart->MoveDouble(1, 0));
         },
         "-"},
    };
    for (const TCase& c : cases) {
      // A new world for each case keeps one action's changes out of the next. The request of the
      // connection is read away before the action runs.
      TWorld x;
      x.Chart->SetValue("Active", true);
      x.Sent();
      c.Act(x);
      const QStringList sent = x.Sent();
      // For ordinary rows only the last request is compared, because an action made of several
      // steps may send one for each step. The subtable row is stricter and wants exactly one.
      if (c.Lines == "-")
        QVERIFY2(sent.isEmpty(), qPrintable(c.Name + (": " + sent.join('\n'))));
      else if (c.Lines == "-subtable")
        QVERIFY2(sent.size() == 1 && sent[0].startsWith("CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Europe]"),
                 qPrintable(c.Name + (": " + sent.join('\n'))));
      else
        QVERIFY2(!sent.isEmpty() && sent.back() == kHead + "|" + c.Lines,
                 qPrintable(c.Name + (": " + sent.join('\n'))));
    }
  }

  // Follows a reply into the chart model: two labels joined into one category, two number series
  // of different kinds, and a text series that holds a place in the chart but has no column in the
  // reply.
  void replyBecomesMixedSeries() {
    TWorld w;
    w.Chart->AddLabel("Year");
    w.Chart->AddDouble(client::fkDouble, client::fcSum, "Line", "Costs", "Costs");
    w.Chart->AddDouble(client::fkString, client::fcSum, "Area", "", "Note");
    TScriptedTable t;
    t.Fields = {"Region:String", "Year:String", "Amount:Double", "Costs:Double"};
    // A category is made of the label texts joined by "/", without the code: "N=North" and "2019"
    // become "North/2019". The second record has 0 in both series, the third only in Costs; the
    // check without Nulls needs that difference.
    t.Records = {{"N=North", "2019", "12", "3"}, {"DE=Germany", "2019", "0", "0"}, {"N=North", "2020", "7", "0"}};
    w.Server.Answer("CONSOLIDATE RECORDS", t);
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    charts::TChartModel m = w.Chart->Model();
    QCOMPARE(m.Categories, (QStringList{"North/2019", "Germany/2019", "North/2020"}));
    // The text series is not drawn; the two number series keep their own kinds.
    QCOMPARE(m.Series.size(), std::size_t(2));
    QCOMPARE(int(m.Series[0].Kind), int(charts::skBar));
    QCOMPARE(int(m.Series[1].Kind), int(charts::skLine));
    QCOMPARE(Points(m.Series[0]), (QJsonArray{12, 0, 7}));
    QCOMPARE(Points(m.Series[1]), (QJsonArray{3, 0, 0}));
    QCOMPARE(m.Series[1].Caption, QString("Costs"));
    // Without Nulls a 0 is a gap in that series only where the value is 0.
    w.Chart->SetValue("Nulls", false);
    // The second record turns into a gap in both series. The third keeps 7 for Amount and is a gap
    // only for Costs, so a zero in one series does not remove the value of another.
    m = w.Chart->Model();
    QCOMPARE(Points(m.Series[0]), (QJsonArray{12, QJsonValue(), 7}));
    QCOMPARE(Points(m.Series[1]), (QJsonArray{3, QJsonValue(), QJsonValue()}));
    QCOMPARE(int(w.Chart->Data().Points.size()), 2);
    // The point number counts records: 2 is still North/2020 although point 1 is now a gap. The
    // series index counts the chart's list, where 2 is the text series, and that one yields an
    // empty text.
    QCOMPARE(SeriesValueText(*w.Chart, w.Chart->SeriesAt(0), 2), QString("North/2020: 7"));
    QCOMPARE(SeriesValueText(*w.Chart, w.Chart->SeriesAt(2), 0), QString());
    // Hints follow ValueHint.
    QVERIFY(!m.Hints);
    w.Chart->SetValue("ValueHint", true);
    QVERIFY(w.Chart->Model().Hints);
    // A stacked bar stacks the chart; a hidden series is kept hidden.
    w.Chart->SeriesAt(0)->SetValue("MultiBar", "mbStacked");
    // The hidden series stays in the model with Visible off instead of being left out, so the
    // index of a series in the model does not shift when one is hidden.
    w.Chart->SeriesAt(1)->SetValue("Active", false);
    m = w.Chart->Model();
    QVERIFY(m.Stacked);
    QVERIFY(!m.Series[1].Visible);
    QVERIFY(m.Frame);
    QCOMPARE(m.Background, QColor(Qt::white));
    QCOMPARE(m.Text, QColor(Qt::black));
  }

  void lookColoursFollowTheSkin() {
    TWorld w;
    QCOMPARE(w.Chart->Model().Background, QColor(Qt::white));
    // The palette belongs to the whole application, so the old one is kept here to be put back
    // later.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    // The chart keeps its colours until the look's notice.
    QCOMPARE(w.Chart->Model().Background, QColor(Qt::white));
    model::TMessenger skin;
    skin.Kind = model::mkSkinChange;
    w.Chart->Messenger(skin);
    const charts::TChartModel m = w.Chart->Model();
    // The palette is restored after the model is taken and before it is compared. A failing
    // QCOMPARE returns from the slot, and later tests would otherwise paint with the dark colours.
    QApplication::setPalette(before);
    QCOMPARE(m.Background, QColor(30, 30, 30));
    QCOMPARE(m.Text, QColor(230, 230, 230));
    // Restoring the palette alone changes nothing in the chart, which still holds the dark
    // colours. A second notice makes it read the palette again.
    w.Chart->Messenger(skin);
    QCOMPARE(w.Chart->Model().Text, QColor(Qt::black));
  }

  // Runs the same helper functions over family series, a bar series from outside the family, a
  // component that is no series, and a null pointer. The helpers must give usable defaults for the
  // last three instead of failing.
  void helpersOnAnySeries() {
    TWorld w;
    auto* bar = w.Chart->SeriesAt(0);
    auto* horiz = w.Chart->AddDouble(client::fkCalcDouble, client::fcSum, "HorizBar", "Margin", "Calculated");
    auto* pie = w.Chart->AddDouble(client::fkDouble, client::fcCount, "Pie", "", "Orders");
    // A series of a drawing class without the family's words, and a component that is no series.
    model::TComponentClass plainClass;
    // The class name is enough for the kind: "TBarSeries" counts as a Bar although it is not of
    // the family. It has only three properties, so the helpers for field, caption or UID find
    // nothing and give their defaults.
    plainClass.ClassName = "TBarSeries";
    plainClass.Properties = {model::IntegerProperty("SeriesColor", client::kColorDefault),
                             model::BoolProperty("Active", true), model::StringProperty("PercentFormat")};
    model::TComponent plain(plainClass, nullptr);
    plain.SetValue("PercentFormat", "0 %");
    model::TComponentClass otherClass;
    otherClass.ClassName = "TIntLabel";
    model::TComponent other(otherClass, nullptr);
    // The expected answers for one component. Series may be null, as the last row shows, so the
    // checks may not go through the pointer themselves.
    struct TRow {
      const char* Name;
      model::TComponent* Series;
      QString Kind, Field, Caption, Format, Percent;
      client::TFieldKind FieldKind;
      client::TFieldCalc Calc;
      client::TDivision Division;
      bool IntSeries;
    };
    // An empty caption given to AddDouble falls back to the field, so the pie made with "" answers
    // "Orders". Only the bar has a division other than the default, because TWorld set it.
    const TRow rows[] = {
        {"bar", bar, "Bar", "Amount", "Amount", "#,##0", "#,##0.0 %", client::fkDouble, client::fcSum,
         client::dvThousand, true},
        {"horizontal bar", horiz, "HorizBar", "Calculated", "Margin", "#,##0", "#,##0.0 %", client::fkCalcDouble,
         client::fcSum, client::dvDefault, true},
        {"pie", pie, "Pie", "Orders", "Orders", "#,##0", "#,##0.0 %", client::fkDouble, client::fcCount,
         client::dvDefault, true},
        {"plain bar series", &plain, "Bar", "", "", "", "0 %", client::fkDouble, client::fcSum, client::dvDefault,
         false},
        {"no series", &other, "None", "", "", "", "", client::fkDouble, client::fcSum, client::dvDefault, false},
        {"nothing", nullptr, "None", "", "", "", "", client::fkDouble, client::fcSum, client::dvDefault, false},
    };
    for (const TRow& r : rows) {
      const QByteArray n = r.Name;
      QVERIFY2(GetSeriesKindName(r.Series) == r.Kind, n);
      QVERIFY2(IsIntSeries(r.Series) == r.IntSeries, n);
      QVERIFY2(GetIntSeriesField(r.Series) == r.Field, n);
      QVERIFY2(GetIntSeriesFieldCaption(r.Series) == r.Caption, n);
      QVERIFY2(GetIntSeriesFormat(r.Series) == r.Format, n);
      QVERIFY2(GetIntSeriesPercentFormat(r.Series) == r.Percent, n);
      QVERIFY2(GetIntSeriesKind(r.Series) == r.FieldKind, n);
      QVERIFY2(GetIntSeriesFieldCalc(r.Series) == r.Calc, n);
      QVERIFY2(GetIntSeriesDivision(r.Series) == r.Division, n);
      QVERIFY2(GetIntSeriesCustomizeDialog(r.Series), n);
      // Active reads as true even for a null pointer and for a component without such a property:
      // what is missing counts as its default, and the default is on.
      QVERIFY2(GetSeriesActive(r.Series), n);
      QVERIFY2(GetIntSeriesColor(r.Series) == client::kColorDefault, n);
      QVERIFY2(GetIntSeriesDateCalc(r.Series) == client::dcNone && GetIntSeriesDateOffset(r.Series) == 0, n);
      QVERIFY2(GetIntSeriesFieldSort(r.Series) == (r.Series == bar ? client::soDesc : client::soNone), n);
      QVERIFY2(!HasIntSeriesGroups(r.Series) && GetIntSeriesGroups(r.Series).isEmpty(), n);
      // A family series has a UID of 32 characters from the moment it is made, the same length
      // StableUIDs puts in its place. Everything else answers with an empty text.
      QVERIFY2(GetIntSeriesUID(r.Series).size() == (r.IntSeries ? 32 : 0), n);
      QVERIFY2(GetIntSeriesFieldIndex(r.Series) == -1, n);
      QVERIFY2(GetIntSeriesDivisionFixed(r.Series) == r.IntSeries, n);
      // The setters change nothing on series outside the family, and raise nothing.
      SetIntSeriesField(r.Series, "Changed");
      // The setters come after the reads of the row, so they cannot disturb the values checked
      // above.
      SetIntSeriesUID(r.Series, "U");
      SetIntSeriesDateOffset(r.Series, 2);
      CheckIntSeriesConnect(r.Series);
      CheckIntSeriesLegendTitle(r.Series);
      // Read again after the setters: outside the family the field and the UID are still empty.
      if (!r.IntSeries) QVERIFY2(GetIntSeriesField(r.Series).isEmpty() && GetIntSeriesUID(r.Series).isEmpty(), n);
    }
    // The colour helper does reach a series outside the family, because the plain bar has a
    // SeriesColor property. The other component has no Active property, so switching it off leaves
    // the answer at true.
    SetIntSeriesColor(&plain, 255);
    QCOMPARE(GetIntSeriesColor(&plain), qlonglong(255));
    SetSeriesActive(&other, false);
    QVERIFY(GetSeriesActive(&other));
    // A calculated number keeps its calculation and date parts.
    QVERIFY(!horiz->SetValue("FieldCalc", "fcMax"));
    // SetValue answers false for the refused change and the old calculation stays. A caller that
    // ignores the result would not notice the refusal.
    QCOMPARE(GetIntSeriesFieldCalc(horiz), client::fcSum);
    // The look of each class.
    QCOMPARE(pie->Value("Marks.Visible").toBool(), true);
    QCOMPARE(pie->Value("Marks.Style").toString(), QString("smsLabel"));
    QCOMPARE(bar->Value("Marks.Visible").toBool(), false);
    QCOMPARE(bar->Value("Marks.Style").toString(), QString("smsValue"));
    auto* line = w.Chart->AddDouble(client::fkDouble, client::fcSum, "Line", "", "Amount");
    QCOMPARE(line->Value("LinePen.Width").toInt(), 2);
    QCOMPARE(line->Value("Title").toString(), QString("Amount"));
    QCOMPARE(SeriesClassOfType("HorizBar"), QString("TIntHorizBarSeries"));
    // The type names are matched with their letter case: "HorizBar" is known, "bar" is not. An
    // unknown type makes AddDouble return null, so callers have to check the pointer.
    QVERIFY(SeriesClassOfType("bar").isEmpty());
    QVERIFY(!w.Chart->AddDouble(client::fkDouble, client::fcSum, "Radar", "", "Amount"));
  }

  // Three ways to carry a series over to another one. ChangeDouble puts a series of another class
  // in the same place, Assign fills an existing series, and CopyDouble makes a further one. They
  // differ in what happens to the UID, the caption and the look.
  void changeCopyAndAssign() {
    TWorld w;
    w.Chart->AddDouble(client::fkDouble, client::fcSum, "Line", "Costs", "Costs");
    TIntMultiSeries* bar = w.Chart->SeriesAt(0);
    bar->SetValue("FieldCaption", "Revenue");
    bar->SetValue("DateCalc", "dcYear");
    bar->SetValue("ValueFormat", "0.00");
    // The UID is read before the change, because afterwards place 0 holds a different object. From
    // then on the test works with the returned pointer and no longer with bar.
    const QString oldUID = bar->Value("UID").toString();
    w.Chart->SetValue("Active", true);
    w.Sent();
    QVERIFY(!w.Chart->ChangeDouble(*bar, "Radar"));
    // An unknown type is refused before anything is touched: the same object is still at its place
    // and the server gets no request.
    QCOMPARE(w.Chart->SeriesAt(0), bar);
    QVERIFY(w.Sent().isEmpty());
    TIntMultiSeries* line = w.Chart->ChangeDouble(*bar, "Line");
    QVERIFY(line);
    QCOMPARE(GetSeriesKindName(w.Chart->SeriesAt(0)), QString("Line"));
    QCOMPARE(w.Chart->SeriesAt(0), line);
    QCOMPARE(line->Field(), QString("Amount"));
    QCOMPARE(line->FieldCaption(), QString("Revenue"));
    QCOMPARE(line->Value("DateCalc").toString(), QString("dcYear"));
    QCOMPARE(line->Value("Division").toString(), QString("dvThousand"));
    QCOMPARE(line->Value("FieldSort").toString(), QString("soDesc"));
    // The new class's look: its formats are the defaults again.
    QCOMPARE(line->Value("ValueFormat").toString(), QString("#,##0"));
    QCOMPARE(line->Value("PercentFormat").toString(), QString("#,##0.0 %"));
    QVERIFY(line->Value("UID").toString() != oldUID);
    // The change of an active chart asks the server once, not once for each property carried over,
    // and the number of series stays at two.
    QCOMPARE(w.Sent().size(), 1);
    QCOMPARE(int(w.Chart->Series().size()), 2);
    // A bar assigned to a pie: the pie keeps its UID and caption, takes the binding.
    TIntMultiSeries* pie = w.Chart->AddDouble(client::fkDouble, client::fcCount, "Pie", "Share", "Orders");
    const QString pieUID = pie->Value("UID").toString();
    // The pie takes its field, calculation and date calculation from the line, so fcCount becomes
    // fcSum. UID and caption are its own identity and stay.
    pie->Assign(*line);
    QCOMPARE(pie->Value("UID").toString(), pieUID);
    QCOMPARE(pie->FieldCaption(), QString("Share"));
    QCOMPARE(pie->Field(), QString("Amount"));
    QCOMPARE(pie->Value("FieldCalc").toString(), QString("fcSum"));
    QCOMPARE(pie->Value("DateCalc").toString(), QString("dcYear"));
    TIntMultiSeries* copy = w.Chart->CopyDouble(*line, "Plan");
    QCOMPARE(GetSeriesKindName(copy), QString("Line"));
    QCOMPARE(copy->FieldCaption(), QString("Plan"));
    QCOMPARE(copy->Value("Division").toString(), QString("dvThousand"));
    // The copy needs a UID of its own, since saved settings are filed under the UID and two series
    // sharing one would share their settings.
    QVERIFY(copy->Value("UID") != line->Value("UID"));
  }

  // Lets a scripted host play the type dialog. A series may be added only when the dialog really
  // ran and left a known type; "None" and an empty answer add nothing.
  void typeDialogDecides() {
    TWorld w;
    struct TCase {
      const char* Answer;
      bool Added;
      const char* Kind;
    };
    // A host whose type dialog answers at once, as the dialog leaves its answer.
    struct TAnswering : model::TRecordingDesignHost {
      QString Answer;
      bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
        // The base class still records the editor that was opened, and the check on Editors below
        // depends on that.
        model::TRecordingDesignHost::OpenEditorWindow(iEditor, iComponent);
        // The answer travels through the shared dialog results; the returned true only says that
        // the window was handled.
        inspector::DialogResults().Text = Answer;
        return true;
      }
    };
    for (const TCase& c : {TCase{"Pie", true, "Pie"}, {"None", false, ""}, {"", false, ""}}) {
      const int before = int(w.Chart->Series().size());
      // An old answer is left in the shared results on purpose. If it were taken, the "None" and
      // empty cases would add a bar.
      inspector::DialogResults().Text = "Bar";
      TAnswering answering;
      answering.Answer = c.Answer;
      TIntMultiSeries* s = w.Chart->AddDoubleDialog(answering, client::fkDouble, client::fcSum, "", "Costs");
      QCOMPARE(answering.Editors, QStringList{"TEditorMultiChartTypeForm:MultiChart1"});
      QCOMPARE(s != nullptr, c.Added);
      QCOMPARE(int(w.Chart->Series().size()), before + (c.Added ? 1 : 0));
      if (s) QCOMPARE(GetSeriesKindName(s), QString(c.Kind));
    }
    // A host without the dialog answers nothing: an earlier dialog's answer is not taken.
    inspector::DialogResults().Text = "Bar";
    // This host records the call but writes no answer, so the text is still the "Bar" set just
    // before. No series may come of it.
    QVERIFY(!w.Chart->AddDoubleDialog(w.Host, client::fkDouble, client::fcSum, "", "Costs"));
    QCOMPARE(w.Chart->ProposedType(), QString("Pie"));
    // Deleted from the end, so that the index 0 used next is still the first series. With a bar
    // and a pie in the chart the proposal was Pie; with no series left it is Bar again.
    w.Chart->DeleteDouble(1);
    w.Chart->DeleteDouble(0);
    QCOMPARE(w.Chart->ProposedType(), QString("Bar"));
  }

  // Fills a chart with one series of each of the five classes, compares its text with the golden
  // file, then reads that file into a new frame and writes it once more. Both directions must
  // agree to the letter.
  void fileFormRoundTrips() {
    TWorld w;
    w.Chart->AddLabel("Year");
    QVariantList labels = w.Chart->Labels();
    QVariantMap year = labels[1].toMap();
    year["FieldSort"] = "soAsc";
    year["DrilldownFilter"] = " FilterYear ";
    labels[1] = year;
    w.Chart->SetValue("Labels", labels);
    w.Chart->AddDouble(client::fkCalcDouble, client::fcSum, "Line", "Margin", "Calculated");
    w.Chart->AddDouble(client::fkDouble, client::fcMax, "Area", "", "Costs")->SetValue("SeriesColor", 255);
    w.Chart->AddDouble(client::fkDouble, client::fcSum, "HorizBar", "", "Orders")
        ->SetValue("BarBrush.Style", "bsCross");
    w.Chart->AddDouble(client::fkDouble, client::fcCount, "Pie", "Share", "Orders");
    w.Chart->SetValue("Action", "baOpen");
    w.Chart->SetValue("Parameter1", "Studio/Detail");
    w.Chart->SetValue("Nulls", false);
    w.Chart->SetValue("ValueHint", true);
    w.Chart->SetValue("Title.Text", "Sales");
    w.Chart->SetValue("Filter", QVariantList{QVariantMap{{"Name", "FilterYear"}}});
    // Only the text gets the stable names; the chart keeps its real UIDs. Without this step two
    // runs would not give the same text.
    const QString text = StableUIDs(w.Frame->ToText(), *w.Chart);
    WriteGolden("MultiChart.txt", text);
    const QString golden = Golden("MultiChart.txt");
    QCOMPARE(text, golden);
    QVERIFY(golden.contains("object Series1: TIntBarSeries"));
    QVERIFY(golden.contains("  Filter = <"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(golden));
    // No renaming is needed here: the UIDs in the file are read as they stand and written back
    // unchanged.
    QCOMPARE(back->ToText(), golden);
    auto* chart = qobject_cast<TIntMultiChart*>(back->FindComponent("MultiChart1"));
    QVERIFY(chart);
    QStringList kinds;
    for (TIntMultiSeries* s : chart->Series()) kinds << GetSeriesKindName(s);
    QCOMPARE(kinds, (QStringList{"Bar", "Line", "Area", "HorizBar", "Pie"}));
    QCOMPARE(chart->FilterNames(), QStringList{"FilterYear"});
    // A chart read from a file starts disconnected, and setting properties on a chart that is not
    // active sends nothing.
    QVERIFY(!chart->IsActive());
    QVERIFY(w.Sent().isEmpty());
    // An unknown series class is left out; the rest of the chart stays.
    QString bad = golden;
    // The first series gets a class nobody knows. Reading still succeeds, with four of the five
    // series and both labels.
    bad.replace("object Series1: TIntBarSeries", "object Series1: TIntRadarSeries");
    auto broken = NewStudioFrame();
    QVERIFY(broken->FromText(bad));
    auto* kept = qobject_cast<TIntMultiChart*>(broken->FindComponent("MultiChart1"));
    QVERIFY(kept);
    QCOMPARE(int(kept->Series().size()), 4);
    QCOMPARE(kept->Labels().size(), 2);
  }

  void settingsFile() {
    TWorld w;
    QVariantList labels = w.Chart->Labels();
    QVariantMap first = labels[0].toMap();
    first["UID"] = "L1";
    labels[0] = first;
    // The call names the base class, so it skips the chart's own SetValue and stores the list
    // directly. The fixed UIDs are needed because they become part of the section names in the
    // settings file.
    w.Chart->TComponent::SetValue("Labels", labels);
    w.Chart->SeriesAt(0)->TComponent::SetValue("UID", "S1");
    client::TIniStore store;
    w.Chart->SaveSettings(store);
    const QString ini = QString::fromStdString(store.Text());
    WriteGolden("MultiChart.ini", ini);
    QCOMPARE(ini, Golden("MultiChart.ini"));
    client::TIniStore user;
    user.LoadText(ini.toStdString());
    // A section name is made of the component name, the table, the word Label or Series, and the
    // UID. Settings therefore belong to one table: the same series on another table would be
    // looked up under another name.
    user.WriteBool("MultiChart_MultiChart1_Sales_Label_L1", "Active", false);
    user.WriteString("MultiChart_MultiChart1_Sales_Series_S1", "FieldCaption", "Revenue");
    // For a series the file says "Visible" where the property is called "Active"; a label uses
    // "Active" in both. The check below reads the property.
    user.WriteBool("MultiChart_MultiChart1_Sales_Series_S1", "Visible", false);
    w.Chart->Connect();
    w.Sent();
    // Loading settings disconnects an active chart and sends no request, so the new state is not
    // shown until the chart connects again.
    w.Chart->LoadSettings(user);
    QVERIFY(!w.Chart->IsActive());
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.Chart->Labels()[0].toMap().value("Active").toBool(), false);
    QCOMPARE(w.Chart->SeriesAt(0)->FieldCaption(), QString("Revenue"));
    QCOMPARE(w.Chart->SeriesAt(0)->Value("Active").toBool(), false);
    w.Chart->SetValue("LoadSaveSettings", false);
    client::TIniStore none;
    w.Chart->SaveSettings(none);
    // With LoadSaveSettings off not even an empty section is written.
    QVERIFY(none.Sections().empty());
  }

  // Walks through the reasons for which a connection fails, one after the other on the same chart.
  // Each time the chart ends inactive, and where a message is due it is the last one at the
  // prompt.
  void badInputLeavesTheChartEmpty() {
    TWorld w;
    w.Chart->SetValue("Table", "");
    w.Chart->Connect();
    QVERIFY(!w.Chart->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
    // Labels but no series: no request, no message.
    w.Chart->SetValue("Table", "Sales");
    // The count is taken before the attempt, since the "No table." message is still in the list.
    // An unchanged count proves that a chart without series gives up silently.
    const int messages = w.Server.Prompt.Messages.size();
    w.Chart->DeleteDouble(0);
    w.Chart->SetValue("Active", true);
    QVERIFY(!w.Chart->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.size(), messages);
    QVERIFY(w.Sent().isEmpty());
    w.Chart->AddDouble(client::fkDouble, client::fcSum, "Bar", "", "Amount");
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table [Sales] not found.");
    w.Chart->Connect();
    QVERIFY(!w.Chart->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Error: Table [Sales] not found."));
    // A failed request empties the model, so no old values stay on show, but the series itself is
    // kept and the chart can connect again.
    QVERIFY(w.Chart->Model().Categories.isEmpty());
    QVERIFY(w.Chart->Model().Series.empty());
    QCOMPARE(int(w.Chart->Series().size()), 1);
    // An inactive chart answers a direct value with a text starting with "#" instead of a number
    // or an error.
    QCOMPARE(w.Chart->DirectValue(client::dkCount, "", {}, false).AsString(), std::string("#Inactive"));
    w.Server.Answer("CONSOLIDATE RECORDS", TWorld::Reply());
    // AddFilter takes a name without looking for its component. The missing filter is noticed only
    // on connecting, and then no chart is shown.
    w.Chart->AddFilter("FilterGone");
    w.Chart->Connect();
    QVERIFY(!w.Chart->IsActive());
    QCOMPARE(w.Server.Prompt.Messages.back(), QString("Filter \"FilterGone\" not found."));
  }

  // A click on a point sets the filter named by the label. The chart itself asks again only when a
  // notice about that filter reaches it, which the test sends by hand.
  void drilldownNoticesAndDirectValues() {
    TWorld w;
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    QVERIFY(w.Frame->RenameComponent(*filter, "FilterRegion"));
    filter->SetValue("Reference", "Region");
    w.Chart->AddFilter("FilterRegion");
    w.Chart->SetValue("Active", true);
    QVariantList labels = w.Chart->Labels();
    QVariantMap region = labels[0].toMap();
    region["DrilldownFilter"] = "FilterRegion";
    labels[0] = region;
    w.Chart->SetValue("Labels", labels);
    w.Sent();
    // Point 2 is the third record, so its label text "West" becomes the item of FilterRegion.
    w.Chart->PointClicked(2);
    QCOMPARE(model::FilterOf(filter)->ItemsString(), QString("West"));
    model::TMessenger edit;
    edit.Kind = model::mkFilterEdit;
    edit.Sender = filter;
    w.Chart->Messenger(edit);
    QCOMPARE(w.Sent().back(), kHead + "|" + kBody + "|FILTER=[Region].[West]");
    w.Chart->ClearDrilldown();
    QCOMPARE(model::FilterOf(filter)->ItemsString(), QString());
    QStringList names;
    w.Chart->CopyDrilldownNames(names, "Red");
    QCOMPARE(names, QStringList{"FilterRegion=Red"});
    w.Sent();
    model::TMessenger change = edit;
    // Unlike the edit notice, a change notice makes the chart drop the filter from its list, and
    // then it asks exactly once.
    change.Kind = model::mkFilterChange;
    w.Chart->Messenger(change);
    QVERIFY(w.Chart->Value("Filter").toList().isEmpty());
    QCOMPARE(w.Sent().size(), 1);
    // The sum over the points shown: 12 + 0 + 7. A field the chart does not have gives an error
    // text with its name in place of a value.
    QCOMPARE(w.Chart->DirectValue(client::dkSum, "Amount", {}, false).AsString(), std::string("19"));
    QCOMPARE(w.Chart->DirectValue(client::dkSum, "Costs", {}, false).AsString(), std::string("#FieldNotFound: Costs"));
    QCOMPARE(w.Chart->DirectFields({}), (QStringList{"Region", "Amount"}));
  }

  void customizeSwitchesLabelsAndFields() {
    TWorld w;
    w.Chart->AddLabel("Year");
    w.Chart->SetValue("Active", true);
    w.Sent();
    QStringList seen;
    // The window looks up the table's fields before it shows: answer it once it is up.
    QTimer poll;
    // Customize() does not return while its modal window is open, so the answer has to come from a
    // timer that is started before the call.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
      auto* dialog = qobject_cast<TWinCustomizeForm*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The timer stops before the window is touched, so it cannot fire a second time into the
      // same dialog.
      poll.stop();
      seen << QString::number(dialog->GridDimensionsView->rowCount())
           << QString::number(dialog->GridFieldsView->rowCount());
      // Off with the second label; the first stays (MultiCustomize lets several be on).
      dialog->ChangeDimensions(1);
      dialog->DoOK();
    });
    poll.start();
    w.Chart->Customize();
    QCOMPARE(seen, (QStringList{"2", "1"}));
    const QVariantList labels = w.Chart->Labels();
    QVERIFY(w.Chart->IsActive());
    // An item without the key is active (its default is not stored).
    QCOMPARE(labels[0].toMap().value("Active", true).toBool(), true);
    QCOMPARE(labels[1].toMap().value("Active", true).toBool(), false);
    // Switching a label off alters the dimensions, so the chart has to ask the server again.
    QVERIFY(!w.Sent().isEmpty());
  }

  // The drops run in order on one chart and build on each other. "region" is refused because
  // Region is already a label, whatever the letter case. A dropped number becomes a Bar; a text
  // field and a tree are refused.
  void dropsOfTheDatabaseTree() {
    TWorld w;
    struct TCase {
      const char *Kind, *Name, *Owner;
      bool Taken;
    };
    for (const TCase& c : {TCase{"Dimension", "Year", "", true},
                           {"Dimension", "region", "", false},
                           {"Double", "Costs", "", true},
                           {"String", "Note", "", false},
                           {"Subtable", "Europe", "Costs", true},
                           {"Table", "Sales", "", true},
                           {"Tree", "Regions", "Region", false}})
      QVERIFY2(w.Chart->DropNode(c.Kind, c.Name, c.Owner, {}) == c.Taken, c.Kind);
    QCOMPARE(w.Chart->Labels().size(), 2);
    QStringList kinds;
    for (TIntMultiSeries* s : w.Chart->Series()) kinds << GetSeriesKindName(s) + ":" + s->Field();
    QCOMPARE(kinds, (QStringList{"Bar:Amount", "Bar:Costs"}));
    QCOMPARE(w.Chart->Table(), QString("Sales"));
    // The subtable dropped earlier is gone: dropping the table Sales afterwards set the table and
    // cleared the subtable Europe.
    QVERIFY(w.Chart->Subtable().isEmpty());
    // A worksheet file becomes the worksheet a click on a value opens.
    QVERIFY(w.Chart->AcceptsDrop({model::dkServerFile, nullptr, "File"}));
    QVERIFY(w.Chart->DropNode("File", "/Studio/Sales", {}, {}));
    QCOMPARE(w.Chart->Value("Action").toString(), QString("baOpen"));
    QCOMPARE(w.Chart->Value("Parameter1").toString(), QString("/Studio/Sales"));
    // The same file dropped again changes nothing and is reported as not taken.
    QVERIFY(!w.Chart->DropNode("File", "/Studio/Sales", {}, {}));
  }

  // On the worksheet a left click alone on a bar leaves its label (the labels' captions) for the
  // scripts; any other press leaves the last one; a chart without active labels leaves "".
  void aClickLeavesItsLabelForTheScripts() {
    TWorld w;
    w.Chart->SetValue("Width", 500);
    w.Chart->SetValue("Height", 300);
    w.Chart->Connect();
    widgets::TWorksheetView sheet(*w.Frame, StudioGui());
    sheet.resize(640, 400);
    sheet.show();
    // The view needs its real size before its points have rectangles to click on, so the test
    // waits until the window is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    auto* view = sheet.findChild<charts::TChartView*>(w.Chart->Name());
    QVERIFY(view);
    const auto press = [&](int iPoint, Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys) {
      // "before" is a mark. If it is still there after the click, the click wrote nothing, which
      // differs from a click that wrote an empty text.
      SetScriptText(kSeriesLabel, "before");
      const std::vector<QRectF> rects = view->PointRects(0);
      // A point beyond the list or with an empty rectangle has no spot to click. It returns a text
      // that no case expects, so the comparison fails with a clear reason.
      if (std::size_t(iPoint) >= rects.size() || rects[std::size_t(iPoint)].isEmpty()) return QString("(no point)");
      QTest::mouseClick(view, iButton, iKeys, rects[std::size_t(iPoint)].center().toPoint());
      return QString::fromStdString(SharedScriptVariable(kSeriesLabel).AsString());
    };
    const struct {
      int Point;
      Qt::MouseButton Button;
      Qt::KeyboardModifiers Keys;
      QString Label;
    } cases[] = {
        {2, Qt::LeftButton, Qt::NoModifier, "West"},        {0, Qt::LeftButton, Qt::NoModifier, "North"},
        {0, Qt::RightButton, Qt::NoModifier, "before"},     {2, Qt::LeftButton, Qt::ShiftModifier, "before"},
        {2, Qt::LeftButton, Qt::ControlModifier, "before"}, {2, Qt::LeftButton, Qt::MetaModifier, "before"},
    };
    for (const auto& c : cases) QCOMPARE(press(c.Point, c.Button, c.Keys), c.Label);
    QVariantList labels = w.Chart->Labels();
    QVariantMap region = labels[0].toMap();
    region["Active"] = false;
    labels[0] = region;
    TScriptedTable sums;
    sums.Fields = {"Amount:Double"};
    // Without an active label the request has no dimension, so this reply has only the Amount
    // column.
    sums.Records = {{"12"}, {"7"}};
    w.Server.Answer("CONSOLIDATE RECORDS", sums);
    w.Chart->SetValue("Labels", labels);
    w.Chart->Connect();
    // The empty text shows that the click did write the variable; a click that was passed over
    // would have left "before".
    QCOMPARE(press(1, Qt::LeftButton, Qt::NoModifier), QString());
  }

  void paintedChartAndFiles() {
    TWorld w;
    w.Chart->AddDouble(client::fkDouble, client::fcSum, "Line", "Plan", "Plan");
    TScriptedTable t = TWorld::Reply();
    t.Fields.push_back("Plan:Double");
    t.Records = {{"N=North", "12", "10"}, {"DE=Germany", "4", "6"}, {"West", "7", "9"}};
    w.Server.Answer("CONSOLIDATE RECORDS", t);
    w.Chart->Connect();
    charts::TChartView view;
    view.resize(640, 400);
    view.SetModel(w.Chart->Model());
    // The pictures go to the folder in ZELQ_SCREENSHOTS if it is set, otherwise to the temporary
    // folder.
    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    QVERIFY(view.grab().save(dir + "/multichart-bar-line.png"));
    const QJsonObject data = view.ShownData();
    QCOMPARE(data.value("series").toArray().size(), 2);
    const QJsonObject line = data.value("series").toArray()[1].toObject();
    QCOMPARE(line.value("kind").toString(), QString("Line"));
    QCOMPARE(line.value("points").toArray(), (QJsonArray{10, 6, 9}));
    // The line is drawn over the bars: a pixel of its point over North's bar has its colour.
    const QJsonArray rect = line.value("rects").toArray()[0].toArray();
    const QImage shot = view.grab().toImage();
    // The rectangle is x, y, width and height, so the middle is x + width / 2 and y + height / 2.
    // Line and bar overlap at this spot, and the colour tells which one was painted last.
    const QPoint at(int(rect[0].toDouble() + rect[2].toDouble() / 2), int(rect[1].toDouble() + rect[3].toDouble() / 2));
    QCOMPARE(shot.pixelColor(at).name(), view.Model().SeriesColor(1).name());
    // A pie beside the bars: the chart asks again and draws both kinds.
    QVERIFY(w.Chart->ChangeDouble(*w.Chart->SeriesAt(1), "Pie"));
    QVERIFY(w.Chart->IsActive());
    // The view draws the model it was given, so it has to be handed the new one after the series
    // changed its kind.
    view.SetModel(w.Chart->Model());
    QCOMPARE(int(view.Model().Series[1].Kind), int(charts::skPie));
    QVERIFY(view.grab().save(dir + "/multichart-bar-pie.png"));
    QTemporaryDir tmp;
    w.Chart->SetValue("Width", 500);
    w.Chart->SetValue("Height", 300);
    // The ending of the file name picks the format. csv, png, bmp and svg are written, wmf is
    // refused with false, and the pictures take the chart's Width and Height, 500 by 300.
    QVERIFY(w.Chart->Export(false, tmp.filePath("chart.csv")));
    QFile csv(tmp.filePath("chart.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY2(csv.readAll().contains("North,12"), "the categories and their amounts");
    QVERIFY(w.Chart->Export(false, tmp.filePath("chart.png")));
    QCOMPARE(QImage(tmp.filePath("chart.png")).size(), QSize(500, 300));
    QVERIFY(w.Chart->Export(false, tmp.filePath("chart.bmp")));
    QCOMPARE(QImage(tmp.filePath("chart.bmp")).size(), QSize(500, 300));
    QVERIFY(w.Chart->Export(false, tmp.filePath("chart.svg")));
    QVERIFY(!w.Chart->Export(false, tmp.filePath("chart.wmf")));
    QVERIFY(w.Chart->PDF(tmp.filePath("chart.pdf"), "Title=Sales"));
    QFile pdf(tmp.filePath("chart.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Searching for "/Type /Page" also finds "/Type /Pages", the node that lists the pages. The
    // second count is taken off the first, so a document of one page gives 2 - 1 = 1.
    QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
  }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(MultiChartTest)
#include "MultiChartTest.moc"
