// CDL: the exact records written, the records read, colour indices, view planes and bad input.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "tests/cad/model/CadFileTestSupport.h"

using namespace cadfile_test;
using namespace TAlphaColors;

namespace {

// Both helpers work on the fixture's one element list and settings, and each expects the call to
// succeed; with merge_cad off a Read replaces what the list held, so successive reads start
// afresh.
struct CadCdlTest : ::testing::Test {
  TElements elements;
  TSettings s;

  // Leaves view 1 as the only defined plane, so a written file opens with a single VIEW record.
  void OnlyViewOne() {
    for (int v = 2; v <= 4; ++v) s.arc_view[v].Defined = false;
  }
  std::string Written() {
    std::ostringstream out;
    EXPECT_TRUE(WriteCdl(out, elements, s));
    return out.str();
  }
  void Read(const std::string& Text, TAlphaColor Background = Black) {
    std::istringstream in(Text);
    EXPECT_TRUE(ReadCdl(in, elements, s, Background));
  }
};

// The fixture is compared byte for byte, so number format, field order and CRLF line ends must all
// match.
TEST_F(CadCdlTest, APointUnderTheTopViewIsWrittenExactly) {
  OnlyViewOne();
  Add(elements, s, code(ElementType::Point), Lime, {1, 2, 0}, 1, 0);
  EXPECT_EQ(Written(), ReadBytes(Fixture("point-view.cdl")));
}

// View 2 is undefined and left out, while view 4 keeps its default all-zero rows and is still
// written; a plane is written column by column, so rows {0,0.5,0},{-1,0,0},{0,0,1} give
// 0,-1,0,0.5,0,0,0,0,1. Zero is written as ".0", colours follow the CDL table (Red 12, Navy 8,
// White 15, an unlisted colour 10), and Text gets no record.
TEST_F(CadCdlTest, EveryRecordLayout) {
  s.arc_view[2].Defined = false;
  s.arc_view[3].Rows = {{{0, 0.5, 0}, {-1, 0, 0}, {0, 0, 1}}};
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 10, 5.5, 0}, 3, 21);
  Add(elements, s, code(ElementType::Arc), Navy, {1, 2, 3, 4, 10, 100}, 2, 2, 3);
  AddElement(elements, s, code(ElementType::Circle), White, 4, 5, 0, 2.5, 0, 0, 0, 1, 9,
             intptr_t{0}, 2);
  Add(elements, s, code(ElementType::Arrow), 0xFF123456, {1, 2, 3, 4}, 5, 0, 1);
  // The leader's two end points come out in reverse order, 3.0,4.0 before 1.0,2.0.
  Add(elements, s, code(ElementType::Leader), Black, {1, 2, 3, 4}, 6, 0, 1);
  // The witness line keeps only x and y of each end: 1.0,2.0,4.0,5.0 from six coordinates.
  Add(elements, s, code(ElementType::Witness), Gray, {1, 2, 3, 4, 5, 6}, 7, 0, 4);
  Add(elements, s, code(ElementType::Text), Red, {1, 2});
  EXPECT_EQ(Written(),
            CrLf({"VIEW   1,1,0,0,0,1,0,0,0,1", "VIEW   3,0,-1,0,0.5,0,0,0,0,1",
                  "VIEW   4,0,0,0,0,0,0,0,0,0", "LINE   .0,.0,.0,10.0,5.5,.0,12,3,21,1",
                  "ARC    1.0,2.0,3.0,4.0,10.0,100.0,3,8,2,2,1",
                  "CIRCLE 4.0,5.0,.0,2.5,2,15,9,1,,1", "ARROW  1.0,2.0,3.0,4.0,1,10,5",
                  "LEADER  3.0,4.0,1.0,2.0,.1,0,1,0,6", "WITNESS  1.0,2.0,4.0,5.0,4,7,7"}));
}

