#pragma once
// The presenter's filter panel TIntPanel, at the far left of a worksheet, and the splitter
// beside it, TIntPanelSplitter (8 wide; dragging it sizes the panel).
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TIntPanel : public model::TComponent {
  Q_OBJECT
public:
  using TComponent::TComponent;
  // At the far left.
  void Init(model::IDesignHost& iHost) override;
  // No component of the worksheet's own classes (TInt...) lies directly on it.
  bool IsEmpty() const;
  // Only while it is empty, and no server file.
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
};

widgets::TKindDescriptor PanelKind();
widgets::TKindDescriptor PanelSplitterKind();

}  // namespace zelq::components
