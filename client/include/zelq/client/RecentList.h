#pragma once
// The command console's recent inputs: newest first, at most twenty, each kept as its lines.
// Secrets never enter it: before an input is recorded, every line piece (lines are also cut at
// "<CRLF>" and "<NewLine>" marks) named PASSWORD, NEW, OLD or UID keeps its name and gets
// "********" as its value, in memory and in the settings file. An input shown again from the
// list therefore holds "********" where a password was: HasUntypedSecret tells the console to
// refuse it until the user types the password in.
//
// Stored in the settings store as one value an entry under keys "1" (the newest) to "20", the
// entry's line breaks written as "<CRLF>" (the store keeps one line a value), an entry longer than
// 100,000 characters cut there and ended by a line break and "...". Plain value; one thread.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/IniStore.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

// The text with the value of every secret piece replaced by "********" (an empty value too).
std::string MaskSecrets(std::string_view iText);
// Some secret piece's value, trimmed, is still "********".
bool HasUntypedSecret(std::string_view iText);

class TRecentList {
public:
  static constexpr int kMaxEntries = 20;
  static constexpr std::size_t kMaxStoredChars = 100000;

  // Masks, trims and records the text at the front (nothing for a blank text); an older entry
  // of the same trimmed text (case counts) goes, and so does the oldest past twenty.
  void Add(std::string_view iText);
  void Clear();

  int Count() const { return static_cast<int>(FEntries.size()); }
  // -1 when the list is empty.
  int Index() const { return FIndex; }
  // The entry's lines joined by iBreak.
  std::string Text(int iEntry, std::string_view iBreak = "\n") const;
  const TStringArray& Lines(int iEntry) const { return FEntries.at(static_cast<std::size_t>(iEntry)); }

  // "<": the next older entry, ">": the next newer one; false (and nothing changes) past the end.
  bool Older();
  bool Newer();
  // Makes an entry current; false for an index outside the list.
  bool Select(int iEntry);

  // One caption an entry: its first line that is not blank, trimmed, its first 50 characters
  // and "..." when it is longer.
  std::vector<std::string> Captions() const;

  // Reads keys "20" down to "1" of the section, each through Add, so "1" ends up first.
  void Load(const TIniStore& iStore, std::string_view iSection);
  // Deletes the section's twenty keys, then writes one key an entry.
  void Save(TIniStore& ioStore, std::string_view iSection) const;

private:
  std::vector<TStringArray> FEntries;
  int FIndex = -1;
};

}  // namespace zelq::client
