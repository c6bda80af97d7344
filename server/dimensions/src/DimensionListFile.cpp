/*
 * Saves the list of dimensions with their numbers and names in one file and leaves the contents of
 * a dimension to its own SaveFile and LoadFile. Loading reads and checks the whole list first,
 * then renames built-in dimensions, then adds the user's, and only then loads contents, which
 * needs the dimensions in place. Work on several threads gives each dimension a scratch command
 * for its messages, and these are appended afterwards in list order.
 */
#include "zelq/dimensions/DimensionList.h"

#include <atomic>
#include <unordered_set>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"

namespace zelq::dimensions {

using namespace zelq::core;

namespace {

// The output lines of scratch commands, appended in order to the real command's output.
void AppendOutputs(TCommand& iCommand, std::vector<std::unique_ptr<TCommand>>& iScratch) {
  // The lines are moved out, so the scratch outputs are used up. The order follows the list and
  // not the moment a task finished.
  for (auto& scratch : iScratch) {
    if (!scratch) continue;
    for (auto& line : scratch->Output().Lines()) iCommand.Output().Add(std::move(line));
  }
}

}  // namespace

bool TDimensionList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  for (const char* kept : {"Trees", "Subtrees", "Distributions"}) iSave.KeepSubdirectory(kept);
  const bool saved = iSave.WriteValueFile(iCommand, "Dimensions", "List.qdat", [this](TFileWriter& iWriter) {
    iWriter.WriteString("Dimensions");
    // The count comes first, then pairs of number and name in list order. LoadFile insists on
    // rising numbers, so the list has to be in number order when it is saved.
    iWriter.WriteInteger(Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
      iWriter.WriteInteger(Identifier(i)->Number());
      iWriter.WriteString(Identifier(i)->Name());
    }
  });
  if (!saved) return false;
  // Each task writes only its own slot, so the vector needs no lock. It has its full size before
  // the tasks start.
  std::vector<std::unique_ptr<TCommand>> scratch(static_cast<std::size_t>(Count()));
  std::atomic<bool> ok{true};
  Database().Context().Scheduler().Run(Count(), [&](std::int32_t i) {
    auto command = std::make_unique<TCommand>(iCommand.Format());
    // A failure does not stop the other dimensions: they are still saved and their messages still
    // shown.
    if (!Dimension(i)->SaveFile(*command, iSave)) ok = false;
    scratch[static_cast<std::size_t>(i)] = std::move(command);
  });
  AppendOutputs(iCommand, scratch);
  return ok;
}

bool TDimensionList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Database().Directory(), "Dimensions", "List.qdat");
  struct TEntry {
    std::int32_t Number;
    std::string Name;
  };
  std::vector<TEntry> entries;
  bool found = false;
  const bool loaded = LoadValueFile(
      iCommand, path,
      [&](TFileReader& iReader, const std::string& iSection) {
        if (iSection != "Dimensions") return true;
        entries.clear();
        const std::int32_t count = iReader.ReadCount(1000000);
        std::unordered_set<std::string> names;
        // Numbers must rise strictly, which also rules out duplicates: 3, 5, 5 fails at the second
        // 5.
        std::int32_t last = -1;
        for (std::int32_t i = 0; i < count; ++i) {
          TEntry e;
          e.Number = iReader.ReadInteger();
          e.Name = iReader.ReadString();
          if (e.Number < 0 || e.Number <= last) iReader.Fail("Dimension numbers out of order.");
          last = e.Number;
          // A number below FirstUserNumber that belongs to no built-in dimension is not checked by
          // name, because the loops below pass it over.
          if (e.Number >= FirstUserNumber || FixedDimensionOfNumber(e.Number)) {
            if (Trim(e.Name).empty() || HasReservedChar(e.Name)) iReader.Fail("Invalid dimension name: " + e.Name);
            if (!names.insert(NameHashKey(e.Name)).second) iReader.Fail("Dimension name twice: " + e.Name);
          }
          entries.push_back(std::move(e));
        }
        return true;
      },
      &found);
  if (!loaded) return false;
  // A list file that does not exist is no error: the built-in dimensions remain as constructed.
  if (!found) return true;
  // Fixed dimensions first take their stored names, so that no user dimension's name is
  // checked against a built-in name the file no longer uses.
  bool renamed = false;
  for (const auto& e : entries) {
    if (e.Number >= FirstUserNumber) continue;
    if (TIdentifier* d = FindIdentifier(e.Number)) {
      renamed = renamed || d->Name() != e.Name;
      d->SetName(e.Name);
    }
  }
  // Two built-in names may have been swapped: the index is made again from the names.
  if (renamed) UpdateNameHash();
  for (auto& e : entries) {
    if (e.Number < FirstUserNumber) continue;
    auto dimension = std::make_unique<TDimension>(&Database(), dkDefault, 8192);
    dimension->SetNumber(e.Number);
    dimension->SetName(std::move(e.Name));
    // Names within the file are already known to differ, but one can still clash with a built-in
    // dimension that the file does not mention.
    if (!Add(std::move(dimension))) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Dimension name twice.");
      return false;
    }
  }
  // One after another, loading stops at the first dimension that fails. In parallel all of them
  // are tried, and the output shows every failure.
  if (!Database().Context().ModelSettings().Parallel()) {
    for (std::int32_t i = 0; i < Count(); ++i)
      if (!Dimension(i)->LoadFile(iCommand)) return false;
    return true;
  }
  std::vector<std::unique_ptr<TCommand>> scratch(static_cast<std::size_t>(Count()));
  std::atomic<bool> ok{true};
  Database().Context().Scheduler().Run(Count(), [&](std::int32_t i) {
    auto command = std::make_unique<TCommand>(iCommand.Format());
    if (!Dimension(i)->LoadFile(*command)) ok = false;
    scratch[static_cast<std::size_t>(i)] = std::move(command);
  });
  AppendOutputs(iCommand, scratch);
  return ok;
}

}  // namespace zelq::dimensions
