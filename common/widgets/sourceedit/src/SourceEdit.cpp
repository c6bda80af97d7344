/*
 * Wraps a QScintilla editor for Pascal and Basic scripts, and reads and writes source files. The
 * constructor makes both lexers and their completion lists, which live as long as the editor;
 * SetSourceLanguage only switches between them. Many methods speak to Scintilla directly, whose
 * positions are byte offsets in the UTF-8 text, not characters. Completions are added to both
 * lists, then put to use by PrepareCompletions, whose background work has to be cancelled before a
 * list is emptied or destroyed.
 */
#include "zelq/sourceedit/SourceEdit.h"

#include <Qsci/qsciapis.h>
#include <Qsci/qscilexerpascal.h>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QStringDecoder>

#include "zelq/client/ScriptLines.h"
#include "zelq/model/Language.h"
#include "zelq/sourceedit/BasicLexer.h"

namespace zelq::sourceedit {

namespace {

QFont SourceFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // 13 pixels at 96 dots an inch; the editor sizes its styles in points.
  font.setPointSize(10);
  return font;
}

// Comments navy and italic, numbers fuchsia and bold, keywords bold, in the editor's font.
void PaintPascal(QsciLexerPascal& ioLexer) {
  const QFont font = SourceFont();
  ioLexer.setDefaultFont(font);
  // Without a style number the font goes to every style, so this has to come before the italic and
  // bold ones below.
  ioLexer.setFont(font);
  QFont italic = font, bold = font;
  italic.setItalic(true);
  bold.setBold(true);
  for (int style : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis, QsciLexerPascal::CommentLine}) {
    ioLexer.setColor(QColor(0x00, 0x00, 0x80), style);
    ioLexer.setFont(italic, style);
  }
  for (int style : {QsciLexerPascal::Number, QsciLexerPascal::HexNumber}) {
    ioLexer.setColor(QColor(0xFF, 0x00, 0xFF), style);
    ioLexer.setFont(bold, style);
  }
  ioLexer.setFont(bold, QsciLexerPascal::Keyword);
  ioLexer.setColor(QColor(0x00, 0x00, 0x00), QsciLexerPascal::Keyword);
  ioLexer.setColor(QColor(0x00, 0x00, 0xFF), QsciLexerPascal::SingleQuotedString);
  ioLexer.setFoldComments(false);
  ioLexer.setFoldCompact(false);
}

// The client scripts' Pascal: keywords bold green, texts blue, symbols red, "(*" comments grey
// and italic; the rest as the server scripts'.
void PaintClientPascal(QsciLexerPascal& ioLexer) {
  QFont bold = SourceFont(), italic = SourceFont();
  bold.setBold(true);
  italic.setItalic(true);
  ioLexer.setColor(QColor(0x00, 0x80, 0x00), QsciLexerPascal::Keyword);
  ioLexer.setFont(bold, QsciLexerPascal::Keyword);
  for (int style : {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::Character})
    ioLexer.setColor(QColor(0x00, 0x00, 0xFF), style);
  ioLexer.setColor(QColor(0xFF, 0x00, 0x00), QsciLexerPascal::Operator);
  ioLexer.setColor(QColor(0x80, 0x80, 0x80), QsciLexerPascal::CommentParenthesis);
  ioLexer.setFont(italic, QsciLexerPascal::CommentParenthesis);
}

void PaintClientBasic(QsciLexer& ioLexer) {
  ioLexer.setColor(QColor(0x00, 0x80, 0x00), TBasicLexer::bsKeyword);
  ioLexer.setColor(QColor(0x00, 0x00, 0xFF), TBasicLexer::bsString);
  ioLexer.setColor(QColor(0x00, 0x80, 0x80), TBasicLexer::bsOperator);
}

}  // namespace

