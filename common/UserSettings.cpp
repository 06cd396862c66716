// The user files folder and the settings both programs follow.
#include "common/UserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>

#include "common/IniFile.h"

namespace {

// cleanPath folds "..", doubled and trailing slashes, then exactly one '/' is added:
// "/opt/app/bin/../share/kestra/Taperlay" becomes "/opt/app/share/kestra/Taperlay/".
QString with_slash(QString dir) {
  dir = QDir::cleanPath(QDir::fromNativeSeparators(dir));
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

}  // namespace

QString find_user_files_folder(const QString& company, const QString& product,
                               const QString& company_folder, const QString& program_folder) {
  // The company only named a registry key on Windows; folders here need just the folder names.
  Q_UNUSED(company);
  const QString program =
      program_folder.isEmpty() ? QCoreApplication::applicationDirPath() : program_folder;
  // The leading '/' lets each base be joined as it is: "/usr/share" gives
  // "/usr/share/kestra/Taperlay".
  const QString tail = QLatin1Char('/') + company_folder + QLatin1Char('/') + product;

  QStringList candidates;
  const QString chosen = qEnvironmentVariable(kUserFilesVariable);
  // An unset or empty variable is skipped. A value that is not an existing folder falls through to
  // the later candidates.
  if (!chosen.isEmpty()) candidates << chosen;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    candidates << data + tail;
  candidates << program + QStringLiteral("/../share") + tail;

  // The first existing folder in list order wins. absoluteFilePath resolves a relative variable
  // against the current directory.
  for (const QString& c : candidates)
    if (QFileInfo(c).isDir()) return with_slash(QFileInfo(c).absoluteFilePath());
  // The fallback is not checked for existence.
  return with_slash(program);
}

QString user_files_folder() {
  return find_user_files_folder(QString::fromUtf8(kCompanyName), QString::fromUtf8(kProductFolder),
                                QString::fromUtf8(kCompanyFolder));
}

bool metric_units_value(const QString& units) {
  const QString u = units.trimmed().toLower();
  // An empty or missing value counts as metric.
  return !(u == QLatin1String("inch") || u == QLatin1String("in") || u == QLatin1String("inches"));
}

LayoutSettings read_layout_settings(const QString& ini_path) {
  const IniFile ini(ini_path);
  const QString section = QString::fromLatin1(kSettingsSection);
  LayoutSettings s;
  s.metric_units = metric_units_value(ini.ReadString(section, QStringLiteral("Units"), QString()));
  bool ok = false;
  // QLocale::c() parses "7.85" whatever the user's locale. "7,85" fails, as do NaN, infinity, zero
  // and negatives, and each leaves the default density in place.
  const double density =
      QLocale::c().toDouble(ini.ReadString(section, QStringLiteral("Density"), QString()), &ok);
  if (ok && std::isfinite(density) && density > 0) s.density = density;
  return s;
}
