/*
 * Keeps a pivot table component of the studio and its child fields in step with the data request,
 * the grid, saved settings, print and export. The fields are the shared state: RequestLines turns
 * them into request lines, ViewFields into what the grid draws, and TakeLayout writes a layout
 * from the grid back into them. An edit of a field goes through TIntPivotField::SetValue, which
 * checks it and passes it to FieldChanged, where a new request or a mere redraw is chosen. Code
 * that sets several values at once often writes with TComponent::SetValue to go around that path,
 * then emits ViewChanged itself.
 */
#include "Pivot.h"

#include <QPointer>
#include <cmath>

#include "zelq/client/TextHelpers.h"
#include "zelq/data/Export.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

#include "Groups/Groups.h"
#include "Table/BindingProperties.h"
#include "Table/TableModel.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kPivotIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioObject,ioObjectPrint,ioObjectExport,"
    "ioObjectExpandCollapse,ioObjectBestFit,ioOverview";

namespace {

// S and Q convert by UTF-8 in both directions, so a caption that passes through the client's
// std::string functions comes back with its letters intact.
std::string S(const QString& iText) { return iText.toStdString(); }
QString Q(std::string_view iText) { return QString::fromUtf8(iText.data(), qsizetype(iText.size())); }

// The order is part of the meaning: ViewFields casts a name's position to pivot::TPivotSort and
// TakeLayout indexes the list with that enum, so names and enum must keep the same order.
const QStringList kSortNames{"soNone", "soAscending", "soDescending"};

QStringList AreaNames() {
  QStringList l;
  for (const std::string& n : client::PivotAreaNames()) l << Q(n);
  return l;
}

// The vocabulary of one pivot field. The binding properties come from the shared component
// helpers, with the dimension kind and the groups property passed in.
std::vector<TPropertyInfo> FieldProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // A field keeps no script of its own. The value is fetched from the pivot at each read and is
  // empty for a field without a parent, hence read only and not stored.
  TPropertyInfo script = ComputedProperty("VisualScript", pkStrings, "TStrings", [](const TComponent& c) {
    return c.ParentComponent() ? c.ParentComponent()->Value("VisualScript") : QVariant();
  });
  script.ReadOnly = true;
  script.Stored = srNever;
  // The shown header, made from the caption and the groups: never written.
  TPropertyInfo caption = StringProperty("Caption");
  caption.Stored = srNever;
  caption.Shown = false;
  Append(p, {IdentProperty("Area", "faFilter", AreaNames()), IntegerProperty("AreaIndex", -1),
             BoolProperty("Visible", true), IntegerProperty("Width"), IdentProperty("SortOrder", "soNone", kSortNames),
             caption, StringProperty("UID")});
  Append(p, components::BindingProperties(client::fkDimension, components::GroupsProperty(), false));
  p.push_back(script);
  return p;
}

std::vector<TPropertyInfo> PivotProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  p.push_back(IdentProperty("BorderStyle", "cbsSingle", {"cbsNone", "cbsSingle"}));
  for (const char* name : {"OptionsView.ColumnFields", "OptionsView.ColumnGrandTotals", "OptionsView.ColumnTotals"})
    p.push_back(BoolProperty(name, true));
  // ViewOptions tests these locations for tlNear and nothing else, so tlCustom leads to the same
  // TotalsNear as tlFar.
  p.push_back(IdentProperty("OptionsView.ColumnTotalsLocation", "tlFar", {"tlNear", "tlFar", "tlCustom"}));
  for (const char* name : {"OptionsView.DataFields", "OptionsView.FilterFields", "OptionsView.RowFields",
                           "OptionsView.RowGrandTotals", "OptionsView.RowTotals"})
    p.push_back(BoolProperty(name, true));
  p.push_back(IdentProperty("OptionsView.RowTotalsLocation", "tlFar", {"tlNear", "tlFar", "tlCustom"}));
  for (const char* name :
       {"Active", "Table", "Subtable", "Filters", "GroupsToFilters", "Nulls", "Threads", "VisualScript", "MaxRecords"})
    p.push_back(TDataView::Property(name));
  for (const char* name : {"CommandText", "CommandStatistic", "LoadSaveSettings"})
    p.push_back(TDataView::Property(name));
  Append(p, {StringProperty("Printer"), TDataView::Property("PrinterCaption"), StringsProperty("Help")});
  return p;
}

// Maps the client's area to the engine's. Any value but column, row and data lands in the filter
// area, the one place where no cells are spread or summed.
pivot::TPivotArea EngineArea(client::TPivotFieldArea iArea) {
  switch (iArea) {
    case client::faColumn: return pivot::paColumn;
    case client::faRow: return pivot::paRow;
    case client::faData: return pivot::paData;
    default: return pivot::paFilter;
  }
}

// The way back from EngineArea. It goes through the client's enum because PivotAreaNames is
// indexed by that one; the engine's own numbers may not be used as an index here.
QString AreaName(pivot::TPivotArea iArea) {
  const client::TPivotFieldArea a = iArea == pivot::paColumn ? client::faColumn
                                    : iArea == pivot::paRow  ? client::faRow
                                    : iArea == pivot::paData ? client::faData
                                                             : client::faFilter;
  return Q(client::PivotAreaNames()[std::size_t(a)]);
}

}  // namespace

