// The filament sums take their blocks of mutual inductances with the widest
// vectors the processor has. The same program on processors of three widths
// (this one, and qemu-user's models of a processor with AVX2 and of one with
// 128-bit vectors alone) must write the same bytes, and its sums must have
// the same bits. Built for a native x86-64 Linux build only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

// Windings whose sums fill many blocks and end with one partly filled: one
// layer, full layers with a partial one, a deep winding of few turns a layer,
// and the designs whose windings are checked.
constexpr const char* kRows =
    "kind,turns,diameter,wire,length,inductance\n"
    "winding,10,3,1,,\n"
    "winding,3000,2,0.3,3,\n"
    "winding,401,1,0.2,1,\n"
    "winding,2000,0.5,0.1,0.1,\n"
    "winding,77,0.8,0.25,0.5,\n"
    "multilayer,,2,0.3,2,500\n"
    "short,,2,0.5,1,100\n"
    "shape1,,1,,,10\n";

TEST(VectorWidth, EveryWidthWritesTheSameWinding) {
  support::RunOptions options;
  options.input = kRows;
  const support::RunResult here = support::Run(support::RuroviCommand({"calc", "--batch", "-"}), options);
  ASSERT_TRUE(here.exited()) << here;
  ASSERT_EQ(here.exitCode, 0) << here;
  ASSERT_NE(here.out.find("\n3,winding,"), std::string::npos) << here.out;
  const support::RunResult bits = support::Run({WINDING_BITS}, {});
  ASSERT_TRUE(bits.exited()) << bits;
  ASSERT_EQ(bits.exitCode, 0) << bits;
  options.timeout = std::chrono::milliseconds(120000);
  for (const char* model : {"Haswell", "Nehalem"}) {
    const support::RunResult emulated = support::Run(
        {"qemu-x86_64", "-cpu", model, support::RuroviBinary(), "calc", "--batch", "-"}, options);
    if (!emulated.started) GTEST_SKIP() << "qemu-x86_64 is not installed (apt-get install qemu-user)";
    ASSERT_TRUE(emulated.exited()) << model << ": " << emulated;
    EXPECT_EQ(emulated.exitCode, 0) << model;
    EXPECT_EQ(emulated.out, here.out) << model;
    const support::RunResult emulatedBits =
        support::Run({"qemu-x86_64", "-cpu", model, WINDING_BITS}, options);
    ASSERT_TRUE(emulatedBits.exited()) << model << ": " << emulatedBits;
    EXPECT_EQ(emulatedBits.out, bits.out) << model;
  }
}

}  // namespace
