// Runs the command-language cases of tests/commands/*.test against a real server, one
// server per file. The format is described in tests/commands/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

#include "E2E.h"

namespace fs = std::filesystem;
using namespace zelq;

namespace {

struct TCase {
  std::string Name;
  int Line = 0;
  std::string Session;  // the session that sends the request; empty: the file's first one
  bool Restart = false;
  std::vector<std::string> Request;
  std::vector<std::string> Output;
  bool HasTable = false;
  std::vector<std::string> Table;  // header line, then rows
  int Records = -1;
  std::vector<std::string> Statistic;  // lines the statistic must hold, in any order
};

std::vector<TCase> ReadCases(const fs::path& iFile) {
  std::ifstream in(iFile);
  std::vector<TCase> cases;
  std::string line;
  int number = 0;
  enum { sNone, sRequest, sOutput, sTable, sStatistic } state = sNone;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("===", 0) == 0) {
      cases.push_back({});
      cases.back().Name = line.size() > 4 ? line.substr(4) : "";
      cases.back().Line = number;
      state = sRequest;
      continue;
    }
    if (state == sNone || line.rfind('#', 0) == 0) continue;
    TCase& c = cases.back();
    if (line == "---") {
      state = sOutput;
    } else if (line == "--- table") {
      state = sTable;
      c.HasTable = true;
    } else if (line == "--- statistic") {
      state = sStatistic;
    } else if (line.rfind("--- records ", 0) == 0) {
      c.Records = std::stoi(line.substr(12));
    } else if (state == sRequest) {
      c.Request.push_back(line);
    } else if (state == sOutput) {
      if (!line.empty() || !c.Output.empty()) c.Output.push_back(line);
    } else if (state == sTable) {
      if (!line.empty() || !c.Table.empty()) c.Table.push_back(line);
    } else if (state == sStatistic) {
      if (!line.empty()) c.Statistic.push_back(line);
    }
  }
  for (auto& c : cases) {
    // "@anna SHOW USERS": the request goes out in Anna's session.
    if (!c.Request.empty() && c.Request[0].rfind('@', 0) == 0) {
      const std::size_t blank = c.Request[0].find(' ');
      c.Session = c.Request[0].substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
      c.Request[0] = blank == std::string::npos ? "" : c.Request[0].substr(blank + 1);
    }
    // A restart needs no "---" of its own, so the blank line before the next case is no request line.
    while (c.Output.empty() && !c.HasTable && !c.Request.empty() && c.Request.back().empty()) c.Request.pop_back();
    c.Restart = c.Request.size() == 1 && c.Request[0] == "!restart";
    while (!c.Output.empty() && c.Output.back().empty()) c.Output.pop_back();
    while (!c.Table.empty() && c.Table.back().empty()) c.Table.pop_back();
  }
  return cases;
}

// Lines "%control NAME=VALUE" before the first case: further lines of the server's control file.
// The values of the lines "<iDirective> value" before the first case.
std::vector<std::string> ReadDirectives(const fs::path& iFile, const std::string& iDirective) {
  std::ifstream in(iFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line) && line.rfind("===", 0) != 0;) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(iDirective + " ", 0) == 0) lines.push_back(line.substr(iDirective.size() + 1));
  }
  return lines;
}

std::string Substitute(std::string iText, const std::map<std::string, std::string>& iVariables) {
  for (const auto& [name, value] : iVariables) {
    const std::string key = "${" + name + "}";
    for (std::size_t p; (p = iText.find(key)) != std::string::npos;) iText.replace(p, key.size(), value);
  }
  return iText;
}

// "..." matches whatever follows; a line ending in "*" matches by its prefix.
bool LinesMatch(const std::vector<std::string>& iExpected, const std::vector<std::string>& iActual) {
  std::size_t i = 0;
  for (; i < iExpected.size(); ++i) {
    if (iExpected[i] == "...") return true;
    if (i >= iActual.size()) return false;
    const std::string& e = iExpected[i];
    if (!e.empty() && e.back() == '*') {
      if (iActual[i].rfind(e.substr(0, e.size() - 1), 0) != 0) return false;
    } else if (e != iActual[i]) {
      return false;
    }
  }
  return i == iActual.size();
}

