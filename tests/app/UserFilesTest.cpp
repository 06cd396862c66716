// Product information, the embedded version information, the user files folder lookup
// and the file dialog filters.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/UserFiles.h"
#include "app/platform/FileDialogs.h"
#include "app/platform/VersionInfo.h"
#include "app/platform/VersionResource.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

// Before Execute the reader holds no file name and no strings; only the language id has a value.
TEST(TEPInfoExe, StartsWithUsEnglishAndNothingElse) {
  const TEPInfoExe info;
  EXPECT_EQ(info.LangId(), "0409");
  for (const QString& v :
       {info.ExeName(), info.CompanyName(), info.FileDescription(), info.FileVersion(),
        info.InternalName(), info.LegalCopyright(), info.LegalTradeMarks(), info.OriginalFilename(),
        info.ProductName(), info.ProductVersion(), info.Comments(), info.LastCompiledTime()})
    EXPECT_TRUE(v.isEmpty());
}

// Both the bare file name and the full path of the running test binary must lead to its own
// embedded strings; the file version is compared with version_resource::kFileVersion, so the test
// follows whatever version is built.
TEST(TEPInfoExe, ReadsTheProgramsOwnVersionInformationByNameOrPath) {
  test_app();
  const QString path = QCoreApplication::applicationFilePath();
  for (const QString& exe : {QFileInfo(path).fileName(), path}) {
    TEPInfoExe info;
    info.SetExeName(exe);
    info.Execute();
    EXPECT_EQ(info.ProductName(), "Taper Lay") << exe.toStdString();
    EXPECT_EQ(info.CompanyName(), "Kestra Software");
    EXPECT_EQ(info.FileVersion(), QString::fromUtf8(version_resource::kFileVersion));
    EXPECT_EQ(info.FileDescription(), "Taper Lay");
    EXPECT_FALSE(info.LegalTradeMarks().isEmpty());
    EXPECT_TRUE(info.Comments().startsWith("https://"));
    // Not part of the strings that are read.
    EXPECT_TRUE(info.OriginalFilename().isEmpty());
    EXPECT_TRUE(info.ProductVersion().isEmpty());
  }
}

// Each case misses in one way: another executable, a name that is not this program, no name at
// all, or the right program asked for language 0407; every one leaves the strings empty.
TEST(TEPInfoExe, AnyOtherFileOrLanguageGivesNoValues) {
  test_app();
  struct Case {
    QString exe, lang;
  } cases[] = {
      {QStringLiteral("/bin/sh"), QStringLiteral("0409")},
      {QStringLiteral("taperlay-other"), QStringLiteral("0409")},
      {QString(), QStringLiteral("0409")},
      {QFileInfo(QCoreApplication::applicationFilePath()).fileName(), QStringLiteral("0407")}};
  for (const Case& c : cases) {
    TEPInfoExe info;
    info.SetExeName(c.exe);
    info.SetLangId(c.lang);
    info.Execute();
    EXPECT_TRUE(info.ProductName().isEmpty()) << c.exe.toStdString() << " " << c.lang.toStdString();
    EXPECT_TRUE(info.FileVersion().isEmpty());
    EXPECT_TRUE(info.Comments().isEmpty());
  }
}

// setup_product_info() fills what product_info() returns and must run first; the web address is
// the Comments string of the version resource.
TEST(ProductInfo, KeepsVersionPrefixNameAndWebAddress) {
  test_app();
  setup_product_info();
  const ProductInfo& p = product_info();
  EXPECT_EQ(p.file_version, QString::fromUtf8(version_resource::kFileVersion));
  EXPECT_EQ(p.version_prefix, p.file_version.left(3));
  EXPECT_EQ(p.product_name, "Taper Lay");
  EXPECT_EQ(p.web_address, QString::fromUtf8(version_resource::kComments));
}

// A scratch tree standing for the desktop's data folders and an installation.
class UserFolderLookup : public ::testing::Test {
 protected:
  void SetUp() override { test_app(); }

  // Creates the folder and its parents under the scratch root and returns it cleaned with a
  // trailing slash, the form in which the lookup returns its folders.
  QString make(const QString& relative) {
    const QString p = root.filePath(relative);
    EXPECT_TRUE(QDir().mkpath(p));
    return QDir::cleanPath(p) + QLatin1Char('/');
  }
  // The folder looked for under each data directory is the third name followed by the second, as
  // the folders made in the tests below show.
  QString lookup(const QString& program) {
    return find_user_files_folder(QStringLiteral("Kestra Software"), QStringLiteral("Taperlay"),
                                  QStringLiteral("kestra"), program);
  }

  QTemporaryDir root;
};

