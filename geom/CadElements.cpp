// Drawing model: element data, the element collection and the chain.
#include "geom/CadElements.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Set when the build uses AddressSanitizer, detected through either __SANITIZE_ADDRESS__ or
// __has_feature, so the poisoning below compiles only then.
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

// Coordinates are numbered 1 to 6 and are stored from FCoords[0].
constexpr int32_t kFirstCoord = 1;
constexpr int32_t kLastCoord = 6;
// Pool blocks start small, so that a canvas with a handful of elements stays small, and
// stop growing where a block would leave the allocator's ordinary heap.
constexpr uint32_t kFirstBlockSlots = 16;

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
  // Ties BeginDraw and EndDraw to scope, so EndDraw runs on every exit from Draw once the pass has
  // started, an exception included.
  explicit TDrawPass(ICadCanvas& Canvas) : FCanvas(Canvas) { FCanvas.BeginDraw(); }
  ~TDrawPass() { FCanvas.EndDraw(); }
  TDrawPass(const TDrawPass&) = delete;
  TDrawPass& operator=(const TDrawPass&) = delete;

 private:
  ICadCanvas& FCanvas;
};

// The canvas takes single precision; a double beyond its range would not convert.
float ToSingle(double v) {
  // Values beyond float's range, infinities included, are clamped to its largest magnitude, so
  // 1e300 becomes about 3.4e38.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(v > kMax ? kMax : v < -kMax ? -kMax : v);
}

[[noreturn]] void IndexError(int32_t Index, int32_t Count) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(Index) +
                          "); element list has " + std::to_string(Count) + " items");
}

}  // namespace

// Only a free-standing element records its owner in the extra record; an element made in a pool
// finds its owner from its slot.
TElement::TElement(TElements* Elements) {
  if (Elements != nullptr) MakeExtra().Owner = Elements;
}

void TElement::Assign(const TElement& Source) {
  // The byte-sized fields go through their setters, so values that need the extra record are moved
  // there.
  SetEtype(Source.Etype());
  FLineColor = Source.FLineColor;
  FFillColor = Source.FFillColor;
  SetLinetype(Source.linetype());
  SetView(Source.view());
  SetLayer(Source.Layer());
  Fhighlight = Source.Fhighlight;
  Fdeleted = Source.Fdeleted;
  // The extra record is created for a nonzero delete number, or updated if it already exists, and
  // is dropped again if it ends up empty.
  if (Source.DeleteNumber() != 0 || FExtra) {
    MakeExtra().DeleteNumber = Source.DeleteNumber();
    DropEmptyExtra();
  }
  SetTag(Source.Tag());
  FCoords = Source.FCoords;
}

TElement::TExtra& TElement::MakeExtra() {
  // Created on first need, so an element with no tag, text, delete number, owner or wide value
  // carries only a null pointer.
  if (!FExtra) FExtra = std::make_unique<TExtra>();
  return *FExtra;
}

void TElement::DropEmptyExtra() {
  // A byte field equal to kWide marks a value held in the extra record, so the record has to stay
  // while any field does.
  if (FExtra && FExtra->Tag == 0 && FExtra->Text.empty() && FExtra->DeleteNumber == 0 &&
      FExtra->Owner == nullptr && Fetype != kWide && Flinetype != kWide && Fview != kWide &&
      Flayer != kWide)
    FExtra.reset();
}

void TElement::SetWide(int8_t& Field, int32_t TExtra::*Wide, int32_t Value) {
  // Values above kWide up to INT8_MAX fit in the byte. Anything else, kWide itself included, goes
  // to the extra record with the byte set to kWide, so the marker never stands for a real value;
  // 200, for example, exceeds 127 and is kept in the record.
  if (Value > kWide && Value <= INT8_MAX) {  // back into its byte
    Field = static_cast<int8_t>(Value);
    if (FExtra) {
      FExtra.get()->*Wide = 0;
      DropEmptyExtra();
    }
    return;
  }
  MakeExtra().*Wide = Value;
  Field = kWide;
}

void TElement::SetTag(intptr_t Value) {
  if (Value == 0 && !FExtra) return;
  MakeExtra().Tag = Value;
  DropEmptyExtra();
}

const std::string& TElement::text() const {
  static const std::string kNoText;
  return FExtra ? FExtra->Text : kNoText;
}

void TElement::SetText(const std::string& Value) {
  if (Value.empty() && !FExtra) return;
  MakeExtra().Text = Value;
  DropEmptyExtra();
}

