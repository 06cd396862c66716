// Writes the A = 100, B = 60, H = 30 (overlap 4) result and sheet drawings (1000 x 2000 sheet) as
// DXF and IGES, with listings; `inch` as the second argument sets Units=inch in Taperlay.ini.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

#include "app/MainForm.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "cad/widget/TCadDraw.h"

namespace {

// One line per element a file of the canvas holds: kind, layer, DXF colour, coordinates.
void WriteListing(const TCadDraw& Canvas, int64_t Patterns, const std::string& File) {
  // The listing is written next to the DXF and IGES files and read back by the interop checks as
  // the drawing's expected content.
  std::ofstream out(File);
  // Seventeen significant digits let every double read back exactly as it was written.
  out << std::setprecision(17);
  const TSettings& s = Canvas.CadSettings();
  // The IGES check scales coordinates by 25.4 when this line says INCH.
  out << "UNITS " << (s.metric_machine ? "MM" : "INCH") << '\n';
  out << "PATTERNS " << Patterns << '\n';
  for (int32_t i = 0; i < Canvas.Elements().Count(); ++i) {
    const TElement& e = Canvas.Elements()[i];
    // Elements outside the point to circle range, or ones CadElementWritten rejects, are skipped
    // so the listing holds only what the files hold.
    if (e.Etype() < code(ElementType::Point) || e.Etype() > code(ElementType::Circle) ||
        !CadElementWritten(s, e))
      continue;
    // Both tables are indexed by Etype with entry 0 unused: a point lists x, y, z; a line both
    // ends; an arc centre, radius and two angles; a circle centre and radius.
    static const char* const kNames[] = {"", "POINT", "LINE", "ARC", "CIRCLE"};
    static const int kCoords[] = {0, 3, 6, 6, 4};
    out << kNames[e.Etype()] << ' ' << e.Layer() << ' ' << DxfColorCode(e.LineColor());
    for (int k = 1; k <= kCoords[e.Etype()]; ++k) out << ' ' << e.Coord(k);
    out << '\n';
  }
}

bool Save(TCadDraw& Canvas, int CadType, const std::string& File) {
  // The CAD type chosen here decides which writer SaveToFile uses.
  Canvas.SetCadType(CadType);
  std::string error;
  if (Canvas.SaveToFile(File, &error)) return true;
  std::cerr << File << ": " << error << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Inch units apply only when there are exactly two arguments and the second is "inch".
  const bool inch = argc == 3 && std::string(argv[2]) == "inch";
  if (argc != 2 && !inch) {
    std::cerr << "usage: taperlay_cad_export <folder> [inch]\n";
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  // The offscreen platform lets the window be built and shown without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window reads its settings from the user files folder: an empty one here.
  QTemporaryDir user_files;
  qputenv("TAPERLAY_USER_FILES", user_files.path().toUtf8());
  // The ini file has to exist before TMainForm is constructed below.
  if (inch)
    std::ofstream(user_files.filePath("Taperlay.ini").toStdString())
        << "[Taperlay]\r\nUnits=inch\r\n";
  QApplication app(argc, argv);
  TMainForm form;
  form.show();
  form.DiameterA->setText(QStringLiteral("100"));
  form.DiameterB->setText(QStringLiteral("60"));
  form.HeightF->setText(QStringLiteral("30"));
  form.Overlap->setText(QStringLiteral("4"));
  form.SheetWidth->setText(QStringLiteral("1000"));
  form.SheetHeight->setText(QStringLiteral("2000"));
  form.CalcButton->click();

  bool ok = true;
  // The result drawing comes first, then the sheet.
  for (auto [name, canvas] : {std::pair{"result", form.CadDraw1}, {"sheet", form.CadDraw2}}) {
    if (canvas->Elements().Count() == 0) {
      std::cerr << name << ": the drawing is empty\n";
      return 1;
    }
    const std::string base = folder + "/" + name;
    // As Save Cad writes them: the result without its dimensions.
    const bool result = canvas == form.CadDraw1;
    // Dimensions are hidden only while the result is saved and listed, and they are shown again at
    // the end of each pass.
    canvas->CadSettings().visible_layer[static_cast<size_t>(kDimensionLayer)] = !result;
    // Putting `ok` last keeps the save from being skipped by short-circuiting, so both files are
    // attempted even after a failure.
    ok = Save(*canvas, code(CadFileType::Dxf), base + ".dxf") && ok;
    ok = Save(*canvas, code(CadFileType::Iges), base + ".igs") && ok;
    // For the sheet, upright and turned patterns are each capped at kMaxPatternsDrawn before
    // adding, so 3 upright and 2 turned give 5 when the cap is larger.
    const int64_t patterns = result ? 1
                                    : std::min(form.state.count_upright, kMaxPatternsDrawn) +
                                          std::min(form.state.count_turned, kMaxPatternsDrawn);
    WriteListing(*canvas, patterns, base + ".txt");
    canvas->CadSettings().visible_layer[static_cast<size_t>(kDimensionLayer)] = true;
  }
  return ok ? 0 : 1;
}
