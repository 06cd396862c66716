// taperlay-cli: program entry.
#include <QGuiApplication>
#include <csignal>
#include <iostream>

#include "cli/CliRun.h"

namespace {

// Qt's notes on the desktop's folders (an unset XDG_RUNTIME_DIR under cron, say) have no
// bearing on what the command line writes; everything else Qt says goes on to standard error.
QtMessageHandler qt_handler = nullptr;
void quiet_about_folders(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("QStandardPaths: "))) return;
  qt_handler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit makes a write fail with its reason instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The arguments are taken before Qt sees them: Qt would take some of them for itself
  // (a part number "-reverse", say).
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  // The report is painted with QtGui's painter onto a PDF file: no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qt_handler = qInstallMessageHandler(quiet_about_folders);
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Taperlay"));
  QGuiApplication::setOrganizationName(QStringLiteral("Kestra Software"));
  return run_cli(args, std::cout, std::cerr);
}
