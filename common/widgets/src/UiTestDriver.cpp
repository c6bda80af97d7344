#include "zelq/widgets/UiTestDriver.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "zelq/data/RequestRunner.h"
#include "zelq/model/Filter.h"

namespace zelq::widgets {

namespace {
QJsonObject Fail(const QString& iWhy) { return {{"ok", false}, {"error", iWhy}}; }
}  // namespace

TUiTestDriver::TUiTestDriver(QObject* iParent) : QObject(iParent), FSettleTimer(new QTimer(this)) {
  FSettleTimer->setInterval(10);
  connect(FSettleTimer, &QTimer::timeout, this, &TUiTestDriver::Serve);
}

void TUiTestDriver::Start() {
  FNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, &TUiTestDriver::ReadInput);
}

void TUiTestDriver::ReadInput() {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    FNotifier->setEnabled(false);
    FEnd = true;
  } else {
    FBuffer.append(buffer, n);
  }
  Serve();
}

void TUiTestDriver::Later(std::function<void()> iAct) {
  FDeferred = true;
  FActPending = true;
  QMetaObject::invokeMethod(
      this, [this, act = std::move(iAct)] { RunAct(act); }, Qt::QueuedConnection);
}

void TUiTestDriver::RunAct(const std::function<void()>& iAct) {
  // Not inside another wait for a reply, where a user's input is blocked too: a dialog the act
  // opened there would hold that wait open under it, and the commands after the act would wait
  // for it for ever.
  if (data::RequestsWaiting() > 0) {
    QTimer::singleShot(10, this, [this, iAct] { RunAct(iAct); });
    return;
  }
  FActPending = false;
  iAct();
}

bool TUiTestDriver::MustWait() {
  // A quit whose close asks a question answers with it; the commands after it answer the question.
  if (FQuitPending && !FActPending) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != FQuitModal) Answer(Fail(QuestionText(modal)));
  }
  // An act waits for its request, or for another's: the next command reads what the act brought.
  if (!FActPending && !FQuitPending && data::RequestsWaiting() == 0) return false;
  QTimer::singleShot(10, this, &TUiTestDriver::Serve);
  return true;
}

void TUiTestDriver::Settle(const QString& iLine) {
  // Before a command is taken, as a user's next input comes after what is already queued. A
  // modal window opened by those events runs its own loop, in which the command is served (the
  // timer looks for one); so events never run while a command executes, where such a window
  // would keep the command, and every one after it, from ever being answered.
  const bool outer = !FSettling;
  const QPointer<QWidget> modal = FSettleModal;
  FSettling = true;
  FSettleModal = QApplication::activeModalWidget();
  if (outer) FSettleTimer->start();
  QApplication::processEvents();
  if (iLine == "idle") QApplication::processEvents();
  FSettleModal = modal;
  FSettling = !outer;
  if (outer) FSettleTimer->stop();
}

void TUiTestDriver::Serve() {
  // A command that lets events through must not read the next one in the middle of itself.
  if (FBusy) return;
  // Inside the events a settle lets through, only a modal window they opened takes commands.
  if (FSettling && QApplication::activeModalWidget() == FSettleModal) return;
  if (MustWait()) return;
  qsizetype at;
  while ((at = FBuffer.indexOf('\n')) >= 0) {
    Settle(QString::fromUtf8(FBuffer.left(at)).trimmed());
    // Those events may have served the line already (inside a window they opened) or started a wait.
    if (MustWait()) return;
    if ((at = FBuffer.indexOf('\n')) < 0) break;
    const QString line = QString::fromUtf8(FBuffer.left(at)).trimmed();
    FBuffer.remove(0, at + 1);
    if (line.isEmpty()) continue;
    FDeferred = false;
    FBusy = true;
    const QJsonObject answer = Run(line);
    FBusy = false;
    // An empty answer comes later (quit's).
    if (!answer.isEmpty() && !Write(answer)) break;
    if (FDeferred) {
      // The rest after the act: posted behind it, so it runs inside a dialog the act opens.
      QMetaObject::invokeMethod(this, &TUiTestDriver::Serve, Qt::QueuedConnection);
      return;
    }
  }
  // Standard input closed: nobody drives any more.
  if (FEnd && FBuffer.indexOf('\n') < 0) QCoreApplication::quit();
}

