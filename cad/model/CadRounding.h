// Rounding and saturating conversions used by the view, zoom and pick code of the canvas model.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace cadmodel {

// Half to even in the default rounding mode.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// To single precision, finite values without overflow; infinities and NaN stay what they are.
inline float ToSingle(double v) {
  if (!std::isfinite(v)) return static_cast<float>(v);
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

// Truncates toward zero into a 32-bit integer, saturating; NaN gives 0.
inline int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kMax = 2147483647.0;
  constexpr double kMin = -2147483648.0;
  if (v >= kMax) return INT32_MAX;
  if (v <= kMin) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace cadmodel
