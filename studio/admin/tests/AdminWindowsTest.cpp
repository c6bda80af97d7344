// The item list, the table and the link windows against the filters' scripted server: what
// opening asks and shows, the rights of a dimension, cell edits and their refusals, the field
// actions of a new and of an existing table, the mapping of a new link and the one request of
// each window's OK, line by line.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "AdminFixtures.h"
#include "ModalSteps.h"
#include "ScriptedServer.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseFieldsForm.h"
#include "zelq/studio/DatabaseItemsForm.h"
#include "zelq/studio/DatabaseLinkForm.h"
#include "zelq/studio/DatabaseSubtreeItemsForm.h"
#include "zelq/studio/DatabaseTableForm.h"
#include "zelq/studio/DatabaseUsageForms.h"

using namespace zelq;
using studio::test::Numbered;
using studio::test::Shot;
using namespace zelq::studio::test;
using filters::test::ItemsTable;
using filters::test::TreeTable;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TAdminGrid;
using studio::TDatabaseItemsForm;
using studio::TDatabaseLinkForm;
using studio::TDatabaseTableForm;
using TLines = std::vector<std::string>;

namespace {

// Walks the rows as the user sees them, while Text takes a record number, so RecordOf translates
// between the two. Records keep the order of the server's reply and shown rows are sorted: with
// Items() shown row 0 is East, which is record 2.
QStringList Shown(const TAdminGrid& iGrid) {
  QStringList names;
  auto* rows = iGrid.View()->Records();
  for (int r = 0; r < rows->ShownRowCount(); ++r)
    names << iGrid.Text(iGrid.View()->Model()->RecordOf(rows->ShownIndex(r)), 0);
  return names;
}

// SHOW DIMENSION with the rights and the caption names (the second one named "Land").
TScriptedTable Rights(bool iFixed, const std::string& iPermission) {
  // The head of a SHOW DIMENSION reply with one record. Booleans travel as "1" and "0", as the
  // other scripted replies here spell them too.
  TScriptedTable t{{"Dimension:String", "Fixed:Boolean", "Permission:String"},
                   {{"Region", iFixed ? "1" : "0", iPermission}}};
  for (int i = 1; i <= 10; ++i) {
    // Field and value are appended in the same step, so the record stays as wide as the field
    // list.
    t.Fields.push_back("CaptionText" + std::to_string(i) + ":String");
    // Just the second caption gets a name. The empty ones let a test see the fallback heading,
    // such as "Caption 1".
    t.Records[0].push_back(i == 2 ? "Land" : "");
  }
  return t;
}

// The reply is deliberately not in sorted order: records 0, 1 and 2 are South, North and East,
// shown as East, North, South. Tests that mix up record numbers and shown rows therefore fail.
// East fills column 11, the attributes, which comes after the name and ten captions.
TScriptedTable Items() {
  return ItemsTable({{"South", "Sued"},
                     {"North", "Nord", "N"},
                     {"East", "Ost", "", "", "", "", "", "", "", "", "", "[Colour].[Red],[Size].[10]"}});
}

// The editor the user opens over a cell: typed into, then left.
void TypeIntoCell(TAdminGrid& iGrid, int iRow, int iColumn, const QString& iText, bool iMemo = false) {
  // iRow counts shown rows, not records. The cell is made current before edit() so that grid and
  // editor agree on the focused row, as they would after a click.
  auto* rows = iGrid.View()->Records();
  const QModelIndex at = rows->ShownIndex(iRow, iColumn);
  rows->setCurrentIndex(at);
  rows->edit(at);
  // Lets the events queued by opening the editor run before it is looked for.
  QApplication::processEvents();
  QWidget* editor = nullptr;
  // The view's editors are direct children of its viewport. One closed earlier can still be there,
  // hidden, until its deferred deletion runs, so hidden widgets are passed over.
  for (QWidget* e : rows->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!e->isHidden() && (qobject_cast<QLineEdit*>(e) || qobject_cast<QPlainTextEdit*>(e))) editor = e;
  QVERIFY(editor);
  // The column decides the kind of editor: the attributes need several lines, names and captions a
  // single one.
  QCOMPARE(bool(qobject_cast<QPlainTextEdit*>(editor)), iMemo);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->selectAll();
    // Real key events, one for each character, so whatever the cell does to keep a character out
    // gets its chance. The memo's text goes in at once, with its line breaks.
    QTest::keyClicks(line, iText);
  } else {
    auto* memo = qobject_cast<QPlainTextEdit*>(editor);
    memo->selectAll();
    memo->insertPlainText(iText);
  }
  // Ends the edit without a key press, so no Enter reaches the grid. The round of events after it
  // lets queued work finish before the caller reads requests and cells.
  iGrid.PostEdit();
  QApplication::processEvents();
}

// Rows are {kind, name} or {kind, name, group}. The first two values must be there; a missing
// group becomes an empty text. The kinds are the server's words: Dimension, Double, String.
TScriptedTable TableFields(const std::vector<std::vector<std::string>>& iRows) {
  TScriptedTable t{{"Kind:String", "Name:String", "Group:String"}, {}};
  for (const auto& r : iRows) t.Records.push_back({r[0], r[1], r.size() > 2 ? r[2] : ""});
  return t;
}

// SHOW SUBTREE ITEMS of {type, name} rows.
TScriptedTable Members(const std::vector<std::pair<std::string, std::string>>& iRows) {
  TScriptedTable t{{"Type:String", "Name:String"}, {}};
  // Ten caption fields are announced, but a record carries a value for the first alone: France
  // gives {"Item", "France", "France 1"}. The subtree window thus also meets records shorter than
  // the field list.
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  for (const auto& [type, name] : iRows) t.Records.push_back({type, name, name + " 1"});
  return t;
}

// Column 1 holds the member's name. Looking at top level items is enough because the member list
// is flat, unlike the tree beside it.
QStringList MemberNames(const QTreeWidget& iList) {
  QStringList names;
  for (int i = 0; i < iList.topLevelItemCount(); ++i) names << iList.topLevelItem(i)->text(1);
  return names;
}

// The reply to CREATE TABLE and EDIT TABLE, which gives back the name the table now has.
TScriptedTable OneTable(const std::string& iName) { return {{"Table:String"}, {{iName}}}; }

// Types the lines into the field names window that opens next and confirms it.
}  // namespace

