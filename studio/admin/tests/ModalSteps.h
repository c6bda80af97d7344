#pragma once
// Steps of the administration windows' tests inside the modal windows they open: a step run in
// the next modal window once it is shown, the names window given its lines and OK, and a field
// grid's column as texts. For tests.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace zelq::studio::test {

// The modal window that opens next: iStep runs in it once it is shown.
inline void WhenModal(std::function<void(QWidget&)> iStep) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, iStep = std::move(iStep)] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    poll->stop();
    poll->deleteLater();
    iStep(*w);
  });
  poll->start();
}

// The names window that opens next takes iLines and OK.
inline void EnterNames(const QString& iLines) {
  WhenModal([iLines](QWidget& w) {
    auto* memo = w.findChild<QPlainTextEdit*>();
    QVERIFY(memo);
    memo->setPlainText(iLines);
    w.findChild<QPushButton*>("ButtonOK")->click();
  });
}

inline QStringList Cells(const QTableWidget& iGrid, int iColumn) {
  QStringList texts;
  for (int r = 0; r < iGrid.rowCount(); ++r) texts << (iGrid.item(r, iColumn) ? iGrid.item(r, iColumn)->text() : "");
  return texts;
}

}  // namespace zelq::studio::test
