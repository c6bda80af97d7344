/*
 * Feeds the designer's two drag sources and wires up the object that edits the presenter's main
 * window. Logon and logoff notices fill and clear the database tree and the palette, provided the
 * caller's designer predicate holds. A tree node's kind word decides its number, and the number
 * its picture. The designer packs its callbacks, drop rules and private clipboard into a
 * TDesignProgram; the selection is made from that first and the popup second, because the popup
 * refers to the selection.
 */
#include "zelq/presenter/PresenterDesigner.h"

#include <QHeaderView>
#include <QToolBar>

#include "Catalogue/Catalogue.h"
#include "Grid/GridDialog.h"
#include "zelq/client/Requests.h"
#include "zelq/presenter/PresenterKinds.h"

namespace zelq::presenter {

std::vector<designer::TDatabaseDrop> PresenterDatabaseDrops() {
  return components::DatabaseDrops(widgets::prPresenter);
}

int DatabaseNodeNumber(const QString& k) {
  static const std::pair<const char*, int> kNumbers[] = {
      {"Calculation", 10}, {"Dimension", 11}, {"Distribution", 12}, {"Double", 13}, {"Script", 15},
      {"String", 16},      {"Subtable", 17},  {"Subtree", 18},      {"Table", 19},  {"Tree", 20}};
  for (const auto& [kind, number] : kNumbers)
    if (k == kind) return number;
  // Header kinds are matched by prefix, the others by the whole word, case included; 14 is the
  // number the table above leaves free for them.
  return k.startsWith("Header") ? 14 : -1;
}

int DatabaseNodeImage(const QString& k, bool iFixed) {
  switch (DatabaseNodeNumber(k)) {
    case 10: return 10;
    // The only kind whose picture depends on iFixed.
    case 11: return iFixed ? 49 : 36;
    case 12: return 56;
    case 13: return 51;
    case 14: return 41;
    case 15: return 58;
    case 16: return 53;
    case 17: return 57;
    case 18: return 59;
    case 19: return 14;
    case 20: return 15;
    default: return -1;
  }
}

TPresenterDatabaseModel::TPresenterDatabaseModel(QObject* iParent)
    : TDatabaseDragModel({"Dimension", "Double", "String", "Subtable", "Subtree", "Table", "Tree"}, iParent) {}

int TPresenterDatabaseModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TPresenterDatabaseModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid()) return {};
  if (iRole == ImageRole || iRole == Qt::DecorationRole) {
    const int image = DatabaseNodeImage(iIndex.data(KindRole).toString(), iIndex.data(FixedRole).toBool());
    if (iRole == ImageRole) return image;
    // Covers both an unset Picture function and an unknown kind, whose -1 must not be passed to
    // it. ImageRole, in contrast, hands out the -1 as it is.
    return Picture && image >= 0 ? QVariant(Picture(image)) : QVariant();
  }
  if (iRole == NumberRole) return DatabaseNodeNumber(iIndex.data(KindRole).toString());
  return TDatabaseDragModel::data(iIndex, iRole);
}

// ---- database tree ----

