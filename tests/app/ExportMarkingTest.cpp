// File > Export Marking Table...: the CSV file, its separators, a spreadsheet program reading it,
// and refusals that leave files alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "common/MarkingText.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportMarkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    // The temporary folder must exist before any file path is built from it.
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TMainForm>();
    form->show();
  }

  // A half cone of 1000, 500 and 400; the expected rows below are for these inputs, and no message
  // may appear.
  void calculate() {
    form->DiameterA->setText("1000");
    form->DiameterB->setText("500");
    form->HeightF->setText("400");
    form->HalfCone->setChecked(true);
    MessageCatcher messages;
    form->CalcButton->click();
    ASSERT_TRUE(messages.texts.isEmpty());
  }

  DialogsSeen export_to(const QString& file) {
    DialogDriver d(file);
    // Triggers the menu action as a user would, so the check for a calculated pattern runs before
    // any dialog opens.
    form->MenuExportMarking->trigger();
    return d.seen;
  }

  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
};

TEST_F(ExportMarkingTest, WritesBothTablesWithHeaderRows) {
  calculate();
  const QString file = dir.filePath("marking.csv");
  const DialogsSeen seen = export_to(file);
  ASSERT_EQ(seen.file_dialogs.size(), 1u);
  EXPECT_EQ(seen.file_dialogs[0].name, "ExportMarkingDialog");
  EXPECT_EQ(seen.file_dialogs[0].suffix, "csv");
  EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join('|').toStdString();

  const QByteArray bytes = read_all(file);
  // The file starts with three fixed bytes, which mid(3) drops before the text is split into CRLF
  // lines.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
  EXPECT_EQ(lines[0],
            "Station,Around cone (°),In pattern (°),Arc length,Outer X,Outer Y,Inner X,Inner Y,"
            "Tape from seam");
  EXPECT_EQ(lines[5], "4,60,31.7999,523.5988,-258.4521,272.3852,-129.2261,-181.2674,516.9042");
  EXPECT_EQ(lines[14], "");  // after the 13 stations
  EXPECT_EQ(lines[15], "Along chord,To outer arc,To inner side,Inner side");
  EXPECT_EQ(lines[16], "-697.7655,0,0,straight edge");
  EXPECT_EQ(lines[23], "0,308.4782,-163.2208,inner arc");
  // Splitting yields one empty piece after the final CRLF, which last() checks.
  EXPECT_EQ(lines.size(), 15 + 1 + 15 + 1);  // and the final line break
  EXPECT_EQ(lines.last(), "");
}

TEST_F(ExportMarkingTest, ACommaDecimalSeparatorGivesSemicolons) {
  EXPECT_EQ(csv_separator("."), ',');
  // A "." decimal mark gives "," between fields, a "," decimal mark gives ";", so a number like
  // 31,7999 needs no quotes.
  EXPECT_EQ(csv_separator(","), ';');
  // Only the form's locale changes; the file then uses German decimal commas.
  form->setLocale(QLocale(QLocale::German, QLocale::Germany));
  calculate();
  const QString file = dir.filePath("komma.csv");
  export_to(file);
  const QStringList lines = QString::fromUtf8(read_all(file).mid(3)).split("\r\n");
  EXPECT_EQ(lines[5], "4;60;31,7999;523,5988;-258,4521;272,3852;-129,2261;-181,2674;516,9042");
}

TEST_F(ExportMarkingTest, FieldsHoldingTheSeparatorOrQuotesAreQuoted) {
  const std::vector<MarkStation> stations(1);
  // One default station and a formatter whose text holds a comma and quotes: the field is wrapped
  // in quotes with each quote doubled, so 1,5 "in" becomes "1,5 ""in""".
  const QString csv = marking_csv(
      stations, {}, [](double) { return QStringLiteral("1,5 \"in\""); }, ',');
  EXPECT_TRUE(csv.split("\r\n")[1].startsWith("0,\"1,5 \"\"in\"\"\",")) << csv.toStdString();
}

