#include "zelq/tables/TableImport.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "TableWork.h"
#include "zelq/core/Command.h"
#include "zelq/core/DateText.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/UniqueIds.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Calendar.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/Table.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::FixedColumn;
using dimensions::TDimension;
using dimensions::TItem;
using dimensions::UIDColumn;

// The lines of one part of a file and the records parsed from them, in file order.
struct TTableImport::TBlock {
  const char* Begin = nullptr;
  const char* End = nullptr;
  std::int64_t FirstLine = 0;  // the number of the block's first line, counted from 1
  std::int64_t Lines = 0;      // lines in the block
  std::int64_t Count = 0;      // records parsed (every line that was not skipped)
  std::vector<std::int32_t> Keys;
  std::vector<double> Doubles;
  std::vector<std::string> Strings;
  // Records to be done again on the command's thread: their index, line number and text.
  std::vector<std::int64_t> Deferred;
  std::vector<std::int64_t> DeferredLines;
  std::vector<std::string_view> DeferredTexts;
};

// The item numbers a worker found for the short texts of one dimension column: what a text
// turns into does not change while the workers run (nothing is created then), and most
// columns repeat a few names, so most lines skip the name index.
class TItemCache {
public:
  static constexpr std::size_t Size = 8192;
  TItemCache() : FEntries(Size) {}
  // -1 when not cached.
  std::int32_t Find(std::string_view iText) const {
    if (iText.size() >= sizeof(TEntry::Text)) return -1;
    const TEntry& e = FEntries[Slot(iText)];
    return e.Size == iText.size() && std::memcmp(e.Text, iText.data(), iText.size()) == 0 ? e.Number : -1;
  }
  void Add(std::string_view iText, std::int32_t iNumber) {
    if (iText.size() >= sizeof(TEntry::Text)) return;
    TEntry& e = FEntries[Slot(iText)];
    std::memcpy(e.Text, iText.data(), iText.size());
    e.Size = static_cast<std::uint8_t>(iText.size());
    e.Number = iNumber;
  }

private:
  struct TEntry {
    char Text[15];
    std::uint8_t Size = 0xFF;
    std::int32_t Number = -1;
  };
  static std::size_t Slot(std::string_view iText) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : iText) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 29)) & (Size - 1);
  }
  std::vector<TEntry> FEntries;
};

struct TTableImport::TScratch {
  core::TStringArray Owned;
  std::vector<std::string_view> Parts;
  std::string Text;
  std::vector<TItemCache> Items;  // one a table dimension (workers only)
};

namespace {

// Lines and parts: blanks (code 32 and below) trimmed, control characters dropped.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimView(std::string_view iText) {
  std::size_t b = 0, e = iText.size();
  while (b < e && IsBlank(iText[b])) ++b;
  while (e > b && IsBlank(iText[e - 1])) --e;
  return iText.substr(b, e - b);
}

bool HasControl(std::string_view iText) {
  for (char c : iText)
    if (static_cast<unsigned char>(c) < 32) return true;
  return false;
}

// The parts of an unquoted line as views, control characters removed into owned texts.
void SplitLine(std::string_view iLine, char iSeparator, TTableImport::TScratch& ioScratch) {
  auto& parts = ioScratch.Parts;
  parts.clear();
  ioScratch.Owned.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = iLine.find(iSeparator, start);
    const std::string_view part = TrimView(iLine.substr(start, at == std::string_view::npos ? at : at - start));
    parts.push_back(part);
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  bool controls = false;
  for (auto p : parts) controls = controls || HasControl(p);
  if (!controls) return;
  ioScratch.Owned.reserve(parts.size());
  for (auto& p : parts) {
    if (!HasControl(p)) continue;
    ioScratch.Owned.push_back(core::RemoveControlChars(p));
    p = ioScratch.Owned.back();
  }
}

