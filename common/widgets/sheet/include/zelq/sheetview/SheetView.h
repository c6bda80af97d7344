#pragma once
// The sheet widget: one sheet of a workbook drawn cell by cell, only what is in sight, with
// its headers, grid, frozen panes, merged areas, outline bars, selection and sheet tabs. Edits
// typed into a cell go straight into the workbook, which recalculates what depends on them.
#include <QAbstractScrollArea>
#include <QAbstractTableModel>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "zelq/sheet/Workbook.h"
#include "zelq/widgets/UiTestDriver.h"

class QLabel;
class QLineEdit;
class QTabBar;
class QToolButton;

namespace zelq::sheetview {

// The text a cell shows: numbers in the user's locale, TRUE/FALSE, error literals.
QString ShownText(const sheet::TValue& iValue, const QLocale& iLocale);
// The text a value shows under a number format ("0.00", "dd.mm.yyyy"; empty: as ShownText).
QString FormattedText(const sheet::TValue& iValue, const std::string& iFormat, const QLocale& iLocale);

// One sheet as a table: the used area plus one row and column, shown texts under their number
// formats, edit texts (the formula when there is one), comments as tool tips, and edits that
// write through the workbook.
class TSheetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  TSheetModel(sheet::TWorkbook* iBook, std::int32_t iSheetId, QObject* iParent = nullptr);
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  void SetReadOnly(bool iReadOnly) { FReadOnly = iReadOnly; }
  // The workbook changed elsewhere: the size follows the used area, every shown value is asked again.
  void Changed();

private:
  int SheetIndex() const { return FBook->SheetIndexOfId(FSheetId); }
  sheet::TWorkbook* FBook;
  std::int32_t FSheetId;
  int FRows = 1, FColumns = 1;
  bool FReadOnly = false;
};

class TSheetView : public QAbstractScrollArea, public widgets::IShownData, public widgets::ISelectsCells {
  Q_OBJECT
public:
  explicit TSheetView(sheet::TWorkbook* iBook, QWidget* iParent = nullptr);
  ~TSheetView() override;

  sheet::TWorkbook& Book() { return *FBook; }
  int ActiveSheet() const { return FSheet; }
  void SetActiveSheet(int iIndex);
  // Frozen rows and columns of the active sheet stay in place while the rest scrolls.
  void SetFreeze(std::int32_t iRows, std::int32_t iColumns);
  void SetZoom(int iPercent);  // 10 … 400
  int Zoom() const { return FZoom; }
  void SetReadOnly(bool iReadOnly);
  bool ReadOnly() const { return FReadOnly; }
  void SetNewSheetButton(bool iShown);
  void SetGridLines(bool iShown);
  void SetHeaders(bool iShown);
  // The workbook's view options: the sheet tabs, zeros (off: a zero shows empty), formulas in
  // place of their results, and R1C1 (numbered column headers, formulas edited in R1C1).
  void SetTabs(bool iShown);
  void SetZeroValues(bool iShown);
  void SetShowFormulas(bool iShown);
  void SetR1C1(bool iR1C1);

  // The first scrolling row and column (the frozen ones stay above and to the left).
  void ScrollTo(std::int32_t iTopRow, std::int32_t iLeftColumn);
  std::int32_t TopRow() const { return FTop; }
  std::int32_t LeftColumn() const { return FLeft; }

  // Focuses a cell; iAdd starts another area with it, otherwise it becomes the only one.
  void Focus(std::int32_t iRow, std::int32_t iColumn, bool iAdd = false);
  // Stretches the last area from its anchor to the cell, the focus staying at the anchor.
  void ExtendTo(std::int32_t iRow, std::int32_t iColumn);
  // Focuses a cell in sight without scrolling (a drag over the sheet points at cells so).
  void FocusInPlace(std::int32_t iRow, std::int32_t iColumn);
  sheet::TCell Focused() const { return FFocus; }
  const std::vector<sheet::TArea>& Selection() const { return FAreas; }
  bool SelectShownCell(int iRow, int iColumn, bool iAdd) override;

  // The cell's rectangle in the widget's coordinates (a merged cell's whole area); empty when
  // it is out of sight.
  QRect CellRect(std::int32_t iRow, std::int32_t iColumn) const;
  // The cell under a point of the viewport; false over the headers or past the sheet.
  bool CellAt(QPoint iViewportPoint, sheet::TCell& oCell) const;

  // In-place editing: the editor over the focused cell, started with its text or iFirst.
  bool StartEdit(const QString& iFirst = {});
  // Writes the editor's text into the cell; false (the editor stays) when it is no formula.
  bool CommitEdit();
  void CancelEdit();
  QLineEdit* Editor() const { return FEditor; }

  // The workbook changed behind the view (sheets added, removed or renamed, cells set): the
  // tabs, tables and picture follow; an active sheet that is gone gives way to the first one.
  void WorkbookChanged();

  // The table of a sheet (made once, kept in step with the view's edits).
  TSheetModel* Model(int iSheet);

  // Paints the viewport's picture of the sheet in iSize device pixels (the bench's entry too).
  void Paint(QPainter& ioPainter, QSize iSize) const;
  QJsonObject ShownData() const override;

