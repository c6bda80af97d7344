/*
 * Shows the "System" components of one frame in a grid, between a tree of kinds that can be made
 * and an inspector for the focused row. The constructor builds the widgets, and LoadFrame must
 * then supply the frame before there is anything to edit. Changes go to the frame first;
 * UpdateFrame then rebuilds FRows, FGroups and FGroupCounts, three vectors that share the grid's
 * row index and that the column callbacks read. Handlers running inside a cell edit, drop or menu
 * put off their refill or dialogs with a zero timer, so the widget can finish first.
 * OpenSystemEditor keeps to one window per frame, and UpdateSystemEditors refills the open ones.
 */
#include "SystemEditor/SystemEditorForm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "Command/Command.h"
#include "zelq/client/Palette.h"
#include "zelq/model/Dataset.h"
#include "zelq/model/Language.h"
#include "zelq/model/WorksheetFile.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/studio/GridBoxes.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Root of the settings sections; Section adds the part, so "View" becomes
// "Form\EditorSystemForm\View".
constexpr const char* kFormSection = "Form\\EditorSystemForm";
constexpr const char* kPreviewWindow = "DatasetPreviewForm.LoadDataset";
constexpr const char* kNewTableWindow = "DatasetTableForm.LoadDataset";
// Starts the clipboard text and is how EditPaste recognises its own format. Two copied components
// give a first line "ComponentCount=2"; pasting checks the prefix but does not read the number
// back.
constexpr const char* kClipboardHeader = "ComponentCount=";
// KindRole tells "Header" nodes from "Object" nodes. NameRole keeps the untranslated name, which
// lookups must use because LoadFrame replaces a node's visible text with the class caption.
enum { KindRole = Qt::UserRole + 1, NameRole };

// The colour menu's entries in its order, each the name of a TMainColor without "mc".
constexpr const char* kColors[] = {"Default", "Red", "Orange", "Yellow", "Green", "Teal", "Blue", "Purple", "Magenta"};

// The list of loaded editors. A QPointer turns null when its form is destroyed, and each call
// drops those entries first. A call can therefore shift the elements, so code that may come back
// here while looping must loop over a copy.
std::vector<QPointer<TEditorSystemForm>>& OpenForms() {
  static std::vector<QPointer<TEditorSystemForm>> forms;
  std::erase_if(forms, [](const QPointer<TEditorSystemForm>& f) { return f.isNull(); });
  return forms;
}

std::string Section(const char* iPart) { return std::string(kFormSection) + "\\" + iPart; }

// Makes a named action owned by iOwner that calls iRun when triggered. Triggered comes from a
// user's click or shortcut, not from setChecked, so code that checks an action must update the
// matching widget itself.
QAction* AddAction(QWidget* iOwner, const QString& iName, const QString& iCaption, std::function<void()> iRun,
                   const QString& iShortcut = {}) {
  auto* a = new QAction(LnStr(iCaption), iOwner);
  a->setObjectName(iName);
  a->setToolTip(LnStr(iCaption));
  if (!iShortcut.isEmpty()) {
    a->setShortcut(QKeySequence(iShortcut));
    // The shortcut works only while the focus is in the owner or one of its children, so another
    // window can use the same keys.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  QObject::connect(a, &QAction::triggered, iOwner, [run = std::move(iRun)] { run(); });
  // A shortcut needs its action attached to a widget; being a child object alone is not enough.
  iOwner->addAction(a);
  return a;
}

// The bar lands at the layout's current end, so it has to be added before the widget it should
// stand above.
QToolBar* AddBar(QWidget* iPanel, QVBoxLayout* iLayout, const QString& iName, const QString& iCaption) {
  auto* bar = new QToolBar(LnStr(iCaption), iPanel);
  bar->setObjectName(iName);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  iLayout->addWidget(bar);
  return bar;
}

}  // namespace

// Each row holds the tree heading, the kind's name, the class to create and the inspector row that
// a double click edits. Rows with the same heading must stay together, since BuildTree starts a
// new heading whenever the name changes. Kind names must be unique because DropObject and
// FocusKind look rows up by them.
const std::vector<TSystemKind>& SystemKinds() {
  static const std::vector<TSystemKind> kinds = {
      {"Database", "Command", "TIntCommand", "Text"},
      {"ADO", "ADODatabase", "TIntADODatabase", "ConnectionString"},
      {"ADO", "ADOJoin", "TIntADOJoin", "Text"},
      {"ADO", "ADOQuery", "TIntADOQuery", "Text"},
      {"ADO", "ADOCommand", "TIntADOCommand", "Text"},
      {"Local", "LocalTable", "TIntLocalTable", "Fields"},
      {"Import", "ImportDimension", "TIntImportDimension", "Fields"},
      {"Import", "ImportTree", "TIntImportTree", "Fields"},
      {"Import", "ImportTable", "TIntImportTable", "Fields"},
      {"System", "Container", "TIntContainer", "Objects"},
      {"System", "Text", "TIntText", "Text"},
      {"System", "Script", "TIntScript", "SourceCode"},
      {"System", "Mail", "TIntMail", "Text"},
  };
  return kinds;
}

