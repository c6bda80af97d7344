/*
 * Keeps a list of recently used texts, newest first, with a current position, and loads and saves
 * it in an ini store. Add is the single way in, also for Load, so each entry has its secret values
 * masked, is trimmed and replaces an older equal one. Entries are held as lines; in the store each
 * is one string with its line breaks written as <CRLF>.
 */
#include "zelq/client/RecentList.h"

#include <array>

#include "TextRules.h"

namespace zelq::client {

namespace {

using detail::SameTextAscii;
using detail::TrimView;
using detail::UpperAscii;

constexpr std::string_view kMask = "********";
constexpr std::array<std::string_view, 2> kMarks = {"<CRLF>", "<NewLine>"};

// Compares the trimmed name without regard to case, so " Password " counts as well.
bool IsSecretName(std::string_view iName) {
  const std::string n = UpperAscii(TrimView(iName));
  return n == "PASSWORD" || n == "NEW" || n == "OLD" || n == "UID";
}

// The length of a line-break mark at iPos (any case), 0 when there is none.
std::size_t MarkAt(std::string_view iText, std::size_t iPos) {
  // The subtraction is unsigned, so iPos must not exceed the text length.
  for (auto mark : kMarks)
    if (iText.size() - iPos >= mark.size() && SameTextAscii(iText.substr(iPos, mark.size()), mark)) return mark.size();
  return 0;
}

// Calls iPiece for every piece of the text between line breaks and marks, and iBreak for
// every break or mark as written.
template <class P, class B>
void ForEachPiece(std::string_view iText, P iPiece, B iBreak) {
  std::size_t start = 0;
  // Runs one step past the last character so that the final piece is delivered too. There is one
  // piece more than there are breaks, and pieces may be empty; an empty text yields one empty
  // piece.
  for (std::size_t i = 0; i <= iText.size();) {
    std::size_t len = 0;
    if (i == iText.size()) {
      iPiece(iText.substr(start, i - start));
      break;
    }
    if (iText[i] == '\r' || iText[i] == '\n')
      len = iText[i] == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n' ? 2 : 1;
    else if (iText[i] == '<')
      len = MarkAt(iText, i);
    if (len == 0) {
      ++i;
      continue;
    }
    iPiece(iText.substr(start, i - start));
    iBreak(iText.substr(i, len));
    i += len;
    start = i;
  }
}

// Splits at real line breaks only and leaves marks such as <CRLF> inside the line. CR LF counts as
// one break.
TStringArray SplitLines(std::string_view iText) {
  TStringArray lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= iText.size(); ++i) {
    if (i == iText.size() || iText[i] == '\n' || iText[i] == '\r') {
      lines.emplace_back(iText.substr(start, i - start));
      if (i < iText.size() && iText[i] == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

std::string Join(const TStringArray& iLines, std::string_view iBreak) {
  std::string r;
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    if (i) r += iBreak;
    r += iLines[i];
  }
  return r;
}

// The first iChars characters of a UTF-8 text (never half a character); the whole text when shorter.
std::string_view FirstChars(std::string_view iText, std::size_t iChars, bool& oCut) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and aren't counted. The cut is made
    // only when one more character begins, so a text of exactly iChars characters comes back
    // whole.
    if ((static_cast<unsigned char>(iText[i]) & 0xC0) == 0x80) continue;
    if (n == iChars) {
      oCut = true;
      return iText.substr(0, i);
    }
    ++n;
  }
  oCut = false;
  return iText;
}

}  // namespace

// Replaces everything after the first equals sign of a secret name up to the next break: "UID=abc"
// becomes "UID=********". Other pieces and the breaks themselves are copied as written.
std::string MaskSecrets(std::string_view iText) {
  std::string r;
  r.reserve(iText.size());
  ForEachPiece(
      iText,
      [&](std::string_view piece) {
        const auto eq = piece.find('=');
        if (eq != std::string_view::npos && IsSecretName(piece.substr(0, eq))) {
          r += piece.substr(0, eq + 1);
          r += kMask;
        } else {
          r += piece;
        }
      },
      [&](std::string_view brk) { r += brk; });
  return r;
}

// Tells whether a secret still holds the mask instead of a typed value, as it does in a text taken
// from this list.
bool HasUntypedSecret(std::string_view iText) {
  bool found = false;
  ForEachPiece(
      iText,
      [&](std::string_view piece) {
        const auto eq = piece.find('=');
        if (eq != std::string_view::npos && IsSecretName(piece.substr(0, eq)) &&
            TrimView(piece.substr(eq + 1)) == kMask)
          found = true;
      },
      [](std::string_view) {});
  return found;
}

// A blank text changes nothing. Since comparison follows masking, two texts that differ only in a
// password count as the same entry.
void TRecentList::Add(std::string_view iText) {
  const std::string masked = MaskSecrets(iText);
  const std::string_view text = TrimView(masked);
  if (text.empty()) return;
  FEntries.insert(FEntries.begin(), SplitLines(text));
  FIndex = 0;
  const std::string fresh = Join(FEntries.front(), "\n");
  // Walks backwards so that erasing doesn't shift entries still to be checked, and stops before 0,
  // the new entry.
  for (std::size_t i = FEntries.size() - 1; i >= 1; --i)
    if (TrimView(Join(FEntries[i], "\n")) == fresh) FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(i));
  while (FEntries.size() > kMaxEntries) FEntries.pop_back();
}

