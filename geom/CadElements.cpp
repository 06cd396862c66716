// Drawing model: element data, the element collection and the chain.
#include "geom/CadElements.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TAPERLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPERLAY_ASAN 1
#endif
#endif
#ifdef TAPERLAY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr int32_t kFirstCoord = 1;
constexpr int32_t kLastCoord = 6;
// Pool blocks start small, so that a canvas with a handful of elements stays small, and
// stop growing where a block would leave the allocator's ordinary heap.
constexpr size_t kFirstBlockSlots = 16;
constexpr size_t kMaxBlockSlots = 1024;

// Free pool slots are poisoned under AddressSanitizer, so that a reference kept to a
// removed element is still reported as a use after free.
void PoisonSlot([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#ifdef TAPERLAY_ASAN
  ASAN_POISON_MEMORY_REGION(p, n);
#endif
}
void UnpoisonSlot([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#ifdef TAPERLAY_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

// Ends the drawing pass also when a primitive throws.
class TDrawPass {
 public:
  explicit TDrawPass(ICadCanvas& Canvas) : FCanvas(Canvas) { FCanvas.BeginDraw(); }
  ~TDrawPass() { FCanvas.EndDraw(); }
  TDrawPass(const TDrawPass&) = delete;
  TDrawPass& operator=(const TDrawPass&) = delete;

 private:
  ICadCanvas& FCanvas;
};

// The canvas takes single precision; a double beyond its range would not convert.
float ToSingle(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(v > kMax ? kMax : v < -kMax ? -kMax : v);
}

[[noreturn]] void IndexError(int32_t Index, int32_t Count) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(Index) +
                          "); element list has " + std::to_string(Count) + " items");
}

}  // namespace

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
  SetTag(Source.Tag());
  FCoords = Source.FCoords;
}

TElement::TExtra& TElement::Extra() {
  if (!FExtra) FExtra = std::make_unique<TExtra>();
  return *FExtra;
}

void TElement::DropEmptyExtra() {
  if (FExtra && FExtra->Tag == 0 && FExtra->Text.empty()) FExtra.reset();
}

void TElement::SetTag(intptr_t Value) {
  if (Value == 0 && !FExtra) return;
  Extra().Tag = Value;
  DropEmptyExtra();
}

const std::string& TElement::text() const {
  static const std::string kNoText;
  return FExtra ? FExtra->Text : kNoText;
}

void TElement::SetText(const std::string& Value) {
  if (Value.empty() && !FExtra) return;
  Extra().Text = Value;
  DropEmptyExtra();
}

double TElement::Coord(int32_t Index) const {
  if (Index < kFirstCoord || Index > kLastCoord) return 0;
  return FCoords[static_cast<size_t>(Index - kFirstCoord)];
}

void TElement::SetCoord(int32_t Index, double C) {
  if (Index < kFirstCoord || Index > kLastCoord) return;
  FCoords[static_cast<size_t>(Index - kFirstCoord)] = C;
}

void TElement::Draw() const {
  if (Fdeleted || FElements == nullptr) return;
  ICadCanvas* canvas = FElements->GetCaddraw();
  if (canvas == nullptr) return;

  TAlphaColor color = FLineColor;
  if (!canvas->ClipboardOn()) {
    switch (Fhighlight) {
      case code(HighlightState::Picked):
      case code(HighlightState::Chain): color = TAlphaColors::Yellow; break;
      case code(HighlightState::Group): color = TAlphaColors::Red; break;
      case code(HighlightState::Erasing): color = canvas->BackgroundColor(); break;
      case code(HighlightState::Copy): color = TAlphaColors::Fuchsia; break;
      case code(HighlightState::User): color = kHighlightUserColor; break;
      default: break;
    }
  }

  const auto c = [this](int32_t i) { return ToSingle(Coord(i)); };
  TDrawPass pass(*canvas);
  switch (Type()) {
    case ElementType::Point: canvas->DrawPoint2(c(1), c(2), c(3), color); break;
    case ElementType::Line:
      // A line the canvas cannot draw must not stop the caller's update.
      try {
        canvas->DrawLine2(c(1), c(2), c(3), c(4), c(5), c(6), color, Flinetype);
      } catch (...) {}
      break;
    case ElementType::Arc:
      canvas->DrawArc2(c(1), c(2), c(3), c(4), c(5), c(6), color, Flinetype, Fview);
      break;
    case ElementType::Circle:
      canvas->drawcircle2(c(1), c(2), c(3), c(4), color, Flinetype, Fview);
      break;
    case ElementType::Text:
      canvas->drawtext(c(1), c(2), c(3), c(4), FLineColor, Flinetype, Fview, text());
      break;
    case ElementType::Image:
      canvas->drawimage(c(1), c(2), c(3), c(4), static_cast<intptr_t>(FFillColor));
      break;
    case ElementType::Ellipse:
      canvas->drawellipse(ToSingle(Coord(1) - Coord(4) / 2), c(2), c(5), c(6), FLineColor,
                          Flinetype, Fview);
      break;
    case ElementType::Rectangle: {
      canvas->DrawRectangle(c(1), c(2), c(4), c(5), FLineColor, FFillColor, Flinetype,
                            code(ElementView::Filled));
      break;
    }
    case ElementType::Candle:
      canvas->DrawCandle(c(1), static_cast<float>(Fhighlight), c(2), c(3), c(4), c(5), FFillColor);
      break;
    default: break;
  }
}

