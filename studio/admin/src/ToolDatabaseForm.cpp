/*
 * Builds and runs the manager window: a tab with a grid for each kind of database object, and a
 * tab with the file tree. Static tables describe the pages and their menu entries; the constructor
 * turns them into actions, and RunAction and RunFilesAction carry them out by opening a window or
 * sending a request, then reload what may have changed. Names chosen in those windows come back
 * through the shared DialogResultText. Opening a window or sending a request can outlive the form,
 * so the code holds a QPointer to it and tests that before going on. ShowToolDatabasePage creates
 * the single form and LoadDatabase fills it page by page.
 */
#include "zelq/studio/ToolDatabaseForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/FileLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using client::TManagerPage;
using model::LnStr;
using widgets::Named;

namespace {

const QString kSection = "Form\\ToolDatabaseForm";
const QString kEdited = "TToolDatabaseForm";

// The QPointer turns null by itself when the form is deleted, so nobody has to reset it. It is
// returned by reference because ShowToolDatabasePage assigns the new form through it.
QPointer<TToolDatabaseForm>& Single() {
  static QPointer<TToolDatabaseForm> form;
  return form;
}
// Kept apart from Single(): closeEvent clears this flag at once, while the form object still
// exists until its deferred deletion.
bool FOpen = false;

// Caption is the untranslated word. It goes into object names and, through the grid's name, into
// the key of the saved columns; only the tab text is translated.
struct TPageRow {
  const char* Caption;  // the tab, its bar and its grid: "Tab" / "Bar" / "Grid" + caption + "View"
  std::vector<TAdminColumn> Columns;
};

// iFirst is taken by value, so the added columns go into a copy and the caller's list stays as it
// was.
std::vector<TAdminColumn> With(std::vector<TAdminColumn> iFirst, std::initializer_list<TAdminColumn> iMore) {
  iFirst.insert(iFirst.end(), iMore);
  return iFirst;
}

// The position of a row is its page number: the constructor casts the index to TManagerPage and
// stores the grid under it. A new row must therefore stand where the enum has its page.
const std::vector<TPageRow>& PageRows() {
  static const std::vector<TPageRow> kRows = {
      {"Dimensions", With(NameAndCaptions("Dimension", "Dimension"),
                          {{"StandardAttributes", "Standard Attributes", ctLines, true, true, "StandardAttributes"},
                           {"Items", "Items", ctCount},
                           {"Trees", "Trees", ctCount},
                           {"Distributions", "Distributions", ctCount},
                           {"Fixed", "Fixed", ctCheck}})},
      {"Tables", With(NameAndCaptions("Table", "Table"), {{"Records", "Records", ctCount},
                                                          {"Cells", "Cells", ctCount},
                                                          {"Subtables", "Subtables", ctCount},
                                                          {"Visual", "Visual Script", ctCheck},
                                                          {"Derivation", "Derivation", ctCheck}})},
      {"Links", With(NameAndCaptions("Link", "Link"), {{"Source", "Source"},
                                                       {"Destination", "Destination"},
                                                       {"Fields", "Fields", ctCount},
                                                       {"Derivation", "Derivation", ctCheck}})},
      {"Calculations", With(NameAndCaptions("Calculation", "Calculation"), {{"Steps", "Steps", ctCount}})},
      {"Scripts", With(NameAndCaptions("Script", "Script"), {{"Language", "Language"}})},
      {"Users",
       {{"User", "User"},
        {"Active", "Active", ctYesNo, true, false, "Active"},
        {"Domain", "Domain", ctText, true, false, "Domain"},
        {"", "Kind", ctRoleKind, true, false, "Kind"},
        {"Role", "Role", ctText, true, false, "Role"},
        {"Fixed", "Fixed", ctCheck},
        {"Worksheet", "Worksheet", ctText, true, false, "Worksheet"}}},
      {"Roles",
       {{"Role", "Role"},
        {"", "Kind", ctRoleKind, true, false, "Kind"},
        {"Worksheet", "Worksheet", ctText, true, false, "Worksheet"}}},
  };
  return kRows;
}

// Without an installed Admin service the user counts as no administrator, which hides the Users
// and Roles pages and keeps them from loading.
bool IsAdmin() { return AdminServices().Admin && AdminServices().Admin(); }

using client::mpCalculations;
using client::mpDimensions;
using client::mpLinks;
using client::mpRoles;
using client::mpScripts;
using client::mpTables;
using client::mpUsers;

// What an entry of a page works on and what it does.
enum TActionKind {
  akOpen,      // the focused record's window (New: none focused)
  akNew,       // a new object's window; on OK a new record filled from the server
  akEditOpen,  // the focused record's edit window; on OK the record refreshed
  akSelected,  // a request on the selected records, asked first
  akDelete,    // the same; on success the records go, else the page is reloaded
  akOpenAll,   // a window of the selected records' names
  akCopy,      // the focused record's copy window; on OK a new record filled from the server
};

// What an entry checks before its window opens.
enum TEntryCheck {
  ecNone,
  ecNotFixed,         // "User is fixed." for a fixed user
  ecUserPermissions,  // neither Sys nor an administrator among the selected users
};

// Page and Item together are the key by which RunAction finds a row. Most rows are filled by
// position, so a new field belongs at the end or every such row shifts. Texts that do not apply
// are "" and not null, because UpdateEntries reads Window[0].
struct TActionRow {
  TManagerPage Page;
  const char* Item;
  TActionKind Kind;
  const char* Window;                // the opener table's row
  const char* Command;               // the request of a selected kind
  const char* Question;              // asked first
  // These pages are reloaded even when the window was cancelled or the request failed. RunAction
  // leaves before that point when a needed focus or selection is missing, a check refuses, or the
  // question is declined.
  std::vector<TManagerPage> Always;  // reloaded whatever happened
  bool Bar = true, Popup = true, SeparatorBefore = false, PopupSeparatorBefore = false;
  TEntryCheck Check = ecNone;
  bool RoleChoices = false;  // on OK the Users page's role choices come anew
  bool ShowCommand = false;  // the window offers its "Show Command" entry
};

// The pages' entries in menu order. Entries whose window is not installed are disabled.
const std::vector<TActionRow>& ActionRows() {
  // The vector is static because the constructor's lambdas keep references to its rows; they must
  // stay at the same address as long as a form exists.
  static const std::vector<TActionRow> kRows = {
      {mpDimensions, "New", akNew, "DatabaseDimensionForm.LoadNewDimension", "", "", {}, true, false},
      {mpDimensions, "Edit", akEditOpen, "DatabaseDimensionForm.LoadEditDimension", "", "", {}},
      {mpDimensions,
       "Clean",
       akSelected,
       "",
       "CLEAN DIMENSION",
       "Delete unused items?",
       {mpDimensions, mpTables, mpLinks}},
      {mpDimensions, "Empty", akSelected, "", "CLEAR DIMENSION", "Delete all items?", {mpDimensions, mpTables}},
      {mpDimensions,
       "Delete",
       akDelete,
       "",
       "DELETE DIMENSION",
       "Delete dimension?",
       {mpTables, mpLinks, mpCalculations}},
      {mpDimensions, "Create several", akOpen, "DatabaseNewDimensionsForm", "", "", {mpDimensions}, true, false, true},
      {mpDimensions,
       "Items",
       akOpen,
       "DatabaseItemsForm.LoadDimension",
       "",
       "",
       {mpDimensions, mpTables, mpLinks},
       true,
       true,
       true,
       true},
      {mpDimensions, "Trees", akOpen, "DatabaseTreesForm.LoadDimension", "", "", {mpDimensions}},
      {mpDimensions, "Distributions", akOpen, "DatabaseDistributionsForm.LoadDimension", "", "", {mpDimensions}},
      {mpDimensions,
       "Tables",
       akOpenAll,
       "DatabaseDimensionTablesForm.LoadDimensions",
       "",
       "",
       {},
       true,
       true,
       true,
       true},
      {mpDimensions,
       "Import",
       akOpen,
       "DatabaseImportDimensionForm.LoadDimension",
       "",
       "",
       {mpDimensions},
       true,
       true,
       true},
      {mpDimensions, "Export", akOpen, "DatabaseExportForm.ExportDimension", "", "", {}, true, false},
      {mpTables, "New", akNew, "DatabaseTableForm.LoadNewTable", "", "", {mpDimensions}, true, false},
      {mpTables, "Edit", akEditOpen, "DatabaseTableForm.LoadEditTable", "", "", {mpLinks}},
      {mpTables, "Clean", akSelected, "", "CLEAN TABLE", "Delete empty records?", {mpTables}},
      {mpTables, "Empty", akSelected, "", "CLEAR TABLE", "Delete all records?", {mpTables}},
      {mpTables, "Delete", akDelete, "", "DELETE TABLE", "Delete table?", {mpLinks, mpCalculations}},
      {mpTables, "Subtables", akOpen, "DatabaseSubtablesForm.LoadTable", "", "", {mpTables}, true, true, true, true},
      {mpTables, "Visual Script", akOpen, "EditorVisualScriptForm.LoadTable", "", "", {mpTables}, true, true, true},
      {mpTables, "Preview", akOpen, "DataPreviewForm.LoadTable", "", "", {mpTables}, true, true, true, true},
      {mpTables, "Input", akOpen, "DataInputForm.LoadTable", "", "", {mpTables}},
      {mpTables,
       "Import",
       akOpen,
       "DatabaseImportTableForm.LoadTable",
       "",
       "",
       {mpDimensions, mpTables},
       true,
       true,
       true,
       true},
      {mpTables, "Export", akOpen, "DatabaseExportForm.ExportTable", "", "", {}, true, false},
      {mpLinks, "New", akNew, "DatabaseLinkForm.LoadNewLink", "", "", {mpTables}, true, false},
      {mpLinks, "Edit", akEditOpen, "DatabaseLinkForm.LoadEditLink", "", "", {mpTables}},
      {mpLinks, "Delete", akDelete, "", "DELETE LINK", "Delete link?", {mpTables}},
      // Rules and access: calculations, scripts, users and roles.
      {mpCalculations, "New", akNew, "DatabaseCalculationForm.LoadNewCalculation", "", "", {}, true, false},
      {mpCalculations, "Edit", akEditOpen, "DatabaseCalculationForm.LoadEditCalculation", "", "", {}},
      {mpCalculations, "Copy", akCopy, "DatabaseCopyCalculationForm.LoadCalculation", "", "", {}},
      {mpCalculations, "Delete", akDelete, "", "DELETE CALCULATION", "Delete calculation?", {}},
      {mpCalculations,
       "Filters",
       akOpen,
       "DatabaseCalculationFiltersForm.LoadCalculation",
       "",
       "",
       {},
       true,
       true,
       true,
       true},
      {mpCalculations, "Steps", akOpen, "DatabaseStepsForm.LoadCalculation", "", "", {mpCalculations}},
      {.Page = mpCalculations,
       .Item = "Run",
       .Kind = akOpen,
       .Window = "DatabaseCalculationRunForm.LoadCalculation",
       .Command = "",
       .Question = "",
       .Always = {},
       .SeparatorBefore = true,
       .PopupSeparatorBefore = true,
       .ShowCommand = true},
      {mpScripts, "New", akNew, "DatabaseScriptForm.LoadNewScript", "", "", {}, true, false},
      {mpScripts, "Edit", akEditOpen, "DatabaseScriptForm.LoadEditScript", "", "", {}},
      {mpScripts, "Copy", akCopy, "DatabaseCopyScriptForm.LoadScript", "", "", {}},
      {mpScripts, "Delete", akDelete, "", "DELETE SCRIPT", "Delete script?", {}},
      {mpScripts, "Text", akOpen, "DatabaseScriptTextForm.LoadScript", "", "", {}, true, true, true, true},
      {.Page = mpScripts,
       .Item = "Run",
       .Kind = akOpen,
       .Window = "DatabaseScriptRunForm.LoadScript",
       .Command = "",
       .Question = "",
       .Always = {},
       .ShowCommand = true},
      {mpUsers, "New", akNew, "DatabaseUserForm.LoadNewUser", "", "", {}, true, false},
      {mpUsers, "Edit", akEditOpen, "DatabaseUserForm.LoadEditUser", "", "", {}, true, true, false, false, ecNotFixed},
      // A fixed user is copied too.
      {mpUsers, "Copy", akCopy, "DatabaseCopyUserForm.LoadUser", "", "", {}},
      {mpUsers, "Delete", akDelete, "", "DELETE USER", "Delete user?", {}},
      {mpUsers, "Password", akOpen, "DatabasePasswordForm.LoadUser", "", "", {}, true, true, true, true, ecNotFixed},
      {mpUsers,
       "Permissions",
       akOpenAll,
       "DatabaseUserPermissionsForm.LoadPermissions",
       "",
       "",
       {},
       true,
       true,
       false,
       false,
       ecUserPermissions},
      {mpRoles, "New", akNew, "DatabaseRoleForm.LoadNewRole", "", "", {}, true, false, false, false, ecNone, true},
      {mpRoles, "Edit", akEditOpen, "DatabaseRoleForm.LoadEditRole", "", "", {}},
      {mpRoles, "Copy", akCopy, "DatabaseCopyRoleForm.LoadRole", "", "", {}},
      // The users name their roles.
      {mpRoles, "Delete", akDelete, "", "DELETE ROLE", "Delete role?", {client::mpUsers}},
      {mpRoles,
       "Permissions",
       akOpenAll,
       "DatabaseRolePermissionsForm.LoadPermissions",
       "",
       "",
       {},
       true,
       true,
       true,
       true},
  };
  return kRows;
}

// A double click (and Enter) on a record clicks this entry of its page.
const char* DoubleClickItem(TManagerPage iPage) {
  // The returned text must equal an Item of that page in ActionRows, otherwise RunEntry finds no
  // action and the double click does nothing. Users and Roles share the default.
  switch (iPage) {
    case mpDimensions: return "Items";
    case mpTables: return "Preview";
    case mpLinks: return "Edit";
    case client::mpCalculations: return "Steps";
    case client::mpScripts: return "Text";
    default: return "Permissions";
  }
}

// Makes the part of an action's object name that stands for the entry: "Visual Script" becomes
// "VisualScript", which gives "MenuTablesVisualScript" on the Tables bar.
QString EntryName(const char* iItem) { return QString(iItem).remove(' '); }

// The Files page's entries in menu order: the window each opens (none: a request or the tree's
// own), on the bar and in the context menu, a separator before.
struct TFilesRow {
  // Item is the caption, the key in the entry maps and the text RunFilesAction compares with, so a
  // change here has to be made there too.
  const char* Item;
  const char* Window;
  bool Popup = true, SeparatorBefore = false;
};

const std::vector<TFilesRow>& FilesRows() {
  static const std::vector<TFilesRow> kRows = {
      {"New", "DesignSaveFileForm.LoadFile", false},
      {"Edit", "DatabaseFileForm.LoadFile"},
      {"Rename", "DatabaseRenameFileForm.LoadFile"},
      {"Delete", ""},
      {"New Directory", "DatabaseNewDirectoryForm.LoadDirectory", true, true},
      {"Permissions", "DatabaseFilePermissionForm.LoadFile", true, true},
      {"Expand", "", false, true},
      {"Collapse", "", false},
  };
  return kRows;
}

// The untranslated kind of a node ("Directory", "File"), on its first cell.
constexpr int kKindRole = Qt::UserRole + 2;

QString SizeText(double iBytes) {
  return widgets::FormatPattern("#,###,###,##0", double(client::FileKilobytes(iBytes))) + " KB";
}
// A count of zero leaves the cell empty.
QString CountText(int iCount) { return iCount == 0 ? QString() : widgets::FormatPattern("#,##0", iCount); }

// The files of a drag out of the tree: the dragged nodes' paths, one a line, after the line that
// names the manager they came from; only that manager's tree takes them.
const QString kFilesMime = "application/x-zelq-repository-nodes";

// The address serves as a name for one manager while it lives. It is only compared as text and not
// turned back into a pointer.
QString DragOwner(const QObject* iManager) { return QString::number(quintptr(iManager), 16); }

class TFilesModel : public QStandardItemModel {
public:
  // Five columns: Kind, Name, File, Size and Permissions. The File column, number 2, holds the
  // path by which nodes are found again after a refill.
  TFilesModel(QObject* iManager) : QStandardItemModel(0, 5, iManager), FOwner(DragOwner(iManager)) {}
  QStringList mimeTypes() const override { return {kFilesMime}; }
  QMimeData* mimeData(const QModelIndexList& iIndexes) const override {
    // A node a line, whichever of its cells were handed over.
    QStringList lines{FOwner};
    // A selected row can hand over several of its cells. They all lead to the same path in column
    // 2, and the contains test keeps one line of it.
    for (const QModelIndex& i : iIndexes)
      if (const QString path = i.siblingAtColumn(2).data().toString(); !lines.contains(path)) lines << path;
    // Ownership passes to the caller, as Qt expects of mimeData.
    auto* data = new QMimeData;
    data->setData(kFilesMime, lines.join('\n').toUtf8());
    return data;
  }
  // Copy is offered besides Move because the drop handler reports the finished drop as a copy.
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

private:
  QString FOwner;
};

// The paths a drag carries when it came out of this manager's tree; none otherwise.
QStringList DraggedPaths(const QMimeData* iData, const QObject* iManager) {
  if (!iData || !iData->hasFormat(kFilesMime)) return {};
  QStringList lines = QString::fromUtf8(iData->data(kFilesMime)).split('\n');
  // takeFirst compares the owner line and removes it in one step. "1a2b", "x.txt", "y.txt" gives
  // the two paths when 1a2b names this manager, and an empty list otherwise.
  if (lines.isEmpty() || lines.takeFirst() != DragOwner(iManager)) return {};
  return lines;
}

// The Name cell's editor: the typed name, trimmed, is kept only when the rename was taken.
class TRenameCellDelegate : public QStyledItemDelegate {
public:
  using TRename = std::function<bool(const QModelIndex& iNode, const QString& iName)>;
  TRenameCellDelegate(TRename iRename, QObject* iParent) : QStyledItemDelegate(iParent), FRename(std::move(iRename)) {}
  // The base class would write the text to the model at once. Here FRename asks the server first,
  // and a refused name leaves the cell as it was.
  void setModelData(QWidget* iEditor, QAbstractItemModel* iModel, const QModelIndex& iIndex) const override {
    auto* edit = qobject_cast<QLineEdit*>(iEditor);
    if (!edit) return;
    const QString name = edit->text().trimmed();
    // An unchanged name sends no rename request.
    if (name == iIndex.data().toString()) return;
    if (FRename(iIndex, name)) iModel->setData(iIndex, name);
  }

private:
  TRename FRename;
};

}  // namespace

