// The integer codes of the canvas, each in one enum. Every value is the exact integer that
// the public interface (TCadDraw, TCadCalc, TSettings) and the files carry; code() turns a
// value into that integer at the seam, and the typed names are used everywhere inside.
#pragma once

#include <cstdint>
#include <type_traits>

// Element types. Written into CDL files as they stand.
enum class ElementType : int32_t {
  Empty = 0,
  Point = 1,
  Line = 2,
  Arc = 3,
  Circle = 4,
  Text = 5,
  Arrow = 6,
  Leader = 7,
  Witness = 9,
  Image = 10,
  Ellipse = 12,
  Rectangle = 13,
  Candle = 15,
};

// Linetypes. 1 to 4 are the stroke patterns (0 draws as 1); 21 to 24 draw as 1 to 4 and
// are written as 1 to 4. 10 and 20 draw as 1 and 2 but do not count for the extents: an
// element made with them is stored with 1 or 2. Written into CDL files as they stand.
enum class Linetype : int32_t {
  Default = 0,
  Solid = 1,
  Dashed = 2,
  DashDot = 3,
  DashDotDot = 4,
  SolidNoExtents = 10,
  DashedNoExtents = 20,
  Result = 21,  // the result drawing of the application: drawn and written as Solid
};
inline constexpr int32_t kLinetypeAlias = 20;  // 21 to 24 are 1 to 4 plus this

// The plane an element lies in (the element's view). Written into CDL and derived from
// DXF extrusion directions.
enum class ElementView : int32_t {
  Top = 1,       // (0, 0, 1)
  Front = 2,     // (0, -1, 0)
  Back = 3,      // (0, 1, 0)
  Mirrored = 4,  // (0, 0, -1): mirrored into Top when made
  PlusX = 5,     // (1, 0, 0): no plane in the settings, not drawn
  MinusX = 6,    // (-1, 0, 0): likewise
  Filled = 100,  // rectangles: filled with their fill colour
};

// Which elements a repaint paints (TCadDrawModel::PaintModeSelects).
enum class PaintMode : int32_t {
  All = 0,
  VisibleLayers = 1,
  GroupMembers = 2,
  GroupCopies = 3,
  Preview = 4,      // visible layers, the first kPreviewElementCount only
  FirstLayer = 10,  // 10 to 100: layer mode - 9 alone
  LastLayer = 100,
};

// The file formats of SaveToFile and LoadFromFile (TSettings::cad_type, stored in ini files).
enum class CadFileType : int32_t { Cdl = 1, Dxf = 2, Iges = 3 };

// Pick filter codes as TSettings::pick_filter stores them (TDFilter names six of them).
enum class PickFilterCode : int32_t {
  All = 0,
  Points = 1,
  Lines = 2,
  Arcs = 3,
  Texts = 5,
  Arrows = 6,
  LinesArcs = 8,
  PointsLines = 10,
  PointsArcs = 11,
};

// Highlight states of an element (TElement::Highlight).
enum class HighlightState : int32_t {
  Normal = 0,
  Picked = 1,
  Group = 2,
  Erasing = 3,
  Copy = 5,
  User = 7,
  Chain = 8,
};

// The integer a code stands for at the public interface and in the files.
template <class Code>
constexpr std::underlying_type_t<Code> code(Code c) {
  return static_cast<std::underlying_type_t<Code>>(c);
}