// A table row: a cell that is exactly "*" matches any value of that cell; otherwise the
// rules of LinesMatch for one line.
bool RowMatches(const std::string& iExpected, const std::string& iActual) {
  auto cells = [](const std::string& iRow) {
    std::vector<std::string> r;
    std::size_t start = 0;
    for (std::size_t p; (p = iRow.find('|', start)) != std::string::npos; start = p + 1)
      r.push_back(iRow.substr(start, p - start));
    r.push_back(iRow.substr(start));
    return r;
  };
  const auto expected = cells(iExpected), actual = cells(iActual);
  if (std::find(expected.begin(), expected.end(), "*") != expected.end() && expected.size() == actual.size()) {
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (expected[i] != "*" && expected[i] != actual[i]) return false;
    return true;
  }
  return LinesMatch({iExpected}, {iActual});
}

bool RowsMatch(const std::vector<std::string>& iExpected, const std::vector<std::string>& iActual) {
  std::size_t i = 0;
  for (; i < iExpected.size(); ++i) {
    if (iExpected[i] == "...") return true;
    if (i >= iActual.size() || !RowMatches(iExpected[i], iActual[i])) return false;
  }
  return i == iActual.size();
}

std::string Join(const std::vector<std::string>& iLines) {
  std::string r;
  for (const auto& l : iLines) r += "    " + l + "\n";
  return r;
}

std::vector<std::string> TableLines(const client::TCommandTable& iTable) {
  std::vector<std::string> r;
  std::string header;
  for (const auto& f : iTable.Fields()) {
    if (!header.empty()) header += "|";
    header += f.Name + ":" + client::FieldTypeName(f.FieldType);
  }
  r.push_back(header);
  for (int rec = 0; rec < iTable.RecordCount(); ++rec) {
    std::string row;
    for (int i = 0; i < iTable.FieldCount(); ++i) {
      if (i) row += "|";
      row += iTable.Value(rec, i).AsString();
    }
    r.push_back(row);
  }
  return r;
}

class CommandScript : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(CommandScript, Cases) {
  const fs::path file = fs::path(ZELQ_TEST_SOURCE_DIR) / "commands" / GetParam();
  const auto cases = ReadCases(file);
  ASSERT_FALSE(cases.empty()) << file;
  std::map<std::string, std::string> variables;
  // Every file starts with one empty database "Demo" loaded.
  const fs::path databases = fs::temp_directory_path() / ("zelq-scripts-" + std::to_string(::getpid()) + "-" +
                                                          fs::path(GetParam()).stem().string());
  fs::remove_all(databases);
  const fs::path demo = databases / "Demo";
  fs::create_directories(demo / "Files");
  std::ofstream(demo / "Control.txt", std::ios::binary) << "Database=Demo\r\nOffsetMonth=1\r\nVersion=11\r\n";
  e2e::TServerOptions options;
  options.ControlLines = {"Directory=" + demo.string()};
  // Further databases as a new one that was never saved: the folder holds its Control.txt alone.
  for (const auto& name : ReadDirectives(file, "%database")) {
    fs::create_directories(databases / name);
    std::ofstream(databases / name / "Control.txt", std::ios::binary)
        << "Database=" << name << "\r\nOffsetMonth=1\r\nVersion=11\r\n";
    options.ControlLines.push_back("Directory=" + (databases / name).string());
  }
  for (const auto& line : ReadDirectives(file, "%control"))
    options.ControlLines.push_back(Substitute(line, {{"DEMO", demo.string()}}));
  e2e::TServerProcess server(options);
  struct TCleanUp {
    fs::path Folder;
    ~TCleanUp() {
      std::error_code ec;
      fs::remove_all(Folder, ec);
    }
  } cleanUp{databases};
  // Every session is a connection of its own, logged on by its own CONNECT.
  std::map<std::string, client::TConnection> sessions;
  variables["DEMO"] = demo.string();
  variables["ROOT"] = databases.string();
  variables["SERVER"] = server.Folder().string();
  variables["PORT"] = std::to_string(server.Port());
  for (const auto& c : cases) {
    const std::string where = GetParam() + ":" + std::to_string(c.Line) + " " + c.Name;
    if (c.Restart) {
      // The sessions keep their UIDs, which the new server no longer knows.
      EXPECT_EQ(server.Restart(), 0) << where << "\n" << server.Console();
      variables["PORT"] = std::to_string(server.Port());
      for (auto& [name, connection] : sessions) connection.Port = server.Port();
      EXPECT_TRUE(c.Output.empty()) << where << ": a restart has no output";
      continue;
    }
    if (!sessions.count(c.Session)) sessions.emplace(c.Session, server.Connection());
    client::TConnection& connection = sessions.at(c.Session);
    for (const auto& [name, session] : sessions) variables["UID:" + name] = session.UID;
    variables["UID"] = connection.UID;
    std::vector<std::string> request;
    for (const auto& l : c.Request) request.push_back(Substitute(l, variables));
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    std::string error;
    client::TSendResult result = client::srOK;
    connection.Send(request, output, statistic, table, false, error, &result);
    ASSERT_NE(result, client::srTransport) << where << ": " << error << "\n" << server.Console();
    variables["UID"] = connection.UID;
    std::vector<std::string> expectedOutput;
    for (const auto& l : c.Output) expectedOutput.push_back(Substitute(l, variables));
    EXPECT_TRUE(LinesMatch(expectedOutput, output))
        << where << "\n  expected:\n" << Join(expectedOutput) << "  actual:\n" << Join(output);
    if (c.HasTable) {
      std::vector<std::string> expected;
      for (const auto& l : c.Table) expected.push_back(Substitute(l, variables));
      const auto actual = TableLines(table);
      EXPECT_TRUE(RowsMatch(expected, actual))
          << where << "\n  expected table:\n" << Join(expected) << "  actual table:\n" << Join(actual);
    }
    if (c.Records >= 0) {
      EXPECT_EQ(table.RecordCount(), c.Records) << where;
    }
    for (const auto& l : c.Statistic)
      EXPECT_NE(std::find(statistic.begin(), statistic.end(), l), statistic.end())
          << where << "\n  statistic without " << l << ":\n"
          << Join(statistic);
  }
}