// The order of the build steps matters: the inspector needs its host, the column captions need
// BuildGrid, BuildMenus attaches actions to the grid, and LoadSettings checks actions that
// BuildMenus has made.
TEditorSystemForm::TEditorSystemForm(TSystemEditorContext iContext, QWidget* iParent)
    : QMainWindow(iParent), FContext(std::move(iContext)) {
  setObjectName("EditorSystemForm");
  // Closing destroys the form, which also empties its entry in OpenForms.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("System"));
  resize(900, 520);
  // Stands in when the context brings no prompt. It is static so that it outlives the form using
  // it; noEditors below does the same for the registry.
  static TRecordingPrompt nobody;
  FInspectorHost = std::make_unique<inspector::TInspectorHost>(inspector::TInspectorHost::hpStudio,
                                                               FContext.Prompt ? *FContext.Prompt : nobody);
  // The frame is marked modified at once and only the refill is delayed. The form is the timer's
  // context, so a refill still waiting when the form is destroyed is dropped.
  FInspectorHost->OnPropertyChanged = [this](const TInspectorTarget& iTarget, bool) {
    if (TFrame* f = iTarget.Frame()) f->AddModified();
    // A new name, connection or text shows in the grid; the refill waits for the edit's end.
    QTimer::singleShot(0, this, [this] { UpdateFrame(); });
  };
  FInspectorHost->OnClearSelection = [](bool) {};

  FSplitter = new QSplitter(this);
  FSplitter->setObjectName("Splitter");
  setCentralWidget(FSplitter);
  statusBar()->setObjectName("StatusBar");

  PanelLeft = new QWidget(FSplitter);
  PanelLeft->setObjectName("PanelLeft");
  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  BarObjects = AddBar(PanelLeft, left, "BarObjects", "Objects");
  TreeObjects = new QTreeView(PanelLeft);
  TreeObjects->setObjectName("TreeObjects");
  left->addWidget(TreeObjects, 1);

  auto* middle = new QWidget(FSplitter);
  middle->setObjectName("PanelFrame");
  auto* center = new QVBoxLayout(middle);
  center->setContentsMargins(0, 0, 0, 0);
  BarFrame = AddBar(middle, center, "BarFrame", "Frame");
  FindPanel = new QLineEdit(middle);
  FindPanel->setObjectName("FindPanel");
  FindPanel->setPlaceholderText(LnStr("Find"));
  FindPanel->setClearButtonEnabled(true);
  FindPanel->hide();
  center->addWidget(FindPanel);
  GroupByBox = new TGroupByBox(middle);
  GroupByBox->hide();
  center->addWidget(GroupByBox);
  GridFrameView = new TEditorGrid("GridFrameView", middle);
  center->addWidget(GridFrameView, 1);
  FilterBox = new TFilterBox(middle);
  FilterBox->hide();
  center->addWidget(FilterBox);

  PanelRight = new QWidget(FSplitter);
  PanelRight->setObjectName("PanelRight");
  auto* right = new QVBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  BarInspector = AddBar(PanelRight, right, "BarInspector", "Inspector");
  static const widgets::TGuiRegistry noEditors;
  Inspector = new inspector::TDesignInspector(FContext.Gui ? *FContext.Gui : noEditors, *FInspectorHost, PanelRight);
  Inspector->setObjectName("Inspector");
  Inspector->setMinimumHeight(100);
  right->addWidget(Inspector, 1);
  // Index 1 is the middle pane: it takes the extra width when the window grows, while the side
  // panes keep theirs.
  FSplitter->setStretchFactor(1, 1);
  FSplitter->setSizes({200, 420, 280});

  BuildTree();
  BuildGrid();
  BuildMenus();
  connect(FindPanel, &QLineEdit::textChanged, this, [this] { UpdateFrame(); });
  QStringList captions;
  // UpdateFrame passes the box's column number straight to CellText, so the captions must keep the
  // grid's numbering. That holds because the hidden column, Color at 3, comes last; hiding an
  // earlier one would shift the numbers after it.
  for (int c = 0; c < GridFrameView->ColumnCount(); ++c)
    if (!GridFrameView->isColumnHidden(c)) captions << LnStr(GridFrameView->Column(c).Caption);
  GroupByBox->SetColumns(captions);
  connect(GroupByBox, &TGroupByBox::Changed, this, [this] {
    // The closed keys belong to the previous column's values, so they mean nothing under a new
    // one.
    FCollapsed.clear();
    UpdateFrame();
  });
  connect(FilterBox, &TFilterBox::Changed, this, [this] { UpdateFrame(); });
  // The values offered come from the frame's whole tree rather than from FRows, so a filter
  // already set does not shrink the choice. Equal values are not merged here.
  OfferHeaderFilter(*GridFrameView->horizontalHeader(), *FilterBox, [this](int iColumn) {
    QStringList values;
    if (FFrame)
      for (TComponent* c : FFrame->Tree())
        if (c != FFrame && c->HasIntOption("System")) values << CellText(*c, iColumn);
    values.sort(Qt::CaseInsensitive);
    return values;
  });
  inspector::TrackListener(this);
  LoadSettings();
}

// closeEvent removes the listener too, but a form deleted along with its parent gets no close
// event.
TEditorSystemForm::~TEditorSystemForm() {
  if (FContext.MainInspector) FContext.MainInspector->RemoveListener(this);
}

void TEditorSystemForm::BuildTree() {
  TreeModel = new QStandardItemModel(this);
  TreeModel->setHorizontalHeaderLabels({LnStr("Caption")});
  TreeObjects->setModel(TreeModel);
  TreeObjects->setHeaderHidden(true);
  TreeObjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeObjects->setDragEnabled(true);
  TreeObjects->setDragDropMode(QAbstractItemView::DragOnly);
  QStandardItem* header = nullptr;
  QString headerName;
  for (const TSystemKind& k : SystemKinds()) {
    // A new heading starts only when the name differs from the row before: the three "Import" rows
    // share one heading, and the following "System" row opens the next.
    if (!header || headerName != k.Header) {
      headerName = k.Header;
      header = new QStandardItem(LnStr(headerName));
      header->setData("Header", KindRole);
      header->setData(headerName, NameRole);
      // Only kinds can be dragged. A double click on a heading still reaches DropObject, which
      // turns it away by its KindRole.
      header->setDragEnabled(false);
      TreeModel->appendRow(header);
    }
    auto* node = new QStandardItem(QString(k.Kind));
    node->setData("Object", KindRole);
    node->setData(QString(k.Kind), NameRole);
    header->appendRow(node);
  }
  TreeObjects->expandAll();
  connect(TreeObjects, &QTreeView::doubleClicked, this, [this](const QModelIndex& iIndex) {
    if (!iIndex.isValid()) return;
    // DropObject takes no argument and reads the tree's current item, so the clicked one has to be
    // made current first.
    TreeObjects->setCurrentIndex(iIndex);
    // After the mouse handling: the component's own dialogs may open.
    QTimer::singleShot(0, this, [this] { DropObject(); });
  });
}

