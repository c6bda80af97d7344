#include "zelq/client/AdminLines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "zelq/client/CommandTable.h"
#include "zelq/client/FilterLines.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

namespace {

std::string Join(const TStringArray& iParts, std::string_view iSeparator) {
  std::string text;
  for (std::size_t i = 0; i < iParts.size(); ++i) {
    if (i) text += iSeparator;
    text += iParts[i];
  }
  return text;
}

// The lines of a memo: CR LF, a lone LF or a lone CR end a line.
TStringArray Lines(std::string_view iText) {
  TStringArray lines;
  std::string line;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Upper(std::string_view iText) {
  std::string s(iText);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

std::string Lower(std::string_view iText) {
  std::string s(iText);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool Is(std::string_view iKind, std::initializer_list<std::string_view> iKinds) {
  return std::find(iKinds.begin(), iKinds.end(), iKind) != iKinds.end();
}

}  // namespace

// ---- list texts ----

std::string BracketListToLines(std::string_view iText) {
  TStringArray parts, lines;
  ParseCommaList(iText, parts);
  for (const std::string& part : parts)
    if (std::string name = Trim(part); !name.empty()) lines.push_back(std::move(name));
  return Join(lines, "\r\n");
}

std::string LinesToBracketList(std::string_view iText) {
  TStringArray names;
  for (const std::string& line : Lines(iText))
    if (std::string name = Trim(line); !name.empty()) names.push_back("[" + name + "]");
  return Join(names, ",");
}

std::string AttributesToLines(std::string_view iText) {
  TParseArray parts;
  ParseDotCommaList(iText, parts);
  TStringArray lines;
  for (const TStringArray& part : parts)
    if (part.size() == 2) lines.push_back(part[0] + "=" + part[1]);
  return Join(lines, "\r\n");
}

std::string LinesToAttributes(std::string_view iText) {
  TStringArray pairs;
  for (const std::string& line : Lines(iText)) {
    std::string name, value;
    SplitAtChar(line, '=', name, value);
    name = Trim(name);
    value = Trim(value);
    if (!name.empty() && !value.empty()) pairs.push_back("[" + name + "].[" + value + "]");
  }
  return Join(pairs, ",");
}

// ---- names ----

bool IsNameKey(char32_t iChar) {
  return iChar == U'=' || iChar == U'[' || iChar == U']' || iChar == U'\t' || iChar == U'\r' || iChar == U'\n';
}

std::string WithoutNameKeys(std::string_view iText) {
  // These are all ASCII, so no byte of a longer UTF-8 sequence is ever taken for one.
  std::string text;
  text.reserve(iText.size());
  for (const char c : iText)
    if (!IsNameKey(char32_t(static_cast<unsigned char>(c)))) text += c;
  return text;
}

// ---- objects and their owners ----

const TAdminKind& AdminKind(TAdminKindId iKind) {
  static const std::array<TAdminKind, akAdminKindCount> kKinds = {{
      {"DIMENSION", "DIMENSIONS", "Dimension", {}},
      {"ITEM", "ITEMS", "Item", {"DIMENSION"}},
      {"TREE", "TREES", "Tree", {"DIMENSION"}},
      {"SUBTREE", "SUBTREES", "Subtree", {"DIMENSION", "TREE"}},
      {"TABLE", "TABLES", "Table", {}},
      {"SUBTABLE", "SUBTABLES", "Subtable", {"TABLE"}},
      {"LINK", "LINKS", "Link", {}},
      {"DISTRIBUTION", "DISTRIBUTIONS", "Distribution", {"DIMENSION"}},
      {"CALCULATION", "CALCULATIONS", "Calculation", {}},
      {"STEP", "STEPS", "Step", {"CALCULATION"}},
      {"SCRIPT", "SCRIPTS", "Script", {}},
      {"USER", "USERS", "User", {}},
      {"ROLE", "ROLES", "Role", {}},
  }};
  return kKinds[std::size_t(iKind)];
}

std::string NameLine(std::string_view iWord, std::string_view iName) {
  return std::string(iWord) + "=[" + std::string(iName) + "]";
}

TLines OwnerLines(const TAdminKind& iKind, const std::vector<std::string>& iOwners) {
  TLines lines;
  for (std::size_t i = 0; i < iKind.Owners.size(); ++i)
    lines.push_back(NameLine(iKind.Owners[i], i < iOwners.size() ? iOwners[i] : std::string()));
  return lines;
}

namespace {

TLines Head(const std::string& iCommand, const TAdminKind& iKind, const std::vector<std::string>& iOwners) {
  TLines lines{iCommand};
  for (std::string& line : OwnerLines(iKind, iOwners)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

TLines ListRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners) {
  return Head("SHOW " + iKind.Plural, iKind, iOwners);
}

TLines RecordRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners, std::string_view iName) {
  TLines lines = Head("SHOW " + iKind.Word, iKind, iOwners);
  lines.push_back(NameLine(iKind.Word, iName));
  return lines;
}

TLines DeleteRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners,
                     const std::vector<std::string>& iNames) {
  TLines lines = Head("DELETE " + iKind.Word, iKind, iOwners);
  for (const std::string& name : iNames) lines.push_back(NameLine(iKind.Word, name));
  return lines;
}

TLines EditCellRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners, std::string_view iName,
                       std::string_view iLine) {
  TLines lines = Head("EDIT " + iKind.Word, iKind, iOwners);
  lines.push_back(NameLine(iKind.Word, iName));
  lines.emplace_back(iLine);
  return lines;
}

std::string CellLine(std::string_view iParameter, std::string_view iText, bool iFlag) {
  const std::string parameter = Upper(iParameter);
  if (iFlag) return parameter + "=" + BoolToText(TextToBool(iText));
  return NameLine(parameter, Trim(iText));
}

// ---- copy dialogs ----

const TCopyRow& CopyRow(TCopyKind iKind) {
  static const std::array<TCopyRow, ckCopyKindCount> kRows = {{
      {akTree, "DatabaseCopyTreeForm", "Copy Tree"},
      {akSubtree, "DatabaseCopySubtreeForm", "Copy Subtree"},
      {akSubtable, "DatabaseCopySubtableForm", "Copy Subtable"},
      {akDistribution, "DatabaseCopyDistributionForm", "Copy Distribution"},
      {akCalculation, "DatabaseCopyCalculationForm", "Copy Calculation"},
      {akStep, "DatabaseCopyStepForm", "Copy Step"},
      {akScript, "DatabaseCopyScriptForm", "Copy Script"},
      {akRole, "DatabaseCopyRoleForm", "Copy Role"},
      {akUser, "DatabaseCopyUserForm", "Copy User"},
  }};
  return kRows[std::size_t(iKind)];
}

TLines CopyRequest(TCopyKind iKind, const std::vector<std::string>& iOwners, std::string_view iSource,
                   std::string_view iCopy, int iDateOffset, std::string_view iPassword) {
  const TAdminKind& kind = AdminKind(CopyRow(iKind).Kind);
  TLines lines{"COPY " + kind.Word};
  if (iKind == ckDistribution) lines.push_back("DATEOFFSET=" + std::to_string(iDateOffset));
  for (std::string& line : OwnerLines(kind, iOwners)) lines.push_back(std::move(line));
  lines.push_back(NameLine(kind.Word, iSource));
  lines.push_back(NameLine("COPY", iCopy));
  if (iKind == ckUser) lines.push_back("PASSWORD=" + std::string(iPassword));
  return lines;
}

// ---- dimensions and the "Create several" windows ----

TLines DimensionRequest(bool iNew, std::string_view iOld, const TDimensionTexts& iTexts) {
  TLines lines;
  if (iNew) {
    lines = {"CREATE DIMENSION", NameLine("DIMENSION", iTexts.Name)};
  } else {
    lines = {"EDIT DIMENSION", NameLine("DIMENSION", iOld), NameLine("NAME", iTexts.Name)};
  }
  for (std::size_t i = 0; i < std::size_t(kCaptionCount); ++i)
    lines.push_back(NameLine("CAPTION" + std::to_string(i + 1), i < iTexts.Captions.size() ? iTexts.Captions[i] : ""));
  for (std::size_t i = 0; i < iTexts.CaptionTexts.size() && i < std::size_t(kCaptionCount); ++i)
    lines.push_back(NameLine("CAPTIONTEXT" + std::to_string(i + 1), iTexts.CaptionTexts[i]));
  lines.push_back("STANDARDATTRIBUTE=" + LinesToBracketList(iTexts.Attributes));
  return lines;
}

TLines NamedRequest(const TAdminKind& iKind, const std::vector<std::string>& iOwners, bool iNew, std::string_view iOld,
                    std::string_view iName, const std::vector<std::string>& iCaptions) {
  TLines lines = Head((iNew ? "CREATE " : "EDIT ") + iKind.Word, iKind, iOwners);
  if (iNew) {
    lines.push_back(NameLine(iKind.Word, iName));
  } else {
    lines.push_back(NameLine(iKind.Word, iOld));
    lines.push_back(NameLine("NAME", iName));
  }
  for (std::size_t i = 0; i < std::size_t(kCaptionCount); ++i)
    lines.push_back(NameLine("CAPTION" + std::to_string(i + 1), i < iCaptions.size() ? iCaptions[i] : ""));
  return lines;
}

TLines TreeRequest(bool iNew, std::string_view iDimension, std::string_view iOld, std::string_view iName,
                   const std::vector<std::string>& iCaptions, bool iAddNewItems) {
  TLines lines = NamedRequest(AdminKind(akTree), {std::string(iDimension)}, iNew, iOld, iName, iCaptions);
  lines.push_back("ADDNEWITEMS=" + BoolToText(iAddNewItems));
  return lines;
}

const std::vector<TSeparatorRow>& SeparatorRows() {
  static const std::vector<TSeparatorRow> kRows = {
      {"MenuSeparatorTabulator", "Tabulator", "Tabulator", '\t'},
      {"MenuSeparatorSemicolon", "Semicolon", "Semicolon", ';'},
      {"MenuSeparatorComma", "Comma", "Comma", ','},
      {"MenuSeparatorVerticalLine", "Vertical Line", "VerticalLine", '|'},
      {"MenuSeparatorCirkumflex", "Cirkumflex", "Cirkumflex", '^'},
  };
  return kRows;
}

int SeparatorOfWord(std::string_view iWord) {
  for (std::size_t i = 0; i < SeparatorRows().size(); ++i)
    if (SeparatorRows()[i].Word == iWord) return int(i);
  return 0;
}

TLines NewNamesLines(std::string_view iParameter, std::string_view iText, char iSeparator) {
  TLines lines;
  for (const std::string& line : Lines(iText)) {
    if (Trim(line).empty()) continue;
    const TStringArray parts = SplitText(line, std::string(1, iSeparator), true, false);
    if (parts.empty()) continue;
    std::string out = std::string(iParameter) + "=";
    for (std::size_t i = 0; i < parts.size() && i <= std::size_t(kCaptionCount); ++i)
      out += (i ? ".[" : "[") + WithoutNameKeys(StripControlChars(parts[i])) + "]";
    lines.push_back(std::move(out));
  }
  return lines;
}

TLines CreateDimensionsRequest(std::string_view iText, char iSeparator) {
  TLines lines{"CREATE DIMENSIONS"};
  for (std::string& l : NewNamesLines("DIMENSION", iText, iSeparator)) lines.push_back(std::move(l));
  return lines;
}

TLines CreateItemsRequest(std::string_view iDimension, std::string_view iText, char iSeparator) {
  TLines lines{"CREATE ITEMS", NameLine("DIMENSION", iDimension)};
  for (std::string& l : NewNamesLines("ITEM", iText, iSeparator)) lines.push_back(std::move(l));
  return lines;
}

// ---- field names ----

std::string FieldNameCheck(const std::vector<TFieldRow>& iRows, int iRecord, std::string_view iName) {
  const std::string name = Trim(iName);
  if (name.empty()) return "Name is empty.";
  for (std::size_t r = 0; r < iRows.size(); ++r)
    if (int(r) != iRecord && (iRows[r].Sort == 2 || iRows[r].Sort == 3) && SameTrimmedText(iRows[r].Name, name))
      return "Field already exists.";
  return {};
}

// ---- tables and their fields ----

int FieldKindCode(std::string_view iKind) {
  return iKind == "Dimension" ? 1 : iKind == "Double" ? 2 : iKind == "String" ? 3 : 0;
}

std::string FieldKindWord(int iCode) {
  return iCode == 1 ? "DIMENSION" : iCode == 2 ? "DOUBLE" : iCode == 3 ? "STRING" : "";
}

TLines TableRequest(bool iNew, std::string_view iOld, std::string_view iName, const std::vector<std::string>& iCaptions,
                    const std::vector<TFieldRow>& iFields) {
  TLines lines = NamedRequest(AdminKind(akTable), {}, iNew, iOld, iName, iCaptions);
  if (!iNew) return lines;
  for (int code = 1; code <= 3; ++code)
    for (const TFieldRow& f : iFields)
      if (f.Sort == code) lines.push_back(NameLine(FieldKindWord(code), f.Name));
  return lines;
}

TLines TableFieldRequest(TFieldAction iAction, std::string_view iTable, int iCode,
                         const std::vector<std::string>& iNames, std::string_view iNew) {
  static const char* const kCommands[] = {"CREATE TABLE ", "EDIT TABLE ", "DELETE TABLE ", "MOVE TABLE ",
                                          "MOVE TABLE "};
  const std::string word = FieldKindWord(iCode);
  TLines lines{kCommands[iAction] + word, NameLine("TABLE", iTable)};
  for (const std::string& n : iNames) lines.push_back(NameLine(word, n));
  if (iAction == faRename) lines.push_back(NameLine("NAME", iNew));
  if (iAction == faUp || iAction == faDown) lines.push_back(NameLine("DIRECTION", iAction == faUp ? "UP" : "DOWN"));
  return lines;
}

int FieldInsertPosition(const std::vector<TFieldRow>& iRows, int iCode) {
  for (std::size_t i = 0; i < iRows.size(); ++i)
    if (iRows[i].Sort > iCode) return int(i);
  return int(iRows.size());
}

bool FieldCanMove(const std::vector<TFieldRow>& iRows, int iRow, bool iUp) {
  const int other = iUp ? iRow - 1 : iRow + 1;
  if (iRow < 0 || iRow >= int(iRows.size()) || other < 0 || other >= int(iRows.size())) return false;
  return iRows[std::size_t(iRow)].Sort == iRows[std::size_t(other)].Sort;
}

std::vector<std::string> NewFieldNames(const std::vector<TFieldRow>& iRows, const std::vector<std::string>& iNames) {
  std::vector<std::string> taken, added;
  for (const TFieldRow& r : iRows)
    if (r.Sort == 2 || r.Sort == 3) taken.push_back(r.Name);
  for (const std::string& n : iNames) {
    const bool known =
        std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return SameTrimmedText(t, n); });
    if (known) continue;
    taken.push_back(n);
    added.push_back(n);
  }
  return added;
}

