#pragma once
// The studio's process-wide objects: the shell's (connection, session, prompt, runner, design
// mode, settings file) and its own (folders, daily log, command line, styles). Made by the main
// window and freed with it. User-interface thread only.
#include <memory>

#include "zelq/model/Styles.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/widgets/Shell.h"

namespace zelq::studio {

struct TStudioGlobals : widgets::TShellGlobals {
  TStudioGlobals() : TShellGlobals(client::ckStudio) {}
  TFolders Folders;
  std::unique_ptr<TLog> Log;
  TCommandLine CommandLine;
  model::TStyleRepository Styles;
};

}  // namespace zelq::studio
