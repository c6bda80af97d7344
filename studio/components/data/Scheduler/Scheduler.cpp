/*
 * Keeps a scheduler component's properties, asks the server for its rows and turns the reply into
 * calendar events. A connect passes CanConnect, then RequestLines, which remembers in FFields
 * which reply column belongs to which item of Fields; UpdateEvents joins those columns with the
 * role properties to fill FEvents and emits ViewChanged. The widget answers that signal by pulling
 * everything through ShowIn, which the print path uses too. Edits run through SetValue and
 * AfterSet, while the add, copy, delete and move methods store lists directly and must keep
 * Fields, the visual script and FFields in step. The zoom dialog and the registration of the
 * component kind sit here as well.
 */
#include "Scheduler.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "Groups/Groups.h"
#include "Shared/Shared.h"
#include "Value/ValueItems.h"
#include "zelq/client/DirectValue.h"
#include "zelq/data/Export.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/scheduler/SchedulerExport.h"
#include "zelq/scheduler/SchedulerPrint.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

// SchedulerKind gives this comma-separated list to the component class as its IntOptions.
// AcceptsDrop looks up an option of this sort in the class of a dragged component.
const char* const kSchedulerIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioObject,ioObjectPrint,ioObjectExport,ioObjectZoom,"
    "ioOverview";

namespace {

// The views in the order the calendar numbers them.
const char* const kViews[] = {"ViewDay",      "ViewWeek",  "ViewWeeks", "ViewYear",
                              "ViewTimeGrid", "ViewGantt", "ViewAgenda"};
// The order carries meaning: ShowIn casts a name's position in this list to TScaleUnit, so
// suMinute is 0, suHour is 1 and suYear is 6. Inserting or sorting names shifts the scales unless
// the enum changes with them.
const QStringList kUnits{"suMinute", "suHour", "suDay", "suWeek", "suMonth", "suQuarter", "suYear"};

TPropertyInfo Text(const QString& iName, const QString& iDefault) {
  TPropertyInfo p = StringProperty(iName);
  p.Default = iDefault;
  return p;
}

// Both timeline views carry the same three scale properties under their own prefix, so ShowIn and
// the zoom dialog can build a name such as ViewGantt.Scales.MinorUnitWidth from the view's name.
std::vector<TPropertyInfo> Scales(const QString& iView) {
  return {Typed(IdentProperty(iView + ".Scales.MajorUnit", "suDay", kUnits), "TcxSchedulerTimelineScaleUnit"),
          Typed(IdentProperty(iView + ".Scales.MinorUnit", "suHour", kUnits), "TcxSchedulerTimelineScaleUnit"),
          IntegerProperty(iView + ".Scales.MinorUnitWidth", 40)};
}

std::vector<TPropertyInfo> SchedulerProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  // Border is BorderStyle seen as a switch, never written itself.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean",
      [](const TComponent& c) { return c.Value("BorderStyle").toString() == "cxcbsDefault"; },
      [](TComponent& c, const QVariant& v) {
        return c.SetValue("BorderStyle", v.toBool() ? "cxcbsDefault" : "cxcbsNone");
      });
  border.Stored = srNever;
  Append(p,
         {Typed(IdentProperty("BorderStyle", "cxcbsDefault", {"cxcbsNone", "cxcbsDefault"}), "TcxControlBorderStyle"),
          border, BoolProperty("ViewAgenda.Active"), BoolProperty("ViewDay.Active", true),
          IntegerProperty("ViewDay.TimeScale", 30), BoolProperty("ViewGantt.Active")});
  Append(p, Scales("ViewGantt"));
  Append(p, {BoolProperty("ViewTimeGrid.Active")});
  Append(p, Scales("ViewTimeGrid"));
  Append(p, {BoolProperty("ViewWeek.Active"), BoolProperty("ViewWeeks.Active"), BoolProperty("ViewYear.Active")});
  // GroupsProperty is shared with other components, so its item class is set on this copy, before
  // the copy becomes part of the description of a Fields item.
  TPropertyInfo groups = components::GroupsProperty();
  groups.ItemClass = "TIntGroupItem";
  TPropertyInfo fields = CollectionProperty("Fields", components::ValueItemProperties(components::vpStudio, groups));
  fields.ItemClass = "TIntSchedulerField";
  fields.TypeName = "TIntSchedulerCollection";
  // Takes the shared description but replaces its default, so a scheduler that never had
  // MaxRecords set asks for up to 100000 records.
  TPropertyInfo maxRecords = TDataView::Property("MaxRecords");
  maxRecords.Default = 100000;
  Append(p, {TDataView::Property("Active"), TDataView::Property("Table"), TDataView::Property("Subtable"), fields,
             TDataView::Property("Filters"), TDataView::Property("GroupsToFilters"), TDataView::Property("Threads"),
             TDataView::Property("VisualScript"), maxRecords, Text("SchedulerDateTime.DateSeparator", "-"),
             Text("SchedulerDateTime.DateFormat", "YYYY-MM-DD"), Text("SchedulerDateTime.TimeSeparator", ":"),
             Text("SchedulerDateTime.TimeFormat", "HH:MM:SS")});
  // The role properties come from the same name list that Roles and SetValue walk, so the three
  // agree on which roles exist and how their properties are spelled.
  for (const std::string& role : client::SchedulerRoleNames())
    p.push_back(StringProperty("SchedulerFields." + QString::fromStdString(role)));
  Append(p, {TDataView::Property("LoadSaveSettings"), StringProperty("Printer"), TDataView::Property("PrinterCaption"),
             StringsProperty("Help"), TDataView::Property("CommandText"), TDataView::Property("CommandStatistic")});
  return p;
}

