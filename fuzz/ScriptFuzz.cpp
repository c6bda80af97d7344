// Both script syntaxes, compiled and run under a small step and time budget: any source
// compiles or fails with a message, and a run ends (done, error or budget) without a fault.
// Every input is tried as Pascal and as Basic, so that the samples are seeds as they stand.
#include <chrono>
#include <cstdint>
#include <string>

#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq::script;
  const std::string source(reinterpret_cast<const char*>(iData), iSize);
  for (const auto language : {TScriptLanguage::slPascal, TScriptLanguage::slBasic}) {
    TScriptEngine engine(language);
    TScriptLibrary::RegisterConstants(engine);
    TScriptLibrary::RegisterGeneralFunctions(engine);
    engine.SetMaxSteps(20000);
    engine.SetTimeLimit(std::chrono::milliseconds(200));
    engine.SetSource(source);
    if (engine.Compile()) engine.Run();
  }
  return 0;
}
