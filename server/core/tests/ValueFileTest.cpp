/*
 * Pins the byte form of value files, in which each value is a tag byte followed by its payload, if
 * it has one, low byte first. Hex and Written turn writer calls into readable text for the tag
 * table, and the reader tests feed bytes back, sound and corrupt. WriteSample and ReadSample are
 * two halves of one format: the golden file is written by the first and loaded through the second,
 * so a change to either needs the other and the stored file to follow. The cut-file test starts
 * from that same stored file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DatabaseTestSupport.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ValueFile.h"

using namespace zelq::core;
using namespace zelq::core::testing;

namespace {

std::string Hex(const std::string& iBytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string r;
  // The unsigned type matters: as a negative char, a byte from 0x80 up would shift to a negative
  // index into the digits.
  for (unsigned char c : iBytes) {
    if (!r.empty()) r += ' ';
    r += digits[c >> 4];
    r += digits[c & 15];
  }
  return r;
}

std::string Written(const std::function<void(TFileWriter&)>& iWrite) {
  std::ostringstream out;
  {
    TFileWriter w(out, 16);  // a small buffer: values cross its end
    iWrite(w);
    // Bytes still held in the buffer must reach the stream before its text is taken below.
    w.Flush();
  }
  return out.str();
}

}  // namespace

TEST(ValueFile, WriterChoosesTheShortestTag) {
  const struct {
    std::function<void(TFileWriter&)> Write;
    const char* Hex;
  } cases[] = {
      {[](TFileWriter& w) { w.WriteInteger(11); }, "02 0B"},
      {[](TFileWriter& w) { w.WriteInteger(-128); }, "02 80"},
      {[](TFileWriter& w) { w.WriteInteger(-129); }, "03 7F FF"},
      {[](TFileWriter& w) { w.WriteInteger(1000); }, "03 E8 03"},
      {[](TFileWriter& w) { w.WriteInteger(100000); }, "04 A0 86 01 00"},
      {[](TFileWriter& w) { w.WriteInteger(std::int64_t{2147483647}); }, "04 FF FF FF 7F"},
      {[](TFileWriter& w) { w.WriteInteger(std::int64_t{2147483648}); }, "13 00 00 00 80 00 00 00 00"},
      {[](TFileWriter& w) { w.WriteInteger(std::int64_t{5}); }, "02 05"},
      {[](TFileWriter& w) { w.WriteDouble(1.5); }, "15 00 00 00 00 00 00 F8 3F"},
      {[](TFileWriter& w) { w.WriteBoolean(true); }, "09"},
      {[](TFileWriter& w) { w.WriteBoolean(false); }, "08"},
      {[](TFileWriter& w) { w.WriteString(""); }, "12 00 00 00 00"},
      {[](TFileWriter& w) { w.WriteString("End"); }, "06 03 45 6E 64"},
      {[](TFileWriter& w) { w.WriteString("Müller"); }, "14 07 00 00 00 4D C3 BC 6C 6C 65 72"},
      {[](TFileWriter& w) { w.WriteString("\xE4\xB8\xAD"); }, "12 01 00 00 00 2D 4E"},
      {[](TFileWriter& w) { w.WriteString("\xF0\x9F\x98\x80"); }, "12 02 00 00 00 3D D8 00 DE"},  // a surrogate pair
  };
  // Integers take the smallest of one, two, four or eight bytes by value, not by C++ type.
  // Non-ASCII text takes the shorter of UTF-8 (tag 14) and UTF-16 (tag 12): Müller needs 7 bytes
  // against 12, the Chinese character 3 against 2. At the tie of 4 against 4, the surrogate pair,
  // UTF-16 is written.
  for (const auto& c : cases) EXPECT_EQ(Hex(Written(c.Write)), c.Hex);
  // 255 is the longest ASCII text whose length fits in the single byte behind tag 06; one
  // character more moves to tag 0C with a four-byte length.
  EXPECT_EQ(Written([](TFileWriter& w) { w.WriteString(std::string(255, 'a')); }).substr(0, 2), "\x06\xFF");
  EXPECT_EQ(Hex(Written([](TFileWriter& w) { w.WriteString(std::string(256, 'a')); }).substr(0, 5)), "0C 00 01 00 00");
}

TEST(ValueFile, ReaderAcceptsWiderTagsOnlyWhereAllowed) {
  const std::string bytes = Written([](TFileWriter& w) {
    w.WriteInteger(std::int64_t{1} << 40);
    w.WriteInteger(7);
    w.WriteString("Müller");
    w.WriteString("\xE4\xB8\xAD");
    w.WriteDouble(-std::numeric_limits<double>::infinity());
    w.WriteBoolean(true);
  });
  {
    std::istringstream in(bytes);
    TFileReader r(in);
    EXPECT_THROW(r.ReadInteger(), TValueFileError);  // tag 19 is no 32-bit integer
  }
  // The reads start again on a new stream, as the refused read above has already taken its tag.
  std::istringstream in(bytes);
  TFileReader r(in, 16);
  EXPECT_EQ(r.ReadInt64(), std::int64_t{1} << 40);
  // The 7 was written as a one-byte integer; ReadDouble accepts it and widens it.
  EXPECT_EQ(r.ReadDouble(), 7.0);
  EXPECT_EQ(r.ReadString(), "Müller");
  EXPECT_EQ(r.ReadString(), "\xE4\xB8\xAD");
  EXPECT_TRUE(std::isinf(r.ReadDouble()));
  EXPECT_THROW(r.ReadString(), TValueFileError);  // a Boolean where a text is due
}

TEST(ValueFile, ReaderRefusesCorruptData) {
  // The explicit string lengths keep the zero bytes, at which a plain C string would end. The 0C
  // row holds a length of -1, and the first 14 row claims 16 bytes where two follow.
  const struct {
    const char* Name;
    std::string Bytes;
    std::function<void(TFileReader&)> Read;
  } cases[] = {
      {"cut in a payload", std::string("\x04\x01\x02", 3), [](TFileReader& r) { r.ReadInteger(); }},
      {"nothing left", "", [](TFileReader& r) { r.ReadBoolean(); }},
      {"unknown tag", "\x07", [](TFileReader& r) { r.ReadInteger(); }},
      {"negative length", std::string("\x0C\xFF\xFF\xFF\xFF", 5), [](TFileReader& r) { r.ReadString(); }},
      {"length beyond the data", std::string("\x14\x10\x00\x00\x00" "ab", 7), [](TFileReader& r) { r.ReadString(); }},
      // A gigabyte claimed by a few bytes: fails at the end of the data, not by reserving it.
      {"huge length in a short file", std::string("\x14\x00\x00\x00\x40" "ab", 7), [](TFileReader& r) { r.ReadString(); }},
      {"huge UTF-16 count in a short file", std::string("\x12\x00\x00\x00\x20" "ab", 7), [](TFileReader& r) { r.ReadString(); }},
      {"count below zero", std::string("\x02\xFF", 2), [](TFileReader& r) { r.ReadCount(); }},
      {"version from the future", std::string("\x02\x0C", 2), [](TFileReader& r) { r.ReadVersion(); }},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.Bytes);
    TFileReader r(in);
    // Only TValueFileError counts: a std::bad_alloc caused by a huge length would fail the row.
    EXPECT_THROW(c.Read(r), TValueFileError) << c.Name;
  }
}

namespace {

// The file every kind of object file resembles: version, sections, End.
void WriteSample(TFileWriter& w) {
  // The last of the ten captions is filled, so a reader that loses count among the empty ones is
  // noticed.
  TCaptionArray captions{"Umsatz", "Revenue", "", "", "", "", "", "", "", "\xE4\xB8\xAD"};
  w.WriteString("Numbers");
  w.WriteInteger(3);
  // The three values take one, four and eight bytes: -1 fits in a byte, 40000 is above the
  // two-byte limit of 32767, and the last needs more than 32 bits.
  for (std::int64_t v : {std::int64_t{-1}, std::int64_t{40000}, std::int64_t{1} << 33}) w.WriteInteger(v);
  w.WriteString("Values");
  w.WriteDouble(0.1);
  w.WriteBoolean(false);
  // With 300 characters the text is past the 255 of the short form, so the file also holds a
  // four-byte length.
  w.WriteString(std::string(300, 'x'));
  // The section name comes from WriteCaptions itself: ReadSample is handed "Captions" although no
  // WriteString here writes it.
  w.WriteCaptions(captions);
}

// Each branch must read its section's values to the end and in the order written, because the next
// section's name follows directly. False stands for an unknown section or for content that
// differs.
bool ReadSample(TFileReader& r, const std::string& iSection, std::vector<std::string>& oSeen) {
  oSeen.push_back(iSection);
  if (iSection == "Numbers") {
    const auto n = r.ReadCount(10);
    // ReadInteger would throw on the third value, which carries the eight-byte tag.
    for (int i = 0; i < n; ++i) r.ReadInt64();
    return true;
  }
  if (iSection == "Values") {
    r.ReadDouble();
    r.ReadBoolean();
    return r.ReadString().size() == 300;
  }
  if (iSection == "Captions") {
    TCaptionArray c;
    r.ReadCaptions(c);
    return c[9] == "\xE4\xB8\xAD";
  }
  return false;
}

}  // namespace

TEST(ValueFile, GoldenFileIsByteStableAndLoads) {
  TTempFolder folder;
  TDatabaseSave save(folder.Path());
  auto command = MakeCommand({"X"});
  ASSERT_TRUE(save.WriteValueFile(*command, "", "sample.qdat", WriteSample));
  // The file is read back from the folder only after the commit.
  ASSERT_TRUE(save.Commit(*command));
  const std::string written = ReadBytes(folder / "sample.qdat");
  const std::string golden = TestData("valuefile/sample.qdat");
  // When updating, the stored file is replaced first, so the comparison below holds by itself and
  // only the load still tests anything.
  if (UpdateGolden()) WriteBytes(golden, written);
  EXPECT_EQ(Hex(written), Hex(ReadBytes(golden)));

  std::vector<std::string> seen;
  EXPECT_TRUE(LoadValueFile(*command, golden, [&](TFileReader& r, const std::string& s) { return ReadSample(r, s, seen); }));
  // The version and the closing End are handled by LoadValueFile and do not reach the callback.
  EXPECT_EQ(seen, (std::vector<std::string>{"Numbers", "Values", "Captions"}));
  EXPECT_TRUE(command->Output().Empty());
}

TEST(ValueFile, LoadFailsCleanlyOnEveryCutAndOnTrailingData) {
  TTempFolder folder;
  const std::string golden = ReadBytes(TestData("valuefile/sample.qdat"));
  ASSERT_FALSE(golden.empty());
  const std::string path = folder / "cut.qdat";
  // Every prefix of the file is a file cut short: none may load.
  for (std::size_t n = 0; n < golden.size(); ++n) {
    // The first round writes an empty file, which must fail, whereas a missing file further down
    // loads as empty.
    WriteBytes(path, golden.substr(0, n));
    auto command = MakeCommand({"X"});
    std::vector<std::string> seen;
    ASSERT_FALSE(LoadValueFile(*command, path, [&](TFileReader& r, const std::string& s) { return ReadSample(r, s, seen); }))
        << n;
    ASSERT_GE(command->Output().Count(), 3u);
    EXPECT_EQ(command->Output()[0], "Error: Reading file.");
    EXPECT_EQ(command->Output()[1], "File=" + path);
    // Only the start is compared, since the message may differ with the place of the cut.
    EXPECT_EQ(command->Output()[2].rfind("Message=", 0), 0u);
  }
  // One byte behind End is enough to refuse the file.
  WriteBytes(path, golden + "\x02");
  auto command = MakeCommand({"X"});
  std::vector<std::string> seen;
  EXPECT_FALSE(LoadValueFile(*command, path, [&](TFileReader& r, const std::string& s) { return ReadSample(r, s, seen); }));
  // A missing file is an empty list; a file holding only the frame loads as one.
  bool found = true;
  // The callback would refuse a section, so success shows that it was not called. The flag starts
  // true, and only the call can turn it false.
  EXPECT_TRUE(LoadValueFile(*command, folder / "missing.qdat", [](TFileReader&, const std::string&) { return false; }, &found));
  EXPECT_FALSE(found);
  // The smallest loadable file: tag 02 with version 11, then tag 06 with length 3 and End. Version
  // 12 is refused in the corrupt-data test.
  WriteBytes(path, std::string("\x02\x0B\x06\x03" "End", 7));
  EXPECT_TRUE(LoadValueFile(*command, path, [](TFileReader&, const std::string&) { return false; }, &found));
  EXPECT_TRUE(found);
}
