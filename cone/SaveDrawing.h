// Writing one of the program's drawings for the cutting table, the same from the window and
// from the command line.
#pragma once

#include <string>

#include "cad/model/CadDrawModel.h"
#include "cone/Drawings.h"
#include "geom/CadCodes.h"

// Makes every file the canvas writes say its unit: a DXF header with $INSUNITS, the IGES
// global section's unit (millimetres when `metric`, else inches).
void declare_units(TCadDrawModel& canvas, bool metric);

// Writes the drawing in `type`; the result drawing without its dimensions (they are not part
// of what is cut). False, with the reason in `error`, when the file could not be written (a
// file that was there is then left as it was).
bool save_drawing(TCadDrawModel& canvas, DrawingCanvas which, CadFileType type,
                  const std::string& path, std::string& error);
