// The spreadsheet chart and waterfall over a workbook found through a stand-in lookup: which
// series, labels, points, colours and texts a range gives, the messages of a missing spreadsheet
// or name, the notices that redraw, the series type change, the file form's round trip and the
// painted waterfall's colours.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include "SpreadSheet/SpreadSheet.h"
#include "SpreadSheetChart/SpreadSheetChart.h"
#include "zelq/charts/ChartView.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/ScriptVariables.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/StudioScriptLibrary.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

const double N = charts::NullValue();

// One worksheet with a chart and a waterfall, and a workbook that stands for "SpreadSheet1".
struct TWorld {
  // Declared before Frame, so it is destroyed after it: the charts may hold pointers into this
  // workbook for as long as they live.
  sheet::TWorkbook Book;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  TIntSpreadSheetChart* Chart = nullptr;
  TIntSpreadSheetWaterfall* Waterfall = nullptr;
  std::vector<QString> Asked;

  TWorld() {
    Book.AddSheet("Sheet 1");
    // Installed before the charts are made, so that whatever they look up from Init on goes to
    // this workbook.
    SetSheetBookLookup([this](const model::TComponent& iChart, const QString& iName) -> const sheet::TWorkbook* {
      // Charts of another frame find no spreadsheet here, which fileFormRoundTrips meets with its
      // copied worksheet. The cast is there because FrameOf takes a pointer to a non-const
      // component.
      if (model::FrameOf(const_cast<model::TComponent*>(&iChart)) != Frame.get()) return nullptr;
      Asked.push_back(iName);
      return iName.compare("SpreadSheet1", Qt::CaseInsensitive) == 0 ? &Book : nullptr;
    });
    Frame->SetName("Frame_1");
    Chart = static_cast<TIntSpreadSheetChart*>(Frame->CreateComponent("TIntSpreadSheetChart", *Frame));
    Chart->Init(Host);
    Waterfall = static_cast<TIntSpreadSheetWaterfall*>(Frame->CreateComponent("TIntSpreadSheetWaterfall", *Frame));
    Waterfall->Init(Host);
  }
  // The lookup is global and holds this object's address, so it must go before the members do. The
  // destructor's body runs ahead of their destruction.
  ~TWorld() { SetSheetBookLookup({}); }
  // Rows of typed inputs from A1; "" leaves the cell empty.
  void Fill(const std::vector<std::vector<QString>>& iRows) {
    for (std::size_t r = 0; r < iRows.size(); ++r)
      for (std::size_t c = 0; c < iRows[r].size(); ++c)
        if (!iRows[r][c].isEmpty()) Book.SetInput(0, std::int32_t(r), std::int32_t(c), iRows[r][c].toStdString());
  }
  // A failed QCOMPARE leaves just this helper: the failure is recorded, but the calling test runs
  // on.
  void Name(const char* iCaption, const char* iReference) {
    QCOMPARE(int(Book.AddName(iCaption, iReference)), int(sheet::TNameResult::Ok));
  }
};

// Empty points become JSON nulls, so a case can expect them as QJsonValue() and whole lists can be
// compared with ==.
QJsonArray Points(const charts::TChartSeries& iSeries) {
  QJsonArray a;
  for (double v : iSeries.Values) a.append(charts::IsNull(v) ? QJsonValue() : QJsonValue(v));
  return a;
}

// The folder for the painted pictures, taken from ZELQ_SCREENSHOTS or else under the temporary
// directory, and made when it is missing.
QString Shots() {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/sheet");
  QDir().mkpath(folder);
  return folder;
}

}  // namespace

