// IGES: the exact records written, the directory and parameter sections read, units and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "cad/model/CadPlanar.h"
#include "tests/cad/model/CadFileTestSupport.h"

using namespace cadfile_test;
using namespace TAlphaColors;

namespace {

struct CadIgesTest : ::testing::Test {
  TElements elements;
  TSettings s;

  std::string Written() {
    std::ostringstream out;
    EXPECT_TRUE(WriteIges(out, elements, s));
    return out.str();
  }
  void Read(const std::string& Text) {
    std::istringstream in(Text);
    EXPECT_TRUE(ReadIges(in, elements, s));
  }
};

// A record as the writer lays it out: data, spaces, sequence text in columns up to 80.
std::string Rec(const std::string& Data, const std::string& Sequence) {
  const size_t room = 80 - Sequence.size();
  return Data + std::string(Data.size() < room ? room - Data.size() : 0, ' ') + Sequence;
}

std::string Join(const std::vector<std::string>& Records, const char* End = "\r\n") {
  std::string t;
  for (const auto& r : Records) t += r + End;
  return t;
}

std::vector<std::string> Records(const std::string& Text) {
  std::vector<std::string> r;
  std::istringstream in(Text);
  for (std::string l; std::getline(in, l);) {
    EXPECT_EQ(l.back(), '\r');
    l.pop_back();
    r.push_back(l);
  }
  return r;
}

// The records of one section ('S', 'G', 'D', 'P', 'T').
std::vector<std::string> section_records(const std::vector<std::string>& records, char letter) {
  std::vector<std::string> out;
  for (const auto& r : records)
    if (r.size() >= 73 && r[72] == letter) out.push_back(r);
  return out;
}

// The global section's parameters as one text (columns 1 to 72 of its records, blanks cut).
std::string global_text(const std::vector<std::string>& records) {
  std::string g;
  for (const auto& r : section_records(records, 'G')) {
    std::string data = r.substr(0, 72);
    while (!data.empty() && data.back() == ' ') data.pop_back();
    g += data;
  }
  return g;
}

TEST_F(CadIgesTest, OneRedLineGivesTheElevenRecordFile) {
  s.cdl_filename = "red-line.igs";
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 10, 5.5, 0}, 1, 0);
  EXPECT_EQ(Written(), ReadBytes(Fixture("red-line.igs")));
}

TEST_F(CadIgesTest, NothingWritableGivesTheSectionsAndTheUnusedMatrix) {
  s.cdl_filename = "/some/folder/" + std::string(30, 'a') + std::string(70, 'b');
  Add(elements, s, code(ElementType::Text), Red, {1, 2});
  const auto r = Records(Written());
  EXPECT_EQ(r[0], std::string(70, 'b') + "  S0000001");
  // The drawing's name is the file's, without its folder, cut to its last 40 characters.
  EXPECT_EQ(global_text(r), "1H,,1H;,40H" + std::string(40, 'b') + ",40H" + std::string(40, 'b') +
                                ",6HKESTRA,1H1,32,38,6,308,15,40H" + std::string(40, 'b') +
                                ",1.,1,4HINCH,1,0.01,13H850101.010000,1.000000000E-04,.0,,,11,0,"
                                "13H850101.010000,;");
  const auto g = section_records(r, 'G');
  const auto d = section_records(r, 'D');
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].substr(64), "00000000D0000001");
  EXPECT_EQ(d[1].substr(72), "D0000002");
  EXPECT_EQ(section_records(r, 'P'),
            std::vector<std::string>{Rec("124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.;", "1P0000001")});
  EXPECT_EQ(r.back(), "S0000001G000000" + std::to_string(g.size()) + "D0000002P0000001" +
                          std::string(40, ' ') + "T0000001");
  for (const auto& record : r) EXPECT_EQ(record.size(), 80u) << record;
}