void TRecentList::Clear() {
  FEntries.clear();
  FIndex = -1;
}

std::string TRecentList::Text(int iEntry, std::string_view iBreak) const { return Join(Lines(iEntry), iBreak); }

// Index 0 is the newest entry, so older means a higher index. After Clear the index is -1 and the
// count 0, and both Older and Newer return false.
bool TRecentList::Older() {
  if (FIndex + 1 >= Count()) return false;
  ++FIndex;
  return true;
}

bool TRecentList::Newer() {
  if (FIndex <= 0) return false;
  --FIndex;
  return true;
}

bool TRecentList::Select(int iEntry) {
  if (iEntry < 0 || iEntry >= Count()) return false;
  FIndex = iEntry;
  return true;
}

// Gives one caption per entry, in the same order: the first non-blank line, cut to 50 characters
// plus dots.
std::vector<std::string> TRecentList::Captions() const {
  std::vector<std::string> captions;
  for (const auto& lines : FEntries) {
    std::string caption;
    for (const auto& line : lines) {
      const std::string_view t = TrimView(line);
      if (t.empty()) continue;
      bool cut = false;
      caption = FirstChars(t, 50, cut);
      if (cut) caption += "...";
      break;
    }
    captions.push_back(caption);
  }
  return captions;
}

void TRecentList::Load(const TIniStore& iStore, std::string_view iSection) {
  // Reads the highest key first, because Add inserts at the front and key 1 must end up newest.
  // Existing entries aren't cleared beforehand.
  for (int key = kMaxEntries; key >= 1; --key) {
    const std::string stored = iStore.ReadString(iSection, std::to_string(key), "");
    if (stored.empty()) continue;
    std::string text;
    ForEachPiece(
        stored, [&](std::string_view piece) { text += piece; }, [&](std::string_view) { text += '\n'; });
    Add(text);
  }
}

void TRecentList::Save(TIniStore& ioStore, std::string_view iSection) const {
  // Clears all keys first; otherwise a list that has become shorter would leave old entries behind
  // its end.
  for (int key = 1; key <= kMaxEntries; ++key) ioStore.DeleteKey(iSection, std::to_string(key));
  for (int i = 0; i < Count(); ++i) {
    const std::string whole = Text(i, "\n");
    bool cut = false;
    std::string text(FirstChars(whole, kMaxStoredChars, cut));
    // A shortened text gets a last line of three dots, which Load then reads back as part of the
    // entry.
    if (cut) text += "\n...";
    std::string stored;
    for (char c : text)
      if (c == '\n')
        stored += "<CRLF>";
      else
        stored += c;
    ioStore.WriteString(iSection, std::to_string(i + 1), stored);
  }
}

}  // namespace zelq::client