class SpreadSheetChartTest : public QObject {
  Q_OBJECT
private slots:
  // Checks how a range is cut up: the first row gives titles, the first column labels, and the
  // rest one series a column. With Nulls on, the text in B3 and the empty C4 count as 0; with it
  // off they are empty points, and so is the real 0 in C3.
  void chartRangesGiveSeries() {
    struct TCase {
      const char* Name;
      const char* Reference;
      bool Nulls;
      QStringList Titles, Labels;
      std::vector<QJsonArray> Points;
    };
    // The top-left cell says "never read"; B3 holds a text, C4 nothing.
    const std::vector<std::vector<QString>> cells{
        {"never read", "Plan", "Actual"}, {"Jan", "10", "12"}, {"Feb", "text", "0"}, {"Mar", "7", ""}};
    const TCase cases[] = {
        {"two value columns",
         "='Sheet 1'!$A$1:$C$4",
         true,
         {"Plan", "Actual"},
         {"Jan", "Feb", "Mar"},
         {{10, 0, 7}, {12, 0, 0}}},
        {"nulls off: zeros and texts are empty points",
         "='Sheet 1'!$A$1:$C$4",
         false,
         {"Plan", "Actual"},
         {"Jan", "Feb", "Mar"},
         {{10, QJsonValue(), 7}, {12, QJsonValue(), QJsonValue()}}},
        {"one column: no series", "='Sheet 1'!$A$1:$A$4", true, {}, {"Jan", "Feb", "Mar"}, {}},
        {"one row: titles, no points", "='Sheet 1'!$A$1:$C$1", true, {"Plan", "Actual"}, {}, {{}, {}}},
        {"whole columns stop at the used cells",
         "='Sheet 1'!$A:$B",
         true,
         {"Plan"},
         {"Jan", "Feb", "Mar"},
         {{10, 0, 7}}},
    };
    for (const TCase& c : cases) {
      // A fresh worksheet for each case, so no series or name is carried over from the case
      // before.
      TWorld w;
      w.Fill(cells);
      w.Name("Range", c.Reference);
      w.Chart->SetValue("Nulls", c.Nulls);
      // The blanks around the value are dropped before it is stored, and "range" finds the name
      // "Range", as upper and lower case don't matter.
      w.Chart->SetValue("DefinedName", " SpreadSheet1=range ");
      const QByteArray n = c.Name;
      QVERIFY2(w.Chart->LastMessage().isEmpty(), n);
      QCOMPARE(w.Chart->Value("DefinedName").toString(), QString("SpreadSheet1=range"));
      const charts::TChartModel m = w.Chart->Model();
      QStringList titles;
      std::vector<QJsonArray> points;
      for (const auto& s : m.Series) {
        titles << s.Caption;
        points.push_back(Points(s));
        QVERIFY2(s.Kind == charts::skBar, n);
      }
      QVERIFY2(titles == c.Titles, n);
      QVERIFY2(m.Categories == c.Labels, n);
      QVERIFY2(points == c.Points, n);
      // The series are components of the chart, named apart.
      for (model::TComponent* s : w.Chart->Series()) QVERIFY2(s->ClassName() == "TBarSeries", n);
    }
  }

  // Each case first draws a good range and then switches to a bad one, so it shows that old points
  // are cleared and not merely that a new chart is empty.
  void missingSpreadsheetOrNameLeavesItEmpty() {
    struct TCase {
      const char* DefinedName;
      QString Message;
    };
    const TCase cases[] = {
        {"Other=Range", "Invalid spreadsheet \"Other\"."},
        {"SpreadSheet1=Missing", "Invalid spreadsheet name \"Missing\"."},
        {"SpreadSheet1", "Invalid spreadsheet name \"\"."},
        // A name whose sheet is gone cannot be read: empty without a message.
        {"SpreadSheet1=Gone", ""},
    };
    for (const TCase& c : cases) {
      TWorld w;
      w.Fill({{"", "A"}, {"x", "1"}});
      w.Name("Range", "='Sheet 1'!$A$1:$B$2");
      w.Book.AddSheet("Temp");
      // The name is added while its sheet exists and the sheet is then removed, which leaves a
      // known name with a reference that can't be read.
      w.Name("Gone", "=Temp!$A$1:$B$2");
      w.Book.RemoveSheet(1);
      w.Chart->SetValue("DefinedName", "SpreadSheet1=Range");
      QCOMPARE(w.Chart->Model().Series.size(), std::size_t(1));
      model::TRecordingPrompt prompt;
      // Catches the messages that would otherwise go to the user. It is reset before the
      // comparisons, because a failing QCOMPARE returns at once and would leave the host pointing
      // at a dead local.
      model::DataHost().Prompt = &prompt;
      w.Chart->SetValue("DefinedName", c.DefinedName);
      w.Waterfall->SetValue("DefinedName", c.DefinedName);
      model::DataHost().Prompt = nullptr;
      QCOMPARE(w.Chart->LastMessage(), c.Message);
      QCOMPARE(w.Waterfall->LastMessage(), c.Message);
      // Two messages, one from the chart and one from the waterfall, or none for the unreadable
      // reference.
      QCOMPARE(prompt.Messages.size(), c.Message.isEmpty() ? 0 : 2);
      QVERIFY(w.Chart->Model().Categories.isEmpty());
      // The chart may keep its series components, but they must hold no values.
      for (const auto& s : w.Chart->Model().Series) QVERIFY(s.Values.empty());
      QVERIFY(w.Waterfall->Steps().empty());
    }
  }