TToolDatabaseForm* ManagerForm() { return Single(); }
bool ManagerOpen() { return FOpen; }

// Builds widgets, actions and connections but loads no records; LoadDatabase does that afterwards.
TToolDatabaseForm::TToolDatabaseForm(QWidget* iParent) : QWidget(iParent, Qt::Window) {
  Named(this, "ToolDatabaseForm", "Manager");
  // Closing deletes the form, so a pointer to it held across a window or a request can go stale.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(400, 300);
  resize(900, 560);
  const QString database = AdminServices().Database ? AdminServices().Database() : QString();
  setWindowTitle(LnStr("Manager") + ": " + database);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  BarDatabase = AdminBar("BarDatabase", "Database", this);
  MenuDatabaseSave = AdminAction(*this, "MenuDatabaseSave", "Save Database", BarDatabase);
  MenuDatabaseRefresh = AdminAction(*this, "MenuDatabaseRefresh", "Refresh", BarDatabase, "F5");
  auto* label = Named(new QLabel(LnStr("Database Objects"), BarDatabase), "LabelDatabaseObjects", "Database Objects");
  label->setEnabled(false);
  label->setAlignment(Qt::AlignCenter);
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  BarDatabase->addWidget(label);
  layout->addWidget(BarDatabase);
  connect(MenuDatabaseSave, &QAction::triggered, this, &TToolDatabaseForm::MenuDatabaseSaveClick);
  connect(MenuDatabaseRefresh, &QAction::triggered, this, &TToolDatabaseForm::MenuDatabaseRefreshClick);

  PageControl = Named(new QTabWidget(this), "PageControl");
  const client::TIniStore store = model::DataStore();
  // p is both the index into PageRows and the page number. The lambdas below capture it by value
  // because the loop variable is gone when they run.
  for (std::size_t p = 0; p < PageRows().size(); ++p) {
    const TPageRow& row = PageRows()[p];
    const QString caption = row.Caption;
    auto* page = Named(new QWidget(PageControl), "Tab" + caption, caption);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto* bar = AdminBar("Bar" + caption, caption, page);
    pageLayout->addWidget(bar);
    auto* grid = new TAdminGrid("Grid" + caption + "View", row.Columns, page);
    FGrids[p] = grid;
    pageLayout->addWidget(grid->View(), 1);
    // The page's entries: its bar and its grid's context menu call the same handler.
    auto* popup = new QMenu(grid->View());
    popup->setObjectName("Popup" + caption);
    for (const TActionRow& a : ActionRows()) {
      if (a.Page != TManagerPage(p)) continue;
      const QString item = a.Item;
      // Captures the row by reference, which holds because ActionRows returns a static table. The
      // bar and the popup action share this handler.
      auto run = [this, &a] { RunAction(a.Page, a.Item); };
      if (a.SeparatorBefore) bar->addSeparator();
      QAction* entry = AdminAction(*this, "Menu" + caption + EntryName(a.Item), item, bar);
      connect(entry, &QAction::triggered, this, run);
      // Stored under the untranslated Item, the key that UpdateEntries and RunEntry use.
      FEntries[p][item] = entry;
      if (a.Popup) {
        if (a.PopupSeparatorBefore) popup->addSeparator();
        QAction* pop = AdminAction(*this, "MenuPopup" + caption + EntryName(a.Item), item);
        popup->addAction(pop);
        connect(pop, &QAction::triggered, this, run);
        FPopupEntries[p][item] = pop;
      }
    }
    grid->View()->Records()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->View()->Records(), &QWidget::customContextMenuRequested, this,
            [grid, popup](const QPoint& iAt) { popup->popup(grid->View()->Records()->viewport()->mapToGlobal(iAt)); });
    // Goes through RunEntry and not straight to RunAction, so a double click on a page whose entry
    // is disabled does nothing.
    connect(grid, &TAdminGrid::DoubleClicked, this,
            [this, p] { RunEntry(TManagerPage(p), DoubleClickItem(TManagerPage(p))); });
    // Lets eventFilter see Delete and Enter before the grid handles them.
    grid->View()->Records()->installEventFilter(this);
    // A changed cell is sent to the server by EditCell, whose result tells the grid whether the
    // text was taken.
    grid->Validate = [this, p](int iRecord, int iColumn, const QString& iText) {
      return EditCell(TManagerPage(p), iRecord, iColumn, iText);
    };
    // Needs the finished grid, since it puts its delegates on the grid's view.
    ChoiceCells(TManagerPage(p));
    PageControl->addTab(page, LnStr(caption));
    // The Roles view's layout is not kept.
    if (p != client::mpRoles)
      filters::LoadColumns(*grid->View()->Records()->header(), kSection + "\\" + grid->View()->objectName(), 1);
  }
  auto* files = Named(new QWidget(PageControl), "TabFiles", "Files");
  auto* filesLayout = new QVBoxLayout(files);
  filesLayout->setContentsMargins(0, 0, 0, 0);
  filesLayout->setSpacing(0);
  auto* filesBar = AdminBar("BarFiles", "Files", files);
  filesLayout->addWidget(filesBar);
  TreeFiles = Named(new QTreeView(files), "TreeFiles", "Files");
  auto* filesPopup = new QMenu(TreeFiles);
  filesPopup->setObjectName("PopupFiles");
  for (const TFilesRow& a : FilesRows()) {
    if (a.SeparatorBefore) filesBar->addSeparator();
    QAction* entry = AdminAction(*this, "MenuFiles" + EntryName(a.Item), a.Item, filesBar);
    // As with the grids, the captured row lives in a static table.
    connect(entry, &QAction::triggered, this, [this, &a] { RunFilesAction(a.Item); });
    FFilesEntries[a.Item] = entry;
    if (!a.Popup) continue;
    // A separator stands in the popup only for entries that appear there: "Expand" has one on the
    // bar alone, because the loop has already gone on to the next entry.
    if (a.SeparatorBefore) filesPopup->addSeparator();
    QAction* pop = AdminAction(*this, "MenuPopupFiles" + EntryName(a.Item), a.Item);
    connect(pop, &QAction::triggered, this, [this, &a] { RunFilesAction(a.Item); });
    filesPopup->addAction(pop);
    FFilesPopupEntries[a.Item] = pop;
  }
  TreeFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeFiles, &QWidget::customContextMenuRequested, this,
          [this, filesPopup](const QPoint& iAt) { filesPopup->popup(TreeFiles->viewport()->mapToGlobal(iAt)); });
  FilesModel = new TFilesModel(this);
  FilesModel->setHorizontalHeaderLabels(
      {LnStr("Kind"), LnStr("Name"), LnStr("File"), LnStr("Size"), LnStr("Permissions")});
  TreeFiles->setModel(FilesModel);
  TreeFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A double click runs the "Permissions" entry, so it must not open or close the folder as well.
  TreeFiles->setExpandsOnDoubleClick(false);
  // Only the Name cell is edited (a rename); the tree moves nothing itself.
  TreeFiles->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  // Column 1 is the Name column. The view does not take ownership of a column delegate, so
  // TreeFiles is passed as its parent to have it deleted with the tree.
  TreeFiles->setItemDelegateForColumn(
      1, new TRenameCellDelegate(
             [this](const QModelIndex& iNode, const QString& iName) { return RenameNode(iNode, iName); }, TreeFiles));
  NameKeysInEditors(*TreeFiles);
  TreeFiles->setDragEnabled(true);
  TreeFiles->setAcceptDrops(true);
  TreeFiles->setDragDropMode(QAbstractItemView::DragDrop);
  TreeFiles->setDefaultDropAction(Qt::MoveAction);
  // Drag and drop events arrive at the viewport and key presses at the tree itself, so the filter
  // is installed on both.
  TreeFiles->viewport()->installEventFilter(this);
  TreeFiles->installEventFilter(this);
  TreeFiles->setAllColumnsShowFocus(true);
  // On a directory the entry is triggered too, but RunFilesAction returns because permissions are
  // opened for files only.
  connect(TreeFiles, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& iIndex) {
    if (iIndex.isValid()) RunFilesEntry("Permissions");
  });
  TreeFiles->setColumnWidth(0, 110);
  TreeFiles->setColumnWidth(1, 200);
  TreeFiles->setColumnWidth(2, 260);
  filesLayout->addWidget(TreeFiles, 1);
  filters::LoadColumns(*TreeFiles->header(), kSection + "\\TreeFiles", 3);
  PageControl->addTab(files, LnStr("Files"));
  layout->addWidget(PageControl, 1);
  // An edit left open on the page being left is posted when a tab is clicked, not held back until
  // the page is shown again.
  connect(PageControl->tabBar(), &QTabBar::tabBarClicked, this, [this] { PostEdits(); });

  auto* status = Named(new QWidget(this), "StatusBar");
  ButtonClose = filters::NamedButton("ButtonClose", "Close", status);
  ButtonClose->setAutoDefault(false);
  status->setLayout(filters::ButtonRow({ButtonClose}));
  layout->addWidget(status);
  connect(ButtonClose, &QPushButton::clicked, this, &TToolDatabaseForm::ButtonCloseClick);

  // An administrator's pages only for an administrator.
  const bool admin = IsAdmin();
  // The tabs are hidden and not removed, so the tab numbers keep matching TManagerPage for this
  // user as well.
  PageControl->setTabVisible(client::mpUsers, admin);
  PageControl->setTabVisible(client::mpRoles, admin);
  FPost = false;
  FOpen = true;
  // Comes last because it looks up the actions that the loops above put into the maps.
  UpdateEntries();
}

