// Calculate end to end: the result drawing, its labels, the sheet nesting and the count label.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "tests/app/AppTestSupport.h"

namespace {

class CalculateDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    // Each test gets a new main window, so nothing from one test's Calculate carries into the
    // next.
    form = std::make_unique<TMainForm>();
    form->show();
  }

  // Fills the six inputs, blank where not given, and clicks Calculate while a MessageCatcher
  // answers any message box; an empty returned list means Calculate showed no message.
  QStringList calculate(const char* a, const char* b, const char* h, const char* overlap = "",
                        const char* sw = "", const char* sh = "") {
    form->DiameterA->setText(a);
    form->DiameterB->setText(b);
    form->HeightF->setText(h);
    form->Overlap->setText(overlap);
    form->SheetWidth->setText(sw);
    form->SheetHeight->setText(sh);
    MessageCatcher catcher;
    form->CalcButton->click();
    return catcher.texts;
  }

  // One per pattern on the sheet: the outer arc of its cut outline.
  bool is_outer_arc(const TElement& e) const {
    // Matches an arc on the pattern layer whose radius, Coord(4), equals the large radius within
    // 1e-9; other arcs fail on layer or radius.
    return e.Type() == ElementType::Arc && e.Layer() == kPatternLayer &&
           std::fabs(e.Coord(4) - form->state.large_radius) < 1e-9;
  }

  std::unique_ptr<TMainForm> form;
};

// Inputs and expected label texts for one calculation; cord is null where the Cord label is not
// checked.
struct LabelCase {
  const char *a, *b, *h, *overlap;
  bool half;
  const char *large, *small, *angle, *width, *height, *cord;
};

TEST_F(CalculateDrawTest, ResultLabelsShowThePatternSizes) {
  // The second and third cases share their inputs; with the half cone checked the angle halves,
  // 70.6018 to 35.3009, while both radii stay the same.
  const LabelCase cases[] = {
      {"100", "60", "30", "", false, "90.1388", "54.0833", "199.6921", "180.2776", "105.5526",
       "106.5733"},
      {"100", "80", "50", "", false, "254.9510", "203.9608", "70.6018", "294.6573", "88.4928",
       "235.7258"},
      {"100", "80", "50", "", true, "254.951", "203.9608", "35.3009", "154.6069", "60.5918",
       nullptr},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.a + std::string("/") + c.b + "/" + c.h + (c.half ? " half" : ""));
    form->HalfCone->setChecked(c.half);
    form->FullCone->setChecked(!c.half);
    EXPECT_TRUE(calculate(c.a, c.b, c.h, c.overlap).isEmpty());
    // The LargeRadius label shows no trailing zeros, so the expected "254.9510" is compared as
    // "254.951", while "90.1388" is unchanged.
    EXPECT_EQ(form->LargeRadius->text(), QString(c.large).remove(QRegularExpression("0+$")));
    EXPECT_EQ(form->SmallRadius->text(), c.small);
    EXPECT_EQ(form->AngleA->text(), c.angle);
    EXPECT_EQ(form->WidthX->text(), c.width);
    EXPECT_EQ(form->HeightY->text(), c.height);
    if (c.cord) {
      EXPECT_EQ(form->Cord->text(), c.cord);
    }
  }
}

