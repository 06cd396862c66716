// Parsing the command line.
#include "cli/CliOptions.h"

#include <QLocale>
#include <cmath>
#include <functional>

namespace {

using Apply = std::function<bool(CliRequest&, const QString& value, QString& error)>;

// name is matched without its leading dashes; a non-null value_name also appears in --help and in
// the error for a missing value; apply writes into the request or sets error and returns false.
struct OptionSpec {
  const char* name;
  const char* value_name;  // nullptr: a flag, which takes no value
  const char* help;
  Apply apply;
};

// The raw text is queued unchecked, paired with the field it sets and the option's spelling for
// later messages; repeating the option queues another entry, and the order is kept.
Apply text_of(QString ConeData::*text, const char* option) {
  return [text, option](CliRequest& r, const QString& v, QString&) {
    r.texts.push_back({text, v, QString::fromLatin1(option)});
    return true;
  };
}

// An empty file name is refused; an earlier request of the same kind is erased first, so the last
// one given wins and each kind appears at most once.
Apply output(OutputKind kind, const char* option) {
  return [kind, option](CliRequest& r, const QString& v, QString& error) {
    if (v.isEmpty()) {
      error = QStringLiteral("option '%1' needs a file name").arg(QString::fromLatin1(option));
      return false;
    }
    std::erase_if(r.outputs, [kind](const OutputRequest& o) { return o.kind == kind; });
    r.outputs.push_back({kind, QString::fromLatin1(option), v});
    return true;
  };
}

Apply flag(bool CliRequest::*member) {
  // The assignment's value is true, which becomes the lambda's success result.
  return [member](CliRequest& r, const QString&, QString&) { return r.*member = true; };
}

// half_cone is set whichever of --half or --full comes last, so the last one given wins;
// parse_arguments later reads it with value_or.
Apply cone_type(bool half) {
  return [half](CliRequest& r, const QString&, QString&) {
    r.half_cone = half;
    return true;
  };
}

// Each --data adds another entry, so several files can be given.
bool data_file(CliRequest& r, const QString& v, QString&) {
  r.data.append(v);
  return true;
}

// Only the last --out-dir given is kept.
bool out_dir(CliRequest& r, const QString& v, QString& error) {
  if (v.isEmpty()) {
    error = QStringLiteral("option '--out-dir' needs a folder");
    return false;
  }
  r.out_dir = v;
  return true;
}

// A plain number in the user's locale or with a point, as the window's sheet fields take it;
// `ok` says whether the text is one.
double locale_number(const QString& s, bool& ok) {
  // The user's locale is tried first and the C locale second, so in a comma-decimal locale both
  // "2,5" and "2.5" read as 2.5.
  ok = false;
  const double value = QLocale().toDouble(s.trimmed(), &ok);
  return ok ? value : QLocale::c().toDouble(s.trimmed(), &ok);
}

bool plain_number(const QString& s) {
  bool ok = false;
  locale_number(s, ok);
  return ok;
}

// Splits "a<sep>b" into its two halves; false unless there is exactly one separator.
bool split_pair(const QString& v, const QString& separators, QString& a, QString& b) {
  // A second separator fails at once, so "10x20x30" is refused, while "1000X2000" splits into
  // "1000" and "2000"; empty halves pass here and are left to the caller's number checks.
  qsizetype at = -1;
  for (qsizetype i = 0; i < v.size(); ++i)
    if (separators.contains(v[i])) {
      if (at >= 0) return false;
      at = i;
    }
  if (at < 0) return false;
  a = v.left(at);
  b = v.mid(at + 1);
  return true;
}

// Both halves must read as numbers, but they are stored as trimmed text rather than normalised,
// and a single --sheet queues two entries.
bool sheet(CliRequest& r, const QString& v, QString& error) {
  QString w, h;
  if (!split_pair(v, QStringLiteral("xX"), w, h) || !plain_number(w) || !plain_number(h)) {
    error = QStringLiteral(
                "option '--sheet' takes the sheet's width and height as WxH "
                "(for example 1000x2000), not '%1'")
                .arg(v);
    return false;
  }
  r.texts.push_back({&ConeData::sheet_width, w.trimmed(), QStringLiteral("--sheet")});
  r.texts.push_back({&ConeData::sheet_height, h.trimmed(), QStringLiteral("--sheet")});
  return true;
}

// The halves are queued as given, neither trimmed nor checked as numbers here.
bool clearance(CliRequest& r, const QString& v, QString& error) {
  QString x, y;
  if (!split_pair(v, QStringLiteral(","), x, y)) {
    error = QStringLiteral(
                "option '--clearance' takes the clearances between patterns as X,Y "
                "(for example 5,5), not '%1'")
                .arg(v);
    return false;
  }
  r.texts.push_back({&ConeData::x_clearance, x, QStringLiteral("--clearance")});
  r.texts.push_back({&ConeData::y_clearance, y, QStringLiteral("--clearance")});
  return true;
}

// A finite plain number; false when the text is none.
bool number_value(const QString& s, double& value) {
  bool ok = false;
  value = locale_number(s, ok);
  return ok && std::isfinite(value);
}

// One of `words` (any case), stored as the data file spells it.
Apply word_of(QString ConeData::*text, const char* option, std::vector<const char*> words) {
  return [text, option, words](CliRequest& r, const QString& v, QString& error) {
    QStringList names;
    for (const char* w : words) {
      const QString word = QString::fromLatin1(w);
      if (v.trimmed().compare(word, Qt::CaseInsensitive) == 0) {
        r.texts.push_back({text, word, QString::fromLatin1(option)});
        return true;
      }
      names << word.toLower();
    }
    error = QStringLiteral("option '%1' takes %2, not '%3'")
                .arg(QString::fromLatin1(option), names.join(QLatin1Char('|')), v);
    return false;
  };
}

// A plain number that `fits`, stored with a point as the data file holds it.
template <class Fits>
Apply number_of(QString ConeData::*text, const char* option, const char* range, Fits fits) {
  return [text, option, range, fits](CliRequest& r, const QString& v, QString& error) {
    double x = 0;
    if (!number_value(v, x) || !fits(x)) {
      error = QStringLiteral("option '%1' takes %2, not '%3'")
                  .arg(QString::fromLatin1(option), QString::fromLatin1(range), v);
      return false;
    }
    r.texts.push_back({text, QString::number(x, 'g', 17), QString::fromLatin1(option)});
    return true;
  };
}

// "fit" sets fit_pieces to 1 and leaves pieces alone; a count must be a whole number from 1 to
// kMaxPieces ("2.5" fails toInt), and it also clears fit_pieces; pieces_given is checked only
// after every argument.
bool pieces(CliRequest& r, const QString& v, QString& error) {
  const QString option = QStringLiteral("--pieces");
  if (v.trimmed().compare(QLatin1String("fit"), Qt::CaseInsensitive) == 0) {
    r.texts.push_back({&ConeData::fit_pieces, QStringLiteral("1"), option});
  } else {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kMaxPieces) {
      error = QStringLiteral(
                  "option '--pieces' takes a number of pieces from 1 to %1 or 'fit', "
                  "not '%2'")
                  .arg(kMaxPieces)
                  .arg(v);
      return false;
    }
    r.texts.push_back({&ConeData::pieces, QString::number(n), option});
    r.texts.push_back({&ConeData::fit_pieces, QStringLiteral("0"), option});
  }
  r.pieces_given = true;
  return true;
}

