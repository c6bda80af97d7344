#pragma once
// What the exchange formats share: list kinds by RTF's level numbers and WordprocessingML's
// names, a format's font family, and WordprocessingML's name spaces and part types.
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextTable>
#include <algorithm>
#include <array>
#include <vector>

namespace zelq::richtext {

// RTF's \levelnfc: 0 decimal, 1 and 2 Roman, 3 and 4 letters, 23 bullets.
inline int ListLevelFormat(QTextListFormat::Style iStyle) {
  switch (iStyle) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
  }
}

inline QTextListFormat::Style ListStyleOf(int iLevelFormat) {
  switch (iLevelFormat) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    default: return QTextListFormat::ListDisc;
  }
}

// WordprocessingML's w:numFmt for a level number and back.
inline const char* NumberFormatName(int iLevelFormat) {
  switch (iLevelFormat) {
    case 0: return "decimal";
    case 1: return "upperRoman";
    case 2: return "lowerRoman";
    case 3: return "upperLetter";
    case 4: return "lowerLetter";
    default: return "bullet";
  }
}

inline int LevelFormatOfName(QStringView iName) {
  for (int format : {0, 1, 2, 3, 4})
    if (iName == QLatin1String(NumberFormatName(format))) return format;
  return 23;
}

inline QString FamilyOf(const QTextCharFormat& iFormat) {
  const QStringList families = iFormat.property(QTextFormat::FontFamilies).toStringList();
  return families.isEmpty() ? QString() : families.first();
}

// Text as a document may hold it and every format can write it: no control characters but
// the tab and the line break, no object or frame marks, no paragraph separator, no surrogate
// without its pair.
inline QString CleanText(const QString& iText) {
  QString out;
  out.reserve(iText.size());
  for (qsizetype i = 0; i < iText.size(); ++i) {
    const char16_t c = iText[i].unicode();
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < iText.size() && QChar::isLowSurrogate(iText[i + 1].unicode())) {
        out += iText[i];
        out += iText[++i];
      }
      continue;
    }
    if (QChar::isLowSurrogate(c)) continue;
    if ((c < 0x20 && c != '\t') || c == 0x7F || c == 0xFFFC || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 ||
        c == 0xFFFE || c == 0xFFFF)
      continue;
    out += QChar(c);
  }
  return out;
}

// A text's format as the writers write it: only what they know, so that two texts side by side
// that they would write alike are one run, and a document read back writes the same.
// The document's default family is no family of its own.
inline QTextCharFormat WrittenFormat(const QTextCharFormat& iFormat, const QString& iDefaultFamily) {
  QTextCharFormat out;
  if (const QString family = FamilyOf(iFormat); !family.isEmpty() && family != iDefaultFamily)
    out.setFontFamilies({family});
  out.setFontPointSize(iFormat.hasProperty(QTextFormat::FontPointSize) ? qRound(iFormat.fontPointSize() * 2) / 2.0
                                                                       : 12.0);
  if (iFormat.fontWeight() >= QFont::Bold) out.setFontWeight(QFont::Bold);
  if (iFormat.fontItalic()) out.setFontItalic(true);
  if (iFormat.fontUnderline()) out.setFontUnderline(true);
  if (iFormat.fontStrikeOut()) out.setFontStrikeOut(true);
  const auto align = iFormat.verticalAlignment();
  if (align == QTextCharFormat::AlignSuperScript || align == QTextCharFormat::AlignSubScript)
    out.setVerticalAlignment(align);
  if (iFormat.foreground().style() != Qt::NoBrush) out.setForeground(QColor(iFormat.foreground().color().rgb()));
  if (iFormat.background().style() != Qt::NoBrush) out.setBackground(QColor(iFormat.background().color().rgb()));
  if (iFormat.isAnchor()) {
    if (!iFormat.anchorHref().isEmpty()) out.setAnchorHref(iFormat.anchorHref());
    if (!iFormat.anchorNames().isEmpty()) out.setAnchorNames(iFormat.anchorNames());
    out.setAnchor(out.hasProperty(QTextFormat::AnchorHref) || out.hasProperty(QTextFormat::AnchorName));
  }
  return out;
}

