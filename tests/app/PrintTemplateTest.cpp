// File > Print Template...: the pattern at full size, printed to PDF and measured with
// poppler's tools: the number of pages, the 100 mm scale bar, and the alignment crosses of
// neighbouring pages laid at their offsets.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <memory>
#include <vector>

#include "app/MainForm.h"
#include "common/TemplatePrint.h"
#include "app/platform/PrintScaling.h"
#include "cad/widget/CadPrinter.h"
#include "cone/TemplateTiles.h"
#include "tests/app/AppTestSupport.h"

namespace {

constexpr double kMargin = 10;  // mm, all round
constexpr double kMmPerInch = 25.4;

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct Point {
  double x, y;
};

class PrintTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    for (const char* tool : {"pdfinfo", "pdftoppm"})
      if (QStandardPaths::findExecutable(tool).isEmpty())
        GTEST_SKIP() << "poppler-utils (" << tool << ") is not installed";
    ASSERT_TRUE(dir.isValid());
    pdf = dir.filePath("template.pdf");
    use_paper(QPageSize::A4);
    form = std::make_unique<TMainForm>();
    form->show();
  }

  void use_paper(QPageSize::PageSizeId size) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(size));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter);
    TCadPrinter::Instance().SetPrinter(std::move(printer));
  }

  void calculate(bool half = false) {
    form->PartNumber->setText("H-12");
    form->DiameterA->setText("1000");
    form->DiameterB->setText("500");
    form->HeightF->setText("400");
    (half ? form->HalfCone : form->FullCone)->setChecked(true);
    MessageCatcher messages;
    form->CalcButton->click();
    ASSERT_TRUE(messages.texts.isEmpty());
  }

  // Runs Print Template..., answering the print dialog; returns the messages shown.
  QStringList print_template(bool accept = true) {
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
        accept ? d->accept() : d->reject();
    });
    timer.start();
    MessageCatcher messages;
    form->MenuPrintTemplate->trigger();
    return messages.texts;
  }

  // The layout the window prints: the area the printer paints, which a PDF rounds to whole
  // points, and where that area starts on the paper (mm).
  TemplateLayout layout() const {
    QPrinter& printer = TCadPrinter::Instance().Printer();
    const double mm = kMmPerInch / printer.resolution();
    TemplateLayout l;
    std::string message;
    EXPECT_TRUE(lay_out_template(piece_outline(form->state), printer.width() * mm,
                                 printer.height() * mm, kTemplateOverlap, l, message))
        << message;
    return l;
  }
  static QPointF printable_origin() {
    const QPoint pt = TCadPrinter::Instance().Printer().pageLayout().paintRectPoints().topLeft();
    return QPointF(pt.x() * kMmPerInch / 72, pt.y() * kMmPerInch / 72);
  }

  // One page rendered at `dpi`, cropped to the rectangle (mm from the paper's top-left).
  QImage render(int page, int dpi, double x = 0, double y = 0, double w = 0, double h = 0) {
    const QString base = dir.filePath(QString("page-%1-%2").arg(page).arg(dpi));
    QStringList args{"-f", QString::number(page), "-l",   QString::number(page),
                     "-r", QString::number(dpi),  "-png", "-singlefile"};
    if (w > 0) {
      auto px = [dpi](double mm) { return QString::number(std::lround(mm / kMmPerInch * dpi)); };
      args << "-x" << px(x) << "-y" << px(y) << "-W" << px(w) << "-H" << px(h);
    }
    run("pdftoppm", args << pdf << base);
    return QImage(base + ".png");
  }

  // The scale bar's length in PDF points on a page: the dark run through its middle.
  double scale_bar_points(int page) {
    constexpr int kDpi = 1440;
    const double left = printable_origin().x() + kScaleBarLeft - 5,
                 top = printable_origin().y() + kScaleBarTop;
    const QImage img = render(page, kDpi, left, top, kScaleBarLength + 10, kScaleBarHeight);
    EXPECT_FALSE(img.isNull());
    if (img.isNull()) return 0;
    const int y = img.height() / 2;
    auto dark = [&](int x) { return qGray(img.pixel(x, y)) < 128; };
    int x = img.width() / 2;  // the bar's middle
    EXPECT_TRUE(dark(x));
    int from = x, to = x;
    while (from > 0 && dark(from - 1)) --from;
    while (to + 1 < img.width() && dark(to + 1)) ++to;
    return (to - from + 1) * 72.0 / kDpi;
  }

  // The centres of the blue crosses of a page, in mm of the printable area.
  std::vector<Point> crosses_on(int page) {
    constexpr int kDpi = 300;
    const QImage img = render(page, kDpi).convertToFormat(QImage::Format_RGB32);
    std::vector<Point> centres;
    if (img.isNull()) return centres;
    auto blue = [&](int x, int y) {
      const QRgb c = img.pixel(x, y);
      return qBlue(c) > 160 && qRed(c) < 120 && qGreen(c) < 120;
    };
    std::vector<char> seen(static_cast<size_t>(img.width() * img.height()), 0);
    for (int y0 = 0; y0 < img.height(); ++y0)
      for (int x0 = 0; x0 < img.width(); ++x0) {
        if (seen[static_cast<size_t>(y0 * img.width() + x0)] || !blue(x0, y0)) continue;
        // One cross: every blue pixel connected to this one.
        double sx = 0, sy = 0;
        int n = 0;
        std::vector<std::pair<int, int>> stack{{x0, y0}};
        seen[static_cast<size_t>(y0 * img.width() + x0)] = 1;
        while (!stack.empty()) {
          const auto [x, y] = stack.back();
          stack.pop_back();
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              if (nx < 0 || ny < 0 || nx >= img.width() || ny >= img.height()) continue;
              char& s = seen[static_cast<size_t>(ny * img.width() + nx)];
              if (s || !blue(nx, ny)) continue;
              s = 1;
              stack.emplace_back(nx, ny);
            }
        }
        if (n < 50) continue;  // a stray pixel, not a cross
        centres.push_back({sx / n * kMmPerInch / kDpi - printable_origin().x(),
                           sy / n * kMmPerInch / kDpi - printable_origin().y()});
      }
    return centres;
  }

  QTemporaryDir dir;
  QString pdf;
  std::unique_ptr<TMainForm> form;
};