bool TUiTestDriver::Write(const QJsonObject& iAnswer) {
  const QByteArray line = QJsonDocument(iAnswer).toJson(QJsonDocument::Compact) + "\n";
  return ::write(STDOUT_FILENO, line.constData(), size_t(line.size())) >= 0;
}

void TUiTestDriver::Answer(const QJsonObject& iAnswer) {
  FQuitPending = false;
  FQuitModal = nullptr;
  Write(iAnswer);
  QMetaObject::invokeMethod(this, &TUiTestDriver::Serve, Qt::QueuedConnection);
}

// The modal window by its name and what it asks: "WinAskForm asks: Save form?".
QString TUiTestDriver::QuestionText(QWidget* iModal) {
  QString text;
  if (auto* box = qobject_cast<QMessageBox*>(iModal)) text = box->text();
  return iModal->objectName() + (text.isEmpty() ? " is open" : " asks: " + text);
}

namespace {

QString TextOf(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->echoMode() == QLineEdit::Normal ? e->text() : QString();
  if (auto* s = qobject_cast<QSpinBox*>(w)) return QString::number(s->value());
  if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) return s->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  if (const auto* held = dynamic_cast<const IHeldText*>(w)) return held->HeldText();
  return w->windowTitle();
}

// The widget of that name nearest below iFrom, a shown one before a hidden one: a page control's
// own tab bar, not the one of a page control on one of its pages.
QWidget* FindBelow(QWidget* iFrom, const QString& iName) {
  QWidget* found = nullptr;
  int foundDepth = 0;
  bool foundVisible = false;
  for (QWidget* w : iFrom->findChildren<QWidget*>(iName)) {
    int depth = 0;
    for (QObject* o = w; o && o != iFrom; o = o->parent()) ++depth;
    const bool visible = w->isVisible();
    if (!found || (visible && !foundVisible) || (visible == foundVisible && depth < foundDepth)) {
      found = w;
      foundDepth = depth;
      foundVisible = visible;
    }
  }
  return found;
}

// Whether action iAction's shortcut of context iContext reaches iTarget through one of the widgets
// that show it: an entry of a menu reaches as far as the menu's own entry does (its menu bar's
// window), as the keyboard's shortcuts go.
bool ShortcutReaches(const QAction* iAction, Qt::ShortcutContext iContext, QWidget* iTarget) {
  for (QObject* o : iAction->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(o)) {
      if (ShortcutReaches(menu->menuAction(), iContext, iTarget)) return true;
      continue;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) continue;
    if (iContext == Qt::ApplicationShortcut || (iContext == Qt::WindowShortcut && w->window() == iTarget->window()) ||
        (iContext == Qt::WidgetWithChildrenShortcut && (w == iTarget || w->isAncestorOf(iTarget))) ||
        (iContext == Qt::WidgetShortcut && w == iTarget))
      return true;
  }
  return false;
}

// An enabled, shown action of iTarget's window whose shortcut is iKey and reaches iTarget,
// triggered; false when there is none.
bool TriggerShortcut(QWidget* iTarget, const QKeySequence& iKey) {
  for (QAction* a : iTarget->window()->findChildren<QAction*>()) {
    if (!a->isEnabled() || !a->isVisible() || !a->shortcuts().contains(iKey)) continue;
    if (ShortcutReaches(a, a->shortcutContext(), iTarget)) {
      a->trigger();
      return true;
    }
  }
  return false;
}

// As the keyboard does: the widget may claim a key first (a text field takes Delete), else a
// shortcut of its window takes it, else the widget gets it.
void SendKeys(QWidget* iTarget, const QString& iKeys) {
  const QKeySequence seq(iKeys);
  for (int i = 0; i < seq.count(); ++i) {
    const QKeyCombination k = seq[i];
    QKeyEvent claim(QEvent::ShortcutOverride, k.key(), k.keyboardModifiers());
    claim.ignore();
    QApplication::sendEvent(iTarget, &claim);
    if (!claim.isAccepted() && TriggerShortcut(iTarget, QKeySequence(k))) continue;
    QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(iTarget, &press);
    QApplication::sendEvent(iTarget, &release);
  }
}

// The modal window that keeps a user away from iWidget, or null: a user reaches only the modal
// window on top and what it holds.
QWidget* BlockingModal(QWidget* iWidget) {
  QWidget* modal = QApplication::activeModalWidget();
  for (QWidget* w = iWidget; w && modal; w = w->parentWidget())
    if (w == modal) return nullptr;
  return modal;
}

