// libFuzzer target for the expression evaluator: any bytes, read as UTF-8 and
// as UTF-16 code units, give a known kind and a finite value (0 unless valid).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "parser/mcparser.h"

namespace {

void Check(double value, uint16_t kind) {
  if (!std::isfinite(value)) std::abort();
  if (kind != kParseSyntaxError && kind != kParseOk && kind != kParseArithmeticError &&
      kind != kParseEmpty)
    std::abort();
  if (kind != kParseOk && value != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  uint16_t kind = 99;
  double value = ParseExpression(narrow, kind);
  Check(value, kind);
  if (ParseExpressionValue(narrow) != value) std::abort();

  // Little-endian code-unit pairs; an odd last byte stands alone.
  std::u16string wide;
  wide.reserve(size / 2 + 1);
  for (size_t i = 0; i < size; i += 2)
    wide += static_cast<char16_t>(data[i] | (i + 1 < size ? data[i + 1] << 8 : 0));
  kind = 99;
  value = ParseExpression(wide, kind);
  Check(value, kind);
  return 0;
}
