// TMainForm: the language of the window's texts and the data-tab picture.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdio>

#include "app/MainForm.h"
#include "app/PictureBox.h"
#include "common/IniFile.h"
#include "common/Translations.h"

namespace {

// Selecting this name reads no .lang file.
constexpr char kDefaultLanguage[] = "Default - English";

// Either slash counts as a folder, so paths in Windows style work as well.
bool has_folder(const QString& name) {
  return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}

QString as_path(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

}  // namespace

// An empty name changes nothing. Otherwise the file is read first and every caption is then set
// again from the T_ texts. For the default name no file is read, and the captions take whatever
// the T_ texts currently hold.
void TMainForm::set_language(const QString& language) {
  if (language.isEmpty()) return;
  if (language != QLatin1String(kDefaultLanguage))
    load_language_file(language + QStringLiteral(".lang"));

  const QString colon = QStringLiteral(":");
  PartNumberLabel->setText(T_PART_NUMBER);
  HalfGroupBox->setTitle(T_CONE);
  FullCone->setText(T_FULL_CONE);
  HalfCone->setText(T_HALF_CONE);
  GroupBox1->setTitle(T_ENTER_3_CONE_DIMENSIONS);
  DiameterALabel->setText(T_DIAMETER_A);
  DiameterBLabel->setText(T_DIAMETER_B);
  HeightLabel->setText(T_HEIGHT);
  AngleLabel->setText(T_ANGLE);
  LengthLabel->setText(T_LENGTH);
  OverlapLabel->setText(T_OVERLAP);
  CalcButton->setText(T_CALCULATE);
  ClearButton->setText(T_CLEAR);
  TabControl1->setTabText(TabControl1->indexOf(TabItem1), T_ENTER_DATA);
  TabControl1->setTabText(TabControl1->indexOf(TabItem2), T_RESULT);
  TabControl1->setTabText(TabControl1->indexOf(TabItem3), T_SHEET);
  Label5->setText(T_LARGE_RADIUS + colon);
  Label6->setText(T_SMALL_RADIUS + colon);
  Label8->setText(T_ANGLE + QStringLiteral(" A:"));
  Label13->setText(T_INNER_CORD + colon);
  Label9->setText(T_WIDTH + QStringLiteral(" X:"));
  Label10->setText(T_HEIGHT + QStringLiteral(" Y:"));
  SaveCADResult->setText(T_SAVE_CAD);
  ZoomAllResult->setText(T_ZOOM_ALL);
  Label15->setText(T_SHEET_SIZE);
  Label16->setText(T_CLEARANCE_BETWEEN);
  Label3->setText(T_WIDTH + colon);
  Label4->setText(T_HEIGHT + colon);
  SaveCADSheet->setText(T_SAVE_CAD);
  ZoomAllSheet->setText(T_ZOOM_ALL);
  MenuFile->setTitle(T_FILE);
  MenuOpen->setText(T_OPEN);
  MenuSave->setText(T_SAVE_DATA);
  MenuPrint->setText(T_PRINT);
  MenuExit->setText(T_EXIT);
  MenuCalculate->setText(T_CALCULATE + QStringLiteral("-F2"));
  MenuItem6->setTitle(T_HELP);
  MenuHelp->setText(T_SHOW_HELP);
  MenuAbout->setText(T_ABOUT);
  // This also reruns update_marking, so the marking table headers follow the language.
  apply_marking_language();
  PlateGroupBox->setTitle(T_PLATE);
  ThicknessLabel->setText(T_THICKNESS + colon);
  MeasuredAtLabel->setText(T_MEASURED + colon);
  WeldGapLabel->setText(T_WELD_GAP + colon);
  PiecesLabel->setText(T_PIECES + colon);
  FitPieces->setText(T_FIT_TO_SHEET);
  const QString measured[] = {T_OUTSIDE, T_MEAN, T_INSIDE};
  // The three items are set by position: outside, mean, inside.
  for (int i = 0; i < 3; ++i) MeasuredAt->setItemText(i, measured[i]);
}

// A bare name is looked up in app_data_path; a name with a folder is used as given, with
// backslashes turned into slashes.
void TMainForm::load_language_file(const QString& name) {
  if (name.isEmpty()) return;
  const QString file = has_folder(name) ? as_path(name) : app_data_path + name;
  if (!QFileInfo(file).isFile()) {
    // The built-in texts stay; say which file was looked for.
    std::fprintf(stderr, "Taper Lay: language file not found: %s\n", qPrintable(file));
    return;
  }
  // The picture key is read from the same file as the texts.
  const IniFile ini(file);
  read_language_texts(ini);

  const QString picture = ini.ReadString(QString::fromLatin1(kLanguageSection),
                                         QString::fromLatin1(kPictureFileKey), QString());
  if (picture.isEmpty()) return;
  // A picture that cannot be read leaves the built-in one in place.
  Image1->LoadFromFile(has_folder(picture) ? as_path(picture) : app_data_path + picture);
}
