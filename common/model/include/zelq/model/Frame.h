#pragma once
// The worksheet frame: the root of one worksheet. It owns every component of the worksheet,
// knows its server file, whether it has unsaved changes, and keeps the undo snapshots (each the
// complete text of the frame) and one redo snapshot: the studio keeps 20, the presenter 10.
// A frame keeps its own name whatever text is read into it. User-interface thread only.
//
// The edit API is the one way views, the designer, the inspector and the editors change an open
// worksheet: each edit is one undo step (the snapshot before it), marks the worksheet modified
// (when the program's rule lets it) and ends with one Edited(); an edit that changed nothing
// leaves the undo stack and the modified mark as they were. Edits inside an edit join it:
//   model::TFrameEdit edit(frame);            // one undo step for all of it
//   frame.SetProperty(*label, "Caption", "Sales");
//   frame.CreateComponent("TIntLabel", *grid);
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>
#include <vector>

#include "zelq/model/Component.h"

namespace zelq::model {

class TFrame : public TComponent {
  Q_OBJECT
public:
  TFrame(const TComponentClass& iClass, const TClassRegistry& iRegistry, int iUndoDepth, QObject* iParent = nullptr);

  const TClassRegistry& Registry() const { return FRegistry; }

  // The server path, top directory included for the studio ("Studio\Sales"), below "App\" for
  // the presenter.
  QString FileName() const { return FFileName; }
  void SetFileName(const QString& iFileName);
  // FileName without its folders.
  QString FileCaption() const;
  bool Modified() const { return FModified; }
  void SetModified(bool iModified);
  bool Loading() const { return FLoading; }
  void SetLoading(bool iLoading) { FLoading = iLoading; }
  bool Start() const { return FStart; }
  void SetStart(bool iStart) { FStart = iStart; }
  // A worksheet shown inside another one (a tile): it takes no design change, and the
  // designer selects nothing on it.
  bool Locked() const { return FLocked; }
  void SetLocked(bool iLocked) { FLocked = iLocked; }
  // Set by the batch mode: then nothing is ever marked modified.
  void SetNeverModified(bool iNever) { FNeverModified = iNever; }
  // AddModified marks the worksheet only while this says so (the presenter: a designer on a
  // desktop); none: always.
  void SetModifyRule(std::function<bool()> iRule) { FModifyRule = std::move(iRule); }
  // While a view change is under way (TViewChange), AddModified marks nothing.
  void BeginViewChange() { ++FViewChanges; }
  void EndViewChange() { --FViewChanges; }

  // ---- the edit API ----
  void BeginEdit();
  void EndEdit();
  bool Editing() const { return FEditDepth > 0; }
  // One property of a component of this worksheet (or of the frame); false, and nothing
  // recorded, when the class refuses the value or nothing would change.
  bool SetProperty(TComponent& iComponent, const QString& iName, const QVariant& iValue);
  // A new component of a registered, available class below iParent, named from iBase (the
  // class's own name when empty) so that no component of the worksheet bears it; its Init is
  // not run (the designer does that with its host). Null for an unknown class.
  TComponent* CreateComponent(const QString& iClassName, TComponent& iParent, const QString& iBase = {});
  // The component and everything it holds; never the frame itself.
  bool DeleteComponent(TComponent* iComponent);
  // A new name: refused when it is empty, no identifier, or another component of the
  // worksheet bears it (letters compared without case). A rename marks the worksheet modified.
  bool RenameComponent(TComponent& iComponent, const QString& iName);
  // The component at place iIndex among the components its parent holds (0 first; beyond the
  // last: last); false when it is there already or is the frame.
  bool MoveComponent(TComponent& iComponent, int iIndex);
  // Components read from a text (paste, duplicate) below iParent, as one edit; the names of
  // the whole text are made unique at once and its references follow them.
  bool InsertText(const QString& iText, TComponent& iParent, std::vector<TComponent*>& oRead);
  // The component goes below iParent, after its children; refused for the frame, for a parent
  // outside the worksheet and for a parent that lies inside the component.
  bool MoveComponent(TComponent& iComponent, TComponent& iParent);
  // The snapshot of the running edit stays even when the edit changes nothing (a handle drag
  // takes its snapshot when the mouse goes down, whatever follows).
  void KeepEditSnapshot() { FEditKeep = FEditDepth > 0; }

