/*
 * Turns formula text into a tree of nodes, writes such a tree back as text, and rewrites the cell
 * references in it. TParser descends one method per operator level, from comparison down to single
 * operands, sharing one read position and the first error met. The Write functions retrace those
 * levels through Precedence, so the two sides must change together. Copying a formula goes through
 * ShiftArea, which moves relative coordinates only, while AdjustForShift follows inserted or
 * deleted rows and columns and moves absolute ones too. In both cases a reference left without a
 * target is reported as false, which Rewrite turns into a #REF! literal.
 */
#include "zelq/sheet/Formula.h"

#include <algorithm>

#include "zelq/sheet/Functions.h"

namespace zelq::sheet {

namespace {

// Deeper trees are refused: evaluation and writing recurse over them.
constexpr int kMaxDepth = 500;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as word characters, so a UTF-8 letter is never split, and "$" keeps an
// absolute address such as $A$1 in one word.
bool IsWordChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}
// Changes ASCII letters only; the bytes of multi-byte characters pass through untouched, whatever
// the locale.
std::string Upper(std::string_view iText) {
  std::string text(iText);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

TNode Literal(TValue iValue) {
  TNode node;
  node.Kind = TNodeKind::Literal;
  node.Literal = std::move(iValue);
  return node;
}

// Recursive descent over a text it does not own: both the text and the context must outlive the
// parser. Methods that return false have recorded an error through Fail, except RowArea, whose
// false means "not mine" and leaves the position where it was.
class TParser {
public:
  TParser(std::string_view iText, const TFormulaContext& iContext) : FText(iText), FContext(iContext) {}

  // The leading "=" is optional, so "=1+2" and "1+2" give the same tree. After a failure oRoot may
  // hold a partial tree and must not be used.
  bool Run(TNode& oRoot, TParseError* oError) {
    SkipBlanks();
    if (!AtEnd() && Peek() == '=') {
      ++FPos;
    }
    bool ok = Expression(oRoot, 0);
    SkipBlanks();
    // Expression stops at the first character it can't use, so "1 2" parses as 1 and only this
    // test refuses the rest.
    if (ok && !AtEnd()) ok = Fail("Unexpected text");
    if (!ok && oError) *oError = FError;
    return ok;
  }

private:
  bool AtEnd() const { return FPos >= FText.size(); }
  // Gives '\0' past the end, which matches no operator or digit, so callers can look ahead without
  // testing the length first.
  char Peek(std::size_t iAhead = 0) const { return FPos + iAhead < FText.size() ? FText[FPos + iAhead] : '\0'; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) ++FPos;
  }
  // Keeps the first error only, as that one is nearest to the cause; later calls still return
  // false but leave its position and message alone.
  bool Fail(const char* iMessage) {
    if (FError.Message.empty()) {
      FError.Position = FPos;
      FError.Message = iMessage;
    }
    return false;
  }

  // Binary levels from the loosest: comparison, "&", "+ -", "* /", "^".
  bool Expression(TNode& oNode, int iDepth) {
    if (iDepth > kMaxDepth) return Fail("Formula nested too deeply");
    return Comparison(oNode, iDepth);
  }

  // Each of these levels works alike: read a tighter operand, then fold every further operator of
  // this level into oNode as the new left child. That makes chains group from the left.
  bool Comparison(TNode& oNode, int iDepth) {
    if (!Concatenation(oNode, iDepth)) return false;
    for (;;) {
      SkipBlanks();
      TOperator op;
      std::size_t length = 1;
      // The two-character operators are tested before "<" and ">"; otherwise "<=" would be read as
      // "<" and the "=" would be refused as an operand.
      const char c = Peek(), d = Peek(1);
      if (c == '=')
        op = TOperator::Equal;
      else if (c == '<' && d == '>')
        op = TOperator::NotEqual, length = 2;
      else if (c == '<' && d == '=')
        op = TOperator::LessEqual, length = 2;
      else if (c == '>' && d == '=')
        op = TOperator::GreaterEqual, length = 2;
      else if (c == '<')
        op = TOperator::Less;
      else if (c == '>')
        op = TOperator::Greater;
      else
        return true;
      FPos += length;
      // Each turn puts the tree so far one level deeper as a left child, so a long chain counts
      // towards the depth limit just as nested parentheses do.
      if (++iDepth > kMaxDepth) return Fail("Formula nested too deeply");
      TNode right;
      if (!Concatenation(right, iDepth + 1)) return false;
      oNode = Binary(op, std::move(oNode), std::move(right));
    }
  }

  bool Concatenation(TNode& oNode, int iDepth) {
    if (!Additive(oNode, iDepth)) return false;
    for (;;) {
      SkipBlanks();
      if (Peek() != '&') return true;
      ++FPos;
      if (++iDepth > kMaxDepth) return Fail("Formula nested too deeply");
      TNode right;
      if (!Additive(right, iDepth + 1)) return false;
      oNode = Binary(TOperator::Concat, std::move(oNode), std::move(right));
    }
  }

  bool Additive(TNode& oNode, int iDepth) {
    if (!Multiplicative(oNode, iDepth)) return false;
    for (;;) {
      SkipBlanks();
      const char c = Peek();
      if (c != '+' && c != '-') return true;
      ++FPos;
      if (++iDepth > kMaxDepth) return Fail("Formula nested too deeply");
      TNode right;
      if (!Multiplicative(right, iDepth + 1)) return false;
      // Folding to the left makes 10-4-3 into (10-4)-3, which is 3; grouping from the right would
      // give 9.
      oNode = Binary(c == '+' ? TOperator::Add : TOperator::Subtract, std::move(oNode), std::move(right));
    }
  }

  bool Multiplicative(TNode& oNode, int iDepth) {
    if (!Power(oNode, iDepth)) return false;
    for (;;) {
      SkipBlanks();
      const char c = Peek();
      if (c != '*' && c != '/') return true;
      ++FPos;
      if (++iDepth > kMaxDepth) return Fail("Formula nested too deeply");
      TNode right;
      if (!Power(right, iDepth + 1)) return false;
      oNode = Binary(c == '*' ? TOperator::Multiply : TOperator::Divide, std::move(oNode), std::move(right));
    }
  }

  // Also groups from the left: 2^3^2 is (2^3)^2, which is 64 and not 512.
  bool Power(TNode& oNode, int iDepth) {
    if (!Unary(oNode, iDepth)) return false;
    for (;;) {
      SkipBlanks();
      if (Peek() != '^') return true;
      ++FPos;
      if (++iDepth > kMaxDepth) return Fail("Formula nested too deeply");
      TNode right;
      if (!Unary(right, iDepth + 1)) return false;
      oNode = Binary(TOperator::Power, std::move(oNode), std::move(right));
    }
  }

  // Signs bind tighter than "^", as in the spreadsheets users know: -2^2 is 4.
  bool Unary(TNode& oNode, int iDepth) {
    if (iDepth > kMaxDepth) return Fail("Formula nested too deeply");
    SkipBlanks();
    const char c = Peek();
    if (c == '-' || c == '+') {
      ++FPos;
      TNode operand;
      // Recursing into Unary rather than Primary allows repeated signs such as "--2". It also
      // takes any "%" along with the operand, so "-50%" becomes the negation of 50%.
      if (!Unary(operand, iDepth + 1)) return false;
      oNode = TNode();
      oNode.Kind = TNodeKind::Unary;
      oNode.Operator = c == '-' ? TOperator::Negate : TOperator::Plus;
      oNode.Children.push_back(std::move(operand));
      return true;
    }
    if (!Primary(oNode, iDepth)) return false;
    for (;;) {
      SkipBlanks();
      if (Peek() != '%') return true;
      ++FPos;
      if (++iDepth > kMaxDepth) return Fail("Formula nested too deeply");
      TNode percent;
      percent.Kind = TNodeKind::Unary;
      percent.Operator = TOperator::Percent;
      percent.Children.push_back(std::move(oNode));
      // Wraps what was read so far, so each further "%" applies to the result of the one before:
      // "50%%" is (50%)%.
      oNode = std::move(percent);
    }
  }

  // Takes both operands by value, so the callers can move oNode in and assign the result back to
  // the same oNode.
  static TNode Binary(TOperator iOperator, TNode iLeft, TNode iRight) {
    TNode node;
    node.Kind = TNodeKind::Binary;
    node.Operator = iOperator;
    node.Children.push_back(std::move(iLeft));
    node.Children.push_back(std::move(iRight));
    return node;
  }

  // Picks the kind of operand by its first character. The order matters: digits are offered to
  // RowArea before NumberLiteral, and a word comes last because word characters include digits and
  // ".".
  bool Primary(TNode& oNode, int iDepth) {
    SkipBlanks();
    if (AtEnd()) return Fail("Operand expected");
    const char c = Peek();
    if (c == '(') {
      ++FPos;
      TNode inner;
      if (!Expression(inner, iDepth + 1)) return false;
      SkipBlanks();
      if (Peek() != ')') return Fail("\")\" expected");
      ++FPos;
      // Parentheses stay in the tree as a node of their own, so the text written later shows them
      // where the user put them, even when they were not needed.
      oNode = TNode();
      oNode.Kind = TNodeKind::Paren;
      oNode.Children.push_back(std::move(inner));
      return true;
    }
    if (c == '"') return StringLiteral(oNode);
    if (c == '#') return ErrorLiteral(oNode);
    // Without this test first, "2:5" would be read as the number 2 and fail at the colon. "$2:$5"
    // starts with no digit and reaches its area through Word.
    if (IsDigit(c) && RowArea(oNode)) return true;
    if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return NumberLiteral(oNode);
    if (c == '\'') return QuotedReference(oNode);
    if (IsWordChar(c)) return Word(oNode, iDepth);
    return Fail("Operand expected");
  }

  bool StringLiteral(TNode& oNode) {
    ++FPos;
    std::string text;
    for (;;) {
      if (AtEnd()) return Fail("Closing quotation mark expected");
      const char c = FText[FPos++];
      if (c == '"') {
        // A doubled quotation mark stands for one inside the text: "a""b" between its outer marks
        // yields a"b. Write doubles them again.
        if (Peek() == '"') {
          text += '"';
          ++FPos;
          continue;
        }
        break;
      }
      text += c;
    }
    oNode = Literal(TValue(std::move(text)));
    return true;
  }

  bool ErrorLiteral(TNode& oNode) {
    static constexpr TError kErrors[] = {TError::Div0, TError::Value, TError::Null, TError::Name,
                                         TError::Num,  TError::Ref,   TError::NA};
    for (TError error : kErrors) {
      const std::string_view text = ErrorText(error);
      // Compares without regard to the case of the input, so "#n/a" is accepted where the error
      // text is in capitals.
      if (FText.size() - FPos >= text.size() && Upper(FText.substr(FPos, text.size())) == text) {
        FPos += text.size();
        oNode = Literal(TValue(error));
        return true;
      }
    }
    return Fail("Unknown error literal");
  }

  bool NumberLiteral(TNode& oNode) {
    const std::size_t start = FPos;
    while (IsDigit(Peek())) ++FPos;
    if (Peek() == '.') {
      ++FPos;
      while (IsDigit(Peek())) ++FPos;
    }
    // Takes the exponent only if a digit follows, directly or after a sign; otherwise the "e" is
    // left unread and the number ends before it.
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
      // Skips the "e" and the character after it, be it a sign or the first digit: in "1e+5" the
      // loop then reads the 5, in "1e25" it reads the second digit.
      FPos += 2;
      while (IsDigit(Peek())) ++FPos;
    }
    double value = 0;
    if (!ParseNumber(FText.substr(start, FPos - start), value)) {
      // Goes back so that the error points at the start of the number and not behind it.
      FPos = start;
      return Fail("Number out of range");
    }
    oNode = Literal(TValue(value));
    return true;
  }