  void noticesOfItsSpreadsheetRedraw() {
    TWorld w;
    w.Fill({{"", "A"}, {"x", "1"}});
    w.Name("Range", "='Sheet 1'!$A$1:$B$2");
    w.Chart->SetValue("DefinedName", "SpreadSheet1=Range");
    w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Range");
    // The input goes straight into the workbook and sends no notice, so both charts still show 1
    // until one arrives.
    w.Book.SetInput(0, 1, 1, "5");
    const auto notice = [&](model::TMessengerKind iKind, const QString& iSheet) {
      model::TMessenger m;
      m.Kind = iKind;
      m.Parameter1 = iSheet;
      w.Chart->Messenger(m);
      w.Waterfall->Messenger(m);
    };
    // A change of another spreadsheet must not redraw. The next notice names the right one with
    // blanks around it and in lower case, and still has to match.
    notice(model::mkSpreadSheetChange, "SpreadSheet2");
    QCOMPARE(w.Chart->Model().Series[0].Values, std::vector<double>{1});
    QCOMPARE(w.Waterfall->Steps().back().Amount, 1.0);
    notice(model::mkSpreadSheetChange, " spreadsheet1 ");
    QCOMPARE(w.Chart->Model().Series[0].Values, std::vector<double>{5});
    QCOMPARE(w.Waterfall->Steps().back().Amount, 5.0);
    w.Book.SetInput(0, 1, 1, "6");
    // A refresh notice names no spreadsheet and redraws nonetheless.
    notice(model::mkFrameRefresh, "");
    QCOMPARE(w.Chart->Model().Series[0].Values, std::vector<double>{6});
    // While the worksheet loads nothing is drawn; its loaded notice draws.
    w.Book.SetInput(0, 1, 1, "7");
    // Refreshing during loading must leave the old 6 in place. The 7 appears with the loaded
    // notice, once the loading state is off.
    w.Frame->SetLoading(true);
    notice(model::mkFrameRefresh, "");
    QCOMPARE(w.Chart->Model().Series[0].Values, std::vector<double>{6});
    w.Frame->SetLoading(false);
    notice(model::mkFrameLoaded, "");
    QCOMPARE(w.Chart->Model().Series[0].Values, std::vector<double>{7});
  }

