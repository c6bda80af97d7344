/*
 * Passes script texts to one installed writer; a text set while no writer is installed is dropped.
 */
#include "zelq/studio/ScriptVariables.h"

namespace zelq::studio {

namespace {

TScriptTextWriter& Writer() {
  static TScriptTextWriter writer;
  return writer;
}

}  // namespace

void SetScriptTextWriter(TScriptTextWriter iWriter) { Writer() = std::move(iWriter); }

void SetScriptText(const QString& iName, const QString& iText) {
  if (const TScriptTextWriter& write = Writer()) write(iName, iText);
}

}  // namespace zelq::studio
