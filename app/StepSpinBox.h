// A spin box for a number out of a fixed list: the arrows step through the list, and a value
// typed in is taken as the nearest one of the list.
#pragma once

#include <QDoubleSpinBox>
#include <vector>

class StepSpinBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  explicit StepSpinBox(QWidget* parent = nullptr);

  // The values offered, in ascending order; the current value moves to the nearest one.
  void set_values(std::vector<double> values);
  const std::vector<double>& values() const { return values_; }

  void stepBy(int steps) override;
  void fixup(QString& input) const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int nearest_index(double v) const;
  std::vector<double> values_;
};
