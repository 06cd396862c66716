// The nested patterns on the sheet canvas: count label, full grids, inside the sheet, no overlap.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Touching patterns share boundary points, so a point counts as inside a pattern, or outside
// a sheet, only by more than this.
constexpr double kTolerance = 1e-6;
constexpr int kSamplesPerCurve = 90;

// One pattern as drawn: its arcs' centre, radii and angular range (degrees).
struct Pattern {
  double cx, cy, r, R, s, e;
};

struct Sheet {
  double left, bottom, right, top;
  bool contains(double x, double y) const {
    return x >= left - kTolerance && x <= right + kTolerance && y >= bottom - kTolerance &&
           y <= top + kTolerance;
  }
};

double rad(double degrees) { return degrees * std::numbers::pi / 180; }

// Outer arc, inner arc and the two straight edges.
std::vector<std::pair<double, double>> outline(const Pattern& p) {
  std::vector<std::pair<double, double>> pts;
  auto at = [&](double radius, double degrees) {
    pts.emplace_back(p.cx + radius * std::cos(rad(degrees)),
                     p.cy + radius * std::sin(rad(degrees)));
  };
  for (int k = 0; k <= kSamplesPerCurve; ++k) {
    const double t = static_cast<double>(k) / kSamplesPerCurve;
    at(p.R, p.s + (p.e - p.s) * t);
    at(p.r, p.s + (p.e - p.s) * t);
    at(p.r + (p.R - p.r) * t, p.s);
    at(p.r + (p.R - p.r) * t, p.e);
  }
  return pts;
}

// Strictly inside the annular sector, by more than the tolerance on every side.
bool strictly_inside(const Pattern& p, double x, double y) {
  const double d = std::hypot(x - p.cx, y - p.cy);
  if (!(d > p.r + kTolerance && d < p.R - kTolerance)) return false;
  const double mid = rad((p.s + p.e) / 2), half = rad(p.e - p.s) / 2;
  const double phi = std::atan2(y - p.cy, x - p.cx);
  const double off = std::remainder(phi - mid, 2 * std::numbers::pi);
  return std::fabs(off) < half - kTolerance / d;
}

class SheetLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    form = std::make_unique<TMainForm>();
    form->show();
  }

  // Every pattern on the sheet canvas, from its outer arc (layer 1) and inner arc (layer 3).
  std::vector<Pattern> patterns() const {
    const TElements& els = form->CadDraw2->Elements();
    std::map<std::pair<double, double>, Pattern> by_centre;
    for (int i = 0; i < els.Count(); ++i) {
      const TElement& e = els[i];
      if (e.Etype() != kEtypeArc || e.Layer() != 1) continue;
      by_centre[{e.Coord(1), e.Coord(2)}] =
          Pattern{e.Coord(1), e.Coord(2), 0, e.Coord(4), e.Coord(5), e.Coord(6)};
    }
    for (int i = 0; i < els.Count(); ++i) {
      const TElement& e = els[i];
      if (e.Etype() != kEtypeArc || e.Layer() != 3) continue;
      auto it = by_centre.find({e.Coord(1), e.Coord(2)});
      EXPECT_NE(it, by_centre.end()) << "inner arc without its outer arc";
      if (it != by_centre.end()) it->second.r = e.Coord(4);
    }
    std::vector<Pattern> out;
    for (const auto& [centre, p] : by_centre) {
      EXPECT_GT(p.r, 0) << "outer arc without its inner arc";
      out.push_back(p);
    }
    return out;
  }

  // The filled sheet rectangles, left to right.
  std::vector<Sheet> sheets() const {
    const TElements& els = form->CadDraw2->Elements();
    std::vector<Sheet> out;
    for (int i = 0; i < els.Count(); ++i) {
      const TElement& e = els[i];
      if (e.Etype() != kEtypeRectangle) continue;
      const double w = e.Coord(4), h = e.Coord(5);
      out.push_back(
          {e.Coord(1) - w / 2, e.Coord(2) - h / 2, e.Coord(1) + w / 2, e.Coord(2) + h / 2});
    }
    std::sort(out.begin(), out.end(),
              [](const Sheet& a, const Sheet& b) { return a.left < b.left; });
    return out;
  }

  std::unique_ptr<TMainForm> form;
};

