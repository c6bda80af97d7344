/*
 * Defines one button kind for two programs: its property lists, its design-time edits and its
 * painted widget. ButtonKind ties them together by naming MakeButtonView as the view maker, which
 * copies the component's values into a TButtonWidget that paints from those copies. Input takes
 * another path: a press or click goes to QueueClickAction, which finds the action host through the
 * widget's parents and lets RunButtonAction read the action from the component after the event.
 * The widget holds component and view by guarded pointers, since either may be deleted first. File
 * and component drops write the component's properties, not the widget.
 */
#include "Button/Button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QTimer>
#include <utility>

#include "Button/ButtonActions.h"
#include "Image/Image.h"
#include "Shared/Shared.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

// The presenter's frame of a coloured button: one pixel of translucent grey.
const QColor kPresenterFrame = QColor::fromRgba(0xA0909090u);

// The face of both programs' buttons; a press or (on a phone) a tap runs the click action.
class TButtonWidget : public QAbstractButton {
public:
  TButtonWidget(TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent)
      : QAbstractButton(iParent), FComponent(&iComponent), FView(&iView) {
    // A tap on the phone, and on the desktop the keys (Space) and click() that no press ran.
    connect(this, &QAbstractButton::clicked, this, [this] {
      const TActionHost* host = ActionHostOf(this);
      // Reading the flag also resets it, so one press holds back one click at most. On a phone the
      // flag is ignored, because the press there queued nothing.
      const bool pressed = std::exchange(FPressRan, false);
      if (host && FComponent && (host->Phone() || !pressed)) QueueClickAction(this, *FComponent);
    });
  }
  // MakeButtonView fills in these plain fields. Changing one on a visible button needs an update()
  // call before the change shows.
  bool Presenter = false;
  bool Bordered = true;
  bool WordWrap = false;
  std::optional<QColor> Color;
  std::optional<QColor> TextColor;
  QPixmap Glyph;
  TGlyphLayout Layout = glGlyphLeft;

  QSize sizeHint() const override {
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    // The empty room puts the block around the origin, partly at negative coordinates; only its
    // size is used. A 16x16 glyph left of a 40x14 caption gives 60x16, so the hint is 76x26.
    const TGlyphPlace place = PlaceGlyph({}, Glyph.size(), text, Layout);
    const QSize content = place.Glyph.united(place.Text).size();
    return {std::max(75, content.width() + 16), std::max(25, content.height() + 10)};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (Presenter) {
      if (Color) {
        // The flat label style: the fill, the grey frame, the text.
        p.fillRect(rect(), *Color);
        DrawBorder(p, rect(), kPresenterFrame, 1);
      } else {
        PaintStudioButtonFace(p, *this, true, {});
      }
    } else {
      PaintStudioButtonFace(p, *this, Bordered, Color);
    }
    // A text colour of the button's own is kept while it is disabled; only the palette's colour
    // changes to the placeholder shade.
    p.setPen(TextColor ? *TextColor : palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    const int flags = Qt::AlignCenter | (WordWrap ? Qt::TextWordWrap : 0);
    const QRect room = rect().adjusted(4, 2, -4, -2);
    if (Glyph.isNull()) {
      p.drawText(room, flags, text());
      return;
    }
    // The caption is measured in the width the glyph leaves it.
    const bool beside = Layout == glGlyphLeft || Layout == glGlyphRight;
    // A button 100 wide has a room of 92, so a 16-pixel glyph at the side leaves 92 - 16 - 4 = 72.
    // A glyph above or below leaves the full width.
    const int width = std::max(0, room.width() - (beside ? Glyph.width() + kGlyphSpacing : 0));
    // An empty caption gets an invalid size, which PlaceGlyph treats as no caption: the glyph is
    // centred alone and the last drawText is skipped.
    const QSize textSize = text().isEmpty()
                               ? QSize()
                               : fontMetrics().boundingRect(QRect(0, 0, width, room.height()), flags, text()).size();
    const TGlyphPlace place = PlaceGlyph(room, Glyph.size(), textSize, Layout);
    if (isEnabled()) {
      p.drawPixmap(place.Glyph.topLeft(), Glyph);
    } else {
      QStyleOption option;
      option.initFrom(this);
      p.drawPixmap(place.Glyph.topLeft(), style()->generatedIconPixmap(QIcon::Disabled, Glyph, &option));
    }
    if (!textSize.isEmpty()) p.drawText(place.Text, flags, text());
  }
  void mousePressEvent(QMouseEvent* iEvent) override {
    // The press runs the action on the desktop; the click that may follow it does not again.
    FPressRan = true;
    QAbstractButton::mousePressEvent(iEvent);
    const TActionHost* host = ActionHostOf(this);
    // On a phone the clicked handler queues the action instead.
    if (!host || host->Phone() || !FComponent) return;
    // A Ctrl or Shift press taken by the designer has already set FPressRan, so the click on its
    // release does not run the action either. A view that is gone counts as not in design mode.
    const bool design = FView && FView->DesignMode();
    if (!DesignerTakesPress(design, iEvent->button(), iEvent->modifiers())) QueueClickAction(this, *FComponent);
  }

private:
  QPointer<TComponent> FComponent;
  QPointer<widgets::TWorksheetView> FView;
  bool FPressRan = false;
};

// For a grid holder that was dropped, the grid view it shows (the table's TIntTableView).
QString DroppedName(const TComponent& iDropped) {
  // The first child whose class name is the holder's plus "View" wins; without one the holder's
  // own name is used. Actions that work on the holder climb from the named view to its parent.
  for (TComponent* c : iDropped.Children())
    if (c->ClassName() == iDropped.ClassName() + "View") return c->Name();
  return iDropped.Name();
}

}  // namespace

