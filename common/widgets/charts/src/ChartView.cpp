#include <zelq/charts/ChartView.h>

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace zelq::charts {

class TChartViewPrivate {
public:
  TChartModel Model;
};

TChartView::TChartView(QWidget* iParent) : QWidget(iParent), D(std::make_unique<TChartViewPrivate>()) {}

TChartView::~TChartView() = default;

void TChartView::SetModel(TChartModel iModel) {
  D->Model = std::move(iModel);
  update();
}

const TChartModel& TChartView::Model() const { return D->Model; }

void TChartView::Clear() {
  D->Model.Categories.clear();
  D->Model.Series.clear();
  update();
}

THit TChartView::HitTest(const QPoint&) const { return {}; }

QString TChartView::HintText(const THit&) const { return {}; }

std::vector<QRectF> TChartView::PointRects(int) const { return {}; }

void TChartView::Render(QPainter& iPainter, const QRect& iTarget) const {
  iPainter.fillRect(iTarget, D->Model.Background);
}

QImage TChartView::Picture(const QSize& iSize) const {
  QImage image(iSize, QImage::Format_ARGB32);
  QPainter painter(&image);
  Render(painter, QRect(QPoint(0, 0), iSize));
  return image;
}

bool TChartView::SavePicture(const QString& iFile, const QSize& iSize, QString& oError) const {
  if (!Picture(iSize).save(iFile)) {
    oError = QStringLiteral("Cannot write ") + iFile;
    return false;
  }
  return true;
}

QJsonObject TChartView::ShownData() const { return {{"diagram", D->Model.Diagram}}; }

void TChartView::resizeEvent(QResizeEvent* iEvent) { QWidget::resizeEvent(iEvent); }

void GetSkinColors(QColor& oBackground, QColor& oBorder, QColor& oText) {
  oBackground = Qt::white;
  oBorder = Qt::black;
  oText = Qt::black;
}

QColor GetSkinTextColor() {
  QColor background, border, text;
  GetSkinColors(background, border, text);
  return text;
}

}  // namespace zelq::charts
