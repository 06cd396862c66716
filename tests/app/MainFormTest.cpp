// Window tests: the solver through the real main window, colours, Clear, F2 and resizing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <memory>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Text colour the tests expect on a field the user typed in. After a refusal or Clear, every field
// is expected to show this colour.
constexpr TAlphaColor kEntered = 0xFFFFFFFF;
// Text colour the tests expect on a field that Calculate filled in or overwrote.
constexpr TAlphaColor kCalculated = 0xFF008000;

// Holds the texts for the six cone fields. A field left out of a designated initializer stays an
// empty string, and Calculate reads that as zero. So each case picks its inputs just by naming
// them.
struct Fields {
  const char* a = "";
  const char* b = "";
  const char* h = "";
  const char* angle = "";
  const char* length = "";
  const char* overlap = "";
};

class MainFormTest : public ::testing::Test {
 protected:
  // Each test gets a new, shown window, so no field text, colour or state is carried from one test
  // to the next.
  void SetUp() override {
    test_app();
    form = std::make_unique<TMainForm>();
    form->show();
  }

  // All six fields are written every time, so a field not named in `f` is emptied, not left as it
  // was.
  void fill(const Fields& f) {
    form->DiameterA->setText(QString::fromUtf8(f.a));
    form->DiameterB->setText(QString::fromUtf8(f.b));
    form->HeightF->setText(QString::fromUtf8(f.h));
    form->Angle->setText(QString::fromUtf8(f.angle));
    form->SideLength->setText(QString::fromUtf8(f.length));
    form->Overlap->setText(QString::fromUtf8(f.overlap));
  }

  // Clicks Calculate and returns the texts of the message boxes it showed.
  QStringList calculate() {
    // The catcher exists only for this one click, and its texts are copied out before it is
    // destroyed.
    MessageCatcher catcher;
    form->CalcButton->click();
    return catcher.texts;
  }

  std::unique_ptr<TMainForm> form;
};