  // "2:5" and "$2:$5": whole rows, told from a number by the colon.
  bool RowArea(TNode& oNode) {
    // In R1C1 notation a plain "2:5" is no row area, so the digits are left to NumberLiteral.
    if (FContext.R1C1) return false;
    std::size_t end = FPos;
    while (end < FText.size() && (IsDigit(FText[end]) || FText[end] == '$' || FText[end] == ':')) ++end;
    const std::string_view word = FText.substr(FPos, end - FPos);
    if (word.find(':') == std::string_view::npos) return false;
    // A letter or "." right behind the run means that it is only the front of something longer,
    // which must not be cut in two.
    if (end < FText.size() && (IsLetter(FText[end]) || FText[end] == '.')) return false;
    auto area = ParseAreaA1(word);
    if (!area) return false;
    FPos = end;
    MakeReference(oNode, kOwnSheet, *area, true);
    return true;
  }

  // A word: letters, digits, "_", ".", "$", "\" and, in R1C1, bracketed offsets; a colon
  // joins two corners of an area.
  std::string_view ReadWord() {
    // May return an empty view, with the position unmoved, if no word starts here; callers must
    // allow for that.
    const std::size_t start = FPos;
    for (;;) {
      const char c = Peek();
      if (IsWordChar(c)) {
        ++FPos;
      } else if (c == '[' && FContext.R1C1) {
        // A bracketed offset is taken whole, so the "-" in R[-1]C is not seen as a subtraction. An
        // unclosed "[" ends the word instead.
        const std::size_t close = FText.find(']', FPos);
        if (close == std::string_view::npos) break;
        FPos = close + 1;
      } else if (c == ':' && FPos > start && (IsWordChar(Peek(1)) || Peek(1) == '$')) {
        ++FPos;
      } else {
        break;
      }
    }
    return FText.substr(start, FPos - start);
  }

