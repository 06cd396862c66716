// Product information kept for the program's lifetime and the user files folder lookup.
#pragma once

#include <QString>

// Filled by setup_product_info.
struct ProductInfo {
  QString file_version;
  QString version_prefix;  // the first three characters of the file version
  QString product_name;
  QString web_address;
};
const ProductInfo& product_info();

inline constexpr char kDefaultProductName[] = "Taper Lay";
inline constexpr char kMakerWebAddress[] = "https://www.kestrasoftware.com";
// Names the user-files lookup is made with.
inline constexpr char kCompanyName[] = "Kestra Software";
inline constexpr char kProductFolder[] = "Taperlay";
inline constexpr char kCompanyFolder[] = "kestra";
// Names the user files folder outright when set to an existing folder.
inline constexpr char kUserFilesVariable[] = "TAPERLAY_USER_FILES";

// Reads the program's version information, keeps the product values and returns
// the user files folder (settings, language files, help, file dialogs), ending in '/'.
QString setup_product_info();

// The first existing folder of: $TAPERLAY_USER_FILES; each shared data folder of the
// desktop + company_folder/product; program folder/../share/company_folder/product.
// Otherwise the program folder. The result ends in '/'. An empty program_folder means
// the folder of the running program.
QString find_user_files_folder(const QString& company, const QString& product,
                               const QString& company_folder,
                               const QString& program_folder = QString());
