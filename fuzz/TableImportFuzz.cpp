// Delimited text import into a table (IMPORT TABLE) through the command's own option
// reading: the lines before the first empty line are the request's option lines (named as
// the command check leaves them: upper-cased and trimmed; FILE is always the fuzzed file),
// the rest is the file. The table has the dimensions Region and Product and the fields Amount
// (a double) and Note (a string); each input starts from the same records. Every import
// answers OK or an error, and the dimensions it may have grown are whole (ModelFiles.h).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ModelFiles.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace {

using namespace zelq;

std::filesystem::path gFolder;
runtime::TRuntimeContext* gServer = nullptr;  // outlives the database
std::shared_ptr<core::TDatabase> gDatabase;   // made once: its calendar takes long to build
tables::TTable* gTable = nullptr;
std::vector<dimensions::TDimension*> gDimensions;

// The request's lines as the command check hands them on: names upper-cased and trimmed,
// values trimmed and, but for the text parameters, upper-cased; a FILE line of the input
// (which would read anything in Files) is replaced by the fuzzed file.
std::vector<std::string> RequestLines(const std::string& iOptions) {
  std::vector<std::string> lines{"IMPORT TABLE", "TABLE=SALES"};
  std::size_t start = 0;
  while (start < iOptions.size()) {
    auto end = iOptions.find('\n', start);
    if (end == std::string::npos) end = iOptions.size();
    const std::string line = iOptions.substr(start, end - start);
    start = end + 1;
    const std::string name = core::UpperTrim(core::LineName(line));
    if (name.empty() || name == "FILE" || name == "TABLE") continue;
    const bool text = name == "REPLACE" || name == "EMPTYITEM";
    lines.push_back(name + "=" + (text ? core::Trim(core::LineValue(line)) : core::UpperTrim(core::LineValue(line))));
  }
  lines.push_back("FILE=import.txt");
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    iSeed(
        "Headers=1\nFieldSeparator=COMMA\nDimension=[Region].[Column1],[Product].[Column2]\n"
        "Field=[Amount].[Column3],[Note].[Column4]\n\nRegion,Product,Amount,Note\nNorth,Apple,1.5,first\n"
        "South,Pear,-2,\nNorth,Apple,3,again\n");
    iSeed(
        "CreateItems=True\nDimension=[Region].[Column1],[Product].[Column2]\nField=[Amount].[Column3]\n\n"
        "West\tKiwi\t7\nNorth\tApple\tx\n");
    iSeed("Clear=True\nDimension=[Region].[Column1],[Product].[Column2]\nField=[Amount].[Column3]\n\nNorth\tKiwi\t1\n");
    iSeed(
        "Add=True\nHeaders=2\nMaxRecords=1\nQuoted=True\nFieldSeparator=;\nDecimalSeparator=,\n"
        "ThousandSeparator=.\nDimension=[Region].[Column1],[Product].[Column2]\nField=[Amount].[Column3],[Note]."
        "[Column4]\n\na;b\nc;d\n\"North\";\"Apple\";1.000,5;\"x;\"\"y\"\nSouth;Pear;2;\n");
    iSeed(
        "Adjust=True\nEmptyItem=North\nSkip=#\nContains=e\nCoding=UTF8\nRound=2\nReplace=[a].[b]\n"
        "Dimension=[Region].[Column1],[Product].[Column2]\nField=[Note].[Column3],[Amount].[Column4]\n\n"
        "\xEF\xBB\xBF#c\r\n\tPear\tnote\t1e308\r\nSouth\tApple\ta\t0.125\r\n");
    iSeed("Coding=Unicode\nDimension=[Region].[Column1],[Product].[Column2]\n\n\xFF\xFEN\0o\0\t\0A\0\n\0");
  });
  gServer = new runtime::TRuntimeContext;
  dimensions::RegisterDimensionDatabasePart(*gServer);
  tables::RegisterTableDatabasePart(*gServer);
  gFolder = fuzz::ScratchFolder("tableimport");
  std::filesystem::create_directories(gFolder / "Files");
  gDatabase = std::make_shared<core::TDatabase>(*gServer);
  gDatabase->SetDirectory(gFolder.string());
  auto table = std::make_unique<tables::TTable>(*gDatabase);
  table->SetName("Sales");
  gTable = &tables::TableListOf(*gDatabase)->Insert(std::move(table));
  for (const char* name : {"Region", "Product"}) {
    auto made = std::make_unique<dimensions::TDimension>(gDatabase.get(), dimensions::dkDefault, 64);
    made->SetName(name);
    gDimensions.push_back(&dimensions::DimensionListOf(*gDatabase)->Insert(std::move(made)));
    gTable->Storage().AddDimension(gDimensions.back()->Number());
  }
  gTable->Storage().CreateDoubles({"Amount"});
  gTable->Storage().CreateStrings({"Note"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  const std::string text(reinterpret_cast<const char*>(iData), iSize);
  const auto split = text.find("\n\n");
  const std::string options = split == std::string::npos ? std::string() : text.substr(0, split);
  const std::string file = split == std::string::npos ? text : text.substr(split + 2);
  fuzz::WriteWhole(gFolder / "Files" / "import.txt", file);

  // The same items and records before every input.
  gTable->Storage().Clear();
  gDimensions[0]->Clear();
  gDimensions[1]->Clear();
  std::vector<std::int32_t> regions, products;
  for (const char* name : {"North", "South"}) regions.push_back(gDimensions[0]->Items().NewItem(name)->Number());
  for (const char* name : {"Apple", "Pear"}) products.push_back(gDimensions[1]->Items().NewItem(name)->Number());
  const std::int32_t key[] = {regions[0], products[1]};
  const std::vector<tables::TStorageDouble> doubles = {{0, 4.0}};
  gTable->Storage().SetTableRecord(key, doubles, {});

  core::TCommand command(core::cfTCP);
  command.SetContext(gServer);
  command.SetDatabase(gDatabase);
  command.Input().Assign(RequestLines(options));
  gTable->ImportTable(command);
  fuzz::ShowWhenAsked(true, command.Output().Lines());
  fuzz::Require(!command.Output().Lines().empty());
  for (auto* dimension : gDimensions) fuzz::CheckDimensionParts(*dimension);
  return 0;
}