void TToolDatabaseForm::UpdateEntries() {
  // An entry whose window is not installed is disabled.
  for (const TActionRow& a : ActionRows()) {
    // An empty window name marks an entry that sends a request or acts on the tree itself; it
    // needs no opener and stays enabled.
    const bool on = a.Window[0] == 0 || HasOpener(a.Window);
    if (QAction* e = FEntries[a.Page].value(a.Item)) e->setEnabled(on);
    // An entry without a popup action is not in this map; value() then gives null and the line is
    // skipped.
    if (QAction* e = FPopupEntries[a.Page].value(a.Item)) e->setEnabled(on);
  }
  for (const TFilesRow& a : FilesRows()) {
    const bool on = a.Window[0] == 0 || HasOpener(a.Window);
    if (QAction* e = FFilesEntries.value(a.Item)) e->setEnabled(on);
    if (QAction* e = FFilesPopupEntries.value(a.Item)) e->setEnabled(on);
  }
}

// Triggers the bar's action, so keys and double clicks obey the same enabled state as the menu and
// end in RunFilesAction.
void TToolDatabaseForm::RunFilesEntry(const QString& iItem) {
  if (QAction* e = FFilesEntries.value(iItem); e && e->isEnabled()) e->trigger();
}

void TToolDatabaseForm::RunEntry(TManagerPage iPage, const QString& iItem) {
  if (QAction* e = FEntries[iPage].value(iItem); e && e->isEnabled()) e->trigger();
}

