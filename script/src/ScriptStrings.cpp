/*
 * Gives scripts the class TStrings, a list of text lines that can be searched, sorted, split from
 * a text, read as name=value pairs, and loaded from or saved to files. RegisterStringsClass binds
 * each script member to a lambda that fetches its TScriptStringList and works directly on Lines.
 * Lines are UTF-8 in memory; DecodeText and EncodeText convert at the file boundary. Loading,
 * splitting and joining announce their bytes to the memory budget before building anything. File
 * paths first pass through the callbacks in TStringsFiles.
 */
#include "zelq/script/ScriptStrings.h"

#include <algorithm>

#include "zelq/base/Files.h"
#include "zelq/base/UTF8.h"
#include "zelq/script/ScriptError.h"

namespace zelq::script {

namespace {

// Just a to z change ('a', 97, becomes 'A', 65), whatever the locale. The bytes of other UTF-8
// letters pass unchanged, so every comparison built on this tells their upper and lower case
// apart.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperText(std::string_view iText) {
  std::string r(iText);
  for (char& c : r) c = Upper(c);
  return r;
}

// Comparing the sizes first is valid because Upper never changes a length, and it keeps b[i]
// within bounds.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Covers the space (32) and all control characters. Without the cast, bytes from 128 up would be
// negative where char is signed, and Trimmed would cut UTF-8 letters off the ends.
bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// A text of blanks alone makes b meet e and gives an empty string. For " ab" followed by a tab, b
// stops at 1 and e at 3, which leaves "ab".
std::string Trimmed(std::string_view iText) {
  std::size_t b = 0, e = iText.size();
  while (b < e && Blank(iText[b])) ++b;
  while (e > b && Blank(iText[e - 1])) --e;
  return std::string(iText.substr(b, e - b));
}

// Cut at the first equals sign: "a=b=c" has the name "a" and the value "b=c". A line without one
// is returned whole, which is why the searches by name test for the sign first.
std::string NameOf(const std::string& iLine) { return iLine.substr(0, iLine.find('=')); }
// A line without an equals sign has an empty value.
std::string ValueOf(const std::string& iLine) {
  const auto p = iLine.find('=');
  return p == std::string::npos ? std::string() : iLine.substr(p + 1);
}

// The lines of a text, charged to the run before they are made (a text of line feeds makes a
// string for every byte); a last empty line (the text ended with a break) is dropped.
std::vector<std::string> SplitLinesWithin(TScriptEngine& ioEngine, std::string_view iText) {
  // The first pass just measures and the second builds, so the reservation stands before the first
  // string is made and the vector is allocated once at its full size.
  std::uint64_t bytes = 0;
  std::size_t count = 0;
  ForEachLine(iText, [&](std::string_view iLine) {
    bytes += TextMemory(iLine);
    ++count;
  });
  ioEngine.ReserveMemory(bytes);
  std::vector<std::string> lines;
  lines.reserve(count);
  ForEachLine(iText, [&](std::string_view iLine) { lines.emplace_back(iLine); });
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Must count exactly what JoinLines writes, two bytes for each line's break included: "ab" and "c"
// make 7. The Text property and SaveToFile size their charges by it.
std::uint64_t JoinedBytes(const std::vector<std::string>& iLines) {
  std::uint64_t bytes = 0;
  for (const auto& line : iLines) bytes += line.size() + 2;
  return bytes;
}

// The last line gets its break too, and an empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& iLines) {
  std::string text;
  text.reserve(JoinedBytes(iLines));
  for (const auto& line : iLines) text.append(line).append("\r\n");
  return text;
}

// Cuts at every separator (matched without regard to case, left to right); with iQuoted a
// double quote opens and closes a section that is not cut, two inside standing for one.
void Split(std::string_view iText, std::vector<std::string>& oList, std::string_view iSeparator, bool iTrim,
           bool iAdjust, bool iDeleteEmpty, bool iQuoted) {
  oList.clear();
  // An empty text gives no parts at all, not one empty part. An empty separator gives none either.
  if (iText.empty() || iSeparator.empty()) return;
  std::string part;
  // The order counts: trimming, then dropping control characters, then the test for empty. A part
  // made of control characters alone is therefore empty by the time iDeleteEmpty looks at it.
  auto close = [&] {
    std::string p = iTrim ? Trimmed(part) : part;
    if (iAdjust)
      p.erase(std::remove_if(p.begin(), p.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }), p.end());
    if (!(p.empty() && iDeleteEmpty)) oList.push_back(std::move(p));
    part.clear();
  };
  bool quoted = false;
  for (std::size_t i = 0; i < iText.size();) {
    const char c = iText[i];
    if (iQuoted && c == '"') {
      // Doubling counts just inside a quoted section: the input "a""b" gives a"b. Outside one, two
      // quotes in a row open and close an empty section and add nothing.
      if (quoted && i + 1 < iText.size() && iText[i + 1] == '"') {
        part += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
      continue;
    }
    // The length test comes first, so the slice compared is never shorter than the separator.
    if (!quoted && i + iSeparator.size() <= iText.size() && SameText(iText.substr(i, iSeparator.size()), iSeparator)) {
      close();
      i += iSeparator.size();
      continue;
    }
    part += c;
    ++i;
  }
  // The text after the last separator is a part as well: "a," gives "a" and an empty part. A
  // section still open at the end simply runs to the end of the text.
  close();
}

// The most that splitting can make (one part more than there are separators, each part at
// most its text), charged before the parts are made.
void ReserveParts(TScriptCall& iCall, std::string_view iText, std::string_view iSeparator,
                  std::vector<std::string>& oParts) {
  // Quotes are ignored in this count, so separators inside quoted sections are counted too and the
  // estimate errs on the high side.
  std::size_t parts = 1;
  // An empty separator would match everywhere without moving i, and the loop would not end.
  if (!iSeparator.empty())
    for (std::size_t i = 0; i + iSeparator.size() <= iText.size();) {
      if (SameText(iText.substr(i, iSeparator.size()), iSeparator)) {
        ++parts;
        i += iSeparator.size();
      } else {
        ++i;
      }
    }
  // Each part is charged its string object and a terminator, and all parts together the length of
  // the text: "a,b,c" is charged 3 objects, 3 terminators and 5 bytes. Split clears the vector but
  // keeps this capacity, so filling it needs no reallocation.
  iCall.Engine().ReserveMemory(parts * (sizeof(std::string) + 1) + iText.size());
  oParts.reserve(parts);
}

// Two bytes make one unit: 41 00 in little-endian order gives 0x0041, the letter A. An odd last
// byte is left out. The unsigned casts keep bytes from 128 up from spreading sign bits into the
// other half.
std::string Utf16ToUtf8(std::string_view iBytes, bool iBigEndian) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < iBytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(iBytes[i]), b = static_cast<unsigned char>(iBytes[i + 1]);
    units += static_cast<char16_t>(iBigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return base::UTF16ToUTF8(units);
}

// Without a callback the path is used as given. With one, its answer decides, and callers use
// oPath only after true.
bool Reach(const TStringsFiles& iFiles, const std::string& iPath, std::string& oPath) {
  if (!iFiles.Reach) {
    oPath = iPath;
    return true;
  }
  return iFiles.Reach(iPath, oPath);
}

}  // namespace

