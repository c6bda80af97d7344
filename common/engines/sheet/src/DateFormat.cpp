/*
 * Recognises date and time formats and writes a serial day number by them. FormatDateTime cuts the
 * format to its first section, lets Tokens split that into typed runs, rounds the serial once and
 * writes each token from the same split numbers. It goes through the tokens twice, because an
 * AM/PM mark or a fraction affects parts that stand before it. IsDateTimeFormat scans the section
 * without Tokens, so a change to the format syntax has to be made in both.
 */
#include "zelq/sheet/DateFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "zelq/sheet/Functions.h"

namespace zelq::sheet {

namespace {

enum class TPart {
  Text,
  Year,
  Month,
  Minute,
  Day,
  Hour,
  Second,
  Fraction,
  TotalHours,
  TotalMinutes,
  TotalSeconds,
  AmPm
};

struct TToken {
  TPart Part;
  int Count = 0;     // letters in the run
  std::string Text;  // literal text; for AM/PM the format's own spelling
};

char Low(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A semicolon in quotes or after a backslash does not end the section; inside quotes a backslash
// is plain text.
std::string_view FirstSection(std::string_view iFormat) {
  bool quoted = false;
  for (std::size_t i = 0; i < iFormat.size(); ++i) {
    if (iFormat[i] == '"')
      quoted = !quoted;
    else if (!quoted && iFormat[i] == '\\')
      ++i;
    else if (!quoted && iFormat[i] == ';')
      return iFormat.substr(0, i);
  }
  return iFormat;
}

// Only the text is lowered, so iWord must come in lower case. iAt must not pass the end, or the
// unsigned subtraction wraps and the length test lets it through.
bool StartsWithNoCase(std::string_view iText, std::size_t iAt, std::string_view iWord) {
  if (iText.size() - iAt < iWord.size()) return false;
  for (std::size_t k = 0; k < iWord.size(); ++k)
    if (Low(iText[iAt + k]) != iWord[k]) return false;
  return true;
}

std::vector<TToken> Tokens(std::string_view iFormat) {
  std::vector<TToken> out;
  auto literal = [&](std::string_view iText) {
    if (!out.empty() && out.back().Part == TPart::Text)
      out.back().Text += iText;
    else
      out.push_back({TPart::Text, 0, std::string(iText)});
  };
  for (std::size_t i = 0; i < iFormat.size();) {
    const char c = iFormat[i], l = Low(c);
    if (c == '"') {
      const std::size_t close = iFormat.find('"', i + 1);
      // An unclosed quote takes the rest of the format; i then lands past the end, which the
      // loop's test allows for.
      const std::size_t end = close == std::string_view::npos ? iFormat.size() : close;
      literal(iFormat.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '\\' || c == '_' || c == '*') {
      // An escaped character; "_x" leaves a space as wide as x, "*x" fills (one x here).
      if (i + 1 < iFormat.size()) literal(c == '_' ? std::string_view(" ") : iFormat.substr(i + 1, 1));
      i += 2;
    } else if (c == '[') {
      const std::size_t close = iFormat.find(']', i + 1);
      const std::size_t end = close == std::string_view::npos ? iFormat.size() : close;
      const std::string_view inner = iFormat.substr(i + 1, end - i - 1);
      const char first = inner.empty() ? 0 : Low(inner[0]);
      // Elapsed time needs one letter repeated: [hh] gives TotalHours with Count 2, while [Red]
      // fails the test and adds no token.
      bool same = !inner.empty();
      for (char k : inner) same = same && Low(k) == first;
      // Colours, conditions and locales in brackets show nothing.
      if (same && first == 'h') out.push_back({TPart::TotalHours, static_cast<int>(inner.size()), {}});
      if (same && first == 'm') out.push_back({TPart::TotalMinutes, static_cast<int>(inner.size()), {}});
      if (same && first == 's') out.push_back({TPart::TotalSeconds, static_cast<int>(inner.size()), {}});
      i = end + 1;
    } else if (StartsWithNoCase(iFormat, i, "am/pm")) {
      // Has to be tried before the single letters, or the m in the mark would be read as a month.
      out.push_back({TPart::AmPm, 5, std::string(iFormat.substr(i, 5))});
      i += 5;
    } else if (StartsWithNoCase(iFormat, i, "a/p")) {
      out.push_back({TPart::AmPm, 3, std::string(iFormat.substr(i, 3))});
      i += 3;
    } else if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's') {
      std::size_t n = 1;
      while (i + n < iFormat.size() && Low(iFormat[i + n]) == l) ++n;
      // A run of m starts as Month. Whether it means minutes can depend on tokens not read yet, so
      // the pass after this loop settles it.
      const TPart part = l == 'y'   ? TPart::Year
                         : l == 'm' ? TPart::Month
                         : l == 'd' ? TPart::Day
                         : l == 'h' ? TPart::Hour
                                    : TPart::Second;
      out.push_back({part, static_cast<int>(n), {}});
      i += n;
    } else if (c == '.' && i + 1 < iFormat.size() && iFormat[i + 1] == '0' && !out.empty() &&
               (out.back().Part == TPart::Second || out.back().Part == TPart::TotalSeconds)) {
      // Only zeros right behind a seconds token become a Fraction; after anything else the point
      // is literal text.
      std::size_t n = 0;
      while (i + 1 + n < iFormat.size() && iFormat[i + 1 + n] == '0') ++n;
      out.push_back({TPart::Fraction, static_cast<int>(n), {}});
      i += 1 + n;
    } else {
      literal(iFormat.substr(i, 1));
      ++i;
    }
  }
  // "m" is minutes after an hour or before seconds (literals between do not count).
  for (std::size_t k = 0; k < out.size(); ++k) {
    // Three or more letters stay a month. In "yyyy-mm-dd hh:mm" the first mm stands between Year
    // and Day and stays Month, the second follows Hour and becomes Minute.
    if (out[k].Part != TPart::Month || out[k].Count > 2) continue;
    auto neighbour = [&](int iStep) -> const TToken* {
      // Stepping down from 0 wraps the unsigned index to a huge value, which the size test stops,
      // so one loop serves both directions.
      for (std::size_t j = k + iStep; j < out.size(); j += iStep)
        if (out[j].Part != TPart::Text) return &out[j];
      return nullptr;
    };
    const TToken* before = k > 0 ? neighbour(-1) : nullptr;
    const TToken* after = neighbour(1);
    if ((before && (before->Part == TPart::Hour || before->Part == TPart::TotalHours)) ||
        (after && (after->Part == TPart::Second || after->Part == TPart::TotalSeconds)))
      out[k].Part = TPart::Minute;
  }
  return out;
}

// The width is a minimum: 123 at width 2 stays 123. snprintf cuts the text to the buffer, so a
// long run of letters cannot overrun it.
std::string Padded(long long iValue, int iWidth) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", iWidth, iValue);
  return buffer;
}

}  // namespace

// Built on first use and then shared, so the reference stays good for later calls. The AM/PM words
// and the decimal sign are not set here and keep what TDateWords starts with.
const TDateWords& EnglishDateWords() {
  static const TDateWords words = [] {
    TDateWords w;
    w.Months = {"January", "February", "March",     "April",   "May",      "June",
                "July",    "August",   "September", "October", "November", "December"};
    w.Days = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (std::size_t i = 0; i < 12; ++i) w.ShortMonths[i] = w.Months[i].substr(0, 3);
    for (std::size_t i = 0; i < 7; ++i) w.ShortDays[i] = w.Days[i].substr(0, 3);
    return w;
  }();
  return words;
}

bool IsDateTimeFormat(std::string_view iFormat) {
  const std::string_view section = FirstSection(iFormat);
  bool month = false, digits = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = Low(section[i]);
    if (c == '"') {
      const std::size_t close = section.find('"', i + 1);
      // What was found before an unclosed quote still decides the answer.
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      const std::size_t close = section.find(']', i + 1);
      if (close == std::string_view::npos) break;
      const char first = close > i + 1 ? Low(section[i + 1]) : 0;
      if (first == 'h' || first == 'm' || first == 's') return true;
      i = close;
    } else if (c == 'y' || c == 'd' || c == 'h' || c == 's' || StartsWithNoCase(section, i, "am/pm") ||
               StartsWithNoCase(section, i, "a/p")) {
      return true;
    } else if (c == 'm') {
      month = true;
    } else if (c == '0' || c == '#') {
      digits = true;
    }
  }
  // An m counts only without digit placeholders: "mmm" is a date format, "0 m" is not.
  return month && !digits;
}

