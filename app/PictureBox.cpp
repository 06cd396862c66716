// Picture display for the data tab.
#include "app/PictureBox.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

TPictureBox::TPictureBox(QWidget* parent) : QWidget(parent) {}

TPictureBox::~TPictureBox() = default;

// The file must be an existing regular file. The loader is chosen by suffix, and every failure
// returns before any member changes, so the shown picture stays.
bool TPictureBox::LoadFromFile(const QString& file_name) {
  if (!QFileInfo(file_name).isFile()) return false;
  const QString suffix = QFileInfo(file_name).suffix().toLower();
  if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
    auto svg = std::make_unique<QSvgRenderer>(file_name);
    // An SVG without a usable default size is refused, since paintEvent could not fit it.
    if (!svg->isValid() || svg->defaultSize().isEmpty()) return false;
    svg_ = std::move(svg);
    image_ = QImage();
  } else {
    // The reader refuses pictures beyond its allocation limit instead of exhausting memory.
    QImageReader reader(file_name);
    // Lets the reader apply orientation stored in the image, such as EXIF rotation.
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull()) return false;
    image_ = std::move(img);
    svg_.reset();
  }
  source_ = file_name;
  // Dropping the cache makes the next paint render the new picture.
  cache_ = QImage();
  update();
  return true;
}

QSize TPictureBox::PictureSize() const {
  if (svg_) return svg_->defaultSize();
  return image_.size();
}

void TPictureBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  cache_ = QImage();
}

// Fits the picture into the widget, keeping its aspect, and centres it. The picture is rendered
// only when the needed physical pixel size changes.
void TPictureBox::paintEvent(QPaintEvent*) {
  const QSize picture = PictureSize();
  if (picture.isEmpty() || width() <= 0 || height() <= 0) return;
  const QSize fitted = picture.scaled(size(), Qt::KeepAspectRatio);
  if (fitted.isEmpty()) return;
  const qreal dpr = devicePixelRatioF();
  // Example: a 400×200 picture in a 300×300 widget fits to 300×150. At a pixel ratio of 2 the
  // cache is 600×300, drawn at (0, 75).
  const QSize pixels = (QSizeF(fitted) * dpr).toSize();
  if (cache_.size() != pixels) {
    if (svg_) {
      cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      cache_.fill(Qt::transparent);
      QPainter p(&cache_);
      p.setRenderHint(QPainter::Antialiasing);
      p.setRenderHint(QPainter::TextAntialiasing);
      // The SVG fills the whole cache, which already has the picture's aspect, so it is not
      // distorted.
      svg_->render(&p);
    } else {
      cache_ = image_.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // With the pixel ratio set, drawImage paints the high-resolution cache at the logical size.
    cache_.setDevicePixelRatio(dpr);
  }
  QPainter p(this);
  const QPoint at((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
  p.drawImage(at, cache_);
}
