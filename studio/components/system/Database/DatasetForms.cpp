/*
 * Shows a component's dataset in a preview window, and turns its fields into the request that
 * creates a database table. In the preview, the table's records pass through a model that filters,
 * pins and groups them, then through a proxy for the find panel, and then reach the grid. Three
 * kinds of row number meet here and must not be mixed: the record, the model's row and the shown
 * row. A change of grouping, filter, pins or record count goes through Regroup, which rebuilds the
 * model's rows before the spans, fixed bars and sums that read them. Both dialogs take their
 * component through LoadDataset before they run, as the openers at the end do.
 */
#include "DatasetForms.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Command/EditableDataset.h"
#include "zelq/client/Command.h"
#include "zelq/data/Export.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/GridBoxes.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"
#include "zelq/widgets/print/Printing.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

// The choices of the decimal places box, in its order. The index is what the box passes on and
// what the settings store: index 3 means 4 places. A value put in the middle would change the
// meaning of stored settings.
const int kPlaces[] = {0, 1, 2, 4, 6, 8};

// The class name decides, spelt exactly. A class not listed here counts as text: it gets no sums,
// no right alignment and no number format, and New Table proposes to leave it out.
bool IsNumberClass(const QString& iClass) {
  static const QStringList numbers{"TIntegerField",  "TLargeintField", "TSmallintField", "TWordField",
                                   "TFloatField",    "TCurrencyField", "TBCDField",      "TFMTBCDField",
                                   "TAutoIncField",  "TShortintField", "TByteField",     "TLongWordField",
                                   "TExtendedField", "TSingleField"};
  return numbers.contains(iClass);
}

// Push buttons in a dialog are auto-default, so Enter in an edit field could click one of them;
// these must be clicked on purpose.
QPushButton* Button(const char* iName, const char* iCaption) {
  auto* b = Named(new QPushButton(LnStr(iCaption)), iName, iCaption);
  b->setAutoDefault(false);
  return b;
}

// "=", "[" and "]" would change the request's lines: they are not typed.
class TNoBracketFilter : public QObject {
public:
  using QObject::QObject;
  // Compares the character the key produces rather than the key code, so it works on layouts where
  // a bracket needs AltGr. Returning true swallows the key before the field sees it.
  bool eventFilter(QObject* iObject, QEvent* iEvent) override {
    if (iEvent->type() == QEvent::KeyPress) {
      const QString t = static_cast<QKeyEvent*>(iEvent)->text();
      if (t == "=" || t == "[" || t == "]") return true;
    }
    return QObject::eventFilter(iObject, iEvent);
  }
};

std::string Std(const QString& iText) { return iText.toStdString(); }

}  // namespace

// Two places give "#,##0.00"; zero or fewer give the form without a decimal point.
QString DecimalFormat(int iPlaces) { return iPlaces <= 0 ? "#,##0" : "#,##0." + QString(iPlaces, '0'); }

// With two places 1234.5 becomes "1,234.50" in an English locale. Negative places count as none.
QString FormatNumber(double iValue, int iPlaces) {
  // Thousands grouped as "#,##0" asks, whatever the locale's default.
  QLocale locale = QLocale::system();
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(iValue, 'f', std::max(0, iPlaces));
}

// ---- the preview ----

