/*
 * Pins down what TIniStore accepts from ini text and what it gives back. Two tests load text into
 * memory, query it by section and key, and one of them also compares the whole text after edits.
 * The last test goes through the disk: one store saves, a second, fresh one loads. Edits build on
 * the state left by earlier ones, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "zelq/client/IniStore.h"

namespace zelq::client {
namespace {

TEST(IniStore, ReadsCaseInsensitiveAndWritesItsOneForm) {
  TIniStore s;
  // A line splits at its first "=", so " host = server=1 " gives the trimmed key "host" and the
  // value " server=1 " with its blanks.
  s.LoadText(
      "\xEF\xBB\xBF[Connection]\r\nUser=Anna\r\n host = server=1 \r\n; "
      "comment\r\n\r\n[recent\\0]\r\nPort=x12\r\n[Empty]\r\n");
  EXPECT_EQ(s.ReadString("CONNECTION", "user", "-"), "Anna");
  EXPECT_EQ(s.ReadString("connection", "HOST", "-"), " server=1 ");  // the value stays as written
  EXPECT_EQ(s.ReadInteger("Recent\\0", "Port", 8700), 8700);         // not a number: the default
  EXPECT_TRUE(s.SectionExists("Connection"));
  EXPECT_FALSE(s.SectionExists("Empty"));  // present only with a value
  EXPECT_FALSE(s.SectionExists("Missing"));
  s.WriteBool("Connection", "TLS", true);
  s.WriteInteger("NEW", "Port", -3);
  s.WriteFloat("NEW", "Width", 244.5);
  s.WriteString("New", "Text", "a\r\nb");
  // The first spelling wins: "New" adds to "NEW". The line break in "a\r\nb" is dropped, because
  // it would split one value over two lines.
  EXPECT_EQ(s.Text(),
            "[Connection]\nUser=Anna\nhost= server=1 \nTLS=1\n[recent\\0]\nPort=x12\n[Empty]\n"
            "[NEW]\nPort=-3\nWidth=244.5\nText=ab\n");
  EXPECT_TRUE(s.ReadBool("connection", "tls", false));
  EXPECT_DOUBLE_EQ(s.ReadFloat("new", "width", 0), 244.5);
  s.EraseSection("NEW");
  s.DeleteKey("connection", "USER");
  EXPECT_FALSE(s.ValueExists("Connection", "User"));
  EXPECT_EQ(s.Sections(), (std::vector<std::string>{"Connection", "recent\\0", "Empty"}));
}

TEST(IniStore, BooleansAndIntegersFallBackOnBadText) {
  TIniStore s;
  s.LoadText("[A]\nB=yes\nI= 42\nJ=4.5\nK=99999999999\n");
  EXPECT_TRUE(s.ReadBool("A", "B", true));  // not an integer: the default
  EXPECT_FALSE(s.ReadBool("A", "B", false));
  EXPECT_EQ(s.ReadInteger("A", "I", 0), 42);
  EXPECT_EQ(s.ReadInteger("A", "J", 7), 7);
  EXPECT_EQ(s.ReadInteger("A", "K", 7), 7);
}

TEST(IniStore, FilesAreReplacedWhole) {
  const auto dir = std::filesystem::temp_directory_path() / ("zelq-ini-" + std::to_string(::getpid()));
  const auto file = dir / "sub" / "Settings.ini";
  TIniStore s;
  EXPECT_FALSE(s.LoadFile(file));
  s.WriteString("Connection", "User", "Ü");
  // The folder "sub" does not exist yet, so SaveFile has to create it.
  ASSERT_TRUE(s.SaveFile(file));
  TIniStore t;
  ASSERT_TRUE(t.LoadFile(file));
  EXPECT_EQ(t.ReadString("connection", "user", ""), "Ü");
  EXPECT_FALSE(std::filesystem::exists(file.string() + "~new"));
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zelq::client
