#pragma once
// The editors of the filter containers: the filter info editor TEditorFilterInfoForm (the
// list's three display switches and the filters it reports on, through the list's own add and
// delete, so that it shows the new order at once) and the table filter editor
// TEditorTableFilterForm (the filters of a table filter panel, which are components of the
// worksheet: New opens the panel's dimension choice, a dimension or tree of the database tree
// dropped on the grid makes its filter, Delete takes the filter and its column or row). Both
// stand on the editor frame. User-interface thread only.
#include "zelq/studio/FieldEditorForm.h"

class QCheckBox;

namespace zelq::model {
class TTableFilterPanel;
}

namespace zelq::studio {

class TIntFilterInfo;

class TEditorFilterInfoForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorFilterInfoForm(TEditorContext iContext);
  void LoadFilterInfo(model::TComponent* iFilterInfo);

  QWidget *TabProperties, *TabFilters;
  QCheckBox *EditBorder, *EditShowImages, *EditFiltersBold;

  bool AddFilter(const QString& iName) override;
  bool DeleteFilter(int iIndex) override;

protected:
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  TIntFilterInfo* Info() const;
};

class TEditorTableFilterForm : public TEditorForm {
  Q_OBJECT
public:
  explicit TEditorTableFilterForm(TEditorContext iContext);
  void LoadTableFilter(model::TComponent* iPanel);

  QWidget* TabFilters;
  QToolBar* BarFilters;
  TEditorGrid* GridFiltersView;
  QMenu* PopupFilters;

  // A filter for the dimension (a tree filter with iTree): refused with "Filter "%S" already
  // exists." when the panel has one, with "Dimension "%S" not in table "%S"." when the panel's
  // table does not offer the dimension; the new one is shown in the inspector.
  bool AddFilter(const QString& iDimension, const QString& iTree = {});
  // The panel's choice of dimensions; the last filter it made is shown.
  void NewFilters();
  void DeleteFilter();
  void MoveFilter(bool iUp);
  // A node of the database tree dropped on the grid (iDrop) or dragged over it: a dimension
  // or a tree.
  bool DropNode(const QMimeData& iData, bool iDrop);

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  model::TTableFilterPanel* Panel() const;
};

}  // namespace zelq::studio
