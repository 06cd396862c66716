// Shared helpers for the canvas widget tests: the offscreen application and pixel probes.
#pragma once

#include <QApplication>
#include <QImage>
#include <cmath>

#include "cad/widget/TCadDraw.h"

inline QApplication* widget_test_app() {
  static int argc = 1;
  static char name[] = "taperlay_cad_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return app;
}

// The picture pixel under model point (x, y, z), as ARGB.
inline QRgb pixel_at(const TCadDraw& c, double x, double y, double z = 0) {
  const auto p = c.ProjectPoint(x, y, z);
  if (!p) return 0;
  return c.Picture().pixel(static_cast<int>(p->X), static_cast<int>(p->Y));
}

inline int count_pixels(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == colour) ++n;
  return n;
}

// Whether any pixel within one pixel of model point (x, y) is brighter than half.
inline bool lit_near(const TCadDraw& c, double x, double y) {
  const auto p = c.ProjectPoint(x, y, 0);
  if (!p) return false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = static_cast<int>(p->X) + dx, py = static_cast<int>(p->Y) + dy;
      if (c.Picture().valid(px, py) && qGray(c.Picture().pixel(px, py)) > 128) return true;
    }
  return false;
}
