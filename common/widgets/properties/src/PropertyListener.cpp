/*
 * Follows inspector windows in two ways: a process-wide list whose objects can be waited for until
 * they are destroyed, and registries that tell their windows about a new target or about closing.
 * Both hold QPointer guards and own nothing, so a deleted window becomes null instead of a
 * dangling pointer.
 */
#include "zelq/properties/PropertyListener.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace zelq::inspector {

namespace {
std::vector<QPointer<QObject>>& Live() {
  static std::vector<QPointer<QObject>> live;
  return live;
}
void Prune() {
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [](const QPointer<QObject>& p) { return p.isNull(); }),
             live.end());
}
}  // namespace

void TrackListener(QObject* iWindow) {
  if (!iWindow) return;
  Prune();
  for (const auto& p : Live())
    if (p == iWindow) return;
  Live().emplace_back(iWindow);
}

int LiveListeners() {
  Prune();
  return int(Live().size());
}

// Runs a nested event loop until all tracked objects are gone or the time is up, so other events
// are handled meanwhile. A timeout is not reported; LiveListeners tells afterwards.
void WaitForListeners(int iMilliseconds) {
  if (LiveListeners() == 0) return;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Looked at once the destroyed object is gone (its guard may still hold it while it is
  // destroyed).
  auto check = [&loop] {
    QTimer::singleShot(0, &loop, [&loop] {
      if (LiveListeners() == 0) loop.quit();
    });
  };
  for (const auto& p : Live()) QObject::connect(p.data(), &QObject::destroyed, &loop, check);
  timer.start(iMilliseconds);
  // Covers objects that vanish without a later signal. The check is queued, so its quit cannot
  // come before exec has started, when it would have no effect.
  check();
  loop.exec();
}

void TListenerRegistry::Add(QObject* iWindow) {
  // Objects that do not implement IInspectorListener are ignored without notice.
  if (!qobject_cast<IInspectorListener*>(iWindow) || Contains(iWindow)) return;
  FWindows.emplace_back(iWindow);
}

void TListenerRegistry::Remove(QObject* iWindow) {
  for (auto it = FWindows.begin(); it != FWindows.end(); ++it)
    if (*it == iWindow) {
      FWindows.erase(it);
      return;
    }
}

bool TListenerRegistry::Contains(QObject* iWindow) const {
  return std::any_of(FWindows.begin(), FWindows.end(), [&](const QPointer<QObject>& p) { return p == iWindow; });
}

// Deleted windows leave null entries behind in FWindows, so its size would be too large.
int TListenerRegistry::Count() const {
  return int(std::count_if(FWindows.begin(), FWindows.end(), [](const QPointer<QObject>& p) { return !p.isNull(); }));
}

void TListenerRegistry::Change(const model::TInspectorTarget& iShown) {
  const auto windows = FWindows;  // a window may register or leave while it refills
  for (const auto& p : windows)
    if (auto* l = qobject_cast<IInspectorListener*>(p.data())) l->InspectorChange(iShown);
}

// Closes in reverse order of registration. The loop runs over a copy, because a window may remove
// itself while it closes.
void TListenerRegistry::Close() {
  const auto windows = FWindows;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (auto* l = qobject_cast<IInspectorListener*>(it->data())) l->InspectorClose();
  FWindows.clear();
}

}  // namespace zelq::inspector
