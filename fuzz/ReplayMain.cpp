// The driver of a fuzz target outside libFuzzer: runs the target once on each of its
// hand-made seeds (unless the first argument is --no-seeds) and on every file named or
// found in a folder named on the command line (sorted, so that a failure repeats), and says
// how many it ran. A fault ends the process as it would end the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* ioArgc, char*** ioArgv);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const bool seeds = !(argc > 1 && std::string(argv[1]) == "--no-seeds");
  zelq::fuzz::gKeepSeeds = true;
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  if (!seeds) zelq::fuzz::gSeeds.clear();
  for (const auto& seed : zelq::fuzz::gSeeds)
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
  std::vector<fs::path> files;
  for (int i = seeds ? 1 : 2; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& entry : fs::recursive_directory_iterator(argv[i]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (fs::is_regular_file(argv[i], ec)) {
      files.emplace_back(argv[i]);
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::fprintf(stderr, "%s\n", file.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu seeds and %zu inputs run\n", zelq::fuzz::gSeeds.size(), files.size());
  return 0;
}
