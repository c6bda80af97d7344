/*
 * Owns the links of a database and ties them into the storages of the tables they join. For each
 * table that a link has touched, FStorages holds a TStorageLinks with the links leaving and
 * entering it, installed in place of the storage's former hooks. CREATE LINK and the loading of
 * files add a link first and attach it afterwards; a removal detaches it first, since those lists
 * hold bare pointers. The same lists form the graph in which Reaches looks for circles. Failures
 * of links are gathered by the innermost sink of the running thread and put ahead of the answer.
 */
#include "zelq/formulas/LinkList.h"

#include <algorithm>
#include <unordered_set>

#include "StorageLinks.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/ValueFile.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace zelq::formulas {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;
using dimensions::TDimension;
using dimensions::TItem;
using tables::TTable;

namespace {

// Lets SourceLinks and DestinationLinks return a reference for a table that no link has touched.
const std::vector<TLink*> kNoLinks;

using core::Fail;

}  // namespace

TLinkList::TLinkList(core::TDatabase& iDatabase) : TOwnedList<TLink>(&iDatabase, "Link", 1024), ILinkList(iDatabase) {}

TLinkList::~TLinkList() {
  // The tables outlive the link list: they get their former hooks back.
  for (auto& [table, links] : FStorages) {
    // The map is keyed by const pointers so that const queries can look tables up; changing the
    // hooks needs the cast.
    auto& storage = const_cast<TTable*>(table)->Storage();
    // Hooks are given back only while ours are still installed; a storage whose hooks were
    // replaced since is left alone.
    if (&storage.Hooks() == links.get()) storage.SetHooks(links->Previous);
  }
}

// ---- attaching ----

TStorageLinks& TLinkList::LinksOf(TTable& iTable) {
  // The first link of a table creates its entry, later ones share it. The entry stays when its
  // last link is detached, and goes with the table or with this list.
  auto& slot = FStorages[&iTable];
  if (!slot) {
    // The former hooks are handed over before SetHooks replaces them; in the other order the new
    // object would receive itself as its predecessor.
    slot = std::make_unique<TStorageLinks>(*this, iTable, iTable.Storage().Hooks());
    iTable.Storage().SetHooks(slot.get());
  }
  return *slot;
}

// The address of the link is stored, so the link must already be owned by the list and have both
// tables. It must be called once for a link, as a second call would enter it twice.
void TLinkList::Attach(TLink& iLink) {
  LinksOf(*iLink.Source()).Sources.push_back(&iLink);
  LinksOf(*iLink.Destination()).Destinations.push_back(&iLink);
}

// Clears the link from both lists of both tables, so the side does not matter. A link that lacks a
// table or was never attached passes without effect.
void TLinkList::Detach(TLink& iLink) {
  for (TTable* table : {iLink.Source(), iLink.Destination()}) {
    auto found = table ? FStorages.find(table) : FStorages.end();
    if (found == FStorages.end()) continue;
    for (auto* links : {&found->second->Sources, &found->second->Destinations})
      links->erase(std::remove(links->begin(), links->end(), &iLink), links->end());
  }
}

void TLinkList::RemoveLink(std::int32_t iIndex) {
  // Detach still reads the link's tables, so it comes before the deletion, which would otherwise
  // leave dangling pointers in the lists.
  Detach(*Item(iIndex));
  DeleteIndex(iIndex);
}

// The reference leads into the live list of the table: attaching or detaching a link changes it,
// so do not do either while iterating over it.
const std::vector<TLink*>& TLinkList::SourceLinks(const TTable& iTable) const {
  auto found = FStorages.find(&iTable);
  return found == FStorages.end() ? kNoLinks : found->second->Sources;
}

const std::vector<TLink*>& TLinkList::DestinationLinks(const TTable& iTable) const {
  auto found = FStorages.find(&iTable);
  return found == FStorages.end() ? kNoLinks : found->second->Destinations;
}

bool TLinkList::Reaches(const TTable& iFrom, const TTable& iTo) const {
  // A set of the tables seen: a chain of thousands of links is walked once, not once a table.
  std::unordered_set<const TTable*> visited{&iFrom};
  // Follows the links from source to destination with a stack of open tables. With links A to B
  // and B to C, Reaches(A, C) takes A, opens B and finds C there; this is how a new link from C to
  // A is refused.
  std::vector<const TTable*> open{&iFrom};
  while (!open.empty()) {
    const TTable* table = open.back();
    open.pop_back();
    for (const TLink* link : SourceLinks(*table)) {
      const TTable* next = link->Destination();
      if (next == &iTo) return true;
      // Only a table seen for the first time is opened, so the walk also ends if the links should
      // contain a circle.
      if (visited.insert(next).second) open.push_back(next);
    }
  }
  return false;
}