// On false oText is left as it was. NaN and infinity are turned away first, as llround has no
// defined result for them.
bool FormatDateTime(double iSerial, std::string_view iFormat, const TDateWords& iWords, std::string& oText) {
  // The last day the calendar goes to, 31 Dec 9999.
  if (!std::isfinite(iSerial) || iSerial < 0 || iSerial >= 2958466) return false;
  const std::vector<TToken> tokens = Tokens(FirstSection(iFormat));
  bool twelve = false;
  int fraction = 0;
  for (const TToken& t : tokens) {
    if (t.Part == TPart::AmPm) twelve = true;
    // At most three digits are shown, and the longest fraction sets the rounding for the whole
    // text.
    if (t.Part == TPart::Fraction) fraction = std::max(fraction, std::min(t.Count, 3));
  }
  // Rounded once to the finest unit shown: 23:59:59.7 without fractions is the next day's 00:00:00.
  long long unit = 1;
  for (int i = 0; i < fraction; ++i) unit *= 10;
  const long long total = std::llround(iSerial * 86400.0 * static_cast<double>(unit));
  // Serial 1.75 at unit 1 is 151200 seconds: day 1 and 64800 seconds into it, so 18:00:00.
  const long long seconds = total / unit, days = seconds / 86400, ofDay = seconds % 86400;
  const long long hour = ofDay / 3600, minute = ofDay / 60 % 60, second = ofDay % 60;
  int year, month, day;
  SerialDate(static_cast<double>(days), year, month, day);
  // Serial 1 is a Sunday here, as WEEKDAY counts.
  const std::size_t weekday = static_cast<std::size_t>((days + 6) % 7);
  std::string out;
  for (const TToken& t : tokens) {
    switch (t.Part) {
      case TPart::Text: out += t.Text; break;
      case TPart::Year: out += t.Count <= 2 ? Padded(year % 100, 2) : Padded(year, 4); break;
      case TPart::Month:
        if (t.Count >= 5)
          out += iWords.Months[month - 1].substr(0, 1);
        else if (t.Count == 4)
          out += iWords.Months[month - 1];
        else if (t.Count == 3)
          out += iWords.ShortMonths[month - 1];
        else
          out += Padded(month, t.Count);
        break;
      case TPart::Minute: out += Padded(minute, std::min(t.Count, 2)); break;
      case TPart::Day:
        if (t.Count >= 4)
          out += iWords.Days[weekday];
        else if (t.Count == 3)
          out += iWords.ShortDays[weekday];
        else
          out += Padded(day, t.Count);
        break;
      // On the twelve-hour clock hours 0 and 12 both show as 12, and 13 shows as 1.
      case TPart::Hour: out += Padded(twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour, std::min(t.Count, 2)); break;
      case TPart::Second: out += Padded(second, std::min(t.Count, 2)); break;
      case TPart::Fraction: {
        // Leading zeros matter: 45 thousandths become 045. A two-digit fraction beside a
        // three-digit one is cut to 04, not rounded again.
        const std::string digits = Padded(total % unit, fraction);
        out += iWords.Decimal + digits.substr(0, static_cast<std::size_t>(std::min(t.Count, fraction)));
        break;
      }
      // Totals count from the whole serial, not from the start of the day: 1.75 gives 42 hours.
      case TPart::TotalHours: out += Padded(seconds / 3600, t.Count); break;
      case TPart::TotalMinutes: out += Padded(seconds / 60, t.Count); break;
      case TPart::TotalSeconds: out += Padded(seconds, t.Count); break;
      case TPart::AmPm: {
        const bool am = hour < 12;
        if (t.Count == 5) {
          out += am ? iWords.Am : iWords.Pm;
        } else {
          // "A/P" keeps the case the format gives each letter.
          out += am ? t.Text[0] : t.Text[2];
        }
        break;
      }
    }
  }
  oText = std::move(out);
  return true;
}

}  // namespace zelq::sheet