// Columns are added in the order CellText numbers them: 0 Name, 1 Kind, 2 Active, 3 Color. A
// column added or moved here needs the same change there, or filtering and grouping would use the
// wrong text.
void TEditorSystemForm::BuildGrid() {
  GridFrameView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  GridFrameView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Null stands for three cases: a row out of range, a group row, and a component destroyed since
  // the last refill. The callbacks below must test for it before using the result.
  auto at = [this](int iRow) -> TComponent* {
    return iRow >= 0 && iRow < int(FRows.size()) ? FRows[std::size_t(iRow)].data() : nullptr;
  };
  TGridColumn name{"GridFrameViewName", "Name", ckText};
  name.Width = 160;
  name.Get = [this, at](int r) {
    if (at(r)) return QVariant(at(r)->Name());
    // A group row: open or closed, its column's caption, its key and its members.
    const QString group = GroupOf(r);
    if (group.isNull()) return QVariant();
    const bool open = !FCollapsed.contains(group);
    const QString caption = GroupByBox->EditGroupByColumn->currentText();
    // Grouped by Active, an open group with key "Yes" and three members reads "▾ Active: Yes (3)";
    // an empty key shows as "-". FGroupCounts can be indexed directly, because a non-null group
    // means the row is within FGroups, which has the same length.
    return QVariant(QString(open ? "\u25BE " : "\u25B8 ") + caption + ": " + (group.isEmpty() ? "-" : group) + " (" +
                    QString::number(FGroupCounts[std::size_t(r)]) + ")");
  };
  // Group rows and rows whose component is gone cannot be renamed.
  name.ReadOnlyRow = [at](int r) { return !at(r); };
  name.Set = [this](int r, const QVariant& v) { return Rename(r, v.toString()); };
  GridFrameView->AddColumn(name);
  TGridColumn kind{"GridFrameViewKind", "Kind", ckReadOnly};
  kind.Width = 160;
  kind.Get = [at](int r) { return at(r) ? QVariant(LnStr(at(r)->Class().Caption)) : QVariant(); };
  kind.Picture = [at](int r) {
    return at(r) && at(r)->Class().Image >= 0 ? widgets::Picture(widgets::plStudioMenus, at(r)->Class().Image)
                                              : QIcon();
  };
  GridFrameView->AddColumn(kind);
  // The cell's value is "True" or "False" while the user sees "Yes" or "No"; ActiveChanged turns
  // the shown text back. A component without the "Active" option has an empty, read-only cell.
  TGridColumn active{"GridFrameViewActive", "Active", ckCombo, {"True", "False"}, {"Yes", "No"}};
  active.Width = 80;
  active.Get = [at](int r) {
    TComponent* c = at(r);
    if (!c || !c->HasIntOption("Active")) return QVariant(QString());
    return QVariant(QString(c->Value("Active").toBool() ? "True" : "False"));
  };
  active.ReadOnlyRow = [at](int r) { return !at(r) || !at(r)->HasIntOption("Active"); };
  active.Set = [this](int r, const QVariant& v) { return ActiveChanged(r, v); };
  GridFrameView->AddColumn(active);
  TGridColumn color{"GridFrameViewColor", "Color", ckReadOnly};
  // Drops the "mc" prefix, so "mcRed" reads "Red".
  color.Get = [at](int r) { return at(r) ? QVariant(at(r)->Value("MainColor").toString().mid(2)) : QVariant(); };
  GridFrameView->AddColumn(color);
  GridFrameView->setColumnHidden(3, true);
  GridFrameView->RowColor = [this, at](int r) {
    TComponent* c = at(r);
    if (!c && !GroupOf(r).isNull()) return QApplication::palette().color(QPalette::AlternateBase);
    const QString mc = c ? c->Value("MainColor").toString() : QString();
    // An invalid QColor means no tint, for a default colour as well as for a row without a
    // component.
    if (mc.isEmpty() || mc == "mcDefault") return QColor();
    QColor base = QColor::fromRgb(client::MainColorToRgb(client::TextToMainColor(mc.toStdString())));
    // An alpha of 90 out of 255 leaves the tint about a third opaque.
    base.setAlpha(90);
    return base;
  };
  connect(GridFrameView, &TEditorGrid::FocusedRowChanged, this, [this] { FocusChanged(); });
  connect(GridFrameView, &TEditorGrid::CellDoubleClicked, this, [this](int iRow, int) { DoubleClicked(iRow); });
  // A refused name stands in the status bar while its cell is in editing.
  connect(GridFrameView, &TEditorGrid::CellMessage, this, [this](const QString& iMessage) {
    if (iMessage.isEmpty())
      statusBar()->clearMessage();
    else
      statusBar()->showMessage(iMessage);
  });
  // A kind dragged from the tree makes a component, once the drop has ended.
  GridFrameView->SetDrops([this](const QMimeData& iData, bool iDrop) {
    // This is the format QStandardItemModel gives its drags. The data is not decoded: pressing the
    // mouse on a node made it the tree's current item, and DropObject reads that. With iDrop false
    // the call only answers whether the drag is acceptable.
    if (!iData.hasFormat("application/x-qstandarditemmodeldatalist")) return false;
    if (iDrop) QTimer::singleShot(0, this, [this] { DropObject(); });
    return true;
  });
}

