// The about window and "Show Help" through the real window.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <memory>

#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/UserFiles.h"
#include "app/platform/VersionResource.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

class AboutHelpTest : public ::testing::Test {
 protected:
  // test_app() must run before the window is built, because widgets need the QApplication; it is
  // made once and shared, while each test gets a new TMainForm.
  void SetUp() override {
    test_app();
    form = std::make_unique<TMainForm>();
  }
  std::unique_ptr<TMainForm> form;
};

// True only when all three float animations report Running and the blur effect is enabled; one
// stopped animation or a disabled blur makes it false.
bool all_running(const TAboutBox& a) {
  for (auto* anim : {a.FloatAnimation1, a.FloatAnimation2, a.FloatAnimation3})
    if (anim->state() != QAbstractAnimation::Running) return false;
  return a.GaussianBlurEffect1->isEnabled();
}

// Not just the negation of all_running: a box with one animation running and the others stopped
// fails both checks.
bool all_stopped(const TAboutBox& a) {
  for (auto* anim : {a.FloatAnimation1, a.FloatAnimation2, a.FloatAnimation3})
    if (anim->state() != QAbstractAnimation::Stopped) return false;
  return !a.GaussianBlurEffect1->isEnabled();
}

TEST_F(AboutHelpTest, AboutWindowShowsProductMakerVersionAndWebAddress) {
  const TAboutBox& a = *form->AboutBox;
  EXPECT_EQ(a.windowTitle(), "About");
  EXPECT_EQ(a.size(), QSize(305, 273));
  EXPECT_EQ(a.Label1->text(), "Taper Lay");
  EXPECT_EQ(a.Label2->text(), "By Kestra Software");
  EXPECT_EQ(a.Label3->text(), QString::fromUtf8(version_resource::kLegalTradeMarks));
  EXPECT_EQ(a.Label4->text(), "Ver.  " + QString::fromUtf8(version_resource::kFileVersion));
  EXPECT_EQ(a.Label6->text(), product_info().web_address);
  EXPECT_EQ(a.CloseButton->text(), "Close");
  // Before any show the panel already sits at 280, the same low start the next test expects after
  // every show.
  EXPECT_EQ(a.Layout2->PositionY(), 280);
  EXPECT_TRUE(all_stopped(a));
}

TEST_F(AboutHelpTest, AnimationsRunWhileShownAndTextsAreFilledOnlyOnce) {
  TAboutBox& a = *form->AboutBox;
  // Label4 is changed before the first show; if showing filled the texts again, "changed" would be
  // overwritten, so the last check proves they are filled only once.
  a.Label4->setText(QStringLiteral("changed"));
  for (int round = 0; round < 2; ++round) {
    a.show();
    EXPECT_TRUE(all_running(a)) << round;
    EXPECT_EQ(a.Layout2->PositionY(), 280) << "the panel starts low every time";
    EXPECT_EQ(a.FloatAnimation1->endValue().toDouble(), 360);
    EXPECT_EQ(a.FloatAnimation2->endValue().toDouble(), 3);
    EXPECT_EQ(a.FloatAnimation3->endValue().toDouble(), 50);
    // Moving the panel to 50 before closing checks that the next show puts it back at 280 rather
    // than where it was left.
    a.Layout2->SetPositionY(50);
    a.CloseButton->click();
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(all_stopped(a)) << round;
  }
  EXPECT_EQ(a.Label4->text(), "changed");
}

TEST_F(AboutHelpTest, BlurPulsesUpAndBackDownSinusoidally) {
  const QEasingCurve curve = form->AboutBox->FloatAnimation2->easingCurve();
  // The curve runs 0 to 1 and back to 0 over one run: halfway up at progress 0.25, at its peak at
  // 0.5, back at 0 at the end.
  EXPECT_NEAR(curve.valueForProgress(0), 0, 1e-9);
  EXPECT_NEAR(curve.valueForProgress(0.25), 0.5, 1e-9);
  EXPECT_NEAR(curve.valueForProgress(0.5), 1, 1e-9);
  EXPECT_NEAR(curve.valueForProgress(1), 0, 1e-9);
  // With 8000 ms and the curve above, the blur reaches its peak 4000 ms into each run.
  EXPECT_EQ(form->AboutBox->FloatAnimation2->duration(), 2 * 4000);
  EXPECT_EQ(form->AboutBox->FloatAnimation1->duration(), 12000);
  EXPECT_EQ(form->AboutBox->FloatAnimation3->duration(), 3000);
}

TEST_F(AboutHelpTest, MenuAboutShowsTheWindowModally) {
  QWidget* modal = nullptr;
  bool running = false;
  // The zero-delay timer fires inside the modal loop that MenuAboutClick starts, so it sees the
  // box while shown; closing it lets MenuAboutClick return, and any other modal widget is closed
  // so the test cannot hang.
  QTimer::singleShot(0, [&] {
    modal = QApplication::activeModalWidget();
    running = all_running(*form->AboutBox);
    if (modal == form->AboutBox)
      form->AboutBox->CloseButton->click();
    else if (modal)
      modal->close();
  });
  form->MenuAboutClick();
  EXPECT_EQ(modal, form->AboutBox);
  EXPECT_TRUE(running);
  EXPECT_TRUE(all_stopped(*form->AboutBox));
}

// Takes the file URLs that "Show Help" asks the desktop to open; a text browser has the slot
// with a URL that the desktop services call, and keeps the last URL as its source.
class UrlCatcher {
 public:
  // Routes file URLs that QDesktopServices::openUrl receives to the browser's setSource slot
  // instead of an outside program, so the test can read the URL back.
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "setSource"); }
  // Unset again so later tests do not send file URLs to a destroyed browser.
  ~UrlCatcher() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QUrl last() const { return browser.source(); }

 private:
  QTextBrowser browser;
};

TEST_F(AboutHelpTest, ShowHelpOpensThePageOrSaysWhereItIsMissing) {
  const QString page = form->app_data_path + "help/Taperlay.html";
  // The scratch user-files folder set up by test_app() starts without a help page; the first block
  // relies on that.
  ASSERT_FALSE(QFile::exists(page));
  {
    UrlCatcher urls;
    DialogDriver d;
    form->MenuHelpClick();
    // The path follows the text after a space and a line break, e.g. "Can't Find Help File \n"
    // plus app_data_path and "help/Taperlay.html".
    EXPECT_EQ(d.seen.messages, QStringList{"Can't Find Help File \n" + page});
    EXPECT_TRUE(urls.last().isEmpty());
  }
  // An empty page is enough: only its existence decides between the message and opening its file
  // URL.
  QDir().mkpath(form->app_data_path + "help");
  {
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  {
    UrlCatcher urls;
    DialogDriver d;
    form->MenuHelpClick();
    EXPECT_TRUE(d.seen.messages.isEmpty());
    EXPECT_EQ(urls.last(), QUrl::fromLocalFile(page));
  }
  // Removed so other tests sharing the same user-files folder again find no help page.
  QDir(form->app_data_path + "help").removeRecursively();
}

}  // namespace
