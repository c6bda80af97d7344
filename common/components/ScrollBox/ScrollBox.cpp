/*
 * Shows a plain component as a frameless scroll area, with the children laid out on an inner
 * content widget that the area scrolls.
 */
#include "ScrollBox/ScrollBox.h"

#include <QScrollArea>

#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

QWidget* MakeScrollBoxView(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  auto* box = new QScrollArea(iParent);
  widgets::ApplyCommon(box, c);
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content follows the box's size but not below its own minimum, so a taller minimum brings
  // up the vertical bar.
  box->setWidgetResizable(true);
  auto* content = new QWidget(box);
  // Comes before setWidget, because QScrollArea wants the content's layout in place when it takes
  // the widget.
  iView.LayOutChildren(c, content);
  box->setWidget(content);
  return box;
}

}  // namespace

widgets::TKindDescriptor VertScrollBoxKind() {
  TComponentClass c{"TIntVertScrollBox",
                    "Scroll Box",
                    "",
                    ComponentVocabulary(),
                    [](const TComponentClass& k, QObject* p) { return new TComponent(k, p); },
                    true};
  Append(c.Properties, ControlVocabulary(cfPresenter, false));
  return {"TIntVertScrollBox", {}, std::move(c), MakeScrollBoxView};
}

}  // namespace zelq::components
