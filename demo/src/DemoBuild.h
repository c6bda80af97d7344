#pragma once
// The demonstration database: built once, through the server's own commands, from the request
// file and the files beside it (demo/README.md), by a server of its own on a free loopback port
// in a hidden folder beside the target. Only a finished, saved database is moved into place, so
// an interrupted build leaves nothing that looks like one; the next build starts again.
// One thread; the caller's process must not reap children behind its back.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "zelq/client/Connection.h"

namespace zelq::demo {

// One request of a request file: its title (the "===" line), the line it starts on, and its
// lines as written, directives ("@TEXT path", "@SALES ...") not yet expanded.
struct TRequest {
  std::string Title;
  int Line = 0;
  std::vector<std::string> Lines;
};

// Reads a request file: lines before the first "===" and lines starting with "#" are comments,
// empty lines are passed over, "${NAME}" is replaced by the value of a variable. False with
// the reason (and the line) when the file cannot be read, names an unknown variable, or holds
// a request without lines.
bool ReadRequestFile(const std::filesystem::path& iFile,
                     const std::vector<std::pair<std::string, std::string>>& iVariables,
                     std::vector<TRequest>& oRequests, std::string& oError);

// The generated sales lines of "@SALES <dimension> <dimension> <first day> <last day>": a header
// line, then one line for every item of the first dimension, every item of the second and every
// day between the two (YYYY-MM-DD), tab-separated: the two items, the day, a quantity, a price
// and a channel. The same arguments give the same lines on every machine.
bool SalesLines(const std::vector<std::string>& iFirstItems, const std::vector<std::string>& iSecondItems,
                const std::string& iFirstDay, const std::string& iLastDay, std::vector<std::string>& oLines,
                std::string& oError);

// Sends the requests in order in the connection's session, each of which must answer "OK";
// "@TEXT path" (relative to iFolder) becomes one TEXT= line a line of that file, "@SALES" the
// generated sales lines as TEXT= lines. False with the failing request's title and the reply.
bool RunRequests(client::TConnection& ioConnection, const std::vector<TRequest>& iRequests,
                 const std::filesystem::path& iFolder, std::ostream& oLog, std::string& oError);

struct TBuildOptions {
  std::filesystem::path Server;  // the ZelqServer program
  std::filesystem::path Source;  // the folder of the request file "Demo.requests"
  std::filesystem::path Target;  // the database folder to make; its name is the database's
  std::string DemoPassword;      // the password of the user Demo
};

// Builds the database into Target. A Target that holds a database already is left alone (true);
// one that holds only its Control.txt (an empty database never saved) is replaced.
bool BuildDemo(const TBuildOptions& iOptions, std::ostream& oLog, std::string& oError);

}  // namespace zelq::demo
