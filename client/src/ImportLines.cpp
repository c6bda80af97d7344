/*
 * Describes the four kinds of import, holds the user's choices for them and writes those choices
 * as a server request or a definition file. MakeKindRows defines the options of each kind, and
 * TImportSettings::Values runs parallel to that list by position, so the order of options there
 * matters throughout. Rows map fields to file columns; they are filled by hand, from the file's
 * headers or from a saved definition, and both writers leave out unmapped rows. Further helpers
 * read a file's first line for its headers and match repository file names against wildcards.
 */
#include "zelq/client/ImportLines.h"

#include <algorithm>

#include "zelq/client/AdminLines.h"
#include "zelq/client/CommandTable.h"
#include "zelq/client/LogParser.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

namespace {

// Folds ASCII letters alone and does not depend on the locale; bytes of other UTF-8 characters
// must match exactly.
bool Same(std::string_view iA, std::string_view iB) {
  if (iA.size() != iB.size()) return false;
  for (std::size_t i = 0; i < iA.size(); ++i) {
    char a = iA[i], b = iB[i];
    if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = char(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

std::string Upper(std::string_view iText) {
  std::string r(iText);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// The base for List and Check as well, which call it and then change the type. A property not set
// here keeps its default from TImportOption.
TImportOption Text(std::string iKey, std::string iWord, std::string iCaption, std::string iDefault = {}) {
  TImportOption o;
  o.Key = std::move(iKey);
  o.Word = std::move(iWord);
  o.Caption = std::move(iCaption);
  o.Type = otText;
  o.Default = std::move(iDefault);
  return o;
}

// iShown runs parallel to iValues. Left empty, it makes ShownOf return the value itself as its
// display text.
TImportOption List(std::string iKey, std::string iWord, std::string iCaption, std::vector<std::string> iValues,
                   std::string iDefault, std::vector<std::string> iShown = {}) {
  TImportOption o = Text(std::move(iKey), std::move(iWord), std::move(iCaption), std::move(iDefault));
  o.Type = otList;
  o.Values = std::move(iValues);
  o.Shown = std::move(iShown);
  return o;
}

// The state is held as text, like the other options, so that Values can stay a plain list of
// strings.
TImportOption Check(std::string iKey, std::string iWord, std::string iCaption, bool iOn) {
  TImportOption o = Text(std::move(iKey), std::move(iWord), std::move(iCaption), BoolToText(iOn));
  o.Type = otCheck;
  return o;
}

TImportOption Divided(TImportOption iOption) {
  iOption.LineBefore = true;
  return iOption;
}

// The shared options; the kinds pick and order them.
TImportOption FileOption() { return Text("File", "FILE", "File"); }
TImportOption CodingOption() {
  return List("Coding", "CODING", "Coding",
              {"AUTOMATIC", "ANSI", "ASCII", "BIGENDIANUNICODE", "UNICODE", "UTF7", "UTF8"}, "AUTOMATIC",
              {"Automatic", "ANSI", "ASCII", "BigEndianUnicode", "Unicode", "UTF7", "UTF8"});
}
TImportOption QuotedOption() { return Check("Quoted", "QUOTED", "Quoted", false); }
TImportOption ClearOption() { return Check("Clear", "CLEAR", "Clear", false); }
TImportOption AdjustOption() { return Check("Adjust", "ADJUST", "Adjust", true); }
TImportOption CreateItemsOption() { return Check("CreateItems", "CREATEITEMS", "Create Items", true); }
TImportOption EditItemsOption() { return Check("EditItems", "EDITITEMS", "Edit Items", false); }
TImportOption FieldSeparatorOption() {
  return List("FieldSeparator", "FIELDSEPARATOR", "Field Separator",
              {"Tabulator", "Semicolon", "Comma", "VerticalLine", "Cirkumflex"}, "Tabulator",
              {"Tabulator", "Semicolon", "Comma", "Vertical Line", "Cirkumflex"});
}
TImportOption DecimalSeparatorOption() {
  return List("DecimalSeparator", "DECIMALSEPARATOR", "Decimal Separator", {"Point", "Comma"}, "Point");
}
TImportOption ThousandSeparatorOption(std::vector<std::string> iValues) {
  // The order of the choices differs between kinds, but "None" must be among them because it is
  // the default.
  return List("ThousandSeparator", "THOUSANDSEPARATOR", "Thousand Separator", std::move(iValues), "None");
}
TImportOption HeadersOption() {
  TImportOption o = Text("Headers", "HEADERS", "Headers", "1");
  o.Type = otNumber;
  // Numbers go on the wire without brackets, as "HEADERS=1".
  o.Brackets = false;
  return o;
}
TImportOption EmptyItemOption() { return Text("EmptyItem", "EMPTYITEM", "Empty Item"); }

std::vector<TImportKindRow> MakeKindRows() {
  const std::vector<std::string> commaFirst = {"Comma", "None", "Point"};
  TImportOption top = Text("Top", "TOP", "Top Level", "<Top>");
  top.Brackets = false;
  // Sized by the count and filled by index, so a new kind needs its own assignment below; without
  // one its row would stay empty.
  std::vector<TImportKindRow> rows(ikImportKindCount);
  rows[ikTree] = {
      "IMPORT TREE",
      "DatabaseImportTreeForm",
      "Import Tree",
      "tree",
      {"DIMENSION", "TREE"},
      false,
      false,
      {FileOption(), CodingOption(), QuotedOption(), AdjustOption(), CreateItemsOption(), EditItemsOption(),
       FieldSeparatorOption(), DecimalSeparatorOption(), ThousandSeparatorOption(commaFirst), HeadersOption(), top}};
  rows[ikDimension] = {"IMPORT DIMENSION",
                       "DatabaseImportDimensionForm",
                       "Import Dimension",
                       "dimension",
                       {"DIMENSION"},
                       true,
                       false,
                       {FileOption(), CodingOption(), ClearOption(), QuotedOption(), AdjustOption(),
                        FieldSeparatorOption(), EmptyItemOption(), HeadersOption()}};
  rows[ikTable] = {
      "IMPORT TABLE",
      "DatabaseImportTableForm",
      "Import Table",
      "table",
      {"TABLE"},
      true,
      true,
      {FileOption(), CodingOption(), ClearOption(), QuotedOption(), AdjustOption(), CreateItemsOption(),
       FieldSeparatorOption(), DecimalSeparatorOption(), ThousandSeparatorOption({"None", "Point", "Comma"}),
       Divided(Text("DateFormat", "DATEFORMAT", "Date Format", "YYYY-MM-DD")),
       List("DateSeparator", "DATESEPARATOR", "Date Separator", {"Minus", "Slash", "Point", "Hash", "Comma"}, "Minus"),
       Text("TimeFormat", "TIMEFORMAT", "Time Format", "HH:MM:SS"),
       List("TimeSeparator", "TIMESEPARATOR", "Time Separator", {"Colon"}, "Colon"), Divided(EmptyItemOption()),
       HeadersOption()}};
  rows[ikDistribution] = {
      "IMPORT DISTRIBUTION",
      "DatabaseImportDistributionForm",
      "Import Distribution",
      "distribution",
      {"DIMENSION", "DISTRIBUTION"},
      false,
      false,
      {FileOption(), CodingOption(), QuotedOption(), AdjustOption(), CreateItemsOption(), EditItemsOption(),
       FieldSeparatorOption(), DecimalSeparatorOption(), ThousandSeparatorOption(commaFirst), HeadersOption()}};
  return rows;
}

// An empty column and kImportNone both mean that the field is not imported.
bool IsMapped(const TImportRow& iRow) { return iRow.Column != kImportNone && !iRow.Column.empty(); }

bool KeyLess(const std::string& iA, const std::string& iB) { return Upper(iA) < Upper(iB); }

// An option's value as it goes on the wire.
std::string WireLine(const TImportOption& iOption, const std::string& iValue) {
  // Passing the value through TextToBool and back gives one fixed spelling, however the setting
  // was written.
  if (iOption.Type == otCheck) return iOption.Word + "=" + BoolToText(TextToBool(iValue));
  if (!iOption.Brackets) return iOption.Word + "=" + iValue;
  return iOption.Word + "=[" + iValue + "]";
}

// The file takes the value without the word and the brackets that WireLine adds, but check options
// get the same fixed spelling.
std::string FileValue(const TImportOption& iOption, const std::string& iValue) {
  return iOption.Type == otCheck ? BoolToText(TextToBool(iValue)) : iValue;
}

}  // namespace

std::string TImportOption::ShownOf(std::string_view iValue) const {
  // Runs to the end of the shorter list, so an option without display texts falls through to the
  // value: "VerticalLine" gives "Vertical Line", "Point" stays "Point".
  for (std::size_t i = 0; i < Values.size() && i < Shown.size(); ++i)
    if (Values[i] == iValue) return Shown[i];
  return std::string(iValue);
}

const TImportKindRow& ImportKindRow(TImportKind iKind) {
  // Built once on first call and kept until the program ends, which is why Option() may hand out
  // pointers into it.
  static const std::vector<TImportKindRow> kRows = MakeKindRows();
  // A kind outside the enumeration gets the nearest row instead of an index out of bounds.
  return kRows[std::size_t(std::clamp(int(iKind), 0, int(ikImportKindCount) - 1))];
}

std::vector<std::string> ImportFieldKeys(TImportKind iKind) {
  std::vector<std::string> keys;
  // A table has no fixed fields; its rows come from the server's reply through TableImportRows.
  // For the others the list has 16 keys for a tree, 13 for a distribution and 12 for a dimension.
  if (iKind == ikTable) return keys;
  if (iKind == ikTree) keys.push_back("Kind");
  keys.push_back("Item");
  if (iKind == ikTree) keys.push_back("Parent");
  for (int i = 1; i <= 10; ++i) keys.push_back("Caption" + std::to_string(i));
  keys.push_back("Attribute");
  if (iKind == ikTree || iKind == ikDistribution) keys.push_back("Factor");
  if (iKind == ikTree) keys.push_back("Invisible");
  return keys;
}

const TImportOption* TImportSettings::Option(std::string_view iKey) const {
  for (const TImportOption& o : ImportKindRow(Kind).Options)
    if (Same(o.Key, iKey)) return &o;
  return nullptr;
}

std::string TImportSettings::Value(std::string_view iKey) const {
  const auto& options = ImportKindRow(Kind).Options;
  // Values may be shorter than the option list; an option without a value reads as empty, just
  // like an unknown key.
  for (std::size_t i = 0; i < options.size() && i < Values.size(); ++i)
    if (Same(options[i].Key, iKey)) return Values[i];
  return {};
}

void TImportSettings::SetValue(std::string_view iKey, std::string iValue) {
  const auto& options = ImportKindRow(Kind).Options;
  // Bringing Values to full length first lets the loop write by option index even into settings
  // that were never filled.
  Values.resize(options.size());
  for (std::size_t i = 0; i < options.size(); ++i)
    if (Same(options[i].Key, iKey)) Values[i] = iValue;
}

TImportSettings NewImportSettings(TImportKind iKind, std::string_view iEmptyItem) {
  TImportSettings s;
  s.Kind = iKind;
  for (const TImportOption& o : ImportKindRow(iKind).Options)
    s.Values.push_back(o.Key == "EmptyItem" ? std::string(iEmptyItem) : o.Default);
  return s;
}

bool TableImportRows(const TCommandTable& iReply, std::vector<TImportRow>& oRows) {
  oRows.clear();
  const int name = iReply.FindIndex("Name"), kind = iReply.FindIndex("Kind");
  // Without these two columns the reply cannot be read; oRows has already been emptied by then, so
  // no old rows remain after a failure.
  if (name < 0 || kind < 0) return false;
  // Going through the kinds on the outside groups the rows: dimensions first, then Double, then
  // String fields, each group in the order of the reply. Records of another kind are left out.
  for (const char* k : {"Dimension", "Double", "String"})
    for (int r = 0; r < iReply.RecordCount(); ++r)
      if (iReply.Value(r, kind).AsString() == k) {
        TImportRow row;
        row.Field = iReply.Value(r, name).AsString();
        row.Kind = k;
        oRows.push_back(std::move(row));
      }
  return true;
}

// ---- the column choices ----

std::string ImportColumnValue(int iColumn) { return "Column" + std::to_string(iColumn); }

int ImportColumnNumber(std::string_view iValue) {
  // 7 is the six letters of "Column" plus at least one digit. 0 means "no column" throughout, as
  // real columns count from 1.
  if (iValue.size() < 7 || !Same(iValue.substr(0, 6), "Column")) return 0;
  int n = 0;
  for (const char c : iValue.substr(6)) {
    // Stopping as soon as n exceeds the limit keeps a long row of digits from overflowing the int.
    if (c < '0' || c > '9' || n > kImportFileColumns) return 0;
    n = n * 10 + (c - '0');
  }
  // Refusing a leading zero leaves one spelling per column: "Column7" is accepted, "Column07" is
  // not.
  return n >= 1 && n <= kImportFileColumns && iValue[6] != '0' ? n : 0;
}

std::vector<std::string> ImportColumnValues(TImportKind iKind) {
  std::vector<std::string> values{kImportNone};
  // The UID and a fixed value are offered for table imports alone; ImportColumnOf applies the same
  // condition when it reads a saved choice.
  if (ImportKindRow(iKind).TableRows) {
    values.push_back(kImportUID);
    values.push_back(kImportFixed);
  }
  for (int i = 1; i <= kImportFileColumns; ++i) values.push_back(ImportColumnValue(i));
  return values;
}

// Returns the choice in its standard spelling, so "column3" becomes "Column3". Later code compares
// with ==, so text from outside has to pass through here first. An empty result means that this
// kind has no such choice.
std::string ImportColumnOf(TImportKind iKind, std::string_view iValue) {
  if (const int n = ImportColumnNumber(iValue)) return ImportColumnValue(n);
  if (Same(iValue, kImportNone)) return kImportNone;
  if (ImportKindRow(iKind).TableRows)
    for (const char* v : {kImportUID, kImportFixed})
      if (Same(iValue, v)) return v;
  return {};
}

std::string ImportColumnText(std::string_view iColumnWord, int iColumn, const std::vector<std::string>& iHeaders) {
  std::string text = std::string(iColumnWord) + " " + std::to_string(iColumn);
  // Adds the header if that column has one: word "Column", number 2 and header "Price" give
  // "Column 2 (Price)". The number counts from 1, the list from 0.
  if (iColumn >= 1 && iColumn <= int(iHeaders.size()) && !iHeaders[std::size_t(iColumn - 1)].empty())
    text += " (" + iHeaders[std::size_t(iColumn - 1)] + ")";
  return text;
}

// ---- the file's first line ----

char ImportSeparatorChar(std::string_view iWord) {
  // These are the uppercase forms of the values in FieldSeparatorOption. A choice added there
  // needs a branch here, or the 0 returned makes ImportHeaderNames give no names.
  const std::string w = UpperTrim(iWord);
  if (w == "CIRKUMFLEX") return '^';
  if (w == "COMMA") return ',';
  if (w == "SEMICOLON") return ';';
  if (w == "TABULATOR") return '\t';
  if (w == "VERTICALLINE") return '|';
  return 0;
}

std::vector<std::string> ImportHeaderNames(std::string_view iLine, std::string_view iSeparator, bool iQuoted) {
  const char separator = ImportSeparatorChar(iSeparator);
  if (!separator) return {};
  const std::string cut(1, separator);
  TStringArray names = iQuoted ? SplitQuotedText(iLine, cut, true, false) : SplitText(iLine, cut, true, false);
  for (std::string& n : names) n = StripControlChars(n);
  return names;
}

std::string ImportFirstLine(std::string_view iBytes, std::string& oEncoding) {
  // The first 100 bytes decide the encoding, so a large file is not examined as a whole for it.
  const TFileEncoding encoding = EncodingOfBytes(iBytes.substr(0, 100));
  oEncoding = EncodingToName(encoding);
  // A line break byte never stands inside an 8-bit or UTF-8 character: the first line alone is
  // decoded. UTF-16 is decoded whole.
  std::string_view head = iBytes;
  if (encoding != feUnicode && encoding != feBigEndianUnicode) {
    const auto end = head.find('\n');
    if (end != std::string_view::npos) head = head.substr(0, end);
  }
  std::string text = DecodeTextFile(head);
  // Cuts at either break character: this removes the '\r' left over from a "\r\n" ending and, for
  // UTF-16, the remaining lines.
  const auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  return text;
}

// ---- the automatic mappings ----

void AssignImportColumns(TImportSettings& ioSettings, std::string_view iColumnWord,
                         const std::vector<std::string>& iHeaders) {
  const bool table = ImportKindRow(ioSettings.Kind).TableRows;
  std::vector<std::string> entries;
  entries.reserve(kImportFileColumns);
  // The texts are prepared once for all columns, because every row below searches through them.
  for (int k = 1; k <= kImportFileColumns; ++k)
    entries.push_back(StripToAlphaNum(ImportColumnText(iColumnWord, k, iHeaders)));
  for (TImportRow& row : ioSettings.Rows) {
    // Field and entry go through the same StripToAlphaNum, so characters it removes cannot prevent
    // a match. Kinds other than tables are also searched by the shown name of the field.
    std::vector<std::string> keys{StripToAlphaNum("(" + row.Field + ")")};
    if (!table) keys.push_back(StripToAlphaNum("(" + row.Shown + ")"));
    for (int k = 0; k < kImportFileColumns; ++k) {
      const std::string& entry = entries[std::size_t(k)];
      if (std::any_of(keys.begin(), keys.end(),
                      [&](const std::string& key) { return entry.find(key) != std::string::npos; })) {
        // The first matching column wins. A row without a match keeps the column it had, and
        // nothing stops two rows from getting the same one.
        ImportColumnChosen(row, ImportColumnValue(k + 1));
        break;
      }
    }
  }
}

// Gives the first row Column1, the second Column2 and so on. A position without a header is set to
// kImportNone, replacing an earlier choice; rows beyond kImportFileColumns are left as they are.
void AscendingImportColumns(TImportSettings& ioSettings, const std::vector<std::string>& iHeaders) {
  for (std::size_t n = 0; n < ioSettings.Rows.size() && n < std::size_t(kImportFileColumns); ++n) {
    const bool named = n < iHeaders.size() && !iHeaders[n].empty();
    ImportColumnChosen(ioSettings.Rows[n], named ? ImportColumnValue(int(n) + 1) : kImportNone);
  }
}

void ImportColumnChosen(TImportRow& ioRow, std::string_view iColumn) {
  ioRow.Column = std::string(iColumn);
  // Keeps the rule that a fixed text exists only alongside kImportFixed; code that changes Column
  // should go through here.
  if (ioRow.Column != kImportFixed) ioRow.Fixed.clear();
}

void CleanImportFixed(TImportSettings& ioSettings) {
  for (TImportRow& row : ioSettings.Rows)
    row.Fixed.erase(
        std::remove_if(row.Fixed.begin(), row.Fixed.end(), [](char c) { return c == '=' || c == '[' || c == ']'; }),
        row.Fixed.end());
}

// ---- the request and the definition file ----

TLines ImportRequest(const TImportSettings& iSettings, const std::vector<std::string>& iTargets) {
  const TImportKindRow& kind = ImportKindRow(iSettings.Kind);
  std::vector<std::pair<std::string, std::string>> lines;  // word, line
  for (std::size_t i = 0; i < kind.Options.size(); ++i)
    lines.emplace_back(kind.Options[i].Word,
                       WireLine(kind.Options[i], i < iSettings.Values.size() ? iSettings.Values[i] : std::string()));
  for (std::size_t i = 0; i < kind.Targets.size(); ++i)
    lines.emplace_back(kind.Targets[i], NameLine(kind.Targets[i], i < iTargets.size() ? iTargets[i] : std::string()));
  // Options and targets are sorted together by their word. The command is put in front afterwards
  // and the mapped rows follow behind, so neither takes part in the sorting.
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  TLines request{kind.Command};
  for (auto& [word, line] : lines) request.push_back(std::move(line));
  for (const TImportRow& row : iSettings.Rows) {
    if (!IsMapped(row)) continue;
    // Outside tables the field name itself is the keyword: field "Caption1" on the third column
    // gives "CAPTION1=[Column3]".
    if (!kind.TableRows) {
      request.push_back(Upper(row.Field) + "=[" + row.Column + "]");
      continue;
    }
    std::string target = "[" + row.Field + "].";
    // A fixed value adds a path part of its own: "FIELD=[Price].[Fixed].[5]", compared with
    // "FIELD=[Price].[Column4]" for a file column.
    if (row.Column == kImportFixed)
      target += "[Fixed].[" + row.Fixed + "]";
    else if (row.Column == kImportUID)
      target += "[UID]";
    else
      target += "[" + row.Column + "]";
    request.push_back((row.Kind == "Dimension" ? "DIMENSION=" : "FIELD=") + target);
  }
  return request;
}

std::string DefinitionFileText(const TImportSettings& iSettings) {
  const TImportKindRow& kind = ImportKindRow(iSettings.Kind);
  std::vector<std::pair<std::string, std::string>> options;
  for (std::size_t i = 0; i < kind.Options.size(); ++i)
    options.emplace_back(kind.Options[i].Key,
                         FileValue(kind.Options[i], i < iSettings.Values.size() ? iSettings.Values[i] : std::string()));
  std::stable_sort(options.begin(), options.end(),
                   [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
  // The text starts with the UTF-8 byte order mark, which ApplyDefinitionFile takes off again.
  std::string text = "\xEF\xBB\xBF";
  for (const auto& [key, value] : options) text += key + "=" + value + "\r\n";
  for (const TImportRow& row : iSettings.Rows) {
    if (!IsMapped(row)) continue;
    text += row.Field + "=" + row.Column;
    // Tables get the tab even when Fixed is empty; ApplyDefinitionFile splits column and fixed
    // text at it.
    if (kind.TableRows) text += "\t" + row.Fixed;
    text += "\r\n";
  }
  return text;
}

void ApplyDefinitionFile(std::string_view iBytes, TImportSettings& ioSettings) {
  // If the mark stayed, it would become part of the first key, and that option would not be found.
  if (iBytes.substr(0, 3) == "\xEF\xBB\xBF") iBytes.remove_prefix(3);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& line : TextLines(iBytes)) {
    // Splits at the first '=', so a value may contain further ones. Lines without '=' are ignored.
    const auto at = line.find('=');
    if (at == std::string::npos) continue;
    pairs.emplace_back(line.substr(0, at), line.substr(at + 1));
  }
  auto find = [&](std::string_view iKey) -> const std::string* {
    // If a key occurs more than once, the first line counts.
    for (const auto& [key, value] : pairs)
      if (Same(key, iKey)) return &value;
    return nullptr;
  };
  const TImportKindRow& kind = ImportKindRow(ioSettings.Kind);
  ioSettings.Values.resize(kind.Options.size());
  for (std::size_t i = 0; i < kind.Options.size(); ++i) {
    const TImportOption& o = kind.Options[i];
    const std::string* value = find(o.Key);
    std::string& out = ioSettings.Values[i];
    if (o.Type == otCheck) {
      // An option missing from the file does not fall back to its default: a check is switched
      // off, a number becomes 0 and a text empty.
      out = BoolToText(value && TextToBool(*value));
    } else if (o.Type == otNumber) {
      int n = 0;
      if (!value || !TryTextToInt(*value, n)) n = 0;
      // Limits the number to 0 through 1000, so "5000" is stored as "1000" and text that is no
      // number as "0".
      out = std::to_string(std::clamp(n, 0, 1000));
    } else {
      out = value ? *value : std::string();
    }
  }
  for (TImportRow& row : ioSettings.Rows) {
    const std::string* value = find(row.Field);
    // Unlike options, a row the file does not mention keeps its present mapping, as does one whose
    // choice is not valid for this kind.
    if (!value) continue;
    std::string column = *value, fixed;
    if (kind.TableRows) {
      const auto tab = column.find('\t');
      if (tab != std::string::npos) {
        fixed = column.substr(tab + 1);
        column.resize(tab);
      }
    }
    // A table's value (it carries a tab) names no choice of the other kinds.
    const std::string choice = ImportColumnOf(ioSettings.Kind, column);
    if (choice.empty()) continue;
    row.Column = choice;
    // The fixed text is taken over only with the matching choice, the same rule that
    // ImportColumnChosen keeps.
    row.Fixed = choice == kImportFixed ? fixed : std::string();
  }
}

// ---- files of the repository ----

bool HasWildcard(std::string_view iPath) { return iPath.find_first_of("*?") != std::string_view::npos; }

bool MatchesWildcard(std::string_view iName, std::string_view iPattern) {
  // Greedy with one point to come back to: linear enough for file names.
  std::size_t n = 0, p = 0, star = std::string_view::npos, back = 0;
  auto same = [](char a, char b) { return Same(std::string_view(&a, 1), std::string_view(&b, 1)); };
  while (n < iName.size()) {
    // The pattern's '*' is excluded from the literal comparison, so that it reaches the next
    // branch even when the name itself contains a '*'.
    if (p < iPattern.size() && (iPattern[p] == '?' || (iPattern[p] != '*' && same(iPattern[p], iName[n])))) {
      ++n;
      ++p;
    } else if (p < iPattern.size() && iPattern[p] == '*') {
      // Lets the star match nothing at first and remembers where to resume if that fails.
      star = p++;
      back = n;
    } else if (star != std::string_view::npos) {
      // After a mismatch the latest star takes one more character and matching restarts behind it:
      // with "*.csv" and "data1.csv" the star grows until it covers "data1".
      p = star + 1;
      n = ++back;
    } else {
      return false;
    }
  }
  while (p < iPattern.size() && iPattern[p] == '*') ++p;
  // The name is used up here; it matches if nothing but stars was left of the pattern, so "a*"
  // matches "a" but "a?" does not.
  return p == iPattern.size();
}

void SplitRepositoryPath(std::string_view iPath, std::string& oFolder, std::string& oName) {
  // Both kinds of slash are brought to one form first, so a single search finds the last
  // separator: "in/2024/a.csv" gives folder "in\2024" and name "a.csv". Without a separator the
  // folder is empty, and after a closing one the name is.
  const std::string path = SlashToBackslash(iPath);
  const auto at = path.rfind('\\');
  if (at == std::string::npos) {
    oFolder.clear();
    oName = path;
    return;
  }
  oFolder = path.substr(0, at);
  oName = path.substr(at + 1);
}

}  // namespace zelq::client
