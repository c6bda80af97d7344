/*
 * Draws the active sheet and turns keys, mouse and links into scrolling, selection and cell edits.
 * Panes cuts the viewport into up to four parts around the frozen lines, and painting, hit tests
 * and cell rectangles are derived from that split, so they agree. Positions are computed unzoomed;
 * the zoom enters when painting and when points and rectangles are converted. Cell edits made in
 * the view end in AfterEdit, which refreshes the tables and the picture and emits CellsChanged.
 * FSheet is an index that may shift, so FSheetId finds the sheet again after the workbook changed.
 */
#include "zelq/sheetview/SheetView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <string_view>

#include "zelq/client/DataLines.h"
#include "zelq/sheet/DateFormat.h"

namespace zelq::sheetview {

using namespace zelq::sheet;

namespace {

// The header sizes and the outline step are unzoomed pixels: they are drawn through the scaled
// painter and grow with the cells.
constexpr int kHeaderHeight = 20;
constexpr int kHeaderWidth = 46;
constexpr int kGroupStep = 12;
// Real widget pixels, as it sets the viewport's lower margin and the tab strip's height; the zoom
// does not touch it.
constexpr int kTabHeight = 24;
const QColor kGrid(0xD4, 0xD4, 0xD4);
const QColor kHeaderFill(0xF0, 0xF0, 0xF0);
const QColor kHeaderLit(0xD2, 0xE1, 0xF0);
// Mostly transparent, because the selection is painted after the cells and their texts must stay
// readable under it.
const QColor kAreaFill(0x21, 0x73, 0x46, 48);
const QColor kFocusPen(0x21, 0x73, 0x46);
const QColor kCommentMark(0xFF, 0x00, 0x00);
const QColor kNoteFill(0xFF, 0xFF, 0xE1);
constexpr int kNoteWidth = 180;
constexpr int kMarkSize = 6;
const QColor kLinkColor(0x05, 0x63, 0xC1);

// The line holding the index, or nullptr (hidden or out of sight).
template <typename Lines>
auto FindLine(const Lines& iLines, std::int32_t iIndex) -> decltype(&iLines.front()) {
  // The binary search needs lines in ascending index order, which Lines produces. Hidden rows and
  // columns get no line there, so a search for one lands on its neighbour and the equality test
  // turns that into nullptr.
  auto it =
      std::lower_bound(iLines.begin(), iLines.end(), iIndex, [](const auto& l, std::int32_t i) { return l.Index < i; });
  return it != iLines.end() && it->Index == iIndex ? &*it : nullptr;
}

template <typename Lines>
auto LineAt(const Lines& iLines, int iPosition) -> decltype(&iLines.front()) {
  // Finds the first line starting after the position and steps back one. With lines at 20 and 40,
  // each 20 long, position 45 gives the second, while 19 lies before the first and 60 past the
  // end: both give nullptr.
  auto it = std::upper_bound(iLines.begin(), iLines.end(), iPosition, [](int p, const auto& l) { return p < l.Start; });
  if (it == iLines.begin()) return nullptr;
  --it;
  return iPosition < it->Start + it->Size ? &*it : nullptr;
}

// Drops the top byte. The value 0xFF000000 stands for "no colour" in the styles, so callers test
// for it first; here it would come out as plain black.
QColor StyleColor(std::uint32_t iColor) { return QColor::fromRgb(iColor & 0xFFFFFFu); }

// The date words of the user's language (made again only when the language changes).
const TDateWords& LocaleDateWords(const QLocale& iLocale) {
  static QString name;
  static TDateWords words;
  // The empty first month marks the very first call. The reference returned is to one shared table
  // that a call with another language overwrites, so use it before the next call.
  if (name != iLocale.name() || words.Months[0].empty()) {
    name = iLocale.name();
    for (int m = 1; m <= 12; ++m) {
      words.Months[m - 1] = iLocale.monthName(m, QLocale::LongFormat).toStdString();
      words.ShortMonths[m - 1] = iLocale.monthName(m, QLocale::ShortFormat).toStdString();
    }
    for (int d = 0; d < 7; ++d) {
      // The table's days start with Sunday at 0, while Qt numbers Monday 1 to Sunday 7: day 0 asks
      // Qt for 7, the others keep their number.
      const int qtDay = d == 0 ? 7 : d;  // Qt counts from Monday
      words.Days[d] = iLocale.dayName(qtDay, QLocale::LongFormat).toStdString();
      words.ShortDays[d] = iLocale.dayName(qtDay, QLocale::ShortFormat).toStdString();
    }
    words.Am = iLocale.amText().isEmpty() ? "AM" : iLocale.amText().toStdString();
    words.Pm = iLocale.pmText().isEmpty() ? "PM" : iLocale.pmText().toStdString();
    words.Decimal = iLocale.decimalPoint().toStdString();
  }
  return words;
}

// A number under its cell's number format: dates and times in the user's words, digit patterns
// with the user's separators, "%" outside quotes scaling by 100.
QString FormattedNumber(const std::string& iFormat, double iNumber, const QLocale& iLocale) {
  // Date formats must be sorted out first, as the digit patterns below would not read them as
  // dates. When FormatDateTime refuses the number, it is shown as if it had no format.
  if (IsDateTimeFormat(iFormat)) {
    // A number before the first date keeps its plain form.
    std::string shown;
    return FormatDateTime(iNumber, iFormat, LocaleDateWords(iLocale), shown) ? QString::fromStdString(shown)
                                                                             : ShownText(iNumber, iLocale);
  }
  bool quoted = false, percent = false;
  // Only a "%" outside quotes scales: under 0% the number 0.25 is passed on as 25, while in a
  // format with "%" between quotes the sign is mere text and the number stays 0.25.
  for (char ch : iFormat) {
    if (ch == '"')
      quoted = !quoted;
    else if (!quoted && ch == '%')
      percent = true;
  }
  const QString decimal = iLocale.decimalPoint(), group = iLocale.groupSeparator();
  return QString::fromStdString(client::FormatFloat(iFormat, percent ? iNumber * 100 : iNumber,
                                                    decimal.isEmpty() ? U'.' : decimal.at(0).unicode(),
                                                    group.isEmpty() ? U',' : group.at(0).unicode()));
}

}  // namespace

// Leaves the view in a state the other methods count on: the workbook has at least one sheet,
// FSheetId names the first one, and FAreas holds one cell. The tab bar and the button must exist
// before UpdateTabs, which lays them out through resizeEvent.
TSheetView::TSheetView(TWorkbook* iBook, QWidget* iParent) : QAbstractScrollArea(iParent), FBook(iBook) {
  setObjectName("SpreadSheet");
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  if (FBook->SheetCount() == 0) FBook->AddSheet("Sheet1");
  FTabs = new QTabBar(this);
  FTabs->setObjectName("SheetTabs");
  FTabs->setShape(QTabBar::RoundedSouth);
  FTabs->setDrawBase(false);
  FTabs->setExpanding(false);
  FTabs->setFocusPolicy(Qt::NoFocus);
  FNewSheet = new QToolButton(this);
  FNewSheet->setObjectName("NewSheetButton");
  FNewSheet->setText("+");
  FNewSheet->setAutoRaise(true);
  FNewSheet->setFocusPolicy(Qt::NoFocus);
  connect(FTabs, &QTabBar::currentChanged, this, [this](int iTab) {
    // A tab's position is not its sheet's index once a sheet is hidden, so the index is read from
    // the tab's data, where UpdateTabs put it.
    if (iTab >= 0) SetActiveSheet(FTabs->tabData(iTab).toInt());
  });
  connect(FNewSheet, &QToolButton::clicked, this, [this] {
    if (FReadOnly) return;
    // The first free "SheetN" after the sheets there are.
    for (int n = FBook->SheetCount() + 1;; ++n) {
      const int added = FBook->AddSheet("Sheet" + std::to_string(n));
      if (added >= 0) {
        UpdateTabs();
        SetActiveSheet(added);
        emit NewSheetRequested();
        return;
      }
    }
  });
  // The margin keeps a strip free below the viewport; resizeEvent places the tabs and the button
  // there.
  setViewportMargins(0, 0, 0, kTabHeight);
  // The pointer resting on a commented cell shows its note.
  viewport()->setMouseTracking(true);
  FSheetId = FBook->Sheet(0).Id();
  FAreas = {CellArea(0, 0)};
  FLinkOpener = [](const QUrl& iUrl) { QDesktopServices::openUrl(iUrl); };
  UpdateTabs();
  UpdateScrollBars();
}

TSheetView::~TSheetView() = default;

// Switches sheets and starts over on the new one: focus and selection on the first cell, scrolled
// to just after the frozen lines. An index out of range is ignored, and so is the sheet already
// shown, which keeps its scroll position and selection when a link or a tab names it again.
void TSheetView::SetActiveSheet(int iIndex) {
  if (iIndex < 0 || iIndex >= FBook->SheetCount() ||
      (iIndex == FSheet && FTabs->count() > 0 && FTabs->tabData(FTabs->currentIndex()).toInt() == iIndex))
    return;
  // Must come before FSheet changes: the editor belongs to a cell of the old sheet, and its text
  // would otherwise be committed into the new one. Text not yet committed is dropped.
  CancelEdit();
  if (FHoverNote) FHoverNote->hide();
  FSheet = iIndex;
  FSheetId = Sheet().Id();
  // Freeze looks up the active sheet, so FSheet has to be set by now.
  FTop = Freeze().Rows;
  FLeft = Freeze().Columns;
  FFocus = FEnd = {0, 0};
  FAreas = {CellArea(0, 0)};
  UpdateTabs();
  UpdateScrollBars();
  viewport()->update();
  emit ActiveSheetChanged(iIndex);
}

void TSheetView::SetFreeze(std::int32_t iRows, std::int32_t iColumns) {
  TFreeze f{std::clamp<std::int32_t>(iRows, 0, kLastRow), std::clamp<std::int32_t>(iColumns, 0, kLastColumn)};
  // Kept by sheet id and not by index, so that moving or removing other sheets leaves it with its
  // own sheet.
  FFreezes[Sheet().Id()] = f;
  // The scrolling part may not begin inside the frozen one. With 3 frozen rows a view scrolled to
  // row 0 moves to row 3, while one already at row 10 stays.
  FTop = std::max(FTop, f.Rows);
  FLeft = std::max(FLeft, f.Columns);
  UpdateScrollBars();
  viewport()->update();
}

TSheetView::TFreeze TSheetView::Freeze() const {
  auto it = FFreezes.find(Sheet().Id());
  return it == FFreezes.end() ? TFreeze{} : it->second;
}

void TSheetView::SetZoom(int iPercent) {
  FZoom = std::clamp(iPercent, 10, 400);
  // The editor's font and place were computed for the old zoom, so it is closed, and its
  // uncommitted text is lost.
  CancelEdit();
  UpdateScrollBars();
  viewport()->update();
}

void TSheetView::SetReadOnly(bool iReadOnly) {
  FReadOnly = iReadOnly;
  if (iReadOnly) CancelEdit();
  // Tables already handed out must follow the switch; Model passes the flag to those made later.
  // An entry may be null when its table was deleted.
  for (auto& [id, model] : FModels)
    if (model) model->SetReadOnly(iReadOnly);
  FNewSheet->setEnabled(!iReadOnly);
}

void TSheetView::SetNewSheetButton(bool iShown) {
  FNewSheetButton = iShown;
  FNewSheet->setVisible(iShown && FTabsShown);
  // A null event asks resizeEvent only to lay out the strip again, without passing anything to the
  // base class. The tabs may take the button's room when it is gone.
  resizeEvent(nullptr);
}

void TSheetView::SetTabs(bool iShown) {
  FTabsShown = iShown;
  FTabs->setVisible(iShown);
  // Both switches must agree before the button shows, here and in SetNewSheetButton, so that
  // turning the tabs back on does not bring up a button that was turned off.
  FNewSheet->setVisible(iShown && FNewSheetButton);
  setViewportMargins(0, 0, 0, iShown ? kTabHeight : 0);
  resizeEvent(nullptr);
}

void TSheetView::SetZeroValues(bool iShown) {
  FZeroValues = iShown;
  viewport()->update();
}

void TSheetView::SetShowFormulas(bool iShown) {
  FShowFormulas = iShown;
  viewport()->update();
}

void TSheetView::SetR1C1(bool iR1C1) {
  FR1C1 = iR1C1;
  viewport()->update();
}

QString TSheetView::CellText(std::int32_t iRow, std::int32_t iColumn, const TValue& iValue, bool iFormula,
                             const QLocale& iLocale) const {
  // Formulas come first, so a formula whose result is zero still shows its text when zeros are
  // turned off.
  if (iFormula && FShowFormulas) return QString::fromStdString(FBook->FormulaText(FSheet, iRow, iColumn, FR1C1));
  // The test is on the value, not on the formatted text: an exact zero shows empty even under
  // "0.00", but 0.001 is still shown through its format.
  if (!FZeroValues && iValue.IsNumber() && iValue.Number() == 0) return {};
  // Formats apply to numbers only, so the cell entry is not looked up for other values. A number
  // without an entry takes the plain form.
  const TCellData* d = iValue.IsNumber() ? Sheet().Find(iRow, iColumn) : nullptr;
  return d ? FormattedText(iValue, FBook->Styles().At(d->Style).Format, iLocale) : ShownText(iValue, iLocale);
}

// Texts, logicals and errors pass by the format. The table's display role uses this too, so both
// show a number alike, apart from the view options that CellText adds.
QString FormattedText(const TValue& iValue, const std::string& iFormat, const QLocale& iLocale) {
  if (!iValue.IsNumber() || iFormat.empty()) return ShownText(iValue, iLocale);
  return FormattedNumber(iFormat, iValue.Number(), iLocale);
}

void TSheetView::SetGridLines(bool iShown) {
  FGridLines = iShown;
  viewport()->update();
}

void TSheetView::SetHeaders(bool iShown) {
  FHeaders = iShown;
  viewport()->update();
}

int TSheetView::HeaderWidth() const {
  // Row outlines stand to the left of the row numbers, so the row levels widen this band; column
  // levels raise the one in HeaderHeight. Two row levels give 46 + 3 * 12 = 82 pixels, the extra
  // step leaving room beside the innermost bar.
  const int groups = Sheet().Rows().MaxLevel();
  return (FHeaders ? kHeaderWidth : 0) + (groups ? (groups + 1) * kGroupStep : 0);
}

int TSheetView::HeaderHeight() const {
  const int groups = Sheet().Columns().MaxLevel();
  return (FHeaders ? kHeaderHeight : 0) + (groups ? (groups + 1) * kGroupStep : 0);
}

QPoint TSheetView::Origin() const { return {HeaderWidth(), HeaderHeight()}; }

// Steps to the nearest line that is not hidden. Going forward it ends with Count when there is
// none, going back with -1, and callers must check for both.
std::int32_t TSheetView::NextShown(const TSizeTree& iSizes, std::int32_t iIndex, int iStep) const {
  if (iStep > 0) {
    // Past a run of hidden ones in one step: the shown index where the next one would start.
    if (iIndex + 1 >= iSizes.Count()) return iSizes.Count();
    // Hidden lines have no size, so they share their offset with the next shown one. With rows 3
    // to 5 hidden, a step from 2 looks up the offset of row 3 and lands on 6 without visiting
    // each.
    const std::int32_t next = iSizes.IndexAt(iSizes.Offset(iIndex + 1));
    return next > iIndex && iSizes.ShownSize(next) > 0 ? next : iSizes.Count();
  }
  for (std::int32_t i = iIndex - 1; i >= 0; --i)
    if (iSizes.ShownSize(i) > 0) return i;
  return -1;
}

// Lays shown lines one after another from iStart until iEnd or the limit. The last one may reach
// past the limit, which the clip cuts off. The result is ascending in both index and start, as the
// binary searches need, and is empty when there is no room.
std::vector<TSheetView::TLine> TSheetView::Lines(const TSizeTree& iSizes, std::int32_t iFirst, std::int32_t iEnd,
                                                 int iStart, int iLimit) const {
  std::vector<TLine> lines;
  // The first line may itself be hidden, for instance when the scroll bar stops on it; the run
  // then starts at the next shown one.
  std::int32_t i = iFirst < iSizes.Count() && iSizes.ShownSize(iFirst) == 0 ? NextShown(iSizes, iFirst, 1) : iFirst;
  for (int at = iStart; i < iEnd && at < iLimit; i = NextShown(iSizes, i, 1)) {
    const int size = iSizes.ShownSize(i);
    lines.push_back({i, at, size});
    at += size;
  }
  return lines;
}

// The order is fixed: frozen corner, top, left, then the scrolling part, and parts without lines
// are left out. So the first pane is the topmost and leftmost, which PaintHeaders and PaintGroups
// rely on. No pane has empty Rows or Columns, which lets the others call front() and back()
// freely.
std::vector<TSheetView::TPane> TSheetView::Panes(QSize iLogical) const {
  const auto& sheet = Sheet();
  const TFreeze f = Freeze();
  const QPoint o = Origin();
  const auto frozenRows = Lines(sheet.Rows(), 0, f.Rows, o.y(), iLogical.height());
  const auto frozenColumns = Lines(sheet.Columns(), 0, f.Columns, o.x(), iLogical.width());
  // Measured from the lines placed, so hidden frozen rows take no room. With a 20 pixel header and
  // two frozen rows of 20, the lines start at 20 and 40, fh is 40 and the scrolling rows begin at
  // 60.
  const int fh = frozenRows.empty() ? 0 : frozenRows.back().Start + frozenRows.back().Size - o.y();
  const int fw = frozenColumns.empty() ? 0 : frozenColumns.back().Start + frozenColumns.back().Size - o.x();
  const auto rows = Lines(sheet.Rows(), std::max(FTop, f.Rows), kRowCount, o.y() + fh, iLogical.height());
  const auto columns = Lines(sheet.Columns(), std::max(FLeft, f.Columns), kColumnCount, o.x() + fw, iLogical.width());
  const int top = o.y() + fh, left = o.x() + fw;
  std::vector<TPane> panes;
  auto add = [&](const std::vector<TLine>& r, const std::vector<TLine>& c, QRect clip) {
    if (!r.empty() && !c.empty() && !clip.isEmpty()) panes.push_back({r, c, clip});
  };
  add(frozenRows, frozenColumns, QRect(o.x(), o.y(), fw, fh));
  add(frozenRows, columns, QRect(left, o.y(), iLogical.width() - left, fh));
  add(rows, frozenColumns, QRect(o.x(), top, fw, iLogical.height() - top));
  add(rows, columns, QRect(left, top, iLogical.width() - left, iLogical.height() - top));
  return panes;
}

namespace {

// The area's rectangle as the pane places it (unclipped: a merged cell may start out of sight),
// or an empty one when none of it is in the pane's lines.
template <typename Pane>
QRect AreaInPane(const Pane& iPane, const TSheet& iSheet, const TArea& iArea) {
  const auto& r = iPane.Rows;
  const auto& c = iPane.Columns;
  // Compares with the pane's first and last index only. An area made up of hidden lines between
  // them passes, but gets zero height or width below and so still comes out empty.
  if (iArea.Bottom < r.front().Index || iArea.Top > r.back().Index || iArea.Right < c.front().Index ||
      iArea.Left > c.back().Index)
    return {};
  const auto& rows = iSheet.Rows();
  const auto& columns = iSheet.Columns();
  // Counts from the pane's first line, so an area may start before it. With rows of 20, the first
  // line being row 10 at y 20, an area from row 8 gets 20 + 160 - 200 = -20 and the clip cuts the
  // part above.
  const std::int64_t y = r.front().Start + rows.Offset(iArea.Top) - rows.Offset(r.front().Index);
  const std::int64_t x = c.front().Start + columns.Offset(iArea.Left) - columns.Offset(c.front().Index);
  const std::int64_t h = rows.Offset(std::min(iArea.Bottom + 1, kRowCount)) - rows.Offset(iArea.Top);
  const std::int64_t w = columns.Offset(std::min(iArea.Right + 1, kColumnCount)) - columns.Offset(iArea.Left);
  // Whole columns and rows reach far past any screen: clamp before the int rectangle.
  static constexpr std::int64_t far = 1 << 24;
  auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -far, far)); };
  const int top = clamp(y), left = clamp(x);
  // A QRect built from two points includes both, hence the - 1 on the far corner.
  return QRect(QPoint(left, top), QPoint(clamp(x + w) - 1, clamp(y + h) - 1));
}

}  // namespace