void TEditorSystemForm::BuildMenus() {
  MenuSystemEdit = menuBar()->addMenu(LnStr("Edit"));
  MenuSystemEdit->setObjectName("MenuSystemEdit");
  MenuSystemCut = AddAction(
      this, "MenuSystemCut", "Cut", [this] { EditCut(); }, "Ctrl+X");
  MenuSystemCopy = AddAction(
      this, "MenuSystemCopy", "Copy", [this] { EditCopy(); }, "Ctrl+C");
  MenuSystemPaste = AddAction(
      this, "MenuSystemPaste", "Paste", [this] { EditPaste(); }, "Ctrl+V");
  MenuSystemDuplicate = AddAction(
      this, "MenuSystemDuplicate", "Duplicate", [this] { EditDuplicate(); }, "Ctrl+D");
  MenuSystemClear = AddAction(this, "MenuSystemClear", "Clear", [this] { EditClear(); });
  MenuSystemSelectAll = AddAction(
      this, "MenuSystemSelectAll", "Select All", [this] { GridFrameView->selectAll(); }, "Ctrl+A");
  MenuSystemClose = AddAction(this, "MenuSystemClose", "Close", [this] { close(); });
  // The Delete key clears while the grid has the focus.
  GridFrameView->DeleteAction = MenuSystemClear;
  // The Edit menu and the grid's popup share these action objects, so a change to one shows in
  // both.
  const QList<QAction*> edit{MenuSystemCut,       MenuSystemCopy,  MenuSystemPaste,
                             MenuSystemDuplicate, MenuSystemClear, MenuSystemSelectAll};
  MenuSystemEdit->addActions(edit);
  MenuSystemEdit->addSeparator();
  MenuSystemEdit->addAction(MenuSystemClose);

  MenuSystemColor = menuBar()->addMenu(LnStr("Color"));
  MenuSystemColor->setObjectName("MenuSystemColor");
  for (const char* color : kColors)
    MenuSystemColor->addAction(
        AddAction(this, QString("MenuSystemColor") + color, color, [this, color] { SetColor(color); }));

  MenuSystemView = menuBar()->addMenu(LnStr("View"));
  MenuSystemView->setObjectName("MenuSystemView");
  // A checkable action has switched before it is triggered, so isChecked gives the new state. The
  // lambda reads the member, which is assigned by the time the user can click. Clearing the text
  // of the hidden panel emits textChanged, and that refills the grid without the search.
  MenuViewFindPanel = AddAction(this, "MenuViewFindPanel", "Find Panel", [this] {
    FindPanel->setVisible(MenuViewFindPanel->isChecked());
    if (!FindPanel->isVisible()) FindPanel->clear();
  });
  MenuViewFindPanel->setCheckable(true);
  MenuViewExpand = AddAction(this, "MenuViewExpand", "Expand", [this] { ExpandGroups(true); });
  MenuViewCollapse = AddAction(this, "MenuViewCollapse", "Collapse", [this] { ExpandGroups(false); });
  // Grouping belongs to the box: a hidden box groups nothing. The filter stays, as its box only
  // shows it.
  MenuViewGroupByBox = AddAction(this, "MenuViewGroupByBox", "Grouping Box", [this] {
    GroupByBox->setVisible(MenuViewGroupByBox->isChecked());
    if (!MenuViewGroupByBox->isChecked()) GroupByBox->SetColumn(-1);
  });
  MenuViewGroupByBox->setCheckable(true);
  MenuViewFilterBox = AddAction(this, "MenuViewFilterBox", "Filter Box",
                                [this] { FilterBox->setVisible(MenuViewFilterBox->isChecked()); });
  MenuViewFilterBox->setCheckable(true);
  MenuSystemView->addActions({MenuViewExpand, MenuViewCollapse});
  MenuSystemView->addSeparator();
  MenuSystemView->addActions({MenuViewFindPanel, MenuViewGroupByBox, MenuViewFilterBox});
  // The entries show the state when the menu opens.
  connect(MenuSystemView, &QMenu::aboutToShow, this, [this] {
    // isVisibleTo asks whether the widget would show if the form did, so the answer does not
    // depend on the form being on screen.
    MenuViewFindPanel->setChecked(FindPanel->isVisibleTo(this));
    MenuViewGroupByBox->setChecked(GroupByBox->isVisibleTo(this));
    MenuViewFilterBox->setChecked(FilterBox->isVisibleTo(this));
    MenuViewExpand->setEnabled(GroupByBox->Column() >= 0);
    MenuViewCollapse->setEnabled(GroupByBox->Column() >= 0);
  });

  // A separator with text, used as the heading over the three object actions; UpdateObjectActions
  // hides it together with them.
  MenuSystemObject = new QAction(LnStr("Object"), this);
  MenuSystemObject->setObjectName("MenuSystemObject");
  MenuSystemObject->setSeparator(true);
  MenuSystemRun = AddAction(this, "MenuSystemRun", "Run", [this] { RunFocused(); });
  MenuSystemPreview = AddAction(this, "MenuSystemPreview", "Preview", [this] { PreviewFocused(); });
  MenuSystemNewTable = AddAction(this, "MenuSystemNewTable", "New Table", [this] { NewTableFocused(); });
  PopupFrame = new QMenu(GridFrameView);
  PopupFrame->setObjectName("PopupFrame");
  PopupFrame->addActions(edit);
  PopupFrame->addAction(MenuSystemObject);
  PopupFrame->addActions({MenuSystemRun, MenuSystemPreview, MenuSystemNewTable});
  // Checked again as the popup opens, because what the focused component allows may have changed
  // since it got the focus.
  connect(PopupFrame, &QMenu::aboutToShow, this, [this] { UpdateObjectActions(); });
  GridFrameView->Popup = PopupFrame;

  MenuFrameRefresh = AddAction(this, "MenuFrameRefresh", "Refresh", [this] { UpdateFrame(); });
  BarFrame->addAction(MenuFrameRefresh);
  MenuObjectsExpand = AddAction(this, "MenuObjectsExpand", "Expand", [this] { TreeObjects->expandAll(); });
  MenuObjectsCollapse = AddAction(this, "MenuObjectsCollapse", "Collapse", [this] { TreeObjects->collapseAll(); });
  BarObjects->addActions({MenuObjectsExpand, MenuObjectsCollapse});
  MenuInspectorExpand = AddAction(this, "MenuInspectorExpand", "Expand", [this] { Inspector->ExpandAll(); });
  MenuInspectorCollapse = AddAction(this, "MenuInspectorCollapse", "Collapse", [this] { Inspector->CollapseAll(); });
  MenuInspectorRefresh = AddAction(this, "MenuInspectorRefresh", "Refresh",
                                   [this] { Inspector->CheckRefresh(Inspector->ActiveObject().Component()); });
  MenuInspectorBands =
      AddAction(this, "MenuInspectorBands", "Bands", [this] { Inspector->SetBands(MenuInspectorBands->isChecked()); });
  MenuInspectorBands->setCheckable(true);
  BarInspector->addActions({MenuInspectorExpand, MenuInspectorCollapse, MenuInspectorRefresh, MenuInspectorBands});
  // With no frame loaded yet nothing is focused, so the object actions begin hidden.
  UpdateObjectActions();
}

