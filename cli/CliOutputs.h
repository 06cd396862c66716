// The files the command line writes for a solved cone: the drawings as CAD files, written as
// the window's Save Cad writes them, the report as a PDF file, painted as Print paints it, the
// marking table as Export Marking writes it and the full-size template as Print Template
// paints it.
#pragma once

#include <QString>

#include "cli/CliOptions.h"
#include "common/Report.h"

struct SolvedCone;

// Whether the output is a drawing of the sheet (which needs a sheet size).
bool is_sheet_output(OutputKind kind);

// Writes one output to `path` (the full-size template on `paper`). A failure leaves a file that
// was there as it was and returns false with the reason.
bool write_output(SolvedCone& cone, OutputKind kind, const QString& path,
                  QPageSize::PageSizeId paper, QString& error);

// The report's texts for the cone, as the window shows them after Calculate: given dimensions
// as typed, calculated ones as numbers; the marking table at the Marking tab's first steps.
ReportContent cone_report_content(const SolvedCone& cone);
