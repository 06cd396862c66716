// TMainForm: the dimensioned flat pattern on the result canvas and the sheet nesting.
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "cone/ConeSolver.h"
#include "cone/FlatPattern.h"
#include "cone/Nesting.h"

namespace {
constexpr TAlphaColor kSheetFill = 0xFFF0F0F0;
constexpr TAlphaColor kSheetLine = 0xFF0000FF;
constexpr int32_t kResultLinetype = 21;
constexpr int kResult = 1, kSheet = 2;

double cos_deg(double a) { return std::cos(a / kAppDegrees); }
double sin_deg(double a) { return std::sin(a / kAppDegrees); }
}  // namespace

TCadDraw* TMainForm::canvas(int Window) const { return Window == kSheet ? CadDraw2 : CadDraw1; }

void TMainForm::line2(TAlphaColor color, double x1, double y1, double x2, double y2, int Window) {
  TCadDraw* c = canvas(Window);
  c->CadSettings().CurrentColor = color;
  c->MakeLine(x1, y1, 0, x2, y2, 0);
}

void TMainForm::arc2(int layer, TAlphaColor color, double center_x, double center_y,
                     double start_angle, double end_angle, double radius, int Window) {
  TCadDraw* c = canvas(Window);
  c->CadSettings().current_layer = layer;
  c->CadSettings().CurrentColor = color;
  c->MakeArc(1, center_x, center_y, 0, radius, start_angle, end_angle);
}

void TMainForm::rectangle2(TAlphaColor fillcolor, TAlphaColor linecolor, double center_x,
                           double center_y, double rect_width, double rect_height, int Window) {
  TCadDraw* c = canvas(Window);
  c->MakeRectangle(center_x, center_y, rect_width, rect_height, fillcolor, linecolor);
  c->CadSettings().CurrentColor = linecolor;
  const double l = center_x - rect_width / 2, r = center_x + rect_width / 2;
  const double b = center_y - rect_height / 2, t = center_y + rect_height / 2;
  c->MakeLine(l, b, 0, r, b, 0);
  c->MakeLine(l, b, 0, l, t, 0);
  c->MakeLine(r, t, 0, r, b, 0);
  c->MakeLine(r, t, 0, l, t, 0);
}

void TMainForm::arrow(TAlphaColor, int direction, int, double X, double Y) {
  const double d = (large_radius - small_radius) / 7;
  const TAlphaColor c = dimension_color;
  switch (direction) {
    case 1:
      line2(c, X + d, Y - d, X, Y, kResult);
      line2(c, X - d, Y - d, X, Y, kResult);
      break;
    case 2:
      line2(c, X + d, Y + d, X, Y, kResult);
      line2(c, X - d, Y + d, X, Y, kResult);
      break;
    case 3:
      line2(c, X - d, Y - d, X, Y, kResult);
      line2(c, X - d, Y + d, X, Y, kResult);
      break;
    case 4:
      line2(c, X + d, Y - d, X, Y, kResult);
      line2(c, X + d, Y + d, X, Y, kResult);
      break;
    default: break;
  }
}

void TMainForm::textout(double X, double Y, const QString& s) {
  const double d = (large_radius - small_radius) / 7;
  const TAlphaColor c = dimension_color;
  if (s == QLatin1String("X")) {
    line2(c, X + d, Y + d, X - d, Y - d, kResult);
    line2(c, X - d, Y + d, X + d, Y - d, kResult);
  } else if (s == QLatin1String("Y")) {
    line2(c, X + d, Y + d, X, Y, kResult);
    line2(c, X - d, Y + d, X, Y, kResult);
    line2(c, X, Y, X, Y - d, kResult);
  } else if (s == QLatin1String("A")) {
    line2(c, X + d, Y - d, X, Y + d, kResult);
    line2(c, X - d, Y - d, X, Y + d, kResult);
    line2(c, X + d / 2, Y, X - d / 2, Y, kResult);
  }
}

bool TMainForm::screen2() {
  compute_pattern_sizes(*this);
  return drawpattern(small_radius, large_radius, flat_angle);
}

