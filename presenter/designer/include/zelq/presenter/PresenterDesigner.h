#pragma once
// The presenter's share of the designer (desktops): the database tree TWorkDatabase and the
// component palette TWorkObjects, both drag sources for the worksheets; the component menu
// PopupMenu; the grid dialog; and TPresenterDesigner, which holds the selection of the main
// window with its own clipboard (a text of its own, not the system's) and what the database
// tree and the files tree make when dropped. User-interface thread only.
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "zelq/client/Session.h"
#include "zelq/designer/DesignPopup.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/PaletteModel.h"
#include "zelq/model/Messenger.h"

class QToolBar;

namespace zelq::presenter {

std::vector<designer::TDatabaseDrop> PresenterDatabaseDrops();

// The number tag of a database tree node's kind (10 Calculation ... 20 Tree; -1 for others),
// and its picture in the "Menus" list.
int DatabaseNodeNumber(const QString& iKind);
int DatabaseNodeImage(const QString& iKind, bool iFixed);

class TPresenterDatabaseModel : public designer::TDatabaseDragModel {
  Q_OBJECT
public:
  enum { NumberRole = FixedRole + 1 };
  explicit TPresenterDatabaseModel(QObject* iParent = nullptr);
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  std::function<QIcon(int)> Picture;
};

// The tree of the logged-on database's tables, dimensions, calculations and scripts.
class TWorkDatabase : public QTreeView, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  TWorkDatabase(client::TSession& iSession, client::TConnection& iConnection, client::IRequestRunner& iRunner,
                std::function<bool()> iDesigner, QWidget* iParent = nullptr);
  TPresenterDatabaseModel* Model() const { return FModel; }
  // The tree anew from SHOW DATABASE TREE, after the session is checked.
  void UpdateDatabase();
  void Messenger(const model::TMessenger& iNotice) override;
  QToolBar* MenuBar = nullptr;  // the pane's bar, set by the main window

private:
  client::TSession& FSession;
  client::TConnection& FConnection;
  client::IRequestRunner& FRunner;
  std::function<bool()> FDesigner;
  TPresenterDatabaseModel* FModel;
};

// The component palette: four groups, each with its entries (number tag 50, the class word).
class TWorkObjects : public QTreeView, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  TWorkObjects(const model::TClassRegistry& iClasses, std::function<bool()> iDesigner,
               std::function<QIcon(int)> iPicture, QWidget* iParent = nullptr);
  designer::TPaletteModel* Model() const { return FModel; }
  void Fill();
  void Messenger(const model::TMessenger& iNotice) override;
  QToolBar* MenuBar = nullptr;

private:
  const model::TClassRegistry& FClasses;
  std::function<bool()> FDesigner;
  designer::TPaletteModel* FModel;
};

using TPresenterDesignerContext = designer::TDesignerContext;

class TPresenterDesigner : public QObject {
  Q_OBJECT
public:
  explicit TPresenterDesigner(TPresenterDesignerContext iContext, QObject* iParent = nullptr);
  ~TPresenterDesigner() override;
  designer::TDesignSelection& Selection() { return *FSelection; }
  designer::TDesignPopup& Popup() { return *FPopup; }
  // The designer's own clipboard.
  QString Clipboard() const { return FClipboard; }
  void SetClipboard(const QString& iText) { FClipboard = iText; }
  bool AskGridSize();

private:
  TPresenterDesignerContext FContext;
  QString FClipboard;
  std::unique_ptr<designer::TDesignSelection> FSelection;
  std::unique_ptr<designer::TDesignPopup> FPopup;
};

}  // namespace zelq::presenter
