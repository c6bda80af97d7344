#pragma once
// The button TIntButton of both programs: a press runs its click action (Action, Parameter1,
// Parameter2; ButtonActions.h) on the worksheet it lies on. The studio's face is the platform's
// push button while Border is on and a flat fill of its Color (or the skin's content colour)
// without a frame while it is off; the presenter's is the platform's push button until it has a
// Color, then a flat fill in that colour inside a one-pixel frame of translucent grey (A0909090).
// The studio's draws its Glyph (PNG bytes) beside the caption on the side its Layout names, the
// platform's greyed form of it while disabled. A press runs the action unless the designer takes it (a right press,
// Ctrl or Shift in design mode); on a phone the tap does. After a drop, and on a double click in design mode, the
// designer asks for its caption. A worksheet file dropped on it makes it open that worksheet; a
// component that may be dropped on buttons becomes its Parameter1.
#include <QAbstractButton>
#include <QColor>
#include <QRect>
#include <optional>

#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TIntButton : public model::TComponent {
  Q_OBJECT
public:
  TIntButton(const model::TComponentClass& iClass, QObject* iParent, bool iPresenter);
  bool Presenter() const { return FPresenter; }
  // Caption in the studio, Text in the presenter.
  QString TextProperty() const { return FPresenter ? "Text" : "Caption"; }
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool DoubleClick(model::IDesignHost& iHost) override;
  // A worksheet file of the server, or a component whose options hold ioDropToButton.
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // The drops, as one edit of the worksheet each: a file makes an open-worksheet button captioned
  // with the file's name; a component becomes Parameter1 (the studio names a grid holder's view).
  bool DropFile(const QString& iPath, const QString& iCaption);
  bool DropComponent(const model::TComponent& iDropped);

private:
  bool FPresenter;
};

// The sides a studio button's Glyph takes beside its caption (Layout).
enum TGlyphLayout { glGlyphLeft, glGlyphRight, glGlyphTop, glGlyphBottom };
TGlyphLayout GlyphLayoutOf(const QString& iLayout);
// The pixels between the glyph and the caption.
inline constexpr int kGlyphSpacing = 4;
struct TGlyphPlace {
  QRect Glyph;
  QRect Text;
};
// The glyph and the caption as one block centred in iRoom, the glyph on its side and the
// spacing between them; without a caption the glyph alone is centred, without a glyph the
// caption takes the room. iText is the caption's size in the width it is given.
TGlyphPlace PlaceGlyph(const QRect& iRoom, const QSize& iGlyph, const QSize& iText, TGlyphLayout iLayout);

// The studio's button face (of buttons and of the filter buttons): the platform's push button
// when bordered, else a flat fill of iColor (none: the palette's button colour) without a frame.
void PaintStudioButtonFace(QPainter& iPainter, QAbstractButton& iButton, bool iBordered,
                           const std::optional<QColor>& iColor);

widgets::TKindDescriptor ButtonKind();
QWidget* MakeButtonView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

// What a press on a control with a click action does: in design mode a right press or one
// with Ctrl or Shift belongs to the designer; every other press (on a phone: the tap) runs the
// action once the event has been handled, so that an action that closes the worksheet does
// not free the control under its own handler.
bool DesignerTakesPress(bool iDesignMode, Qt::MouseButton iButton, Qt::KeyboardModifiers iModifiers);
void QueueClickAction(QWidget* iControl, model::TComponent& iComponent);

}  // namespace zelq::components
