/*
 * Carries out the commands on a database's calculations: creating, showing, running, saving and
 * loading them, and passing step commands on to a calculation's steps. A command on one
 * calculation first resolves it from the request, then works on it; an exception caught here
 * becomes an unexpected error with the command's ID. A run goes from the permission check through
 * the request's filters and the declared dimensions to the steps, each sent back to the server as
 * a request of its own. On disk a name list gives the numbers, and the numbers name the
 * calculations' files, so the list is read before them.
 */
#include "zelq/formulas/CalculationList.h"

#include <algorithm>
#include <tuple>

#include "NamedList.h"
#include "zelq/access/PermissionCommands.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/ValueFile.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/formulas/StepFilter.h"

namespace zelq::formulas {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;

namespace {

using core::Fail;

// Null when the command has no user or one of another type; callers treat that as having no run
// right.
const access::TUser* CommandUser(TCommand& iCommand) {
  return dynamic_cast<const access::TUser*>(iCommand.User().get());
}

// Values are added to a record in the order of these fields, so a new field here needs its value
// at the same place in ShowCalculations and, through kShowFields, in ShowCalculation.
constexpr auto kListFields = core::TReplySchema({{"Number", core::fkInteger}, {"Calculation", core::fkString}}) +
                             core::kCaptionFields + core::TReplySchema({{"Steps", core::fkInteger}});
constexpr auto kShowFields = kListFields + core::TReplySchema({{"Permission", core::fkString}});

// Changes ASCII letters only. The bytes of a multi-byte UTF-8 character stay as they are, and the
// machine's locale has no influence, so the filter order built on this is the same everywhere.
std::string UpperAZ(std::string_view iText) {
  std::string s(iText);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// ---- filters ----

bool TStepFilterList::InsertFilter(TStepFilter iFilter) {
  // The key decides both order and identity: two filters that differ only in ASCII case, or only
  // in the caption text stored with them, count as the same one.
  auto key = [](const TStepFilter& f) {
    return std::make_tuple(UpperAZ(f.Kind), UpperAZ(f.Parameter1), UpperAZ(f.Parameter2), UpperAZ(f.Parameter3));
  };
  const auto wanted = key(iFilter);
  // The binary search relies on FList already being sorted by this key, and inserting at the
  // position found keeps it so. Items therefore come before trees, and within a kind the filters
  // of one dimension stand together.
  auto at = std::lower_bound(FList.begin(), FList.end(), wanted,
                             [&](const TStepFilter& f, const auto& k) { return key(f) < k; });
  // A duplicate is dropped and the filter already there stays, caption included. RunCalculation
  // ignores the result, so naming an item twice in a request does no harm.
  if (at != FList.end() && key(*at) == wanted) return false;
  FList.insert(at, std::move(iFilter));
  return true;
}

// ---- one calculation ----

TCalculation::TCalculation(core::TDatabase& iDatabase)
    : FDatabase(iDatabase), FRolePermissions(this, &iDatabase), FUserPermissions(this, &iDatabase), FSteps(*this) {}

// Takes over captions and steps only. Number, name, permissions and declared dimensions of this
// calculation stay as they are.
void TCalculation::Assign(const TCalculation& iCalculation) {
  SetCaptions(iCalculation.Captions());
  FSteps.AssignSteps(iCalculation.FSteps);
}

std::string TCalculation::PermissionString(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  return user ? access::UserRunName(FRolePermissions, FUserPermissions, *user) : "None";
}

// The calculation's own RunCalculation does not repeat this check, so a caller has to make it
// first, as the list's RunCalculation does.
bool TCalculation::CheckRun(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (user && access::UserCanRun(FRolePermissions, FUserPermissions, *user)) return true;
  return Fail(iCommand, errors::kNoRunPermission, "Calculation", Name());
}

void TCalculation::ShowCalculation(TCommand& iCommand) const {
  try {
    auto records = iCommand.Records(kShowFields, core::rsNoStatistic);
    // TCaptionValues fills all the caption fields with one argument, so five arguments here cover
    // the whole of kShowFields.
    records.Add(Number(), Name(), core::TCaptionValues{*this}, StepsCount(), PermissionString(iCommand));
    records.Finish();
    iCommand.Statistic().Value("Records", 1);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCalculationShowCalculation);
  }
}

void TCalculation::ShowCalculationDimensions(TCommand& iCommand) const {
  try {
    static constexpr auto kFields =
        core::TReplySchema({{"Dimension", core::fkString}, {"Needed", core::fkBoolean}, {"Unique", core::fkBoolean}});
    auto records = iCommand.Records(kFields, core::rsNoStatistic);
    for (const TCalculationDimension& d : FDimensions) records.Add(d.Dimension, d.Needed, d.Unique);
    records.Finish();
    iCommand.Statistic().Value("Records", DimensionsCount());
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCalculationShowCalculationDimensions);
  }
}

// Replaces the declared dimensions as a whole. The entries are collected in a local array and
// moved in at the end, so an error in any of them leaves the old declaration untouched; a request
// without a DIMENSION argument empties it.
void TCalculation::SetCalculationDimensions(TCommand& iCommand) {
  dimensions::TDimensionList* dimensionList = dimensions::DimensionListOf(FDatabase);
  TCalculationDimensionArray declared;
  for (const std::string_view line : core::TArguments(iCommand).All("DIMENSION")) {
    core::TParseArray parts;
    core::ParseDotCommaList(line, parts);
    for (const core::TStringArray& part : parts) {
      // One to three elements: the dimension, then Needed, then Unique. A flag left out is false,
      // so an entry with a name and one true value is needed but not unique.
      if (part.empty() || part.size() > 3) return (void)Fail(iCommand, errors::kInvalidDimension);
      // Without a dimension list every name ends as not found instead of reaching through a null
      // pointer.
      const dimensions::TDimension* dimension = dimensionList ? dimensionList->FindDimension(part[0]) : nullptr;
      if (!dimension) return (void)Fail(iCommand, errors::kNotFound, "Dimension", part[0]);
      // Stores the dimension's own name, not the spelling in the request. RunCalculation compares
      // it with == against filter names that are taken from the dimension in the same way; the
      // request's spelling could fail to match there.
      TCalculationDimension entry{dimension->Name(), false, false};
      if (part.size() > 1 && !core::ParseBoolean(iCommand, part[1], entry.Needed)) return;
      if (part.size() > 2 && !core::ParseBoolean(iCommand, part[2], entry.Unique)) return;
      // The first entry for a dimension wins. A later one must still parse, but its flags are
      // ignored: declared first as needed and then again as unique, a dimension ends up needed
      // only.
      const bool known = std::any_of(declared.begin(), declared.end(),
                                     [&](const TCalculationDimension& d) { return d.Dimension == entry.Dimension; });
      if (!known) declared.push_back(std::move(entry));
    }
  }
  FDimensions = std::move(declared);
  iCommand.Output().OK();
}

namespace {

// A name is put into a bracketed request value as it stands; one that would close the bracket
// or break the line could add parameters or lines, so the step refuses to run with it.
bool Carried(std::string_view iText) { return iText.find_first_of("]\r\n") == std::string_view::npos; }

// Adds the step's name after the error, because a calculation has several steps and the refused
// text alone would not tell which one holds it.
bool CheckCarried(TCommand& iCommand, const TStep& iStep, std::string_view iText) {
  if (Carried(iText)) return true;
  Fail(iCommand, errors::kInvalidName, "Name", iText);
  iCommand.Output().Value("Step", iStep.Name());
  return false;
}

}  // namespace

// The step's record request in the caller's session: its checks, lock and rights apply.
bool TCalculation::RunStep(TCommand& iCommand, const TStep& iStep, const TStepFilterList& iFilters) {
  // The table and the three parameters of every filter, the step's own and the run's, are checked
  // before any request line is built, so a step with a refused name sends nothing.
  if (!CheckCarried(iCommand, iStep, iStep.Table())) return false;
  for (const TStepFilterList* list : {&iStep.Filters(), &iFilters})
    for (const TStepFilter& f : list->List())
      for (const std::string* s : {&f.Parameter1, &f.Parameter2, &f.Parameter3})
        if (!CheckCarried(iCommand, iStep, *s)) return false;
  // A visual line is a request line by itself and not a bracketed value, so "]" is allowed in it
  // and only a line break is refused. CheckCarried is certain to fail for such a line; it is
  // called to write the error.
  for (const std::string& line : iStep.Visual())
    if (line.find_first_of("\r\n") != std::string::npos) return CheckCarried(iCommand, iStep, line);
  std::vector<std::string> lines = iStep.RunLines(iFilters);
  // This line ties the request to the caller's session; the arguments of RunRequest below carry
  // only addresses, port and connection kind.
  lines.push_back("UID=" + iCommand.UID());
  std::unique_ptr<TCommand> executed;
  // The order of the tests matters: Context() is used only after HasContext(), and executed is
  // looked at only after RunRequest has reported success.
  if (!iCommand.HasContext() ||
      !iCommand.Context().RunRequest(std::move(lines), iCommand.ClientIP(), iCommand.ServerIP(), iCommand.ServerPort(),
                                     core::cfTCP, executed) ||
      !executed) {
    // There is no output of the step to pass on in this case, so the error names the step only.
    Fail(iCommand, errors::kStepFailed, "Step", iStep.Name());
    return false;
  }
  const auto& output = executed->Output();
  // Success means that the first line is exactly "OK"; an empty output counts as a failure. The
  // output of a successful step is dropped, since RunCalculation writes one OK for the whole run.
  if (!output.Empty() && output[0] == "OK") return true;
  // The step's own error lines come first and its name after them, so the caller sees the original
  // error and where it arose.
  for (const std::string& line : output.Lines()) iCommand.Output().Add(line);
  iCommand.Output().Value("Step", iStep.Name());
  return false;
}

// Works in three stages: read all filters, check them against the declared dimensions, run the
// steps. No step is started before the whole request has passed the first two.
void TCalculation::RunCalculation(TCommand& iCommand) {
  dimensions::TDimensionList* dimensionList = dimensions::DimensionListOf(FDatabase);
  if (!dimensionList) return (void)Fail(iCommand, errors::kNotImplemented);
  TStepFilterList filters;
  for (const std::string_view line : core::TArguments(iCommand).All("FILTER")) {
    core::TParseArray parts;
    core::ParseDotCommaList(line, parts);
    for (const core::TStringArray& part : parts) {
      // The number of elements tells the kind of filter: two name an item, three a tree sum,
      // anything else is an error.
      if (part.size() == 2) {
        dimensions::TItem* item = nullptr;
        if (!dimensionList->ParseItem(iCommand, part, item)) return;
        // The names come from the item found, not from the request's text, so they match the
        // stored dimension names exactly. For both kinds Parameter1 is the dimension, which the
        // checks below rely on.
        filters.InsertFilter({"Item", item->Dimension()->Name(), item->Name(), "", item->Caption(0)});
      } else if (part.size() == 3) {
        dimensions::TTreeSum* sum = nullptr;
        if (!dimensionList->ParseTreeSum(iCommand, part, sum)) return;
        filters.InsertFilter(
            {"Tree", sum->Tree()->Dimension()->Name(), sum->Tree()->Name(), sum->Name(), sum->Caption(0)});
      } else {
        return (void)Fail(iCommand, errors::kInvalidItem);
      }
    }
  }
  // This has to wait until all FILTER arguments are read, because any of them may supply a needed
  // dimension.
  for (const TCalculationDimension& d : FDimensions) {
    const auto& list = filters.List();
    // An item or a tree sum satisfies Needed alike, as only the dimension's name is compared.
    if (d.Needed &&
        std::none_of(list.begin(), list.end(), [&](const TStepFilter& f) { return f.Parameter1 == d.Dimension; }))
      return (void)Fail(iCommand, errors::kDimensionNeeded, "Dimension", d.Dimension);
    // Only the filters of the declared dimension count: another dimension's tree sum does
    // not make this one ambiguous.
    if (d.Unique) {
      // Counts item filters only: a tree sum fails at once, before the increment, because it can
      // stand for several items. Two different items of the dimension bring seen to 2 and fail;
      // the same item given twice counts once, as InsertFilter dropped the second. No filter at
      // all passes, unless the dimension is also needed.
      std::int32_t seen = 0;
      for (const TStepFilter& f : list)
        if (f.Parameter1 == d.Dimension && (f.Kind == "Tree" || ++seen > 1))
          return (void)Fail(iCommand, errors::kNotUnique, "Dimension", d.Dimension);
    }
  }
  // The steps run in number order, not in the shown order.
  for (TStep* step : FSteps)
    if (!RunStep(iCommand, *step, filters)) return;
  // Reached only when every step has succeeded, and also when there are no steps. After a failed
  // step the remaining ones are not started, and nothing here takes back what the earlier ones
  // did.
  iCommand.Output().OK();
}

// Each section is a name followed by its values, and ReadSection must take the same values in the
// same order. Number and name are not written here, they stand in the list file; the steps are
// saved separately by SaveFile.
void TCalculation::WriteFile(core::TFileWriter& iWriter) const {
  iWriter.WriteString("Captions");
  // No count is written before the captions, so a change of CaptionCount changes the layout of the
  // file.
  for (int i = 0; i < core::CaptionCount; ++i) iWriter.WriteString(Caption(i));
  iWriter.WriteString("Dimensions");
  iWriter.WriteInteger(DimensionsCount());
  for (const TCalculationDimension& d : FDimensions) {
    iWriter.WriteString(d.Dimension);
    iWriter.WriteBoolean(d.Needed);
    iWriter.WriteBoolean(d.Unique);
  }
  FRolePermissions.WriteSection(iWriter);
  FUserPermissions.WriteSection(iWriter);
}

// Called once per section with the name already read. False tells the loader that the section is
// unknown and that none of its values were consumed.
bool TCalculation::ReadSection(core::TFileReader& iReader, const std::string& iSection) {
  if (iSection == "Captions") {
    core::TCaptionArray captions;
    for (auto& c : captions) c = iReader.ReadString();
    SetCaptions(captions);
  } else if (iSection == "Dimensions") {
    // The section replaces what was there, so reading twice does not double the entries.
    FDimensions.clear();
    // The count comes from the file, so it is read with an upper limit that bounds the loop when
    // the file is damaged.
    const std::int32_t n = iReader.ReadCount(1000000);
    for (std::int32_t i = 0; i < n; ++i) {
      TCalculationDimension d;
      d.Dimension = iReader.ReadString();
      d.Needed = iReader.ReadBoolean();
      d.Unique = iReader.ReadBoolean();
      FDimensions.push_back(std::move(d));
    }
  } else if (iSection == "RolePermissions") {
    FRolePermissions.ReadSection(iReader, true);
  } else if (iSection == "UserPermissions") {
    FUserPermissions.ReadSection(iReader, true);
  } else {
    return false;
  }
  return true;
}

// ---- the list ----

TCalculationList::TCalculationList(core::TDatabase& iDatabase)
    : TOwnedList<TCalculation>(&iDatabase, "Calculation", 1024), ICalculationList(iDatabase) {}

TCalculationList::~TCalculationList() = default;

// The common frame of the commands on one calculation. When ParseIdentifier finds none, iWork is
// not called and nothing more is written here. An exception is reported under iID, so each caller
// passes an ID of its own.
template <typename F>
void TCalculationList::OnCalculation(TCommand& iCommand, core::TUnexpectedID iID, F&& iWork) {
  try {
    TCalculation* calculation = nullptr;
    if (ParseIdentifier(iCommand, false, calculation)) iWork(*calculation);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

TCalculation* TCalculationList::CreateCalculation(TCommand& iCommand) {
  try {
    TCalculation* created =
        core::CreateMember(*this, iCommand, [&] { return std::make_unique<TCalculation>(Database()); });
    // The reply to a creation is the record of the new calculation. ShowCalculation catches its
    // own exceptions, so a failure while showing still returns the created object.
    if (created) created->ShowCalculation(iCommand);
    return created;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateCalculation);
    return nullptr;
  }
}

void TCalculationList::EditCalculation(TCommand& iCommand) {
  try {
    if (TCalculation* calculation = core::EditMember(*this, iCommand)) calculation->ShowCalculation(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditCalculation);
  }
}

void TCalculationList::CopyCalculation(TCommand& iCommand) {
  try {
    // The first function makes an empty calculation, the second fills it from the source through
    // Assign; what Assign leaves out, the copy does not get.
    TCalculation* copy = core::CopyMember(
        *this, iCommand, [&] { return std::make_unique<TCalculation>(Database()); },
        [](TCalculation& iCopy, const TCalculation& iSource) { iCopy.Assign(iSource); });
    if (copy) copy->ShowCalculation(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopyCalculation);
  }
}

void TCalculationList::DeleteCalculation(TCommand& iCommand) {
  try {
    // A negative result means failure and gets no OK; zero deleted calculations still count as
    // success.
    if (core::DeleteMembers(*this, iCommand, false) >= 0) iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteCalculation);
  }
}

void TCalculationList::ShowCalculation(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListShowCalculation,
                [&](TCalculation& c) { c.ShowCalculation(iCommand); });
}