QJsonObject Behind(const QString& iWhat, QWidget* iModal) {
  return Fail(iWhat + " is behind the modal window " + iModal->objectName());
}

// The widget that takes the mouse at iAt of iWidget (item views: their viewport, unless the point
// is on their header or a scroll bar), and the point in its coordinates.
QWidget* MouseTarget(QWidget* iWidget, QPoint& ioAt) {
  QWidget* target = iWidget;
  auto* v = qobject_cast<QAbstractItemView*>(iWidget);
  QWidget* child = iWidget->childAt(ioAt);
  if (v && (!child || child == v->viewport() || v->viewport()->isAncestorOf(child))) {
    target = v->viewport();
  } else if (child) {
    target = child;
  }
  ioAt = target->mapFrom(iWidget, ioAt);
  return target;
}

void SendMouse(QWidget* iTarget, QEvent::Type iType, const QPoint& iAt, Qt::MouseButton iButton,
               Qt::MouseButtons iButtons, Qt::KeyboardModifiers iModifiers) {
  QMouseEvent e(iType, iAt, iTarget->mapToGlobal(iAt), iButton, iButtons, iModifiers);
  QApplication::sendEvent(iTarget, &e);
}

QJsonArray RectArray(const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; }

// The data a drag from iAt of iWidget carries: an item view's selection at that point, or what
// an IDragSource (the widget or one above it) gives.
QMimeData* DragData(QWidget* iWidget, const QPoint& iAt) {
  // A view that hands out drags of its own (a header's columns) says what they carry.
  if (auto* own = dynamic_cast<IDragSource*>(iWidget)) return own->DragMimeData(iAt);
  if (auto* v = qobject_cast<QAbstractItemView*>(iWidget); v && v->model()) {
    const QModelIndex index = v->indexAt(v->viewport()->mapFrom(v, iAt));
    if (!index.isValid()) return nullptr;
    QModelIndexList list{index};
    return v->model()->mimeData(list);
  }
  for (QWidget* w = iWidget; w; w = w->parentWidget())
    if (auto* source = dynamic_cast<IDragSource*>(w)) return source->DragMimeData(iWidget->mapTo(w, iAt));
  return nullptr;
}

// The shown rows of an item view in view order (a tree's expanded rows included), each with its
// depth: iFirst and iCount (-1: all) choose them as a user counts them from the top.
std::vector<std::pair<QModelIndex, int>> ShownRowsOf(QAbstractItemView* iView, int iFirst, int iCount) {
  std::vector<std::pair<QModelIndex, int>> rows;
  const int first = std::max(0, iFirst);
  // A view of its own rows gives the asked ones alone.
  if (auto* own = dynamic_cast<IShownRows*>(iView)) {
    const int total = own->ShownRowCount();
    for (int i = first; i < (iCount < 0 ? total : std::min(total, first + iCount)); ++i)
      rows.emplace_back(own->ShownRow(i), own->ShownLevel(i));
    return rows;
  }
  QAbstractItemModel* m = iView->model();
  auto* tree = qobject_cast<QTreeView*>(iView);
  std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& iParent, int iLevel) {
    for (int r = 0; r < m->rowCount(iParent); ++r) {
      const QModelIndex index = m->index(r, 0, iParent);
      if (tree && tree->isRowHidden(r, iParent)) continue;
      rows.emplace_back(index, iLevel);
      if (tree && tree->isExpanded(index)) walk(index, iLevel + 1);
    }
  };
  walk(iView->rootIndex(), 0);
  rows.erase(rows.begin(), rows.begin() + std::min<std::ptrdiff_t>(first, std::ptrdiff_t(rows.size())));
  if (iCount >= 0 && std::size_t(iCount) < rows.size()) rows.resize(std::size_t(iCount));
  return rows;
}

// The cell in shown row iRow and model column iColumn, as "rows" counts the rows; invalid when
// there is none.
QModelIndex ShownCell(QAbstractItemView* iView, int iRow, int iColumn) {
  if (iRow < 0 || iColumn < 0) return {};
  const auto rows = ShownRowsOf(iView, iRow, 1);
  if (rows.empty() || !rows[0].first.isValid()) return {};
  const QModelIndex row = rows[0].first;
  return iColumn < iView->model()->columnCount(row.parent()) ? row.siblingAtColumn(iColumn) : QModelIndex();
}

