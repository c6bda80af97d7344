// The dimension and tree windows, the tree list and the "Create several" windows against the
// filters' scripted server: what opening asks and shows, the one request of OK line by line, a
// load that failed keeping OK off, the name keys in boxes, memo and cells, and the separators
// each window remembers.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/studio/AdminListWindow.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseDimensionForm.h"
#include "zelq/studio/DatabaseFieldForm.h"
#include "zelq/studio/DatabaseFieldsForm.h"
#include "zelq/studio/DatabaseNamedForm.h"
#include "zelq/studio/DatabaseNewNamesForm.h"
#include "zelq/studio/DatabaseTreeForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseDimensionForm;
using studio::TDatabaseNewNamesForm;
using studio::test::Numbered;
using studio::test::Shot;

namespace {

// Fields and Records[0] are filled in step, so a value has the same index as its field. With
// iComplete false the reply still arrives as a normal table but stops at CaptionText9, which
// stands for a server whose answer lacks one field the window needs.
TScriptedTable Dimension(bool iComplete = true) {
  TScriptedTable t{{"Dimension:String"}, {{"Region"}}};
  for (int i = 1; i <= 10; ++i) {
    t.Fields.push_back("Caption" + std::to_string(i) + ":String");
    t.Records[0].push_back(i == 1 ? "Regionen" : "");
  }
  for (int i = 1; i <= (iComplete ? 10 : 9); ++i) {
    t.Fields.push_back("CaptionText" + std::to_string(i) + ":String");
    t.Records[0].push_back(i == 2 ? "Land" : "");
  }
  // The attributes travel as one string of bracketed names joined by commas; the edit test expects
  // the memo to split it into the two lines Colour and Size.
  t.Fields.push_back("StandardAttributes:String");
  t.Records[0].push_back("[Colour],[Size]");
  return t;
}

// Column positions matter to the list test: the name is 0, the captions are 1 to 10, Subtrees is
// 11 and AddNewItems is 12. With iComplete false Caption10 is left out, so the later columns move
// up by one.
TScriptedTable Tree(const std::string& iName, bool iAdd, bool iComplete = true) {
  TScriptedTable t{{"Tree:String"}, {{iName}}};
  for (int i = 1; i <= (iComplete ? 10 : 9); ++i) {
    t.Fields.push_back("Caption" + std::to_string(i) + ":String");
    t.Records[0].push_back(i == 3 ? "Drei" : i == 1 ? "Gebiete" : "");
  }
  t.Fields.push_back("Subtrees:Integer");
  // Areas gets 0 and any other name 1200, so a list holding both kinds covers the empty cell for
  // zero as well as the grouped number.
  t.Records[0].push_back(iName == "Areas" ? "0" : "1200");
  t.Fields.push_back("AddNewItems:Boolean");
  t.Records[0].push_back(iAdd ? "1" : "0");
  return t;
}

}  // namespace