// ---- links ----

std::vector<TLinkRow> LinkSourceRows(const std::vector<TLinkField>& iFields) {
  std::vector<TLinkRow> rows;
  for (const TLinkField& f : iFields) {
    if (f.Kind != "Dimension" && f.Kind != "Double") continue;
    const bool dimension = f.Kind == "Dimension";
    rows.push_back({dimension, f.Name, f.Group, dimension ? kLinkSum : kLinkNone, {}});
  }
  return rows;
}

std::vector<std::string> MatchLinkDestination(std::vector<TLinkRow>& ioRows, const std::vector<TLinkField>& iFields) {
  for (TLinkRow& r : ioRows) {
    r.Destination = r.Dimension ? kLinkSum : kLinkNone;
    r.Fixed.clear();
  }
  auto first = [&](bool iDimension, auto iMatches) -> TLinkRow* {
    for (TLinkRow& r : ioRows)
      if (r.Dimension == iDimension && iMatches(r)) return &r;
    return nullptr;
  };
  std::vector<std::string> numbers;
  for (const TLinkField& f : iFields) {
    if (f.Kind == "Dimension") {
      TLinkRow* row = first(true, [&](const TLinkRow& r) { return SameTrimmedText(r.Source, f.Name); });
      if (!row && f.Group != "Custom")
        row = first(true, [&](const TLinkRow& r) { return SameTrimmedText(r.Group, f.Group); });
      if (row) row->Destination = kLinkAdopt;
    } else if (f.Kind == "Double") {
      numbers.push_back(f.Name);
      if (TLinkRow* row = first(false, [&](const TLinkRow& r) { return SameTrimmedText(r.Source, f.Name); }))
        row->Destination = f.Name;
    }
  }
  return numbers;
}

