/*
 * Turns stored property values into Qt colours, fonts and borders, and carries out the small edits
 * that the components' designer hooks ask for. One set of functions serves both programs: ColorOf
 * and FontOf look at the declared type of a colour property to learn which form the values have.
 * Edits go through ChangeProperty, which finds the owning frame with FrameOfComponent, except for
 * TakeFileDrop, which opens its own edit scope.
 */
#include "Shared/Shared.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "zelq/client/Colors.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/QueryComponent.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

// The studio's system colours by the index its worksheets store, taken from the running palette
// so that they follow the skin.
QColor SystemColor(unsigned iIndex, const QPalette& p) {
  switch (iIndex) {
    case 5: return p.color(QPalette::Base);              // clWindow
    case 6: return p.color(QPalette::Shadow);            // clWindowFrame
    case 7: return p.color(QPalette::Text);              // clMenuText
    case 8: return p.color(QPalette::WindowText);        // clWindowText
    case 13: return p.color(QPalette::Highlight);        // clHighlight
    case 14: return p.color(QPalette::HighlightedText);  // clHighlightText
    case 15: return p.color(QPalette::Button);           // clBtnFace
    case 16: return p.color(QPalette::Mid);              // clBtnShadow
    case 17: return p.color(QPalette::PlaceholderText);  // clGrayText
    case 18: return p.color(QPalette::ButtonText);       // clBtnText
    case 20: return p.color(QPalette::Light);            // clBtnHighlight
    case 23: return p.color(QPalette::ToolTipText);      // clInfoText
    case 24: return p.color(QPalette::ToolTipBase);      // clInfoBk
    // An index without a case still yields a colour, the window's, and not an empty result.
    default: return p.color(QPalette::Window);
  }
}

}  // namespace

