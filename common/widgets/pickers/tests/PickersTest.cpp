// The pickers of both programs against a scripted server: the exact requests of their lookups,
// what they preselect, what OK and None write, their messages, and a picture of each.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "Doubles.h"
#include "ScriptedServer.h"
#include "Shots.h"
#include "TestKinds.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/pickers/FieldPickers.h"
#include "zelq/pickers/ModelPickers.h"
#include "zelq/pickers/WorksheetPickers.h"

using namespace zelq;
using namespace zelq::pickers;
using testing::TDouble;
using testing::TLines;
using testing::TScriptedServer;
using TMake = std::function<std::unique_ptr<TPicker>()>;

namespace {

// The server of a small database: a table Sales with two dimensions, a fixed day field, a number
// and a text; dimensions with the calendar's; trees, subtrees, subtables.
void ScriptDatabase(TScriptedServer& s) {
  // The rows come unsorted and in mixed case, so a sorted list can be told from the server's
  // order: sorted without regard to case they read budget, Plan, Sales. The captions cover three
  // cases: one that differs from the name, an empty one, and one equal to the name.
  s.On({"SHOW TABLES"}, {{"Table", "Caption1"}, {{"Sales", "Sales figures"}, {"budget", ""}, {"Plan", "Plan"}}});
  // Day is the one fixed field, in group Date. Lists of converts start from it: a fixed dimension
  // of the same group is offered beside the table's own fields. Amount and Note give the field
  // pickers a number and a text to accept or leave out by class.
  s.On({"SHOW TABLE FIELDS", "TABLE=[Sales]"}, {{"Kind", "Name", "Group", "Fixed"},
                                                {{"Dimension", "Region", "", "False"},
                                                 {"Dimension", "Product", "", "False"},
                                                 {"Dimension", "Day", "Date", "True"},
                                                 {"Double", "Amount", "", "False"},
                                                 {"String", "Note", "", "False"}}});
  // Month shares the group Date with the table's Day and so counts as a convert of it. Hour is
  // fixed too but in group Time, which lets the tests see that being fixed is not enough. The
  // order here is kept by some pickers and sorted by others.
  s.On({"SHOW DIMENSIONS"}, {{"Dimension", "Group", "Fixed"},
                             {{"Region", "", "False"},
                              {"Product", "", "False"},
                              {"Day", "Date", "True"},
                              {"Month", "Date", "True"},
                              {"Hour", "Time", "True"}}});
  // The trees are scripted under two spellings of the dimension, bare and in brackets, because the
  // studio's pickers send the first and the presenter's the second. The real requests end with a
  // line MAXRECORDS=0 that these entries lack, so an entry has to match on the lines it names.
  s.On({"SHOW TREES", "DIMENSION=Region"}, {{"Tree"}, {{"Regions"}, {"Countries"}}});
  s.On({"SHOW TREES", "DIMENSION=Product"}, {{"Tree"}, {{"Groups"}}});
  s.On({"SHOW TREES", "DIMENSION=[Region]"}, {{"Tree"}, {{"Regions"}, {"Countries"}}});
  s.On({"SHOW TREES", "DIMENSION=[Product]"}, {{"Tree"}, {{"Groups"}}});
  // The lower case "east" stands between capitalised names: a list sorted without regard to case
  // gives east, North, West, while a plain code order would put east last.
  s.On({"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[Regions]"}, {{"Subtree"}, {{"West"}, {"east"}, {"North"}}});
  s.On({"SHOW SUBTABLES", "TABLE=[Sales]"}, {{"Subtable"}, {{"Year2024"}, {"Actuals"}}});
}

// Keeps the order of Items and takes the shown text only, so one comparison checks both content
// and sorting. Details and the chosen row have to be checked apart.
QStringList Texts(const TChoiceList& iList) {
  QStringList t;
  for (const TChoice& c : iList.Items) t << c.Text;
  return t;
}

QString ChosenText(const TChoiceList& iList) { return iList.Chosen() ? iList.Chosen()->Text : QString("(none)"); }

}  // namespace

// The tests share one server, one prompt and one runner, so what they log carries over unless it
// is emptied. FServer is declared before FConnection and therefore outlives the connection taken
// from it.
class PickersTest : public QObject {
  Q_OBJECT
  TScriptedServer FServer;
  // It only becomes usable once initTestCase assigns the server's connection. Contexts hold the
  // address of this member, so the assignment fills the same object they point to.
  client::TConnection FConnection;
  model::TRecordingPrompt FPrompt;
  client::TPlainRunner FRunner;

