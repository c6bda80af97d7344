// Runs every sample script of tests/samples: name.pas and name.bas must both print name.out
// (or name.pas.out / name.bas.out where the two differ, as error positions do).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScriptTestHost.h"

namespace zelq::script::test {
namespace {

namespace fs = std::filesystem;

// Turns each script in the samples folder into a test of its own: Samples pairs every source with
// its expected output, and the test runs the source in a host of the matching language and
// compares the two texts. A last test checks that each sample exists in both languages.
std::string ReadFile(const fs::path& iPath) {
  // Binary mode keeps line ends as they are stored, so the comparison is exact to the byte. A file
  // that cannot be opened reads as empty.
  std::ifstream in(iPath, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

struct TSample {
  std::string Name;
  fs::path Source;
  fs::path Expected;
};

std::vector<TSample> Samples() {
  std::vector<TSample> samples;
  fs::path folder(ZELQ_SCRIPT_SAMPLES);
  for (const auto& entry : fs::directory_iterator(folder)) {
    auto extension = entry.path().extension().string();
    if (extension != ".pas" && extension != ".bas") continue;
    fs::path own = entry.path();
    // Appends to the full name, giving name.pas.out, while replace_extension below gives name.out.
    own += ".out";
    fs::path shared = entry.path();
    shared.replace_extension(".out");
    // GoogleTest allows no dot in a test name, so loop.pas becomes loop_pas.
    std::string name = entry.path().stem().string() + "_" + extension.substr(1);
    samples.push_back({name, entry.path(), fs::exists(own) ? own : shared});
  }
  // The order of a directory listing is unspecified; sorting fixes the order of the tests.
  std::sort(samples.begin(), samples.end(), [](const TSample& a, const TSample& b) { return a.Name < b.Name; });
  return samples;
}

void PrintTo(const TSample& iSample, std::ostream* oStream) { *oStream << iSample.Source; }

class ScriptSample : public testing::TestWithParam<TSample> {};

TEST_P(ScriptSample, PrintsExpectedOutput) {
  const TSample& sample = GetParam();
  // Without this stop, a missing file would read as empty and match a script that prints nothing.
  ASSERT_TRUE(fs::exists(sample.Expected)) << "no expected output for " << sample.Source;
  TTestHost host(sample.Source.extension() == ".bas" ? TScriptLanguage::slBasic : TScriptLanguage::slPascal);
  std::string output = host.Run(ReadFile(sample.Source));
  EXPECT_EQ(output, ReadFile(sample.Expected)) << sample.Source;
  EXPECT_EQ(host.Living, 0) << "objects must be freed at the end of the run";
}

INSTANTIATE_TEST_SUITE_P(ScriptSamples, ScriptSample, testing::ValuesIn(Samples()),
                         [](const testing::TestParamInfo<TSample>& iInfo) { return iInfo.param.Name; });

TEST(ScriptSamplesFolder, HasBothLanguagesOfEverySample) {
  std::map<std::string, int> seen;
  for (const auto& sample : Samples()) seen[sample.Source.stem().string()] += 1;
  ASSERT_FALSE(seen.empty());
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 2) << name << " needs a .pas and a .bas";
}

}  // namespace
}  // namespace zelq::script::test
