// An arc as the straight strokes that draw it where no native arc can: in the rotated
// views and on the printed page.
#pragma once

#include <vector>

#include "cad/model/CadDrawSettings.h"
#include "geom/CadDrawTypes.h"

// The points of the stroked arc, first to last, in model coordinates: the arc of centre
// (cx, cy, cz) and radius r from start_angle to end_angle (degrees, counter-clockwise) in the
// plane of `view` (1 to 4 the settings' arc views; -1, -2, -3 the x-y, x-z and y-z planes).
// The number of strokes follows the arc's length in pixels of the current window, 10 to 360.
// Empty for a view that has no plane.
std::vector<TDPoint> arc_stroke_points(const TSettings& settings, double cx, double cy, double cz,
                                       double r, double start_angle, double end_angle,
                                       int32_t view);
