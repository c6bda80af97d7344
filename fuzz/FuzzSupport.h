#pragma once
// What the fuzz targets share: a scratch folder of their own (in memory where the machine
// has one), whole-file writes, and the seeds that scripts/fuzz's corpora start from.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::fuzz {

inline std::filesystem::path ScratchFolder(const char* iName) {
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path root =
      std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
  std::string pattern = (root / (std::string("zelq-fuzz-") + iName + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) std::abort();
  const std::filesystem::path folder = pattern;
  // One scratch folder per process, removed at its end.
  static std::vector<std::filesystem::path> folders;
  folders.push_back(folder);
  std::atexit([] {
    std::error_code e;
    for (const auto& f : folders) std::filesystem::remove_all(f, e);
  });
  return folder;
}

inline void WriteWhole(const std::filesystem::path& iPath, std::string_view iBytes) {
  std::ofstream out(iPath, std::ios::binary | std::ios::trunc);
  out.write(iBytes.data(), static_cast<std::streamsize>(iBytes.size()));
}

inline std::string ReadWhole(const std::filesystem::path& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// With ZELQ_FUZZ_SHOW set, a target prints the reply lines of each input (to see what its
// seeds reach: a seed that only ever meets an error tests little).
template <class TLines>
void ShowWhenAsked(bool iLoaded, const TLines& iLines) {
  if (!std::getenv("ZELQ_FUZZ_SHOW")) return;
  std::fprintf(stderr, "%s:", iLoaded ? "loaded" : "refused");
  for (const auto& l : iLines) std::fprintf(stderr, " %s |", l.c_str());
  std::fprintf(stderr, "\n");
}

// The hand-made seeds, when the replay driver (ReplayMain.cpp) runs them with the rest.
inline bool gKeepSeeds = false;
inline std::vector<std::string> gSeeds;

// With ZELQ_FUZZ_SEEDS=<folder> a target writes its hand-made seeds there and ends (scripts/fuzz
// starts libFuzzer from them); under the replay driver it hands them to the driver.
template <class TMake>
void WriteSeedsWhenAsked(TMake iMake) {
  const char* folder = std::getenv("ZELQ_FUZZ_SEEDS");
  if (gKeepSeeds) {
    iMake([](std::string_view iBytes) { gSeeds.emplace_back(iBytes); });
    return;
  }
  if (!folder) return;
  std::filesystem::create_directories(folder);
  int n = 0;
  iMake([&](std::string_view iBytes) {
    WriteWhole(std::filesystem::path(folder) / ("seed-" + std::to_string(++n)), iBytes);
  });
  std::exit(0);
}

}  // namespace zelq::fuzz