  std::optional<TArea> ReadArea(std::string_view iWord) const {
    return FContext.R1C1 ? ParseAreaR1C1(iWord, FContext.Host) : ParseAreaA1(iWord);
  }

  // iRange records that the text had a colon. The area alone can't tell "A1:A1" from "A1", and
  // Write needs to know.
  void MakeReference(TNode& oNode, std::int32_t iSheetId, const TArea& iArea, bool iRange) {
    oNode = TNode();
    oNode.Kind = TNodeKind::Reference;
    oNode.SheetId = iSheetId;
    oNode.Area = iArea;
    oNode.Range = iRange;
  }

  // Expects the position just behind the "!". The address is parsed even if the sheet is unknown,
  // so a malformed address stays a syntax error while a good one on a missing sheet becomes a
  // #REF! literal.
  bool SheetReference(TNode& oNode, std::string_view iCaption) {
    std::int32_t sheet = FContext.SheetIdOf ? FContext.SheetIdOf(iCaption) : -1;
    const std::size_t start = FPos;
    // Tested before ReadWord, which stops at "#" and would find no reference here.
    if (Upper(FText.substr(FPos, 5)) == "#REF!") {
      FPos += 5;
      oNode = Literal(TValue(TError::Ref));
      return true;
    }
    const std::string_view word = ReadWord();
    auto area = ReadArea(word);
    if (!area) {
      FPos = start;
      return Fail("Reference expected");
    }
    if (sheet < 0) {
      // Another file's sheet or one that is gone: nothing to point at.
      oNode = Literal(TValue(TError::Ref));
      return true;
    }
    MakeReference(oNode, sheet, *area, word.find(':') != std::string_view::npos);
    return true;
  }

