/*
 * Edits the permissions of one or several users or roles in grids, one tab for each kind of
 * object. LoadPermissions fills the grids and keeps the names, so it has to run before the window
 * does. The drop-down cells and the level actions change only the grids, through the view's
 * CommitCell; OK then reads every row back and sends the resulting passes kind by kind. With
 * several names the rows come from the first one and each level starts as a "no change" marker.
 * The items of a dimension are edited in a window of their own, which hands back a count for the
 * grid.
 */
#include "zelq/studio/DatabasePermissionsForm.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseItemPermissionsForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

struct TKindRow {
  const char* Plural;  // the tab's caption and the grid's name: "Dimensions", "GridDimensions"
  const char* Field;   // the name column's field and caption
};
// Indexed by TPermissionKind, so the rows must keep its order. A kind added without a row would
// leave null strings here.
constexpr TKindRow kKinds[client::pkPermissionKindCount] = {
    {"Dimensions", "Dimension"}, {"Tables", "Table"}, {"Calculations", "Calculation"}, {"Scripts", "Script"}};

// The order matters, since cells are addressed by kName, kPermission, kItems and FixedColumn.
// Dimensions alone have the items column, so their captions start one column later than in the
// other grids.
std::vector<TAdminColumn> KindColumns(client::TPermissionKind iKind) {
  std::vector<TAdminColumn> columns{{kKinds[iKind].Field, kKinds[iKind].Field},
                                    {"Permission", "Permission", ctText, true}};
  if (iKind == client::pkDimension) columns.push_back({"Items", "Trees/Items", ctCount});
  for (int i = 1; i <= client::kCaptionCount; ++i)
    columns.push_back({"Caption" + QString::number(i), "Caption " + QString::number(i), ctText, false, true});
  if (iKind == client::pkDimension) columns.push_back({"Fixed", "Fixed", ctCheck});
  if (iKind == client::pkScript) columns.push_back({"Language", "Language", ctText, false, true});
  return columns;
}

// The permission cell: the untranslated value shown translated, chosen in a drop-down of the
// column's entries.
class TLevelDelegate : public QStyledItemDelegate {
public:
  // The view does not take ownership of a delegate set on a column; as its parent it deletes it.
  // FView therefore stays valid for the delegate's life.
  TLevelDelegate(QStringList iValues, widgets::TBandedView& iView)
      : QStyledItemDelegate(&iView), FValues(std::move(iValues)), FView(iView) {}
  // The marker has a text of its own; other values are translated as they are. Its length is
  // passed along because the conversion goes by data and size.
  static QString Shown(const QString& iValue) {
    return iValue == QLatin1String(client::kNoChange.data(), qsizetype(client::kNoChange.size())) ? LnStr("No change")
                                                                                                  : LnStr(iValue);
  }
  QString displayText(const QVariant& iValue, const QLocale&) const override { return Shown(iValue.toString()); }
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(iParent);
    box->setObjectName("CellPermission");
    // The entry shows the translation and carries the untranslated value as its data, which the
    // two methods below look up and write.
    for (const QString& v : FValues) box->addItem(Shown(v), v);
    // The choice is taken at once.
    connect(box, QOverload<int>::of(&QComboBox::activated), this, [this, box] {
      // commitData leads to setModelData and must come before closeEditor, which gives the box up.
      // The cast is needed because createEditor is const and the signals are not.
      emit const_cast<TLevelDelegate*>(this)->commitData(box);
      emit const_cast<TLevelDelegate*>(this)->closeEditor(box);
    });
    return box;
  }
  // A value missing from the entries gives index -1: the box shows no choice, and setModelData
  // then writes nothing.
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override {
    if (auto* box = qobject_cast<QComboBox*>(iEditor)) box->setCurrentIndex(box->findData(iIndex.data().toString()));
  }
  // Goes past the model it is given and writes through the view's CommitCell, by record number
  // instead of row. A negative record means the index belongs to none.
  void setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iIndex) const override {
    auto* box = qobject_cast<QComboBox*>(iEditor);
    const int record = FView.Model()->RecordOf(iIndex);
    if (!box || box->currentIndex() < 0 || record < 0 || !FView.CommitCell) return;
    FView.CommitCell(record, iIndex.column(), box->currentData().toString());
  }