TElements* TElement::Owner() const {
  // A pooled element finds its owner from its slot number through TPool::OwnerOf, whatever the
  // extra record holds.
  if (FSlot != kNoSlot) return TElements::TPool::OwnerOf(this, FSlot);
  return FExtra ? FExtra->Owner : nullptr;
}

double TElement::Coord(int32_t Index) const {
  // Indices outside 1 to 6 read 0, and SetCoord ignores them, so neither call throws.
  if (Index < kFirstCoord || Index > kLastCoord) return 0;
  return FCoords[static_cast<size_t>(Index - kFirstCoord)];
}

void TElement::SetCoord(int32_t Index, double C) {
  if (Index < kFirstCoord || Index > kLastCoord) return;
  FCoords[static_cast<size_t>(Index - kFirstCoord)] = C;
}

void TElement::Draw() const {
  // Deleted elements, and elements with no owner or no canvas, draw nothing.
  if (Fdeleted) return;
  const TElements* owner = Owner();
  ICadCanvas* canvas = owner != nullptr ? owner->GetCaddraw() : nullptr;
  if (canvas == nullptr) return;

  TAlphaColor color = FLineColor;
  // Highlight colours reach only points, lines, arcs and circles; texts, ellipses and rectangles
  // are drawn in FLineColor.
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
  // Started after the early returns, so BeginDraw and EndDraw run only when the element may draw.
  TDrawPass pass(*canvas);
  switch (Type()) {
    case ElementType::Point: canvas->DrawPoint2(c(1), c(2), c(3), color); break;
    case ElementType::Line:
      // A line the canvas cannot draw must not stop the caller's update.
      try {
        canvas->DrawLine2(c(1), c(2), c(3), c(4), c(5), c(6), color, linetype());
      } catch (...) {}
      break;
    case ElementType::Arc:
      canvas->DrawArc2(c(1), c(2), c(3), c(4), c(5), c(6), color, linetype(), view());
      break;
    case ElementType::Circle:
      canvas->drawcircle2(c(1), c(2), c(3), c(4), color, linetype(), view());
      break;
    case ElementType::Text:
      canvas->drawtext(c(1), c(2), c(3), c(4), FLineColor, linetype(), view(), text());
      break;
    case ElementType::Image:
      canvas->drawimage(c(1), c(2), c(3), c(4), static_cast<intptr_t>(FFillColor));
      break;
    case ElementType::Ellipse:
      canvas->drawellipse(ToSingle(Coord(1) - Coord(4) / 2), c(2), c(5), c(6), FLineColor,
                          linetype(), view());
      break;
    case ElementType::Rectangle: {
      canvas->DrawRectangle(c(1), c(2), c(4), c(5), FLineColor, FFillColor, linetype(),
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

// Lines and arcs are to take at most 88 heap bytes each, the collection's 4-byte slot
// number for them included; on 64-bit targets that leaves 80 for the element and a few
// bytes for the order list's spare room and the pool's last block.
static_assert(sizeof(void*) != 8 || sizeof(TElement) <= 80, "TElement grew");

// A slot number is the block index shifted by kSlotBits plus the position in the block, so the
// block count is bounded by the bits left of 32. Sizes double from 16 up to kMaxBlockSlots: 16,
// 32, 64 and so on.
void TElements::TPool::AddBlock() {
  constexpr size_t kMaxBlocks = size_t{1} << (32 - kSlotBits);
  if (FBlocks.size() == kMaxBlocks) throw std::length_error("element pool full");
  const uint32_t size =
      FBlocks.empty() ? kFirstBlockSlots : std::min(2 * FLastSize, kMaxBlockSlots);
  // Reserving before the allocation keeps push_back from throwing once the block exists, which
  // would lose the block.
  FBlocks.reserve(FBlocks.size() + 1);
  auto* block = new std::byte[kHeaderBytes + size * sizeof(TElement)];
  ::new (static_cast<void*>(block)) THeader{FOwner};
  PoisonSlot(block + kHeaderBytes, size * sizeof(TElement));
  FBlocks.push_back(block);
  FLastSize = size;
  FUsedInLast = 0;
}

// Freed slots are reused first, the most recently freed first; only when none is left does the
// last block fill up, and a full block gets a new one after it.
uint32_t TElements::TPool::Create() {
  uint32_t slot = 0;
  if (FFree != nullptr) {
    // The free node sits in a poisoned slot, so it is unpoisoned before its Slot and Next are
    // read.
    UnpoisonSlot(FFree, sizeof(TElement));
    slot = FFree->Slot;
    FFree = FFree->Next;
  } else {
    if (FBlocks.empty() || FUsedInLast == FLastSize) AddBlock();
    slot = (static_cast<uint32_t>(FBlocks.size() - 1) << kSlotBits) | FUsedInLast++;
    UnpoisonSlot(At(slot), sizeof(TElement));
  }
  TElement* element = ::new (static_cast<void*>(At(slot))) TElement();
  // Only the position within the block is kept in the element, for TPool::OwnerOf.
  element->FSlot = static_cast<uint16_t>(slot & (kMaxBlockSlots - 1));
  return slot;
}

void TElements::TPool::Destroy(uint32_t Slot) {
  TElement* element = At(Slot);
  element->~TElement();
  // The destroyed element's memory becomes the free-list node, which records its own slot number
  // for Create, and is then poisoned with the node inside.
  FFree = ::new (static_cast<void*>(element)) TFreeSlot{FFree, Slot};
  PoisonSlot(element, sizeof(TElement));
}

void TElements::TPool::Release() {
  // Block sizes are not stored, so the same doubling as AddBlock recomputes each block's size for
  // unpoisoning.
  uint32_t size = kFirstBlockSlots;
  for (std::byte* block : FBlocks) {
    UnpoisonSlot(block + kHeaderBytes, size * sizeof(TElement));
    delete[] block;
    size = std::min(2 * size, kMaxBlockSlots);
  }
  FBlocks.clear();
  FLastSize = 0;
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
  // The copies go through Add, so they get new IDs and new slots from this collection's pool.
  for (size_t i = 0; i < Source.FItems.size(); ++i) Add().Assign(Source.Item(i));
}

TElement& TElements::Add() { return Place(Count()); }

TElement& TElements::Insert(int32_t Index) {
  if (Index < 0 || Index > Count()) Index = Count();
  return Place(Index);
}

TElement& TElements::Place(int32_t Index) {
  // If the order list cannot grow, the slot goes back to the pool before the exception passes on.
  const uint32_t slot = FPool.Create();
  try {
    FItems.insert(FItems.begin() + Index, slot);
  } catch (...) {
    FPool.Destroy(slot);
    throw;
  }
  TElement& item = *FPool.At(slot);
  item.FID = FNextID++;
  Renumber(static_cast<size_t>(Index));
  return item;
}

void TElements::Renumber(size_t From) {
  // Each element keeps its own position, so every change to the order renumbers from the first
  // element that moved.
  for (size_t i = From; i < FItems.size(); ++i) Item(i).FIndex = static_cast<int32_t>(i);
}

void TElements::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) IndexError(Index, Count());
  FPool.Destroy(FItems[static_cast<size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  Renumber(static_cast<size_t>(Index));
}

void TElements::Clear() {
  // Live elements are destroyed here; slots on the free list were already destroyed by Destroy,
  // and Release then frees the memory.
  for (uint32_t slot : FItems) FPool.At(slot)->~TElement();
  FItems.clear();
  FPool.Release();
}

TElement* TElements::FindItemID(int32_t ID) const {
  for (uint32_t slot : FItems)
    if (FPool.At(slot)->FID == ID) return FPool.At(slot);
  return nullptr;
}

TElement& TElements::GetElement(int32_t Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index, Count());
  return Item(static_cast<size_t>(Index));
}

void TElements::SetElement(int32_t Index, const TElement& Value) {
  GetElement(Index).Assign(Value);
}

void TElements::Draw() const {
  for (uint32_t slot : FItems) FPool.At(slot)->Draw();
}

void TElements::ClearDeleted() {
  // One pass compacts the order list in place, keeping the survivors in their order, and then
  // renumbers them all.
  size_t kept = 0;
  for (uint32_t slot : FItems) {
    if (FPool.At(slot)->Fdeleted)
      FPool.Destroy(slot);
    else
      FItems[kept++] = slot;
  }
  FItems.resize(kept);
  Renumber(0);
}

void TElements::UndeleteLast() {
  if (FHighestDeleteNumber <= 0) return;
  if (FHighestDeleteNumber < Count())
    Item(static_cast<size_t>(FHighestDeleteNumber)).Fdeleted = false;
  --FHighestDeleteNumber;
}

void TElementChain::Assign(const TElements& Source) {
  // Only another chain is copied; a plain TElements source, or the chain itself, leaves this one
  // unchanged.
  const auto* chain = dynamic_cast<const TElementChain*>(&Source);
  if (chain == nullptr || chain == this) return;
  FStartPoint = chain->FStartPoint;
  FEndPoint = chain->FEndPoint;
  TElements::Assign(Source);
}