TLines CreateLinkRequest(std::string_view iName, const std::vector<std::string>& iCaptions, std::string_view iSource,
                         std::string_view iDestination, bool iDerivation, const std::vector<TLinkRow>& iRows) {
  TLines lines = NamedRequest(AdminKind(akLink), {}, true, {}, iName, iCaptions);
  lines.push_back(NameLine("SOURCE", iSource));
  lines.push_back(NameLine("DESTINATION", iDestination));
  lines.push_back("DERIVATION=" + BoolToText(iDerivation));
  for (const TLinkRow& r : iRows) {
    if (r.Dimension && r.Destination == kLinkFixed)
      lines.push_back(NameLine("FIXED", r.Source) + ".[" + r.Fixed + "]");
    else if (r.Dimension && r.Destination == kLinkSum)
      lines.push_back(NameLine("SUM", r.Source));
    else if (!r.Dimension && r.Destination != kLinkNone)
      lines.push_back(NameLine("FIELD", r.Source) + ".[" + r.Destination + "]");
  }
  return lines;
}

// ---- usage of dimensions and items ----

TLines DimensionTablesRequest(const std::vector<std::string>& iDimensions) {
  return SelectedRequest("SHOW DIMENSION TABLES", "DIMENSION", iDimensions);
}

TLines ItemTablesRequest(std::string_view iDimension, const std::vector<std::string>& iItems) {
  TLines lines{"SHOW ITEM TABLES", NameLine("DIMENSION", iDimension)};
  for (const std::string& i : iItems) lines.push_back(NameLine("ITEM", i));
  return lines;
}