  // Changes the middle one of three series, so that a wrong place would show. The new component
  // must stand at index 1 and take the values 2 and 5 of column B.
  void changeSeriesKeepsPlaceAndValues() {
    TWorld w;
    w.Fill({{"", "A", "B", "C"}, {"x", "1", "2", "3"}, {"y", "4", "5", "6"}});
    w.Name("Range", "='Sheet 1'!$A$1:$D$3");
    w.Chart->SetValue("DefinedName", "SpreadSheet1=Range");
    const std::vector<model::TComponent*> before = w.Chart->Series();
    QCOMPARE(before.size(), std::size_t(3));
    before[1]->SetValue("SeriesColor", 255);
    before[1]->SetValue("ValueFormat", "0.00");
    // Cleared here so that the modified state checked below can come from ChangeSeries alone.
    w.Frame->SetModified(false);
    model::TComponent* pie = w.Chart->ChangeSeries(*before[1], "Pie");
    QVERIFY(pie);
    QVERIFY(w.Frame->Modified());
    const std::vector<model::TComponent*> after = w.Chart->Series();
    QCOMPARE(after.size(), std::size_t(3));
    QCOMPARE(after[1], pie);
    QCOMPARE(pie->ClassName(), QString("TPieSeries"));
    // The colour set by hand is carried over, but the value format 0.00 is not: it belongs to the
    // look, which the new type replaces.
    QCOMPARE(pie->Value("SeriesColor").toLongLong(), 255);
    QCOMPARE(pie->Value("ValueFormat").toString(), QString("#,##0"));
    QCOMPARE(pie->Value("PercentFormat").toString(), QString("#,##0.0 %"));
    const charts::TChartModel m = w.Chart->Model();
    QCOMPARE(m.Series[1].Kind, charts::skPie);
    QCOMPARE(m.Series[1].Caption, QString("B"));
    QCOMPARE(m.Series[1].Values, (std::vector<double>{2, 5}));
    // Another type word changes nothing; the change is one undo step.
    QVERIFY(!w.Chart->ChangeSeries(*pie, "Donut"));
    const QString pieName = pie->Name();
    QVERIFY(w.Frame->Undo());
    // From here on the chart is reached by its name. The bar series must be back in the middle,
    // and the pie must be gone from the worksheet.
    model::TComponent* back = w.Frame->FindComponent("SpreadSheetChart");
    QVERIFY(back && back->Children().size() == 3);
    QCOMPARE(back->Children()[1]->ClassName(), QString("TBarSeries"));
    QVERIFY(!w.Frame->FindComponent(pieName));
  }

  void waterfallSteps() {
    // Amounts 100, -30, -120, 80: rise, fall, fall across zero, rise across zero.
    TWorld w;
    w.Fill({{"Start", "100"}, {"Costs", "-30"}, {"Loss", "-120"}, {"Gain", "80"}});
    w.Name("Steps", "='Sheet 1'!$A$1:$B$4");
    w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Steps");
    const charts::TChartModel m = w.Waterfall->Model();
    QCOMPARE(m.Series.size(), std::size_t(6));
    QCOMPARE(m.Categories, (QStringList{"Start", "Costs", "Loss", "Gain"}));
    // The totals run 100, 70, -50, 30. Costs falls from 100 to 70: an invisible base of 70 with a
    // bar of 30 on it. Loss falls from 70 to -50 and is split at zero into 70 above and -50 below.
    // Gain climbs from -50 to 30, so it is split into 30 above and -50 below. A bar that touches
    // or crosses zero needs no base.
    const std::vector<QJsonArray> expected{{0, 0, 0, 0},      {100, 70, -50, 30}, {0, 70, 0, 0},
                                           {100, 30, 70, 30}, {0, 0, 0, 0},       {0, 0, -50, -50}};
    for (std::size_t s = 0; s < 6; ++s) QVERIFY2(Points(m.Series[s]) == expected[s], qPrintable(QString::number(s)));
    // Each text on the part that ends at the new total.
    QCOMPARE(m.Series[3].Captions, (std::vector<QString>{"100", "-30", "", "80"}));
    QCOMPARE(m.Series[5].Captions, (std::vector<QString>{"", "", "-120", ""}));
    QCOMPARE(w.Waterfall->Steps()[2].Total, -50.0);
    const QColor green(0x00, 0xB0, 0x50), red(0xC0, 0x00, 0x00);
    // The colour follows the sign of the amount and not the side of zero, so both parts of a split
    // bar share it.
    QCOMPARE(m.Series[3].Colors, (std::vector<QColor>{green, red, red, green}));
    QCOMPARE(m.Series[5].Colors[2], red);
    // A base has no colour of its own and comes out with alpha 0.
    QCOMPARE(m.Series[2].Colors[1].alpha(), 0);
    QVERIFY(m.Series[2].Transparent && m.Series[4].Transparent);
    QVERIFY(m.Series[0].Stairs && m.Series[1].Stairs);
    QVERIFY(!m.Legend);
    // Nulls off: a zero row makes no bar, no line point and no step.
    w.Book.SetInput(0, 1, 1, "0");
    w.Waterfall->SetValue("Nulls", false);
    QCOMPARE(w.Waterfall->Model().Categories, (QStringList{"Start", "Loss", "Gain"}));
    // Without the Costs row the totals are 100, then 100 - 120 = -20, then -20 + 80 = 60.
    QCOMPARE(Points(w.Waterfall->Model().Series[1]), (QJsonArray{100, -20, 60}));
  }

