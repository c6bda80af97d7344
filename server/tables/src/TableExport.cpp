#include "zelq/tables/TableExport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <ostream>
#include <stdexcept>

#include "TableWork.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/base/Files.h"
#include "zelq/base/NumberText.h"
#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/ImportOptions.h"
#include "zelq/tables/Table.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;

TTableExport::TTableExport(TCommand& iCommand, const TTable& iTable)
    : FTable(iTable),
      FStorageItemsFilter(
          std::make_unique<TStorageItemsFilter>(iCommand, iTable.DimensionList(), iTable.Dimensions())) {}

TTableExport::~TTableExport() = default;

std::string TTableExport::Text(std::string_view iText, bool iBracket) const {
  const std::string text = iBracket && Brackets ? core::BracketText(iText) : std::string(iText);
  return Quoted ? core::QuoteText(text) : text;
}

namespace {

// The digits of a "YYYY-MM-DD" or "HH:NN:SS" name; throws for any other text.
void ReadParts(std::string_view iName, char iSeparator, int (&oParts)[3], std::size_t iFirst) {
  const std::size_t widths[3] = {iFirst, 2, 2};
  std::size_t at = 0;
  for (int p = 0; p < 3; ++p) {
    if (p > 0 && (at >= iName.size() || iName[at++] != iSeparator))
      throw std::invalid_argument("'" + std::string(iName) + "' is not a valid date or time");
    const auto [end, ec] =
        std::from_chars(iName.data() + at, iName.data() + std::min(iName.size(), at + widths[p]), oParts[p]);
    if (ec != std::errc() || end != iName.data() + at + widths[p])
      throw std::invalid_argument("'" + std::string(iName) + "' is not a valid date or time");
    at += widths[p];
  }
  if (at != iName.size()) throw std::invalid_argument("'" + std::string(iName) + "' is not a valid date or time");
}

std::string Digits(int iValue, int iWidth) {
  std::string t = std::to_string(iValue);
  return t.size() < static_cast<std::size_t>(iWidth) ? std::string(iWidth - t.size(), '0') + t : t;
}

// A format of the letters Y, M, D (dates) or H, N, S (times) in runs; "/" the date
// separator, ":" the time separator, anything else as it stands.
std::string FormatParts(std::string_view iFormat, const int (&iParts)[3], bool iDate, char iDateSeparator,
                        char iTimeSeparator) {
  std::string r;
  for (std::size_t i = 0; i < iFormat.size();) {
    const char c = core::UpperCase(iFormat.substr(i, 1))[0];
    std::size_t n = 1;
    while (i + n < iFormat.size() && core::UpperCase(iFormat.substr(i + n, 1))[0] == c) ++n;
    const int part = iDate ? (c == 'Y'   ? 0
                              : c == 'M' ? 1
                              : c == 'D' ? 2
                                         : -1)
                           : (c == 'H'   ? 0
                              : c == 'N' ? 1
                              : c == 'S' ? 2
                                         : -1);
    if (part == 0 && iDate)
      r += n <= 2 ? Digits(iParts[0] % 100, 2) : Digits(iParts[0], 4);
    else if (part >= 0)
      r += n == 1 ? std::to_string(iParts[part]) : Digits(iParts[part], 2);
    else if (c == '/')
      r.append(n, iDateSeparator);
    else if (c == ':')
      r.append(n, iTimeSeparator);
    else
      r.append(iFormat.substr(i, n));
    i += n;
  }
  return r;
}

// The written texts of a dimension's items, found by number: through a table indexed by the
// number where the numbers are dense enough for one (a search a record and column costs more
// than writing the record), else by a search of the sorted numbers.
struct TItemTexts {
  std::vector<std::int32_t> Numbers;
  std::vector<std::string> Texts;
  std::vector<std::int32_t> ByNumber;  // the text's place a number, -1 for none; empty: search
  void Index() {
    if (Numbers.empty() || Numbers.front() < 0) return;
    const std::int64_t top = Numbers.back();
    if (top > 16 * static_cast<std::int64_t>(Numbers.size()) + (1 << 20)) return;
    ByNumber.assign(static_cast<std::size_t>(top) + 1, -1);
    for (std::size_t i = 0; i < Numbers.size(); ++i)
      ByNumber[static_cast<std::size_t>(Numbers[i])] = static_cast<std::int32_t>(i);
  }
  const std::string* Find(std::int32_t iNumber) const {
    if (!ByNumber.empty()) {
      if (iNumber < 0 || static_cast<std::size_t>(iNumber) >= ByNumber.size()) return nullptr;
      const std::int32_t at = ByNumber[static_cast<std::size_t>(iNumber)];
      return at < 0 ? nullptr : &Texts[static_cast<std::size_t>(at)];
    }
    const auto it = std::lower_bound(Numbers.begin(), Numbers.end(), iNumber);
    return it == Numbers.end() || *it != iNumber ? nullptr : &Texts[static_cast<std::size_t>(it - Numbers.begin())];
  }
};

}  // namespace

