// taperlay-cli as its own program, started without a display.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
  int status = -1;
  QString out, err;
};

// Runs the program with no display at all: no X or Wayland server, no Qt platform chosen.
ProgramRun run_program(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TAPERLAY_CLI), args);
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

TEST(CliProgramTest, SolvesAndWritesTheReportWithoutADisplay) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("a.pdf");
  const ProgramRun r = run_program({"--A", "100", "--B", "60", "--height", "30", "--sheet",
                                    "1000x2000", "--json", "--pdf", pdf});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const QJsonObject sheet = QJsonDocument::fromJson(r.out.toUtf8()).object()["sheet"].toObject();
  EXPECT_EQ(sheet["as_entered"].toObject()["count"].toInt(), 120);
  EXPECT_EQ(sheet["turned"].toObject()["count"].toInt(), 121);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

TEST(CliProgramTest, HelpVersionAndTheExitStatuses) {
  ProgramRun r = run_program({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.startsWith("Usage: taperlay-cli")) << r.out.toStdString();
  r = run_program({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.startsWith("taperlay-cli (Taper Lay) ")) << r.out.toStdString();
  r = run_program({"--A", "50", "--B", "60", "--height", "30"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Dia. A must be larger than Dia. B\n");
  r = run_program({"--A", "100", "--width", "3"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.contains("'--width'")) << r.err.toStdString();
  // Arguments that Qt takes for its own elsewhere are the command line's here.
  r = run_program({"--A", "100", "--B", "60", "--height", "30", "--part", "-reverse", "--json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.contains("\"part\": \"-reverse\"")) << r.out.toStdString();
}

}  // namespace
