// The spark grid on paper and in files: the page source of the print kit (the text columns as
// text, the chart column as the row's chart), the rows for the export kit, and the holder's
// Print, PDF and Export.
#include <QPointer>

#include "Spark.h"
#include "SparkGrid.h"
#include "zelq/base/NumberText.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// The rows as a grid of the view made for the pages shows them (the shown one may not exist):
// grouped and sorted as the columns say, groups expanded, group rows as text.
class TSparkPages : public widgets::IPageSource {
public:
  explicit TSparkPages(TIntSparkView& iView) : FView(iView), FGrid(iView, nullptr) {
    FGrid.Banded->ExpandAll();
    FRows = FGrid.Banded->ShownRows();
    FColumns = FGrid.Banded->ShownColumns();
    FFilters = PrintFilterLines(&iView, FilterNames(iView.Value("Filters").toList()));
  }
  QString Caption() const override { return FView.Value("PrinterCaption").toString(); }
  QStringList FilterLines() const override { return FFilters; }
  int ColumnCount() const override { return int(FColumns.size()); }
  QString Header(int c) const override { return Column(c).Caption; }
  double ColumnWidth(int c) const override { return Column(c).Width > 0 ? Column(c).Width : 80; }
  bool IsNumber(int) const override { return false; }
  int RowCount() const override { return int(FRows.size()); }
  bool IsGroupRow(int r) const override { return Record(r) < 0; }
  QString Text(int r, int c) const override {
    return FRows[std::size_t(r)].siblingAtColumn(FColumns[std::size_t(c)]).data().toString();
  }
  double RowHeight(double iTextHeight) const override { return HasChart() ? iTextHeight * 4 : iTextHeight * 1.2; }
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int r, int c) const override {
    if (!Column(c).Look.Paint) return false;
    // Group rows hold no chart.
    if (Record(r) < 0) return true;
    // Charts of neighbouring rows stay apart.
    const double m = iRect.height() * 0.1;
    widgets::DrawSparkSeries(iPainter, iRect.adjusted(m, m, -m, -m), FView.Data(), Record(r), FView.Layout(),
                             FView.SeriesColors());
    return true;
  }

private:
  const widgets::TBandedColumn& Column(int c) const {
    return FGrid.Banded->Columns()[std::size_t(FColumns[std::size_t(c)])];
  }
  int Record(int r) const { return FRows[std::size_t(r)].data(data::TGroupTreeModel::RecordRole).toInt(); }
  bool HasChart() const {
    for (std::size_t c = 0; c < FColumns.size(); ++c)
      if (Column(int(c)).Look.Paint) return true;
    return false;
  }
  TIntSparkView& FView;
  TSparkGrid FGrid;
  std::vector<QModelIndex> FRows;
  std::vector<int> FColumns;
  QStringList FFilters;
};