// Paints in layers, each counting on the one before: white ground, grid, empty cells coloured by
// rules, filled cells, merged areas, comment marks. Clipping to the pane keeps long texts and
// merged areas out of the neighbouring panes.
void TSheetView::PaintPane(QPainter& ioPainter, const TPane& iPane) const {
  const auto& sheet = Sheet();
  const QLocale locale;
  ioPainter.save();
  ioPainter.setClipRect(iPane.Clip);
  ioPainter.fillRect(iPane.Clip, Qt::white);
  const TArea shown{iPane.Rows.front().Index, iPane.Columns.front().Index, iPane.Rows.back().Index,
                    iPane.Columns.back().Index};
  const QFont base = font();
  const auto& merges = sheet.Merges();
  const auto& links = sheet.Extras.Links;
  // The rectangle comes by value because a running text widens it. iData may be null; the style is
  // then the default one and the value is asked from the workbook.
  auto drawCell = [&](QRect iRect, std::int32_t iRow, std::int32_t iColumn, const TCellData* iData) {
    // No entry: an empty cell that a rule colours.
    const std::uint32_t ownStyle = iData ? iData->Style : 0;
    const bool formula = iData && iData->Formula;
    TStyle overlaid;  // the style with a matching conditional format over it
    // ShownStyle answers with either a stored style or overlaid. Comparing the address with
    // overlaid further down tells whether a rule matched, so overlaid must live as long as the
    // reference.
    const TStyle& style = FBook->ShownStyle(FSheet, iRow, iColumn, ownStyle, overlaid);
    // A formula keeps its result out of the cell entry.
    const TValue formulaResult = formula || !iData ? FBook->Value(FSheet, iRow, iColumn) : TValue();
    const TValue& value = formula || !iData ? formulaResult : iData->Value;
    // One pixel short at the right and bottom, where the grid lines run.
    if (style.FillColor != 0xFF000000u) ioPainter.fillRect(iRect.adjusted(0, 0, -1, -1), StyleColor(style.FillColor));
    // Borders over the grid: left, top, right, bottom, thicker for the higher kinds.
    for (int side = 0; side < 4; ++side) {
      if (!style.Borders[side]) continue;
      // Left and top borders start one pixel outside the cell, on the line the neighbour drew as
      // its own right or bottom edge, so a border covers the grid line and does not stand beside
      // it.
      const int width = std::min<int>(style.Borders[side], 3);
      const QColor color = StyleColor(style.BorderColors[side]);
      const QRect& r = iRect;
      switch (side) {
        case 0: ioPainter.fillRect(QRect(r.left() - 1, r.top() - 1, width, r.height() + 1), color); break;
        case 1: ioPainter.fillRect(QRect(r.left() - 1, r.top() - 1, r.width() + 1, width), color); break;
        case 2: ioPainter.fillRect(QRect(r.right() - width + 1, r.top() - 1, width, r.height() + 1), color); break;
        default: ioPainter.fillRect(QRect(r.left() - 1, r.bottom() - width + 1, r.width() + 1, width), color); break;
      }
    }
    const QString text = CellText(iRow, iColumn, value, formula, locale);
    if (text.isEmpty()) return;
    // Alignment 0 goes by the kind of value: numbers right, logicals and errors centred, texts
    // left. 2 and 3 are centre and right whatever the value, and any other number stays left.
    int h = Qt::AlignLeft;
    if (style.HorizontalAlign == 2)
      h = Qt::AlignHCenter;
    else if (style.HorizontalAlign == 3)
      h = Qt::AlignRight;
    else if (style.HorizontalAlign == 0 && value.IsNumber())
      h = Qt::AlignRight;
    else if (style.HorizontalAlign == 0 && (value.IsLogical() || value.IsError()))
      h = Qt::AlignHCenter;
    const int v = style.VerticalAlign == 0   ? Qt::AlignTop
                  : style.VerticalAlign == 1 ? Qt::AlignVCenter
                                             : Qt::AlignBottom;
    // A cell in the default style with no matching rule takes the widget's font as it is and skips
    // the building of a font.
    if (ownStyle != 0 || &style == &overlaid) {
      QFont f = base;
      if (!style.FontName.empty()) f.setFamily(QString::fromStdString(style.FontName));
      if (style.FontSize > 0) f.setPointSize(style.FontSize);
      f.setBold(style.Bold);
      f.setItalic(style.Italic);
      f.setUnderline(style.Underline);
      f.setStrikeOut(style.StrikeOut);
      ioPainter.setFont(f);
      ioPainter.setPen(style.FontColor == 0xFF000000u ? QColor(Qt::black) : StyleColor(style.FontColor));
    } else {
      ioPainter.setFont(base);
      ioPainter.setPen(Qt::black);
    }
    // A hyperlink reads as one: underlined in the link colour.
    if (!links.empty() && links.count({iRow, iColumn})) {
      QFont f = ioPainter.font();
      f.setUnderline(true);
      ioPainter.setFont(f);
      ioPainter.setPen(kLinkColor);
    }
    // A left-aligned text too long for its cell runs on over the empty cells to its right.
    if (h == Qt::AlignLeft && value.IsText() && !style.WrapText && !merges.At(iRow, iColumn)) {
      // The 6 covers the 3 pixels drawText leaves free on either side.
      const int need = ioPainter.fontMetrics().horizontalAdvance(text) + 6;
      auto it = std::lower_bound(iPane.Columns.begin(), iPane.Columns.end(), iColumn,
                                 [](const TLine& l, std::int32_t i) { return l.Index < i; });
      // Takes in one column after another until the text fits. A 100 pixel cell whose text needs
      // 150 takes a neighbour of 64 and stops at 164. Any cell entry ends the run, even one with
      // only a style, as do a merged cell and the pane's edge.
      while (iRect.width() < need && it != iPane.Columns.end() && ++it != iPane.Columns.end() &&
             !sheet.Find(iRow, it->Index) && !merges.At(iRow, it->Index)) {
        iRect.setRight(it->Start + it->Size - 1);
        // Wipes the grid line between the two cells, which would otherwise cut through the text.
        ioPainter.fillRect(QRect(it->Start - 1, iRect.top(), 1, iRect.height() - 1), Qt::white);
      }
    }
    ioPainter.drawText(iRect.adjusted(3, 1, -3, -2), h | v | (style.WrapText ? Qt::TextWordWrap : 0), text);
  };
  // The grid first: a fill stops short of its cell's lines, borders and running texts go over them.
  if (FGridLines) {
    ioPainter.setPen(kGrid);
    const int right = iPane.Columns.back().Start + iPane.Columns.back().Size;
    const int bottom = iPane.Rows.back().Start + iPane.Rows.back().Size;
    for (const TLine& r : iPane.Rows)
      ioPainter.drawLine(iPane.Columns.front().Start, r.Start + r.Size - 1, right, r.Start + r.Size - 1);
    for (const TLine& c : iPane.Columns)
      ioPainter.drawLine(c.Start + c.Size - 1, iPane.Rows.front().Start, c.Start + c.Size - 1, bottom);
  }
  // Empty cells under a formula rule, before the filled ones so that running texts go over
  // their fills. Value rules never match an empty cell: only the formula rules' areas in sight
  // are walked, and a sheet without them costs nothing here.
  std::vector<TArea> ruled;
  for (const TConditionalRule& rule : sheet.Rules)
    if (rule.Kind == TRuleKind::Formula)
      if (const auto part = CommonCells(rule.Area, shown)) ruled.push_back(*part);
  // Rules may cover whole columns, so each part was cut to the lines in sight. The walk goes over
  // the pane's lines, which leaves out hidden ones.
  for (const TArea& part : ruled) {
    const auto firstRow = std::lower_bound(iPane.Rows.begin(), iPane.Rows.end(), part.Top,
                                           [](const TLine& l, std::int32_t i) { return l.Index < i; });
    const auto firstColumn = std::lower_bound(iPane.Columns.begin(), iPane.Columns.end(), part.Left,
                                              [](const TLine& l, std::int32_t i) { return l.Index < i; });
    // The part's position in the list: a cell lying in any of the parts before it has been drawn
    // already, and a second pass over it is skipped.
    const std::size_t done = &part - ruled.data();
    for (auto c = firstColumn; c != iPane.Columns.end() && c->Index <= part.Right; ++c)
      for (auto r = firstRow; r != iPane.Rows.end() && r->Index <= part.Bottom; ++r) {
        // A cell of an earlier part was painted with it; filled and merged cells come later.
        if (std::any_of(ruled.begin(), ruled.begin() + done,
                        [&](const TArea& a) { return a.Contains(r->Index, c->Index); }) ||
            sheet.Find(r->Index, c->Index) || (!merges.Areas().empty() && merges.At(r->Index, c->Index)))
          continue;
        drawCell(QRect(c->Start, r->Start, c->Size, r->Size), r->Index, c->Index, nullptr);
      }
  }
  sheet.ForEach(shown, [&](std::int32_t iRow, std::int32_t iColumn, const TCellData& iData) {
    // Cells of a merged area are left to the loop over the areas below. Drawn here, they would put
    // their own text and fill into single cells of it.
    if (!merges.Areas().empty() && merges.At(iRow, iColumn)) return;
    const TLine* r = FindLine(iPane.Rows, iRow);
    const TLine* c = FindLine(iPane.Columns, iColumn);
    // ForEach goes by index and also reports entries in hidden rows and columns; those have no
    // line and are not drawn.
    if (r && c) drawCell(QRect(c->Start, r->Start, c->Size, r->Size), iRow, iColumn, &iData);
  });
  for (const TArea& m : merges.Areas()) {
    const QRect rect = AreaInPane(iPane, sheet, m);
    if (rect.isEmpty()) continue;
    // One cell over the whole area: no grid inside it, the first cell's value and look.
    ioPainter.fillRect(rect.adjusted(0, 0, -1, -1), Qt::white);
    const TCellData* d = sheet.Find(m.Top, m.Left);
    // Without an entry the first cell can still be coloured by a rule, so it is drawn when the
    // sheet has rules. Otherwise the white area is all there is to show.
    if (d || !sheet.Rules.empty()) drawCell(rect, m.Top, m.Left, d);
  }
  // A commented cell carries a red mark in its top right corner.
  const auto& comments = sheet.Extras.Comments;
  if (!comments.empty()) {
    ioPainter.setPen(Qt::NoPen);
    ioPainter.setBrush(kCommentMark);
  }
  // The comments are sorted by row, then column, so the walk begins at the first row in sight and
  // ends after the last. Columns have to be tested one by one.
  for (auto it = comments.lower_bound({shown.Top, 0}); it != comments.end() && it->first.first <= shown.Bottom; ++it) {
    const auto [row, column] = it->first;
    if (column < shown.Left || column > shown.Right) continue;
    const TArea* m = merges.Areas().empty() ? nullptr : merges.At(row, column);
    const QRect r = AreaInPane(iPane, sheet, m ? *m : CellArea(row, column));
    if (r.isEmpty()) continue;
    const int x = r.right() - 1, y = r.top();
    ioPainter.drawPolygon(QPolygon{QPoint(x - kMarkSize, y), QPoint(x, y), QPoint(x, y + kMarkSize)});
  }
  ioPainter.restore();
}

