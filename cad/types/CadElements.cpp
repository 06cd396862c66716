// Drawing model: element data, the element collection and the chain.
#include "CadElements.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Coordinates are numbered 1 to 6 to callers and stored from 0 in FCoords.
constexpr int32_t kFirstCoord = 1;
constexpr int32_t kLastCoord = 6;

// Ends the drawing pass also when a primitive throws.
class TDrawPass {
 public:
  // BeginDraw runs in the constructor and EndDraw in the destructor, so they pair up even when a
  // drawing call throws. Copying is deleted so that EndDraw runs only once.
  explicit TDrawPass(ICadCanvas& Canvas) : FCanvas(Canvas) { FCanvas.BeginDraw(); }
  ~TDrawPass() { FCanvas.EndDraw(); }
  TDrawPass(const TDrawPass&) = delete;
  TDrawPass& operator=(const TDrawPass&) = delete;

 private:
  ICadCanvas& FCanvas;
};

// The canvas takes single precision; a double beyond its range would not convert.
float ToSingle(double v) {
  // Infinities clamp to the float range; NaN fails both comparisons and is cast unchanged.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(v > kMax ? kMax : v < -kMax ? -kMax : v);
}

[[noreturn]] void IndexError(int32_t Index, int32_t Count) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(Index) +
                          "); element list has " + std::to_string(Count) + " items");
}

}  // namespace

// Copies the fields below into this element; its owner, FID and FIndex stay those of the target.
void TElement::Assign(const TElement& Source) {
  Fetype = Source.Fetype;
  FLineColor = Source.FLineColor;
  FFillColor = Source.FFillColor;
  Flinetype = Source.Flinetype;
  Fview = Source.Fview;
  Flayer = Source.Flayer;
  Fhighlight = Source.Fhighlight;
  Fdeleted = Source.Fdeleted;
  Fdeletenumber = Source.Fdeletenumber;
  FTag = Source.FTag;
  FCoords = Source.FCoords;
}

double TElement::Coord(int32_t Index) const {
  // An index outside 1..6 reads 0 here, and SetCoord ignores it.
  if (Index < kFirstCoord || Index > kLastCoord) return 0;
  return FCoords[static_cast<size_t>(Index - kFirstCoord)];
}

void TElement::SetCoord(int32_t Index, double C) {
  if (Index < kFirstCoord || Index > kLastCoord) return;
  FCoords[static_cast<size_t>(Index - kFirstCoord)] = C;
}

void TElement::Draw() const {
  // Nothing is drawn for a deleted element, for an element without a collection, or when the
  // collection has no canvas.
  if (Fdeleted || FElements == nullptr) return;
  ICadCanvas* canvas = FElements->GetCaddraw();
  if (canvas == nullptr) return;

  TAlphaColor color = FLineColor;
  // Highlight colours apply only when not drawing for the clipboard. Erasing paints in the
  // background colour so the element disappears.
  if (!canvas->ClipboardOn()) {
    switch (Fhighlight) {
      case kHighlightPicked:
      case kHighlightChain: color = TAlphaColors::Yellow; break;
      case kHighlightGroup: color = TAlphaColors::Red; break;
      case kHighlightErasing: color = canvas->BackgroundColor(); break;
      case kHighlightCopy: color = TAlphaColors::Fuchsia; break;
      case kHighlightUser: color = kHighlightUserColor; break;
      default: break;
    }
  }

  const auto c = [this](int32_t i) { return ToSingle(Coord(i)); };
  TDrawPass pass(*canvas);
  switch (Fetype) {
    case kEtypePoint: canvas->DrawPoint2(c(1), c(2), c(3), color); break;
    case kEtypeLine:
      // A line the canvas cannot draw must not stop the caller's update.
      try {
        canvas->DrawLine2(c(1), c(2), c(3), c(4), c(5), c(6), color, Flinetype);
      } catch (...) {
      }
      break;
    case kEtypeArc:
      canvas->DrawArc2(c(1), c(2), c(3), c(4), c(5), c(6), color, Flinetype, Fview);
      break;
    case kEtypeCircle: canvas->drawcircle2(c(1), c(2), c(3), c(4), color, Flinetype, Fview); break;
    case kEtypeText:
      // Text, ellipse and rectangle take FLineColor, not the highlight colour chosen above.
      canvas->drawtext(c(1), c(2), c(3), c(4), FLineColor, Flinetype, Fview, FText);
      break;
    case kEtypeImage:
      // The image handle is carried in the fill colour field.
      canvas->drawimage(c(1), c(2), c(3), c(4), static_cast<intptr_t>(FFillColor));
      break;
    case kEtypeEllipse:
      // The x passed is Coord(1) minus half of Coord(4); for example, 10 and 4 give 8.
      canvas->drawellipse(ToSingle(Coord(1) - Coord(4) / 2), c(2), c(5), c(6), FLineColor,
                          Flinetype, Fview);
      break;
    case kEtypeRectangle: {
      constexpr int32_t kFilledView = 100;
      canvas->DrawRectangle(c(1), c(2), c(4), c(5), FLineColor, FFillColor, Flinetype, kFilledView);
      break;
    }
    case kEtypeCandle:
      // The highlight field is passed in as the candle width.
      canvas->DrawCandle(c(1), static_cast<float>(Fhighlight), c(2), c(3), c(4), c(5), FFillColor);
      break;
    default: break;
  }
}

