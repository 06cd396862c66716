// Marking a pattern out by hand: the piece's outline, stations around the cone measured from
// the outer chord, and offsets square to that chord.
//
// The marking frame: the origin is the middle of the outer chord (the straight line between
// the piece's two outer corners as cut, overlap included); X runs along the chord from the
// seam's end (negative X) to the far end, Y is square to it, positive toward the outer arc.
// The seam is the left straight edge of the result drawing, so X is the drawing's x and Y the
// drawing's y less the chord's height above the apex.
#pragma once

#include <string>
#include <vector>

#include "cone/CalculationState.h"
#include "geom/CadDrawTypes.h"

// The steps the station table offers, in degrees around the cone.
inline constexpr double kMarkSteps[] = {5, 7.5, 10, 15, 22.5, 30, 45};
inline constexpr double kDefaultMarkStep = 15;
inline constexpr double kDefaultChordStep = 100;
// More rows than this make the chord table useless on the shop floor.
inline constexpr int kMaxChordOffsets = 1000;

// The piece as it is cut, in the result drawing's frame: the apex at the origin, the pattern
// symmetric about +Y.
struct PieceOutline {
  double outer_radius = 0, inner_radius = 0;
  double sector = 0;  // degrees of the pattern between the seam lines (no overlap)
  double around = 0;  // degrees around the cone that the piece covers (360 or 180)
  // How far each straight edge lies outside its seam line: the overlap strip's width, less
  // half the weld gap (below 0 when the edge lies inside the sector).
  double edge_offset = 0;
  // The right-hand corners as cut (on the offset edge when there is an overlap or a gap);
  // the left-hand ones are their mirror images.
  TDPoint outer_corner, inner_corner;

  // Height of the outer chord above the apex.
  double chord_y() const { return outer_corner.y; }
  double chord_length() const { return 2 * outer_corner.x; }
  // Half the angles, in degrees from +Y, that the outer and inner arcs span.
  double outer_half_span() const;
  double inner_half_span() const;
  // Whether a point of the drawing's frame lies on the piece (its boundary included).
  bool contains(double x, double y) const;
};

// The outline of the solved pattern (one piece: the half cone's half or the full cone).
PieceOutline piece_outline(const CalculationState& st);

struct MarkPoint {
  double x = 0, y = 0;
};

// One station around the cone.
struct MarkStation {
  int number = 0;
  double around = 0;         // degrees around the cone from the seam
  double pattern_angle = 0;  // degrees in the pattern from the seam line
  double arc_length = 0;     // along the outer arc from the seam
  MarkPoint outer, inner;    // in the marking frame
  double tape = 0;           // straight from the seam's outer corner to the outer point
};

// What the offset to the inner side ends on.
enum class InnerBoundary { Arc, StraightEdge };

// One offset square to the outer chord.
struct ChordOffset {
  double x = 0;      // along the chord from its middle
  double outer = 0;  // Y of the outer arc
  double inner = 0;  // Y of the first boundary below the outer arc
  InnerBoundary inner_kind = InnerBoundary::Arc;
};

// Stations every `step` degrees around the cone from the seam (number 0) to the far edge,
// which always gets a station. An empty list for a step that is not positive.
std::vector<MarkStation> marking_stations(const PieceOutline& piece, double step);

// Offsets every `step` along the chord, from its middle both ways, and at its two ends, in
// order from the seam's end. False, with the reason in `message`, for a step that is not
// positive or that would give more than kMaxChordOffsets rows.
bool chord_offsets(const PieceOutline& piece, double step, std::vector<ChordOffset>& offsets,
                   std::string& message);

// The roll lines: from each station's outer point to its inner point, in the drawing's frame,
// for the stations strictly between the seam and the far edge.
std::vector<TDLine> roll_lines(const PieceOutline& piece, double step);
