// The cone data file (.cone): the texts of one cone as the window's fields hold them, read and
// written under the same keys by the window (Open, Save Data) and the command line.
#pragma once

#include <QString>

#include "cone/CalculationState.h"

class IniFile;
class QLocale;

struct ConeData {
  QString part_number;
  bool half_cone = false;
  // The five dimensions, the overlap and the clearances are expressions, as typed.
  QString dia_a, dia_b, height, angle, length;
  QString sheet_width, sheet_height;  // plain numbers
  QString x_clearance, y_clearance, overlap;
  // The plate and the layout, as the file holds them (the words in English); an empty text
  // is a thin sheet in one piece laid out in rows.
  QString thickness, weld_gap;      // expressions, as typed
  QString measured_at;              // "Outside", "Mean" or "Inside"
  QString neutral_factor, density;  // plain numbers with a point
  QString pieces;                   // 1 to kMaxPieces
  QString fit_pieces;               // "1": the fewest pieces that fit the sheet
  QString nesting;                  // "Best" or "Rows"
};

inline constexpr char kConeDataSection[] = "Taperlay";

// One text of the cone and its key in the data file, in the order Save Data writes them.
struct ConeDataKey {
  const char* key;
  QString ConeData::*text;
};
inline constexpr ConeDataKey kConeDataKeys[] = {{"PartNumber", &ConeData::part_number},
                                                {"DiameterA", &ConeData::dia_a},
                                                {"DiameterB", &ConeData::dia_b},
                                                {"HeightF", &ConeData::height},
                                                {"Angle", &ConeData::angle},
                                                {"SideLength", &ConeData::length},
                                                {"SheetWidth", &ConeData::sheet_width},
                                                {"SheetHeight", &ConeData::sheet_height},
                                                {"XClearence", &ConeData::x_clearance},
                                                {"YClearence", &ConeData::y_clearance},
                                                {"Overlap", &ConeData::overlap}};
// The cone type: "HalfCone" or "FullCone", written after the part number.
inline constexpr char kConeTypeKey[] = "ConeType";

// The plate and layout keys, written after the others and only where they say more than the
// value a file without them means (or the file has them already): the file of a thin sheet in
// one piece laid out in rows is written as it was before these keys.
struct LayoutDataKey {
  const char* key;
  QString ConeData::*text;
  const char* plain;  // what a missing key means
};
inline constexpr LayoutDataKey kLayoutDataKeys[] = {
    {"Nesting", &ConeData::nesting, "Rows"},
    {"Thickness", &ConeData::thickness, ""},
    {"MeasuredAt", &ConeData::measured_at, "Mean"},
    {"NeutralFactor", &ConeData::neutral_factor, "0.5"},
    {"WeldGap", &ConeData::weld_gap, ""},
    {"Pieces", &ConeData::pieces, "1"},
    {"FitPieces", &ConeData::fit_pieces, "0"},
    {"Density", &ConeData::density, "7.85"}};
inline constexpr char kBestNestingValue[] = "Best";
inline constexpr char kRowsNestingValue[] = "Rows";

// Where the thickness was measured, from the file's word (any case); Mean for anything else.
MeasuredAt measured_at_value(const QString& text);
// The file's word for it.
QString measured_at_text(MeasuredAt at);
// The plate settings of the texts beyond the two expressions (thickness and weld gap, which
// the caller evaluates): where measured, the neutral factor (0.5 unless 0 to 1), the pieces
// (1 unless 1 to kMaxPieces), fitting, and the density (`fallback` unless above 0). Values
// that are not numbers read as a file without them.
PlateInput plate_settings(const ConeData& data, double fallback_density);
// Whether the texts ask for the best nesting.
bool best_nesting_value(const QString& text);

// Reads a data file. False, with the reason in `why` and `data` unchanged, when the file does
// not exist, cannot be read or holds no [Taperlay] section; a key that is missing reads empty.
bool read_cone_data(const QString& path, ConeData& data, QString& why);
// Puts every key of `data` into the file's section (the file is written by its UpdateFile):
// the plate and layout keys as kLayoutDataKeys says.
void write_cone_data(IniFile& file, const ConeData& data);

// A sheet size as the window reads it: a plain number (not an expression) in `locale`, or
// with a point as the separator; 0 when it is neither, or not finite.
double sheet_size_value(const QString& text, const QLocale& locale);
