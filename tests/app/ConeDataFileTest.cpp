// The cone data file through the real window: Save Data and Open with their dialogs.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "common/IniFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

QByteArray read_all(const QString& path) {
  QFile f(path);
  // Gives an empty array when the file cannot be opened, so a missing file compares like an empty
  // one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_all(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // An ASSERT in a void helper returns only from this helper on failure; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class ConeDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    form = std::make_unique<TMainForm>();
  }

  // The eleven text fields in the order kTyped lists their values; the twelfth key, ConeType,
  // comes from the radio buttons.
  std::vector<QLineEdit*> fields() const {
    return {form->PartNumber,     form->DiameterA,      form->DiameterB,  form->HeightF,
            form->Angle,          form->SideLength,     form->SheetWidth, form->SheetHeight,
            form->XClearenceEdit, form->YClearenceEdit, form->Overlap};
  }

  // Runs the command while a DialogDriver puts file into the file dialog (an empty name cancels
  // it) and answers message boxes; returns what the dialogs showed.
  DialogsSeen save(const QString& file) {
    DialogDriver d(file);
    form->MenuSaveClick();
    return d.seen;
  }
  DialogsSeen open(const QString& file) {
    DialogDriver d(file);
    form->MenuOpenClick();
    return d.seen;
  }
  // Paths inside the fixture's temporary folder, which is removed with the fixture.
  QString scratch(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
};

// Values that must be kept as typed: commas, quotes, "=", ";" and "#" in the part number,
// expressions, an empty HeightF and blanks around " 10 ".
const char* const kTyped[] = {"A-17, \"Hopper\" = big; #2",
                              "254/2+3.5",
                              "60",
                              "",
                              "90/2",
                              "SQRT(2)*50",
                              "2000",
                              "1000",
                              "5",
                              "4.5",
                              " 10 "};

TEST_F(ConeDataFileTest, SaveWritesTheTwelveKeysInOrderAsTyped) {
  const auto f = fields();
  for (size_t i = 0; i < f.size(); ++i) f[i]->setText(QString::fromUtf8(kTyped[i]));
  form->HalfCone->setChecked(true);

  const QString file = scratch("a.cone");
  const DialogsSeen d = save(file);
  EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join('|').toStdString();
  // Keys come in a fixed order with ConeType second, each line ends in CRLF, and values are
  // written verbatim, even the blanks in "Overlap= 10 ".
  EXPECT_EQ(read_all(file),
            "[Taperlay]\r\n"
            "PartNumber=A-17, \"Hopper\" = big; #2\r\n"
            "ConeType=HalfCone\r\n"
            "DiameterA=254/2+3.5\r\n"
            "DiameterB=60\r\n"
            "HeightF=\r\n"
            "Angle=90/2\r\n"
            "SideLength=SQRT(2)*50\r\n"
            "SheetWidth=2000\r\n"
            "SheetHeight=1000\r\n"
            "XClearence=5\r\n"
            "YClearence=4.5\r\n"
            "Overlap= 10 \r\n");

  ASSERT_EQ(d.file_dialogs.size(), 1u);
  const SeenFileDialog& s = d.file_dialogs[0];
  EXPECT_EQ(s.name, "SaveDialog1");
  EXPECT_EQ(s.mode, QFileDialog::AcceptSave);
  EXPECT_EQ(s.filters, QStringList({"ConeFiles (*.cone)", "All Files (*.*)"}));
  EXPECT_EQ(s.suffix, "cone");
  // The dialog's folder has no trailing slash, app_data_path has one.
  EXPECT_EQ(s.folder + '/', form->app_data_path);
  EXPECT_TRUE(s.preset_name.isEmpty());
}

