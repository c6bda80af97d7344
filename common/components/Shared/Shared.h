#pragma once
// What the simple kinds share: how they look (colours, fonts and borders from the base
// vocabulary, in each program's own colour form), their border rows, and the small edits their
// designer hooks make. User-interface thread only.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <optional>

#include "zelq/model/Component.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"

class QPainter;

namespace zelq::model {
class TQueryComponent;
}

namespace zelq::components {

// The studio's colour integer (low byte red; the top byte 0xFF a system colour, 0x20000000
// default, 0x1FFFFFFF none): empty for default and none, a system colour from the palette.
std::optional<QColor> StudioColor(qlonglong iValue, const QPalette& iPalette);
// The presenter's ARGB colour: empty for opaque black, which means "not set".
std::optional<QColor> PresenterColor(qlonglong iValue);
// A colour property of the component in its program's form (the class's Color row tells which:
// "TColor" the studio's, "TAlphaColor" the presenter's).
std::optional<QColor> ColorOf(const model::TComponent& iComponent, const QString& iProperty, const QPalette& iPalette);

// The component's Font.Name, Font.Size and Font.Style over iBase. The studio's size is in
// points (a negative one in pixels, as studio worksheets store a pixel height), the
// presenter's in pixels; 0 keeps the base size; sizes are held within 4 .. 400.
QFont FontOf(const model::TComponent& iComponent, const QFont& iBase);

// A frame of iWidth pixels inside iRect.
void DrawBorder(QPainter& iPainter, const QRect& iRect, const QColor& iColor, double iWidth);

// A worksheet file dropped on a data component: a click on it opens that worksheet (Action
// baOpen, Parameter1 the file's path), one edit; false when it opened that file already.
bool TakeFileDrop(model::TQueryComponent& iComponent, const QString& iPath);

// The worksheet frame a component belongs to, or null.
model::TFrame* FrameOfComponent(model::TComponent* iComponent);
// Asks for a component's text with the one-line text dialog until it is not blank ("Text is
// empty." otherwise) and writes it through the worksheet's frame; false when cancelled or
// unchanged.
bool EditText(model::TComponent& iComponent, model::IDesignHost& iHost, const QString& iProperty, const QString& iTitle,
              const QString& iLabel);
// Changes a property of a component of an open worksheet through its frame (one undo step),
// or directly when it belongs to none yet.
bool ChangeProperty(model::TComponent& iComponent, const QString& iName, const QVariant& iValue);

// The studio's border style of labels and images (Style.BorderStyle, ebsNone ... ebsOffice11),
// and Border, which reads it as "single" and writes ebsSingle or ebsNone; never stored.
model::TPropertyInfo StudioBorderStyleProperty();
model::TPropertyInfo StudioBorderProperty();

}  // namespace zelq::components
