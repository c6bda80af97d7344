/*
 * Holds small helpers for windows: a key that restores a standard size, a correction for windows
 * lying off the screen, the About dialog and a switch look for check boxes. They share no state.
 * KeepFormOnScreen measures a live window and leaves the arithmetic to KeepOnScreen, which needs
 * only rectangles.
 */
#include "zelq/widgets/SmallDialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::widgets {

using model::LnStr;

bool RestoreDesignSize(QWidget& iWindow, const QKeyEvent& iEvent) {
  // Shift must be the only modifier, so Ctrl+Shift+F12 is left to the caller, which passes on a
  // key answered with false.
  if (iEvent.key() != Qt::Key_F12 || iEvent.modifiers() != Qt::ShiftModifier) return false;
  // Leaves the maximized or full-screen state first, so that the size applies to a normal window.
  iWindow.showNormal();
  iWindow.resize(1100, 800);
  return true;
}

QRect KeepOnScreen(const QRect& iWindow, const QRect& iWorkArea, const QRect& iDesktop) {
  int top = iWindow.y(), left = iWindow.x();
  // The bottom edge is held to the work area, the others to the desktop. With a work area 1040
  // high from 0, a window at 900 and 300 high moves to 740.
  if (top + iWindow.height() > iWorkArea.y() + iWorkArea.height())
    top = iWorkArea.y() + iWorkArea.height() - iWindow.height();
  // Tested last so that the top wins: a window 1200 high would start at -160 there and is put back
  // to 0.
  if (top < iDesktop.y()) top = iDesktop.y();
  // Measured against the whole desktop, so a window may reach across two screens side by side.
  if (left + iWindow.width() > iDesktop.x() + iDesktop.width())
    left = iDesktop.x() + iDesktop.width() - iWindow.width();
  if (left < iDesktop.x()) left = iDesktop.x();
  return {left, top, iWindow.width(), iWindow.height()};
}

void KeepFormOnScreen(QWidget& iWindow) {
  const QScreen* screen = iWindow.screen();
  if (!screen) return;
  // The frame counts, title bar included: its top must lie on the desktop. move() places the
  // frame, so the client area keeps its size.
  const QRect frame = iWindow.frameGeometry();
  const QRect kept = KeepOnScreen(frame, screen->availableGeometry(), screen->virtualGeometry());
  if (kept.topLeft() != frame.topLeft()) iWindow.move(iWindow.pos() + (kept.topLeft() - frame.topLeft()));
}

TAboutDialog::TAboutDialog(const QString& iFormName, const QString& iProduct, QWidget* iParent) : QDialog(iParent) {
  Named(this, iFormName, "About");
  setWindowTitle(LnStr("About"));
  // CommandAbout keeps no pointer to the dialog, so it deletes itself when closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  LabelApp = Named(new QLabel(iProduct), "LabelApp", iProduct);
  QFont bold = LabelApp->font();
  bold.setBold(true);
  LabelApp->setFont(bold);
  LabelVersion = Named(new QLabel("Version 3.9.0"), "LabelVersion", "Version 3.9.0");
  LabelMaker = Named(new QLabel("Zelq"), "LabelMaker", "Zelq");
  layout->addWidget(LabelApp);
  layout->addWidget(LabelVersion);
  layout->addWidget(LabelMaker);
  ButtonClose = Named(new QPushButton(LnStr("Close")), "ButtonClose", "Close");
  ButtonClose->setDefault(true);
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  setFixedSize(272, 112);
}

// The knob is only a gradient within the 44px indicator: its centre lies at 0.27, about 12px from
// the left, and when checked at 0.73, about 12px from the right.
void MakeSwitch(QWidget* iCheckBox) {
  // A track with a knob in place of the box.
  iCheckBox->setStyleSheet(
      "QCheckBox { spacing: 12px; min-height: 48px; }"
      "QCheckBox::indicator { width: 44px; height: 24px; border-radius: 12px; border: 1px solid #909090; "
      "background: qradialgradient(cx:0.27, cy:0.5, radius:0.23, fx:0.27, fy:0.5, stop:0 #ffffff, stop:0.9 #ffffff, "
      "stop:1 #d0d0d0); }"
      "QCheckBox::indicator:checked { border: 1px solid #2a7bd6; background: qradialgradient(cx:0.73, cy:0.5, "
      "radius:0.23, fx:0.73, fy:0.5, stop:0 #ffffff, stop:0.9 #ffffff, stop:1 #3d8ee6); }");
  iCheckBox->setProperty("Switch", true);
}

}  // namespace zelq::widgets
