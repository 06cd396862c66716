// libFuzzer target for the DXF reader: any bytes read without fault into sound elements, and
// what was read is written and read back as as many elements.
#include <cstdlib>
#include <sstream>

#include "cad/model/CadFiles.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBytes bytes(data, size);
  std::istream in(&bytes);
  TElements elements;
  TSettings settings;
  if (!ReadDxf(in, elements, settings, TAlphaColors::Black)) std::abort();
  CheckElements(elements);

  std::stringstream file;
  if (!WriteDxf(file, elements, settings)) std::abort();
  TElements back;
  TSettings settings2;
  if (!ReadDxf(file, back, settings2, TAlphaColors::Black)) std::abort();
  if (back.Count() != elements.Count()) std::abort();
  return 0;
}