  bool QuotedReference(TNode& oNode) {
    ++FPos;
    std::string caption;
    for (;;) {
      if (AtEnd()) return Fail("Closing quote expected");
      const char c = FText[FPos++];
      if (c == '\'') {
        // As with quotation marks in texts, a doubled quote is one quote of the caption:
        // 'It''s'!A1 names the sheet It's.
        if (Peek() == '\'') {
          caption += '\'';
          ++FPos;
          continue;
        }
        break;
      }
      caption += c;
    }
    if (Peek() != '!') return Fail("\"!\" expected");
    ++FPos;
    return SheetReference(oNode, caption);
  }

  // One word can start several things, tried in this order: a sheet prefix, a function call, TRUE
  // or FALSE, a reference and last a defined name.
  bool Word(TNode& oNode, int iDepth) {
    const std::size_t start = FPos;
    const std::string_view word = ReadWord();
    if (word.empty()) return Fail("Operand expected");
    if (Peek() == '!') {
      ++FPos;
      return SheetReference(oNode, word);
    }
    const std::size_t afterWord = FPos;
    SkipBlanks();
    // The call is tried before the reference because a function name such as LOG10 also has the
    // form of a cell address. Blanks may stand before the parenthesis, but a word with "$", ":" or
    // "[" is never a function name.
    if (Peek() == '(' && word.find_first_of("$:[") == std::string_view::npos) {
      ++FPos;
      return Call(oNode, word, iDepth);
    }
    FPos = afterWord;
    const std::string upper = Upper(word);
    if (upper == "TRUE" || upper == "FALSE") {
      oNode = Literal(TValue(upper == "TRUE"));
      return true;
    }
    if (auto area = ReadArea(word)) {
      MakeReference(oNode, kOwnSheet, *area, word.find(':') != std::string_view::npos);
      return true;
    }
    // A word that is neither a reference nor a name that could be defined: "A0", "XFE1" or,
    // in R1C1, an A1 address, which would read as another thing in the other notation.
    if (!ValidName(word)) {
      FPos = start;
      return Fail("Invalid reference");
    }
    oNode = TNode();
    oNode.Kind = TNodeKind::Name;
    oNode.Name = std::string(word);
    return true;
  }

