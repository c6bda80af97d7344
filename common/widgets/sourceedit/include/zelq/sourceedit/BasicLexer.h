#pragma once
// The colours of Basic sources: keywords (any case), texts in double quotes, comments from an
// apostrophe or REM to the line's end and in braces (across lines), numbers (decimal, "0x"
// hexadecimal). Styles a line at a time as the editor asks. User-interface thread only.
#include <Qsci/qscilexercustom.h>

namespace zelq::sourceedit {

class TBasicLexer : public QsciLexerCustom {
  Q_OBJECT
public:
  enum TStyle { bsDefault, bsComment, bsKeyword, bsString, bsNumber, bsOperator, bsStyleCount };
  explicit TBasicLexer(QObject* iParent = nullptr);
  const char* language() const override { return "Basic"; }
  QString description(int iStyle) const override;
  QColor defaultColor(int iStyle) const override;
  QFont defaultFont(int iStyle) const override;
  void styleText(int iStart, int iEnd) override;
  // The keywords, lower case.
  static bool IsKeyword(const QByteArray& iLowerWord);
};

// The style of every byte of iText (a whole number of lines, iOpenComment: a brace comment runs
// into it); oOpenComment: one runs out of it. For the lexer and its tests.
QByteArray BasicStyles(const QByteArray& iText, bool iOpenComment, bool& oOpenComment);

}  // namespace zelq::sourceedit
