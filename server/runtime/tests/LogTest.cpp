/*
 * Checks the log from its formatting functions up to files written by competing threads.
 * LogFileName and FormatLogRecord get fixed times, so their results can be compared exactly. The
 * fixture tests run TLog and TServerCommandLog against a fresh temporary directory. They steer the
 * logs through the shared FSettings object, and a change to its kinds takes effect on a log that
 * already exists.
 */
#include <gtest/gtest.h>

#include "zelq/core/ServerContext.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zelq/core/Database.h"
#include "zelq/runtime/Log.h"

namespace zelq::runtime {
namespace {

namespace fs = std::filesystem;
using namespace zelq::core;

// Takes the date as people write it. A tm counts years from 1900 and months from 0, so Day(2026,
// 12, 26) stores 126 and 11. The weekday and day of the year stay 0, so the result suits only
// formats that do not use them.
std::tm Day(int iYear, int iMonth, int iDay, int iHour = 0, int iMinute = 0, int iSecond = 0) {
  std::tm t{};
  t.tm_year = iYear - 1900;
  t.tm_mon = iMonth - 1;
  t.tm_mday = iDay;
  t.tm_hour = iHour;
  t.tm_min = iMinute;
  t.tm_sec = iSecond;
  return t;
}

TEST(LogTest, FileNames) {
  const std::tm day = Day(2026, 12, 26);
  EXPECT_EQ(LogFileName("/var/log/z", std::nullopt, day), "/var/log/z/Log_2026_12_26.txt");
  EXPECT_EQ(LogFileName("/var/log/z/", std::string("Sales North"), day), "/var/log/z/Log_Sales North_2026_12_26.txt");
  // The hyphen is dropped, so two different database names can share one file. The interleaving
  // test below builds on this.
  EXPECT_EQ(LogFileName("/l", std::string("A-B"), day), LogFileName("/l", std::string("AB"), day));
  // Dots and slashes are dropped as well, so the name cannot lead out of the log directory.
  EXPECT_EQ(LogFileName("/l", std::string("../../etc/x"), day), "/l/Log_etcx_2026_12_26.txt");
  // A name with no usable character still leaves its separator, hence two underscores, which keeps
  // the file apart from the global Log_2026_12_26.txt.
  EXPECT_EQ(LogFileName("/l", std::string("-+!"), day), "/l/Log__2026_12_26.txt");
  // Letters outside ASCII are dropped, while the underscore and the digit stay.
  EXPECT_EQ(LogFileName("/l", std::string("Ünï_1"), day), "/l/Log_n_1_2026_12_26.txt");
}

TEST(LogTest, RecordForm) {
  const std::string record = FormatLogRecord(
      ckWrite, {"[Connection]", "  ClientIP=127.0.0.1", "", "[Input]", "  SET RECORDS", "[Output]", "  OK"},
      Day(2026, 12, 26, 9, 41, 7));
  // The empty string passed between the sections is gone: an empty line marks the end of a record
  // and must not occur inside one.
  EXPECT_EQ(record,
            "*** Write: 2026-12-26 09:41:07 ***\r\n[Connection]\r\n  ClientIP=127.0.0.1\r\n[Input]\r\n  SET RECORDS\r\n"
            "[Output]\r\n  OK\r\n\r\n");
  EXPECT_EQ(FormatLogRecord(ckSystem, {"", ""}, Day(2026, 1, 2)), "*** System: 2026-01-02 00:00:00 ***\r\n\r\n");
}

TEST(LogTest, NoRequestCanForgeARecordOrLeakASecret) {
  const std::string record = FormatLogRecord(
      ckRead,
      {"[Input]", "  COMMENT", "  TEXT=a\r\n*** Write: 2020-01-01 00:00:00 ***\r\n[Input]", "  X=\x01\t\x7F\n\r",
       "  UID=0123456789ABCDEF", "  uid = 0123", "  PASSWORD=hunter2", "  NEW=keep", "***fake"},
      Day(2026, 12, 26));
  EXPECT_EQ(record.find("hunter2"), std::string::npos);
  // Both UID lines contain 0123, so the lower-case name with spaces around the equals sign has to
  // be recognised too.
  EXPECT_EQ(record.find("0123"), std::string::npos);
  // NEW is hidden by its name, although the command here is COMMENT and not a password change.
  EXPECT_EQ(record.find("keep"), std::string::npos);
  EXPECT_NE(record.find("  TEXT=a<CRLF>*** Write: 2020-01-01 00:00:00 ***<CRLF>[Input]\r\n"), std::string::npos);
  // LF followed by CR is not a CRLF pair, so it yields two separate marks.
  EXPECT_NE(record.find("  X=<#01><TAB><#7F><LF><CR>\r\n"), std::string::npos);
  // The line came without indentation. The two added spaces keep it from looking like a record
  // header.
  EXPECT_NE(record.find("\r\n  ***fake\r\n"), std::string::npos);
  // Every line break of the record is one the log wrote, and only the header opens with ***.
  std::istringstream lines(record);
  std::string line;
  int headers = 0;
  // getline splits at LF and leaves the CR in place, so even the closing empty line arrives as one
  // character and back() is valid on it.
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    headers += line.rfind("***", 0) == 0;
  }
  EXPECT_EQ(headers, 1);

