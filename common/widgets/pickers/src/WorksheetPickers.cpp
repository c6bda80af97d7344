/*
 * Builds the list pickers whose choices come from the worksheet itself: its datasets, scripts,
 * pivots, charts, filters and spreadsheets, or the fields and names these report. Each function
 * follows one pattern: describe the window, collect the choices from the object's frame, fill the
 * list with the current value as the starting choice, then install callbacks for OK and, where
 * allowed, for None. Nothing is shown or written while building; the callbacks do the writing
 * later, when the caller runs the picker. An object without a frame or a source leads to an empty
 * list, not to a null picker.
 */
#include "zelq/pickers/WorksheetPickers.h"

#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/pickers/ListPicker.h"

namespace zelq::pickers {

using model::TComponent;
using model::TInspectorTarget;

namespace {

// Null comes back both for a null component and for one whose frame isn't a TFrame; the functions
// below pass that null on to Components, which accepts it.
model::TFrame* FrameOfObject(TComponent* iComponent) {
  return iComponent ? qobject_cast<model::TFrame*>(model::FrameOf(iComponent)) : nullptr;
}

// The components of the worksheet that pass the test, in component order.
std::vector<TComponent*> Components(model::TFrame* iFrame, const std::function<bool(TComponent*)>& iTest) {
  std::vector<TComponent*> list;
  if (!iFrame) return list;
  // The frame is part of its own walk, so it is skipped by hand; otherwise a test that it happens
  // to pass would offer the worksheet as a choice in its own list.
  for (TComponent* c : iFrame->Tree())
    if (c != iFrame && iTest(c)) list.push_back(c);
  return list;
}

// The name fills both of the first two places, so the text shown and the value written are the
// same; the detail stays empty.
std::vector<TChoice> Names(const std::vector<TComponent*>& iComponents) {
  std::vector<TChoice> list;
  for (TComponent* c : iComponents) list.push_back({c->Name(), c->Name(), {}});
  return list;
}

// Derives the grid's names from its parts: iGrid "Datasets" and iHeader "Dataset" give the view
// "GridDatasetsView" and the column "GridDatasetsViewDataset". Spaces are dropped from the header
// in the column name only, on a copy, so the visible header keeps them.
TPickerLook Look(const QString& iForm, const QString& iCaption, const QString& iGrid, const QString& iHeader,
                 bool iNone = false) {
  TPickerLook l;
  l.FormName = iForm;
  l.Caption = iCaption;
  l.View = "Grid" + iGrid + "View";
  l.Column = l.View + QString(iHeader).remove(' ');
  l.Header = iHeader;
  l.None = iNone;
  return l;
}

// OK writes the chosen value into iProperty and marks the worksheet modified (the edit does).
void WriteOnAccept(TListPicker& ioPicker, const QString& iProperty, const char* iMessage) {
  // The property name is copied into the callback, but iMessage is kept as a bare pointer and read
  // only on OK. Pass a string literal, or text that outlives the picker.
  ioPicker.OnAccept = [iProperty, iMessage](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    // Without a choice the object is left untouched, and the result of the refusal is what OK gets
    // back.
    if (!c) return l.RefuseWith(iMessage);
    l.Object().Write(iProperty, c->Value);
    return true;
  };
}
// None is stored as an empty string, not by removing the property. The functions that call this
// are the ones that also ask for iNone in their look; keep the two together.
void EmptyOnNone(TListPicker& ioPicker, const QString& iProperty) {
  ioPicker.OnNone = [iProperty](TListPicker& l) {
    l.Object().Write(iProperty, QString());
    return true;
  };
}

// Asks the component through its interface, not by class name, so any kind that implements
// IDatasetFields can serve. Null or a component without the interface gives no fields.
QStringList FieldsOf(TComponent* iDataset) {
  auto* fields = iDataset ? qobject_cast<model::IDatasetFields*>(iDataset) : nullptr;
  return fields ? fields->DatasetFieldNames() : QStringList();
}

// A field that is a component falls back on its own name when FieldName is empty. A collection
// item has no such fallback and may yield an empty text.
QString FieldName(const TInspectorTarget& iField) {
  const QString name = iField.Value("FieldName").toString();
  return name.isEmpty() && !iField.IsItem() && iField.Component() ? iField.Component()->Name() : name;
}

// Both the class and the kind the filter reports at this moment must fit, so a component of a
// listed class is still left out while it reports another kind.
bool IsItemsOrTreeFilter(const TComponent* iComponent) {
  const model::IFilter* f = model::FilterOf(iComponent);
  return f && (iComponent->Class().Is("TIntItemsFilter") || iComponent->Class().Is("TIntTreeFilter")) &&
         (f->FilterKind() == model::fkItemsFilter || f->FilterKind() == model::fkTreeFilter);
}

}  // namespace

// Reads the class's flag and not the IDatasetFields interface, so a component can be listed as a
// dataset and still report no fields.
bool IsDataset(const TComponent* iComponent) { return iComponent && iComponent->Class().Dataset; }

std::unique_ptr<TPicker> DatasetReference(const TPickerContext& iContext, TComponent* iComponent) {
  auto p = std::make_unique<TListPicker>(
      iContext, Look("EditorDatasetReferenceForm", "Datasets", "Datasets", "Dataset"), TInspectorTarget(iComponent));
  // Being a dataset isn't enough: the System option is needed too, so datasets without it don't
  // appear.
  const auto datasets =
      Components(FrameOfObject(iComponent), [](TComponent* c) { return IsDataset(c) && c->HasIntOption("System"); });
  p->List.Fill(Names(datasets), iComponent ? iComponent->Value("Dataset").toString() : QString(), mtExact, true);
  WriteOnAccept(*p, "Dataset", "No dataset selected.");
  return p;
}

std::unique_ptr<TPicker> LookupDatasetReference(const TPickerContext& iContext, const TInspectorTarget& iField) {
  auto p = std::make_unique<TListPicker>(
      iContext, Look("EditorLookupDatasetReferenceForm", "Datasets", "Datasets", "Dataset", true), iField);
  TComponent* own = iField.Component();
  // The target's own component is left out, so a dataset can't be picked as the lookup source of
  // its own field.
  const auto datasets = Components(
      FrameOfObject(own), [own](TComponent* c) { return c != own && IsDataset(c) && c->HasIntOption("System"); });
  p->List.Fill(Names(datasets), iField.Value("LookupDataSet").toString(), mtExact, true);
  WriteOnAccept(*p, "LookupDataSet", "No dataset selected.");
  EmptyOnNone(*p, "LookupDataSet");
  return p;
}

std::unique_ptr<TPicker> LookupResultField(const TPickerContext& iContext, const TInspectorTarget& iField) {
  TPickerLook look = Look("EditorLookupResultFieldForm", "Result Field", "Fields", "Field", true);
  look.CaptionSuffix = ": " + FieldName(iField);
  auto p = std::make_unique<TListPicker>(iContext, look, iField);
  model::TFrame* frame = FrameOfObject(iField.Component());
  const QString lookup = iField.Value("LookupDataSet").toString();
  // The fields offered are those of the dataset named in LookupDataSet. If that is empty or names
  // no component of the frame, the list stays empty, so the lookup dataset has to be picked before
  // the result field.
  TComponent* dataset = frame && !lookup.isEmpty() ? frame->FindComponent(lookup) : nullptr;
  p->List.Fill(Choices(FieldsOf(dataset)), iField.Value("LookupResultField").toString(), mtExact, true);
  WriteOnAccept(*p, "LookupResultField", "No field selected.");
  EmptyOnNone(*p, "LookupResultField");
  return p;
}

std::unique_ptr<TPicker> SortedFieldReference(const TPickerContext& iContext, TComponent* iMemData) {
  TPickerLook look = Look("EditorSortedFieldReferenceForm", "Sorted Field", "Fields", "Field", true);
  look.CaptionSuffix = ": " + (iMemData ? iMemData->Name() : QString());
  auto p = std::make_unique<TListPicker>(iContext, look, TInspectorTarget(iMemData));
  // The fields come from the component itself, not from another one on the worksheet, so no frame
  // is searched here.
  p->List.Fill(Choices(FieldsOf(iMemData)), iMemData ? iMemData->Value("SortedField").toString() : QString(), mtExact,
               true);
  WriteOnAccept(*p, "SortedField", "No field selected.");
  EmptyOnNone(*p, "SortedField");
  return p;
}

std::unique_ptr<TPicker> ADODatabaseReference(const TPickerContext& iContext, TComponent* iComponent) {
  auto p = std::make_unique<TListPicker>(
      iContext, Look("EditorADODatabaseReferenceForm", "ADO Database", "Databases", "Database"),
      TInspectorTarget(iComponent));
  const auto databases =
      Components(FrameOfObject(iComponent), [](TComponent* c) { return c->Class().Is("TIntADODatabase"); });
  p->List.Fill(Names(databases), iComponent ? iComponent->Value("Database").toString() : QString(), mtExact, true);
  WriteOnAccept(*p, "Database", "No database selected.");
  return p;
}

std::unique_ptr<TPicker> ScriptReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                         const QString& iScript) {
  auto p = std::make_unique<TListPicker>(
      iContext, Look("EditorScriptReferenceForm", "Script", "Scripts", "Script", true), iObject);
  // An item of a collection is no component: it lists nothing.
  TComponent* object = iObject.IsItem() ? nullptr : iObject.Component();
  // The frame is sought in three steps: the object may be a frame itself, its direct parent may be
  // one, and only then is the general search used. A frame thus lists the scripts within it, not
  // those of a frame around it.
  model::TFrame* frame = object ? qobject_cast<model::TFrame*>(object) : nullptr;
  if (!frame && object) frame = qobject_cast<model::TFrame*>(object->ParentComponent());
  if (!frame) frame = FrameOfObject(object);
  const auto scripts = Components(frame, [](TComponent* c) { return c->Class().Is("TIntScript"); });
  p->List.Fill(Names(scripts), iScript, mtExact, true);
  WriteOnAccept(*p, "Script", "No script selected.");
  EmptyOnNone(*p, "Script");
  return p;
}