void SplitQuoted(std::string_view iLine, char iSeparator, TTableImport::TScratch& ioScratch) {
  core::SplitQuotedText(iLine, ioScratch.Owned, std::string_view(&iSeparator, 1), true, true, false);
  ioScratch.Parts.assign(ioScratch.Owned.begin(), ioScratch.Owned.end());
}

std::string StripOneBracketPair(std::string_view iText) {
  if (iText.size() >= 2 && iText.front() == '[' && iText.back() == ']')
    return std::string(iText.substr(1, iText.size() - 2));
  return std::string(iText);
}

// A file's bytes in memory: mapped when it can be, read otherwise.
class TFileBytes {
public:
  ~TFileBytes() {
    if (FMap) ::munmap(FMap, FSize);
    if (FFile >= 0) ::close(FFile);
  }
  bool Open(const std::string& iPath, std::string& oMessage) {
    FFile = ::open(iPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (FFile < 0) {
      oMessage = std::strerror(errno);
      return false;
    }
    struct stat st {};
    if (::fstat(FFile, &st) != 0) {
      oMessage = std::strerror(errno);
      return false;
    }
    FSize = static_cast<std::size_t>(st.st_size);
    if (FSize == 0) return true;
    void* map = ::mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE, FFile, 0);
    if (map == MAP_FAILED) {
      oMessage = std::strerror(errno);
      return false;
    }
    FMap = map;
    return true;
  }
  std::string_view View() const { return FMap ? std::string_view(static_cast<const char*>(FMap), FSize) : ""; }

private:
  int FFile = -1;
  void* FMap = nullptr;
  std::size_t FSize = 0;
};

// Blocks of whole lines, about one a thread.
std::vector<TTableImport::TBlock> SplitIntoBlocks(std::string_view iText, std::int32_t iCount) {
  std::vector<TTableImport::TBlock> blocks;
  const char* begin = iText.data();
  const char* end = iText.data() + iText.size();
  const std::size_t step = iText.size() / static_cast<std::size_t>(std::max(iCount, 1)) + 1;
  while (begin < end) {
    const char* stop = begin + std::min<std::size_t>(step, static_cast<std::size_t>(end - begin));
    if (stop < end) {
      const void* lf = std::memchr(stop, '\n', static_cast<std::size_t>(end - stop));
      stop = lf ? static_cast<const char*>(lf) + 1 : end;
    }
    TTableImport::TBlock block;
    block.Begin = begin;
    block.End = stop;
    blocks.push_back(std::move(block));
    begin = stop;
  }
  return blocks;
}

}  // namespace

TTableImport::TTableImport(TTable& iTable) : FTable(iTable), FTableDimensions(iTable.Dimensions()) {
  FDimensions.resize(FTableDimensions.size());
  FReplaces.resize(FTableDimensions.size());
}

TTableImport::~TTableImport() = default;

void TTableImport::SetContains(std::string_view iText) { FContains = dimensions::ExpandTabText(iText); }
void TTableImport::SetSkip(std::string_view iText) { FSkip = dimensions::ExpandTabText(iText); }

// ---- mappings ----

namespace {

bool FileFail(TCommand& iCommand, const char* iError, const std::string& iFile, const char* iKey,
              std::string_view iValue) {
  iCommand.Output().Error(iError);
  iCommand.Output().Value("File", iFile);
  iCommand.Output().Value(iKey, iValue);
  return false;
}

}  // namespace