// ---- subtree members ----

TLines SubtreeItemsRequest(std::string_view iDimension, std::string_view iTree, std::string_view iSubtree,
                           const std::vector<std::pair<std::string, std::string>>& iMembers) {
  TLines lines{"SET SUBTREE ITEMS", NameLine("DIMENSION", iDimension), NameLine("TREE", iTree),
               NameLine("SUBTREE", iSubtree)};
  for (const auto& [type, name] : iMembers)
    if (type == "Sum" || type == "Item") lines.push_back(NameLine(type == "Sum" ? "SUM" : "ITEM", name));
  return lines;
}

std::vector<int> MoveSelected(int iCount, std::vector<int> iSelected, bool iUp) {
  std::vector<int> order(std::size_t(std::max(iCount, 0)));
  for (int i = 0; i < iCount; ++i) order[std::size_t(i)] = i;
  std::sort(iSelected.begin(), iSelected.end());
  iSelected.erase(std::unique(iSelected.begin(), iSelected.end()), iSelected.end());
  auto at = [&order](int iOld) { return int(std::find(order.begin(), order.end(), iOld) - order.begin()); };
  if (iUp) {
    for (int old : iSelected)
      if (const int p = at(old); p > 0 && p < iCount) std::swap(order[std::size_t(p)], order[std::size_t(p - 1)]);
  } else {
    for (auto it = iSelected.rbegin(); it != iSelected.rend(); ++it)
      if (const int p = at(*it); p >= 0 && p + 1 < iCount) std::swap(order[std::size_t(p)], order[std::size_t(p) + 1]);
  }
  return order;
}

