#pragma once
// Small windows that both programs open from their main menus: the about window. They free themselves when closed;
// tests find them by name and press their buttons. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <QRect>

#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zelq::widgets {

// Shift+F12 (Shift alone) gives a main window its design size back, 1100 by 800, in the normal
// state; true when the key was that one.
bool RestoreDesignSize(QWidget& iWindow, const QKeyEvent& iEvent);

// Where a window lies fully on the screen: its bottom no lower than the work area's, its top
// not above the desktop's, its right edge no further right than the desktop's and its left
// edge not left of it, in that order (a window larger than the desktop keeps its top left).
QRect KeepOnScreen(const QRect& iWindow, const QRect& iWorkArea, const QRect& iDesktop);
// KeepOnScreen with the window's screen, applied to its frame (title bar included).
void KeepFormOnScreen(QWidget& iWindow);

// A check box drawn as a switch, as the phone layout's windows show them.
void MakeSwitch(QWidget* iCheckBox);

// The about window: the program's name, "Version 3.9.0", the maker and Close (the three labels
// are never translated); Enter and Escape close it.
class TAboutDialog : public QDialog {
  Q_OBJECT
public:
  TAboutDialog(const QString& iFormName, const QString& iProduct, QWidget* iParent);
  QLabel *LabelApp, *LabelVersion, *LabelMaker;
  QPushButton* ButtonClose;
};

}  // namespace zelq::widgets
