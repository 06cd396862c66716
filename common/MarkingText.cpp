// The marking table as text.
#include "common/MarkingText.h"

#include <QIODevice>

#include "common/FileReplace.h"
#include "common/Translations.h"

QStringList station_header() {
  // The columns are in the order station_cells gives its cells, so a change to one needs the same
  // change to the other.
  return {T_STATION, T_AROUND_CONE, T_IN_PATTERN, T_ARC_LENGTH, T_OUTER_X,
          T_OUTER_Y, T_INNER_X,     T_INNER_Y,    T_TAPE};
}

QStringList station_cells(const MarkStation& s, const NumberText& number) {
  // The station number is written as a plain integer; every other cell goes through `number`.
  return {QString::number(s.number), number(s.around),  number(s.pattern_angle),
          number(s.arc_length),      number(s.outer.x), number(s.outer.y),
          number(s.inner.x),         number(s.inner.y), number(s.tape)};
}

QStringList chord_header() { return {T_ALONG_CHORD, T_TO_OUTER_ARC, T_TO_INNER_SIDE}; }

QStringList chord_cells(const ChordOffset& o, const NumberText& number) {
  QString inner = number(o.inner);
  // In the table the straight edge is noted after the distance, while the CSV gives it a column of
  // its own.
  if (o.inner_kind == InnerBoundary::StraightEdge)
    inner += QStringLiteral(" (") + T_STRAIGHT_EDGE + QLatin1Char(')');
  return {number(o.x), number(o.outer), inner};
}

QChar csv_separator(const QString& decimal_point) {
  // A decimal comma would split numbers at a comma separator, so a semicolon is used instead: a
  // decimal point of "," gives ';'.
  return decimal_point.contains(QLatin1Char(',')) ? QLatin1Char(';') : QLatin1Char(',');
}

namespace {

// A field quoted when it holds the separator, a quote or a line break.
QString csv_field(QString s, QChar separator) {
  if (!s.contains(separator) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
      !s.contains(QLatin1Char('\r')))
    return s;
  // Quotes inside a field are doubled, so a"b is written as "a""b".
  s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QLatin1Char('"') + s + QLatin1Char('"');
}

void csv_line(QString& out, const QStringList& fields, QChar separator) {
  for (int i = 0; i < fields.size(); ++i) {
    if (i > 0) out += separator;
    out += csv_field(fields[i], separator);
  }
  out += QStringLiteral("\r\n");
}

}  // namespace

QString marking_csv(const std::vector<MarkStation>& stations,
                    const std::vector<ChordOffset>& offsets, const NumberText& number,
                    QChar separator) {
  QString out;
  csv_line(out, station_header(), separator);
  for (const MarkStation& s : stations) csv_line(out, station_cells(s, number), separator);
  // Without chord offsets the CSV ends after the station rows. Otherwise a blank line separates a
  // second table, which has an extra inner-side column.
  if (offsets.empty()) return out;
  out += QStringLiteral("\r\n");
  csv_line(out, chord_header() << T_INNER_SIDE, separator);
  for (const ChordOffset& o : offsets)
    csv_line(out,
             {number(o.x), number(o.outer), number(o.inner),
              o.inner_kind == InnerBoundary::StraightEdge ? T_STRAIGHT_EDGE : T_INNER_ARC},
             separator);
  return out;
}

bool save_marking_csv(const QString& path, const QString& csv, QString& error) {
  return replace_file(
      path,
      [&csv](QIODevice& out, QString&) {
        // A UTF-8 byte order mark goes ahead of the text. A failed write returns false with no
        // reason, so replace_file reports the device's own error.
        return out.write("\xEF\xBB\xBF") == 3 && out.write(csv.toUtf8()) >= 0;
      },
      error);
}
