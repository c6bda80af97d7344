// The tree items editor and its node dialogs against the filters' scripted server: what opening
// asks and builds, items brought over by drop and double click, sums made and refused, nodes
// moved, dragged and lifted, the rights of a read-only dimension, a tree that did not load, and
// the one SET TREE ITEMS of OK, line by line.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseTreeItemsForm.h"
#include "zelq/studio/DatabaseTreeNodeForms.h"

using namespace zelq;
using filters::test::ItemsTable;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseTreeItemsForm;
using studio::TTreeItemsModel;
using studio::test::Shot;

namespace {

// SHOW DIMENSION: fixed or not, the user's right, the second caption named "Land".
TScriptedTable Dimension(bool iFixed = false, const std::string& iPermission = "Write") {
  // The record starts with the three values that match the three fields given here; the loop below
  // appends one field and one value per turn, so both lists end at thirteen entries and stay
  // aligned.
  TScriptedTable t{{"Dimension:String", "Fixed:Boolean", "Permission:String"},
                   {{"Region", iFixed ? "1" : "0", iPermission}}};
  for (int i = 1; i <= 10; ++i) {
    t.Fields.push_back("CaptionText" + std::to_string(i) + ":String");
    // Only CaptionText2 gets a value. The opening test reads it back as the header of the column
    // at tcCaption1 + 1, the second caption counted from one.
    t.Records[0].push_back(i == 2 ? "Land" : "");
  }
  return t;
}

// SHOW TREE ITEMS; a row is {level, type, name, caption1, factor, invisible}.
TScriptedTable Nodes(const std::vector<std::vector<std::string>>& iRows) {
  // The reply has 17 columns: four fixed ones, ten captions, then Attributes, Factor and
  // Invisible. The records built below must keep that order, because values are paired with fields
  // by position.
  TScriptedTable t;
  t.Fields = {"Level:Integer", "Type:String", "Number:Integer", "Name:String"};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  t.Fields.insert(t.Fields.end(), {"Attributes:String", "Factor:Double", "Invisible:Boolean"});
  for (const auto& r : iRows) {
    // A row needs at least level, type and name, which are read without a check; the rest is
    // optional. Number is "-1" throughout.
    std::vector<std::string> rec{r[0], r[1], "-1", r[2], r.size() > 3 ? r[3] : ""};
    // Four fixed values and ten captions make 14, so this fills Caption2 to Caption10 with empty
    // strings. For {"2", "Item", "Japan", "", "0.5"} the cells after it are then an empty
    // Attributes, factor 0.5 and the default "0" for Invisible.
    rec.resize(14);
    rec.push_back("");
    rec.push_back(r.size() > 4 ? r[4] : "1");
    rec.push_back(r.size() > 5 ? r[5] : "0");
    t.Records.push_back(rec);
  }
  return t;
}

// Europe (France, Spain, Italy, Greece), Asia (Japan), and a lone item.
TScriptedTable World() {
  // Rows stand in depth-first order and the level alone tells the parent. Paths() turns them into
  // eight entries: Europe at 0, its children at 1 to 4, Asia at 5, Asia/Japan at 6 and Lone at 7.
  // The mid() offsets in the tests count on these positions, and the "All Visible" check counts on
  // Lone arriving invisible.
  return Nodes({{"1", "Sum", "Europe", "Europa"},
                {"2", "Item", "France"},
                {"2", "Item", "Spain"},
                {"2", "Item", "Italy"},
                {"2", "Item", "Greece"},
                {"1", "Sum", "Asia"},
                {"2", "Item", "Japan", "", "0.5"},
                {"1", "Item", "Lone", "", "1", "1"}});
}

// Only France and Japan are also in World(), so A to E are the unused ones. A alone has a caption,
// which shows whether captions travel with an item into the tree.
TScriptedTable Items() {
  return ItemsTable({{"A", "Alpha"}, {"B"}, {"C"}, {"D"}, {"E"}, {"France"}, {"Japan"}}, false);
}

// The names under a node (the top level for an invalid index), a child written "parent/child".
QStringList Paths(const QAbstractItemModel& iModel, const QModelIndex& iParent = {}, const QString& iAbove = {}) {
  // Walks depth first, a parent before its children, so the result shows nesting and sibling order
  // in one flat list. The text is read from the name column, but the recursion goes through column
  // 0, where the model's children hang.
  QStringList paths;
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex at = iModel.index(r, TTreeItemsModel::tcName, iParent);
    const QString path = iAbove.isEmpty() ? at.data().toString() : iAbove + "/" + at.data().toString();
    paths << path << Paths(iModel, iModel.index(r, 0, iParent), path);
  }
  return paths;
}

