// Delimited text import through the import commands' own option reading: the lines before
// the first empty line are the request's option lines (named as the command check leaves
// them: upper-cased and trimmed; FILE is always the fuzzed file), the rest is the file.
// Every import answers OK or an error, and what it built is whole (ModelFiles.h).
//
// Built three times: zelq_dimension_import_fuzz imports a dimension's items (IMPORT
// DIMENSION); with ZELQ_FUZZ_TREE_IMPORT, zelq_tree_import_fuzz imports a tree (IMPORT
// TREE), and with ZELQ_FUZZ_DISTRIBUTION_IMPORT, zelq_distribution_import_fuzz a
// distribution (IMPORT DISTRIBUTION), each into a dimension whose items the import may
// create or edit.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ModelFiles.h"
#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"

namespace {

std::filesystem::path gFolder;
zelq::access::TAccessContext* gServer = nullptr;  // outlives the database
// Made once: the fixed dimensions of a database take long to build.
std::shared_ptr<zelq::core::TDatabase> gDatabase;
zelq::dimensions::TDimension* gRegion = nullptr;
zelq::dimensions::TTree* gTree = nullptr;                  // the tree an import rebuilds
zelq::dimensions::TDistribution* gDistribution = nullptr;  // the distribution an import refills

#if defined(ZELQ_FUZZ_TREE_IMPORT)
const char* const kCommand = "IMPORT TREE";
#elif defined(ZELQ_FUZZ_DISTRIBUTION_IMPORT)
const char* const kCommand = "IMPORT DISTRIBUTION";
#else
const char* const kCommand = "IMPORT DIMENSION";
#endif

// The request's lines as the command check hands them on: names upper-cased and trimmed,
// values trimmed and, but for the few text parameters, upper-cased; a FILE line of the input
// (which would read anything in Files) is replaced by the fuzzed file.
std::vector<std::string> RequestLines(const std::string& iOptions) {
  using namespace zelq::core;
  std::vector<std::string> lines{kCommand};
  std::size_t start = 0;
  while (start < iOptions.size()) {
    auto end = iOptions.find('\n', start);
    if (end == std::string::npos) end = iOptions.size();
    const std::string line = iOptions.substr(start, end - start);
    start = end + 1;
    const std::string name = UpperTrim(LineName(line));
    if (name.empty() || name == "FILE") continue;
#if defined(ZELQ_FUZZ_TREE_IMPORT) || defined(ZELQ_FUZZ_DISTRIBUTION_IMPORT)
    const bool text = name == "REPLACE";
#else
    const bool text = name == "REPLACE" || name == "EMPTYITEM" || name == "ITEM";
#endif
    lines.push_back(name + "=" + (text ? Trim(LineValue(line)) : UpperTrim(LineValue(line))));
  }
  lines.push_back("FILE=import.txt");
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace std::string_view_literals;  // seeds of UTF-16 text hold zero bytes
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
#if defined(ZELQ_FUZZ_TREE_IMPORT)
    iSeed(
        "Kind=Column1\nParent=Column2\nItem=Column3\nFactor=Column4\nCaption1=Column5\n\nSum\t<Top>"
        "\tAll\t1\tEverything\nSum\tAll\tHome\t\t\n"
        "Item\tHome\tNorth\t-1\t\nItem\tAll\tSouth\t0.5\t\nItem\tHome\tNorth\t1\t\n");
    iSeed(
        "Kind=Column1\nParent=Column2\nItem=Column3\nCreateItems=True\nInvisible=Column4\nTop="
        "Root\n\nSum\tRoot\tA\tTrue\n"
        "Item\tA\tNew one\tFalse\nItem\tB\tOrphan\t\nSum\tA\tA\t\n");
    iSeed(
        "FieldSeparator=;\nQuoted=True\nHeaders=1\nKind=Column1\nParent=Column2\nItem=Column3\nEditItems="
        "True\nAttribute=Column4\n"
        "IgnoreErrors=True\n\nKind;Parent;Item;Colour\nSum;<Top>;\"S;1\";\nItem;\"S;1\";North;Red\nBad;;;\n");
    iSeed("Parent=Column1\nItem=Column2\nAdjust=True\nCoding=Unicode\n\n\xFF\xFEN\0o\0\t\0N\0o\0r\0t\0h\0\n\0");
    iSeed(
        "Kind=Column1\nParent=Column2\nItem=Column3\nFactor=Column4\nDecimalSeparator=,\nThousandSeparator=."
        "\nMaxRecords=2\n"
        "Skip=#\n\n#x\nSum\t<Top>\tT\t1.000,5\nItem\tT\tSouth\t2,5\nItem\tT\tNorth\t3\n");
#elif defined(ZELQ_FUZZ_DISTRIBUTION_IMPORT)
    iSeed("Item=Column1\nFactor=Column2\n\nNorth\t1\nSouth\t2.5\nNorth\t3\n");
    iSeed("Item=Column1\nFactor=Column2\nCreateItems=True\nCaption1=Column3\n\nNew\t1\tThe new one\nSouth\t-2\t\n");
    iSeed(
        "FieldSeparator=;\nQuoted=True\nHeaders=1\nItem=Column1\nFactor=Column2\nDecimalSeparator=,\n"
        "ThousandSeparator=.\nEditItems=True\nAttribute=Column3\n\nItem;Factor;Colour\n\"North\";1.000,25;Red\n");
    iSeed(
        "Item=Column1\nFactor=Column2\nAdjust=True\nDateOffset=3\nContains=o\nSkip=#\nMaxRecords=1\n\n#"
        "c\nNorth\tx\nSouth\t1\n");
    iSeed(
        "Item=Column1\nFactor=Column2\nCoding=UTF8\nReplace=[a].[b]\n\n\xEF\xBB\xBFNorth\t1e308\r\nSouth\t-1e308\r\n");
#else
    iSeed("Item=Column1\nCaption1=Column2\n\nNorth\tThe north\nSouth\tThe south\n");
    iSeed(
        "FieldSeparator=;\nQuoted=True\nHeaders=1\nAttribute=Column3\n\nName;Caption;Colour\n\"A;1\";\"x\"\"y\";Red\n");
    iSeed("Item=Column1\nClear=True\nCoding=UTF8\nReplace=[a].[b]\nSkip=#\n\n\xEF\xBB\xBF#c\r\nab\r\n\r\n");
    iSeed("Item=Column1\nCoding=Unicode\n\n\xFF\xFEN\0o\0\n\0");
    iSeed("Item=Column1\nAdjust=True\nEmptyItem=Empty\nContains=o\nMaxRecords=2\n\n\nNo\nYo\nTo\n");
#endif
  });
  gServer = new zelq::access::TAccessContext;
  zelq::dimensions::RegisterDimensionDatabasePart(*gServer);
  gFolder = zelq::fuzz::ScratchFolder("import");
  std::filesystem::create_directories(gFolder / "Files");
  gDatabase = std::make_shared<zelq::core::TDatabase>(*gServer);
  gDatabase->SetDirectory(gFolder.string());
  auto region = std::make_unique<zelq::dimensions::TDimension>(gDatabase.get(), zelq::dimensions::dkDefault, 64);
  region->SetName("Region");
  gRegion = &zelq::dimensions::DimensionListOf(*gDatabase)->Insert(std::move(region));
  auto tree = std::make_unique<zelq::dimensions::TTree>(gRegion);
  tree->SetName("Areas");
  gTree = &gRegion->Trees().Insert(std::move(tree));
  auto distribution = std::make_unique<zelq::dimensions::TDistribution>(gRegion);
  distribution->SetName("Share");
  gDistribution = &gRegion->Distributions().Insert(std::move(distribution));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq;
  const std::string text(reinterpret_cast<const char*>(iData), iSize);
  const auto split = text.find("\n\n");
  const std::string options = split == std::string::npos ? std::string() : text.substr(0, split);
  const std::string file = split == std::string::npos ? text : text.substr(split + 2);
  fuzz::WriteWhole(gFolder / "Files" / "import.txt", file);

  dimensions::TDimension& dimension = *gRegion;
  dimension.Clear();
  for (const char* name : {"North", "South"}) dimension.Items().NewItem(name);

  core::TCommand command(core::cfTCP);
  command.SetContext(gServer);
  command.SetDatabase(gDatabase);
  command.Input().Assign(RequestLines(options));
#if defined(ZELQ_FUZZ_TREE_IMPORT)
  gTree->Clear();
  gTree->AddItem(*gTree->AddSum(gTree->Top(), "Old"), dimension.Items().Item(0));
  gTree->ImportTree(command);
#elif defined(ZELQ_FUZZ_DISTRIBUTION_IMPORT)
  gDistribution->DeleteItems();
  gDistribution->AddItem(dimension.Items().Item(1), 4.0);
  gDistribution->ImportDistribution(command);
#else
  dimension.ImportDimension(command);
#endif
  fuzz::ShowWhenAsked(true, command.Output().Lines());
  fuzz::Require(!command.Output().Lines().empty());
  auto& items = dimension.Items();
  for (std::int32_t i = 0; i < items.Count(); ++i)
    fuzz::Require(items.FindItem(items.Identifier(i)->Name()) != nullptr);
  fuzz::CheckDimensionParts(dimension);
  return 0;
}