  // One row from zero to 1250 is enough here: its whole bar is the first point of series 3. The
  // third column replaces the bar's text and the fourth its colour.
  void waterfallTextsAndColours() {
    struct TCase {
      const char* Name;
      QString Text, Color;  // the third and fourth columns' inputs; "" none
      QString Shown;
      QColor Bar;
    };
    const QColor green(0x00, 0xB0, 0x50);
    // Colour numbers put red in the lowest byte: $0000FF is pure red, and 65280, hexadecimal FF00,
    // is pure green. An unknown word leaves the bar without a colour, while bad digits or a
    // fraction fall back to the rising colour.
    const TCase cases[] = {
        {"no columns of its own", "", "", "1,250", green},
        {"a number text in the format", "2500.4", "", "2,500", green},
        {"a text as it is", "Total", "", "Total", green},
        {"$ and blue-green-red digits", "", "$0000FF", "1,250", QColor(255, 0, 0)},
        {"a colour name", "", "Navy", "1,250", QColor(0, 0, 128)},
        {"an integer colour", "", "65280", "1,250", QColor(0, 255, 0)},
        {"an unknown word: no colour", "", "nonsense", "1,250", QColor(Qt::transparent)},
        {"bad hexadecimal digits: the rising colour", "", "$XYZ", "1,250", green},
        {"a fraction: the rising colour", "", "1.5", "1,250", green},
    };
    for (const TCase& c : cases) {
      TWorld w;
      w.Fill({{"Sales", "1250", c.Text, c.Color}});
      w.Name("Steps", "='Sheet 1'!$A$1:$D$1");
      w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Steps");
      const charts::TChartModel m = w.Waterfall->Model();
      const QByteArray n = c.Name;
      QVERIFY2(m.Series[3].Captions == std::vector<QString>{c.Shown}, n + " " + m.Series[3].Captions[0].toUtf8());
      QVERIFY2(m.Series[3].Colors[0] == c.Bar, n + " " + m.Series[3].Colors[0].name(QColor::HexArgb).toUtf8());
    }
    // Its own colours for falling and rising bars without colours of their own.
    TWorld w;
    w.Fill({{"a", "5"}, {"b", "-2"}});
    w.Name("Steps", "='Sheet 1'!$A$1:$B$2");
    // In the same byte order FF0000 is blue and 00FFFF is red plus green, so yellow. The first bar
    // rises to 5, and the second falls to 3 on a base of 3.
    w.Waterfall->SetValue("PositiveColor", 0xFF0000);
    w.Waterfall->SetValue("NegativeColor", 0x00FFFF);
    w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Steps");
    QCOMPARE(w.Waterfall->Model().Series[3].Colors, (std::vector<QColor>{QColor(0, 0, 255), QColor(255, 255, 0)}));
  }

  // Stairs and ZeroLine read and write the Active state of the second and first series, so a
  // change through the chart must show in the series, the model and the file text.
  void waterfallSeriesAndSwitches() {
    TWorld w;
    w.Fill({{"a", "5"}, {"b", "-2"}});
    w.Name("Steps", "='Sheet 1'!$A$1:$B$2");
    w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Steps");
    QCOMPARE(w.Waterfall->Value("Stairs").toBool(), true);
    QCOMPARE(w.Waterfall->Value("ZeroLine").toBool(), true);
    QVERIFY(w.Waterfall->SetValue("Stairs", false));
    QCOMPARE(w.Waterfall->Series()[1]->Value("Active").toBool(), false);
    QCOMPARE(w.Waterfall->Model().Series[1].Visible, false);
    QCOMPARE(w.Waterfall->Model().Series[0].Visible, true);
    // The switch lives in the series: it is not written with the chart.
    const QString text = w.Frame->ToText();
    QVERIFY(!text.contains("Stairs"));
    QVERIFY(text.contains("Active = False"));
    // Series changed by hand are rebuilt to the six at the next redraw.
    w.Frame->DeleteComponent(w.Waterfall->Series()[4]);
    // One bar is removed and a pie added, so the chart again holds six children. Comparing the
    // number of series would miss this; their classes in order have to be compared.
    w.Frame->CreateComponent("TPieSeries", *w.Waterfall);
    model::TMessenger refresh;
    refresh.Kind = model::mkFrameRefresh;
    w.Waterfall->Messenger(refresh);
    QStringList classes;
    for (model::TComponent* s : w.Waterfall->Series()) classes << s->ClassName();
    QCOMPARE(classes,
             (QStringList{"TLineSeries", "TLineSeries", "TBarSeries", "TBarSeries", "TBarSeries", "TBarSeries"}));
    QCOMPARE(w.Waterfall->Steps().size(), std::size_t(2));
  }

