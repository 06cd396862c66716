// The results of a cone as JSON: one object per cone, on one line (JSON Lines in batch mode).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>

#include "cone/CalculationState.h"

struct SolvedCone;

// A JSON object built key by key, in the order added; numbers keep their full precision
// (the shortest text that reads back as the same double).
class JsonObject {
 public:
  JsonObject& add(std::string_view key, double value);
  JsonObject& add(std::string_view key, int64_t value);
  JsonObject& add(std::string_view key, const QString& value);
  JsonObject& add(std::string_view key, const QStringList& values);
  JsonObject& add(std::string_view key, const JsonObject& value);
  std::string text() const { return "{" + body_ + "}"; }

 private:
  void begin(std::string_view key);
  std::string body_;
};

std::string json_string(std::string_view utf8);
// A number as JSON writes it; one that is not finite (never a result of a solved cone) is
// written as null.
std::string json_number(double value);

// {"part", "cone", "pattern", "sheet"}; the part number and the sheet are left out when there
// are none, and so is the turned layout of a square sheet, which is the one as entered.
JsonObject cone_json(const SolvedCone& cone);
// {"part", "error"} of a cone that was refused, or of a data file that could not be read.
JsonObject refusal_json(const QString& part_number, const QString& message);
