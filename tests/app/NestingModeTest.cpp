// The nesting mode in the window: "Rows" (today's grid, the default) and "Best" (searched in
// a worker thread, drawn when it ends), the yield under the counts, and the data file's
// Nesting key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "calc/CadCalc.h"
#include "cone/BestNesting.h"
#include "cone/Drawings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

class NestingModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    form = std::make_unique<TMainForm>();
    form->show();
  }

  void enter(const char* a, const char* b, const char* h, const char* w, const char* sh,
             const char* xc = "0", const char* yc = "0") {
    form->ClearButton->click();
    form->DiameterA->setText(a);
    form->DiameterB->setText(b);
    form->HeightF->setText(h);
    form->SheetWidth->setText(w);
    form->SheetHeight->setText(sh);
    form->XClearenceEdit->setText(xc);
    form->YClearenceEdit->setText(yc);
  }

  // Outer arcs: each cut outline on the pattern layer holds an outer and an inner arc.
  int outer_arcs() const {
    int n = 0;
    const TElements& els = form->CadDraw2->Elements();
    for (int i = 0; i < els.Count(); ++i)
      if (els[i].Type() == ElementType::Arc && els[i].Layer() == kPatternLayer &&
          std::fabs(els[i].Coord(4) - form->state.large_radius) < 1e-9)
        ++n;
    return n;
  }

  QString yield_of(int64_t up, int64_t turned, double w, double h) const {
    return QString("Yield: %1 % / %2 %")
        .arg(100 * nesting::sheet_yield(form->state, up, w, h), 0, 'f', 1)
        .arg(100 * nesting::sheet_yield(form->state, turned, h, w), 0, 'f', 1);
  }

  std::unique_ptr<TMainForm> form;
};

TEST_F(NestingModeTest, RowsIsTheDefaultAndShowsTheGridWithItsYield) {
  EXPECT_EQ(form->NestingMode->currentText(), "Rows");
  EXPECT_EQ(form->NestingMode->count(), 2);
  EXPECT_EQ(form->NestingMode->itemText(1), "Best");
  enter("100", "60", "30", "1000", "2000");
  MessageCatcher catcher;
  form->CalcButton->click();
  ASSERT_TRUE(catcher.texts.isEmpty());
  // Today's counts: the grid's, and the yield of each sheet under them.
  TCadCalc calc;
  const PatternGeometry g = pattern_geometry(form->state);
  const int64_t up = nesting::grid_layout(g, 1000, 2000, calc).count;
  const int64_t turned = nesting::grid_layout(g, 2000, 1000, calc).count;
  EXPECT_EQ(form->state.count_upright, up);
  EXPECT_EQ(form->state.count_turned, turned);
  EXPECT_EQ(form->YieldLabel->text(), yield_of(up, turned, 1000, 2000));
  EXPECT_TRUE(form->YieldLabel->text().startsWith("Yield: "));
  EXPECT_TRUE(form->YieldLabel->text().endsWith(" %"));
  // A square sheet has one layout and one yield.
  enter("100", "60", "30", "1000", "1000");
  form->CalcButton->click();
  EXPECT_EQ(form->YieldLabel->text().count('%'), 1);
  // No sheet, no yield.
  enter("100", "60", "30", "", "");
  form->CalcButton->click();
  EXPECT_EQ(form->YieldLabel->text(), "");
}

TEST_F(NestingModeTest, BestDrawsTheBestLayoutsAndKeepsTheCountsFormat) {
  enter("100", "60", "30", "1000", "2000");
  form->NestingMode->setCurrentIndex(1);
  MessageCatcher catcher;
  form->CalcButton->click();
  // The result is there at once; the sheet follows when the search ends.
  EXPECT_FALSE(form->LargeRadius->text().startsWith("---"));
  form->wait_for_nesting();
  ASSERT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("; ").toStdString();

  CalculationState st = form->state;
  TCadCalc calc;
  const nesting::BestLayouts best = nesting::best_layouts(st, calc);
  const int64_t up = form->state.count_upright, turned = form->state.count_turned;
  EXPECT_EQ(up, best.upright.count);
  EXPECT_EQ(turned, best.turned.count);
  EXPECT_EQ(form->Label17->text(),
            QString("Sheet:\r\n1000 X 2000 = %1 pcs.\r\nSheet:\r\n2000 X 1000 = %2 pcs.")
                .arg(up)
                .arg(turned));
  EXPECT_EQ(form->YieldLabel->text(), yield_of(up, turned, 1000, 2000));
  EXPECT_EQ(outer_arcs(), up + turned);

  // Rows again: today's grid.
  form->NestingMode->setCurrentIndex(0);
  const int64_t grid_up = nesting::grid_layout(pattern_geometry(st), 1000, 2000, calc).count;
  EXPECT_EQ(form->state.count_upright, grid_up);
  EXPECT_LT(grid_up, up);
}

TEST_F(NestingModeTest, TheWindowStaysResponsiveAndShowsProgressOnALongSearch) {
  // Small patterns on a large sheet: a few thousand patterns.
  enter("20", "12", "6", "1000", "2000");
  form->NestingMode->setCurrentIndex(1);
  MessageCatcher catcher;
  form->CalcButton->click();
  EXPECT_EQ(form->Label17->text(), "Searching the best layout ...");
  bool saw_progress = false;
  QElapsedTimer clock;
  clock.start();
  while (form->Label17->text().startsWith("Searching") && clock.elapsed() < 600000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    saw_progress = saw_progress || !form->NestingProgress->isHidden();
  }
  EXPECT_TRUE(form->Label17->text().startsWith("Sheet:"));
  EXPECT_TRUE(form->NestingProgress->isHidden());
  EXPECT_GT(form->state.count_upright, 3300);
  // The search takes longer than the progress delay on this size (not asserted as a time).
  if (clock.elapsed() > 400) {
    EXPECT_TRUE(saw_progress);
  }
}

TEST_F(NestingModeTest, ANewCalculateOrClearStopsARunningSearch) {
  enter("20", "12", "6", "1000", "2000");
  form->NestingMode->setCurrentIndex(1);
  form->CalcButton->click();
  form->ClearButton->click();
  EXPECT_EQ(form->Label17->text(), "---");
  EXPECT_EQ(form->CadDraw2->Elements().Count(), 0);
  QApplication::processEvents();
  EXPECT_EQ(form->Label17->text(), "---");
}

TEST_F(NestingModeTest, TheDataFileKeepsTheChoice) {
  QTemporaryDir dir;
  const QString file = dir.filePath("best.cone");
  form->NestingMode->setCurrentIndex(1);
  {
    DialogDriver d(file);
    form->MenuSaveClick();
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("Nesting=Best\r\n"));
  f.close();
  form->NestingMode->setCurrentIndex(0);
  form->load_data(file);
  EXPECT_EQ(form->NestingMode->currentText(), "Best");
  // Rows over a file that says Best writes Rows.
  form->NestingMode->setCurrentIndex(0);
  {
    DialogDriver d(file);
    form->MenuSaveClick();
  }
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("Nesting=Rows\r\n"));
  f.close();
  // A file without the key opens as Rows.
  form->NestingMode->setCurrentIndex(1);
  form->load_data(QStringLiteral(TAPERLAY_FIXTURES "/other-keys.cone"));
  EXPECT_EQ(form->NestingMode->currentText(), "Rows");
}

}  // namespace
