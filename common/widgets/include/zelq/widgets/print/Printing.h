#pragma once
// The print kit: pages of a printable component drawn on a printer, a preview, a PDF file or a
// picture. Each printable kind offers an IPageSource (the table and the tree give their rows;
// charts and pictures one drawing); the pager lays out the page head on every page (caption,
// filter lines, header row), the rows with page breaks, the page number at the bottom, and
// writes text as text (never as a bitmap). PDF files carry title and creator in their
// information and author, subject and keywords as XMP; a password or uncompressed streams are
// applied afterwards by a libqpdf pass. The password is never logged or kept.
//
// With the environment variable ZELQ_PRINT_TO=<file>.pdf, Print and Preview write that file
// without a dialog or a window (driven and headless runs). User-interface thread for the dialogs; RenderPages and
// WritePdf run on any thread that owns their device.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/data/Export.h"
#include "zelq/widgets/print/PageSetup.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace zelq::widgets {

// What a printable kind gives the pager.
class IPageSource {
public:
  virtual ~IPageSource() = default;
  // Lines of the whole print above everything (a worksheet's caption and filters), at the left.
  virtual QStringList PageHead() const { return {}; }
  virtual QString Caption() const { return {}; }  // PrinterCaption: centred, 1.5 × the font
  virtual QStringList FilterLines() const { return {}; }
  virtual int ColumnCount() const = 0;
  virtual QString Header(int iColumn) const = 0;
  virtual double ColumnWidth(int iColumn) const = 0;  // weights: the columns share the width
  // A table too wide for its paper (a cross table) says how many of its first columns head every
  // page: its widths are then points at 100 %, and the columns that do not fit beside those go on
  // to further pages, each band of columns with all its rows. Less than 0: no such columns.
  virtual int RepeatedColumns() const { return -1; }
  virtual bool IsNumber(int iColumn) const = 0;
  virtual int RowCount() const = 0;
  virtual bool IsGroupRow(int iRow) const = 0;  // filled black, white text
  virtual QString Text(int iRow, int iColumn) const = 0;
  virtual QColor TextColor(int /*iRow*/, int /*iColumn*/) const { return Qt::black; }
  virtual bool Bold(int /*iRow*/, int /*iColumn*/) const { return false; }
  // A data cell's own ground; invalid: none (white).
  virtual QColor Background(int /*iRow*/, int /*iColumn*/) const { return {}; }
  // The row of column heads under the page head (a picture has none).
  virtual bool HeaderRow() const { return true; }
  // The height of a row for the height of a text line (the spark grid's charts take four).
  virtual double RowHeight(double iTextHeight) const { return iTextHeight * 1.2; }
  // A source without column heads that lays out pages of its own (each row one page) is told,
  // before its rows are counted, the room a row has: in points at 100 % (the page setup's
  // scale taken out), so that it fits its pages to the paper, its orientation and its head.
  virtual void FitRoom(QSizeF /*iPoints*/) const {}
  // A cell drawn by the kind itself (arrows, bars, sparks); false: the text is drawn.
  virtual bool PaintCell(QPainter& /*iPainter*/, const QRectF& /*iRect*/, int /*iRow*/, int /*iColumn*/) const {
    return false;
  }
};

// Another source seen through: the same pages, with the lines of the whole print (iHead) as
// their page head. iKeep holds what the source reads (a grid made for the print) as long as it
// is printed.
class TForwardingPageSource : public IPageSource {
public:
  TForwardingPageSource(const IPageSource& iSource, std::shared_ptr<const void> iKeep = {}, QStringList iHead = {})
      : FSource(iSource), FKeep(std::move(iKeep)), FHead(std::move(iHead)) {}
  QStringList PageHead() const override { return FHead + FSource.PageHead(); }
  QString Caption() const override { return FSource.Caption(); }
  QStringList FilterLines() const override { return FSource.FilterLines(); }
  int ColumnCount() const override { return FSource.ColumnCount(); }
  QString Header(int iColumn) const override { return FSource.Header(iColumn); }
  double ColumnWidth(int iColumn) const override { return FSource.ColumnWidth(iColumn); }
  int RepeatedColumns() const override { return FSource.RepeatedColumns(); }
  bool IsNumber(int iColumn) const override { return FSource.IsNumber(iColumn); }
  int RowCount() const override { return FSource.RowCount(); }
  bool IsGroupRow(int iRow) const override { return FSource.IsGroupRow(iRow); }
  QString Text(int iRow, int iColumn) const override { return FSource.Text(iRow, iColumn); }
  QColor TextColor(int iRow, int iColumn) const override { return FSource.TextColor(iRow, iColumn); }
  bool Bold(int iRow, int iColumn) const override { return FSource.Bold(iRow, iColumn); }
  QColor Background(int iRow, int iColumn) const override { return FSource.Background(iRow, iColumn); }
  bool HeaderRow() const override { return FSource.HeaderRow(); }
  double RowHeight(double iTextHeight) const override { return FSource.RowHeight(iTextHeight); }
  void FitRoom(QSizeF iPoints) const override { FSource.FitRoom(iPoints); }
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override {
    return FSource.PaintCell(iPainter, iRect, iRow, iColumn);
  }

private:
  const IPageSource& FSource;
  std::shared_ptr<const void> FKeep;
  QStringList FHead;
};

