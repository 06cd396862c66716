// TMainForm: the cone data file ("Save Data" and "Open").
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>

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
  // The plate's keys only where they say more than a thin sheet in one piece (or the file
  // has them already), so a file of such a cone is written exactly as before.
  auto put_plate = [&](const char* key, const QString& value, bool is_default) {
    if (!is_default || ini.ValueExists(section, QString::fromLatin1(key))) put(key, value);
  };
  put_plate("Thickness", Thickness->text(), Thickness->text().isEmpty());
  put_plate("MeasuredAt", MeasuredAt->currentText(), MeasuredAt->currentIndex() == 1);
  put_plate("NeutralFactor", field_number(state.plate.neutral_factor),
            state.plate.neutral_factor == 0.5);
  put_plate("WeldGap", WeldGap->text(), WeldGap->text().isEmpty());
  put_plate("Pieces", QString::number(Pieces->value()),
            Pieces->value() == 1 || HalfCone->isChecked());
  put_plate("FitPieces", FitPieces->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            !FitPieces->isChecked());
  put_plate("Density", field_number(state.plate.density), state.plate.density == 7.85);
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
  // The plate: a file written before these keys opens as a thin sheet in one piece.
  Thickness->setText(get("Thickness"));
  WeldGap->setText(get("WeldGap"));
  const int measured = MeasuredAt->findText(get("MeasuredAt"), Qt::MatchFixedString);
  MeasuredAt->setCurrentIndex(measured >= 0 ? measured : 1);
  bool ok = false;
  const int pieces = get("Pieces").toInt(&ok);
  if (!HalfCone->isChecked()) Pieces->setValue(ok ? pieces : 1);
  FitPieces->setChecked(get("FitPieces") == QLatin1String("1"));
  const double k = QLocale::c().toDouble(get("NeutralFactor"), &ok);
  state.plate.neutral_factor = ok && k >= 0 && k <= 1 ? k : 0.5;
  const double density = QLocale::c().toDouble(get("Density"), &ok);
  state.plate.density = ok && density > 0 ? density : 7.85;
  // What Open puts into a field is an entered value, as if typed.
  set_default_edit_colors();
  return true;
}