  // The context carries bare pointers to the members above and owns none of them. That works
  // because the test object outlives the pickers made in its slots.
  TPickerContext Context(TDialogProgram iProgram) { return {&FRunner, &FConnection, &FPrompt, iProgram}; }
  // The program picks which set of component classes the frame is made from. Tests declare the
  // frame ahead of their pickers and stack dialogs, so those are destroyed first and never hold a
  // target whose frame is gone.
  static std::unique_ptr<model::TFrame> Frame(TDialogProgram iProgram) {
    auto f = iProgram == dpStudio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
    f->SetName("Frame_Pickers");
    return f;
  }
  // A request as it went, without its session line.
  void ExpectRequests(const std::vector<TLines>& iExpected) {
    // The whole log is compared, order included, so an extra or repeated request fails as well as
    // a missing one. Emptying it afterwards means the next call sees only what was sent since.
    QCOMPARE(FServer.Requests(), iExpected);
    FServer.Forget();
  }

private slots:
  // Qt Test runs this once before the test slots. The C locale makes texts independent of the
  // machine's settings; divisionPickers switches it for its grouped numbers and puts it back.
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    ScriptDatabase(FServer);
    FConnection = FServer.Connection();
  }
  // Qt Test runs this before each test slot. The prompt's Answer is not reset here and stays as
  // the last test left it, so a test that lets a picker ask a question sets the answer first.
  void init() {
    FServer.Forget();
    FPrompt.Messages.clear();
    FPrompt.Questions.clear();
  }

  void choiceListsFindTheirValue() {
    // The arguments of Fill are the rows, the value to find, the way to compare, and whether the
    // first row is taken when nothing matches. Current is the row found, or -1.
    TChoiceList l;
    l.Fill(Choices({"a", "B", "b", "B"}), "B", mtExact, false);
    QCOMPARE(l.Current, 3);  // the last equal row
    // Exact matching tells "b" from "B", and without the fallback the list is left with no current
    // row. The next call differs only in the last argument and lands on row 0.
    l.Fill(Choices({"a", "B"}), "b", mtExact, false);
    QCOMPARE(l.Current, -1);
    l.Fill(Choices({"a", "B"}), "b", mtExact, true);
    QCOMPARE(l.Current, 0);
    l.Fill(Choices({"a", "B"}), "b", mtCaseless, false);
    QCOMPARE(l.Current, 1);
    // The blanks around the searched value are dropped before the caseless comparison, so "  b "
    // finds "B" in row 1.
    l.Fill(Choices({"a", "B"}), "  b ", mtTrimCaseless, false);
    QCOMPARE(l.Current, 1);
    // The fallback needs a row to fall back to. With no rows Current must stay -1 even though the
    // last argument asks for the first.
    l.Fill({}, "x", mtExact, true);
    QCOMPARE(l.Current, -1);
    // Sorting ignores letter case. By character code "C" would come before "a" and "b".
    QCOMPARE(Texts({Sorted(Choices({"b", "C", "a"})), -1}), (QStringList{"a", "b", "C"}));
  }

  void viewsPassTheModelTester() {
    auto frame = Frame(dpStudio);
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    TPickerDialog dialog(TreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Region=Countries", "Sales"),
                         nullptr);
    // The testers are made before the selection changes, so they watch the models while the right
    // list is refilled. Being declared after the dialog, they are also destroyed before its
    // models.
    QAbstractItemModelTester left(dialog.LeftView->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester right(dialog.View->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    dialog.show();
    // The left rows are Day, Month, Product, Region, so row 2 is Product, whose only tree is
    // Groups. The dialog has to be shown first, because the studio's picker does not reload the
    // trees until then.
    dialog.LeftView->setCurrentIndex(dialog.LeftView->model()->index(2, 0));
    QCOMPARE(ShownRows(*dialog.View), (QStringList{"Groups"}));
    dialog.hide();
  }

  // ---- the studio's model object pickers ----

  void studioTablePicker() {
    auto frame = Frame(dpStudio);
    auto* view = new TDouble("TIntTableView", "TableView1", frame.get());
    auto picker = TableReference(Context(dpStudio), model::TInspectorTarget(view), "Plan");
    // Making the picker already sends the lookup; no dialog has to be shown for the list to be
    // filled.
    ExpectRequests({{"SHOW TABLES"}});
    QCOMPARE(Texts(picker->List), (QStringList{"budget", "Plan", "Sales"}));
    QCOMPARE(ChosenText(picker->List), QString("Plan"));
    // Preselection counts letter case: nothing equal focuses the first row.
    QCOMPARE(ChosenText(TableReference(Context(dpStudio), model::TInspectorTarget(view), "plan")->List),
             QString("budget"));
    // The index counts in the sorted list budget, Plan, Sales, not in the server's order, where
    // Sales is row 0. Choosing writes nothing by itself; the property and the frame's modified
    // mark follow from Accept.
    picker->Choose(2);
    QVERIFY(picker->Accept());
    QCOMPARE(view->Value("Table").toString(), QString("Sales"));
    QVERIFY(frame->Modified());
    // The dialog takes over the picker it is given, so checks after this go through the dialog.
    // The value to preselect is passed as an argument.
    TPickerDialog dialog(TableReference(Context(dpStudio), model::TInspectorTarget(view), "Sales"), nullptr);
    QCOMPARE(dialog.objectName(), QString("EditorTableReferenceForm"));
    QCOMPARE(dialog.View->objectName(), QString("GridTablesView"));
    QCOMPARE(dialog.View->property("ColumnNames").toStringList(), QStringList{"GridTablesViewTable"});
    QCOMPARE(dialog.View->model()->headerData(0, Qt::Horizontal).toString(), QString("Table"));
    // A table picker offers no None, and the pointer to the button is then null. Code that uses
    // ButtonNone must test it first.
    QVERIFY(!dialog.ButtonNone);
    testing::Shoot(dialog, "studio-table-picker");
  }

  void studioTreePickers() {
    auto frame = Frame(dpStudio);
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    // With a table: its dimensions and the calendar ones its fixed day field admits, sorted;
    // no clock dimension, which a day does not convert to.
    auto picker = TreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Region=Countries", "Sales");
    // The requests go out in this order: the table's fields, all dimensions to find the converts,
    // and then the trees of the preselected dimension. The dimension is the part of
    // "Region=Countries" before the equals sign, the tree the part after it.
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"},
                    {"SHOW DIMENSIONS"},
                    {"SHOW TREES", "DIMENSION=Region", "MAXRECORDS=0"}});
    QCOMPARE(Texts(picker->Left), (QStringList{"Day", "Month", "Product", "Region"}));
    QCOMPARE(ChosenText(picker->Left), QString("Region"));
    // Unlike the dimensions on the left, the trees keep the server's order, so Regions stays
    // before Countries.
    QCOMPARE(Texts(picker->List), (QStringList{"Regions", "Countries"}));
    QCOMPARE(ChosenText(picker->List), QString("Countries"));
    // Not shown yet: a new dimension does not reload the trees.
    picker->ChooseLeft(2);
    QCOMPARE(FServer.Requests().size(), std::size_t(0));
    QCOMPARE(Texts(picker->List), (QStringList{"Regions", "Countries"}));
    // From here on a change on the left reloads the trees. The left already stands on row 2, so
    // the test goes to row 3, Region, and back to row 2, Product, which gives two reloads to
    // count.
    picker->SetShown(true);
    picker->ChooseLeft(3);
    picker->ChooseLeft(2);
    ExpectRequests(
        {{"SHOW TREES", "DIMENSION=Region", "MAXRECORDS=0"}, {"SHOW TREES", "DIMENSION=Product", "MAXRECORDS=0"}});
    // Countries does not exist in Product, so the refilled list falls back to its first row.
    QCOMPARE(ChosenText(picker->List), QString("Groups"));
    QVERIFY(picker->Accept());
    // The property stores dimension and tree joined by an equals sign, while the dialog result
    // passes on the tree's name alone.
    QCOMPARE(tree->Value("Tree").toString(), QString("Product=Groups"));
    QCOMPARE(inspector::DialogResults().Text, QString("Groups"));

    // Without a table: every dimension; a stored dimension that is gone focuses the first.
    auto all = TreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Gone=Regions", "");
    // An empty table name skips the request for its fields and the filter by group. Gone is not
    // among the dimensions, so the first in sorted order, Day, is taken, and it is Day whose trees
    // are asked for.
    ExpectRequests({{"SHOW DIMENSIONS"}, {"SHOW TREES", "DIMENSION=Day", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(all->Left), QString("Day"));
    // No trees came back for Day. An empty list has nothing to fall back to, so Accept refuses
    // with a message instead of writing a dimension without a tree.
    QVERIFY(all->List.Items.empty());
    QVERIFY(!all->Accept());
    QCOMPARE(FPrompt.Messages.takeLast(), QString("No tree selected."));

    // The tree filter's picker: every dimension, its Reference written.
    auto* filter = new TDouble("TIntTreeFilter", "TreeFilter1", frame.get());
    // This picker gets no value as an argument but reads the filter's own Reference, which
    // therefore has to be set before the picker is made.
    filter->SetValue("Reference", "Region=Regions");
    auto f = TreeFilterReference(Context(dpStudio), model::TInspectorTarget(filter));
    ExpectRequests({{"SHOW DIMENSIONS"}, {"SHOW TREES", "DIMENSION=Region", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(f->List), QString("Regions"));
    f->Choose(1);
    QVERIFY(f->Accept());
    QCOMPARE(filter->Value("Reference").toString(), QString("Region=Countries"));
    TPickerDialog dialog(TreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Region=Countries", "Sales"),
                         nullptr);
    // The pointer is tested before its name is read, since only a picker with two lists has a
    // splitter. The short circuit turns a missing one into a failed check rather than a crash.
    QVERIFY(dialog.Splitter && dialog.Splitter->objectName() == "SplitterDimensions");
    QCOMPARE(dialog.LeftView->objectName(), QString("GridDimensionsView"));
    QCOMPARE(dialog.View->objectName(), QString("GridTreesView"));
    testing::Shoot(dialog, "studio-tree-picker");
    TPickerDialog filterDialog(TreeFilterReference(Context(dpStudio), model::TInspectorTarget(filter)), nullptr);
    QCOMPARE(filterDialog.objectName(), QString("EditorTreeFilterReferenceForm"));
    testing::Shoot(filterDialog, "studio-tree-filter-picker");
  }

  void studioSubtreeSubtableAndDimensionPickers() {
    auto frame = Frame(dpStudio);
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    // Without a dimension or a tree: nothing asked, nothing to choose, None still empties.
    tree->SetValue("Subtree", "West");
    // The dimension is empty while the tree is given; one missing part is enough to send no
    // request. The stored West is still in the property, which is what None is to clear below.
    auto empty = SubtreeReference(Context(dpStudio), model::TInspectorTarget(tree), "", "Regions", "West");
    QVERIFY(FServer.Requests().empty() && empty->List.Items.empty());
    QVERIFY(!empty->Accept());
    QCOMPARE(FPrompt.Messages.takeLast(), QString("No subtree selected."));
    // None works on an empty list, where Accept refuses. It empties the property, and the result
    // text becomes the general word Subtree, not an empty string.
    QVERIFY(empty->AcceptNone());
    QCOMPARE(tree->Value("Subtree").toString(), QString());
    QCOMPARE(inspector::DialogResults().Text, QString("Subtree"));
    auto subtrees = SubtreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Region", "Regions", "North");
    ExpectRequests({{"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[Regions]"}});
    QCOMPARE(Texts(subtrees->List), (QStringList{"east", "North", "West"}));
    QCOMPARE(ChosenText(subtrees->List), QString("North"));
    QVERIFY(subtrees->Accept());
    QCOMPARE(tree->Value("Subtree").toString(), QString("North"));

    auto* view = new TDouble("TIntTableView", "TableView1", frame.get());
    // No subtable is stored, and the studio then selects the first row of the sorted list.
    // Accepting at once would therefore write Actuals.
    auto subtables = SubtableReference(Context(dpStudio), model::TInspectorTarget(view), "Sales", "");
    ExpectRequests({{"SHOW SUBTABLES", "TABLE=[Sales]"}});
    QCOMPARE(Texts(subtables->List), (QStringList{"Actuals", "Year2024"}));
    QCOMPARE(ChosenText(subtables->List), QString("Actuals"));
    QVERIFY(subtables->AcceptNone());
    QCOMPARE(inspector::DialogResults().Text, QString("Subtable"));
    // A table name of blanks counts as no table: the list stays empty and, as the next check
    // shows, no request is sent.
    QVERIFY(SubtableReference(Context(dpStudio), model::TInspectorTarget(view), " ", "")->List.Items.empty());
    QVERIFY(FServer.Requests().empty());

    // The dimension picker writes Reference where the class has it, else Dimension.
    auto* filter = new TDouble("TIntItemsFilter", "Filter1", frame.get());
    auto dimensions = DimensionReference(Context(dpStudio), model::TInspectorTarget(filter), "Product");
    ExpectRequests({{"SHOW DIMENSIONS"}});
    // With no table to limit it this list holds Hour as well, and it keeps the server's order
    // instead of sorting, so row 0 is Region.
    QCOMPARE(Texts(dimensions->List), (QStringList{"Region", "Product", "Day", "Month", "Hour"}));
    QCOMPARE(ChosenText(dimensions->List), QString("Product"));
    dimensions->Choose(0);
    QVERIFY(dimensions->Accept());
    QCOMPARE(filter->Value("Reference").toString(), QString("Region"));
    // The class is put together by hand with Dimension as the one property added to it. Without a
    // Reference to write, the picker has to use Dimension, which the next steps check.
    model::TComponentClass importClass{"TIntImportDimension", "Import", "", model::ComponentVocabulary(), nullptr};
    importClass.Properties.push_back(model::StringProperty("Dimension"));
    auto* import = new model::TComponent(importClass, frame.get());
    import->SetName("Import1");
    // Nothing is stored and nothing is chosen by hand: the fallback to the first row is enough for
    // Accept to write Region.
    auto d = DimensionReference(Context(dpStudio), model::TInspectorTarget(import), "");
    QVERIFY(d->Accept());
    QCOMPARE(import->Value("Dimension").toString(), QString("Region"));

    // The table's dimension fields, in the server's order.
    auto* map = new TDouble("TIntMapChart", "MapChart1", frame.get());
    map->SetValue("Table", "Sales");
    // The table name is read from the component, so it is set first. Emptying the log after that
    // leaves only the picker's own request for the comparison.
    FServer.Forget();
    auto tableDimensions = TableDimensionReference(Context(dpStudio), model::TInspectorTarget(map), "Day");
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}});
    // Only the rows of kind Dimension are kept, so Amount and Note drop out. No converts are added
    // either: Month is absent and SHOW DIMENSIONS is not asked.
    QCOMPARE(Texts(tableDimensions->List), (QStringList{"Region", "Product", "Day"}));
    QCOMPARE(ChosenText(tableDimensions->List), QString("Day"));
    QVERIFY(tableDimensions->Accept());
    QCOMPARE(map->Value("Reference").toString(), QString("Day"));

    TPickerDialog subtree(SubtreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Region", "Regions", ""),
                          nullptr);
    QVERIFY(subtree.ButtonNone && subtree.ButtonNone->objectName() == "ButtonNone");
    testing::Shoot(subtree, "studio-subtree-picker");
    TPickerDialog subtable(SubtableReference(Context(dpStudio), model::TInspectorTarget(view), "Sales", ""), nullptr);
    testing::Shoot(subtable, "studio-subtable-picker");
    TPickerDialog dimension(DimensionReference(Context(dpStudio), model::TInspectorTarget(filter), ""), nullptr);
    testing::Shoot(dimension, "studio-dimension-picker");
    TPickerDialog tableDimension(TableDimensionReference(Context(dpStudio), model::TInspectorTarget(map), ""), nullptr);
    QCOMPARE(tableDimension.objectName(), QString("EditorTableDimensionReferenceForm"));
    testing::Shoot(tableDimension, "studio-table-dimension-picker");
  }

  void failedListsTellTheirMessage() {
    TScriptedServer down;
    // The single word covers the requests of all the pickers below, as each of them begins with
    // SHOW.
    down.Fail({"SHOW"});
    client::TConnection c = down.Connection();
    // Both contexts use the plain runner, so they differ only in the program. The connection is
    // held by address and has to live as long as the pickers made from them.
    const TPickerContext studio{&FRunner, &c, &FPrompt, dpStudio}, presenter{&FRunner, &c, &FPrompt, dpPresenter};
    auto frame = Frame(dpStudio);
    auto* view = new TDouble("TIntTableView", "TableView1", frame.get());
    // The stored table lets the end of the loop prove that refused pickers left it alone, and it
    // gives the table dimension picker a table to ask about.
    view->SetValue("Table", "Sales");
    const model::TInspectorTarget t(view);
    // The pickers are listed as functions and made inside the loop, so each one fails on its own
    // lookup. The tree picker reports its dimension, not its tree, because the left list is
    // checked first and is already empty.
    for (const auto& [make, message] : std::vector<std::pair<TMake, QString>>{
             {[&] { return TableReference(studio, t, "Sales"); }, "No table selected."},
             {[&] { return DimensionReference(studio, t, ""); }, "No dimension selected."},
             {[&] { return TreeReference(studio, t, "Region=Main", "Sales"); }, "No dimension selected."},
             {[&] { return SubtableReference(studio, t, "Sales", ""); }, "No subtable selected."},
             {[&] { return TableDimensionReference(presenter, t, ""); }, "Nothing selected."},
         }) {
      const auto picker = make();
      QVERIFY(picker->List.Items.empty());
      QVERIFY(!picker->Accept());
      QCOMPARE(FPrompt.Messages.takeLast(), message);
    }
    // Nothing was written.
    QCOMPARE(view->Value("Table").toString(), QString("Sales"));
    // Setting the property directly did not mark the frame, so a mark found here could only come
    // from one of the refused pickers.
    QVERIFY(!frame->Modified());
    // The presenter's table picker asks itself and shows the failure.
    FPrompt.Messages.clear();
    // This runner is given the prompt and reports the failure there while the picker is being
    // made. Exactly one message is expected, since Accept is not called.
    data::TUiRunner shows(&FPrompt);
    TPickerContext own{&shows, &c, &FPrompt, dpPresenter};
    QVERIFY(TableReference(own, model::TInspectorTarget(view), "")->List.Items.empty());
    QCOMPARE(FPrompt.Messages, QStringList{"Error: Not scripted."});
  }

  // ---- the presenter's choosers ----

  void presenterChoosers() {
    auto frame = Frame(dpPresenter);
    auto* table = new TDouble("TIntTable", "Table1", frame.get());
    auto tables = TableReference(Context(dpPresenter), model::TInspectorTarget(table), "budget");
    ExpectRequests({{"SHOW TABLES"}});
    // The presenter puts the caption in brackets after the name. An empty caption adds nothing,
    // while a caption equal to the name is still shown, as in "Plan (Plan)".
    QCOMPARE(Texts(tables->List), (QStringList{"budget", "Plan (Plan)", "Sales (Sales figures)"}));
    QCOMPARE(ChosenText(tables->List), QString("budget"));
    // Nothing equal: nothing selected, "Nothing selected.".
    auto none = TableReference(Context(dpPresenter), model::TInspectorTarget(table), "Budget");
    // "Budget" differs from "budget" in case alone. The studio's table picker would fall back to
    // the first row; the presenter's leaves nothing selected, so OK cannot write a table the user
    // did not pick.
    QCOMPARE(none->List.Current, -1);
    QVERIFY(!none->Accept());
    QCOMPARE(FPrompt.Messages.takeLast(), QString("Nothing selected."));
    tables->Choose(2);
    QVERIFY(tables->Accept());
    // What is written is the bare name, although the row chosen reads "Sales (Sales figures)".
    // Shown text and stored value must be kept apart.
    QCOMPARE(table->Value("Table").toString(), QString("Sales"));

    auto dims = DimensionReference(Context(dpPresenter), model::TInspectorTarget(table), "Month");
    // The presenter sorts the dimensions, where the studio's dimension picker shows them as the
    // server sent them.
    QCOMPARE(Texts(dims->List), (QStringList{"Day", "Hour", "Month", "Product", "Region"}));
    QCOMPARE(ChosenText(dims->List), QString("Month"));

    // The tree chooser of a tree: the table's dimensions with the fixed ones, trees in brackets.
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    tree->SetValue("Table", "Sales");
    FServer.Forget();
    auto trees = TreeReference(Context(dpPresenter), model::TInspectorTarget(tree), "Region=Gone", "Sales");
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"},
                    {"SHOW DIMENSIONS"},
                    {"SHOW TREES", "DIMENSION=[Region]", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(trees->List), QString("Regions"));  // the stored tree is gone: the first
    trees->ChooseLeft(3);                                   // refilled at once, the first tree
    // The presenter reloads without SetShown having been called, unlike the studio. Product is row
    // 3 of this list, while in the studio's it is row 2.
    ExpectRequests({{"SHOW TREES", "DIMENSION=[Product]", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(trees->List), QString("Groups"));
    // A tree without a Tree: no dimension selected, no trees.
    auto emptyTree = TreeReference(Context(dpPresenter), model::TInspectorTarget(tree), "", "Sales");
    // With no stored dimension the left list has no current row, so there is no dimension to ask
    // trees for. Accept checks the left list first and names the dimension in its message.
    QCOMPARE(emptyTree->Left.Current, -1);
    QVERIFY(emptyTree->List.Items.empty());
    QVERIFY(!emptyTree->Accept());
    QCOMPARE(FPrompt.Messages.takeLast(), QString("No dimension selected."));

    // A button that replaces its text takes the choice.
    const model::TComponentClass& buttonClass = *testkinds::Presenter().Registry().Find("TIntButton");
    model::TComponent* button = buttonClass.Create(buttonClass, frame.get());
    button->SetName("Button1");
    button->SetValue("ReplaceText", true);
    button->SetValue("Text", "Pick");
    // ComponentSubtree takes dimension and tree from the component itself, so the property must be
    // set before the chooser is made.
    tree->SetValue("Tree", "Region=Regions");
    auto subtrees = ComponentSubtree(Context(dpPresenter), *tree, button, false);
    QVERIFY(subtrees->AcceptNone());
    // None passes the general word Subtree to the button, replacing "Pick".
    QCOMPARE(button->Value("Text").toString(), QString("Subtree"));
    auto subtables = ComponentSubtable(Context(dpPresenter), *tree, button, false);
    QCOMPARE(Texts(subtables->List), (QStringList{"Actuals", "Year2024"}));
    // The tree has no stored subtable, and the presenter selects nothing in that case. The
    // studio's subtable picker would stand on the first row.
    QCOMPARE(subtables->List.Current, -1);
    subtables->Choose(1);
    QVERIFY(subtables->Accept());
    QCOMPARE(tree->Value("Subtable").toString(), QString("Year2024"));
    QCOMPARE(button->Value("Text").toString(), QString("Year2024"));
    button->SetValue("ReplaceText", false);
    // This chooser has kept its selection of Product and Groups from before, so accepting it now
    // overwrites the Region=Regions set since. The button was not handed to it, and its text stays
    // Year2024.
    trees->Accept();
    QCOMPARE(button->Value("Text").toString(), QString("Year2024"));
    QCOMPARE(tree->Value("Tree").toString(), QString("Product=Groups"));

    // The functions refer to the local components and are run within this loop, while those still
    // exist. Each makes a fresh picker, which its dialog then takes over.
    for (const auto& [name, make] : std::vector<std::pair<QString, TMake>>{
             {"presenter-table-chooser",
              [&] { return TableReference(Context(dpPresenter), model::TInspectorTarget(table), "Sales"); }},
             {"presenter-dimension-chooser",
              [&] { return DimensionReference(Context(dpPresenter), model::TInspectorTarget(table), "Day"); }},
             {"presenter-table-dimension-chooser",
              [&] { return TableDimensionReference(Context(dpPresenter), model::TInspectorTarget(table), "Region"); }},
             {"presenter-tree-chooser",
              [&] {
                return TreeReference(Context(dpPresenter), model::TInspectorTarget(tree), "Region=Regions", "Sales");
              }},
             {"presenter-subtable-chooser",
              [&] { return ComponentSubtable(Context(dpPresenter), *tree, nullptr, false); }},
             {"presenter-subtree-chooser",
              [&] { return ComponentSubtree(Context(dpPresenter), *tree, nullptr, false); }},
         }) {
      TPickerDialog dialog(make(), nullptr);
      testing::Shoot(dialog, name);
    }
  }

  void phoneSubtableAndSubtreePickers() {
    auto frame = Frame(dpPresenter);
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    tree->SetValue("Table", "Sales");
    tree->SetValue("Subtable", "Actuals");
    tree->SetValue("Tree", "Region=Regions");
    tree->SetValue("Subtree", "West");
    // The dialog is created with new because it deletes itself on closing; as a local variable it
    // would be destroyed a second time at the end of the scope.
    auto* subtables = new TAppPickerDialog(ComponentSubtable(Context(dpPresenter), *tree, nullptr, true), nullptr);
    // The guard turns null when the dialog is destroyed, which makes it possible to ask about the
    // dialog after it has closed. The plain pointer must not be used from then on.
    QPointer<QDialog> guard(subtables);
    QCOMPARE(subtables->objectName(), QString("AppSubtableReferenceForm"));
    QCOMPARE(subtables->windowTitle(), QString("Subtable"));
    QCOMPARE(subtables->View->objectName(), QString("ListViewSubtables"));
    QCOMPARE(subtables->size(), QSize(496, 394));
    QVERIFY(subtables->testAttribute(Qt::WA_DeleteOnClose) && !subtables->isModal());
    subtables->show();
    QCOMPARE(ShownRows(*subtables->View), (QStringList{"Actuals", "Year2024"}));
    QCOMPARE(subtables->View->currentIndex().row(), 0);
    for (QPushButton* b : {subtables->ButtonNone, subtables->ButtonCancel, subtables->ButtonOK}) {
      // The three buttons share the width evenly. A width that does not divide by three leaves a
      // pixel over, so a difference of one is allowed.
      QCOMPARE(b->height(), 48);
      QVERIFY(std::abs(b->width() - subtables->ButtonOK->width()) <= 1);
    }
    QVERIFY(subtables->ButtonNone->x() < subtables->ButtonCancel->x() &&
            subtables->ButtonCancel->x() < subtables->ButtonOK->x());
    testing::Shoot(*subtables, "phone-subtable-picker");
    // Moving the current row in the view also moves the picker's choice, so the click on OK writes
    // Year2024 and not the preselected Actuals.
    subtables->View->setCurrentIndex(subtables->View->model()->index(1, 0));
    QTest::mouseClick(subtables->ButtonOK, Qt::LeftButton);
    QCOMPARE(tree->Value("Subtable").toString(), QString("Year2024"));
    // A dialog with this attribute is deleted through the event loop after it closes, so the check
    // has to wait instead of looking once.
    QTRY_VERIFY(!guard);  // freed when it closed

    auto* subtrees = new TAppPickerDialog(ComponentSubtree(Context(dpPresenter), *tree, nullptr, true), nullptr);
    guard = subtrees;
    QCOMPARE(subtrees->objectName(), QString("AppSubtreeReferenceForm"));
    QCOMPARE(subtrees->View->objectName(), QString("ListViewSubtrees"));
    subtrees->show();
    QCOMPARE(ChosenText(subtrees->Picker().List), QString("West"));
    testing::Shoot(*subtrees, "phone-subtree-picker");
    // Without a selection OK says so and the window stays.
    subtrees->View->selectionModel()->clear();
    // The picker keeps a current row of its own besides the view's selection. Both are cleared, so
    // OK finds nothing chosen on either side.
    subtrees->Picker().Choose(-1);
    QTest::mouseClick(subtrees->ButtonOK, Qt::LeftButton);
    QCOMPARE(FPrompt.Messages.takeLast(), QString("No subtree selected."));
    QVERIFY(guard && subtrees->isVisible());
    // Cancel closes and frees the window just as a successful OK does, but West must still be
    // stored afterwards.
    QTest::mouseClick(subtrees->ButtonCancel, Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(tree->Value("Subtree").toString(), QString("West"));
  }

  // ---- divisions ----

  void divisionPickers() {
    // Texts such as 1,000,000 need a locale that groups digits with commas, and the C locale does
    // not group. The last line of the test puts the C locale back for the slots that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (TDialogProgram program : {dpStudio, dpPresenter}) {
      auto frame = Frame(program);
      QStringList log;
      auto* chart = new TDouble(program == dpStudio ? "TIntChartView" : "TIntChart", "Chart1", frame.get());
      auto* value = new TDouble("TIntValue", "Value1", frame.get());
      auto* other = new TDouble("TIntLabel", "Label1", frame.get());
      // One shared log records the calls in order across the components. The label logs there too,
      // so a division offered to it would show up as an extra entry.
      for (TDouble* d : {chart, value, other}) d->Log = &log;
      const model::TComponentClass& buttonClass =
          *(program == dpStudio ? testkinds::Studio().Registry() : testkinds::Presenter().Registry())
               .Find("TIntButton");
      model::TComponent* button = buttonClass.Create(buttonClass, frame.get());
      button->SetName("Button1");
      button->SetValue(program == dpStudio ? "ReplaceCaption" : "ReplaceText", true);
      // A blank name addresses all components that take a division, not one named by a blank.
      auto all = DivisionPicker(Context(program), button, " ");
      // The studio shows plain digits and puts the grouped form in the detail column; the
      // presenter groups the text itself and leaves the detail empty. Default stands in row 0, so
      // 1000000 is row 4.
      QCOMPARE(Texts(all->List),
               program == dpStudio
                   ? (QStringList{"Default", "1000", "10000", "100000", "1000000", "1000000000"})
                   : (QStringList{"Default", "1,000", "10,000", "100,000", "1,000,000", "1,000,000,000"}));
      QCOMPARE(all->List.Items[4].Detail, program == dpStudio ? QString("1,000,000") : QString());
      if (program == dpPresenter) {
        // The presenter's chooser starts without a selection, so an immediate OK is refused.
        QVERIFY(!all->Accept());
        QCOMPARE(FPrompt.Messages.takeLast(), QString("Nothing selected."));
      }
      all->Choose(4);
      QVERIFY(all->Accept());
      // The call carries the plain number, whatever the row shows. The chart and the value each
      // get it once, in the order they were created, and the label gets none.
      QCOMPARE(log, (QStringList{"Chart1.ChangeDivision(1000000)", "Value1.ChangeDivision(1000000)"}));
      QCOMPARE(inspector::DialogResults().Text, QString("[1,000,000]"));
      // The presenter's chooser gives its button the text; the studio's action does (ButtonTest).
      QCOMPARE(button->Value(program == dpStudio ? "Caption" : "Text").toString(),
               program == dpStudio ? QString() : QString("[1,000,000]"));
      log.clear();
      // The component is found without regard to case: "value1" reaches Value1. Row 1 is 1000, and
      // the chart is no longer called.
      auto one = DivisionPicker(Context(program), button, "value1");
      one->Choose(1);
      one->Accept();
      QCOMPARE(log, QStringList{"Value1.ChangeDivision(1000)"});
      log.clear();
      // A name of no component applies nothing and still closes.
      auto nobody = DivisionPicker(Context(program), button, "Nobody");
      nobody->Choose(0);
      QVERIFY(nobody->Accept());
      QVERIFY(log.isEmpty());
      TPickerDialog dialog(DivisionPicker(Context(program), button, ""), nullptr);
      QCOMPARE(dialog.objectName(), QString("EditorDivisionForm"));
      QCOMPARE(dialog.windowTitle(), QString("Division"));
      testing::Shoot(dialog, program == dpStudio ? "studio-division-picker" : "presenter-division-chooser");
      if (program == dpPresenter) {
        // The phone's window is created with new and ended with close(), as it is the kind that
        // deletes itself on closing.
        auto* phone = new TAppPickerDialog(DivisionPicker(Context(program), button, "", true), nullptr);
        QCOMPARE(phone->objectName(), QString("AppDivisionForm"));
        QVERIFY(!phone->ButtonNone);
        testing::Shoot(*phone, "phone-division-picker");
        phone->close();
      }
    }
    QLocale::setDefault(QLocale::c());
  }

  // ---- fields ----

  void studioFieldPicker() {
    auto frame = Frame(dpStudio);
    auto* view = new TDouble("TIntTableView", "TableView1", frame.get());
    auto picker = std::make_unique<TFieldPicker>(Context(dpStudio), view, "Sales");
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}, {"SHOW DIMENSIONS"}});
    // Joins name and kind, so a single comparison covers the order, the choice of rows and their
    // kinds.
    auto names = [](const std::vector<TCheckRow>& iRows) {
      QStringList n;
      for (const TCheckRow& r : iRows) n << r.Name + ":" + r.Kind;
      return n;
    };
    // The fields stay in the server's order and are not sorted. The kinds are the server's words;
    // the view translates them for display.
    QCOMPARE(names(picker->Rows[cpFields]),
             (QStringList{"Region:Dimension", "Product:Dimension", "Day:Dimension", "Amount:Double", "Note:String"}));
    // The fixed date dimensions but the one the table holds already.
    QCOMPARE(names(picker->Rows[cpConverts]), (QStringList{"Month:Dimension"}));
    QCOMPARE(picker->Caption(), QString("Table: Sales"));
    picker->CheckKind(cpFields, "Double");
    // Unticking works on the whole page, whatever kind was ticked before. It also gives the steps
    // below a clean start.
    picker->UncheckAll(cpFields);
    QVERIFY(std::none_of(picker->Rows[cpFields].begin(), picker->Rows[cpFields].end(),
                         [](const TCheckRow& r) { return r.Checked; }));
    picker->CheckKind(cpFields, "Dimension");
    picker->CheckKind(cpFields, "Double");
    // The two calls before ticked Region, Product, Day and Amount. Toggling row 1 takes Product
    // out again, which leaves the three fields seen in the log.
    picker->Toggle(cpFields, 1);
    // An empty kind ticks all rows of the page, here just Month.
    picker->CheckKind(cpConverts, {});
    // The view has no filters, so Accept will ask. No only keeps it from connecting: the columns
    // are added all the same and Accept still succeeds.
    FPrompt.Answer = 1;  // No
    QVERIFY(picker->Accept());
    // Converts first, then the fields; no filters and No: not connected.
    QCOMPARE(view->OwnLog,
             (QStringList{
                 "TableView1.AddColumn(fkDimension,fcSum,Month,)", "TableView1.AddColumn(fkDimension,fcSum,Region,)",
                 "TableView1.AddColumn(fkDimension,fcSum,Day,)", "TableView1.AddColumn(fkDouble,fcSum,Amount,)"}));
    QCOMPARE(FPrompt.Questions.takeLast(), QString("No filters. Connect anyway?"));
    QVERIFY(frame->Modified());

    // A gauge takes numbers only and has no converts; with filters it connects without asking.
    auto* gauge = new TDouble("TIntGauge", "Gauge1", frame.get());
    // The filters must be there before Accept, which looks for them to decide whether to ask. The
    // name is enough; no such component exists in the frame.
    gauge->SetValue("Filters", QVariantList{QVariantMap{{"Name", "Filter1"}}});
    TFieldPickerDialog dialog(std::make_unique<TFieldPicker>(Context(dpStudio), gauge, "Sales"), nullptr);
    QCOMPARE(names(dialog.Picker().Rows[cpFields]), QStringList{"Amount:Double"});
    QVERIFY(!dialog.Picker().ConvertsShown());
    QVERIFY(!dialog.PageControl->isTabVisible(1));
    QCOMPARE(dialog.Views[cpFields]->property("ColumnNames").toStringList(),
             (QStringList{"GridFieldsViewSelected", "GridFieldsViewField", "GridFieldsViewKind"}));
    // The view shows the word Number for the kind Double, while the row keeps Double, and that is
    // what the ticking by kind compares.
    QCOMPARE(dialog.Views[cpFields]->model()->index(0, 2).data().toString(), QString("Number"));
    dialog.show();
    // A click toggles the row once the grid has moved there.
    QTest::mouseClick(dialog.Views[cpFields]->viewport(), Qt::LeftButton, {},
                      dialog.Views[cpFields]->visualRect(dialog.Views[cpFields]->model()->index(0, 1)).center());
    // The tick follows the move of the current row and comes after the click has been handled, so
    // the check waits for it.
    QTRY_VERIFY(dialog.Picker().Rows[cpFields][0].Checked);
    testing::Shoot(dialog, "studio-field-picker");
    dialog.DoOK();
    QCOMPARE(gauge->OwnLog, (QStringList{"Gauge1.AddField(fkDouble,fcSum,Amount,)", "Gauge1.Connect"}));
    // The earlier question was taken out of the list when it was checked, so an empty list proves
    // that the gauge connected without asking.
    QVERIFY(FPrompt.Questions.isEmpty());
    // A map chart is not connected; nothing ticked: no add, no connect, still modified.
    auto* map = new TDouble("TIntMapChart", "Map1", frame.get());
    // The accepted pickers before this have marked the frame. Clearing the mark shows that Accept
    // sets it even when nothing is ticked.
    frame->SetModified(false);
    QVERIFY(TFieldPicker(Context(dpStudio), map, "Sales").Accept());
    QVERIFY(map->OwnLog.isEmpty() && frame->Modified());
    // Another class: empty lists.
    auto* label = new TDouble("TIntLabel", "Label1", frame.get());
    TFieldPicker other(Context(dpStudio), label, "Sales");
    // A class the picker does not know gets two empty pages instead of an error, although the
    // table itself has fields.
    QVERIFY(other.Rows[cpFields].empty() && other.Rows[cpConverts].empty());
    TFieldPickerDialog full(std::make_unique<TFieldPicker>(Context(dpStudio), view, "Sales"), nullptr);
    full.PageControl->setCurrentIndex(1);
    testing::Shoot(full, "studio-field-picker-converts");
  }

  void presenterFieldChooser() {
    auto frame = Frame(dpPresenter);
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    TFieldPickerDialog dialog(std::make_unique<TFieldPicker>(Context(dpPresenter), tree, "Sales"), nullptr);
    // A tree: numbers and texts, no converts, asked no SHOW DIMENSIONS.
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}});
    // The presenter shows name and kind in one text. Region, Product and Day are missing because a
    // tree takes only numbers and texts here.
    QCOMPARE(ShownRows(*dialog.Views[cpFields]), (QStringList{"Amount (Number)", "Note (Text)"}));
    QVERIFY(!dialog.PageControl->isTabVisible(1));
    dialog.Picker().CheckKind(cpFields, {});
    // With Yes the tree is connected, and that comes last in the log, after both columns have been
    // added.
    FPrompt.Answer = 0;  // Yes
    dialog.DoOK();
    QCOMPARE(tree->OwnLog, (QStringList{"Tree1.AddColumn(fkDouble,fcSum,Amount,)",
                                        "Tree1.AddColumn(fkString,fcSum,Note,)", "Tree1.Connect"}));
    QCOMPARE(FPrompt.Questions.takeLast(), QString("No filters. Connect anyway?"));
    // A spark grid: dimensions become columns or values; never connected here.
    auto* spark = new TDouble("TIntSpark", "Spark1", frame.get());
    TFieldPickerDialog sparkDialog(std::make_unique<TFieldPicker>(Context(dpPresenter), spark, "Sales"), nullptr);
    // Day appears among the converts here, though the table has it as a field. For the studio's
    // table view the same page leaves it out and lists only Month.
    QCOMPARE(ShownRows(*sparkDialog.Views[cpConverts]), (QStringList{"Day (Dimension)", "Month (Dimension)"}));
    sparkDialog.Picker().CheckKind(cpConverts, {});
    sparkDialog.DoOK();
    QCOMPARE(spark->OwnLog,
             (QStringList{"Spark1.AddColumnOrValue(fkDimension,Day,)", "Spark1.AddColumnOrValue(fkDimension,Month,)"}));
    // The answer outlives the test, so No is put back in place of the Yes set above.
    FPrompt.Answer = 1;
    testing::Shoot(sparkDialog, "presenter-field-chooser");
  }

  void studioTableFilterDialogs() {
    auto frame = Frame(dpStudio);
    // The picker needs a real filter panel and not a double, so the frame creates it by class
    // name. The cast gives null for another class, and the next check stops the test before the
    // pointer is used.
    auto* panel =
        qobject_cast<model::TTableFilterPanel*>(frame->CreateComponent("TIntTableFilter", *frame, "TableFilter1"));
    QVERIFY(panel);
    panel->SetValue("Table", "Sales");
    // Product is filtered from the start, so it must be missing from the dimensions offered below.
    // The log is emptied afterwards to leave only the picker's own requests.
    QVERIFY(panel->AddFilter("Product", ""));
    FServer.Forget();
    auto picker = std::make_unique<TTableFilterPicker>(Context(dpStudio), panel);
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}, {"SHOW DIMENSIONS"}});
    QCOMPARE(picker->Caption(), QString("Table: Sales"));
    QStringList dims, converts;
    for (const TCheckRow& r : picker->Rows[cpFields]) dims << r.Name;
    for (const TCheckRow& r : picker->Rows[cpConverts]) converts << r.Name;
    QCOMPARE(dims, (QStringList{"Region", "Day"}));
    QCOMPARE(converts, QStringList{"Month"});
    // A tree chosen ticks the row; None clears it and keeps the tick.
    QStringList asked;
    // Stands in for the tree dialog: it records the dimension and the tree passed in, then writes
    // the new tree back and returns true for a choice made. The first call answers Regions, later
    // ones an empty tree, as None would.
    picker->AskTree = [&](const QString& iDimension, QString& ioTree) {
      asked << iDimension + ":" + ioTree;
      ioTree = asked.size() == 1 ? "Regions" : "";
      return true;
    };
    picker->ChooseTree(cpFields, 0);
    QVERIFY(picker->Rows[cpFields][0].Checked);
    QCOMPARE(picker->Rows[cpFields][0].Tree, QString("Regions"));
    picker->ChooseTree(cpFields, 0);
    QVERIFY(picker->Rows[cpFields][0].Checked && picker->Rows[cpFields][0].Tree.isEmpty());
    // The second call receives Regions, so the picker hands over the row's present tree and not an
    // empty one.
    QCOMPARE(asked, (QStringList{"Region:", "Region:Regions"}));
    // Region was already ticked by the choice of a tree. Ticking Day and Month as well gives one
    // convert and two dimensions to be added.
    picker->Toggle(cpFields, 1);
    picker->Toggle(cpConverts, 0);
    // The dialog takes over the picker, and the local pointer is null from here on. The function
    // set as AskTree refers to a local list that is declared earlier and so outlives the dialog.
    TTableFilterDialog dialog(std::move(picker), nullptr);
    QCOMPARE(dialog.Views[cpFields]->property("ColumnNames").toStringList(),
             (QStringList{"GridDimensionsViewSelected", "GridDimensionsViewDimension", "GridDimensionsViewTree"}));
    testing::Shoot(dialog, "studio-table-filter-dialog");
    dialog.DoOK();
    // Converts first, then the dimensions, each a filter of the panel.
    QStringList references;
    for (model::TComponent* c : panel->Controls()) references << c->Value("Reference").toString();
    // Product was there before the dialog. Month comes next as the convert, followed by Region and
    // Day in list order.
    QCOMPARE(references, (QStringList{"Product", "Month", "Region", "Day"}));
    QVERIFY(LastAddedTableFilter() && LastAddedTableFilter()->Value("Reference") == "Day");
    QVERIFY(frame->Modified());
    // A panel that filters every dimension opens empty; only converts ticked: no last filter.
    TTableFilterPicker full(Context(dpStudio), panel);
    // The panel now filters Product, Month, Region and Day, so nothing is left to offer on either
    // page.
    QVERIFY(full.Rows[cpFields].empty() && full.Rows[cpConverts].empty());
    // Making a new picker already clears the last added filter, before Accept is called. Whoever
    // needs that filter has to read it before the next picker is made.
    QVERIFY(!LastAddedTableFilter());
    full.Accept();
    QVERIFY(!LastAddedTableFilter());

    // The tree of a row: the dimension's trees, found without regard to case; None gives "".
    auto trees = TableFilterTreeReference(Context(dpStudio), "Region", "countries");
    // The log was last emptied before the picker above was made, so its two lookups stand first.
    // The tree picker is given the dimension by name and adds only the request for the trees.
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"},
                    {"SHOW DIMENSIONS"},
                    {"SHOW TREES", "DIMENSION=Region", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(trees->List), QString("Countries"));
    QVERIFY(trees->Accept());
    QCOMPARE(inspector::DialogResults().Text, QString("Countries"));
    QVERIFY(trees->AcceptNone());
    // None leaves an empty result text here, unlike the subtree picker, whose None gives the word
    // Subtree. The row's tree is taken from this text, so a word would be read as a tree.
    QCOMPARE(inspector::DialogResults().Text, QString());
    TPickerDialog treeDialog(TableFilterTreeReference(Context(dpStudio), "Region", ""), nullptr);
    QCOMPARE(treeDialog.windowTitle(), QString("Region"));
    testing::Shoot(treeDialog, "studio-table-filter-tree-picker");
    // The presenter's: sorted, found exactly.
    auto presenterTrees = TableFilterTreeReference(Context(dpPresenter), "Region", "Regions");
    // The server sends Regions first; the presenter sorts, while the studio's list falls under its
    // own rule of keeping the order.
    QCOMPARE(Texts(presenterTrees->List), (QStringList{"Countries", "Regions"}));
    QCOMPARE(ChosenText(presenterTrees->List), QString("Regions"));
  }

  void fieldFilterReference() {
    for (TDialogProgram program : {dpStudio, dpPresenter}) {
      auto frame = Frame(program);
      auto* filter = new TDouble("TIntFieldFilter", "FieldFilter1", frame.get());
      // The double gets its filter kind by hand. The stored FilterKind, set two lines below,
      // decides which of the two radio buttons the dialog checks.
      filter->Kind = model::fkFieldFilter;
      filter->SetValue("Reference", "Amount");
      filter->SetValue("FilterKind", "fkNumber");
      TFieldFilterDialog dialog(program, FPrompt, filter, nullptr);
      QCOMPARE(dialog.objectName(), QString("EditorFieldFilterReferenceForm"));
      QCOMPARE(dialog.EditField->text(), QString("Amount"));
      QVERIFY(dialog.EditNumber->isChecked() && !dialog.EditText->isChecked());
      testing::Shoot(dialog,
                     program == dpStudio ? "studio-field-filter-reference" : "presenter-field-filter-reference");
      // A name of blanks is refused like an empty one, and the dialog stays usable for the second
      // attempt.
      dialog.EditField->setText("   ");
      QVERIFY(!dialog.DoOK());
      QCOMPARE(FPrompt.Messages.takeLast(), QString("Field is empty."));
      // The blanks around the name separate the two programs: the studio trims it to "Note", the
      // presenter stores it as typed.
      dialog.EditField->setText(" Note ");
      dialog.EditText->setChecked(true);
      dialog.show();
      // Return in the edit field has the effect of OK, so the properties are written without a
      // click on the button.
      QTest::keyClick(dialog.EditField, Qt::Key_Return);
      QVERIFY(dialog.result() == QDialog::Accepted);
      QCOMPARE(filter->Value("Reference").toString(), program == dpStudio ? QString("Note") : QString(" Note "));
      QCOMPARE(filter->Value("FilterKind").toString(), QString("fkText"));
    }
  }

  // ---- worksheet objects ----

  void worksheetPickers() {
    auto frame = Frame(dpStudio);
    auto* query = new TDouble("TIntADOQuery", "Query1", frame.get());
    auto* memory = new TDouble("TIntLocalTable", "Memory1", frame.get());
    // The double's field names are what the pickers of fields below list for this data set.
    memory->Fields = {"Name", "Amount"};
    auto* noSystem = new model::TComponent(*testkinds::Studio().Registry().Find("TIntLabel"), frame.get());
    noSystem->SetName("Label1");
    auto* import = new TDouble("TIntImportTable", "Import1", frame.get());
    auto datasets = DatasetReference(Context(dpStudio), import);
    // Only data sets are listed, in the order they were created. The label and the import
    // component itself are left out.
    QCOMPARE(Texts(datasets->List), (QStringList{"Query1", "Memory1"}));
    datasets->Choose(1);
    QVERIFY(datasets->Accept());
    QCOMPARE(import->Value("Dataset").toString(), QString("Memory1"));
    QVERIFY(FServer.Requests().empty());  // no request for worksheet objects

    // A field's lookup: every data set but its own; the result field of that data set.
    auto lookup = LookupDatasetReference(Context(dpStudio), model::TInspectorTarget(query));
    // Query1 is the target, and a data set cannot be offered as its own lookup, so Memory1 is the
    // only row and is selected at once.
    QCOMPARE(Texts(lookup->List), (QStringList{"Memory1"}));
    QVERIFY(lookup->Accept());
    QCOMPARE(query->Value("LookupDataSet").toString(), QString("Memory1"));
    // The fields come from the data set stored in LookupDataSet, so the lookup must have been
    // accepted before. The caption still names the target, Query1.
    auto result = LookupResultField(Context(dpStudio), model::TInspectorTarget(query));
    QCOMPARE(Texts(result->List), (QStringList{"Name", "Amount"}));
    QCOMPARE(result->Look().Caption + result->Look().CaptionSuffix, QString("Result Field: Query1"));
    // Clearing the lookup data set takes away the source of the result fields. A picker made after
    // that has an empty list, refuses OK and still accepts None.
    QVERIFY(lookup->AcceptNone());
    auto noLookup = LookupResultField(Context(dpStudio), model::TInspectorTarget(query));
    QVERIFY(noLookup->List.Items.empty());
    QVERIFY(!noLookup->Accept());
    QCOMPARE(FPrompt.Messages.takeLast(), QString("No field selected."));
    QVERIFY(noLookup->AcceptNone());
    auto sorted = SortedFieldReference(Context(dpStudio), memory);
    QCOMPARE(Texts(sorted->List), (QStringList{"Name", "Amount"}));

    auto* database = new TDouble("TIntADODatabase", "Database1", frame.get());
    auto databases = ADODatabaseReference(Context(dpStudio), query);
    QCOMPARE(Texts(databases->List), QStringList{"Database1"});
    (void)database;

    // Scripts of the frame; an item of a collection lists nothing.
    auto* script = new TDouble("TIntScript", "Script1", frame.get());
    (void)script;
    auto scripts = ScriptReference(Context(dpStudio), model::TInspectorTarget(frame.get()), "");
    QCOMPARE(Texts(scripts->List), QStringList{"Script1"});
    // The target is item 0 of the query's collection Values and not a component, so the frame's
    // Script1 is not listed for it.
    QVERIFY(ScriptReference(Context(dpStudio), model::TInspectorTarget(query, "Values", 0), "")->List.Items.empty());

    auto* pivot = new TDouble("TIntPivot", "Pivot1", frame.get());
    pivot->SetValue("Table", "Sales");
    auto* chartView = new TDouble("TIntPivotChartView", "PivotChartView1", frame.get());
    chartView->SetValue("Pivot", "Deleted");
    auto pivots = PivotReference(Context(dpStudio), chartView);
    // The detail column shows the pivot's table, which helps to tell several pivots apart.
    QCOMPARE(pivots->List.Items[0].Detail, QString("Sales"));
    QCOMPARE(pivots->List.Current, 0);  // its pivot was deleted: the first

    auto* sheet = new TDouble("TIntSpreadSheet", "Sheet1", frame.get());
    sheet->Names = {"Total", "Rate"};
    auto* waterfall = new TDouble("TIntSpreadSheetWaterfall", "Waterfall1", frame.get());
    // The value is a pair again: the sheet on the left of the equals sign, the defined name on the
    // right. Accept writes the pair back, and the result text carries the name alone.
    auto names = DefinedNameReference(Context(dpStudio), model::TInspectorTarget(waterfall), "Sheet1=Rate");
    QCOMPARE(ChosenText(names->Left), QString("Sheet1"));
    QCOMPARE(ChosenText(names->List), QString("Rate"));
    QVERIFY(names->Accept());
    QCOMPARE(waterfall->Value("DefinedName").toString(), QString("Sheet1=Rate"));
    QCOMPARE(inspector::DialogResults().Text, QString("Rate"));

    // The chart picker writes nothing and marks nothing.
    frame->SetModified(false);
    auto charts = ChartReference(Context(dpStudio), frame.get());
    QCOMPARE(Texts(charts->List), QStringList{"Waterfall1"});
    QVERIFY(charts->Accept());
    QCOMPARE(inspector::DialogResults().Text, QString("Waterfall1"));
    QVERIFY(!frame->Modified());

    // Drill-down filters: items and tree filters, the reference's "=" as "/".
    auto* items = new TDouble("TIntItemsFilter", "Filter1", frame.get());
    items->SetValue("Reference", "Region");
    auto* treeFilter = new TDouble("TIntTreeFilter", "Filter2", frame.get());
    treeFilter->Kind = model::fkTreeFilter;
    treeFilter->SetValue("Reference", "Region=Regions");
    auto* field = new TDouble("TIntFieldFilter", "Filter3", frame.get());
    // A field filter is no target for a drill-down, so Filter3 must not appear in the lists below.
    field->Kind = model::fkFieldFilter;
    auto* column = new TDouble("TIntTableColumn", "Column1", frame.get());
    // The stored name is compared without its outer blanks and without regard to case, so "
    // filter2 " finds Filter2. Accept then writes the name as the component spells it.
    auto drill = DrilldownReference(Context(dpStudio), model::TInspectorTarget(column), " filter2 ");
    QCOMPARE(Texts(drill->List), (QStringList{"Filter1", "Filter2"}));
    QCOMPARE(drill->List.Items[1].Detail, QString("Region/Regions"));
    QCOMPARE(ChosenText(drill->List), QString("Filter2"));
    QVERIFY(drill->Accept());
    QCOMPARE(column->Value("DrilldownFilter").toString(), QString("Filter2"));
    auto presenterDrill = DrilldownReference(Context(dpPresenter), model::TInspectorTarget(column), "FILTER1");
    // The presenter joins name and reference in one text and keeps the equals sign. The search
    // still goes by the name alone, so "FILTER1" finds "Filter1 (Region)".
    QCOMPARE(Texts(presenterDrill->List), (QStringList{"Filter1 (Region)", "Filter2 (Region=Regions)"}));
    QCOMPARE(ChosenText(presenterDrill->List), QString("Filter1 (Region)"));

    auto* value = new TDouble("TIntValue", "Value1", frame.get());
    value->SetValue("Values",
                    QVariantList{QVariantMap{{"FieldCaption", "Sales"}}, QVariantMap{{"FieldCaption", "Cost"}}});
    value->SetValue("Value", "Cost");
    // The two names are the collection to list and the property that holds the present choice. The
    // rows take their text from FieldCaption, so the stored Cost selects the second item.
    auto values = ValueItemReference(Context(dpStudio), value, "Values", "Value");
    QCOMPARE(ChosenText(values->List), QString("Cost"));

    // The functions run only now, after all the steps above, so the pictures show the components
    // in their final state. The lookup data set was cleared by then, which makes the picture of
    // the result fields one with an empty list.
    for (const auto& [name, make] : std::vector<std::pair<QString, TMake>>{
             {"studio-dataset-picker", [&] { return DatasetReference(Context(dpStudio), import); }},
             {"studio-lookup-dataset-picker",
              [&] { return LookupDatasetReference(Context(dpStudio), model::TInspectorTarget(query)); }},
             {"studio-lookup-result-field-picker",
              [&] { return LookupResultField(Context(dpStudio), model::TInspectorTarget(query)); }},
             {"studio-sorted-field-picker", [&] { return SortedFieldReference(Context(dpStudio), memory); }},
             {"studio-ado-database-picker", [&] { return ADODatabaseReference(Context(dpStudio), query); }},
             {"studio-script-picker",
              [&] { return ScriptReference(Context(dpStudio), model::TInspectorTarget(frame.get()), ""); }},
             {"studio-pivot-picker", [&] { return PivotReference(Context(dpStudio), chartView); }},
             {"studio-defined-name-picker",
              [&] {
                return DefinedNameReference(Context(dpStudio), model::TInspectorTarget(waterfall), "Sheet1=Total");
              }},
             {"studio-chart-picker", [&] { return ChartReference(Context(dpStudio), frame.get()); }},
             {"studio-drilldown-picker",
              [&] { return DrilldownReference(Context(dpStudio), model::TInspectorTarget(column), ""); }},
             {"studio-value-item-picker",
              [&] { return ValueItemReference(Context(dpStudio), value, "Values", "Value"); }},
             {"presenter-drilldown-chooser",
              [&] { return DrilldownReference(Context(dpPresenter), model::TInspectorTarget(column), ""); }},
         }) {
      TPickerDialog dialog(make(), nullptr);
      testing::Shoot(dialog, name);
    }
  }

  void keysAndDoubleClicks() {
    auto frame = Frame(dpStudio);
    auto* view = new TDouble("TIntTableView", "TableView1", frame.get());
    TPickerDialog dialog(TableReference(Context(dpStudio), model::TInspectorTarget(view), "Plan"), nullptr);
    dialog.show();
    // Key and mouse events need a window that is really on screen, so the test waits for it before
    // setting the focus.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.View->setFocus();
    // Return in the list has the effect of OK: the dialog ends as accepted and the preselected
    // Plan is written, though nothing was clicked.
    QTest::keyClick(dialog.View, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(view->Value("Table").toString(), QString("Plan"));
    TPickerDialog again(TableReference(Context(dpStudio), model::TInspectorTarget(view), "Plan"), nullptr);
    again.show();
    QTest::keyClick(again.View, Qt::Key_Escape);
    QCOMPARE(again.result(), int(QDialog::Rejected));
    TPickerDialog twice(TableReference(Context(dpStudio), model::TInspectorTarget(view), "Plan"), nullptr);
    twice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&twice));
    // The list is sorted as budget, Plan, Sales, so row 2 is Sales, a different row from the
    // preselected Plan.
    const QModelIndex sales = twice.View->model()->index(2, 0);
    // The single click makes Sales the current row, and the double click on the same spot then
    // accepts it. The stored Sales proves that the row under the mouse was taken and not the
    // preselected one.
    QTest::mouseClick(twice.View->viewport(), Qt::LeftButton, {}, twice.View->visualRect(sales).center());
    QTest::mouseDClick(twice.View->viewport(), Qt::LeftButton, {}, twice.View->visualRect(sales).center());
    QCOMPARE(twice.result(), int(QDialog::Accepted));
    QCOMPARE(view->Value("Table").toString(), QString("Sales"));
  }
};

// The macro supplies main with an application object, which widgets need, and runs the private
// slots. The class is declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(PickersTest)
#include "PickersTest.moc"
