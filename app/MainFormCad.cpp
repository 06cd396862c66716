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

namespace {

const char kCadFilter[] =
    "DXF Files (*.dxf)|*.dxf|CDL Files (*.cdl)|*.cdl|IGES Files (*.igs)|*.igs|All Files (*.*)|*.*";
constexpr int kResultTab = 1;
constexpr int kSheetTab = 2;
// The result drawing's dimensions: not part of what is cut.
constexpr size_t kDimensionLayer = 2;

int cad_type_of(const QString& file) {
  const QString ext = QFileInfo(file).suffix().toUpper();
  if (ext == QLatin1String("CDL")) return code(CadFileType::Cdl);
  if (ext == QLatin1String("IGS")) return code(CadFileType::Iges);
  return code(CadFileType::Dxf);
}

// Hides a layer of a canvas for as long as it lives.
class HiddenLayer {
 public:
  HiddenLayer(TCadDraw* canvas, size_t layer) : settings_(canvas->CadSettings()), layer_(layer) {
    settings_.visible_layer[layer_] = false;
  }
  ~HiddenLayer() { settings_.visible_layer[layer_] = true; }
  HiddenLayer(const HiddenLayer&) = delete;
  HiddenLayer& operator=(const HiddenLayer&) = delete;

 private:
  TSettings& settings_;
  size_t layer_;
};

void save_cad(TMainForm& form) {
  const int tab = form.TabControl1->currentIndex();
  TCadDraw* canvas = tab == kResultTab ? form.CadDraw1 : tab == kSheetTab ? form.CadDraw2 : nullptr;
  if (!canvas) return;
  const QString file =
      choose_file_to_save(&form, QStringLiteral("SaveCadDialog"), QString::fromLatin1(kCadFilter),
                          QStringLiteral("dxf"), form.app_data_path);
  if (file.isEmpty()) return;
  canvas->SetCadType(cad_type_of(file));
  std::string error;
  bool saved = false;
  {
    HiddenLayer dimensions(form.CadDraw1, kDimensionLayer);
    saved = canvas->SaveToFile(QFile::encodeName(file).toStdString(), &error);
  }
  if (!saved)
    form.show_message(QStringLiteral("Can't save the CAD file\n") + file + QLatin1Char('\n') +
                      QString::fromStdString(error));
}

}  // namespace

void TMainForm::apply_units(const QString& units) {
  const QString u = units.trimmed().toLower();
  metric_units =
      !(u == QLatin1String("inch") || u == QLatin1String("in") || u == QLatin1String("inches"));
  SheetUnits->setText(metric_units ? QStringLiteral("mm") : QStringLiteral("in"));
  // The files say their unit: DXF in a header, IGES in its global section.
  for (TCadDraw* canvas : {CadDraw1, CadDraw2}) {
    canvas->CadSettings().metric_machine = metric_units;
    canvas->CadSettings().dxf_header = true;
  }
}

void TMainForm::SaveCADResultClick() { save_cad(*this); }
void TMainForm::SaveCADSheetClick() {
  wait_for_nesting();
  save_cad(*this);
}
