// The command result preview on a command filled from a scripted reply: one column per field
// by its type, the number formats of the decimal places, the toggles and their settings, the
// print link's page setup and footer, and the export of what it shows.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <set>

#include "../../../client/tests/FakeServer.h"
#include "zelq/studio/CommandPreviewForm.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/print/ReportLinks.h"

using namespace zelq;
using namespace std::chrono_literals;
using client::test::TFakeRequest;
using client::test::TFakeServer;
using client::test::TReplyBuilder;
using studio::TCommandPreviewForm;
using Model = data::TGroupTreeModel;

namespace {

// Saves a picture of the widget as a PNG file, in the folder named by ZELQ_SCREENSHOTS or else in
// the temporary folder. The result of save is not checked, so a picture that cannot be written
// does not fail a test.
void Shoot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  // Shown first, so that the status bar and its grip are laid out as a user sees them.
  iWidget.show();
  // Handles the pending layout and paint events before the picture is taken.
  QCoreApplication::processEvents();
  iWidget.grab().save(dir + "/" + iName + ".png");
}

// Region (text), Amount (Double), Count (Integer), Big (Int64), Paid (Boolean).
client::test::TBytes SalesReply(int iRecords = 3) {
  // The reply lists the field count, then a name and a type for each field, so a count of 5 is
  // followed by ten strings. After that come the record count and the values in field order, which
  // must match the declared types.
  TReplyBuilder b;
  b.String("Fields").Integer(5);
  for (const char* f : {"Region", "String", "Amount", "Double", "Count", "Integer", "Big", "Int64", "Paid", "Boolean"})
    b.String(f);
  b.String("Records").Integer(iRecords);
  // The values give easily checked sums: Amount is 1234.5 - 0.25 + 10 = 1244.25 in total and
  // 1244.5 for the two North rows. Region repeats so that grouping yields one group of two rows
  // and one of a single row.
  const struct {
    const char* Region;
    double Amount;
    int Count;
    bool Paid;
  } rows[] = {{"North", 1234.5, 2, true}, {"South", -0.25, 3, false}, {"North", 10, 5, true}};
  // iRecords may be 0 to 3, as there are three rows to take from. Big is counted up from 1000000,
  // so the North rows, 0 and 2, add up to 2000002.
  for (int r = 0; r < iRecords; ++r)
    b.String(rows[r].Region).Double(rows[r].Amount).Integer(rows[r].Count).Int64(1000000 + r).Boolean(rows[r].Paid);
  return b.Output({"OK"}).End().Bytes();
}

// Holds what a window needs from outside: settings, prompt, server and a command ready to run.
// Tests declare it before the window, so the window is destroyed first and its pointers to the
// prompt and the command stay valid. Open's functions capture this, so the object must stay where
// it is.
struct TWorld {
  client::TIniStore Settings;
  model::TRecordingPrompt Prompt;
  std::unique_ptr<TFakeServer> Server;
  client::TConnection Connection;
  std::unique_ptr<client::TCommand> Request;
  explicit TWorld(int iRecords = 3) {
    const auto reply = SalesReply(iRecords);
    // The handler keeps its own copy of the reply, because it is called long after this
    // constructor has ended, and gives the same answer to each request.
    Server = std::make_unique<TFakeServer>([reply](const TFakeRequest&) { return client::test::Reply(reply); });
    Connection.Host = "127.0.0.1";
    // The port is known once the fake server exists, so the server is made before the connection
    // is filled in.
    Connection.Port = Server->Port();
    Connection.Timeout = 5s;
    // The command is prepared but not sent; a test that needs records calls Run itself.
    Request = std::make_unique<client::TCommand>(Connection);
    Request->Add("SHOW RECORDS").Add("TABLE=[Sales]");
  }
  // Returns a window that the caller owns. Its store functions read and replace Settings as a
  // whole, so a second window opened later sees what the first one saved.
  TCommandPreviewForm* Open() {
    auto* w = new TCommandPreviewForm(
        {[this] { return Settings; }, [this](const client::TIniStore& s) { Settings = s; }}, &Prompt, "Planner");
    // The tests hold the window in a unique_ptr. With deletion on close left on, closing it would
    // free it a first time and the pointer a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
  }
};