// Without a LoadStore callback the store is empty and each read gives its default, which for the
// panes matches the constructor's 200 and 280.
void TEditorSystemForm::LoadSettings() {
  const client::TIniStore store = FContext.LoadStore ? FContext.LoadStore() : client::TIniStore();
  const int left = store.ReadInteger(Section("PanelLeft"), "Width", 200);
  const int right = store.ReadInteger(Section("PanelRight"), "Width", 280);
  QList<int> sizes = FSplitter->sizes();
  // The lower limits keep each pane usable: a left pane saved at width 0 comes back at 40.
  if (sizes.size() == 3) FSplitter->setSizes({std::max(left, 40), std::max(sizes[1], 120), std::max(right, 100)});
  const bool find = store.ReadBool(Section("View"), "FindPanel", false);
  // setChecked does not run the action's handler, so here and below the widget is set next to its
  // action.
  MenuViewFindPanel->setChecked(find);
  FindPanel->setVisible(find);
  const bool group = store.ReadBool(Section("View"), "GroupByBox", false);
  MenuViewGroupByBox->setChecked(group);
  GroupByBox->setVisible(group);
  const bool filter = store.ReadBool(Section("View"), "FilterBox", false);
  MenuViewFilterBox->setChecked(filter);
  FilterBox->setVisible(filter);
  const bool bands = store.ReadBool(Section("View"), "Bands", false);
  MenuInspectorBands->setChecked(bands);
  Inspector->SetBands(bands);
}

// Reads the store afresh and changes only this form's keys before writing it back, so values that
// others saved while the window was open survive. Both callbacks are needed; with either missing,
// nothing is saved.
void TEditorSystemForm::SaveSettings() {
  if (!FContext.LoadStore || !FContext.SaveStore) return;
  client::TIniStore store = FContext.LoadStore();
  const QList<int> sizes = FSplitter->sizes();
  if (sizes.size() == 3) {
    store.WriteInteger(Section("PanelLeft"), "Width", sizes[0]);
    store.WriteInteger(Section("PanelRight"), "Width", sizes[2]);
  }
  store.WriteBool(Section("View"), "FindPanel", MenuViewFindPanel->isChecked());
  store.WriteBool(Section("View"), "GroupByBox", MenuViewGroupByBox->isChecked());
  store.WriteBool(Section("View"), "FilterBox", MenuViewFilterBox->isChecked());
  store.WriteBool(Section("View"), "Bands", MenuInspectorBands->isChecked());
  FContext.SaveStore(store);
}

// Call this after construction and before the window is shown. It ties the form to the frame,
// adapts the tree to the frame's class registry, fills the grid and enters the form in OpenForms,
// from where FindSystemEditor can find it.
void TEditorSystemForm::LoadFrame(TFrame& iFrame) {
  // The form only points to the frame; nothing here deletes it.
  FFrame = &iFrame;
  setWindowTitle(LnStr("System") + ": " + iFrame.FileCaption());
  // The kinds the program has built can be made; the others are greyed.
  for (int h = 0; h < TreeModel->rowCount(); ++h) {
    QStandardItem* header = TreeModel->item(h);
    for (int k = 0; k < header->rowCount(); ++k) {
      QStandardItem* node = header->child(k);
      const QString kind = node->data(NameRole).toString();
      for (const TSystemKind& row : SystemKinds()) {
        if (kind != row.Kind) continue;
        const TComponentClass* cls = iFrame.Registry().Find(row.ClassName);
        // Only the visible text changes; NameRole keeps the kind's name for later lookups.
        if (cls) node->setText(LnStr(cls->Caption));
        if (cls && cls->Image >= 0) node->setIcon(widgets::Picture(widgets::plStudioMenus, cls->Image));
        // A class that is unregistered or not available disables the node. DropObject repeats the
        // test, since it acts on whatever item is current.
        node->setEnabled(cls && cls->Available());
        node->setDragEnabled(cls && cls->Available());
      }
    }
  }
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, "TEditorSystemForm");
  UpdateFrame();
  TreeObjects->expandAll();
  if (FContext.MainInspector) FContext.MainInspector->AddListener(this);
  // Loading a frame a second time must not list the form twice, or each update would refill it
  // twice.
  if (!std::count(OpenForms().begin(), OpenForms().end(), this)) OpenForms().push_back(this);
}

// Null when no row has the focus, when the focused row is a group row, or when its component has
// been destroyed.
TComponent* TEditorSystemForm::Focused() const {
  const int row = GridFrameView->FocusedRow();
  return row >= 0 && row < int(FRows.size()) ? FRows[std::size_t(row)].data() : nullptr;
}

// Group rows and destroyed components are left out, so the result can be empty even though rows
// are selected.
std::vector<TComponent*> TEditorSystemForm::Selected() const {
  std::vector<TComponent*> out;
  for (int row : GridFrameView->SelectedRows())
    if (row >= 0 && row < int(FRows.size()) && FRows[std::size_t(row)]) out.push_back(FRows[std::size_t(row)]);
  return out;
}