void TCalculationList::ShowCalculations(TCommand& iCommand) {
  try {
    const core::TListingOptions options = core::ReadListingOptions(iCommand);
    auto records = iCommand.Records(kListFields, core::rsNoStatistic);
    std::int32_t written = 0;
    for (const TCalculation* c : *this) {
      // A limit of 0 or less means no limit. Only written records count, so with a limit of 2 the
      // calculations that Find rejects do not use it up.
      if (options.MaxRecords > 0 && written >= options.MaxRecords) break;
      if (!c->CheckFind(options.Find)) continue;
      records.Add(c->Number(), c->Name(), core::TCaptionValues{*c}, c->StepsCount());
      ++written;
    }
    records.Finish();
    // Reports the records written, which can be fewer than the list holds because of Find and the
    // limit.
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowCalculations);
  }
}

void TCalculationList::ShowCalculationDimensions(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListShowCalculationDimensions,
                [&](TCalculation& c) { c.ShowCalculationDimensions(iCommand); });
}

void TCalculationList::SetCalculationDimensions(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueSetCalculationDimensions,
                [&](TCalculation& c) { c.SetCalculationDimensions(iCommand); });
}

void TCalculationList::RunCalculation(TCommand& iCommand) {
  try {
    TCalculation* calculation = nullptr;
    if (!ParseIdentifier(iCommand, false, calculation)) return;
    // The right is checked after the calculation is known, since permissions belong to the single
    // calculation, and before its filters are read, so a user without the right learns nothing
    // from their errors.
    if (!calculation->CheckRun(iCommand)) return;
    calculation->RunCalculation(iCommand);
  } catch (const std::exception& e) {
    // A failure inside a run is reported like any other command's, with an ID of its own.
    iCommand.UnexpectedError(e.what(), core::ueRunCalculation);
  }
}

