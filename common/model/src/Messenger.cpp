/*
 * Delivers notices to the objects that implement IMessengerReceiver, found by walking the QObject
 * tree. A local message stays within the frame around its sender, while a global one goes to the
 * main window and the open worksheets. Receivers are collected first and called afterwards, and
 * the sender itself is left out.
 */
#include "zelq/model/Messenger.h"

#include <QPointer>

#include "zelq/model/Frame.h"

namespace zelq::model {

namespace {

TMessengerTargets& Targets() {
  static TMessengerTargets targets;
  return targets;
}

// Qt reports class names with their namespace, so "a::b::TX" is cut down to "TX" before comparing.
QString ClassNameOf(QObject* iObject) {
  if (auto* c = qobject_cast<TComponent*>(iObject)) return c->ClassName();
  return QString::fromLatin1(iObject->metaObject()->className()).section("::", -1);
}

// An empty list admits everyone. Unless ExactClasses is set, naming a base class also reaches the
// classes derived from it.
bool InClasses(QObject* iObject, const QStringList& iClasses) {
  if (iClasses.isEmpty()) return true;
  const QString name = ClassNameOf(iObject);
  if (iClasses.contains(name)) return true;
  if (Targets().ExactClasses) return false;
  if (auto* c = qobject_cast<TComponent*>(iObject))
    for (const QString& a : c->Class().Ancestors)
      if (iClasses.contains(a)) return true;
  for (const QMetaObject* m = iObject->metaObject(); m; m = m->superClass())
    if (iClasses.contains(QString::fromLatin1(m->className()).section("::", -1))) return true;
  return false;
}

// Filters that do not live on a worksheet (those of dialogs) send no notices.
bool SilentSender(QObject* iSender) {
  auto* c = qobject_cast<TComponent*>(iSender);
  return c && c->Class().Filter && !FrameOf(iSender);
}

// A nested frame can be listed itself, but its contents are not. This keeps a walk from the main
// window out of the worksheets, which SendGlobal serves separately.
void Collect(QObject* iOwner, std::vector<QPointer<QObject>>& ioList) {
  for (QObject* child : iOwner->children()) {
    if (qobject_cast<IMessengerReceiver*>(child)) ioList.emplace_back(child);
    if (!qobject_cast<TFrame*>(child)) Collect(child, ioList);
  }
}

}  // namespace

void SetMessengerTargets(TMessengerTargets iTargets) { Targets() = std::move(iTargets); }

std::vector<QObject*> OpenWorksheets() {
  return Targets().Worksheets ? Targets().Worksheets() : std::vector<QObject*>{};
}

QObject* FrameOf(QObject* iObject) {
  for (QObject* o = iObject; o; o = o->parent())
    if (qobject_cast<TFrame*>(o)) return o;
  return nullptr;
}

void TMessenger::SendOwner(QObject* iOwner) const {
  if (!iOwner || iOwner == NoCheck) return;
  std::vector<QPointer<QObject>> receivers;
  if (qobject_cast<IMessengerReceiver*>(iOwner)) receivers.emplace_back(iOwner);
  Collect(iOwner, receivers);
  for (const QPointer<QObject>& r : receivers) {
    // A handler may delete objects that are still waiting in the list. Their QPointer is then null
    // and they are passed over.
    if (!r || r == Sender || !InClasses(r, Classes)) continue;
    if (auto* receiver = qobject_cast<IMessengerReceiver*>(r.data())) receiver->Messenger(*this);
  }
}

// A sender outside any frame reaches nobody.
void TMessenger::SendLocal() const {
  if (!Sender) return;
  QObject* frame = qobject_cast<TFrame*>(Sender) ? Sender : nullptr;
  if (!frame && Sender->parent()) frame = FrameOf(Sender);
  if (frame) SendOwner(frame);
}

// A callback that is not set is skipped, and SendOwner ignores a null main window.
void TMessenger::SendGlobal() const {
  const TMessengerTargets& t = Targets();
  if (t.MainWindow) SendOwner(t.MainWindow());
  if (t.Worksheets)
    for (QObject* frame : t.Worksheets()) SendOwner(frame);
}

void SendLocalMessage(TMessengerKind iKind, QObject* iSender) { SendLocalMessageEx(iKind, iSender, {}, {}); }

void SendLocalMessageEx(TMessengerKind iKind, QObject* iSender, const QString& iParameter,
                        const QStringList& iClasses) {
  if (!iSender || SilentSender(iSender)) return;
  TMessenger m;
  m.Sender = iSender;
  m.Kind = iKind;
  m.Parameter1 = iParameter;
  m.Classes = iClasses;
  m.SendLocal();
}

void SendGlobalMessage(TMessengerKind iKind) { SendGlobalMessageEx(iKind, nullptr, {}, {}, nullptr); }

void SendGlobalMessageEx(TMessengerKind iKind, QObject* iSender, const QString& iParameter, const QStringList& iClasses,
                         QObject* iNoCheck) {
  // Without a sender there is nothing to silence, and no receiver is left out as the sender.
  if (iSender && SilentSender(iSender)) return;
  TMessenger m;
  m.Sender = iSender;
  m.Kind = iKind;
  m.Parameter1 = iParameter;
  m.Classes = iClasses;
  m.NoCheck = iNoCheck;
  m.SendGlobal();
}

}  // namespace zelq::model
