#include "zelq/tables/StorageFile.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "zelq/core/Command.h"
#include "zelq/core/DatabaseSave.h"

namespace zelq::tables {

namespace {

using core::TFileReader;
using core::TFileWriter;

constexpr std::int32_t TopItemNumber = 1;
constexpr std::int32_t MaxEntries = std::numeric_limits<std::int32_t>::max();

void WriteFields(TFileWriter& iWriter, const char* iSection, const std::vector<TField>& iFields) {
  iWriter.WriteString(iSection);
  iWriter.WriteInteger(static_cast<std::int32_t>(iFields.size()));
  for (const auto& field : iFields) {
    iWriter.WriteString(field.Name);
    iWriter.WriteString(RuleToText(field.Rule));
  }
}

// Entry counts of the nested form, level by level in file order. A record whose key first
// differs from the previous one at level l adds an entry to the open node of level l and
// opens a new node at every deeper level.
std::vector<std::vector<std::int32_t>> NodeCounts(const TStorage& iStorage) {
  const std::size_t width = iStorage.Dimensions().size();
  std::vector<std::vector<std::int32_t>> counts(width);
  if (width == 0) return counts;
  counts[0].push_back(0);
  const std::int32_t* previous = nullptr;
  for (std::int32_t c = 0; c < iStorage.ChunksCount(); ++c) {
    const TStorageChunk& chunk = iStorage.Chunk(c);
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      const std::int32_t* key = chunk.Key(i, width);
      const std::size_t level = previous ? SharedPrefix(key, previous, width) : 0;
      ++counts[level].back();
      for (std::size_t d = level + 1; d < width; ++d) counts[d].push_back(1);
      previous = key;
    }
  }
  return counts;
}

void WriteRecords(TFileWriter& iWriter, const TStorage& iStorage) {
  const std::size_t width = iStorage.Dimensions().size();
  iWriter.WriteString("Records");
  iWriter.WriteInteger(TopItemNumber);
  if (width == 0) {
    iWriter.WriteInteger(std::int32_t{0});
    return;
  }
  const auto counts = NodeCounts(iStorage);
  std::vector<std::size_t> next(width, 0);
  iWriter.WriteInteger(counts[0][0]);
  const std::int32_t* previous = nullptr;
  for (std::int32_t c = 0; c < iStorage.ChunksCount(); ++c) {
    const TStorageChunk& chunk = iStorage.Chunk(c);
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      const std::int32_t* key = chunk.Key(i, width);
      const std::size_t level = previous ? SharedPrefix(key, previous, width) : 0;
      for (std::size_t d = level + 1; d < width; ++d) {
        iWriter.WriteInteger(key[d - 1]);
        iWriter.WriteInteger(counts[d][next[d]++]);
      }
      iWriter.WriteInteger(key[width - 1]);
      for (const auto& column : chunk.Doubles) iWriter.WriteDouble(column[i]);
      for (const auto& column : chunk.Strings) iWriter.WriteString(column[i]);
      iWriter.WriteInt64(chunk.Derivation(i));
      previous = key;
    }
  }
}

void ReadFields(TFileReader& iReader, std::vector<TField>& oFields) {
  const std::int32_t count = iReader.ReadCount();
  std::vector<TField> fields;
  for (std::int32_t i = 0; i < count; ++i) {
    TField field;
    field.Name = iReader.ReadString();
    field.Rule = TextToRule(iReader.ReadString());
    fields.push_back(std::move(field));
  }
  oFields = std::move(fields);
}

// Reads the records nested under one node; iKey holds the items of the levels above.
class TRecordsReader {
public:
  TRecordsReader(TFileReader& iReader, const IStorageDimensions& iDimensions, TStorage& iStorage)
      : FReader(iReader), FDimensions(iDimensions), FStorage(iStorage), FKey(iStorage.Dimensions().size()) {
    for (std::int32_t number : iStorage.Dimensions()) FNames.push_back(iDimensions.DimensionName(number));
  }

  void ReadRoot() {
    FReader.ReadInteger();  // the root's own item: always the top item, whatever is written
    const std::int32_t entries = FReader.ReadCount(MaxEntries);
    if (FKey.empty()) {
      if (entries != 0) FReader.Fail("Records of a table without dimensions");
      return;
    }
    ReadEntries(0, entries);
  }

private:
  void ReadEntries(std::size_t iLevel, std::int32_t iEntries) {
    const std::size_t last = FKey.size() - 1;
    const std::int32_t dimension = FStorage.Dimensions()[iLevel];
    std::int32_t previous = std::numeric_limits<std::int32_t>::min();
    for (std::int32_t e = 0; e < iEntries; ++e) {
      const std::int32_t item = FReader.ReadInteger();
      if (e > 0 && item <= previous) FReader.Fail("Entries out of order at byte " + std::to_string(FReader.Position()));
      previous = item;
      if (!FDimensions.HasItem(dimension, item)) throw TStorageNumberError(FNames[iLevel], item);
      FKey[iLevel] = item;
      if (iLevel < last) {
        const std::int32_t entries = FReader.ReadCount(MaxEntries);
        // An entry without records below it holds nothing; it is not kept.
        ReadEntries(iLevel + 1, entries);
      } else {
        ReadLeaf();
      }
    }
  }