// The result is an index in the name column, or an invalid one if nothing matches; callers move to
// another column with siblingAtColumn. The search goes depth first and stops at the first hit, so
// with two nodes of the same name the upper one is found.
QModelIndex Find(const TTreeItemsModel& iModel, const QString& iName) {
  const QModelIndexList hits = iModel.match(iModel.index(0, TTreeItemsModel::tcName), Qt::DisplayRole, iName, 1,
                                            Qt::MatchExactly | Qt::MatchRecursive);
  return hits.isEmpty() ? QModelIndex() : hits.front();
}

void SelectNodes(TDatabaseTreeItemsForm& iForm, const QStringList& iNames) {
  // Clearing the selection model drops the current index along with the selection, so an empty
  // list leaves the tree with neither.
  iForm.Tree->selectionModel()->clear();
  for (const QString& n : iNames)
    iForm.Tree->selectionModel()->select(Find(iForm.Model(), n),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // The last name becomes the current node, so a test that needs a certain focus puts that name
  // last. NoUpdate keeps this from disturbing the selection just made.
  if (!iNames.isEmpty())
    iForm.Tree->selectionModel()->setCurrentIndex(Find(iForm.Model(), iNames.back()), QItemSelectionModel::NoUpdate);
}

// The grid's shown rows of these items selected, in this order.
void SelectRows(TDatabaseTreeItemsForm& iForm, const QStringList& iItems) {
  // A shown row is not a record number: RecordOf translates it before the text of column 0 is
  // compared. A name that is not shown selects nothing and raises no error.
  auto* rows = iForm.Grid().View()->Records();
  rows->selectionModel()->clear();
  // The items form the outer loop so that rows are selected in the order of the list, not in the
  // order of the grid; the drop test depends on that.
  for (const QString& item : iItems)
    for (int r = 0; r < rows->ShownRowCount(); ++r)
      if (iForm.Grid().Text(iForm.Grid().View()->Model()->RecordOf(rows->ShownIndex(r)), 0) == item)
        rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QStringList SelectedRowNames(TDatabaseTreeItemsForm& iForm) {
  // Sorted, so that comparisons do not depend on the order in which rows were selected.
  QStringList names = iForm.Grid().SelectedNames();
  names.sort();
  return names;
}

// The middle of a node's row in the tree's viewport.
QPoint Middle(TDatabaseTreeItemsForm& iForm, const QString& iName) {
  // visualRect has a usable result only for a node that is laid out and whose parents are
  // expanded, which is why Open() shows the form and lets events run before a test asks for a
  // point.
  return iForm.Tree->visualRect(Find(iForm.Model(), iName)).center();
}

bool Drop(TDatabaseTreeItemsForm& iForm, const char* iMime, const QPoint& iAt) {
  // Stands in for a mouse drag: the form makes the data for the given format and gets it back with
  // a point in the tree's viewport. kRowsMime carries what is selected in the grid, kNodesMime
  // what is selected in the tree. The result tells whether the drop was taken.
  std::unique_ptr<QMimeData> data(iForm.DragData(iMime));
  return iForm.DropAt(*data, iAt);
}

// Runs iStep on the modal dialog of class T once the next call has opened it (requests sent
// before it run event loops of their own).
template <class T = QDialog>
void OnModal(std::function<void(std::type_identity_t<T>&)> iStep) {
  // Must be called before the action that opens the dialog, since that action returns only once
  // the dialog is closed; the timer then fires inside the dialog's own event loop. type_identity_t
  // keeps T out of deduction, so a lambda converts to the std::function and T stays QDialog unless
  // it is named.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, iStep = std::move(iStep)] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // No modal widget yet, or one of another class, means another try at the next tick in 10 ms.
    if (!dialog || !dialog->isVisible()) return;
    // The timer stops before the step runs, because the step may run an event loop of its own and
    // would otherwise be entered again. deleteLater is needed since this lambda, and iStep inside
    // it, belong to a connection of the timer that is just firing.
    poll->stop();
    poll->deleteLater();
    iStep(*dialog);
  });
  poll->start(10);
}

