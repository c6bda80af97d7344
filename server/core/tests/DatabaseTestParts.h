/*
 * Keeps a database's test scripts in memory and moves them to and from disk. List.qdat carries the
 * numbers and names, and a second file, named by the member's number, carries its captions.
 * TTestContext registers the list under dpScripts, and the free functions reach it through the
 * database. Saving and loading must agree on section name, field order and rising numbers.
 */
#pragma once
// A list part of the kind a higher layer registers, kept small: the stored scripts of a
// database with a list file and one file per member. It shows the pattern (read into
// temporaries, check counts, order and numbers, adopt only on success) and gives the
// database tests something to save and load.
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/ServerContext.h"

namespace zelq::core::testing {

class TTestScriptList : public IScriptList, public TOwnedList<TIdentifier> {
public:
  explicit TTestScriptList(TDatabase& iDatabase) : IScriptList(iDatabase), TOwnedList(&iDatabase, "Script", 1024) {}

  TIdentifierListBase* Identifiers() override { return this; }

  bool LoadFile(TCommand& iCommand) override {
    const std::string directory = IScriptList::Database().Directory();
    std::vector<std::unique_ptr<TIdentifier>> members;
    bool found = false;
    if (!LoadValueFile(
            iCommand, DatabaseFilePath(directory, "Scripts", "List.qdat"),
            [&](TFileReader& r, const std::string& iSection) {
              if (iSection != "Scripts") return false;
              const std::int32_t count = r.ReadCount(1000000);
              std::int32_t last = FirstUserNumber - 1;
              for (std::int32_t i = 0; i < count; ++i) {
                auto m = std::make_unique<TIdentifier>();
                // The lower bound follows the last number, so numbers must rise strictly: after
                // member 40 the next read asks for 41 or more, which rules out a second 40.
                m->SetNumber(r.ReadInteger(last + 1, 2147483647));
                last = m->Number();
                m->SetName(r.ReadString());
                if (Trim(m->Name()).empty()) r.Fail("Empty name");
                members.push_back(std::move(m));
              }
              return true;
            },
            &found))
      return false;
    // Captions also go into the temporaries, so a member file that fails to load returns while the
    // current list is still whole.
    for (auto& m : members) {
      if (!LoadValueFile(iCommand, DatabaseFilePath(directory, "Scripts", std::to_string(m->Number()) + ".qdat"),
                         [&](TFileReader& r, const std::string& iSection) {
                           if (iSection != "Captions") return false;
                           r.ReadCaptions(*m);
                           return true;
                         }))
        return false;
    }
    TOwnedList::Clear();
    for (auto& m : members) {
      // Copied first, because m is null once it has been moved and the error message still needs
      // the name.
      const std::string name = m->Name();
      if (!Add(std::move(m))) {
        // The old members are already gone here, so the list is left empty rather than half
        // filled.
        TOwnedList::Clear();
        iCommand.Output().Error("Reading file.");
        iCommand.Output().Value("File", DatabaseFilePath(directory, "Scripts", "List.qdat"));
        iCommand.Output().Value("Message", "Name twice: " + name);
        return false;
      }
    }
    return true;
  }

  bool SaveFile(TCommand& iCommand, TDatabaseSave& iSave) override {
    if (!iSave.WriteValueFile(iCommand, "Scripts", "List.qdat", [this](TFileWriter& w) {
          w.WriteString("Scripts");
          w.WriteInteger(Count());
          // LoadFile takes only rising numbers, so this loop has to yield the members in number
          // order.
          for (const TIdentifier* m : *this) {
            w.WriteInteger(m->Number());
            w.WriteString(m->Name());
          }
        }))
      return false;
    for (const TIdentifier* m : *this) {
      if (!iSave.WriteValueFile(iCommand, "Scripts", std::to_string(m->Number()) + ".qdat",
                                [m](TFileWriter& w) { w.WriteCaptions(*m); }))
        return false;
    }
    return true;
  }

  void DatabaseTree(std::vector<TDatabaseTreeRecord>& ioRecords) const override {
    // An empty list adds no header either; two scripts add three records, the header and then both
    // by name.
    if (Count() == 0) return;
    ioRecords.push_back({1, "HeaderScripts", -1, "Scripts", false});
    for (TIdentifier* m : IdentifiersByName(*this)) ioRecords.push_back({2, "Script", m->Number(), m->Name(), false});
  }
};

// The cast is unchecked: the database must come from a context that registered TTestScriptList for
// dpScripts, as TTestContext does.
inline TTestScriptList& TestScripts(TDatabase& iDatabase) {
  return static_cast<TTestScriptList&>(*iDatabase.Part(dpScripts));
}

inline void AddScript(TDatabase& iDatabase, const std::string& iName, const std::string& iCaption = {}) {
  // No number is set here, whereas LoadFile sets one before it calls Add.
  auto m = std::make_unique<TIdentifier>(iName);
  m->SetCaption(0, iCaption);
  TestScripts(iDatabase).Insert(std::move(m));
}

// A server whose databases have the test part.
class TTestContext : public TServerContext {
public:
  TTestContext() {
    RegisterDatabasePart(dpScripts, [](TDatabase& d) { return std::make_unique<TTestScriptList>(d); });
  }
};

}  // namespace zelq::core::testing