// On success oText has "\n" breaks only; if the file cannot be opened, oText is left as it was and
// oError says why.
bool ReadSourceFile(const QString& iFile, QString& oText, QString& oError) {
  QFile in(iFile);
  if (!in.open(QIODevice::ReadOnly)) {
    oError = in.errorString();
    return false;
  }
  const QByteArray bytes = in.readAll();
  QStringDecoder utf8(QStringConverter::Utf8);
  // UTF-8 is tried first, as text in another coding seldom passes for it. hasError tells something
  // only once the bytes are decoded, which the assignment to oText brings about.
  oText = utf8.decode(bytes);
  if (utf8.hasError()) {
    // Not UTF-8: a UTF-16 mark names its coding; without one, the Windows code page such files
    // come in.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
      QStringDecoder decoder(*marked);
      oText = decoder.decode(bytes);
    } else {
      QStringDecoder windows("windows-1252");
      // Not every Qt build can decode a code page by name; Latin-1 then agrees with it except for
      // the bytes 0x80 to 0x9F.
      oText = windows.isValid() ? windows.decode(bytes) : QString::fromLatin1(bytes);
    }
  }
  if (oText.startsWith(QChar(0xFEFF))) oText.remove(0, 1);
  // Pairs first: the other way round each "\r\n" would become two breaks, and "a\r\nb" three
  // lines.
  oText.replace("\r\n", "\n");
  oText.replace('\r', '\n');
  return true;
}

// Writes UTF-8 without a mark and without a break after the last line: {"a", "b"} gives the four
// bytes a, CR, LF, b. A write that takes fewer bytes than given counts as a failure too.
bool WriteSourceFile(const QString& iFile, const QStringList& iLines, QString& oError) {
  const QByteArray bytes = iLines.join("\r\n").toUtf8();
  QFile out(iFile);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
    oError = out.errorString();
    return false;
  }
  return true;
}

TSourceEdit::TSourceEdit(QWidget* iParent) : QsciScintilla(iParent) {
  setUtf8(true);
  setEolMode(EolUnix);
  const QFont font = SourceFont();
  setFont(font);
  setMarginsFont(font);
  // The gutter: line numbers, wide enough for five digits, in the colours of the lists.
  setMarginType(0, NumberMargin);
  setMarginLineNumbers(0, true);
  setMarginWidth(0, QFontMetrics(font).horizontalAdvance("000000"));
  setMarginWidth(1, 0);
  setMarginWidth(2, 0);
  setMarginsBackgroundColor(palette().color(QPalette::AlternateBase));
  setMarginsForegroundColor(palette().color(QPalette::Text));
  setWrapMode(WrapNone);
  setFolding(NoFoldStyle);
  setCaretLineVisible(false);
  setAutoIndent(true);
  setIndentationsUseTabs(false);
  setTabWidth(2);
  setEdgeMode(EdgeLine);
  setEdgeColumn(80);
  setSelectionForegroundColor(Qt::white);
  setSelectionBackgroundColor(QColor(0x00, 0x00, 0x80));
  setBraceMatching(NoBraceMatch);
  // Completion from the commands after three letters, their hints once "(" is typed.
  setAutoCompletionSource(AcsAPIs);
  setAutoCompletionThreshold(3);
  setAutoCompletionCaseSensitivity(false);
  setAutoCompletionReplaceWord(true);
  setCallTipsStyle(CallTipsNoContext);
  setCallTipsVisible(0);

  auto* pascal = new QsciLexerPascal(this);
  PaintPascal(*pascal);
  // SetSourceColors casts FPascal back to QsciLexerPascal, so no other kind of lexer may be put
  // here.
  FPascal = pascal;
  auto* basic = new TBasicLexer(this);
  FBasic = basic;
  // Each list belongs to its lexer and registers itself there, so switching the lexer switches the
  // completions with it.
  FPascalApis = new QsciAPIs(FPascal);
  FBasicApis = new QsciAPIs(FBasic);
  setLexer(FPascal);
}