namespace {

// Where a comment's note box stands beside its cell, sized to its wrapped text.
QRect NoteBox(const QRect& iCell, const QFontMetrics& iMetrics, const QString& iText) {
  // The height given is only ample room for the wrapping; the rectangle that comes back has the
  // text's real size. The 10 and 8 added are the inner margins PaintFloating takes off again when
  // it draws the text.
  const QRect text = iMetrics.boundingRect(QRect(0, 0, kNoteWidth, 1 << 16), Qt::TextWordWrap, iText);
  return QRect(iCell.right() + 12, iCell.top() - 4, text.width() + 10, text.height() + 8);
}

}  // namespace

void TSheetView::PaintFloating(QPainter& ioPainter, const std::vector<TPane>& iPanes) const {
  const auto& sheet = Sheet();
  const auto& comments = sheet.Extras.Comments;
  const auto& pictures = sheet.Extras.Pictures;
  if (comments.empty() && pictures.empty()) return;
  ioPainter.save();
  ioPainter.setFont(font());
  ioPainter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Two passes over the panes: first the pictures, each clipped to its pane, then the notes. A
  // note stands right of its cell and may reach into the next pane, so in a single pass that
  // pane's pictures could cover it.
  for (const TPane& p : iPanes) {
    ioPainter.setClipRect(p.Clip);
    // A picture stretches over its area, wherever the panes cut it.
    for (const TPicture& picture : pictures) {
      const QRect r = AreaInPane(p, sheet, picture.Area);
      if (r.isEmpty()) continue;
      // The reference is good only until the next call of PictureImage, which may empty the store.
      const QImage& image = PictureImage(picture.Png);
      if (!image.isNull()) {
        ioPainter.drawImage(r, image);
        continue;
      }
      // Bytes that are no picture: a frame with the title, so the place is not lost.
      ioPainter.setPen(Qt::darkGray);
      ioPainter.setBrush(Qt::NoBrush);
      ioPainter.drawRect(r.adjusted(0, 0, -1, -1));
      ioPainter.drawText(r.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(picture.Title));
    }
  }
  // Notes stand over every pane and picture, kept off the headers only.
  QRect cells;
  for (const TPane& p : iPanes) cells |= p.Clip;
  ioPainter.setClipRect(cells);
  for (const TPane& p : iPanes) {
    for (auto it = comments.lower_bound({p.Rows.front().Index, 0});
         it != comments.end() && it->first.first <= p.Rows.back().Index; ++it) {
      const auto [row, column] = it->first;
      if (!it->second.Visible || column < p.Columns.front().Index || column > p.Columns.back().Index) continue;
      const TArea* m = sheet.Merges().At(row, column);
      const QRect cell = AreaInPane(p, sheet, m ? *m : CellArea(row, column));
      if (cell.isEmpty()) continue;
      const QString text = QString::fromStdString(it->second.Text);
      const QRect box = NoteBox(cell, ioPainter.fontMetrics(), text);
      ioPainter.setPen(Qt::black);
      // The line ties the box to the cell's top right corner, where PaintPane put the red mark.
      ioPainter.drawLine(QPoint(cell.right() - 1, cell.top()), box.topLeft() + QPoint(0, 4));
      ioPainter.fillRect(box, kNoteFill);
      ioPainter.setBrush(Qt::NoBrush);
      ioPainter.drawRect(box.adjusted(0, 0, -1, -1));
      ioPainter.drawText(box.adjusted(5, 4, -5, -4), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    }
  }
  ioPainter.restore();
}

// Decodes a picture on first use and keeps the result, also for bytes that are no picture: the
// null image is stored, so they are not tried again on every repaint.
const QImage& TSheetView::PictureImage(const std::string& iPng) const {
  const std::size_t key = std::hash<std::string_view>{}(iPng);
  auto it = FImages.find(key);
  if (it == FImages.end()) {
    // The store is emptied as a whole once it holds more than 64 images; those still in sight are
    // decoded again when next painted.
    if (FImages.size() > 64) FImages.clear();
    it = FImages
             .emplace(key, QImage::fromData(QByteArray::fromRawData(iPng.data(), static_cast<int>(iPng.size())), "PNG"))
             .first;
  }
  return it->second;
}

namespace {

// What a cell carries in one of the sheet's maps; a merged area's sits on its first cell.
template <typename Map>
auto OnCell(const TSheet& iSheet, const Map& iMap, std::int32_t iRow, std::int32_t iColumn) -> const
    typename Map::mapped_type* {
  // Any cell of a merged area answers for its first one, so the pointer finds the comment or link
  // wherever it rests on the area.
  if (const TArea* m = iSheet.Merges().At(iRow, iColumn)) iRow = m->Top, iColumn = m->Left;
  const auto it = iMap.find({iRow, iColumn});
  return it == iMap.end() ? nullptr : &it->second;
}

}  // namespace

const std::string* TSheetView::LinkAt(std::int32_t iRow, std::int32_t iColumn) const {
  return OnCell(Sheet(), Sheet().Extras.Links, iRow, iColumn);
}

bool TSheetView::OpenLink(const QString& iAddress) {
  const QString address = iAddress.trimmed();
  const QUrl url(address, QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  // Only these three schemes reach the opener. Other addresses go on to be read as a place in the
  // workbook and are refused when they are none. True means the address was accepted, even if no
  // opener is set.
  if (url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto")) {
    if (FLinkOpener) FLinkOpener(url);
    return true;
  }
  // A place in this workbook: a sheet and area, an area of the active sheet, or a defined name.
  const std::string place = (address.startsWith('#') ? address.mid(1) : address).toStdString();
  if (place.empty()) return false;
  std::int32_t sheet = FSheet;
  TArea area;
  // Names are tried first, so a defined name wins over a cell reference spelled the same way. A
  // text with "!" must be a sheet reference and is not tried as an area of the active sheet.
  if (const TName* name = FBook->FindName(place)) {
    sheet = FBook->SheetIndexOfId(name->SheetId);
    area = name->Area;
  } else if (place.find('!') != std::string::npos) {
    if (!FBook->ParseSheetReference("=" + place, sheet, area)) return false;
  } else if (const auto a = ParseAreaA1(place)) {
    area = *a;
  } else {
    return false;
  }
  // A name's sheet may be gone, which gives a negative index, and a hidden sheet has no tab to
  // switch to: both are refused before anything changes.
  if (sheet < 0 || sheet >= FBook->SheetCount() || FBook->Sheet(sheet).Hidden) return false;
  // The sheet goes first, because Focus and ExtendTo work on the active one. A single cell needs
  // no ExtendTo, as Focus has already selected it with its merged area.
  SetActiveSheet(sheet);
  Focus(area.Top, area.Left);
  if (area.Bottom != area.Top || area.Right != area.Left) ExtendTo(area.Bottom, area.Right);
  return true;
}

const TComment* TSheetView::CommentAt(std::int32_t iRow, std::int32_t iColumn) const {
  return OnCell(Sheet(), Sheet().Extras.Comments, iRow, iColumn);
}

void TSheetView::ShowHoverNote(QPoint iViewportPoint) {
  TCell cell;
  const TComment* c = CellAt(iViewportPoint, cell) ? CommentAt(cell.Row, cell.Column) : nullptr;
  // No hover note for a comment that PaintFloating already shows, for an empty one, or while a
  // cell is being edited.
  if (!c || c->Visible || c->Text.empty() || FEditor) {
    if (FHoverNote) FHoverNote->hide();
    return;
  }
  if (!FHoverNote) {
    FHoverNote = new QLabel(viewport());
    FHoverNote->setObjectName("CommentHint");
    FHoverNote->setWordWrap(true);
    FHoverNote->setMaximumWidth(kNoteWidth + 10);
    // Without this the note would take the mouse events itself when the pointer runs over it, and
    // the viewport would no longer follow the pointer.
    FHoverNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    FHoverNote->setStyleSheet("QLabel { background: #FFFFE1; color: black; border: 1px solid black; padding: 3px; }");
  }
  FHoverNote->setText(QString::fromStdString(c->Text));
  FHoverNote->adjustSize();
  // CellRect answers in the widget's coordinates, but the label is a child of the viewport and is
  // placed in the viewport's.
  const QRect r = CellRect(cell.Row, cell.Column).translated(-viewport()->pos());
  QPoint place(r.right() + 8, r.top());
  // Beside the cell, on its left when the right has no room.
  if (place.x() + FHoverNote->width() > viewport()->width())
    place.setX(std::max(0, r.left() - 8 - FHoverNote->width()));
  FHoverNote->move(place);
  FHoverNote->show();
  FHoverNote->raise();
}

bool TSheetView::viewportEvent(QEvent* iEvent) {
  // No mouse move arrives once the pointer has left, so the note has to be hidden here.
  if (iEvent->type() == QEvent::Leave && FHoverNote) FHoverNote->hide();
  return QAbstractScrollArea::viewportEvent(iEvent);
}

void TSheetView::PaintHeaders(QPainter& ioPainter, const std::vector<TPane>& iPanes, QSize iLogical) const {
  if (!FHeaders) return;
  const QPoint o = Origin();
  // The letters and numbers stand right against the cells; the outline bands lie outside them,
  // between the widget's edge and gx or gy.
  const int gx = o.x() - kHeaderWidth, gy = o.y() - kHeaderHeight;
  ioPainter.fillRect(QRect(gx, gy, kHeaderWidth, kHeaderHeight), kHeaderFill);
  // A header is lit when any selected area crosses its row or column, not only the focused one.
  auto lit = [&](bool iRows, std::int32_t iIndex) {
    for (const TArea& a : FAreas)
      if (iRows ? (iIndex >= a.Top && iIndex <= a.Bottom) : (iIndex >= a.Left && iIndex <= a.Right)) return true;
    return false;
  };
  QFont f = font();
  ioPainter.setFont(f);
  for (const TPane& p : iPanes) {
    // Each line once: the column headers from the top panes, the row headers from the left ones.
    if (p.Rows.front().Start == iPanes.front().Rows.front().Start)
      for (const TLine& c : p.Columns) {
        const QRect r(c.Start, gy, c.Size, kHeaderHeight);
        // Headers are not clipped to their pane, so columns past the picture are left out here.
        if (r.left() >= iLogical.width()) break;
        ioPainter.fillRect(r, lit(false, c.Index) ? kHeaderLit : kHeaderFill);
        ioPainter.setPen(kGrid.darker(130));
        ioPainter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        ioPainter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        ioPainter.setPen(Qt::black);
        ioPainter.drawText(r, Qt::AlignCenter,
                           FR1C1 ? QString::number(c.Index + 1) : QString::fromStdString(ColumnLetters(c.Index)));
      }
    if (p.Columns.front().Start == iPanes.front().Columns.front().Start)
      for (const TLine& row : p.Rows) {
        const QRect r(gx, row.Start, kHeaderWidth, row.Size);
        ioPainter.fillRect(r, lit(true, row.Index) ? kHeaderLit : kHeaderFill);
        ioPainter.setPen(kGrid.darker(130));
        ioPainter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        ioPainter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        ioPainter.setPen(Qt::black);
        ioPainter.drawText(r.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(row.Index + 1));
      }
  }
}

// Only the lines in sight are looked at, so a group scrolled partly off gets a bar over the part
// that is left. Hidden members have no line and do not break a run.
void TSheetView::PaintGroups(QPainter& ioPainter, const std::vector<TPane>& iPanes) const {
  const auto& sheet = Sheet();
  const int rowLevels = sheet.Rows().MaxLevel(), columnLevels = sheet.Columns().MaxLevel();
  if (!rowLevels && !columnLevels) return;
  ioPainter.save();
  ioPainter.setPen(QPen(Qt::darkGray, 1));
  // A bracket along each run of lines at or below the level, closed by a tick after it, where
  // the outline's button would sit.
  auto bars = [&](const std::vector<TLine>& iLines, const TSizeTree& iSizes, int iLevels, bool iRows) {
    for (int level = 1; level <= iLevels; ++level) {
      // The middle of the level's strip: 6 for level 1, 18 for level 2, counted from the widget's
      // edge.
      const int across = level * kGroupStep - kGroupStep / 2;
      for (std::size_t i = 0; i < iLines.size();) {
        // Deeper lines count for the outer levels too. Rows of levels 1, 2, 2, 1 get one bar over
        // all four at level 1 and another over the middle two at level 2.
        if (iSizes.Level(iLines[i].Index) < level) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j + 1 < iLines.size() && iSizes.Level(iLines[j + 1].Index) >= level) ++j;
        const int from = iLines[i].Start + 2, to = iLines[j].Start + iLines[j].Size - 2;
        if (iRows) {
          ioPainter.drawLine(across, from, across, to);
          ioPainter.drawLine(across, to, across + 4, to);
        } else {
          ioPainter.drawLine(from, across, to, across);
          ioPainter.drawLine(to, across, to, across + 4);
        }
        i = j + 1;
      }
    }
  };
  for (const TPane& p : iPanes) {
    if (rowLevels && p.Columns.front().Start == iPanes.front().Columns.front().Start)
      bars(p.Rows, sheet.Rows(), rowLevels, true);
    if (columnLevels && p.Rows.front().Start == iPanes.front().Rows.front().Start)
      bars(p.Columns, sheet.Columns(), columnLevels, false);
  }
  ioPainter.restore();
}

void TSheetView::PaintSelection(QPainter& ioPainter, const std::vector<TPane>& iPanes) const {
  const auto& sheet = Sheet();
  const TArea* merged = sheet.Merges().At(FFocus.Row, FFocus.Column);
  const TArea focus = merged ? *merged : CellArea(FFocus.Row, FFocus.Column);
  for (const TPane& p : iPanes) {
    ioPainter.save();
    ioPainter.setClipRect(p.Clip);
    const QRect f = AreaInPane(p, sheet, focus);
    for (const TArea& a : FAreas) {
      const QRect r = AreaInPane(p, sheet, a);
      if (r.isEmpty()) continue;
      // The focused cell keeps its own look inside the shaded area.
      QRegion shade(r.adjusted(0, 0, -1, -1));
      if (!f.isEmpty()) shade -= QRegion(f);
      for (const QRect& part : shade) ioPainter.fillRect(part, kAreaFill);
    }
    // Only the newest area, the one ExtendTo works on, gets an outline; the focused cell is framed
    // with a thicker pen on top.
    if (!FAreas.empty()) {
      const QRect last = AreaInPane(p, sheet, FAreas.back());
      if (!last.isEmpty()) {
        ioPainter.setPen(QPen(kFocusPen, 1));
        ioPainter.setBrush(Qt::NoBrush);
        ioPainter.drawRect(last.adjusted(0, 0, -1, -1));
      }
    }
    if (!f.isEmpty()) {
      ioPainter.setPen(QPen(kFocusPen, 2));
      ioPainter.setBrush(Qt::NoBrush);
      ioPainter.drawRect(f.adjusted(0, 0, -1, -1));
    }
    ioPainter.restore();
  }
}

// Draws everything in unzoomed units through a scaled painter. The order decides what covers what:
// the selection tints the cells, pictures and notes float above it, and the headers come after
// them. It changes no state but the picture store, so it can paint any size onto any painter.
void TSheetView::Paint(QPainter& ioPainter, QSize iSize) const {
  ioPainter.save();
  ioPainter.scale(Scale(), Scale());
  // One more pixel makes up for the fraction cut off: 800 device pixels at 150 % are 533.3 logical
  // ones, and 534 covers the last strip.
  const QSize logical(static_cast<int>(iSize.width() / Scale()) + 1, static_cast<int>(iSize.height() / Scale()) + 1);
  ioPainter.fillRect(QRect(QPoint(0, 0), logical), kHeaderFill);
  const auto panes = Panes(logical);
  for (const TPane& p : panes) PaintPane(ioPainter, p);
  PaintSelection(ioPainter, panes);
  PaintFloating(ioPainter, panes);
  PaintHeaders(ioPainter, panes, logical);
  PaintGroups(ioPainter, panes);
  // The frozen edges, as a darker line.
  const TFreeze f = Freeze();
  ioPainter.setPen(Qt::darkGray);
  for (const TPane& p : panes) {
    // Only panes that hold frozen lines draw an edge, so without a freeze, or with the frozen
    // lines out of room, there is no line.
    if (f.Rows && p.Rows.front().Index < f.Rows)
      ioPainter.drawLine(p.Clip.left(), p.Clip.bottom(), p.Clip.right(), p.Clip.bottom());
    if (f.Columns && p.Columns.front().Index < f.Columns)
      ioPainter.drawLine(p.Clip.right(), p.Clip.top(), p.Clip.right(), p.Clip.bottom());
  }
  ioPainter.restore();
}

void TSheetView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  Paint(painter, viewport()->size());
}

