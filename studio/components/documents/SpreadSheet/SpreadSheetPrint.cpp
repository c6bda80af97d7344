#include "SpreadSheet/SpreadSheetPrint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "zelq/sheet/Conditional.h"
#include "zelq/sheetview/SheetView.h"

namespace zelq::studio {

using namespace zelq::sheet;

namespace {

// The sheet view's look, so that paper shows what the screen does.
const QColor kGrid(0xD4, 0xD4, 0xD4);
const QColor kCommentMark(0xFF, 0x00, 0x00);
const QColor kNoteFill(0xFF, 0xFF, 0xE1);
const QColor kLinkColor(0x05, 0x63, 0xC1);
constexpr double kNoteWidth = 180;
constexpr double kMarkSize = 6;
// A formula rule colours the empty cells of its area; an area this small (or a picture's) is
// printed whole even beside the used cells, a larger one (whole columns) only where the used
// cells are, so that a rule over C:C never prints a million rows.
constexpr std::int32_t kRuleRows = 10000, kRuleColumns = 256;

QColor StyleColor(std::uint32_t iColor) { return QColor::fromRgb(iColor & 0xFFFFFFu); }

// The sheet's pixels of a font of iPoints points (the screen's 96 dpi).
double Pixels(double iPoints) { return iPoints * 96.0 / 72.0; }

TArea Span(const TArea& iFirst, const TArea& iSecond) {
  TArea a;
  a.Top = std::min(iFirst.Top, iSecond.Top), a.Left = std::min(iFirst.Left, iSecond.Left);
  a.Bottom = std::max(iFirst.Bottom, iSecond.Bottom), a.Right = std::max(iFirst.Right, iSecond.Right);
  return a;
}

}  // namespace

TSheetPageSource::TSheetPageSource(const TWorkbook& iBook, int iSheet, QSizeF iRoom, QString iCaption,
                                   QStringList iFilters)
    : FBook(iBook), FSheet(iSheet), FCaption(std::move(iCaption)), FFilters(std::move(iFilters)) {
  const TSheet& sheet = Sheet();
  FPrinted = sheet.UsedArea();
  auto reach = [&](const TArea& iArea) {
    if (iArea.Bottom - iArea.Top < kRuleRows && iArea.Right - iArea.Left < kRuleColumns)
      FPrinted = FPrinted ? Span(*FPrinted, iArea) : iArea;
  };
  for (const TConditionalRule& rule : sheet.Rules)
    if (rule.Kind == TRuleKind::Formula) reach(rule.Area);
  // A picture beside the cells is printed too.
  for (const TPicture& picture : sheet.Extras.Pictures) reach(picture.Area);
  if (FPrinted) {
    FPrinted->Top = FPrinted->Left = 0;  // from A1, as the sheet shows them
    for (std::int32_t r = 0; r <= FPrinted->Bottom; ++r)
      if (sheet.Rows().ShownSize(r) > 0) FRows.push_back(r);
    for (std::int32_t c = 0; c <= FPrinted->Right; ++c)
      if (sheet.Columns().ShownSize(c) > 0) FColumns.push_back(c);
  }
  LayOut(iRoom);
}

void TSheetPageSource::LayOut(QSizeF iRoom) const {
  FRoom = iRoom.width() >= 16 && iRoom.height() >= 16 ? iRoom : QSizeF(1000, 700);
  FRowBands = Bands(FRows, Sheet().Rows(), FRoom.height());
  FColumnBands = Bands(FColumns, Sheet().Columns(), FRoom.width());
}

void TSheetPageSource::FitRoom(QSizeF iPoints) const {
  const QSizeF room(Pixels(iPoints.width()), Pixels(iPoints.height()));
  if (std::abs(room.width() - FRoom.width()) > 0.5 || std::abs(room.height() - FRoom.height()) > 0.5) LayOut(room);
}

TSheetPageSource::~TSheetPageSource() = default;

std::vector<TSheetPageSource::TBand> TSheetPageSource::Bands(const std::vector<std::int32_t>& iLines,
                                                             const TSizeTree& iSizes, double iRoom) {
  std::vector<TBand> bands{{0, 0, 0}};
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    const double size = iSizes.ShownSize(iLines[i]);
    TBand& b = bands.back();
    // Whole lines only: the one that does not fit starts the next page.
    if (b.End > b.First && b.Size + size > iRoom) bands.push_back({i, i, 0});
    bands.back().End = i + 1;
    bands.back().Size += size;
  }
  return bands;
}

