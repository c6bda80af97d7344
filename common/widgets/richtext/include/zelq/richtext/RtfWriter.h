#pragma once
// Writes a document as the RTF its reader knows, the same bytes for the same document: fonts
// and colours numbered in the order of their first use, every run with its whole character
// format, pictures as their own PNG or JPEG bytes, shapes with their name and picture.
#include <QByteArray>

#include "zelq/richtext/RichDocument.h"

namespace zelq::richtext {

QByteArray WriteRtf(const TRichDocument& iDocument);

}  // namespace zelq::richtext