// ---- fields ----

TIntPivot* TIntPivotField::Pivot() const { return qobject_cast<TIntPivot*>(parent()); }

// The area is stored as text and parsed at each call; a text that is none of the area names counts
// as faFilter.
client::TPivotFieldArea TIntPivotField::Area() const {
  return client::TPivotFieldArea(
      client::NameIndex(client::PivotAreaNames(), S(Value("Area").toString()), client::faFilter));
}

// Gives a new field its starting values. The field must already be a child of its pivot, since its
// area and place depend on its siblings. Values are written with TComponent::SetValue, so no
// FieldChanged runs for a half-made field. The order matters: the kind decides the area, and the
// area decides the index.
void TIntPivotField::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                          const QString& iCaption) {
  InitField(iKind, iCalc, iField);
  TComponent::SetValue("Caption", iField);
  TComponent::SetValue("Visible", true);
  TComponent::SetValue("Width", 80);
  TComponent::SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
  if (client::IsDoubleKind(iKind)) {
    TComponent::SetValue("Area", "faData");
    NumberSetUp();
  } else if (iKind == client::fkDimension) {
    // The first dimension to the rows, the second to the columns, every other one to the filters.
    bool rows = false, columns = false;
    // Hidden siblings count as well, as Visible is not looked at. With one field in the rows and
    // none in the columns, a new dimension goes to the columns; without a pivot it goes to the
    // rows.
    if (TIntPivot* p = Pivot())
      for (TIntPivotField* f : p->PivotFields()) {
        if (f == this) continue;
        rows = rows || f->Area() == client::faRow;
        columns = columns || f->Area() == client::faColumn;
      }
    TComponent::SetValue("Area", !rows ? "faRow" : !columns ? "faColumn" : "faFilter");
  } else {
    TComponent::SetValue("Area", "faFilter");
  }
  // The last place of its area.
  int place = 0;
  // One past the highest index in use, so gaps are not filled: siblings at 0 and 3 give 4, an
  // empty area gives 0.
  if (TIntPivot* p = Pivot())
    for (TIntPivotField* f : p->PivotFields())
      if (f != this && f->Area() == Area()) place = std::max(place, f->AreaIndex() + 1);
  TComponent::SetValue("AreaIndex", place);
  // Comes last because the shown caption is built from the FieldCaption set above.
  CheckCaption();
}

// Shared by Init and by the switch of a dimension to an item count in SetValue, so both kinds of
// new number field start with the same format.
void TIntPivotField::NumberSetUp() { TComponent::SetValue("Format", "#,##0"); }

// Copies the listed properties unchecked and without telling the pivot. UID and FieldCaption are
// left out on purpose of the list: CopyField sets them anew. The copy starts with its source's
// AreaIndex.
void TIntPivotField::Assign(const TIntPivotField& iSource) {
  static const char* const kCopied[] = {"Area",       "AreaIndex", "Visible",      "Width",    "SortOrder",
                                        "Kind",       "Field",     "FieldCalc",    "Format",   "DateCalc",
                                        "DateOffset", "Groups",    "GroupCaption", "Division", "DivisionFixed"};
  for (const char* name : kCopied) TComponent::SetValue(name, iSource.Value(name));
}

// Rebuilds the shown Caption from FieldCaption, GroupCaption and Groups. It has to run after a
// change to one of these three; FieldChanged does so, and RequestLines repeats it for every field
// before a request.
void TIntPivotField::CheckCaption() {
  const auto mode = TGroupCaption(
      client::NameIndex(client::GroupCaptionNames(), S(Value("GroupCaption").toString()), client::gcFilter));
  TComponent::SetValue("Caption", GroupCaptionText(qobject_cast<TFrame*>(FrameOf(this)), FieldCaption(), mode,
                                                   Value("Groups").toList()));
}

// One request line's worth of this field. GroupCount and GroupTexts come from the same list, so
// they agree in length and the texts keep the order of the groups. An unknown Division text counts
// as dvDefault.
client::TBinding TIntPivotField::Binding() const {
  client::TBinding b = BaseBinding();
  b.Division =
      client::TDivision(client::NameIndex(client::DivisionNames(), S(Value("Division").toString()), client::dvDefault));
  const QVariantList groups = Value("Groups").toList();
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups) b.GroupTexts.push_back(S(GroupItemCommandText(g.toMap(), this)));
  return b;
}

