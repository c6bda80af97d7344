// The subtable items editor against the filters' scripted server: what opening asks for the
// dimension last used, items and tree nodes brought over without duplicates (a tree's sums as
// tree entries, its items as plain items), the dimension and tree changed, members that did not
// load, and the one SET SUBTABLE ITEMS of OK, line by line.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/studio/DatabaseSubtableItemsForm.h"

using namespace zelq;
using filters::test::ItemsTable;
using filters::test::TreeTable;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseSubtableItemsForm;
using studio::test::Shot;

namespace {

// Drives the editor through its public widgets and methods while a scripted server hands back
// fixed tables and records the commands it gets. The helpers build those tables, pick rows or
// nodes, and flatten the member list to text for comparing. A test scripts its answers and stored
// dimension first, then creates the form and calls LoadSubtable, since loading already sends
// commands. Reading the record with one of the Take calls empties it, so a later check sees just
// what was sent since. Each form is deleted before its server goes out of scope.
TScriptedTable Fields() {
  return {
      {"Kind:String", "Name:String", "Group:String", "Fixed:Boolean"},
      {{"Dimension", "Region", "Custom", "0"}, {"Dimension", "Product", "Custom", "0"}, {"Double", "Amount", "", "0"}}};
}

// Rows give just Dimension, Tree and Item, so records are shorter than the thirteen fields
// declared here. An empty Tree marks a plain item: {"Region", "", "West"} is listed as West, while
// {"Region", "Areas", "All"} is listed as "Areas: All".
TScriptedTable Members(const std::vector<std::vector<std::string>>& iRows) {
  TScriptedTable t{{"Dimension:String", "Tree:String", "Item:String"}, {}};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  for (const auto& r : iRows) t.Records.push_back(r);
  return t;
}

// An empty list still gives a valid table with its one field and no records, which is how a
// dimension without trees is scripted.
TScriptedTable Trees(const std::vector<std::string>& iNames) {
  TScriptedTable t{{"Tree:String"}, {}};
  for (const std::string& n : iNames) t.Records.push_back({n});
  return t;
}

// Rows come in display order as "column 1|column 2", so a comparison checks the sorting as well as
// the content.
QStringList Shown(const QTreeWidget& iList) {
  QStringList rows;
  for (int i = 0; i < iList.topLevelItemCount(); ++i)
    rows << iList.topLevelItem(i)->text(1) + "|" + iList.topLevelItem(i)->text(2);
  return rows;
}

// Replaces the selection with the rows whose column 0 equals one of the names. The shown position
// is mapped to its record before the text is read, because the two numberings need not agree. A
// name that is not shown selects nothing and raises no error.
void SelectRows(TDatabaseSubtableItemsForm& iForm, const QStringList& iItems) {
  auto* rows = iForm.Grid().View()->Records();
  rows->selectionModel()->clear();
  for (const QString& item : iItems)
    for (int r = 0; r < rows->ShownRowCount(); ++r)
      if (iForm.Grid().Text(iForm.Grid().View()->Model()->RecordOf(rows->ShownIndex(r)), 0) == item)
        rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Searches column 1 at every depth, so Spain is found beneath Europe. The result is null when
// nothing matches, and the callers use it unchecked, so they must name a node of the scripted
// tree.
QTreeWidgetItem* Node(QTreeWidget& iTree, const QString& iName) {
  const QList<QTreeWidgetItem*> hits = iTree.findItems(iName, Qt::MatchExactly | Qt::MatchRecursive, 1);
  return hits.isEmpty() ? nullptr : hits.front();
}

// The default script shared by the tests; a later Answer or Fail for the same command takes its
// place. The first column of the tree rows is the level: Spain at 2 hangs under Europe at 1, and
// North at 1 starts a new top node. The members are given out of order so that the list has to
// sort them.
void Answer(TScriptedServer& ioServer) {
  ioServer.Answer("SHOW TABLE FIELDS", Fields());
  ioServer.Answer("SHOW ITEMS", ItemsTable({{"North", "Nord"}, {"South"}, {"Spain"}}, false));
  ioServer.Answer("SHOW TREES", Trees({"Areas", "Other"}));
  ioServer.Answer("SHOW TREE ITEMS",
                  TreeTable({{"1", "Sum", "Europe", "Europa"}, {"2", "Item", "Spain"}, {"1", "Item", "North"}}));
  ioServer.Answer("SHOW SUBTABLE ITEMS",
                  Members({{"Region", "", "West"}, {"Product", "", "Apple"}, {"Region", "Areas", "All"}}));
}

}  // namespace

class SubtableItemsFormTest : public QObject {
  Q_OBJECT
private slots:
  void openingAsksForTheDimensionLastUsed() {
    TScriptedServer server;
    server.Store.WriteString("Form\\DatabaseSubtableItemsForm\\Menu", "Dimension", "Region");
    Answer(server);
    QPointer<TDatabaseSubtableItemsForm> form = new TDatabaseSubtableItemsForm;
    form->LoadSubtable("Sales", "Coast");
    // The fields are asked for twice. Areas is requested because it is the first tree returned,
    // and the members come last.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW TABLE FIELDS|TABLE=[Sales]", "SHOW TABLE FIELDS|TABLE=[Sales]",
                          "SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=1000",
                          "SHOW TREES|DIMENSION=Region|MAXRECORDS=0", "SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Areas]",
                          "SHOW SUBTABLE ITEMS|TABLE=[Sales]|SUBTABLE=[Coast]"}));
    QCOMPARE(form->LabelDimension->text(), QString("Region"));
    // Amount is missing because its kind is Double; only fields of kind Dimension are offered.
    QCOMPARE(form->Dimensions(), (QStringList{"Region", "Product"}));
    QCOMPARE(form->TreeName(), QString("Areas"));
    QCOMPARE(form->TreeItems->topLevelItemCount(), 2);
    QCOMPARE(form->TreeItems->topLevelItem(0)->child(0)->text(1), QString("Spain"));
    // The tree's find panel keeps the nodes that hold the text and their parents.
    form->EditFindTree->setText("spa");
    // "spa" matches Spain in spite of the capital, and Europe stays visible only as its parent.
    // North has no match and is hidden until the text is cleared.
    QVERIFY(!form->TreeItems->topLevelItem(0)->isHidden());
    QVERIFY(form->TreeItems->topLevelItem(1)->isHidden());
    form->EditFindTree->clear();
    QVERIFY(!form->TreeItems->topLevelItem(1)->isHidden());
    // Sorted by dimension, tree entries first, then by their text.
    QCOMPARE(Shown(*form->TreeSubtable), (QStringList{"Product|Apple", "Region|Areas: All", "Region|West"}));
    QVERIFY(form->ButtonOK->isEnabled());
    form->resize(900, 520);
    Shot(*form, "DatabaseSubtableItemsForm");
    form->PageControlDimensions->setCurrentIndex(1);
    Shot(*form, "DatabaseSubtableItemsForm-trees");
    delete form;
  }

  void itemsAndNodesComeOverOnceAndOKSendsThem() {
    TScriptedServer server;
    server.Store.WriteString("Form\\DatabaseSubtableItemsForm\\Menu", "Dimension", "Region");
    Answer(server);
    QPointer<TDatabaseSubtableItemsForm> form = new TDatabaseSubtableItemsForm;
    form->LoadSubtable("Sales", "Coast");
    server.Take();
    // Spain from the grid, then from the tree with its sum: Spain stays one item entry.
    SelectRows(*form, {"Spain", "North"});
    // First of the routes into the list: the signal brings over the selected grid rows, taking the
    // members from three to five.
    emit form->Grid().DoubleClicked();
    form->TreeItems->clearSelection();
    Node(*form->TreeItems, "Europe")->setSelected(true);
    Node(*form->TreeItems, "Spain")->setSelected(true);
    // The caller owns the drag data. Europe is a Sum and arrives as the tree entry "Areas:
    // Europe"; Spain is an Item, so it becomes plain Region|Spain, which is already there. The
    // count goes from five to six, not seven.
    std::unique_ptr<QMimeData> nodes(form->DragData(TDatabaseSubtableItemsForm::kNodesMime));
    QVERIFY(form->DropData(*nodes));
    QCOMPARE(Shown(*form->TreeSubtable), (QStringList{"Product|Apple", "Region|Areas: All", "Region|Areas: Europe",
                                                      "Region|North", "Region|Spain", "Region|West"}));
    // The last one added (Spain came from the grid before).
    QCOMPARE(form->TreeSubtable->currentItem()->text(2), QString("Areas: Europe"));
    // Another window's drag brings nothing; neither does an item that is there in other letters.
    QMimeData foreign;
    // The format is one the form knows, but the payload did not come from its own DragData, so a
    // matching format is not enough for a drop.
    foreign.setData(TDatabaseSubtableItemsForm::kRowsMime, "1");
    QVERIFY(!form->DropData(foreign));
    // Differs from the member West by its small letter and a trailing space, and must still count
    // as the same item. The grid shows it only after the refresh asks again.
    server.Answer("SHOW ITEMS", ItemsTable({{"west "}}, false));
    form->MenuItemsRefresh->trigger();
    SelectRows(*form, {"west "});
    QTest::keyClick(form->Grid().View()->Records(), Qt::Key_Return);
    QCOMPARE(form->Members().size(), std::size_t(6));
    // The product's apple goes.
    form->TreeSubtable->clearSelection();
    // Row 0 is Product|Apple because the list sorts by dimension first.
    form->TreeSubtable->topLevelItem(0)->setSelected(true);
    QTest::keyClick(form->TreeSubtable, Qt::Key_Delete);
    server.Take();
    form->ButtonOK->click();
    // Lines follow the list's order. A tree entry names dimension, tree and node; a plain item
    // names dimension and item only.
    QCOMPARE(server.TakeLast(),
             (QStringList{"SET SUBTABLE ITEMS", "TABLE=[Sales]", "SUBTABLE=[Coast]", "TREE=[Region].[Areas].[All]",
                          "TREE=[Region].[Areas].[Europe]", "ITEM=[Region].[North]", "ITEM=[Region].[Spain]",
                          "ITEM=[Region].[West]"}));
    QCOMPARE(server.Store.ReadString("Form\\DatabaseSubtableItemsForm\\Menu", "Dimension", ""), std::string("Region"));
    delete form;
  }

  void aTableWithoutTheLastDimensionShowsNothingUntilOneIsChosen() {
    TScriptedServer server;
    // Month is not among the scripted fields, so there is no dimension to ask items or trees for.
    // The members are still loaded, as they do not depend on that choice.
    server.Store.WriteString("Form\\DatabaseSubtableItemsForm\\Menu", "Dimension", "Month");
    Answer(server);
    QPointer<TDatabaseSubtableItemsForm> form = new TDatabaseSubtableItemsForm;
    form->LoadSubtable("Sales", "Coast");
    QCOMPARE(server.TakeFirstLines(), (QStringList{"SHOW TABLE FIELDS", "SHOW TABLE FIELDS", "SHOW SUBTABLE ITEMS"}));
    QCOMPARE(form->LabelDimension->text(), QString());
    QCOMPARE(form->Grid().RecordCount(), 0);
    QCOMPARE(form->TreeItems->topLevelItemCount(), 0);
    form->ChooseDimension("Region");
    QCOMPARE(server.TakeFirstLines(), (QStringList{"SHOW ITEMS", "SHOW TREES", "SHOW TREE ITEMS"}));
    QCOMPARE(form->Grid().RecordCount(), 3);
    // Another dimension with a tree of the same name keeps it; one without trees shows none.
    form->ChooseTree("Other");
    server.Take();
    server.Answer("SHOW TREES", Trees({"Areas", "Other"}));
    form->ChooseDimension("Product");
    // Other is second in the scripted list, so falling back to the first tree would show Areas
    // here and fail.
    QCOMPARE(form->TreeName(), QString("Other"));
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW TREE ITEMS", "DIMENSION=[Product]", "TREE=[Other]"}));
    // SHOW TREE ITEMS still has its scripted answer, so the empty tree has to come from there
    // being no tree name, and the nodes of the previous dimension must be gone too.
    server.Answer("SHOW TREES", Trees({}));
    form->ChooseDimension("Region");
    QCOMPARE(form->TreeItems->topLevelItemCount(), 0);
    // Choosing the current one again sends nothing.
    server.Take();
    form->ChooseDimension("Region");
    QVERIFY(server.Take().empty());
    delete form;
  }

  void membersThatDidNotLoadAreNotSent() {
    TScriptedServer server;
    Answer(server);
    // Overrides the member answer set just before. The server's message is shown first, then the
    // form's own, and OK stays disabled so that an unloaded list cannot overwrite the stored one.
    server.Fail("SHOW SUBTABLE ITEMS", "Error: Subtable not found.");
    QPointer<TDatabaseSubtableItemsForm> form = new TDatabaseSubtableItemsForm;
    form->LoadSubtable("Sales", "Coast");
    QVERIFY(!form->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages, (QStringList{"Error: Subtable not found.", "Not loaded."}));
    delete form;
    // Every member gone: OK sends the three lines alone.
    server.Answer("SHOW SUBTABLE ITEMS", Members({{"Region", "", "West"}}));
    // The pointer is reused after the first form was deleted; this one loads its single member
    // normally.
    form = new TDatabaseSubtableItemsForm;
    form->LoadSubtable("Sales", "Coast");
    form->TreeSubtable->selectAll();
    // The menu action is the second way to remove members, beside the Delete key.
    form->MenuSubtableDelete->trigger();
    server.Take();
    form->ButtonOK->click();
    // An emptied list is still sent, with no TREE or ITEM lines, unlike a list that failed to
    // load.
    QCOMPARE(server.TakeLast(), (QStringList{"SET SUBTABLE ITEMS", "TABLE=[Sales]", "SUBTABLE=[Coast]"}));
    delete form;
  }
};

// Supplies a main with the QApplication that widgets need. The moc include below it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(SubtableItemsFormTest)
#include "SubtableItemsFormTest.moc"
