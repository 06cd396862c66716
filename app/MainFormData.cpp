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

// The fields that hold the texts of the data file.
struct DataField {
  // Member pointers pair a ConeData text with a form edit, so one table drives both saving and
  // loading.
  QString ConeData::*text;
  QLineEdit* TMainForm::*field;
};
// Adding a row here covers both cone_data and set_cone_data.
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

// Collects the texts as typed, without parsing them. The neutral factor and density come from
// state, not from a widget, so they are formatted with field_number.
ConeData TMainForm::cone_data() const {
  ConeData values;
  for (const DataField& f : kDataFields) values.*f.text = (this->*f.field)->text();
  values.half_cone = HalfCone->isChecked();
  values.thickness = Thickness->text();
  values.weld_gap = WeldGap->text();
  // The combo index is cast to the enum; set_cone_data casts back the same way, so the item order
  // must match the enum order.
  values.measured_at = measured_at_text(static_cast<::MeasuredAt>(MeasuredAt->currentIndex()));
  values.neutral_factor = field_number(state.plate.neutral_factor);
  values.density = field_number(state.plate.density);
  values.pieces = QString::number(Pieces->value());
  values.fit_pieces = FitPieces->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  values.nesting = QString::fromLatin1(best_nesting() ? kBestNestingValue : kRowsNestingValue);
  return values;
}

void TMainForm::set_cone_data(const ConeData& values) {
  for (const DataField& f : kDataFields) (this->*f.field)->setText(values.*f.text);
  if (values.half_cone)
    HalfCone->setChecked(true);
  else
    FullCone->setChecked(true);
  // The plate: texts without these keys are a thin sheet in one piece, laid out in rows.
  NestingMode->setCurrentIndex(best_nesting_value(values.nesting) ? 1 : 0);
  Thickness->setText(values.thickness);
  WeldGap->setText(values.weld_gap);
  // plate_settings turns the texts into numbers, with ini_density passed in alongside them.
  const PlateInput plate = plate_settings(values, ini_density);
  MeasuredAt->setCurrentIndex(static_cast<int>(plate.measured_at));
  // For a half cone the Pieces box keeps its current value.
  if (!HalfCone->isChecked()) Pieces->setValue(plate.pieces);
  FitPieces->setChecked(plate.fit_pieces);
  state.plate.neutral_factor = plate.neutral_factor;
  state.plate.density = plate.density;
}

// Builds a pipe-separated filter: name "Cone" with ext "cone" gives "ConeFiles (*.cone)|*.cone|All
// Files (*.*)|*.*".
QString TMainForm::choose_save_file(const QString& name, const QString& ext) {
  const QString filter = name + QStringLiteral("Files (*.") + ext + QStringLiteral(")|*.") + ext +
                         QStringLiteral("|All Files (*.*)|*.*");
  return choose_file_to_save(this, QStringLiteral("SaveDialog1"), filter, ext, app_data_path);
}

// With an empty name the filter is only "All Files (*.*)|*.*".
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
  QString error;
  // The keys are written into the IniFile first; UpdateFile puts them on disk and gives back the
  // error text on failure.
  if (!ini.UpdateFile(&error))
    show_message(QStringLiteral("Can't save the data file\n") + f + QLatin1Char('\n') + error);
}

// Calculates only when the load succeeded, so an unreadable file leaves the previous results in
// place.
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

// Unlike open_data_file, this loads the fields without calculating.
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
  // What Open puts into a field is an entered value, as if typed.
  set_default_edit_colors();
  return true;
}