// The match ignores case and surrounding space, and metric_units is true only for mm.
bool units(CliRequest& r, const QString& v, QString& error) {
  const QString u = v.trimmed().toLower();
  if (u == QLatin1String("mm") || u == QLatin1String("inch")) {
    r.metric_units = u == QLatin1String("mm");
    return true;
  }
  error = QStringLiteral("option '--units' takes mm or inch, not '%1'").arg(v);
  return false;
}

// Names match regardless of case, and the first matching entry sets the paper size.
bool paper(CliRequest& r, const QString& v, QString& error) {
  const struct {
    const char* name;
    QPageSize::PageSizeId id;
  } sizes[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}, {"A3", QPageSize::A3}};
  for (const auto& s : sizes)
    if (v.trimmed().compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
      r.paper = s.id;
      return true;
    }
  error = QStringLiteral("option '--paper' takes A4, Letter or A3, not '%1'").arg(v);
  return false;
}

// Every option, in the order --help lists them. An option is one line here.
const std::vector<OptionSpec>& options() {
  static const std::vector<OptionSpec> table = {
      {"A", "X", "diameter A, the large end", text_of(&ConeData::dia_a, "--A")},
      {"B", "X", "diameter B, the small end", text_of(&ConeData::dia_b, "--B")},
      {"height", "X", "height of the cone", text_of(&ConeData::height, "--height")},
      {"angle", "X", "base angle in degrees", text_of(&ConeData::angle, "--angle")},
      {"length", "X", "slant length", text_of(&ConeData::length, "--length")},
      {"overlap", "X", "overlap added to the seam", text_of(&ConeData::overlap, "--overlap")},
      {"thickness", "T", "plate thickness: the pattern on the neutral surface (0: thin sheet)",
       text_of(&ConeData::thickness, "--thickness")},
      {"measured", "outside|mean|inside", "the surface the dimensions were measured at (mean)",
       word_of(&ConeData::measured_at, "--measured", {"Outside", "Mean", "Inside"})},
      {"neutral", "K", "the neutral surface's place from the inside face, 0 to 1 (0.5)",
       number_of(&ConeData::neutral_factor, "--neutral", "a number from 0 to 1",
                 [](double k) { return k >= 0 && k <= 1; })},
      {"gap", "G", "weld gap: each straight edge moves in by G/2",
       text_of(&ConeData::weld_gap, "--gap")},
      {"pieces", "N|fit", "cut the cone in N equal pieces, or the fewest that fit the sheet",
       pieces},
      {"density", "D", "plate density in kg/dm3 for the weight (7.85, steel)",
       number_of(&ConeData::density, "--density", "a density above 0",
                 [](double d) { return d > 0; })},
      {"half", nullptr, "lay out a half cone", cone_type(true)},
      {"full", nullptr, "lay out a full cone (wins over a data file's type)", cone_type(false)},
      {"sheet", "WxH", "sheet width and height, plain numbers", sheet},
      {"clearance", "X,Y", "clearances between patterns on the sheet", clearance},
      {"nesting", "rows|best", "the sheet layout: rows as entered and turned (rows), or the best",
       word_of(&ConeData::nesting, "--nesting", {"Rows", "Best"})},
      {"part", "TEXT", "part number", text_of(&ConeData::part_number, "--part")},
      {"units", "mm|inch", "the unit of the dimensions, said in the files (Taperlay.ini's Units)",
       units},
      {"data", "FILE", "read a .cone data file as Open does; several, or a folder: batch mode",
       data_file},
      {"out-dir", "DIR", "folder for the files written (made if missing)", out_dir},
      {"json", nullptr, "print the results as JSON, one object per cone and line",
       flag(&CliRequest::json)},
      {"dxf", "FILE", "write the flat pattern as DXF", output(OutputKind::ResultDxf, "--dxf")},
      {"igs", "FILE", "write the flat pattern as IGES", output(OutputKind::ResultIges, "--igs")},
      {"cdl", "FILE", "write the flat pattern as CDL", output(OutputKind::ResultCdl, "--cdl")},
      {"sheet-dxf", "FILE", "write the sheet layouts as DXF",
       output(OutputKind::SheetDxf, "--sheet-dxf")},
      {"sheet-igs", "FILE", "write the sheet layouts as IGES",
       output(OutputKind::SheetIges, "--sheet-igs")},
      {"sheet-cdl", "FILE", "write the sheet layouts as CDL",
       output(OutputKind::SheetCdl, "--sheet-cdl")},
      {"pdf", "FILE", "write the printed report as PDF", output(OutputKind::Pdf, "--pdf")},
      {"ordinates", "FILE.csv", "write the marking table (stations and chord offsets) as CSV",
       output(OutputKind::Ordinates, "--ordinates")},
      {"template-pdf", "FILE", "write the full-size template (a map and 1:1 tiles) as PDF",
       output(OutputKind::TemplatePdf, "--template-pdf")},
      {"paper", "A4|Letter|A3", "paper of the template's pages (A4)", paper},
      {"help", nullptr, "show this help and exit", flag(&CliRequest::help)},
      {"version", nullptr, "show the version and exit", flag(&CliRequest::version)},
  };
  return table;
}