// This and the following step commands only find the calculation and let its step list do the work
// and write the reply.
void TCalculationList::CreateStep(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListCreateStep,
                [&](TCalculation& c) { (void)c.Steps().CreateStep(iCommand); });
}
void TCalculationList::EditStep(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListEditStep, [&](TCalculation& c) { c.Steps().EditStep(iCommand); });
}
void TCalculationList::CopyStep(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListCopyStep, [&](TCalculation& c) { c.Steps().CopyStep(iCommand); });
}
void TCalculationList::DeleteStep(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListDeleteStep, [&](TCalculation& c) { c.Steps().DeleteStep(iCommand); });
}
void TCalculationList::MoveStep(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListMoveStep, [&](TCalculation& c) { c.Steps().MoveStep(iCommand); });
}
void TCalculationList::SetStepFilters(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListSetStepFilters,
                [&](TCalculation& c) { c.Steps().SetStepFilters(iCommand); });
}
void TCalculationList::ShowStepFilters(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListShowStepFilters,
                [&](TCalculation& c) { c.Steps().ShowStepFilters(iCommand); });
}
void TCalculationList::SetStepVisual(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListSetStepVisual,
                [&](TCalculation& c) { c.Steps().SetStepVisual(iCommand); });
}
void TCalculationList::ShowStepVisual(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListShowStepVisual,
                [&](TCalculation& c) { c.Steps().ShowStepVisual(iCommand); });
}
void TCalculationList::ShowStep(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListShowStep, [&](TCalculation& c) { c.Steps().ShowStep(iCommand); });
}
void TCalculationList::ShowSteps(TCommand& iCommand) {
  OnCalculation(iCommand, core::ueCalculationListShowSteps, [&](TCalculation& c) { c.Steps().ShowSteps(iCommand); });
}

