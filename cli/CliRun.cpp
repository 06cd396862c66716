// The command line's run.
#include "cli/CliRun.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <memory>
#include <ostream>

#include "cli/CliOptions.h"
#include "cli/CliOutputs.h"
#include "cli/ConeJson.h"
#include "cli/ConeSolve.h"

namespace {

constexpr char kProgram[] = "taperlay-cli";
const QString kNamePlaceholder = QStringLiteral("{name}");

std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// One cone of the run and the files to write for it.
struct ConeJob {
  QString data;  // the data file, or empty for a cone given on the command line alone
  std::vector<std::pair<OutputKind, QString>> files;
};

int usage_error(std::ostream& err, const QString& message) {
  err << kProgram << ": " << message << "\nTry '" << kProgram << " --help' for more information.\n";
  return kExitUsage;
}

// The .cone files directly in a folder, by name.
QStringList cone_files_in(const QString& folder) {
  QDir dir(folder);
  QStringList files;
  for (const QString& f : dir.entryList({QStringLiteral("*.cone")}, QDir::Files, QDir::Name))
    files << dir.filePath(f);
  return files;
}

QString clean_absolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file an output's value names for a cone. In batch mode the value is a file name in the
// cone's folder (its data file's, or --out-dir): `{name}` stands for the data file's name
// without its extension, and a value without it gets the name put in front.
bool output_path(const CliRequest& request, bool batch, const QString& data, const OutputRequest& o,
                 QString& path, QString& error) {
  const QString name = QFileInfo(data).completeBaseName();
  QString file = o.value;
  if (batch) {
    file = file.contains(kNamePlaceholder) ? file.replace(kNamePlaceholder, name)
                                           : name + QLatin1Char('-') + file;
    // The name comes from outside: whatever it holds, the file stays in the folder.
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..") ||
        file.contains(QLatin1Char('/'))) {
      error = QStringLiteral("%1 '%2' gives no file name for %3").arg(o.option, o.value, data);
      return false;
    }
    const QString folder =
        request.out_dir.isEmpty() ? QFileInfo(data).absolutePath() : request.out_dir;
    path = QDir(folder).filePath(file);
    return true;
  }
  if (file.contains(kNamePlaceholder)) {
    if (data.isEmpty()) {
      error = QStringLiteral(
                  "%1 '%2': {name} stands for a data file's name, and no --data "
                  "file is given")
                  .arg(o.option, o.value);
      return false;
    }
    file.replace(kNamePlaceholder, name);
  }
  path = request.out_dir.isEmpty() ? file : QDir(request.out_dir).filePath(file);
  return true;
}

// Plans every cone's files; false, with the reason, when an output is ill-formed or two of
// them, or an output and a data file, would be the same file.
bool plan_jobs(const CliRequest& request, bool batch, std::vector<ConeJob>& jobs, QString& error) {
  std::map<QString, QString> inputs, outputs;  // file -> the data file, or what writes it
  for (const ConeJob& job : jobs)
    if (!job.data.isEmpty()) inputs[clean_absolute(job.data)] = job.data;
  for (ConeJob& job : jobs) {
    for (const OutputRequest& o : request.outputs) {
      if (batch && o.value.contains(QLatin1Char('/'))) {
        error = QStringLiteral(
                    "%1 '%2': in batch mode the value names a file in each cone's "
                    "folder; give another folder with --out-dir")
                    .arg(o.option, o.value);
        return false;
      }
      QString path;
      if (!output_path(request, batch, job.data, o, path, error)) return false;
      const QString what = job.data.isEmpty() ? o.option : job.data + QLatin1Char(' ') + o.option;
      const QString file = clean_absolute(path);
      if (const auto data = inputs.find(file); data != inputs.end()) {
        error = QStringLiteral("%1 would write over the data file %2").arg(what, data->second);
        return false;
      }
      const auto [at, added] = outputs.emplace(file, what);
      if (!added) {
        error =
            QStringLiteral("%1 and %2 would both write the file %3").arg(at->second, what, path);
        return false;
      }
      job.files.emplace_back(o.kind, path);
    }
  }
  return true;
}

// Where each text of a cone came from: a data file's key, or the option that replaced it.
class Origins {
 public:
  void set(QString ConeData::*text, const QString& origin) {
    for (auto& [t, o] : origins_)
      if (t == text) {
        o = origin;
        return;
      }
    origins_.emplace_back(text, origin);
  }
  QString of(QString ConeData::*text) const {
    for (const auto& [t, o] : origins_)
      if (t == text) return o;
    return QString();
  }

 private:
  std::vector<std::pair<QString ConeData::*, QString>> origins_;
};

class Runner {
 public:
  Runner(const CliRequest& request, const LayoutSettings& settings, bool batch, std::ostream& out,
         std::ostream& err)
      : request_(request), settings_(settings), batch_(batch), out_(out), err_(err) {}

  int status() const { return status_; }

