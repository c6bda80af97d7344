/*
 * Sends a command over its connection and keeps the input together with the output, statistic,
 * table and error that came back. The overloads of Run that take lines only fill the input and
 * then go through the plain Run, which does the sending and timing. The table is held by shared
 * pointer, so whoever still holds the last result is not disturbed by the next run.
 */
#include "zelq/client/Command.h"

#include <chrono>

#include "TextRules.h"

namespace zelq::client {

namespace {

std::string_view NameOfLine(std::string_view iLine) {
  const auto eq = iLine.find('=');
  return eq == std::string_view::npos ? std::string_view() : iLine.substr(0, eq);
}

}  // namespace

void TCommand::FreshTable() {
  // A view or a direct value that still holds the last result keeps it: the next one is new.
  if (FTable.use_count() > 1)
    FTable = std::make_shared<TCommandTable>();
  else
    FTable->Clear();
}

void TCommand::Clear() {
  FInput.clear();
  FOutput.clear();
  FStatistic.clear();
  FreshTable();
  FResult = srOK;
  FError.clear();
}

bool TCommand::Run() {
  // A steady clock does not jump when the system time is changed.
  const auto start = std::chrono::steady_clock::now();
  TSendResult result = srOK;
  FreshTable();
  const bool ok = FConnection->Send(FInput, FOutput, FStatistic, *FTable, FNeedUID, FError, &result);
  FResult = result;
  if (ok) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::string line = "Client Milliseconds=" + std::to_string(ms);
    // The client time goes directly after the server time, or to the end if there is none. Failed
    // runs get no such line.
    auto at = FStatistic.end();
    for (auto it = FStatistic.begin(); it != FStatistic.end(); ++it)
      if (detail::SameTextAscii(NameOfLine(*it), "Server Milliseconds")) {
        at = it + 1;
        break;
      }
    FStatistic.insert(at, std::move(line));
  }
  return ok;
}

void TCommand::TakeResult(TCommand&& iOther) {
  FOutput = std::move(iOther.FOutput);
  FStatistic = std::move(iOther.FStatistic);
  FTable = std::move(iOther.FTable);
  FResult = iOther.FResult;
  FError = std::move(iOther.FError);
}

// The input stays as it was; only the results are replaced.
void TCommand::SetCancelled(std::string iWhy, TSendResult iResult) {
  FOutput.clear();
  FStatistic.clear();
  FreshTable();
  FResult = iResult;
  FError = std::move(iWhy);
}

bool TCommand::Run(std::string_view iLine) {
  FInput.assign(1, std::string(iLine));
  return Run();
}

bool TCommand::Run(const std::vector<std::string>& iLines) {
  FInput = iLines;
  return Run();
}

bool TCommand::Run(std::vector<std::string>&& iLines) {
  FInput = std::move(iLines);
  return Run();
}

// Changes the output when it is empty, so that there is a line to show. Otherwise the first line
// must be exactly "OK".
bool TCommand::Success() {
  if (FOutput.empty()) {
    FOutput.push_back("Output is empty.");
    return false;
  }
  return FOutput.front() == "OK";
}

}  // namespace zelq::client
