#pragma once
// A formatted text document as pages: the document is laid out on pages of the given size (its
// paper less its margins, in pixels at 96 dpi) and each of its pages is one row of the print,
// drawn whole into the room under the page head, between its header and footer when it has
// them. The document is read, not copied: iKeep holds it (and what owns it) as long as the
// source lives. User-interface thread only.
#include <QSizeF>
#include <functional>
#include <memory>

#include "zelq/widgets/print/Printing.h"

class QTextDocument;

namespace zelq::widgets {

class TDocumentPageSource : public IPageSource {
public:
  TDocumentPageSource(QTextDocument& ioDocument, QSizeF iPage, std::shared_ptr<const void> iKeep = {},
                      QString iCaption = {});
  QString Caption() const override { return FCaption; }
  int ColumnCount() const override { return 1; }
  QString Header(int) const override { return {}; }
  double ColumnWidth(int) const override { return 1; }
  bool IsNumber(int) const override { return false; }
  int RowCount() const override;
  bool IsGroupRow(int) const override { return false; }
  QString Text(int, int) const override { return {}; }
  bool HeaderRow() const override { return false; }
  double RowHeight(double iTextHeight) const override { return 1000 * iTextHeight; }  // the room left
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override;

  // The texts above and below a page (iPage 0 first), laid out at the page's width; null for
  // none. Show is told before a band is drawn which page (1 first) of how many it is drawn
  // for, so that its page fields show that page.
  struct TBands {
    std::function<QTextDocument*(int iPage)> Header, Footer;
    std::function<void(QTextDocument& ioBand, int iPage, int iCount)> Show;
  };
  void SetBands(TBands iBands) { FBands = std::move(iBands); }
  // The room between a band and the page's text, in the page's pixels.
  static constexpr double kBandGap = 12;

private:
  // The band laid out for page iRow, or null.
  QTextDocument* Band(const std::function<QTextDocument*(int)>& iPick, int iRow) const;
  QTextDocument& FDocument;
  QSizeF FPage;
  std::shared_ptr<const void> FKeep;
  QString FCaption;
  TBands FBands;
};

}  // namespace zelq::widgets