// Turns the visible rows into text: the shown columns' cells joined by "|", with "G " in front of
// group headers and group footers. A grouped column is no longer among the shown ones, so after
// grouping by Region a row has four cells instead of five. The Boolean cell is empty, as its value
// is in the check state.
QStringList ShownRows(const widgets::TBandedView& v) {
  QStringList out;
  for (const QModelIndex& i : v.ShownRows()) {
    QStringList cells;
    for (int c : v.ShownColumns()) cells << i.siblingAtColumn(c).data().toString();
    out << (i.data(Model::GroupRole).toBool() ? "G " : "") + cells.join("|");
  }
  return out;
}

}  // namespace

// Each test builds its own world and window, so settings and messages do not carry over from one
// to the next.
class CommandPreviewFormTest : public QObject {
  Q_OBJECT
private slots:
  // The separators in formatted numbers and the date in the footer follow the default locale.
  // Fixing it makes the expected texts independent of the machine's settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void oneColumnPerFieldByItsType() {
    TWorld w;
    QVERIFY2(w.Request->Run(), w.Request->Error().c_str());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    // Attached before the command is loaded, so it watches the model while columns and records are
    // replaced, and later while the rows are grouped. Breaches of the model rules count as test
    // failures.
    QAbstractItemModelTester tester(f->GridRecordsView->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    f->LoadCommand(*w.Request);
    QCOMPARE(f->Command(), w.Request.get());
    QCOMPARE(w.Server->Requests().at(0).Lines.at(0), std::string("SHOW RECORDS"));
    const auto& cols = f->GridRecordsView->Columns();
    QCOMPARE(int(cols.size()), 5);
    // Paid is expected as a text column with a check box: LoadCommand sets Check for Booleans and
    // leaves the kind alone, which also keeps the column out of the sums.
    const struct {
      const char* Caption;
      data::TViewKind Kind;
      bool Check;
      const char* Operator;
    } expected[] = {{"Region", data::vkText, false, "Contains"},
                    {"Amount", data::vkNumber, false, "Greater or equal"},
                    {"Count", data::vkNumber, false, "Greater or equal"},
                    {"Big", data::vkNumber, false, "Greater or equal"},
                    {"Paid", data::vkText, true, "Equal"}};
    for (int c = 0; c < 5; ++c) {
      QCOMPARE(cols[std::size_t(c)].Caption, QString(expected[c].Caption));
      QCOMPARE(cols[std::size_t(c)].Field, c);
      QCOMPARE(cols[std::size_t(c)].Width, 100);
      QCOMPARE(cols[std::size_t(c)].Kind, expected[c].Kind);
      QCOMPARE(cols[std::size_t(c)].Check, expected[c].Check);
      QCOMPARE(cols[std::size_t(c)].FilterOperator, QString(expected[c].Operator));
    }
    // A sum in the footer and in each group footer of every number column.
    QCOMPARE(int(f->GridRecordsView->FooterSummaries().size()), 3);
    QCOMPARE(int(f->GridRecordsView->GroupSummaries().size()), 3);
    for (const auto& s : f->GridRecordsView->GroupSummaries()) QCOMPARE(s.Position, widgets::spFooter);
    // The window starts with two decimal places, and the integer columns use them too. The last
    // cell is empty because Paid shows a box and no text.
    QCOMPARE(ShownRows(*f->GridRecordsView),
             (QStringList{"North|1,234.50|2.00|1,000,000.00|", "South|-0.25|3.00|1,000,001.00|",
                          "North|10.00|5.00|1,000,002.00|"}));
    // Column 4 is Paid, and the first record has it set.
    QCOMPARE(f->GridRecordsView->Model()->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(f->GridRecordsView->FooterText(1), QString("1,244.25"));
    // Grouping shows the group footers with their sums.
    f->GridRecordsView->GroupBy(0);
    // Seven lines come from two group headers, three records and two group footers. North adds up
    // to 1234.5 + 10 = 1244.5, 2 + 5 = 7 and 1000000 + 1000002 = 2000002; South repeats its single
    // record.
    QCOMPARE(ShownRows(*f->GridRecordsView),
             (QStringList{"G Region: North (2)|||", "1,234.50|2.00|1,000,000.00|", "10.00|5.00|1,000,002.00|",
                          "G 1,244.50|7.00|2,000,002.00|", "G Region: South (1)|||", "-0.25|3.00|1,000,001.00|",
                          "G -0.25|3.00|1,000,001.00|"}));
    f->show();
    Shoot(*f, "preview");
  }

  // A result without records still carries its field list, so the columns are built as usual. The
  // sum of no rows shows as an empty text and not as "0.00".
  void emptyResultShowsColumnsAndAnEmptySum() {
    TWorld w(0);
    QVERIFY(w.Request->Run());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    f->LoadCommand(*w.Request);
    QCOMPARE(f->GridRecordsView->ColumnCount(), 5);
    QCOMPARE(f->GridRecordsView->RowCount(), 0);
    QCOMPARE(f->GridRecordsView->FooterText(1), QString());
  }

  void fieldWithoutTypeIsAnEmptyTextColumn() {
    TWorld w;
    // The table is filled by hand and the command never runs. It is declared before the window,
    // which keeps a pointer to it, and so outlives it.
    client::TCommand request(w.Connection);
    request.Table().AddField({"Nothing", client::ftNone});
    request.Table().AddField({"Amount", client::ftDouble});
    request.Table().AddRecord({client::TValue(), client::TValue(2.5)});
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    f->LoadCommand(request);
    // ftNone has no case of its own in LoadCommand and takes the default branch. Its empty value
    // shows as an empty cell in front of "2.50".
    QCOMPARE(f->GridRecordsView->Columns()[0].Kind, data::vkText);
    QCOMPARE(f->GridRecordsView->Columns()[0].FilterOperator, QString("Contains"));
    QCOMPARE(ShownRows(*f->GridRecordsView), QStringList{"|2.50"});
  }

  // Each row is named after its number of places, while its first value is the index in the combo
  // box: "4" is index 3. The values end in halves on purpose and show that rounding goes away from
  // zero: 1234.5 becomes 1,235, 1244.5 becomes 1,245, and 1244.25 with one place becomes 1,244.3.
  void decimalPlacesFormatCellsAndSums_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("group");  // North's group footer: 1234.5 + 10
    QTest::newRow("0") << 0 << "#,##0"
                       << "1,235"
                       << "1,244"
                       << "1,245";
    QTest::newRow("1") << 1 << "#,##0.0"
                       << "1,234.5"
                       << "1,244.3"
                       << "1,244.5";
    QTest::newRow("2") << 2 << "#,##0.00"
                       << "1,234.50"
                       << "1,244.25"
                       << "1,244.50";
    QTest::newRow("4") << 3 << "#,##0.0000"
                       << "1,234.5000"
                       << "1,244.2500"
                       << "1,244.5000";
    QTest::newRow("6") << 4 << "#,##0.000000"
                       << "1,234.500000"
                       << "1,244.250000"
                       << "1,244.500000";
    QTest::newRow("8") << 5 << "#,##0.00000000"
                       << "1,234.50000000"
                       << "1,244.25000000"
                       << "1,244.50000000";
  }
  void decimalPlacesFormatCellsAndSums() {
    QFETCH(int, index);
    QFETCH(QString, format);
    QFETCH(QString, cell);
    QFETCH(QString, footer);
    QFETCH(QString, group);
    TWorld w;
    QVERIFY(w.Request->Run());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    // Checks the choice before anything changes it; with no stored settings the window keeps its
    // own default.
    QCOMPARE(f->MenuViewDecimalPlaces->currentText(), QString("2"));  // the design's choice
    f->LoadCommand(*w.Request);
    f->MenuViewDecimalPlaces->setCurrentIndex(index);
    // Setting the index from code does not emit activated, so the handler is called directly, as a
    // user's choice would call it.
    f->MenuViewDecimalPlacesClick();
    QCOMPARE(f->NumberFormat(), format);
    QCOMPARE(f->GridRecordsView->Model()->index(0, 1).data().toString(), cell);
    QCOMPARE(f->GridRecordsView->FooterText(1), footer);
    f->GridRecordsView->GroupBy(0);
    // After grouping, the top-level rows are the groups, and North comes first. Its children are
    // two records at rows 0 and 1 and the group footer at row 2, which is the row read below.
    const QModelIndex north = f->GridRecordsView->Model()->index(0, 0);
    QCOMPARE(f->GridRecordsView->Model()->index(2, 1, north).data().toString(), group);
  }

