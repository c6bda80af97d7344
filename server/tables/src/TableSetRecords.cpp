#include "zelq/tables/Table.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <optional>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"

namespace zelq::tables {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;
using dimensions::TDimension;
using dimensions::TItem;

namespace {

// The items of one record being assembled, one slot per table dimension.
struct TRecordSlots {
  const TTable& Table;
  std::vector<TDimension*> Dimensions;
  std::vector<TItem*> Items;
  explicit TRecordSlots(const TTable& iTable) : Table(iTable), Dimensions(iTable.Dimensions()) {
    Items.assign(Dimensions.size(), nullptr);
  }
  std::int32_t Level(const TDimension* iDimension) const {
    for (std::size_t i = 0; i < Dimensions.size(); ++i)
      if (Dimensions[i] == iDimension) return static_cast<std::int32_t>(i);
    return -1;
  }
  // SET RECORD's placing: a calendar or clock item the table does not take is passed over.
  bool Place(TCommand& iCommand, TItem* iItem) {
    const std::int32_t level = Level(iItem->Dimension());
    if (level < 0) {
      if (iItem->Dimension()->IsDateTime()) return true;
      return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", iItem->Dimension()->Name());
    }
    TItem*& slot = Items[static_cast<std::size_t>(level)];
    if (slot && slot != iItem)
      return Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", iItem->Dimension()->Name());
    slot = iItem;
    return true;
  }
  // The first empty slot, or -1. A table that lost its dimensions (its storage file was
  // missing) takes no record: its one key would be empty.
  std::int32_t Missing() const {
    if (Items.empty()) return 0;
    for (std::size_t i = 0; i < Items.size(); ++i)
      if (!Items[i]) return static_cast<std::int32_t>(i);
    return -1;
  }
  bool CheckPermissions(TCommand& iCommand) const {
    for (const TItem* item : Items)
      if (!item->Dimension()->Items().CheckPermission(iCommand.User().get(), item))
        return Fail(iCommand, errors::kNoPermission, "Item", item->Name());
    return true;
  }
  void Key(std::vector<std::int32_t>& oKey) const {
    oKey.resize(Items.size());
    for (std::size_t i = 0; i < Items.size(); ++i) oKey[i] = Items[i]->Number();
  }
};

// The items of every filter of a subtable.
std::vector<TItem*> SubtableItems(const TSubtable& iSubtable) {
  std::vector<TItem*> r;
  for (const auto& f : iSubtable.Filters().Filters())
    for (std::int32_t n : f->Numbers)
      if (TItem* item = f->Dimension->Items().FindItemNumber(n)) r.push_back(item);
  return r;
}

std::string_view TrimView(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= 32) iText.remove_prefix(1);
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= 32) iText.remove_suffix(1);
  return iText;
}

// The parts of a RECORD value as ParseDotCommaList makes them (commas, then dots, split
// outside brackets; a segment of nothing but blanks, dots and brackets dropped; each part
// trimmed and freed of one enclosing pair of brackets), as views into the line: a batch of
// records allocates nothing per part. One pass: a segment starts outside brackets, so the
// dots of a segment see the brackets as the commas of the line do. oParts holds every
// part, oCounts each segment's size.
void SplitRecordParts(std::string_view iText, std::vector<std::string_view>& oParts,
                      std::vector<std::int32_t>& oCounts) {
  oParts.clear();
  oCounts.clear();
  if (iText.empty()) return;
  bool inside = false, meaningful = false;
  std::size_t partStart = 0, segmentParts = 0;
  auto closePart = [&](std::size_t iEnd) {
    std::string_view part = TrimView(iText.substr(partStart, iEnd - partStart));
    if (part.size() >= 2 && part.front() == '[' && part.back() == ']') part = TrimView(part.substr(1, part.size() - 2));
    oParts.push_back(part);
    partStart = iEnd + 1;
  };
  auto closeSegment = [&] {
    if (meaningful)
      oCounts.push_back(static_cast<std::int32_t>(oParts.size() - segmentParts));
    else
      oParts.resize(segmentParts);
    segmentParts = oParts.size();
    meaningful = false;
  };
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (c == '[') {
      // A bracket ends at the next "]", whatever it holds (a "[" inside changes nothing): most
      // of a line is bracketed names, passed over at once.
      const void* close = std::memchr(iText.data() + i + 1, ']', iText.size() - i - 1);
      const std::size_t end =
          close ? static_cast<std::size_t>(static_cast<const char*>(close) - iText.data()) : iText.size();
      for (std::size_t k = i + 1; !meaningful && k < end; ++k)
        meaningful = !(static_cast<unsigned char>(iText[k]) <= 32 || iText[k] == '.' || iText[k] == '[');
      inside = !close;
      i = close ? end : iText.size() - 1;
    } else if (c == ']') {
      inside = false;
    } else if (!inside && c == ',') {
      closePart(i);
      closeSegment();
    } else if (!inside && c == '.') {
      closePart(i);
    } else if (!(static_cast<unsigned char>(c) <= 32 || c == '.')) {
      meaningful = true;
    }
  }
  closePart(iText.size());
  closeSegment();
}

