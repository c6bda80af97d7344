/*
 * Colours Basic text in two layers: a scanner that gives each byte of a text one style, and a
 * lexer class that feeds it whole lines from the editor and hands the styles back. The one thing
 * carried between lines is whether a brace comment is still open, kept in the editor's line state
 * as 1 or 0. A line's result therefore depends on the line before it, so lines are styled from top
 * to bottom.
 */
#include "zelq/sourceedit/BasicLexer.h"

#include <Qsci/qsciscintilla.h>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <algorithm>
#include <iterator>

namespace zelq::sourceedit {

namespace {

// Bytes from 0x80 up count as word bytes, so a UTF-8 letter of several bytes never splits a word.
bool IsWordByte(char iChar) {
  const auto c = static_cast<unsigned char>(iChar);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}
bool IsDigit(char iChar) { return iChar >= '0' && iChar <= '9'; }
bool IsHexDigit(char iChar) {
  return IsDigit(iChar) || (iChar >= 'a' && iChar <= 'f') || (iChar >= 'A' && iChar <= 'F');
}

}  // namespace

// The match is exact, so the caller must lower the word first: "if" is found, "If" is not.
bool TBasicLexer::IsKeyword(const QByteArray& iLowerWord) {
  static const char* const kWords[] = {
      "and",    "as",       "begin",  "boolean", "byref",   "byval",   "call",     "case",    "catch",    "const",
      "dim",    "do",       "double", "each",    "else",    "elseif",  "end",      "exit",    "false",    "finally",
      "for",    "function", "global", "goto",    "if",      "imports", "in",       "integer", "is",       "loop",
      "mod",    "new",      "next",   "not",     "nothing", "option",  "optional", "or",      "preserve", "private",
      "public", "redim",    "return", "select",  "set",     "shl",     "shr",      "step",    "string",   "sub",
      "then",   "to",       "true",   "try",     "until",   "variant", "wend",     "while",   "with",     "xor"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return iLowerWord == w; });
}

// Each pass of the loop either consumes at least one byte or opens a brace comment, which the next
// pass consumes. The order of the tests matters: digits are tried before words because IsWordByte
// accepts digits too.
QByteArray BasicStyles(const QByteArray& iText, bool iOpenComment, bool& oOpenComment) {
  const int n = int(iText.size());
  QByteArray styles(n, char(TBasicLexer::bsDefault));
  bool open = iOpenComment;
  int i = 0;
  const auto mark = [&](int iFrom, int iTo, int iStyle) {
    for (int k = iFrom; k < iTo; ++k) styles[k] = char(iStyle);
  };
  const auto lineEnd = [&](int iFrom) {
    int k = iFrom;
    while (k < n && iText[k] != '\n' && iText[k] != '\r') ++k;
    return k;
  };
  while (i < n) {
    if (open) {
      // For "a {b} c" the scan enters here at 2, finds the brace at 4 and marks bytes 2 to 4.
      // Without a closing brace the rest is comment and open stays true for the next line.
      const int close = int(iText.indexOf('}', i));
      const int to = close < 0 ? n : close + 1;
      mark(i, to, TBasicLexer::bsComment);
      open = close < 0;
      i = to;
      continue;
    }
    const char c = iText[i];
    if (c == '{') {
      // The position stays on the brace, so the branch above colours it as part of the comment.
      open = true;
      continue;
    }
    if (c == '\'') {
      const int to = lineEnd(i);
      mark(i, to, TBasicLexer::bsComment);
      i = to;
      continue;
    }
    if (c == '"') {
      // A text without a closing quote ends before the line break, so it cannot colour the lines
      // below.
      int k = i + 1;
      // A doubled quote stands for one inside the text.
      while (k < n && iText[k] != '\n' && iText[k] != '\r') {
        if (iText[k] == '"') {
          if (k + 1 < n && iText[k + 1] == '"') {
            k += 2;
            continue;
          }
          ++k;
          break;
        }
        ++k;
      }
      mark(i, k, TBasicLexer::bsString);
      i = k;
      continue;
    }
    if (IsDigit(c)) {
      int k = i + 1;
      if (c == '0' && k < n && (iText[k] == 'x' || iText[k] == 'X')) {
        ++k;
        while (k < n && IsHexDigit(iText[k])) ++k;
      } else {
        while (k < n && (IsDigit(iText[k]) || iText[k] == '.')) ++k;
        // The exponent is taken only if a digit follows: "1e+5" is one number, while in "1e+" only
        // "1" is, and "e" is then scanned as a word.
        if (k < n && (iText[k] == 'e' || iText[k] == 'E')) {
          int e = k + 1;
          if (e < n && (iText[e] == '+' || iText[e] == '-')) ++e;
          if (e < n && IsDigit(iText[e])) {
            k = e;
            while (k < n && IsDigit(iText[k])) ++k;
          }
        }
      }
      mark(i, k, TBasicLexer::bsNumber);
      i = k;
      continue;
    }
    if (IsWordByte(c)) {
      int k = i;
      while (k < n && IsWordByte(iText[k])) ++k;
      const QByteArray word = iText.mid(i, k - i).toLower();
      // The whole word is compared, so "remark" does not start a comment.
      if (word == "rem") {
        const int to = lineEnd(i);
        mark(i, to, TBasicLexer::bsComment);
        i = to;
        continue;
      }
      if (TBasicLexer::IsKeyword(word)) mark(i, k, TBasicLexer::bsKeyword);
      i = k;
      continue;
    }
    if (QByteArray("+-*/\\=<>&^(),.:;[]").contains(c)) styles[i] = char(TBasicLexer::bsOperator);
    ++i;
  }
  oOpenComment = open;
  return styles;
}