  void userSeparatorsShowInNumbers() {
    // With German settings the point groups the thousands and the comma marks the decimals, so
    // 1234.5 with four places reads "1.234,5000".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TWorld w;
    QVERIFY(w.Request->Run());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    f->LoadCommand(*w.Request);
    // Index 3 stands for four decimal places.
    f->MenuViewDecimalPlaces->setCurrentIndex(3);
    f->MenuViewDecimalPlacesClick();
    QCOMPARE(f->GridRecordsView->Model()->index(0, 1).data().toString(), QString("1.234,5000"));
    // Puts back the locale chosen in initTestCase, on which the expected texts of the other tests
    // depend.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  void settingsRestoreAndStore() {
    TWorld w;
    // A decimal places index outside the list restores the first entry.
    w.Settings.LoadText(
        "[Form\\CommandPreviewForm\\Menu]\r\nDecimalPlaces=9\r\n[Form\\CommandPreviewForm\\Records]\r\n"
        "FindPanel=1\r\nFilterRow=1\r\nFixedRows=1\r\n");
    // The constructor reads the settings, so they have to be filled in before the window is
    // opened.
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    QCOMPARE(f->MenuViewDecimalPlaces->currentIndex(), 0);
    // A reference to the view's options. Just the three options named in the settings are on; the
    // others keep their defaults.
    const widgets::TBandedOptions& o = f->GridRecordsView->Options();
    QVERIFY(o.FindPanel && o.FilterRow && o.FixedRows);
    QVERIFY(!o.GroupByBox && !o.FilterBox && !o.FixedGroups && !o.ColumnAutoWidth && !o.CellAutoHeight);
    QVERIFY(f->MenuViewFindPanel->isChecked());
    QVERIFY(!f->MenuViewGroupByBox->isChecked());
    // Triggering flips the current state: the grouping box goes from off to on, and the find panel
    // from on, as loaded, to off.
    f->MenuViewGroupByBox->trigger();
    f->MenuViewFindPanel->trigger();
    f->MenuViewDecimalPlaces->setCurrentIndex(3);
    f->resize(700, 400);
    // The click leads through close and closeEvent to FormClose, which saves. A close event is
    // delivered even though the window was never shown.
    f->ButtonClose->click();
    const std::string records = "Form\\CommandPreviewForm\\Records";
    // The stored number is the index 3 and not the four places it stands for. The fallback -1
    // would show that the key was not written.
    QCOMPARE(w.Settings.ReadInteger("Form\\CommandPreviewForm\\Menu", "DecimalPlaces", -1), 3);
    QCOMPARE(QString::fromStdString(w.Settings.ReadString(records, "GroupByBox", "")), QString("1"));
    QCOMPARE(QString::fromStdString(w.Settings.ReadString(records, "FindPanel", "")), QString("0"));
    // Compared as sets, so the order of the keys does not matter, but a toggle that is missing or
    // an extra key fails the test.
    const std::vector<std::string> keys = w.Settings.Keys(records);
    QCOMPARE(std::set<std::string>(keys.begin(), keys.end()),
             (std::set<std::string>{"FindPanel", "GroupByBox", "FilterBox", "FilterRow", "FixedGroups", "FixedRows",
                                    "ColumnAutoWidth", "CellAutoHeight"}));
    // The width comes from the resize above and is stored in the window's own place section, apart
    // from the menu and record settings.
    QCOMPARE(w.Settings.ReadInteger("Form\\CommandPreviewForm\\Form", "Width", 0), 700);
    // The same values come back in the next window.
    std::unique_ptr<TCommandPreviewForm> again(w.Open());
    // Both windows share the world's settings, so the second one starts with what the first one
    // saved at close.
    QCOMPARE(again->MenuViewDecimalPlaces->currentIndex(), 3);
    QVERIFY(again->GridRecordsView->Options().GroupByBox);
    QVERIFY(!again->GridRecordsView->Options().FindPanel);
  }

