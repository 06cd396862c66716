// The number format of everything the program shows: "####.####".
#pragma once

#include <string>

// At most four decimals, rounded; no trailing zeros, no separator without
// decimals, no leading zero below 1, no thousands separators. A value that
// rounds to zero shows as "0"; a non-finite value (never produced by the
// solver) shows as "0" too.
std::string format_number(double x, char decimal_separator = '.');