// ---- the database manager ----

bool ManagerPageOfKind(std::string_view iKind, TManagerPage& oPage) {
  static const std::pair<std::string_view, TManagerPage> kKinds[] = {
      {"Calculation", mpCalculations},
      {"HeaderCalculations", mpCalculations},
      {"Dimension", mpDimensions},
      {"HeaderDimensions", mpDimensions},
      {"HeaderDimensionsCustom", mpDimensions},
      {"HeaderDimensionsFixed", mpDimensions},
      {"File", mpFiles},
      {"HeaderScripts", mpScripts},
      {"Script", mpScripts},
      {"HeaderTables", mpTables},
      {"Table", mpTables},
      {"Link", mpLinks},
      // Both the singular of a node and the plural of a header open the role page.
      {"Role", mpRoles},
      {"Roles", mpRoles},
      {"User", mpUsers},
  };
  for (const auto& [kind, page] : kKinds)
    if (kind == iKind) {
      oPage = page;
      return true;
    }
  return false;
}

namespace {

const TAdminKind* PageKind(TManagerPage iPage) {
  static const TAdminKindId kKinds[] = {akDimension, akTable, akLink, akCalculation, akScript, akUser, akRole};
  return iPage < mpFiles ? &AdminKind(kKinds[iPage]) : nullptr;
}

}  // namespace

