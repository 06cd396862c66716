// Save Cad in the real window: dialog, format by extension, hidden dimensions, a failed save.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <memory>

#include "app/MainForm.h"
#include "cad/model/CadFiles.h"
#include "cad/widget/TCadDraw.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"

namespace {

// Gives an empty array when the file can't be opened, so a missing file shows up as empty bytes.
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SaveCadTest : public ::testing::Test {
 protected:
  // Only opens the window. The units test calls open_window again for each case after rewriting
  // Taperlay.ini, replacing form.
  void SetUp() override { open_window(); }

  // A new window (which reads Taperlay.ini) with the A 100 / B 60 / H 30 cone calculated on
  // a 1000 x 2000 sheet.
  void open_window() {
    test_app();
    // Assigning to the unique_ptr destroys the previous window before this one takes its place.
    form = std::make_unique<TMainForm>();
    form->show();
    form->DiameterA->setText(QStringLiteral("100"));
    form->DiameterB->setText(QStringLiteral("60"));
    form->HeightF->setText(QStringLiteral("30"));
    form->SheetWidth->setText(QStringLiteral("1000"));
    form->SheetHeight->setText(QStringLiteral("2000"));
    MessageCatcher catcher;
    form->CalcButton->click();
    // A fatal assertion here only leaves this helper. The caller's test goes on, already marked as
    // failed.
    ASSERT_TRUE(catcher.texts.isEmpty()) << catcher.texts.join('|').toStdString();
  }

  // Clicks Save Cad on tab 1 (result) or 2 (sheet), answering the dialog with file.
  DialogsSeen save(int tab, const QString& file) {
    // Selects the tab first, then clicks that tab's Save Cad button while a DialogDriver answers
    // the file dialog with file. The cancel test passes an empty name.
    form->TabControl1->setCurrentIndex(tab);
    DialogDriver d(file);
    (tab == 1 ? form->SaveCADResult : form->SaveCADSheet)->click();
    return d.seen;
  }
  QString scratch(const QString& name) const { return dir.filePath(name); }

  // The elements a drawing file of the canvas must hold: points, lines, arcs, circles
  // on visible layers, without layer 2 for the result drawing.
  static int writable(const TCadDraw* c, bool without_dimensions) {
    // Counts elements whose type code lies between Point and Circle inclusive and that are not
    // deleted. With without_dimensions it also skips layer 2. This is the count a saved file
    // should read back.
    int n = 0;
    for (int i = 0; i < c->Elements().Count(); ++i) {
      const TElement& e = c->Elements()[i];
      if (e.Etype() >= code(ElementType::Point) && e.Etype() <= code(ElementType::Circle) &&
          !e.Deleted() && !(without_dimensions && e.Layer() == 2))
        ++n;
    }
    return n;
  }

  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
};

TEST_F(SaveCadTest, TheDialogOffersTheThreeFormatsInTheUserFilesFolder) {
  const QString file = scratch(QStringLiteral("pattern.dxf"));
  const DialogsSeen d = save(1, file);
  ASSERT_EQ(d.file_dialogs.size(), 1u);
  const SeenFileDialog& dlg = d.file_dialogs[0];
  EXPECT_EQ(dlg.mode, QFileDialog::AcceptSave);
  EXPECT_EQ(dlg.filters, (QStringList{"DXF Files (*.dxf)", "CDL Files (*.cdl)",
                                      "IGES Files (*.igs)", "All Files (*.*)"}));
  EXPECT_EQ(dlg.suffix, QStringLiteral("dxf"));
  // Compared as QDir objects rather than strings, so two spellings of the same folder can match.
  EXPECT_EQ(QDir(dlg.folder), QDir(form->app_data_path));
  EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join('|').toStdString();
  EXPECT_TRUE(QFile::exists(file));
}

TEST_F(SaveCadTest, TheResultIsSavedWithoutItsDimensions) {
  const TCadDraw* result = form->CadDraw1;
  // Precondition: the result drawing really has layer-2 elements. Without them the dimension check
  // below would pass trivially.
  ASSERT_GT(writable(result, false), writable(result, true)) << "the drawing has dimensions";
  const QString file = scratch(QStringLiteral("result.dxf"));
  save(1, file);
  // Layer 2 is left out of the file, but it must be visible on the canvas again after the save.
  EXPECT_TRUE(result->CadSettings().visible_layer[2]) << "layer 2 is shown again";
  TElements back;
  TSettings s;
  ASSERT_TRUE(ReadDxf(QFile::encodeName(file).toStdString(), back, s, 0));
  EXPECT_EQ(back.Count(), writable(result, true));
  for (int i = 0; i < back.Count(); ++i) EXPECT_NE(back[i].Layer(), 2);
}

TEST_F(SaveCadTest, TheExtensionChoosesTheFormatWhateverItsCase) {
  // Type codes as the table pairs them: 2 for DXF, 1 for CDL and 3 for IGES. Any other name
  // (.iges, .txt or none) must give DXF on either tab.
  const struct {
    const char* name;
    int tab;
    int cad_type;
    const char* starts;
  } cases[] = {{"a.dxf", 1, 2, "  0\r\nSECTION"},
               {"b.Dxf", 1, 2, "  0\r\nSECTION"},
               {"c.DXF", 2, 2, "  0\r\nSECTION"},
               {"d.cdl", 1, 1, "VIEW   1,"},
               {"e.CDL", 2, 1, "VIEW   1,"},
               {"f.igs", 1, 3, "/"},
               {"g.IGS", 2, 3, "/"},
               {"h.iges", 1, 2, "  0\r\nSECTION"},
               {"i.txt", 2, 2, "  0\r\nSECTION"},
               {"j", 1, 2, "  0\r\nSECTION"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = scratch(QString::fromLatin1(c.name));
    const DialogsSeen d = save(c.tab, file);
    EXPECT_TRUE(d.messages.isEmpty()) << d.messages.join('|').toStdString();
    const TCadDraw* canvas = c.tab == 1 ? form->CadDraw1 : form->CadDraw2;
    EXPECT_EQ(canvas->CadType(), c.cad_type);
    // A name without extension gets the default one from the dialog.
    const QString written = QFile::exists(file) ? file : file + QStringLiteral(".dxf");
    const QByteArray bytes = read_all(written);
    ASSERT_FALSE(bytes.isEmpty());
    // Only the IGES first record, up to its first CR, is checked, and it must contain the last 20
    // bytes of the encoded path.
    if (c.cad_type == 3) {
      // The start record names the file.
      EXPECT_TRUE(bytes.left(bytes.indexOf('\r')).contains(QFile::encodeName(written).right(20)))
          << bytes.left(90).toStdString();
    } else {
      EXPECT_TRUE(bytes.startsWith(c.starts)) << bytes.left(40).toStdString();
    }
  }
}

TEST_F(SaveCadTest, TheSheetIsSavedWhole) {
  const QString file = scratch(QStringLiteral("sheet.cdl"));
  save(2, file);
  TElements back;
  TSettings s;
  ASSERT_TRUE(ReadCdl(QFile::encodeName(file).toStdString(), back, s, 0));
  EXPECT_GT(back.Count(), 0);
  // Every writable element of the sheet canvas must come back, dimensions included.
  EXPECT_EQ(back.Count(), writable(form->CadDraw2, false));
}

TEST_F(SaveCadTest, TheUnitsOfTaperlayIniAreShownAndWrittenIntoTheFiles) {
  const QString ini = form->app_data_path + QStringLiteral("Taperlay.ini");
  const struct {
    const char* ini;  // nullptr: no settings file
    const char* label;
    const char* iges_units;
    const char* dxf_units;
  } cases[] = {{nullptr, "mm", ",2,2HMM,", "4"},
               {"[Taperlay]\r\nUnits=inch\r\n", "in", ",1,4HINCH,", "1"},
               {"[taperlay]\r\nunits = Inch\r\n", "in", ",1,4HINCH,", "1"},
               {"[Taperlay]\r\nUnits=mm\r\n", "mm", ",2,2HMM,", "4"},
               {"[Taperlay]\r\nUnits=furlongs\r\n", "mm", ",2,2HMM,", "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "no Taperlay.ini");
    // Removed before each case, so the first case really runs without a settings file.
    QFile::remove(ini);
    if (c.ini) {
      QFile f(ini);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.ini);
    }
    open_window();
    EXPECT_EQ(form->SheetUnits->text(), QString::fromLatin1(c.label));
    for (int tab : {1, 2}) {
      const QString file = scratch(QStringLiteral("units%1.igs").arg(tab));
      save(tab, file);
      // The global section's unit flag and name.
      const QByteArray bytes = read_all(file);
      // IGES writes strings as a length, H and the characters, so 2HMM and 4HINCH follow the unit
      // flag 2 or 1.
      EXPECT_TRUE(bytes.contains(c.iges_units)) << bytes.left(250).toStdString();
      // The DXF header's unit: 4 millimetres, 1 inches.
      const QString dxf = scratch(QStringLiteral("units%1.dxf").arg(tab));
      save(tab, dxf);
      const QByteArray units = QByteArray("  9\r\n$INSUNITS\r\n 70\r\n") + c.dxf_units + "\r\n";
      // The header must open the file, and it carries the unit.
      EXPECT_TRUE(read_all(dxf).startsWith("  0\r\nSECTION\r\n  2\r\nHEADER\r\n"));
      EXPECT_TRUE(read_all(dxf).contains(units)) << read_all(dxf).left(200).toStdString();
    }
  }
  // Removed again so later tests don't read the inch settings.
  QFile::remove(ini);
}

TEST_F(SaveCadTest, ACancelledDialogChangesNothing) {
  const DialogsSeen d = save(1, QString());
  EXPECT_EQ(d.file_dialogs.size(), 1u);
  EXPECT_TRUE(d.messages.isEmpty());
  // CadType still 0 and an empty folder show that a cancelled save writes and changes nothing.
  EXPECT_EQ(form->CadDraw1->CadType(), 0);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SaveCadTest, AFailedSaveIsReportedTheOldFileKeptAndTheProgramGoesOn) {
  const QString file = scratch(QStringLiteral("kept.dxf"));
  const QByteArray old = "the pattern cut last week\r\n";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  DialogsSeen d;
  {
    // The save runs only while the SmallFileLimit exists, and it must fail with "File too large".
    // The limit ends before the next save.
    SmallFileLimit limit;
    d = save(1, file);
  }
  ASSERT_FALSE(d.messages.isEmpty());
  const QString message = d.messages.last();
  EXPECT_TRUE(message.startsWith(QStringLiteral("Can't save the CAD file\n") + file + '\n'))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("File too large"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("left unchanged"))) << message.toStdString();
  // The earlier contents must survive byte for byte, and layer 2 must be visible again even after
  // the failure.
  EXPECT_EQ(read_all(file), old);
  EXPECT_TRUE(form->CadDraw1->CadSettings().visible_layer[2]);
  // Hidden files are listed too: only kept.dxf may remain.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
      << "no temporary file is left";

  // The next save works.
  d = save(1, file);
  // The same window then saves normally, and no message may begin "Can't save".
  for (const QString& m : d.messages) EXPECT_FALSE(m.startsWith(QStringLiteral("Can't save")));
  EXPECT_TRUE(read_all(file).startsWith("  0\r\nSECTION"));
}

}  // namespace
