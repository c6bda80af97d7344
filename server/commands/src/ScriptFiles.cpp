#include "ScriptRun.h"

#include "zelq/base/Files.h"
#include "zelq/base/UTF8.h"
#include "zelq/core/FileCommands.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/script/ScriptError.h"

namespace zelq::commands {

using namespace zelq::core;
using script::TScriptCall;
using script::TScriptError;
using script::TVariant;

std::string ScriptFilePath(TScripter& iScripter, const std::string& iPath) {
  std::string path;
  if (!FilesPath(iScripter.ScriptCommand(), iPath, path))
    throw TScriptError("File path outside the Files folder: " + iPath);
  return path;
}

bool TryScriptFilePath(TScripter& iScripter, const std::string& iPath, std::string& oPath) {
  return FilesPath(iScripter.ScriptCommand(), iPath, oPath);
}

namespace {

std::string Utf16ToUtf8(std::string_view iBytes, bool iBigEndian) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < iBytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(iBytes[i]), b = static_cast<unsigned char>(iBytes[i + 1]);
    units += static_cast<char16_t>(iBigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return base::UTF16ToUTF8(units);
}

std::string Latin1ToUtf8(std::string_view iBytes) {
  std::string out;
  for (unsigned char c : iBytes) base::AppendUTF8(out, c);
  return out;
}

}  // namespace

std::string DecodeFile(const std::string& iBytes, std::string iCoding) {
  iCoding = UpperCase(Trim(iCoding));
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
    if (starts(big ? "\xFE\xFF" : "\xFF\xFE")) bytes.remove_prefix(2);
    return Utf16ToUtf8(bytes, big);
  }
  if (iCoding == "ANSI") return Latin1ToUtf8(iBytes);
  if (starts("\xEF\xBB\xBF")) return iBytes.substr(3);
  return iBytes;
}

std::string EncodeFile(const std::string& iText, std::string iCoding) {
  iCoding = UpperCase(Trim(iCoding));
  if (iCoding == "ASCII" || iCoding == "ANSI" || iCoding == "UTF7") return iText;
  if (iCoding == "UNICODE" || iCoding == "BIGENDIANUNICODE") {
    const bool big = iCoding == "BIGENDIANUNICODE";
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : base::UTF8ToUTF16(iText)) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      out += big ? high : low;
      out += big ? low : high;
    }
    return out;
  }
  return "\xEF\xBB\xBF" + iText;
}

// The file functions, each inside the Files folder of the script's database. Those that
// write make the missing folders of their target as SET FILE does, so that they work on a
// database whose Files folder does not exist yet.
void RegisterFileFunctions(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  auto two = [&iScripter](TScriptCall& c, std::string& oOld, std::string& oNew) {
    return TryScriptFilePath(iScripter, c.String(0), oOld) && TryScriptFilePath(iScripter, c.String(1), oNew);
  };
  // Only a source that is there makes the target's folders: a call that fails leaves none.
  auto target = [&iScripter](const std::string& iFrom, const std::string& iTo) {
    return (base::IsFile(iFrom) || base::IsFolder(iFrom)) && EnsureFilesParent(iScripter.ScriptCommand(), iTo);
  };
  engine.AddFunction({"CopyDirectory", 2, 2, [two, target](TScriptCall& c) {
                        std::string from, to;
                        if (!two(c, from, to)) return TVariant(false);
                        if (base::CanonicalDirectory(from) == base::CanonicalDirectory(to)) return TVariant(true);
                        if (!base::IsFolder(from) || !target(from, to)) return TVariant(false);
                        return TVariant(CopyDirectory(from, to));
                      }});
  for (const bool move : {false, true}) {
    engine.AddFunction({move ? "MoveFile" : "CopyFile", 2, 3, [two, target, move](TScriptCall& c) {
                          std::string from, to;
                          if (!two(c, from, to) || !base::IsFile(from) || !target(from, to)) return TVariant(false);
                          return TVariant(CopyFileStream(from, to, c.Boolean(2, false), move));
                        }});
  }
  engine.AddFunction({"DeleteFile", 1, 1, [&iScripter](TScriptCall& c) {
                        std::string path;
                        if (!TryScriptFilePath(iScripter, c.String(0), path) || !base::IsPlainFile(path))
                          return TVariant(false);
                        try {
                          return TVariant(base::RemoveEntry(path));
                        } catch (const std::exception&) {
                          return TVariant(false);
                        }
                      }});
  engine.AddFunction({"FileExists", 1, 1, [&iScripter](TScriptCall& c) {
                        std::string path;
                        return TVariant(TryScriptFilePath(iScripter, c.String(0), path) && base::IsFile(path));
                      }});
  engine.AddFunction({"RenameFile", 2, 2, [two, target](TScriptCall& c) {
                        std::string from, to;
                        if (!two(c, from, to) || !target(from, to)) return TVariant(false);
                        try {
                          return TVariant(base::MoveEntry(from, to));
                        } catch (const std::exception&) {
                          return TVariant(false);
                        }
                      }});
}

}  // namespace zelq::commands
