#include "zelq/tables/TableImport.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "TableWork.h"
#include "zelq/base/DateText.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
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

namespace {

// A file's bytes in memory: a small file read, a larger one mapped. The file is closed
// once its bytes are in memory (a mapping outlives its descriptor), so an import of many
// files holds no descriptor of the files it read, and no mapping for each small one.
class TFileBytes {
public:
  TFileBytes() = default;
  TFileBytes(const TFileBytes&) = delete;
  TFileBytes& operator=(const TFileBytes&) = delete;
  ~TFileBytes() {
    if (FMap) ::munmap(FMap, FSize);
  }
  bool Open(const std::string& iPath, std::string& oMessage) {
    const int file = ::open(iPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
      oMessage = std::strerror(errno);
      return false;
    }
    const bool read = Read(file, oMessage);
    ::close(file);
    return read;
  }
  std::string_view View() const {
    return FMap ? std::string_view(static_cast<const char*>(FMap), FSize) : std::string_view(FRead);
  }

private:
  static constexpr std::size_t kReadBytes = std::size_t{1} << 20;

  bool Read(int iFile, std::string& oMessage) {
    struct stat st {};
    if (::fstat(iFile, &st) != 0) {
      oMessage = std::strerror(errno);
      return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) return true;
    if (size <= kReadBytes) {
      FRead.resize(size);
      std::size_t got = 0;
      while (got < size) {
        const auto r = ::read(iFile, FRead.data() + got, size - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
          oMessage = std::strerror(errno);
          return false;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
      }
      FRead.resize(got);
      return true;
    }
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, iFile, 0);
    if (map == MAP_FAILED) {
      oMessage = std::strerror(errno);
      return false;
    }
    FMap = map;
    FSize = size;
    return true;
  }

  void* FMap = nullptr;
  std::size_t FSize = 0;
  std::string FRead;
};

}  // namespace

// One file of the files read together: where it is, its text, its blocks.
struct TTableImport::TFile {
  std::string Path;
  std::string Shown;  // as answers name it
  std::string Name;   // without its folder, as the statistic names it
  TFileBytes Bytes;
  std::string Decoded;
  std::string_view Text;
  std::size_t FirstBlock = 0, EndBlock = 0;
  std::int64_t Records = 0, New = 0;
  double Double = 0.0;
};

// The lines of one part of a file and the records parsed from them, in file order.
struct TTableImport::TBlock {
  std::size_t File = 0;
  const char* Begin = nullptr;
  const char* End = nullptr;
  std::int64_t FirstLine = 0;  // the number of the block's first line, counted from 1
  std::int64_t Lines = 0;      // lines in the block
  std::int64_t Count = 0;      // records parsed (every line that was not skipped)
  bool CR = false;             // a CR is somewhere in the block
  bool Look = false;           // a NUL or the first byte of a byte order mark is somewhere in it
  TBulkArray<std::int32_t> Keys;
  TBulkArray<double> Doubles;
  std::vector<std::string> Strings;
  // Per level the lowest and highest item number of the records the workers parsed, and
  // whether their keys ascend (the store is spared a pass when no record was deferred).
  std::vector<std::int32_t> Lowest, Highest;
  bool Ascending = true;
  // Records to be done again on the command's thread: their index, line number and text.
  std::vector<std::int64_t> Deferred;
  std::vector<std::int64_t> DeferredLines;
  std::vector<std::string_view> DeferredTexts;
};

namespace {

// The item numbers a worker found for the texts of one dimension column: what a text turns
// into does not change while the workers run (nothing is created then), and most columns
// repeat their names, so most lines skip the name index. Open addressing over a table that
// doubles; an entry of 16 bytes holds a key of the text: a text of up to 7 bytes is its key
// itself (most names of a large file's columns are short), a longer one its hash, and its
// bytes kept aside to be compared. A column of more distinct names than the cache keeps
// goes on to the name index.
class TItemCache {
public:
  static constexpr std::size_t MaxEntries = std::size_t{1} << 16;
  TItemCache() : FEntries(kFirstSlots), FMask(kFirstSlots - 1), FShift(64 - std::countr_zero(kFirstSlots)) {}
  // -1 when not cached.
  std::int32_t Find(std::string_view iText) const {
    if (const std::int32_t value = DenseValue(iText); value >= 0)
      return static_cast<std::size_t>(value) < FDense.size() ? FDense[static_cast<std::size_t>(value)] : -1;
    if (iText.size() > kLongest) return -1;
    const std::uint64_t key = Key(iText);
    for (std::size_t slot = Slot(key);; slot = (slot + 1) & FMask) {
      const TEntry& e = FEntries[slot];
      if (e.Key == key && e.Number >= 0) {
        if (iText.size() < 8) return e.Number;
        if ((e.SizeAndOffset >> 24) == iText.size() &&
            std::memcmp(FTexts.data() + (e.SizeAndOffset & 0xFFFFFF), iText.data(), iText.size()) == 0)
          return e.Number;
      } else if (e.Number < 0) {
        return -1;
      }
    }
  }
  void Add(std::string_view iText, std::int32_t iNumber) {
    if (const std::int32_t value = DenseValue(iText); value >= 0) {
      if (static_cast<std::size_t>(value) >= FDense.size()) FDense.resize(static_cast<std::size_t>(value) + 1, -1);
      FDense[static_cast<std::size_t>(value)] = iNumber;
      return;
    }
    if (FCount >= MaxEntries || iText.size() > kLongest || FTexts.size() + iText.size() >= (1u << 24)) return;
    if ((FCount + 1) * 2 > FEntries.size()) Grow();
    const std::uint64_t key = Key(iText);
    std::size_t slot = Slot(key);
    while (FEntries[slot].Number >= 0) slot = (slot + 1) & FMask;
    std::uint32_t offset = 0;
    if (iText.size() >= 8) {
      offset = static_cast<std::uint32_t>(FTexts.size());
      FTexts.append(iText);
    }
    FEntries[slot] = TEntry{key, iNumber, static_cast<std::uint32_t>(iText.size() << 24 | offset)};
    ++FCount;
  }

private:
  static constexpr std::size_t kLongest = 255;
  static constexpr std::size_t kFirstSlots = 256;
  // Texts that are a number's digits (no sign, no zero in front) below this, as numbered
  // items are named, are found in an array by that number: a column of ten thousand of them
  // takes 40 KB, which stays in a core's cache where the table of their keys (ten times as
  // large, read at random) does not.
  static constexpr std::int32_t kDenseValues = 1 << 17;
  // The number the text's digits give, or -1.
  static std::int32_t DenseValue(std::string_view iText) {
    const std::size_t n = iText.size();
    if (n == 0 || n > 6 || (n > 1 && iText[0] == '0')) return -1;
    std::int32_t value = 0;
    for (const char c : iText) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
      if (digit > 9) return -1;
      value = value * 10 + static_cast<std::int32_t>(digit);
    }
    return value < kDenseValues ? value : -1;
  }
  struct TEntry {
    std::uint64_t Key = 0;
    std::int32_t Number = -1;
    std::uint32_t SizeAndOffset = 0;  // a text of 8 bytes or more: its size (high 8 bits) and place
  };
  // A text of up to 7 bytes: its bytes and its size in the top byte (two loads that overlap
  // for 4 to 7 bytes, the bytes one by one for fewer); a longer one: its hash with the top
  // bit set.
  static std::uint64_t Key(std::string_view iText) {
    const char* t = iText.data();
    const std::size_t n = iText.size();
    if (n < 8) {
      std::uint64_t w = 0;
      if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, t, 4);
        std::memcpy(&b, t + n - 4, 4);
        w = a | (static_cast<std::uint64_t>(b) << (8 * (n - 4)));
      } else if (n > 0) {
        w = static_cast<unsigned char>(t[0]) | static_cast<std::uint64_t>(static_cast<unsigned char>(t[n / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(t[n - 1])) << 16;
      }
      return w | static_cast<std::uint64_t>(n) << 56;
    }
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n, w = 0;
    std::size_t left = n;
    for (; left >= 8; left -= 8, t += 8) {
      std::memcpy(&w, t, 8);
      h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
      h ^= h >> 29;
    }
    w = 0;
    std::memcpy(&w, t, left);
    return ((h ^ w) * 0x94D049BB133111EBull) | (std::uint64_t{1} << 63);
  }
  // The keys of names differ in a few bits (the digits of numbered items): the slot is the
  // top bits of their product with an odd constant, which every bit of the key moves.
  std::size_t Slot(std::uint64_t iKey) const {
    return static_cast<std::size_t>((iKey * 0x9E3779B97F4A7C15ull) >> FShift);
  }
  void Grow() {
    std::vector<TEntry> old = std::move(FEntries);
    FEntries.assign(old.size() * 2, TEntry{});
    FMask = FEntries.size() - 1;
    --FShift;
    for (const TEntry& e : old) {
      if (e.Number < 0) continue;
      std::size_t slot = Slot(e.Key);
      while (FEntries[slot].Number >= 0) slot = (slot + 1) & FMask;
      FEntries[slot] = e;
    }
  }
  std::vector<TEntry> FEntries;
  std::size_t FMask;
  int FShift;
  std::size_t FCount = 0;
  std::string FTexts;
  std::vector<std::int32_t> FDense;  // by DenseValue, -1 where not cached
};

}  // namespace

