#include "zelq/client/ScriptLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "zelq/client/FilterLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/client/Value.h"

namespace zelq::client {

namespace {

bool StartsWith(std::string_view iText, std::string_view iStart) { return iText.substr(0, iStart.size()) == iStart; }

// iText without every iWord, compared without regard to case.
std::string WithoutWord(std::string_view iText, std::string_view iWord) {
  std::string out;
  std::size_t i = 0;
  while (i < iText.size()) {
    if (i + iWord.size() <= iText.size() && SameTextNoTrim(iText.substr(i, iWord.size()), iWord)) {
      i += iWord.size();
      continue;
    }
    out += iText[i++];
  }
  return out;
}

int PlaceNumber(const std::string& iLine, std::string_view iWord) {
  int value = -1;
  const std::string rest = Trim(WithoutWord(iLine, iWord));
  return TryTextToInt(rest, value) ? value : -1;
}

}  // namespace

int ScriptFieldKindCode(std::string_view iKind) {
  if (iKind == "Double") return 2;
  if (iKind == "String") return 3;
  return 0;
}

TLines ScriptRequest(bool iNew, std::string_view iOld, std::string_view iName,
                     const std::vector<std::string>& iCaptions, std::string_view iLanguage,
                     const std::vector<TFieldRow>& iFields) {
  TLines lines;
  if (iNew) {
    lines = {"CREATE SCRIPT", NameLine("SCRIPT", iName)};
  } else {
    lines = {"EDIT SCRIPT FIELDS", NameLine("SCRIPT", iOld), NameLine("NAME", iName)};
  }
  for (std::size_t i = 0; i < std::size_t(kCaptionCount); ++i)
    lines.push_back(NameLine("CAPTION" + std::to_string(i + 1), i < iCaptions.size() ? iCaptions[i] : std::string()));
  lines.push_back(NameLine("LANGUAGE", iLanguage));
  for (const TFieldRow& f : iFields)
    if (f.Sort == 2 || f.Sort == 3) lines.push_back(NameLine(f.Sort == 2 ? "DOUBLE" : "STRING", f.Name));
  return lines;
}

std::vector<std::string> NewScriptFieldNames(const std::vector<TFieldRow>& iRows,
                                             const std::vector<std::string>& iLines) {
  std::vector<std::string> taken, names;
  for (const TFieldRow& r : iRows) taken.push_back(UpperTrim(r.Name));
  for (const std::string& l : iLines) {
    const std::string name = Trim(l), key = UpperTrim(l);
    if (name.empty() || std::find(taken.begin(), taken.end(), key) != taken.end()) continue;
    taken.push_back(key);
    names.push_back(name);
  }
  return names;
}

TScriptMarkers ScriptMarkers(std::string_view iLanguage) {
  TScriptMarkers markers;
  if (UpperTrim(iLanguage) == "BASIC") markers = {true, "\"", "'"};
  return markers;
}

TLines ScriptTextRequest(std::string_view iCommand, std::string_view iScript, const std::vector<std::string>& iLines) {
  TLines lines{std::string(iCommand), NameLine("SCRIPT", iScript)};
  for (const std::string& l : iLines) lines.push_back("TEXT=" + l);
  return lines;
}

bool ScriptErrorPlace(const std::vector<std::string>& iOutput, int& oRow, int& oColumn) {
  const std::string* row = nullptr;
  const std::string* column = nullptr;
  for (const std::string& l : iOutput) {
    if (StartsWith(l, "Row:")) row = &l;
    if (StartsWith(l, "Column:")) column = &l;
  }
  oRow = row ? PlaceNumber(*row, "Row:") : -1;
  oColumn = column ? PlaceNumber(*column, "Column:") : -1;
  return oRow != -1 && oColumn != -1;
}

std::string ChangeCommentLine(std::string_view iLine, std::string_view iComment) {
  if (iComment.empty()) return std::string(iLine);
  if (StartsWith(Trim(iLine), iComment)) {
    std::string line(iLine);
    line.erase(line.find(iComment), iComment.size());
    return line;
  }
  return std::string(iComment) + std::string(iLine);
}

TLines RunScriptRequest(std::string_view iScript, const std::vector<TScriptInput>& iInputs) {
  TLines lines{"RUN SCRIPT", NameLine("SCRIPT", iScript)};
  for (std::size_t i = 0; i < iInputs.size(); ++i)
    if (iInputs[i].Number != 0)
      lines.push_back("DOUBLEINPUT" + std::to_string(i + 1) + "=" + FloatToText(iInputs[i].Number));
  for (std::size_t i = 0; i < iInputs.size(); ++i)
    if (!iInputs[i].Text.empty()) lines.push_back("STRINGINPUT" + std::to_string(i + 1) + "=" + iInputs[i].Text);
  return lines;
}

std::string InputsFileText(const std::vector<TScriptInput>& iInputs) {
  std::string text = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < iInputs.size(); ++i) {
    const std::string n = std::to_string(i);
    text += "Double" + n + "=" + FloatToText(iInputs[i].Number) + "\r\n";
    text += "String" + n + "=" + iInputs[i].Text + "\r\n";
  }
  return text;
}

std::vector<TScriptInput> ReadInputsFile(std::string_view iText) {
  std::vector<TScriptInput> inputs(kScriptInputCount);
  if (StartsWith(iText, "\xEF\xBB\xBF")) iText.remove_prefix(3);
  while (!iText.empty()) {
    const std::size_t end = iText.find('\n');
    std::string_view line = iText.substr(0, end);
    iText = end == std::string_view::npos ? std::string_view() : iText.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
    for (int i = 0; i < kScriptInputCount; ++i) {
      const std::string n = std::to_string(i);
      if (SameTextNoTrim(name, "Double" + n)) {
        double number = 0;
        const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        inputs[std::size_t(i)].Number =
            error == std::errc() && at == value.data() + value.size() && std::isfinite(number) ? number : 0;
      } else if (SameTextNoTrim(name, "String" + n)) {
        inputs[std::size_t(i)].Text = std::string(value);
      }
    }
  }
  return inputs;
}

}  // namespace zelq::client