// The form nearly every RECORD value takes, each segment KIND.[NAME].[TEXT] (the kind in
// letters, each bracket holding neither bracket nor blanks at its ends, segments joined by
// bare commas), split without the general pass: SplitRecordParts gives these same parts.
// False, with nothing to use, on any other form.
bool SplitPlainRecordParts(std::string_view iText, std::vector<std::string_view>& oParts,
                           std::vector<std::int32_t>& oCounts) {
  oParts.clear();
  oCounts.clear();
  const char* p = iText.data();
  const char* const end = p + iText.size();
  auto bracket = [&] {
    if (p == end || *p != '[') return false;
    const char* open = ++p;
    while (p != end && *p != ']' && *p != '[') ++p;
    if (p == end || *p != ']' || p == open || static_cast<unsigned char>(*open) <= 32 ||
        static_cast<unsigned char>(p[-1]) <= 32)
      return false;
    oParts.emplace_back(open, static_cast<std::size_t>(p - open));
    ++p;
    return true;
  };
  for (;;) {
    const char* kind = p;
    while (p != end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) ++p;
    if (p == kind || p == end || *p != '.') return false;
    oParts.emplace_back(kind, static_cast<std::size_t>(p - kind));
    ++p;
    if (!bracket() || p == end || *p++ != '.' || !bracket()) return false;
    oCounts.push_back(3);
    if (p == end) return true;
    if (*p++ != ',') return false;
  }
}

// One field.value pair of VALUE (SET RECORD) or of a RECORD part (SET RECORDS, with the
// record's number on its errors).
bool AddValue(TCommand& iCommand, const TStorage& iStorage, std::string_view iField, std::string_view iValue,
              std::vector<TStorageDouble>& ioDoubles, std::vector<TStorageString>& ioStrings, std::int32_t iRecord) {
  if (const std::int32_t d = iStorage.FindDouble(iField); d >= 0) {
    double value = 0.0;
    if (!core::TryTextToFloat(iValue, value)) {
      iCommand.Output().Error(errors::kValueIsNotANumber);
      iCommand.Output().Value("Number", iValue);
      if (iRecord > 0) iCommand.Output().Value("Record", iRecord);
      return false;
    }
    ioDoubles.push_back({d, value});
    return true;
  }
  if (const std::int32_t s = iStorage.FindString(iField); s >= 0) {
    ioStrings.push_back({s, std::string(iValue)});
    return true;
  }
  iCommand.Output().Error(errors::kFieldNotInTable);
  iCommand.Output().Value("Field", iField);
  if (iRecord > 0) iCommand.Output().Value("Record", iRecord);
  return false;
}

}  // namespace

