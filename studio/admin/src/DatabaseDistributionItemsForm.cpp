#include "zelq/studio/DatabaseDistributionItemsForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QDropEvent>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/client/DistributionAdminLines.h"
#include "zelq/client/FilterLines.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseItemsForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The rows' fields: the item, its ten captions, the factor.
constexpr int kFactor = 1 + client::kCaptionCount;
const char* const kRowsMime = "application/x-zelq-distribution-rows";
const QString kFactorFormat = "#,##0.0000";

// Rows dragged out of a grid: a press on a selected row that moves far enough carries the
// rows' names; the grid's own drop rules decide what becomes of them.
class TRowDrag : public QObject {
public:
  TRowDrag(widgets::TBandedView& iView, std::function<QStringList()> iNames, std::function<bool()> iAllowed)
      : QObject(&iView), FView(iView), FNames(std::move(iNames)), FAllowed(std::move(iAllowed)) {
    iView.Records()->viewport()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override {
    if (iEvent->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(iEvent);
      const QModelIndex at = FView.Records()->indexAt(m->position().toPoint());
      FArmed = FAllowed() && m->button() == Qt::LeftButton && at.isValid() &&
               FView.Records()->selectionModel()->isRowSelected(at.row(), at.parent());
      FPress = m->position().toPoint();
    } else if (iEvent->type() == QEvent::MouseMove && FArmed) {
      auto* m = static_cast<QMouseEvent*>(iEvent);
      if (!(m->buttons() & Qt::LeftButton)) {
        FArmed = false;
      } else if ((m->position().toPoint() - FPress).manhattanLength() >= QApplication::startDragDistance()) {
        FArmed = false;
        auto* data = new QMimeData;
        data->setData(kRowsMime, FNames().join('\n').toUtf8());
        auto* drag = new QDrag(FView.Records());
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        return true;
      }
      return true;
    } else if (iEvent->type() == QEvent::MouseButtonRelease) {
      FArmed = false;
    }
    return QObject::eventFilter(iWatched, iEvent);
  }

private:
  widgets::TBandedView& FView;
  std::function<QStringList()> FNames;
  std::function<bool()> FAllowed;
  bool FArmed = false;
  QPoint FPress;
};

std::vector<TAdminColumn> ItemColumns() {
  std::vector<TAdminColumn> columns = NameAndCaptions("Item", "Item", false);
  columns[1].Hidden = false;
  return columns;
}

std::shared_ptr<client::TCommandTable> EmptyRows() {
  auto rows = std::make_shared<client::TCommandTable>();
  rows->AddField({"Item", client::ftString});
  for (int i = 1; i <= client::kCaptionCount; ++i) rows->AddField({"Caption" + std::to_string(i), client::ftString});
  rows->AddField({"Factor", client::ftDouble});
  return rows;
}

std::vector<widgets::TBandedColumn> RowColumns() {
  std::vector<widgets::TBandedColumn> columns;
  for (int f = 0; f <= kFactor; ++f) {
    widgets::TBandedColumn c;
    c.Field = f;
    c.BandIndex = f == 0 ? 0 : 1;
    const QString caption = f == 0 ? "Item" : f == kFactor ? "Factor" : "Caption " + QString::number(f);
    c.Caption = LnStr(caption);
    c.Visible = f <= 1 || f == kFactor;
    c.Width = f == 0 ? 160 : 120;
    if (f == kFactor) {
      c.Kind = data::vkNumber;
      c.Editing = true;
      c.Look.Align = Qt::AlignRight | Qt::AlignVCenter;
      c.Look.Number = true;
      c.Format = [](double v) { return widgets::FormatPattern(kFactorFormat, v); };
    }
    columns.push_back(std::move(c));
  }
  return columns;
}

void Tell(const QString& iText) {
  if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(iText);
}

}  // namespace

