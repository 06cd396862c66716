// The cone data file (.cone): the texts of one cone as the window's fields hold them, read and
// written under the same keys by the window (Open, Save Data) and the command line.
#pragma once

#include <QString>

class IniFile;
class QLocale;

struct ConeData {
  QString part_number;
  bool half_cone = false;
  // The five dimensions, the overlap and the clearances are expressions, as typed.
  QString dia_a, dia_b, height, angle, length;
  QString sheet_width, sheet_height;  // plain numbers
  QString x_clearance, y_clearance, overlap;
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

// Reads a data file. False, with the reason in `why` and `data` unchanged, when the file does
// not exist, cannot be read or holds no [Taperlay] section; a key that is missing reads empty.
bool read_cone_data(const QString& path, ConeData& data, QString& why);
// The first setting of the window that the data file holds beyond a thin sheet in one piece
// laid out in rows ("a plate thickness (Thickness)", ...), or an empty text.
QString window_only_setting(const QString& path);

// Puts every key of `data` into the file's section (the file is written by its UpdateFile).
void write_cone_data(IniFile& file, const ConeData& data);

// A sheet size as the window reads it: a plain number (not an expression) in `locale`, or
// with a point as the separator; 0 when it is neither, or not finite.
double sheet_size_value(const QString& text, const QLocale& locale);
