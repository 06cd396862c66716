// DXF: the exact bytes written, colours, polylines, extrusions, foreign files and bad input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "tests/cad/model/CadFileTestSupport.h"

using namespace cadfile_test;
using namespace TAlphaColors;

namespace {

// The same helpers as in the CDL tests, over WriteDxf and ReadDxf; Read expects success and
// replaces the list unless merge_cad is set.
struct CadDxfTest : ::testing::Test {
  TElements elements;
  TSettings s;

  std::string Written() {
    std::ostringstream out;
    EXPECT_TRUE(WriteDxf(out, elements, s));
    return out.str();
  }
  void Read(const std::string& Text, TAlphaColor Background = Black) {
    std::istringstream in(Text);
    EXPECT_TRUE(ReadDxf(in, elements, s, Background));
  }
};

// The writer pads the group codes of its section start to three columns but writes later codes
// plain, so the head ends with the first entity's "  0" and the foot follows the last entity's
// "0".
const std::vector<std::string> kHead = {"  0", "SECTION", "  2", "ENTITIES", "  0"};
const std::vector<std::string> kFoot = {"ENDSEC", "0", "EOF"};

// Wraps entity lines in the head and foot with CRLF ends, giving what WriteDxf writes when no
// header is asked for.
std::string Entities(std::vector<std::string> Lines) {
  std::vector<std::string> all = kHead;
  all.insert(all.end(), Lines.begin(), Lines.end());
  all.insert(all.end(), kFoot.begin(), kFoot.end());
  return CrLf(all);
}

// Neither text nor rectangles have a DXF entity here, so the output is the same as for a drawing
// with nothing in it.
TEST_F(CadDxfTest, NothingWritableGivesTheEightLineFile) {
  Add(elements, s, code(ElementType::Text), Red, {1, 2});
  Add(elements, s, code(ElementType::Rectangle), Red, {1, 2, 0, 3, 4});
  EXPECT_EQ(Written(), ReadBytes(Fixture("empty.dxf")));
}

TEST_F(CadDxfTest, ARedLineIsWrittenExactly) {
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 10, 5.5, 0});
  EXPECT_EQ(Written(), ReadBytes(Fixture("red-line.dxf")));
}

// Numbers are written to four decimals with zero as ".0", so 100.123456 gives "100.1235"; Lime and
// Black both give colour code 3, and Silver gives 15.
TEST_F(CadDxfTest, EachTypeIsWrittenWithItsGroups) {
  Add(elements, s, code(ElementType::Point), Lime, {1, 2, 3}, 7);
  Add(elements, s, code(ElementType::Arc), Black, {1, 2, 0, 5, 10, 100.123456}, 2);
  AddElement(elements, s, code(ElementType::Circle), Silver, 4, 5, 0, 2.5, 0, 0, 0, 0, 3,
             intptr_t{0}, 1);
  EXPECT_EQ(Written(),
            Entities({"POINT", "8",  "7",  "10",     "1.0", "20", "2.0",  "30",  "3.0",
                      "62",    "3",  "0",  "ARC",    "8",   "2",  "10",   "1.0", "20",
                      "2.0",   "30", ".0", "40",     "5.0", "50", "10.0", "51",  "100.1235",
                      "62",    "3",  "0",  "CIRCLE", "8",   "3",  "10",   "4.0", "20",
                      "5.0",   "30", ".0", "40",     "2.5", "62", "15",   "0"}));
}

