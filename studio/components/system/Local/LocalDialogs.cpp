/*
 * Builds the two modal dialogs that edit a memory table's fields, and hooks them up as the openers
 * of two inspector rows. InstallLocalEditors must run first, because it sets the registry getter
 * without which ShowFieldsDialog refuses to open. In the fields form, adding, deleting and moving
 * write to the worksheet's frame at once; UpdateMemData then reads the list again from the table,
 * and ShowFocused brings the inspector in step with the focused row. The key fields form instead
 * composes a text of its own and writes it to the field only in DoOK.
 */
#include "LocalDialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "LocalTable.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/DesignPropertyView.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/PropertyHost.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/EditorGrid.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnFormat;
using model::LnStr;
using widgets::Named;

// Both dialogs run through this variable. They live on the opener's stack and are read or
// destroyed right after it returns, so a replacement must be done with the dialog by then and must
// not keep the reference.
std::function<void(QDialog&)> ShowLocalDialog = [](QDialog& d) { d.exec(); };

namespace {

// Empty until InstallLocalEditors sets it. A function is kept, not a reference, so the registry is
// asked for anew at each opening of the fields dialog.
std::function<const widgets::TGuiRegistry&()> gGui;

// The component name of a new field: the table's name and the field name's letters and digits.
QString FieldComponentBase(const TIntLocalTable& iTable, const QString& iFieldName) {
  // Only ASCII letters, digits and "_" are kept: table "Orders" and field "Unit Price (%)" give
  // "OrdersUnitPrice". A field name without such characters leaves the table's name alone.
  QString base = iTable.Name();
  for (QChar c : iFieldName)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') base += c;
  return base;
}

// A panel of the splitter: a bar of the tools above what the caller adds to the box it gives.
QVBoxLayout* AddPanel(QSplitter& ioSplitter, const QString& iName, std::initializer_list<QToolButton*> iTools) {
  // The panel and the tools arrive without a parent. addLayout hands the tools to the panel and
  // the splitter takes the panel, so the dialog ends up owning them all.
  auto* panel = Named(new QWidget, iName);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  for (QToolButton* b : iTools) bar->addWidget(b);
  bar->addStretch();
  box->addLayout(bar);
  ioSplitter.addWidget(panel);
  return box;
}

// Used to find a row again by field name, so spaces around a name and differences of case do not
// lose the focus.
bool SameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

}  // namespace

// ---- Fields ----

