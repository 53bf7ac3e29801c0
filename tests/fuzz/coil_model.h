// The coil calculations worked out again for the fuzz checks, from their
// formulas and the rules of the arithmetic, in an arithmetic of the model's
// own: every intermediate is a whole significand of at most 64 bits times a
// power of two, held in integers, and every operation is done exactly on
// those integers and then rounded, to nearest with ties to even, to 64 bits
// (an intermediate) or to 24 bits with the denormals of single precision (a
// store). Nothing here uses a long double. A fault of any kind ends the
// calculation: the error trap is armed by then, so its number never shows.
// The model gives the text that the results print, from the empty line
// before them; a layer loop longer than the model follows is left undecided.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "fuzz/number_reference.h"

namespace coil_model {

// Products of two significands, exactly.
__extension__ typedef unsigned __int128 Wide;

// Any arithmetic fault: division by 0, a square root of a negative value, a
// value beyond single precision at a store, a slot that does not exist.
struct Fault {};

// A value: (-1)^negative x significand x 2^exponent; significand < 2^64.
struct Value {
  bool negative = false;
  std::uint64_t significand = 0;
  int exponent = 0;
};

inline int BitLength(Wide w) {
  const auto high = static_cast<std::uint64_t>(w >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(w));
}

// The exact value (-1)^negative x (whole + a fraction that is not 0 when
// `inexact`, below 1) x 2^exponent, rounded to `bits` significant bits,
// with no bit below 2^lowest; beyond 2^(highest + 1) it is a fault.
inline Value Round(bool negative, Wide whole, int exponent, bool inexact, int bits, int lowest, int highest) {
  if (whole == 0) return Value{negative, 0, 0};
  const int length = BitLength(whole);
  int keepFrom = exponent + length - bits;  // the exponent of the last bit kept
  if (keepFrom < lowest) keepFrom = lowest;
  if (keepFrom <= exponent) {
    // Every bit is kept (the callers give more bits than they keep whenever
    // the value is not exact).
    if (exponent + length - 1 > highest) throw Fault{};
    return Value{negative, static_cast<std::uint64_t>(whole), exponent};
  }
  int drop = keepFrom - exponent;
  bool rest = inexact;  // anything below the rounding bit
  while (drop > 1) {
    const int step = drop - 1 > 64 ? 64 : drop - 1;
    rest = rest || (whole & ((Wide{1} << step) - 1)) != 0;
    whole >>= step;
    drop -= step;
  }
  bool half = false;
  if (drop == 1) {
    half = (whole & 1) != 0;
    whole >>= 1;
  }
  if (half && (rest || (whole & 1) != 0)) ++whole;
  if (BitLength(whole) > bits) {
    whole >>= 1;
    ++keepFrom;
  }
  if (whole != 0 && keepFrom + BitLength(whole) - 1 > highest) throw Fault{};
  return Value{negative, static_cast<std::uint64_t>(whole), whole == 0 ? 0 : keepFrom};
}

// An intermediate: 64 bits, the range of the 80-bit format.
inline Value Intermediate(bool negative, Wide whole, int exponent, bool inexact) {
  return Round(negative, whole, exponent, inexact, 64, -16445, 16383);
}

inline bool IsZero(const Value& v) { return v.significand == 0; }

// Load: a single-precision value, exactly.
inline Value Load(float stored) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &stored, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return Value{negative, fraction, -149};
  return Value{negative, fraction | 0x800000u, biased - 150};
}

// Store: to single precision; beyond its largest value a fault.
inline float Store(const Value& v) {
  const Value rounded = Round(v.negative, v.significand, v.exponent, false, 24, -149, 127);
  const double magnitude = std::ldexp(static_cast<double>(rounded.significand), rounded.exponent);
  return static_cast<float>(rounded.negative ? -magnitude : magnitude);
}

inline Value Negated(Value v) {
  v.negative = !v.negative;
  return v;
}

inline Value Mul(const Value& a, const Value& b) {
  return Intermediate(a.negative != b.negative, Wide{a.significand} * b.significand, a.exponent + b.exponent,
                      false);
}

// The significand moved up to bit 63.
inline Value Normalised(Value v) {
  if (IsZero(v)) return v;
  const int shift = std::countl_zero(v.significand);
  v.significand <<= shift;
  v.exponent -= shift;
  return v;
}

