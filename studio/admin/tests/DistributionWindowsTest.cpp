// The distribution list, its window and its items editor against the filters' scripted server:
// what opening asks and shows, what each entry sends or opens (the administrator's entries
// refused to others), the window's lines as typed, and the items editor's additions, moves,
// rescaling, rights and its one request on OK, line by line.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "ScriptedServer.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseDistributionItemsForm.h"
#include "zelq/studio/DatabaseDistributionsForm.h"
#include "zelq/studio/DatabaseImportDistributionForm.h"
#include "zelq/studio/DatabaseNamedForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"

using namespace zelq;
using filters::test::ItemsTable;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TAdminGrid;
using studio::TAdminListWindow;
using studio::TDatabaseDistributionItemsForm;

namespace {

// Saves a picture of the widget. A run with QT_SCALE_FACTOR set writes into its own folder, so it
// does not overwrite the pictures of a plain run. The events are processed between show() and
// grab() so that the layout is settled. The widget stays shown, which later steps of a slot must
// reckon with.
void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = QString(ZELQ_SCREENSHOTS) + (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "/x2" : "");
  QDir().mkpath(dir);
  widgets::AssignFormImages(&iWidget);
  iWidget.show();
  QApplication::processEvents();
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

// The names in the order on screen. A shown row is mapped to its record before its text is read,
// as the two numberings differ once the grid is sorted.
QStringList Shown(const TAdminGrid& iGrid) {
  QStringList names;
  auto* rows = iGrid.View()->Records();
  for (int r = 0; r < rows->ShownRowCount(); ++r)
    names << iGrid.Text(iGrid.View()->Model()->RecordOf(rows->ShownIndex(r)), 0);
  return names;
}

// SHOW DISTRIBUTIONS of {name, caption 1, items}.
TScriptedTable Distributions(const std::vector<std::vector<std::string>>& iRows) {
  TScriptedTable t{{"Distribution:String"}, {}};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  t.Fields.push_back("Items:Integer");
  for (const auto& r : iRows) {
    std::vector<std::string> record{r[0], r[1]};
    // The name and ten captions take the indexes 0 to 10. Stretching the record to 11 entries
    // fills captions 2 to 10 with empty texts, so that the count lands at index 11 under Items.
    record.resize(11);
    record.push_back(r[2]);
    t.Records.push_back(record);
  }
  return t;
}

// SHOW DIMENSION with the rights and the caption names (the second one named "Land").
TScriptedTable Rights(bool iFixed, const std::string& iPermission) {
  TScriptedTable t{{"Dimension:String", "Fixed:Boolean", "Permission:String"},
                   {{"Region", iFixed ? "1" : "0", iPermission}}};
  for (int i = 1; i <= 10; ++i) {
    t.Fields.push_back("CaptionText" + std::to_string(i) + ":String");
    // The other nine names are empty, and their columns fall back to titles such as "Caption 1".
    // One named caption is enough to show that the dimension's own title is used.
    t.Records[0].push_back(i == 2 ? "Land" : "");
  }
  return t;
}

// SHOW DISTRIBUTION ITEMS of {name, factor}.
TScriptedTable Rows(const std::vector<std::pair<std::string, std::string>>& iRows) {
  TScriptedTable t{{"Name:String"}, {}};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  t.Fields.push_back("Factor:Double");
  for (const auto& [name, factor] : iRows) {
    // The first caption is made up from the name, "North 1" for North. The record is then
    // stretched so that the factor stands at index 11 behind ten captions.
    std::vector<std::string> record{name, name + " 1"};
    record.resize(11);
    record.push_back(factor);
    t.Records.push_back(record);
  }
  return t;
}

// The opener table's rows that the tests stand in for: each call is noted, the answer given.
struct TStandIns {
  // One entry for each call, in the form "window.method(owner,name)", in the order in which the
  // windows were asked for.
  QStringList Calls;
  // Read when an opener is called and not when it is installed, so a slot can switch between an
  // accepted and a cancelled window on the way.
  bool Answer = true;
  // The installed openers keep a pointer to this object. They have to be replaced before anything
  // calls them after the object is gone: cleanup() does so for kEditors, and a slot that installs
  // another name resets it on its own.
  void Install(const QStringList& iWindows) {
    for (const QString& w : iWindows)
      studio::SetOpener(w, [this, w](const QStringList& iNames, QWidget*) {
        Calls << w + "(" + iNames.join(',') + ")";
        return Answer;
      });
  }
};

// The numbers are rows as shown, not records. Only the selection changes here: the current row
// stays where it was, and a slot that needs it elsewhere sets it separately.
void Select(widgets::TBandedView& iView, const std::vector<int>& iShownRows) {
  auto* rows = iView.Records();
  rows->selectionModel()->clearSelection();
  for (const int r : iShownRows)
    rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The rows of the distribution as "name=factor" in its own order. QString::number writes up to six
// significant digits, enough for 0.123456, the longest factor used here.
QStringList Items(const TDatabaseDistributionItemsForm& iForm) {
  QStringList rows;
  for (int r = 0; r < iForm.RowCount(); ++r) rows << iForm.RowItem(r) + "=" + QString::number(iForm.RowFactor(r));
  return rows;
}

// Copies the record numbers into a QList<int>, the type the test tables hold, so that they can be
// compared directly.
QList<int> SelectedRows(const TDatabaseDistributionItemsForm& iForm) {
  QList<int> rows;
  for (const int r : iForm.GridDistributionView->SelectedRecords()) rows << r;
  return rows;
}

// An editor over the window: typed into, then left.
void TypeIntoCell(widgets::TBandedView& iView, int iRow, int iColumn, const QString& iText) {
  auto* rows = iView.Records();
  const QModelIndex at = rows->ShownIndex(iRow, iColumn);
  // The cell becomes the current one first, as it would by a click, and then its editor is opened.
  rows->setCurrentIndex(at);
  rows->edit(at);
  QApplication::processEvents();
  QLineEdit* editor = nullptr;
  // An editor closed earlier can still be a child of the viewport, hidden and waiting for its
  // deletion. Only the one that is not hidden is the open editor.
  for (QLineEdit* e : rows->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) editor = e;
  QVERIFY(editor);
  // With the old text selected the first key replaces it. Without this the keys would be added to
  // the cell's text.
  editor->selectAll();
  QTest::keyClicks(editor, iText);
  // Makes the editor hand over its text as if the user had left the cell. Whatever request the
  // cell sends is out when this helper returns.
  studio::PostEdits(*rows);
  QApplication::processEvents();
}

// GET FILE with BASE64: the bytes in one line.
TScriptedTable FileBytes(const QByteArray& iBytes) { return {{"Text:String"}, {{iBytes.toBase64().toStdString()}}}; }

// Finds the combo box of a field row by its object name, which ends in the row number, and returns
// the data behind the entry. That is the word used in the request, such as Column1 or <None>, and
// not the text on screen.
QString Chosen(studio::TDatabaseImportForm& iForm, int iRow) {
  return iForm.findChild<QComboBox*>("GridFieldsViewColumn" + QString::number(iRow))->currentData().toString();
}

const QStringList kEditors{
    "DatabaseDistributionForm.LoadNewDistribution",    "DatabaseDistributionForm.LoadEditDistribution",
    "DatabaseCopyDistributionForm.LoadDistribution",   "DatabaseDistributionItemsForm.LoadDistribution",
    "DatabaseImportDistributionForm.LoadDistribution", "DatabaseExportForm.ExportDistribution"};

}  // namespace

// Each slot scripts its own server, opens one of the distribution windows and compares the
// requests line by line. The openers, the file chooser and the administrator's answer are global,
// so cleanup() puts them back. A slot that needs the real windows behind the openers calls
// InstallDistributionWindows() itself.
class DistributionWindowsTest : public QObject {
  Q_OBJECT
  bool FAdmin = true;

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    // The function reads FAdmin at the time of the call, so a slot can take the right away while a
    // window is already open.
    studio::AdminServices().Admin = [this] { return FAdmin; };
  }
  void cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Restored here and not at the end of a slot, because a failed comparison leaves the slot
    // early.
    FAdmin = true;
    for (const QString& w : kEditors) studio::SetOpener(w, {});
    studio::ExportFileChooser() = {};
  }

  // ---- the list ----

  void theListShowsTheDistributionsOfItsDimension() {
    TScriptedServer server;
    server.Answer("SHOW DISTRIBUTIONS", Distributions({{"Mix", "Mischung", "3"}, {"Empty", "", "0"}}));
    TStandIns stand;
    stand.Install(kEditors);
    auto* w = new TAdminListWindow(studio::DistributionsWindowRow());
    w->LoadOwners({"Region"});
    QCOMPARE(w->objectName(), QString("DatabaseDistributionsForm"));
    QCOMPARE(w->windowTitle(), QString("Distributions: Region"));
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW DISTRIBUTIONS|DIMENSION=[Region]"});
    // The reply has Mix first and the grid shows Empty first, so the list is sorted by name.
    QCOMPARE(Shown(w->Grid()), (QStringList{"Empty", "Mix"}));
    QAbstractItemModel* model = w->Grid().View()->Model();
    // Qt's tester checks the model now and again with every change it signals, and reports a
    // broken rule as a failure of this slot.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Distribution, Caption 1 … Caption 10, Items: no items show nothing, not 0.
    QCOMPARE(model->headerData(11, Qt::Horizontal).toString(), QString("Items"));
    QCOMPARE(model->index(0, 11).data().toString(), QString());
    QCOMPARE(model->index(1, 11).data().toString(), QString("3"));
    QVERIFY(w->Grid().View()->Column(1).Visible && !w->Grid().View()->Column(2).Visible);
    // The bar: New, Edit, Copy, Delete | Items | Import, Export | Refresh; the grid's menu:
    // Edit, Copy, Delete | Items | Import.
    QStringList bar;
    // Cutting the first 17 characters of the object name leaves the short word of the entry, such
    // as New or Edit.
    for (QAction* a : w->Bar->actions()) bar << (a->isSeparator() ? "|" : a->objectName().mid(17));
    QCOMPARE(bar.join(' '), QString("New Edit Copy Delete | Items | Import Export | Refresh"));
    QStringList popup;
    for (QAction* a : w->Popup->actions()) popup << (a->isSeparator() ? "|" : a->text());
    QCOMPARE(popup.join(' '), QString("Edit Copy Delete | Items | Import"));
    for (QAction* a : w->Bar->actions()) QVERIFY2(a->isSeparator() || a->isEnabled(), qPrintable(a->objectName()));
    Shot(*w, "DatabaseDistributionsForm");
    delete w;
  }

  void theEntriesOpenTheirWindowsForTheFocusedDistribution() {
    TScriptedServer server;
    server.Answer("SHOW DISTRIBUTIONS", Distributions({{"Mix", "", "3"}, {"Season", "", "12"}}));
    // The reply for a single distribution is Mix with 4 items. It serves the Edit entry below,
    // which refreshes one row and does not ask for the list.
    server.Answer("SHOW DISTRIBUTION", Distributions({{"Mix", "M", "4"}}));
    TStandIns stand;
    stand.Install(kEditors);
    auto* w = new TAdminListWindow(studio::DistributionsWindowRow());
    w->LoadOwners({"Region"});
    w->Grid().View()->SetFocusedRecord(1);
    server.Take();
    // Items after OK: the list again, for the count; after Cancel nothing.
    stand.Answer = false;
    // MenuMembers is the Items entry. With the answer false the window counts as cancelled.
    w->MenuMembers->trigger();
    QVERIFY(server.Take().empty());
    stand.Answer = true;
    w->MenuMembers->trigger();
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW DISTRIBUTIONS|DIMENSION=[Region]"});
    QCOMPARE(w->Grid().FocusedName(), QString("Season"));
    // Import reloads whatever its window answered.
    stand.Answer = false;
    // The first extra entry is Import and the second is Export.
    w->MenuExtras[0]->trigger();
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW DISTRIBUTIONS|DIMENSION=[Region]"});
    w->MenuExtras[1]->trigger();
    // An export changes nothing in the list, so no reload follows.
    QVERIFY(server.Take().empty());
    // Edit refreshes the row the window names.
    stand.Answer = true;
    // Stands for the name the edit window would leave behind. It differs from the focused Season
    // on purpose: the request must use this name and not the focused one.
    studio::DialogResultText() = "Mix";
    w->MenuEdit->trigger();
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW DISTRIBUTION|DIMENSION=[Region]|DISTRIBUTION=[Mix]"});
    QCOMPARE(stand.Calls, (QStringList{"DatabaseDistributionItemsForm.LoadDistribution(Region,Season)",
                                       "DatabaseDistributionItemsForm.LoadDistribution(Region,Season)",
                                       "DatabaseImportDistributionForm.LoadDistribution(Region,Season)",
                                       "DatabaseExportForm.ExportDistribution(Region,Season)",
                                       "DatabaseDistributionForm.LoadEditDistribution(Region,Season)"}));
    // Only an administrator imports and exports; without a focused row nothing happens.
    stand.Calls.clear();
    // The window was opened with the right. The refusals show that the right is asked for when the
    // entry is used, before the opener is reached.
    FAdmin = false;
    w->MenuExtras[0]->trigger();
    w->MenuExtras[1]->trigger();
    QCOMPARE(server.Prompt.Messages, (QStringList{"Not admin.", "Not admin."}));
    QVERIFY(stand.Calls.isEmpty());
    QVERIFY(server.Take().empty());
    delete w;
  }

  void aRenameInTheGridSendsTheOldNameAndTheTrimmedNewOne() {
    TScriptedServer server;
    server.Answer("SHOW DISTRIBUTIONS", Distributions({{"Mix", "", "3"}}));
    auto* w = new TAdminListWindow(studio::DistributionsWindowRow());
    w->LoadOwners({"Region"});
    server.Take();
    // The brackets are dropped and the outer blanks trimmed, while the inner blank stays: "  Mi[x]
    // B " becomes "Mix B".
    TypeIntoCell(*w->Grid().View(), 0, 0, "  Mi[x] B ");
    QCOMPARE(server.TakeJoined(), QStringList{"EDIT DISTRIBUTION|DIMENSION=[Region]|DISTRIBUTION=[Mix]|NAME=[Mix B]"});
    QCOMPARE(w->Grid().Text(0, 0), QString("Mix B"));
    server.Fail("EDIT DISTRIBUTION", "Error: Already exists.");
    TypeIntoCell(*w->Grid().View(), 0, 1, "Taken");
    // The request already names the distribution Mix B. After a rename the grid has to use the new
    // name as the key, or the server would not find the distribution.
    QCOMPARE(server.TakeJoined(),
             QStringList{"EDIT DISTRIBUTION|DIMENSION=[Region]|DISTRIBUTION=[Mix B]|CAPTION1=[Taken]"});
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Already exists."});
    // A refused change is taken back in the cell: the caption is empty again, as the server holds
    // it.
    QCOMPARE(w->Grid().Text(0, 1), QString());
    delete w;
  }

  void anExportWritesTheChosenRepositoryFile() {
    TScriptedServer server;
    QStringList proposed;
    // Stands in for the save dialog. The proposal is appended first, so the size is 1 in the first
    // call, which gets a file, and 2 in the second, which gets an empty text and thus counts as
    // cancelled.
    studio::ExportFileChooser() = [&proposed](const QString& iProposal, QWidget*) {
      proposed << iProposal;
      return proposed.size() == 1 ? QString("Exports\\Mix.txt") : QString();
    };
    // cleanup() empties the openers after each slot, so the real ones are installed here before
    // the export is opened by its name.
    studio::InstallDistributionWindows();
    QVERIFY(studio::OpenWindow("DatabaseExportForm.ExportDistribution", {"Region", "Mix"}, nullptr));
    QCOMPARE(server.TakeJoined(), QStringList{"EXPORT DISTRIBUTION|DIMENSION=[Region]|DISTRIBUTION=[Mix]|"
                                              "FILE=[Exports\\Mix.txt]|BRACKETS=True|HEADER=True"});
    // Cancelled: nothing is sent.
    QVERIFY(!studio::OpenWindow("DatabaseExportForm.ExportDistribution", {"Region", "Mix"}, nullptr));
    QVERIFY(server.Take().empty());
    QCOMPARE(proposed, (QStringList{"Mix.txt", "Mix.txt"}));
  }

  // ---- the import ----

  void theImportMapsTheDistributionsRowsAndSendsItsLines() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    auto* w = new studio::TDatabaseImportDistributionForm;
    w->LoadDistribution("Region", "Mix");
    QCOMPARE(w->objectName(), QString("DatabaseImportDistributionForm"));
    QCOMPARE(w->windowTitle(), QString("Import Distribution: Region/Mix"));
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW DIMENSION|DIMENSION=[Region]"});
    // Item, Caption 1 … Caption 10 as the dimension names them, Attribute, Factor.
    QCOMPARE(w->GridFieldsView->rowCount(), 13);
    QStringList shown;
    for (int r = 0; r < 13; ++r) shown << w->GridFieldsView->item(r, 1)->text();
    QCOMPARE(shown.mid(0, 3), (QStringList{"Item", "Caption 1", "Land"}));
    QCOMPARE(shown.mid(11), (QStringList{"Attribute", "Factor"}));
    for (const char* key : {"File", "Coding", "Quoted", "Adjust", "CreateItems", "EditItems", "FieldSeparator",
                            "DecimalSeparator", "ThousandSeparator", "Headers"})
      QVERIFY2(w->OptionControl(key), key);
    // Top and Clear must not be offered in this window.
    QVERIFY(!w->OptionControl("Top") && !w->OptionControl("Clear"));
    QVERIFY(qobject_cast<QCheckBox*>(w->OptionControl("Adjust"))->isChecked());
    QVERIFY(qobject_cast<QCheckBox*>(w->OptionControl("CreateItems"))->isChecked());
    QVERIFY(!qobject_cast<QCheckBox*>(w->OptionControl("EditItems"))->isChecked());
    // Ascending: the columns in the rows' order as far as the header has names.
    QByteArray header = "Item";
    for (int i = 1; i <= 11; ++i) header += ";C" + QByteArray::number(i);
    header += ";Factor\r\n";
    server.Answer("GET FILE", FileBytes(header));
    w->SetOption("FieldSeparator", "Semicolon");
    w->SetOption("File", "Import\\mix.csv");
    QCOMPARE(server.TakeJoined(), QStringList{"GET FILE|FILE=[Import\\mix.csv]|BASE64=True"});
    w->MenuAscendingClick();
    // Row r gets Column r + 1, as the rows count from 0 and the columns of the file from 1.
    for (int r = 0; r < 13; ++r) QCOMPARE(Chosen(*w, r), "Column" + QString::number(r + 1));
    // Row 2 is the second caption. A field set to <None> is left out of the request, so CAPTION2
    // is missing from the expected lines, and the columns after it keep their numbers.
    w->SetColumn(2, "<None>");
    // The option lines follow the command in alphabetical order and the field lines come after
    // them in the order of the rows. The picks by position further down depend on that.
    QStringList expected{"IMPORT DISTRIBUTION",
                         "ADJUST=True",
                         "CODING=[AUTOMATIC]",
                         "CREATEITEMS=True",
                         "DECIMALSEPARATOR=[Point]",
                         "DIMENSION=[Region]",
                         "DISTRIBUTION=[Mix]",
                         "EDITITEMS=False",
                         "FIELDSEPARATOR=[Semicolon]",
                         "FILE=[Import\\mix.csv]",
                         "HEADERS=1",
                         "QUOTED=False",
                         "THOUSANDSEPARATOR=[None]",
                         "ITEM=[Column1]",
                         "CAPTION1=[Column2]"};
    // The item takes Column1, so caption i is read from Column i + 1: the first pass gives
    // CAPTION3=[Column4].
    for (int i = 3; i <= 10; ++i) expected << QString("CAPTION%1=[Column%2]").arg(i).arg(i + 1);
    expected << "ATTRIBUTE=[Column12]"
             << "FACTOR=[Column13]";
    QStringList sent;
    // The lines are read straight from the window, without pressing its import button.
    for (const std::string& l : w->Request()) sent << QString::fromStdString(l);
    QCOMPARE(sent, expected);
    Shot(*w, "DatabaseImportDistributionForm");
    // A tree's definition file: the options it shares and the rows the distribution has; its
    // Top, Kind and Parent go unused.
    for (int r = 0; r < 13; ++r) w->SetColumn(r, "<None>");
    // A header with four names separated by tabs. Item is the second and Name the fourth, which is
    // where Column2 and Column4 come from below.
    server.Answer("GET FILE", FileBytes("Kind\tItem\tParent\tName\r\n"));
    // Takes the place of the file dialog and names a definition file from the source tree.
    w->AskOpenDefinition = [](const QString&) {
      return QString(ZELQ_SOURCE_DIR "/client/tests/data/imports/Areas.tree");
    };
    w->MenuOpenClick();
    sent.clear();
    for (const std::string& l : w->Request()) sent << QString::fromStdString(l);
    // Positions 0 to 8 are the command and the options up to FIELDSEPARATOR, so index 9 starts
    // with FILE. The list must end after CAPTION1, which shows that no other field was mapped.
    QCOMPARE(sent.mid(9), (QStringList{"FILE=[Import\\areas.txt]", "HEADERS=1", "QUOTED=False",
                                       "THOUSANDSEPARATOR=[None]", "ITEM=[Column2]", "CAPTION1=[Column4]"}));
    QCOMPARE(sent[8], QString("FIELDSEPARATOR=[Tabulator]"));
    QVERIFY2(w->windowTitle().endsWith(" - Areas.tree"), qPrintable(w->windowTitle()));
    delete w;
    // Only for an administrator.
    studio::InstallDistributionWindows();
    FAdmin = false;
    QVERIFY(!studio::OpenWindow("DatabaseImportDistributionForm.LoadDistribution", {"Region", "Mix"}, nullptr));
    QVERIFY(server.Prompt.Messages.contains("Not admin."));
  }

  // ---- the distribution window ----

  void theWindowSendsItsTextsAsTyped() {
    TScriptedServer server;
    server.Answer("CREATE DISTRIBUTION", {{"Distribution:String"}, {{"Mix"}}});
    auto* w = new studio::TDatabaseNamedForm(studio::nkDistribution);
    w->LoadNew({"Region"});
    QCOMPARE(w->windowTitle(), QString("New Distribution"));
    QCOMPARE(w->EditName->objectName(), QString("EditDistribution"));
    // The equals sign and the brackets are lost, but the outer blanks are kept: the request has "[
    // Mix ]". This differs from renaming in the grid, where blanks are trimmed.
    QTest::keyClicks(w->EditName, " M=i[x] ");
    // Index 9 is the tenth caption, the last one, and its closing bracket must not reach the
    // request.
    QTest::keyClicks(w->EditCaptions[9], "ten]");
    w->ButtonOKClick();
    QStringList lines{"CREATE DISTRIBUTION", "DIMENSION=[Region]", "DISTRIBUTION=[ Mix ]"};
    for (int i = 1; i <= 10; ++i) lines << QString("CAPTION%1=[%2]").arg(i).arg(i == 10 ? "ten" : "");
    QCOMPARE(server.TakeLast(), lines);
    // The name comes from the reply and not from the edit, where it still has its blanks.
    QCOMPARE(studio::DialogResultText(), QString("Mix"));
    QCOMPARE(w->result(), int(QDialog::Accepted));
    Shot(*w, "DatabaseDistributionForm");
    delete w;

    // Unchanged, the edit still names every field.
    server.Answer("SHOW DISTRIBUTION", Distributions({{"Mix", "Mischung", "3"}}));
    server.Answer("EDIT DISTRIBUTION", {{"Distribution:String"}, {{"Mix"}}});
    w = new studio::TDatabaseNamedForm(studio::nkDistribution);
    w->LoadEdit({"Region"}, "Mix");
    QCOMPARE(w->windowTitle(), QString("Edit Distribution"));
    QCOMPARE(w->EditCaptions[0]->text(), QString("Mischung"));
    server.Take();
    w->ButtonOKClick();
    // DISTRIBUTION is the name that was loaded and NAME the one in the edit, the same here. The
    // empty captions are sent as well, so an OK from a window that had not been loaded would clear
    // them on the server.
    lines = QStringList{"EDIT DISTRIBUTION", "DIMENSION=[Region]", "DISTRIBUTION=[Mix]", "NAME=[Mix]",
                        "CAPTION1=[Mischung]"};
    for (int i = 2; i <= 10; ++i) lines << QString("CAPTION%1=[]").arg(i);
    QCOMPARE(server.TakeLast(), lines);
    delete w;

    // Not loaded: OK stays off, so that nothing wipes the captions.
    server.Fail("SHOW DISTRIBUTION");
    w = new studio::TDatabaseNamedForm(studio::nkDistribution);
    w->LoadEdit({"Region"}, "Mix");
    // The refused load must disable OK in addition to giving the message, as the message alone
    // would leave the empty captions ready to be sent.
    QVERIFY(!w->ButtonOK->isEnabled());
    QVERIFY(server.Prompt.Messages.contains("Not loaded."));
    delete w;
  }

  // ---- the items editor ----

  void theEditorAsksTheRightsTheItemsAndTheDistribution() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    // The names are out of order on purpose. The items grid sorts them, whereas the rows of the
    // distribution keep the order of their own reply, West before North.
    server.Answer("SHOW ITEMS", ItemsTable({{"South", "Sued"}, {"North", "Nord", "N"}, {"East", "Ost"}}));
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({{"West", "0.25"}, {"North", "1"}}));
    QPointer<TDatabaseDistributionItemsForm> w = new TDatabaseDistributionItemsForm;
    // Making the window sends nothing. The requests start with LoadDistribution, which gives it
    // the names to ask for.
    QVERIFY(server.Take().empty());
    w->LoadDistribution("Region", "Mix");
    QCOMPARE(w->windowTitle(), QString("Distribution: Region/Mix"));
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW DIMENSION|DIMENSION=[Region]", "SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=1000",
                          "SHOW DISTRIBUTION ITEMS|DIMENSION=[Region]|DISTRIBUTION=[Mix]"}));
    QCOMPARE(Shown(w->Items()), (QStringList{"East", "North", "South"}));
    QCOMPARE(Items(*w), (QStringList{"West=0.25", "North=1"}));
    QAbstractItemModel* rows = w->GridDistributionView->Model();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Column 2 is the second caption, and both grids must take its title from the dimension.
    QCOMPARE(rows->headerData(2, Qt::Horizontal).toString(), QString("Land"));
    QCOMPARE(w->Items().View()->Model()->headerData(2, Qt::Horizontal).toString(), QString("Land"));
    // Factors are shown with four decimals. The row's own value can have more, see the slot on the
    // factor window.
    QCOMPARE(rows->index(0, 11).data().toString(), QString("0.2500"));
    QCOMPARE(w->FooterText(), QString("1.2500"));
    // A header's click leaves the distribution's order.
    w->GridDistributionView->ClickHeader(0);
    QCOMPARE(rows->index(0, 0).data().toString(), QString("West"));
    // The items grid is found and limited while shown.
    w->show();
    QTest::keyClicks(w->EditFind, "N");
    // The first entry of the box stands for 100 records. The find text typed before must go along
    // with the new limit.
    w->EditMaxRecords->setCurrentIndex(0);
    QCOMPARE(server.TakeJoined(), (QStringList{"SHOW ITEMS|DIMENSION=[Region]|FIND=N|MAXRECORDS=1000",
                                               "SHOW ITEMS|DIMENSION=[Region]|FIND=N|MAXRECORDS=100"}));
    Shot(*w, "DatabaseDistributionItemsForm");
    w->reject();
    // The index of the chosen entry is stored, not the number 100. The default of -1 would tell
    // that nothing had been written.
    QCOMPARE(server.Store.ReadInteger("Form\\DatabaseDistributionItemsForm\\Menu", "MaxRecords", -1), 0);
    QVERIFY(server.Take().empty());  // Cancel sends nothing
  }

  void addingTellsTheItemsAlreadyThere() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    server.Answer("SHOW ITEMS", ItemsTable({{"east", "Ost"}, {"North", "Nord"}, {"South", "Sued"}}));
    // This name equals North once the blanks and the case are ignored. The comparison has to work
    // that way, or the item would be in the list twice.
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({{" NORTH ", "2"}}));
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    // The rows are selected in a mixed order. They must be added in the order of the grid, east
    // before South, with North passed over.
    Select(*w->Items().View(), {2, 0, 1});
    w->AddSelectedItems();
    QCOMPARE(Items(*w), (QStringList{" NORTH =2", "east=1", "South=1"}));
    // The message quotes the name as the distribution has it, with its blanks and capitals, and
    // not as the items grid shows it.
    QCOMPARE(server.Prompt.Messages, QStringList{"Item(s) already exists:\n NORTH "});
    // The last added row is the one focused and selected; its captions came along.
    QCOMPARE(w->GridDistributionView->FocusedRecord(), 2);
    QCOMPARE(SelectedRows(*w), QList<int>{2});
    QCOMPARE(w->GridDistributionView->Model()->index(1, 1).data().toString(), QString("Ost"));
    // The row that was there counts 2, and the two new ones count 1 each.
    QCOMPARE(w->FooterText(), QString("4.0000"));
    // Nothing new: the first row is focused. Enter on the items adds as a double click does.
    server.Prompt.Messages.clear();
    // Row 1 is North, which the distribution already has, so nothing can be added.
    Select(*w->Items().View(), {1});
    QTest::keyClick(w->Items().View()->Records(), Qt::Key_Return);
    QCOMPARE(Items(*w).size(), 3);
    QCOMPARE(w->GridDistributionView->FocusedRecord(), 0);
    QCOMPARE(server.Prompt.Messages, QStringList{"Item(s) already exists:\n NORTH "});
    delete w;
  }

  void aNewItemJoinsTheItemsGrid() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    server.Answer("SHOW ITEMS", ItemsTable({{"North", "Nord"}}));
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({}));
    TStandIns stand;
    // Installed before the window is made, so that New has a window to open and can be enabled.
    stand.Install({"DatabaseItemForm.LoadNewItem"});
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    QVERIFY(w->MenuItemsNew->isEnabled());
    server.Take();
    server.Answer("SHOW ITEM", ItemsTable({{"West", "Westen"}}));
    studio::DialogResultText() = "West";
    w->MenuItemsNewClick();
    QCOMPARE(stand.Calls, QStringList{"DatabaseItemForm.LoadNewItem(Region)"});
    // Only the new item is asked for. The list is not read again, and West joins the rows already
    // there.
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEM|DIMENSION=[Region]|ITEM=[West]"});
    QCOMPARE(w->Items().FocusedName(), QString("West"));
    // No row is selected by hand here: the new item comes focused and selected, ready to be added.
    w->AddSelectedItems();
    QCOMPARE(Items(*w), QStringList{"West=1"});
    // Taken out here because cleanup() does not know this name, and the opener refers to an object
    // that ends with this slot.
    studio::SetOpener("DatabaseItemForm.LoadNewItem", {});
    delete w;
  }

  void movesKeepTheRowsSelected_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("first up") << QList<int>{0} << true << "ABCDE" << QList<int>{0};
    QTest::newRow("last down") << QList<int>{4} << false << "ABCDE" << QList<int>{4};
    // B passes A and D passes C, so ABCDE becomes BADCE, and the selection follows the items to
    // the rows 0 and 2.
    QTest::newRow("second and fourth up") << QList<int>{1, 3} << true << "BADCE" << QList<int>{0, 2};
    // Row 0 cannot move, and row 1 must not pass it. Otherwise repeated moves would swap the
    // selected rows among themselves.
    QTest::newRow("a block at the top stays") << QList<int>{0, 1} << true << "ABCDE" << QList<int>{0, 1};
    // B and C pass D as a block, which gives ADBCE. Their order between themselves stays, and they
    // end in the rows 2 and 3.
    QTest::newRow("a block down") << QList<int>{1, 2} << false << "ADBCE" << QList<int>{2, 3};
  }
  void movesKeepTheRowsSelected() {
    QFETCH(QList<int>, selected);
    QFETCH(bool, up);
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}}));
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    Select(*w->GridDistributionView, std::vector<int>(selected.begin(), selected.end()));
    // Makes the last selected row the current one. NoUpdate leaves the selection as it is, where a
    // plain change of the current row could replace it.
    w->GridDistributionView->Records()->selectionModel()->setCurrentIndex(
        w->GridDistributionView->Records()->ShownIndex(selected.back()), QItemSelectionModel::NoUpdate);
    // The focused item is remembered by name, as its row number changes with the move.
    const QString focused = w->RowItem(selected.back());
    (up ? w->MenuDistributionUp : w->MenuDistributionDown)->trigger();
    QString order;
    for (int r = 0; r < w->RowCount(); ++r) order += w->RowItem(r);
    QTEST(order, "order");
    QTEST(SelectedRows(*w), "after");
    QCOMPARE(w->RowItem(w->GridDistributionView->FocusedRecord()), focused);
    // Factors went with their items.
    QCOMPARE(w->RowFactor(int(order.indexOf('D'))), 4.0);
    delete w;
  }

  void sumRescalesAndOkSendsEveryRow() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    // The factors add up to 4, the number the window proposes below.
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({{"North", "1"}, {"South", "1"}, {"East", "2"}}));
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    server.Take();
    QStringList asked;
    double answer = 4;
    // The number comes in as the present sum and goes out as the wanted one. Both are noted, so a
    // change made by an earlier answer would show in the next proposal.
    w->AskNumber = [&](const QString& iCaption, double& ioNumber) {
      asked << iCaption + " " + QString::number(ioNumber);
      ioNumber = answer;
      return true;
    };
    // The sum itself or 0 change nothing; 1 makes the factors add up to 1.
    for (const double a : {4.0, 0.0, 1.0}) {
      // Scaling to 4 would multiply by 1, and scaling to 0 would wipe out the proportions for
      // good, so both leave the rows alone. The third answer divides the factors by 4.
      answer = a;
      w->MenuDistributionSumClick();
    }
    QCOMPARE(asked, (QStringList{"Sum: Mix 4", "Sum: Mix 4", "Sum: Mix 4"}));
    QCOMPARE(Items(*w), (QStringList{"North=0.25", "South=0.25", "East=0.5"}));
    QCOMPARE(w->FooterText(), QString("1.0000"));
    // The factor typed into its cell.
    TypeIntoCell(*w->GridDistributionView, 2, 11, "2.25");
    // A text that is not a number is turned away, and South keeps its 0.25.
    TypeIntoCell(*w->GridDistributionView, 1, 11, "x");
    QCOMPARE(Items(*w), (QStringList{"North=0.25", "South=0.25", "East=2.25"}));
    // Edits and rescaling stay in the window until OK.
    QVERIFY(server.Take().empty());
    // Refused: the window stays with its rows.
    server.Fail("SET DISTRIBUTION ITEMS", "Error: Item not found.");
    w->show();
    w->ButtonOK->click();
    // An item line has the name, a tab and the factor, without the brackets used in the other
    // lines. The order of the lines is the order of the distribution.
    const QStringList lines{"SET DISTRIBUTION ITEMS", "DIMENSION=[Region]", "DISTRIBUTION=[Mix]",
                            "ITEM=North\t0.25",       "ITEM=South\t0.25",   "ITEM=East\t2.25"};
    QCOMPARE(server.TakeLast(), lines);
    QVERIFY(w->isVisible());
    QCOMPARE(Items(*w).size(), 3);
    // An empty table is enough as an answer: the window closes on any success and reads nothing
    // from it.
    server.Answer("SET DISTRIBUTION ITEMS", {});
    w->ButtonOK->click();
    // The same lines go out again, so the refusal before has cost none of the rows.
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(w->result(), int(QDialog::Accepted));
  }

  void okRefusesAnEmptyListAndAZeroSum() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    // 1 and -1 add up to 0, though no factor is 0 itself. The check must look at the sum.
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({{"North", "1"}, {"South", "-1"}}));
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    server.Take();
    w->ButtonOKClick();
    Select(*w->GridDistributionView, {0, 1});
    // With both rows deleted, the next OK meets an empty list and must say so, ahead of the
    // complaint about the sum, which is 0 as well.
    QTest::keyClick(w->GridDistributionView->Records(), Qt::Key_Delete);
    QCOMPARE(w->RowCount(), 0);
    w->ButtonOKClick();
    w->MenuDistributionEditClick();
    QCOMPARE(server.Prompt.Messages, (QStringList{"Factor sum is null.", "No items.", "Nothing selected."}));
    // The checks run before the request is made, so a refused OK leaves the server's distribution
    // as it is.
    QVERIFY(server.Take().empty());
    delete w;
  }

  void withoutTheRightToWriteNothingIsSent() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(true, "Read"));
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({{"North", "1"}, {"South", "3"}}));
    // Gives New an opener, so that it is the missing right that disables the entry and not the
    // lack of a window. It is needed only until the distribution is loaded.
    studio::SetOpener("DatabaseItemForm.LoadNewItem", [](const QStringList&, QWidget*) { return false; });
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    studio::SetOpener("DatabaseItemForm.LoadNewItem", {});
    w->show();
    QApplication::processEvents();
    QVERIFY(!w->ButtonOK->isVisible());
    // With OK hidden, the remaining button is no longer a choice against saving, so it is labelled
    // OK.
    QCOMPARE(w->ButtonCancel->text(), QString("OK"));
    for (QAction* a : {w->MenuItemsNew, w->MenuDistributionEdit, w->MenuDistributionDelete, w->MenuDistributionUp,
                       w->MenuDistributionDown})
      QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // The sum and the export do not write to the distribution on the server, so they remain usable
    // for a reader.
    QVERIFY(w->MenuDistributionSum->isEnabled() && w->MenuDistributionExport->isEnabled());
    // The Delete key goes through the disabled entry.
    Select(*w->GridDistributionView, {0});
    QTest::keyClick(w->GridDistributionView->Records(), Qt::Key_Delete);
    QCOMPARE(w->RowCount(), 2);
    Shot(*w, "DatabaseDistributionItemsFormReadOnly");
    server.Take();
    w->ButtonCancel->click();
    // The button labelled OK still acts as Cancel and sends nothing.
    QVERIFY(server.Take().empty());
  }

  void aDistributionNotLoadedCannotBeOverwritten() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    // The reply has a record but no Factor field. A name without its factor is not a usable row,
    // so the load counts as failed and the row is not shown.
    server.Answer("SHOW DISTRIBUTION ITEMS", {{"Name:String"}, {{"North"}}});
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    // OK sends the complete list of rows. Left enabled after a failed load, it could replace the
    // distribution on the server with whatever the window holds.
    QVERIFY(!w->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages, QStringList{"Not loaded."});
    QCOMPARE(w->RowCount(), 0);
    delete w;
  }

  void theFactorWindowEditsTheFocusedRow() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    // South has more than the four decimals that the factor window shows.
    server.Answer("SHOW DISTRIBUTION ITEMS", Rows({{"North", "0.25"}, {"South", "0.123456"}}));
    auto* w = new TDatabaseDistributionItemsForm;
    w->LoadDistribution("Region", "Mix");
    // Opens the factor window on a row and confirms it. A negative value means that the number is
    // left as shown. The single shot is queued first, because MenuDistributionEditClick blocks
    // until the window is closed, and it then runs inside that modal loop.
    const auto edit = [w](int iRow, double iValue) {
      w->GridDistributionView->SetFocusedRecord(iRow);
      QTimer::singleShot(0, [iValue] {
        auto* form = qobject_cast<studio::TDatabaseDistributionItemForm*>(QApplication::activeModalWidget());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Factor"));
        if (iValue >= 0) form->EditFactor->setValue(iValue);
        form->ButtonOK->click();
      });
      w->MenuDistributionEditClick();
    };
    // Shown and left as it was, the row keeps its own places.
    edit(1, -1);
    // The window showed 0.1235. Confirming without a change must not write this rounded number
    // back over 0.123456.
    QCOMPARE(w->RowFactor(1), 0.123456);
    edit(0, 3.5);
    QCOMPARE(Items(*w), (QStringList{"North=3.5", "South=0.123456"}));
    auto* form = new studio::TDatabaseDistributionItemForm;
    w->GridDistributionView->SetFocusedRecord(1);
    // Column 11 is the factor. The window is loaded directly here, without its modal loop, so that
    // its contents can be looked at.
    form->LoadItem(*w->GridDistributionView, 11, {});
    // 0.123456 rounded to four decimals.
    QCOMPARE(form->EditFactor->value(), 0.1235);
    Shot(*form, "DatabaseDistributionItemForm");
    delete form;
    delete w;
  }
};

QTEST_MAIN(DistributionWindowsTest)
#include "DistributionWindowsTest.moc"
