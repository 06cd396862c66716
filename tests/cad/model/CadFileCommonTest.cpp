// Number format, code and value lines, record fields, bounded line reading, the atomic file write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cad/model/CadFileCommon.h"
#include "tests/cad/model/CadFileTestSupport.h"

using namespace cadfile_test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each value is rounded to four decimals, trailing zeros are dropped but one digit stays after the
// point, and a lone leading zero before the point goes. For example, 0.00004 gives 0.0000 and is
// written ".0", and -0.99996 rounds to -1.0000 and is written "-1.0".
TEST(CadNumberFormat, FourDecimalsWithoutTrailingOrLeadingZeros) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {12.5, "12.5"},
      {100, "100.0"},
      {0, ".0"},
      {0.5, ".5"},
      {-0.25, "-.25"},
      {0.00004, ".0"},
      {1.23456, "1.2346"},
      {-12.5, "-12.5"},
      {-100, "-100.0"},
      {1E9, "1000000000.0"},
      {0.0001, ".0001"},
      {-0.99996, "-1.0"},
      // A value that rounds to zero carries no sign; one that is not finite is written as 0.
      {-0.00004, ".0"},
      {-0.0, ".0"},
      {kNaN, ".0"},
      {-kInf, ".0"},
  };
  // The input is streamed after the comparison so that a failing case names the value it came
  // from.
  for (const auto& c : cases) EXPECT_EQ(FormatCadNumber(c.x), c.text) << c.x;
}

// The exact binary value rounded to four decimals by the standard library, then trimmed as
// the format says: the oracle for the short cut the writer takes.
std::string Reference(double x) {
  // In fixed notation the largest finite double has 309 integer digits, and with a sign, a point
  // and four decimals it fits well within 400 characters.
  char buf[400];
  // With fixed notation and a precision of 4, to_chars rounds the exact binary value correctly, so
  // this string is the ground truth the writer is checked against.
  char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 4).ptr;
  std::string s(buf, end);
  while (s.back() == '0') s.pop_back();
  // If every decimal was a zero, one zero is put back, so "100.0000" becomes "100." and then
  // "100.0".
  if (s.back() == '.') s += '0';
  // This drops the zero before the point, so "0.5000" becomes ".5" and "-0.2500" becomes "-.25".
  if (s[0] == '0')
    s.erase(0, 1);
  else if (s.rfind("-0", 0) == 0)
    s.erase(1, 1);
  // A negative value that rounds to zero trims to "-.0", and the format writes that without a
  // sign.
  return s == "-.0" ? ".0" : s;
}

// The test makes 300000 rounds with four inputs each, mixing random magnitudes with exact decimal
// ties and the doubles next to those ties.
TEST(CadNumberFormat, EqualsTheCorrectlyRoundedValueEverywhere) {
  // The seed is fixed, so a failing input comes back on every run.
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> unit(-1, 1);
  // Exponents from -8 to 14 give magnitudes from well below the fourth decimal, which round to
  // ".0", up to about 1E14.
  std::uniform_int_distribution<int> exponent(-8, 14);
  // The tie is (t + 0.5) / 10000, so t = 12345 gives 1.23455, which sits halfway between 1.2345
  // and 1.2346 as typed but lands slightly above or below that in binary.
  std::uniform_int_distribution<int64_t> tenths(-99999999, 99999999);
  for (int i = 0; i < 300000; ++i) {
    const double random = unit(gen) * std::pow(10.0, exponent(gen));
    // Halfway between two results as typed, which binary rounding puts on either side.
    const double tie = (static_cast<double>(tenths(gen)) + 0.5) / 10000;
    // The neighbours one step toward zero and one step away from it make sure both sides of each
    // tie get tested.
    for (double x : {random, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1E300)}) {
      // ASSERT stops at the first mismatch, and a precision of 17 prints the double exactly enough
      // to reproduce it.
      ASSERT_EQ(FormatCadNumber(x), Reference(x)) << std::setprecision(17) << x;
    }
  }
}

// The general form keeps 15 significant digits, writes small magnitudes as exponents such as
// "1e-07", and writes both negative zero and NaN as "0".
TEST(CadNumberFormat, GeneralFormOfViewMatrices) {
  const struct {
    double x;
    const char* text;
  } cases[] = {{1, "1"},        {0, "0"},    {-1, "-1"},
               {0.5, "0.5"},    {-0.0, "0"}, {0.707106781186547524, "0.707106781186548"},
               {1E-7, "1e-07"}, {kNaN, "0"}};
  for (const auto& c : cases) {
    std::string s;
    AppendGeneralNumber(s, c.x);
    EXPECT_EQ(s, c.text) << c.x;
    // Only finite values are read back, and they must come back within 1E-15.
    if (std::isfinite(c.x)) {
      EXPECT_NEAR(ReadValue(s), c.x, 1E-15);
    }
  }
}

