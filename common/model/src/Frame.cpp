/*
 * Keeps a worksheet as a tree of components and records its earlier states as complete text
 * snapshots. An edit runs between BeginEdit, which stores the text as it was, and EndEdit, which
 * compares the two texts and either takes the snapshot back or marks the worksheet as modified.
 * The editing methods check their arguments before they open a TFrameEdit, so a refused call
 * leaves the undo history alone. Undo and Redo empty the tree and read it again from a snapshot,
 * so component pointers held from before do not survive them.
 */
#include "zelq/model/Frame.h"

#include <QFile>
#include <algorithm>

#include "zelq/client/IniStore.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/model/WorksheetFile.h"

namespace zelq::model {

namespace {
// Counted in UTF-16 units of the QString, not in bytes.
constexpr qsizetype kLongestSnapshot = 10'000'000;
}

QString NewFrameName() { return "Frame_" + QString::fromStdString(client::NewUID()); }

// The undo stack gets at least one slot, even for a depth of 0 or less, because FUndo[0] and
// FUndo.back() are used without a check.
TFrame::TFrame(const TComponentClass& iClass, const TClassRegistry& iRegistry, int iUndoDepth, QObject* iParent)
    : TComponent(iClass, iParent), FRegistry(iRegistry), FUndo(std::size_t(std::max(1, iUndoDepth))) {
  SetName(NewFrameName());
}

void TFrame::SetFileName(const QString& iFileName) {
  if (iFileName == FFileName) return;
  FFileName = iFileName;
  emit CaptionChanged();
}

QString TFrame::FileCaption() const { return QString::fromStdString(client::FileCaption(FFileName.toStdString())); }

void TFrame::SetModified(bool iModified) {
  if (iModified == FModified) return;
  FModified = iModified;
  emit CaptionChanged();
}

// Version is stored as a whole number of at least 1: 0 or -3 becomes 1, while a value that does
// not convert is refused.
bool TFrame::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "Version") {
    bool ok = false;
    const qlonglong v = iValue.toLongLong(&ok);
    if (!ok) return false;
    return TComponent::SetValue(iName, qlonglong(v <= 0 ? 1 : v));
  }
  return TComponent::SetValue(iName, iValue);
}

void TFrame::Clear() {
  // Freeing one component may free others: the list is taken again each step.
  for (;;) {
    const auto children = Children();
    if (children.empty()) break;
    delete children.back();
  }
}

QString TFrame::ToText() const { return ComponentToText(*this); }

// Rebuilt is sent after a failed read too, so a listener must not take it as a sign of success.
bool TFrame::FromText(const QString& iText, QString* oError) {
  const bool ok = TextToComponent(*this, iText, FRegistry, oError);
  emit Rebuilt();
  return ok;
}

bool TFrame::FromTextBytes(std::string_view iText, QString* oError) {
  const bool ok = TextToComponent(*this, iText, FRegistry, oError);
  emit Rebuilt();
  return ok;
}

// Only ever sets the flag. An unset FModifyRule counts as consent, and a running view change
// blocks the flag.
void TFrame::AddModified() {
  if (!FNeverModified && FViewChanges == 0 && (!FModifyRule || FModifyRule())) SetModified(true);
}

// In design mode no view change is begun, so the changes made meanwhile can still mark the
// worksheet as modified.
TViewChange::TViewChange(TComponent& iComponent, bool iDesignMode) {
  if (iDesignMode) return;
  FFrame = qobject_cast<TFrame*>(FrameOf(&iComponent));
  if (FFrame) FFrame->BeginViewChange();
}

TViewChange::~TViewChange() {
  if (FFrame) FFrame->EndViewChange();
}

// Edits may nest, and only the outermost one takes a snapshot. AddUndo pushes out the oldest slot
// and clears the redo text, so both are saved first for EndEdit to put back.
void TFrame::BeginEdit() {
  if (FEditDepth++ > 0) return;
  FEditOldest = FUndo.back();
  FEditRedo = FRedo;
  AddUndo();
}

void TFrame::EndEdit() {
  if (FEditDepth <= 0 || --FEditDepth > 0) return;
  // FUndo[0] still holds the text BeginEdit stored, so equal texts mean that the edit had no
  // effect.
  if (ToText() == FUndo[0]) {
    // Nothing changed: the stack goes back to what it was, unless the edit keeps its snapshot.
    if (!FEditKeep) {
      // With three slots A, B, C, BeginEdit made S, A, B and saved C. The shift gives A, B, B, and
      // the saved C then restores A, B, C.
      for (std::size_t i = 0; i + 1 < FUndo.size(); ++i) FUndo[i] = FUndo[i + 1];
      FUndo.back() = FEditOldest;
      FRedo = FEditRedo;
    }
  } else {
    AddModified();
    emit Edited();
  }
  FEditOldest.clear();
  FEditRedo.clear();
  FEditKeep = false;
}