// The windows are never handed a server, so each test constructs its TScriptedServer before the
// first window and keeps it in scope while windows are used. Since the server is a local of each
// test, the scripted replies, the prompts recorded and the stored settings start afresh every
// time.
class AdminDialogsTest : public QObject {
  Q_OBJECT

private slots:
  // Fixes the default locale, so the expected texts do not depend on the regional settings of the
  // machine.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  // Runs after every test function and every data row. Passing nullptr covers all objects, so
  // windows that were closed and marked with deleteLater() are destroyed here and do not live on
  // into the next test.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void aNewDimensionSendsEveryLine() {
    TScriptedServer server;
    server.Answer("CREATE DIMENSION", {{"Dimension:String"}, {{"Region"}}});
    QPointer<TDatabaseDimensionForm> form = new TDatabaseDimensionForm;
    form->LoadNewDimension("Region");
    QCOMPARE(form->windowTitle(), QString("New Dimension"));
    // Opening a new dimension must not ask the server anything; the first request is the one OK
    // sends.
    QVERIFY(server.Take().empty());
    QCOMPARE(form->GridTextsView->rowCount(), 10);
    // Rows count from zero, so row 9 is the tenth caption text; column 1 holds the label and
    // column 2, used in the edit test, the text itself.
    QCOMPARE(form->GridTextsView->item(9, 1)->text(), QString("Caption 10"));
    Shot(*form, "DatabaseDimensionForm-new");
    form->ButtonOK->click();
    // Nothing was typed, yet all the captions and texts and an empty attribute line are expected:
    // the request states the whole dimension, not just what was filled in.
    const QStringList lines = QStringList{"CREATE DIMENSION", "DIMENSION=[Region]"} + Numbered("CAPTION") +
                              Numbered("CAPTIONTEXT") + QStringList{"STANDARDATTRIBUTE="};
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(studio::DialogResultText(), QString("Region"));
    // Read after OK has closed the window, so closing may at most defer the deletion, not carry it
    // out at once.
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void anEditedDimensionIsShownAndSentBack() {
    TScriptedServer server;
    // The reply to SHOW fills the window and the reply to EDIT names the result. They differ on
    // purpose, Region against Regions, so the old and the new name can be told apart below.
    server.Answer("SHOW DIMENSION", Dimension());
    server.Answer("EDIT DIMENSION", {{"Dimension:String"}, {{"Regions"}}});
    auto* form = new TDatabaseDimensionForm;
    form->LoadEditDimension("Region");
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW DIMENSION", "DIMENSION=[Region]"}));
    QCOMPARE(form->windowTitle(), QString("Edit Dimension"));
    QCOMPARE(form->EditDimension->text(), QString("Region"));
    QCOMPARE(form->EditCaptions[0]->text(), QString("Regionen"));
    QCOMPARE(form->MemoAttributes->toPlainText(), QString("Colour\nSize"));
    QCOMPARE(form->GridTextsView->item(1, 2)->text(), QString("Land"));
    // Brings the second tab to the front so that the picture shows it.
    form->PageControl->setCurrentIndex(1);
    Shot(*form, "DatabaseDimensionForm-edit");
    // Lines typed with an empty one and blanks; a new name; a caption text.
    form->EditDimension->setText("Regions");
    form->MemoAttributes->setPlainText("Colour\n\n  Shape  ");
    form->GridTextsView->item(9, 2)->setText("Code");
    form->ButtonOK->click();
    // Numbered() puts number n at index n - 1: the second value, Land, becomes CAPTIONTEXT2, and
    // index 9 is replaced by the line for number 10.
    QStringList texts = Numbered("CAPTIONTEXT", {"", "Land"});
    texts[9] = "CAPTIONTEXT10=[Code]";
    // DIMENSION keeps the name the window was loaded with, because the server finds the record by
    // it; the typed name goes in NAME. Of the memo's three lines the empty one is dropped and the
    // blanks around Shape are trimmed, which leaves [Colour],[Shape].
    const QStringList lines = QStringList{"EDIT DIMENSION", "DIMENSION=[Region]", "NAME=[Regions]"} +
                              Numbered("CAPTION", {"Regionen"}) + texts +
                              QStringList{"STANDARDATTRIBUTE=[Colour],[Shape]"};
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(studio::DialogResultText(), QString("Regions"));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  // Two ways a load can fail: the server refuses the request, or it answers with a table in which
  // CaptionText10 is missing. Both must end in the same locked window.
  void aDimensionThatDidNotLoadIsNotSentBack_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << true;
    QTest::newRow("a field missing") << false;
  }
  void aDimensionThatDidNotLoadIsNotSentBack() {
    QFETCH(bool, refused);
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension(false));
    if (refused) server.Fail("SHOW DIMENSION", "Error: Dimension not found.");
    auto* form = new TDatabaseDimensionForm;
    form->LoadEditDimension("Region");
    // OK has to stay off, since it would send every line, and a window that was never filled would
    // overwrite the stored captions with empty ones.
    QVERIFY(!form->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages.back(), QString("Not loaded."));
    // A refusal shows the server's own error first and then "Not loaded."; a missing field is
    // noticed by the window alone, so there is just the one message.
    QCOMPARE(server.Prompt.Messages.size(), refused ? 2 : 1);
    // Nothing is shown in part: the name box is empty and the grid has no rows, even though the
    // incomplete reply did contain a name and nine texts.
    QCOMPARE(form->EditDimension->text(), QString());
    QCOMPARE(form->GridTextsView->rowCount(), 0);
    delete form;
  }

  void aRefusedOrUnnamedReplyKeepsTheWindowOpen() {
    TScriptedServer server;
    server.Fail("CREATE DIMENSION", "Error: Dimension exists.");
    auto* form = new TDatabaseDimensionForm;
    form->LoadNewDimension();
    form->EditDimension->setText("Region");
    form->ButtonOK->click();
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Dimension exists."});
    // Rejected is also the value a QDialog starts with, so this shows that the window was not
    // accepted, not that it was closed.
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QVERIFY(form->isEnabled() && form->EditDimension->text() == "Region");
    // This time the request succeeds, but the reply's column is called Name and not Dimension, so
    // the window has no name to hand back. It stays open, and the message count remains at the one
    // from the refusal before.
    server.Answer("CREATE DIMENSION", {{"Name:String"}, {{"Region"}}});
    form->ButtonOK->click();
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(server.Prompt.Messages.size(), 1);
    delete form;
  }

  // The keys [, ] and = have a meaning in the request lines (DIMENSION=[Region]), so a name must
  // not contain them. They are dropped while typing and the rest of the text is kept: "Re[gi]on="
  // becomes "Region".
  void theNameKeysStayOut() {
    TScriptedServer server;
    auto* form = new TDatabaseDimensionForm;
    form->LoadNewDimension();
    form->show();
    QTest::keyClicks(form->EditDimension, "Re[gi]on=");
    QCOMPARE(form->EditDimension->text(), QString("Region"));
    QTest::keyClicks(form->EditCaptions[4], "[x]");
    QCOMPARE(form->EditCaptions[4]->text(), QString("x"));
    QTest::keyClicks(form->MemoAttributes, "Col[our]");
    // Tab is swallowed in the memo while Return right after it does start a new line, as the text
    // below shows.
    QTest::keyClick(form->MemoAttributes, Qt::Key_Tab);
    QTest::keyClick(form->MemoAttributes, Qt::Key_Return);
    QTest::keyClicks(form->MemoAttributes, "Si=ze");
    QCOMPARE(form->MemoAttributes->toPlainText(), QString("Colour\nSize"));
    // A paste keeps its lines and loses the keys.
    QApplication::clipboard()->setText("\n[Shape]\tx");
    // The paste goes in at the cursor, which stands behind Size. The leading line break is kept,
    // the brackets and the tabulator are removed, and "[Shape]\tx" arrives as "Shapex".
    form->findChild<QAction*>("MenuAttributesPaste")->trigger();
    QCOMPARE(form->MemoAttributes->toPlainText(), QString("Colour\nSize\nShapex"));
    delete form;
  }

  // The separator column is an index into MenuSeparators: here 0 is the tabulator, 1 the semicolon
  // and 4 the caret. The lines column is the complete request.
  void createSeveralSendsOneLineAName_data() {
    QTest::addColumn<bool>("items");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // "Region; Regionen ;;R" splits into four parts. Blanks around a part are trimmed, and the
    // empty third part is sent as [] so that R keeps its position; the blank line between the two
    // names produces no DIMENSION line at all.
    QTest::newRow("dimensions by semicolon")
        << false << 1 << "Region; Regionen ;;R\n\nProduct"
        << QStringList{"CREATE DIMENSIONS", "DIMENSION=[Region].[Regionen].[].[R]", "DIMENSION=[Product]"};
    QTest::newRow("items of a spreadsheet")
        << true << 0 << "North\tNorden\nSouth\tSueden"
        << QStringList{"CREATE ITEMS", "DIMENSION=[Region]", "ITEM=[North].[Norden]", "ITEM=[South].[Sueden]"};
    QTest::newRow("a bracket typed stays in the text, not in the request")
        << true << 4 << "a[1]^b" << QStringList{"CREATE ITEMS", "DIMENSION=[Region]", "ITEM=[a1].[b]"};
  }
  void createSeveralSendsOneLineAName() {
    QFETCH(bool, items);
    QFETCH(int, separator);
    QFETCH(QString, text);
    TScriptedServer server;
    // A QPointer because OK may destroy the window; it then reads as null, and the last check of
    // this test allows for that.
    QPointer<TDatabaseNewNamesForm> form = new TDatabaseNewNamesForm(items);
    // Only items belong to a dimension, so only that window is given an owner, which shows up in
    // the title and as the DIMENSION line in front of the items.
    if (items) form->LoadDimension("Region");
    QCOMPARE(form->windowTitle(), items ? QString("Create several: Region") : QString("Create several"));
    QCOMPARE(form->Separator(), 0);
    form->MenuSeparators[separator]->trigger();
    form->show();
    QTest::keyClicks(form->Memo, text.left(3));
    // Replaces the three characters typed before. Text set this way is not filtered, so brackets
    // can reach the memo and have to be removed when the request is built: a[1] stays visible but
    // is sent as [a1].
    form->Memo->setPlainText(text);
    QCOMPARE(form->Memo->toPlainText(), text);
    Shot(*form, form->objectName());
    form->ButtonOKClick();
    QFETCH(QStringList, lines);
    QCOMPARE(server.TakeLast(), lines);
    QVERIFY(!form || form->result() == QDialog::Accepted);
  }

  void aRefusedCreateKeepsTheTextAndTheSeparatorsAreKeptApart() {
    TScriptedServer server;
    server.Fail("CREATE DIMENSIONS", "Error: Dimension exists.");
    auto* form = new TDatabaseNewNamesForm(false);
    form->MenuSeparators[3]->trigger();
    form->Memo->setPlainText("Region");
    form->ButtonOKClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Dimension exists."});
    QCOMPARE(form->Memo->toPlainText(), QString("Region"));
    // The choice of separator is stored although the window is cancelled and nothing was created.
    // It is saved as a word, not as an index, under a path that belongs to this window alone.
    form->reject();
    QCOMPARE(QString::fromStdString(server.Store.ReadString("Form\\DatabaseNewDimensionsForm\\Items", "Separator", "")),
             QString("VerticalLine"));
    // The dimensions' window chooses it again; the items' keeps its own.
    form = new TDatabaseNewNamesForm(false);
    QCOMPARE(form->Separator(), 3);
    delete form;
    auto* items = new TDatabaseNewNamesForm(true);
    QCOMPARE(items->Separator(), 0);
    delete items;
    // A word of no button leaves the tabulator.
    server.Store.WriteString("Form\\DatabaseNewItemsForm\\Items", "Separator", "verticalline");
    items = new TDatabaseNewNamesForm(true);
    QCOMPARE(items->Separator(), 0);
    delete items;
  }

  void aTreeIsMadeAndChanged() {
    TScriptedServer server;
    server.Answer("CREATE TREE", {{"Tree:String"}, {{"Zones"}}});
    auto* form = new studio::TDatabaseTreeForm;
    form->LoadNewTree("Region");
    QCOMPARE(form->windowTitle(), QString("New Tree"));
    QVERIFY(server.Take().empty());
    form->EditTree->setText("Zones");
    form->ButtonOK->click();
    // An unticked box is sent as False, not left out.
    QStringList lines = QStringList{"CREATE TREE", "DIMENSION=[Region]", "TREE=[Zones]"} + Numbered("CAPTION") +
                        QStringList{"ADDNEWITEMS=False"};
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Zones"));

    server.Answer("SHOW TREE", Tree("Areas", true));
    server.Answer("EDIT TREE", {{"Tree:String"}, {{"Areas"}}});
    form = new studio::TDatabaseTreeForm;
    form->LoadEditTree("Region", "Areas");
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW TREE", "DIMENSION=[Region]", "TREE=[Areas]"}));
    QCOMPARE(form->EditCaptions[2]->text(), QString("Drei"));
    QVERIFY(form->EditAddNewItems->isChecked());
    Shot(*form, "DatabaseTreeForm");
    // Caption 3 cleared clears it on the server; the name left as it was goes twice.
    form->EditCaptions[2]->clear();
    form->ButtonOK->click();
    // TREE names the tree to change and NAME the name it shall have, here the same. Only caption 1
    // still has a value, as caption 3 was cleared above.
    lines = QStringList{"EDIT TREE", "DIMENSION=[Region]", "TREE=[Areas]", "NAME=[Areas]"} +
            Numbered("CAPTION", {"Gebiete"}) + QStringList{"ADDNEWITEMS=True"};
    QCOMPARE(server.TakeLast(), lines);

    server.Answer("SHOW TREE", Tree("Areas", true, false));
    form = new studio::TDatabaseTreeForm;
    form->LoadEditTree("Region", "Areas");
    QVERIFY(!form->ButtonOK->isEnabled());
    // The whole list is compared, so this also shows that the earlier create and edit raised no
    // message.
    QCOMPARE(server.Prompt.Messages, QStringList{"Not loaded."});
    delete form;
  }

  void theTreeListShowsAndEditsItsTrees() {
    TScriptedServer server;
    TScriptedTable trees = Tree("Areas", true);
    // Both records come from the same helper and so share one order of fields, which allows the
    // second to be appended to the first table.
    trees.Records.push_back(Tree("Zones", false).Records[0]);
    server.Answer("SHOW TREES", trees);
    // The openers are registered before the list window is made, as its menu items are enabled
    // according to which windows can be opened.
    studio::InstallTreeWindows();
    studio::InstallCopyWindows();
    auto* w = new studio::TAdminListWindow(studio::TreesWindowRow());
    w->LoadOwners({"Region"});
    QCOMPARE(w->windowTitle(), QString("Trees: Region"));
    QCOMPARE(w->objectName(), QString("DatabaseTreesForm"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW TREES", "DIMENSION=[Region]"}));
    auto* model = w->Grid().View()->Model();
    QCOMPARE(model->index(0, 11).data().toString(), QString());  // no subtrees: empty
    QCOMPARE(model->index(1, 11).data().toString(), QString("1,200"));
    QCOMPARE(model->index(0, 12).data().toString(), QString("Yes"));
    QVERIFY(!w->Grid().View()->Records()->isColumnHidden(1));
    QVERIFY(w->Grid().View()->Records()->isColumnHidden(2));
    // The tree and copy windows exist; items, subtrees, import and export not yet.
    QVERIFY(w->MenuNew->isEnabled() && w->MenuEdit->isEnabled() && w->MenuCopy->isEnabled());
    // This relies on the order of the tests. Qt Test runs the slots as declared, and
    // InstallNamedWindows(), which registers the subtrees' list, is first called by a later test.
    QVERIFY(!w->MenuMembers->isEnabled());
    QCOMPARE(w->MenuExtras.size(), 3);
    for (QAction* a : w->MenuExtras) QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(w->findChild<QAction*>("MenuTreesSubtrees") && w->findChild<QAction*>("MenuPopupTreesImport"));
    QVERIFY(!w->findChild<QAction*>("MenuPopupTreesExport"));
    Shot(*w, "DatabaseTreesFormOfRegion");
    // The flag in its cell: True or False by the word typed.
    auto* rows = w->Grid().View()->Records();
    // Row 1, column 12 is the AddNewItems cell of Zones, which the fixture loaded as 0, so typing
    // Yes is a real change.
    const QModelIndex flag = rows->ShownIndex(1, 12);
    rows->setCurrentIndex(flag);
    rows->edit(flag);
    QApplication::processEvents();
    // The cell's editor is a line edit that exists only once editing has begun, so it is looked up
    // in the viewport after the events have run; hidden line edits are passed over.
    for (QLineEdit* e : rows->viewport()->findChildren<QLineEdit*>())
      if (!e->isHidden()) e->setText("Yes");
    w->Grid().PostEdit();
    // An edit in a cell sends just the changed column, unlike the tree window, which sends all
    // captions.
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT TREE", "DIMENSION=[Region]", "TREE=[Zones]", "ADDNEWITEMS=True"}));
    delete w;
  }

  void aSubtreeIsMadeChangedAndListed() {
    TScriptedServer server;
    server.Answer("CREATE SUBTREE", {{"Subtree:String"}, {{"Europe"}}});
    auto* form = new studio::TDatabaseNamedForm(studio::nkSubtree);
    // The owners are given from the outside in, dimension and then tree, and become the request
    // lines in that order.
    form->LoadNew({"Region", "Areas"});
    QCOMPARE(form->windowTitle(), QString("New Subtree"));
    form->show();
    QTest::keyClicks(form->EditName, "Eur]ope");
    QTest::keyClick(form->EditName, Qt::Key_Return);  // the frame's Enter
    QStringList lines =
        QStringList{"CREATE SUBTREE", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Europe]"} + Numbered("CAPTION");
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(form->result(), int(QDialog::Accepted));

    TScriptedTable one{{"Subtree:String"}, {{"Europe"}}};
    for (int i = 1; i <= 10; ++i) {
      one.Fields.push_back("Caption" + std::to_string(i) + ":String");
      one.Records[0].push_back(i == 1 ? "Europa" : "");
    }
    one.Fields.push_back("Items:Integer");
    one.Records[0].push_back("1234");
    server.Answer("SHOW SUBTREE", one);
    server.Answer("EDIT SUBTREE", {{"Subtree:String"}, {{"EU"}}});
    form = new studio::TDatabaseNamedForm(studio::nkSubtree);
    form->LoadEdit({"Region", "Areas"}, "Europe");
    QCOMPARE(form->EditCaptions[0]->text(), QString("Europa"));
    Shot(*form, "DatabaseSubtreeForm");
    form->EditName->setText("EU");
    form->ButtonOK->click();
    lines = QStringList{"EDIT SUBTREE", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Europe]", "NAME=[EU]"} +
            Numbered("CAPTION", {"Europa"});
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(studio::DialogResultText(), QString("EU"));

    server.Fail("SHOW SUBTREE");
    form = new studio::TDatabaseNamedForm(studio::nkSubtree);
    form->LoadEdit({"Region", "Areas"}, "Europe");
    QVERIFY(!form->ButtonOK->isEnabled());
    delete form;

    // The list of a tree's subtrees; the members' window closed, it comes again, focus kept.
    TScriptedTable list = one;
    list.Records.push_back(list.Records[0]);
    list.Records[1][0] = "Asia";
    // Index 11 is Items, behind the name and the ten captions. Asia has none, and its cell is
    // expected to be empty rather than 0.
    list.Records[1][11] = "0";
    server.Answer("SHOW SUBTREES", list);
    int opened = 0;
    studio::SetOpener("DatabaseSubtreeItemsForm.LoadSubtree", [&opened](const QStringList& iNames, QWidget*) {
      opened += iNames == QStringList{"Region", "Areas", "Europe"};
      return false;
    });
    studio::InstallNamedWindows();
    auto* w = new studio::TAdminListWindow(studio::NamedListRow(studio::nkSubtree));
    w->LoadOwners({"Region", "Areas"});
    QCOMPARE(w->windowTitle(), QString("Subtrees: Region/Areas"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[Areas]"}));
    auto* model = w->Grid().View()->Model();
    QCOMPARE(model->index(0, 11).data().toString(), QString());  // Asia, sorted first
    QCOMPARE(model->index(1, 11).data().toString(), QString("1,234"));
    // The argument is the record's place in the reply, not the row on screen: record 0 is Europe,
    // although sorting shows it in row 1 below Asia.
    w->Grid().View()->SetFocusedRecord(0);
    QCOMPARE(w->Grid().FocusedName(), QString("Europe"));
    w->Grid().View()->Records()->setFocus();
    QTest::keyClick(w->Grid().View()->Records(), Qt::Key_Return);  // Enter runs the double click's Items
    QCOMPARE(opened, 1);
    // The last request is the list's SHOW once more, so the list was read again after the opener
    // returned.
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[Areas]"}));
    QCOMPARE(w->Grid().FocusedName(), QString("Europe"));
    Shot(*w, "DatabaseSubtreesForm");
    // The opener holds a reference to the local variable opened and is kept outside this test, so
    // it has to be taken out before the variable goes out of scope.
    studio::SetOpener("DatabaseSubtreeItemsForm.LoadSubtree", {});
    delete w;
  }

  void aSubtableIsMadeAndListed() {
    TScriptedServer server;
    server.Answer("CREATE SUBTABLE", {{"Subtable:String"}, {{"Top"}}});
    auto* form = new studio::TDatabaseNamedForm(studio::nkSubtable);
    // One class serves subtrees and subtables; the kind passed in decides the object names, the
    // titles and the request words.
    QCOMPARE(form->objectName(), QString("DatabaseSubtableForm"));
    QCOMPARE(form->EditName->objectName(), QString("EditSubtable"));
    form->LoadNew({"Sales"});
    QCOMPARE(form->windowTitle(), QString("New Subtable"));
    form->EditName->setText("Top");
    form->ButtonOK->click();
    const QStringList lines = QStringList{"CREATE SUBTABLE", "TABLE=[Sales]", "SUBTABLE=[Top]"} + Numbered("CAPTION");
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(studio::DialogResultText(), QString("Top"));

    TScriptedTable list{{"Subtable:String", "Items:Integer"}, {{"Top", "3"}, {"Flop", "0"}}};
    for (int i = 1; i <= 10; ++i) list.Fields.push_back("Caption" + std::to_string(i) + ":String");
    server.Answer("SHOW SUBTABLES", list);
    // Chooses the answer with index 0 for the question to come, with which the deletion goes
    // ahead.
    server.Prompt.Answer = 0;
    auto* w = new studio::TAdminListWindow(studio::NamedListRow(studio::nkSubtable));
    w->LoadOwners({"Sales"});
    QCOMPARE(w->objectName(), QString("DatabaseSubtablesForm"));
    QCOMPARE(w->windowTitle(), QString("Subtables: Sales"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW SUBTABLES", "TABLE=[Sales]"}));
    w->Grid().View()->Records()->selectAll();
    w->MenuDelete->trigger();
    QCOMPARE(server.Prompt.Questions, QStringList{"Delete subtable?"});
    // Two selected rows give one question and one request with a line for each. The names follow
    // the sorted view, so Flop comes before Top although the reply had them the other way round.
    QCOMPARE(server.TakeLast(), (QStringList{"DELETE SUBTABLE", "TABLE=[Sales]", "SUBTABLE=[Flop]", "SUBTABLE=[Top]"}));
    // The deletion was the last request sent, so the rows disappear without the list being asked
    // for again.
    QCOMPARE(w->Grid().RecordCount(), 0);
    delete w;
  }

  void aFieldsNameIsCheckedAndHandedBack() {
    TScriptedServer server;
    // Each row is a kind and a name; the kind decides which rows count as fields when a name is
    // checked for duplicates.
    const std::vector<client::TFieldRow> rows = {{1, "Region"}, {2, "Revenue"}, {3, "Channel"}, {2, "Price"}};
    auto* form = new studio::TDatabaseFieldForm;
    // The index counts from zero over all the rows, so 3 is Price; -1 further down means a new
    // field.
    form->LoadField(rows, 3);
    QCOMPARE(form->windowTitle(), QString("Edit Field"));
    QCOMPARE(form->EditField->text(), QString("Price"));
    form->show();
    form->EditField->clear();
    // The brackets are dropped while typing and the blanks trimmed, which leaves reVenue. It is
    // refused because the comparison with Revenue ignores case.
    QTest::keyClicks(form->EditField, " reVenue[] ");
    QTest::keyClick(form->EditField, Qt::Key_Return);
    QCOMPARE(server.Prompt.Messages, QStringList{"Field already exists."});
    QCOMPARE(form->result(), int(QDialog::Rejected));
    form->EditField->setText("  Region ");  // a dimension's row is no field
    form->ButtonOK->click();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Region"));
    QVERIFY(server.Take().empty());  // the opener sends, not the window
    form = new studio::TDatabaseFieldForm;
    form->LoadField(rows, -1);
    QCOMPARE(form->windowTitle(), QString("New Field"));
    form->EditField->setText("   ");
    form->ButtonOK->click();
    // A name of blanks alone is empty after trimming and is refused before anything is handed
    // back.
    QCOMPARE(server.Prompt.Messages.back(), QString("Name is empty."));
    QCOMPARE(form->result(), int(QDialog::Rejected));
    Shot(*form, "DatabaseFieldForm");
    delete form;

    QStringList fields{"kept"};
    auto* several = new studio::TDatabaseFieldsForm;
    // The window keeps the pointer and writes the list only on OK, so the list must outlive it;
    // after a cancel the old content is still there.
    several->LoadFields("Numbers", &fields);
    QCOMPARE(several->windowTitle(), QString("Numbers"));
    several->Memo->setPlainText("Cost\n\n  Margin ");
    several->reject();
    QCOMPARE(fields, QStringList{"kept"});
    several = new studio::TDatabaseFieldsForm;
    several->LoadFields("Numbers", &fields);
    several->Memo->setPlainText("Cost\n\n  Margin ");
    Shot(*several, "DatabaseFieldsForm");
    several->ButtonOKClick();
    // The lines come back exactly as typed, with the empty one and the blanks, unlike the
    // attributes memo; tidying them is left to the caller.
    QCOMPARE(fields, (QStringList{"Cost", "", "  Margin "}));
  }

  // Windows are opened through a table keyed by text, so a wrong spelling is no compile error.
  // This checks the keys after the install calls, and QVERIFY2 prints the one that is absent.
  void theWindowsAreRowsOfTheOpenerTable() {
    studio::InstallDimensionWindows();
    studio::InstallNewNamesWindows();
    studio::InstallNamedWindows();
    for (const char* window :
         {"DatabaseSubtablesForm.LoadTable", "DatabaseSubtableForm.LoadEditSubtable", "DatabaseSubtreesForm.LoadTree",
          "DatabaseSubtreeForm.LoadNewSubtree", "DatabaseDimensionForm.LoadNewDimension",
          "DatabaseDimensionForm.LoadEditDimension", "DatabaseNewDimensionsForm", "DatabaseNewItemsForm.LoadDimension"})
      QVERIFY2(studio::HasOpener(window), window);
  }
};

// Creates the QApplication the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(AdminDialogsTest)
#include "AdminDialogsTest.moc"