  bool Call(TNode& oNode, std::string_view iName, int iDepth) {
    TNode call;
    call.Kind = TNodeKind::Call;
    call.Name = Upper(iName);
    // An unknown function is no parse error: the pointer stays null and the name is kept, so the
    // formula can still be written back. A pointer that was found belongs to the registry, which
    // must outlive the tree.
    call.Function = FContext.Functions ? FContext.Functions->Find(call.Name) : nullptr;
    SkipBlanks();
    if (Peek() == ')') {
      ++FPos;
      oNode = std::move(call);
      return true;
    }
    for (;;) {
      SkipBlanks();
      TNode argument;
      const char c = Peek();
      // An empty place between separators becomes a Missing node, so positions are kept: "F(1,)"
      // has two arguments, the second Missing, while "F()" has returned above with none.
      if (c == ',' || c == ';' || c == ')') {
        argument.Kind = TNodeKind::Missing;
      } else if (!Expression(argument, iDepth + 1)) {
        return false;
      }
      call.Children.push_back(std::move(argument));
      SkipBlanks();
      const char next = Peek();
      // Both separators are accepted, even mixed in one call; Write uses the one from its context.
      if (next == ',' || next == ';') {
        ++FPos;
        continue;
      }
      if (next == ')') {
        ++FPos;
        break;
      }
      return Fail("\")\" expected");
    }
    oNode = std::move(call);
    return true;
  }

  std::string_view FText;
  const TFormulaContext& FContext;
  std::size_t FPos = 0;
  TParseError FError;
};

const char* OperatorText(TOperator iOperator) {
  switch (iOperator) {
    case TOperator::Add: return "+";
    case TOperator::Subtract: return "-";
    case TOperator::Multiply: return "*";
    case TOperator::Divide: return "/";
    case TOperator::Power: return "^";
    case TOperator::Concat: return "&";
    case TOperator::Equal: return "=";
    case TOperator::NotEqual: return "<>";
    case TOperator::Less: return "<";
    case TOperator::LessEqual: return "<=";
    case TOperator::Greater: return ">";
    case TOperator::GreaterEqual: return ">=";
    case TOperator::Negate: return "-";
    case TOperator::Plus: return "+";
    case TOperator::Percent: return "%";
  }
  return "";
}

