// "####.####" formatting.
#include "cone/NumberFormat.h"

#include <charconv>
#include <cmath>

std::string format_number(double x, char decimal_separator) {
  if (!std::isfinite(x)) return "0";
  // Fixed notation prints every integer digit, however many (up to 309 of them).
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 4);
  std::string s(buf, res.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.erase(0, 1);
  }
  if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  if (s.empty() || s == "0") return "0";  // also drops the sign of a rounded -0
  const auto dot = s.find('.');
  if (dot != std::string::npos) s[dot] = decimal_separator;
  return negative ? "-" + s : s;
}

std::string count_text(int64_t count) {
  constexpr int64_t kExactCountLimit = 1000000000000000;  // 10^15
  if (count > kExactCountLimit) return "more than 10^15";
  return std::to_string(count);
}