class TDatasetPreviewForm::TModel : public QAbstractTableModel {
public:
  // The table is held by reference and read afresh on each call, so it must outlive the model. The
  // field list is the model's own, taken when the dataset was loaded.
  TModel(const client::TCommandTable& iTable, std::vector<model::TDatasetField> iFields)
      : FTable(iTable), FFields(std::move(iFields)) {}
  // Set for a dataset edited in place: a typed cell goes through it.
  std::function<bool(int, int, const QString&)> Edit;
  // Group and footer rows have no record behind them and stay read-only even in an editable
  // dataset.
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(iIndex);
    return Edit && Record(iIndex.row()) >= 0 ? f | Qt::ItemIsEditable : f;
  }
  // Edit takes the record number, not the row, which differs once rows are grouped, filtered or
  // pinned. Edit puts off its own Regroup, so iIndex still points at the same cell when
  // dataChanged goes out.
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) override {
    const int record = Record(iIndex.row());
    if (iRole != Qt::EditRole || !Edit || record < 0 || !Edit(record, iIndex.column(), iValue.toString())) return false;
    emit dataChanged(iIndex, iIndex);
    return true;
  }
  // In plain mode Rows stays empty and the table's records are the rows.
  int rowCount(const QModelIndex& = {}) const override { return Plain ? FTable.RecordCount() : int(Rows.size()); }
  int columnCount(const QModelIndex& = {}) const override { return FTable.FieldCount(); }
  // A column past the end of the field list counts as text.
  bool Number(int iColumn) const {
    return iColumn < int(FFields.size()) && IsNumberClass(FFields[std::size_t(iColumn)].ClassName);
  }
  // The record of a shown row; -1 for a group row.
  int Record(int iRow) const {
    // Row and record are the same number here. The -1 of an invalid index stays -1, which callers
    // read as no record.
    if (Plain) return iRow;
    return iRow >= 0 && iRow < int(Rows.size()) ? Rows[std::size_t(iRow)].Item : -1;
  }
  // Gives 0 for rows without a record and does not tell a null apart, so a caller that cares
  // checks the text first.
  double Value(int iRow, int iColumn) const {
    const int r = Record(iRow);
    return r < 0 ? 0 : FTable.Number(r, iColumn);
  }
  // Filters and group keys use this same text, so the decimal places count there too: grouped with
  // no places, 1.2 and 1.4 both read "1" and share a group.
  QString RecordText(int iRecord, int iColumn) const {
    if (FTable.IsNull(iRecord, iColumn)) return {};
    if (Number(iColumn)) return FormatNumber(FTable.Number(iRecord, iColumn), Places);
    std::string scratch;
    return QString::fromStdString(std::string(FTable.AsText(iRecord, iColumn, scratch)));
  }
  bool IsFooter(int iRow) const {
    return !Plain && iRow >= 0 && iRow < int(Rows.size()) && Rows[std::size_t(iRow)].Footer;
  }
  // A row outside the range also answers true, so callers make sure the row exists first.
  bool IsGroup(int iRow) const { return Record(iRow) < 0 && !IsFooter(iRow); }
  // A record row gives its cell's text and a footer gives its sums under the number columns. An
  // open group gives a title such as "▾ Region: North (12)". The row must exist, as Rows is read
  // unchecked for titles.
  QString Text(int iRow, int iColumn) const {
    const int r = Record(iRow);
    if (r >= 0) return RecordText(r, iColumn);
    if (IsFooter(iRow)) {
      const auto sums = FooterSums.find(iRow);
      return Number(iColumn) && sums != FooterSums.end() ? FormatNumber(sums->second[std::size_t(iColumn)], Places)
                                                         : QString();
    }
    // The title stands in the first column only; the form spans that cell across the row.
    if (iColumn != 0) return {};
    const TGroupedRow& g = Rows[std::size_t(iRow)];
    return QString(g.Expanded ? "\u25BE " : "\u25B8 ") + GroupCaption + ": " + g.Group + " (" +
           QString::number(g.Count) + ")";
  }
  // The shown rows anew: the pinned records that pass the filter first, then the others, grouped
  // by the column (-1: none), each open group ending in its sums.
  void Regroup(int iGroupColumn, const std::function<bool(int)>& iPasses, bool iFiltered) {
    // The reset drops the grid's selection and current cell, so NewRecord and DeleteRecord set the
    // current cell again afterwards.
    beginResetModel();
    // With nothing grouped, filtered or pinned, no row list is built and the table is read
    // directly.
    Plain = iGroupColumn < 0 && !iFiltered && Pinned.empty();
    Rows.clear();
    FooterSums.clear();
    PinnedRows = 0;
    Filtered = iFiltered;
    Passed.clear();
    // The filter runs once per record, pinned ones included. Going through the records in order
    // leaves Passed ascending, which the binary search below depends on.
    if (iFiltered)
      for (int r = 0; r < FTable.RecordCount(); ++r)
        if (iPasses(r)) Passed.push_back(r);
    const auto passes = [&](int r) { return !iFiltered || std::binary_search(Passed.begin(), Passed.end(), r); };
    if (!Plain) {
      std::vector<int> records;
      // Pins keep the order they were made in, not record order. A pinned record that fails the
      // filter stays in Pinned but takes no row, so PinnedRows can be smaller than the number of
      // pins.
      for (int r : Pinned)
        if (passes(r)) Rows.push_back({r, {}, 0, true});
      PinnedRows = int(Rows.size());
      for (int r = 0; r < FTable.RecordCount(); ++r)
        if (!Pinned.contains(r) && passes(r)) records.push_back(r);
      if (iGroupColumn < 0) {
        for (int r : records) Rows.push_back({r, {}, 0, true});
      } else {
        // GroupRows sees nothing but these texts, one for each unpinned record that passed, in the
        // order of records.
        QStringList keys;
        for (int r : records) keys << RecordText(r, iGroupColumn);
        // Running totals of the group being walked, one per column; the entries of text columns
        // stay 0.
        std::vector<double> sums(std::size_t(FTable.FieldCount()), 0);
        for (TGroupedRow g : GroupRows(keys, Collapsed, true)) {
          if (g.Item >= 0) {
            // The item is a position in keys and has to become a record number: with records 4, 7
            // and 9, item 1 is record 7. The rest of the model takes Item for a record.
            g.Item = records[std::size_t(g.Item)];
            for (int c = 0; c < FTable.FieldCount(); ++c)
              if (Number(c) && !FTable.IsNull(g.Item, c)) sums[std::size_t(c)] += FTable.Number(g.Item, c);
          } else if (g.Footer) {
            // Keyed by the place the footer is about to take in Rows, so this must come before the
            // push_back. Items of 10 and 5 leave 15 here.
            FooterSums[int(Rows.size())] = sums;
          }
          // A group title or a footer ends a run of items, so the next group starts from zero.
          if (g.Item < 0) std::fill(sums.begin(), sums.end(), 0);
          Rows.push_back(g);
        }
      }
    }
    endResetModel();
  }
  // The group row above a shown row (-1 for a pinned row or without groups).
  int GroupRowOf(int iRow) const {
    // Pinned rows stand above the groups and belong to none, so the walk upwards stops before
    // them. With two pinned rows and a title in row 2, row 4 leads back to 2.
    if (Plain || iRow < PinnedRows || iRow >= int(Rows.size())) return -1;
    for (int r = iRow; r >= PinnedRows; --r)
      if (IsGroup(r)) return r;
    return -1;
  }
  // True from the start, so a new model shows its table before the first Regroup.
  bool Plain = true;
  // Behind a filter, the records that pass it (the sums are theirs).
  bool Filtered = false;
  // Ascending record numbers. Empty without a filter, so it means something only while Filtered is
  // set.
  std::vector<int> Passed;
  // Records pinned to the top, in the order they were pinned; the shown rows they take.
  QList<int> Pinned;
  int PinnedRows = 0;
  // The model's row under the mouse, not the shown row; -1 when there is none.
  int HotRow = -1;
  // By the model's row of the footer, with one value per column.
  std::map<int, std::vector<double>> FooterSums;
  std::vector<TGroupedRow> Rows;
  // Held by group text rather than by row, so closed groups stay closed when Regroup numbers the
  // rows anew.
  QSet<QString> Collapsed;
  QString GroupCaption;
  QVariant data(const QModelIndex& iIndex, int iRole) const override {
    // The find panel's proxy searches this text, so a number is found as it is displayed, grouping
    // separators and rounding included.
    if (iRole == Qt::DisplayRole) return Text(iIndex.row(), iIndex.column());
    if (iRole == Qt::EditRole) {
      // A number is edited as it is kept, not in its display format.
      const int r = Record(iIndex.row());
      // Null opens the editor empty rather than with a 0.
      if (r < 0 || FTable.IsNull(r, iIndex.column())) return QString();
      // Fifteen significant digits are what a double keeps reliably; more could turn 0.1 into
      // 0.10000000000000001 in the editor. A 2.345 displayed as 2 still opens as 2.345.
      if (Number(iIndex.column())) return QLocale().toString(FTable.Number(r, iIndex.column()), 'g', 15);
      return RecordText(r, iIndex.column());
    }
    // A group title runs across the whole row and stays on the left, even when the first column
    // holds numbers.
    if (iRole == Qt::TextAlignmentRole && Number(iIndex.column()) && !IsGroup(iIndex.row()))
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (iRole == Qt::FontRole && IsFooter(iIndex.row())) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    return {};
  }
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole) const override {
    if (iOrientation == Qt::Vertical) {
      // A pinned row shows its pin; the hovered row the pin it would get.
      if (iRole == Qt::DecorationRole && Record(iSection) >= 0 && (iSection < PinnedRows || iSection == HotRow))
        return TRowPins::Icon();
      // The proxy maps its sections to this model's rows, so rows that remain in view while the
      // find panel is used keep their numbers.
      if (iRole == Qt::DisplayRole) return iSection + 1;
      return {};
    }
    if (iRole != Qt::DisplayRole || iSection >= FTable.FieldCount()) return {};
    return QString::fromStdString(FTable.Fields()[std::size_t(iSection)].Name);
  }
  // For a change of format alone: the row list and the group sums stay, and the grid asks for its
  // texts again.
  void Refresh() {
    beginResetModel();
    endResetModel();
  }
  int Places = 0;

private:
  const client::TCommandTable& FTable;
  std::vector<model::TDatasetField> FFields;
};

