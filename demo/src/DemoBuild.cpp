/*
 * Builds a demonstration database through a temporary server process and moves it into place once
 * it is saved. BuildDemo locks the parent folder, looks at what is at the target, makes a hidden
 * work folder and hands over to Build. Build reads the request file, writes the control files,
 * starts the child server, logs on over the loopback port, then has RunRequests send the requests
 * in file order. Directives are expanded just before their request goes out, because the sales
 * lines need dimension items that earlier requests have put on the server. The save, the server's
 * stop and the rename must stay in that order.
 */
#include "DemoBuild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "zelq/client/Command.h"
#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::demo {

namespace fs = std::filesystem;

namespace {

// Leaves oText untouched when the file cannot be opened. Binary mode keeps line ends and a byte
// order mark as they are; the callers deal with them.
bool ReadAll(const fs::path& iFile, std::string& oText) {
  std::ifstream in(iFile, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  oText = s.str();
  // An empty file sets the fail bit of the string stream, not of the input, so testing only
  // in.bad() lets it count as read, with empty text.
  return !in.bad();
}

bool WriteAll(const fs::path& iFile, const std::string& iText, fs::perms iMode) {
  {
    std::ofstream out(iFile, std::ios::binary | std::ios::trunc);
    // The flush brings out write errors, such as a full disk, while they can still be reported;
    // the destructor would swallow them. The inner block closes the file before its mode is
    // changed.
    if (!(out << iText) || !out.flush()) return false;
  }
  std::error_code ec;
  fs::permissions(iFile, iMode, ec);
  return !ec;
}

// Replaces "${NAME}" in one pass: an inserted value is not searched again, so a value that itself
// contains "${" goes out literally. Only the first unknown name is kept in oUnknown, and its place
// in the result is left empty.
std::string Substitute(std::string_view iLine, const std::vector<std::pair<std::string, std::string>>& iVariables,
                       std::string& oUnknown) {
  std::string out;
  std::size_t at = 0;
  while (at < iLine.size()) {
    const auto open = iLine.find("${", at);
    // Without an opening "${", close becomes npos too, so the one test below ends the loop both
    // for no variable and for an unclosed one. The rest of the line is then copied as written.
    const auto close = open == std::string_view::npos ? open : iLine.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(iLine.substr(at, open - at));
    const std::string name(iLine.substr(open + 2, close - open - 2));
    bool found = false;
    for (const auto& [key, value] : iVariables)
      if (key == name) {
        out += value;
        found = true;
        break;
      }
    if (!found && oUnknown.empty()) oUnknown = name;
    at = close + 1;
  }
  out.append(iLine.substr(std::min(at, iLine.size())));
  return out;
}

// A fixed-seed generator whose numbers are the same on every machine (splitmix64).
class TNumbers {
public:
  std::uint64_t Next() {
    // The unsigned sum wraps at 64 bits by definition, so the sequence is the same with any
    // compiler.
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to iLimit - 1; iLimit must be above zero. Below(101) gives 0 to 100.
  int Below(int iLimit) { return static_cast<int>(Next() % static_cast<std::uint64_t>(iLimit)); }

private:
  // A different seed changes the generated sales.
  std::uint64_t FState = 20230101;
};

bool ParseDay(const std::string& iText, std::chrono::sys_days& oDay) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  // The %c catches anything after the day: "2023-1-05x" has ten characters but converts four
  // fields, so it is refused, while "2023-01-05" converts exactly three.
  if (iText.size() != 10 || std::sscanf(iText.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return false;
  const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  // The scan takes any digits; this refuses days that are not in the calendar, such as 2023-02-30.
  if (!day.ok()) return false;
  oDay = day;
  return true;
}

// The items of a dimension in their order.
bool DimensionItems(client::TConnection& ioConnection, const std::string& iDimension, std::vector<std::string>& oItems,
                    std::string& oError) {
  client::TCommand show(ioConnection, true);
  if (!show.Run({"SHOW ITEMS", "DIMENSION=[" + iDimension + "]"})) {
    oError = show.Error();
    return false;
  }
  const client::TCommandTable& t = show.Table();
  const int field = t.FindIndex("Item");
  if (field < 0) {
    oError = "SHOW ITEMS answered no field Item";
    return false;
  }
  // Items are appended, so the caller passes an empty vector. Their order matters: SalesLines
  // derives sizes and prices from an item's position.
  for (int r = 0; r < t.RecordCount(); ++r) oItems.push_back(t.Value(r, field).AsString());
  return true;
}

// Expands the directives of one request into the lines that go out.
bool ExpandRequest(client::TConnection& ioConnection, const TRequest& iRequest, const fs::path& iFolder,
                   std::vector<std::string>& oLines, std::string& oError) {
  for (const std::string& line : iRequest.Lines) {
    if (line.empty() || line[0] != '@') {
      oLines.push_back(line);
      continue;
    }
    const std::vector<std::string> words = client::SplitText(line, " ", true, true);
    if (words[0] == "@TEXT" && words.size() == 2) {
      std::string text;
      if (!ReadAll(iFolder / words[1], text)) {
        oError = "The file " + (iFolder / words[1]).string() + " cannot be read.";
        return false;
      }
      // A byte order mark would otherwise become part of the first TEXT= line.
      if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
      for (std::string& t : client::TextLines(text)) oLines.push_back("TEXT=" + std::move(t));
    } else if (words[0] == "@SALES" && words.size() == 5) {
      std::vector<std::string> first, second, sales;
      // Asks the server in the same session, so the requests that create both dimensions must
      // stand earlier in the request file.
      if (!DimensionItems(ioConnection, words[1], first, oError) ||
          !DimensionItems(ioConnection, words[2], second, oError))
        return false;
      if (!SalesLines(first, second, words[3], words[4], sales, oError)) return false;
      // The header from SalesLines begins with a tab and lacks the dimension names. For dimensions
      // A and B it becomes A, tab, B, tab, Day and so on, matching the columns of the data lines.
      sales[0] = words[1] + "\t" + words[2] + sales[0];
      for (std::string& s : sales) oLines.push_back("TEXT=" + std::move(s));
    } else {
      oError = "Unknown directive: " + line;
      return false;
    }
  }
  return true;
}

// The server that builds the database: a child process on a free loopback port that ends with
// this process (a build cut short leaves no server behind).
class TBuildServer {
public:
  ~TBuildServer() { Stop(); }

  // Returns true only once the server has named its port in the console file, so Port() has
  // meaning only after that. After a timeout the child still runs, and the destructor ends it.
  bool Start(const fs::path& iProgram, const fs::path& iControl, const fs::path& iFolder, std::string& oError) {
    FConsole = iFolder / "console.txt";
    const std::string program = iProgram.string(), control = "/CONTROLFILE=" + iControl.string();
    const std::string console = FConsole.string(), data = (iFolder / "data").string();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
      oError = "The server cannot be started (fork failed).";
      return false;
    }
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      // If the parent died between fork and prctl, no death signal would ever arrive. The child
      // then has another parent, which this comparison detects. _exit skips the exit handlers and
      // stream buffers copied from the parent.
      if (::getppid() != parent) ::_exit(127);
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0) ::_exit(127);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      // Whatever the server keeps of its own stays inside the build folder.
      ::setenv("XDG_DATA_HOME", data.c_str(), 1);
      const char* argv[] = {program.c_str(), "/PROCESS", control.c_str(), nullptr};
      ::execv(argv[0], const_cast<char* const*>(argv));
      ::_exit(127);
    }
    FPid = pid;
    // The server names its port once every configured database is loaded.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended. FPid is
      // then cleared, because the system may reuse a collected id and Stop must not signal a
      // stranger.
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        oError = "The server ended at its start:\n" + Console();
        return false;
      }
      const std::string text = Console();
      const auto at = text.find("Listening on ");
      // Waits for the end of the line, so that a port number only half written to the console is
      // not taken for the whole.
      const auto end = at == std::string::npos ? at : text.find('\n', at);
      const auto port = end == std::string::npos ? end : text.rfind(" port ", end);
      // The search for " port " runs backwards from the line end, so a hit before "Listening on "
      // belongs to an earlier line and does not count. The 6 below is the length of " port ".
      if (port != std::string::npos && port > at) {
        FPort = std::atoi(text.c_str() + port + 6);
        return FPort > 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    oError = "The server did not start within two minutes:\n" + Console();
    return false;
  }

  int Port() const { return FPort; }

  // A console file that cannot be read yet gives an empty text, which Start treats as no answer so
  // far.
  std::string Console() const {
    std::string text;
    ReadAll(FConsole, text);
    return text;
  }

  void Stop() {
    // Makes a second call harmless: Build stops the server itself and the destructor calls Stop
    // again.
    if (FPid <= 0) return;
    ::kill(FPid, SIGTERM);
    int status = 0;
    // Gives the server up to 1200 times 50 ms, one minute, to end by itself. The wait also
    // collects the child, so no zombie remains.
    for (int i = 0; i < 1200 && ::waitpid(FPid, &status, WNOHANG) != FPid; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Gives 0 only if the child still runs after that minute. If the loop has collected it,
    // waitpid answers -1 and no kill signal is sent.
    if (::waitpid(FPid, &status, WNOHANG) == 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, &status, 0);
    }
    FPid = -1;
  }

private:
  fs::path FConsole;
  pid_t FPid = -1;
  int FPort = 0;
};

// An empty database that was never saved: its folder holds its Control.txt and at most an
// empty Files folder (which a file command on it makes).
bool NeverSaved(const fs::path& iFolder) {
  std::error_code ec;
  bool control = false;
  for (const auto& e : fs::directory_iterator(iFolder, ec)) {
    const fs::path name = e.path().filename();
    if (name == "Control.txt" && e.is_regular_file(ec)) {
      control = true;
    } else if (name == "Files" && e.is_directory(ec) && !e.is_symlink(ec)) {
      // A file in Files is somebody's data, so such a database counts as used and is not replaced.
      if (!fs::is_empty(e.path(), ec) || ec) return false;
    } else {
      return false;
    }
  }
  return !ec && control;
}

// Asks the system to write the folder's own entries to disk, because a rename changes the folder
// and not the file moved. Failure is ignored: the database is already in place.
void SyncFolder(const fs::path& iFolder) {
  const int fd = ::open(iFolder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Holds an exclusive lock on a folder while it lives, so that two builds never share one.
class TFolderLock {
public:
  explicit TFolderLock(const fs::path& iFolder) : FFd(::open(iFolder.c_str(), O_RDONLY | O_DIRECTORY)) {
    // LOCK_NB makes a second build fail at once instead of waiting. The lock is on the folder
    // itself, so no lock file is left to go stale.
    FLocked = FFd >= 0 && ::flock(FFd, LOCK_EX | LOCK_NB) == 0;
  }
  ~TFolderLock() {
    if (FFd >= 0) ::close(FFd);
  }
  bool Locked() const { return FLocked; }

private:
  int FFd;
  bool FLocked = false;
};

// Works entirely inside iWork until the final renames. The caller makes iWork beside the target
// and removes it afterwards, whatever the result.
bool Build(const TBuildOptions& iOptions, const fs::path& iTarget, const fs::path& iWork, std::ostream& oLog,
           std::string& oError) {
  const std::string name = iTarget.filename().string();
  const fs::path database = iWork / name, control = iWork / "Control.txt";
  std::vector<TRequest> requests;
  // Read before any server starts, so a mistake in the request file ends the build early.
  if (!ReadRequestFile(iOptions.Source / "Demo.requests", {{"DEMO_PASSWORD", iOptions.DemoPassword}}, requests, oError))
    return false;
  std::error_code ec;
  fs::create_directories(database, ec);
  fs::create_directories(iWork / "Log", ec);
  // The control file of a new, empty database.
  const std::string databaseControl = "\xEF\xBB\xBF" + ("Database=" + name) + "\r\nOffsetMonth=1\r\nVersion=11\r\n";
  // ec tells only how the Log folder went; a database folder that could not be made shows here as
  // a failed write of its Control.txt.
  if (ec ||
      !WriteAll(database / "Control.txt", databaseControl,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)) {
    oError = "The build folder " + iWork.string() + " cannot be written.";
    return false;
  }
  // The build server's Sys gets a password of its own, never the well-known default: the
  // server is reachable by every local user while it builds.
  const std::string sysPassword = client::NewUID();
  // Port 0 leaves the choice of a free port to the system; the server prints the number and Start
  // reads it from the console.
  const std::string lines = "TCPPort=0\r\nTCPIP=IPv4:127.0.0.1\r\nDirectory=" + database.string() +
                            "\r\nLogDirectory=" + (iWork / "Log").string() + "\r\nPassword=" + sysPassword + "\r\n";
  // This file holds the password of Sys, so only the owner may read it, unlike the database's own
  // Control.txt above.
  if (!WriteAll(control, lines, fs::perms::owner_read | fs::perms::owner_write)) {
    oError = "The control file " + control.string() + " cannot be written.";
    return false;
  }
  // Declared before the connection, so on an early return the connection is destroyed first and
  // the server stopped after it.
  TBuildServer server;
  if (!server.Start(iOptions.Server, control, iWork, oError)) return false;
  client::TConnection connection;
  connection.Host = "127.0.0.1";
  connection.Port = server.Port();
  client::TCommand logon(connection, false);
  if (!logon.Run(client::LogonRequest("Sys", sysPassword, name))) {
    oError = "The build server refused the log-on: " + logon.Error();
    return false;
  }
  if (!RunRequests(connection, requests, iOptions.Source, oLog, oError)) return false;
  client::TCommand save(connection, true);
  if (!save.Run(client::SaveDatabaseRequest())) {
    oError = "SAVE DATABASE: " + save.Error();
    return false;
  }
  client::TCommand(connection, true).Run("DISCONNECT");
  // The server must have ended before its database folder is renamed, or it could still be writing
  // there. The explicit call is needed because the destructor runs only after the renames.
  server.Stop();

  // Into place: a never-saved database there goes aside into the build folder first.
  const bool replace = fs::exists(iTarget, ec);
  // The comma runs the rename only when there is something to replace, then tests its error code.
  if (replace && (fs::rename(iTarget, iWork / "replaced", ec), ec)) {
    oError = "The empty database " + iTarget.string() + " cannot be moved aside: " + ec.message();
    return false;
  }
  // The work folder lies beside the target, so this is a rename within one parent folder and the
  // database appears there whole, not file by file.
  fs::rename(database, iTarget, ec);
  if (ec) {
    oError = "The database cannot be moved to " + iTarget.string() + ": " + ec.message();
    std::error_code back;
    if (replace) fs::rename(iWork / "replaced", iTarget, back);
    return false;
  }
  SyncFolder(iTarget.parent_path());
  return true;
}

}  // namespace

bool ReadRequestFile(const fs::path& iFile, const std::vector<std::pair<std::string, std::string>>& iVariables,
                     std::vector<TRequest>& oRequests, std::string& oError) {
  oRequests.clear();
  std::string text;
  if (!ReadAll(iFile, text)) {
    oError = "The request file " + iFile.string() + " cannot be read.";
    return false;
  }
  int number = 0;
  for (std::string& raw : client::TextLines(text)) {
    // Counts comments and empty lines too, so the numbers in error messages match those in an
    // editor.
    ++number;
    if (raw.rfind("===", 0) == 0) {
      if (!oRequests.empty() && oRequests.back().Lines.empty()) break;
      oRequests.push_back({client::Trim(raw.substr(3)), number, {}});
      continue;
    }
    // Comments are dropped before substitution, so an unknown "${NAME}" in one is no error.
    if (oRequests.empty() || raw.empty() || raw[0] == '#') continue;
    std::string unknown;
    std::string line = Substitute(raw, iVariables, unknown);
    if (!unknown.empty()) {
      oError = iFile.filename().string() + ":" + std::to_string(number) + ": unknown variable " + unknown;
      return false;
    }
    oRequests.back().Lines.push_back(std::move(line));
  }
  // Also catches a last request without lines, which no following title reveals.
  for (const TRequest& r : oRequests)
    if (r.Lines.empty()) {
      oError = iFile.filename().string() + ":" + std::to_string(r.Line) + ": a request without lines";
      return false;
    }
  return true;
}

bool SalesLines(const std::vector<std::string>& iFirstItems, const std::vector<std::string>& iSecondItems,
                const std::string& iFirstDay, const std::string& iLastDay, std::vector<std::string>& oLines,
                std::string& oError) {
  std::chrono::sys_days first, last;
  if (!ParseDay(iFirstDay, first) || !ParseDay(iLastDay, last) || last < first) {
    oError = "Invalid days: " + iFirstDay + " " + iLastDay;
    return false;
  }
  if (iFirstItems.empty() || iSecondItems.empty()) {
    oError = "A dimension of the sales has no items.";
    return false;
  }
  // Integer arithmetic only, so that every machine computes the same numbers: a size for each
  // item of the first dimension, a base quantity and price for each of the second, a season.
  static constexpr int kSeason[12] = {80, 85, 95, 100, 110, 120, 125, 120, 105, 100, 110, 130};
  // Repeated entries are weights: a draw from 0 to 9 gives Shop five times in ten, Online three
  // and Wholesale two.
  static constexpr const char* kChannels[10] = {"Shop",   "Shop",   "Shop",   "Shop",      "Shop",
                                                "Online", "Online", "Online", "Wholesale", "Wholesale"};
  // A new generator for each call, so the lines do not depend on earlier calls.
  TNumbers numbers;
  oLines.clear();
  oLines.push_back("\tDay\tQuantity\tPrice\tChannel");
  char buffer[64];
  for (std::size_t a = 0; a < iFirstItems.size(); ++a) {
    // Sizes run from 60 to 139 percent: the first item gets 60, the fourth 60 + 69 = 129, and the
    // fifth 60 + 92 % 80 = 72.
    const int size = 60 + static_cast<int>(a * 23 % 80);
    for (std::size_t b = 0; b < iSecondItems.size(); ++b) {
      const int quantity = 40 + static_cast<int>(b * 29 % 120), cents = 90 + static_cast<int>(b * 137 % 900);
      // Both end days are included, so equal days give one line for each pair of items.
      for (auto day = first; day <= last; day += std::chrono::days(1)) {
        const std::chrono::year_month_day ymd{day};
        const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        // Each division cuts off the fraction, so the order of the factors matters. For the first
        // two items in January: 40 * 60 / 100 = 24, 24 * 80 / 100 = 19, then 50 to 150 percent of
        // it, 9 to 28.
        const int q = std::max(1, quantity * size / 100 * kSeason[month - 1] / 100 * (50 + numbers.Below(101)) / 100);
        // Varies the price by up to ten percent either way: 90 cents become 81 to 99. Quantity,
        // price and channel are drawn in separate statements in this order; another order or an
        // extra draw changes the lines that follow.
        const int price = cents * (90 + numbers.Below(21)) / 100;
        // The price is split into whole units and two digits without floating point: 905 cents
        // print as 9.05.
        std::snprintf(buffer, sizeof buffer, "\t%04d-%02d-%02d\t%d\t%d.%02d\t%s", static_cast<int>(ymd.year()), month,
                      static_cast<int>(static_cast<unsigned>(ymd.day())), q, price / 100, price % 100,
                      kChannels[numbers.Below(10)]);
        oLines.push_back(iFirstItems[a] + "\t" + iSecondItems[b] + buffer);
      }
    }
  }
  return true;
}

bool RunRequests(client::TConnection& ioConnection, const std::vector<TRequest>& iRequests, const fs::path& iFolder,
                 std::ostream& oLog, std::string& oError) {
  for (const TRequest& request : iRequests) {
    client::TCommand command(ioConnection, true);
    // Taken before the expansion, so the time logged includes reading files and generating sales.
    const auto begin = std::chrono::steady_clock::now();
    std::string error;
    // The lines are written straight into the command's input. If the expansion fails nothing is
    // sent, and error holds the reason; if it stays empty, the message takes the server's reply.
    if (!ExpandRequest(ioConnection, request, iFolder, command.Input(), error) || !command.Run()) {
      // The reply names no secret; the request's lines, which may, are not shown.
      oError = "Demo.requests:" + std::to_string(request.Line) + " " + request.Title + ": " +
               (error.empty() ? command.Error() : error);
      return false;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    if (ms >= 500) oLog << "  " << request.Title << ": " << ms << " ms\n";
  }
  return true;
}

bool BuildDemo(const TBuildOptions& iOptions, std::ostream& oLog, std::string& oError) {
  std::error_code ec;
  const fs::path target = fs::absolute(iOptions.Target, ec).lexically_normal();
  const fs::path parent = target.parent_path();
  // A path ending in a slash, or one such as ".", has no last name after normalizing and is
  // refused, since the database takes its name from there.
  if (ec || target.filename().empty()) {
    oError = "Invalid database folder: " + iOptions.Target.string();
    return false;
  }
  fs::create_directories(parent, ec);
  // Taken before the target is examined, so two builds cannot both find it missing. It covers the
  // parent, so builds of different targets in one folder exclude each other too. A parent that
  // could not be made also fails here.
  TFolderLock lock(parent);
  if (!lock.Locked()) {
    oError = "Another build holds " + parent.string() + ", or it cannot be opened.";
    return false;
  }
  if (fs::exists(target, ec)) {
    if (!fs::is_directory(target, ec)) {
      oError = target.string() + " is no folder.";
      return false;
    }
    if (!NeverSaved(target)) {
      oLog << "The database " << target.string() << " is there already.\n";
      return true;
    }
  }
  // What an interrupted build left behind goes first.
  const fs::path work = parent / ("." + target.filename().string() + ".build");
  fs::remove_all(work, ec);
  // create_directory also gives false when the folder already exists, so the build goes on only in
  // a folder it has just made.
  if (ec || !fs::create_directory(work, ec)) {
    oError = "The build folder " + work.string() + " cannot be made.";
    return false;
  }
  // Closes the folder to other users before Build writes a password into it.
  fs::permissions(work, fs::perms::owner_all, ec);
  oLog << "Building the demonstration database " << target.string() << "\n";
  const auto begin = std::chrono::steady_clock::now();
  const bool ok = Build(iOptions, target, work, oLog, oError);
  // Runs after success and failure alike. By now Build has returned and its server has been
  // stopped. The folder may hold the replaced empty database, the control file and the logs.
  fs::remove_all(work, ec);
  if (ok)
    oLog << "Done in "
         << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count()
         << " ms\n";
  return ok;
}

}  // namespace zelq::demo