// Items are rebuilt through Add, so each copy gets a fresh ID from this collection's FNextID and
// its own index.
void TElements::Assign(const TElements& Source) {
  if (&Source == this) return;
  FElement = Source.FElement;
  FChanged = Source.FChanged;
  FTag = Source.FTag;
  Clear();
  FItems.reserve(Source.FItems.size());
  for (const auto& item : Source.FItems) Add().Assign(*item);
}

TElement& TElements::Add() { return Place(Count()); }

TElement& TElements::Insert(int32_t Index) {
  // An index outside 0..Count() appends instead of failing.
  if (Index < 0 || Index > Count()) Index = Count();
  return Place(Index);
}

TElement& TElements::Place(int32_t Index) {
  auto item = std::make_unique<TElement>(this);
  item->FID = FNextID++;
  // The reference is taken before the pointer moves into the list; every index from Index onward
  // is then renumbered.
  TElement& added = *item;
  FItems.insert(FItems.begin() + Index, std::move(item));
  Renumber(static_cast<size_t>(Index));
  return added;
}

void TElements::Renumber(size_t From) {
  for (size_t i = From; i < FItems.size(); ++i) FItems[i]->FIndex = static_cast<int32_t>(i);
}

void TElements::Delete(int32_t Index) {
  // An out-of-range index throws std::out_of_range, with the index and the count in the message.
  if (Index < 0 || Index >= Count()) IndexError(Index, Count());
  FItems.erase(FItems.begin() + Index);
  Renumber(static_cast<size_t>(Index));
}

void TElements::Clear() { FItems.clear(); }

TElement* TElements::FindItemID(int32_t ID) const {
  // A linear search by ID; it returns nullptr when no item has that ID.
  for (const auto& item : FItems)
    if (item->FID == ID) return item.get();
  return nullptr;
}

TElement& TElements::GetElement(int32_t Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index, Count());
  return *FItems[static_cast<size_t>(Index)];
}

void TElements::SetElement(int32_t Index, const TElement& Value) {
  GetElement(Index).Assign(Value);
}

void TElements::Draw() const {
  for (const auto& item : FItems) item->Draw();
}

void TElements::ClearDeleted() {
  // Flagged items are erased and every index is renumbered from 0; IDs keep their values.
  std::erase_if(FItems, [](const std::unique_ptr<TElement>& item) { return item->Fdeleted; });
  Renumber(0);
}

void TElements::UndeleteLast() {
  // FHighestDeleteNumber is used as a list position. The item there loses its deleted flag if that
  // position lies within the list, and the number counts down by one either way. At 0 or below
  // nothing happens.
  if (FHighestDeleteNumber <= 0) return;
  if (FHighestDeleteNumber < Count())
    FItems[static_cast<size_t>(FHighestDeleteNumber)]->Fdeleted = false;
  --FHighestDeleteNumber;
}

void TElementChain::Assign(const TElements& Source) {
  const auto* chain = dynamic_cast<const TElementChain*>(&Source);
  // A source that is not a chain, or is this chain itself, leaves everything unchanged, base
  // fields included.
  if (chain == nullptr || chain == this) return;
  FStartPoint = chain->FStartPoint;
  FEndPoint = chain->FEndPoint;
  TElements::Assign(Source);
}
