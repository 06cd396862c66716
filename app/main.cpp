// Taper Lay: program entry.
#include <QApplication>

#include "app/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Taperlay"));
  QApplication::setOrganizationName(QStringLiteral("Kestra Software"));
  TMainForm form;
  form.show();
  return app.exec();
}