bool IsRole(const QString& iName) { return iName.startsWith("SchedulerFields."); }
bool IsDateSetting(const QString& iName) { return iName.startsWith("SchedulerDateTime."); }

}  // namespace

TIntScheduler::TIntScheduler(const TComponentClass& iClass, QObject* iParent) : TDataView(iClass, iParent, QString()) {}

// Builds a snapshot from the SchedulerFields properties; each role holds the caption of a field,
// or an empty string when unassigned. Changing the returned value changes nothing in the component
// until it is stored back, as SetValue does after a rename.
client::TSchedulerRoles TIntScheduler::Roles() const {
  client::TSchedulerRoles roles;
  for (const std::string& name : client::SchedulerRoleNames())
    *client::SchedulerRole(roles, name) =
        Value("SchedulerFields." + QString::fromStdString(name)).toString().toStdString();
  return roles;
}

std::vector<client::TBinding> TIntScheduler::Bindings() const { return components::ValueBindings(Fields(), this); }

// Events are cleared first, so a refused connect also leaves none behind. A table name of nothing
// but spaces counts as missing and is reported to the user; missing fields, or a missing start or
// finish role, refuse without a message.
bool TIntScheduler::CanConnect() {
  FEvents.Clear();
  if (Table().trimmed().isEmpty()) {
    ShowInfo(client::kSchedulerNoTable);
    return false;
  }
  const client::TSchedulerRoles roles = Roles();
  return !Fields().isEmpty() && !roles.Start.empty() && !roles.Finish.empty();
}

// Besides building the request, this records the reply column of each field in FFields.
// UpdateEvents, MoveField and DirectRecord index that list by position in Fields, so it has to
// describe the request whose reply is being read.
std::vector<std::string> TIntScheduler::RequestLines() {
  client::TSchedulerHead head{Table().toStdString(), Subtable().toStdString(), MaxRecords(), GroupsToFilters(),
                              Threads()};
  client::TSchedulerRequest r = client::SchedulerRequestLines(head, Bindings());
  FFields = r.Fields;
  return r.Lines;
}

// Does nothing when already inactive, so no needless ViewChanged goes out. The base disconnects
// first because UpdateEvents decides by ActiveResult whether there are events to load.
void TIntScheduler::Disconnect() {
  if (!IsActive()) return;
  TDataView::Disconnect();
  UpdateEvents();
}

// Rebuilds the events from the reply already held, without a new request, which is why a changed
// role or date format can take effect at once. FEvents is emptied before anything can fail, and
// ViewChanged is emitted on every path, so a view never keeps events from earlier settings.
void TIntScheduler::UpdateEvents() {
  FEvents.Clear();
  if (const client::TCommandTable* result = ActiveResult()) {
    client::TSchedulerRoleFields f;
    if (!client::SchedulerRoleFields(Roles(), Bindings(), FFields, f)) {
      ShowInfo(client::kSchedulerStartFinishWrong);
    } else {
      const schedule::TDateTimeTexts texts{
          Value("SchedulerDateTime.DateSeparator").toString(), Value("SchedulerDateTime.DateFormat").toString(),
          Value("SchedulerDateTime.TimeSeparator").toString(), Value("SchedulerDateTime.TimeFormat").toString()};
      // The columns are passed by position: start, finish, caption, location, text, colour,
      // resource. The date texts matter here because they decide how the start and finish values
      // are read.
      FEvents.Load(*result, {f.Start, f.Finish, f.Caption, f.Location, f.Text, f.Color, f.Resource},
                   schedule::ReadingSettings(texts));
    }
  }
  emit ViewChanged();
}

