#pragma once
// Files read and stored on a real server in a session of Sys of their own, as another program
// would, for the end-to-end tests of the windows over the server's files.
#include <string>
#include <vector>

#include "E2E.h"
#include "zelq/client/Requests.h"

namespace zelq::files::test {

// The text of a file (its records joined by CR LF); "(reason)" when it cannot be read.
inline std::string ServerText(const e2e::TServerProcess& iServer, const std::string& iDatabase,
                              const std::string& iFile) {
  client::TConnection c = iServer.Connection();
  if (!iServer.Connect(c, "Sys", e2e::kSysPassword, iDatabase)) return "(no log-on)";
  client::TCommand get(c, true);
  if (!get.Run(client::GetFileRequest(iFile))) return "(" + get.Error() + ")";
  std::vector<std::string> lines;
  for (int r = 0; r < get.Table().RecordCount(); ++r) lines.push_back(get.Table().Value(r, "Text").AsString());
  client::TCommand(c, true).Run("DISCONNECT");
  return client::JoinTextLines(lines);
}

// Stores a file; the error, empty on success.
inline std::string ServerSet(const e2e::TServerProcess& iServer, const std::string& iDatabase, const std::string& iFile,
                             const std::string& iText) {
  client::TConnection c = iServer.Connection();
  if (!iServer.Connect(c, "Sys", e2e::kSysPassword, iDatabase)) return "(no log-on)";
  client::TCommand set(c, true);
  const bool ok = set.Run(client::SetFileRequest(iFile, iText));
  client::TCommand(c, true).Run("DISCONNECT");
  return ok ? std::string() : set.Error();
}

}  // namespace zelq::files::test
