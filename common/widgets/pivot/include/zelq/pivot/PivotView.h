#pragma once
// The pivot grid's view: the filter area on top, the data and column areas over the column
// headers, the row area over the row headers, and the cross table of the engine's sums. Field
// header buttons are dragged between the areas (a click sorts, the arrow opens the list of
// values to keep), groups collapse and expand by their marks, cells are selected alone, by
// Ctrl and by Shift. Only the visible lines and cells are painted; a move, a sort or a filter
// regroups without any request. For the test driver the view tells what it draws ("data").
// User-interface thread only.
#include <QAbstractScrollArea>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "zelq/pivot/PivotEngine.h"
#include "zelq/widgets/UiTestDriver.h"

class QDialog;

namespace zelq::pivot {

struct TPivotViewField {
  QString Name;  // the component's name of the field
  QString Caption;
  TPivotField Engine;
  int Width = 90;
  QString Format;  // the numbers' display pattern of a data field ("#,##0")
  // A data field whose zeros stand for no value: a cell summing to 0 shows empty.
  bool ZeroEmpty = false;
  bool operator==(const TPivotViewField&) const = default;
};

// A shown line of an axis: a group's values, a group's total or the grand total.
struct TPivotLine {
  enum TKind { lkValue, lkTotal, lkGrand };
  TKind Kind = lkValue;
  int Node = 0;               // the group of the axis (0: the grand total)
  int Data = -1;              // columns: the data field shown in it
  std::vector<QString> Path;  // the shown texts from the outermost group
  bool Collapsed = false;     // a value line of a group whose members are folded into it
  bool operator==(const TPivotLine&) const = default;
};

struct TPivotOptions {
  bool RowGrandTotals = true, ColumnGrandTotals = true;
  bool RowTotals = true, ColumnTotals = true;  // the groups' totals
  bool TotalsNear = false;                     // before their groups, else after them
  bool Nulls = true;                           // else cells without a sum show empty, as 0 does
};

class TPivotView : public QAbstractScrollArea, public widgets::IShownData, public widgets::IDragSource {
  Q_OBJECT
public:
  explicit TPivotView(QWidget* iParent = nullptr);
  ~TPivotView() override;

  void SetTable(std::shared_ptr<const client::TCommandTable> iTable);
  const client::TCommandTable* Table() const { return FEngine.Table(); }
  void SetFields(std::vector<TPivotViewField> iFields);
  const std::vector<TPivotViewField>& Fields() const { return FFields; }
  void SetOptions(const TPivotOptions& iOptions);
  const TPivotOptions& Options() const { return FOptions; }
  const TPivotEngine& Engine() const { return FEngine; }

  // As the user does them; each tells FieldsChanged.
  void MoveField(int iField, TPivotArea iArea, int iAreaIndex);
  // A field dropped at a point of the areas: its area and place there; false elsewhere.
  bool DropField(int iField, const QPoint& iAt);
  void SetSort(int iField, TPivotSort iSort);
  void SetShown(int iField, std::vector<std::string> iShown);
  // A group of the rows (or the columns) folded or opened; ExpandAll and CollapseAll all of them.
  void SetCollapsed(bool iColumns, int iNode, bool iCollapsed);
  void ExpandAll();
  void CollapseAll();

  const std::vector<TPivotLine>& RowLines() const { return FRowLines; }
  const std::vector<TPivotLine>& ColumnLines() const { return FColumnLines; }
  // The sum a cell shows; NaN for none.
  double CellValue(int iRow, int iColumn) const;
  QString CellText(int iRow, int iColumn) const;
  // Selected cells as (row line, column line), in order.
  std::vector<std::pair<int, int>> Selection() const;
  void SelectCell(int iRow, int iColumn, bool iAdd);
  // The distinct shown values of a field, sorted without case (the check list's entries).
  std::vector<std::string> FieldValues(int iField) const;

  // Geometry (viewport coordinates) for the driver and the tests.
  QRect FieldRect(int iField) const;
  QRect AreaRect(TPivotArea iArea) const;
  QRect CellRect(int iRow, int iColumn) const;
  QRect LineRect(bool iColumns, int iLine) const;
  QJsonObject ShownData() const override;
  // The field header under a point of the widget, as a drag of it carries it (the driver's drag).
  QMimeData* DragMimeData(const QPoint& iAt) override;

  // The component's state, as the driver reads it.
  bool Active = false;
  // In place of the values list's modal loop (tests): the dialog is handed over unshown.
  std::function<int(QDialog&)> ShowDialog;

signals:
  // A user's move, sort, filter, fold or width change: the worksheet changed.
  void FieldsChanged();
  void SelectionChanged();

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void resizeEvent(QResizeEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseReleaseEvent(QMouseEvent* iEvent) override;
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;
  void scrollContentsBy(int iDx, int iDy) override;

private:
  void Rebuild();
  void BuildLines();
  void Relayout();
  std::vector<int> AreaFields(TPivotArea iArea) const;
  // The area and the place in it that a point of the header part falls on.
  bool DropPlace(const QPoint& iAt, TPivotArea& oArea, int& oIndex) const;
  int FieldAt(const QPoint& iAt) const;
  bool ArrowAt(int iField, const QPoint& iAt) const;
  bool MarkAt(const QPoint& iAt, bool& oColumns, int& oLine) const;
  bool CellAt(const QPoint& iAt, int& oRow, int& oColumn) const;
  void OpenValues(int iField);
  QString PathKey(const data::TGroupTree& iTree, int iNode) const;
  QString Shown(const data::TGroupTree& iTree, int iNode, int iField) const;
  int RowHeaderWidth() const;
  int HeaderHeight() const;
  int ColumnWidth(int iColumn) const;

  TPivotEngine FEngine;
  std::shared_ptr<const client::TCommandTable> FTable;
  std::vector<TPivotViewField> FFields;
  TPivotOptions FOptions;
  std::vector<TPivotLine> FRowLines, FColumnLines;
  std::vector<int> FColumnLeft;                         // each column line's left edge in the cells' part, and the end
  std::set<QString> FCollapsedRows, FCollapsedColumns;  // groups by their paths
  std::set<std::pair<int, int>> FSelected;
  std::pair<int, int> FAnchor{-1, -1};
  int FPressedField = -1;
  QPoint FPressAt;
};

}  // namespace zelq::pivot
