#pragma once
// The grid kit: the item views that the data components, the editors' lists and the data
// windows of both programs show their rows in.
//
// TDataGrid is a QTableView over a flat model (the kit's models read one shared result table
// and never copy it) whose rows all have one height, so that laying out a million rows costs
// nothing: the vertical header is Fixed, no size hint is asked per row, and best-fit widths
// measure the header and at most the first 1,000 rows. Each column draws through a
// TCellDelegate of its TCellLook (a text, an arrow, a circle, a percent bar or point, a small
// spark chart, or a drawing of the caller's, with the drawing kit's figures), its header
// through TGridHeader (the drawing kit's column header with its sort mark, a row of bands above
// when bands are set). A TGridFooter, which its owner lays out right under the grid, is the row
// of totals that keeps in step with the header as columns are resized, moved and scrolled. Cells typed into commit
// their text to the grid's owner (CellCommitted), which decides what the text means; the kit's models stay read-only.
//
// User-interface thread only.
#include <QFont>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

#include "zelq/model/CellDrawing.h"

namespace zelq::widgets {

// A cell's own look in place of the column's plain one (a custom style): its ground, ink and
// font; invalid colours keep the grid's.
struct TCellStyle {
  QColor Background, Text;
  QFont Font;
};

// How one column draws its cells. Every callback may be empty.
struct TCellLook {
  model::TColumnLayout Layout = model::clText;
  model::TCellRules Rules = model::TCellRules::Presenter;
  bool Number = false;  // the figures other than text and arrows draw for numbers only
  Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
  // The colour of the text or figure; an invalid colour: the palette's text colour.
  std::function<QColor(const QModelIndex&)> Color;
  std::function<model::TArrow(const QModelIndex&)> Arrow;
  // Fills the spark of a cell (clSparkBars, clSparkLines); false: nothing is drawn.
  std::function<bool(const QModelIndex&, model::TGridSpark&)> Spark;
  // A drawing of the caller's in place of the layout's (a spark grid row's chart).
  std::function<void(QPainter&, const QRectF&, const QModelIndex&)> Paint;
  std::function<bool(const QModelIndex&)> Bold;
  // Fills the cell's own style (iBase the grid's font); false: the column's look (Bold and all).
  std::function<bool(const QModelIndex&, const QFont& iBase, TCellStyle&)> Style;
  // Group rows (the role given by GroupRole) are filled with this colour (when valid) and
  // their text drawn in its inverse.
  QColor GroupFill;
  int GroupRole = -1;
  // The number a figure is drawn for (the role; a cell without it draws no figure).
  int NumberRole = -1;
  // False: group rows draw their text alone, in the plain text colour (no figure, no threshold).
  bool FiguresInGroups = true;
};

class TCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TCellDelegate(TCellLook iLook, QObject* iParent = nullptr);
  const TCellLook& Look() const { return FLook; }
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;
  QWidget* createEditor(QWidget* iParent, const QStyleOptionViewItem& iOption,
                        const QModelIndex& iIndex) const override;
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override;
  // The model is not written: the text goes to Committed.
  void setModelData(QWidget* iEditor, QAbstractItemModel* iModel, const QModelIndex& iIndex) const override;

signals:
  void Committed(const QModelIndex& iIndex, const QString& iText);

private:
  TCellLook FLook;
};

// A caption over neighbouring columns (visual positions First .. First + Count - 1).
struct TBand {
  QString Caption;
  int First = 0, Count = 1;
};

class TGridHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit TGridHeader(QWidget* iParent = nullptr);
  // The sort mark and the text alignment of a column (by its model column).
  std::function<model::TSortMark(int)> SortMark;
  std::function<Qt::Alignment(int)> TextAlign;
  // The header text of the model; an invalid colour: the palette's text colour.
  QColor TextColor;
  void SetBands(std::vector<TBand> iBands);
  const std::vector<TBand>& Bands() const { return FBands; }
  int BandHeight() const;
  // The band over a visual column, -1 when none.
  int BandAt(int iVisual) const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void paintSection(QPainter* iPainter, const QRect& iRect, int iLogical) const override;

private:
  std::vector<TBand> FBands;
};

class TDataGrid;

// The row under the rows: one cell per column at the header's positions, placed by its owner
// right under the grid, as wide as the grid. It follows the grid's resizes, moves and scrolls.
class TGridFooter : public QWidget {
  Q_OBJECT
public:
  TGridFooter(TDataGrid& iGrid, QWidget* iParent);
  // The same under any item view with a horizontal header (a tree's).
  TGridFooter(QAbstractItemView& iView, QHeaderView& iHeader, QWidget* iParent);
  std::function<QString(int)> Text;             // by model column
  std::function<Qt::Alignment(int)> TextAlign;  // by model column; empty: left
  // The part of a model column the view shows, left and width in its viewport (columns that
  // stay put may cover others); empty: the header's section.
  std::function<QRect(int)> ColumnSpan;
  // The cell of a model column in the footer's coordinates (empty when hidden or scrolled out).
  QRect CellRect(int iColumn) const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* iEvent) override;

private:
  QPointer<QAbstractItemView> FGrid;
  QPointer<QHeaderView> FHeader;
};

class TDataGrid : public QTableView {
  Q_OBJECT
public:
  explicit TDataGrid(QWidget* iParent = nullptr);
  TGridHeader* Header() const { return FHeader; }

  int RowHeight() const;
  void SetRowHeight(int iHeight);
  // The look of a model column (a delegate of its own); ClearLooks drops them all.
  void SetLook(int iColumn, TCellLook iLook);
  void ClearLooks();
  const TCellLook* Look(int iColumn) const;
  void SetBands(std::vector<TBand> iBands);
  // Every column as wide as its header text and the texts of its first iMaxRows rows need
  // (at least iMinimum); the rows beyond are not looked at.
  void BestFitWidths(int iMaxRows = 1000, int iMinimum = 24);
  // The width a column's header and first iMaxRows rows need.
  int BestFitWidth(int iColumn, int iMaxRows = 1000) const;
  // The first row drawn at the top, -1 for none.
  int TopRow() const;

signals:
  void HeaderClicked(int iColumn);
  void CellCommitted(int iRow, int iColumn, const QString& iText);

private:
  TGridHeader* FHeader;
  std::vector<QPointer<TCellDelegate>> FLooks;
};

}  // namespace zelq::widgets
