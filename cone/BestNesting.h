// The "best" sheet layout: several families of layouts built with the patterns' true
// geometry, each checked by the exact checks of NestingGeometry.h, the one that places most
// kept. Today's grid is one of the families, so the best never places fewer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cone/CalculationState.h"
#include "cone/Nesting.h"
#include "cone/NestingGeometry.h"

class TCadCalc;

namespace nesting {

// Layouts of up to this many patterns are built pattern by pattern and checked whole; larger
// ones are counted by arithmetic on a lattice whose cell was checked with all its neighbours.
inline constexpr int64_t kBuildLimit = 50000;

// A periodic layout: a motif of one or two patterns repeated along a row at `period`, rows
// stacked at `rise`, each row moved along by period * shift_num / shift_den from the one
// below (a brick bond when that is 1/2).
struct Lattice {
  std::vector<Placement> motif;
  double period = 0, rise = 0;
  int shift_num = 0, shift_den = 1;
  std::string family;
  // Patterns per unit of area.
  double density() const;
};

// One sheet's layout, in the sheet's own frame: x from 0 (left) to the width, y from 0
// (bottom) to the height.
struct SheetLayout {
  int64_t count = 0;
  std::string family;  // "grid", "rows", "alternating rows", ... ("+ fill" when filled)
  // Every pattern when `complete`; otherwise (a huge sheet) the first kMaxPatternsDrawn.
  std::vector<Placement> placements;
  bool complete = true;
  Box used;  // the patterns' bounding box
};

// The best layouts of both sheet orientations: as entered and turned by 90 degrees.
struct BestLayouts {
  SheetLayout upright, turned;
  bool stopped = false;  // the search was stopped through the progress callback
};

// Told the fraction of the search done (0 to 1); returning false stops the search.
using Progress = std::function<bool(double)>;

// The lattices of the families for this pattern and these clearances, independent of the
// sheet: rows of the pattern upright and turned by 90 degrees, as they are and with every
// other pattern turned by 180 degrees, rows stacked straight or shifted, each at the least
// period and rise that the exact checks allow.
std::vector<Lattice> find_lattices(const PatternChecker& check, const Progress& progress = {});

// Whether every pattern of the lattice is apart from every other (the motif's patterns
// against all their neighbours).
bool lattice_valid(const Lattice& lattice, const PatternChecker& check);

// Today's grid on a sheet, in the sheet's frame.
SheetLayout grid_layout(const PatternGeometry& g, double sheet_width, double sheet_height,
                        TCadCalc& calc);

// The best layout on one sheet from the grid and the lattices, the leftover edges filled
// bottom-left with single patterns turned by any multiple of 90 degrees.
SheetLayout best_sheet_layout(const PatternGeometry& g, const PatternChecker& check,
                              const std::vector<Lattice>& lattices, double sheet_width,
                              double sheet_height, TCadCalc& calc, const Progress& progress = {});

// Both sheets of a solved cone (the sheet size and clearances of `state`). Clearances
// below 0 or a pattern the exact geometry cannot take give today's grid.
BestLayouts best_layouts(const CalculationState& state, TCadCalc& calc,
                         const Progress& progress = {});

// Every pattern inside the sheet and apart from every other, by the exact checks.
bool layout_valid(const PatternChecker& check, const std::vector<Placement>& placements,
                  double sheet_width, double sheet_height);

// The area of one pattern as cut: the sector between the arcs with an overlap's strips added
// or a weld gap's taken off.
double piece_area(const CalculationState& state);

// The share of the sheet the patterns take: true area (overlap strips included) times the
// count over the sheet's area; 0 without a sheet.
double sheet_yield(const CalculationState& state, int64_t count, double sheet_width,
                   double sheet_height);

}  // namespace nesting
