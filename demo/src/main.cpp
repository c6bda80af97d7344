// ZelqDemo [--server=PROGRAM] [--source=FOLDER] DATABASE-FOLDER
// Builds the demonstration database into DATABASE-FOLDER unless one is there (demo/README.md).
// The user Demo gets the password in ZELQ_DEMO_PASSWORD, or "vuro".
#include <cstdlib>
#include <iostream>

#include "DemoBuild.h"

int main(int argc, char** argv) {
  zelq::demo::TBuildOptions options;
  options.Server = ZELQ_DEMO_SERVER_PATH;
  options.Source = ZELQ_DEMO_SOURCE_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--server=", 0) == 0)
      options.Server = arg.substr(9);
    else if (arg.rfind("--source=", 0) == 0)
      options.Source = arg.substr(9);
    else if (!arg.empty() && arg[0] != '-' && options.Target.empty())
      options.Target = arg;
    else {
      std::cerr << "Usage: ZelqDemo [--server=PROGRAM] [--source=FOLDER] DATABASE-FOLDER\n";
      return 2;
    }
  }
  if (options.Target.empty()) {
    std::cerr << "Usage: ZelqDemo [--server=PROGRAM] [--source=FOLDER] DATABASE-FOLDER\n";
    return 2;
  }
  const char* password = std::getenv("ZELQ_DEMO_PASSWORD");
  options.DemoPassword = password && *password ? password : "vuro";
  std::string error;
  if (!zelq::demo::BuildDemo(options, std::cout, error)) {
    std::cerr << "The demonstration database was not built: " << error << "\n";
    return 1;
  }
  return 0;
}