// The visible part of a cell, unzoomed and in the viewport. It uses the same size formula as
// Paint, so it matches the picture on the screen; it is empty for a cell that is hidden or
// scrolled away.
QRect TSheetView::LogicalRect(std::int32_t iRow, std::int32_t iColumn) const {
  const auto& sheet = Sheet();
  const TArea* merged = sheet.Merges().At(iRow, iColumn);
  const TArea area = merged ? *merged : CellArea(iRow, iColumn);
  const QSize logical(static_cast<int>(viewport()->width() / Scale()) + 1,
                      static_cast<int>(viewport()->height() / Scale()) + 1);
  // A merged cell scrolled partly off shows in whichever pane holds the rest of it.
  for (const TPane& p : Panes(logical)) {
    const QRect r = AreaInPane(p, sheet, area) & p.Clip;
    if (!r.isEmpty()) return r;
  }
  return {};
}

QRect TSheetView::CellRect(std::int32_t iRow, std::int32_t iColumn) const {
  const QRect r = LogicalRect(iRow, iColumn);
  if (r.isEmpty()) return {};
  const double s = Scale();
  // Both edges are rounded as positions, so neighbours meet without gap or overlap. At 150 % a
  // cell over 10 to 29 becomes 15 to 44 and the next, from 30, starts at 45.
  const QRect scaled(QPoint(qRound(r.left() * s), qRound(r.top() * s)),
                     QPoint(qRound((r.right() + 1) * s) - 1, qRound((r.bottom() + 1) * s) - 1));
  return (scaled & viewport()->rect()).translated(viewport()->pos());
}

