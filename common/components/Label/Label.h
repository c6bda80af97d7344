#pragma once
// The label TIntLabel of both programs: a fixed text. The studio's shows Caption with its
// font, alignment, single border (Border) and background unless Transparent; the presenter's
// shows Text over its Color with a border of BorderWidth (0 .. 10) in BorderColor. A new label
// is centred, 14 high, filling its place; after a drop and on a double click in design mode the
// designer asks for its text.
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TIntLabel : public model::TComponent {
  Q_OBJECT
public:
  TIntLabel(const model::TComponentClass& iClass, QObject* iParent, bool iPresenter);
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool DoubleClick(model::IDesignHost& iHost) override;
  // The presenter's BorderWidth is held within 0 .. 10.
  bool SetValue(const QString& iName, const QVariant& iValue) override;
  // The text property: Caption in the studio, Text in the presenter.
  QString TextProperty() const { return FPresenter ? "Text" : "Caption"; }

private:
  bool FPresenter;
};

widgets::TKindDescriptor LabelKind();
QWidget* MakeLabelView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::components
