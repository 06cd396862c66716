// Drawing model: element fields and Assign, the element collection, the chain, single-element
// paint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "geom/CadCanvas.h"
#include "geom/CadElements.h"

namespace {

// Writes every call as one line of text, so a test compares what was painted.
class TRecordingCanvas : public ICadCanvas {
 public:
  // Each entry records one canvas call as text, including the "begin" and "end" markers, so a test
  // can compare a whole paint sequence, bracketing included, in one assertion.
  std::vector<std::string> calls;
  // Holds the raw float arguments of the most recent primitive, replaced on every call, so a test
  // can check values exactly where the text form would be hard to compare, such as the largest
  // float.
  std::vector<float> lastNumbers;
  // Returned by ClipboardOn; the highlight test sets it to show that a group element on the
  // clipboard falls back to its line colour.
  bool clipboard = false;
  // When set, DrawLine2 throws, so a test can check that an element's Draw contains the failure
  // and still closes with "end".
  bool failLines = false;
  // Returned by BackgroundColor; chosen to differ from every named colour so the erasing highlight
  // (3) can be recognised by this exact value.
  TAlphaColor background = 0xFF102030;

  void BeginDraw() override { calls.push_back("begin"); }
  void EndDraw() override { calls.push_back("end"); }
  bool ClipboardOn() const override { return clipboard; }
  TAlphaColor BackgroundColor() const override { return background; }
  void DrawPoint2(float x, float y, float z, TAlphaColor color) override {
    Log("point", {x, y, z}, {color});
  }
  void DrawLine2(float x1, float y1, float z1, float x2, float y2, float z2, TAlphaColor color,
                 int32_t linetype) override {
    // The throw comes before Log, so nothing is recorded for the failed line and the call list
    // keeps only "begin" and "end".
    if (failLines) throw std::runtime_error("line failed");
    // The linetype is cast to uint32_t so it prints as a "#" code; a negative linetype would show
    // as a large unsigned number.
    Log("line", {x1, y1, z1, x2, y2, z2}, {color, uint32_t(linetype)});
  }
  void DrawArc2(float cx, float cy, float cz, float r, float sa, float ea, TAlphaColor color,
                int32_t linetype, int32_t view) override {
    Log("arc", {cx, cy, cz, r, sa, ea}, {color, uint32_t(linetype), uint32_t(view)});
  }
  void drawcircle2(float cx, float cy, float cz, float r, TAlphaColor color, int32_t linetype,
                   int32_t view) override {
    Log("circle", {cx, cy, cz, r}, {color, uint32_t(linetype), uint32_t(view)});
  }
  void drawtext(float x, float y, float w, float h, TAlphaColor color, int32_t linetype,
                int32_t view, const std::string& s) override {
    Log("text " + s, {x, y, w, h}, {color, uint32_t(linetype), uint32_t(view)});
  }
  void drawimage(float x, float y, float w, float h, intptr_t image) override {
    // The handle is narrowed to 32 bits for the log; the draw test expects the element's fill
    // colour, 16711680, to arrive here.
    Log("image", {x, y, w, h}, {uint32_t(image)});
  }
  void drawellipse(float cx, float cy, float w, float h, TAlphaColor color, int32_t linetype,
                   int32_t view) override {
    Log("ellipse", {cx, cy, w, h}, {color, uint32_t(linetype), uint32_t(view)});
  }
  void DrawRectangle(float cx, float cy, float w, float h, TAlphaColor line, TAlphaColor fill,
                     int32_t linetype, int32_t view) override {
    Log("rectangle", {cx, cy, w, h}, {line, fill, uint32_t(linetype), uint32_t(view)});
  }
  void DrawCandle(float x, float width, float top, float bottom, float topWick, float bottomWick,
                  TAlphaColor color) override {
    Log("candle", {x, width, top, bottom, topWick, bottomWick}, {color});
  }

