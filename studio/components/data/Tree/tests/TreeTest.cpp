// The studio's data tree against a scripted server: what each user action sends, the nodes a
// reply makes, value input, drill-down, notices, the per-user layout, direct values, the
// worksheet text and the view (its states across a reconnect, a refused cell, a picture).
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "ShownTree.h"

#include "ScriptedServer.h"
#include "Tree.h"
#include "TreeView.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/Styles.h"
#include "zelq/studio/StylesForm.h"
#include "zelq/studio/WinCustomizeForm.h"
#include "zelq/widgets/grid/GridFinding.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedTable;

namespace {

using TLines = QStringList;

// A reply row: level, kind, item, amount.
TScriptedTable TreeReply(const std::vector<std::vector<std::string>>& iRows) {
  // The four field names are fixed here, so each row passed in must carry four texts in that
  // order: level, kind, item, amount. Every value is text, the numbers included; the ":Integer"
  // and ":Double" endings name the type of the column.
  TScriptedTable t;
  t.Fields = {"TreeLevel:Integer", "TreeKind:String", "TreeItem:String", "Amount:Double"};
  t.Records = iRows;
  return t;
}

// Rows stand depth first and a level one higher than the row before opens a child, so the record
// numbers the tests use are 0 All, 1 Europe, 2 Spain, 3 France, 4 Asia, 5 Japan. "Spain=Spanien"
// gives the name before "=" and the shown text after it: requests must say Spain and cells
// Spanien. The amounts add up (1 + 3 = 4, 4 + 6 = 10), which the filter and sort expectations rely
// on.
TScriptedTable Areas() {
  return TreeReply({{"1", "Sum", "Total=All", "10"},
                    {"2", "Sum", "Europe", "4"},
                    {"3", "Item", "Spain=Spanien", "1"},
                    {"3", "Item", "France", "3"},
                    {"2", "Sum", "Asia", "6"},
                    {"3", "Item", "Japan", "6"}});
}

// The request a connect sends for the tree of TWorld, one entry per line. Tests change entries by
// position (3 LEVEL, 4 NULLS, 6 SUMSONLY, 8 THREADS) and cut the list after the tenth entry to
// replace the SUM line, so a line added or moved here means adjusting those positions too. iTail
// holds further lines separated by "|", added after the SUM line.
TLines Head(const QString& iTail = {}) {
  TLines l{"CONSOLIDATE TREE",
           "TABLE=[Sales]",
           "TREE=[Region].[Areas]",
           "LEVEL=0",
           "NULLS=False",
           "INVISIBLES=False",
           "SUMSONLY=False",
           "GROUPSTOFILTERS=False",
           "THREADS=True",
           "FORMAT=",
           "SUM=[Amount].[Amount].[Default]"};
  // Splitting an empty text would add one empty line to the list, hence the check; Head("")
  // therefore equals Head().
  if (!iTail.isEmpty()) l << iTail.split('|');
  return l;
}

// A worksheet with the tree as a designer places it, on table Sales and tree Region=Areas with
// one sum column on Amount.
struct TWorld {
  // Declared before the frame, so it exists when the frame's components are made and, members
  // being destroyed in reverse order, is still there when they go.
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  // Made by the frame through CreateComponent and not deleted here; the pointer is good as long as
  // Frame is.
  TIntTree* Tree = nullptr;
  // The fixed column is already there after Init, so the Amount column added here becomes
  // Column(1) and the fixed one is Column(0) throughout the tests. The scripted reply stays in
  // place for repeated connects. The closing Take empties the request log, so a test starts with
  // nothing recorded; the tree is still inactive at that point.
  TWorld() {
    Tree = qobject_cast<TIntTree*>(Frame->CreateComponent("TIntTree", *Frame));
    Tree->Init(Host);
    Tree->SetValue("Table", "Sales");
    Tree->SetValue("Tree", "Region=Areas");
    Tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    Server.Answer("CONSOLIDATE TREE", Areas());
    Server.Take();
  }
  // Gives the requests recorded since the last call, each as one text with its lines joined by
  // "|". Reading them also empties the log, which is why tests call Sent() without using the
  // result: it drops the requests of the preparation, and the next comparison sees just what the
  // step under test sent.
  TLines Sent() {
    TLines all;
    for (const auto& request : Server.Take()) {
      QStringList l;
      for (const std::string& s : request) l << QString::fromStdString(s);
      all << l.join('|');
    }
    return all;
  }
};

// Folder for the pictures and PDFs the tests leave behind: ZELQ_SCREENSHOTS if set, else the
// temporary folder. The path is created first, since saving into a folder that does not exist
// would fail the test.
QString Screenshots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

// Qt Test runs the private slots; a slot ending in _data fills the table for the slot of the same
// name, which then runs once per row. Each test builds its own TWorld, so no tree, column or
// scripted reply is carried from one test to the next.
class TreeTest : public QObject {
  Q_OBJECT
private slots:
  // Runs once before the tests. Expected cell texts such as "1,500" hold the group separator of
  // this locale, so with the machine's own locale they could differ.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  // Each row names one property, the value set on an active tree and the requests that must
  // follow. The expected requests are built from Head() by inserting or replacing a single line,
  // so a row also proves that the other lines stay as they were.
  void userActionsSendTheirLines_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("sent");
    const auto one = [](const TLines& l) { return QStringList{l.join('|')}; };
    TLines subtable = Head();
    // Position 2 lies between TABLE and TREE; the subtable's line belongs right behind its table.
    subtable.insert(2, "SUBTABLE=[Plan]");
    TLines subtree = Head();
    // Position 3 is the place after TREE. SUBTREEEXPAND then goes to 4, behind the line just
    // inserted, so these two inserts must keep their order.
    subtree.insert(3, "SUBTREE=[Top]");
    subtree.insert(4, "SUBTREEEXPAND=False");
    TLines nulls = Head();
    nulls[4] = "NULLS=True";
    TLines sums = Head();
    sums[6] = "SUMSONLY=True";
    TLines level = Head();
    level[3] = "LEVEL=2";
    TLines threads = Head();
    threads[8] = "THREADS=False";
    // The blanks around the name are there on purpose: the request must hold [Plan] without them.
    QTest::newRow("subtable") << "Subtable" << QVariant(" Plan ") << one(subtable);
    QTest::newRow("subtree") << "Subtree" << QVariant("Top") << one(subtree);
    QTest::newRow("nulls") << "Nulls" << QVariant(true) << one(nulls);
    QTest::newRow("sums only") << "SumsOnly" << QVariant(true) << one(sums);
    QTest::newRow("level") << "Level" << QVariant(2) << one(level);
    QTest::newRow("threads") << "Threads" << QVariant(false) << one(threads);
    // The same request goes out again, with no line that mentions the place of the sums: the
    // server is not told, and the tree itself puts each sum below its children when it builds the
    // nodes.
    QTest::newRow("sums at the bottom") << "SumsBottom" << QVariant(true) << one(Head());
    // Only the look changes, or the tree becomes inactive: nothing is sent.
    QTest::newRow("sums bold") << "SumsBold" << QVariant(false) << QStringList{};
    // A filter name that no component of the worksheet has; setting it neither sends a request nor
    // ends the active state.
    QTest::newRow("drill-down filter") << "DrilldownFilter" << QVariant("Other") << QStringList{};
    // Another table makes the nodes shown out of date, so the tree turns inactive and waits for
    // the next connect instead of asking at once.
    QTest::newRow("table") << "Table" << QVariant("Costs") << QStringList{};
  }
  // Setting Active connects and sends the plain request. Comparing it with Sent() also empties the
  // log, so the second comparison holds the effect of the property alone.
  void userActionsSendTheirLines() {
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QStringList, sent);
    TWorld w;
    w.Tree->SetValue("Active", true);
    QCOMPARE(w.Sent(), QStringList{Head().join('|')});
    QVERIFY(w.Tree->IsActive());
    QVERIFY(w.Tree->SetValue(property, value));
    QCOMPARE(w.Sent(), sent);
    // Of all the rows, Table is the one that leaves the tree inactive; after the others it must
    // still be active, whether a request went out or not.
    QCOMPARE(w.Tree->IsActive(), property != "Table");
  }

  // Columns are 0 fixed, 1 Amount, 2 Product as a dimension, 3 the count and 4 the calculated
  // text. Each column that asks the server for a value adds one line to the request, in column
  // order, and its FieldIndex follows from that order. The scripted reply has just four fields, so
  // the indexes 4 and 5 checked below cannot come from the reply.
  void columnsSendTheirLinesAndKeepTheirFields() {
    TWorld w;
    TIntTreeColumn* dimension = w.Tree->AddColumn(client::fkDimension, client::fcSum, "Product", {});
    TIntTreeColumn* count = w.Tree->AddColumn(client::fkDouble, client::fcCountItems, "Product", "Products");
    TIntTreeColumn* calc = w.Tree->AddColumn(client::fkCalcString, client::fcSum, "Calculated", "Label");
    w.Tree->Column(0)->SetValue("Format", "Caption1");
    w.Tree->Connect();
    // The fixed column's Format fills the FORMAT line. The dimension column has no line of its own
    // in the expected request, and the count and the calculation follow the SUM line under their
    // own keywords.
    QCOMPARE(w.Sent(),
             QStringList{Head("").replaceInStrings("FORMAT=", "FORMAT=Caption1").join('|') +
                         "|COUNTITEMS=[Product].[Products].[Default]|CALCSTRING=[Calculated].[Label].[Default]"});
    // Fields 0 and 1 of the reply are level and kind, so the fixed column reads field 2, the item,
    // and the first value column field 3.
    QCOMPARE(w.Tree->Column(0)->FieldIndex, 2);
    QCOMPARE(w.Tree->Column(1)->FieldIndex, 3);
    // With no line in the request there is no field to read: -1. The columns after it do not skip
    // a number, so the count gets 4 and not 5.
    QCOMPARE(dimension->FieldIndex, -1);
    QCOMPARE(count->FieldIndex, 4);
    QCOMPARE(calc->FieldIndex, 5);
    // Setting Format on a number column changes its look only; on the fixed column it asks again.
    QVERIFY(w.Tree->Column(1)->SetValue("Format", "#,##0.00"));
    QVERIFY(w.Sent().isEmpty());
    QVERIFY(w.Tree->Column(0)->SetValue("Format", "Caption2"));
    QCOMPARE(w.Sent().size(), 1);
    // A dimension or a calculated column takes no calculation.
    QVERIFY(!calc->SetValue("FieldCalc", "fcMax"));
    // A refused value makes SetValue return false, and as the next check shows, no request
    // follows.
    QVERIFY(!dimension->SetValue("Layout", "clArrow"));
    QVERIFY(w.Sent().isEmpty());
  }

  // A Tree value has the form "dimension=tree". The rows leave out one part at a time, and the
  // message must name the part that is missing.
  void incompleteTreesSayWhatIsMissing_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("message");
    // A table name made of a blank counts as no table.
    QTest::newRow("no table") << " "
                              << "Region=Areas"
                              << "No table.";
    QTest::newRow("no dimension") << "Sales"
                                  << "=Areas"
                                  << "No dimension.";
    QTest::newRow("no tree") << "Sales"
                             << "Region="
                             << "No tree.";
    // Without "=" the whole text is taken as the dimension, so what is missing is the tree and not
    // the dimension.
    QTest::newRow("no equals sign") << "Sales"
                                    << "Region"
                                    << "No tree.";
  }
  // The check comes before the request: nothing reaches the server, the user gets one message, and
  // the tree stays inactive and without nodes.
  void incompleteTreesSayWhatIsMissing() {
    QFETCH(QString, table);
    QFETCH(QString, tree);
    QFETCH(QString, message);
    TWorld w;
    w.Tree->SetValue("Table", table);
    w.Tree->SetValue("Tree", tree);
    // Cleared after the two properties are set, so that the list compared below holds the message
    // of Connect and no other.
    w.Server.Prompt.Messages.clear();
    w.Tree->Connect();
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.Server.Prompt.Messages, QStringList{message});
    QVERIFY(!w.Tree->IsActive());
    QCOMPARE(w.Tree->Nodes().rowCount(), 0);
  }

  // Three ways a connect can end without nodes: the server refuses, a filter is missing, the reply
  // cannot be used. The first two leave the tree inactive; the third counts as connected, because
  // the request itself succeeded.
  void failuresLeaveTheTreeEmpty() {
    TWorld w;
    w.Server.Fail("CONSOLIDATE TREE", "Error: Table \"Sales\" not found.");
    w.Tree->Connect();
    QVERIFY(!w.Tree->IsActive());
    QCOMPARE(w.Tree->Nodes().rowCount(), 0);
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Error: Table \"Sales\" not found."));
    // A filter that is not on the worksheet stops the request before it is sent.
    w.Server.Answer("CONSOLIDATE TREE", Areas());
    // Drops the refused request of the first part; otherwise the check that nothing was sent would
    // find it.
    w.Server.Take();
    // The name is taken into the list, at index 0, although no such filter exists; the lookup that
    // fails is the one made by Connect.
    QCOMPARE(w.Tree->AddFilter("Missing"), 0);
    w.Tree->Connect();
    QVERIFY(w.Sent().isEmpty());
    QVERIFY(!w.Tree->IsActive());
    // A malformed reply (too few fields) makes no nodes and breaks nothing.
    w.Tree->DeleteFilter(0);
    // Rows with a level but neither kind nor item. Such rows are passed over, so the tree is
    // active with no nodes, where reading the missing cells would go out of range.
    w.Server.Answer("CONSOLIDATE TREE", {{"TreeLevel:Integer"}, {{"1"}, {"2"}}});
    w.Tree->Connect();
    QVERIFY(w.Tree->IsActive());
    QCOMPARE(w.Tree->Nodes().rowCount(), 0);
  }

  // Expected lines are the node's text and amount with its depth as leading blanks. Nested, a
  // level counts two blanks: Spanien on level 3 has four.
  void repliesBecomeNodes_data() {
    QTest::addColumn<bool>("indent");
    QTest::addColumn<bool>("sumsBottom");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nested") << true << false << QStringList{"All|10",       "  Europe|4", "    Spanien|1",
                                                            "    France|3", "  Asia|6",   "    Japan|6"};
    QTest::newRow("flat") << false << false
                          << QStringList{"All|10", "Europe|4", "Spanien|1", "France|3", "Asia|6", "Japan|6"};
    // The order turns round within each branch: a sum follows its last child, so Spanien and
    // France come before Europe and All comes last. The indent here is three blanks for each level
    // below the first: Spanien on level 3 has six, Europe on level 2 has three, All none.
    QTest::newRow("sums at the bottom") << true << true
                                        << QStringList{"      Spanien|1", "      France|3", "   Europe|4",
                                                       "      Japan|6",   "   Asia|6",      "All|10"};
    QTest::newRow("sums at the bottom, flat texts")
        << false << true << QStringList{"Spanien|1", "France|3", "Europe|4", "Japan|6", "Asia|6", "All|10"};
  }
  // Both options are set before the connect, so the nodes are built once with them and not changed
  // afterwards.
  void repliesBecomeNodes() {
    QFETCH(bool, indent);
    QFETCH(bool, sumsBottom);
    QFETCH(QStringList, shown);
    TWorld w;
    // The tester follows the model's signals from here on and reports a broken rule of the item
    // model, such as a wrong parent or row count during the rebuild, as a failure of this test.
    QAbstractItemModelTester tester(&w.Tree->Nodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.Tree->SetValue("Indent", indent);
    w.Tree->SetValue("SumsBottom", sumsBottom);
    w.Tree->Connect();
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()), shown);
    // The record numbers follow the order shown (direct values and input read them).
    QCOMPARE(w.Tree->DirectRecord("Tree", 0).AsString(), shown[0].trimmed().section('|', 0, 0).toStdString() == "All"
                                                             ? std::string("All")
                                                             : std::string("Spanien"));
  }

  // Goes through WriteValue from the plain case to the refused ones: an item, odd inputs, a sum in
  // its modes, a refusal by the server and a calculated column.
  void valuesTypedIntoNodesAreWritten() {
    TWorld w;
    TIntTreeColumn* amount = w.Tree->Column(1);
    // The tree's option and the column's option are both switched on, the starting point for the
    // CanEdit checks that follow.
    w.Tree->SetValue("OptionsData.Editing", true);
    amount->SetValue("Options.Editing", true);
    w.Tree->Connect();
    w.Sent();
    w.Server.Answer("SET RECORD", {});
    w.Server.Answer("SET TREE RECORDS", {});
    // Records: 0 All (sum), 1 Europe (sum), 2 Spain (item).
    QVERIFY(w.Tree->CanEdit(*amount, 2));
    // The column has no mode for sums yet, so a sum cannot be edited even with both options on.
    QVERIFY(!w.Tree->CanEdit(*amount, 1));
    // The fixed column shows the names of the nodes and holds no value to write.
    QVERIFY(!w.Tree->CanEdit(*w.Tree->Column(0), 2));
    // The record is found by its name, so the request says [Spain] although the cell shows
    // Spanien.
    QVERIFY(w.Tree->WriteValue(*amount, 2, "1500"));
    QCOMPARE(w.Sent(), QStringList{"SET RECORD|TABLE=[Sales]|VALUE=[Amount].[1500]|ITEM=[Region].[Spain]"});
    // After a successful write the new value is put into the node directly, formatted with the
    // group separator.
    QCOMPARE(w.Tree->Nodes().IndexOfRecord(2, 1).data().toString(), QString("1,500"));
    // Europe still shows 4 and not 1,503: the sums above a written item stay as they were until
    // the tree connects again.
    QCOMPARE(w.Tree->Nodes().IndexOfRecord(1, 1).data().toString(), QString("4"));  // nothing read again
    // "," reads ".", empty writes 0, a text that is no number is refused and nothing goes out.
    QVERIFY(w.Tree->WriteValue(*amount, 2, "2,5"));
    // An empty input is accepted as a number; its request is the second in the list below, with
    // [0].
    QVERIFY(w.Tree->WriteValue(*amount, 2, ""));
    QCOMPARE(w.Sent(), (QStringList{"SET RECORD|TABLE=[Sales]|VALUE=[Amount].[2.5]|ITEM=[Region].[Spain]",
                                    "SET RECORD|TABLE=[Sales]|VALUE=[Amount].[0]|ITEM=[Region].[Spain]"}));
    // Clears earlier messages, so the comparison finds the one about the invalid number alone.
    w.Server.Prompt.Messages.clear();
    QVERIFY(!w.Tree->WriteValue(*amount, 2, "lots"));
    QCOMPARE(w.Server.Prompt.Messages, QStringList{"Invalid number."});
    QVERIFY(w.Sent().isEmpty());
    // Sums by the column's mode.
    QVERIFY(!w.Tree->WriteValue(*amount, 1, "1500"));
    // With this mode the same sum that was refused a line above is accepted. Its request is not
    // compared here and is dropped by the Sent() before the next write.
    amount->SetValue("SumEditing", "seDistributionCreate");
    QVERIFY(w.Tree->WriteValue(*amount, 1, "1500"));
    amount->SetValue("SumEditing", "seValueCreate");
    amount->SetValue("DateOffset", -1);
    w.Sent();
    QVERIFY(w.Tree->WriteValue(*amount, 1, "7"));
    // A sum goes out under another command and is named with its tree, [Region].[Areas].[Europe],
    // where an item needs just its dimension. The mode adds CREATE=True, and the column's
    // DateOffset of -1 becomes the last line.
    QCOMPARE(w.Sent(), QStringList{"SET TREE RECORDS|TABLE=[Sales]|VALUE=[Amount].[7]|CREATE=True|"
                                   "ITEM=[Region].[Areas].[Europe]|DATEOFFSET=-1"});
    // The server refuses: false, its answer shown.
    w.Server.Fail("SET RECORD", "Error: Locked.");
    QVERIFY(!w.Tree->WriteValue(*amount, 2, "1"));
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Error: Locked."));
    // A calculated column is never written.
    TIntTreeColumn* calc = w.Tree->AddColumn(client::fkCalcDouble, client::fcSum, "Calculated", "Share");
    // The column's own option is on, so the refusal that follows comes from its kind.
    calc->SetValue("Options.Editing", true);
    QVERIFY(!w.Tree->CanEdit(*calc, 2));
  }

  // The selected nodes of one tree become the items of a filter, and the trees that use this
  // filter ask the server again. The first tree names the filter as its DrilldownFilter and is not
  // itself filtered by it.
  void focusDrillsDownIntoTheFilter() {
    TWorld w;
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    filter->SetValue("Reference", "Region");
    // The link is the component's name as text, so the filter must have its name before it is set
    // here.
    w.Tree->SetValue("DrilldownFilter", filter->Name());
    w.Tree->Connect();
    // Record 2 has the focus and 2, 3 and 0 are selected. Record 0 is the sum All and leaves no
    // item; the two others arrive sorted by name, each as "name=shown text", with nothing behind
    // "=" for France.
    w.Tree->FocusChanged(2, {2, 3, 0});
    QCOMPARE(filter->Value("Items").toStringList(), (QStringList{"France=", "Spain=Spanien"}));
    // A second tree that uses the filter runs again with its FILTER lines.
    auto* other = qobject_cast<TIntTree*>(w.Frame->CreateComponent("TIntTree", *w.Frame));
    other->Init(w.Host);
    other->SetValue("Table", "Sales");
    other->SetValue("Tree", "Region=Areas");
    other->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    other->AddFilter(filter->Name());
    // The second tree has to be active first. Its own first request is dropped by the Sent() that
    // follows.
    other->Connect();
    w.Sent();
    // The focus moves to France alone, so the filter loses Spain.
    w.Tree->FocusChanged(3, {3});
    // Exactly one request: the second tree with the FILTER line behind its SUM line. The tree in
    // which the focus moved sends nothing.
    QCOMPARE(w.Sent(), QStringList{Head("FILTER=[Region].[France]").join('|')});
  }

  // RecordItem answers which item of a dimension a record stands for. For the tree's own dimension
  // it is the node's item, for another one the first item of the filter on it, and an empty text
  // where neither gives one.
  void recordItemsForTheInputWindow() {
    TWorld w;
    auto* product = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    product->SetValue("Reference", "Product");
    // Given as Tea, Coffee, so that the sorted order differs from the order set and the check on
    // the first item means something.
    product->SetValue("Items", QStringList{"Tea=Black Tea", "Coffee="});
    w.Tree->AddFilter(product->Name());
    w.Server.Answer("CONSOLIDATE TREE", Areas());
    w.Tree->Connect();
    QCOMPARE(w.Tree->RecordItem(2, "Region"), QString("Spain=Spanien"));
    QCOMPARE(w.Tree->RecordItem(1, "region"), QString());  // a sum: no items filter on Region
    // The filter keeps its items sorted: its first is Coffee.
    QCOMPARE(w.Tree->RecordItem(2, "Product"), QString("Coffee"));
    // Records run from 0 to 5; a number beyond them gives an empty text.
    QCOMPARE(w.Tree->RecordItem(9, "Region"), QString());
    // The result is the field's index in the reply: 3, after level, kind and item. A name that is
    // no value column gives -1.
    QCOMPARE(w.Tree->FindValueField("Amount"), 3);
    QCOMPARE(w.Tree->FindValueField("Tree"), -1);
  }

  // Sends the tree one notice after another and counts the requests. What a notice does depends on
  // the state: a refresh and a loaded worksheet connect an inactive tree, while an edited filter
  // reruns just a tree that is active.
  void noticesReconnect() {
    TWorld w;
    model::TMessenger refresh;
    refresh.Kind = model::mkFrameRefresh;
    w.Tree->Messenger(refresh);
    QCOMPARE(w.Sent().size(), 1);
    QVERIFY(w.Tree->IsActive());
    // The filter is added while the tree is inactive, so that adding it causes no request which
    // would blur the counts.
    w.Tree->Disconnect();
    auto* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame);
    w.Tree->AddFilter(filter->Name());
    model::TMessenger edit;
    edit.Kind = model::mkFilterEdit;
    edit.Sender = filter;
    w.Tree->Messenger(edit);
    QVERIFY(w.Sent().isEmpty());
    model::TMessenger loaded;
    loaded.Kind = model::mkFrameLoaded;
    w.Tree->Messenger(loaded);
    QCOMPARE(w.Sent().size(), 1);
    // The same notice that was ignored above now leads to a request, as the loaded worksheet has
    // made the tree active.
    w.Tree->Messenger(edit);
    QCOMPARE(w.Sent().size(), 1);
    model::TMessenger gone;
    gone.Kind = model::mkFilterChange;
    gone.Sender = filter;
    // After this notice the filter's name is no longer in the tree's list, and the tree runs its
    // request once without it.
    w.Tree->Messenger(gone);
    QVERIFY(w.Tree->FilterNames().isEmpty());
    QCOMPARE(w.Sent().size(), 1);
    // The name is free again and gets index 0. The next line adds it in capitals: names are
    // compared without regard to case, so it counts as a duplicate and the result is -1.
    QCOMPARE(w.Tree->AddFilter(filter->Name()), 0);
    QCOMPARE(w.Tree->AddFilter(filter->Name().toUpper()), -1);
  }

  // A node dropped from the database tree arrives as its kind, its name and the names of its owner
  // and of the owner above that. Depending on the kind it sets a property or adds a column.
  void databaseObjectsDroppedOnTheTree() {
    TWorld w;
    struct TCase {
      const char* Kind;
      const char* Name;
      const char* Owner;
      const char* OwnerOwner;
      const char* Property;
      const char* Value;
    };
    // The cases run on one tree in this order, each on the state left by the one before. The Tree
    // case sets Product=Groups; the Subtree case that follows names Areas and Region as its
    // owners.
    const TCase cases[] = {
        {"Table", "Costs", "", "", "Table", "Costs"},
        {"Subtable", "Plan", "Sales", "", "Subtable", "Plan"},
        {"Tree", "Groups", "Product", "", "Tree", "Product=Groups"},
        {"Subtree", "Top", "Areas", "Region", "Subtree", "Top"},
    };
    for (const TCase& c : cases) {
      // The kind is passed as the failure's text, since the loop would otherwise not show which
      // case failed.
      QVERIFY2(w.Tree->DropNode(c.Kind, c.Name, c.Owner, c.OwnerOwner), c.Kind);
      QCOMPARE(w.Tree->Value(c.Property).toString(), QString(c.Value));
    }
    // The dropped subtree brought its own tree along: the value is Region=Areas again, no longer
    // the Product=Groups of the case before it.
    QCOMPARE(w.Tree->Value("Tree").toString(), QString("Region=Areas"));
    // New columns are added at the end, so this count is also the index of the first one dropped
    // below.
    const int columns = int(w.Tree->TreeColumns().size());
    QVERIFY(w.Tree->DropNode("Dimension", "Product", "Sales", ""));
    QVERIFY(w.Tree->DropNode("String", "Note", "Sales", ""));
    QCOMPARE(int(w.Tree->TreeColumns().size()), columns + 2);
    // A dimension becomes a column that counts its items, as it has no amount to sum; a text field
    // gets a column of its own kind.
    QCOMPARE(w.Tree->Column(columns)->Value("FieldCalc").toString(), QString("fcCountItems"));
    QCOMPARE(w.Tree->Column(columns + 1)->Value("Kind").toString(), QString("fkString"));
    QVERIFY(!w.Tree->DropNode("Database", "Demo", "", ""));
    // The designer hands the tree these nodes and the filters; it makes nothing inside it.
    QVERIFY(w.Tree->AcceptsDrop({model::dkDatabaseObject, nullptr, "Double"}));
    QVERIFY(w.Tree->AcceptsDrop({model::dkDatabaseObject, nullptr, "Subtree"}));
    // AcceptsDrop is asked before DropNode and must agree with it: kinds the tree has no use for
    // are turned down here.
    QVERIFY(!w.Tree->AcceptsDrop({model::dkDatabaseObject, nullptr, "Calculation"}));
    // The third text lists the places where a component of the class may be dropped. The filter's
    // holds ioDropToTree, the label's does not, and the checks below differ by that.
    const model::TComponentClass filter{"TIntItemsFilter", "Filter", "ioDropToTable,ioDropToTree", {}, {}};
    const model::TComponentClass label{"TIntLabel", "Label", "ioDropToGrid", {}, {}};
    QVERIFY(!w.Tree->AcceptsDrop({model::dkPalette, &label, {}}));
    QVERIFY(w.Tree->AcceptsDrop({model::dkComponent, &filter, {}}));
    QVERIFY(!w.Tree->AcceptsDrop({model::dkComponent, &label, {}}));
  }

  // Direct values are read by record number or by name. What cannot be answered comes back as a
  // text beginning with "#" instead of a failure, so a caller has to look at the text before using
  // the value as a number.
  void directValues() {
    TWorld w;
    QCOMPARE(w.Tree->DirectRecordCount().AsString(), std::string("#Inactive"));
    w.Tree->Connect();
    QCOMPARE(w.Tree->DirectRecordCount().AsInteger(), 6);
    // Two names are given and the result is 4, the amount of Europe: the first one decides, where
    // Asia would give 6.
    QCOMPARE(w.Tree->DirectValue(client::dkValue, "Amount", {"x=Europe", "y=Asia"}, true).AsDouble(), 4.0);
    QCOMPARE(w.Tree->DirectValue(client::dkValue, "Nothing", {}, true).AsString(),
             std::string("#FieldNotFound: Nothing"));
    QCOMPARE(w.Tree->DirectRecord("Tree", 2).AsString(), std::string("Spanien"));
    QCOMPARE(w.Tree->DirectRecord("Amount", 5).AsDouble(), 6.0);
    // Index 6 lies one past the last of the six records. The message counts from one, so it says
    // 7.
    QCOMPARE(w.Tree->DirectRecord("Amount", 6).AsString(), std::string("#InvalidNumber: 7"));
    QCOMPARE(w.Tree->DirectRecord("Other", 0).AsString(), std::string("#FieldNotFound: Other"));
    QCOMPARE(w.Tree->DirectFields({"fkDouble"}), QStringList{"Amount"});
    // A direct window gets the focused node as caption and filter, the value columns as fields.
    std::vector<model::TDirectWindow> opened;
    // The hook takes the place of the real window and keeps what would have been opened. It holds
    // a reference to the local list, so it must be taken out again before the test ends.
    model::SetDirectWindowHook([&opened](const model::TDirectWindow& iWindow) { opened.push_back(iWindow); });
    w.Tree->OpenDirect(model::dtRichEdit, "RichEdit1", 0, 0);
    // Without a focused node there is no caption and no filter to hand over, so no window opens.
    QVERIFY(opened.empty());
    w.Tree->FocusChanged(2, {2});
    w.Tree->OpenDirect(model::dtRichEdit, "RichEdit1", 3, 4);
    // Reset before the checks: a failing QCOMPARE returns from the function at once, and a hook
    // left in place would then point to a list that is gone.
    model::SetDirectWindowHook({});
    QCOMPARE(int(opened.size()), 1);
    QCOMPARE(opened[0].Caption, QString("Spanien"));
    // The filter is made from the shown text Spanien, not from the item's name Spain.
    QCOMPARE(opened[0].Filters, QStringList{"Tree=Spanien"});
    QCOMPARE(opened[0].Fields, QStringList{"Amount"});
    QCOMPARE(opened[0].Sender, QString("RichEdit1"));
  }

  // Three parts: the exact text written, reading it back with broken values in it, and the option
  // that switches both off. Each column has a section named after the tree, its table and the
  // column's UID, so the first two names are part of the key under which a layout is found again.
  void layoutSettingsAreWrittenAndReadBack() {
    TWorld w;
    w.Tree->SetName("TreeSales");
    TIntTreeColumn* amount = w.Tree->Column(1);
    // The qualified call goes straight to TComponent's SetValue and passes over any override in
    // the column. The fixed UID makes the section's name predictable.
    amount->TComponent::SetValue("UID", "00112233445566778899AABBCCDDEEFF");
    amount->TComponent::SetValue("Width", 120);
    amount->TComponent::SetValue("SortOrder", "soDescending");
    amount->TComponent::SetValue("SortIndex", 0);
    client::TIniStore store;
    w.Tree->SaveSettings(store);
    // The fixed column has no UID: its section ends with "_Column_".
    QCOMPARE(QString::fromStdString(store.Text()),
             QString("[Tree_TreeSales_Sales_Column_]\nBand=0\nCol=0\nField=\nFieldCaption=Tree\nLines=1\nRow=0\n"
                     "Sort=-1\nSortOrder=None\nVisible=1\nWidth=200\n"
                     "[Tree_TreeSales_Sales_Column_00112233445566778899AABBCCDDEEFF]\nBand=0\nCol=1\nField=Amount\n"
                     "FieldCaption=Amount\nLines=1\nRow=0\nSort=0\nSortOrder=Descending\nVisible=1\nWidth=120\n"));
    // Read back into a tree whose columns stand the other way round, with broken values beside.
    w.Tree->Connect();
    // Confirms the starting state for the check after LoadSettings, which must find the tree
    // inactive.
    QVERIFY(w.Tree->IsActive());
    // Puts Amount before the fixed column, so that the stored Col has something to restore.
    w.Frame->MoveComponent(*amount, 0);
    // Works on a copy; the broken values are written over the good ones there, one key at a time.
    client::TIniStore edited = store;
    edited.WriteString("Tree_TreeSales_Sales_Column_00112233445566778899AABBCCDDEEFF", "Width", "-5");
    edited.WriteString("Tree_TreeSales_Sales_Column_00112233445566778899AABBCCDDEEFF", "Band", "7");
    edited.WriteString("Tree_TreeSales_Sales_Column_00112233445566778899AABBCCDDEEFF", "SortOrder", "sideways");
    edited.WriteString("Tree_TreeSales_Sales_Column_", "Col", "99");
    w.Tree->LoadSettings(edited);
    // Reading a layout ends the active state; the nodes come back with the next connect.
    QVERIFY(!w.Tree->IsActive());
    // Amount is second again, as its Col=1 says, even though the fixed column's section holds a
    // Col of 99.
    QCOMPARE(w.Tree->Column(1), amount);
    // The stored -5 is ignored and the width stays at 120. Band 7 does not exist and gives band 0.
    // The unknown sort order does not keep the old soDescending but becomes soNone.
    QCOMPARE(amount->Value("Width").toInt(), 120);
    QCOMPARE(amount->Value("Position.BandIndex").toInt(), 0);
    QCOMPARE(amount->Value("SortOrder").toString(), QString("soNone"));
    // Off: nothing read or written.
    w.Tree->SetValue("LoadSaveSettings", false);
    client::TIniStore none;
    // Written to an empty store, so a single section would show that the option was not respected.
    w.Tree->SaveSettings(none);
    QVERIFY(none.Sections().empty());
  }

  // Four columns, since with two a wrong way of restoring, such as a plain swap, could still give
  // the right order.
  void layoutSettingsRestoreTheSavedOrder() {
    TWorld w;
    w.Tree->SetName("T");
    std::vector<TIntTreeColumn*> columns{w.Tree->Column(0), w.Tree->Column(1),
                                         w.Tree->AddColumn(client::fkDouble, client::fcSum, "Cost", {}),
                                         w.Tree->AddColumn(client::fkString, client::fcSum, "Note", {})};
    // Gives the first column a UID of its own, so its section's name does not end with "_Column_".
    columns[0]->TComponent::SetValue("UID", "A");
    client::TIniStore store;
    w.Tree->SaveSettings(store);
    // The saved order is 0 1 2 3; shuffle the columns, then read the file.
    w.Frame->MoveComponent(*columns[3], 0);
    // After the two moves the order is 3 1 2 0: first 3 0 1 2, then column 0 goes to the end.
    w.Frame->MoveComponent(*columns[0], 3);
    w.Tree->LoadSettings(store);
    // Compares pointers: the same column objects must stand in the old order, not new ones with
    // equal settings.
    QCOMPARE(w.Tree->TreeColumns(), columns);
  }

  // Saves a worksheet with as many kinds of setting as possible, compares it with the stored file,
  // then reads that file into a second frame and writes it again. The second comparison finds a
  // setting that is written but lost on reading.
  void worksheetTextRoundTrips() {
    TWorld w;
    w.Tree->SetName("TreeSales");
    w.Tree->SetValue("SumsBottom", true);
    w.Tree->SetValue("OptionsView.Bands", true);
    // A style's items are kept sorted, each name once whatever its case.
    w.Tree->SetValue("CustomStyles", QVariantList{QVariantMap{{"Items", QStringList{"Spain", "Europe", "EUROPE"}},
                                                              {"Prefix", "> "},
                                                              {"FontBold", true},
                                                              {"Color", qlonglong(0x00C0FFFF)}},
                                                  QVariantMap{{"Items", QStringList{"Asia"}},
                                                              {"TextColor", qlonglong(0x000000FF)},
                                                              {"FontSize", qlonglong(12)},
                                                              {"FontItalic", true},
                                                              {"FontUnderline", true},
                                                              {"FontStrikeOut", true}}});
    // The bands must be there before the column below is put on the band with index 1, which is
    // the second, "Values".
    w.Tree->SetValue("Bands", QVariantList{QVariantMap{{"Caption", "Standard"}},
                                           QVariantMap{{"Caption", "Values"}, {"FixedKind", "tlbfRight"}}});
    TIntTreeColumn* amount = w.Tree->Column(1);
    // A fixed UID, as the worksheet's text is compared letter by letter with the stored file.
    amount->TComponent::SetValue("UID", "00112233445566778899AABBCCDDEEFF");
    amount->SetValue("Position.BandIndex", 1);
    amount->SetValue("Layout", "clArrow");
    amount->SetValue("GreaterValue", 5.0);
    amount->SetValue("Groups", QVariantList{QVariantMap{{"Dimension", "Product"}, {"Item", "Tea"}}});
    w.Frame->SetName("FrameTree");
    const QString text = w.Frame->ToText();
    QFile golden(QFINDTESTDATA("Tree/tests/data/TreeWorksheet.txt"));
    // With ZELQ_WRITE_GOLDEN set, the stored file is replaced by the text just made, so the
    // comparison below cannot fail in that run. The difference in the file has to be looked at by
    // hand before it is kept.
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
      golden.write(text.toUtf8());
      golden.close();
    }
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(golden.readAll());
    QCOMPARE(text, expected);
    auto read = NewStudioFrame();
    QVERIFY(read->FromText(expected));
    // Each open worksheet's frame gets a name of its own.
    read->SetName("FrameTree");
    // Equal text also means that the order of the components and the sorted style items survive
    // the reading.
    QCOMPARE(read->ToText(), expected);
    // The tree holds its columns; no node was stored.
    auto* tree = qobject_cast<TIntTree*>(read->FindComponent("TreeSales"));
    QVERIFY(tree);
    // The fixed column and Amount: reading must not add a second fixed column to the one the text
    // describes.
    QCOMPARE(int(tree->Columns().size()), 2);
    QVERIFY(!expected.contains("Spanien"));
  }

  // Every connect builds the nodes anew, so the view has to carry over by itself which nodes are
  // open, which one is current and what is selected. Indexes taken before a connect are not used
  // after it; the test asks for them again by record number.
  void viewKeepsNodeStatesAcrossAReconnect() {
    TWorld w;
    TTreeListView view(*w.Tree, nullptr);
    view.resize(500, 300);
    view.show();
    w.Tree->Connect();
    // Fully expanded after the first connect.
    const QModelIndex europe = w.Tree->Nodes().IndexOfRecord(1);
    const QModelIndex asia = w.Tree->Nodes().IndexOfRecord(4);
    QVERIFY(view.isExpanded(europe) && view.isExpanded(asia));
    // Asia is closed and Europe left open, so the check after the reconnect tells a kept state
    // from one where all nodes are simply opened or closed.
    view.collapse(asia);
    view.setCurrentIndex(w.Tree->Nodes().IndexOfRecord(3));
    w.Tree->Connect();
    QVERIFY(view.isExpanded(w.Tree->Nodes().IndexOfRecord(1)));
    QVERIFY(!view.isExpanded(w.Tree->Nodes().IndexOfRecord(4)));
    QCOMPARE(w.Tree->Nodes().RecordOf(view.currentIndex()), 3);
    // The tree's own focus follows the view's current node; drill-down and direct windows depend
    // on it.
    QCOMPARE(w.Tree->FocusedRecord(), 3);
    // Rows are counted under their parent, so the selection has to be asked with France's row and
    // its parent, Europe.
    QVERIFY(view.selectionModel()->isRowSelected(w.Tree->Nodes().IndexOfRecord(3).row(),
                                                 w.Tree->Nodes().IndexOfRecord(3).parent()));
    // Not collapsible: expanded after every connect, and stays so.
    w.Tree->SetValue("Collapsible", false);
    // Setting the option opens the closed node at once, without another connect; the collapse on
    // the next line has no lasting effect.
    QVERIFY(view.isExpanded(w.Tree->Nodes().IndexOfRecord(4)));
    view.collapse(w.Tree->Nodes().IndexOfRecord(4));
    QVERIFY(view.isExpanded(w.Tree->Nodes().IndexOfRecord(4)));
    QVERIFY(view.grab().save(Screenshots() + "/Tree.png"));
  }

  // Sorting works on the nodes already there. It orders children under their own parent, so a node
  // never leaves its branch, and the request log stays empty.
  void sortingOrdersTheNodesAndSendsNothing() {
    TWorld w;
    w.Tree->Connect();
    w.Sent();
    w.Tree->SortByColumn(1);
    // Index 1 of the lines is the first child of All. Europe in that place is the server's order.
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes())[1], QString("  Europe|4"));  // Sorting is off
    w.Tree->SetValue("Sorting", true);
    w.Tree->SortByColumn(1);
    QCOMPARE(w.Tree->Column(1)->Value("SortOrder").toString(), QString("soAscending"));
    // A second call on the same column turns ascending into descending: Asia 6 before Europe 4,
    // and below Europe, France 3 before Spanien 1.
    w.Tree->SortByColumn(1);
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()),
             (QStringList{"All|10", "  Asia|6", "    Japan|6", "  Europe|4", "    France|3", "    Spanien|1"}));
    QVERIFY(w.Sent().isEmpty());
    // Sorting off takes every column's sort order away and shows the server's order.
    w.Tree->SetValue("Sorting", false);
    QCOMPARE(w.Tree->Column(1)->Value("SortOrder").toString(), QString("soNone"));
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes())[1], QString("  Europe|4"));
    QVERIFY(w.Sent().isEmpty());
  }

  // The steps build on each other: a PDF without side effects, then a preview whose page setup is
  // kept, then the export. The modified mark is reset before the first two, so each check speaks
  // for its own step.
  void printsWritesPdfAndExports() {
    TWorld w;
    w.Tree->SetValue("PrinterCaption", "Sales by area");
    w.Tree->Column(1)->SetValue("Layout", "clArrow");
    w.Tree->Connect();
    w.Frame->SetModified(false);
    QTemporaryDir dir;
    // A PDF leaves Printer and the worksheet as they are; an existing file goes first.
    const QString pdf = dir.filePath("Tree.pdf");
    // Puts a file with other content in the way. The check on "%PDF" at the start of the file
    // shows that it was replaced and not added to.
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QVERIFY(w.Tree->PDF(pdf, "Title=Sales;Compress=No"));
    // QFile::copy does not overwrite, so a file from an earlier run has to go first or the old one
    // would stay.
    QFile::remove(Screenshots() + "/TreeReport.pdf");
    QFile::copy(pdf, Screenshots() + "/TreeReport.pdf");
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("%PDF"));
    QVERIFY(w.Tree->Value("Printer").toString().isEmpty());
    QVERIFY(!w.Frame->Modified());
    // After a preview Printer holds the page setup chosen there and the worksheet is modified.
    // The pages print sums bold, as the screen shows them, and a styled sum in its style.
    w.Tree->SetValue("CustomStyles", QVariantList{QVariantMap{{"Items", QStringList{"Asia"}},
                                                              {"Color", qlonglong(0x00C0FFFF)},
                                                              {"TextColor", qlonglong(0x000000FF)}}});
    // Reset after the styles are set, so the mark found at the end comes from the preview.
    w.Frame->SetModified(false);
    int rows = 0;
    QList<bool> bold;
    QColor ground, ink, plain;
    // The function passed in stands for the preview window: it reads cells from the page source,
    // row and column counted from 0, and changes the setup as a user would. Row 4 is Asia, which
    // has a style, and row 3 is France, which has none.
    w.Tree->Preview([&](const widgets::IPageSource& iSource, widgets::TPageSetup& ioSetup) {
      rows = iSource.RowCount();
      for (int r = 0; r < rows; ++r) bold << iSource.Bold(r, 0);
      ground = iSource.Background(4, 0);
      ink = iSource.TextColor(4, 0);
      plain = iSource.Background(3, 0);
      ioSetup.Orientation = widgets::TPageSetup::poPortrait;
    });
    QCOMPARE(rows, 6);
    // All and Europe are bold as sums. Asia is a sum too, but its own style takes the place of the
    // bold one and does not ask for bold.
    QCOMPARE(bold, (QList<bool>{true, true, false, false, false, false}));
    // The style's colour number has blue in the high byte and red in the low one: 0x00C0FFFF is
    // blue C0, green FF, red FF. In the same way 0x000000FF is red.
    QCOMPARE(ground, QColor(0xFF, 0xFF, 0xC0));
    QCOMPARE(ink, QColor(Qt::red));
    // An invalid colour means that the cell has no ground of its own.
    QVERIFY(!plain.isValid());
    QVERIFY(w.Tree->PDF(Screenshots() + "/TreeReportStyled.pdf", ""));
    QVERIFY(!w.Tree->Value("Printer").toString().isEmpty());
    QVERIFY(w.Frame->Modified());
    // The Printer property keeps the setup as text; reading that text back must give the
    // orientation chosen in the preview.
    QCOMPARE(widgets::PageSetupOfText(w.Tree->Value("Printer").toString()).Orientation,
             widgets::TPageSetup::poPortrait);
    // Every node, depth first, as the tree shows it.
    const QString csv = dir.filePath("Tree.csv");
    QVERIFY(w.Tree->Export(csv));
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // The cells hold the shown texts, so Spanien and not Spain, and no indent for the levels. Each
    // line ends with CR LF, the last one too.
    QCOMPARE(QString::fromUtf8(exported.readAll()),
             QString("\xEF\xBB\xBFTree,Amount\r\nAll,10\r\nEurope,4\r\nSpanien,1\r\nFrance,3\r\nAsia,6\r\n"
                     "Japan,6\r\n"));
    // The ending of the file name chooses the format; one that is not known gives false.
    QVERIFY(!w.Tree->Export(dir.filePath("Tree.unknown")));
  }

  // The first style in the list's order that holds a name, in any case.
  void findStyleGivesTheFirstStyleHoldingTheName_data() {
    // The style column holds the index of the style expected, or -1 where none may be found.
    // Europe stands in both styles with different case, which tests the order and the case at
    // once.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");
    QTest::newRow("only in the first") << "Spain" << 0;
    QTest::newRow("other case") << "sPAIN" << 0;
    QTest::newRow("in both: the first") << "Europe" << 0;
    QTest::newRow("only in the second") << "Japan" << 1;
    // The name is compared as it is, without trimming.
    QTest::newRow("blanks are part of the name") << " Japan" << -1;
    QTest::newRow("in none") << "Asia" << -1;
    QTest::newRow("empty") << "" << -1;
  }
  void findStyleGivesTheFirstStyleHoldingTheName() {
    QFETCH(QString, name);
    QFETCH(int, style);
    // Items in mixed order and case. After reading they are sorted without regard to case, so
    // europe comes before France; by character codes it would come last.
    const TIntStyleCollection styles = TIntStyleCollection::FromValue(
        QVariantList{QVariantMap{{"Items", QStringList{"Spain", "europe", "France"}}, {"Prefix", "a"}},
                     QVariantMap{{"Items", QStringList{"Japan", "Europe"}}, {"Prefix", "b"}}});
    QCOMPARE(styles.Style(0).Items, (QStringList{"europe", "France", "Spain"}));
    const TIntStyle* found = styles.FindStyle(name);
    // Turns the pointer into an index by its distance from the first style, which works because
    // the styles lie next to each other. No style found is a null pointer and becomes -1.
    QCOMPARE(found ? int(found - &styles.Style(0)) : -1, style);
  }

  // A node's content style: its custom style (by the name before "="), else the bold sum
  // style while SumsBold and not SumsOnly, else the grid's; the fixed column shows the prefix.
  void nodeStylesFollowTheirOrder_data() {
    // The records are those of Areas(): 1 Europe, 2 Spain, 3 France, 4 Asia. The styled column is
    // what NodeStyle returns: true where a custom or the bold sum style applied, false where the
    // grid's own is left.
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("sumsBold");
    QTest::addColumn<bool>("sumsOnly");
    QTest::addColumn<bool>("styled");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("shown");
    QTest::newRow("custom style of an item") << 2 << true << false << true << false << true << "* Spanien";
    QTest::newRow("custom style before the bold sum") << 4 << true << false << true << false << true << "* Asia";
    QTest::newRow("a sum without style is bold") << 1 << true << false << true << true << false << "Europe";
    QTest::newRow("not bold without SumsBold") << 1 << false << false << false << false << false << "Europe";
    // The scripted reply still has items here; what the row checks is that the option alone
    // switches the bold style off.
    QTest::newRow("not bold with SumsOnly") << 1 << true << true << false << false << false << "Europe";
    QTest::newRow("an item without style") << 3 << true << false << false << false << false << "France";
  }
  void nodeStylesFollowTheirOrder() {
    QFETCH(int, record);
    QFETCH(bool, sumsBold);
    QFETCH(bool, sumsOnly);
    QFETCH(bool, styled);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, shown);
    TWorld w;
    // The names are in lower case and Spain is shown as Spanien, so a match must ignore case and
    // use the name before "=".
    w.Tree->SetValue("CustomStyles", QVariantList{QVariantMap{{"Items", QStringList{"asia", "spain"}},
                                                              {"Prefix", "* "},
                                                              {"FontItalic", true},
                                                              {"TextColor", qlonglong(0x000000FF)}}});
    w.Tree->SetValue("SumsBold", sumsBold);
    w.Tree->SetValue("SumsOnly", sumsOnly);
    w.Tree->Connect();
    widgets::TCellStyle style;
    QCOMPARE(w.Tree->NodeStyle(record, QFont(), style), styled);
    QCOMPARE(style.Font.bold(), bold);
    QCOMPARE(style.Font.italic(), italic);
    // The custom style is the only one here that sets red and italic, so the text must be red
    // exactly when italic is expected.
    QCOMPARE(style.Text == QColor(Qt::red), italic);
    QCOMPARE(w.Tree->Nodes().IndexOfRecord(record).data().toString(), shown);
  }

  // The styles' dialog writes the collection: the tree redraws and reruns its request.
  void newStylesReconnectTheTree() {
    TWorld w;
    w.Tree->Connect();
    w.Sent();
    w.Tree->SetValue("CustomStyles", QVariantList{QVariantMap{{"Items", QStringList{"Japan"}}, {"Prefix", "+"}}});
    // The request is the same as before, as styles are no part of it; it runs again because the
    // prefix is part of the node's text, which is made when the nodes are built.
    QCOMPARE(w.Sent(), QStringList{Head().join('|')});
    QCOMPARE(w.Tree->Nodes().IndexOfRecord(5).data().toString(), QString("+Japan"));
  }

  // The custom styles' dialog on the tree: OK stores the style (its items sorted), marks the
  // worksheet modified and the tree reruns; Cancel changes nothing.
  void stylesDialogStylesTheTree() {
    TWorld w;
    w.Tree->Connect();
    w.Frame->SetModified(false);
    w.Sent();
    // Keeps messages instead of showing them, so no dialog can stop the test.
    model::TRecordingPrompt prompt;
    // The first form adds a style and is then rejected. The form works on its own copy until OK,
    // so the tree has no style and sent nothing.
    TEditorStylesForm cancelled(prompt, nullptr);
    cancelled.LoadStyles(model::TInspectorTarget(w.Tree), "CustomStyles");
    cancelled.NewStyle();
    cancelled.reject();
    QVERIFY(w.Tree->Styles().IsEmpty());
    QVERIFY(w.Sent().isEmpty());
    TEditorStylesForm f(prompt, nullptr);
    f.LoadStyles(model::TInspectorTarget(w.Tree), "CustomStyles");
    f.NewStyle();
    TEditorGrid& g = *f.GridStylesView;
    // Commit puts a value into a cell as if typed, here in row 0, the style just added. Columns
    // are looked up by name, so their order in the grid does not matter.
    QVERIFY(g.Commit(0, g.ColumnOf("GridStylesViewItems"), QStringList{"Japan", "france"}));
    QVERIFY(g.Commit(0, g.ColumnOf("GridStylesViewPrefix"), "+"));
    QVERIFY(g.Commit(0, g.ColumnOf("GridStylesViewFontBold"), true));
    f.DoOK();
    QCOMPARE(w.Tree->Styles().Count(), 1);
    QCOMPARE(w.Tree->Styles().Style(0).Items, (QStringList{"france", "Japan"}));
    // One request for the whole dialog and not one for each of the three cells.
    QCOMPARE(w.Sent(), QStringList{Head().join('|')});
    QVERIFY(w.Frame->Modified());
    // "france" in the style finds the item France, and the prefix comes before the shown text.
    QCOMPARE(w.Tree->Nodes().IndexOfRecord(3).data().toString(), QString("+France"));
    widgets::TCellStyle style;
    QVERIFY(w.Tree->NodeStyle(5, QFont(), style));
    QVERIFY(style.Font.bold());
  }

  // Finding and the column filters show the matching nodes with every node above them, and
  // send nothing.
  void findAndFilterKeepTheParentsOfMatches_data() {
    // A node stays visible if it matches or if one of its descendants does; a matching sum does
    // not bring its children along. The amounts are the values ticked in the column filter, an
    // empty list meaning no filter.
    QTest::addColumn<QString>("find");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("filterText");
    const QStringList all{"All|10", "  Europe|4", "    Spanien|1", "    France|3", "  Asia|6", "    Japan|6"};
    QTest::newRow("nothing") << "" << QStringList{} << all << "";
    QTest::newRow("an item found by its shown text, any case")
        << "spanIEN" << QStringList{} << QStringList{"All|10", "  Europe|4", "    Spanien|1"} << "";
    QTest::newRow("a sum found keeps its parent, not its children")
        << "asi" << QStringList{} << QStringList{"All|10", "  Asia|6"} << "";
    // The amounts are searched as well: 3 is found in France and in no other row.
    QTest::newRow("found in a value column")
        << "3" << QStringList{} << QStringList{"All|10", "  Europe|4", "    France|3"} << "";
    QTest::newRow("nothing found") << "Peru" << QStringList{} << QStringList{} << "";
    // Spanien has 1, Asia and Japan have 6. Europe with 4 and All with 10 do not match and are
    // there as parents. The filter's text keeps the order in which the values were given.
    QTest::newRow("column filter of two values")
        << "" << QStringList{"6", "1"}
        << QStringList{"All|10", "  Europe|4", "    Spanien|1", "  Asia|6", "    Japan|6"} << "[Amount] in ('6', '1')";
    // Both conditions must hold for the same node. Asia has the amount 6 but no "jap" in its row,
    // so it is shown just as the parent of Japan.
    QTest::newRow("column filter and find together")
        << "jap" << QStringList{"6"} << QStringList{"All|10", "  Asia|6", "    Japan|6"} << "[Amount] = '6'";
  }
  // One request in all, for the reconnect: the log is emptied after the first connect, and every
  // change of find text or filter works on the nodes already there.
  void findAndFilterKeepTheParentsOfMatches() {
    QFETCH(QString, find);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, shown);
    QFETCH(QString, filterText);
    TWorld w;
    QAbstractItemModelTester tester(&w.Tree->Nodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.Tree->Connect();
    w.Sent();
    TIntTreeColumn* amount = w.Tree->Column(1);
    // Each value once, although 6 occurs twice, and ordered as numbers: as texts, "10" would come
    // right after "1". The list is made from all nodes before any filter is set.
    QCOMPARE(w.Tree->DistinctValues(*amount), (QStringList{"1", "3", "4", "6", "10"}));
    w.Tree->SetColumnFilter(*amount, amounts);
    w.Tree->SetFindText(find);
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()), shown);
    QCOMPARE(w.Tree->FilterText(), filterText);
    // A reconnect keeps finding and filtering.
    w.Server.Answer("CONSOLIDATE TREE", Areas());
    w.Tree->Connect();
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()), shown);
    // Reading the log here also empties it, so the last check of the test covers the clearing
    // alone.
    QCOMPARE(w.Sent().size(), 1);
    // Clearing shows every node again; a column filter chosen is remembered for the column.
    w.Tree->SetFindText({});
    w.Tree->ClearFilter();
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()).size(), 6);
    // The filter is gone from the nodes but stays in the column's list of recent ones, as a text
    // with its values joined by ", ". A row without a filter adds no entry.
    QCOMPARE(w.Tree->RecentFilters(*amount), amounts.isEmpty() ? QStringList{} : QStringList{amounts.join(", ")});
    QVERIFY(w.Sent().isEmpty());
  }

  // A column filter is kept in the column's DataFilter: the worksheet read again shows the
  // same nodes from its first connect.
  void columnFiltersAreKeptInTheWorksheet() {
    TWorld w;
    w.Tree->SetName("TreeSales");
    w.Tree->Connect();
    // Set while the tree is active, so the nodes change at once without a connect.
    w.Tree->SetColumnFilter(*w.Tree->Column(1), {"3"});
    const QStringList shown{"All|10", "  Europe|4", "    France|3"};
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()), shown);
    // One entry per condition: field, comparison and value, separated by tabs. This text is what
    // the worksheet stores.
    QCOMPARE(w.Tree->Column(1)->Value("DataFilter").toStringList(), QStringList{"Amount\tEqual\t3"});
    const QString text = w.Frame->ToText();
    auto read = NewStudioFrame();
    QVERIFY(read->FromText(text));
    auto* tree = qobject_cast<TIntTree*>(read->FindComponent("TreeSales"));
    QVERIFY(tree);
    tree->Connect();
    QCOMPARE(data::testing::ShownTree(tree->Nodes()), shown);
    QCOMPARE(tree->FilterText(), QString("[Amount] = '3'"));
    // Clearing empties the stored property along with the view; otherwise the filter would come
    // back with the next reading.
    tree->ClearFilter();
    QVERIFY(tree->Column(1)->Value("DataFilter").toStringList().isEmpty());
  }

  // The tree's widget as Init sets it up: grid lines, the node indicator, the find panel
  // without its buttons (recent searches in its drop-down), the filter box on top with the
  // column filter's text, a styled node; the column filter pop-up offers the distinct values.
  void panelShowsFindPanelFilterBoxAndIndicator() {
    TWorld w;
    // The panel is built after this option is set, so it has to pick up the display mode at the
    // start and not from a change.
    w.Tree->SetValue("FindPanel.DisplayMode", "fpdmAlways");
    w.Tree->SetValue("CustomStyles", QVariantList{QVariantMap{{"Items", QStringList{"Europe"}},
                                                              {"Prefix", "> "},
                                                              {"Color", qlonglong(0x00C0FFFF)},
                                                              {"TextColor", qlonglong(0x00800000)},
                                                              {"FontItalic", true}}});
    TTreeListPanel panel(*w.Tree, nullptr);
    panel.resize(420, 260);
    panel.show();
    // Visibility, layout and pictures are checked below, so the window has to be really on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    w.Tree->Connect();
    w.Sent();
    QCOMPARE(panel.View()->objectName(), QString("TreeList"));
    QVERIFY(panel.View()->Indicator() && panel.View()->Indicator()->isVisible());
    QVERIFY(panel.FindPanel()->isVisible());
    QVERIFY(!panel.FindPanel()->findChild<QPushButton*>("FindButton")->isVisible());
    QVERIFY(!panel.FindPanel()->findChild<QPushButton*>("FindClearButton")->isVisible());
    QVERIFY(!panel.FilterBox()->isVisible());  // no column filters yet
    QComboBox* edit = panel.FindPanel()->Edit();
    edit->setEditText("Japan");
    // Applies the typed text at once, so the test does not depend on how long the panel waits
    // after the last key.
    panel.FindPanel()->ApplyPending();
    QCOMPARE(w.Tree->FindText(), QString("Japan"));
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()), (QStringList{"All|10", "  Asia|6", "    Japan|6"}));
    // The applied search is now the one entry in the drop-down.
    QCOMPARE(edit->count(), 1);
    QCOMPARE(edit->itemText(0), QString("Japan"));
    edit->setEditText("");
    panel.FindPanel()->ApplyPending();
    // The column filter pop-up of the value column: its values, one chosen.
    panel.View()->ShowColumnFilterPopup(1);
    auto* popup = panel.View()->findChild<QWidget*>("ColumnFilterPopup");
    QVERIFY(popup);
    auto* values = popup->findChild<QListWidget*>("ColumnFilterValues");
    // The distinct amounts 1, 3, 4, 6 and 10 in that order, which makes item 2 the value 4.
    QCOMPARE(values->count(), 5);
    values->item(2)->setCheckState(Qt::Checked);  // 4: Europe
    popup->findChild<QPushButton*>("ColumnFilterOK")->click();
    // Europe matches with 4. Its children have 1 and 3 and are hidden, and the line shows the
    // style's prefix.
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()), (QStringList{"All|10", "  > Europe|4"}));
    QVERIFY(panel.FilterBox()->isVisible());
    QCOMPARE(panel.FilterBox()->Text(), QString("[Amount] = '4'"));
    // Lets pending layout events run before the position of the filter box is asked.
    QCoreApplication::processEvents();
    QVERIFY(panel.layout()->indexOf(panel.FilterBox()) == 0);  // on top
    QVERIFY(panel.grab().save(Screenshots() + "/TreePanel.png"));
    panel.FilterBox()->findChild<QToolButton*>("FilterBoxClear")->click();
    QCOMPARE(data::testing::ShownTree(w.Tree->Nodes()).size(), 6);
    QVERIFY(!panel.FilterBox()->isVisible());
    // The nodes open as they were before the first filter.
    QVERIFY(panel.View()->isExpanded(w.Tree->Nodes().IndexOfRecord(1)));
    // Asia was hidden while the filter was set. It must come back open, so the view remembers the
    // state of nodes it does not show.
    QVERIFY(panel.View()->isExpanded(w.Tree->Nodes().IndexOfRecord(4)));
    QCoreApplication::processEvents();
    QVERIFY(panel.grab().save(Screenshots() + "/TreePanelAll.png"));
    // The quick customization hides a column and shows it again.
    QToolButton* customize = panel.View()->CustomizeButton();
    QVERIFY(customize && customize->isVisible());
    // The menu is not opened here, so its signal is sent by hand before the entry is looked up.
    // The second toggle does the same again and finds its entry anew instead of keeping the first
    // pointer.
    emit customize->menu()->aboutToShow();
    customize->menu()->findChild<QAction*>("ColumnCustomize1")->toggle();
    QVERIFY(!w.Tree->Column(1)->Value("Visible").toBool());
    // The model counts visible columns, so hiding Amount leaves the fixed one.
    QCOMPARE(w.Tree->Nodes().columnCount(), 1);
    emit customize->menu()->aboutToShow();
    customize->menu()->findChild<QAction*>("ColumnCustomize1")->toggle();
    QCOMPARE(w.Tree->Nodes().columnCount(), 2);
    QVERIFY(w.Sent().isEmpty());
  }

  // The grid lines as OptionsView.GridLines says: under the rows, between the columns.
  void gridLinesFollowTheOption_data() {
    // One row per value of the option, with whether a line is expected under a row and between two
    // columns.
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("none") << "tlglNone" << false << false;
    QTest::newRow("under the rows") << "tlglHorz" << true << false;
    QTest::newRow("between the columns") << "tlglVert" << false << true;
    QTest::newRow("both") << "tlglBoth" << true << true;
  }
  // Takes a picture of the view and looks at two pixels of one cell. No request or model is
  // checked here, just what is painted.
  void gridLinesFollowTheOption() {
    QFETCH(QString, lines);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    TWorld w;
    w.Tree->SetValue("OptionsView.GridLines", lines);
    TTreeListView view(*w.Tree, nullptr);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    w.Tree->Connect();
    // The selection's colour would cover the lines, so both the selection and the current cell are
    // removed before the picture is taken.
    view.selectionModel()->clear();
    view.setCurrentIndex({});
    // The cell of France in the value column. The rectangle is in viewport coordinates, and the
    // picture is taken of the viewport, so both fit without an offset.
    const QRect row = view.visualRect(w.Tree->Nodes().IndexOfRecord(3, 1));
    const QImage shot = view.viewport()->grab().toImage();
    const QColor line(0xD8, 0xD8, 0xD8);
    // The line under a row lies in the cell's last row of pixels and the one between columns in
    // its last column. Each is tested in the middle of its side, away from the corner where the
    // other line would also be found.
    QCOMPARE(shot.pixelColor(row.center().x(), row.bottom()) == line, horizontal);
    QCOMPARE(shot.pixelColor(row.right(), row.center().y()) == line, vertical);
  }

  // A manual find panel shows after Ctrl+F (OpenFindPanel) and goes with its Close; a find
  // panel that is never shown does not open.
  void manualFindPanelOpensAndCloses() {
    TWorld w;
    w.Tree->SetValue("FindPanel.DisplayMode", "fpdmManual");
    TTreeListPanel panel(*w.Tree, nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(!panel.FindPanel()->isVisible());
    panel.OpenFindPanel();
    QVERIFY(panel.FindPanel()->isVisible());
    panel.FindPanel()->findChild<QToolButton*>("FindClose")->click();
    QVERIFY(!panel.FindPanel()->isVisible());
    // Escape clears what was typed, and then closes the panel.
    panel.OpenFindPanel();
    QLineEdit* edit = panel.FindPanel()->Edit()->lineEdit();
    QTest::keyClicks(edit, "Asia");
    panel.FindPanel()->ApplyPending();
    QCOMPARE(w.Tree->FindText(), QString("Asia"));
    // The first Escape finds text to clear and leaves the panel open; the second finds none and
    // closes it. Both go to the edit field, which has to handle the key itself.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(w.Tree->FindText().isEmpty());
    QVERIFY(panel.FindPanel()->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!panel.FindPanel()->isVisible());
    // A find panel no more shown takes its find along.
    panel.OpenFindPanel();
    QTest::keyClicks(edit, "Asia");
    panel.FindPanel()->ApplyPending();
    QCOMPARE(w.Tree->FindText(), QString("Asia"));
    // With the panel gone the user could neither see nor clear the search, so the find text goes
    // with it. OpenFindPanel has no effect in this mode.
    w.Tree->SetValue("FindPanel.DisplayMode", "fpdmNever");
    QVERIFY(w.Tree->FindText().isEmpty());
    panel.OpenFindPanel();
    QVERIFY(!panel.FindPanel()->isVisible());
  }

  // The customize window of a tree: no Dimensions page, its value columns but not the fixed
  // one on the Fields page; OK exchanges a field (a caption that was the field follows) and
  // the tree reruns once.
  void customizeExchangesAFieldAndReconnects() {
    TWorld w;
    w.Tree->AddColumn(client::fkString, client::fcSum, "Note", "Remark");
    w.Tree->AddColumn(client::fkCalcDouble, client::fcSum, "Share", {});
    // The form asks for the table's fields when it loads, so this reply has to be scripted before
    // LoadCustomize.
    w.Server.Answer("SHOW TABLE FIELDS", {{"Kind:String", "Name:String", "Group:String", "Fixed:String"},
                                          {{"Dimension", "Region", "", "False"},
                                           {"Double", "Amount", "", "False"},
                                           {"Double", "Cost", "", "False"},
                                           {"String", "Note", "", "False"},
                                           {"String", "Comment", "", "False"}}});
    w.Tree->Connect();
    w.Frame->SetModified(false);
    TWinCustomizeForm d(&w.Server.Runner, &w.Server.Connection, nullptr);
    d.LoadCustomize(w.Tree);
    QVERIFY(!d.PageControl->isTabVisible(d.PageControl->indexOf(d.TabDimensions)));
    QVERIFY(!d.PageControl->isTabVisible(d.PageControl->indexOf(d.TabChart)));
    QCOMPARE(d.PageControl->currentWidget(), d.TabFields);
    QCOMPARE(d.GridDimensionsView->rowCount(), 0);
    // Two of the four columns: the fixed one and the calculated Share are left out. Row 0 is
    // therefore Column(1), and row 1 is Column(2).
    QCOMPARE(d.GridFieldsView->rowCount(), 2);
    QCOMPARE(d.GridFieldsView->item(0, 1)->text(), QString("Amount"));
    // The grid shows the caption Remark and not the field Note.
    QCOMPARE(d.GridFieldsView->item(1, 1)->text(), QString("Remark"));
    QVERIFY(!d.ChooseField(0, "Comment"));  // a text field for a number column
    QVERIFY(d.ChooseField(0, "Cost"));
    QVERIFY(d.ChooseField(1, "Comment"));
    // Drops the first connect and what the form asked while loading, so the request after OK
    // stands alone.
    w.Sent();
    d.resize(420, 300);
    d.show();
    QVERIFY(d.grab().save(Screenshots() + "/TreeCustomize.png"));
    d.DoOK();
    // The caption was Amount, the same as the field, and goes over to Cost. Remark was a caption
    // of its own and stays when Note becomes Comment.
    QCOMPARE(w.Tree->Column(1)->FieldCaption(), QString("Cost"));
    QCOMPARE(w.Tree->Column(2)->FieldCaption(), QString("Remark"));
    // The first ten lines of Head() without its SUM line, then the lines of the three columns. Two
    // fields were changed, yet there is a single request.
    QCOMPARE(w.Sent(),
             QStringList{(Head().mid(0, 10) + TLines{"SUM=[Cost].[Cost].[Default]", "SUM=[Comment].[Remark].[Default]",
                                                     "CALCDOUBLE=[Share].[Share].[Default]"})
                             .join('|')});
    QVERIFY(w.Tree->IsActive());
    QVERIFY(w.Frame->Modified());
  }

  // An inactive tree stays inactive after the customize window's OK.
  void customizingAnInactiveTreeSendsNothing() {
    TWorld w;
    w.Server.Answer("SHOW TABLE FIELDS", {{"Kind:String", "Name:String", "Group:String", "Fixed:String"},
                                          {{"Double", "Amount", "", "False"}, {"Double", "Cost", "", "False"}}});
    TWinCustomizeForm d(&w.Server.Runner, &w.Server.Connection, nullptr);
    d.LoadCustomize(w.Tree);
    QVERIFY(d.ChooseField(0, "Cost"));
    // The form has asked for the fields; without this the last check would find that request.
    w.Sent();
    d.DoOK();
    QCOMPARE(w.Tree->Column(1)->Field(), QString("Cost"));
    QVERIFY(!w.Tree->IsActive());
    QVERIFY(w.Sent().isEmpty());
  }

  // Types into a real cell editor. A value that WriteValue refuses must keep the editor open with
  // what was typed, and a good one closes it.
  void aRefusedCellStaysInEditing() {
    TWorld w;
    w.Tree->SetValue("OptionsData.Editing", true);
    w.Tree->Column(1)->SetValue("Options.Editing", true);
    TTreeListView view(*w.Tree, nullptr);
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    w.Tree->Connect();
    w.Server.Answer("SET RECORD", {});
    w.Sent();
    // Used again after the write. The index stays good because writing a value changes the node in
    // place and does not build the nodes anew.
    const QModelIndex cell = w.Tree->Nodes().IndexOfRecord(2, 1);
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto* editor = view.findChild<QLineEdit*>("CellEditor");
    QVERIFY(editor);
    editor->setText("lots");
    QTest::keyClick(editor, Qt::Key_Return);
    // Runs what the Return key has queued, so an editor that was about to close would be noticed
    // by the checks below.
    QCoreApplication::processEvents();
    QVERIFY(view.findChild<QLineEdit*>("CellEditor"));
    QVERIFY(editor->isVisible());
    QVERIFY(w.Sent().isEmpty());
    editor->setText("12");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(w.Sent(), QStringList{"SET RECORD|TABLE=[Sales]|VALUE=[Amount].[12]|ITEM=[Region].[Spain]"});
    // A closed editor is deleted later by the event loop, so the check is repeated until it is
    // gone or the time is up.
    QTRY_VERIFY(!view.findChild<QLineEdit*>("CellEditor"));
    QCOMPARE(cell.data().toString(), QString("12"));
  }
};

// Makes the main function with a QApplication, which the widgets need. The moc file is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TreeTest)
#include "TreeTest.moc"
