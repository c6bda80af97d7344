#pragma once
// The private window messages of a main window (11024 to 11045) as deferred calls: a sender
// posts a number with the object concerned (WParam) and a number (LParam); the handler that the
// main window registered for that number runs on a later turn of the event loop, after the
// sender's own handler has returned (a click that would free its own window, a selection that
// must see the finished mouse action). A message whose object was freed meanwhile is dropped;
// one without a handler does nothing. Messages run in the order they were posted.
// User-interface thread only.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

namespace zelq::designer {

enum TPrivateMessage {
  pmFocusFind = 11024,       // the Find box in WParam takes the focus
  pmListClick = 11025,       // a dialog's list was clicked: WParam the dialog, LParam which list
  pmCloseFocused = 11026,    // the focused worksheet closes without asking
  pmCloseFrame = 11027,      // the worksheet of the frame in WParam closes without asking
  pmDatabaseUpdate = 11028,  // the database's objects may have changed (mkDatabaseUpdate)
  pmEditCut = 11031,
  pmEditCopy = 11032,
  pmEditPaste = 11033,
  pmEditDuplicate = 11034,
  pmEditClear = 11035,
  pmRunScript = 11038,  // the frame in WParam was opened: its start script runs
  pmStart = 11041,      // the main window is made: the batch run or the log-on
};

class TPrivateMessages : public QObject {
  Q_OBJECT
public:
  using THandler = std::function<void(QObject* iWParam, qintptr iLParam)>;
  using QObject::QObject;
  void Register(int iMessage, THandler iHandler) { FHandlers[iMessage] = std::move(iHandler); }
  // Queued; iWParam may be null (then the message needs no object).
  void Post(int iMessage, QObject* iWParam = nullptr, qintptr iLParam = 0);
  // Run at once (tests, and callers already after their own handler).
  void Send(int iMessage, QObject* iWParam = nullptr, qintptr iLParam = 0);

private:
  std::map<int, THandler> FHandlers;
};

}  // namespace zelq::designer
