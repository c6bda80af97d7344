#pragma once
// The spark grid's editor (TEditorSparkForm, caption "Edit"), on the pages of the data views'
// editors: eleven switches of the view on the Properties page, the view's dimension columns
// (child components, one row each, in column order) on the Columns page, its spark values (the
// Values collection) on the Values page and its filter references on the Filters page.
//
// Every change goes into the view at once, through the worksheet's edit API. Moving a column
// reruns nothing; moving a value reruns an active view's request (the series' order is the
// request's). User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

namespace zelq::studio {

class TIntSparkView;

class TEditorSparkForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorSparkForm(TEditorContext iContext);
  // The load entry: the view bound, its table's fields loaded into the New lists.
  void LoadSpark(model::TComponent* iSparkView);
  TIntSparkView* SparkView() const;

  TEditorGrid* GridColumnsView = nullptr;
  TEditorGrid* GridValuesView = nullptr;

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  void BuildProperties();
  void BuildColumns();
  void BuildValues();
  void NewColumn(const QString& iField);
  // A view switch through the worksheet's edit API.
  void Write(const QString& iProperty, const QVariant& iValue);
};

}  // namespace zelq::studio
