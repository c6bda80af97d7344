#pragma once
// What SHOW DIMENSION TABLES and SHOW ITEM TABLES share: which tables they look at, and how a
// table's name joins the answer's Tables text.
#include <algorithm>
#include <string>

#include "zelq/core/Command.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::dimensions {

// The tables of the request's TABLE lines, or all of the database's, each once, in name
// order without regard to case. False when a TABLE line names none: its error is answered.
inline bool TakeTables(core::TCommand& iCommand, core::ITableList* iTables, core::TIdentifierArray& oTaken) {
  oTaken.clear();
  core::TIdentifierListBase* list = iTables ? iTables->Identifiers() : nullptr;
  if (!list) return true;
  bool named = false;
  for (const std::string_view line : core::TArguments(iCommand).All("TABLE")) {
    named = true;
    core::TIdentifierArray some;
    if (!list->ParseIdentifiers(iCommand, line, some)) return false;
    for (core::TIdentifier* t : some)
      if (std::find(oTaken.begin(), oTaken.end(), t) == oTaken.end()) oTaken.push_back(t);
  }
  if (!named) oTaken = list->List();
  std::stable_sort(oTaken.begin(), oTaken.end(), [](const core::TIdentifier* a, const core::TIdentifier* b) {
    return core::UpperCase(a->Name()) < core::UpperCase(b->Name());
  });
  return true;
}

inline void AppendTableName(std::string& ioText, const std::string& iName, bool iBrackets) {
  if (!ioText.empty()) ioText += ',';
  ioText += iBrackets ? "[" + iName + "]" : iName;
}

}  // namespace zelq::dimensions