namespace {

// A preparation that finished posts its end to the lists; cancelled after that, the lists would
// take the posted end with no preparation behind it and crash, so the posted end goes too.
void CancelPreparation(QsciAPIs* iApis) {
  iApis->cancelPreparation();
  QCoreApplication::removePostedEvents(iApis);
}

}  // namespace

TSourceEdit::~TSourceEdit() {
  // A preparation still running in its thread ends before its lists go.
  CancelPreparation(FPascalApis);
  CancelPreparation(FBasicApis);
  // The lexers go with the editor, not before it.
  setLexer(nullptr);
}

void TSourceEdit::SetSourceLanguage(TSourceLanguage iLanguage) {
  if (iLanguage == FLanguage && lexer()) return;
  FLanguage = iLanguage;
  setLexer(iLanguage == slBasic ? FBasic : FPascal);
  // The lexer sets the margins' font and colours to its own.
  setMarginsFont(SourceFont());
  setMarginsBackgroundColor(palette().color(QPalette::AlternateBase));
  setMarginsForegroundColor(palette().color(QPalette::Text));
  // PrepareCompletions works on the current language's list alone, so the one switched to still
  // has to be prepared.
  PrepareCompletions();
}

void TSourceEdit::SetSourceColors(TSourceColors iColors) {
  if (iColors != scClientScripts) return;
  PaintClientPascal(*static_cast<QsciLexerPascal*>(FPascal));
  PaintClientBasic(*FBasic);
  // The editor takes a lexer's colours when the lexer is set.
  setLexer(nullptr);
  setLexer(FLanguage == slBasic ? FBasic : FPascal);
  setMarginsFont(SourceFont());
  setMarginsBackgroundColor(palette().color(QPalette::AlternateBase));
  setMarginsForegroundColor(palette().color(QPalette::Text));
}

// Null actions are skipped. Each call adds connections, so binding the same action twice would run
// its command twice for one trigger.
void TSourceEdit::BindEditActions(QAction* iUndo, QAction* iCut, QAction* iCopy, QAction* iPaste, QAction* iClear,
                                  QAction* iSelectAll) {
  const auto bind = [this](QAction* iAction, std::function<void()> iRun) {
    if (!iAction) return;
    // With the editor as context the connections end when it does, so window actions that outlive
    // it do not call into a deleted object.
    connect(iAction, &QAction::triggered, this, [this, iRun = std::move(iRun)] {
      setFocus();
      iRun();
    });
  };
  bind(iUndo, [this] { undo(); });
  bind(iCut, [this] { cut(); });
  bind(iCopy, [this] { copy(); });
  bind(iPaste, [this] { paste(); });
  bind(iClear, [this] { removeSelectedText(); });
  bind(iSelectAll, [this] { selectAll(true); });
}

void TSourceEdit::ClearCompletions() {
  FCompletions.clear();
  CancelPreparation(FPascalApis);
  CancelPreparation(FBasicApis);
  FPascalApis->clear();
  FBasicApis->clear();
}

// Both lists get every entry, so a later change of language needs no second filling. With
// "GetInput" and "GetInput(Name: String): Variant", the name serves completion and the syntax the
// hint; a syntax that does not begin with "GetInput(" is left out.
void TSourceEdit::AddCompletion(const QString& iName, const QString& iSyntax) {
  FCompletions << iName;
  for (QsciAPIs* apis : {FPascalApis, FBasicApis}) {
    apis->add(iName);
    // A hint is an entry that names the command before its parameters.
    if (iSyntax.startsWith(iName + "(")) apis->add(iSyntax);
  }
}

void TSourceEdit::PrepareCompletions() {
  QsciAPIs* apis = FLanguage == slBasic ? FBasicApis : FPascalApis;
  // prepare() does nothing while an earlier preparation runs, so without the cancel the entries
  // added since its start would be missing.
  CancelPreparation(apis);
  apis->prepare();
}

