#pragma once
// The command language over HTTP for callers other than the two clients: a request's lines
// come from a POST body and the query string, the command runs exactly as on TCP, and the
// answer is a text in the shape of a JSON object with the members "Output", "Statistic",
// "Fields" and "Data". Optionally TLS (implicit). One request per connection; the same read
// time-out and size limits as the TCP listener. Configure only while stopped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/runtime/Listener.h"

namespace zelq::runtime {

class TJSONServer : public TListener {
public:
  explicit TJSONServer(TRuntimeContext& iContext);
  ~TJSONServer() override;

  bool Start(std::vector<std::string>& ioLog);
  bool Stop(std::vector<std::string>& ioLog);

  struct TImpl;

private:
  std::unique_ptr<TImpl> FImpl;
};

// The request lines of one HTTP request: the body's lines (POST with a body that is no
// form), then the decoded parameters of a form body and of the query string, one a line.
std::vector<std::string> HTTPRequestLines(std::string_view iMethod, std::string_view iTarget,
                                          std::string_view iContentType, std::string_view iBody);
// "a=1&b=x+y" -> "a=1", "b=x y"; percent escapes decoded, "+" a blank.
std::vector<std::string> DecodeHTTPParameters(std::string_view iQuery);
// The reply text of a finished command, each line ending in CR LF, every string
// JSON-escaped. Takes the command's records over: call it once, when the command is done.
std::string JSONReplyText(core::TCommand& iCommand);

}  // namespace zelq::runtime
