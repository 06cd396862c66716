// TAboutBox: the about window with its turning star ring and rising texts.
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

class QGraphicsBlurEffect;
class QLabel;
class QPropertyAnimation;
class QPushButton;

// The decorative star ring; RotationAngle turns it about its centre.
class TStarRing : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal RotationAngle READ RotationAngle WRITE SetRotationAngle)

 public:
  TStarRing(QWidget* parent, qreal scale);
  qreal RotationAngle() const { return angle_; }
  void SetRotationAngle(qreal a);
  // The 600 x 600 picture, drawn once.
  static const QImage& Picture();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  qreal angle_ = 0;
  qreal scale_;
};

// The text panel; PositionY is the panel's top, which its labels hang from.
class TAboutPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal PositionY READ PositionY WRITE SetPositionY)

 public:
  // Labels reach above and beside the panel's nominal box, so the widget is wider
  // and taller by these margins and its children are placed relative to them.
  static constexpr int kLeft = 50, kTopMargin = 16;
  explicit TAboutPanel(QWidget* parent);
  qreal PositionY() const { return y_; }
  void SetPositionY(qreal y);

 private:
  qreal y_ = 0;
};

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  TStarRing* ImageControl1 = nullptr;
  QGraphicsBlurEffect* GaussianBlurEffect1 = nullptr;
  QPropertyAnimation *FloatAnimation1 = nullptr, *FloatAnimation2 = nullptr,
                     *FloatAnimation3 = nullptr;
  TAboutPanel* Layout2 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
         *Label6 = nullptr;
  QPushButton* CloseButton = nullptr;

  void FormCreate();
  void FormShow();
  void FormClose();
  void FormActivate() {}
  void CloseButtonClick() { close(); }
  // Reads the program's own version information into Label1 and Label3; returns the version.
  QString read_about_version();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
};