TIntButton::TIntButton(const TComponentClass& iClass, QObject* iParent, bool iPresenter)
    : TComponent(iClass, iParent), FPresenter(iPresenter) {}

void TIntButton::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  SetValue(TextProperty(), LnStr("Button"));
  SetValue("WordWrap", true);
}

// DoubleClick calls this too. The bool is not used, so the false passed there has no effect.
void TIntButton::AfterDrop(IDesignHost& iHost, bool) {
  EditText(*this, iHost, TextProperty(), FPresenter ? "Text" : "Caption", FPresenter ? "Text" : "Caption");
}

bool TIntButton::DoubleClick(IDesignHost& iHost) {
  if (!iHost.DesignMode()) return false;
  AfterDrop(iHost, false);
  return true;
}

bool TIntButton::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkServerFile) return true;
  // The option is spelled with its "io" prefix here, while HasIntOption in DropComponent is given
  // the name without it.
  return iSource.Kind == dkComponent && iSource.Class && iSource.Class->IntOptions.contains("ioDropToButton");
}

bool TIntButton::DropFile(const QString& iPath, const QString& iCaption) {
  TFrame* frame = FrameOfComponent(this);
  // The edit object lives until the function returns, so the three property changes below fall
  // within one worksheet edit. Without a frame they are made with no edit around them.
  std::optional<TFrameEdit> edit;
  if (frame) edit.emplace(*frame);
  bool changed = ChangeProperty(*this, "Action", "baOpen");
  // ChangeProperty stands left of the || so that it runs even when an earlier change already
  // succeeded; the other way round, short-circuiting would skip it.
  changed = ChangeProperty(*this, "Parameter1", iPath) || changed;
  changed = ChangeProperty(*this, TextProperty(), iCaption) || changed;
  return changed;
}

bool TIntButton::DropComponent(const TComponent& iDropped) {
  if (!iDropped.HasIntOption("DropToButton")) return false;
  // Only the parameter changes; Action keeps its value.
  return ChangeProperty(*this, "Parameter1", FPresenter ? iDropped.Name() : DroppedName(iDropped));
}

TGlyphLayout GlyphLayoutOf(const QString& iLayout) {
  static const QStringList kLayouts{"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"};
  const int i = kLayouts.indexOf(iLayout);
  // The index is cast straight to the enum, so the names must stay in the order of TGlyphLayout:
  // "blGlyphTop" is at 2, which is glGlyphTop. An unknown or empty name gives the left side.
  return i < 0 ? glGlyphLeft : TGlyphLayout(i);
}