TEditorFieldsForm::TEditorFieldsForm(const widgets::TGuiRegistry& iGui, model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  // The object name is also the key of the stored widths: KeepPanelWidths reads and writes the
  // section "Form\EditorFieldsForm". It has to be set before that call, and changing it would
  // orphan the stored values.
  setObjectName("EditorFieldsForm");
  setWindowTitle(LnStr("Fields"));
  // The host has to exist before the inspector below, which is constructed on it.
  FHost = std::make_unique<inspector::TInspectorHost>(inspector::TInspectorHost::hpStudio, iPrompt);
  // Passing the field's present name keeps a field focused after it was renamed in the inspector.
  // FTable is null until LoadMemData, hence the test.
  FHost->OnPropertyChanged = [this](const model::TInspectorTarget& iTarget, bool) {
    // The inspector wrote through the edit API; a new name or place shows in the list.
    if (FTable) UpdateMemData(iTarget.Component() ? iTarget.Value("FieldName").toString() : QString());
  };
  auto* body = new QVBoxLayout(this);
  auto* splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter");
  body->addWidget(splitter);

  // Left: the classes.
  MenuFieldsAll = DialogTool("MenuFieldsAll", "All", nullptr);
  MenuFieldsAll->setCheckable(true);
  QVBoxLayout* leftBox = AddPanel(*splitter, "PanelLeft", {MenuFieldsAll});
  GridNewFieldView = new TEditorGrid("GridNewFieldView");
  GridNewFieldView->SetReadOnly(true);
  // The cell and drag functions read FClasses when called, so ShowAllClasses only has to replace
  // the list and refill the grid. The cell shows the short kind name, while the drag carries the
  // full class name that the drop on the fields grid compares.
  GridNewFieldView->AddColumn(DialogColumn("GridNewFieldViewClass", "New Field", ckReadOnly, 140,
                                           [this](int r) { return QVariant(FieldKindName(FClasses.value(r))); }));
  GridNewFieldView->SetDragText([this](int r) { return FClasses.value(r); });
  leftBox->addWidget(GridNewFieldView);

  // Middle: the fields.
  MenuFieldsDelete = DialogTool("MenuFieldsDelete", "Delete", nullptr);
  MenuFieldsUp = DialogTool("MenuFieldsUp", "Up", nullptr);
  MenuFieldsDown = DialogTool("MenuFieldsDown", "Down", nullptr);
  MenuFieldsRefresh = DialogTool("MenuFieldsRefresh", "Refresh", nullptr);
  QVBoxLayout* middleBox =
      AddPanel(*splitter, "PanelFields", {MenuFieldsDelete, MenuFieldsUp, MenuFieldsDown, MenuFieldsRefresh});
  GridFieldsView = new TEditorGrid("GridFieldsView");
  GridFieldsView->AddColumn(DialogColumn(
      "GridFieldsViewField", "Field", ckText, 140,
      [this](int r) { return FieldAt(r) ? QVariant(FieldAt(r)->FieldName()) : QVariant(); },
      [this](int r, const QVariant& v) { return RenameField(r, v.toString()); }));
  GridFieldsView->AddColumn(DialogColumn("GridFieldsViewClass", "Class", ckReadOnly, 100, [this](int r) {
    return FieldAt(r) ? QVariant(FieldKindName(FieldAt(r)->ClassName())) : QVariant();
  }));
  // A class dragged from the left adds a field of it.
  GridFieldsView->SetDrops([this](const QMimeData& iData, bool iDrop) {
    // Called with iDrop false the function only tells whether the text is acceptable; nothing is
    // added then. The test is against all field classes, not just the shown ones. True means that
    // the text names a class, not that a field was made, as the name dialog may still be
    // cancelled.
    const QString cls = iData.text().trimmed();
    if (!FieldClassNames().contains(cls)) return false;
    if (iDrop) AddField(cls);
    return true;
  });
  middleBox->addWidget(GridFieldsView);

  // Right: the inspector.
  MenuInspectorExpand = DialogTool("MenuInspectorExpand", "Expand", nullptr);
  MenuInspectorCollapse = DialogTool("MenuInspectorCollapse", "Collapse", nullptr);
  MenuInspectorRefresh = DialogTool("MenuInspectorRefresh", "Refresh", nullptr);
  MenuInspectorBands = DialogTool("MenuInspectorBands", "Bands", nullptr);
  MenuInspectorBands->setCheckable(true);
  QVBoxLayout* rightBox = AddPanel(
      *splitter, "PanelRight", {MenuInspectorExpand, MenuInspectorCollapse, MenuInspectorRefresh, MenuInspectorBands});
  Inspector = new inspector::TDesignInspector(iGui, *FHost);
  Inspector->setObjectName("Inspector");
  rightBox->addWidget(Inspector);
  splitter->setSizes({150, 260, 260});

  ButtonClose = Named(new QPushButton(LnStr("Close")), "ButtonClose", "Close");
  AddDialogButtons(*this, {ButtonClose}, false);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(MenuFieldsAll, &QToolButton::toggled, this, &TEditorFieldsForm::ShowAllClasses);
  // A row outside the list gives an empty class name, which AddField refuses.
  connect(GridNewFieldView, &TEditorGrid::CellDoubleClicked, this, [this](int r, int) { AddField(FClasses.value(r)); });
  connect(MenuFieldsDelete, &QToolButton::clicked, this, [this] { DeleteField(); });
  connect(MenuFieldsUp, &QToolButton::clicked, this, [this] { MoveField(-1); });
  connect(MenuFieldsDown, &QToolButton::clicked, this, [this] { MoveField(1); });
  connect(MenuFieldsRefresh, &QToolButton::clicked, this, [this] { UpdateMemData(); });
  connect(MenuInspectorExpand, &QToolButton::clicked, Inspector, &inspector::TDesignInspector::ExpandAll);
  connect(MenuInspectorCollapse, &QToolButton::clicked, Inspector, &inspector::TDesignInspector::CollapseAll);
  connect(MenuInspectorRefresh, &QToolButton::clicked, this, [this] {
    if (TLocalField* f = FocusedField()) Inspector->CheckRefresh(f);
  });
  connect(MenuInspectorBands, &QToolButton::toggled, Inspector, &inspector::TDesignInspector::SetBands);
  connect(GridFieldsView, &TEditorGrid::FocusedRowChanged, this, [this](int) { ShowFocused(); });
  auto* deleteAction = new QAction(this);
  connect(deleteAction, &QAction::triggered, this, [this] { DeleteField(); });
  GridFieldsView->DeleteAction = deleteAction;

  // The default way to ask; it can be replaced from outside. ioName comes in as the proposal and
  // is changed only when the dialog was accepted.
  AskName = [this](QString& ioName) {
    inspector::TEditorStringForm dialog(inspector::dpStudio, FPrompt, this);
    dialog.LoadString("Field", ioName, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    ioName = inspector::DialogResults().Text;
    return true;
  };
  // The "All" button starts unchecked and signals only changes, so the first list has to be filled
  // by hand.
  ShowAllClasses(false);
  resize(720, 420);
  KeepDialogLayout(*this, {GridNewFieldView, GridFieldsView}, nullptr, false);
  // Comes after the three panels and their default sizes are in place, since those sizes are the
  // fallback for widths that are not stored.
  KeepPanelWidths(false);
}

TEditorFieldsForm::~TEditorFieldsForm() = default;

void TEditorFieldsForm::KeepPanelWidths(bool iSave) {
  auto* splitter = findChild<QSplitter*>("Splitter");
  // The code below indexes three sizes, so any other number of panels is left alone.
  if (!splitter || splitter->count() != 3) return;
  const std::string section = "Form\\" + objectName().toStdString();
  client::TIniStore store = inspector::LoadEditorStore();
  QList<int> sizes = splitter->sizes();
  if (iSave) {
    store.WriteInteger(section, "PanelLeft\\Width", sizes[0]);
    store.WriteInteger(section, "PanelRight\\Width", sizes[2]);
    inspector::SaveEditorStore(store);
    return;
  }
  // Stored widths are input: only those that leave the middle list some room are taken.
  const int total = sizes[0] + sizes[1] + sizes[2];
  const int left = store.ReadInteger(section, "PanelLeft\\Width", sizes[0]);
  const int right = store.ReadInteger(section, "PanelRight\\Width", sizes[2]);
  // With a total of 670, stored widths 200 and 300 make 500, which is below 620, and the middle
  // gets 170. Stored widths 400 and 250 make 650 and are ignored, so the present sizes stay.
  if (left > 0 && right > 0 && left + right < total - 50) splitter->setSizes({left, total - left - right, right});
}

// Accepting, rejecting and closing the window all end here, so the layout is stored whichever way
// the dialog is left. The inspector is posted before the form closes; ShowFieldsDialog compares
// the undo count only afterwards, so a change made by that post still counts.
void TEditorFieldsForm::done(int iResult) {
  Inspector->Post();
  KeepDialogLayout(*this, {GridNewFieldView, GridFieldsView}, nullptr, true);
  KeepPanelWidths(true);
  QDialog::done(iResult);
}

void TEditorFieldsForm::ShowAllClasses(bool iAll) {
  QStringList list = iAll ? FieldClassNames() : CommonFieldClassNames();
  // The order follows the shown kind names. Row numbers index FClasses directly, so it must hold
  // the sorted list before the grid is filled.
  std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
    return FieldKindName(a).compare(FieldKindName(b), Qt::CaseInsensitive) < 0;
  });
  FClasses = list;
  GridNewFieldView->Fill(int(FClasses.size()));
}

