// The marking table as text, in the window's language and number format: the cells of the
// Marking tab, the printed report and the exported CSV file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "cone/Marking.h"

using NumberText = std::function<QString(double)>;

QStringList station_header();
QStringList station_cells(const MarkStation& s, const NumberText& number);

// The offsets from the chord; on the straight edge the inner cell says so.
QStringList chord_header();
QStringList chord_cells(const ChordOffset& o, const NumberText& number);

// The list separator of a CSV file for numbers written with `decimal_point`: a comma, or a
// semicolon where the comma is the decimal separator.
QChar csv_separator(const QString& decimal_point);

// Both tables, each with its header row, separated by an empty line; numbers stay numbers
// (the chord table says in a column of its own where the inner side is the straight edge).
// Lines end in CR LF, as spreadsheet programs write them.
QString marking_csv(const std::vector<MarkStation>& stations,
                    const std::vector<ChordOffset>& offsets, const NumberText& number,
                    QChar separator);

// Writes the CSV text to `path` as UTF-8 with a byte order mark (so that spreadsheet programs
// take it for UTF-8), whole or not at all. False with the reason.
bool save_marking_csv(const QString& path, const QString& csv, QString& error);
