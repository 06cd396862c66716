// TMainForm: the cone data file ("Save Data" and "Open").
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>

#include <algorithm>

#include "app/MainForm.h"
#include "app/platform/FileDialogs.h"
#include "common/ConeData.h"
#include "common/IniFile.h"

namespace {

constexpr char kDataSection[] = "Taperlay";
constexpr char kBestNestingValue[] = "Best";
constexpr char kRowsNestingValue[] = "Rows";

// The fields that hold the texts of the data file.
struct DataField {
  QString ConeData::*text;
  QLineEdit* TMainForm::*field;
};
constexpr DataField kDataFields[] = {{&ConeData::part_number, &TMainForm::PartNumber},
                                     {&ConeData::dia_a, &TMainForm::DiameterA},
                                     {&ConeData::dia_b, &TMainForm::DiameterB},
                                     {&ConeData::height, &TMainForm::HeightF},
                                     {&ConeData::angle, &TMainForm::Angle},
                                     {&ConeData::length, &TMainForm::SideLength},
                                     {&ConeData::sheet_width, &TMainForm::SheetWidth},
                                     {&ConeData::sheet_height, &TMainForm::SheetHeight},
                                     {&ConeData::x_clearance, &TMainForm::XClearenceEdit},
                                     {&ConeData::y_clearance, &TMainForm::YClearenceEdit},
                                     {&ConeData::overlap, &TMainForm::Overlap}};

}  // namespace

ConeData TMainForm::cone_data() const {
  ConeData values;
  for (const DataField& f : kDataFields) values.*f.text = (this->*f.field)->text();
  values.half_cone = HalfCone->isChecked();
  return values;
}

void TMainForm::set_cone_data(const ConeData& values) {
  for (const DataField& f : kDataFields) (this->*f.field)->setText(values.*f.text);
  if (values.half_cone)
    HalfCone->setChecked(true);
  else
    FullCone->setChecked(true);
}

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
  write_cone_data(ini, cone_data());
  const QString section = QString::fromLatin1(kDataSection);
  auto put = [&](const char* key, const QString& value) {
    ini.WriteString(section, QString::fromLatin1(key), value);
  };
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
  // Stored in English whatever the window's language.
  const char* const measured_values[] = {"Outside", "Mean", "Inside"};
  put_plate("MeasuredAt",
            QString::fromLatin1(measured_values[std::clamp(MeasuredAt->currentIndex(), 0, 2)]),
            MeasuredAt->currentIndex() == 1);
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

void TMainForm::open_data_file(const QString& file) {
  Label17->setText(QString());
  if (load_data(file)) MenuCalculateClick();
}

QString TMainForm::data_file_argument(const QStringList& arguments) {
  bool options = true;
  for (const QString& a : arguments) {
    if (options && a == QLatin1String("--")) {
      options = false;
      continue;
    }
    if (options && a.startsWith(QLatin1Char('-'))) continue;
    if (a.startsWith(QLatin1String("file://"))) return QUrl(a).toLocalFile();
    return a;
  }
  return QString();
}

void TMainForm::MenuOpenClick() {
  Label17->setText(QString());
  const QString f = choose_open_file(QStringLiteral("Cone"), QStringLiteral("cone"));
  if (!f.isEmpty()) load_data(f);
}

bool TMainForm::load_data(const QString& s) {
  // A file that cannot be read, or holds no cone data, changes no field.
  ConeData values;
  QString why;
  if (!read_cone_data(s, values, why)) {
    show_message(QStringLiteral("Can't read the data file\n") + s + QLatin1Char('\n') + why);
    return false;
  }
  set_cone_data(values);
  // The window's own keys beyond the cone: the nesting and the plate.
  const IniFile ini(s);
  const QString section = QString::fromLatin1(kDataSection);
  auto get = [&](const char* key) {
    return ini.ReadString(section, QString::fromLatin1(key), QString());
  };
  // A file without the key, or with another value, opens as Rows.
  NestingMode->setCurrentIndex(get("Nesting") == QLatin1String(kBestNestingValue) ? 1 : 0);
  // The plate: a file written before these keys opens as a thin sheet in one piece.
  Thickness->setText(get("Thickness"));
  WeldGap->setText(get("WeldGap"));
  const QString measured = get("MeasuredAt");
  MeasuredAt->setCurrentIndex(
      measured.compare(QLatin1String("Outside"), Qt::CaseInsensitive) == 0  ? 0
      : measured.compare(QLatin1String("Inside"), Qt::CaseInsensitive) == 0 ? 2
                                                                            : 1);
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