TDatabaseDistributionItemsForm::TDatabaseDistributionItemsForm(QWidget* iParent)
    : QDialog(iParent), FRows(EmptyRows()) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseDistributionItemsForm", "Distribution Items", {1040, 540}, true);
  Splitter = AdminPanels(*this, "Splitter", PanelLeft, PanelRight);
  Splitter->setChildrenCollapsible(false);

  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  BarItems = AdminBar("BarItems", "Items", PanelLeft);
  MenuItemsNew = AdminAction(*this, "MenuItemsNew", "New", BarItems);
  ItemsFindTools(*this, *BarItems, EditMaxRecords, EditFind, MenuItemsRefresh);
  MenuItemsNew->setEnabled(HasOpener("DatabaseItemForm.LoadNewItem"));
  left->addWidget(BarItems);
  FItems = new TAdminGrid("GridItemsView", ItemColumns(), PanelLeft);
  left->addWidget(FItems->View(), 1);

  auto* right = new QVBoxLayout(PanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  BarDistribution = AdminBar("BarDistribution", "Distribution", PanelRight);
  MenuDistributionEdit = AdminAction(*this, "MenuDistributionEdit", "Edit", BarDistribution);
  MenuDistributionDelete = AdminAction(*this, "MenuDistributionDelete", "Delete", BarDistribution);
  MenuDistributionExport = AdminAction(*this, "MenuDistributionExport", "Export", BarDistribution);
  BarDistribution->addSeparator();
  MenuDistributionSum = AdminAction(*this, "MenuDistributionSum", "Sum", BarDistribution);
  BarDistribution->addSeparator();
  MenuDistributionUp = AdminAction(*this, "MenuDistributionUp", "Up", BarDistribution);
  MenuDistributionDown = AdminAction(*this, "MenuDistributionDown", "Down", BarDistribution);
  right->addWidget(BarDistribution);
  GridDistributionView = Named(new widgets::TBandedView(PanelRight), "GridDistributionView");
  GridDistributionView->SetBands({{QString(), widgets::fkLeft, true, 0}, {QString(), widgets::fkNone, true, 0}});
  GridDistributionView->SetColumns(RowColumns());
  widgets::TBandedOptions options;
  options.GroupByBox = false;
  options.FilterBox = true;
  options.Footer = true;
  options.MultiSelect = true;
  options.Editing = true;
  options.CellAutoHeight = true;
  options.GridLines = widgets::glBoth;
  GridDistributionView->SetOptions(options);
  GridDistributionView->SetFooterSummaries({{data::skSum, kFactor, kFactorFormat}});
  GridDistributionView->Records()->setEditTriggers(
      QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  GridDistributionView->SetTable(FRows);
  GridDistributionView->CommitCell = [this](int iRecord, int iColumn, const QString& iText) {
    return iColumn != kFactor || CommitFactor(iRecord, iText);
  };
  // The rows keep the distribution's order: a header's click sorts nothing.
  connect(GridDistributionView, &widgets::TBandedView::SortingChanged, this, [this] {
    for (int c = 0; c < GridDistributionView->ColumnCount(); ++c)
      if (GridDistributionView->Column(c).SortOrder != data::vsNone) GridDistributionView->SortBy(c, data::vsNone);
  });
  right->addWidget(GridDistributionView, 1);
  PopupDistribution = new QMenu(GridDistributionView);
  PopupDistribution->setObjectName("PopupDistribution");
  for (const auto& [of, name, caption] :
       {std::tuple{MenuDistributionEdit, "MenuPopupDistributionEdit", "Edit"},
        std::tuple{MenuDistributionDelete, "MenuPopupDistributionDelete", "Delete"}}) {
    QAction* a = AdminAction(*this, name, caption);
    QAction* twin = of;
    connect(twin, &QAction::changed, a, [a, twin] { a->setEnabled(twin->isEnabled()); });
    connect(a, &QAction::triggered, twin, &QAction::trigger);
    PopupDistribution->addAction(a);
  }
  GridDistributionView->Records()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GridDistributionView->Records(), &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    PopupDistribution->popup(GridDistributionView->Records()->viewport()->mapToGlobal(iAt));
  });
  layout->addWidget(Splitter, 1);

  AdminOkCancelBar(*this, *layout, ButtonOK, ButtonCancel, false);

  // Rows leave both grids by drag; only the items' are taken, by the distribution's grid.
  // (A window that cannot send keeps its rows where they are.)
  new TRowDrag(
      *FItems->View(), [this] { return FItems->SelectedNames(); }, [this] { return !FReadOnly; });
  new TRowDrag(
      *GridDistributionView,
      [this] {
        QStringList names;
        for (const int r : GridDistributionView->SelectedRecords()) names << RowItem(r);
        return names;
      },
      [this] { return !FReadOnly; });
  GridDistributionView->Records()->viewport()->setAcceptDrops(true);
  GridDistributionView->Records()->viewport()->installEventFilter(this);
  GridDistributionView->Records()->installEventFilter(this);
  FItems->View()->Records()->installEventFilter(this);

  connect(ButtonOK, &QPushButton::clicked, this, &TDatabaseDistributionItemsForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MenuItemsNew, &QAction::triggered, this, &TDatabaseDistributionItemsForm::MenuItemsNewClick);
  connect(MenuItemsRefresh, &QAction::triggered, this, [this] { LoadItems(); });
  connect(FItems, &TAdminGrid::DoubleClicked, this, &TDatabaseDistributionItemsForm::AddSelectedItems);
  connect(GridDistributionView->Records(), &QAbstractItemView::doubleClicked, MenuDistributionEdit, &QAction::trigger);
  connect(MenuDistributionEdit, &QAction::triggered, this, &TDatabaseDistributionItemsForm::MenuDistributionEditClick);
  connect(MenuDistributionDelete, &QAction::triggered, this,
          &TDatabaseDistributionItemsForm::MenuDistributionDeleteClick);
  connect(MenuDistributionExport, &QAction::triggered, this,
          &TDatabaseDistributionItemsForm::MenuDistributionExportClick);
  connect(MenuDistributionSum, &QAction::triggered, this, &TDatabaseDistributionItemsForm::MenuDistributionSumClick);
  connect(MenuDistributionUp, &QAction::triggered, this, &TDatabaseDistributionItemsForm::MenuDistributionUpClick);
  connect(MenuDistributionDown, &QAction::triggered, this, &TDatabaseDistributionItemsForm::MenuDistributionDownClick);

  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
  filters::LoadColumns(*FItems->View()->Records()->header(), Section() + "\\GridItemsView", 1);
  filters::LoadColumns(*GridDistributionView->Records()->header(), Section() + "\\GridDistributionView", 1);
  const int panel = std::max(100, filters::ReadSetting(Section() + "\\PanelLeft", "Width", 420));
  Splitter->setSizes({panel, std::max(width() - panel, 100)});
  const int max = filters::ReadSetting(Section() + "\\Menu", "MaxRecords", 2);
  EditMaxRecords->setCurrentIndex(max >= 0 && max < EditMaxRecords->count() ? max : 2);
  // Connected after the stored choice: creating the window sends nothing.
  connect(EditMaxRecords, &QComboBox::currentIndexChanged, this, [this] { LoadItems(); });
  connect(EditFind, &QLineEdit::textChanged, this, [this] {
    if (isVisible()) LoadItems();
  });
  widgets::AssignFormImages(this);
  QTimer::singleShot(0, EditFind, [find = QPointer<QLineEdit>(EditFind)] {
    if (find) find->setFocus();
  });
}

