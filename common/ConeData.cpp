// The cone data file.
#include "common/ConeData.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/IniFile.h"

namespace {

constexpr char kHalfConeValue[] = "HalfCone";
constexpr char kFullConeValue[] = "FullCone";

QString section() { return QString::fromLatin1(kConeDataSection); }

// Whether a value is the one a file without its key means: the same word, or the same number.
bool says_nothing_more(const QString& value, const char* plain) {
  // A word matches whatever its case and surrounding blanks ("rows" is "Rows"); otherwise both
  // texts are read as C-locale numbers, so "0.50" equals "0.5". A plain value of "" never reads as
  // a number, so only a blank value matches it.
  const QString p = QString::fromLatin1(plain);
  if (value.trimmed().compare(p, Qt::CaseInsensitive) == 0) return true;
  bool a = false, b = false;
  const double x = QLocale::c().toDouble(value.trimmed(), &a), y = QLocale::c().toDouble(p, &b);
  return a && b && x == y;
}

// A plain number with a point; `fallback` when the text is not one or fails `fits`.
template <class Fits>
double number_or(const QString& text, double fallback, Fits fits) {
  bool ok = false;
  // The C locale takes only a point as the decimal separator, so "0,5" is not a number here and
  // gives `fallback`, as does an infinite or NaN value.
  const double v = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(v) && fits(v) ? v : fallback;
}

}  // namespace

bool read_cone_data(const QString& path, ConeData& data, QString& why) {
  const IniFile ini(path);
  // Existence is tested before Loaded(), which is also false for a missing file, so that a missing
  // file and an unreadable one get different reasons.
  if (!QFileInfo::exists(path))
    why = QStringLiteral("The file does not exist.");
  else if (!ini.Loaded())
    why = QStringLiteral("The file cannot be read.");
  else if (!ini.SectionExists(section()))
    why = QStringLiteral("The file holds no [%1] section.").arg(section());
  if (!why.isEmpty()) return false;
  ConeData read;
  // Every key is read; one the section lacks reads as an empty text.
  for (const ConeDataKey& k : kConeDataKeys)
    read.*k.text = ini.ReadString(section(), QString::fromLatin1(k.key), QString());
  for (const LayoutDataKey& k : kLayoutDataKeys)
    read.*k.text = ini.ReadString(section(), QString::fromLatin1(k.key), QString());
  // ReadString trims the value, but the comparison is case-sensitive: only "HalfCone" gives a half
  // cone, while "halfcone", "FullCone" or a missing key give a full cone.
  read.half_cone = ini.ReadString(section(), QString::fromLatin1(kConeTypeKey), QString()) ==
                   QLatin1String(kHalfConeValue);
  data = read;
  return true;
}

void write_cone_data(IniFile& file, const ConeData& data) {
  auto put = [&](const char* key, const QString& value) {
    file.WriteString(section(), QString::fromLatin1(key), value);
  };
  // The part number, the first entry of kConeDataKeys, goes first, then the cone type, then the
  // remaining entries from the second on.
  put(kConeDataKeys[0].key, data.*kConeDataKeys[0].text);
  put(kConeTypeKey, QString::fromLatin1(data.half_cone ? kHalfConeValue : kFullConeValue));
  for (auto k = std::next(std::begin(kConeDataKeys)); k != std::end(kConeDataKeys); ++k)
    put(k->key, data.*k->text);
  for (const LayoutDataKey& k : kLayoutDataKeys) {
    const QString& value = data.*k.text;
    // An empty value, or one matching the value a missing key means, is left out of a file that
    // lacks the key. For example, nesting "rows" is not written and "Best" is. A key the file
    // already holds is always rewritten, so it does not keep an older value.
    bool plain = value.isEmpty() || says_nothing_more(value, k.plain);
    // A half cone is two pieces whatever the count kept for the full cone says.
    if (k.text == &ConeData::pieces && data.half_cone) plain = true;
    if (!plain || file.ValueExists(section(), QString::fromLatin1(k.key))) put(k.key, value);
  }
}

double sheet_size_value(const QString& text, const QLocale& locale) {
  bool ok = false;
  // The text is read in `locale` first and, if that fails, with a point as the separator. An empty
  // or unreadable text gives 0.
  double v = locale.toDouble(text.trimmed(), &ok);
  if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(v) ? v : 0;
}

MeasuredAt measured_at_value(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("Outside"), Qt::CaseInsensitive) == 0) return MeasuredAt::Outside;
  if (t.compare(QLatin1String("Inside"), Qt::CaseInsensitive) == 0) return MeasuredAt::Inside;
  // Any other word, including an empty text, means Mean.
  return MeasuredAt::Mean;
}

QString measured_at_text(MeasuredAt at) {
  switch (at) {
    case MeasuredAt::Outside: return QStringLiteral("Outside");
    case MeasuredAt::Inside: return QStringLiteral("Inside");
    // Mean breaks out to the return after the switch, so a value that is none of the enumerators
    // is also written as "Mean".
    case MeasuredAt::Mean: break;
  }
  return QStringLiteral("Mean");
}

PlateInput plate_settings(const ConeData& data, double fallback_density) {
  PlateInput p;
  p.measured_at = measured_at_value(data.measured_at);
  p.neutral_factor = number_or(data.neutral_factor, 0.5, [](double k) { return k >= 0 && k <= 1; });
  bool ok = false;
  const int pieces = data.pieces.trimmed().toInt(&ok);
  // "0", "-2", "2.5" and "abc" all give 1 piece, while a count above kMaxPieces is cut down to
  // kMaxPieces rather than falling back to 1.
  p.pieces = ok && pieces >= 1 ? std::min(pieces, kMaxPieces) : 1;
  // Only "1" after trimming turns fitting on; "yes" or "true" leave it off.
  p.fit_pieces = data.fit_pieces.trimmed() == QLatin1String("1");
  p.density = number_or(data.density, fallback_density, [](double d) { return d > 0; });
  return p;
}

bool best_nesting_value(const QString& text) {
  // Only "Best" in any case asks for the best nesting; "Rows", an empty text or any other word lay
  // the cones out in rows.
  return text.trimmed().compare(QLatin1String(kBestNestingValue), Qt::CaseInsensitive) == 0;
}