// Rebuilds the rows in a fixed order: collect and filter, sort, group, fill the grid, restore the
// focus. A given iFocusName decides which row gets the focus; otherwise it is the component the
// inspector held. If that one is filtered out or gone, the first row gets it.
void TEditorSystemForm::UpdateFrame(const QString& iFocusName) {
  // Remembered before the grid is refilled, since focus changes along the way can load something
  // else into the inspector.
  QPointer<TComponent> remembered = Inspector->ActiveObject().Component();
  FRows.clear();
  if (FFrame) {
    // The search text counts only while its panel is on screen.
    const QString find = FindPanel->isVisible() ? FindPanel->text().trimmed() : QString();
    for (TComponent* c : FFrame->Tree()) {
      if (c == FFrame || !c->HasIntOption("System")) continue;
      // Renaming, deleting and refocusing work by name, so a component without one gets a unique
      // name built from its class.
      if (c->Name().isEmpty()) FFrame->RenameComponent(*c, UniqueComponentNameFrom(FFrame, c->ClassName(), {}, c));
      // A row stays if the text occurs in its name or in its kind's caption, in either case: "sum"
      // keeps a component named "Summary".
      if (!find.isEmpty() && !c->Name().contains(find, Qt::CaseInsensitive) &&
          !LnStr(c->Class().Caption).contains(find, Qt::CaseInsensitive))
        continue;
      if (!FilterBox->Passes(CellText(*c, FilterBox->Column()))) continue;
      FRows.emplace_back(c);
    }
    // Names that differ only in case compare equal, and the stable sort leaves those in tree
    // order.
    std::stable_sort(FRows.begin(), FRows.end(), [](const QPointer<TComponent>& a, const QPointer<TComponent>& b) {
      return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
    });
  }
  // A null group marks an ordinary row. Both vectors must be as long as FRows even without
  // grouping, since they are read by the same row index.
  FGroups.assign(FRows.size(), QString());
  FGroupCounts.assign(FRows.size(), 0);
  if (const int by = GroupByBox->isVisibleTo(this) ? GroupByBox->Column() : -1; by >= 0) {
    QStringList keys;
    // Key i belongs to row i, so the item numbers that GroupRows returns also index members below.
    for (const QPointer<TComponent>& c : FRows) keys << CellText(*c, by);
    std::vector<QPointer<TComponent>> members;
    members.swap(FRows);
    FGroups.clear();
    FGroupCounts.clear();
    // Group rows have a negative Item and no component. An open group "Yes" with members a and b
    // turns FRows into null, a, b and FGroups into "Yes", null, null.
    for (const TGroupedRow& g : GroupRows(keys, FCollapsed)) {
      FRows.emplace_back(g.Item >= 0 ? members[std::size_t(g.Item)] : nullptr);
      // A group row keeps its key even when it is empty; a member's is null.
      FGroups.push_back(g.Item >= 0 ? QString() : g.Group.isNull() ? QString("") : g.Group);
      FGroupCounts.push_back(g.Count);
    }
  }
  // The grid's callbacks read the vectors by row, so the vectors must be complete before this
  // call.
  GridFrameView->Fill(int(FRows.size()));
  // A group row's text runs across the row.
  GridFrameView->clearSpans();
  for (int r = 0; r < int(FRows.size()); ++r)
    if (!GroupOf(r).isNull()) GridFrameView->setSpan(r, 0, 1, GridFrameView->ColumnCount());
  int focus = FRows.empty() ? -1 : 0;
  // Group rows have to be skipped: their null pointer would equal an empty remembered component,
  // and it has no name to compare.
  for (int i = 0; i < int(FRows.size()); ++i) {
    if (!FRows[std::size_t(i)]) continue;  // a group row
    const bool match = iFocusName.trimmed().isEmpty()
                           ? FRows[std::size_t(i)] == remembered
                           : FRows[std::size_t(i)]->Name().compare(iFocusName.trimmed(), Qt::CaseInsensitive) == 0;
    if (match) {
      focus = i;
      break;
    }
  }
  GridFrameView->clearSelection();
  GridFrameView->FocusRow(focus);
  // Called directly because the focused row number may be the same as before although another
  // component now stands there.
  FocusChanged();
  // The same component stays loaded: its rows are read again (a run's output, a new state).
  if (TComponent* c = Focused()) Inspector->CheckRefresh(c);
}

// Null means the row is no group row or is out of range; empty but not null means a group whose
// key is empty. Callers must therefore test isNull, not isEmpty.
QString TEditorSystemForm::GroupOf(int iRow) const {
  return iRow >= 0 && iRow < int(FGroups.size()) ? FGroups[std::size_t(iRow)] : QString();
}

// Acts on one group if iGroup is given, else on all. Starting from FCollapsed also covers closed
// groups that a filter currently keeps out of the grid.
void TEditorSystemForm::ExpandGroups(bool iExpand, const QString* iGroup) {
  // The keys of all groups: those of the rows shown and those closed.
  QSet<QString> groups;
  if (!iGroup) {
    groups = FCollapsed;
    for (const QString& g : FGroups)
      if (!g.isNull()) groups.insert(g);
  } else {
    groups.insert(*iGroup);
  }
  for (const QString& g : groups)
    if (iExpand)
      FCollapsed.remove(g);
    else
      FCollapsed.insert(g);
  UpdateFrame();
}

// Gives the text used for filtering, grouping and the header's value list. Active is the
// translated "Yes" or "No" here, not the grid's "True" or "False", and is empty for a component
// without that option. Any other column number, such as -1 for none, gives a null string.
QString TEditorSystemForm::CellText(const TComponent& iComponent, int iColumn) const {
  switch (iColumn) {
    case 0: return iComponent.Name();
    case 1: return LnStr(iComponent.Class().Caption);
    case 2:
      if (!iComponent.HasIntOption("Active")) return {};
      return LnStr(iComponent.Value("Active").toBool() ? "Yes" : "No");
    case 3: return iComponent.Value("MainColor").toString().mid(2);
    default: return {};
  }
}

// Brings the inspector and the object actions in line with the focused row; a group row or an
// empty grid clears the inspector.
void TEditorSystemForm::FocusChanged() {
  TComponent* c = Focused();
  if (c)
    Inspector->Load(c);
  else
    Inspector->Clear();
  UpdateObjectActions();
}

// An action is visible if the component has the matching option and enabled if it can also be
// carried out now. A component marked "ObjectRun" that does not implement IRunnable therefore
// shows a greyed Run.
void TEditorSystemForm::UpdateObjectActions() {
  TComponent* c = Focused();
  const bool object = c && c->HasIntOption("Object");
  MenuSystemObject->setVisible(object);
  MenuSystemRun->setVisible(c && c->HasIntOption("ObjectRun"));
  MenuSystemRun->setEnabled(c && c->HasIntOption("ObjectRun") && qobject_cast<IRunnable*>(c));
  MenuSystemPreview->setVisible(c && c->HasIntOption("ObjectPreview"));
  // A dataset needs a registered preview window; anything else needs a request to show and the
  // context's PreviewCommand. PreviewFocused follows the same two ways.
  const bool preview = c && (DatasetOf(c) ? HasOpener(kPreviewWindow)
                                          : qobject_cast<IRequestHolder*>(c) && bool(FContext.PreviewCommand));
  MenuSystemPreview->setEnabled(c && c->HasIntOption("ObjectPreview") && preview);
  MenuSystemNewTable->setVisible(c && c->HasIntOption("ObjectNewTable"));
  MenuSystemNewTable->setEnabled(c && c->HasIntOption("ObjectNewTable") && DatasetOf(c) && HasOpener(kNewTableWindow));
}