// Must mirror the levels of TParser: comparison 1, "&" 2, "+ -" 3, "* /" 4, "^" 5, signs and "%"
// 6. Everything else is closed in itself and gets 7, so it never needs parentheses.
int Precedence(const TNode& iNode) {
  if (iNode.Kind == TNodeKind::Binary) {
    switch (iNode.Operator) {
      case TOperator::Power: return 5;
      case TOperator::Multiply:
      case TOperator::Divide: return 4;
      case TOperator::Add:
      case TOperator::Subtract: return 3;
      case TOperator::Concat: return 2;
      default: return 1;
    }
  }
  if (iNode.Kind == TNodeKind::Unary) return 6;
  return 7;
}

void Write(const TNode& iNode, const TFormulaContext& iContext, std::string& oText);

// The tree holds no parentheses of its own making: a child of a looser operator than its
// parent came from parentheses, which are kept as nodes. Rewrites never build such trees.
void WriteChild(const TNode& iChild, int iParent, bool iRight, const TFormulaContext& iContext, std::string& oText) {
  const int own = Precedence(iChild);
  // On the right an equal level needs them too, because chains are read from the left: 10-(4-3) is
  // 9, but written without parentheses it would read back as (10-4)-3, which is 3.
  const bool wrap = own < iParent || (iRight && own == iParent && iChild.Kind == TNodeKind::Binary);
  if (wrap) oText += '(';
  Write(iChild, iContext, oText);
  if (wrap) oText += ')';
}

void Write(const TNode& iNode, const TFormulaContext& iContext, std::string& oText) {
  switch (iNode.Kind) {
    case TNodeKind::Literal: {
      const TValue& v = iNode.Literal;
      if (v.IsText()) {
        oText += '"';
        for (char c : v.Text()) {
          oText += c;
          if (c == '"') oText += '"';
        }
        oText += '"';
      } else if (v.IsNumber()) {
        oText += RoundTripText(v.Number());
      } else {
        oText += v.ToText();
      }
      return;
    }
    case TNodeKind::Reference: {
      if (iNode.SheetId != kOwnSheet) {
        const std::string caption = iContext.SheetCaption ? iContext.SheetCaption(iNode.SheetId) : std::string();
        if (caption.empty()) {
          // A sheet without a caption can no longer be named. The tree keeps its reference, but
          // the text written here parses back as an error literal.
          oText += "#REF!";
          return;
        }
        oText += QuotedSheet(caption) + "!";
      }
      TArea area = iNode.Area;
      std::string text = iContext.R1C1 ? AreaTextR1C1(area, iContext.Host) : AreaTextA1(area);
      // An area of one cell may be written as a single address, so "A1:A1" would come back as
      // "A1"; the address is repeated to keep the colon the user typed.
      if (iNode.Range && text.find(':') == std::string::npos) text += ":" + text;
      oText += text;
      return;
    }
    case TNodeKind::Name: oText += iNode.Name; return;
    case TNodeKind::Missing: return;
    case TNodeKind::Paren:
      oText += '(';
      Write(iNode.Children[0], iContext, oText);
      oText += ')';
      return;
    case TNodeKind::Call: {
      oText += iNode.Name;
      oText += '(';
      for (std::size_t i = 0; i < iNode.Children.size(); ++i) {
        if (i > 0) oText += iContext.Separator;
        Write(iNode.Children[i], iContext, oText);
      }
      oText += ')';
      return;
    }
    case TNodeKind::Unary:
      // The only operator written behind its operand.
      if (iNode.Operator == TOperator::Percent) {
        WriteChild(iNode.Children[0], 6, false, iContext, oText);
        oText += '%';
      } else {
        oText += OperatorText(iNode.Operator);
        WriteChild(iNode.Children[0], 6, false, iContext, oText);
      }
      return;
    case TNodeKind::Binary: {
      const int own = Precedence(iNode);
      WriteChild(iNode.Children[0], own, false, iContext, oText);
      oText += OperatorText(iNode.Operator);
      WriteChild(iNode.Children[1], own, true, iContext, oText);
      return;
    }
  }
}

template <typename F>
void Walk(const TNode& iNode, F&& iVisit) {
  iVisit(iNode);
  for (const TNode& child : iNode.Children) Walk(child, iVisit);
}