// The checked way to set a field's property. It returns false for a value that is refused and true
// for one that is already there, the latter without telling the pivot.
bool TIntPivotField::SetValue(const QString& iName, const QVariant& iValue) {
  // While loading, values go straight in: no rule is held against a Kind that may still change,
  // and no property that arrives sets off a request or a redraw.
  if (Loading()) return TComponent::SetValue(iName, iValue);
  const client::TFieldKind kind = Kind();
  const bool valueKind = kind == client::fkDouble || kind == client::fkString;
  // Kept from before the write: the script rename below needs the old caption, and the end of the
  // method compares against it.
  const QVariant old = Value(iName);
  if ((iName == "DateCalc" || iName == "DateOffset") && !valueKind) return false;
  if ((iName == "Division" || iName == "DivisionFixed") && !IsNumberField()) return false;
  if (iName == "Area") {
    // Only numbers are summed in the data area.
    if (!AreaNames().contains(iValue.toString()) || (iValue.toString() == "faData" && !IsNumberField())) return false;
  }
  if (iName == "FieldCalc") {
    // Counting the items of a dimension makes a number field of it. Kind, calculation and format
    // have to change together, so the pivot is disconnected around them and gets one Connect at
    // the end, and only if it was active before. The early return leaves out FieldChanged, whose
    // work is done here.
    if (iValue.toString() == "fcCountItems" && kind == client::fkDimension) {
      TIntPivot* pivot = Pivot();
      // Has to be read before Disconnect, after which the earlier state is lost.
      const bool wasActive = pivot && pivot->IsActive();
      if (pivot) pivot->Disconnect();
      TComponent::SetValue("Kind", "fkDouble");
      TComponent::SetValue("FieldCalc", "fcCountItems");
      NumberSetUp();
      if (pivot && wasActive) pivot->Connect();
      if (pivot) emit pivot->ViewChanged();
      return true;
    }
    // Dimensions get past this point with fcCountItems alone, handled above; every other
    // calculation needs a number or string field.
    if (!valueKind) return false;
  }
  if (iName == "FieldCaption" && old.toString() != iValue.toString())
    if (TIntPivot* pivot = Pivot()) {
      // The pivot's script names a group by the field's caption. Renaming a field from "Sales" to
      // "Turnover" without this step would leave the script pointing at a caption that no field
      // has.
      client::TVisualLines script;
      for (const QString& l : pivot->VisualScript()) script.push_back(S(l));
      client::RenameVisualGroup(script, S(old.toString()), S(iValue.toString()));
      QStringList renamed;
      for (const std::string& l : script) renamed << Q(l);
      pivot->TComponent::SetValue("VisualScript", renamed);
    }
  if (!TComponent::SetValue(iName, iValue)) return false;
  // Compares with what was stored, not with iValue, so a write that ends in the same stored value
  // causes neither a request nor a redraw.
  if (old == Value(iName)) return true;
  if (TIntPivot* pivot = Pivot()) pivot->FieldChanged(*this, iName);
  return true;
}

// ---- the pivot ----

TIntPivot::TIntPivot(const TComponentClass& iClass, QObject* iParent)
    : TDirectDataView(iClass, iParent, "TIntPivotField") {}

// Builds the request from the fields in their current order and notes in FieldIndex where each one
// stands in it: three fields get 0, 1 and 2. ViewFields uses that number to find a field's data,
// so lines and indexes must be made in the same loop.
std::vector<std::string> TIntPivot::RequestLines() {
  std::vector<client::TBinding> lines;
  const auto fields = PivotFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    lines.push_back(fields[i]->Binding());
    fields[i]->FieldIndex = int(i);
    fields[i]->CheckCaption();
  }
  return client::PivotRequest(RecordsHead(), lines);
}

// Describes the fields to the grid, one entry a field in the order of PivotFields. TakeLayout
// relies on that order when it writes a layout back, so hidden fields are listed too and no entry
// may be dropped.
std::vector<pivot::TPivotViewField> TIntPivot::ViewFields() const {
  std::vector<pivot::TPivotViewField> out;
  const bool nulls = Nulls();
  for (const TIntPivotField* f : PivotFields()) {
    pivot::TPivotViewField v;
    v.Name = f->Name();
    v.Caption = f->Value("Caption").toString();
    // Caption is not stored, so it can still be empty before CheckCaption has run; the plain field
    // caption stands in.
    if (v.Caption.isEmpty()) v.Caption = f->FieldCaption();
    // Keeps a column wide enough to be seen: a stored width of 0 is shown as 20, while the
    // property itself keeps its 0.
    v.Width = std::max(20, int(f->Value("Width").toLongLong()));
    v.Format = f->Value("Format").toString();
    v.ZeroEmpty = !nulls && f->Kind() == client::fkDouble;
    pivot::TPivotField& e = v.Engine;
    // FieldIndex holds the position from the last request and means nothing without its data; -1
    // tells that the field has no data column now.
    e.Field = IsActive() ? f->FieldIndex : -1;
    e.Area = EngineArea(f->Area());
    e.AreaIndex = f->AreaIndex();
    e.Visible = f->Value("Visible").toBool();
    // A name that is not in the list gives -1, which is raised to 0 and so reads as soNone.
    e.Sort = pivot::TPivotSort(std::max(0, int(kSortNames.indexOf(f->Value("SortOrder").toString()))));
    e.Kind = components::ViewKindOf(*f);
    e.Shown = f->ShownValues;
    out.push_back(std::move(v));
  }
  return out;
}

