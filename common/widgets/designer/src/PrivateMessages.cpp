/*
 * Passes numbered messages to the handlers registered for them, at once through Send or on a later
 * event loop turn through Post; a number without a handler is ignored.
 */
#include "zelq/designer/PrivateMessages.h"

namespace zelq::designer {

void TPrivateMessages::Post(int iMessage, QObject* iWParam, qintptr iLParam) {
  // Noted now, because later a null QPointer could mean "none given" as well as "freed".
  const bool withObject = iWParam != nullptr;
  // With this object as the context, Qt drops the waiting call if the object is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, iMessage, object = QPointer<QObject>(iWParam), withObject, iLParam] {
        if (withObject && !object) return;  // freed while the message waited
        Send(iMessage, object, iLParam);
      },
      Qt::QueuedConnection);
}

void TPrivateMessages::Send(int iMessage, QObject* iWParam, qintptr iLParam) {
  const auto it = FHandlers.find(iMessage);
  if (it != FHandlers.end() && it->second) it->second(iWParam, iLParam);
}

}  // namespace zelq::designer
