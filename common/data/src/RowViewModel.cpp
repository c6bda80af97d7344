/*
 * Presents a TRowView as a Qt table model. SetView stores the view pointer and the columns, and
 * from then on each cell, count and header is read from them on request, so no cell text is
 * cached. CellText turns a cell into display text by the kind of its column, and data adds
 * alignment and the row's group, record and level under further roles.
 */
#include "zelq/data/RowViewModel.h"

namespace zelq::data {

// The view is kept as a bare pointer and not owned, so it has to outlive its use here or be
// replaced by another SetView call; null gives zero rows.
void TRowViewModel::SetView(const TRowView* iView, std::vector<TColumn> iColumns) {
  beginResetModel();
  FView = iView;
  FColumns = std::move(iColumns);
  // With no columns given, one is made per table field: strings, booleans and ftNone become text,
  // other types numbers.
  if (FColumns.empty() && FView && FView->Table()) {
    const client::TCommandTable& t = *FView->Table();
    for (int f = 0; f < t.FieldCount(); ++f) {
      TColumn c;
      c.Field = f;
      c.Header = QString::fromStdString(t.Fields()[static_cast<std::size_t>(f)].Name);
      const client::TFieldType type = t.Fields()[static_cast<std::size_t>(f)].FieldType;
      c.Kind = type == client::ftString || type == client::ftBoolean || type == client::ftNone ? vkText : vkNumber;
      FColumns.push_back(std::move(c));
    }
  }
  endResetModel();
}

int TRowViewModel::rowCount(const QModelIndex& iParent) const {
  return iParent.isValid() || !FView ? 0 : FView->RowCount();
}

int TRowViewModel::columnCount(const QModelIndex& iParent) const {
  return iParent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QString TRowViewModel::CellText(int iRow, int iColumn) const {
  if (!FView || !FView->Table() || iRow < 0 || iRow >= FView->RowCount() || iColumn < 0 ||
      iColumn >= static_cast<int>(FColumns.size()))
    return {};
  const TColumn& c = FColumns[static_cast<std::size_t>(iColumn)];
  if (c.Field < 0 || c.Field >= FView->Table()->FieldCount()) return {};
  const bool group = FView->IsGroup(iRow);
  // Group rows leave number cells blank unless the column asks for them.
  if (group && c.Kind == vkNumber && !c.ShowInGroups) return {};
  if (FView->Value(iRow, c.Field).IsNull()) return {};
  if (c.Kind == vkNumber) {
    const double v = FView->Number(iRow, c.Field);
    return c.Format ? c.Format(v) : QString::fromStdString(client::FloatToText(v));
  }
  std::string scratch;
  std::string_view text = FView->Text(iRow, c.Field, scratch);
  if (c.Kind == vkDimension) {
    const std::size_t eq = text.find('=');
    // Cuts at the first '=' only: "1=a=b" shows as "a=b", and text without one stays whole.
    if (eq != std::string_view::npos) text.remove_prefix(eq + 1);
  }
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant TRowViewModel::data(const QModelIndex& iIndex, int iRole) const {
  if (!iIndex.isValid() || !FView || iIndex.row() >= FView->RowCount() ||
      iIndex.column() >= static_cast<int>(FColumns.size()))
    return {};
  const int row = iIndex.row();
  const TColumn& c = FColumns[static_cast<std::size_t>(iIndex.column())];
  switch (iRole) {
    case Qt::DisplayRole: return CellText(row, iIndex.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          Qt::Alignment((c.Kind == vkNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case GroupRole: return FView->IsGroup(row);
    case RecordRole: return FView->Record(row);
    case LevelRole: return FView->Level(row);
    case NumberRole: return FView->Number(row, c.Field);
    default: return {};
  }
}

QVariant TRowViewModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iRole != Qt::DisplayRole) return {};
  if (iOrientation == Qt::Horizontal) {
    if (iSection < 0 || iSection >= static_cast<int>(FColumns.size())) return {};
    return FColumns[static_cast<std::size_t>(iSection)].Header;
  }
  // Row headers count from 1.
  return iSection + 1;
}

}  // namespace zelq::data