  void menusAndToggles() {
    TWorld w;
    QVERIFY(w.Request->Run());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    f->LoadCommand(*w.Request);
    QCOMPARE(f->windowTitle(), QString("Preview"));
    QCOMPARE(f->MenuFilePrint->shortcut(), QKeySequence("Ctrl+P"));
    QCOMPARE(f->MenuViewFindPanel->shortcut(), QKeySequence("Ctrl+F"));
    // Fixes the order of the commands; separators have no text to compare and are skipped.
    QStringList view;
    for (QAction* a : f->MenuViewItems->actions())
      if (!a->isSeparator()) view << a->text();
    QCOMPARE(view, (QStringList{"Expand", "Collapse", "Find Panel", "Grouping Box", "Filter Box", "Filter Row",
                                "Fixed Groups", "Fixed Rows", "Column Auto Width", "Cell Auto Height",
                                "Best Fit Column Width"}));
    QStringList decimals;
    for (int i = 0; i < f->MenuViewDecimalPlaces->count(); ++i) decimals << f->MenuViewDecimalPlaces->itemText(i);
    QCOMPARE(decimals, (QStringList{"0", "1", "2", "4", "6", "8"}));
    // Each toggle switches its view option; the menus take their marks from the view.
    const struct {
      // Pairs each action with the option it should switch, so that an action connected to the
      // wrong switch is noticed.
      QAction* Action;
      bool widgets::TBandedOptions::*Option;
    } toggles[] = {{f->MenuViewFindPanel, &widgets::TBandedOptions::FindPanel},
                   {f->MenuViewGroupByBox, &widgets::TBandedOptions::GroupByBox},
                   {f->MenuViewFilterBox, &widgets::TBandedOptions::FilterBox},
                   {f->MenuViewFilterRow, &widgets::TBandedOptions::FilterRow},
                   {f->MenuViewFixedGroups, &widgets::TBandedOptions::FixedGroups},
                   {f->MenuViewFixedRows, &widgets::TBandedOptions::FixedRows},
                   {f->MenuViewColumnAutoWidth, &widgets::TBandedOptions::ColumnAutoWidth},
                   {f->MenuViewCellAutoHeight, &widgets::TBandedOptions::CellAutoHeight}};
    for (const auto& t : toggles) {
      // Works from the state found, whatever the default is. After the trigger the mark is set
      // wrong on purpose, which does not touch the option, and aboutToShow is emitted by hand so
      // that the marks are refreshed without opening a menu.
      const bool before = f->GridRecordsView->Options().*t.Option;
      t.Action->trigger();
      QCOMPARE(f->GridRecordsView->Options().*t.Option, !before);
      t.Action->setChecked(before);  // a stale mark …
      emit f->PopupRecords->aboutToShow();
      QCOMPARE(t.Action->isChecked(), !before);  // … follows the view again
    }
    // Best fit switches automatic widths off first.
    QVERIFY(f->GridRecordsView->Options().ColumnAutoWidth);
    f->MenuViewBestFit->trigger();
    QVERIFY(!f->GridRecordsView->Options().ColumnAutoWidth);
    QVERIFY(!f->MenuViewColumnAutoWidth->isChecked());
    f->GridRecordsView->GroupBy(0);
    f->MenuViewCollapse->trigger();
    // Collapsed, just the two group headers remain; the records and the group footers are hidden
    // with them.
    QCOMPARE(int(f->GridRecordsView->ShownRows().size()), 2);
    f->MenuViewExpand->trigger();
    // Two headers, three records and two group footers.
    QCOMPARE(int(f->GridRecordsView->ShownRows().size()), 7);
    f->show();
    Shoot(*f, "preview-tools");
  }

