/*
 * Saves and restores a window's geometry through QSettings. The constructor enters the window's
 * group, on which the short keys of SaveForm and LoadForm rely. LoadForm looks at the maximized
 * flag first and applies position and size just when it is off.
 */
#include "WindowPositions.h"

#include <QWidget>

namespace zelq::window {

namespace {
constexpr const char* kFolder = "CalverinServer";
}  // namespace

TWindowPositions::TWindowPositions(const QString& iSection)
    : FSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(kFolder)) {
  FSettings.beginGroup(iSection + QStringLiteral("/Form"));
}

QString TWindowPositions::FileName() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(kFolder)).fileName();
}

void TWindowPositions::SaveForm(const QWidget& iForm) {
  const QRect normal = iForm.isMaximized() ? iForm.normalGeometry() : iForm.geometry();
  // x() and y() include the window frame, as move() in LoadForm expects; geometry() leaves it out,
  // so position and size come from different calls.
  FSettings.setValue(QStringLiteral("Top"), iForm.isMaximized() ? normal.top() : iForm.y());
  FSettings.setValue(QStringLiteral("Left"), iForm.isMaximized() ? normal.left() : iForm.x());
  FSettings.setValue(QStringLiteral("Height"), normal.height());
  FSettings.setValue(QStringLiteral("Width"), normal.width());
  FSettings.setValue(QStringLiteral("Maximized"), iForm.isMaximized());
  FSettings.sync();
}

void TWindowPositions::LoadForm(QWidget& iForm) {
  if (FSettings.value(QStringLiteral("Maximized"), iForm.isMaximized()).toBool()) {
    iForm.setWindowState(iForm.windowState() | Qt::WindowMaximized);
    return;
  }
  iForm.setWindowState(iForm.windowState() & ~Qt::WindowMaximized);
  bool ok = false;
  const auto read = [&](const char* iName, int iDefault) {
    // toInt clears ok for text that is no number, so Top=abc falls back to the default.
    const int v = FSettings.value(QString::fromUtf8(iName), iDefault).toInt(&ok);
    return ok ? v : iDefault;
  };
  const int top = read("Top", iForm.y());
  const int left = read("Left", iForm.x());
  const int height = read("Height", iForm.height());
  const int width = read("Width", iForm.width());
  iForm.move(left, top);
  iForm.resize(width, height);
}

}  // namespace zelq::window