TWorkDatabase::TWorkDatabase(client::TSession& iSession, client::TConnection& iConnection,
                             client::IRequestRunner& iRunner, std::function<bool()> iDesigner, QWidget* iParent)
    : QTreeView(iParent),
      FSession(iSession),
      FConnection(iConnection),
      FRunner(iRunner),
      FDesigner(std::move(iDesigner)),
      FModel(new TPresenterDatabaseModel(this)) {
  setObjectName("WorkDatabase");
  setModel(FModel);
  setHeaderHidden(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

void TWorkDatabase::UpdateDatabase() {
  // Painting stays off until the new tree is expanded, so the emptied one does not flicker. A
  // return added in between would have to turn it on again.
  setUpdatesEnabled(false);
  // Cleared before the session check, so a lost session or a failed request leaves an empty tree
  // and not the old one.
  FModel->Clear();
  if (FSession.CheckAlive()) {
    client::TCommand command(FConnection, true);
    command.Input() = client::DatabaseTreeRequest();
    if (FRunner.Run(command, true)) FModel->Load(command.Table());
  }
  // Opens the top level only; deeper nodes stay closed.
  for (int r = 0; r < FModel->rowCount(); ++r) expand(FModel->index(r, 0));
  setUpdatesEnabled(true);
}

void TWorkDatabase::Messenger(const model::TMessenger& iNotice) {
  // An unset predicate counts as no: the notice is then dropped, and the bar's buttons keep their
  // state too.
  if (!FDesigner || !FDesigner()) return;
  if (iNotice.Kind == model::mkDatabaseLogon || iNotice.Kind == model::mkDatabaseUpdate)
    UpdateDatabase();
  else if (iNotice.Kind == model::mkDatabaseLogoff)
    FModel->Clear();
  // Runs for every notice that gets this far, after any reload, and asks the connection itself
  // instead of going by the notice's kind.
  if (MenuBar)
    for (QAction* a : MenuBar->actions()) a->setEnabled(FConnection.Active());
}

// ---- palette ----

TWorkObjects::TWorkObjects(const model::TClassRegistry& iClasses, std::function<bool()> iDesigner,
                           std::function<QIcon(int)> iPicture, QWidget* iParent)
    : QTreeView(iParent),
      FClasses(iClasses),
      FDesigner(std::move(iDesigner)),
      FModel(new designer::TPaletteModel(false, iPicture, this)) {
  setObjectName("WorkObjects");
  setModel(FModel);
  setHeaderHidden(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

void TWorkObjects::Fill() {
  setUpdatesEnabled(false);
  FModel->Fill(FClasses, 41);
  expandAll();
  setUpdatesEnabled(true);
}

void TWorkObjects::Messenger(const model::TMessenger& iNotice) {
  if (!FDesigner || !FDesigner()) return;
  // An mkDatabaseUpdate notice does not refill the palette, since its entries come from the class
  // registry and not from the database.
  if (iNotice.Kind == model::mkDatabaseLogon)
    Fill();
  else if (iNotice.Kind == model::mkDatabaseLogoff)
    FModel->removeRows(0, FModel->rowCount());
  if (MenuBar)
    for (QAction* a : MenuBar->actions()) a->setEnabled(iNotice.Kind != model::mkDatabaseLogoff);
}

// ---- the designer of the main window ----

TPresenterDesigner::TPresenterDesigner(TPresenterDesignerContext iContext, QObject* iParent)
    : QObject(iParent), FContext(std::move(iContext)) {
  designer::TDesignProgram program;
  program.Presenter = true;
  program.Host = FContext.Host;
  // The callbacks capture this; they live in the selection, which this object owns and destroys
  // itself.
  program.ReadClipboard = [this] { return FClipboard; };
  program.WriteClipboard = [this](const QString& iText) { FClipboard = iText; };
  program.Inspect = FContext.Inspect;
  program.CloseEditors = FContext.CloseEditors;
  program.RefreshInspector = FContext.RefreshInspector;
  program.AskGridSize = [this] { return AskGridSize(); };
  program.DirectRefreshClasses = PresenterDirectClasses();
  program.DatabaseDrops = PresenterDatabaseDrops();
  program.FileClass = "TIntButton";
  program.FileSettings = {{"Action", "baOpen"}, {"Text", "{Caption}"}, {"Parameter1", "{Path}"}};
  // FPopup is still null here. The callback looks it up when called, so the selection can be built
  // before the popup it opens.
  program.OpenPopup = [this](model::TComponent& iControl, const QPoint& iAt) { FPopup->OpenPopup(iControl, iAt); };
  FSelection = std::make_unique<designer::TDesignSelection>(std::move(program), this);
  FPopup = std::make_unique<designer::TDesignPopup>("PopupMenu", designer::PresenterPopupRows(), *FSelection,
                                                    FContext.Window);
  // The plain pointer stays valid for the popup's whole life because the destructor releases the
  // popup first.
  designer::TDesignSelection* s = FSelection.get();
  FPopup->RunEdit = [s](const QString& iCommand) { s->RunEdit(iCommand); };
}

TPresenterDesigner::~TPresenterDesigner() {
  // The popup holds a reference to the selection and therefore has to go first.
  FPopup.reset();
  FSelection.reset();
}

bool TPresenterDesigner::AskGridSize() {
  // Without a LoadStore function the dialog starts from an empty store.
  client::TIniStore store = FContext.LoadStore ? FContext.LoadStore() : client::TIniStore();
  if (!components::RunGridDialog(store, true, FContext.Window)) return false;
  // Reached only when the dialog was not refused; without SaveStore the answer is still true, but
  // the store is dropped.
  if (FContext.SaveStore) FContext.SaveStore(store);
  return true;
}

}  // namespace zelq::presenter
