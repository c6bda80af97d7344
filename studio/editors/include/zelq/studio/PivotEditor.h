#pragma once
// The pivot grid's component editor TEditorPivotForm ("Edit", on the editor frame): eleven
// switches of the grid on the Properties page, the pivot's fields on the Fields page (one row a
// field, in field order: New from the table's fields by kind, Convert and Calculation; Copy,
// Delete and the moves; Caption, Field, Kind, Format, Date Calc, Date Offset and Groups cells)
// and its filter references on the Filters page. A dimension becomes a dimension field, never a
// count. Where a field is shown (area, place, visibility, width, sort) is the grid's layout and
// is edited in the view or the inspector, not here; a move changes only the field order, so it
// asks the server nothing. Everything writes through the worksheet's edit API and the pivot's
// own AddField, CopyField, DeleteField and MoveField. User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

class QCheckBox;
class QToolBar;
class QToolButton;

namespace zelq::studio {

class TIntPivot;
class TIntPivotField;

class TEditorPivotForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorPivotForm(TEditorContext iContext);
  // The load entry: binds the editor to the pivot.
  void LoadPivot(model::TComponent* iPivot);
  TIntPivot* Pivot() const;

  // The commands of the Fields bar, on the focused row.
  TIntPivotField* NewField(client::TFieldKind iKind, const QString& iField, const QString& iCaption = {});
  void CopyField();
  void DeleteField();

  QWidget *TabProperties, *TabFields, *TabFilters;
  QToolBar* BarFields;
  QToolButton* MenuFieldsNew;
  std::vector<QCheckBox*> Checks;
  TEditorGrid* GridFieldsView;

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
};

}  // namespace zelq::studio