private:
  QStringList FValues;
  widgets::TBandedView& FView;
};

}  // namespace

TPermissionsForm::TPermissionsForm(client::TPermissionOwner iOwner, const QString& iName, QWidget* iParent)
    : QDialog(iParent), FOwner(iOwner) {
  QVBoxLayout* layout = AdminWindow(*this, iName, "Permissions", {720, 480}, false);
  PageControl = Named(new QTabWidget(this), "PageControl");
  for (int k = 0; k < client::pkPermissionKindCount; ++k) {
    const auto kind = client::TPermissionKind(k);
    const QString plural = kKinds[k].Plural;
    auto* page = Named(new QWidget(PageControl), "Tab" + plural, plural);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    QToolBar* bar = Bars[k] = AdminBar("Bar" + plural, plural, page);
    pageLayout->addWidget(bar);
    TAdminGrid* grid = Grids[k] = new TAdminGrid("Grid" + plural + "View", KindColumns(kind), page);
    grid->setObjectName("Grid" + plural);
    pageLayout->addWidget(grid->View(), 1);
    if (kind == client::pkDimension) {
      // The count column is blank for 0 and otherwise ends in an x: 12 shows as "12x".
      widgets::TBandedColumn& items = grid->View()->Column(kItems);
      items.Format = [](double v) { return v == 0 ? QString() : widgets::FormatPattern("#,##0", v) + "x"; };
      items.Look.Align = Qt::AlignCenter;
    }
    QAction* all = AdminAction(*this, "Menu" + plural + "SelectAll", "Select All", bar);
    // Connected straight to the view, so each tab's action selects in its own grid.
    connect(all, &QAction::triggered, grid->View()->Records(), &QAbstractItemView::selectAll);
    bar->addSeparator();
    QMenu* popup = Popups[k] = new QMenu(grid->View());
    popup->setObjectName("Popup" + plural);
    // Each level gets one action on the bar and one in the popup, both for the same untranslated
    // word.
    for (const std::string& level : client::PermissionLevels(kind)) {
      const QString word = QString::fromStdString(level);
      QAction* a = AdminAction(*this, "Menu" + plural + word, word, bar);
      connect(a, &QAction::triggered, this, [this, kind, word] { SetLevel(kind, word); });
      QAction* p = AdminAction(*this, "MenuPopup" + plural + word, word);
      // The popup's action only triggers the bar's, so SetLevel is reached by one path.
      connect(p, &QAction::triggered, a, &QAction::trigger);
      popup->addAction(p);
    }
    if (kind == client::pkDimension) {
      bar->addSeparator();
      QAction* items = AdminAction(*this, "MenuDimensionsItems", "Items", bar);
      connect(items, &QAction::triggered, this, &TPermissionsForm::MenuDimensionsItemsClick);
      connect(grid, &TAdminGrid::DoubleClicked, this, &TPermissionsForm::MenuDimensionsItemsClick);
    }
    grid->View()->Records()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->View()->Records(), &QWidget::customContextMenuRequested, this,
            [grid, popup](const QPoint& iAt) { popup->popup(grid->View()->Records()->viewport()->mapToGlobal(iAt)); });
    // Lets eventFilter see Enter and Escape before the grid uses them.
    grid->View()->Records()->installEventFilter(this);
    PageControl->addTab(page, LnStr(plural));
  }
  layout->addWidget(PageControl, 1);
  AdminOkCancelBar(*this, *layout, ButtonOK, ButtonCancel, true);
  connect(ButtonOK, &QPushButton::clicked, this, &TPermissionsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  filters::CentreOnScreen(*this);
  // Comes after the centring, so that a stored place is not overridden by it.
  filters::LoadPlace(*this, Section(), true);
  // A stored page number may not fit the tabs: with 4 tabs, 9 becomes 3 and -1 becomes 0.
  PageControl->setCurrentIndex(
      std::clamp(filters::ReadSetting(Section() + "\\PageControl", "ActivePage", 0), 0, PageControl->count() - 1));
  // The calculation and script grids keep their designed layout.
  for (int k : {client::pkDimension, client::pkTable})
    filters::LoadColumns(*Grids[k]->View()->Records()->header(), Section() + "\\" + Grids[k]->View()->objectName(), 1);
}

