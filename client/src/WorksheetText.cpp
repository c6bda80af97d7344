/*
 * Reads and writes a text format of nested "object ... end" blocks with properties.
 * ReadWorksheetText drives TParser, which descends recursively and fills TTextBlock trees;
 * WriteWorksheetText walks such a tree back to text through WriteProperty and WriteValue. Texts
 * are UTF-8 in memory but pass through UTF-16 on the way, because character codes and line lengths
 * count UTF-16 units. Kind tells which member of a TTextValue counts, and comparing and writing
 * branch on it. Indentation, header keywords and index brackets are not kept, so a rewritten text
 * may look different from its source.
 */
#include "zelq/client/WorksheetText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zelq::client {

bool TTextItem::operator==(const TTextItem& o) const { return Properties == o.Properties; }
bool TTextProperty::operator==(const TTextProperty& o) const { return Name == o.Name && Value == o.Value; }
bool TTextBlock::operator==(const TTextBlock& o) const {
  return Name == o.Name && ClassName == o.ClassName && Properties == o.Properties && Children == o.Children;
}
bool TTextValue::operator==(const TTextValue& o) const {
  // After this, just the member that Kind selects is compared; the others carry no meaning. Sets
  // are compared in order, so the same members arranged differently are unequal.
  if (Kind != o.Kind) return false;
  switch (Kind) {
    case tvInteger: return Integer == o.Integer;
    case tvFloat: return Float == o.Float;
    case tvSuffixed:
    case tvIdent:
    case tvString: return Text == o.Text;
    case tvSet: return Set == o.Set;
    case tvList: return List == o.List;
    case tvCollection: return Items == o.Items;
    case tvBinary: return Bytes == o.Bytes;
  }
  return false;
}

// Names match with case, and the first of several equal ones wins. The pointer leads into
// Properties and ends with any change that moves its elements.
const TTextProperty* TTextBlock::Find(std::string_view iName) const {
  for (const TTextProperty& p : Properties)
    if (p.Name == iName) return &p;
  return nullptr;
}

TTextValue TTextValue::OfInteger(std::int64_t iValue) {
  TTextValue v;
  v.Kind = tvInteger;
  v.Integer = iValue;
  return v;
}
TTextValue TTextValue::OfFloat(double iValue) {
  TTextValue v;
  v.Kind = tvFloat;
  // The format has no form for infinity or NaN, so both become 0.
  v.Float = std::isfinite(iValue) ? iValue : 0.0;
  return v;
}
TTextValue TTextValue::OfIdent(std::string iIdent) {
  TTextValue v;
  v.Kind = tvIdent;
  v.Text = std::move(iIdent);
  return v;
}
// Truth values are plain identifiers, so a parsed True equals OfBool(true).
TTextValue TTextValue::OfBool(bool iValue) { return OfIdent(iValue ? "True" : "False"); }
TTextValue TTextValue::OfString(std::string iText) {
  TTextValue v;
  v.Kind = tvString;
  v.Text = std::move(iText);
  return v;
}
TTextValue TTextValue::OfSet(std::vector<std::string> iMembers) {
  TTextValue v;
  v.Kind = tvSet;
  v.Set = std::move(iMembers);
  return v;
}
// Each line becomes one string item of a list, an empty line included.
TTextValue TTextValue::OfStrings(const std::vector<std::string>& iLines) {
  TTextValue v;
  v.Kind = tvList;
  for (const std::string& line : iLines) v.List.push_back(OfString(line));
  return v;
}