 private:
  // Numbers as "1." or "2.5", colours and codes as "#n".
  void Log(const std::string& what, std::vector<float> numbers, std::vector<uint32_t> codes) {
    // Overwritten on each call, so only the last primitive's numbers survive; tests that read it
    // paint exactly one element.
    lastNumbers = numbers;
    std::string s = what;
    for (float n : numbers) {
      // std::to_string prints six decimals, for example "1.000000" or "2.500000"; stripping
      // trailing zeros gives "1." and "2.5", the forms the expected strings use.
      std::string text = std::to_string(n);
      text.erase(text.find_last_not_of('0') + 1);
      s += " " + text;
    }
    // Colours and codes follow the numbers in decimal, so blue with full alpha appears as
    // #4278190335 in the expectations.
    for (uint32_t c : codes) s += " #" + std::to_string(c);
    calls.push_back(s);
  }
};

// Adds through the collection so the element has an owner, which Draw needs to reach a canvas;
// coordinates fill slots 1 upwards because slots are one-based and slot 0 is ignored.
TElement& AddTyped(TElements& elements, int32_t etype, std::vector<double> coords) {
  TElement& e = elements.Add();
  e.SetEtype(etype);
  for (size_t i = 0; i < coords.size(); ++i) e.SetCoord(int32_t(i + 1), coords[i]);
  return e;
}

// Lists the element types in collection order so a test can compare the whole contents with one
// vector equality.
std::vector<int32_t> Etypes(const TElements& elements) {
  std::vector<int32_t> types;
  for (int32_t i = 0; i < elements.Count(); ++i) types.push_back(elements[i].Etype());
  return types;
}

}  // namespace

// Each case returns a vector of numbers compared as a whole; booleans and pointer checks are
// turned into 0 or 1 so they fit the same vector.
TEST(CadElements, EdgeCases) {
  const struct {
    const char* name;
    std::function<std::vector<double>()> got;
    std::vector<double> want;
  } cases[] = {
      {"assigning a text element copies everything but the text",
       [] {
         TElements elements;
         TElement& source = AddTyped(elements, code(ElementType::Text), {1, 2, 3, 4, 5, 6});
         source.SetText("hello");
         source.SetLineColor(11);
         source.SetFillColor(12);
         source.SetLinetype(3);
         source.SetView(2);
         source.SetLayer(7);
         source.SetHighlight(5);
         source.SetDeleted(true);
         source.SetTag(99);
         // The copy is loose, so after Assign its owner stays null and its DeleteNumber stays 0
         // even though the source was deleted; its own text survives while every other field takes
         // the source's value.
         TElement copy;
         copy.SetText("kept?");
         copy.Assign(source);
         return std::vector<double>{double(copy.Etype()),
                                    double(copy.LineColor()),
                                    double(copy.FillColor()),
                                    double(copy.linetype()),
                                    double(copy.view()),
                                    double(copy.Layer()),
                                    double(copy.Highlight()),
                                    double(copy.Deleted()),
                                    double(copy.DeleteNumber()),
                                    double(copy.Tag()),
                                    copy.Coord(1),
                                    copy.Coord(6),
                                    double(copy.text() == "kept?"),
                                    double(copy.Owner() == nullptr)};
       },
       {5, 11, 12, 3, 2, 7, 5, 1, 0, 99, 1, 6, 1, 1}},
      {"after ClearDeleted the survivors close up",
       [] {
         TElements elements;
         for (int32_t t : {1, 2, 3, 4, 5}) elements.Add().SetEtype(t);
         elements[1].SetDeleted(true);
         elements[3].SetDeleted(true);
         // Types 2 and 4 go; the survivors 1, 3 and 5 are renumbered 0, 1, 2, giving the expected
         // {3, 1, 0, 3, 1, 5, 2}.
         elements.ClearDeleted();
         std::vector<double> r{double(elements.Count())};
         for (int32_t i = 0; i < elements.Count(); ++i) {
           r.push_back(elements[i].Etype());
           r.push_back(elements[i].Index());
         }
         return r;
       },
       {3, 1, 0, 3, 1, 5, 2}},
      {"UndeleteLast changes nothing",
       [] {
         TElements elements;
         for (int i = 0; i < 3; ++i) elements.Add().SetDeleted(true);
         // With every element deleted, UndeleteLast leaves all three flags set.
         elements.UndeleteLast();
         return std::vector<double>{double(elements[0].Deleted()), double(elements[1].Deleted()),
                                    double(elements[2].Deleted())};
       },
       {1, 1, 1}},
      {"FindItemID after Clear continues the count",
       [] {
         TElements elements;
         for (int i = 0; i < 3; ++i) elements.Add();
         // Clear empties the collection but not the ID counter: the first three took IDs 0, 1, 2,
         // so the next two get 3 and 4, and ID 0 is no longer found.
         elements.Clear();
         TElement& fourth = elements.Add();
         TElement& fifth = elements.Add();
         return std::vector<double>{
             double(fourth.ID()), double(fifth.ID()), double(elements.FindItemID(3) == &fourth),
             double(elements.FindItemID(4) == &fifth), double(elements.FindItemID(0) == nullptr)};
       },
       {3, 4, 1, 1, 1}},
      {"Highlight keeps its low 8 bits",
       [] {
         TElement e;
         std::vector<double> r;
         for (intptr_t v : {intptr_t(300), intptr_t(-1), intptr_t(8), intptr_t(256)}) {
           // Only the low 8 bits are kept: 300 = 256 + 44 reads back 44, -1 reads 255, and 256
           // reads 0.
           e.SetHighlight(v);
           r.push_back(double(e.Highlight()));
         }
         return r;
       },
       {44, 255, 8, 0}},
      {"TElementChain.Assign from a plain collection changes nothing",
       [] {
         TElements plain;
         plain.Add().SetEtype(2);
         plain.SetTag(5);
         TElementChain chain;
         chain.Add().SetEtype(3);
         chain.SetChainStartPoint(TDPoint{1, 2, 3});
         // The chain keeps its own element, tag and start point when given a plain collection:
         // count 1, type 3, tag 0, start x 1.
         chain.Assign(plain);
         return std::vector<double>{double(chain.Count()), double(chain[0].Etype()),
                                    double(chain.Tag()), chain.ChainStartPoint().x};
       },
       {1, 3, 0, 1}},
      {"TElements.Assign from a chain copies its elements, not its points",
       [] {
         TElementChain chain;
         chain.Add().SetEtype(2);
         chain.Add().SetEtype(3);
         chain.SetChainStartPoint(TDPoint{1, 2, 3});
         chain.SetChainEndPoint(TDPoint{4, 5, 6});
         TElements target;
         // Only the two elements, types 2 and 3, are copied; the chain's start and end points have
         // nowhere to go in a plain collection.
         target.Assign(chain);
         return std::vector<double>{double(target.Count()), double(target[0].Etype()),
                                    double(target[1].Etype())};
       },
       {2, 2, 3}},
  };
  for (const auto& c : cases) {
    // The case name is attached to any failure inside the loop, since all cases share one
    // assertion.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got(), c.want);
  }
}

