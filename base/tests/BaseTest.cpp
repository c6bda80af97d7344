#include <gtest/gtest.h>
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "zelq/base/DayNumber.h"
#include "zelq/base/Files.h"
#include "zelq/base/NumberText.h"
#include "zelq/base/UTF8.h"

namespace zelq::base {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size() && std::isfinite(back)) << text;
  }
}

TEST(DayNumber, DaysFrom1899AndTexts) {
  const struct {
    int Year, Month, Day;
    double Number;
    const char* Text;
  } cases[] = {{1899, 12, 30, 0, "1899-12-30"}, {1900, 3, 1, 61, "1900-03-01"}, {2000, 1, 1, 36526, "2000-01-01"},
               {1, 1, 1, -693593, "0001-01-01"}, {9999, 12, 31, 2958465, "9999-12-31"}, {2024, 2, 29, 45351, "2024-02-29"}};
  for (const auto& c : cases) {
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
  EXPECT_EQ(date, -1.25);
  EXPECT_EQ(DateTimeToText(date), "1899-12-29 06:00:00");
  EXPECT_EQ(DayOfWeek(0), 7);  // a Saturday
  EXPECT_FALSE(TryTextToDate("2024-01/02", date));
}

TEST(UTF8, ValidityAndRepair) {
  EXPECT_TRUE(IsValidUTF8("M\xC3\xBCller \xF0\x9F\x98\x80"));
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) EXPECT_FALSE(IsValidUTF8(bad));
  EXPECT_EQ(SanitiseUTF8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  const std::string text = "x\xC3\xA4\xF0\x9F\x98\x80";
  EXPECT_EQ(UTF16Length(text), 4u);
  EXPECT_EQ(UTF16ToUTF8(UTF8ToUTF16(text)), text);
  EXPECT_EQ(UTF16ToUTF8(u"\xD800"), "\xEF\xBF\xBD");  // a lone surrogate
}

class FileModule : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("zelq_base_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "out");
  }
  void TearDown() override {
    SetFileOperationHook(nullptr);
    fs::remove_all(Dir);
  }
  static std::string Read(const fs::path& iPath) {
    std::string text, message;
    EXPECT_TRUE(ReadWholeFile(iPath.string(), text, message)) << message;
    return text;
  }
  std::vector<std::string> Names(const fs::path& iFolder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(iFolder)) names.push_back(e.path().filename().string());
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
  SetFileOperationHook([&](const char* iOperation, const std::string& iPath) {
    seen.push_back(std::string(iOperation) + " " + fs::relative(iPath, Dir).string());
  });
  ASSERT_TRUE(CopyFile(source, target, false, false));
  EXPECT_EQ(seen, (std::vector<std::string>{"create out/.secret.txt.zelq-copy", "sync out/.secret.txt.zelq-copy",
                                            "rename out/secret.txt"}));
  EXPECT_EQ(Read(target), "new text");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(CopyFile(source, target, false, false));  // no overwrite
  // A copy that fails half-way leaves the old target and no new file.
  WriteFileAtomic(source, "newer text", 0600);
  SetFileOperationHook([](const char* iOperation, const std::string&) {
    if (std::string_view(iOperation) == "rename") throw std::runtime_error("injected");
  });
  EXPECT_FALSE(CopyFile(source, target, true, false));
  SetFileOperationHook(nullptr);
  EXPECT_EQ(Read(target), "new text");
  EXPECT_EQ(Names(Dir / "out"), std::vector<std::string>{"secret.txt"});
  ASSERT_TRUE(CopyFile(source, target, true, true));
  EXPECT_EQ(Read(target), "newer text");
  EXPECT_FALSE(fs::exists(source));
}

TEST_F(FileModule, ReadErrorsAndFailedWritesAreReported) {
  std::string text, message;
  EXPECT_FALSE(ReadWholeFile((Dir / "missing").string(), text, message));
  EXPECT_NE(message.find("Cannot open file"), std::string::npos);
  EXPECT_FALSE(TryWriteFileAtomic((Dir / "none/x.txt").string(), "x", message));
  EXPECT_FALSE(message.empty());
  WriteFileAtomic((Dir / "old.txt").string(), "old");
  SetFileOperationHook([](const char* iOperation, const std::string&) {
    if (std::string_view(iOperation) == "sync") throw std::runtime_error("injected");
  });
  EXPECT_FALSE(TryWriteFileAtomic((Dir / "old.txt").string(), "new", message));
  SetFileOperationHook(nullptr);
  EXPECT_EQ(Read(Dir / "old.txt"), "old");
}

}  // namespace
}  // namespace zelq::base