// A paragraph's content as the writers walk it: texts of one written format joined, each
// picture and field object a run of its own (Object) in its whole format.
struct TRun {
  QTextCharFormat Format;
  QString Text;
  bool Object = false;
};

inline std::vector<TRun> RunsOf(const QTextBlock& iBlock, const QString& iDefaultFamily) {
  std::vector<TRun> runs;
  for (auto it = iBlock.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat() || format.objectType() != QTextFormat::NoObject) {
      for (int i = 0; i < fragment.length(); ++i)
        runs.push_back({format, QString(QChar::ObjectReplacementCharacter), true});
      continue;
    }
    const QTextCharFormat written = WrittenFormat(format, iDefaultFamily);
    // A bookmark belongs to the text that starts at it.
    if (!runs.empty() && !runs.back().Object && runs.back().Format == written && written.anchorNames().isEmpty())
      runs.back().Text += fragment.text();
    else
      runs.push_back({written, fragment.text(), false});
  }
  return runs;
}

namespace docx {
constexpr const char* NsMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* NsRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* NsDrawing = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* NsGraphic = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* NsPicture = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr const char* NsPackageRelations = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* RelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* RelHyperlink = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
constexpr const char* RelHeader = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
constexpr const char* RelFooter = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
constexpr const char* RelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* RelNumbering = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
constexpr const char* RelSettings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
constexpr const char* RelDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Wrapping kinds in RTF's \shpwr numbers: 1 top and bottom, 2 square, 3 none, 4 tight, 5 through.
constexpr const char* WrapNames[] = {"", "wrapTopAndBottom", "wrapSquare", "wrapNone", "wrapTight", "wrapThrough"};
}  // namespace docx

// The sides (top, left, bottom, right) each cell of a table names, in pixels, -1 not named.
// A table whose cells all have their four sides is the table's grid; one with a cell that lacks
// a side it names is drawn by its cells' sides alone.
using TTableSides = std::vector<std::vector<std::array<int, 4>>>;
inline void ApplyTableSides(QTextTable& ioTable, const TTableSides& iSides) {
  bool own = false;
  // A cell naming none of its sides (a foreign file) leaves the grid too.
  for (const auto& row : iSides)
    for (const auto& cell : row)
      own =
          own || (*std::max_element(cell.begin(), cell.end()) >= 0 && *std::min_element(cell.begin(), cell.end()) <= 0);
  if (!own) return;
  QTextTableFormat format = ioTable.format();
  format.setBorder(0);
  format.setBorderCollapse(true);
  ioTable.setFormat(format);
  for (int row = 0; row < ioTable.rows() && row < int(iSides.size()); ++row)
    for (int column = 0; column < ioTable.columns() && column < int(iSides[size_t(row)].size()); ++column) {
      QTextTableCell cell = ioTable.cellAt(row, column);
      if (cell.row() != row || cell.column() != column) continue;
      const auto& s = iSides[size_t(row)][size_t(column)];
      QTextTableCellFormat f = cell.format().toTableCellFormat();
      f.setTopBorder(qMax(0, s[0]));
      f.setLeftBorder(qMax(0, s[1]));
      f.setBottomBorder(qMax(0, s[2]));
      f.setRightBorder(qMax(0, s[3]));
      f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      f.setBorderBrush(Qt::black);
      cell.setFormat(f);
    }
}

// The fill each cell of a table names (invalid: none), as read.
using TTableFills = std::vector<std::vector<QColor>>;
inline void ApplyTableFills(QTextTable& ioTable, const TTableFills& iFills) {
  for (int row = 0; row < ioTable.rows() && row < int(iFills.size()); ++row)
    for (int column = 0; column < ioTable.columns() && column < int(iFills[size_t(row)].size()); ++column) {
      const QColor& fill = iFills[size_t(row)][size_t(column)];
      QTextTableCell cell = ioTable.cellAt(row, column);
      if (!fill.isValid() || cell.row() != row || cell.column() != column) continue;
      QTextTableCellFormat f = cell.format().toTableCellFormat();
      f.setBackground(fill);
      cell.setFormat(f);
    }
}

}  // namespace zelq::richtext
