// Language files through the real window: which texts change, their suffixes, the picture,
// and the language files that ship with the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "app/PictureBox.h"
#include "common/IniFile.h"
#include "common/Translations.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

// Builds real main windows, points them at language files written into the form's user files
// folder or a temporary one, and compares captions, the data-tab picture and caught messages with
// the built-in and English texts. A file may name only some keys: each named key replaces its
// caption, keeping fixed suffixes such as " X:" or "-F2", while other captions keep the English
// table text. Files written through the fixture are removed when it is destroyed. Further tests
// check the language files, pictures and help page shipped in the source tree, and how the
// data-tab picture scales.
constexpr char kBuiltInPicture[] = ":/taperlay/cone-dimensions.svg";
// The shipped user files folder; the trailing slash lets file names be appended directly.
const QString kShipped = QStringLiteral(TAPERLAY_SOURCE_DIR "/resources/userfiles/");

void write_all(const QString& path, const QByteArray& bytes) {
  // Parent folders are created first, which the folder-name test needs for sub/Custom.lang.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Every caption a language can change, as one text, for comparing whole windows.
struct Captions {
  // Reads tab texts, labels, menu titles and a group box title once, at construction; later
  // language changes do not update it.
  explicit Captions(const TMainForm& w)
      : tab1(w.TabControl1->tabText(0)),
        tab3(w.TabControl1->tabText(2)),
        part(w.PartNumberLabel->text()),
        calc_menu(w.MenuCalculate->text()),
        file_menu(w.MenuFile->title()),
        width_x(w.Label9->text()),
        width_sheet(w.Label3->text()),
        height_y(w.Label10->text()),
        angle_a(w.Label8->text()),
        clear(w.ClearButton->text()),
        cone(w.HalfGroupBox->title()) {}
  QString tab1, tab3, part, calc_menu, file_menu, width_x, width_sheet, height_y, angle_a, clear,
      cone;
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    reset_language_texts();
    form = std::make_unique<TMainForm>();
  }
  void TearDown() override { reset_language_texts(); }

  // A language file in the user files folder.
  void language(const char* name, const QByteArray& body) {
    // The file is the language name plus .lang in the form's app_data_path, with the [Language]
    // header prepended, so bodies hold key lines unless they open another section.
    write_all(form->app_data_path + QString::fromUtf8(name) + ".lang", "[Language]\r\n" + body);
    files.push_back(form->app_data_path + QString::fromUtf8(name) + ".lang");
  }
  // Runs after TearDown and removes every file in files; tests that write language files directly
  // assign the list themselves.
  ~LanguageTest() override {
    for (const QString& f : files) QFile::remove(f);
  }

  std::unique_ptr<TMainForm> form;
  std::vector<QString> files;
};

TEST_F(LanguageTest, NoLanguageKeepsTheBuiltInCaptions) {
  // An empty name keeps the captions from the form's design, which carry leading blanks and the &
  // menu marker, unlike the table texts in the next test.
  form->set_language(QString());
  const Captions c(*form);
  EXPECT_EQ(c.tab1, "   Enter Data");
  EXPECT_EQ(c.part, "Part Number:");
  EXPECT_EQ(c.calc_menu, "   &Calculate-F2");
  EXPECT_EQ(c.file_menu, "   File");
  EXPECT_EQ(c.width_x, "Width X:");
}

TEST_F(LanguageTest, DefaultEnglishOrAMissingFileGivesTheTableTexts) {
  // An explicit default and a name with no file both give the English table: captions without
  // leading blanks, and Part Number without a colon.
  for (const char* name : {"Default - English", "Klingon"}) {
    auto w = std::make_unique<TMainForm>();
    w->set_language(QString::fromUtf8(name));
    const Captions c(*w);
    EXPECT_EQ(c.tab1, "Enter Data") << name;
    EXPECT_EQ(c.part, "Part Number");
    EXPECT_EQ(c.calc_menu, "Calculate-F2");
    EXPECT_EQ(c.file_menu, "File");
    EXPECT_EQ(c.width_x, "Width X:");
    EXPECT_EQ(c.width_sheet, "Width:");
    EXPECT_EQ(c.height_y, "Height Y:");
    EXPECT_EQ(c.angle_a, "Angle A:");
    EXPECT_EQ(w->Label5->text(), "Large Radius:");
    EXPECT_EQ(w->Label4->text(), "Height:");
    EXPECT_EQ(w->MenuItem6->title(), "Help");
  }
}

