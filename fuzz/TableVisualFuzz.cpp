// A table's own formula graph from its visual text, as SET TABLE VISUAL takes it: each input
// line is one request line (valid UTF-8 as the request reader makes it; names upper-cased and
// trimmed, values trimmed, as the command check hands them on; lines of other names are left out, as are ITEMX and
// ITEMY values that are no integer, which the check refuses). The real parser reads them against a small table's store;
// a graph that parses is run on every record and on a stored one, shown, and saved and loaded through its storage-file
// section, which must give back the same section. A graph that does not parse must say why.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ModelFiles.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/formulas/TableVisual.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace {

using namespace zelq;

runtime::TRuntimeContext* gServer = nullptr;  // outlives the database
std::shared_ptr<core::TDatabase> gDatabase;   // made once: its calendar takes long to build
tables::TTable* gTable = nullptr;
std::vector<std::vector<std::int32_t>> gKeys;  // the records' keys

// The fields of the tables of tests/commands/visuals.test and visual-items.test, so that their
// visuals (the seeds) parse.
const std::vector<std::string> kDoubles = {"Price", "Quantity", "Flag", "Best", "Low", "Same", "X", "Y",
                                           "Z",     "R1",       "R2",   "R3",   "R4",  "R5",   "R6"};
const std::vector<std::string> kStrings = {"Note", "Label", "T", "U", "S1", "S2", "S3", "S4", "S5"};

void MakeTable() {
  dimensions::RegisterDimensionDatabasePart(*gServer);
  tables::RegisterTableDatabasePart(*gServer, formulas::TableFormulas());
  gDatabase = std::make_shared<core::TDatabase>(*gServer);
  auto table = std::make_unique<tables::TTable>(*gDatabase);
  table->SetName("Sales");
  gTable = &tables::TableListOf(*gDatabase)->Insert(std::move(table));
  auto& dimensions = *dimensions::DimensionListOf(*gDatabase);
  std::vector<std::vector<std::int32_t>> items;
  for (const char* name : {"Region", "Product"}) {
    auto made = std::make_unique<dimensions::TDimension>(gDatabase.get(), dimensions::dkDefault, 64);
    made->SetName(name);
    auto& dimension = dimensions.Insert(std::move(made));
    items.emplace_back();
    for (const char* item : {"North", "South", "Apple"})
      items.back().push_back(dimension.Items().NewItem(item)->Number());
    gTable->Storage().AddDimension(dimension.Number());
  }
  gTable->Storage().CreateDoubles(kDoubles);
  gTable->Storage().CreateStrings(kStrings);
  for (std::int32_t a : items[0])
    for (std::int32_t b : items[1]) gKeys.push_back({a, b});
}

// The records before any graph: numbers, texts and dates the kinds read.
void FillRecords() {
  auto& storage = gTable->Storage();
  storage.SetVisual(nullptr);
  storage.Clear();
  const char* const texts[] = {"abcdef", "2024-01-01", "", "ÄbC😀", "31.12.2023", "-7"};
  for (std::size_t r = 0; r < gKeys.size(); ++r) {
    const std::vector<tables::TStorageDouble> doubles = {
        {0, r * 2.5}, {1, 3.0 - r}, {6, r % 2 == 0 ? 7.0 : -3000000000.5}, {7, 0.0}};
    const std::vector<tables::TStorageString> strings = {
        {0, texts[r % 6]}, {2, texts[(r + 1) % 6]}, {3, texts[(r + 4) % 6]}};
    storage.SetTableRecord(gKeys[r], doubles, strings);
  }
}

