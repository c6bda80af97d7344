#pragma once
// The studio's open worksheets, one page each, with their files below "Studio\" (kept in the
// frames' FileName). A new worksheet takes the grid panel of the size chosen last; closing asks
// to save any modified worksheet ("Save form?"), and a failed save keeps it open; only a
// designer's changes mark a worksheet modified. Tabs move by dragging and close by their buttons.
#include "zelq/studio/StudioGlobals.h"

namespace zelq::studio {

using widgets::ckAll;
using widgets::ckDesigner;
using widgets::ckNoAsk;
using widgets::ckNoStart;
using widgets::TCloseKind;

class TDesignPageControl : public widgets::TShellTabs {
  Q_OBJECT
public:
  TDesignPageControl(TStudioGlobals& iGlobals, QWidget* iParent);
  // iFile below "Studio\" (the prefix is added when missing).
  static QString ServerPath(const QString& iFile);
};

}  // namespace zelq::studio
