// SaveToFile and LoadFromFile: format by CadType, missing file, view planes, a failed write.
#include <gtest/gtest.h>

#include <string>

#include "cad/model/CadFiles.h"
#include "tests/cad/model/CadFileTestSupport.h"
#include "tests/cad/model/CadModelTestSupport.h"

using namespace cadfile_test;
using cadmodel_test::TFakeCanvas;

namespace {

// Each test gets a fresh fake canvas and its own scratch folder for files.
struct CadSaveLoadTest : ::testing::Test {
  TFakeCanvas canvas;
  ScratchDir dir;

  // Three red elements: a line, an arc and a point. The line's end at x 10 is the largest x of the
  // three.
  void Drawing() {
    canvas.S().CurrentColor = TAlphaColors::Red;
    canvas.MakeLine(0, 0, 0, 10, 5.5, 0);
    canvas.MakeArc(1, 1, 2, 0, 3, 0, 90);
    canvas.MakePoint(4, 5, 0);
  }
};

// CadType 0, 1 and 7 all write the text that starts with "VIEW   1,", and 2 writes a DXF section
// header. For 3 the empty prefix always matches, so its IGES start record is checked below
// instead.
TEST_F(CadSaveLoadTest, CadTypeChoosesTheFormat) {
  Drawing();
  const struct {
    int32_t cad_type;
    const char* starts;
  } cases[] = {
      {0, "VIEW   1,"}, {1, "VIEW   1,"}, {2, "  0\r\nSECTION\r\n"}, {3, ""}, {7, "VIEW   1,"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cad_type);
    canvas.S().cad_type = c.cad_type;
    const std::string f = dir.File("drawing" + std::to_string(c.cad_type));
    // The error text is seeded, so a successful save must be seen to clear it.
    std::string error = "stale";
    ASSERT_TRUE(canvas.SaveToFile(f, &error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(canvas.S().cdl_filename, f);
    const std::string bytes = ReadBytes(f);
    // rfind with position 0 finds the text only at the very start, so a result of 0 means the file
    // begins with it.
    EXPECT_EQ(bytes.rfind(c.starts, 0), 0u) << bytes.substr(0, 40);
    if (c.cad_type == 3) {
      // The 10 characters ending at the first line feed are the start-section sequence "S0000001"
      // (columns 73 to 80) followed by CR LF.
      EXPECT_EQ(bytes.substr(bytes.find('\n') - 9, 10), "S0000001\r\n");
    }
  }
}

// Each format is written and then loaded into a second canvas set to the same type. LoadFromFile
// returns 0 on success, and the element types and red colour come back in order. A max_x of 10
// shows that loading also sets the extents.
TEST_F(CadSaveLoadTest, EachFormatLoadsBackTheDrawing) {
  Drawing();
  for (int32_t type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    canvas.SetCadType(type);
    const std::string f = dir.File("round" + std::to_string(type));
    ASSERT_TRUE(canvas.SaveToFile(f));
    TFakeCanvas other;
    other.SetCadType(type);
    std::string error = "stale";
    EXPECT_EQ(other.LoadFromFile(f, &error), 0);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(other.Elements().Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(other.Elements()[i].Etype(), canvas.Elements()[i].Etype());
      EXPECT_EQ(other.Elements()[i].LineColor(), TAlphaColors::Red);
    }
    EXPECT_NEAR(other.S().max_x, 10, 1E-9);
  }
}

// A file that does not exist returns 1. The elements, the view plane, merge_cad, the plot window
// and cad_type are all left as they were; cad_type stays 0 rather than turning into 1.
TEST_F(CadSaveLoadTest, AMissingFileGivesOneAndChangesNothing) {
  Drawing();
  canvas.S().arc_view[3].Rows[0][0] = 7;
  canvas.S().merge_cad = true;
  canvas.S().current_plot_window = 3;
  EXPECT_EQ(canvas.LoadFromFile(dir.File("missing.cdl")), 1);
  EXPECT_EQ(canvas.Elements().Count(), 3);
  EXPECT_TRUE(canvas.S().arc_view[3].Defined);
  EXPECT_EQ(canvas.S().arc_view[3].Rows[0][0], 7);
  EXPECT_TRUE(canvas.S().merge_cad);
  EXPECT_EQ(canvas.S().cad_type, 0);
}

// A file no reader understands still goes through the load's preparation. merge_cad is cleared,
// which empties the drawing; view plane 1 is reset to the identity and marked defined; views 2 to
// 4 become undefined. The plot window is kept.
TEST_F(CadSaveLoadTest, AFileThatGivesNothingIsAFailedLoadWithItsReason) {
  Drawing();
  const std::string f = dir.File("junk.xyz");
  WriteBytes(f, "nothing a reader knows\r\n");
  canvas.S().merge_cad = true;
  canvas.S().current_plot_window = 3;
  canvas.S().arc_view[1].Rows[0][0] = 5;
  canvas.S().arc_view[1].Defined = false;
  std::string error;
  EXPECT_EQ(canvas.LoadFromFile(f, &error), 1);
  EXPECT_EQ(error, "Nothing could be read from the file");
  EXPECT_EQ(canvas.Elements().Count(), 0) << "merge_cad is cleared first";
  EXPECT_FALSE(canvas.S().merge_cad);
  EXPECT_EQ(canvas.S().cad_type, 1) << "CadType 0 reads CDL and becomes 1";
  EXPECT_EQ(canvas.S().current_plot_window, 3);
  EXPECT_TRUE(canvas.S().arc_view[1].Defined);
  EXPECT_EQ(canvas.S().arc_view[1].Rows,
            (TPlaneRecord{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, true}.Rows));
  for (int v = 2; v <= 4; ++v) EXPECT_FALSE(canvas.S().arc_view[v].Defined) << v;
}

TEST_F(CadSaveLoadTest, ADxfFileOfPaperSpaceAloneIsAFailedLoadThatSaysSo) {
  const std::string f = dir.File("layout.dxf");
  // Group code 67 with value 1 puts the LINE in paper space. With nothing in model space, the
  // error counts the paper-space entities it skipped.
  WriteBytes(f, CrLf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "67", "1", "11", "5", "0",
                      "ENDSEC", "0", "EOF"}));
  canvas.SetCadType(code(CadFileType::Dxf));
  std::string error;
  EXPECT_EQ(canvas.LoadFromFile(f, &error), 1);
  EXPECT_EQ(canvas.Elements().Count(), 0);
  EXPECT_EQ(error,
            "The file holds no points, lines, arcs, circles, polylines or block inserts in model "
            "space; it has 1 in paper space.");
}

// The scratch folder itself is passed as the file name. Reading it fails before the drawing is
// touched, and the error text is not empty.
TEST_F(CadSaveLoadTest, AFileThatCannotBeReadSaysWhy) {
  Drawing();
  canvas.SetCadType(2);
  std::string error;
  EXPECT_EQ(canvas.LoadFromFile(dir.Path().string(), &error), 1);
  EXPECT_EQ(canvas.Elements().Count(), 3) << "an unreadable file changes no elements";
  EXPECT_FALSE(error.empty());
}

// 2000 lines make each format larger than the 4096-byte limit, so every save fails partway. The
// file saved before must keep its bytes, and the error says it was left unchanged.
TEST_F(CadSaveLoadTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  for (int32_t type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    canvas.Elements().Clear();
    for (int i = 0; i < 2000; ++i) canvas.MakeLine(i, 0, 0, i, 100, 0);
    canvas.SetCadType(type);
    const std::string f = dir.File("kept" + std::to_string(type));
    WriteBytes(f, "the drawing saved yesterday");
    std::string error;
    bool ok = true;
    {
      FileSizeLimit limit(4096);
      ok = canvas.SaveToFile(f, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("left unchanged"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(f), "the drawing saved yesterday");
  }
  // Only the three "kept" files remain in the folder after all three failed saves.
  EXPECT_EQ(dir.Names().size(), 3u) << "no temporary files are left";
}

}  // namespace
