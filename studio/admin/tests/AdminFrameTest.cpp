// The administration windows' frame against the filters' scripted server: the name keys kept
// out of boxes and cells, typed or pasted; a dialog's Enter and Escape; the copies' requests and
// the replies they need; a list window kept in step with the server (focus by name, deletes,
// cell edits refused or taken, new rows filled, entries without their window disabled); and the
// database manager's opening, pages, rights and single window.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/data/ResultModels.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabasePane.h"
#include "zelq/studio/ToolDatabaseForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TAdminGrid;
using studio::test::Shot;

namespace {

using TLines = std::vector<std::string>;

// The names of the grid's shown rows, top to bottom.
QStringList Shown(const TAdminGrid& iGrid) {
  QStringList names;
  auto* rows = iGrid.View()->Records();
  // A shown row and a record number are different things: the grid sorts by name but keeps the
  // records in the order of the reply. With the reply Region, Day the grid shows Day, Region, so
  // shown row 0 is record 1. RecordOf makes that step; passing r straight to Text would give the
  // names in the reply's order.
  for (int r = 0; r < rows->ShownRowCount(); ++r)
    names << iGrid.Text(iGrid.View()->Model()->RecordOf(rows->ShownIndex(r)), 0);
  return names;
}

// Builds a reply whose fields are written as name and type, with one record for each name:
// Trees({"Zones"}) gives the record Zones, C Zones, 0. The same shape answers both the listing
// SHOW TREES and the single record SHOW TREE.
TScriptedTable Trees(std::initializer_list<const char*> iNames) {
  TScriptedTable t{{"Tree:String", "Caption1:String", "Items:Integer"}, {}};
  for (const char* n : iNames) t.Records.push_back({n, std::string("C ") + n, "0"});
  return t;
}

studio::TListWindowRow TreesRow() {
  std::vector<studio::TAdminColumn> columns = studio::NameAndCaptions("Tree", "Tree");
  // Keeps the name and the first caption, so that with Items added the columns are 0 Tree, 1
  // Caption1 and 2 Items. These are the fields Trees() replies with, and the tests address the
  // cells by these numbers.
  columns.erase(columns.begin() + 2, columns.end());
  columns.push_back({"Items", "Items", studio::ctCount});
  studio::TListWindowRow row;
  row.Kind = client::akTree;
  row.Window = "DatabaseTreesForm";
  row.Plural = "Trees";
  row.Question = "Delete tree?";
  row.Columns = columns;
  // These names are keys into the opener table. Whether an entry of the window is enabled depends
  // on a test having set an opener under its key, so a test that needs New or Edit in a known
  // state must set it before it builds the window.
  row.NewWindow = "TestTreeForm.LoadNewTree";
  row.EditWindow = "TestTreeForm.LoadEditTree";
  row.CopyWindow = "TestCopyTree";
  row.MembersWindow = "TestTreeItems";
  return row;
}

// Types iText into the cell's editor (opened as a user opens it) and ends the edit.
void TypeIntoCell(TAdminGrid& iGrid, int iRow, int iColumn, const QString& iText) {
  auto* rows = iGrid.View()->Records();
  const QModelIndex at = rows->ShownIndex(iRow, iColumn);
  rows->setCurrentIndex(at);
  rows->edit(at);
  // Gives the view a turn of the event loop, so that the editor is in place before it is searched
  // for.
  QApplication::processEvents();
  QLineEdit* editor = nullptr;
  // The view has no direct way to hand out its editor, so it is found among the viewport's
  // children. An editor that was closed is hidden first and deleted later, so one from an earlier
  // edit can still be in the list; the hidden ones are passed over.
  for (QLineEdit* e : rows->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) editor = e;
  QVERIFY(editor);
  // The typed text replaces the cell's old text because all of it is selected; without this the
  // keys would go in at the cursor.
  editor->selectAll();
  QTest::keyClicks(editor, iText);
  iGrid.PostEdit();
  // Work that the finished edit left in the event queue runs here, before the caller looks at the
  // requests and the cells.
  QApplication::processEvents();
}

// A small database tree: a table with a dimension and a field, the dimensions' headers with a
// dimension and its tree, and a script.
client::TCommandTable DatabaseTree() {
  client::TCommandTable t;
  for (const char* f : {"Level", "Kind", "Name"}) t.AddField({f, client::ftString});
  t.AddField({"Fixed", client::ftBoolean});
  // Level is the depth of a row, and a row belongs to the nearest row above it that is one level
  // higher up. So the first Region (3) lies under the table Sales (2), the second under Custom
  // (2), and Areas (4) under the second Region. The two Region rows share kind and name and differ
  // by their place alone, which the pane test relies on.
  const std::vector<std::vector<std::string>> rows = {{"1", "HeaderTables", "Tables"},
                                                      {"2", "Table", "Sales"},
                                                      {"3", "Dimension", "Region"},
                                                      {"3", "Double", "Revenue"},
                                                      {"1", "HeaderDimensions", "Dimensions"},
                                                      {"2", "HeaderDimensionsCustom", "Custom"},
                                                      {"3", "Dimension", "Region"},
                                                      {"4", "Tree", "Areas"},
                                                      {"1", "HeaderScripts", "Scripts"},
                                                      {"2", "Script", "Nightly"}};
  for (const auto& r : rows) {
    t.AddRecord({client::TValue(r[0]), client::TValue(r[1]), client::TValue(r[2]), client::TValue(false)});
  }
  return t;
}

// The index of the node of that kind and name, depth first.
QModelIndex NodeOf(const QAbstractItemModel& iModel, const QString& iKind, const QString& iName,
                   const QModelIndex& iParent = {}) {
  // A node is compared before its children, and its children before its next sibling, so the first
  // match from the top wins. For Dimension and Region that is the table's dimension; the other one
  // has to be reached another way, for example as the parent of the tree Areas.
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex i = iModel.index(r, 0, iParent);
    if (i.data(data::TDatabaseTreeModel::KindRole).toString() == iKind && i.data().toString() == iName) return i;
    if (const QModelIndex f = NodeOf(iModel, iKind, iName, i); f.isValid()) return f;
  }
  // An invalid index means that nothing matched below iParent. The recursion uses it as the sign
  // to go on with the next sibling.
  return {};
}

}  // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the slot of the
// same name. A test makes its own TScriptedServer, sets replies with Answer or errors with Fail,
// drives a window and compares the requests it sent; Take also empties the record of requests, so
// a later check sees just the newer ones. The opener table, AdminServices() and DialogResultText()
// are shared by the whole process and outlive a test, so a test that puts its own functions there
// has to take them out again.
class AdminFrameTest : public QObject {
  Q_OBJECT

private slots:
  // Runs once before the tests. Numbers turned into text then look the same whatever the machine's
  // language, which the comparisons of shown texts need.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  // Runs after each test. Objects given to deleteLater() go away when their DeferredDelete event
  // is handled, and no event loop runs between tests, so the events are sent here by hand;
  // otherwise a closed window could live on into the next test.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void nameKeysStayOutTypedOrPasted() {
    QLineEdit edit;
    studio::NameKeys(edit);
    // Typed keys arrive one at a time, and the brackets and the equals sign are dropped while the
    // rest goes in: 13 keys leave 10 characters.
    QTest::keyClicks(&edit, "Sales[2024]=a");
    QCOMPARE(edit.text(), QString("Sales2024a"));
    edit.clear();
    // A paste goes in as an insert; its keys go, and the cursor stays behind what it pasted.
    edit.insert("Nord[Ost]\tWest");
    QCOMPARE(edit.text(), QString("NordOstWest"));
    // The pasted text has 14 characters, and the two brackets and the tab go, which leaves 11. The
    // cursor must be at 11, not at 14 or back at the start.
    QCOMPARE(edit.cursorPosition(), 11);
    // Now an insert in the middle, behind Nord. The plain equals sign is removed, while the letter
    // outside ASCII and the "not equal" sign stay: the filter goes by the exact character.
    edit.setCursorPosition(4);
    edit.insert("=\u00C4\u2260");
    QCOMPARE(edit.text(), QString("Nord\u00C4\u2260OstWest"));