// Sets the table first, as UpdateMemData reads from it. Loading starts at the top row; the closing
// ShowFocused covers the case that row 0 had the focus already and no row change is signalled.
void TEditorFieldsForm::LoadMemData(TIntLocalTable& iTable) {
  FTable = &iTable;
  setWindowTitle(LnStr("Fields") + ": " + iTable.Name());
  UpdateMemData();
  if (!FFields.empty()) GridFieldsView->FocusRow(0);
  ShowFocused();
}

// Picks the row to focus in three steps: the given name, else the field the inspector shows, else
// the row focused before, held within the new list.
void TEditorFieldsForm::UpdateMemData(const QString& iFocusField) {
  QString focus = iFocusField;
  if (focus.trimmed().isEmpty())
    if (auto* shown = qobject_cast<TLocalField*>(Inspector->ActiveObject().Component())) focus = shown->FieldName();
  // Rebuilt in the table's own order, so a grid row is an index into FFields; MoveField and
  // FieldAt rely on that. With no table, or one deleted meanwhile, the list is empty.
  FFields.clear();
  if (FTable)
    for (TLocalField* f : FTable->Fields()) FFields.emplace_back(f);
  GridFieldsView->Fill(int(FFields.size()));
  int row = -1;
  for (std::size_t i = 0; i < FFields.size(); ++i)
    if (row < 0 && SameName(FFields[i]->FieldName(), focus)) row = int(i);
  // Reached when no name matched. A focused row 3 in a list now three long becomes 2, and no focus
  // (-1) becomes 0. An empty list keeps -1.
  if (row < 0 && !FFields.empty()) row = std::min(std::max(GridFieldsView->FocusedRow(), 0), int(FFields.size()) - 1);
  GridFieldsView->FocusRow(row);
  ShowFocused();
}