TEST_F(CadIgesTest, MillimetresAndEveryEntity) {
  s.metric_machine = true;
  s.cdl_filename = "m.igs";
  Add(elements, s, code(ElementType::Point), Navy, {1, 2, 3}, 7);
  Add(elements, s, code(ElementType::Arc), Teal, {1, 2, 3, 10, 0, 90}, 200, 22);
  AddElement(elements, s, code(ElementType::Circle), Black, 4, 5, 6, 2.5, 0, 0, 0, 3, 9,
             intptr_t{0}, 1);
  const auto r = Records(Written());
  // All 26 parameters; the largest coordinate reaches 12 (the arc's top).
  EXPECT_EQ(global_text(r),
            "1H,,1H;,5Hm.igs,5Hm.igs,6HKESTRA,1H1,32,38,6,308,15,5Hm.igs,1.,2,2HMM,1,0.01,"
            "13H850101.010000,1.000000000E-04,12.0,,,11,0,13H850101.010000,;");
  // The layer is the level (column 33 to 40 of the first record); form and structure are 0.
  const auto d = section_records(r, 'D');
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[2],
            "     116       2       0       0       7       0       0        00000000D0000003");
  EXPECT_EQ(d[3],
            "     116       0       4       1       0                                D0000004");
  EXPECT_EQ(d[4],
            "     100       3       0       2     200       0       0        00000000D0000005");
  EXPECT_EQ(d[5],
            "     100       0       7       1       0                                D0000006");
  EXPECT_EQ(d[6],
            "     100       4       0       3       9       0       0        00000000D0000007");
  EXPECT_EQ(d[7],
            "     100       0       0       1       0                                D0000008");
  const auto p = section_records(r, 'P');
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1], Rec("116,1.0,2.0,3.0;", "3P0000002"));
  // An arc: z of the centre, the centre, the start and the end point in the plane.
  EXPECT_EQ(p[2], Rec("100,3.0,1.0,2.0,11.0,2.0,1.0,12.0;", "5P0000003"));
  // A circle is the arc whose ends meet.
  EXPECT_EQ(p[3], Rec("100,6.0,4.0,5.0,6.5,5.0,6.5,5.0;", "7P0000004"));
  EXPECT_EQ(r.back(), Rec("S0000001G0000002D0000008P0000004", "T0000001"));
}

TEST_F(CadIgesTest, LongParameterDataGoesOnOverRecordsOfSixtyFourColumns) {
  s.cdl_filename = "long.igs";
  Add(elements, s, code(ElementType::Line), Red,
      {-123456.12346, -234567.12346, -345678.12346, -456789.12346, -567890.12346, -678901.12346});
  Add(elements, s, code(ElementType::Point), Red, {1, 2, 3});
  const auto r = Records(Written());
  // The line's data starts at parameter record 2 and takes two of them.
  const auto d = section_records(r, 'D');
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[2],
            "     110       2       0       0       1       0       0        00000000D0000003");
  EXPECT_EQ(d[3],
            "     110       0       2       2       0                                D0000004");
  EXPECT_EQ(d[4],
            "     116       4       0       0       1       0       0        00000000D0000005");
  const auto p = section_records(r, 'P');
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1], Rec("110,-123456.1235,-234567.1235,-345678.1235,-456789.1235,", "3P0000002"));
  EXPECT_EQ(p[2], Rec("-567890.1235,-678901.1235;", "3P0000003"));
  EXPECT_EQ(p[3], Rec("116,1.0,2.0,3.0;", "5P0000004"));
  EXPECT_EQ(r.back().substr(16, 16), "D0000006P0000004");
  for (const auto& record : r) EXPECT_EQ(record.size(), 80u) << record;

  TElements back;
  TSettings s2;
  std::istringstream in(Written());
  ASSERT_TRUE(ReadIges(in, back, s2));
  ExpectShapes(
      back, {{code(ElementType::Line),
              Red,
              1,
              1,
              1,
              {-123456.1235, -234567.1235, -345678.1235, -456789.1235, -567890.1235, -678901.1235}},
             {code(ElementType::Point), Red, 1, 1, 1, {1, 2, 3, 0, 0, 0}}});
}