bool TTableImport::AddDimension(TCommand& iCommand, const std::string& iFile, std::string_view iName,
                                std::string_view iValue, bool iCheckUID, bool iCheckFixed) {
  core::TParseArray paths;
  core::ParseDotCommaList(iValue, paths);
  for (auto& path : paths) {
    if (path.size() < 2 || path.size() > 3) return FileFail(iCommand, "Invalid dimension.", iFile, "Dimension", iValue);
    const TDimension* dimension = FTable.DimensionList().FindDimension(path[0]);
    if (!dimension) return FileFail(iCommand, "Dimension not found.", iFile, "Dimension", path[0]);
    const std::int32_t index = FTable.Storage().FindDimension(dimension->Number());
    if (index < 0) return FileFail(iCommand, "Dimension not in table.", iFile, "Dimension", dimension->Name());
    std::int32_t column = -1;
    if (!dimensions::ParseColumn(iCommand, path[1], iCheckUID, iCheckFixed, column)) return false;
    auto& mapping = FDimensions[static_cast<std::size_t>(index)];
    if (iName == "DIMENSION" && mapping.Dimension >= 0)
      return FileFail(iCommand, "Dimension double.", iFile, "Dimension", dimension->Name());
    mapping.Dimension = column;
    mapping.Fixed = path.size() == 3 ? path[2] : std::string();
  }
  return true;
}

bool TTableImport::AddField(TCommand& iCommand, const std::string& iFile, std::string_view iValue) {
  core::TParseArray paths;
  core::ParseDotCommaList(iValue, paths);
  const TTableStorage& storage = FTable.Storage();
  for (auto& path : paths) {
    if (path.size() < 2 || path.size() > 3) return FileFail(iCommand, "Invalid field.", iFile, "Field", iValue);
    std::int32_t index = storage.FindDouble(path[0]);
    const bool isDouble = index >= 0;
    if (!isDouble) index = storage.FindString(path[0]);
    if (index < 0) return FileFail(iCommand, "Field not in table.", iFile, "Field", path[0]);
    std::int32_t column = -1;
    if (!dimensions::ParseColumn(iCommand, path[1], true, true, column)) return false;
    auto& list = isDouble ? FDoubles : FStrings;
    if (std::any_of(list.begin(), list.end(), [&](const TFieldColumn& c) { return c.Index == index; }))
      return FileFail(iCommand, "Field already exists.", iFile, "Field", path[0]);
    list.push_back(TFieldColumn{index, column, path.size() == 3 ? path[2] : std::string()});
    if (isDouble) FSetDoubles.push_back(TStorageDouble{index, 0.0});
  }
  return true;
}

bool TTableImport::AddReplace(TCommand& iCommand, std::string_view iValue) {
  core::TParseArray paths;
  core::ParseDotCommaList(iValue, paths);
  for (auto& path : paths) {
    if (path.size() != 3) {
      iCommand.Output().Error("Invalid replace.");
      return false;
    }
    std::int32_t index = -1;
    for (std::size_t d = 0; d < FTableDimensions.size(); ++d)
      if (core::SameText(core::Trim(FTableDimensions[d]->Name()), core::Trim(path[0]))) index = static_cast<int>(d);
    if (index < 0) {
      iCommand.Output().Error("Invalid dimension.");
      iCommand.Output().Value("Dimension", path[0]);
      return false;
    }
    FReplaces[static_cast<std::size_t>(index)].Add(std::move(path[1]), std::move(path[2]));
  }
  return true;
}

// ---- one line ----

bool TTableImport::ParseNumber(std::string iText, double& oValue) const {
  // The plain form (digits, one sign in front, "." and an exponent) read in place.
  if (!ThousandSeparator && DecimalSeparator == '.' && Round < 0 && !iText.empty() && iText.back() != '-') {
    bool plain = true;
    for (char c : iText) plain = plain && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E');
    double value = 0.0;
    const char* end = iText.data() + iText.size();
    if (plain) {
      const auto [at, ec] = std::from_chars(iText.data(), end, value, std::chars_format::general);
      if (ec == std::errc() && at == end) {
        oValue = value;
        return true;
      }
    }
  }
  if (ThousandSeparator) iText.erase(std::remove(iText.begin(), iText.end(), ThousandSeparator), iText.end());
  std::string_view t = TrimView(iText);
  std::string text = t.empty() ? std::string("0") : std::string(t);
  if (text.size() > 1 && text.back() == '-') text = "-" + text.substr(0, text.size() - 1);
  if (DecimalSeparator != '.') {
    if (text.find('.') != std::string::npos) return false;
    std::replace(text.begin(), text.end(), DecimalSeparator, '.');
  }
  double value = 0.0;
  if (!core::TryTextToFloat(text, value)) return false;
  if (Round >= 0) {
    const double scale = std::pow(10.0, Round);
    // nearbyint rounds half to even in the default rounding mode.
    const double scaled = std::nearbyint(value * scale) / scale;
    if (std::isfinite(scaled)) value = scaled;
  }
  oValue = value;
  return true;
}

