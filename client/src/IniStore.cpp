/*
 * Keeps settings in memory as ordered sections of key and value text, parsed from INI text and
 * written back in the same form. LoadText replaces the whole content, the typed reads go through
 * FindValue, and the typed writes go through WriteString, so a value is held only as text. Section
 * and key names are compared with SameTextAscii throughout. Changes stay in memory until SaveFile
 * is called.
 */
#include "zelq/client/IniStore.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "TextRules.h"
#include "zelq/base/Files.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/client/Value.h"

namespace zelq::client {

using detail::SameTextAscii;
using detail::TrimView;

// Comments, blank lines and lines without "=" are not stored, so Text() does not give them back
// after a load.
void TIniStore::LoadText(std::string_view iText) {
  FSections.clear();
  if (iText.substr(0, 3) == "\xEF\xBB\xBF") iText.remove_prefix(3);
  TSection* current = nullptr;
  std::size_t start = 0;
  while (start < iText.size()) {
    auto end = iText.find('\n', start);
    if (end == std::string_view::npos) end = iText.size();
    std::string_view line = iText.substr(start, end - start);
    // On a last line without a newline, end is the size, so start moves past it and the loop ends.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view t = TrimView(line);
    if (t.empty() || t.front() == ';') continue;
    // One character cannot be both brackets, so t has at least two here and size() - 2 cannot
    // wrap. A section header that comes again goes on filling the earlier section.
    if (t.front() == '[' && t.back() == ']') {
      current = &Obtain(TrimView(t.substr(1, t.size() - 2)));
      continue;
    }
    // The split uses the untrimmed line so that the value keeps its blanks: "a = b=c" gives key
    // "a" and value " b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || !current) continue;
    const std::string_view key = TrimView(line.substr(0, eq));
    if (key.empty()) continue;
    // A key given twice keeps its first value, as a lookup would find it.
    bool seen = false;
    for (const TEntry& e : current->Entries)
      if (SameTextAscii(e.Key, key)) seen = true;
    if (!seen) current->Entries.push_back({std::string(key), std::string(line.substr(eq + 1))});
  }
}

std::string TIniStore::Text() const {
  std::string s;
  for (const TSection& section : FSections) {
    s += '[' + section.Name + "]\n";
    for (const TEntry& e : section.Entries) s += e.Key + '=' + e.Value + '\n';
  }
  return s;
}

bool TIniStore::LoadFile(const std::filesystem::path& iFile) {
  std::ifstream in(iFile, std::ios::binary);
  if (!in) {
    // A file that cannot be opened leaves the store empty, not with its former content.
    FSections.clear();
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  LoadText(buffer.str());
  return true;
}

bool TIniStore::SaveFile(const std::filesystem::path& iFile) const {
  std::error_code ec;
  // With ec passed, a failure here does not throw; the result of the write below decides what the
  // caller gets.
  if (iFile.has_parent_path()) std::filesystem::create_directories(iFile.parent_path(), ec);
  std::string message;
  // Settings hold no secret, but they are the user's own: nobody else reads them.
  return base::TryWriteFileAtomic(iFile.string(), Text(), message, 0600);
}

const TIniStore::TSection* TIniStore::Find(std::string_view iSection) const {
  for (const TSection& s : FSections)
    if (SameTextAscii(s.Name, iSection)) return &s;
  return nullptr;
}

// Unlike Find, this adds the section when it is missing. Use the reference only until sections are
// added or removed, since either may move the elements.
TIniStore::TSection& TIniStore::Obtain(std::string_view iSection) {
  for (TSection& s : FSections)
    if (SameTextAscii(s.Name, iSection)) return s;
  FSections.push_back({std::string(iSection), {}});
  return FSections.back();
}

const std::string* TIniStore::FindValue(std::string_view iSection, std::string_view iKey) const {
  const TSection* s = Find(iSection);
  if (!s) return nullptr;
  for (const TEntry& e : s->Entries)
    if (SameTextAscii(e.Key, iKey)) return &e.Value;
  return nullptr;
}

// A section without entries counts as absent here, although Sections() still lists it and Text()
// still writes its header.
bool TIniStore::SectionExists(std::string_view iSection) const {
  const TSection* s = Find(iSection);
  return s && !s->Entries.empty();
}

bool TIniStore::ValueExists(std::string_view iSection, std::string_view iKey) const {
  return FindValue(iSection, iKey) != nullptr;
}

std::vector<std::string> TIniStore::Sections() const {
  std::vector<std::string> names;
  for (const TSection& s : FSections) names.push_back(s.Name);
  return names;
}

std::vector<std::string> TIniStore::Keys(std::string_view iSection) const {
  std::vector<std::string> keys;
  if (const TSection* s = Find(iSection))
    for (const TEntry& e : s->Entries) keys.push_back(e.Key);
  return keys;
}

// The default stands in only for a missing key; a key stored with an empty value returns the empty
// text.
std::string TIniStore::ReadString(std::string_view iSection, std::string_view iKey, std::string_view iDefault) const {
  const std::string* v = FindValue(iSection, iKey);
  return v ? *v : std::string(iDefault);
}

int TIniStore::ReadInteger(std::string_view iSection, std::string_view iKey, int iDefault) const {
  const std::string* v = FindValue(iSection, iKey);
  int value = 0;
  return v && TryTextToInt(TrimView(*v), value) ? value : iDefault;
}

bool TIniStore::ReadBool(std::string_view iSection, std::string_view iKey, bool iDefault) const {
  const int value = ReadInteger(iSection, iKey, iDefault ? 1 : 0);
  return value != 0;
}

double TIniStore::ReadFloat(std::string_view iSection, std::string_view iKey, double iDefault) const {
  const std::string* v = FindValue(iSection, iKey);
  if (!v) return iDefault;
  const std::string_view t = TrimView(*v);
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The number must fill the whole trimmed text: "1.5x" stops at the "x" and gives the default, as
  // do an empty value and one out of range.
  return ec == std::errc() && end == t.data() + t.size() && !t.empty() ? value : iDefault;
}

void TIniStore::WriteString(std::string_view iSection, std::string_view iKey, std::string_view iValue) {
  std::string value;
  // Line breaks are dropped because one inside a value would split the entry when the text is
  // loaded again: "a\nb" is stored as "ab".
  for (char c : iValue)
    if (c != '\r' && c != '\n') value += c;
  TSection& s = Obtain(iSection);
  for (TEntry& e : s.Entries)
    if (SameTextAscii(e.Key, iKey)) {
      e.Value = std::move(value);
      return;
    }
  s.Entries.push_back({std::string(iKey), std::move(value)});
}

void TIniStore::WriteInteger(std::string_view iSection, std::string_view iKey, int iValue) {
  WriteString(iSection, iKey, std::to_string(iValue));
}

void TIniStore::WriteBool(std::string_view iSection, std::string_view iKey, bool iValue) {
  WriteString(iSection, iKey, iValue ? "1" : "0");
}

void TIniStore::WriteFloat(std::string_view iSection, std::string_view iKey, double iValue) {
  WriteString(iSection, iKey, FloatToText(iValue));
}

void TIniStore::EraseSection(std::string_view iSection) {
  std::erase_if(FSections, [&](const TSection& s) { return SameTextAscii(s.Name, iSection); });
}

// The section stays even when its last key goes; a missing section is not created.
void TIniStore::DeleteKey(std::string_view iSection, std::string_view iKey) {
  for (TSection& s : FSections)
    if (SameTextAscii(s.Name, iSection))
      std::erase_if(s.Entries, [&](const TEntry& e) { return SameTextAscii(e.Key, iKey); });
}

}  // namespace zelq::client
