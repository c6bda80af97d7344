#pragma once
// The presenter's worksheet tabs, their files below "App\" (the frames' FileName without it).
// Closing asks a designer on a desktop to save a modified worksheet ("Save worksheet?"), then
// the tab before the closed one becomes active. On a phone the tabs stand at the bottom, 48
// high, and show only while two or more worksheets are open; a loaded worksheet's filter panel
// is tidied and, with the connection's Phone setting, its first grid becomes one column.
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
  // The phone's tab strip: shown while more than one worksheet is open.
  void CheckTabs();

protected:
  void tabInserted(int iIndex) override;
  void tabRemoved(int iIndex) override;

private:
  bool FPhone;
};

}  // namespace zelq::presenter