void TDatabaseDistributionItemsForm::LoadDistribution(const QString& iDimension, const QString& iDistribution) {
  FDimension = iDimension;
  FDistribution = iDistribution;
  setWindowTitle(LnStr("Distribution") + ": " + iDimension + "/" + iDistribution);
  QPointer<TDatabaseDistributionItemsForm> self(this);
  LoadRights();
  if (self) LoadItems();
  if (self) LoadRows();
}

void TDatabaseDistributionItemsForm::LoadRights() {
  // One SHOW DIMENSION gives the captions' names and the rights.
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akDimension), {}, FDimension.toStdString());
  QPointer<TDatabaseDistributionItemsForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self || !ok) return;
  const client::TCommandTable& reply = command.Table();
  if (reply.RecordCount() < 1) return;
  std::vector<int> texts;
  for (int i = 1; i <= client::kCaptionCount; ++i) texts.push_back(reply.FindIndex("CaptionText" + std::to_string(i)));
  if (std::find(texts.begin(), texts.end(), -1) == texts.end()) {
    for (int i = 0; i < client::kCaptionCount; ++i)
      if (const std::string t = reply.Value(0, texts[std::size_t(i)]).AsString(); !t.empty()) {
        FItems->View()->Column(i + 1).Caption = QString::fromStdString(t);
        GridDistributionView->Column(i + 1).Caption = QString::fromStdString(t);
      }
    FItems->View()->Refresh();
    GridDistributionView->Refresh();
  }
  const int fixed = reply.FindIndex("Fixed"), permission = reply.FindIndex("Permission");
  if (fixed < 0 || permission < 0) return;
  FFixed = reply.Value(0, fixed).AsBoolean();
  if (FFixed) MenuItemsNew->setEnabled(false);
  FPermission = QString::fromStdString(reply.Value(0, permission).AsString());
  if (FPermission == "Write") return;
  // What the user sees may be rearranged, but nothing can be sent.
  FReadOnly = true;
  ButtonCancel->setText(ButtonOK->text());
  ButtonOK->hide();
  for (QAction* a :
       {MenuItemsNew, MenuDistributionEdit, MenuDistributionDelete, MenuDistributionUp, MenuDistributionDown})
    a->setEnabled(false);
}

