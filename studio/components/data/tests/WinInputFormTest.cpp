// The record input window: the dimension buttons of a table, the record read with SHOW RECORDS
// once every dimension has an item, each typed value written at once with SET RECORD (numbers
// checked), the decimal places, and what it ends with.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QTableWidget>
#include <QtTest>

#include "../../../dialogs/tests/ScriptedRunner.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/WinInputForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// A cell without an item gives "", the same as an empty cell, so the result has one entry for each
// row.
QStringList Column(const QTableWidget& iGrid, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iGrid.rowCount(); ++r) texts << (iGrid.item(r, iColumn) ? iGrid.item(r, iColumn)->text() : "");
  return texts;
}

struct TWorld {
  model::TRecordingPrompt Prompt;
  testing::TScriptedRunner Runner;
  client::TConnection Connection;
  client::TIniStore Settings;
  TWorld() {
    Runner.Prompt = &Prompt;
    inspector::SetEditorStore(
        {[this] { return Settings; }, [this](const client::TIniStore& iStore) { Settings = iStore; }});
    // Each row follows the headings Kind, Name, Group, Fixed given below: two dimensions, two
    // number fields and a text field.
    std::vector<std::vector<std::string>> fields{{"Dimension", "Region", "", "False"},
                                                 {"Dimension", "Product", "", "False"},
                                                 {"Double", "Sales", "", "False"},
                                                 {"Double", "Cost", "", "False"},
                                                 {"String", "Note", "", "False"}};
    Runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"}, fields, {}};
    // Numbers arrive in the exchange format with "." as the decimal separator. Cost holds a text
    // that is no number; the first test hides that field.
    Runner.Replies["SHOW RECORDS"] = {{"Sales", "Cost", "Note"}, {{"1234.5", "oops", "First"}}, {}};
    Runner.Replies["SET RECORD"] = {{}, {}, {}};
  }
  // The functions capture this and would otherwise outlive the object they point to.
  ~TWorld() { inspector::SetEditorStore({}); }
};

}  // namespace

