// The functions that follow the computer's regional settings. FloatToStr and StrToFloat are
// not among them: they keep the fixed exchange format with "." whatever the locale.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "zelq/script/DateTime.h"
#include "zelq/script/ScriptError.h"
#include "zelq/script/ScriptLibrary.h"
#include "zelq/studio/StudioScriptLibrary.h"

namespace zelq::studio {

using script::TScriptCall;
using script::TScriptError;
using script::TScriptFunction;
using script::TVariant;

namespace {

// Day numbers count from this date: the whole part of a value is the day, the fraction the time of
// day. So 2.5 is noon on 1900-01-01.
const QDate kDayZero(1899, 12, 30);

// Rounds down rather than toward zero, so that a value before day zero lands on the earlier day:
// -0.25 gives day -1, 1899-12-29, in step with ValueOf, which would build it as -1 + 0.75.
QDate DateOf(double iValue) { return kDayZero.addDays(static_cast<qint64>(std::floor(iValue))); }

QTime TimeOf(double iValue) {
  int hour, minute, second, millisecond;
  base::DecodeTime(iValue, hour, minute, second, millisecond);
  return QTime(hour, minute, second, millisecond);
}

// An invalid time, such as the {} that ParseDate passes, adds nothing and leaves a whole number,
// midnight of that day.
double ValueOf(const QDate& iDate, const QTime& iTime) {
  double value = static_cast<double>(kDayZero.daysTo(iDate));
  if (iTime.isValid()) value += iTime.msecsSinceStartOfDay() / 86400000.0;
  return value;
}

// The long time format without its time zone: a script's times have none.
QString LongTimeFormat(const QLocale& iLocale) {
  QString format = iLocale.timeFormat(QLocale::LongFormat);
  // The blank before the zone mark stays behind, hence the trim: "HH:mm:ss t" becomes "HH:mm:ss".
  // ParseTime reads with this same format, so it must match what LongTime writes.
  format.remove('t');
  return format.trimmed();
}

QString ShortDate(const QLocale& iLocale, double iValue) {
  return iLocale.toString(DateOf(iValue), QLocale::ShortFormat);
}
QString LongTime(const QLocale& iLocale, double iValue) {
  return iLocale.toString(TimeOf(iValue), LongTimeFormat(iLocale));
}

TVariant Text(const QString& iText) { return TVariant(iText.toStdString()); }

// Trimmed here, so the parser and the error message work on the same text.
QString Arg(const TScriptCall& iCall, int iIndex) { return QString::fromStdString(iCall.String(iIndex)).trimmed(); }

// The locale's forms first, then the fixed ones that every script may use.
bool ParseDate(const QLocale& iLocale, const QString& iText, double& oValue) {
  // The short form names a two-digit year; a typed date may give all four.
  const QString shortFormat = iLocale.dateFormat(QLocale::ShortFormat);
  QString fullYear = shortFormat;
  // The test keeps an existing "yyyy" from being doubled to eight letters. "dd.MM.yy" becomes
  // "dd.MM.yyyy".
  if (!fullYear.contains("yyyy")) fullYear.replace("yy", "yyyy");
  for (const QString& format : {shortFormat, fullYear, iLocale.dateFormat(QLocale::LongFormat)}) {
    // Qt reads a two-digit year as 19yy, and the shift below moves it up a century where that
    // stays within the window. If the current year is 2025, "24" gives 1924 and then 2024, while
    // "80" stays 1980 because 2080 is past 2075.
    QDate date = iLocale.toDate(iText, format);
    // Two digits name the year within fifty years from now.
    if (date.isValid() && !format.contains("yyyy") && date.year() + 100 <= QDate::currentDate().year() + 50)
      date = date.addYears(100);
    if (date.isValid()) {
      oValue = ValueOf(date, {});
      return true;
    }
  }
  return script::TryTextToDate(iText.toStdString(), oValue);
}

bool ParseTime(const QLocale& iLocale, const QString& iText, double& oValue) {
  for (const QString& format : {LongTimeFormat(iLocale), iLocale.timeFormat(QLocale::ShortFormat)}) {
    const QTime time = iLocale.toTime(iText, format);
    if (time.isValid()) {
      // The result is the fraction of a day alone, so ParseDateTime can add it to a day number:
      // 18:00 is 64800000 / 86400000 = 0.75.
      oValue = time.msecsSinceStartOfDay() / 86400000.0;
      return true;
    }
  }
  return script::TryTextToTime(iText.toStdString(), oValue);
}

bool ParseDateTime(const QLocale& iLocale, const QString& iText, double& oValue) {
  const int blank = iText.indexOf(' ');
  // Without a blank there is no time part, and the text is read as a date at midnight.
  if (blank < 0) return ParseDate(iLocale, iText, oValue);
  double date, time;
  // Splitting at the first blank keeps a time that has blanks of its own whole: "1/2/24 3:05 PM"
  // gives "1/2/24" and "3:05 PM".
  if (ParseDate(iLocale, iText.left(blank), date) && ParseTime(iLocale, iText.mid(blank + 1).trimmed(), time)) {
    oValue = date + time;
    return true;
  }
  // A date written with blanks, as long forms often are, can fail the split above, so the whole
  // text is tried as a fixed date and time and last as a date alone.
  return script::TryTextToDateTime(iText.toStdString(), oValue) || ParseDate(iLocale, iText, oValue);
}

// FormatFloat's patterns with the fixed separators, then the locale's put in their place; a
// quoted literal keeps its "." and "," (they pass the formatter as private-use characters).
constexpr char16_t kLiteralPoint = 0xE000, kLiteralComma = 0xE001;

QString RegionalFloat(const QLocale& iLocale, const std::string& iFormat, double iValue) {
  QString format = QString::fromStdString(iFormat);
  // Holds the opening quote mark while inside a literal and is null outside. Only the same mark
  // closes it, so an apostrophe between double quotes is plain text; an unclosed literal runs to
  // the end of the pattern.
  QChar quote;
  for (QChar& c : format) {
    if (quote.isNull() && (c == '"' || c == '\'')) {
      quote = c;
    } else if (!quote.isNull() && c == quote) {
      quote = QChar();
    } else if (!quote.isNull() && (c == '.' || c == ',')) {
      c = c == '.' ? QChar(kLiteralPoint) : QChar(kLiteralComma);
    }
  }
  const QString fixed = QString::fromStdString(script::TScriptLibrary::FormatFloat(format.toStdString(), iValue));
  QString out;
  out.reserve(fixed.size());
  // One pass over the characters, because two replacements in turn would undo each other. With ","
  // as decimal point and "." as group separator, "1,234.5" becomes "1.234,5"; replacing first ","
  // and then "." would give "1,234,5".
  for (const QChar c : fixed) {
    if (c == '.')
      out += iLocale.decimalPoint();
    else if (c == ',')
      out += iLocale.groupSeparator();
    else if (c == kLiteralPoint)
      out += '.';
    else if (c == kLiteralComma)
      out += ',';
    else
      out += c;
  }
  return out;
}

// The script patterns (letters in any case): yyyy yy, mmmm mmm mm m (minutes right after an
// hour), dddd ddd dd d, ddddd (short date), c (date and time), t tt (short and long time),
// hh h, nn n, ss s, zzz z, am/pm, quoted literals; "/" and ":" are the regional separators.
QString RegionalDateTime(const QLocale& iLocale, const QString& iFormat, double iValue) {
  const QDate date = DateOf(iValue);
  const QTime time = TimeOf(iValue);
  const QString shortDate = iLocale.dateFormat(QLocale::ShortFormat);
  // The first character of the locale's short format that is no letter serves as separator:
  // "dd.MM.yy" gives ".". The "/" is used only if the format has letters alone.
  const QString dateSeparator = [&] {
    for (const QChar c : shortDate)
      if (!c.isLetter()) return QString(c);
    return QString("/");
  }();
  const QString timeSeparator = [&] {
    for (const QChar c : iLocale.timeFormat(QLocale::ShortFormat))
      if (!c.isLetter()) return QString(c);
    return QString(":");
  }();
  // Needed before the loop, since the hour usually stands ahead of the am/pm mark that changes how
  // it is written.
  const bool twelve = iFormat.contains("am/pm", Qt::CaseInsensitive);
  QString out;
  // Decides whether "m" or "mm" means minutes. In "hh:mm" the hour sets it, ":" leaves it alone
  // and "mm" writes minutes; in "dd/mm" it is never set and "mm" writes the month.
  bool afterHour = false;
  const auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
  for (int i = 0; i < iFormat.size();) {
    const QChar c = iFormat[i].toLower();
    int run = 1;
    while (i + run < iFormat.size() && iFormat[i + run].toLower() == c) ++run;
    if (c == '"' || c == '\'') {
      // Copies up to the matching mark without the marks themselves, or to the end of the pattern
      // when none follows.
      const int end = iFormat.indexOf(iFormat[i], i + 1);
      out += iFormat.mid(i + 1, end < 0 ? -1 : end - i - 1);
      i = end < 0 ? iFormat.size() : end + 1;
      continue;
    }
    // Tested before the single letters, or the "m" in the mark would be taken for a month or
    // minute.
    if (iFormat.mid(i, 5).compare("am/pm", Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? iLocale.amText() : iLocale.pmText();
      i += 5;
      continue;
    }
    if (c == 'y') {
      // One or two letters give two digits, three or more at least four: 2024 is "24" or "2024".
      out += run <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, '0');
    } else if (c == 'm') {
      // Three or more letters name the month even right after an hour.
      if (afterHour && run <= 2)
        out += run == 2 ? two(time.minute()) : QString::number(time.minute());
      else if (run >= 4)
        out += iLocale.monthName(date.month(), QLocale::LongFormat);
      else if (run == 3)
        out += iLocale.monthName(date.month(), QLocale::ShortFormat);
      else
        out += run == 2 ? two(date.month()) : QString::number(date.month());
    } else if (c == 'd') {
      if (run >= 5)
        out += ShortDate(iLocale, iValue);
      else if (run == 4)
        out += iLocale.dayName(date.dayOfWeek(), QLocale::LongFormat);
      else if (run == 3)
        out += iLocale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
      else
        out += run == 2 ? two(date.day()) : QString::number(date.day());
    } else if (c == 'h') {
      int hour = time.hour();
      // Hours 0 and 12 are both written 12, and 15 becomes 3.
      if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
      out += run >= 2 ? two(hour) : QString::number(hour);
      afterHour = true;
    } else if (c == 'n') {
      out += run >= 2 ? two(time.minute()) : QString::number(time.minute());
    } else if (c == 's') {
      out += run >= 2 ? two(time.second()) : QString::number(time.second());
    } else if (c == 'z') {
      // Milliseconds are written as a plain number, not as a decimal fraction: 7 ms is "7" with
      // "z" and "007" with "zzz".
      out += run >= 3 ? QString::number(time.msec()).rightJustified(3, '0') : QString::number(time.msec());
    } else if (c == 'c' && run == 1) {
      // The time is written even at midnight, unlike in DateTimeToStr. A longer run such as "cc"
      // is no pattern and is copied as it stands by the last branch.
      out += ShortDate(iLocale, iValue) + " " + LongTime(iLocale, iValue);
    } else if (c == 't' && run <= 2) {
      out += run == 2 ? LongTime(iLocale, iValue) : iLocale.toString(time, QLocale::ShortFormat);
    } else if (c == '/') {
      // One separator for each mark in the run, so "//" writes it twice.
      out += QString(run, ' ').replace(" ", dateSeparator);
    } else if (c == ':') {
      out += QString(run, ' ').replace(" ", timeSeparator);
    } else {
      out += iFormat.mid(i, run);
    }
    // Only letters end the wait for minutes, the "m" just handled included; separators, blanks,
    // quoted literals and the am/pm mark keep it.
    if (c.isLetter() && c != 'h') afterHour = false;
    i += run;
  }
  return out;
}

}  // namespace

void RegisterRegionalFunctions(script::TScriptEngine& ioEngine, const QLocale& iLocale) {
  // Each function below captures its own copy, so it does not depend on the caller's object once
  // registered.
  const QLocale locale = iLocale;
  auto& e = ioEngine;
  e.AddFunction({"FormatFloat", 2, 2,
                 [locale](TScriptCall& c) { return Text(RegionalFloat(locale, c.String(0), c.Double(1))); }});
  e.AddFunction({"FormatDateTime", 2, 2, [locale](TScriptCall& c) {
                   return Text(RegionalDateTime(locale, QString::fromStdString(c.String(0)), c.DateTime(1)));
                 }});
  e.AddFunction({"DateTimeToStr", 1, 1, [locale](TScriptCall& c) {
                   const double value = c.DateTime(0);
                   QString text = ShortDate(locale, value);
                   // A whole number is midnight and is shown as the date alone: 45000 gives only
                   // the date, 45000.5 also the time.
                   if (value != std::floor(value)) text += " " + LongTime(locale, value);
                   return Text(text);
                 }});
  e.AddFunction({"DateToStr", 1, 1, [locale](TScriptCall& c) { return Text(ShortDate(locale, c.DateTime(0))); }});
  e.AddFunction({"TimeToStr", 1, 1, [locale](TScriptCall& c) { return Text(LongTime(locale, c.DateTime(0))); }});
  // The three parsers share one signature, so one loop registers them all; What completes the
  // error message.
  struct TParse {
    const char* Name;
    bool (*Parse)(const QLocale&, const QString&, double&);
    const char* What;
  };
  for (const TParse& parse : {TParse{"StrToDate", &ParseDate, "date"}, TParse{"StrToTime", &ParseTime, "time"},
                              TParse{"StrToDateTime", &ParseDateTime, "date and time"}}) {
    e.AddFunction({parse.Name, 1, 1, [locale, parse](TScriptCall& c) {
                     const QString text = Arg(c, 0);
                     double value = 0;
                     // The range is checked only after a successful parse. Either failure raises a
                     // script error that quotes the text, so the script never receives a default
                     // date.
                     if (!parse.Parse(locale, text, value) || !base::IsValidDateTime(value))
                       throw TScriptError("'" + text.toStdString() + "' is not a valid " + parse.What);
                     return TVariant::Date(value);
                   }});
  }
}

}  // namespace zelq::studio