namespace {

constexpr const char* kEol = "\r\n";
// Counted in UTF-16 units, not in bytes of the UTF-8 text.
constexpr std::size_t kChunk = 64;    // source characters per line of a long text
constexpr std::size_t kHexLine = 32;  // bytes per line of byte data

std::string Indent(int iLevel) { return std::string(static_cast<std::size_t>(iLevel) * 2, ' '); }

// UTF-8 to UTF-16 code units; an invalid or overlong sequence stands for U+FFFD, byte by byte.
std::u16string ToUtf16(std::string_view iText) {
  std::u16string out;
  std::size_t i = 0;
  while (i < iText.size()) {
    const auto c = static_cast<unsigned char>(iText[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    // The lead byte gives the number of continuation bytes. 0xC0, 0xC1 and everything from 0xF5 up
    // can start no valid sequence and get -1, as do stray continuation bytes.
    const int extra = c < 0x80                ? 0
                      : c >= 0xC2 && c < 0xE0 ? 1
                      : c >= 0xE0 && c < 0xF0 ? 2
                      : c >= 0xF0 && c < 0xF5 ? 3
                                              : -1;
    if (extra == 0) {
      cp = c;
    } else if (extra > 0 && i + static_cast<std::size_t>(extra) < iText.size()) {
      // The mask leaves the payload bits of the lead byte: for C3 A9 it is 0x1F, giving 3, and 3 *
      // 64 + 0x29 = 0xE9.
      char32_t v = c & (0x3F >> extra);
      bool ok = true;
      for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(iText[i + static_cast<std::size_t>(k)]);
        if ((cc & 0xC0) != 0x80) ok = false;
        v = (v << 6) | (cc & 0x3F);
      }
      const char32_t min = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
      // The minimum refuses overlong forms, and the range test refuses surrogates, which are not
      // valid in UTF-8.
      if (ok && v >= min && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
        len = static_cast<std::size_t>(extra) + 1;
      }
    }
    // Beyond 0xFFFF a character needs two units: U+1F600 leaves 0xF600, which splits into 0xD83D
    // and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

void AppendUtf8(std::string& oText, char32_t iCp) {
  if (iCp < 0x80) {
    oText += static_cast<char>(iCp);
  } else if (iCp < 0x800) {
    oText += static_cast<char>(0xC0 | (iCp >> 6));
    oText += static_cast<char>(0x80 | (iCp & 0x3F));
  } else if (iCp < 0x10000) {
    oText += static_cast<char>(0xE0 | (iCp >> 12));
    oText += static_cast<char>(0x80 | ((iCp >> 6) & 0x3F));
    oText += static_cast<char>(0x80 | (iCp & 0x3F));
  } else {
    oText += static_cast<char>(0xF0 | (iCp >> 18));
    oText += static_cast<char>(0x80 | ((iCp >> 12) & 0x3F));
    oText += static_cast<char>(0x80 | ((iCp >> 6) & 0x3F));
    oText += static_cast<char>(0x80 | (iCp & 0x3F));
  }
}

// A lone surrogate has no UTF-8 form and becomes U+FFFD.
std::string ToUtf8(std::u16string_view iText) {
  std::string out;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    char32_t cp = iText[i];
    // A high surrogate followed by a low one forms one character, and the extra step over the
    // second half keeps it from being read again.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < iText.size() && iText[i + 1] >= 0xDC00 && iText[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (iText[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// Printable ASCII in apostrophes, everything else as #code.
std::string EncodeUnits(std::u16string_view iUnits) {
  // An empty text still needs its quotes, or the reader would find no value.
  if (iUnits.empty()) return "''";
  std::string s;
  bool open = false;
  for (char16_t u : iUnits) {
    // An apostrophe counts as unprintable here, which avoids doubling it: it's becomes 'it'#39's'.
    // The variable open tracks whether a quoted run must be closed before a code.
    if (u >= 32 && u <= 127 && u != '\'') {
      if (!open) s += '\'';
      open = true;
      s += static_cast<char>(u);
    } else {
      if (open) s += '\'';
      open = false;
      s += '#';
      s += std::to_string(static_cast<unsigned>(u));
    }
  }
  if (open) s += '\'';
  return s;
}

// A text longer than one chunk goes on lines of its own at iLevel, joined by " +"; chunks never
// end between the two halves of a surrogate pair.
std::string EncodeLongText(const std::u16string& iUnits, int iLevel) {
  std::string s;
  std::size_t at = 0;
  while (at < iUnits.size()) {
    // 130 units split into 64, 64 and 2.
    std::size_t len = std::min(kChunk, iUnits.size() - at);
    // Shortening happens when more units follow, so len was 64 and stays at least 63; the loop
    // always advances.
    if (at + len < iUnits.size() && iUnits[at + len - 1] >= 0xD800 && iUnits[at + len - 1] <= 0xDBFF) --len;
    if (at) s += std::string(" +") + kEol;
    // Each chunk is quoted by itself, so every line is a complete text for the reader's
    // StringPart.
    s += Indent(iLevel) + EncodeUnits(std::u16string_view(iUnits).substr(at, len));
    at += len;
  }
  return s;
}

std::string Hex(const std::uint8_t* iBytes, std::size_t iCount) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < iCount; ++i) {
    s += digits[iBytes[i] >> 4];
    s += digits[iBytes[i] & 15];
  }
  return s;
}

void WriteProperty(std::string& oText, const TTextProperty& iProperty, int iLevel);

std::string WriteValue(const TTextValue& v, int iLevel, bool iInList) {
  switch (v.Kind) {
    case tvInteger: return std::to_string(v.Integer);
    case tvFloat: return WorksheetFloat(v.Float);
    case tvSuffixed:
    case tvIdent: return v.Text;
    case tvSet: {
      // Sets stay on one line, whatever their size.
      std::string s = "[";
      for (std::size_t i = 0; i < v.Set.size(); ++i) s += (i ? ", " : "") + v.Set[i];
      return s + "]";
    }
    case tvString: {
      const std::u16string units = ToUtf16(v.Text);
      if (units.size() <= kChunk) return EncodeUnits(units);
      // In a list the item line itself carries the first chunk.
      if (iInList) return EncodeLongText(units, iLevel).substr(Indent(iLevel).size());
      // The long text starts on the line below the property name; PropertyValue accepts a line
      // break after "=".
      return kEol + EncodeLongText(units, iLevel + 1);
    }
    case tvList: {
      std::string s = "(";
      // Items are separated by line breaks alone, and the closing bracket follows the last one
      // directly. An empty list is "()".
      for (const TTextValue& item : v.List) s += kEol + Indent(iLevel + 1) + WriteValue(item, iLevel + 1, true);
      return s + ")";
    }
    case tvCollection: {
      std::string s = "<";
      for (const TTextItem& item : v.Items) {
        s += kEol + Indent(iLevel + 1) + "item" + kEol;
        for (const TTextProperty& p : item.Properties) WriteProperty(s, p, iLevel + 2);
        s += Indent(iLevel + 1) + "end";
      }
      return s + ">";
    }
    case tvBinary: {
      // Up to 31 bytes stay on the property's line. From 32 on the digits move to lines of their
      // own, and 40 bytes give one line of 32 and one of 8.
      if (v.Bytes.size() < kHexLine) return "{" + Hex(v.Bytes.data(), v.Bytes.size()) + "}";
      std::string s = "{";
      for (std::size_t at = 0; at < v.Bytes.size(); at += kHexLine)
        s += kEol + Indent(iLevel + 1) + Hex(v.Bytes.data() + at, std::min(kHexLine, v.Bytes.size() - at));
      return s + "}";
    }
  }
  return {};
}

void WriteProperty(std::string& oText, const TTextProperty& iProperty, int iLevel) {
  oText += Indent(iLevel) + iProperty.Name + " = " + WriteValue(iProperty.Value, iLevel, false) + kEol;
}

// ---- reading ----

class TParser {
public:
  // The parser keeps a view, so the text must outlive it. Everything stored in blocks is copied,
  // so the results do not depend on the text.
  explicit TParser(std::string_view iText) : FText(iText) {}

  bool AtEnd() {
    SkipBlanks();
    return FAt >= FText.size();
  }

  bool Block(TTextBlock& oBlock) {
    // Block and Value share one depth counter, so nested blocks and the lists or collections
    // inside them add up. The destructor lowers it on every return, failures included.
    const TDepth depth(*this);
    if (FDepth > kMaxDepth) return Fail("blocks nested too deeply");
    SkipBlanks();
    const std::string word = Word();
    // All three keywords are accepted and none is stored; the writer puts "object" for each.
    if (word != "object" && word != "inherited" && word != "inline") return Fail("\"object\" expected");
    SkipSpaces();
    std::string first = Word();
    if (first.empty()) return Fail("a name or class expected");
    SkipSpaces();
    // The colon decides what the first word was: "object A: B" has the name A and the class B,
    // while "object B" has a class and an empty name.
    if (Peek() == ':') {
      ++FAt;
      SkipSpaces();
      oBlock.Name = std::move(first);
      oBlock.ClassName = Word();
      if (oBlock.ClassName.empty()) return Fail("a class name expected");
    } else {
      oBlock.ClassName = std::move(first);
    }
    SkipSpaces();
    if (Peek() == '[') {  // an index that some writers add; it carries nothing here
      while (FAt < FText.size() && FText[FAt] != ']' && FText[FAt] != '\n') ++FAt;
      if (Peek() != ']') return Fail("\"]\" expected");
      ++FAt;
    }
    for (;;) {
      SkipBlanks();
      if (FAt >= FText.size()) return Fail("\"end\" expected");
      // The keyword is read to see what follows, then given back so that the nested Block can read
      // it itself. As a result "end", "object", "inherited" and "inline" cannot be property names.
      const std::size_t mark = FAt;
      const std::string next = Word();
      if (next == "end") return true;
      if (next == "object" || next == "inherited" || next == "inline") {
        FAt = mark;
        oBlock.Children.emplace_back();
        // The reference to the new child stays valid during the recursion, because the nested call
        // adds to the child's own lists and not to this one.
        if (!Block(oBlock.Children.back())) return false;
        continue;
      }
      if (next.empty()) return Fail("a property name expected");
      TTextProperty property;
      property.Name = next;
      if (!PropertyValue(property.Value)) return false;
      oBlock.Properties.push_back(std::move(property));
    }
  }

  const std::string& Error() const { return FError; }

private:
  bool PropertyValue(TTextValue& oValue) {
    SkipSpaces();
    if (Peek() != '=') return Fail("\"=\" expected");
    ++FAt;
    SkipBlanks();
    return Value(oValue);
  }

  bool Value(TTextValue& v) {
    const TDepth depth(*this);
    if (FDepth > kMaxDepth) return Fail("values nested too deeply");
    // One character is enough to choose the kind of value, and it is left in place for the chosen
    // method to consume.
    const char c = Peek();
    if (c == '\'' || c == '#') return String(v);
    if (c == '[') return Set(v);
    if (c == '(') return List(v);
    if (c == '<') return Collection(v);
    if (c == '{') return Binary(v);
    if (c == '-' || c == '+' || (c >= '0' && c <= '9')) return Number(v);
    const std::string word = Word();
    if (word.empty()) return Fail("a value expected");
    v = TTextValue::OfIdent(word);
    return true;
  }

  bool String(TTextValue& v) {
    // All parts are gathered as UTF-16 before the conversion, so a pair written as #55357#56832,
    // or split by "+", still becomes one character.
    std::u16string units;
    for (;;) {
      if (!StringPart(units)) return false;
      // Blanks are skipped to look for a "+". If there is none, the position returns to the end of
      // the text, leaving what follows to the caller.
      const std::size_t mark = FAt;
      SkipBlanks();
      if (Peek() == '+') {
        ++FAt;
        SkipBlanks();
        if (Peek() != '\'' && Peek() != '#') return Fail("a text expected after \"+\"");
        continue;
      }
      FAt = mark;
      break;
    }
    v = TTextValue::OfString(ToUtf8(units));
    return true;
  }

  // Runs and codes that follow each other without blanks.
  bool StringPart(std::u16string& ioUnits) {
    bool any = false;
    for (;;) {
      const char c = Peek();
      if (c == '\'') {
        ++FAt;
        std::string run;
        for (;;) {
          // A quoted run must end on its own line; a break inside a text is written as a code such
          // as #13#10.
          if (FAt >= FText.size() || FText[FAt] == '\n' || FText[FAt] == '\r') return Fail("unterminated text");
          if (FText[FAt] == '\'') {
            // Two apostrophes in a row stand for one, so a text quoted in this style is read as
            // well as the #39 the writer uses.
            if (FAt + 1 < FText.size() && FText[FAt + 1] == '\'') {
              run += '\'';
              FAt += 2;
              continue;
            }
            ++FAt;
            break;
          }
          run += FText[FAt++];
        }
        // The run is converted as a whole, since raw UTF-8 characters in it span several bytes.
        ioUnits += ToUtf16(run);
      } else if (c == '#') {
        ++FAt;
        const std::size_t start = FAt;
        while (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9') ++FAt;
        unsigned code = 0;
        const auto [end, ec] = std::from_chars(FText.data() + start, FText.data() + FAt, code);
        // A code is one UTF-16 unit, hence the limit. Characters above it come as two codes.
        if (ec != std::errc() || FAt == start || code > 0xFFFF) return Fail("a character code expected");
        (void)end;
        ioUnits += static_cast<char16_t>(code);
      } else {
        // Anything else ends the text. It is an error just when nothing was read before, and the
        // short circuit keeps Fail from recording one otherwise.
        return any || Fail("a text expected");
      }
      any = true;
    }
  }

  bool Set(TTextValue& v) {
    ++FAt;
    std::vector<std::string> members;
    SkipSpaces();
    // The empty set is handled first, because the loop below demands a member each time; for that
    // reason a comma before "]" is refused.
    if (Peek() == ']') {
      ++FAt;
      v = TTextValue::OfSet({});
      return true;
    }
    for (;;) {
      SkipBlanks();
      std::string member = Word();
      if (member.empty()) return Fail("a set member expected");
      members.push_back(std::move(member));
      SkipBlanks();
      if (Peek() == ',') {
        ++FAt;
        continue;
      }
      if (Peek() == ']') {
        ++FAt;
        break;
      }
      return Fail("\",\" or \"]\" expected");
    }
    v = TTextValue::OfSet(std::move(members));
    return true;
  }

  bool List(TTextValue& v) {
    ++FAt;
    v = TTextValue();
    v.Kind = tvList;
    for (;;) {
      // Blanks alone separate items, so a comma would reach Value and fail there.
      SkipBlanks();
      if (FAt >= FText.size()) return Fail("\")\" expected");
      if (Peek() == ')') {
        ++FAt;
        return true;
      }
      TTextValue item;
      if (!Value(item)) return false;
      v.List.push_back(std::move(item));
    }
  }

  bool Collection(TTextValue& v) {
    ++FAt;
    v = TTextValue();
    v.Kind = tvCollection;
    for (;;) {
      SkipBlanks();
      if (FAt >= FText.size()) return Fail("\">\" expected");
      if (Peek() == '>') {
        ++FAt;
        return true;
      }
      if (Word() != "item") return Fail("\"item\" expected");
      SkipSpaces();
      // An index after "item" is read past and dropped, like the one in a block's header.
      if (Peek() == '[') {
        while (FAt < FText.size() && FText[FAt] != ']' && FText[FAt] != '\n') ++FAt;
        if (Peek() != ']') return Fail("\"]\" expected");
        ++FAt;
      }
      TTextItem item;
      for (;;) {
        SkipBlanks();
        if (FAt >= FText.size()) return Fail("\"end\" expected");
        const std::string name = Word();
        if (name == "end") break;
        if (name.empty()) return Fail("a property name expected");
        TTextProperty property;
        property.Name = name;
        // Properties of an item go through Value, so a collection within a collection is read the
        // same way and counts towards the depth.
        if (!PropertyValue(property.Value)) return false;
        item.Properties.push_back(std::move(property));
      }
      v.Items.push_back(std::move(item));
    }
  }

  bool Binary(TTextValue& v) {
    ++FAt;
    v = TTextValue();
    v.Kind = tvBinary;
    // Holds the first digit of a byte until its partner arrives, with -1 meaning none waits.
    // Blanks may stand anywhere, even between the two: "1F" gives 1 * 16 + 15 = 31.
    int high = -1;
    for (;;) {
      if (FAt >= FText.size()) return Fail("\"}\" expected");
      const char c = FText[FAt++];
      if (c == '}') break;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                         : -1;
      if (digit < 0) return Fail("a hexadecimal digit expected");
      if (high < 0) {
        high = digit;
      } else {
        v.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
        high = -1;
      }
    }
    if (high >= 0) return Fail("an odd number of hexadecimal digits");
    return true;
  }

  bool Number(TTextValue& v) {
    const std::size_t start = FAt;
    if (Peek() == '-' || Peek() == '+') ++FAt;
    bool isFloat = false;
    auto digits = [&] {
      const std::size_t s = FAt;
      while (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9') ++FAt;
      return FAt > s;
    };
    bool any = digits();
    if (Peek() == '.') {
      ++FAt;
      isFloat = true;
      // Digits on either side of the point are enough, so "-.5" is a number while "-" alone is
      // not.
      any = digits() || any;
    }
    if (!any) return Fail("a number expected");
    if (Peek() == 'e' || Peek() == 'E') {
      ++FAt;
      isFloat = true;
      if (Peek() == '-' || Peek() == '+') ++FAt;
      if (!digits()) return Fail("an exponent expected");
    }
    std::string_view number = FText.substr(start, FAt - start);
    const char s = Peek();
    // A suffix counts when the word ends right after it. The number then stays text with its sign
    // and suffix, as in "12.5c", and no precision is lost; "12days" fails at the check below.
    if ((s == 's' || s == 'c' || s == 'd') && !IsWordChar(FAt + 1 < FText.size() ? FText[FAt + 1] : ' ')) {
      ++FAt;
      v = TTextValue();
      v.Kind = tvSuffixed;
      v.Text = std::string(FText.substr(start, FAt - start));
      return true;
    }
    if (IsWordChar(s)) return Fail("a number expected");
    // from_chars accepts a minus but no plus.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    // A point or an exponent makes a float, so "1" and "1.0" differ in Kind and are not equal.
    if (isFloat) {
      double d = 0;
      const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
      if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(d))
        return Fail("a number out of range");
      v = TTextValue::OfFloat(d);
    } else {
      std::int64_t i = 0;
      const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), i);
      // An integer beyond 64 bits is an error; it does not turn into a float.
      if (ec != std::errc() || end != number.data() + number.size()) return Fail("a number out of range");
      v = TTextValue::OfInteger(i);
    }
    return true;
  }

  static bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }

  // An identifier, dots allowed between its parts.
  std::string Word() {
    const std::size_t start = FAt;
    // A word cannot start with a digit. If none starts here, the result is empty and the position
    // unchanged, which callers take as an error. A dot belongs to the word when a word character
    // follows: "Font.Name" is one word, but "end." gives "end".
    if (FAt < FText.size() && IsWordChar(FText[FAt]) && !(FText[FAt] >= '0' && FText[FAt] <= '9')) {
      while (FAt < FText.size() &&
             (IsWordChar(FText[FAt]) || (FText[FAt] == '.' && FAt + 1 < FText.size() && IsWordChar(FText[FAt + 1]))))
        ++FAt;
    }
    return std::string(FText.substr(start, FAt - start));
  }

  // The zero at the end of the text matches no expected character, so callers can compare without
  // a bounds check.
  char Peek() const { return FAt < FText.size() ? FText[FAt] : '\0'; }
  // Stays on the line, while SkipBlanks also crosses line ends.
  void SkipSpaces() {
    while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t')) ++FAt;
  }
  void SkipBlanks() {
    while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t' || FText[FAt] == '\r' || FText[FAt] == '\n'))
      ++FAt;
  }
  bool Fail(const char* iWhat) {
    // The first error is kept, as it is nearest to the cause. Lines count from 1, and the constant
    // false lets callers write "return Fail(...)".
    if (FError.empty()) {
      std::size_t line = 1;
      for (std::size_t i = 0; i < FAt && i < FText.size(); ++i)
        if (FText[i] == '\n') ++line;
      FError = std::string("Line ") + std::to_string(line) + ": " + iWhat + ".";
    }
    return false;
  }

  // Hostile texts must not exhaust the stack: nesting stops at a depth no worksheet reaches.
  static constexpr int kMaxDepth = 256;
  struct TDepth {
    explicit TDepth(TParser& iParser) : FParser(iParser) { ++FParser.FDepth; }
    ~TDepth() { --FParser.FDepth; }
    TParser& FParser;
  };

  std::string_view FText;
  std::size_t FAt = 0;
  int FDepth = 0;
  std::string FError;
};

}  // namespace

