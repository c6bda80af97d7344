#include "zelq/tables/StorageFile.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "TableWork.h"
#include "zelq/base/ErrorTexts.h"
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

// Entry counts of the nested form, level by level in file order, of the records of chunks
// [iFrom, iTo). A record whose key first differs from the previous one at level l adds an
// entry to the open node of level l and opens a new node at every deeper level. oCarry[l]
// counts the entries added to the node of level l that was open before iFrom (the root's
// at level 0).
std::vector<std::vector<std::int32_t>> NodeCounts(const TStorage& iStorage, std::int32_t iFrom, std::int32_t iTo,
                                                  std::vector<std::int32_t>& oCarry) {
  const std::size_t width = iStorage.Dimensions().size();
  std::vector<std::vector<std::int32_t>> counts(width);
  oCarry.assign(width, 0);
  const std::int32_t* previous = nullptr;
  if (iFrom > 0) {
    const TStorageChunk& before = iStorage.Chunk(iFrom - 1);
    previous = before.Key(before.Count - 1, width);
  }
  for (std::int32_t c = iFrom; c < iTo; ++c) {
    const TStorageChunk& chunk = iStorage.Chunk(c);
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      const std::int32_t* key = chunk.Key(i, width);
      const std::size_t level = previous ? SharedPrefix(key, previous, width) : 0;
      ++(counts[level].empty() ? oCarry[level] : counts[level].back());
      for (std::size_t d = level + 1; d < width; ++d) counts[d].push_back(1);
      previous = key;
    }
  }
  return counts;
}

// The records of chunks [iFrom, iTo) in the nested form: ioNext holds, per level, the index
// of the next node count to write (the nodes the chunks before opened).
void WriteChunks(TFileWriter& iWriter, const TStorage& iStorage, const std::vector<std::vector<std::int32_t>>& iCounts,
                 std::vector<std::size_t> ioNext, std::int32_t iFrom, std::int32_t iTo) {
  const std::size_t width = iStorage.Dimensions().size();
  const std::int32_t* previous = nullptr;
  if (iFrom > 0) {
    const TStorageChunk& before = iStorage.Chunk(iFrom - 1);
    previous = before.Key(before.Count - 1, width);
  }
  for (std::int32_t c = iFrom; c < iTo; ++c) {
    const TStorageChunk& chunk = iStorage.Chunk(c);
    for (std::int32_t i = 0; i < chunk.Count; ++i) {
      const std::int32_t* key = chunk.Key(i, width);
      const std::size_t level = previous ? SharedPrefix(key, previous, width) : 0;
      for (std::size_t d = level + 1; d < width; ++d) {
        iWriter.WriteInteger(key[d - 1]);
        iWriter.WriteInteger(iCounts[d][ioNext[d]++]);
      }
      iWriter.WriteInteger(key[width - 1]);
      for (const auto& column : chunk.Doubles) iWriter.WriteDouble(column[i]);
      for (const auto& column : chunk.Strings) iWriter.WriteString(column[i]);
      iWriter.WriteInt64(chunk.Derivation(i));
      previous = key;
    }
  }
}

// Bytes a writer puts into a text (a part of a file encoded on a thread of its own).
class TTextSink : public std::streambuf {
public:
  explicit TTextSink(std::string& oText) : FText(oText) {}

protected:
  int_type overflow(int_type iChar) override {
    if (!traits_type::eq_int_type(iChar, traits_type::eof())) FText.push_back(traits_type::to_char_type(iChar));
    return traits_type::not_eof(iChar);
  }
  std::streamsize xsputn(const char* iData, std::streamsize iCount) override {
    FText.append(iData, static_cast<std::size_t>(iCount));
    return iCount;
  }

private:
  std::string& FText;
};

// Below this many records a store is written on the caller's thread alone; above, in parts
// of about this many, as many at once as there are threads, each part's bytes in memory
// until it is its turn in the file.
constexpr std::int64_t kRecordsPerWritePart = 1 << 18;

