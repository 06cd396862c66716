// Drawing model: one element (TElement), the ordered element collection (TElements) and the chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geom/CadCanvas.h"
#include "geom/CadCodes.h"
#include "geom/CadDrawTypes.h"

class TElements;

// Colour painted for Highlight 7.
inline constexpr TAlphaColor kHighlightUserColor = 0x00000063;

// One drawing element. It has an identity (Index and ID in its collection), so it is
// neither copied nor moved; Assign copies the drawing data from another element.
//
// Storage: the coordinates, the colours, the index and the ID at full width; type,
// linetype, view and layer in a byte each (a value that does not fit is kept out of line,
// so that every int32_t reads back as it was set); the owner is not stored but found from
// the pool block the element lives in. 80 bytes on 64-bit targets.
class TElement {
 public:
  explicit TElement(TElements* Elements = nullptr);
  TElement(const TElement&) = delete;
  TElement& operator=(const TElement&) = delete;

  // Copies everything but the text and the owner.
  void Assign(const TElement& Source);

  int32_t Etype() const { return Fetype != kWide ? Fetype : Extra()->Etype; }
  void SetEtype(int32_t Value) { SetSmall(Fetype, &TExtra::Etype, Value); }
  ElementType Type() const { return static_cast<ElementType>(Etype()); }
  TAlphaColor LineColor() const { return FLineColor; }
  void SetLineColor(TAlphaColor Value) { FLineColor = Value; }
  TAlphaColor FillColor() const { return FFillColor; }
  void SetFillColor(TAlphaColor Value) { FFillColor = Value; }
  int32_t linetype() const { return Flinetype != kWide ? Flinetype : Extra()->Linetype; }
  void SetLinetype(int32_t Value) { SetSmall(Flinetype, &TExtra::Linetype, Value); }
  int32_t view() const { return Fview != kWide ? Fview : Extra()->View; }
  void SetView(int32_t Value) { SetSmall(Fview, &TExtra::View, Value); }
  int32_t Layer() const { return Flayer != kWide ? Flayer : Extra()->Layer; }
  void SetLayer(int32_t Value) { SetSmall(Flayer, &TExtra::Layer, Value); }
  // Read and written as a pointer-sized integer; only the low 8 bits are kept.
  intptr_t Highlight() const { return Fhighlight; }
  void SetHighlight(intptr_t Value) { Fhighlight = static_cast<uint8_t>(Value); }
  bool Deleted() const { return Fdeleted; }
  void SetDeleted(bool Value) { Fdeleted = Value; }
  int32_t DeleteNumber() const { return FExtra ? FExtra->DeleteNumber : 0; }
  intptr_t Tag() const { return FExtra ? FExtra->Tag : 0; }
  void SetTag(intptr_t Value);
  // Slots 1 to 6; another index reads 0 and writes nothing.
  double Coord(int32_t Index) const;
  void SetCoord(int32_t Index, double C);
  const std::string& text() const;
  void SetText(const std::string& Value);

  // Position in the owner collection from 0, or -1 while the element is in none.
  int32_t Index() const { return FIndex; }
  // Per-collection serial number handed out when the element was added.
  int32_t ID() const { return FID; }
  TElements* Owner() const;

  // Paints this element alone on the owner's canvas, in one drawing pass.
  void Draw() const;

 private:
  friend class TElements;

  // What few elements have lives out of line and costs a pointer, null while the tag is
  // 0, the text empty, the delete number 0, every small field fits its byte and the
  // element is in a collection (or in none).
  struct TExtra {
    intptr_t Tag = 0;
    std::string Text;
    int32_t DeleteNumber = 0;
    int32_t Etype = 0;
    int32_t Linetype = 0;
    int32_t View = 0;
    int32_t Layer = 0;
    TElements* Owner = nullptr;  // of an element made outside a collection's pool
  };
  // A small field holding this keeps its value in TExtra.
  static constexpr int8_t kWide = INT8_MIN;
  static constexpr uint16_t kNoSlot = UINT16_MAX;

  const TExtra* Extra() const { return FExtra.get(); }
  TExtra& MakeExtra();
  void DropEmptyExtra();
  void SetSmall(int8_t& Field, int32_t TExtra::*Wide, int32_t Value);
  void SetWide(int8_t& Field, int32_t TExtra::*Wide, int32_t Value);

  coordsx FCoords{};
  std::unique_ptr<TExtra> FExtra;
  TAlphaColor FLineColor = 0;
  TAlphaColor FFillColor = 0;
  int32_t FIndex = -1;
  int32_t FID = 0;
  int8_t Fetype = 0;
  int8_t Flinetype = 0;
  int8_t Fview = 0;
  int8_t Flayer = 0;
  uint8_t Fhighlight = 0;
  bool Fdeleted = false;
  uint16_t FSlot = kNoSlot;  // place in its pool block, which knows the owner
};

