#include "ScriptRun.h"

#include "zelq/core/FileCommands.h"
#include "zelq/script/ScriptStrings.h"

namespace zelq::commands {

// The shared string list; its files lie inside the database's Files folder (a path outside is
// the script error of ScriptFilePath), their folders made before a write.
void RegisterStrings(TScripter& iScripter) {
  script::TStringsFiles files;
  files.Reach = [&iScripter](const std::string& iPath, std::string& oPath) {
    oPath = ScriptFilePath(iScripter, iPath);
    return true;
  };
  files.PrepareWrite = [&iScripter](const std::string& iPath) {
    return core::EnsureFilesParent(iScripter.ScriptCommand(), iPath);
  };
  script::RegisterStringsClass(iScripter.Engine(), std::move(files));
}

}  // namespace zelq::commands
