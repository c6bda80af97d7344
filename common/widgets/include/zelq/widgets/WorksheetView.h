#pragma once
// Shows a worksheet frame: one widget per component, made by a GUI registry beside the class
// registry, laid out by the components' alignments and the grid panels' cells. The view is
// rebuilt whenever the frame's components are replaced (read, undo, redo). Widgets carry the
// component's name as objectName. User-interface thread only.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "zelq/model/Frame.h"

namespace zelq::widgets {

class TWorksheetView;
using TWidgetFactory = std::function<QWidget*(model::TComponent&, TWorksheetView&, QWidget*)>;

class TGuiRegistry {
public:
  void Register(const QString& iClassName, TWidgetFactory iFactory) { FFactories[iClassName] = std::move(iFactory); }
  const TWidgetFactory* Find(const QString& iClassName) const;
  // The grid panel, the label (Caption or Text), the panel and the splitter.
  static TGuiRegistry Standard();

private:
  std::map<QString, TWidgetFactory> FFactories;
};

class TWorksheetView : public QWidget {
  Q_OBJECT
public:
  TWorksheetView(model::TFrame& iFrame, const TGuiRegistry& iRegistry, QWidget* iParent = nullptr);
  model::TFrame& Frame() const { return *FFrame; }
  // The widget of one component, made by its factory (a plain frame for an unknown class).
  QWidget* Build(model::TComponent& iComponent, QWidget* iParent);
  void Rebuild();

private:
  model::TFrame* FFrame;
  const TGuiRegistry& FRegistry;
  QPointer<QWidget> FContent;
};

}  // namespace zelq::widgets
