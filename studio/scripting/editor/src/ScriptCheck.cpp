#include "ScriptCheck.h"

#include "zelq/model/Component.h"
#include "zelq/script/ScriptEngine.h"
#include "zelq/studio/StudioScriptLibrary.h"

namespace zelq::studio {

bool ScriptIsBasic(const model::TComponent& iScript) {
  return iScript.Value("Language").toString().contains("Basic", Qt::CaseInsensitive);
}

bool CheckScriptSource(model::TComponent& iScript, const QStringList& iLines, model::IUserPrompt& iPrompt,
                       QString& oError, int& oRow, int& oColumn) {
  script::TScriptEngine engine(ScriptIsBasic(iScript) ? script::TScriptLanguage::slBasic
                                                      : script::TScriptLanguage::slPascal);
  engine.SetSource(iLines.join('\n').toStdString());
  if (engine.Compile()) return true;
  const script::TScriptErrorInfo& e = engine.LastError();
  oError = QString::fromStdString(e.Message);
  oRow = e.Row;
  oColumn = e.Column;
  iPrompt.ShowMessage(ScriptErrorText(e));
  return false;
}

}  // namespace zelq::studio