TEST(CadElements, NewElementIsEmptyAndCoordSlotsAreOneToSix) {
  TElement e;
  EXPECT_EQ(e.Etype(), 0);
  EXPECT_EQ(e.LineColor(), 0u);
  EXPECT_EQ(e.FillColor(), 0u);
  EXPECT_EQ(e.linetype(), 0);
  EXPECT_EQ(e.view(), 0);
  EXPECT_EQ(e.Layer(), 0);
  EXPECT_EQ(e.Highlight(), 0);
  EXPECT_FALSE(e.Deleted());
  EXPECT_EQ(e.DeleteNumber(), 0);
  EXPECT_EQ(e.Tag(), 0);
  EXPECT_EQ(e.text(), "");
  // An element outside any collection reports index -1.
  EXPECT_EQ(e.Index(), -1);
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(e.Coord(i), 0);

  for (int32_t i : {0, 7, -1}) {
    SCOPED_TRACE(i);
    // Slots outside 1 to 6 are ignored on write and read back as 0; the loop after checks that the
    // valid slots were not touched either.
    e.SetCoord(i, 5);
    EXPECT_EQ(e.Coord(i), 0);
  }
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(e.Coord(i), 0);
  e.SetCoord(6, 2.5);
  EXPECT_EQ(e.Coord(6), 2.5);
}

TEST(CadElements, CollectionKeepsOrderIndicesAndIds) {
  TElements elements;
  TElement& a = elements.Add();
  TElement& b = elements.Add();
  // Insert(0) puts the new element first and Insert(2) places one between a and b, giving the
  // order front, a, middle, b.
  TElement& front = elements.Insert(0);
  TElement& middle = elements.Insert(2);
  EXPECT_EQ(elements.Count(), 4);
  // Order front, a, middle, b; IDs in the order of adding.
  const TElement* order[] = {&front, &a, &middle, &b};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(&elements[i], order[i]);
    EXPECT_EQ(elements[i].Index(), i);
    EXPECT_EQ(elements[i].Owner(), &elements);
  }
  // IDs follow creation order, not position: a 0, b 1, front 2, middle 3.
  EXPECT_EQ(a.ID(), 0);
  EXPECT_EQ(b.ID(), 1);
  EXPECT_EQ(front.ID(), 2);
  EXPECT_EQ(middle.ID(), 3);

  // An insert position outside the collection appends.
  TElement& tail = elements.Insert(99);
  // A negative position appends just as 99 does, so the two land at indices 4 and 5.
  TElement& tail2 = elements.Insert(-1);
  EXPECT_EQ(tail.Index(), 4);
  EXPECT_EQ(tail2.Index(), 5);

  // Removing front (ID 2) moves a to index 0; the other elements keep their IDs, so ID 3 still
  // finds middle.
  elements.Delete(0);
  EXPECT_EQ(a.Index(), 0);
  EXPECT_EQ(elements.FindItemID(2), nullptr);
  EXPECT_EQ(elements.FindItemID(3), &middle);
}