void TTableExport::ExportFile(TCommand& iCommand, const std::string& iPath) {
  FRecords = 0;
  FStorageItemsFilter->LoadAndOptimize();
  const TTableStorage& storage = FTable.Storage();
  const std::vector<TDimension*> dimensions = FTable.Dimensions();
  const std::size_t width = dimensions.size();
  const std::string separator(1, FieldSeparator);

  // Every item's column text once, not once a record.
  std::vector<TItemTexts> items(width);
  for (std::size_t d = 0; d < width; ++d) {
    const auto& list = dimensions[d]->Items();
    const bool date = dimensions[d]->Kind() == dimensions::dkDay && !DateFormat.empty();
    const bool time = dimensions[d]->Kind() == dimensions::dkSecond && !TimeFormat.empty();
    items[d].Numbers.reserve(static_cast<std::size_t>(list.Count()));
    items[d].Texts.reserve(static_cast<std::size_t>(list.Count()));
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      const core::TIdentifier& item = *list.Identifier(i);
      std::string name = item.Name();
      if (date || time) {
        int parts[3];
        ReadParts(name, date ? '-' : ':', parts, date ? 4 : 2);
        name = FormatParts(date ? DateFormat : TimeFormat, parts, date, DateSeparator, TimeSeparator);
      }
      items[d].Numbers.push_back(item.Number());
      items[d].Texts.push_back(Text(name, true));
    }
    if (!std::is_sorted(items[d].Numbers.begin(), items[d].Numbers.end())) {
      std::vector<std::size_t> order(items[d].Numbers.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(),
                [&](std::size_t a, std::size_t b) { return items[d].Numbers[a] < items[d].Numbers[b]; });
      TItemTexts sorted;
      for (const std::size_t i : order) {
        sorted.Numbers.push_back(items[d].Numbers[i]);
        sorted.Texts.push_back(std::move(items[d].Texts[i]));
      }
      items[d] = std::move(sorted);
    }
    items[d].Index();
  }

  std::string header;
  if (Header) {
    for (std::size_t d = 0; d < width; ++d) {
      if (d > 0) header += separator;
      header += Text(dimensions[d]->Name(), true);
    }
    for (const auto& f : storage.Doubles()) header += separator + Text(f.Name, true);
    for (const auto& f : storage.Strings()) header += separator + Text(f.Name, true);
    header += "\r\n";
  }

  // Groups of chunks: first who passes the filter (counted for STARTRECORD), then the
  // lines of the records written, each group on a thread of its own.
  const bool nothing = FStorageItemsFilter->SelectsNothing();
  const std::int32_t chunks = storage.ChunksCount();
  const std::int32_t threads = Threads > 0 ? Threads : FTable.Storage().Scheduler().Threads();
  const std::int32_t groups = std::max(1, std::min(chunks, storage.Count() < 65536 ? 1 : threads * 4));
  // Without a restriction every record passes: neither counting nor writing asks the lists.
  bool everyRecord = !nothing;
  for (std::size_t d = 0; d < width; ++d)
    everyRecord = everyRecord && FStorageItemsFilter->List(static_cast<std::int32_t>(d)).Empty();
  auto passes = [&](const std::int32_t* iKey) {
    if (everyRecord) return true;
    if (nothing) return false;
    for (std::size_t d = 0; d < width; ++d) {
      const TFilterList& list = FStorageItemsFilter->List(static_cast<std::int32_t>(d));
      if (!list.Empty() && !list.CheckNumber(iKey[d])) return false;
    }
    return true;
  };
  auto first = [&](std::int32_t g) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(chunks) * g / groups);
  };
  std::vector<std::int64_t> passing(static_cast<std::size_t>(groups), 0);
  FTable.Storage().Scheduler().Run(groups, [&](std::int32_t g) {
    for (std::int32_t c = first(g); c < first(g + 1); ++c) {
      const TStorageChunk& chunk = storage.Chunk(c);
      if (everyRecord) {
        passing[static_cast<std::size_t>(g)] += chunk.Count;
        continue;
      }
      for (std::int32_t i = 0; i < chunk.Count; ++i)
        passing[static_cast<std::size_t>(g)] += passes(chunk.Key(i, width));
    }
  });
  std::vector<std::int64_t> before(static_cast<std::size_t>(groups), 0);
  for (std::int32_t g = 1; g < groups; ++g)
    before[static_cast<std::size_t>(g)] =
        before[static_cast<std::size_t>(g - 1)] + passing[static_cast<std::size_t>(g - 1)];

  struct TGroupText {
    std::string Text;
    std::int64_t Lines = 0;
    std::vector<std::size_t> Ends;  // where each line ends (only when MAXRECORDS cuts)
  };
  std::vector<TGroupText> texts(static_cast<std::size_t>(groups));
  const std::int64_t start = std::max<std::int64_t>(StartRecord, 1);
  auto format = [&](std::int32_t g) {
    TGroupText& out = texts[static_cast<std::size_t>(g)];
    std::int64_t count = before[static_cast<std::size_t>(g)];
    for (std::int32_t c = first(g); c < first(g + 1); ++c) {
      const TStorageChunk& chunk = storage.Chunk(c);
      // Room for the group's lines at the first chunk's length a line, so the text grows
      // once or twice rather than at every doubling.
      if (c == first(g) + 1 && out.Lines > 0)
        out.Text.reserve(out.Text.size() / static_cast<std::size_t>(out.Lines) *
                         static_cast<std::size_t>(passing[static_cast<std::size_t>(g)]) * 9 / 8);
      for (std::int32_t i = 0; i < chunk.Count; ++i) {
        const std::int32_t* key = chunk.Key(i, width);
        if (!passes(key)) continue;
        if (++count < start) continue;
        if (!Nulls) {
          bool empty = true;
          for (const auto& column : chunk.Doubles) empty = empty && column[static_cast<std::size_t>(i)] == 0.0;
          for (const auto& column : chunk.Strings) empty = empty && column[static_cast<std::size_t>(i)].empty();
          if (empty) continue;
        }
        for (std::size_t d = 0; d < width; ++d) {
          if (d > 0) out.Text += separator;
          const std::string* text = items[d].Find(key[d]);
          if (text) out.Text += *text;
        }
        for (const auto& column : chunk.Doubles) {
          out.Text += separator;
          const std::size_t at = out.Text.size();
          base::AppendFloatText(out.Text, column[static_cast<std::size_t>(i)]);
          if (DecimalSeparator != '.')
            std::replace(out.Text.begin() + static_cast<std::ptrdiff_t>(at), out.Text.end(), '.', DecimalSeparator);
        }
        for (const auto& column : chunk.Strings) {
          out.Text += separator;
          // A line break or a tab inside a text would break its record's line; the import
          // drops control characters anyway, so the export writes the text as it reads it.
          const std::string& stored = column[static_cast<std::size_t>(i)];
          const bool controls =
              std::any_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
          const std::string cleaned = controls ? core::RemoveControlChars(stored) : std::string();
          const std::string& text = controls ? cleaned : stored;
          out.Text += Quoted ? core::QuoteText(text) : text;
        }
        out.Text += "\r\n";
        ++out.Lines;
        if (MaxRecords > 0) out.Ends.push_back(out.Text.size());
      }
    }
  };

  const std::string fresh = iPath + "~new";
  // The folder inside Files comes with the file, as SET FILE makes it.
  base::EnsureDirectories(base::ParentOf(iPath));
  try {
    base::WriteNewFile(fresh, 0644, [&](std::ostream&) {
      // The groups go into the file at their places, each written by the thread that
      // formatted it as soon as every group before it is formatted (their sizes give its
      // place), while the other threads still format: one stream writing all the groups in
      // turn after them fills the page cache at about half the rate and only once all are
      // formatted. A group's text goes as soon as it is in the file. The file is the one
      // just made (the stream holds it open and writes nothing); it is synced as a whole
      // once it is filled.
      const int fd = ::open(fresh.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) throw std::runtime_error("Cannot open file: " + std::string(std::strerror(errno)));
      std::atomic<bool> failed{false};
      auto put = [&](const char* iData, std::size_t iSize, std::size_t iOffset) {
        while (iSize > 0 && !failed) {
          const ::ssize_t n = ::pwrite(fd, iData, iSize, static_cast<off_t>(iOffset));
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            failed = true;
            return;
          }
          iData += n;
          iSize -= static_cast<std::size_t>(n);
          iOffset += static_cast<std::size_t>(n);
        }
      };
      const std::string head = "\xEF\xBB\xBF" + header;
      put(head.data(), head.size(), 0);
      // The groups placed so far (in order), and the end of the last of them; MAXRECORDS
      // cuts the groups where its last record ends.
      std::mutex placing;
      std::vector<char> formatted(texts.size(), 0);
      std::size_t placed = 0, end = head.size();
      try {
        FTable.Storage().Scheduler().Run(groups, [&](std::int32_t g) {
          format(g);
          struct TPlace {
            std::size_t Group, Size, Offset;
          };
          std::vector<TPlace> mine;
          {
            const std::lock_guard lock(placing);
            formatted[static_cast<std::size_t>(g)] = 1;
            for (; placed < texts.size() && formatted[placed]; ++placed) {
              const TGroupText& group = texts[placed];
              std::size_t size = group.Text.size();
              if (MaxRecords > 0) {
                const auto left = static_cast<std::size_t>(std::max<std::int64_t>(MaxRecords - FRecords, 0));
                const std::size_t lines = std::min(left, group.Ends.size());
                size = lines == 0 ? 0 : group.Ends[lines - 1];
                FRecords += static_cast<std::int64_t>(lines);
              } else {
                FRecords += group.Lines;
              }
              mine.push_back({placed, size, end});
              end += size;
            }
          }
          for (const TPlace& p : mine) {
            TGroupText& group = texts[p.Group];
            put(group.Text.data(), p.Size, p.Offset);
            TGroupText().Text.swap(group.Text);
          }
        });
      } catch (...) {
        ::close(fd);
        throw;
      }
      if (::close(fd) != 0) failed = true;
      if (failed) throw std::runtime_error("Write error");
    });
    base::RenameInto(fresh, iPath);
  } catch (...) {
    base::DiscardFile(fresh);
    throw;
  }
  iCommand.Statistic().Value("Records", FRecords);
  iCommand.Output().OK();
}

