// The calculator's working variables: one record for the whole run, never
// reset by a menu.
#pragma once

#include <array>
#include <string>

// Nagaoka's coefficients by ten times the ratio of diameter to length.
using NagaokaTable = std::array<float, 22>;

struct CalcState {
  std::string choice;        // the last line typed at a menu
  float inductance = 0;      // microhenry
  float formerDiameter = 0;  // cm
  float coilLength = 0;      // cm
  float wireDiameter = 0;    // mm
  float turnsPerLayer = 0;
  float formerRadius = 0;  // cm
  float buildUp = 0;       // mm
  float meanRadius = 0;    // cm
  float layerCount = 0;
  float totalTurns = 0;
  float ratio = 0;
  float ratioIndex = 0;
  float coefficient = 0;
  NagaokaTable nagaokaTable{};
};
