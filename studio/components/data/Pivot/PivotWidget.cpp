// The pivot on the worksheet: the kit's pivot view fed from the component's reply, fields and
// options, its layout changes handed back to the fields.
#include <QPointer>

#include "Pivot.h"

namespace zelq::studio {

namespace {

class TPivotWidget : public pivot::TPivotView {
public:
  TPivotWidget(TIntPivot& iPivot, QWidget* iParent) : TPivotView(iParent), FPivot(&iPivot) {
    iPivot.SetShownView(this);
    connect(&iPivot, &TIntPivot::ViewChanged, this, [this] { Refresh(); });
    connect(&iPivot, &TIntPivot::FoldAll, this, [this](bool iCollapsed) {
      if (iCollapsed)
        CollapseAll();
      else
        ExpandAll();
    });
    connect(this, &TPivotView::FieldsChanged, this, [this] {
      if (FPivot) FPivot->TakeLayout(Fields());
    });
    Refresh();
  }

private:
  void Refresh() {
    if (!FPivot) return;
    Active = FPivot->IsActive();
    SetOptions(FPivot->ViewOptions());
    SetTable(FPivot->IsActive() ? FPivot->Result() : nullptr);
    SetFields(FPivot->ViewFields());
  }
  QPointer<TIntPivot> FPivot;
};

}  // namespace

pivot::TPivotView* NewPivotWidget(TIntPivot& iPivot, QWidget* iParent) { return new TPivotWidget(iPivot, iParent); }

}  // namespace zelq::studio
