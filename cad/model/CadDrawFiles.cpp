// TCadDrawModel: SaveToFile and LoadFromFile, which pick the file format by CadType.
#include <filesystem>
#include <system_error>

#include "cad/model/CadDrawModel.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"

bool TCadDrawModel::SaveToFile(const std::string& filename, std::string* Error) {
  TSettings& s = CadSettings();
  if (Error) Error->clear();
  try {
    switch (s.cad_type) {
      case code(CadFileType::Dxf): return WriteDxf(filename, Elements(), s, Error);
      case code(CadFileType::Iges): return WriteIges(filename, Elements(), s, Error);
      default: return WriteCdl(filename, Elements(), s, Error);
    }
  } catch (const std::exception& e) {
    if (Error) *Error = e.what();
    return false;
  }
}

int32_t TCadDrawModel::LoadFromFile(const std::string& filename, std::string* Error) {
  if (Error) Error->clear();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(filename), ec)) return 1;
  TSettings& s = CadSettings();
  s.merge_cad = false;
  s.abort2 = false;
  const int32_t window = s.current_plot_window;
  s.arc_view[1] = TPlaneRecord{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, true};
  for (int32_t v = 2; v <= kPlotWindowCount; ++v) s.arc_view[v].Defined = false;
  try {
    switch (s.cad_type) {
      case code(CadFileType::Iges): ReadIges(filename, Elements(), s, Error); break;
      case code(CadFileType::Dxf):
        ReadDxf(filename, Elements(), s, BackgroundColor(), Error);
        break;
      default:
        SetCadType(code(CadFileType::Cdl));
        ReadCdl(filename, Elements(), s, BackgroundColor(), Error);
        break;
    }
  } catch (const std::exception& e) {
    if (Error) *Error = e.what();
  }
  s.current_plot_window = window;
  return 0;
}
