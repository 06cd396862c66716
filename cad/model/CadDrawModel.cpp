// TCadDrawModel: owned objects, canvas properties, paint-mode selection and the view events.
#include "cad/model/CadDrawModel.h"

#include <cmath>

namespace {
constexpr int32_t kMinCadType = code(CadFileType::Cdl);
constexpr int32_t kMaxCadType = code(CadFileType::Iges);
// Paint modes 10 to 100 paint layer mode - 9 alone.
constexpr int32_t kLayerModeOffset = code(PaintMode::FirstLayer) - 1;
}  // namespace

// The element collection and the chain are both constructed with this model passed to them.
TCadDrawModel::TCadDrawModel()
    : FSettings(std::make_unique<TSettings>()),
      FElements(std::make_unique<TElements>(this)),
      FElementChain(std::make_unique<TElementChain>(this)) {}

TCadDrawModel::~TCadDrawModel() = default;

// Since null is ignored, FSettings is never null after construction.
void TCadDrawModel::SetCadSettings(std::unique_ptr<TSettings> Value) {
  if (Value) FSettings = std::move(Value);
}

void TCadDrawModel::SetMousePan(bool Value) {
  FSettings->mouse_pan = Value;
  Redraw();
}

void TCadDrawModel::SetShowAxis(bool Value) {
  FSettings->draw_axis_flag = Value;
  Redraw();
}

void TCadDrawModel::SetCadType(int32_t Value) {
  // For example, 7 is stored as CDL.
  FSettings->cad_type = (Value < kMinCadType || Value > kMaxCadType) ? kMinCadType : Value;
}

void TCadDrawModel::SetBackgroundColor(TAlphaColor Value) {
  FBackgroundColor = Value;
  Redraw();
}

bool TCadDrawModel::PaintModeSelects(int32_t Mode, const TElement& Element) const {
  // Deleted elements are excluded before any mode is tested.
  if (Element.Deleted()) return false;
  const int32_t layer = Element.Layer();
  switch (static_cast<PaintMode>(Mode)) {
    case PaintMode::All: return true;
    case PaintMode::VisibleLayers:
    case PaintMode::Preview: return FSettings->LayerVisible(layer);
    case PaintMode::GroupMembers: return Element.Highlight() == code(HighlightState::Group);
    case PaintMode::GroupCopies: return Element.Highlight() == code(HighlightState::Copy);
    default:
      // The mode maps to a single layer: mode 12 selects layer 3.
      return Mode >= code(PaintMode::FirstLayer) && Mode <= code(PaintMode::LastLayer) &&
             layer == Mode - kLayerModeOffset;
  }
}

void TCadDrawModel::DoZoom() {
  const int32_t w = FSettings->current_plot_window;
  // Nothing is reported without a handler or while the active window is not valid. Otherwise the
  // handler gets that window's view height and centre.
  if (!OnZoom || !ValidPlotWindow(w)) return;
  OnZoom(*this, FSettings->view_height[w], FSettings->screen_center_x[w],
         FSettings->screen_center_y[w]);
}

void TCadDrawModel::DoChangeView() {
  if (OnChangeView) OnChangeView(*this, view());
}

float TCadDrawModel::PictureScale() const {
  const float s = ScreenScale();
  // NaN, infinite, zero or negative screen scales all give 1.
  return (std::isfinite(s) && s > 0) ? s : 1.0f;
}
