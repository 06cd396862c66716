// IniFile: reading without regard to case, verbatim values, keeping what it does not own,
// and refusing to replace a file it could not read whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "common/IniFile.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Exercises IniFile on text handed over with SetText and on real files in temporary folders.
// Lookups ignore the case of section and key and return values trimmed but otherwise as written;
// writes change only the lines of the keys they touch and keep everything else byte for byte.
// UpdateFile refuses a value holding a line break and a file it could not read whole, and every
// failed update must report an error, keep the old bytes and leave no temporary file beside the
// target. Size and line limits come from IniFile's own constants, so the tests follow them.
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT in a helper ends only the helper on failure; the calling test carries on and fails later
// on the missing content.
void write_all(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// One lookup case: the text to parse, the section and key to ask for, and the value expected.
struct ReadCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  const char* expected;  // nullptr: the default comes back
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValue) {
  const ReadCase& c = GetParam();
  // The empty path keeps the test off the disk; SetText supplies the content.
  IniFile ini(QString{});
  ini.SetText(QString::fromUtf8(c.text));
  // A sentinel no case contains, so an empty value read back can be told apart from the default
  // returned for a missing key.
  const QString def = QStringLiteral("<default>");
  const QString got = ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), def);
  EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : def);
}

// Cases cover case-blind names, values kept with their commas, quotes, equals signs and
// semicolons, trimming, comment lines, a key under the wrong section, each of the three line-end
// styles, a UTF-8 byte order mark and a last line without a line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(ReadCase{"CaseOfSectionAndKeyIgnored", "[taperlay]\r\nDIAMETERA=5\r\n",
                               "Taperlay", "DiameterA", "5"},
                      ReadCase{"ValueAsWrittenButTrimmed", "[S]\r\nK=a, \"b\" = c ;d  \r\n", "S",
                               "K", "a, \"b\" = c ;d"},
                      ReadCase{"SpacesAroundEqualsTrimmed", "[S]\r\n  K  = v\r\n", "S", "k", "v"},
                      ReadCase{"HandWrittenLanguage", "[Taperlay]\r\nLanguage = Deutsch\r\n",
                               "Taperlay", "Language", "Deutsch"},
                      ReadCase{"TrailingBlankAfterValue", "[Taperlay]\r\nConeType=HalfCone \t\r\n",
                               "Taperlay", "ConeType", "HalfCone"},
                      ReadCase{"EmptyValueIsNotMissing", "[S]\r\nK=\r\n", "S", "K", ""},
                      ReadCase{"MissingKey", "[S]\r\nOther=1\r\n", "S", "K", nullptr},
                      ReadCase{"MissingSection", "[T]\r\nK=1\r\n", "S", "K", nullptr},
                      ReadCase{"KeyOfAnotherSection", "[T]\r\nK=1\r\n[S]\r\n", "S", "K", nullptr},
                      ReadCase{"CommentIsNoEntry", "[S]\r\n;K=1\r\n", "S", "K", nullptr},
                      ReadCase{"LineFeedsOnly", "[S]\nA=1\nK=2\n", "S", "K", "2"},
                      ReadCase{"CarriageReturnsOnly", "[S]\rA=1\rK=2\r", "S", "K", "2"},
                      ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[S]\r\nK=3\r\n", "S", "K", "3"},
                      ReadCase{"NoFinalLineEnd", "[S]\r\nK=4", "S", "K", "4"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IniFile, WritingReplacesOnlyItsKeysAndKeepsEverythingElseAsItWas) {
  IniFile ini(QString{});
  ini.SetText(
      QStringLiteral("; note\r\n[Other]\r\nX = 1, 2\r\n\r\n[taperlay]\r\n"
                     "diametera = 5\r\nNotes = keep\r\n\r\n[Last]\r\nY=2\r\n"));
  // Rewriting an existing key keeps the file's spelling diametera but drops the blanks around the
  // equals sign.
  ini.WriteString(QStringLiteral("Taperlay"), QStringLiteral("DiameterA"), QStringLiteral("90/2"));
  // A key its section lacks goes after that section's last entry, before its blank line; an empty
  // value is still written as Overlap=.
  ini.WriteString(QStringLiteral("Taperlay"), QStringLiteral("Overlap"), QString());
  // A missing section is appended at the end of the file; the value's own equals sign is written
  // unescaped, as reading splits at the first one.
  ini.WriteString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v=w"));
  // The leading comment, the [Other] line with its blanks and the [Last] section must come back
  // unchanged.
  EXPECT_EQ(ini.Text(),
            QStringLiteral("; note\r\n[Other]\r\nX = 1, 2\r\n\r\n[taperlay]\r\n"
                           "diametera=90/2\r\nNotes = keep\r\nOverlap=\r\n\r\n[Last]\r\nY=2\r\n"
                           "[New]\r\nK=v=w\r\n"));
}

