#pragma once
// The export kit: writes what a grid shows (its columns, its group, total and data rows) to a
// file, and pictures of components. Own writers for text (tab-separated), CSV (RFC 4180),
// HTML and XML, all UTF-8 with a byte order mark and CR LF; XLSX through libxlsxwriter in
// constant-memory mode (numbers stay numbers, rows are streamed); BMP, PNG and JPEG through
// QImageWriter; SVG through QSvgGenerator. XLS, XLT, WMF and EMF are not offered (no writer is
// packaged for them).
//
// The writers live here rather than beside the dialogs because they need no widgets: a batch or
// script run exports without a window, and tests run them with Qt Gui only. They read the rows
// through IExportSource, so the grid, the tree and the data windows export alike; a source over
// the client-side view reads the shared result table without a copy. Files are written to a
// temporary beside the target and renamed over it only when complete. Any thread, one export
// at a time per source.
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/data/RowView.h"

class QPainter;

namespace zelq::data {

enum TExportRowKind { erData, erGroup, erTotal };

// What an export reads. Texts are UTF-8 and may point into iScratch.
class IExportSource {
public:
  virtual ~IExportSource() = default;
  virtual int ColumnCount() const = 0;
  virtual std::string Header(int iColumn) const = 0;
  virtual bool IsNumber(int iColumn) const = 0;
  // A cell that keeps its number where the kinds of a column's cells differ (a vertical table's
  // record columns hold a field a row); the column's kind by default.
  virtual bool IsNumberCell(int iRow, int iColumn) const {
    (void)iRow;
    return IsNumber(iColumn);
  }
  virtual int RowCount() const = 0;
  virtual TExportRowKind RowKind(int iRow) const = 0;
  // 0 for the total row, 1 … for group levels, one below its group for a data row.
  virtual int RowLevel(int iRow) const = 0;
  // The shown text of a cell ("" for an empty cell).
  virtual std::string_view Text(int iRow, int iColumn, std::string& iScratch) const = 0;
  // The cell as a number, for the formats that keep numbers; false for an empty cell.
  virtual bool Number(int iRow, int iColumn, double& oValue) const = 0;
};

// One shown column of a view.
struct TExportColumn {
  int Field = -1;
  std::string Header;
  TViewKind Kind = vkText;
  bool ShowInGroups = true;  // false: a number column that is not summed stays empty in group rows
  // The shown text of a number; empty: the general format of the wire texts.
  std::function<void(double, std::string&)> Format;
};

// The rows of a client-side view, shown through its columns.
class TRowViewExportSource : public IExportSource {
public:
  TRowViewExportSource(const TRowView& iView, std::vector<TExportColumn> iColumns);
  int ColumnCount() const override { return static_cast<int>(FColumns.size()); }
  std::string Header(int iColumn) const override { return FColumns[static_cast<std::size_t>(iColumn)].Header; }
  bool IsNumber(int iColumn) const override { return FColumns[static_cast<std::size_t>(iColumn)].Kind == vkNumber; }
  int RowCount() const override { return FView.RowCount(); }
  TExportRowKind RowKind(int iRow) const override;
  int RowLevel(int iRow) const override { return FView.Level(iRow); }
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override;
  bool Number(int iRow, int iColumn, double& oValue) const override;

private:
  bool Shown(int iRow, const TExportColumn& iColumn) const;
  const TRowView& FView;
  std::vector<TExportColumn> FColumns;
};

// The file kinds a routine offers, in dialog order: kind name (translated when shown) and
// extension with its dot.
enum TExportRoutine {
  erChart,
  erDataSet,
  erGridChartView,
  erGrid,
  erImage,
  erMap,
  erPivot,
  erRichEdit,
  erScheduler,
  erTreeList,
  erVerticalTable,
  erSpreadSheet
};
struct TExportKind {
  QString Name;
  QString Extension;
};
std::vector<TExportKind> ExportKinds(TExportRoutine iRoutine);
// The save dialog's filter: "Name (*.ext)|*.ext" joined by "|", names passed through iTranslate.
QString ExportFilter(const std::vector<TExportKind>& iKinds, const std::function<QString(const QString&)>& iTranslate);

// The name chosen in a save dialog: without an extension it gets the chosen kind's.
QString WithKindExtension(const QString& iName, const TExportKind& iKind);

// The writers; false (and the target untouched) when the file cannot be written.
bool WriteTextFile(const IExportSource& iSource, const QString& iPath);
bool WriteCsvFile(const IExportSource& iSource, const QString& iPath);
bool WriteHtmlFile(const IExportSource& iSource, const QString& iPath, const QString& iTitle = {});
bool WriteXmlFile(const IExportSource& iSource, const QString& iPath);
bool WriteXlsxFile(const IExportSource& iSource, const QString& iPath, const QString& iSheet = "Sheet1");
// BMP, PNG or JPEG by the extension.
bool WriteImageFile(const QImage& iImage, const QString& iPath);
// The picture as SVG, drawn by iPaint on a canvas of iSize.
bool WriteSvgFile(const QString& iPath, const QSize& iSize, const QString& iTitle,
                  const std::function<void(QPainter&)>& iPaint);

enum TExportStatus {
  esWritten,
  esUnknownKind,   // the extension selects no writer: nothing written, nothing reported
  esDeleteFailed,  // 'Unable to delete file "%S".': the old file stays, nothing written
  esWriteFailed,   // 'Unable to export file "%S".' (shown only in interactive use)
};
// The export steps: an existing file is deleted first, then the extension (any case) selects
// the writer among .txt, .csv, .html, .xml and .xlsx.
TExportStatus ExportRows(const IExportSource& iSource, const QString& iPath, const QString& iTitle = {});
// The message of a status for the file (English keys, translated by the caller's LnFormat), or "".
QString ExportMessage(TExportStatus iStatus, const QString& iPath);

}  // namespace zelq::data
