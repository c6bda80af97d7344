/*
 * Edits the text of a memo at its cursor, replacing the selection or toggling a comment prefix
 * line by line.
 */
#include "zelq/widgets/MemoText.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace zelq::widgets {

void InsertMemoText(QPlainTextEdit& ioMemo, const QString& iText) {
  ioMemo.setFocus();
  QTextCursor cursor = ioMemo.textCursor();
  cursor.insertText(iText);
  ioMemo.setTextCursor(cursor);
}

// Each line toggles on its own: with prefix "--", the lines "a" and "  --b" become "--a" and "
// b". Without a selection the cursor's line is toggled.
void ToggleMemoComment(QPlainTextEdit& ioMemo, const QString& iPrefix) {
  if (iPrefix.isEmpty()) return;
  QTextCursor cursor = ioMemo.textCursor();
  QTextDocument* document = ioMemo.document();
  const QTextBlock first = document->findBlock(cursor.selectionStart());
  QTextBlock last = document->findBlock(cursor.selectionEnd());
  if (!first.isValid() || !last.isValid()) return;
  // A selection that ends at the start of a line leaves that line alone, but for an empty one.
  if (cursor.hasSelection() && last != first && cursor.selectionEnd() == last.position()) last = last.previous();
  // A separate cursor leaves the user's selection in place, and the edit block makes all lines one
  // undo step.
  QTextCursor edit(document);
  edit.beginEditBlock();
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    const QString text = b.text();
    if (text.trimmed().startsWith(iPrefix)) {
      edit.setPosition(b.position() + int(text.indexOf(iPrefix)));
      edit.setPosition(edit.position() + int(iPrefix.size()), QTextCursor::KeepAnchor);
      edit.removeSelectedText();
    } else {
      edit.setPosition(b.position());
      edit.insertText(iPrefix);
    }
    if (b == last) break;
  }
  edit.endEditBlock();
}

}  // namespace zelq::widgets
