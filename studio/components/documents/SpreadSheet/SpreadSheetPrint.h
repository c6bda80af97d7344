#pragma once
// The printed pages of one sheet, as the sheet view shows it: every shown row and column of the
// printed area at its own size (hidden ones left out), fills, borders, number formats, fonts,
// conditional formats, merged areas as one cell, hyperlinks, the marks and always-shown notes
// of comments and the pictures over their areas. Frozen panes mean nothing on paper: every row
// is printed once.
//
// Each page of the pager's is one row of this source, drawn whole into the room under the page
// head. The pages hold whole rows and whole columns, as many as the room takes (a row or column
// larger than a page gets one of its own, shrunk to fit); they run down, then across. The
// workbook is read, not copied: it must outlive the source. User-interface thread only.
#include <QImage>
#include <QSizeF>
#include <optional>
#include <unordered_map>
#include <vector>

#include "zelq/sheet/Workbook.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TSheetPageSource : public widgets::IPageSource {
public:
  // iRoom: the room a page's cells have, in the sheet's pixels (96 dpi at 100 %).
  TSheetPageSource(const sheet::TWorkbook& iBook, int iSheet, QSizeF iRoom, QString iCaption = {},
                   QStringList iFilters = {});
  ~TSheetPageSource() override;

  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }
  int ColumnCount() const override { return 1; }
  QString Header(int) const override { return {}; }
  double ColumnWidth(int) const override { return 1; }
  bool IsNumber(int) const override { return false; }
  int RowCount() const override { return int(FRowBands.size() * FColumnBands.size()); }
  bool IsGroupRow(int) const override { return false; }
  QString Text(int, int) const override { return {}; }
  bool HeaderRow() const override { return false; }
  double RowHeight(double iTextHeight) const override { return 1000 * iTextHeight; }  // the room left
  // Lays the pages out again for the room the pager has (another paper or orientation).
  void FitRoom(QSizeF iPoints) const override;
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override;

  // The printed area (from A1 to the last used cell, a picture or a formula rule's area beside it); none
  // for an empty sheet.
  const std::optional<sheet::TArea>& Printed() const { return FPrinted; }
  // The cells a page holds (the first and last shown row and column).
  sheet::TArea PageCells(int iPage) const;
  // Where an area lies on a page, in the sheet's pixels from the page's first cell (past its
  // edges when the area reaches beyond the page).
  QRectF AreaRect(int iPage, const sheet::TArea& iArea) const;
  // The size of a page's cells in the sheet's pixels.
  QSizeF PageSize(int iPage) const;
  // Paints a page's cells at the sheet's pixels from (0, 0).
  void PaintPage(QPainter& iPainter, int iPage) const;

  // The room of a page under the pager's head and above its foot, for a page setup (until the
  // pager tells the room it has).
  static QSizeF Room(const widgets::TPageSetup& iSetup, bool iCaption, int iHeadLines);

private:
  // A run of shown rows or columns on one page: [First, End) in FRows or FColumns.
  struct TBand {
    std::size_t First, End;
    double Size;
  };
  static std::vector<TBand> Bands(const std::vector<std::int32_t>& iLines, const sheet::TSizeTree& iSizes,
                                  double iRoom);
  const sheet::TSheet& Sheet() const { return FBook.Sheet(FSheet); }
  const TBand& RowBand(int iPage) const { return FRowBands[std::size_t(iPage) % FRowBands.size()]; }
  const TBand& ColumnBand(int iPage) const { return FColumnBands[std::size_t(iPage) / FRowBands.size()]; }
  const QImage& Picture(const std::string& iPng) const;
  void LayOut(QSizeF iRoom) const;

  const sheet::TWorkbook& FBook;
  int FSheet;
  QString FCaption;
  QStringList FFilters;
  std::optional<sheet::TArea> FPrinted;
  std::vector<std::int32_t> FRows, FColumns;  // the shown ones of the printed area
  // The pages as laid out for the room last given.
  mutable QSizeF FRoom;
  mutable std::vector<TBand> FRowBands, FColumnBands;
  mutable std::unordered_map<std::size_t, QImage> FPictures;  // decoded once, by their bytes' hash
};

}  // namespace zelq::studio
