/*
 * Describes the label kind for both programs and builds the widget that shows it. LabelKind gives
 * each program its own property list under one type name, and its factories create the same
 * component with a flag for the program. That flag decides which property names the component
 * fills, asks for and limits. MakeLabelView gets only a component, so it tells the programs apart
 * by the class's properties, then turns the stored values into fill, border, font and alignment of
 * a plain text label.
 */
#include "Label/Label.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "Shared/Shared.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

const QColor kStudioBorder(0x80, 0x80, 0x80);

// The label's widget: its fill and border under the text, as both class libraries paint them.
class TLabelWidget : public QLabel {
public:
  TLabelWidget(std::optional<QColor> iFill, std::optional<QColor> iBorder, double iBorderWidth, QWidget* iParent)
      : QLabel(iParent), FFill(iFill), FBorder(iBorder), FBorderWidth(iBorderWidth) {
    // Rounded up so that the text stays clear of a fractional border: a width of 1.5 gives margins
    // of 2, and no border gives 0.
    const int inset = int(std::ceil(iBorder ? iBorderWidth : 0));
    setContentsMargins(inset, inset, inset, inset);
  }

protected:
  void paintEvent(QPaintEvent* iEvent) override {
    {
      // This painter lives in its own block because QLabel::paintEvent opens another on the same
      // widget, and only one may be active at a time. The order also puts the text over the fill
      // and border.
      QPainter p(this);
      if (FFill) p.fillRect(rect(), *FFill);
      if (FBorder) DrawBorder(p, rect(), *FBorder, FBorderWidth);
    }
    QLabel::paintEvent(iEvent);
  }

private:
  std::optional<QColor> FFill, FBorder;
  double FBorderWidth;
};

// The pointer goes into iList and holds only until that list grows; null when no name matches.
const TPropertyInfo* FindIn(const std::vector<TPropertyInfo>& iList, const QString& iName) {
  for (const TPropertyInfo& p : iList)
    if (p.Name == iName) return &p;
  return nullptr;
}

// A font row shown below Style that reads and writes the stored one; never written itself.
TPropertyInfo StyleFont(const TPropertyInfo& iStored) {
  TPropertyInfo p = iStored;
  p.Name = "Style." + iStored.Name;
  // Both functions capture the stored name by value, since the list may move its entries after
  // this returns. Reading or setting Style.Font.Size therefore reaches Font.Size, and there is no
  // second value to keep in step.
  p.Get = [name = iStored.Name](const TComponent& c) { return c.Value(name); };
  p.Set = [name = iStored.Name](TComponent& c, const QVariant& v) { return c.SetValue(name, v); };
  p.Stored = srNever;
  return p;
}

// Names that match neither test fall to left and top, which are also the defaults LabelKind
// declares: taCenter with an empty vertical name gives a centred line at the top.
Qt::Alignment StudioAlignment(const TComponent& c) {
  const QString h = c.Value(QStringLiteral("Properties.Alignment.Horz")).toString(),
                v = c.Value(QStringLiteral("Properties.Alignment.Vert")).toString();
  Qt::Alignment a = h == "taCenter" ? Qt::AlignHCenter : h == "taRightJustify" ? Qt::AlignRight : Qt::AlignLeft;
  a |= v == "taVCenter" ? Qt::AlignVCenter : v == "taBottomJustify" ? Qt::AlignBottom : Qt::AlignTop;
  return a;
}

// The same words serve both directions here: Leading means left or top, Trailing right or bottom.
// Leading has no test of its own and is reached as the remaining case.
Qt::Alignment PresenterAlignment(const TComponent& c) {
  const QString h = c.Value(QStringLiteral("TextSettings.HorzAlign")).toString(),
                v = c.Value(QStringLiteral("TextSettings.VertAlign")).toString();
  Qt::Alignment a = h == "Center" ? Qt::AlignHCenter : h == "Trailing" ? Qt::AlignRight : Qt::AlignLeft;
  a |= v == "Center" ? Qt::AlignVCenter : v == "Trailing" ? Qt::AlignBottom : Qt::AlignTop;
  return a;
}

}  // namespace