struct TTableImport::TScratch {
  core::TStringArray Owned;
  std::vector<std::string_view> Parts;  // the first Count are the line's (never fewer held than a line needs)
  std::size_t Count = 0;
  // Workers only: per table dimension the item numbers found by name, and the lowest and
  // highest number that the worker found in any way (those of its caches among them).
  std::vector<TItemCache> Items;
  std::vector<std::int32_t> Lowest, Highest;
  void Found(std::size_t iDimension, std::int32_t iNumber) {
    Lowest[iDimension] = std::min(Lowest[iDimension], iNumber);
    Highest[iDimension] = std::max(Highest[iDimension], iNumber);
  }
};

namespace {

// Files of one command are read together up to about this many bytes: their records are
// then stored at once, as one file's are.
constexpr std::size_t kGroupBytes = std::size_t{512} << 20;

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

// The line at iAt: where it ends (at its LF, at its CR when iCR, or at iEnd) and, as views
// into it, its first iNeeded parts (the rest of the line is not split) in oParts, which
// holds room for them; oCount tells how many the line has of them, oLook whether a part
// may need more than its view: the line holds a blank (a space or a control character)
// besides the separators. Sixteen bytes at a time where the block has them.
const char* ScanLine(const char* iAt, const char* iEnd, char iSeparator, bool iCR, std::size_t iNeeded,
                     std::string_view* oParts, std::size_t& oCount, bool& oLook) {
  const char* p = iAt;
  const char* start = iAt;
  std::size_t count = 0;
  unsigned look = 0;
  auto part = [&](const char* iStop) {
    oParts[count++] = std::string_view(start, static_cast<std::size_t>(iStop - start));
    start = iStop + 1;
  };
#if defined(__SSE2__)
  const __m128i lf16 = _mm_set1_epi8('\n'), cr16 = _mm_set1_epi8('\r'), sep16 = _mm_set1_epi8(iSeparator);
  const __m128i visible16 = _mm_set1_epi8(33);
  for (; iEnd - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf16)));
    if (iCR) ends |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr16)));
    unsigned seps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, sep16)));
    // Blanks (code 32 and below): the bytes that max(byte, 33) changes.
    unsigned low = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, visible16), v))) & 0xFFFFu;
    if (ends) {
      const unsigned before = (ends & (0u - ends)) - 1;
      seps &= before;
      low &= before;
    }
    look |= low & ~seps;
    for (; seps && count < iNeeded; seps &= seps - 1) part(p + __builtin_ctz(seps));
    if (ends) {
      p += __builtin_ctz(ends);
      if (count < iNeeded) part(p);
      oCount = count;
      oLook = look != 0;
      return p;
    }
  }
#endif
  for (; p < iEnd; ++p) {
    const char c = *p;
    if (c == '\n' || (iCR && c == '\r')) break;
    if (c == iSeparator) {
      if (count < iNeeded) part(p);
    } else if (IsBlank(c)) {
      look = 1;
    }
  }
  if (count < iNeeded) part(p);
  oCount = count;
  oLook = look != 0;
  return p;
}

// The parts trimmed and control characters removed into owned texts, where iLook says
// there may be something to do.
void FinishParts(TTableImport::TScratch& ioScratch, bool iLook) {
  ioScratch.Owned.clear();
  if (!iLook) return;
  std::string_view* parts = ioScratch.Parts.data();
  bool controls = false;
  for (std::size_t i = 0; i < ioScratch.Count; ++i) {
    if (!parts[i].empty() && (IsBlank(parts[i].front()) || IsBlank(parts[i].back()))) parts[i] = TrimView(parts[i]);
    controls = controls || HasControl(parts[i]);
  }
  if (!controls) return;
  ioScratch.Owned.reserve(ioScratch.Count);
  for (std::size_t i = 0; i < ioScratch.Count; ++i) {
    if (!HasControl(parts[i])) continue;
    ioScratch.Owned.push_back(core::RemoveControlChars(parts[i]));
    parts[i] = ioScratch.Owned.back();
  }
}

