// Printing at the size painted: the print system must not fit, scale or gather pages.
#pragma once

#include <QStringList>

class QPrinter;

// The CUPS job options (name, value, name, value ...) with fitting to the page and scaling
// turned off and one page per sheet; other options stay as they were.
QStringList actual_size_options(QStringList options);

// Sets those options on a printer that prints through the print system; a printer that
// writes a PDF file prints at the size painted anyway.
void force_actual_size(QPrinter& printer);
