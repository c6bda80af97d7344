#pragma once
// The one way the windows run their requests. A request is sent on a worker thread (against a
// copy of the connection) while a nested event loop keeps the windows painted; meanwhile the
// wait cursor shows, every input event of the user is refused, and Escape abandons the wait:
// the caller gets false (srCancelled) at once and the reply, when it comes, is dropped.
// Callers stay synchronous: Run returns when the reply is in, so the order of steps of the
// windows holds. Every request of a source (a filter, a view) takes the source's next
// generation; when the reply comes and the source has started a later generation meanwhile
// (from a timer, a notice or a modal dialog inside the wait), or is gone, the reply is
// dropped: the caller gets false and srDropped, and must leave the source as it is (a gone
// source must not even be touched). Failures are shown through the program's prompt (the
// message window, or the log in batch mode); a dropped reply shows nothing. Without an
// application object, or off its thread, the request runs where it is called. User-interface
// thread only.
#include <QString>
#include <map>

#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::data {

class TUiRunner : public client::IRequestRunner {
public:
  explicit TUiRunner(model::IUserPrompt* iPrompt = nullptr) : FPrompt(iPrompt) {}
  void SetPrompt(model::IUserPrompt* iPrompt) { FPrompt = iPrompt; }
  bool Run(client::TCommand& ioCommand, bool iMessage) override { return RunFor(ioCommand, iMessage, {}); }
  bool RunFor(client::TCommand& ioCommand, bool iMessage, const client::TRequestSource& iSource) override;
  int Requests() const { return FRequests; }
  // Off: every request runs on the calling thread, blocking it (as the batch mode may want).
  void SetThreaded(bool iThreaded) { FThreaded = iThreaded; }

private:
  bool RunOnWorker(client::TCommand& ioCommand);
  model::IUserPrompt* FPrompt;
  int FRequests = 0;
  bool FThreaded = true;
  unsigned long long FNextGeneration = 0;
  // The generation of each source's request still out.
  std::map<const void*, unsigned long long> FLatest;
};

// The request lines every runner of the process sent since the last call (at most the last
// 1000 requests), with the values of UID, PASSWORD, NEW and OLD masked (--ui-test's "sent").
std::vector<std::vector<std::string>> TakeSentRequests();

// How many waits for a reply are open now (nested ones counted).
int RequestsWaiting();

// The translated text of a failed command (the server's own output stays as it came).
QString FailureMessage(const client::TCommand& iCommand);

// The line as it may be shown or logged: the value of UID=, PASSWORD=, NEW= and OLD= (any case)
// masked.
std::string MaskedLine(const std::string& iLine);

}  // namespace zelq::data
