#pragma once
// The clients' settings files: "[Section]" lines and "Key=Value" lines, UTF-8, section and key
// names compared without regard to case (letters a to z), the order of first appearance kept.
// Booleans are written "1" and "0", integers in decimal, reals with "." whatever the locale.
// A section counts as present when it holds at least one value. Comments and blank lines are
// not kept. Plain value; used by one thread at a time.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

class TIniStore {
public:
  TIniStore() = default;

  // Replaces the contents; a leading UTF-8 byte order mark and CR LF or LF line ends are read.
  void LoadText(std::string_view iText);
  // "[Section]" and "Key=Value" lines ended by LF.
  std::string Text() const;
  // A missing or unreadable file gives an empty store (false).
  bool LoadFile(const std::filesystem::path& iFile);
  // Written beside the file and renamed over it, so a crash leaves the old or the new file.
  bool SaveFile(const std::filesystem::path& iFile) const;

  bool SectionExists(std::string_view iSection) const;
  bool ValueExists(std::string_view iSection, std::string_view iKey) const;
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view iSection) const;

  std::string ReadString(std::string_view iSection, std::string_view iKey, std::string_view iDefault) const;
  // The default when the value is missing or is not a decimal integer.
  int ReadInteger(std::string_view iSection, std::string_view iKey, int iDefault) const;
  bool ReadBool(std::string_view iSection, std::string_view iKey, bool iDefault) const;
  double ReadFloat(std::string_view iSection, std::string_view iKey, double iDefault) const;

  // Values are kept on one line: CR and LF in them are dropped.
  void WriteString(std::string_view iSection, std::string_view iKey, std::string_view iValue);
  void WriteInteger(std::string_view iSection, std::string_view iKey, int iValue);
  void WriteBool(std::string_view iSection, std::string_view iKey, bool iValue);
  void WriteFloat(std::string_view iSection, std::string_view iKey, double iValue);

  void EraseSection(std::string_view iSection);
  void DeleteKey(std::string_view iSection, std::string_view iKey);
  void Clear() { FSections.clear(); }

private:
  struct TEntry {
    std::string Key;
    std::string Value;
  };
  struct TSection {
    std::string Name;
    std::vector<TEntry> Entries;
  };
  const TSection* Find(std::string_view iSection) const;
  TSection& Obtain(std::string_view iSection);
  const std::string* FindValue(std::string_view iSection, std::string_view iKey) const;

  std::vector<TSection> FSections;
};

}  // namespace zelq::client
