// Values typed as a prompt or the calculator's command line reads them, in
// the entry syntax's many forms, from a seeded generator: the tests that
// compare the calculations of two front ends or two builds type the same.
#pragma once

#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>

namespace support {

// A value to type, in one of the forms that a prompt accepts.
class Typist {
 public:
  explicit Typist(unsigned seed) : random_(seed) {}

  // A value about the size of `usual` (0.1 to 10 times), or now and then an extreme one.
  std::string Value(double usual) {
    const int pick = Uniform(0, 99);
    if (pick < 8) {
      static const char* const kExtremes[] = {"0",    "-0",   ".",     "-1",           "1E-30",
                                              "3E38", "1E20", "1E-45", "3.4028235E38", "16777217",
                                              "-2.5", "1e5",  "2E-3"};
      return kExtremes[Uniform(0, std::size(kExtremes) - 1)];
    }
    const double value = usual * std::pow(10.0, Uniform(-1000, 1000) / 1000.0);
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", Uniform(1, 5), value);
    std::string plain = text;
    if (pick < 60) return plain;
    const long whole = std::lround(value);
    switch (pick % 8) {
      case 0: return WithBlank(plain);
      case 1: return "+" + plain;
      case 2: {  // mantissa and exponent, with E or D
        std::snprintf(text, sizeof text, "%.0f%c-3", value * 1000, Uniform(0, 1) ? 'E' : 'd');
        return text;
      }
      case 3: return "&H" + Hex(whole);
      case 4: {
        std::snprintf(text, sizeof text, "&O%lo", whole);
        return text;
      }
      case 5: return plain + (Uniform(0, 1) ? "!" : "#");
      case 6: return std::to_string(whole) + "%";
      default: return "00" + plain + " ";
    }
  }

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  // Put together by appending: g++ 12 at -O3 sees a bogus overlap in an insert.
  std::string WithBlank(const std::string& text) {
    const auto at = static_cast<std::size_t>(Uniform(0, static_cast<int>(text.size())));
    std::string typed(text, 0, at);
    typed += ' ';
    typed.append(text, at);
    return typed;
  }
  static std::string Hex(long value) {
    char text[20];
    std::snprintf(text, sizeof text, "%lX", value);
    return text;
  }
  std::mt19937 random_;
};

}  // namespace support