bool TToolDatabaseForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // The filter is installed on the grids before the tree is created, so events can arrive while
  // TreeFiles is still null.
  if (!TreeFiles) return QWidget::eventFilter(iWatched, iEvent);
  // While a name is being edited the keys belong to the editor: Delete must remove a character
  // there, not the file.
  if (iWatched == TreeFiles && iEvent->type() == QEvent::KeyPress && !CellEditing(*TreeFiles)) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete) {
      RunFilesEntry("Delete");
      return true;
    }
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      RunFilesEntry("Permissions");
      return true;
    }
  }
  if (iWatched == TreeFiles->viewport()) {
    // Drags out of the tree itself only; a drop moves nothing in the tree: the server moves the
    // files and the listing shows where they went.
    if (iEvent->type() == QEvent::DragEnter || iEvent->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(iEvent);
      // A drag from elsewhere, or from another manager's tree, yields no paths and is ignored.
      // Returning true in both cases keeps the view's own drag handling out.
      if (!DraggedPaths(drag->mimeData(), this).isEmpty()) {
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    if (iEvent->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(iEvent);
      const QStringList paths = DraggedPaths(drop->mimeData(), this);
      // A foreign drop is swallowed here, so the view does not try to insert it into the model.
      if (paths.isEmpty()) return true;
      // The target is kept as a path, not an index. On the blank area the index is invalid, the
      // path comes out empty and the later search finds no directory by it.
      const QString target = TreeFiles->indexAt(drop->position().toPoint()).siblingAtColumn(2).data().toString();
      // The view must not take the rows away after the drag: it is told that they were copied.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // The move waits until the drop event has returned, because it refills the tree whose rows
      // are still part of the running drag. With this as context the call is cancelled if the form
      // goes first.
      QTimer::singleShot(0, this, [this, target, paths] { MoveToPaths(target, paths); });
      return true;
    }
  }
  if (iEvent->type() == QEvent::KeyPress)
    for (std::size_t p = 0; p < FGrids.size(); ++p)
      if (iWatched == FGrids[p]->View()->Records()) {
        auto* key = static_cast<QKeyEvent*>(iEvent);
        // Keys with a modifier leave the loop and go on to the base class, as do keys not handled
        // below.
        if (key->modifiers() != Qt::NoModifier) break;
        if (key->key() == Qt::Key_Delete) {
          RunEntry(TManagerPage(p), "Delete");
          return true;
        }
        // Enter while a cell is open finishes that edit and must not open the record's window.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !CellEditing(*FGrids[p]->View()->Records())) {
          RunEntry(TManagerPage(p), DoubleClickItem(TManagerPage(p)));
          return true;
        }
      }
  return QWidget::eventFilter(iWatched, iEvent);
}

namespace {

// The array follows the order of TManagerPage. A page number beyond Roles is clamped to the last
// entry, so the index stays inside the array.
const client::TAdminKind& PageKind(TManagerPage iPage) {
  static const client::TAdminKindId kKinds[] = {client::akDimension,   client::akTable,  client::akLink,
                                                client::akCalculation, client::akScript, client::akUser,
                                                client::akRole};
  return client::AdminKind(kKinds[std::min<int>(iPage, client::mpRoles)]);
}

// The column of a page's field or caption; -1 when it has none.
int ColumnOf(const TAdminGrid& iGrid, const QString& iCaption) {
  for (std::size_t c = 0; c < iGrid.Columns().size(); ++c)
    if (iGrid.Columns()[c].Caption == iCaption) return int(c);
  return -1;
}

// The shown, translated kind as the requests name it; any other text as it is.
std::string ShownKind(const QString& iText) {
  for (const char* k : {"Default", "Designer", "Admin"})
    if (iText == LnStr(k)) return k;
  return iText.toStdString();
}

// Used both for the choice list and for the comparison in EditCell, so the two have to keep
// building the same text.
QString NoneChoice() { return "<" + LnStr("None") + ">"; }

// A choice cell: a drop-down of its page's texts whose chosen value goes to the view's commit
// (the Role column's "<None>" as an empty value); the cell is painted as the view paints its
// others.
class TChoiceCellDelegate : public QStyledItemDelegate {
public:
  using TChoices = std::function<QList<QPair<QString, QString>>()>;  // value, text
  // iCells is the delegate the column had before and may be null; paint and sizeHint then fall
  // back to the base class. The view becomes the parent and so deletes this delegate.
  TChoiceCellDelegate(QAbstractItemDelegate* iCells, widgets::TBandedView& iView, TChoices iChoices)
      : QStyledItemDelegate(&iView), FCells(iCells), FView(iView), FChoices(std::move(iChoices)) {}
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    if (FCells)
      FCells->paint(iPainter, iOption, iIndex);
    else
      QStyledItemDelegate::paint(iPainter, iOption, iIndex);
  }
  QSize sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    return FCells ? FCells->sizeHint(iOption, iIndex) : QStyledItemDelegate::sizeHint(iOption, iIndex);
  }
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(iParent);
    box->setObjectName("CellChoice");
    box->setMaxVisibleItems(20);
    // The text is what the user sees; the value travels as item data and is what setModelData
    // commits. For "<None>" the value is an empty string.
    for (const auto& [value, text] : FChoices()) box->addItem(text, value);
    return box;
  }
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override {
    auto* box = qobject_cast<QComboBox*>(iEditor);
    if (!box) return;
    const QString shown = iIndex.data(Qt::EditRole).toString();
    // The value is looked for before the text, so an empty Role cell finds the "<None>" entry by
    // its empty value. If neither matches, the first choice is selected.
    int at = box->findData(shown);
    if (at < 0) at = box->findText(shown);
    box->setCurrentIndex(std::max(at, 0));
  }
  // Writes nothing to the given model. The choice goes to the view's CommitCell by record and
  // column, the same way as other edits.
  void setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iIndex) const override {
    auto* box = qobject_cast<QComboBox*>(iEditor);
    // The view's rows are not all records; RecordOf gives a negative number for the others, and
    // nothing is committed for them.
    const int record = FView.Model()->RecordOf(iIndex);
    if (!box || record < 0 || !FView.CommitCell) return;
    FView.CommitCell(record, iIndex.column(), box->currentData().toString());
  }

