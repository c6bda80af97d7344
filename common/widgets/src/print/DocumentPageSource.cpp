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

bool TDocumentPageSource::PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int) const {
  if (iRect.isEmpty()) return true;
  // The page in its proportions, as large as the room allows.
  const double scale = qMin(iRect.width() / FPage.width(), iRect.height() / FPage.height());
  const QRectF page(0, iRow * FPage.height(), FPage.width(), FPage.height());
  iPainter.save();
  iPainter.translate(iRect.topLeft());
  iPainter.scale(scale, scale);
  iPainter.translate(0, -page.top());
  iPainter.setClipRect(page);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = page;
  context.palette.setColor(QPalette::Text, Qt::black);
  FDocument.documentLayout()->draw(&iPainter, context);
  iPainter.restore();
  return true;
}

}  // namespace zelq::widgets