TIntLabel::TIntLabel(const TComponentClass& iClass, QObject* iParent, bool iPresenter)
    : TComponent(iClass, iParent), FPresenter(iPresenter) {}

void TIntLabel::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  SetValue(TextProperty(), LnStr("Label"));
  SetValue("Font.Size", 14);
  if (FPresenter) {
    SetValue("TextSettings.HorzAlign", "Center");
    SetValue("TextSettings.VertAlign", "Center");
    SetValue("Color", qlonglong(-1));  // opaque white
  } else {
    SetValue("Properties.Alignment.Horz", "taCenter");
    SetValue("Properties.Alignment.Vert", "taVCenter");
    SetValue("Style.BorderStyle", "ebsSingle");
    SetValue("Transparent", true);
    // A dropped label wraps; the property's own default stays off, so that a file without the
    // line reads as the label it was written from.
    SetValue("WordWrap", true);
  }
}

void TIntLabel::AfterDrop(IDesignHost& iHost, bool) {
  if (FPresenter)
    EditText(*this, iHost, "Text", "Text", "Text");
  else
    EditText(*this, iHost, "Caption", "Caption", "Caption");
}

// Goes through AfterDrop so that a drop and a double click ask for the text in the same way;
// outside design mode it returns false and asks nothing.
bool TIntLabel::DoubleClick(IDesignHost& iHost) {
  if (!iHost.DesignMode()) return false;
  AfterDrop(iHost, false);
  return true;
}

bool TIntLabel::SetValue(const QString& iName, const QVariant& iValue) {
  if (FPresenter && iName == "BorderWidth" && iValue.canConvert<double>()) {
    // The finite test comes first because std::clamp would let NaN through. 12.5 is stored as 10,
    // -3 as 0, and infinity as 0 rather than 10.
    const double w = iValue.toDouble();
    return TComponent::SetValue(iName, std::isfinite(w) ? std::clamp(w, 0.0, 10.0) : 0.0);
  }
  return TComponent::SetValue(iName, iValue);
}

QWidget* MakeLabelView(TComponent& c, widgets::TWorksheetView&, QWidget* iParent) {
  // The presenter's class declares Text and the studio's Caption, and this test alone picks the
  // branches below; a Text property added to the studio's class would switch its labels to the
  // presenter's look.
  const bool presenter = c.Class().Find(QStringLiteral("Text")) != nullptr;
  const QString text = c.Value(presenter ? "Text" : "Caption").toString();
  const QPalette palette = iParent ? iParent->palette() : QPalette();
  std::optional<QColor> fill, border;
  double width = 0;
  if (presenter) {
    fill = PresenterColor(c.Value(QStringLiteral("Color")).toLongLong());
    width = c.Value(QStringLiteral("BorderWidth")).toDouble();
    // The stored number may be negative, as a signed reading of ARGB; the mask keeps its low 32
    // bits, so -16777216 becomes 0xFF000000, opaque black. At width 0 border stays empty and
    // nothing is drawn or inset.
    if (width > 0) border = QColor::fromRgba(QRgb(c.Value(QStringLiteral("BorderColor")).toLongLong() & 0xFFFFFFFF));
  } else {
    if (!c.Value(QStringLiteral("Transparent")).toBool())
      fill = StudioColor(c.Value(QStringLiteral("Color")).toLongLong(), palette);
    if (c.Value(QStringLiteral("Style.BorderStyle")).toString() != "ebsNone") {
      border = kStudioBorder;
      width = 1;
    }
  }
  auto* label = new TLabelWidget(fill, border, width, iParent);
  // Without this a label guesses the format, and text that looks like HTML would be rendered
  // instead of shown as typed.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  widgets::ApplyCommon(label, c);
  if (QAccessible::isActive()) label->setAccessibleName(text);
  label->setWordWrap(c.Value(QStringLiteral("WordWrap")).toBool());
  label->setAlignment(presenter ? PresenterAlignment(c) : StudioAlignment(c));
  label->setFont(FontOf(c, label->font()));
  if (const auto color = ColorOf(c, "Font.Color", palette)) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, *color);
    label->setPalette(p);
  }
  return label;
}