TEST(CadElements, BadIndexRaisesAndLeavesTheCollection) {
  TElements elements;
  AddTyped(elements, code(ElementType::Line), {1, 2, 3, 4, 5, 6});
  AddTyped(elements, code(ElementType::Arc), {0, 0, 0, 5, 0, 90});
  TElement value;
  value.SetEtype(code(ElementType::Point));
  // With two elements the valid indices are 0 and 1; 2 is one past the end and 1000 far beyond.
  for (int32_t bad : {-1, 2, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(elements.GetElement(bad), std::out_of_range);
    EXPECT_THROW(elements[bad], std::out_of_range);
    EXPECT_THROW(elements.SetElement(bad, value), std::out_of_range);
    EXPECT_THROW(elements.Delete(bad), std::out_of_range);
  }
  // None of the throwing calls changed the collection.
  EXPECT_EQ(Etypes(elements),
            (std::vector<int32_t>{code(ElementType::Line), code(ElementType::Arc)}));

  value.SetText("not copied");
  // SetElement copies the type but not the text, and the slot keeps its own ID, 1.
  elements.SetElement(1, value);
  EXPECT_EQ(elements[1].Etype(), code(ElementType::Point));
  EXPECT_EQ(elements[1].text(), "");
  EXPECT_EQ(elements[1].ID(), 1);
}

TEST(CadElements, AssignCopiesTheCollectionButNotItsCanvas) {
  TRecordingCanvas canvas1, canvas2;
  TElements source(&canvas1);
  source.SetChanged(true);
  source.SetTag(42);
  AddTyped(source, code(ElementType::Line), {0, 0, 0, 1, 1, 0}).SetText("line");
  AddTyped(source, code(ElementType::Arc), {0, 0, 0, 2, 0, 90});
  TElements target(&canvas2);
  target.Add();
  target.Assign(source);
  EXPECT_EQ(Etypes(target),
            (std::vector<int32_t>{code(ElementType::Line), code(ElementType::Arc)}));
  EXPECT_TRUE(target.Changed());
  EXPECT_EQ(target.Tag(), 42);
  // The target keeps its own canvas; Assign copies elements and flags only.
  EXPECT_EQ(target.GetCaddraw(), &canvas2);
  EXPECT_EQ(target[0].Owner(), &target);
  // The target's earlier element took ID 0; Assign clears it and adds new elements, so the first
  // copy gets ID 1 and not the source's 0.
  EXPECT_EQ(target[0].ID(), 1);  // new elements, new IDs
  EXPECT_EQ(target[0].text(), "");

  // Assigning a collection to itself keeps its elements.
  target.Assign(target);
  EXPECT_EQ(target.Count(), 2);

  TElementChain chain, copy;
  chain.Add().SetEtype(code(ElementType::Line));
  chain.SetChainStartPoint(TDPoint{1, 2, 3});
  chain.SetChainEndPoint(TDPoint{4, 5, 6});
  // Copying one chain to another does take the start and end points, unlike assigning a chain to a
  // plain collection.
  copy.Assign(chain);
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.ChainStartPoint().y, 2);
  EXPECT_EQ(copy.ChainEndPoint().z, 6);
  copy.Assign(copy);
  EXPECT_EQ(copy.Count(), 1);
}