QSizeF TSheetPageSource::Room(const widgets::TPageSetup& iSetup, bool iCaption, int iHeadLines) {
  const QRectF paper = iSetup.PageLayout().paintRect(QPageLayout::Point);
  const double scale = std::clamp(iSetup.Scale, 10, 400) / 100.0;
  // The pager's lines are of a 9 point font at the scale; its foot takes one and a half of them.
  QFont font("DejaVu Sans");
  font.setPointSizeF(9 * scale);
  const double line = QFontMetricsF(font).height() * 72.0 / 96.0 + 1;
  const double head = (iSetup.Header.isEmpty() ? 0 : line) + (iCaption ? 1.6 * line : 0) +
                      (iHeadLines > 0 ? (iHeadLines + 0.5) * line : 0) + 2 * line;
  return {Pixels(paper.width()) / scale, Pixels(std::max(10.0, paper.height() - head)) / scale};
}

TArea TSheetPageSource::PageCells(int iPage) const {
  const TBand &r = RowBand(iPage), &c = ColumnBand(iPage);
  if (r.End == r.First || c.End == c.First) return {0, 0, -1, -1};
  return {FRows[r.First], FColumns[c.First], FRows[r.End - 1], FColumns[c.End - 1]};
}

QSizeF TSheetPageSource::PageSize(int iPage) const { return {ColumnBand(iPage).Size, RowBand(iPage).Size}; }

QRectF TSheetPageSource::AreaRect(int iPage, const TArea& iArea) const {
  const TArea cells = PageCells(iPage);
  if (cells.Bottom < cells.Top) return {};
  // Both from the sheet's own sums of the shown sizes: a taller row pushes every row under it.
  const TSizeTree &rows = Sheet().Rows(), &columns = Sheet().Columns();
  const double y = double(rows.Offset(iArea.Top) - rows.Offset(cells.Top));
  const double x = double(columns.Offset(iArea.Left) - columns.Offset(cells.Left));
  const double h = double(rows.Offset(std::min(iArea.Bottom + 1, kRowCount)) - rows.Offset(iArea.Top));
  const double w = double(columns.Offset(std::min(iArea.Right + 1, kColumnCount)) - columns.Offset(iArea.Left));
  return {x, y, w, h};
}

const QImage& TSheetPageSource::Picture(const std::string& iPng) const {
  // By the bytes, not by where they are: the workbook may change between two prints.
  const std::size_t key = std::hash<std::string_view>{}(iPng);
  auto it = FPictures.find(key);
  if (it == FPictures.end())
    it = FPictures.emplace(key, QImage::fromData(QByteArray::fromRawData(iPng.data(), qsizetype(iPng.size())), "PNG"))
             .first;
  return it->second;
}

bool TSheetPageSource::PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int) const {
  const QSizeF size = PageSize(iRow);
  if (iRect.isEmpty() || size.isEmpty()) return true;
  // The room's scale for every page alike; a page larger than its room (one huge row) shrinks.
  const double scale =
      std::min({iRect.width() / FRoom.width(), iRect.height() / std::max(FRoom.height(), size.height()),
                iRect.width() / std::max(FRoom.width(), size.width())});
  iPainter.save();
  iPainter.translate(iRect.topLeft());
  iPainter.scale(scale, scale);
  PaintPage(iPainter, iRow);
  iPainter.restore();
  return true;
}