void TLinkList::AddError(const TLink& iLink, std::string iMessage) {
  // Without a sink on this thread the message is dropped.
  if (TLinkFailureSink* sink = TLinkFailureSink::Current())
    sink->FFailures.emplace_back(iLink.Name(), std::move(iMessage));
}

// ---- failure sinks ----

namespace {
// Each thread has its own chain of sinks, so failures of commands running side by side do not mix.
thread_local TLinkFailureSink* tInnermostSink = nullptr;
}  // namespace

// Puts itself on top of the thread's chain and remembers the one below. Sinks must therefore end
// in reverse order and on the thread that made them, as local variables do.
TLinkFailureSink::TLinkFailureSink(TCommand& iCommand) : FCommand(iCommand), FOuter(tInnermostSink) {
  tInnermostSink = this;
}

TLinkFailureSink::~TLinkFailureSink() { tInnermostSink = FOuter; }

TLinkFailureSink* TLinkFailureSink::Current() { return tInnermostSink; }

void TLinkFailureSink::Report() {
  std::size_t at = 0;
  // The exchange empties the list, so a second call reports nothing again.
  for (auto& [link, message] : std::exchange(FFailures, {})) {
    // Each failure takes three lines from the top of the answer: the first fills positions 0 to 2,
    // the second begins at 3. They keep their order and stand before what was already written.
    FCommand.Output().Insert(at++, errors::ErrorLine(errors::kLinkFailed));
    FCommand.Output().Insert(at++, "Link=" + link);
    FCommand.Output().Insert(at++, "Message=" + message);
  }
}

// ---- commands ----