bool TMainForm::drawpattern(double small_rad, double big_rad, double Angle) {
  TCadDraw* c = CadDraw1;
  c->Elements().Clear();
  const double r = small_rad, R = big_rad, t = Angle;
  if (r >= R) {
    show_message(QStringLiteral("Error: Small radius is larger than big radius"));
    return false;
  }
  if (t < 1) {
    show_message(QStringLiteral("Error: Flat angle is less than 1 degree"));
    return false;
  }
  const double s = 90 - t / 2, e = 90 + t / 2;
  double x1 = R * cos_deg(s), y1 = R * sin_deg(s), x2 = r * cos_deg(s), y2 = r * sin_deg(s);

  arc2(1, pattern_color, 0, 0, s, e, R, kResult);
  arc2(1, pattern_color, 0, 0, s, e, r, kResult);
  c->CadSettings().current_layer = 1;
  line2(pattern_color, x1, y1, x2, y2, kResult);
  line2(pattern_color, -x1, y1, -x2, y2, kResult);

  if (overlap > 0) {
    c->CadSettings().current_layer = 3;
    const TDPoint& po = outer_overlap_point;
    const TDPoint& pi = inner_overlap_point;
    line2(overlap_color, po.x, po.y, pi.x, pi.y, kResult);
    line2(overlap_color, -po.x, po.y, -pi.x, pi.y, kResult);
    x1 = po.x;
    y1 = po.y;
    x2 = pi.x;
    y2 = pi.y;
  }

  const double ym = R - (R - y1) / 2;
  c->CadSettings().current_layer = 2;
  const TAlphaColor dc = dimension_color;
  if (t > 180) {
    const double xd = x1 + 1.3 * R;
    line2(dc, x1, y1, x1 + 1.4 * R, y1, kResult);
    line2(dc, 0, R, x1 + 1.4 * R, R, kResult);
    line2(dc, xd, y1, xd, ym - R / 8, kResult);
    line2(dc, xd, R, xd, ym + R / 8, kResult);
    c->CadSettings().view_height[1] = R / 2;
    c->SetScale(-1);
    arrow(dc, 1, 0, xd, R);
    arrow(dc, 2, 0, xd, y1);
    textout(xd, ym, QStringLiteral("Y"));
    pattern_height = std::fabs(y1) + R;
  } else {
    const double xd = 1.4 * x1;
    line2(dc, x2, y2, 1.5 * x1, y2, kResult);
    line2(dc, 0, R, 1.5 * x1, R, kResult);
    line2(dc, xd, R, xd, R - (R - y2) / 4, kResult);
    line2(dc, xd, y2, xd, y2 + (R - y2) / 4, kResult);
    c->CadSettings().view_height[1] = R / 2;
    c->SetScale(-1);
    arrow(dc, 1, 0, xd, R);
    arrow(dc, 2, 0, xd, y2);
    textout(xd, y2 + (R - y2) / 2, QStringLiteral("Y"));
    pattern_height = R - y2;
  }

  if (t > 180) {
    line2(dc, R, 0, R - R / 1.3, 0, kResult);
    line2(dc, -R, 0, -R + R / 1.3, 0, kResult);
    arrow(dc, 3, 0, R, 0);
    arrow(dc, 4, 0, -R, 0);
    textout(0, 0, QStringLiteral("X"));
  } else {
    const double yb = y1 - (R - y2);
    line2(dc, -x1, y1, -x1, yb, kResult);
    line2(dc, x1, y1, x1, yb, kResult);
    line2(dc, -x1, yb, -x1 + x1 / 3, yb, kResult);
    line2(dc, x1, yb, x1 - x1 / 3, yb, kResult);
    arrow(dc, 3, 0, x1, yb);
    arrow(dc, 4, 0, -x1, yb);
    textout(0, yb, QStringLiteral("X"));
  }

  const double rm = r + (R - r) / 2;
  arc2(2, angle_color, 0, 0, s, 85, rm, kResult);
  arc2(2, angle_color, 0, 0, 95, e, rm, kResult);
  textout(0, rm, QStringLiteral("A"));
  return true;
}

void TMainForm::do_result() {
  LargeRadius->setText(format_number(large_radius));
  SmallRadius->setText(format_number(small_radius));
  AngleA->setText(format_number(flat_angle));
  if (overlap > 0) {
    WidthX->setText(format_number(overlap_width));
    HeightY->setText(format_number(overlap_height));
  } else {
    WidthX->setText(format_number(shown_width));
    HeightY->setText(format_number(pattern_height));
  }
  Cord->setText(format_number(inner_chord));
  arrange_result_bar();
}

void TMainForm::arrange_result_bar() {
  constexpr int kGap = 4, kPairGap = 8;
  struct Pair {
    QLabel *caption, *value;
    int caption_x, value_x;
  };
  const Pair rows[2][3] = {
      {{Label5, LargeRadius, 4, 88}, {Label6, SmallRadius, 144, 235}, {Label8, AngleA, 303, 370}},
      {{Label9, WidthX, 8, 88}, {Label10, HeightY, 164, 236}, {Label13, Cord, 280, 371}}};
  auto width_of = [](QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) + 2; };
  const int available = LargeRadius->parentWidget()->width();
  for (const auto& row : rows) {
    // The usual places, moved right only where a long value needs it; when the row
    // would then run past the bar, the pairs close up instead.
    for (bool tight : {false, true}) {
      int cursor = tight ? Label5->x() : 0;
      for (const Pair& p : row) {
        const int cw = width_of(p.caption), vw = width_of(p.value);
        const int cx = tight ? cursor : std::max(p.caption_x, cursor);
        const int vx = tight ? cx + cw + kGap : std::max(p.value_x, cx + cw + kGap);
        p.caption->setGeometry(cx, p.caption->y(), cw, p.caption->height());
        p.value->setGeometry(vx, p.value->y(), vw, p.value->height());
        cursor = vx + vw + kPairGap;
      }
      if (cursor - kPairGap <= available) break;
    }
  }
}