pivot::TPivotOptions TIntPivot::ViewOptions() const {
  pivot::TPivotOptions o;
  o.RowGrandTotals = Value("OptionsView.RowGrandTotals").toBool();
  o.ColumnGrandTotals = Value("OptionsView.ColumnGrandTotals").toBool();
  o.RowTotals = Value("OptionsView.RowTotals").toBool();
  o.ColumnTotals = Value("OptionsView.ColumnTotals").toBool();
  // The engine has one flag for both directions, so both locations must be tlNear: near rows with
  // far columns gives false, and both totals stand at the far end.
  o.TotalsNear =
      Value("OptionsView.RowTotalsLocation") == "tlNear" && Value("OptionsView.ColumnTotalsLocation") == "tlNear";
  return o;
}

// Writes the layout shown in the grid back into the fields. Entries are matched by position, so
// iShown must stem from ViewFields over the same list of fields; surplus entries on either side
// are ignored. The values go in through TComponent::SetValue, which keeps FieldChanged and its
// ViewChanged out, so the grid is not told of its own change.
void TIntPivot::TakeLayout(const std::vector<pivot::TPivotViewField>& iShown) {
  const auto fields = PivotFields();
  for (std::size_t i = 0; i < fields.size() && i < iShown.size(); ++i) {
    TIntPivotField& f = *fields[i];
    const pivot::TPivotField& e = iShown[i].Engine;
    f.TComponent::SetValue("Area", AreaName(e.Area));
    f.TComponent::SetValue("AreaIndex", e.AreaIndex);
    f.TComponent::SetValue("Visible", e.Visible);
    f.TComponent::SetValue("Width", iShown[i].Width);
    f.TComponent::SetValue("SortOrder", kSortNames[int(e.Sort)]);
    f.ShownValues = e.Shown;
  }
}

// Decides what a field's change costs. Properties in kRequest alter the request line and call for
// CheckConnect; others, such as Area, Width or SortOrder, are settled by a redraw from the data at
// hand. A new property that enters Binding belongs in kRequest, or the pivot would go on showing
// data from the old request.
void TIntPivot::FieldChanged(TIntPivotField& iField, const QString& iName) {
  static const QStringList kRequest{"Kind",       "Field",        "FieldCaption", "FieldCalc", "DateCalc",
                                    "DateOffset", "GroupCaption", "Division",     "Groups"};
  if (iName == "FieldCaption" || iName == "GroupCaption" || iName == "Groups") iField.CheckCaption();
  // A number's display format is the grid's; a dimension's format is part of its request line.
  if (kRequest.contains(iName) || (iName == "Format" && !iField.IsNumberField())) iField.CheckConnect();
  emit ViewChanged();
}

// The OptionsView group touches the drawing alone, so it ends here with a redraw and does not
// reach the base class.
void TIntPivot::AfterSet(const QString& iName, const QVariant& iOld) {
  if (iName.startsWith("OptionsView.")) {
    emit ViewChanged();
    return;
  }
  TDataView::AfterSet(iName, iOld);
  // Nulls decides what the shown zeros are, even while the pivot is not connected.
  if (iName == "Nulls") emit ViewChanged();
}

// ---- fields ----

TIntPivotField* TIntPivot::AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                    const QString& iCaption) {
  // The state is noted before Disconnect. The pivot stays disconnected while its list of fields
  // changes, so no data is read with indexes that no longer fit.
  const bool wasActive = IsActive();
  TEditScope edit(*this);
  Disconnect();
  auto* f = qobject_cast<TIntPivotField*>(NewChild("TIntPivotField"));
  if (!f) return nullptr;
  f->Init(iKind, iCalc, iField, iCaption);
  // Comes after Init, so that the one new request already holds the new field with its kind and
  // area.
  if (wasActive) Connect();
  emit ViewChanged();
  MarkModified();
  return f;
}

// Doubles a field under a new caption, together with its group in the script. Nothing happens for
// null or for a field that belongs to another pivot.
TIntPivotField* TIntPivot::CopyField(TIntPivotField* iField, const QString& iCaption) {
  if (!iField || iField->parent() != this) return nullptr;
  const bool wasActive = IsActive();
  TEditScope edit(*this);
  Disconnect();
  auto* f = qobject_cast<TIntPivotField*>(NewChild("TIntPivotField"));
  if (!f) return nullptr;
  f->Assign(*iField);
  // Saved settings are filed under the UID. With the source's UID, both fields would write to and
  // read from the same section.
  f->TComponent::SetValue("UID", Q(client::NewUID()));
  f->TComponent::SetValue("FieldCaption", iCaption);
  // The copy is shown even when its source is hidden.
  f->TComponent::SetValue("Visible", true);
  f->CheckCaption();
  client::TVisualLines script;
  for (const QString& l : VisualScript()) script.push_back(S(l));
  // The script finds groups by caption, so the copy's group is made under iCaption; without it the
  // new field would have no group of its own there.
  client::CopyVisualGroup(script, S(iField->FieldCaption()), S(iCaption));
  QStringList copied;
  for (const std::string& l : script) copied << Q(l);
  Store("VisualScript", copied);
  if (wasActive) Connect();
  emit ViewChanged();
  MarkModified();
  return f;
}

