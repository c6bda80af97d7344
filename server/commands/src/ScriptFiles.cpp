/*
 * These functions let a script copy, move, rename, delete and test files, each path being resolved
 * through FilesPath with the command that started the run. RegisterFileFunctions adds them to the
 * run's engine as lambdas that hold the scripter by reference. This works because the engine is a
 * member of that scripter. A refused path or an operation that cannot start answers False to the
 * script, while ScriptFilePath throws for callers that want an error.
 */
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

// The file functions, each inside the Files folder of the script's database. Those that
// write make the missing folders of their target as SET FILE does, so that they work on a
// database whose Files folder does not exist yet.
void RegisterFileFunctions(TScripter& iScripter) {
  auto& engine = iScripter.Engine();
  // The second path is not resolved when the first is refused, so oOld and oNew may be used only
  // after a true result.
  auto two = [&iScripter](TScriptCall& c, std::string& oOld, std::string& oNew) {
    return TryScriptFilePath(iScripter, c.String(0), oOld) && TryScriptFilePath(iScripter, c.String(1), oNew);
  };
  // Only a source that is there makes the target's folders: a call that fails leaves none.
  auto target = [&iScripter](const std::string& iFrom, const std::string& iTo) {
    // A file or a folder passes here because RenameFile takes both. The copy functions narrow the
    // source themselves.
    return (base::IsFile(iFrom) || base::IsFolder(iFrom)) && EnsureFilesParent(iScripter.ScriptCommand(), iTo);
  };
  engine.AddFunction({"CopyDirectory", 2, 2, [two, target](TScriptCall& c) {
                        std::string from, to;
                        if (!two(c, from, to)) return TVariant(false);
                        // Comparing canonical forms makes two spellings of one folder equal. The
                        // call then answers True and copies nothing.
                        if (base::CanonicalDirectory(from) == base::CanonicalDirectory(to)) return TVariant(true);
                        // IsFolder stands before target, which would accept a plain file as source
                        // and make folders for it.
                        if (!base::IsFolder(from) || !target(from, to)) return TVariant(false);
                        return TVariant(CopyDirectory(from, to));
                      }});
  // One body serves both names: the first pass registers CopyFile, the second MoveFile. The flag
  // is captured by value, so each function keeps its own.
  for (const bool move : {false, true}) {
    engine.AddFunction({move ? "MoveFile" : "CopyFile", 2, 3, [two, target, move](TScriptCall& c) {
                          std::string from, to;
                          if (!two(c, from, to) || !base::IsFile(from) || !target(from, to)) return TVariant(false);
                          // The third argument is optional and counts as False when it is left
                          // out.
                          return TVariant(CopyFileStream(from, to, c.Boolean(2, false), move));
                        }});
  }
  engine.AddFunction({"DeleteFile", 1, 1, [&iScripter](TScriptCall& c) {
                        std::string path;
                        if (!TryScriptFilePath(iScripter, c.String(0), path) || !base::IsPlainFile(path))
                          return TVariant(false);
                        // An exception from the removal becomes False, so the script can test the
                        // result and go on.
                        try {
                          return TVariant(base::RemoveEntry(path));
                        } catch (const std::exception&) {
                          return TVariant(false);
                        }
                      }});
  engine.AddFunction({"FileExists", 1, 1, [&iScripter](TScriptCall& c) {
                        std::string path;
                        // A path outside the Files folder answers False just as a missing file
                        // does.
                        return TVariant(TryScriptFilePath(iScripter, c.String(0), path) && base::IsFile(path));
                      }});
  engine.AddFunction({"RenameFile", 2, 2, [two, target](TScriptCall& c) {
                        std::string from, to;
                        // There is no IsFile test here, so a folder can be renamed as well.
                        if (!two(c, from, to) || !target(from, to)) return TVariant(false);
                        try {
                          return TVariant(base::MoveEntry(from, to));
                        } catch (const std::exception&) {
                          return TVariant(false);
                        }
                      }});
}

}  // namespace zelq::commands
