// The distribution window and its save dialog against a real ZelqServer: the spread of a
// table's fields over a dimension under the caller's filters, as table, footer and chart, and a
// distribution saved from it that the server then holds.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "ToolHostFixture.h"
#include "zelq/charts/ChartView.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DataDistributionForm.h"
#include "zelq/studio/DataDistributionSaveForm.h"
#include "zelq/studio/DataPreviewForm.h"
#include "zelq/studio/DataSumsForm.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using studio::TDataDistributionForm;
using studio::TDataDistributionSaveForm;
using studio::test::Shoot;

namespace {

// Joins the first two columns of each shown row, as in "North (Norden)=10", and gives an empty
// list when the view has no table. Each text is copied into a string at once, because the next
// AsText call is handed the same scratch buffer.
QStringList Cells(const widgets::TBandedView& iView) {
  QStringList rows;
  const client::TCommandTable* t = iView.Table();
  if (!t) return rows;
  std::string scratch;
  for (int r = 0; r < t->RecordCount(); ++r)
    rows << QString::fromStdString(std::string(t->AsText(r, 0, scratch))) + "=" +
                QString::fromStdString(std::string(t->AsText(r, 1, scratch)));
  return rows;
}

}  // namespace

// The slots share one server and one settings store. The tables are made once in initTestCase and
// the slots only read them; what they leave behind is a stored distribution, the installed openers
// and the settings. OpenAndLook drives windows opened by name, while the other slots create the
// windows themselves and replace their dialogs with hooks.
class DataDistributionServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  model::TRecordingPrompt& FPrompt = FHost.Prompt;
  // Outlives the single windows, which is how the decimal places and the diagram chosen in one
  // window reach the next.
  client::TIniStore FSettings;

  studio::TToolHost Host() { return studio::test::ServerToolHost(FHost, FSettings); }

  // Opens iWindow through the opener table and hands the modal window it shows to iLook, which
  // then closes; false when no window showed.
  bool OpenAndLook(const QString& iWindow, const QStringList& iNames, const std::function<void(QWidget&)>& iLook) {
    bool looked = false;
    // The window asks the server before it shows: the look waits for it.
    QTimer timer;
    // Runs inside the event loop of the modal window while OpenWindow below is still waiting.
    // Until a window shows, activeModalWidget gives null and the timer tries again 10 ms later.
    // The timer stops before the look, so a look that processes events is not entered twice.
    // Closing the window is what lets OpenWindow return.
    connect(&timer, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        timer.stop();
        looked = true;
        iLook(*w);
        w->close();
      }
    });
    timer.start(10);
    studio::OpenWindow(iWindow, iNames, nullptr);
    // Deletes the closed window before the caller goes on. When OpenWindow returned without
    // showing a window, the look did not run and the result stays false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return looked;
  }

  // The distribution's items as the server lists them: name=factor, in its order.
  QStringList Stored(const char* iDimension, const char* iDistribution) {
    // As an error the list holds one entry with the server's text in parentheses, which cannot be
    // mistaken for a name=factor pair.
    client::TCommand c(FHost.Connection, true);
    if (!c.Run({"SHOW DISTRIBUTION ITEMS", std::string("DIMENSION=[") + iDimension + "]",
                std::string("DISTRIBUTION=[") + iDistribution + "]"}))
      return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList items;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      items << QString::fromStdString(c.Table().Value(r, "Name").AsString() + "=" +
                                      c.Table().Value(r, "Factor").AsString());
    return items;
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
    // Plan has two numeric fields and no records for East, so its spread has two rows and a second
    // field to switch to. Notes has only a text field, for the case with nothing to add up.
    FHost.Send({"CREATE TABLE", "TABLE=Plan", "DIMENSION=Region", "DOUBLE=Amount,Units", "STRING=Note"});
    FHost.Send({"SET RECORDS", "TABLE=Plan", "RECORD=I.[Region].[North],V.[Amount].[1],V.[Units].[4]",
                "RECORD=I.[Region].[South],V.[Amount].[3],V.[Units].[8]"});
    FHost.Send({"CREATE TABLE", "TABLE=Notes", "DIMENSION=Region", "STRING=Note"});
  }

  // Delivers the pending deletes before clearing, so that messages and requests caused by a dying
  // window do not reach the next slot. The settings are kept.
  void cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
    FHost.Recorder.Take();
  }

  void theSpreadFollowsTheFiltersAndEveryFieldComesFromOneRequest() {
    auto frame = studio::NewStudioFrame();
    auto* products = qobject_cast<model::TItemsFilter*>(frame->CreateComponent("TIntItemsFilter", *frame, "Products"));
    products->SetValue("Reference", "Product");
    products->SetValue("MultiSelect", true);
    // The items are written as name=caption with an empty caption; the request names them as
    // [Apple] and [Pear].
    QVERIFY(products->SetItems(QStringList{"Apple=", "Pear="}));
    auto* w = new TDataDistributionForm(Host());
    w->LoadDistribution("Sales", "Region", {products});
    QCOMPARE(w->windowTitle(), QString("Distribution: Sales/Region"));
    const auto asked = filters::test::RequestTexts(FHost.Recorder.Take());
    QVERIFY2(asked.contains("CONSOLIDATE RECORDS / TABLE=[Sales] / DIMENSION=[Region].[Region].[Caption1] / "
                            "FILTER=[Product].[Apple] / FILTER=[Product].[Pear] / SUM=[Amount]"),
             qPrintable(asked.join("\n")));
    // The rows stand in the order North, South, East and are not sorted by name or value. Their
    // sum, 10 + 30 + 20 = 60, is the footer of the second column, and the first column's footer
    // counts the rows.
    QCOMPARE(Cells(*w->GridTableView), QStringList({"North (Norden)=10", "South (Sueden)=30", "East (Osten)=20"}));
    QCOMPARE(w->GridTableView->FooterText(1), QString("60"));
    QCOMPARE(w->GridTableView->FooterText(0), QString("Count: 3"));
    QCOMPARE(w->GridChartView->Model().Series.at(0).Values, std::vector<double>({10, 30, 20}));
    Shoot(*w, "DataDistributionForm");
    // The export writes the shown rows, proposing the dimension as the file's name.
    QTemporaryDir dir;
    QString proposed;
    // Answers in place of the file dialog: it notes the proposed name and returns a path in the
    // temporary directory, which is removed when the slot ends.
    w->SaveFileName = [&](const QString&, const QString& iProposal) {
      proposed = iProposal;
      return dir.path() + "/spread.csv";
    };
    w->MenuTableExportClick();
    QCOMPARE(proposed, QString("Region"));
    QFile csv(dir.path() + "/spread.csv");
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray exported = csv.readAll();
    QVERIFY2(exported.contains("South (Sueden)") && exported.contains("30"), exported.constData());
    // The chart page is brought to the front first, so that the picture shows the chart and not
    // the table.
    w->PageControl->setCurrentWidget(w->TabChart);
    Shoot(*w, "DataDistributionFormChart");
    w->close();

    // Pear alone narrows the spread to East.
    QVERIFY(products->SetItems(QStringList{"Pear="}));
    // A new window reads the changed filter. North and South drop out because their sales are all
    // of Apple, leaving East's 20.
    w = new TDataDistributionForm(Host());
    w->LoadDistribution("Sales", "Region", {products});
    QCOMPARE(Cells(*w->GridTableView), QStringList({"East (Osten)=20"}));
    w->close();

    w = new TDataDistributionForm(Host());
    w->LoadDistribution("Plan", "Region", {});
    // Amount and Units are listed; the text field Note is not, as it has no sum.
    QCOMPARE(w->GridFieldsView->topLevelItemCount(), 2);
    QCOMPARE(Cells(*w->GridTableView), QStringList({"North (Norden)=1", "South (Sueden)=3"}));
    // Empties the recorder, so that the check after the switch to Units proves that nothing was
    // sent: the sums of both fields came with the first request.
    FHost.Recorder.Take();
    w->GridFieldsView->setCurrentItem(w->GridFieldsView->topLevelItem(1));
    QCOMPARE(Cells(*w->GridTableView), QStringList({"North (Norden)=4", "South (Sueden)=8"}));
    QCOMPARE(w->GridTableView->Column(1).Caption, QString("Units"));
    QVERIFY(FHost.Recorder.Take().empty());
    // Decimal places, the chart's pages and its diagram.
    w->MenuTableDecimalPlaces->setCurrentIndex(2);
    w->MenuTableDecimalPlacesClick();
    // The units 4 + 8 = 12 with two decimal places. The expected text is built with the same
    // locale, so the check also holds where the decimal sign is a comma.
    QCOMPARE(w->GridTableView->FooterText(1), QLocale().toString(12.0, 'f', 2));
    // Setting the index is followed by an explicit call of the handler, here and for the other
    // choices. The first entry gives 10 categories per page and the last gives 0.
    w->MenuChartMaxRecords->setCurrentIndex(0);
    w->MenuChartMaxRecordsClick();
    QCOMPARE(w->GridChartView->Model().CategoriesPerPage, 10);
    w->MenuChartMaxRecords->setCurrentIndex(w->MenuChartMaxRecords->count() - 1);
    w->MenuChartMaxRecordsClick();
    QCOMPARE(w->GridChartView->Model().CategoriesPerPage, 0);
    w->ToolBoxDiagram->setCurrentIndex(4);
    w->MenuChartDiagramClick();
    QCOMPARE(w->GridChartView->Model().Series.at(0).Kind, charts::skPie);
    w->close();
    // The choices come back with the next window.
    w = new TDataDistributionForm(Host());
    // Nothing is loaded into this window; both choices come from FSettings, where the window
    // before left them.
    QCOMPARE(w->MenuTableDecimalPlaces->currentIndex(), 2);
    QCOMPARE(w->ToolBoxDiagram->currentIndex(), 4);
    w->close();

    // A table without numeric fields asks nothing and shows nothing.
    w = new TDataDistributionForm(Host());
    w->LoadDistribution("Notes", "Region", {});
    QVERIFY(Cells(*w->GridTableView).isEmpty());
    const auto notes = filters::test::RequestTexts(FHost.Recorder.Take());
    // Only requests that add up records are ruled out, since the window may ask the server for
    // other things while it opens.
    QVERIFY2(notes.filter("CONSOLIDATE").isEmpty(), qPrintable(notes.join("\n")));
    w->close();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
  }

  void theSaveDialogMovesScalesAndStoresTheFactors() {
    auto* w = new TDataDistributionForm(Host());
    w->LoadDistribution("Sales", "Region", {});
    TDataDistributionSaveForm* save = nullptr;
    // Keeps the dialog instead of running it, so the slot can press its buttons one by one. The
    // cast gives null for any other dialog, which the check below catches.
    w->ShowSave = [&](QDialog& iDialog) { save = qobject_cast<TDataDistributionSaveForm*>(&iDialog); };
    w->MenuSaveDistributionClick();
    QVERIFY(save);
    // Region is not a date dimension, so there is no offset to enter; aDateDimensionSendsItsOffset
    // covers the other case.
    QVERIFY(!save->EditOffset->isEnabled());
    // Each row as item=caption=factor. The loaded "North=Norden" with 10 is held in separate parts
    // and joined again here.
    const auto order = [&] {
      QStringList items;
      for (const auto& row : save->Rows())
        items << QString::fromStdString(row.Item + "=" + row.Caption + "=" + client::TValue(row.Factor).AsString());
      return items;
    };
    QCOMPARE(order(), QStringList({"North=Norden=10", "South=Sueden=30", "East=Osten=20"}));
    Shoot(*save, "DataDistributionSaveForm");

    // The last row does not go down; moved rows stay selected and the focus keeps its item.
    save->SelectRows({2}, 2);
    save->MenuDistributionDownClick();
    QCOMPARE(order().first(), QString("North=Norden=10"));
    save->SelectRows({1, 2}, 2);
    // Rows 1 and 2 move up as a block, past North. The selection follows to rows 0 and 1, and the
    // focus goes from row 2 to row 1, still on East.
    save->MenuDistributionUpClick();
    QCOMPARE(order(), QStringList({"South=Sueden=30", "East=Osten=20", "North=Norden=10"}));
    QCOMPARE(save->SelectedRows(), std::vector<int>({0, 1}));
    QCOMPARE(save->FocusedRow(), 1);

    // Sum: 60 made 1, then 1 again changes nothing.
    double asked = 0;
    // Stands in for the number prompt: it receives the present sum, notes it, and answers with 1
    // as the wanted sum.
    save->AskNumber = [&](const QString&, double& ioNumber) {
      asked = ioNumber;
      ioNumber = 1;
      return true;
    };
    save->MenuDistributionSumClick();
    QCOMPARE(asked, 60.0);
    // Every factor is scaled by 1 / 60, so North's 10 becomes 10 / 60. QCOMPARE allows for
    // rounding when it compares doubles.
    QCOMPARE(save->Rows().at(2).Factor, 10.0 / 60);
    save->MenuDistributionSumClick();
    QCOMPARE(asked, 1.0);
    QCOMPARE(save->Rows().at(2).Factor, 10.0 / 60);

    save->EditDistribution->setText("Season plan");
    QVERIFY(save->ButtonOKClick());
    // The server lists the items in the order they were moved to, with the scaled factors: 30 / 60
    // = 0.5 for South, then 20 / 60 and 10 / 60 written with 15 significant digits.
    QCOMPARE(Stored("Region", "Season plan"), QStringList({"South=0.5", "East=" + QString::number(20.0 / 60, 'g', 15),
                                                           "North=" + QString::number(10.0 / 60, 'g', 15)}));
    w->close();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
  }

  void theSaveDialogRefusesWhatCannotBeStored() {
    // The reply is built by hand so that the factors cancel out: 2 + -2 = 0. Such a sum is refused
    // before anything is stored.
    client::TCommandTable reply;
    reply.AddField({"Region", client::ftString});
    reply.AddField({"Amount", client::ftDouble});
    reply.AddRecord({client::TValue("North=Norden"), client::TValue(2.0)});
    reply.AddRecord({client::TValue("South=Sueden"), client::TValue(-2.0)});
    auto* save = new TDataDistributionSaveForm(Host());
    save->LoadDistribution("Region", "Amount", reply);
    save->EditDistribution->setText("Flat");
    QVERIFY(!save->ButtonOKClick());
    QCOMPARE(FPrompt.Messages, QStringList({"Factor sum is null."}));
    save->SelectRows({0, 1}, 0);
    save->MenuDistributionDeleteClick();
    QVERIFY(save->Rows().empty());
    QVERIFY(!save->ButtonOKClick());
    // The message about the sum is still in the list, so only the last one is compared.
    QCOMPARE(FPrompt.Messages.last(), QString("No items."));
    save->close();

    // A reply without the field gives no rows; a dimension the server does not know is refused
    // by it, and the dialog stays with its rows.
    save = new TDataDistributionSaveForm(Host());
    save->LoadDistribution("Region", "Units", reply);
    QVERIFY(save->Rows().empty());
    client::TCommandTable nowhere;
    nowhere.AddField({"Nowhere", client::ftString});
    nowhere.AddField({"Amount", client::ftDouble});
    nowhere.AddRecord({client::TValue("A"), client::TValue(2.0)});
    nowhere.AddRecord({client::TValue("B"), client::TValue(1.0)});
    save->LoadDistribution("Nowhere", "Amount", nowhere);
    FPrompt.Messages.clear();
    // Column 2 holds the factor. A text that is no number is refused and the 2 stays, while the 4
    // committed to the second row is taken.
    QVERIFY(!save->GridDistributionView->CommitCell(0, 2, "abc"));
    QCOMPARE(save->Rows().at(0).Factor, 2.0);
    QVERIFY(save->GridDistributionView->CommitCell(1, 2, "4"));
    // The factors now add up to 2 + 4 = 6, so neither of the dialog's own refusals above applies
    // and the request reaches the server, which does not know the dimension.
    QVERIFY(!save->ButtonOKClick());
    QCOMPARE(save->Rows().size(), std::size_t(2));
    QVERIFY(!FPrompt.Messages.isEmpty());
    save->close();
  }

  void theStepFiltersEntriesFilterTheWindowsOfTheOpenerTable() {
    studio::InstallDataWindows([this] { return Host(); });
    // An entry is a dimension followed by its items, separated by tabs; without items it adds no
    // filter. In the last case Apple meets North and East, but East's sales are of Pear, so only
    // North's 10 remain. That request also names East before North, although the entry lists them
    // the other way round.
    const struct {
      QStringList Entries;
      double Amount;
      const char* Filters;
    } sums[] = {
        {{}, 60, ""},
        {{"Product"}, 60, ""},
        {{"Product\tApple\tPear"}, 60, " / FILTER=[Product].[Apple] / FILTER=[Product].[Pear]"},
        {{"Product\tApple", "Region\tNorth\tEast"},
         10,
         " / FILTER=[Product].[Apple] / FILTER=[Region].[East] / FILTER=[Region].[North]"},
    };
    for (const auto& c : sums) {
      FHost.Recorder.Take();
      // No case expects -1, so a look that did not read the sum cannot pass for a result.
      double amount = -1;
      QVERIFY(OpenAndLook("DataSumsForm.LoadSums", QStringList{"Sales"} + c.Entries, [&](QWidget& iWindow) {
        auto* w = qobject_cast<studio::TDataSumsForm*>(&iWindow);
        // Inside the look a failed QVERIFY leaves only the lambda: the failure is recorded, and
        // OpenAndLook still closes the window.
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Sums: Sales"));
        amount = w->Sum("Amount");
      }));
      QCOMPARE(amount, c.Amount);
      // The recorder was emptied at the start of the round, so exactly one request for sums may be
      // there for each opened window.
      const QStringList asked = filters::test::RequestTexts(FHost.Recorder.Take()).filter("CONSOLIDATE");
      QCOMPARE(asked.size(), 1);
      QVERIFY2(asked[0].endsWith(QString(c.Filters) + " / SUM=[Amount]"), qPrintable(asked[0]));
    }
    QStringList cells;
    QVERIFY(OpenAndLook("DataDistributionForm.LoadDistribution", {"Sales", "Region", "Product\tPear"},
                        [&](QWidget& iWindow) {
                          auto* w = qobject_cast<TDataDistributionForm*>(&iWindow);
                          QVERIFY(w);
                          QCOMPARE(w->windowTitle(), QString("Distribution: Sales/Region"));
                          cells = Cells(*w->GridTableView);
                        }));
    QCOMPARE(cells, QStringList({"East (Osten)=20"}));
    // Without a table, or the spread without its dimension, nothing opens.
    for (const QStringList& names : {QStringList{}, QStringList{""}})
      QVERIFY(!OpenAndLook("DataSumsForm.LoadSums", names, [](QWidget&) {}));
    QVERIFY(!OpenAndLook("DataDistributionForm.LoadDistribution", {"Sales"}, [](QWidget&) {}));
    // The windows that did not open gave no message either.
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
  }

  void aDateDimensionSendsItsOffset() {
    auto* save = new TDataDistributionSaveForm(Host());
    // The reply has its fields but no records: the offset box depends on the dimension, not on the
    // rows loaded.
    client::TCommandTable reply;
    reply.AddField({"Month", client::ftString});
    reply.AddField({"Amount", client::ftDouble});
    save->LoadDistribution("Month", "Amount", reply);
    QVERIFY(save->EditOffset->isEnabled());
    save->close();
  }
};

QTEST_MAIN(DataDistributionServerTest)
#include "DataDistributionServerTest.moc"