// The item view PATH names: the widget itself, or the one it holds (a component's records).
QAbstractItemView* ViewOf(QWidget* iWidget) {
  auto* v = qobject_cast<QAbstractItemView*>(iWidget);
  if (!v) v = iWidget->findChild<QAbstractItemView*>();
  return v && v->model() ? v : nullptr;
}

QJsonObject RowsOf(QAbstractItemView* iView, QWidget* iFrame, int iFirst, int iCount) {
  QAbstractItemModel* m = iView->model();
  QJsonArray columns;
  std::vector<int> shown;
  auto* tree = qobject_cast<QTreeView*>(iView);
  auto* own = dynamic_cast<IShownRows*>(iView);
  for (int c = 0; c < m->columnCount(iView->rootIndex()); ++c) {
    if (tree && tree->isColumnHidden(c)) continue;
    if (own && own->ShownHeader() && own->ShownHeader()->isSectionHidden(c)) continue;
    shown.push_back(c);
    columns.append(m->headerData(c, Qt::Horizontal).toString());
  }
  QJsonArray list;
  for (const auto& [index, level] : ShownRowsOf(iView, iFirst, iCount)) {
    QJsonArray texts, pictures;
    QRect rect;
    for (int c : shown) {
      const QModelIndex cell = index.siblingAtColumn(c);
      texts.append(cell.data().toString());
      rect = rect.united(iView->visualRect(cell));
      const QVariant picture = cell.data(Qt::DecorationRole);
      if (picture.isValid() && !(picture.canConvert<QIcon>() && picture.value<QIcon>().isNull()))
        pictures.append(int(texts.size()) - 1);
    }
    const QPoint offset = iView->viewport()->mapTo(iFrame, QPoint(0, 0));
    QJsonObject row{{"level", level}, {"texts", texts}, {"rect", RectArray(rect.translated(offset))}};
    if (!pictures.isEmpty()) row["pictures"] = pictures;
    // The row's check box: the first shown cell that has one (a tree's may sit in a later column).
    QModelIndex checkCell = index;
    for (int c : shown)
      if (index.siblingAtColumn(c).data(Qt::CheckStateRole).isValid()) {
        checkCell = index.siblingAtColumn(c);
        break;
      }
    const QVariant check = checkCell.data(Qt::CheckStateRole);
    if (check.isValid()) {
      QStyleOptionViewItem option;
      option.initFrom(iView->viewport());
      option.rect = iView->visualRect(checkCell);
      option.features |= QStyleOptionViewItem::HasCheckIndicator;
      const QRect box = iView->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, iView);
      row["check"] = RectArray(box.translated(offset));
      row["checked"] = check.toInt() == Qt::Checked;
    }
    list.append(row);
  }
  QJsonObject answer{{"ok", true}, {"columns", columns}, {"rows", list}};
  // A table's hidden columns stay in the answer (callers count on their places); they are named.
  if (auto* table = qobject_cast<QTableView*>(iView)) {
    QJsonArray hidden;
    for (int c : shown)
      if (table->isColumnHidden(c)) hidden.append(c);
    if (!hidden.isEmpty()) answer["hiddenColumns"] = hidden;
  }
  return answer;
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
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->icon().isNull()) o["icon"] = true;
  if (auto* e = qobject_cast<QLineEdit*>(w)) o["frame"] = e->hasFrame();
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) o["frame"] = s->hasFrame();
  if (auto* s = qobject_cast<QAbstractSlider*>(w)) o["value"] = s->value();
  if (!w->toolTip().isEmpty()) o["hint"] = w->toolTip();
  if (const auto* shown = dynamic_cast<const IShownData*>(w)) o["data"] = shown->ShownData();
  if (auto* t = qobject_cast<QTabWidget*>(w)) {
    o["currentIndex"] = t->currentIndex();
    QJsonArray tabs;
    for (int i = 0; i < t->count(); ++i) tabs.append(t->tabText(i));
    o["tabs"] = tabs;
  }
  if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
    o["rows"] = v->model()->rowCount();
    o["columns"] = v->model()->columnCount();
    o["currentIndex"] = QJsonArray{v->currentIndex().row(), v->currentIndex().column()};
  }
  QJsonArray actions;
  for (QAction* a : w->actions())
    if (!a->objectName().isEmpty())
      actions.append(QJsonObject{{"name", a->objectName()},
                                 {"text", a->text()},
                                 {"visible", a->isVisible()},
                                 {"enabled", a->isEnabled()},
                                 {"shortcut", a->shortcut().toString()},
                                 {"icon", !a->icon().isNull()}});
  if (!actions.isEmpty()) o["actions"] = actions;
  QJsonArray children;
  for (QObject* c : w->children())
    if (auto* cw = qobject_cast<QWidget*>(c); cw && !cw->isWindow()) children.append(Describe(cw));
  if (!children.isEmpty()) o["children"] = children;
  return o;
}