// Makes a component of the tree's current kind directly under the frame and focuses its row.
// Returns null without creating anything if there is no frame, the frame is locked, a heading is
// current or the class is not available.
TComponent* TEditorSystemForm::DropObject() {
  const QModelIndex index = TreeObjects->currentIndex();
  if (!FFrame || FFrame->Locked() || !index.isValid() || index.data(KindRole).toString() != "Object") return nullptr;
  const QString kind = index.data(NameRole).toString();
  const TSystemKind* row = nullptr;
  for (const TSystemKind& k : SystemKinds())
    if (kind == k.Kind) row = &k;
  if (!row) return nullptr;
  const TComponentClass* cls = FFrame->Registry().Find(row->ClassName);
  if (!cls || !cls->Available()) return nullptr;
  TComponent* c = FFrame->CreateComponent(row->ClassName, *FFrame);
  if (!c) return nullptr;
  // Init and AfterDrop may open dialogs, and the component may be gone when they return. The
  // pointer is therefore tested after each, and a vanished component gives null without marking
  // the frame modified.
  QPointer<TComponent> made = c;
  // A kind that asks for its connection, text or fields does so now; the others do nothing.
  if (FContext.Host) {
    c->Init(*FContext.Host);
    if (made) c->AfterDrop(*FContext.Host, false);
  }
  if (!made) return nullptr;
  FFrame->AddModified();
  UpdateFrame(made->Name());
  return made;
}

// Makes the kind current in the tree, ready for DropObject. Compares the stored name, so the
// interface language does not matter; returns false and leaves the current item alone if nothing
// matches.
bool TEditorSystemForm::FocusKind(const QString& iKind) {
  for (int h = 0; h < TreeModel->rowCount(); ++h)
    for (int k = 0; k < TreeModel->item(h)->rowCount(); ++k)
      if (TreeModel->item(h)->child(k)->data(NameRole).toString() == iKind) {
        TreeObjects->setCurrentIndex(TreeModel->item(h)->child(k)->index());
        return true;
      }
  return false;
}

// Returns the message to show, or an empty string if the name is accepted. Surrounding blanks are
// cut first, so " Orders " becomes "Orders". An unchanged name is accepted without a refill.
QString TEditorSystemForm::Rename(int iRow, const QString& iName) {
  if (iRow < 0 || iRow >= int(FRows.size()) || !FRows[std::size_t(iRow)] || !FFrame) return {};
  TComponent& c = *FRows[std::size_t(iRow)];
  const QString name = iName.trimmed();
  if (name.isEmpty()) return LnStr("Name is empty.");
  if (!IsIdentifier(name)) return LnStr("Invalid Name.");
  if (name == c.Name()) return {};
  // A refusal by the frame is reported as a name already in use.
  if (!FFrame->RenameComponent(c, name)) return LnFormat("A component named %S already exists.", {name});
  Inspector->CheckRefresh(&c);
  // Sorted anew once the cell's edit has ended.
  QTimer::singleShot(0, this, [this, name] { UpdateFrame(name); });
  return {};
}

// Returns no message, whatever happens; the outcome shows in the refilled grid.
QString TEditorSystemForm::ActiveChanged(int iRow, const QVariant& iText) {
  if (iRow < 0 || iRow >= int(FRows.size()) || !FRows[std::size_t(iRow)] || !FFrame) return {};
  TComponent& c = *FRows[std::size_t(iRow)];
  if (!c.HasIntOption("Active")) return {};
  const TGridColumn& column = GridFrameView->Column(GridFrameView->ColumnOf("GridFrameViewActive"));
  // A failed connection tells the user itself; the grid shows what the component is afterwards.
  FFrame->SetProperty(c, "Active", ComboValue(column, iText.toString(), "False") == "True");
  QTimer::singleShot(0, this, [this] { UpdateFrame(); });
  return {};
}

void TEditorSystemForm::DoubleClicked(int iRow) {
  // A group row opens or closes.
  if (const QString group = GroupOf(iRow); !group.isNull()) {
    // A closed group is opened and an open one closed. The key passed is a local copy, which
    // matters because the refill replaces FGroups.
    ExpandGroups(FCollapsed.contains(group), &group);
    return;
  }
  if (iRow < 0 || iRow >= int(FRows.size()) || !FRows[std::size_t(iRow)]) return;
  const QString cls = FRows[std::size_t(iRow)]->ClassName();
  for (const TSystemKind& k : SystemKinds())
    if (cls == k.ClassName) {
      // The component must be loaded before EditRow, which works on the inspector's content. For a
      // TIntScript it opens "SourceCode". A class outside SystemKinds does nothing.
      Inspector->Load(FRows[std::size_t(iRow)].data());
      Inspector->EditRow(k.EditRow);
      return;
    }
}

// With nothing selected the clipboard keeps what it held.
void TEditorSystemForm::EditCopy() {
  const std::vector<TComponent*> selected = Selected();
  if (selected.empty()) return;
  const std::vector<const TComponent*> list(selected.begin(), selected.end());
  QApplication::clipboard()->setText(kClipboardHeader + QString::number(list.size()) + "\r\n" + ComponentsToText(list));
}

