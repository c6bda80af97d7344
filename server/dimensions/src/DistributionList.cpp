/*
 * Runs the commands on the distributions of one dimension and owns the distribution objects. The
 * general steps of creating, editing, copying and deleting come from shared helpers, which get a
 * factory for TDistribution where they need new objects; entries, import and export are the
 * business of TDistribution itself. Apart from ShowDistribution, the command methods catch
 * exceptions and report them under the code of their command. SaveFile and LoadFile deal with the
 * list of distributions, while the entries go to a file for each distribution.
 */
#include "zelq/dimensions/DistributionList.h"

#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::dimensions {

using namespace zelq::core;

TDistributionList::TDistributionList(TDimension* iDimension) : TOwnedList(iDimension, "Distribution", 1024) {}

// The cast holds because the constructor accepts nothing but a TDimension as parent.
TDimension* TDistributionList::Dimension() const { return static_cast<TDimension*>(Parent()); }

// Empties the distributions but keeps them in the list; the overload below takes only the given
// items out of them.
void TDistributionList::DeleteItems() {
  for (TDistribution* d : *this) d->DeleteItems();
}
void TDistributionList::DeleteItems(const TIdentifierArray& iItems) {
  for (TDistribution* d : *this) d->DeleteItems(iItems);
}

// Returns null unless the name in the command was resolved, so a single test is enough for the
// callers.
TDistribution* TDistributionList::Route(TCommand& iCommand) {
  TDistribution* found = nullptr;
  return ParseIdentifier(iCommand, false, found) ? found : nullptr;
}

// With iShow false the reply is left to the caller. Null means that nothing was created.
TDistribution* TDistributionList::CreateDistribution(TCommand& iCommand, bool iShow) {
  try {
    TDistribution* result = CreateMember(*this, iCommand, [&] { return std::make_unique<TDistribution>(Dimension()); });
    if (result && iShow) result->ShowDistribution(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateDistribution);
    return nullptr;
  }
}

void TDistributionList::EditDistribution(TCommand& iCommand) {
  try {
    if (TDistribution* distribution = EditMember(*this, iCommand)) distribution->ShowDistribution(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditDistribution);
  }
}

TDistribution* TDistributionList::CopyDistribution(TCommand& iCommand) {
  try {
    // DATEOFFSET is read only where shifting makes sense; elsewhere the offset is 0 and Assign
    // copies the items unchanged.
    const std::int32_t offset = Dimension()->IsDateMain() ? IntegerValue(iCommand.Value("DATEOFFSET")) : 0;
    TDistribution* result = CopyMember(
        *this, iCommand, [&] { return std::make_unique<TDistribution>(Dimension()); },
        [&](TDistribution& iCopy, const TDistribution& iSource) {
          // Assign transfers entries only, so the captions have to be copied separately.
          SetCaptionsOf(iCopy, CaptionsOf(iSource));
          iCopy.Assign(iSource, offset);
        });
    if (result) result->ShowDistribution(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopyDistribution);
    return nullptr;
  }
}

void TDistributionList::DeleteDistribution(TCommand& iCommand) {
  try {
    // A negative result means failure and gets no OK; a count of 0 is still a success.
    if (DeleteMembers(*this, iCommand, false) >= 0) iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteDistribution);
  }
}

void TDistributionList::ClearDistribution(TCommand& iCommand) {
  try {
    TIdentifierArray distributions;
    // All names are resolved before the first distribution is emptied, so one wrong name leaves
    // every distribution as it was.
    if (!ParseIdentifiers(iCommand, false, distributions)) return;
    for (TIdentifier* d : distributions) static_cast<TDistribution*>(d)->DeleteItems();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueClearDistribution);
  }
}

void TDistributionList::SetDistributionItems(TCommand& iCommand) {
  // Set only if this command creates the distribution, so that undoing a failure never deletes one
  // that existed before. It is declared outside the try block because the catch block needs it
  // too.
  TDistribution* created = nullptr;
  try {
    const std::string name = iCommand.Value("DISTRIBUTION");
    TDistribution* distribution = Find(name);
    if (!distribution) {
      // Only the exact text TRUE allows a new distribution; otherwise an unknown name is an error.
      if (iCommand.Value("CREATE") != "TRUE") {
        iCommand.Output().Error(errors::kDistributionNotFound);
        iCommand.Output().Value("Distribution", name);
        return;
      }
      distribution = created = CreateDistribution(iCommand, false);
      if (!distribution) return;
    }
    distribution->SetDistributionItems(iCommand);
    // A failed import does not throw but shows in the reply, hence this check besides the catch
    // block. Without it a faulty line would leave an empty new distribution behind.
    if (created && !Succeeded(iCommand)) DeleteIdentifier(created);
  } catch (const std::exception& e) {
    if (created) DeleteIdentifier(created);
    iCommand.UnexpectedError(e.what(), core::ueSetDistributionItems);
  }
}

void TDistributionList::ShowDistribution(TCommand& iCommand) {
  if (TDistribution* d = Route(iCommand)) d->ShowDistribution(iCommand);
}

void TDistributionList::ShowDistributionItems(TCommand& iCommand) {
  try {
    if (TDistribution* d = Route(iCommand)) d->ShowDistributionItems(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDistributionItems);
  }
}

void TDistributionList::ShowDistributions(TCommand& iCommand) {
  try {
    ShowMembers<TDistribution>(iCommand, *this);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDistributions);
  }
}

void TDistributionList::ExportDistribution(TCommand& iCommand) {
  try {
    if (TDistribution* d = Route(iCommand)) d->ExportDistribution(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueExportDistribution);
  }
}

void TDistributionList::ImportDistribution(TCommand& iCommand) {
  try {
    if (TDistribution* d = Route(iCommand)) d->ImportDistribution(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueImportDistribution);
  }
}

// For dimension 3 the list goes to 3_List.qdat, beside the entry files such as 3_7.qdat. LoadFile
// builds the same name, so the two have to change together.
bool TDistributionList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  return SaveMemberList(iCommand, iSave, "Distributions", std::to_string(Dimension()->Number()) + "_List.qdat",
                        "Distributions", *this);
}

bool TDistributionList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Dimension()->Database()->Directory(), "Distributions",
                                            std::to_string(Dimension()->Number()) + "_List.qdat");
  // The factory gives each loaded distribution this dimension as its owner, which its file name
  // and item lookup depend on.
  return LoadMemberList(iCommand, path, "Distributions", *this,
                        [this] { return std::make_unique<TDistribution>(Dimension()); });
}

}  // namespace zelq::dimensions
