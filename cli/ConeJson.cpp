// The JSON of a cone.
#include "cli/ConeJson.h"

#include <charconv>
#include <cmath>

#include "cli/ConeSolve.h"
#include "common/ConeData.h"
#include "common/PlateText.h"
#include "common/Report.h"
#include "cone/BestNesting.h"

// Doubles go through json_number, so NaN or infinity becomes null.
JsonObject& JsonObject::add(std::string_view key, double value) {
  begin(key);
  body_ += json_number(value);
  return *this;
}

// Integers are written exactly, with std::to_string.
JsonObject& JsonObject::add(std::string_view key, int64_t value) {
  begin(key);
  body_ += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::add(std::string_view key, const QString& value) {
  begin(key);
  body_ += json_string(value.toStdString());
  return *this;
}

// The strings become a JSON array, separated by ", "; an empty list gives [].
JsonObject& JsonObject::add(std::string_view key, const QStringList& values) {
  begin(key);
  body_ += '[';
  for (qsizetype i = 0; i < values.size(); ++i) {
    if (i > 0) body_ += ", ";
    body_ += json_string(values[i].toStdString());
  }
  body_ += ']';
  return *this;
}

// The nested object's text goes in unchanged, so objects nest to any depth.
JsonObject& JsonObject::add(std::string_view key, const JsonObject& value) {
  begin(key);
  body_ += value.text();
  return *this;
}

// A comma comes before each key except the first, which is found by `body_` still being empty.
// Each call appends; no key is checked against the earlier ones.
void JsonObject::begin(std::string_view key) {
  if (!body_.empty()) body_ += ", ";
  body_ += json_string(key);
  body_ += ": ";
}

// The text is escaped byte by byte. Bytes from 0x80 up pass through unchanged, so UTF-8 sequences
// survive whole. Quote, backslash, newline, return and tab get short escapes.
std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          // Eight bytes hold the backslash, u, four hex digits and the terminating NUL.
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity, so such values become null.
std::string json_number(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[32];
  // std::to_chars without a format writes the shortest text that reads back as the same double,
  // e.g. 0.1 gives "0.1" and 100.0 gives "100". 32 bytes are more than that text needs.
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

namespace {

// The dimensions the calculation took as given, always in this order: A, B, height, angle, length.
QStringList given(const CalculationState& s) {
  QStringList g;
  if (s.used_dia_a) g << QStringLiteral("A");
  if (s.used_dia_b) g << QStringLiteral("B");
  if (s.used_height) g << QStringLiteral("height");
  if (s.used_angle) g << QStringLiteral("angle");
  if (s.used_length) g << QStringLiteral("length");
  return g;
}

// The yield is the share of the sheet the pieces cover. E.g. 3 pieces of area 0.5 on a sheet of
// area 2 give 0.75.
JsonObject layout(int64_t count, double area, double sheet_area, const std::string& family) {
  return JsonObject()
      .add("count", count)
      .add("yield", static_cast<double>(count) * area / sheet_area)
      .add("family", QString::fromStdString(family));
}

}  // namespace

JsonObject cone_json(const SolvedCone& cone) {
  const CalculationState& s = cone.state;
  JsonObject json;
  // The "part" key is left out when there is no part number.
  if (!cone.texts.part_number.isEmpty()) json.add("part", cone.texts.part_number);
  JsonObject c;
  c.add("type", QString::fromLatin1(cone.texts.half_cone ? "half" : "full"))
      .add("A", s.dia_a)
      .add("B", s.dia_b)
      .add("height", s.cone_height)
      .add("angle", s.cone_angle)
      .add("length", s.side_length)
      .add("overlap", s.overlap);
  // The plate's keys only for a plate: a thin sheet has no thickness, no neutral surface of
  // its own and no weight.
  if (s.plate.thickness > 0)
    c.add("thickness", s.plate.thickness)
        .add("measured", measured_at_text(s.plate.measured_at).toLower())
        .add("neutral_factor", s.plate.neutral_factor)
        .add("neutral_A", s.neutral_a)
        .add("neutral_B", s.neutral_b)
        .add("density", s.plate.density);
  if (s.plate.weld_gap > 0) c.add("weld_gap", s.plate.weld_gap);
  json.add("cone", c.add("given", given(s)));
  // One piece's area, used both for the pattern and for each layout's yield.
  const double area = nesting::piece_area(s);
  json.add("pattern", JsonObject()
                          .add("large_radius", s.large_radius)
                          .add("small_radius", s.small_radius)
                          .add("angle", s.flat_angle)
                          .add("width", shown_pattern_width(s))
                          .add("height", shown_pattern_height(s))
                          .add("inner_chord", s.inner_chord)
                          .add("area", area)
                          .add("pieces", static_cast<int64_t>(s.pieces)));
  // One whole cone in kilograms (also for dimensions in inches): only a plate with a
  // thickness has a weight.
  if (s.plate.thickness > 0) json.add("weight", weight_in_kg(s, cone.settings.metric_units));
  // The sheet block appears only when both sizes are positive, which also keeps the yield's
  // divisor above zero.
  if (s.sheet_width > 0 && s.sheet_height > 0) {
    const double sheet_area = s.sheet_width * s.sheet_height;
    JsonObject sheet;
    sheet.add("width", s.sheet_width)
        .add("height", s.sheet_height)
        .add("clearance_x", s.x_clearance)
        .add("clearance_y", s.y_clearance)
        .add("nesting", QString::fromLatin1(cone.best ? "best" : "rows"))
        .add("as_entered", layout(s.count_upright, area, sheet_area,
                                  cone.best ? cone.best->upright.family : "grid"));
    // On a square sheet, turning changes nothing, so "turned" is left out.
    if (s.sheet_width != s.sheet_height)
      sheet.add("turned", layout(s.count_turned, area, sheet_area,
                                 cone.best ? cone.best->turned.family : "grid"));
    json.add("sheet", sheet);
  }
  return json;
}

// The refusal object has the part number when one is known, then the message under "error".
JsonObject refusal_json(const QString& part_number, const QString& message) {
  JsonObject json;
  if (!part_number.isEmpty()) json.add("part", part_number);
  return json.add("error", message);
}
