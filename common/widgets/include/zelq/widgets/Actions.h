#pragma once
// The menus, tool bars and keys of a main window as rows: one row per menu, menu entry,
// separator or window key, with its objectName, caption, shortcut, picture, hint, the rules of
// its visibility and enabled state over the program's state, and its handler. The window's
// menus, its icon bar and its keys are built from the rows, in row order, and updating the menus
// is evaluating the rules. One table per program (StudioActions.cpp, PresenterActions.cpp):
//   {akCommand, "MenuFileNew", "MenuFile", "New", "Ctrl+N", 17, {}, sfDesignMode, sfLoggedOn,
//    [&w] { w.CommandNew(); }},
// reads: the entry "New" of the menu MenuFile, Ctrl+N, picture 17, hint "New", shown in design
// mode, enabled while logged on. Built once per window on the user-interface thread.
#include <QObject>
#include <QString>
#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

#include "zelq/widgets/Pictures.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;

namespace zelq::widgets {

// What the rules test: the program's state as flags. A rule holds the flags it needs; it is met
// when the state has all of them (no flag: always).
enum TStateFlag : unsigned {
  sfLoggedOn = 1u << 0,
  sfDesignMode = 1u << 1,
  sfDesigner = 1u << 2,           // logged on with the designer right
  sfAdmin = 1u << 3,              // logged on with administrator rights
  sfMayChangePassword = 1u << 4,  // logged on, no network domain, neither SYS nor DEMO
  sfWorksheet = 1u << 5,          // a worksheet is focused
  sfModified = 1u << 6,           // the focused worksheet has unsaved changes
  sfNever = 1u << 31,             // no state holds it: what is never enabled (separators)
};
using TState = unsigned;
inline bool Holds(TState iState, TState iRule) { return (iState & iRule) == iRule; }

enum TActionKind {
  akMenu,       // a menu of the menu bar, or a sub-menu of the menu named in Menu
  akPopup,      // a context menu of its own, not on the menu bar
  akCommand,    // an entry
  akCheck,      // an entry with a check mark
  akSeparator,  // a line between entries
  akKey,        // a key of the window that no menu shows (Delete)
};

struct TActionRow {
  // The columns in order; those left out at the end take their defaults.
  TActionRow(TActionKind iKind, QString iName, QString iMenu = {}, QString iCaption = {}, QString iShortcut = {},
             int iPicture = -1, QString iHint = {}, unsigned iVisible = 0, unsigned iEnabled = 0,
             std::function<void()> iHandler = {})
      : Kind(iKind),
        Name(std::move(iName)),
        Menu(std::move(iMenu)),
        Caption(std::move(iCaption)),
        Shortcut(std::move(iShortcut)),
        Picture(iPicture),
        Hint(std::move(iHint)),
        Visible(iVisible),
        Enabled(iEnabled),
        Handler(std::move(iHandler)) {}
  TActionKind Kind = akCommand;
  QString Name;      // objectName
  QString Menu;      // the menu row it sits in; empty: the menu bar (menus), the window (keys)
  QString Caption;   // English; shown translated
  QString Shortcut;  // a key sequence ("Ctrl+N", "F5"); empty: none
  int Picture = -1;  // index in the program's picture list; -1: none
  QString Hint;      // the tool tip; empty: the caption
  TState Visible = 0;
  TState Enabled = 0;
  std::function<void()> Handler;
};

class TActionTable : public QObject {
  Q_OBJECT
public:
  TActionTable(TPictureList iPictures, std::vector<TActionRow> iRows, QObject* iParent = nullptr);
  const std::vector<TActionRow>& Rows() const { return FRows; }
  const TActionRow* Row(const QString& iName) const;
  TPictureList Pictures() const { return FPictures; }

  // The menus into the window's menu bar, the pop-up menus and the keys onto the window.
  void Build(QMainWindow& ioWindow);
  QAction* Action(const QString& iName) const;
  QMenu* Menu(const QString& iName) const;
  // Every row's visibility and enabled state by its rules; each is set only when it changes.
  void Update(TState iState);
  // The pictures anew from the set in use (the dark set came or went).
  void ApplyPictures();

private:
  TPictureList FPictures;
  std::vector<TActionRow> FRows;
  std::map<QString, QAction*> FActions;  // every row's action (a menu's: its menu action)
  std::map<QString, QMenu*> FMenus;
};

// An icon bar: one icon button per entry, each following its entry's visibility, enabled state,
// picture and hint (with the shortcut). With kept gaps every button keeps its place (its
// position in the bar times its width), so hidden ones leave their gap; without, the bar closes
// up as tool bars do.
class TIconBar : public QToolBar {
  Q_OBJECT
public:
  TIconBar(const QString& iName, const QString& iCaption, int iButtonSize, bool iKeepGaps, QWidget* iParent);
  // The entries of the table in this order; a name the table lacks is left out.
  void SetEntries(const TActionTable& iTable, const std::vector<QString>& iNames);
  std::vector<QToolButton*> Buttons() const { return FButtons; }

private:
  void Follow(QToolButton* iButton, QAction* iAction);
  int FSize;
  bool FKeepGaps;
  QWidget* FPlace = nullptr;
  std::vector<QToolButton*> FButtons;
};

}  // namespace zelq::widgets