// The reverse of CellRect for a viewport point: it undoes the zoom, finds the pane and then the
// lines. A point in a merged area gives the area's first cell. oCell is left alone when the answer
// is false.
bool TSheetView::CellAt(QPoint iViewportPoint, TCell& oCell) const {
  const QPoint p(static_cast<int>(iViewportPoint.x() / Scale()), static_cast<int>(iViewportPoint.y() / Scale()));
  const QSize logical(static_cast<int>(viewport()->width() / Scale()) + 1,
                      static_cast<int>(viewport()->height() / Scale()) + 1);
  for (const TPane& pane : Panes(logical)) {
    if (!pane.Clip.contains(p)) continue;
    const TLine* r = LineAt(pane.Rows, p.y());
    const TLine* c = LineAt(pane.Columns, p.x());
    // Inside the pane but past its last line: the sheet ends before the viewport does.
    if (!r || !c) return false;
    oCell = {r->Index, c->Index};
    if (const TArea* m = Sheet().Merges().At(r->Index, c->Index)) oCell = {m->Top, m->Left};
    return true;
  }
  return false;
}

void TSheetView::Focus(std::int32_t iRow, std::int32_t iColumn, bool iAdd) {
  iRow = std::clamp<std::int32_t>(iRow, 0, kLastRow);
  iColumn = std::clamp<std::int32_t>(iColumn, 0, kLastColumn);
  // Before FFocus moves, because CommitEdit writes to the focused cell.
  if (FEditor) CommitEdit();
  FFocus = FEnd = {iRow, iColumn};
  const TArea* m = Sheet().Merges().At(iRow, iColumn);
  const TArea area = m ? *m : CellArea(iRow, iColumn);
  if (iAdd)
    FAreas.push_back(area);
  else
    FAreas = {area};
  MakeVisible(FFocus);
  viewport()->update();
  emit SelectionChanged();
}

