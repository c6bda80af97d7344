#pragma once
// What the main windows' menus, keys and icons ask of the designer and of printing. The menu
// rows (StudioActions.cpp, PresenterActions.cpp) call these; the shell holds the do-nothing
// forms below until the designer kit and the print kit install theirs (TShellWindow::
// SetDesigner, SetPrinting), so that the entries, their shortcuts and pictures exist first and
// those kits only implement the interface. A frame passed in is the focused worksheet; callers
// have shown "No worksheet." already when there is none. User-interface thread only.
#include "zelq/model/Frame.h"

namespace zelq::widgets {

class IDesignerCommands {
public:
  virtual ~IDesignerCommands() = default;
  // The design selection's commands.
  virtual void EditCut() = 0;
  virtual void EditCopy() = 0;
  virtual void EditPaste() = 0;
  virtual void EditDuplicate() = 0;
  virtual void EditClear() = 0;
  virtual void SelectParent() = 0;
  // The objects window and the overview window of a worksheet, modal.
  virtual void ShowObjects(model::TFrame& iFrame) = 0;
  virtual void ShowOverview(model::TFrame& iFrame) = 0;
  // The guided help of a worksheet (the studio's Help menu).
  virtual void StartHelp(model::TFrame& iFrame) = 0;
};

class IPrintCommands {
public:
  virtual ~IPrintCommands() = default;
  virtual void PrinterSettings(model::TFrame& iFrame) = 0;
  virtual void Print(model::TFrame& iFrame) = 0;
};

// Until the designer exists: every command does nothing.
class TNoDesigner : public IDesignerCommands {
public:
  void EditCut() override {}
  void EditCopy() override {}
  void EditPaste() override {}
  void EditDuplicate() override {}
  void EditClear() override {}
  void SelectParent() override {}
  void ShowObjects(model::TFrame&) override {}
  void ShowOverview(model::TFrame&) override {}
  void StartHelp(model::TFrame&) override {}
};

// Until printing exists: nothing is printed.
class TNoPrinting : public IPrintCommands {
public:
  void PrinterSettings(model::TFrame&) override {}
  void Print(model::TFrame&) override {}
};

}  // namespace zelq::widgets