  // Version turns 0 and less into 1.
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  int Version() const { return int(Value("Version").toLongLong()); }

  // Frees every component of the worksheet, last first.
  void Clear();
  QString ToText() const;
  // Clears nothing: callers clear first when they replace the worksheet.
  bool FromText(const QString& iText, QString* oError = nullptr);
  // The same from UTF-8 bytes, without making a QString of the whole text first.
  bool FromTextBytes(std::string_view iText, QString* oError = nullptr);

  void AddModified();
  // A snapshot of the current text at slot 0; iClearRedo forgets the redo snapshot. A text
  // longer than 10,000,000 characters empties every slot first and is kept alone.
  void AddUndo(bool iClearRedo = true);
  void AddRedo();
  // Nothing without a snapshot; a snapshot that cannot be read leaves the stacks as they were
  // (the worksheet has been cleared and holds what was read).
  bool Undo(QString* oError = nullptr);
  bool Redo(QString* oError = nullptr);
  // Loading on while the components are told to read again (mkFrameRefresh), then the
  // components of iDirectClasses take the new direct values (mkDirectRefresh).
  void Refresh(const QStringList& iDirectClasses);
  // The user's view settings of the worksheet: a UTF-8 ini file whose [Frame] Version must equal
  // the frame's. Loading reads nothing when it differs (or the file is missing) and gives false;
  // with iRefresh the components are told to read again. Saving replaces the file, the
  // components' sections first and [Frame] last. Components with settings of their own hook
  // in through SettingsHooks.
  bool LoadSettings(const QString& iFile, bool iRefresh);
  bool SaveSettings(const QString& iFile);
  // <database>_<file name with every "\" as "_">, in iFolder.
  static QString SettingsFile(const QString& iFolder, const QString& iDatabase, const QString& iFileName);
  int UndoDepth() const { return int(FUndo.size()); }
  int UndoCount() const;
  bool CanRedo() const { return !FRedo.isEmpty(); }
  const std::vector<QString>& UndoSlots() const { return FUndo; }

signals:
  void CaptionChanged();
  // The components were replaced (undo, redo, a read): views rebuild.
  void Rebuilt();
  // An edit ended that changed the worksheet: views show it (on their next loop turn).
  void Edited();

private:
  const TClassRegistry& FRegistry;
  QString FFileName;
  bool FModified = false;
  bool FLoading = false;
  bool FStart = false;
  bool FLocked = false;
  bool FEditKeep = false;
  bool FNeverModified = false;
  std::function<bool()> FModifyRule;
  std::vector<QString> FUndo;
  QString FRedo;
  int FEditDepth = 0;
  int FViewChanges = 0;
  QString FEditOldest, FEditRedo;  // what the edit's snapshot pushed out
};

// A user's change of how the worksheet shows its data outside design mode (a header sort, the
// customize window) for the scope: it is the user's own, kept in the view settings written when
// the worksheet closes, so it does not mark the worksheet modified. In design mode
// (iDesignMode) it is the designer's change of the worksheet and marks it as any edit does.
class TViewChange {
public:
  TViewChange(TComponent& iComponent, bool iDesignMode);
  ~TViewChange();
  TViewChange(const TViewChange&) = delete;
  TViewChange& operator=(const TViewChange&) = delete;

private:
  QPointer<TFrame> FFrame;
};

// One edit of the frame for the scope.
class TFrameEdit {
public:
  explicit TFrameEdit(TFrame& iFrame) : FFrame(iFrame) { FFrame.BeginEdit(); }
  ~TFrameEdit() { FFrame.EndEdit(); }
  TFrameEdit(const TFrameEdit&) = delete;
  TFrameEdit& operator=(const TFrameEdit&) = delete;

private:
  TFrame& FFrame;
};

// "Frame_" and 32 hexadecimal digits.
QString NewFrameName();

}  // namespace zelq::model
