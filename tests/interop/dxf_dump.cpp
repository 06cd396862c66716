// Prints the elements a CAD file reader makes of a file, one line each, for the interop checks.
#include <cstdio>
#include <string>

#include "cad/model/CadFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: taperlay_cad_dump <file.dxf|file.cdl|file.igs>\n");
    return 2;
  }
  const std::string file = argv[1];
  const std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : std::string();
  TElements elements;
  TSettings settings;
  std::string error;
  constexpr TAlphaColor kBackground = TAlphaColors::Black;
  const bool ok = ext == ".igs"   ? ReadIges(file, elements, settings, &error)
                  : ext == ".cdl" ? ReadCdl(file, elements, settings, kBackground, &error)
                                  : ReadDxf(file, elements, settings, kBackground, &error);
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  // Etype, colour, layer, linetype, view, c1 to c6.
  for (int32_t i = 0; i < elements.Count(); ++i) {
    const TElement& e = elements[i];
    std::printf("%d %08X %d %d %d", e.Etype(), e.LineColor(), e.Layer(), e.linetype(), e.view());
    for (int32_t k = 1; k <= 6; ++k) std::printf(" %.17g", e.Coord(k));
    std::printf("\n");
  }
  return 0;
}