bool TDatabaseDistributionItemsForm::LoadItems(const QString& iKeep) {
  return FItems->Load(client::ShowItemsRequest(FDimension.toStdString(), EditFind->text().toStdString(),
                                               EditMaxRecords->currentText().toStdString()),
                      iKeep, this);
}

bool TDatabaseDistributionItemsForm::LoadRows() {
  client::TCommand command = model::DataCommand();
  command.Input() = {"SHOW DISTRIBUTION ITEMS", client::NameLine("DIMENSION", FDimension.toStdString()),
                     client::NameLine("DISTRIBUTION", FDistribution.toStdString())};
  QPointer<TDatabaseDistributionItemsForm> self(this);
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self || model::Dropped(command)) return false;
  const client::TCommandTable& reply = command.Table();
  std::vector<int> fields{reply.FindIndex("Name")};
  for (int i = 1; i <= client::kCaptionCount; ++i) fields.push_back(reply.FindIndex("Caption" + std::to_string(i)));
  fields.push_back(reply.FindIndex("Factor"));
  if (!ok || std::find(fields.begin(), fields.end(), -1) != fields.end()) {
    // OK would send an empty list over the distribution's items.
    NotLoaded(*ButtonOK);
    return false;
  }
  FRows = EmptyRows();
  for (int r = 0; r < reply.RecordCount(); ++r) {
    client::TValueArray values;
    for (int f = 0; f < kFactor; ++f)
      values.push_back(client::TValue(reply.Value(r, fields[std::size_t(f)]).AsString()));
    values.push_back(client::TValue(reply.Value(r, fields[kFactor]).AsDouble()));
    FRows->AddRecord(values);
  }
  ShowRows({0}, 0);
  return true;
}

int TDatabaseDistributionItemsForm::RowCount() const { return FRows->RecordCount(); }
QString TDatabaseDistributionItemsForm::RowItem(int iRow) const {
  return QString::fromStdString(FRows->Value(iRow, 0).AsString());
}
double TDatabaseDistributionItemsForm::RowFactor(int iRow) const { return FRows->Value(iRow, kFactor).AsDouble(); }
QString TDatabaseDistributionItemsForm::FooterText() const { return GridDistributionView->FooterText(kFactor); }