// The page (from 1; the map is page 1) that prints a tile.
int page_of(const TemplateLayout& l, const TemplateTile& t) {
  const std::vector<const TemplateTile*> printed = l.printed();
  for (size_t i = 0; i < printed.size(); ++i)
    if (printed[i] == &t) return static_cast<int>(i) + 2;
  return 0;
}

TEST_F(PrintTemplateTest, TheFullConeOnA4NeedsAMapAndThirtyEightTiles) {
  calculate();
  EXPECT_TRUE(print_template().isEmpty());
  ASSERT_TRUE(QFile::exists(pdf));
  const QString info = run("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+39\\b"))) << info.toStdString();
  EXPECT_TRUE(
      info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Template-H-12")));
  const TemplateLayout l = layout();
  EXPECT_EQ(l.printed_count() + 1, 39);
  EXPECT_EQ(l.columns, 11);
  EXPECT_EQ(l.rows, 4);

  // The map names the pages; a tile page carries its label, the part number and its number.
  const QString map = run("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}).simplified();
  EXPECT_TRUE(map.contains("Full-size template")) << map.toStdString();
  EXPECT_TRUE(map.contains("Pages: 39 (11 x 4)"));
  EXPECT_TRUE(map.contains("B3"));
  const TemplateTile& b3 = l.tile(1, 2);
  const QString tile = run("pdftotext", {"-f", QString::number(page_of(l, b3)), "-l",
                                         QString::number(page_of(l, b3)), pdf, "-"})
                           .simplified();
  EXPECT_TRUE(tile.contains("B3")) << tile.toStdString();
  EXPECT_TRUE(tile.contains("Part Number: H-12"));
  EXPECT_TRUE(tile.contains(QString("%1 / 39").arg(page_of(l, b3))));
}

TEST_F(PrintTemplateTest, TheScaleBarIsOneHundredMillimetres) {
  calculate();
  print_template();
  const TemplateLayout l = layout();
  // The map and the first and last tiles whose scale bar no line of the pattern crosses.
  std::vector<int> pages{1};
  const std::vector<const TemplateTile*> printed = l.printed();
  for (const TemplateTile* t : printed) {
    const ModelBounds bar{t->left + kScaleBarLeft - 6, t->top - kScaleBarTop - 6,
                          t->left + kScaleBarLeft + kScaleBarLength + 6, t->top - kScaleBarTop + 4};
    if (piece_touches(piece_outline(form->state), bar) &&
        !piece_outline(form->state).contains(bar.left, bar.top))
      continue;
    pages.push_back(page_of(l, *t));
  }
  ASSERT_GE(pages.size(), 3u);
  for (int page : {pages[0], pages[1], pages.back()})
    EXPECT_NEAR(scale_bar_points(page), 283.46, 0.1) << "page " << page;
}

TEST_F(PrintTemplateTest, NeighboursCrossesCoincideWhenThePagesAreLaidAtTheirOffsets) {
  calculate();
  print_template();
  const TemplateLayout l = layout();
  const TemplateTile &b3 = l.tile(1, 2), &b4 = l.tile(1, 3), &c3 = l.tile(2, 2);
  ASSERT_TRUE(b3.printed && b4.printed && c3.printed);
  // Each page's crosses in model coordinates: the page's offset plus the place on the page.
  auto model_crosses = [&](const TemplateTile& t) {
    std::vector<Point> out;
    for (const Point& p : crosses_on(page_of(l, t))) out.push_back({t.left + p.x, t.top - p.y});
    return out;
  };
  const std::vector<Point> on_b3 = model_crosses(b3), on_b4 = model_crosses(b4),
                           on_c3 = model_crosses(c3);
  EXPECT_EQ(on_b3.size(), alignment_crosses(l, b3).size());
  auto nearest = [](const std::vector<Point>& pts, const TDPoint& to) {
    double best = INFINITY;
    for (const Point& p : pts) best = std::min(best, std::hypot(p.x - to.x, p.y - to.y));
    return best;
  };
  int shared = 0;
  for (const TDPoint& c : alignment_crosses(l, b3)) {
    // Every cross printed where the layout puts it ...
    EXPECT_LT(nearest(on_b3, c), 0.1) << c.x << " " << c.y;
    // ... and the neighbour across that band printed the same one on top of it.
    for (const std::vector<Point>* other : {&on_b4, &on_c3})
      if (nearest(*other, c) < 1) {
        ++shared;
        EXPECT_LT(nearest(*other, c), 0.1);
      }
  }
  EXPECT_EQ(shared, 4);  // two in the band with B4, two in the band with C3
}

TEST_F(PrintTemplateTest, RefusalsPrintNothing) {
  // No pattern yet: a message, no dialog.
  QStringList messages = print_template();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("calculate a cone first"));
  EXPECT_FALSE(QFile::exists(pdf));

  calculate(true);
  print_template(false);  // cancelled
  EXPECT_FALSE(QFile::exists(pdf));

  use_paper(QPageSize::A6);  // 85 x 128 mm inside the margins
  messages = print_template();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("too small")) << messages[0].toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST(PrintScaling, TheJobOptionsTurnScalingOffAndKeepTheRest) {
  const QStringList options =
      actual_size_options({"media", "A4", "number-up", "4", "fit-to-page", "true"});
  auto value = [&](const QString& name) {
    const qsizetype i = options.indexOf(name);
    return i >= 0 && i % 2 == 0 && i + 1 < options.size() ? options[i + 1] : QString();
  };
  EXPECT_EQ(value("media"), "A4");
  EXPECT_EQ(value("number-up"), "1");
  EXPECT_EQ(value("fit-to-page"), "false");
  EXPECT_EQ(value("print-scaling"), "none");
  EXPECT_EQ(value("scaling"), "100");
  EXPECT_EQ(options.size(), 10);
}

}  // namespace
