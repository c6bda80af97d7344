#pragma once
// The boxes an editor's grid shows on request: the group-by box above it ("GroupByBox"), which
// names the column its rows are grouped by, and the filter box below it ("FilterBox"), which
// shows the active column filter and clears it; a column's filter is chosen from its values on a
// right click on its header. The grid holds no data, so the owner refills its rows by what the
// boxes say: GroupRows lays out the group rows, each before its members, a collapsed group's
// members left out. User-interface thread only.
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QHeaderView;
class QLabel;
class QPushButton;

namespace zelq::studio {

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
  int FColumn = -1;
  QString FValue;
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
};
// The items by their keys in groups: one group row for each key (in ascending order, any case),
// its members after it in their order unless the key is in iCollapsed.
std::vector<TGroupedRow> GroupRows(const QStringList& iKeys, const QSet<QString>& iCollapsed);

}  // namespace zelq::studio
