// Product information kept for the program's lifetime and the user files folder lookup.
#pragma once

#include <QString>

#include "common/UserSettings.h"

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

// Reads the program's version information, keeps the product values and returns
// the user files folder (settings, language files, help, file dialogs), ending in '/'.
QString setup_product_info();
