// TMainForm: the plate (thickness, where it is measured, weld gap) and the pieces.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "app/MainForm.h"
#include "common/PlateText.h"
#include "cone/NumberFormat.h"

namespace {

// Creates a right-aligned label 22 pixels high at the given place. The label's object name lets it
// be found by name, and the parent widget owns it.
QLabel* small_label(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, 22);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

// HalfCone must already exist when this runs, because its toggled signal is connected here. The
// spin box and the check box then follow the half-cone choice from then on.
void TMainForm::build_pieces_row(QWidget* group, int y) {
  PiecesLabel = small_label(group, "PiecesLabel", "Pieces:", 0, y, 44);
  Pieces = new QSpinBox(group);
  Pieces->setObjectName(QStringLiteral("Pieces"));
  Pieces->setGeometry(47, y, 44, 22);
  // At least one piece; the spin box itself keeps a value inside 1..kMaxPieces.
  Pieces->setRange(1, kMaxPieces);
  Pieces->setValue(1);
  FitPieces = new QCheckBox(QStringLiteral("Fit to sheet"), group);
  FitPieces->setObjectName(QStringLiteral("FitPieces"));
  FitPieces->setGeometry(95, y, 96, 22);
  // A half cone is two pieces: the box shows it and cannot be changed; the full cone gets
  // back the count it had.
  connect(HalfCone, &QRadioButton::toggled, this, [this](bool half) {
    if (half) {
      // Remembers the full-cone count so that switching back restores it. For example, 5 pieces,
      // then half (2), then full again gives 5.
      pieces_before_half_ = Pieces->value();
      Pieces->setValue(2);
    } else {
      Pieces->setValue(pieces_before_half_);
    }
    // The count is editable only when neither the half cone nor "Fit to sheet" applies. The
    // FitPieces handler tests the same two conditions, so the result does not depend on which box
    // was toggled last.
    Pieces->setEnabled(!half && !FitPieces->isChecked());
    FitPieces->setEnabled(!half);
  });
  // Fit to sheet takes the count out of the user's hands, unless the half cone has already done
  // so.
  connect(FitPieces, &QCheckBox::toggled, this,
          [this](bool fit) { Pieces->setEnabled(!fit && !HalfCone->isChecked()); });
}

// Three rows, 26 pixels apart at y 22, 48 and 74, with labels on the left and inputs from x 81,
// inside a box 104 pixels high.
void TMainForm::build_plate_group(QWidget* panel, int y) {
  PlateGroupBox = new QGroupBox(QStringLiteral("Plate"), panel);
  PlateGroupBox->setObjectName(QStringLiteral("PlateGroupBox"));
  PlateGroupBox->setGeometry(4, y, 193, 104);
  ThicknessLabel = small_label(PlateGroupBox, "ThicknessLabel", "Thickness:", 2, 22, 75);
  Thickness = new QLineEdit(PlateGroupBox);
  Thickness->setObjectName(QStringLiteral("Thickness"));
  Thickness->setGeometry(81, 22, 100, 22);
  MeasuredAtLabel = small_label(PlateGroupBox, "MeasuredAtLabel", "Measured:", 2, 48, 75);
  MeasuredAt = new QComboBox(PlateGroupBox);
  MeasuredAt->setObjectName(QStringLiteral("MeasuredAt"));
  MeasuredAt->setGeometry(81, 48, 100, 22);
  MeasuredAt->addItems(
      {QStringLiteral("Outside"), QStringLiteral("Mean"), QStringLiteral("Inside")});
  // Index 1 is "Mean". read_plate casts the index straight to ::MeasuredAt, so the item order here
  // has to match that enum's order.
  MeasuredAt->setCurrentIndex(1);
  WeldGapLabel = small_label(PlateGroupBox, "WeldGapLabel", "Weld gap:", 2, 74, 75);
  WeldGap = new QLineEdit(PlateGroupBox);
  WeldGap->setObjectName(QStringLiteral("WeldGap"));
  WeldGap->setGeometry(81, 74, 100, 22);
}

// Stores every field into state.plate first and checks afterwards. A refused read therefore leaves
// the negative value in state.plate and returns false.
bool TMainForm::read_plate() {
  PlateInput& p = state.plate;
  p.thickness = field_value(Thickness);
  p.weld_gap = field_value(WeldGap);
  p.measured_at = static_cast<::MeasuredAt>(MeasuredAt->currentIndex());
  p.pieces = Pieces->value();
  // A disabled check box keeps its check, so fitting is turned off here explicitly for a half
  // cone.
  p.fit_pieces = FitPieces->isChecked() && !HalfCone->isChecked();
  for (QLineEdit* e : {Thickness, WeldGap}) {
    // Takes the value that belongs to this field. Thickness is tested first, so when both values
    // are negative, the refusal names Thickness.
    if ((e == Thickness ? p.thickness : p.weld_gap) < 0) {
      refuse(QStringLiteral("Negative number in ") + e->objectName(), e);
      return false;
    }
  }
  return true;
}

// Both labels are formatted from the state with the window's locale; weight also follows the
// metric_units choice.
void TMainForm::show_plate_results() {
  NeutralLabel->setText(neutral_text(state, locale()));
  WeightLabel->setText(weight_text(state, metric_units, locale()));
}
