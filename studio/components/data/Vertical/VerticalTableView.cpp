#include "VerticalTableView.h"

#include <QHeaderView>
#include <QTimer>

#include "zelq/model/Filter.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/Printing.h"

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
  return VerticalRowLook(*FTable, iRow, palette().color(QPalette::Text));
}

TCellLook VerticalRowLook(TIntVerticalTable& iTable, const TIntVerticalTableRow& iRow, const QColor& iInk) {
  TCellLook look;
  look.Rules = TCellRules::Studio;
  look.Number = iRow.IsDouble();
  look.Layout = iRow.IsDouble() ? TThresholds::Of(iRow, iRow.Division()).Layout : clText;
  look.Align = Qt::AlignRight | Qt::AlignVCenter;
  look.NumberRole = data::TRowViewModel::NumberRole;
  const TThresholds rules = iRow.Thresholds();
  const bool number = iRow.IsDouble();
  const QColor ink = iInk;
  const QColor text = StudioColor(rules.TextColor, ink);
  // The summary record draws its figures as plain text without threshold colours.
  look.Color = [rules, number, ink, text](const QModelIndex& i) {
    if (i.data(data::TTransposeProxy::SummaryRole).toBool() || !number) return text;
    return rules.FontColor(i.data(data::TRowViewModel::NumberRole).toDouble(), ink);
  };
  look.Arrow = [rules](const QModelIndex& i) {
    return rules.Arrow(i.data(data::TRowViewModel::NumberRole).toDouble());
  };
  QPointer<TIntVerticalTable> table = &iTable;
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

// ---- printing ----

namespace {

// The pages of a vertical table: its row captions, then a column a record and the summary record;
// number cells drawn as on screen (colours, arrows, circles, bars, sparks), the summary record
// as plain text.
class TVerticalPageSource : public widgets::IPageSource {
public:
  explicit TVerticalPageSource(TIntVerticalTable& iTable) : FTable(iTable), FExport(iTable) {
    for (int r = 0; r < iTable.Model().rowCount(); ++r) {
      const TIntVerticalTableRow* row = iTable.ShownRow(r);
      FLooks.push_back(
          std::make_unique<TRowDelegate>(row ? VerticalRowLook(iTable, *row, Qt::black) : TCellLook(), nullptr));
    }
  }
  QString Caption() const override { return FTable.Value("PrinterCaption").toString(); }
  QStringList FilterLines() const override { return PrintFilterLines(&FTable, FTable.FilterNames()); }
  int ColumnCount() const override { return FExport.ColumnCount(); }
  QString Header(int iColumn) const override { return QString::fromStdString(FExport.Header(iColumn)); }
  double ColumnWidth(int iColumn) const override { return iColumn == 0 ? 1.4 : 1; }
  bool IsNumber(int iColumn) const override { return iColumn > 0; }
  int RowCount() const override { return FExport.RowCount(); }
  bool IsGroupRow(int) const override { return false; }
  QString Text(int iRow, int iColumn) const override {
    std::string scratch;
    return QString::fromStdString(std::string(FExport.Text(iRow, iColumn, scratch)));
  }
  QColor TextColor(int iRow, int iColumn) const override {
    const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
    const QModelIndex i = FTable.Model().index(iRow, iColumn - 1);
    if (!row || iColumn == 0 || !row->IsDouble() || i.data(data::TTransposeProxy::SummaryRole).toBool())
      return Qt::black;
    return row->Thresholds().FontColor(i.data(data::TRowViewModel::NumberRole).toDouble(), Qt::black);
  }
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override {
    const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
    const QModelIndex i = FTable.Model().index(iRow, iColumn - 1);
    if (!row || iColumn == 0 || !row->IsDouble() || row->Thresholds().Layout == clText ||
        i.data(data::TTransposeProxy::SummaryRole).toBool() || std::size_t(iRow) >= FLooks.size())
      return false;
    QStyleOptionViewItem o;
    o.rect = iRect.toRect();
    o.palette.setColor(QPalette::Base, Qt::white);
    o.palette.setColor(QPalette::Text, Qt::black);
    o.state = QStyle::State_Enabled;
    FLooks[std::size_t(iRow)]->paint(&iPainter, o, i);
    return true;
  }

private:
  TIntVerticalTable& FTable;
  TVerticalExportSource FExport;
  std::vector<std::unique_ptr<TRowDelegate>> FLooks;
};

widgets::TPageSetup SetupOf(const TIntVerticalTable& iTable) {
  widgets::TPageSetup setup;
  const QString text = iTable.Value("Printer").toString();
  if (!text.isEmpty()) setup.FromText(text.toStdString());
  return setup;
}

}  // namespace

void TIntVerticalTable::Print() {
  const TVerticalPageSource source(*this);
  widgets::TPageSetup setup = SetupOf(*this);
  widgets::TPrintTexts texts;
  texts.Page = LnStr("Page");
  if (qEnvironmentVariableIsSet("ZELQ_PRINT_TO")) {
    widgets::Print(source, setup, false, DataViewHost().Window, texts);
  } else {
    widgets::Preview(source, setup, DataViewHost().Window, texts);
  }
  // The page setup chosen in the preview is the component's from now on.
  TEditScope edit(*this);
  if (TFrame* frame = Frame())
    frame->SetProperty(*this, "Printer", QString::fromStdString(setup.ToText()));
  else
    Store("Printer", QString::fromStdString(setup.ToText()));
  MarkModified();
}

bool TIntVerticalTable::PDF(const QString& iFile, const QString& iOptions, QString* oError) {
  const TVerticalPageSource source(*this);
  widgets::TPrintTexts texts;
  texts.Page = LnStr("Page");
  QString error;
  const bool ok =
      widgets::WritePdf(source, iFile, SetupOf(*this), widgets::TPdfOptions::FromText(iOptions), &error, texts);
  if (!ok) ShowFilterMessage(error);
  if (oError) *oError = error;
  return ok;
}

QWidget* MakeVerticalTableView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* table = qobject_cast<TIntVerticalTable*>(&iComponent);
  if (!table) return new QWidget(iParent);
  auto* grid = new TVerticalGrid(*table, iParent);
  widgets::ApplyCommon(grid, iComponent);
  return grid;
}

}  // namespace zelq::studio
