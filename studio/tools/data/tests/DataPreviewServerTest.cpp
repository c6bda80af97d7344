// The data preview window against a real ZelqServer: the records of a table under its items
// filters, cells written back, records deleted, the filters taken from a record, the calendar
// dimensions a day field converts to, and the windows it opens.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "ToolHostFixture.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DataDistributionForm.h"
#include "zelq/studio/DataModifyForm.h"
#include "zelq/studio/DataPercentForm.h"
#include "zelq/studio/DataPreviewForm.h"
#include "zelq/studio/DataSumsForm.h"
#include "zelq/studio/WinInputForm.h"

using namespace zelq;
using studio::TDataPreviewForm;
using studio::test::Shoot;

// Drives preview windows through their menu handlers and checks each step three ways: the grid's
// text, the requests the recorder caught, and the records read back by a separate command. One
// server is started before the first slot and serves them all, so tables, records and remembered
// filter choices outlive the slot that made them. The slots therefore empty their filters before
// closing a window, and those that change the prompt's answer put it back. Dialogs never wait for
// a user: a hook set on the window catches each one and returns its result.
class DataPreviewServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Refers into FHost, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  model::TRecordingPrompt& FPrompt = FHost.Prompt;
  // Handed to every Host() call, which is how a choice made in one window reaches the next one,
  // even in a later slot.
  client::TIniStore FSettings;

  studio::TToolHost Host() { return studio::test::ServerToolHost(FHost, FSettings); }

  // Every shown row of the grid, its cells joined by "|".
  static QStringList Rows(const TDataPreviewForm& iWindow) {
    // Rows keep the grid's own order, unlike those of Stored(), so comparing them also checks the
    // order in which the records are shown.
    QStringList rows;
    for (int r = 0; r < iWindow.RecordCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < iWindow.GridRecordsView->ColumnCount(); ++c) cells << iWindow.CellText(r, c);
      rows << cells.join("|");
    }
    return rows;
  }

  // The records of the table as the server holds them, region and amount, sorted.
  QStringList Stored(const char* iTable, const std::string& iText = "Channel") {
    client::TCommand c(FHost.Connection, true);
    // A failed request gives one row with the server's error in parentheses. A comparison then
    // fails with the reason in view, and an empty list can only mean a table without matching
    // records.
    if (!c.Run({"SHOW RECORDS", std::string("TABLE=[") + iTable + "]", "DIMENSION=[Region].[Region].[Caption1]",
                "FIELD=[Amount]", "FIELD=[" + iText + "]"}))
      return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList rows;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      rows << QString::fromStdString(c.Table().Value(r, "Region").AsString() + "|" +
                                     c.Table().Value(r, "Amount").AsString() + "|" +
                                     c.Table().Value(r, iText).AsString());
    // Sorted so that the expected lists don't depend on the order in which the server returns the
    // records.
    rows.sort();
    return rows;
  }

  // The window has no parent and is not freed by the caller: a slot ends with close(), and
  // cleanup() runs the deletions still posted by then.
  TDataPreviewForm* Open(const char* iTable) {
    auto* w = new TDataPreviewForm(Host());
    w->LoadTable(iTable);
    return w;
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
    // Visits gets no records, as the slots only look at its filters. Region is its second
    // dimension, hence Filters()[1] there and Filters()[0] in Sales.
    FHost.Send({"CREATE TABLE", "TABLE=Visits", "DIMENSION=Day,Region", "DOUBLE=Amount"});
    for (const char* d : {"D1", "D2", "D3", "D4", "D5", "D6", "D7"})
      FHost.Send({"CREATE DIMENSION", std::string("DIMENSION=") + d});
    // Seven dimensions are one more than a row of filter panels holds, the smallest number that
    // needs a second row.
    FHost.Send({"CREATE TABLE", "TABLE=Wide", "DIMENSION=D1,D2,D3,D4,D5,D6,D7", "DOUBLE=Amount"});
  }

  void cleanup() {
    // Deferred deletions normally wait for the event loop. Sending them here destroys a slot's
    // windows before the next slot begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the logs are emptied. The prompt's answer and the default locale stay as they are, so a
    // slot that changes them sets them back itself.
    FPrompt.Messages.clear();
    FPrompt.Questions.clear();
    FHost.Recorder.Take();
  }

  void recordsFollowTheFilters() {
    // Written in lower case on purpose: the window finds the table all the same and then shows the
    // server's spelling, Sales.
    auto* w = Open("sales");
    QCOMPARE(w->Table(), QString("Sales"));
    QCOMPARE(w->windowTitle(), QString("Table: Sales"));
    // Take() also empties the recorder, so each later Take() returns just what was sent since the
    // one before.
    const QStringList asked = filters::test::RequestTexts(FHost.Recorder.Take());
    QVERIFY2(asked.contains("SHOW RECORDS / TABLE=[Sales] / MAXRECORDS=1000 / NULLS=True / "
                            "DIMENSION=[Region].[Region].[Caption1] / DIMENSION=[Product].[Product].[Caption1] / "
                            "FIELD=[Amount] / FIELD=[Channel]"),
             qPrintable(asked.join("\n")));
    QCOMPARE(Rows(*w),
             QStringList({"North (Norden)|Apple|10|Web", "South (Sueden)|Apple|30|Web", "East (Osten)|Pear|20|Shop"}));
    QCOMPARE(w->LabelCount->text(), QString("Records: 3"));
    // Column 2 is Amount, after Region and Product: 10 + 30 + 20 = 60, shown with two decimal
    // places.
    QCOMPARE(w->GridRecordsView->FooterText(2), QString("60.00"));
    QCOMPARE(int(w->Filters().size()), 2);
    // A table without calendar fields has no Converts page.
    QVERIFY(!w->PageControlFilters->isTabVisible(w->PageControlFilters->indexOf(w->TabConverts)));

    // Two regions chosen: the grid reloads by itself with both FILTER lines.
    QVERIFY(w->Filters()[0]->SetItems(QStringList{"North=Norden", "South=Sueden"}));
    // The choice may send other requests too, so one matching request is enough. The text searched
    // for runs on into DIMENSION, which fixes the filter lines' place before the dimensions.
    const QStringList filtered = filters::test::RequestTexts(FHost.Recorder.Take());
    QVERIFY2(!filtered.filter("FILTER=[Region].[North] / FILTER=[Region].[South] / DIMENSION").isEmpty(),
             qPrintable(filtered.join("\n")));
    QCOMPARE(Rows(*w), QStringList({"North (Norden)|Apple|10|Web", "South (Sueden)|Apple|30|Web"}));
    Shoot(*w, "DataPreviewForm");
    // The print is headed by the table and the chosen filters.
    QString caption;
    QStringList lines;
    int rows = 0;
    // The hook takes the place of the preview window and copies what it needs during the call, so
    // nothing refers to the page source afterwards.
    w->Records->ShowPreview = [&](const widgets::IPageSource& iPages, widgets::TPageSetup&) {
      caption = iPages.Caption();
      lines = iPages.FilterLines();
      rows = iPages.RowCount();
    };
    w->MenuPrintClick();
    QCOMPARE(caption, QString("Sales"));
    // There are two filters but one line, because Product has nothing chosen.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith("Region: ") && lines[0].contains("South"), qPrintable(lines.join("|")));
    QCOMPARE(rows, 2);

    // Without Automatic Update a choice empties the grid until Refresh.
    w->MenuViewAutomaticUpdate->setChecked(false);
    QVERIFY(w->Filters()[1]->SetItems(QStringList{"Apple="}));
    QCOMPARE(w->RecordCount(), 0);
    QCOMPARE(w->LabelCount->text(), QString("Records: 0"));
    w->LoadRecords();
    // The Region choice still holds beside the new Product one: North and South both have Apple,
    // so two records remain and East stays out.
    QCOMPARE(w->RecordCount(), 2);
    w->MenuViewAutomaticUpdate->setChecked(true);
    // Reset empties every filter and reloads.
    w->MenuResetClick();
    QCOMPARE(w->RecordCount(), 3);
    w->close();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));

    // The choice of a dimension is kept per database: the next window of any table with Region
    // starts with it.
    w = Open("Sales");
    QVERIFY(w->Filters()[0]->SetItems(QStringList{"East=Osten"}));
    w->close();
    w = Open("Visits");
    QCOMPARE(w->Filters()[1]->Lines(), QStringList({"East=Osten"}));
    // Emptied because the choice is remembered: with East kept, the next slot's window on Scratch
    // would open with one row instead of three.
    w->Filters()[1]->TakeSelection({});
    w->close();
  }

  void cellsAreWrittenAtOnceAndRecordsDeleted() {
    FHost.Send({"CREATE TABLE", "TABLE=Scratch", "DIMENSION=Region", "DOUBLE=Amount", "STRING=Channel"});
    FHost.Send({"SET RECORDS", "TABLE=Scratch", "RECORD=I.[Region].[North],V.[Amount].[1],V.[Channel].[a]",
                "RECORD=I.[Region].[South],V.[Amount].[2],V.[Channel].[b]",
                "RECORD=I.[Region].[East],V.[Amount].[3],V.[Channel].[c]"});
    // Under this locale the comma is the decimal sign, so "1234,5" must reach the server as
    // 1234.5. The default locale is global to the process and is put back to C below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* w = Open("Scratch");
    FHost.Recorder.Take();
    // Row 0 is North and column 1 is Amount. The request names the record by its item, not by its
    // row number.
    QVERIFY(w->WriteCell(0, 1, "1234,5"));
    QCOMPARE(filters::test::RequestTexts(FHost.Recorder.Take()),
             QStringList({"SET RECORD / TABLE=[Scratch] / ITEM=[Region].[North] / VALUE=[Amount].[1234.5]"}));
    QVERIFY(w->WriteCell(1, 2, "Mail order"));
    QVERIFY(w->WriteCell(2, 1, ""));  // an emptied number is 0
    QCOMPARE(w->CellText(0, 1), QString("1234.5"));
    QCOMPARE(Stored("Scratch"), QStringList({"East=Osten|0|c", "North=Norden|1234.5|a", "South=Sueden|2|Mail order"}));
    // Refused before sending: no number, a tab in a text.
    FHost.Recorder.Take();
    QVERIFY(!w->WriteCell(0, 1, "abc"));
    QVERIFY(!w->WriteCell(0, 2, "a\tb"));
    QVERIFY(FHost.Recorder.Take().empty());
    // One message for each refused cell.
    QCOMPARE(FPrompt.Messages.size(), 2);
    QLocale::setDefault(QLocale::c());

    // The focused record, after the question.
    w->GridRecordsView->SetFocusedRecord(0);
    // The answer is the index of the button: 1 is No and 0 is Yes. After the No all three records
    // must still be stored, and North stays focused for the second try.
    FPrompt.Answer = 1;
    w->MenuEditDeleteRecordClick();
    QCOMPARE(FPrompt.Questions, QStringList({"Delete selected record?"}));
    QCOMPARE(Stored("Scratch").size(), 3);
    FPrompt.Answer = 0;
    w->MenuEditDeleteRecordClick();
    QCOMPARE(Stored("Scratch"), QStringList({"East=Osten|0|c", "South=Sueden|2|Mail order"}));
    QCOMPARE(w->RecordCount(), 2);

    // Every record under the filters; without a choice the question names the whole table.
    QVERIFY(w->Filters()[0]->SetItems(QStringList{"South=Sueden"}));
    FPrompt.Questions.clear();
    FPrompt.Messages.clear();
    w->MenuFiltersDeleteRecordsClick();
    QCOMPARE(FPrompt.Questions, QStringList({"Delete records?"}));
    QCOMPARE(FPrompt.Messages, QStringList({"Records: 1"}));
    // East was outside the filter, so it survives although the grid no longer showed it.
    QCOMPARE(Stored("Scratch"), QStringList({"East=Osten|0|c"}));
    w->MenuResetClick();
    FPrompt.Questions.clear();
    FPrompt.Messages.clear();
    w->MenuFiltersDeleteRecordsClick();
    QCOMPARE(FPrompt.Questions, QStringList({"Delete all records of table \"Scratch\"?"}));
    QVERIFY(Stored("Scratch").isEmpty());
    FPrompt.Answer = 1;
    w->close();
  }

  void theFiltersDialogTakesTheItemsOfARecord() {
    auto* w = Open("Visits");
    // The day field converts to the other calendar dimensions, which get filters of their own.
    QVERIFY(w->PageControlFilters->isTabVisible(w->PageControlFilters->indexOf(w->TabConverts)));
    QVERIFY2(w->Converts().contains("Month"), qPrintable(w->Converts().join(",")));
    QVERIFY(!w->Converts().contains("Day"));
    // Two filters for the table's own dimensions, Day and Region, and one more for each dimension
    // Day converts to.
    QCOMPARE(int(w->Filters().size()), 2 + w->Converts().size());
    w->close();

    w = Open("Sales");
    w->GridRecordsView->SetFocusedRecord(2);
    studio::TDataPreviewFiltersForm* dialog = nullptr;
    QStringList rows;
    w->ShowDialog = [&](QDialog& iDialog) {
      dialog = qobject_cast<studio::TDataPreviewFiltersForm*>(&iDialog);
      // QVERIFY can't be used here, since it returns without a value and this lambda returns an
      // int. Another kind of dialog leaves the pointer null, and the check after the click reports
      // it.
      if (!dialog) return int(QDialog::Rejected);
      for (int i = 0; i < dialog->GridFiltersView->topLevelItemCount(); ++i)
        rows << dialog->GridFiltersView->topLevelItem(i)->text(1);
      // Row 1 is Product. Unchecked, it is not taken over, so only Region=East filters the grid
      // afterwards.
      dialog->GridFiltersView->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
      Shoot(*dialog, "DataPreviewFiltersForm");
      dialog->ButtonOKClick();
      return dialog->result();
    };
    w->MenuFilterClick();
    QVERIFY(dialog);
    QCOMPARE(rows, QStringList({"Region", "Product"}));
    QCOMPARE(w->Filters()[0]->Lines(), QStringList({"East=Osten"}));
    QVERIFY(w->Filters()[1]->Lines().isEmpty());
    QCOMPARE(Rows(*w), QStringList({"East (Osten)|Pear|20|Shop"}));

    // The distribution window of a dimension gets the preview's filters.
    QDialog* opened = nullptr;
    // Returns at once but keeps the pointer, as the opened window is examined and closed after the
    // click. The same hook later catches the input window.
    w->ShowDialog = [&](QDialog& iDialog) {
      opened = &iDialog;
      return int(QDialog::Rejected);
    };
    w->MenuInfosDistributionClick(0);
    auto* distribution = qobject_cast<studio::TDataDistributionForm*>(opened);
    QVERIFY(distribution);
    QCOMPARE(distribution->Dimension(), QString("Region"));
    const QStringList asked = filters::test::RequestTexts(FHost.Recorder.Take());
    QVERIFY2(!asked
                  .filter("CONSOLIDATE RECORDS / TABLE=[Sales] / DIMENSION=[Region].[Region].[Caption1] / "
                          "FILTER=[Region].[East] / SUM=[Amount]")
                  .isEmpty(),
             qPrintable(asked.join("\n")));
    distribution->close();
    // Input opens the record input window on the focused record.
    w->GridRecordsView->SetFocusedRecord(0);
    w->MenuEditInputClick();
    QVERIFY(qobject_cast<studio::TWinInputForm*>(opened));
    opened->close();
    w->MenuResetClick();
    w->close();
  }

  void sevenFiltersMakeTwoRowsOfSix() {
    auto* w = Open("Wide");
    auto* grid = static_cast<QGridLayout*>(w->PanelDimensions->layout());
    QCOMPARE(int(w->Filters().size()), 7);
    // A grid layout may count rows and columns that hold nothing. Those in use are told apart by
    // their stretch, which is 0 unless set.
    int columns = 0, rows = 0;
    for (int c = 0; c < grid->columnCount(); ++c) columns += grid->columnStretch(c) > 0;
    for (int r = 0; r < grid->rowCount(); ++r) rows += grid->rowStretch(r) > 0;
    QCOMPARE(columns, 6);
    QCOMPARE(rows, 2);
    w->close();
  }

  void modifyChangesTheRecordsUnderTheFilters() {
    FHost.Send({"CREATE TABLE", "TABLE=Plans", "DIMENSION=Region", "DOUBLE=Amount,Units", "STRING=Note"});
    FHost.Send({"SET RECORDS", "TABLE=Plans", "RECORD=I.[Region].[North],V.[Amount].[10],V.[Units].[1],V.[Note].[a]",
                "RECORD=I.[Region].[South],V.[Amount].[20],V.[Units].[2],V.[Note].[b]"});
    auto* w = Open("Plans");
    QVERIFY(w->Filters()[0]->SetItems(QStringList{"North=Norden"}));
    QDialog* shown = nullptr;
    w->ShowDialog = [&](QDialog& iDialog) {
      shown = &iDialog;
      return int(QDialog::Rejected);
    };
    w->MenuFiltersModifyRecordsClick();
    auto* m = qobject_cast<studio::TDataModifyForm*>(shown);
    QVERIFY(m);
    QCOMPARE(m->windowTitle(), QString("Modify: Plans"));
    // One row for each value field in the table's order: 0 is Amount, 1 is Units, 2 is Note.
    QCOMPARE(m->GridFieldsView->rowCount(), 3);
    // Nothing chosen: nothing to send.
    QVERIFY(m->BuildRequest().empty());
    QCOMPARE(FPrompt.Messages, QStringList({"No field selected."}));
    // A factor starts at 1 and a target keeps it; a percent starts at 100; a copy at the first field.
    m->SetModify(0, client::mkFactor);
    QCOMPARE(m->Value(0), QString("1"));
    m->SetModify(0, client::mkTarget);
    QCOMPARE(m->Value(0), QString("1"));
    m->SetModify(0, client::mkPercent);
    QCOMPARE(m->Value(0), QString("100"));
    m->SetValue(0, "250");
    m->SetModify(1, client::mkCopy);
    QCOMPARE(m->Value(1), QString("Amount"));
    m->SetModify(2, client::mkValue);
    QCOMPARE(m->Value(2), QString());
    m->SetValue(2, "x y");
    const client::TLines lines = m->BuildRequest();
    // The percent goes out as a factor, 250 / 100 = 2.5, and the filter line comes from the
    // preview's choice.
    QCOMPARE(lines, (client::TLines{"UPDATE RECORDS", "TABLE=[Plans]", "FILTER=[Region].[North]",
                                    "FACTOR=[Amount].[2.5]", "COPY=[Units].[Amount]", "VALUE=[Note].[x y]"}));
    // Show Command shows them and sends nothing.
    QDialog* box = nullptr;
    m->ShowDialog = [&](QDialog& iDialog) {
      box = &iDialog;
      return int(QDialog::Accepted);
    };
    FHost.Recorder.Take();
    m->MenuShowCommandClick();
    QVERIFY(box && box->objectName() == "WinMessageForm");
    QCOMPARE(box->findChild<QPlainTextEdit*>("MemoText")->toPlainText().split("\n").size(), int(lines.size()));
    box->close();
    // The percent dialog: one slider a percent row, 88 pixels apart; 250 shows as it is while
    // its slider stops at 200.
    m->SetModify(1, client::mkPercent);
    m->SetValue(1, "40");
    studio::TDataPercentForm* percent = nullptr;
    m->ShowDialog = [&](QDialog& iDialog) {
      percent = qobject_cast<studio::TDataPercentForm*>(&iDialog);
      return int(QDialog::Rejected);
    };
    m->MenuPercentClick();
    QVERIFY(percent);
    QCOMPARE(int(percent->Records().size()), 2);
    QCOMPARE(percent->Records()[0].Label->x(), 8);
    QCOMPARE(percent->Records()[1].Label->x(), 96);
    QCOMPARE(percent->Records()[0].Edit->text(), QString("250 %"));
    QCOMPARE(percent->Records()[0].TrackBar->value(), 200);
    QCOMPARE(percent->Records()[1].TrackBar->value(), 40);
    Shoot(*percent, "DataPercentForm");
    percent->Records()[1].TrackBar->setValue(50);
    QCOMPARE(percent->Records()[1].Edit->text(), QString("50 %"));
    percent->ButtonOKClick();
    QCOMPARE(m->Value(1), QString("50"));
    // Amount comes back as 200, where its slider stood, and not as the 250 typed before. The rows
    // are therefore set again below, so that the update uses the factor 2.5.
    QCOMPARE(m->Value(0), QString("200"));
    m->SetModify(0, client::mkPercent);
    m->SetValue(0, "250");
    m->SetModify(1, client::mkCopy);

    // Modify asks first; a No sends nothing and leaves the window's result Cancel.
    FPrompt.Messages.clear();
    FPrompt.Answer = 1;
    m->MenuModifyClick();
    QVERIFY(!m->Modified());
    FPrompt.Answer = 0;
    m->MenuModifyClick();
    FPrompt.Answer = 1;
    QVERIFY(m->Modified());
    QCOMPARE(FPrompt.Messages, QStringList({"Records: 1"}));
    // North's Amount is 10 * 2.5 = 25. South lies outside the filter and keeps 20 and its note.
    QCOMPARE(Stored("Plans", "Note"), QStringList({"North=Norden|25|x y", "South=Sueden|20|b"}));
    Shoot(*m, "DataModifyForm");
    m->ButtonClose->click();
    QCOMPARE(m->result(), int(QDialog::Accepted));

    // The sums under the same filter, in the preview's decimal places.
    w->MenuDecimalPlaces->setCurrentIndex(3);
    w->MenuInfosSumsClick();
    auto* sums = qobject_cast<studio::TDataSumsForm*>(shown);
    QVERIFY(sums);
    QCOMPARE(sums->MenuDecimalPlaces->currentText(), QString("4"));
    QCOMPARE(sums->Sum("Amount"), 25.0);
    // Units equals the new Amount, 25 and not 10, so the copy took the value after the factor was
    // applied.
    QCOMPARE(sums->Sum("Units"), 25.0);
    Shoot(*sums, "DataSumsForm");
    sums->close();
    // A number that is no entry keeps the remembered one; a table without numbers asks nothing.
    auto* other = new studio::TDataSumsForm(Host());
    // Here 3 is a number of places, and no entry has it, so the 4 chosen above stays. Without
    // filters both records count: 25 + 20 = 45.
    other->LoadSums("Plans", {}, 3);
    QCOMPARE(other->MenuDecimalPlaces->currentText(), QString("4"));
    QCOMPARE(other->Sum("Amount"), 45.0);
    other->close();
    FHost.Send({"CREATE TABLE", "TABLE=Words", "DIMENSION=Region", "STRING=Note"});
    // Emptied first, so that a CONSOLIDATE request found below could only come from the window on
    // Words.
    FHost.Recorder.Take();
    other = new studio::TDataSumsForm(Host());
    other->LoadSums("Words", {});
    QVERIFY(filters::test::RequestTexts(FHost.Recorder.Take()).filter("CONSOLIDATE").isEmpty());
    other->close();
    w->MenuResetClick();
    w->close();
  }

  void theStudioOpensItThroughTheOpenerTable() {
    // The windows get a function that makes a host, not a finished one. The slot checks that the
    // name is registered and opens nothing.
    studio::InstallDataWindows([this] { return Host(); });
    QVERIFY(studio::HasOpener("DataPreviewForm.LoadTable"));
  }
};

// Supplies main() and runs the slots in the order they are declared, which the remembered choices
// rely on. The include after it is needed because a class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(DataPreviewServerTest)
#include "DataPreviewServerTest.moc"
