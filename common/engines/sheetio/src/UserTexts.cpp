/*
 * Builds the pair of callbacks that turn cells into the text a user sees and typed text back into
 * numbers, both using copies of one default locale taken when UserTexts runs, so a later change of
 * default does not reach them.
 */
#include "zelq/sheetio/UserTexts.h"

#include <QLocale>
#include <cmath>

#include "zelq/sheetview/SheetView.h"

namespace zelq::sheetio {

TExchangeTexts UserTexts() {
  const QLocale locale;
  TExchangeTexts texts;
  texts.Shown = [locale](const sheet::TWorkbook& iBook, std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) {
    const sheet::TValue value = iBook.Value(iSheet, iRow, iColumn);
    if (!value.IsNumber()) return sheetview::ShownText(value, locale).toStdString();
    // Tests the stored value, not the rounded display: 0.001 still goes on to be formatted.
    if (!iBook.Extras.Options.ZeroValues && value.Number() == 0) return std::string();
    const sheet::TCellData* cell = iBook.Sheet(iSheet).Find(iRow, iColumn);
    // With no stored cell the format is empty; the reference keeps the temporary alive until the
    // return.
    const std::string& format = cell ? iBook.Styles().At(cell->Style).Format : std::string();
    return sheetview::FormattedText(value, format, locale).toStdString();
  };
  texts.Number = [locale](std::string_view iText) -> std::optional<double> {
    bool number = false;
    // The explicit size matters because a string_view need not end in a null.
    const double d = locale.toDouble(QString::fromUtf8(iText.data(), qsizetype(iText.size())).trimmed(), &number);
    // "inf" and "nan" are texts in a cell.
    return number && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  };
  return texts;
}

}  // namespace zelq::sheetio
