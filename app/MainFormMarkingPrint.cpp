// TMainForm: the marking table on the printed report, on the pages after the first.
#include <QDoubleSpinBox>
#include <QLineEdit>

#include "app/MainForm.h"
#include "app/StepSpinBox.h"
#include "common/Report.h"

std::optional<MarkingPages> TMainForm::report_marking_pages() const {
  if (!has_pattern || station_rows.empty()) return std::nullopt;
  return marking_pages(PartNumber->text(), MarkStep->value(), ChordStep->value(), station_rows,
                       chord_rows, locale());
}