// Each of the three elements is dropped for its own reason: deleted, on a hidden layer, or with an
// infinite coordinate; only the VIEW record is left.
TEST_F(CadCdlTest, DeletedHiddenAndNonFiniteElementsAreNotWritten) {
  OnlyViewOne();
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 1, 1, 0}, 1);
  Add(elements, s, code(ElementType::Arc), Red, {0, 0, 0, 1, 1, 0}, 2);
  Add(elements, s, code(ElementType::Point), Red, {1, 1}, 1);
  elements[0].SetDeleted(true);
  s.visible_layer[2] = false;
  elements[2].SetCoord(2, std::numeric_limits<double>::infinity());
  EXPECT_EQ(Written(), CrLf({"VIEW   1,1,0,0,0,1,0,0,0,1"}));
}

// The array is in index order; reading 0 and 15 depends on the background, as the checks after the
// loop show, so those two are skipped in the loop.
TEST(CadCdlColors, IndexTablesBothWays) {
  const TAlphaColor colours[] = {Black, Green, Maroon, Olive, Yellow, Teal,    Purple, Gray,
                                 Navy,  Blue,  Lime,   Aqua,  Red,    Fuchsia, Silver, White};
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(CdlColorIndex(colours[i]), i);
    if (i != 0 && i != 15) {
      EXPECT_EQ(CdlColor(i, Black), colours[i]) << i;
    }
  }
  // Colours outside the table, the fully transparent 0 among them, are written as index 10.
  EXPECT_EQ(CdlColorIndex(0xFF32CD32), 10);
  EXPECT_EQ(CdlColorIndex(0), 10);
  EXPECT_EQ(CdlColor(0, Black), Silver);
  EXPECT_EQ(CdlColor(0, White), Black);
  EXPECT_EQ(CdlColor(15, White), Silver);
  EXPECT_EQ(CdlColor(15, Black), White);
  EXPECT_EQ(CdlColor(16, Black), Green);
  EXPECT_EQ(CdlColor(-1, Black), Silver);
}

