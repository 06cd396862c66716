// Open and save dialogs driven by filters of the form "Text (*.ext)|*.ext|...".
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// "ConeFiles (*.cone)|*.cone|All Files (*.*)|*.*" -> "ConeFiles (*.cone);;All Files (*.*)".
// A description without its patterns in brackets gets them appended.
QString qt_file_filter(const QString& filter);

// Runs Qt's own modal file dialog (named object_name, so that callers and tests can find it)
// in folder with no file name preset; returns the chosen file or an empty text on cancel.
QString choose_file_to_save(QWidget* parent, const QString& object_name, const QString& filter,
                            const QString& default_ext, const QString& folder);
QString choose_file_to_open(QWidget* parent, const QString& object_name, const QString& filter,
                            const QString& default_ext, const QString& folder);