void TTable::SetRecord(TCommand& iCommand) {
  try {
    TRecordSlots slots(*this);
    std::vector<TStorageDouble> doubles;
    std::vector<std::string> texts;  // each double as given
    std::vector<TStorageString> strings;
    const core::TArguments arguments(iCommand);
    const bool add = arguments.Bool("ADD", false);
    const std::int32_t offset = arguments.Int("DATEOFFSET", 0);
    for (const core::TArgument& argument : arguments) {
      const std::string_view name = argument.Name, value = argument.Value;
      if (name == "ITEM") {
        TIdentifierArray items;
        if (!DimensionList().ParseItems(iCommand, value, items)) return;
        for (TIdentifier* item : items)
          if (!slots.Place(iCommand, static_cast<TItem*>(item))) return;
      } else if (name == "SUBTABLE") {
        if (core::Trim(value).empty()) continue;
        const TSubtable* subtable = FSubtables.Find(value);
        if (!subtable) {
          Fail(iCommand, errors::kNotFound, "Subtable", value);
          return;
        }
        for (TItem* item : SubtableItems(*subtable))
          if (!slots.Place(iCommand, item)) return;
      } else if (name == "VALUE") {
        core::TParseValueArray pairs;
        if (!core::ParseFieldValues(iCommand, value, pairs)) return;
        for (const auto& p : pairs) {
          if (!AddValue(iCommand, FStorage, p.Field, p.Value, doubles, strings, 0)) return;
          if (texts.size() < doubles.size()) texts.push_back(p.Value);
        }
      }
    }
    if (const std::int32_t missing = slots.Missing(); missing >= 0) {
      const TDimension* d = slots.Dimensions.empty() ? nullptr : slots.Dimensions[static_cast<std::size_t>(missing)];
      Fail(iCommand, errors::kDimensionIsMissing, "Dimension", d ? d->Name() : std::string());
      return;
    }
    if (!slots.CheckPermissions(iCommand)) return;
    if (!CheckDestinationLinks(iCommand, doubles)) return;
    if (offset != 0)
      for (TItem*& item : slots.Items)
        if (item->Dimension()->IsDateMain()) item = DimensionList().OffsetItem(item, offset);
    std::vector<std::int32_t> key;
    slots.Key(key);
    // A value that would make the stored one infinite is refused as a number that is none.
    if (const std::int32_t refused = FStorage.RefusedDouble(key, doubles, add); refused >= 0) {
      Fail(iCommand, errors::kValueIsNotANumber, "Number", texts[static_cast<std::size_t>(refused)]);
      return;
    }
    const bool isNew = FStorage.SetTableRecord(key, doubles, strings, add);
    iCommand.Statistic().Value("New", isNew);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableSetRecord);
  }
}

namespace {

// Reads the RECORD lines of SET RECORDS into keys and value pairs, remembering from line to
// line what each place named: lines of a batch name their dimensions and fields alike, so a
// text compare replaces most of the name lookups. Only reads the table and the dimensions,
// so several readers may take parts of one request at once.
//
// An item lookup waits on memory twice (the slot of the name index, then the item whose name
// it compares), so the reader splits the lines a few records ahead and hashes their item
// names, fetching their slots, then, half as far ahead, their items: the lookup of the record
// being read then finds both in cache.
class TRecordLineReader {
public:
  TRecordLineReader(const TTable& iTable, dimensions::TDimensionList& iList, const std::vector<TItem*>& iFixed,
                    const std::vector<dimensions::TUserRecords>& iVisibility,
                    std::span<const std::string_view> iRecords)
      : FTable(iTable),
        FStorage(iTable.Storage()),
        FList(iList),
        FFixed(iFixed),
        FVisibility(iVisibility),
        FRecords(iRecords),
        FSlots(iTable),
        FLinkFree(static_cast<std::size_t>(FStorage.DoublesCount()), 0) {}

