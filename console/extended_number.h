// The one place that chooses how the arithmetic's 80-bit extended values are
// represented: the x87 unit on x86-64, unless the build asks for the
// software format (RUROVI_PORTABLE_ARITHMETIC); the software format on every
// other processor. Both give the same values, bit for bit. The namespace
// `extended` holds the chosen format's operations on ExtendedNumber.
#pragma once

#if defined(__x86_64__) && !defined(RUROVI_PORTABLE_ARITHMETIC)
#include "console/x87_extended.h"
namespace extended = x87_extended;
#else
#include "console/soft_extended.h"
namespace extended = soft_extended;
#endif

using ExtendedNumber = extended::Number;