// The first iNeeded parts of an unquoted line as views (the rest of the line is not
// looked at), each trimmed, control characters removed into owned texts.
void SplitLine(std::string_view iLine, char iSeparator, std::size_t iNeeded, TTableImport::TScratch& ioScratch) {
  if (ioScratch.Parts.size() < iNeeded) ioScratch.Parts.resize(iNeeded);
  bool look = false;
  ScanLine(iLine.data(), iLine.data() + iLine.size(), iSeparator, false, iNeeded, ioScratch.Parts.data(),
           ioScratch.Count, look);
  FinishParts(ioScratch, look);
}

void SplitQuoted(std::string_view iLine, char iSeparator, TTableImport::TScratch& ioScratch) {
  core::SplitQuotedText(iLine, ioScratch.Owned, std::string_view(&iSeparator, 1), true, true, false);
  ioScratch.Parts.assign(ioScratch.Owned.begin(), ioScratch.Owned.end());
  ioScratch.Count = ioScratch.Parts.size();
}

std::string StripOneBracketPair(std::string_view iText) {
  if (iText.size() >= 2 && iText.front() == '[' && iText.back() == ']')
    return std::string(iText.substr(1, iText.size() - 2));
  return std::string(iText);
}

// A number in the plain form ("958", "-7443.25": digits, a sign in front, one point) read
// exactly as the general reading reads it: an integer of at most 2^53 and a power of ten of
// at most 10^22 are exact doubles, and their quotient is the correctly rounded value. False
// for any other form, which the general reading then takes.
inline bool ReadPlainNumber(std::string_view iText, double& oValue) {
  static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // A sign, 19 digits and a point at the most: the digits fit 64 bits.
  const std::size_t size = iText.size();
  if (size == 0 || size > 21) return false;
  const char* p = iText.data();
  const char* const end = p + size;
  const bool negative = *p == '-';
  p += negative;
  std::uint64_t mantissa = 0;
  const char* point = nullptr;
  for (; p < end; ++p) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit < 10)
      mantissa = mantissa * 10 + digit;
    else if (*p == '.' && !point)
      point = p;
    else
      return false;
  }
  const std::ptrdiff_t decimals = point ? end - point - 1 : 0;
  const auto digits = static_cast<std::ptrdiff_t>(size) - negative - (point ? 1 : 0);
  if (digits == 0 || digits > 19 || mantissa > (std::uint64_t{1} << 53)) return false;
  double value = static_cast<double>(mantissa);
  if (decimals > 0) value /= kTens[decimals];
  oValue = negative ? -value : value;
  return true;
}

// Where the line that begins at iAt ends: at its LF or CR, or at iEnd. iCR: a CR may be there.
const char* LineEnd(const char* iAt, const char* iEnd, bool iCR) {
  if (!iCR) {
    const void* lf = std::memchr(iAt, '\n', static_cast<std::size_t>(iEnd - iAt));
    return lf ? static_cast<const char*>(lf) : iEnd;
  }
  while (iAt < iEnd && *iAt != '\n' && *iAt != '\r') ++iAt;
  return iAt;
}

// Past the line end at iAt: LF, CR LF or a CR alone.
const char* AfterLineEnd(const char* iAt, const char* iEnd) {
  if (iAt == iEnd) return iEnd;
  return *iAt == '\r' && iAt + 1 < iEnd && iAt[1] == '\n' ? iAt + 2 : iAt + 1;
}

// The first LF or CR in [iFrom, iTo), or null.
const char* FirstLineEnd(const char* iFrom, const char* iTo) {
  const auto* lf = static_cast<const char*>(std::memchr(iFrom, '\n', static_cast<std::size_t>(iTo - iFrom)));
  const char* before = lf ? lf : iTo;
  const auto* cr = static_cast<const char*>(std::memchr(iFrom, '\r', static_cast<std::size_t>(before - iFrom)));
  return cr ? cr : lf;
}

// The last LF or CR in [iFrom, iTo), where iFrom is one.
const char* LastLineEnd(const char* iFrom, const char* iTo) {
  const auto* lf = static_cast<const char*>(::memrchr(iFrom, '\n', static_cast<std::size_t>(iTo - iFrom)));
  const char* after = lf ? lf + 1 : iFrom;
  const auto* cr = static_cast<const char*>(::memrchr(after, '\r', static_cast<std::size_t>(iTo - after)));
  if (cr) return cr;
  return lf ? lf : iFrom;
}

// Where the lines an import reads meet their first line too long: the text up to it and, of
// it, one byte more than the longest line (and the rest of a character cut there), which the
// import refuses as it would refuse the line whole without its end being looked for (a sparse
// file of gigabytes without a line end is refused after a few megabytes). A header line too
// long is named in LongHeader (it is passed over, so the cut would drop the lines after it;
// Size is where it begins). The lines after the last one MAXRECORDS reads are cut off unread.
struct TLongLineCut {
  std::size_t Size = 0;
  std::int64_t LongHeader = 0;
};

TLongLineCut CutAtLongLine(std::string_view iText, std::int64_t iHeaders, std::int64_t iMaxRecords) {
  constexpr std::size_t kLongest = dimensions::MaxImportLineBytes;
  constexpr auto kLongestDistance = static_cast<std::ptrdiff_t>(kLongest);
  const char* const begin = iText.data();
  const char* const end = begin + iText.size();
  const char* line = begin;
  auto cut = [&] {
    std::size_t size = static_cast<std::size_t>(line - begin) + kLongest + 1;
    for (int k = 0; k < 3 && size < iText.size() && (static_cast<unsigned char>(iText[size]) & 0xC0) == 0x80; ++k)
      ++size;
    return TLongLineCut{size, 0};
  };
  // One line at a time: its end is looked for among one byte more than the longest line.
  auto next = [&](std::int64_t iLine, bool iHeader) -> std::optional<TLongLineCut> {
    const char* const stop = line + std::min(static_cast<std::size_t>(end - line), kLongest + 1);
    const char* at = FirstLineEnd(line, stop);
    if (!at && stop - line > kLongestDistance)
      return iHeader ? TLongLineCut{static_cast<std::size_t>(line - begin), iLine} : cut();
    line = at ? AfterLineEnd(at, end) : end;
    return std::nullopt;
  };
  std::int64_t number = 1;
  for (; number <= iHeaders && line < end; ++number)
    if (auto found = next(number, true)) return *found;
  if (iMaxRecords > 0) {
    for (const std::int64_t last = iHeaders + iMaxRecords; number <= last && line < end; ++number)
      if (auto found = next(number, false)) return *found;
    return TLongLineCut{static_cast<std::size_t>(line - begin), 0};
  }
  // The rest in pieces as long as the longest line: a line longer than that holds no line
  // end of some piece or spans the end of one, so only the first and last line end of each
  // piece are looked for.
  for (const char* piece = line; piece < end;) {
    const char* const stop = piece + std::min(static_cast<std::size_t>(end - piece), kLongest);
    if (const char* first = FirstLineEnd(piece, stop)) {
      if (first - line > kLongestDistance) return cut();
      line = AfterLineEnd(LastLineEnd(first, stop), end);
    } else if (stop - line > kLongestDistance) {
      return cut();
    }
    piece = stop;
  }
  if (end - line > kLongestDistance) return cut();
  return TLongLineCut{iText.size(), 0};
}

