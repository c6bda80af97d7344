#pragma once
// The server's long work (Start, Stop, the database commands, reading the database list)
// runs here, off the user-interface thread, so that the window stays responsive and can
// show what runs. One job at a time, in the order given: Start and Stop never overlap, and a
// database command never runs beside a Stop.
//
// Threads: Run, Busy, What and WaitIdle are called on the user-interface thread. A job's
// work runs on the one worker thread; the finish it returns runs back on the user-interface
// thread, and only while its context object still exists.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QWidget>
#include <functional>

namespace zelq::window {

// What a job hands back to the user-interface thread.
using TJobFinish = std::function<void()>;

// The windows' jobs; their captions ("Starting the server") show while they run.
enum TJobKind {
  jkStartServer,
  jkStopServer,
  jkReadDatabases,
  jkCreateDatabase,
  jkLoadDatabase,
  jkSaveDatabase,
  jkReloadDatabase,
  jkUnloadDatabase,
};
inline constexpr int kJobKindCount = jkUnloadDatabase + 1;
QString JobCaption(TJobKind iKind);

class TWindowJobs : public QObject {
  Q_OBJECT
public:
  explicit TWindowJobs(QObject* iParent = nullptr);
  ~TWindowJobs() override;

  // False (nothing is run) while another job runs. An exception escaping the work is shown
  // as an error message over iContext.
  bool Run(QWidget* iContext, TJobKind iKind, std::function<TJobFinish()> iWork);
  bool Busy() const { return FBusy; }
  // The caption of the job that runs ("Starting the server"), empty when none.
  const QString& What() const { return FWhat; }
  // Blocks until the job that runs has finished its work (its finish is then dropped).
  void WaitIdle();

signals:
  void BusyChanged(bool iBusy, const QString& iWhat);

private:
  void Finished(const QPointer<QWidget>& iContext, const TJobFinish& iFinish);
  QThreadPool FPool;
  bool FBusy = false;
  QString FWhat;
};

}  // namespace zelq::window
