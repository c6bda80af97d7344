/*
 * Builds a window's menus, commands, key actions and icon bars from one table of rows. Build goes
 * through the rows in order and files each action under its name; Update, ApplyPictures and
 * TIconBar::SetEntries look the actions up by that name, so Build has to run first. Menu entries
 * and bar buttons share the same QAction, so a change of state or picture reaches both.
 */
#include "zelq/widgets/Actions.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "zelq/model/Language.h"

namespace zelq::widgets {

using model::LnStr;

TActionTable::TActionTable(TPictureList iPictures, std::vector<TActionRow> iRows, QObject* iParent)
    : QObject(iParent), FPictures(iPictures), FRows(std::move(iRows)) {}

// The pointer leads into FRows, so it must not outlive the table; an unknown name gives null.
const TActionRow* TActionTable::Row(const QString& iName) const {
  for (const TActionRow& row : FRows)
    if (row.Name == iName) return &row;
  return nullptr;
}

void TActionTable::Build(QMainWindow& ioWindow) {
  for (const TActionRow& row : FRows) {
    // Menus are found only once built, so a menu's row has to come before the rows it holds.
    // Otherwise a command goes to the window itself, a menu to the menu bar, and a separator is
    // dropped.
    QMenu* in = row.Menu.isEmpty() ? nullptr : Menu(row.Menu);
    QAction* action = nullptr;
    switch (row.Kind) {
      case akMenu:
      case akPopup: {
        QMenu* menu = row.Kind == akPopup ? new QMenu(&ioWindow)
                      : in                ? in->addMenu(LnStr(row.Caption))
                                          : ioWindow.menuBar()->addMenu(LnStr(row.Caption));
        menu->setObjectName(row.Name);
        menu->setAccessibleName(row.Caption.isEmpty() ? row.Name : row.Caption);
        FMenus[row.Name] = menu;
        action = menu->menuAction();
        break;
      }
      case akSeparator: action = in ? in->addSeparator() : nullptr; break;
      case akCommand:
      case akCheck:
      case akKey:
        action = new QAction(LnStr(row.Caption), in ? static_cast<QObject*>(in) : &ioWindow);
        if (in)
          in->addAction(action);
        else
          ioWindow.addAction(action);
        action->setCheckable(row.Kind == akCheck);
        if (!row.Shortcut.isEmpty()) action->setShortcut(QKeySequence(row.Shortcut));
        // With the table as context, the handlers are no longer called once the table is
        // destroyed.
        if (row.Handler) connect(action, &QAction::triggered, this, [handler = row.Handler] { handler(); });
        break;
    }
    if (!action) continue;
    action->setObjectName(row.Name);
    if (row.Picture >= 0) action->setIcon(Picture(FPictures, row.Picture));
    // The hint; an entry's own shortcut follows it, as tool bars show it.
    QString hint = LnStr(row.Hint.isEmpty() ? row.Caption : row.Hint);
    if (!row.Shortcut.isEmpty()) hint += " (" + QKeySequence(row.Shortcut).toString(QKeySequence::NativeText) + ")";
    if (row.Kind != akSeparator) action->setToolTip(hint);
    FActions[row.Name] = action;
  }
}

QAction* TActionTable::Action(const QString& iName) const {
  const auto found = FActions.find(iName);
  return found == FActions.end() ? nullptr : found->second;
}

QMenu* TActionTable::Menu(const QString& iName) const {
  const auto found = FMenus.find(iName);
  return found == FMenus.end() ? nullptr : found->second;
}

// For a menu's row the action is the menu's own, so hiding it hides the whole menu.
void TActionTable::Update(TState iState) {
  for (const TActionRow& row : FRows) {
    QAction* a = Action(row.Name);
    if (!a) continue;
    const bool visible = Holds(iState, row.Visible), enabled = Holds(iState, row.Enabled);
    if (a->isVisible() != visible) a->setVisible(visible);
    if (a->isEnabled() != enabled) a->setEnabled(enabled);
  }
}

// Sets the icons again from the same numbers, so that they show what Picture gives now; a negative
// number means no picture.
void TActionTable::ApplyPictures() {
  for (const TActionRow& row : FRows)
    if (QAction* a = Action(row.Name); a && row.Picture >= 0) a->setIcon(Picture(FPictures, row.Picture));
}

TIconBar::TIconBar(const QString& iName, const QString& iCaption, int iButtonSize, bool iKeepGaps, QWidget* iParent)
    : QToolBar(LnStr(iCaption), iParent), FSize(iButtonSize), FKeepGaps(iKeepGaps) {
  setObjectName(iName);
  setAccessibleName(iCaption);
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  // 16-pixel pictures in buttons of 25, 22-pixel ones in larger buttons.
  const int icon = iButtonSize >= 30 ? 22 : 16;
  setIconSize({icon, icon});
  setContentsMargins(0, 0, 0, 0);
  layout()->setContentsMargins(0, 0, 0, 0);
  layout()->setSpacing(0);
}

// Needed where buttons are placed by hand: a tool bar hides the buttons of hidden actions itself,
// a plain widget does not.
void TIconBar::Follow(QToolButton* iButton, QAction* iAction) {
  iButton->setVisible(iAction->isVisible());
  connect(iAction, &QAction::changed, iButton, [iButton, iAction] { iButton->setVisible(iAction->isVisible()); });
}

void TIconBar::SetEntries(const TActionTable& iTable, const std::vector<QString>& iNames) {
  std::vector<QAction*> actions;
  // Names without an action are passed over and take up no place in the bar.
  for (const QString& name : iNames)
    if (QAction* a = iTable.Action(name)) actions.push_back(a);
  if (FKeepGaps) {
    FPlace = new QWidget(this);
    FPlace->setObjectName(objectName() + "Place");
    // Room for all entries, shown or not: four of 25 pixels take 100, the third stands at 50, and
    // a hidden one leaves its place empty.
    FPlace->setFixedSize(FSize * int(actions.size()), FSize);
    addWidget(FPlace);
  }
  for (std::size_t i = 0; i < actions.size(); ++i) {
    QAction* a = actions[i];
    QToolButton* button = nullptr;
    if (FKeepGaps) {
      button = new QToolButton(FPlace);
      button->setDefaultAction(a);
      button->setAutoRaise(true);
      button->setIconSize(iconSize());
      button->setGeometry(int(i) * FSize, 0, FSize, FSize);
      Follow(button, a);
    } else {
      addAction(a);
      button = qobject_cast<QToolButton*>(widgetForAction(a));
      // A separator's widget is no QToolButton, so it stays in the bar but gets no size, name or
      // entry in FButtons.
      if (!button) continue;
      button->setFixedSize(FSize, FSize);
    }
    QString name = a->objectName();
    // "MenuSave" gives "IconSave"; a name without the prefix is kept whole.
    if (name.startsWith("Menu")) name = name.mid(4);
    button->setObjectName("Icon" + name);
    button->setAccessibleName(a->toolTip());
    FButtons.push_back(button);
  }
  setFixedHeight(FSize + (FKeepGaps ? 0 : 2));
}

}  // namespace zelq::widgets
