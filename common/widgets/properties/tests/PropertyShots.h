#pragma once
// Where the inspectors' tests leave their pictures for people to look at:
// build/<preset>/screenshots/inspector ("@2x" and the like in the name under QT_SCALE_FACTOR).
#include <QDir>
#include <QWidget>

namespace zelq::inspector::testing {

inline void Shoot(QWidget& iWidget, const QString& iName) {
  const QString artifacts = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath());
  const QString folder = QDir(artifacts).absoluteFilePath("../screenshots/inspector");
  QDir().mkpath(folder);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  const QString suffix = scale.isEmpty() || scale == "1" ? QString() : "@" + scale + "x";
  iWidget.grab().save(folder + "/" + iName + suffix + ".png");
}

}  // namespace zelq::inspector::testing