// Trims trailing blanks and tabs in the copy it returns, while the editor's text stays untouched:
// "a := 1;  " comes out as "a := 1;". An empty editor gives one empty line, not none.
QStringList TSourceEdit::Lines() const {
  QStringList lines = text().split('\n');
  for (QString& l : lines) {
    if (l.endsWith('\r')) l.chop(1);
    int end = int(l.size());
    while (end > 0 && (l[end - 1] == ' ' || l[end - 1] == '\t')) --end;
    l.truncate(end);
  }
  return lines;
}

void TSourceEdit::SetLines(const QStringList& iLines) {
  setText(iLines.join(QChar(10)));
  // What was loaded is no step to undo.
  SendScintilla(SCI_EMPTYUNDOBUFFER);
}

// iRow counts from 0; a row outside the text changes neither selection nor focus.
void TSourceEdit::SelectRow(int iRow, int iColumn) {
  if (iRow < 0 || iRow >= lines()) return;
  setCursorPosition(iRow, std::max(0, iColumn));
  const long begin = long(SendScintilla(SCI_POSITIONFROMLINE, iRow));
  const long end = long(SendScintilla(SCI_GETLINEENDPOSITION, iRow));
  // Replaces the caret set above with a selection from the row's start to its end, the line break
  // left out; so SelectRow(3, 2) also selects from column 0.
  SendScintilla(SCI_SETSEL, begin, end);
  setFocus();
}

// Toggles iComment on each row from the selection's first to its last, or on the caret's row if
// nothing is selected, as one undo step. client::ChangeCommentLine decides how a row changes: with
// "//", "x" becomes "//x" and "  // y" becomes "   y".
void TSourceEdit::ChangeComment(const QString& iComment) {
  int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
  getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
  if (fromLine < 0) {
    getCursorPosition(&fromLine, &fromIndex);
    toLine = fromLine;
  }
  const std::string comment = iComment.toStdString();
  beginUndoAction();
  for (int line = fromLine; line <= toLine && line < lines(); ++line) {
    // Asked anew for each row, since the changes to earlier rows have moved the positions of later
    // ones.
    const long begin = long(SendScintilla(SCI_POSITIONFROMLINE, line));
    const long end = long(SendScintilla(SCI_GETLINEENDPOSITION, line));
    // One byte more than the row, for the zero Scintilla writes after the text; the resize drops
    // it again. An empty row thus still has a buffer of one byte.
    QByteArray bytes(int(end - begin + 1), 0);
    SendScintilla(SCI_GETTEXTRANGE, begin, end, bytes.data());
    bytes.resize(int(end - begin));
    const std::string changed = client::ChangeCommentLine(bytes.toStdString(), comment);
    // Goes through the target range, so no row has to be selected in order to be replaced.
    SendScintilla(SCI_SETTARGETSTART, begin);
    SendScintilla(SCI_SETTARGETEND, end);
    SendScintilla(SCI_REPLACETARGET, long(changed.size()), changed.c_str());
  }
  endUndoAction();
}

void TSourceEdit::InsertAtCaret(const QString& iText) {
  QString text = iText;
  text.replace("\r\n", "\n");
  SendScintilla(SCI_REPLACESEL, text.toUtf8().constData());
  setFocus();
}

// Lines count from 1 and columns from 0, so the start of the text is [1, 0]. The anchor is the
// fixed end of a selection and the caret its moving end; with nothing selected both are equal.
QJsonObject TSourceEdit::ShownData() const {
  const long caret = long(const_cast<TSourceEdit*>(this)->SendScintilla(SCI_GETCURRENTPOS));
  const long anchor = long(const_cast<TSourceEdit*>(this)->SendScintilla(SCI_GETANCHOR));
  int caretLine = 0, caretIndex = 0, anchorLine = 0, anchorIndex = 0;
  lineIndexFromPosition(int(caret), &caretLine, &caretIndex);
  lineIndexFromPosition(int(anchor), &anchorLine, &anchorIndex);
  return {{"caret", QJsonArray{caretLine + 1, caretIndex}},
          {"anchor", QJsonArray{anchorLine + 1, anchorIndex}},
          {"language", FLanguage == slBasic ? "Basic" : "Pascal"}};
}