// Null for a row outside the list, such as -1 without focus, and also for a field deleted since
// the list was built, because the entries are guarded pointers. Callers have to test the result.
TLocalField* TEditorFieldsForm::FieldAt(int iRow) const {
  return iRow >= 0 && iRow < int(FFields.size()) ? FFields[std::size_t(iRow)].data() : nullptr;
}

TLocalField* TEditorFieldsForm::FocusedField() const { return FieldAt(GridFieldsView->FocusedRow()); }

void TEditorFieldsForm::ShowFocused() {
  TLocalField* f = FocusedField();
  if (!f) {
    Inspector->Clear();
    return;
  }
  // Runs both from the row change signal and directly after updates, so it loads only when the
  // field differs. Changes within the same field need CheckRefresh instead.
  if (Inspector->ActiveObject().Component() != f) Inspector->Load(f);
}

// Every refusal comes before the edit is opened, so a cancelled, empty or duplicate name or a
// class without a value type leaves the worksheet untouched.
bool TEditorFieldsForm::AddField(const QString& iClassName) {
  if (!FTable || !FieldClassNames().contains(iClassName)) return false;
  model::TFrame* frame = model::TInspectorTarget(FTable).Frame();
  if (!frame) return false;
  QString name = FieldKindName(iClassName);
  if (!AskName || !AskName(name)) return false;
  if (name.trimmed().isEmpty()) {
    FPrompt.ShowMessage(LnStr("Text is empty."));
    return false;
  }
  if (!FieldClassType(iClassName)) {
    FPrompt.ShowMessage(LnStr("Field kind not supported."));
    return false;
  }
  if (FTable->FindField(name)) {
    FPrompt.ShowMessage(LnFormat("Field \"%S\" already exists.", {name}));
    return false;
  }
  {
    // The edit object spans the creation and the naming, and has ended by the time UpdateMemData
    // reads the table.
    model::TFrameEdit edit(*frame);
    model::TComponent* c = frame->CreateComponent(iClassName, *FTable, FieldComponentBase(*FTable, name));
    if (!c) return false;
    frame->SetProperty(*c, "FieldName", name);
  }
  UpdateMemData(name);
  return true;
}