  void run(const ConeJob& job) {
    const QString prefix = job.data.isEmpty() ? QString() : job.data + QStringLiteral(": ");
    ConeData texts;
    Origins origin;
    if (!job.data.isEmpty()) {
      QString why;
      if (!read_cone_data(job.data, texts, why)) {
        const QString message = QStringLiteral("Can't read the data file: ") + why;
        err_ << kProgram << ": " << prefix << message << '\n';
        json(refusal_json(QString(), message), job);
        fail(kExitUsage);
        return;
      }
      for (const ConeDataKey& k : kConeDataKeys) origin.set(k.text, QString::fromLatin1(k.key));
      for (const LayoutDataKey& k : kLayoutDataKeys) origin.set(k.text, QString::fromLatin1(k.key));
    }
    for (const TextOverride& t : request_.texts) {
      texts.*t.text = t.value;
      origin.set(t.text, t.option);
    }
    if (request_.half_cone) texts.half_cone = *request_.half_cone;

    auto cone = std::make_unique<SolvedCone>();
    QString message;
    bool solved = solve_cone_texts(
        texts, [&origin](QString ConeData::*t) { return origin.of(t); }, *cone, message, settings_);
    if (solved)
      for (const std::string& note : cone->notes)
        err_ << prefix << QString::fromStdString(note) << '\n';
    if (solved && !(cone->state.sheet_width > 0 && cone->state.sheet_height > 0)) {
      for (const auto& [kind, path] : job.files)
        if (is_sheet_output(kind)) {
          // The window's own words where the sheet's counts would stand.
          message = QStringLiteral("No Sheet Size");
          solved = false;
        }
    }
    if (!solved) {
      // Nothing is written for a refused cone.
      err_ << prefix << message << '\n';
      json(refusal_json(texts.part_number, message), job);
      fail(kExitRefused);
      return;
    }
    for (const auto& [kind, path] : job.files) {
      QString why;
      if (!write_output(*cone, kind, path, request_.paper, why)) {
        err_ << kProgram << ": can't write " << path << ": " << why << '\n';
        fail(kExitUsage);
      }
    }
    json(cone_json(*cone), job);
    if (!request_.json && request_.outputs.empty()) summary(*cone, job);
  }

  void fail(int status) { status_ = std::max(status_, status); }

 private:
  void json(const JsonObject& object, const ConeJob& job) {
    if (!request_.json) return;
    std::string line = object.text();
    // In batch mode (or from a data file) each line says which file it is about.
    if (!job.data.isEmpty()) {
      const std::string file = JsonObject().add("file", job.data).text();
      line = file.substr(0, file.size() - 1) + ", " + line.substr(1);
    }
    out_ << line << '\n' << std::flush;
  }

  // The Result tab's values, for a person reading the terminal.
  void summary(const SolvedCone& cone, const ConeJob& job) {
    const ReportContent c = cone_report_content(cone);
    if (batch_) out_ << job.data << ":\n";
    const QString lines[] = {
        c.part_number.isEmpty() ? QString() : QStringLiteral("Part Number: ") + c.part_number,
        c.half_cone ? QStringLiteral("Half Cone") : QStringLiteral("Full Cone"),
        QStringLiteral("Diameter A: ") + c.dia_a,
        QStringLiteral("Diameter B: ") + c.dia_b,
        QStringLiteral("Height: ") + c.height,
        QStringLiteral("Angle: ") + c.angle,
        QStringLiteral("Length: ") + c.length,
        c.plate_row.join(QStringLiteral("   ")),
        c.weight_line,
        c.pieces_line,
        c.weld_gap_line,
        QStringLiteral("Large Radius: ") + c.large_radius,
        QStringLiteral("Small Radius: ") + c.small_radius,
        QStringLiteral("Angle A: ") + c.angle_a,
        QStringLiteral("Width X: ") + c.width_x,
        QStringLiteral("Height Y: ") + c.height_y,
        QStringLiteral("Inner Cord: ") + c.inner_chord,
        c.sheet_line};
    for (const QString& l : lines)
      if (!l.isEmpty()) out_ << l << '\n';
  }

  const CliRequest& request_;
  LayoutSettings settings_;
  bool batch_;
  std::ostream& out_;
  std::ostream& err_;
  int status_ = kExitOk;
};

}  // namespace

int run_cli(const QStringList& args, std::ostream& out, std::ostream& err) {
  CliRequest request;
  QString error;
  if (!parse_arguments(args, request, error)) return usage_error(err, error);
  if (request.help) {
    out << help_text();
    return kExitOk;
  }
  if (request.version) {
    out << kProgram << " (Taper Lay) " << TAPERLAY_VERSION << '\n';
    return kExitOk;
  }

  std::vector<ConeJob> jobs;
  bool batch = request.data.size() > 1;
  int status = kExitOk;
  for (const QString& d : request.data) {
    if (!QFileInfo(d).isDir()) {
      jobs.push_back({d, {}});
      continue;
    }
    batch = true;
    const QStringList files = cone_files_in(d);
    if (files.isEmpty()) {
      err << kProgram << ": " << d << ": the folder holds no .cone file\n";
      status = kExitUsage;
    }
    for (const QString& f : files) jobs.push_back({f, {}});
  }
  if (request.data.isEmpty()) jobs.push_back({});
  if (!plan_jobs(request, batch, jobs, error)) return usage_error(err, error);
  if (!request.out_dir.isEmpty() && !request.outputs.empty() && !QDir().mkpath(request.out_dir)) {
    err << kProgram << ": can't make the folder " << request.out_dir << '\n';
    return kExitUsage;
  }

  // The unit and the density of the window's settings, unless the command line says the unit.
  LayoutSettings settings =
      read_layout_settings(user_files_folder() + QString::fromLatin1(kSettingsFile));
  if (request.metric_units) settings.metric_units = *request.metric_units;
  Runner runner(request, settings, batch, out, err);
  runner.fail(status);
  for (const ConeJob& job : jobs) runner.run(job);
  return runner.status();
}