// Checks the start state: first tab, full cone, F2 on Calculate, and each named child found by its
// object name.
TEST_F(MainFormTest, StartsWithTheGivenWindowAndControls) {
  EXPECT_EQ(form->windowTitle(), "Taper Lay by Kestra Software");
  EXPECT_EQ(form->TabControl1->currentIndex(), 0);
  EXPECT_EQ(form->TabControl1->tabText(0), "   Enter Data");
  EXPECT_EQ(form->TabControl1->tabText(1), "   Result");
  EXPECT_EQ(form->TabControl1->tabText(2), "   Sheet");
  EXPECT_TRUE(form->FullCone->isChecked());
  EXPECT_FALSE(form->MenuItem2->isVisible());
  EXPECT_EQ(form->MenuCalculate->text(), "   &Calculate-F2");
  EXPECT_EQ(form->MenuCalculate->shortcut(), QKeySequence(Qt::Key_F2));
  for (const char* name : {"DiameterA", "DiameterB", "HeightF", "Angle", "SideLength", "Overlap",
                           "CalcButton", "ClearButton", "Label17", "LargeRadius", "CadDraw1",
                           "CadDraw2", "SheetWidth", "XClearenceEdit", "MenuOpen", "MenuHelp"})
    EXPECT_NE(form->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(form->Label17->text(), "---");
  EXPECT_EQ(form->CadDraw1->BackgroundColor(), 0xFF000000u);
  EXPECT_EQ(TMainForm::edit_text_color(form->DiameterA), kEntered);
}

// Worked case: A=100, B=60, h=30 gives a radius step of 20. The slant is sqrt(20²+30²) = 36.0555,
// and the wall angle is atan(30/20) = 56.3099°.
TEST_F(MainFormTest, SolvesTheReferenceConeAndWritesBackCalculatedFields) {
  fill({.a = "100", .b = "60", .h = "30"});
  EXPECT_TRUE(calculate().isEmpty());
  EXPECT_EQ(form->Angle->text(), "56.3099");
  EXPECT_EQ(form->SideLength->text(), "36.0555");
  // half_apex is in radians; the factor turns it into degrees. atan(20/30) = 33.69°.
  EXPECT_NEAR(form->state.half_apex * 57.2957795131, 33.69, 0.005);
  // Each pattern radius is the slant scaled by diameter over the diameter step: 36.0555·100/40 =
  // 90.1388 and 36.0555·60/40 = 54.0833.
  EXPECT_NEAR(form->state.large_radius, 90.1388, 5e-5);
  EXPECT_NEAR(form->state.small_radius, 54.0833, 5e-5);
  // 360·50/90.1388 = 199.6921: the cone's circumference as a share of the outer circle.
  EXPECT_NEAR(form->state.flat_angle, 199.6921, 5e-5);
  // 2·54.0833·sin(199.6921°/2) ≈ 106.57, the chord across the inner arc.
  EXPECT_NEAR(form->state.inner_chord, 106.5733, 5e-5);
  for (QLineEdit* e : {form->DiameterA, form->DiameterB, form->HeightF})
    EXPECT_EQ(TMainForm::edit_text_color(e), kEntered) << e->objectName().toStdString();
  for (QLineEdit* e : {form->Angle, form->SideLength})
    EXPECT_EQ(TMainForm::edit_text_color(e), kCalculated) << e->objectName().toStdString();

  // A second Calculate clears the calculated fields first and gives the same cone.
  EXPECT_TRUE(calculate().isEmpty());
  EXPECT_EQ(form->Angle->text(), "56.3099");
}

struct SolveCase {
  const char* name;
  Fields in;
  const char* a;
  const char* b;
  const char* h;
  const char* angle;
  const char* length;
};

// Each case gives three values and checks all five fields. Worked examples: h=30 and length=50
// give a run of 40, so B = 100−80 = 20. A, B and length=25 give a run of 20, so h = sqrt(625−400)
// = 15.
TEST_F(MainFormTest, CompletesTheConeFromEachChoiceOfInputs) {
  const SolveCase cases[] = {
      {"height A length",
       {.a = "100", .h = "30", .length = "50"},
       "100",
       "20",
       "30",
       "36.8699",
       "50"},
      {"angle A B",
       {.a = "100", .b = "60", .angle = "56.3099"},
       "100",
       "60",
       "30",
       "56.3099",
       "36.0555"},
      {"four given: A B height win",
       {.a = "100", .b = "60", .h = "30", .angle = "45"},
       "100",
       "60",
       "30",
       "56.3099",
       "36.0555"},
      {"angle B height", {.b = "60", .h = "30", .angle = "45"}, "120", "60", "30", "45", "42.4264"},
      {"A B length", {.a = "100", .b = "60", .length = "25"}, "100", "60", "15", "36.8699", "25"},
      {"expressions",
       {.a = "50*2", .b = "(100-40)", .h = "SQRT(900)"},
       "50*2",
       "(100-40)",
       "SQRT(900)",
       "56.3099",
       "36.0555"},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing before each case stops fields and colours from the previous case from being read as
    // inputs.
    form->ClearButtonClick();
    fill(c.in);
    EXPECT_TRUE(calculate().isEmpty());
    EXPECT_EQ(form->DiameterA->text(), c.a);
    EXPECT_EQ(form->DiameterB->text(), c.b);
    EXPECT_EQ(form->HeightF->text(), c.h);
    EXPECT_EQ(form->Angle->text(), c.angle);
    EXPECT_EQ(form->SideLength->text(), c.length);
  }
}

// With A, B and h all given, the typed angle 45 is ignored: it is recomputed from them, shown in
// the calculated colour, and marked as not used.
TEST_F(MainFormTest, AnglesAndLengthAreRecomputedEvenWhenTheyWereInputs) {
  fill({.a = "100", .b = "60", .h = "30", .angle = "45"});
  calculate();
  EXPECT_EQ(TMainForm::edit_text_color(form->Angle), kCalculated);
  EXPECT_FALSE(form->state.used_angle);
}

struct RefusalCase {
  const char* name;
  Fields in;
  const char* message;
};

// Worked refusals: length 15 is shorter than the run of 20. Angle 80 with length 100 gives a run
// of 17.36, so B = 10−34.7 < 0. The expression 100/2+80/2 gives 90. Overlap 15 fails where 10 only
// makes the strips cross.
TEST_F(MainFormTest, RefusesImpossibleInputWithOneMessage) {
  const RefusalCase cases[] = {
      {"equal diameters", {.a = "100", .b = "100", .h = "30"}, "Error: Dia B is Larger than Dia A"},
      {"A smaller than B",
       {.a = "60", .b = "100", .h = "30", .angle = "45"},
       "Dia. A must be larger than Dia. B"},
      {"angle 90", {.a = "100", .b = "60", .h = "30", .angle = "90"}, "Angle is too big (0-90)"},
      {"no diameter",
       {.h = "30", .angle = "45", .length = "50"},
       "Must have at least one dia and two other dims."},
      {"only two dims", {.a = "100", .h = "30"}, "Must have at least one dia and two other dims."},
      {"length too short",
       {.a = "100", .b = "60", .length = "15"},
       "Length does not reach dia A and dia B"},
      {"B below zero", {.a = "10", .angle = "80", .length = "100"}, "Calculated Dia B is <= 0"},
      {"angle from an expression",
       {.b = "10", .h = "30", .angle = "100/2+80/2"},
       "Angle is too big (0-90)"},
      // The arcsine of height/length has no value here.
      {"height above length",
       {.a = "100", .h = "60", .length = "50"},
       "Height must be less than Length"},
      {"height equals length",
       {.b = "20", .h = "50", .length = "50"},
       "Height must be less than Length"},
      {"overflowing squares",
       {.a = "1E300*1E8", .b = "1", .length = "1E300*1E8"},
       "The dimensions are out of range: the cone cannot be calculated"},
      {"finite but beyond the drawing",
       {.a = "3E9", .b = "2E9", .h = "1E9"},
       "The dimensions are out of range: the cone cannot be calculated"},
      {"overlap strip beyond the inner arc",
       {.a = "100", .b = "10", .h = "30", .overlap = "15"},
       "Overlap is too large for this cone"},
      {"overlap strips crossing",
       {.a = "100", .b = "10", .h = "30", .overlap = "10"},
       "Overlap is too large for this cone"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    form->ClearButtonClick();
    fill(c.in);
    const QStringList messages = calculate();
    // A wrong message count ends the whole test, not just this case; the joined texts show what
    // came instead.
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_EQ(messages[0], c.message);
    // After a refusal every field shows the entered colour and keeps its text.
    for (QLineEdit* e :
         {form->DiameterA, form->DiameterB, form->HeightF, form->Angle, form->SideLength})
      EXPECT_EQ(TMainForm::edit_text_color(e), kEntered);
    EXPECT_EQ(form->DiameterA->text(), c.in.a);
    EXPECT_EQ(form->LargeRadius->text(), "---");
  }
}

// "12,5" is not read as a number. Both bad fields are reported in field order: DiameterA before
// XClearenceEdit.
TEST_F(MainFormTest, BadNumbersAreReportedPerFieldAndReadAsZero) {
  fill({.a = "12,5", .b = "60", .h = "30", .angle = "45"});
  form->XClearenceEdit->setText("x");
  const QStringList messages = calculate();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0], "Bad number in DiameterA");
  EXPECT_EQ(messages[1], "Bad number in XClearenceEdit");
  // A read as 0, so angle, B and height are the inputs and A is calculated.
  EXPECT_EQ(form->DiameterA->text(), "120");
  EXPECT_EQ(TMainForm::edit_text_color(form->DiameterA), kCalculated);
}

