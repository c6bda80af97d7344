#pragma once
// The source editor of the scripts (Pascal or Basic): coloured by the language, line numbers in
// the gutter, the fixed-pitch system font, a right margin line, completion and parameter hints
// from a list of commands, the selected row of a reported error, the comment toggle, and drops
// that a window decides. Its text as lines, trailing blanks trimmed. User-interface thread only.
#include <Qsci/qsciscintilla.h>

#include <QStringList>
#include <functional>

#include "zelq/widgets/UiTestDriver.h"

class QAction;
class QsciAPIs;
class QsciLexer;

namespace zelq::sourceedit {

enum TSourceLanguage { slPascal, slBasic };
// The colours of a window's scripts: the server's stored scripts (comments navy and italic,
// numbers fuchsia and bold) or the worksheets' client scripts (keywords green, texts blue,
// symbols red in Pascal and teal in Basic, "(*" comments grey and italic).
enum TSourceColors { scServerScripts, scClientScripts };

// A local text file's text: UTF-8; else by its byte order mark (UTF-16); else Windows-1252.
// Line breaks as "\n", the mark dropped. False (oError set) when it cannot be read.
bool ReadSourceFile(const QString& iFile, QString& oText, QString& oError);
// The lines into a local text file, UTF-8 with CR LF; false (oError set) when it cannot be
// written.
bool WriteSourceFile(const QString& iFile, const QStringList& iLines, QString& oError);

// For the test driver: its text (lines joined by "\n"), replaced by "type", and as "data" the
// caret and the selection's anchor (rows from 1, columns from 0) and the language.
class TSourceEdit : public QsciScintilla, public widgets::IShownData, public widgets::IHeldText {
  Q_OBJECT
public:
  explicit TSourceEdit(QWidget* iParent = nullptr);
  ~TSourceEdit() override;

  void SetSourceLanguage(TSourceLanguage iLanguage);
  void SetSourceColors(TSourceColors iColors);
  TSourceLanguage SourceLanguage() const { return FLanguage; }
  QsciLexer* CurrentLexer() const { return lexer(); }

  // The completion list and the parameter hints: emptied, then a name (and its syntax, shown as
  // the hint once "(" follows the name) an entry, made ready by PrepareCompletions.
  void ClearCompletions();
  void AddCompletion(const QString& iName, const QString& iSyntax = {});
  void PrepareCompletions();
  const QStringList& Completions() const { return FCompletions; }

  // The lines without their line breaks, trailing blanks trimmed; set in one update.
  QStringList Lines() const;
  void SetLines(const QStringList& iLines);
  // The caret to row iRow (from 0) at iColumn, then the whole row selected and the focus taken.
  void SelectRow(int iRow, int iColumn);
  // Every row from the selection's first to its last (the caret's without one), in one undo
  // step: a row that begins with iComment (after blanks) loses it, any other gets it in front.
  void ChangeComment(const QString& iComment);
  // iText at the caret (line breaks as the editor's), the focus taken.
  void InsertAtCaret(const QString& iText);
  // The actions of a window's Edit menu on the editor, each taking the focus first; null
  // actions are left out.
  void BindEditActions(QAction* iUndo, QAction* iCut, QAction* iCopy, QAction* iPaste, QAction* iClear,
                       QAction* iSelectAll);

  QJsonObject ShownData() const override;
  QString HeldText() const override { return Lines().join('\n'); }
  void ReplaceHeldText(const QString& iText) override;

  // What a drag from iSource drops: empty refuses it. Unset, the editor takes text drops itself.
  std::function<QString(QObject* iSource)> DropText;

protected:
  // The editor's own menu in the program's language.
  void contextMenuEvent(QContextMenuEvent* iEvent) override;
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;

private:
  TSourceLanguage FLanguage = slPascal;
  QsciLexer* FPascal;
  QsciLexer* FBasic;
  QsciAPIs* FPascalApis;
  QsciAPIs* FBasicApis;
  QStringList FCompletions;
};

}  // namespace zelq::sourceedit
