// TMainForm: the cone data file ("Save Data" and "Open").
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/MainForm.h"
#include "app/platform/FileDialogs.h"
#include "app/platform/IniFile.h"

namespace {

constexpr char kDataSection[] = "Taperlay";
constexpr char kHalfConeValue[] = "HalfCone";
constexpr char kFullConeValue[] = "FullCone";
constexpr char kBestNestingValue[] = "Best";
constexpr char kRowsNestingValue[] = "Rows";

}  // namespace

QString TMainForm::choose_save_file(const QString& name, const QString& ext) {
  const QString filter = name + QStringLiteral("Files (*.") + ext + QStringLiteral(")|*.") + ext +
                         QStringLiteral("|All Files (*.*)|*.*");
  return choose_file_to_save(this, QStringLiteral("SaveDialog1"), filter, ext, app_data_path);
}

QString TMainForm::choose_open_file(const QString& name, const QString& ext) {
  QString filter = QStringLiteral("All Files (*.*)|*.*");
  if (!name.isEmpty())
    filter = name + QStringLiteral("Files (*.") + ext + QStringLiteral(")|*.") + ext +
             QLatin1Char('|') + filter;
  return choose_file_to_open(this, QStringLiteral("OpenDialog1"), filter, ext, app_data_path);
}

void TMainForm::MenuSaveClick() {
  const QString f = choose_save_file(QStringLiteral("Cone"), QStringLiteral("cone"));
  if (f.isEmpty()) return;
  IniFile ini(f);
  const QString section = QString::fromLatin1(kDataSection);
  auto put = [&](const char* key, const QString& value) {
    ini.WriteString(section, QString::fromLatin1(key), value);
  };
  put("PartNumber", PartNumber->text());
  put("ConeType", QString::fromLatin1(HalfCone->isChecked() ? kHalfConeValue : kFullConeValue));
  put("DiameterA", DiameterA->text());
  put("DiameterB", DiameterB->text());
  put("HeightF", HeightF->text());
  put("Angle", Angle->text());
  put("SideLength", SideLength->text());
  put("SheetWidth", SheetWidth->text());
  put("SheetHeight", SheetHeight->text());
  put("XClearence", XClearenceEdit->text());
  put("YClearence", YClearenceEdit->text());
  put("Overlap", Overlap->text());
  // Rows is what a file without the key means: the key is written for Best, and for Rows
  // only where the file already has one.
  if (best_nesting() || ini.ValueExists(section, QStringLiteral("Nesting")))
    put("Nesting", QString::fromLatin1(best_nesting() ? kBestNestingValue : kRowsNestingValue));
  QString error;
  if (!ini.UpdateFile(&error))
    show_message(QStringLiteral("Can't save the data file\n") + f + QLatin1Char('\n') + error);
}

void TMainForm::MenuOpenClick() {
  Label17->setText(QString());
  const QString f = choose_open_file(QStringLiteral("Cone"), QStringLiteral("cone"));
  if (!f.isEmpty()) load_data(f);
}

bool TMainForm::load_data(const QString& s) {
  const IniFile ini(s);
  const QString section = QString::fromLatin1(kDataSection);
  // A file that cannot be read, or holds no cone data, changes no field.
  QString why;
  if (!QFileInfo::exists(s))
    why = QStringLiteral("The file does not exist.");
  else if (!ini.Loaded())
    why = QStringLiteral("The file cannot be read.");
  else if (!ini.SectionExists(section))
    why = QStringLiteral("The file holds no [%1] section.").arg(section);
  if (!why.isEmpty()) {
    show_message(QStringLiteral("Can't read the data file\n") + s + QLatin1Char('\n') + why);
    return false;
  }
  auto get = [&](const char* key) {
    return ini.ReadString(section, QString::fromLatin1(key), QString());
  };
  PartNumber->setText(get("PartNumber"));
  if (get("ConeType") == QLatin1String(kHalfConeValue))
    HalfCone->setChecked(true);
  else
    FullCone->setChecked(true);
  DiameterA->setText(get("DiameterA"));
  DiameterB->setText(get("DiameterB"));
  HeightF->setText(get("HeightF"));
  Angle->setText(get("Angle"));
  SideLength->setText(get("SideLength"));
  SheetWidth->setText(get("SheetWidth"));
  SheetHeight->setText(get("SheetHeight"));
  XClearenceEdit->setText(get("XClearence"));
  YClearenceEdit->setText(get("YClearence"));
  Overlap->setText(get("Overlap"));
  // A file without the key, or with another value, opens as Rows.
  NestingMode->setCurrentIndex(get("Nesting") == QLatin1String(kBestNestingValue) ? 1 : 0);
  // What Open puts into a field is an entered value, as if typed.
  set_default_edit_colors();
  return true;
}
