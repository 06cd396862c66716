// User files folder lookup.
#include "UserFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString setup_product_info() {
  QString dir = qEnvironmentVariable("TAPERLAY_USER_FILES");
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QCoreApplication::applicationDirPath();
  dir = QDir::fromNativeSeparators(dir);
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}
