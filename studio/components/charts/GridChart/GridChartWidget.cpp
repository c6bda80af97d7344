/*
 * Shows a chart view as a tool box above the kit's chart and passes the user's choices back to it.
 * Data flows one way: a selector or a click calls the view, the view emits ViewChanged, and Renew
 * reads selectors, visibility and model again from the view. A flag keeps the selectors' own
 * signals from reaching the view while Renew fills them. Positions are set by hand in Place, after
 * each renewal and each resize.
 */
#include "GridChartWidget.h"

#include <QComboBox>
#include <QToolButton>

#include "Clicks/ChartClicks.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::studio {

using model::LnStr;

namespace {

// The diagram selector's captions, in the order of the diagram names.
const QStringList& DiagramCaptions() {
  // The constructor pairs these with client::ChartDiagramNames() by index, so both lists need the
  // same length and order.
  static const QStringList captions{"Area", "Bar",          "Column",      "Line",
                                    "Pie",  "Stacked Area", "Stacked Bar", "Stacked Column"};
  return captions;
}

}  // namespace

TGridChartWidget::TGridChartWidget(TIntChartView& iView, QWidget* iParent) : QWidget(iParent), FView(&iView) {
  ToolBox = new QWidget(this);
  ToolBox->setObjectName("ToolBox");
  ToolBoxDiagram = new QComboBox(ToolBox);
  ToolBoxDiagram->setObjectName("ToolBoxDiagram");
  ToolBoxDiagram->setAccessibleName("Diagram");
  const std::vector<std::string>& names = client::ChartDiagramNames();
  // The item shows the translated caption but carries the diagram's name as data, so SetDiagram
  // gets the same name in every language.
  for (std::size_t i = 0; i < names.size(); ++i)
    ToolBoxDiagram->addItem(LnStr(DiagramCaptions()[int(i)]), QString::fromStdString(names[i]));
  ToolBoxLevel = new QComboBox(ToolBox);
  ToolBoxLevel->setObjectName("ToolBoxLevel");
  ToolBoxLevel->setAccessibleName("Data Level");
  ToolBoxCustomize = new QToolButton(ToolBox);
  ToolBoxCustomize->setObjectName("ToolBoxCustomize");
  ToolBoxCustomize->setText(LnStr("Customize"));
  ToolBoxCustomize->setAccessibleName("Customize");
  Chart = new charts::TChartView(this);
  Chart->setObjectName("ChartView");
  connect(ToolBoxDiagram, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!FRenewing && FView) FView->SetDiagram(ToolBoxDiagram->itemData(i).toString());
  });
  connect(ToolBoxLevel, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!FRenewing && FView) FView->SetLevel(i);
  });
  connect(ToolBoxCustomize, &QToolButton::clicked, this, [this] {
    if (FView)
      if (auto* holder = qobject_cast<TIntChart*>(FView->ParentComponent())) holder->Customize();
  });
  // The hit counts points as they are drawn, so the shown model translates the point into its
  // reply record before the view hears of it.
  ConnectPointClicks(*Chart, iView, [this](const charts::THit& iHit) {
    // The point's record as the shown model orders its points (a level, a sort).
    const charts::TChartModel& m = Chart->Model();
    if (FView && iHit.Series < int(m.Series.size()))
      FView->ClickRecord(m.Series[std::size_t(iHit.Series)].RecordOf(iHit.Point));
  });
  connect(&iView, &TIntChartView::ViewChanged, this, &TGridChartWidget::Renew);
  Renew();
}

void TGridChartWidget::Renew() {
  if (!FView || FRenewing) return;
  // Without the flag, clear() below would signal index -1 and send it to SetLevel as the user's
  // choice.
  FRenewing = true;
  TIntChartView& view = *FView;
  // With no active diagram the name is empty, findData gives -1 and nothing is selected.
  ToolBoxDiagram->setCurrentIndex(ToolBoxDiagram->findData(view.Diagram()));
  ToolBoxDiagram->setVisible(view.Value("ToolBox.DiagramSelector").toBool());
  ToolBoxCustomize->setVisible(view.Value("ToolBox.CustomizeButton").toBool());
  const QStringList levels = view.Levels();
  ToolBoxLevel->clear();
  ToolBoxLevel->addItems(levels);
  ToolBoxLevel->setCurrentIndex(levels.isEmpty() ? -1 : view.Level());
  ToolBoxLevel->setVisible(!levels.isEmpty());
  const QString shown = view.Value("ToolBox.Visible").toString();
  // Any value other than these two hides the tool box; tvNonEmpty shows it only while the view is
  // active.
  ToolBox->setVisible(shown == "tvAlways" || (shown == "tvNonEmpty" && view.IsActive()));
  Chart->SetModel(view.Model());
  FRenewing = false;
  Place();
}

void TGridChartWidget::resizeEvent(QResizeEvent* iEvent) {
  QWidget::resizeEvent(iEvent);
  Place();
}

void TGridChartWidget::Place() {
  int x = 2;
  const int h = ToolBoxDiagram->sizeHint().height();
  for (QWidget* w : {static_cast<QWidget*>(ToolBoxDiagram), static_cast<QWidget*>(ToolBoxLevel),
                     static_cast<QWidget*>(ToolBoxCustomize)}) {
    // isHidden() asks for the widget's own setting. isVisible() would be false for all of them
    // until the window is shown, and the first layout would skip them.
    if (w->isHidden()) continue;
    const int wide = std::max(w->sizeHint().width(), 90);
    w->setGeometry(x, 2, wide, h);
    // Widths of 120 and 60 put the first control at 2, the second, widened to 90, at 126 and the
    // next at 220.
    x += wide + 4;
  }
  const int top = ToolBox->isHidden() ? 0 : h + 4;
  ToolBox->setGeometry(0, 0, width(), top);
  Chart->setGeometry(0, top, width(), std::max(0, height() - top));
}

QWidget* MakeStudioChartView(model::TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* holder = qobject_cast<TIntChart*>(&iComponent);
  TIntChartView* view = holder ? holder->View() : nullptr;
  // A holder without a view still gets a plain widget, so the common properties have something to
  // apply to.
  QWidget* w = view ? static_cast<QWidget*>(new TGridChartWidget(*view, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace zelq::studio
