// Delimited text import of a dimension's items through IMPORT DIMENSION's own option
// reading: the lines before the first empty line are the request's option lines (FILE is
// always the fuzzed file), the rest is the file. Every import answers OK or an error, and
// the dimension's name index stays whole.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"

namespace {

std::filesystem::path gFolder;
zelq::runtime::TRuntimeContext* gServer = nullptr;  // outlives the database
// Made once: the fixed dimensions of a database take long to build.
std::shared_ptr<zelq::core::TDatabase> gDatabase;
zelq::dimensions::TDimension* gRegion = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    iSeed("Item=1\nCaption1=2\n\nNorth\tThe north\nSouth\tThe south\n");
    iSeed("FieldSeparator=;\nQuoted=True\nHeaders=1\nAttribute=3\n\nName;Caption;Colour\n\"A;1\";\"x\"\"y\";Red\n");
    iSeed("Clear=True\nCoding=UTF8\nReplace=[a].[b]\nSkip=#\n\n\xEF\xBB\xBF#c\r\nab\r\n\r\n");
    iSeed("Coding=UTF16\n\n\xFF\xFEN\0o\0\n\0");
    iSeed("Adjust=True\nEmptyItem=Empty\nContains=o\nMaxRecords=2\n\n\nNo\nYo\nTo\n");
  });
  gServer = new zelq::runtime::TRuntimeContext;
  zelq::dimensions::RegisterDimensionDatabasePart(*gServer);
  gFolder = zelq::fuzz::ScratchFolder("import");
  std::filesystem::create_directories(gFolder / "Files");
  gDatabase = std::make_shared<zelq::core::TDatabase>(*gServer);
  gDatabase->SetDirectory(gFolder.string());
  auto region = std::make_unique<zelq::dimensions::TDimension>(gDatabase.get(), zelq::dimensions::dkDefault, 64);
  region->SetName("Region");
  gRegion = &zelq::dimensions::DimensionListOf(*gDatabase)->Insert(std::move(region));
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
  std::vector<std::string> lines{"IMPORT DIMENSION"};
  std::string line;
  for (char c : options) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  // Only the fuzzed file is ever read; a FILE line of the input would read anything in Files.
  std::erase_if(lines, [](const std::string& l) { return core::UpperTrim(core::LineName(l)) == "FILE"; });
  lines.push_back("File=import.txt");
  command.Input().Assign(std::move(lines));
  dimension.ImportDimension(command);
  if (command.Output().Lines().empty()) std::abort();
  auto& items = dimension.Items();
  for (std::int32_t i = 0; i < items.Count(); ++i)
    if (items.FindItem(items.Identifier(i)->Name()) == nullptr) std::abort();
  return 0;
}