TEST_F(MainFormTest, EmptyAndBlankFieldsReadAsZeroWithoutMessage) {
  fill({.a = "100", .b = "60", .h = "30", .angle = "   "});
  EXPECT_TRUE(calculate().isEmpty());
}

// Halving the cone changes only the sector: 199.6921° becomes 99.846°, while both radii stay the
// same.
TEST_F(MainFormTest, HalfConeHalvesTheSectorAngleOnly) {
  fill({.a = "100", .b = "60", .h = "30"});
  calculate();
  const double full_angle = form->state.flat_angle, full_radius = form->state.large_radius;
  form->HalfCone->setChecked(true);
  calculate();
  EXPECT_NEAR(form->state.flat_angle, full_angle / 2, 1e-9);
  EXPECT_DOUBLE_EQ(form->state.large_radius, full_radius);
}

TEST_F(MainFormTest, OverlapMovesTheInnerChordToTheStripEdge) {
  fill({.a = "100", .b = "60", .h = "30", .overlap = "10"});
  calculate();
  // The strip edge lies 5 outside the right radial edge, on both circles.
  const double s = (90 - form->state.flat_angle / 2) / 57.2957795131;
  for (const TDPoint& p : {form->state.outer_overlap_point, form->state.inner_overlap_point}) {
    // This is the signed distance of p from the line through the origin in direction s. Overlap 10
    // puts the strip edge at 5 from that line.
    const double offset = p.x * std::sin(s) - p.y * std::cos(s);
    EXPECT_NEAR(offset, 5, 1e-4);
  }
  EXPECT_NEAR(std::hypot(form->state.outer_overlap_point.x, form->state.outer_overlap_point.y),
              form->state.large_radius, 1e-6);
  EXPECT_NEAR(std::hypot(form->state.inner_overlap_point.x, form->state.inner_overlap_point.y),
              form->state.small_radius, 1e-6);
  // The inner chord is taken symmetric about the y axis, so it is twice the x of the inner overlap
  // point.
  EXPECT_DOUBLE_EQ(form->state.inner_chord, 2 * form->state.inner_overlap_point.x);
}