// ---- element storage ----

// Lines and arcs are to take at most 120 heap bytes each, the collection's pointer to them
// included; on 64-bit targets that leaves 104 for the element.
static_assert(sizeof(void*) != 8 || sizeof(TElement) <= 104, "TElement grew");

void TElements::TPool::AddBlock() {
  const size_t size =
      FBlocks.empty() ? kFirstBlockSlots : std::min(2 * FBlocks.back().Size, kMaxBlockSlots);
  TBlock block{std::make_unique_for_overwrite<TSlot[]>(size), size};
  PoisonSlot(block.Slots.get(), size * sizeof(TSlot));
  FBlocks.push_back(std::move(block));
  FUsedInLast = 0;
}

TElement* TElements::TPool::Create(TElements* Owner) {
  void* slot = nullptr;
  if (FFree != nullptr) {
    UnpoisonSlot(FFree, sizeof(TSlot));
    slot = FFree;
    FFree = FFree->Next;
  } else {
    if (FBlocks.empty() || FUsedInLast == FBlocks.back().Size) AddBlock();
    slot = &FBlocks.back().Slots[FUsedInLast++];
    UnpoisonSlot(slot, sizeof(TSlot));
  }
  return ::new (slot) TElement(Owner);
}

void TElements::TPool::Destroy(TElement* Element) {
  Element->~TElement();
  FFree = ::new (static_cast<void*>(Element)) TFreeSlot{FFree};
  PoisonSlot(Element, sizeof(TSlot));
}

void TElements::TPool::Release() {
  for (const TBlock& block : FBlocks) UnpoisonSlot(block.Slots.get(), block.Size * sizeof(TSlot));
  FBlocks.clear();
  FUsedInLast = 0;
  FFree = nullptr;
}

// ---- the collection ----

TElements::~TElements() { Clear(); }

void TElements::Assign(const TElements& Source) {
  if (&Source == this) return;
  FElement = Source.FElement;
  FChanged = Source.FChanged;
  FTag = Source.FTag;
  Clear();
  FItems.reserve(Source.FItems.size());
  for (const TElement* item : Source.FItems) Add().Assign(*item);
}

TElement& TElements::Add() { return Place(Count()); }

TElement& TElements::Insert(int32_t Index) {
  if (Index < 0 || Index > Count()) Index = Count();
  return Place(Index);
}

TElement& TElements::Place(int32_t Index) {
  TElement* item = FPool.Create(this);
  try {
    FItems.insert(FItems.begin() + Index, item);
  } catch (...) {
    FPool.Destroy(item);
    throw;
  }
  item->FID = FNextID++;
  Renumber(static_cast<size_t>(Index));
  return *item;
}

void TElements::Renumber(size_t From) {
  for (size_t i = From; i < FItems.size(); ++i) FItems[i]->FIndex = static_cast<int32_t>(i);
}

void TElements::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) IndexError(Index, Count());
  FPool.Destroy(FItems[static_cast<size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  Renumber(static_cast<size_t>(Index));
}

void TElements::Clear() {
  for (TElement* item : FItems) item->~TElement();
  FItems.clear();
  FPool.Release();
}

TElement* TElements::FindItemID(int32_t ID) const {
  for (TElement* item : FItems)
    if (item->FID == ID) return item;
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
  for (const TElement* item : FItems) item->Draw();
}

void TElements::ClearDeleted() {
  size_t kept = 0;
  for (TElement* item : FItems) {
    if (item->Fdeleted)
      FPool.Destroy(item);
    else
      FItems[kept++] = item;
  }
  FItems.resize(kept);
  Renumber(0);
}

void TElements::UndeleteLast() {
  if (FHighestDeleteNumber <= 0) return;
  if (FHighestDeleteNumber < Count())
    FItems[static_cast<size_t>(FHighestDeleteNumber)]->Fdeleted = false;
  --FHighestDeleteNumber;
}

void TElementChain::Assign(const TElements& Source) {
  const auto* chain = dynamic_cast<const TElementChain*>(&Source);
  if (chain == nullptr || chain == this) return;
  FStartPoint = chain->FStartPoint;
  FEndPoint = chain->FEndPoint;
  TElements::Assign(Source);
}