TEST_F(CalculateDrawTest, ThePatternIsDrawnOnItsLayersWithLinetype21) {
  // An overlap of 6 makes Calculate also draw the overlap elements in overlap_color.
  calculate("100", "60", "30", "6");
  const TElements& els = form->CadDraw1->Elements();
  ASSERT_GT(els.Count(), 20);
  std::set<int> layers;
  int arcs = 0, red = 0;
  for (int i = 0; i < els.Count(); ++i) {
    const TElement& e = els[i];
    layers.insert(e.Layer());
    EXPECT_EQ(e.linetype(), 21);
    if (e.Type() == ElementType::Arc) ++arcs;
    if (e.LineColor() == form->overlap_color) {
      ++red;
      EXPECT_EQ(e.Layer(), 3);
    }
    if (e.LineColor() == form->dimension_color) {
      EXPECT_EQ(e.Layer(), 2);
    }
  }
  // Only layers 1, 2 and 3 occur, with overlap-coloured elements on 3 and dimension-coloured ones
  // on 2, as the checks in the loop require.
  EXPECT_EQ(layers, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(arcs, 4);  // outline and the two angle marks
  EXPECT_EQ(red, 2);
  // The outer arc is the pattern's first element, centred on the origin.
  EXPECT_EQ(els[0].Etype(), code(ElementType::Arc));
  EXPECT_NEAR(els[0].Coord(4), form->state.large_radius, 1e-9);
  // With an overlap it runs on to the strip's edge, which ends at the overlap corner.
  const TDPoint& corner = form->state.outer_overlap_point;
  // Coord(5) is checked against the polar angle of the overlap corner: atan2 gives radians, times
  // 180 / pi gives degrees.
  EXPECT_NEAR(els[0].Coord(5), std::atan2(corner.y, corner.x) * 180 / std::numbers::pi, 1e-4);
  // With an overlap the labels show the overlapped sizes.
  EXPECT_EQ(form->WidthX->text(), form->format_number(form->state.overlap_width));
  EXPECT_EQ(form->HeightY->text(), form->format_number(form->state.overlap_height));
}

TEST_F(CalculateDrawTest, SheetLabelNamesBothOrientationsOrOne) {
  calculate("243", "158", "51", "", "2500", "1250");
  // A 2500 x 1250 sheet holds 30 patterns as entered and 33 turned; both layouts are listed,
  // separated by CRLF line breaks.
  EXPECT_EQ(form->Label17->text(),
            "Sheet:\r\n2500 X 1250 = 30 pcs.\r\nSheet:\r\n1250 X 2500 = 33 pcs.");
  // A square sheet gives only one "Sheet:" entry and count_turned stays 0.
  calculate("100", "60", "30", "", "1000", "1000");
  EXPECT_TRUE(form->Label17->text().startsWith("Sheet:\r\n1000 X 1000 = "));
  EXPECT_EQ(form->Label17->text().count("Sheet:"), 1);
  EXPECT_EQ(form->state.count_turned, 0);
  // A width that is not a number gives "No Sheet Size" and an empty sheet drawing.
  calculate("100", "60", "30", "", "abc", "1000");
  EXPECT_EQ(form->Label17->text(), "No Sheet Size");
  EXPECT_EQ(form->CadDraw2->Elements().Count(), 0);
}

TEST_F(CalculateDrawTest, SheetsAreDrawnAsEnteredAndTurned) {
  calculate("100", "60", "30", "", "1000", "600");
  const TElements& els = form->CadDraw2->Elements();
  int rectangles = 0, outer_arcs = 0;
  for (int i = 0; i < els.Count(); ++i) {
    if (els[i].Type() == ElementType::Rectangle) ++rectangles;
    if (is_outer_arc(els[i])) ++outer_arcs;
  }
  // Two rectangles: the 1000 x 600 sheet as entered and the same sheet turned.
  EXPECT_EQ(rectangles, 2);
  EXPECT_EQ(outer_arcs, form->state.count_upright + form->state.count_turned);
  // Every outer arc lies within its sheet.
  for (int i = 0; i < els.Count(); ++i) {
    const TElement& e = els[i];
    if (!is_outer_arc(e)) continue;
    // Patterns with cx < 0 lie on the sheet as entered, 600 high, the others on the turned one,
    // 1000 high; the arc's top, cy plus radius, must stay within that height.
    const double cx = e.Coord(1), cy = e.Coord(2);
    EXPECT_LE(cy + e.Coord(4), cx < 0 ? 600 + 1e-9 : 1000 + 1e-9);
  }
}

TEST_F(CalculateDrawTest, HugeSheetsAreCountedButDrawnOnlyUpToTheLimit) {
  calculate("10", "5", "2", "", "1000000", "1000000");
  // A 10/5/2 cone on a 1000000 x 1000000 sheet gives over a billion patterns; the label shows the
  // full count while only kMaxPatternsDrawn outer arcs are drawn, plus a note starting "Drawing
  // shows".
  EXPECT_GT(form->state.count_upright, 1000000000LL);
  EXPECT_TRUE(form->Label17->text().contains(QString::number(form->state.count_upright)));
  const TElements& els = form->CadDraw2->Elements();
  int outer_arcs = 0;
  bool told = false;
  for (int i = 0; i < els.Count(); ++i) {
    if (is_outer_arc(els[i])) ++outer_arcs;
    if (els[i].Type() == ElementType::Text && els[i].text().find("Drawing shows") == 0) told = true;
  }
  EXPECT_EQ(outer_arcs, kMaxPatternsDrawn);
  EXPECT_TRUE(told);
}

TEST_F(CalculateDrawTest, ThePartialDrawingNoteStartsAtTheDrawingsLeftEdge) {
  // Both layouts partial: one note, over the sheet as entered, so that it runs into the
  // picture from its left edge and never off its right one.
  calculate("40", "24", "12", "", "10000", "5000");
  const TElements& els = form->CadDraw2->Elements();
  std::vector<const TElement*> notes;
  for (int i = 0; i < els.Count(); ++i)
    if (els[i].Type() == ElementType::Text) notes.push_back(&els[i]);
  // Exactly one note even though both layouts are cut short.
  ASSERT_EQ(notes.size(), 1u);
  const std::string want = "Drawing shows 5000 of " + std::to_string(form->state.count_upright) +
                           " patterns, turned 5000 of " + std::to_string(form->state.count_turned);
  EXPECT_EQ(notes[0]->text(), want);
  // The note starts at x = -10000, the left edge of the 10000-wide sheet as entered, which ends at
  // x = 0.
  EXPECT_EQ(notes[0]->Coord(1), -10000);
  // In the picture: from its left edge, well left of the turned sheet's corner at x = 0.
  const auto at = form->CadDraw2->ProjectFlat(notes[0]->Coord(1), notes[0]->Coord(2));
  const auto middle = form->CadDraw2->ProjectFlat(0, notes[0]->Coord(2));
  ASSERT_TRUE(at && middle);
  EXPECT_GE(at->X, 0);
  EXPECT_LT(at->X, middle->X / 2);
}

TEST_F(CalculateDrawTest, TabFollowsWhereCalculateStarted) {
  // Started from tab 0, Calculate moves to tab 1; started from tab 2 it stays there.
  form->TabControl1->setCurrentIndex(0);
  calculate("100", "60", "30");
  EXPECT_EQ(form->TabControl1->currentIndex(), 1);
  form->TabControl1->setCurrentIndex(2);
  calculate("100", "60", "30");
  EXPECT_EQ(form->TabControl1->currentIndex(), 2);
}

TEST_F(CalculateDrawTest, ATooNarrowPatternIsRefusedButTheFieldsAreStillWrittenBack) {
  // Diameters 100 and 99.99 over a height of 1000 give a flat angle under 1 degree: one message,
  // "---" in LargeRadius and nothing drawn, yet the Angle field still gets a value.
  const QStringList messages = calculate("100", "99.99", "1000");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Error: Flat angle is less than 1 degree");
  EXPECT_EQ(form->LargeRadius->text(), "---");
  EXPECT_EQ(form->CadDraw1->Elements().Count(), 0);
  EXPECT_FALSE(form->Angle->text().isEmpty());
}

}  // namespace