// The search is linear and exact, so case matters ("a" does not find "A"); nullptr means no such
// option.
const OptionSpec* find_option(const QString& name) {
  for (const OptionSpec& o : options())
    if (name == QLatin1String(o.name)) return &o;
  return nullptr;
}

}  // namespace

// Every argument must be an option starting with "--", and a bare "--" is refused, so there are no
// positional arguments; options apply in the order given.
bool parse_arguments(const QStringList& args, CliRequest& request, QString& error) {
  if (args.isEmpty()) {
    error = QStringLiteral("no cone given");
    return false;
  }
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
      error =
          QStringLiteral("unexpected argument '%1' (data files are given with --data)").arg(arg);
      return false;
    }
    // The name runs from after the dashes up to the first '=': "--A=254" gives name "A" and value
    // "254".
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
    const OptionSpec* spec = find_option(name);
    if (!spec) {
      error = QStringLiteral("unknown option '--%1'").arg(name);
      return false;
    }
    QString value;
    if (!spec->value_name) {
      // A flag written with '=' is refused, even with an empty value such as "--json=".
      if (eq >= 0) {
        error = QStringLiteral("option '--%1' takes no value").arg(name);
        return false;
      }
    } else if (eq >= 0) {
      value = arg.mid(eq + 1);
    } else if (i + 1 < args.size()) {
      // Without '=', the next argument is taken as the value whatever it looks like, so "--part
      // --json" stores "--json" as the part number.
      value = args[++i];
    } else {
      error = QStringLiteral("option '--%1' needs a value (%2)")
                  .arg(name, QString::fromLatin1(spec->value_name));
      return false;
    }
    // The first failing option stops parsing, while changes made by earlier options stay in the
    // request.
    if (!spec->apply(request, value, error)) return false;
  }
  if (request.pieces_given) {
    // A half cone is two pieces: asking for both is a contradiction, pieces alone a full cone.
    if (request.half_cone.value_or(false)) {
      error = QStringLiteral("options '--half' and '--pieces' cannot be given together");
      return false;
    }
    request.half_cone = false;
  }
  return true;
}

