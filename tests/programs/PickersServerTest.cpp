// The pickers of both programs against a real ZelqServer: a table Sales of two dimensions and
// the day, a number and a text, trees, a subtree and subtables. Each picker's lookups go as
// the exact lines, its lists show what the server answers, and OK writes the choice.
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <algorithm>

#include "DataShared/Bindings.h"
#include "Doubles.h"
#include "ServerHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/pickers/FieldPickers.h"
#include "zelq/pickers/ModelPickers.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::pickers;
using filters::test::TRequests;
using testing::TDouble;

namespace {

// Keeps the list's own order, so comparing the result checks the order of the entries as well as
// their content.
QStringList Texts(const TChoiceList& iList) {
  QStringList t;
  for (const TChoice& c : iList.Items) t << c.Text;
  return t;
}

// A list without a choice gives "(none)", so a failed comparison prints that text and no null
// pointer is followed.
QString ChosenText(const TChoiceList& iList) { return iList.Chosen() ? iList.Chosen()->Text : QString("(none)"); }

// Builds one tab-separated tree row. TreeLine("ITEM", "All", "North") gives "ITEM=All", a tab,
// "North", twelve tabs and "1", so eleven fields between the name and the last one stay empty.
std::string TreeLine(const char* iKind, const char* iParent, const char* iName) {
  return std::string(iKind) + "=" + iParent + "\t" + iName + "\t" + std::string(11, '\t') + "1";
}

}  // namespace

// One server, recorder and prompt serve all test functions. The tables and trees are made once in
// initTestCase, while init and cleanup keep the recorded requests and messages of one function
// apart from the next.
class PickersServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;

  // The context holds pointers into FHost, so what a picker sends lands in the recorder that
  // ExpectRequests reads. FHost is a member of the test object and outlives the pickers, which are
  // local to a test function.
  TPickerContext Context(TDialogProgram iProgram) {
    return {&FHost.Recorder, &FHost.Connection, &FHost.Prompt, iProgram};
  }
  static std::unique_ptr<model::TFrame> Frame(TDialogProgram iProgram) {
    auto f = iProgram == dpStudio ? studio::NewStudioFrame() : presenter::NewPresenterFrame();
    f->SetName("Frame_Pickers");
    return f;
  }
  // Takes the requests out of the recorder, so each call sees just those sent since the last Take.
  // QCOMPARE returns from this helper only: a mismatch marks the test as failed, but the calling
  // function goes on.
  void ExpectRequests(const TRequests& iExpected) {
    QCOMPARE(filters::test::RequestTexts(FHost.Recorder.Take()), filters::test::RequestTexts(iExpected));
  }

