// The check of the extended format's fuzz target: any bytes as pairs of
// operands, every operation of the software format against the x87 unit.
#pragma once

#if defined(__x86_64__)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/extended_agreement.h"

namespace fuzz_checks {

// Each 21 bytes: a byte of choices, then two operands of ten bytes each (the
// sign and the exponent, then the significand, lowest byte first). The
// choice's lowest bit gives the second operand's exponent as a distance from
// the first one's, so that nearby operands (ties, cancellation) are easy to
// reach; a short last group is filled with zeros.
inline std::string CheckExtendedAgreement(std::string_view bytes) {
  constexpr std::size_t kGroup = 21;
  for (std::size_t at = 0; at < bytes.size(); at += kGroup) {
    unsigned char group[kGroup] = {};
    for (std::size_t i = 0; i < kGroup && at + i < bytes.size(); ++i)
      group[i] = static_cast<unsigned char>(bytes[at + i]);
    const auto operand = [&group](std::size_t from, int& exponent, bool& negative) {
      const unsigned top = group[from] | static_cast<unsigned>(group[from + 1]) << 8;
      negative = (top & 0x8000) != 0;
      exponent = static_cast<int>(top & 0x7FFF);
      std::uint64_t significand = 0;
      for (std::size_t i = 0; i < 8; ++i)
        significand |= static_cast<std::uint64_t>(group[from + 2 + i]) << (8 * i);
      return significand;
    };
    int exponentA = 0, exponentB = 0;
    bool negativeA = false, negativeB = false;
    const std::uint64_t significandA = operand(1, exponentA, negativeA);
    const std::uint64_t significandB = operand(11, exponentB, negativeB);
    if ((group[0] & 1) != 0) {
      exponentB = exponentA + static_cast<signed char>(exponentB & 0xFF);
      if (exponentB < 0) exponentB = 0;
    }
    const soft_extended::Number a = extended_agreement::Canonical(negativeA, exponentA, significandA);
    const soft_extended::Number b = extended_agreement::Canonical(negativeB, exponentB, significandB);
    std::string disagreement = extended_agreement::Disagreement(a, b);
    if (!disagreement.empty()) return disagreement;
  }
  return {};
}

}  // namespace fuzz_checks

#endif