// The returned text is the reason for a refusal. An empty text means that the name was written, or
// that the row has no field to rename.
QString TEditorFieldsForm::RenameField(int iRow, const QString& iName) {
  TLocalField* f = FieldAt(iRow);
  model::TFrame* frame = f ? model::TInspectorTarget(f).Frame() : nullptr;
  if (!frame) return {};
  if (iName.trimmed().isEmpty()) return LnStr("Text is empty.");
  // Finding the field itself is no clash, so entering its own name again is accepted.
  if (TLocalField* other = FTable->FindField(iName); other && other != f)
    return LnFormat("Field \"%S\" already exists.", {iName});
  frame->SetProperty(*f, "FieldName", iName);
  // The field in the inspector stays the same object, so ShowFocused would not load it again; the
  // refresh shows the new name.
  Inspector->CheckRefresh(f);
  return {};
}

bool TEditorFieldsForm::DeleteField() {
  TLocalField* f = FocusedField();
  model::TFrame* frame = f ? model::TInspectorTarget(f).Frame() : nullptr;
  if (!frame) return false;
  // The row is remembered before the list is rebuilt, so the focus lands on the next field.
  // Deleting row 2 of three gives min(2, 1) = 1, the new last one; deleting the only field gives
  // -1.
  const int row = GridFieldsView->FocusedRow();
  // Cleared before the deletion so that the inspector does not go on showing a field that is being
  // destroyed.
  Inspector->Clear();
  if (!frame->DeleteComponent(f)) return false;
  UpdateMemData();
  GridFieldsView->FocusRow(std::min(row, GridFieldsView->RowCount() - 1));
  ShowFocused();
  return true;
}

bool TEditorFieldsForm::MoveField(int iDelta) {
  TLocalField* f = FocusedField();
  model::TFrame* frame = f ? model::TInspectorTarget(f).Frame() : nullptr;
  if (!frame) return false;
  const int row = GridFieldsView->FocusedRow();
  const int to = row + iDelta;
  // Up on the first row gives -1 and Down on the last gives the list's size; both stop here.
  if (to < 0 || to >= int(FFields.size())) return false;
  // The place among the table's children, which are its fields alone.
  const std::vector<model::TComponent*> children = FTable->Children();
  // Looks up the field now at the target row and takes its child position: Down on row 1 moves the
  // field to the place of row 2.
  const auto at = std::find(children.begin(), children.end(), FFields[std::size_t(to)].data());
  if (at == children.end() || !frame->MoveComponent(*f, int(at - children.begin()))) return false;
  UpdateMemData(f->FieldName());
  return true;
}

// ---- Key Fields ----

QString AppendKeyField(const QString& iText, const QString& iName) {
  // The ";" added to both sides lets the last name match as well: "Id;Name" with "name" stays as
  // it is, while "Id" with "Name" becomes "Id;Name".
  if ((iText + ";").contains(iName + ";", Qt::CaseInsensitive)) return iText;
  return iText.trimmed().isEmpty() ? iName : iText + ";" + iName;
}

TEditorKeyFieldsForm::TEditorKeyFieldsForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorKeyFieldsForm", "Key Fields", iPrompt, iParent) {
  EditKeyFields = Named(new QLineEdit, "EditKeyFields", "Key Fields");
  // The layout, like the OK and Cancel buttons below, comes from the base class, whose constructor
  // has already run.
  layout()->addWidget(EditKeyFields);
  GridFieldView = new TEditorGrid("GridFieldView", this);
  GridFieldView->SetReadOnly(true);
  GridFieldView->AddColumn(DialogColumn("GridFieldViewField", "Field", ckReadOnly, 220,
                                        [this](int r) { return QVariant(FNames.value(r)); }));
  layout()->addWidget(GridFieldView);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  connect(GridFieldView, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { ClickField(i.row()); });
  resize(300, 360);
  KeepDialogLayout(*this, {GridFieldView}, nullptr, false);
}

