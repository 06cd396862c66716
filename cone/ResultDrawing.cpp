// The result drawing: the flat pattern's cut outline, its seam marks and the dimensions Y, X and A.
#include "cone/ConeSolver.h"
#include "cone/Drawings.h"
#include "cone/FlatPattern.h"
#include "geom/CadCodes.h"

namespace {

// Arrow heads pointing up, down, right and left.
enum class ArrowHead { Up = 1, Down = 2, Right = 3, Left = 4 };

// Every stroke first sets the canvas's current colour (arcs also the layer), and that setting
// stays after the call, so each drawing call names its own colour.
class ResultPen {
 public:
  // Arrow heads and letters are a seventh of the radial width, so R = 700 and r = 350 give 50. The
  // pen is built only after r < R has been checked, so this size is positive.
  ResultPen(TCadDrawModel& canvas, const CalculationState& state)
      : canvas_(canvas), mark_size_((state.large_radius - state.small_radius) / 7) {}

  void line(TAlphaColor color, double x1, double y1, double x2, double y2) {
    canvas_.CadSettings().CurrentColor = color;
    canvas_.MakeLine(x1, y1, 0, x2, y2, 0);
  }
  void arc(int32_t layer, TAlphaColor color, double start_angle, double end_angle, double radius) {
    canvas_.CadSettings().current_layer = layer;
    canvas_.CadSettings().CurrentColor = color;
    // Centred at the origin, where the pattern's arcs' centre stands in this drawing.
    canvas_.MakeArc(code(ElementView::Top), 0, 0, 0, radius, start_angle, end_angle);
  }
  void layer(int32_t layer) { canvas_.CadSettings().current_layer = layer; }

  // Two strokes of length d·√2 meet at the tip (x, y); for Up they come from below, so the head
  // points up.
  void arrow(TAlphaColor c, ArrowHead head, double x, double y) {
    const double d = mark_size_;
    switch (head) {
      case ArrowHead::Up:
        line(c, x + d, y - d, x, y);
        line(c, x - d, y - d, x, y);
        break;
      case ArrowHead::Down:
        line(c, x + d, y + d, x, y);
        line(c, x - d, y + d, x, y);
        break;
      case ArrowHead::Right:
        line(c, x - d, y - d, x, y);
        line(c, x - d, y + d, x, y);
        break;
      case ArrowHead::Left:
        line(c, x + d, y - d, x, y);
        line(c, x + d, y + d, x, y);
        break;
    }
  }

  // The dimension letters X, Y and A drawn with lines about (x, y).
  void letter(TAlphaColor c, char which, double x, double y) {
    const double d = mark_size_;
    switch (which) {
      case 'X':
        line(c, x + d, y + d, x - d, y - d);
        line(c, x - d, y + d, x + d, y - d);
        break;
      case 'Y':
        line(c, x + d, y + d, x, y);
        line(c, x - d, y + d, x, y);
        line(c, x, y, x, y - d);
        break;
      case 'A':
        line(c, x + d, y - d, x, y + d);
        line(c, x - d, y - d, x, y + d);
        line(c, x + d / 2, y, x - d / 2, y);
        break;
      default: break;
    }
  }

 private:
  TCadDrawModel& canvas_;
  double mark_size_;
};

}  // namespace

bool build_result_drawing(TCadDrawModel& canvas, CalculationState& state,
                          const DrawingColors& colors, std::string& message) {
  compute_pattern_sizes(state);
  canvas.CadSettings().current_linetype = code(Linetype::Result);
  // Emptied before the checks, so a rejected state leaves a blank drawing rather than the previous
  // one.
  canvas.Elements().Clear();
  const double r = state.small_radius, R = state.large_radius, sector = state.flat_angle;
  if (r >= R) {
    message = cone_messages::kSmallRadiusLarger;
    return false;
  }
  if (sector < 1) {
    message = cone_messages::kFlatAngleBelowOne;
    return false;
  }
  ResultPen pen(canvas, state);
  // The sector's start and end angles, symmetric about the vertical: a sector of 120 gives 30 and
  // 150.
  const double s = 90 - sector / 2, e = 90 + sector / 2;
  draw_pattern_outline(canvas, state, 0, 0, colors.pattern, colors.overlap);
  const PatternCorners corners = dimension_corners(state);
  const double x1 = corners.x1, y1 = corners.y1, x2 = corners.x2, y2 = corners.y2;

  // Halfway between the pattern's top and y1; the letter Y stands here in the wide case.
  const double ym = R - (R - y1) / 2;
  pen.layer(kDimensionLayer);
  const TAlphaColor dc = colors.dimension;
  // Over 180 degrees the Y dimension stands right of the pattern at x1 + 1.3 R, and its two lines
  // stop R/8 short of ym on either side to leave room for the letter.
  if (sector > 180) {
    const double xd = x1 + 1.3 * R;
    pen.line(dc, x1, y1, x1 + 1.4 * R, y1);
    pen.line(dc, 0, R, x1 + 1.4 * R, R);
    pen.line(dc, xd, y1, xd, ym - R / 8);
    pen.line(dc, xd, R, xd, ym + R / 8);
    canvas.CadSettings().view_height[1] = R / 2;
    canvas.SetScale(-1);
    pen.arrow(dc, ArrowHead::Up, xd, R);
    pen.arrow(dc, ArrowHead::Down, xd, y1);
    pen.letter(dc, 'Y', xd, ym);
  } else {
    const double xd = 1.4 * x1;
    pen.line(dc, x2, y2, 1.5 * x1, y2);
    pen.line(dc, 0, R, 1.5 * x1, R);
    pen.line(dc, xd, R, xd, R - (R - y2) / 4);
    pen.line(dc, xd, y2, xd, y2 + (R - y2) / 4);
    canvas.CadSettings().view_height[1] = R / 2;
    canvas.SetScale(-1);
    pen.arrow(dc, ArrowHead::Up, xd, R);
    pen.arrow(dc, ArrowHead::Down, xd, y2);
    pen.letter(dc, 'Y', xd, y2 + (R - y2) / 2);
  }

  // Over 180 degrees X spans the full diameter along y = 0, each line running R/1.3 in from its
  // arrow so the letter at the origin stays clear. Otherwise X hangs below the corners, at y1 less
  // the Y height R − y2.
  if (sector > 180) {
    pen.line(dc, R, 0, R - R / 1.3, 0);
    pen.line(dc, -R, 0, -R + R / 1.3, 0);
    pen.arrow(dc, ArrowHead::Right, R, 0);
    pen.arrow(dc, ArrowHead::Left, -R, 0);
    pen.letter(dc, 'X', 0, 0);
  } else {
    const double yb = y1 - (R - y2);
    pen.line(dc, -x1, y1, -x1, yb);
    pen.line(dc, x1, y1, x1, yb);
    pen.line(dc, -x1, yb, -x1 + x1 / 3, yb);
    pen.line(dc, x1, yb, x1 - x1 / 3, yb);
    pen.arrow(dc, ArrowHead::Right, x1, yb);
    pen.arrow(dc, ArrowHead::Left, -x1, yb);
    pen.letter(dc, 'X', 0, yb);
  }

  const double rm = r + (R - r) / 2;
  // Two arcs halfway across the strip run from the sector's start to 85 degrees and from 95
  // degrees to its end, leaving a ten-degree gap at the top for the letter A: a sector of 120
  // gives 30–85 and 95–150.
  pen.arc(kDimensionLayer, colors.angle, s, 85, rm);
  pen.arc(kDimensionLayer, colors.angle, 95, e, rm);
  pen.letter(dc, 'A', 0, rm);
  return true;
}
