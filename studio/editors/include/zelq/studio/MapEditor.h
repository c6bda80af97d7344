#pragma once
// The geographic map's editor (TEditorMapForm): the Border and Show Nulls switches on the
// Properties page, the value items on the Values page with a drawing colour each, and the
// filter references on the Filters page. A colour redraws the markers without a request; a
// moved value item reruns the map's request when it is active; a moved filter reference only
// refills its grid. User-interface thread only.
#include "zelq/studio/FieldEditorForm.h"

namespace zelq::studio {

class TIntMap;

class TEditorMapForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorMapForm(TEditorContext iContext);
  void LoadMap(model::TComponent* iMap);
  TIntMap* MapComponent() const;

  TEditorGrid* GridValuesView = nullptr;

protected:
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  void BuildProperties();
};

}  // namespace zelq::studio
