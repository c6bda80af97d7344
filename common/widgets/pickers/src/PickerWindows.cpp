/*
 * Turns a name into a picker dialog, runs it modally and returns true only when it ends in
 * Accepted. The names come from two sides: a component's editor asks by window name, the inspector
 * by row name, and both look in one table whose entry builds the picker. A window name that the
 * table lacks is tried against the dialogs and model steps that are not lists; an inspector row
 * has no such second chance. Whichever way is taken, the dialog runs through one replaceable show
 * function, which is state shared by the whole process.
 */
#include "zelq/pickers/PickerWindows.h"

#include <map>

#include "zelq/model/Frame.h"
#include "zelq/pickers/FieldPickers.h"
#include "zelq/pickers/ModelPickers.h"
#include "zelq/pickers/WorksheetPickers.h"

namespace zelq::pickers {

using model::TInspectorTarget;

namespace {

// Holds the one replacement for exec(). It is returned by reference so that SetModalShow can
// assign to it, and it starts empty, which Show reads as "run the dialog itself".
TModalShow& ModalShow() {
  static TModalShow show;
  return show;
}

// The installed function's result is used just like that of exec(): callers compare it with
// QDialog::Accepted, so a replacement has to return that value for a picker to count as confirmed.
int Show(QDialog& iDialog) { return ModalShow() ? ModalShow()(iDialog) : iDialog.exec(); }

// A list picker of an object and the value it holds now.
using TMake = std::function<std::unique_ptr<TPicker>(const TPickerContext&, const TInspectorTarget&, const QString&)>;

// Gives one half of the object's tree reference: 0 asks for the dimension, any other number for
// the tree. An object that has a Tree property is read from there even if the value is empty;
// Reference serves only objects without one.
QString Part(const TInspectorTarget& iObject, int iPart) {
  const QString reference =
      iObject.Find("Tree") ? iObject.Value("Tree").toString() : iObject.Value("Reference").toString();
  const auto [dimension, tree] = SplitTreeReference(reference);
  return iPart == 0 ? dimension : tree;
}

// A collection item yields null here although it may report a component, so a picker that works on
// a whole component isn't handed the item's component by mistake.
model::TComponent* ComponentOf(const TInspectorTarget& iObject) {
  return iObject.IsItem() ? nullptr : iObject.Component();
}

// The list pickers by the name of a component's editor window and of the inspector's row that
// opens it, and what each takes.
struct TListRow {
  // Key for the component editor in both programs, and for the inspector as well when the program
  // is the presenter.
  const char* Window;
  const char* Row;       // the studio's inspector editor
  // Read only by OpenPickerWindow. An inspector row brings its own current value in the call, so
  // this property isn't consulted there.
  const char* Property;  // the value the window starts from
  // Some makers ignore the value they are given, because their picker reads the current one from
  // the object itself.
  TMake Make;
};

// Built on the first call and never changed afterwards, which is what lets FindRow hand out
// pointers into it. A new list picker needs just one entry here: the lookup and both name lists
// follow from it, in this order.
const std::vector<TListRow>& ListRows() {
  static const std::vector<TListRow> rows{
      {"TEditorTableReferenceForm", "TInspectorTableReference", "Table",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) { return TableReference(c, o, v); }},
      {"TEditorDimensionReferenceForm", "TInspectorDimensionReference", "Reference",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) {
         // With no reference yet, the window starts from the object's Dimension if it has that
         // property: an empty Reference and a Dimension of "Region" open it on "Region".
         return DimensionReference(c, o, v.isEmpty() && o.Find("Dimension") ? o.Value("Dimension").toString() : v);
       }},
      {"TEditorTableDimensionReferenceForm", "TInspectorTableDimensionReference", "Reference",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) {
         return TableDimensionReference(c, o, v);
       }},
      {"TEditorTreeReferenceForm", "TInspectorTreeReference", "Tree",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) {
         return TreeReference(c, o, v, o.Value("Table").toString());
       }},
      {"TEditorTreeFilterReferenceForm", "TInspectorTreeFilterReference", "Reference",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString&) { return TreeFilterReference(c, o); }},
      {"TEditorSubtableReferenceForm", "TInspectorSubtableReference", "Subtable",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) {
         return SubtableReference(c, o, o.Value("Table").toString(), v);
       }},
      {"TEditorSubtreeReferenceForm", "TInspectorSubtreeReference", "Subtree",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) {
         // The subtree is looked for inside one tree, so the reference is split into its dimension
         // and its tree, and the present Subtree value comes last as the starting choice.
         return SubtreeReference(c, o, Part(o, 0), Part(o, 1), v);
       }},
      {"TEditorDrilldownReferenceForm", "TInspectorDrilldownReference", "DrilldownFilter",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) {
         return DrilldownReference(c, o, v);
       }},
      {"TEditorDatasetReferenceForm", "TInspectorDatasetReference", "Dataset",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString&) {
         // For a collection item the component is null, and the picker then opens with an empty
         // list instead of failing.
         return DatasetReference(c, ComponentOf(o));
       }},
      {"TEditorLookupDatasetReferenceForm", "TInspectorLookupDatasetReference", "LookupDataSet",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString&) { return LookupDatasetReference(c, o); }},
      {"TEditorLookupResultFieldForm", "TInspectorLookupResultField", "LookupResultField",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString&) { return LookupResultField(c, o); }},
      {"TEditorSortedFieldReferenceForm", "TInspectorSortedFieldReference", "SortedField",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString&) {
         return SortedFieldReference(c, ComponentOf(o));
       }},
      {"TEditorADODatabaseReferenceForm", "TInspectorADODatabaseReference", "Database",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString&) {
         return ADODatabaseReference(c, ComponentOf(o));
       }},
      {"TEditorScriptReferenceForm", "TInspectorScriptReference", "Script",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) { return ScriptReference(c, o, v); }},
      {"TEditorPivotReferenceForm", "TInspectorPivotReference", "Pivot",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString&) {
         return PivotReference(c, ComponentOf(o));
       }},
      {"TEditorDefinedNameReferenceForm", "TInspectorDefinedNameReference", "DefinedName",
       [](const TPickerContext& c, const TInspectorTarget& o, const QString& v) {
         return DefinedNameReference(c, o, v);
       }},
  };
  return rows;
}