// Names the properties after which AfterSet leaves out its own ViewChanged. A new property that
// alters the request belongs in this list; one that merely alters the look does not.
bool TIntScheduler::Reconnects(const QString& iName) const {
  return iName == "Subtable" || iName == "Filters" || iName == "GroupsToFilters" || iName == "Threads" ||
         iName == "VisualScript" || iName == "MaxRecords" || iName == "Fields";
}

bool TIntScheduler::SetValue(const QString& iName, const QVariant& iValue) {
  // While the component is being read, values are stored as they come. Otherwise the order of
  // properties could matter: a view switched on would switch off others already read, and roles
  // could be rewritten against a half-read Fields list.
  if (Reading()) return TDataView::SetValue(iName, iValue);
  if (iName == "Fields") {
    // Roles follow a renamed item (compared without case, as roles are matched), and so does
    // its visual script group.
    const QVariantList old = Fields();
    QStringList script = VisualScript();
    bool renamed = false;
    const QVariantList wanted = iValue.toList();
    QVariantList items =
        components::NormalisedValueItems(old, wanted, script, renamed, components::TValueItemRules{true});
    // Counting a dimension's items makes the field a number.
    for (int i = 0; i < items.size() && i < wanted.size(); ++i) {
      // The test reads what the caller asked for, while the change goes into the normalised item
      // at the same position; the loop stops at the shorter of the two lists.
      const QVariantMap asked = wanted[i].toMap();
      if (asked.value("Kind").toString() != "fkDimension" || asked.value("FieldCalc").toString() != "fcCountItems")
        continue;
      // toMap returns a copy, so the edited map has to be put back into the list. The format shows
      // a count without decimals, with 1234 as 1,234 where the comma separates thousands.
      QVariantMap item = items[i].toMap();
      item["Kind"] = "fkDouble";
      item["FieldCalc"] = "fcCountItems";
      item["Format"] = "#,##0";
      items[i] = item;
    }
    // The second copy keeps the roles as they were, so the properties are written only if a rename
    // really touched one of them.
    client::TSchedulerRoles roles = Roles(), before = roles;
    for (const QVariant& o : old)
      for (const QVariant& n : items) {
        // Items are paired by UID, as the caption is the very thing that may differ. If Start
        // holds Begin and that item's caption becomes From, Start becomes From. A removed item
        // finds no partner, so a role that names it is left alone.
        const QVariantMap a = o.toMap(), b = n.toMap();
        if (a.value("UID") == b.value("UID") && a.value("FieldCaption") != b.value("FieldCaption"))
          client::ChangeSchedulerField(roles, a.value("FieldCaption").toString().toStdString(),
                                       b.value("FieldCaption").toString().toStdString());
      }
    if (!(roles == before))
      for (const std::string& name : client::SchedulerRoleNames())
        Store("SchedulerFields." + QString::fromStdString(name),
              QString::fromStdString(*client::SchedulerRole(roles, name)));
    // Roles and script are stored before the new items go to the base setter, so whatever reacts
    // to the changed Fields already finds matching names.
    if (renamed) Store("VisualScript", script);
    return TDataView::SetValue(iName, items);
  }
  // Only switching a view on touches the others. Switching the active one off leaves none active,
  // and ShowIn then falls back to the day view.
  if (iName.startsWith("View") && iName.endsWith(".Active") && iValue.toBool())
    // One view is active at a time.
    for (const char* view : kViews)
      if (iName != QString(view) + ".Active") Store(QString(view) + ".Active", false);
  return TDataView::SetValue(iName, iValue);
}

