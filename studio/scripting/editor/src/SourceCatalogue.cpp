// The source window's command catalogue: what a script may call and which members the
// worksheet's component kinds offer, with the syntax the window shows and inserts.
#include <QSet>
#include <initializer_list>
#include <span>

#include "zelq/studio/SourceCodeForm.h"
#include "zelq/studio/StudioScriptLibrary.h"

namespace zelq::studio {

namespace {

// The length is passed along because a string_view need not end in a zero character.
QString Q(std::string_view iText) { return QString::fromUtf8(iText.data(), qsizetype(iText.size())); }

// A member whose syntax is more than its name.
struct TSyntax {
  // Member names keep their leading dot, which is how SyntaxOf tells them from library functions.
  // Both pointers refer to string literals, so a row owns nothing.
  const char* Name;
  const char* Syntax;
};

// The members every string list offers, in the order they are listed.
constexpr TSyntax kStrings[] = {
    {".Add", ".Add(String)"},
    {".AddDirectory", ".AddDirectory(Directory,[Filter],[Clear],[FullPath])"},
    {".Clear", ".Clear"},
    {".Count", ".Count"},
    {".Delete", ".Delete(Index)"},
    {".FromString", ".FromString(String,[Separator],[Trim],[Adjust],[DeleteEmpty])"},
    {".FromQuotedString", ".FromQuotedString(String,[Separator],[Trim],[Adjust],[DeleteEmpty])"},
    {".IndexOf", ".IndexOf(String)"},
    {".IndexOfName", ".IndexOfName(Name)"},
    {".Insert", ".Insert(Index,String)"},
    {".Line", ".Line[Index]"},
    {".LoadFromFile", ".LoadFromFile(File,[Coding])"},
    {".SaveToFile", ".SaveToFile(File,[Coding])"},
    {".Sort", ".Sort"},
    {".Text", ".Text"},
    {".Value", ".Value(Name)"},
    {".ValueFromIndex", ".ValueFromIndex(Index)"}};

// Only members that take arguments need a row here. Others of the group, such as .Clear or
// .FieldCount, are shown by their bare name.
constexpr TSyntax kCommand[] = {{".Run", ".Run([String])"},
                                {".RunNoMessage", ".RunNoMessage([String])"},
                                {".FieldIndex", ".FieldIndex(Field)"},
                                {".FieldName", ".FieldName(Index)"},
                                {".FieldType", ".FieldType(Index)"},
                                {".FieldValue", ".FieldValue(RecordIndex,Field)"},
                                {".Value", ".Value(RecordIndex,FieldIndex)"},
                                {".Base64ToFile", ".Base64ToFile(File)"}};
// Shared by "ADO Dataset" and "Local Table". The same member can read differently elsewhere:
// .Value is .Value[Field] here but .Value(RecordIndex,FieldIndex) for "Command", which is why
// syntax is looked up per group.
constexpr TSyntax kDataset[] = {{".Value", ".Value[Field]"},
                                {".ValueAsString", ".ValueAsString[Field]"},
                                {".Locate", ".Locate(Key,Value1,[Value2],[Value3],[Value4],[Value5])"}};
constexpr TSyntax kGauge[] = {{".ScaleMax", ".ScaleMax[Scale]"},
                              {".ScaleMin", ".ScaleMin[Scale]"},
                              {".RangeCount", ".RangeCount(iScale)"},
                              {".RangeStart", ".RangeStart[iScale,iRange]"},
                              {".RangeEnd", ".RangeEnd[iScale,iRange]"}};
// .Export and .PDF are missing here on purpose of the lookup order: SyntaxOf finds them in kOwn
// after this table.
constexpr TSyntax kSpreadsheet[] = {{".Cell", ".Cell(Table,Row,Column)"},
                                    {".CellAsFloat", ".CellAsFloat(Table,Row,Column)"},
                                    {".CellAsString", ".CellAsString(Table,Row,Column)"},
                                    {".TableRows", ".TableRows(Table)"},
                                    {".TableColumns", ".TableColumns(Table)"},
                                    {".Import", ".Import(File)"}};
// The fallback for members of all groups, searched after the group's own table. A syntax that
// holds for one group only belongs in that group's table, or it would show up wherever the name is
// used. The string lists do not pass through here, so their .LoadFromFile keeps its optional
// [Coding].
constexpr TSyntax kOwn[] = {{".Export", ".Export(File)"},
                            {".PDF", ".PDF(File,[Options])"},
                            {".FieldCaption", ".FieldCaption(Caption,Text)"},
                            {".LoadFromFile", ".LoadFromFile(File)"},
                            {".GetText1", ".GetText1(File)"},
                            {".GetText2", ".GetText2(File)"},
                            {".GetText3", ".GetText3(File)"},
                            {".GetText4", ".GetText4(File)"},
                            {".OpenFile", ".OpenFile(File)"},
                            {".SetText1", ".SetText1(File,Text)"},
                            {".SetText2", ".SetText2(File,Text)"},
                            {".SetText3", ".SetText3(File,Text)"},
                            {".SetText4", ".SetText4(File,Text)"}};

// A group's entries: members after a dot, the library's functions by name; then the string
// list members it holds ("Group=Member").
struct TGroupRow {
  // The lists and the span only refer to their elements. That holds for rows written out in a
  // static table such as kGroups, whose element arrays live as long as the table; a row filled in
  // from temporary lists would be left pointing at nothing.
  const char* Group;
  std::initializer_list<const char*> Entries;
  std::initializer_list<const char*> Lists;
  std::span<const TSyntax> Syntax;
};

// The order of the rows and of their entries is the order of the catalogue. Entries without a dot,
// as under "Dialog" or "Worksheet", take their syntax from the script library. A group may have
// lists only: "Text" adds no members of its own, just the string list members under "Text=.Text".
const TGroupRow kGroups[] = {
    {"ADO Database", {".Active"}, {}, {}},
    {"ADO Dataset",
     {".Active", ".Bof", ".DisableControls", ".EnableControls", ".Eof", ".First", ".Insert", ".Last", ".Locate",
      ".Next", ".Prior", ".RecordCount", ".Run", ".Value", ".ValueAsString"},
     {".Replaces", ".Text"},
     kDataset},
    {"Chart", {".Active", ".FieldCaption", ".Export", ".PDF", ".Print", ".Title"}, {}, {}},
    {"Command",
     {".Base64ToFile", ".Clear", ".FieldCount", ".FieldIndex", ".FieldName", ".FieldType", ".FieldValue", ".Input",
      ".Output", ".RecordCount", ".Run", ".RunNoMessage", ".Statistic", ".Value"},
     {".Replaces", ".Text"},
     kCommand},
    {"Container", {".Run"}, {}, {}},
    {"Dialog", {"DoubleInput", "OpenDialog", "SaveDialog", "ShowMessage", "StringInput"}, {}, {}},
    {"File", {"CopyDirectory", "CopyFile", "DeleteFile", "FileExists", "MoveFile", "RenameFile"}, {}, {}},
    {"Filter", {".Text", ".Values"}, {}, {}},
    {"Flow Chart", {".PDF", ".Print"}, {}, {}},
    {"Gauge",
     {".Active", ".RangeCount", ".RangeEnd", ".RangeStart", ".ScaleCount", ".ScaleMax", ".ScaleMin"},
     {},
     kGauge},
    {"Grid", {".PDF", ".Print"}, {}, {}},
    {"Image", {".Clear", ".LoadFromFile"}, {}, {}},
    {"Import", {".Run"}, {}, {}},
    {"Local Table",
     {".Active", ".Append", ".Bof", ".Cancel", ".Delete", ".DisableControls", ".Edit", ".EnableControls", ".Eof",
      ".First", ".Insert", ".Last", ".Locate", ".Next", ".Post", ".Prior", ".RecordCount", ".Value", ".ValueAsString"},
     {},
     kDataset},
    {"Mail", {".Subject", ".Run"}, {".Attachments", ".BCC", ".CC", ".Recipients", ".Replaces", ".Text"}, {}},
    {"Map", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Map Chart", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Multi Chart", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Tabs", {".TabIndex", ".TabName"}, {}, {}},
    {"Pivot", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Pivot Chart", {".Export", ".PDF", ".Print"}, {}, {}},
    {"Format Text", {".Export", ".PDF", ".Print"}, {}, {}},
    {"Scheduler", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Script", {".Run"}, {}, {}},
    {"Spark", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Spreadsheet",
     {".Active", ".Cell", ".CellAsFloat", ".CellAsString", ".Export", ".Import", ".PDF", ".Print", ".TableColumns",
      ".TableCount", ".TableRows"},
     {},
     kSpreadsheet},
    {"System", {"BeginWait", "CheckStop", "EndWait", "EnvironmentVariable", "GUID", "Log", "Run"}, {}, {}},
    {"Table", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Text", {}, {".Text"}, {}},
    {"Tiles",
     {".GetText1", ".GetText2", ".GetText3", ".GetText4", ".OpenFile", ".SetText1", ".SetText2", ".SetText3",
      ".SetText4"},
     {},
     {}},
    {"Tree", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Value", {".Active"}, {}, {}},
    {"Vertical Table", {".Active", ".Export", ".PDF", ".Print"}, {}, {}},
    {"Worksheet", {"Close", "Open", "PDF", "Print", "Refresh"}, {}, {}},
};

// Listed in this order, with the name serving as syntax too, apart from the blank that follows
// String1.
constexpr const char* kConstants[] = {"Boolean1", "DocumentsDirectory", "Double1", "Integer1", "NewLine",
                                      "Quote",    "SeriesLabel",        "String1", "Tab",      "TempDirectory",
                                      "User",     "UserTempDirectory",  "Variant1"};

// Searches from the special to the general: the group's table, kOwn, the library, and at last the
// name itself. For "Mail", .Run has no row in either table and stays .Run, while "Command" turns
// it into .Run([String]).
QString SyntaxOf(const QString& iName, std::span<const TSyntax> iGroup) {
  // Must come before kOwn, so that a group can give a shared member a syntax of its own. Member
  // names are compared with case.
  for (const TSyntax& s : iGroup)
    if (iName == QLatin1String(s.Name)) return s.Syntax;
  for (const TSyntax& s : kOwn)
    if (iName == QLatin1String(s.Name)) return s.Syntax;
  // Library names are compared without case, so an entry still finds its function when the two are
  // spelt with different capitals. Members skip this search, since the dot marks them as belonging
  // to a component.
  if (!iName.startsWith('.'))
    for (const auto& f : StudioScriptCatalogue())
      if (iName.compare(Q(f.Name), Qt::CaseInsensitive) == 0) return Q(f.Syntax);
  // An unknown name is no error: a mistyped entry in kGroups is simply listed without its
  // arguments.
  return iName;
}

}  // namespace

const std::vector<TSourceCatalogueRow>& SourceCodeCatalogue() {
  // Built once, at the first call, and kept for the rest of the program, so callers may hold on to
  // the reference and to pointers to its rows.
  static const std::vector<TSourceCatalogueRow> rows = [] {
    std::vector<TSourceCatalogueRow> out;
    // The general functions, alphabetically (the library's catalogue is sorted so).
    static const QSet<QString> kFunctionGroups = {"Math", "Chars", "Convert", "Date and Time"};
    // Only these "System" functions join the first block; the others come from the "System" row of
    // kGroups. A name put in both places would be listed twice. The rows of this group are
    // therefore not next to each other in the result.
    static const QSet<QString> kSystem = {"RaiseError", "Shell", "ShellWait"};
    // A library function of any other group is passed over here and appears only if kGroups names
    // it, so adding one to the library alone does not bring it into the window.
    for (const auto& f : StudioScriptCatalogue()) {
      const QString name = Q(f.Name), group = Q(f.Group);
      if (kFunctionGroups.contains(group) || (group == "System" && kSystem.contains(name)))
        out.push_back({name, Q(f.Syntax), group});
    }
    // The trailing blank goes into the syntax of String1 only; its name stays without it.
    for (const char* c : kConstants)
      out.push_back({c, QString(c) == "String1" ? "String1 " : QString(c), "Constants and Variables"});
    // Each group gives its plain members first and then, for each list it holds, the whole of
    // kStrings. "Mail" has 2 entries and 6 lists, so with the 17 string list members it makes 2 +
    // 6 * 17 = 104 rows.
    for (const TGroupRow& g : kGroups) {
      for (const char* e : g.Entries) out.push_back({e, SyntaxOf(e, g.Syntax), g.Group});
      // The part after the equals sign names the list, dot included: .Add of a mail's recipients
      // gets the group "Mail=.Recipients". The syntax is taken straight from kStrings, so .Value
      // reads .Value(Name) here whatever the group's own table says.
      for (const char* l : g.Lists)
        for (const TSyntax& s : kStrings) out.push_back({s.Name, s.Syntax, QString(g.Group) + "=" + l});
    }
    return out;
  }();
  return rows;
}

}  // namespace zelq::studio
