// Saving the drawings.
#include "cone/SaveDrawing.h"

namespace {

// Hides a layer of a canvas for as long as it lives.
class HiddenLayer {
 public:
  // Makes the layer invisible on construction and visible again on destruction, whatever it was
  // before; copying is deleted so the layer is shown again just once.
  HiddenLayer(TCadDrawModel& canvas, int32_t layer)
      : settings_(canvas.CadSettings()), layer_(static_cast<size_t>(layer)) {
    settings_.visible_layer[layer_] = false;
  }
  ~HiddenLayer() { settings_.visible_layer[layer_] = true; }
  HiddenLayer(const HiddenLayer&) = delete;
  HiddenLayer& operator=(const HiddenLayer&) = delete;

 private:
  TSettings& settings_;
  size_t layer_;
};

}  // namespace

void declare_units(TCadDrawModel& canvas, bool metric) {
  canvas.CadSettings().metric_machine = metric;
  canvas.CadSettings().dxf_header = true;
}

bool save_drawing(TCadDrawModel& canvas, DrawingCanvas which, CadFileType type,
                  const std::string& path, std::string& error) {
  canvas.SetCadType(code(type));
  if (which != DrawingCanvas::Result) return canvas.SaveToFile(path, &error);
  // Hidden only for this call: the destructor shows the dimensions again when the function
  // returns, whether or not the file was written.
  HiddenLayer dimensions(canvas, kDimensionLayer);
  return canvas.SaveToFile(path, &error);
}