// Three outcomes: a role or date setting rebuilds the events from the current reply, a property
// that shapes the request or the connection sends no signal from here, and anything else just
// redraws.
void TIntScheduler::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  if (Reading()) return;
  if (IsRole(iName) || IsDateSetting(iName))
    UpdateEvents();
  else if (!Reconnects(iName) && iName != "Active" && iName != "Table")
    emit ViewChanged();
}

bool TIntScheduler::UsesFilter(const QString& iName) const { return ItemGroupsUseFilter("Fields", iName); }

bool TIntScheduler::RemoveFilter(const QString& iName) { return ItemGroupsRemoveFilter("Fields", iName); }

// Appends the item and returns its index, which DropNode tests to report success. The list is
// stored directly, so the renaming and normalising work in SetValue does not run for it.
int TIntScheduler::AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                            const QString& iCaption) {
  QVariantList items = Fields();
  QVariantMap item = components::NewValueItem(iKind, iCalc, iField, iCaption);
  // Only number fields are formatted.
  if (!client::IsDoubleKind(iKind)) item.remove("Format");
  items << item;
  TEditScope edit(*this);
  Store("Fields", items);
  CheckConnect();
  MarkModified();
  return int(items.size()) - 1;
}

// Returns the index of the copy, or -1 for an index out of range; copying item 1 of three gives 3.
// The connection state is read before disconnecting, since afterwards it is lost. Disconnecting
// first keeps the longer list from being paired with the old reply; the reconnect builds FFields
// anew.
int TIntScheduler::CopyField(int iIndex, const QString& iCaption) {
  QVariantList items = Fields();
  if (iIndex < 0 || iIndex >= items.size()) return -1;
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  const QVariantMap old = items[iIndex].toMap();
  items << components::CopyValueItem(old, iCaption);
  Store("Fields", items);
  Store("VisualScript", components::CopyScriptGroup(VisualScript(), old.value("FieldCaption").toString(), iCaption));
  if (was) Connect();
  MarkModified();
  return int(items.size()) - 1;
}

void TIntScheduler::DeleteField(int iIndex) {
  QVariantList items = Fields();
  if (iIndex < 0 || iIndex >= items.size()) return;
  TEditScope edit(*this);
  // The script group is found by caption, so it must go while the item is still in the list; after
  // removeAt the same index would name the next item or none.
  Store("VisualScript",
        components::DeleteScriptGroup(VisualScript(), items[iIndex].toMap().value("FieldCaption").toString()));
  items.removeAt(iIndex);
  Store("Fields", items);
  CheckConnect();
  MarkModified();
}

// Moves one entry of a list property without a new request, as order alone does not change what
// was fetched. Returns false for an index out of range and for a move onto itself, so neither
// marks the component as modified.
bool TIntScheduler::MoveQuietly(const QString& iCollection, int iFrom, int iTo) {
  QVariantList items = Value(iCollection).toList();
  if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size() || iFrom == iTo) return false;
  TEditScope edit(*this);
  items.move(iFrom, iTo);
  // Stored past the setter, which would ask the server again.
  Store(iCollection, items);
  MarkModified();
  return true;
}

bool TIntScheduler::MoveField(int iFrom, int iTo) {
  // Past this check both indexes are known to be non-negative and different, so only the upper
  // bound against FFields is left to test. FFields can be shorter than Fields, for instance before
  // the first request.
  if (!MoveQuietly("Fields", iFrom, iTo)) return false;
  // The last reply's fields move with their items, so the events read the same fields.
  if (iFrom < int(FFields.size()) && iTo < int(FFields.size())) {
    // Erasing before inserting makes iTo the final position, just as the list move does. With
    // FFields 4, 7, 9 and a move from 0 to 2, the erase leaves 7, 9 and the insert gives 7, 9, 4.
    const int f = FFields[std::size_t(iFrom)];
    FFields.erase(FFields.begin() + iFrom);
    FFields.insert(FFields.begin() + iTo, f);
  }
  return true;
}

bool TIntScheduler::MoveFilter(int iFrom, int iTo) { return MoveQuietly("Filters", iFrom, iTo); }

namespace {
// The day view's positions and their minutes a slot.
const int kTimeScales[] = {60, 30, 15, 10, 6, 5};
}  // namespace

