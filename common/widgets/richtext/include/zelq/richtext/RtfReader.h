#pragma once
// Reads the RTF the kit knows into a document: Unicode and code page 1252 text, the font,
// colour and style tables, paragraph and character formats, outline levels, page breaks,
// tables of one level, lists, PNG and JPEG pictures (others a placeholder), shapes with their
// name and picture, the fields DOCVARIABLE, PAGE, NUMPAGES and HYPERLINK (another field keeps
// its result as text and is never run), bookmarks, headers, footers, the paper and the view
// kind. Other destinations are skipped: those marked \* and the known ones that hold no
// text of the body. Groups nest at most 256 deep; deeper ones are skipped.
#include <QByteArray>
#include <QString>

#include "zelq/richtext/RichDocument.h"

namespace zelq::richtext {

struct TRtfReadResult {
  // False when the bytes are no RTF at all: the document is then empty.
  bool Ok = false;
  // False when the text ends before its last group closes: the document holds what was read.
  bool Complete = false;
  QString Error;
};

// Replaces ioDocument's content by what iBytes hold.
TRtfReadResult ReadRtf(const QByteArray& iBytes, TRichDocument& ioDocument);

}  // namespace zelq::richtext
