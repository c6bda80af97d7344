/*
 * Turns the rows of a view into text, CSV, HTML, XML or XLSX files, and writes images and SVG
 * drawings. ExportRows picks a row writer by the path's extension; the writer pulls headers, row
 * kinds and cells through IExportSource, which TRowViewExportSource answers from a TRowView. The
 * four text formats collect bytes in a TFileSink and differ mainly in how they escape a cell.
 * Writers report success as a bool, which ExportRows turns into a status and ExportMessage into
 * words for the user.
 */
#include "zelq/data/Export.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTemporaryDir>

namespace zelq::data {

TRowViewExportSource::TRowViewExportSource(const TRowView& iView, std::vector<TExportColumn> iColumns)
    : FView(iView), FColumns(std::move(iColumns)) {}

// Group rows at level 0 are the grand total, deeper ones are ordinary groups.
TExportRowKind TRowViewExportSource::RowKind(int iRow) const {
  if (!FView.IsGroup(iRow)) return erData;
  return FView.Level(iRow) == 0 ? erTotal : erGroup;
}

// Decides for Text and Number alike whether a cell has content. On a group row a number column
// without ShowInGroups stays blank even if the view holds a value there; on a data row the record
// must exist and the field must not be null.
bool TRowViewExportSource::Shown(int iRow, const TExportColumn& iColumn) const {
  const client::TCommandTable* t = FView.Table();
  if (!t || iColumn.Field < 0 || iColumn.Field >= t->FieldCount()) return false;
  if (FView.IsGroup(iRow))
    return !(iColumn.Kind == vkNumber && !iColumn.ShowInGroups) && !FView.Value(iRow, iColumn.Field).IsNull();
  const int r = FView.Record(iRow);
  return r >= 0 && !t->IsNull(r, iColumn.Field);
}

// The result may point into iScratch, so a caller must use it before passing the same scratch to
// another call.
std::string_view TRowViewExportSource::Text(int iRow, int iColumn, std::string& iScratch) const {
  const TExportColumn& c = FColumns[static_cast<std::size_t>(iColumn)];
  if (!Shown(iRow, c)) return {};
  if (c.Kind == vkNumber) {
    const double v = FView.Number(iRow, c.Field);
    if (c.Format)
      c.Format(v, iScratch);
    else
      iScratch = client::FloatToText(v);
    return iScratch;
  }
  std::string_view text = FView.Text(iRow, c.Field, iScratch);
  if (c.Kind == vkDimension) {
    // A dimension text loses everything up to its first '=': "12=North" gives "North", "a=b=c"
    // gives "b=c", and a text without '=' stays whole.
    const std::size_t eq = text.find('=');
    if (eq != std::string_view::npos) text.remove_prefix(eq + 1);
  }
  return text;
}

// On false oValue is left untouched, so callers must test the result before reading it.
bool TRowViewExportSource::Number(int iRow, int iColumn, double& oValue) const {
  const TExportColumn& c = FColumns[static_cast<std::size_t>(iColumn)];
  if (!Shown(iRow, c)) return false;
  oValue = FView.Number(iRow, c.Field);
  return true;
}

std::vector<TExportKind> ExportKinds(TExportRoutine iRoutine) {
  const TExportKind bmp{"Bitmap File", ".bmp"}, png{"PNG File", ".png"}, svg{"SVG File", ".svg"},
      xlsx{"XLSX File", ".xlsx"}, txt{"Text File", ".txt"}, csv{"CSV File", ".csv"}, xml{"XML File", ".xml"},
      html{"HTML File", ".html"};
  switch (iRoutine) {
    case erChart: return {bmp, png, svg};
    case erDataSet: return {txt};
    case erGridChartView: return {bmp, xlsx, txt, csv, xml, html};
    case erImage:
    case erMap: return {bmp};
    // The shown cross table as rows: no writer here makes a native pivot table of a workbook.
    case erPivot: return {xlsx, txt, csv, xml, html};
    case erRichEdit: return {{"DOCX File", ".docx"}, {"RTF File", ".rtf"}, txt, html};
    case erSpreadSheet: return {xlsx, {"XLTX File", ".xltx"}, txt, csv, xml, html};
    // These have no list of their own and leave the switch for the general one below.
    case erGrid:
    case erScheduler:
    case erTreeList:
    case erVerticalTable: break;
  }
  return {xlsx, txt, csv, xml, html};
}

// Builds one "name (*.ext)|*.ext" pair a kind, joined by '|', such as "CSV File (*.csv)|*.csv|XML
// File (*.xml)|*.xml". Only the name is translated; the patterns stay as they are.
QString ExportFilter(const std::vector<TExportKind>& iKinds, const std::function<QString(const QString&)>& iTranslate) {
  QStringList parts;
  for (const TExportKind& k : iKinds)
    parts << (iTranslate ? iTranslate(k.Name) : k.Name) + " (*" + k.Extension + ")|*" + k.Extension;
  return parts.join("|");
}

// Any suffix counts as an extension: "report" becomes "report.csv", but "report.v2" is kept as
// typed.
QString WithKindExtension(const QString& iName, const TExportKind& iKind) {
  return QFileInfo(iName).suffix().isEmpty() ? iName + iKind.Extension : iName;
}

namespace {

// Streams bytes to a temporary beside the target, renamed over it on Commit.
class TFileSink {
public:
  explicit TFileSink(const QString& iPath) : FFile(iPath) {
    FOpen = FFile.open(QIODevice::WriteOnly);
    // The extra 4096 bytes let the row that crosses the chunk mark fit, if it is no longer than
    // that, without the buffer growing.
    FBuffer.reserve(kChunk + 4096);
    // The UTF-8 byte order mark, ahead of anything a writer appends.
    FBuffer.append("\xEF\xBB\xBF");
  }
  std::string& Buffer() { return FBuffer; }
  void MaybeFlush() {
    if (FBuffer.size() >= kChunk) Flush();
  }
  // Has to be the last call. A sink destroyed without a successful commit drops its temporary,
  // since QSaveFile only replaces the target on commit.
  bool Commit() {
    Flush();
    return FOpen && FOk && FFile.commit();
  }

private:
  static constexpr std::size_t kChunk = 1 << 20;
  // A short write clears FOk for good. The buffer is emptied even then, so a failed export runs on
  // to its end without piling up memory, and Commit reports it.
  void Flush() {
    if (FOpen && FOk && !FBuffer.empty())
      FOk = FFile.write(FBuffer.data(), static_cast<qint64>(FBuffer.size())) == static_cast<qint64>(FBuffer.size());
    FBuffer.clear();
  }
  QSaveFile FFile;
  std::string FBuffer;
  bool FOpen = false, FOk = true;
};

// One scan for the few bytes that need care (find_first_of tests a set per byte: slow).
template <typename F>
bool Any(std::string_view iText, F&& iSpecial) {
  for (const char c : iText)
    if (iSpecial(c)) return true;
  return false;
}

// Keeps a record on one line and its cells in their columns. Each break becomes its own blank, so
// "a\r\nb" turns into "a", two blanks and "b".
void AppendBlanked(std::string& oOut, std::string_view iText) {
  const auto breaks = [](char c) { return c == '\t' || c == '\r' || c == '\n'; };
  if (!Any(iText, breaks)) {
    oOut.append(iText);
    return;
  }
  for (const char c : iText) oOut += breaks(c) ? ' ' : c;
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b is written as "a""b".
void AppendCsv(std::string& oOut, std::string_view iText) {
  if (!Any(iText, [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
    oOut.append(iText);
    return;
  }
  oOut += '"';
  for (const char c : iText) {
    if (c == '"') oOut += '"';
    oOut += c;
  }
  oOut += '"';
}

// HTML and XML: markup characters as references; control characters XML 1.0 cannot hold become
// blanks.
void AppendEscaped(std::string& oOut, std::string_view iText) {
  if (!Any(iText, [](char c) {
        return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || static_cast<unsigned char>(c) < 0x20;
      })) {
    oOut.append(iText);
    return;
  }
  for (const char c : iText) switch (c) {
      case '&': oOut += "&amp;"; break;
      case '<': oOut += "&lt;"; break;
      case '>': oOut += "&gt;"; break;
      case '"': oOut += "&quot;"; break;
      case '\'': oOut += "&apos;"; break;
      // Tab and line breaks go out as references because an XML parser would turn the bare
      // characters into blanks inside an attribute, and column names are written as attributes.
      case '\t': oOut += "&#9;"; break;
      case '\n': oOut += "&#10;"; break;
      case '\r': oOut += "&#13;"; break;
      // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would be
      // negative there and be blanked as control characters.
      default: oOut += static_cast<unsigned char>(c) < 0x20 ? ' ' : c; break;
    }
}

template <typename F>
bool WriteDelimited(const IExportSource& iSource, const QString& iPath, char iSeparator, F&& iAppend) {
  TFileSink sink(iPath);
  // This reference stays good across flushes, which clear the same string in place.
  std::string& out = sink.Buffer();
  const int columns = iSource.ColumnCount();
  for (int c = 0; c < columns; ++c) {
    if (c) out += iSeparator;
    iAppend(out, iSource.Header(c));
  }
  out += "\r\n";
  std::string scratch;
  for (int r = 0; r < iSource.RowCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c) out += iSeparator;
      // The cell is appended before the next Text call reuses the scratch.
      iAppend(out, iSource.Text(r, c, scratch));
    }
    out += "\r\n";
    sink.MaybeFlush();
  }
  return sink.Commit();
}

const char* KindName(TExportRowKind iKind) { return iKind == erTotal ? "total" : iKind == erGroup ? "group" : "data"; }

}  // namespace

bool WriteTextFile(const IExportSource& iSource, const QString& iPath) {
  return WriteDelimited(iSource, iPath, '\t', AppendBlanked);
}

bool WriteCsvFile(const IExportSource& iSource, const QString& iPath) {
  return WriteDelimited(iSource, iPath, ',', AppendCsv);
}

bool WriteHtmlFile(const IExportSource& iSource, const QString& iPath, const QString& iTitle) {
  TFileSink sink(iPath);
  std::string& out = sink.Buffer();
  out += "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>";
  AppendEscaped(out, iTitle.toStdString());
  out +=
      "</title>\r\n<style>\r\n"
      "table { border-collapse: collapse; }\r\n"
      "th, td { border: 1px solid #A0A0A0; padding: 2px 4px; }\r\n"
      "td.number { text-align: right; }\r\n"
      "tr.group td, tr.total td { font-weight: bold; background: #E8E8E8; }\r\n"
      "</style>\r\n</head>\r\n<body>\r\n<table>\r\n<thead>\r\n<tr>";
  const int columns = iSource.ColumnCount();
  for (int c = 0; c < columns; ++c) {
    out += "<th>";
    AppendEscaped(out, iSource.Header(c));
    out += "</th>";
  }
  out += "</tr>\r\n</thead>\r\n<tbody>\r\n";
  std::string scratch;
  for (int r = 0; r < iSource.RowCount(); ++r) {
    const TExportRowKind kind = iSource.RowKind(r);
    out += "<tr class=\"";
    out += KindName(kind);
    out += "\" data-level=\"" + std::to_string(iSource.RowLevel(r)) + "\">";
    for (int c = 0; c < columns; ++c) {
      // Asked cell by cell, so one column can mix aligned numbers with plain text cells.
      out += iSource.IsNumberCell(r, c) ? "<td class=\"number\">" : "<td>";
      AppendEscaped(out, iSource.Text(r, c, scratch));
      out += "</td>";
    }
    out += "</tr>\r\n";
    sink.MaybeFlush();
  }
  out += "</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n";
  return sink.Commit();
}

bool WriteXmlFile(const IExportSource& iSource, const QString& iPath) {
  TFileSink sink(iPath);
  std::string& out = sink.Buffer();
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<table>\r\n  <columns>\r\n";
  const int columns = iSource.ColumnCount();
  for (int c = 0; c < columns; ++c) {
    out += "    <column name=\"";
    AppendEscaped(out, iSource.Header(c));
    // The type here describes the whole column, not single cells.
    out += iSource.IsNumber(c) ? "\" type=\"number\"/>\r\n" : "\" type=\"text\"/>\r\n";
  }
  out += "  </columns>\r\n  <rows>\r\n";
  std::string scratch;
  for (int r = 0; r < iSource.RowCount(); ++r) {
    out += "    <row kind=\"";
    out += KindName(iSource.RowKind(r));
    out += "\" level=\"" + std::to_string(iSource.RowLevel(r)) + "\">";
    for (int c = 0; c < columns; ++c) {
      const std::string_view text = iSource.Text(r, c, scratch);
      // An empty cell is still written, so the n-th cell of a row belongs to the n-th column.
      if (text.empty()) {
        out += "<cell/>";
      } else {
        out += "<cell>";
        AppendEscaped(out, text);
        out += "</cell>";
      }
    }
    out += "</row>\r\n";
    sink.MaybeFlush();
  }
  out += "  </rows>\r\n</table>\r\n";
  return sink.Commit();
}

bool WriteXlsxFile(const IExportSource& iSource, const QString& iPath, const QString& iSheet) {
  // The workbook goes to a temporary name beside the target, renamed over it when closed.
  const QString temporary = iPath + ".part";
  // Clears a leftover from an earlier run.
  QFile::remove(temporary);
  const QByteArray name = QFile::encodeName(temporary);
  QTemporaryDir work;
  QByteArray workDir = QFile::encodeName(work.path());
  lxw_workbook_options options{};
  // With constant memory the library keeps only the current row, so cells must be written row by
  // row from the top; the loops below depend on that order.
  options.constant_memory = LXW_TRUE;
  // Without a valid work directory the library falls back to its own choice of temporary place.
  // The directory and the path bytes must outlive workbook_close.
  options.tmpdir = work.isValid() ? workDir.data() : nullptr;
  options.use_zip64 = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(name.constData(), &options);
  if (!book) return false;
  // Sheet names are limited to 31 characters.
  const QByteArray sheetName = iSheet.left(31).toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  // If the sheet was refused, all writing is skipped but control still reaches the close below.
  bool ok = sheet != nullptr;
  const int columns = iSource.ColumnCount();
  std::string text, scratch;
  for (int c = 0; ok && c < columns; ++c)
    ok = worksheet_write_string(sheet, 0, lxw_col_t(c), iSource.Header(c).c_str(), bold) == LXW_NO_ERROR;
  // A sheet holds 1,048,576 rows; what lies beyond is not written rather than failing the file.
  const int rows = std::min(iSource.RowCount(), 1048575);
  // Sheet row 0 holds the header, so source row r lands in sheet row r + 1, and the last possible
  // one, 1048574, in 1048575.
  for (int r = 0; ok && r < rows; ++r) {
    lxw_format* format = iSource.RowKind(r) == erData ? nullptr : bold;
    for (int c = 0; ok && c < columns; ++c) {
      double number;
      if (iSource.IsNumberCell(r, c)) {
        // A number cell without a value stays empty and is not tried as text.
        if (iSource.Number(r, c, number))
          ok = worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), number, format) == LXW_NO_ERROR;
        continue;
      }
      const std::string_view t = iSource.Text(r, c, scratch);
      if (t.empty()) continue;
      // The library wants a null-terminated string, which a view does not promise, hence the copy.
      text.assign(t.data(), t.size());
      ok = worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), text.c_str(), format) == LXW_NO_ERROR;
    }
  }
  // The close stands first in the condition so that it runs after a failed write too: it also
  // frees the workbook.
  ok = workbook_close(book) == LXW_NO_ERROR && ok;
  if (!ok) {
    QFile::remove(temporary);
    return false;
  }
  // QFile::rename does not overwrite, so an existing target has to go first.
  QFile::remove(iPath);
  return QFile::rename(temporary, iPath);
}

