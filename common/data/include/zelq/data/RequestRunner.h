#pragma once
// The one way the windows run their requests: on the user-interface thread, with the wait
// cursor shown while the request blocks, failures shown through the program's prompt (the
// message window, or the log in batch mode). A threaded runner can take its place behind the
// same interface. User-interface thread only.
#include <QString>

#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::data {

class TUiRunner : public client::IRequestRunner {
public:
  explicit TUiRunner(model::IUserPrompt* iPrompt = nullptr) : FPrompt(iPrompt) {}
  void SetPrompt(model::IUserPrompt* iPrompt) { FPrompt = iPrompt; }
  bool Run(client::TCommand& ioCommand, bool iMessage) override;
  int Requests() const { return FRequests; }

private:
  model::IUserPrompt* FPrompt;
  int FRequests = 0;
};

// The translated text of a failed command (the server's own output stays as it came).
QString FailureMessage(const client::TCommand& iCommand);

}  // namespace zelq::data