// Only the space character is removed; a tab stays where it is.
TEST(CadTextHelpers, RemoveSpacesKeepsTabs) {
  EXPECT_EQ(RemoveSpaces(" a b\tc  "), "ab\tc");
  EXPECT_EQ(RemoveSpaces(""), "");
}

// Spaces anywhere are ignored, so " 2 1 0 " reads as 210, and one leading sign is allowed. Any
// other character, a tab included, makes the result 0, and so does a value outside int32.
// INT32_MIN itself is still accepted.
TEST(CadTextHelpers, ReadCodeNumber) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"0", 0},
               {"  10", 10},
               {" 2 1 0 ", 210},
               {"+5", 5},
               {"-7", -7},
               {"", 0},
               {"   ", 0},
               {"1O", 0},
               {"5-", 0},
               {"--5", 0},
               {"+", 0},
               {"\t8", 0},
               {"2147483647", 2147483647},
               {"-2147483648", INT32_MIN},
               {"2147483648", 0},
               {"99999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(ReadCodeNumber(c.text), c.value) << '"' << c.text << '"';
}

// Leading spaces and tabs are skipped, and then the longest leading number is read, so "1e" reads
// as 1 and "7 mm" as 7. Text that does not start a finite decimal number, such as inf, nan, hex or
// an overflow, reads as 0.
TEST(CadTextHelpers, ReadValueTakesTheLeadingNumberAndNeverFails) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12.5", 12.5}, {"   -3", -3}, {"\t+.5", 0.5}, {"1e3", 1000},     {"2.5E-2", 0.025},
               {"7 mm", 7},    {"7.", 7},     {"4  ", 4},     {"1e", 1},         {"", 0},
               {"abc", 0},     {".", 0},      {"-", 0},       {"--1", 0},        {"inf", 0},
               {"nan", 0},     {"1e999", 0},  {"0x10", 0},    {"CONTINUOUS", 0}, {"\x01\xff", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(CadTextHelpers, ReadFieldOfCdlAndIgesRecords) {
  // The "LINE" keyword, 22 ones and 23 commas make 24 fields, and in that case even field 1 reads
  // 0. The 22-field line below still returns its last field.
  const std::string commas23 = "LINE   " + std::string(22, '1') + std::string(23, ',');
  const struct {
    const char* name;
    std::string line;
    int32_t index, cad_type;
    double value;
  } cases[] = {
      {"cdl first", "POINT  1.0,2.0,.0,10,1,0", 1, 1, 1.0},
      {"cdl last", "POINT  1.0,2.0,.0,10,1,0", 6, 1, 0},
      {"cdl colour", "POINT  1.0,2.0,.0,10,1,0", 4, 1, 10},
      {"cdl beyond", "POINT  1.0,2.0,.0,10,1,0", 7, 1, 0},
      {"cdl spaces inside", "ARC    1 .5 , 2", 1, 1, 1.5},
      {"cdl no space keeps the keyword", "POINT1.0,2.0", 1, 1, 0},
      {"cdl no space, second", "POINT1.0,2.0", 2, 1, 2.0},
      {"cdl empty line", "", 1, 1, 0},
      {"cdl empty field", "CIRCLE 1,2,3,4,1,10,1,0,,1", 9, 1, 0},
      {"cdl 22 commas and the end", "LINE   " + std::string(21, ',') + "5", 22, 1, 5},
      {"cdl 23 commas read zeros", commas23, 1, 1, 0},
      {"iges first", "110,.0,.0,.0,10.0,5.5,.0;      3P0000002", 1, 3, 110},
      {"iges last", "110,.0,.0,.0,10.0,5.5,.0;      3P0000002", 7, 3, 0},
      {"iges before last", "110,.0,.0,.0,10.0,5.5,.0;      3P0000002", 6, 3, 5.5},
      {"iges after the semicolon", "110,.0,.0,.0,10.0,5.5,.0;      3P0000002", 8, 3, 0},
      {"iges only the first semicolon ends a field", "116,1;2;3", 3, 3, 0},
      {"D exponent", "116,1.5D2,-2D-1;", 2, 3, 150},
      {"D negative exponent", "116,1.5D2,-2D-1;", 3, 3, -0.2},
      {"D signed", "116,1.0D+1;", 2, 3, 10},
      {"D without number", "116,1.5Dx;", 2, 3, 0},
      {"D empty", "116,1.5D;", 2, 3, 0},
      {"D trailing text", "116,1.5D2mm;", 2, 3, 0},
      {"D overflow", "116,1D400;", 2, 3, 0},
      {"D zero times infinity", "116,0D400;", 2, 3, 0},
      {"index 0", "116,1,2;", 0, 3, 0},
      {"index negative", "116,1,2;", -3, 3, 0},
      {"other types split as they stand", "1,2,3", 2, 2, 2},
  };
  // Each case is checked twice, through ReadField and through TCadFields::Parse followed by Field,
  // and the two paths must agree.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(ReadField(c.line, c.index, c.cad_type), c.value);
    TCadFields f;
    f.Parse(c.line, c.cad_type);
    EXPECT_DOUBLE_EQ(f.Field(c.index), c.value);
  }
}

