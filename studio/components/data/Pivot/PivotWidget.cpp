// The pivot on the worksheet: the kit's pivot view fed from the component's reply, fields and
// options, its layout changes handed back to the fields.
#include <QPointer>

#include "PivotChart.h"
#include "zelq/charts/ChartView.h"
#include "zelq/widgets/WorksheetView.h"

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
      Tell();
    });
    connect(this, &TPivotView::SelectionChanged, this, [this] { Tell(); });
    connect(&iPivot, &TIntPivot::FoldAll, this, [this] { Tell(); });
    Refresh();
  }
  ~TPivotWidget() override {
    if (FPivot && FPivot->ShownView() == this) {
      FPivot->SetShownView(nullptr);
      Tell();
    }
  }

private:
  void Refresh() {
    if (!FPivot) return;
    Active = FPivot->IsActive();
    SetOptions(FPivot->ViewOptions());
    SetTable(FPivot->IsActive() ? FPivot->Result() : nullptr);
    SetFields(FPivot->ViewFields());
    Tell();
  }
  void Tell() {
    if (FPivot) emit FPivot->ShownChanged();
  }
  QPointer<TIntPivot> FPivot;
};

// The pivot chart's drawing: the chart kit's view of the view's model, and for the driver the
// chart's data with the name of the pivot it follows.
class TPivotChartWidget : public charts::TChartView {
public:
  TPivotChartWidget(TIntPivotChartView& iView, QWidget* iParent) : TChartView(iParent), FView(&iView) {
    connect(&iView, &TIntPivotChartView::ShownChanged, this, [this] { Renew(); });
    iView.Bind();
    Renew();
  }
  QJsonObject ShownData() const override {
    QJsonObject o = TChartView::ShownData();
    o["pivotName"] = FView ? FView->PivotName() : QString();
    return o;
  }

private:
  void Renew() {
    if (FView) SetModel(FView->Model());
  }
  QPointer<TIntPivotChartView> FView;
};

}  // namespace

pivot::TPivotView* NewPivotWidget(TIntPivot& iPivot, QWidget* iParent) { return new TPivotWidget(iPivot, iParent); }

}  // namespace zelq::studio

namespace zelq::studio {

QWidget* NewPivotChartWidget(TIntPivotChartView& iView, QWidget* iParent) {
  return new TPivotChartWidget(iView, iParent);
}

QWidget* MakePivotChartView(model::TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* holder = qobject_cast<TIntPivotChart*>(&iComponent);
  if (!holder || !holder->View()) return new QWidget(iParent);
  QWidget* chart = NewPivotChartWidget(*holder->View(), iParent);
  widgets::ApplyCommon(chart, iComponent);
  return chart;
}

}  // namespace zelq::studio
