// The calculation windows against a real ZelqServer: a calculation made in its window, its
// dimensions built in the editor, a step made and its filters set, and a run under the chosen
// items; each checked with the server's SHOW requests.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/studio/CalculationButtons.h"
#include "zelq/studio/DatabaseCalculationForm.h"
#include "zelq/studio/DatabaseCalculationRunForm.h"
#include "zelq/studio/DatabaseStepFiltersForm.h"
#include "zelq/studio/DatabaseStepsForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;

// Qt Test runs the private slots in the order they are declared, and they share one server: the
// first test makes the calculation Budget, the second gives it the step Fill, and the third runs
// both. The tests therefore can't be reordered, and a failure in an early one usually brings down
// those after it.
class CalculationWindowsServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Bound to a member of FHost, so it must stay declared after it. The tests read the windows'
  // messages here: an empty list after OK means nothing was reported.
  model::TRecordingPrompt& FPrompt = FHost.Prompt;

  // The records of the reply, fields by "|", records one a line.
  QString Shown(std::vector<std::string> iRequest, std::initializer_list<const char*> iFields) {
    client::TCommand c(FHost.Connection, true);
    // A failed request comes back as its error text in parentheses, so the comparison fails with
    // the server's reason in the output. A reply without records gives an empty string.
    if (!c.Run(std::move(iRequest))) return "(" + QString::fromStdString(c.Error()) + ")";
    QStringList records;
    for (int r = 0; r < c.Table().RecordCount(); ++r) {
      QStringList values;
      for (const char* f : iFields) values << QString::fromStdString(c.Table().Value(r, f).AsString());
      records << values.join('|');
    }
    return records.join('\n');
  }