  void spreadsheetOnTheWorksheetRedrawsItsCharts() {
    SetSheetBookLookup({});
    auto frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* sheet = qobject_cast<TIntSpreadSheet*>(frame->CreateComponent("TIntSpreadSheet", *frame));
    QVERIFY(sheet);
    frame->RenameComponent(*sheet, "Sales");
    sheet::TWorkbook& book = sheet->Book();
    // Row and column count from 0, so these inputs fill B1, A2, B2, A3 and B3. B3 is a formula, so
    // the charts must read its computed value: 4 * 2 = 8.
    book.SetInput(0, 0, 1, "Amount");
    book.SetInput(0, 1, 0, "North");
    book.SetInput(0, 1, 1, "4");
    book.SetInput(0, 2, 0, "South");
    book.SetInput(0, 2, 1, "=B2*2");
    QCOMPARE(int(book.AddName("Chart", "=" + book.Sheet(0).Caption() + "!$A$1:$B$3")), int(sheet::TNameResult::Ok));
    // This name starts a row below the chart's, since a waterfall has no title row. Its last total
    // is 4 + 8 = 12.
    QCOMPARE(int(book.AddName("Steps", "=" + book.Sheet(0).Caption() + "!$A$2:$B$3")), int(sheet::TNameResult::Ok));
    sheet->BookChanged();
    auto* chart = static_cast<TIntSpreadSheetChart*>(frame->CreateComponent("TIntSpreadSheetChart", *frame));
    auto* waterfall =
        static_cast<TIntSpreadSheetWaterfall*>(frame->CreateComponent("TIntSpreadSheetWaterfall", *frame));
    chart->Init(host);
    waterfall->Init(host);
    chart->SetValue("DefinedName", "sales=chart");
    waterfall->SetValue("DefinedName", "Sales=Steps");
    QCOMPARE(chart->Model().Series.at(0).Values, (std::vector<double>{4, 8}));
    QCOMPARE(waterfall->Steps().back().Total, 12.0);
    // A changed value reaches the charts with the spreadsheet's notice.
    book.SetInput(0, 1, 1, "5");
    // Neither chart is touched directly: the spreadsheet's own notice must reach both. B2 is now
    // 5, B3 becomes 10, and the total is 15.
    sheet->Refresh({});
    QCOMPARE(chart->Model().Series.at(0).Values, (std::vector<double>{5, 10}));
    QCOMPARE(waterfall->Steps().back().Total, 15.0);
  }