namespace {

std::vector<std::string> ScriptFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(fs::path(ZELQ_TEST_SOURCE_DIR) / "commands"))
    if (e.path().extension() == ".test") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Commands, CommandScript, ::testing::ValuesIn(ScriptFiles()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           std::string n = fs::path(i.param).stem().string();
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

namespace {

// The words and parameters of tests/data/command-catalogue.txt in its order: "WORD" for a word,
// "WORD . PARAMETER" for each of its parameters.
std::vector<std::string> DeclaredPairs() {
  std::ifstream in(fs::path(ZELQ_TEST_SOURCE_DIR) / "data" / "command-catalogue.txt", std::ios::binary);
  std::vector<std::string> pairs;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    pairs.push_back(line.substr(0, line.find(" | ")));
  }
  return pairs;
}

std::string Upper(std::string iText) {
  for (char& ch : iText) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  return iText;
}

// Every word and parameter the requests of the case files send: a case's first request line is
// its word, every further line up to its "=" names a parameter.
std::set<std::string> SentPairs() {
  std::set<std::string> sent;
  for (const auto& name : ScriptFiles())
    for (const auto& c : ReadCases(fs::path(ZELQ_TEST_SOURCE_DIR) / "commands" / name)) {
      if (c.Restart || c.Request.empty()) continue;
      std::string word = Upper(c.Request[0]);
      while (!word.empty() && word.back() == ' ') word.pop_back();
      sent.insert(word);
      for (std::size_t i = 1; i < c.Request.size(); ++i)
        if (const std::size_t equals = c.Request[i].find('='); equals != std::string::npos)
          sent.insert(word + " . " + Upper(c.Request[i].substr(0, equals)));
    }
  return sent;
}

}  // namespace

// A word or a parameter that no case sends is behaviour the suite never looks at: each one
// declared is sent by some case.
TEST(CommandCases, EveryDeclaredWordAndParameterIsSent) {
  const std::vector<std::string> declared = DeclaredPairs();
  ASSERT_FALSE(declared.empty());
  const std::set<std::string> sent = SentPairs();
  std::string missing;
  int count = 0;
  for (const auto& pair : declared)
    if (!sent.count(pair)) {
      missing += "  " + pair + "\n";
      ++count;
    }
  EXPECT_EQ(count, 0) << "sent by no case of tests/commands:\n" << missing;
}
