// The tree items and subtable items editors against a real ZelqServer: a tree built in the
// editor (sums, items dropped in, a negative factor, an invisible sum) is what SHOW TREE ITEMS
// gives back and what the editor shows again; the members picked in the subtable editor are
// what SHOW SUBTABLE ITEMS lists.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "ServerHost.h"
#include "zelq/studio/DatabaseSubtableItemsForm.h"
#include "zelq/studio/DatabaseTreeItemsForm.h"
#include "zelq/studio/DatabaseTreeNodeForms.h"

using namespace zelq;
using studio::TDatabaseSubtableItemsForm;
using studio::TDatabaseTreeItemsForm;
using studio::TTreeItemsModel;

namespace {

// Runs iStep on the sum dialog once it is open.
void OnSumDialog(std::function<void(QDialog&)> iStep) {
  // Waits for the sum dialog alone; another modal window fails the cast and the poll goes on. As
  // the dialog blocks its caller, this has to be armed before the action that opens it.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, iStep = std::move(iStep)] {
    auto* dialog = qobject_cast<studio::TDatabaseTreeSumForm*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped first, so that an event loop started by the step cannot bring the timer back in
    // here.
    poll->stop();
    poll->deleteLater();
    iStep(*dialog);
  });
  poll->start(10);
}

// Gives the first match in depth-first order, in the name column, or an invalid index.
QModelIndex Find(const QAbstractItemModel& iModel, const QString& iName) {
  const QModelIndexList hits = iModel.match(iModel.index(0, TTreeItemsModel::tcName), Qt::DisplayRole, iName, 1,
                                            Qt::MatchExactly | Qt::MatchRecursive);
  return hits.isEmpty() ? QModelIndex() : hits.front();
}

// Lists parents before their children with the path in front, so one comparison covers both
// nesting and order.
QStringList Paths(const QAbstractItemModel& iModel, const QModelIndex& iParent = {}, const QString& iAbove = {}) {
  QStringList paths;
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex at = iModel.index(r, TTreeItemsModel::tcName, iParent);
    const QString path = iAbove.isEmpty() ? at.data().toString() : iAbove + "/" + at.data().toString();
    paths << path << Paths(iModel, iModel.index(r, 0, iParent), path);
  }
  return paths;
}

}  // namespace

