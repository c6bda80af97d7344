#pragma once
#include <QStringList>

#include "zelq/script/ScriptEngine.h"

namespace zelq::studio {

// CopyDirectory, CopyFile, DeleteFile, FileExists, MoveFile and RenameFile inside iFolders:
// a path outside them fails as a missing file does. None raises an error.
void RegisterScriptFileFunctions(script::TScriptEngine& ioEngine, const QStringList& iFolders);

}  // namespace zelq::studio
