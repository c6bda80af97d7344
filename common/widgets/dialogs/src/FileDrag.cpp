/*
 * Packs a server file or folder into the designer's drag data, and names the mime type by which a
 * drop target recognises it.
 */
#include "zelq/dialogs/FileDrag.h"

#include "zelq/designer/DragData.h"

namespace zelq::dialogs {

QMimeData* FileDragData(const files::TServerFile& iFile, const QString& iPath) {
  designer::TDragData data;
  data.Kind = designer::dgFile;
  data.NodeKind = iFile.Folder ? "Folder" : "File";
  data.Caption = iFile.Name;
  data.Path = iPath;
  return data.ToMime();
}

QString FileDragMimeType() { return designer::kComponentsMime; }

}  // namespace zelq::dialogs