TEST(IniFile, WrittenFileReadsBackTheSameValues) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("round.ini"));
  // Quotes, a non-ASCII letter, an empty string, surrounding blanks, and comment and bracket
  // characters inside a value.
  const QStringList values = {QStringLiteral("Kegel, \"groß\" = 3"), QString(),
                              QStringLiteral("  spaces  "), QStringLiteral("x;y#z[1]")};
  IniFile out(path);
  for (qsizetype i = 0; i < values.size(); ++i)
    out.WriteString(QStringLiteral("S"), QStringLiteral("K%1").arg(i), values[i]);
  QString error;
  ASSERT_TRUE(out.UpdateFile(&error)) << error.toStdString();
  // The file is UTF-8 with CR LF line ends, section first; C3 9F is the UTF-8 encoding of ß.
  EXPECT_TRUE(read_all(path).startsWith("[S]\r\nK0=Kegel, \"gro\xC3\x9F\" = 3\r\n"));
  const IniFile in(path);
  EXPECT_TRUE(in.Loaded());
  // Blanks around a value are written as they are and read as no part of it.
  for (qsizetype i = 0; i < values.size(); ++i)
    EXPECT_EQ(in.ReadString(QStringLiteral("s"), QStringLiteral("k%1").arg(i), QStringLiteral("?")),
              values[i].trimmed());
}

TEST(IniFile, TextInAWindowsCodePageOrUtf16ReadsAsWritten) {
  for (const char* name : {"ansi-german.lang", "utf16-german.lang"}) {
    // Both fixtures must decode to the same German letters, whatever encoding each file uses.
    const IniFile ini(QStringLiteral(TAPERLAY_FIXTURES "/") + QString::fromLatin1(name));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Language"), QStringLiteral("T_HEIGHT"), QString()),
              QStringLiteral("H\u00F6he"))
        << name;
    EXPECT_EQ(ini.ReadString(QStringLiteral("Language"), QStringLiteral("T_SHEET"), QString()),
              QStringLiteral("Blechgr\u00F6\u00DFe"))
        << name;
  }
}

TEST(IniFile, BinaryFileReadsAsMissingKeys) {
  // A file that is not text yields no section, so every read falls back to its default.
  const IniFile ini(QStringLiteral(TAPERLAY_FIXTURES "/binary.cone"));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("Taperlay")));
  EXPECT_EQ(
      ini.ReadString(QStringLiteral("Taperlay"), QStringLiteral("DiameterA"), QStringLiteral("-")),
      QStringLiteral("-"));
}

TEST(IniFile, HugeFileIsReadAsFarAsTheLimitAndNeverReplaced) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("huge.cone"));
  // The filler line alone is kMaxIniBytes long, so the file is past the limit: DiameterA lies
  // before the cut, DiameterB after it.
  QByteArray bytes = "[Taperlay]\r\nDiameterA=100\r\n";
  bytes += QByteArray(IniFile::kMaxIniBytes, ';');
  bytes += "\r\nDiameterB=60\r\n";
  write_all(path, bytes);

  IniFile ini(path);
  EXPECT_EQ(ini.ReadString(QStringLiteral("Taperlay"), QStringLiteral("DiameterA"), QString()),
            QStringLiteral("100"));
  EXPECT_EQ(
      ini.ReadString(QStringLiteral("Taperlay"), QStringLiteral("DiameterB"), QStringLiteral("-")),
      QStringLiteral("-"));
  // A file read only in part must not be rewritten, as everything past the limit would be lost;
  // the size on disk stays as it was.
  ini.WriteString(QStringLiteral("Taperlay"), QStringLiteral("DiameterA"), QStringLiteral("1"));
  QString error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_TRUE(error.contains(QStringLiteral("unchanged"))) << error.toStdString();
  EXPECT_EQ(QFileInfo(path).size(), bytes.size());
}

TEST(IniFile, PipeIsNotOpenedSoNothingWaitsForAWriter) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pipe.cone"));
  // Opening a named pipe for reading blocks until a writer appears, so the test would hang if
  // IniFile opened it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  IniFile ini(path);
  EXPECT_FALSE(ini.Loaded());
  EXPECT_FALSE(ini.UpdateFile());
}

// What every existing target holds before the failed write.
const QByteArray kOld = "[Taperlay]\r\nDiameterA=100\r\nNotes=old\r\n";

// One way for UpdateFile to fail, with the setup that brings it about.
struct FailedWrite {
  const char* name;
  bool needs_permissions;  // root writes past permissions, so these cases cannot fail for root
  std::function<QString(const QTemporaryDir&)> prepare;  // returns the target; may create it
};

void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.name; }

