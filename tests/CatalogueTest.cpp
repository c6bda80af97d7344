// The whole catalogue of the command language against one golden listing,
// tests/data/command-catalogue.txt: every word as SHOW COMMANDS lists it (group, kind, needs),
// the database lock it takes, and its parameters as SHOW COMMAND lists them. A difference is
// reported word by word. After a deliberate change, ZELQ_UPDATE_GOLDEN=1 rewrites the file;
// review its diff like code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "E2E.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/CommandTable.h"

using namespace zelq;

namespace {

namespace fs = std::filesystem;

// The lock is no field of any answer, so it comes from the declaration itself.
std::string LockText(core::TDatabaseLock iLock) {
  switch (iLock) {
    case core::dlNone: return "None";
    case core::dlRead: return "Read";
    case core::dlWrite: return "Write";
  }
  return "?";
}

// "WORD | ..." and "WORD . PARAMETER | ...": the word a line belongs to.
std::string WordOf(const std::string& iLine) {
  const std::size_t end = std::min(iLine.find(" | "), iLine.find(" . "));
  return iLine.substr(0, end);
}

std::vector<std::string> ReadLines(const fs::path& iFile) {
  std::ifstream in(iFile, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// The listing as the server gives it now, in the order of SHOW COMMANDS, the unlisted words
// after it in the order of the command table.
std::vector<std::string> Listing(client::TConnection& ioConnection) {
  std::vector<std::string> lines;
  auto addWord = [&](const std::string& iWord, const std::string& iHead) {
    const auto declared = core::CreateCommand(iWord, core::cfTCP);
    lines.push_back(iWord + " | " + iHead + " | lock " + (declared ? LockText(declared->DatabaseLock()) : "?"));
    client::TCommand show(ioConnection, true);
    show.Add("SHOW COMMAND").Add("COMMAND=[" + iWord + "]");
    if (!show.Run()) {
      lines.push_back(iWord + " . " + show.Error());
      return;
    }
    for (int r = 0; r < show.Table().RecordCount(); ++r)
      lines.push_back(iWord + " . " + show.Table().Value(r, "Parameter").AsString() + " | " +
                      show.Table().Value(r, "Kind").AsString() + " | " +
                      show.Table().Value(r, "Properties").AsString());
  };
  client::TCommand list(ioConnection, true);
  EXPECT_TRUE(list.Run("SHOW COMMANDS")) << list.Error();
  std::set<std::string> listed;
  for (int r = 0; r < list.Table().RecordCount(); ++r) {
    const std::string word = list.Table().Value(r, "Name").AsString();
    listed.insert(word);
    addWord(word, list.Table().Value(r, "Group").AsString() + " | " + list.Table().Value(r, "Kind").AsString() +
                      " | needs " + list.Table().Value(r, "Needed").AsString());
  }
  for (const auto& entry : core::CommandEntries()) {
    if (listed.count(entry.Name)) continue;
    const auto declared = core::CreateCommand(entry.Name, core::cfTCP);
    const std::string group = entry.Group;
    addWord(entry.Name, (group.empty() ? "" : group + " | ") + "unlisted | " +
                            (declared ? core::CommandKindToText(declared->Kind()) + " | needs " +
                                            core::CommandNeedsToText(declared->Needed())
                                      : "?"));
  }
  return lines;
}

}  // namespace

TEST(Catalogue, EveryWordAsTheGoldenListingHasIt) {
  commands::RegisterAllCommands();
  e2e::TServerOptions options;
  options.Databases = {"Demo"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  ASSERT_TRUE(server.Connect(connection, "SYS", e2e::kSysPassword, "Demo", &error)) << error;
  const std::vector<std::string> actual = Listing(connection);

  const fs::path golden = fs::path(ZELQ_TEST_SOURCE_DIR) / "data" / "command-catalogue.txt";
  if (std::getenv("ZELQ_UPDATE_GOLDEN")) {
    std::ofstream out(golden, std::ios::binary);
    out << "# Every command word: WORD | group | kind | needs | lock (unlisted words: WORD | unlisted |\n"
           "# kind | needs | lock), then its parameters: WORD . PARAMETER | kind | properties.\n"
           "# Written by the test Catalogue.EveryWordAsTheGoldenListingHasIt with ZELQ_UPDATE_GOLDEN=1.\n";
    for (const auto& l : actual) out << l << "\n";
    GTEST_SKIP() << "rewrote " << golden;
  }
  const std::vector<std::string> expected = ReadLines(golden);
  ASSERT_FALSE(expected.empty()) << golden;
  if (actual == expected) return;

  // Word by word: what the listing says against what the server says.
  std::map<std::string, std::vector<std::string>> expectedOf, actualOf;
  std::vector<std::string> order;
  for (const auto& l : expected) {
    if (!expectedOf.count(WordOf(l))) order.push_back(WordOf(l));
    expectedOf[WordOf(l)].push_back(l);
  }
  for (const auto& l : actual) {
    if (!expectedOf.count(WordOf(l)) && !actualOf.count(WordOf(l))) order.push_back(WordOf(l));
    actualOf[WordOf(l)].push_back(l);
  }
  bool wordsDiffer = false;
  for (const auto& word : order) {
    const auto& e = expectedOf[word];
    const auto& a = actualOf[word];
    if (e == a) continue;
    wordsDiffer = true;
    std::string text;
    for (const auto& l : e)
      if (std::find(a.begin(), a.end(), l) == a.end()) text += "  - " + l + "\n";
    for (const auto& l : a)
      if (std::find(e.begin(), e.end(), l) == e.end()) text += "  + " + l + "\n";
    if (text.empty()) text = "  the same lines in another order\n";
    ADD_FAILURE() << word << (e.empty() ? " is new" : a.empty() ? " is gone" : " differs") << ":\n" << text;
  }
  if (!wordsDiffer) ADD_FAILURE() << "the words are listed in another order";
}
