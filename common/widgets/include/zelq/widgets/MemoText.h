#pragma once
// Two editing operations of the multi-line text boxes of the SQL, command and console windows.
// User-interface thread only.
class QPlainTextEdit;
class QString;

namespace zelq::widgets {

// Replaces the selection by iText and puts the caret behind it, the box focused.
void InsertMemoText(QPlainTextEdit& ioMemo, const QString& iText);
// Every line the selection touches (the caret's line without one) gets iPrefix in front, or, when
// it begins with iPrefix after its blanks, loses the first iPrefix in it; one undo step.
void ToggleMemoComment(QPlainTextEdit& ioMemo, const QString& iPrefix);

}  // namespace zelq::widgets