void TTable::ExportTable(TCommand& iCommand) const {
  try {
    TTableExport exporter(iCommand, *this);
    std::string file;
    for (const core::TArgument& argument : core::TArguments(iCommand)) {
      const std::string_view name = argument.Name;
      const std::string value(argument.Value);
      const bool on = argument.Bool();
      bool ok = true;
      if (name == "BRACKETS")
        exporter.Brackets = on;
      else if (name == "DATEFORMAT")
        exporter.DateFormat = value;
      else if (name == "DATESEPARATOR")
        ok = dimensions::ParseDateSeparator(iCommand, value, exporter.DateSeparator);
      else if (name == "DECIMALSEPARATOR")
        ok = dimensions::ParseDecimalSeparator(iCommand, value, exporter.DecimalSeparator);
      else if (name == "FIELDSEPARATOR")
        ok = dimensions::ParseFieldSeparator(iCommand, value, exporter.FieldSeparator);
      else if (name == "FILE")
        file = value;
      else if (name == "FILTER")
        ok = exporter.StorageItemsFilter().AddItem(value);
      else if (name == "HEADER")
        exporter.Header = on;
      else if (name == "MAXRECORDS")
        exporter.MaxRecords = argument.Int64();
      else if (name == "NULLS")
        exporter.Nulls = on;
      else if (name == "QUOTED")
        exporter.Quoted = on;
      else if (name == "STARTRECORD")
        exporter.StartRecord = argument.Int64();
      else if (name == "SUBTABLE") {
        const TSubtable* subtable = Subtables().Find(value);
        if (!subtable) {
          iCommand.Output().Error(errors::kNotFound);
          iCommand.Output().Value("Subtable", value);
          return;
        }
        exporter.StorageItemsFilter().SetSubtable(subtable);
      } else if (name == "TIMEFORMAT")
        exporter.TimeFormat = value;
      else if (name == "TIMESEPARATOR")
        ok = dimensions::ParseTimeSeparator(iCommand, value, exporter.TimeSeparator);
      if (!ok) return;
    }
    std::string path;
    if (!dimensions::ResolveExportFile(iCommand, file, path)) return;
    exporter.ExportFile(iCommand, path);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableExportTable);
  }
}

}  // namespace zelq::tables
