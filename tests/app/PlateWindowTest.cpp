// The plate and pieces in the window: the controls, the results they change, the data file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/MainForm.h"
#include "common/Translations.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

class PlateWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a new, shown window.
    test_app();
    form = std::make_unique<TMainForm>();
    form->show();
  }
  // The language texts are the program's own: a test that changes them puts them back.
  void TearDown() override { reset_language_texts(); }
  QStringList calculate(const char* a, const char* b, const char* h) {
    form->DiameterA->setText(a);
    form->DiameterB->setText(b);
    form->HeightF->setText(h);
    MessageCatcher catcher;
    form->CalcButton->click();
    return catcher.texts;
  }
  std::unique_ptr<TMainForm> form;
};

// At the start there is no thickness and one piece, so calculating shows neither a neutral surface
// nor a weight.
TEST_F(PlateWindowTest, StartsAsAThinSheetInOnePiece) {
  EXPECT_EQ(form->PlateGroupBox->title(), "Plate");
  EXPECT_EQ(form->Thickness->text(), "");
  EXPECT_EQ(form->MeasuredAt->currentText(), "Mean");
  EXPECT_EQ(form->MeasuredAt->count(), 3);
  EXPECT_EQ(form->WeldGap->text(), "");
  EXPECT_EQ(form->Pieces->value(), 1);
  // Up to 36 pieces can be chosen.
  EXPECT_EQ(form->Pieces->maximum(), 36);
  EXPECT_FALSE(form->FitPieces->isChecked());
  ASSERT_TRUE(calculate("100", "60", "30").isEmpty());
  EXPECT_EQ(form->NeutralLabel->text(), "");
  EXPECT_EQ(form->WeightLabel->text(), "");
}

// The thickness field takes an expression: 5*2 = 10.
TEST_F(PlateWindowTest, AThicknessLaysThePatternOutOnTheNeutralSurface) {
  form->Thickness->setText("5*2");
  form->MeasuredAt->setCurrentText("Outside");
  ASSERT_TRUE(calculate("1000", "500", "400").isEmpty());
  // The slope has a run of 250 in a rise of 400, so cos(half apex) = 0.848. Measured on the
  // outside, each diameter loses 10/0.848 = 11.7925: 1000 → 988.2075.
  EXPECT_EQ(form->NeutralLabel->text(), "Mean Dia: 988.2075 / 488.2075");
  EXPECT_EQ(form->LargeRadius->text(), "932.2731");
  EXPECT_EQ(form->SmallRadius->text(), "460.5741");
  EXPECT_EQ(form->AngleA->text(), "190.7996");
  EXPECT_TRUE(form->WeightLabel->text().startsWith("Weight: 85.8"))
      << form->WeightLabel->text().toStdString();
  EXPECT_TRUE(form->WeightLabel->text().endsWith(" kg"));
}

// A half cone forces 2 pieces and locks the count; a full cone unlocks it.
TEST_F(PlateWindowTest, HalfConeIsTwoPiecesAndAPieceCountSplitsTheSector) {
  form->HalfCone->setChecked(true);
  EXPECT_EQ(form->Pieces->value(), 2);
  EXPECT_FALSE(form->Pieces->isEnabled());
  form->FullCone->setChecked(true);
  EXPECT_TRUE(form->Pieces->isEnabled());
  form->Pieces->setValue(4);
  form->SheetWidth->setText("1000");
  form->SheetHeight->setText("2000");
  ASSERT_TRUE(calculate("100", "60", "30").isEmpty());
  // Four pieces split the full 199.6921° sector: 199.6921/4 = 49.923.
  EXPECT_EQ(form->AngleA->text(), "49.923");
  // A cone needs 4 pieces, so the sheet count of pieces is divided by 4.
  EXPECT_TRUE(form->Label17->text().contains(
      QString("= %1 cones").arg(std::max(form->state.count_upright, form->state.count_turned) / 4)))
      << form->Label17->text().toStdString();
}

// With Fit to sheet on, the piece count is locked and the calculation chooses it: 5 pieces on a
// 1500×3000 sheet.
TEST_F(PlateWindowTest, FitToSheetChoosesThePiecesAndSaysSo) {
  form->FitPieces->setChecked(true);
  EXPECT_FALSE(form->Pieces->isEnabled());
  form->SheetWidth->setText("1500");
  form->SheetHeight->setText("3000");
  ASSERT_TRUE(calculate("3000", "1500", "1200").isEmpty());
  EXPECT_EQ(form->Pieces->value(), 5);
  EXPECT_TRUE(form->Label17->text().contains("Fit to sheet: 5 pieces"));
  // A slant longer than the sheet: no number of pieces fits.
  form->SheetWidth->setText("500");
  form->SheetHeight->setText("600");
  const QStringList messages = calculate("3000", "1500", "1200");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "No piece fits the sheet: the cone must first be split by height");
}

// A 12 plate on a cone with B=10 and h=100 is refused. The focus goes to Thickness and the results
// are not filled in.
TEST_F(PlateWindowTest, APlateTooThickIsRefusedWithTheFocusOnTheThickness) {
  form->Thickness->setText("12");
  form->MeasuredAt->setCurrentText("Outside");
  const QStringList messages = calculate("100", "10", "100");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "The plate is too thick for this cone");
  QApplication::processEvents();
  EXPECT_EQ(form->focusWidget(), form->Thickness);
  EXPECT_EQ(form->LargeRadius->text(), "---");
}

