// A worksheet with a table view, an items filter and a spreadsheet, read from and saved to a
// scripted server: the spreadsheet's cells and bound range follow the view's results while every
// request on the wire is the view's own; saving sends the workbook's text.
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QtTest>

#include "ScriptedServer.h"
#include "SpreadSheet/SpreadSheet.h"
#include "Table/Table.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// The folder comes from ZELQ_SCREENSHOTS, or is the temporary folder when that is not set, and is
// made if missing.
QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// A result as the server would send it, all values as text. The region is written twice, as in
// "North=North"; the cells show it once, as North.
TScriptedTable Sales(const std::vector<std::pair<std::string, std::string>>& iRows) {
  TScriptedTable t{{"Region:String", "Amount:Double"}, {}};
  for (const auto& [region, amount] : iRows) t.Records.push_back({region + "=" + region, amount});
  return t;
}

// The worksheet's text, made once by building it as a designer would.
QString WorksheetText(QString& oView) {
  // The frame lives only in this function. Its text is what the test goes on with, and oView hands
  // out the view's given name, needed later to find the view in the loaded frame.
  TRecordingDesignHost host;
  std::unique_ptr<TFrame> frame = NewStudioFrame();
  auto* table = qobject_cast<TIntTable*>(frame->CreateComponent("TIntTable", *frame, "Table"));
  table->Init(host);
  TIntTableView* view = table->GetView();
  oView = view->Name();
  view->SetValue("Table", "Sales");
  view->AddColumn(client::fkDimension, client::fcSum, "Region", QString());
  view->AddColumn(client::fkDouble, client::fcSum, "Amount", QString());
  TComponent* filter = frame->CreateComponent("TIntItemsFilter", *frame, "Regions");
  filter->SetValue("Reference", "Region");
  // Ties the filter to the view, so that choosing items makes the view ask the server again.
  view->AddFilter("Regions");
  auto* sheet = qobject_cast<TIntSpreadSheet*>(frame->CreateComponent("TIntSpreadSheet", *frame, "Sheet"));
  sheet->Init(host);
  sheet::TWorkbook& b = sheet->Book();
  const std::string v = oView.toStdString();
  // Positions count from zero: row 2 is the pattern for a record, E1 counts the records, E2 shows
  // the filter's choice and E3 sums the amounts.
  for (const auto& [row, column, input] :
       std::vector<std::tuple<int, int, std::string>>{{0, 0, "#"},
                                                      {0, 1, "Region"},
                                                      {0, 2, "Amount"},
                                                      {1, 0, "1"},
                                                      {1, 1, "=XRECORD(\"" + v + "\";\"Region\";A2)"},
                                                      {1, 2, "=XRECORD(\"" + v + "\";\"Amount\";A2)"},
                                                      {0, 4, "=XCOUNT(\"" + v + "\")"},
                                                      {1, 4, "=XTEXT(\"Regions\")"},
                                                      {2, 4, "=XSUM(\"" + v + "\";\"Amount\")"}})
    b.SetInput(0, row, column, input);
  b.AddName("Rows", "=Sheet1!$A$2:$C$2");
  sheet->AddDataset("Rows", oView);
  sheet->BookChanged();
  return frame->ToText();
}

// One record a line, for GET FILE. A text ending in a line break splits into one empty piece too
// many, which is dropped: "a\r\nb\r\n" gives two records, not three.
TScriptedTable FileTable(const QString& iText) {
  TScriptedTable t{{"Text:String"}, {}};
  for (const QString& line : iText.split("\r\n")) t.Records.push_back({line.toStdString()});
  if (!t.Records.empty() && t.Records.back().front().empty()) t.Records.pop_back();
  return t;
}

// The worksheet already loaded from the scripted server. Server is declared before Frame, so the
// frame is destroyed first, while the connection it was loaded over still exists.
struct TWorld {
  TScriptedServer Server;
  QString ViewName;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  // Belongs to Frame. It stays null when the component was not found, so a test checks it before
  // calling Shown, Rows or Reference.
  TIntSpreadSheet* Sheet = nullptr;
  TWorld() {
    const QString text = WorksheetText(ViewName);
    // Both answers have to be in place before the load, which asks for the file and then for the
    // view's records.
    Server.Answer("GET FILE", FileTable(text));
    Server.Answer("CONSOLIDATE RECORDS", Sales({{"North", "120"}, {"South", "-20"}}));
    // Empties the list of requests, so that the first TakeViewRequests tells only what the load
    // sent.
    Server.Take();
    data::TLoadSteps steps;
    steps.DirectRefreshClasses = StudioDirectClasses();
    const bool loaded =
        data::LoadFrameFile(*Frame, "Studio\\Sheet", Server.Connection, Server.Runner, &Server.Prompt, steps);
    if (!loaded) qWarning() << Server.Prompt.Messages;
    Sheet = qobject_cast<TIntSpreadSheet*>(Frame->FindComponent("Sheet"));
  }
  // Reads the workbook and not a window, so it works before any view is shown.
  QString Shown(int iRow, int iColumn) {
    return sheetview::ShownText(Sheet->Book().Value(0, iRow, iColumn), QLocale::c());
  }
  // Starts at sheet row 2, below the headings. An empty row comes out as two blanks; asking for
  // one row more than there are records thus proves that nothing follows them.
  QStringList Rows(int iCount) {
    QStringList out;
    for (int r = 1; r <= iCount; ++r) out << Shown(r, 0) + " " + Shown(r, 1) + " " + Shown(r, 2);
    return out;
  }
  // The name Rows must exist, as the result of FindName is used unchecked.
  QString Reference() { return QString::fromStdString(Sheet->Book().NameReference(*Sheet->Book().FindName("Rows"))); }
  // The requests since the last call; each must be the view's own.
  QStringList TakeViewRequests() {
    // Gives the first line of each request. A line with spreadsheet content outside GET FILE adds
    // a word of its own, so the comparison with the expected list fails and shows that line.
    QStringList words;
    for (const auto& lines : Server.Take()) {
      words << QString::fromStdString(lines.front());
      if (lines.front() == "GET FILE") continue;
      for (const std::string& l : lines)
        if (l.find("XRECORD(") != std::string::npos || l.find("XTEXT(") != std::string::npos ||
            l.find("Sheet1") != std::string::npos || l.find("ZELQBOOK") != std::string::npos)
          words << "sheet line: " + QString::fromStdString(l);
    }
    return words;
  }
};

}  // namespace

class SpreadSheetWindowTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void followsTheViewWithoutRequestsOfItsOwn() {
    TWorld w;
    QVERIFY(w.Sheet);
    const QStringList opened = w.TakeViewRequests();
    // One query is enough, though four formulas name the view: they are worked out from its result
    // and send nothing themselves.
    QCOMPARE(opened, (QStringList{"GET FILE", "CONSOLIDATE RECORDS"}));
    QCOMPARE(w.Rows(3), (QStringList{"1 North 120", "2 South -20", "  "}));
    QCOMPARE(w.Reference(), QString("='Sheet1'!$A$2:$C$3"));
    QCOMPARE(w.Shown(0, 4), QString("2"));
    // 120 and -20 make 100.
    QCOMPARE(w.Shown(2, 4), QString("100"));
    QCOMPARE(w.Shown(1, 4), QString());  // nothing chosen

    // If the sheet has no view yet, one is made here and owned by shown, which is destroyed before
    // w and so before the sheet it displays. A view the sheet already has is left to its owner.
    sheetview::TSheetView* view = w.Sheet->View();
    std::unique_ptr<QWidget> shown;
    if (!view) {
      view = MakeSpreadSheetView(*w.Sheet, nullptr);
      shown.reset(view);
    }
    view->resize(460, 200);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));

    // Refresh: the view asks again, the range grows.
    w.Server.Answer("CONSOLIDATE RECORDS", Sales({{"North", "120"}, {"South", "-20"}, {"West", "7"}}));
    TIntTableView* table = qobject_cast<TIntTableView*>(w.Frame->FindComponent(w.ViewName));
    QVERIFY(table);
    // The new answer is checked without waiting, so the request and the update of the cells must
    // be done when Connect returns.
    table->Connect();
    QCOMPARE(w.TakeViewRequests(), QStringList{"CONSOLIDATE RECORDS"});
    QCOMPARE(w.Rows(4), (QStringList{"1 North 120", "2 South -20", "3 West 7", "  "}));
    QCOMPARE(w.Shown(0, 4), QString("3"));
    QVERIFY(view->grab().save(ShotPath("spreadsheet-window")));
    QCOMPARE(view->ShownData().value("readOnly").toBool(), true);

    // A filter change reruns the view alone; the range shrinks to its one record.
    w.Server.Answer("CONSOLIDATE RECORDS", Sales({{"North", "120"}}));
    IFilter* regions = FilterOf(w.Frame->FindComponent("Regions"));
    QVERIFY(regions);
    QVERIFY(regions->SetFilterItems({"North"}));
    // This rerun may come later through the event loop, so the count is waited for. The requests
    // are taken only afterwards, or the query could be missed.
    QTRY_COMPARE(w.Shown(0, 4), QString("1"));
    const QStringList after = w.TakeViewRequests();
    QCOMPARE(after, QStringList{"CONSOLIDATE RECORDS"});
    QCOMPARE(w.Rows(2), (QStringList{"1 North 120", "  "}));
    // From three rows back to the single pattern row.
    QCOMPARE(w.Reference(), QString("='Sheet1'!$A$2:$C$2"));
    QCOMPARE(w.Shown(1, 4), QString("North"));

    // Saving sends the workbook's text with the worksheet.
    QVERIFY(data::SaveFrameFile(*w.Frame, "Studio\\Sheet", w.Server.Connection, w.Server.Runner, &w.Server.Prompt));
    const auto saved = w.Server.Take();
    // Saving is one request only; the view is not asked again for it.
    QCOMPARE(saved.size(), std::size_t(1));
    QCOMPARE(saved.front().front(), std::string("SET FILE"));
    bool data = false;
    // Looks through the whole request, since the place of the workbook's data within the
    // worksheet's text does not matter here.
    for (const std::string& l : saved.front()) data = data || l.find("Data = {") != std::string::npos;
    QVERIFY(data);
  }
};

QTEST_MAIN(SpreadSheetWindowTest)
#include "SpreadSheetWindowTest.moc"