TLink* TLinkList::CreateLink(TCommand& iCommand) {
  // The link is built and checked while only this function owns it, so a refusal leaves the list
  // and the tables untouched. It enters the list after the last check.
  try {
    std::string name;
    core::TCaptionArray captions;
    if (!ParseCreate(iCommand, name, captions)) return nullptr;
    tables::TTableList* tableList = tables::TableListOf(Database());
    if (!tableList) return Fail(iCommand, errors::kNotImplemented), nullptr;
    const std::string sourceName = iCommand.Value("SOURCE"), destinationName = iCommand.Value("DESTINATION");
    TTable* source = tableList->Find(sourceName);
    if (!source) return Fail(iCommand, errors::kNotFound, "SOURCE", sourceName), nullptr;
    TTable* destination = tableList->Find(destinationName);
    if (!destination) return Fail(iCommand, errors::kNotFound, "DESTINATION", destinationName), nullptr;
    // The new link would close a circle if its destination already leads to its source. Equal
    // tables are left out here because they have an error of their own below.
    if (source != destination && (Reaches(*destination, *source)))
      return Fail(iCommand, errors::kLinkIsRecursion), nullptr;
    if (source == destination) return Fail(iCommand, errors::kSourceDestinationAreEqual), nullptr;
    if (source->Storage().Hooks().IsDerived(source->Storage()))
      return Fail(iCommand, errors::kSourceIsDerivation), nullptr;
    auto link = std::make_unique<TLink>();
    // Matches the shared dimensions before the arguments are read, so that FIXED and SUM can
    // override a match.
    link->Init(*source, *destination);
    const tables::TTableStorage& from = source->Storage();
    const tables::TTableStorage& to = destination->Storage();
    dimensions::TDimensionList& dimensionList = tables::DimensionListOf(Database());
    // The arguments may come in any order: what depends on several of them, such as the rules for
    // a derivation, is checked after the loop.
    for (const core::TArgument& argument : core::TArguments(iCommand)) {
      const std::string_view line = argument.Name, value = argument.Value;
      if (line == "DERIVATION") {
        link->SetDerivation(argument.Bool());
      } else if (line == "FIELD") {
        core::TParseArray paths;
        core::ParseDotCommaList(value, paths);
        for (const core::TStringArray& path : paths) {
          // A path consists of a field of the source and a field of the destination, in this
          // order.
          if (path.size() != 2) return Fail(iCommand, errors::kInvalidField, "Double", value), nullptr;
          const std::int32_t s = from.FindDouble(path[0]);
          if (s < 0) return Fail(iCommand, errors::kFieldNotFound, "Double", path[0]), nullptr;
          const std::int32_t d = to.FindDouble(path[1]);
          if (d < 0) return Fail(iCommand, errors::kFieldNotFound, "Double", path[1]), nullptr;
          // A field the destination's own formula graph computes would be overwritten by it.
          if (const tables::TTableVisual* visual = to.Visual(); visual && visual->ComputesField(to.Doubles()[d].Name))
            return Fail(iCommand, errors::kCalculationActive, "Double", path[1]), nullptr;
          // The new link is not attached yet, so its own pairs have to be asked separately from
          // the links already leading into the destination.
          const bool taken = link->WritesDouble(d) ||
                             std::any_of(DestinationLinks(*destination).begin(), DestinationLinks(*destination).end(),
                                         [&](const TLink* l) { return l->WritesDouble(d); });
          if (taken) return Fail(iCommand, errors::kDestinationFieldIsAktive, "Double", path[1]), nullptr;
          link->AddDouble(s, d);
        }
      } else if (line == "FIXED") {
        TIdentifierArray items;
        if (!dimensionList.ParseItems(iCommand, value, items)) return nullptr;
        for (TIdentifier* identifier : items) {
          auto* item = static_cast<TItem*>(identifier);
          const auto& dims = link->SourceDimensions();
          // Tested before AddFixed so that a false from there can only mean a dimension that is
          // already fixed or summed. SUM below works the same way.
          if (std::find(dims.begin(), dims.end(), item->Dimension()) == dims.end())
            return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", item->Dimension()->Name()), nullptr;
          if (!link->AddFixed(*item))
            return Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", item->Dimension()->Name()), nullptr;
        }
      } else if (line == "SUM") {
        core::TStringArray parts;
        core::ParseCommaList(value, parts);
        for (const std::string& part : parts) {
          const TDimension* dimension = dimensionList.FindDimension(part);
          const auto& dims = link->SourceDimensions();
          if (!dimension || std::find(dims.begin(), dims.end(), dimension) == dims.end())
            return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", part), nullptr;
          if (!link->AddSum(*dimension))
            return Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", dimension->Name()), nullptr;
        }
      }
    }
    // Whatever neither Init nor an argument has settled is refused, and the error names the first
    // such dimension of the source.
    for (std::size_t i = 0; i < link->Dimensions().size(); ++i)
      if (link->Dimensions()[i].Kind == lkNone)
        return Fail(iCommand, errors::kDimensionIsMissing, "Dimension", link->SourceDimensions()[i]->Name()), nullptr;
    if (link->Doubles().empty()) return Fail(iCommand, errors::kNoFields), nullptr;
    if (link->Derivation()) {
      // A derivation needs a destination without records, since none of them would come from the
      // source.
      if (to.Count() > 0) return Fail(iCommand, errors::kDestinationNotEmpty), nullptr;
      // The number of source dimensions carried over must equal the number of dimensions of the
      // destination: two carried into a table with three is refused.
      const auto reached = std::count_if(link->Dimensions().begin(), link->Dimensions().end(),
                                         [](const TLinkDimension& d) { return d.Kind == lkDest; });
      if (reached != to.DimensionsCount()) return Fail(iCommand, errors::kDimensionIsMissingForDerivation), nullptr;
      if (to.Hooks().IsDerived(to)) return Fail(iCommand, errors::kDerivationIsAktive), nullptr;
    }
    link->SetName(std::move(name));
    link->SetCaptions(captions);
    // From here on link is empty, and inserted names the object that the list owns.
    TLink& inserted = Insert(std::move(link));
    Attach(inserted);
    // The sink must exist before FillLink runs, or failures while filling would be lost. Report
    // comes after ShowLink because it inserts its lines ahead of the finished answer.
    TLinkFailureSink failures(iCommand);
    FillLink(*this, inserted);
    inserted.ShowLink(iCommand);
    failures.Report();
    return &inserted;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateLink);
    return nullptr;
  }
}

void TLinkList::EditLink(TCommand& iCommand) {
  try {
    if (TLink* link = core::EditMember(*this, iCommand)) link->ShowLink(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditLink);
  }
}

void TLinkList::DeleteLink(TCommand& iCommand) {
  try {
    // The callback detaches the links while they still exist. A negative result ends the command
    // without a statistic or an OK.
    const std::int32_t deleted = core::DeleteMembers(*this, iCommand, false, [&](const TIdentifierArray& iLinks) {
      for (TIdentifier* l : iLinks) Detach(*static_cast<TLink*>(l));
    });
    if (deleted < 0) return;
    iCommand.Statistic().Value("Records", deleted);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteLink);
  }
}

