#pragma once
// The string list class TStrings that the scripts of every host share: TStrings.Create, the
// lines and their members (Add, Insert, Delete, Line[i], Text, Value, FromString ...), and the
// files a list reads and writes. Which files a script may reach is the host's: a file hook
// maps the path a script names to the host's path, or refuses it. A list also stands for a
// host's own line lists (a component's Text): the host makes the object and reads its lines
// back after the run.
//
// Codings of LoadFromFile and SaveToFile: "ANSI" (Windows-1252), "ASCII", "BigEndianUnicode",
// "Unicode", "UTF7" (read and written as UTF-8), "UTF8"; compared trimmed and without regard to
// case, any other name is UTF-8. A file read without coding is decoded by its byte order mark
// (none: ANSI). A file that does not exist empties the list; read and write errors are ignored.
// Used by the thread of the engine that holds the class.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/script/ScriptEngine.h"

namespace zelq::script {

class TScriptStringList : public TScriptObject {
public:
  std::vector<std::string> Lines;
  bool Sorted = false;
  std::uint64_t MemoryUse() const override;
  // Sorts without regard to case (ASCII letters), keeping equal lines in their order.
  void Sort();
};

struct TStringsFiles {
  // The host's path of the file or folder a script names; false (or a script error thrown)
  // when scripts may not reach it. A refused LoadFromFile empties the list, a refused
  // SaveToFile or AddDirectory does nothing.
  std::function<bool(const std::string& iPath, std::string& oPath)> Reach;
  // Before a file is written (its folder made): false leaves the file unwritten.
  std::function<bool(const std::string& iPath)> PrepareWrite;
};

// Registers TStrings with its class method Create; the class, to make lists for the host's
// own line lists (TScriptEngine::NewObject).
TScriptClass& RegisterStringsClass(TScriptEngine& ioEngine, TStringsFiles iFiles);

// What a text that a script's object keeps takes (texts of up to 15 bytes live inside their
// string), for the run's memory budget.
std::uint64_t TextMemory(std::string_view iText);
// The text of a call's argument: the value itself when it is a text (a long one is not copied
// on its way), else its conversion in oConverted.
const std::string& TextArgument(const TScriptCall& iCall, int iIndex, std::string& oConverted);
// A copy of a call's argument that an object keeps: charged to the run before it is made.
std::string KeptText(const TScriptCall& iCall, int iIndex);

// Calls iLine with each line of iText: CR, LF and CR LF end a line; an empty text has none.
template <class F>
void ForEachLine(std::string_view iText, F&& iLine) {
  if (iText.empty()) return;
  std::size_t start = 0;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (c != '\r' && c != '\n') continue;
    iLine(iText.substr(start, i - start));
    if (c == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  iLine(iText.substr(start));
}

// The codings above.
std::string DecodeText(const std::string& iBytes, std::string iCoding);
std::string EncodeText(const std::string& iText, std::string iCoding);

}  // namespace zelq::script
