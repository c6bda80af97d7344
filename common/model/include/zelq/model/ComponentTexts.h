#pragma once
// Texts that many worksheet components share and that need the worksheet or the translation:
// a division's caption, a header built from the filters of a column's
// groups, and a component's visual formula lines as request lines with the filters of its
// worksheet filled in. The Qt-free names behind them are client/ComponentTexts.h.
// User-interface thread only.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "zelq/client/ComponentTexts.h"

namespace zelq::model {

class TComponent;
class TFrame;

// The translated "Default" for dvDefault (and any other value), else the divisor with the
// user's thousands separator ("1,000" ... "1,000,000,000" in English).
QString DivisionCaption(client::TDivision iValue);
// "[" + the caption + "]": what a button that replaces its text shows after a division choice.
QString DivisionButtonText(client::TDivision iValue);

enum TGroupCaption { gcCaption, gcCaptionFilter, gcFilter };
// A header from a caption and the groups of a column, series or item (a list of maps with
// "Filter"): unless iMode is gcCaption, the description of every named filter of the worksheet
// that has a selection (its line breaks as ", "), joined by ", "; gcFilter gives that text,
// gcCaptionFilter the caption, ": " and that text; the caption alone when there is none.
QString GroupCaptionText(TFrame* iFrame, const QString& iCaption, TGroupCaption iMode, const QVariantList& iGroups);

// The request lines of a component's VisualScript (client::VisualRequestLines) with the filter
// inputs taken from the items and tree filters of the component's worksheet: the names of a
// filter's selected entries, the query lines of a lookup's filters. Without a worksheet those
// two lines are left out.
QStringList VisualScriptRequestLines(const TComponent& iComponent, const QStringList& iLines);

}  // namespace zelq::model
