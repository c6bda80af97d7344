#pragma once
// The text work of the import dialogs (trees, dimensions, tables, distributions): their options
// as data, one row a kind; the column choices of the mapping grid; the header names of a file's
// first line; the two automatic mappings; the IMPORT request; and the definition files in which
// a user keeps a dialog's settings (UTF-8 with a byte order mark, CR LF, the options in the order
// of their keys, then one line a mapped field). Pure functions of their arguments; any thread.
//
// Every option is kept as its value text, never as what a list shows: requests and files do not
// depend on the user's language.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Requests.h"

namespace zelq::client {

class TCommandTable;

enum TImportKind { ikTree, ikDimension, ikTable, ikDistribution, ikImportKindCount };

enum TImportOptionType {
  otText,    // a text box ("[" text "]" on the wire)
  otList,    // a list of values ("[" value "]")
  otCheck,   // "True" or "False"
  otNumber,  // a whole number from 0 to 1000, bare
};

struct TImportOption {
  std::string Key;      // the definition file's key; the control is "Edit" + Key
  std::string Word;     // the request's parameter
  std::string Caption;  // untranslated
  TImportOptionType Type = otText;
  std::vector<std::string> Values;  // a list's values (a text's suggestions come from the caller)
  std::vector<std::string> Shown;   // untranslated texts of the values, where they differ
  std::string Default;              // empty for EmptyItem: the caller's translated "Empty"
  bool Brackets = true;             // a text or list value between "[" and "]"
  bool LineBefore = false;          // a dividing line above it in the options panel
  std::string Control() const { return "Edit" + Key; }
  // The untranslated text of a list value (the value itself where no other is given).
  std::string ShownOf(std::string_view iValue) const;
};

struct TImportKindRow {
  std::string Command;                 // "IMPORT TREE"
  std::string Window;                  // "DatabaseImportTreeForm"
  std::string Caption;                 // "Import Tree"
  std::string Extension;               // "tree": the definition files' extension
  std::vector<std::string> Targets;    // the target's parameters in the entry method's order
  bool Wildcards = false;              // the File may name several files of one folder
  bool TableRows = false;              // rows are a table's fields, with kinds and fixed texts
  std::vector<TImportOption> Options;  // in the panel's order
};
const TImportKindRow& ImportKindRow(TImportKind iKind);

// The keys of the fixed rows of a tree, dimension or distribution ("Kind", "Item", "Parent",
// "Caption1" …); a table's rows are its fields.
std::vector<std::string> ImportFieldKeys(TImportKind iKind);

inline constexpr int kImportFileColumns = 250;
inline constexpr const char* kImportNone = "<None>";
inline constexpr const char* kImportUID = "<UID>";
inline constexpr const char* kImportFixed = "<Fixed>";

// One row of the mapping grid.
struct TImportRow {
  std::string Field;                 // the key ("Parent") or the table field's name
  std::string Shown;                 // the text a user reads (not for tables); translated by the caller
  std::string Kind;                  // a table field's "Dimension", "Double" or "String"
  std::string Column = kImportNone;  // "<None>", "<UID>", "<Fixed>" or "Column1" … "Column250"
  std::string Fixed;                 // a table row's fixed item or value
};

// A dialog's state as requests and files see it.
struct TImportSettings {
  TImportKind Kind = ikTree;
  std::vector<std::string> Values;  // one a option of the kind's row, in its order
  std::vector<TImportRow> Rows;
  const TImportOption* Option(std::string_view iKey) const;
  std::string Value(std::string_view iKey) const;
  void SetValue(std::string_view iKey, std::string iValue);
};
// The kind's defaults; iEmptyItem is the translated "Empty". No rows.
TImportSettings NewImportSettings(TImportKind iKind, std::string_view iEmptyItem);

// The rows of a table from its SHOW TABLE FIELDS reply: dimension fields, then number fields,
// then text fields, each in the reply's order. False (no rows) without the fields Name and Kind.
bool TableImportRows(const TCommandTable& iReply, std::vector<TImportRow>& oRows);

// ---- the column choices ----

// "Column" and the number.
std::string ImportColumnValue(int iColumn);
// The number of a "ColumnN" value (any case), 0 for anything else.
int ImportColumnNumber(std::string_view iValue);
// "<None>", the table's "<UID>" and "<Fixed>", then Column1 … Column250.
std::vector<std::string> ImportColumnValues(TImportKind iKind);
// The choice a value names (found without regard to case) in the list's own spelling; empty
// when it names none.
std::string ImportColumnOf(TImportKind iKind, std::string_view iValue);
// A file column's shown text: iColumnWord (the translated "Column"), a blank, the number and,
// for a non-empty header name at that place, " (" name ")".
std::string ImportColumnText(std::string_view iColumnWord, int iColumn, const std::vector<std::string>& iHeaders);

// ---- the file's first line ----

// "Tabulator", "Semicolon", "Comma", "VerticalLine", "Cirkumflex" (trimmed, any case) as the
// character; 0 for another word.
char ImportSeparatorChar(std::string_view iWord);
// The header names of a file's first line: cut at the separator (with iQuoted not inside double
// quotes, a doubled quote standing for one), each trimmed and freed of control characters, empty
// names kept in their places. Nothing for an unknown separator.
std::vector<std::string> ImportHeaderNames(std::string_view iLine, std::string_view iSeparator, bool iQuoted);
// The first line of a file's bytes, decoded by its byte order mark, else as UTF-8 when valid,
// else as Windows-1252. oEncoding: the mark's encoding name ("UTF8", "Unicode" …), "ANSI"
// without one.
std::string ImportFirstLine(std::string_view iBytes, std::string& oEncoding);

// ---- the automatic mappings ----

// Each row takes the first file column whose shown text (ImportColumnText), reduced to letters,
// digits and parentheses, holds "(" + its key + ")" or, outside tables, "(" + its shown text +
// ")" reduced alike; a row without a match keeps its choice.
void AssignImportColumns(TImportSettings& ioSettings, std::string_view iColumnWord,
                         const std::vector<std::string>& iHeaders);
// The n-th row takes file column n where the header has a name there, else "<None>"; rows
// beyond the 250th keep their choice.
void AscendingImportColumns(TImportSettings& ioSettings, const std::vector<std::string>& iHeaders);
// A table row whose column is not "<Fixed>" has no fixed text.
void ImportColumnChosen(TImportRow& ioRow, std::string_view iColumn);
// Every fixed text loses its "=", "[" and "]".
void CleanImportFixed(TImportSettings& ioSettings);

// ---- the request and the definition file ----

// The command, the options and the target's lines sorted by their words, then one line a mapped
// row in grid order. iTargets: the names in the kind's order.
TLines ImportRequest(const TImportSettings& iSettings, const std::vector<std::string>& iTargets);
// The file's bytes: byte order mark, the options by their keys, then one line a mapped row (a
// table's with a tab and the fixed text), each ended by CR LF.
std::string DefinitionFileText(const TImportSettings& iSettings);
// Applies a definition file's bytes: every option of the kind from its key (found without
// regard to case, the first line counting; a missing key empties it: off, 0, empty), every row
// whose key names a column of the list (a table's split at the first tab into column and fixed
// text); other rows keep their choice.
void ApplyDefinitionFile(std::string_view iBytes, TImportSettings& ioSettings);

// ---- files of the repository ----

bool HasWildcard(std::string_view iPath);
// "*" any run, "?" one character; letters a to z without regard to case.
bool MatchesWildcard(std::string_view iName, std::string_view iPattern);
// A path's folder and last part ("\" or "/" between parts); the folder with "\".
void SplitRepositoryPath(std::string_view iPath, std::string& oFolder, std::string& oName);

}  // namespace zelq::client