// Sets up the drop-downs first, then asks for one listing per kind. The window can be destroyed
// during a request, so callers must hold it by a guarded pointer.
void TPermissionsForm::LoadPermissions(const QStringList& iNames) {
  FNames = iNames;
  std::vector<std::string> names;
  for (const QString& n : iNames) names.push_back(n.toStdString());
  setWindowTitle(QString::fromStdString(client::PermissionsCaption(LnStr("Permissions").toStdString(), names)));
  const bool several = iNames.size() > 1;
  QStringList noChange;
  // Offered only for several names; for a single one the drop-down holds just the levels.
  if (several) noChange << QString::fromStdString(std::string(client::kNoChange));
  for (int k = 0; k < client::pkPermissionKindCount; ++k) {
    QStringList values = noChange;
    for (const std::string& level : client::PermissionLevels(client::TPermissionKind(k)))
      values << QString::fromStdString(level);
    widgets::TBandedView& view = *Grids[k]->View();
    view.Records()->setItemDelegateForColumn(kPermission, new TLevelDelegate(values, view));
  }
  QPointer<TPermissionsForm> self(this);
  for (int k = 0; k < client::pkPermissionKindCount; ++k) {
    client::TCommand command = model::DataCommand();
    // Only the first name is asked about. With several names the reply serves for its rows, as the
    // levels in it are replaced below.
    command.Input() = client::ShowPermissionsRequest(FOwner, client::TPermissionKind(k), iNames.value(0).toStdString());
    // A refused listing leaves its grid and the later ones empty.
    if (!model::RunDataRequest(command, true, this) || !self) return;
    client::TCommandTable reply = command.Table();
    int field = -1;
    // FindIndex sets field when the column is there; without a Permission column the reply is left
    // as it came.
    if (several && reply.FindIndex("Permission", field))
      for (int r = 0; r < reply.RecordCount(); ++r)
        reply.SetValue(r, field, client::TValue(std::string(client::kNoChange)));
    // Refilled, the grid focuses its first row.
    Grids[k]->Fill(reply, {});
  }
}

// Gives the untranslated value, so it can be compared with words such as "Write" and sent as it
// is.
QString TPermissionsForm::Level(client::TPermissionKind iKind, int iRecord) const {
  return Grids[iKind]->Text(iRecord, kPermission);
}

// Writes one level into all selected rows of the grid. An open cell editor is posted first, or its
// older value could be written over the new one later.
void TPermissionsForm::SetLevel(client::TPermissionKind iKind, const QString& iLevel) {
  widgets::TBandedView& view = *Grids[iKind]->View();
  Grids[iKind]->PostEdit();
  for (int record : view.SelectedRecords()) view.CommitCell(record, kPermission, iLevel);
}

// Holds for the dimension grid only, where the captions follow the items and Fixed comes last.
// With kItems at 2 and 3 captions, these take columns 3 to 5 and the result is 2 + 1 + 3 = 6.
int TPermissionsForm::FixedColumn() const { return kItems + 1 + client::kCaptionCount; }

void TPermissionsForm::MenuDimensionsItemsClick() {
  TAdminGrid& grid = *Grids[client::pkDimension];
  // A level still in an open editor must reach the cell before it is tested below.
  grid.PostEdit();
  const int record = grid.View()->FocusedRecord();
  if (record < 0) return;
  // Write permission on the dimension leaves no items to choose, so a message replaces the window.
  // A row still marked "no change" is let through.
  if (Level(client::pkDimension, record) == "Write") {
    model::ShowDataMessage(
        LnStr(FOwner == client::poUser ? "User has write permission." : "Role has write permission."));
    return;
  }
  if (client::TextToBool(grid.Text(record, FixedColumn()).toStdString())) {
    model::ShowDataMessage(LnStr("Dimension is fixed."));
    return;
  }
  QPointer<TItemPermissionsForm> form = NewItemPermissionsForm(FOwner, this);
  form->LoadPermissions(grid.Text(record, kName), FNames);
  // Loading may already have closed and deleted the window.
  if (!form) return;
  int number = -1;
  // The count is fetched while the window is certain to exist, since it may be gone once exec
  // returns. Holding number by reference is sound because exec returns before this method does.
  connect(form, &QDialog::accepted, this, [&number, form] { number = form->DialogResultNumber(); });
  QPointer<TPermissionsForm> self(this);
  // The grid belongs to this form, so self is tested before the cell is written. A number still at
  // -1 means that no count was handed over.
  if (form->exec() != QDialog::Accepted || !self || number < 0) return;
  grid.View()->CommitCell(record, kItems, QString::number(number));
}