inline Value Add(Value a, Value b) {
  if (IsZero(a)) return IsZero(b) ? Value{a.negative && b.negative, 0, 0} : b;
  if (IsZero(b)) return a;
  a = Normalised(a);
  b = Normalised(b);
  if (a.exponent < b.exponent) std::swap(a, b);
  // Both at bit 125 of a common exponent; the smaller one's lost bits kept
  // as a flag.
  const int distance = a.exponent - b.exponent;
  const Wide big = Wide{a.significand} << 62;
  Wide small = Wide{b.significand} << 62;
  bool lost = false;
  if (distance >= 126) {
    lost = true;
    small = 0;
  } else if (distance > 0) {
    lost = (small & ((Wide{1} << distance) - 1)) != 0;
    small >>= distance;
  }
  const int exponent = a.exponent - 62;
  if (a.negative == b.negative) return Intermediate(a.negative, big + small, exponent, lost);
  // A difference: the larger magnitude minus the smaller; a lost fraction of
  // the smaller one takes one more unit off, and leaves a fraction.
  if (big == small && !lost) return Value{false, 0, 0};
  if (big >= small) return Intermediate(a.negative, big - small - (lost ? 1 : 0), exponent, lost);
  return Intermediate(b.negative, small - big, exponent, false);  // distance 0: nothing was lost
}

inline Value Sub(const Value& a, const Value& b) { return Add(a, Negated(b)); }

inline Value Div(Value a, Value b) {
  if (IsZero(b)) throw Fault{};  // division by zero, or 0 / 0
  if (IsZero(a)) return Value{a.negative != b.negative, 0, 0};
  a = Normalised(a);
  b = Normalised(b);
  // Long division of a x 2^66 by b: a quotient of 66 or 67 bits and a remainder.
  Wide quotient = (Wide{a.significand} << 64) / b.significand;
  Wide remainder = (Wide{a.significand} << 64) % b.significand;
  remainder <<= 2;
  quotient = quotient << 2 | remainder / b.significand;
  remainder %= b.significand;
  return Intermediate(a.negative != b.negative, quotient, a.exponent - 66 - b.exponent, remainder != 0);
}

// The whole square root of w, by Newton's method from above.
inline Wide WholeRoot(Wide w) {
  if (w < 2) return w;
  Wide x = Wide{1} << ((BitLength(w) + 1) / 2);
  for (;;) {
    const Wide next = (x + w / x) / 2;
    if (next >= x) return x;
    x = next;
  }
}

inline Value SquareRoot(Value a) {
  if (IsZero(a)) return a;  // the root of -0 is -0
  if (a.negative) throw Fault{};
  a = Normalised(a);
  // a as a whole number of 127 or 128 bits times an even power of two.
  int shift = 63;
  if (((a.exponent - shift) & 1) != 0) shift = 64;
  const Wide whole = Wide{a.significand} << shift;
  const Wide root = WholeRoot(whole);
  const Wide left = whole - root * root;  // from 0 to 2 x root
  // The root lies from root to root + 1; at or above root + 1/2 exactly
  // when left > root. Given to the rounding as twice the root, with the
  // half as its last bit.
  const int exponent = (a.exponent - shift) / 2 - 1;
  if (left > root) return Intermediate(false, (root << 1) | 1, exponent, true);
  return Intermediate(false, root << 1, exponent, left != 0);
}

// The largest whole number not above a.
inline Value WholePart(const Value& a) {
  if (IsZero(a) || a.exponent >= 0) return a;
  if (a.exponent <= -64) return a.negative ? Value{true, 1, 0} : Value{false, 0, 0};
  const std::uint64_t whole = a.significand >> -a.exponent;
  const bool fraction = (a.significand & ((std::uint64_t{1} << -a.exponent) - 1)) != 0;
  return Intermediate(a.negative, Wide{whole} + (a.negative && fraction ? 1 : 0), 0, false);
}

inline bool Greater(const Value& a, const Value& b) {
  const Value difference = Sub(a, b);
  return !IsZero(difference) && !difference.negative;
}

