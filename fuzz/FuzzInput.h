// The fuzzer's bytes as an input stream, read in place, and the checks shared by the reader
// targets.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <streambuf>

#include "geom/CadElements.h"

class TFuzzBytes : public std::streambuf {
 public:
  TFuzzBytes(const uint8_t* Data, size_t Size) {
    // The stream only reads; the bytes are never written through it.
    char* p = const_cast<char*>(reinterpret_cast<const char*>(Data));
    setg(p, p, p + Size);
  }
};

// Elements that enter the drawing have finite coordinates and a layer of 1 to 254.
inline void CheckElements(const TElements& Elements) {
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    for (int32_t k = 1; k <= 6; ++k)
      if (!std::isfinite(e.Coord(k))) std::abort();
    if (e.Layer() < 1 || e.Layer() > 254) std::abort();
  }
}