void TCalculationList::SetPermission(TCommand& iCommand, bool iUsers) {
  try {
    access::TPermission permission = access::pmNone;
    // The value is read before any permission is touched, so an invalid one changes nothing.
    if (!access::ReadPermissionValue(iCommand, access::plRun, permission)) return;
    access::SetObjectPermissions<TCalculation>(iCommand, *this, Database(), iUsers, permission);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(),
                             iUsers ? core::ueSetCalculationUserPermission : core::ueSetCalculationRolePermission);
  }
}

void TCalculationList::ShowPermissions(TCommand& iCommand, bool iUsers) {
  try {
    // The two schemas differ in the first field only, which names the user or the role.
    // ShowObjectPermissions gets both, together with the flag that chooses.
    static constexpr auto kUserFields =
        core::TReplySchema({{"User", core::fkString}, {"Calculation", core::fkString}}) + core::kCaptionFields +
        core::TReplySchema({{"Permission", core::fkString}});
    static constexpr auto kRoleFields =
        core::TReplySchema({{"Role", core::fkString}, {"Calculation", core::fkString}}) + core::kCaptionFields +
        core::TReplySchema({{"Permission", core::fkString}});
    access::ShowObjectPermissions(iCommand, *this, Database(), iUsers, access::plRun, kUserFields, kRoleFields);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(),
                             iUsers ? core::ueShowCalculationUserPermissions : core::ueShowCalculationRolePermissions);
  }
}

