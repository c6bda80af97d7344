// Splits Pascal or Basic source into tokens. Used by one parser on one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/script/MemoryBudget.h"

namespace zelq::script {

enum class TTokenKind : std::uint8_t { tkIdentifier, tkInteger, tkFloat, tkString, tkSymbol, tkNewLine, tkEnd };

struct TToken {
  TTokenKind Kind = TTokenKind::tkEnd;
  std::string Text;   // identifiers as written, string contents, symbol characters
  std::string Lower;  // identifiers in lower case, for keyword and name comparisons
  std::int64_t IntValue = 0;
  double FloatValue = 0;
  int Row = 1;
  int Column = 1;
};

class TScriptLexer {
public:
  // iBasic selects the Basic rules: line ends are tokens, ' and Rem start comments, strings are
  // in double quotes, "_" at a line end continues the line, &H starts hex numbers.
  // The tokens are held in iMemory as they are made, before the list grows for them.
  TScriptLexer(std::string_view iSource, bool iBasic, THeldMemory* iMemory = nullptr);
  std::vector<TToken> Tokenize();  // throws TScriptError with the position of bad input

private:
  // A NUL inside the source is a character (an invalid one), not the end.
  bool AtEnd() const { return FPos >= FSource.size(); }
  char Peek(size_t iAhead = 0) const { return FPos + iAhead < FSource.size() ? FSource[FPos + iAhead] : '\0'; }
  void Advance();
  void SkipBlanksAndComments();
  void ReadNumber(TToken& ioToken);
  void ReadPascalString(TToken& ioToken);
  void ReadBasicString(TToken& ioToken);
  [[noreturn]] void Fail(const std::string& iMessage) const;
  void Keep(std::vector<TToken>& ioTokens, TToken iToken);

  std::string_view FSource;
  bool FBasic;
  size_t FPos = 0;
  int FRow = 1;
  int FColumn = 1;
  THeldMemory* FMemory;
};

}  // namespace zelq::script
