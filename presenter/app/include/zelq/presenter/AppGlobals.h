#pragma once
// The presenter's application globals: the shell's (connection, session, prompt, runner, design
// mode, settings file) and its own (folders, the desktop flag). Made by the main window and
// freed with it. User-interface thread only.
#include "zelq/presenter/FormFactor.h"
#include "zelq/presenter/PresenterClasses.h"
#include "zelq/widgets/Shell.h"

namespace zelq::presenter {

struct TAppGlobals : widgets::TShellGlobals {
  TAppGlobals() : TShellGlobals(client::ckPresenter) {}
  TFolders Folders;
  // The phone form factor has no desktop windows, no designer and a screen of its own.
  TFormFactor FormFactor;
  bool Desktop = true;
};

}  // namespace zelq::presenter
