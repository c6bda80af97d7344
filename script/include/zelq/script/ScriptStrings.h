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

// The codings above.
std::string DecodeText(const std::string& iBytes, std::string iCoding);
std::string EncodeText(const std::string& iText, std::string iCoding);

}  // namespace zelq::script