  void printLinkPageSetupAndFooter() {
    TWorld w;
    QVERIFY(w.Request->Run());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    f->LoadCommand(*w.Request);
    QCOMPARE(f->PrintSetup().Orientation, widgets::TPageSetup::poLandscape);
    QCOMPARE(f->PrintSetup().Paper, QString("A4"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("preview.pdf");
    int calls = 0;
    // Takes the place of the preview window and renders the pages to a PDF file instead. A failed
    // check in here leaves just the lambda, and none of them runs if it is not called, hence the
    // counter.
    f->ShowPreview = [&](const widgets::IPageSource& iSource, widgets::TPageSetup& ioSetup) {
      ++calls;
      QCOMPARE(iSource.RowCount(), 3);
      QPdfWriter writer(pdf);
      // Passes PrintTexts itself, as the window does not hand the footer texts to a ShowPreview
      // handler. Three records fit on one page.
      QCOMPARE(widgets::RenderPages(iSource, writer, ioSetup, f->PrintTexts()), 1);
    };
    f->MenuFilePrint->trigger();
    QCOMPARE(calls, 1);
    QProcess text;
    // Needs the pdftotext program on the search path. The final "-" sends the text to standard
    // output, and -layout keeps the pieces of a line together.
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // Shows that the page number and the page count have replaced "%1" and "%2" in the footer
    // text.
    QVERIFY2(out.contains("Page 1 of 1"), qPrintable(out));
    QVERIFY(out.contains("Planner"));
    // The short date format of the US locale set in initTestCase, which PrintTexts follows.
    QVERIFY(out.contains(QDate::currentDate().toString("M/d/yy")));
    QVERIFY(out.contains("1,234.50"));
  }

  // The window as --ui-test drives it: its rows, a header dragged onto the group-by box, a
  // header click, the menus' actions.
  void drivenFromOutside() {
    TWorld w;
    QVERIFY(w.Request->Run());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    f->LoadCommand(*w.Request);
    f->show();
    // The drag below uses real positions, so the window has to be on screen and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    widgets::TUiTestDriver d;
    // Sends one command line to the driver and then handles events several times, as one event can
    // queue further ones. The reply is returned for the test to check its "ok" entry.
    auto run = [&](const QString& iLine) {
      const QJsonObject r = d.Execute(iLine);
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      return r;
    };
    // The path is made of object names, so renaming a widget in the window breaks it.
    const QString records = "CommandPreviewForm/GridRecordsView/Records";
    QJsonObject rows = run("rows " + records);
    QVERIFY2(rows["ok"].toBool(), qPrintable(QJsonDocument(rows).toJson()));
    QCOMPARE(rows["rows"].toArray().size(), 3);
    QCOMPARE(rows["rows"].toArray()[0].toObject()["texts"].toArray()[1].toString(), QString("1,234.50"));
    QVERIFY(run("trigger MenuViewGroupByBox")["ok"].toBool());
    QVERIFY(f->GridRecordsView->GroupByBoxWidget()->isVisible());
    QHeaderView* header = f->GridRecordsView->Records()->header();
    // The drag starts 20 pixels inside the first header section, Region, at half the header's
    // height, and ends near the right edge of the grouping box, 8 pixels below its top.
    const int x = header->sectionViewportPosition(0) + 20,
              boxRight = f->GridRecordsView->GroupByBoxWidget()->width() - 10;
    QVERIFY(run(QString("drag %1/Header %2 %3 CommandPreviewForm/GridRecordsView/GroupByBox %4 8")
                    .arg(records)
                    .arg(x)
                    .arg(header->height() / 2)
                    .arg(boxRight))["ok"]
                .toBool());
    // The drop must have grouped by column 0 and nothing else.
    QCOMPARE(f->GridRecordsView->GroupedColumns(), QList<int>{0});
    rows = run("rows " + records);
    QCOMPARE(rows["rows"].toArray()[0].toObject()["texts"].toArray()[0].toString(), QString("Region: North (2)"));
    // A click on the header of column 1, Amount, sorts it ascending. The number is still the
    // column's own index although Region has moved to the grouping box.
    QVERIFY(run("header " + records + " 1")["ok"].toBool());
    QCOMPARE(f->GridRecordsView->Columns()[1].SortOrder, data::vsAsc);
    QVERIFY(run("trigger MenuViewCollapse")["ok"].toBool());
    // With both groups collapsed, the driver too sees just their two headers.
    QCOMPARE(run("rows " + records)["rows"].toArray().size(), 2);
    QVERIFY(run("grab CommandPreviewForm " + QDir(qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()))
                                                 .absoluteFilePath("preview-driven.png"))["ok"]
                .toBool());
  }

  void exportWritesWhatItShows() {
    TWorld w;
    QVERIFY(w.Request->Run());
    std::unique_ptr<TCommandPreviewForm> f(w.Open());
    f->LoadCommand(*w.Request);
    f->GridRecordsView->GroupBy(0);
    QTemporaryDir dir;
    QString offered;
    // Replaces the save dialog and records the filter it was offered, so the test can see that CSV
    // is among the kinds.
    f->SaveFileName = [&](const QString& iFilter) {
      offered = iFilter;
      return dir.filePath("rows.csv");
    };
    f->MenuFileExport->trigger();
    QVERIFY(offered.contains("(*.csv)"));
    QFile file(dir.filePath("rows.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    // The group caption exists in the view and not in the records, so finding it proves that the
    // export follows what is shown.
    QVERIFY2(csv.contains("Region: North (2)"), qPrintable(csv));
    // Accepts the number either as formatted, where its comma requires quotes in a CSV file, or as
    // the plain value.
    QVERIFY(csv.contains("\"1,234.50\"") || csv.contains("1234.5"));
    // Cancelled: nothing is written, nothing is said.
    f->SaveFileName = [](const QString&) { return QString(); };
    f->MenuFileExport->trigger();
    // Covers the successful export before it as well: neither success nor cancelling leaves a
    // message.
    QVERIFY(w.Prompt.Messages.isEmpty());
    // A folder that cannot be written tells so.
    f->SaveFileName = [](const QString&) { return QString("/nonexistent-folder/rows.csv"); };
    f->MenuFileExport->trigger();
    // Compares the whole list, so exactly one message with the full file name is expected.
    QCOMPARE(w.Prompt.Messages, QStringList{"Unable to export file \"/nonexistent-folder/rows.csv\"."});
  }
};

// Supplies a main function with the application object that widgets need. The include after it
// brings in the meta-object code of the test class, which is declared in a source file and not in
// a header.
QTEST_MAIN(CommandPreviewFormTest)
#include "CommandPreviewFormTest.moc"