TEST_F(PlateWindowTest, AWeldGapNarrowsEachPieceAndThePrintedReportSaysSo) {
  form->Pieces->setValue(3);
  ASSERT_TRUE(calculate("1000", "500", "400").isEmpty());
  // This is the width with no weld gap, kept to compare against after the gap is set.
  const double without = form->WidthX->text().toDouble();
  EXPECT_TRUE(form->report_content().plate_row.isEmpty());
  EXPECT_TRUE(form->report_content().weld_gap_line.isEmpty());
  form->WeldGap->setText("2*2");
  form->Thickness->setText("10");
  ASSERT_TRUE(calculate("1000", "500", "400").isEmpty());
  // The gap of 2*2 = 4 moves each edge in by half of it, which is −2.
  EXPECT_EQ(form->state.edge_offset(), -2);
  // The width is the piece's as cut: between the outer corners of the edges moved in.
  EXPECT_EQ(form->WidthX->text(), form->format_number(2 * form->state.outer_overlap_point.x));
  // Each outer corner slides along the arc until it lies half the gap from the seam line.
  const double h = form->state.flat_angle / 2 * M_PI / 180, R = form->state.large_radius;
  // Each corner moves along the outer arc by asin(2/R). So the width loses 2R(sin h − sin(h −
  // asin(2/R))).
  EXPECT_NEAR(without - form->WidthX->text().toDouble(),
              2 * R * (std::sin(h) - std::sin(h - std::asin(2 / R))), 2e-4);
  const ReportContent report = form->report_content();
  EXPECT_EQ(report.plate_row,
            (QStringList{"Plate: 10 (Mean, K .5)", "Mean Dia A: 1000", "Mean Dia B: 500"}));
  EXPECT_EQ(report.weight_line, form->WeightLabel->text());
  EXPECT_EQ(report.weld_gap_line, "Weld Gap: 4");
  EXPECT_EQ(report.pieces_line, "Pieces: 3");
  // A gap that leaves no piece is refused, with the focus on the gap.
  form->WeldGap->setText("600");
  const QStringList messages = calculate("1000", "500", "400");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "The weld gap is too large for this cone");
  QApplication::processEvents();
  EXPECT_EQ(form->focusWidget(), form->WeldGap);
}

TEST_F(PlateWindowTest, ThePlateIsSavedAndOpenedWithTheCone) {
  QTemporaryDir dir;
  const QString file = dir.filePath("plate.cone");
  form->DiameterA->setText("1000");
  form->Thickness->setText("10");
  form->MeasuredAt->setCurrentText("Inside");
  form->WeldGap->setText("3");
  form->Pieces->setValue(3);
  {
    DialogDriver d(file);
    form->MenuSaveClick();
  }
  // A second window opens the file, so the values come from the file and not from the first form.
  auto other = std::make_unique<TMainForm>();
  {
    DialogDriver d(file);
    other->MenuOpenClick();
    EXPECT_TRUE(d.seen.messages.isEmpty());
  }
  EXPECT_EQ(other->Thickness->text(), "10");
  EXPECT_EQ(other->MeasuredAt->currentText(), "Inside");
  EXPECT_EQ(other->WeldGap->text(), "3");
  EXPECT_EQ(other->Pieces->value(), 3);
  // The saved piece count 3 comes back with Fit to sheet off.
  EXPECT_FALSE(other->FitPieces->isChecked());
}

// A file without Density opens with the density of Taperlay.ini, not steel's; the file's own
// density wins.
TEST_F(PlateWindowTest, TheDensityOfTheSettingsStaysUnlessTheFileHasOne) {
  QTemporaryDir dir;
  const QString plain = dir.filePath("plain.cone"), own = dir.filePath("own.cone");
  // One file has no Density line and the other sets 2.7. Both give a thickness, so the plate is
  // read.
  for (const auto& [file, line] : {std::pair{plain, ""}, std::pair{own, "Density=2.7\r\n"}}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Taperlay]\r\nDiameterA=100\r\nThickness=2\r\n") + line);
  }
  // The settings density is set to 8.9, so it can be told apart from the density of steel.
  form->ini_density = form->state.plate.density = 8.9;
  ASSERT_TRUE(form->load_data(plain));
  EXPECT_EQ(form->state.plate.density, 8.9);
  ASSERT_TRUE(form->load_data(own));
  EXPECT_EQ(form->state.plate.density, 2.7);
  // Opening the plain file after own.cone gives 8.9 again, not 2.7 left over from the previous
  // file.
  ASSERT_TRUE(form->load_data(plain));
  EXPECT_EQ(form->state.plate.density, 8.9);
}

TEST_F(PlateWindowTest, ThePlateFollowsTheLanguageButItsFileValuesStayEnglish) {
  form->set_language(QStringLiteral(TAPERLAY_SOURCE_DIR "/resources/userfiles/Deutsch"));
  EXPECT_EQ(form->PlateGroupBox->title(), "Platte");
  EXPECT_EQ(form->MeasuredAt->currentText(), "Mitte");
  EXPECT_EQ(form->FitPieces->text(), "Auf Blech passen");
  // Index 0 is shown as a German text but saved as "Outside". Reading the file back selects index
  // 0 again.
  form->MeasuredAt->setCurrentIndex(0);
  form->Thickness->setText("8");
  QTemporaryDir dir;
  const QString file = dir.filePath("de.cone");
  {
    DialogDriver d(file);
    form->MenuSaveClick();
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("MeasuredAt=Outside\r\n"));
  form->MeasuredAt->setCurrentIndex(1);
  EXPECT_TRUE(form->load_data(file));
  EXPECT_EQ(form->MeasuredAt->currentIndex(), 0);
}

}  // namespace
