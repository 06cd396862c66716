// Writing a solved cone's files.
#include "cli/CliOutputs.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <string>

#include "cli/ConeSolve.h"
#include "common/FileReplace.h"
#include "common/MarkingText.h"
#include "common/PlateText.h"
#include "common/TemplatePrint.h"
#include "cone/Drawings.h"
#include "cone/Marking.h"
#include "cone/SaveDrawing.h"
#include "cone/TemplateTiles.h"
#include "geom/CadCodes.h"

namespace {

// Millimetres a printer keeps free at each edge of a template page.
constexpr double kTemplateMargin = 10;

// One row of the table of CAD outputs: which drawing the kind saves (the sheet when `sheet` is
// true, else the result) and in which file format.
struct CadOutput {
  OutputKind kind;
  bool sheet;
  CadFileType type;
};
// Both is_sheet_output and write_output search this table. A CAD kind without a row here gets no
// CAD file: write_output passes it to its switch and then to the report PDF.
constexpr CadOutput kCadOutputs[] = {{OutputKind::ResultDxf, false, CadFileType::Dxf},
                                     {OutputKind::ResultIges, false, CadFileType::Iges},
                                     {OutputKind::ResultCdl, false, CadFileType::Cdl},
                                     {OutputKind::SheetDxf, true, CadFileType::Dxf},
                                     {OutputKind::SheetIges, true, CadFileType::Iges},
                                     {OutputKind::SheetCdl, true, CadFileType::Cdl}};

bool write_cad(SolvedCone& cone, const CadOutput& out, const QString& path, QString& error) {
  // The sheet drawing is cast to TCadDrawModel& so that both arms of the conditional have one type
  // and one reference can name either drawing.
  TCadDrawModel& canvas = out.sheet ? static_cast<TCadDrawModel&>(cone.sheet) : cone.result;
  std::string why;
  // The path is made absolute and passed through QFile::encodeName, so the std::string holds the
  // name in the file system's encoding.
  const bool saved =
      save_drawing(canvas, out.sheet ? DrawingCanvas::Sheet : DrawingCanvas::Result, out.type,
                   QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(), why);
  // `error` is touched only on failure, and then it carries save_drawing's own reason.
  if (!saved) error = QString::fromStdString(why);
  return saved;
}

// A PDF document painted by `paint` (false: a page could not be begun), written whole or not
// at all. `set_up` gives the writer its title and pages before painting begins.
bool write_pdf_file(const QString& path, const std::function<void(QPdfWriter&)>& set_up,
                    const std::function<bool(QPainter&, QPdfWriter&)>& paint, QString& error) {
  // The lambda writes into the device that replace_file hands it; its bool and `why` tell
  // replace_file whether to keep the new content.
  return replace_file(
      path,
      [&](QIODevice& file, QString& why) {
        // The writer is bound to that device, not to `path`.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Taper Lay"));
        set_up(pdf);
        QPainter painter;
        if (!painter.begin(&pdf)) {
          why = QStringLiteral("The PDF writer could not begin the document.");
          return false;
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        const bool painted = paint(painter, pdf);
        // The painter is ended even when painting failed, so the writer closes the document before
        // replace_file decides.
        painter.end();
        if (!painted) why = QStringLiteral("The PDF writer could not begin a new page.");
        return painted;
      },
      error);
}

bool write_report(SolvedCone& cone, const QString& path, QString& error) {
  return write_pdf_file(
      path,
      [&](QPdfWriter& pdf) { pdf.setTitle(QStringLiteral("Cone-") + cone.texts.part_number); },
      [&](QPainter& painter, QPdfWriter& pdf) {
        // The printable area in device pixels at the writer's resolution; paint_report lays the
        // report out in this size.
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        return paint_report(painter, pdf, page.size(), cone_report_content(cone), cone.result,
                            cone.sheet);
      },
      error);
}

// The marking table at the Marking tab's first steps, as Export Marking writes it.
bool write_ordinates(const SolvedCone& cone, const QString& path, QString& error) {
  const PieceOutline piece = piece_outline(cone.state);
  std::vector<ChordOffset> chords;
  std::string why;
  // Chords that cannot be worked out leave the table without chord offsets instead of failing the
  // output; their reason is dropped.
  if (!chord_offsets(piece, kDefaultChordStep, chords, why)) chords.clear();
  // The default QLocale gives both the number text and the separator, so the separator follows the
  // decimal point: a locale whose decimal point is a comma may need another separator than a dot
  // locale.
  const QLocale locale;
  const NumberText number = [&locale](double x) { return shown_number(x, locale); };
  const QString csv = marking_csv(marking_stations(piece, kDefaultMarkStep), chords, number,
                                  csv_separator(locale.decimalPoint()));
  return save_marking_csv(path, csv, error);
}

// The full-size template on pages of `paper` with the margins a printer keeps free.
bool write_template(const SolvedCone& cone, const QString& path, QPageSize::PageSizeId paper,
                    QString& error) {
  const PieceOutline piece = piece_outline(cone.state);
  // A portrait page with a 10 mm margin at each edge. For A4 (210 × 297 mm) the paint area is 190
  // × 277 mm.
  const QPageLayout page_layout(
      QPageSize(paper), QPageLayout::Portrait,
      QMarginsF(kTemplateMargin, kTemplateMargin, kTemplateMargin, kTemplateMargin),
      QPageLayout::Millimeter);
  TemplateLayout layout;
  std::string why;
  const QRectF area = page_layout.paintRect(QPageLayout::Millimeter);
  // The tiling is done in millimetres of that paint area, before any file is opened. A piece that
  // cannot be laid out returns here, and no file is touched.
  if (!lay_out_template(piece, area.width(), area.height(), kTemplateOverlap, layout, why)) {
    error = QString::fromStdString(why);
    return false;
  }
  const TemplateTexts texts = template_texts(cone.texts.part_number);
  return write_pdf_file(
      path,
      [&](QPdfWriter& pdf) {
        pdf.setTitle(QStringLiteral("Template-") + cone.texts.part_number);
        // The writer gets the same page layout that the tiling used, so the painted tiles fit the
        // pages they were sized for.
        pdf.setPageLayout(page_layout);
      },
      [&](QPainter& painter, QPdfWriter& pdf) {
        // The writer's resolution lets paint_template turn millimetres into device units.
        return paint_template(painter, pdf, pdf.resolution(), layout, piece, {}, texts);
      },
      error);
}

}  // namespace

// Kinds without a row in the table (Pdf, Ordinates, TemplatePdf) are never sheet outputs.
bool is_sheet_output(OutputKind kind) {
  for (const CadOutput& o : kCadOutputs)
    if (o.kind == kind) return o.sheet;
  return false;
}

bool write_output(SolvedCone& cone, OutputKind kind, const QString& path,
                  QPageSize::PageSizeId paper, QString& error) {
  // CAD kinds are found in the table first, and only the other kinds reach the switch.
  for (const CadOutput& o : kCadOutputs)
    if (o.kind == kind) return write_cad(cone, o, path, error);
  switch (kind) {
    case OutputKind::Ordinates: return write_ordinates(cone, path, error);
    case OutputKind::TemplatePdf: return write_template(cone, path, paper, error);
    default: break;
  }
  // Pdf, and any kind that neither the table nor the switch handles, is written as the report.
  return write_report(cone, path, error);
}

ReportContent cone_report_content(const SolvedCone& cone) {
  const CalculationState& s = cone.state;
  const ConeData& t = cone.texts;
  ReportContent c;
  c.date = report_date();
  // A dimension the calculation took as given keeps its typed text unchanged, whatever its
  // spelling; a calculated one is formatted by shown_number.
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
  c.weight_line = weight_text(s, cone.settings.metric_units, QLocale());
  c.weld_gap_line = weld_gap_report_line(s);
  c.pieces_line = pieces_report_line(s, t.half_cone);
  // The sheet line is set only when both sheet sizes are positive. Otherwise it stays empty, and
  // the terminal summary skips empty lines.
  if (s.sheet_height > 0 && s.sheet_width > 0)
    c.sheet_line =
        report_sheet_line(t.sheet_width, t.sheet_height, s.count_upright, s.count_turned);
  const PieceOutline piece = piece_outline(s);
  const std::vector<MarkStation> stations = marking_stations(piece, kDefaultMarkStep);
  std::vector<ChordOffset> chords;
  std::string why;
  // A failed chord calculation leaves the marking pages without chords.
  if (!chord_offsets(piece, kDefaultChordStep, chords, why)) chords.clear();
  // With no stations, c.marking keeps its default.
  if (!stations.empty())
    c.marking = marking_pages(t.part_number, kDefaultMarkStep, kDefaultChordStep, stations, chords);
  return c;
}
