#pragma once
// The tree component's editor TEditorTreeForm (caption "Edit", on the editor frame): seventeen
// switches of the tree on its Properties page, its columns (shown band by band in display
// order, each row one column of the tree), its bands and its filter references. New columns come
// from the fields of the tree's server table (a dimension or converted date dimension counts its
// items, numbers sum, texts too) or, as calculations, from a caption typed in; the tree's own
// column of sums and items can be neither copied nor deleted ("Column is fixed."). Columns move
// only inside their band (a Band cell moves one into another band); bands move and go with their
// columns. Every change goes straight into the tree through the worksheet's edit API, moves
// included. User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

class QCheckBox;
class QToolButton;

namespace zelq::studio {

class TIntTree;
class TIntTreeColumn;

class TEditorTreeForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorTreeForm(TEditorContext iContext);
  void LoadTree(model::TComponent* iTree);
  TIntTree* Tree() const;

  QWidget *TabProperties, *TabColumns, *TabBands, *TabFilters;
  QToolBar *BarColumns, *BarBands;
  TEditorGrid *GridColumnsView, *GridBandsView;
  QMenu *PopupColumns, *PopupBands;
  QToolButton* MenuColumnsNew;
  std::vector<QCheckBox*> Checks;

  // The columns in the order the grid shows them (band by band, then by place in the band).
  std::vector<TIntTreeColumn*> ShownColumns() const;
  // The commands of the Columns page on the focused row.
  TIntTreeColumn* NewColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                            const QString& iCaption = {});
  void NewCalculation(bool iNumber);
  void CopyColumn();
  void DeleteColumn();
  void MoveColumn(TMoveKind iKind);
  void NewBand();
  void DeleteBand();

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
  void FillControls() override;

private:
  TIntTreeColumn* FocusedColumn() const;
  // The focused column unless it is the fixed one ("Column is fixed." then); null.
  TIntTreeColumn* ChangeableColumn();
  void Focus(const TIntTreeColumn* iColumn);
};

}  // namespace zelq::studio
