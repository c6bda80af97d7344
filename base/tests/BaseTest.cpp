/*
 * Checks the base library's date, time and number texts, its day numbers, its conversions between
 * UTF-8, UTF-16 and Windows-1252, and its file operations. The parsing tests run tables of cases,
 * where a marker value stands for text that must be refused. Number texts are compared with fixed
 * strings and with RoundedText, a second formatter built on std::to_chars. The file tests share a
 * fixture that gives them a scratch folder, and they record or break single steps of a write or
 * copy through the file operation hook. That hook outlives the statement that sets it, so it has
 * to be cleared again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

#include "zelq/base/DateText.h"
#include "zelq/base/DayNumber.h"
#include "zelq/base/Files.h"
#include "zelq/base/NumberText.h"
#include "zelq/base/UTF8.h"

namespace zelq::base {
namespace {

namespace fs = std::filesystem;

// Compact formats such as YYYYMMDD take the text with or without the separator, so 20240131 and
// 2024.01.31 both give 45322. Formats with separators accept missing leading zeros and blanks
// around the parts, and the year 24 reads as 2024.
TEST(DateText, ParseDateText) {
  struct TCase {
    const char* Format;
    char Separator;
    const char* Text;
    // The marker 0 is itself a day number, 1899-12-30, so that date cannot stand in this table as
    // a valid case.
    double Date;  // 0: not a date
  };
  // 45322 is 31 January 2024, 45351 29 February 2024, 2 is 1 January 1900.
  const TCase cases[] = {
      {"yyyy-mm-dd", '-', "2024-01-31", 45322},       {"YYYYMMDD", '.', "20240131", 45322},
      {"YYYYMMDD", '.', "2024.01.31", 45322},         {"yymmdd", '/', "240131", 45322},
      {"DDMMYYYY", '.', "31012024", 45322},           {"ddmmyy", '.', "310124", 45322},
      {"MMDDYYYY", '/', "01312024", 45322},           {"mmddyy", '/', "013124", 45322},
      {"dd.mm.yyyy", '.', "31.1.2024", 45322},        {"dd.mm.yyyy", '.', " 29 . 2 . 2024 ", 45351},
      {"m/d/yyyy", '/', "1/31/2024", 45322},          {"dd.mm.yyyy", '.', "1.1.1900", 2},
      {"dd.mm.yyyy", '.', "31.1.24", 45322},          {"yyyy-mm-dd", '-', "2023-02-29", 0},
      {"yyyy-mm-dd", '-', "2024-13-01", 0},           {"yyyy-mm-dd", '-', "2024/01/31", 0},
      {"yyyy-mm-dd", '-', "2024-01-31x", 0},          {"yyyy-mm-dd", '-', "", 0},
      {"yyyy-mm-dd", '-', "10000-01-01", 0},          {"YYYYMMDD", '-', "2024013", 0},
      {"yyyy-mm-dd", '-', "2024-01-999999999999", 0},
  };
  for (const auto& c : cases) {
    TFormatSettings settings;
    settings.ShortDateFormat = c.Format;
    settings.DateSeparator = c.Separator;
    if (c.Date == 0) {
      EXPECT_THROW(ParseDateText(c.Text, settings), std::invalid_argument) << c.Format << " " << c.Text;
    } else {
      EXPECT_EQ(ParseDateText(c.Text, settings), c.Date) << c.Format << " " << c.Text;
    }
  }
  try {
    ParseDateText("31.02.2024", TFormatSettings{});
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'31.02.2024' is not a valid date");
  }
}

// Parts left out count as zero, so "7" is 7:00:00, or 25200 seconds. With am or pm the hour is on
// the twelve-hour clock: 12:30 am is 1800 seconds, 1:15 PM is 47700, and 13:00 PM is refused.
TEST(DateText, ParseTimeText) {
  struct TCase {
    const char* Format;
    const char* Text;
    double Seconds;  // -1: not a time
  };
  const TCase cases[] = {
      {"hhmmss", "134500", 13 * 3600 + 45 * 60},
      {"hh:nn:ss", "13:45:00", 13 * 3600 + 45 * 60},
      {"hh:nn:ss", "13:45", 13 * 3600 + 45 * 60},
      {"hh:nn:ss", "7", 7 * 3600},
      {"hh:nn:ss", "1:02:03.5", 3723.5},
      {"hh:nn:ss", "12:30 am", 30 * 60},
      {"hh:nn:ss", "1:15 PM", 13 * 3600 + 15 * 60},
      {"hh:nn:ss", "24:00", -1},
      {"hh:nn:ss", "12:60", -1},
      {"hh:nn:ss", "13:00 PM", -1},
      {"hh:nn:ss", "12-30", -1},
      {"hh:nn:ss", "", -1},
      {"hhmmss", "13450", -1},
  };
  for (const auto& c : cases) {
    TFormatSettings settings;
    settings.ShortTimeFormat = c.Format;
    if (c.Seconds < 0) {
      EXPECT_THROW(ParseTimeText(c.Text, settings), std::invalid_argument) << c.Text;
    } else {
      // The parser returns a fraction of a day: 13:45:00 is about 0.57292, and times 86400 that is
      // 49500 seconds. Such fractions are not exact in binary, hence the tolerance.
      EXPECT_NEAR(ParseTimeText(c.Text, settings) * 86400, c.Seconds, 1e-6) << c.Text;
    }
  }
}

// A refused text gives a false return here, where ParseDateText and ParseTimeText throw. Blanks
// set the time apart from the date; a T between them is refused, and so is a time without a date.
TEST(DateText, StrToDateTimeReadsADateAndAnOptionalTime) {
  struct TCase {
    const char* Format;
    char Separator;
    const char* Text;
    const char* DateTime;  // "": not a date-time
  };
  // DateTimeToText leaves the time out at midnight, which is why 12:00 AM is expected back as the
  // bare date.
  const TCase cases[] = {
      {"DD.MM.YYYY", '.', "24.12.2019 18:00:00", "2019-12-24 18:00:00"},
      {"DD.MM.YYYY", '.', "24.12.2019", "2019-12-24"},
      {"DD.MM.YYYY", '.', " 24 . 12 . 2019   6:30 pm ", "2019-12-24 18:30:00"},
      {"M/D/YYYY", '/', "1/31/2024 1:15 PM", "2024-01-31 13:15:00"},
      {"M/D/YYYY", '/', "1/31/2024 12:00 AM", "2024-01-31"},
      {"YYYY-MM-DD", '-', "2024-01-31 07", "2024-01-31 07:00:00"},
      {"YYYY-MM-DD", '-', "0001-01-01 12:00", "0001-01-01 12:00:00"},
      {"YYYY-MM-DD", '-', "2024-02-30 10:00", ""},
      {"YYYY-MM-DD", '-', "2024-01-31 25:00", ""},
      {"YYYY-MM-DD", '-', "2024-01-31 13:00 PM", ""},
      {"YYYY-MM-DD", '-', "2024-01-31T10:00", ""},
      {"YYYY-MM-DD", '-', "10:00", ""},
      {"YYYY-MM-DD", '-', "", ""},
  };
  for (const auto& c : cases) {
    TFormatSettings settings;
    settings.ShortDateFormat = c.Format;
    settings.DateSeparator = c.Separator;
    // No case yields -12345, so finding it afterwards shows that a refused text left the output
    // argument untouched.
    double value = -12345;
    const bool read = StrToDateTime(c.Text, settings, value);
    // An empty expected text starts with its terminating zero, so the right side is false just for
    // the cases to be refused.
    EXPECT_EQ(read, *c.DateTime != 0) << c.Text;
    if (read)
      EXPECT_EQ(DateTimeToText(value), c.DateTime) << c.Text;
    else
      EXPECT_EQ(value, -12345) << c.Text;
  }
  // Two numbers are day and month of this year, in the format's order.
  TFormatSettings settings;
  settings.ShortDateFormat = "dd/mm/yyyy";
  settings.DateSeparator = '/';
  double value, expected;
  ASSERT_TRUE(StrToDateTime("5/3 10:00", settings, value));
  int year, month, day;
  // The year comes from the parsed value and not from the clock, so the check holds whenever it
  // runs. 5/3 must then be 5 March of that year, and 10:00 adds 10/24 of a day.
  DecodeDate(value, year, month, day);
  ASSERT_TRUE(TryEncodeDate(year, 3, 5, expected));
  EXPECT_EQ(value, expected + 10.0 / 24);
}

// Fifteen significant digits are written: 0.1 + 0.2 is stored as 0.30000000000000004 and comes out
// as 0.3. Negative zero loses its sign, and a positive exponent has no plus.
TEST(NumberText, GeneralFormat) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{0.0, "0"},      {-0.0, "0"},         {1.5, "1.5"},           {-2.25, "-2.25"},
               {1e20, "1E20"},  {1.5e-7, "1.5E-7"},  {123456789012345678.0, "1.23456789012346E17"},
               {0.1 + 0.2, "0.3"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.Value), c.Text) << c.Text;
  EXPECT_EQ(FloatToText(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FloatToText(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(NumberText, EveryFiniteTextReadsBackFinite) {
  // The ends of the range: the largest doubles (whose 15 digits would round past the largest),
  // the smallest normal and subnormal ones.
  const double max = std::numeric_limits<double>::max();
  // Rounded to fifteen digits, the largest double would become 1.79769313486232E308, beyond the
  // finite range, so it is written with seventeen. 1.79769313486230e308 keeps to fifteen and drops
  // its last zero.
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{max, "1.7976931348623157E308"},
               {-max, "-1.7976931348623157E308"},
               {std::nextafter(max, 0.0), "1.7976931348623155E308"},
               {1.79769313486230e308, "1.7976931348623E308"},
               {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
               {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"}};
  for (const auto& c : cases) {
    const std::string text = FloatToText(c.Value);
    EXPECT_EQ(text, c.Text);
    double back = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    // Text beyond the range sets ec, and an unread tail leaves end short of the text's end, so
    // both are checked besides the value.
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size() && std::isfinite(back)) << text;
  }
}

// The text as printf's fifteen-digit general format gives it, with the wire's exponent.
std::string RoundedText(double iValue) {
  char buf[64];
  // to_chars writes an exponent with a sign and at least two digits. The steps below turn 1.5e-07
  // into 1.5E-7 and 1e+20 into 1E20.
  const auto end = std::to_chars(buf, buf + sizeof buf, iValue, std::chars_format::general, 15).ptr;
  std::string s(buf, end);
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  std::string exponent = s.substr(e + 1);
  const bool negative = exponent[0] == '-';
  exponent.erase(0, 1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return s.substr(0, e) + (negative ? "E-" : "E") + exponent;
}

TEST(NumberText, ShortestDigitsGiveTheRoundedText) {
  // Random bit patterns, short decimals, quarters, whole numbers about 1E15 and the edges of
  // the fixed and the exponent form: the quick road must write what rounding writes.
  std::uint64_t state = 20270102;
  // A xorshift generator: its state must not start at zero, or it would return zero forever. The
  // fixed seed makes a failing value come up again on the next run.
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<double> values{1e15,
                             1e15 - 1,
                             1e15 + 2,
                             999999999999999.5,
                             1e-4,
                             9.99999999999999e-5,
                             1e-5,
                             0.0001234,
                             123456789012345.6,
                             1.5e14,
                             1e14 + 0.5,
                             2.5e-308,
                             1e300,
                             -7.25};
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = next();
    double random;
    std::memcpy(&random, &bits, sizeof random);
    // NaN and infinity have no digits to compare, and values at the very top of the range are
    // written with more than fifteen, so RoundedText would not match them.
    if (std::isfinite(random) && std::fabs(random) < 1.79769313486231e308) values.push_back(random);
    const auto digits = static_cast<double>(next() % 100000000);
    const int scale = static_cast<int>(next() % 40) - 20;
    values.push_back(digits * std::pow(10.0, scale) * (i % 2 ? 1 : -1));
    values.push_back(static_cast<double>(next() % 4000000) * 0.25);
    // Spans -2E15 to just under 2E15, across the point where the text changes form:
    // 999999999999999 is still fixed, 1E15 is not. The signed cast comes before the subtraction so
    // that the result can be negative.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(next() % 4000000000000000ULL)) - 2e15);
  }
  for (const double v : values) {
    // A zero with a minus sign, which the products above can give, is "-0" from to_chars but "0"
    // from FloatToText.
    if (v == 0) continue;
    ASSERT_EQ(FloatToText(v), RoundedText(v)) << RoundedText(v);
    std::string appended = "x";
    AppendFloatText(appended, v);
    ASSERT_EQ(appended, "x" + RoundedText(v));
  }
}

TEST(DayNumber, DaysFrom1899AndTexts) {
  // 1900-03-01 is 61 because 1 January 1900 is 2, January has 31 days and February 1900 has 28:
  // 1900 was no leap year.
  const struct {
    int Year, Month, Day;
    double Number;
    const char* Text;
  } cases[] = {{1899, 12, 30, 0, "1899-12-30"}, {1900, 3, 1, 61, "1900-03-01"}, {2000, 1, 1, 36526, "2000-01-01"},
               {1, 1, 1, -693593, "0001-01-01"}, {9999, 12, 31, 2958465, "9999-12-31"}, {2024, 2, 29, 45351, "2024-02-29"}};
  for (const auto& c : cases) {
    // Starts at -1 because 0 is a valid day number; a call that wrote nothing would otherwise pass
    // for 1899-12-30.
    double date = -1;
    ASSERT_TRUE(TryEncodeDate(c.Year, c.Month, c.Day, date)) << c.Text;
    EXPECT_EQ(date, c.Number) << c.Text;
    EXPECT_EQ(DateToText(date), c.Text);
    double read = -1;
    ASSERT_TRUE(TryTextToDate(c.Text, read));
    EXPECT_EQ(read, c.Number);
  }
  double date = 0;
  for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {0, 1, 1}, {10000, 1, 1}, {2024, 13, 1}, {2024, 4, 31}})
    EXPECT_FALSE(TryEncodeDate(y, m, d, date)) << y << "-" << m << "-" << d;
  // Before 1899-12-30 the fraction still counts the time forward.
  ASSERT_TRUE(TryTextToDateTime("1899-12-29 06:00", date));
  // The whole part is the day, -1, and the fraction's size is the time, 6/24. Plain addition would
  // give -0.75 instead.
  EXPECT_EQ(date, -1.25);
  EXPECT_EQ(DateTimeToText(date), "1899-12-29 06:00:00");
  EXPECT_EQ(DayOfWeek(0), 7);  // a Saturday
  EXPECT_FALSE(TryTextToDate("2024-01/02", date));
}

TEST(UTF8, ValidityAndRepair) {
  EXPECT_TRUE(IsValidUTF8("M\xC3\xBCller \xF0\x9F\x98\x80"));
  // In turn: an overlong form, an encoded surrogate, a code point above U+10FFFF and a sequence
  // cut short.
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) EXPECT_FALSE(IsValidUTF8(bad));
  // The literal is split because b is a hex digit and would be taken into the \xFF escape.
  EXPECT_EQ(SanitiseUTF8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  const std::string text = "x\xC3\xA4\xF0\x9F\x98\x80";
  // One unit for x, one for the a with umlaut and two, a surrogate pair, for the emoji.
  EXPECT_EQ(UTF16Length(text), 4u);
  EXPECT_EQ(UTF16ToUTF8(UTF8ToUTF16(text)), text);
  EXPECT_EQ(UTF16ToUTF8(u"\xD800"), "\xEF\xBF\xBD");  // a lone surrogate
}

class FileModule : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of one another's folder; what an
    // earlier run left under the same id is removed first.
    Dir = fs::temp_directory_path() / ("zelq_base_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "out");
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before it clears the hook itself, and the hook may refer to
    // locals of that test.
    SetFileOperationHook(nullptr);
    fs::remove_all(Dir);
  }
  static std::string Read(const fs::path& iPath) {
    std::string text, message;
    // EXPECT and not ASSERT, which returns without a value and so cannot be used in a function
    // that returns text.
    EXPECT_TRUE(ReadWholeFile(iPath.string(), text, message)) << message;
    return text;
  }
  std::vector<std::string> Names(const fs::path& iFolder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(iFolder)) names.push_back(e.path().filename().string());
    // directory_iterator gives names in no fixed order, so they are sorted to compare with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path Dir;
};

TEST_F(FileModule, WritesAndCopiesGoBesideTheTargetAndAreRenamed) {
  const std::string source = (Dir / "secret.txt").string(), target = (Dir / "out/secret.txt").string();
  WriteFileAtomic(source, "new text", 0600);
  EXPECT_EQ(Read(source), "new text");
  EXPECT_EQ(Names(Dir), (std::vector<std::string>{"out", "secret.txt"}));
  std::vector<std::string> seen;
  // Set after the source is written, so the list holds just the steps of the copy.
  SetFileOperationHook([&](const char* iOperation, const std::string& iPath) {
    seen.push_back(std::string(iOperation) + " " + fs::relative(iPath, Dir).string());
  });
  ASSERT_TRUE(CopyFile(source, target, false, false));
  // The copy is built under a hidden name in the target's own folder, synced, then renamed; the
  // rename step reports the final name.
  EXPECT_EQ(seen, (std::vector<std::string>{"create out/.secret.txt.zelq-copy", "sync out/.secret.txt.zelq-copy",
                                            "rename out/secret.txt"}));
  EXPECT_EQ(Read(target), "new text");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(CopyFile(source, target, false, false));  // no overwrite
  // A copy that fails half-way leaves the old target and no new file.
  WriteFileAtomic(source, "newer text", 0600);
  // Throwing at the last step leaves a finished temporary file to clean up. CopyFile must turn the
  // exception into false, and the differing texts show which version the target holds.
  SetFileOperationHook([](const char* iOperation, const std::string&) {
    if (std::string_view(iOperation) == "rename") throw std::runtime_error("injected");
  });
  EXPECT_FALSE(CopyFile(source, target, true, false));
  SetFileOperationHook(nullptr);
  EXPECT_EQ(Read(target), "new text");
  EXPECT_EQ(Names(Dir / "out"), std::vector<std::string>{"secret.txt"});
  // The third argument allows overwriting; with the fourth set the source is gone afterwards, so
  // the copy becomes a move.
  ASSERT_TRUE(CopyFile(source, target, true, true));
  EXPECT_EQ(Read(target), "newer text");
  EXPECT_FALSE(fs::exists(source));
}

TEST_F(FileModule, ReadErrorsAndFailedWritesAreReported) {
  std::string text, message;
  EXPECT_FALSE(ReadWholeFile((Dir / "missing").string(), text, message));
  EXPECT_NE(message.find("Cannot open file"), std::string::npos);
  // The folder "none" does not exist and is not created for the write.
  EXPECT_FALSE(TryWriteFileAtomic((Dir / "none/x.txt").string(), "x", message));
  EXPECT_FALSE(message.empty());
  WriteFileAtomic((Dir / "old.txt").string(), "old");
  SetFileOperationHook([](const char* iOperation, const std::string&) {
    if (std::string_view(iOperation) == "sync") throw std::runtime_error("injected");
  });
  // The failure comes before the rename, so the old content must still be there.
  EXPECT_FALSE(TryWriteFileAtomic((Dir / "old.txt").string(), "new", message));
  SetFileOperationHook(nullptr);
  EXPECT_EQ(Read(Dir / "old.txt"), "old");
}

}  // namespace
}  // namespace zelq::base

// The code page both ways: its own high characters, Latin-1's range, its five unassigned bytes
// (read as U+FFFD) and what it lacks (written as "?").
TEST(UTF8, Windows1252BothWays) {
  struct Case {
    const char* bytes;
    const char* text;
  } const cases[] = {
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    // These texts hold only characters the code page has, so the same pair must match in both
    // directions.
    EXPECT_EQ(zelq::base::FromWindows1252(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(zelq::base::ToWindows1252(c.text), c.bytes) << c.text;
  }
  EXPECT_EQ(zelq::base::FromWindows1252("\x81"), "\xEF\xBF\xBD");
  EXPECT_EQ(zelq::base::ToWindows1252("\xE2\x84\xA2\xE4\xB8\xAD"), "\x99?");  // TM sign, then a CJK character
}