// The rows as a grid of the view made for the file shows them (groups expanded, group rows as
// the grid's), the chart column as one number column per series and key.
class TSparkRows : public data::IExportSource {
public:
  explicit TSparkRows(TIntSparkView& iView) : FView(iView), FGrid(iView, nullptr) {
    FGrid.Banded->ExpandAll();
    FRows = std::make_unique<widgets::TBandedExportSource>(*FGrid.Banded);
    FRecords.reserve(std::size_t(FRows->RowCount()));
    for (const QModelIndex& i : FGrid.Banded->ShownRows())
      FRecords.push_back(i.data(data::TGroupTreeModel::RecordRole).toInt());
    const data::TSparkData& d = iView.Data();
    // The series come from the visible number values, in order, as the request sent them.
    std::vector<QString> series;
    for (const QVariant& v : iView.Values()) {
      const QVariantMap item = v.toMap();
      const auto kind = client::NameIndex(client::FieldKindNames(),
                                          item.value("Kind", "fkDouble").toString().toStdString(), client::fkDouble);
      if (item.value("Visible", true).toBool() && client::IsDoubleKind(client::TFieldKind(kind)))
        series.push_back(item.value("FieldCaption").toString());
    }
    const std::vector<int> shown = FGrid.Banded->ShownColumns();
    for (std::size_t j = 0; j < shown.size(); ++j) {
      if (!FGrid.Banded->Columns()[std::size_t(shown[j])].Look.Paint) {
        FColumns.push_back({int(j), -1, -1, FRows->Header(int(j))});
        continue;
      }
      for (int s = 0; s < d.SeriesCount(); ++s)
        for (int k = 0; k < d.KeyCount(); ++k)
          FColumns.push_back(
              {-1, s, k,
               (std::size_t(s) < series.size() ? series[std::size_t(s)].toStdString() + " " : std::string()) +
                   d.Key(k)});
    }
  }
  int ColumnCount() const override { return int(FColumns.size()); }
  std::string Header(int c) const override { return FColumns[std::size_t(c)].Header; }
  bool IsNumber(int c) const override { return FColumns[std::size_t(c)].Series >= 0; }
  int RowCount() const override { return FRows->RowCount(); }
  data::TExportRowKind RowKind(int r) const override { return FRows->RowKind(r); }
  int RowLevel(int r) const override { return FRows->RowLevel(r); }
  std::string_view Text(int r, int c, std::string& iScratch) const override {
    const TColumn& column = FColumns[std::size_t(c)];
    if (column.Shown >= 0) return FRows->Text(r, column.Shown, iScratch);
    double v = 0;
    iScratch = Number(r, c, v) ? base::FloatToText(v) : std::string();
    return iScratch;
  }
  bool Number(int r, int c, double& oValue) const override {
    const TColumn& column = FColumns[std::size_t(c)];
    const int record = FRecords[std::size_t(r)];
    if (column.Series < 0 || record < 0) return false;
    oValue = FView.Data().Value(record, column.Series, column.Key);
    return true;
  }

private:
  struct TColumn {
    int Shown, Series, Key;  // a shown text column of the grid, or a series' number at a key
    std::string Header;
  };
  TIntSparkView& FView;
  TSparkGrid FGrid;
  std::unique_ptr<widgets::TBandedExportSource> FRows;
  std::vector<int> FRecords;  // by row: the spark row, -1 for group rows
  std::vector<TColumn> FColumns;
};

}  // namespace

std::unique_ptr<widgets::IPageSource> SparkPageSource(TIntSparkView& iView) {
  return std::make_unique<TSparkPages>(iView);
}

std::unique_ptr<data::IExportSource> SparkExportSource(TIntSparkView& iView) {
  return std::make_unique<TSparkRows>(iView);
}

bool TIntSpark::Print() { return TDataView::PreviewPages(*this, PrintPages().get()); }

bool TIntSpark::PDF(const QString& iFile, const QString& iOptions) {
  return TDataView::WritePdfPages(*this, PrintPages().get(), iFile, iOptions);
}

bool TIntSpark::Export(bool iDialog, const QString& iFile) {
  TIntSparkView* view = View();
  if (!view) return false;
  QPointer<TIntSpark> spark(this);
  auto write = [spark](const QString& iName) {
    TIntSparkView* v = spark ? spark->View() : nullptr;
    return v ? data::ExportRows(*SparkExportSource(*v), iName, v->Value("PrinterCaption").toString())
             : data::esUnknownKind;
  };
  auto show = [](const QString& iMessage) { TDataView::ShowInfo(iMessage); };
  if (iFile.isEmpty() && iDialog)
    return widgets::ExportWithSaveDialog(model::DataHost().Window, data::ExportKinds(data::erGrid),
                                         view->Value("PrinterCaption").toString(), write, show);
  if (iFile.isEmpty()) return false;
  const data::TExportStatus status = write(iFile);
  if (iDialog) widgets::ShowExportFailure(status, iFile, show);
  return status == data::esWritten;
}

std::unique_ptr<widgets::IPageSource> TIntSpark::PrintPages() {
  TIntSparkView* view = View();
  return view ? SparkPageSource(*view) : nullptr;
}

widgets::TPageSetup TIntSpark::PrintSetup() const { return TDataView::PrinterSetup(*this); }

void TIntSpark::PrintComponent(bool) { Print(); }

void TIntSpark::ExportWithDialog() { Export(true, {}); }

}  // namespace zelq::studio