TEST_F(ConeDataFileTest, OpenRestoresEveryFieldAndTheConeTypeExactly) {
  const auto f = fields();
  for (size_t i = 0; i < f.size(); ++i) f[i]->setText(QString::fromUtf8(kTyped[i]));
  form->HalfCone->setChecked(true);
  const QString file = scratch("round.cone");
  save(file);

  form->FullCone->setChecked(true);
  for (QLineEdit* e : f) e->setText(QStringLiteral("stale"));
  form->Label17->setText(QStringLiteral("Sheet: old"));
  const DialogsSeen d = open(file);

  // Values read back without the blanks around them, as the ini format reads them.
  for (size_t i = 0; i < f.size(); ++i)
    EXPECT_EQ(f[i]->text(), QString::fromUtf8(kTyped[i]).trimmed())
        << f[i]->objectName().toStdString();
  EXPECT_TRUE(form->HalfCone->isChecked());
  // Open also empties the sheet-count label.
  EXPECT_EQ(form->Label17->text(), "");
  ASSERT_EQ(d.file_dialogs.size(), 1u);
  EXPECT_EQ(d.file_dialogs[0].name, "OpenDialog1");
  EXPECT_EQ(d.file_dialogs[0].mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(d.file_dialogs[0].filters, QStringList({"ConeFiles (*.cone)", "All Files (*.*)"}));
  EXPECT_EQ(d.file_dialogs[0].folder + '/', form->app_data_path);
}

TEST_F(ConeDataFileTest, AnOpenedExpressionIsEvaluatedByTheNextCalculate) {
  form->DiameterA->setText(QStringLiteral("100"));
  form->DiameterB->setText(QStringLiteral("60"));
  form->Angle->setText(QStringLiteral("90/2"));
  const QString file = scratch("expr.cone");
  save(file);
  form->ClearButtonClick();

  open(file);
  // Open restores the expression itself; Calculate then evaluates 90/2 to 45 degrees, and with
  // diameters 100 and 60 the radius difference (100 - 60) / 2 = 20 gives a height of 20, while
  // Angle keeps its text.
  EXPECT_EQ(form->Angle->text(), "90/2");
  MessageCatcher catcher;
  form->CalcButton->click();
  EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join('|').toStdString();
  EXPECT_EQ(form->HeightF->text(), "20");
  EXPECT_EQ(form->Angle->text(), "90/2");
}

TEST_F(ConeDataFileTest, SavingTwiceKeepsOneSectionWithTheLatestValues) {
  const QString file = scratch("twice.cone");
  form->DiameterA->setText(QStringLiteral("100"));
  save(file);
  form->DiameterA->setText(QStringLiteral("120"));
  form->HalfCone->setChecked(true);
  const DialogsSeen d = save(file);

  const QByteArray text = read_all(file);
  // The second save overwrites values in the existing section instead of adding a second one.
  EXPECT_EQ(text.count("[Taperlay]"), 1);
  EXPECT_EQ(text.count("DiameterA="), 1);
  EXPECT_TRUE(text.contains("\r\nDiameterA=120\r\n"));
  EXPECT_TRUE(text.contains("\r\nConeType=HalfCone\r\n"));
  // Qt's save dialog asks before it replaces a file.
  EXPECT_EQ(d.messages.size(), 1);
}

TEST_F(ConeDataFileTest, OtherSectionsAndKeysOfTheFileSurvive) {
  const QString file = scratch("other.cone");
  write_all(file, read_all(QStringLiteral(TAPERLAY_FIXTURES "/other-keys.cone")));
  form->DiameterA->setText(QStringLiteral("100"));
  form->PartNumber->setText(QStringLiteral("P-1"));
  save(file);

  // The existing "[taperlay]" and "diametera" keep their lower-case spelling while the value
  // becomes 100; the comment line, the other sections and the "notes" key come through unchanged.
  EXPECT_EQ(read_all(file),
            "; Cone data written by hand, with notes the program must keep.\r\n"
            "[Customer]\r\n"
            "Name=Meyer, Hans\r\n"
            "\r\n"
            "[taperlay]\r\n"
            "notes=keep me = as I am, \"quoted\"\r\n"
            "diametera=100\r\n"
            "ConeType=FullCone\r\n"
            "PartNumber=P-1\r\n"
            "DiameterB=\r\nHeightF=\r\nAngle=\r\nSideLength=\r\nSheetWidth=\r\nSheetHeight=\r\n"
            "XClearence=\r\nYClearence=\r\nOverlap=\r\n"
            "\r\n"
            "[After]\r\n"
            "Key=Value\r\n");
}

TEST_F(ConeDataFileTest, OnlyAnExactHalfConeValueSelectsTheHalfCone) {
  form->HalfCone->setChecked(true);
  // load_data is called directly, without a dialog; any ConeType value but exactly "HalfCone"
  // selects FullCone, even though HalfCone was checked before.
  form->load_data(QStringLiteral(TAPERLAY_FIXTURES "/lowercase-halfcone.cone"));
  EXPECT_TRUE(form->FullCone->isChecked());
  EXPECT_EQ(form->PartNumber->text(), "L-1");
  EXPECT_EQ(form->DiameterA->text(), "100");
  EXPECT_EQ(form->DiameterB->text(), "");
}

TEST_F(ConeDataFileTest, AFileWithoutConeDataIsReportedAndChangesNoField) {
  const QString no_section = scratch("no-section.cone");
  write_all(no_section, "[Other]\r\nDiameterA=5\r\n");
  const QString huge = scratch("huge.cone");
  // A file 100 bytes over kMaxIniBytes is reported like one without the section rather than read.
  write_all(huge, QByteArray(IniFile::kMaxIniBytes + 100, '\xFF'));
  const struct {
    QString file;
    const char* why;
  } cases[] = {{QStringLiteral(TAPERLAY_FIXTURES "/binary.cone"), "holds no [Taperlay] section"},
               {no_section, "holds no [Taperlay] section"},
               {huge, "holds no [Taperlay] section"},
               {scratch("missing.cone"), "does not exist"},
               {dir.path(), "cannot be read"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // Every case starts with each field "x" and HalfCone checked, so any change a failed load
    // makes would show.
    for (QLineEdit* e : fields()) e->setText(QStringLiteral("x"));
    form->HalfCone->setChecked(true);
    MessageCatcher catcher;
    EXPECT_FALSE(form->load_data(c.file));
    ASSERT_EQ(catcher.texts.size(), 1);
    // The message has a fixed first line, the path on its own line, then the reason.
    EXPECT_TRUE(catcher.texts[0].startsWith("Can't read the data file\n" + c.file + "\n"))
        << catcher.texts[0].toStdString();
    EXPECT_TRUE(catcher.texts[0].contains(c.why)) << catcher.texts[0].toStdString();
    for (QLineEdit* e : fields()) EXPECT_EQ(e->text(), "x");
    EXPECT_TRUE(form->HalfCone->isChecked());
  }
}

TEST_F(ConeDataFileTest, WhatOpenFillsInIsEnteredAsIfTyped) {
  form->show();
  form->DiameterA->setText("100");
  form->DiameterB->setText("60");
  form->HeightF->setText("30");
  {
    MessageCatcher catcher;
    form->CalcButton->click();
  }
  // After Calculate, Angle shows the calculated colour; opening a file must clear that mark from
  // every field, as for typed values.
  ASSERT_EQ(TMainForm::edit_text_color(form->Angle), TMainForm::kCalculatedColor);
  const QString file = scratch("b-h-angle.cone");
  write_all(file,
            "[Taperlay]\r\nConeType=HalfCone \r\nDiameterB=60\r\nHeightF=30\r\nAngle = 50\r\n");
  ASSERT_TRUE(open(file).messages.isEmpty());
  EXPECT_TRUE(form->HalfCone->isChecked()) << "blanks around a value are no part of it";
  for (QLineEdit* e : fields())
    EXPECT_NE(TMainForm::edit_text_color(e), TMainForm::kCalculatedColor);
  MessageCatcher catcher;
  form->CalcButton->click();
  EXPECT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join("; ").toStdString();
  // Calculate keeps the opened angle as an input, so Angle still reads "50" and no message
  // appears.
  EXPECT_EQ(form->Angle->text(), "50");
}

TEST_F(ConeDataFileTest, CancelledDialogsChangeNothingButOpenEmptiesTheSheetCount) {
  form->DiameterA->setText(QStringLiteral("100"));
  form->Label17->setText(QStringLiteral("Sheet: old"));
  // An empty name makes the driver cancel the dialog: no .cone file appears and the label keeps
  // its text.
  save(QString());
  EXPECT_TRUE(QDir(form->app_data_path).entryList({"*.cone"}).isEmpty());
  EXPECT_EQ(form->Label17->text(), "Sheet: old");
  const DialogsSeen d = open(QString());
  EXPECT_EQ(d.file_dialogs.size(), 1u);
  EXPECT_EQ(form->DiameterA->text(), "100");
  // The cancelled Open still empties the sheet-count label, while the fields keep their values.
  EXPECT_EQ(form->Label17->text(), "");
}

TEST_F(ConeDataFileTest, AFailedSaveIsReportedAndTheOldFileKept) {
  // The longest name a folder takes leaves no name for the replacement file.
  const QString file = dir.filePath(QString(245, QLatin1Char('d')) + ".cone");
  const QByteArray old = "[Taperlay]\r\nDiameterA=1\r\nNotes=mine\r\n";
  write_all(file, old);
  form->DiameterA->setText(QStringLiteral("100"));
  const DialogsSeen d = save(file);
  // The old content survives byte for byte, and the last message names the file and says it was
  // left unchanged.
  EXPECT_EQ(read_all(file), old);
  ASSERT_FALSE(d.messages.isEmpty());
  EXPECT_TRUE(d.messages.last().startsWith(QStringLiteral("Can't save the data file\n") + file))
      << d.messages.last().toStdString();
  EXPECT_TRUE(d.messages.last().contains(QStringLiteral("left unchanged")));
}

}  // namespace
