// A spin box over a fixed list of values.
#include "app/StepSpinBox.h"

#include <algorithm>
#include <cmath>

StepSpinBox::StepSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
  // The value changes when editing ends, not on each keystroke.
  setKeyboardTracking(false);
  // A typed value is snapped when editing ends.
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    if (!values_.empty()) setValue(values_[static_cast<size_t>(nearest_index(value()))]);
  });
}

void StepSpinBox::set_values(std::vector<double> values) {
  values_ = std::move(values);
  // Sorting makes front and back the range limits. stepBy and stepEnabled count positions in this
  // ascending order; duplicate values are kept.
  std::sort(values_.begin(), values_.end());
  if (values_.empty()) return;
  setRange(values_.front(), values_.back());
  setValue(values_[static_cast<size_t>(nearest_index(value()))]);
}

// Linear scan over the list. Ties go to the lower index because the comparison is strict: in {1,
// 2, 4}, v = 3 gives index 1 (value 2). An empty list gives 0.
int StepSpinBox::nearest_index(double v) const {
  int best = 0;
  for (int i = 1; i < static_cast<int>(values_.size()); ++i)
    if (std::fabs(values_[static_cast<size_t>(i)] - v) <
        std::fabs(values_[static_cast<size_t>(best)] - v))
      best = i;
  return best;
}

void StepSpinBox::stepBy(int steps) {
  if (values_.empty()) {
    QDoubleSpinBox::stepBy(steps);
    return;
  }
  const int last = static_cast<int>(values_.size()) - 1;
  // Steps from the nearest entry and stays inside the list. In {1, 2, 4}, value 2.9 is nearest to
  // 2, so one step up gives 4.
  const int i = std::clamp(nearest_index(value()) + steps, 0, last);
  setValue(values_[static_cast<size_t>(i)]);
  selectAll();
}

void StepSpinBox::fixup(QString& input) const {
  QDoubleSpinBox::fixup(input);
  if (values_.empty()) return;
  bool ok = false;
  // The suffix is removed and the number is parsed in the widget's locale. Unreadable text falls
  // back to the current value before snapping.
  const double v = locale().toDouble(input.remove(suffix()).trimmed(), &ok);
  const double snapped = values_[static_cast<size_t>(nearest_index(ok ? v : value()))];
  input = textFromValue(snapped) + suffix();
}

// Each arrow is enabled only if the list has a value on that side of the current one.
QAbstractSpinBox::StepEnabled StepSpinBox::stepEnabled() const {
  if (values_.empty()) return QDoubleSpinBox::stepEnabled();
  const int i = nearest_index(value());
  StepEnabled e = StepNone;
  if (i > 0) e |= StepDownEnabled;
  if (i + 1 < static_cast<int>(values_.size())) e |= StepUpEnabled;
  return e;
}
