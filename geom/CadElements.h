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
class TElement {
 public:
  explicit TElement(TElements* Elements = nullptr) : FElements(Elements) {}
  TElement(const TElement&) = delete;
  TElement& operator=(const TElement&) = delete;

  // Copies everything but the text and the owner.
  void Assign(const TElement& Source);

  int32_t Etype() const { return Fetype; }
  void SetEtype(int32_t Value) { Fetype = Value; }
  ElementType Type() const { return static_cast<ElementType>(Fetype); }
  TAlphaColor LineColor() const { return FLineColor; }
  void SetLineColor(TAlphaColor Value) { FLineColor = Value; }
  TAlphaColor FillColor() const { return FFillColor; }
  void SetFillColor(TAlphaColor Value) { FFillColor = Value; }
  int32_t linetype() const { return Flinetype; }
  void SetLinetype(int32_t Value) { Flinetype = Value; }
  int32_t view() const { return Fview; }
  void SetView(int32_t Value) { Fview = Value; }
  int32_t Layer() const { return Flayer; }
  void SetLayer(int32_t Value) { Flayer = Value; }
  // Read and written as a pointer-sized integer; only the low 8 bits are kept.
  intptr_t Highlight() const { return Fhighlight; }
  void SetHighlight(intptr_t Value) { Fhighlight = static_cast<uint8_t>(Value); }
  bool Deleted() const { return Fdeleted; }
  void SetDeleted(bool Value) { Fdeleted = Value; }
  int32_t DeleteNumber() const { return Fdeletenumber; }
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
  TElements* Owner() const { return FElements; }

  // Paints this element alone on the owner's canvas, in one drawing pass.
  void Draw() const;

 private:
  friend class TElements;

  // Tag and text are set on few elements, so they live out of line and cost a
  // pointer, null while the tag is 0 and the text empty.
  struct TExtra {
    intptr_t Tag = 0;
    std::string Text;
  };
  TExtra& Extra();
  void DropEmptyExtra();

  int32_t Fetype = 0;
  TAlphaColor FLineColor = 0;
  TAlphaColor FFillColor = 0;
  int32_t Flinetype = 0;
  int32_t Fview = 0;
  int32_t Flayer = 0;
  uint8_t Fhighlight = 0;
  bool Fdeleted = false;
  int32_t Fdeletenumber = 0;
  coordsx FCoords{};
  std::unique_ptr<TExtra> FExtra;
  TElements* FElements = nullptr;
  int32_t FIndex = -1;
  int32_t FID = 0;
};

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
  // Storage for the elements of one collection: blocks of slots, handed out in turn and
  // reused through a free list. Adding an element is then no heap allocation of its own,
  // and an element never moves while it lives.
  class TPool {
   public:
    TPool() = default;
    TPool(const TPool&) = delete;
    TPool& operator=(const TPool&) = delete;
    ~TPool() { Release(); }

    TElement* Create(TElements* Owner);
    void Destroy(TElement* Element);
    // Frees every block; the elements in them must have been destroyed.
    void Release();

   private:
    struct alignas(TElement) TSlot {
      std::byte Bytes[sizeof(TElement)];
    };
    struct TFreeSlot {
      TFreeSlot* Next;
    };
    struct TBlock {
      std::unique_ptr<TSlot[]> Slots;
      size_t Size;
    };
    void AddBlock();

    std::vector<TBlock> FBlocks;
    size_t FUsedInLast = 0;  // slots of the newest block handed out so far
    TFreeSlot* FFree = nullptr;
  };

  TElement& Place(int32_t Index);
  void Renumber(size_t From);

  ICadCanvas* FCadDraw = nullptr;
  const TElement* FElement = nullptr;  // a reference kept for the component's user
  bool FChanged = false;
  intptr_t FTag = 0;
  int32_t FHighestDeleteNumber = 0;
  int32_t FNextID = 0;
  TPool FPool;
  // The elements in order; each is owned by FPool and destroyed through it.
  std::vector<TElement*> FItems;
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