TEST(CadElements, DrawCallsOnePrimitivePerType) {
  const struct {
    const char* name;
    int32_t etype;
    std::string want;
  } cases[] = {
      {"point", code(ElementType::Point), "point 1. 2. 3. #4278190335"},
      {"line", code(ElementType::Line), "line 1. 2. 3. 4. 5. 6. #4278190335 #3"},
      {"arc", code(ElementType::Arc), "arc 1. 2. 3. 4. 5. 6. #4278190335 #3 #2"},
      {"circle", code(ElementType::Circle), "circle 1. 2. 3. 4. #4278190335 #3 #2"},
      {"text", code(ElementType::Text), "text label 1. 2. 3. 4. #4278190335 #3 #2"},
      {"image", code(ElementType::Image), "image 1. 2. 3. 4. #16711680"},
      {"ellipse, centre shifted by half of c4", code(ElementType::Ellipse),
       "ellipse -1. 2. 5. 6. #4278190335 #3 #2"},
      {"rectangle", code(ElementType::Rectangle),
       "rectangle 1. 2. 4. 5. #4278190335 #16711680 #3 #100"},
      {"candle, width from Highlight", code(ElementType::Candle),
       "candle 1. 0. 2. 3. 4. 5. #16711680"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingCanvas canvas;
    TElements elements(&canvas);
    TElement& e = AddTyped(elements, c.etype, {1, 2, 3, 4, 5, 6});
    e.SetLineColor(TAlphaColors::Blue);
    e.SetFillColor(0x00FF0000);
    e.SetLinetype(3);
    e.SetView(2);
    e.SetText("label");
    e.Draw();
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", c.want, "end"}));
  }
  // Types the painter does not know, and the arrow, leader and witness line, paint nothing.
  for (int32_t etype : {0, code(ElementType::Arrow), code(ElementType::Leader),
                        code(ElementType::Witness), 11, 99}) {
    SCOPED_TRACE(etype);
    TRecordingCanvas canvas;
    TElements elements(&canvas);
    AddTyped(elements, etype, {1, 2, 3, 4, 5, 6}).Draw();
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "end"}));
  }
}

TEST(CadElements, DrawColoursByHighlight) {
  const struct {
    const char* name;
    intptr_t highlight;
    bool clipboard;
    TAlphaColor want;
  } cases[] = {
      {"normal", 0, false, TAlphaColors::Blue},
      {"picked", 1, false, TAlphaColors::Yellow},
      {"group", 2, false, TAlphaColors::Red},
      {"erasing takes the background", 3, false, 0xFF102030},
      {"unlisted 4", 4, false, TAlphaColors::Blue},
      {"copy", 5, false, TAlphaColors::Fuchsia},
      {"user value", 7, false, 0x00000063},
      {"chain", 8, false, TAlphaColors::Yellow},
      {"group on the clipboard", 2, true, TAlphaColors::Blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingCanvas canvas;
    canvas.clipboard = c.clipboard;
    TElements elements(&canvas);
    // A circle is used because its colour code is followed by the linetype code, so searching for
    // the colour with a space on both sides cannot match a longer number.
    TElement& e = AddTyped(elements, code(ElementType::Circle), {0, 0, 0, 1});
    e.SetLineColor(TAlphaColors::Blue);
    e.SetHighlight(c.highlight);
    e.Draw();
    // Begin, one primitive and end: exactly three calls per draw.
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_NE(canvas.calls[1].find(" #" + std::to_string(c.want) + " "), std::string::npos)
        << canvas.calls[1];
  }
  // A text keeps its own colour whatever its display state.
  TRecordingCanvas canvas;
  TElements elements(&canvas);
  TElement& text = AddTyped(elements, code(ElementType::Text), {0, 0, 0, 0});
  text.SetLineColor(TAlphaColors::Blue);
  text.SetHighlight(code(HighlightState::Group));
  text.Draw();
  EXPECT_NE(canvas.calls[1].find(" #" + std::to_string(TAlphaColors::Blue) + " "),
            std::string::npos);
}

TEST(CadElements, DrawSkipsDeletedOrUnownedAndSurvivesAFailingLine) {
  TRecordingCanvas canvas;
  TElements elements(&canvas);
  AddTyped(elements, code(ElementType::Point), {1, 1, 1}).SetDeleted(true);
  elements[0].Draw();
  TElement loose;
  loose.SetEtype(code(ElementType::Point));
  loose.Draw();
  TElements noCanvas;
  AddTyped(noCanvas, code(ElementType::Point), {1, 1, 1}).Draw();
  // A deleted element, a loose element and an element of a collection without a canvas all paint
  // nothing, not even begin and end.
  EXPECT_TRUE(canvas.calls.empty());

  canvas.failLines = true;
  AddTyped(elements, code(ElementType::Line), {0, 0, 0, 1, 1, 0});
  EXPECT_NO_THROW(elements[1].Draw());
  // The failing line leaves no primitive, but "end" is still recorded, so the draw is closed even
  // after the canvas threw.
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "end"}));
}