std::vector<std::string> RequestLines(const std::string& iText) {
  static const std::set<std::string> kNames = {"GROUP",  "GROUPINFOS", "ITEM",  "ITEMCOLOR",
                                               "ITEMID", "ITEMINPUT",  "ITEMX", "ITEMY"};
  std::vector<std::string> lines{"SET TABLE VISUAL"};
  std::size_t start = 0;
  while (start < iText.size()) {
    auto end = iText.find('\n', start);
    if (end == std::string::npos) end = iText.size();
    // The server's request reader hands on valid UTF-8 only (U+FFFD in place of the rest).
    const std::string line = core::SanitiseUTF8(iText.substr(start, end - start));
    start = end + 1;
    if (line.find('=') == std::string::npos) continue;
    const std::string name = core::UpperTrim(core::LineName(line));
    if (!kNames.contains(name)) continue;
    const std::string value = core::Trim(core::LineValue(line));
    if (name == "ITEMX" || name == "ITEMY") {
      char* rest = nullptr;
      const long n = std::strtol(value.c_str(), &rest, 10);
      if (value.empty() || *rest != '\0' || n < INT32_MIN || n > INT32_MAX) continue;
    }
    lines.push_back(name + "=" + value);
  }
  return lines;
}

std::string Section(const tables::TTableVisual& iVisual) {
  std::ostringstream out;
  core::TFileWriter writer(out);
  iVisual.SaveFile(writer);
  writer.Flush();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    iSeed(
        "GROUP=Y\nITEM=Not\nITEMID=n\nITEMINPUT=x\nITEM=Field\nITEMID=x\nITEMINPUT=X\nGROUP=S1\nITEM=Field\nITEMINPUT="
        "b\n");
    iSeed(
        "GROUP=Var1\nITEM=Not\nITEMID=n\nITEMINPUT=v\nITEM=Field\nITEMID=v\nITEMINPUT=Var1\nGROUP=Y\nITEM="
        "Field\nITEMINPUT=var1\n");
    iSeed(
        "GROUP=Y\nGROUPINFOS=i\nITEM=Not\nITEMID=n\nITEMINPUT=x\nITEM=Field\nITEMID=x\nITEMINPUT=a\nITEMINPUT=NAME\n");
    iSeed(
        "GROUP=R1\nITEM=Division\nITEMID=r\nITEMINPUT=x\nITEMINPUT=y\nITEM=Field\nITEMID=x\nITEMINPUT=X\nITEM=Field\n"
        "ITEMID=y\nITEMINPUT=Y\nITEMX=10\nITEMY=-20\nITEMCOLOR=Red\n");
    iSeed("GROUP=Nope\n");
    iSeed("ITEM=Not\n");
  });
  gServer = new runtime::TRuntimeContext;
  MakeTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  FillRecords();
  auto& storage = gTable->Storage();
  core::TCommand command(core::cfTCP);
  command.SetContext(gServer);
  command.SetDatabase(gDatabase);
  command.Input().Assign(RequestLines(std::string(reinterpret_cast<const char*>(iData), iSize)));
  const bool parsed = storage.LoadVisual(command, formulas::TableFormulas()->NewTableVisual(*gTable));
  fuzz::ShowWhenAsked(parsed, command.Output().Lines());
  fuzz::Require(!command.Output().Lines().empty());  // OK, or the parser's error
  if (!parsed) return 0;
  tables::TTableVisual& visual = *storage.Visual();

  // A stored record runs the graph again.
  const std::vector<tables::TStorageDouble> doubles = {{0, 1.5}, {1, -2.0}};
  const std::vector<tables::TStorageString> strings = {{0, "stored"}};
  storage.SetTableRecord(gKeys[1], doubles, strings);

  core::TCommand show(core::cfTCP);
  show.SetContext(gServer);
  show.SetDatabase(gDatabase);
  storage.ShowVisual(show);
  fuzz::Require(!show.Output().Lines().empty());

  const std::string saved = Section(visual);
  auto loaded = formulas::TableFormulas()->NewTableVisual(*gTable);
  std::istringstream in(saved);
  core::TFileReader reader(in);
  loaded->LoadFile(reader, visual.FileVersion(), storage);  // what it wrote it reads back
  fuzz::Require(Section(*loaded) == saved);
  return 0;
}