widgets::TKindDescriptor LabelKind() {
  widgets::TKindDescriptor k{"TIntLabel", {}, {}, MakeLabelView};
  TComponentClass studio{
      "TIntLabel", "Label",
      "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout",
      ComponentVocabulary(), [](const TComponentClass& c, QObject* p) { return new TIntLabel(c, p, false); }};
  Append(studio.Properties, ControlVocabulary(cfStudio, true));
  Append(
      studio.Properties,
      {StringProperty("Caption"), BoolProperty("WordWrap"),
       IdentProperty("Properties.Alignment.Horz", "taLeftJustify", {"taLeftJustify", "taRightJustify", "taCenter"}),
       IdentProperty("Properties.Alignment.Vert", "taTopJustify", {"taTopJustify", "taBottomJustify", "taVCenter"})});
  // The inspector shows the font below Style; the worksheet keeps it as Font.
  for (const char* font : {"Font.Name", "Font.Size", "Font.Style"})
    if (const TPropertyInfo* stored = FindIn(studio.Properties, font)) studio.Properties.push_back(StyleFont(*stored));
  studio.Properties.push_back(StudioBorderStyleProperty());
  Append(studio.Properties, {BoolProperty("Transparent"), StudioBorderProperty(), StringsProperty("Help")});
  studio.Image = 107;
  studio.Palette = {"Worksheet", "Label", "Label", 302, 2, {}, "AfterDrop"};
  // The rows Style.Font.Name, Style.Font.Size and Style.Font.Style carry the names StyleFont
  // builds, so a change of its prefix has to be made here too.
  studio.InspectorList = {"Border",
                          "Caption",
                          "Help",
                          "Name",
                          "Style",
                          "Style.Font",
                          "Style.Font.Name",
                          "Style.Font.Size",
                          "Style.Font.Style",
                          "Style.Font.Style.fsBold",
                          "Style.Font.Style.fsItalic",
                          "Style.Font.Style.fsStrikeout",
                          "Style.Font.Style.fsUnderline"};
  k.Studio = std::move(studio);

  TComponentClass presenter{"TIntLabel", "Label",
                            "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditDuplicate,"
                            "ioEditClear,ioLayout,ioPopup",
                            ComponentVocabulary(),
                            [](const TComponentClass& c, QObject* p) { return new TIntLabel(c, p, true); }};
  Append(presenter.Properties, ControlVocabulary(cfPresenter, true));
  Append(presenter.Properties, MarginProperties());
  const QStringList textAligns{"Center", "Leading", "Trailing"};
  // BorderColor defaults to 0xFF000000 in its signed form, the one MakeLabelView masks back.
  Append(
      presenter.Properties,
      {StringProperty("Text"), BoolProperty("WordWrap"), IdentProperty("TextSettings.HorzAlign", "Leading", textAligns),
       IdentProperty("TextSettings.VertAlign", "Center", textAligns),
       Typed(IntegerProperty("BorderColor", qlonglong(std::int32_t(0xFF000000u))), "TAlphaColor"),
       Typed(FloatProperty("BorderWidth"), "Single")});
  presenter.Image = 13;
  presenter.Palette = {"Worksheet", "Label", "Label", 302, 2, {}, "AfterDrop"};
  presenter.InspectorList = {"BorderColor", "BorderWidth", "Color", "Name", "Text", "TextSettings"};
  k.Presenter = std::move(presenter);
  return k;
}

}  // namespace zelq::components