// The dialog lives on the stack, so a ShowZoom handler that replaces exec has to finish with it
// before returning. LoadScheduler must run before the dialog is shown, because it picks the view
// the slider works on.
void TIntScheduler::OpenZoom() {
  if (!Value("ViewDay.Active").toBool() && !Value("ViewGantt.Active").toBool() &&
      !Value("ViewTimeGrid.Active").toBool()) {
    ShowInfo("Zoom not available for this view.");
    return;
  }
  TEditorSchedulerZoomForm zoom(DataHost().Window);
  zoom.LoadScheduler(*this);
  if (ShowZoom)
    ShowZoom(zoom);
  else
    zoom.exec();
}

TEditorSchedulerZoomForm::TEditorSchedulerZoomForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorSchedulerZoomForm");
  setWindowTitle(model::LnStr("Zoom"));
  auto* layout = new QVBoxLayout(this);
  TrackBar = widgets::Named(new QSlider(Qt::Horizontal), "TrackBar");
  TrackBar->setTickPosition(QSlider::NoTicks);
  layout->addWidget(TrackBar);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  ButtonClose = widgets::Named(new QPushButton(model::LnStr("Close")), "ButtonClose", "Close");
  bottom->addWidget(ButtonClose);
  layout->addLayout(bottom);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(TrackBar, &QSlider::valueChanged, this, &TEditorSchedulerZoomForm::TrackBarChange);
  setFixedSize(320, 100);
  // A fixed border with the system menu only.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// Takes the first active view of the three that can zoom. FView stays empty when there is none,
// and TrackBarChange then ignores the slider.
void TEditorSchedulerZoomForm::LoadScheduler(TIntScheduler& iScheduler) {
  FScheduler = &iScheduler;
  FView.clear();
  for (const char* view : {"ViewDay", "ViewGantt", "ViewTimeGrid"})
    if (iScheduler.Value(QString(view) + ".Active").toBool()) {
      FView = view;
      break;
    }
  // Setting the slider here writes nothing back: the dialog is not shown yet.
  if (FView == "ViewDay") {
    TrackBar->setRange(1, 6);
    // A position is the index in kTimeScales plus one: 15 minutes is index 2, so position 3. A
    // scale not in the table matches nothing and leaves the slider where the range put it.
    const int scale = int(iScheduler.Value("ViewDay.TimeScale").toLongLong());
    for (int i = 0; i < 6; ++i)
      if (kTimeScales[i] == scale) TrackBar->setValue(i + 1);
  } else if (!FView.isEmpty()) {
    TrackBar->setRange(10, 1000);
    TrackBar->setSingleStep(10);
    TrackBar->setPageStep(10);
    TrackBar->setValue(int(iScheduler.Value(FView + ".Scales.MinorUnitWidth").toLongLong()));
  }
}

void TEditorSchedulerZoomForm::TrackBarChange(int iPosition) {
  // The slider is connected in the constructor, so setting its range and value in LoadScheduler
  // also lands here; the visibility test keeps that from being taken for a user's change.
  if (!isVisible() || !FScheduler || FView.isEmpty()) return;
  if (FView == "ViewDay" && (iPosition < 1 || iPosition > 6)) return;
  // The edit scope opens at the first real change and stays open until done, so a whole drag
  // counts as one edit. A dialog closed untouched never opens one.
  if (!FEdit && FScheduler->Frame()) FEdit.emplace(*FScheduler->Frame());
  if (FView == "ViewDay") {
    // Position 4 reads index 3, which is 10 minutes. Higher positions mean fewer minutes a slot,
    // so moving right zooms in.
    FScheduler->SetValue("ViewDay.TimeScale", kTimeScales[iPosition - 1]);
  } else {
    FScheduler->SetValue(FView + ".Scales.MinorUnitWidth", iPosition);
  }
  FModified = true;
}

void TEditorSchedulerZoomForm::done(int iResult) {
  // No Cancel: what the slider did stays, and the worksheet keeps it.
  FEdit.reset();
  // QDialog sends accept and reject alike through done, so the button, Escape and the window's
  // close box all arrive here. The edit scope is closed above before the frame is told of the
  // change.
  if (FModified && FScheduler && FScheduler->Frame()) FScheduler->Frame()->AddModified();
  QDialog::done(iResult);
}

