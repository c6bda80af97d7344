#pragma once
// The bars of the studio's tool and data windows, built alike: named actions (their shortcuts
// reaching the window), bars that stay where they are, menu buttons and labelled lists on a
// bar, and every bar button named after its action, so the test driver reaches them.
// User-interface thread only.
class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace zelq::studio {

// Belongs to iOwner; on iBar too when given.
QAction* ToolAction(QWidget* iOwner, const char* iName, const char* iText, const char* iKey = nullptr,
                    QToolBar* iBar = nullptr);
QToolBar* ToolBar(QWidget* iParent, const char* iName, const char* iText);
QToolButton* ToolMenuButton(QToolBar* iBar, const char* iName, const char* iText, QMenu* iMenu);
// A label with the text, then the list named iName.
QComboBox* ToolBarList(QToolBar* iBar, const char* iName, const char* iText);
// Each button of an action without a name of its own gets the action's name and "Button".
void NameBarButtons(QToolBar* iBar);

}  // namespace zelq::studio
