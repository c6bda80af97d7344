#pragma once
// A document as WordprocessingML (DOCX) of the subset the RTF reader knows: paragraphs and
// runs with their formats, headings, page breaks, tables, lists, pictures inline or floating
// with their shape's name, simple and marked fields (DOCVARIABLE, PAGE, NUMPAGES shown as
// field objects, HYPERLINK as links, the rest as their result), bookmarks, headers, footers,
// the paper and the view. The package is written with stored entries and a fixed date, so
// the same document gives the same bytes. Reading takes no entry beyond 64 MB unpacked and
// fetches no picture outside the file.
#include <QByteArray>

#include "zelq/richtext/RichDocument.h"
#include "zelq/richtext/RtfReader.h"

namespace zelq::richtext {

// Empty when the package cannot be made.
QByteArray WriteDocx(const TRichDocument& iDocument);
// Replaces ioDocument's content; Ok false for bytes that are no DOCX package.
TRtfReadResult ReadDocx(const QByteArray& iBytes, TRichDocument& ioDocument);

// A document file by its suffix: .docx, .rtf, .htm or .html (no outside resource is loaded),
// anything else as UTF-8 text. False, with ioDocument unchanged, when the file cannot be read
// or is no such document.
bool ReadDocumentFile(const QString& iFile, TRichDocument& ioDocument);

}  // namespace zelq::richtext
