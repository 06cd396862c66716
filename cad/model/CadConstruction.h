// AddElement and ExtendExtents: the one way into an element collection, and the extents rule.
#pragma once

#include "geom/CadCodes.h"

#include <cstdint>
#include <string>
#include <variant>

#include "cad/model/CadDrawSettings.h"
#include "geom/CadElements.h"

// Coordinates accepted by AddElement.
inline constexpr double kMaxElementCoord = 1E9;
// Arcs whose start and end angle differ by less than this become full circles.
inline constexpr double kFullCircleTolerance = 0.0001;
// Layer given to an element whose layer is outside 1 to 254.
inline constexpr int32_t kFallbackLayer = 252;
// Drawing extents never reach beyond this.
inline constexpr double kExtentsLimit = 10000;

// A text element takes the text; every other element takes the initial Highlight.
using TTextOrHighlight = std::variant<intptr_t, std::string>;

// Appends one element to Elements and widens the extents in Settings. Returns the index of
// the new element, or 0 when the coordinates are rejected and nothing is added; note that
// the first element of a collection also has index 0.
// Rejected: points, lines, arcs and circles whose x, y (and for the last three c4) lie
// outside +-1E9, and any element with a coordinate that is not finite, so that such
// values never reach the drawing. A z (c3) outside +-1E9 becomes 0. Type 15 (candle)
// skips the range check but not the finiteness check.
int32_t AddElement(TElements& Elements, TSettings& Settings, int32_t Etype, TAlphaColor LineColor,
                   double c1, double c2, double c3, double c4, double c5, double c6,
                   TAlphaColor FillColor, int32_t linetype, int32_t layer,
                   const TTextOrHighlight& TextOrHighlight, int32_t view);

// Whether AddElement widens the extents now, or leaves them to a reader that calls
// RecomputeExtents once it has read every element (the extents come out the same).
enum class ExtentsUpdate { Now, Later };
int32_t AddElement(TElements& Elements, TSettings& Settings, int32_t Etype, TAlphaColor LineColor,
                   double c1, double c2, double c3, double c4, double c5, double c6,
                   TAlphaColor FillColor, int32_t linetype, int32_t layer,
                   const TTextOrHighlight& TextOrHighlight, int32_t view, ExtentsUpdate Extents);

// Widens Settings' x and y extents by a point, line or arc element (other types do not
// count) and keeps them within +-10000.
void ExtendExtents(TSettings& Settings, const TElement& Element);

// The drawing extents recomputed from the non-deleted elements on visible layers; an empty
// drawing leaves min 9000 and max -9000.
void RecomputeExtents(const TElements& Elements, TSettings& Settings);