TEST_F(LanguageTest, AFileChangesOnlyTheTextsItNames) {
  struct Case {
    const char* name;
    QByteArray body;
    std::function<void(Captions&)> expect;  // changes from the English captions
  };
  // Each body names only some keys; t_height shows keys match without regard to case, and in the
  // last case T_CONE sits under [Other], so the cone caption stays English.
  const Case cases[] = {
      {"SheetOnly", "T_SHEET=Blech\r\n", [](Captions& c) { c.tab3 = "Blech"; }},
      {"WidthWithItsSuffixes", "T_WIDTH=Breite\r\n",
       [](Captions& c) {
         c.width_x = "Breite X:";
         c.width_sheet = "Breite:";
       }},
      {"HeightAndAngleSuffixes", "t_height=Höhe\r\nT_ANGLE=Winkel\r\n",
       [](Captions& c) {
         c.height_y = "Höhe Y:";
         c.angle_a = "Winkel A:";
       }},
      {"EmptyValueEmptiesTheText", "T_CLEAR=\r\n", [](Captions& c) { c.clear = ""; }},
      {"CalculateMenuSuffix", "T_CALCULATE=Berechnen\r\n",
       [](Captions& c) { c.calc_menu = "Berechnen-F2"; }},
      {"OtherSectionIgnored", "[Other]\r\nT_CONE=Kegel\r\n", [](Captions&) {}},
  };
  // A window on the English table gives the baseline that each case edits into its expected
  // captions.
  auto english = std::make_unique<TMainForm>();
  english->set_language(QStringLiteral("Default - English"));
  for (const Case& c : cases) {
    reset_language_texts();
    language(c.name, c.body);
    auto w = std::make_unique<TMainForm>();
    w->set_language(QString::fromUtf8(c.name));
    Captions expected(*english);
    c.expect(expected);
    const Captions got(*w);
    EXPECT_EQ(got.tab1, expected.tab1) << c.name;
    EXPECT_EQ(got.tab3, expected.tab3) << c.name;
    EXPECT_EQ(got.part, expected.part) << c.name;
    EXPECT_EQ(got.calc_menu, expected.calc_menu) << c.name;
    EXPECT_EQ(got.file_menu, expected.file_menu) << c.name;
    EXPECT_EQ(got.width_x, expected.width_x) << c.name;
    EXPECT_EQ(got.width_sheet, expected.width_sheet) << c.name;
    EXPECT_EQ(got.height_y, expected.height_y) << c.name;
    EXPECT_EQ(got.angle_a, expected.angle_a) << c.name;
    EXPECT_EQ(got.clear, expected.clear) << c.name;
    EXPECT_EQ(got.cone, expected.cone) << c.name;
  }
}

TEST_F(LanguageTest, ANameWithAFolderIsUsedAsItStandsWithTheExtensionAdded) {
  QTemporaryDir dir;
  write_all(dir.filePath("sub/Custom.lang"), "[Language]\r\nT_SHEET=Plate\r\n");
  const QString slash = dir.filePath("sub/Custom");
  // The same path with forward slashes and with backslashes; in both, .lang is appended and the
  // given folder is used instead of the user files folder.
  for (const QString& name : {slash, QString(slash).replace('/', '\\')}) {
    reset_language_texts();
    auto w = std::make_unique<TMainForm>();
    w->set_language(name);
    EXPECT_EQ(w->TabControl1->tabText(2), "Plate") << name.toStdString();
  }
}

TEST_F(LanguageTest, TheSettingsFileChoosesTheLanguageAtStartUp) {
  language("Plattdeutsch", "T_RESULT=Resultat\r\n");
  const QString ini = form->app_data_path + "Taperlay.ini";
  // A lower-case section and key in the settings file still select the language.
  write_all(ini, "[taperlay]\r\nlanguage=Plattdeutsch\r\n");
  // The window reads the settings file while it is built, so the file can be removed straight
  // after.
  auto w = std::make_unique<TMainForm>();
  QFile::remove(ini);
  EXPECT_EQ(w->TabControl1->tabText(1), "Resultat");
  // T_RESULT is the only key the file names, so the first tab shows the English table text.
  EXPECT_EQ(w->TabControl1->tabText(0), "Enter Data");
}