namespace {

// "YYYY-MM-DD" of a day count since 30 December 1899.
std::string DayText(double iDays) {
  const auto date = dimensions::DateFromDays(static_cast<int>(std::floor(iDays)) - 25569);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

std::string TimeText(double iFraction) {
  auto seconds = static_cast<std::int64_t>(std::llround((iFraction - std::floor(iFraction)) * 86400.0));
  if (seconds >= 86400) seconds = 86399;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

}  // namespace

bool TTableImport::ParseItem(TCommand* iCommand, const std::string& iFile, std::size_t iDimension, std::string iText,
                             std::int64_t iLineNumber, std::int32_t& oNumber) {
  TDimension& dimension = *FTableDimensions[iDimension];
  if (Adjust) iText = core::ReplaceReservedChars(iText);
  const bool date = dimension.Kind() == dimensions::dkDay && !DateFormat.empty();
  const bool time = dimension.Kind() == dimensions::dkSecond && !TimeFormat.empty();
  if (date || time) {
    core::TFormatSettings format;
    format.ShortDateFormat = DateFormat;
    format.DateSeparator = DateSeparator;
    format.ShortTimeFormat = TimeFormat;
    format.TimeSeparator = TimeSeparator;
    try {
      iText = date ? DayText(core::ParseDateText(iText, format)) : TimeText(core::ParseTimeText(iText, format));
    } catch (const std::invalid_argument&) {
      if (!iCommand) return false;
      iCommand->Output().Error(date ? "Invalid date." : "Invalid time.");
      iCommand->Output().Value("File", iFile);
      iCommand->Output().Value(date ? "Date" : "Time", iText);
      iCommand->Output().Value("Line", iLineNumber);
      return false;
    }
  }
  if (iText.empty()) iText = EmptyItem;
  if (!iCommand) {
    if (TrimView(iText).empty() || core::HasReservedChar(iText)) return false;
  } else if (core::IsInvalidName(*iCommand, "Item", iText)) {
    iCommand->Output().Value("File", iFile);
    iCommand->Output().Value("Line", iLineNumber);
    return false;
  }
  if (const TItem* item = dimension.Items().FindItem(iText)) {
    oNumber = item->Number();
    return true;
  }
  if (!iCommand) return false;
  if (dimension.IsFixed() || dimension.Kind() != dimensions::dkDefault) {
    iCommand->Output().Error("Dimension is fixed.");
    iCommand->Output().Value("File", iFile);
    iCommand->Output().Value("Dimension", dimension.Name());
    iCommand->Output().Value("Item", iText);
    iCommand->Output().Value("Line", iLineNumber);
    return false;
  }
  if (!CreateItems) {
    iCommand->Output().Error("Item not found.");
    iCommand->Output().Value("File", iFile);
    iCommand->Output().Value("Dimension", dimension.Name());
    iCommand->Output().Value("Item", iText);
    iCommand->Output().Value("Line", iLineNumber);
    return false;
  }
  oNumber = dimension.Items().NewItem(std::move(iText))->Number();
  return true;
}

TTableImport::TLineResult TTableImport::ParseLine(TCommand* iCommand, const std::string& iFile, std::string_view iLine,
                                                  std::int64_t iLineNumber, TScratch& ioScratch, std::int32_t* oKey,
                                                  double* oDoubles, std::string* oStrings) {
  if (iLine.empty()) return lrSkip;
  if (!FContains.empty() || !FSkip.empty()) {
    const std::string upper = core::UpperCase(iLine);
    if (!FContains.empty() && upper.find(core::UpperCase(FContains)) == std::string::npos) return lrSkip;
    if (!FSkip.empty() && upper.find(core::UpperCase(FSkip)) != std::string::npos) return lrSkip;
  }
  // Without a command nothing may be written: every failure is done again with one.
  const TLineResult failed = iCommand ? lrFail : lrDefer;
  auto lineError = [&] {
    iCommand->Output().Add("");
    iCommand->Output().Add(dimensions::ErrorLineText(iLine));
    return lrFail;
  };
  if (Quoted)
    SplitQuoted(iLine, FieldSeparator, ioScratch);
  else
    SplitLine(iLine, FieldSeparator, ioScratch);
  const auto& parts = ioScratch.Parts;
  if (static_cast<std::int64_t>(parts.size()) < static_cast<std::int64_t>(FMaxColumn) + 1) {
    if (!iCommand) return lrDefer;
    iCommand->Output().Error("Columns are missing.");
    iCommand->Output().Value("File", iFile);
    iCommand->Output().Value("Line", iLineNumber);
    return lineError();
  }
  for (std::size_t d = 0; d < FDimensions.size(); ++d) {
    const auto& mapping = FDimensions[d];
    std::string text;
    if (mapping.Dimension == UIDColumn) {
      if (!iCommand) return lrDefer;  // never an item yet: only the command may create it
      text = core::NewGUIDText();
    } else if (mapping.Dimension == FixedColumn) {
      text = mapping.Fixed;
    } else {
      const std::string_view part = parts[static_cast<std::size_t>(mapping.Dimension)];
      if (!iCommand) {
        if (ioScratch.Items.size() != FDimensions.size()) ioScratch.Items.resize(FDimensions.size());
        if (const std::int32_t number = ioScratch.Items[d].Find(part); number >= 0) {
          oKey[d] = number;
          continue;
        }
      }
      text = FReplaces[d].Replace(StripOneBracketPair(part));
      if (!iCommand) {
        if (!ParseItem(nullptr, iFile, d, std::move(text), iLineNumber, oKey[d])) return lrDefer;
        ioScratch.Items[d].Add(part, oKey[d]);
        continue;
      }
    }
    if (!ParseItem(iCommand, iFile, d, std::move(text), iLineNumber, oKey[d])) {
      if (!iCommand) return lrDefer;
      const auto& out = iCommand->Output();
      // Dates and times end with their line number, the others show the line.
      if (out.Count() > 0 && (out[0] == "Error: Invalid date." || out[0] == "Error: Invalid time.")) return lrFail;
      return lineError();
    }
  }
  for (std::size_t f = 0; f < FDoubles.size(); ++f) {
    const auto& mapping = FDoubles[f];
    std::string text = mapping.Column == UIDColumn     ? core::NewNumericUID()
                       : mapping.Column == FixedColumn ? mapping.Fixed
                                                       : std::string(parts[static_cast<std::size_t>(mapping.Column)]);
    if (!ParseNumber(text, oDoubles[f])) {
      if (!iCommand) return failed;
      iCommand->Output().Error("Invalid number.");
      iCommand->Output().Value("File", iFile);
      iCommand->Output().Value("Number", text);
      iCommand->Output().Value("Line", iLineNumber);
      return lineError();
    }
  }
  for (std::size_t f = 0; f < FStrings.size(); ++f) {
    const auto& mapping = FStrings[f];
    oStrings[f] = mapping.Column == UIDColumn     ? core::NewUID()
                  : mapping.Column == FixedColumn ? mapping.Fixed
                                                  : std::string(parts[static_cast<std::size_t>(mapping.Column)]);
  }
  return lrStored;
}

// ---- one file ----

void TTableImport::ParseBlock(TBlock& ioBlock) {
  const std::size_t width = FDimensions.size(), doubles = FDoubles.size(), strings = FStrings.size();
  TScratch scratch;
  const std::int64_t last = MaxRecords > 0 ? static_cast<std::int64_t>(Headers) + MaxRecords : INT64_MAX;
  std::int64_t line = ioBlock.FirstLine;
  const std::string noFile;
  // Room for every line at once: the arrays never grow by copying.
  const auto lines = static_cast<std::size_t>(ioBlock.Lines);
  ioBlock.Keys.reserve(lines * width);
  ioBlock.Doubles.reserve(lines * doubles);
  ioBlock.Strings.reserve(lines * strings);
  for (const char* p = ioBlock.Begin; p < ioBlock.End && line <= last; ++line) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(ioBlock.End - p)));
    const char* stop = lf ? lf : ioBlock.End;
    std::string_view text(p, static_cast<std::size_t>(stop - p));
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    p = stop + 1;
    if (line <= Headers) continue;
    const std::size_t at = static_cast<std::size_t>(ioBlock.Count);
    ioBlock.Keys.resize((at + 1) * width);
    ioBlock.Doubles.resize((at + 1) * doubles);
    ioBlock.Strings.resize((at + 1) * strings);
    const TLineResult result = ParseLine(nullptr, noFile, text, line, scratch, ioBlock.Keys.data() + at * width,
                                         ioBlock.Doubles.data() + at * doubles, ioBlock.Strings.data() + at * strings);
    if (result == lrSkip) continue;
    if (result == lrDefer) {
      ioBlock.Deferred.push_back(ioBlock.Count);
      ioBlock.DeferredLines.push_back(line);
      ioBlock.DeferredTexts.push_back(text);
    }
    ++ioBlock.Count;
  }
  ioBlock.Keys.resize(static_cast<std::size_t>(ioBlock.Count) * width);
  ioBlock.Doubles.resize(static_cast<std::size_t>(ioBlock.Count) * doubles);
  ioBlock.Strings.resize(static_cast<std::size_t>(ioBlock.Count) * strings);
}