bool WriteImageFile(const QImage& iImage, const QString& iPath) {
  const QString ext = QFileInfo(iPath).suffix().toLower();
  QByteArray format = ext == "jpg" || ext == "jpeg" ? "jpeg" : ext == "png" ? "png" : ext == "bmp" ? "bmp" : "";
  // Checked before the file is opened, so an unknown extension or a null image writes nothing.
  if (format.isEmpty() || iImage.isNull()) return false;
  QSaveFile file(iPath);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, format);
  // JPEG has no transparency: a transparent ground becomes white, not black.
  QImage image = iImage;
  if (format == "jpeg" && image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The unnamed painter ends with this statement, before flat is copied.
    QPainter(&flat).drawImage(0, 0, image);
    image = flat;
  }
  return writer.write(image) && file.commit();
}

bool WriteSvgFile(const QString& iPath, const QSize& iSize, const QString& iTitle,
                  const std::function<void(QPainter&)>& iPaint) {
  QSaveFile file(iPath);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(iSize);
  svg.setViewBox(QRect(QPoint(0, 0), iSize));
  svg.setTitle(iTitle);
  {
    // The generator completes the document when painting ends, so the painter must be finished
    // before the commit.
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    if (iPaint) iPaint(painter);
    painter.end();
  }
  return file.commit();
}