// The header gives $INSUNITS 4 for a metric machine and 1 otherwise, with $EXTMIN and $EXTMAX
// taken from the elements written; an empty drawing has all-zero extents.
TEST_F(CadDxfTest, TheCanvasAsksForAHeaderWithUnitsAndTheExtentsOfWhatIsWritten) {
  const auto header = [](const char* units, std::vector<std::string> min,
                         std::vector<std::string> max) {
    return CrLf({"  0", "SECTION",   "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                 "  9", "$INSUNITS", " 70", units,    "  9", "$EXTMIN",  " 10", min[0],
                 " 20", min[1],      " 30", min[2],   "  9", "$EXTMAX",  " 10", max[0],
                 " 20", max[1],      " 30", max[2],   "  0", "ENDSEC"});
  };
  s.dxf_header = true;
  s.metric_machine = true;
  EXPECT_EQ(Written(),
            header("4", {".0", ".0", ".0"}, {".0", ".0", ".0"}) + ReadBytes(Fixture("empty.dxf")));

  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 10, 5.5, 0});
  // A quarter arc reaching its top at (20, 5) and its right end at (25, 0), 1.5 up.
  Add(elements, s, code(ElementType::Arc), Red, {20, 0, 1.5, 5, 0, 90});
  // An arc over the 0 degree crossing reaches the circle's right point.
  Add(elements, s, code(ElementType::Arc), Red, {-10, -10, 0, 2, 300, 30});
  // Not written, so not in the extents.
  Add(elements, s, code(ElementType::Point), Red, {500, 500}, 2);
  s.visible_layer[2] = false;
  // The minimum comes from the second arc's 300 degree end: x = -10 + 2 cos 300 = -9 and y = -10 +
  // 2 sin 300 = -11.7321; the maximum takes x 25 and z 1.5 from the quarter arc and y 5.5 from the
  // line, while the hidden point adds nothing.
  for (const auto& [metric, units] : {std::pair{true, "4"}, {false, "1"}}) {
    s.metric_machine = metric;
    s.dxf_header = false;
    // The entity part is first written without a header, so each pass checks that the header is
    // only put in front of it.
    const std::string entities = Written();
    s.dxf_header = true;
    EXPECT_EQ(Written(),
              header(units, {"-9.0", "-11.7321", ".0"}, {"25.0", "5.5", "1.5"}) + entities);
  }
}

// Deleted, on a hidden layer, or with a NaN coordinate: none of the three is written, leaving the
// empty file.
TEST_F(CadDxfTest, DeletedHiddenAndNonFiniteElementsAreNotWritten) {
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 1, 1, 0}, 1);
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 2, 2, 0}, 2);
  Add(elements, s, code(ElementType::Point), Red, {5, 5}, 1);
  elements[0].SetDeleted(true);
  s.visible_layer[2] = false;
  elements[2].SetCoord(1, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Written(), ReadBytes(Fixture("empty.dxf")));
}

// Writing: the fully transparent 0 gives code 0, while Black and any colour outside the table,
// 0x00FF0000 included, give 3. Reading: codes 1 to 16 come from the table, 0 depends on the
// background, and 17, 256 and negative codes give Lime.
TEST(CadDxfColors, WrittenAndReadTables) {
  const struct {
    TAlphaColor colour;
    int32_t code;
  } written[] = {{0, 0},       {Red, 1},     {Yellow, 2},     {Lime, 3},      {Teal, 4},
                 {Blue, 5},    {Fuchsia, 6}, {White, 7},      {Gray, 8},      {Maroon, 9},
                 {Olive, 10},  {Aqua, 11},   {Green, 12},     {Navy, 13},     {Purple, 14},
                 {Silver, 15}, {Black, 3},   {0xFF32CD32, 3}, {0x00FF0000, 3}};
  for (const auto& c : written) EXPECT_EQ(DxfColorCode(c.colour), c.code) << std::hex << c.colour;

  const TAlphaColor read[] = {Red,    Yellow, Lime, Teal,  Blue, Fuchsia, White,  Gray,
                              Maroon, Olive,  Aqua, Green, Navy, Purple,  Silver, White};
  for (int32_t code = 1; code <= 16; ++code)
    EXPECT_EQ(DxfColor(code, Black), read[code - 1]) << code;
  EXPECT_EQ(DxfColor(0, Black), Silver);
  EXPECT_EQ(DxfColor(0, White), Black);
  for (int32_t code : {17, 256, -1, -7}) EXPECT_EQ(DxfColor(code, Black), Lime) << code;
}