TGlyphPlace PlaceGlyph(const QRect& iRoom, const QSize& iGlyph, const QSize& iText, TGlyphLayout iLayout) {
  const bool glyph = !iGlyph.isEmpty(), caption = !iText.isEmpty();
  const int spacing = glyph && caption ? kGlyphSpacing : 0;
  // An invalid QSize is -1 by -1, so absent parts are set to zero to keep them from shrinking the
  // block.
  const QSize g = glyph ? iGlyph : QSize(0, 0), t = caption ? iText : QSize(0, 0);
  const bool beside = iLayout == glGlyphLeft || iLayout == glGlyphRight;
  const QSize block = beside ? QSize(g.width() + spacing + t.width(), std::max(g.height(), t.height()))
                             : QSize(std::max(g.width(), t.width()), g.height() + spacing + t.height());
  // In a 100x30 room at the origin, a 16x16 glyph right of a 40x14 caption makes a 60x16 block at
  // (20, 7): the caption goes to (20, 8), the glyph to (64, 7). A block larger than the room gets
  // a negative offset and sticks out on both sides.
  const QPoint at(iRoom.x() + (iRoom.width() - block.width()) / 2, iRoom.y() + (iRoom.height() - block.height()) / 2);
  TGlyphPlace place;
  if (beside) {
    const int glyphX = iLayout == glGlyphLeft ? at.x() : at.x() + t.width() + spacing;
    const int textX = iLayout == glGlyphLeft ? at.x() + g.width() + spacing : at.x();
    place.Glyph = QRect(QPoint(glyphX, at.y() + (block.height() - g.height()) / 2), g);
    place.Text = QRect(QPoint(textX, at.y() + (block.height() - t.height()) / 2), t);
  } else {
    const int glyphY = iLayout == glGlyphTop ? at.y() : at.y() + t.height() + spacing;
    const int textY = iLayout == glGlyphTop ? at.y() + g.height() + spacing : at.y();
    place.Glyph = QRect(QPoint(at.x() + (block.width() - g.width()) / 2, glyphY), g);
    place.Text = QRect(QPoint(at.x() + (block.width() - t.width()) / 2, textY), t);
  }
  if (!glyph) place.Glyph = QRect();
  if (!caption) place.Text = QRect();
  return place;
}

void PaintStudioButtonFace(QPainter& iPainter, QAbstractButton& iButton, bool iBordered,
                           const std::optional<QColor>& iColor) {
  if (!iBordered) {
    // The flat face looks the same whether the button is down or not.
    iPainter.fillRect(iButton.rect(), iColor ? *iColor : iButton.palette().color(QPalette::Button));
    return;
  }
  QStyleOptionButton option;
  option.initFrom(&iButton);
  // initFrom overwrites the state and does not know about the press, so this flag has to be added
  // after it.
  option.state |= iButton.isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  // The colour is only a palette entry here; how far it shows is up to the style.
  if (iColor) option.palette.setColor(QPalette::Button, *iColor);
  iButton.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &iPainter, &iButton);
}

bool DesignerTakesPress(bool iDesignMode, Qt::MouseButton iButton, Qt::KeyboardModifiers iModifiers) {
  // Outside design mode this is false for a right press too, so that press runs the action. Meta
  // counts because Qt reports the Control key as Meta on macOS.
  return iDesignMode &&
         (iButton == Qt::RightButton || (iModifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier)));
}

void QueueClickAction(QWidget* iControl, TComponent& iComponent) {
  TActionHost* host = ActionHostOf(iControl);
  if (!host) return;
  // The host is also the timer's context, so its deletion cancels the call. The component may be
  // deleted before the timer fires, hence the guarded pointer. The control itself is not captured
  // and may be gone by then.
  QTimer::singleShot(0, host, [host = QPointer<TActionHost>(host), component = QPointer<TComponent>(&iComponent)] {
    if (host && component) RunButtonAction(*host, *component);
  });
}