bool TTableImport::ImportFile(TCommand& iCommand, const std::string& iPath, bool iFirst) {
  FNewRecords = FRecords = 0;
  FDouble = 0.0;
  const std::string shown = ShownFilePath(iCommand, iPath);
  if (iPath.empty()) {
    iCommand.Output().Error("File is empty.");
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iPath, ec)) {
    iCommand.Output().Error("File not found.");
    iCommand.Output().Value("File", shown);
    return false;
  }
  for (std::size_t d = 0; d < FDimensions.size(); ++d)
    if (FDimensions[d].Dimension < 0) {
      iCommand.Output().Error("Dimension is missing.");
      iCommand.Output().Value("File", shown);
      iCommand.Output().Value("Dimension", FTableDimensions[d]->Name());
      return false;
    }
  FMaxColumn = -1;
  for (const auto& m : FDimensions)
    if (m.Dimension < UIDColumn) FMaxColumn = std::max(FMaxColumn, m.Dimension);
  for (const auto* list : {&FDoubles, &FStrings})
    for (const auto& m : *list)
      if (m.Column < UIDColumn) FMaxColumn = std::max(FMaxColumn, m.Column);
  if (Clear && iFirst) FTable.Clear();

  // The text: the mapped bytes when they are UTF-8 already, else the lines decoded.
  TFileBytes bytes;
  std::string message, decoded;
  if (!bytes.Open(iPath, message)) {
    iCommand.Output().Error("Reading file.");
    iCommand.Output().Value("File", shown);
    iCommand.Output().Add(message);
    return false;
  }
  std::string_view text = bytes.View();
  const bool utf8Mark = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
  const bool wideMark = text.size() >= 2 && (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF");
  if (utf8Mark) text.remove_prefix(3);
  const std::int32_t threads = Threads > 0 ? Threads : FTable.Storage().Scheduler().Threads();
  bool direct = !wideMark && (utf8Mark || Coding == dimensions::tcNone || Coding == dimensions::tcUTF8);
  if (direct && !utf8Mark) direct = AllValidUTF8(FTable.Storage().Scheduler(), text, threads);
  try {
    if (!direct) {
      dimensions::TTextLineReader reader;
      if (!reader.Open(iPath, Coding, message)) {
        iCommand.Output().Error("Reading file.");
        iCommand.Output().Value("File", shown);
        iCommand.Output().Add(message);
        return false;
      }
      std::string line;
      while (reader.ReadLine(line)) {
        decoded += line;
        decoded += '\n';
      }
      text = decoded;
    }
  } catch (const std::exception&) {
    iCommand.Output().Error("Reading file.");
    iCommand.Output().Value("File", shown);
    return false;
  }

  // Blocks of whole lines, their first line numbers, then the parse on every block at once.
  std::vector<TBlock> blocks = SplitIntoBlocks(text, text.size() < MinBlockBytes ? 1 : threads);
  FTable.Storage().Scheduler().Run(static_cast<std::int32_t>(blocks.size()), [&](std::int32_t b) {
    std::int64_t lines = 0;
    for (const char* p = blocks[b].Begin; p < blocks[b].End; ++lines) {
      const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(blocks[b].End - p));
      p = lf ? static_cast<const char*>(lf) + 1 : blocks[b].End;
    }
    blocks[b].Lines = lines;
  });
  std::int64_t first = 1;
  for (auto& block : blocks) {
    block.FirstLine = first;
    first += block.Lines;
  }
  FTable.Storage().Scheduler().Run(static_cast<std::int32_t>(blocks.size()),
                                   [&](std::int32_t b) { ParseBlock(blocks[b]); });

  // The lines the workers left, on this thread in file order; the first failure cuts the file there.
  bool failed = false;
  TScratch scratch;
  const std::size_t width = FDimensions.size(), doubles = FDoubles.size(), strings = FStrings.size();
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    TBlock& block = blocks[b];
    if (failed) {
      block.Count = 0;
      continue;
    }
    for (std::size_t k = 0; k < block.Deferred.size(); ++k) {
      const auto at = static_cast<std::size_t>(block.Deferred[k]);
      const TLineResult result = ParseLine(&iCommand, shown, block.DeferredTexts[k], block.DeferredLines[k], scratch,
                                           block.Keys.data() + at * width, block.Doubles.data() + at * doubles,
                                           block.Strings.data() + at * strings);
      if (result == lrFail) {
        block.Count = static_cast<std::int64_t>(at);
        failed = true;
        break;
      }
    }
  }
  if (CreateItems)
    for (TDimension* d : FTableDimensions)
      if (!d->IsFixed() && d->Kind() == dimensions::dkDefault) d->Items().UpdateNameHash();
  StoreRecords(blocks);
  if (failed) return false;
  const std::string name = std::filesystem::path(iPath).filename().string();
  iCommand.Statistic().Value(name + ": New", FNewRecords);
  iCommand.Statistic().Value(name + ": Records", FRecords);
  iCommand.Statistic().Value(name + ": Double", core::FloatToText(FDouble));
  iCommand.Output().OK();
  return true;
}

