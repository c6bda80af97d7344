// SHOW COMMAND over the wire, for every command word, against the declarations the
// command classes make.
#include <gtest/gtest.h>

#include "E2E.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/CommandTable.h"

using namespace zelq;

TEST(Catalogue, ShowCommandListsEveryDeclaration) {
  commands::RegisterAllCommands();
  e2e::TServerOptions options;
  options.Databases = {"Demo"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  ASSERT_TRUE(server.Connect(connection, "SYS", e2e::kSysPassword, "Demo", &error)) << error;

  client::TCommand list(connection, true);
  ASSERT_TRUE(list.Run("SHOW COMMANDS")) << list.Error();
  EXPECT_EQ(list.Table().RecordCount(), 215);

  int words = 0;
  for (const auto& entry : core::CommandEntries()) {
    auto declared = entry.Create(core::cfTCP);
    std::vector<std::vector<std::string>> expected;
    for (const auto& p : declared->Parameters())
      if (p.Name() != "UID" && !p.Properties().Has(core::ppObsolete))
        expected.push_back({p.Name(), core::ParameterKindToText(p.Kind()), core::ParameterPropertiesToText(p.Properties())});
    client::TCommand show(connection, true);
    show.Add("SHOW COMMAND").Add(std::string("COMMAND=[") + entry.Name + "]");
    ASSERT_TRUE(show.Run()) << entry.Name << ": " << show.Error();
    std::vector<std::vector<std::string>> actual;
    for (int r = 0; r < show.Table().RecordCount(); ++r)
      actual.push_back({show.Table().Value(r, "Parameter").AsString(), show.Table().Value(r, "Kind").AsString(),
                        show.Table().Value(r, "Properties").AsString()});
    EXPECT_EQ(actual, expected) << entry.Name;
    ++words;
  }
  EXPECT_EQ(words, 218);
}
