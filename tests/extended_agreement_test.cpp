// The software extended format gives the x87 unit's results, bit for bit:
// every operation on hundreds of thousands of operand pairs from each family
// of values where a fault would hide.
#if defined(__x86_64__)
#include "support/extended_agreement.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>

namespace {

namespace soft = soft_extended;
using extended_agreement::Canonical;
using Pair = std::pair<soft::Number, soft::Number>;
using Random = std::mt19937_64;

// The exponent given to Canonical is biased: kBias + n puts a value with its leading bit set
// between 2^n and 2^(n+1).
constexpr int kBias = soft::kBias;

// Both ends are included, so callers give the last exponent or shift they want, not one past it.
int Between(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}
bool Coin(Random& random) { return (random() & 1) != 0; }

// A value of the calculations' range: stored values, their products and quotients.
soft::Number InProgramRange(Random& random) {
  return Canonical(Coin(random), Between(random, kBias - 400, kBias + 400), random());
}

// The significand's leading bits only, so that sums and products land on
// ties and exact results.
std::uint64_t Short(Random& random) {
  // One bit leaves only the top bit of the draw, 40 clear the lowest 24. The shift stays within 24
  // to 63; a count of 64 would be undefined.
  const int bits = Between(random, 1, 40);
  return random() & ~((std::uint64_t{1} << (64 - bits)) - 1);
}

struct Family {
  const char* name;
  std::function<Pair(Random&)> pair;
};

const Family kFamilies[] = {
    {"random bits over the calculations' range",
     [](Random& r) {
       return Pair{InProgramRange(r), InProgramRange(r)};
     }},
    {"random bits over the whole range, denormals included",
     [](Random& r) {
       // 0x7FFE is the largest finite exponent, as 0x7FFF holds the infinities and NaNs; exponent
       // 0 brings in the denormals.
       return Pair{Canonical(Coin(r), Between(r, 0, 0x7FFE), r()),
                   Canonical(Coin(r), Between(r, 0, 0x7FFE), r())};
     }},
    {"values next to ties: half a unit of the other, give or take",
     [](Random& r) {
       const soft::Number a = InProgramRange(r);
       // A negative offset wraps when cast, and the unsigned sum wraps back: -3 gives kLeadingBit
       // - 3.
       const std::uint64_t near = soft::kLeadingBit + static_cast<std::uint64_t>(Between(r, -3, 3));
       // The last place of a weighs 2^-63 of its leading bit, so a lone leading bit 64 exponents
       // lower is exactly half a unit: a tie. The offsets in near fall just to either side of it.
       const soft::Number b =
           Canonical(Coin(r), a.exponent - 64 + Between(r, -2, 2), Coin(r) ? near : Short(r));
       return Coin(r) ? Pair{a, b} : Pair{b, a};
     }},
    {"short significands: exact results and exact ties",
     [](Random& r) {
       return Pair{Canonical(Coin(r), Between(r, kBias - 80, kBias + 80), Short(r)),
                   Canonical(Coin(r), Between(r, kBias - 80, kBias + 80), Short(r))};
     }},
    {"powers of two and all-ones significands",
     [](Random& r) {
       const auto pick = [&r] {
         // All ones, with up to three low bits cleared, lies just under the next power of two,
         // where rounding up carries into the exponent.
         const std::uint64_t significand =
             Coin(r) ? soft::kLeadingBit : ~std::uint64_t{0} << Between(r, 0, 3);
         return Canonical(Coin(r), Coin(r) ? Between(r, 0, 0x7FFE) : Between(r, kBias - 70, kBias + 70),
                          significand);
       };
       return Pair{pick(), pick()};
     }},
    {"the extremes: near overflow, near and below the smallest normal",
     [](Random& r) {
       const auto pick = [&r] {
         const int exponent = Coin(r) ? Between(r, 0x7FFE - 70, 0x7FFE) : Between(r, 0, 70);
         return Canonical(Coin(r), exponent, Coin(r) ? r() : r() >> Between(r, 0, 63));
       };
       // Half the time the partner is of moderate size, so that a product or quotient stays near
       // the limit instead of landing far beyond it.
       const soft::Number other =
           Coin(r) ? pick() : Canonical(Coin(r), Between(r, kBias - 70, kBias + 70), r());
       return Pair{pick(), other};
     }},
    {"the single-precision denormal range and its ties",
     [](Random& r) {
       // The added bit falls where single precision rounds: bit 39 is the half unit of a normal
       // value, and the place climbs to bit 63 at 2^-150, half the smallest denormal.
       const std::uint64_t significand =
           Coin(r) ? r() : Short(r) | (Coin(r) ? std::uint64_t{1} << Between(r, 38, 63) : 0);
       return Pair{Canonical(Coin(r), Between(r, kBias - 153, kBias - 123), significand), InProgramRange(r)};
     }},
    {"cancellation: nearly equal values of opposite signs",
     [](Random& r) {
       const soft::Number a = InProgramRange(r);
       // A shift of s leaves the top s bits equal to those of a, so at least that many cancel; the
       // leading bit is never flipped.
       std::uint64_t significand = a.significand ^ (r() >> Between(r, 1, 63));
       int exponent = a.exponent;
       // Here the exponents differ by one, so the operands must be aligned by a bit before they
       // cancel.
       if (Coin(r)) {
         exponent -= 1;
         significand = ~std::uint64_t{0} - (r() >> Between(r, 1, 63));
       }
       return Pair{a, Canonical(!a.negative, exponent, significand)};
     }},
    {"exact squares and their neighbours: square roots whole or within a hair of it",
     [](Random& r) {
       // A root of up to 32 bits, or of 64 with all bits set, squared
       // exactly, then moved by a unit or two of the last place.
       const std::uint64_t root =
           Coin(r) ? (r() >> Between(r, 32, 63)) | 1 : ~std::uint64_t{0} >> Between(r, 0, 2);
       const soft::Wide square = static_cast<soft::Wide>(root) * root;
       // The square's length in bits: a root of 3 gives 9, four bits long, which is then shifted
       // left by 60 to bring its top bit to bit 63.
       const int bits = 128 - (static_cast<std::uint64_t>(square >> 64) != 0
                                   ? std::countl_zero(static_cast<std::uint64_t>(square >> 64))
                                   : 64 + std::countl_zero(static_cast<std::uint64_t>(square)));
       // The square's leading 64 bits, exact for a root of up to 32 bits.
       const auto significand =
           static_cast<std::uint64_t>(bits >= 64 ? square >> (bits - 64) : square << (64 - bits)) +
           static_cast<std::uint64_t>(Between(r, -2, 2));
       // The exponent is drawn apart from the square, so only one parity can give a whole root: 9
       // is 1.125 * 2^3, while 1.125 * 2^2 has an irrational one.
       const soft::Number a = Canonical(false, Between(r, kBias - 80, kBias + 80), significand);
       return Pair{a, InProgramRange(r)};
     }},
    {"stored values and their products, as the calculations load them",
     [](Random& r) {
       const auto stored = [&r] {
         std::uint32_t bits = static_cast<std::uint32_t>(r());
         // Flipping bit 30 turns the exponent field 0xFF of infinities and NaNs into 0xBF, an
         // ordinary value.
         if (((bits >> 23) & 0xFF) == 0xFF) bits ^= 0x40000000u;  // finite
         return soft::FromFloat(std::bit_cast<float>(bits));
       };
       const soft::Number a = stored();
       // Two 24-bit significands multiply to at most 48 bits, so this product fits the 64-bit
       // significand without rounding.
       return Pair{Coin(r) ? soft::Multiply<false>(a, stored()) : a, stored()};
     }},
};

TEST(ExtendedAgreement, EveryOperationGivesTheUnitsResultBitForBit) {
  x87_extended::PrepareUnit();
  constexpr int kPairs = 60000;
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    // Each family starts again from the same seed, so adding or reordering families leaves the
    // pairs of the others as they were.
    Random random(20240601);
    int disagreements = 0;
    std::string first;
    for (int i = 0; i < kPairs; ++i) {
      const auto [a, b] = family.pair(random);
      const std::string disagreement = extended_agreement::Disagreement(a, b);
      // Only the first disagreement is kept as text; the later ones are just counted, so one fault
      // does not flood the report.
      if (!disagreement.empty() && disagreements++ == 0) first = disagreement;
    }
    EXPECT_EQ(disagreements, 0) << "the first: " << first;
  }
}

}  // namespace
#endif