namespace {
// A component inside a nested frame belongs to that nearer frame and is refused here.
bool InWorksheet(const TFrame& iFrame, const TComponent& iComponent) {
  return &iComponent == &iFrame || FrameOf(const_cast<TComponent*>(&iComponent)) == &iFrame;
}
}  // namespace

bool TFrame::SetProperty(TComponent& iComponent, const QString& iName, const QVariant& iValue) {
  if (!InWorksheet(*this, iComponent) || !iComponent.Accepts(iName, iValue)) return false;
  TFrameEdit edit(*this);
  return iComponent.SetValue(iName, iValue);
}

// Returns null, without a snapshot, for an unknown or unavailable class or a parent outside this
// worksheet.
TComponent* TFrame::CreateComponent(const QString& iClassName, TComponent& iParent, const QString& iBase) {
  const TComponentClass* cls = FRegistry.Find(iClassName);
  if (!cls || !cls->Available() || !InWorksheet(*this, iParent)) return nullptr;
  TFrameEdit edit(*this);
  TComponent* c = cls->Create(*cls, &iParent);
  c->SetName(UniqueComponentNameFrom(this, cls->ClassName, iBase, c));
  return c;
}

bool TFrame::DeleteComponent(TComponent* iComponent) {
  if (!iComponent || iComponent == this || !InWorksheet(*this, *iComponent)) return false;
  TFrameEdit edit(*this);
  delete iComponent;
  return true;
}

bool TFrame::RenameComponent(TComponent& iComponent, const QString& iName) {
  if (&iComponent == this || !InWorksheet(*this, iComponent) || iName.isEmpty() || !IsIdentifier(iName) ||
      !(iName.front().isLetter() || iName.front() == '_'))
    return false;
  // The exact same name counts as success but opens no edit.
  if (iComponent.Name() == iName) return true;
  if (TComponent* other = FindComponent(iName); other && other != &iComponent) return false;
  TFrameEdit edit(*this);
  const QString old = iComponent.Name();
  iComponent.SetName(iName);
  // The cells of grids and every other reference follow the component to its new name.
  for (TComponent* c : Tree())
    for (const TPropertyInfo& info : c->Class().Properties) {
      // References are matched without regard to case, so a reference to "grid1" follows a
      // component named "Grid1".
      if (info.Kind == pkReference && c->Value(info.Name).toString().compare(old, Qt::CaseInsensitive) == 0) {
        c->SetValue(info.Name, iName);
      } else if (info.Kind == pkCollection) {
        // This list is a copy, so changed items reach the component only through the SetValue
        // after the loop.
        QVariantList items = c->Value(info.Name).toList();
        bool changed = false;
        for (QVariant& item : items) {
          QVariantMap map = item.toMap();
          for (const TPropertyInfo& p : info.Item)
            if (p.Kind == pkReference && map.value(p.Name).toString().compare(old, Qt::CaseInsensitive) == 0) {
              map[p.Name] = iName;
              changed = true;
            }
          item = map;
        }
        if (changed) c->SetValue(info.Name, items);
      }
    }
  return true;
}

// The index is the final position, clamped to the list. Moving A to 2 in A, B, C, D first leaves
// B, C, D and then gives B, C, A, D.
bool TFrame::MoveComponent(TComponent& iComponent, int iIndex) {
  TComponent* parent = iComponent.ParentComponent();
  if (&iComponent == this || !parent || !InWorksheet(*this, iComponent)) return false;
  std::vector<TComponent*> order = parent->Children();
  const auto at = std::find(order.begin(), order.end(), &iComponent);
  const int from = int(at - order.begin());
  const int to = std::clamp(iIndex, 0, int(order.size()) - 1);
  if (from == to) return false;
  order.erase(at);
  order.insert(order.begin() + to, &iComponent);
  TFrameEdit edit(*this);
  // Taken out and put back in the new order: a parent keeps its children in the order they came.
  for (TComponent* c : order) {
    c->setParent(nullptr);
    c->setParent(parent);
  }
  return true;
}

