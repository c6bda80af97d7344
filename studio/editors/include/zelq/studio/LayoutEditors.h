#pragma once
// The editors of the layout containers: the grid layout editor TEditorGridForm (the column and
// row definitions of a grid panel: size style and value) and the page control editor
// TEditorPageControlForm (its pages: caption and tab visibility, new pages with their own grid).
// Both stand on the editor frame (EditorForm.h). User-interface thread only.
#include "zelq/studio/EditorForm.h"

namespace zelq::studio {

class TEditorGridForm : public TEditorForm {
  Q_OBJECT
public:
  explicit TEditorGridForm(TEditorContext iContext);
  // Binds the editor to a grid panel.
  void LoadGrid(model::TComponent* iGrid);

  QWidget *TabColumns, *TabRows;
  QToolBar *BarColumns, *BarRows;
  TEditorGrid *GridColumnsView, *GridRowsView;
  QMenu *PopupColumns, *PopupRows;

  // The commands of the Columns (iColumns) or Rows page.
  void NewItem(bool iColumns);
  void DeleteItem(bool iColumns);
  void SamePercentValue(bool iColumns);

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  QString CollectionOf(const TEditorGrid& iGrid) const;
  void BuildPage(bool iColumns);
  QVariantList Items(bool iColumns) const;
  bool Store(bool iColumns, const QVariantList& iItems);
};

// True when the items hold at least one percent item and all percent items have the same value
// (exactly); items of other styles do not count.
bool EqualShares(const QVariantList& iItems);

class TEditorPageControlForm : public TEditorForm {
  Q_OBJECT
public:
  explicit TEditorPageControlForm(TEditorContext iContext);
  void LoadPageControl(model::TComponent* iPageControl);

  TEditorGrid* GridPagesView;
  QToolBar* BarPages;
  QMenu* PopupPages;

  // "New": the caption asked for first; a page captioned iCaption, made the active page.
  void NewPage();
  void NewPage(const QString& iCaption);
  void DeletePage();

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  std::vector<model::TComponent*> Pages() const;
};

}  // namespace zelq::studio