private:
  // Guards against the earlier delegate being deleted first; the pointer then reads as null and
  // painting falls back.
  QPointer<QAbstractItemDelegate> FCells;
  widgets::TBandedView& FView;
  TChoices FChoices;
};

}  // namespace

namespace {

// A grid without a "Fixed" column, or a record outside the grid such as -1 for no focus, counts as
// not fixed.
bool FixedUser(const TAdminGrid& iGrid, int iRecord) {
  const int fixed = ColumnOf(iGrid, "Fixed");
  return fixed >= 0 && iRecord >= 0 && iRecord < iGrid.RecordCount() &&
         client::TextToBool(iGrid.Text(iRecord, fixed).toStdString());
}

}  // namespace

// Only users can be fixed here. Dimensions also have a "Fixed" column, but the page test keeps it
// from locking their cells.
bool TToolDatabaseForm::FixedRecord(TManagerPage iPage, int iRecord) const {
  return iPage == client::mpUsers && FixedUser(*Grid(iPage), iRecord);
}

int TToolDatabaseForm::KindColumn(TManagerPage iPage) const { return ColumnOf(*Grid(iPage), "Kind"); }

// Gives a drop-down to the yes/no columns, the kind columns and the Role column of the Users page.
// The lists are functions called when an editor opens, so a later UpdateRoleChoices shows without
// new delegates.
void TToolDatabaseForm::ChoiceCells(TManagerPage iPage) {
  TAdminGrid* grid = Grid(iPage);
  widgets::TBandedView& view = *grid->View();
  auto* rows = view.Records();
  for (std::size_t c = 0; c < grid->Columns().size(); ++c) {
    const TAdminColumn& column = grid->Columns()[c];
    TChoiceCellDelegate::TChoices choices;
    if (column.Type == ctYesNo)
      choices = [] { return QList<QPair<QString, QString>>{{LnStr("Yes"), LnStr("Yes")}, {LnStr("No"), LnStr("No")}}; };
    else if (column.Type == ctRoleKind)
      choices = [] {
        QList<QPair<QString, QString>> kinds;
        for (const char* k : {"Default", "Designer", "Admin"}) kinds.append({LnStr(k), LnStr(k)});
        return kinds;
      };
    else if (iPage == client::mpUsers && column.Parameter == "Role")
      choices = [this] {
        // FRoleChoices starts with an empty string, and that entry is the one shown as "<None>".
        QList<QPair<QString, QString>> roles;
        for (const QString& r : FRoleChoices) roles.append({r, r.isEmpty() ? NoneChoice() : r});
        return roles;
      };
    if (choices)
      rows->setItemDelegateForColumn(int(c),
                                     new TChoiceCellDelegate(rows->itemDelegateForColumn(int(c)), view, choices));
  }
  if (iPage != client::mpUsers) return;
  // A fixed user's cells open no editor: the columns follow the focused record.
  std::vector<int> editable;
  // Noted once, before a fixed user switches columns off, so that moving to another user reopens
  // exactly the columns that were editable at the start.
  for (std::size_t c = 0; c < grid->Columns().size(); ++c)
    if (grid->Columns()[c].Editable) editable.push_back(int(c));
  connect(&view, &widgets::TBandedView::FocusedRecordChanged, grid, [grid, editable](int iRecord) {
    const bool open = !FixedUser(*grid, iRecord);
    for (int c : editable) grid->SetEditable(c, open);
  });
}

// Sends one changed cell to the server and returns whether it was taken. A refusal shows the
// server's reply to the user.
bool TToolDatabaseForm::EditCell(TManagerPage iPage, int iRecord, int iColumn, const QString& iText) {
  TAdminGrid* grid = Grid(iPage);
  const TAdminColumn& c = grid->Columns()[std::size_t(iColumn)];
  // A fixed user's cells take nothing.
  if (FixedRecord(iPage, iRecord)) return false;
  client::TLines values;
  // A kind can take several request lines, which is why values is a list; the other columns give a
  // single line. An empty role stands for "<None>".
  if (c.Type == ctRoleKind)
    values = client::RoleKindLines(ShownKind(iText));
  else if (c.Parameter == "Role")
    values = {client::CellLine("Role", iText == NoneChoice() ? QString().toStdString() : iText.toStdString(), false)};
  else
    values = {AdminCellLine(c, iText)};
  client::TCommand command = model::DataCommand();
  // The record is named by the text of its first column. The first line goes in through
  // EditCellRequest and any further ones are appended, so values must hold at least one line.
  command.Input() = client::EditCellRequest(PageKind(iPage), {}, grid->Text(iRecord, 0).toStdString(), values[0]);
  command.Input().insert(command.Input().end(), values.begin() + 1, values.end());
  const bool ok = model::RunDataRequest(command, false, grid);
  // A dropped request shows no message here; otherwise the reply's lines are joined into one.
  // Without an installed prompt the refusal is silent.
  if (!ok && !model::Dropped(command) && model::DataHost().Prompt) {
    QStringList lines;
    for (const std::string& l : command.Output()) lines << QString::fromStdString(l);
    model::DataHost().Prompt->ShowMessage(lines.join('\n'));
  }
  // Sources and destinations name the tables, and the tables' links the links.
  if (iColumn == 0 && iPage == mpTables) QTimer::singleShot(0, this, [this] { UpdatePage(mpLinks); });
  // Queued, so that the commit of this cell returns before another grid is refilled. The reload is
  // queued after a refused edit as well.
  if (iColumn == 0 && iPage == mpLinks) QTimer::singleShot(0, this, [this] { UpdatePage(mpTables); });
  return ok;
}

