// `taperlay FILE.cone`: the file named on the command line is opened and calculated.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "tests/app/AppTestSupport.h"

namespace {

// The first argument that is not an option is the file. A lone "--" ends the options, so "-odd
// name.cone" is taken as a file. A file URL is turned into a local path with %20 decoded.
TEST(DataFileArgumentTest, TheDataFileIsTheFirstArgumentThatIsNoOption) {
  const struct {
    QStringList args;
    const char* file;
  } cases[] = {{{}, ""},
               {{"a.cone"}, "a.cone"},
               {{"--verbose", "a.cone", "b.cone"}, "a.cone"},
               {{"--", "-odd name.cone"}, "-odd name.cone"},
               {{"file:///tmp/with%20space.cone"}, "/tmp/with space.cone"}};
  for (const auto& c : cases)
    EXPECT_EQ(TMainForm::data_file_argument(c.args), QString(c.file))
        << c.args.join(' ').toStdString();
}

class OpenAtStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TMainForm>();
    form->show();
  }
  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
};

// A file with no Angle is calculated from A, B and h, and the Result tab is shown.
TEST_F(OpenAtStartTest, AReadableFileIsOpenedAndCalculated) {
  const QString file = dir.filePath("a.cone");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[Taperlay]\r\nPartNumber=A-17\r\nConeType=HalfCone\r\nDiameterA=100\r\n"
      "DiameterB=60\r\nHeightF=30\r\nSheetWidth=1000\r\nSheetHeight=2000\r\n");
  f.close();
  MessageCatcher messages;
  form->open_data_file(file);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
  EXPECT_EQ(form->PartNumber->text(), "A-17");
  EXPECT_TRUE(form->HalfCone->isChecked());
  EXPECT_TRUE(form->has_pattern);
  EXPECT_EQ(form->Angle->text(), "56.3099");
  EXPECT_EQ(form->TabControl1->currentIndex(), 1);
  EXPECT_TRUE(form->Label17->text().contains("1000 X 2000 = "));
}

// A is typed first so the test can show that the failed open leaves the fields as they were.
TEST_F(OpenAtStartTest, AFileThatCannotBeReadGivesOpensMessageAndChangesNothing) {
  form->DiameterA->setText("100");
  const QString missing = dir.filePath("missing.cone");
  QStringList at_start;
  {
    MessageCatcher catcher;
    form->open_data_file(missing);
    at_start = catcher.texts;
  }
  // What Open says for the same file, once its dialog has chosen it.
  QStringList open;
  {
    MessageCatcher catcher;
    form->load_data(missing);
    open = catcher.texts;
  }
  ASSERT_EQ(at_start.size(), 1);
  // Opening at start and Open report the same failure with the same single message.
  EXPECT_EQ(at_start, open);
  EXPECT_EQ(at_start[0], "Can't read the data file\n" + missing + "\nThe file does not exist.");
  EXPECT_EQ(form->DiameterA->text(), "100");
  EXPECT_FALSE(form->has_pattern);
}

}  // namespace