TDatasetPreviewForm::TDatasetPreviewForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  // The menu's switches are made before the widgets they act on, so none of them may be toggled
  // until everything below exists. KeepSettings, which toggles them, therefore comes last.
  Named(this, "DatasetPreviewForm", "Preview");
  setWindowTitle(LnStr("Preview"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  MenuPrint = Button("MenuPrint", "Print");
  MenuExport = Button("MenuExport", "Export");
  MenuView = Button("MenuView", "View");
  auto* view = new QMenu(MenuView);
  view->setObjectName("MenuPreviewView");
  // Connected to toggled, not triggered, so setChecked from code runs the same switch as a click.
  // Setting the state an action already has emits nothing.
  auto check = [this, view](const char* iName, const char* iCaption, std::function<void(bool)> iSwitch) {
    auto* a = view->addAction(LnStr(iCaption));
    a->setObjectName(iName);
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, std::move(iSwitch));
    return a;
  };
  MenuViewExpand = view->addAction(LnStr("Expand"));
  MenuViewExpand->setObjectName("MenuPreviewExpand");
  connect(MenuViewExpand, &QAction::triggered, this, [this] { ExpandGroups(true); });
  MenuViewCollapse = view->addAction(LnStr("Collapse"));
  MenuViewCollapse->setObjectName("MenuPreviewCollapse");
  connect(MenuViewCollapse, &QAction::triggered, this, [this] { ExpandGroups(false); });
  view->addSeparator();
  MenuViewFindPanel = check("MenuPreviewFindPanel", "Find Panel", [this](bool on) { SetFindPanel(on); });
  MenuViewGroupByBox = check("MenuPreviewGroupByBox", "Grouping Box", [this](bool on) {
    GroupByBox->setVisible(on);
    // A column left in the box would group the rows again as soon as the box came back.
    if (!on) GroupByBox->SetColumn(-1);
    Regroup();
  });
  MenuViewFilterBox = check("MenuPreviewFilterBox", "Filter Box", [this](bool on) { FilterBox->setVisible(on); });
  MenuViewFilterRow = check("MenuPreviewFilterRow", "Filter Row", [this](bool on) { SetFilterRow(on); });
  MenuViewFixedGroups = check("MenuPreviewFixedGroups", "Fixed Groups", [this](bool on) { FixedGroup->SetOn(on); });
  MenuViewFixedRows = check("MenuPreviewFixedRows", "Fixed Rows", [this](bool on) { SetFixedRows(on); });
  view->addSeparator();
  MenuViewColumnAutoWidth =
      check("MenuPreviewColumnAutoWidth", "Column Auto Width", [this](bool on) { SetColumnAutoWidth(on); });
  MenuViewCellAutoHeight =
      check("MenuPreviewCellAutoHeight", "Cell Auto Height", [this](bool on) { SetCellAutoHeight(on); });
  MenuViewBestFit = view->addAction(LnStr("Best Fit Column Width"));
  MenuViewBestFit->setObjectName("MenuPreviewBestFit");
  connect(MenuViewBestFit, &QAction::triggered, this, [this] { BestFitColumns(); });
  MenuView->setMenu(view);
  EditDecimalPlaces = Named(new QComboBox, "EditDecimalPlaces", "Decimal Places");
  for (int p : kPlaces) EditDecimalPlaces->addItem(QString::number(p));
  bar->addWidget(MenuPrint);
  bar->addWidget(MenuExport);
  bar->addWidget(MenuView);
  bar->addWidget(new QLabel(LnStr("Decimal Places")));
  bar->addWidget(EditDecimalPlaces);
  bar->addStretch(1);
  layout->addLayout(bar);
  // The records bar: a memory table's only.
  BarRecords = Named(new QWidget, "BarRecords", "Records");
  auto* records = new QHBoxLayout(BarRecords);
  records->setContentsMargins(0, 0, 0, 0);
  LabelCount = Named(new QLabel, "MenuRecordsCount", "Count");
  MenuRecordsNew = Button("MenuRecordsNew", "New");
  MenuRecordsDelete = Button("MenuRecordsDelete", "Delete");
  records->addWidget(LabelCount);
  records->addWidget(MenuRecordsNew);
  records->addWidget(MenuRecordsDelete);
  records->addStretch(1);
  layout->addWidget(BarRecords);
  FindPanel = Named(new QLineEdit, "FindPanel", "Find");
  FindPanel->setPlaceholderText(LnStr("Find"));
  FindPanel->setClearButtonEnabled(true);
  FindPanel->hide();
  layout->addWidget(FindPanel);
  GroupByBox = new TGroupByBox(this);
  GroupByBox->hide();
  layout->addWidget(GroupByBox);
  GridRecordsView = Named(new QTableView, "GridRecordsView");
  FilterRow = new TFilterRowHeader(GridRecordsView);
  FilterRow->setObjectName("GridHeader");
  GridRecordsView->setHorizontalHeader(FilterRow);
  // The bar counts in shown rows: the row is mapped to the model, asked for its group, and the
  // group's row is mapped back. The result is -1 when there is no group or the find panel hides
  // its title.
  FixedGroup = new TFixedGroupBar(*GridRecordsView, [this](int iRow) {
    const QModelIndex at = FShown->mapToSource(FShown->index(iRow, 0));
    return FModel && at.isValid() ? FShown->mapFromSource(FModel->index(FModel->GroupRowOf(at.row()), 0)).row() : -1;
  });
  Pins = new TRowPins(*GridRecordsView->verticalHeader());
  connect(Pins, &TRowPins::Toggled, this, [this](int iRow) { TogglePin(iRow); });
  // The pinned rows are the first shown ones: the find panel keeps their order.
  FixedRows = new TFixedRows(*GridRecordsView, [this] {
    // Counted through the proxy because the find panel may hide some pinned rows: with three
    // pinned and the second hidden, the shown rows map to 0, 2, 5 and the count is 2.
    int count = 0;
    while (FModel && count < FShown->rowCount() &&
           FShown->mapToSource(FShown->index(count, 0)).row() < FModel->PinnedRows)
      ++count;
    return count;
  });
  connect(FixedRows, &TFixedRows::Unpinned, this, [this](int iRow) { TogglePin(iRow); });
  connect(FixedRows, &TFixedRows::Moved, FixedGroup, &TFixedGroupBar::Update);
  connect(Pins, &TRowPins::HotChanged, this, [this] {
    if (!FModel) return;
    // Kept as the model's row, since headerData compares it with the model's sections. No hovered
    // row maps to -1.
    FModel->HotRow = FShown->mapToSource(FShown->index(Pins->Hot(), 0)).row();
    // Both the row left and the row entered must be drawn anew, so the whole header is reported.
    // The lower bound keeps the range valid when there are no rows.
    emit FModel->headerDataChanged(Qt::Vertical, 0, std::max(0, FModel->rowCount() - 1));
  });
  GridRecordsView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridRecordsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridRecordsView->horizontalHeader()->setDefaultSectionSize(100);
  layout->addWidget(GridRecordsView, 1);
  FilterBox = new TFilterBox(this);
  FilterBox->hide();
  GridSumsView = Named(new QTableWidget(1, 0), "GridSumsView");
  GridSumsView->horizontalHeader()->setVisible(false);
  // An empty row header as wide as the grid's keeps each sum under its column.
  GridSumsView->setVerticalHeaderLabels({QString()});
  GridSumsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridSumsView->setFixedHeight(GridSumsView->verticalHeader()->defaultSectionSize() + 4);
  GridSumsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(GridSumsView);
  layout->addWidget(FilterBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonClose = Named(new QPushButton(LnStr("Close")), "ButtonClose", "Close");
  buttons->addWidget(ButtonClose);
  layout->addLayout(buttons);
  // The grid's rows behind the find panel: a row shows when one of its cells holds the text.
  FShown = new QSortFilterProxyModel(this);
  FShown->setFilterCaseSensitivity(Qt::CaseInsensitive);
  FShown->setFilterKeyColumn(-1);
  // The grid keeps this proxy for the life of the form and LoadDataset exchanges the source behind
  // it, so the grid's parts need no reconnecting.
  GridRecordsView->setModel(FShown);
  // The text is taken literally: a typed "." or "*" looks for that character.
  connect(FindPanel, &QLineEdit::textChanged, FShown, &QSortFilterProxyModel::setFilterFixedString);
  connect(GroupByBox, &TGroupByBox::Changed, this, [this] {
    // Closed groups are remembered by their text; without this, a text closed under one column
    // would also be closed under the next.
    if (FModel) FModel->Collapsed.clear();
    Regroup();
  });
  connect(FilterBox, &TFilterBox::Changed, this, [this] { Regroup(); });
  FilterBox->AttachFilterRow(*FilterRow);
  connect(FilterRow, &TFilterRowHeader::Changed, this, [this] { Regroup(); });
  OfferHeaderFilter(*GridRecordsView->horizontalHeader(), *FilterBox, [this](int iColumn) {
    QStringList values;
    // The values come from all records, not from those that pass, so a filter already set can be
    // changed to a value it now hides. Nulls give empty texts.
    for (int r = 0; FModel && r < FDataset->DatasetTable().RecordCount(); ++r) values << FModel->RecordText(r, iColumn);
    values.sort(Qt::CaseInsensitive);
    return values;
  });
  // A double click on a group row opens or closes it.
  connect(GridRecordsView, &QTableView::doubleClicked, this, [this](const QModelIndex& iIndex) {
    const QModelIndex at = FShown->mapToSource(iIndex);
    if (!FModel || !at.isValid() || !FModel->IsGroup(at.row())) return;
    const QString group = FModel->Rows[std::size_t(at.row())].Group;
    // remove answers true when the group was closed, and that alone opens it; otherwise the group
    // is added and so closed.
    if (!FModel->Collapsed.remove(group)) FModel->Collapsed.insert(group);
    Regroup();
  });
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(EditDecimalPlaces, &QComboBox::currentIndexChanged, this, [this](int i) { SetDecimalPlaces(i); });
  connect(GridRecordsView->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { AlignSums(); });
  connect(GridRecordsView->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int i, int, int n) { GridSumsView->setColumnWidth(i, n); });
  connect(MenuPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(MenuRecordsNew, &QPushButton::clicked, this, [this] { NewRecord(); });
  connect(MenuRecordsDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(MenuExport, &QPushButton::clicked, this, [this] {
    // Without a loaded dataset there is no model for the source below to refer to.
    if (!FDataset || !FComponent) return;
    const QString file = QFileDialog::getSaveFileName(this, LnStr("Export"), FComponent->Name() + ".xlsx");
    if (file.isEmpty()) return;
    // Reads the model and not the proxy: grouping, filters and pins shape the file, while the find
    // panel does not. Titles and footers go out as ordinary data rows.
    struct TSource : data::IExportSource {
      const TModel& M;
      explicit TSource(const TModel& iM) : M(iM) {}
      int ColumnCount() const override { return M.columnCount(); }
      std::string Header(int c) const override {
        return Std(M.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
      }
      bool IsNumber(int c) const override { return M.Number(c); }
      int RowCount() const override { return M.rowCount(); }
      data::TExportRowKind RowKind(int) const override { return data::erData; }
      int RowLevel(int) const override { return 1; }
      // The returned view points into s, which belongs to the caller, so it is good until s
      // changes.
      std::string_view Text(int r, int c, std::string& s) const override { return s = Std(M.Text(r, c)); }
      bool Number(int r, int c, double& v) const override {
        // A value is offered for a record's filled number cell alone. Titles, footer sums and
        // nulls answer false and leave just their text.
        if (!M.Number(c) || M.Record(r) < 0 || M.Text(r, c).isEmpty()) return false;
        v = M.Value(r, c);
        return true;
      }
    } source(*FModel);
    const data::TExportStatus status = data::ExportRows(source, file, FComponent->Name());
    if (status != data::esWritten && status != data::esUnknownKind)
      FPrompt.ShowMessage(data::ExportMessage(status, file));
  });
  resize(800, 500);
  // The settings come before the dataset, as the grid is to show it.
  KeepSettings(false);
}

TDatasetPreviewForm::~TDatasetPreviewForm() {
  // The grid's parts outlive this part of the window while it is taken down; what they report
  // then is no longer ours to show.
  disconnect(GridRecordsView->verticalHeader(), nullptr, this, nullptr);
  disconnect(GridRecordsView->verticalScrollBar(), nullptr, FixedGroup, nullptr);
  disconnect(Pins, nullptr, this, nullptr);
  // Deleted by hand while the proxy and the model, which its row count reads, still exist; they go
  // later with the form's other children.
  delete FixedRows;
}

// One list of keys and actions serves both directions, so a new switch is added in one place. The
// store is loaded before saving too, so entries outside this form's keys are carried along when it
// is written back.
void TDatasetPreviewForm::KeepSettings(bool iSave) {
  const std::string section = "Form\\" + objectName().toStdString();
  client::TIniStore store = inspector::LoadEditorStore();
  const std::pair<const char*, QAction*> switches[] = {{"Records\\FindPanel", MenuViewFindPanel},
                                                       {"Records\\GroupByBox", MenuViewGroupByBox},
                                                       {"Records\\FilterBox", MenuViewFilterBox},
                                                       {"Records\\FilterRow", MenuViewFilterRow},
                                                       {"Records\\FixedGroups", MenuViewFixedGroups},
                                                       {"Records\\FixedRows", MenuViewFixedRows},
                                                       {"Records\\ColumnAutoWidth", MenuViewColumnAutoWidth},
                                                       {"Records\\CellAutoHeight", MenuViewCellAutoHeight}};
  if (iSave) {
    store.WriteInteger(section, "Menu\\DecimalPlaces", EditDecimalPlaces->currentIndex());
    for (const auto& [key, action] : switches) store.WriteBool(section, key, action->isChecked());
    inspector::SaveEditorStore(store);
    return;
  }
  const int places = store.ReadInteger(section, "Menu\\DecimalPlaces", 0);
  // The stored number is an index into the box; one outside it falls back to the first choice.
  EditDecimalPlaces->setCurrentIndex(places >= 0 && places < EditDecimalPlaces->count() ? places : 0);
  // The actions start unchecked, so just those stored as on emit toggled and run their switch. No
  // model exists yet, so the switches have to cope with that.
  for (const auto& [key, action] : switches) action->setChecked(store.ReadBool(section, key, false));
}

// Close, Escape and the window's close button all end here, so the settings are saved whichever
// way the form is left.
void TDatasetPreviewForm::done(int iResult) {
  KeepSettings(true);
  QDialog::done(iResult);
}

// Called both by the menu and from code. setChecked calls back into this method with the same
// value, and the comparison ends that round; the other switches work the same way. Clearing the
// text lifts the proxy's filter, as otherwise rows would stay hidden by a text nobody sees.
void TDatasetPreviewForm::SetFindPanel(bool iOn) {
  FindPanel->setVisible(iOn);
  if (!iOn) FindPanel->clear();
  if (MenuViewFindPanel->isChecked() != iOn) MenuViewFindPanel->setChecked(iOn);
}

void TDatasetPreviewForm::SetColumnAutoWidth(bool iOn) {
  GridRecordsView->horizontalHeader()->setSectionResizeMode(iOn ? QHeaderView::Stretch : QHeaderView::Interactive);
  if (MenuViewColumnAutoWidth->isChecked() != iOn) MenuViewColumnAutoWidth->setChecked(iOn);
}

// Rows sized to their contents grow for long texts only when these may wrap, so the two settings
// change together.
void TDatasetPreviewForm::SetCellAutoHeight(bool iOn) {
  GridRecordsView->verticalHeader()->setSectionResizeMode(iOn ? QHeaderView::ResizeToContents
                                                              : QHeaderView::Interactive);
  GridRecordsView->setWordWrap(iOn);
  if (MenuViewCellAutoHeight->isChecked() != iOn) MenuViewCellAutoHeight->setChecked(iOn);
}

void TDatasetPreviewForm::BestFitColumns() {
  // Fitted widths are the columns' own: automatic width goes first.
  SetColumnAutoWidth(false);
  GridRecordsView->resizeColumnsToContents();
}

// Counts what the find panel leaves, group titles and footers included.
int TDatasetPreviewForm::ShownRows() const { return FShown->rowCount(); }

// Counts the dataset's records, whatever the filters hide.
void TDatasetPreviewForm::ShowCount() {
  LabelCount->setText(LnStr("Records") + ": " + QString::number(FDataset ? FDataset->DatasetTable().RecordCount() : 0));
}

// To be called after any change of grouping, filter, pins or number of records. Without a model it
// does nothing, which lets the settings be restored before a dataset is loaded.
void TDatasetPreviewForm::Regroup() {
  if (!FModel) return;
  // isVisible would be false until the window itself is on screen, and LoadDataset runs before
  // that. isVisibleTo tells whether the box would show along with the form.
  const int by = GroupByBox->isVisibleTo(this) ? GroupByBox->Column() : -1;
  FModel->GroupCaption = GroupByBox->EditGroupByColumn->currentText();
  const int column = FilterBox->Column();
  FModel->Regroup(
      by,
      [this, column](int iRecord) {
        // A record must pass both the filter box and the filter row. The box is asked only when it
        // has a column.
        if (column >= 0 && !FilterBox->Passes(FModel->RecordText(iRecord, column))) return false;
        const client::TCommandTable& t = FDataset->DatasetTable();
        return FilterRow->Passes([&](int c) { return FModel->RecordText(iRecord, c); },
                                 [&](int c, double& v) {
                                   // A null has no number to compare; false says so, where 0 would
                                   // be taken for a value.
                                   if (t.IsNull(iRecord, c)) return false;
                                   v = t.Number(iRecord, c);
                                   return true;
                                 });
      },
      column >= 0 || FilterRow->Active());
  // A group row's text runs across the row.
  GridRecordsView->clearSpans();
  // The loop counts the model's rows while spans are set on shown rows; titles hidden by the find
  // panel map to an invalid index and are skipped. With a single column there is nothing to span,
  // and Qt warns about a span of one cell.
  for (int r = 0; r < FModel->rowCount() && FModel->columnCount() > 1; ++r)
    if (const QModelIndex at = FShown->mapFromSource(FModel->index(r, 0)); at.isValid() && FModel->IsGroup(r))
      GridRecordsView->setSpan(at.row(), 0, 1, FModel->columnCount());
  // Both bars ask the model for groups and pinned rows through their callbacks, so they are
  // updated after the model is rebuilt.
  FixedGroup->Update();
  FixedRows->Update();
  FillSums();
  // The row header takes its new width once the grid has laid out its rows.
  QTimer::singleShot(0, this, [this] { AlignSums(); });
}

void TDatasetPreviewForm::SetFilterRow(bool iOn) {
  FilterRow->SetFilterRowShown(iOn);
  if (MenuViewFilterRow->isChecked() != iOn) MenuViewFilterRow->setChecked(iOn);
}

void TDatasetPreviewForm::SetFixedRows(bool iOn) {
  Pins->SetOn(iOn);
  // Pins belong to the pinning: without it every record is back in its place.
  if (!iOn && FModel && !FModel->Pinned.isEmpty()) {
    FModel->Pinned.clear();
    Regroup();
  }
  if (MenuViewFixedRows->isChecked() != iOn) MenuViewFixedRows->setChecked(iOn);
}

// iRow is a shown row, while pins are record numbers, so they hold when rows move. With record 7
// pinned, toggling 3 gives 7, 3; toggling 7 then leaves 3. Titles and footers cannot be pinned.
void TDatasetPreviewForm::TogglePin(int iRow) {
  const QModelIndex at = FShown->mapToSource(FShown->index(iRow, 0));
  if (!FModel || !Pins->On() || !at.isValid() || FModel->Record(at.row()) < 0) return;
  const int record = FModel->Record(at.row());
  if (!FModel->Pinned.removeOne(record)) FModel->Pinned << record;
  Regroup();
}

QList<int> TDatasetPreviewForm::PinnedRecords() const { return FModel ? FModel->Pinned : QList<int>(); }

// By shown row, so it can also give a group title or a footer's sum; CellText goes by record
// instead.
QString TDatasetPreviewForm::RowText(int iRow, int iColumn) const {
  return GridRecordsView->model()->index(iRow, iColumn).data().toString();
}

// Collapsing works on the groups that have a row now. A group wholly filtered out is not noted and
// appears open once its records pass again.
void TDatasetPreviewForm::ExpandGroups(bool iExpand) {
  if (!FModel) return;
  if (iExpand) {
    FModel->Collapsed.clear();
  } else {
    for (const TGroupedRow& g : FModel->Rows)
      if (g.Item < 0) FModel->Collapsed.insert(g.Group);
  }
  Regroup();
}

// The new record is taken to be the table's last. Regroup has to come first, as a built row list
// does not know the record yet. When a filter or a closed group hides it, no row is found and none
// becomes current.
void TDatasetPreviewForm::NewRecord() {
  auto* edited = qobject_cast<IEditableDataset*>(FComponent);
  if (!edited || !FModel || !edited->InsertRecord()) return;
  Regroup();
  FillSums();
  ShowCount();
  const int record = FDataset->DatasetTable().RecordCount() - 1;
  for (int r = 0; r < FModel->rowCount(); ++r)
    if (FModel->Record(r) == record) GridRecordsView->setCurrentIndex(FShown->mapFromSource(FModel->index(r, 0)));
}

void TDatasetPreviewForm::DeleteRecord() {
  auto* edited = qobject_cast<IEditableDataset*>(FComponent);
  const QModelIndex at = FShown->mapToSource(GridRecordsView->currentIndex());
  if (!edited || !FModel || !at.isValid() || FModel->Record(at.row()) < 0 ||
      !edited->DeleteRecord(FModel->Record(at.row())))
    return;
  // The records after the deleted one move up one place, their pins with them.
  const int gone = FModel->Record(at.row());
  // The row list has not been rebuilt yet, so the row still names the deleted record. With pins on
  // 1, 4 and 6, deleting record 4 leaves 1 and 5. Pins left as they were would hold other records.
  QList<int> pins;
  for (int r : FModel->Pinned)
    if (r != gone) pins << (r > gone ? r - 1 : r);
  FModel->Pinned = pins;
  Regroup();
  FillSums();
  ShowCount();
  // The row that moved into the gap becomes current, or the last one after deleting at the end. An
  // empty grid gives -1 and no current cell.
  const int row = std::min(at.row(), FModel->rowCount() - 1);
  if (row >= 0) GridRecordsView->setCurrentIndex(FShown->mapFromSource(FModel->index(row, at.column())));
}

// iRow is a record number, as Edit expects, not a shown row. No cell editor is open here, so the
// rows can be rebuilt at once.
bool TDatasetPreviewForm::SetCellText(int iRow, int iColumn, const QString& iText) {
  if (!FModel || !FModel->Edit || !FModel->Edit(iRow, iColumn, iText)) return false;
  Regroup();
  return true;
}

void TDatasetPreviewForm::Print() {
  if (!FComponent || !FModel) return;
  // Built on the grid itself, unlike the export, which reads the model.
  const widgets::TViewReportGrid grid(*GridRecordsView, {}, -1, FComponent->Name());
  const widgets::TReportLink link(grid);
  widgets::TPrinterText printer{[] { return QString(); }, [](const QString&) {}, [] {}};
  widgets::PreviewLink(link, printer, this, widgets::ComponentPrintTexts(FComponent->Name()));
}

// The component and its table are kept by pointer and reference, so both must outlive the form.
// The form may be loaded again: the model is replaced, while the grid and the proxy stay.
void TDatasetPreviewForm::LoadDataset(model::TComponent& iComponent) {
  FComponent = &iComponent;
  FDataset = model::DatasetOf(&iComponent);
  setWindowTitle(LnStr("Preview") + ": " + iComponent.Name());
  if (!FDataset) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Detached before the delete, so neither the proxy nor the grid reads from a model that is gone.
  FShown->setSourceModel(nullptr);
  delete FModel;
  FModel = new TModel(FDataset->DatasetTable(), FDataset->DatasetFields());
  FModel->setParent(this);
  // A memory table is edited in its cells; what is read from elsewhere only shows.
  auto* edited = qobject_cast<IEditableDataset*>(&iComponent);
  if (edited) {
    // iRow is already a record number, translated by setData. A refusal without an error text
    // stays silent. The sums are renewed at once, but a reset of the model has to wait while the
    // view is still finishing the edit.
    FModel->Edit = [this, edited](int iRow, int iColumn, const QString& iText) {
      QString error;
      if (edited->SetRecordText(iRow, iColumn, iText, error)) {
        FillSums();
        // A changed key moves its record to its group, once the editor has closed.
        if (!FModel->Plain) QTimer::singleShot(0, this, [this] { Regroup(); });
        return true;
      }
      if (!error.isEmpty()) FPrompt.ShowMessage(error);
      return false;
    };
  }
  BarRecords->setVisible(edited != nullptr);
  // Editing works on single cells, so these can be selected one by one; a read-only table is
  // selected by rows.
  GridRecordsView->setSelectionBehavior(edited ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
  GridRecordsView->setEditTriggers(edited ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
  // Attached before the boxes and switches below are set, because these can run Regroup, which
  // maps rows through the proxy.
  FShown->setSourceModel(FModel);
  // FillSums puts an item into every column, so the columns must exist by then.
  GridSumsView->setColumnCount(FModel->columnCount());
  QStringList captions;
  for (int c = 0; c < FModel->columnCount(); ++c)
    captions << FModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  GroupByBox->SetColumns(captions);
  GroupByBox->setVisible(MenuViewGroupByBox->isChecked());
  FilterBox->setVisible(MenuViewFilterBox->isChecked());
  // The filter row starts with "at least" for numbers, "equal" for yes/no fields and "contains"
  // for the rest.
  std::vector<TFilterOperator> operators;
  for (const model::TDatasetField& f : FDataset->DatasetFields())
    operators.push_back(IsNumberClass(f.ClassName)       ? foGreaterEqual
                        : f.ClassName == "TBooleanField" ? foEqual
                                                         : foContains);
  // The table may have more or fewer columns than the field list. Extra columns count as text, as
  // they do in the model.
  operators.resize(std::size_t(FModel->columnCount()), foContains);
  FilterRow->SetOperators(operators);
  // The switches were restored when there was no model to act on, so they are applied again to
  // this one.
  SetFilterRow(MenuViewFilterRow->isChecked());
  FixedGroup->SetOn(MenuViewFixedGroups->isChecked());
  SetFixedRows(MenuViewFixedRows->isChecked());
  ShowCount();
  SetDecimalPlaces(EditDecimalPlaces->currentIndex());
  SetFindPanel(MenuViewFindPanel->isChecked());
  SetColumnAutoWidth(MenuViewColumnAutoWidth->isChecked());
  SetCellAutoHeight(MenuViewCellAutoHeight->isChecked());
  QApplication::restoreOverrideCursor();
}

// The index picks from kPlaces: 3 gives four decimals. It is held within the list, so the -1 of a
// box without a choice gives the first entry.
void TDatasetPreviewForm::SetDecimalPlaces(int iIndex) {
  if (!FModel) return;
  FModel->Places = kPlaces[std::clamp(iIndex, 0, int(std::size(kPlaces)) - 1)];
  FModel->Refresh();
  FillSums();
}

void TDatasetPreviewForm::AlignSums() {
  const QHeaderView* rows = GridRecordsView->verticalHeader();
  QHeaderView* sums = GridSumsView->verticalHeader();
  // Before the grid has laid itself out, the header's width lags behind the one its row numbers
  // need, so the larger of the two counts.
  const int width = std::max(rows->width(), rows->sizeHint().width());
  // Ends the calls that come back from the headers' own signals once both widths agree.
  if (sums->width() == width) return;
  sums->setFixedWidth(width);
  // The sums' grid lays out its cells again only when told.
  emit sums->geometriesChanged();
}

// Needs a loaded dataset; callers make sure of that. The sums cover the records that pass the
// filters, read from the table rather than from the rows, so closed groups count in full and the
// find panel changes nothing.
void TDatasetPreviewForm::FillSums() {
  AlignSums();
  const client::TCommandTable& t = FDataset->DatasetTable();
  for (int c = 0; c < FModel->columnCount(); ++c) {
    QString text;
    if (FModel->Number(c)) {
      double sum = 0;
      // Nulls add nothing: 10, null and 5 make 15.
      const auto add = [&](int r) { sum += t.IsNull(r, c) ? 0 : t.Number(r, c); };
      if (FModel->Filtered)
        std::for_each(FModel->Passed.begin(), FModel->Passed.end(), add);
      else
        for (int r = 0; r < t.RecordCount(); ++r) add(r);
      text = FormatNumber(sum, FModel->Places);
    }
    // The table takes ownership of the item and deletes the one it replaces, so refilling does not
    // pile them up.
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GridSumsView->setItem(0, c, item);
    // sectionResized reports later changes only, so the present widths are copied here.
    GridSumsView->setColumnWidth(c, GridRecordsView->columnWidth(c));
  }
}

// iRow is a record number, whatever the grid shows in that row.
QString TDatasetPreviewForm::CellText(int iRow, int iColumn) const {
  return FModel ? FModel->RecordText(iRow, iColumn) : QString();
}

QString TDatasetPreviewForm::SumText(int iColumn) const {
  const QTableWidgetItem* item = GridSumsView->item(0, iColumn);
  return item ? item->text() : QString();
}

// ---- New Table ----

TDatasetTableForm::TDatasetTableForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : QDialog(iParent), FPrompt(iPrompt) {
  Named(this, "DatasetTableForm", "New Table");
  setWindowTitle(LnStr("New Table"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // One filter object serves the table name and all the captions; it goes with the form.
  auto* filter = new TNoBracketFilter(this);
  EditTable = Named(new QLineEdit, "EditTable", "Table");
  EditTable->installEventFilter(filter);
  form->addRow(LnStr("Table"), EditTable);
  // CommandLines reads exactly ten captions by position, so both loops must keep the same count.
  for (int i = 1; i <= 10; ++i) {
    auto* edit = Named(new QLineEdit, QString("EditCaption%1").arg(i), QString("Caption %1").arg(i));
    edit->installEventFilter(filter);
    form->addRow(LnStr("Caption") + QString(" %1").arg(i), edit);
    EditCaptions.push_back(edit);
  }
  layout->addLayout(form);
  auto* bar = new QHBoxLayout;
  MenuFieldsUp = Button("MenuFieldsUp", "Up");
  MenuFieldsDown = Button("MenuFieldsDown", "Down");
  MenuShowCommand = Button("MenuShowCommand", "Show Command");
  bar->addWidget(MenuFieldsUp);
  bar->addWidget(MenuFieldsDown);
  bar->addStretch(1);
  bar->addWidget(MenuShowCommand);
  layout->addLayout(bar);
  GridFieldsView = Named(new QTableWidget(0, 3), "GridFieldsView");
  GridFieldsView->setHorizontalHeaderLabels({LnStr("Field"), LnStr("Value"), LnStr("Dimension")});
  GridFieldsView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  GridFieldsView->horizontalHeader()->setStretchLastSection(false);
  GridFieldsView->verticalHeader()->setVisible(false);
  GridFieldsView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridFieldsView->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(GridFieldsView, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  // A failed request keeps the dialog open with everything typed.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    if (Create()) accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MenuFieldsUp, &QPushButton::clicked, this, [this] { MoveRow(-1); });
  connect(MenuFieldsDown, &QPushButton::clicked, this, [this] { MoveRow(1); });
  // Shows and copies the very lines Create would send, without sending them.
  connect(MenuShowCommand, &QPushButton::clicked, this, [this] {
    QStringList lines;
    for (const std::string& l : CommandLines()) lines << QString::fromStdString(l);
    QApplication::clipboard()->setText(lines.join('\n'));
    FPrompt.ShowMessage(lines.join('\n'));
  });
  // Must come before LoadDataset, which matches the field names against this list.
  LoadDimensions();
  resize(560, 620);
}

// A failed request or an answer without the "Dimension" column leaves the list empty, and the
// boxes then offer just none, number and text.
void TDatasetTableForm::LoadDimensions() {
  // The database's dimensions, for the choices.
  FDimensions.clear();
  client::TCommand dimensions = model::DataCommand();
  dimensions.Input() = {"SHOW DIMENSIONS"};
  const bool asked = model::RunDataRequest(dimensions, false, this);
  if (asked) {
    const client::TCommandTable& t = dimensions.Table();
    const int f = t.FindIndex("Dimension");
    for (int r = 0; f >= 0 && r < t.RecordCount(); ++r) FDimensions << QString::fromStdString(t.Value(r, f).AsString());
    std::sort(FDimensions.begin(), FDimensions.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  }
}

void TDatasetTableForm::NewDimension(int iRow) {
  if (iRow < 0 || iRow >= GridFieldsView->rowCount()) return;
  // The opened window runs its own event loop, in which this form may be destroyed; self is tested
  // before any member is touched again.
  QPointer<TDatasetTableForm> self(this);
  if (!OpenWindow("DatabaseDimensionForm.LoadNewDimension", {GridFieldsView->item(iRow, 0)->text()}, this) || !self)
    return;
  // The choices anew with the new dimension; the row takes it, the others keep theirs.
  LoadDimensions();
  for (int r = 0; r < GridFieldsView->rowCount(); ++r) {
    auto* box = static_cast<QComboBox*>(GridFieldsView->cellWidget(r, 1));
    // The choice is carried over by value, since positions shift: with dimensions A and C, C is
    // choice 4, and after B is added it is choice 5.
    const QString value = r == iRow ? DialogResultText() : box->currentData().toString();
    box->clear();
    FillChoices(*box, value);
  }
}

// The shown texts are translated, while the data beside them are fixed strings that CommandLines
// and Create compare. The box must be empty beforehand. A value that is not among the choices
// selects "<None>".
void TDatasetTableForm::FillChoices(QComboBox& ioBox, const QString& iValue) const {
  ioBox.addItem("<" + LnStr("None") + ">", "<None>");
  ioBox.addItem(LnStr("Number"), "<Double>");
  ioBox.addItem(LnStr("Text"), "<String>");
  for (const QString& d : FDimensions) ioBox.addItem(LnStr("Dimension") + ": " + d, d);
  ioBox.setCurrentIndex(std::max(0, ioBox.findData(iValue)));
}

void TDatasetTableForm::LoadDataset(model::TComponent& iComponent) {
  FComponent = &iComponent;
  FDataset = model::DatasetOf(&iComponent);
  setWindowTitle(LnStr("New Table") + ": " + iComponent.Name());
  EditTable->setText(iComponent.Name());
  // Drops the rows of an earlier dataset with their boxes and buttons.
  GridFieldsView->setRowCount(0);
  if (!FDataset) return;
  const std::vector<model::TDatasetField> fields = FDataset->DatasetFields();
  GridFieldsView->setRowCount(int(fields.size()));
  for (int r = 0; r < int(fields.size()); ++r) {
    const model::TDatasetField& f = fields[std::size_t(r)];
    auto* name = new QTableWidgetItem(f.Name);
    // The name is what the request and the import use to refer to the field, so it cannot be typed
    // over.
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    GridFieldsView->setItem(r, 0, name);
    // The dimension of the field's name (spelt as the database spells it), else a number for
    // a number field; texts are left out unless chosen.
    QString value = IsNumberClass(f.ClassName) ? "<Double>" : "<None>";
    // A matching dimension overrides the default above: a number field "year" with a dimension
    // "Year" becomes that dimension, not a number.
    for (const QString& d : FDimensions)
      if (d.compare(f.Name, Qt::CaseInsensitive) == 0) value = d;
    auto* box = Named(new QComboBox, "EditValue");
    FillChoices(*box, value);
    GridFieldsView->setCellWidget(r, 1, box);
    auto* dimension = Button("ButtonNewDimension", "New Dimension");
    // Without an opener registered for the dimension window, the button could do nothing.
    dimension->setEnabled(HasOpener("DatabaseDimensionForm.LoadNewDimension"));
    // The button stands in its row, wherever Up and Down move the row's field.
    connect(dimension, &QPushButton::clicked, this, [this, dimension] {
      for (int row = 0; row < GridFieldsView->rowCount(); ++row)
        if (GridFieldsView->cellWidget(row, 2) == dimension) NewDimension(row);
    });
    GridFieldsView->setCellWidget(r, 2, dimension);
  }
  GridFieldsView->resizeColumnToContents(2);
  if (!fields.empty()) GridFieldsView->setCurrentCell(0, 0);
}

// The lines follow the order of the rows, which is what Up and Down change. All ten captions are
// sent, the empty ones as "CAPTION3=[]". A number field Amount gives "DOUBLE=[Amount]", but a
// field Region set to the dimension Regions gives "DIMENSION=[Regions]": the dimension's name, not
// the field's.
std::vector<std::string> TDatasetTableForm::CommandLines() const {
  std::vector<std::string> lines{"CREATE TABLE", "TABLE=[" + Std(EditTable->text()) + "]"};
  for (int i = 0; i < 10; ++i)
    lines.push_back("CAPTION" + std::to_string(i + 1) + "=[" + Std(EditCaptions[std::size_t(i)]->text()) + "]");
  for (int r = 0; r < GridFieldsView->rowCount(); ++r) {
    const std::string field = Std(GridFieldsView->item(r, 0)->text());
    const QString value = static_cast<QComboBox*>(GridFieldsView->cellWidget(r, 1))->currentData().toString();
    if (value == "<None>") continue;
    if (value == "<Double>")
      lines.push_back("DOUBLE=[" + field + "]");
    else if (value == "<String>")
      lines.push_back("STRING=[" + field + "]");
    else
      lines.push_back("DIMENSION=[" + Std(value) + "]");
  }
  return lines;
}

// Swaps the names and choices of two rows and leaves the boxes and buttons in their cells.
// Exchanging indexes works because every box offers the same choices in the same order. A step
// past either end does nothing.
void TDatasetTableForm::MoveRow(int iStep) {
  const int row = GridFieldsView->currentRow(), target = row + iStep;
  if (row < 0 || target < 0 || target >= GridFieldsView->rowCount()) return;
  auto* a = static_cast<QComboBox*>(GridFieldsView->cellWidget(row, 1));
  auto* b = static_cast<QComboBox*>(GridFieldsView->cellWidget(target, 1));
  const QString nameA = GridFieldsView->item(row, 0)->text(), nameB = GridFieldsView->item(target, 0)->text();
  const int choiceA = a->currentIndex(), choiceB = b->currentIndex();
  GridFieldsView->item(row, 0)->setText(nameB);
  GridFieldsView->item(target, 0)->setText(nameA);
  a->setCurrentIndex(choiceB);
  b->setCurrentIndex(choiceA);
  // The selection follows the moved field, so repeated clicks carry it further.
  GridFieldsView->setCurrentCell(target, 0);
}

// False means the request failed and no table was made. Once the table exists the answer is true,
// even when no import is wanted or none comes about; a name in DialogResultText tells that one was
// made.
bool TDatasetTableForm::Create() {
  client::TCommand command = model::DataCommand();
  command.Input() = CommandLines();
  if (!model::RunDataRequest(command, true, this)) return false;
  // The dimension window leaves its result in the same text; an old dimension name must not pass
  // for an import.
  DialogResultText().clear();
  // Answer 0 goes on to the import; any other ends with the table alone.
  if (!FComponent || FPrompt.Ask(LnStr("Create import?"), false) != 0) return true;
  if (!TableImportMaker()) return true;
  // Each entry is a target, a tab and the source field. A dimension Regions filled from Region
  // gives "Regions", tab, "Region"; number and text columns bear their field's name, so both sides
  // are equal.
  QStringList dimensions, fields;
  for (int r = 0; r < GridFieldsView->rowCount(); ++r) {
    const QString field = GridFieldsView->item(r, 0)->text();
    const QString value = static_cast<QComboBox*>(GridFieldsView->cellWidget(r, 1))->currentData().toString();
    if (value == "<None>") continue;
    if (value == "<Double>" || value == "<String>")
      fields << field + '\t' + field;
    else
      dimensions << value + '\t' + field;
  }
  model::TComponent* import = TableImportMaker()(*FComponent, EditTable->text(), dimensions, fields);
  if (!import) return true;
  DialogResultText() = import->Name();
  return true;
}

// Empty until a maker is assigned through the returned reference; Create tests for that before it
// calls.
TTableImportMaker& TableImportMaker() {
  static TTableImportMaker maker;
  return maker;
}

// ---- the openers ----

namespace {
// The component of a worksheet shown in a view of the program, by the worksheet's file name.
model::TComponent* OpenComponent(const QStringList& iNames) {
  // Exactly two names are expected: the worksheet's file name and the component's name.
  if (iNames.size() != 2) return nullptr;
  // A view whose worksheet has the file name but lacks the component does not end the search;
  // another view may have it.
  for (QWidget* w : QApplication::allWidgets()) {
    auto* view = qobject_cast<widgets::TWorksheetView*>(w);
    if (!view || view->Frame().FileName().compare(iNames[0], Qt::CaseInsensitive) != 0) continue;
    if (model::TComponent* c = view->Frame().FindComponent(iNames[1])) return c;
  }
  return nullptr;
}

model::IUserPrompt& Prompt() {
  // Static because a reference to it is returned and the forms go on using it. It stands in when
  // the host has no prompt.
  static model::TRecordingPrompt none;
  return model::DataHost().Prompt ? *model::DataHost().Prompt : none;
}
}  // namespace

// The name given to SetOpener is how callers elsewhere reach a dialog, so it has to stay as it is.
// Each opener answers false when the component is not found or has no dataset, and also when the
// dialog ends without being accepted; the preview's Close button accepts, Escape does not.
void InstallDatasetOpeners() {
  SetOpener("DatasetPreviewForm.LoadDataset", [](const QStringList& iNames, QWidget* iParent) {
    model::TComponent* c = OpenComponent(iNames);
    if (!c || !model::DatasetOf(c)) return false;
    TDatasetPreviewForm form(Prompt(), iParent);
    form.LoadDataset(*c);
    return form.exec() == QDialog::Accepted;
  });
  SetOpener("DatasetTableForm.LoadDataset", [](const QStringList& iNames, QWidget* iParent) {
    model::TComponent* c = OpenComponent(iNames);
    if (!c || !model::DatasetOf(c)) return false;
    TDatasetTableForm form(Prompt(), iParent);
    form.LoadDataset(*c);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