// This gathers every line the reader yields as its own string and also checks that the reader did
// not report a failure after the last one.
std::vector<std::string> AllLines(const std::string& Text) {
  std::istringstream in(Text);
  TCadLineReader r(in);
  std::vector<std::string> lines;
  std::string_view l;
  while (r.Next(l)) lines.emplace_back(l);
  EXPECT_FALSE(r.Failed());
  return lines;
}

// LF and CR LF both end a line, and a last line without an end is still returned. A final line end
// does not add an empty line, so "a\r\n\r\n" gives "a" and "".
TEST(CadLineReader, LfAndCrLfAndALastLineWithoutEnd) {
  using V = std::vector<std::string>;
  EXPECT_EQ(AllLines("a\nb\r\nc"), (V{"a", "b", "c"}));
  EXPECT_EQ(AllLines("a\r\n\r\n"), (V{"a", ""}));
  EXPECT_EQ(AllLines(""), V{});
  EXPECT_EQ(AllLines("\n"), V{""});
  // A CR inside a line stays; only the one before the LF goes.
  EXPECT_EQ(AllLines("a\rb\r\r\n"), (V{"a\rb\r"}));
  // The length constructor keeps the embedded NUL, and the reader must keep it too.
  EXPECT_EQ(AllLines(std::string("x\0y\n", 4)), (V{std::string("x\0y", 3)}));
}

// For lengths just under, at and above kMaxCadLineLength, and far beyond it, a long line comes
// back cut to its first kMaxCadLineLength characters. The rest of that line is dropped and the
// following line is unharmed, and this holds even for the last line, which has no end.
TEST(CadLineReader, AnEnormousLineIsCutAndTheNextLineIsIntact) {
  for (size_t length : {kMaxCadLineLength - 1, kMaxCadLineLength, kMaxCadLineLength + 1,
                        size_t{600} * 1024, size_t{3} * 1024 * 1024}) {
    SCOPED_TRACE(length);
    const std::string big(length, 'x');
    const auto lines = AllLines("first\r\n" + big + "\r\nnext\r\n" + big);
    // Exactly four lines must come back, which shows that the cut part is never returned as extra
    // lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], big.substr(0, kMaxCadLineLength));
    EXPECT_EQ(lines[2], "next");
    EXPECT_EQ(lines[3], big.substr(0, kMaxCadLineLength));
  }
}

// The values i * 7919 give lines of varying width, and every line with i % 3 == 0 ends in LF alone
// while the others end in CR LF.
TEST(CadLineReader, LinesAcrossTheReadBlocks) {
  // Many short lines whose ends fall anywhere in the reader's blocks.
  std::string text;
  std::vector<std::string> want;
  for (int i = 0; i < 100000; ++i) {
    want.push_back(std::to_string(i * 7919));
    text += want.back() + (i % 3 ? "\r\n" : "\n");
  }
  EXPECT_EQ(AllLines(text), want);
}

// Each case must fail, and its message must contain the reason given.
TEST(CadFileOpen, OnlyRegularFilesAreRead) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.File("pipe.cdl").c_str(), 0600), 0);
  const struct {
    std::string file;
    const char* reason;
  } cases[] = {{dir.File("pipe.cdl"), "not a regular file"},  // would wait for a writer
               {"/dev/zero", "not a regular file"},           // would never end
               {dir.Path().string(), "folder"},
               {dir.File("missing.cdl"), "No such file"}};
  for (const auto& c : cases) {
    std::ifstream in;
    std::string error;
    EXPECT_FALSE(OpenCadFile(c.file, in, &error)) << c.file;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
  }
}

// ---- the atomic write ----

bool WriteText(const std::string& File, const std::string& Text, std::string* Error) {
  // The callback appends the whole text in one piece, and its return value tells WriteCadFile
  // whether the writing went well.
  return WriteCadFile(
      File,
      [&](TCadTextWriter& Out) {
        Out.Text() += Text;
        Out.Written();
        return Out.Ok();
      },
      Error);
}

