// The version information reader over the values generated into VersionResource.h.
#include "app/platform/VersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <utility>

#include "app/platform/VersionResource.h"

namespace {

// Returns false for an empty name or when there is no application instance. A bare file name must
// equal the executable's file name exactly. Any name with '/' or '\' is resolved to its canonical
// path, and a file that does not exist resolves to empty, which gives false.
bool is_this_program(const QString& name) {
  if (name.isEmpty() || !QCoreApplication::instance()) return false;
  const QFileInfo self(QCoreApplication::applicationFilePath());
  if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
    return name == self.fileName();
  const QString path = QFileInfo(name).canonicalFilePath();
  return !path.isEmpty() && path == self.canonicalFilePath();
}

}  // namespace

TEPInfoExe::TEPInfoExe() : FLangId(QStringLiteral("0409")) {}

void TEPInfoExe::Execute() {
  if (!is_this_program(FExeName)) return;
  // The embedded strings are US English; a query in any other language finds none.
  const bool english = FLangId.compare(QLatin1String("0409"), Qt::CaseInsensitive) == 0;
  // Each result field is paired with its embedded text. A null text, as for FLastCompiledTime,
  // always sets the field to empty. FOriginalFilename and FProductVersion are not in the table and
  // so keep their values.
  const std::pair<QString*, const char*> values[] = {
      {&FCompanyName, version_resource::kCompanyName},
      {&FFileDescription, version_resource::kFileDescription},
      {&FFileVersion, version_resource::kFileVersion},
      {&FInternalName, version_resource::kInternalName},
      {&FLegalCopyright, version_resource::kLegalCopyright},
      {&FLegalTradeMarks, version_resource::kLegalTradeMarks},
      {&FProductName, version_resource::kProductName},
      {&FComments, version_resource::kComments},
      {&FLastCompiledTime, nullptr},
  };
  // Any language id other than "0409" (case-insensitive) clears every listed field to an empty
  // string.
  for (const auto& [field, text] : values)
    *field = english && text ? QString::fromUtf8(text) : QString();
}