TLines ManagerListRequest(TManagerPage iPage) {
  if (const TAdminKind* kind = PageKind(iPage)) return {"SHOW " + kind->Plural};
  return {"SHOW FILES"};
}

TLines ManagerRecordRequest(TManagerPage iPage, std::string_view iName) {
  if (const TAdminKind* kind = PageKind(iPage)) return RecordRequest(*kind, {}, iName);
  return {};
}

TLines SelectedRequest(std::string_view iCommand, std::string_view iWord, const std::vector<std::string>& iNames) {
  TLines lines{std::string(iCommand)};
  for (const std::string& name : iNames) lines.push_back(NameLine(iWord, name));
  return lines;
}

std::string ManagerCellLine(std::string_view iParameter, std::string_view iText, bool iFlag) {
  if (iParameter == "StandardAttributes") return "STANDARDATTRIBUTE=" + LinesToBracketList(iText);
  if (iParameter == "Attributes") return "ATTRIBUTE=" + LinesToAttributes(iText);
  return CellLine(iParameter, iText, iFlag);
}

long long FileKilobytes(double iBytes) { return std::llrint(std::nearbyint(iBytes / 1000.0)); }

// ---- the database objects pane ----

bool IsHeaderKind(std::string_view iKind) {
  return Is(iKind, {"HeaderDimensions", "HeaderDimensionsCustom", "HeaderDimensionsFixed", "HeaderTables",
                    "HeaderCalculations", "HeaderScripts"});
}

bool IsObjectKind(std::string_view iKind) {
  return Is(iKind, {"Dimension", "Tree", "Subtree", "Distribution", "Table", "Double", "String", "Subtable",
                    "Calculation", "Script"});
}

const std::vector<std::string>& PaneMenuItems() {
  static const std::vector<std::string> kItems = {
      "New",        "Edit",          "Clean",     "Empty", "Delete",   "-Up",           "Down",
      "-Subtables", "Visual Script", "Items",     "Trees", "Subtrees", "Distributions", "Filters",
      "Steps",      "-Preview",      "Structure", "Input", "-Import",  "Text",          "Run"};
  return kItems;
}

bool PaneItemShown(std::string_view iItem, const TDatabaseNode& iNode) {
  const std::string_view k = iNode.Kind;
  if (iItem == "New") return IsHeaderKind(k);
  if (iItem == "Edit" || iItem == "Delete") return IsObjectKind(k);
  if (iItem == "Clean" || iItem == "Empty") return Is(k, {"Dimension", "Table"});
  if (iItem == "Up" || iItem == "Down")
    return (k == "Dimension" && !iNode.Owner.empty()) || Is(k, {"Double", "String"});
  if (Is(iItem, {"Subtables", "Visual Script", "Preview", "Structure", "Input"})) return k == "Table";
  if (iItem == "Items") return Is(k, {"Dimension", "Distribution", "Subtable", "Subtree", "Tree"});
  if (iItem == "Trees" || iItem == "Distributions") return k == "Dimension";
  if (iItem == "Subtrees") return k == "Tree";
  if (iItem == "Filters" || iItem == "Steps") return k == "Calculation";
  if (iItem == "Import") return Is(k, {"Dimension", "Distribution", "Tree", "Table"});
  if (iItem == "Text") return k == "Script";
  if (iItem == "Run") return Is(k, {"Calculation", "Script"});
  return false;
}

