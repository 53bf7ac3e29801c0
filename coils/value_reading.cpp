#include "coils/value_reading.h"

#include "console/number_entry.h"
#include "console/run_time_error.h"

ValueRead ReadValue(std::string_view text) {
  try {
    const NumberItem item = ScanNumberItem(text, 0);
    // A prompt takes the entry only when the number, with the blanks after
    // it, reaches its end.
    if (item.position < text.size()) return {false, 0, "is not a number"};
    return {true, item.value, nullptr};
  } catch (const RunTimeError& error) {
    return {false, 0,
            error.number == kOverflow
                ? "overflows (Overflow)"
                : "has a type suffix that its number does not allow (Mancata corrispondenza dei tipi)"};
  }
}
