// Texts of the plate's results.
#include "common/PlateText.h"

#include "common/ConeData.h"
#include "common/Report.h"

namespace {

// Pounds per kilogram, and the cubic decimetres of a cubic inch.
constexpr double kPoundsPerKg = 2.20462262185;
constexpr double kCubicInchInDm3 = 0.016387064;

}  // namespace

// The 1e6 undoes the millimetre step inside weight_kg, which leaves the density times the volume
// in cubic inches; the factor then turns cubic inches into cubic decimetres. For example, a
// weight_kg of 0.002 gives 0.002 × 1e6 × 0.016387064 ≈ 32.77 kg.
double weight_in_kg(const CalculationState& state, bool metric_units) {
  // weight_kg takes the dimensions as millimetres: for inches, cubic inches to dm³ instead.
  return metric_units ? state.weight_kg : state.weight_kg * 1e6 * kCubicInchInDm3;
}

// Pounds come only with inch dimensions and are taken from the kilograms above, so 10 kg shows as
// about 22.05 lb; metric input shows the kilograms unchanged.
double shown_weight(const CalculationState& state, bool metric_units) {
  const double kg = weight_in_kg(state, metric_units);
  return metric_units ? kg : kg * kPoundsPerKg;
}

QString weight_unit(bool metric_units) {
  return metric_units ? QStringLiteral("kg") : QStringLiteral("lb");
}

QString neutral_text(const CalculationState& state, const QLocale& locale) {
  // The negated comparison also gives the empty text for a thickness that is zero, negative or
  // NaN; weight_text and plate_report_row use the same test.
  if (!(state.plate.thickness > 0)) return {};
  return QStringLiteral("Mean Dia: ") + shown_number(state.neutral_a, locale) +
         QStringLiteral(" / ") + shown_number(state.neutral_b, locale);
}

QString weight_text(const CalculationState& state, bool metric_units, const QLocale& locale) {
  if (!(state.plate.thickness > 0)) return {};
  return QStringLiteral("Weight: ") + shown_number(shown_weight(state, metric_units), locale) +
         QLatin1Char(' ') + weight_unit(metric_units);
}

QStringList plate_report_row(const CalculationState& state, const QLocale& locale) {
  const PlateInput& p = state.plate;
  if (!(p.thickness > 0)) return {};
  return {QStringLiteral("Plate: ") + shown_number(p.thickness, locale) + QStringLiteral(" (") +
              measured_at_text(p.measured_at) + QStringLiteral(", K ") +
              shown_number(p.neutral_factor, locale) + QLatin1Char(')'),
          QStringLiteral("Mean Dia A: ") + shown_number(state.neutral_a, locale),
          QStringLiteral("Mean Dia B: ") + shown_number(state.neutral_b, locale)};
}

QString weld_gap_report_line(const CalculationState& state, const QLocale& locale) {
  if (!(state.plate.weld_gap > 0)) return {};
  return QStringLiteral("Weld Gap: ") + shown_number(state.plate.weld_gap, locale);
}

QString pieces_report_line(const CalculationState& state, bool half_cone) {
  // Zero and one piece both give the empty line, and so does any half cone, whatever its piece
  // count.
  if (half_cone || state.pieces <= 1) return {};
  return QStringLiteral("Pieces: ") + QString::number(state.pieces);
}