// Removes a field and its group in the script; an index without a field changes nothing. The edit
// scope ends with the inner block, before CheckConnect looks at the remaining fields.
void TIntPivot::DeleteField(int iIndex) {
  TIntPivotField* f = PivotField(iIndex);
  if (!f) return;
  {
    TEditScope edit(*this);
    client::TVisualLines script;
    for (const QString& l : VisualScript()) script.push_back(S(l));
    // Must come before the deletion, as it still reads the field's caption.
    client::DeleteVisualGroup(script, S(f->FieldCaption()));
    QStringList kept;
    for (const std::string& l : script) kept << Q(l);
    Store("VisualScript", kept);
    // A field in a frame is removed through the frame; without one it is deleted directly, and
    // QObject takes it off its parent's list. From here on f may not be used.
    if (TFrame* frame = Frame())
      frame->DeleteComponent(f);
    else
      delete f;
  }
  CheckConnect();
  emit ViewChanged();
  MarkModified();
}

// Moves a field to the place of another. Both numbers count the pivot's fields; false means that
// nothing was moved, be it for a missing field, no frame or equal numbers.
bool TIntPivot::MoveField(int iFrom, int iTo) {
  TIntPivotField* field = PivotField(iFrom);
  TIntPivotField* target = PivotField(iTo);
  TFrame* frame = Frame();
  if (!field || !target || !frame || iFrom == iTo) return false;
  const std::vector<TComponent*> children = Children();
  // The frame counts all children, not just fields, so the target's number is looked up anew. If
  // one child that is no field stood before fields A, B and C, the target C with number 2 would be
  // child 3.
  const int at = int(std::find(children.begin(), children.end(), target) - children.begin());
  {
    TEditScope edit(*this);
    if (!frame->MoveComponent(*field, at)) return false;
  }
  emit ViewChanged();
  return true;
}

// Sets the division of all number fields except those with DivisionFixed. Fields that have it
// already are passed over, so a call that changes nothing causes no request and leaves the
// document unmodified.
void TIntPivot::ChangeDivision(client::TDivision iDivision) {
  const QString name = Q(client::DivisionNames()[std::size_t(iDivision)]);
  bool changed = false;
  {
    TEditScope edit(*this);
    for (TIntPivotField* f : PivotFields()) {
      if (!f->IsNumberField() || f->Value("Division").toString() == name || f->Value("DivisionFixed").toBool())
        continue;
      // Update marks the field as part of a batch while SetValue runs its checks and FieldChanged.
      // The connection is then looked at once for the whole pivot, after the loop.
      f->Update = true;
      f->SetValue("Division", name);
      f->Update = false;
      changed = true;
    }
  }
  if (!changed) return;
  CheckConnect();
  MarkModified();
}

// ---- settings ----

void TIntPivot::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  for (const TIntPivotField* f : PivotFields()) {
    // The section is made from the pivot's name, its table and the field's UID. A field thus finds
    // its settings again after its caption or place changed, and a layout saved for one table is
    // not applied to another.
    const std::string section = client::PivotFieldSection(S(Name()), S(Table()), S(f->Value("UID").toString()));
    const QString order = f->Value("SortOrder").toString();
    ioStore.WriteString(section, "Area", client::PivotAreaToText(f->Area()));
    ioStore.WriteInteger(section, "AreaIndex", f->AreaIndex());
    ioStore.WriteString(section, "Field", S(f->Field()));
    ioStore.WriteString(section, "FieldCaption", S(f->FieldCaption()));
    // The file holds the sort order without the "so" of the property value. LoadSettings compares
    // with these words in capitals, so a change here needs the same change there.
    ioStore.WriteString(section, "SortOrder",
                        order == "soAscending"    ? "Ascending"
                        : order == "soDescending" ? "Descending"
                                                  : "None");
    ioStore.WriteBool(section, "Visible", f->Value("Visible").toBool());
    ioStore.WriteInteger(section, "Width", int(f->Value("Width").toLongLong()));
  }
}

