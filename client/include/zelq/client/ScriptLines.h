#pragma once
// The request lines and texts of the stored scripts' windows: the script dialog's one request
// and its output field list, the text editor's save and check with the place of a reported
// error and its comment toggle, and the run dialog's inputs (request, file, settings). Pure
// functions of their arguments; any thread may call them.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/AdminLines.h"

namespace zelq::client {

// ---- the script dialog ----

// An output field's kind code from SHOW SCRIPT FIELDS: 2 for "Double", 3 for "String" (exactly),
// 0 for any other.
int ScriptFieldKindCode(std::string_view iKind);
// CREATE SCRIPT "SCRIPT=[name]", or EDIT SCRIPT FIELDS "SCRIPT=[old]" "NAME=[name]"; then
// CAPTION1 … CAPTION10, "LANGUAGE=[language]" and a "DOUBLE=[name]" (kind 2) or "STRING=[name]"
// (kind 3) line a row in row order; other rows send nothing. Texts as typed.
TLines ScriptRequest(bool iNew, std::string_view iOld, std::string_view iName,
                     const std::vector<std::string>& iCaptions, std::string_view iLanguage,
                     const std::vector<TFieldRow>& iFields);
// The lines of the names window that become fields: each trimmed, none empty, none that a row
// of any kind or an earlier line has (trimmed, without regard to case).
std::vector<std::string> NewScriptFieldNames(const std::vector<TFieldRow>& iRows,
                                             const std::vector<std::string>& iLines);

// ---- the text editor ----

// A language's quote and line comment: Basic (by its trimmed, upper-cased name) has the double
// quote and the apostrophe; every other language Pascal's apostrophe and "//".
struct TScriptMarkers {
  bool Basic = false;
  std::string Quote = "'", Comment = "//";
};
TScriptMarkers ScriptMarkers(std::string_view iLanguage);
// iCommand ("SET SCRIPT", "CHECK SCRIPT"), "SCRIPT=[name]", then "TEXT=" + line for every line.
TLines ScriptTextRequest(std::string_view iCommand, std::string_view iScript, const std::vector<std::string>& iLines);
// The place a failed check reports: the last output line that begins with "Row:" and the last
// that begins with "Column:" (exactly), each without its "Row:"/"Column:" words (any case),
// trimmed, as a number (-1 when it is none). True when both are numbers.
bool ScriptErrorPlace(const std::vector<std::string>& iOutput, int& oRow, int& oColumn);
// A line whose trimmed text begins with iComment loses the first iComment; any other gets it
// in front.
std::string ChangeCommentLine(std::string_view iLine, std::string_view iComment);

// ---- the run dialog ----

inline constexpr int kScriptInputCount = 50;
// One numbered input: 0 is no number, an empty text no text.
struct TScriptInput {
  double Number = 0;
  std::string Text;
};
// RUN SCRIPT "SCRIPT=[name]", "DOUBLEINPUT<n>=<number>" for every input with a number, then
// "STRINGINPUT<n>=<text>" for every one with a text (n from 1; no brackets; texts as typed).
TLines RunScriptRequest(std::string_view iScript, const std::vector<TScriptInput>& iInputs);
// An inputs file: UTF-8 with its byte-order mark, CR LF, "Double<i>=<number>" and
// "String<i>=<text>" for every input i from 0, zeros and empty texts too.
std::string InputsFileText(const std::vector<TScriptInput>& iInputs);
// The kScriptInputCount inputs an inputs file sets (names without regard to case, a number
// read with "."; not a number gives 0); inputs without a line stay reset, other lines are skipped.
std::vector<TScriptInput> ReadInputsFile(std::string_view iText);

}  // namespace zelq::client
