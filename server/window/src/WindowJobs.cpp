/*
 * Runs one window job at a time on a pool thread and brings its result back to the thread of this
 * object. Run refuses while FBusy is set, the worker turns an exception into an error message, and
 * a queued call to Finished clears the flag and then runs the function the work returned.
 */
#include "zelq/window/WindowJobs.h"

#include <QMetaObject>
#include <exception>

#include "WindowMessages.h"

namespace zelq::window {

QString JobCaption(TJobKind iKind) {
  static const char* const captions[kJobKindCount] = {
      "Starting the server",  "Stopping the server", "Reading the databases",  "Creating the database",
      "Loading the database", "Saving the database", "Reloading the database", "Unloading the database",
  };
  return QString::fromUtf8(captions[iKind]);
}

TWindowJobs::TWindowJobs(QObject* iParent) : QObject(iParent) {
  FPool.setMaxThreadCount(1);
  FPool.setExpiryTimeout(-1);
}

TWindowJobs::~TWindowJobs() { FPool.waitForDone(); }

bool TWindowJobs::Run(QWidget* iContext, TJobKind iKind, std::function<TJobFinish()> iWork) {
  if (FBusy) return false;
  FBusy = true;
  FWhat = JobCaption(iKind);
  emit BusyChanged(true, FWhat);
  QPointer<QWidget> context(iContext);
  FPool.start([this, context, work = std::move(iWork)] {
    TJobFinish finish;
    QString error;
    try {
      finish = work();
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    } catch (...) {
      error = QStringLiteral("Unknown exception.");
    }
    if (!error.isEmpty()) finish = [context, error] { ShowMessage(context, QStringLiteral("Error: ") + error); };
    // Queued on this object: dropped when the window is gone before the work ended.
    QMetaObject::invokeMethod(
        this, [this, context, finish] { Finished(context, finish); }, Qt::QueuedConnection);
  });
  return true;
}

// FBusy is cleared before iFinish runs, so iFinish may call Run again. When the context widget was
// destroyed meanwhile, its QPointer is null and iFinish is skipped.
void TWindowJobs::Finished(const QPointer<QWidget>& iContext, const TJobFinish& iFinish) {
  FBusy = false;
  FWhat.clear();
  emit BusyChanged(false, FWhat);
  if (iContext && iFinish) iFinish();
}

// Waits for the worker alone; FBusy stays set until the event loop delivers Finished.
void TWindowJobs::WaitIdle() { FPool.waitForDone(); }

}  // namespace zelq::window
