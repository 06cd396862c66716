// Writing a file whole or not at all.
#pragma once

#include <QString>
#include <functional>

class QIODevice;

// Writes `path` through `write`: beside it first, put in its place when whole, so that a
// failure leaves a file that was there as it was. Refuses a path that is not a regular file or
// a write-protected file. `write` returns false when it failed, with the reason in its second
// argument or, left empty, the device's own.
bool replace_file(const QString& path, const std::function<bool(QIODevice&, QString&)>& write,
                  QString& error);