// The tests share one server for the whole run and keep apart by what they change: one fills the
// tree Plan, the other the subtable Coast.
class TreeItemsServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Members are initialised in the order of declaration, so FHost has to stand before this
  // reference into it.
  model::TRecordingPrompt& FPrompt = FHost.Prompt;

  // Gives one string per record, the asked fields joined by "|". A failed command yields a single
  // row with the error in brackets, so the comparison fails and shows the reason.
  QStringList Show(std::vector<std::string> iLines, std::initializer_list<const char*> iFields) {
    client::TCommand c(FHost.Connection, true);
    if (!c.Run(std::move(iLines))) return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList rows;
    for (int r = 0; r < c.Table().RecordCount(); ++r) {
      QStringList row;
      for (const char* f : iFields) row << QString::fromStdString(c.Table().Value(r, f).AsString());
      rows << row.join('|');
    }
    return rows;
  }

  static void SelectRows(studio::TAdminGrid& iGrid, const QStringList& iItems) {
    auto* rows = iGrid.View()->Records();
    rows->selectionModel()->clear();
    // Selects in the order of the list; shown rows are translated to records before column 0 is
    // compared.
    for (const QString& item : iItems)
      for (int r = 0; r < rows->ShownRowCount(); ++r)
        if (iGrid.Text(iGrid.View()->Model()->RecordOf(rows->ShownIndex(r)), 0) == item)
          rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // The top-level box is set either way, so the state it opens with has no influence. With iTop
  // false the sum goes by the focused node, which the caller has to set beforehand.
  void NewSum(TDatabaseTreeItemsForm& iForm, const QString& iName, bool iTop) {
    OnSumDialog([iName, iTop](QDialog& iDialog) {
      iDialog.findChild<QLineEdit*>("EditSum")->setText(iName);
      iDialog.findChild<QLineEdit*>("EditCaption1")->setText(iName + " 1");
      iDialog.findChild<QCheckBox*>("EditTop")->setChecked(iTop);
      iDialog.findChild<QPushButton*>("ButtonOK")->click();
    });
    iForm.MenuTreeNew->trigger();
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
    FHost.Send({"CREATE TREE", "DIMENSION=[Region]", "TREE=[Plan]"});
    FHost.Send({"CREATE SUBTABLE", "TABLE=[Sales]", "SUBTABLE=[Coast]"});
  }

  void cleanup() {
    // No event loop runs between tests, so deletions still pending are carried out here before the
    // next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The tests take an empty message list as proof that OK was accepted, so messages must not
    // carry over.
    FPrompt.Messages.clear();
  }

  void aTreeBuiltInTheEditorIsWhatTheServerKeeps() {
    auto* form = new TDatabaseTreeItemsForm;
    form->LoadTree("Region", "Plan");
    form->show();
    QCOMPARE(form->Grid().RecordCount(), 4);
    // Plan has only been created so far, so the editor starts without nodes.
    QCOMPARE(form->Model().rowCount(), 0);
    // Top (North, South, Inner (East, invisible)), West at the top with factor -1.
    NewSum(*form, "Top", true);
    SelectRows(form->Grid(), {"North", "South"});
    // This one object serves both drops. The rows are read from the grid's selection at the moment
    // of dropping, which is why the second drop brings East and not North and South again.
    std::unique_ptr<QMimeData> rows(form->DragData(TDatabaseTreeItemsForm::kRowsMime));
    QVERIFY(form->DropAt(*rows, form->Tree->visualRect(Find(form->Model(), "Top")).center()));
    // Puts the focus on Top so that Inner, made without the top-level tick, becomes its last
    // child.
    form->Tree->setCurrentIndex(Find(form->Model(), "Top"));
    NewSum(*form, "Inner", false);
    SelectRows(form->Grid(), {"East"});
    QVERIFY(form->DropAt(*rows, form->Tree->visualRect(Find(form->Model(), "Inner")).center()));
    QVERIFY(form->Model().setData(Find(form->Model(), "Inner").siblingAtColumn(TTreeItemsModel::tcInvisible),
                                  Qt::Checked, Qt::CheckStateRole));
    SelectRows(form->Grid(), {"West"});
    // A double click adds at the end of the top level, so West lands beside Top although the focus
    // is further down.
    emit form->Grid().DoubleClicked();
    QVERIFY(form->Model().setData(Find(form->Model(), "West").siblingAtColumn(TTreeItemsModel::tcFactor), -1.0));
    QCOMPARE(Paths(form->Model()),
             (QStringList{"Top", "Top/North", "Top/South", "Top/Inner", "Top/Inner/East", "West"}));
    form->ButtonOK->click();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    // Read back through a command of its own, not through the editor. The sums carry the captions
    // typed in NewSum, the items those of the dimension, such as Norden for North.
    QCOMPARE(Show({"SHOW TREE ITEMS", "DIMENSION=[Region]", "TREE=[Plan]"},
                  {"Level", "Type", "Name", "Caption1", "Factor", "Invisible"}),
             (QStringList{"1|Sum|Top|Top 1|1|False", "2|Item|North|Norden|1|False", "2|Item|South|Sueden|1|False",
                          "2|Sum|Inner|Inner 1|1|True", "3|Item|East|Osten|1|False", "1|Item|West|Westen|-1|False"}));
    // Opened again, the editor shows the same tree.
    auto* again = new TDatabaseTreeItemsForm;
    again->LoadTree("Region", "Plan");
    // Paths compare names, nesting and order only, so the invisible flag of Inner is checked
    // separately.
    QCOMPARE(Paths(again->Model()), Paths(form->Model()));
    QVERIFY(again->Model().Tree().Node(again->Model().IdOf(Find(again->Model(), "Inner"))).Invisible);
    delete again;
    delete form;
  }

  void subtableMembersPickedInTheEditorAreWhatTheServerLists() {
    auto* form = new TDatabaseSubtableItemsForm;
    form->LoadSubtable("Sales", "Coast");
    QCOMPARE(form->Dimensions(), (QStringList{"Region", "Product"}));
    form->ChooseDimension("Region");
    form->ChooseTree("Areas");
    QCOMPARE(form->TreeItems->topLevelItemCount(), 1);
    SelectRows(form->Grid(), {"North"});
    // North is taken from the item list and is stored without a tree.
    emit form->Grid().DoubleClicked();
    form->TreeItems->clearSelection();
    for (const char* n : {"Warm", "South"})
      form->TreeItems->findItems(n, Qt::MatchExactly | Qt::MatchRecursive, 1).front()->setSelected(true);
    std::unique_ptr<QMimeData> nodes(form->DragData(TDatabaseSubtableItemsForm::kNodesMime));
    QVERIFY(form->DropData(*nodes));
    // Changing the dimension keeps what was picked before: the one OK below stores members of
    // both.
    form->ChooseDimension("Product");
    SelectRows(form->Grid(), {"Pear"});
    emit form->Grid().DoubleClicked();
    form->ButtonOK->click();
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    QStringList stored =
        Show({"SHOW SUBTABLE ITEMS", "TABLE=[Sales]", "SUBTABLE=[Coast]"}, {"Dimension", "Tree", "Item"});
    // Sorted so that the order of the server's reply does not matter.
    stored.sort();
    // Warm is stored together with its tree Areas. South was picked from the same tree but is
    // stored as a plain item with an empty tree field.
    QCOMPARE(stored, (QStringList{"Product||Pear", "Region|Areas|Warm", "Region||North", "Region||South"}));
    delete form;
  }
};

QTEST_MAIN(TreeItemsServerTest)
#include "TreeItemsServerTest.moc"
