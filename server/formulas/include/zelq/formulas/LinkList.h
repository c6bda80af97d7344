#pragma once
// The links of one database: its part dpLinks (DatabasePart.h) and the door of the link
// commands. It owns the links, attaches each to its two tables (a TStorageLinks per table
// storage that a link touches, installed as the storage's hooks in front of the hooks that
// were there, which it keeps calling), and reacts to the model: a deleted table, fixed item
// or double field takes its links with it. It loads and saves "Links/List.qdat" and one
// "Links/<number>.qdat" per link (one after another: attaching changes the tables' link
// arrays, and a link's file is small).
//
// An exception while a value travels along a link goes to the failure sink of the command
// that stored the record (TLinkFailureSink), which reports it; the record that was stored
// stays.
//
// Threads: used under the database's lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/formulas/Link.h"

namespace zelq::core {
class TServerContext;
}

namespace zelq::formulas {

class TStorageLinks;

class TLinkList : public core::TOwnedList<TLink>, public core::ILinkList {
public:
  explicit TLinkList(core::TDatabase& iDatabase);
  ~TLinkList() override;

  // ---- commands ----
  TLink* CreateLink(core::TCommand& iCommand);
  void EditLink(core::TCommand& iCommand);
  void DeleteLink(core::TCommand& iCommand);
  void ShowLink(core::TCommand& iCommand);
  void ShowLinkFields(core::TCommand& iCommand);
  void ShowLinks(core::TCommand& iCommand);

  // ---- the database part ----
  bool LoadFile(core::TCommand& iCommand) override;
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) override;
  core::TIdentifierListBase* Identifiers() override { return this; }
  void DeleteTable(const core::TIdentifier& iTable) override;
  void DeleteItems(const core::TIdentifier& iDimension) override;
  void DeleteItems(const core::TIdentifier& iDimension, const core::TIdentifierArray& iItems) override;

  // ---- reactions of the tables' hooks ----
  void MoveDouble(const tables::TTable& iTable, std::int32_t iOld, std::int32_t iNew);
  void DeleteDoubles(const tables::TTable& iTable, std::span<const std::int32_t> iIndexes);
  // The links attached to a table (empty when none).
  const std::vector<TLink*>& SourceLinks(const tables::TTable& iTable) const;
  const std::vector<TLink*>& DestinationLinks(const tables::TTable& iTable) const;

  // A failure of a push, pull or clear: into the sink of the command that stored the record.
  void AddError(const TLink& iLink, std::string iMessage);

private:
  // iWork on the link named LINK that the command's user may read.
  template <typename F>
  void OnLink(core::TCommand& iCommand, int iID, F&& iWork);
  TStorageLinks& LinksOf(tables::TTable& iTable);
  void Attach(TLink& iLink);
  void Detach(TLink& iLink);
  // Detaches and frees the link at an index.
  void RemoveLink(std::int32_t iIndex);
  // Whether a chain of links leads from iFrom to iTo.
  bool Reaches(const tables::TTable& iFrom, const tables::TTable& iTo) const;

  std::unordered_map<const tables::TTable*, std::unique_ptr<TStorageLinks>> FStorages;
};

// The failures of links that one command's storing meets. A command that may store records
// opens one around its work and reports it at the end: "Error: Link failed." with Link= and
// Message= for each, in front of its output. A value travels along the links on the thread of
// the command that stored it, so a failure goes to the innermost sink open on that thread:
// a command that a stored script sends in-process opens its own inside its caller's, and
// commands of other sessions, on other threads, never see it. A failure met where no sink is
// open (a command that stores no records of its own) is not reported.
class TLinkFailureSink {
public:
  explicit TLinkFailureSink(core::TCommand& iCommand);
  ~TLinkFailureSink();
  TLinkFailureSink(const TLinkFailureSink&) = delete;
  TLinkFailureSink& operator=(const TLinkFailureSink&) = delete;
  // Puts the failures met so far in front of the command's output and forgets them.
  void Report();
  // The innermost sink open on this thread, or null.
  static TLinkFailureSink* Current();

private:
  friend class TLinkList;
  core::TCommand& FCommand;
  TLinkFailureSink* FOuter;
  std::vector<std::pair<std::string, std::string>> FFailures;  // link, message
};

// The link list of a database, or null.
TLinkList* LinkListOf(const core::TDatabase& iDatabase);
// Makes every database created afterwards own a link list. Called once at start-up.
void RegisterLinkDatabasePart(core::TServerContext& iContext);
// The link list of the command's database when the command's user is still one of its
// users; otherwise the error and null. Called after the database's lock is taken.
TLinkList* SessionLinkList(core::TCommand& iCommand);

}  // namespace zelq::formulas
