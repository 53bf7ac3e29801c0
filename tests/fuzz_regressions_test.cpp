// Replays, through the checks of each fuzz target, every input that fuzzing
// once found at fault (fuzz/regressions/<target>/) and the target's committed
// corpus (fuzz/corpus/<target>/), so that the suite catches whatever those
// inputs already show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"

namespace fuzz_checks {
// A target by its name in the tests' names and messages.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace fuzz_checks

namespace {

namespace fs = std::filesystem;

fs::path FuzzFolder() { return fs::path(__FILE__).parent_path() / "fuzz"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  if (!fs::is_directory(folder)) return entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Runs the inputs of `folder` through `check`; returns how many there were.
std::size_t Replay(const fs::path& folder, fuzz_checks::Check check) {
  std::size_t inputs = 0;
  for (const fs::path& input : SortedEntries(folder)) {
    if (!fs::is_regular_file(input)) continue;
    SCOPED_TRACE(input.string());
    EXPECT_EQ(check(ReadBytes(input)), "");
    ++inputs;
  }
  return inputs;
}

TEST(FuzzRegressions, EverySavedFolderNamesATarget) {
  std::size_t inputs = 0;
  for (const char* kind : {"regressions", "corpus"}) {
    const fs::path folder = FuzzFolder() / kind;
    ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing";
    for (const fs::path& targetFolder : SortedEntries(folder)) {
      if (!fs::is_directory(targetFolder)) continue;
      inputs += SortedEntries(targetFolder).size();
      if (fuzz_checks::CheckOf(targetFolder.filename().string()) == nullptr &&
          fuzz_checks::NeedsTheX87Unit(targetFolder.filename().string()))
        continue;
      EXPECT_NE(fuzz_checks::CheckOf(targetFolder.filename().string()), nullptr)
          << "no fuzz target is named " << targetFolder.filename();
    }
  }
  EXPECT_GT(inputs, 0u) << "no saved input under " << FuzzFolder();
}

class SavedInputs : public ::testing::TestWithParam<fuzz_checks::Target> {};

TEST_P(SavedInputs, PassTheTargetsChecks) {
  const fuzz_checks::Target& target = GetParam();
  const std::size_t found = Replay(FuzzFolder() / "regressions" / target.name, target.check);
  const std::size_t seeds = Replay(FuzzFolder() / "corpus" / target.name, target.check);
  EXPECT_GT(seeds, 0u) << "no committed corpus for " << target.name;
  (void)found;
}

INSTANTIATE_TEST_SUITE_P(FuzzRegressions, SavedInputs, ::testing::ValuesIn(fuzz_checks::kTargets),
                         [](const ::testing::TestParamInfo<fuzz_checks::Target>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
