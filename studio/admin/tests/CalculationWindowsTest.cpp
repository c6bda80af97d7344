// The calculation windows against the filters' scripted server: the calculation dialog and its
// copy line by line, the dimensions editor's adds, moves (every moved row kept selected) and
// its one list on OK, and the run dialog's buttons, request, shown command, ".filter" files
// and stored choices. A list or record that failed to load keeps OK off.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/CalculationButtons.h"
#include "zelq/studio/DatabaseCalculationForm.h"
#include "zelq/studio/DatabaseCalculationRunForm.h"
#include "zelq/studio/DatabaseStepFiltersForm.h"
#include "zelq/studio/DatabaseStepsForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseCalculationFiltersForm;
using studio::TDatabaseCalculationForm;
using studio::TDatabaseCalculationRunForm;
using studio::test::Numbered;
using studio::test::Shot;

namespace {

// Makes a one-record reply whose field list and record grow together, so they stay equally wide.
// Only Caption2 carries text ("Zwei"), which lets a test see that captions land in the right box.
// With iComplete false the loop stops at 9 and Caption10 is missing from both, the shape a window
// must treat as not loaded.
TScriptedTable Calculation(const std::string& iName, bool iComplete = true) {
  TScriptedTable t{{"Number:Integer", "Calculation:String"}, {{"1000", iName}}};
  for (int i = 1; i <= (iComplete ? 10 : 9); ++i) {
    t.Fields.push_back("Caption" + std::to_string(i) + ":String");
    t.Records[0].push_back(i == 2 ? "Zwei" : "");
  }
  return t;
}

// Only the name and a "0" for Fixed; a test that needs the dimension's group scripts its own table
// instead.
TScriptedTable Dimensions(const std::vector<std::string>& iNames) {
  TScriptedTable t{{"Dimension:String", "Fixed:Boolean"}, {}};
  for (const std::string& n : iNames) t.Records.push_back({n, "0"});
  return t;
}

// Dimension, Needed, Unique.
TScriptedTable Listed(const std::vector<std::vector<std::string>>& iRows) {
  // The rows go in as they are, so each needs three strings, with the switches written "1" or "0".
  return {{"Dimension:String", "Needed:Boolean", "Unique:Boolean"}, iRows};
}

// Replaces the selection with whole rows but leaves the current row where it was, because the
// selection model's select() does not move it. A test that depends on the focused row has to set
// that separately. The rows are selected in the order given, and the order can matter to the code
// under test.
void Select(QTableWidget& ioGrid, const std::vector<int>& iRows) {
  ioGrid.clearSelection();
  for (int r : iRows)
    ioGrid.selectionModel()->select(ioGrid.model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Compares the exact spelling and answers -1 when no row has the name.
int RowOf(const QTableWidget& iGrid, const QString& iName) {
  for (int r = 0; r < iGrid.rowCount(); ++r)
    if (iGrid.item(r, 0)->text() == iName) return r;
  return -1;
}

// Names come out in row order, whatever order they were selected in; a row counts only when it is
// selected as a whole.
QStringList Selected(const QTableWidget& iGrid) {
  QStringList names;
  for (int r = 0; r < iGrid.rowCount(); ++r)
    if (iGrid.selectionModel()->isRowSelected(r, {})) names << iGrid.item(r, 0)->text();
  return names;
}

// Sort, Step, Caption1 … Caption10, Table, CreateRecords: a row is {sort, step, caption1, table, create}.
TScriptedTable Steps(const std::vector<std::vector<std::string>>& iRows, bool iComplete = true) {
  // The resulting column numbers are what the step tests use: Sort 0, Step 1, Caption1 to
  // Caption10 at 2 to 11, Table 12, CreateRecords 13.
  TScriptedTable t{{"Sort:Integer", "Step:String"}, {}};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  t.Fields.push_back("Table:String");
  // Without this field the reply is incomplete, which the step dialog must refuse to load.
  if (iComplete) t.Fields.push_back("CreateRecords:Boolean");
  // The five entries are read by index, so every row has to supply all of them, empty strings
  // included.
  for (const auto& r : iRows) {
    std::vector<std::string> record{r[0], r[1], r[2]};
    // Starts at 2 because the first caption came from r[2]; nine blanks follow, so the table name
    // lands in column 12.
    for (int i = 2; i <= 10; ++i) record.push_back("");
    record.push_back(r[3]);
    record.push_back(r[4]);
    t.Records.push_back(record);
  }
  return t;
}

TScriptedTable Tables(const std::vector<std::string>& iNames) {
  TScriptedTable t{{"Table:String"}, {}};
  for (const std::string& n : iNames) t.Records.push_back({n});
  return t;
}

// Kind, Name, Group, Fixed as SHOW TABLE FIELDS answers them.
TScriptedTable TableFields(const std::vector<std::vector<std::string>>& iRows) {
  return {{"Kind:String", "Name:String", "Group:String", "Fixed:Boolean"}, iRows};
}

// Opens the cell's editor; a line editor takes iText, a list its entry iText (chosen).
void EditCell(widgets::TBandedView& iView, int iRow, int iColumn, const QString& iText) {
  // The view creates the editor as a child of its viewport, so the open editor is found by
  // searching there. iRow is the shown position, after sorting, and not the position in the
  // server's reply.
  auto* rows = iView.Records();
  const QModelIndex cell = rows->ShownIndex(iRow, iColumn);
  rows->setCurrentIndex(cell);
  rows->edit(cell);
  QApplication::processEvents();
  // isHidden() rather than isVisible(): it tells an editor that was put away from one that is open
  // in a window not on screen.
  for (QComboBox* c : rows->viewport()->findChildren<QComboBox*>())
    if (!c->isHidden()) {
      c->setCurrentIndex(c->findText(iText));
      // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
      // emitted here to make the choice count. The entry has to exist, as findText answers -1
      // otherwise.
      emit c->activated(c->currentIndex());
      return;
    }
  for (QLineEdit* e : rows->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) e->setText(iText);
  // A line editor has only received its text at this point; posting the edits is what hands it to
  // the grid.
  studio::PostEdits(*rows);
}

}  // namespace

// Qt Test runs each private slot as a test, apart from initTestCase (once, at the start), cleanup
// (after every test) and slots ending in _data, which supply rows. Every test makes its own
// TScriptedServer before the first window, so scripted replies, messages and stored choices are
// set up afresh and the server outlives the windows' requests.
class CalculationWindowsTest : public QObject {
  Q_OBJECT

private slots:
  // The C locale keeps texts that depend on the locale the same on every machine.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  // Windows handed to deleteLater are destroyed here, as no event loop runs between the tests to
  // do it.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void aNewCalculationSendsItsNameAndTenCaptionsAsTyped() {
    TScriptedServer server;
    server.Answer("CREATE CALCULATION", Calculation("Budget"));
    auto* form = new TDatabaseCalculationForm;
    form->LoadNewCalculation();
    QCOMPARE(form->objectName(), QString("DatabaseCalculationForm"));
    QCOMPARE(form->windowTitle(), QString("New Calculation"));
    // Opening the dialog for a new calculation asks the server nothing.
    QVERIFY(server.Take().empty());
    QCOMPARE(form->EditName->objectName(), QString("EditCalculation"));
    form->show();
    // keyClicks sends key events, so whatever the edit does to typed input applies; setText would
    // pass by an input validator. The request below shows the outcome: " Bud[g]et= " is sent as "
    // Budget ", without the brackets and the equals sign but with its outer spaces.
    QTest::keyClicks(form->EditName, " Bud[g]et= ");
    // The array counts from 0, so index 9 is CAPTION10.
    QTest::keyClicks(form->EditCaptions[9], "Zehn]");
    Shot(*form, "DatabaseCalculationForm-new");
    form->ButtonOK->click();
    QStringList captions = Numbered("CAPTION");
    captions[9] = "CAPTION10=[Zehn]";
    QCOMPARE(server.TakeLast(), (QStringList{"CREATE CALCULATION", "CALCULATION=[ Budget ]"} + captions));
    // The result is the name in the server's reply, "Budget", and not the typed one with its
    // spaces.
    QCOMPARE(studio::DialogResultText(), QString("Budget"));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void anEditedCalculationSendsAllThirteenLines() {
    TScriptedServer server;
    server.Answer("SHOW CALCULATION", Calculation("Budget"));
    server.Answer("EDIT CALCULATION", Calculation("Budget"));
    auto* form = new TDatabaseCalculationForm;
    form->LoadEditCalculation("Budget");
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW CALCULATION", "CALCULATION=[Budget]"}));
    QCOMPARE(form->windowTitle(), QString("Edit Calculation"));
    QCOMPARE(form->EditCaptions[1]->text(), QString("Zwei"));
    form->ButtonOK->click();
    // Thirteen lines: the command, the name the server knows, the name to give it, and ten
    // captions. All captions go out, changed or not, which is why a record that loaded only in
    // part must not be sent back.
    const QStringList lines =
        QStringList{"EDIT CALCULATION", "CALCULATION=[Budget]", "NAME=[Budget]"} + Numbered("CAPTION", {"", "Zwei"});
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void aCalculationThatDidNotLoadOrWasRefusedKeepsItsWindow_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("load refused") << true;
    QTest::newRow("a caption missing") << false;
  }
  void aCalculationThatDidNotLoadOrWasRefusedKeepsItsWindow() {
    QFETCH(bool, refused);
    TScriptedServer server;
    // Both data rows script the nine-caption reply; the refused row then puts a failure on the
    // same command. The two ways of failing have to end alike, with OK off and "Not loaded." as
    // the last message.
    server.Answer("SHOW CALCULATION", Calculation("Budget", false));
    if (refused) server.Fail("SHOW CALCULATION", "Error: Not found.");
    auto* form = new TDatabaseCalculationForm;
    form->LoadEditCalculation("Budget");
    QVERIFY(!form->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages.back(), QString("Not loaded."));
    delete form;
    // A refused create keeps what was typed; a reply without the name keeps the window silently.
    server.Prompt.Messages.clear();
    server.Fail("CREATE CALCULATION", "Error: Already exists.");
    form = new TDatabaseCalculationForm;
    form->LoadNewCalculation();
    // Set without key events, as only the refusal matters here.
    form->EditName->setText("Budget");
    form->ButtonOK->click();
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Already exists."});
    QCOMPARE(form->EditName->text(), QString("Budget"));
    // The command succeeds this time, but its column is called Name instead of Calculation, so the
    // dialog has no name to hand back.
    server.Answer("CREATE CALCULATION", {{"Name:String"}, {{"Budget"}}});
    form->ButtonOK->click();
    // Rejected is also a QDialog's result before it is closed, so this shows only that the dialog
    // was not accepted. The message count staying at 1 shows that nothing more was said.
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(server.Prompt.Messages.size(), 1);
    delete form;
  }

  void theCopyProposesTheSourceName() {
    TScriptedServer server;
    // Comes before OpenWindow below, which finds the dialog by its name.
    studio::InstallCopyWindows();
    server.Fail("COPY CALCULATION", "Error: Already exists.");
    bool shown = false;
    // OpenWindow does not return while the modal dialog is open, so the checks are queued first
    // and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      auto* copy = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(copy);
      QCOMPARE(copy->objectName(), QString("DatabaseCopyCalculationForm"));
      QCOMPARE(copy->windowTitle(), QString("Copy Calculation"));
      auto* edit = copy->findChild<QLineEdit*>("EditCopy");
      // The proposed name is selected as a whole, so the first key typed replaces it.
      QCOMPARE(edit->selectedText(), QString("Budget"));
      QVERIFY(!copy->findChild<QLineEdit*>("EditCalculation")->isEnabled());
      Shot(*copy, "DatabaseCopyCalculationForm");
      copy->findChild<QPushButton*>("ButtonOK")->click();
      // Noted between OK and reject(): the refused copy must leave the dialog open. The reject()
      // that follows ends the dialog, and only then does OpenWindow return, with false.
      shown = copy->isVisible();
      copy->reject();
    });
    QVERIFY(!studio::OpenWindow("DatabaseCopyCalculationForm.LoadCalculation", {"Budget"}, nullptr));
    QVERIFY(shown);
    QCOMPARE(server.TakeLast(), (QStringList{"COPY CALCULATION", "CALCULATION=[Budget]", "COPY=[Budget]"}));
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Already exists."});
  }

