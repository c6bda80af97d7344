#pragma once
// One request of the command language: the caller adds its lines, runs it (once or again) and
// reads the output lines, the statistic lines and the result table of the last run. Refers to a
// TConnection that must outlive it. Used by one thread at a time.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/Connection.h"

namespace zelq::client {

class TCommand {
public:
  // iNeedUID: every run sends the session line "UID=..." and is refused while logged off.
  // Requests without a session (the log-on itself, PING) pass false.
  explicit TCommand(TConnection& iConnection, bool iNeedUID = false)
      : FConnection(&iConnection), FNeedUID(iNeedUID) {}

  TCommand& Add(std::string iLine) {
    FInput.push_back(std::move(iLine));
    return *this;
  }
  std::vector<std::string>& Input() { return FInput; }
  const std::vector<std::string>& Input() const { return FInput; }
  const std::vector<std::string>& Output() const { return FOutput; }
  const std::vector<std::string>& Statistic() const { return FStatistic; }
  const TCommandTable& Table() const { return *FTable; }
  TCommandTable& Table() { return *FTable; }
  // The result of the last run, shared without a copy with the views and direct values that
  // show it; the next run or Clear leaves it to them and starts a new table.
  std::shared_ptr<const TCommandTable> SharedTable() const { return FTable; }
  bool NeedUID() const { return FNeedUID; }
  TConnection& Connection() const { return *FConnection; }
  // The output, statistic, table, result and error of the same request run elsewhere (a copy
  // run on another thread against a copy of the connection).
  void TakeResult(TCommand&& iOther);
  // The run's reply was dropped (srCancelled, or srDropped when its asker no longer waits for
  // it): output, statistic and table are empty.
  void SetCancelled(std::string iWhy, TSendResult iResult = srCancelled);
  void SetNeedUID(bool iNeedUID) { FNeedUID = iNeedUID; }
  std::string StringTag;  // free for the caller

  // Empties input, output, statistic, table and error.
  void Clear();

  // Sends the input. On success the statistic gains "Client Milliseconds=" with the time of the
  // whole exchange, right after "Server Milliseconds" (or at the end). False when the exchange
  // failed or the server did not answer "OK": Result() says which, Error() why.
  bool Run();
  bool Run(std::string_view iLine);                    // the input becomes this one line
  bool Run(const std::vector<std::string>& iLines);    // the input becomes these lines
  bool Run(std::vector<std::string>&& iLines);         // the same, taking them over
  bool Run(std::initializer_list<std::string> iLines) { return Run(std::vector<std::string>(iLines)); }

  TSendResult Result() const { return FResult; }
  const std::string& Error() const { return FError; }
  // True when the first output line is "OK" exactly. An empty output gains the line
  // "Output is empty." and gives false.
  bool Success();

private:
  TConnection* FConnection;
  bool FNeedUID;
  std::vector<std::string> FInput;
  std::vector<std::string> FOutput;
  std::vector<std::string> FStatistic;
  void FreshTable();
  std::shared_ptr<TCommandTable> FTable = std::make_shared<TCommandTable>();
  TSendResult FResult = srOK;
  std::string FError;
};

}  // namespace zelq::client