void TSourceEdit::ReplaceHeldText(const QString& iText) {
  // As typed over the whole text: one step to undo; "\n" stands for a line break (the driver
  // reads one command a line).
  selectAll(true);
  replaceSelectedText(QString(iText).replace("\\n", "\n").replace("\r\n", "\n"));
}

void TSourceEdit::contextMenuEvent(QContextMenuEvent* iEvent) {
  QMenu menu(this);
  menu.setObjectName("PopupMenuMemo");
  const bool selected = hasSelectedText(), editable = !isReadOnly();
  // Takes the commands without arguments; Select All needs one and is connected by hand below.
  const auto add = [&](const char* iCaption, bool iEnabled, void (QsciScintilla::*iRun)()) {
    QAction* a = menu.addAction(model::LnStr(iCaption));
    a->setEnabled(iEnabled);
    connect(a, &QAction::triggered, this, [this, iRun] { (this->*iRun)(); });
  };
  add("Undo", editable && isUndoAvailable(), &QsciScintilla::undo);
  add("Redo", editable && isRedoAvailable(), &QsciScintilla::redo);
  menu.addSeparator();
  add("Cut", editable && selected, &QsciScintilla::cut);
  add("Copy", selected, &QsciScintilla::copy);
  add("Paste", editable, &QsciScintilla::paste);
  add("Delete", editable && selected, &QsciScintilla::removeSelectedText);
  menu.addSeparator();
  QAction* all = menu.addAction(model::LnStr("Select All"));
  connect(all, &QAction::triggered, this, [this] { selectAll(true); });
  // exec returns only when the menu has closed, so the menu can live on the stack.
  menu.exec(iEvent->globalPos());
}

// Without DropText the editor's own handling stays. With it, the text comes from the drag's source
// object, not from its mime data, and an empty answer refuses the drag. The source is null for a
// drag from another program, so DropText has to bear null.
void TSourceEdit::dragEnterEvent(QDragEnterEvent* iEvent) {
  if (!DropText) return QsciScintilla::dragEnterEvent(iEvent);
  if (DropText(iEvent->source()).isEmpty()) return iEvent->ignore();
  iEvent->setDropAction(Qt::CopyAction);
  iEvent->accept();
}

void TSourceEdit::dragMoveEvent(QDragMoveEvent* iEvent) {
  if (!DropText) return QsciScintilla::dragMoveEvent(iEvent);
  // DropText is asked on each move and once more at the drop, so it has to bear repeated calls.
  if (DropText(iEvent->source()).isEmpty()) return iEvent->ignore();
  // The caret follows the pointer to show where the text goes.
  const long at =
      long(SendScintilla(SCI_POSITIONFROMPOINT, iEvent->position().toPoint().x(), iEvent->position().toPoint().y()));
  SendScintilla(SCI_GOTOPOS, at);
  iEvent->setDropAction(Qt::CopyAction);
  iEvent->accept();
}

void TSourceEdit::dropEvent(QDropEvent* iEvent) {
  if (!DropText) return QsciScintilla::dropEvent(iEvent);
  const QString text = DropText(iEvent->source());
  if (text.isEmpty()) return iEvent->ignore();
  const long at =
      long(SendScintilla(SCI_POSITIONFROMPOINT, iEvent->position().toPoint().x(), iEvent->position().toPoint().y()));
  // SCI_GOTOPOS also drops any selection, so InsertAtCaret adds the text at the pointer and does
  // not replace what was selected.
  SendScintilla(SCI_GOTOPOS, at);
  iEvent->setDropAction(Qt::CopyAction);
  iEvent->accept();
  InsertAtCaret(text);
}

}  // namespace zelq::sourceedit
