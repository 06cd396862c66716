// The cone data file.
#include "common/ConeData.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <iterator>

#include "common/IniFile.h"

namespace {

constexpr char kHalfConeValue[] = "HalfCone";
constexpr char kFullConeValue[] = "FullCone";

QString section() { return QString::fromLatin1(kConeDataSection); }

}  // namespace

bool read_cone_data(const QString& path, ConeData& data, QString& why) {
  const IniFile ini(path);
  if (!QFileInfo::exists(path))
    why = QStringLiteral("The file does not exist.");
  else if (!ini.Loaded())
    why = QStringLiteral("The file cannot be read.");
  else if (!ini.SectionExists(section()))
    why = QStringLiteral("The file holds no [%1] section.").arg(section());
  if (!why.isEmpty()) return false;
  ConeData read;
  for (const ConeDataKey& k : kConeDataKeys)
    read.*k.text = ini.ReadString(section(), QString::fromLatin1(k.key), QString());
  read.half_cone = ini.ReadString(section(), QString::fromLatin1(kConeTypeKey), QString()) ==
                   QLatin1String(kHalfConeValue);
  data = read;
  return true;
}

void write_cone_data(IniFile& file, const ConeData& data) {
  auto put = [&](const char* key, const QString& value) {
    file.WriteString(section(), QString::fromLatin1(key), value);
  };
  put(kConeDataKeys[0].key, data.*kConeDataKeys[0].text);
  put(kConeTypeKey, QString::fromLatin1(data.half_cone ? kHalfConeValue : kFullConeValue));
  for (auto k = std::next(std::begin(kConeDataKeys)); k != std::end(kConeDataKeys); ++k)
    put(k->key, data.*k->text);
}

double sheet_size_value(const QString& text, const QLocale& locale) {
  bool ok = false;
  double v = locale.toDouble(text.trimmed(), &ok);
  if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok && std::isfinite(v) ? v : 0;
}

QString window_only_setting(const QString& path) {
  const IniFile ini(path);
  auto get = [&](const char* key) {
    return ini.ReadString(section(), QString::fromLatin1(key), QString()).trimmed();
  };
  auto beyond = [](const QString& value, const char* plain) {
    return !value.isEmpty() && value.compare(QLatin1String(plain), Qt::CaseInsensitive) != 0;
  };
  const struct {
    const char* key;
    const char* plain;  // the value that says nothing more
    const char* what;
  } settings[] = {{"Thickness", "0", "a plate thickness"},
                  {"WeldGap", "0", "a weld gap"},
                  {"Pieces", "1", "a cone in pieces"},
                  {"FitPieces", "0", "pieces fitted to the sheet"},
                  {"Nesting", "Rows", "the best nesting"}};
  for (const auto& s : settings)
    if (beyond(get(s.key), s.plain))
      return QString::fromLatin1(s.what) + QStringLiteral(" (") + QString::fromLatin1(s.key) +
             QLatin1Char(')');
  return QString();
}