QJsonObject TUiTestDriver::Execute(const QString& iLine) {
  Settle(iLine.trimmed());
  return Run(iLine);
}

QJsonObject TUiTestDriver::Run(const QString& iLine) {
  const QString command = iLine.section(' ', 0, 0);
  const QString rest = iLine.section(' ', 1);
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
  if (command == "idle") return {{"ok", true}};  // Settle let the events through
  if (command == "quit") {
    // As a user ends the program: every window is asked to close, on the next loop turn. A
    // question asked on the way (a modified worksheet's) stays open for the next commands to
    // answer, and quit answers that it asks; without one it answers once the windows closed.
    FQuitPending = true;
    FQuitModal = QApplication::activeModalWidget();
    Later([this] {
      QCoreApplication::quit();
      bool open = false;
      for (QWidget* top : QApplication::topLevelWidgets()) open = open || top->isVisible();
      if (FQuitPending)
        Answer(open ? Fail("The program did not end: a window refused to close") : QJsonObject{{"ok", true}});
    });
    return {};
  }
  if (command == "trigger") {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QAction* a : top->findChildren<QAction*>(rest))
        if (a->isEnabled()) {
          // What a user cannot reach while a modal window is open, the driver does not trigger.
          if (QWidget* modal = BlockingModal(qobject_cast<QWidget*>(a->parent()))) return Behind(rest, modal);
          Later([action = QPointer<QAction>(a)] {
            // As a click on an entry does: the open popups (the entry's own and those it came
            // from) close before the entry acts.
            for (QWidget* top : QApplication::topLevelWidgets())
              if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) menu->hide();
            if (action) action->trigger();
          });
          return {{"ok", true}};
        }
    return Fail("No enabled action " + rest);
  }
  if (command == "open") {
    const QString window = rest.section(' ', 0, 0);
    if (!FHasWindow || !FOpenWindow || !FHasWindow(window)) return Fail("No window " + window);
    if (QWidget* modal = QApplication::activeModalWidget()) return Behind(window, modal);
    const QString names = rest.section(' ', 1);
    // Modal windows run their own loop: the answer comes first.
    Later([this, window, names = names.isEmpty() ? QStringList() : names.split('|')] { FOpenWindow(window, names); });
    return {{"ok", true}};
  }
  if (command == "clipboard")
    return {{"ok", true}, {"text", FClipboard ? FClipboard() : QGuiApplication::clipboard()->text()}};
  if (command == "sent") {
    QJsonArray requests;
    for (const auto& lines : data::TakeSentRequests()) {
      QJsonArray one;
      for (const std::string& l : lines) one.append(QString::fromStdString(l));
      requests.append(one);
    }
    return {{"ok", true}, {"requests", requests}};
  }
  const QString path = rest.section(' ', 0, 0);
  const QString argument = rest.section(' ', 1);
  QWidget* w = Find(path);
  if (!w) return Fail("No widget " + path);
  const QStringList words = argument.split(' ', Qt::SkipEmptyParts);
  const bool input = command == "click" || command == "drag" || command == "type" || command == "key" ||
                     command == "select" || command == "header" || command == "edit";
  if (QWidget* modal = input ? BlockingModal(w) : nullptr) return Behind(path, modal);
  // A user types into, and chooses in, only what is enabled.
  if ((command == "type" || command == "select") && !w->isEnabled()) return Fail(path + " is disabled");
  if (command == "click") {
    if (!w->isEnabled()) return Fail(path + " is disabled");
    bool hasPoint = words.size() >= 2;
    QPoint at = w->rect().center();
    if (hasPoint) {
      bool okX = false, okY = false;
      at = QPoint(words[0].toInt(&okX), words[1].toInt(&okY));
      if (!okX || !okY) return Fail("Bad point " + argument);
    }
    Qt::MouseButton button = Qt::LeftButton;
    bool twice = false;
    Qt::KeyboardModifiers modifiers;
    for (const QString& word : words.mid(hasPoint ? 2 : 0)) {
      if (word == "right")
        button = Qt::RightButton;
      else if (word == "double")
        twice = true;
      else if (word == "shift")
        modifiers |= Qt::ShiftModifier;
      else if (word == "ctrl")
        modifiers |= Qt::ControlModifier;
      else if (word == "alt")
        modifiers |= Qt::AltModifier;
      else
        return Fail("Unknown word " + word);
    }
    auto* button0 = qobject_cast<QAbstractButton*>(w);
    const bool plain = button0 && !hasPoint && button == Qt::LeftButton && !twice && !modifiers;
    Later([widget = QPointer<QWidget>(w), at, button, twice, modifiers, plain] {
      if (!widget) return;
      if (plain) {
        static_cast<QAbstractButton*>(widget.data())->click();
        return;
      }
      QPoint local = at;
      QPointer<QWidget> target = MouseTarget(widget, local);
      SendMouse(target, QEvent::MouseButtonPress, local, button, button, modifiers);
      if (target) SendMouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton, modifiers);
      if (twice && target) {
        SendMouse(target, QEvent::MouseButtonDblClick, local, button, button, modifiers);
        if (target) SendMouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton, modifiers);
      }
      if (button == Qt::RightButton && target) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, local, target->mapToGlobal(local), modifiers);
        QApplication::sendEvent(target, &menu);
      }
    });
    return {{"ok", true}};
  }
  if (command == "drag") {
    if (words.size() < 5) return Fail("drag PATH X Y TARGET X Y [ctrl]");
    QWidget* to = Find(words[2]);
    if (!to) return Fail("No widget " + words[2]);
    bool okPoint[4] = {};
    const QPoint from(words[0].toInt(&okPoint[0]), words[1].toInt(&okPoint[1])),
        onto(words[3].toInt(&okPoint[2]), words[4].toInt(&okPoint[3]));
    if (!okPoint[0] || !okPoint[1] || !okPoint[2] || !okPoint[3]) return Fail("Bad point " + argument);
    // A user presses on what is there and enabled.
    if (!w->isEnabled()) return Fail(path + " is disabled");
    if (!w->isVisible() || !w->rect().contains(from))
      return Fail(QString("%1 %2 is outside %3").arg(words[0], words[1], path));
    if (QWidget* modal = BlockingModal(to)) return Behind(words[2], modal);
    const bool copy = words.size() > 5 && words[5] == "ctrl";
    Later([source = QPointer<QWidget>(w), target = QPointer<QWidget>(to), from, onto, copy] {
      if (!source || !target) return;
      const Qt::KeyboardModifiers modifiers = copy ? Qt::ControlModifier : Qt::NoModifier;
      QPoint at = from;
      QPointer<QWidget> pressed = MouseTarget(source, at);
      SendMouse(pressed, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
      if (pressed)
        SendMouse(pressed, QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() + 1, 0), Qt::NoButton,
                  Qt::LeftButton, modifiers);
      std::unique_ptr<QMimeData> data(source ? DragData(source, from) : nullptr);
      if (!data) {
        // Nothing to hand over (a designer's handle): the pressed widget follows the mouse to
        // the target point and is released there.
        if (!pressed || !target) return;
        SendMouse(pressed, QEvent::MouseMove, pressed->mapFromGlobal(target->mapToGlobal(onto)), Qt::NoButton,
                  Qt::LeftButton, modifiers);
        // A handle follows the span it gives: the release is where the target point is now.
        if (pressed && target)
          SendMouse(pressed, QEvent::MouseButtonRelease, pressed->mapFromGlobal(target->mapToGlobal(onto)),
                    Qt::LeftButton, Qt::NoButton, modifiers);
        return;
      }
      if (pressed) SendMouse(pressed, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
      if (!target) return;
      QPoint drop = onto;
      QPointer<QWidget> receiver = MouseTarget(target, drop);
      const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
      QDragEnterEvent enter(drop, actions, data.get(), Qt::LeftButton, modifiers);
      QApplication::sendEvent(receiver, &enter);
      if (!receiver || !enter.isAccepted()) return;
      QDragMoveEvent move(drop, actions, data.get(), Qt::LeftButton, modifiers);
      QApplication::sendEvent(receiver, &move);
      if (!receiver || !move.isAccepted()) return;
      QDropEvent dropped(drop, actions, data.get(), Qt::LeftButton, modifiers);
      dropped.setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
      QApplication::sendEvent(receiver, &dropped);
    });
    return {{"ok", true}};
  }
  if (command == "rows") {
    QAbstractItemView* v = ViewOf(w);
    if (!v) return Fail(path + " is no list");
    const int first = words.size() >= 2 ? words[0].toInt() : 0, count = words.size() >= 2 ? words[1].toInt() : -1;
    return RowsOf(v, w, first, count);
  }
  if (command == "query") {
    IFilterView* view = nullptr;
    for (QWidget* at = w; at && !view; at = at->parentWidget()) view = dynamic_cast<IFilterView*>(at);
    model::IFilter* filter = view ? view->ShownFilter() : nullptr;
    if (!filter) return Fail(path + " shows no filter");
    auto array = [](const QStringList& iLines) {
      QJsonArray a;
      for (const QString& l : iLines) a.append(l);
      return a;
    };
    QString text;
    filter->ItemsText(true, text);
    return {{"ok", true},
            {"lines", array(filter->Query())},
            {"queryLine", filter->QueryLine()},
            {"inputQuery", array(filter->InputQuery())},
            {"itemsText", text}};
  }
  if (command == "type") {
    if (auto* held = dynamic_cast<IHeldText*>(w)) {
      held->ReplaceHeldText(argument);
      return {{"ok", true}};
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // As typed over the whole text: the box counts as edited, as its editingFinished readers expect.
      if (e->isReadOnly()) return Fail(path + " is read-only");
      e->selectAll();
      e->insert(argument);
      return {{"ok", true}};
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
      s->setValue(argument.toInt());
      return {{"ok", true}};
    }
    if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
      // As dragged there: the slider keeps to its range and tells what it took.
      s->setValue(argument.toInt());
      return {{"ok", true}, {"value", s->value()}};
    }
    if (auto* d = qobject_cast<QDateEdit*>(w)) {
      // A day as "yyyy-mm-dd", whatever the box shows.
      const QDate day = QDate::fromString(argument, Qt::ISODate);
      if (!day.isValid()) return Fail(argument + " is no day");
      d->setDate(day);
      return {{"ok", true}};
    }
    if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
      // As a user types it: read in the box's own locale.
      s->setValue(s->valueFromText(argument));
      return {{"ok", true}, {"value", s->value()}};
    }
    for (QChar ch : argument) {
      QKeyEvent press(QEvent::KeyPress, 0, {}, QString(ch));
      QApplication::sendEvent(w, &press);
    }
    return {{"ok", true}};
  }
  if (command == "key") {
    Later([widget = QPointer<QWidget>(w), argument] {
      if (widget) SendKeys(widget, argument);
    });
    return {{"ok", true}};
  }
  if (command == "select") {
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      bool ok = false;
      const int row = argument.section(' ', 0, 0).toInt(&ok);
      if (!ok || row < 0 || row >= c->count()) return Fail("No such entry");
      c->setCurrentIndex(row);
      return {{"ok", true}, {"text", c->currentText()}};
    }
    if (auto* cells = dynamic_cast<ISelectsCells*>(w)) {
      const bool add = words.size() > 2 && words[2] == "+";
      bool okRow = false, okColumn = false;
      const int row = words.value(0).toInt(&okRow), column = words.value(1).toInt(&okColumn);
      if (!okRow || !okColumn || !cells->SelectShownCell(row, column, add)) return Fail("No such cell");
      return {{"ok", true}};
    }
    // The rows as "rows" lists them, of the list itself or of the one a component holds.
    QAbstractItemView* v = ViewOf(w);
    if (!v) return Fail(path + " is no list");
    // A last "+" adds the cell to the selection, as a Ctrl+click does.
    QStringList cell = words;
    const bool add = !cell.isEmpty() && cell.last() == "+";
    if (add) cell.removeLast();
    bool okRow = false, okColumn = cell.size() < 2;
    const int column = okColumn ? 0 : cell[1].toInt(&okColumn);
    QModelIndex index;
    if (cell.value(0).contains('/')) {
      // A nested row by its places from the top: "0/2" is the third child of the first row.
      QModelIndex at;
      okRow = true;
      for (const QString& part : cell[0].split('/')) {
        const int r = part.toInt(&okRow);
        if (!okRow || !(at = v->model()->index(r, 0, at)).isValid()) break;
      }
      index = okRow && okColumn && at.isValid() ? at.siblingAtColumn(column) : QModelIndex();
    } else {
      const int row = cell.value(0).toInt(&okRow);
      index = okRow && okColumn ? ShownCell(v, row, column) : QModelIndex();
    }
    if (!index.isValid()) return Fail("No such cell");
    if (!v->isEnabled() || !(v->model()->flags(index) & Qt::ItemIsEnabled)) return Fail("The cell is disabled");
    if (add && v->selectionModel()) {
      const auto rows = v->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                                : QItemSelectionModel::NoUpdate;
      v->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | rows);
      return {{"ok", true}};
    }
    v->setCurrentIndex(index);
    if (v->currentIndex() != index) return Fail("The cell cannot be chosen");
    return {{"ok", true}};
  }
  if (command == "header") {
    // A click on the header section of a model column, as a user clicks it.
    auto* v = qobject_cast<QAbstractItemView*>(w);
    if (!v) v = w->findChild<QAbstractItemView*>();
    auto* table = qobject_cast<QTableView*>(v);
    auto* tree = qobject_cast<QTreeView*>(v);
    auto* own = dynamic_cast<IShownRows*>(v);
    QHeaderView* header = table  ? table->horizontalHeader()
                          : tree ? tree->header()
                          : own  ? own->ShownHeader()
                                 : nullptr;
    bool ok = false;
    const int column = argument.toInt(&ok);
    if (!header || !v->model()) return Fail(path + " has no header");
    if (!ok || column < 0 || column >= header->count() || header->isSectionHidden(column))
      return Fail("No column " + argument);
    if (v->model()->rowCount() > 0)
      v->scrollTo(v->model()->index(v->indexAt(QPoint(1, 1)).row() < 0 ? 0 : v->indexAt(QPoint(1, 1)).row(), column));
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    Later([h = QPointer<QHeaderView>(header), at] {
      if (!h) return;
      SendMouse(h->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, {});
      if (h) SendMouse(h->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, {});
    });
    return {{"ok", true}};
  }
  if (command == "edit") {
    // The cell of a shown row (as "rows" counts them) made current, its editor opened, the text
    // typed over and Return pressed in the editor, as a user ends the edit: the view writes it
    // as it writes a user's (some only on Return, Tab or leaving the editor).
    QAbstractItemView* v = ViewOf(w);
    bool okRow = false, okColumn = false;
    const int row = words.value(0).toInt(&okRow), column = words.value(1).toInt(&okColumn);
    if (!v || !okRow || !okColumn) return Fail("edit PATH ROW COL TEXT");
    const QModelIndex index = ShownCell(v, row, column);
    if (!index.isValid()) return Fail("No such cell");
    if (!v->isEnabled() || !(v->model()->flags(index) & Qt::ItemIsEditable)) return Fail("The cell is read-only");
    const QString text = argument.section(' ', 2);
    Later([view = QPointer<QAbstractItemView>(v), index = QPersistentModelIndex(index), text] {
      if (!view || !index.isValid()) return;
      view->setCurrentIndex(index);
      view->edit(index);
      QWidget* editor = nullptr;
      for (QWidget* child : view->viewport()->findChildren<QWidget*>())
        if (child->isVisible() && child->metaObject()->userProperty().isValid() && !editor) editor = child;
      if (!editor) return;
      if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        line->insert(text);
      } else {
        editor->metaObject()->userProperty().write(editor, text);
      }
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(editor, &press);
    });
    return {{"ok", true}};
  }
  if (command == "grab") {
    if (argument.isEmpty() || !w->grab().save(argument, "PNG")) return Fail("Could not write " + argument);
    return {{"ok", true}, {"file", argument}};
  }
  return Fail("Unknown command " + command);
}

}  // namespace zelq::widgets