TEST(CadElements, DrawHandsOutOfRangeCoordinatesOverAsTheLargestSingles) {
  TRecordingCanvas canvas;
  TElements elements(&canvas);
  // 1E300 and -1E300 lie beyond float range and are clamped to the largest float of matching sign;
  // 0.5 passes through exactly.
  AddTyped(elements, code(ElementType::Point), {1E300, -1E300, 0.5}).Draw();
  const float big = std::numeric_limits<float>::max();
  EXPECT_EQ(canvas.lastNumbers, (std::vector<float>{big, -big, 0.5f}));
}

TEST(CadElements, CollectionDrawPaintsEveryElementInOrder) {
  TRecordingCanvas canvas;
  TElements elements(&canvas);
  AddTyped(elements, code(ElementType::Point), {1, 0, 0});
  AddTyped(elements, code(ElementType::Point), {2, 0, 0}).SetDeleted(true);
  AddTyped(elements, code(ElementType::Point), {3, 0, 0});
  elements.Draw();
  // The deleted middle point is skipped and each painted element brings its own begin and end: two
  // elements, six calls, primitives at 1 and 4.
  ASSERT_EQ(canvas.calls.size(), 6u);
  EXPECT_EQ(canvas.calls[1].rfind("point 1.", 0), 0u);
  EXPECT_EQ(canvas.calls[4].rfind("point 3.", 0), 0u);
}

// Type, linetype, view and layer are stored narrow; every value still reads back as set.
TEST(CadElements, SmallFieldsKeepEveryValue) {
  TElements elements;
  TElement& e = elements.Add();
  for (int32_t v : {0, 1, -1, 127, -127, 128, -128, 255, 256, 100000, INT32_MAX, INT32_MIN, 3}) {
    SCOPED_TRACE(v);
    // Neighbours of v, wrapping at the 32-bit limits.
    const auto up = static_cast<int32_t>(static_cast<uint32_t>(v) + 1);
    const auto down = static_cast<int32_t>(static_cast<uint32_t>(v) - 1);
    e.SetEtype(v);
    e.SetLinetype(up);
    e.SetView(down);
    e.SetLayer(v);
    EXPECT_EQ(e.Etype(), v);
    EXPECT_EQ(e.linetype(), up);
    EXPECT_EQ(e.view(), down);
    EXPECT_EQ(e.Layer(), v);
    TElement copy;
    copy.Assign(e);
    EXPECT_EQ(copy.Etype(), e.Etype());
    EXPECT_EQ(copy.linetype(), e.linetype());
    EXPECT_EQ(copy.view(), e.view());
    EXPECT_EQ(copy.Layer(), e.Layer());
  }
  // Setting the narrow fields does not disturb Tag or text.
  EXPECT_EQ(e.Tag(), 0);
  EXPECT_EQ(e.text(), "");
}

// The owner is found from the storage an element lives in: right for every element of
// collections large enough for many storage blocks, after deletions and reuse too.
TEST(CadElements, EveryElementKnowsItsOwnerAndPlace) {
  TElements first, second;
  for (int32_t i = 0; i < 5000; ++i) {
    first.Add().SetCoord(1, i);
    // The second collection is built by inserting at the front, so its element 0 holds the last
    // value written, 4999.
    second.Insert(0).SetCoord(1, i);
  }
  // Deletes every tenth element from 4990 down to 0, 500 in all; going downwards keeps the indices
  // still to delete unmoved. 4500 remain, and the 300 inserts that follow bring the count to 4800.
  for (int32_t i = 4990; i >= 0; i -= 10) first.Delete(i);
  for (int32_t i = 0; i < 300; ++i) first.Insert(i * 3).SetCoord(1, -i);
  for (const TElements* c : {&first, &second})
    for (int32_t i = 0; i < c->Count(); ++i) {
      ASSERT_EQ((*c)[i].Owner(), c);
      ASSERT_EQ((*c)[i].Index(), i);
    }
  EXPECT_EQ(second[0].Coord(1), 4999);
  // Constructed with an owner but never added: Owner reports the collection while Index stays -1.
  TElement loose(&first);
  EXPECT_EQ(loose.Owner(), &first);
  EXPECT_EQ(loose.Index(), -1);
}