// Slots allocated but unused count as bare string objects, while TextMemory includes the object
// for those in use: capacity 8 with 5 lines is 3 bare objects plus 5 lines.
std::uint64_t TScriptStringList::MemoryUse() const {
  std::uint64_t bytes = (Lines.capacity() - Lines.size()) * sizeof(std::string);
  for (const auto& line : Lines) bytes += TextMemory(line);
  return bytes;
}

// Ignores the case of ASCII letters and is stable, so lines differing just in that case keep the
// order they had.
void TScriptStringList::Sort() {
  std::stable_sort(Lines.begin(), Lines.end(),
                   [](const std::string& a, const std::string& b) { return UpperText(a) < UpperText(b); });
}

// Gives UTF-8. Without a coding, the byte order mark decides, and bytes with no known mark are
// read as Windows-1252.
std::string DecodeText(const std::string& iBytes, std::string iCoding) {
  // Makes " unicode " and "Unicode" match the upper-case names used below.
  iCoding = UpperText(Trimmed(iCoding));
  auto starts = [&](std::string_view bom) { return iBytes.compare(0, bom.size(), bom) == 0; };
  if (iCoding.empty()) {
    if (starts("\xEF\xBB\xBF"))
      iCoding = "UTF8";
    else if (starts("\xFF\xFE"))
      iCoding = "UNICODE";
    else if (starts("\xFE\xFF"))
      iCoding = "BIGENDIANUNICODE";
    else
      iCoding = "ANSI";
  }
  if (iCoding == "UNICODE" || iCoding == "BIGENDIANUNICODE") {
    const bool big = iCoding == "BIGENDIANUNICODE";
    std::string_view bytes(iBytes);
    // Just the mark of the chosen byte order is removed; other leading bytes are decoded as text.
    if (starts(big ? "\xFE\xFF" : "\xFF\xFE")) bytes.remove_prefix(2);
    return Utf16ToUtf8(bytes, big);
  }
  if (iCoding == "ANSI") return base::FromWindows1252(iBytes);
  // Reached for every other coding name, known or not: the bytes are taken as UTF-8 and lose at
  // most their mark.
  if (starts("\xEF\xBB\xBF")) return iBytes.substr(3);
  return iBytes;
}