// LINK by name ("Link not found."), then one answer of the link.
template <typename F>
void TLinkList::OnLink(TCommand& iCommand, core::TUnexpectedID iID, F&& iWork) {
  try {
    const std::string value = iCommand.Value("LINK");
    // A link into a table the user may not read is answered as SHOW LINKS treats it: as if
    // it were not there, so that neither its existence nor its tables show.
    const TLink* link = Find(value);
    if (link && link->MayRead(iCommand))
      iWork(*link);
    else
      Fail(iCommand, errors::kLinkNotFound, "Link", value);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

void TLinkList::ShowLink(TCommand& iCommand) {
  // The ID passed here covers errors in finding the link; TLink::ShowLink catches its own and
  // answers with a different ID.
  OnLink(iCommand, core::ueLinkListShowLink, [&](const TLink& iLink) { iLink.ShowLink(iCommand); });
}

void TLinkList::ShowLinkFields(TCommand& iCommand) {
  OnLink(iCommand, core::ueLinkListShowLinkFields, [&](const TLink& iLink) { iLink.ShowLinkFields(iCommand); });
}

void TLinkList::ShowLinks(TCommand& iCommand) {
  try {
    const core::TListingOptions options = core::ReadListingOptions(iCommand);
    auto records = iCommand.Records(TLink::kLinkFields, core::rsNoStatistic);
    std::int32_t written = 0;
    for (const TLink* l : *this) {
      // The limit counts links written, so those passed over by the search text or by missing
      // rights use up nothing. Zero or less means no limit.
      if (options.MaxRecords > 0 && written >= options.MaxRecords) break;
      if (!l->CheckFind(options.Find)) continue;
      if (!l->MayRead(iCommand)) continue;
      l->WriteLinkValues(records);
      ++written;
    }
    records.Finish();
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowLinks);
  }
}

// ---- reactions ----

void TLinkList::DeleteTable(const TIdentifier& iTable) {
  const auto* table = static_cast<const TTable*>(&iTable);
  // Goes from the end, since each removal changes the indexes after it. The links go before the
  // table's entry because Detach looks that entry up.
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (Item(i)->Source() == table || Item(i)->Destination() == table) RemoveLink(i);
  auto found = FStorages.find(table);
  if (found == FStorages.end()) return;
  auto& storage = const_cast<TTable*>(table)->Storage();
  // The storage gets its former hooks back before the erase destroys the object it points to.
  if (&storage.Hooks() == found->second.get()) storage.SetHooks(found->second->Previous);
  FStorages.erase(found);
}

void TLinkList::DeleteItems(const TIdentifier& iDimension) {
  // Removes each link that is fixed to an item of this dimension, before its pointer to the item
  // could dangle.
  const auto& dimension = static_cast<const TDimension&>(iDimension);
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (Item(i)->HasFixedIn(dimension)) RemoveLink(i);
}

void TLinkList::DeleteItems(const TIdentifier& iDimension, const TIdentifierArray& iItems) {
  const auto& dimension = static_cast<const TDimension&>(iDimension);
  std::vector<std::int32_t> numbers;
  for (const TIdentifier* item : iItems) numbers.push_back(item->Number());
  // HasFixedIn searches the numbers by halving, so they must be sorted; the caller's items may
  // come in any order.
  std::sort(numbers.begin(), numbers.end());
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (Item(i)->HasFixedIn(dimension, numbers)) RemoveLink(i);
}

void TLinkList::MoveDouble(const TTable& iTable, std::int32_t iOld, std::int32_t iNew) {
  for (TLink* l : *this) {
    // One branch is enough: CREATE LINK and LoadFile both refuse a link whose source is its
    // destination.
    if (l->Source() == &iTable)
      l->MoveDouble(true, iOld, iNew);
    else if (l->Destination() == &iTable)
      l->MoveDouble(false, iOld, iNew);
  }
}

void TLinkList::DeleteDoubles(const TTable& iTable, std::span<const std::int32_t> iIndexes) {
  // Expects ascending indexes and takes them from the last, so that a deletion never renumbers one
  // still to come. For 1 and 3, field 3 goes first; the other way round, the old 3 would have
  // become 2 and the call for 3 would hit the old 4.
  for (std::size_t k = iIndexes.size(); k-- > 0;)
    for (std::int32_t i = Count() - 1; i >= 0; --i) {
      TLink* l = Item(i);
      if (l->Source() == &iTable) l->DeleteDouble(true, iIndexes[k]);
      if (l->Destination() == &iTable) l->DeleteDouble(false, iIndexes[k]);
      // A link that carries no field any more is removed. The loop runs downwards, so the links
      // still to visit keep their indexes.
      if (l->Doubles().empty()) RemoveLink(i);
    }
}

// ---- files ----

bool TLinkList::SaveFile(TCommand& iCommand, core::TDatabaseSave& iSave) {
  // The list file holds just numbers and names; the number also gives the name of the link's own
  // file. If the list cannot be written, no link file is tried.
  const bool saved = iSave.WriteValueFile(iCommand, "Links", "List.qdat", [this](core::TFileWriter& w) {
    w.WriteString("Links");
    w.WriteInteger(Count());
    for (const TLink* l : *this) {
      w.WriteInteger(l->Number());
      w.WriteString(l->Name());
    }
  });
  if (!saved) return false;
  // Every link is attempted; a link's file is a few hundred bytes, so one thread writes them.
  bool ok = true;
  for (const TLink* link : *this)
    if (!iSave.WriteValueFile(iCommand, "Links", std::to_string(link->Number()) + ".qdat",
                              [link](core::TFileWriter& w) { link->WriteFile(w); }))
      ok = false;
  return ok;
}

bool TLinkList::LoadFile(TCommand& iCommand) {
  const std::string path = core::DatabaseFilePath(Database().Directory(), "Links", "List.qdat");
  std::vector<std::pair<std::int32_t, std::string>> entries;
  // A false from this function ends the load at once; links added before that point stay in the
  // list.
  if (!core::LoadNumberedNames(iCommand, path, "Links", entries)) return false;
  tables::TTableList* tableList = tables::TableListOf(Database());
  for (auto& [number, name] : entries) {
    auto link = std::make_unique<TLink>();
    // Number and name come from the list file and are set first, because ReadSection names the
    // link when a fixed item is gone.
    link->SetNumber(number);
    link->SetName(name);
    const std::string file = core::DatabaseFilePath(Database().Directory(), "Links", std::to_string(number) + ".qdat");
    bool found = false, dropped = false;
    // Tested inside the loop, so a database without a table list still loads an empty list of
    // links.
    if (!tableList) return Fail(iCommand, errors::kNumberNotFound, "Number", std::to_string(number));
    if (!core::LoadValueFile(
            iCommand, file,
            [&](core::TFileReader& r, const std::string& iSection) {
              return link->ReadSection(iCommand, r, iSection, *tableList, dropped);
            },
            &found))
      return false;
    // A link without its file, or one whose fixed item went, is dropped: it would carry
    // nothing, or everything.
    if (!found) {
      iCommand.Output().Add(errors::ErrorLine(errors::kFileNotFound));
      iCommand.Output().Value("Link", name);
      iCommand.Output().Value("File", file);
      continue;
    }
    if (dropped) continue;
    // Has to come before the test for circles, which dereferences both tables: a file without a
    // Tables section is caught here.
    if (!link->Fits()) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", file);
      iCommand.Output().Value("Message", "The link does not fit its tables.");
      return false;
    }
    // A hand-edited file may close a circle that CREATE LINK refuses: a stored record would
    // travel round it for ever.
    if (link->Source() == link->Destination() || Reaches(*link->Destination(), *link->Source())) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", file);
      iCommand.Output().Value("Message", errors::kLinkIsRecursion);
      return false;
    }
    TLink* added = Add(std::move(link));
    if (!added) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Link number or name twice.");
      return false;
    }
    // Attached inside the loop because the circle test of the next entry depends on it. Unlike in
    // CreateLink, the destination is not filled here.
    Attach(*added);
  }
  return true;
}

// ---- registration ----

TLinkList* LinkListOf(const core::TDatabase& iDatabase) {
  // Gives null when the database has no such part or one of another type; callers must test for
  // it.
  return dynamic_cast<TLinkList*>(iDatabase.Part(core::dpLinks));
}

TLinkList* SessionLinkList(TCommand& iCommand) {
  // Null means that there is nothing to work on and the command should stop. A database without a
  // link list is answered with the first input line as the command's name.
  if (!access::SessionUserList(iCommand)) return nullptr;
  if (TLinkList* list = LinkListOf(*iCommand.Database())) return list;
  iCommand.Output().Error(errors::kNotImplemented);
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
  return nullptr;
}

void RegisterLinkDatabasePart(core::TServerContext& iContext) {
  // Registers a factory rather than an object, so each database it is called for gets a link list
  // of its own.
  iContext.RegisterDatabasePart(core::dpLinks,
                                [](core::TDatabase& iDatabase) { return std::make_unique<TLinkList>(iDatabase); });
}

}  // namespace zelq::formulas
