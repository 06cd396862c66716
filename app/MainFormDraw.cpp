// TMainForm: the result labels, the sheet counts text and the canvases the drawings go to.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "common/Report.h"
#include "cone/ConeSolver.h"
#include "cone/FlatPattern.h"
#include "cone/Nesting.h"

// Any value other than Sheet gives the result canvas.
TCadDraw* TMainForm::canvas(DrawingCanvas which) const {
  return which == DrawingCanvas::Sheet ? CadDraw2 : CadDraw1;
}

DrawingColors TMainForm::drawing_colors() const {
  // Aggregate initialisation, so the order must follow the member order of DrawingColors.
  return DrawingColors{pattern_color, sheet_cone_color, dimension_color, angle_color,
                       overlap_color};
}

void TMainForm::do_result() {
  LargeRadius->setText(format_number(state.large_radius));
  SmallRadius->setText(format_number(state.small_radius));
  AngleA->setText(format_number(state.flat_angle));
  WidthX->setText(format_number(shown_pattern_width(state)));
  HeightY->setText(format_number(shown_pattern_height(state)));
  Cord->setText(format_number(state.inner_chord));
  arrange_result_bar();
  // Set before update_marking, which builds the marking tables only when a pattern exists.
  has_pattern = true;
  update_marking();
}

// Lays out two rows of three caption and value pairs, starting from fixed x positions.
void TMainForm::arrange_result_bar() {
  constexpr int kGap = 4, kPairGap = 8;
  struct Pair {
    QLabel *caption, *value;
    int caption_x, value_x;
  };
  const Pair rows[2][3] = {
      {{Label5, LargeRadius, 4, 88}, {Label6, SmallRadius, 144, 235}, {Label8, AngleA, 303, 370}},
      {{Label9, WidthX, 8, 88}, {Label10, HeightY, 164, 236}, {Label13, Cord, 280, 371}}};
  // The text width plus 2 pixels of slack.
  auto width_of = [](QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) + 2; };
  const int available = LargeRadius->parentWidget()->width();
  for (const auto& row : rows) {
    // The usual places, moved right only where a long value needs it; when the row
    // would then run past the bar, the pairs close up instead.
    for (bool tight : {false, true}) {
      // The first pass starts at 0 and pushes each pair right only where needed. For example, with
      // caption 40 and value 50, pair one gets vx = max(88, 4+40+4) = 88 and the cursor moves to
      // 146. The tight pass starts where Label5 now stands.
      int cursor = tight ? Label5->x() : 0;
      for (const Pair& p : row) {
        const int cw = width_of(p.caption), vw = width_of(p.value);
        const int cx = tight ? cursor : std::max(p.caption_x, cursor);
        const int vx = tight ? cx + cw + kGap : std::max(p.value_x, cx + cw + kGap);
        p.caption->setGeometry(cx, p.caption->y(), cw, p.caption->height());
        p.value->setGeometry(vx, p.value->y(), vw, p.value->height());
        cursor = vx + vw + kPairGap;
      }
      // The row stops once its last value ends inside the bar; if even the tight pass overruns,
      // the row is left as that pass placed it.
      if (cursor - kPairGap <= available) break;
    }
  }
}

// Shows the sizes as the texts typed in the fields, with "\r\n" line breaks. A zero or negative
// size gives "No Sheet Size".
QString TMainForm::sheet_count_text() const {
  if (!(state.sheet_height > 0 && state.sheet_width > 0)) return QStringLiteral("No Sheet Size");
  const QString wt = SheetWidth->text(), ht = SheetHeight->text();
  QString text = QStringLiteral("Sheet:\r\n") + wt + QStringLiteral(" X ") + ht +
                 QStringLiteral(" = ") + count_text(state.count_upright) + QStringLiteral(" pcs.") +
                 QStringLiteral("\r\n");
  // A square sheet has only one orientation.
  if (state.sheet_width != state.sheet_height)
    text += QStringLiteral("Sheet:") + QStringLiteral("\r\n") + ht + QStringLiteral(" X ") + wt +
            QStringLiteral(" = ") + count_text(state.count_turned) + QStringLiteral(" pcs.");
  if (state.pieces > 1 && !HalfCone->isChecked()) {
    // Pieces of the better orientation, as whole cones.
    const int64_t best = std::max(state.count_upright, state.count_turned);
    if (!text.endsWith(QLatin1String("\r\n"))) text += QStringLiteral("\r\n");
    // Integer division rounds down: 7 pieces with 3 pieces per cone give 2 cones.
    text += QStringLiteral("= ") + count_text(best / state.pieces) + QStringLiteral(" cones");
    if (state.plate.fit_pieces)
      text += QStringLiteral("\r\nFit to sheet: ") + QString::number(state.pieces) +
              QStringLiteral(" pieces");
  }
  return text;
}
