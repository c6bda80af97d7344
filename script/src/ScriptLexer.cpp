#include "ScriptLexer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "zelq/script/ScriptError.h"
#include "zelq/script/Variant.h"

namespace zelq::script {

namespace {

// ASCII letters and every byte of a UTF-8 character, whatever the C locale of the process.
bool IsIdentStart(char iChar) {
  auto c = static_cast<unsigned char>(iChar);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool IsIdentChar(char iChar) { return IsIdentStart(iChar) || (iChar >= '0' && iChar <= '9'); }

std::string ToLower(std::string_view iText) {
  std::string result(iText);
  for (auto& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

void AppendUtf8(std::string& ioText, std::uint32_t iCode) {
  if (iCode < 0x80) {
    ioText += static_cast<char>(iCode);
  } else if (iCode < 0x800) {
    ioText += static_cast<char>(0xC0 | (iCode >> 6));
    ioText += static_cast<char>(0x80 | (iCode & 0x3F));
  } else if (iCode < 0x10000) {
    ioText += static_cast<char>(0xE0 | (iCode >> 12));
    ioText += static_cast<char>(0x80 | ((iCode >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (iCode & 0x3F));
  } else {
    ioText += static_cast<char>(0xF0 | (iCode >> 18));
    ioText += static_cast<char>(0x80 | ((iCode >> 12) & 0x3F));
    ioText += static_cast<char>(0x80 | ((iCode >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (iCode & 0x3F));
  }
}

}  // namespace

TScriptLexer::TScriptLexer(std::string_view iSource, bool iBasic, THeldMemory* iMemory)
    : FSource(iSource), FBasic(iBasic), FMemory(iMemory) {}

void TScriptLexer::Keep(std::vector<TToken>& ioTokens, TToken iToken) {
  if (FMemory) {
    // A list that grows has its old and its new room at once, for a moment.
    if (ioTokens.size() == ioTokens.capacity()) {
      const std::size_t old = ioTokens.capacity(), room = std::max<std::size_t>(16, old * 2);
      FMemory->Hold(room * sizeof(TToken));
      ioTokens.reserve(room);
      FMemory->Release(old * sizeof(TToken));
    }
    for (const std::string* text : {&iToken.Text, &iToken.Lower})
      if (text->capacity() > TMemoryBudget::kInlineText) FMemory->Hold(text->capacity() + 1);
  }
  ioTokens.push_back(std::move(iToken));
}

void TScriptLexer::Advance() {
  if (FPos >= FSource.size()) return;
  if (FSource[FPos] == '\n') {
    ++FRow;
    FColumn = 1;
  } else if ((static_cast<unsigned char>(FSource[FPos]) & 0xC0) != 0x80) {
    ++FColumn;  // columns count characters: the later bytes of a UTF-8 character add none
  }
  ++FPos;
}

void TScriptLexer::Fail(const std::string& iMessage) const { throw TScriptError(iMessage, FRow, FColumn); }

void TScriptLexer::SkipBlanksAndComments() {
  for (;;) {
    char c = Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || (!FBasic && c == '\n')) {
      Advance();
    } else if (FBasic && c == '_' && !IsIdentChar(Peek(1))) {
      // line continuation: "_" followed only by blanks up to the line end
      size_t p = FPos + 1;
      while (p < FSource.size() && (FSource[p] == ' ' || FSource[p] == '\t' || FSource[p] == '\r')) ++p;
      if (p < FSource.size() && FSource[p] != '\n') return;
      while (FPos <= p && FPos < FSource.size()) Advance();
    } else if (FBasic && c == '\'') {
      while (Peek() != '\n' && !AtEnd()) Advance();
    } else if (!FBasic && c == '/' && Peek(1) == '/') {
      while (Peek() != '\n' && !AtEnd()) Advance();
    } else if (!FBasic && c == '{') {
      int row = FRow, column = FColumn;
      while (Peek() != '}') {
        if (AtEnd()) throw TScriptError("Unterminated comment", row, column);
        Advance();
      }
      Advance();
    } else if (!FBasic && c == '(' && Peek(1) == '*') {
      int row = FRow, column = FColumn;
      Advance();
      Advance();
      while (!(Peek() == '*' && Peek(1) == ')')) {
        if (AtEnd()) throw TScriptError("Unterminated comment", row, column);
        Advance();
      }
      Advance();
      Advance();
    } else {
      return;
    }
  }
}

void TScriptLexer::ReadNumber(TToken& ioToken) {
  size_t start = FPos;
  bool isFloat = false;
  while (std::isdigit(static_cast<unsigned char>(Peek()))) Advance();
  if (Peek() == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))) {
    isFloat = true;
    Advance();
    while (std::isdigit(static_cast<unsigned char>(Peek()))) Advance();
  }
  if ((Peek() == 'e' || Peek() == 'E') &&
      (std::isdigit(static_cast<unsigned char>(Peek(1))) ||
       ((Peek(1) == '+' || Peek(1) == '-') && std::isdigit(static_cast<unsigned char>(Peek(2)))))) {
    isFloat = true;
    Advance();
    Advance();
    while (std::isdigit(static_cast<unsigned char>(Peek()))) Advance();
  }
  std::string text(FSource.substr(start, FPos - start));
  ioToken.Text = text;
  if (!isFloat) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) {
      ioToken.Kind = TTokenKind::tkInteger;
      ioToken.IntValue = value;
      return;
    }
  }
  // too large for Int64: a Double
  ioToken.Kind = TTokenKind::tkFloat;
  ioToken.FloatValue = DecimalToDouble(text);
  if (std::isinf(ioToken.FloatValue)) throw TScriptError("Number out of range: " + text, ioToken.Row, ioToken.Column);
}

void TScriptLexer::ReadPascalString(TToken& ioToken) {
  // 'abc''def'#13#10'more': quoted parts and #nn character codes form one literal
  ioToken.Kind = TTokenKind::tkString;
  const int row = FRow, column = FColumn;
  for (;;) {
    if (Peek() == '\'') {
      Advance();
      for (;;) {
        char c = Peek();
        if (AtEnd() || c == '\n') throw TScriptError("Unterminated string", row, column);
        if (c == '\'') {
          if (Peek(1) == '\'') {
            ioToken.Text += '\'';
            Advance();
            Advance();
            continue;
          }
          Advance();
          break;
        }
        ioToken.Text += c;
        Advance();
      }
    } else if (Peek() == '#') {
      const int codeRow = FRow, codeColumn = FColumn;
      auto invalid = [&] { throw TScriptError("Invalid character code", codeRow, codeColumn); };
      Advance();
      std::uint32_t code = 0;
      bool any = false;
      if (Peek() == '$') {
        Advance();
        while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
          char c = Peek();
          code = code * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
          any = true;
          Advance();
          if (code > 0x10FFFF) invalid();
        }
      } else {
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
          code = code * 10 + static_cast<std::uint32_t>(Peek() - '0');
          any = true;
          Advance();
          if (code > 0x10FFFF) invalid();
        }
      }
      if (!any || (code >= 0xD800 && code <= 0xDFFF)) invalid();
      AppendUtf8(ioToken.Text, code);
    } else {
      return;
    }
  }
}

void TScriptLexer::ReadBasicString(TToken& ioToken) {
  ioToken.Kind = TTokenKind::tkString;
  const int row = FRow, column = FColumn;
  Advance();
  for (;;) {
    char c = Peek();
    if (AtEnd() || c == '\n') throw TScriptError("Unterminated string", row, column);
    if (c == '"') {
      if (Peek(1) == '"') {
        ioToken.Text += '"';
        Advance();
        Advance();
        continue;
      }
      Advance();
      return;
    }
    ioToken.Text += c;
    Advance();
  }
}

std::vector<TToken> TScriptLexer::Tokenize() {
  std::vector<TToken> tokens;
  for (;;) {
    SkipBlanksAndComments();
    TToken token;
    token.Row = FRow;
    token.Column = FColumn;
    char c = Peek();
    if (AtEnd()) {
      token.Kind = TTokenKind::tkEnd;
      Keep(tokens, std::move(token));
      return tokens;
    }
    if (FBasic && c == '\n') {
      token.Kind = TTokenKind::tkNewLine;
      Advance();
      if (tokens.empty() || tokens.back().Kind != TTokenKind::tkNewLine) Keep(tokens, std::move(token));
      continue;
    }
    if (IsIdentStart(c)) {
      size_t start = FPos;
      while (IsIdentChar(Peek())) Advance();
      token.Kind = TTokenKind::tkIdentifier;
      token.Text = std::string(FSource.substr(start, FPos - start));
      token.Lower = ToLower(token.Text);
      if (FBasic && token.Lower == "rem") {
        while (Peek() != '\n' && !AtEnd()) Advance();
        continue;
      }
      Keep(tokens, std::move(token));
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ReadNumber(token);
      Keep(tokens, std::move(token));
      continue;
    }
    bool hexStart = (!FBasic && c == '$') || (FBasic && c == '&' && (Peek(1) == 'h' || Peek(1) == 'H') &&
                                               std::isxdigit(static_cast<unsigned char>(Peek(2))));
    if (hexStart) {
      Advance();
      if (FBasic) Advance();
      if (!std::isxdigit(static_cast<unsigned char>(Peek()))) Fail("Invalid number");
      std::uint64_t value = 0;
      while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
        char d = Peek();
        if (value > (UINT64_MAX >> 4)) Fail("Number too large");
        value = value * 16 + static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10));
        Advance();
      }
      token.Kind = TTokenKind::tkInteger;
      token.IntValue = static_cast<std::int64_t>(value);
      token.Text = "$";
      Keep(tokens, std::move(token));
      continue;
    }
    if (!FBasic && (c == '\'' || c == '#')) {
      ReadPascalString(token);
      Keep(tokens, std::move(token));
      continue;
    }
    if (FBasic && c == '"') {
      ReadBasicString(token);
      Keep(tokens, std::move(token));
      continue;
    }
    static constexpr std::string_view kTwoChars[] = {":=", "<>", "<=", ">=", ".."};
    token.Kind = TTokenKind::tkSymbol;
    for (auto two : kTwoChars) {
      if (c == two[0] && Peek(1) == two[1]) {
        token.Text = std::string(two);
        break;
      }
    }
    if (!token.Text.empty()) {
      Advance();
      Advance();
      Keep(tokens, std::move(token));
      continue;
    }
    static constexpr std::string_view kOneChar = "+-*/\\^&=<>()[],;:.@";
    if (c == '\0' || kOneChar.find(c) == std::string_view::npos) {
      auto code = static_cast<unsigned char>(c);
      if (code < 0x20 || code == 0x7F) Fail("Invalid character #" + std::to_string(code));
      Fail(std::string("Invalid character '") + c + "'");
    }
    token.Text = std::string(1, c);
    Advance();
    Keep(tokens, std::move(token));
  }
}

}  // namespace zelq::script