    TScriptedServer server;
    server.Answer("SHOW TREES", Trees({"Areas"}));
    QWidget parent;
    TAdminGrid grid("GridTreesView", TreesRow().Columns, &parent);
    // Accepts any text, so the difference between what is typed and what the cell holds comes from
    // the key filter and not from a refusal.
    grid.Validate = [](int, int, const QString&) { return true; };
    QVERIFY(grid.Load({"SHOW TREES"}, {}, &grid));
    TypeIntoCell(grid, 0, 1, "Ge[biete]=");
    QCOMPARE(grid.Text(0, 1), QString("Gebiete"));
  }

  void dialogKeysClickItsButtons() {
    TScriptedServer server;
    server.Answer("COPY SCRIPT", {{"Script:String"}, {{"Nightly 2"}}});
    // A QPointer turns null when its object is deleted. That lets the test see below that the form
    // deletes itself after it is accepted; a plain pointer would be left dangling.
    QPointer<studio::TDatabaseCopyForm> form = new studio::TDatabaseCopyForm(client::ckScript);
    form->LoadCopy({}, "Nightly");
    form->show();
    // The copy's box starts with the source's name, all of it selected, so typing at once replaces
    // it.
    QCOMPARE(form->EditCopy->selectedText(), QString("Nightly"));
    QVERIFY(!form->EditSource->isEnabled());
    // End drops the selection. Without it the next keys would replace Nightly, and the copy would
    // not be named "Nightly 2".
    QTest::keyClick(form->EditCopy, Qt::Key_End);
    QTest::keyClicks(form->EditCopy, " 2");
    // Enter in the box sends its unfinished text.
    QTest::keyClick(form->EditCopy, Qt::Key_Return);
    QCOMPARE(server.TakeLast(), (QStringList{"COPY SCRIPT", "SCRIPT=[Nightly]", "COPY=[Nightly 2]"}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Nightly 2"));
    // The form is deleted through the event queue, not inside the key press, so it could still be
    // asked for its result above. Sending the deferred deletes completes that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form);

    form = new studio::TDatabaseCopyForm(client::ckRole);
    form->LoadCopy({}, "Sales");
    form->show();
    QTest::keyClick(form->EditCopy, Qt::Key_Escape);
    QCOMPARE(form->result(), int(QDialog::Rejected));
    // Neither loading this form nor leaving it with Escape sends a request.
    QVERIFY(server.Take().empty());
  }

  // A copy is accepted when the server does not refuse it and the reply holds exactly one record
  // with a field named after the copied kind, here Tree. The other rows break one of these
  // conditions each.
  void aCopyNeedsOneRecordWithItsField_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one record naming the copy") << 1 << "Tree" << false << true;
    QTest::newRow("two records") << 2 << "Tree" << false << false;
    QTest::newRow("no record") << 0 << "Tree" << false << false;
    QTest::newRow("another field") << 1 << "Name" << false << false;
    QTest::newRow("refused") << 1 << "Tree" << true << false;
  }
  void aCopyNeedsOneRecordWithItsField() {
    QFETCH(int, records);
    QFETCH(QString, field);
    QFETCH(bool, refused);
    QFETCH(bool, accepted);
    TScriptedServer server;
    TScriptedTable reply{{field.toStdString() + ":String"}, {}};
    // The records are named Areas 2, Areas 3 and so on, so the first one matches the name typed
    // below. With 0 records the reply has its field but no content.
    for (int r = 0; r < records; ++r) reply.Records.push_back({"Areas " + std::to_string(r + 2)});
    server.Answer("COPY TREE", reply);
    // Set after the answer for the same request, the failure takes its place.
    if (refused) server.Fail("COPY TREE", "Error: Tree exists.");
    // The result text is shared by all dialogs. A known value beforehand shows that a copy that
    // did not succeed leaves it alone.
    studio::DialogResultText() = "before";
    auto* form = new studio::TDatabaseCopyForm(client::ckTree);
    form->LoadCopy({"Region"}, "Areas");
    form->EditCopy->setText("Areas 2");
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(), (QStringList{"COPY TREE", "DIMENSION=[Region]", "TREE=[Areas]", "COPY=[Areas 2]"}));
    QCOMPARE(form->result() == QDialog::Accepted, accepted);
    QCOMPARE(studio::DialogResultText(), accepted ? QString("Areas 2") : QString("before"));
    // Only the server's own error reaches the user. A reply of the wrong shape, such as two
    // records, keeps the dialog from being accepted without any message.
    QCOMPARE(server.Prompt.Messages, refused ? QStringList{"Error: Tree exists."} : QStringList{});
    // What was typed stays for another try.
    if (!accepted) QCOMPARE(form->EditCopy->text(), QString("Areas 2"));
    // The cases that were not accepted leave the form alive, so the test deletes it itself. For
    // the accepted case Qt drops a deferred delete that is still waiting together with the object.
    delete form;
  }

  void theCopiesOwnBoxes() {
    TScriptedServer server;
    // Loading a distribution's copy looks at its dimension, and the reply decides whether the date
    // offset can be set: with Day the box is enabled, with Region further down it is not.
    server.Answer("SHOW DIMENSION", {{"Dimension:String", "OriginalName:String"}, {{"Day", "Day"}}});
    auto* user = new studio::TDatabaseCopyForm(client::ckUser);
    user->LoadCopy({}, "Anna");
    QCOMPARE(user->EditPassword->echoMode(), QLineEdit::Password);
    user->EditCopy->setText("Ben");
    user->ButtonOK->click();
    // The password box was left empty, and the line is still sent, as PASSWORD= without brackets,
    // while the names are put in brackets.
    QCOMPARE(server.TakeLast(), (QStringList{"COPY USER", "USER=[Anna]", "COPY=[Ben]", "PASSWORD="}));
    Shot(*user, "DatabaseCopyUserForm");
    delete user;

    auto* distribution = new studio::TDatabaseCopyForm(client::ckDistribution);
    distribution->LoadCopy({"Day"}, "Season");
    QVERIFY(distribution->EditDateOffset->isEnabled());  // a day dimension
    distribution->EditDateOffset->setValue(-7);
    // Drops what loading the form has asked, so that the check below is about the click on OK.
    server.Take();
    distribution->ButtonOK->click();
    // The offset goes out as a plain signed number ahead of the names. The copy's name was not
    // touched, so it equals the source's, and the form sends it as it is.
    QCOMPARE(server.TakeLast(), (QStringList{"COPY DISTRIBUTION", "DATEOFFSET=-7", "DIMENSION=[Day]",
                                             "DISTRIBUTION=[Season]", "COPY=[Season]"}));
    Shot(*distribution, "DatabaseCopyDistributionForm");
    delete distribution;
    // Replaces the earlier reply to the same request. The form has to be a new one, because the
    // dimension is looked at when the copy is loaded.
    server.Answer("SHOW DIMENSION", {{"Dimension:String", "OriginalName:String"}, {{"Region", "Region"}}});
    distribution = new studio::TDatabaseCopyForm(client::ckDistribution);
    distribution->LoadCopy({"Region"}, "Mix");
    QVERIFY(!distribution->EditDateOffset->isEnabled());
    delete distribution;

    // Each copy is a row of the opener table, the source last of its names.
    studio::InstallCopyWindows();
    // Checks that the keys are in the table and opens nothing. QVERIFY2 prints the key that is
    // absent.
    for (const char* window : {"DatabaseCopyTreeForm.LoadTree", "DatabaseCopySubtreeForm.LoadSubtree",
                               "DatabaseCopyUserForm.LoadUser", "DatabaseCopyStepForm.LoadStep"})
      QVERIFY2(studio::HasOpener(window), window);
  }

  void aListKeepsItsFocusedNameAcrossLoads() {
    TScriptedServer server;
    server.Answer("SHOW TREES", Trees({"Areas", "Channels", "Zones"}));
    auto* w = new studio::TAdminListWindow(TreesRow());
    w->LoadOwners({"Region"});
    QCOMPARE(w->windowTitle(), QString("Trees: Region"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW TREES", "DIMENSION=[Region]"}));
    QCOMPARE(Shown(w->Grid()), (QStringList{"Areas", "Channels", "Zones"}));
    QCOMPARE(w->Grid().FocusedName(), QString("Areas"));  // the first when none is kept
    // Focuses Channels, which is record 1 here. In the next reply record 1 is Blocks, so a list
    // that kept the number instead of the name would end up on the wrong tree.
    w->Grid().View()->SetFocusedRecord(1);
    // Another order and a new tree: Channels stays focused.
    server.Answer("SHOW TREES", Trees({"Zones", "Blocks", "Channels"}));
    w->MenuRefresh->trigger();
    // The rows are shown sorted by name, although the reply came as Zones, Blocks, Channels.
    QCOMPARE(Shown(w->Grid()), (QStringList{"Blocks", "Channels", "Zones"}));
    QCOMPARE(w->Grid().FocusedName(), QString("Channels"));
    // Gone: the first again. A listing without its fields keeps the rows; a refused one too.
    server.Answer("SHOW TREES", Trees({"Areas", "Zones"}));
    w->LoadList();
    QCOMPARE(w->Grid().FocusedName(), QString("Areas"));
    // This reply has the field Name where the list needs Tree, so it cannot fill the columns. The
    // old rows are kept instead of being emptied.
    server.Answer("SHOW TREES", {{"Name:String"}, {{"x"}}});
    w->LoadList();
    QCOMPARE(Shown(w->Grid()), (QStringList{"Areas", "Zones"}));
    server.Fail("SHOW TREES");
    // A refused listing is reported to the caller by false, in addition to leaving the rows.
    QVERIFY(!w->LoadList());
    QCOMPARE(Shown(w->Grid()), (QStringList{"Areas", "Zones"}));
    // The counts show nothing for 0.
    QCOMPARE(w->Grid().View()->Model()->index(0, 2).data().toString(), QString());
    // Checks the model's structure right away and again whenever the model signals a change, and
    // reports a violation as a failure of this test.
    QAbstractItemModelTester tester(w->Grid().View()->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    Shot(*w, "DatabaseTreesForm");
    delete w;
  }

  // The answer is the number the scripted prompt gives back: 0 lets the delete go ahead, 1 stops
  // it. The last column lists the names that must remain in the grid.
  void deletingSendsOneRequestForTheSelection_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("yes") << 0 << false << QStringList{"D"};
    QTest::newRow("refused") << 0 << true << QStringList{"A", "B", "C", "D"};
    QTest::newRow("no") << 1 << false << QStringList{"A", "B", "C", "D"};
  }
  void deletingSendsOneRequestForTheSelection() {
    QFETCH(int, answer);
    QFETCH(bool, refused);
    TScriptedServer server;
    server.Answer("SHOW TREES", Trees({"A", "B", "C", "D"}));
    if (refused) server.Fail("DELETE TREE", "Error: Tree is used.");
    server.Prompt.Answer = answer;
    auto* w = new studio::TAdminListWindow(TreesRow());
    w->LoadOwners({"Region"});
    server.Take();
    auto* rows = w->Grid().View()->Records();
    // Clears whatever loading left selected, so that the request can hold the three rows chosen
    // here and no others.
    rows->selectionModel()->clearSelection();
    // The order matters: rows 2, 0, 1 are C, A, B, and the request names them in the order they
    // were selected, not as they are shown.
    for (int r : {2, 0, 1})
      rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The Delete key of the grid is the entry's.
    QTest::keyClick(rows, Qt::Key_Delete);
    QCOMPARE(server.Prompt.Questions, QStringList{"Delete tree?"});
    // Takes everything sent since the list was loaded. The exact comparison also shows that no new
    // listing follows: after a yes the window removes A, B and C by itself, and after a refusal it
    // leaves the four rows as they are.
    const auto sent = server.Take();
    if (answer == 0)
      QCOMPARE(sent, (std::vector<TLines>{{"DELETE TREE", "DIMENSION=[Region]", "TREE=[C]", "TREE=[A]", "TREE=[B]"}}));
    else
      QVERIFY(sent.empty());
    QFETCH(QStringList, left);
    QCOMPARE(Shown(w->Grid()), left);
    delete w;
  }

  void aCellEditSendsItsLineAndARefusalKeepsTheValue() {
    TScriptedServer server;
    server.Answer("SHOW TREES", Trees({"Areas", "Zones"}));
    auto* w = new studio::TAdminListWindow(TreesRow());
    w->LoadOwners({"Region"});
    server.Take();
    // The spaces around the name are trimmed, both in the request and in the cell.
    TypeIntoCell(w->Grid(), 0, 0, "  Regions ");
    // TREE holds the name the server still knows and NAME the new one. An edit in another column
    // sends that column's own line instead, as CAPTION1 does below.
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT TREE", "DIMENSION=[Region]", "TREE=[Areas]", "NAME=[Regions]"}));
    QCOMPARE(w->Grid().Text(0, 0), QString("Regions"));
    // Refresh finds the renamed row by its new name.
    w->Grid().View()->SetFocusedRecord(0);
    server.Answer("SHOW TREES", Trees({"Zones", "Regions"}));
    w->MenuRefresh->trigger();
    QCOMPARE(w->Grid().FocusedName(), QString("Regions"));
    server.Take();

    server.Fail("EDIT TREE", "Error: Tree exists.");
    // Row 1 is the shown row: the grid now shows Regions, Zones, while the reply had Zones first.
    // That is why the check of the cell further down goes through RecordOf.
    TypeIntoCell(w->Grid(), 1, 1, "Zonen");
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT TREE", "DIMENSION=[Region]", "TREE=[Zones]", "CAPTION1=[Zonen]"}));
    // The server's words as they are; the cell as it was.
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Tree exists."});
    QCOMPARE(w->Grid().Text(w->Grid().View()->Model()->RecordOf(w->Grid().View()->Records()->ShownIndex(1)), 1),
             QString("C Zones"));
    delete w;
  }

  void entriesOpenTheirWindowsThroughTheOpenerTable() {
    TScriptedServer server;
    server.Answer("SHOW TREES", Trees({"Areas"}));
    // An empty function takes the opener out of the table, so Edit has no window when the list is
    // built.
    studio::SetOpener("TestTreeForm.LoadEditTree", {});
    QStringList opened;
    // The opener gets the owners' names, here the dimension. It answers true when something was
    // made and leaves the new name in DialogResultText(), which the list uses to ask for that
    // record.
    studio::SetOpener("TestTreeForm.LoadNewTree", [&](const QStringList& iNames, QWidget*) {
      opened = iNames;
      studio::DialogResultText() = "Zones";
      return true;
    });
    auto* w = new studio::TAdminListWindow(TreesRow());
    // No window yet: the entry is there, disabled.
    QVERIFY(w->MenuEdit->isVisible() && !w->MenuEdit->isEnabled());
    QVERIFY(w->MenuNew->isEnabled());
    w->LoadOwners({"Region"});
    server.Take();
    server.Answer("SHOW TREE", Trees({"Zones"}));
    w->MenuNew->trigger();
    QCOMPARE(opened, QStringList{"Region"});
    // After New the list asks for the one new record by its name instead of loading the whole list
    // again.
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW TREE", "DIMENSION=[Region]", "TREE=[Zones]"}));
    QCOMPARE(w->Grid().FocusedName(), QString("Zones"));
    QCOMPARE(w->Grid().RecordCount(), 2);
    QCOMPARE(Shown(w->Grid()), (QStringList{"Areas", "Zones"}));  // the rows before stay as they were
    // A reply of two records leaves the new row empty until the next load.
    server.Answer("SHOW TREE", Trees({"Zones", "Zones"}));
    w->MenuNew->trigger();
    // The new row is there even though the reply could not be used: two records do not tell which
    // one is meant, so its name stays empty, and it has the focus.
    QCOMPARE(w->Grid().RecordCount(), 3);
    QCOMPARE(w->Grid().FocusedName(), QString());
    // The opener refers to the local variable opened, while the table outlives this test. It has
    // to be removed before the test returns.
    studio::SetOpener("TestTreeForm.LoadNewTree", {});
    delete w;
  }

  void theManagerOpensOnceWithItsPages_data() {
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << true;
    QTest::newRow("designer") << false;
  }
  void theManagerOpensOnceWithItsPages() {
    QFETCH(bool, admin);
    TScriptedServer server;
    server.Answer("SHOW DIMENSIONS",
                  {{"Dimension:String", "Caption1:String", "Caption2:String", "Caption3:String", "Caption4:String",
                    "Caption5:String", "Caption6:String", "Caption7:String", "Caption8:String", "Caption9:String",
                    "Caption10:String", "StandardAttributes:String", "Items:Integer", "Trees:Integer",
                    "Distributions:Integer", "Fixed:Boolean"},
                   {{"Region", "", "", "", "", "", "", "", "", "", "", "[Colour],[Size]", "12", "1", "0", "0"},
                    {"Day", "", "", "", "", "", "", "", "", "", "", "", "400", "0", "0", "1"}}});
    server.Answer("SHOW USERS", {{"User:String", "Active:Boolean", "Domain:String", "Admin:Boolean", "Designer:Boolean",
                                  "Role:String", "Fixed:Boolean", "Worksheet:String"},
                                 {{"Anna", "1", "", "0", "1", "Sales", "0", "Start"}}});
    server.Answer("SHOW ROLES", {{"Role:String", "Admin:Boolean", "Designer:Boolean", "Worksheet:String"},
                                 {{"Sales", "0", "1", ""}, {"Chiefs", "1", "0", ""}}});
    // As in the database tree, Level sets the nesting: Start (2) lies in the directory Studio (1),
    // and Notes (1) is next to Studio at the top.
    server.Answer("SHOW FILES",
                  {{"Level:Integer", "Kind:String", "Name:String", "File:String", "Size:Double", "Permissions:Integer"},
                   {{"1", "Directory", "Studio", "Studio", "0", "0"},
                    {"2", "File", "Start", "Studio\\Start", "2500", "3"},
                    {"1", "File", "Notes", "Notes", "499", "0"}}});
    bool design = false;
    studio::TAdminServices& s = studio::AdminServices();
    // Starts from empty services, so nothing set by another test remains.
    s = {};
    // Refers to the local variable, so changing design below changes the answer the running code
    // gets.
    s.DesignMode = [&design] { return design; };
    s.Admin = [admin] { return admin; };
    s.Database = [] { return QString("Demo"); };
    int updates = 0;
    s.DatabaseUpdate = [&updates] { ++updates; };
    // Outside the designer mode nothing opens, and nothing is said.
    studio::ShowToolDatabasePage({}, nullptr);
    QVERIFY(!studio::ManagerForm());
    QVERIFY(server.Take().empty() && server.Prompt.Messages.isEmpty());
    design = true;
    studio::ShowToolDatabasePage("Table", nullptr);
    QPointer<studio::TToolDatabaseForm> m = studio::ManagerForm();
    QVERIFY(m && m->isVisible() && studio::ManagerOpen());
    QCOMPARE(m->windowTitle(), QString("Manager: Demo"));
    std::vector<std::string> words;
    for (const auto& r : server.Take()) words.push_back(r.front());
    // The order is part of the check. The administrator's requests have SHOW ROLES twice, before
    // and after SHOW USERS. For the designer the pages of roles and users are not just hidden:
    // their listings are never requested.
    const std::vector<std::string> expected =
        admin
            ? TLines{"SHOW DIMENSIONS", "SHOW TABLES", "SHOW LINKS", "SHOW CALCULATIONS", "SHOW SCRIPTS",
                     "SHOW ROLES",      "SHOW USERS",  "SHOW ROLES", "SHOW FILES"}
            : TLines{"SHOW DIMENSIONS", "SHOW TABLES", "SHOW LINKS", "SHOW CALCULATIONS", "SHOW SCRIPTS", "SHOW FILES"};
    QCOMPARE(words, expected);
    QCOMPARE(m->PageControl->isTabVisible(client::mpUsers), admin);
    QCOMPARE(m->PageControl->isTabVisible(client::mpRoles), admin);
    QCOMPARE(m->PageControl->currentIndex(), int(client::mpTables));
    // The dimensions' standard attributes one a line, their kinds from Admin and Designer.
    TAdminGrid* dimensions = m->Grid(client::mpDimensions);
    QCOMPARE(Shown(*dimensions), (QStringList{"Day", "Region"}));
    // Text takes the record number, so this is Region, the first of the reply, although Day is
    // shown on top. Column 11 follows the name (0) and the ten captions (1 to 10), and
    // [Colour],[Size] becomes two lines.
    QCOMPARE(dimensions->Text(0, 11), QString("Colour\r\nSize"));
    if (admin) {
      // Anna has Admin 0 and Designer 1, which gives Designer; the role Chiefs has them the other
      // way round and gives Admin. Active 1 is shown as Yes.
      QCOMPARE(m->Grid(client::mpUsers)->Text(0, 3), QString("Designer"));
      QCOMPARE(m->Grid(client::mpUsers)->Text(0, 1), QString("Yes"));
      QCOMPARE(m->Grid(client::mpRoles)->Text(1, 1), QString("Admin"));
      // The choices begin with an empty one, for no role, and then keep the server's order: Sales
      // comes before Chiefs, unsorted.
      QCOMPARE(m->RoleChoices(), (QStringList{"", "Sales", "Chiefs"}));
    }
    // Directories first, sizes in kilobytes, a count of 0 empty.
    QStandardItemModel* files = m->FilesModel;
    QAbstractItemModelTester tester(files, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(files->rowCount(), 2);
    QCOMPARE(files->index(0, 1).data().toString(), QString("Studio"));
    // The first child of the first directory, which is Start. Its size of 2500 is shown as 2 KB,
    // and its permissions of 3 as they are.
    const QModelIndex start = files->index(0, 0, files->index(0, 0));
    QCOMPARE(start.siblingAtColumn(3).data().toString(), QString("2 KB"));
    QCOMPARE(start.siblingAtColumn(4).data().toString(), QString("3"));
    QCOMPARE(files->index(1, 4).data().toString(), QString());
    QVERIFY(m->TreeFiles->isExpanded(files->index(0, 0)));
    // Hidden pages are skipped. The designer's pictures carry an extra word in their names, so the
    // two runs do not overwrite each other's files.
    for (int p = 0; p < m->PageControl->count(); ++p)
      if (m->PageControl->isTabVisible(p)) {
        m->PageControl->setCurrentIndex(p);
        Shot(*m, QString("ToolDatabaseForm%1%2").arg(admin ? "" : "Designer").arg(p));
      }

    // A second opening is the same window on the kind's page, and nothing is asked again.
    studio::ShowToolDatabasePage("HeaderDimensionsFixed", nullptr);
    QCOMPARE(studio::ManagerForm(), m.data());
    QCOMPARE(m->PageControl->currentIndex(), int(client::mpDimensions));
    QVERIFY(server.Take().empty());
    // The lower-case word matches no kind, so the call leaves the page as it is.
    m->LoadPageControl("dimension");  // kinds are compared exactly
    QCOMPARE(m->PageControl->currentIndex(), int(client::mpDimensions));
    m->LoadPageControl("Roles");
    // For the designer the page of roles is hidden, and asking for it does not lead there; the
    // manager stays on the dimensions.
    QCOMPARE(m->PageControl->currentIndex(), admin ? int(client::mpRoles) : int(client::mpDimensions));

    // Closing tells the others once the window is gone.
    m->close();
    QVERIFY(!studio::ManagerOpen());
    // Right after close() the manager no longer counts as open, but DatabaseUpdate has not been
    // called yet. The call comes from the event loop, which QTRY_COMPARE keeps running until the
    // count is 1.
    QCOMPARE(updates, 0);
    QTRY_COMPARE(updates, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m);
    // Closed on the way out of the session, it tells nobody.
    studio::ShowToolDatabasePage({}, nullptr);
    QVERIFY(studio::ManagerOpen());
    studio::CloseToolForms();
    QVERIFY(!studio::ManagerOpen());
    // Gives a queued call time to run; comparing at once would pass even if the call were still on
    // its way.
    QTest::qWait(50);
    QCOMPARE(updates, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!studio::ManagerForm());
    // The services refer to the local variables design and updates, so they are emptied before
    // these go out of scope.
    s = {};
  }

  void theManagersEntriesActOnTheirRecords() {
    TScriptedServer server;
    TScriptedTable dimensions{{"Dimension:String", "StandardAttributes:String", "Items:Integer", "Trees:Integer",
                               "Distributions:Integer", "Fixed:Boolean"},
                              {{"A"}, {"B"}, {"C"}, {"D"}}};
    // The captions stand at the end of this reply, while the grid has them right behind the name:
    // the columns find their fields by name, not by position.
    for (int i = 1; i <= 10; ++i) dimensions.Fields.push_back("Caption" + std::to_string(i) + ":String");
    server.Answer("SHOW DIMENSIONS", dimensions);
    server.Answer("SHOW TABLES", {{"Table:String", "Records:Int64", "Cells:Int64", "Subtables:Integer",
                                   "Visual:Boolean", "Derivation:Boolean", "Caption1:String", "Caption2:String",
                                   "Caption3:String", "Caption4:String", "Caption5:String", "Caption6:String",
                                   "Caption7:String", "Caption8:String", "Caption9:String", "Caption10:String"},
                                  {{"Sales"}}});
    studio::TAdminServices& s = studio::AdminServices();
    s = {};
    s.DesignMode = [] { return true; };
    // The only opener this test sets. Items has no window behind its key and stays disabled, while
    // Delete needs none, since it sends its request itself.
    studio::SetOpener("DatabaseDimensionForm.LoadNewDimension", [](const QStringList&, QWidget*) {
      studio::DialogResultText() = "E";
      return true;
    });
    studio::ShowToolDatabasePage({}, nullptr);
    QPointer<studio::TToolDatabaseForm> m = studio::ManagerForm();
    QVERIFY(m);
    // Windows that do not exist yet leave their entries disabled.
    QVERIFY(m->Entry(client::mpDimensions, "New")->isEnabled());
    QVERIFY(!m->Entry(client::mpDimensions, "Items")->isEnabled());
    QVERIFY(m->Entry(client::mpDimensions, "Delete")->isEnabled());
    Shot(*m, "ToolDatabaseFormEntries");
    server.Take();
    server.Prompt.Answer = 0;
    // Gives the first line of each request and empties the record, so each call covers what was
    // sent since the one before.
    auto words = [&server] {
      QStringList w;
      for (const auto& r : server.Take()) w << QString::fromStdString(r.front());
      return w;
    };
    TAdminGrid* grid = m->Grid(client::mpDimensions);
    auto* rows = grid->View()->Records();
    // Selects in the order given, and that order reaches the delete request: 2, 0, 1 becomes C, A,
    // B.
    auto select = [rows](std::initializer_list<int> iRows) {
      rows->selectionModel()->clearSelection();
      for (int r : iRows)
        rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Three deleted: one request; refused, the page comes anew from the server; the pages that
    // name dimensions always.
    select({2, 0, 1});
    server.Fail("DELETE DIMENSION", "Error: Dimension is used.");
    QTest::keyClick(rows, Qt::Key_Delete);
    auto sent = server.Take();
    QCOMPARE(sent.front(), (TLines{"DELETE DIMENSION", "DIMENSION=[C]", "DIMENSION=[A]", "DIMENSION=[B]"}));
    QStringList after;
    for (std::size_t i = 1; i < sent.size(); ++i) after << QString::fromStdString(sent[i].front());
    // After the refusal the dimensions themselves are asked for again, followed by the three pages
    // that depend on them. A delete that succeeds, as below, leaves out SHOW DIMENSIONS, because
    // the row is simply taken out of the grid.
    QCOMPARE(after, (QStringList{"SHOW DIMENSIONS", "SHOW TABLES", "SHOW LINKS", "SHOW CALCULATIONS"}));
    QCOMPARE(Shown(*grid), (QStringList{"A", "B", "C", "D"}));
    // An answer set after a failure makes the request succeed again. The reply is empty, which is
    // enough for a delete.
    server.Answer("DELETE DIMENSION", {{}, {}});
    select({3});
    m->Entry(client::mpDimensions, "Delete")->trigger();
    QCOMPARE(words(), (QStringList{"DELETE DIMENSION", "SHOW TABLES", "SHOW LINKS", "SHOW CALCULATIONS"}));
    QCOMPARE(Shown(*grid), (QStringList{"A", "B", "C"}));
    // A failed clean still reloads what it would have changed.
    server.Fail("CLEAN DIMENSION");
    select({0});
    m->Entry(client::mpDimensions, "Clean")->trigger();
    // Cleaning reloads the dimensions, tables and links but, unlike deleting, not the
    // calculations.
    QCOMPARE(words(), (QStringList{"CLEAN DIMENSION", "SHOW DIMENSIONS", "SHOW TABLES", "SHOW LINKS"}));
    QCOMPARE(server.Prompt.Questions.mid(0, 3),
             (QStringList{"Delete dimension?", "Delete dimension?", "Delete unused items?"}));
    // New: a record for the dimension the window names.
    server.Answer("SHOW DIMENSION", [&] {
      // The same fields as the listing with the single record E, because a new row is filled from
      // a reply of exactly one record.
      TScriptedTable one = dimensions;
      one.Records = {{"E"}};
      return one;
    }());
    m->Entry(client::mpDimensions, "New")->trigger();
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW DIMENSION", "DIMENSION=[E]"}));
    QCOMPARE(grid->FocusedName(), QString("E"));
    // A table renamed in its cell: the links come again, also when refused.
    TAdminGrid* tables = m->Grid(client::mpTables);
    TypeIntoCell(*tables, 0, 0, "Revenue");
    QApplication::processEvents();
    sent = server.Take();
    QCOMPARE(sent.front(), (TLines{"EDIT TABLE", "TABLE=[Sales]", "NAME=[Revenue]"}));
    // The links come last, after the edit itself.
    QCOMPARE(sent.back().front(), std::string("SHOW LINKS"));
    server.Fail("EDIT TABLE", "Error: Table exists.");
    TypeIntoCell(*tables, 0, 0, "Plan");
    QApplication::processEvents();
    QCOMPARE(server.Prompt.Messages.back(), QString("Error: Table exists."));
    // The cell goes back to Revenue, the name accepted just before, and not to Sales, which it had
    // when the page was loaded.
    QCOMPARE(tables->Text(0, 0), QString("Revenue"));
    QCOMPARE(words().back(), QString("SHOW LINKS"));
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Takes the opener out, so that New finds no window in a later test.
    studio::SetOpener("DatabaseDimensionForm.LoadNewDimension", {});
    s = {};
  }

  void aFailedListingStopsTheLaterPages() {
    TScriptedServer server;
    // The links are third in the order of the pages, so two listings come before the failure and
    // the others would come after it.
    server.Fail("SHOW LINKS", "Error: Not allowed.");
    studio::TAdminServices& s = studio::AdminServices();
    s = {};
    s.DesignMode = [] { return true; };
    s.CheckAlive = [] { return true; };
    studio::ShowToolDatabasePage({}, nullptr);
    QPointer<studio::TToolDatabaseForm> m = studio::ManagerForm();
    // The failure does not close the manager; the window stays with the pages it has got.
    QVERIFY(m && m->isVisible());
    std::vector<std::string> words;
    for (const auto& r : server.Take()) words.push_back(r.front());
    QCOMPARE(QString::fromStdString(words.empty() ? "" : words.front()), QString("SHOW DIMENSIONS"));
    // The sequence ends with the failed request: calculations, scripts and files are not asked
    // for, so the user sees one message instead of one for each page.
    QCOMPARE(words, (TLines{"SHOW DIMENSIONS", "SHOW TABLES", "SHOW LINKS"}));
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Not allowed."});
    studio::CloseToolForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A server that does not answer ALIVE: "Not connected." and no window.
    s.CheckAlive = [] { return false; };
    studio::ShowToolDatabasePage({}, nullptr);
    QVERIFY(!studio::ManagerForm());
    QCOMPARE(server.Prompt.Messages.back(), QString("Not connected."));
    s = {};
  }

  void thePaneMenuFollowsTheNodeKind() {
    TScriptedServer server;
    QWidget window;
    auto* tree = new QTreeView(&window);
    data::TDatabaseTreeModel model;
    QVERIFY(model.Load(DatabaseTree()));
    tree->setModel(&model);
    tree->expandAll();
    studio::TDatabasePane pane(*tree, model, &window);
    int reloads = 0;
    pane.Reload = [&reloads] { ++reloads; };
    bool admin = true;
    // A value that is not a node kind, so a call of ShowManager can be told from no call.
    QString manager = "none";
    studio::TAdminServices& s = studio::AdminServices();
    s = {};
    s.LoggedOn = [] { return true; };
    s.Admin = [&admin] { return admin; };
    s.ShowManager = [&manager](const QString& iKind) { manager = iKind; };
    studio::SetOpener("DatabaseTreesForm.LoadDimension", {});
    QStringList opened;
    // Notes the names it is called with and answers false, meaning that nothing was changed. Its
    // being set is also what enables Items in the menu of a tree below.
    studio::SetOpener("DatabaseTreeItemsForm.LoadTree", [&opened](const QStringList& iNames, QWidget*) {
      opened = iNames;
      return false;
    });
    auto shown = [&] {
      QStringList items;
      for (const std::string& entry : client::PaneMenuItems()) {
        // An entry can begin with a hyphen that is not part of its caption, so it is removed
        // before the item is looked up. A visible but disabled item gets "(off)", which lets one
        // string check both states and the order.
        const QString caption = QString::fromStdString(entry).remove(QRegularExpression("^-"));
        if (pane.Item(caption)->isVisible()) items << caption + (pane.Item(caption)->isEnabled() ? "" : "(off)");
      }
      return items.join(',');
    };
    struct TCase {
      const char* Kind;
      const char* Name;
      const char* Items;
    };
    // The entries marked (off) lead to windows that have no opener here. Delete, Up and Down work
    // without one. A null text checks just that a menu is offered.
    const TCase cases[] = {
        {"HeaderTables", "Tables", "New(off)"},
        {"Dimension", "Region", nullptr},  // the table's, first in the tree
        {"Double", "Revenue", "Edit,Delete,Up,Down"},
        {"Tree", "Areas", "Edit(off),Delete,Items,Subtrees(off),Import(off)"},
        {"Script", "Nightly", "Edit(off),Delete,Text(off),Run(off)"},
    };
    for (const TCase& c : cases) {
      tree->setCurrentIndex(NodeOf(model, c.Kind, c.Name));
      QVERIFY2(pane.PrepareMenu(), c.Kind);
      if (c.Items) QCOMPARE(shown(), QString(c.Items));
    }
    // The table's dimension is the table's: its delete asks for the table dimension.
    tree->setCurrentIndex(NodeOf(model, "Dimension", "Region"));
    // The owner tells the two Region nodes apart: under Sales it is the table's name, under the
    // dimensions' header it is empty. It decides which request a command sends.
    QCOMPARE(pane.FocusedNode().Owner, std::string("Sales"));
    server.Prompt.Answer = 0;
    pane.Item("Delete")->trigger();
    QCOMPARE(server.Prompt.Questions, QStringList{"Delete table dimension?"});
    QCOMPARE(server.TakeLast(), (QStringList{"DELETE TABLE DIMENSION", "TABLE=[Sales]", "DIMENSION=[Region]"}));
    // One reload for the one request that succeeded; the count must still be 1 after the refused
    // move.
    QCOMPARE(reloads, 1);
    // A refused request reloads nothing.
    server.Fail("MOVE TABLE DIMENSION", "Error: Not allowed.");
    QTest::keyClick(tree, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(server.TakeLast(),
             (QStringList{"MOVE TABLE DIMENSION", "TABLE=[Sales]", "DIMENSION=[Region]", "DIRECTION=Down"}));
    QCOMPARE(reloads, 1);
    // The dimension under its header does not move.
    tree->setCurrentIndex(NodeOf(model, "Tree", "Areas").parent());
    QCOMPARE(pane.FocusedNode().Owner, std::string());
    QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(server.Take().empty());
    // A tree's double click opens its items with the dimension and the tree.
    pane.NodeActivated(NodeOf(model, "Tree", "Areas"));
    QCOMPARE(opened, (QStringList{"Region", "Areas"}));
    pane.NodeActivated(NodeOf(model, "HeaderScripts", "Scripts"));
    QCOMPARE(manager, QString("HeaderScripts"));
    Shot(window, "WorkDatabaseFrame");

    // A designer without the administrator right gets no menu and no double click, but Ctrl
    // with an arrow still moves a field.
    admin = false;
    // Puts the marker back, because the double click above left HeaderScripts in it.
    manager = "none";
    tree->setCurrentIndex(NodeOf(model, "Double", "Revenue"));
    QVERIFY(!pane.PrepareMenu());
    pane.NodeActivated(NodeOf(model, "HeaderTables", "Tables"));
    QCOMPARE(manager, QString("none"));
    tree->setCurrentIndex(NodeOf(model, "Double", "Revenue"));
    QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(server.TakeLast(),
             (QStringList{"MOVE TABLE DOUBLE", "TABLE=[Sales]", "DOUBLE=[Revenue]", "DIRECTION=Up"}));
    // The opener refers to the local variable opened and the services to admin and manager, so
    // both are cleared before the test returns.
    studio::SetOpener("DatabaseTreeItemsForm.LoadTree", {});
    s = {};
  }
};

// Creates the QApplication that the widgets need and runs the private slots in the order they are
// declared. The generated file is included below because a class with Q_OBJECT that is defined in
// a source file needs its moc code in the same unit.
QTEST_MAIN(AdminFrameTest)
#include "AdminFrameTest.moc"