// Finds the entry's row, runs its checks, acts by its kind and then reloads the pages listed in
// Always. Leaving with return skips those reloads, while break goes on to them.
void TToolDatabaseForm::RunAction(TManagerPage iPage, const QString& iItem) {
  // Must come before the names are read: an open edit may be renaming the very record the entry is
  // about to work on.
  PostEdits();
  const TActionRow* row = nullptr;
  for (const TActionRow& a : ActionRows())
    if (a.Page == iPage && iItem == a.Item) row = &a;
  if (!row) return;
  TAdminGrid* grid = Grid(iPage);
  // Watches the form across the windows and requests below, any of which may end with it deleted.
  QPointer<TToolDatabaseForm> self(this);
  // Focus and selection are copied before a window opens, so what happens to the grid meanwhile
  // does not change what the entry works on.
  const QString focused = grid->FocusedName();
  const bool hasFocus = grid->View()->FocusedRecord() >= 0;
  const QStringList selected = grid->SelectedNames();
  model::IUserPrompt* prompt = model::DataHost().Prompt;
  auto refuse = [prompt](const char* iText) {
    if (prompt) prompt->ShowMessage(LnStr(iText));
  };
  if (row->Check == ecNotFixed && hasFocus && FixedRecord(iPage, grid->View()->FocusedRecord())) {
    refuse("User is fixed.");
    return;
  }
  if (row->Check == ecUserPermissions && !selected.isEmpty()) {
    // Every selected user passes, in selection order, or nothing opens.
    std::vector<std::string> users, kinds;
    // users and kinds are filled side by side: the same position in both belongs to the same user.
    // Rows that are no records are left out.
    for (const QModelIndex& i : grid->View()->Records()->selectionModel()->selectedRows())
      if (const int r = grid->View()->Model()->RecordOf(i); r >= 0) {
        users.push_back(grid->Text(r, 0).toStdString());
        kinds.push_back(ShownKind(grid->Text(r, KindColumn(iPage))));
      }
    // An empty text means that all the users pass; any other text is the message to show.
    const std::string refusal = client::UserPermissionRefusal(users, kinds);
    if (!refusal.empty()) {
      refuse(refusal.c_str());
      return;
    }
  }
  switch (row->Kind) {
    case akNew:
      // The empty record is added first because UpdateRecord fills the focused one, asking the
      // server for the name left in DialogResultText. A cancelled window adds nothing.
      if (OpenWindow(row->Window, {}, this) && self) {
        grid->AppendEmpty();
        UpdateRecord(iPage);
        // Tested again because UpdateRecord sends a request of its own. The new role then appears
        // in the Users page's drop-down without reloading that page.
        if (self && row->RoleChoices) UpdateRoleChoices();
      }
      break;
    case akCopy:
      // Without a focused record there is nothing to copy, and the return also skips the reloads.
      if (!hasFocus) return;
      if (OpenWindow(row->Window, {focused}, this) && self) {
        grid->AppendEmpty();
        UpdateRecord(iPage);
      }
      break;
    case akEditOpen:
      if (!hasFocus) return;
      if (OpenWindow(row->Window, {focused}, this) && self) UpdateRecord(iPage);
      break;
    case akOpen:
      // A window of a record ("….LoadDimension") needs one focused; "Create several" none.
      if (QString(row->Window).contains('.')) {
        if (!hasFocus) return;
        // Rows with ShowCommand pass "True" as a second argument, which makes the window offer
        // that entry; the others pass the name alone.
        OpenWindow(row->Window, row->ShowCommand ? QStringList{focused, "True"} : QStringList{focused}, this);
      } else {
        OpenWindow(row->Window, {}, this);
      }
      break;
    case akOpenAll:
      if (selected.isEmpty()) return;
      OpenWindow(row->Window, selected, this);
      break;
    case akSelected:
    case akDelete: {
      if (selected.isEmpty()) return;
      // Ask answers 0 for consent. Without a prompt nobody can consent, so nothing is cleaned or
      // deleted.
      if (!prompt || prompt->Ask(LnStr(row->Question), false) != 0) return;
      std::vector<std::string> names;
      for (const QString& n : selected) names.push_back(n.toStdString());
      client::TCommand command = model::DataCommand();
      command.Input() = client::SelectedRequest(row->Command, PageKind(iPage).Word, names);
      const bool ok = model::RunDataRequest(command, true, this);
      if (!self) return;
      // After a success the selected rows are simply taken out. After a failure it is not known
      // here which objects went, so the page is read again. Clean and Empty get their refresh from
      // Always.
      if (row->Kind == akDelete) {
        if (ok)
          grid->RemoveSelected();
        else
          UpdatePage(iPage);
      }
      break;
    }
  }
  if (!self) return;
  // UpdatePage sends requests too, so self is tested before each page and not only before the
  // loop.
  for (TManagerPage page : row->Always)
    if (self) UpdatePage(page);
}

TToolDatabaseForm::~TToolDatabaseForm() {
  // If a newer form already stands in Single(), the flag is about that one and must stay. A null
  // Single() means there is no other.
  if (Single() == this || !Single()) FOpen = false;
}

// Fills the pages in tab order and stops at the first that fails. iName is focused on the
// Dimensions or Tables page when iKind names one of them; the other pages get an empty name.
void TToolDatabaseForm::LoadDatabase(const QString& iKind, const QString& iName) {
  const QString dimension = iKind == "Dimension" ? iName : QString();
  const QString table = iKind == "Table" ? iName : QString();
  QPointer<TToolDatabaseForm> self(this);
  bool ok = true;
  for (int p = client::mpDimensions; ok && p < client::mpFiles; ++p) {
    ok = UpdatePage(TManagerPage(p), p == client::mpDimensions ? dimension : p == client::mpTables ? table : QString());
    if (!self) return;
  }
  // The tree is filled only when all grids loaded. On this first fill the top folders are opened
  // one level deep and the first node gets the focus.
  if (ok && UpdateFiles() && self) {
    for (int r = 0; r < FilesModel->rowCount(); ++r) TreeFiles->expand(FilesModel->index(r, 0));
    if (FilesModel->rowCount()) TreeFiles->setCurrentIndex(FilesModel->index(0, 0));
  }
  if (!self) return;
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kEdited, PageControl);
  // Comes after the saved position, so that the page asked for wins over the one the window was
  // last closed on.
  LoadPageControl(iKind);
}

// An unknown kind, or a page hidden from this user, leaves the current tab as it is.
void TToolDatabaseForm::LoadPageControl(const QString& iKind) {
  client::TManagerPage page;
  if (client::ManagerPageOfKind(iKind.toStdString(), page) && PageControl->isTabVisible(page))
    PageControl->setCurrentIndex(page);
}

// Loads one page anew and focuses iName when it is given. The result is false when the load
// failed, which stops LoadDatabase.
bool TToolDatabaseForm::UpdatePage(TManagerPage iPage, const QString& iName) {
  if (iPage == client::mpFiles) return UpdateFiles(iName);
  // Skipping a hidden page counts as success; a false here would keep LoadDatabase from filling
  // the tree for users who are no administrators.
  if ((iPage == client::mpUsers || iPage == client::mpRoles) && !IsAdmin()) return true;
  // The choices are fetched with the users, so the Role drop-down matches the listing it stands
  // in.
  if (iPage == client::mpUsers) UpdateRoleChoices();
  return Grid(iPage)->Load(client::ManagerListRequest(iPage), iName, Grid(iPage));
}

void TToolDatabaseForm::UpdateRoleChoices() {
  client::TCommand command = model::DataCommand();
  command.Input() = client::ManagerListRequest(client::mpRoles);
  int field = -1;
  // On a failed request, or a reply without the field, the previous choices stay in use.
  if (!model::RunDataRequest(command, true, this) || !command.Table().FindIndex("Role", field)) return;
  // The leading empty string is the choice of no role.
  FRoleChoices = {QString()};
  for (int r = 0; r < command.Table().RecordCount(); ++r)
    FRoleChoices << QString::fromStdString(command.Table().Value(r, field).AsString());
}

// Refreshes the focused record by the name in DialogResultText, not by the grid's text: after a
// rename in the window only the new name can be found on the server.
bool TToolDatabaseForm::UpdateRecord(TManagerPage iPage) {
  if (iPage == client::mpFiles) return false;
  return Grid(iPage)->RefreshFocused(client::ManagerRecordRequest(iPage, DialogResultText().toStdString()),
                                     Grid(iPage));
}

