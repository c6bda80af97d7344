/*
 * Shows a chart in a widget, paints the same chart into pictures, files and other painters, and
 * turns mouse positions into points and hints. A new model, a resize, a font change or a move of
 * the scroll bar leads to LayOutAgain, which places the bar, makes the layout and drops the one
 * kept for pictures. Painting, hit tests and rectangles read the layout through Fresh, which first
 * renews it if the widget's rectangle has changed. The functions at the end take chart colours
 * from the application's look.
 */
#include <zelq/charts/ChartView.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QJsonArray>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyle>
#include <QSvgGenerator>
#include <QToolTip>
#include <cmath>
#include <optional>

#include "ChartLayout.h"

namespace zelq::charts {

// Both layouts are derived from Model, so any change to it must be followed by LayOutAgain.
class TChartViewPrivate {
public:
  TChartModel Model;
  TChartLayout Layout;
  QScrollBar* Scroll = nullptr;
  // True while LayOutAgain adjusts the scroll bar. The bar's valueChanged is then ignored, or
  // setting its range or value would start another layout from within the first.
  bool Placing = false;
  // The widget's rectangle the layout was made for: a hidden widget learns of a resize only
  // when shown, yet its clicks and rectangles are asked before.
  QRect LaidOut;
  // The last picture's layout: a zoom window or a print paints the same size again and again.
  std::optional<TChartLayout> Rendered;
};

namespace {

std::size_t Z(int i) { return static_cast<std::size_t>(i); }

// To two decimals: 12.3456 becomes 12.35.
double Rounded(double v) { return std::round(v * 100) / 100; }

}  // namespace

TChartView::TChartView(QWidget* iParent) : QWidget(iParent), D(std::make_unique<TChartViewPrivate>()) {
  // The view is the bar's parent and so deletes it.
  D->Scroll = new QScrollBar(Qt::Horizontal, this);
  D->Scroll->setObjectName("ScrollBarCategories");
  D->Scroll->hide();
  connect(D->Scroll, &QScrollBar::valueChanged, this, [this](int iValue) {
    if (D->Placing || D->Model.FirstCategory == iValue) return;
    D->Model.FirstCategory = iValue;
    LayOutAgain();
  });
}

// Defined here, where TChartViewPrivate is complete, as the unique_ptr needs that to delete it.
TChartView::~TChartView() = default;

void TChartView::SetModel(TChartModel iModel) {
  D->Model = std::move(iModel);
  LayOutAgain();
}

const TChartModel& TChartView::Model() const { return D->Model; }

// Title, colours and the other settings stay; only the data and the scroll position go.
void TChartView::Clear() {
  D->Model.Categories.clear();
  D->Model.Series.clear();
  D->Model.FirstCategory = 0;
  LayOutAgain();
}

void TChartView::LayOutAgain() {
  const TChartModel& m = D->Model;
  int n = static_cast<int>(m.Categories.size());
  // The count is that of the longest list, so values without a category text can still be scrolled
  // to.
  for (const auto& s : m.Series) n = std::max(n, static_cast<int>(s.Values.size()));
  // Ten categories at ten a page need no scroll bar; eleven do.
  const bool paged = m.CategoriesPerPage > 0 && m.CategoriesPerPage < n;
  // True only if there is a visible axis series and each of them is of the horizontal bar kind; a
  // single other one puts the bar underneath.
  bool horizontal = false;
  if (paged) {
    horizontal = true;
    bool any = false;
    for (const auto& s : m.Series)
      if (s.Visible && IsAxisKind(s.Kind)) {
        any = true;
        horizontal = horizontal && s.Kind == skHorizBar;
      }
    horizontal = horizontal && any;
  }
  QRect chart = rect();
  D->Placing = true;
  if (paged) {
    // The scroll bar runs along the category axis: under columns, beside horizontal bars.
    D->Scroll->setOrientation(horizontal ? Qt::Vertical : Qt::Horizontal);
    const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (horizontal) {
      D->Scroll->setGeometry(width() - thickness, 0, thickness, height());
      // The chart gives up the strip under the bar, so nothing is drawn behind it.
      chart.setRight(chart.right() - thickness);
    } else {
      D->Scroll->setGeometry(0, height() - thickness, width(), thickness);
      chart.setBottom(chart.bottom() - thickness);
    }
    // With 25 categories at 10 a page the range is 0 to 15, and the last page shows 15 to 24.
    D->Scroll->setRange(0, n - m.CategoriesPerPage);
    D->Scroll->setPageStep(m.CategoriesPerPage);
    D->Scroll->setSingleStep(1);
    // Written back to the model, since the layout reads it from there: after the data has shrunk,
    // a position of 20 becomes 15 in the example above. This must happen before LayOut is called.
    D->Model.FirstCategory = std::clamp(m.FirstCategory, 0, n - m.CategoriesPerPage);
    D->Scroll->setValue(D->Model.FirstCategory);
    D->Scroll->show();
  } else {
    D->Scroll->hide();
  }
  D->Placing = false;
  D->Layout = LayOut(D->Model, QRectF(chart), font());
  D->LaidOut = rect();
  // Render compares only the bounds of the kept layout, so one made from the old model or font
  // would be used again if it stayed.
  D->Rendered.reset();
  update();
}

// Const for its callers, although it may lay out anew: the layout is only a cache of model, font
// and size. The reference holds the current layout until the next one replaces it.
const TChartLayout& TChartView::Fresh() const {
  if (D->LaidOut != rect()) const_cast<TChartView*>(this)->LayOutAgain();
  return D->Layout;
}

THit TChartView::HitTest(const QPoint& iAt) const {
  // A pixel's centre is tested, not its corner: (10, 10) asks at (10.5, 10.5).
  const TPlace place = PlaceAt(Fresh(), D->Model, QPointF(iAt) + QPointF(0.5, 0.5));
  if (place.Series < 0) return {};
  return {place.Series, place.Point, D->Model.Series[Z(place.Series)].RecordOf(place.Point)};
}

QString TChartView::HintText(const THit& iHit) const {
  const auto& m = D->Model;
  // The hit may come from an earlier model, so both its numbers are checked against the present
  // one.
  if (!iHit.Valid() || iHit.Series >= static_cast<int>(m.Series.size())) return {};
  const auto& s = m.Series[Z(iHit.Series)];
  if (iHit.Point >= static_cast<int>(s.Values.size()) || IsNull(s.Values[Z(iHit.Point)])) return {};
  return CategoryText(m, iHit.Point) + ": " + ValueText(m, s, s.Values[Z(iHit.Point)]);
}

std::vector<QRectF> TChartView::PointRects(int iSeries) const {
  if (iSeries < 0 || iSeries >= static_cast<int>(D->Model.Series.size())) return {};
  std::vector<QRectF> rects = Fresh().Series[Z(iSeries)].Rects;
  // Gives exactly one rectangle a value, filled up with empty ones if needed; ShownData relies on
  // this when it indexes them by value.
  rects.resize(D->Model.Series[Z(iSeries)].Values.size());
  return rects;
}

void TChartView::Render(QPainter& iPainter, const QRect& iTarget) const {
  // On a printer or a PDF a unit is a dot, not a screen pixel: the chart is laid out in screen
  // pixels over the target and scaled, so that texts and lines keep the size they have here.
  const QPaintDevice* device = iPainter.device();
  const bool dots = dynamic_cast<const QPagedPaintDevice*>(device) != nullptr;
  // For a device of 1200 dots an inch and a screen of 96 the scale is 12.5, so a target 5000 dots
  // wide is laid out at 400 pixels. Devices that are not paged keep a scale of 1.
  const double scale = dots && device->logicalDpiY() > 0 && logicalDpiY() > 0
                           ? static_cast<double>(device->logicalDpiY()) / logicalDpiY()
                           : 1.0;
  const bool scaled = std::abs(scale - 1) > 0.01;
  const QRectF target =
      scaled ? QRectF(QPointF(iTarget.topLeft()) / scale, QSizeF(iTarget.size()) / scale) : QRectF(iTarget);
  if (scaled) {
    iPainter.save();
    iPainter.scale(scale, scale);
  }
  const TChartLayout& widget = Fresh();
  // A target equal to the widget's own chart area needs no second layout. While the scroll bar is
  // shown that area is smaller than the widget, so a picture of the full widget is laid out
  // separately.
  if (widget.Bounds == target) {
    PaintChart(iPainter, widget, D->Model);
  } else {
    if (!D->Rendered || D->Rendered->Bounds != target) D->Rendered = LayOut(D->Model, target, font());
    PaintChart(iPainter, *D->Rendered, D->Model);
  }
  if (scaled) iPainter.restore();
}

QImage TChartView::Picture(const QSize& iSize) const {
  QImage image(iSize, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so it is filled before anything is painted.
  image.fill(D->Model.Background);
  QPainter painter(&image);
  Render(painter, QRect(QPoint(0, 0), iSize));
  return image;
}

// The picture is made wholly in memory first and the file is opened only once there are bytes to
// write. On failure oError holds the reason; on success it is left alone.
bool TChartView::SavePicture(const QString& iFile, const QSize& iSize, QString& oError) const {
  // The ending alone decides the type, in either case: ".PNG" counts as png.
  const QString type = QFileInfo(iFile).suffix().toLower();
  const bool image = type == "png" || type == "bmp" || type == "jpg" || type == "jpeg";
  if (!image && type != "svg") {
    oError = QStringLiteral("The picture type \"%1\" is not known: use .png, .bmp, .jpg or .svg.")
                 .arg(type.isEmpty() ? QString() : "." + type);
    return false;
  }
  if (iSize.isEmpty()) {
    oError = QStringLiteral("The picture has no size.");
    return false;
  }
  QByteArray bytes;
  if (image) {
    QImage picture = Picture(iSize);
    // These types are written without an alpha channel.
    if (type != "png") picture = picture.convertToFormat(QImage::Format_RGB32);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG takes the default compression (-1), the others a quality of 95. The result shows in
    // bytes, which stays empty if nothing was written.
    picture.save(&buffer, type == "jpeg" ? "jpg" : type.toLatin1().constData(), type == "png" ? -1 : 95);
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(iSize);
    svg.setViewBox(QRect(QPoint(0, 0), iSize));
    svg.setResolution(96);
    svg.setTitle(D->Model.Title);
    QPainter painter;
    // If the painter cannot start, bytes stays empty and the check below reports it.
    if (painter.begin(&svg)) {
      Render(painter, QRect(QPoint(0, 0), iSize));
      painter.end();
    }
    buffer.close();
    // The generator gives the size in millimetres, which readers turn into pixels at 90 or 96
    // dots an inch; in pixels every reader sees the chart's size.
    static const QRegularExpression millimetres(R"|(<svg([^>]*?) width="[0-9.]+mm" height="[0-9.]+mm")|");
    // The first group keeps whatever stands between the tag's name and its width; only the two
    // sizes are replaced.
    bytes = QString::fromUtf8(bytes)
                .replace(millimetres,
                         QStringLiteral(R"(<svg\1 width="%1" height="%2")").arg(iSize.width()).arg(iSize.height()))
                .toUtf8();
  }
  if (bytes.isEmpty()) {
    oError = QStringLiteral("Cannot draw the picture for %1.").arg(iFile);
    return false;
  }
  QSaveFile file(iFile);
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
  // write leaves an existing file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    oError = QStringLiteral("Cannot write %1: %2").arg(iFile, file.errorString());
    return false;
  }
  return true;
}

// Describes the chart as shown, with the rectangles of the widget's current layout. Every series
// is listed, hidden ones included; their lists all have one entry a value.
QJsonObject TChartView::ShownData() const {
  const auto& m = D->Model;
  QJsonArray categories;
  for (const auto& c : m.Categories) categories.append(c);
  QJsonArray series;
  for (int s = 0; s < static_cast<int>(m.Series.size()); ++s) {
    const auto& one = m.Series[Z(s)];
    QJsonArray points, rects, marks;
    const std::vector<QRectF> shown = PointRects(s);
    // A point's own colour by name, null where it paints nothing; no list where none has one.
    QJsonValue colors(QJsonValue::Null);
    if (!one.Colors.empty()) {
      QJsonArray own;
      for (std::size_t i = 0; i < one.Values.size(); ++i) {
        const QColor c = PointColor(m, s, static_cast<int>(i));
        own.append(c.alpha() == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(c.name().toUpper()));
      }
      colors = own;
    }
    for (std::size_t i = 0; i < one.Values.size(); ++i) {
      marks.append(MarkText(m, s, static_cast<int>(i)));
      // A null value stays null in the list and so differs from a real 0.
      points.append(IsNull(one.Values[i]) ? QJsonValue(QJsonValue::Null) : QJsonValue(one.Values[i]));
      const QRectF& r = shown[i];
      rects.append(!r.isNull() ? QJsonArray{Rounded(r.x()), Rounded(r.y()), Rounded(r.width()), Rounded(r.height())}
                               : QJsonArray{0, 0, 0, 0});
    }
    QJsonObject shownSeries{{"caption", one.Caption},
                            {"kind", SeriesKindName(one.Kind)},
                            {"color", m.SeriesColor(s).name().toUpper()},
                            {"points", points},
                            {"rects", rects}};
    // These keys are present only if the model asks for them.
    if (m.PointData) {
      shownSeries["active"] = one.Visible;
      shownSeries["colors"] = colors;
      shownSeries["marks"] = marks;
    }
    series.append(shownSeries);
  }
  return {{"diagram", m.Diagram}, {"categories", categories}, {"series", series}};
}

void TChartView::resizeEvent(QResizeEvent* iEvent) {
  QWidget::resizeEvent(iEvent);
  LayOutAgain();
}

// Fresh covers the case that the rectangle changed without a layout having followed.
void TChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintChart(painter, Fresh(), D->Model);
}

