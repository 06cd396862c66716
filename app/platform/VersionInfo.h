// TEPInfoExe: reads the version information that the build embeds in the program.
#pragma once

#include <QString>

class TEPInfoExe {
 public:
  TEPInfoExe();

  const QString& LangId() const { return FLangId; }
  void SetLangId(const QString& v) { FLangId = v; }
  const QString& ExeName() const { return FExeName; }
  void SetExeName(const QString& v) { FExeName = v; }

  const QString& CompanyName() const { return FCompanyName; }
  const QString& FileDescription() const { return FFileDescription; }
  const QString& FileVersion() const { return FFileVersion; }
  const QString& InternalName() const { return FInternalName; }
  const QString& LegalCopyright() const { return FLegalCopyright; }
  const QString& LegalTradeMarks() const { return FLegalTradeMarks; }
  const QString& OriginalFilename() const { return FOriginalFilename; }
  const QString& ProductName() const { return FProductName; }
  const QString& ProductVersion() const { return FProductVersion; }
  const QString& Comments() const { return FComments; }
  const QString& LastCompiledTime() const { return FLastCompiledTime; }

  // Fills the results when ExeName is this program (its file name alone or its path);
  // any other file has no version information and leaves them as they were.
  void Execute();

 private:
  QString FLangId, FExeName;
  QString FCompanyName, FFileDescription, FFileVersion, FInternalName, FLegalCopyright,
      FLegalTradeMarks, FOriginalFilename, FProductName, FProductVersion, FComments,
      FLastCompiledTime;
};