  // Writes the worksheet as text, compares it with the kept file, then reads it into a second
  // worksheet and writes it again. The few pieces checked first show more clearly what is absent
  // than a difference in the whole text.
  void fileFormRoundTrips() {
    TWorld w;
    w.Fill({{"", "A", "B"}, {"x", "1", "2"}});
    w.Name("Range", "='Sheet 1'!$A$1:$C$2");
    w.Chart->SetValue("DefinedName", "SpreadSheet1=Range");
    w.Chart->ChangeSeries(*w.Chart->Series()[0], "Line");
    w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Range");
    w.Waterfall->SetValue("Format", "0.0");
    w.Waterfall->SetValue("NegativeColor", 255);
    const QString text = w.Frame->ToText();
    for (const char* piece :
         {"object SpreadSheetChart: TIntSpreadSheetChart", "DefinedName = 'SpreadSheet1=Range'", ": TLineSeries",
          ": TBarSeries", "Title = 'B'", "object SpreadSheetWaterfall: TIntSpreadSheetWaterfall", "Format = '0.0'",
          "NegativeColor = 255", "MultiBar = mbStacked", "Transparency = 100"})
      QVERIFY2(text.contains(piece), qPrintable(piece + QString("\n") + text));
    const QString golden =
        ZELQ_SOURCE_DIR "/studio/components/charts/SpreadSheetChart/tests/data/SpreadSheetCharts.txt";
    // With ZELQ_WRITE_GOLDEN set, the kept file is rewritten before it is read back, so the
    // comparison then matches by design. Look at the file's changes before keeping them.
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(golden);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QFile in(golden);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(text, QString::fromUtf8(in.readAll()));
    // The lookup gives this second worksheet no workbook, so its series and titles have to come
    // from the text and not from a redraw.
    auto copy = NewStudioFrame();
    copy->SetName("Frame_1");
    QString error;
    QVERIFY2(copy->FromText(text, &error), qPrintable(error));
    QCOMPARE(copy->ToText(), text);
  }