void TSheetPageSource::PaintPage(QPainter& iPainter, int iPage) const {
  const TArea shown = PageCells(iPage);
  if (shown.Bottom < shown.Top) return;
  const TSheet& sheet = Sheet();
  const TBookOptions& options = FBook.Extras.Options;
  const QSizeF size = PageSize(iPage);
  const QRectF page(QPointF(0, 0), size);
  const QLocale locale;
  const TBand &rowBand = RowBand(iPage), &columnBand = ColumnBand(iPage);
  iPainter.save();
  iPainter.setClipRect(page);
  iPainter.fillRect(page, Qt::white);
  QFont base = QApplication::font();
  base.setPixelSize(std::max(1, int(std::lround(Pixels(base.pointSizeF() > 0 ? base.pointSizeF() : 9)))));
  const auto& merges = sheet.Merges();
  const auto& links = sheet.Extras.Links;
  const auto& rows = sheet.Rows();
  const auto& columns = sheet.Columns();
  auto cellRect = [&](std::int32_t iRow, std::int32_t iColumn) { return AreaRect(iPage, CellArea(iRow, iColumn)); };
  auto drawCell = [&](QRectF iRect, std::int32_t iRow, std::int32_t iColumn, const TCellData* iData) {
    const std::uint32_t ownStyle = iData ? iData->Style : 0;
    const bool formula = iData && iData->Formula;
    TStyle overlaid;
    const TStyle& style = FBook.ShownStyle(FSheet, iRow, iColumn, ownStyle, overlaid);
    const TValue value = formula || !iData ? FBook.Value(FSheet, iRow, iColumn) : iData->Value;
    if (style.FillColor != kNoColor) iPainter.fillRect(iRect.adjusted(0, 0, -1, -1), StyleColor(style.FillColor));
    for (int side = 0; side < 4; ++side) {
      if (!style.Borders[side]) continue;
      const double width = std::min<int>(style.Borders[side], 3);
      const QColor color = StyleColor(style.BorderColors[side]);
      const QRectF& r = iRect;
      if (side == 0)
        iPainter.fillRect(QRectF(r.left() - 1, r.top() - 1, width, r.height() + 1), color);
      else if (side == 1)
        iPainter.fillRect(QRectF(r.left() - 1, r.top() - 1, r.width() + 1, width), color);
      else if (side == 2)
        iPainter.fillRect(QRectF(r.right() - width, r.top() - 1, width, r.height() + 1), color);
      else
        iPainter.fillRect(QRectF(r.left() - 1, r.bottom() - width, r.width() + 1, width), color);
    }
    QString text;
    if (formula && options.Formulas)
      text = QString::fromStdString(FBook.FormulaText(FSheet, iRow, iColumn, options.R1C1));
    else if (options.ZeroValues || !value.IsNumber() || value.Number() != 0)
      text = sheetview::FormattedText(value, style.Format, locale);
    if (text.isEmpty()) return;
    int h = Qt::AlignLeft;
    if (style.HorizontalAlign == 2)
      h = Qt::AlignHCenter;
    else if (style.HorizontalAlign == 3 || (style.HorizontalAlign == 0 && value.IsNumber()))
      h = Qt::AlignRight;
    else if (style.HorizontalAlign == 0 && (value.IsLogical() || value.IsError()))
      h = Qt::AlignHCenter;
    const int v = style.VerticalAlign == 0   ? Qt::AlignTop
                  : style.VerticalAlign == 1 ? Qt::AlignVCenter
                                             : Qt::AlignBottom;
    QFont f = base;
    if (!style.FontName.empty()) f.setFamily(QString::fromStdString(style.FontName));
    if (style.FontSize > 0) f.setPixelSize(std::max(1, int(std::lround(Pixels(style.FontSize)))));
    f.setBold(style.Bold);
    f.setItalic(style.Italic);
    f.setUnderline(style.Underline);
    f.setStrikeOut(style.StrikeOut);
    QColor pen = style.FontColor == kNoColor ? QColor(Qt::black) : StyleColor(style.FontColor);
    // A hyperlink reads as one: underlined in the link colour.
    if (!links.empty() && links.count({iRow, iColumn})) {
      f.setUnderline(true);
      pen = kLinkColor;
    }
    iPainter.setFont(f);
    iPainter.setPen(pen);
    // A left-aligned text too long for its cell runs on over the empty cells to its right.
    if (h == Qt::AlignLeft && value.IsText() && !style.WrapText && !merges.At(iRow, iColumn)) {
      const double need = QFontMetricsF(f).horizontalAdvance(text) + 6;
      auto it = std::find(FColumns.begin() + std::ptrdiff_t(columnBand.First),
                          FColumns.begin() + std::ptrdiff_t(columnBand.End), iColumn);
      while (iRect.width() < need && it != FColumns.begin() + std::ptrdiff_t(columnBand.End) &&
             ++it != FColumns.begin() + std::ptrdiff_t(columnBand.End) && !sheet.Find(iRow, *it) &&
             !merges.At(iRow, *it)) {
        const QRectF next = cellRect(iRow, *it);
        iPainter.fillRect(QRectF(next.left() - 1, iRect.top(), 1, iRect.height() - 1), Qt::white);
        iRect.setRight(next.right());
      }
    }
    const QRectF box = iRect.adjusted(3, 1, -3, -2);
    const int flags = h | v | (style.WrapText ? Qt::TextWordWrap : 0);
    // A merged area cut by the page's edge: its text only on the page where it shows, so that
    // no clipped copy hides in the file's text.
    if (!page.contains(iRect) && !QFontMetricsF(f).boundingRect(box, flags, text).intersects(page)) return;
    iPainter.drawText(box, flags, text);
  };
  if (options.GridLines) {
    iPainter.setPen(QPen(kGrid, 0));
    double at = 0;
    for (std::size_t i = rowBand.First; i < rowBand.End; ++i) {
      at += rows.ShownSize(FRows[i]);
      iPainter.drawLine(QPointF(0, at - 0.5), QPointF(size.width(), at - 0.5));
    }
    at = 0;
    for (std::size_t i = columnBand.First; i < columnBand.End; ++i) {
      at += columns.ShownSize(FColumns[i]);
      iPainter.drawLine(QPointF(at - 0.5, 0), QPointF(at - 0.5, size.height()));
    }
  }
  // Empty cells under a formula rule first, so that running texts go over their fills; only
  // the lines of each rule's part of the page are walked, a cell of an earlier part once.
  std::vector<TArea> ruled;
  for (const TConditionalRule& rule : sheet.Rules)
    if (rule.Kind == TRuleKind::Formula)
      if (const std::optional<TArea> part = CommonCells(rule.Area, shown)) ruled.push_back(*part);
  auto lines = [](const std::vector<std::int32_t>& iLines, const TBand& iBand, std::int32_t iFirst) {
    return std::lower_bound(iLines.begin() + std::ptrdiff_t(iBand.First), iLines.begin() + std::ptrdiff_t(iBand.End),
                            iFirst);
  };
  const auto rowsEnd = FRows.begin() + std::ptrdiff_t(rowBand.End);
  const auto columnsEnd = FColumns.begin() + std::ptrdiff_t(columnBand.End);
  for (std::size_t k = 0; k < ruled.size(); ++k) {
    const TArea& part = ruled[k];
    for (auto r = lines(FRows, rowBand, part.Top); r != rowsEnd && *r <= part.Bottom; ++r)
      for (auto c = lines(FColumns, columnBand, part.Left); c != columnsEnd && *c <= part.Right; ++c) {
        if (std::any_of(ruled.begin(), ruled.begin() + std::ptrdiff_t(k),
                        [&](const TArea& a) { return a.Contains(*r, *c); }) ||
            sheet.Find(*r, *c) || (!merges.Areas().empty() && merges.At(*r, *c)))
          continue;
        drawCell(cellRect(*r, *c), *r, *c, nullptr);
      }
  }
  sheet.ForEach(shown, [&](std::int32_t iRow, std::int32_t iColumn, const TCellData& iData) {
    if ((!merges.Areas().empty() && merges.At(iRow, iColumn)) || rows.ShownSize(iRow) == 0 ||
        columns.ShownSize(iColumn) == 0)
      return;
    drawCell(cellRect(iRow, iColumn), iRow, iColumn, &iData);
  });
  // A merged area is one cell: no grid inside it, its first cell's value and look, on every
  // page it reaches.
  for (const TArea& m : merges.Areas()) {
    if (!CommonCells(m, shown)) continue;
    const QRectF rect = AreaRect(iPage, m);
    iPainter.fillRect(rect.adjusted(0, 0, -1, -1), Qt::white);
    const TCellData* d = sheet.Find(m.Top, m.Left);
    if (d || !sheet.Rules.empty()) drawCell(rect, m.Top, m.Left, d);
  }
  // What floats over the cells, as the view shows it without a pointer over it: pictures over
  // their areas, the red mark of every comment and the notes of those shown all the time.
  iPainter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const TPicture& picture : sheet.Extras.Pictures) {
    if (!CommonCells(picture.Area, shown)) continue;
    const QRectF r = AreaRect(iPage, picture.Area);
    const QImage& image = Picture(picture.Png);
    if (!image.isNull()) {
      iPainter.drawImage(r, image);
      continue;
    }
    iPainter.setPen(QPen(Qt::darkGray, 0));
    iPainter.setBrush(Qt::NoBrush);
    iPainter.drawRect(r.adjusted(0, 0, -1, -1));
    iPainter.setFont(base);
    iPainter.drawText(r.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap,
                      QString::fromStdString(picture.Title));
  }
  const auto& comments = sheet.Extras.Comments;
  for (auto it = comments.lower_bound({shown.Top, 0}); it != comments.end() && it->first.first <= shown.Bottom; ++it) {
    const auto [row, column] = it->first;
    if (column < shown.Left || column > shown.Right) continue;
    const TArea* m = merges.Areas().empty() ? nullptr : merges.At(row, column);
    const QRectF r = AreaRect(iPage, m ? *m : CellArea(row, column));
    const double x = r.right() - 1, y = r.top();
    iPainter.setPen(Qt::NoPen);
    iPainter.setBrush(kCommentMark);
    iPainter.drawPolygon(QPolygonF{QPointF(x - kMarkSize, y), QPointF(x, y), QPointF(x, y + kMarkSize)});
    if (!it->second.Visible || it->second.Text.empty()) continue;
    const QString text = QString::fromStdString(it->second.Text);
    iPainter.setFont(base);
    const QRectF bounds = QFontMetricsF(base).boundingRect(QRectF(0, 0, kNoteWidth, 1 << 16), Qt::TextWordWrap, text);
    const QRectF box(r.right() + 12, r.top() - 4, bounds.width() + 10, bounds.height() + 8);
    iPainter.setPen(QPen(Qt::black, 0));
    iPainter.drawLine(QPointF(r.right() - 1, r.top()), box.topLeft() + QPointF(0, 4));
    iPainter.fillRect(box, kNoteFill);
    iPainter.setBrush(Qt::NoBrush);
    iPainter.drawRect(box.adjusted(0, 0, -1, -1));
    iPainter.drawText(box.adjusted(5, 4, -5, -4), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
  }
  iPainter.restore();
}

}  // namespace zelq::studio
