#pragma once
// What a node dragged out of a files pane carries onto a worksheet: the designer's drag data of
// a server file (its kind "File" or "Folder", its name as caption, its path as the pane names
// it), so that a drop makes the button that opens it. For TFilesRules::Drag.
#include <QMimeData>

#include "zelq/files/ServerFiles.h"

namespace zelq::dialogs {

QMimeData* FileDragData(const files::TServerFile& iFile, const QString& iPath);
// The type those data carry.
QString FileDragMimeType();

}  // namespace zelq::dialogs
