#pragma once
// The studio's share of the designer: its rules for the shared selection (the system
// clipboard, what the database tree and the files pane make when dropped), the component
// palette pane TWorkObjectsFrame, the context menu TDesignPopupMenu, the grid dialog it asks,
// and TStudioDesigner, which holds them for the main window: the selection attached to the
// page control, the Edit commands as the private messages 11031 to 11035, and the rules the
// page control follows for a design change (AddModified, AddUndo, Undo, Redo).
// User-interface thread only.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "zelq/designer/DesignPopup.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/PaletteModel.h"
#include "zelq/designer/PrivateMessages.h"
#include "zelq/model/Messenger.h"

class QAction;
class QToolBar;
class QTreeView;

namespace zelq::studio {

// What the database tree, the database manager's grids and the files pane make when dropped.
std::vector<designer::TDatabaseDrop> StudioDatabaseDrops();
// The node kinds of the database tree that can be dragged onto a worksheet.
QStringList StudioDatabaseDragKinds();

// The component palette pane: a tree of the four groups (Kind, Name, Caption) under a bar
// "Objects" with Expand and Collapse, filled for designers while logged on.
class TWorkObjectsFrame : public QWidget, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  // iDesigner: the user has designer rights; iLoggedOn: a session is open.
  TWorkObjectsFrame(std::function<bool()> iDesigner, std::function<bool()> iLoggedOn,
                    std::function<QIcon(int)> iPicture, QWidget* iParent = nullptr);
  QTreeView* Tree() const { return FTree; }
  designer::TPaletteModel* Model() const { return FModel; }
  // The focused entry's name; false (and empty) for a group or nothing.
  bool FocusedName(QString& oName) const;
  void Messenger(const model::TMessenger& iNotice) override;
  void ExpandAll();
  void CollapseAll();
  QAction* MenuObjectsExpand = nullptr;
  QAction* MenuObjectsCollapse = nullptr;

private:
  void UpdateButtons();
  std::function<bool()> FDesigner, FLoggedOn;
  QTreeView* FTree = nullptr;
  designer::TPaletteModel* FModel = nullptr;
};

// The shared context menu of the worksheet components.
class TDesignPopupMenu : public designer::TDesignPopup {
  Q_OBJECT
public:
  TDesignPopupMenu(designer::TDesignSelection& iSelection, designer::TPrivateMessages& iMessages,
                   QWidget* iParent = nullptr);
};

using TStudioDesignerContext = designer::TDesignerContext;

class TStudioDesigner : public QObject {
  Q_OBJECT
public:
  explicit TStudioDesigner(TStudioDesignerContext iContext, QObject* iParent = nullptr);
  ~TStudioDesigner() override;
  designer::TDesignSelection& Selection() { return *FSelection; }
  designer::TPrivateMessages& Messages() { return FMessages; }
  TDesignPopupMenu& Popup() { return *FPopup; }
  // Cut, Copy, Paste, Duplicate, Clear: posted, run after the current handler.
  void PostEdit(const QString& iCommand);
  // The grid dialog before a new grid: false when cancelled.
  bool AskGridSize();

private:
  TStudioDesignerContext FContext;
  designer::TPrivateMessages FMessages;
  std::unique_ptr<designer::TDesignSelection> FSelection;
  std::unique_ptr<TDesignPopupMenu> FPopup;
};

}  // namespace zelq::studio