// ---- storing ----

void TTableImport::StoreRecords(std::vector<TBlock>& ioBlocks) {
  const std::size_t doubles = FDoubles.size(), strings = FStrings.size();
  for (const auto& block : ioBlocks) {
    FRecords += block.Count;
    for (std::int64_t r = 0; r < block.Count; ++r)
      for (std::size_t f = 0; f < doubles; ++f) FDouble += block.Doubles[static_cast<std::size_t>(r) * doubles + f];
  }
  std::vector<TRecordRun> runs;
  runs.reserve(ioBlocks.size());
  for (auto& block : ioBlocks)
    runs.push_back(TRecordRun{block.Count, block.Keys.data(), block.Doubles.data(), block.Strings.data()});
  std::vector<std::int32_t> doubleIndexes, stringIndexes;
  for (const auto& m : FDoubles) doubleIndexes.push_back(m.Index);
  for (const auto& m : FStrings) stringIndexes.push_back(m.Index);
  (void)strings;
  FNewRecords = StoreRunsInKeyOrder(FTable.Storage(), runs, doubleIndexes, stringIndexes, Add,
                                    Threads > 0 ? Threads : FTable.Storage().Scheduler().Threads());
}

// ---- the command ----

namespace {

// A field a link writes belongs to the link: an import may not set it.
bool LinkGuard(TCommand& iCommand, const TTable& iTable, const std::vector<TStorageDouble>& iDoubles) {
  return iTable.CheckDestinationLinks(iCommand, iDoubles);
}

std::int32_t IntegerOf(const std::string& iValue) {
  std::int32_t n = 0;
  return core::TryTextToInt(core::Trim(iValue), n) ? n : 0;
}

}  // namespace

