// The about window: product name, maker, version and web address over a turning star ring.
#include "app/AboutBox.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <cmath>
#include <numbers>

#include "app/UserFiles.h"
#include "app/platform/VersionInfo.h"

namespace {

// The star picture is drawn at 600 x 600 and shown at 0.8 of that, so the ring widget is
// qRound(600 * 0.8) = 480 pixels square.
constexpr int kPictureSize = 600;
constexpr qreal kPictureScale = 0.8;
// Twelve stars sit 170 from the picture's centre; with the glow at 1.8 times the outer radius
// (46.8), the ring reaches 216.8 from the centre, inside the picture's 300 half-width.
constexpr int kStars = 12;
constexpr qreal kRingRadius = 170, kStarOuter = 26, kStarInner = 11;

constexpr int kTurnMs = 12000;
constexpr qreal kBlurMax = 3;
constexpr int kBlurSweepMs = 4000;  // one way; the pulse goes up and back down
// The panel's top climbs from 280, past the dialog's 273-pixel height, to 50 in three seconds,
// once per showing.
constexpr qreal kPanelStartY = 280, kPanelEndY = 50;
constexpr int kRiseMs = 3000;

// Sinusoidal from 0 up to 1 and back to 0 over one loop: up and reversing in one curve.
qreal pulse(qreal t) { return (1 - std::cos(2 * std::numbers::pi * t)) / 2; }

// Builds a closed five-pointed star from ten corners 36 degrees apart, alternating outer (even i)
// and inner (odd i) radii. The -90 puts corner 0 straight up when turn_deg is 0, since screen y
// grows downward, and turn_deg turns the whole star clockwise. Example: i = 1 gives an inner
// corner at -54 degrees.
QPainterPath star(QPointF centre, qreal outer, qreal inner, qreal turn_deg) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const qreal r = i % 2 ? inner : outer;
    const qreal a = (turn_deg - 90 + i * 36) * std::numbers::pi / 180;
    const QPointF p = centre + QPointF(r * std::cos(a), r * std::sin(a));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

// Makes a centred label on the panel. x and y are relative to the panel's nominal box, so kLeft
// and kTopMargin are added; Label1's -29, -12 becomes 21, 4 inside the panel widget. Big labels
// get 20-pixel bold text and 28 pixels of height; the others keep the inherited font and get 22.
QLabel* about_label(QWidget* parent, const char* name, int x, int y, QColor color, bool big) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setAlignment(Qt::AlignCenter);
  QFont f = l->font();
  if (big) {
    f.setPixelSize(20);
    f.setBold(true);
  }
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  l->setGeometry(TAboutPanel::kLeft + x, TAboutPanel::kTopMargin + y, 275, big ? 28 : 22);
  return l;
}

}  // namespace

TStarRing::TStarRing(QWidget* parent, qreal scale) : QWidget(parent), scale_(scale) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Write side of RotationAngle, called by the rotation animation at each step; update() schedules a
// repaint at the new angle.
void TStarRing::SetRotationAngle(qreal a) {
  angle_ = a;
  update();
}

// Built on the first call by the static's initializer and shared by every ring after that. Star i
// sits i * 30 degrees clockwise from the top (x from sin, y from minus cos) and is turned by the
// same angle, so its corner 0 points away from the centre.
const QImage& TStarRing::Picture() {
  static const QImage picture = [] {
    QImage img(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kPictureSize / 2.0, kPictureSize / 2.0);
    for (int i = 0; i < kStars; ++i) {
      const qreal a = i * 2 * std::numbers::pi / kStars;
      const QPointF at = centre + QPointF(kRingRadius * std::sin(a), -kRingRadius * std::cos(a));
      QRadialGradient glow(at, kStarOuter * 1.8);
      glow.setColorAt(0, QColor(255, 214, 0, 90));
      glow.setColorAt(1, QColor(255, 214, 0, 0));
      p.setPen(Qt::NoPen);
      p.setBrush(glow);
      p.drawEllipse(at, kStarOuter * 1.8, kStarOuter * 1.8);
      p.setBrush(QColor(255, 214, 0));
      p.setPen(QPen(QColor(255, 240, 120), 1.5));
      p.drawPath(star(at, kStarOuter, kStarInner, i * 360.0 / kStars));
    }
    return img;
  }();
  return picture;
}

// Painter transforms apply to drawn points in reverse order. The picture, centred on the origin,
// is scaled by 0.8, then rotated by angle_, then moved to the widget's centre, so it turns about
// its own middle and fills the 480-pixel widget.
void TStarRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(width() / 2.0, height() / 2.0);
  p.rotate(angle_);
  p.scale(scale_, scale_);
  p.drawImage(QPointF(-kPictureSize / 2.0, -kPictureSize / 2.0), Picture());
}

TAboutPanel::TAboutPanel(QWidget* parent) : QWidget(parent) {}

