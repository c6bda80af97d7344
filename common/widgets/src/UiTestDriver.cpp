#include "zelq/widgets/UiTestDriver.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QWindow>

namespace zelq::widgets {

TUiTestDriver::TUiTestDriver(QObject* iParent) : QObject(iParent) {}

void TUiTestDriver::Start() {
  FNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, &TUiTestDriver::ReadInput);
}

void TUiTestDriver::ReadInput() {
  // A command that lets events through must not read the next one in the middle of itself.
  if (FBusy) return;
  FBusy = true;
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  const bool end = n <= 0;
  if (end)
    FNotifier->setEnabled(false);
  else
    FBuffer.append(buffer, n);
  qsizetype at;
  while ((at = FBuffer.indexOf('\n')) >= 0) {
    const QString line = QString::fromUtf8(FBuffer.left(at)).trimmed();
    FBuffer.remove(0, at + 1);
    if (line.isEmpty()) continue;
    const QByteArray answer = QJsonDocument(Execute(line)).toJson(QJsonDocument::Compact) + "\n";
    if (::write(STDOUT_FILENO, answer.constData(), size_t(answer.size())) < 0) break;
  }
  FBusy = false;
  // Standard input closed: nobody drives any more.
  if (end) QCoreApplication::quit();
}

namespace {

QJsonObject Fail(const QString& iWhy) { return {{"ok", false}, {"error", iWhy}}; }

QString TextOf(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
  if (auto* s = qobject_cast<QSpinBox*>(w)) return QString::number(s->value());
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
  return w->windowTitle();
}

QWidget* FindBelow(QWidget* iFrom, const QString& iName) {
  for (QWidget* w : iFrom->findChildren<QWidget*>(iName))
    if (w->isVisible()) return w;
  const auto all = iFrom->findChildren<QWidget*>(iName);
  return all.isEmpty() ? nullptr : all.first();
}

void SendKeys(QWidget* iTarget, const QString& iKeys) {
  const QKeySequence seq(iKeys);
  for (int i = 0; i < seq.count(); ++i) {
    const QKeyCombination k = seq[i];
    QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(iTarget, &press);
    QApplication::sendEvent(iTarget, &release);
  }
}

}  // namespace

QWidget* TUiTestDriver::Find(const QString& iPath) {
  const QStringList parts = iPath.split('/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return nullptr;
  QWidget* current = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == parts[0] && top->isVisible()) current = top;
  }
  if (!current)
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      if (QWidget* w = FindBelow(top, parts[0])) {
        current = w;
        break;
      }
    }
  for (int i = 1; current && i < parts.size(); ++i) current = FindBelow(current, parts[i]);
  return current;
}

QJsonObject TUiTestDriver::Describe(QWidget* w) {
  QJsonObject o{{"class", w->metaObject()->className()},
                {"name", w->objectName()},
                {"accessibleName", w->accessibleName()},
                {"text", TextOf(w)},
                {"geometry", QJsonArray{w->x(), w->y(), w->width(), w->height()}},
                {"visible", w->isVisible()},
                {"enabled", w->isEnabled()}};
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) o["checked"] = b->isChecked();
  if (auto* t = qobject_cast<QTabWidget*>(w)) o["currentIndex"] = t->currentIndex();
  if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
    o["rows"] = v->model()->rowCount();
    o["columns"] = v->model()->columnCount();
    o["currentIndex"] = QJsonArray{v->currentIndex().row(), v->currentIndex().column()};
  }
  QJsonArray actions;
  for (QAction* a : w->actions())
    if (!a->objectName().isEmpty())
      actions.append(QJsonObject{
          {"name", a->objectName()}, {"text", a->text()}, {"visible", a->isVisible()}, {"enabled", a->isEnabled()}});
  if (!actions.isEmpty()) o["actions"] = actions;
  QJsonArray children;
  for (QObject* c : w->children())
    if (auto* cw = qobject_cast<QWidget*>(c); cw && !cw->isWindow()) children.append(Describe(cw));
  if (!children.isEmpty()) o["children"] = children;
  return o;
}

QJsonObject TUiTestDriver::Execute(const QString& iLine) {
  const QString command = iLine.section(' ', 0, 0);
  const QString rest = iLine.section(' ', 1);
  QApplication::processEvents();
  if (command == "tree") {
    QJsonArray windows;
    const bool all = rest == "all";  // hidden windows too, described by their name only
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible())
        windows.append(Describe(top));
      else if (all)
        windows.append(
            QJsonObject{{"class", top->metaObject()->className()}, {"name", top->objectName()}, {"visible", false}});
    return {{"ok", true}, {"windows", windows}};
  }
  if (command == "idle") {
    QApplication::processEvents();
    return {{"ok", true}};
  }
  if (command == "quit") {
    QCoreApplication::quit();
    return {{"ok", true}};
  }
  if (command == "trigger") {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QAction* a : top->findChildren<QAction*>(rest))
        if (a->isEnabled()) {
          a->trigger();
          return {{"ok", true}};
        }
    return Fail("No enabled action " + rest);
  }
  const QString path = rest.section(' ', 0, 0);
  const QString argument = rest.section(' ', 1);
  QWidget* w = Find(path);
  if (!w) return Fail("No widget " + path);
  if (command == "click") {
    if (!w->isEnabled()) return Fail(path + " is disabled");
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      b->click();
      return {{"ok", true}};
    }
    const QPoint at = w->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    return {{"ok", true}};
  }
  if (command == "type") {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setText(argument);
      return {{"ok", true}};
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
      s->setValue(argument.toInt());
      return {{"ok", true}};
    }
    for (QChar ch : argument) {
      QKeyEvent press(QEvent::KeyPress, 0, {}, QString(ch));
      QApplication::sendEvent(w, &press);
    }
    return {{"ok", true}};
  }
  if (command == "key") {
    SendKeys(w, argument);
    return {{"ok", true}};
  }
  if (command == "select") {
    auto* v = qobject_cast<QAbstractItemView*>(w);
    if (!v || !v->model()) return Fail(path + " is no list");
    const QModelIndex index =
        v->model()->index(argument.section(' ', 0, 0).toInt(), argument.section(' ', 1, 1).toInt());
    if (!index.isValid()) return Fail("No such cell");
    v->setCurrentIndex(index);
    return {{"ok", true}};
  }
  if (command == "grab") {
    if (argument.isEmpty() || !w->grab().save(argument, "PNG")) return Fail("Could not write " + argument);
    return {{"ok", true}, {"file", argument}};
  }
  return Fail("Unknown command " + command);
}

}  // namespace zelq::widgets
