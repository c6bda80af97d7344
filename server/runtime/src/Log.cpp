#include "zelq/runtime/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "zelq/core/CommandTable.h"
#include "zelq/core/Database.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::runtime {

using namespace zelq::core;

namespace {

// One lock a log file, shared by every log that writes it: two databases whose names
// reduce to the same text append to one file and must not interleave.
std::shared_ptr<std::mutex> FileLock(const std::string& iKey) {
  static std::mutex registryMutex;
  static std::map<std::string, std::shared_ptr<std::mutex>> registry;
  std::lock_guard l(registryMutex);
  auto& lock = registry[iKey];
  if (!lock) lock = std::make_shared<std::mutex>();
  return lock;
}

std::string DatePart(const std::tm& iDay) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d_%02d_%02d", iDay.tm_year + 1900, iDay.tm_mon + 1, iDay.tm_mday);
  return buf;
}

std::string FilePrefix(std::string_view iDirectory, const std::optional<std::string>& iDatabaseName) {
  std::string r(iDirectory);
  while (r.size() > 1 && (r.back() == '/' || r.back() == '\\')) r.pop_back();
  if (!r.empty() && r.back() != '/') r += '/';
  r += "Log_";
  if (iDatabaseName) r += LogNamePart(*iDatabaseName) + "_";
  return r;
}

std::tm LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

bool WriteAll(int iFile, const std::string& iText) {
  const char* p = iText.data();
  std::size_t left = iText.size();
  while (left > 0) {
    const ssize_t n = ::write(iFile, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string LogNamePart(std::string_view iDatabaseName) {
  std::string r;
  for (char c : iDatabaseName)
    if (c == ' ' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
  return r;
}

std::string LogFileName(std::string_view iDirectory, const std::optional<std::string>& iDatabaseName,
                        const std::tm& iDay) {
  return FilePrefix(iDirectory, iDatabaseName) + DatePart(iDay) + ".txt";
}

std::string EscapeLogText(std::string_view iText) {
  std::string r;
  r.reserve(iText.size());
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const auto c = static_cast<unsigned char>(iText[i]);
    if (c >= 0x20 && c != 0x7F) {
      r += static_cast<char>(c);
    } else if (c == '\r' && i + 1 < iText.size() && iText[i + 1] == '\n') {
      r += "<CRLF>";
      ++i;
    } else if (c == '\r') {
      r += "<CR>";
    } else if (c == '\n') {
      r += "<LF>";
    } else if (c == '\t') {
      r += "<TAB>";
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<#%02X>", c);
      r += buf;
    }
  }
  return r;
}

bool IsSecretLogLine(std::string_view iLine) {
  if (iLine.find('=') == std::string_view::npos) return false;
  const std::string name = UpperTrim(LineName(iLine));
  // NEW and OLD carry the passwords of EDIT PASSWORD; no other command's value is worth
  // the risk of telling them apart wrongly.
  return name == "UID" || name == "PASSWORD" || name == "NEW" || name == "OLD";
}

std::string FormatLogRecord(TCommandKind iKind, const std::vector<std::string>& iLines, const std::tm& iTime) {
  char header[96];
  std::snprintf(header, sizeof header, "*** %s: %04d-%02d-%02d %02d:%02d:%02d ***\r\n",
                CommandKindToText(iKind).c_str(), iTime.tm_year + 1900, iTime.tm_mon + 1, iTime.tm_mday,
                iTime.tm_hour, iTime.tm_min, iTime.tm_sec);
  std::string r = header;
  for (const auto& line : iLines) {
    if (line.empty() || IsSecretLogLine(line)) continue;
    // Only the header of a record begins with "***"; no line of it may pose as one.
    if (line.rfind("***", 0) == 0) r += "  ";
    r += EscapeLogText(line);
    r += "\r\n";
  }
  r += "\r\n";
  return r;
}

TLog::TLog(const ILogSettings* iSettings, std::optional<std::string> iDatabaseName)
    : FSettings(iSettings), FDatabaseName(std::move(iDatabaseName)) {}

std::string TLog::LogFile() const {
  const ILogSettings* settings = FSettings;
  // Trimmed as Add trims it, so that this is the file that Add writes.
  return LogFileName(settings ? Trim(settings->LogDirectory()) : std::string(), FDatabaseName, LocalNow());
}

void TLog::Add(const std::vector<std::string>& iLines, TCommandKind iKind) {
  const ILogSettings* settings = FSettings;
  if (!FActive || !settings || iKind == ckNone || !settings->IsLogged(iKind)) return;
  const std::string directory = Trim(settings->LogDirectory());
  if (directory.empty()) return;
  try {
    const std::tm now = LocalNow();
    const std::string record = FormatLogRecord(iKind, iLines, now);
    const std::string prefix = FilePrefix(directory, FDatabaseName);
    const std::string file = prefix + DatePart(now) + ".txt";
    const auto lock = FileLock(prefix);
    std::lock_guard guard(*lock);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0) return;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && st.st_size == 0) text = "\xEF\xBB\xBF";
    text += record;
    WriteAll(fd, text);
    ::close(fd);
  } catch (...) {
    // A lost record must never fail the command or the start that wrote it.
  }
}

void TLog::AddInput(const std::string& iText, TCommandKind iKind) { Add({"[Input]", "  " + iText}, iKind); }

bool TServerCommandLog::IsLogged(TCommandKind iKind) const { return iKind != ckNone && FSettings.IsLogged(iKind); }

void TServerCommandLog::Add(const TDatabase* iDatabase, TCommandKind iKind, const std::vector<std::string>& iLines) {
  if (!iDatabase) return FGlobalLog.Add(iLines, iKind);
  // A name that cannot be read leaves the database part out of the file name.
  std::optional<std::string> name;
  try {
    name = iDatabase->Name();
  } catch (...) {
  }
  TLog(&FSettings, std::move(name)).Add(iLines, iKind);
}

}  // namespace zelq::runtime
