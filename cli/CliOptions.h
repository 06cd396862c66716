// The command line's options: what they ask for, the parsing (GNU style long options, each
// option one line of a table) and the help text made from that table.
#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/ConeData.h"

// The files the command line writes for a cone.
enum class OutputKind {
  ResultDxf,
  ResultIges,
  ResultCdl,
  SheetDxf,
  SheetIges,
  SheetCdl,
  Pdf,
  Ordinates,    // the marking table as CSV
  TemplatePdf,  // the full-size template
};

struct OutputRequest {
  OutputKind kind;
  QString option;  // "--dxf", for messages
  QString value;   // the file, or in batch mode the pattern of the file names
};

// A text of the cone given on the command line; it wins over the data file's.
struct TextOverride {
  QString ConeData::*text;
  QString value;
  QString option;
};

struct CliRequest {
  std::vector<TextOverride> texts;
  std::optional<bool> half_cone;  // --half or --full; else the data file's type
  bool pieces_given = false;      // --pieces: a full cone in pieces
  QStringList data;               // --data, in the order given
  QString out_dir;
  bool json = false;
  std::vector<OutputRequest> outputs;           // in the order given, one per kind (the last given)
  QPageSize::PageSizeId paper = QPageSize::A4;  // of the full-size template
  std::optional<bool> metric_units;             // --units; else Taperlay.ini's Units
  bool help = false, version = false;
};

// Parses the arguments that follow the program's name. False, with a message that names the
// option, for a usage error.
bool parse_arguments(const QStringList& args, CliRequest& request, QString& error);

// The text of --help: the synopsis, every option of the table, the exit status.
QString help_text();
// Every option's name, without the dashes, in the table's order.
QStringList option_names();
