// libFuzzer target for the DXF reader: any bytes read without fault into sound elements, and
// what was read is written and read back as as many elements.
#include <cstdlib>
#include <sstream>
#include <string>

#include "cad/model/CadFiles.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBytes bytes(data, size);
  std::istream in(&bytes);
  TElements elements;
  TSettings settings;
  // Inserts that nest too deep or make too much refuse a file with a reason; nothing else may.
  std::string why;
  if (!ReadDxf(in, elements, settings, TAlphaColors::Black, &why) && why.empty()) std::abort();
  CheckElements(elements);

  std::stringstream file;
  if (!WriteDxf(file, elements, settings)) std::abort();
  TElements back;
  TSettings settings2;
  if (!ReadDxf(file, back, settings2, TAlphaColors::Black)) std::abort();
  if (back.Count() != elements.Count()) std::abort();
  return 0;
}
