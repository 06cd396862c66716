// Geometry value records shared by the canvas, the calculator and the application.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using TAlphaColor = uint32_t;

// Every member defaults to 0, so a default TDPoint, or one braced with fewer values, has 0 in the
// rest.
struct TDPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct TDLine {
  TDPoint Point1;
  TDPoint Point2;
};

struct TDArc {
  TDPoint Center;
  double r = 0;
  double sa = 0;
  double ea = 0;
};

using TDPointList = std::vector<TDPoint>;

// Pixel and printer positions keep single precision.
struct TPointF {
  float X = 0;
  float Y = 0;
};

// Members run Left, Top, Right, Bottom, so brace initialisers follow that order, unlike
// ModelBounds, whose order is left, bottom, right, top.
struct TRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
};

using coordsx = std::array<double, 6>;

// The enumerators count from 0, so vTOP is 0 while ElementView::Top is 1; values of the two enums
// are not interchangeable.
enum TDView { vTOP, vFRONT, vSIDE, vISO };
// These also count from 0: fPointLine is 4 where PickFilterCode::PointsLines is 10, so these
// values are not the stored pick filter codes.
enum TDFilter { fAll, fPoints, fLines, fArcs, fPointLine, fPointArc, fLineArc };

namespace TAlphaColors {
inline constexpr TAlphaColor Black = 0xFF000000;
inline constexpr TAlphaColor Navy = 0xFF000080;
inline constexpr TAlphaColor Green = 0xFF008000;
inline constexpr TAlphaColor Blue = 0xFF0000FF;
inline constexpr TAlphaColor Maroon = 0xFF800000;
inline constexpr TAlphaColor Lime = 0xFF00FF00;
inline constexpr TAlphaColor Olive = 0xFF808000;
inline constexpr TAlphaColor Aqua = 0xFF00FFFF;
inline constexpr TAlphaColor Yellow = 0xFFFFFF00;
inline constexpr TAlphaColor Red = 0xFFFF0000;
inline constexpr TAlphaColor Teal = 0xFF008080;
inline constexpr TAlphaColor Fuchsia = 0xFFFF00FF;
inline constexpr TAlphaColor Purple = 0xFF800080;
inline constexpr TAlphaColor Silver = 0xFFC0C0C0;
inline constexpr TAlphaColor Gray = 0xFF808080;
inline constexpr TAlphaColor White = 0xFFFFFFFF;
}  // namespace TAlphaColors
