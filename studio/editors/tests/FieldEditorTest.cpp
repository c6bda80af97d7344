// What the data views' editors stand on (TFieldEditorForm): the New lists loaded once from the
// component's table, the cells of the field grids writing through the worksheet's edit API (a
// refused value stays in its cell), the Groups cell's kind check, and the moves of a collection.
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "../../dialogs/tests/ScriptedRunner.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/studio/FieldEditorForm.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;

namespace {

// Builds the registry on the first call and returns that same object from then on, so the class
// found for the frame and the registry passed beside it come from one place.
TClassRegistry& Registry() {
  static TClassRegistry r = [] {
    TClassRegistry reg;
    reg.Register({"TIntFrame", "Worksheet", "", {IntegerProperty("Version", 1)}, nullptr});
    TComponentClass view{"TIntTestView", "View", "", ComponentVocabulary(),
                         [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); }};
    TPropertyInfo kind =
        IdentProperty("Kind", "fkDouble", {"fkDimension", "fkDouble", "fkString", "fkCalcDouble", "fkCalcString"});
    TPropertyInfo dateCalc = IdentProperty(
        "DateCalc", "dcNone", {"dcNone", "dcYear", "dcYearToDate", "dcRolling", "dcOffsetYear", "dcOffsetYearToDate"});
    TPropertyInfo values = CollectionProperty(
        "Values",
        {StringProperty("FieldCaption"), StringProperty("Field"), kind, dateCalc, IntegerProperty("DateOffset", 0),
         BoolProperty("Visible", true), IntegerProperty("Color", 0x20000000), StringProperty("Format"),
         CollectionProperty("Groups", {StringProperty("Dimension"), StringProperty("Item")})});
    Append(view.Properties, {StringProperty("Table"), values, CollectionProperty("Filters", {StringProperty("Name")})});
    reg.Register(view);
    return reg;
  }();
  return r;
}

// An editor of one grid over the view's Values, with every cell kind of the form and a New menu
// of the table's fields.
class TTestEditor : public TFieldEditorForm {
public:
  explicit TTestEditor(TEditorContext iContext) : TFieldEditorForm("EditorTestForm", std::move(iContext)) {
    QWidget* page = AddPage("TabValues", "Values");
    QToolBar* bar = AddBar(page, "BarValues", "Values");
    Grid = AddGrid(page, "GridValuesView");
    BindCollection(*Grid, "Values");
    // The order of the AddColumn calls sets the column numbers the test passes to Commit,
    // PressButton and Cells: 0 caption, 1 kind, 2 date calculation, 3 offset, 4 visible, 5 colour,
    // 6 groups. A column put in between shifts the ones after it.
    Grid->AddColumn(TextColumn(*Grid, "GridValuesViewCaption", "Caption", "FieldCaption"));
    Grid->AddColumn(KindColumn(*Grid, "GridValuesViewKind"));
    Grid->AddColumn(DateCalcColumn(*Grid, "GridValuesViewDateCalc"));
    Grid->AddColumn(IntegerColumn(*Grid, "GridValuesViewOffset", "Offset", "DateOffset"));
    Grid->AddColumn(YesNoColumn(*Grid, "GridValuesViewVisible", "Visible", "Visible"));
    Grid->AddColumn(ColorColumn(*Grid, "GridValuesViewColor"));
    Grid->AddColumn(GroupsColumn(*Grid, "GridValuesViewGroups"));
    // Delete works on a copy of the list and writes it back whole through the frame. AfterDelete
    // runs only if the frame took the change, and gets the new count with the old row: deleting
    // row 3 of 4 passes 3 and 3, and the focus ends on row 2.
    AddGridCommands(bar, *Grid, "MenuValues", nullptr, [this] {
      QVariantList items = Component()->Value("Values").toList();
      const int row = Grid->FocusedRow();
      if (row < 0 || row >= items.size()) return;
      items.removeAt(row);
      if (Frame()->SetProperty(*Component(), "Values", items)) AfterDelete(*Grid, int(items.size()), row);
    });
    // Takes a kind and returns the handler for a picked field. The kind is captured by value
    // because the handler runs long after this constructor has returned.
    auto add = [this](const QString& iKind) {
      return [this, iKind](const QString& iField) {
        QVariantList items = Component()->Value("Values").toList();
        items << QVariantMap{{"FieldCaption", iField}, {"Field", iField}, {"Kind", iKind}};
        // The item was appended, so its index is the new size less one: a third item is selected
        // as index 2. A refused write selects nothing.
        if (Frame()->SetProperty(*Component(), "Values", items))
          SelectNew(TInspectorTarget(Component(), "Values", int(items.size()) - 1));
      };
    };
    // The lists are passed as functions, not as values, since no table is bound yet while the
    // constructor runs. Calculation has no list: its handler ignores the argument and adds an item
    // with "Calc" as both caption and field.
    AddNewMenu(
        bar, "MenuValuesNew",
        {{"MenuValuesNewDimension", "Dimension", [this] { return TableFields().Dimensions; }, add("fkDimension")},
         {"MenuValuesNewNumber", "Number", [this] { return TableFields().Doubles; }, add("fkDouble")},
         {"MenuValuesNewConvert", "Convert", [this] { return ConvertList(); }, add("fkDimension")},
         {"MenuValuesNewCalculation",
          "Calculation",
          {},
          [add](const QString&) { add("fkCalcDouble")("Calc"); },
          true,
          true}});
  }
  void Load(TComponent* iView) { Bind(iView); }
  TEditorGrid* Grid;
};