void TPermissionsForm::ButtonOKClick() {
  // All grids are posted, hidden tabs included, so that no value is left behind in an open editor.
  for (TAdminGrid* grid : Grids) grid->PostEdit();
  std::vector<std::string> names;
  for (const QString& n : FNames) names.push_back(n.toStdString());
  QPointer<TPermissionsForm> self(this);
  for (int k = 0; k < client::pkPermissionKindCount; ++k) {
    std::vector<client::TPermissionRow> rows;
    // Every row goes in, changed or not, with the marker where nothing was chosen;
    // PermissionPasses makes the requests out of them.
    for (int r = 0; r < Grids[k]->RecordCount(); ++r)
      rows.push_back({Grids[k]->Text(r, kName).toStdString(), Level(client::TPermissionKind(k), r).toStdString()});
    // A refused pass has been shown; the later ones still go.
    for (const client::TLines& pass : client::PermissionPasses(FOwner, client::TPermissionKind(k), names, rows)) {
      client::TCommand command = model::DataCommand();
      command.Input() = pass;
      model::RunDataRequest(command, true, this);
      // A request can run events that destroy the form, and the next turn reads its members again.
      if (!self) return;
    }
  }
  accept();
}

// Clicks the buttons instead of calling their handlers, so a key and the mouse take the same path.
// Returning true keeps the key from the grid; during cell editing it goes on, and the editor can
// end by it.
bool TPermissionsForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // Enter and Escape are the window's before the grids', but for a cell being edited.
  if (iEvent->type() == QEvent::KeyPress)
    if (auto* view = qobject_cast<QAbstractItemView*>(iWatched); view && !CellEditing(*view)) {
      auto* key = static_cast<QKeyEvent*>(iEvent);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        ButtonOK->click();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        ButtonCancel->click();
        return true;
      }
    }
  return QDialog::eventFilter(iWatched, iEvent);
}

// Handles keys that reach the window from outside the grids. Enter is OK whichever button is the
// default, and Escape is left to QDialog, which rejects.
void TPermissionsForm::keyPressEvent(QKeyEvent* iEvent) {
  if (iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) {
    ButtonOK->click();
    return;
  }
  QDialog::keyPressEvent(iEvent);
}

// Runs after OK and Cancel alike. The keys and the two grids must match those the constructor
// reads, or the saved layout is not found again.
void TPermissionsForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  filters::WriteSetting(Section() + "\\PageControl", "ActivePage", PageControl->currentIndex());
  for (int k : {client::pkDimension, client::pkTable})
    filters::SaveColumns(*Grids[k]->View()->Records()->header(), Section() + "\\" + Grids[k]->View()->objectName());
  QDialog::done(iResult);
}

void InstallPermissionsWindows() {
  SetOpener("DatabaseUserPermissionsForm.LoadPermissions", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    // The guarded pointer is needed because LoadPermissions runs requests; a window that has gone
    // by then counts as not accepted.
    QPointer<TPermissionsForm> form = new TDatabaseUserPermissionsForm(iParent);
    form->LoadPermissions(iNames);
    return form && form->exec() == QDialog::Accepted;
  });
  // Differs from the opener above only in the class of window, which settles whether the names are
  // roles or users.
  SetOpener("DatabaseRolePermissionsForm.LoadPermissions", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TPermissionsForm> form = new TDatabaseRolePermissionsForm(iParent);
    form->LoadPermissions(iNames);
    return form && form->exec() == QDialog::Accepted;
  });
  InstallItemPermissionsWindows();
}

}  // namespace zelq::studio