  void ReadLeaf() {
    const TStorageRecord record = FStorage.AppendRecord(FKey);
    for (std::int32_t f = 0; f < FStorage.DoublesCount(); ++f) FStorage.SetDoubleValue(record, f, FReader.ReadDouble());
    for (std::int32_t f = 0; f < FStorage.StringsCount(); ++f) FStorage.SetStringValue(record, f, FReader.ReadString());
    FStorage.SetDerivationCount(record, FReader.ReadInt64());
  }

  TFileReader& FReader;
  const IStorageDimensions& FDimensions;
  TStorage& FStorage;
  std::vector<std::int32_t> FKey;
  std::vector<std::string> FNames;
};

}  // namespace

std::string StorageFileName(std::int32_t iStorageNumber) { return std::to_string(iStorageNumber) + ".qdat"; }

void WriteStorageFile(std::ostream& iStream, const TStorage& iStorage, const TStorageVisualFile& iVisual) {
  TFileWriter writer(iStream);
  writer.WriteInteger(iVisual.Write ? iVisual.Version : core::ValueFileVersion);
  writer.WriteString("Dimensions");
  writer.WriteInteger(iStorage.DimensionsCount());
  for (std::int32_t number : iStorage.Dimensions()) writer.WriteInteger(number);
  WriteFields(writer, "Doubles", iStorage.Doubles());
  WriteFields(writer, "Strings", iStorage.Strings());
  WriteRecords(writer, iStorage);
  if (iVisual.Write) {
    writer.WriteString("Visual");
    iVisual.Write(writer);
  }
  writer.WriteString("End");
  writer.Flush();
}

void ReadStorageFile(std::istream& iStream, const IStorageDimensions& iDimensions, TStorage& oStorage,
                     const TStorageVisualFile& iVisual) {
  TFileReader reader(iStream);
  const std::int32_t version = reader.ReadVersion(StorageFileNewestVersion);
  TStorage storage;
  std::vector<std::int32_t> dimensions;
  std::vector<TField> doubles, strings;
  bool records = false;
  for (;;) {
    const std::string section = reader.ReadString();
    if (section == "End") break;
    if (section == "Records" && records) reader.Fail("Records twice");
    if (records && (section == "Dimensions" || section == "Doubles" || section == "Strings"))
      reader.Fail("Section " + section + " after the records");
    if (section == "Dimensions") {
      const std::int32_t count = reader.ReadCount(100000);
      dimensions.clear();
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t number = reader.ReadInteger();
        if (!iDimensions.HasDimension(number)) throw TStorageNumberError(std::string(), number);
        if (std::find(dimensions.begin(), dimensions.end(), number) != dimensions.end())
          reader.Fail("Dimension " + std::to_string(number) + " twice");
        dimensions.push_back(number);
      }
    } else if (section == "Doubles") {
      ReadFields(reader, doubles);
    } else if (section == "Strings") {
      ReadFields(reader, strings);
    } else if (section == "Records") {
      records = true;
      for (std::int32_t number : dimensions) storage.AddDimension(number);
      for (auto& field : doubles) storage.AddDouble(field.Name, field.Rule);
      for (auto& field : strings) storage.AddString(field.Name, field.Rule);
      TRecordsReader(reader, iDimensions, storage).ReadRoot();
    } else if (section == "Visual" && iVisual.Read) {
      iVisual.Read(reader, version, storage);
    }
    // Any other name stands alone: only the name is read.
  }
  if (!reader.AtEnd()) reader.Fail("Data after End");
  if (!records) {
    for (std::int32_t number : dimensions) storage.AddDimension(number);
    for (auto& field : doubles) storage.AddDouble(field.Name, field.Rule);
    for (auto& field : strings) storage.AddString(field.Name, field.Rule);
  }
  oStorage = std::move(storage);
}

bool SaveStorageFile(core::TCommand& iCommand, core::TDatabaseSave& iSave, const TStorage& iStorage,
                     std::int32_t iStorageNumber, const TStorageVisualFile& iVisual) {
  return iSave.WriteFile(iCommand, StorageSubdirectory, StorageFileName(iStorageNumber),
                         [&](std::ostream& iStream) { WriteStorageFile(iStream, iStorage, iVisual); });
}

bool LoadStorageFile(core::TCommand& iCommand, const std::string& iDirectory, std::int32_t iStorageNumber,
                     const IStorageDimensions& iDimensions, TStorage& oStorage, const TStorageVisualFile& iVisual) {
  const std::string path = core::DatabaseFilePath(iDirectory, StorageSubdirectory, StorageFileName(iStorageNumber));
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    oStorage = TStorage();
    return true;
  }
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::TValueFileError("Cannot open file");
    ReadStorageFile(in, iDimensions, oStorage, iVisual);
    return true;
  } catch (const TStorageNumberError& e) {
    iCommand.Output().Error("Number not found.");
    if (!e.Dimension.empty()) iCommand.Output().Value("Dimension", e.Dimension);
    iCommand.Output().Value("Number", e.Number);
  } catch (const std::exception& e) {
    iCommand.Output().Error("Reading file.");
    iCommand.Output().Value("File", path);
    iCommand.Output().Value("Message", e.what());
  }
  return false;
}

}  // namespace zelq::tables
