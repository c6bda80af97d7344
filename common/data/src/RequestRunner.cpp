#include "zelq/data/RequestRunner.h"

#include "zelq/data/WaitCursor.h"
#include "zelq/model/Language.h"

namespace zelq::data {

using model::LnStr;

QString FailureMessage(const client::TCommand& iCommand) {
  switch (iCommand.Result()) {
    case client::srOK: return {};
    case client::srTransport: {
      QString text = LnStr("Unable to connect to server.");
      if (client::TConnection::IsLogOn(iCommand.Input())) text += " " + LnStr("Please check connection parameters.");
      return text + "\r\n\r\n" + QString::fromStdString(iCommand.Error());
    }
    case client::srNotOK: return QString::fromStdString(iCommand.Error());
    default: return LnStr(QString::fromStdString(iCommand.Error()));
  }
}

bool TUiRunner::Run(client::TCommand& ioCommand, bool iMessage) {
  ++FRequests;
  TWaitCursor::Begin();
  const bool ok = ioCommand.Run();
  TWaitCursor::End();
  if (!ok && iMessage && FPrompt) {
    TWaitCursor::Off(true);  // the message is read with the normal cursor
    FPrompt->ShowMessage(FailureMessage(ioCommand));
  }
  return ok;
}

}  // namespace zelq::data