TEST_F(CadIgesTest, HiddenAndDeletedElementsAreWrittenNowhere) {
  s.cdl_filename = "red-line.igs";
  Add(elements, s, code(ElementType::Point), Red, {5, 5}, 2);
  Add(elements, s, code(ElementType::Line), Red, {0, 0, 0, 10, 5.5, 0}, 1, 0);
  Add(elements, s, code(ElementType::Line), Red, {1, 1, 0, 2, 2, 0}, 1, 0);
  s.visible_layer[2] = false;
  // A deleted element is gone from the drawing, so it is not cut either.
  elements[2].SetDeleted(true);
  EXPECT_EQ(Written(), ReadBytes(Fixture("red-line.igs")));
}

TEST(CadIgesColors, NumbersBothWays) {
  const struct {
    TAlphaColor colour;
    int32_t number;
  } written[] = {{Black, 0}, {Maroon, 2}, {Red, 2},    {Green, 3},  {Lime, 3},       {Navy, 4},
                 {Blue, 4},  {Olive, 5},  {Yellow, 5}, {Purple, 6}, {Fuchsia, 6},    {Teal, 7},
                 {Aqua, 7},  {Gray, 8},   {Silver, 8}, {White, 8},  {0xFF32CD32, 3}, {0, 3}};
  for (const auto& c : written)
    EXPECT_EQ(IgesColorNumber(c.colour), c.number) << std::hex << c.colour;
  const TAlphaColor read[] = {Black, Red, Red,    Lime, Blue, Yellow, Fuchsia, Aqua,
                              White, Red, Yellow, Aqua, Lime, Blue,   Fuchsia, White};
  for (int32_t n = 0; n <= 15; ++n) EXPECT_EQ(IgesColor(n), read[n]) << n;
  for (int32_t n : {16, -1, -12}) EXPECT_EQ(IgesColor(n), Lime) << n;
}

TEST_F(CadIgesTest, TheRedLineReadsBackAsWrittenNowAndBefore) {
  // Before, the layer stood in the form number and the global section had 22 parameters.
  for (const char* name : {"red-line.igs", "red-line-layer-in-form.igs"}) {
    SCOPED_TRACE(name);
    s.metric_machine = true;
    std::string error;
    ASSERT_TRUE(ReadIges(Fixture(name), elements, s, &error)) << error;
    EXPECT_EQ(s.cdl_filename, Fixture(name));
    EXPECT_FALSE(s.metric_machine);
    ExpectShapes(elements, {{code(ElementType::Line), Red, 1, 1, 1, {0, 0, 0, 10, 5.5, 0}}});
  }
}

// A directory entry's two records: type, parameter record, level and transformation in the
// first, the form in the second.
std::vector<std::string> directory_entry(int type, int parameter, int matrix, int level, int form,
                                         int sequence) {
  char a[96], b[96];
  std::snprintf(a, sizeof a, "%8d%8d%8d%8d%8d%8d%8d%8d00000000D%07d", type, parameter, 0, 1, level,
                0, matrix, 0, sequence);
  std::snprintf(b, sizeof b, "%8d%8d%8d%8d%8d%32sD%07d", type, 0, 2, 1, form, "", sequence + 1);
  return {a, b};
}

// A parameter record of the entry at directory record Entry.
std::string parameter_record(const std::string& data, int entry, int sequence) {
  char seq[24];
  std::snprintf(seq, sizeof seq, "%dP%07d", entry, sequence);
  return Rec(data, seq);
}

// A file of directory entries and their parameter data, with a millimetre global section.
std::string iges_file(const std::vector<std::vector<std::string>>& entries,
                      const std::vector<std::string>& data) {
  std::vector<std::string> r = {
      Rec("made by hand", "S0000001"),
      Rec("1H,,1H;,,,,,32,38,6,308,15,,1.,2,2HMM,1,0.01,,0.001,0.,,,11;", "G0000001")};
  for (const auto& e : entries) r.insert(r.end(), e.begin(), e.end());
  for (size_t i = 0; i < data.size(); ++i)
    r.push_back(parameter_record(data[i], 2 * static_cast<int>(i) + 1, static_cast<int>(i) + 1));
  return Join(r);
}

