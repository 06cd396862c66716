// The Marking tab in the real window: the tables after Calculate, the step controls, the roll
// lines on the result drawing and in Save Cad, the window's language.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainForm.h"
#include "app/StepSpinBox.h"
#include "cad/widget/TCadDraw.h"
#include "common/Translations.h"
#include "cone/Drawings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

// A missing cell gives an empty string, so rows of any fill compare as full lists.
QStringList row_of(const QTableWidget* t, int row) {
  QStringList cells;
  for (int c = 0; c < t->columnCount(); ++c)
    cells << (t->item(row, c) ? t->item(row, c)->text() : QString());
  return cells;
}

// Expects every column to have a header item.
QStringList header_of(const QTableWidget* t) {
  QStringList cells;
  for (int c = 0; c < t->columnCount(); ++c) cells << t->horizontalHeaderItem(c)->text();
  return cells;
}

// Adding the bool counts each element drawn on the mark layer of the result drawing.
int marks_on_result(const TMainForm& f) {
  int n = 0;
  for (int i = 0; i < f.CadDraw1->Elements().Count(); ++i)
    n += f.CadDraw1->Elements()[i].Layer() == kMarkLayer;
  return n;
}

class MarkingTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    reset_language_texts();
    form = std::make_unique<TMainForm>();
    form->show();
  }
  void TearDown() override { reset_language_texts(); }

  // The cone is A=1000, B=500, h=400. An ASSERT in this void helper returns only from the helper,
  // so the calling test goes on.
  void calculate(bool half = true) {
    form->DiameterA->setText("1000");
    form->DiameterB->setText("500");
    form->HeightF->setText("400");
    (half ? form->HalfCone : form->FullCone)->setChecked(true);
    MessageCatcher messages;
    form->CalcButton->click();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
  }

  std::unique_ptr<TMainForm> form;
};

TEST_F(MarkingTabTest, TheTabHoldsTheStationsAndTheChordOffsetsOfTheLastCalculate) {
  EXPECT_EQ(form->TabControl1->indexOf(form->TabItem4), 3);
  EXPECT_EQ(form->MarkingTable->rowCount(), 0);
  calculate();
  EXPECT_EQ(header_of(form->MarkingTable),
            QStringList({"Station", "Around cone (°)", "In pattern (°)", "Arc length", "Outer X",
                         "Outer Y", "Inner X", "Inner Y", "Tape from seam"}));
  // A half cone spans 180° of the cone. At a 15° step that gives stations 0 to 180, which is 13
  // rows.
  ASSERT_EQ(form->MarkingTable->rowCount(), 13);
  // Station 4 lies at 4·15 = 60° around the cone.
  EXPECT_EQ(row_of(form->MarkingTable, 4),
            QStringList({"4", "60", "31.7999", "523.5988", "-258.4521", "272.3852", "-129.2261",
                         "-181.2674", "516.9042"}));
  // Station 6, at 90°, is the middle of the half cone, where both X columns are 0.
  EXPECT_EQ(row_of(form->MarkingTable, 6).mid(4, 4),
            QStringList({"0", "308.4782", "0", "-163.2208"}));

  EXPECT_EQ(header_of(form->ChordTable),
            QStringList({"Along chord", "To outer arc", "To inner side"}));
  ASSERT_EQ(form->ChordTable->rowCount(), 15);
  EXPECT_EQ(row_of(form->ChordTable, 7), QStringList({"0", "308.4782", "-163.2208"}));
  EXPECT_TRUE(row_of(form->ChordTable, 11)[2].endsWith(" (straight edge)"));
  EXPECT_EQ(row_of(form->ChordTable, 0), QStringList({"-697.7655", "0", "0 (straight edge)"}));

  // A full cone has stations all round; Clear empties the tables.
  calculate(false);
  // A full cone at 15° runs 0 to 360: 25 rows, with the last at 360.
  EXPECT_EQ(form->MarkingTable->rowCount(), 25);
  EXPECT_EQ(row_of(form->MarkingTable, 24)[1], "360");
  form->ClearButton->click();
  EXPECT_EQ(form->MarkingTable->rowCount(), 0);
  EXPECT_EQ(form->ChordTable->rowCount(), 0);
}

