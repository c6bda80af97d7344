#pragma once
// What the source window asks of the script component it edits: its language, and a compile of
// other lines in that language as the component's own (its failure shown as the component
// shows it). User-interface thread only.
#include <QString>
#include <QStringList>

#include "zelq/model/UserPrompt.h"

namespace zelq::model {
class TComponent;
}

namespace zelq::studio {

bool ScriptIsBasic(const model::TComponent& iScript);
// Compiles iLines as a script of iScript's worksheet and language without touching iScript; on
// failure the script's error has been reported ("Script Error", row and column) and oRow and
// oColumn hold its place (from 1; 0 unknown).
bool CheckScriptSource(model::TComponent& iScript, const QStringList& iLines, model::IUserPrompt& iPrompt,
                       QString& oError, int& oRow, int& oColumn);

}  // namespace zelq::studio