  // On the worksheet a left click alone on a point leaves its label for the scripts (a chart's
  // label cell, a waterfall step's label; the waterfall's lines have none, nor has an empty
  // label cell); any other press leaves the last one.
  void aClickLeavesItsLabelForTheScripts() {
    TWorld w;
    w.Fill({{"", "Plan"}, {"Jan", "10"}, {"", "4"}, {"Mar", "7"}});
    w.Name("Plan", "='Sheet 1'!$A$1:$B$4");
    w.Name("Steps", "='Sheet 1'!$A$2:$B$4");
    w.Chart->SetValue("DefinedName", "SpreadSheet1=Plan");
    w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Steps");
    // The charts are 300 high and start at 0 and 320, so they don't overlap and both fit into the
    // view's 700 pixels.
    int top = 0;
    for (model::TComponent* chart :
         {static_cast<model::TComponent*>(w.Chart), static_cast<model::TComponent*>(w.Waterfall)}) {
      chart->SetValue("Top", top);
      chart->SetValue("Width", 500);
      chart->SetValue("Height", 300);
      top += 320;
    }
    widgets::TWorksheetView sheet(*w.Frame, StudioGui());
    sheet.resize(640, 700);
    sheet.show();
    // The points' places on the screen are asked for below, so the window must be shown and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    const struct {
      TSheetChart* Chart;
      int Series, Point;
      Qt::MouseButton Button;
      Qt::KeyboardModifiers Keys;
      QString Label;
    } cases[] = {
        {w.Chart, 0, 0, Qt::LeftButton, Qt::NoModifier, "Jan"},
        {w.Chart, 0, 2, Qt::LeftButton, Qt::NoModifier, "Mar"},
        {w.Chart, 0, 1, Qt::LeftButton, Qt::NoModifier, ""},
        {w.Chart, 0, 0, Qt::RightButton, Qt::NoModifier, "before"},
        {w.Chart, 0, 0, Qt::LeftButton, Qt::ShiftModifier, "before"},
        {w.Chart, 0, 0, Qt::LeftButton, Qt::ControlModifier, "before"},
        {w.Chart, 0, 0, Qt::LeftButton, Qt::MetaModifier, "before"},
        // Jan rises from 0 to 10 (series 3), the empty label's 4 and Mar's 7 on bases (series 2).
        {w.Waterfall, 3, 0, Qt::LeftButton, Qt::NoModifier, "Jan"},
        {w.Waterfall, 3, 2, Qt::LeftButton, Qt::NoModifier, "Mar"},
        {w.Waterfall, 1, 2, Qt::LeftButton, Qt::NoModifier, ""},
        {w.Waterfall, 3, 0, Qt::LeftButton, Qt::ControlModifier, "before"},
    };
    for (const auto& c : cases) {
      // The view is found under the component's name, not under the name its constructor gave it.
      auto* view = sheet.findChild<charts::TChartView*>(c.Chart->Name());
      QVERIFY(view);
      // A mark that no cell holds. If it is still there after a click, that click left the script
      // variable alone; an empty label overwrites it with "".
      SetScriptText(kSeriesLabel, "before");
      const std::vector<QRectF> rects = view->PointRects(c.Series);
      // Guards the index and makes sure the point has an area to click on, as an empty rectangle's
      // centre would prove nothing.
      QVERIFY(std::size_t(c.Point) < rects.size() && !rects[std::size_t(c.Point)].isEmpty());
      QTest::mouseClick(view, c.Button, c.Keys, rects[std::size_t(c.Point)].center().toPoint());
      QCOMPARE(QString::fromStdString(SharedScriptVariable(kSeriesLabel).AsString()), c.Label);
      // Ignored clicks are left out here: ClickedLabel keeps the label of an earlier case, for
      // example "" after the click on the point without a label.
      if (c.Label != "before") QCOMPARE(c.Chart->ClickedLabel(), c.Label);
    }
  }

  // Checks the painted pixels themselves, which the model's colours alone can't prove, and then
  // the data the view reports as shown.
  void paintedWaterfall() {
    TWorld w;
    // Totals 100, 70, -50, -60, 20; the second bar in its own colour.
    w.Fill({{"Start", "100"}, {"Costs", "-30", "", "$00A5FF"}, {"Loss", "-120"}, {"More", "-10"}, {"Gain", "80"}});
    w.Name("Steps", "='Sheet 1'!$A$1:$D$5");
    w.Waterfall->SetValue("DefinedName", "SpreadSheet1=Steps");
    charts::TChartView view;
    view.resize(640, 400);
    view.SetModel(w.Waterfall->Model());
    const QImage image = view.Picture(view.size());
    QVERIFY(image.save(Shots() + "/waterfall.png"));
    const auto at = [&](int iSeries, int iPoint) {
      const QRectF r = view.PointRects(iSeries)[std::size_t(iPoint)];
      // The sample lies a quarter of the width right of the bar's centre, so in a bar 40 pixels
      // wide it is 10 pixels off the middle and still well inside.
      return image.pixelColor((r.center() + QPointF(r.width() / 4, 0)).toPoint());
    };
    QCOMPARE(at(3, 0), QColor(0x00, 0xB0, 0x50));
    // $00A5FF holds blue 00, green A5 and red FF, which is FFA500 in the usual order.
    QCOMPARE(at(3, 1), QColor(0xFF, 0xA5, 0x00));
    QCOMPARE(at(3, 2), QColor(0xC0, 0x00, 0x00));
    // Loss goes from 70 to -50, so its parts on both sides of zero must be red. Gain, from -60 to
    // 20, is checked the same way in green.
    QCOMPARE(at(5, 2), QColor(0xC0, 0x00, 0x00));
    QCOMPARE(at(5, 3), QColor(0xC0, 0x00, 0x00));
    QCOMPARE(at(3, 4), QColor(0x00, 0xB0, 0x50));
    QCOMPARE(at(5, 4), QColor(0x00, 0xB0, 0x50));
    // The bases show the ground.
    QCOMPARE(at(2, 1), QColor(Qt::white));
    // More falls from -50 to -60, so its base fills the stretch from zero to -50 below the line
    // and must stay invisible, like the one under Costs above it.
    QCOMPARE(at(4, 3), QColor(Qt::white));
    const QJsonArray series = view.ShownData()["series"].toArray();
    QCOMPARE(series[3].toObject()["colors"].toArray()[1].toString(), QString("#FFA500"));
    // The base reports no colour at all, while the painted bar beside it reports its own. The text
    // -120 belongs to the lower part, where the Loss bar ends.
    QVERIFY(series[2].toObject()["colors"].toArray()[1].isNull());
    QCOMPARE(series[5].toObject()["marks"].toArray()[2].toString(), QString("-120"));
    QCOMPARE(series[1].toObject()["active"].toBool(), true);
  }
};

QTEST_MAIN(SpreadSheetChartTest)
#include "SpreadSheetChartTest.moc"