// Reads back what SaveSettings wrote, in two passes: first the values of each field, then the
// places, because a place makes sense only once all fields are in their final areas. The pivot is
// left disconnected; connecting again is up to the caller.
void TIntPivot::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  Disconnect();
  // placed and indexes run in parallel: entry i of one belongs to entry i of the other.
  std::vector<TIntPivotField*> placed;
  std::vector<int> indexes;
  {
    TEditScope edit(*this);
    for (TIntPivotField* f : PivotFields()) {
      const std::string section = client::PivotFieldSection(S(Name()), S(Table()), S(f->Value("UID").toString()));
      // A field without a section keeps its values, yet its AreaIndex may still shift when others
      // are placed in its area below.
      if (!iStore.SectionExists(section)) continue;
      f->Update = true;
      // The current value serves as the default, so a missing key leaves the field as it is. The
      // same holds for the other values read here.
      const client::TPivotFieldArea area =
          client::TextToPivotArea(iStore.ReadString(section, "Area", client::PivotAreaToText(f->Area())));
      const int index = iStore.ReadInteger(section, "AreaIndex", f->AreaIndex());
      // Field and FieldCaption take the checked way through SetValue, so that the shown caption
      // and the group's name in the script follow. The remaining values have no such followers and
      // are written directly.
      f->SetValue("Field", Q(iStore.ReadString(section, "Field", S(f->Field()))));
      f->SetValue("FieldCaption", Q(iStore.ReadString(section, "FieldCaption", S(f->FieldCaption()))));
      // A missing entry gives an empty text, which is none of the three words tested below, so the
      // present order stays.
      const std::string order = client::UpperTrim(iStore.ReadString(section, "SortOrder", ""));
      f->TComponent::SetValue("Visible", iStore.ReadBool(section, "Visible", f->Value("Visible").toBool()));
      // A file is input: a width that is no width leaves the field as it was.
      if (const int w = iStore.ReadInteger(section, "Width", 0); w > 0) f->TComponent::SetValue("Width", w);
      // Only numbers go to the data area, whatever the file says.
      if (area != client::faData || f->IsNumberField())
        f->TComponent::SetValue("Area", Q(client::PivotAreaNames()[std::size_t(area)]));
      if (order == "ASCENDING" || order == "DESCENDING" || order == "NONE")
        f->TComponent::SetValue("SortOrder", order == "ASCENDING"    ? "soAscending"
                                             : order == "DESCENDING" ? "soDescending"
                                                                     : "soNone");
      f->Update = false;
      placed.push_back(f);
      indexes.push_back(index);
    }
    // Each field takes its saved place among those of its area, the lowest index first.
    for (const std::size_t i : client::AreaIndexOrder(indexes)) {
      TIntPivotField* f = placed[i];
      std::vector<TIntPivotField*> area;
      for (TIntPivotField* o : PivotFields())
        if (o != f && o->Area() == f->Area()) area.push_back(o);
      // Stable, so that fields with equal indexes keep the order they have in the pivot.
      std::stable_sort(area.begin(), area.end(), [](const TIntPivotField* a, const TIntPivotField* b) {
        return a->AreaIndex() < b->AreaIndex();
      });
      // A saved index can be out of range when fields were removed since or the file was edited: 7
      // among two others becomes 2, the last place, and a negative one becomes 0.
      const int at = std::clamp(indexes[i], 0, int(area.size()));
      area.insert(area.begin() + at, f);
      // The whole area is numbered again from 0, which closes gaps and resolves duplicates before
      // the next field is placed.
      for (std::size_t k = 0; k < area.size(); ++k) area[k]->TComponent::SetValue("AreaIndex", int(k));
    }
  }
  emit ViewChanged();
}

// ---- export ----