void TSheetView::ExtendTo(std::int32_t iRow, std::int32_t iColumn) {
  FEnd = {std::clamp<std::int32_t>(iRow, 0, kLastRow), std::clamp<std::int32_t>(iColumn, 0, kLastColumn)};
  // The cell may lie on any side of the focus, so the corners are put in order first.
  TArea a{std::min(FFocus.Row, FEnd.Row), std::min(FFocus.Column, FEnd.Column), std::max(FFocus.Row, FEnd.Row),
          std::max(FFocus.Column, FEnd.Column)};
  // An area cutting a merged one takes all of it, as often as that widens it again.
  for (bool grown = true; grown;) {
    grown = false;
    for (const TArea& m : Sheet().Merges().Areas()) {
      if (m.Bottom < a.Top || m.Top > a.Bottom || m.Right < a.Left || m.Left > a.Right) continue;
      const TArea b{std::min(a.Top, m.Top), std::min(a.Left, m.Left), std::max(a.Bottom, m.Bottom),
                    std::max(a.Right, m.Right)};
      if (!b.SameCells(a)) {
        a = b;
        grown = true;
      }
    }
  }
  if (FAreas.empty())
    FAreas.push_back(a);
  else
    FAreas.back() = a;
  // Follows the moving corner, not the anchor. FEnd keeps the cell asked for, not the widened
  // area's corner, so the next Shift+arrow goes on from there.
  MakeVisible(FEnd);
  viewport()->update();
  emit SelectionChanged();
}

void TSheetView::FocusInPlace(std::int32_t iRow, std::int32_t iColumn) {
  const std::int32_t top = FTop, left = FLeft;
  Focus(iRow, iColumn);
  // Focus may have scrolled to bring the whole cell into sight. Putting the old position back
  // keeps the sheet still under the pointer.
  if (top != FTop || left != FLeft) ScrollTo(top, left);
}

bool TSheetView::SelectShownCell(int iRow, int iColumn, bool iAdd) {
  if (iRow < 0 || iRow > kLastRow || iColumn < 0 || iColumn > kLastColumn) return false;
  Focus(iRow, iColumn, iAdd);
  return true;
}

void TSheetView::ClearSelection() {
  if (FReadOnly) return;
  // The cells are gathered first and cleared afterwards, so the sheet is not changed while ForEach
  // walks it. Only cells with an entry are visited, which keeps a whole selected column cheap.
  std::vector<TCell> cells;
  for (const TArea& a : FAreas)
    Sheet().ForEach(a, [&](std::int32_t r, std::int32_t c, const TCellData&) { cells.push_back({r, c}); });
  for (const TCell& c : cells) FBook->Clear(FSheet, c.Row, c.Column);
  AfterEdit();
}

void TSheetView::Move(int iRows, int iColumns, bool iExtend) {
  const auto& sheet = Sheet();
  TCell at = iExtend ? FEnd : FFocus;
  // From a merged cell a step leaves the whole area.
  if (const TArea* m = iExtend ? nullptr : sheet.Merges().At(at.Row, at.Column)) {
    if (iRows > 0) at.Row = m->Bottom;
    if (iColumns > 0) at.Column = m->Right;
  }
  // Each step skips hidden lines. At the sheet's edge the loop stops with the last cell reached,
  // so a page down near the end still moves as far as it can.
  for (int i = 0; i < std::abs(iRows); ++i) {
    const std::int32_t next = NextShown(sheet.Rows(), at.Row, iRows > 0 ? 1 : -1);
    if (next < 0 || next > kLastRow) break;
    at.Row = next;
  }
  for (int i = 0; i < std::abs(iColumns); ++i) {
    const std::int32_t next = NextShown(sheet.Columns(), at.Column, iColumns > 0 ? 1 : -1);
    if (next < 0 || next > kLastColumn) break;
    at.Column = next;
  }
  if (iExtend)
    ExtendTo(at.Row, at.Column);
  else
    Focus(at.Row, at.Column);
}

// Scrolls as little as needed to bring the cell in, row and column separately, and leaves FTop and
// FLeft alone when it is in sight already.
void TSheetView::MakeVisible(TCell iCell) {
  const TFreeze f = Freeze();
  const auto& sheet = Sheet();
  const QPoint o = Origin();
  const int height = static_cast<int>(viewport()->height() / Scale()) - o.y();
  const int width = static_cast<int>(viewport()->width() / Scale()) - o.x();
  auto follow = [](const TSizeTree& iSizes, std::int32_t iIndex, std::int32_t iFrozen, std::int32_t& ioFirst,
                   int iRoom) {
    // Frozen lines are in place whatever the scroll position.
    if (iIndex < iFrozen) return;
    const int room = iRoom - static_cast<int>(iSizes.Offset(iFrozen));
    // A line before the first one shown becomes the first. So does any line when the frozen part
    // leaves no room to compute with.
    if (iIndex < ioFirst || room <= 0) {
      ioFirst = iIndex;
      return;
    }
    const std::int64_t end = iSizes.Offset(iIndex + 1);
    if (end - iSizes.Offset(ioFirst) <= room) return;
    // The first index from which the cell's end still fits.
    std::int32_t first = iSizes.IndexAt(end - room);
    if (iSizes.Offset(first) < end - room) ++first;
    ioFirst = std::clamp(first, iFrozen, iIndex);
  };
  const std::int32_t top = FTop, left = FLeft;
  follow(sheet.Rows(), iCell.Row, f.Rows, FTop, height);
  follow(sheet.Columns(), iCell.Column, f.Columns, FLeft, width);
  if (top != FTop || left != FLeft) UpdateScrollBars();
}

void TSheetView::ScrollTo(std::int32_t iTopRow, std::int32_t iLeftColumn) {
  const TFreeze f = Freeze();
  FTop = std::clamp<std::int32_t>(iTopRow, f.Rows, kLastRow);
  FLeft = std::clamp<std::int32_t>(iLeftColumn, f.Columns, kLastColumn);
  // The editor is placed over its cell and does not scroll with it, so it is closed and its text
  // dropped.
  if (FEditor) CancelEdit();
  UpdateScrollBars();
  viewport()->update();
}

// The bars count rows and columns, not pixels, and start at the first line that is not frozen.
// They only mirror FTop and FLeft, which must be set before this is called.
void TSheetView::UpdateScrollBars() {
  const TFreeze f = Freeze();
  // Without the blockers, setting a value would come back through scrollContentsBy, which closes
  // an open editor and hides the note.
  const QSignalBlocker bv(verticalScrollBar()), bh(horizontalScrollBar());
  verticalScrollBar()->setRange(f.Rows, kLastRow);
  verticalScrollBar()->setPageStep(std::max(1, static_cast<int>(viewport()->height() / Scale()) / 20));
  verticalScrollBar()->setValue(FTop);
  horizontalScrollBar()->setRange(f.Columns, kLastColumn);
  horizontalScrollBar()->setPageStep(std::max(1, static_cast<int>(viewport()->width() / Scale()) / 64));
  horizontalScrollBar()->setValue(FLeft);
}

void TSheetView::scrollContentsBy(int, int) {
  // The distances passed in are not needed: the bars' values are row and column indexes already,
  // and the viewport is painted anew, not shifted.
  FTop = verticalScrollBar()->value();
  FLeft = horizontalScrollBar()->value();
  if (FEditor) CancelEdit();
  if (FHoverNote) FHoverNote->hide();
  viewport()->update();
}

