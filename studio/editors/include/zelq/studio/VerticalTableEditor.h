#pragma once
// The vertical table's component editor TEditorVerticalTableForm ("Edit", on the editor frame):
// five switches of the grid on the Properties page, the table's rows on the Rows page (New from
// the table's fields by kind, Convert, Calculation; Copy, Delete and the moves; Caption, Field,
// Kind, Format, Date Calc, Date Offset, Editing, Summary and Groups cells) and its filter
// references on the Filters page. Everything writes through the worksheet's edit API; New, Copy
// and Delete go through the table's own AddRow, CopyRow and DeleteRow, which rerun an active
// table. User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

class QCheckBox;
class QToolBar;
class QToolButton;

namespace zelq::studio {

class TIntVerticalTable;

class TEditorVerticalTableForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorVerticalTableForm(TEditorContext iContext);
  // The load entry: binds the editor to the vertical table.
  void LoadVerticalTable(model::TComponent* iVerticalTable);
  TIntVerticalTable* VerticalTable() const;

  // The commands of the Rows bar.
  // A new row of that kind and field (summed), the caption the field's when empty.
  void NewRow(client::TFieldKind iKind, const QString& iField, const QString& iCaption = {});
  void CopyRow();
  void DeleteRow();

  QWidget *TabProperties, *TabRows, *TabFilters;
  QToolBar* BarRows;
  QToolButton* MenuRowsNew;
  QCheckBox *EditEditing, *EditFindPanel, *EditGridLines, *EditBorder, *EditNulls;
  TEditorGrid* GridRowsView;

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
};

}  // namespace zelq::studio
