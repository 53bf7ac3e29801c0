// Wire gauges against the published tables: AWG as its defining formula
// gives it, SWG as the British standard lists it, in millimetres.
#include "winding/wire_gauges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace {

struct Gauge {
  const char* name;
  double mm;  // as published, to the places given
  double halfUnit;
};

// AWG: 0000 is 0.46 inch and 36 is 0.005 inch.
const Gauge kAwg[] = {{"0000", 11.684, 0.0005}, {"000", 10.405, 0.0005}, {"00", 9.266, 0.0005},
                      {"0", 8.251, 0.0005},     {"1", 7.348, 0.0005},    {"10", 2.588, 0.0005},
                      {"18", 1.024, 0.0005},    {"24", 0.5106, 0.00005}, {"30", 0.2546, 0.00005},
                      {"36", 0.127, 0.0005},    {"40", 0.0799, 0.00005}};
const Gauge kSwg[] = {{"7/0", 12.7, 0.05},   {"6/0", 11.786, 0.0005}, {"1/0", 8.230, 0.0005},
                      {"1", 7.620, 0.0005},  {"10", 3.251, 0.0005},   {"20", 0.914, 0.0005},
                      {"26", 0.457, 0.0005}, {"30", 0.315, 0.0005},   {"36", 0.193, 0.0005},
                      {"40", 0.122, 0.0005}, {"47", 0.051, 0.0005},   {"50", 0.025, 0.0005}};

TEST(WireGauges, NameTheirPublishedDiameters) {
  for (const Gauge& g : kAwg) {
    const auto mm = GaugeDiameterMm(std::string(g.name) + "awg");
    ASSERT_TRUE(mm) << g.name;
    EXPECT_NEAR(*mm, g.mm, g.halfUnit) << g.name << " AWG";
  }
  for (const Gauge& g : kSwg) {
    const auto mm = GaugeDiameterMm(std::string(g.name) + "swg");
    ASSERT_TRUE(mm) << g.name;
    EXPECT_NEAR(*mm, g.mm, g.halfUnit) << g.name << " SWG";
  }
  EXPECT_EQ(GaugeDiameterMm("36awg"), 0.127);
  // Every AWG gauge as the formula 0.127 mm 92^((36 - n) / 39) gives it, 0000 to 0 being n = -3 to 0.
  for (int n = -3; n <= 40; ++n) {
    const std::string name = n > 0 ? std::to_string(n) : std::string(static_cast<std::size_t>(1 - n), '0');
    const double formula = 0.127 * std::pow(92.0, (36.0 - n) / 39.0);
    EXPECT_NEAR(*GaugeDiameterMm(name + "awg"), formula, 1e-14 * formula) << name << " AWG";
  }
  EXPECT_EQ(GaugeDiameterMm("24AWG"), GaugeDiameterMm("24awg"));
  EXPECT_EQ(GaugeDiameterMm("7/0Swg"), GaugeDiameterMm("7/0swg"));
}

TEST(WireGauges, NamesThatAreNoGaugeGiveNothing) {
  for (const char* bad : {"41awg", "51swg",  "8/0swg",   "awg",     "swg",    "x",      "",
                          "0swg",  "024awg", "00000awg", "-1awg",   "1.5awg", "24 awg", "24",
                          "24mm",  "4/0awg", "0/0swg",   "10/0swg", "24awgx", "+24awg", "24wg"}) {
    EXPECT_FALSE(GaugeDiameterMm(bad)) << '"' << bad << '"';
  }
}

// Every gauge's own diameter is nearest to that gauge: the tables are in
// order, have no two alike, and name every gauge as it is written.
TEST(WireGauges, EachGaugeIsNearestToItsOwnDiameter) {
  for (int n = -3; n <= 40; ++n) {
    const std::string name = n > 0 ? std::to_string(n) : std::string(1 - n, '0');
    EXPECT_EQ(NearestAwg(*GaugeDiameterMm(name + "awg")), name);
  }
  for (int n = -6; n <= 50; ++n) {
    const std::string name = n > 0 ? std::to_string(n) : std::to_string(1 - n) + "/0";
    EXPECT_EQ(NearestSwg(*GaugeDiameterMm(name + "swg")), name);
  }
}

TEST(WireGauges, NearestGaugeToAComputedDiameter) {
  struct Case {
    double mm;
    const char* awg;
    const char* swg;
  };
  const Case cases[] = {
      {0.5, "24", "25"},     // AWG 24 0.511, 25 0.455; SWG 25 0.508, 26 0.457
      {0.3, "29", "31"},     // AWG 28 0.321, 29 0.286; SWG 30 0.315, 31 0.295
      {1.0, "18", "19"},     // AWG 18 1.024; SWG 19 1.016
      {100, "0000", "7/0"},  // beyond the thickest
      {0.001, "40", "50"},   // beyond the thinnest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestAwg(c.mm), c.awg) << c.mm;
    EXPECT_EQ(NearestSwg(c.mm), c.swg) << c.mm;
  }
  for (const double none : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(NearestAwg(none), "") << none;
    EXPECT_EQ(NearestSwg(none), "") << none;
  }
}

}  // namespace