TExportStatus ExportRows(const IExportSource& iSource, const QString& iPath, const QString& iTitle) {
  if (QFileInfo::exists(iPath) && !QFile::remove(iPath)) return esDeleteFailed;
  // Upper case makes the choice ignore case: "Rows.Csv" goes to the CSV writer.
  const QString ext = QFileInfo(iPath).suffix().toUpper();
  bool ok;
  if (ext == "TXT")
    ok = WriteTextFile(iSource, iPath);
  else if (ext == "CSV")
    ok = WriteCsvFile(iSource, iPath);
  else if (ext == "HTML")
    ok = WriteHtmlFile(iSource, iPath, iTitle);
  else if (ext == "XML")
    ok = WriteXmlFile(iSource, iPath);
  else if (ext == "XLSX")
    ok = WriteXlsxFile(iSource, iPath);
  else
    return esUnknownKind;
  return ok ? esWritten : esWriteFailed;
}

// Only the two failures below have a text; other statuses give a null string.
QString ExportMessage(TExportStatus iStatus, const QString& iPath) {
  switch (iStatus) {
    case esDeleteFailed: return QString("Unable to delete file \"%1\".").arg(iPath);
    case esWriteFailed: return QString("Unable to export file \"%1\".").arg(iPath);
    default: return {};
  }
}

}  // namespace zelq::data
