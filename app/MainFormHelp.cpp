// TMainForm: "Show Help" and "About".
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "app/AboutBox.h"
#include "app/MainForm.h"

void TMainForm::MenuHelpClick() {
  // app_data_path is joined with no separator, so it must end with one.
  const QString f = app_data_path + QStringLiteral("help/Taperlay.html");
  if (QFileInfo::exists(f))
    QDesktopServices::openUrl(QUrl::fromLocalFile(f));
  else
    show_message(QStringLiteral("Can't Find Help File \n") + f);
}

void TMainForm::MenuAboutClick() { AboutBox->exec(); }
