#pragma once
// The list files of calculations and steps: a section of numbers and names in number order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/ValueFile.h"

namespace zelq::formulas {

using TNamedEntries = std::vector<std::pair<std::int32_t, std::string>>;

inline bool WriteNamedList(core::TCommand& iCommand, core::TDatabaseSave& iSave, std::string_view iSubdirectory,
                           const std::string& iFileName, const char* iSection, const core::TIdentifierListBase& iList) {
  return iSave.WriteValueFile(iCommand, iSubdirectory, iFileName, [&](core::TFileWriter& w) {
    w.WriteString(iSection);
    w.WriteInteger(iList.Count());
    for (const core::TIdentifier* identifier : iList.Members()) {
      w.WriteInteger(identifier->Number());
      w.WriteString(identifier->Name());
    }
  });
}

// A missing file gives no entries.
inline bool LoadNamedList(core::TCommand& iCommand, const std::string& iPath, const char* iSection,
                          TNamedEntries& oEntries) {
  return core::LoadNumberedNames(iCommand, iPath, iSection, oEntries, true);
}

}  // namespace zelq::formulas
