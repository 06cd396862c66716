// TMainForm: "Save Cad", the drawing of the Result or Sheet tab as a DXF, CDL or IGES file.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <string>

#include "app/MainForm.h"
#include "app/platform/FileDialogs.h"
#include "cad/model/CadFileCommon.h"
#include "cad/widget/TCadDraw.h"
#include "cone/SaveDrawing.h"

namespace {

const char kCadFilter[] =
    "DXF Files (*.dxf)|*.dxf|CDL Files (*.cdl)|*.cdl|IGES Files (*.igs)|*.igs|All Files (*.*)|*.*";
CadFileType cad_type_of(const QString& file) {
  const QString ext = QFileInfo(file).suffix().toUpper();
  if (ext == QLatin1String("CDL")) return CadFileType::Cdl;
  if (ext == QLatin1String("IGS")) return CadFileType::Iges;
  return CadFileType::Dxf;
}

void save_cad(TMainForm& form) {
  // Tabs 1 and 2 hold the result and the sheet canvas, numbered as the canvases are.
  const int tab = form.TabControl1->currentIndex();
  if (tab != code(DrawingCanvas::Result) && tab != code(DrawingCanvas::Sheet)) return;
  const auto which = static_cast<DrawingCanvas>(tab);
  const QString file =
      choose_file_to_save(&form, QStringLiteral("SaveCadDialog"), QString::fromLatin1(kCadFilter),
                          QStringLiteral("dxf"), form.app_data_path);
  if (file.isEmpty()) return;
  std::string error;
  if (!save_drawing(*form.canvas(which), which, cad_type_of(file),
                    QFile::encodeName(file).toStdString(), error))
    form.show_message(QStringLiteral("Can't save the CAD file\n") + file + QLatin1Char('\n') +
                      QString::fromStdString(error));
}

}  // namespace

void TMainForm::apply_units(bool metric) {
  metric_units = metric;
  SheetUnits->setText(metric_units ? QStringLiteral("mm") : QStringLiteral("in"));
  // The files say their unit: DXF in a header, IGES in its global section.
  for (TCadDraw* canvas : {CadDraw1, CadDraw2}) declare_units(*canvas, metric_units);
}

void TMainForm::SaveCADResultClick() { save_cad(*this); }
void TMainForm::SaveCADSheetClick() {
  wait_for_nesting();
  save_cad(*this);
}
