#pragma once
// How the non-modal editor windows and an inspector keep each other current. An editor window
// implements IInspectorListener and registers with the inspector while it is open: the inspector
// tells it after every property change (InspectorChange) and asks it to close before the
// worksheet's components are replaced or freed (InspectorClose). Every window that implements
// the interface also joins the program-wide list of live listeners (TrackListener, done by
// TInspectorListenerWindow), so that WaitClose can wait until they are all gone.
// User-interface thread only.
#include <QObject>
#include <QPointer>
#include <vector>

#include "zelq/model/PropertyTarget.h"

namespace zelq::inspector {

class IInspectorListener {
public:
  virtual ~IInspectorListener() = default;
  // The inspector asks the window to close.
  virtual void InspectorClose() = 0;
  // A property changed; iShown is what the inspector shows now (invalid when nothing).
  virtual void InspectorChange(const model::TInspectorTarget& iShown) = 0;
};

// Adds a live listener window to the program-wide list (it leaves the list when destroyed).
void TrackListener(QObject* iWindow);
// The listener windows alive now.
int LiveListeners();
// Processes events until no listener window is alive, or 5 seconds have passed (a nested
// event loop ended by the last one's destruction or by the timer); returns at once when none is.
void WaitForListeners(int iMilliseconds = 5000);

// The registered editors of one inspector, in order of registration, each once.
class TListenerRegistry {
public:
  // Only objects that implement IInspectorListener are taken.
  void Add(QObject* iWindow);
  void Remove(QObject* iWindow);
  bool Contains(QObject* iWindow) const;
  int Count() const;
  // First to last.
  void Change(const model::TInspectorTarget& iShown);
  // Last to first; the list is emptied afterwards (entries of windows that stay are dropped).
  void Close();

private:
  std::vector<QPointer<QObject>> FWindows;
};

}  // namespace zelq::inspector

Q_DECLARE_INTERFACE(zelq::inspector::IInspectorListener, "zelq.inspector.IInspectorListener")
