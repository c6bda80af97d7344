#pragma once
// Shared by the tests of identifiers, value files, databases and the file repository:
// a temporary folder, a command with prepared input lines, and file helpers.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "zelq/core/Command.h"

namespace zelq::core::testing {

namespace fs = std::filesystem;

class TTempFolder {
public:
  TTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zelq-db-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    FPath = made ? made : pattern;
  }
  ~TTempFolder() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
  }
  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& iName) const { return FPath + "/" + iName; }

private:
  std::string FPath;
};

// A command whose input lines are already in the form the check leaves them.
inline std::unique_ptr<TCommand> MakeCommand(std::vector<std::string> iLines) {
  auto c = std::make_unique<TCommand>(cfTCP);
  c->Input().Assign(std::move(iLines));
  return c;
}

inline std::string ReadBytes(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& iPath, const std::string& iBytes) {
  fs::create_directories(fs::path(iPath).parent_path());
  std::ofstream(iPath, std::ios::binary | std::ios::trunc) << iBytes;
}

// Every file below a folder, relative path to content.
inline std::map<std::string, std::string> Snapshot(const std::string& iFolder) {
  std::map<std::string, std::string> r;
  for (auto& e : fs::recursive_directory_iterator(iFolder))
    if (e.is_regular_file()) r[fs::relative(e.path(), iFolder).generic_string()] = ReadBytes(e.path().string());
  return r;
}

inline std::string TestData(const std::string& iRelative) { return std::string(ZELQ_TEST_DATA) + "/" + iRelative; }
inline bool UpdateGolden() { return std::getenv("ZELQ_UPDATE_GOLDEN") != nullptr; }

}  // namespace zelq::core::testing
