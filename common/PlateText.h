// The plate's results as the window, the printed report and the command line show them: the
// neutral diameters, the weight of one cone and the plate and pieces lines of the report.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "cone/CalculationState.h"

// The weight of one cone in kilograms, or in pounds when the dimensions are inches (the
// neutral area times the thickness is then in cubic inches).
double shown_weight(const CalculationState& state, bool metric_units);
// The weight of one cone in kilograms, whatever the unit of the dimensions.
double weight_in_kg(const CalculationState& state, bool metric_units);
// "kg" or "lb".
QString weight_unit(bool metric_units);

// "Mean Dia: 988.2075 / 488.2075", empty without a thickness.
QString neutral_text(const CalculationState& state, const QLocale& locale = QLocale::c());
// "Weight: 123.4 kg", empty without a thickness.
QString weight_text(const CalculationState& state, bool metric_units,
                    const QLocale& locale = QLocale::c());
// The report's plate row, one text per column: the thickness with where it was measured and
// the neutral factor, and the two neutral diameters; empty for a thin sheet.
QStringList plate_report_row(const CalculationState& state, const QLocale& locale = QLocale());
// "Weld Gap: 3", empty without a gap.
QString weld_gap_report_line(const CalculationState& state, const QLocale& locale = QLocale());
// "Pieces: 3" for a cone cut in more than one piece (not a half cone, which the report names
// already); empty otherwise.
QString pieces_report_line(const CalculationState& state, bool half_cone);
