/*
 * Shows gauge scales in a widget and moves their drawn values towards new ones. SetScales compares
 * the new scales with the old, then one animation drives Shown from FFrom to Value and repaints at
 * each step. The duration is a single setting shared by all views, and 0 turns movement off.
 */
#include "zelq/gauge/GaugeView.h"

#include <QPainter>

namespace zelq::gauge {

namespace {
int gAnimationTime = 300;
}

int AnimationTime() { return gAnimationTime; }
void SetAnimationTime(int iMilliseconds) { gAnimationTime = std::max(0, iMilliseconds); }

TGaugeView::TGaugeView(QWidget* iParent) : QWidget(iParent) {}

void TGaugeView::SetScales(std::vector<TGaugeScale> iScales) {
  // Stopped before FFrom and FScales change, as its steps write through both.
  if (FAnimation) {
    FAnimation->stop();
    FAnimation->deleteLater();
  }
  bool moves = false;
  FFrom.assign(iScales.size(), 0);
  for (std::size_t i = 0; i < iScales.size(); ++i) {
    TGaugeScale& s = iScales[i];
    const bool same = i < FScales.size() && FScales[i].Kind == s.Kind;
    // Starting from Shown and not from the old Value lets a change in mid-movement go on from
    // where the scale stands: caught at 40 on its way to 80, it heads for 20 from 40. A new scale,
    // or one of another kind, starts at its own value.
    FFrom[i] = same ? FScales[i].Shown : s.Value;
    s.Shown = FFrom[i];
    if (s.Kind == skDigital || !s.Animate || AnimationTime() == 0) s.Shown = s.Value;
    moves = moves || s.Shown != s.Value;
  }
  FScales = std::move(iScales);
  if (moves) {
    FAnimation = new QVariantAnimation(this);
    FAnimation->setDuration(AnimationTime());
    FAnimation->setStartValue(0.0);
    FAnimation->setEndValue(1.0);
    FAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(FAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& iStep) {
      // The step is already eased: at half time OutCubic gives 0.875, so a move from 0 to 80 shows
      // 70.
      const double t = iStep.toDouble();
      for (std::size_t i = 0; i < FScales.size(); ++i)
        if (FScales[i].Shown != FScales[i].Value || t < 1)
          if (FScales[i].Kind != skDigital && FScales[i].Animate)
            FScales[i].Shown = FFrom[i] + (FScales[i].Value - FFrom[i]) * t;
      update();
    });
    connect(FAnimation, &QVariantAnimation::finished, this, [this] {
      for (TGaugeScale& s : FScales) s.Shown = s.Value;
      update();
    });
    FAnimation->start(QAbstractAnimation::DeleteWhenStopped);
  }
  update();
}

bool TGaugeView::Animating() const { return FAnimation && FAnimation->state() == QAbstractAnimation::Running; }

void TGaugeView::SetBackground(const QColor& iColor) {
  FBackground = iColor;
  update();
}

QImage TGaugeView::Picture(QSize iSize) const {
  QImage image(iSize.isValid() ? iSize : size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(FBackground.isValid() ? FBackground : palette().color(QPalette::Window));
  QPainter p(&image);
  // A copy with Shown set to Value makes a picture taken during an animation show the end state,
  // without disturbing the view.
  std::vector<TGaugeScale> finished = FScales;
  for (TGaugeScale& s : finished) s.Shown = s.Value;
  PaintGauge(p, image.size(), finished);
  return image;
}

void TGaugeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintGauge(p, size(), FScales, FBackground);
}

}  // namespace zelq::gauge
