#pragma once
// The presenter's worksheet tabs, their files below "App\" (the frames' FileName without it).
// Closing asks a designer on a desktop to save a modified worksheet ("Save worksheet?"), then
// the tab before the closed one becomes active.
#include "zelq/presenter/AppGlobals.h"

namespace zelq::presenter {

using widgets::ckAll;
using widgets::ckDesigner;
using widgets::ckNoStart;
using widgets::TCloseKind;

class TDesignTabControl : public widgets::TShellTabs {
  Q_OBJECT
public:
  TDesignTabControl(TAppGlobals& iGlobals, QWidget* iParent);
};

}  // namespace zelq::presenter