TEST_F(CadIgesTest, TheLayerIsTheLevelOrInFilesFromBeforeTheFormNumber) {
  const struct {
    int level, form, layer;
  } cases[] = {{5, 0, 5}, {0, 5, 5}, {5, 1, 5}, {0, 0, 1}, {-3, 0, 1}, {255, 0, 254}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.form));
    Read(iges_file({directory_entry(110, 1, 0, c.level, c.form, 1)}, {"110,0.,0.,0.,1.,1.,0.;"}));
    ASSERT_EQ(elements.Count(), 1);
    EXPECT_EQ(elements[0].Layer(), c.layer);
    EXPECT_TRUE(s.metric_machine);
  }
}

TEST_F(CadIgesTest, AnArcOfLargeRadiusKeepsItsRadius) {
  Add(elements, s, code(ElementType::Arc), Red, {1000, -2000, 0, 250000, 10, 20});
  TElements back;
  TSettings s2;
  std::istringstream in(Written());
  ASSERT_TRUE(ReadIges(in, back, s2));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_NEAR(back[0].Coord(4), 250000, 1E-4);
  EXPECT_NEAR(back[0].Coord(5), 10, 1E-6);
  EXPECT_NEAR(back[0].Coord(6), 20, 1E-6);
}

TEST_F(CadIgesTest, TransformationMatricesPlaceTheEntitiesThatReferToThem) {
  Read(iges_file(
      {// 1: turned a quarter about z and moved to (100, 50)
       directory_entry(124, 1, 0, 0, 0, 1), directory_entry(110, 2, 1, 3, 0, 3),
       directory_entry(100, 3, 1, 3, 0, 5),
       // 7: turned over about x, then matrix 1: an arc seen from below
       directory_entry(124, 4, 1, 0, 0, 7), directory_entry(100, 5, 7, 4, 0, 9),
       // 11: turned a quarter about x: the arc stands in the XZ plane and comes as lines
       directory_entry(124, 6, 0, 0, 0, 11), directory_entry(100, 7, 11, 5, 0, 13),
       // 15: a matrix that refers to itself is applied once
       directory_entry(124, 8, 15, 0, 0, 15), directory_entry(116, 9, 15, 6, 0, 17)},
      {"124,0.,-1.,0.,100.,1.,0.,0.,50.,0.,0.,1.,0.;", "110,0.,0.,0.,10.,0.,0.;",
       "100,0.,0.,0.,10.,0.,0.,10.;", "124,1.,0.,0.,0.,0.,-1.,0.,0.,0.,0.,-1.,0.;",
       "100,0.,0.,0.,10.,0.,0.,10.;", "124,1.,0.,0.,0.,0.,0.,-1.,0.,0.,1.,0.,0.;",
       "100,0.,0.,0.,10.,0.,0.,10.;", "124,1.,0.,0.,1.,0.,1.,0.,0.,0.,0.,1.,0.;",
       "116,1.,2.,3.;"}));
  const auto got = Shapes(elements);
  ASSERT_GT(got.size(), 5u);
  ExpectShape(got[0], {code(ElementType::Line), Red, 3, 1, 1, {100, 50, 0, 100, 60, 0}});
  ExpectShape(got[1], {code(ElementType::Arc), Red, 3, 1, 1, {100, 50, 0, 10, 90, 180}}, 1E-5);
  // (a start on the x axis reads a hair under 360)
  ExpectShape(got[2], {code(ElementType::Arc), Red, 4, 1, 1, {100, 50, 0, 10, 360, 90}}, 1E-5);
  // Lines along the quarter circle from (10, 0, 0) up to (0, 0, 10).
  const size_t lines = got.size() - 4;
  EXPECT_GT(lines, 10u);
  for (size_t i = 3; i < 3 + lines; ++i) {
    EXPECT_EQ(got[i].Etype, code(ElementType::Line));
    EXPECT_EQ(got[i].Layer, 5);
    EXPECT_NEAR(std::hypot(got[i].C[0], got[i].C[2]), 10, 1E-9);
    EXPECT_NEAR(got[i].C[1], 0, 1E-12);
    if (i > 3) {
      EXPECT_EQ(got[i].C[0], got[i - 1].C[3]) << "joined";
    }
  }
  EXPECT_NEAR(got[3].C[0], 10, 1E-9);
  EXPECT_NEAR(got[2 + lines].C[5], 10, 1E-9);
  ExpectShape(got.back(), {code(ElementType::Point), Red, 6, 1, 1, {2, 2, 3, 0, 0, 0}});
}