// Text without this form's header is ignored without a message, as it may come from another
// program.
void TEditorSystemForm::EditPaste() {
  if (!FFrame) return;
  const QString text = QApplication::clipboard()->text();
  if (!text.startsWith(kClipboardHeader)) return;
  // Cutting at the line feed works for both kinds of line end. In "ComponentCount=2\r\n" it is at
  // index 17, so the components begin at 18.
  const int cut = text.indexOf('\n');
  if (cut < 0) return;
  std::vector<TComponent*> read;
  // A failed read and one that yields nothing count alike. The grid is refilled even then, so that
  // it shows what the frame holds after the attempt.
  if (!FFrame->InsertText(text.mid(cut + 1), *FFrame, read) || read.empty()) {
    ShowMessage(LnStr("Error loading components."));
    UpdateFrame();
    return;
  }
  FFrame->AddModified();
  UpdateFrame(read.front()->Name());
}

void TEditorSystemForm::EditCut() {
  if (Selected().empty()) return;
  EditCopy();
  EditClear();
}

// Works through the clipboard, so whatever was there is replaced.
void TEditorSystemForm::EditDuplicate() {
  if (Selected().empty()) return;
  EditCopy();
  EditPaste();
}

// Collects names rather than keeping the pointers, because deleting one component could take
// another selected one with it. FindComponent then returns null for that one and it is skipped.
void TEditorSystemForm::EditClear() {
  const std::vector<TComponent*> selected = Selected();
  if (selected.empty() || !FFrame) return;
  QStringList names;
  for (TComponent* c : selected) names << c->Name();
  // The inspector must let go of its component before that is destroyed. It also leaves
  // UpdateFrame nothing to remember, so the first row gets the focus afterwards.
  Inspector->Clear();
  {
    TFrameEdit edit(*FFrame);
    for (const QString& name : names)
      if (TComponent* c = FFrame->FindComponent(name)) FFrame->DeleteComponent(c);
  }
  FFrame->AddModified();
  UpdateFrame();
}

// Takes the colour without its prefix, as kColors lists it: "Red" is stored as "mcRed" on each
// selected component.
void TEditorSystemForm::SetColor(const QString& iColor) {
  const std::vector<TComponent*> selected = Selected();
  if (selected.empty() || !FFrame) return;
  {
    TFrameEdit edit(*FFrame);
    for (TComponent* c : selected) FFrame->SetProperty(*c, "MainColor", "mc" + iColor);
  }
  const QString focused = Focused() ? Focused()->Name() : QString();
  UpdateFrame(focused);
}

void TEditorSystemForm::RunFocused() {
  QPointer<TComponent> c = Focused();
  if (!c || !c->HasIntOption("ObjectRun")) return;
  // After the menu's handling: a run may wait for the server and show its own messages.
  QTimer::singleShot(0, [c] {
    if (!c) return;
    RunComponent(c);
    UpdateSystemEditors();
  });
}

// Opens a closed dataset before showing it; a component that is no dataset hands its request to
// PreviewCommand instead.
void TEditorSystemForm::PreviewFocused() {
  TComponent* c = Focused();
  if (!c || !c->HasIntOption("ObjectPreview")) return;
  if (IDataset* dataset = DatasetOf(c)) {
    if (!HasOpener(kPreviewWindow)) return;
    QPointer<TComponent> alive = c;
    if (!dataset->DatasetActive()) {
      QString error;
      // A failure without a text stays silent here.
      if (!dataset->OpenDataset(error) && !error.isEmpty()) ShowMessage(error);
      UpdateFrame(alive ? alive->Name() : QString());
    }
    // The dataset is part of the component, so alive has to be tested before dataset is used
    // again: opening and refilling may have removed it.
    if (alive && dataset->DatasetActive() && FFrame)
      OpenWindow(kPreviewWindow, {FFrame->FileName(), alive->Name()}, this);
    return;
  }
  if (auto* holder = qobject_cast<IRequestHolder*>(c); holder && FContext.PreviewCommand)
    FContext.PreviewCommand(holder->Request(), this);
}

void TEditorSystemForm::NewTableFocused() {
  TComponent* c = Focused();
  if (!c || !FFrame || !c->HasIntOption("ObjectNewTable") || !DatasetOf(c)) return;
  // The text is shared between dialogs, so an older result must be cleared before the window
  // opens. A name left there afterwards is the row to focus; an empty one means no refill.
  DialogResultText().clear();
  if (OpenWindow(kNewTableWindow, {FFrame->FileName(), c->Name()}, this) && !DialogResultText().isEmpty())
    UpdateFrame(DialogResultText());
}

// Without a prompt in the context the message is dropped.
void TEditorSystemForm::ShowMessage(const QString& iText) {
  if (FContext.Prompt) FContext.Prompt->ShowMessage(iText);
}

// Settings are saved while the widgets still exist, since the close ends in the form's deletion.
// The position is saved only for a window that is on screen.
void TEditorSystemForm::closeEvent(QCloseEvent* iEvent) {
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, "TEditorSystemForm");
  SaveSettings();
  Inspector->Clear();
  if (FContext.MainInspector) FContext.MainInspector->RemoveListener(this);
  QMainWindow::closeEvent(iEvent);
}

// Compares addresses, so it finds the editor of this very frame object, not of another one with
// the same file. Returns null if there is none.
TEditorSystemForm* FindSystemEditor(const TFrame& iFrame) {
  for (const QPointer<TEditorSystemForm>& f : OpenForms())
    if (f && f->Frame() == &iFrame) return f;
  return nullptr;
}

// If the frame already has an editor, that window is brought to the front and iContext and iParent
// go unused. A new form deletes itself on closing, so a caller keeping the pointer should hold it
// in a QPointer.
TEditorSystemForm* OpenSystemEditor(TFrame& iFrame, const TSystemEditorContext& iContext, QWidget* iParent) {
  if (TEditorSystemForm* open = FindSystemEditor(iFrame)) {
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* form = new TEditorSystemForm(iContext, iParent);
  // A window of its own beside the main window, not inside it.
  form->setWindowFlag(Qt::Window);
  form->LoadFrame(iFrame);
  form->show();
  return form;
}

void UpdateSystemEditors() {
  // Loops over a copy because a refill may lead to code that opens or closes editors and so
  // changes the list. The null test covers a form destroyed during the loop.
  for (const QPointer<TEditorSystemForm>& f : std::vector<QPointer<TEditorSystemForm>>(OpenForms()))
    if (f) f->UpdateFrame();
}

}  // namespace zelq::studio