  const std::string password = FormatLogRecord(
      ckSystem, {"[Input]", "  EDIT PASSWORD", "  OLD=old1", "  NEW=new1", "[Output]", "  Error: Old password wrong."},
      Day(2026, 12, 26));
  EXPECT_EQ(password.find("old1"), std::string::npos);
  EXPECT_EQ(password.find("new1"), std::string::npos);
  // Hiding values must not swallow the output line that merely mentions a password.
  EXPECT_NE(password.find("  Error: Old password wrong.\r\n"), std::string::npos);
}

// Exposes the settings as plain fields. The logs consult this object when they write, so it must
// outlive them.
class TSettings : public ILogSettings {
public:
  std::string Directory;
  TCommandKinds Kinds;
  std::string LogDirectory() const override { return Directory; }
  bool IsLogged(TCommandKind iKind) const override { return Kinds.Has(iKind); }
};

class LogFiles : public testing::Test {
protected:
  void SetUp() override {
    // The random number keeps test processes that run at the same time out of each other's
    // directory.
    FSettings.Directory = (fs::temp_directory_path() / ("zelq-log-" + std::to_string(std::random_device{}()))).string();
    fs::create_directories(FSettings.Directory);
  }
  void TearDown() override { fs::remove_all(FSettings.Directory); }
  // Binary mode keeps the CRLFs and the byte order mark as written. A file that cannot be opened
  // reads as an empty string.
  static std::string Read(const std::string& iFile) {
    std::ifstream in(iFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t FileCount() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(FSettings.Directory), fs::directory_iterator()));
  }
  TSettings FSettings;
};

TEST_F(LogFiles, WritesOnlyTheSwitchedOnKinds) {
  TLog log(&FSettings);
  for (TCommandKind kind : {ckNone, ckConnect, ckFile, ckRead, ckSystem, ckWrite}) log.AddInput("x", kind);
  EXPECT_EQ(FileCount(), 0u) << "with no kind switched on no file is made";

  FSettings.Kinds = {ckRead, ckSystem};
  log.AddInput("first", ckRead);
  log.AddInput("skipped", ckWrite);
  log.AddInput("second", ckSystem);
  // An inactive log drops even a kind that is switched on, so the file must end with the second
  // record.
  log.SetActive(false);
  log.AddInput("inactive", ckSystem);
  const std::string text = Read(log.LogFile());
  // The pattern has to match the whole file: one byte order mark at the very front, then two
  // records. The time of writing is unknown, so the second header accepts any 19 characters that a
  // date and time can consist of.
  const std::regex form(
      "\xEF\xBB\xBF\\*\\*\\* Read: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\*\\*\\*\r\n\\[Input\\]\r\n  first\r\n\r\n"
      "\\*\\*\\* System: [0-9: -]{19} \\*\\*\\*\r\n\\[Input\\]\r\n  second\r\n\r\n");
  EXPECT_TRUE(std::regex_match(text, form)) << text;
}