struct LayoutCase {
  const char* name;
  const char *a, *b, *h, *angle, *length;
  const char *sheet_w, *sheet_h, *x_clearance, *y_clearance;
};

TEST_F(SheetLayoutTest, NestedPatternsFillAGridInsideTheirSheetWithoutOverlapping) {
  const LayoutCase cases[] = {
      {"A100 B60 H30, no clearances", "100", "60", "30", "", "", "1000", "2000", "0", "0"},
      {"A100 B60 H30, clearances 5/5", "100", "60", "30", "", "", "1000", "2000", "5", "5"},
      {"sector below a half circle", "100", "80", "50", "", "", "1000", "2000", "0", "0"},
      {"rows touching at the straight edges", "243", "158", "51", "", "", "2500", "1250", "0", "0"},
      {"top row near the sheet's edge", "", "150", "", "70", "400", "2500", "1250", "10", "10"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // As a user starts a new cone: values calculated last time would be cleared.
    form->ClearButton->click();
    form->DiameterA->setText(c.a);
    form->DiameterB->setText(c.b);
    form->HeightF->setText(c.h);
    form->Angle->setText(c.angle);
    form->SideLength->setText(c.length);
    form->Overlap->setText("");
    form->SheetWidth->setText(c.sheet_w);
    form->SheetHeight->setText(c.sheet_h);
    form->XClearenceEdit->setText(c.x_clearance);
    form->YClearenceEdit->setText(c.y_clearance);
    MessageCatcher catcher;
    form->CalcButton->click();
    ASSERT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("; ").toStdString();

    const int64_t up = form->count_upright, turned = form->count_turned;
    EXPECT_GT(up, 0);
    EXPECT_GT(turned, 0);
    EXPECT_EQ(form->Label17->text(),
              QString("Sheet:\r\n%1 X %2 = %3 pcs.\r\nSheet:\r\n%2 X %1 = %4 pcs.")
                  .arg(c.sheet_w, c.sheet_h)
                  .arg(up)
                  .arg(turned));

    // The sheet as entered lies left of x = 0, the turned one right of it.
    const std::vector<Sheet> sh = sheets();
    ASSERT_EQ(sh.size(), 2u);
    std::vector<Pattern> layout[2];
    for (const Pattern& p : patterns()) layout[p.cx < 0 ? 0 : 1].push_back(p);
    const int64_t counts[2] = {up, turned};

    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "as entered" : "turned");
      const std::vector<Pattern>& ps = layout[k];
      // A full grid of columns x rows, as many as counted.
      std::set<double> columns, rows;
      for (const Pattern& p : ps) {
        columns.insert(p.cx);
        rows.insert(p.cy);
      }
      EXPECT_EQ(static_cast<int64_t>(ps.size()), counts[k]);
      EXPECT_EQ(ps.size(), columns.size() * rows.size());

      int outside = 0, overlapping = 0;
      for (size_t i = 0; i < ps.size(); ++i) {
        const std::vector<std::pair<double, double>> pts = outline(ps[i]);
        for (const auto& [x, y] : pts)
          if (!sh[k].contains(x, y)) ++outside;
        for (size_t j = 0; j < ps.size(); ++j) {
          if (j == i || std::hypot(ps[i].cx - ps[j].cx, ps[i].cy - ps[j].cy) > 2 * ps[i].R)
            continue;
          for (const auto& [x, y] : pts)
            if (strictly_inside(ps[j], x, y)) ++overlapping;
        }
      }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(overlapping, 0);
    }
  }
}

}  // namespace
