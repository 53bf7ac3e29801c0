// The inductances of circular rings of round wire: one ring's own, and the
// mutual inductance of two coaxial rings, in henry, lengths in metres.
#pragma once

#include <numbers>

#include "winding/elliptic_integrals.h"

// The magnetic constant, 4 pi 10^-7 H/m: the value the published tables of
// inductance are computed with (today's measured value differs by 10^-9).
inline constexpr double kMagneticConstant = 4e-7 * std::numbers::pi;

// A ring of radius `radiusM` (to the wire's centre line) of round wire of
// radius `wireRadiusM`, the current spread evenly over the wire's section
// (low frequency): mu0 R (ln(8R / rho) - 7/4).
double RingSelfInductanceHenry(double radiusM, double wireRadiusM);

// Maxwell's mutual inductance of two coaxial circles of radii `radius1M` and
// `radius2M` whose planes are `axialDistanceM` apart. Written with the
// modulus of the Landen transformation, so that rings far apart keep every
// digit (M approaches mu0 pi r1² r2² / (2 d³)). Two equal circles in one
// plane give infinity.
double MutualInductanceHenry(double radius1M, double radius2M, double axialDistanceM);

// The mutual inductances of a block of pairs of coaxial circles, pair i of
// radii radius1M[i] and radius2M[i] axialDistancesM[i] apart, each equal to
// MutualInductanceHenry's to within a few units in the last place, computed
// side by side. No pair's circles may coincide.
using RingBlock = EllipticBlock;
RingBlock MutualInductancesHenry(const RingBlock& radius1M, const RingBlock& radius2M,
                                 const RingBlock& axialDistancesM);
