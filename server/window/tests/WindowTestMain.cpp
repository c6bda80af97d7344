// The window tests run headless: the offscreen platform unless the caller chose another, and
// window settings in a configuration folder of their own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "zelq/commands/Commands.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string config = (std::filesystem::temp_directory_path() / "zelq-window-config-XXXXXX").string();
  if (!::mkdtemp(config.data())) return 2;
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  int code = 0;
  {
    QApplication application(argc, argv);
    // Tests close the main window and go on.
    application.setQuitOnLastWindowClosed(false);
    zelq::commands::RegisterAllCommands();
    ::testing::InitGoogleTest(&argc, argv);
    code = RUN_ALL_TESTS();
  }
  std::error_code ec;
  std::filesystem::remove_all(config, ec);
  return code;
}