std::optional<QColor> StudioColor(qlonglong iValue, const QPalette& iPalette) {
  // The mask makes signed and unsigned forms equal: -16777211 and 0xFF000005 both become the
  // system colour with index 5.
  const auto v = std::uint32_t(iValue & 0xFFFFFFFF);
  // Must come before the plain colour below, which would read the default value 0x20000000 as
  // black.
  if (v == client::kColorDefault || v == client::kColorNone) return std::nullopt;
  // From here the low byte is an index, not a red part. Without the system mark, 0x000000FF is
  // pure red.
  if ((v >> 24) == 0xFF) return SystemColor(v & 0xFF, iPalette);
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

std::optional<QColor> PresenterColor(qlonglong iValue) {
  const auto v = std::uint32_t(iValue & 0xFFFFFFFF);
  // Only this exact value counts as not set; 0 is returned as a fully transparent colour.
  if (v == 0xFF000000u) return std::nullopt;
  return QColor::fromRgba(v);
}

std::optional<QColor> ColorOf(const TComponent& iComponent, const QString& iProperty, const QPalette& iPalette) {
  const model::TPropertyInfo* info = iComponent.Class().Find(iProperty);
  if (!info) return std::nullopt;
  // An unknown property has already returned empty, so the value is read only when the class has
  // it.
  const qlonglong v = iComponent.Value(iProperty).toLongLong();
  return model::TypeNameOf(*info) == "TAlphaColor" ? PresenterColor(v) : StudioColor(v, iPalette);
}

QFont FontOf(const TComponent& c, const QFont& iBase) {
  QFont font = iBase;
  const QString name = c.Value(QStringLiteral("Font.Name")).toString();
  if (!name.isEmpty()) font.setFamily(name);
  const QStringList style = c.Value(QStringLiteral("Font.Style")).toStringList();
  // The four style flags are set either way, so a bold iBase turns plain when Font.Style lacks
  // fsBold. The family, in contrast, is kept when no name is stored.
  font.setBold(style.contains("fsBold"));
  font.setItalic(style.contains("fsItalic"));
  font.setUnderline(style.contains("fsUnderline"));
  font.setStrikeOut(style.contains("fsStrikeOut"));
  const qlonglong size = c.Value(QStringLiteral("Font.Size")).toLongLong();
  const int held = int(std::clamp<qlonglong>(size < 0 ? -size : size, 4, 400));
  // The type of Font.Color tells the program. In the studio 10 gives 10 points and -13 gives 13
  // pixels; in the presenter 12 gives 12 pixels and 2 is raised to 4. A class without Font.Color
  // is measured in pixels.
  const bool points = c.Class().Find(QStringLiteral("Font.Color")) &&
                      model::TypeNameOf(*c.Class().Find(QStringLiteral("Font.Color"))) == "TColor";
  if (size > 0 && points)
    font.setPointSize(held);
  else if (size != 0)
    font.setPixelSize(held);
  return font;
}

void DrawBorder(QPainter& iPainter, const QRect& iRect, const QColor& iColor, double iWidth) {
  if (iWidth <= 0 || iRect.isEmpty()) return;
  // Limits the pen to half the shorter side, so that the inset rectangle below never gets a
  // negative size.
  const double w = std::min({iWidth, iRect.width() / 2.0, iRect.height() / 2.0});
  QPen pen(iColor, w);
  pen.setJoinStyle(Qt::MiterJoin);
  iPainter.save();
  iPainter.setPen(pen);
  iPainter.setBrush(Qt::NoBrush);
  // A pen paints half its width on each side of the line, so the line moves in by half: a 4 wide
  // pen in a 100 wide rectangle runs from 2 to 98 and covers 0 to 100.
  iPainter.drawRect(QRectF(iRect).adjusted(w / 2, w / 2, -w / 2, -w / 2));
  iPainter.restore();
}

// The search starts at the component itself and follows QObject parents, so a component created
// without a parent has no frame.
TFrame* FrameOfComponent(TComponent* iComponent) {
  for (QObject* o = iComponent; o; o = o->parent())
    if (auto* f = qobject_cast<TFrame*>(o)) return f;
  return nullptr;
}

// The studio's border styles of its labels and images; Border reads and writes the single one.
TPropertyInfo StudioBorderStyleProperty() {
  TPropertyInfo style =
      Typed(IdentProperty("Style.BorderStyle", "ebsNone",
                          {"ebsNone", "ebsSingle", "ebsThick", "ebsFlat", "ebs3D", "ebsUltraFlat", "ebsOffice11"}),
            "TIntEditBorderStyle");
  return style;
}

TPropertyInfo StudioBorderProperty() {
  // Any style but ebsSingle reads as false, ebsThick included, and writing false then replaces
  // that style with ebsNone.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean",
      [](const TComponent& c) { return QVariant(c.Value("Style.BorderStyle") == "ebsSingle"); },
      [](TComponent& c, const QVariant& v) {
        return c.SetValue("Style.BorderStyle", v.toBool() ? "ebsSingle" : "ebsNone");
      });
  border.Stored = srNever;
  return border;
}

bool ChangeProperty(TComponent& iComponent, const QString& iName, const QVariant& iValue) {
  if (TFrame* frame = FrameOfComponent(&iComponent)) return frame->SetProperty(iComponent, iName, iValue);
  return iComponent.SetValue(iName, iValue);
}

// Title and label are translated here, so callers pass the untranslated words. The dialog starts
// from the current value, and nothing is written if it returns false.
bool EditText(TComponent& iComponent, IDesignHost& iHost, const QString& iProperty, const QString& iTitle,
              const QString& iLabel) {
  QString text = iComponent.Value(iProperty).toString();
  return iHost.EditString(LnStr(iTitle), LnStr(iLabel), text) && ChangeProperty(iComponent, iProperty, text);
}

bool TakeFileDrop(model::TQueryComponent& iComponent, const QString& iPath) {
  // Both values must match: a component that holds this path under another action is still
  // changed.
  if (iComponent.Value("Action").toString() == "baOpen" && iComponent.Value("Parameter1").toString() == iPath)
    return false;
  // Opened only after the check, so a repeated drop makes no edit; it spans both values below.
  model::TEditScope edit(iComponent);
  iComponent.SetValue("Action", "baOpen");
  iComponent.SetValue("Parameter1", iPath);
  return true;
}

}  // namespace zelq::components