double TMainForm::get_stack_y(double big_rad, const TDPoint& old_point) {
  return ::get_stack_y(CadCalc1, big_rad, old_point);
}

int64_t TMainForm::do_sheet(double sheet_height, double sheet_width, double sr, double lr, double b,
                            double lg) {
  count_upright = count_turned = 0;
  if (sheet_width <= 0 || sheet_height <= 0) return 0;
  const double w = b < 180 ? lg : 2 * lr;
  TPatternGeometry g{sr,
                     lr,
                     b,
                     lg,
                     pattern_height,
                     x_clearance,
                     y_clearance,
                     overlap,
                     outer_overlap_point,
                     inner_overlap_point};
  const double h = nesting_check_height(g);
  count_upright = draw_sheet(sheet_width, sheet_height, sr, lr, b, w, h, 0);
  if (sheet_width != sheet_height)
    count_turned = draw_sheet(sheet_height, sheet_width, sr, lr, b, w, h, sheet_height);
  return count_upright > count_turned ? count_upright : count_turned;
}

int64_t TMainForm::draw_sheet(double x_sheet, double y_sheet, double small_rad, double big_rad,
                              double Angle, double cone_width, double cone_height,
                              double new_x_origin) {
  const double W = x_sheet, H = y_sheet, x0 = new_x_origin;
  const TPatternGeometry g{small_rad,
                           big_rad,
                           Angle,
                           width_x,
                           pattern_height,
                           x_clearance,
                           y_clearance,
                           overlap,
                           outer_overlap_point,
                           inner_overlap_point};
  const TSheetPlan plan = plan_sheet(g, W, H, cone_width, cone_height, CadCalc1);
  if (!plan.defined) {
    CadDraw2->MakeText(W / 2, H / 2, "No Cones Defined");
    show_message(QStringLiteral("No Cones Defined"));
    return 0;
  }
  draw_sheet_up_down(W, H, x0);
  // Columns right to left, rows bottom to top, as many as the drawing limit allows.
  int64_t drawn = 0;
  for (int64_t i = 0; i < plan.columns && drawn < kMaxPatternsDrawn; ++i)
    for (int64_t j = 0; j < plan.rows && drawn < kMaxPatternsDrawn; ++j, ++drawn) {
      const TDPoint c = plan.centre(i, j, x0, g);
      draw_little_cone(small_rad, big_rad, Angle, c.x, c.y);
    }
  const int64_t count = plan.count();
  if (count > drawn) {
    // Said on the sheet itself, above its left corner, so a partial drawing is never
    // mistaken for the whole layout.
    const double left = x0 <= 0 ? -W : 0;
    CadDraw2->MakeText(
        left, H + H / 20,
        "Drawing shows " + std::to_string(drawn) + " of " + std::to_string(count) + " patterns");
  }
  return count;
}

void TMainForm::draw_sheet_up_down(double x_sheet, double y_sheet, double new_x_origin) {
  const double cx = new_x_origin <= 0 ? -x_sheet / 2 : x_sheet / 2;
  rectangle2(kSheetFill, kSheetLine, cx, y_sheet / 2, x_sheet, y_sheet, kSheet);
}

void TMainForm::draw_little_cone(double small_rad, double big_rad, double Angle, double centerx,
                                 double centery) {
  const double r = small_rad, R = big_rad;
  if (r >= R || Angle < 1) return;
  const double s = 90 - Angle / 2, e = 90 + Angle / 2;
  arc2(1, sheet_cone_color, centerx, centery, s, e, R, kSheet);
  arc2(3, sheet_cone_color, centerx, centery, s, e, r, kSheet);
  const double cs = cos_deg(s), ss = sin_deg(s);
  line2(sheet_cone_color, centerx + r * cs, centery + r * ss, centerx + R * cs, centery + R * ss,
        kSheet);
  line2(sheet_cone_color, centerx - r * cs, centery + r * ss, centerx - R * cs, centery + R * ss,
        kSheet);
  if (overlap > 0) {
    const TDPoint& po = outer_overlap_point;
    const TDPoint& pi = inner_overlap_point;
    line2(overlap_color, centerx + po.x, centery + po.y, centerx + pi.x, centery + pi.y, kSheet);
    line2(overlap_color, centerx - po.x, centery + po.y, centerx - pi.x, centery + pi.y, kSheet);
  }
}

QString TMainForm::sheet_count_text() const {
  if (!(sheet_height_value > 0 && sheet_width_value > 0)) return QStringLiteral("No Sheet Size");
  const QString wt = SheetWidth->text(), ht = SheetHeight->text();
  QString text = QStringLiteral("Sheet:\r\n") + wt + QStringLiteral(" X ") + ht +
                 QStringLiteral(" = ") + QString::number(count_upright) + QStringLiteral(" pcs.") +
                 QStringLiteral("\r\n");
  if (sheet_width_value != sheet_height_value)
    text += QStringLiteral("Sheet:") + QStringLiteral("\r\n") + ht + QStringLiteral(" X ") + wt +
            QStringLiteral(" = ") + QString::number(count_turned) + QStringLiteral(" pcs.");
  return text;
}