TEST_F(LogFiles, DatabasesWithTheSameFileNeverInterleave) {
  FSettings.Kinds = {ckWrite};
  TServerContext server;
  TDatabase first(server), second(server);
  // Both names reduce to AB in the file name, so the two threads below write to the same file
  // through different databases.
  first.SetName("A-B");
  second.SetName("AB");
  TLog global(&FSettings);
  TServerCommandLog commands(FSettings, global);
  constexpr int kRecords = 200;
  const auto writer = [&](const TDatabase* iDatabase, const std::string& iMark) {
    // Each record is over 2000 characters long, which gives writes without a common lock a chance
    // to mix.
    for (int i = 0; i < kRecords; ++i)
      commands.Add(iDatabase, ckWrite, {"[Input]", "  " + iMark + std::string(2000, 'x'), "[Output]", "  " + iMark});
  };
  std::thread a(writer, &first, "first");
  std::thread b(writer, &second, "second");
  a.join();
  b.join();
  // Without a database the record goes to the global log, which accounts for the second of the two
  // files counted below.
  commands.Add(nullptr, ckWrite, {"[Input]", "  global"});
  const std::string file = TLog(&FSettings, std::string("AB")).LogFile();
  const std::string text = Read(file);
  EXPECT_EQ(FileCount(), 2u);
  EXPECT_EQ(Read(global.LogFile()).find("first"), std::string::npos);
  // Every record is whole: header, its four lines and the empty line, one after the other.
  ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
  // Starts after the three bytes of the byte order mark, which occurs once and not per record.
  std::size_t position = 3, count = 0;
  const std::string xs(2000, 'x');
  while (position < text.size()) {
    const std::size_t end = text.find("\r\n\r\n", position);
    ASSERT_NE(end, std::string::npos);
    const std::string one = text.substr(position, end + 4 - position);
    const std::string mark = one.find("  first") != std::string::npos ? "first" : "second";
    ASSERT_EQ(one.rfind("*** Write: ", 0), 0u) << one.substr(0, 80);
    // The opening "*** Write: " takes 11 characters and the date and time 19, so position 30 is
    // the first one after the time.
    EXPECT_EQ(one.substr(30), " ***\r\n[Input]\r\n  " + mark + xs + "\r\n[Output]\r\n  " + mark + "\r\n\r\n");
    position = end + 4;
    ++count;
  }
  EXPECT_EQ(count, 2u * kRecords);
}

TEST_F(LogFiles, TheFileNamedIsTheFileWritten) {
  FSettings.Kinds = {ckSystem};
  const std::string folder = FSettings.Directory;
  FSettings.Directory = " " + folder + "  ";  // as a hand-edited control file may have it
  TLog log(&FSettings);
  log.AddInput("kept", ckSystem);
  // LogFile() must trim the directory in the same way as the writing does, or the name it reports
  // would point elsewhere.
  EXPECT_EQ(fs::path(log.LogFile()).parent_path(), fs::path(folder));
  EXPECT_NE(Read(log.LogFile()).find("[Input]\r\n  kept\r\n"), std::string::npos);
  // TearDown removes the directory named here, so the padded value must not stay.
  FSettings.Directory = folder;
}

// An exception from AddInput would fail this test, and the missing folder must not be created on
// the way.
TEST_F(LogFiles, AFolderThatIsGoneLosesTheRecordQuietly) {
  FSettings.Kinds = {ckSystem};
  FSettings.Directory += "/missing";
  TLog log(&FSettings);
  log.AddInput("lost", ckSystem);
  EXPECT_FALSE(fs::exists(log.LogFile()));
}

}  // namespace
}  // namespace zelq::runtime