// Refills the tree in steps: remember open folders and focus, clear, request, build the nodes,
// place them, then restore. False means that the request failed; a reply lacking a field leaves an
// empty tree but gives true.
bool TToolDatabaseForm::UpdateFiles(const QString& iPath) {
  // The opened folders and the focused entry are kept by path across the refill.
  QSet<QString> expanded;
  // A given path takes precedence; the node focused now is remembered only when iPath is empty.
  QString focus = iPath;
  std::function<void(const QModelIndex&)> remember = [&](const QModelIndex& iParent) {
    for (int r = 0; r < FilesModel->rowCount(iParent); ++r) {
      const QModelIndex i = FilesModel->index(r, 2, iParent);
      if (TreeFiles->isExpanded(i.siblingAtColumn(0))) expanded << i.data().toString();
      remember(i.siblingAtColumn(0));
    }
  };
  // Has to run before removeRows, which deletes the items these paths are read from.
  remember({});
  if (focus.isEmpty() && TreeFiles->currentIndex().isValid())
    focus = TreeFiles->currentIndex().siblingAtColumn(2).data().toString();
  // One paint after the refill, however it ends.
  struct TPaintAfter {
    QWidget* Tree;
    ~TPaintAfter() { Tree->setUpdatesEnabled(true); }
  } paintAfter{TreeFiles};
  TreeFiles->setUpdatesEnabled(false);
  // Cleared before the request, so a failed one leaves the tree empty instead of showing an
  // outdated listing.
  FilesModel->removeRows(0, FilesModel->rowCount());
  client::TCommand command = model::DataCommand();
  command.Input() = client::ManagerListRequest(client::mpFiles);
  if (!model::RunDataRequest(command, true, this)) return false;
  const client::TCommandTable& t = command.Table();
  int level, kind, name, file, size, permissions;
  if (!t.FindIndex("Level", level) || !t.FindIndex("Kind", kind) || !t.FindIndex("Name", name) ||
      !t.FindIndex("File", file) || !t.FindIndex("Size", size) || !t.FindIndex("Permissions", permissions))
    return true;
  // The nodes are built apart from the model and placed in it by their top rows, so that the
  // view hears of each top row once instead of every node.
  struct TNode {
    QList<QStandardItem*> Cells;
    QString Key;  // directories before files, each by name
    std::vector<std::size_t> Children;
  };
  std::vector<TNode> nodes;
  nodes.reserve(std::size_t(t.RecordCount()));
  std::vector<std::size_t> top;
  // Entry 0 belongs to level 1. For levels 1, 2, 2, 1 the second and third node both hang under
  // node 0, found in lastAt[0], and the fourth goes to the top.
  std::vector<std::size_t> lastAt;  // the last node placed at each level
  QStandardItem* focused = nullptr;
  const QIcon directoryIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  const QString directoryText = LnStr("Directory"), fileText = LnStr("File");
  for (int r = 0; r < t.RecordCount(); ++r) {
    const std::string k = t.Value(r, kind).AsString();
    const bool isDirectory = k == "Directory";
    // Records of any other kind get no node.
    if (!isDirectory && k != "File") continue;
    const int n = t.Value(r, level).AsInteger();
    TNode node;
    QList<QStandardItem*>& cells = node.Cells;
    cells << new QStandardItem(isDirectory ? directoryText : fileText)
          << new QStandardItem(QString::fromStdString(t.Value(r, name).AsString()))
          << new QStandardItem(QString::fromStdString(t.Value(r, file).AsString()));
    if (isDirectory)
      cells << new QStandardItem() << new QStandardItem();
    else
      cells << new QStandardItem(SizeText(t.Value(r, size).AsDouble()))
            << new QStandardItem(CountText(t.Value(r, permissions).AsInteger()));
    for (QStandardItem* c : cells) c->setEditable(false);
    // All cells were locked in the loop above; only Name opens an editor, and that one renames.
    cells[1]->setEditable(true);
    cells[0]->setData(QString::fromStdString(k), kKindRole);
    cells[0]->setIcon(isDirectory ? directoryIcon : fileIcon);
    cells[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cells[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The digit sorts directories ahead: "Zoo" becomes "0zoo" and comes before the file "abc",
    // which becomes "1abc". Lower case makes the order ignore capitals.
    node.Key = (isDirectory ? "0" : "1") + cells[1]->text().toLower();
    // A path passed in focuses a file only, whereas the remembered focus on the next line may also
    // be a directory. TreeFilesMoveTo selects its directory itself for that reason.
    if (!focused && !isDirectory && !iPath.isEmpty() && cells[2]->text() == iPath) focused = cells[0];
    if (!focused && iPath.isEmpty() && !focus.isEmpty() && cells[2]->text() == focus) focused = cells[0];
    // Nodes refer to each other by position in the vector, so sorting the lists of positions later
    // moves no node and breaks no reference.
    const std::size_t at = nodes.size();
    nodes.push_back(std::move(node));
    // A level with no node above it starts at the top.
    if (n > 1 && std::size_t(n - 1) <= lastAt.size())
      nodes[lastAt[std::size_t(n - 2)]].Children.push_back(at);
    else
      top.push_back(at);
    const std::size_t depth = std::size_t(std::max(n, 1));
    // Grown before the write below, since depth can exceed the levels met so far. Levels under 1
    // are treated as level 1.
    if (depth > lastAt.size()) lastAt.resize(depth);
    lastAt[depth - 1] = at;
  }
  auto byKey = [&nodes](std::size_t a, std::size_t b) { return nodes[a].Key < nodes[b].Key; };
  for (TNode& node : nodes) {
    // Stable, so entries with equal keys keep the order in which the server listed them.
    std::stable_sort(node.Children.begin(), node.Children.end(), byKey);
  }
  // Works from the bottom up: a child receives its own children before it is attached. Each node
  // is in one list only, either top or one Children, so its cells are handed over once.
  std::function<void(TNode&)> place = [&](TNode& iNode) {
    for (std::size_t c : iNode.Children) {
      place(nodes[c]);
      iNode.Cells[0]->appendRow(nodes[c].Cells);
    }
  };
  std::stable_sort(top.begin(), top.end(), byKey);
  for (std::size_t n : top) {
    place(nodes[n]);
    // From here on the model owns the cells of this top node and of all below it.
    FilesModel->appendRow(nodes[n].Cells);
  }
  // Goes from parents to children over the new nodes. A remembered path that no longer exists
  // matches nothing and is dropped.
  std::function<void(const QModelIndex&)> restore = [&](const QModelIndex& iParent) {
    for (int r = 0; r < FilesModel->rowCount(iParent); ++r) {
      const QModelIndex i = FilesModel->index(r, 0, iParent);
      if (expanded.contains(i.siblingAtColumn(2).data().toString())) TreeFiles->expand(i);
      restore(i);
    }
  };
  restore({});
  // The item is in the model by now, so its index is valid. The current index is set first and
  // then the whole row is selected, because "Delete" works on selected rows.
  if (focused) {
    TreeFiles->setCurrentIndex(focused->index());
    TreeFiles->selectionModel()->select(focused->index(),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  return true;
}

void TToolDatabaseForm::UpdateAll() {
  PostEdits();
  QPointer<TToolDatabaseForm> self(this);
  // Unlike LoadDatabase this goes on after a page that failed, so one refused listing does not
  // keep the others from being refreshed.
  for (int p = client::mpDimensions; p <= client::mpFiles && self; ++p) UpdatePage(TManagerPage(p));
}

void TToolDatabaseForm::PostEdits() {
  for (TAdminGrid* grid : FGrids) grid->PostEdit();
  // The qualifier is needed: inside this method the plain name would mean the member, which takes
  // no tree.
  studio::PostEdits(*TreeFiles);
}

void TToolDatabaseForm::MenuDatabaseSaveClick() {
  // Posts the open edit first, so that the database is saved with it.
  PostEdits();
  SaveDatabaseAsk();
}

// Posts open edits and stores the layout while the widgets still exist; with WA_DeleteOnClose the
// form is deleted after this event is accepted.
void TToolDatabaseForm::closeEvent(QCloseEvent* iEvent) {
  PostEdits();
  inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kEdited, PageControl);
  hide();
  // Leaves out the Roles page, matching the constructor, which does not load a layout for it.
  for (std::size_t p = 0; p < FGrids.size(); ++p)
    if (p != client::mpRoles)
      filters::SaveColumns(*FGrids[p]->View()->Records()->header(), kSection + "\\" + FGrids[p]->View()->objectName());
  filters::SaveColumns(*TreeFiles->header(), kSection + "\\TreeFiles");
  FOpen = false;
  // The pane and the worksheets refresh once the window is gone; a close on the way out of
  // the session (log-on, log-off, the program's end) leaves nothing to refresh.
  if (!FQuiet)
    QTimer::singleShot(0, qApp, [] {
      // Runs with qApp as context and captures nothing of the form, since the form may be deleted
      // by then. The services are read at that later moment, so a log-off in between is noticed.
      const TAdminServices& s = AdminServices();
      // A LoggedOn that is not installed counts as logged on, and a missing Ending as not ending.
      if (s.DatabaseUpdate && (!s.LoggedOn || s.LoggedOn()) && !(s.Ending && s.Ending())) s.DatabaseUpdate();
    });
  QWidget::closeEvent(iEvent);
}

// Returns the first cell of the row, because child nodes hang under column 0 only and the kind is
// stored there.
QModelIndex TToolDatabaseForm::FocusedNode() const {
  const QModelIndex current = TreeFiles->currentIndex();
  return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

namespace {

bool IsDirectory(const QModelIndex& iNode) {
  return iNode.siblingAtColumn(0).data(kKindRole).toString() == "Directory";
}
bool IsFile(const QModelIndex& iNode) { return iNode.siblingAtColumn(0).data(kKindRole).toString() == "File"; }
QString PathOf(const QModelIndex& iNode) { return iNode.siblingAtColumn(2).data().toString(); }

}  // namespace

// Carries out one entry of the Files page. Depending on the entry it works on the focused node, on
// the selected rows ("Delete") or on the whole tree ("Expand", "Collapse").
void TToolDatabaseForm::RunFilesAction(const QString& iItem) {
  PostEdits();
  QPointer<TToolDatabaseForm> self(this);
  const QModelIndex node = FocusedNode();
  // Copied as text before any window opens, since a refill in the meantime would make the index
  // useless.
  const QString path = node.isValid() ? PathOf(node) : QString();
  // New entries go into the focused directory, the focused file's directory, or the top.
  const std::string target = client::TargetDirectory(path.toStdString(), node.isValid() && IsDirectory(node));
  auto proposed = [&target](const char* iName) {
    return QString::fromStdString(client::JoinPath(target, LnStr(iName).toStdString()));
  };
  auto send = [this](const client::TLines& iLines) {
    client::TCommand command = model::DataCommand();
    command.Input() = iLines;
    return model::RunDataRequest(command, true, this);
  };
  if (iItem == "New") {
    if (!OpenWindow("DesignSaveFileForm.LoadFile", {proposed("New File")}, this) || !self) return;
    // Copied at once: DialogResultText is shared, and whatever sets it next would replace the
    // name.
    const QString file = DialogResultText();
    // An empty file: no text line at all.
    if (send(client::SetFileRequest(file.toStdString(), {})) && self) UpdateFiles(file);
  } else if (iItem == "Edit") {
    if (!node.isValid() || !IsFile(node)) return;
    // UpdateFile changes the focused row in place, which spares a refill of the whole tree.
    if (OpenWindow("DatabaseFileForm.LoadFile", {path}, this) && self) UpdateFile();
  } else if (iItem == "Rename") {
    if (!node.isValid()) return;
    // A rename changes the path and the sorting, so the listing is read anew and looks for the new
    // path.
    if (OpenWindow("DatabaseRenameFileForm.LoadFile", {path}, this) && self) UpdateFiles(DialogResultText());
  } else if (iItem == "Delete") {
    std::vector<std::string> paths;
    for (const QModelIndex& i : TreeFiles->selectionModel()->selectedRows()) paths.push_back(PathOf(i).toStdString());
    if (paths.empty()) return;
    model::IUserPrompt* prompt = model::DataHost().Prompt;
    if (!prompt || prompt->Ask(LnStr("Delete file/directory?"), false) != 0) return;
    // The result is not used: even a failed deletion may have removed part of the entries, so the
    // listing is reloaded either way.
    send(client::DeleteFilesRequest(paths));
    if (self) UpdateFiles();
  } else if (iItem == "New Directory") {
    if (!OpenWindow("DatabaseNewDirectoryForm.LoadDirectory", {proposed("New Directory")}, this) || !self) return;
    const QString directory = DialogResultText();
    if (send(client::CreateDirectoryRequest(directory.toStdString())) && self) UpdateFiles(directory);
  } else if (iItem == "Permissions") {
    if (!node.isValid() || !IsFile(node)) return;
    if (OpenWindow("DatabaseFilePermissionForm.LoadFile", {path}, this) && self) {
      // UpdateFile takes its path from DialogResultText, so it is set to the file whose
      // permissions were just shown.
      DialogResultText() = path;
      UpdateFile();
    }
  } else if (iItem == "Expand") {
    TreeFiles->expandAll();
  } else if (iItem == "Collapse") {
    TreeFiles->collapseAll();
  }
}

// Reads one file's record and writes it into the focused row. The row keeps its place in the tree,
// because nothing is sorted again here.
bool TToolDatabaseForm::UpdateFile() {
  client::TCommand command = model::DataCommand();
  command.Input() = client::ShowFileRequest(DialogResultText().toStdString());
  if (!model::RunDataRequest(command, true, this)) return false;
  const QModelIndex node = FocusedNode();
  const client::TCommandTable& t = command.Table();
  int name, file, size, permissions;
  // The focus must still be on a file and the reply must hold exactly one record with all four
  // fields; otherwise the row is left alone.
  if (!node.isValid() || !IsFile(node) || t.RecordCount() != 1 || !t.FindIndex("Name", name) ||
      !t.FindIndex("File", file) || !t.FindIndex("Size", size) || !t.FindIndex("Permissions", permissions))
    return false;
  FilesModel->setData(node.siblingAtColumn(1), QString::fromStdString(t.Value(0, name).AsString()));
  FilesModel->setData(node.siblingAtColumn(2), QString::fromStdString(t.Value(0, file).AsString()));
  FilesModel->setData(node.siblingAtColumn(3), SizeText(t.Value(0, size).AsDouble()));
  FilesModel->setData(node.siblingAtColumn(4), CountText(t.Value(0, permissions).AsInteger()));
  return true;
}

// Sends the new name for the node's path and tells the name editor whether to keep it. The Name
// cell is written by the editor's delegate; only the path cell is updated here.
bool TToolDatabaseForm::RenameNode(const QModelIndex& iNode, const QString& iName) {
  client::TCommand command = model::DataCommand();
  command.Input() = client::RenameFileRequest(PathOf(iNode).toStdString(), iName.toStdString());
  const bool ok = model::RunDataRequest(command, false, this);
  // A dropped request brings no reply to show or to read a path from, so the cell simply keeps its
  // old name.
  if (model::Dropped(command)) return false;
  if (!ok && model::DataHost().Prompt) {
    QStringList lines;
    for (const std::string& l : command.Output()) lines << QString::fromStdString(l);
    model::DataHost().Prompt->ShowMessage(lines.join('\n'));
  }
  // The entry's new path, also when the rename was refused and the reply still names it.
  int file = -1;
  if (command.Table().FindIndex("File", file) && command.Table().RecordCount() > 0)
    FilesModel->setData(iNode.siblingAtColumn(2), QString::fromStdString(command.Table().Value(0, file).AsString()));
  return ok;
}

// Finds the nodes again by path, since the drop is carried out after its event and indexes could
// be outdated. Paths no longer listed are skipped, and an unknown target gives an invalid index.
void TToolDatabaseForm::MoveToPaths(const QString& iTarget, const QStringList& iDragged) {
  QModelIndex target;
  QModelIndexList dragged;
  std::function<void(const QModelIndex&)> find = [&](const QModelIndex& iParent) {
    for (int r = 0; r < FilesModel->rowCount(iParent); ++r) {
      const QModelIndex i = FilesModel->index(r, 0, iParent);
      const QString path = PathOf(i);
      if (path == iTarget) target = i;
      if (iDragged.contains(path)) dragged << i;
      find(i);
    }
  };
  find({});
  TreeFilesMoveTo(target, dragged);
}

void TToolDatabaseForm::TreeFilesMoveTo(const QModelIndex& iTarget, const QModelIndexList& iDragged) {
  // A drop on a file does nothing.
  if (!iTarget.isValid() || !IsDirectory(iTarget)) return;
  // Read before the refill below, after which the index no longer points at this node.
  const QString directory = PathOf(iTarget);
  std::vector<std::string> files;
  for (const QModelIndex& i : iDragged)
    if (IsFile(i)) files.push_back(PathOf(i).toStdString());
  const client::TLines lines = client::MoveFilesRequest(directory.toStdString(), files);
  QPointer<TToolDatabaseForm> self(this);
  // When there is nothing to request, none is sent, but the listing is still refreshed and the
  // target selected.
  if (!lines.empty()) {
    client::TCommand command = model::DataCommand();
    command.Input() = lines;
    model::RunDataRequest(command, true, this);
    if (!self) return;
  }
  // The target stays selected and open over the listing that shows where the files went.
  if (!self) return;
  TreeFiles->clearSelection();
  UpdateFiles(directory);
  // The refill replaced all items, so the directory is searched by its path, each node before
  // those below it. The first match ends the search, and no match leaves the selection as
  // UpdateFiles set it.
  std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& iParent) -> QModelIndex {
    for (int r = 0; r < FilesModel->rowCount(iParent); ++r) {
      const QModelIndex i = FilesModel->index(r, 0, iParent);
      if (IsDirectory(i) && PathOf(i) == directory) return i;
      if (const QModelIndex below = find(i); below.isValid()) return below;
    }
    return {};
  };
  if (const QModelIndex at = find({}); at.isValid()) {
    TreeFiles->expand(at);
    TreeFiles->setCurrentIndex(at);
    TreeFiles->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
}

void ShowToolDatabasePage(const QString& iKind, QWidget* iParent) {
  const TAdminServices& s = AdminServices();
  // The manager opens in design mode only; a missing DesignMode service counts as not being in it.
  if (!s.DesignMode || !s.DesignMode()) return;
  if (s.CheckAlive && !s.CheckAlive()) {
    if (model::DataHost().Prompt) model::DataHost().Prompt->ShowMessage(LnStr("Not connected."));
    return;
  }
  // An open manager is reused: it turns to the asked page and comes to the front, and its pages
  // are not loaded again.
  if (TToolDatabaseForm* open = Single()) {
    open->LoadPageControl(iKind);
    open->show();
    open->raise();
    open->activateWindow();
    return;
  }
  auto* form = new TToolDatabaseForm(iParent);
  // Registered before loading, so that ManagerForm() already finds the form while the requests of
  // LoadDatabase run.
  Single() = form;
  QPointer<TToolDatabaseForm> self(form);
  form->LoadDatabase(iKind);
  // Shown only after loading, so that the pages appear filled. The form may have been deleted
  // during the requests, hence the test.
  if (self) form->show();
}

void CloseToolForms() {
  if (TToolDatabaseForm* open = Single()) {
    // Must be set before close(), because closeEvent reads it to decide whether to schedule the
    // refresh of the pane and worksheets.
    open->FQuiet = true;
    open->close();
  }
}

}  // namespace zelq::studio