bool TFrame::InsertText(const QString& iText, TComponent& iParent, std::vector<TComponent*>& oRead) {
  if (!InWorksheet(*this, iParent)) return false;
  TFrameEdit edit(*this);
  return TextToComponents(iText, *this, iParent, FRegistry, oRead);
}

bool TFrame::MoveComponent(TComponent& iComponent, TComponent& iParent) {
  if (&iComponent == this || !InWorksheet(*this, iComponent) || !InWorksheet(*this, iParent)) return false;
  // A component must not be put under itself or one of its own descendants, as that would close a
  // loop in the tree.
  for (TComponent* p = &iParent; p; p = p->ParentComponent())
    if (p == &iComponent) return false;
  TFrameEdit edit(*this);
  // QObject ignores a parent it already has, so passing through null also moves the component to
  // the end when the parent stays the same.
  iComponent.setParent(nullptr);
  iComponent.setParent(&iParent);
  return true;
}

// Slot 0 is the newest. A text over the limit drops all the older snapshots but is still stored
// itself, so one step back remains.
void TFrame::AddUndo(bool iClearRedo) {
  const QString text = ToText();
  if (text.size() <= kLongestSnapshot) {
    for (std::size_t i = FUndo.size() - 1; i > 0; --i) FUndo[i] = FUndo[i - 1];
  } else {
    for (QString& slot : FUndo) slot.clear();
  }
  FUndo[0] = text;
  if (iClearRedo) FRedo.clear();
}

void TFrame::AddRedo() { FRedo = ToText(); }

// The first message goes out while the loading flag is set and the direct one after it is cleared.
// An empty class list lets the second reach every receiver in the frame.
void TFrame::Refresh(const QStringList& iDirectClasses) {
  SetLoading(true);
  SendLocalMessage(mkFrameRefresh, this);
  SetLoading(false);
  SendLocalMessageEx(mkDirectRefresh, this, {}, iDirectClasses);
}

QString TFrame::SettingsFile(const QString& iFolder, const QString& iDatabase, const QString& iFileName) {
  QString name = iFileName;
  name.replace('\\', '_');
  return iFolder + "/" + iDatabase + "_" + name;
}

bool TFrame::LoadSettings(const QString& iFile, bool iRefresh) {
  client::TIniStore store;
  if (!store.LoadFile(iFile.toStdString())) return false;
  // The version must match before a holder reads anything. A missing entry gives -1, a number that
  // SetValue would have turned into 1.
  if (store.ReadInteger("Frame", "Version", -1) != Version()) return false;
  for (TComponent* c : Tree())
    if (auto* holder = qobject_cast<ISettingsHolder*>(c)) holder->LoadSettings(store);
  if (iRefresh) SendLocalMessage(mkFrameRefresh, this);
  return true;
}

// The store starts empty, so entries of components that no longer exist are not carried over.
bool TFrame::SaveSettings(const QString& iFile) {
  QFile::remove(iFile);
  client::TIniStore store;
  for (TComponent* c : Tree())
    if (auto* holder = qobject_cast<ISettingsHolder*>(c)) holder->SaveSettings(store);
  store.WriteInteger("Frame", "Version", Version());
  return store.SaveFile(iFile.toStdString());
}

int TFrame::UndoCount() const {
  int n = 0;
  for (const QString& s : FUndo) n += s.isEmpty() ? 0 : 1;
  return n;
}

bool TFrame::Undo(QString* oError) {
  if (FUndo[0].isEmpty()) return false;
  // The current text must be saved before Clear destroys the tree it is made from.
  AddRedo();
  Clear();
  // The snapshot leaves out what was at its default, so the frame's own values go back first.
  ResetValues();
  const QString keep = FUndo[0];
  if (!TextToComponent(*this, keep, FRegistry, oError)) {
    emit Rebuilt();
    return false;
  }
  // The used snapshot leaves the stack only after a successful read: S1, S2, S3 becomes S2, S3 and
  // an empty slot.
  for (std::size_t i = 0; i + 1 < FUndo.size(); ++i) FUndo[i] = FUndo[i + 1];
  FUndo.back().clear();
  emit Rebuilt();
  return true;
}

bool TFrame::Redo(QString* oError) {
  if (FRedo.isEmpty()) return false;
  // The redo text must survive this call, as it is read just below. It is cleared only once the
  // read succeeds.
  AddUndo(false);
  Clear();
  ResetValues();
  if (!TextToComponent(*this, FRedo, FRegistry, oError)) {
    emit Rebuilt();
    return false;
  }
  FRedo.clear();
  emit Rebuilt();
  return true;
}

}  // namespace zelq::model