bool TIntScheduler::Export(bool iDialog, const QString& iFile) {
  // The save dialog can run an event loop in which the component is deleted, so the writer holds a
  // guarded pointer and gives up if it has become null.
  QPointer<TIntScheduler> self(this);
  auto write = [self](const QString& iName) {
    if (!self) return data::esUnknownKind;
    return data::ExportRows(scheduler::TSchedulerExportSource(self->Events()), iName, self->Name());
  };
  auto show = [](const QString& iMessage) { ShowInfo(iMessage); };
  if (iFile.isEmpty() && iDialog)
    return widgets::ExportWithSaveDialog(DataHost().Window, data::ExportKinds(data::erScheduler), Name(), write, show);
  // With neither a file name nor permission to ask for one there is nowhere to write. With a name,
  // the file is written without asking, and iDialog decides only whether a failure is shown.
  if (iFile.isEmpty()) return false;
  const data::TExportStatus status = write(iFile);
  if (iDialog) widgets::ShowExportFailure(status, iFile, show);
  return status == data::esWritten;
}

// ---- direct values ----

client::TValue TIntScheduler::DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                          bool iUseName) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  return client::DirectTableValue(ActiveResult(), iKind, iField.trimmed().toStdString(), filters, iUseName);
}

client::TValue TIntScheduler::DirectRecord(const QString& iField, int iRecord) const {
  // The caption gives the position in Fields, and FFields turns that into the reply's column. With
  // FFields 4, 7 the second caption reads column 7; an unknown caption, or an item newer than the
  // last request, gives -1.
  const int i = components::FindValueCaption(Fields(), iField);
  const int field = i >= 0 && i < int(FFields.size()) ? FFields[std::size_t(i)] : -1;
  return client::DirectRecord(ActiveResult(), field, iField.toStdString(), iRecord, false);
}

client::TValue TIntScheduler::DirectRecordCount() const { return client::DirectRecordCount(ActiveResult()); }

QStringList TIntScheduler::DirectFields(const QStringList& iKinds) const {
  return components::ValueCaptions(Fields(), iKinds);
}

// ---- settings ----

void TIntScheduler::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string name = Name().toStdString(), table = Table().toStdString();
  // Sections are keyed by component name, table and the item's UID, so settings are found again
  // after a caption was renamed, while another table gets its own set. LoadSettings has to build
  // the key the same way.
  components::SaveValueItemSettings(ioStore, Fields(), [&](const QString& iUID) {
    return client::SchedulerFieldSection(name, table, iUID.toStdString());
  });
}

void TIntScheduler::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Disconnects before the items change, so the old reply is not read with new fields. Nothing
  // here connects again; that is left to the caller.
  Disconnect();
  const std::string name = Name().toStdString(), table = Table().toStdString();
  QVariantList items = Fields();
  if (components::LoadValueItemSettings(iStore, items, [&](const QString& iUID) {
        return client::SchedulerFieldSection(name, table, iUID.toStdString());
      }))
    SetValue("Fields", items);  // through the setter: a caption renamed there renames its roles
}

void TIntScheduler::Init(IDesignHost&) { Store("Align", "alClient"); }

// The order matters: the table editor comes first, since the filters are looked up for the table
// it set, and the field editor follows. If the first window returns false, the rest is skipped and
// the component keeps what it has.
void TIntScheduler::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  if (iData && frame && DataHost().Runner && DataHost().Connection)
    frame->SetProperty(
        *this, "Filters",
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   Value("Filters").toList(), Table()));
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

bool TIntScheduler::OpenEditor(IDesignHost& iHost) {
  TFrame* f = Frame();
  // A component without a frame counts as unlocked. The tests stand before the call, so the window
  // is not opened outside design mode or on a locked frame.
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorSchedulerForm", *this);
}

bool TIntScheduler::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "String", "Subtable", "Table"}.contains(iSource.NodeKind);
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->IntOptions.contains("ioDropToScheduler");
  return false;
}

bool TIntScheduler::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  if (iKind == "Dimension") return AddField(client::fkDimension, client::fcSum, iName, {}) >= 0;
  if (iKind == "Double") return AddField(client::fkDouble, client::fcSum, iName, {}) >= 0;
  if (iKind == "String") return AddField(client::fkString, client::fcSum, iName, {}) >= 0;
  // For a subtable the owner is the table it belongs to, so both names are set together; dropping
  // a table passes an empty subtable, so one belonging to the former table is not kept.
  if (iKind == "Subtable") return SetTableSubtable(iOwner, iName);
  if (iKind == "Table") return SetTableSubtable(iName, {});
  if (iKind == "Filter") return AddFilter(iName) >= 0;
  return false;
}