TEST_F(MainFormTest, ClearKeepsPartNumberSheetAndClearances) {
  form->PartNumber->setText("A-17");
  form->SheetWidth->setText("1000");
  form->SheetHeight->setText("2000");
  form->XClearenceEdit->setText("5");
  form->YClearenceEdit->setText("6");
  fill({.a = "100", .b = "60", .h = "30", .overlap = "4"});
  calculate();
  // The label is set by hand so the test shows that Clear itself writes "---", not that it was
  // already there.
  form->LargeRadius->setText("90.1388");
  form->ClearButton->click();
  for (QLineEdit* e : {form->DiameterA, form->DiameterB, form->HeightF, form->Angle,
                       form->SideLength, form->Overlap})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  EXPECT_EQ(form->PartNumber->text(), "A-17");
  EXPECT_EQ(form->SheetWidth->text(), "1000");
  EXPECT_EQ(form->SheetHeight->text(), "2000");
  EXPECT_EQ(form->XClearenceEdit->text(), "5");
  EXPECT_EQ(form->YClearenceEdit->text(), "6");
  for (QLabel* l : {form->LargeRadius, form->SmallRadius, form->AngleA, form->WidthX, form->HeightY,
                    form->Cord, form->Label17})
    EXPECT_EQ(l->text(), "---");
  EXPECT_EQ(TMainForm::edit_text_color(form->Angle), kEntered);
}

// The window must be active for the F2 shortcut to reach it. The focus is put in PartNumber, a
// field Calculate does not solve from.
TEST_F(MainFormTest, F2RunsCalculateFromAnyField) {
  fill({.a = "100", .b = "60", .h = "30"});
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->PartNumber->setFocus();
  MessageCatcher catcher;
  QTest::keyClick(form->PartNumber, Qt::Key_F2);
  EXPECT_EQ(form->Angle->text(), "56.3099");
}

TEST_F(MainFormTest, ClickingDiameterATurnsItBackIntoAnInput) {
  fill({.b = "60", .h = "30", .angle = "45"});
  calculate();
  ASSERT_EQ(TMainForm::edit_text_color(form->DiameterA), kCalculated);
  // A click on a calculated field turns it back into an input. Clearing B then makes A=120, h=30
  // and angle 45 the inputs, so A is used and stays 120.
  QTest::mouseClick(form->DiameterA, Qt::LeftButton);
  EXPECT_EQ(TMainForm::edit_text_color(form->DiameterA), kEntered);
  form->DiameterB->clear();
  EXPECT_TRUE(calculate().isEmpty());
  EXPECT_TRUE(form->state.used_dia_a);
  EXPECT_EQ(form->DiameterA->text(), "120");
}