class IniWriteFailure : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(IniWriteFailure, ReportsAnErrorAndLeavesTheOldFile) {
  const FailedWrite& c = GetParam();
  if (c.needs_permissions && ::geteuid() == 0)
    GTEST_SKIP() << "running as root: file permissions do not stop writing";
  QTemporaryDir dir;
  const QString path = c.prepare(dir);
  // Recorded before the attempt: a failed update must neither create a missing target nor remove
  // an existing one.
  const bool existed = QFileInfo::exists(path);

  IniFile ini(path);
  ini.WriteString(QStringLiteral("Taperlay"), QStringLiteral("DiameterA"), QStringLiteral("1"));
  QString error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(QFileInfo::exists(path), existed);
  if (existed) {
    // Owner read and write are given back so read_all can open the Unreadable case's file; without
    // this it would read as empty and fail the comparison for the wrong reason.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(read_all(path), kOld);
  }
  // Only the target may remain in its folder, or nothing when the folder does not exist, so an
  // abandoned replacement file would be counted; Hidden catches names starting with a dot.
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
            existed ? 1 : 0)
      << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteFailure,
    ::testing::Values(FailedWrite{"FolderMissing", false,
                                  [](const QTemporaryDir& d) {
                                    // The parent folders do not exist, so there is nowhere to
                                    // write and no file exists before or after.
                                    return d.filePath(QStringLiteral("no/such/a.cone"));
                                  }},
                      FailedWrite{"ReplacementCannotBeNamed", false,
                                  [](const QTemporaryDir& d) {
                                    // The longest name a folder takes: no name is left for the
                                    // replacement.
                                    const QString p = d.filePath(QString(250, QLatin1Char('c')));
                                    write_all(p, kOld);
                                    return p;
                                  }},
                      FailedWrite{"WriteProtected", true,
                                  [](const QTemporaryDir& d) {
                                    const QString p = d.filePath(QStringLiteral("locked.cone"));
                                    write_all(p, kOld);
                                    // Readable, so the file loads, but not writable by its owner;
                                    // the update must still fail and keep kOld.
                                    QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup);
                                    return p;
                                  }},
                      FailedWrite{"Unreadable", true,
                                  [](const QTemporaryDir& d) {
                                    const QString p = d.filePath(QStringLiteral("secret.cone"));
                                    write_all(p, kOld);
                                    // Write-only: the file cannot be read whole, so it must not be
                                    // replaced even though it could be written.
                                    QFile::setPermissions(p, QFile::WriteOwner);
                                    return p;
                                  }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IniFile, AWriteBeyondAFileSizeLimitFailsAndLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("part.cone"));
  write_all(path, kOld);
  IniFile ini(path);
  // About 3.2 KB against a limit of 2 KB: the write fails as a disk that fills up would.
  ini.WriteString(QStringLiteral("Taperlay"), QStringLiteral("Notes"),
                  QString(3200, QLatin1Char('n')));
  QString error;
  {
    // The limit holds only inside this block, around the single UpdateFile call.
    SmallFileLimit limit(2048);
    EXPECT_FALSE(ini.UpdateFile(&error));
  }
  // The error carries the system's reason as well as the note that the file was left unchanged.
  EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("left unchanged"))) << error.toStdString();
  EXPECT_EQ(read_all(path), kOld);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
      << "no temporary file is left behind";
}

TEST(IniFile, AValueWithALineBreakIsRefusedRatherThanWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("part.cone"));
  write_all(path, kOld);
  // A line feed, a lone carriage return and a CR LF pair; written raw, the first would add a
  // DiameterA line and an [Other] section to the file.
  for (const char* pasted : {"P-1\nDiameterA=5\n[Other]", "P-1\rDiameterA=5", "P-1\r\n"}) {
    // Each round starts from a fresh read of the file, so a refusal in an earlier round that still
    // touched the file would show here.
    IniFile ini(path);
    ini.WriteString(QStringLiteral("Taperlay"), QStringLiteral("PartNumber"),
                    QString::fromUtf8(pasted));
    QString error;
    EXPECT_FALSE(ini.UpdateFile(&error)) << pasted;
    // The error names the key whose value was refused.
    EXPECT_TRUE(error.contains(QStringLiteral("PartNumber"))) << error.toStdString();
    EXPECT_EQ(read_all(path), kOld);
  }
}

TEST(IniFile, AnOverlongLineIsReadOnlyAsFarAsTheLineLimit) {
  IniFile ini(QString{});
  ini.SetText(QStringLiteral("[Language]\r\nT_OPEN=") +
              QString(IniFile::kMaxLineLength * 2, QLatin1Char('x')) +
              QStringLiteral("\r\nT_EXIT=Ende\r\n"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Language"), QStringLiteral("T_OPEN"), QString()).size(),
            IniFile::kMaxLineLength - 7);
  EXPECT_EQ(ini.ReadString(QStringLiteral("Language"), QStringLiteral("T_EXIT"), QString()),
            "Ende");
}

}  // namespace
