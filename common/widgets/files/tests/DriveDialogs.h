#pragma once
// Drives the next file dialog a command opens modally, as a user would: once it is shown it
// goes into folders, types a name or picks a file, and presses OK; a dialog still open after
// that (a refused name) is cancelled, as the user then gives up. For tests of the windows that
// run the dialogs themselves.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "zelq/files/FileDialogs.h"

namespace zelq::files::test {

// iAct on the next modal window of class W once it is up (tried every 10 ms for at most 10 s);
// one still open after it is cancelled.
template <class W>
void OnNextModal(std::function<void(W&)> iAct) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, iAct] {
    auto* d = qobject_cast<W*>(QApplication::activeModalWidget());
    if ((!d || !d->isVisible()) && ++*tries < 1000) return;
    timer->stop();
    timer->deleteLater();
    if (!d) return;
    QPointer<W> dialog(d);
    iAct(*d);
    if (dialog && dialog->isVisible()) dialog->reject();
  });
  timer->start(10);
}

inline void OnNextDialog(std::function<void(TServerFileDialog&)> iAct) { OnNextModal<TServerFileDialog>(iAct); }

// The row of the entry of that name in the dialog's tree; -1 when none.
inline int RowOf(const TServerFileDialog& iDialog, const QString& iName) {
  for (int r = 0; r < iDialog.Model()->rowCount(); ++r)
    if (iDialog.Model()->Entry(r)->Name == iName) return r;
  return -1;
}

// Into the folders of iPath but its last part, by double clicks (from the top folder when it
// begins with "\"); the last part left.
inline QString EnterFolders(TServerFileDialog& ioDialog, const QString& iPath) {
  QStringList parts = QString(iPath).replace('/', '\\').split('\\');
  const QString last = parts.takeLast();
  if (!parts.isEmpty() && parts.first().isEmpty()) {
    ioDialog.GoRoot();
    parts.removeFirst();
  }
  for (const QString& folder : parts) {
    const int row = RowOf(ioDialog, folder);
    if (row < 0) return last;
    emit ioDialog.Tree->doubleClicked(ioDialog.Model()->index(row, 0));
  }
  return last;
}

// The save dialog: into the folders, the name typed, OK.
inline void SaveName(const QString& iPath) {
  OnNextDialog([iPath](TServerFileDialog& d) {
    const QString name = EnterFolders(d, iPath);
    if (auto* edit = d.findChild<QLineEdit*>("EditName")) edit->setText(name);
    d.ButtonOK->click();
  });
}

// The open dialog: into the folders, the file picked, OK.
inline void OpenName(const QString& iPath) {
  OnNextDialog([iPath](TServerFileDialog& d) {
    const int row = RowOf(d, EnterFolders(d, iPath));
    if (row < 0) return;
    d.Tree->setCurrentIndex(d.Model()->index(row, 0));
    d.ButtonOK->click();
  });
}

inline void Cancel() {
  OnNextDialog([](TServerFileDialog& d) { d.ButtonCancel->click(); });
}

}  // namespace zelq::files::test
