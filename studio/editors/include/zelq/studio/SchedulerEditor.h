#pragma once
// The scheduler's editor TEditorSchedulerForm (caption "Edit", on the editor frame): the Border
// switch on the Properties page, the field items (the Fields collection) on the Fields page and
// the filter references on the Filters page. New fields come from the fields of the scheduler's
// server table as they are (a dimension stays a dimension, numbers and texts are summed) or, as
// calculations, from a caption typed in; Copy asks for the new item's caption. Which field gives
// an event's start, finish and the rest is not set here but by the role rows of the inspector;
// a caption renamed in the grid takes those roles along.
//
// Every change goes into the scheduler at once, through the worksheet's edit API; moving a field
// or a filter reference asks the server nothing. User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

class QToolButton;

namespace zelq::studio {

class TIntScheduler;

class TEditorSchedulerForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorSchedulerForm(TEditorContext iContext);
  void LoadScheduler(model::TComponent* iScheduler);
  TIntScheduler* Scheduler() const;

  QWidget *TabProperties, *TabFields, *TabFilters;
  QToolBar* BarFields;
  TEditorGrid* GridFieldsView;
  QMenu* PopupFields;
  QToolButton* MenuFieldsNew;

  // The commands of the Fields page on the focused row.
  void NewField(client::TFieldKind iKind, const QString& iField, const QString& iCaption = {});
  void NewCalculation(bool iNumber);
  void CopyField();
  void DeleteField();

protected:
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
};

}  // namespace zelq::studio
