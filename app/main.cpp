// Taper Lay: program entry.
#include <QApplication>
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
  return app.exec();
}