// ---- hooks ----

void TCalculationList::CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy) {
  // Run permissions are stored in the calculations and not with the user or role, so a copied user
  // or role gets its rights here.
  access::CopyUserPermissions(*this, iUser, iCopy);
}
void TCalculationList::CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy) {
  access::CopyRolePermissions(*this, iRole, iCopy);
}
// For the same reason the entries of deleted users and roles have to be removed from the
// calculations.
void TCalculationList::DeleteUser(const TIdentifierArray& iUsers) { access::DeleteUserPermissions(*this, iUsers); }
void TCalculationList::DeleteRole(const TIdentifierArray& iRoles) { access::DeleteRolePermissions(*this, iRoles); }

void TCalculationList::DatabaseTree(std::vector<core::TDatabaseTreeRecord>& ioRecords) const {
  // An empty list adds no header, so the tree shows no branch without entries.
  if (Count() == 0) return;
  ioRecords.push_back({1, "HeaderCalculations", -1, "Calculations", false});
  // Sorted by name for display, unlike the files and the listing, which follow the list's own
  // order. The header carries -1 in the place of a number because it stands for no calculation.
  for (const TIdentifier* c : core::IdentifiersByName(*this))
    ioRecords.push_back({2, "Calculation", c->Number(), c->Name(), false});
}