// Differs from DecodeText in its fallback: an empty or unknown coding gives UTF-8 with a mark in
// front, not Windows-1252.
std::string EncodeText(const std::string& iText, std::string iCoding) {
  iCoding = UpperText(Trimmed(iCoding));
  if (iCoding == "ANSI") return base::ToWindows1252(iText);
  if (iCoding == "ASCII" || iCoding == "UTF7") return iText;
  if (iCoding == "UNICODE" || iCoding == "BIGENDIANUNICODE") {
    const bool big = iCoding == "BIGENDIANUNICODE";
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    // Each unit is written as two bytes: A (0x0041) becomes 00 41 in big-endian order and 41 00 in
    // little-endian. A character outside the basic plane arrives as two units and takes four
    // bytes.
    for (char16_t u : base::UTF8ToUTF16(iText)) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      out += big ? high : low;
      out += big ? low : high;
    }
    return out;
  }
  return "\xEF\xBB\xBF" + iText;
}

// The numbers after a method's name are its smallest and largest argument count. The lambdas hold
// their own copy of iFiles, but Create refers to the class object itself, which must therefore
// stay at its address as long as scripts can call it.
TScriptClass& RegisterStringsClass(TScriptEngine& ioEngine, TStringsFiles iFiles) {
  TScriptClass& strings = ioEngine.AddClass("TStrings");
  auto self = [](TScriptCall& c) -> TScriptStringList& { return c.Self<TScriptStringList>(); };
  strings.AddClassMethod({"Create", 0, 0, [&strings](TScriptCall& c) {
                            return c.Engine().NewObject(strings, std::make_unique<TScriptStringList>());
                          }});
  strings.AddMethod({"Add", 1, 1, [self](TScriptCall& c) {
                       auto& s = self(c);
                       s.Lines.push_back(KeptText(c, 0));
                       // Sorts the whole list after each addition, which gets costly when a long
                       // sorted list is filled line by line.
                       if (s.Sorted) s.Sort();
                       return TVariant();
                     }});
  strings.AddMethod({"AddDirectory", 1, 4, [self, iFiles](TScriptCall& c) {
                       auto& s = self(c);
                       const std::string directory = c.String(0);
                       const std::string filter = c.String(1, "*.*");
                       const bool clear = c.Boolean(2, true), full = c.Boolean(3, true);
                       // Happens before the directory is looked at, so with the default arguments
                       // a directory that cannot be reached leaves the list empty.
                       if (clear) s.Lines.clear();
                       std::string path;
                       bool reached = false;
                       // A script error raised while resolving the path counts as "not reached",
                       // so the script goes on without an error; LoadFromFile lets the same error
                       // through.
                       try {
                         reached = Reach(iFiles, directory, path);
                       } catch (const TScriptError&) {
                         reached = false;
                       }
                       if (!reached || !base::IsFolder(path)) return TVariant();
                       std::vector<std::string> names;
                       // Read literally, "*.*" would ask for a dot in the name, so it is passed on
                       // as "*".
                       base::ListFiles(names, path, filter == "*.*" ? "*" : filter, true, false);
                       // The prefix is the directory as the script wrote it, not the resolved
                       // path, so the script gets back paths in its own terms.
                       if (full)
                         for (auto& name : names) name = directory + "\\" + name;
                       std::uint64_t bytes = 0;
                       for (const auto& name : names) bytes += TextMemory(name);
                       c.Engine().ReserveMemory(bytes);
                       s.Lines.insert(s.Lines.end(), std::make_move_iterator(names.begin()),
                                      std::make_move_iterator(names.end()));
                       return TVariant();
                     }});
  strings.AddMethod({"Clear", 0, 0, [self](TScriptCall& c) {
                       self(c).Lines.clear();
                       return TVariant();
                     }});
  strings.AddMethod(
      {"Count", 0, 0, [self](TScriptCall& c) { return TVariant(static_cast<int>(self(c).Lines.size())); }});
  strings.AddMethod({"Delete", 1, 1, [self](TScriptCall& c) {
                       auto& s = self(c);
                       const std::int64_t i = c.Int64(0);
                       // An index out of range does nothing. The size is cast to a signed type so
                       // that -1 is compared as -1 and not as a huge unsigned number.
                       if (i >= 0 && i < static_cast<std::int64_t>(s.Lines.size())) s.Lines.erase(s.Lines.begin() + i);
                       return TVariant();
                     }});
  // Registers two methods from one body; each lambda keeps its own copy of quoted, which decides
  // whether Split honours double quotes.
  for (const bool quoted : {false, true}) {
    strings.AddMethod({quoted ? "FromQuotedString" : "FromString", 1, 5, [self, quoted](TScriptCall& c) {
                         auto& s = self(c);
                         s.Lines.clear();
                         const std::string separator = c.String(1, "\t");
                         // Has to live as long as text, which may refer to it when the argument is
                         // not a text already.
                         std::string converted;
                         const std::string& text = TextArgument(c, 0, converted);
                         std::vector<std::string> lines;
                         ReserveParts(c, text, separator, lines);
                         Split(text, lines, separator, c.Boolean(2, false), c.Boolean(3, false), c.Boolean(4, false),
                               quoted);
                         s.Lines = std::move(lines);
                         return TVariant();
                       }});
  }
  // Scans from the start even when the list is sorted, and gives the first match without regard to
  // ASCII case, or -1.
  strings.AddMethod({"IndexOf", 1, 1, [self](TScriptCall& c) {
                       const auto& lines = self(c).Lines;
                       const std::string text = c.String(0);
                       for (std::size_t i = 0; i < lines.size(); ++i)
                         if (SameText(lines[i], text)) return TVariant(static_cast<int>(i));
                       return TVariant(-1);
                     }});
  strings.AddMethod({"IndexOfName", 1, 1, [self](TScriptCall& c) {
                       const auto& lines = self(c).Lines;
                       const std::string name = c.String(0);
                       // Lines without an equals sign are skipped: NameOf would return them whole,
                       // and a plain line "abc" would pass for the name "abc".
                       for (std::size_t i = 0; i < lines.size(); ++i)
                         if (lines[i].find('=') != std::string::npos && SameText(NameOf(lines[i]), name))
                           return TVariant(static_cast<int>(i));
                       return TVariant(-1);
                     }});
  strings.AddMethod({"Insert", 2, 2, [self](TScriptCall& c) {
                       auto& s = self(c);
                       const auto count = static_cast<std::int64_t>(s.Lines.size());
                       // Any index is usable: with 3 lines, 10 appends at 3 and -5 inserts at 0.
                       const std::int64_t at = std::clamp<std::int64_t>(c.Int64(0), 0, count);
                       s.Lines.insert(s.Lines.begin() + at, KeptText(c, 1));
                       return TVariant();
                     }});
  // Reading outside the list gives an empty text and writing there does nothing. The setter
  // receives the index as argument 0 and the new text as argument 1.
  strings.AddProperty({"Line", 1,
                       [self](TScriptCall& c) {
                         const auto& lines = self(c).Lines;
                         const std::int64_t i = c.Int64(0);
                         if (i < 0 || i >= static_cast<std::int64_t>(lines.size())) return TVariant("");
                         return TVariant(lines[static_cast<std::size_t>(i)]);
                       },
                       [self](TScriptCall& c) {
                         auto& lines = self(c).Lines;
                         const std::int64_t i = c.Int64(0);
                         if (i >= 0 && i < static_cast<std::int64_t>(lines.size()))
                           lines[static_cast<std::size_t>(i)] = KeptText(c, 1);
                         return TVariant();
                       }});
  strings.AddMethod({"LoadFromFile", 1, 2, [self, iFiles](TScriptCall& c) {
                       auto& s = self(c);
                       std::string path;
                       // Resolved before the list is cleared, so an error thrown here leaves the
                       // old lines in place. A path refused or a file not found leaves an empty
                       // list instead.
                       const bool reached = Reach(iFiles, c.String(0), path);
                       const std::string coding = c.String(1, "");
                       s.Lines.clear();
                       if (!reached || !base::IsFile(path)) return TVariant();
                       // A file larger than what is left of the budget is not read at all; its
                       // bytes and their text are held while they are read and decoded, the lines
                       // are charged before they are made.
                       const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(base::FileSize(path), 0));
                       THeldMemory held(&c.Engine().Memory());
                       held.Hold(size + 1);
                       std::string bytes, message;
                       if (base::ReadWholeFile(path, bytes, message)) {
                         // Bytes and decoded text exist side by side during DecodeText, so the
                         // second share is held before the call: a file of 9,999 bytes has 10,000
                         // held twice at this point.
                         held.Hold(bytes.size() + 1);
                         std::string text = DecodeText(bytes, coding);
                         // Assigning a fresh string gives the buffer back, where clear() would
                         // keep the capacity.
                         bytes = std::string();
                         held.Release(held.Bytes());
                         // The text is charged by its real capacity, since decoding to UTF-8 can
                         // make it larger than the file.
                         held.Hold(text.capacity() + 1);
                         s.Lines = SplitLinesWithin(c.Engine(), text);
                       }
                       if (s.Sorted) s.Sort();
                       return TVariant();
                     }});
  strings.AddMethod({"SaveToFile", 1, 2, [self, iFiles](TScriptCall& c) {
                       std::string path;
                       if (!Reach(iFiles, c.String(0), path)) return TVariant();
                       // The callback is optional; when it is set and declines, nothing is written
                       // and the script carries on.
                       if (iFiles.PrepareWrite && !iFiles.PrepareWrite(path)) return TVariant();
                       // The text of the lines and its bytes in the file's coding are held while
                       // they are written: a copy of the text, or for UTF-16 the text's code units
                       // and the bytes made of them, each about twice the text.
                       const auto& lines = self(c).Lines;
                       const std::string coding = c.String(1, "UTF8");
                       // Finds both UTF-16 names, as "BIGENDIANUNICODE" contains "UNICODE".
                       const bool wide = UpperText(Trimmed(coding)).find("UNICODE") != std::string::npos;
                       THeldMemory held(&c.Engine().Memory());
                       // For UTF-16 that is the text once, its units twice and the bytes twice, 5
                       // in all; otherwise the text and one copy. Lines joining to 99 bytes hold
                       // 500 or 200.
                       held.Hold((wide ? 5 : 2) * (JoinedBytes(lines) + 1));
                       std::string message;
                       base::TryWriteFileAtomic(path, EncodeText(JoinLines(lines), coding), message);
                       return TVariant();
                     }});
  strings.AddMethod({"Sort", 0, 0, [self](TScriptCall& c) {
                       self(c).Sort();
                       return TVariant();
                     }});
  // Switching it on sorts at once; after that, Add and LoadFromFile sort again.
  strings.AddProperty({"Sorted", 0, [self](TScriptCall& c) { return TVariant(self(c).Sorted); },
                       [self](TScriptCall& c) {
                         auto& s = self(c);
                         s.Sorted = c.Boolean(0);
                         if (s.Sorted) s.Sort();
                         return TVariant();
                       }});
  strings.AddProperty({"Text", 0,
                       [self](TScriptCall& c) {
                         const auto& lines = self(c).Lines;
                         // Charged before the joined text is built; the extra byte is for its
                         // terminator.
                         c.Engine().ReserveMemory(JoinedBytes(lines) + 1);
                         return TVariant(JoinLines(lines));
                       },
                       [self](TScriptCall& c) {
                         std::string converted;
                         // The new lines are complete before they replace the old ones, so a
                         // reservation that throws leaves the list as it was.
                         self(c).Lines = SplitLinesWithin(c.Engine(), TextArgument(c, 0, converted));
                         return TVariant();
                       }});
  // The first line with the name wins. An empty result can mean an empty value or no such name;
  // IndexOfName tells the two apart.
  strings.AddMethod({"Value", 1, 1, [self](TScriptCall& c) {
                       const std::string name = c.String(0);
                       for (const auto& line : self(c).Lines)
                         if (line.find('=') != std::string::npos && SameText(NameOf(line), name))
                           return TVariant(ValueOf(line));
                       return TVariant("");
                     }});
  strings.AddMethod({"ValueFromIndex", 1, 1, [self](TScriptCall& c) {
                       const auto& lines = self(c).Lines;
                       const std::int64_t i = c.Int64(0);
                       // Past the end is an error here, unlike in Line, while a negative index
                       // gives an empty text: with 2 lines, 2 throws and -1 does not.
                       if (i >= static_cast<std::int64_t>(lines.size())) throw TScriptError("List index out of bounds");
                       if (i < 0) return TVariant("");
                       return TVariant(ValueOf(lines[static_cast<std::size_t>(i)]));
                     }});
  return strings;
}

// Takes it that texts of up to 15 bytes fit inside the string object itself: 15 bytes cost just
// the object, 16 cost the object plus 17.
std::uint64_t TextMemory(std::string_view iText) {
  return sizeof(std::string) + (iText.size() > 15 ? iText.size() + 1 : 0);
}

// Avoids copying a large text argument: a text is returned by reference into the call's argument,
// other values are converted into oConverted. The result must not outlive either of them.
const std::string& TextArgument(const TScriptCall& iCall, int iIndex, std::string& oConverted) {
  const TVariant& value = iCall.Arg(iIndex);
  if (value.IsString()) return value.RawString();
  oConverted = value.AsString();
  return oConverted;
}

// For text that goes into a list and so needs a copy of its own. The copy of a text argument is
// reserved before it is made; other values return the text that AsString builds.
std::string KeptText(const TScriptCall& iCall, int iIndex) {
  const TVariant& value = iCall.Arg(iIndex);
  if (!value.IsString()) return value.AsString();
  iCall.Engine().ReserveMemory(TextMemory(value.RawString()));
  return value.RawString();
}

}  // namespace zelq::script
