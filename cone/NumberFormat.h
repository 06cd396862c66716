// The number format of everything the program shows: "####.####".
#pragma once

#include <cstdint>
#include <string>

// At most four decimals, rounded; no trailing zeros, no separator without
// decimals, no leading zero below 1, no thousands separators. A value that
// rounds to zero shows as "0"; a non-finite value (never produced by the
// solver) shows as "0" too.
std::string format_number(double x, char decimal_separator = '.');

// A count as the program shows it: exact up to 10^15; beyond that (where a double's sum of
// areas or a saturated 64-bit count no longer means an exact number) "more than 10^15".
std::string count_text(int64_t count);