bool PaneRequest(std::string_view iItem, const TDatabaseNode& iNode, TPaneRequest& oRequest) {
  const std::string_view k = iNode.Kind;
  const std::string& name = iNode.Name;
  const std::string& owner = iNode.Owner;
  oRequest = {};
  if (iItem == "Clean" || iItem == "Empty") {
    const bool clean = iItem == "Clean";
    if (k == "Dimension")
      oRequest = {clean ? "Delete unused items?" : "Delete all items?",
                  {clean ? "CLEAN DIMENSION" : "CLEAR DIMENSION", NameLine("DIMENSION", name)}};
    else if (k == "Table")
      oRequest = {clean ? "Delete empty records?" : "Delete all records?",
                  {clean ? "CLEAN TABLE" : "CLEAR TABLE", NameLine("TABLE", name)}};
    else
      return false;
    return true;
  }
  if (iItem == "Delete") {
    if (k == "Dimension" && !owner.empty())
      oRequest = {"Delete table dimension?",
                  {"DELETE TABLE DIMENSION", NameLine("TABLE", owner), NameLine("DIMENSION", name)}};
    else if (k == "Double" || k == "String")
      oRequest = {"Delete field?", {"DELETE TABLE " + Upper(k), NameLine("TABLE", owner), NameLine(Upper(k), name)}};
    else if (k == "Subtree")
      oRequest = {"Delete subtree?",
                  {"DELETE SUBTREE", NameLine("DIMENSION", iNode.OwnerOwner), NameLine("TREE", owner),
                   NameLine("SUBTREE", name)}};
    else if (Is(k, {"Dimension", "Calculation", "Script", "Table"}))
      oRequest = {"Delete " + Lower(k) + "?", {"DELETE " + Upper(k), NameLine(Upper(k), name)}};
    else if (Is(k, {"Distribution", "Tree"}))
      oRequest = {"Delete " + Lower(k) + "?",
                  {"DELETE " + Upper(k), NameLine("DIMENSION", owner), NameLine(Upper(k), name)}};
    else if (k == "Subtable")
      oRequest = {"Delete subtable?", {"DELETE SUBTABLE", NameLine("TABLE", owner), NameLine("SUBTABLE", name)}};
    else
      return false;
    return true;
  }
  if (iItem == "Up" || iItem == "Down") {
    const std::string direction = "DIRECTION=" + std::string(iItem);
    if (k == "Dimension" && !owner.empty())
      oRequest.Lines = {"MOVE TABLE DIMENSION", NameLine("TABLE", owner), NameLine("DIMENSION", name), direction};
    else if (k == "Double" || k == "String")
      oRequest.Lines = {"MOVE TABLE " + Upper(k), NameLine("TABLE", owner), NameLine(Upper(k), name), direction};
    else
      return false;
    return true;
  }
  return false;
}

TLines FieldRenameRequest(const TDatabaseNode& iField, std::string_view iNew) {
  const std::string word = Upper(iField.Kind);
  return {"EDIT TABLE " + word, NameLine("TABLE", iField.Owner), NameLine(word, iField.Name), NameLine("NAME", iNew)};
}

std::string PaneDoubleClickItem(std::string_view iKind) {
  if (Is(iKind, {"Dimension", "Distribution", "Subtable", "Subtree", "Tree"})) return "Items";
  if (Is(iKind, {"Double", "String"})) return "Edit";
  if (iKind == "Script") return "Text";
  if (iKind == "Table") return "Preview";
  return {};
}

