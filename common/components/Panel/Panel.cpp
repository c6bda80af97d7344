#include "Panel/Panel.h"

#include <QFrame>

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

QWidget* MakeSplitter(TComponent& c, widgets::TWorksheetView&, QWidget* iParent) {
  auto* bar = new QFrame(iParent);
  bar->setFrameShape(QFrame::VLine);
  widgets::ApplyCommon(bar, c);
  bar->setFixedWidth(8);
  return bar;
}

}  // namespace

widgets::TKindDescriptor PanelKind() {
  TComponentClass panel{"TIntPanel", "Panel", "ioEditPaste,ioLayout", ComponentVocabulary(), Plain, true};
  Append(panel.Properties, ControlVocabulary(cfPresenter, false));
  panel.Drops = {"DropToPanel", true, true};
  panel.DesignRole = drChrome;
  return {"TIntPanel", {}, std::move(panel), MakePanel};
}

widgets::TKindDescriptor PanelSplitterKind() {
  TComponentClass splitter{"TIntPanelSplitter", "Splitter", "", ComponentVocabulary(), Plain};
  Append(splitter.Properties, ControlVocabulary(cfPresenter, false));
  splitter.DesignRole = drChrome;
  return {"TIntPanelSplitter", {}, std::move(splitter), MakeSplitter};
}

}  // namespace zelq::components
