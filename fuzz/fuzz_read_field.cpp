// libFuzzer target for the record field reader: the first byte picks the format and the field,
// the rest is the line; every field reads a finite number, the same split once or each time.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "cad/model/CadFileCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t cad_type = data[0] % 4;
  const int32_t index = static_cast<int32_t>(data[0] / 4 % 26) - 1;
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  const double v = ReadField(line, index, cad_type);
  if (!std::isfinite(v)) std::abort();
  TCadFields fields;
  fields.Parse(line, cad_type);
  if (fields.Field(index) != v) std::abort();
  if (!std::isfinite(ReadValue(line))) std::abort();
  (void)ReadCodeNumber(line);
  return 0;
}