namespace {

// The shown cross table, one row a row line, the row headers' texts first.
class TPivotExportSource : public data::IExportSource {
public:
  // Counts the row fields that are shown and have data, as each takes one header column. At least
  // one column is kept, so the text of a grand total line has a place even without row fields.
  explicit TPivotExportSource(const pivot::TPivotView& iView) : FView(iView) {
    for (const pivot::TPivotViewField& f : iView.Fields())
      if (f.Engine.Area == pivot::paRow && f.Engine.Visible && f.Engine.Field >= 0) ++FHeads;
    FHeads = std::max(FHeads, 1);
  }
  int ColumnCount() const override { return FHeads + int(FView.ColumnLines().size()); }
  // The row headers' columns, before the column lines.
  int Heads() const { return FHeads; }
  // Row header columns have no title. A column line joins its path: "2023" and "Q1" give "2023 /
  // Q1", and a total line of that path adds the word for total behind it.
  std::string Header(int iColumn) const override {
    if (iColumn < FHeads) return {};
    const pivot::TPivotLine& l = FView.ColumnLines()[std::size_t(iColumn - FHeads)];
    if (l.Kind == pivot::TPivotLine::lkGrand) return S(LnStr("Grand Total"));
    std::string text;
    for (const QString& p : l.Path) text += (text.empty() ? "" : " / ") + S(p);
    return l.Kind == pivot::TPivotLine::lkTotal ? text + " " + S(LnStr("Total")) : text;
  }
  bool IsNumber(int iColumn) const override { return iColumn >= FHeads; }
  int RowCount() const override { return int(FView.RowLines().size()); }
  // Whatever is not a value line, subtotal or grand total, counts as a total row. The print grid
  // takes its group rows and bold type from this.
  data::TExportRowKind RowKind(int iRow) const override {
    return FView.RowLines()[std::size_t(iRow)].Kind == pivot::TPivotLine::lkValue ? data::erData : data::erTotal;
  }
  int RowLevel(int iRow) const override { return int(FView.RowLines()[std::size_t(iRow)].Path.size()); }
  // Fills iScratch and returns a view into it, so the result holds until the caller changes or
  // drops that string. With two header columns, a value line "North", "Oslo" fills both; a total
  // line with the path "North" gives "North Total" in the first and nothing in the second. A grand
  // total is named in column 0.
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override {
    const pivot::TPivotLine& l = FView.RowLines()[std::size_t(iRow)];
    if (iColumn < FHeads && l.Kind == pivot::TPivotLine::lkGrand)
      iScratch = iColumn == 0 ? S(LnStr("Grand Total")) : std::string();
    else if (iColumn < FHeads)
      iScratch = iColumn >= int(l.Path.size()) ? std::string()
                 : l.Kind == pivot::TPivotLine::lkTotal && iColumn == int(l.Path.size()) - 1
                     ? S(l.Path.back() + " " + LnStr("Total"))
                     : S(l.Path[std::size_t(iColumn)]);
    else
      iScratch = S(FView.CellText(iRow, iColumn - FHeads));
    return iScratch;
  }
  // A cell that shows no text has no number either, so an empty cell is told apart from a true 0.
  // NaN is refused as well.
  bool Number(int iRow, int iColumn, double& oValue) const override {
    if (iColumn < FHeads || FView.CellText(iRow, iColumn - FHeads).isEmpty()) return false;
    oValue = FView.CellValue(iRow, iColumn - FHeads);
    return !std::isnan(oValue);
  }

private:
  // A reference, not a copy: the view must outlive this source, and its row and column lines are
  // read anew at each call.
  const pivot::TPivotView& FView;
  int FHeads = 0;
};

// The same table as the print kit reads it: the row headers' columns, then a column a column
// line; total lines print as group rows. Widths are points: a table wider than its paper goes on
// in bands of column lines, the row headers leading each.
class TPivotReportGrid : public widgets::IReportGrid {
public:
  TPivotReportGrid(const pivot::TPivotView& iView, QString iCaption, QStringList iFilterLines)
      : FSource(iView), FCaption(std::move(iCaption)), FFilterLines(std::move(iFilterLines)) {}
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilterLines; }
  int ColumnCount() const override { return FSource.ColumnCount(); }
  QString Header(int iColumn) const override { return Q(FSource.Header(iColumn)); }
  // Fixed widths, independent of the fields' Width: two header columns and five column lines take
  // 2 * 100 + 5 * 64 = 520 points.
  double ColumnWidth(int iColumn) const override { return iColumn < FSource.Heads() ? 100 : 64; }
  int Heads() const { return FSource.Heads(); }
  bool IsNumber(int iColumn) const override { return FSource.IsNumber(iColumn); }
  int RowCount() const override { return FSource.RowCount(); }
  bool IsGroupRow(int iRow) const override { return FSource.RowKind(iRow) != data::erData; }
  // The text is copied into a QString before scratch goes out of scope, so the view that the
  // source returns does not outlive its string.
  QString Text(int iRow, int iColumn) const override {
    std::string scratch;
    return Q(FSource.Text(iRow, iColumn, scratch));
  }
  // Gives 0 for a cell without a number; whoever needs to know the difference has to look at Text.
  double Value(int iRow, int iColumn) const override {
    double v = 0;
    return FSource.Number(iRow, iColumn, v) ? v : 0;
  }
  bool Bold(int iRow, int) const override { return IsGroupRow(iRow); }

private:
  TPivotExportSource FSource;
  QString FCaption;
  QStringList FFilterLines;
};

}  // namespace

std::unique_ptr<widgets::IPageSource> TIntPivot::PrintPages() {
  if (!FShown) return nullptr;
  // Opens the groups in the shown view itself, and nothing here closes them again, so the grid on
  // screen stays unfolded after printing.
  FShown->ExpandAll();
  // The link reads the grid while the pages are made: both live as long as the pages.
  struct TPages : widgets::TReportLink {
    std::unique_ptr<TPivotReportGrid> Grid;
    // The base class is built first and receives the grid by reference; moving the pointer into
    // Grid afterwards leaves the object where it is, so that reference stays valid.
    explicit TPages(std::unique_ptr<TPivotReportGrid> iGrid) : TReportLink(*iGrid), Grid(std::move(iGrid)) {}
    // The row headers lead each band, so the numbers on a continued page can still be matched to
    // their rows.
    int RepeatedColumns() const override { return Grid->Heads(); }
  };
  // The grid reads *FShown by reference, so the shown view has to stay alive as long as the
  // returned pages are in use.
  return std::make_unique<TPages>(std::make_unique<TPivotReportGrid>(*FShown, Value("PrinterCaption").toString(),
                                                                     PrintFilterLines(this, FilterNames())));
}

// Returns true when the file was written. With no shown view it returns false without a message;
// otherwise the message for the status is shown if there is one.
bool TIntPivot::Export(const QString& iFile) {
  if (!FShown) return false;
  // Every group open: the file holds the whole table.
  FShown->ExpandAll();
  const data::TExportStatus status =
      data::ExportRows(TPivotExportSource(*FShown), iFile, Value("PrinterCaption").toString());
  const QString message = data::ExportMessage(status, iFile);
  if (!message.isEmpty()) ShowInfo(message);
  return status == data::esWritten;
}

void TIntPivot::ExportWithDialog() {
  // The pivot can be deleted while the dialog is open. QPointer turns null in that case, and the
  // check below keeps Export from running on a dead object.
  QPointer<TIntPivot> self(this);
  const QString file = widgets::AskExportFile(model::DataHost().Window, data::ExportKinds(data::erPivot),
                                              Value("PrinterCaption").toString());
  if (!file.isEmpty() && self) Export(file);
}

// ---- direct values ----

