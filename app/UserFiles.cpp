// Product information and the user files folder lookup.
#include "app/UserFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "app/platform/VersionInfo.h"

namespace {

ProductInfo& kept_product_info() {
  static ProductInfo info;
  return info;
}

QString with_slash(QString dir) {
  dir = QDir::cleanPath(QDir::fromNativeSeparators(dir));
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

}  // namespace

const ProductInfo& product_info() { return kept_product_info(); }

QString setup_product_info() {
  TEPInfoExe info;
  info.SetExeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  info.Execute();
  ProductInfo& kept = kept_product_info();
  kept.file_version = info.FileVersion();
  kept.product_name =
      info.ProductName().isEmpty() ? QString::fromUtf8(kDefaultProductName) : info.ProductName();
  kept.web_address =
      info.Comments().isEmpty() ? QString::fromUtf8(kMakerWebAddress) : info.Comments();
  kept.version_prefix = kept.file_version.left(3);
  return find_user_files_folder(QString::fromUtf8(kCompanyName), QString::fromUtf8(kProductFolder),
                                QString::fromUtf8(kCompanyFolder));
}

QString find_user_files_folder(const QString& company, const QString& product,
                               const QString& company_folder, const QString& program_folder) {
  // The company only named a registry key on Windows; folders here need just the folder names.
  Q_UNUSED(company);
  const QString program =
      program_folder.isEmpty() ? QCoreApplication::applicationDirPath() : program_folder;
  const QString tail = QLatin1Char('/') + company_folder + QLatin1Char('/') + product;

  QStringList candidates;
  const QString chosen = qEnvironmentVariable(kUserFilesVariable);
  if (!chosen.isEmpty()) candidates << chosen;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    candidates << data + tail;
  candidates << program + QStringLiteral("/../share") + tail;

  for (const QString& c : candidates)
    if (QFileInfo(c).isDir()) return with_slash(QFileInfo(c).absoluteFilePath());
  return with_slash(program);
}
