#pragma once
// Fields inside a document: each an object character (U+FFFC) whose character format holds
// the field's code and its last result, painted as that result in the character's own font.
// Updating a field changes the format of its one character, so only its block is laid out
// again. Page numbers are worked out while painting, from where the field lies on the pages.
// Hyperlinks are not objects but anchors on their result text. User-interface thread only.
#include <QString>
#include <QTextCharFormat>
#include <QTextFormat>
#include <functional>
#include <optional>
#include <vector>

class QTextCursor;
class QTextDocument;

namespace zelq::richtext {

enum TFieldKind { fkDocVariable, fkPage, fkNumPages };

constexpr int FieldObjectType = QTextFormat::UserObject + 1;
enum TFieldProperty {
  fpCode = QTextFormat::UserProperty + 1,  // the field's instruction, e.g. "DOCVARIABLE Sales"
  fpResult,                                // the text shown
  // Pictures: the shape's name (a chart's "Name=W,H"), its wrapping (RTF \shpwr) and the
  // picture file's own bytes and format ("png", "jpeg"), kept so a write gives them back.
  fpShapeName,
  fpShapeWrap,
  fpPictureData,
  fpPictureFormat,
  // Paragraphs: an entry of the document's table of contents (true), written back as the
  // result of one TOC field around all of them.
  fpTocEntry,
  // Paragraphs: the instruction of the table of contents an entry belongs to, as read or set.
  fpTocCode,
};

// The instruction of the table of contents the writers put around its entries: every outline level.
constexpr const char* TocCode = "TOC \\o \"1-9\"";

// What a table of contents shows, as its instruction's switches say: the outline levels 1 to
// Levels (\\o "1-N"), page numbers unless \\n, and those right-aligned at a tab unless a
// separator of its own (\\p) puts them after the text.
struct TTocOptions {
  int Levels = 9;
  bool PageNumbers = true;
  bool RightAligned = true;
  bool operator==(const TTocOptions&) const = default;
};
TTocOptions ParseTocCode(const QString& iCode);
QString TocCodeOf(const TTocOptions& iOptions);

// The kind of a field instruction, by its first word (ignoring case); none for the rest.
std::optional<TFieldKind> FieldKindOf(const QString& iCode);
// The variable a DOCVARIABLE instruction names, without quotes; empty for another kind.
QString FieldVariable(const QString& iCode);

// The address of a HYPERLINK instruction: its first quoted text, "#" and a bookmark after \l.
// The address is only kept: nothing here opens it.
QString HyperlinkTarget(const QString& iCode);

// Field codes shown in place of their results ("{DOCVARIABLE Sales}"), a view setting of one
// document that is never stored; the fields are laid out again.
void SetFieldCodesShown(QTextDocument* iDocument, bool iShown);
bool FieldCodesShown(const QTextDocument* iDocument);

// Registers the painter of field objects with the document's layout (once per document).
void InstallFieldObjects(QTextDocument* iDocument);
// Inserts a field at the cursor in the cursor's character format, its painter installed.
void InsertField(QTextCursor& ioCursor, const QString& iCode, const QString& iResult);
// The same without the painter, for the readers: a document that has no layout yet fills
// without one (a layout would follow every insertion), and gets the painter when read.
void InsertFieldObject(QTextCursor& ioCursor, const QString& iCode, const QString& iResult);

// A header or footer drawn for page iPage (1 first) of a document of iCount pages: its PAGE and
// NUMPAGES fields show those until the next call; 0 and 0 give them back their own pages.
void SetShownPage(QTextDocument* iDocument, int iPage, int iCount);

struct TFieldAt {
  int Position = 0;
  QString Code;
  QString Result;
};
std::vector<TFieldAt> FieldsOf(const QTextDocument* iDocument);

// Gives every DOCVARIABLE field the text its resolver answers for the variable name; a field
// whose result does not change is not touched. Returns how many changed.
using TVariableText = std::function<QString(const QString& iName)>;
int UpdateFields(QTextDocument* iDocument, const TVariableText& iText);

}  // namespace zelq::richtext
