// Wire gauges: the diameter that a gauge's name gives, and the standard
// gauge nearest to a diameter. AWG (American Wire Gauge) by its defining
// formula, from 0000 to 40; SWG (the British Standard Wire Gauge) by its
// table, from 7/0 to 50.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The diameter in millimetres that a gauge such as "24awg", "0000awg",
// "30swg" or "7/0swg" names (the suffix in any case); empty for a name that
// is no gauge: AWG takes 0000, 000, 00, 0 and 1 to 40, SWG 7/0 to 1/0 and
// 1 to 50, the numbers written without leading zeros.
std::optional<double> GaugeDiameterMm(std::string_view text);

// The name of the AWG gauge ("0000", "00", "18") and of the SWG gauge
// ("7/0", "30") whose diameter is nearest to `mm`; empty for a diameter that
// is not a positive number.
std::string NearestAwg(double mm);
std::string NearestSwg(double mm);