void TIntScheduler::AddField(const QString& iKind, const QString& iCalc, const QString& iField,
                             const QString& iCaption) {
  AddField(PickedKind(iKind), PickedCalc(iCalc), iField, iCaption);
}

// ---- the view ----

TSchedulerWidget::TSchedulerWidget(TIntScheduler& iScheduler, QWidget* iParent)
    : TSchedulerView(iParent), FScheduler(&iScheduler) {
  setObjectName(iScheduler.Name());
  // ViewChanged tells only of later changes, so the constructor also calls Take once to show the
  // present state.
  connect(&iScheduler, &TIntScheduler::ViewChanged, this, &TSchedulerWidget::Take);
  iScheduler.SetShown(this);
  Take();
}

// Copies the whole state into whichever view it is given, so the screen and the printed page are
// filled alike. EventsChanged comes last, when the events, view kind and scales are all in place.
void TIntScheduler::ShowIn(scheduler::TSchedulerView& ioView) const {
  ioView.Active = IsActive();
  ioView.Schedule() = Events();
  scheduler::TSchedulerViewKind shown = scheduler::svDay;
  for (int v = 0; v < 7; ++v)
    if (Value(QString(kViews[v]) + ".Active").toBool()) {
      // The position in kViews is cast to the view kind, so both orders must match. The first
      // active view wins, and the day view stands if none is active.
      shown = scheduler::TSchedulerViewKind(v);
      break;
    }
  ioView.SetView(shown);
  ioView.SetTimeScale(int(Value("ViewDay.TimeScale").toLongLong()));
  // Every view but the time grid receives the Gantt scales.
  const QString scales = QString(shown == scheduler::svTimeGrid ? "ViewTimeGrid" : "ViewGantt") + ".Scales.";
  // An unknown unit name gives -1 from indexOf, which the lower bound turns into 0, the first
  // entry of kUnits.
  ioView.SetScales(
      scheduler::TScaleUnit(std::max<qsizetype>(0, kUnits.indexOf(Value(scales + "MinorUnit").toString()))),
      scheduler::TScaleUnit(std::max<qsizetype>(0, kUnits.indexOf(Value(scales + "MajorUnit").toString()))));
  ioView.SetMinorUnitWidth(int(Value(scales + "MinorUnitWidth").toLongLong()));
  ioView.EventsChanged();
}

std::unique_ptr<widgets::IPageSource> TIntScheduler::PrintPages() {
  // Printing fills a view of its own, so the one on screen keeps its size and position. The page
  // source takes ownership of it.
  auto view = std::make_unique<scheduler::TSchedulerView>();
  ShowIn(*view);
  // A landscape page's proportions; the page scales it down to its width.
  return std::make_unique<scheduler::TSchedulerPageSource>(
      std::move(view), QSize(1400, 900), FShown.data(), Value("PrinterCaption").toString(),
      PrintFilterLines(this, model::FilterNames(Value("Filters").toList())));
}

void TSchedulerWidget::Take() {
  if (!FScheduler) return;
  // Has to be read before ShowIn overwrites both the active flag and the events. An update that
  // finds events already shown leaves the user's place in the calendar alone.
  const bool had = Active && !Schedule().Empty();
  FScheduler->ShowIn(*this);
  // When a connect brings events the views go to the earliest start if none is in sight.
  if (Active && !had) ShowEarliestWhenNoneShown();
}

namespace {
QWidget* MakeSchedulerView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* s = qobject_cast<TIntScheduler*>(&iComponent);
  // A component of another type gets a plain widget, so the caller receives a usable one in either
  // case, owned by the parent.
  QWidget* w = s ? static_cast<QWidget*>(new TSchedulerWidget(*s, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

widgets::TKindDescriptor SchedulerKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntScheduler");
  c.IntOptions = kSchedulerIntOptions;
  c.Properties = SchedulerProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntScheduler(cls, p); };
  c.SettingsHolder = true;
  // The inspector finds the role rows' field choice by the nested objects' classes.
  c.Groups = {{"SchedulerFields", "TIntSchedulerFields"}, {"SchedulerDateTime", "TIntSchedulerDateTime"}};
  // Fills the inspector list only when the catalogue row brought none, so an entry in the
  // catalogue takes precedence.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntScheduler");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c), MakeSchedulerView);
}

}  // namespace zelq::studio