  // Record iIndex of the records given (read in ascending order, each once), number iRecord
  // of the request. False with the error in the command's output; oSkip for a line that
  // names nothing.
  bool Read(TCommand& iCommand, std::size_t iIndex, std::int32_t iRecord, bool& oSkip) {
    const std::string_view value = FRecords[iIndex];
    // The lines ahead: split and hashed kAhead on, their items fetched kAhead / 2 on.
    if (FAhead <= iIndex) FAhead = iIndex;
    for (; FAhead < FRecords.size() && FAhead <= iIndex + kAhead; ++FAhead) {
      // The line's text was written by the thread that received the request, on another
      // core: it is fetched before the split reaches it.
      if (FAhead + kAhead < FRecords.size()) PrefetchText(FRecords[FAhead + kAhead]);
      Split(FAhead);
    }
    if (iIndex + kAhead / 2 < FRecords.size()) PrefetchItems(FLines[(iIndex + kAhead / 2) % kRing]);
    const TSplitLine& line = FLines[iIndex % kRing];
    oSkip = line.Counts.empty();
    if (oSkip) {
      // An empty line names nothing; brackets, dots and commas alone are no record either.
      if (TrimView(value).empty()) return true;
      iCommand.Output().Error(errors::kInvalidRecord);
      iCommand.Output().Value("Record", iRecord);
      return false;
    }
    Doubles.clear();
    DoubleTexts.clear();
    Strings.clear();
    for (std::size_t p = 0; p < line.Counts.size(); ++p) {
      if (line.Counts[p] != 3) {
        iCommand.Output().Error(errors::kInvalidRecord);
        iCommand.Output().Value("Record", iRecord);
        return false;
      }
      const std::string_view kind = line.Parts[3 * p], name = line.Parts[3 * p + 1], part = line.Parts[3 * p + 2];
      if (IsItemKind(kind)) {
        TNamedDimension& cached = Named(p, name);
        TDimension* d = cached.Dimension;
        if (!d) return Fail(iCommand, errors::kNotFound, "Dimension", name);
        TItem* item = cached.FindItem(part, line.Hashes[p]);
        if (!item) return Fail(iCommand, errors::kNotFound, "Item", part);
        if (cached.Level < 0) return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", d->Name());
        FSlots.Items[static_cast<std::size_t>(cached.Level)] = item;
      } else if (IsValueKind(kind)) {
        if (FFieldNames.size() <= p) FFieldNames.resize(p + 1);
        TNamedField& field = FFieldNames[p];
        if (!field.Known || field.Text != name) {
          field.Text = name;
          field.Known = true;
          field.Double = FStorage.FindDouble(name);
          field.String = field.Double >= 0 ? -1 : FStorage.FindString(name);
        }
        double number = 0.0;
        if (field.Double >= 0 && core::TryTextToFloat(part, number)) {
          Doubles.push_back({field.Double, number});
        } else if (field.String >= 0) {
          Strings.push_back({field.String, std::string(part)});
        } else if (!AddValue(iCommand, FStorage, name, part, Doubles, Strings, iRecord)) {
          return false;
        }
        if (DoubleTexts.size() < Doubles.size()) DoubleTexts.push_back(part);
      } else {
        iCommand.Output().Error(errors::kInvalidKind);
        iCommand.Output().Value("Kind", kind);
        iCommand.Output().Value("Record", iRecord);
        return false;
      }
    }
    for (TItem* item : FFixed) {
      const std::int32_t level = FSlots.Level(item->Dimension());
      if (level < 0) return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", item->Dimension()->Name());
      FSlots.Items[static_cast<std::size_t>(level)] = item;
    }
    if (FSlots.Missing() >= 0) {
      iCommand.Output().Error(errors::kDimensionIsMissing);
      iCommand.Output().Value("Record", iRecord);
      return false;
    }
    for (std::size_t level = 0; level < FSlots.Items.size(); ++level)
      if (!FVisibility[level].Sees(FSlots.Items[level]))
        return Fail(iCommand, errors::kNoPermission, "Item", FSlots.Items[level]->Name());
    // Whether a link owns a double field is the same for every record of the request.
    for (const TStorageDouble& d : Doubles) {
      signed char& free = FLinkFree[static_cast<std::size_t>(d.Index)];
      if (free == 0) free = FTable.CheckDestinationLinks(iCommand, std::span<const TStorageDouble>(&d, 1)) ? 1 : -1;
      if (free < 0) return false;
    }
    FSlots.Key(Key);
    return true;
  }