// The lines of a block and whether it holds a CR or a byte worth a closer look (NUL, or
// the 0xEF that a UTF-8 byte order mark begins with): LF, CR LF and a CR alone each end a
// line, and a last line without an end counts as well.
void ScanBlock(TTableImport::TBlock& ioBlock) {
  const char* p = ioBlock.Begin;
  const char* const end = ioBlock.End;
  std::int64_t feeds = 0;
  bool cr = false, look = false;
#if defined(__SSE2__)
  const __m128i lf16 = _mm_set1_epi8('\n'), cr16 = _mm_set1_epi8('\r'), ef16 = _mm_set1_epi8('\xEF');
  const __m128i zero = _mm_setzero_si128();
  __m128i crs = zero, looks = zero, counts = zero, sums = zero;
  // The LFs counted a byte lane each (a match subtracts -1), summed before a lane can overflow.
  for (int round = 0; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(v, lf16));
    crs = _mm_or_si128(crs, _mm_cmpeq_epi8(v, cr16));
    looks = _mm_or_si128(looks, _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, ef16)));
    if (++round == 255) {
      sums = _mm_add_epi64(sums, _mm_sad_epu8(counts, zero));
      counts = zero;
      round = 0;
    }
  }
  sums = _mm_add_epi64(sums, _mm_sad_epu8(counts, zero));
  feeds = _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
  cr = _mm_movemask_epi8(crs) != 0;
  look = _mm_movemask_epi8(looks) != 0;
#endif
  for (; p < end; ++p) {
    feeds += *p == '\n';
    cr = cr || *p == '\r';
    look = look || *p == '\0' || *p == '\xEF';
  }
  std::int64_t lines = feeds;
  if (cr) {
    lines = 0;
    for (const char* q = ioBlock.Begin; q < end; ++q)
      lines += *q == '\n' || (*q == '\r' && (q + 1 == end || q[1] != '\n'));
  }
  if (ioBlock.End > ioBlock.Begin && end[-1] != '\n' && end[-1] != '\r') ++lines;
  ioBlock.Lines = lines;
  ioBlock.CR = cr;
  ioBlock.Look = look;
}