// The presenter's inspector rows carry the window's own name.
const TListRow* FindRow(TDialogProgram iProgram, const QString& iName, bool iWindow) {
  // The comparison is exact, including case. iWindow forces the window name for either program;
  // without it the studio is matched by Row and the presenter by Window.
  for (const TListRow& r : ListRows())
    if (iName == QLatin1String(iWindow || iProgram == dpPresenter ? r.Window : r.Row)) return &r;
  return nullptr;
}

// Takes over the picker and passes it on to the dialog. A false result covers both a maker that
// returned nothing and a dialog that was cancelled, so a caller can't tell the two apart.
bool RunList(std::unique_ptr<TPicker> iPicker, QWidget* iParent) {
  if (!iPicker) return false;
  TPickerDialog dialog(std::move(iPicker), iParent);
  return Show(dialog) == QDialog::Accepted;
}

// The step between a new data component's table and its fields that reads the model: the
// worksheet's filters that fit its table, into its empty Filters. No window opens.
const QStringList& FilterSteps() {
  // These names travel the same road as window names, so a caller can list and run a step as if it
  // were a window. Both names lead to the same action.
  static const QStringList steps{"AddTableFilters", "AddMatchingFilters"};
  return steps;
}

// True means the step could run, not that it changed something. It is false only when the
// component has no frame or its class has no Filters property.
bool AddFittingFilters(const TPickerContext& iContext, model::TComponent& iComponent) {
  model::TFrame* frame = model::TInspectorTarget(&iComponent).Frame();
  if (!frame || !iComponent.Class().Find("Filters")) return false;
  const QVariantList old = iComponent.Value("Filters").toList();
  const QVariantList filters =
      inspector::AddTableFilters(iContext.Lookup(), *frame, old, iComponent.Value("Table").toString());
  // The property is set only when the list really differs, so a table for which no filter is added
  // causes no edit of the worksheet.
  if (filters != old) frame->SetProperty(iComponent, "Filters", filters);
  return true;
}

