#include "VerticalTableView.h"

#include <QHeaderView>
#include <QTimer>

#include "zelq/widgets/WorksheetView.h"

namespace zelq::studio {

using namespace zelq::model;
using widgets::TCellLook;

namespace {

// A row's cells: the records by the row's look, the summary record as plain text.
class TRowDelegate : public widgets::TCellDelegate {
public:
  TRowDelegate(TCellLook iLook, QObject* iParent) : widgets::TCellDelegate(iLook, iParent), FSummary(TextOf(iLook)) {}
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    if (iIndex.data(data::TTransposeProxy::SummaryRole).toBool())
      FSummary.paint(iPainter, iOption, iIndex);
    else
      widgets::TCellDelegate::paint(iPainter, iOption, iIndex);
  }

private:
  static TCellLook TextOf(TCellLook iLook) {
    iLook.Layout = clText;
    iLook.Spark = nullptr;
    return iLook;
  }
  widgets::TCellDelegate FSummary;
};

}  // namespace

TVerticalGrid::TVerticalGrid(TIntVerticalTable& iTable, QWidget* iParent)
    : widgets::TDataGrid(iParent), FTable(&iTable) {
  setObjectName(iTable.Name());
  setModel(&iTable.Model());
  // Records are columns: one record is focused at a time, a cell is what is typed into.
  setSelectionBehavior(QAbstractItemView::SelectItems);
  verticalHeader()->show();
  horizontalHeader()->setDefaultSectionSize(100);
  connect(this, &widgets::TDataGrid::CellCommitted, this,
          [this](int iRow, int iColumn, const QString& iText) { Commit(iRow, iColumn, iText); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& iCurrent) {
    if (FTable) FTable->FocusRecord(iCurrent.isValid() ? iCurrent.column() : -1);
  });
  connect(&iTable, &TQueryComponent::ViewChanged, this, [this] { Apply(); });
  connect(&iTable.Model(), &QAbstractItemModel::modelReset, this, [this] { Apply(); });
  Apply();
}

TCellLook TVerticalGrid::RowLook(const TIntVerticalTableRow& iRow) const {
  TCellLook look;
  look.Rules = TCellRules::Studio;
  look.Number = iRow.IsDouble();
  look.Layout = iRow.IsDouble() ? TThresholds::Of(iRow, iRow.Division()).Layout : clText;
  look.Align = Qt::AlignRight | Qt::AlignVCenter;
  look.NumberRole = data::TRowViewModel::NumberRole;
  const TThresholds rules = iRow.Thresholds();
  const bool number = iRow.IsDouble();
  const QColor ink = palette().color(QPalette::Text);
  const QColor text = StudioColor(rules.TextColor, ink);
  // The summary record draws its figures as plain text without threshold colours.
  look.Color = [rules, number, ink, text](const QModelIndex& i) {
    if (i.data(data::TTransposeProxy::SummaryRole).toBool() || !number) return text;
    return rules.FontColor(i.data(data::TRowViewModel::NumberRole).toDouble(), ink);
  };
  look.Arrow = [rules](const QModelIndex& i) {
    return rules.Arrow(i.data(data::TRowViewModel::NumberRole).toDouble());
  };
  QPointer<TIntVerticalTable> table = FTable;
  const QStringList sparkFields = iRow.Value("SparkFields").toStringList();
  look.Spark = [table, rules, sparkFields, ink](const QModelIndex& i, TGridSpark& oSpark) {
    if (!table || !table->Result() || i.data(data::TTransposeProxy::SummaryRole).toBool()) return false;
    const client::TCommandTable& t = *table->Result();
    const int record = i.column();
    if (record < 0 || record >= t.RecordCount()) return false;
    oSpark.Color = ink;
    for (const QString& name : sparkFields) {
      const int f = t.FindIndex(name.toStdString());
      if (f < 0 || t.Fields()[std::size_t(f)].FieldType != client::ftDouble) continue;
      const double v = t.Number(record, f);
      oSpark.Add(v, rules.SparkColor(v, ink));
    }
    return true;
  };
  return look;
}

void TVerticalGrid::Apply() {
  if (!FTable) return;
  for (std::size_t r = 0; r < FRowLooks.size(); ++r) {
    setItemDelegateForRow(int(r), nullptr);
    if (FRowLooks[r]) FRowLooks[r]->deleteLater();
  }
  FRowLooks.clear();
  const int rows = FTable->Model().rowCount();
  for (int r = 0; r < rows; ++r) {
    const TIntVerticalTableRow* row = FTable->ShownRow(r);
    if (!row) continue;
    auto* d = new TRowDelegate(RowLook(*row), this);
    connect(d, &widgets::TCellDelegate::Committed, this,
            [this](const QModelIndex& i, const QString& t) { Commit(i.row(), i.column(), t); });
    setItemDelegateForRow(r, d);
    FRowLooks.emplace_back(d);
    const int height = int(row->Value("Height").toLongLong());
    verticalHeader()->resizeSection(r, height > 0 ? height : RowHeight());
  }
  horizontalHeader()->setDefaultSectionSize(std::max(24, int(FTable->Value("OptionsView.ValueWidth").toLongLong())));
  setShowGrid(FTable->Value("OptionsView.GridLines").toString() != "vglNone");
  setFrameShape(FTable->Value("Border").toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
  const int focused = FTable->FocusedRecord();
  if (focused >= 0 && focused < model()->columnCount() && rows > 0) {
    const QSignalBlocker block(selectionModel());
    setCurrentIndex(model()->index(0, focused));
  }
  viewport()->update();
}

bool TVerticalGrid::Commit(int iRow, int iColumn, const QString& iText) {
  TIntVerticalTableRow* row = FTable ? FTable->ShownRow(iRow) : nullptr;
  if (!row) return false;
  if (FTable->WriteValue(*row, iColumn, iText)) return true;
  // A refused entry stays in editing with what was typed (the model hands it back once).
  const QPersistentModelIndex index = model()->index(iRow, iColumn);
  QTimer::singleShot(0, this, [this, index] {
    if (index.isValid()) edit(index);
  });
  return false;
}

QWidget* MakeVerticalTableView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* table = qobject_cast<TIntVerticalTable*>(&iComponent);
  if (!table) return new QWidget(iParent);
  auto* grid = new TVerticalGrid(*table, iParent);
  widgets::ApplyCommon(grid, iComponent);
  return grid;
}

}  // namespace zelq::studio
