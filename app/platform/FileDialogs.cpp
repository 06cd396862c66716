// File dialogs on Qt's own QFileDialog.
#include "app/platform/FileDialogs.h"

#include <QFileDialog>

// Walks the text in pairs of description and patterns. For example, "Cone
// (*.cone)|*.cone|Pictures|*.png;*.jpg" gives "Cone (*.cone);;Pictures (*.png *.jpg)".
QString qt_file_filter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString text = parts[i].trimmed();
    // With an odd number of parts, the last description has no patterns.
    const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    // A pair with an empty description is skipped, patterns and all.
    if (text.isEmpty()) continue;
    // Brackets are added only when the description does not already end in ')' and there are
    // patterns. Semicolons become spaces, the separator Qt's filter expects.
    if (!text.endsWith(QLatin1Char(')')) && !patterns.isEmpty())
      text += QStringLiteral(" (") + QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) +
              QLatin1Char(')');
    out << text;
  }
  return out.join(QStringLiteral(";;"));
}

namespace {

// Shared by both public functions. Open mode accepts only an existing file, and save mode accepts
// any name.
QString run_dialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& object_name,
                   const QString& filter, const QString& default_ext, const QString& folder) {
  QFileDialog dlg(parent);
  dlg.setObjectName(object_name);
  // Qt's own dialog: it takes the program's style, and tests can answer it.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(mode);
  dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  dlg.setNameFilter(qt_file_filter(filter));
  // The dialog adds default_ext to a typed name that has no suffix.
  dlg.setDefaultSuffix(default_ext);
  dlg.setDirectory(folder);
  if (dlg.exec() != QDialog::Accepted) return QString();
  const QStringList files = dlg.selectedFiles();
  // An empty text means cancelled, or nothing was selected.
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString choose_file_to_save(QWidget* parent, const QString& object_name, const QString& filter,
                            const QString& default_ext, const QString& folder) {
  return run_dialog(parent, QFileDialog::AcceptSave, object_name, filter, default_ext, folder);
}

QString choose_file_to_open(QWidget* parent, const QString& object_name, const QString& filter,
                            const QString& default_ext, const QString& folder) {
  return run_dialog(parent, QFileDialog::AcceptOpen, object_name, filter, default_ext, folder);
}