// Emits aboutToShow by hand, so entries filled at opening are there without a pop-up on screen. A
// missing menu gives "(none)", which keeps it apart from a menu that is there but empty.
QStringList Entries(QWidget& iEditor, const QString& iMenu) {
  QMenu* menu = iEditor.findChild<QMenu*>(iMenu);
  if (!menu) return {"(none)"};
  emit menu->aboutToShow();
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text();
  return texts;
}

// Reads the display text through the grid's model, so the test compares what a user would see and
// not the stored values.
QStringList Cells(const TEditorGrid& iGrid, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iGrid.RowCount(); ++r) texts << iGrid.model()->index(r, iColumn).data().toString();
  return texts;
}

}  // namespace

// qExec runs initTestCase first and then the other private slots. Q_OBJECT in a source file needs
// the .moc include at the end.
class FieldEditorTest : public QObject {
  Q_OBJECT
private slots:
  // Fixes the default locale, so number texts that go through it do not depend on the machine's
  // settings.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  // One scenario on a single frame: each block starts from the items, focus and undo count the one
  // before left behind, so a step moved or added changes the numbers expected later.
  void fieldEditorCells() {
    QCOMPARE(FieldKindCaption("fkCalcString"), QString("Calculated Text"));
    QCOMPARE(FieldKindCaption("fkNone"), QString("Unknown"));
    QVERIFY(IsYesText(" yes ") && !IsYesText("No"));
    TFrame frame(*Registry().Find("TIntFrame"), Registry(), 20);
    frame.SetName("Frame");
    TComponent* view = frame.CreateComponent("TIntTestView", frame, "Sales");
    view->SetValue("Table", "Revenue");
    view->SetValue("Values", QVariantList{QVariantMap{{"FieldCaption", "Region"}, {"Kind", "fkDimension"}},
                                          QVariantMap{{"FieldCaption", "Amount"}, {"Kind", "fkDouble"}}});
    TRecordingPrompt prompt;
    testing::TScriptedRunner runner;
    client::TConnection connection;
    runner.Replies["SHOW TABLE FIELDS"] = {{"Kind", "Name", "Group", "Fixed"},
                                           {{"Dimension", "Region", "", "False"},
                                            {"Dimension", "Month", "Date", "True"},
                                            {"Double", "Amount", "", "False"},
                                            {"Double", "Cost", "", "False"}},
                                           {}};
    // Month in the table belongs to the group Date, so Convert is expected to offer the dimensions
    // of that group, Day and Month. Region has no group and stays out.
    runner.Replies["SHOW DIMENSIONS"] = {{"Dimension", "Group", "Fixed"},
                                         {{"Region", "", "False"}, {"Day", "Date", "True"}, {"Month", "Date", "True"}},
                                         {}};
    // The context holds plain pointers to the locals above, which therefore have to outlive the
    // editors built from it.
    TEditorContext context;
    context.Prompt = &prompt;
    context.Runner = &runner;
    context.Connection = &connection;
    QStringList groupsAsked;
    context.EditGroups = [&groupsAsked](const TInspectorTarget& iItem) {
      groupsAsked << iItem.Value("FieldCaption").toString();
      return false;
    };
    auto* e = new TTestEditor(context);
    e->Load(view);
    // The lists are loaded once, when bound.
    const QStringList sent = runner.Take();
    QCOMPARE(sent.filter("SHOW TABLE FIELDS").size(), 1);
    QCOMPARE(Entries(*e, "MenuValuesNewDimension"), (QStringList{"Region", "Month"}));
    QCOMPARE(Entries(*e, "MenuValuesNewNumber"), (QStringList{"Amount", "Cost"}));
    QCOMPARE(Entries(*e, "MenuValuesNewConvert"), (QStringList{"Day", "Month"}));
    // Opening the three menus sent no command, so their entries came from the lists loaded at
    // binding.
    QVERIFY(runner.Take().isEmpty());
    QCOMPARE(Entries(*e, "MenuValuesNewMenu"), (QStringList{"Dimension", "Number", "Convert", "Calculation"}));
    // A list entry makes its item, shown focused.
    for (QAction* a : e->findChild<QMenu*>("MenuValuesNewNumber")->actions())
      if (a->text() == "Cost") a->trigger();
    QCOMPARE(e->Grid->RowCount(), 3);
    QCOMPARE(e->Grid->FocusedRow(), 2);
    e->findChild<QAction*>("MenuValuesNewCalculation")->trigger();
    QCOMPARE(Cells(*e->Grid, 1), (QStringList{"Dimension", "Number", "Number", "Calculated Number"}));
    // The cells: text, a date calculation by its name, a whole number (text that is none: 0),
    // Yes/No in any case, a colour.
    const int steps = frame.UndoCount();
    QVERIFY(e->Grid->Commit(1, 0, "Revenue"));
    // The cell takes and shows the name without its prefix, while the property stores
    // "dcYearToDate".
    QVERIFY(e->Grid->Commit(1, 2, "YearToDate"));
    QVERIFY(e->Grid->Commit(1, 3, "-3"));
    QVERIFY(e->Grid->Commit(1, 4, "NO"));
    QVERIFY(e->Grid->Commit(1, 5, 0x0000FF));
    // A copy of the item as it is now. Later commits do not reach it, so the check after "three"
    // reads the property again.
    const QVariantMap amount = view->Value("Values").toList()[1].toMap();
    QCOMPARE(amount.value("FieldCaption").toString(), QString("Revenue"));
    QCOMPARE(amount.value("DateCalc").toString(), QString("dcYearToDate"));
    QCOMPARE(amount.value("DateOffset").toLongLong(), -3);
    QCOMPARE(amount.value("Visible").toBool(), false);
    QCOMPARE(amount.value("Color").toLongLong(), 0x0000FF);
    // Five accepted commits make five undo steps, one for each cell.
    QCOMPARE(frame.UndoCount(), steps + 5);
    // Commit accepts this text instead of refusing it, and the -3 written before becomes 0.
    QVERIFY(e->Grid->Commit(1, 3, "three"));
    QCOMPARE(view->Value("Values").toList()[1].toMap().value("DateOffset").toLongLong(), 0);
    QCOMPARE(Cells(*e->Grid, 2)[1], QString("YearToDate"));
    QCOMPARE(Cells(*e->Grid, 4)[1], QString("No"));
    // Groups: number and text fields open the dialog; a dimension is refused with the message.
    QCOMPARE(Cells(*e->Grid, 6)[0], QString("No"));
    // Row 1 is of kind fkDouble, so the callback is asked. It records "Revenue", the caption
    // committed above, which shows that it gets the current item.
    e->Grid->PressButton(1, 6);
    QCOMPARE(groupsAsked, QStringList{"Revenue"});
    // The editor takes its context by value, so the first one keeps its callback. The next is
    // built without one, and the refusal for the dimension in row 0 still gives its message.
    context.EditGroups = nullptr;
    auto* plain = new TTestEditor(context);
    plain->Load(view);
    plain->Grid->PressButton(0, 6);
    QCOMPARE(prompt.Messages, QStringList{"Groups are not allowed with this kind."});
    plain->close();
    // Moves: one undo step each, nothing at the ends.
    const int moved = frame.UndoCount();
    e->Grid->FocusRow(0);
    e->findChild<QAction*>("MenuValuesUp")->trigger();
    QCOMPARE(frame.UndoCount(), moved);
    e->findChild<QAction*>("MenuValuesLast")->trigger();
    // Region goes from row 0 to row 3 and the other three move up by one. Passing three rows is
    // still a single undo step.
    QCOMPARE(Cells(*e->Grid, 0), (QStringList{"Revenue", "Cost", "Calc", "Region"}));
    QCOMPARE(e->Grid->FocusedRow(), 3);
    QCOMPARE(frame.UndoCount(), moved + 1);
    e->findChild<QAction*>("MenuValuesDelete")->trigger();
    QCOMPARE(e->Grid->RowCount(), 3);
    QCOMPARE(e->Grid->FocusedRow(), 2);
    // A table that is blank sends nothing and leaves the lists empty.
    runner.Take();
    view->SetValue("Table", " ");
    auto* blank = new TTestEditor(context);
    blank->Load(view);
    // Only commands sent since the Take before this load count here.
    QVERIFY(runner.Take().isEmpty());
    // Empty also proves that the menu exists, as a missing one would have given "(none)".
    QVERIFY(Entries(*blank, "MenuValuesNewNumber").isEmpty());
    blank->close();
    e->close();
    // Handles pending events while the frame, runner and prompt are still in scope.
    QCoreApplication::processEvents();
  }
};

// Returns qExec's result, which is 0 when every check passed. The caller must have created a
// QApplication, because the test builds widgets.
int RunFieldEditorTest(int argc, char** argv) {
  FieldEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "FieldEditorTest.moc"
