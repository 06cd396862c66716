// TCadDraw: printing the drawing as vectors (PrintCad) or as the screen picture (PrintBMP).
#include <QPainter>
#include <cmath>

#include "cad/widget/CadPrinter.h"
#include "cad/widget/ElementPainter.h"
#include "cad/widget/TCadDraw.h"

namespace {

// Values whose magnitude is not below 2e9, infinities included, clamp to plus or minus 2000000000,
// and NaN fails every comparison and gives 0; anything else truncates toward zero, so 3.7e9 gives
// 2000000000 and -1.9 gives -1.
int32_t trunc_to_int(double v) {
  if (!(std::fabs(v) < 2e9)) return v > 0 ? 2000000000 : v < 0 ? -2000000000 : 0;
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

// A start point of (0, 0) makes PrintElements open and close a document of its own, and scale 0
// leaves the fit-to-page factor as it is.
void TCadDraw::PrintCad() { PrintCad(TPointF{0, 0}, 0); }

// The control's size in pixels is what the view's scale was computed from, so the
// printed drawing is the screen view enlarged.
int32_t TCadDraw::PrintCad(TPointF StartPoint, float scale) {
  // The canvas's pixel width is the width the page width is divided by.
  return PrintElements(Elements(), StartPoint, static_cast<float>(GetPixelSize().Width), scale);
}

int32_t TCadDraw::PrintElements(const TElements& elements, TPointF StartPoint, float width,
                                float scale) {
  TSettings& s = CadSettings();
  const int32_t w = s.current_plot_window;
  // A canvas that was never laid out has no width to scale from: nothing to print.
  if (!(width > 0) || !ValidPlotWindow(w)) return trunc_to_int(StartPoint.Y);
  TCadPrinter& printer = TCadPrinter::Instance();
  // The document is the caller's only when X + Y is positive, so (0, 0) or any point whose
  // coordinates sum to zero or less starts and ends a document here.
  const bool own = StartPoint.X + StartPoint.Y <= 0;
  if (own) {
    printer.SetTitle(QString::fromStdString(s.cdl_filename));
    // If no document can be started, nothing is printed and the start y comes back unchanged, as
    // with every early return here.
    if (!printer.BeginDoc()) return trunc_to_int(StartPoint.Y);
  }
  QPainter* canvas = printer.Canvas();
  // A null canvas means no document is open, which happens when the caller passed a start point
  // but never began one.
  if (!canvas) return trunc_to_int(StartPoint.Y);
  const double pw = printer.PageWidth();
  // The factor fits the canvas width to the page: a 4800-pixel page and an 800-pixel canvas give
  // 6, and scale 0.5 then makes it 3.
  double f = pw / width;
  if (scale > 0) f *= scale;
  const double height = GetPixelSize().Height;
  paint_enlarged_view(*this, elements, *canvas, PageStyle{s.print_monochrome, s.print_stroke_width},
                      f, QPointF(StartPoint.X, StartPoint.Y));
  if (own) printer.EndDoc();
  // The drawing ends the canvas height times the factor below the start: height 600, factor 6 and
  // Y 100 return 3700.
  return trunc_to_int(StartPoint.Y + height * f);
}

void TCadDraw::PrintBMP() { PrintBMP(TPointF{0, 0}, 0); }

int32_t TCadDraw::PrintBMP(TPointF StartPoint, float scale) {
  return PrintBitmap(FPicture, StartPoint, static_cast<float>(FPicture.width()),
                     static_cast<float>(FPicture.height()), scale);
}

int32_t TCadDraw::PrintBitmap(const QImage& bitmap, TPointF StartPoint, float width, float height,
                              float scale) {
  // A zero width would divide by zero when the height is derived below.
  if (!(width > 0)) return trunc_to_int(StartPoint.Y);
  TCadPrinter& printer = TCadPrinter::Instance();
  const bool own = StartPoint.X + StartPoint.Y <= 0;
  if (own) {
    printer.SetTitle(QString::fromStdString(CadSettings().cdl_filename));
    if (!printer.BeginDoc()) return trunc_to_int(StartPoint.Y);
  }
  QPainter* canvas = printer.Canvas();
  if (!canvas) return trunc_to_int(StartPoint.Y);
  // The picture's width becomes the page's shorter side and its height keeps the aspect ratio: a
  // 4800 by 6800 page and an 800 by 600 bitmap give 4800 by 3600.
  const double side = std::min(printer.PageWidth(), printer.PageHeight());
  double dw = side, dh = std::trunc(side * height / width);
  if (scale > 0) {
    dw *= scale;
    dh *= scale;
  }
  // The canvas is shared with the caller's document, so an opacity left on it earlier is reset
  // before the picture is drawn.
  canvas->setOpacity(1);
  canvas->drawImage(QRectF(StartPoint.X, StartPoint.Y, dw, dh), bitmap,
                    QRectF(0, 0, bitmap.width(), bitmap.height()));
  if (own) printer.EndDoc();
  // The returned y lies just below the picture, or at the start y when nothing was drawn.
  return trunc_to_int(dh + StartPoint.Y);
}