// ---- files ----

bool TCalculationList::SaveFile(TCommand& iCommand, core::TDatabaseSave& iSave) {
  // Without the name list LoadFile could not find the calculations' files, so a failure here ends
  // the save at once.
  const bool saved = WriteNamedList(iCommand, iSave, "Calculations", "List.qdat", "Calculations", *this);
  if (!saved) return false;
  // A calculation's file is small: one thread writes them all, every one attempted.
  bool ok = true;
  // A calculation whose own file fails does not get its steps written, but the loop goes on with
  // the next one. Files are named by number, such as "7.qdat", so a new name does not change the
  // file.
  for (const TCalculation* c : *this)
    if (!iSave.WriteValueFile(iCommand, "Calculations", std::to_string(c->Number()) + ".qdat",
                              [c](core::TFileWriter& w) { c->WriteFile(w); }) ||
        !c->Steps().SaveFile(iCommand, iSave))
      ok = false;
  return ok;
}

bool TCalculationList::LoadFile(TCommand& iCommand) {
  const std::string path = core::DatabaseFilePath(Database().Directory(), "Calculations", "List.qdat");
  TNamedEntries entries;
  const bool loaded = LoadNamedList(iCommand, path, "Calculations", entries);
  if (!loaded) return false;
  for (auto& [number, name] : entries) {
    auto calculation = std::make_unique<TCalculation>(Database());
    // Number and name come from the list file, as the calculation's own file holds neither, and
    // are set before the steps are loaded and before Add checks for duplicates.
    calculation->SetNumber(number);
    calculation->SetName(name);
    const std::string file =
        core::DatabaseFilePath(Database().Directory(), "Calculations", std::to_string(number) + ".qdat");
    // A plain reference for the reading below; the unique_ptr keeps ownership until Add takes it
    // over.
    TCalculation& c = *calculation;
    bool found = false;
    if (!core::LoadValueFile(
            iCommand, file,
            [&](core::TFileReader& r, const std::string& iSection) { return c.ReadSection(r, iSection); }, &found))
      return false;
    // When loading succeeds without finding a file, the calculation stays in the list with number
    // and name only, and its steps are not looked for.
    if (found && !c.Steps().LoadFile(iCommand)) return false;
    // Add refuses a number or name that is already in the list. The error names the list file,
    // because the double entry stands there.
    if (!Add(std::move(calculation))) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Calculation number or name twice.");
      return false;
    }
  }
  return true;
}

// ---- registration ----

TCalculationList* CalculationListOf(const core::TDatabase& iDatabase) {
  // Null when the database has no such part; callers must check before use.
  return dynamic_cast<TCalculationList*>(iDatabase.Part(core::dpCalculations));
}

TCalculationList* SessionCalculationList(TCommand& iCommand) {
  // Checked first, because the next line dereferences the command's database.
  if (!access::SessionUserList(iCommand)) return nullptr;
  if (TCalculationList* list = CalculationListOf(*iCommand.Database())) return list;
  iCommand.Output().Error(errors::kNotImplemented);
  // The first input line names the command in the error; an empty input gives an empty text
  // instead of an access past its end.
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
  return nullptr;
}

void RegisterCalculationDatabasePart(core::TServerContext& iContext) {
  // Registers a factory and not a list, so every database gets a calculation list of its own.
  iContext.RegisterDatabasePart(
      core::dpCalculations, [](core::TDatabase& iDatabase) { return std::make_unique<TCalculationList>(iDatabase); });
}

}  // namespace zelq::formulas
