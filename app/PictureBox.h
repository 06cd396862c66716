// TPictureBox: shows a picture (SVG or bitmap) fitted into the widget, keeping its aspect.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QSvgRenderer;

class TPictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPictureBox(QWidget* parent = nullptr);
  ~TPictureBox() override;

  // Replaces the picture with the file's; false, and the picture kept, when the file
  // is missing or is no picture this program can read.
  bool LoadFromFile(const QString& file_name);
  // The file or resource the shown picture came from.
  const QString& Source() const { return source_; }
  QSize PictureSize() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::unique_ptr<QSvgRenderer> svg_;
  QImage image_;
  QImage cache_;  // the picture rendered at the current size
  QString source_;
};