TEST_F(LanguageTest, AHandWrittenSettingsLineWithBlanksStillChoosesTheLanguage) {
  // Blanks around the value and around the settings line's equals sign are trimmed in both files.
  language("Plattdeutsch", "T_RESULT = Resultat \r\n");
  const QString ini = form->app_data_path + "Taperlay.ini";
  write_all(ini, "[Taperlay]\r\nLanguage = Plattdeutsch\r\n");
  auto w = std::make_unique<TMainForm>();
  QFile::remove(ini);
  EXPECT_EQ(w->TabControl1->tabText(1), "Resultat");
}

TEST_F(LanguageTest, AnOverlongTextIsCutSoTheWindowStaysUsable) {
  // T_SHEET follows the 100000-character line and must still be read.
  language("Lang", "T_RESULT=" + QByteArray(100000, 'r') + "\r\nT_SHEET=Blech\r\n");
  form->set_language(QStringLiteral("Lang"));
  EXPECT_EQ(form->TabControl1->tabText(1).size(), kMaxLanguageText);
  EXPECT_EQ(form->TabControl1->tabText(2), "Blech");
}

TEST_F(LanguageTest, PictureFileReplacesTheDataTabPictureOnlyWhenItCanBeRead) {
  QTemporaryDir dir;
  QImage png(40, 20, QImage::Format_RGB32);
  png.fill(Qt::red);
  ASSERT_TRUE(png.save(form->app_data_path + "red.png"));
  ASSERT_TRUE(png.save(dir.filePath("elsewhere.png")));
  const QString broken = QStringLiteral(TAPERLAY_FIXTURES "/not-a-picture.png");
  struct Case {
    const char* name;
    QString picture;
    QString shown;
  };
  // A bare name is looked up in the user files folder and a path is used as it stands; a file that
  // is not an image, a missing file and an empty value all keep the built-in drawing.
  const Case cases[] = {
      {"InTheUserFilesFolder", "red.png", form->app_data_path + "red.png"},
      {"WithAFolder", dir.filePath("elsewhere.png"), dir.filePath("elsewhere.png")},
      {"NotAPicture", broken, kBuiltInPicture},
      {"Missing", "nowhere.png", kBuiltInPicture},
      {"Empty", "", kBuiltInPicture},
  };
  for (const Case& c : cases) {
    language(c.name, "T_SHEET=Blech\r\nPictureFile=" + c.picture.toUtf8() + "\r\n");
    // Caught messages must stay empty: a bad picture is passed over silently, and the file's other
    // texts still apply.
    MessageCatcher catcher;
    auto w = std::make_unique<TMainForm>();
    w->set_language(QString::fromUtf8(c.name));
    EXPECT_EQ(w->Image1->Source(), c.shown) << c.name;
    EXPECT_EQ(w->TabControl1->tabText(2), "Blech") << c.name;
    EXPECT_TRUE(catcher.texts.isEmpty()) << c.name;
  }
  // red.png sits in the shared user files folder and is not in files, so it is removed here.
  QFile::remove(form->app_data_path + "red.png");
}