void TSheetView::UpdateTabs() {
  // Removing and adding tabs changes the current one, and each change would call SetActiveSheet in
  // the middle of the rebuild.
  const QSignalBlocker block(FTabs);
  while (FTabs->count()) FTabs->removeTab(0);
  for (int i = 0; i < FBook->SheetCount(); ++i) {
    // A hidden sheet gets no tab, so the sheet's index goes along as the tab's data.
    if (FBook->Sheet(i).Hidden) continue;
    const int tab = FTabs->addTab(QString::fromStdString(FBook->Sheet(i).Caption()));
    FTabs->setTabData(tab, i);
    if (i == FSheet) FTabs->setCurrentIndex(tab);
  }
  resizeEvent(nullptr);
}

// Lays out the strip below the viewport and brings the scroll bars in step. The view's own methods
// call it with null whenever the tabs, the button or the strip change without a real resize.
void TSheetView::resizeEvent(QResizeEvent* iEvent) {
  if (iEvent) QAbstractScrollArea::resizeEvent(iEvent);
  const QRect v = viewport()->geometry();
  const int button = FNewSheetButton ? kTabHeight : 0;
  // The tabs take the width they ask for, but leave room for the button, which stands right after
  // them.
  const int tabs = std::min(FTabs->sizeHint().width(), std::max(0, v.width() - button));
  FTabs->setGeometry(v.left(), v.bottom() + 1, tabs, kTabHeight);
  FNewSheet->setGeometry(v.left() + tabs, v.bottom() + 1, kTabHeight, kTabHeight);
  UpdateScrollBars();
}

bool TSheetView::StartEdit(const QString& iFirst) {
  if (FReadOnly) return false;
  // Scroll first, then measure: the rectangle depends on the scroll position. It is still empty
  // for a cell in a hidden row or column, and then there is nothing to place an editor over.
  MakeVisible(FFocus);
  const QRect r = CellRect(FFocus.Row, FFocus.Column);
  if (r.isEmpty()) return false;
  // An editor already open is reused, placed and filled afresh. The event filter gives the view
  // the Enter, Tab and Escape keys before the line edit sees them.
  if (!FEditor) {
    FEditor = new QLineEdit(viewport());
    FEditor->setObjectName("CellEditor");
    FEditor->setFrame(false);
    FEditor->installEventFilter(this);
  }
  QFont f = font();
  f.setPointSizeF(f.pointSizeF() * Scale());
  FEditor->setFont(f);
  FEditor->setGeometry(r.translated(-viewport()->pos()).adjusted(1, 1, -1, -1));
  // A first text replaces the cell's content, which is how typing over a cell works; without one,
  // editing goes on from what the cell holds.
  if (!iFirst.isEmpty()) {
    FEditor->setText(iFirst);
  } else {
    // A formula as typed; a number with the user's decimal separator, as it is shown.
    const TValue value = FBook->Value(FSheet, FFocus.Row, FFocus.Column);
    if (FBook->HasFormula(FSheet, FFocus.Row, FFocus.Column))
      FEditor->setText(QString::fromStdString(FBook->FormulaText(FSheet, FFocus.Row, FFocus.Column, FR1C1)));
    else if (value.IsNumber())
      FEditor->setText(QLocale().toString(value.Number(), 'g', 17).remove(QLocale().groupSeparator()));
    else
      FEditor->setText(ShownText(value, QLocale()));
  }
  FEditor->show();
  FEditor->setFocus();
  return true;
}

// True means no edit is left open, which is also the answer when there was none, so callers can go
// on to move the focus.
bool TSheetView::CommitEdit() {
  if (!FEditor) return true;
  QString text = FEditor->text();
  // A number typed in the user's locale goes in with the workbook's "." decimals.
  bool number = false;
  const double d = QLocale().toDouble(text.trimmed(), &number);
  // With German settings "1,5" is read as 1.5 and passed on as "1.5". Text that does not read as a
  // number goes in as typed.
  if (number && !text.startsWith('=')) text = QString::fromStdString(RoundTripText(d));
  TParseError error;
  if (FR1C1 && text.startsWith('=')) {
    // Read as R1C1 from this cell, stored in the workbook's A1 form.
    TFormulaContext context = FBook->Context(FSheet, FFocus);
    context.R1C1 = true;
    TFormula formula;
    if (TFormula::Parse(text.toStdString(), context, formula, &error)) {
      context.R1C1 = false;
      text = QString::fromStdString(formula.Text(context));
    }
  }
  // A failed R1C1 parse has left its message in error, and the test on it comes first so that the
  // text does not reach SetInput. On failure the editor stays with the text, the reason being its
  // tool tip.
  if (!error.Message.empty() || !FBook->SetInput(FSheet, FFocus.Row, FFocus.Column, text.toStdString(), &error)) {
    const QString message = QString::fromStdString(error.Message);
    FEditor->setToolTip(message);
    emit EditFailed(message);
    return false;
  }
  // The editor is closed before AfterEdit emits CellsChanged, so that whoever listens finds the
  // edit finished.
  CancelEdit();
  AfterEdit();
  return true;
}

void TSheetView::CancelEdit() {
  if (!FEditor) return;
  QLineEdit* editor = FEditor;
  // Cleared first, so that anything set off by hiding the editor already sees that no edit is
  // open.
  FEditor = nullptr;
  editor->removeEventFilter(this);
  editor->hide();
  // Not deleted at once: this may run inside the event filter, while the editor's own key event is
  // still being delivered.
  editor->deleteLater();
  if (isVisible()) setFocus();
}

void TSheetView::AfterEdit() {
  // Tables of all sheets are refreshed, as a formula on another sheet may depend on the cell that
  // changed.
  for (auto& [id, model] : FModels)
    if (model) model->Changed();
  viewport()->update();
  emit CellsChanged();
}

void TSheetView::WorkbookChanged() {
  CancelEdit();
  if (FBook->SheetCount() == 0) FBook->AddSheet("Sheet1");
  // The index may have shifted when sheets were added or removed, so the active sheet is found by
  // its id. If it is still there, its scroll position and selection are kept; otherwise the view
  // starts over on the first sheet.
  const int kept = FBook->SheetIndexOfId(FSheetId);
  if (kept >= 0) {
    FSheet = kept;
  } else {
    FSheet = 0;
    FSheetId = Sheet().Id();
    FTop = Freeze().Rows;
    FLeft = Freeze().Columns;
    FFocus = FEnd = {0, 0};
    FAreas = {CellArea(0, 0)};
    emit ActiveSheetChanged(FSheet);
  }
  UpdateTabs();
  UpdateScrollBars();
  AfterEdit();
}

TSheetModel* TSheetView::Model(int iSheet) {
  if (iSheet < 0 || iSheet >= FBook->SheetCount()) return nullptr;
  const std::int32_t id = FBook->Sheet(iSheet).Id();
  for (auto& [sheetId, model] : FModels)
    if (sheetId == id && model) return model;
  auto* model = new TSheetModel(FBook, id, this);
  model->SetReadOnly(FReadOnly);
  // Edits through the table show in the view at once.
  connect(model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
  connect(model, &QAbstractItemModel::modelReset, viewport(), qOverload<>(&QWidget::update));
  FModels.emplace_back(id, model);
  return model;
}

bool TSheetView::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iObject == FEditor && iEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(iEvent);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The focus moves on only after the text was taken. A refused formula keeps both the
        // editor and the cell, and the key is swallowed either way.
        if (CommitEdit()) Move(key->modifiers() & Qt::ShiftModifier ? -1 : 1, 0, false);
        return true;
      case Qt::Key_Tab:
        if (CommitEdit()) Move(0, 1, false);
        return true;
      case Qt::Key_Backtab:
        if (CommitEdit()) Move(0, -1, false);
        return true;
      case Qt::Key_Escape: CancelEdit(); return true;
      default: break;
    }
  }
  return QAbstractScrollArea::eventFilter(iObject, iEvent);
}

