#pragma once
// The client scripts' shared text variables as the components reach them. The store lives in
// the script library, which sits above the components; it installs its writer here at the
// studio's start-up registration, so a chart below it can leave the label of a clicked point
// for the scripts its click runs. Without a writer (a program or a test without scripts) a
// write goes nowhere. User-interface thread only.
#include <QString>
#include <functional>

namespace zelq::studio {

// The variable the charts set to the label of the point last clicked.
inline constexpr char kSeriesLabel[] = "SeriesLabel";

// Sets the shared text variable iName; a name the store does not hold is left alone.
using TScriptTextWriter = std::function<void(const QString& iName, const QString& iText)>;
// An empty writer takes the installed one back.
void SetScriptTextWriter(TScriptTextWriter iWriter);
void SetScriptText(const QString& iName, const QString& iText);

}  // namespace zelq::studio
