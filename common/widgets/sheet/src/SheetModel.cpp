/*
 * Presents one sheet as a Qt table over the shared workbook, holding nothing of its own but the
 * size and the read-only flag. Reads go to the workbook by sheet id, so the table follows its
 * sheet when others are moved or removed. Writes pass through setData to the workbook, and Changed
 * then brings the size and the attached views up to date.
 */
#include <QLocale>

#include "zelq/sheetview/SheetView.h"

namespace zelq::sheetview {

using namespace zelq::sheet;

// Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3. An empty value falls through to an
// empty string.
QString ShownText(const TValue& iValue, const QLocale& iLocale) {
  if (iValue.IsNumber()) return iLocale.toString(iValue.Number(), 'g', 15);
  if (iValue.IsText()) return QString::fromStdString(iValue.Text());
  if (iValue.IsLogical()) return iValue.Logical() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  if (iValue.IsError()) return QString::fromLatin1(ErrorText(iValue.Error()).data(), ErrorText(iValue.Error()).size());
  return {};
}

TSheetModel::TSheetModel(TWorkbook* iBook, std::int32_t iSheetId, QObject* iParent)
    : QAbstractTableModel(iParent), FBook(iBook), FSheetId(iSheetId) {
  Changed();
}

int TSheetModel::rowCount(const QModelIndex& iParent) const { return iParent.isValid() ? 0 : FRows; }
int TSheetModel::columnCount(const QModelIndex& iParent) const { return iParent.isValid() ? 0 : FColumns; }

QVariant TSheetModel::data(const QModelIndex& iIndex, int iRole) const {
  const int sheet = SheetIndex();
  // A negative index means the sheet has left the workbook; each role then answers with nothing.
  if (!checkIndex(iIndex, CheckIndexOption::IndexIsValid) || sheet < 0) return {};
  const TValue value = FBook->Value(sheet, iIndex.row(), iIndex.column());
  switch (iRole) {
    case Qt::DisplayRole: {
      const TCellData* d = FBook->Sheet(sheet).Find(iIndex.row(), iIndex.column());
      return FormattedText(value, d ? FBook->Styles().At(d->Style).Format : std::string(), QLocale());
    }
    case Qt::ToolTipRole: {
      const auto& comments = FBook->Sheet(sheet).Extras.Comments;
      const auto it = comments.find({iIndex.row(), iIndex.column()});
      return it == comments.end() ? QVariant() : QVariant(QString::fromStdString(it->second.Text));
    }
    case Qt::EditRole: {
      if (FBook->HasFormula(sheet, iIndex.row(), iIndex.column()))
        return QString::fromStdString(FBook->FormulaText(sheet, iIndex.row(), iIndex.column()));
      // setData hands its text to the workbook without reading it by locale, so a number is
      // offered for editing in the workbook's own notation and not as shown.
      return value.IsNumber() ? QString::fromStdString(RoundTripText(value.Number())) : ShownText(value, QLocale());
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          Qt::Alignment(value.IsNumber() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
  }
}

bool TSheetModel::setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) {
  const int sheet = SheetIndex();
  if (FReadOnly || iRole != Qt::EditRole || sheet < 0 || !checkIndex(iIndex, CheckIndexOption::IndexIsValid))
    return false;
  // Input the workbook refuses leaves the table as it was. After a success the whole table is
  // refreshed, since other cells may depend on this one and the used area may have grown.
  if (!FBook->SetInput(sheet, iIndex.row(), iIndex.column(), iValue.toString().toStdString())) return false;
  Changed();
  return true;
}

QVariant TSheetModel::headerData(int iSection, Qt::Orientation iOrientation, int iRole) const {
  if (iRole != Qt::DisplayRole || iSection < 0) return {};
  if (iOrientation == Qt::Horizontal)
    return iSection < FColumns ? QVariant(QString::fromStdString(ColumnLetters(iSection))) : QVariant();
  return iSection < FRows ? QVariant(QString::number(iSection + 1)) : QVariant();
}

Qt::ItemFlags TSheetModel::flags(const QModelIndex& iIndex) const {
  if (!iIndex.isValid()) return Qt::NoItemFlags;
  auto f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  return FReadOnly ? f : f | Qt::ItemIsEditable;
}

// Indexes count from 0: a used area ending at row 4 and column 1 gives 6 rows and 3 columns,
// capped at the sheet's limits. Only a new size resets the model.
void TSheetModel::Changed() {
  const int sheet = SheetIndex();
  const auto used = sheet < 0 ? std::optional<TArea>() : FBook->Sheet(sheet).UsedArea();
  // One row and column past the used cells, so an empty sheet is still a cell to type into.
  const int rows = used ? std::min(used->Bottom + 2, kRowCount) : 1;
  const int columns = used ? std::min(used->Right + 2, kColumnCount) : 1;
  if (rows != FRows || columns != FColumns) {
    beginResetModel();
    FRows = rows;
    FColumns = columns;
    endResetModel();
  } else {
    emit dataChanged(index(0, 0), index(FRows - 1, FColumns - 1));
  }
}

}  // namespace zelq::sheetview
