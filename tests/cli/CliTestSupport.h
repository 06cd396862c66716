// Runs the command line in the test's process, and reads back what it wrote.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

#include "cad/model/HeadlessCanvas.h"
#include "cli/CliRun.h"
#include "common/ConeData.h"
#include "common/IniFile.h"
#include "geom/CadCodes.h"

namespace cli_test {

struct CliResult {
  int status = -1;
  QString out, err;
};

inline CliResult cli(const QStringList& args) {
  std::ostringstream out, err;
  CliResult r;
  r.status = run_cli(args, out, err);
  r.out = QString::fromStdString(out.str());
  r.err = QString::fromStdString(err.str());
  return r;
}

inline QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void write_all(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// Writes a data file as Save Data writes it.
inline bool write_cone_file(const QString& path, const ConeData& data) {
  IniFile ini(path);
  write_cone_data(ini, data);
  return ini.UpdateFile();
}

// One element of a CAD file as our reader takes it back.
struct FileElement {
  int32_t type, layer;
  TAlphaColor color;
  std::vector<double> coords;
  bool operator==(const FileElement&) const = default;
};

inline std::vector<FileElement> elements_of(const QString& path, CadFileType type) {
  HeadlessCanvas canvas;
  canvas.SetCadType(code(type));
  std::string error;
  canvas.LoadFromFile(QFile::encodeName(path).toStdString(), &error);
  std::vector<FileElement> out;
  for (int32_t i = 0; i < canvas.Elements().Count(); ++i) {
    const TElement& e = canvas.Elements()[i];
    FileElement f{e.Etype(), e.Layer(), e.LineColor(), {}};
    for (int32_t k = 1; k <= 6; ++k) f.coords.push_back(e.Coord(k));
    out.push_back(f);
  }
  return out;
}

}  // namespace cli_test
