// How the program draws its two drawings: the colours (on the canvases, in the report and in
// every CAD file, whose colour codes come from them), the canvases' background, and the size
// of the window's canvases at its first size, from which the report scales the drawings where
// there is no window.
#pragma once

#include "cone/Drawings.h"

inline constexpr DrawingColors kDrawingColors{
    0xFFFFFFFF,  // pattern
    0xFF000000,  // sheet pattern
    0xFF77FFED,  // dimension
    0xFFB1FFB2,  // angle
    0xFFFF0000,  // overlap
};
inline constexpr TAlphaColor kDrawingBackground = 0xFF000000;

inline constexpr float kResultCanvasWidth = 426, kResultCanvasHeight = 371;
inline constexpr float kSheetCanvasWidth = 426, kSheetCanvasHeight = 375;
