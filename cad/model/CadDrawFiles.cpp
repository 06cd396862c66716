// TCadDrawModel: SaveToFile and LoadFromFile, which pick the file format by CadType.
#include <filesystem>
#include <system_error>

#include "cad/model/CadDrawModel.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"

// Error is cleared first. An exception from a writer becomes false, with its message as the
// reason.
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
  // When the file is missing, or exists() itself fails, this returns 1 before any setting changes.
  if (!std::filesystem::exists(std::filesystem::path(filename), ec)) return 1;
  TSettings& s = CadSettings();
  s.merge_cad = false;
  s.abort2 = false;
  // The active plot window is put back after the read, whatever the reader leaves in it.
  const int32_t window = s.current_plot_window;
  s.arc_view[1] = TPlaneRecord{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, true};
  for (int32_t v = 2; v <= kPlotWindowCount; ++v) s.arc_view[v].Defined = false;
  bool read = false;
  try {
    switch (s.cad_type) {
      case code(CadFileType::Iges): read = ReadIges(filename, Elements(), s, Error); break;
      case code(CadFileType::Dxf):
        read = ReadDxf(filename, Elements(), s, BackgroundColor(), Error);
        break;
      default:
        // Any other type reads as CDL, so CadType is set to match the format actually read.
        SetCadType(code(CadFileType::Cdl));
        read = ReadCdl(filename, Elements(), s, BackgroundColor(), Error);
        break;
    }
  } catch (const std::exception& e) {
    // read stays false, so this falls through to the failure return with the exception's message
    // kept.
    if (Error) *Error = e.what();
  }
  s.current_plot_window = window;
  // A file that gave nothing (junk, or only entities this reader does not take) is a failed
  // load, not an empty drawing.
  if (!read || Elements().Count() == 0) {
    // A generic reason is given only when the reader supplied none.
    if (Error && Error->empty()) *Error = "Nothing could be read from the file";
    return 1;
  }
  return 0;
}