// A picture printed whole under the page head (a worksheet as it is shown): as large as the
// page's width and the room under the head allow, in its proportions; a chart's under its
// caption and filter lines.
class TPicturePageSource : public IPageSource {
public:
  explicit TPicturePageSource(QImage iPicture, QString iCaption = {}, QStringList iFilters = {})
      : FPicture(std::move(iPicture)), FCaption(std::move(iCaption)), FFilters(std::move(iFilters)) {}
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }
  int ColumnCount() const override { return 1; }
  QString Header(int) const override { return {}; }
  double ColumnWidth(int) const override { return 1; }
  bool IsNumber(int) const override { return false; }
  int RowCount() const override { return 1; }
  bool IsGroupRow(int) const override { return false; }
  QString Text(int, int) const override { return {}; }
  bool HeaderRow() const override { return false; }
  double RowHeight(double iTextHeight) const override { return 1000 * iTextHeight; }  // the room left
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override;

private:
  QImage FPicture;
  QString FCaption;
  QStringList FFilters;
};

// A component that prints as pages: a worksheet's print takes them in its order. Its pages are
// null when it has nothing to print (no view, no result); its setup is its Printer text.
class IPrintPages {
public:
  virtual ~IPrintPages() = default;
  virtual std::unique_ptr<IPageSource> PrintPages() = 0;
  virtual TPageSetup PrintSetup() const = 0;
};

// The rows of a client-side view as the grid shows them (group and total rows inverted),
// through the same columns as its exports; widths are the columns' weights.
class TRowViewPageSource : public IPageSource {
public:
  TRowViewPageSource(const data::TRowView& iView, std::vector<data::TExportColumn> iColumns,
                     std::vector<double> iWidths, QString iCaption = {}, QStringList iFilterLines = {});
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilterLines; }
  int ColumnCount() const override { return FRows.ColumnCount(); }
  QString Header(int iColumn) const override { return QString::fromStdString(FRows.Header(iColumn)); }
  double ColumnWidth(int iColumn) const override;
  bool IsNumber(int iColumn) const override { return FRows.IsNumber(iColumn); }
  int RowCount() const override { return FRows.RowCount(); }
  bool IsGroupRow(int iRow) const override { return FRows.RowKind(iRow) != data::erData; }
  QString Text(int iRow, int iColumn) const override;

private:
  data::TRowViewExportSource FRows;
  std::vector<double> FWidths;
  QString FCaption;
  QStringList FFilterLines;
};

// The PDF settings text of a component: name=value pairs separated by tabs, "," or ";"
// ("Title=Sales;Author=Planning;Compress=Yes"). Compress is false unless its value reads as true
// (TRUE, T, YES, Y, ON, 1), so a text without it gives uncompressed streams.
struct TPdfOptions {
  QString Author, Creator, Keywords, Password, Subject, Title;
  bool Compress = false;
  static TPdfOptions FromText(const QString& iText);
};

struct TPrintTexts {
  QString Page = "Page";  // translated "Page", followed by a blank and the number
  // When set, the page's number of the page count in place of Page ("Page %1 of %2").
  QString PageOf;
  // Texts at the left and the right of the page footer (the page setup's Footer stays left).
  QString FooterLeft, FooterRight;
  // The document's title (a PDF's, a print job's name): Title before the pages' caption (a
  // worksheet's), Name after it (a component's), so a print is never untitled.
  QString Title, Name;
};

// What the pages of a component are printed with: "Page" translated, the component's name as the
// document's name where its pages have no caption.
TPrintTexts ComponentPrintTexts(const QString& iName);
// The title of a document of iFirst's pages (the first of them) printed with iTexts.
QString DocumentTitle(const IPageSource& iFirst, const TPrintTexts& iTexts);

// Lays the source out on the device's pages; gives the number of pages (at least 1).
int RenderPages(const IPageSource& iSource, QPagedPaintDevice& iDevice, const TPageSetup& iSetup,
                const TPrintTexts& iTexts = {});
// Several sources one after another (a worksheet's printed components, in their order): each
// on a new page with iPageBreak (in its own setup), else right below the one before.
int RenderPageSources(const std::vector<const IPageSource*>& iSources, QPagedPaintDevice& iDevice,
                      const std::vector<TPageSetup>& iSetups, bool iPageBreak, const TPrintTexts& iTexts = {});
// Writes the pages as PDF; false and the reason (never holding the password) on failure, the
// target then untouched.
bool WritePdf(const IPageSource& iSource, const QString& iFile, const TPageSetup& iSetup, const TPdfOptions& iOptions,
              QString* oError = nullptr, const TPrintTexts& iTexts = {});
// Applies a password and the compression wish to a PDF file in place.
bool PostProcessPdf(const QString& iFile, const TPdfOptions& iOptions, QString* oError = nullptr);

// Prints: with ZELQ_PRINT_TO set, writes that PDF; else through QPrinter, after the print
// dialog when iDialog is set (false when it was cancelled).
bool Print(const IPageSource& iSource, const TPageSetup& iSetup, bool iDialog, QWidget* iParent = nullptr,
           const TPrintTexts& iTexts = {});
// The same for several sources (ZELQ_PRINT_TO: one PDF of them all).
bool PrintAll(const std::vector<const IPageSource*>& iSources, const std::vector<TPageSetup>& iSetups, bool iPageBreak,
              bool iDialog, QWidget* iParent = nullptr, const TPrintTexts& iTexts = {});
// The preview window over the pages (modal, named "PrintPreview"); the setup chosen there is
// given back. With ZELQ_PRINT_TO set: that PDF, no window.
void Preview(const IPageSource& iSource, TPageSetup& ioSetup, QWidget* iParent = nullptr,
             const TPrintTexts& iTexts = {});
// The same over several sources, as PrintAll lays them out; the orientation chosen is given
// back in every setup.
void PreviewAll(const std::vector<const IPageSource*>& iSources, std::vector<TPageSetup>& ioSetups, bool iPageBreak,
                QWidget* iParent = nullptr, const TPrintTexts& iTexts = {});

}  // namespace zelq::widgets

Q_DECLARE_INTERFACE(zelq::widgets::IPrintPages, "zelq.widgets.IPrintPages")
