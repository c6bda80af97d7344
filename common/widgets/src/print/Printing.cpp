/*
 * Lays page sources out as tables with heads and footers and sends them to a PDF, a printer or a
 * preview. The print, preview and PDF paths all end in RenderPageSources, which runs RenderSource
 * for one source after another and carries the page number and the y position from each to the
 * next. When the footer names the page count, the same layout runs twice, first without painting,
 * so both runs must break pages at the same places. PDFs are built under a temporary name and take
 * the target's place once they are complete. Setting ZELQ_PRINT_TO replaces printer, dialogs and
 * preview by such a PDF.
 */
#include "zelq/widgets/print/Printing.h"
#include "zelq/widgets/print/WorksheetPrint.h"

// The qpdf headers ask which of their pointer forms a program uses; this one uses none.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "zelq/model/Language.h"

namespace zelq::widgets {

TRowViewPageSource::TRowViewPageSource(const data::TRowView& iView, std::vector<data::TExportColumn> iColumns,
                                       std::vector<double> iWidths, QString iCaption, QStringList iFilterLines)
    : FRows(iView, std::move(iColumns)),
      FWidths(std::move(iWidths)),
      FCaption(std::move(iCaption)),
      FFilterLines(std::move(iFilterLines)) {}

double TRowViewPageSource::ColumnWidth(int iColumn) const {
  // A missing or broken width counts as the default column width.
  const std::size_t c = static_cast<std::size_t>(iColumn);
  // A negative column turns into a huge index and fails the size test. NaN fails the comparison
  // with 0, and infinity needs the finite test.
  return c < FWidths.size() && FWidths[c] > 0 && std::isfinite(FWidths[c]) ? FWidths[c] : 80;
}

QString TRowViewPageSource::Text(int iRow, int iColumn) const {
  std::string scratch;
  // The view may point into scratch, so the text is copied into a QString before scratch goes out
  // of scope.
  const std::string_view t = FRows.Text(iRow, iColumn, scratch);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

bool TPicturePageSource::PaintCell(QPainter& iPainter, const QRectF& iRect, int, int) const {
  // True tells the renderer that the cell is done; false would make it draw the cell's text
  // instead.
  if (FPicture.isNull() || iRect.isEmpty()) return true;
  // Grows or shrinks the picture to the room in its own proportions: 200 by 100 in a cell of 600
  // by 600 is drawn as 600 by 300, at the top left.
  const QSizeF size = QSizeF(FPicture.size()).scaled(iRect.size(), Qt::KeepAspectRatio);
  iPainter.drawImage(QRectF(iRect.topLeft(), size), FPicture);
  return true;
}

// Reads name=value entries separated by line breaks, tabs, commas or semicolons. A separator
// therefore ends a value and cannot be part of it. Names match in any case, unknown names are
// ignored, and of a repeated name the last one wins.
TPdfOptions TPdfOptions::FromText(const QString& iText) {
  TPdfOptions o;
  QString text = iText;
  text.replace('\t', '\n').replace(',', '\n').replace(';', '\n');
  for (const QString& line : text.split('\n')) {
    // The first equals sign splits, so "Title=a=b" gives the title "a=b". An entry without one is
    // skipped.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QString name = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
    auto is = [&](const char* iName) { return name.compare(iName, Qt::CaseInsensitive) == 0; };
    if (is("Author"))
      o.Author = value;
    else if (is("Creator"))
      o.Creator = value;
    else if (is("Keywords"))
      o.Keywords = value;
    else if (is("Password"))
      o.Password = value;
    else if (is("Subject"))
      o.Subject = value;
    else if (is("Title"))
      o.Title = value;
    else if (is("Compress")) {
      // Any other word, and an empty value, turns compression off.
      const QString u = value.toUpper();
      o.Compress = u == "TRUE" || u == "T" || u == "YES" || u == "Y" || u == "ON" || u == "1";
    }
  }
  return o;
}

namespace {

// Option texts go into XML, where a bare & or < would make the packet unreadable.
QString Escaped(const QString& iText) { return iText.toHtmlEscaped(); }

// Author, subject and keywords as XMP (the PDF information dictionary of the writer holds only
// title and creator).
QByteArray Xmp(const TPdfOptions& iOptions) {
  QString x =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
      "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
  // Empty options leave their element out. Title and subject are language alternatives and the
  // author is an ordered list, as XMP defines these properties.
  if (!iOptions.Title.isEmpty())
    x += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + Escaped(iOptions.Title) +
         "</rdf:li></rdf:Alt></dc:title>\n";
  if (!iOptions.Author.isEmpty())
    x += "<dc:creator><rdf:Seq><rdf:li>" + Escaped(iOptions.Author) + "</rdf:li></rdf:Seq></dc:creator>\n";
  if (!iOptions.Subject.isEmpty())
    x += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + Escaped(iOptions.Subject) +
         "</rdf:li></rdf:Alt></dc:description>\n";
  if (!iOptions.Keywords.isEmpty()) x += "<pdf:Keywords>" + Escaped(iOptions.Keywords) + "</pdf:Keywords>\n";
  // Written even without a creator, with the same fallback name that WritePdfSources gives the
  // writer.
  x += "<xmp:CreatorTool>" + Escaped(iOptions.Creator.isEmpty() ? QString("Zelq") : iOptions.Creator) +
       "</xmp:CreatorTool>\n";
  x += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return x.toUtf8();
}

}  // namespace

namespace {

// One source's pages from iY on the page iPageNumber of a begun painter; gives the y after its
// last row (on the page iPageNumber then holds).
// iPages: the page count the footer names (0: none); iPaint false lays out only, to count.
double RenderSource(const IPageSource& iSource, QPainter& p, QPagedPaintDevice& iDevice, const TPageSetup& iSetup,
                    const TPrintTexts& iTexts, int& pageNumber, double iY, int iPages = 0, bool iPaint = true) {
  // Device pixels: the layout's paint rectangle at the device's resolution.
  const QRectF page = iSetup.PageLayout().paintRectPixels(iDevice.logicalDpiX());
  const double usableWidth = page.width(), usableHeight = page.height();
  const int columns = iSource.ColumnCount();
  QFont font("DejaVu Sans");
  double scale = std::clamp(iSetup.Scale, 10, 400) / 100.0;
  font.setPointSizeF(9 * scale);
  QFontMetricsF metrics(font, &iDevice);
  // T, the height of a text line, and R, the height of a row, are the units of the whole layout,
  // in device pixels.
  double T = metrics.height(), R = iSource.RowHeight(T);
  const QStringList filters = iSource.FilterLines(), pageHead = iSource.PageHead();
  const QString caption = iSource.Caption().trimmed();
  const double headerRow = iSource.HeaderRow() ? 1 : 0;  // in text lines
  QFont big = font;
  big.setPointSizeF(font.pointSizeF() * 1.5);
  // Fit to a number of pages down: the font shrinks until the rows fit (never grows).
  if (iSetup.FitTall > 0 && iSource.RowCount() > 0) {
    // The height that the head takes from each page, estimated before any page is laid out.
    const double head = (caption.isEmpty() ? 0 : 1.5 * T) + double(pageHead.size() + filters.size()) * T +
                        (filters.isEmpty() ? 0 : T / 2) + headerRow * T;
    // The 1.5 lines are the room kept for the footer. At least one row counts as fitting, which
    // keeps the division below valid when the head fills the page.
    const double perPage = std::max(1.0, (usableHeight - 1.5 * T - head) / R);
    const double pages = std::ceil(iSource.RowCount() / perPage);
    if (pages > iSetup.FitTall) {
      // With 100 rows at 40 to a page, 3 pages are needed; for FitTall 2 the factor is 2/3 and a 9
      // point font becomes 6 points. The font never falls below a tenth of its size.
      const double f = std::max(0.1, iSetup.FitTall / pages);
      font.setPointSizeF(font.pointSizeF() * f);
      big.setPointSizeF(font.pointSizeF() * 1.5);
      // Metrics, line height and row height belong to the old font and must follow the new one
      // before anything is placed.
      metrics = QFontMetricsF(font, &iDevice);
      T = metrics.height();
      R = iSource.RowHeight(T);
    }
  }
  // Copied only now, so that bold cells have the size left by the fitting above.
  QFont bold = font;
  bold.setBold(true);
  // The bands of columns: every column sharing the width, or, for a source whose first columns
  // head every page, as many columns at their own width as fit beside those.
  const int repeated = std::min(iSource.RepeatedColumns(), columns);
  // One band exists from the start, so bands[0] is valid even for a source without columns.
  std::vector<std::vector<int>> bands(1);
  // A negative count asks for a single band with every column, whatever its width.
  if (repeated < 0) {
    for (int c = 0; c < columns; ++c) bands[0].push_back(c);
  } else {
    // Column widths are points at 100 percent: at 300 dpi and scale 50, a width of 72 becomes 150
    // pixels.
    const double points = scale * iDevice.logicalDpiX() / 72.0;
    auto natural = [&](int iColumn) { return std::max(0.0, iSource.ColumnWidth(iColumn)) * points; };
    double fixed = 0;
    for (int c = 0; c < repeated; ++c) {
      bands[0].push_back(c);
      fixed += natural(c);
    }
    double w = fixed;
    for (int c = repeated; c < columns; ++c) {
      // A band breaks only when it already holds a column besides the repeated ones, so a column
      // wider than the page still gets a band and no band shows repeated columns alone. With 1000
      // pixels, 200 of them repeated, and columns of 300, two fit (800) and the third (1100) opens
      // the next band.
      if (int(bands.back().size()) > repeated && w + natural(c) > usableWidth) {
        bands.emplace_back(bands[0].begin(), bands[0].begin() + repeated);
        w = fixed;
      }
      bands.back().push_back(c);
      w += natural(c);
    }
  }
  std::vector<double> widths(static_cast<std::size_t>(columns), 0), lefts(static_cast<std::size_t>(columns), 0);
  // Points into bands, which must not grow from here on.
  const std::vector<int>* shown = &bands[0];
  // One band fills the width; of several, each keeps its widths unless it is wider than the page.
  auto layBand = [&](const std::vector<int>& iBand) {
    shown = &iBand;
    double weights = 0;
    for (const int c : iBand) weights += std::max(0.0, iSource.ColumnWidth(c));
    // For a single band the factor spreads the width by weight: columns of 80 and 160 on 1200
    // pixels get factor 5 and become 400 and 800. If all weights are 0 the factor is 0, and cell
    // then skips the empty columns.
    const double points = scale * iDevice.logicalDpiX() / 72.0;
    const double factor =
        bands.size() == 1 || weights * points > usableWidth ? (weights > 0 ? usableWidth / weights : 0) : points;
    std::fill(widths.begin(), widths.end(), 0.0);
    double x = 0;
    for (const int c : iBand) {
      lefts[static_cast<std::size_t>(c)] = x;
      widths[static_cast<std::size_t>(c)] = std::max(0.0, iSource.ColumnWidth(c)) * factor;
      x += widths[static_cast<std::size_t>(c)];
    }
  };
  layBand(bands[0]);
  // The counting pass adds no pages to the device, but callers raise pageNumber in both passes.
  auto newPage = [&] {
    if (iPaint) iDevice.newPage();
  };
  // Row -1 stands for the column heads. Heads and group rows are inverse, white on black, and take
  // neither a background nor a painted cell from the source.
  auto cell = [&](int iRow, int iColumn, double iY, double iHeight, bool iInverse) {
    if (!iPaint) return;
    const QRectF r(lefts[static_cast<std::size_t>(iColumn)], iY, widths[static_cast<std::size_t>(iColumn)], iHeight);
    if (r.width() <= 0) return;
    if (iInverse) p.fillRect(r, Qt::black);
    if (iRow >= 0 && !iInverse)
      if (const QColor ground = iSource.Background(iRow, iColumn); ground.isValid()) p.fillRect(r, ground);
    // A source that paints the cell itself returns true, and the text below is then left out.
    if (iRow >= 0 && !iInverse && iSource.PaintCell(p, r, iRow, iColumn)) return;
    const QString text = iRow < 0 ? iSource.Header(iColumn) : iSource.Text(iRow, iColumn);
    if (text.isEmpty()) return;
    // The row is tested first so that the source is not asked about row -1. TextColor needs no
    // such test, because heads are always inverse.
    p.setFont(iRow >= 0 && iSource.Bold(iRow, iColumn) ? bold : font);
    p.setPen(iInverse ? QColor(Qt::white) : iSource.TextColor(iRow, iColumn));
    const QRectF t = r.adjusted(2, -2, -2, 0);
    // A number column's head sits right, over its values.
    p.drawText(t, int((iSource.IsNumber(iColumn) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
               metrics.elidedText(text, Qt::ElideRight, t.width()));
  };
  // Draws what stands above the rows and also the footer line, and returns the y where the first
  // row goes. It runs once for each page a source starts or continues on, after pageNumber has its
  // new value.
  auto head = [&](double iTop) -> double {
    double y = iTop;
    // Must add up exactly the heights that the drawing below uses. If one changes without the
    // other, the counted pages and the real page breaks drift apart.
    if (!iPaint) {
      const double h = QFontMetricsF(big, &iDevice).height();
      return y + (iSetup.Header.isEmpty() ? 0 : T) + (caption.isEmpty() ? 0 : h) +
             double(pageHead.size() + filters.size()) * T + (filters.isEmpty() ? 0 : T / 2) + headerRow * T;
    }
    p.setPen(Qt::black);
    if (!iSetup.Header.isEmpty()) {
      p.setFont(font);
      p.drawText(QRectF(0, y, usableWidth, T), int(Qt::AlignLeft | Qt::AlignTop), iSetup.Header);
      y += T;
    }
    p.setFont(font);
    for (const QString& line : pageHead) {
      p.drawText(QRectF(0, y, usableWidth, T), int(Qt::AlignLeft | Qt::AlignTop), line);
      y += T;
    }
    if (!caption.isEmpty()) {
      p.setFont(big);
      const double h = QFontMetricsF(big, &iDevice).height();
      p.drawText(QRectF(0, y, usableWidth, h), int(Qt::AlignHCenter | Qt::AlignTop), caption);
      y += h;
    }
    p.setFont(font);
    for (const QString& line : filters) {
      p.drawText(QRectF(0, y, usableWidth, T), int(Qt::AlignLeft | Qt::AlignTop), line);
      y += T;
    }
    if (!filters.isEmpty()) y += T / 2;
    if (headerRow > 0) {
      for (const int c : *shown) cell(-1, c, y, T, true);
      y += T;
    }
    // The cells of the heads leave their font and a white pen on the painter, so both are set
    // again for the footer.
    p.setFont(font);
    p.setPen(Qt::black);
    // PageOf is a pattern with two places, first the page and then the count. Without a pattern or
    // a count the footer shows the page word and the number.
    const QString number = !iTexts.PageOf.isEmpty() && iPages > 0 ? QString(iTexts.PageOf).arg(pageNumber).arg(iPages)
                                                                  : iTexts.Page + " " + QString::number(pageNumber);
    p.drawText(QRectF(0, usableHeight - T, usableWidth, T), int(Qt::AlignHCenter | Qt::AlignVCenter), number);
    // Trimming removes the separator when one of the two parts is empty.
    const QString left = QStringList({iTexts.FooterLeft, iSetup.Footer}).join("  ").trimmed();
    if (!left.isEmpty())
      p.drawText(QRectF(0, usableHeight - T, usableWidth, T), int(Qt::AlignLeft | Qt::AlignVCenter), left);
    if (!iTexts.FooterRight.isEmpty())
      p.drawText(QRectF(0, usableHeight - T, usableWidth, T), int(Qt::AlignRight | Qt::AlignVCenter),
                 iTexts.FooterRight);
    return y;
  };
  // A head that no longer fits where the last source ended starts a new page.
  if (iY > 0 && iY + 3 * T > usableHeight - 1.5 * T) {
    newPage();
    ++pageNumber;
    iY = 0;
  }
  // The head may start below an earlier source, so its height is y - top and not y.
  const double top = iY;
  double y = head(iY);
  // A source without column heads (a picture) is one drawing: never taller than the room under
  // its head, and no page of the head after it.
  const bool grid = iSource.HeaderRow();
  if (!grid) {
    // The row of a drawing shrinks to the room between its head and the footer, but keeps at least
    // one text line.
    R = std::max(T, std::min(R, usableHeight - 1.5 * T - (y - top)));
    // Turns pixels back into points at 100 percent, the reverse of the factor for column widths:
    // 3000 pixels at 300 dpi and scale 50 are 1440 points.
    const double points = 72.0 / iDevice.logicalDpiX() / scale;
    iSource.FitRoom(QSizeF(usableWidth * points, R * points));
  }
  // Read after FitRoom, so a source may settle its rows by the room it was told.
  const int rows = iSource.RowCount();
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const bool last = b + 1 == bands.size();
    // Every further band of columns starts a page of its own under its heads.
    if (b > 0) {
      // Comes before head, which draws the column heads from the band and widths set here.
      layBand(bands[b]);
      newPage();
      ++pageNumber;
      y = head(0);
    }
    for (int r = 0; r < rows; ++r) {
      const bool group = iSource.IsGroupRow(r);
      for (const int c : *shown) cell(r, c, y, R, group);
      y += R;
      // After the last row too: a last row that fills the page is followed by a page of the head.
      if (usableHeight - 1.5 * T < y + R && ((grid && last) || r + 1 < rows)) {
        // The next row would end at y + R, inside the footer's room. With a height of 1000, T 20
        // and R 50 the limit is 970: at y 920 the next row still fits, at 930 it starts a new
        // page. The last row of a band that is not the last breaks nothing here, because the next
        // band starts its own page.
        newPage();
        ++pageNumber;
        y = head(0);
      }
    }
  }
  return y;
}

}  // namespace

// Returns the number of the last page, or 0 when there is nothing to draw or the painter cannot
// begin on the device.
int RenderPageSources(const std::vector<const IPageSource*>& iSources, QPagedPaintDevice& iDevice,
                      const std::vector<TPageSetup>& iSetups, bool iPageBreak, const TPrintTexts& iTexts) {
  if (iSources.empty() || iSetups.empty()) return 0;
  // Set before the painter begins, so that the first page already has the first setup's size.
  iDevice.setPageLayout(iSetups[0].PageLayout());
  QPainter p;
  if (!p.begin(&iDevice)) return 0;
  // A footer that names the page count lays the pages out once without drawing.
  auto pass = [&](bool iPaint, int iPages) {
    // Each pass starts over at page 1 and the top of the page, so the counting pass leaves nothing
    // behind for the painting one.
    int pageNumber = 1;
    double y = 0;
    for (std::size_t i = 0; i < iSources.size(); ++i) {
      // With fewer setups than sources the last setup serves the rest: of four sources with two
      // setups, the last three share the second.
      const TPageSetup& setup = iSetups[std::min(i, iSetups.size() - 1)];
      if (i > 0 && iPageBreak) {
        // Counting needs no layout on the device, since RenderSource takes the page size from the
        // setup. When painting, the layout goes first because it takes effect with the next new
        // page.
        if (iPaint) {
          iDevice.setPageLayout(setup.PageLayout());
          iDevice.newPage();
        }
        ++pageNumber;
        y = 0;
      }
      // The returned y lets the next source continue on the same page when no page break is asked
      // for.
      y = RenderSource(*iSources[i], p, iDevice, setup, iTexts, pageNumber, y, iPages, iPaint);
    }
    return pageNumber;
  };
  // Without a PageOf pattern nothing shows the count, so the extra pass is spared and 0 means
  // unknown.
  const int pages = iTexts.PageOf.isEmpty() ? 0 : pass(false, 0);
  const int pageNumber = pass(true, pages);
  p.end();
  return pageNumber;
}

int RenderPages(const IPageSource& iSource, QPagedPaintDevice& iDevice, const TPageSetup& iSetup,
                const TPrintTexts& iTexts) {
  return RenderPageSources({&iSource}, iDevice, {iSetup}, true, iTexts);
}

// Rewrites a finished PDF through qpdf into a second file beside it, then puts that file in its
// place. While qpdf works the original is only read, so a failure there leaves it as it was.
bool PostProcessPdf(const QString& iFile, const TPdfOptions& iOptions, QString* oError) {
  const QString temporary = iFile + ".part";
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // The writer keeps the name's pointer until it has written: both names live to the end.
    const QByteArray in = QFile::encodeName(iFile), out = QFile::encodeName(temporary);
    pdf.processFile(in.constData());
    QPDFWriter w(pdf, out.constData());
    w.setCompressStreams(iOptions.Compress);
    // Unpacks general filters such as Flate, which Qt has used for its streams; JPEG image data
    // stays as it is.
    if (!iOptions.Compress) w.setDecodeLevel(qpdf_dl_generalized);
    if (!iOptions.Password.isEmpty()) {
      const QByteArray password = iOptions.Password.toUtf8();
      // One password serves as both user and owner password. Every permission is granted, and the
      // metadata is encrypted too.
      w.setR6EncryptionParameters(password.constData(), password.constData(), true, true, true, true, true, true,
                                  qpdf_r3p_full, true);
    }
    w.write();
  } catch (const std::exception&) {
    QFile::remove(temporary);
    if (oError) *oError = QString("The PDF file \"%1\" could not be finished.").arg(iFile);
    return false;
  }
  // QFile::rename does not overwrite an existing file, so the old one has to go first.
  QFile::remove(iFile);
  if (!QFile::rename(temporary, iFile)) {
    if (oError) *oError = QString("The PDF file \"%1\" could not be written.").arg(iFile);
    return false;
  }
  return true;
}

TPrintTexts ComponentPrintTexts(const QString& iName) {
  TPrintTexts texts;
  texts.Page = model::LnStr("Page");
  texts.Name = iName;
  return texts;
}

// Takes the first text that is not blank, in the order title, caption, name, and returns an empty
// string if all are blank.
QString DocumentTitle(const IPageSource& iFirst, const TPrintTexts& iTexts) {
  for (const QString& title : {iTexts.Title, iFirst.Caption(), iTexts.Name})
    if (!title.trimmed().isEmpty()) return title.trimmed();
  return {};
}

// An existing target stays untouched until the new PDF is complete; a failure in drawing or in the
// second pass removes the temporary file and returns false.
bool WritePdfSources(const std::vector<const IPageSource*>& iSources, const std::vector<TPageSetup>& iSetups,
                     bool iPageBreak, const QString& iFile, const TPdfOptions& iOptions, QString* oError,
                     const TPrintTexts& iTexts) {
  const QString temporary = iFile + ".writing";
  {
    // The inner block ends the writer's life, and with it its hold on the file, before the second
    // pass and the rename.
    QPdfWriter writer(temporary);
    writer.setTitle(iOptions.Title.isEmpty() && !iSources.empty() ? DocumentTitle(*iSources[0], iTexts)
                                                                  : iOptions.Title);
    writer.setCreator(iOptions.Creator.isEmpty() ? QString("Zelq") : iOptions.Creator);
    // Has to be set before rendering, which measures fonts and column widths at the device's
    // resolution.
    writer.setResolution(300);
    writer.setDocumentXmpMetadata(Xmp(iOptions));
    // A result of 0 also covers an empty list of setups.
    if (iSources.empty() || RenderPageSources(iSources, writer, iSetups, iPageBreak, iTexts) == 0) {
      QFile::remove(temporary);
      if (oError) *oError = QString("The PDF file \"%1\" could not be written.").arg(iFile);
      return false;
    }
  }
  // Qt compresses its streams; an uncompressed file or a password takes a second pass.
  if ((!iOptions.Compress || !iOptions.Password.isEmpty()) && !PostProcessPdf(temporary, iOptions, oError)) {
    QFile::remove(temporary);
    return false;
  }
  // Removed only now, with the new file ready, because the rename would fail on an existing name.
  QFile::remove(iFile);
  if (!QFile::rename(temporary, iFile)) {
    QFile::remove(temporary);
    if (oError) *oError = QString("The PDF file \"%1\" could not be written.").arg(iFile);
    return false;
  }
  return true;
}

bool WritePdf(const IPageSource& iSource, const QString& iFile, const TPageSetup& iSetup, const TPdfOptions& iOptions,
              QString* oError, const TPrintTexts& iTexts) {
  return WritePdfSources({&iSource}, {iSetup}, true, iFile, iOptions, oError, iTexts);
}

bool Print(const IPageSource& iSource, const TPageSetup& iSetup, bool iDialog, QWidget* iParent,
           const TPrintTexts& iTexts) {
  // Checked before a printer or dialog exists, so the redirected run needs neither.
  const QString to = qEnvironmentVariable("ZELQ_PRINT_TO");
  if (!to.isEmpty()) {
    TPdfOptions options;
    // Compression without a password keeps WritePdfSources from taking its second pass.
    options.Compress = true;
    return WritePdf(iSource, to, iSetup, options, nullptr, iTexts);
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(iSetup.PageLayout());
  printer.setDocName(DocumentTitle(iSource, iTexts));
  if (iDialog) {
    QPrintDialog dialog(&printer, iParent);
    // A cancelled dialog returns false, the same result as a print that failed.
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  return RenderPages(iSource, printer, iSetup, iTexts) > 0;
}

namespace {

// The sources as one PDF where ZELQ_PRINT_TO says; false when it is not set or not written.
bool PrintToFile(const std::vector<const IPageSource*>& iSources, const std::vector<TPageSetup>& iSetups,
                 bool iPageBreak, const TPrintTexts& iTexts) {
  const QString to = qEnvironmentVariable("ZELQ_PRINT_TO");
  if (to.isEmpty()) return false;
  const QString temporary = to + ".writing";
  {
    QPdfWriter writer(temporary);
    // Takes the first source unchecked; both callers turn away empty lists before they get here.
    writer.setTitle(DocumentTitle(*iSources[0], iTexts));
    writer.setCreator("Zelq");
    writer.setResolution(300);
    if (RenderPageSources(iSources, writer, iSetups, iPageBreak, iTexts) == 0) {
      QFile::remove(temporary);
      return false;
    }
  }
  QFile::remove(to);
  return QFile::rename(temporary, to);
}

}  // namespace

bool PrintAll(const std::vector<const IPageSource*>& iSources, const std::vector<TPageSetup>& iSetups, bool iPageBreak,
              bool iDialog, QWidget* iParent, const TPrintTexts& iTexts) {
  // Must stay first, as the code below and PrintToFile read the first source and the first setup.
  if (iSources.empty() || iSetups.empty()) return false;
  if (!qEnvironmentVariableIsEmpty("ZELQ_PRINT_TO")) return PrintToFile(iSources, iSetups, iPageBreak, iTexts);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(iSetups[0].PageLayout());
  printer.setDocName(DocumentTitle(*iSources[0], iTexts));
  if (iDialog) {
    QPrintDialog dialog(&printer, iParent);
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  return RenderPageSources(iSources, printer, iSetups, iPageBreak, iTexts) > 0;
}

void Preview(const IPageSource& iSource, TPageSetup& ioSetup, QWidget* iParent, const TPrintTexts& iTexts) {
  // PreviewAll changes the setups in place, so the single one travels in a vector and is copied
  // back afterwards. If the preview is redirected to a file it comes back unchanged.
  std::vector<TPageSetup> setups{ioSetup};
  PreviewAll({&iSource}, setups, true, iParent, iTexts);
  ioSetup = setups[0];
}

void PreviewAll(const std::vector<const IPageSource*>& iSources, std::vector<TPageSetup>& ioSetups, bool iPageBreak,
                QWidget* iParent, const TPrintTexts& iTexts) {
  if (iSources.empty() || ioSetups.empty()) return;
  if (!qEnvironmentVariableIsEmpty("ZELQ_PRINT_TO")) {
    // No window opens and the setups keep their orientation.
    PrintToFile(iSources, ioSetups, iPageBreak, iTexts);
    return;
  }
  auto orientation = [](const QPrinter& iPrinter) {
    return iPrinter.pageLayout().orientation() == QPageLayout::Portrait ? TPageSetup::poPortrait
                                                                        : TPageSetup::poLandscape;
  };
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(ioSetups[0].PageLayout());
  printer.setDocName(DocumentTitle(*iSources[0], iTexts));
  QPrintPreviewDialog dialog(&printer, iParent);
  dialog.setObjectName("PrintPreview");
  // The dialog asks for the pages again whenever its view needs them, so this may run many times.
  // The captured references stay valid because exec blocks until the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* iPrinter) {
    // RenderPageSources sets the device's layout from the setups. Without copying the orientation
    // chosen in the dialog into them, that choice would be overwritten at once. A copy is used, so
    // ioSetups changes only after the dialog closes.
    std::vector<TPageSetup> setups = ioSetups;
    for (TPageSetup& s : setups) s.Orientation = orientation(*iPrinter);
    RenderPageSources(iSources, *iPrinter, setups, iPageBreak, iTexts);
  });
  dialog.exec();
  // The orientation chosen in the preview stays with the setups, printed or not.
  for (TPageSetup& s : ioSetups) s.Orientation = orientation(printer);
}

}  // namespace zelq::widgets