// Each test scripts its replies first, then acts on a window and takes the recorded requests. A
// take empties the record, so the next comparison sees just what was sent since. Scripted replies
// stay in force until replaced. The server lives inside the test, but openers set with SetOpener
// are kept outside the windows and outlast it, so a test that replaces them with stubs clears them
// again. Windows are held by QPointer, which turns null if a window deletes itself.
class AdminWindowsTest : public QObject {
  Q_OBJECT

private slots:
  // Runs once before the tests. The C locale keeps number formats and texts independent of the
  // machine. The usage windows are not installed here: their tests do that themselves, because
  // earlier tests leave the opener of DatabaseItemTablesForm.LoadItems empty.
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    studio::InstallItemsWindow();
    studio::InstallTableWindows();
    studio::InstallLinkWindows();
  }
  // Runs after each test. Windows given to deleteLater are destroyed by a DeferredDelete event,
  // which would otherwise wait for an event loop, so they would live on into the next test.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // ---- the item list ----

  void theItemListAsksTheRightsThenTheItems() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    server.Answer("SHOW ITEMS", Items());
    // A stored choice outside the list fetches 100.
    server.Store.WriteInteger("Form\\DatabaseItemsForm\\Menu", "MaxRecords", 9);
    QPointer<TDatabaseItemsForm> w = new TDatabaseItemsForm;
    QVERIFY(server.Take().empty());  // creating it sends nothing
    w->LoadDimension("Region");
    QCOMPARE(w->windowTitle(), QString("Items: Region"));
    // A joined request is its first line and its parameters with "|" between them. The rights come
    // before the items because headings and editing depend on them.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW DIMENSION|DIMENSION=[Region]", "SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=100"}));
    // Sorted by name, although the server sent South first.
    QCOMPARE(Shown(w->Grid()), (QStringList{"East", "North", "South"}));
    auto* model = w->Grid().View()->Model();
    // Column 2 is the second caption, whose name "Land" came with the rights. Column 1 got an
    // empty name and falls back to its number.
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("Land"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Caption 1"));
    // Record 2 is East. The server's "[Colour].[Red],[Size].[10]" is split at the comma and shown
    // as one name=value line for each attribute.
    QCOMPARE(w->Grid().Text(2, 11), QString("Colour=Red\r\nSize=10"));
    // The tester stays attached until the test ends, so the reloads, the empty reply and the
    // refused one below are checked for consistent model signals too.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    w->Grid().View()->Column(11).Visible = true;
    w->Grid().View()->Refresh();
    Shot(*w, "DatabaseItemsForm");
    // Find typed while shown, then a choice of Max. Records: the focused item stays.
    w->Grid().View()->SetFocusedRecord(1);
    // Two items answer the find. North must keep the focus by its name, although the sorted rows
    // around it have changed.
    server.Answer("SHOW ITEMS", ItemsTable({{"Northeast"}, {"North"}}));
    QTest::keyClicks(w->EditFind, "No");
    // Two letters were typed, and a request may go out after each, so the last one is compared.
    QCOMPARE(server.TakeJoined().last(), QString("SHOW ITEMS|DIMENSION=[Region]|FIND=No|MAXRECORDS=100"));
    QCOMPARE(w->Grid().FocusedName(), QString("North"));
    // North is missing from this reply, so the focus cannot follow it and lands on the first row,
    // Northeast.
    server.Answer("SHOW ITEMS", ItemsTable({{"Northeast"}, {"Nowhere"}}));
    // Entry 6 stands for 100000. The choice sends one request at once and keeps the text in Find.
    w->EditMaxRecords->setCurrentIndex(6);
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEMS|DIMENSION=[Region]|FIND=No|MAXRECORDS=100000"});
    QCOMPARE(w->Grid().FocusedName(), QString("Northeast"));
    // An empty reply empties the grid; a refused one keeps it.
    server.Answer("SHOW ITEMS", ItemsTable({}));
    // The refusal is scripted after the empty reply and takes precedence over it. That is why the
    // empty reply is scripted again before the second load.
    server.Fail("SHOW ITEMS");
    // LoadItems tells a refusal from an empty result: false leaves the two rows of the last good
    // reply standing, true with no records clears them.
    QVERIFY(!w->LoadItems());
    QCOMPARE(Shown(w->Grid()).size(), 2);
    server.Answer("SHOW ITEMS", ItemsTable({}));
    QVERIFY(w->LoadItems());
    QCOMPARE(Shown(w->Grid()), QStringList{});
    w->ButtonClose->click();
    // What is stored is the position in the list, 6, not the number 100000 it stands for. Opening
    // reads it the same way, which is why a stored 9 counted as outside the list.
    QCOMPARE(server.Store.ReadInteger("Form\\DatabaseItemsForm\\Menu", "MaxRecords", -1), 6);
  }

  // Two limits combine. A fixed dimension leaves Edit alone: 0100, with the item column locked.
  // Without the Write permission Create several alone remains: 0001, with the column still open.
  // Both together leave what both allow, 0000 and a locked column.
  void theDimensionsRightsDecideTheEntries_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("permission");
    // New, Edit, Delete, Create several; the item column editable.
    QTest::addColumn<QString>("enabled");
    QTest::newRow("writable") << false << false << "Write"
                              << "1111|1";
    QTest::newRow("fixed") << false << true << "Write"
                           << "0100|0";
    QTest::newRow("read only") << false << false << "Read"
                               << "0001|1";
    // The permission is compared with its exact spelling, so "write" gives the same result as
    // "Read".
    QTest::newRow("write in another case") << false << false << "write"
                                           << "0001|1";
    QTest::newRow("fixed and read only") << false << true << "Read"
                                         << "0000|0";
    // The reply is refused, so its "fixed" and "Read" never arrive. Unknown rights restrict
    // nothing in the window.
    QTest::newRow("the rights not known") << true << true << "Read"
                                          << "1111|1";
  }
  void theDimensionsRightsDecideTheEntries() {
    QFETCH(bool, refused);
    QFETCH(bool, fixed);
    QFETCH(QString, permission);
    QFETCH(QString, enabled);
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(fixed, permission.toStdString()));
    // Scripted after the answer, so the refusal is what the window meets.
    if (refused) server.Fail("SHOW DIMENSION");
    server.Answer("SHOW ITEMS", Items());
    // Stubs stand in for the windows behind the entries. They return false, the answer of a window
    // that was not confirmed. They are in place before the list is created.
    for (const char* w : {"DatabaseItemForm.LoadNewItem", "DatabaseItemForm.LoadEditItem",
                          "DatabaseNewItemsForm.LoadDimension", "DatabaseItemTablesForm.LoadItems"})
      studio::SetOpener(w, [](const QStringList&, QWidget*) { return false; });
    QPointer<TDatabaseItemsForm> w = new TDatabaseItemsForm;
    w->LoadDimension("Region");
    QString state;
    // The order of the actions is the order of the digits in the table: New, Edit, Delete, Create
    // several.
    for (QAction* a : {w->MenuItemsNew, w->MenuItemsEdit, w->MenuItemsDelete, w->MenuItemsCreateSeveral})
      state += a->isEnabled() ? "1" : "0";
    state += QString("|") + (w->Grid().View()->Column(0).Editing ? "1" : "0");
    QCOMPARE(state, enabled);
    // The captions stay editable in a fixed dimension.
    QVERIFY(w->Grid().View()->Column(1).Editing);
    delete w;
    // The window is gone first, then the stubs are removed, so later tests do not run into them.
    for (const char* w : {"DatabaseItemForm.LoadNewItem", "DatabaseItemForm.LoadEditItem",
                          "DatabaseNewItemsForm.LoadDimension", "DatabaseItemTablesForm.LoadItems"})
      studio::SetOpener(w, {});
  }

  void anItemCellSendsItsLineAndARefusalKeepsTheValue() {
    TScriptedServer server;
    bool opened = false;
    // The stub writes to a local variable by reference. It must be removed before the test
    // returns, which happens once Enter on the rows has been checked.
    studio::SetOpener("DatabaseItemForm.LoadEditItem", [&opened](const QStringList&, QWidget*) {
      opened = true;
      return false;
    });
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    server.Answer("SHOW ITEMS", Items());
    QPointer<TDatabaseItemsForm> w = new TDatabaseItemsForm;
    w->LoadDimension("Region");
    // An editor can open just over a column that is shown, and the memo edit below needs the
    // attributes.
    w->Grid().View()->Column(11).Visible = true;
    w->Grid().View()->Refresh();
    // The window has to be on screen: the editors are searched by visibility, and the Enter check
    // reads the focus widget.
    w->show();
    // Drops the requests of opening, so that what follows concerns the cells alone.
    server.Take();
    // Shown rows: East, North, South.
    TypeIntoCell(w->Grid(), 1, 0, "  Nord ");
    // The blanks around the typed name are cut. ITEM names the item as the server knows it, NAME
    // what it is to become.
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[North]", "NAME=[Nord]"}));
    QCOMPARE(w->Grid().Text(1, 0), QString("Nord"));
    // "[" never reaches a caption.
    TypeIntoCell(w->Grid(), 2, 1, "S[ue]d");
    // Shown row 2 is South. The brackets are dropped from "S[ue]d", which leaves "Sued". That
    // equals the caption already there, and the line is sent all the same.
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[South]", "CAPTION1=[Sued]"}));
    // The attributes in their memo, "=" kept; lines without a value dropped.
    TypeIntoCell(w->Grid(), 0, 11, "Colour = Blue\nShape\nSize=", true);
    // "Colour = Blue" loses the blanks around "=" and becomes [Colour].[Blue]. "Shape" has no "="
    // and "Size=" nothing behind it, so neither is sent.
    QCOMPARE(server.TakeLast(),
             (QStringList{"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[East]", "ATTRIBUTE=[Colour].[Blue]"}));
    // The Enter that ends a cell's edit is not the grid's: no Edit window opens.
    QVERIFY(w->MenuItemsEdit->isEnabled());
    // TypeIntoCell does not fit here, since it ends the edit with PostEdit. This check needs a
    // real Enter pressed inside the editor.
    auto* rows = w->Grid().View()->Records();
    rows->setCurrentIndex(rows->ShownIndex(1, 1));
    rows->edit(rows->ShownIndex(1, 1));
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    // Nothing is selected by hand, yet the request holds "Norden" and not "NordNorden": the editor
    // opens with its text selected, so typing replaces it.
    QTest::keyClicks(editor, "Norden");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QVERIFY(!opened);
    // The first edit renamed the item, so it is now addressed as Nord. A request with the old name
    // would miss it on the server.
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[Nord]", "CAPTION1=[Norden]"}));
    // Enter on the rows is Edit's.
    QTest::keyClick(rows, Qt::Key_Return);
    QVERIFY(opened);
    // Removed before the local flag it writes to goes out of scope.
    studio::SetOpener("DatabaseItemForm.LoadEditItem", {});
    // Refused: the server's words, the old value.
    server.Fail("EDIT ITEM", "Error: Item exists.");
    TypeIntoCell(w->Grid(), 0, 0, "South");
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Item exists."});
    // Shown row 0 is record 2, because East came last in the reply. The typed "South" is gone and
    // the old name is back.
    QCOMPARE(w->Grid().Text(2, 0), QString("East"));
    // With the callback emptied, an editor that is still open has nothing to commit to while the
    // window is destroyed.
    w->Grid().View()->CommitCell = {};
    delete w;
  }

  void newEditDeleteAndTablesOfTheItemList() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    server.Answer("SHOW ITEMS", Items());
    QStringList opened;
    auto opener = [&opened](const QString& iWindow, bool iOK, const QString& iResult = {}) {
      // Window name, answer and result are captured by value because the stub outlives this call.
      // The log is captured by reference, so the stubs must be cleared before the test returns.
      studio::SetOpener(iWindow, [&opened, iWindow, iOK, iResult](const QStringList& iNames, QWidget*) {
        opened << iWindow + ":" + iNames.join(',');
        // A window hands the name it stored back through this shared text and reports OK by its
        // return value. Stubs without a result leave the text as it was.
        if (!iResult.isEmpty()) studio::DialogResultText() = iResult;
        return iOK;
      });
    };
    opener("DatabaseItemForm.LoadNewItem", true, "West");
    opener("DatabaseItemForm.LoadEditItem", true, "Nord");
    opener("DatabaseNewItemsForm.LoadDimension", false);
    opener("DatabaseItemTablesForm.LoadItems", false);
    QPointer<TDatabaseItemsForm> w = new TDatabaseItemsForm;
    w->LoadDimension("Region");
    server.Take();
    // New: an empty row filled by SHOW ITEM of the new item.
    server.Answer("SHOW ITEM", ItemsTable({{"West", "Westen"}}));
    // The stub confirms with "West". The list then asks for that single item instead of reloading,
    // appends it as record 3 and moves the focus to it.
    w->MenuItemsNew->trigger();
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEM|DIMENSION=[Region]|ITEM=[West]"});
    QCOMPARE(w->Grid().FocusedName(), QString("West"));
    QCOMPARE(w->Grid().Text(3, 1), QString("Westen"));
    // Edit of the focused row, by Enter too.
    w->Grid().View()->SetFocusedRecord(1);
    server.Answer("SHOW ITEM", ItemsTable({{"Nord", "Norden"}}));
    // Record 1 is North, and the stub answers that it is now called Nord. The list asks for the
    // item under its new name and fills the same row again.
    QTest::keyClick(w->Grid().View()->Records(), Qt::Key_Return);
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEM|DIMENSION=[Region]|ITEM=[Nord]"});
    QCOMPARE(w->Grid().Text(1, 0), QString("Nord"));
    // Create several reloads whatever it answered, keeping the focus.
    server.Answer("SHOW ITEMS", ItemsTable({{"South"}, {"North"}, {"East"}, {"West"}}));
    // The stub returns false and the list is loaded again nevertheless, so the answer plays no
    // part here.
    w->MenuItemsCreateSeveral->trigger();
    QCOMPARE(server.TakeFirstLines(), QStringList{"SHOW ITEMS"});
    // Tables and Delete take the selection in its order; one request for three items.
    auto* rows = w->Grid().View()->Records();
    // The reload kept a focused row, and it may be selected. Clearing makes the selection hold
    // just the rows added below.
    rows->selectionModel()->clearSelection();
    for (int r : {2, 0, 1})
      rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The names are passed in the order of selection, not of display. The rows now show East,
    // North, South, West, so selecting 2, 0, 1 gives South, East, North.
    w->MenuItemsTables->trigger();
    // The answer to the coming question. With 0 the delete goes ahead.
    server.Prompt.Answer = 0;
    QTest::keyClick(rows, Qt::Key_Delete);
    QCOMPARE(server.Prompt.Questions, QStringList{"Delete item?"});
    QCOMPARE(server.TakeJoined(), QStringList{"DELETE ITEM|DIMENSION=[Region]|ITEM=[South]|ITEM=[East]|ITEM=[North]"});
    // The three rows leave the grid without another SHOW ITEMS: the record of requests above holds
    // the DELETE alone.
    QCOMPARE(Shown(w->Grid()), QStringList{"West"});
    // The log also shows what the windows were given: the dimension first, then the items. Edit
    // received the old name North, since the rename came back only as its result.
    QCOMPARE(opened, (QStringList{"DatabaseItemForm.LoadNewItem:Region", "DatabaseItemForm.LoadEditItem:Region,North",
                                  "DatabaseNewItemsForm.LoadDimension:Region",
                                  "DatabaseItemTablesForm.LoadItems:Region,South,East,North"}));
    // Nothing selected: nothing asked.
    rows->selectionModel()->clearSelection();
    w->MenuItemsDelete->trigger();
    // Still the one question from before, so an empty selection ends before the user is asked.
    QCOMPARE(server.Prompt.Questions.size(), 1);
    delete w;
    for (const char* n : {"DatabaseItemForm.LoadNewItem", "DatabaseItemForm.LoadEditItem",
                          "DatabaseNewItemsForm.LoadDimension", "DatabaseItemTablesForm.LoadItems"})
      studio::SetOpener(n, {});
  }

  // ---- where dimensions and items are used ----

  void theDimensionsUsageIsOneRequest_data() {
    QTest::addColumn<bool>("complete");
    QTest::newRow("every field") << true;
    QTest::newRow("no Tables field") << false;
  }
  void theDimensionsUsageIsOneRequest() {
    QFETCH(bool, complete);
    TScriptedServer server;
    TScriptedTable usage{{"Dimension:String"}, {{"Region"}, {"Day"}, {"Product"}}};
    for (int i = 1; i <= 10; ++i) {
      usage.Fields.push_back("Caption" + std::to_string(i) + ":String");
      // Record and field list grow together. Caption 1 is the name with " 1" behind it, as in "Day
      // 1"; the other captions stay empty.
      for (auto& r : usage.Records) r.push_back(i == 1 ? r[0] + " 1" : "");
    }
    // Without this field the reply does not tell where anything is used. The window is then
    // expected to show no rows rather than rows without tables.
    if (complete) {
      usage.Fields.push_back("Tables:String");
      for (auto& r : usage.Records) r.push_back(r[0] == "Day" ? "[Sales],[Plan]" : "[Sales]");
    }
    server.Answer("SHOW DIMENSION TABLES", usage);
    studio::InstallUsageWindows();
    // The steps must be handed over before the window is opened, because OpenWindow does not
    // return until the modal window has closed. They run from inside it.
    WhenModal([&server, complete](QWidget& w) {
      // A failed check still closes the window.
      const auto close = qScopeGuard([&w] { qobject_cast<QDialog*>(&w)->reject(); });
      auto* form = qobject_cast<studio::TDatabaseDimensionTablesForm*>(&w);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QString("Tables"));
      QCOMPARE(server.TakeJoined(),
               QStringList{"SHOW DIMENSION TABLES|DIMENSION=[Region]|DIMENSION=[Day]|DIMENSION=[Product]"});
      QCOMPARE(Shown(form->Grid()), complete ? (QStringList{"Day", "Product", "Region"}) : QStringList{});
      if (complete) {
        // Record 1 is Day, by its place in the reply. Column 11 holds the tables here, since
        // dimensions have no attributes; in the window for items they stand in column 12.
        QCOMPARE(form->Grid().Text(1, 11), QString("[Sales],[Plan]"));
        QAbstractItemModelTester tester(form->Grid().View()->Model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(form->grab().save(QString(ZELQ_SCREENSHOTS) + "/DatabaseDimensionTablesForm.png"));
      }
    });
    studio::OpenWindow("DatabaseDimensionTablesForm.LoadDimensions", {"Region", "Day", "Product"}, nullptr);
  }

  void theItemListShowsWhereItsSelectedItemsAreUsed() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    server.Answer("SHOW ITEMS", Items());
    // Installed again here because earlier tests replaced this window's opener with a stub and
    // then emptied it.
    studio::InstallUsageWindows();
    QPointer<TDatabaseItemsForm> w = new TDatabaseItemsForm;
    w->LoadDimension("Region");
    server.Take();
    TScriptedTable usage = Items();
    usage.Fields.push_back("Tables:String");
    // Appending works because ItemsTable gives short rows their full width. South was written with
    // a name and one caption, yet its "[Sales]" lands in column 12.
    for (auto& r : usage.Records) r.push_back("[Sales]");
    server.Answer("SHOW ITEM TABLES", usage);
    auto* rows = w->Grid().View()->Records();
    rows->selectionModel()->clearSelection();
    // Row 2 is picked before row 0, which is South, then East. The request must keep that order.
    for (int r : {2, 0})
      rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    WhenModal([&server](QWidget& iWindow) {
      const auto close = qScopeGuard([&iWindow] { qobject_cast<QDialog*>(&iWindow)->reject(); });
      auto* form = qobject_cast<studio::TDatabaseItemTablesForm*>(&iWindow);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QString("Tables: Region"));
      QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEM TABLES|DIMENSION=[Region]|ITEM=[South]|ITEM=[East]"});
      // Attributes one a line; none, nothing.
      QCOMPARE(form->Grid().Text(2, 11), QString("Colour=Red\r\nSize=10"));
      QCOMPARE(form->Grid().Text(0, 11), QString());
      QCOMPARE(form->Grid().Text(0, 12), QString("[Sales]"));
      form->Grid().View()->Column(11).Visible = true;
      form->Grid().View()->Refresh();
      QVERIFY(form->grab().save(QString(ZELQ_SCREENSHOTS) + "/DatabaseItemTablesForm.png"));
    });
    QVERIFY(w->MenuItemsTables->isEnabled());
    w->MenuItemsTables->trigger();
    // The one request was taken while the window was open. Closing it makes the list neither
    // reload nor ask for its rights again.
    QVERIFY(server.Take().empty());
    delete w;
  }

  // ---- the subtree's members ----

  void theSubtreeEditorShowsTheTreeAndTheMembers() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Rights(false, "Write"));
    // Europe > France, Spain; Asia; a record two levels below the deepest becomes a top node.
    server.Answer("SHOW TREE ITEMS", TreeTable({{"1", "Sum", "Europe", "Europa"},
                                                {"2", "Item", "France"},
                                                {"2", "Item", "Spain"},
                                                {"1", "Sum", "Asia"},
                                                {"3", "Item", "Lost"}}));
    server.Answer("SHOW SUBTREE ITEMS", Members({{"Sum", "Europe"}, {"Item", "France"}}));
    QPointer<studio::TDatabaseSubtreeItemsForm> form = new studio::TDatabaseSubtreeItemsForm;
    form->LoadSubtree("Region", "Areas", "Top");
    QCOMPARE(form->windowTitle(), QString("Subtree: Region/Areas/Top"));
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW DIMENSION|DIMENSION=[Region]", "SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Areas]",
                          "SHOW SUBTREE ITEMS|DIMENSION=[Region]|TREE=[Areas]|SUBTREE=[Top]"}));
    QTreeWidget& tree = *form->TreeTree;
    // The levels are 1, 2, 2, 1, 3. France and Spain go below Europe, the next 1 opens Asia, and
    // Lost at level 3 finds no level 2 node below Asia, so it is kept at the top instead of being
    // dropped.
    QCOMPARE(tree.topLevelItemCount(), 3);
    QCOMPARE(tree.topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree.topLevelItem(0)->child(1)->text(2), QString("Spain"));
    QCOMPARE(tree.topLevelItem(2)->text(2), QString("Lost"));
    // Sums are set in bold and items are not, which tells a leaf from a sum without children, such
    // as Asia.
    QVERIFY(tree.topLevelItem(0)->font(2).bold());
    QVERIFY(!tree.topLevelItem(0)->child(0)->font(2).bold());
    QCOMPARE(tree.headerItem()->text(4), QString("Land"));  // the dimension's second caption name
    QCOMPARE(MemberNames(*form->TreeSubtree), (QStringList{"Europe", "France"}));
    Shot(*form, "DatabaseSubtreeItemsForm");
    // A refreshed tree keeps the members that were not stored yet.
    server.Answer("SHOW TREE ITEMS", TreeTable({{"1", "Sum", "World"}}));
    // Emptying the list stands for a change the user has not stored. If the refresh fetched the
    // members again, Europe and France would come back and the change would be lost.
    form->TreeSubtree->clear();
    form->MenuTreeRefresh->trigger();
    // The tree alone is asked for again, neither the rights nor the members.
    QCOMPARE(server.TakeFirstLines(), QStringList{"SHOW TREE ITEMS"});
    QCOMPARE(tree.topLevelItemCount(), 1);
    QVERIFY(form->TreeSubtree->topLevelItemCount() == 0);
    delete form;
  }

  // With a target, each picked node is put directly behind it, so a later one pushes the earlier
  // ones down. France, Asia, Spain picked onto B give B, Spain, Asia, France. Without a target
  // each is appended and the order of picking stays.
  void pickedNodesGoBehindTheirTarget_data() {
    QTest::addColumn<int>("target");  // -1: none
    QTest::addColumn<QStringList>("members");
    QTest::newRow("onto the second") << 1 << QStringList{"A", "B", "Spain", "Asia", "France", "C", "D"};
    QTest::newRow("below the last") << -1 << QStringList{"A", "B", "C", "D", "France", "Asia", "Spain"};
    QTest::newRow("onto the last") << 3 << QStringList{"A", "B", "C", "D", "Spain", "Asia", "France"};
  }
  void pickedNodesGoBehindTheirTarget() {
    QFETCH(int, target);
    QFETCH(QStringList, members);
    TScriptedServer server;
    server.Answer(
        "SHOW TREE ITEMS",
        TreeTable({{"1", "Sum", "Europe"}, {"2", "Item", "France"}, {"2", "Item", "Spain"}, {"1", "Sum", "Asia"}}));
    server.Answer("SHOW SUBTREE ITEMS", Members({{"Item", "A"}, {"Item", "B"}, {"Item", "C"}, {"Item", "D"}}));
    QPointer<studio::TDatabaseSubtreeItemsForm> form = new studio::TDatabaseSubtreeItemsForm;
    form->LoadSubtree("Region", "Areas", "Top");
    QTreeWidget& tree = *form->TreeTree;
    // Removes whatever loading may have selected, so the three nodes are the whole selection and
    // their order is the order of picking.
    tree.clearSelection();
    // Selected in this order: France, Asia, Spain.
    for (QTreeWidgetItem* n : {tree.topLevelItem(0)->child(0), tree.topLevelItem(1), tree.topLevelItem(0)->child(1)})
      tree.selectionModel()->select(tree.indexFromItem(n), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A null target means the drop landed below the last member.
    form->AddSelection(target < 0 ? nullptr : form->TreeSubtree->topLevelItem(target));
    QCOMPARE(MemberNames(*form->TreeSubtree), members);
    QCOMPARE(form->TreeSubtree->currentItem()->text(1), QString("Spain"));  // the last made
    delete form;
  }

  void theMembersMoveAndGoOutAndOKSendsThem() {
    TScriptedServer server;
    server.Answer("SHOW TREE ITEMS", TreeTable({{"1", "Sum", "Europe"}, {"2", "Item", "France"}}));
    server.Answer("SHOW SUBTREE ITEMS", Members({{"Item", "A"}, {"Sum", "B"}, {"Item", "C"}, {"Item", "D"}}));
    QPointer<studio::TDatabaseSubtreeItemsForm> form = new studio::TDatabaseSubtreeItemsForm;
    form->LoadSubtree("Region", "Areas", "Top");
    server.Take();
    QTreeWidget& members = *form->TreeSubtree;
    // The numbers refer to the list's order at the time of the call, so they must be read against
    // the names compared just before.
    auto select = [&members](std::initializer_list<int> iRows) {
      members.clearSelection();
      for (int r : iRows) members.topLevelItem(r)->setSelected(true);
    };
    // The first two up: the second passes the first; a middle one up and down again.
    select({0, 1});
    form->MenuSubtreeUp->trigger();
    QCOMPARE(MemberNames(members), (QStringList{"B", "A", "C", "D"}));
    select({2});
    form->MenuSubtreeUp->trigger();
    // The selection has to travel with the moved member. C goes up to give B, C, A, D; if the
    // selection stayed on the row, Down would move A and not C.
    form->MenuSubtreeDown->trigger();
    QCOMPARE(MemberNames(members), (QStringList{"B", "A", "C", "D"}));
    // Two adjacent members dragged before another keep their order; a double click on the tree
    // picks, at the end; a sum and its own item are both members.
    select({2, 3});
    // Moving puts the selection before the target, while picking from the tree puts nodes behind
    // it. C and D go before B.
    form->MoveSelection(members.topLevelItem(0));
    QCOMPARE(MemberNames(members), (QStringList{"C", "D", "B", "A"}));
    form->TreeTree->clearSelection();
    form->TreeTree->topLevelItem(0)->child(0)->setSelected(true);
    // The signal is emitted by hand, so the node is selected first, as a real double click would
    // have done.
    emit form->TreeTree->itemDoubleClicked(form->TreeTree->topLevelItem(0)->child(0), 2);
    form->TreeTree->topLevelItem(0)->child(0)->setSelected(false);
    form->TreeTree->topLevelItem(0)->setSelected(true);
    QTest::keyClick(form->TreeTree, Qt::Key_Return);
    QCOMPARE(MemberNames(members), (QStringList{"C", "D", "B", "A", "France", "Europe"}));
    select({0, 3});
    // Rows 0 and 3 are C and A. They go out together, so removing the first must not shift which
    // member is removed second.
    QTest::keyClick(&members, Qt::Key_Delete);
    QCOMPARE(MemberNames(members), (QStringList{"D", "B", "France", "Europe"}));
    QVERIFY(server.Take().empty());  // nothing is sent before OK
    // A refused store keeps the window and the members; then it goes through.
    server.Fail("SET SUBTREE ITEMS", "Error: Item not found.");
    // The window must be visible now, or the check that a refusal leaves it open would prove
    // nothing.
    form->show();
    form->ButtonOK->click();
    QVERIFY(form->isVisible());
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Item not found."});
    // Replaces the refusal. An empty reply is enough for the window to accept the store.
    server.Answer("SET SUBTREE ITEMS", {});
    form->ButtonOK->click();
    const QStringList sent = server.TakeJoined();
    // The refused attempt was recorded as well, so the last request counts. The member's type
    // picks the keyword, SUM for a sum and ITEM for an item, and the lines follow the list's
    // order, which is what gets stored.
    QCOMPARE(sent.last(),
             QString("SET SUBTREE ITEMS|DIMENSION=[Region]|TREE=[Areas]|SUBTREE=[Top]|ITEM=[D]|SUM=[B]|ITEM=[France]|"
                     "SUM=[Europe]"));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  // ---- the table window ----

  void aNewTableIsPutTogetherAndSentWhole() {
    TScriptedServer server;
    server.Answer("SHOW TABLES", {{"Table:String"}, {{"Sales"}, {"Budget"}}});
    server.Answer("SHOW DIMENSIONS", {{"Dimension:String", "Fixed:Boolean"}, {{"Region", "0"}, {"Month", "1"}}});
    QPointer<TDatabaseTableForm> form = new TDatabaseTableForm;
    form->LoadNewTable();
    // The tables are needed for the list of field lists to copy. There are no fields to ask for
    // yet.
    QCOMPARE(server.TakeFirstLines(), (QStringList{"SHOW TABLES", "SHOW DIMENSIONS"}));
    QCOMPARE(form->windowTitle(), QString("New Table"));
    QCOMPARE(form->TreeDimensions->topLevelItemCount(), 2);
    QCOMPARE(form->TreeDimensions->topLevelItem(0)->text(0), QString("Month"));  // sorted
    form->show();
    // A double click on a dimension adds it once.
    for (int i = 0; i < 2; ++i) {
      QTreeWidgetItem* region = form->TreeDimensions->topLevelItem(1);
      form->TreeDimensions->setCurrentItem(region);
      emit form->TreeDimensions->itemDoubleClicked(region, 0);
    }
    // Texts, then numbers: a repeated name (any case, blanks around) is skipped.
    EnterNames("B\nRemark");
    // EnterNames comes before the call because the click opens a modal window and returns after it
    // has closed.
    form->MenuFieldsNewTextsClick();
    EnterNames("a\n  A \nb\n\n");
    form->MenuFieldsNewNumbersClick();
    // The number "a" is new. "A" is the same name in another case, "b" clashes with the text B
    // although that is another kind, and the empty lines count for nothing. The number stands
    // before the texts entered earlier, because the list is grouped as dimensions, numbers, texts.
    QCOMPARE(Cells(*form->GridFieldsView, 2), (QStringList{"Region", "a", "B", "Remark"}));
    QCOMPARE(Cells(*form->GridFieldsView, 1), (QStringList{"Dimension", "Number", "Text", "Text"}));
    QCOMPARE(form->FocusedField(), 1);
    // Up and down stay within a kind.
    form->MenuFieldsUpClick();
    // "a" is the sole number. Above it is a dimension, so Up has no place to go.
    QCOMPARE(Cells(*form->GridFieldsView, 2).at(1), QString("a"));
    form->GridFieldsView->setCurrentCell(2, 2);
    form->MenuFieldsDownClick();
    QCOMPARE(Cells(*form->GridFieldsView, 2), (QStringList{"Region", "a", "Remark", "B"}));
    // The focus follows B from row 2 to row 3, so a repeated Down goes on with the same field.
    QCOMPARE(form->FocusedField(), 3);
    form->MenuFieldsDownClick();  // the last text
    QCOMPARE(form->FocusedField(), 3);
    QVERIFY(server.Take().empty());  // a new table sends nothing before OK
    Shot(*form, "DatabaseTableForm-new");
    form->EditTable->setText("Plan");
    form->EditCaptions[0]->setText("Planung");
    server.Answer("CREATE TABLE", OneTable("Plan"));
    form->ButtonOK->click();
    // The names of the kinds change on the way out: Number is sent as DOUBLE and Text as STRING.
    // The lines keep the order of the grid, Remark before B.
    QCOMPARE(server.TakeLast(), (QStringList{"CREATE TABLE", "TABLE=[Plan]"} + Numbered("CAPTION", {"Planung"}) +
                                 QStringList{"DIMENSION=[Region]", "DOUBLE=[a]", "STRING=[Remark]", "STRING=[B]"}));
    QCOMPARE(studio::DialogResultText(), QString("Plan"));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void copyingAFieldListProposesItsName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name box") << ""
                                    << "Sales";
    QTest::newRow("a name typed") << "Plan"
                                  << "Plan";
  }
  void copyingAFieldListProposesItsName() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    TScriptedServer server;
    server.Answer("SHOW TABLES", {{"Table:String"}, {{"Sales"}}});
    server.Answer("SHOW DIMENSIONS", {{"Dimension:String", "Fixed:Boolean"}, {}});
    // The reply is out of order on purpose. The copied list must come out grouped by kind: Region,
    // Revenue, Note.
    server.Answer("SHOW TABLE FIELDS",
                  TableFields({{"String", "Note"}, {"Dimension", "Region"}, {"Double", "Revenue"}}));
    QPointer<TDatabaseTableForm> form = new TDatabaseTableForm;
    form->LoadNewTable();
    form->EditTable->setText(typed);
    server.Take();
    // The copy entry is a list of tables, and choosing one asks for its fields.
    form->MenuFieldsCopyChange(form->MenuFieldsCopy->findText("Sales"));
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW TABLE FIELDS|TABLE=[Sales]"});
    QCOMPARE(Cells(*form->GridFieldsView, 2), (QStringList{"Region", "Revenue", "Note"}));
    QCOMPARE(form->EditTable->text(), name);
    // A proposed name is selected, so the first key typed replaces it. A name the user typed is
    // left alone and gets no selection.
    QCOMPARE(form->EditTable->selectedText(), typed.isEmpty() ? name : QString());
    delete form;
  }

  void anExistingTablesFieldsChangeOneActionAtATime() {
    TScriptedServer server;
    server.Answer("SHOW TABLE", {{"Table:String", "Caption1:String", "Caption2:String", "Caption3:String",
                                  "Caption4:String", "Caption5:String", "Caption6:String", "Caption7:String",
                                  "Caption8:String", "Caption9:String", "Caption10:String"},
                                 {{"Sales", "Umsatz"}}});
    server.Answer("SHOW DIMENSIONS", {{"Dimension:String", "Fixed:Boolean"}, {{"Region", "0"}, {"Month", "0"}}});
    server.Answer(
        "SHOW TABLE FIELDS",
        TableFields({{"Dimension", "Region"}, {"Double", "Revenue"}, {"Double", "Cost"}, {"String", "Note"}}));
    QPointer<TDatabaseTableForm> form = new TDatabaseTableForm;
    form->LoadEditTable("Sales");
    // No SHOW TABLES here: copying a field list is offered for a new table alone, and its entry is
    // missing from the bar.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW TABLE|TABLE=[Sales]", "SHOW DIMENSIONS", "SHOW TABLE FIELDS|TABLE=[Sales]"}));
    QCOMPARE(form->windowTitle(), QString("Edit Table"));
    QCOMPARE(form->EditCaptions[0]->text(), QString("Umsatz"));
    QVERIFY(!form->BarFields->actions().contains(form->MenuFieldsCopyAction));
    form->show();
    Shot(*form, "DatabaseTableForm-edit");
    // The fields of an existing table are not edited locally. A successful change is sent at once
    // and the list is then read back with this request, so the grid shows the server's order.
    const QString reload = "SHOW TABLE FIELDS|TABLE=[Sales]";
    // A dimension by drop or double click: the request, then the list again.
    form->TreeDimensions->setCurrentItem(form->TreeDimensions->topLevelItem(0));
    // Scripted before the action, because the change and the reload go out in one step. No reply
    // is scripted for the change itself, and it goes through.
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Region"},
                                                    {"Dimension", "Month"},
                                                    {"Double", "Revenue"},
                                                    {"Double", "Cost"},
                                                    {"String", "Note"}}));
    form->AddDimension();
    QCOMPARE(server.TakeJoined(), (QStringList{"CREATE TABLE DIMENSION|TABLE=[Sales]|DIMENSION=[Month]", reload}));
    QCOMPARE(form->FocusedField(), 1);
    // Renaming a number: the old name, the new one, the new one focused.
    form->GridFieldsView->setCurrentCell(3, 2);
    // The steps wait for the window that Enter opens on the grid below. The blanks around " Costs
    // " are cut before sending.
    WhenModal([](QWidget& w) {
      w.findChild<QLineEdit*>("EditField")->setText(" Costs ");
      w.findChild<QPushButton*>("ButtonOK")->click();
    });
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Region"},
                                                    {"Dimension", "Month"},
                                                    {"Double", "Revenue"},
                                                    {"Double", "Costs"},
                                                    {"String", "Note"}}));
    QTest::keyClick(form->GridFieldsView, Qt::Key_Return);
    QCOMPARE(server.TakeJoined(), (QStringList{"EDIT TABLE DOUBLE|TABLE=[Sales]|DOUBLE=[Cost]|NAME=[Costs]", reload}));
    QCOMPARE(form->FocusedField(), 3);
    // A dimension cannot be renamed.
    form->GridFieldsView->setCurrentCell(0, 2);
    form->MenuFieldsEditClick();
    // Row 0 is Region, a dimension. The window reports it as no field at all and sends nothing:
    // the next request recorded is the move below.
    QCOMPARE(server.Prompt.Messages, QStringList{"No field selected."});
    // Moves: up within its kind, not across.
    form->GridFieldsView->setCurrentCell(3, 2);
    form->MenuFieldsUpClick();
    QCOMPARE(server.TakeJoined().first(), QString("MOVE TABLE DOUBLE|TABLE=[Sales]|DOUBLE=[Costs]|DIRECTION=[UP]"));
    form->GridFieldsView->setCurrentCell(2, 2);  // the first number after the reload above
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Region"},
                                                    {"Dimension", "Month"},
                                                    {"Double", "Costs"},
                                                    {"Double", "Revenue"},
                                                    {"String", "Note"}}));
    // The row above is a dimension, so the first number stays. Neither a move nor a reload is
    // sent.
    form->MenuFieldsUpClick();
    QVERIFY(server.Take().empty());
    // Deleting the last row asks by kind and leaves the new last row focused.
    server.Prompt.Answer = 0;
    form->GridFieldsView->setCurrentCell(4, 2);
    server.Answer(
        "SHOW TABLE FIELDS",
        TableFields({{"Dimension", "Region"}, {"Dimension", "Month"}, {"Double", "Costs"}, {"Double", "Revenue"}}));
    QTest::keyClick(form->GridFieldsView, Qt::Key_Delete);
    // The question names the kind as the user sees it, a text; the request uses the server's word
    // for it, STRING.
    QCOMPARE(server.Prompt.Questions, QStringList{"Delete text?"});
    QCOMPARE(server.TakeJoined(), (QStringList{"DELETE TABLE STRING|TABLE=[Sales]|STRING=[Note]", reload}));
    // Row 4 no longer exists, so the focus moves back to the new last row and stays on a field.
    QCOMPARE(form->FocusedField(), 3);
    // Numbers entered at once in one request, the last one focused; a refused one changes nothing.
    EnterNames("Margin\n Tax \n");
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Region"},
                                                    {"Dimension", "Month"},
                                                    {"Double", "Costs"},
                                                    {"Double", "Revenue"},
                                                    {"Double", "Margin"},
                                                    {"Double", "Tax"}}));
    form->MenuFieldsNewNumbersClick();
    QCOMPARE(server.TakeJoined(),
             (QStringList{"CREATE TABLE DOUBLE|TABLE=[Sales]|DOUBLE=[Margin]|DOUBLE=[Tax]", reload}));
    // Six rows now, with Tax last. The blanks around " Tax " and the empty line after it were
    // dropped.
    QCOMPARE(form->FocusedField(), 5);
    server.Fail("DELETE TABLE DOUBLE", "Error: Field is used.");
    form->MenuFieldsDeleteClick();
    // The delete was tried on the focused number, Tax. After the refusal no reload follows and the
    // six fields stay as they were.
    QCOMPARE(server.TakeFirstLines(), QStringList{"DELETE TABLE DOUBLE"});
    QCOMPARE(form->Fields().size(), std::size_t(6));
    // OK sends the name and the captions only.
    form->EditTable->setText("Sales 2");
    server.Answer("EDIT TABLE", OneTable("Sales 2"));
    form->ButtonOK->click();
    // TABLE carries the old name, by which the server finds the table, and NAME the new one. The
    // fields are left out because their changes were already sent one by one.
    QCOMPARE(server.TakeLast(),
             (QStringList{"EDIT TABLE", "TABLE=[Sales]", "NAME=[Sales 2]"} + Numbered("CAPTION", {"Umsatz"})));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void aTableThatDidNotLoadKeepsOKOff() {
    TScriptedServer server;
    server.Fail("SHOW TABLE", "Error: Table not found.");
    QPointer<TDatabaseTableForm> form = new TDatabaseTableForm;
    form->LoadEditTable("Sales");
    // No name or captions arrived, so OK must not be able to send the empty boxes as an edit.
    QVERIFY(!form->ButtonOK->isEnabled());
    delete form;
  }

  // ---- the link window ----

  void aNewLinkMapsItsSourceToItsDestination() {
    TScriptedServer server;
    server.Answer("SHOW TABLES", {{"Table:String"}, {{"Sales"}, {"Plan"}}});
    QPointer<TDatabaseLinkForm> form = new TDatabaseLinkForm;
    form->LoadNewLink();
    QCOMPARE(server.TakeFirstLines(), QStringList{"SHOW TABLES"});
    QCOMPARE(form->EditSource->itemText(0), QString("Plan"));  // sorted
    // Nothing is chosen at the start. The user's first choice is thus a change, and the change is
    // what asks for the table's fields.
    QCOMPARE(form->EditSource->currentIndex(), -1);
    form->show();
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Region", "Geo"},
                                                    {"String", "Note"},
                                                    {"Dimension", "Shop", "Custom"},
                                                    {"Double", "Revenue"}}));
    form->EditSource->setCurrentText("Sales");
    // The destination is not chosen yet: the source's rows at their starting values.
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW TABLE FIELDS|TABLE=[Sales]"});
    // Note is missing: texts cannot be mapped, so the window has rows for the dimensions and
    // numbers alone.
    QCOMPARE(Cells(*form->GridFieldsView, 1), (QStringList{"Region", "Shop", "Revenue"}));
    QCOMPARE(Cells(*form->GridFieldsView, 3), (QStringList{"<Sum>", "<Sum>", "<None>"}));
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Area", "Geo"},
                                                    {"Dimension", "Outlet", "Custom"},
                                                    {"Double", "Revenue"},
                                                    {"Double", "Margin"}}));
    form->EditDestination->setCurrentText("Plan");
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW TABLE FIELDS|TABLE=[Plan]"});
    // Region finds Area in the same group, Geo, and is adopted. Shop and Outlet are both in
    // Custom, yet that match does not count and Shop stays at <Sum>. Revenue is matched with the
    // number of the same name.
    QCOMPARE(Cells(*form->GridFieldsView, 3), (QStringList{"<Adopt>", "<Sum>", "Revenue"}));
    auto* numbers = qobject_cast<QComboBox*>(form->GridFieldsView->cellWidget(2, 3));
    // The list's name ends with its row number, which lets a row's widget be found by name.
    QCOMPARE(numbers->objectName(), QString("GridFieldsViewDestination2"));
    QVERIFY(numbers);
    QCOMPARE(numbers->count(), 3);  // <None>, Revenue, Margin
    // Shop fixed to an item picked in its window.
    server.Answer("SHOW ITEMS", ItemsTable({{"Main"}, {"Corner"}}));
    form->SetDestination(1, "<Fixed>");
    // The button is looked up after the row was set to <Fixed>, since the fixed column has its
    // widget just for such rows.
    auto* button = form->GridFieldsView->findChild<QToolButton*>("GridFieldsViewFixedButton1");
    QVERIFY(button);
    WhenModal([](QWidget& w) {
      auto* picker = qobject_cast<studio::TDatabaseLinkFixedForm*>(&w);
      QVERIFY(picker);
      QCOMPARE(picker->windowTitle(), QString("Shop"));
      QCOMPARE(picker->EditMaxRecords->count(), 5);
      // The picker sorts as well: Corner is row 0 and Main row 1, the reverse of the reply.
      picker->Grid->setCurrentIndex(picker->Grid->model()->index(1, 0));  // Main (sorted)
      picker->ButtonOK->click();
    });
    button->click();
    // The picker's caption names, then its items.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW DIMENSION|DIMENSION=[Shop]", "SHOW ITEMS|DIMENSION=[Shop]|FIND=|MAXRECORDS=1000"}));
    QCOMPARE(form->Rows()[1].Fixed, std::string("Main"));
    Shot(*form, "DatabaseLinkForm-new");
    // Region from adopt to sum; Revenue to Margin through its list.
    form->SetDestination(0, "<Sum>");
    // Entry 2 is Margin, after <None> and Revenue. The pointer was taken before rows 0 and 1 were
    // changed, so those changes must not rebuild the widgets of row 2.
    numbers->setCurrentIndex(2);
    form->EditLink->setText("To plan");
    form->EditDerivation->setChecked(true);
    server.Answer("CREATE LINK", {{"Link:String"}, {{"To plan"}}});
    form->ButtonOK->click();
    // The mapping decides the keyword: a summed dimension is SUM with its name, a fixed one FIXED
    // with the item, a number FIELD with source and destination. Captions left empty are still
    // sent.
    QCOMPARE(server.TakeLast(), (QStringList{"CREATE LINK", "LINK=[To plan]"} + Numbered("CAPTION") +
                                 QStringList{"SOURCE=[Sales]", "DESTINATION=[Plan]", "DERIVATION=True", "SUM=[Region]",
                                             "FIXED=[Shop].[Main]", "FIELD=[Revenue].[Margin]"}));
    QCOMPARE(studio::DialogResultText(), QString("To plan"));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void fixingAndUnfixingARow() {
    TScriptedServer server;
    server.Answer("SHOW TABLES", {{"Table:String"}, {{"Sales"}}});
    server.Answer("SHOW TABLE FIELDS", TableFields({{"Dimension", "Shop", "Custom"}}));
    QPointer<TDatabaseLinkForm> form = new TDatabaseLinkForm;
    form->LoadNewLink();
    form->show();
    form->EditSource->setCurrentText("Sales");
    form->SetDestination(0, "<Fixed>");
    // Nothing focused and nothing passed in: OK stays open.
    server.Answer("SHOW ITEMS", ItemsTable({}));
    // A refused OK leaves the modal window open, so the steps have to press Cancel as well.
    // Otherwise ChooseFixed would not return.
    WhenModal([](QWidget& w) {
      w.findChild<QPushButton*>("ButtonOK")->click();
      QVERIFY(w.isVisible());
      w.findChild<QPushButton*>("ButtonCancel")->click();
    });
    form->ChooseFixed(0);
    QCOMPARE(server.Prompt.Messages, QStringList{"Nothing selected"});
    QVERIFY(form->Rows()[0].Fixed.empty());
    // Chosen once; then an empty reply keeps the item passed in, and OK hands it back.
    auto pick = [&](TScriptedTable iItems, int iRow) {
      server.Answer("SHOW ITEMS", std::move(iItems));
      WhenModal([iRow](QWidget& w) {
        auto* picker = qobject_cast<studio::TDatabaseLinkFixedForm*>(&w);
        if (iRow >= 0) picker->Grid->setCurrentIndex(picker->Grid->model()->index(iRow, 0));
        picker->ButtonOK->click();
      });
      form->ChooseFixed(0);
    };
    pick(ItemsTable({{"Main"}}), 0);
    QCOMPARE(form->Rows()[0].Fixed, std::string("Main"));
    pick(ItemsTable({}), -1);
    // The picker opened with Main and found no items. It must not take the empty grid for an empty
    // choice.
    QCOMPARE(form->Rows()[0].Fixed, std::string("Main"));
    QCOMPARE(form->GridFieldsView->cellWidget(0, 4)->findChild<QLineEdit*>()->text(), QString("Main"));
    // Leaving <Fixed> empties the fixed item.
    form->SetDestination(0, "<Sum>");
    // The item goes as soon as the row is no longer fixed, and its widget with it, so a later
    // return to <Fixed> does not bring back a forgotten choice.
    QVERIFY(form->Rows()[0].Fixed.empty());
    QVERIFY(!form->GridFieldsView->cellWidget(0, 4));
    // A reply that names no link keeps the dialog open.
    server.Answer("CREATE LINK", {{"Name:String"}, {{"x"}}});
    form->ButtonOK->click();
    QVERIFY(form->isVisible());
    delete form;
  }

  void anExistingLinkShowsItsMappingAndSendsItsNames() {
    TScriptedServer server;
    TScriptedTable link{{"Link:String"}, {{"To plan"}}};
    for (int i = 1; i <= 10; ++i) {
      link.Fields.push_back("Caption" + std::to_string(i) + ":String");
      // Fields and values are added in step, here and below, so that Source, Destination and
      // Derivation line up behind the ten captions.
      link.Records[0].push_back(i == 1 ? "Zum Plan" : "");
    }
    link.Fields.insert(link.Fields.end(), {"Source:String", "Destination:String", "Derivation:Boolean"});
    link.Records[0].insert(link.Records[0].end(), {"Sales", "Plan", "1"});
    server.Answer("SHOW LINK", link);
    server.Answer("SHOW LINK FIELDS", {{"Kind:String", "Source:String", "Destination:String", "Fixed:String"},
                                       {{"Dimension", "Region", "<Sum>", ""},
                                        {"Dimension", "Month", "Period", ""},
                                        {"Dimension", "Shop", "<Fixed>", "Main"},
                                        {"Double", "Revenue", "Margin", ""}}});
    QPointer<TDatabaseLinkForm> form = new TDatabaseLinkForm;
    form->LoadEditLink("To plan");
    // The mapping comes from the link itself. The tables and their fields are not asked for, since
    // nothing in the mapping can be changed here.
    QCOMPARE(server.TakeJoined(), (QStringList{"SHOW LINK|LINK=[To plan]", "SHOW LINK FIELDS|LINK=[To plan]"}));
    QCOMPARE(form->windowTitle(), QString("Edit Link"));
    QCOMPARE(form->EditCaptions[0]->text(), QString("Zum Plan"));
    QCOMPARE(form->EditSource->currentText(), QString("Sales"));
    QVERIFY(form->EditDerivation->isChecked());
    // Source, destination and derivation are settled when a link is created. Editing shows them
    // without letting them change.
    for (QWidget* w : std::initializer_list<QWidget*>{form->EditSource, form->EditDestination, form->EditDerivation})
      QVERIFY(!w->isEnabled());
    QCOMPARE(Cells(*form->GridFieldsView, 3), (QStringList{"<Sum>", "Period", "<Fixed>", "Margin"}));
    QCOMPARE(Cells(*form->GridFieldsView, 4), (QStringList{"", "", "Main", ""}));
    QVERIFY(!form->GridFieldsView->findChild<QComboBox*>());  // nothing to choose
    Shot(*form, "DatabaseLinkForm-edit");
    form->EditLink->setText("To budget");
    server.Answer("EDIT LINK", {{"Link:String"}, {{"To budget"}}});
    form->ButtonOK->click();
    // LINK carries the old name and NAME the new one, then come the captions. The mapping is not
    // sent back.
    QCOMPARE(server.TakeLast(),
             (QStringList{"EDIT LINK", "LINK=[To plan]", "NAME=[To budget]"} + Numbered("CAPTION", {"Zum Plan"})));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }
};

// Creates the application object that widgets need and runs the private slots in the order of
// their declaration. The moc file is included below because the class with Q_OBJECT is declared in
// this source and not in a header.
QTEST_MAIN(AdminWindowsTest)
#include "AdminWindowsTest.moc"