// Each wanted shape gives type, colour, layer, linetype, view and six coordinates; a record that
// yields nothing wants an empty list.
TEST_F(CadCdlTest, RecordsRead) {
  const struct {
    const char* name;
    std::string line;
    std::vector<TShape> want;
  } cases[] = {
      {"LINE",
       "LINE   1,2,3,4,5,6,12,1,2,1",
       {{code(ElementType::Line), Red, 1, 2, 1, {1, 2, 3, 4, 5, 6}}}},
      {"VLINE ignores its view",
       "VLINE  1,2,3,4,5,6,3,9,4,3",
       {{code(ElementType::Line), Blue, 4, 3, 1, {1, 2, 3, 4, 5, 6}}}},
      {"ARC",
       "ARC    1,2,3,4,10,20,3,8,2,2,1",
       {{code(ElementType::Arc), Navy, 2, 2, 3, {1, 2, 3, 4, 10, 20}}}},
      {"ARC end angle near 0",
       "ARC    1,2,3,4,10,0.00009,1,8,2,2,1",
       {{code(ElementType::Arc), Navy, 2, 2, 1, {1, 2, 3, 4, 10, 0}}}},
      {"ARC odd view",
       "ARC    1,2,3,4,10,20,7,8,2,2,1",
       {{code(ElementType::Arc), Navy, 2, 2, 1, {1, 2, 3, 4, 10, 20}}}},
      {"ARC radius 0", "ARC    1,2,3,0,10,20,1,8,2,2,1", {}},
      {"ARC radius missing", "ARC    1,2,3", {}},
      {"CIRCLE is a full arc",
       "CIRCLE 4,5,6,2.5,1,15,9,1,,1",
       {{code(ElementType::Arc), White, 9, 1, 1, {4, 5, 6, 2.5, 0, 360}}}},
      {"CIRCLE view 2",
       "CIRCLE 4,5,6,2.5,2,1,9,1,,1",
       {{code(ElementType::Arc), Green, 9, 1, 2, {4, -6, 5, 2.5, 0, 360}}}},
      {"CIRCLE view 3",
       "CIRCLE 4,5,6,2.5,3,1,9,1,,1",
       {{code(ElementType::Arc), Green, 9, 1, 2, {-4, 6, 5, 2.5, 0, 360}}}},
      {"CIRCLE view 4",
       "CIRCLE 4,5,6,2.5,4,1,9,1,,1",
       {{code(ElementType::Arc), Green, 9, 1, 1, {-4, 5, -6, 2.5, 0, 360}}}},
      {"CIRCLE radius -1", "CIRCLE 4,5,6,-1,4,1,9,1,,1", {}},
      {"POINT",
       "POINT  1.0,2.0,.0,10,1,0",
       {{code(ElementType::Point), Lime, 1, 0, 1, {1, 2, 0, 0, 0, 0}}}},
      {"VPOINT ignores its view",
       "VPOINT 1,2,3,4,6,7",
       {{code(ElementType::Point), Purple, 7, 0, 1, {1, 2, 3, 0, 0, 0}}}},
      {"layer keeps 8 bits",
       "POINT  1,2,3,10,257",
       {{code(ElementType::Point), Lime, 1, 0, 1, {1, 2, 3, 0, 0, 0}}}},
      {"layer 256 is 0, then 252",
       "POINT  1,2,3,10,256",
       {{code(ElementType::Point), Lime, 252, 0, 1, {1, 2, 3, 0, 0, 0}}}},
      {"fields rounded",
       "LINE   1,2,3,4,5,6,11.6,2.5,1.5,1",
       {{code(ElementType::Line), Red, 2, 2, 1, {1, 2, 3, 4, 5, 6}}}},
      {"too few fields",
       "LINE   1,2",
       {{code(ElementType::Line), Silver, 252, 0, 1, {1, 2, 0, 0, 0, 0}}}},
      {"21 commas still read",
       "POINT  1,2,3,4,5" + std::string(17, ','),
       {{code(ElementType::Point), Yellow, 5, 0, 1, {1, 2, 3, 0, 0, 0}}}},
      {"23 commas read zeros",
       "POINT  1,2,3,4,5" + std::string(19, ','),
       {{code(ElementType::Point), Silver, 252, 0, 1, {0, 0, 0, 0, 0, 0}}}},
      {"keyword anywhere",
       "#POINT 7,8,9,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {7, 8, 9, 0, 0, 0}}}},
      {"D exponent",
       "POINT  1.5D1,-2D-1,0,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {15, -0.2, 0, 0, 0, 0}}}},
      {"D before text",
       "POINT  1.5Dx,2,0,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {0, 2, 0, 0, 0, 0}}}},
      {"ignored keywords", "SPLINE 1,2,3,4,5,6,12,1,2", {}},
      {"LINETYPE ignored", "LINETYPE 1,2,3,4,5,6,12,1,2", {}},
      {"arrows, leaders and witness lines are not read", "ARROW  1.0,2.0,3.0,4.0,1,10,5", {}},
      {"unknown", "TEXT   1,2,3", {}},
  };
  // Worked cases from the table: layer 257 keeps its low 8 bits and becomes 1, while 256 becomes 0
  // and so the fallback 252; fields round half to even, so layer 2.5 gives 2 and linetype 1.5
  // gives 2; a CIRCLE in view 2 at (4,5,6) becomes an arc at (4,-6,5); 1.5D1 reads as 15 and -2D-1
  // as -0.2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read replaces the list, so each case is checked alone; the CRLF ends the record as a file
    // line would.
    Read(c.line + "\r\n");
    ExpectShapes(elements, c.want);
  }
}

// The reader converts the numbers of a plain line where they stand and looks for keywords
// only before its first space; every other line goes the general way. Both give the same.
TEST_F(CadCdlTest, NumbersAndKeywordsReadTheSameOnPlainAndOtherLines) {
  // A second keyword after the numbers starts another element from the same fields, and the ARC,
  // with default colour and layer, comes first; spaces inside a number are dropped, so "1 2" reads
  // 12 and "3 .5" reads 3.5; a sign or a point alone reads 0.
  const struct {
    const char* name;
    std::string line;
    std::vector<TShape> want;
  } cases[] = {
      {"more than 15 digits",
       "POINT  1234.56789012345678,-0.12345678901234567,3,12,3",
       {{code(ElementType::Point),
         Red,
         3,
         0,
         1,
         {1234.56789012345678, -0.12345678901234567, 3, 0, 0, 0}}}},
      {"exponents",
       "POINT  1e2,2.5E-1,-3.e0,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {100, 0.25, -3, 0, 0, 0}}}},
      {"signs and points",
       "POINT  +4,-.5,5.,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {4, -0.5, 5, 0, 0, 0}}}},
      {"a sign or a point alone",
       "POINT  -,.,7,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {0, 0, 7, 0, 0, 0}}}},
      {"spaces within a number",
       "POINT  1 2,3 .5,- 4,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {12, 3.5, -4, 0, 0, 0}}}},
      {"a tab before a number",
       "POINT  \t5,2,3,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {5, 2, 3, 0, 0, 0}}}},
      {"text after a number",
       "POINT  5x,2,3,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {5, 2, 3, 0, 0, 0}}}},
      {"a second keyword after the numbers",
       "POINT  1,2,3,12,3 ARC",
       {{code(ElementType::Arc), Silver, 252, 0, 1, {1, 2, 3, 12, 3, 0}},
        {code(ElementType::Point), Red, 3, 0, 1, {1, 2, 3, 0, 0, 0}}}},
      {"no space after the keyword",
       "POINT1,2,3,12,3",
       {{code(ElementType::Point), Red, 3, 0, 1, {0, 2, 3, 0, 0, 0}}}},
      {"22 commas read zeros",
       "POINT  1,2,3,4,5" + std::string(18, ','),
       {{code(ElementType::Point), Silver, 252, 0, 1, {0, 0, 0, 0, 0, 0}}}},
  };
  // Together with the record tests, 21 commas still read their values, while 22 and 23 read zeros.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Read(c.line + "\r\n");
    ExpectShapes(elements, c.want);
  }
}

// A VIEW record fills its plane column by column: 2,1,0,0,0,0,-1,0,1,0 gives rows
// {1,0,0},{0,0,1},{0,-1,0}. Views 0 and below are ignored, view 9 goes to 4, and no element is
// made.
TEST_F(CadCdlTest, AViewRecordStoresItsPlane) {
  using Rows = std::array<std::array<double, 3>, 3>;
  for (int v = 1; v <= 4; ++v) s.arc_view[v].Defined = false;
  Read(CrLf({"VIEW   2,1,0,0,0,0,-1,0,1,0", "VIEW   9,0.5,1,0,0,1,0,0,0,1",
             "VIEW   0,7,7,7,7,7,7,7,7,7", "VIEW   -3,7,7,7,7,7,7,7,7,7"}));
  EXPECT_EQ(elements.Count(), 0);
  EXPECT_FALSE(s.arc_view[1].Defined) << "no plane below 1";
  EXPECT_TRUE(s.arc_view[2].Defined);
  EXPECT_EQ(s.arc_view[2].Rows, (Rows{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}));
  EXPECT_FALSE(s.arc_view[3].Defined);
  EXPECT_TRUE(s.arc_view[4].Defined) << "a view above 4 counts as 4";
  EXPECT_EQ(s.arc_view[4].Rows, (Rows{{{0.5, 0, 0}, {1, 1, 0}, {0, 0, 1}}}));
}

// View 3 gets a rotation, so its written and read rows differ from the defaults; coordinates come
// back to four decimals, 0.00004 becoming 0, and the circle comes back as a full arc.
TEST_F(CadCdlTest, EveryWrittenTypeReadsBackWithItsViewPlanes) {
  s.arc_view[3].Rows = {{{0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1}}};
  Add(elements, s, code(ElementType::Point), Red, {1.23456, -2.5, 3}, 4);
  Add(elements, s, code(ElementType::Line), Blue, {-0.25, 0.00004, 0, 10.12346, 5.5, -1}, 7, 21);
  Add(elements, s, code(ElementType::Arc), Yellow, {100.55556, -3, 0, 25.4, 33.33333, 271.5}, 252,
      3, 3);
  AddElement(elements, s, code(ElementType::Circle), Aqua, 4, 5, 0, 2.5, 0, 0, 0, 1, 9, intptr_t{0},
             1);
  const std::string text = Written();
  TElements back;
  TSettings s2;
  // The reading settings start with empty planes, so each defined view must come from the file's
  // VIEW records.
  for (int v = 1; v <= 4; ++v) s2.arc_view[v] = TPlaneRecord{};
  std::istringstream in(text);
  ASSERT_TRUE(ReadCdl(in, back, s2, Black));
  ExpectShapes(
      back,
      {{code(ElementType::Point), Red, 4, 0, 1, {1.2346, -2.5, 3, 0, 0, 0}},
       {code(ElementType::Line), Blue, 7, 21, 1, {-0.25, 0, 0, 10.1235, 5.5, -1}},
       {code(ElementType::Arc), Yellow, 252, 3, 3, {100.5556, -3, 0, 25.4, 33.3333, 271.5}},
       {code(ElementType::Arc), Aqua, 9, 1, 1, {4, 5, 0, 2.5, 0, 360}}},
      1E-12);
  for (int v = 1; v <= 4; ++v) {
    EXPECT_EQ(s2.arc_view[v].Defined, s.arc_view[v].Defined) << v;
    EXPECT_EQ(s2.arc_view[v].Rows, s.arc_view[v].Rows) << v;
  }
}

// merge_cad keeps the existing point for one read and is then cleared, so the next read replaces
// the list; max_x shows that the extents are taken from what was read.
TEST_F(CadCdlTest, MergeIsUsedOnceAndAStaleAbortDoesNotStopReading) {
  Add(elements, s, code(ElementType::Point), Red, {1, 2});
  s.merge_cad = true;
  Read(CrLf({"POINT  3,4,0,12,1"}));
  EXPECT_EQ(elements.Count(), 2);
  EXPECT_FALSE(s.merge_cad);
  Read(CrLf({"POINT  3,4,0,12,1"}));
  EXPECT_EQ(elements.Count(), 1);
  // A stale abort from an earlier DXF read does not stop this one.
  s.abort2 = true;
  Read(CrLf({"POINT  3,4,0,12,1", "POINT  5,6,0,12,1"}));
  EXPECT_EQ(elements.Count(), 2);
  EXPECT_DOUBLE_EQ(s.max_x, 5);
}

// The junk is a fixed multiply-and-shift sequence, so its bytes vary but every run reads the same;
// the point before it and the line after it must survive.
TEST_F(CadCdlTest, BadInputReadsWhatItCan) {
  std::string junk;
  for (int i = 0; i < 20000; ++i) junk += static_cast<char>((i * 2246822519u) >> 11);
  Read(junk);
  Read(CrLf({"POINT  1,2,0,12,1"}) + junk + "\nLINE   1,2,3,4,5,6,12,1,2,1");
  EXPECT_GE(elements.Count(), 2);
  EXPECT_EQ(elements[0].Etype(), code(ElementType::Point));
  EXPECT_EQ(elements[elements.Count() - 1].Etype(), code(ElementType::Line));

  // size_t{300} << 20 is 314,572,800 characters of '7' after "POINT  ", followed by one ordinary
  // point record.
  TGeneratedInput source("POINT  ", '7', size_t{300} << 20, "\r\nPOINT  3,4,0,12,1\r\n");
  std::istream in(&source);
  ASSERT_TRUE(ReadCdl(in, elements, s, Black));
  ASSERT_EQ(elements.Count(), 2) << "the enormous record is cut; its one field is beyond a double";
  EXPECT_DOUBLE_EQ(elements[0].Coord(1), 0);
  EXPECT_DOUBLE_EQ(elements[1].Coord(1), 3);
}

// Writing to a path records it in cdl_filename and writes the same bytes as the stream form; a
// missing file fails and leaves the list alone, and reading the written file without merge leaves
// one element.
TEST_F(CadCdlTest, FilesAreWrittenWithTheirNameAndAMissingOneReadsNothing) {
  ScratchDir dir;
  const std::string f = dir.File("drawing.cdl");
  Add(elements, s, code(ElementType::Point), Red, {1, 2});
  std::string error;
  ASSERT_TRUE(WriteCdl(f, elements, s, &error)) << error;
  EXPECT_EQ(s.cdl_filename, f);
  EXPECT_EQ(ReadBytes(f), Written());
  EXPECT_FALSE(ReadCdl(dir.File("missing.cdl"), elements, s, Black, &error));
  EXPECT_EQ(elements.Count(), 1);
  ASSERT_TRUE(ReadCdl(f, elements, s, Black, &error));
  EXPECT_EQ(elements.Count(), 1);
}

}  // namespace