void TChartView::mousePressEvent(QMouseEvent* iEvent) {
  const THit hit = HitTest(iEvent->position().toPoint());
  // A press beside all points goes to the base class, which ignores it, so that the parent widget
  // can have it.
  if (!hit.Valid()) {
    QWidget::mousePressEvent(iEvent);
    return;
  }
  iEvent->accept();
  emit PointClicked(hit, iEvent->button(), iEvent->modifiers());
}

// Qt sends an ordinary press before the double click, so PointClicked has normally been emitted by
// the time this signal comes.
void TChartView::mouseDoubleClickEvent(QMouseEvent* iEvent) {
  const THit hit = HitTest(iEvent->position().toPoint());
  if (!hit.Valid()) {
    QWidget::mouseDoubleClickEvent(iEvent);
    return;
  }
  iEvent->accept();
  emit PointDoubleClicked(hit);
}

bool TChartView::event(QEvent* iEvent) {
  if (iEvent->type() == QEvent::ToolTip && D->Model.Hints) {
    auto* help = static_cast<QHelpEvent*>(iEvent);
    const QString hint = HintText(HitTest(help->pos()));
    if (!hint.isEmpty()) {
      QToolTip::showText(help->globalPos(), hint, this);
      return true;
    }
    // Without a hint, a tool tip set on the widget itself is left to the base class below. If
    // there is none either, the last hint is hidden, or it would linger after the mouse has left
    // its point.
    if (toolTip().isEmpty()) {
      QToolTip::hideText();
      iEvent->ignore();
      return true;
    }
  }
  return QWidget::event(iEvent);
}