TBasicLexer::TBasicLexer(QObject* iParent) : QsciLexerCustom(iParent) {}

QString TBasicLexer::description(int iStyle) const {
  switch (iStyle) {
    case bsDefault: return "Default";
    case bsComment: return "Comment";
    case bsKeyword: return "Keyword";
    case bsString: return "String";
    case bsNumber: return "Number";
    case bsOperator: return "Operator";
    // QScintilla takes an empty description to mean that the style number is not in use.
    default: return {};
  }
}

QColor TBasicLexer::defaultColor(int iStyle) const {
  switch (iStyle) {
    case bsComment: return QColor(0x00, 0x00, 0x80);  // navy
    case bsNumber: return QColor(0xFF, 0x00, 0xFF);   // fuchsia
    case bsString: return QColor(0x00, 0x00, 0xFF);
    default: return QColor(0x00, 0x00, 0x00);
  }
}

QFont TBasicLexer::defaultFont(int iStyle) const {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // 13 pixels at 96 dots an inch; the editor sizes its styles in points.
  font.setPointSize(10);
  font.setItalic(iStyle == bsComment);
  font.setBold(iStyle == bsKeyword || iStyle == bsNumber);
  return font;
}

// Widens the range to whole lines, since a start in the middle of a text or comment would be
// misread.
void TBasicLexer::styleText(int iStart, int iEnd) {
  QsciScintilla* ed = editor();
  if (!ed || iEnd <= iStart) return;
  int line = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, iStart));
  // iEnd is exclusive; without the -1, a range ending at a line break would take in the next line.
  const int last = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, iEnd - 1));
  const int length = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  bool open = line > 0 && ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1) == 1;
  const int from = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
  startStyling(from);
  for (; line <= last; ++line) {
    const int begin = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    const int next = line + 1 < int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT))
                         ? int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
                         : length;
    // The extra byte holds the terminating zero that SCI_GETTEXTRANGE writes; it is cut off again
    // before scanning.
    QByteArray bytes(next - begin + 1, 0);
    ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(begin), long(next), bytes.data());
    bytes.resize(next - begin);
    // open can be both input and output, as the input is passed by value.
    const QByteArray styles = BasicStyles(bytes, open, open);
    ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, open ? 1 : 0);
    int run = 0;
    for (int k = 0; k < styles.size(); ++k)
      if (k + 1 == styles.size() || styles[k + 1] != styles[k]) {
        // Equal neighbours go out as one run: styles 2, 2, 0 give a run of two bytes, then one of
        // one. The runs add up to the line's length, which keeps the styling position in step with
        // the next line.
        setStyling(k + 1 - run, styles[k]);
        run = k + 1;
      }
  }
}

}  // namespace zelq::sourceedit
