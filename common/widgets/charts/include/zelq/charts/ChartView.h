#pragma once
// The one chart view of both programs: lays a TChartModel out over Qt Charts, draws what Qt
// Charts cannot (gaps, transparent stacks, hatches, captions), and maps a click back to its
// series and record.
#include <zelq/charts/ChartModel.h>
#include <zelq/widgets/UiTestDriver.h>

#include <QImage>
#include <QJsonObject>
#include <QMetaType>
#include <QRectF>
#include <QWidget>
#include <memory>

class QPainter;

namespace zelq::charts {

// Where a point was hit: its series, its index in the series and its reply record.
struct THit {
  int Series = -1;
  int Point = -1;
  int Record = -1;
  bool Valid() const { return Series >= 0 && Point >= 0; }
};

class TChartViewPrivate;
struct TChartLayout;

class TChartView : public QWidget, public widgets::IShownData {
  Q_OBJECT
public:
  explicit TChartView(QWidget* iParent = nullptr);
  ~TChartView() override;

  // Takes the model and lays it out again. While CategoriesPerPage pages the categories, a scroll
  // bar ("ScrollBarCategories") along the category axis moves FirstCategory.
  void SetModel(TChartModel iModel);
  const TChartModel& Model() const;
  // An empty chart (no categories, no series), the look kept.
  void Clear();

  // The point under iAt (widget coordinates); invalid when none.
  THit HitTest(const QPoint& iAt) const;
  // "category: value" in the series' format, as the hint shows it.
  QString HintText(const THit& iHit) const;
  // Widget coordinates of each shown point of a series: a bar's rectangle, a small square round a
  // line or area point, a slice's bounding box; an empty rectangle for a null or hidden point.
  // A transparent series in a stack keeps the rectangle of its place (it is drawn nowhere and
  // never hit).
  std::vector<QRectF> PointRects(int iSeries) const;

  // Lays the model out at iTarget's size and draws it there (a zoom or a picture is laid out
  // anew, never stretched). On a printer or a PDF writer the layout is made in screen pixels
  // and scaled to the target, so texts and lines keep their size on paper.
  void Render(QPainter& iPainter, const QRect& iTarget) const;
  QImage Picture(const QSize& iSize) const;
  // By the file's extension: .png, .bmp, .jpg, .svg; false with the reason otherwise.
  bool SavePicture(const QString& iFile, const QSize& iSize, QString& oError) const;

  // {"diagram", "categories", "series": [{"caption", "kind", "color", "points", "rects"}]}, with
  // the model's PointData also "active", "colors" and "marks": "colors" each point's colour (null where it paints
  // nothing; null for the whole series without colours of its points), "marks" the text at each point ("" none); a
  // point is a number or null; its rectangle [x, y, w, h], [0, 0, 0, 0] where nothing is drawn
  // (as PointRects).
  QJsonObject ShownData() const override;

signals:
  // A press on a point: the button and the keys held.
  void PointClicked(const zelq::charts::THit& iHit, Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys);
  void PointDoubleClicked(const zelq::charts::THit& iHit);

protected:
  void resizeEvent(QResizeEvent* iEvent) override;
  void paintEvent(QPaintEvent* iEvent) override;
  // A press or double click over a point is the chart's; any other goes on to the owner.
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* iEvent) override;
  bool event(QEvent* iEvent) override;
  void changeEvent(QEvent* iEvent) override;

private:
  void LayOutAgain();
  const TChartLayout& Fresh() const;
  std::unique_ptr<TChartViewPrivate> D;
};

// The current look's colours: Base, Mid and Text of the look's palette; white, black and black
// without a look. A look is set when a main window carries a palette of its own other than the
// style's standard one (the studio's "Colorful" and "Black"; its "Default" is none), or when the
// application's palette differs from the standard one in those three colours.
void GetSkinColors(QColor& oBackground, QColor& oBorder, QColor& oText);
QColor GetSkinTextColor();

}  // namespace zelq::charts

Q_DECLARE_METATYPE(zelq::charts::THit)