void TChartView::changeEvent(QEvent* iEvent) {
  QWidget::changeEvent(iEvent);
  // The layout measures its texts with the font, so a new font moves everything.
  if (iEvent->type() == QEvent::FontChange) LayOutAgain();
}

// The three colours start as white, black and black and change only if a look other than the
// style's standard palette is found. A main window's palette goes before the application's.
void GetSkinColors(QColor& oBackground, QColor& oBorder, QColor& oText) {
  oBackground = Qt::white;
  oBorder = Qt::black;
  oText = Qt::black;
  // Without an application there is neither a style nor a palette to ask.
  if (!qApp) return;
  const QPalette standard = QApplication::style()->standardPalette();
  auto differs = [&](const QPalette& p) {
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Mid, QPalette::Text})
      if (p.color(QPalette::Active, role) != standard.color(QPalette::Active, role)) return true;
    return false;
  };
  const QPalette* look = nullptr;
  // Keeps a copy of the chosen palette, so that look still points to something valid after the
  // loop.
  QPalette application;
  // A main window's look may change other roles only (the studio's "Colorful" changes the
  // window and highlight colours): any role tells; the application's palette, which platforms
  // shade their own way, only by the three the chart takes.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->testAttribute(Qt::WA_SetPalette) && w->palette() != standard) {
      application = w->palette();
      look = &application;
      // The first main window with a palette of its own decides.
      break;
    }
  if (!look && differs(QApplication::palette())) {
    application = QApplication::palette();
    look = &application;
  }
  if (!look) return;
  oBackground = look->color(QPalette::Active, QPalette::Base);
  oBorder = look->color(QPalette::Active, QPalette::Mid);
  oText = look->color(QPalette::Active, QPalette::Text);
}

QColor GetSkinTextColor() {
  QColor background, border, text;
  GetSkinColors(background, border, text);
  return text;
}

}  // namespace zelq::charts
