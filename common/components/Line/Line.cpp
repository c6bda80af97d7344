/*
 * Draws a single stroke along one edge of a widget or across it, and describes the component kind
 * behind it. The kind needs no component class of its own: its settings are plain properties,
 * which the view builder reads once and hands to the widget. Painting then depends only on those
 * copies and the widget's current size.
 */
#include "Line/Line.h"

#include <QPainter>
#include <cmath>

#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

namespace {

class TLineWidget : public QWidget {
public:
  TLineWidget(QString iType, QColor iColor, double iThickness, QWidget* iParent)
      : QWidget(iParent), FType(std::move(iType)), FColor(iColor), FThickness(iThickness) {}

protected:
  void paintEvent(QPaintEvent*) override {
    // A pen of width 0 still draws a line one pixel wide in Qt, so a thickness of 0 has to end
    // here.
    if (FThickness <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, FType == "Diagonal");
    // A pen is centred on its path, so the path is moved in by half the thickness to keep the
    // stroke inside: at 4 the Top line runs at y = 2 and covers 0 to 4.
    const double t = std::min(FThickness, 1000.0), half = t / 2;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setPen(QPen(FColor, t, Qt::SolidLine, Qt::FlatCap));
    if (FType == "Top")
      p.drawLine(QPointF(0, half), QPointF(width(), half));
    else if (FType == "Bottom")
      p.drawLine(QPointF(0, height() - half), QPointF(width(), height() - half));
    else if (FType == "Left")
      p.drawLine(QPointF(half, 0), QPointF(half, height()));
    else if (FType == "Right")
      p.drawLine(QPointF(width() - half, 0), QPointF(width() - half, height()));
    else
      p.drawLine(r.topLeft(), r.bottomRight());
  }

private:
  QString FType;
  QColor FColor;
  double FThickness;
};

QWidget* MakeLineView(TComponent& c, widgets::TWorksheetView&, QWidget* iParent) {
  const double thickness = c.Value("Stroke.Thickness").toDouble();
  // An infinite or NaN thickness is passed on as 0, which paints nothing.
  auto* line = new TLineWidget(c.Value("LineType").toString(),
                               QColor::fromRgba(QRgb(c.Value("Stroke.Color").toLongLong() & 0xFFFFFFFF)),
                               std::isfinite(thickness) ? thickness : 0, iParent);
  widgets::ApplyCommon(line, c);
  return line;
}

}  // namespace

widgets::TKindDescriptor LineKind() {
  TComponentClass c{"TIntLine", "Line", "", ComponentVocabulary(),
                    [](const TComponentClass& k, QObject* p) { return new TComponent(k, p); }};
  Append(c.Properties, ControlVocabulary(cfPresenter, false));
  // Kept apart because its default of 1 has to be set before the copy goes into the list.
  TPropertyInfo thickness = Typed(FloatProperty("Stroke.Thickness"), "Single");
  thickness.Default = 1.0;
  Append(c.Properties,
         {Typed(IdentProperty("LineType", "Diagonal", {"Diagonal", "Top", "Left", "Bottom", "Right"}), "TLineType"),
          Typed(IntegerProperty("Stroke.Color", qlonglong(std::int32_t(0xFF000000u))), "TAlphaColor"), thickness});
  return {"TIntLine", {}, std::move(c), MakeLineView};
}

}  // namespace zelq::components