// iVisit may change the sheet and area in place, or return false to have the reference replaced by
// #REF!. The result tells whether anything in the tree differs from before.
bool Rewrite(TNode& ioNode, const std::function<bool(std::int32_t&, TArea&)>& iVisit) {
  bool changed = false;
  if (ioNode.Kind == TNodeKind::Reference) {
    const std::int32_t sheet = ioNode.SheetId;
    const TArea area = ioNode.Area;
    if (!iVisit(ioNode.SheetId, ioNode.Area)) {
      ioNode = Literal(TValue(TError::Ref));
      return true;
    }
    return sheet != ioNode.SheetId || !(area == ioNode.Area);
  }
  // The call stands before "|| changed" on purpose: the other way round, the first change would
  // short-circuit and leave the remaining children unvisited.
  for (TNode& child : ioNode.Children) changed = Rewrite(child, iVisit) || changed;
  return changed;
}

// Adds in 64 bits, so a large delta can't overflow before the range test. On false ioIndex is
// unchanged.
bool ShiftPart(std::int32_t& ioIndex, bool iAbs, std::int32_t iDelta, std::int32_t iLast) {
  if (iAbs) return true;
  const std::int64_t index = static_cast<std::int64_t>(ioIndex) + iDelta;
  if (index < 0 || index > iLast) return false;
  ioIndex = static_cast<std::int32_t>(index);
  return true;
}

}  // namespace

// A name must not be readable as anything else, or a formula using it would change meaning. Hence
// TRUE, FALSE and whatever reads as an area in either notation are refused, both "A1" and "R1C1".
// The length limit of 255 counts bytes, not characters.
bool ValidName(std::string_view iCaption) {
  if (iCaption.empty() || iCaption.size() > 255) return false;
  const auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
  };
  if (!(letter(iCaption[0]) || iCaption[0] == '_' || iCaption[0] == '\\')) return false;
  for (char c : iCaption)
    if (!(letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '\\' || c == '/')) return false;
  if (Upper(iCaption) == "TRUE" || Upper(iCaption) == "FALSE") return false;
  if (ParseAreaA1(iCaption) || ParseAreaR1C1(iCaption, TCell{})) return false;
  return true;
}

bool TFormula::Parse(std::string_view iText, const TFormulaContext& iContext, TFormula& oFormula, TParseError* oError) {
  TParser parser(iText, iContext);
  // Parses into a local tree, so oFormula keeps its former content if the text is refused.
  TNode root;
  if (!parser.Run(root, oError)) return false;
  oFormula.FRoot = std::move(root);
  return true;
}

std::string TFormula::Text(const TFormulaContext& iContext) const {
  std::string text = "=";
  Write(FRoot, iContext, text);
  return text;
}

bool TFormula::RewriteReferences(const std::function<bool(std::int32_t&, TArea&)>& iVisit) {
  return Rewrite(FRoot, iVisit);
}

void TFormula::ForEachReference(const std::function<void(std::int32_t, const TArea&)>& iVisit) const {
  Walk(FRoot, [&](const TNode& n) {
    if (n.Kind == TNodeKind::Reference) iVisit(n.SheetId, n.Area);
  });
}

void TFormula::ForEachName(const std::function<void(const std::string&)>& iVisit) const {
  Walk(FRoot, [&](const TNode& n) {
    if (n.Kind == TNodeKind::Name) iVisit(n.Name);
  });
}

// True if a call has at least one of the given flags. Calls whose function was not found are
// passed over.
bool TFormula::CallsFunctionWith(std::uint32_t iFlags) const {
  bool found = false;
  Walk(FRoot, [&](const TNode& n) {
    if (n.Kind == TNodeKind::Call && n.Function && (n.Function->Flags & iFlags)) found = true;
  });
  return found;
}

// The formula as it would read when copied by that many rows and columns. References to other
// sheets shift as well, since the sheet is ignored here.
TFormula TFormula::Shifted(std::int32_t iRows, std::int32_t iColumns) const {
  TFormula copy = *this;
  copy.RewriteReferences([&](std::int32_t&, TArea& a) { return ShiftArea(a, iRows, iColumns); });
  return copy;
}

