/*
 * Turns the description of a drag into "Key=Value" text lines under one MIME format and reads it
 * back. ToMime and FromMime share the key names and the kKinds words, so both sides have to change
 * together.
 */
#include "zelq/designer/DragData.h"

#include <QMimeData>
#include <QStringList>

namespace zelq::designer {

namespace {
// Indexed by the value of Kind, and FromMime casts the index back to TDragKind, so the order has
// to match the enumerators.
constexpr const char* kKinds[] = {"Palette", "Database", "File", "Component"};
}

QMimeData* TDragData::ToMime() const {
  QStringList lines{QString("Source=") + kKinds[Kind]};
  auto add = [&](const char* iKey, const QString& iValue) {
    // A line break inside a value would start a new line for the reader, so it becomes a space.
    if (!iValue.isEmpty()) lines << QString(iKey) + "=" + QString(iValue).replace('\n', ' ');
  };
  add("Name", Name);
  add("Kind", NodeKind);
  add("Owner", Owner);
  add("OwnerOwner", OwnerOwner);
  add("Caption", Caption);
  add("Path", Path);
  add("Frame", Frame);
  auto* mime = new QMimeData;
  mime->setData(kComponentsMime, lines.join('\n').toUtf8());
  return mime;
}

bool TDragData::FromMime(const QMimeData* iMime, TDragData& oData) {
  if (!iMime || !iMime->hasFormat(kComponentsMime)) return false;
  oData = {};
  bool source = false;
  for (const QString& line : QString::fromUtf8(iMime->data(kComponentsMime)).split('\n')) {
    // Splits at the first '=' alone: "Caption=a=b" gives the key "Caption" and the value "a=b".
    const QString key = line.section('=', 0, 0), value = line.section('=', 1);
    if (key == "Source") {
      for (int k = 0; k < 4; ++k)
        if (value == kKinds[k]) {
          oData.Kind = TDragKind(k);
          source = true;
        }
    } else if (key == "Name") {
      oData.Name = value;
    } else if (key == "Kind") {
      oData.NodeKind = value;
    } else if (key == "Owner") {
      oData.Owner = value;
    } else if (key == "OwnerOwner") {
      oData.OwnerOwner = value;
    } else if (key == "Caption") {
      oData.Caption = value;
    } else if (key == "Path") {
      oData.Path = value;
    } else if (key == "Frame") {
      oData.Frame = value;
    }
  }
  // Without a known Source word the data is refused, though oData has been reset and perhaps
  // partly filled by then.
  return source;
}

}  // namespace zelq::designer
