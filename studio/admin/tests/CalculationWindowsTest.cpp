// The calculation windows against the filters' scripted server: the calculation dialog and its
// copy line by line, the dimensions editor's adds, moves (every moved row kept selected) and
// its one list on OK, and the run dialog's buttons, request, shown command, ".filter" files
// and stored choices. A list or record that failed to load keeps OK off.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "ScriptedServer.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/CalculationButtons.h"
#include "zelq/studio/DatabaseCalculationForm.h"
#include "zelq/studio/DatabaseCalculationRunForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseCalculationFiltersForm;
using studio::TDatabaseCalculationForm;
using studio::TDatabaseCalculationRunForm;

namespace {

void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = QString(ZELQ_SCREENSHOTS) + (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "/x2" : "");
  QDir().mkpath(dir);
  iWidget.show();
  QApplication::processEvents();
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

QStringList Numbered(const QString& iWord, const QStringList& iTexts = {}) {
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << iWord + QString::number(i) + "=[" + iTexts.value(i - 1) + "]";
  return lines;
}

TScriptedTable Calculation(const std::string& iName, bool iComplete = true) {
  TScriptedTable t{{"Number:Integer", "Calculation:String"}, {{"1000", iName}}};
  for (int i = 1; i <= (iComplete ? 10 : 9); ++i) {
    t.Fields.push_back("Caption" + std::to_string(i) + ":String");
    t.Records[0].push_back(i == 2 ? "Zwei" : "");
  }
  return t;
}

TScriptedTable Dimensions(const std::vector<std::string>& iNames) {
  TScriptedTable t{{"Dimension:String", "Fixed:Boolean"}, {}};
  for (const std::string& n : iNames) t.Records.push_back({n, "0"});
  return t;
}

// Dimension, Needed, Unique.
TScriptedTable Listed(const std::vector<std::vector<std::string>>& iRows) {
  return {{"Dimension:String", "Needed:Boolean", "Unique:Boolean"}, iRows};
}

void Select(QTableWidget& ioGrid, const std::vector<int>& iRows) {
  ioGrid.clearSelection();
  for (int r : iRows)
    ioGrid.selectionModel()->select(ioGrid.model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int RowOf(const QTableWidget& iGrid, const QString& iName) {
  for (int r = 0; r < iGrid.rowCount(); ++r)
    if (iGrid.item(r, 0)->text() == iName) return r;
  return -1;
}

QStringList Selected(const QTableWidget& iGrid) {
  QStringList names;
  for (int r = 0; r < iGrid.rowCount(); ++r)
    if (iGrid.selectionModel()->isRowSelected(r, {})) names << iGrid.item(r, 0)->text();
  return names;
}

}  // namespace

class CalculationWindowsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void aNewCalculationSendsItsNameAndTenCaptionsAsTyped() {
    TScriptedServer server;
    server.Answer("CREATE CALCULATION", Calculation("Budget"));
    auto* form = new TDatabaseCalculationForm;
    form->LoadNewCalculation();
    QCOMPARE(form->objectName(), QString("DatabaseCalculationForm"));
    QCOMPARE(form->windowTitle(), QString("New Calculation"));
    QVERIFY(server.Take().empty());
    QCOMPARE(form->EditName->objectName(), QString("EditCalculation"));
    form->show();
    QTest::keyClicks(form->EditName, " Bud[g]et= ");
    QTest::keyClicks(form->EditCaptions[9], "Zehn]");
    Shot(*form, "DatabaseCalculationForm-new");
    form->ButtonOK->click();
    QStringList captions = Numbered("CAPTION");
    captions[9] = "CAPTION10=[Zehn]";
    QCOMPARE(server.TakeLast(), (QStringList{"CREATE CALCULATION", "CALCULATION=[ Budget ]"} + captions));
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
    form->EditName->setText("Budget");
    form->ButtonOK->click();
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Already exists."});
    QCOMPARE(form->EditName->text(), QString("Budget"));
    server.Answer("CREATE CALCULATION", {{"Name:String"}, {{"Budget"}}});
    form->ButtonOK->click();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(server.Prompt.Messages.size(), 1);
    delete form;
  }

  void theCopyProposesTheSourceName() {
    TScriptedServer server;
    studio::InstallCopyWindows();
    server.Fail("COPY CALCULATION", "Error: Already exists.");
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* copy = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(copy);
      QCOMPARE(copy->objectName(), QString("DatabaseCopyCalculationForm"));
      QCOMPARE(copy->windowTitle(), QString("Copy Calculation"));
      auto* edit = copy->findChild<QLineEdit*>("EditCopy");
      QCOMPARE(edit->selectedText(), QString("Budget"));
      QVERIFY(!copy->findChild<QLineEdit*>("EditCalculation")->isEnabled());
      Shot(*copy, "DatabaseCopyCalculationForm");
      copy->findChild<QPushButton*>("ButtonOK")->click();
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
    QPointer<TDatabaseCalculationFiltersForm> form = new TDatabaseCalculationFiltersForm;
    form->LoadCalculation("Budget");
    QCOMPARE(form->windowTitle(), QString("Filters: Budget"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW CALCULATION DIMENSIONS", "CALCULATION=[Budget]"}));
    // The left grid sorted; the list's unknown dimension skipped, the database's spelling kept.
    QCOMPARE(form->GridDimensionsView->item(0, 0)->text(), QString("Colour"));
    using TRows = std::vector<client::TCalculationDimension>;
    QCOMPARE(form->Rows(), (TRows{{"Month", true, false}, {"Region", false, true}}));
    QCOMPARE(form->GridCalculationView->currentRow(), 0);
    // A double click adds the selection once; a drop of the same adds nothing more.
    Select(*form->GridDimensionsView,
           {RowOf(*form->GridDimensionsView, "Product"), RowOf(*form->GridDimensionsView, "Region"),
            RowOf(*form->GridDimensionsView, "Colour")});
    emit form->GridDimensionsView->itemDoubleClicked(form->GridDimensionsView->item(0, 0));
    QCOMPARE(form->GridCalculationView->currentRow(), 3);
    form->AddSelected();
    QCOMPARE(form->Rows(), (TRows{{"Month", true, false}, {"Region", false, true}, {"Product"}, {"Colour"}}));
    // Nothing appended: the first row is focused.
    QCOMPARE(form->GridCalculationView->currentRow(), 0);
    // Up on Region and Colour: both move with their flags and both stay selected.
    Select(*form->GridCalculationView, {1, 3});
    form->GridCalculationView->selectionModel()->setCurrentIndex(form->GridCalculationView->model()->index(3, 0),
                                                                 QItemSelectionModel::NoUpdate);
    form->MenuUpClick();
    QCOMPARE(form->Rows(), (TRows{{"Region", false, true}, {"Month", true, false}, {"Colour"}, {"Product"}}));
    QCOMPARE(Selected(*form->GridCalculationView), (QStringList{"Region", "Colour"}));
    QCOMPARE(form->GridCalculationView->currentRow(), 2);
    // Up again: the first one stays, the other moves on.
    form->MenuUpClick();
    QCOMPARE(form->Rows(), (TRows{{"Region", false, true}, {"Colour"}, {"Month", true, false}, {"Product"}}));
    QCOMPARE(Selected(*form->GridCalculationView), (QStringList{"Region", "Colour"}));
    QCOMPARE(form->GridCalculationView->currentRow(), 1);
    // Down on the last row alone changes nothing.
    Select(*form->GridCalculationView, {3});
    form->MenuDownClick();
    QCOMPARE(form->Rows().back().Name, std::string("Product"));
    form->GridCalculationView->item(3, 1)->setCheckState(Qt::Checked);
    Select(*form->GridCalculationView, {1});
    form->MenuDeleteClick();
    Shot(*form, "DatabaseCalculationFiltersForm");
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(), (QStringList{"SET CALCULATION DIMENSIONS", "CALCULATION=[Budget]",
                                             "DIMENSION=[Region].[False].[True]", "DIMENSION=[Month].[True].[False]",
                                             "DIMENSION=[Product].[True].[False]"}));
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
    QCOMPARE(server.TakeLast(), (QStringList{"SET CALCULATION DIMENSIONS", "CALCULATION=[Budget]"}));
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Not found."});
    QVERIFY(!form || form->result() == QDialog::Accepted);
    delete form;
    server.Prompt.Messages.clear();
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
    server.Connection.Database = "Demo";
    server.Answer("SHOW DIMENSIONS", Dimensions({"D1", "D2", "D3", "D4", "D5", "D6", "D7", "Other"}));
    server.Answer("SHOW CALCULATION DIMENSIONS",
                  Listed({{"D1", "1", "1"}, {"D2", "0", "0"}, {"D3", "0", "0"}, {"D4", "0", "0"}, {"Gone", "0", "0"},
                          {"D5", "0", "0"}, {"D6", "0", "0"}, {"d7", "0", "0"}}));
    auto* form = new TDatabaseCalculationRunForm;
    form->LoadCalculation("Budget", true);
    QCOMPARE(form->windowTitle(), QString("Calculation: Budget"));
    const auto& buttons = form->Buttons().Filters();
    QCOMPARE(int(buttons.size()), 7);
    QVERIFY(!buttons[0]->MultiSelect());
    QVERIFY(buttons[1]->MultiSelect());
    QCOMPARE(buttons[6]->Reference(), QString("D7"));
    auto* grid = qobject_cast<QGridLayout*>(form->PanelFilters->layout());
    QCOMPARE(grid->itemAtPosition(1, 0)->widget()->objectName(), QString("FilterD7"));
    QVERIFY(!grid->itemAtPosition(1, 1));
    QCOMPARE(grid->rowStretch(0), grid->rowStretch(1));
    form->resize(900, 240);
    Shot(*form, "DatabaseCalculationRunForm");
    const QWidget* first = grid->itemAtPosition(0, 0)->widget();
    QVERIFY(qAbs(first->height() - grid->itemAtPosition(1, 0)->widget()->height()) <= 1);
    form->Buttons().AddLines(0, {"North=Norden"});
    form->Buttons().AddLines(2, {"B=b", "A=a"});
    const QStringList lines{"RUN CALCULATION", "CALCULATION=[Budget]", "FILTER=[D1].[North]", "FILTER=[D3].[A]",
                            "FILTER=[D3].[B]"};
    QString shown;
    form->ShowText = [&](const QString& iText) { shown = iText; };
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
    QCOMPARE(int(form->Buttons().Chosen()[2].Items.size()), 2);
    form->ButtonCloseClick();
    // Opened again, the choices are back (per database and dimension); Reset empties them.
    QCOMPARE(QString::fromStdString(server.Store.ReadString("Filters\\Demo", "D1", "")), QString("North=Norden"));
    form = new TDatabaseCalculationRunForm;
    form->LoadCalculation("Budget", false);
    QCOMPARE(form->Buttons().Filters()[0]->Lines(), QStringList{"North=Norden"});
    QVERIFY(!form->BarCalculation->actions().contains(form->MenuShowCommand));
    QStringList bar;
    for (QAction* a : form->BarCalculation->actions())
      if (!a->isSeparator()) bar << a->objectName();
    QCOMPARE(bar, (QStringList{"MenuOpen", "MenuSave", "MenuReset"}));
    form->MenuResetClick();
    QVERIFY(form->Buttons().Filters()[0]->Lines().isEmpty());
    form->ButtonCloseClick();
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
    form->MenuSaveClick();
    QVERIFY(!QFile::exists(file));
    form->SaveFileName = [&] { return file; };
    form->MenuSaveClick();
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QFile golden(QString(ZELQ_SOURCE_DIR) + "/client/tests/data/calculations/run.filter");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), golden.readAll());
    form->reject();
    // Another calculation: only the buttons of the file's dimensions are filled, the rest emptied.
    server.Answer("SHOW CALCULATION DIMENSIONS", Listed({{"Product", "0", "0"}, {"Region", "0", "1"}}));
    form = new TDatabaseCalculationRunForm;
    form->LoadCalculation("Forecast", true);
    form->Buttons().AddLines(0, {"Apple=Apfel"});
    form->OpenFileName = [&] { return file; };
    form->MenuOpenClick();
    QVERIFY(form->Buttons().Filters()[0]->Lines().isEmpty());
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
    form->ButtonRun->click();
    QCOMPARE(server.TakeLast(), (QStringList{"RUN CALCULATION", "CALCULATION=[Budget]"}));
    delete form;
  }
};

QTEST_MAIN(CalculationWindowsTest)
#include "CalculationWindowsTest.moc"