class WinInputFormTest : public QObject {
  Q_OBJECT
private slots:
  // The expected texts use "." for thousands and "," for decimals, so they depend on this locale.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void readsAndWritesARecord() {
    TWorld w;
    TWinInputForm d(w.Prompt, &w.Runner, &w.Connection, nullptr);
    // Stays attached to the grid's model for the whole test and turns every breach of the model
    // rules into a test failure.
    QAbstractItemModelTester tester(d.GridRecord->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(d.MenuInputDecimalPlaces->currentText(), QString("2"));
    TRecordSource source;
    // Region gets an item with a caption; just the part before "=" goes to the server, as
    // [Region].[North]. Product gets an empty text, which counts as no item.
    source.Item = [](const QString& iDimension) { return iDimension == "Region" ? QString("North=Norden") : ""; };
    // A hidden field has no row in the grid, yet it is still asked for in SHOW RECORDS below.
    source.Shows = [](const QString& iField) { return iField != "Cost"; };
    d.LoadTable(nullptr, "Revenue", source);
    QCOMPARE(d.windowTitle(), QString("Input: Revenue"));
    QCOMPARE(int(d.Filters.size()), 2);
    QCOMPARE(Column(*d.GridRecord, 0), (QStringList{"Sales", "Note"}));
    // Product has no item yet: nothing is read, the grid is disabled.
    QCOMPARE(w.Runner.Take(), QStringList{"SHOW TABLE FIELDS|TABLE=[Revenue]"});
    QVERIFY(!d.GridRecord->isEnabled());
    // Without a complete record address a value is refused, and no command goes out.
    QVERIFY(!d.SetValue(0, "5"));
    QVERIFY(w.Runner.Take().isEmpty());
    d.Filters[1]->SetItem("Tea");
    d.UpdateRecord();
    QCOMPARE(w.Runner.Take(), QStringList{"SHOW RECORDS|TABLE=[Revenue]|FILTER=[Region].[North]|FILTER=[Product].[Tea]|"
                                          "FIELD=[Sales]|FIELD=[Cost]|FIELD=[Note]"});
    QVERIFY(d.GridRecord->isEnabled());
    // The user's separators, two places.
    QCOMPARE(Column(*d.GridRecord, 1), (QStringList{"1.234,50", "First"}));
    // The argument is not the number of places: 3 gives four decimals here, and the same 3 is what
    // the settings hold at the end. NumberFormat, in contrast, takes the number of places itself.
    d.ChooseDecimalPlaces(3);
    QCOMPARE(Column(*d.GridRecord, 1)[0], QString("1.234,5000"));
    QCOMPARE(TWinInputForm::NumberFormat(0), QString("#,##0"));
    QCOMPARE(TWinInputForm::NumberFormat(4), QString("#,##0.0000"));
    // A typed number: "," reads as ".", the exchange format goes out; no number: refused.
    QVERIFY(!d.Modified());
    // Changing the item's text takes the way of a user's edit: the write goes out without a call
    // of SetValue.
    d.GridRecord->item(0, 1)->setText("99,25");
    QCOMPARE(w.Runner.Take(), QStringList{"SET RECORD|TABLE=[Revenue]|ITEM=[Region].[North]|ITEM=[Product].[Tea]|"
                                          "VALUE=[Sales].[99.25]"});
    QVERIFY(d.Modified());
    // The number check comes before the write, so the runner sees nothing and the cell goes back
    // to its last valid value.
    QVERIFY(!d.SetValue(0, "lots"));
    QCOMPARE(w.Prompt.Messages, QStringList{"Invalid number."});
    QVERIFY(w.Runner.Take().isEmpty());
    QCOMPARE(Column(*d.GridRecord, 1)[0], QString("99,2500"));
    // An emptied number field is written as 0.
    QVERIFY(d.SetValue(0, ""));
    QVERIFY(w.Runner.Take().at(0).endsWith("VALUE=[Sales].[0]"));
    // A text loses its line breaks; a failing write still ends the window with OK.
    w.Runner.Replies["SET RECORD"].Error = "Error: Locked.";
    // SetValue returns true although the server refuses the write: its result tells whether the
    // text was acceptable, and the server's error goes to the prompt.
    QVERIFY(d.SetValue(1, "two\r\nlines"));
    QVERIFY(w.Runner.Take().at(0).endsWith("VALUE=[Note].[twolines]"));
    QCOMPARE(w.Prompt.Messages.last(), QString("Error: Locked."));
    // A record that is not there: every value empty; a failing read keeps them.
    w.Runner.Replies["SHOW RECORDS"] = {{"Sales", "Cost", "Note"}, {}, {}};
    d.MenuRefresh->trigger();
    QCOMPARE(Column(*d.GridRecord, 1), (QStringList{"", ""}));
    // Note is now the second column instead of the third, so the values must be found by column
    // name and not by position.
    w.Runner.Replies["SHOW RECORDS"] = {{"Sales", "Note"}, {{"7", "x"}}, {}};
    d.UpdateRecord();
    // The reply keeps its row and gains an error.
    w.Runner.Replies["SHOW RECORDS"].Error = "Error: Not found.";
    d.UpdateRecord();
    QCOMPARE(Column(*d.GridRecord, 1), (QStringList{"7,0000", "x"}));
    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    d.show();
    QCoreApplication::processEvents();
    QVERIFY(d.grab().save(dir + "/WinInputForm.png"));
    d.ButtonClose->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The default of -1 would show that nothing had been stored.
    QCOMPARE(w.Settings.ReadInteger("Form\\WinInputForm", "Menu\\DecimalPlaces", -1), 3);
  }

  void sevenDimensionsAndNoChange() {
    TWorld w;
    std::vector<std::vector<std::string>> fields;
    for (int i = 1; i <= 7; ++i) fields.push_back({"Dimension", "D" + std::to_string(i), "", "False"});
    w.Runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"}, fields, {}};
    // The stored 9 fits no entry of the list, so the window falls back to "2".
    w.Settings.WriteInteger("Form\\WinInputForm", "Menu\\DecimalPlaces", 9);
    TWinInputForm d(w.Prompt, &w.Runner, &w.Connection, nullptr);
    QCOMPARE(d.MenuInputDecimalPlaces->currentText(), QString("2"));
    // The empty source has no Item function; the dimensions simply stay without items.
    d.LoadTable(nullptr, "Wide", {});
    auto* grid = static_cast<QGridLayout*>(d.PanelDimensions->layout());
    // Six buttons fit in a row, so the seventh dimension opens the second one.
    QCOMPARE(grid->columnCount(), 6);
    QCOMPARE(grid->rowCount(), 2);
    d.ButtonClose->click();
    // Nothing was written, so closing counts as Cancel.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // A table without dimensions: the record is read without FILTER lines.
    w.Runner.Replies["SHOW TABLE FIELDS"] = {
        {"Kind", "Name", "Group", "Fixed"}, {{"Double", "Sales", "", "False"}}, {}};
    // Empties the log of the first window's commands.
    w.Runner.Take();
    TWinInputForm plain(w.Prompt, &w.Runner, &w.Connection, nullptr);
    // With no dimension there is no item to wait for, so the record is read at once and the grid
    // is usable.
    plain.LoadTable(nullptr, "Flat", {});
    QCOMPARE(w.Runner.Take().last(), QString("SHOW RECORDS|TABLE=[Flat]|FIELD=[Sales]"));
    QVERIFY(plain.GridRecord->isEnabled());
  }
};

QTEST_MAIN(WinInputFormTest)
#include "WinInputFormTest.moc"