// The fixture is read by path, which also sets cdl_filename; its EOF sets abort2, and the extents
// follow what was read, min_x 1 and max_y 30.
TEST_F(CadDxfTest, ReadsPolylinesClosedOpenAndThreeDimensionalAndSkipsWhatItDoesNotKnow) {
  std::string error;
  ASSERT_TRUE(ReadDxf(Fixture("polylines.dxf"), elements, s, Black, &error)) << error;
  EXPECT_EQ(s.cdl_filename, Fixture("polylines.dxf"));
  const auto line = [](int32_t layer, std::vector<double> c, TAlphaColor colour = Lime) {
    return TShape{code(ElementType::Line), colour, layer, 1, 1, c};
  };
  // The closed polyline and its closing segment; the open one has no phantom line from its
  // SEQEND; the closed 3D polyline (flags 9) closes too; the TEXT saying "LINE" adds
  // nothing; the closed LWPOLYLINE of two vertices goes there and back; the LINE after them
  // keeps its own start.
  ExpectShapes(elements, {line(1, {1, 1, 0, 2, 1, 0}), line(1, {2, 1, 0, 2, 2, 0}),
                          line(1, {2, 2, 0, 1, 1, 0}), line(4, {5, 5, 0, 6, 5, 0}),
                          line(5, {1, 1, 1, 2, 1, 1}), line(5, {2, 1, 1, 2, 2, 1}),
                          line(5, {2, 2, 1, 1, 1, 1}), line(1, {30, 30, 0, 40, 30, 0}),
                          line(1, {40, 30, 0, 30, 30, 0}), line(6, {7, 8, 0, 9, 10, 0}, Blue)});
  EXPECT_TRUE(s.abort2) << "EOF sets abort2";
  EXPECT_DOUBLE_EQ(s.min_x, 1);
  EXPECT_DOUBLE_EQ(s.max_y, 30);
}

TEST_F(CadDxfTest, LightPolylinesGiveLinesAndTheirBulgesArcs) {
  Read(Entities({"LWPOLYLINE", "8", "3", "62", "1", "90", "4", "70", "1",
                 // a straight segment, a half circle counter-clockwise (bulge 1), a quarter
                 // clockwise (bulge -tan 22.5 degrees), and the closing segment
                 "10", "0", "20", "0", "10", "10", "20", "0", "42", "1", "10", "10", "20", "10",
                 "42", "-0.41421356237", "10", "0", "20", "10",
                 // seen from below (extrusion 0, 0, -1) at elevation 5: x and z turn over
                 "0", "LWPOLYLINE", "8", "4", "90", "2", "38", "5", "10", "1", "20", "0", "10", "2",
                 "20", "0", "210", "0", "220", "0", "230", "-1", "0"}));
  // Bulge 1 from (10,0) to (10,10) is a half circle about (10,5) of radius 5, stored as 270 to 90;
  // bulge -tan 22.5 degrees from (10,10) to (0,10) is a clockwise quarter with chord 10, so r = 10
  // / (2 sin 45) = 5 sqrt 2 about (5,15), stored counter-clockwise as 225 to 315.
  const double r = 5 * std::sqrt(2.0);
  // The second polyline has no colour, so it reads as Lime; under extrusion (0,0,-1) its point
  // (1,0) at elevation 5 becomes (-1,0,-5).
  ExpectShapes(elements,
               {{code(ElementType::Line), Red, 3, 1, 1, {0, 0, 0, 10, 0, 0}},
                {code(ElementType::Arc), Red, 3, 1, 1, {10, 5, 0, 5, 270, 90}},
                {code(ElementType::Arc), Red, 3, 1, 1, {5, 15, 0, r, 225, 315}},
                {code(ElementType::Line), Red, 3, 1, 1, {0, 10, 0, 0, 0, 0}},
                {code(ElementType::Line), Lime, 4, 1, 1, {-1, 0, -5, -2, 0, -5}}},
               1E-9);
}

// A DXF file of sections, each a name and its lines.
std::string dxf_sections(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections) {
  // Codes are written plain, each section is closed by ENDSEC, and the file ends with EOF.
  std::vector<std::string> lines;
  for (const auto& [name, body] : sections) {
    lines.insert(lines.end(), {"0", "SECTION", "2", name});
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), {"0", "ENDSEC"});
  }
  lines.insert(lines.end(), {"0", "EOF"});
  return CrLf(lines);
}