QWidget* MakeButtonView(TComponent& c, widgets::TWorksheetView& iView, QWidget* iParent) {
  // The program is told by a property that ButtonKind declares for the presenter's class; renaming
  // ReplaceText there would turn presenter buttons into studio ones here.
  const bool presenter = c.Class().Find("ReplaceText") != nullptr;
  auto* button = new TButtonWidget(c, iView, iParent);
  const QPalette palette = iParent ? iParent->palette() : QPalette();
  button->Presenter = presenter;
  button->setText(c.Value(presenter ? "Text" : "Caption").toString());
  widgets::ApplyCommon(button, c);
  button->setAccessibleName(button->text());
  button->Bordered = presenter || c.Value("Border").toBool();
  button->WordWrap = c.Value("WordWrap").toBool();
  button->Color =
      presenter ? PresenterColor(c.Value("Color").toLongLong()) : StudioColor(c.Value("Color").toLongLong(), palette);
  button->TextColor = ColorOf(c, "Font.Color", palette);
  if (!presenter) {
    // A glyph that cannot be read is left out; the caption still shows.
    QImage glyph;
    QString error;
    const QByteArray bytes = c.Value("Glyph").toByteArray();
    if (!bytes.isEmpty() && DecodePicture(bytes, glyph, error)) button->Glyph = QPixmap::fromImage(glyph);
    button->Layout = GlyphLayoutOf(c.Value("Layout").toString());
  }
  button->setFont(FontOf(c, button->font()));
  // The Space key reaches the button only while it has the focus, which this policy grants by Tab
  // and by click.
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

// Both classes share one name and one view maker; their factories differ in the flag that becomes
// FPresenter.
widgets::TKindDescriptor ButtonKind() {
  widgets::TKindDescriptor k{"TIntButton", {}, {}, MakeButtonView};
  TComponentClass studio{
      "TIntButton", "Button",
      "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,"
      "ioOverview",
      ComponentVocabulary(), [](const TComponentClass& c, QObject* p) { return new TIntButton(c, p, false); }};
  // The control's font; its colour is the button's own Color below.
  std::vector<TPropertyInfo> control = ControlVocabulary(cfStudio, true);
  // The entry is removed by position, so this depends on the order in which ControlVocabulary
  // returns its list, and the list must not be empty.
  control.pop_back();
  Append(studio.Properties, control);
  // Its picture beside the caption, kept as the worksheet text holds it.
  TPropertyInfo glyph;
  glyph.Name = "Glyph";
  glyph.Kind = pkBinary;
  glyph.Default = QByteArray();
  Append(studio.Properties,
         {Typed(glyph, "TBitmap"),
          Typed(IdentProperty("Layout", "blGlyphLeft", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}),
                "TButtonLayout")});
  // An Action takes effect only if the program's table in ButtonActions.cpp has a row of exactly
  // that name; RunButtonAction ignores others silently.
  Append(studio.Properties, {StringProperty("Caption"), BoolProperty("WordWrap"), BoolProperty("Border", true),
                             Typed(IntegerProperty("Color", 536870912), "TColor"),
                             Typed(IdentProperty("Action", "baNone", StudioButtonActions()), "TButtonAction"),
                             StringProperty("Parameter1"), StringProperty("Parameter2"), BoolProperty("ReplaceCaption"),
                             StringsProperty("Help")});
  studio.Image = 201;
  studio.Palette = {"Navigation", "Button", "Button", 400, 0, {}, "AfterDrop"};
  studio.InspectorList = model::StudioListColumn("TIntButton");
  k.Studio = std::move(studio);

  TComponentClass presenter{"TIntButton", "Button",
                            "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditDuplicate,"
                            "ioEditClear,ioLayout,ioOverview,ioPopup",
                            ComponentVocabulary(),
                            [](const TComponentClass& c, QObject* p) { return new TIntButton(c, p, true); }};
  // Unlike the studio's, this control list is taken whole.
  Append(presenter.Properties, ControlVocabulary(cfPresenter, true));
  Append(presenter.Properties, MarginProperties());
  const QStringList textAligns{"Center", "Leading", "Trailing"};
  Append(
      presenter.Properties,
      {StringProperty("Text"), BoolProperty("WordWrap"), IdentProperty("TextSettings.HorzAlign", "Center", textAligns),
       IdentProperty("TextSettings.VertAlign", "Center", textAligns),
       Typed(IdentProperty("Action", "baNone", PresenterButtonActions()), "TButtonAction"),
       StringProperty("Parameter1"), StringProperty("Parameter2"), BoolProperty("ReplaceText")});
  presenter.Image = 42;
  presenter.Palette = {"Navigation", "Button", "Button", 400, 0, {}, "AfterDrop"};
  presenter.InspectorList = model::PresenterListColumn("TIntButton");
  k.Presenter = std::move(presenter);
  return k;
}

}  // namespace zelq::components