inline void TElement::SetSmall(int8_t& Field, int32_t TExtra::*Wide, int32_t Value) {
  if (Field != kWide && Value > kWide && Value <= INT8_MAX)
    Field = static_cast<int8_t>(Value);
  else
    SetWide(Field, Wide, Value);
}

// The ordered element collection of a canvas. Elements are owned here; references
// stay valid until the element is removed or the collection is cleared or destroyed.
class TElements {
 public:
  explicit TElements(ICadCanvas* CadDraw = nullptr) : FCadDraw(CadDraw) {}
  TElements(const TElements&) = delete;
  TElements& operator=(const TElements&) = delete;
  virtual ~TElements();

  // Copies the user fields and a copy of every element (new IDs). The owner canvas
  // stays this collection's own, and assigning a collection to itself changes nothing.
  virtual void Assign(const TElements& Source);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TElement& Add();
  // An Index outside 0..Count appends instead.
  TElement& Insert(int32_t Index);
  // Removes and destroys one element; throws std::out_of_range for a bad index.
  void Delete(int32_t Index);
  // Destroys every element; the ID counter goes on counting.
  void Clear();

  TElement* FindItemID(int32_t ID) const;
  // Throw std::out_of_range for an index outside 0..Count-1; the collection is unchanged.
  TElement& GetElement(int32_t Index) const;
  void SetElement(int32_t Index, const TElement& Value);
  TElement& operator[](int32_t Index) const { return GetElement(Index); }

  ICadCanvas* GetCaddraw() const { return FCadDraw; }
  void Draw() const;
  void ClearDeleted();
  void UndeleteLast();

  bool Changed() const { return FChanged; }
  void SetChanged(bool Value) { FChanged = Value; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }

 private:
  friend class TElement;

  // Storage for the elements of one collection: blocks of slots, handed out in turn and
  // reused through a free list. Adding an element is then no heap allocation of its own,
  // and an element never moves while it lives. A slot is named by a 32-bit number, its
  // block and its place in the block; each block starts with a header naming the
  // collection, which is how an element finds its owner.
  class TPool {
   public:
    static constexpr uint32_t kSlotBits = 10;
    static constexpr uint32_t kMaxBlockSlots = uint32_t{1} << kSlotBits;

    explicit TPool(TElements* Owner) : FOwner(Owner) {}
    TPool(const TPool&) = delete;
    TPool& operator=(const TPool&) = delete;
    ~TPool() { Release(); }

    // A new element and the number of its slot.
    uint32_t Create();
    void Destroy(uint32_t Slot);
    // Frees every block; the elements in them must have been destroyed.
    void Release();

    TElement* At(uint32_t Slot) const {
      return reinterpret_cast<TElement*>(FBlocks[Slot >> kSlotBits] + kHeaderBytes +
                                         (Slot & (kMaxBlockSlots - 1)) * sizeof(TElement));
    }
    // The collection of the pool an element of slot place Place lives in.
    static TElements* OwnerOf(const TElement* Element, uint16_t Place) {
      const auto* block = reinterpret_cast<const std::byte*>(Element) -
                          size_t{Place} * sizeof(TElement) - kHeaderBytes;
      return reinterpret_cast<const THeader*>(block)->Owner;
    }

   private:
    struct THeader {
      TElements* Owner;
    };
    static constexpr size_t kHeaderBytes = 16;
    static_assert(sizeof(THeader) <= kHeaderBytes && kHeaderBytes % alignof(TElement) == 0);
    struct TFreeSlot {
      TFreeSlot* Next;
      uint32_t Slot;
    };
    void AddBlock();

    TElements* FOwner;
    std::vector<std::byte*> FBlocks;  // each allocated with new std::byte[]
    uint32_t FLastSize = 0;           // slots of the newest block
    uint32_t FUsedInLast = 0;         // of them handed out so far
    TFreeSlot* FFree = nullptr;
  };

  TElement& Place(int32_t Index);
  TElement& Item(size_t Index) const { return *FPool.At(FItems[Index]); }
  void Renumber(size_t From);

  ICadCanvas* FCadDraw = nullptr;
  const TElement* FElement = nullptr;  // a reference kept for the component's user
  bool FChanged = false;
  intptr_t FTag = 0;
  int32_t FHighestDeleteNumber = 0;
  int32_t FNextID = 0;
  TPool FPool{this};
  // The elements in order, as the numbers of their pool slots.
  std::vector<uint32_t> FItems;
};

// A chain of element copies found on a canvas, with where it begins and ends.
class TElementChain : public TElements {
 public:
  using TElements::TElements;

  // Only another chain is accepted; any other collection leaves this one unchanged.
  void Assign(const TElements& Source) override;

  const TDPoint& ChainStartPoint() const { return FStartPoint; }
  void SetChainStartPoint(const TDPoint& Value) { FStartPoint = Value; }
  const TDPoint& ChainEndPoint() const { return FEndPoint; }
  void SetChainEndPoint(const TDPoint& Value) { FEndPoint = Value; }

 private:
  TDPoint FStartPoint;
  TDPoint FEndPoint;
};