// The pickers that are not lists: the fields of a table, a table filter panel's dimensions, a
// field filter's field and kind, by their window's name.
bool RunOther(const TPickerContext& iContext, const QString& iName, const TInspectorTarget& iObject, QWidget* iParent) {
  // These pickers all need a component, so a collection item stops here.
  model::TComponent* c = ComponentOf(iObject);
  if (!c) return false;
  if (FilterSteps().contains(iName)) return AddFittingFilters(iContext, *c);
  if (iName == "TEditorFieldReferenceForm") {
    // The field picker is bound to the component's table at the time of opening, so Table should
    // be set before this window is asked for.
    TFieldPickerDialog dialog(std::make_unique<TFieldPicker>(iContext, c, c->Value("Table").toString()), iParent);
    return Show(dialog) == QDialog::Accepted;
  }
  if (iName == "TEditorTableFilterReferenceForm") {
    TTableFilterDialog dialog(std::make_unique<TTableFilterPicker>(iContext, c), iParent);
    return Show(dialog) == QDialog::Accepted;
  }
  if (iName == "TEditorFieldFilterReferenceForm") {
    TFieldFilterDialog dialog(iContext.Program, *iContext.Prompt, c, iParent);
    return Show(dialog) == QDialog::Accepted;
  }
  // An unknown name ends like a cancelled dialog, with false and no message.
  return false;
}

}  // namespace

// Replaces the function for every later dialog in the process. Passing an empty function brings
// back the dialog's own exec().
void SetModalShow(TModalShow iShow) { ModalShow() = std::move(iShow); }

QStringList PickerWindowNames() {
  QStringList names;
  for (const TListRow& r : ListRows()) names << r.Window;
  // These three names have to match the literals compared in RunOther; the table doesn't supply
  // them, so a change in one place needs the same change in the other.
  names << "TEditorFieldReferenceForm"
        << "TEditorTableFilterReferenceForm"
        << "TEditorFieldFilterReferenceForm" << FilterSteps();
  return names;
}

bool OpenPickerWindow(TDialogProgram iProgram, const QString& iEditor, model::TComponent& iComponent,
                      QWidget* iParent) {
  const TPickerContext context = PickerContext(iProgram);
  if (!context.Valid()) return false;
  const TInspectorTarget object(&iComponent);
  // The table comes first; RunOther sees only names that no row claims. The starting value is read
  // from the component through the row's Property.
  if (const TListRow* r = FindRow(iProgram, iEditor, true))
    return RunList(r->Make(context, object, object.Value(r->Property).toString()), iParent);
  return RunOther(context, iEditor, object, iParent);
}

// Goes around the table because it has a sender to hand on, which the makers' common signature has
// no room for. The starting tree and table are both read from iTree.
bool OpenTreeReference(TDialogProgram iProgram, model::TComponent& iTree, model::TComponent* iSender,
                       QWidget* iParent) {
  const TPickerContext context = PickerContext(iProgram);
  if (!context.Valid()) return false;
  const TInspectorTarget object(&iTree);
  return RunList(
      TreeReference(context, object, object.Value("Tree").toString(), object.Value("Table").toString(), iSender),
      iParent);
}

// Gives exactly the names that OpenPickerRow will recognise for the same program, since the choice
// between Window and Row is the one FindRow makes.
QStringList PickerRowNames(TDialogProgram iProgram) {
  QStringList names;
  for (const TListRow& r : ListRows()) names << (iProgram == dpPresenter ? r.Window : r.Row);
  return names;
}

bool OpenPickerRow(TDialogProgram iProgram, const QString& iEditor, const widgets::TEditorCall& iCall) {
  TPickerContext context = PickerContext(iProgram);
  // The caller's prompt takes the place of the program's before the context is tested for
  // validity, so the test applies to the context actually used.
  if (iCall.Prompt) context.Prompt = iCall.Prompt;
  const TListRow* r = FindRow(iProgram, iEditor, false);
  if (!r || !context.Valid() || !iCall.Target.Valid()) return false;
  // The starting value is the one the row passes in, not one read again from the object.
  return RunList(r->Make(context, iCall.Target, iCall.Value.toString()), iCall.Parent);
}

// Program and name are captured by value, so the factory can be stored beyond this call. The name
// is looked up only when the factory is invoked: an unknown one shows up then, as false.
widgets::TEditorFactory PickerRow(TDialogProgram iProgram, const QString& iEditor) {
  return [iProgram, iEditor](const widgets::TEditorCall& iCall) { return OpenPickerRow(iProgram, iEditor, iCall); };
}

}  // namespace zelq::pickers