  void theDimensionsEditorLoadsAddsMovesAndSends() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSIONS", Dimensions({"Region", "Month", "Product", "Colour"}));
    server.Answer("SHOW CALCULATION DIMENSIONS",
                  Listed({{"month", "1", "0"}, {"Gone", "1", "1"}, {"Region", "0", "1"}}));
    // A QPointer, because the window may be gone after OK; the last check accepts either a null
    // pointer or an accepted dialog.
    QPointer<TDatabaseCalculationFiltersForm> form = new TDatabaseCalculationFiltersForm;
    // The testers watch both grids' models through every change below and report a broken rule,
    // such as a wrong row count or index, as a test failure.
    QAbstractItemModelTester left(form->GridDimensionsView->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester right(form->GridCalculationView->model(),
                                   QAbstractItemModelTester::FailureReportingMode::QtTest);
    form->LoadCalculation("Budget");
    QCOMPARE(form->windowTitle(), QString("Filters: Budget"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW CALCULATION DIMENSIONS", "CALCULATION=[Budget]"}));
    // The left grid sorted; the list's unknown dimension skipped, the database's spelling kept.
    QCOMPARE(form->GridDimensionsView->item(0, 0)->text(), QString("Colour"));
    using TRows = std::vector<client::TCalculationDimension>;
    // The two flags are Needed and Unique in that order: {"month", "1", "0"} becomes {"Month",
    // true, false}. The rows keep the order of the reply and are not sorted like the left grid.
    QCOMPARE(form->Rows(), (TRows{{"Month", true, false}, {"Region", false, true}}));
    QCOMPARE(form->GridCalculationView->currentRow(), 0);
    // A double click adds the selection once; a drop of the same adds nothing more.
    Select(*form->GridDimensionsView,
           {RowOf(*form->GridDimensionsView, "Product"), RowOf(*form->GridDimensionsView, "Region"),
            RowOf(*form->GridDimensionsView, "Colour")});
    // The signal is emitted without a mouse click, so the three selected rows stay selected.
    // Region is already on the right and is left out. Product and Colour are appended in the order
    // they were selected, though Colour stands above Product in the left grid.
    emit form->GridDimensionsView->itemDoubleClicked(form->GridDimensionsView->item(0, 0));
    // Two rows joined the first two, so the last one added, at index 3, has the focus.
    QCOMPARE(form->GridCalculationView->currentRow(), 3);
    form->AddSelected();
    QCOMPARE(form->Rows(), (TRows{{"Month", true, false}, {"Region", false, true}, {"Product"}, {"Colour"}}));
    // Nothing appended: the first row is focused.
    QCOMPARE(form->GridCalculationView->currentRow(), 0);
    // Up on Region and Colour: both move with their flags and both stay selected.
    Select(*form->GridCalculationView, {1, 3});
    // NoUpdate moves the focus to row 3 without touching the selection; a plain change of the
    // current cell would leave only one row selected.
    form->GridCalculationView->selectionModel()->setCurrentIndex(form->GridCalculationView->model()->index(3, 0),
                                                                 QItemSelectionModel::NoUpdate);
    form->MenuUpClick();
    // From Month, Region, Product, Colour each selected row changes places with the one above it:
    // Region goes from 1 to 0 and Colour from 3 to 2.
    QCOMPARE(form->Rows(), (TRows{{"Region", false, true}, {"Month", true, false}, {"Colour"}, {"Product"}}));
    QCOMPARE(Selected(*form->GridCalculationView), (QStringList{"Region", "Colour"}));
    // The focus goes along with Colour, from row 3 to row 2.
    QCOMPARE(form->GridCalculationView->currentRow(), 2);
    // Up again: the first one stays, the other moves on.
    form->MenuUpClick();
    // Region is at the top and has nowhere to go, but that does not hold back Colour, which passes
    // Month from 2 to 1.
    QCOMPARE(form->Rows(), (TRows{{"Region", false, true}, {"Colour"}, {"Month", true, false}, {"Product"}}));
    QCOMPARE(Selected(*form->GridCalculationView), (QStringList{"Region", "Colour"}));
    QCOMPARE(form->GridCalculationView->currentRow(), 1);
    // Down on the last row alone changes nothing.
    Select(*form->GridCalculationView, {3});
    form->MenuDownClick();
    QCOMPARE(form->Rows().back().Name, std::string("Product"));
    // Column 1 is the Needed switch, and row 3 is Product, which therefore goes out as
    // [True].[False]. The row deleted next, index 1, is Colour.
    form->GridCalculationView->item(3, 1)->setCheckState(Qt::Checked);
    Select(*form->GridCalculationView, {1});
    form->MenuDeleteClick();
    Shot(*form, "DatabaseCalculationFiltersForm");
    form->ButtonOK->click();
    // OK sends the complete list in grid order, a line a row with name, needed and unique, and not
    // just what changed. The order made by the moves is therefore part of the request.
    QCOMPARE(server.TakeLast(),
             (QStringList{"SET CALCULATION DIMENSIONS", "CALCULATION=[Budget]", "DIMENSION=[Region].[False].[True]",
                          "DIMENSION=[Month].[True].[False]", "DIMENSION=[Product].[True].[False]"}));
    QVERIFY(!form || form->result() == QDialog::Accepted);
  }

  void theDimensionsEditorClosesAfterARefusalButKeepsOKOffAfterAFailedLoad() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSIONS", Dimensions({"Region"}));
    server.Answer("SHOW CALCULATION DIMENSIONS", Listed({}));
    server.Fail("SET CALCULATION DIMENSIONS", "Error: Not found.");
    QPointer<TDatabaseCalculationFiltersForm> form = new TDatabaseCalculationFiltersForm;
    form->LoadCalculation("Budget");
    QVERIFY(form->ButtonOK->isEnabled());
    form->ButtonOK->click();
    // An empty list is sent as well, as the two head lines with no DIMENSION line.
    QCOMPARE(server.TakeLast(), (QStringList{"SET CALCULATION DIMENSIONS", "CALCULATION=[Budget]"}));
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Not found."});
    // Unlike the calculation dialog, which stays open after a refusal, this window closes once the
    // message was shown.
    QVERIFY(!form || form->result() == QDialog::Accepted);
    // Deleting through the QPointer does no harm if the window is already gone, as it is null
    // then.
    delete form;
    server.Prompt.Messages.clear();
    // The Unique column is missing. The Region row would be readable, but the list counts as not
    // loaded as a whole: no rows are shown and OK stays off, so a partial list cannot replace the
    // full one.
    server.Answer("SHOW CALCULATION DIMENSIONS", {{"Dimension:String", "Needed:Boolean"}, {{"Region", "1"}}});
    form = new TDatabaseCalculationFiltersForm;
    form->LoadCalculation("Budget");
    QVERIFY(!form->ButtonOK->isEnabled());
    QCOMPARE(form->GridCalculationView->rowCount(), 0);
    QCOMPARE(server.Prompt.Messages, QStringList{"Not loaded."});
    delete form;
  }

  void theRunDialogHasAButtonADimensionSixARow() {
    TScriptedServer server;
    // The database's name becomes part of the path under which the choices are stored,
    // "Filters\\Demo" further down.
    server.Connection.Database = "Demo";
    server.Answer("SHOW DIMENSIONS", Dimensions({"D1", "D2", "D3", "D4", "D5", "D6", "D7", "Other"}));
    // Eight rows, but the database has no "Gone", so seven buttons remain. "Other" is in the
    // database but not in this list and gets none. D1 alone is unique.
    server.Answer("SHOW CALCULATION DIMENSIONS", Listed({{"D1", "1", "1"},
                                                         {"D2", "0", "0"},
                                                         {"D3", "0", "0"},
                                                         {"D4", "0", "0"},
                                                         {"Gone", "0", "0"},
                                                         {"D5", "0", "0"},
                                                         {"D6", "0", "0"},
                                                         {"d7", "0", "0"}}));
    auto* form = new TDatabaseCalculationRunForm;
    // The second argument decides whether the bar offers the command that shows the request; the
    // second opening below passes false and the action is not there.
    form->LoadCalculation("Budget", true);
    QCOMPARE(form->windowTitle(), QString("Calculation: Budget"));
    const auto& buttons = form->Buttons().Filters();
    QCOMPARE(int(buttons.size()), 7);
    // A unique dimension takes a single item, the others several.
    QVERIFY(!buttons[0]->MultiSelect());
    QVERIFY(buttons[1]->MultiSelect());
    // The list says "d7"; the button carries the database's spelling.
    QCOMPARE(buttons[6]->Reference(), QString("D7"));
    auto* grid = qobject_cast<QGridLayout*>(form->PanelFilters->layout());
    // Six buttons fill row 0, so the seventh, index 6, begins row 1.
    QCOMPARE(grid->itemAtPosition(1, 0)->widget()->objectName(), QString("FilterD7"));
    QVERIFY(!grid->itemAtPosition(1, 1));
    QCOMPARE(grid->rowStretch(0), grid->rowStretch(1));
    form->resize(900, 240);
    Shot(*form, "DatabaseCalculationRunForm");
    const QWidget* first = grid->itemAtPosition(0, 0)->widget();
    // Equal stretches can still differ by a pixel when the height does not divide evenly.
    QVERIFY(qAbs(first->height() - grid->itemAtPosition(1, 0)->widget()->height()) <= 1);
    form->Buttons().AddLines(0, {"North=Norden"});
    form->Buttons().AddLines(2, {"B=b", "A=a"});
    // Only the part before the equals sign is sent; the text after it is the caption. The items of
    // a dimension are sorted, A before B though B was added first, and buttons without a choice
    // add no line.
    const QStringList lines{"RUN CALCULATION", "CALCULATION=[Budget]", "FILTER=[D1].[North]", "FILTER=[D3].[A]",
                            "FILTER=[D3].[B]"};
    QString shown;
    // Takes the text here instead of opening a window for it.
    form->ShowText = [&](const QString& iText) { shown = iText; };
    // Drops the requests made while loading, so that the empty list two lines further down proves
    // that showing the command sends nothing.
    server.Take();
    form->MenuShowCommand->trigger();
    QVERIFY(server.Take().empty());
    QCOMPARE(shown, lines.join('\n'));
    form->ButtonRun->click();
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(server.Prompt.Messages, QStringList{"Finished"});
    // A refusal shows the server's words and keeps the choices.
    server.Fail("RUN CALCULATION", "Error: Dimension D2 needs a filter.");
    form->ButtonRun->click();
    QCOMPARE(server.Prompt.Messages.back(), QString("Error: Dimension D2 needs a filter."));
    // Index 2 is D3 with its items A and B, still there after the refusal.
    QCOMPARE(int(form->Buttons().Chosen()[2].Items.size()), 2);
    // The choices are looked for in the store only after the window was closed.
    form->ButtonCloseClick();
    // Opened again, the choices are back (per database and dimension); Reset empties them.
    QCOMPARE(QString::fromStdString(server.Store.ReadString("Filters\\Demo", "D1", "")), QString("North=Norden"));
    form = new TDatabaseCalculationRunForm;
    form->LoadCalculation("Budget", false);
    QCOMPARE(form->Buttons().Filters()[0]->Lines(), QStringList{"North=Norden"});
    QVERIFY(!form->BarCalculation->actions().contains(form->MenuShowCommand));
    // Separators have no name worth comparing, so only the real actions are listed.
    QStringList bar;
    for (QAction* a : form->BarCalculation->actions())
      if (!a->isSeparator()) bar << a->objectName();
    QCOMPARE(bar, (QStringList{"MenuOpen", "MenuSave", "MenuReset"}));
    form->MenuResetClick();
    QVERIFY(form->Buttons().Filters()[0]->Lines().isEmpty());
    form->ButtonCloseClick();
    // After a reset, closing removes the stored value altogether instead of leaving an empty one.
    QVERIFY(!server.Store.ValueExists("Filters\\Demo", "D1"));
  }

  void aFilterFileFillsTheButtonsOfItsDimensions() {
    TScriptedServer server;
    QTemporaryDir dir;
    const QString file = dir.filePath("choices.filter");
    server.Answer("SHOW DIMENSIONS", Dimensions({"Region", "Month", "Product"}));
    server.Answer("SHOW CALCULATION DIMENSIONS", Listed({{"Region", "0", "0"}, {"Month", "0", "0"}}));
    auto* form = new TDatabaseCalculationRunForm;
    form->LoadCalculation("Budget", true);
    form->Buttons().AddLines(0, {"North=Norden", "South=Sueden"});
    form->Buttons().AddLines(1, {"2024-01=January 2024"});
    // A cancelled dialog writes nothing.
    form->SaveFileName = [] { return QString(); };
    // The function that asks for the file name is replaced, and an empty name stands for a
    // cancelled dialog.
    form->MenuSaveClick();
    QVERIFY(!QFile::exists(file));
    form->SaveFileName = [&] { return file; };
    form->MenuSaveClick();
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The saved file has to match this one byte for byte, line ends included, since neither is
    // opened in text mode. A change to the file format needs the same change there.
    QFile golden(QString(ZELQ_SOURCE_DIR) + "/client/tests/data/calculations/run.filter");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), golden.readAll());
    form->reject();
    // Another calculation: only the buttons of the file's dimensions are filled, the rest emptied.
    server.Answer("SHOW CALCULATION DIMENSIONS", Listed({{"Product", "0", "0"}, {"Region", "0", "1"}}));
    // Region was the first button before and is the second one now, so the file's lines must be
    // matched by dimension and not by position. Month is in the file but has no button here and is
    // passed over.
    form = new TDatabaseCalculationRunForm;
    form->LoadCalculation("Forecast", true);
    // Product is not in the file. Without a choice made beforehand, the test could not tell
    // emptying the button from leaving it alone.
    form->Buttons().AddLines(0, {"Apple=Apfel"});
    form->OpenFileName = [&] { return file; };
    form->MenuOpenClick();
    QVERIFY(form->Buttons().Filters()[0]->Lines().isEmpty());
    // Region is unique in this calculation, yet both lines from the file are taken over.
    QCOMPARE(form->Buttons().Filters()[1]->Lines(), (QStringList{"North=Norden", "South=Sueden"}));
    delete form;
  }

  void aFailedListLeavesTheRunWithoutFilters() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSIONS", Dimensions({"Region"}));
    server.Fail("SHOW CALCULATION DIMENSIONS", "Error: Not found.");
    auto* form = new TDatabaseCalculationRunForm;
    form->LoadCalculation("Budget", true);
    QVERIFY(form->Buttons().Filters().empty());
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Not found."});
    // The run stays possible after the failed load and just carries no FILTER lines, where the
    // editing windows switch OK off.
    form->ButtonRun->click();
    QCOMPARE(server.TakeLast(), (QStringList{"RUN CALCULATION", "CALCULATION=[Budget]"}));
    delete form;
  }

  void theStepListShowsItsStepsInOrderAndEditsThemInTheGrid() {
    TScriptedServer server;
    // Scripted out of order, as are the steps below, so that the sorting shows.
    server.Answer("SHOW TABLES", Tables({"Plan", "Actuals"}));
    server.Answer("SHOW STEPS", Steps({{"2", "Plan", "Planen", "Plan", "1"}, {"1", "Prepare", "", "Actuals", "0"}}));
    studio::InstallCopyWindows();
    studio::InstallStepWindows();
    auto* w = new studio::TDatabaseStepsForm;
    w->LoadCalculation("Budget");
    QCOMPARE(w->objectName(), QString("DatabaseStepsForm"));
    QCOMPARE(w->windowTitle(), QString("Steps: Budget"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW STEPS", "CALCULATION=[Budget]"}));
    QCOMPARE(w->Tables(), (QStringList{"Actuals", "Plan"}));
    widgets::TBandedView& view = *w->Grid().View();
    QAbstractItemModelTester tester(view.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // By "Sort": the first step first; the second caption hidden until shown.
    QCOMPARE(view.Records()->ShownIndex(0, 1).data().toString(), QString("Prepare"));
    // Column 13 is CreateRecords; the server's "1" is shown as Yes, and the edits below choose
    // from the same words.
    QCOMPARE(view.Records()->ShownIndex(1, 13).data().toString(), QString("Yes"));
    QVERIFY(!view.Records()->isColumnHidden(2));
    QVERIFY(view.Records()->isColumnHidden(3));
    // The sort number is not typed in; the order changes through the Up and Down commands.
    QVERIFY(!view.Column(0).Editing);
    QCOMPARE(view.Records()->selectionMode(), QAbstractItemView::SingleSelection);
    QStringList bar;
    // Separators are listed as "-", so the grouping of the bar is compared along with its order.
    for (QAction* a : w->Bar->actions()) bar << (a->isSeparator() ? QString("-") : a->objectName());
    QCOMPARE(bar,
             (QStringList{"MenuStepsNew", "MenuStepsEdit", "MenuStepsCopy", "MenuStepsDelete", "-", "MenuStepsFilters",
                          "MenuStepsVisualScript", "-", "MenuStepsUp", "MenuStepsDown", "-", "MenuStepsRefresh"}));
    // No opener for the visual script is set in this test, and its command is off; the next test
    // sets one and finds it on.
    QVERIFY(w->MenuNew->isEnabled() && w->MenuCopy->isEnabled() && !w->MenuVisualScript->isEnabled());
    Shot(*w, "DatabaseStepsForm");
    // A new name, trimmed, under the old one; the switch and the table from their lists.
    EditCell(view, 1, 1, "  Planning ");
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT STEP", "CALCULATION=[Budget]", "STEP=[Plan]", "NAME=[Planning]"}));
    // The grid goes by the new name from here on, so the next edit addresses the step as Planning.
    QCOMPARE(w->Grid().FocusedName(), QString("Planning"));
    // An edit in the grid sends only the changed value, where the step dialog sends every line.
    EditCell(view, 1, 13, "No");
    QCOMPARE(server.TakeLast(),
             (QStringList{"EDIT STEP", "CALCULATION=[Budget]", "STEP=[Planning]", "CREATERECORDS=False"}));
    EditCell(view, 0, 13, "Yes");
    QCOMPARE(server.TakeLast(),
             (QStringList{"EDIT STEP", "CALCULATION=[Budget]", "STEP=[Prepare]", "CREATERECORDS=True"}));
    // Column 12 is the table.
    EditCell(view, 0, 12, "Plan");
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT STEP", "CALCULATION=[Budget]", "STEP=[Prepare]", "TABLE=[Plan]"}));
    // A refusal is shown once and the cell keeps its value.
    server.Fail("EDIT STEP", "Error: Already exists.");
    EditCell(view, 0, 1, "Planning");
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Already exists."});
    // The cell still shows Prepare because the refused text is not kept.
    QCOMPARE(view.Records()->ShownIndex(0, 1).data().toString(), QString("Prepare"));
    delete w;
  }

  void theStepListMovesDeletesAndOpensTheVisualScript() {
    TScriptedServer server;
    server.Answer("SHOW TABLES", Tables({"Plan"}));
    server.Answer("SHOW STEPS", Steps({{"1", "Prepare", "", "", "0"}, {"2", "Plan", "", "Plan", "1"}}));
    QStringList opened;
    // The opener only records the names it is given, and so stands in for the visual script
    // window.
    studio::SetOpener("EditorVisualScriptForm.LoadStep", [&](const QStringList& iNames, QWidget*) {
      opened = iNames;
      return true;
    });
    auto* w = new studio::TDatabaseStepsForm;
    w->LoadCalculation("Budget");
    QVERIFY(w->MenuVisualScript->isEnabled());
    widgets::TBandedView& view = *w->Grid().View();
    // Up on the first step still asks; the list is loaded again, the step kept focused.
    server.Fail("MOVE STEP", "Error: First step.");
    view.SetFocusedRecord(0);
    // Empties the record of requests, so that exactly those of the move are counted.
    server.Take();
    w->MenuUpClick();
    auto sent = server.Take();
    // Two requests even though the move was refused: the window does not check for the first step
    // itself, and it reads the list again either way.
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(sent[0],
             (std::vector<std::string>{"MOVE STEP", "CALCULATION=[Budget]", "STEP=[Prepare]", "DIRECTION=[UP]"}));
    QCOMPARE(sent[1], (std::vector<std::string>{"SHOW STEPS", "CALCULATION=[Budget]"}));
    server.Answer("MOVE STEP", {});
    // The list after the move is whatever the server answers next; the window does not reorder the
    // rows itself.
    server.Answer("SHOW STEPS", Steps({{"1", "Plan", "", "Plan", "1"}, {"2", "Prepare", "", "", "0"}}));
    w->MenuDownClick();
    QCOMPARE(server.Take()[0].back(), std::string("DIRECTION=[DOWN]"));
    // The focus is found again by name: Prepare was at 0 and is at 1 in the new list.
    QCOMPARE(w->Grid().FocusedName(), QString("Prepare"));
    QCOMPARE(view.FocusedRecord(), 1);
    // The visual script of a step without a table does not open; a double click opens the other's.
    server.Answer("SHOW STEP", Steps({{"2", "Prepare", "", "", "0"}}));
    // The step is asked for again before opening, so the table is the server's current one and not
    // the one in the grid.
    w->MenuVisualScriptClick();
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW STEP", "CALCULATION=[Budget]", "STEP=[Prepare]"}));
    QVERIFY(opened.isEmpty());
    // The double click signal carries no row; the focused record decides which step is opened.
    view.SetFocusedRecord(0);
    server.Answer("SHOW STEP", Steps({{"1", "Plan", "", "Plan", "1"}}));
    emit w->Grid().DoubleClicked();
    // Calculation, step and table, in that order; Plan appears twice because the step and its
    // table share the name.
    QCOMPARE(opened, (QStringList{"Budget", "Plan", "Plan"}));
    // Delete asks, sends the selected step and loads the list again.
    server.Prompt.Answer = 0;
    // Has to be scripted before the delete, as the list is read again straight after it.
    server.Answer("SHOW STEPS", Steps({{"1", "Prepare", "", "", "0"}}));
    server.Take();
    w->MenuDeleteClick();
    QCOMPARE(server.Prompt.Questions, QStringList{"Delete step?"});
    sent = server.Take();
    QCOMPARE(sent[0], (std::vector<std::string>{"DELETE STEP", "CALCULATION=[Budget]", "STEP=[Plan]"}));
    QCOMPARE(sent[1][0], std::string("SHOW STEPS"));
    // The count comes from the reloaded list.
    QCOMPARE(w->Grid().RecordCount(), 1);
    delete w;
    // The opener refers to a local variable of this test and must not stay registered after it.
    studio::SetOpener("EditorVisualScriptForm.LoadStep", nullptr);
  }

  void aNewStepNeedsATableAndAnEditedOneSendsSixteenLines() {
    TScriptedServer server;
    server.Answer("SHOW TABLES", Tables({"Plan", "Actuals"}));
    server.Answer("CREATE STEP", Steps({{"3", "Close", "", "Plan", "0"}}));
    auto* form = new studio::TDatabaseStepForm;
    form->LoadNewStep("Budget");
    QCOMPARE(form->windowTitle(), QString("New Step"));
    QCOMPARE(form->EditTable->itemText(0), QString("<None>"));
    QCOMPARE(form->EditTable->itemText(1), QString("Actuals"));
    form->EditStep->setText(" Close ");
    server.Take();
    form->ButtonOK->click();
    // The missing table is noticed before anything is sent.
    QVERIFY(server.Take().empty());
    QCOMPARE(server.Prompt.Messages, QStringList{"No table selected."});
    // "<None>" is at 0 and the tables follow sorted, Actuals at 1 and Plan at 2.
    form->EditTable->setCurrentIndex(2);
    form->EditCreateRecords->setChecked(true);
    Shot(*form, "DatabaseStepForm-new");
    form->ButtonOK->click();
    // The dialog sends the name with its outer spaces, where the step list trims a name typed into
    // the grid.
    QCOMPARE(server.TakeLast(), (QStringList{"CREATE STEP", "CALCULATION=[Budget]", "STEP=[ Close ]"} +
                                 Numbered("CAPTION") + QStringList{"TABLE=[Plan]", "CREATERECORDS=True"}));
    QCOMPARE(studio::DialogResultText(), QString("Close"));
    QCOMPARE(form->result(), int(QDialog::Accepted));

    // An edited step keeps a table the list lacks and has no "None".
    server.Answer("SHOW STEP", Steps({{"3", "Close", "Schluss", "Gone", "1"}}));
    server.Answer("EDIT STEP", Steps({{"3", "Close", "", "Gone", "1"}}));
    form = new studio::TDatabaseStepForm;
    form->LoadEditStep("Budget", "Close");
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW STEP", "CALCULATION=[Budget]", "STEP=[Close]"}));
    QCOMPARE(form->windowTitle(), QString("Edit Step"));
    QCOMPARE(form->EditTable->itemText(0), QString("Actuals"));
    // Were the missing table not kept, OK would send another one and change the step unasked.
    QCOMPARE(form->EditTable->currentText(), QString("Gone"));
    QVERIFY(form->EditCreateRecords->isChecked());
    Shot(*form, "DatabaseStepForm-edit");
    form->ButtonOK->click();
    const QStringList lines = QStringList{"EDIT STEP", "CALCULATION=[Budget]", "STEP=[Close]", "NAME=[Close]"} +
                              Numbered("CAPTION", {"Schluss"}) + QStringList{"TABLE=[Gone]", "CREATERECORDS=True"};
    // The command and three name lines, ten captions, the table and the switch: 4 + 10 + 2.
    QCOMPARE(lines.size(), 16);
    QCOMPARE(server.TakeLast(), lines);

    // A step that does not load keeps OK off.
    server.Prompt.Messages.clear();
    // Only CreateRecords is missing. As OK sends every value, a record with a gap would overwrite
    // that value on the server with a default.
    server.Answer("SHOW STEP", Steps({{"3", "Close", "", "Plan", "1"}}, false));
    form = new studio::TDatabaseStepForm;
    form->LoadEditStep("Budget", "Close");
    QVERIFY(!form->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages, QStringList{"Not loaded."});
    delete form;
  }

  void theStepCopyProposesTheSourceName() {
    TScriptedServer server;
    studio::InstallCopyWindows();
    // Queued before the dialog opens, as in the copy of a calculation; the final reject() closes
    // the dialog should OK have left it open.
    QTimer::singleShot(0, [&] {
      auto* copy = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(copy);
      QCOMPARE(copy->objectName(), QString("DatabaseCopyStepForm"));
      QVERIFY(copy->findChild<QWidget*>("LabelStep"));
      Shot(*copy, "DatabaseCopyStepForm");
      copy->findChild<QPushButton*>("ButtonOK")->click();
      copy->reject();
    });
    studio::OpenWindow("DatabaseCopyStepForm.LoadStep", {"Budget", "Plan"}, nullptr);
    QCOMPARE(server.TakeLast(), (QStringList{"COPY STEP", "CALCULATION=[Budget]", "STEP=[Plan]", "COPY=[Plan]"}));
  }

  void theStepFiltersShowAndSendTheStepsFilters() {
    TScriptedServer server;
    server.Answer("SHOW STEP", Steps({{"1", "Plan", "", "Plan", "1"}}));
    // Region and Month are dimensions of the table and get buttons; Amount is a number field and
    // gets none. Month is a fixed Date field, which is what makes the other Date dimension, Year,
    // convertible. Hour would need a fixed Time field.
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Region", "Custom", "0"},
                                                    {"Dimension", "Month", "Date", "1"},
                                                    {"Double", "Amount", "", "0"}}));
    server.Answer("SHOW DIMENSIONS",
                  {{"Dimension:String", "Group:String", "Fixed:Boolean"},
                   {{"Month", "Date", "1"}, {"Year", "Date", "1"}, {"Hour", "Time", "1"}, {"Region", "Custom", "0"}}});
    server.Answer("SHOW CALCULATION DIMENSIONS", Listed({{"Product", "0", "0"}, {"Region", "1", "0"}}));
    // Rows of both kinds, with spellings that do not all match. "Colour" is not among the buttons,
    // so its filter has nowhere to go.
    server.Answer("SHOW STEP FILTERS",
                  {{"Kind:String", "Param1:String", "Param2:String", "Param3:String", "Caption:String"},
                   {{"Item", "Region", "North", "", "Norden"},
                    {"Item", "region", "South", "", "Sueden"},
                    {"Item", "Year", "2024", "", "Year 2024"},
                    {"Item", "Colour", "Red", "", ""},
                    {"Dimension", " product ", "", "", ""}}});
    auto* form = new studio::TDatabaseStepFiltersForm;
    QAbstractItemModelTester rows(form->GridDimensionsView->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Before a step is loaded there is no table to open sums for.
    QVERIFY(!form->MenuInfosSums->isEnabled());
    form->LoadStep("Budget", "Plan");
    QCOMPARE(form->windowTitle(), QString("Filters: Plan"));
    QCOMPARE(form->Table(), QString("Plan"));
    // The other date dimension converts; the time one does not (no fixed time field).
    QCOMPARE(form->Converts(), QStringList{"Year"});
    // The second tab is shown as there is a dimension to convert; the next test has none and finds
    // it hidden.
    QVERIFY(form->PageControl->isTabVisible(1));
    // The table's own dimensions first, in the order of its fields, then the converted ones.
    QCOMPARE(form->Buttons().Dimensions(), (QStringList{"Region", "Month", "Year"}));
    // South, stored under "region", is not shown: a filter's dimension has to match the button's
    // spelling exactly.
    QCOMPARE(form->Buttons().Filters()[0]->Lines(), QStringList{"North=Norden"});
    QCOMPARE(form->Buttons().Filters()[2]->Lines(), QStringList{"2024=Year 2024"});
    // Row 0 is Product. It is ticked from the stored " product ", so these names are matched
    // without regard to case and outer spaces, unlike those of the filters.
    QCOMPARE(form->GridDimensionsView->item(0, 1)->checkState(), Qt::Checked);
    QCOMPARE(form->GridDimensionsView->item(1, 1)->checkState(), Qt::Unchecked);
    QCOMPARE(form->MenuInfosDistribution->actions().size(), 3);
    Shot(*form, "DatabaseStepFiltersForm");
    form->PageControl->setCurrentIndex(2);
    Shot(*form, "DatabaseStepFiltersForm-calculation");
    form->GridDimensionsView->item(1, 1)->setCheckState(Qt::Checked);
    // Request() gives the lines without sending them: the head, the filters in button order
    // without their captions, then the ticked dimensions in grid order.
    QCOMPARE(form->Request(),
             (client::TLines{"SET STEP FILTERS", "CALCULATION=[Budget]", "STEP=[Plan]", "FILTER=[Region].[North]",
                             "FILTER=[Year].[2024]", "DIMENSION=[Product]", "DIMENSION=[Region]"}));
    // Reset, then OK: only the head.
    form->MenuResetClick();
    // Lets the last check tell a window that is gone from one that was accepted.
    QPointer<studio::TDatabaseStepFiltersForm> self(form);
    form->ButtonOKClick();
    // Reset also took the ticks off the dimensions, as no DIMENSION line is left either.
    QCOMPARE(server.TakeLast(), (QStringList{"SET STEP FILTERS", "CALCULATION=[Budget]", "STEP=[Plan]"}));
    QVERIFY(!self || self->result() == QDialog::Accepted);
  }

  void theStepFiltersOfATableWithoutDatesAndOfAStepThatFailed() {
    TScriptedServer server;
    server.Answer("SHOW STEP", Steps({{"1", "Plan", "", "Plan", "1"}}));
    // No fixed date field here, so nothing converts.
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Region", "Custom", "0"}}));
    server.Answer("SHOW CALCULATION DIMENSIONS", Listed({}));
    server.Fail("SHOW STEP FILTERS", "Error: Not found.");
    QStringList sums;
    studio::SetOpener("DataSumsForm.LoadSums", [&](const QStringList& iNames, QWidget*) {
      sums = iNames;
      return true;
    });
    auto* form = new studio::TDatabaseStepFiltersForm;
    form->LoadStep("Budget", "Plan");
    QVERIFY(!form->PageControl->isTabVisible(1));
    QCOMPARE(form->PageControl->currentWidget(), form->TabDimensions);
    // The step loaded but its filters did not. OK would replace the stored filters with an
    // incomplete set, so it stays off, while the buttons can still be used to look at sums.
    QVERIFY(!form->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages.back(), QString("Not loaded."));
    form->Buttons().AddLines(0, {"North=Norden", "East="});
    QVERIFY(form->MenuInfosSums->isEnabled());
    form->MenuInfosSums->trigger();
    // The table comes first, then a text for the dimension: its name and its items, separated by
    // tabs and sorted, so East precedes North. The caption Norden is not passed on.
    QCOMPARE(sums, (QStringList{"Plan", "Region\tEast\tNorth"}));
    delete form;
    // A failed step: no buttons, no rows, OK off.
    server.Prompt.Messages.clear();
    server.Fail("SHOW STEP", "Error: Not found.");
    form = new studio::TDatabaseStepFiltersForm;
    form->LoadStep("Budget", "Gone");
    QVERIFY(form->Buttons().Filters().empty());
    QCOMPARE(form->GridDimensionsView->rowCount(), 0);
    QVERIFY(!form->ButtonOK->isEnabled());
    // Emptied first, so that names left from the earlier call cannot hide whether the opener was
    // called again.
    sums.clear();
    form->MenuInfosSums->trigger();
    QVERIFY(sums.isEmpty());
    delete form;
    // As the opener writes to the local list, it is taken out before the list goes away.
    studio::SetOpener("DataSumsForm.LoadSums", nullptr);
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc is included because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(CalculationWindowsTest)
#include "CalculationWindowsTest.moc"