void TTable::ImportTable(TCommand& iCommand) {
  TTableImport import(*this);
  const auto& input = iCommand.Input();
  std::string file;
  for (std::size_t i = 1; i < input.Count(); ++i)
    if (core::LineName(input[i]) == "FILE") {
      file = core::LineValue(input[i]);
      break;
    }
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = core::LineName(input[i]), value = core::LineValue(input[i]);
    const bool on = value == "TRUE";
    bool ok = true;
    if (name == "ADD")
      import.Add = on;
    else if (name == "ADJUST")
      import.Adjust = on;
    else if (name == "CLEAR")
      import.Clear = on;
    else if (name == "CODING")
      ok = dimensions::ParseCoding(iCommand, value, import.Coding);
    else if (name == "CONTAINS")
      import.SetContains(value);
    else if (name == "CREATEITEMS")
      import.CreateItems = on;
    else if (name == "DATEFORMAT")
      import.DateFormat = value;
    else if (name == "DATESEPARATOR")
      ok = dimensions::ParseDateSeparator(iCommand, value, import.DateSeparator);
    else if (name == "DECIMALSEPARATOR")
      ok = dimensions::ParseDecimalSeparator(iCommand, value, import.DecimalSeparator);
    else if (name == "DIMENSION")
      ok = import.AddDimension(iCommand, file, name, value, true, true);
    else if (name == "EMPTYITEM")
      import.EmptyItem = value;
    else if (name == "FIELD")
      ok = import.AddField(iCommand, file, value);
    else if (name == "FIELDSEPARATOR")
      ok = dimensions::ParseFieldSeparator(iCommand, value, import.FieldSeparator);
    else if (name == "HEADERS")
      import.Headers = IntegerOf(value);
    else if (name == "MAXRECORDS")
      import.MaxRecords = IntegerOf(value);
    else if (name == "QUOTED")
      import.Quoted = on;
    else if (name == "REPLACE")
      ok = import.AddReplace(iCommand, value);
    else if (name == "ROUND")
      ok = dimensions::ParseRound(iCommand, value, import.Round);
    else if (name == "SKIP")
      import.SetSkip(value);
    else if (name == "THOUSANDSEPARATOR")
      ok = dimensions::ParseThousandSeparator(iCommand, value, import.ThousandSeparator);
    else if (name == "TIMEFORMAT")
      import.TimeFormat = value;
    else if (name == "TIMESEPARATOR")
      ok = dimensions::ParseTimeSeparator(iCommand, value, import.TimeSeparator);
    if (!ok) return;
  }
  if (!LinkGuard(iCommand, *this, import.SetDoubles())) return;
  core::TStringArray files;
  if (!dimensions::ResolveImportFiles(iCommand, file, files)) return;
  try {
    bool first = true;
    for (const auto& path : files) {
      if (!import.ImportFile(iCommand, path, first)) return;
      first = false;
    }
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableImportTable);
    return;
  }
  iCommand.Output().Clear();
  iCommand.Output().OK();
}

}  // namespace zelq::tables