TEST_F(CadIgesTest, EveryWrittenTypeReadsBack) {
  s.metric_machine = true;
  Add(elements, s, code(ElementType::Point), Red, {1.23456, -2.5, 3}, 4);
  Add(elements, s, code(ElementType::Line), Blue, {-0.25, 0.00004, 0, 10.12346, 5.5, -1}, 7, 22);
  Add(elements, s, code(ElementType::Arc), Yellow, {100.55556, -3, 0.5, 25.4, 33.33333, 271.5}, 252,
      21);
  Add(elements, s, code(ElementType::Arc), Lime, {0, 0, 0, 10, 0, 90}, 1, 1);
  AddElement(elements, s, code(ElementType::Circle), Aqua, 4, 5, 0, 2.5, 0, 0, 0, 1, 9, intptr_t{0},
             1);
  const std::string text = Written();
  TElements back;
  TSettings s2;
  std::istringstream in(text);
  ASSERT_TRUE(ReadIges(in, back, s2));
  EXPECT_TRUE(s2.metric_machine);
  const auto got = Shapes(back);
  ASSERT_EQ(got.size(), 5u);
  // Linetype 2 (22 is drawn like 2) survives as a dashed font; the rest read 1.
  ExpectShape(got[0], {code(ElementType::Point), Red, 4, 1, 1, {1.2346, -2.5, 3, 0, 0, 0}}, 1E-12);
  ExpectShape(got[1], {code(ElementType::Line), Blue, 7, 2, 1, {-0.25, 0, 0, 10.1235, 5.5, -1}},
              1E-12);
  // Arcs come back from their end points, written to four decimals: the same circle and
  // the same sweep, angles on the circle.
  const struct {
    size_t i;
    TAlphaColor colour;
    int32_t layer;
    TDArc arc;
  } arcs[] = {{2, Yellow, 252, {{100.55556, -3, 0.5}, 25.4, 33.33333, 271.5}},
              {3, Lime, 1, {{0, 0, 0}, 10, 0, 90}},
              {4, Aqua, 9, {{4, 5, 0}, 2.5, 0, 360}}};
  for (const auto& a : arcs) {
    SCOPED_TRACE(a.i);
    const TShape& g = got[a.i];
    EXPECT_EQ(g.Etype, code(ElementType::Arc));
    EXPECT_EQ(g.Color, a.colour);
    EXPECT_EQ(g.Layer, a.layer);
    EXPECT_EQ(g.View, 1);
    EXPECT_NEAR(g.C[0], a.arc.Center.x, 5E-5);
    EXPECT_NEAR(g.C[1], a.arc.Center.y, 5E-5);
    EXPECT_NEAR(g.C[2], a.arc.Center.z, 5E-5);
    EXPECT_NEAR(g.C[3], a.arc.r, 1E-4);
    const double sweep = ArcSweep(kArcCounterClockwise, g.C[4], g.C[5]);
    EXPECT_NEAR(sweep, ArcSweep(kArcCounterClockwise, a.arc.sa, a.arc.ea), 1E-3);
    const double start = std::remainder(g.C[4] - a.arc.sa, 360.0);
    EXPECT_NEAR(start, 0, 1E-3);
  }
  EXPECT_DOUBLE_EQ(got[4].C[4], 0);
  EXPECT_DOUBLE_EQ(got[4].C[5], 360);
}

