#pragma once
// Where the data views' tests put their pictures: the folder ZELQ_SCREENSHOTS names (made when
// missing), else the temporary folder.
#include <QDir>
#include <QString>

namespace zelq::studio::testing {

inline QString ShotDir() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir;
}

}  // namespace zelq::studio::testing
