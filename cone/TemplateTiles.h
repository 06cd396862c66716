// A piece at full size over pages of paper: the grid of overlapping tiles, which of them carry
// part of the piece, their labels and the alignment crosses in the overlaps.
//
// Model coordinates are the result drawing's (y up), in millimetres; a page shows the tile
// whose top-left corner is (left, top) and extends page_width to the right and page_height
// down.
#pragma once

#include <string>
#include <vector>

#include "cone/Marking.h"
#include "geom/CadDrawTypes.h"

inline constexpr double kTemplateOverlap = 10;  // mm shared by neighbouring tiles
inline constexpr int kMaxTemplatePages = 500;
// The printable area must hold the 100 mm scale bar with room beside it.
inline constexpr double kMinTemplatePage = 120;

struct TemplateTile {
  int row = 0, column = 0;  // from the top-left tile, counted from 0
  std::string label;        // "B3": the row's letter(s), the column's number from 1
  double left = 0, top = 0;
  // Whether the page is printed: the piece touches the tile's own part (see own_part).
  bool printed = false;
};

struct ModelBounds {
  double left = 0, bottom = 0, right = 0, top = 0;
};

struct TemplateLayout {
  double page_width = 0, page_height = 0, overlap = 0;
  int rows = 0, columns = 0;
  double left = 0, top = 0;         // the grid's top-left corner
  ModelBounds piece;                // the piece's bounding box
  std::vector<TemplateTile> tiles;  // row by row, from the top

  double step_x() const { return page_width - overlap; }
  double step_y() const { return page_height - overlap; }
  const TemplateTile& tile(int row, int column) const { return tiles[row * columns + column]; }
  // The part of a tile that no neighbour shows: the tile less the near half of each overlap
  // it shares. The own parts cover the grid without gaps, so every point of the piece is on
  // the page whose own part holds it; a page whose own part the piece misses shows nothing
  // that its neighbours do not show as well, and is not printed.
  ModelBounds own_part(const TemplateTile& t) const;
  int printed_count() const;
  // The printed tiles in printing order (row by row).
  std::vector<const TemplateTile*> printed() const;
};

// "A" to "Z", then "AA", "AB" ... for the row; the column's number from 1.
std::string tile_label(int row, int column);

// The piece's bounding box: its corners and the arcs' extreme points.
ModelBounds piece_bounds(const PieceOutline& piece);

// Whether any of the piece lies in the rectangle (its edges included).
bool piece_touches(const PieceOutline& piece, const ModelBounds& box);

// The grid of tiles of a printable area page_width x page_height, centred on the piece; a
// tile is printed when the piece touches its own part.
// False, with the reason in `message`, when the page is smaller than kMinTemplatePage either
// way or when more than kMaxTemplatePages tiles would be printed.
bool lay_out_template(const PieceOutline& piece, double page_width, double page_height,
                      double overlap, TemplateLayout& layout, std::string& message);

// The alignment crosses of a tile: in the middle of each overlap it shares with a printed
// neighbour (left, right, above, below), two along the overlap. A neighbour computes the same
// points, so laid at their offsets the two pages' crosses coincide.
std::vector<TDPoint> alignment_crosses(const TemplateLayout& layout, const TemplateTile& tile);
