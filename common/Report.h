// The printed report of one cone: the first page (the dimensions, the flat pattern's values,
// the result drawing and, with a sheet size, the counts and the sheet drawing) and the
// marking table on the pages after it. The window's Print and the command line's --pdf both
// paint it from the values they hold, so that both print the same.
#pragma once

#include <QList>
#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "cone/CalculationState.h"
#include "cone/FlatPattern.h"
#include "cone/Marking.h"

class QPagedPaintDevice;
class QPainter;
class TCadDrawModel;

// The marking table's pages, as texts.
struct MarkingPages {
  QString title, step_line, origin_line;
  QStringList station_header;
  QList<QStringList> station_rows;
  QString chord_title, chord_step_line;  // both empty without chord offsets
  QStringList chord_header;
  QList<QStringList> chord_rows;
};

// The texts of the report, as the window shows them.
struct ReportContent {
  QString date;
  QString dia_a, dia_b, height, angle, length;  // typed ones as typed, calculated ones formatted
  bool half_cone = false;
  QString part_number;
  QString large_radius, small_radius, angle_a, width_x, height_y, inner_chord;
  QStringList plate_row;  // one text per column; empty for a thin sheet
  QString weight_line;    // empty for a thin sheet
  QString pieces_line;    // empty for one piece or a half cone
  QString weld_gap_line;  // empty without a weld gap
  QString sheet_line;     // empty without a sheet size: then neither it nor the sheet is printed
  std::optional<MarkingPages> marking;
};

// A number as the program shows it (at most four decimals) with the locale's separator.
QString shown_number(double x, const QLocale& locale = QLocale());
// Today's date as the report prints it.
QString report_date();
// The sheet line: both layouts with their counts, the sizes as typed.
QString report_sheet_line(const QString& sheet_width, const QString& sheet_height,
                          int64_t count_upright, int64_t count_turned);
// The mark step as its spin box shows it ("15.0 °").
QString mark_step_text(double step, const QLocale& locale = QLocale());
// The marking table's pages in the language texts of the program; chord rows may be empty.
MarkingPages marking_pages(const QString& part_number, double mark_step, double chord_step,
                           const std::vector<MarkStation>& stations,
                           const std::vector<ChordOffset>& chords,
                           const QLocale& locale = QLocale());

// Paints the report onto `painter`, which paints on `device` (an open printer or PDF
// writer); `page` is the printable area in device pixels. The two canvases give the result
// and sheet drawings as their views show them. False when a further page could not be begun.
bool paint_report(QPainter& painter, QPagedPaintDevice& device, QSizeF page,
                  const ReportContent& content, TCadDrawModel& result, TCadDrawModel& sheet);
