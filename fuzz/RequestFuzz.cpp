// Request framing and cleaning as the TCP listener does them: a big-endian line count, then
// LF-ended lines (a CR before the LF dropped), each made valid UTF-8; then the escapes and
// blank and comment lines of the request road, and the command made from what is left.
// The cleaned lines must hold no empty or comment line, and every line must be valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "zelq/base/UTF8.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/RequestRunner.h"
#include "zelq/runtime/RuntimeContext.h"

namespace {

bool ValidUTF8(const std::string& iText) { return zelq::base::SanitiseUTF8(iText) == iText; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    auto framed = [](std::uint32_t iCount, const std::string& iText) {
      std::string r{char(iCount >> 24), char(iCount >> 16), char(iCount >> 8), char(iCount)};
      return r + iText;
    };
    iSeed(framed(1, "PING\n"));
    iSeed(framed(3, "LOGON\r\nUser=sys\r\nPassword=x\r\n"));
    iSeed(framed(4, "// note\nSHOW DATABASES\n\nLine=a<CRLF>b<NewLine>c\n"));
    iSeed(framed(2, "TEXT=<CRLF>kept\n  \t\n"));
    iSeed(framed(2, "\xC3\xA9t\xE9\n\xF0\x9F\x98\n"));
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq;
  if (iSize < 4) return 0;
  const std::int32_t count = static_cast<std::int32_t>(
      (std::uint32_t{iData[0]} << 24) | (std::uint32_t{iData[1]} << 16) | (std::uint32_t{iData[2]} << 8) | iData[3]);
  if (count <= 0) return 0;
  const char* p = reinterpret_cast<const char*>(iData) + 4;
  const char* end = reinterpret_cast<const char*>(iData) + iSize;
  std::vector<std::string> lines;
  while (p < end && lines.size() < static_cast<std::uint32_t>(count)) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!lf) break;  // the listener waits for the rest
    std::string line(p, lf);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(base::SanitiseUTF8(line));
    p = lf + 1;
  }
  for (const auto& l : lines)
    if (!ValidUTF8(l)) std::abort();
  std::vector<std::string> cleaned = lines;
  runtime::CleanRequestLines(cleaned);
  for (const auto& l : cleaned) {
    const std::string t = core::Trim(l);
    if (t.empty() || t.rfind("//", 0) == 0 || !ValidUTF8(l)) std::abort();
  }
  static runtime::TRuntimeContext server;
  runtime::TRequest request;
  if (request.Prepare(server, std::move(lines), "127.0.0.1", "127.0.0.1", 8700, core::cfTCP, runtime::kTCPIDs)) {
    request.Quick();
    request.Finish();
  }
  return 0;
}
