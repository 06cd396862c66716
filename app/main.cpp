// Taper Lay: program entry.
#include <QApplication>
#include <QTimer>
#include <csignal>

#include "app/MainForm.h"

int main(int argc, char** argv) {
  // A file size limit makes a write fail with its reason instead of ending the program,
  // so a save that does not fit is reported and nothing typed is lost.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Taperlay"));
  QApplication::setOrganizationName(QStringLiteral("Kestra Software"));
  TMainForm form;
  form.show();
  // `taperlay FILE.cone` (a double click in the file manager): the file is opened and
  // calculated once the window is up, so that a message about it stands over the window.
  const QString file = TMainForm::data_file_argument(QApplication::arguments().mid(1));
  if (!file.isEmpty()) QTimer::singleShot(0, &form, [&form, file] { form.open_data_file(file); });
  return app.exec();
}
