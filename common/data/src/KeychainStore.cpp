/*
 * Reads, writes and deletes secrets in the platform's keychain through QKeychain, turning its
 * asynchronous jobs into blocking calls. Read, Write and Remove first ask Available, which probes
 * once and caches the answer in FAvailable, then hand their own job to RunJob, which waits in a
 * nested event loop.
 */
#include "zelq/data/KeychainStore.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

namespace zelq::data {

namespace {

// Runs the job to its end, or gives up after the time-out (the job then reports an error).
bool RunJob(QKeychain::Job& ioJob) {
  QEventLoop loop;
  bool done = false;
  QObject::connect(&ioJob, &QKeychain::Job::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  QTimer::singleShot(3000, &loop, &QEventLoop::quit);
  ioJob.start();
  // start() may emit finished before it returns. A quit() on a loop that is not running is lost,
  // so exec() would then wait out the whole 3000 ms.
  if (!done) loop.exec();
  return done && ioJob.error() == QKeychain::NoError;
}

}  // namespace

bool TKeychainStore::Available() {
  if (FAvailable < 0) {
    QKeychain::ReadPasswordJob job(FService);
    // The job lives on the stack, so it must not delete itself.
    job.setAutoDelete(false);
    job.setKey("zelq-probe");
    RunJob(job);
    // EntryNotFound counts as available: the keychain did answer.
    FAvailable = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound ? 1 : 0;
  }
  return FAvailable == 1;
}

bool TKeychainStore::Read(const std::string& iKey, std::string& oSecret) {
  if (!Available()) return false;
  QKeychain::ReadPasswordJob job(FService);
  job.setAutoDelete(false);
  job.setKey(QString::fromStdString(iKey));
  if (!RunJob(job)) return false;
  oSecret = job.textData().toStdString();
  return true;
}

bool TKeychainStore::Write(const std::string& iKey, const std::string& iSecret) {
  if (!Available()) return false;
  QKeychain::WritePasswordJob job(FService);
  job.setAutoDelete(false);
  job.setKey(QString::fromStdString(iKey));
  job.setTextData(QString::fromStdString(iSecret));
  return RunJob(job);
}

void TKeychainStore::Remove(const std::string& iKey) {
  if (!Available()) return;
  QKeychain::DeletePasswordJob job(FService);
  job.setAutoDelete(false);
  job.setKey(QString::fromStdString(iKey));
  RunJob(job);
}

}  // namespace zelq::data