TEST_F(LanguageTest, BrokenOrHugeLanguageFilesReadAsMissingKeys) {
  // Noise.lang holds the binary fixture's bytes, so no key in it can be read.
  write_all(form->app_data_path + "Noise.lang", [] {
    QFile f(QStringLiteral(TAPERLAY_FIXTURES "/binary.cone"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }());
  // The filler line is kMaxIniBytes long, pushing T_RESULT beyond the read limit while T_SHEET,
  // before it, is read.
  write_all(form->app_data_path + "Huge.lang", "[Language]\r\nT_SHEET=Blech\r\n" +
                                                   QByteArray(IniFile::kMaxIniBytes, 'x') +
                                                   "\r\nT_RESULT=Resultat\r\n");
  // Assigned so the destructor removes both files.
  files = {form->app_data_path + "Noise.lang", form->app_data_path + "Huge.lang"};
  for (const char* name : {"Noise", "Huge"}) {
    reset_language_texts();
    auto w = std::make_unique<TMainForm>();
    w->set_language(QString::fromUtf8(name));
    EXPECT_EQ(w->TabControl1->tabText(1), "Result") << name;
    // Only Huge yields Blech; Noise keeps the English Sheet.
    EXPECT_EQ(w->TabControl1->tabText(2), std::string(name) == "Huge" ? "Blech" : "Sheet") << name;
  }
}

TEST(ShippedLanguages, EveryFileTranslatesEveryTextAndItsPictureLoads) {
  test_app();
  // The two named files must be among those found, so an empty folder cannot pass.
  const QStringList langs = QDir(kShipped).entryList({"*.lang"}, QDir::Files);
  EXPECT_TRUE(langs.contains("Deutsch.lang"));
  EXPECT_TRUE(langs.contains("Espanol.lang"));
  for (const QString& name : langs) {
    const IniFile ini(kShipped + name);
    for (const LanguageText& t : kLanguageTexts) {
      const QString key = QString::fromLatin1(t.key);
      // Each key of the program's text table must be present and non-empty in every shipped file.
      EXPECT_TRUE(ini.ValueExists("Language", key)) << name.toStdString() << " " << t.key;
      EXPECT_FALSE(ini.ReadString("Language", key, QString()).isEmpty())
          << name.toStdString() << " " << t.key;
    }
    const QString picture = ini.ReadString("Language", "PictureFile", QString());
    if (!picture.isEmpty()) {
      TPictureBox box;
      // Picture names are taken relative to the shipped folder and must load in a real picture
      // box.
      EXPECT_TRUE(box.LoadFromFile(kShipped + picture)) << picture.toStdString();
    }
  }
}

TEST(ShippedLanguages, TheHelpPageListsEveryKeyAndShowsThePicture) {
  QFile f(kShipped + "help/Taperlay.html");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(f.readAll());
  // Each key must appear as its own table cell in the help page.
  for (const LanguageText& t : kLanguageTexts)
    EXPECT_TRUE(page.contains("<td>" + QString::fromLatin1(t.key) + "</td>")) << t.key;
  EXPECT_TRUE(page.contains("<td>PictureFile</td>"));
  // The build copies the data-tab picture beside the page.
  EXPECT_TRUE(page.contains("src=\"cone-dimensions.svg\""));
}

TEST(ShippedLanguages, GermanWindow) {
  test_app();
  reset_language_texts();
  // Points the user files folder at the shipped files, so the window reads the shipped settings
  // file.
  ScopedEnv named("TAPERLAY_USER_FILES", kShipped.toUtf8());
  TMainForm w;  // the shipped settings file names no language
  EXPECT_EQ(w.TabControl1->tabText(0), "   Enter Data");
  w.set_language("Deutsch");
  EXPECT_EQ(w.TabControl1->tabText(2), "Blech");
  EXPECT_EQ(w.Label9->text(), "Breite X:");
  EXPECT_EQ(w.HeightLabel->text(), "Höhe");
  // The German file replaces the picture with one from the shipped folder.
  EXPECT_EQ(w.Image1->Source(), kShipped + "cone-dimensions-de.svg");
  reset_language_texts();
}

TEST(DataTabPicture, IsTheBuiltInDrawingAndScalesWithTheTab) {
  test_app();
  TMainForm w;
  w.resize(640, 500);
  w.show();
  EXPECT_EQ(w.Image1->Source(), kBuiltInPicture);
  EXPECT_FALSE(w.Rectangle1->isVisible());
  // The light picture spans the picture box's width (it is wider than tall), keeping its aspect.
  auto light = [&] {
    QApplication::processEvents();
    const QImage img = w.Image1->grab().toImage();
    QSize n;
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, img.height() / 2)) > 200) n.rwidth()++;
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(img.width() / 2, y)) > 200) n.rheight()++;
    return n;
  };
  const QSize small = light();
  const int small_box = w.Image1->width();
  w.resize(1000, 800);
  const QSize large = light();
  const int large_box = w.Image1->width();
  ASSERT_GT(large_box, small_box);
  // More than 80% of the box's width is light at both sizes, so the picture fills the width as the
  // tab grows.
  EXPECT_GT(small.width(), small_box * 8 / 10);
  EXPECT_GT(large.width(), large_box * 8 / 10);
  // At the large size the light height over width must stay within 0.07 of 430:640, so scaling
  // keeps the aspect rather than stretching.
  EXPECT_NEAR(double(large.height()) / large.width(), 430.0 / 640.0, 0.07);
}

}  // namespace
