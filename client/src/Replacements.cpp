#include "zelq/client/Replacements.h"

namespace zelq::client {
namespace {

// Every occurrence of iName in iText (without regard to case), left to right, not overlapping.
template <class F>
void EachOccurrence(std::string_view iText, std::string_view iName, F&& iFound) {
  std::size_t from = 0;
  while (from + iName.size() <= iText.size()) {
    const std::size_t at = PosText(iName, iText.substr(from));
    if (at == std::string_view::npos) return;
    iFound(from + at);
    from += at + iName.size();
  }
}

std::string ReplaceAll(std::string_view iText, std::string_view iName, std::string_view iValue) {
  std::string out;
  std::size_t copied = 0;
  EachOccurrence(iText, iName, [&](std::size_t at) {
    out.append(iText.substr(copied, at - copied)).append(iValue);
    copied = at + iName.size();
  });
  if (copied == 0 && out.empty()) return std::string(iText);
  out.append(iText.substr(copied));
  return out;
}

bool HoldsLineControl(std::string_view iValue) {
  for (unsigned char c : iValue)
    if ((c < 32 && c != '\t') || c == 127) return true;
  return false;
}

}  // namespace

TReplacements ParseReplaces(const TStringArray& iLines, char iSeparator) {
  TReplacements out;
  for (std::string_view line : iLines) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t cut = line.find(iSeparator);
    if (cut == std::string_view::npos || cut == 0) continue;
    out.push_back({std::string(line.substr(0, cut)), std::string(line.substr(cut + 1))});
  }
  return out;
}

TReplacements ParseReplacesText(std::string_view iText, char iSeparator) {
  TStringArray lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= iText.size(); ++i) {
    if (i < iText.size() && iText[i] != '\r' && iText[i] != '\n') continue;
    lines.emplace_back(iText.substr(start, i - start));
    if (i + 1 < iText.size() && iText[i] == '\r' && iText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return ParseReplaces(lines, iSeparator);
}

std::string ReplaceLine(std::string_view iName, std::string_view iValue, char iSeparator) {
  std::string line(iName);
  line += iSeparator;
  line += iValue;
  return line;
}

std::string ApplyReplaces(std::string_view iText, const TReplacements& iReplaces) {
  std::string out(iText);
  for (const TReplacement& r : iReplaces)
    if (!r.Name.empty()) out = ReplaceAll(out, r.Name, r.Value);
  return out;
}

std::string ApplyReplaces(const TStringArray& iLines, const TReplacements& iReplaces) {
  std::string text;
  for (const std::string& line : iLines) text.append(line).append("\r\n");
  return ApplyReplaces(text, iReplaces);
}

std::optional<std::string> CommandReplaces(std::string_view iText, const TReplacements& iReplaces,
                                           std::string& oRefused) {
  std::string out(iText);
  for (const TReplacement& r : iReplaces) {
    if (r.Name.empty() || PosText(r.Name, out) == std::string::npos) continue;
    if (HoldsLineControl(r.Value)) {
      oRefused = r.Name;
      return std::nullopt;
    }
    out = ReplaceAll(out, r.Name, r.Value);
  }
  return out;
}

TBoundSql BindReplaces(std::string_view iSql, const TReplacements& iReplaces) {
  // The statement as pieces: free text that names are searched in, fixed text (strings, quoted
  // names, comments) and parameters, kept in statement order.
  struct TPiece {
    enum { Free, Fixed, Param } Kind;
    std::string Text;  // a parameter's value
  };
  std::vector<TPiece> pieces;
  auto add = [&](decltype(TPiece::Kind) iKind, std::string_view iText) {
    if (iText.empty()) return;
    if (!pieces.empty() && pieces.back().Kind == iKind && iKind != TPiece::Param)
      pieces.back().Text += iText;
    else
      pieces.push_back({iKind, std::string(iText)});
  };
  std::size_t i = 0;
  std::size_t freeStart = 0;
  while (i < iSql.size()) {
    const char c = iSql[i];
    std::size_t end = std::string_view::npos;  // one past the fixed span that starts at i
    if (c == '\'' || c == '"' || c == '`') {
      std::size_t j = i + 1;
      while (true) {
        j = iSql.find(c, j);
        if (j == std::string_view::npos) break;
        if (j + 1 < iSql.size() && iSql[j + 1] == c) {
          j += 2;  // a doubled quote stays inside
          continue;
        }
        break;
      }
      end = j == std::string_view::npos ? iSql.size() : j + 1;
    } else if (c == '[') {
      const std::size_t j = iSql.find(']', i + 1);
      end = j == std::string_view::npos ? iSql.size() : j + 1;
    } else if (c == '-' && i + 1 < iSql.size() && iSql[i + 1] == '-') {
      const std::size_t j = iSql.find_first_of("\r\n", i + 2);
      end = j == std::string_view::npos ? iSql.size() : j;
    } else if (c == '/' && i + 1 < iSql.size() && iSql[i + 1] == '*') {
      const std::size_t j = iSql.find("*/", i + 2);
      end = j == std::string_view::npos ? iSql.size() : j + 2;
    }
    if (end == std::string_view::npos) {
      ++i;
      continue;
    }
    add(TPiece::Free, iSql.substr(freeStart, i - freeStart));
    add(TPiece::Fixed, iSql.substr(i, end - i));
    i = freeStart = end;
  }
  add(TPiece::Free, iSql.substr(freeStart));

  for (const TReplacement& r : iReplaces) {
    if (r.Name.empty()) continue;
    std::vector<TPiece> next;
    next.reserve(pieces.size());
    for (TPiece& piece : pieces) {
      if (piece.Kind != TPiece::Free) {
        next.push_back(std::move(piece));
        continue;
      }
      std::size_t copied = 0;
      EachOccurrence(piece.Text, r.Name, [&](std::size_t at) {
        if (at > copied) next.push_back({TPiece::Free, piece.Text.substr(copied, at - copied)});
        next.push_back({TPiece::Param, r.Value});
        copied = at + r.Name.size();
      });
      if (copied < piece.Text.size()) next.push_back({TPiece::Free, piece.Text.substr(copied)});
    }
    pieces = std::move(next);
  }

  TBoundSql out;
  for (const TPiece& piece : pieces) {
    if (piece.Kind == TPiece::Param) {
      out.Sql += '?';
      out.Values.push_back(piece.Text);
    } else {
      out.Sql += piece.Text;
    }
  }
  return out;
}

}  // namespace zelq::client
