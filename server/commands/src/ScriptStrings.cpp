#include "ScriptRun.h"

#include <algorithm>

#include "zelq/base/Files.h"
#include "zelq/base/UTF8.h"
#include "zelq/core/FileCommands.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/script/ScriptError.h"

namespace zelq::commands {

using namespace zelq::core;
using script::TScriptCall;
using script::TScriptClass;
using script::TScriptError;
using script::TVariant;

namespace {

class TScriptStrings : public script::TScriptObject {
public:
  TStringArray Lines;
  bool Sorted = false;
  std::uint64_t MemoryUse() const override { return LinesMemory(Lines); }
  void Sort() {
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  }
};

std::string NameOf(const std::string& iLine) { return NameOfPair(iLine); }

// The most that splitting iText at iSeparator can make (one part more than there are
// separators, each part at most its text), charged before the parts are made; the list gets
// room for that many parts at once.
void ReserveParts(TScriptCall& iCall, std::string_view iText, std::string_view iSeparator, TStringArray& oParts) {
  std::size_t parts = 1;
  if (!iSeparator.empty())
    for (std::size_t i = 0; i + iSeparator.size() <= iText.size();) {
      if (SameText(iText.substr(i, iSeparator.size()), iSeparator)) {
        ++parts;
        i += iSeparator.size();
      } else {
        ++i;
      }
    }
  iCall.Engine().ReserveMemory(parts * (sizeof(std::string) + 1) + iText.size());
  oParts.reserve(parts);
}

}  // namespace

void RegisterStrings(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  TScriptClass& strings = engine.AddClass("TStrings");
  auto self = [](TScriptCall& c) -> TScriptStrings& { return c.Self<TScriptStrings>(); };
  strings.AddClassMethod({"Create", 0, 0, [&strings](TScriptCall& c) {
                            return c.Engine().NewObject(strings, std::make_unique<TScriptStrings>());
                          }});
  strings.AddMethod({"Add", 1, 1, [self](TScriptCall& c) {
                       auto& s = self(c);
                       std::string line = KeptText(c, 0);
                       s.Lines.push_back(std::move(line));
                       if (s.Sorted) s.Sort();
                       return TVariant();
                     }});
  strings.AddMethod({"AddDirectory", 1, 4, [self, &iScripter](TScriptCall& c) {
                       auto& s = self(c);
                       const std::string directory = c.String(0);
                       const std::string filter = c.String(1, "*.*");
                       const bool clear = c.Boolean(2, true), full = c.Boolean(3, true);
                       if (clear) s.Lines.clear();
                       std::string path;
                       if (!TryScriptFilePath(iScripter, directory, path) || !base::IsFolder(path)) return TVariant();
                       std::vector<std::string> names;
                       ListFiles(names, path, filter == "*.*" ? "*" : filter, true, false);
                       if (full)
                         for (auto& name : names) name = directory + "\\" + name;
                       c.Engine().ReserveMemory(LinesMemory(names));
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
                       if (i >= 0 && i < static_cast<std::int64_t>(s.Lines.size())) s.Lines.erase(s.Lines.begin() + i);
                       return TVariant();
                     }});
  for (const bool quoted : {false, true}) {
    strings.AddMethod({quoted ? "FromQuotedString" : "FromString", 1, 5, [self, quoted](TScriptCall& c) {
                         auto& s = self(c);
                         s.Lines.clear();
                         const std::string separator = c.String(1, "\t");
                         std::string converted;
                         const std::string& text = TextArgument(c, 0, converted);
                         TStringArray lines;
                         ReserveParts(c, text, separator, lines);
                         if (quoted)
                           SplitQuotedText(text, lines, separator, c.Boolean(2, false), c.Boolean(3, false),
                                           c.Boolean(4, false));
                         else
                           SplitText(text, lines, separator, c.Boolean(2, false), c.Boolean(3, false),
                                     c.Boolean(4, false));
                         s.Lines = std::move(lines);
                         return TVariant();
                       }});
  }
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
                       for (std::size_t i = 0; i < lines.size(); ++i)
                         if (lines[i].find('=') != std::string::npos && SameText(NameOf(lines[i]), name))
                           return TVariant(static_cast<int>(i));
                       return TVariant(-1);
                     }});
  strings.AddMethod({"Insert", 2, 2, [self](TScriptCall& c) {
                       auto& s = self(c);
                       const auto count = static_cast<std::int64_t>(s.Lines.size());
                       const std::int64_t at = std::clamp<std::int64_t>(c.Int64(0), 0, count);
                       std::string line = KeptText(c, 1);
                       s.Lines.insert(s.Lines.begin() + at, std::move(line));
                       return TVariant();
                     }});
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
                         if (i >= 0 && i < static_cast<std::int64_t>(lines.size())) {
                           std::string line = KeptText(c, 1);
                           lines[static_cast<std::size_t>(i)] = std::move(line);
                         }
                         return TVariant();
                       }});
  strings.AddMethod({"LoadFromFile", 1, 2, [self, &iScripter](TScriptCall& c) {
                       auto& s = self(c);
                       const std::string path = ScriptFilePath(iScripter, c.String(0));
                       const std::string coding = c.String(1, "");
                       s.Lines.clear();
                       if (!base::IsFile(path)) return TVariant();
                       // A file larger than what is left of the budget is not read at all; its
                       // bytes and their text are held while they are read and decoded, the lines
                       // are charged before they are made.
                       const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(base::FileSize(path), 0));
                       script::THeldMemory held(&c.Engine().Memory());
                       held.Hold(size + 1);
                       std::string bytes, message;
                       if (base::ReadWholeFile(path, bytes, message)) {
                         held.Hold(bytes.size() + 1);
                         std::string text = DecodeFile(bytes, coding);
                         bytes = std::string();
                         held.Release(held.Bytes());
                         held.Hold(text.capacity() + 1);
                         s.Lines = SplitLinesWithin(c.Engine(), text);
                       }
                       if (!s.Lines.empty() && s.Lines.back().empty()) s.Lines.pop_back();
                       if (s.Sorted) s.Sort();
                       return TVariant();
                     }});
  strings.AddMethod({"SaveToFile", 1, 2, [self, &iScripter](TScriptCall& c) {
                       const std::string path = ScriptFilePath(iScripter, c.String(0));
                       std::string message;
                       if (!EnsureFilesParent(iScripter.ScriptCommand(), path)) return TVariant();
                       // The text of the lines and its bytes in the file's coding are held while
                       // they are written: a copy of the text, or for UTF-16 the text's code units
                       // and the bytes made of them, each about twice the text.
                       const auto& lines = self(c).Lines;
                       const std::string coding = c.String(1, "UTF8");
                       const bool wide = UpperCase(Trim(coding)).find("UNICODE") != std::string::npos;
                       script::THeldMemory held(&c.Engine().Memory());
                       held.Hold((wide ? 5 : 2) * (JoinedBytes(lines) + 1));
                       base::TryWriteFileAtomic(path, EncodeFile(JoinLines(lines), coding), message);
                       return TVariant();
                     }});
  strings.AddMethod({"Sort", 0, 0, [self](TScriptCall& c) {
                       self(c).Sort();
                       return TVariant();
                     }});
  strings.AddProperty({"Sorted", 0, [self](TScriptCall& c) { return TVariant(self(c).Sorted); },
                       [self](TScriptCall& c) {
                         auto& s = self(c);
                         s.Sorted = c.Boolean(0);
                         if (s.Sorted) s.Sort();
                         return TVariant();
                       }});
  strings.AddProperty({"Text", 0,
                       [self](TScriptCall& c) { return TVariant(JoinLinesWithin(c.Engine(), self(c).Lines)); },
                       [self](TScriptCall& c) {
                         auto& s = self(c);
                         std::string converted;
                         s.Lines = SplitLinesWithin(c.Engine(), TextArgument(c, 0, converted));
                         if (!s.Lines.empty() && s.Lines.back().empty()) s.Lines.pop_back();
                         return TVariant();
                       }});
  strings.AddMethod({"Value", 1, 1, [self](TScriptCall& c) {
                       const std::string name = c.String(0);
                       for (const auto& line : self(c).Lines)
                         if (line.find('=') != std::string::npos && SameText(NameOf(line), name))
                           return TVariant(ValueOfPair(line));
                       return TVariant("");
                     }});
  strings.AddMethod({"ValueFromIndex", 1, 1, [self](TScriptCall& c) {
                       const auto& lines = self(c).Lines;
                       const std::int64_t i = c.Int64(0);
                       if (i >= static_cast<std::int64_t>(lines.size())) throw TScriptError("List index out of bounds");
                       if (i < 0) return TVariant("");
                       return TVariant(ValueOfPair(lines[static_cast<std::size_t>(i)]));
                     }});
}

}  // namespace zelq::commands