private slots:
  void initTestCase() {
    // Fixes number and date formatting, so results don't depend on the machine's regional
    // settings.
    QLocale::setDefault(QLocale::c());
    std::string error;
    // A failure here ends the whole run, as Qt Test skips the tests when initTestCase fails.
    QVERIFY2(FHost.Start(error), error.c_str());
    // Order matters: items need their dimension, and the table needs both dimensions.
    FHost.Send({"CREATE DIMENSIONS", "DIMENSION=Region,Product"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=[North].[Norden],[South].[Sueden]"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"});
    FHost.Send({"CREATE TABLE", "TABLE=Plan", "DIMENSION=Region,Product", "DOUBLE=Amount"});
  }

  void cleanup() {
    // No event loop runs between tests, so objects given to deleteLater would linger; this deletes
    // them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FPrompt.Messages.clear();
  }

  void aCalculationIsMadeAndGivenItsDimensions() {
    auto* form = new studio::TDatabaseCalculationForm;
    form->LoadNewCalculation();
    form->EditName->setText("Budget");
    form->EditCaptions[0]->setText("Haushalt");
    form->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(studio::DialogResultText(), QString("Budget"));
    QCOMPARE(Shown({"SHOW CALCULATION", "CALCULATION=[Budget]"}, {"Calculation", "Caption1"}),
             QString("Budget|Haushalt"));

    auto* editor = new studio::TDatabaseCalculationFiltersForm;
    editor->LoadCalculation("Budget");
    QVERIFY(editor->ButtonOK->isEnabled());
    QCOMPARE(editor->GridCalculationView->rowCount(), 0);
    // The fixed dimensions are there too; Product and Region are chosen.
    QTableWidget& left = *editor->GridDimensionsView;
    // More than two rows proves that the list holds others besides Region and Product.
    QVERIFY(left.rowCount() > 2);
    left.clearSelection();
    for (int r = 0; r < left.rowCount(); ++r)
      if (left.item(r, 0)->text() == "Region" || left.item(r, 0)->text() == "Product")
        left.selectionModel()->select(left.model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    editor->AddSelected();
    QCOMPARE(editor->GridCalculationView->rowCount(), 2);
    // Region below Product at first (sorted left grid: Product, Region); moved up, needed.
    editor->GridCalculationView->selectRow(1);
    // Acts on the row selected just before. Region moves to row 0 and Product to row 1, which the
    // two ticks below rely on: column 1 is Needed, column 2 is Unique.
    editor->MenuUpClick();
    editor->GridCalculationView->item(0, 1)->setCheckState(Qt::Checked);
    editor->GridCalculationView->item(1, 2)->setCheckState(Qt::Checked);
    editor->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(Shown({"SHOW CALCULATION DIMENSIONS", "CALCULATION=[Budget]"}, {"Dimension", "Needed", "Unique"}),
             QString("Region|True|False\nProduct|False|True"));
  }

  void aStepIsMadeAndGivenItsFilters() {
    auto* form = new studio::TDatabaseStepForm;
    form->LoadNewStep("Budget");
    form->EditStep->setText("Fill");
    // findData gives -1 if Plan is not offered, which leaves no table chosen and makes the later
    // comparison fail.
    form->EditTable->setCurrentIndex(form->EditTable->findData("Plan"));
    form->EditCreateRecords->setChecked(true);
    form->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(Shown({"SHOW STEPS", "CALCULATION=[Budget]"}, {"Sort", "Step", "Table", "CreateRecords"}),
             QString("1|Fill|Plan|True"));

    auto* list = new studio::TDatabaseStepsForm;
    list->LoadCalculation("Budget");
    QCOMPARE(list->Grid().RecordCount(), 1);
    QCOMPARE(list->Grid().FocusedName(), QString("Fill"));
    delete list;

    auto* filters = new studio::TDatabaseStepFiltersForm;
    filters->LoadStep("Budget", "Fill");
    QVERIFY(filters->ButtonOK->isEnabled());
    QCOMPARE(filters->Table(), QString("Plan"));
    QCOMPARE(filters->Buttons().Dimensions(), (QStringList{"Region", "Product"}));
    QVERIFY(!filters->PageControl->isTabVisible(1));
    QCOMPARE(filters->GridDimensionsView->rowCount(), 2);
    // Index 1 is Product, following the order of Dimensions(). The text before "=" is the item, so
    // "Apple=" is stored as Item|Product|Apple.
    filters->Buttons().AddLines(1, {"Apple="});
    // Row 0 is Region; its tick becomes the filter Dimension|Region with an empty second
    // parameter.
    filters->GridDimensionsView->item(0, 1)->setCheckState(Qt::Checked);
    filters->ButtonOKClick();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QCOMPARE(Shown({"SHOW STEP FILTERS", "CALCULATION=[Budget]", "STEP=[Fill]"}, {"Kind", "Param1", "Param2"}),
             QString("Dimension|Region|\nItem|Product|Apple"));
    // Opened again, the editor shows what the server holds.
    filters = new studio::TDatabaseStepFiltersForm;
    filters->LoadStep("Budget", "Fill");
    QCOMPARE(filters->Buttons().Filters()[1]->Lines(), QStringList{"Apple="});
    QCOMPARE(filters->GridDimensionsView->item(0, 1)->checkState(), Qt::Checked);
    delete filters;
  }

  void theCalculationRunsUnderTheChosenItems() {
    auto* run = new studio::TDatabaseCalculationRunForm;
    run->LoadCalculation("Budget", true);
    QCOMPARE(run->Buttons().Dimensions(), (QStringList{"Region", "Product"}));
    // Product was ticked Unique in the first test, so only one item may be chosen for it.
    QVERIFY(!run->Buttons().Filters()[1]->MultiSelect());
    // Region is needed: the server's refusal is shown and the window stays.
    run->ButtonRunClick();
    QCOMPARE(FPrompt.Messages.size(), 1);
    QVERIFY2(FPrompt.Messages[0].startsWith("Error: Dimension needed."), qPrintable(FPrompt.Messages[0]));
    // Drops the refusal, so that the next comparison sees only what the second run reports.
    FPrompt.Messages.clear();
    run->Buttons().AddLines(0, {"North=Norden"});
    run->ButtonRunClick();
    QCOMPARE(FPrompt.Messages, QStringList{"Finished"});
    // Region comes from the item chosen for this run, Product from the step's own filter. Plan
    // began empty, so the single record exists because the step creates records; Pear is filtered
    // out.
    QCOMPARE(Shown({"SHOW RECORDS", "TABLE=[Plan]"}, {"Region", "Product"}), QString("North|Apple"));
    delete run;
  }
};

QTEST_MAIN(CalculationWindowsServerTest)
#include "CalculationWindowsServerTest.moc"
