#include "zelq/widgets/print/DocumentPageSource.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace zelq::widgets {

TDocumentPageSource::TDocumentPageSource(QTextDocument& ioDocument, QSizeF iPage, std::shared_ptr<const void> iKeep,
                                         QString iCaption)
    : FDocument(ioDocument),
      FPage(iPage.width() > 1 && iPage.height() > 1 ? iPage : QSizeF(600, 800)),
      FKeep(std::move(iKeep)),
      FCaption(std::move(iCaption)) {
  FDocument.setPageSize(FPage);
}

int TDocumentPageSource::RowCount() const { return FDocument.pageCount(); }

QTextDocument* TDocumentPageSource::Band(const std::function<QTextDocument*(int)>& iPick, int iRow) const {
  QTextDocument* band = iPick ? iPick(iRow) : nullptr;
  if (!band) return nullptr;
  if (band->textWidth() != FPage.width()) band->setTextWidth(FPage.width());
  if (FBands.Show) FBands.Show(*band, iRow + 1, RowCount());
  return band;
}

bool TDocumentPageSource::PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int) const {
  if (iRect.isEmpty()) return true;
  QTextDocument* header = Band(FBands.Header, iRow);
  QTextDocument* footer = Band(FBands.Footer, iRow);
  const double headerHeight = header ? header->size().height() + kBandGap : 0;
  const double footerHeight = footer ? footer->size().height() + kBandGap : 0;
  // The page with its bands in its proportions, as large as the room allows.
  const double height = headerHeight + FPage.height() + footerHeight;
  const double scale = qMin(iRect.width() / FPage.width(), iRect.height() / height);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  auto draw = [&](QTextDocument& iDocument, const QRectF& iPart, double iAt) {
    iPainter.save();
    iPainter.translate(iRect.topLeft());
    iPainter.scale(scale, scale);
    iPainter.translate(0, iAt - iPart.top());
    iPainter.setClipRect(iPart);
    // The layout draws every block that touches the clip, and the first block of the next page
    // begins on this page's last line: without the pixel it would be in the PDF's text, hidden.
    context.clip = iPart.adjusted(0, 0, 0, -1);
    iDocument.documentLayout()->draw(&iPainter, context);
    iPainter.restore();
  };
  if (header) draw(*header, QRectF(QPointF(0, 0), header->size()), 0);
  draw(FDocument, QRectF(0, iRow * FPage.height(), FPage.width(), FPage.height()), headerHeight);
  if (footer) draw(*footer, QRectF(QPointF(0, 0), footer->size()), headerHeight + FPage.height() + kBandGap);
  return true;
}

}  // namespace zelq::widgets