// Conversion to a 16-bit slot number: the nearest whole number, ties to even.
inline int SlotNumber(const Value& a) {
  const Value rounded = Round(a.negative, a.significand, a.exponent, false, 64, 0, 16383);
  if (IsZero(rounded)) return 0;
  if (rounded.exponent + BitLength(rounded.significand) > 16) throw Fault{};
  const long whole = static_cast<long>(rounded.significand) << rounded.exponent;
  const long signedWhole = rounded.negative ? -whole : whole;
  if (signedWhole < -32768 || signedWhole > 32767) throw Fault{};
  return static_cast<int>(signedWhole);
}

inline Value C(float constant) { return Load(constant); }

// A printed number and its trailing blank.
inline std::string Shown(float value) { return number_reference::Format(value) + " "; }

// What a calculation prints after its last entry: the results, or the
// results printed before a fault (the main menu follows then).
struct Outcome {
  std::string printed;
  bool faulted = false;
  bool decided = true;  // false: a layer loop longer than the model follows
  // The numbers printed: the turns, and the wire (single layer) or the
  // length in millimetres and the full layers (layered).
  bool layered = false;
  float turns = 0, wire = 0, millimetres = 0, layers = 0;
};

// The fixed-ratio shapes: N = sqrt(c L / D), and the wire that fills
// `lengthPerDiameter` tenths of the diameter with N turns.
inline Outcome FixedRatio(float inductance, float diameter, float shapeConstant, float lengthPerDiameter) {
  Outcome out;
  try {
    float turns = Store(SquareRoot(Div(Mul(C(shapeConstant), Load(inductance)), Load(diameter))));
    turns = Store(WholePart(Add(Load(turns), C(0.5f))));
    float wire = Store(Div(Mul(Load(diameter), C(lengthPerDiameter)), Load(turns)));
    wire = Store(Div(WholePart(Add(Mul(Load(wire), C(100)), C(0.5f))), C(100)));
    out.printed =
        "\r\nTotale spire " + Shown(turns) + "\r\nDiametro filo smaltato " + Shown(wire) + " mm\r\n";
    out.turns = turns;
    out.wire = wire;
  } catch (const Fault&) {
    out.faulted = true;
  }
  return out;
}

// Nagaoka's coefficients by tenths of d/l, from 0 (the endless coil's 1,
// which lengths above 10 d lean towards) to 2.
inline constexpr float kNagaoka[21] = {1.0f,   0.959f, 0.92f,  0.884f, 0.85f,  0.818f, 0.788f,
                                       0.761f, 0.735f, 0.71f,  0.688f, 0.667f, 0.647f, 0.628f,
                                       0.611f, 0.595f, 0.579f, 0.565f, 0.551f, 0.538f, 0.526f};

// A coefficient by its slot; lengths below half the diameter have none.
inline float Nagaoka(int slot) {
  if (slot < 0 || slot > 20) throw Fault{};
  return kNagaoka[slot];
}

inline Outcome ChosenLength(float inductance, float diameter, float length) {
  Outcome out;
  try {
    const float ratio = Store(Div(Mul(Load(diameter), C(10)), Load(length)));
    const float index = Store(WholePart(Div(Mul(Load(diameter), C(10)), Load(length))));
    if (Greater(Load(diameter), Mul(Load(length), C(2)))) throw Fault{};
    const Value beyond = Sub(Load(ratio), Load(index));
    float coefficient = 0;
    if (Greater(beyond, C(0))) {
      const float low = Nagaoka(SlotNumber(Load(index)));
      const float high = Nagaoka(SlotNumber(Add(Load(index), C(1))));
      coefficient = Store(Add(Load(low), Mul(Sub(Load(high), Load(low)), beyond)));
    } else {
      coefficient = Nagaoka(SlotNumber(Load(index)));
    }
    const Value squared = Mul(Load(diameter), Load(diameter));
    float turns = Store(SquareRoot(Mul(
        Mul(Div(Load(inductance), Mul(Mul(squared, Load(coefficient)), C(0.987f))), Load(length)), C(100))));
    turns = Store(WholePart(Add(Load(turns), C(0.5f))));
    float wire = Store(Div(Mul(Load(length), C(10)), Load(turns)));
    wire = Store(Div(WholePart(Add(Mul(Load(wire), C(100)), C(0.5f))), C(100)));
    out.printed = "\r\nSpire totali " + Shown(turns) + "\r\ndiametro del filo " + Shown(wire) + " mm\r\n";
    out.turns = turns;
    out.wire = wire;
  } catch (const Fault&) {
    out.faulted = true;
  }
  return out;
}