void TEditorKeyFieldsForm::LoadField(TLocalField& iField, const QString& iName) {
  FField = &iField;
  FName = iName;
  EditKeyFields->setText(iField.Value(iName).toString());
  FNames.clear();
  const model::IDataset* dataset = nullptr;
  // The property name chooses the dataset. Lookup keys come from the component named in
  // LookupDataSet, all other names from the field's parent table.
  if (iName == "LookupKeyFields") {
    const QString lookup = iField.Value("LookupDataSet").toString();
    model::TFrame* frame = model::TInspectorTarget(&iField).Frame();
    if (frame && !lookup.trimmed().isEmpty()) dataset = model::DatasetOf(frame->FindComponent(lookup));
  } else {
    dataset = model::DatasetOf(iField.ParentComponent());
  }
  // Without a dataset the list stays empty, but the text can still be typed.
  if (dataset)
    for (const model::TDatasetField& f : dataset->DatasetFields()) FNames << f.Name;
  GridFieldView->Fill(int(FNames.size()));
}

void TEditorKeyFieldsForm::ClickField(int iRow) {
  if (iRow < 0 || iRow >= FNames.size()) return;
  EditKeyFields->setText(AppendKeyField(EditKeyFields->text(), FNames[iRow]));
}

void TEditorKeyFieldsForm::DoOK() {
  // The dialog's only write, so Cancel leaves the field as it was. The guarded pointer skips the
  // write if the field is gone.
  if (FField) model::TInspectorTarget(FField).Write(FName, EditKeyFields->text());
  accept();
}

void TEditorKeyFieldsForm::done(int iResult) {
  KeepDialogLayout(*this, {GridFieldView}, nullptr, true);
  TValueDialog::done(iResult);
}

// ---- the openers ----

bool ShowFieldsDialog(TIntLocalTable& iTable, model::IUserPrompt& iPrompt) {
  if (!gGui) return false;
  model::TFrame* frame = model::TInspectorTarget(&iTable).Frame();
  // The form writes at once and has only "Close", so its result says nothing about changes. A
  // different undo count does.
  const int before = frame ? frame->UndoCount() : 0;
  TEditorFieldsForm dialog(gGui(), iPrompt, QApplication::activeWindow());
  dialog.LoadMemData(iTable);
  ShowLocalDialog(dialog);
  return frame && frame->UndoCount() != before;
}

void InstallLocalEditors(widgets::TGuiRegistry& ioGui, std::function<const widgets::TGuiRegistry&()> iGui) {
  gGui = std::move(iGui);
  // Changed copies of the rows are collected first and registered after the loop, so the registry
  // is not altered while its rows are being read. Only Open is replaced; the rest of each row
  // stays.
  std::vector<widgets::TEditorRow> rows;
  for (const widgets::TEditorRow& row : ioGui.Editors()) {
    widgets::TEditorRow r = row;
    if (row.Editor == "TInspectorFields") {
      r.Open = [](const widgets::TEditorCall& c) {
        auto* table = qobject_cast<TIntLocalTable*>(c.Target.Component());
        return table && c.Prompt && ShowFieldsDialog(*table, *c.Prompt);
      };
    } else if (row.Editor == "TInspectorKeyFields") {
      // One opener serves both key rows, with c.Info.Name telling LoadField which property to
      // edit. This form writes only on OK, so here the dialog's result does report the change.
      r.Open = [](const widgets::TEditorCall& c) {
        auto* field = qobject_cast<TLocalField*>(c.Target.Component());
        if (!field || !c.Prompt) return false;
        TEditorKeyFieldsForm dialog(*c.Prompt, c.Parent);
        dialog.LoadField(*field, c.Info.Name);
        ShowLocalDialog(dialog);
        return dialog.result() == QDialog::Accepted;
      };
    } else {
      continue;
    }
    rows.push_back(std::move(r));
  }
  for (widgets::TEditorRow& r : rows) ioGui.RegisterEditor(std::move(r));
}

}  // namespace zelq::studio