// Names come in table order and without their leading dashes.
QStringList option_names() {
  QStringList names;
  for (const OptionSpec& o : options()) names << QString::fromLatin1(o.name);
  return names;
}

// The introduction, the option table and the batch and exit notes are concatenated in that order
// into one string.
QString help_text() {
  QString s = QStringLiteral(
      "Usage: taperlay-cli [OPTION]...\n"
      "Lays out a truncated cone from three of its five dimensions (A, B, height, angle,\n"
      "length) as the Taper Lay window does, and writes its flat pattern, its sheet layouts\n"
      "and its printed report. Each dimension takes the expressions the window's fields take\n"
      "(254/2+3.5, SQRT(2)*50). Options given here win over a data file's values.\n"
      "\n");
  for (const OptionSpec& o : options()) {
    QString left = QStringLiteral("  --") + QString::fromLatin1(o.name);
    if (o.value_name) left += QLatin1Char(' ') + QString::fromLatin1(o.value_name);
    // The left column is padded to 22 characters and never cut, so a longer entry pushes its help
    // text further right, with one space between them.
    s += left.leftJustified(22) + QLatin1Char(' ') + QString::fromUtf8(o.help) + QLatin1Char('\n');
  }
  s += QStringLiteral(
      "\n"
      "Batch mode (several --data files, or a folder of .cone files): each cone is solved and\n"
      "its files are written next to its data file, or into --out-dir. An output's value then\n"
      "names the file of each cone: {name} stands for the data file's name without its\n"
      "extension ('{name}.dxf'); a value without {name} gets the name put in front\n"
      "(cut.dxf writes NAME-cut.dxf). With --json, one JSON object per line.\n"
      "\n"
      "Without --json or a file to write, the flat pattern's values are printed as text.\n"
      "\n"
      "Exit status: 0 every cone solved and written; 1 a cone refused (its message on\n"
      "standard error; the others are still done); 2 a usage error, or a file that cannot be\n"
      "read or written.\n");
  return s;
}
