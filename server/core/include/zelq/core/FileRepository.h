#pragma once
// The plain files of a database: the folder "Files" of its directory, where the clients
// keep their worksheets. Paths in requests are relative to it; "/" and "\" are both
// accepted, "/" is stored and answered. Every path is resolved (".", "..", symbolic links)
// and must stay inside the Files folder, for reads and writes alike; a path that leaves it
// is answered like a missing one, or like one that cannot be written.
// Three modules: the path rules (FilePaths.h), the bodies of the file commands
// (FileCommands.h, run under the session's database lock that their commands declare) and
// the file module of the base library, the only one that writes, copies, lists and removes
// (zelq/base/Files.h). This header gathers them for their callers.
#include <string>

#include "zelq/base/Files.h"
#include "zelq/core/FileCommands.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

// The file-system helpers are the file module's.
inline bool CopyFileStream(const std::string& iSource, const std::string& iTarget, bool iOverwrite, bool iDeleteSource) {
  return base::CopyFile(iSource, iTarget, iOverwrite, iDeleteSource);
}
using base::CopyDirectory;
using base::DeleteDirectory;
using base::DirectoryIsEmpty;
using base::EnsureDirectory;
using base::ListFiles;
using base::PathIsInside;

}  // namespace zelq::core