TEST_F(MarkingTabTest, MarkStepOffersItsListAndChordStepRefusesUselessSteps) {
  calculate();
  StepSpinBox* step = form->MarkStep;
  EXPECT_EQ(step->value(), 15);
  step->stepBy(1);
  EXPECT_EQ(step->value(), 22.5);
  // At 22.5° there are 180/22.5 + 1 = 9 stations. Stepping past the end of the list holds at 45 (5
  // rows) or 5 (37 rows).
  EXPECT_EQ(form->MarkingTable->rowCount(), 9);
  step->stepBy(10);
  EXPECT_EQ(step->value(), 45);
  EXPECT_EQ(form->MarkingTable->rowCount(), 5);
  step->stepBy(-100);
  EXPECT_EQ(step->value(), 5);
  EXPECT_EQ(form->MarkingTable->rowCount(), 37);
  // A typed step is taken as the nearest of the list.
  step->setFocus();
  step->selectAll();
  QTest::keyClicks(step, "8");
  QTest::keyClick(step, Qt::Key_Return);
  // 8 is not in the list, and the nearest entry is 7.5. A full cone is now shown, so there are
  // 360/7.5 + 1 = 25 rows.
  EXPECT_EQ(step->value(), 7.5);
  EXPECT_EQ(form->MarkingTable->rowCount(), 25);

  // A step too fine empties the chord table and asks for a larger step in the note. The marking
  // table is not touched.
  form->ChordStep->setValue(0.5);
  EXPECT_EQ(form->ChordTable->rowCount(), 0);
  EXPECT_TRUE(form->ChordNote->text().contains("choose a larger step"))
      << form->ChordNote->text().toStdString();
  form->ChordStep->setValue(250);
  EXPECT_EQ(form->ChordTable->rowCount(), 7);  // the ends, -500 ... 500
  EXPECT_TRUE(form->ChordNote->text().isEmpty());
  EXPECT_EQ(form->MarkingTable->rowCount(), 25);
}

TEST_F(MarkingTabTest, RollLinesGoOnTheResultDrawingAndIntoSaveCadOnLayerFive) {
  calculate();
  EXPECT_EQ(marks_on_result(*form), 0);
  form->RollLines->setChecked(true);
  // 11 marks at 15°: stations 1 to 11, without the two ends of the half pattern.
  EXPECT_EQ(marks_on_result(*form), 11);
  form->MarkStep->stepBy(1);  // 22.5: stations 1 to 7
  EXPECT_EQ(marks_on_result(*form), 7);
  // Calculate again keeps them while the box is checked.
  calculate();
  EXPECT_EQ(marks_on_result(*form), 7);

  QTemporaryDir dir;
  const QString file = dir.filePath("pattern.dxf");
  // The Result tab is made current before Save Cad is clicked.
  form->TabControl1->setCurrentIndex(1);
  {
    DialogDriver d(file);
    form->SaveCADResult->click();
    EXPECT_TRUE(d.seen.messages.isEmpty());
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Each roll line is written as a DXF LINE whose layer group (code 8) is 5. The count matches the
  // 7 marks on the drawing.
  EXPECT_EQ(f.readAll().count("LINE\r\n8\r\n5\r\n"), 7);

  form->RollLines->setChecked(false);
  EXPECT_EQ(marks_on_result(*form), 0);
}

TEST_F(MarkingTabTest, TheTabFollowsTheWindowsLanguage) {
  // The language file is written into the program's data folder. It is removed after set_language,
  // so the texts must already be loaded by then.
  const QString lang = form->app_data_path + "Marking-test.lang";
  {
    QFile f(lang);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Language]\r\nT_MARKING=Anreißen\r\nT_STATION=Punkt\r\nT_STRAIGHT_EDGE=Kante\r\n"
        "T_ROLL_LINES=Walzlinien\r\nT_EXPORT_MARKING=Export\r\n");
  }
  form->set_language("Marking-test");
  QFile::remove(lang);
  calculate();
  EXPECT_EQ(form->TabControl1->tabText(3), "Anreißen");
  EXPECT_EQ(form->RollLines->text(), "Walzlinien");
  EXPECT_EQ(form->MenuExportMarking->text(), "Export");
  EXPECT_EQ(header_of(form->MarkingTable)[0], "Punkt");
  // A key missing from the file keeps the English text.
  EXPECT_EQ(header_of(form->MarkingTable)[1], "Around cone (°)");  // not in the file
  EXPECT_EQ(row_of(form->ChordTable, 0)[2], "0 (Kante)");
}

TEST_F(MarkingTabTest, NumbersFollowTheWindowsDecimalSeparator) {
  // The decimal comma follows the window's locale, not the system's.
  form->setLocale(QLocale(QLocale::German, QLocale::Germany));
  calculate();
  EXPECT_EQ(row_of(form->MarkingTable, 4)[3], "523,5988");
  EXPECT_EQ(row_of(form->ChordTable, 0)[0], "-697,7655");
}

}  // namespace