// Blocks of whole lines of about iBytes each.
void SplitIntoBlocks(std::string_view iText, std::size_t iFile, std::size_t iBytes,
                     std::vector<TTableImport::TBlock>& ioBlocks) {
  const char* begin = iText.data();
  const char* const end = iText.data() + iText.size();
  while (begin < end) {
    const char* stop = begin + std::min(std::max<std::size_t>(iBytes, 1), static_cast<std::size_t>(end - begin));
    if (stop < end) {
      // The first line end from stop on; a CR found before the next LF ends a line too.
      const void* lf = std::memchr(stop, '\n', static_cast<std::size_t>(end - stop));
      const char* at = lf ? static_cast<const char*>(lf) : end;
      if (const void* cr = std::memchr(stop, '\r', static_cast<std::size_t>(at - stop)))
        at = static_cast<const char*>(cr);
      stop = AfterLineEnd(at, end);
    }
    TTableImport::TBlock& block = ioBlocks.emplace_back();
    block.File = iFile;
    block.Begin = begin;
    block.End = stop;
    begin = stop;
  }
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

bool FileFail(TCommand& iCommand, std::string_view iError, const std::string& iFile, const char* iKey,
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
    if (path.size() < 2 || path.size() > 3)
      return FileFail(iCommand, errors::kInvalidDimension, iFile, "Dimension", iValue);
    const TDimension* dimension = FTable.DimensionList().FindDimension(path[0]);
    if (!dimension) return FileFail(iCommand, errors::kDimensionNotFound, iFile, "Dimension", path[0]);
    const std::int32_t index = FTable.Storage().FindDimension(dimension->Number());
    if (index < 0) return FileFail(iCommand, errors::kDimensionNotInTable, iFile, "Dimension", dimension->Name());
    std::int32_t column = -1;
    if (!dimensions::ParseColumn(iCommand, path[1], iCheckUID, iCheckFixed, column)) return false;
    auto& mapping = FDimensions[static_cast<std::size_t>(index)];
    if (iName == "DIMENSION" && mapping.Dimension >= 0)
      return FileFail(iCommand, errors::kDimensionDouble, iFile, "Dimension", dimension->Name());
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
    if (path.size() < 2 || path.size() > 3) return FileFail(iCommand, errors::kInvalidField, iFile, "Field", iValue);
    std::int32_t index = storage.FindDouble(path[0]);
    const bool isDouble = index >= 0;
    if (!isDouble) index = storage.FindString(path[0]);
    if (index < 0) return FileFail(iCommand, errors::kFieldNotInTable, iFile, "Field", path[0]);
    std::int32_t column = -1;
    if (!dimensions::ParseColumn(iCommand, path[1], true, true, column)) return false;
    auto& list = isDouble ? FDoubles : FStrings;
    if (std::any_of(list.begin(), list.end(), [&](const TFieldColumn& c) { return c.Index == index; }))
      return FileFail(iCommand, errors::kFieldAlreadyExists, iFile, "Field", path[0]);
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
      iCommand.Output().Error(errors::kInvalidReplace);
      return false;
    }
    std::int32_t index = -1;
    for (std::size_t d = 0; d < FTableDimensions.size(); ++d)
      if (core::SameText(core::Trim(FTableDimensions[d]->Name()), core::Trim(path[0]))) index = static_cast<int>(d);
    if (index < 0) {
      iCommand.Output().Error(errors::kInvalidDimension);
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
    base::TFormatSettings format;
    format.ShortDateFormat = DateFormat;
    format.DateSeparator = DateSeparator;
    format.ShortTimeFormat = TimeFormat;
    format.TimeSeparator = TimeSeparator;
    try {
      iText = date ? DayText(base::ParseDateText(iText, format)) : TimeText(base::ParseTimeText(iText, format));
    } catch (const std::invalid_argument&) {
      if (!iCommand) return false;
      iCommand->Output().Error(date ? errors::kInvalidDate : errors::kInvalidTime);
      iCommand->Output().Value("File", iFile);
      iCommand->Output().Value(date ? "Date" : "Time", iText);
      iCommand->Output().Value("Line", iLineNumber);
      return false;
    }
  }
  if (iText.empty()) iText = EmptyItem;
  if (!iCommand) {
    if (TrimView(iText).empty() || iText.size() > core::MaxNameBytes || core::HasReservedChar(iText)) return false;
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
    iCommand->Output().Error(errors::kDimensionIsFixed);
    iCommand->Output().Value("File", iFile);
    iCommand->Output().Value("Dimension", dimension.Name());
    iCommand->Output().Value("Item", iText);
    iCommand->Output().Value("Line", iLineNumber);
    return false;
  }
  if (!CreateItems) {
    iCommand->Output().Error(errors::kItemNotFound);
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
                                                  std::int64_t iLineNumber, TScratch& ioScratch, bool iLook,
                                                  bool iSplit, std::int32_t* oKey, double* oDoubles,
                                                  std::string* oStrings) {
  if (iLine.empty()) return lrSkip;
  // Without a command nothing may be written: every failure is done again with one.
  const TLineResult failed = iCommand ? lrFail : lrDefer;
  auto lineError = [&] {
    iCommand->Output().Add("");
    iCommand->Output().Add(dimensions::ErrorLineText(iLine));
    return lrFail;
  };
  if (iSplit) {
    // The caller split the line: it is neither too long nor passed over, and holds no
    // character that is refused.
  } else if (iLine.size() > dimensions::MaxImportLineBytes) {
    if (!iCommand) return lrDefer;
    iCommand->Output().Error(errors::kLineTooLong);
    iCommand->Output().Value("File", iFile);
    iCommand->Output().Value("Line", iLineNumber);
    return lineError();
  } else {
    if (iCommand || iLook)
      if (const char* character = dimensions::InvalidLineCharacter(iLine)) {
        if (!iCommand) return lrDefer;
        iCommand->Output().Error(errors::kInvalidCharacter);
        iCommand->Output().Value("File", iFile);
        iCommand->Output().Value("Character", character);
        iCommand->Output().Value("Line", iLineNumber);
        return lineError();
      }
    if (!FContains.empty() || !FSkip.empty()) {
      const std::string upper = core::UpperCase(iLine);
      if (!FContains.empty() && upper.find(core::UpperCase(FContains)) == std::string::npos) return lrSkip;
      if (!FSkip.empty() && upper.find(core::UpperCase(FSkip)) != std::string::npos) return lrSkip;
    }
    if (Quoted)
      SplitQuoted(iLine, FieldSeparator, ioScratch);
    else
      SplitLine(iLine, FieldSeparator, static_cast<std::size_t>(FMaxColumn + 1), ioScratch);
  }
  const auto& parts = ioScratch.Parts;
  if (static_cast<std::int64_t>(ioScratch.Count) < static_cast<std::int64_t>(FMaxColumn) + 1) {
    if (!iCommand) return lrDefer;
    iCommand->Output().Error(errors::kColumnsAreMissing);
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
        if (!ParseItem(nullptr, iFile, d, FReplaces[d].Replace(StripOneBracketPair(part)), iLineNumber, oKey[d]))
          return lrDefer;
        ioScratch.Items[d].Add(part, oKey[d]);
        ioScratch.Found(d, oKey[d]);
        continue;
      }
      text = FReplaces[d].Replace(StripOneBracketPair(part));
    }
    if (!ParseItem(iCommand, iFile, d, std::move(text), iLineNumber, oKey[d])) {
      if (!iCommand) return lrDefer;
      const auto& out = iCommand->Output();
      // Dates and times end with their line number, the others show the line.
      if (out.Count() > 0 &&
          (out[0] == errors::ErrorLine(errors::kInvalidDate) || out[0] == errors::ErrorLine(errors::kInvalidTime)))
        return lrFail;
      return lineError();
    }
  }
  const bool plain = !ThousandSeparator && DecimalSeparator == '.' && Round < 0;
  for (std::size_t f = 0; f < FDoubles.size(); ++f) {
    const auto& mapping = FDoubles[f];
    if (plain && mapping.Column < UIDColumn &&
        ReadPlainNumber(parts[static_cast<std::size_t>(mapping.Column)], oDoubles[f]))
      continue;
    std::string text = mapping.Column == UIDColumn     ? core::NewNumericUID()
                       : mapping.Column == FixedColumn ? mapping.Fixed
                                                       : std::string(parts[static_cast<std::size_t>(mapping.Column)]);
    if (!ParseNumber(text, oDoubles[f])) {
      if (!iCommand) return failed;
      iCommand->Output().Error(errors::kInvalidNumber);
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

// ---- the files ----

void TTableImport::ParseBlock(TBlock& ioBlock, TScratch& ioScratch) {
  const std::size_t width = FDimensions.size(), doubles = FDoubles.size(), strings = FStrings.size();
  const std::int64_t last = MaxRecords > 0 ? static_cast<std::int64_t>(Headers) + MaxRecords : INT64_MAX;
  std::int64_t line = ioBlock.FirstLine;
  ioBlock.Lowest.assign(width, INT32_MAX);
  ioBlock.Highest.assign(width, INT32_MIN);
  if (line > last) return;
  const std::string noFile;
  // Room for every line at once: the arrays never grow by copying.
  const auto room = static_cast<std::size_t>(std::min(ioBlock.Lines, last - line + 1));
  ioBlock.Keys.Allocate(room * width);
  ioBlock.Doubles.Allocate(room * doubles);
  ioBlock.Strings.resize(room * strings);
  if (ioScratch.Items.size() != width) {
    ioScratch.Items.resize(width);
    ioScratch.Lowest.assign(width, INT32_MAX);
    ioScratch.Highest.assign(width, INT32_MIN);
  }
  const auto needed = static_cast<std::size_t>(FMaxColumn + 1);
  if (ioScratch.Parts.size() < needed) ioScratch.Parts.resize(needed);
  // Plain lines are split while their end is looked for, and where every item and field is
  // a column (numbers in the plain form) their record is made here: a name the cache knows
  // and numbers read in place. Any other line takes ParseLine, which says what it needs.
  const bool scan = !Quoted && FContains.empty() && FSkip.empty() && !ioBlock.Look;
  bool direct = scan && !ThousandSeparator && DecimalSeparator == '.' && Round < 0;
  std::vector<std::size_t> dimensionColumns, doubleColumns, stringColumns;
  for (const auto& m : FDimensions) {
    direct = direct && m.Dimension < UIDColumn;
    dimensionColumns.push_back(static_cast<std::size_t>(std::max(m.Dimension, 0)));
  }
  for (auto [list, columns] : {std::pair{&FDoubles, &doubleColumns}, std::pair{&FStrings, &stringColumns}})
    for (const auto& m : *list) {
      direct = direct && m.Column < UIDColumn;
      columns->push_back(static_cast<std::size_t>(std::max(m.Column, 0)));
    }
  TItemCache* const caches = ioScratch.Items.data();
  const std::int32_t* previous = nullptr;
  for (const char* p = ioBlock.Begin; p < ioBlock.End && line <= last; ++line) {
    const char* stop = nullptr;
    bool split = false;
    if (scan && line > Headers) {
      bool look = false;
      stop =
          ScanLine(p, ioBlock.End, FieldSeparator, ioBlock.CR, needed, ioScratch.Parts.data(), ioScratch.Count, look);
      split = static_cast<std::size_t>(stop - p) <= dimensions::MaxImportLineBytes;
      if (split) FinishParts(ioScratch, look);
    } else {
      stop = LineEnd(p, ioBlock.End, ioBlock.CR);
    }
    const std::string_view text(p, static_cast<std::size_t>(stop - p));
    p = AfterLineEnd(stop, ioBlock.End);
    if (line <= Headers) continue;
    const auto at = static_cast<std::size_t>(ioBlock.Count);
    std::int32_t* key = ioBlock.Keys.data() + at * width;
    double* values = ioBlock.Doubles.data() + at * doubles;
    std::string* texts = ioBlock.Strings.data() + at * strings;
    const std::string_view* parts = ioScratch.Parts.data();
    bool made = direct && split && !text.empty() && ioScratch.Count == needed;
    for (std::size_t d = 0; made && d < width; ++d) made = (key[d] = caches[d].Find(parts[dimensionColumns[d]])) >= 0;
    for (std::size_t f = 0; made && f < doubles; ++f) made = ReadPlainNumber(parts[doubleColumns[f]], values[f]);
    const TLineResult result =
        made ? lrStored : ParseLine(nullptr, noFile, text, line, ioScratch, ioBlock.Look, split, key, values, texts);
    if (result == lrSkip) continue;
    if (made)
      for (std::size_t f = 0; f < strings; ++f) texts[f] = parts[stringColumns[f]];
    if (result == lrDefer) {
      ioBlock.Deferred.push_back(ioBlock.Count);
      ioBlock.DeferredLines.push_back(line);
      ioBlock.DeferredTexts.push_back(text);
    } else {
      // A record made here has numbers of the caches, which are within the bounds already.
      if (!made)
        for (std::size_t d = 0; d < width; ++d) ioScratch.Found(d, key[d]);
      if (ioBlock.Ascending && previous)
        ioBlock.Ascending = !std::lexicographical_compare(key, key + width, previous, previous + width);
      previous = key;
    }
    ++ioBlock.Count;
  }
  // Bounds of every number the worker found so far: bounds of the block's too.
  ioBlock.Lowest = ioScratch.Lowest;
  ioBlock.Highest = ioScratch.Highest;
}

bool TTableImport::OpenFile(TCommand& iCommand, TCommand& iErrors, const std::string& iPath, bool iFirst,
                            TFile& oFile) {
  FNewRecords = FRecords = 0;
  FDouble = 0.0;
  oFile.Path = iPath;
  oFile.Shown = ShownFilePath(iCommand, iPath);
  oFile.Name = std::filesystem::path(iPath).filename().string();
  const std::string& shown = oFile.Shown;
  auto& output = iErrors.Output();
  if (iPath.empty()) {
    output.Error(errors::kFileIsEmpty);
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iPath, ec)) {
    output.Error(errors::kFileNotFound);
    output.Value("File", shown);
    return false;
  }
  for (std::size_t d = 0; d < FDimensions.size(); ++d)
    if (FDimensions[d].Dimension < 0) {
      output.Error(errors::kDimensionIsMissing);
      output.Value("File", shown);
      output.Value("Dimension", FTableDimensions[d]->Name());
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
  std::string message;
  if (!oFile.Bytes.Open(iPath, message)) {
    output.Error(errors::kReadingFile);
    output.Value("File", shown);
    output.Add(message);
    return false;
  }
  std::string_view text = oFile.Bytes.View();
  const bool utf8Mark = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
  const bool wideMark = text.size() >= 2 && (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF");
  if (utf8Mark) text.remove_prefix(3);
  const std::int32_t threads = Threads > 0 ? Threads : FTable.Storage().Scheduler().Threads();
  bool direct = !wideMark && (utf8Mark || Coding == dimensions::tcNone || Coding == dimensions::tcUTF8);
  // What follows a line too long is never read (the import stops at that line).
  auto cutAtLongLine = [&] {
    const TLongLineCut cut = CutAtLongLine(text, Headers, MaxRecords);
    if (cut.LongHeader == 0) {
      text = text.substr(0, cut.Size);
      return true;
    }
    output.Error(errors::kLineTooLong);
    output.Value("File", shown);
    output.Value("Line", cut.LongHeader);
    output.Add("");
    output.Add(dimensions::ErrorLineText(text.substr(cut.Size, dimensions::MaxImportLineBytes + 1)));
    return false;
  };
  if (direct && !cutAtLongLine()) return false;
  if (direct && !utf8Mark) direct = AllValidUTF8(FTable.Storage().Scheduler(), text, threads);
  try {
    if (!direct) {
      dimensions::TTextLineReader reader;
      reader.StopAtLongLine = true;
      if (!reader.Open(iPath, Coding, message)) {
        output.Error(errors::kReadingFile);
        output.Value("File", shown);
        output.Add(message);
        return false;
      }
      std::string line;
      const std::int64_t last = MaxRecords > 0 ? std::int64_t{Headers} + MaxRecords : INT64_MAX;
      for (std::int64_t number = 1; number <= last && reader.ReadLine(line); ++number) {
        oFile.Decoded += line;
        oFile.Decoded += '\n';
      }
      text = oFile.Decoded;
      if (!cutAtLongLine()) return false;
    }
  } catch (const std::exception&) {
    output.Error(errors::kReadingFile);
    output.Value("File", shown);
    return false;
  }
  oFile.Text = text;
  return true;
}

bool TTableImport::ImportFile(TCommand& iCommand, const std::string& iPath, bool iFirst) {
  return ImportFiles(iCommand, {iPath}, iFirst);
}

bool TTableImport::ImportFiles(TCommand& iCommand, const core::TStringArray& iPaths, bool iFirst) {
  // An import before this one may still be giving its memory back: it is not held twice.
  WaitForReleases();
  // Files are opened one after the other, each checked as it comes, and read in groups. A
  // file that cannot be read ends the import after the files before it are imported: its
  // error is written then, after their statistic lines, as one file after the other would
  // have it. The first file of a group writes its error at once (nothing comes before it).
  std::unique_ptr<TFile> carried;
  for (std::size_t next = 0; next < iPaths.size() || carried;) {
    std::vector<std::unique_ptr<TFile>> group;
    std::size_t bytes = 0;
    bool refused = false;
    if (carried) {
      bytes = carried->Text.size();
      group.push_back(std::move(carried));
    }
    while (next < iPaths.size()) {
      auto file = std::make_unique<TFile>();
      const bool first = iFirst && next == 0;
      if (group.empty()) {
        if (!OpenFile(iCommand, iCommand, iPaths[next], first, *file)) return false;
      } else {
        TCommand probe(iCommand.Format());
        if (!OpenFile(iCommand, probe, iPaths[next], first, *file)) {
          refused = true;
          break;
        }
      }
      ++next;
      if (!group.empty() && bytes + file->Text.size() > kGroupBytes) {
        carried = std::move(file);
        break;
      }
      bytes += file->Text.size();
      group.push_back(std::move(file));
    }
    if (!ImportGroup(iCommand, group)) return false;
    group.clear();
    if (refused) {
      TFile file;
      if (!OpenFile(iCommand, iCommand, iPaths[next], false, file)) return false;
    }
  }
  return true;
}

std::int64_t TTableImport::RecordsBytes(const std::vector<TBlock>& iBlocks) const {
  std::int64_t lines = 0;
  for (const TBlock& block : iBlocks) lines += block.Lines;
  return lines * static_cast<std::int64_t>(FDimensions.size() * sizeof(std::int32_t) +
                                           FDoubles.size() * sizeof(double) + FStrings.size() * sizeof(std::string));
}

bool TTableImport::ImportGroup(TCommand& iCommand, std::vector<std::unique_ptr<TFile>>& ioFiles) {
  const std::int32_t threads = Threads > 0 ? Threads : FTable.Storage().Scheduler().Threads();
  std::size_t bytes = 0;
  for (const auto& file : ioFiles) bytes += file->Text.size();
  // Several blocks a thread: on a busy machine a thread that waits for a core holds up one.
  const std::size_t blockBytes = std::max(MinBlockBytes, bytes / (static_cast<std::size_t>(threads) * 4) + 1);
  std::vector<TBlock> blocks;
  for (std::size_t f = 0; f < ioFiles.size(); ++f) {
    ioFiles[f]->FirstBlock = blocks.size();
    SplitIntoBlocks(ioFiles[f]->Text, f, blockBytes, blocks);
    ioFiles[f]->EndBlock = blocks.size();
  }
  const auto blockCount = static_cast<std::int32_t>(blocks.size());
  RunTasks(FTable.Storage().Scheduler(), threads, blockCount,
           [&](std::int32_t, std::int32_t b) { ScanBlock(blocks[static_cast<std::size_t>(b)]); });
  for (const auto& file : ioFiles) {
    std::int64_t first = 1;
    for (std::size_t b = file->FirstBlock; b < file->EndBlock; ++b) {
      blocks[b].FirstLine = first;
      first += blocks[b].Lines;
    }
  }
  // The records' arrays are drawn from the server's pool before they are made, and go back
  // with them.
  core::TMemoryReservation drawn(iCommand.HasContext() ? &iCommand.Context().MemoryPool() : nullptr);
  if (!drawn.Grow(RecordsBytes(blocks), kPoolWait))
    return core::Fail(iCommand, errors::kNotEnoughServerMemory, "MaxServerMemory",
                      std::to_string(drawn.Pool()->Limit() >> 20));
  std::vector<TScratch> scratches(static_cast<std::size_t>(std::clamp(threads, 1, std::max(blockCount, 1))));
  RunTasks(FTable.Storage().Scheduler(), threads, blockCount, [&](std::int32_t iThread, std::int32_t b) {
    ParseBlock(blocks[static_cast<std::size_t>(b)], scratches[static_cast<std::size_t>(iThread)]);
  });
  scratches.clear();

  // The lines the workers left, on this thread in file order; the first failure cuts the
  // files there. Its error waits in a command of its own until the files before it have
  // their statistic lines.
  TCommand errors(iCommand.Format());
  std::size_t failedFile = ioFiles.size();
  {
    TScratch scratch;
    const std::size_t width = FDimensions.size(), doubles = FDoubles.size(), strings = FStrings.size();
    for (TBlock& block : blocks) {
      if (failedFile < ioFiles.size()) {
        block.Count = 0;
        continue;
      }
      for (std::size_t k = 0; k < block.Deferred.size(); ++k) {
        const auto at = static_cast<std::size_t>(block.Deferred[k]);
        const TLineResult result = ParseLine(
            &errors, ioFiles[block.File]->Shown, block.DeferredTexts[k], block.DeferredLines[k], scratch, true, false,
            block.Keys.data() + at * width, block.Doubles.data() + at * doubles, block.Strings.data() + at * strings);
        if (result == lrFail) {
          block.Count = static_cast<std::int64_t>(at);
          failedFile = block.File;
          break;
        }
      }
    }
  }
  if (CreateItems)
    for (TDimension* d : FTableDimensions)
      if (!d->IsFixed() && d->Kind() == dimensions::dkDefault) d->Items().UpdateNameHash();
  const std::size_t stored = std::min(failedFile + 1, ioFiles.size());
  StoreRecords(ioFiles, stored, blocks);
  for (std::size_t f = 0; f < stored; ++f) {
    TFile& file = *ioFiles[f];
    FNewRecords = file.New;
    FRecords = file.Records;
    FDouble = file.Double;
    if (f == failedFile) break;
    iCommand.Statistic().Value(file.Name + ": New", file.New);
    iCommand.Statistic().Value(file.Name + ": Records", file.Records);
    iCommand.Statistic().Value(file.Name + ": Double", core::FloatToText(file.Double));
    iCommand.Output().OK();
  }
  const bool failed = failedFile < ioFiles.size();
  // The blocks and the files' bytes are given back while the answer goes out.
  struct THeld {
    std::vector<TBlock> Blocks;
    std::vector<std::unique_ptr<TFile>> Files;
    core::TMemoryReservation Drawn;
  };
  ReleaseLater([held = std::make_shared<THeld>(
                    THeld{std::move(blocks), std::move(ioFiles), std::move(drawn)})]() mutable { held.reset(); });
  if (!failed) return true;
  // The error as the failing line wrote it: its first line in front of the output, the rest after.
  const auto& lines = errors.Output().Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0 && lines[i].rfind(errors::kErrorLine, 0) == 0)
      iCommand.Output().Error(std::string_view(lines[i]).substr(errors::kErrorLine.size()));
    else
      iCommand.Output().Add(lines[i]);
  }
  return false;
}

// ---- storing ----

void TTableImport::StoreRecords(std::vector<std::unique_ptr<TFile>>& ioFiles, std::size_t iFiles,
                                std::vector<TBlock>& ioBlocks) {
  const std::size_t doubles = FDoubles.size();
  std::vector<std::int32_t> doubleIndexes, stringIndexes;
  for (const auto& m : FDoubles) doubleIndexes.push_back(m.Index);
  for (const auto& m : FStrings) stringIndexes.push_back(m.Index);
  const std::int32_t threads = Threads > 0 ? Threads : FTable.Storage().Scheduler().Threads();
  // Each file's sum of its doubles, added in file order as one line after the other would,
  // on a thread of its own while the records are stored: the store sorts a block where it
  // lies only once the block is summed (summed counts the blocks done). Not the scheduler's:
  // the store's tasks wait for it, and an index of the scheduler may wait for no other.
  std::atomic<std::size_t> summed{0};
  std::thread sums([&] {
    for (std::size_t f = 0; f < iFiles; ++f) {
      TFile& file = *ioFiles[f];
      file.Records = 0;
      file.Double = 0.0;
      for (std::size_t b = file.FirstBlock; b < file.EndBlock; ++b) {
        const TBlock& block = ioBlocks[b];
        file.Records += block.Count;
        const double* values = block.Doubles.data();
        for (std::size_t i = 0, n = static_cast<std::size_t>(block.Count) * doubles; i < n; ++i)
          file.Double += values[i];
        summed.store(b + 1);
        summed.notify_all();
      }
    }
  });
  try {
    TTableStorage& storage = FTable.Storage();
    const TStoringWay way = StoringWayOf(storage);
    if (way == TStoringWay::OneByOne) {
      StoreOneByOne(ioFiles, iFiles, ioBlocks);
    } else {
      // Otherwise the files' records are stored at once, in key order (equal keys in file
      // order, as one line after the other stores them).
      std::vector<TRecordRun> runs;
      std::vector<std::size_t> fileOfRun;
      for (std::size_t f = 0; f < iFiles; ++f)
        for (std::size_t b = ioFiles[f]->FirstBlock; b < ioFiles[f]->EndBlock; ++b) {
          TBlock& block = ioBlocks[b];
          TRecordRun& run = runs.emplace_back();
          run.Count = block.Count;
          run.Keys = block.Keys.data();
          run.Doubles = block.Doubles.data();
          run.Strings = block.Strings.data();
          run.Writable = true;
          // Deferred records were parsed later: their keys are not in the block's bounds.
          if (block.Deferred.empty()) {
            run.Lowest = block.Lowest.data();
            run.Highest = block.Highest.data();
            run.Ascending = block.Ascending;
          }
          fileOfRun.push_back(f);
        }
      std::vector<std::int64_t> newPerRun;
      StoreRunsInKeyOrder(
          storage, runs, doubleIndexes, stringIndexes, Add, threads, &newPerRun,
          [&](std::size_t iRun) {
            for (std::size_t done; (done = summed.load()) <= iRun;) summed.wait(done);
          },
          way == TStoringWay::EachInKeyOrder);
      for (std::size_t f = 0; f < iFiles; ++f) ioFiles[f]->New = 0;
      for (std::size_t r = 0; r < runs.size(); ++r) ioFiles[fileOfRun[r]]->New += newPerRun[r];
    }
  } catch (...) {
    sums.join();
    throw;
  }
  sums.join();
}

// With links reading from the table, or a formula graph that reads more than the record it
// computes (a Lookup, a variable carried from one record to the next), each record goes
// through the whole storing sequence, one line after the other in file order, as SET RECORDS
// stores its lines: the graph and the links that pass every change on see the table as they
// would line by line.
void TTableImport::StoreOneByOne(std::vector<std::unique_ptr<TFile>>& ioFiles, std::size_t iFiles,
                                 std::vector<TBlock>& ioBlocks) {
  TTableStorage& storage = FTable.Storage();
  const std::size_t width = FDimensions.size(), doubles = FDoubles.size(), strings = FStrings.size();
  std::vector<TStorageDouble> values(doubles);
  std::vector<TStorageString> texts(strings);
  for (std::size_t f = 0; f < doubles; ++f) values[f].Index = FDoubles[f].Index;
  for (std::size_t f = 0; f < strings; ++f) texts[f].Index = FStrings[f].Index;
  for (std::size_t f = 0; f < iFiles; ++f) {
    TFile& file = *ioFiles[f];
    file.New = 0;
    for (std::size_t b = file.FirstBlock; b < file.EndBlock; ++b) {
      TBlock& block = ioBlocks[b];
      for (std::size_t i = 0; i < static_cast<std::size_t>(block.Count); ++i) {
        for (std::size_t d = 0; d < doubles; ++d) values[d].Value = block.Doubles[i * doubles + d];
        for (std::size_t s = 0; s < strings; ++s) texts[s].Value = std::move(block.Strings[i * strings + s]);
        if (storage.SetTableRecord(std::span<const std::int32_t>(block.Keys.data() + i * width, width), values, texts,
                                   Add))
          ++file.New;
      }
    }
  }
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
  bool imported = false;
  try {
    imported = import.ImportFiles(iCommand, files, true);
  } catch (const std::exception& e) {
    ReturnFreedHeap();
    iCommand.UnexpectedError(e.what(), core::ueTableImportTable);
    return;
  }
  if (!imported) return;
  iCommand.Output().Clear();
  iCommand.Output().OK();
}

}  // namespace zelq::tables
