#pragma once
// What a drag onto a worksheet carries: the MIME type "application/x-zelq-components" with one
// "Key=value" line a field. The palette, the database tree, the files tree and a component moved
// with Ctrl all hand it over, so a drop needs nothing but the data (not the source's focus).
// User-interface thread only.
#include <QString>

class QMimeData;

namespace zelq::designer {

inline constexpr const char* kComponentsMime = "application/x-zelq-components";

enum TDragKind {
  dgPalette,    // Name: the palette entry ("Label")
  dgDatabase,   // NodeKind ("Table", "Dimension", "Double" ...), Name, Owner, OwnerOwner
  dgFile,       // NodeKind ("File", "Folder"), Caption, Path (below the program's top folder)
  dgComponent,  // Frame: the worksheet's frame name, Name: the component moved
};

struct TDragData {
  TDragKind Kind = dgPalette;
  QString Name, NodeKind, Owner, OwnerOwner, Caption, Path, Frame;

  // A new MIME object; the caller (or the drag) owns it.
  QMimeData* ToMime() const;
  // False when the data carry no drag of ours.
  static bool FromMime(const QMimeData* iMime, TDragData& oData);
};

}  // namespace zelq::designer