TEST_F(ExportMarkingTest, WithoutACalculatedPatternNothingIsAskedOrWritten) {
  // Without a calculation the command shows one message only; no file dialog opens and the file is
  // not created.
  const DialogsSeen seen = export_to(dir.filePath("none.csv"));
  EXPECT_TRUE(seen.file_dialogs.empty());
  ASSERT_EQ(seen.messages.size(), 1);
  EXPECT_TRUE(seen.messages[0].contains("calculate a cone first"));
  EXPECT_FALSE(QFile::exists(dir.filePath("none.csv")));
}

TEST_F(ExportMarkingTest, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
  calculate();
  // A folder that does not exist, and a pipe (which must not block the window either).
  const QString missing = dir.filePath("no-such-folder/marking.csv");
  DialogsSeen seen = export_to(missing);
  ASSERT_EQ(seen.messages.size(), 1) << seen.messages.join('|').toStdString();
  EXPECT_TRUE(seen.messages[0].startsWith("Can't save the marking table\n"));
  EXPECT_TRUE(seen.messages[0].contains("no-such-folder/marking.csv\n"))
      << seen.messages[0].toStdString();
  EXPECT_FALSE(QFile::exists(missing));

  const QString pipe = dir.filePath("pipe.csv");
  // mkfifo makes a named pipe; opening one for writing waits for a reader, which the export must
  // not do.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  seen = export_to(pipe);
  // The dialog asks whether to replace it first.
  ASSERT_EQ(seen.messages.size(), 2) << seen.messages.join('|').toStdString();
  EXPECT_TRUE(seen.messages[1].contains("not a regular file"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
  // The pipe is still a FIFO afterwards, not replaced by a regular file.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ExportMarkingTest, LibreOfficeReadsTheFileAsNumbers) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty())
    GTEST_SKIP() << "LibreOffice (soffice, Debian package libreoffice-calc-nogui) is not installed";
  if (QStandardPaths::findExecutable("unzip").isEmpty())
    GTEST_SKIP() << "unzip is not installed (needed to look into the converted workbook)";
  calculate();
  const QString csv = dir.filePath("marking.csv");
  export_to(csv);
  // The plain conversion, and one that names the file's character set as a user does in the
  // import dialog (a headless conversion does not look at the byte order mark).
  for (const QStringList& options : {QStringList{}, QStringList{"--infilter=CSV:44,34,76,1"}}) {
    // Each conversion gets its own output folder, since both produce marking.xlsx.
    const QString out = dir.filePath(options.isEmpty() ? "plain" : "utf8");
    // A profile of its own, so that the test neither reads nor disturbs the user's.
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(soffice,
             QStringList{"-env:UserInstallation=file://" + dir.filePath("lo-profile"), "--headless"}
                 << options << QStringList{"--convert-to", "xlsx", "--outdir", out, csv});
    // Waits up to three minutes for the converter.
    ASSERT_TRUE(lo.waitForFinished(180000)) << "soffice did not finish";
    const QString log = QString::fromUtf8(lo.readAll());
    EXPECT_EQ(lo.exitCode(), 0) << log.toStdString();
    const QString xlsx = out + "/marking.xlsx";
    ASSERT_TRUE(QFile::exists(xlsx)) << log.toStdString();

    QProcess unzip;
    // unzip -p prints both members one after the other, so one search covers the sheet's cells and
    // its shared strings.
    unzip.start("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // The station's values are numbers, the header's texts strings.
    for (const char* v : {"<v>523.5988</v>", "<v>-258.4521</v>", "<v>516.9042</v>"})
      EXPECT_TRUE(xml.contains(v)) << v;
    EXPECT_TRUE(xml.contains("Tape from seam"));
    if (!options.isEmpty()) {
      // The header texts are checked only for the conversion that names the character set.
      EXPECT_TRUE(xml.contains("<t xml:space=\"preserve\">Station</t>"));
      EXPECT_TRUE(xml.contains("Around cone (°)"));
    }
  }
}

}  // namespace