std::unique_ptr<TPicker> PivotReference(const TPickerContext& iContext, TComponent* iChartView) {
  TPickerLook look = Look("EditorPivotReferenceForm", "Pivot", "Pivots", "Pivot");
  look.DetailColumn = "GridPivotsViewTable";
  look.DetailHeader = "Table";
  auto p = std::make_unique<TListPicker>(iContext, look, TInspectorTarget(iChartView));
  std::vector<TChoice> items;
  // Built by hand instead of through Names because each pivot also shows its table in the detail
  // column.
  for (TComponent* c : Components(FrameOfObject(iChartView), [](TComponent* c) { return c->Class().Is("TIntPivot"); }))
    items.push_back({c->Name(), c->Name(), c->Value("Table").toString()});
  // The current pivot is matched without regard to case, unlike the other component lists, so a
  // stored "SALES" still finds "Sales". OK then writes the name as the component spells it.
  p->List.Fill(std::move(items), iChartView ? iChartView->Value("Pivot").toString() : QString(), mtCaseless, true);
  WriteOnAccept(*p, "Pivot", "No pivot selected.");
  return p;
}

std::unique_ptr<TPicker> DefinedNameReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                              const QString& iDefinedName) {
  TPickerLook look = Look("EditorDefinedNameReferenceForm", "Name", "Names", "Name");
  look.LeftView = "GridSpreadSheetsView";
  look.LeftColumn = "GridSpreadSheetsViewSpreadSheet";
  look.LeftHeader = "Spreadsheet";
  look.LeftSection = "SpreadSheets";
  auto p = std::make_unique<TListPicker>(iContext, look, iObject);
  // The value is split at the first equals sign: "Sheet1=Total" gives the sheet "Sheet1" and the
  // name "Total". Without a sign the whole text is taken as the sheet and the name is empty; a
  // second sign would stay in the name.
  const qsizetype eq = iDefinedName.indexOf('=');
  const QString sheet = eq < 0 ? iDefinedName : iDefinedName.left(eq),
                name = eq < 0 ? QString() : iDefinedName.mid(eq + 1);
  // The parent frame is preferred to the general search, as for scripts, but the object isn't
  // tested for being a frame itself.
  model::TFrame* frame =
      iObject.Component() ? qobject_cast<model::TFrame*>(iObject.Component()->ParentComponent()) : nullptr;
  if (!frame) frame = FrameOfObject(iObject.Component());
  p->Left.Fill(Names(Components(frame, [](TComponent* c) { return c->Class().Is("TIntSpreadSheet"); })), sheet, mtExact,
               true);
  // The callbacks outlive this function, so the frame is held by a QPointer, which turns null if
  // the frame is destroyed; the list of names then comes out empty instead of reading a dead
  // object.
  const QPointer<model::TFrame> guarded(frame);
  auto fill = [guarded](TListPicker& l, const QString& iName) {
    const TChoice* s = l.Left.Chosen();
    // The spreadsheet is looked up by name on each fill, so no pointer to it is kept between
    // fills.
    TComponent* spreadsheet = s && guarded ? guarded->FindComponent(s->Value) : nullptr;
    auto* names = spreadsheet ? qobject_cast<model::IDefinedNames*>(spreadsheet) : nullptr;
    l.List.Fill(Choices(names ? names->DefinedNames() : QStringList()), iName, mtExact, true);
  };
  // Has to follow the filling of the left list, because it reads the sheet chosen there to know
  // whose names to show.
  fill(*p, name);
  // A refill starts with no name chosen, so the name picked for one sheet isn't carried over to
  // another that may have the same name.
  p->Refill = [fill](TListPicker& l) { fill(l, {}); };
  p->OnAccept = [](TListPicker& l) {
    if (!l.Left.Chosen()) return l.RefuseWith("No spreadsheet selected.");
    if (!l.List.Chosen()) return l.RefuseWith("No name selected.");
    // The object gets the full pair, such as "Sheet1=Total", while the dialog results get just
    // "Total". Both choices were tested above, so the dereferences hold.
    l.Object().Write("DefinedName", l.Left.Chosen()->Value + "=" + l.List.Chosen()->Value);
    inspector::DialogResults().Text = l.List.Chosen()->Value;
    return true;
  };
  return p;
}