// The widget's top goes kTopMargin above y, so the labels, placed kTopMargin down inside it, hang
// from y itself. Example: y = 50 moves the widget to 34.
void TAboutPanel::SetPositionY(qreal y) {
  y_ = y;
  move(0, qRound(y) - kTopMargin);
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(305, 273);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);

  const int picture = qRound(kPictureSize * kPictureScale);
  ImageControl1 = new TStarRing(this, kPictureScale);
  ImageControl1->setObjectName(QStringLiteral("ImageControl1"));
  // A 480-pixel ring at -85, -100 has its centre at 155, 140, near the middle of the 305 x 273
  // dialog; the window clips its outer parts.
  ImageControl1->setGeometry(-85, -100, picture, picture);
  // The blur starts disabled and is turned on only between FormShow and FormClose.
  GaussianBlurEffect1 = new QGraphicsBlurEffect(this);
  GaussianBlurEffect1->setObjectName(QStringLiteral("GaussianBlurEffect1"));
  GaussianBlurEffect1->setBlurRadius(1);
  GaussianBlurEffect1->setEnabled(false);
  ImageControl1->setGraphicsEffect(GaussianBlurEffect1);

  Layout2 = new TAboutPanel(this);
  Layout2->setObjectName(QStringLiteral("Layout2"));
  Layout2->resize(width(), 225 + TAboutPanel::kTopMargin);
  Label1 = about_label(Layout2, "Label1", -29, -12, Qt::red, true);
  Label2 = about_label(Layout2, "Label2", -33, 14, Qt::red, true);
  Label3 = about_label(Layout2, "Label3", -41, 44, Qt::red, true);
  Label4 = about_label(Layout2, "Label4", -35, 73, Qt::cyan, false);
  Label6 = about_label(Layout2, "Label6", -35, 103, Qt::cyan, false);
  CloseButton = new QPushButton(QStringLiteral("Close"), Layout2);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setGeometry(TAboutPanel::kLeft + 62, TAboutPanel::kTopMargin + 150, 80, 22);
  CloseButton->setStyleSheet(QStringLiteral(
      "QPushButton { background-color: #3c3c3c; color: #e8e8e8; border: 1px solid #6a6a6a;"
      " border-radius: 3px; }"
      "QPushButton:hover { background-color: #4a4a4a; }"
      "QPushButton:pressed { background-color: #2f65ca; }"));
  connect(CloseButton, &QPushButton::clicked, this, &TAboutBox::CloseButtonClick);

  FloatAnimation1 = new QPropertyAnimation(ImageControl1, "RotationAngle", this);
  FloatAnimation1->setObjectName(QStringLiteral("FloatAnimation1"));
  FloatAnimation1->setStartValue(0.0);
  FloatAnimation1->setEndValue(360.0);
  FloatAnimation1->setDuration(kTurnMs);
  FloatAnimation1->setLoopCount(-1);

  // The custom easing maps progress t to pulse(t), so the radius is 3 * pulse(t): 0 at the start,
  // 3 after 4000 ms and 0 again at 8000 ms, with no jump where the loop restarts.
  FloatAnimation2 = new QPropertyAnimation(GaussianBlurEffect1, "blurRadius", this);
  FloatAnimation2->setObjectName(QStringLiteral("FloatAnimation2"));
  FloatAnimation2->setStartValue(0.0);
  FloatAnimation2->setEndValue(kBlurMax);
  FloatAnimation2->setDuration(2 * kBlurSweepMs);
  QEasingCurve there_and_back;
  there_and_back.setCustomType(pulse);
  FloatAnimation2->setEasingCurve(there_and_back);
  FloatAnimation2->setLoopCount(-1);

  FloatAnimation3 = new QPropertyAnimation(Layout2, "PositionY", this);
  FloatAnimation3->setObjectName(QStringLiteral("FloatAnimation3"));
  FloatAnimation3->setStartValue(kPanelStartY);
  FloatAnimation3->setEndValue(kPanelEndY);
  FloatAnimation3->setDuration(kRiseMs);

  FormCreate();
}

void TAboutBox::FormCreate() {
  Layout2->SetPositionY(kPanelStartY);
  Label1->setText(product_info().product_name);
  Label2->setText(QStringLiteral("By Kestra Software"));
  Label3->setText(QString());
  // Must come after the Label1 and Label3 texts above, because when version information exists it
  // overwrites them with its own description and trade marks.
  QString v = read_about_version();
  if (v.isEmpty()) v = product_info().file_version;
  Label4->setText(QStringLiteral("Ver. ") + QStringLiteral(" ") + v);
  Label6->setText(product_info().web_address);
}

QString TAboutBox::read_about_version() {
  TEPInfoExe info;
  info.SetLangId(QStringLiteral("0409"));
  info.SetExeName(QCoreApplication::applicationFilePath());
  info.Execute();
  // Without version information every value is empty, the version included.
  if (info.FileVersion().isEmpty() && info.FileDescription().isEmpty()) return QString();
  Label1->setText(info.FileDescription().isEmpty() ? QString::fromUtf8(kDefaultProductName)
                                                   : info.FileDescription());
  Label3->setText(info.LegalTradeMarks());
  return info.FileVersion();
}

// Stopping before starting makes every showing begin from the start values: angle 0, blur 0 and
// the panel back at 280.
void TAboutBox::FormShow() {
  GaussianBlurEffect1->setEnabled(true);
  for (QPropertyAnimation* a : {FloatAnimation1, FloatAnimation2, FloatAnimation3}) {
    a->stop();
    a->start();
  }
}

void TAboutBox::FormClose() {
  GaussianBlurEffect1->setEnabled(false);
  for (QPropertyAnimation* a : {FloatAnimation1, FloatAnimation2, FloatAnimation3}) a->stop();
}

void TAboutBox::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TAboutBox::hideEvent(QHideEvent* e) {
  FormClose();
  QDialog::hideEvent(e);
}
