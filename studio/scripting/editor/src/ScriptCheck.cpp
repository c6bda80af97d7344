#include "ScriptCheck.h"

#include <memory>

#include "Script/Script.h"

namespace zelq::studio {

bool ScriptIsBasic(const model::TComponent& iScript) { return iScript.Value("Language").toString() == "laBasic"; }

bool CheckScriptSource(model::TComponent& iScript, const QStringList& iLines, model::IUserPrompt&, QString& oError,
                       int& oRow, int& oColumn) {
  // A component of its own beside the edited one, so that the names of the worksheet resolve
  // as in a run, while the edited component and its error stay as they were. It never enters
  // the worksheet's edits and goes when the check is done.
  const auto check = std::make_unique<TIntScript>(iScript.Class(), iScript.parent());
  check->TComponent::SetValue("Language", iScript.Value("Language"));
  check->TComponent::SetValue("SourceCode", iLines);
  if (check->CompileScript()) return true;
  oError = check->ErrorMessage();
  oRow = check->ErrorRow();
  oColumn = check->ErrorColumn();
  return false;
}

}  // namespace zelq::studio
