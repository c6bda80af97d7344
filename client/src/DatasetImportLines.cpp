/*
 * Builds the line lists of the dimension, table and tree import commands, and the tab-separated
 * text that can be sent as their file. The import functions write fixed option lines first, then
 * match each mapping's source name against the source fields and write the field's position as
 * COLUMNn. TransferLines writes a table's field names and records in field order, so the positions
 * fit the text as long as iFields names the same fields in the same order. Values that come from
 * outside go through OneLine where they enter a command, because a line break inside a value would
 * split the line.
 */
#include "zelq/client/DatasetImportLines.h"

#include <algorithm>

namespace zelq::client {

namespace {

// A value that stays on its line: each control character a blank, a CR LF pair one blank.
std::string OneLine(std::string_view iText) {
  std::string s;
  s.reserve(iText.size());
  for (std::size_t i = 0; i < iText.size(); ++i) {
    // Without the unsigned cast, bytes from 0x80 up, as in UTF-8 text, could compare as negative
    // and be blanked as if below 0x20.
    const auto c = static_cast<unsigned char>(iText[i]);
    // Only the CR is skipped; the LF after it then gives the single blank. "a\r\nb" becomes "a b",
    // while "a\rb" also becomes "a b" through the lone CR.
    if (c == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') continue;
    s += c < 0x20 || c == 0x7F ? ' ' : char(c);
  }
  return s;
}

// True exactly when OneLine would alter the text. The two tests have to stay the same, or
// TransferLines would let a control character through.
bool NeedsOneLine(std::string_view iText) {
  return std::any_of(iText.begin(), iText.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// Raises ASCII letters only, so the bytes of multi-byte UTF-8 characters stay intact.
std::string Upper(std::string_view iText) {
  std::string s(iText);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Ignores ASCII case and blanks or tabs at both ends, so " Region" equals "REGION". Blanks inside
// a name count, and two blank names are equal.
bool SameName(std::string_view a, std::string_view b) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  };
  a = trim(a);
  b = trim(b);
  // The size test must come first: this form of std::equal reads b for the whole length of a.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return low(x) == low(y);
         });
}

// Column n (from 1) of the source field, 0 when it is none.
int Column(const std::vector<std::string>& iFields, std::string_view iSource) {
  // With duplicate field names the first one wins. Positions start at 1 so that 0 is free to mean
  // "none" and callers can test the result directly.
  for (std::size_t i = 0; i < iFields.size(); ++i)
    if (SameName(iFields[i], iSource)) return int(i) + 1;
  return 0;
}

std::string Bool(bool iValue) { return iValue ? "True" : "False"; }
std::string Br(std::string_view iKey, std::string_view iValue) {
  return std::string(iKey) + "=[" + OneLine(iValue) + "]";
}

// A mapping whose source is not among the fields is left out without notice. With fields Id and
// Name, a mapping from "name" to "Caption" gives CAPTION=[COLUMN2].
void AddKeyMappings(TLines& ioLines, const std::vector<TImportMapping>& iMappings,
                    const std::vector<std::string>& iFields) {
  for (const TImportMapping& m : iMappings)
    if (const int n = Column(iFields, m.Source))
      ioLines.push_back(OneLine(Upper(m.Target)) + "=[COLUMN" + std::to_string(n) + "]");
}

// Here the target is a bracketed name after iWord instead of the key itself: word FIELD, target
// "Amount" and the third field give FIELD=[AMOUNT].[COLUMN3].
void AddNamedMappings(TLines& ioLines, const char* iWord, const std::vector<TImportMapping>& iMappings,
                      const std::vector<std::string>& iFields) {
  for (const TImportMapping& m : iMappings)
    if (const int n = Column(iFields, m.Source))
      ioLines.push_back(std::string(iWord) + "=[" + OneLine(Upper(m.Target)) + "].[COLUMN" + std::to_string(n) + "]");
}

}  // namespace

// Splits at the first tab, so further tabs stay in the second part. Lines without a tab, empty
// ones included, are skipped, and the result can be shorter than iLines.
std::vector<TImportMapping> ParseImportMapping(const std::vector<std::string>& iLines) {
  std::vector<TImportMapping> list;
  for (const std::string& line : iLines) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    list.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return list;
}

// The separator, header and quoting options describe what TransferLines writes: tabs, one line of
// names, no quotes. A change to either side needs the same change in the other, here and in the
// table and tree imports.
TLines ImportDimensionLines(const TDimensionImport& iImport, const std::vector<std::string>& iFields,
                            std::string_view iFile) {
  TLines lines{"IMPORT DIMENSION",
               "ADJUST=" + Bool(iImport.Adjust),
               "CLEAR=" + Bool(iImport.Clear),
               "CODING=[UTF8]",
               Br("DIMENSION", iImport.Dimension),
               Br("EMPTYITEM", iImport.EmptyItem),
               "FIELDSEPARATOR=[Tabulator]",
               Br("FILE", iFile),
               "HEADERS=1",
               "QUOTED=False"};
  AddKeyMappings(lines, iImport.Fields, iFields);
  return lines;
}

// Dimension mappings are written before field mappings, each group in its given order. The
// rounding value is brought into range on the way.
TLines ImportTableLines(const TTableImport& iImport, const std::vector<std::string>& iFields, std::string_view iFile) {
  TLines lines{"IMPORT TABLE",
               "ADD=" + Bool(iImport.AddNumbers),
               "ADJUST=" + Bool(iImport.Adjust),
               "CLEAR=" + Bool(iImport.Clear),
               "CREATEITEMS=" + Bool(iImport.CreateItems),
               "CODING=[UTF8]",
               Br("TABLE", iImport.Table),
               Br("EMPTYITEM", iImport.EmptyItem),
               "FIELDSEPARATOR=[Tabulator]",
               Br("FILE", iFile),
               "HEADERS=1",
               "QUOTED=False",
               "ROUND=" + std::to_string(ClampImportRound(iImport.Round))};
  AddNamedMappings(lines, "DIMENSION", iImport.Dimensions, iFields);
  AddNamedMappings(lines, "FIELD", iImport.Fields, iFields);
  return lines;
}

TLines ImportTreeLines(const TTreeImport& iImport, const std::vector<std::string>& iFields, std::string_view iFile) {
  const std::size_t eq = iImport.Tree.find('=');
  // Tree holds "dimension=tree", cut at the first '='. Without one, eq is npos and the whole text
  // becomes the dimension.
  const std::string dimension = iImport.Tree.substr(0, eq);
  // The npos test is needed because npos + 1 wraps to 0, and substr would then return the whole
  // text as the tree name.
  const std::string tree = eq == std::string::npos ? std::string() : iImport.Tree.substr(eq + 1);
  TLines lines{"IMPORT TREE",
               "ADJUST=" + Bool(iImport.Adjust),
               "CODING=[UTF8]",
               "CREATEITEMS=" + Bool(iImport.CreateItems),
               Br("DIMENSION", dimension),
               "EDITITEMS=" + Bool(iImport.EditItems),
               "FIELDSEPARATOR=[Tabulator]",
               Br("FILE", iFile),
               "HEADERS=1",
               "IGNOREERRORS=" + Bool(iImport.IgnoreErrors),
               "QUOTED=False",
               "TOP=" + OneLine(iImport.Top),
               Br("TREE", tree)};
  AddKeyMappings(lines, iImport.Fields, iFields);
  return lines;
}

// Clamps while the value is still a long long, so narrowing to int cannot change it: 5000000000
// gives 8 and -7 gives -1.
int ClampImportRound(long long iRound) { return int(std::clamp<long long>(iRound, -1, 8)); }

std::string TransferFileName(std::string_view iGuid) { return "Temp\\" + std::string(iGuid) + ".txt"; }

// The first line holds the field names, followed by one line per record, so a table without
// records still gives its header line.
std::vector<std::string> TransferLines(const TCommandTable& iTable) {
  std::vector<std::string> lines;
  lines.reserve(std::size_t(iTable.RecordCount()) + 1);
  std::string line, scratch;
  for (std::size_t i = 0; i < iTable.Fields().size(); ++i) {
    if (i) line += '\t';
    line += OneLine(iTable.Fields()[i].Name);
  }
  lines.push_back(line);
  const int fields = iTable.FieldCount();
  for (int r = 0; r < iTable.RecordCount(); ++r) {
    line.clear();
    for (int f = 0; f < fields; ++f) {
      // The tab is written before the null test. A null thus leaves an empty cell and the later
      // columns keep their positions: A, null, C gives "A\t\tC".
      if (f) line += '\t';
      if (iTable.IsNull(r, f)) continue;
      // The view may lie in scratch, which the next call reuses, so it has to be appended before
      // the loop goes on.
      const std::string_view v = iTable.AsText(r, f, scratch);
      if (NeedsOneLine(v))
        line += OneLine(v);
      else
        line += v;
    }
    lines.push_back(line);
  }
  return lines;
}

// Wraps the header line and the records alike as TEXT= lines, after the command and file lines
// that the extra 2 in the reserve allows for.
TLines TransferFileRequest(std::string_view iFile, const TCommandTable& iTable) {
  std::vector<std::string> text = TransferLines(iTable);
  TLines lines;
  lines.reserve(text.size() + 2);
  lines.push_back("SET FILE");
  lines.push_back(Br("FILE", iFile));
  for (std::string& l : text) lines.push_back("TEXT=" + std::move(l));
  return lines;
}

}  // namespace zelq::client
