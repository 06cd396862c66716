// Writing a solved cone's files.
#include "cli/CliOutputs.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <string>

#include "cli/ConeSolve.h"
#include "common/PlateText.h"
#include "cone/Drawings.h"
#include "cone/Marking.h"
#include "cone/SaveDrawing.h"
#include "geom/CadCodes.h"

namespace {

struct CadOutput {
  OutputKind kind;
  bool sheet;
  CadFileType type;
};
constexpr CadOutput kCadOutputs[] = {{OutputKind::ResultDxf, false, CadFileType::Dxf},
                                     {OutputKind::ResultIges, false, CadFileType::Iges},
                                     {OutputKind::ResultCdl, false, CadFileType::Cdl},
                                     {OutputKind::SheetDxf, true, CadFileType::Dxf},
                                     {OutputKind::SheetIges, true, CadFileType::Iges},
                                     {OutputKind::SheetCdl, true, CadFileType::Cdl}};

bool write_cad(SolvedCone& cone, const CadOutput& out, const QString& path, QString& error) {
  TCadDrawModel& canvas = out.sheet ? static_cast<TCadDrawModel&>(cone.sheet) : cone.result;
  std::string why;
  const bool saved =
      save_drawing(canvas, out.sheet ? DrawingCanvas::Sheet : DrawingCanvas::Result, out.type,
                   QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(), why);
  if (!saved) error = QString::fromStdString(why);
  return saved;
}

bool write_pdf(SolvedCone& cone, const QString& path, QString& error) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    error = QStringLiteral("It is not a regular file.");
    return false;
  }
  if (info.exists() && !info.isWritable()) {
    error = QStringLiteral("The file is write-protected.");
    return false;
  }
  // Written beside the file and put in its place when whole, so that a failure leaves a file
  // that was there as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(QStringLiteral("Cone-") + cone.texts.part_number);
    pdf.setCreator(QStringLiteral("Taper Lay"));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      file.cancelWriting();
      error = QStringLiteral("The PDF writer could not begin the document.");
      return false;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const bool painted =
        paint_report(painter, pdf, page.size(), cone_report_content(cone), cone.result, cone.sheet);
    painter.end();
    if (!painted) {
      file.cancelWriting();
      error = QStringLiteral("The PDF writer could not begin a new page.");
      return false;
    }
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

bool is_sheet_output(OutputKind kind) {
  for (const CadOutput& o : kCadOutputs)
    if (o.kind == kind) return o.sheet;
  return false;
}

bool write_output(SolvedCone& cone, OutputKind kind, const QString& path, QString& error) {
  for (const CadOutput& o : kCadOutputs)
    if (o.kind == kind) return write_cad(cone, o, path, error);
  return write_pdf(cone, path, error);
}

ReportContent cone_report_content(const SolvedCone& cone) {
  const CalculationState& s = cone.state;
  const ConeData& t = cone.texts;
  ReportContent c;
  c.date = report_date();
  auto dimension = [](bool given, const QString& typed, double value) {
    return given ? typed : shown_number(value);
  };
  c.dia_a = dimension(s.used_dia_a, t.dia_a, s.dia_a);
  c.dia_b = dimension(s.used_dia_b, t.dia_b, s.dia_b);
  c.height = dimension(s.used_height, t.height, s.cone_height);
  c.angle = dimension(s.used_angle, t.angle, s.cone_angle);
  c.length = dimension(s.used_length, t.length, s.side_length);
  c.half_cone = t.half_cone;
  c.part_number = t.part_number;
  c.large_radius = shown_number(s.large_radius);
  c.small_radius = shown_number(s.small_radius);
  c.angle_a = shown_number(s.flat_angle);
  c.width_x = shown_number(shown_pattern_width(s));
  c.height_y = shown_number(shown_pattern_height(s));
  c.inner_chord = shown_number(s.inner_chord);
  c.plate_row = plate_report_row(s);
  c.weight_line = weight_text(s, true, QLocale());
  c.weld_gap_line = weld_gap_report_line(s);
  c.pieces_line = pieces_report_line(s, t.half_cone);
  if (s.sheet_height > 0 && s.sheet_width > 0)
    c.sheet_line =
        report_sheet_line(t.sheet_width, t.sheet_height, s.count_upright, s.count_turned);
  const PieceOutline piece = piece_outline(s);
  const std::vector<MarkStation> stations = marking_stations(piece, kDefaultMarkStep);
  std::vector<ChordOffset> chords;
  std::string why;
  if (!chord_offsets(piece, kDefaultChordStep, chords, why)) chords.clear();
  if (!stations.empty())
    c.marking = marking_pages(t.part_number, kDefaultMarkStep, kDefaultChordStep, stations, chords);
  return c;
}