  std::vector<TStorageDouble> Doubles;
  std::vector<std::string_view> DoubleTexts;  // as the line gives them
  std::vector<TStorageString> Strings;
  std::vector<std::int32_t> Key;

private:
  static constexpr std::size_t kAhead = 8;
  static constexpr std::size_t kRing = 16;  // a power of two above kAhead
  // The kinds are nearly always the one letter forms: those are told apart without the
  // general compare.
  static bool IsItemKind(std::string_view iKind) {
    if (iKind.size() == 1) return (iKind[0] | 0x20) == 'i';
    return core::SameText(iKind, "ITEM");
  }
  static bool IsValueKind(std::string_view iKind) {
    if (iKind.size() == 1) return (iKind[0] | 0x20) == 'v';
    return core::SameText(iKind, "VALUE");
  }
  static void PrefetchText(std::string_view iText) {
    for (std::size_t at = 0; at < iText.size(); at += 64) __builtin_prefetch(iText.data() + at);
    if (!iText.empty()) __builtin_prefetch(iText.data() + iText.size() - 1);
  }

  // The items met at a place, by their text: a dimension of few items (versions, months) is
  // asked for each of them once, not once a record.
  struct TNamedDimension {
    std::string_view Text;
    TDimension* Dimension = nullptr;
    std::int32_t Level = -1;
    std::vector<std::pair<std::string_view, TItem*>> Recent;
    // iHash: the name's KeyHash, 0 when not made yet.
    TItem* FindItem(std::string_view iText, std::uint32_t iHash) {
      if (iHash == 0) iHash = core::TNameHashList<core::TIdentifier>::KeyHash(iText);
      auto& [text, item] = Recent[iHash & 255u];
      if (item && text == iText) return item;
      TItem* found = Dimension->Items().FindItem(iText, iHash);
      if (found) {
        text = iText;
        item = found;
      }
      return found;
    }
  };
  struct TNamedField {
    std::string_view Text;
    bool Known = false;
    std::int32_t Double = -1;
    std::int32_t String = -1;
  };
  // A line split ahead of its reading; Hashes[p] is the KeyHash of segment p's item, 0 where
  // it is no item of a known place.
  struct TSplitLine {
    std::vector<std::string_view> Parts;
    std::vector<std::int32_t> Counts;
    std::vector<std::uint32_t> Hashes;
  };

  TNamedDimension& Named(std::size_t iPlace, std::string_view iName) {
    if (FNamed.size() <= iPlace) FNamed.resize(iPlace + 1);
    TNamedDimension& cached = FNamed[iPlace];
    if (!cached.Dimension || cached.Text != iName) {
      cached.Text = iName;
      cached.Dimension = FList.FindDimension(iName);
      cached.Level = cached.Dimension ? FSlots.Level(cached.Dimension) : -1;
      cached.Recent.assign(256, {});
    }
    return cached;
  }

  void Split(std::size_t iIndex) {
    TSplitLine& line = FLines[iIndex % kRing];
    if (!SplitPlainRecordParts(FRecords[iIndex], line.Parts, line.Counts))
      SplitRecordParts(FRecords[iIndex], line.Parts, line.Counts);
    line.Hashes.assign(line.Counts.size(), 0);
    // Only the places whose dimension an earlier line named already: the others are looked
    // up when read.
    for (std::size_t p = 0; p < line.Counts.size() && p < FNamed.size(); ++p) {
      const TNamedDimension& cached = FNamed[p];
      if (line.Counts[p] != 3 || !cached.Dimension || cached.Text != line.Parts[3 * p + 1] ||
          !IsItemKind(line.Parts[3 * p]))
        continue;
      const std::uint32_t hash = core::TNameHashList<core::TIdentifier>::KeyHash(line.Parts[3 * p + 2]);
      line.Hashes[p] = hash;
      const auto& [text, item] = cached.Recent[hash & 255u];
      if (!item || text != line.Parts[3 * p + 2]) cached.Dimension->Items().NameHash().PrefetchSlot(hash);
    }
  }

  void PrefetchItems(const TSplitLine& iLine) const {
    for (std::size_t p = 0; p < iLine.Hashes.size() && p < FNamed.size(); ++p)
      if (iLine.Hashes[p] && FNamed[p].Dimension)
        FNamed[p].Dimension->Items().NameHash().PrefetchObject(iLine.Hashes[p]);
  }

