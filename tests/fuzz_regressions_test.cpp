// Replays every input that fuzzing once found at fault, kept in
// fuzz/regressions/<target>/, through the checks of that fuzz target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"

namespace {

namespace fs = std::filesystem;

fs::path RegressionsFolder() { return fs::path(__FILE__).parent_path() / "fuzz" / "regressions"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(FuzzRegressions, EverySavedInputPassesItsTargetsChecks) {
  const fs::path folder = RegressionsFolder();
  ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing";
  std::size_t inputs = 0;
  for (const fs::path& targetFolder : SortedEntries(folder)) {
    if (!fs::is_directory(targetFolder)) continue;
    const std::string target = targetFolder.filename().string();
    const fuzz_checks::Check check = fuzz_checks::CheckOf(target);
    ASSERT_NE(check, nullptr) << "no fuzz target is named " << target;
    for (const fs::path& input : SortedEntries(targetFolder)) {
      if (!fs::is_regular_file(input)) continue;
      SCOPED_TRACE(input.string());
      EXPECT_EQ(check(ReadBytes(input)), "");
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0u) << "no saved input in " << folder;
}

}  // namespace
