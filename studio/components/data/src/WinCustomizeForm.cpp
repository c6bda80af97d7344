/*
 * Shows a data view's dimensions and fields as editable rows and carries the changes back in one
 * go. LoadCustomize copies the view's state into FDimensions and FFields, and ShowRows draws the
 * grids from them. Clicks and combo choices change these rows through ChangeDimensions and
 * ChooseField, never the view. DoOK compares the rows with the view, found again by each row's
 * Index, and writes the differences between one disconnect and one connect.
 */
#include "zelq/studio/WinCustomizeForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/widgets/SmallDialogs.h"

namespace zelq::studio {

using model::LnStr;

namespace {

QTableWidget* Grid(QWidget* iPage, const QString& iName, const QStringList& iHeaders) {
  auto* layout = new QVBoxLayout(iPage);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QTableWidget(0, int(iHeaders.size()), iPage);
  grid->setObjectName(iName);
  QStringList headers;
  for (const QString& h : iHeaders) headers << LnStr(h);
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // No cell can be typed into; changes come through the click handler and the combo boxes set into
  // the cells.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid);
  return grid;
}

QWidget* Page(QTabWidget* iTabs, const QString& iName, const QString& iCaption) {
  auto* page = new QWidget(iTabs);
  page->setObjectName(iName);
  iTabs->addTab(page, LnStr(iCaption));
  return page;
}

}  // namespace

TWinCustomizeForm::TWinCustomizeForm(client::IRequestRunner* iRunner, client::TConnection* iConnection,
                                     QWidget* iParent)
    : QDialog(iParent), FRunner(iRunner), FConnection(iConnection) {
  setObjectName("WinCustomizeForm");
  setWindowTitle(LnStr("Customize"));
  // Closing deletes the window, so a caller must not use its pointer after DoOK or a cancel.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  TabDimensions = Page(PageControl, "TabDimensions", "Dimensions");
  TabChart = Page(PageControl, "TabChart", "Chart");
  TabFields = Page(PageControl, "TabFields", "Fields");
  GridDimensionsView = Grid(TabDimensions, "GridDimensionsView", {"Index", "Active", "Dimension"});
  GridChartView = Grid(TabChart, "GridChartView", {"Dimension"});
  GridFieldsView = Grid(TabFields, "GridFieldsView", {"Index", "Caption", "Kind", "Field"});
  layout->addWidget(PageControl, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  ButtonCancel = new QPushButton(LnStr("Cancel"), this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonOK = new QPushButton(LnStr("OK"), this);
  ButtonOK->setObjectName("ButtonOK");
  StatusBar->addPermanentWidget(ButtonCancel);
  StatusBar->addPermanentWidget(ButtonOK);
  layout->addWidget(StatusBar);
  connect(ButtonOK, &QPushButton::clicked, this, &TWinCustomizeForm::DoOK);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A click on any cell of the row switches it, not just one on the check box.
  connect(GridDimensionsView, &QTableWidget::cellClicked, this, [this](int iRow, int) { ChangeDimensions(iRow); });
  connect(GridChartView, &QTableWidget::cellDoubleClicked, this, [this] { ButtonOK->click(); });
  resize(420, 360);
  // The place, the grids' columns and the page shown last time.
  KeepDialogLayout(*this, {GridDimensionsView, GridChartView, GridFieldsView}, nullptr, false);
  const client::TIniStore store = inspector::LoadEditorStore();
  // The stored number is clamped to the three pages. LoadCustomize moves on from the page if it
  // turns out to be hidden.
  PageControl->setCurrentIndex(
      std::clamp(store.ReadInteger("Form\\" + objectName().toStdString(), "PageControl\\ActivePage", 0), 0, 2));
}

void TWinCustomizeForm::done(int iResult) {
  // A field still being chosen ends with the focus leaving it.
  ButtonOK->setFocus();
  // Runs for OK and Cancel alike, so the layout is kept even when the changes are thrown away.
  KeepDialogLayout(*this, {GridDimensionsView, GridChartView, GridFieldsView}, nullptr, true);
  client::TIniStore store = inspector::LoadEditorStore();
  store.WriteInteger("Form\\" + objectName().toStdString(), "PageControl\\ActivePage", PageControl->currentIndex());
  inspector::SaveEditorStore(store);
  QDialog::done(iResult);
}

void TWinCustomizeForm::LoadCustomize(TDataView* iView) {
  FView = iView;
  FDimensions.clear();
  FFields.clear();
  if (!iView) return ShowRows();
  // A view class without a MultiCustomize property allows several active dimensions.
  FMulti = !iView->Class().Find("MultiCustomize") || iView->Value("MultiCustomize").toBool();
  // Without a runner, a connection or a table no fields are looked up; in a new window each combo
  // box then offers just the row's present field.
  if (FRunner && FConnection && !iView->Table().trimmed().isEmpty()) {
    const inspector::TTableFields fields =
        inspector::LoadTableFields({*FRunner, *FConnection, inspector::hpStudioRules}, iView->Table(), false, false);
    FDoubles = fields.Doubles;
    FStrings = fields.Strings;
  }
  // A tree's dimension is its tree: it switches no dimensions, and its fixed column is no field.
  const bool dimensions = !iView->Class().FixedDimension;
  // The index kept in a row is the position in ViewColumns, not the grid row: if the first two
  // columns are not offered, row 0 carries Index 2. DoOK depends on this.
  const auto columns = iView->ViewColumns();
  for (int i = 0; i < int(columns.size()); ++i) {
    const TDataViewColumn& c = *columns[std::size_t(i)];
    if (!c.Value("CustomizeDialog").toBool() || c.Value("Fixed").toBool()) continue;
    const client::TFieldKind kind = c.Kind();
    if (kind == client::fkDimension && dimensions)
      FDimensions.push_back({i, c.Value("Active").toBool(), c.FieldCaption()});
    else if (kind == client::fkDouble || kind == client::fkString)
      FFields.push_back({i, kind == client::fkDouble, c.FieldCaption(), c.Field()});
  }
  // A chart's categories are the items of its Labels.
  if (dimensions && iView->Class().Find("Labels")) {
    const QVariantList labels = iView->Value("Labels").toList();
    for (int i = 0; i < int(labels.size()); ++i) {
      const QVariantMap l = labels[i].toMap();
      // A label without "CustomizeDialog" is offered, and one without "Active" counts as active;
      // DoOK uses the same default for "Active".
      if (!l.value("CustomizeDialog", true).toBool()) continue;
      const QString caption = l.value("FieldCaption").toString();
      FDimensions.push_back(
          {i, l.value("Active", true).toBool(), caption.isEmpty() ? l.value("Field").toString() : caption, true});
    }
  }
  PageControl->setTabVisible(PageControl->indexOf(TabDimensions), dimensions);
  PageControl->setTabVisible(PageControl->indexOf(TabChart), false);
  // The page restored from the settings may be one that was just hidden.
  if (!PageControl->isTabVisible(PageControl->currentIndex()))
    PageControl->setCurrentWidget(dimensions ? TabDimensions : TabFields);
  ShowRows();
}

void TWinCustomizeForm::ShowRows() {
  GridDimensionsView->setRowCount(int(FDimensions.size()));
  for (int r = 0; r < int(FDimensions.size()); ++r) {
    const TDimensionRow& d = FDimensions[std::size_t(r)];
    GridDimensionsView->setItem(r, 0, new QTableWidgetItem(QString::number(d.Index)));
    auto* active = new QTableWidgetItem;
    active->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    active->setCheckState(d.Active ? Qt::Checked : Qt::Unchecked);
    GridDimensionsView->setItem(r, 1, active);
    GridDimensionsView->setItem(r, 2, new QTableWidgetItem(d.Caption));
  }
  GridFieldsView->setRowCount(int(FFields.size()));
  for (int r = 0; r < int(FFields.size()); ++r) {
    const TFieldRow& f = FFields[std::size_t(r)];
    GridFieldsView->setItem(r, 0, new QTableWidgetItem(QString::number(f.Index)));
    GridFieldsView->setItem(r, 1, new QTableWidgetItem(f.Caption));
    GridFieldsView->setItem(r, 2, new QTableWidgetItem(LnStr(f.Number ? "Number" : "Text")));
    // A combo box from an earlier load is used again, so its signal is connected once per row.
    auto* combo = qobject_cast<QComboBox*>(GridFieldsView->cellWidget(r, 3));
    if (!combo) {
      combo = new QComboBox(GridFieldsView);
      combo->setObjectName("GridFieldsViewField" + QString::number(r));
      GridFieldsView->setCellWidget(r, 3, combo);
      connect(combo, &QComboBox::currentTextChanged, this,
              [this, r](const QString& iField) { ChooseField(r, iField); });
    }
    // Without the blocker, addItems would select the first choice and signal it, ChooseField would
    // write it into this row, and setCurrentText below would then show that field instead of the
    // row's own.
    const QSignalBlocker block(combo);
    combo->clear();
    QStringList choices = f.Number ? FDoubles : FStrings;
    // A field that the table does not list is still offered, so the row shows its true state and
    // is not changed merely by opening the window.
    if (!choices.contains(f.Field)) choices.prepend(f.Field);
    combo->addItems(choices);
    combo->setCurrentText(f.Field);
  }
  if (GridDimensionsView->rowCount() > 0) GridDimensionsView->selectRow(0);
  if (GridFieldsView->rowCount() > 0) GridFieldsView->selectRow(0);
}

void TWinCustomizeForm::ChangeDimensions(int iRow) {
  if (iRow < 0 || iRow >= int(FDimensions.size())) return;
  FDimensions[std::size_t(iRow)].Active = !FDimensions[std::size_t(iRow)].Active;
  // With a single choice the other rows are always cleared, also when the clicked row was just
  // switched off; clicking the one active row leaves none active.
  if (!FMulti)
    for (int r = 0; r < int(FDimensions.size()); ++r)
      if (r != iRow) FDimensions[std::size_t(r)].Active = false;
  // The marks are rewritten from the rows, since a click on the check box may already have toggled
  // the mark itself.
  for (int r = 0; r < int(FDimensions.size()); ++r)
    if (QTableWidgetItem* item = GridDimensionsView->item(r, 1))
      item->setCheckState(FDimensions[std::size_t(r)].Active ? Qt::Checked : Qt::Unchecked);
}

bool TWinCustomizeForm::ChooseField(int iRow, const QString& iField) {
  if (iRow < 0 || iRow >= int(FFields.size())) return false;
  TFieldRow& row = FFields[std::size_t(iRow)];
  // The field must be on the list for the row's kind or be the one it has already; otherwise the
  // row is left as it was.
  if (!(row.Number ? FDoubles : FStrings).contains(iField) && iField != row.Field) return false;
  row.Field = iField;
  return true;
}

void TWinCustomizeForm::DoOK() {
  // FView is a guarded pointer: if the view was deleted while the window stood open, it is null
  // and the window merely closes.
  TDataView* view = FView;
  if (view) {
    // Read before Disconnect, which ends the active state that decides on the reconnect below.
    const bool wasActive = view->IsActive();
    view->Disconnect();
    const auto columns = view->ViewColumns();
    model::TFrame* frame = view->Frame();
    bool modified = false;
    // Label changes are collected in this copy and written back once, after the loops.
    QVariantList labels = view->Value("Labels").toList();
    bool labelsChanged = false;
    for (const TDimensionRow& d : FDimensions) {
      if (d.Label) {
        if (d.Index >= labels.size()) continue;
        QVariantMap l = labels[d.Index].toMap();
        if (l.value("Active", true).toBool() == d.Active) continue;
        l.insert("Active", d.Active);
        labels[d.Index] = l;
        labelsChanged = modified = true;
        continue;
      }
      // Columns may have been removed since loading, so the index is checked again and a row
      // without a column is skipped.
      TDataViewColumn* c = d.Index < int(columns.size()) ? columns[std::size_t(d.Index)] : nullptr;
      if (!c || c->Value("Active").toBool() == d.Active) continue;
      // Update keeps the setter from reconnecting the view through the column's CheckConnect; the
      // one reconnect comes at the end.
      c->Update = true;
      c->SetValue("Active", d.Active);
      c->Update = false;
      modified = true;
    }
    for (const TFieldRow& f : FFields) {
      TDataViewColumn* c = f.Index < int(columns.size()) ? columns[std::size_t(f.Index)] : nullptr;
      if (!c || c->Field() == f.Field) continue;
      c->Update = true;
      // The caption has to be compared before the field changes. With field and caption both
      // "Qty", choosing "Amount" changes both; a caption "Pieces" stays.
      if (c->FieldCaption() == c->Field()) c->SetValue("FieldCaption", f.Field);
      c->SetValue("Field", f.Field);
      c->Update = false;
      modified = true;
    }
    if (labelsChanged) view->SetValue("Labels", labels);
    if (modified && frame) frame->AddModified();
    // An active view reconnects even when nothing was changed, because it was disconnected above.
    if (wasActive) view->Connect();
  }
  accept();
}

}  // namespace zelq::studio