  const TTable& FTable;
  const TStorage& FStorage;
  dimensions::TDimensionList& FList;
  const std::vector<TItem*>& FFixed;
  const std::vector<dimensions::TUserRecords>& FVisibility;
  std::span<const std::string_view> FRecords;
  TRecordSlots FSlots;
  std::vector<signed char> FLinkFree;
  TSplitLine FLines[kRing];
  std::size_t FAhead = 0;  // the first record not split yet
  std::vector<TNamedDimension> FNamed;
  std::vector<TNamedField> FFieldNames;
};

// A thread is given to at least this many records of a request: waking one costs more than
// reading fewer. The threads take the lines in blocks of kRecordsPerBlock.
constexpr std::size_t kRecordsPerThread = 512;
constexpr std::size_t kRecordsPerBlock = 128;

constexpr std::string_view kRecordPrefix = "RECORD=";

}  // namespace

void TTable::SetRecords(TCommand& iCommand) {
  try {
    // One pass over the lines, thousands in a request: the records, and the SUBTABLE and ADD
    // lines (the later line wins, as the typed reader has it).
    std::vector<std::string_view> records;
    records.reserve(iCommand.Input().Count());
    std::optional<std::string_view> subtableValue;
    bool add = false;
    const std::vector<std::string>& lines = iCommand.Input().Lines();
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // Nearly every line of a request is a RECORD line as the check leaves it: its value is
      // taken without the general split of name and value.
      if (const std::string_view line = lines[i]; line.starts_with(kRecordPrefix)) {
        records.push_back(line.substr(kRecordPrefix.size()));
        continue;
      }
      const core::TArguments::TIterator at(&lines, i);
      const core::TArgument argument = *at;
      if (argument.Name == "RECORD")
        records.push_back(argument.Value);
      else if (argument.Name == "SUBTABLE")
        subtableValue = argument.Value;
      else if (argument.Name == "ADD")
        add = argument.Bool();
    }
    std::vector<TItem*> fixed;
    if (subtableValue) {
      const std::string_view value = *subtableValue;
      if (!core::Trim(value).empty()) {
        const TSubtable* subtable = FSubtables.Find(value);
        if (!subtable) {
          Fail(iCommand, errors::kNotFound, "Subtable", value);
          return;
        }
        fixed = SubtableItems(*subtable);
      }
    }
    // Who may see which items, asked once per level and not once per record. A dimension the
    // table lost has no place any record could fill (the record is missing it before any
    // permission is asked).
    std::vector<dimensions::TUserRecords> visibility;
    const std::vector<TDimension*> dimensions = Dimensions();
    visibility.reserve(dimensions.size());
    for (const TDimension* d : dimensions)
      visibility.push_back(d ? d->Items().Visibility(iCommand.User().get()) : dimensions::TUserRecords{});
    // Without links and formula graph the storing sequence is the store's alone: the records
    // are collected and stored at once, in key order (what is stored before an error stays,
    // as it would one by one). Then the lines can be read in parts on several threads; each
    // part stops at its first error, and only the first error counts. A loaded table keeps
    // an empty graph, which takes no part in storing.
    bool batch = !FStorage.HasHooks() && (!FStorage.Visual() || !FStorage.Visual()->HasGroups());
    // The lines are read in blocks that the threads take in turn, each thread with one reader
    // (whose memory of names stays warm) for all the blocks it takes: a thread the machine
    // holds back leaves its share to the others. Each block keeps its records and its error.
    struct TPart {
      bool Failed = false;
      bool MayRefuse = false;            // holds a value whose sum may not be finite
      std::unique_ptr<TCommand> Errors;  // a block's own output when the request is read in blocks
      std::int64_t Created = 0;
    };
    std::vector<TPart> read;
    std::vector<TStorageBatch> batches;
    std::int32_t blocks = 1;
    std::atomic<std::int32_t> nextBlock{0};
    // Blocks past one that failed are not read: only the first error counts.
    std::atomic<std::int32_t> firstFailed{std::numeric_limits<std::int32_t>::max()};
    auto readBlocks = [&](std::int32_t) {
      std::optional<TRecordLineReader> made;  // not made by a thread that comes too late
      // A batch may be read again (below): its errors wait in the block until it counts.
      std::unique_ptr<TCommand> own;
      for (std::int32_t b; (b = nextBlock.fetch_add(1)) < blocks && b < firstFailed.load();) {
        if (!made) made.emplace(*this, DimensionList(), fixed, visibility, records);
        TRecordLineReader& reader = *made;
        TPart& part = read[static_cast<std::size_t>(b)];
        const std::size_t from = records.size() * static_cast<std::size_t>(b) / static_cast<std::size_t>(blocks);
        const std::size_t to = records.size() * static_cast<std::size_t>(b + 1) / static_cast<std::size_t>(blocks);
        if ((batch || blocks > 1) && !own) own = std::make_unique<TCommand>(iCommand.Format());
        if (batch)
          batches[static_cast<std::size_t>(b)].Reserve(to - from, dimensions.size(),
                                                       static_cast<std::size_t>(FStorage.DoublesCount()));
        TCommand& errors = own ? *own : iCommand;
        auto fail = [&] {
          part.Failed = true;
          part.Errors = std::move(own);
          for (std::int32_t seen = firstFailed.load(); b < seen && !firstFailed.compare_exchange_weak(seen, b);) {
          }
        };
        for (std::size_t r = from; r < to; ++r) {
          bool skip = false;
          if (!reader.Read(errors, r, static_cast<std::int32_t>(r + 1), skip)) {
            fail();
            break;
          }
          if (skip) continue;
          if (batch) {
            batches[static_cast<std::size_t>(b)].Add(reader.Key, reader.Doubles, reader.Strings);
            if (FStorage.MayRefuse(reader.Doubles, add)) part.MayRefuse = true;
            continue;
          }
          // A value that would make the stored one infinite ends the request as SET RECORD's.
          if (const std::int32_t refused = FStorage.RefusedDouble(reader.Key, reader.Doubles, add); refused >= 0) {
            errors.Output().Error(errors::kValueIsNotANumber);
            errors.Output().Value("Number", reader.DoubleTexts[static_cast<std::size_t>(refused)]);
            errors.Output().Value("Record", static_cast<std::int32_t>(r + 1));
            fail();
            break;
          }
          if (FStorage.SetTableRecord(reader.Key, reader.Doubles, reader.Strings, add)) ++part.Created;
        }
      }
    };
    for (;;) {
      const auto threads = static_cast<std::int32_t>(
          batch ? std::clamp<std::size_t>(records.size() / kRecordsPerThread, 1,
                                          static_cast<std::size_t>(FStorage.Scheduler().Threads()))
                : 1);
      blocks = threads == 1 ? 1 : static_cast<std::int32_t>((records.size() + kRecordsPerBlock - 1) / kRecordsPerBlock);
      nextBlock = 0;
      firstFailed = std::numeric_limits<std::int32_t>::max();
      read = std::vector<TPart>(static_cast<std::size_t>(blocks));
      batches = std::vector<TStorageBatch>(static_cast<std::size_t>(blocks));
      FStorage.Scheduler().Run(threads, readBlocks);
      // A batch is merged without a look at the stored values; one whose sums may leave the
      // finite range (never with values below 2^970) is read again and stored record by record,
      // each checked. Nothing was stored yet.
      if (batch && std::any_of(read.begin(), read.end(), [](const TPart& p) { return p.MayRefuse; })) {
        batch = false;
        continue;
      }
      break;
    }
    // What is stored is what reading one by one up to the first error would have stored.
    std::int64_t created = 0;
    std::size_t stored = read.size();
    bool failed = false;
    for (std::size_t p = 0; p < read.size(); ++p) {
      created += read[p].Created;
      if (read[p].Failed) {
        failed = true;
        stored = p + 1;
        if (read[p].Errors)
          for (auto& line : read[p].Errors->Output().Lines()) iCommand.Output().Add(std::move(line));
        break;
      }
    }
    TStorageBatch& pending = batches.front();
    pending.Append(std::span<TStorageBatch>(batches).subspan(1, stored - 1));
    if (batch && pending.Count() > 0) created += FStorage.SetRecords(pending, add);
    if (failed) return;
    iCommand.Statistic().Value("Records", static_cast<std::int32_t>(records.size()));
    iCommand.Statistic().Value("New", created);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableSetRecords);
  }
}

}  // namespace zelq::tables
