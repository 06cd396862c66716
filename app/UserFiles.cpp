// Product information and the user files folder lookup.
#include "app/UserFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/platform/VersionInfo.h"

namespace {

// A function-local static, built on first use and kept to program end. product_info reads it, and
// setup_product_info fills it.
ProductInfo& kept_product_info() {
  static ProductInfo info;
  return info;
}

}  // namespace

const ProductInfo& product_info() { return kept_product_info(); }

QString setup_product_info() {
  TEPInfoExe info;
  info.SetExeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  info.Execute();
  ProductInfo& kept = kept_product_info();
  kept.file_version = info.FileVersion();
  // An empty version field falls back to the built-in name or address. The Comments field serves
  // as the web address.
  kept.product_name =
      info.ProductName().isEmpty() ? QString::fromUtf8(kDefaultProductName) : info.ProductName();
  kept.web_address =
      info.Comments().isEmpty() ? QString::fromUtf8(kMakerWebAddress) : info.Comments();
  kept.version_prefix = kept.file_version.left(3);
  return user_files_folder();
}