void TSheetView::keyPressEvent(QKeyEvent* iEvent) {
  const bool shift = iEvent->modifiers() & Qt::ShiftModifier;
  const bool ctrl = iEvent->modifiers() & Qt::ControlModifier;
  // The rows that fit below the headers at the default height, at least one, so that Page Down
  // moves even in a very low viewport.
  const int page = std::max(
      1, static_cast<int>(viewport()->height() / Scale() - Origin().y()) / std::max(1, Sheet().Rows().DefaultSize()));
  switch (iEvent->key()) {
    case Qt::Key_Up: Move(-1, 0, shift); return;
    case Qt::Key_Down: Move(1, 0, shift); return;
    case Qt::Key_Left: Move(0, -1, shift); return;
    case Qt::Key_Right: Move(0, 1, shift); return;
    case Qt::Key_PageUp: Move(-page, 0, shift); return;
    case Qt::Key_PageDown: Move(page, 0, shift); return;
    case Qt::Key_Tab: Move(0, 1, false); return;
    case Qt::Key_Backtab: Move(0, -1, false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Move(shift ? -1 : 1, 0, false); return;
    case Qt::Key_Home:
      // Ctrl wins over Shift here: Ctrl+Home goes to the first cell and drops the selection.
      if (ctrl)
        Focus(0, 0);
      else if (shift)
        ExtendTo(FEnd.Row, 0);
      else
        Focus(FFocus.Row, 0);
      return;
    case Qt::Key_End:
      if (ctrl) {
        // An empty sheet has no used area, and the focus stays where it is. End without Ctrl does
        // nothing.
        const auto used = Sheet().UsedArea();
        if (used) shift ? ExtendTo(used->Bottom, used->Right) : Focus(used->Bottom, used->Right);
      }
      return;
    case Qt::Key_F2: StartEdit(); return;
    case Qt::Key_Delete: ClearSelection(); return;
    default: break;
  }
  if (ctrl && iEvent->key() == Qt::Key_A) {
    // Only the selection changes; the focused cell and the scroll position stay.
    FAreas = {TArea{0, 0, kLastRow, kLastColumn}};
    viewport()->update();
    emit SelectionChanged();
    return;
  }
  const QString text = iEvent->text();
  // Ctrl is left out so that shortcuts do not start an edit. When StartEdit refuses, as in a
  // read-only view, the key goes on to the base class.
  if (!text.isEmpty() && text.at(0).isPrint() && !ctrl) {
    if (StartEdit(text)) return;
  }
  QAbstractScrollArea::keyPressEvent(iEvent);
}

void TSheetView::mousePressEvent(QMouseEvent* iEvent) {
  if (iEvent->button() != Qt::LeftButton) return;
  setFocus();
  const QPoint at = iEvent->position().toPoint();
  const QPoint p(static_cast<int>(at.x() / Scale()), static_cast<int>(at.y() / Scale()));
  const QPoint o = Origin();
  const bool ctrl = iEvent->modifiers() & Qt::ControlModifier;
  TCell cell;
  // The point must lie in exactly one of the two bands, which rules out the corner, and not
  // further out than the letters and numbers, which rules out the outline bars.
  if (FHeaders && (p.x() < o.x()) != (p.y() < o.y()) && p.x() >= o.x() - kHeaderWidth &&
      p.y() >= o.y() - kHeaderHeight) {
    // A header: the whole column or row.
    const QPoint inside(p.x() < o.x() ? o.x() : p.x(), p.y() < o.y() ? o.y() : p.y());
    if (!CellAt(QPoint(qRound(inside.x() * Scale()), qRound(inside.y() * Scale())), cell)) return;
    const bool column = p.y() < o.y();
    const TArea whole =
        column ? TArea{0, cell.Column, kLastRow, cell.Column} : TArea{cell.Row, 0, cell.Row, kLastColumn};
    if (FEditor) CommitEdit();
    FFocus = column ? TCell{FTop, cell.Column} : TCell{cell.Row, FLeft};
    FEnd = column ? TCell{kLastRow, cell.Column} : TCell{cell.Row, kLastColumn};
    if (ctrl)
      FAreas.push_back(whole);
    else
      FAreas = {whole};
    viewport()->update();
    emit SelectionChanged();
    return;
  }
  if (!CellAt(at, cell)) return;
  // A hyperlink opens on Ctrl+click, or on any click where the cells cannot be edited.
  if (const std::string* link = (ctrl || FReadOnly) ? LinkAt(cell.Row, cell.Column) : nullptr) {
    Focus(cell.Row, cell.Column);
    OpenLink(QString::fromStdString(*link));
    return;
  }
  if (iEvent->modifiers() & Qt::ShiftModifier)
    ExtendTo(cell.Row, cell.Column);
  else
    Focus(cell.Row, cell.Column, ctrl);
  // Set only after a press on a plain cell: moving on from a header or a link does not stretch the
  // selection.
  FDragging = true;
}

void TSheetView::mouseMoveEvent(QMouseEvent* iEvent) {
  // There is no handler for the release, so the drag ends here, at the first move without the left
  // button.
  if (!FDragging || !(iEvent->buttons() & Qt::LeftButton)) {
    FDragging = false;
    const QPoint at = iEvent->position().toPoint();
    ShowHoverNote(at);
    // The hand where a click would follow a link.
    TCell cell;
    if ((FReadOnly || (iEvent->modifiers() & Qt::ControlModifier)) && CellAt(at, cell) && LinkAt(cell.Row, cell.Column))
      viewport()->setCursor(Qt::PointingHandCursor);
    else
      viewport()->unsetCursor();
    return;
  }
  TCell cell;
  // Moves within the same cell are left out, as each ExtendTo repaints and emits SelectionChanged.
  if (CellAt(iEvent->position().toPoint(), cell) && !(cell == FEnd)) ExtendTo(cell.Row, cell.Column);
}

void TSheetView::mouseDoubleClickEvent(QMouseEvent* iEvent) {
  TCell cell;
  if (iEvent->button() == Qt::LeftButton && CellAt(iEvent->position().toPoint(), cell)) {
    Focus(cell.Row, cell.Column);
    // Emitted in both modes and before the editor opens; in a read-only view StartEdit then
    // refuses and only the signal is left.
    emit CellDoubleClicked(cell.Row, cell.Column);
    StartEdit();
  }
}

void TSheetView::wheelEvent(QWheelEvent* iEvent) {
  if (iEvent->modifiers() & Qt::ControlModifier) {
    SetZoom(FZoom + (iEvent->angleDelta().y() > 0 ? 10 : -10));
    return;
  }
  // A usual wheel notch reports 120, which makes three rows; turning away from the user is
  // positive and scrolls up. Each step passes over hidden rows.
  const int steps = -iEvent->angleDelta().y() / 40;
  std::int32_t top = FTop;
  for (int i = 0; i < std::abs(steps); ++i) {
    const std::int32_t next = NextShown(Sheet().Rows(), top, steps > 0 ? 1 : -1);
    // Going up stops at the frozen rows, which also catches the -1 for no row left.
    if (next < Freeze().Rows || next > kLastRow) break;
    top = next;
  }
  ScrollTo(top, FLeft);
}

// Describes the sheet as the user sees it, for the test driver: texts as CellText gives them and
// rectangles in the widget's coordinates. Cells come from three sources, contents, comments and
// rules, gathered in one map so that each appears once and in row order.
QJsonObject TSheetView::ShownData() const {
  const auto& sheet = Sheet();
  QJsonArray sheets;
  for (int i = 0; i < FBook->SheetCount(); ++i)
    sheets.append(QJsonObject{{"caption", QString::fromStdString(FBook->Sheet(i).Caption())},
                              {"hidden", FBook->Sheet(i).Hidden}});
  QJsonArray selection;
  for (const TArea& a : FAreas) selection.append(QString::fromStdString(AreaTextA1(a)));
  QJsonArray names;
  for (const TName& n : FBook->Names()) {
    // A name bound to no sheet has scope -1 and is reported with an empty scope text.
    const int scope = n.ScopeSheetId == kOwnSheet ? -1 : FBook->SheetIndexOfId(n.ScopeSheetId);
    names.append(QJsonObject{{"name", QString::fromStdString(n.Caption)},
                             {"reference", QString::fromStdString(FBook->NameReference(n))},
                             {"scope", scope < 0 ? QString() : QString::fromStdString(FBook->Sheet(scope).Caption())},
                             {"dataset", QString()}});
  }
  const QLocale locale;
  // Row by row: the cells with contents, and those holding only a comment.
  std::map<TCellKey, QJsonObject> shown;
  auto add = [&](std::int32_t r, std::int32_t c, const TCellData* d) {
    const TValue value = !d ? TValue() : d->Formula ? FBook->Value(FSheet, r, c) : d->Value;
    const QRect rect = CellRect(r, c);
    QJsonValue place;
    // Left as JSON null for a cell out of sight, which tells it apart from one that can be
    // clicked.
    if (!rect.isEmpty()) place = QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
    const auto comment = sheet.Extras.Comments.find({r, c});
    const bool commented = comment != sheet.Extras.Comments.end();
    shown[{r, c}] = QJsonObject{{"ref", QString::fromStdString(ColumnLetters(c) + std::to_string(r + 1))},
                                {"text", CellText(r, c, value, d && d->Formula, locale)},
                                {"formula", QString::fromStdString(FBook->FormulaText(FSheet, r, c))},
                                {"format", QString::fromStdString(FBook->Styles().At(d ? d->Style : 0).Format)},
                                {"comment", commented ? QString::fromStdString(comment->second.Text) : QString()},
                                {"commentVisible", commented && comment->second.Visible},
                                {"rect", place}};
  };
  if (const auto used = sheet.UsedArea())
    sheet.ForEach(*used, [&](std::int32_t r, std::int32_t c, const TCellData& d) {
      // Entries with only a style are left out here; they come in below if they carry a comment or
      // a rule colours them in sight.
      if (!d.Value.IsEmpty() || d.Formula) add(r, c, &d);
    });
  for (const auto& [key, comment] : sheet.Extras.Comments)
    if (!shown.count(key)) add(key.first, key.second, sheet.Find(key.first, key.second));
  // Empty cells that a formula rule colours, as far as they are in sight (a rule may cover whole
  // columns).
  bool formulaRules = false;
  for (const TConditionalRule& rule : sheet.Rules) formulaRules = formulaRules || rule.Kind == TRuleKind::Formula;
  if (formulaRules) {
    const QSize logical(static_cast<int>(viewport()->width() / Scale()) + 1,
                        static_cast<int>(viewport()->height() / Scale()) + 1);
    for (const TPane& pane : Panes(logical))
      for (const TLine& r : pane.Rows)
        for (const TLine& c : pane.Columns)
          if (!shown.count({r.Index, c.Index}) && FBook->ConditionalStyle(FSheet, r.Index, c.Index).Matched)
            add(r.Index, c.Index, sheet.Find(r.Index, c.Index));
  }
  // What a matching rule changes: the style the cell is painted in.
  auto colorText = [](std::uint32_t iColor) {
    // "No colour" becomes null, any other colour a text such as "#217346".
    return iColor == kNoColor ? QJsonValue() : QJsonValue(QColor::fromRgb(iColor & 0xFFFFFFu).name().toUpper());
  };
  QJsonArray cells;
  for (auto& [key, cell] : shown) {
    // Only cells a rule matches get the extra entry, with the style ShownStyle gives, the same one
    // PaintPane draws with.
    if (!sheet.Rules.empty() && FBook->ConditionalStyle(FSheet, key.first, key.second).Matched) {
      const TCellData* d = sheet.Find(key.first, key.second);
      TStyle scratch;
      const TStyle& style = FBook->ShownStyle(FSheet, key.first, key.second, d ? d->Style : 0, scratch);
      cell["shown"] =
          QJsonObject{{"fill", colorText(style.FillColor)}, {"font", colorText(style.FontColor)}, {"bold", style.Bold}};
    }
    cells.append(cell);
  }
  return {{"sheet", QString::fromStdString(sheet.Caption())},
          {"sheets", sheets},
          {"focused", QString::fromStdString(ColumnLetters(FFocus.Column) + std::to_string(FFocus.Row + 1))},
          {"selection", selection},
          {"readOnly", FReadOnly},
          {"newSheetButton", FNewSheetButton},
          {"names", names},
          {"cells", cells}};
}

}  // namespace zelq::sheetview