// The layered results: turns, the recommended length in millimetres (a value
// that may overflow as it is printed) and the full layers when there are any.
inline void Layered(Outcome& out, const char* turnsText, const char* layersEnd, float turns, float length,
                    float layers, float perLayer) {
  out.printed = "\r\n" + std::string(turnsText) + Shown(turns) + "\r\n Lunghezza consigliata ";
  const float millimetres = Store(Mul(Load(length), C(10)));
  out.layered = true;
  out.turns = turns;
  out.millimetres = millimetres;
  out.layers = layers;
  out.printed += Shown(millimetres) + " mm\r\n";
  if (Greater(Load(layers), C(0)))
    out.printed += " Numero " + Shown(layers) + " strati da " + Shown(perLayer) + layersEnd + "\r\n";
}

// The passes of the layer loop that the model follows; beyond them it leaves
// the outcome undecided.
inline constexpr long kLayerPasses = 1L << 16;

inline Outcome Multilayer(float inductance, float diameter, float length, float wire) {
  Outcome out;
  try {
    const float perLayer = Store(WholePart(Div(Mul(Load(length), C(10)), Load(wire))));
    const float recommended = Store(Div(Mul(Load(perLayer), Load(wire)), C(10)));
    const float radius = Store(Div(Load(diameter), C(2)));
    // Layer k: a build-up of k wires, the mean radius at its middle, and
    // the turns that Wheeler's formula gives for it; the first k whose k
    // layers hold those turns ends the build-up.
    float buildUp = 0;
    float layers = 0;
    float turns = 0;
    for (long pass = 1;; ++pass) {
      if (pass > kLayerPasses) {
        out.decided = false;
        return out;
      }
      const float nextBuildUp = Store(Add(Load(buildUp), Load(wire)));
      const float mean = Store(Add(Div(Load(nextBuildUp), C(20)), Load(radius)));
      const float nextLayers = Store(Add(Load(layers), C(1)));
      // A winding that single precision stops from growing never ends.
      if (std::bit_cast<std::uint32_t>(nextBuildUp) == std::bit_cast<std::uint32_t>(buildUp) &&
          std::bit_cast<std::uint32_t>(nextLayers) == std::bit_cast<std::uint32_t>(layers))
        throw Fault{};
      buildUp = nextBuildUp;
      layers = nextLayers;
      const Value depth = Add(Add(Mul(C(9), Load(recommended)), Mul(C(6), Load(mean))), Load(buildUp));
      const Value area = Mul(Mul(Load(mean), Load(mean)), C(0.315f));
      turns = Store(SquareRoot(Mul(Div(depth, area), Load(inductance))));
      if (!Greater(Div(Load(turns), Load(perLayer)), Load(layers))) break;
    }
    turns = Store(WholePart(Add(Load(turns), C(0.5f))));
    layers = Store(WholePart(Div(Load(turns), Load(perLayer))));
    Layered(out, " Numero spire totali ", " spire + le restanti", turns, recommended, layers, perLayer);
  } catch (const Fault&) {
    out.faulted = true;
  }
  return out;
}

inline Outcome Short(float inductance, float diameter, float length, float wire) {
  Outcome out;
  try {
    const float perLayer = Store(WholePart(Add(Div(Mul(Load(length), C(10)), Load(wire)), C(0.5f))));
    const float recommended = Store(Div(Mul(Load(perLayer), Load(wire)), C(10)));
    const Value squared = Mul(Load(diameter), Load(diameter));
    float turns = Store(SquareRoot(Mul(
        Mul(Div(Add(Mul(C(0.45f), Load(diameter)), Load(recommended)), squared), C(100)), Load(inductance))));
    turns = Store(WholePart(Add(Load(turns), C(0.5f))));
    const float layers = Store(WholePart(Div(Load(turns), Load(perLayer))));
    Layered(out, " Numero di spire totali ", " spire + le restanti.", turns, recommended, layers, perLayer);
  } catch (const Fault&) {
    out.faulted = true;
  }
  return out;
}

}  // namespace coil_model
