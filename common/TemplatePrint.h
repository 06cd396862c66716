// Painting the full-size template: a map of the tiles, then one page per printed tile with the
// piece at 1:1, its label, cut marks, alignment crosses and a 100 mm scale bar.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "cone/Marking.h"
#include "cone/TemplateTiles.h"
#include "geom/CadDrawTypes.h"

class QPainter;
class QPagedPaintDevice;

// Where every page carries its scale bar: millimetres from the printable area's top-left.
inline constexpr double kScaleBarLeft = 15, kScaleBarTop = 15;
inline constexpr double kScaleBarLength = 100, kScaleBarHeight = 2;
// The alignment crosses' colour (a pure blue, easy to tell from the pattern's black).
inline const QColor kCrossColor{0, 0, 255};

struct TemplateTexts {
  QString title;        // "Full-size template"
  QString how_to;       // how to print, check and join the pages
  QString part_number;  // "Part Number: A-17", or empty
  QString pages;        // "Pages"
};

// The texts in the program's language, with the part number (none when empty).
TemplateTexts template_texts(const QString& part_number);

// Paints the map and the tiles on the device's open document (a printer or a PDF writer of
// `resolution` dots per inch), starting on its current page. False when the device refused a
// new page (the document is then incomplete).
bool paint_template(QPainter& painter, QPagedPaintDevice& device, double resolution,
                    const TemplateLayout& layout, const PieceOutline& piece,
                    const std::vector<TDLine>& roll_lines, const TemplateTexts& texts);
