// Writing a file whole or not at all.
#include "common/FileReplace.h"

#include <QFileInfo>
#include <QSaveFile>

bool replace_file(const QString& path, const std::function<bool(QIODevice&, QString&)>& write,
                  QString& error) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    error = QStringLiteral("It is not a regular file.");
    return false;
  }
  // Tested before QSaveFile, which writes beside the file and renames into its place, and so would
  // replace a write-protected file.
  if (info.exists() && !info.isWritable()) {
    error = QStringLiteral("The file is write-protected.");
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  QString why;
  if (!write(file, why)) {
    // An empty reason from `write` falls back to the device's own error text.
    error = why.isEmpty() ? file.errorString() : why;
    // Discards what was written beside the file, so an existing file stays as it was.
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}