bool PaneWindow(std::string_view iItem, const TDatabaseNode& iNode, TPaneWindow& oWindow) {
  const std::string& k = iNode.Kind;
  const std::string &name = iNode.Name, &owner = iNode.Owner, &owner2 = iNode.OwnerOwner;
  struct TRow {
    std::string_view Item;
    std::vector<std::string_view> Kinds;
    std::string Window;
    std::vector<std::string> Names;
    int Reload;  // 0 never, 1 on OK, 2 always
  };
  const TRow rows[] = {
      {"New", {"HeaderCalculations"}, "DatabaseCalculationForm.LoadNewCalculation", {}, 1},
      {"New",
       {"HeaderDimensions", "HeaderDimensionsCustom", "HeaderDimensionsFixed"},
       "DatabaseDimensionForm.LoadNewDimension",
       {},
       1},
      {"New", {"HeaderScripts"}, "DatabaseScriptForm.LoadNewScript", {}, 1},
      {"New", {"HeaderTables"}, "DatabaseTableForm.LoadNewTable", {}, 1},
      {"Edit", {"Calculation"}, "DatabaseCalculationForm.LoadEditCalculation", {name}, 1},
      {"Edit", {"Script"}, "DatabaseScriptForm.LoadEditScript", {name}, 1},
      {"Edit", {"Table"}, "DatabaseTableForm.LoadEditTable", {name}, 1},
      {"Edit", {"Dimension"}, "DatabaseDimensionForm.LoadEditDimension", {name}, 1},
      {"Edit", {"Distribution"}, "DatabaseDistributionForm.LoadEditDistribution", {owner, name}, 1},
      {"Edit", {"Subtable"}, "DatabaseSubtableForm.LoadEditSubtable", {owner, name}, 1},
      {"Edit", {"Subtree"}, "DatabaseSubtreeForm.LoadEditSubtree", {owner2, owner, name}, 1},
      {"Edit", {"Tree"}, "DatabaseTreeForm.LoadEditTree", {owner, name}, 1},
      {"Subtables", {"Table"}, "DatabaseSubtablesForm.LoadTable", {name}, 2},
      {"Visual Script", {"Table"}, "EditorVisualScriptForm.LoadTable", {name}, 2},
      {"Items", {"Dimension"}, "DatabaseItemsForm.LoadDimension", {name}, 0},
      {"Items", {"Distribution"}, "DatabaseDistributionItemsForm.LoadDistribution", {owner, name}, 0},
      {"Items", {"Subtable"}, "DatabaseSubtableItemsForm.LoadSubtable", {owner, name}, 0},
      {"Items", {"Subtree"}, "DatabaseSubtreeItemsForm.LoadSubtree", {owner2, owner, name}, 0},
      {"Items", {"Tree"}, "DatabaseTreeItemsForm.LoadTree", {owner, name}, 0},
      {"Trees", {"Dimension"}, "DatabaseTreesForm.LoadDimension", {name}, 2},
      {"Subtrees", {"Tree"}, "DatabaseSubtreesForm.LoadTree", {owner, name}, 2},
      {"Distributions", {"Dimension"}, "DatabaseDistributionsForm.LoadDimension", {name}, 2},
      {"Filters", {"Calculation"}, "DatabaseCalculationFiltersForm.LoadCalculation", {name}, 0},
      {"Steps", {"Calculation"}, "DatabaseStepsForm.LoadCalculation", {name}, 0},
      {"Preview", {"Table"}, "DataPreviewForm.LoadTable", {name}, 0},
      {"Structure", {"Table"}, "DataStructureForm.LoadTable", {name}, 0},
      {"Input", {"Table"}, "DataInputForm.LoadTable", {name}, 0},
      {"Import", {"Dimension"}, "DatabaseImportDimensionForm.LoadDimension", {name}, 0},
      {"Import", {"Distribution"}, "DatabaseImportDistributionForm.LoadDistribution", {owner, name}, 0},
      {"Import", {"Table"}, "DatabaseImportTableForm.LoadTable", {name}, 0},
      {"Import", {"Tree"}, "DatabaseImportTreeForm.LoadTree", {owner, name}, 0},
      {"Text", {"Script"}, "DatabaseScriptTextForm.LoadScript", {name}, 0},
      {"Run", {"Calculation"}, "DatabaseCalculationRunForm.LoadCalculation", {name}, 0},
      {"Run", {"Script"}, "DatabaseScriptRunForm.LoadScript", {name}, 0},
  };
  for (const TRow& row : rows)
    if (row.Item == iItem && std::find(row.Kinds.begin(), row.Kinds.end(), k) != row.Kinds.end()) {
      oWindow = {row.Window, row.Names, row.Reload == 2, row.Reload == 1};
      return true;
    }
  return false;
}

}  // namespace zelq::client
