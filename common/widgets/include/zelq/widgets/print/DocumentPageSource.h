#pragma once
// A formatted text document as pages: the document is laid out on pages of the given size (its
// paper less its margins, in pixels at 96 dpi) and each of its pages is one row of the print,
// drawn whole into the room under the page head. The document is read, not copied: iKeep holds
// it (and what owns it) as long as the source lives. User-interface thread only.
#include <QSizeF>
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

private:
  QTextDocument& FDocument;
  QSizeF FPage;
  std::shared_ptr<const void> FKeep;
  QString FCaption;
};

}  // namespace zelq::widgets
