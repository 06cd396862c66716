// libFuzzer target for the CDL reader: any bytes read without fault into sound elements, and
// what was read is written and read back without fault.
#include <cstdlib>
#include <sstream>

#include "cad/model/CadFiles.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBytes bytes(data, size);
  std::istream in(&bytes);
  TElements elements;
  TSettings settings;
  if (!ReadCdl(in, elements, settings, TAlphaColors::Black)) std::abort();
  CheckElements(elements);

  // Radii rounded to four decimals may fall to 0, which the reader skips: no count here.
  std::stringstream file;
  if (!WriteCdl(file, elements, settings)) std::abort();
  TElements back;
  if (!ReadCdl(file, back, settings, TAlphaColors::Black)) std::abort();
  CheckElements(back);
  return 0;
}
