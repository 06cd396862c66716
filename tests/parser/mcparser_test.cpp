// Tests of the arithmetic expression evaluator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "parser/mcparser.h"

namespace {

struct Case {
  std::string text;  // ASCII, so it reads the same through both overloads
  uint16_t kind;
  double value;
  double tolerance = 0;
};

std::string Nested(int pairs) { return std::string(pairs, '(') + "1" + std::string(pairs, ')'); }

std::string PowerChain(int operands) {
  std::string s = "1";
  for (int i = 1; i < operands; ++i) s += "^1";
  return s;
}

TEST(ParseExpression, EvaluatesTexts) {
  const std::vector<Case> cases = {
      // Precedence and grouping.
      {"1+2*3", 1, 7},
      {"1-2-3", 1, -4},
      {"8/2/2", 1, 2},
      {"2^3^2", 1, 512},
      {"2^-2", 1, 0.25},
      {"2*-3", 1, -6},
      {"5--2", 1, 7},
      {"-(-2)", 1, 2},
      // Powers go through ln, so no base at or below zero.
      {"-2^2", 5, 0},
      {"(-2)^2", 5, 0},
      {"0^2", 5, 0},
      {"2^0", 1, 1},
      {"10^38", 1, 1E38, 1E24},
      {"10^39", 5, 0},
      {"EXP(88.1)", 5, 0},
      // Syntax errors.
      {"--2", 0, 0},
      {"+5", 0, 0},
      {"2(3)", 0, 0},
      {"SIN 30", 0, 0},
      {"(3", 0, 0},
      {"3)", 0, 0},
      {"1:2", 0, 0},
      // Spaces vanish wherever they stand; no other white space does.
      {"1 + 2", 1, 3},
      {"1 000", 1, 1000},
      {"S QRT(4)", 1, 2},
      {"1\t+2", 0, 0},
      {"", 9, 0},
      {"   ", 9, 0},
      // Number literals.
      {".5", 1, 0.5},
      {"2*.5", 1, 1},
      {"5.", 1, 5},
      {"1E5", 1, 100000},
      {"1E-3", 1, 0.001},
      {"1E+2", 1, 100},
      {"1.5E3", 1, 1500},
      {"1E", 5, 0},
      {"1E+", 5, 0},
      {"1e5", 0, 0},
      {"1,5", 0, 0},
      {"1.2.3", 0, 0},
      {"1E1234", 0, 0},
      // Functions: upper-case names, angles in degrees with the factor
      // 57.2957795131, which puts SIN(30) about 1.4E-13 below 0.5.
      {"sin(30)", 0, 0},
      {"SIN(30)", 1, 0.5 - 1.4E-13, 0.2E-13},
      {"ATAN(1)", 1, 45 + 1.4E-11, 0.2E-11},
      {"TAN(45)", 1, 1, 1E-11},
      {"COTAN(45)", 1, 1, 1E-11},
      {"COS(60)", 1, 0.5, 1E-11},
      {"ABS(-3)", 1, 3},
      {"EXP(1)", 1, 2.718281828459045, 1E-15},
      {"LN(1)", 1, 0},
      {"SQRT(2)", 1, 1.4142135623730951},
      {"SQR(3)", 1, 9},
      {"SQR(2E18)", 5, 0},
      {"ROUND(2.5)", 1, 2},
      {"ROUND(3.5)", 1, 4},
      {"ROUND(-2.5)", 1, -2},
      {"ROUND(2E9)", 5, 0},
      {"TRUNC(-2.7)", 1, -2},
      {"FIX(-2.7)", 1, -2},
      {"TRUNC(2E9)", 5, 0},
      // Arithmetic errors, and a later syntax error winning over one.
      {"1/0", 5, 0},
      {"LN(0)", 5, 0},
      {"SQRT(-1)", 5, 0},
      {"(1/0", 0, 0},
      // Leaving the range of a double is an arithmetic error, never inf.
      {"1E999", 5, 0},
      {"1E308*10", 5, 0},
      {"1E308+1E308", 5, 0},
      {"-1E308-1E308", 5, 0},
      {"1E308/1E-10", 5, 0},
      {"COTAN(0)", 5, 0},
      {"COTAN(1E-310)", 5, 0},
      {"1E-999", 1, 0},
      // The 20-entry stack.
      {Nested(17), 1, 1},
      {Nested(18), 0, 0},
      {PowerChain(10), 1, 1},
      {PowerChain(11), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    const std::u16string wide(c.text.begin(), c.text.end());
    uint16_t kind = 99;
    const double value = ParseExpression(wide, kind);
    EXPECT_EQ(kind, c.kind);
    EXPECT_NEAR(value, c.value, c.tolerance);

    uint16_t narrowKind = 99;
    EXPECT_EQ(ParseExpression(c.text, narrowKind), value);
    EXPECT_EQ(narrowKind, kind);
    EXPECT_EQ(ParseExpressionValue(wide), value);
    EXPECT_EQ(ParseExpressionValue(c.text), value);
  }
}

// Bytes that are not well-formed UTF-8, and characters outside the grammar,
// must neither crash nor be mistaken for a digit, an operator or a space.
TEST(ParseExpression, RejectsForeignCharacters) {
  const std::vector<std::string> narrow = {
      "\xFF",
      "1\xFF",
      "\xC0\xB1",  // overlong '1'
      "1\xC0\xA0"
      "2",                 // overlong space between digits
      "1\xE2\x80",         // truncated sequence
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "1\xC2\xA0"
      "2",  // no-break space is not a space
      "2\xC3\x97"
      "3",                 // multiplication sign
      "\xF0\x9F\x98\x80",  // outside the basic plane
      std::string("1\0", 2),
  };
  for (const std::string& s : narrow) {
    SCOPED_TRACE(testing::PrintToString(s));
    uint16_t kind = 99;
    EXPECT_EQ(ParseExpression(s, kind), 0);
    EXPECT_EQ(kind, 0);
  }
  const std::vector<std::u16string> wide = {
      u"1\xD800",  // lone surrogate
      u"\xFF11",   // fullwidth digit one
      u"1\x00B7"
      u"5",
  };
  for (const std::u16string& s : wide) {
    uint16_t kind = 99;
    EXPECT_EQ(ParseExpression(s, kind), 0);
    EXPECT_EQ(kind, 0);
  }
}

}  // namespace
