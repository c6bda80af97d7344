/*
 * Provides the presenter's side panel and the splitter that resizes it. During a drag only the
 * neighbour's widget changes width; on release the splitter looks up the component of the same
 * name in the worksheet's frame and writes Width there once. Press, move and release share
 * FTarget, which is null when no drag is running.
 */
#include "Panel/Panel.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPointer>

#include "Shared/Shared.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

TComponent* Plain(const TComponentClass& c, QObject* p) { return new TComponent(c, p); }

QWidget* MakePanel(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  auto* panel = new QFrame(iParent);
  panel->setFrameShape(QFrame::StyledPanel);
  widgets::ApplyCommon(panel, c);
  iView.LayOutChildren(c, panel);
  return panel;
}

// The splitter: dragging it sizes the control it lies against (its left neighbour), never
// itself; the new width is an edit of that control when the mouse is let go, so that one drag
// is one undo step.
class TSplitterWidget : public QFrame {
public:
  // The view is held by a guarded pointer, because the release handler still needs it and must
  // notice when it is gone.
  TSplitterWidget(widgets::TWorksheetView& iView, QWidget* iParent) : QFrame(iParent), FView(&iView) {
    setFrameShape(QFrame::VLine);
    setCursor(Qt::SplitHCursor);
  }

protected:
  // Positions are taken in global coordinates: the splitter itself moves as its neighbour grows,
  // so local ones would shift under the mouse.
  void mousePressEvent(QMouseEvent* iEvent) override {
    if (iEvent->button() != Qt::LeftButton) return QFrame::mousePressEvent(iEvent);
    FTarget = Neighbour();
    FStart = iEvent->globalPosition().toPoint().x();
    FWidth = FTarget ? FTarget->width() : 0;
  }
  void mouseMoveEvent(QMouseEvent* iEvent) override {
    if (FTarget) FTarget->setFixedWidth(NewWidth(iEvent));
  }
  void mouseReleaseEvent(QMouseEvent* iEvent) override {
    if (!FTarget || !FView) return;
    const int width = NewWidth(iEvent);
    // Found by name, which is why Neighbour passes over widgets without one.
    TComponent* target = FView->Frame().FindComponent(FTarget->objectName());
    // Cleared before the property is written, so nothing the change sets off finds a drag still
    // running.
    FTarget = nullptr;
    if (target) FView->Frame().SetProperty(*target, "Width", qlonglong(width));
  }

private:
  // With a start width of 200 and a press at x 500, moving to 530 gives 230 and moving to 250
  // gives 0, not -50. In a parent 1000 wide the 8 wide splitter leaves at most 992. The inner max
  // keeps the upper bound from falling below 0, which std::clamp does not allow.
  int NewWidth(QMouseEvent* iEvent) const {
    const int room = parentWidget() ? parentWidget()->width() - width() : 0;
    return std::clamp(FWidth + iEvent->globalPosition().toPoint().x() - FStart, 0, std::max(0, room));
  }
  // The sibling whose right edge touches the splitter's left edge.
  QWidget* Neighbour() const {
    if (!parentWidget()) return nullptr;
    // QRect::right() is left + width - 1, hence the + 1: a panel at 0 with width 200 ends at 199
    // and touches a splitter at 200.
    for (QWidget* w : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != this && w->isVisible() && w->geometry().right() + 1 == geometry().left() && !w->objectName().isEmpty())
        return w;
    return nullptr;
  }
  QPointer<widgets::TWorksheetView> FView;
  QPointer<QWidget> FTarget;
  int FStart = 0, FWidth = 0;
};

QWidget* MakeSplitter(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  auto* bar = new TSplitterWidget(iView, iParent);
  widgets::ApplyCommon(bar, c);
  // Set after ApplyCommon so that the bar's width does not depend on the component's stored size.
  bar->setFixedWidth(8);
  return bar;
}

}  // namespace

void TIntPanel::Init(IDesignHost&) { SetValue("Align", "alMostLeft"); }

// Goes by the class name's prefix, in either case. Other children do not count, so a panel may
// have children and still be empty.
bool TIntPanel::IsEmpty() const {
  for (const TComponent* c : Children())
    if (c->ClassName().toUpper().startsWith("TINT")) return false;
  return true;
}

bool TIntPanel::AcceptsDrop(const TDropSource& iSource) const {
  return IsEmpty() && iSource.Kind != dkServerFile && TComponent::AcceptsDrop(iSource);
}

widgets::TKindDescriptor PanelKind() {
  TComponentClass panel{"TIntPanel",
                        "Panel",
                        "ioEditPaste,ioLayout",
                        ComponentVocabulary(),
                        [](const TComponentClass& c, QObject* p) { return new TIntPanel(c, p); },
                        true};
  Append(panel.Properties, ControlVocabulary(cfPresenter, false));
  panel.Image = 67;
  panel.Drops = {"DropToPanel", false, true};
  panel.DesignRole = drChrome;
  return {"TIntPanel", {}, std::move(panel), MakePanel};
}

// The component is a plain TComponent; the dragging lives entirely in the widget that MakeSplitter
// builds.
widgets::TKindDescriptor PanelSplitterKind() {
  TComponentClass splitter{"TIntPanelSplitter", "Splitter", "", ComponentVocabulary(), Plain};
  Append(splitter.Properties, ControlVocabulary(cfPresenter, false));
  splitter.DesignRole = drChrome;
  return {"TIntPanelSplitter", {}, std::move(splitter), MakeSplitter};
}

}  // namespace zelq::components
