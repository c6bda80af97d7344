#pragma once
// The boxes an editor's grid shows on request: the group-by box above it ("GroupByBox"), which
// names the column its rows are grouped by, and the filter box below it ("FilterBox"), which
// shows the active column filter and clears it; a column's filter is chosen from its values on a
// right click on its header. The grid holds no data, so the owner refills its rows by what the
// boxes say: GroupRows lays out the group rows, each before its members, a collapsed group's
// members left out. User-interface thread only.
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelq::studio {

class TFilterRowHeader;

class TGroupByBox : public QWidget {
  Q_OBJECT
public:
  explicit TGroupByBox(QWidget* iParent = nullptr);
  // The columns that rows can be grouped by, as their headers show them.
  void SetColumns(const QStringList& iCaptions);
  // The grouping column; -1: not grouped.
  int Column() const;
  void SetColumn(int iColumn);
  QComboBox* EditGroupByColumn;

signals:
  void Changed(int iColumn);
};

class TFilterBox : public QWidget {
  Q_OBJECT
public:
  explicit TFilterBox(QWidget* iParent = nullptr);
  // Only rows whose cell of iColumn shows iValue; the box shows it as "caption = value".
  void SetFilter(int iColumn, const QString& iCaption, const QString& iValue);
  void Clear();
  // The box shows the row's conditions beside its own filter, and its clear empties them too.
  void AttachFilterRow(TFilterRowHeader& iRow);
  // The filtered column, -1 for none; its value.
  int Column() const { return FColumn; }
  QString Value() const { return FValue; }
  // A row's cell of the filtered column passes (every row passes without a filter).
  bool Passes(const QString& iCell) const { return FColumn < 0 || iCell == FValue; }
  QLabel* LabelFilter;
  QPushButton* ButtonFilterClear;

signals:
  void Changed();

private:
  void ShowText();
  int FColumn = -1;
  QString FValue;
  QString FCaption;
  TFilterRowHeader* FRow = nullptr;
};

// How a filter row's cell is held against a column's cells: the shown text holding it (any
// case), the text equal to it (any case), or the number at least it.
enum TFilterOperator { foContains, foEqual, foGreaterEqual };

// A column header with a filter row under it ("EditFilterRow1", "EditFilterRow2" ...): what is
// typed in a column's box filters that column by its operator; Escape empties the box.
class TFilterRowHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit TFilterRowHeader(QWidget* iParent = nullptr);
  void SetOperators(const std::vector<TFilterOperator>& iOperators);
  void SetFilterRowShown(bool iShown);
  bool FilterRowShown() const { return FShown; }
  QString Text(int iColumn) const;
  void SetText(int iColumn, const QString& iText);
  // Some box holds a text.
  bool Active() const;
  void Clear();
  // A row passes when each column with a text does: iText gives a cell's shown text, iNumber its
  // number (false for an empty cell). A text that is no number lets no row of a number column pass.
  bool Passes(const std::function<QString(int)>& iText, const std::function<bool(int, double&)>& iNumber) const;
  // The conditions as the filter box shows them ("Amount >= 5 and Region contains no").
  QString Describe() const;
  QSize sizeHint() const override;
  std::vector<QLineEdit*> Edits;

signals:
  void Changed();

protected:
  void updateGeometries() override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void PlaceEdits();
  std::vector<TFilterOperator> FOperators;
  bool FShown = false;
};

// Over the top of a grid's rows, the group row of the first row shown while that group row has
// scrolled out of sight ("LabelFixedGroup"). iGroupRowOf gives a row's group row (-1: none, the
// row itself for a group row).
class TFixedGroupBar : public QLabel {
  Q_OBJECT
public:
  TFixedGroupBar(QTableView& iView, std::function<int(int iRow)> iGroupRowOf);
  void SetOn(bool iOn);
  bool On() const { return FOn; }
  void Update();

private:
  QTableView& FView;
  std::function<int(int)> FGroupRowOf;
  bool FOn = false;
};

// Pin buttons in a grid's row header: the hovered row's shows while they are on (never
// otherwise); a click on a row's header reports it to be pinned or unpinned.
class TRowPins : public QObject {
  Q_OBJECT
public:
  explicit TRowPins(QHeaderView& iRows);
  void SetOn(bool iOn);
  bool On() const { return FOn; }
  // The row under the mouse, -1 for none.
  int Hot() const { return FHot; }
  static QIcon Icon();

signals:
  void Toggled(int iRow);
  void HotChanged();

protected:
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  QHeaderView& FRows;
  bool FOn = false;
  int FHot = -1;
};

// Over the top of a grid, its first rows (the pinned ones, iCount of them) once they have
// scrolled out of sight ("GridFixedRows"): read-only copies with the grid's row header, column
// widths and horizontal scroll, the other rows scrolling under them. A click on a copy's row
// header reports the row to be unpinned.
class TFixedRows : public QWidget {
  Q_OBJECT
public:
  TFixedRows(QTableView& iView, std::function<int()> iCount);
  void Update();
  // The rows copied (0 while hidden).
  int Count() const { return isHidden() ? 0 : FShown; }
  // Where a copied cell is, in the strip; column -1 for the row header.
  QRect CellRect(int iRow, int iColumn) const;
  QString Text(int iRow, int iColumn) const;

signals:
  void Unpinned(int iRow);
  // Shown, hidden or new in height.
  void Moved();

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  QTableView& FView;
  std::function<int()> FCount;
  int FShown = 0;
};

// A right click on a column header offers the column's values ("(All)" first, then each value
// once, in order) as the entries MenuFilterAll, MenuFilterValue1, MenuFilterValue2 ...; the
// chosen one becomes the box's filter. A header without a name is named GridHeader.
void OfferHeaderFilter(QHeaderView& iHeader, TFilterBox& iBox, std::function<QStringList(int iColumn)> iValues);

struct TGroupedRow {
  int Item = -1;  // the item of a member row; -1 for a group row
  QString Group;  // the group's key (of a group row and its members)
  int Count = 0;  // a group row's members
  bool Expanded = true;
  bool Footer = false;  // the row after an open group's members that holds its sums
};
// The items by their keys in groups: one group row for each key (in ascending order, any case),
// its members after it in their order unless the key is in iCollapsed; with iFooters an open
// group ends in a footer row (Item -1, its Count the members').
std::vector<TGroupedRow> GroupRows(const QStringList& iKeys, const QSet<QString>& iCollapsed, bool iFooters = false);

}  // namespace zelq::studio