// With base (1,1), the insert at (100,0) scaled by 2 moves the line (1,1)-(2,1) to (100,0)-(102,0)
// and gives the arc radius 2; the line's layer 0 and colour 0 take the insert's layer 4 and red,
// while the arc keeps blue on layer 7.
TEST_F(CadDxfTest, InsertsPlaceTheirBlocksMovedScaledTurnedMirroredInArraysAndNested) {
  const std::vector<std::string> blocks = {
      // A line on layer 0 of colour BYBLOCK and a blue arc on layer 7, about base (1, 1).
      "0", "BLOCK", "8", "0", "2", "SQUARE", "70", "0", "10", "1", "20", "1", "30", "0", "0",
      "LINE", "8", "0", "62", "0", "10", "1", "20", "1", "11", "2", "21", "1", "0", "ARC", "8", "7",
      "62", "5", "10", "1", "20", "1", "40", "1", "50", "0", "51", "90", "0", "ENDBLK",
      // The square twice: as it is at the origin, and turned by 90 degrees at (10, 0).
      "0", "BLOCK", "2", "PAIR", "10", "0", "20", "0", "0", "INSERT", "8", "0", "62", "0", "2",
      "SQUARE", "10", "0", "20", "0", "0", "INSERT", "8", "0", "62", "0", "2", "SQUARE", "10", "10",
      "20", "0", "50", "90", "0", "ENDBLK"};
  const std::vector<std::string> entities = {
      // Twice the size at (100, 0), red on layer 4.
      "0", "INSERT", "8", "4", "62", "1", "2", "SQUARE", "10", "100", "20", "0", "41", "2", "42",
      "2", "43", "2",
      // The pair turned by 90 degrees at (0, 50), yellow on layer 6.
      "0", "INSERT", "8", "6", "62", "2", "2", "PAIR", "10", "0", "20", "50", "50", "90",
      // Mirrored in x, in an array of 2 x 2 five apart.
      "0", "INSERT", "2", "SQUARE", "10", "200", "20", "0", "41", "-1", "70", "2", "71", "2", "44",
      "5", "45", "5",
      // Paper space is not read.
      "0", "INSERT", "67", "1", "2", "SQUARE", "10", "500", "20", "500", "0", "LINE", "67", "1",
      "10", "0", "20", "0", "11", "1", "21", "1"};
  Read(dxf_sections({{"HEADER", {"9", "$DIMSTYLE", "2", "Standard"}},
                     {"BLOCKS", blocks},
                     {"ENTITIES", entities}}));
  // Inside PAIR, the second square is turned 90 at (10,0); turning the whole pair 90 at (0,50)
  // then places it at (0,60) turned 180 degrees, so its line runs to (-1,60) and its arc spans 180
  // to 270. Nested layer-0, colour-0 elements take the outermost insert's yellow and layer 6.
  std::vector<TShape> want = {{code(ElementType::Line), Red, 4, 1, 1, {100, 0, 0, 102, 0, 0}},
                              {code(ElementType::Arc), Blue, 7, 1, 1, {100, 0, 0, 2, 0, 90}},
                              {code(ElementType::Line), Yellow, 6, 1, 1, {0, 50, 0, 0, 51, 0}},
                              {code(ElementType::Arc), Blue, 7, 1, 1, {0, 50, 0, 1, 90, 180}},
                              {code(ElementType::Line), Yellow, 6, 1, 1, {0, 60, 0, -1, 60, 0}},
                              {code(ElementType::Arc), Blue, 7, 1, 1, {0, 60, 0, 1, 180, 270}}};
  // The mirrored insert makes the line run towards -x and turns the arc's 0 to 90 into 90 to 180;
  // the array adds 5 per column in x and 5 per row in y, and since the insert has no layer or
  // colour, the line takes layer 1 and Lime.
  for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    const double x = 200 + 5 * column, y = 5 * row;
    want.push_back({code(ElementType::Line), Lime, 1, 1, 1, {x, y, 0, x - 1, y, 0}});
    want.push_back({code(ElementType::Arc), Blue, 7, 1, 1, {x, y, 0, 1, 90, 180}});
  }
  ExpectShapes(elements, want, 1E-9);
}

