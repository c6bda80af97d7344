#pragma once
// The value's editor (TEditorValueForm, caption "Edit"): the Border switch on the Properties
// page, the value items (the Values collection) on the Values page with their New lists from the
// table's fields, and the filter references on the Filters page. Activate makes the focused
// item the shown one: Header, Value and ColorValue all take its caption.
//
// Every change goes into the value at once, through the worksheet's edit API. Moving an item or
// a filter reference reruns nothing. User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

namespace zelq::studio {

class TIntValue;

class TEditorValueForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorValueForm(TEditorContext iContext);
  void LoadValue(model::TComponent* iValue);
  TIntValue* ValueComponent() const;

  TEditorGrid* GridValuesView = nullptr;

protected:
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  void BuildValues();
  void Activate();
};

}  // namespace zelq::studio