// Precedence checked here, highest first: an existing named folder, XDG_DATA_HOME, the
// XDG_DATA_DIRS entries in order, the share folder beside the program, and last the program's own
// folder.
TEST_F(UserFolderLookup, TakesTheFirstCandidateThatExists) {
  const QString program = make(QStringLiteral("opt/taperlay/bin"));
  const QString home = root.filePath(QStringLiteral("home/share"));
  const QString shared1 = root.filePath(QStringLiteral("usr/local/share"));
  const QString shared2 = root.filePath(QStringLiteral("usr/share"));
  make(QStringLiteral("home/share"));
  make(QStringLiteral("usr/local/share"));
  // XDG_DATA_DIRS is a colon-separated list, so shared1 is searched before shared2.
  const QByteArray dirs = (shared1 + ':' + shared2).toUtf8();
  ScopedEnv data_home("XDG_DATA_HOME", home.toUtf8());
  ScopedEnv data_dirs("XDG_DATA_DIRS", dirs);
  // An empty TAPERLAY_USER_FILES counts as no named folder.
  ScopedEnv chosen("TAPERLAY_USER_FILES", QByteArray());

  // Nothing installed anywhere: the program's folder.
  EXPECT_EQ(lookup(program), program);
  // A data folder without the company folder does not count either.
  make(QStringLiteral("usr/share/kestra"));
  EXPECT_EQ(lookup(program), program);
  // A relocated installation beside the program.
  const QString beside = make(QStringLiteral("opt/taperlay/share/kestra/Taperlay"));
  // The folder beside the program is found as ../share/<third name>/<second name> from the
  // program's bin folder.
  EXPECT_EQ(lookup(program), beside);
  // A shared data folder wins over it, the later one of the list only when the earlier has none.
  const QString in_shared2 = make(QStringLiteral("usr/share/kestra/Taperlay"));
  EXPECT_EQ(lookup(program), in_shared2);
  const QString in_shared1 = make(QStringLiteral("usr/local/share/kestra/Taperlay"));
  EXPECT_EQ(lookup(program), in_shared1);
  // The user's own data folder comes first of the desktop's folders.
  const QString in_home = make(QStringLiteral("home/share/kestra/Taperlay"));
  EXPECT_EQ(lookup(program), in_home);
  {
    // A folder named outright wins over all of them ...
    const QString mine = make(QStringLiteral("mine"));
    ScopedEnv named("TAPERLAY_USER_FILES", mine.toUtf8());
    EXPECT_EQ(lookup(program), mine);
  }
  {
    // ... unless it does not exist.
    ScopedEnv named("TAPERLAY_USER_FILES", root.filePath(QStringLiteral("gone")).toUtf8());
    EXPECT_EQ(lookup(program), in_home);
  }
}

// setup_product_info() returns the folder it settles on; the "empty" path is never created, so no
// data folder qualifies and the running program's folder, with a trailing slash, is what remains.
TEST_F(UserFolderLookup, SetupUsesTheNamedFolderAndTheRunningProgramOtherwise) {
  const QString mine = make(QStringLiteral("mine"));
  {
    ScopedEnv named("TAPERLAY_USER_FILES", mine.toUtf8());
    EXPECT_EQ(setup_product_info(), mine);
  }
  ScopedEnv named("TAPERLAY_USER_FILES", QByteArray());
  ScopedEnv data_home("XDG_DATA_HOME", root.filePath(QStringLiteral("empty")).toUtf8());
  ScopedEnv data_dirs("XDG_DATA_DIRS", root.filePath(QStringLiteral("empty")).toUtf8());
  EXPECT_EQ(setup_product_info(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

// Filters come as '|'-separated description and pattern pairs; the Qt form keeps the descriptions
// joined by ";;", and a description without patterns in parentheses gets them appended, its ';'
// separators turned into spaces.
TEST(FileDialogFilter, PairsBecomeQtFilters) {
  struct Case {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"ConeFiles (*.cone)|*.cone|All Files (*.*)|*.*", "ConeFiles (*.cone);;All Files (*.*)"},
      {"All Files (*.*)|*.*", "All Files (*.*)"},
      {"DXF Files (*.dxf)|*.dxf|CDL Files (*.cdl)|*.cdl|IGES Files (*.igs)|*.igs|All Files "
       "(*.*)|*.*",
       "DXF Files (*.dxf);;CDL Files (*.cdl);;IGES Files (*.igs);;All Files (*.*)"},
      {"Pictures|*.png;*.svg", "Pictures (*.png *.svg)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qt_file_filter(QString::fromLatin1(c.filter)), QString::fromLatin1(c.qt)) << c.filter;
}

}  // namespace
