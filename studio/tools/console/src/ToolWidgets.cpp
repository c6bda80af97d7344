/*
 * Builds the actions, bars, menu buttons and labelled lists of a tool window. Captions pass
 * through LnStr, and the object names are what findChild looks up. Helper widgets take a name
 * derived from their control's, ending in "Button" or "Label". Qt parents own what is created
 * here, so callers hold the returned pointers without deleting them.
 */
#include "zelq/studio/ToolWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;

QAction* ToolAction(QWidget* iOwner, const char* iName, const char* iText, const char* iKey, QToolBar* iBar) {
  auto* a = new QAction(LnStr(iText), iOwner);
  a->setObjectName(iName);
  if (iKey) a->setShortcut(QKeySequence(iKey));
  // Added to the owner itself, so the shortcut works even when no bar shows the action.
  iOwner->addAction(a);
  if (iBar) {
    iBar->addAction(a);
    if (QWidget* w = iBar->widgetForAction(a)) w->setObjectName(QString(iName) + "Button");
  }
  return a;
}

QToolBar* ToolBar(QWidget* iParent, const char* iName, const char* iText) {
  auto* bar = new QToolBar(LnStr(iText), iParent);
  bar->setObjectName(iName);
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return bar;
}

QToolButton* ToolMenuButton(QToolBar* iBar, const char* iName, const char* iText, QMenu* iMenu) {
  auto* b = new QToolButton(iBar);
  b->setObjectName(iName);
  b->setText(LnStr(iText));
  b->setAccessibleName(LnStr(iText));
  // setMenu takes no ownership: the menu stays with its own parent.
  b->setMenu(iMenu);
  b->setPopupMode(QToolButton::InstantPopup);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  iBar->addWidget(b);
  return b;
}

QComboBox* ToolBarList(QToolBar* iBar, const char* iName, const char* iText) {
  auto* label = new QLabel(LnStr(iText), iBar);
  label->setObjectName(QString(iName) + "Label");
  label->setContentsMargins(4, 0, 4, 0);
  iBar->addWidget(label);
  auto* list = new QComboBox(iBar);
  list->setObjectName(iName);
  list->setAccessibleName(LnStr(iText));
  iBar->addWidget(list);
  return list;
}

void NameBarButtons(QToolBar* iBar) {
  // Names that are already set stay, and widgets whose action has no name are passed over.
  for (QAction* a : iBar->actions())
    if (QWidget* w = iBar->widgetForAction(a); w && w->objectName().isEmpty() && !a->objectName().isEmpty())
      w->setObjectName(a->objectName() + "Button");
}

}  // namespace zelq::studio