  // The comment of a cell (a merged area's comment sits on its first cell), or nullptr.
  const sheet::TComment* CommentAt(std::int32_t iRow, std::int32_t iColumn) const;
  // Follows a cell's hyperlink: http, https and mailto addresses go to the opener (the desktop's
  // by default); a place in the workbook ("Sheet2!B3", "#'My sheet'!A1:B4", "B3", a defined
  // name) is selected. Any other address (files, other schemes, other workbooks) is refused:
  // false, nothing happens.
  bool OpenLink(const QString& iAddress);
  void SetLinkOpener(std::function<void(const QUrl&)> iOpener) { FLinkOpener = std::move(iOpener); }
  // The link of a cell, or nullptr.
  const std::string* LinkAt(std::int32_t iRow, std::int32_t iColumn) const;

  // The note shown while the pointer rests on a cell whose comment is not always visible.
  QLabel* HoverNote() const { return FHoverNote; }

signals:
  void CellsChanged();
  void SelectionChanged();
  void ActiveSheetChanged(int iIndex);
  void EditFailed(const QString& iMessage);
  void NewSheetRequested();
  // A double click on a cell; a read-only view leaves it to its owner (the designer opens its editor).
  void CellDoubleClicked(std::int32_t iRow, std::int32_t iColumn);

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void resizeEvent(QResizeEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* iEvent) override;
  void wheelEvent(QWheelEvent* iEvent) override;
  void scrollContentsBy(int iDx, int iDy) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;
  bool viewportEvent(QEvent* iEvent) override;

private:
  struct TFreeze {
    std::int32_t Rows = 0, Columns = 0;
  };
  // A shown row or column: its index, where it starts (unzoomed, from the viewport's edge) and its size.
  struct TLine {
    std::int32_t Index;
    int Start, Size;
  };
  struct TPane {
    std::vector<TLine> Rows, Columns;
    QRect Clip;  // unzoomed
  };
  const sheet::TSheet& Sheet() const { return FBook->Sheet(FSheet); }
  TFreeze Freeze() const;
  double Scale() const { return FZoom / 100.0; }
  int HeaderWidth() const;
  int HeaderHeight() const;
  QPoint Origin() const;  // where the cells begin, unzoomed
  std::vector<TLine> Lines(const sheet::TSizeTree& iSizes, std::int32_t iFirst, std::int32_t iEnd, int iStart,
                           int iLimit) const;
  std::vector<TPane> Panes(QSize iLogical) const;
  void PaintPane(QPainter& ioPainter, const TPane& iPane) const;
  void PaintHeaders(QPainter& ioPainter, const std::vector<TPane>& iPanes, QSize iLogical) const;
  void PaintGroups(QPainter& ioPainter, const std::vector<TPane>& iPanes) const;
  void PaintSelection(QPainter& ioPainter, const std::vector<TPane>& iPanes) const;
  // What floats over the cells: pictures over their areas, then the notes of comments shown all the time.
  void PaintFloating(QPainter& ioPainter, const std::vector<TPane>& iPanes) const;
  void ShowHoverNote(QPoint iViewportPoint);
  QRect LogicalRect(std::int32_t iRow, std::int32_t iColumn) const;
  void Move(int iRows, int iColumns, bool iExtend);
  void MakeVisible(sheet::TCell iCell);
  void UpdateScrollBars();
  void UpdateTabs();
  void AfterEdit();
  void ClearSelection();
  std::int32_t NextShown(const sheet::TSizeTree& iSizes, std::int32_t iIndex, int iStep) const;

  sheet::TWorkbook* FBook;
  int FSheet = 0;
  std::int32_t FSheetId = 0;                           // the active sheet's id, to find it again after the tabs moved
  std::unordered_map<std::int32_t, TFreeze> FFreezes;  // by sheet id
  int FZoom = 100;
  bool FReadOnly = false, FGridLines = true, FHeaders = true, FNewSheetButton = true, FTabsShown = true;
  bool FZeroValues = true, FShowFormulas = false, FR1C1 = false;
  // The text a cell shows under the view options.
  QString CellText(std::int32_t iRow, std::int32_t iColumn, const sheet::TValue& iValue, bool iFormula,
                   const QLocale& iLocale) const;
  std::int32_t FTop = 0, FLeft = 0;
  sheet::TCell FFocus, FEnd;  // the focus stays where an area starts, FEnd is its moving corner
  std::vector<sheet::TArea> FAreas;
  bool FDragging = false;
  QLineEdit* FEditor = nullptr;
  QLabel* FHoverNote = nullptr;
  std::function<void(const QUrl&)> FLinkOpener;
  // Pictures decoded once, by their bytes' hash.
  mutable std::unordered_map<std::size_t, QImage> FImages;
  const QImage& PictureImage(const std::string& iPng) const;
  QTabBar* FTabs = nullptr;
  QToolButton* FNewSheet = nullptr;
  std::vector<std::pair<std::int32_t, QPointer<TSheetModel>>> FModels;  // by sheet id
};

}  // namespace zelq::sheetview