std::vector<double> TDatabaseDistributionItemsForm::Factors() const {
  std::vector<double> factors;
  for (int r = 0; r < FRows->RecordCount(); ++r) factors.push_back(RowFactor(r));
  return factors;
}

void TDatabaseDistributionItemsForm::ShowRows(const std::vector<int>& iSelected, int iFocus) {
  widgets::TBandedView& v = *GridDistributionView;
  if (v.Table() == FRows.get()) {
    v.TableCellsChanged();
    v.Refresh();
  } else {
    v.SetTable(FRows);
  }
  QItemSelectionModel* selection = v.Records()->selectionModel();
  selection->clearSelection();
  if (iFocus >= 0 && iFocus < FRows->RecordCount())
    selection->setCurrentIndex(v.Model()->IndexOfRecord(iFocus), QItemSelectionModel::NoUpdate);
  for (const int r : iSelected)
    if (r >= 0 && r < FRows->RecordCount())
      selection->select(v.Model()->IndexOfRecord(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool TDatabaseDistributionItemsForm::CommitFactor(int iRecord, const QString& iText) {
  QString text = iText.trimmed();
  bool ok = false;
  double factor = QLocale::c().toDouble(QString(text).remove(','), &ok);
  if (!ok) factor = QLocale().toDouble(text, &ok);
  if (!ok || iRecord < 0 || iRecord >= FRows->RecordCount()) return false;
  FRows->SetValue(iRecord, kFactor, client::TValue(factor));
  // The footer's sum follows.
  GridDistributionView->Refresh();
  return true;
}

void TDatabaseDistributionItemsForm::AddSelectedItems() {
  FItems->PostEdit();
  PostEdits(*GridDistributionView->Records());
  widgets::TBandedView& items = *FItems->View();
  // The selected item rows in the order they are shown.
  std::vector<std::pair<int, int>> picked;
  for (const QModelIndex& i : items.Records()->selectionModel()->selectedRows())
    if (const int r = items.Model()->RecordOf(i); r >= 0) picked.emplace_back(items.Records()->ShownRowOf(i), r);
  if (picked.empty()) return;
  std::sort(picked.begin(), picked.end());
  std::vector<std::string> names, rows;
  for (const auto& p : picked) names.push_back(FItems->Text(p.second, 0).toStdString());
  for (int r = 0; r < FRows->RecordCount(); ++r) rows.push_back(RowItem(r).toStdString());
  std::vector<int> added;
  std::vector<std::string> present;
  client::AddDistributionItems(rows, names, added, present);
  int last = -1;
  for (const int a : added) {
    client::TValueArray values;
    for (int f = 0; f < kFactor; ++f)
      values.push_back(client::TValue(FItems->Text(picked[std::size_t(a)].second, f).toStdString()));
    values.push_back(client::TValue(1.0));
    last = FRows->AddRecord(values);
  }
  const int focus = last >= 0 ? last : 0;
  ShowRows({focus}, focus);
  if (!present.empty()) {
    QStringList lines;
    for (const std::string& p : present) lines << QString::fromStdString(p);
    Tell(LnStr("Item(s) already exists:") + "\n" + lines.join('\n'));
  }
}

void TDatabaseDistributionItemsForm::MenuItemsNewClick() {
  QPointer<TDatabaseDistributionItemsForm> self(this);
  if (!OpenWindow("DatabaseItemForm.LoadNewItem", {FDimension}, this) || !self) return;
  FItems->AppendEmpty();
  FItems->RefreshFocused(client::RecordRequest(client::AdminKind(client::akItem), {FDimension.toStdString()},
                                               DialogResultText().toStdString()),
                         this);
}

void TDatabaseDistributionItemsForm::MenuDistributionEditClick() {
  const int record = GridDistributionView->FocusedRecord();
  if (record < 0) {
    Tell(LnStr("Nothing selected."));
    return;
  }
  PostEdits(*GridDistributionView->Records());
  auto* form = new TDatabaseDistributionItemForm(this);
  form->LoadItem(*GridDistributionView, kFactor, [this, record](double iFactor) {
    if (record >= FRows->RecordCount()) return;
    FRows->SetValue(record, kFactor, client::TValue(iFactor));
    GridDistributionView->Refresh();
  });
  form->exec();
}

void TDatabaseDistributionItemsForm::MenuDistributionDeleteClick() {
  const std::vector<int> gone = GridDistributionView->SelectedRecords();
  if (gone.empty()) return;
  auto rows = EmptyRows();
  client::TValueArray values;
  for (int r = 0; r < FRows->RecordCount(); ++r)
    if (!std::binary_search(gone.begin(), gone.end(), r) && FRows->RecordValue(r, values)) rows->AddRecord(values);
  FRows = rows;
  const int focus = std::min(gone.front(), FRows->RecordCount() - 1);
  ShowRows({focus}, focus);
}

void TDatabaseDistributionItemsForm::MenuDistributionExportClick() {
  PostEdits(*GridDistributionView->Records());
  widgets::TBandedView* view = GridDistributionView;
  widgets::ExportWithSaveDialog(
      this, data::ExportKinds(data::erGrid), FDistribution,
      [view](const QString& iFile) { return data::ExportRows(widgets::TBandedExportSource(*view), iFile); },
      [](const QString& iText) { model::ShowDataMessage(iText); });
}

void TDatabaseDistributionItemsForm::MenuDistributionSumClick() {
  PostEdits(*GridDistributionView->Records());
  std::vector<double> factors = Factors();
  const double sum = client::FactorSum(factors);
  if (factors.empty() || sum == 0) return;
  double number = sum;
  const QString caption = LnStr("Sum") + ": " + FDistribution;
  if (AskNumber) {
    if (!AskNumber(caption, number)) return;
  } else {
    model::TRecordingPrompt quiet;
    model::IUserPrompt* prompt = model::DataHost().Prompt;
    QPointer<inspector::TEditorDoubleForm> ask =
        new inspector::TEditorDoubleForm(inspector::dpStudio, prompt ? *prompt : quiet, this);
    ask->setAttribute(Qt::WA_DeleteOnClose, false);
    ask->LoadDouble(caption, sum);
    const bool ok = ask->exec() == QDialog::Accepted;
    if (!ask) return;
    number = ask->EditDouble->value();
    delete ask;
    if (!ok) return;
  }
  if (!client::RescaleFactors(factors, number)) return;
  for (std::size_t r = 0; r < factors.size(); ++r) FRows->SetValue(int(r), kFactor, client::TValue(factors[r]));
  const std::vector<int> selected = GridDistributionView->SelectedRecords();
  ShowRows(selected, GridDistributionView->FocusedRecord());
}

void TDatabaseDistributionItemsForm::Move(bool iUp) {
  PostEdits(*GridDistributionView->Records());
  const std::vector<int> selected = GridDistributionView->SelectedRecords();
  if (selected.empty()) return;
  const int focused = GridDistributionView->FocusedRecord();
  const std::vector<int> order = client::MovedDistributionOrder(FRows->RecordCount(), selected, iUp);
  auto rows = EmptyRows();
  client::TValueArray values;
  for (const int old : order)
    if (FRows->RecordValue(old, values)) rows->AddRecord(values);
  FRows = rows;
  // The moved rows stay selected, the focused one focused, wherever they went.
  std::vector<int> now;
  int focus = -1;
  for (int p = 0; p < int(order.size()); ++p) {
    if (std::binary_search(selected.begin(), selected.end(), order[std::size_t(p)])) now.push_back(p);
    if (order[std::size_t(p)] == focused) focus = p;
  }
  ShowRows(now, focus);
}

void TDatabaseDistributionItemsForm::ButtonOKClick() {
  if (FReadOnly || !ButtonOK->isEnabled()) return;
  PostEdits(*GridDistributionView->Records());
  const std::string refused = client::DistributionItemsCheck(Factors());
  if (!refused.empty()) {
    Tell(LnStr(QString::fromStdString(refused)));
    return;
  }
  std::vector<client::TDistributionItem> items;
  for (int r = 0; r < FRows->RecordCount(); ++r) items.push_back({RowItem(r).toStdString(), RowFactor(r)});
  client::TCommand command = model::DataCommand();
  command.Input() = client::DistributionItemsRequest(FDimension.toStdString(), FDistribution.toStdString(), items);
  QPointer<TDatabaseDistributionItemsForm> self(this);
  // A refusal has been shown; the rows stay for another try.
  if (model::RunDataRequest(command, true, this) && self) accept();
}

bool TDatabaseDistributionItemsForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  QAbstractItemView* rows = GridDistributionView->Records();
  if (iWatched == rows->viewport()) {
    const QEvent::Type type = iEvent->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(iEvent);
      // Only the items grid's rows are taken.
      if (drop->source() != FItems->View()->Records() || !drop->mimeData()->hasFormat(kRowsMime)) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (type == QEvent::Drop) AddSelectedItems();
      return true;
    }
  }
  if (iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (key->modifiers() == Qt::NoModifier && iWatched == rows && !CellEditing(*rows)) {
      if (key->key() == Qt::Key_Delete) {
        MenuDistributionDelete->trigger();
        return true;
      }
      if (enter) {
        MenuDistributionEdit->trigger();
        return true;
      }
    }
    if (key->modifiers() == Qt::NoModifier && enter && iWatched == FItems->View()->Records()) {
      AddSelectedItems();
      return true;
    }
  }
  return QDialog::eventFilter(iWatched, iEvent);
}

void TDatabaseDistributionItemsForm::done(int iResult) {
  PostEdits(*GridDistributionView->Records());
  filters::SavePlace(*this, Section());
  filters::SaveColumns(*FItems->View()->Records()->header(), Section() + "\\GridItemsView");
  filters::SaveColumns(*GridDistributionView->Records()->header(), Section() + "\\GridDistributionView");
  filters::WriteSetting(Section() + "\\PanelLeft", "Width", PanelLeft->width());
  filters::WriteSetting(Section() + "\\Menu", "MaxRecords", EditMaxRecords->currentIndex());
  QDialog::done(iResult);
}

// ---- the factor ----

TDatabaseDistributionItemForm::TDatabaseDistributionItemForm(QWidget* iParent)
    : TAdminDialog("DatabaseDistributionItemForm", "Factor", iParent) {
  EditFactor = Named(new QDoubleSpinBox(this), "EditFactor", "Factor");
  EditFactor->setRange(-1e15, 1e15);
  EditFactor->setDecimals(4);
  EditFactor->setValue(1);
  EditFactor->setMinimumWidth(160);
  Client()->addRow(Named(new QLabel(LnStr("Factor"), this), "LabelFactor", "Factor"), EditFactor);
  filters::CentreOnScreen(*this);
}

void TDatabaseDistributionItemForm::LoadItem(widgets::TBandedView& iView, int iFactor,
                                             std::function<void(double)> iWrite) {
  FWrite = std::move(iWrite);
  const int record = iView.FocusedRecord();
  if (record >= 0 && iView.Table() && record < iView.Table()->RecordCount())
    EditFactor->setValue(iView.Table()->Value(record, iFactor).AsDouble());
  FShown = EditFactor->value();
  EditFactor->selectAll();
}

void TDatabaseDistributionItemForm::Confirm() {
  // A number left as shown keeps the row's own, which may have more places than the box.
  EditFactor->interpretText();
  if (EditFactor->value() != FShown && FWrite) FWrite(EditFactor->value());
  accept();
}

void InstallDistributionItemsWindow() {
  SetOpener("DatabaseDistributionItemsForm.LoadDistribution", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2) return false;
    QPointer<TDatabaseDistributionItemsForm> window = new TDatabaseDistributionItemsForm(iParent);
    window->LoadDistribution(iNames[0], iNames[1]);
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