std::unique_ptr<TPicker> ChartReference(const TPickerContext& iContext, TComponent* iOwner) {
  // The target is empty on purpose: this picker only reports a name, so there is no object to
  // write to and WriteOnAccept isn't used.
  auto p = std::make_unique<TListPicker>(iContext, Look("EditorChartReferenceForm", "Chart", "Charts", "Chart"),
                                         TInspectorTarget());
  // The owner may itself be the frame in which the chart is wanted; only otherwise is its frame
  // searched for.
  model::TFrame* frame = iOwner ? qobject_cast<model::TFrame*>(iOwner) : nullptr;
  if (!frame) frame = FrameOfObject(iOwner);
  const auto charts = Components(frame, [](TComponent* c) { return c->Class().Chart; });
  p->List.Fill(Names(charts), QString(), mtExact, true);
  // Its caller inserts the chart by the name; nothing is written or marked.
  p->OnAccept = [](TListPicker& l) {
    const TChoice* c = l.List.Chosen();
    if (!c) return l.RefuseWith("No chart selected.");
    inspector::DialogResults().Text = c->Value;
    return true;
  };
  return p;
}

std::unique_ptr<TPicker> DrilldownReference(const TPickerContext& iContext, const TInspectorTarget& iObject,
                                            const QString& iFilter) {
  const bool studio = iContext.Program == dpStudio;
  TPickerLook look = Look("EditorDrilldownReferenceForm", studio ? "Filters" : "Filter", "Filters", "Filter", true);
  if (!studio) {
    // Outside the studio the choices appear in a list view, which has no grid column, so the
    // column name that Look derived is cleared.
    look.View = "ListViewFilters";
    look.Column.clear();
  }
  if (studio) {
    look.DetailColumn = "GridFiltersViewDimension";
    look.DetailHeader = "Dimension";
  }
  auto p = std::make_unique<TListPicker>(iContext, look, iObject);
  std::vector<TChoice> items;
  for (TComponent* c : Components(FrameOfObject(iObject.Component()), IsItemsOrTreeFilter)) {
    const QString reference = model::FilterOf(c)->FilterReference();
    if (studio) {
      QString dimension = reference;
      // Only the first equals sign becomes a slash, so the reference "Region=World" is shown as
      // "Region/World". This affects the detail text alone; the value written is the filter's
      // name.
      if (const qsizetype eq = dimension.indexOf('='); eq >= 0) dimension[eq] = '/';
      items.push_back({c->Name(), c->Name(), dimension});
    } else {
      // Here the visible text is a caption made from name and reference, but the filter's name
      // remains the value that OK writes.
      items.push_back({c->Name(), inspector::FilterCaption(c->Name(), reference), {}});
    }
  }
  // The studio keeps the component order, and the other program gets the choices sorted. The
  // current filter is matched loosely, so differences in case or outer spaces don't lose it.
  p->List.Fill(studio ? std::move(items) : Sorted(std::move(items)), iFilter, mtTrimCaseless, studio);
  WriteOnAccept(*p, "DrilldownFilter", studio ? "No Filter selected." : "Nothing selected.");
  EmptyOnNone(*p, "DrilldownFilter");
  return p;
}

// Works on any component: iValues names the collection to list and iName the property that
// receives the choice.
std::unique_ptr<TPicker> ValueItemReference(const TPickerContext& iContext, TComponent* iComponent,
                                            const QString& iValues, const QString& iName) {
  auto p = std::make_unique<TListPicker>(iContext, Look("EditorValueItemForm", "Value", "Values", "Value"),
                                         TInspectorTarget(iComponent));
  QStringList captions;
  if (iComponent)
    for (const QVariant& item : iComponent->Value(iValues).toList())
      captions << item.toMap().value("FieldCaption").toString();
  p->List.Fill(Choices(captions), iComponent ? iComponent->Value(iName).toString() : QString(), mtExact, true);
  WriteOnAccept(*p, iName, "No value selected.");
  return p;
}

}  // namespace zelq::pickers
