// Printing at the size painted (CUPS job options).
#include "app/platform/PrintScaling.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QVariant>

namespace {

// The print engine property that carries CUPS job options as name/value pairs.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options are a flat list of name, value, name, value. The loop walks the pairs and replaces
// the value of the first matching name. When no name matches, a new pair is appended.
void set_option(QStringList& options, const QString& name, const QString& value) {
  for (qsizetype i = 0; i + 1 < options.size(); i += 2)
    if (options[i] == name) {
      options[i + 1] = value;
      return;
    }
  options << name << value;
}

}  // namespace

QStringList actual_size_options(QStringList options) {
  // An unpaired trailing name is dropped so that appended pairs stay aligned. For example,
  // {"a","1","b"} becomes {"a","1"} before the four options are set.
  if (options.size() % 2) options.removeLast();
  set_option(options, QStringLiteral("fit-to-page"), QStringLiteral("false"));
  set_option(options, QStringLiteral("print-scaling"), QStringLiteral("none"));
  set_option(options, QStringLiteral("scaling"), QStringLiteral("100"));
  set_option(options, QStringLiteral("number-up"), QStringLiteral("1"));
  return options;
}

void force_actual_size(QPrinter& printer) {
  // Only native-format printers that have an engine are changed. PDF output returns here
  // untouched.
  if (printer.outputFormat() != QPrinter::NativeFormat || !printer.printEngine()) return;
  QPrintEngine* engine = printer.printEngine();
  engine->setProperty(kCupsOptions,
                      actual_size_options(engine->property(kCupsOptions).toStringList()));
}
