/*
 * Holds what the filter kinds share: a selection of text lines, the text shown for it, and the
 * notices that keep matching filters in open worksheets alike. SetItems takes a new selection,
 * stores it, rebuilds the text, announces the edit and may run a script; a matching filter
 * elsewhere copies the sender in Messenger. SetValue is the way in for properties and holds back
 * these effects while loading. IsStudio() decides where the text is kept and whether scripts run.
 * Kinds override steps such as Lines, StoreLines and EntryText, which the methods here call.
 */
#include "zelq/model/FilterComponent.h"

#include "zelq/client/TextHelpers.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Runnable.h"

namespace zelq::model {

namespace {

QString TrimText(const QString& iText) { return QString::fromStdString(client::Trim(iText.toStdString())); }

}  // namespace

// Only ASCII letters are matched without case; others, such as accented letters, must be
// identical. The length test first makes the indexing of iB valid.
bool SameName(const QString& iA, const QString& iB) {
  if (iA.size() != iB.size()) return false;
  for (qsizetype i = 0; i < iA.size(); ++i) {
    char16_t a = iA[i].unicode(), b = iB[i].unicode();
    if (a >= 'a' && a <= 'z') a = char16_t(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = char16_t(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// A twin has the same class, name and reference and sits in another open worksheet. The filter's
// own worksheet is skipped, and the first twin found wins. Null means there is none.
TFilterComponent* FindTwin(const TFilterComponent& iFilter) {
  QObject* own = FrameOf(const_cast<TFilterComponent*>(&iFilter));
  for (QObject* worksheet : OpenWorksheets()) {
    auto* frame = qobject_cast<TComponent*>(worksheet);
    if (!frame || worksheet == own) continue;
    for (TComponent* c : frame->Tree()) {
      auto* f = qobject_cast<TFilterComponent*>(c);
      if (f && &f->Class() == &iFilter.Class() && SameName(f->Name(), iFilter.Name()) &&
          SameName(f->Reference(), iFilter.Reference()))
        return f;
    }
  }
  return nullptr;
}

TFilterComponent::TFilterComponent(const TComponentClass& iClass, QObject* iParent, TFilterProgram iProgram,
                                   TFilterKind iKind)
    : TComponent(iClass, iParent), FProgram(iProgram), FKind(iKind) {}

TFilterComponent::~TFilterComponent() = default;

void TFilterComponent::Gone() {
  // Only a filter that the designer deletes is announced: a worksheet that is cleared for an
  // undo or freed whole keeps its references as the text has them.
  const TFrame* frame = Frame();
  if (frame && frame->Editing() && !Reading()) SendLocalMessage(mkFilterChange, this);
}

TFrame* TFilterComponent::Frame() const { return qobject_cast<TFrame*>(FrameOf(const_cast<TFilterComponent*>(this))); }

// While this holds, SetValue stores values without rebuilding text, sending notices or running
// scripts, since properties arrive one by one and the filter is not yet whole.
bool TFilterComponent::Loading() const {
  const TFrame* frame = Frame();
  return Reading() || (frame && frame->Loading());
}

// A property without a value counts as true, so multiple selection is on unless it is switched
// off.
bool TFilterComponent::MultiSelect() const {
  const QVariant v = Value("MultiSelect");
  return !v.isValid() || v.toBool();
}

client::TFilterFormat TFilterComponent::Format() const {
  static const QStringList kFormats{"ffName", "ffCaption", "ffNameCaption", "ffCaptionName"};
  // The position in the list is cast straight to the enum, so both must keep the same order. An
  // unknown word has index -1, which is raised to 0, the first format.
  return client::TFilterFormat(std::max<qsizetype>(0, kFormats.indexOf(Value("Format").toString())));
}

// The result counts from zero: "fcCaption3" gives 2. A wrong prefix, a missing number or one out
// of range gives 0.
int TFilterComponent::FormatCaption() const {
  const QString v = Value("FormatCaption").toString();
  bool ok = false;
  const int n = v.startsWith("fcCaption") ? v.mid(9).toInt(&ok) : 0;
  return ok && n >= 1 && n <= client::kCaptionCount ? n - 1 : 0;
}

client::TFilterDetails TFilterComponent::Details() const {
  client::TFilterDetails details = 0;
  for (const QString& d : Value("Details").toStringList()) {
    if (d == "fdName") details |= client::DetailBit(0);
    bool ok = false;
    const int n = d.startsWith("fdCaption") ? d.mid(9).toInt(&ok) : 0;
    // Caption numbers are used as they stand, because 0 is taken by the name: "fdName" and
    // "fdCaption2" ask for details 0 and 2. Words that do not fit are ignored.
    if (ok && n >= 1 && n <= client::kCaptionCount) details |= client::DetailBit(n);
  }
  return details;
}

QString TFilterComponent::Header() const {
  const QString caption = Value("Caption").toString();
  return caption.isEmpty() ? CaptionOf(Reference()) : caption;
}

QString TFilterComponent::QueryLine() const { return Qt8(client::QueryLineOf(ToLines(Query()))); }

// At most iCap + 1 lines are turned into text, so 1,000 lines with a cap of 5 cost 6 conversions.
// The extra entry makes the list longer than the cap whenever something is left out.
QString TFilterComponent::EntriesText(const QStringList& iLines, const QString& iSeparator, std::size_t iCap) const {
  std::vector<std::string> texts;
  const qsizetype n = std::min<qsizetype>(iLines.size(), qsizetype(iCap) + 1);
  texts.reserve(std::size_t(n));
  for (qsizetype i = 0; i < n; ++i) texts.push_back(Std(EntryText(iLines[i])));
  if (iLines.size() > qsizetype(iCap)) texts.resize(iCap + 1);
  return Qt8(client::JoinShown(texts, Std(iSeparator), iCap));
}

QString TFilterComponent::BodyText(const QStringList& iLines) const {
  if (iLines.isEmpty()) return "(" + LnStr("All") + ")";
  return EntriesText(iLines, Vertical() ? "\r\n" : ", ", client::kShownEntries);
}

// An empty selection returns false with empty text, so a filter that restricts nothing adds no
// line to a printout. With iInfo the text starts with the dimension, or with the reference for a
// field filter.
bool TFilterComponent::ItemsText(bool iInfo, QString& oText) const {
  oText.clear();
  const QStringList lines = Lines();
  if (lines.isEmpty()) return false;
  if (iInfo) oText = (FKind == fkFieldFilter ? Reference() : FilterDimension()) + ": ";
  oText += EntriesText(lines, ", ", client::kInfoEntries);
  return true;
}

// Only the part before the first "=" is compared, trimmed and without case, so " a " finds the
// line "A=Alpha". Returns -1 when nothing matches.
int TFilterComponent::FindItem(const QString& iText) const {
  const QString text = TrimText(iText);
  const QStringList lines = Lines();
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (TrimText(lines[i].section('=', 0, 0)).compare(text, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// True means that the query must not run. The message format is set only then, with a place for
// the name that the caller fills. Outside Studio only items and tree filters can refuse.
bool TFilterComponent::RefusesEmpty(QString& oFormat) const {
  if (!NotEmpty() || !Lines().isEmpty()) return false;
  if (IsStudio()) {
    oFormat = "\"%S\" is empty.";
    return true;
  }
  if (FKind != fkItemsFilter && FKind != fkTreeFilter) return false;
  oFormat = "Filter \"%S\" is empty.";
  return true;
}

// Lines must pass through here before they are compared with Lines(). Otherwise the same selection
// in another order would count as a change in a sorted filter.
QStringList TFilterComponent::Normal(QStringList iLines) const {
  if (!Sorted()) return iLines;
  std::vector<std::string> lines = ToLines(iLines);
  client::SortSelection(lines);
  return FromLines(lines);
}

void TFilterComponent::StoreLines(const QStringList& iLines) { Store("Items", Normal(iLines)); }

// In Studio the description holds the selection alone; elsewhere the text starts with the header,
// as in "Region: North". Call this after the lines are stored, as it reads them back.
void TFilterComponent::UpdateText() {
  const QString body = BodyText(Lines());
  if (IsStudio())
    Store("Description", body);
  else
    Store("Text", Header() + ":" + (Vertical() ? "\r\n" : " ") + body);
}

void TFilterComponent::Announce(const QStringList& iClasses) {
  TFrame* frame = Frame();
  if (!frame) return;
  // The local notice goes out first, then the wider one, limited to the given classes.
  SendLocalMessage(mkFilterEdit, this);
  // An empty list of classes would reach every receiver.
  if (!iClasses.isEmpty()) SendGlobalMessageEx(mkFilterEdit, this, {}, iClasses, frame);
}

// Returns false and does nothing more when the selection is unchanged. Otherwise the lines and
// text are stored before the notice goes out, because receivers copy them from this filter, and
// the script runs last.
bool TFilterComponent::SetItems(const QStringList& iLines) {
  const QStringList lines = Normal(iLines);
  if (lines == Lines()) return false;
  StoreLines(lines);
  if (IsStudio()) {
    UpdateText();
    if (TFrame* frame = Frame()) Announce(frame->Registry().ClassesWith(&TComponentClass::ItemsNotice));
    RunScript();
  } else {
    UpdateFilter();
  }
  return true;
}

bool TFilterComponent::SetItems(const QString& iLine) {
  const QString line = TrimText(iLine);
  return SetItems(line.isEmpty() ? QStringList() : QStringList{line});
}

void TFilterComponent::UpdateFilter() {
  std::shared_ptr<void> wait;
  // The returned object is held until the method ends, so it stays alive while the text is rebuilt
  // and the notices are sent.
  if (!IsStudio() && DataHost().KeepWait) wait = DataHost().KeepWait();
  UpdateText();
  // Only filters of the same class are addressed here, whereas the Studio branch of SetItems asks
  // the registry which classes want the notice.
  Announce({ClassName()});
  if (IsStudio()) RunScript();
}

bool TFilterComponent::Open(QObject* iControl) {
  if (Fixed()) return false;
  const TFilterDialog* dialog = FilterDialog(FProgram, FKind);
  return dialog && (*dialog)(*this, iControl);
}

// False tells the caller that no selection was taken over, so it may have to set a default, as
// SetValue does for a new reference.
bool TFilterComponent::LoadSync() {
  if (Fixed() || !Frame()) return false;
  TFilterComponent* twin = FindTwin(*this);
  if (!twin) return false;
  Assign(*twin);
  return true;
}

// Writes through Store and StoreLines, not SetValue, so copying sends no notice and runs no
// script; callers add those where needed. The kind is copied first because a field filter's text
// depends on it.
void TFilterComponent::Assign(const TFilterComponent& iSource) {
  AssignKind(iSource);
  StoreLines(iSource.Lines());
  Store("Caption", iSource.Value("Caption"));
  Store("Reference", iSource.Reference());
  if (IsStudio()) {
    Store("Description", iSource.Value("Description"));
    UpdateText();
  } else {
    Store("Text", iSource.Value("Text"));
  }
}

void TFilterComponent::RunScript() {
  const QString script = Value("Script").toString();
  TFrame* frame = Frame();
  // An empty script name is normal and passes silently. A name that leads to nothing runnable is
  // reported below.
  if (!IsStudio() || script.isEmpty() || !frame) return;
  TComponent* c = frame->FindComponent(script);
  if (auto* runnable = c ? qobject_cast<IRunnable*>(c) : nullptr) {
    runnable->Run();
    return;
  }
  ShowDataMessage(LnFormat("\"%S\" is not a script.", {script}));
}

void TFilterComponent::Messenger(const TMessenger& iNotice) {
  switch (iNotice.Kind) {
    case mkFilterEdit: {
      auto* sender = qobject_cast<TFilterComponent*>(iNotice.Sender);
      // The checks let in only an edit from a twin. The test against this filter matters because a
      // sender may receive its own notice.
      if (Fixed() || !sender || sender == this || &sender->Class() != &Class() || !SameName(sender->Name(), Name()) ||
          !SameName(sender->Reference(), Reference()))
        return;
      Assign(*sender);
      // The answer stays local. A global notice here would make twins set each other off again and
      // again.
      SendLocalMessage(mkFilterEdit, this);
      if (IsStudio()) RunScript();
      return;
    }
    case mkFilterSync: LoadSync(); return;
    // The button's picture follows the selection it was loaded with.
    case mkFrameLoaded: emit Changed(QString()); return;
    default: return;
  }
}

// Returns false when the value is refused, and true when it is accepted, even if nothing changed.
// Effects follow only outside loading and only for a real change.
bool TFilterComponent::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "Reference") {
    const QString reference = TrimText(iValue.toString());
    if (reference == Reference()) return true;
    if (!Store(iName, reference)) return false;
    if (Loading()) return true;
    ReferenceChanged();
    // LoadSync comes first because a twin, or the current item for an items filter, may supply a
    // selection for the new reference. If not, the old lines belong to another reference and are
    // cleared, and the caption is derived anew.
    if (!LoadSync()) {
      Store("Caption", CaptionOf(reference));
      StoreLines({});
      UpdateText();
    }
    SendLocalMessage(mkFilterEdit, this);
    RunScript();
    return true;
  }
  if (iName == "Items") {
    // Only lists are accepted; a single string is refused.
    if (iValue.typeId() != QMetaType::QStringList && iValue.typeId() != QMetaType::QVariantList) return false;
    const QStringList before = Lines();
    StoreLines(iValue.toStringList());
    if (!Loading() && Lines() != before) UpdateText();
    return true;
  }
  const QVariant before = Value(iName);
  const QVariant value = iName == "Caption" && !IsStudio() ? QVariant(TrimText(iValue.toString())) : iValue;
  if (!Store(iName, value)) return false;
  // The value is read back after storing, so a change that the store evened out has no effects.
  if (Loading() || Value(iName) == before) return true;
  if (iName == "MultiSelect") {
    const QStringList lines = Lines();
    if (!MultiSelect() && lines.size() >= 2) {
      // Turning multiple selection off keeps the first line only: "A", "B", "C" becomes "A". With
      // fewer than two lines nothing needs to change.
      StoreLines({lines.first()});
      UpdateFilter();
    }
  } else if (iName == "NotEmpty" || iName == "FilterKind") {
    SendLocalMessage(mkFilterEdit, this);
    RunScript();
  } else if (iName == "Orientation" || iName == "Day" || iName == "Format" || (iName == "Caption" && !IsStudio())) {
    UpdateText();
  }
  return true;
}

void TFilterComponent::SetName(const QString& iName) {
  const QString old = Name();
  const bool effects = !Loading() && !old.isEmpty() && old != iName;
  // Lists of references drop the old name before it goes.
  if (effects) SendLocalMessage(mkFilterChange, this);
  TComponent::SetName(iName);
  // Twins are matched by name, so the search can start only after the new name is set.
  if (effects) LoadSync();
}

void TFilterComponent::Init(IDesignHost&) { SetValue("Align", "alClient"); }

// Database objects must suit the kind: a dimension for an items filter, a tree or subtree for a
// tree filter. Components are accepted if their class carries the drop option.
bool TFilterComponent::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkDatabaseObject)
    return (FKind == fkItemsFilter && iSource.NodeKind == "Dimension") ||
           (FKind == fkTreeFilter && (iSource.NodeKind == "Tree" || iSource.NodeKind == "Subtree"));
  return iSource.Kind == dkComponent && iSource.Class && iSource.Class->IntOptions.contains("ioDropToFilter");
}

// True means that the command was carried out. A command that does not suit the filter's kind
// leaves the editor name empty and returns false.
bool TFilterComponent::DesignCommand(IDesignHost& iHost, const QString& iCommand) {
  auto* items = qobject_cast<TItemsFilter*>(this);
  if (iCommand == "UpdateActual") return items && items->UpdateActual();
  const bool actual = iCommand == "DimensionReferenceActual";
  QString editor;
  if ((iCommand == "DimensionReference" || actual) && (FKind == fkItemsFilter || FKind == fkAttributesFilter))
    editor = "TEditorDimensionReferenceForm";
  else if (iCommand == "TreeFilterReference" && FKind == fkTreeFilter)
    editor = "TEditorTreeFilterReferenceForm";
  else if (iCommand == "FieldReference" && FKind == fkFieldFilter)
    editor = "TEditorFieldFilterReferenceForm";
  if (editor.isEmpty() || !iHost.OpenEditorWindow(editor, *this)) return false;
  // The current item is fetched only after the editor succeeded, since the reference may have
  // changed there. The command counts as done even if the fetch brings nothing new.
  if (actual && items) items->UpdateActual();
  return true;
}

QString TFilterComponent::SettingsSection() const {
  return IsStudio() ? Qt8(client::StudioFilterSection(Std(Name()), Std(Reference())))
                    : Qt8(client::PresenterFilterSection(Std(SettingsKind()), Std(Name()), Std(Reference())));
}

// Without a saved section the present selection stays. A loaded selection updates the text but
// sends no notice and runs no script.
void TFilterComponent::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool() || !ReadsSettings()) return;
  const std::string section = Std(SettingsSection());
  if (!iStore.SectionExists(section)) return;
  const QStringList lines = Normal(FromLines(client::SettingToSelection(iStore.ReadString(section, "Items", ""))));
  if (lines == Lines()) return;
  StoreLines(lines);
  UpdateText();
}

void TFilterComponent::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  ioStore.WriteString(Std(SettingsSection()), "Items", client::SelectionToSetting(ToLines(Lines())));
}

}  // namespace zelq::model