// The file is written, its mode is narrowed to owner read-write plus group read, and then it is
// written again. The replacement must keep that mode, and only a.dxf may remain in the folder.
TEST(CadFileWrite, WritesAndReplacesKeepingPermissions) {
  ScratchDir dir;
  const std::string f = dir.File("a.dxf");
  std::string error = "stale";
  ASSERT_TRUE(WriteText(f, "one", &error));
  EXPECT_EQ(ReadBytes(f), "one");
  fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteText(f, "two", &error));
  EXPECT_EQ(ReadBytes(f), "two");
  EXPECT_EQ(fs::status(f).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.dxf"}) << "no temporary file is left";
}

// Writing through a symbolic link must change the target's contents and leave the link itself as a
// link.
TEST(CadFileWrite, ALinkKeepsPointingAtTheReplacedFile) {
  ScratchDir dir;
  WriteBytes(dir.File("target.cdl"), "old");
  fs::create_symlink(dir.File("target.cdl"), dir.File("link.cdl"));
  ASSERT_TRUE(WriteText(dir.File("link.cdl"), "new", nullptr));
  EXPECT_TRUE(fs::is_symlink(dir.File("link.cdl")));
  EXPECT_EQ(ReadBytes(dir.File("target.cdl")), "new");
}

struct TFailure {
  const char* name;
  bool needs_permissions;  // root writes past permissions
  bool existing;           // an old file of that name is there
  const char* file;        // in the scratch folder
  // This is the number of bytes a file may grow to during the write, where 1000 stops a 600 KiB
  // write and RLIM_INFINITY leaves the size unbounded.
  rlim_t size_limit;
  void (*lock)(const ScratchDir&);  // run after the old file is in place
  const char* reason;               // part of the message
};

// Gtest prints this name for a case instead of dumping the struct's bytes.
void PrintTo(const TFailure& c, std::ostream* os) { *os << c.name; }

class CadFileWriteFailure : public ::testing::TestWithParam<TFailure> {};

TEST_P(CadFileWriteFailure, ReportsWhyAndLeavesTheOldFile) {
  const TFailure& c = GetParam();
  if (c.needs_permissions && ::geteuid() == 0) GTEST_SKIP() << "root writes past permissions";
  ScratchDir dir;
  // An empty name is passed on as it is instead of as a path inside the scratch folder.
  const std::string f = *c.file ? dir.File(c.file) : std::string();
  const std::string old = "0\r\nSECTION\r\nthe user's drawing\r\n";
  if (c.existing) WriteBytes(f, old);
  if (c.lock) c.lock(dir);
  // The names are taken after the setup, so the final check compares the folder with its state
  // just before the write.
  const auto names = dir.Names();
  std::string error;
  bool ok = true;
  {
    // The limit is scoped so that it is lifted before the old file is read back and checked.
    FileSizeLimit limit(c.size_limit);
    // Several blocks of the writer, so that a size limit stops it midway.
    ok = WriteText(f, std::string(600 * 1024, 'x'), &error);
  }
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  if (c.existing) {
    // Read permission is added back so the old file can be compared even in the write-protected
    // case.
    fs::permissions(f, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(f), old);
    EXPECT_NE(error.find("The file was left unchanged."), std::string::npos) << error;
  }
  // Owner permissions are restored on the folder so that it can be listed after the
  // folder-protection case.
  fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(dir.Names(), names) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CadFileWriteFailure,
    ::testing::Values(
        TFailure{"DiskFull", false, true, "full.dxf", 1000, nullptr, "File too large"},
        TFailure{"NewFileDiskFull", false, false, "new.dxf", 1000, nullptr, "File too large"},
        TFailure{"FolderMissing", false, false, "no/such/a.dxf", RLIM_INFINITY, nullptr,
                 "No such file or directory"},
        TFailure{"FolderOfThatName", false, false, "taken.dxf", RLIM_INFINITY,
                 [](const ScratchDir& d) { fs::create_directory(d.File("taken.dxf")); },
                 "A folder of that name exists"},
        TFailure{"NoFileName", false, false, "", RLIM_INFINITY, nullptr, "No file name"},
        TFailure{"Pipe", false, false, "pipe.dxf", RLIM_INFINITY,
                 [](const ScratchDir& d) { ::mkfifo(d.File("pipe.dxf").c_str(), 0600); },
                 "not a regular file"},
        TFailure{"WriteProtected", true, true, "locked.igs", RLIM_INFINITY,
                 [](const ScratchDir& d) {
                   // With only owner read left, the old file cannot be opened for writing.
                   fs::permissions(d.File("locked.igs"), fs::perms::owner_read);
                 },
                 "Permission denied"},
        TFailure{"FolderWriteProtected", true, false, "a.cdl", RLIM_INFINITY,
                 [](const ScratchDir& d) {
                   // Removing owner write from the folder stops anything new from being created in
                   // it.
                   fs::permissions(d.Path(), fs::perms::owner_write, fs::perm_options::remove);
                 },
                 "Permission denied"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
