#pragma once
// The gauge control: one painted widget holding its scales. A new value moves the needle, bar
// or digits there through a QVariantAnimation of AnimationTime() (300 ms; 0 jumps, as tests and
// the driven mode want); a scale with Animate off jumps too. User-interface thread only.
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "zelq/gauge/Gauge.h"

namespace zelq::gauge {

// The time of a value change for every gauge, in milliseconds.
int AnimationTime();
void SetAnimationTime(int iMilliseconds);

class TGaugeView : public QWidget {
  Q_OBJECT
public:
  explicit TGaugeView(QWidget* iParent = nullptr);

  const std::vector<TGaugeScale>& Scales() const { return FScales; }
  // The scales as given; a scale of the same place and kind moves from what it shows to its new
  // value, any other starts at its value.
  void SetScales(std::vector<TGaugeScale> iScales);
  // Fills with iColor before the scales; an invalid colour leaves the parent's ground showing.
  void SetBackground(const QColor& iColor);
  bool Animating() const;
  // The whole control painted at iSize.
  QImage Picture(QSize iSize) const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  std::vector<TGaugeScale> FScales;
  std::vector<double> FFrom;
  QColor FBackground;
  QPointer<QVariantAnimation> FAnimation;
};

}  // namespace zelq::gauge
