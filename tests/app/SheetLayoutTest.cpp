// The nested patterns in the window: the count label of both layouts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Each test builds and shows a fresh main form after test_app() has run, so no state carries over
// from an earlier test.
class SheetLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    form = std::make_unique<TMainForm>();
    form->show();
  }

  std::unique_ptr<TMainForm> form;
};

// One cone and sheet as typed into the form; an empty string leaves that field blank, so a case
// gives either the two diameters and the height, or B with the angle and the side length.
struct LayoutCase {
  const char* name;
  const char *a, *b, *h, *angle, *length;
  const char *sheet_w, *sheet_h, *x_clearance, *y_clearance;
};

TEST_F(SheetLayoutTest, TheCountsLabelShowsBothLayoutsOfEachSheet) {
  const LayoutCase cases[] = {
      {"A100 B60 H30, no clearances", "100", "60", "30", "", "", "1000", "2000", "0", "0"},
      {"A100 B60 H30, clearances 5/5", "100", "60", "30", "", "", "1000", "2000", "5", "5"},
      {"sector below a half circle", "100", "80", "50", "", "", "1000", "2000", "0", "0"},
      {"rows touching at the straight edges", "243", "158", "51", "", "", "2500", "1250", "0", "0"},
      {"top row near the sheet's edge", "", "150", "", "70", "400", "2500", "1250", "10", "10"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // As a user starts a new cone: values calculated last time would be cleared.
    form->ClearButton->click();
    form->DiameterA->setText(c.a);
    form->DiameterB->setText(c.b);
    form->HeightF->setText(c.h);
    form->Angle->setText(c.angle);
    form->SideLength->setText(c.length);
    form->Overlap->setText("");
    form->SheetWidth->setText(c.sheet_w);
    form->SheetHeight->setText(c.sheet_h);
    form->XClearenceEdit->setText(c.x_clearance);
    form->YClearenceEdit->setText(c.y_clearance);
    // The catcher gathers the texts of any messages shown while calculating; any text would mean
    // the input was refused, so the remaining checks stop here.
    MessageCatcher catcher;
    form->CalcButton->click();
    ASSERT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("; ").toStdString();

    const int64_t up = form->state.count_upright, turned = form->state.count_turned;
    EXPECT_GT(up, 0);
    EXPECT_GT(turned, 0);
    // The label pairs count_upright with the sheet as given (width X height) and count_turned with
    // it swapped; in the first case that is "1000 X 2000" on the second line, then "2000 X 1000"
    // on the fourth, with CRLF breaks between lines.
    EXPECT_EQ(form->Label17->text(),
              QString("Sheet:\r\n%1 X %2 = %3 pcs.\r\nSheet:\r\n%2 X %1 = %4 pcs.")
                  .arg(c.sheet_w, c.sheet_h)
                  .arg(up)
                  .arg(turned));

    // Both layouts are drawn; their geometry is checked on the model in tests/cone.
    EXPECT_GT(form->CadDraw2->Elements().Count(), 2 * (up + turned));
  }
}

}  // namespace