void WriteRecords(TFileWriter& iWriter, std::ostream& iStream, const TStorage& iStorage) {
  const std::size_t width = iStorage.Dimensions().size();
  iWriter.WriteString("Records");
  iWriter.WriteInteger(TopItemNumber);
  if (width == 0) {
    iWriter.WriteInteger(std::int32_t{0});
    return;
  }
  // The parts: runs of whole chunks of about kRecordsPerWritePart records, each counted on
  // a thread of its own; then the counts joined in file order, and the index of each part's
  // first node count per level noted.
  std::vector<std::int32_t> partStarts{0};
  std::int64_t inPart = 0;
  for (std::int32_t c = 0; c < iStorage.ChunksCount(); ++c) {
    if (inPart >= kRecordsPerWritePart) {
      partStarts.push_back(c);
      inPart = 0;
    }
    inPart += iStorage.Chunk(c).Count;
  }
  partStarts.push_back(iStorage.ChunksCount());
  const auto parts = static_cast<std::int32_t>(partStarts.size() - 1);
  std::vector<std::vector<std::vector<std::int32_t>>> partCounts(static_cast<std::size_t>(parts));
  std::vector<std::vector<std::int32_t>> partCarry(static_cast<std::size_t>(parts));
  iStorage.Scheduler().Run(parts, [&](std::int32_t p) {
    const auto at = static_cast<std::size_t>(p);
    partCounts[at] = NodeCounts(iStorage, partStarts[at], partStarts[at + 1], partCarry[at]);
  });
  std::vector<std::vector<std::int32_t>> counts(width);
  counts[0].push_back(0);
  std::vector<std::vector<std::size_t>> partNext(static_cast<std::size_t>(parts), std::vector<std::size_t>(width, 0));
  for (std::size_t p = 0; p < partCounts.size(); ++p) {
    for (std::size_t d = 0; d < width; ++d) {
      // A part's carry belongs to the node open when it began: the last one counted before.
      if (partCarry[p][d] > 0) counts[d].back() += partCarry[p][d];
      partNext[p][d] = counts[d].size();
      counts[d].insert(counts[d].end(), partCounts[p][d].begin(), partCounts[p][d].end());
    }
    partCounts[p] = {};
  }
  iWriter.WriteInteger(counts[0][0]);
  if (parts == 1) {
    WriteChunks(iWriter, iStorage, counts, partNext[0], 0, iStorage.ChunksCount());
    return;
  }
  iWriter.Flush();
  // Wave after wave of parts, as many as there are threads, each part's bytes into a text
  // of its own; a wave's texts go into the file while the next wave is encoded (the index
  // before the wave's parts). The texts of two waves are kept and used in turn: their room is
  // made once.
  const std::int32_t threads = iStorage.Scheduler().Threads();
  const auto perWave = static_cast<std::size_t>(std::min(threads, parts));
  std::vector<std::string> encoded(perWave), writing(perWave);
  std::size_t pending = 0;  // texts of the wave before still to be written
  auto writePending = [&] {
    for (std::size_t i = 0; i < pending; ++i)
      iStream.write(writing[i].data(), static_cast<std::streamsize>(writing[i].size()));
  };
  for (std::int32_t wave = 0; wave < parts; wave += threads) {
    const std::int32_t n = std::min(threads, parts - wave);
    iStorage.Scheduler().Run(n + 1, [&](std::int32_t i) {
      if (i == 0) return writePending();
      const std::int32_t p = wave + i - 1;
      std::string& text = encoded[static_cast<std::size_t>(i - 1)];
      text.clear();
      TTextSink sink(text);
      std::ostream out(&sink);
      TFileWriter writer(out);
      WriteChunks(writer, iStorage, counts, partNext[static_cast<std::size_t>(p)],
                  partStarts[static_cast<std::size_t>(p)], partStarts[static_cast<std::size_t>(p) + 1]);
      writer.Flush();
    });
    encoded.swap(writing);
    pending = static_cast<std::size_t>(n);
    if (!iStream) throw core::TValueFileError("Stream write error");
  }
  writePending();
  if (!iStream) throw core::TValueFileError("Stream write error");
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
      : FReader(iReader),
        FDimensions(iDimensions),
        FStorage(iStorage),
        FKey(iStorage.Dimensions().size()),
        FKnown(FKey.size()) {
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
      if (!HasItem(iLevel, dimension, item)) throw TStorageNumberError(FNames[iLevel], item);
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

  // Whether the dimension has the item, asked of the dimension once per item and level: a
  // level of few items (months, versions) meets each of them in almost every record.
  bool HasItem(std::size_t iLevel, std::int32_t iDimension, std::int32_t iItem) {
    TKnownItems& known = FKnown[iLevel];
    if (known.Verdicts.empty()) known.First = iItem;
    const std::int64_t at = static_cast<std::int64_t>(iItem) - known.First;
    if (at < 0 || at >= kKnownSpan) return FDimensions.HasItem(iDimension, iItem);
    if (static_cast<std::size_t>(at) >= known.Verdicts.size())
      known.Verdicts.resize(std::min<std::size_t>(static_cast<std::size_t>(at) * 2 + 64, kKnownSpan), 0);
    std::int8_t& verdict = known.Verdicts[static_cast<std::size_t>(at)];
    if (verdict == 0) verdict = FDimensions.HasItem(iDimension, iItem) ? 1 : -1;
    return verdict > 0;
  }

  // Verdicts of the items from First on: 0 not asked yet, 1 known, -1 unknown.
  struct TKnownItems {
    std::int32_t First = 0;
    std::vector<std::int8_t> Verdicts;
  };
  static constexpr std::int64_t kKnownSpan = 1 << 20;

  TFileReader& FReader;
  const IStorageDimensions& FDimensions;
  TStorage& FStorage;
  std::vector<std::int32_t> FKey;
  std::vector<std::string> FNames;
  std::vector<TKnownItems> FKnown;
};

}  // namespace

namespace {
constexpr std::int64_t kRecordsToTrimAfter = 1 << 20;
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
  WriteRecords(writer, iStream, iStorage);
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
    // A large store loaded usually replaces one freed before (a database unloaded and loaded
    // again): the heap that one held goes back to the system instead of staying beside it.
    if (oStorage.Count() >= kRecordsToTrimAfter) ::malloc_trim(0);
    return true;
  } catch (const TStorageNumberError& e) {
    iCommand.Output().Error(errors::kNumberNotFound);
    if (!e.Dimension.empty()) iCommand.Output().Value("Dimension", e.Dimension);
    iCommand.Output().Value("Number", e.Number);
  } catch (const std::exception& e) {
    iCommand.Output().Error(errors::kReadingFile);
    iCommand.Output().Value("File", path);
    iCommand.Output().Value("Message", e.what());
  }
  return false;
}

}  // namespace zelq::tables