TEST_F(CadIgesTest, ParameterDataFoundThroughItsPointerAndJoinedOverRecords) {
  std::string error;
  ASSERT_TRUE(ReadIges(Fixture("two-record-parameters.igs"), elements, s, &error)) << error;
  EXPECT_TRUE(s.metric_machine);
  const auto got = Shapes(elements);
  ASSERT_EQ(got.size(), 3u);
  // The line's data goes on over a second record; the note between the curves is not
  // read, nor is its second record, though that one starts with 110.
  ExpectShape(got[0], {code(ElementType::Line), Blue, 1, 1, 1, {1.5, 2.5, 0, 10, 20, 0}});
  EXPECT_EQ(got[1].Etype, code(ElementType::Arc));
  EXPECT_EQ(got[1].Color, Red);
  EXPECT_EQ(got[1].Layer, 7);
  EXPECT_EQ(got[1].Linetype, 2);
  EXPECT_NEAR(got[1].C[3], 10, 1E-9);
  EXPECT_NEAR(ArcSweep(kArcCounterClockwise, got[1].C[4], got[1].C[5]), 90, 1E-5);
  ExpectShape(got[2], {code(ElementType::Point), White, 1, 1, 1, {3, 4, 5, 0, 0, 0}});
}

TEST_F(CadIgesTest, MergeKeepsTheElements) {
  Add(elements, s, code(ElementType::Point), Red, {7, 7});
  s.merge_cad = true;
  Read(ReadBytes(Fixture("red-line.igs")));
  ASSERT_EQ(elements.Count(), 2);
  EXPECT_EQ(elements[0].Etype(), code(ElementType::Point));
  EXPECT_EQ(elements[1].Etype(), code(ElementType::Line));
  EXPECT_DOUBLE_EQ(elements[1].Coord(4), 10);
}

TEST_F(CadIgesTest, BadInputReadsWhatItCan) {
  const std::string good = ReadBytes(Fixture("red-line.igs"));
  std::string junk;
  for (int i = 0; i < 20000; ++i) junk += static_cast<char>((i * 2654435761u) >> 9);
  const auto records = Records(good);
  // Records before the parameter section: the matrix's data comes first, then the line's.
  const size_t p = static_cast<size_t>(
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r[72] == 'P'; }) -
      records.begin());
  // The red line's file with its line parameter record replaced.
  const auto with_line_data = [&](const std::string& Data, const std::string& Sequence) {
    auto r = records;
    r[p + 1] = Rec(Data, Sequence);
    return Join(r);
  };
  const auto first = [&](size_t n) { return Join({records.begin(), records.begin() + n}); };
  const struct {
    const char* name;
    std::string text;
    std::vector<TShape> want;
  } cases[] = {
      {"binary junk", junk, {}},
      {"no parameter section: no phantom elements", first(p), {}},
      {"a directory entry cut short", first(p - 1), {}},
      {"a D before text reads 0",
       with_line_data("110,.0,.0,.0,1D?x,5.5,.0;", "3P0000002"),
       {{code(ElementType::Line), Red, 1, 1, 1, {0, 0, 0, 0, 5.5, 0}}}},
      {"a number beyond a double reads 0",
       with_line_data("110,.0,.0,.0,9D999,5.5,.0;", "3P0000002"),
       {{code(ElementType::Line), Red, 1, 1, 1, {0, 0, 0, 0, 5.5, 0}}}},
      {"a coordinate beyond the drawing drops the element",
       with_line_data("110,.0,.0,.0,5D9,5.5,.0;", "3P0000002"),
       {}},
      {"a sequence number that names nothing",
       with_line_data("110,.0,.0,.0,10.0,5.5,.0;", "3P9999999"),
       {}},
      {"parameter data that ends with the file",
       first(p + 1) + Rec("110,1,2,3,", "3P0000002"),
       {{code(ElementType::Line), Red, 1, 1, 1, {1, 2, 3, 0, 0, 0}}}},
      {"LF ends",
       Join(records, "\n"),
       {{code(ElementType::Line), Red, 1, 1, 1, {0, 0, 0, 10, 5.5, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Read(c.text);
    ExpectShapes(elements, c.want);
  }
}

}  // namespace
