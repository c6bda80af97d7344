#pragma once
// The file of a record store: "Storages/<table number>.qdat" in the database directory, a
// typed value file (ValueFile.h). After the version: "Dimensions" (count, numbers),
// "Doubles" and "Strings" (count, then name and rule text each), "Records" (the records as
// nested entries: the root, then per level an item number and the count of its entries,
// the leaves holding item number, doubles, texts and the derivation count), "Visual" when
// the owner writes a formula graph, "End".
//
// Reading believes nothing: entries must ascend strictly within every entry, every
// dimension and item number must exist, every count is bounded by the data that follows;
// a file that breaks any of it fails the load with an error and leaves the target store as
// it was. The records arrive in key order, so loading appends without searching.
//
// Threads: a save reads the store under the database's lock (shared); a load fills a store
// that nobody else sees yet.
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/ValueFile.h"
#include "zelq/tables/Storage.h"

namespace zelq::core {
class TCommand;
class TDatabaseSave;
}  // namespace zelq::core

namespace zelq::tables {

inline constexpr const char* StorageSubdirectory = "Storages";

// What a load needs to know of the database's dimensions.
class IStorageDimensions {
public:
  virtual ~IStorageDimensions() = default;
  virtual bool HasDimension(std::int32_t iDimension) const = 0;
  virtual std::string DimensionName(std::int32_t iDimension) const = 0;
  virtual bool HasItem(std::int32_t iDimension, std::int32_t iItem) const = 0;
};

// The formula graph's own section; empty functions mean the owner keeps none. Version is
// the file's: a graph that holds more than older files did asks for a newer one.
inline constexpr std::int32_t StorageFileNewestVersion = 13;
struct TStorageVisualFile {
  std::int32_t Version = core::ValueFileVersion;
  std::function<void(core::TFileWriter&)> Write;
  // iLoaded: the store as read so far (its definitions bound the graph's references).
  std::function<void(core::TFileReader&, std::int32_t iVersion, const TStorage& iLoaded)> Read;
};

// A dimension or item number the database does not know ("Number not found.").
class TStorageNumberError : public core::TValueFileError {
public:
  TStorageNumberError(std::string iDimension, std::int32_t iNumber)
      : core::TValueFileError(std::string(errors::kNumberNotFound)),
        Dimension(std::move(iDimension)),
        Number(iNumber) {}
  std::string Dimension;  // empty for a dimension number
  std::int32_t Number;
};

std::string StorageFileName(std::int32_t iStorageNumber);

// The whole file (version, sections, "End") into a stream; throws TValueFileError.
void WriteStorageFile(std::ostream& iStream, const TStorage& iStorage, const TStorageVisualFile& iVisual = {});
// Reads a whole file into oStorage (replaced only on success); throws TValueFileError or
// TStorageNumberError.
void ReadStorageFile(std::istream& iStream, const IStorageDimensions& iDimensions, TStorage& oStorage,
                     const TStorageVisualFile& iVisual = {});

// Through a database save (written beside, put in place when the save commits). False
// with "Writing file." File= Message= on failure.
bool SaveStorageFile(core::TCommand& iCommand, core::TDatabaseSave& iSave, const TStorage& iStorage,
                     std::int32_t iStorageNumber, const TStorageVisualFile& iVisual = {});
// From the database directory. A missing file leaves oStorage empty and succeeds. False
// with "Reading file." (File=, Message=) or "Number not found." (Dimension=, Number=).
bool LoadStorageFile(core::TCommand& iCommand, const std::string& iDirectory, std::int32_t iStorageNumber,
                     const IStorageDimensions& iDimensions, TStorage& oStorage, const TStorageVisualFile& iVisual = {});

}  // namespace zelq::tables