TDatabaseTreeItemsForm* Open(TScriptedServer& ioServer, TScriptedTable iNodes = World(),
                             TScriptedTable iDimension = Dimension()) {
  // The three answers have to be in place before LoadTree, which sends its requests straight away.
  ioServer.Answer("SHOW DIMENSION", std::move(iDimension));
  ioServer.Answer("SHOW ITEMS", Items());
  ioServer.Answer("SHOW TREE ITEMS", std::move(iNodes));
  auto* form = new TDatabaseTreeItemsForm;
  form->LoadTree("Region", "Areas");
  form->resize(900, 520);
  // Showing the form and processing events gives the tree its layout, without which points taken
  // from node rectangles would mean nothing.
  form->show();
  QApplication::processEvents();
  // Throws away the requests of the loading, so that a later Take() in a test holds only what the
  // test itself caused.
  ioServer.Take();
  return form;
}

// Each tab opens one more empty field in an expected SET TREE ITEMS line.
std::string Tabs(int iCount) { return std::string(std::size_t(iCount), '\t'); }

}  // namespace

// Each test makes its own scripted server before any form, and the form finds it without being
// handed it. Forms are held in a QPointer where closing might already destroy them; deleting a
// null QPointer does nothing.
class TreeItemsFormTest : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls init before each test function and each data row, so an opener left under this
  // name by an earlier test is replaced by an empty one.
  void init() { studio::SetOpener("DatabaseItemForm.LoadNewItem", {}); }

  void openingAsksTheDimensionItemsAndTreeAndBuildsIt() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension());
    server.Answer("SHOW ITEMS", Items());
    // Levels 1 2 3 2 1, and a record two levels too deep that becomes a top node.
    server.Answer("SHOW TREE ITEMS", Nodes({{"1", "Sum", "All"},
                                            {"2", "Sum", "North"},
                                            {"3", "Item", "A"},
                                            {"2", "Item", "B"},
                                            {"1", "Item", "C"},
                                            {"3", "Item", "Orphan"}}));
    QPointer<TDatabaseTreeItemsForm> form = new TDatabaseTreeItemsForm;
    // The tester is attached before LoadTree so that the changes made by the loading are checked
    // too; a broken model rule is then reported as a failure of this test.
    QAbstractItemModelTester tester(&form->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form->LoadTree("Region", "Areas");
    QCOMPARE(form->windowTitle(), QString("Tree: Region/Areas"));
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW DIMENSION|DIMENSION=[Region]", "SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=1000",
                          "SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Areas]"}));
    // B at level 2 follows A at level 3 and so climbs back to All. Orphan at level 3 follows C at
    // level 1, finds no parent at level 2 and lands at the top.
    QCOMPARE(Paths(form->Model()), (QStringList{"All", "All/North", "All/North/A", "All/B", "C", "Orphan"}));
    // The tree view keeps the expanded state under the index of column 0, so the name's index is
    // moved there first.
    QVERIFY(form->Tree->isExpanded(Find(form->Model(), "North").siblingAtColumn(0)));
    // After loading, the focus is on the first top-level node.
    QCOMPARE(form->FocusedNode(), form->Model().IdOf(form->Model().index(0, 0)));
    QCOMPARE(form->Model().headerData(TTreeItemsModel::tcCaption1 + 1, Qt::Horizontal).toString(), QString("Land"));
    QVERIFY(Find(form->Model(), "All").data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!Find(form->Model(), "A").data(Qt::FontRole).value<QFont>().bold());
    // The reply said "1"; the cell shows a factor with four decimals.
    QCOMPARE(form->Model().index(0, TTreeItemsModel::tcFactor).data().toString(), QString("1.0000"));
    QVERIFY(form->ButtonOK->isEnabled());
    Shot(*form, "DatabaseTreeItemsForm");
    delete form;
  }

  void itemsComeOverBehindTheirTarget_data() {
    QTest::addColumn<QString>("target");  // empty: below every node
    QTest::addColumn<QStringList>("paths");
    // Below every node, or behind a top-level item that is the last: the end of the top level.
    const QStringList atTheEnd{"Europe",
                               "Europe/France",
                               "Europe/Spain",
                               "Europe/Italy",
                               "Europe/Greece",
                               "Asia",
                               "Asia/Japan",
                               "Lone",
                               "E",
                               "A",
                               "C"};
    QTest::newRow("the empty area: the end of the top level") << QString() << atTheEnd;
    QTest::newRow("a sum: its last children")
        << "Asia" << QStringList{"Europe",     "Europe/France", "Europe/Spain", "Europe/Italy", "Europe/Greece", "Asia",
                                 "Asia/Japan", "Asia/E",        "Asia/A",       "Asia/C",       "Lone"};
    // Italy is at position 2 in Europe, so the three go in at 3, 4 and 5 and Greece moves from 3
    // to 6.
    QTest::newRow("the third of four: before the fourth")
        << "Italy" << QStringList{"Europe",   "Europe/France", "Europe/Spain", "Europe/Italy", "Europe/E", "Europe/A",
                                  "Europe/C", "Europe/Greece", "Asia",         "Asia/Japan",   "Lone"};
    QTest::newRow("a top-level item: behind it") << "Lone" << atTheEnd;
  }
  void itemsComeOverBehindTheirTarget() {
    QFETCH(QString, target);
    QFETCH(QStringList, paths);
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server);
    QAbstractItemModelTester tester(&form->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The grid lists these as A, C, E. The other order shows that the drop follows the order of
    // selection.
    SelectRows(*form, {"E", "A", "C"});  // in this order
    // The point for the empty area lies 3 pixels above the bottom of the viewport. It hits no node
    // only because Open() makes the window high enough for eight rows to leave space below.
    const QPoint at = target.isEmpty() ? QPoint(5, form->Tree->viewport()->height() - 3) : Middle(*form, target);
    QVERIFY(Drop(*form, TDatabaseTreeItemsForm::kRowsMime, at));
    QCOMPARE(Paths(form->Model()), paths);
    QCOMPARE(form->Model().Tree().Node(form->FocusedNode()).Name, std::string("C"));  // the last added
    QCOMPARE(QString::fromStdString(form->Model().Tree().Node(form->FocusedNode()).Captions[0]), QString());
    // Another window's drag brings nothing.
    QMimeData foreign;
    // The format is the right one, so the refusal rests on the content: it is not what this form
    // wrote into its own drag data.
    foreign.setData(TDatabaseTreeItemsForm::kRowsMime, "0");
    QVERIFY(!form->DropAt(foreign, at));
    // Dropping changes the tree in the editor only; no request goes out.
    QVERIFY(server.Take().empty());
    delete form;
  }

  void aDoubleClickOrEnterAddsAtTheEndWhateverIsFocused() {
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server);
    SelectNodes(*form, {"Spain"});
    SelectRows(*form, {"A"});
    // With Spain focused, placing by focus would put A inside Europe. The signal is emitted
    // directly, while B below goes through a real key press in the records view.
    emit form->Grid().DoubleClicked();
    SelectRows(*form, {"B"});
    QTest::keyClick(form->Grid().View()->Records(), Qt::Key_Return);
    // The first eight paths are those of World(), so whatever was added at the end of the top
    // level starts at 8.
    QCOMPARE(Paths(form->Model()).mid(8), (QStringList{"A", "B"}));
    QCOMPARE(Find(form->Model(), "A").siblingAtColumn(TTreeItemsModel::tcCaption1).data().toString(), QString("Alpha"));
    delete form;
  }

  void okSendsTheWholeTreeLineByLine() {
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server, Nodes({{"1", "Sum", "All", "Everyone"},
                                                                {"2", "Item", "North", "", "0.5", "1"},
                                                                {"1", "Item", "South", "", "-2.25"}}));
    // An item node's factor to -1 through its dialog; the invisible flag off in a cell.
    SelectNodes(*form, {"South"});
    // The step is set up first because the trigger below does not return until the dialog is
    // closed.
    OnModal([](QDialog& iDialog) {
      QCOMPARE(iDialog.objectName(), QString("DatabaseTreeItemForm"));
      iDialog.findChild<QDoubleSpinBox*>("EditFactor")->setValue(-1);
      Shot(iDialog, "DatabaseTreeItemForm");
      iDialog.findChild<QPushButton*>("ButtonOK")->click();
    });
    form->MenuTreeEdit->trigger();
    // A checkable cell takes its value under the check state role, not as text.
    QVERIFY(form->Model().setData(Find(form->Model(), "North").siblingAtColumn(TTreeItemsModel::tcInvisible),
                                  Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(server.Take().empty());  // nothing before OK
    // The first OK is refused and the second accepted, with the tree unchanged in between.
    server.Fail("SET TREE ITEMS", "Error: Item not found.");
    form->ButtonOK->click();
    // A refusal is shown and the tree stays for another try.
    QVERIFY(form->isVisible());
    QCOMPARE(server.Prompt.Messages.back(), QString("Error: Item not found."));
    server.Answer("SET TREE ITEMS", {});
    form->ButtonOK->click();
    // Take() holds the refused request as well as the accepted one, so the last is the one to
    // compare.
    const std::vector<std::string> lines = server.Take().back();
    // A line names the parent, <Top> for the top level, then the node, ten captions, one more
    // field that is empty here, the factor and the flag. "All" has its first caption and nine tabs
    // for the other nine; North and South have none and need ten tabs. North's flag is False after
    // the cell edit, and South's -2.25 has become -1 in the dialog.
    QCOMPARE(lines, (std::vector<std::string>{"SET TREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]",
                                              "SUM=<Top>\tAll\tEveryone" + Tabs(9) + "\t\t1\tFalse",
                                              "ITEM=All\tNorth" + Tabs(10) + "\t\t0.5\tFalse",
                                              "ITEM=<Top>\tSouth" + Tabs(10) + "\t\t-1\tFalse"}));
    // Closing may already have destroyed the form, so the pointer is tested before it is used.
    QVERIFY(!form || !form->isVisible());  // closed with OK
    delete form;
  }

  void aNewSumGoesBesideTheFocusedNode_data() {
    QTest::addColumn<QString>("focused");  // empty: none
    QTest::addColumn<bool>("top");
    QTest::addColumn<QString>("path");
    QTest::newRow("an item inside a sum: that sum's last child") << "Spain" << false << "Europe/New";
    QTest::newRow("a sum: its last child") << "Asia" << false << "Asia/New";
    QTest::newRow("a top-level item: the end of the top level") << "Lone" << false << "New";
    QTest::newRow("top level ticked") << "Spain" << true << "New";
    QTest::newRow("nothing focused: top level ticked at first") << "" << false << "New";
  }
  void aNewSumGoesBesideTheFocusedNode() {
    QFETCH(QString, focused);
    QFETCH(bool, top);
    QFETCH(QString, path);
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server);
    if (focused.isEmpty())
      form->Tree->setCurrentIndex({});
    else
      SelectNodes(*form, {focused});
    bool checked = false;
    // Capturing by reference is sound here because trigger() returns only after the dialog is
    // closed, while the locals still exist.
    OnModal([&](QDialog& iDialog) {
      QCOMPARE(iDialog.windowTitle(), QString("New Sum"));
      auto* edit = iDialog.findChild<QCheckBox*>("EditTop");
      checked = edit->isChecked();
      // The box is only ever ticked, never cleared, so the row without a focused node is decided
      // by the state the dialog opened with.
      if (top) edit->setChecked(true);
      iDialog.findChild<QLineEdit*>("EditSum")->setText("  New  ");
      iDialog.findChild<QLineEdit*>("EditCaption2")->setText(" two ");
      Shot(iDialog, "DatabaseTreeSumForm");
      QTest::keyClick(&iDialog, Qt::Key_Return);
    });
    form->MenuTreeNew->trigger();
    // The box starts ticked exactly when no node is focused, since there is then no sum to put the
    // new one into.
    QCOMPARE(checked, focused.isEmpty());
    QVERIFY(Paths(form->Model()).contains(path));
    // A negative id stands for no focused node, so it is ruled out before the node is looked up.
    // The new sum has taken the focus.
    QVERIFY(form->FocusedNode() >= 0);
    const client::TTreeItemNode& n = form->Model().Tree().Node(form->FocusedNode());
    QCOMPARE(n.Name, std::string("New"));  // trimmed, the captions as typed
    QCOMPARE(n.Captions[1], std::string(" two "));
    QCOMPARE(n.Type, std::string("Sum"));
    delete form;
  }

  void aSumNameMustBeNewAndNotEmpty_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::newRow("new, empty") << false << "   "
                                << "Sum is empty.";
    // The comparison ignores both the outer space and the case: " asia" collides with Asia.
    QTest::newRow("new, another sum's name in other letters") << false << " asia"
                                                              << "Sum already exists.";
    // Sums are checked against sums only, so the item France in the tree does not stand in the way
    // of a sum called France.
    QTest::newRow("new, an item's name") << false << "France"
                                         << "";
    // A sum does not collide with itself, so OK without a change goes through.
    QTest::newRow("edited, unchanged") << true << "Europe"
                                       << "";
    QTest::newRow("edited, another sum's name") << true << "ASIA"
                                                << "Sum already exists.";
  }
  void aSumNameMustBeNewAndNotEmpty() {
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server);
    SelectNodes(*form, {"Europe"});
    const QStringList before = Paths(form->Model());
    bool stayed = false;
    OnModal([&](QDialog& iDialog) {
      if (edit) {
        QCOMPARE(iDialog.findChild<QLineEdit*>("EditSum")->text(), QString("Europe"));
        QVERIFY(!iDialog.findChild<QCheckBox*>("EditTop"));  // no top-level row when editing
        QCOMPARE(iDialog.findChild<QLineEdit*>("EditCaption1")->text(), QString("Europa"));
        if (message.isEmpty()) Shot(iDialog, "DatabaseTreeSumForm-edit");
      }
      iDialog.findChild<QLineEdit*>("EditSum")->setText(typed);
      iDialog.findChild<QPushButton*>("ButtonOK")->click();
      // Read right after the click: an accepted dialog is hidden by then, a refused one is still
      // showing.
      stayed = iDialog.isVisible();
      if (stayed) {
        QCOMPARE(iDialog.findChild<QLineEdit*>("EditSum")->text(), typed);  // kept
        // A refused dialog has to be closed by hand, or the trigger() that opened it would never
        // return.
        iDialog.reject();
      }
    });
    if (edit)
      form->MenuTreeEdit->trigger();
    else
      form->MenuTreeNew->trigger();
    QCOMPARE(stayed, !message.isEmpty());
    if (!message.isEmpty()) {
      QCOMPARE(server.Prompt.Messages.back(), message);
      QCOMPARE(Paths(form->Model()), before);
    }
    // A name typed into a sum's cell meets the same checks.
    const QModelIndex asia = Find(form->Model(), "Asia");
    QVERIFY(!form->Model().setData(asia, " europe "));
    // Events are processed before the message is read, so that it is also found if it is shown
    // only after setData has returned.
    QApplication::processEvents();
    QCOMPARE(server.Prompt.Messages.back(), QString("Sum already exists."));
    // Renaming moves no row, so the index found above still points at the same node afterwards.
    QVERIFY(form->Model().setData(asia, " Africa "));
    QCOMPARE(asia.data().toString(), QString("Africa"));
    // An item's name and captions are not edited in place; its factor is.
    const QModelIndex france = Find(form->Model(), "France");
    QVERIFY(!(form->Model().flags(france) & Qt::ItemIsEditable));
    QVERIFY(form->Model().flags(france.siblingAtColumn(TTreeItemsModel::tcFactor)) & Qt::ItemIsEditable);
    delete form;
  }

  void nodesMoveAmongSiblingsRiseAndGoIntoSums() {
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server);
    QAbstractItemModelTester tester(&form->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // "Up" with the first and third children selected moves only the third.
    SelectNodes(*form, {"France", "Italy"});
    // France is already first and stays, while Italy goes from position 2 to 1 and changes places
    // with Spain.
    form->MenuTreeUp->trigger();
    QCOMPARE(Paths(form->Model()).mid(1, 4),
             (QStringList{"Europe/France", "Europe/Italy", "Europe/Spain", "Europe/Greece"}));
    QCOMPARE(form->Tree->selectionModel()->selectedRows().size(), 2);  // the moved stay selected
    // France and Italy, now at 0 and 1, move as a block: Spain ends up in front and the two keep
    // their order.
    form->MenuTreeDown->trigger();
    QCOMPARE(Paths(form->Model()).mid(1, 4),
             (QStringList{"Europe/Spain", "Europe/France", "Europe/Italy", "Europe/Greece"}));
    // A sum dragged onto a sum goes with all it holds; onto an item, or before a node, nothing.
    SelectNodes(*form, {"Asia"});
    QVERIFY(!Drop(*form, TTreeItemsModel::kNodesMime, Middle(*form, "Lone")));
    // The top left corner is the upper edge of the row, which means a place before Europe rather
    // than Europe itself.
    QVERIFY(!Drop(*form, TTreeItemsModel::kNodesMime, form->Tree->visualRect(Find(form->Model(), "Europe")).topLeft()));
    QVERIFY(Drop(*form, TTreeItemsModel::kNodesMime, Middle(*form, "Europe")));
    QVERIFY(Paths(form->Model()).contains("Europe/Asia/Japan"));
    SelectNodes(*form, {"Europe"});
    // Asia lies inside Europe since the last drop, so taking this one would make Europe its own
    // descendant.
    QVERIFY(!Drop(*form, TTreeItemsModel::kNodesMime, Middle(*form, "Asia")));  // not into itself
    // "Top Level" lifts the selected with what they hold to the end of the top level.
    SelectNodes(*form, {"Asia", "Japan", "Lone"});
    // Japan is selected together with its parent and travels inside Asia instead of being lifted
    // on its own. Lone is at the top already, and Asia arrives behind it.
    form->MenuTreeTopLevel->trigger();
    // Europe and its four children fill positions 0 to 4.
    QCOMPARE(Paths(form->Model()).mid(5), (QStringList{"Lone", "Asia", "Asia/Japan"}));
    // "All Visible", then Delete takes a sum with its children, without a question.
    form->MenuTreeAllVisible->trigger();
    QVERIFY(!form->Model().Tree().Node(form->Model().IdOf(Find(form->Model(), "Lone"))).Invisible);
    SelectNodes(*form, {"Europe"});
    QTest::keyClick(form->Tree, Qt::Key_Delete);
    QCOMPARE(Paths(form->Model()), (QStringList{"Lone", "Asia", "Asia/Japan"}));
    QVERIFY(server.Prompt.Questions.isEmpty());
    // Levels: the first shows the top level only.
    form->MenuTreeLevelClick(0);
    QVERIFY(!form->Tree->isExpanded(Find(form->Model(), "Asia").siblingAtColumn(0)));
    form->MenuTreeLevelClick(1);
    QVERIFY(form->Tree->isExpanded(Find(form->Model(), "Asia").siblingAtColumn(0)));
    delete form;
  }

  void unusedSelectsTheItemsNotInTheTree() {
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server);
    form->MenuItemsUnused->trigger();
    QCOMPARE(SelectedRowNames(*form), (QStringList{"A", "B", "C", "D", "E"}));  // France and Japan are in it
    QVERIFY(server.Prompt.Messages.isEmpty());
    // A sum of an item's name does not count; with every item in the tree nothing changes.
    server.Answer("SHOW ITEMS", ItemsTable({{"france"}, {"JAPAN"}}, false));
    // The refresh asks SHOW ITEMS again and so picks up the new answer. Both new names differ from
    // the tree's only in case, which still counts as used.
    form->MenuItemsRefresh->trigger();
    SelectRows(*form, {"JAPAN"});
    form->MenuItemsUnused->trigger();
    QCOMPARE(server.Prompt.Messages, QStringList{"All items are used in the tree."});
    // When there is nothing to select, the selection made before stays as it was.
    QCOMPARE(SelectedRowNames(*form), QStringList{"JAPAN"});
    delete form;
  }

  void aReadOnlyDimensionShowsTheTreeWithoutChangingIt() {
    TScriptedServer server;
    QPointer<TDatabaseTreeItemsForm> form = Open(server, World(), Dimension(true, "Read"));
    QVERIFY(!form->ButtonOK->isVisible());
    QCOMPARE(form->ButtonCancel->text(), QString("OK"));
    // The action's name is passed along so that a failure tells which of them was enabled.
    for (QAction* a : {form->MenuItemsNew, form->MenuTreeNew, form->MenuTreeEdit, form->MenuTreeDelete,
                       form->MenuTreeUp, form->MenuTreeDown})
      QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!form->Tree->dragEnabled());
    SelectRows(*form, {"A"});
    // Switching off dragging in the tree does not cover rows from the grid, so the drop itself has
    // to refuse.
    QVERIFY(!Drop(*form, TDatabaseTreeItemsForm::kRowsMime, Middle(*form, "Asia")));
    SelectNodes(*form, {"Spain"});
    // The key is tried in addition to the disabled menu action, because it could reach the tree by
    // another way.
    QTest::keyClick(form->Tree, Qt::Key_Delete);
    QCOMPARE(Paths(form->Model()).size(), 8);
    Shot(*form, "DatabaseTreeItemsForm-readonly");
    form->ButtonCancel->click();
    QVERIFY(server.Take().empty());
    QVERIFY(!form || !form->isVisible());
    delete form;
  }

  void aTreeThatDidNotLoadIsNotSent() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension());
    server.Answer("SHOW ITEMS", Items());
    server.Fail("SHOW TREE ITEMS", "Error: Tree not found.");
    QPointer<TDatabaseTreeItemsForm> form = new TDatabaseTreeItemsForm;
    form->LoadTree("Region", "Areas");
    // OK sends the complete tree, so with nothing loaded it would put an empty tree in place of
    // the stored one.
    QVERIFY(!form->ButtonOK->isEnabled());
    // The server's own text comes first, then the form's.
    QCOMPARE(server.Prompt.Messages, (QStringList{"Error: Tree not found.", "Not loaded."}));
    // A reply without the factor is no tree either.
    server.Answer("SHOW TREE ITEMS", filters::test::TreeTable({{"1", "Sum", "All"}}));
    QPointer<TDatabaseTreeItemsForm> other = new TDatabaseTreeItemsForm;
    other->LoadTree("Region", "Areas");
    QVERIFY(!other->ButtonOK->isEnabled());
    // The reply did hold one record; without its factor none of it is taken over.
    QCOMPARE(other->Model().rowCount(), 0);
    delete form;
    delete other;
  }

  void theOpenerOpensItAndItsLayoutIsKept() {
    TScriptedServer server;
    server.Answer("SHOW DIMENSION", Dimension());
    server.Answer("SHOW ITEMS", Items());
    server.Answer("SHOW TREE ITEMS", World());
    studio::InstallTreeItemsWindow();
    bool opened = false;
    // Here the editor itself is the modal window, so its class is named for the poll to wait for.
    OnModal<TDatabaseTreeItemsForm>([&opened](TDatabaseTreeItemsForm& iForm) {
      opened = true;
      // Choosing the fifth entry makes the form ask for the items again, which is the last request
      // checked below.
      iForm.EditMaxRecords->setCurrentIndex(4);
      iForm.ButtonCancel->click();
    });
    // The result is false because the window is left with Cancel.
    QVERIFY(!studio::OpenWindow("DatabaseTreeItemsForm.LoadTree", {"Region", "Areas"}, nullptr));
    QVERIFY(opened);
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW ITEMS", "DIMENSION=[Region]", "FIND=", "MAXRECORDS=10000"}));
    // What is stored is the position in the list, not the number 10000, and it is stored although
    // the window was cancelled.
    QCOMPARE(server.Store.ReadInteger("Form\\DatabaseTreeItemsForm\\Menu", "MaxRecords", -1), 4);
    QPointer<TDatabaseTreeItemsForm> again = new TDatabaseTreeItemsForm;
    // The new form shows the kept choice from its construction on; no tree has been loaded into
    // it.
    QCOMPARE(again->EditMaxRecords->currentText(), QString("10000"));
    delete again;
  }
};

QTEST_MAIN(TreeItemsFormTest)
#include "TreeItemsFormTest.moc"
