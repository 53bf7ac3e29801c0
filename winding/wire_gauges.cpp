#include "winding/wire_gauges.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// AWG n, where 0000 to 0 are n = -3 to 0: 0.005 inch at 36, 0.46 inch at
// 0000, in 39 equal steps of ratio between them: 0.127 mm 92^((36 - n) / 39),
// the step 92^(1/39) taken once for each gauge from n to 36. Every gauge's
// diameter is computed once, by the compiler: the nearest gauge to a
// diameter looks at all of them.
constexpr int kThickestAwg = -3, kThinnestAwg = 40;
constexpr double kAwgStep = 0x1.1f787c03bb49bp+0;  // 92^(1/39), 1.1229321965322814
using AwgDiameters = std::array<double, kThinnestAwg - kThickestAwg + 1>;
constexpr AwgDiameters kAwgDiametersMm = [] {
  AwgDiameters diameters{};
  for (int n = kThickestAwg; n <= kThinnestAwg; ++n) {
    double mm = 0.127;
    for (int k = n; k < 36; ++k) mm *= kAwgStep;
    for (int k = 36; k < n; ++k) mm /= kAwgStep;
    diameters[static_cast<std::size_t>(n - kThickestAwg)] = mm;
  }
  return diameters;
}();
double AwgMm(int n) { return kAwgDiametersMm[static_cast<std::size_t>(n - kThickestAwg)]; }

std::string AwgName(int n) { return n > 0 ? std::to_string(n) : std::string(1 - n, '0'); }

// The British Standard Wire Gauge, in thousandths of an inch: 7/0 to 1/0,
// then 1 to 50.
constexpr std::array<double, 57> kSwgMils = {
    500,  464,  432, 400, 372, 348, 324,                     // 7/0 .. 1/0
    300,  276,  252, 232, 212, 192, 176,  160,  144,  128,   // 1 .. 10
    116,  104,  92,  80,  72,  64,  56,   48,   40,   36,    // 11 .. 20
    32,   28,   24,  22,  20,  18,  16.4, 14.8, 13.6, 12.4,  // 21 .. 30
    11.6, 10.8, 10,  9.2, 8.4, 7.6, 6.8,  6.0,  5.2,  4.8,   // 31 .. 40
    4.4,  4.0,  3.6, 3.2, 2.8, 2.4, 2.0,  1.6,  1.2,  1.0};  // 41 .. 50
constexpr int kAughtSwgs = 7;                                // 7/0 .. 1/0 before gauge 1

double SwgMm(std::size_t index) { return kSwgMils[index] * 0.0254; }

std::string SwgName(std::size_t index) {
  const int n = static_cast<int>(index) - kAughtSwgs + 1;
  return n > 0 ? std::to_string(n) : std::to_string(1 - n) + "/0";
}

// A number from 1 to 99 written in decimal without a leading zero; 0 for
// anything else.
int CountOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') return 0;
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool EndsWithSuffix(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view end = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != suffix[i]) return false;
  }
  return true;
}

std::optional<double> Awg(std::string_view number) {
  if (!number.empty() && number.size() <= 4 && number.find_first_not_of('0') == std::string_view::npos) {
    return AwgMm(1 - static_cast<int>(number.size()));
  }
  const int n = CountOf(number);
  if (n < 1 || n > kThinnestAwg) return std::nullopt;
  return AwgMm(n);
}

std::optional<double> Swg(std::string_view number) {
  if (number.size() == 3 && number.substr(1) == "/0") {
    const int aughts = CountOf(number.substr(0, 1));
    if (aughts < 1 || aughts > kAughtSwgs) return std::nullopt;
    return SwgMm(static_cast<std::size_t>(kAughtSwgs - aughts));
  }
  const int n = CountOf(number);
  if (n < 1 || n > 50) return std::nullopt;
  return SwgMm(static_cast<std::size_t>(kAughtSwgs + n - 1));
}

}  // namespace

std::optional<double> GaugeDiameterMm(std::string_view text) {
  const std::string_view number = text.substr(0, text.size() < 3 ? 0 : text.size() - 3);
  if (EndsWithSuffix(text, "awg")) return Awg(number);
  if (EndsWithSuffix(text, "swg")) return Swg(number);
  return std::nullopt;
}

std::string NearestAwg(double mm) {
  if (!(mm > 0 && mm < std::numeric_limits<double>::infinity())) return {};
  int best = kThickestAwg;
  for (int n = kThickestAwg + 1; n <= kThinnestAwg; ++n) {
    if (std::abs(AwgMm(n) - mm) < std::abs(AwgMm(best) - mm)) best = n;
  }
  return AwgName(best);
}

std::string NearestSwg(double mm) {
  if (!(mm > 0 && mm < std::numeric_limits<double>::infinity())) return {};
  std::size_t best = 0;
  for (std::size_t i = 1; i < kSwgMils.size(); ++i) {
    if (std::abs(SwgMm(i) - mm) < std::abs(SwgMm(best) - mm)) best = i;
  }
  return SwgName(best);
}