// 300×200 is asked for, but the window keeps at least 600×400.
TEST_F(MainFormTest, WindowDoesNotShrinkBelowItsMinimum) {
  form->resize(300, 200);
  QApplication::processEvents();
  EXPECT_GE(form->width(), 600);
  EXPECT_GE(form->height(), 400);
}

// After a resize, the tab shown before it is still current.
TEST_F(MainFormTest, ResizingReturnsToTheCurrentTab) {
  form->TabControl1->setCurrentIndex(1);
  form->resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(form->TabControl1->currentIndex(), 1);
}

// Every field Calculate reads, sheet and clearances included, runs Calculate on Return. Each round
// starts from Clear and the reference cone.
TEST_F(MainFormTest, EnterInAFieldThatCalculateReadsRunsCalculate) {
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  for (QLineEdit* e : {form->DiameterA, form->DiameterB, form->HeightF, form->Angle,
                       form->SideLength, form->Overlap, form->SheetWidth, form->SheetHeight,
                       form->XClearenceEdit, form->YClearenceEdit}) {
    SCOPED_TRACE(e->objectName().toStdString());
    form->ClearButtonClick();
    fill({.a = "100", .b = "60", .h = "30"});
    e->setFocus();
    MessageCatcher catcher;
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(form->Angle->text(), "56.3099");
  }
}

TEST_F(MainFormTest, TheFieldARefusalIsAboutGetsTheFocus) {
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const struct {
    Fields in;
    const char* clearance;
    // A pointer to member, so each case names the field that should hold the focus after the
    // refusal. It is read back on this form in the check below.
    QLineEdit* TMainForm::*field;
    const char* message;
  } cases[] = {
      {{.a = "100", .b = "10", .h = "30", .overlap = "15"},
       "",
       &TMainForm::Overlap,
       "Overlap is too large for this cone"},
      {{.a = "100", .b = "60", .h = "30", .angle = "95"},
       "",
       &TMainForm::Angle,
       "Angle is too big (0-90)"},
      {{.a = "100", .b = "x", .h = "30"}, "", &TMainForm::DiameterB, "Bad number in DiameterB"},
      {{.a = "100", .b = "60", .h = "30"},
       "-90",
       &TMainForm::XClearenceEdit,
       "Negative clearance in XClearenceEdit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    form->ClearButtonClick();
    fill(c.in);
    form->XClearenceEdit->setText(c.clearance);
    form->SheetWidth->setText("1000");
    form->SheetHeight->setText("2000");
    form->PartNumber->setFocus();
    const QStringList messages = calculate();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages[0], c.message);
    // Pending events are processed before the focus is read, so any focus change queued during
    // Calculate has taken effect.
    QApplication::processEvents();
    EXPECT_EQ(form->focusWidget(), form.get()->*c.field);
  }
  // A refused clearance draws nothing and counts nothing.
  EXPECT_EQ(form->state.count_upright, 0);
  EXPECT_EQ(form->LargeRadius->text(), "---");
}

TEST_F(MainFormTest, NoFieldHoldsALineBreak) {
  // A part number pasted over several lines would otherwise write keys of its own into the
  // data file; its lines are joined by a space.
  form->PartNumber->setText("P-1\nDiameterA=5\r\n[Other]");
  // "\r\n" becomes one space, just like "\n", so the pasted lines cannot start new lines in the
  // data file.
  EXPECT_EQ(form->PartNumber->text(), "P-1 DiameterA=5 [Other]");
  form->DiameterA->setText("100\n");
  EXPECT_EQ(form->DiameterA->text(), "100 ");
}

TEST_F(MainFormTest, CountsBeyond10To15AreNotShownAsExact) {
  fill({.a = "100", .b = "60", .h = "30"});
  form->SheetWidth->setText("1E200");
  form->SheetHeight->setText("1E200");
  // A 1E200 square sheet holds more cones than a 64-bit count can.
  EXPECT_TRUE(calculate().isEmpty());
  EXPECT_TRUE(form->Label17->text().contains("more than 10^15 pcs."))
      << form->Label17->text().toStdString();
  // 9223372036854775807 is the largest int64. The text must not show that clamped value as if it
  // were an exact count.
  EXPECT_FALSE(form->Label17->text().contains("9223372036854775807"));
}

}  // namespace
