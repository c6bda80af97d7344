// Both script syntaxes, compiled and run under a small step and time budget: any source
// compiles or fails with a message, and a run ends (done, error or budget) without a fault.
// The first byte picks the syntax (even: Pascal, odd: Basic).
#include <chrono>
#include <cstdint>
#include <string>

#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq::script;
  if (iSize == 0) return 0;
  const auto language = (iData[0] & 1) ? TScriptLanguage::slBasic : TScriptLanguage::slPascal;
  TScriptEngine engine(language);
  TScriptLibrary::RegisterConstants(engine);
  TScriptLibrary::RegisterGeneralFunctions(engine);
  engine.SetMaxSteps(20000);
  engine.SetTimeLimit(std::chrono::milliseconds(200));
  engine.SetSource(std::string(reinterpret_cast<const char*>(iData) + 1, iSize - 1));
  if (engine.Compile()) engine.Run();
  return 0;
}
