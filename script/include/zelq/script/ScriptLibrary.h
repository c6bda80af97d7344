// The general function library that server and studio scripts share: math, chars, convert,
// date and time, and RaiseError/Interpret. Hosts register it into each engine they make and add
// their own functions and classes beside it. The catalogue describes the general functions for
// listings such as SHOW SCRIPT COMMANDS. Stateless; any thread may call these functions for its
// own engine.
#pragma once

#include <string_view>
#include <vector>

#include "zelq/script/ScriptEngine.h"

namespace zelq::script {

struct TScriptCatalogueEntry {
  std::string_view Name;
  std::string_view Syntax;
  std::string_view Group;
};

class TScriptLibrary {
public:
  // "NewLine" (CR LF), "Tab" and "Quote" (an apostrophe, in both languages).
  static void RegisterConstants(TScriptEngine& ioEngine);
  // The general functions and Interpret. Shell and ShellWait are in the catalogue but are the
  // host's to register: they start programs, which only the host may decide to allow.
  static void RegisterGeneralFunctions(TScriptEngine& ioEngine);
  // The general functions in catalogue order (70 rows; Interpret is not listed).
  static const std::vector<TScriptCatalogueEntry>& GeneralCatalogue();
  // FormatFloat's pattern language (0 # . , E+ E- "literal" and ;-sections), "." and "," fixed.
  static std::string FormatFloat(std::string_view iFormat, double iValue);
};

}  // namespace zelq::script