private slots:
  // QtTest runs this once before the test functions and skips them if it fails. The order of the
  // requests matters: a dimension comes before its items and before the table naming it, and a
  // tree before its subtrees.
  void initTestCase() {
    // The C locale keeps locale-dependent text the same on every machine, whatever its regional
    // settings.
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.Send({"CREATE DIMENSION", "DIMENSION=Region"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"});
    FHost.Send({"CREATE DIMENSION", "DIMENSION=Product"});
    FHost.Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"});
    // The caption shows only in the presenter's list, as "Sales (Sales figures)"; the studio's
    // list shows the bare name. Day is used as a dimension although only Region and Product are
    // created here.
    FHost.Send({"CREATE TABLE", "TABLE=Sales", "CAPTION1=Sales figures", "DIMENSION=Region,Product,Day",
                "DOUBLE=Amount", "STRING=Note"});
    // Created after Sales but expected before it, so the table lists must come out sorted. It has
    // no caption, which covers the presenter's text for a table without one.
    FHost.Send({"CREATE TABLE", "TABLE=Plan", "DIMENSION=Region", "DOUBLE=Amount"});
    // Regions comes first on purpose: the tree lists are expected in this order, not by name, so
    // swapping the two would change the indices the tests choose by.
    for (const char* tree : {"Regions", "Countries"})
      FHost.Send({"SET TREE ITEMS", "DIMENSION=Region", std::string("TREE=") + tree, "CREATE=TRUE",
                  TreeLine("SUM", "<Top>", "All"), TreeLine("ITEM", "All", "North"), TreeLine("ITEM", "All", "South")});
    FHost.Send(
        {"SET TREE ITEMS", "DIMENSION=Product", "TREE=Groups", "CREATE=TRUE", TreeLine("ITEM", "<Top>", "Apple")});
    // Created against the alphabet, as are the subtables below, while the pickers are expected to
    // list East before West and Actuals before Year2024.
    for (const char* subtree : {"West", "East"})
      FHost.Send({"CREATE SUBTREE", "DIMENSION=Region", "TREE=Regions", std::string("SUBTREE=") + subtree});
    for (const char* subtable : {"Year2024", "Actuals"})
      FHost.Send({"CREATE SUBTABLE", "TABLE=Sales", std::string("SUBTABLE=") + subtable});
  }
  // Runs before each test function and drops the requests and messages left by the setup or the
  // function before, so that exact comparisons start from nothing.
  void init() {
    FHost.Recorder.Take();
    FHost.Prompt.Messages.clear();
  }
  // Runs after each test function: a message shown to the user fails the test even when all its
  // lists and requests matched.
  void cleanup() { QVERIFY2(FHost.Prompt.Messages.isEmpty(), qPrintable(FHost.Prompt.Messages.join("|"))); }

  void modelObjectPickersOfTheStudio() {
    auto frame = Frame(dpStudio);
    auto* view = new TDouble("TIntTableView", "TableView1", frame.get());
    // The last argument is the current value, which the picker preselects. The request goes out on
    // construction, before anything is chosen or shown.
    auto tables = TableReference(Context(dpStudio), model::TInspectorTarget(view), "Plan");
    ExpectRequests({{"SHOW TABLES"}});
    QCOMPARE(Texts(tables->List), (QStringList{"Plan", "Sales"}));
    QCOMPARE(ChosenText(tables->List), QString("Plan"));
    tables->Choose(1);
    QVERIFY(tables->Accept());
    QCOMPARE(view->Value("Table").toString(), QString("Sales"));

    // A tree of Sales: its dimensions and the calendar ones its day admits; the trees of one.
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    // The current value is split at the equals sign: Region is chosen on the left, Countries among
    // the trees. The table name limits the left list.
    auto trees = TreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Region=Countries", "Sales");
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"},
                    {"SHOW DIMENSIONS"},
                    {"SHOW TREES", "DIMENSION=Region", "MAXRECORDS=0"}});
    const QStringList left = Texts(trees->Left);
    // Month and Year are not fields of Sales; they come in through Day. Only membership is
    // checked, so further calendar dimensions do not break the test.
    for (const char* d : {"Region", "Product", "Day", "Month", "Year"})
      QVERIFY2(left.contains(d), qPrintable(left.join(",")));
    QCOMPARE(ChosenText(trees->Left), QString("Region"));
    QCOMPARE(Texts(trees->List), (QStringList{"Regions", "Countries"}));
    QCOMPARE(ChosenText(trees->List), QString("Countries"));
    trees->SetShown(true);
    // The position of Product is looked up because the order of the left list is not fixed here.
    // Changing the dimension asks for its trees alone; fields and dimensions are not fetched
    // again.
    trees->ChooseLeft(int(left.indexOf("Product")));
    ExpectRequests({{"SHOW TREES", "DIMENSION=Product", "MAXRECORDS=0"}});
    QCOMPARE(Texts(trees->List), QStringList{"Groups"});
    // No tree was chosen after the switch to Product, yet OK writes Product=Groups: the only tree
    // of the new list has become the choice.
    QVERIFY(trees->Accept());
    QCOMPARE(tree->Value("Tree").toString(), QString("Product=Groups"));

    auto subtrees = SubtreeReference(Context(dpStudio), model::TInspectorTarget(tree), "Region", "Regions", "West");
    // Requests are compared as exact text, so the brackets count: names are bracketed here, but
    // not in the studio's SHOW TREES above.
    ExpectRequests({{"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[Regions]"}});
    QCOMPARE(Texts(subtrees->List), (QStringList{"East", "West"}));
    QCOMPARE(ChosenText(subtrees->List), QString("West"));
    auto subtables = SubtableReference(Context(dpStudio), model::TInspectorTarget(view), "Sales", "Year2024");
    ExpectRequests({{"SHOW SUBTABLES", "TABLE=[Sales]"}});
    QCOMPARE(Texts(subtables->List), (QStringList{"Actuals", "Year2024"}));
    QCOMPARE(ChosenText(subtables->List), QString("Year2024"));
    // OK without a new choice still writes the preselected subtable into the component.
    QVERIFY(subtables->Accept());
    QCOMPARE(view->Value("Subtable").toString(), QString("Year2024"));

    auto* filter = new TDouble("TIntItemsFilter", "Filter1", frame.get());
    auto dimensions = DimensionReference(Context(dpStudio), model::TInspectorTarget(filter), "Product");
    ExpectRequests({{"SHOW DIMENSIONS"}});
    QVERIFY(Texts(dimensions->List).contains("Region"));
    QCOMPARE(ChosenText(dimensions->List), QString("Product"));
    QVERIFY(dimensions->Accept());
    QCOMPARE(filter->Value("Reference").toString(), QString("Product"));
    auto* map = new TDouble("TIntMapChart", "MapChart1", frame.get());
    // The picker below is given no table name and takes it from the component, so Table must be
    // set before the picker is made.
    map->SetValue("Table", "Sales");
    auto tableDimensions = TableDimensionReference(Context(dpStudio), model::TInspectorTarget(map), "Day");
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}});
    // Only the table's own dimensions, in the order of its fields: Day brings no Month or Year
    // here, and SHOW DIMENSIONS is not sent.
    QCOMPARE(Texts(tableDimensions->List), (QStringList{"Region", "Product", "Day"}));
    QCOMPARE(ChosenText(tableDimensions->List), QString("Day"));

    // The tree filter's picker: every dimension, the trees of its own.
    auto* treeFilter = new TDouble("TIntTreeFilter", "TreeFilter1", frame.get());
    // This picker gets no current value as an argument; it reads dimension and tree from
    // Reference, which must therefore be set first.
    treeFilter->SetValue("Reference", "Region=Countries");
    auto filterTrees = TreeFilterReference(Context(dpStudio), model::TInspectorTarget(treeFilter));
    ExpectRequests({{"SHOW DIMENSIONS"}, {"SHOW TREES", "DIMENSION=Region", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(filterTrees->List), QString("Countries"));
    // Index 0 is Regions, as the trees keep the order in which they were created.
    filterTrees->Choose(0);
    QVERIFY(filterTrees->Accept());
    QCOMPARE(treeFilter->Value("Reference").toString(), QString("Region=Regions"));
  }

  void choosersOfThePresenter() {
    auto frame = Frame(dpPresenter);
    auto* table = new TDouble("TIntTable", "Table1", frame.get());
    auto tables = TableReference(Context(dpPresenter), model::TInspectorTarget(table), "Sales");
    ExpectRequests({{"SHOW TABLES"}});
    QCOMPARE(Texts(tables->List), (QStringList{"Plan", "Sales (Sales figures)"}));
    // The current value "Sales" finds its entry although the text shown carries the caption too.
    QCOMPARE(ChosenText(tables->List), QString("Sales (Sales figures)"));
    auto* tree = new TDouble("TIntTree", "Tree1", frame.get());
    // The phone pickers further down receive only the component, so table, dimension, tree and
    // subtree must all be readable from these properties.
    tree->SetValue("Table", "Sales");
    tree->SetValue("Tree", "Region=Regions");
    tree->SetValue("Subtree", "East");
    auto trees = TreeReference(Context(dpPresenter), model::TInspectorTarget(tree), "Region=Regions", "Sales");
    // Same three requests as in the studio, but the presenter puts the dimension of SHOW TREES in
    // brackets.
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"},
                    {"SHOW DIMENSIONS"},
                    {"SHOW TREES", "DIMENSION=[Region]", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(trees->List), QString("Regions"));
    auto dimensions = DimensionReference(Context(dpPresenter), model::TInspectorTarget(table), "Region");
    ExpectRequests({{"SHOW DIMENSIONS"}});
    // Held in one variable because both iterators given to is_sorted must come from the same list.
    const QStringList sorted = Texts(dimensions->List);
    QVERIFY2(std::is_sorted(sorted.begin(), sorted.end()) && sorted.contains("Product"), qPrintable(sorted.join(",")));
    QCOMPARE(ChosenText(dimensions->List), QString("Region"));
    auto tableDimensions = TableDimensionReference(Context(dpPresenter), model::TInspectorTarget(tree), "Product");
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}});
    QCOMPARE(ChosenText(tableDimensions->List), QString("Product"));
    // The field chooser of a tree: its numbers and texts, asked no dimensions.
    TFieldPickerDialog fields(std::make_unique<TFieldPicker>(Context(dpPresenter), tree, "Sales"), nullptr);
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}});
    QCOMPARE(ShownRows(*fields.Views[cpFields]), (QStringList{"Amount (Number)", "Note (Text)"}));
    // The phone's subtable and subtree pickers list the server's.
    for (const bool subtable : {true, false}) {
      // Created with new and without a parent because the dialog deletes itself once OK closes it;
      // the guard below turns null when that has happened.
      auto* phone = new TAppPickerDialog(subtable ? ComponentSubtable(Context(dpPresenter), *tree, nullptr, true)
                                                  : ComponentSubtree(Context(dpPresenter), *tree, nullptr, true),
                                         nullptr);
      ExpectRequests(subtable ? TRequests{{"SHOW SUBTABLES", "TABLE=[Sales]"}}
                              : TRequests{{"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[Regions]"}});
      QPointer<QDialog> guard(phone);
      phone->show();
      QCOMPARE(ShownRows(*phone->View),
               subtable ? (QStringList{"Actuals", "Year2024"}) : (QStringList{"East", "West"}));
      // Row 1 is Year2024 in the first pass and West in the second. The tree starts with East, so
      // finding West afterwards proves that OK wrote the choice.
      phone->View->setCurrentIndex(phone->View->model()->index(1, 0));
      QTest::mouseClick(phone->ButtonOK, Qt::LeftButton);
      // Keeps the event loop running until the dialog is gone, since the deletion may come after
      // the click returns. The phone pointer must not be used from here on.
      QTRY_VERIFY(!guard);
    }
    QCOMPARE(tree->Value("Subtable").toString(), QString("Year2024"));
    QCOMPARE(tree->Value("Subtree").toString(), QString("West"));
  }

  void fieldAndTableFilterPickers() {
    auto names = [](const std::vector<TCheckRow>& iRows) {
      QStringList n;
      for (const TCheckRow& r : iRows) n << r.Name + ":" + r.Kind;
      return n;
    };
    auto frame = Frame(dpStudio);
    auto* view = new TDouble("TIntTableView", "TableView1", frame.get());
    TFieldPicker fields(Context(dpStudio), view, "Sales");
    // For a table view of the studio the dimensions are asked as well, unlike for the presenter's
    // tree: the conversions checked below include Month, which is no field of Sales.
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}, {"SHOW DIMENSIONS"}});
    QCOMPARE(names(fields.Rows[cpFields]),
             (QStringList{"Region:Dimension", "Product:Dimension", "Day:Dimension", "Amount:Double", "Note:String"}));
    // The calendar dimensions the day admits, the day itself not again.
    QStringList converts = names(fields.Rows[cpConverts]);
    QVERIFY2(converts.contains("Month:Dimension") && !converts.contains("Day:Dimension"),
             qPrintable(converts.join(",")));
    // Amount is the only Double of Sales, so this ticks one row and OK must add exactly one
    // column, as the whole log is compared.
    fields.CheckKind(cpFields, "Double");
    FHost.Prompt.Answer = 1;  // no filters: not connected
    QVERIFY(fields.Accept());
    QCOMPARE(view->OwnLog, QStringList{"TableView1.AddColumn(fkDouble,fcSum,Amount,)"});
    FHost.Prompt.Questions.clear();

    auto* panel =
        qobject_cast<model::TTableFilterPanel*>(frame->CreateComponent("TIntTableFilter", *frame, "TableFilter1"));
    panel->SetValue("Table", "Sales");
    // A dimension that already has a filter is not offered again: with Product added, the picker
    // lists Region and Day only.
    QVERIFY(panel->AddFilter("Product", ""));
    // Drops whatever setting the table and adding the filter sent, so the next comparison sees the
    // picker's requests alone.
    FHost.Recorder.Take();
    TTableFilterPicker filters(Context(dpStudio), panel);
    ExpectRequests({{"SHOW TABLE FIELDS", "TABLE=[Sales]"}, {"SHOW DIMENSIONS"}});
    QStringList dims;
    for (const TCheckRow& r : filters.Rows[cpFields]) dims << r.Name;
    QCOMPARE(dims, (QStringList{"Region", "Day"}));
    // A row's tree: the dimension's trees, found without regard to case.
    auto trees = TableFilterTreeReference(Context(dpStudio), "Region", "countries");
    ExpectRequests({{"SHOW TREES", "DIMENSION=Region", "MAXRECORDS=0"}});
    QCOMPARE(ChosenText(trees->List), QString("Countries"));
  }

  // A presenter table dropped from the palette asks the server for the tables, takes the items
  // filter of its region, asks for the fields and connects with the ones ticked.
  void presenterTableDroppedFromThePalette() {
    auto frame = Frame(dpPresenter);
    model::TComponent* region = frame->CreateComponent("TIntItemsFilter", *frame, "FilterRegion");
    // Refers to a dimension Sales does not have, so the dropped table must leave this filter out
    // and take only FilterRegion.
    model::TComponent* product = frame->CreateComponent("TIntItemsFilter", *frame, "FilterColour");
    QVERIFY(region && product);
    region->SetValue("Reference", "Region");
    product->SetValue("Reference", "Colour");
    // The data services, the picker context and the modal hook are shared beyond this function.
    // All three must be in place before AfterDrop and are reset afterwards.
    model::InstallDataServices(FHost.Connection, FHost.Recorder, &FHost.Prompt);
    SetPickerContext(dpPresenter, Context(dpPresenter));
    // Stands in for the user: a dialog is answered in code instead of waiting for input. The table
    // picker gets Sales, the field picker its ticks, and any other dialog is rejected.
    SetModalShow([](QDialog& iDialog) {
      if (auto* d = qobject_cast<TPickerDialog*>(&iDialog)) {
        // Compares the value, not the text, because the presenter's entry reads "Sales (Sales
        // figures)".
        for (int i = 0; i < d->Picker().List.Count(); ++i)
          if (d->Picker().List.Items[std::size_t(i)].Value == "Sales") d->Picker().Choose(i);
        return int(d->Picker().Accept() ? QDialog::Accepted : QDialog::Rejected);
      }
      if (auto* d = qobject_cast<TFieldPickerDialog*>(&iDialog)) {
        // Sets every row, so Product, Day and Note end up unticked whatever the picker had preset.
        for (TCheckRow& r : d->Picker().Rows[cpFields]) r.Checked = r.Name == "Region" || r.Name == "Amount";
        return int(d->Picker().Accept() ? QDialog::Accepted : QDialog::Rejected);
      }
      return int(QDialog::Rejected);
    });
    // Routes the editor requests of the dropped component to the real picker windows, which then
    // end in the modal hook above.
    struct TPickingHost : model::TRecordingDesignHost {
      bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
        return OpenPickerWindow(dpPresenter, iEditor, iComponent, nullptr);
      }
    } host;
    model::TComponent* table = frame->CreateComponent("TIntTable", *frame, "Table");
    // Creating the components may have sent requests; without this, the first one recorded might
    // not belong to the drop.
    FHost.Recorder.Take();
    table->AfterDrop(host, true);
    // Both hooks are cleared before the checks below, as a failing check leaves the function at
    // once.
    SetModalShow({});
    SetPickerContext(dpPresenter, {});
    const TRequests sent = FHost.Recorder.Take();
    QVERIFY(!sent.empty());
    // Only the first and the last request are pinned: the drop starts by asking for tables and
    // ends by fetching records. What goes between them is left open.
    QCOMPARE(QString::fromStdString(sent.front()[0]), QString("SHOW TABLES"));
    const std::vector<std::string>& consolidate = sent.back();
    const QStringList lines = filters::test::RequestTexts({consolidate});
    QVERIFY2(consolidate[0] == "CONSOLIDATE RECORDS", qPrintable(lines.join("")));
    // Each line must occur whole, but further lines and their order are free. Region and Amount
    // appear because the hook ticked them.
    for (const char* line : {"TABLE=[Sales]", "DIMENSION=[Region].[Region].[]", "SUM=[Amount].[Amount].[Default]"})
      QVERIFY2(std::find(consolidate.begin(), consolidate.end(), line) != consolidate.end(),
               qPrintable(lines.join("")));
    QCOMPARE(table->Value("Table").toString(), QString("Sales"));
    QCOMPARE(model::FilterNames(table->Value("Filters").toList()), QStringList{"FilterRegion"});
    // Active shows that the table was connected by the OK of the field picker, not merely given a
    // table name.
    QVERIFY(table->Value("Active").toBool());
    // Clears the installed services, which refer to members of FHost, so they do not stay in place
    // after this test.
    model::DataHost() = {};
  }
};

// Supplies main with an application object, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(PickersServerTest)
#include "PickersServerTest.moc"
