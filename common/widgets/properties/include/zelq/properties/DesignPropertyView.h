#pragma once
// The studio's property inspector (TDesignInspector): one object at a time, the rows of its
// class's default list until "All" is asked for, the chart rule always. Rows are edited in place
// (numbers, texts, enumerations, set members as check rows) or by the editor registered for the
// row (its ellipsis button, on every row that has a dialog). Every change goes through the
// worksheet's edit API; the host marks the worksheet modified and, for the main inspector,
// moves the selection's handles. Non-modal editor windows register as listeners: they hear of
// every change and are closed through the inspector (CloseEditors, then WaitClose).
//
// Two layouts: one tree ("InspectorTree", bands off) or side-by-side bands ("Band1", "Band2"
// ...) of at least 240 pixels each, into which the shown rows flow top to bottom (bands on).
// Captions are the property names with their translation (TranslateWithName); the property
// names never change. User-interface thread only.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <set>
#include <vector>

#include "zelq/properties/PropertyHost.h"
#include "zelq/properties/PropertyListener.h"
#include "zelq/properties/PropertyModel.h"

class QMenu;
class QScrollArea;
class QStackedLayout;
class QTreeView;

namespace zelq::inspector {

class TInspectorDelegate;
class TBandModel;

class TDesignInspector : public QWidget {
  Q_OBJECT
public:
  TDesignInspector(const widgets::TGuiRegistry& iGui, IInspectorHost& iHost, QWidget* iParent = nullptr);
  ~TDesignInspector() override;

  // The program's main inspector (the inspector pane's) and the one whose context menu was
  // opened last (the target of "All" and "Default"; null until a menu was opened).
  static TDesignInspector* Main();
  void SetMain();
  static TDesignInspector* MenuTarget();

  model::TInspectorTarget ActiveObject() const { return FModel->Target(); }
  bool Bands() const { return FBands; }
  void SetBands(bool iBands);

  void Load(model::TComponent* iComponent) { Load(model::TInspectorTarget(iComponent), false); }
  // Nothing when the object is the one shown; from an editor, the main inspector first empties
  // the designer's selection.
  void Load(const model::TInspectorTarget& iTarget, bool iFromEditor);
  void Clear(bool iCloseEditors = false);
  // Every property (the chart rule still holds); nothing without an object.
  void LoadAll();
  // The default list again; nothing without an object.
  void LoadDefault();
  bool ShowsAll() const { return FShowsAll; }
  // Commits what is being typed in a row.
  void Post();
  // The change notice: every listener, then the property-changed handling.
  void UpdateEditors();
  // The same, on the next loop turn (after a dialog of a property editor).
  void PostChanged();
  // The rows read again when the component (or the view it holds) is shown.
  void CheckRefresh(model::TComponent* iComponent);
  void CheckRefreshAndEditors(model::TComponent* iComponent);
  // Runs the editor of the first row of that name (any case) that has one; false when none.
  bool EditRow(const QString& iCaption);
  // The editor of a row, as its ellipsis button runs it; true when it changed the object.
  bool RunEditor(const QModelIndex& iIndex);
  void CloseEditors();
  void WaitClose();
  void AddListener(QObject* iWindow) { FListeners.Add(iWindow); }
  void RemoveListener(QObject* iWindow) { FListeners.Remove(iWindow); }
  const TListenerRegistry& Listeners() const { return FListeners; }
  void ExpandAll();
  void CollapseAll();

  TInspectorModel& Model() const { return *FModel; }
  QTreeView* Tree() const { return FTree; }
  // The band views of the bands layout, left to right.
  const std::vector<QTreeView*>& BandViews() const { return FBandViews; }
  QMenu* Menu() const { return FMenu; }
  IInspectorHost& Host() const { return FHost; }

protected:
  void resizeEvent(QResizeEvent* iEvent) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void Show(const model::TInspectorTarget& iTarget, const QStringList& iFilter);
  void Written();
  void LayOutBands();
  void Toggle(const QString& iPath);
  void RestoreExpansion();
  void OpenMenu(const QPoint& iAt, QWidget* iView);

  const widgets::TGuiRegistry& FGui;
  IInspectorHost& FHost;
  TInspectorModel* FModel;
  TInspectorDelegate* FDelegate;
  QStackedLayout* FStack;
  QTreeView* FTree;
  QScrollArea* FBandArea;
  QWidget* FBandHost;
  std::vector<QTreeView*> FBandViews;
  std::vector<TBandModel*> FBandModels;
  QMenu* FMenu;
  TListenerRegistry FListeners;
  std::set<QString> FExpanded;  // paths, kept across layouts and refreshes
  bool FBands = false;
  bool FShowsAll = false;
  bool FLayingOut = false;
};

}  // namespace zelq::inspector