const TDataViewColumn* TIntPivot::DirectColumn(const QString& iField, bool& oItems) const {
  // An unknown name, or a column that is no pivot field, gives null with oItems false. Items are
  // offered for dimensions only.
  auto* f = qobject_cast<TIntPivotField*>(FindColumn(iField));
  oItems = f && f->Kind() == client::fkDimension;
  return f;
}

// The pivot gives no list of direct columns: false in every case, with the passed vector left
// untouched.
bool TIntPivot::DirectColumns(std::vector<TDirectColumn>&) const { return false; }

// ---- the field picker and the designer ----

void TIntPivot::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) {
  AddField(PickedKind(iKind), PickedCalc(iCalc), iField, iCaption);
}

// Connect returns nothing used here, so success is read from the state afterwards.
bool TIntPivot::ConnectPicked() {
  Connect();
  return IsActive();
}

void TIntPivot::Init(IDesignHost&) { SetValue("Align", "alClient"); }

void TIntPivot::AfterDrop(IDesignHost& iHost, bool iData) {
  // The windows build on one another: without a table there are no filters or fields to pick, so a
  // false from the first one ends the sequence. The filter window comes up only for iData.
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  if (iData) iHost.OpenEditorWindow("AddTableFilters", *this);
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

// Opens in design mode only, and not in a locked frame; a pivot without a frame counts as
// unlocked.
bool TIntPivot::OpenEditor(IDesignHost& iHost) {
  TFrame* f = Frame();
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorPivotForm", *this);
}

// Returns true for a command it has dealt with and false for one it does not know. An export that
// was cancelled or failed still counts as dealt with.
bool TIntPivot::DesignCommand(IDesignHost& iHost, const QString& iCommand) {
  if (iCommand == "Expand" || iCommand == "Collapse") {
    // One signal serves both commands: true folds every group, false opens them.
    emit FoldAll(iCommand == "Collapse");
    return true;
  }
  if (iCommand == "Export") {
    ExportWithDialog();
    return true;
  }
  if (iCommand == "TableConnect") {
    // The result of the filter window is not looked at, so the field window follows in any case
    // and decides the return value.
    iHost.OpenEditorWindow("AddTableFilters", *this);
    return iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
  }
  return false;
}

// The node kinds named here are those DropNode has a branch for. A kind added here alone would
// fall through to its last line and be taken for a filter.
bool TIntPivot::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "String", "Subtable", "Table"}.contains(iSource.NodeKind);
  return iSource.Kind == dkComponent && iSource.Class && iSource.Class->Filter;
}

bool TIntPivot::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  static const QStringList kFields{"Dimension", "Double", "String"};
  // The position in kFields is added to fkDimension, so the three names must stand in the order of
  // client::TFieldKind: "Double" is at 1 and becomes fkDimension + 1.
  if (const int k = int(kFields.indexOf(iKind)); k >= 0)
    return AddField(client::TFieldKind(client::fkDimension + k), client::fcSum, iName, QString()) != nullptr;
  // For a subtable the owner is the table and the name the subtable; for a table the name itself
  // is the table, and the subtable is emptied.
  if (iKind == "Subtable") return SetTableSubtable(iOwner, iName);
  if (iKind == "Table") return SetTableSubtable(iName, QString());
  return AddFilter(iName) >= 0;
}

// ---- kinds ----

QWidget* MakePivotView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* pivot = qobject_cast<TIntPivot*>(&iComponent);
  // A component of another class gets an empty widget, so the caller has something to place in
  // either case.
  if (!pivot) return new QWidget(iParent);
  QWidget* view = NewPivotWidget(*pivot, iParent);
  widgets::ApplyCommon(view, iComponent);
  return view;
}

// Starts from the studio class in the table, if there is one, and overwrites what the pivot
// defines itself. Only the caption from the table takes precedence; "Pivot" is the fallback. The
// report link is taken over from the same row.
widgets::TKindDescriptor PivotKind(const widgets::TKindTable& iTable) {
  const widgets::TKindDescriptor* row = iTable.Find("TIntPivot");
  TComponentClass c;
  if (row && row->Studio) c = *row->Studio;
  c.ClassName = "TIntPivot";
  if (c.Caption.isEmpty()) c.Caption = "Pivot";
  c.IntOptions = kPivotIntOptions;
  c.Properties = PivotProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntPivot(cls, p); };
  c.Container = false;
  c.SettingsHolder = true;
  c.Drops = {"DropToPivot", false, true};
  c.InspectorList = StudioListColumn("TIntPivot");
  return {"TIntPivot", std::move(c), std::nullopt, MakePivotView, row ? row->ReportLink : widgets::TReportLinkClass{}};
}

widgets::TKindDescriptor PivotFieldKind() {
  TComponentClass c{"TIntPivotField", "Pivot Field", "", FieldProperties(),
                    [](const TComponentClass& cls, QObject* p) { return new TIntPivotField(cls, p); }};
  c.InspectorList = StudioListColumn("TIntPivotField");
  // No view maker is given: a field has no widget of its own and appears through its pivot's.
  return {"TIntPivotField", std::move(c), std::nullopt, nullptr};
}

}  // namespace zelq::studio
