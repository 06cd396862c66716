// A desktop with a decimal comma (German): the program reads back every number it writes,
// while labels, the sheet text and the printed report keep the locale's comma.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/MainForm.h"
#include "cad/widget/CadPrinter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

// Runs the main window under a German default locale and checks that numbers the program writes
// into input fields read back on the next Calculate and through save and open, while results shown
// in labels and the printed PDF carry the decimal comma. Each test builds a fresh form after the
// locale is set and destroys it before the locale is put back, so no window outlives the locale it
// was built under. calculate() clicks Calculate and returns every message raised meanwhile; an
// empty list means a run without complaint.
class GermanLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    // Set before the form is built, so the window reports a comma decimal point, as the first test
    // asserts.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TMainForm>();
    form->show();
  }
  void TearDown() override {
    // The form goes first, then US English is restored, so later tests in the process start from a
    // point locale.
    form.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  QStringList calculate() {
    MessageCatcher catcher;
    form->CalcButton->click();
    return catcher.texts;
  }

  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
};

TEST_F(GermanLocaleTest, WrittenBackValuesCalculateAgainAndSurviveSaveAndOpen) {
  ASSERT_EQ(form->locale().decimalPoint(), QStringLiteral(","));
  form->DiameterB->setText("60");
  form->HeightF->setText("30");
  // The angle is typed with a point although the locale uses a comma, so input fields accept the
  // point form.
  form->Angle->setText("56.3099");
  form->SheetWidth->setText("1000");
  form->SheetHeight->setText("2000");
  ASSERT_TRUE(calculate().isEmpty());
  // Fields hold the evaluator's language; labels the locale's comma.
  EXPECT_FALSE(form->DiameterA->text().contains(QLatin1Char(',')))
      << form->DiameterA->text().toStdString();
  // The angle and height imply radii that differ by 20, and 36.0555 is the square root of 20² +
  // 30², written with a point rather than the locale's comma.
  EXPECT_EQ(form->SideLength->text(), "36.0555");
  EXPECT_TRUE(form->LargeRadius->text().contains(QLatin1Char(',')))
      << form->LargeRadius->text().toStdString();

  // Diameter A, clicked, becomes an input; the next Calculate reads every written value.
  form->DiameterAClick();
  ASSERT_TRUE(calculate().isEmpty());
  const QString large = form->LargeRadius->text();

  const QString file = dir.filePath("german.cone");
  {
    DialogDriver d(file);
    form->MenuSaveClick();
    EXPECT_TRUE(d.seen.messages.isEmpty()) << d.seen.messages.join("; ").toStdString();
  }
  // Clearing first means the values checked next can only have come from the opened file.
  form->ClearButton->click();
  {
    DialogDriver d(file);
    form->MenuOpenClick();
    EXPECT_TRUE(d.seen.messages.isEmpty()) << d.seen.messages.join("; ").toStdString();
  }
  EXPECT_EQ(form->SideLength->text(), "36.0555");
  ASSERT_TRUE(calculate().isEmpty());
  EXPECT_EQ(form->LargeRadius->text(), large);
  EXPECT_EQ(form->state.count_upright, 120);
  EXPECT_EQ(form->state.count_turned, 121);
}

TEST_F(GermanLocaleTest, SheetSizesTakeTheLocalesCommaOrAPoint) {
  form->DiameterA->setText("100");
  form->DiameterB->setText("60");
  form->HeightF->setText("30");
  // The first pair puts a comma in the width, the second a point in the width and a comma in the
  // height; both must give 1000 by 2000.
  for (const auto& [w, h] : {std::pair{"1000,0", "2000"}, std::pair{"1000.0", "2000,0"}}) {
    form->SheetWidth->setText(w);
    form->SheetHeight->setText(h);
    ASSERT_TRUE(calculate().isEmpty());
    EXPECT_EQ(form->state.sheet_width, 1000) << w;
    EXPECT_EQ(form->state.sheet_height, 2000) << h;
  }
  // Clearances are expressions: a point, and a comma stays a bad number.
  form->XClearenceEdit->setText("2.5");
  ASSERT_TRUE(calculate().isEmpty());
  EXPECT_EQ(form->state.x_clearance, 2.5);
  form->XClearenceEdit->setText("2,5");
  EXPECT_TRUE(calculate().join(";").contains("Bad number in XClearenceEdit"));
}

TEST_F(GermanLocaleTest, TheReportShowsTheLocalesNumbersAndDate) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
  const QString pdf = dir.filePath("report.pdf");
  // The shared printer is replaced with a PDF printer, so the report lands in a file that
  // pdftotext can read.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(pdf);
  TCadPrinter::Instance().SetPrinter(std::move(printer));
  form->DiameterA->setText("100");
  form->DiameterB->setText("60");
  form->HeightF->setText("30");
  ASSERT_TRUE(calculate().isEmpty());
  // MenuPrintClick blocks in a modal print dialog; the dialog's event loop drives this timer,
  // which accepts the dialog once it is the active modal widget.
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  timer.start();
  form->MenuPrintClick();
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(60000);
  // pdftotext's layout mode pads columns with blanks, and simplified() collapses them so the
  // contains checks see single spaces.
  const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
  EXPECT_TRUE(text.contains("Large Radius: 90,1388")) << text.toStdString();
  EXPECT_TRUE(text.contains("Angle: 56,3099")) << text.toStdString();
  EXPECT_TRUE(
      text.contains("Date: " + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)))
      << text.toStdString();
}

}  // namespace