// On false the area may be half moved, as the edges are shifted one after the other; the caller
// must discard it, as Rewrite does.
bool ShiftArea(TArea& a, std::int32_t iRows, std::int32_t iColumns) {
  const bool wholeColumns = a.WholeColumns(), wholeRows = a.WholeRows();
  // The row edges of whole columns span the sheet already, so any shift would push one of them out
  // and lose the reference.
  if (!wholeColumns) {
    if (!ShiftPart(a.Top, a.AbsTop, iRows, kLastRow) || !ShiftPart(a.Bottom, a.AbsBottom, iRows, kLastRow))
      return false;
  }
  if (!wholeRows) {
    if (!ShiftPart(a.Left, a.AbsLeft, iColumns, kLastColumn) || !ShiftPart(a.Right, a.AbsRight, iColumns, kLastColumn))
      return false;
  }
  // An absolute edge stays while the relative one may pass it, so the edges are put in order again
  // and take their flags with them. Rows 4 (absolute) to 6 (relative), shifted by -4, become 2
  // (relative) to 4 (absolute).
  if (a.Top > a.Bottom) std::swap(a.Top, a.Bottom), std::swap(a.AbsTop, a.AbsBottom);
  if (a.Left > a.Right) std::swap(a.Left, a.Right), std::swap(a.AbsLeft, a.AbsRight);
  return true;
}

// Returns false if nothing of the area is left. The absolute flags play no part, because the cells
// themselves have moved.
bool AdjustForShift(TArea& ioArea, const TBandShift& iShift) {
  const bool rows = iShift.ByRows();
  // Spanning the whole axis (whole columns for rows) leaves nothing to move along it.
  if (rows ? ioArea.WholeColumns() : ioArea.WholeRows()) return true;
  const std::int32_t acrossFirst = rows ? ioArea.Left : ioArea.Top, acrossLast = rows ? ioArea.Right : ioArea.Bottom;
  if (acrossFirst < iShift.From || acrossLast > iShift.To) return true;  // the band cuts through it sideways
  std::int32_t& first = rows ? ioArea.Top : ioArea.Left;
  std::int32_t& last = rows ? ioArea.Bottom : ioArea.Right;
  const std::int32_t limit = iShift.Limit(), at = iShift.At;
  if (iShift.Count > 0) {
    const std::int32_t count = iShift.Count;
    // Inserting 3 at 5 moves 5..8 to 8..11, since the new cells go in front of it, but stretches
    // 2..8 to 2..11. An area ending before 5 stays.
    if (first >= at) {
      if (static_cast<std::int64_t>(last) + count > limit) {
        // Only an area pushed out entirely is lost; if just its end passes the limit, it is cut
        // there.
        if (static_cast<std::int64_t>(first) + count > limit) return false;
        last = limit;
      } else {
        last += count;
      }
      first += count;
    } else if (last >= at) {
      last = static_cast<std::int32_t>(std::min<std::int64_t>(limit, static_cast<std::int64_t>(last) + count));
    }
    return true;
  }
  const std::int32_t count = -iShift.Count;
  // Deleting 3 at 5 removes 5..7. An area 10..12 moves to 7..9, and 6..7 lies wholly inside and is
  // lost.
  const std::int32_t lastDeleted = at + count - 1;
  if (last < at) return true;
  if (first > lastDeleted) {
    first -= count;
    last -= count;
    return true;
  }
  if (first >= at && last <= lastDeleted) return false;
  // For a partial overlap, with 5..7 deleted: 3..6 shrinks to 3..4, 6..10 becomes 5..7 and 3..10
  // becomes 3..7. at - 1 can't fall before the new first, because an area starting at or after
  // "at" and ending in the gap has returned above.
  const std::int32_t newFirst = first < at ? first : at;
  const std::int32_t newLast = last > lastDeleted ? last - count : at - 1;
  first = newFirst;
  last = newLast;
  return true;
}

bool AdjustForRowShift(TArea& ioArea, std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight) {
  return AdjustForShift(ioArea, TBandShift{TAxis::Rows, iRow, iCount, iLeft, iRight});
}

}  // namespace zelq::sheet