std::string WorksheetFloat(double iValue) {
  // Zero, negative zero and values without a finite form share one fixed text.
  if (!std::isfinite(iValue) || iValue == 0) return "0.000000000000000000";
  char buf[64];
  // Without a precision to_chars gives the shortest digits that read back to the same double; the
  // rest of the function just moves the point.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, iValue, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const auto e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exp = sci.substr(e + 1);
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  const int n = static_cast<int>(digits.size());
  // Counts the places needed after the point: 1500 has the digits 15 and exponent 3, so 2 - 1 - 3
  // = -2, while 0.1 needs 1 - 1 + 1 = 1.
  const int decimals = n - 1 - exponent;
  std::string s = negative ? "-" : "";
  // More than 18 places would be cut off below, so such a number takes the exponent form: 1e-20
  // becomes "1E-20". The E still makes the reader see a float.
  if (decimals > 18) {
    // Exponent form: d.ddddE-nn
    s += digits.substr(0, 1);
    if (n > 1) s += "." + digits.substr(1);
    return s + "E" + std::to_string(exponent);
  }
  std::string whole, fraction;
  if (exponent >= 0) {
    whole = digits.substr(0, std::min(n, exponent + 1));
    // Zeros fill up to the point when the digits end before it: 15 with exponent 3 becomes 1500.
    if (exponent + 1 > n) whole += std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    if (n > exponent + 1) fraction = digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    whole = "0";
    // For 0.05 the exponent is -2, so one zero goes before the digit 5.
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  // Pads to exactly 18 places; nothing is lost, as longer fractions have already left above.
  fraction.resize(18, '0');
  return s + whole + "." + fraction;
}

bool ReadWorksheetText(std::string_view iText, std::vector<TTextBlock>& oBlocks, std::string& oError) {
  oBlocks.clear();
  oError.clear();
  // A UTF-8 byte order mark would otherwise be taken for the first word and fail.
  if (iText.substr(0, 3) == "\xEF\xBB\xBF") iText.remove_prefix(3);
  TParser parser(iText);
  // A text may hold several blocks in a row, and a blank one succeeds with none.
  while (!parser.AtEnd()) {
    TTextBlock block;
    if (!parser.Block(block)) {
      // Blocks completed before the error stay in oBlocks, so the return value and not the list
      // tells whether the text was read in full.
      oError = parser.Error();
      return false;
    }
    oBlocks.push_back(std::move(block));
  }
  return true;
}

std::string WriteWorksheetText(const TTextBlock& iBlock, int iLevel) {
  std::string s =
      Indent(iLevel) + "object " + (iBlock.Name.empty() ? "" : iBlock.Name + ": ") + iBlock.ClassName + kEol;
  // All properties come before the children. A source that mixed them is read correctly but loses
  // that arrangement when written.
  for (const TTextProperty& p : iBlock.Properties) WriteProperty(s, p, iLevel + 1);
  for (const TTextBlock& child : iBlock.Children) s += WriteWorksheetText(child, iLevel + 1);
  return s + Indent(iLevel) + "end" + kEol;
}

std::string WriteWorksheetBlocks(const std::vector<TTextBlock>& iBlocks) {
  std::string s;
  // The blocks follow each other without a separator, since each ends with its own line break, and
  // ReadWorksheetText reads them back as a sequence.
  for (const TTextBlock& b : iBlocks) s += WriteWorksheetText(b);
  return s;
}

}  // namespace zelq::client