// A self-inserting block must stop at 16 levels, and 30000 x 30000 copies of a 1000 x 1000 field
// of points must stop at one million elements; both fail with the reason in the error and keep the
// list within the limit.
TEST_F(CadDxfTest, InsertsThatNeverEndOrMakeTooMuchFailWithTheReasonInBoundedTime) {
  const struct {
    const char* name;
    std::vector<std::string> blocks, entities;
    const char* reason;
  } cases[] = {
      {"a block that inserts itself",
       {"0", "BLOCK", "2", "LOOP", "0", "LINE", "11", "1", "0", "INSERT", "2", "LOOP", "10", "1",
        "0", "ENDBLK"},
       {"0", "INSERT", "2", "LOOP"},
       "more than 16 deep"},
      {"arrays of arrays",
       {"0", "BLOCK", "2", "DOT",    "0", "POINT", "10", "1",    "0",  "ENDBLK", "0", "BLOCK",
        "2", "FIELD", "0", "INSERT", "2", "DOT",   "70", "1000", "71", "1000",   "0", "ENDBLK"},
       {"0", "INSERT", "2", "FIELD", "70", "30000", "71", "30000"},
       "more than 1000000 elements"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(dxf_sections({{"BLOCKS", c.blocks}, {"ENTITIES", c.entities}}));
    std::string error;
    EXPECT_FALSE(ReadDxf(in, elements, s, Black, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_LE(elements.Count(), 1000000);
  }
}

// Nothing in model space still counts as a successful read, but the error text tells what was
// found: the paper-space line, the insert of an undefined block and the unread entity names in
// alphabetical order; the TEXT whose value is LINE does not count as a line.
TEST_F(CadDxfTest, AFileThatGivesNothingSaysWhatItHolds) {
  std::istringstream in(dxf_sections({{"ENTITIES",
                                       {"0", "TEXT", "1", "LINE", "0", "LINE", "67", "1", "11", "1",
                                        "0", "INSERT", "2", "NOWHERE", "0", "HATCH"}}}));
  std::string error;
  EXPECT_TRUE(ReadDxf(in, elements, s, Black, &error));
  EXPECT_EQ(elements.Count(), 0);
  EXPECT_EQ(error,
            "The file holds no points, lines, arcs, circles, polylines or block inserts in model "
            "space; it has 1 in paper space, 1 inserts of blocks it does not define, entities "
            "not read: HATCH, TEXT.");
}

// The reading settings start with the opposite unit, so the header's $INSUNITS must set
// metric_machine on its own.
TEST_F(CadDxfTest, TheHeaderWrittenReadsBackWithItsUnit) {
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 10, 5.5, 0});
  s.dxf_header = true;
  for (bool metric : {true, false}) {
    s.metric_machine = metric;
    const std::string text = Written();
    TElements back;
    TSettings s2;
    s2.metric_machine = !metric;
    std::istringstream in(text);
    ASSERT_TRUE(ReadDxf(in, back, s2, Black));
    EXPECT_EQ(s2.metric_machine, metric);
    ExpectShapes(back, {{code(ElementType::Line), Red, 1, 1, 1, {0, 0, 0, 10, 5.5, 0}}});
  }
}

// Codes may be right-aligned and values may carry spaces; a layer written as "0" or as a name
// reads as layer 1, a linetype name reads as 1 while a number is kept, a point gets linetype 0,
// colour 0 on black gives Silver and 256 gives Lime. The second read replaces the first, and on
// white colour 0 gives Black.
TEST_F(CadDxfTest, RightAlignedCodesLayersLinetypesAndColours) {
  Read(CrLf({"  0", "LINE", "  8", "0",  "  6", "DASHED", " 62",   "  0", " 10",     "1.5 ", " 20",
             " 2",  "11",   "3",   "21", "4",   "  0",    "POINT", "8",   "Outline", "6",    "3",
             "10",  "9",    "20",  "8",  "30",  "7",      "62",    "256", "0",       "EOF"}));
  ExpectShapes(elements, {{code(ElementType::Line), Silver, 1, 1, 1, {1.5, 2, 0, 3, 4, 0}},
                          {code(ElementType::Point), Lime, 1, 0, 1, {9, 8, 7, 0, 0, 0}}});
  Read(CrLf({"0", "CIRCLE", "8", "12", "6", "4", "62", "0", "10", "1", "20", "2", "40", "3", "0",
             "EOF"}),
       White);
  ExpectShapes(elements, {{code(ElementType::Arc), Black, 12, 4, 1, {1, 2, 0, 3, 0, 360}}});
}

// The extrusion picks the view: (0,-1,0) gives 2, (0,1,0) gives 3, (0,0,-1) gives the top view
// with x and the angles mirrored, (1,0,0) gives 5, (-1,0,0) gives 6, and the tilted (0.2,0.1,0.97)
// gives the top view unchanged. Views 2 and 3 get their planes stored, while 5 and 6 leave view
// 4's rows at zero.
TEST_F(CadDxfTest, ExtrusionsPickTheViewAndStoreItsPlaneOnce) {
  const auto arc = [](const char* x, const char* y, const char* z) {
    return std::vector<std::string>{"ARC", "8",   "1", "10",  "5", "20", "0",  "30",
                                    "0",   "40",  "2", "50",  "0", "51", "90", "210",
                                    x,     "220", y,   "230", z,   "0"};
  };
  std::vector<std::string> lines = {"0"};
  for (auto [x, y, z] : {std::tuple{"0", "-1", "0"},
                         {"0", "1", "0"},
                         {"0", "0", "-1"},
                         {"1", "0", "0"},
                         {"-1", "0", "0"},
                         {"0.2", "0.1", "0.97"}}) {
    const auto a = arc(x, y, z);
    lines.insert(lines.end(), a.begin(), a.end());
  }
  lines.push_back("EOF");
  // Both planes start undefined, so the checks below show that the read defined them.
  s.arc_view[2].Defined = s.arc_view[3].Defined = false;
  Read(CrLf(lines));
  ExpectShapes(elements, {{code(ElementType::Arc), Lime, 1, 1, 2, {5, 0, 0, 2, 0, 90}},
                          {code(ElementType::Arc), Lime, 1, 1, 3, {5, 0, 0, 2, 0, 90}},
                          // seen from below: mirrored into the top view
                          {code(ElementType::Arc), Lime, 1, 1, 1, {-5, 0, 0, 2, 90, 180}},
                          {code(ElementType::Arc), Lime, 1, 1, 5, {5, 0, 0, 2, 0, 90}},
                          {code(ElementType::Arc), Lime, 1, 1, 6, {5, 0, 0, 2, 0, 90}},
                          {code(ElementType::Arc), Lime, 1, 1, 1, {5, 0, 0, 2, 0, 90}}});
  using Rows = std::array<std::array<double, 3>, 3>;
  EXPECT_TRUE(s.arc_view[2].Defined);
  EXPECT_EQ(s.arc_view[2].Rows, (Rows{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}));
  EXPECT_TRUE(s.arc_view[3].Defined);
  EXPECT_EQ(s.arc_view[3].Rows, (Rows{{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}));
  EXPECT_EQ(s.arc_view[4].Rows, Rows{}) << "views 5 and 6 leave the table alone";
}

// A view-1 arc seen from below is mirrored in x: each angle a becomes 180 - a, start and end swap,
// and the result is brought into 0 to 360. For 400 to 720, the end 720 gives the start 180 - 720 =
// -540, that is 180, and the start 400 gives the end -220, that is 140.
TEST_F(CadDxfTest, MirroredArcAnglesStayOnTheCircleWhateverTheirRange) {
  const struct {
    const char *sa, *ea;
    double want_sa, want_ea;
  } cases[] = {{"0", "90", 90, 180},
               {"200", "300", 240, 340},
               {"-30", "30", 150, 210},
               {"400", "720", 180, 140},
               {"180", "360", 180, 0}};
  for (const auto& c : cases) {
    // Only group 230 is given, so the extrusion's x and y stay 0 and the arc is seen from below.
    Read(CrLf({"0", "ARC", "10", "5", "40", "2", "50", c.sa, "51", c.ea, "230", "-1", "0", "EOF"}));
    ASSERT_EQ(elements.Count(), 1);
    EXPECT_DOUBLE_EQ(elements[0].Coord(1), -5);
    EXPECT_NEAR(elements[0].Coord(5), c.want_sa, 1E-9) << c.sa << ' ' << c.ea;
    EXPECT_NEAR(elements[0].Coord(6), c.want_ea, 1E-9) << c.sa << ' ' << c.ea;
  }
}

// Layer numbers survive the round trip, 252 included, and so do the colours Red, Blue, Yellow and
// Aqua.
TEST_F(CadDxfTest, EveryWrittenTypeReadsBack) {
  Add(elements, s, code(ElementType::Point), Red, {1.23456, -2.5, 3}, 4);
  Add(elements, s, code(ElementType::Line), Blue, {-0.25, 0.00004, 0, 10.12346, 5.5, -1}, 7, 2);
  Add(elements, s, code(ElementType::Arc), Yellow, {100.55556, -3, 0, 25.4, 33.33333, 271.5}, 252,
      21);
  AddElement(elements, s, code(ElementType::Circle), Aqua, 4, 5, 0, 2.5, 0, 0, 0, 1, 9, intptr_t{0},
             1);
  const std::string text = Written();
  TElements back;
  TSettings s2;
  std::istringstream in(text);
  ASSERT_TRUE(ReadDxf(in, back, s2, Black));
  // Four decimals; the linetype is not carried (it reads 1; points have none); a circle
  // comes back as a full arc.
  ExpectShapes(
      back,
      {{code(ElementType::Point), Red, 4, 0, 1, {1.2346, -2.5, 3, 0, 0, 0}},
       {code(ElementType::Line), Blue, 7, 1, 1, {-0.25, 0, 0, 10.1235, 5.5, -1}},
       {code(ElementType::Arc), Yellow, 252, 1, 1, {100.5556, -3, 0, 25.4, 33.3333, 271.5}},
       {code(ElementType::Arc), Aqua, 9, 1, 1, {4, 5, 0, 2.5, 0, 360}}},
      1E-12);
}

// After a merging read both elements remain; a missing file returns false, leaves the list and
// cdl_filename alone and puts the system's reason in the error, and a folder path is refused as
// well.
TEST_F(CadDxfTest, MergeKeepsTheElementsAndAMissingFileChangesNothing) {
  Add(elements, s, code(ElementType::Point), Red, {1, 2});
  s.merge_cad = true;
  Read(ReadBytes(Fixture("red-line.dxf")));
  EXPECT_EQ(elements.Count(), 2);
  std::string error;
  s.cdl_filename = "before";
  EXPECT_FALSE(ReadDxf(Fixture("no-such.dxf"), elements, s, Black, &error));
  EXPECT_EQ(elements.Count(), 2);
  EXPECT_EQ(s.cdl_filename, "before");
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_FALSE(ReadDxf(std::string(TAPERLAY_FIXTURES), elements, s, Black, &error)) << "a folder";
}

// Each case gives the number of elements expected from it: junk and a binary DXF give none, a
// value cut short still makes its line, unreadable numbers and huge codes still yield their one
// element, and a polyline with no end still gives one. The binary marker is built with an explicit
// length of 22 so that its NUL byte stays in the string.
TEST_F(CadDxfTest, BadInputReadsWhatItCanAndNeverFails) {
  std::string junk;
  // A fixed multiply-and-shift sequence gives varied bytes that are the same on every run.
  for (int i = 0; i < 20000; ++i) junk += static_cast<char>((i * 2654435761u) >> 13);
  const std::string red = ReadBytes(Fixture("red-line.dxf"));
  const struct {
    const char* name;
    std::string text;
    size_t count;
  } cases[] = {
      {"binary junk", junk, 0},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + junk, 0},
      {"truncated in a value", red.substr(0, red.find("5.5") + 1), 1},
      {"truncated after a code", red.substr(0, red.find("21\r\n") + 4), 1},
      {"not numbers",
       CrLf({"0", "LINE", "10", "x", "20", "1e999", "11", "--1", "21", "nan", "0", "EOF"}), 1},
      {"huge codes and layers",
       CrLf(
           {"0", "POINT", "99999999999", "1", "8", "1e300", "62", "-1e300", "10", "1", "0", "EOF"}),
       1},
      {"a polyline that never ends",
       CrLf({"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "2"}), 1},
      {"a SEQEND without a polyline", CrLf({"0", "SEQEND", "0", "EOF"}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Read(c.text);
    EXPECT_EQ(elements.Count(), static_cast<int32_t>(c.count));
  }
}

// size_t{500} << 20 makes 524,288,000 '9's as the POINT's x value, followed by ordinary groups;
// the LINE has no start groups, so it starts at the origin.
TEST_F(CadDxfTest, ALineOfHalfAGigabyteIsCutNotHeld) {
  TGeneratedInput source(CrLf({"0", "POINT", "10"}), '9', size_t{500} << 20,
                         CrLf({"", "20", "2", "0", "LINE", "11", "3", "0", "EOF"}));
  std::istream in(&source);
  ASSERT_TRUE(ReadDxf(in, elements, s, Black));
  // The cut value is still beyond a double: it reads 0; the lines after it read normally.
  ExpectShapes(elements, {{code(ElementType::Point), Lime, 1, 0, 1, {0, 2, 0, 0, 0, 0}},
                          {code(ElementType::Line), Lime, 1, 1, 1, {0, 0, 0, 3, 0, 0}}});
}

// A layer of 1e300 cannot be kept and goes to kFallbackLayer, while the point at x 2e9 is left out
// altogether, leaving one element.
TEST_F(CadDxfTest, AHugeLayerNumberGoesToTheFallbackLayerAndAHugeCoordinateIsDropped) {
  Read(CrLf({"0", "POINT", "8", "1e300", "10", "1", "0", "POINT", "10", "2e9", "0", "EOF"}));
  ASSERT_EQ(elements.Count(), 1);
  EXPECT_EQ(elements[0].Layer(), kFallbackLayer);
}

}  // namespace
