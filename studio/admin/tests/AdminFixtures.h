#pragma once
// What the administration windows' tests share: a window's picture in the screenshots' folder
// (its "x2" folder under a scale factor) and the numbered request lines of captions. For tests.
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace zelq::studio::test {

// The window shown and grabbed as <iName>.png.
inline void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = QString(ZELQ_SCREENSHOTS) + (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "/x2" : "");
  QDir().mkpath(dir);
  iWidget.show();
  QApplication::processEvents();
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

// iWord1=[…] to iWord10=[…], the texts in their order (empty past their end).
inline QStringList Numbered(const QString& iWord, const QStringList& iTexts = {}) {
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << iWord + QString::number(i) + "=[" + iTexts.value(i - 1) + "]";
  return lines;
}

}  // namespace zelq::studio::test
