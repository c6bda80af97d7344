#pragma once
// The server's daily log files: one global log for what has no database (start, stop,
// commands without a selected database) and one a database, all in the LogDirectory of the
// control file. A record is a header line "*** <Kind>: YYYY-MM-DD HH:NN:SS ***", its lines
// and an empty line. No record ever holds a password, a session id or a raw line break.
// Add may be called from any thread; records of one file are never interleaved. Writing a
// record never fails a caller: a record that cannot be written is lost.
#include <atomic>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/CommandServices.h"

namespace zelq::runtime {

// Where records go and which kinds are written; the main server provides it.
class ILogSettings {
public:
  virtual ~ILogSettings() = default;
  virtual std::string LogDirectory() const = 0;
  virtual bool IsLogged(core::TCommandKind iKind) const = 0;
};

// A database name reduced to blanks, digits, A to Z, a to z and underscores.
std::string LogNamePart(std::string_view iDatabaseName);
// "<directory>/Log_[<name>_]YYYY_MM_DD.txt"
std::string LogFileName(std::string_view iDirectory, const std::optional<std::string>& iDatabaseName,
                        const std::tm& iDay);
// A logged value with every control character written as a visible escape (CR LF as
// "<CRLF>", CR as "<CR>", LF as "<LF>", TAB as "<TAB>", others as "<#nn>").
std::string EscapeLogText(std::string_view iText);
// Whether a record line names a secret: UID, PASSWORD, NEW or OLD.
bool IsSecretLogLine(std::string_view iLine);
// The bytes of one record: header, the non-empty lines (secrets dropped, values escaped),
// an empty line; every line ended by CR LF.
std::string FormatLogRecord(core::TCommandKind iKind, const std::vector<std::string>& iLines, const std::tm& iTime);

class TLog {
public:
  // Without a database name it is the global log.
  explicit TLog(const ILogSettings* iSettings = nullptr, std::optional<std::string> iDatabaseName = std::nullopt);

  void SetSettings(const ILogSettings* iSettings) { FSettings = iSettings; }
  bool Active() const { return FActive; }
  void SetActive(bool iActive) { FActive = iActive; }
  // Today's file.
  std::string LogFile() const;
  void Add(const std::vector<std::string>& iLines, core::TCommandKind iKind);
  void AddInput(const std::string& iText, core::TCommandKind iKind);

private:
  std::atomic<const ILogSettings*> FSettings;
  std::optional<std::string> FDatabaseName;
  std::atomic<bool> FActive{true};
};

// The command framework's log: commands of a database go to that database's file, the rest
// to the global log.
class TServerCommandLog : public core::ICommandLog {
public:
  TServerCommandLog(const ILogSettings& iSettings, TLog& iGlobalLog) : FSettings(iSettings), FGlobalLog(iGlobalLog) {}
  bool IsLogged(core::TCommandKind iKind) const override;
  void Add(const core::TDatabase* iDatabase, core::TCommandKind iKind, const std::vector<std::string>& iLines) override;

private:
  const ILogSettings& FSettings;
  TLog& FGlobalLog;
};

}  // namespace zelq::runtime
