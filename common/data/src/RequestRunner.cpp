/*
 * Runs client commands for the user interface without freezing it, and drops replies that nobody
 * waits for any more. RunFor numbers the request, logs its masked lines and picks RunOnWorker or a
 * direct Run. RunOnWorker gives a copy of the connection and the command to a thread and keeps the
 * caller in an event loop, with user input blocked, until the thread signals through a descriptor
 * or Escape ends the wait. Other handlers can run in that loop and start requests of their own,
 * which is why RunFor compares generations afterwards.
 */
#include "zelq/data/RequestRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

#include "zelq/data/WaitCursor.h"
#include "zelq/model/Language.h"

namespace zelq::data {

using model::LnStr;

// Cancelled and dropped requests give an empty text, as successful ones do. The error of srNotOK
// is shown as it stands, while the results of the default case pass theirs through LnStr.
QString FailureMessage(const client::TCommand& iCommand) {
  switch (iCommand.Result()) {
    case client::srOK:
    case client::srCancelled:
    case client::srDropped: return {};
    case client::srTransport: {
      QString text = LnStr("Unable to connect to server.");
      if (client::TConnection::IsLogOn(iCommand.Input())) text += " " + LnStr("Please check connection parameters.");
      return text + "\r\n\r\n" + QString::fromStdString(iCommand.Error());
    }
    case client::srNotOK: return QString::fromStdString(iCommand.Error());
    default: return LnStr(QString::fromStdString(iCommand.Error()));
  }
}

// Compares only the start of the line, without case, and keeps the key as it was spelled:
// "password=abc" becomes "password=***".
std::string MaskedLine(const std::string& iLine) {
  const QString line = QString::fromStdString(iLine);
  for (const char* key : {"UID=", "PASSWORD=", "NEW=", "OLD="})
    if (line.startsWith(key, Qt::CaseInsensitive)) return line.left(qsizetype(std::strlen(key))).toStdString() + "***";
  return iLine;
}

namespace {

// Refuses the user's input while a request is out; Escape abandons the wait.
class TInputBlocker : public QObject {
public:
  explicit TInputBlocker(std::function<void()> iEscape) : FEscape(std::move(iEscape)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~TInputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
  bool eventFilter(QObject*, QEvent* iEvent) override {
    switch (iEvent->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(iEvent)->key() == Qt::Key_Escape && FEscape) {
          // With the callback moved out first, a second Escape finds FEscape empty and is merely
          // swallowed.
          auto escape = std::move(FEscape);  // once
          FEscape = nullptr;
          escape();
        }
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::InputMethod: return true;
      // Only a close that comes from the window system is held back; a close() called by the
      // program gets through.
      case QEvent::Close: return iEvent->spontaneous();  // the window's close box waits too
      default: return false;
    }
  }

private:
  std::function<void()> FEscape;
};

// A request and the connection it runs against, owned by the worker and by the caller until
// one of them is done with it. The worker tells the end through an event counter that the
// caller's loop watches: no Qt object crosses the threads, and the thread checker sees the
// hand-off (it cannot see Qt's own locks).
struct TJob {
  // Command is built on the job's own Connection, so Connection must stay declared before it:
  // members are initialised in declaration order.
  TJob(const client::TConnection& iConnection, const client::TCommand& iCommand)
      : Connection(iConnection), Command(Connection, iCommand.NeedUID()) {
    Command.Input() = iCommand.Input();
  }
  ~TJob() {
    if (Done >= 0) ::close(Done);
  }
  TJob(const TJob&) = delete;
  TJob& operator=(const TJob&) = delete;
  client::TConnection Connection;
  client::TCommand Command;
  int Done = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
};

std::vector<std::vector<std::string>>& Sent() {
  static std::vector<std::vector<std::string>> sent;
  return sent;
}

}  // namespace

namespace {
int gWaiting = 0;
}

int RequestsWaiting() { return gWaiting; }

std::vector<std::vector<std::string>> TakeSentRequests() { return std::exchange(Sent(), {}); }

bool TUiRunner::RunOnWorker(client::TCommand& ioCommand) {
  auto job = std::make_shared<TJob>(ioCommand.Connection(), ioCommand);
  // Without a descriptor nothing could wake the loop, so the command runs right here and blocks
  // the caller.
  if (job->Done < 0) {
    TWaitCursor::Begin();
    job->Command.Run();
    TWaitCursor::End();
  } else {
    QEventLoop loop;
    bool abandoned = false;
    QSocketNotifier done(job->Done, QSocketNotifier::Read);
    QObject::connect(&done, &QSocketNotifier::activated, &loop, [&] {
      std::uint64_t count = 0;
      if (::read(job->Done, &count, sizeof count) == sizeof count) loop.quit();
    });
    // The lambda holds its own shared_ptr, which keeps the job alive after an abandoned wait. A
    // worker that ends before loop.exec() loses no signal, since the counter stays readable until
    // the notifier's slot reads it.
    std::thread worker([job] {
      job->Command.Run();
      const std::uint64_t one = 1;
      (void)!::write(job->Done, &one, sizeof one);
    });
    {
      TInputBlocker blocker([&] {
        abandoned = true;
        loop.quit();
      });
      TWaitCursor::Begin();
      // Waits can nest: a request started by a handler inside loop.exec() raises the count to 2.
      ++gWaiting;
      loop.exec();
      --gWaiting;
      TWaitCursor::End();
    }
    if (abandoned) {
      // The worker ends on its own, with its share of the job; the reply goes nowhere.
      worker.detach();
      ioCommand.SetCancelled("The wait was abandoned.");
      return false;
    }
    worker.join();
  }
  // A log-on's session is the one thing the exchange leaves in the connection.
  if (client::TConnection::IsLogOn(ioCommand.Input()) && job->Command.Result() == client::srOK)
    ioCommand.Connection().UID = job->Connection.UID;
  // Must be taken before TakeResult, which receives the command by move.
  const bool ok = job->Command.Result() == client::srOK;
  ioCommand.TakeResult(std::move(job->Command));
  return ok;
}

bool TUiRunner::RunFor(client::TCommand& ioCommand, bool iMessage, const client::TRequestSource& iSource) {
  ++FRequests;
  const unsigned long long generation = ++FNextGeneration;
  if (iSource.Asker) FLatest[iSource.Asker] = generation;
  {
    std::vector<std::string> lines;
    for (const std::string& l : ioCommand.Input()) lines.push_back(MaskedLine(l));
    if (ioCommand.NeedUID()) lines.push_back("UID=***");
    Sent().push_back(std::move(lines));
    // Keeps the latest 1000 requests and drops the oldest.
    if (Sent().size() > 1000) Sent().erase(Sent().begin());
  }
  QCoreApplication* app = QCoreApplication::instance();
  bool ok;
  if (FThreaded && app && QThread::currentThread() == app->thread()) {
    ok = RunOnWorker(ioCommand);
  } else {
    TWaitCursor::Begin();
    ok = ioCommand.Run();
    TWaitCursor::End();
  }
  if (iSource.Asker) {
    const auto latest = FLatest.find(iSource.Asker);
    // A vanished entry also means a later request. Say this call has generation 5 and a handler
    // inside its wait sends 6 for the same asker: 6 finishes first and erases the entry, so 5
    // finds none. Had 6 still been out, 5 would find 6 there and leave the entry to it.
    const bool later = latest == FLatest.end() || latest->second != generation;
    if (!later) FLatest.erase(latest);
    if (later || (iSource.Gone && iSource.Gone())) {
      ioCommand.SetCancelled(later ? "A later request replaced this one." : "The asking component is gone.",
                             client::srDropped);
      return false;
    }
  }
  if (!ok && iMessage && FPrompt && ioCommand.Result() != client::srCancelled) {
    TWaitCursor::Off(true);  // the message is read with the normal cursor
    FPrompt->ShowMessage(FailureMessage(ioCommand));
  }
  return ok;
}

}  // namespace zelq::data
