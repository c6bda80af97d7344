#pragma once
// The designer's context menu of a component: one shared menu whose entries are rows (the
// studio's TDesignPopupMenu, the presenter's PopupMenu). An entry is shown when the
// component's IntOptions hold its flag (the flag is looked for anywhere in the text, so
// "ioEdit" is met by "ioEditCut"); entries marked Design also need design mode on an unlocked
// worksheet; an entry may further need a component of a class on the worksheet. The menu
// pops up only when an entry other than a separator is shown.
//
// Cut, Copy, Paste, Duplicate and Clear go to RunEdit (the studio posts them as its private
// messages, the presenter runs them at once); Connect and Disconnect set the component's
// Active through the frame; every other command is the component's DesignCommand.
// User-interface thread only.
#include <QMenu>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "zelq/model/Component.h"

namespace zelq::designer {

class TDesignSelection;

struct TPopupRow {
  QString Name;     // the action's objectName
  QString Caption;  // untranslated; a separator's may be empty
  QString Flag;     // the IntOptions flag without "io"; empty: always
  bool Design = false;
  QString Command{};     // what the entry runs; empty for a separator or a sub-menu
  QString Menu{};        // the sub-menu it lies in (its row's Name); empty: the menu itself
  // Shown only while the worksheet holds a component whose kind names the command among its
  // InsertTargets.
  bool NeedsTarget = false;
  enum { rkAction, rkSeparator, rkSubMenu } Kind = rkAction;
  bool BeginGroup = false;  // a line before it when it is shown
  QString Suffix{};         // put after the translated caption (" 1" of "Level 1")
};

// The studio's TDesignPopupMenu and the presenter's PopupMenu.
std::vector<TPopupRow> StudioPopupRows();
std::vector<TPopupRow> PresenterPopupRows();

class TDesignPopup : public QMenu {
  Q_OBJECT
public:
  TDesignPopup(const QString& iName, std::vector<TPopupRow> iRows, TDesignSelection& iSelection,
               QWidget* iParent = nullptr);
  // The entries shown for the component; false when no entry but separators would show.
  bool Prepare(model::TComponent& iControl);
  // Prepare, then pop up at iAt (global) when something shows.
  void OpenPopup(model::TComponent& iControl, const QPoint& iAt);
  model::TComponent* Control() const { return FControl; }
  QAction* ActionOf(const QString& iName) const;
  // The names of the entries shown now, in menu order.
  QStringList Shown() const;
  // Runs a command on the menu's component, as its entry does.
  void Run(const QString& iCommand);
  std::function<void(const QString&)> RunEdit;

private:
  TDesignSelection& FSelection;
  std::vector<TPopupRow> FRows;
  std::map<QString, QAction*> FActions;     // by row name
  std::map<QString, QAction*> FGroupLines;  // the lines before BeginGroup rows
  QPointer<model::TComponent> FControl;
};

}  // namespace zelq::designer
