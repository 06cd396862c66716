// Arithmetic expression evaluator: a table-driven shift-reduce parser that
// computes each value as it reduces the grammar rule.
#include "parser/mcparser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Degrees per radian to ten decimals, deliberately not 180/pi in full: results
// must match what users of the field know, such as SIN(30) about 1.4E-13
// below 0.5.
constexpr double kDegrees = 57.2957795131;

// Limits beyond which a function or a power counts as an arithmetic error.
constexpr double kExpLimit = 88;
constexpr double kSqrLimit = 1E18;
constexpr double kWholeLimit = 1E9;

// The stack holds the bottom entry too; pushing beyond it is a syntax error.
constexpr int kStackSize = 20;

enum Token : uint8_t {
  kPlus,
  kMinus,
  kTimes,
  kDivide,
  kPower,
  kOpen,
  kClose,
  kNumber,
  kFuncName,
  kEnd,
  kBad,
  kTokenCount
};

enum Func : uint8_t {
  kAbs,
  kAtan,
  kTan,
  kCotan,
  kCos,
  kExp,
  kLn,
  kRound,
  kSin,
  kSqrt,
  kSqr,
  kTrunc,
  kFix,
  kFuncCount
};

// Tried in this order: the first name the text begins with wins, which is why
// ATAN precedes TAN and SQRT precedes SQR.
constexpr std::array<std::u16string_view, kFuncCount> kFuncNames = {
    u"ABS",   u"ATAN", u"TAN",  u"COTAN", u"COS",   u"EXP", u"LN",
    u"ROUND", u"SIN",  u"SQRT", u"SQR",   u"TRUNC", u"FIX"};

enum Symbol : uint8_t { kExpression, kTerm, kFactor, kSigned, kOperand, kPrimary, kSymbolCount };

struct Rule {
  Symbol lhs;
  uint8_t length;
};

// Index = rule number; entry 0 is unused.
constexpr std::array<Rule, 15> kRules = {{
    {kExpression, 0},
    {kExpression, 3},  // R1  expression -> expression + term
    {kExpression, 3},  // R2  expression -> expression - term
    {kExpression, 1},  // R3  expression -> term
    {kTerm, 3},        // R4  term -> term * factor
    {kTerm, 3},        // R5  term -> term / factor
    {kTerm, 1},        // R6  term -> factor
    {kFactor, 3},      // R7  factor -> signed ^ factor
    {kFactor, 1},      // R8  factor -> signed
    {kSigned, 2},      // R9  signed -> - operand
    {kSigned, 1},      // R10 signed -> operand
    {kOperand, 1},     // R11 operand -> primary
    {kPrimary, 3},     // R12 primary -> ( expression )
    {kPrimary, 1},     // R13 primary -> number
    {kPrimary, 4},     // R14 primary -> function-name ( expression )
}};

constexpr int kStates = 27;

struct Action {
  enum Kind : uint8_t { kError, kShift, kReduce, kAccept } kind = kError;
  uint8_t arg = 0;
};

constexpr Action Shift(int state) { return {Action::kShift, static_cast<uint8_t>(state)}; }
constexpr Action Reduce(int rule) { return {Action::kReduce, static_cast<uint8_t>(rule)}; }
constexpr Action kErr{};
constexpr Action kAcc{Action::kAccept, 0};

using ActionRow = std::array<Action, kTokenCount>;

struct Entry {
  Token token;
  Action action;
};

constexpr ActionRow Row(Action otherwise, std::initializer_list<Entry> entries) {
  ActionRow row{};
  row.fill(otherwise);
  for (const Entry& e : entries) row[e.token] = e.action;
  return row;
}

constexpr ActionRow OperandStart() {
  return Row(kErr,
             {{kNumber, Shift(9)}, {kFuncName, Shift(10)}, {kMinus, Shift(5)}, {kOpen, Shift(8)}});
}

constexpr std::array<ActionRow, kStates> kActions = {{
    /* 0 */ OperandStart(),
    /* 1 */ Row(kErr, {{kEnd, kAcc}, {kPlus, Shift(11)}, {kMinus, Shift(12)}}),
    /* 2 */ Row(Reduce(3), {{kTimes, Shift(13)}, {kDivide, Shift(14)}}),
    /* 3 */ Row(Reduce(6), {}),
    /* 4 */ Row(Reduce(8), {{kPower, Shift(15)}}),
    /* 5 */ Row(kErr, {{kNumber, Shift(9)}, {kFuncName, Shift(10)}, {kOpen, Shift(8)}}),
    /* 6 */ Row(Reduce(10), {}),
    /* 7 */ Row(Reduce(11), {}),
    /* 8 */ OperandStart(),
    /* 9 */ Row(Reduce(13), {}),
    /* 10 */ Row(kErr, {{kOpen, Shift(18)}}),
    /* 11 */ OperandStart(),
    /* 12 */ OperandStart(),
    /* 13 */ OperandStart(),
    /* 14 */ OperandStart(),
    /* 15 */ OperandStart(),
    /* 16 */ Row(Reduce(9), {}),
    /* 17 */ Row(kErr, {{kPlus, Shift(11)}, {kMinus, Shift(12)}, {kClose, Shift(24)}}),
    /* 18 */ OperandStart(),
    /* 19 */ Row(Reduce(1), {{kTimes, Shift(13)}, {kDivide, Shift(14)}}),
    /* 20 */ Row(Reduce(2), {{kTimes, Shift(13)}, {kDivide, Shift(14)}}),
    /* 21 */ Row(Reduce(4), {}),
    /* 22 */ Row(Reduce(5), {}),
    /* 23 */ Row(Reduce(7), {}),
    /* 24 */ Row(Reduce(12), {}),
    /* 25 */ Row(kErr, {{kPlus, Shift(11)}, {kMinus, Shift(12)}, {kClose, Shift(26)}}),
    /* 26 */ Row(Reduce(14), {}),
}};

// State 0 is never a goto target, so 0 marks "no entry".
using GotoRow = std::array<uint8_t, kStates>;

struct GotoEntry {
  std::initializer_list<int> from;
  int to;
};

constexpr GotoRow Goto(std::initializer_list<GotoEntry> entries) {
  GotoRow row{};
  for (const GotoEntry& e : entries)
    for (int s : e.from) row[s] = static_cast<uint8_t>(e.to);
  return row;
}

constexpr std::array<GotoRow, kSymbolCount> kGoto = {{
    /* expression */ Goto({{{0}, 1}, {{8}, 17}, {{18}, 25}}),
    /* term */ Goto({{{0, 8, 18}, 2}, {{11}, 19}, {{12}, 20}}),
    /* factor */ Goto({{{0, 8, 11, 12, 18}, 3}, {{13}, 21}, {{14}, 22}, {{15}, 23}}),
    /* signed */ Goto({{{0, 8, 11, 12, 13, 14, 15, 18}, 4}}),
    /* operand */ Goto({{{0, 8, 11, 12, 13, 14, 15, 18}, 6}, {{5}, 16}}),
    /* primary */ Goto({{{0, 5, 8, 11, 12, 13, 14, 15, 18}, 7}}),
}};

struct TokenRec {
  uint8_t State = 0;
  double VALUE = 0;
  Func FuncName = kAbs;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Called only when the conversion reports a value out of range, to tell a
// number too large for a double from one too small. The decimal exponent of
// the leading significant digit decides: at least 1 means overflow.
bool LiteralOverflows(std::string_view text) {
  const std::size_t e = std::min(text.find('E'), text.size());
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;  // zero never overflows
  // Digits from the first significant one up to the point; <= 0 when it lies
  // right of the point.
  const long long lead = first < point ? static_cast<long long>(point - first)
                                       : -static_cast<long long>(first - point - 1);
  int exponent = 0;
  if (e + 1 < text.size()) {
    const std::size_t from = e + 1 + (text[e + 1] == '+' ? 1 : 0);
    std::from_chars(text.data() + from, text.data() + text.size(), exponent);
  }
  return lead + exponent > 0;
}

class Evaluator {
 public:
  explicit Evaluator(std::u16string_view text) : text_(text) {}

  double Run(uint16_t& kind) {
    arithError_ = false;
    syntaxError_ = false;
    depth_ = 0;
    token_ = TokenRec{};
    Push(TokenRec{});
    ReadToken();
    while (!syntaxError_) {
      const Action a = kActions[stack_[depth_ - 1].State][look_];
      if (a.kind == Action::kAccept) break;
      switch (a.kind) {
        case Action::kShift: {
          TokenRec rec = token_;
          rec.State = a.arg;
          Push(rec);
          if (!syntaxError_) ReadToken();
          break;
        }
        case Action::kReduce: ReduceBy(a.arg); break;
        default: syntaxError_ = true; break;
      }
    }
    if (syntaxError_) {
      kind = kParseSyntaxError;
      return 0;
    }
    if (arithError_) {
      kind = kParseArithmeticError;
      return 0;
    }
    kind = kParseOk;
    return stack_[depth_ - 1].VALUE;
  }

 private:
  void Push(const TokenRec& rec) {
    if (depth_ >= kStackSize) {
      syntaxError_ = true;
      return;
    }
    stack_[depth_++] = rec;
  }

  // Flags an arithmetic error and gives the entry a harmless value; the value
  // never reaches the result once the flag is set.
  double Fail() {
    arithError_ = true;
    return 0;
  }

  // Every value the evaluator keeps is finite: leaving the double range is an
  // arithmetic error like any other.
  double Finite(double v) { return std::isfinite(v) ? v : Fail(); }

  void ReduceBy(int r) {
    const Rule rule = kRules[r];
    const TokenRec* rhs = &stack_[depth_ - rule.length];
    double v = 0;
    switch (r) {
      case 1: v = Finite(rhs[0].VALUE + rhs[2].VALUE); break;
      case 2: v = Finite(rhs[0].VALUE - rhs[2].VALUE); break;
      case 4: v = Finite(rhs[0].VALUE * rhs[2].VALUE); break;
      case 5: v = rhs[2].VALUE == 0 ? Fail() : Finite(rhs[0].VALUE / rhs[2].VALUE); break;
      case 7: v = Power(rhs[0].VALUE, rhs[2].VALUE); break;
      case 9: v = -rhs[1].VALUE; break;
      case 12: v = rhs[1].VALUE; break;
      case 14: v = Apply(rhs[0].FuncName, rhs[2].VALUE); break;
      default: v = rhs[0].VALUE; break;  // R3, R6, R8, R10, R11, R13
    }
    depth_ -= rule.length;
    const uint8_t next = kGoto[rule.lhs][stack_[depth_ - 1].State];
    if (next == 0) {  // unreachable with these tables; fail safe rather than guess
      syntaxError_ = true;
      return;
    }
    TokenRec rec;
    rec.State = next;
    rec.VALUE = v;
    Push(rec);
  }

  // Always e^(ln(base) * exponent), so no base at or below zero, even with a
  // whole exponent; the +-88 window keeps the result well inside the range.
  // Extended precision keeps exact powers exact once rounded (2^9 is 512,
  // not 512.0000000000005).
  double Power(double base, double exponent) {
    if (base <= 0) return Fail();
    const long double p = std::log(static_cast<long double>(base)) * exponent;
    if (p < -kExpLimit || p > kExpLimit) return Fail();
    return static_cast<double>(std::exp(p));
  }

  double Apply(Func f, double x) {
    switch (f) {
      case kAbs: return std::fabs(x);
      case kAtan: return std::atan(x) * kDegrees;
      case kTan: return std::tan(x / kDegrees);
      case kCotan: {
        const double t = std::tan(x / kDegrees);
        return t == 0 ? Fail() : Finite(1 / t);
      }
      case kCos: return std::cos(x / kDegrees);
      case kSin: return std::sin(x / kDegrees);
      case kExp: return (x < -kExpLimit || x > kExpLimit) ? Fail() : std::exp(x);
      case kLn: return x <= 0 ? Fail() : std::log(x);
      case kSqrt: return x < 0 ? Fail() : std::sqrt(x);
      case kSqr: return (x < -kSqrLimit || x > kSqrLimit) ? Fail() : x * x;
      case kRound: return (x < -kWholeLimit || x > kWholeLimit) ? Fail() : RoundHalfEven(x);
      case kTrunc:
      case kFix: return (x < -kWholeLimit || x > kWholeLimit) ? Fail() : std::trunc(x);
      case kFuncCount: break;
    }
    return Fail();
  }

  // Independent of the floating-point rounding mode; x - floor(x) is exact for
  // the magnitudes ROUND accepts.
  static double RoundHalfEven(double x) {
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return std::fmod(f, 2) == 0 ? f : f + 1;
  }

  void ReadToken() {
    if (pos_ >= text_.size()) {
      look_ = kEnd;
      return;
    }
    const char16_t c = text_[pos_];
    if (IsDigit(c) || c == u'.') {
      ReadNumber();
      return;
    }
    if (IsLetter(c)) {
      const std::u16string_view rest = text_.substr(pos_);
      for (int f = 0; f < kFuncCount; ++f) {
        if (rest.starts_with(kFuncNames[f])) {
          token_.FuncName = static_cast<Func>(f);
          pos_ += kFuncNames[f].size();
          look_ = kFuncName;
          return;
        }
      }
      look_ = kBad;
      return;
    }
    switch (c) {
      case u'+': look_ = kPlus; break;
      case u'-': look_ = kMinus; break;
      case u'*': look_ = kTimes; break;
      case u'/': look_ = kDivide; break;
      case u'^': look_ = kPower; break;
      case u'(': look_ = kOpen; break;
      case u')': look_ = kClose; break;
      default: look_ = kBad; return;  // nothing follows a bad token, so it stays
    }
    ++pos_;
  }

  // Digits with at most one point, then an optional upper-case E, one sign and
  // up to three digits. A leading point reads as "0.". Only '.' separates the
  // decimals, whatever the locale, hence from_chars rather than strtod.
  void ReadNumber() {
    look_ = kNumber;
    digits_.clear();
    if (text_[pos_] == u'.') digits_ += '0';
    bool point = false;
    while (pos_ < text_.size()) {
      const char16_t c = text_[pos_];
      if (c == u'.') {
        if (point) break;
        point = true;
      } else if (!IsDigit(c)) {
        break;
      }
      digits_ += static_cast<char>(c);
      ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == u'E') {
      digits_ += 'E';
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == u'+' || text_[pos_] == u'-')) {
        digits_ += static_cast<char>(text_[pos_]);
        ++pos_;
      }
      for (int n = 0; n < 3 && pos_ < text_.size() && IsDigit(text_[pos_]); ++n) {
        digits_ += static_cast<char>(text_[pos_]);
        ++pos_;
      }
    }
    double v = 0;
    const char* first = digits_.data();
    const char* last = first + digits_.size();
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
      token_.VALUE = Fail();  // an E without exponent digits, or no number at all
    } else if (ec == std::errc::result_out_of_range) {
      // Too large is an error; too small for a double is simply 0.
      token_.VALUE = LiteralOverflows(digits_) ? Fail() : 0;
    } else {
      token_.VALUE = v;
    }
  }

  std::u16string_view text_;
  std::size_t pos_ = 0;
  TokenRec token_;
  Token look_ = kEnd;
  std::array<TokenRec, kStackSize> stack_{};
  int depth_ = 0;
  bool arithError_ = false;
  bool syntaxError_ = false;
  std::string digits_;
};

// UTF-8 to UTF-16 code units. Every byte that is not part of a well-formed
// sequence (overlong forms and surrogates included) becomes U+FFFD, which
// starts no token, so a bad byte can never be read as a digit or an operator.
std::u16string FromUtf8(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      out += static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    int len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    }
    if (len == 0) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    int k = 1;
    for (; k < len && i + k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (b < lo || b > hi) break;
      cp = (cp << 6) | (b & 0x3F);
      lo = 0x80;
      hi = 0xBF;
    }
    if (k < len) {  // truncated or broken sequence: one replacement for what was read
      out += u'\uFFFD';
      i += k;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

}  // namespace

double ParseExpression(const std::u16string& S, uint16_t& Kind) {
  // Spaces go wherever they stand, so "1 000" is one number and "S IN" a name.
  std::u16string stripped;
  std::u16string_view text = S;
  if (text.find(u' ') != std::u16string_view::npos) {
    stripped.reserve(S.size());
    for (char16_t c : S)
      if (c != u' ') stripped += c;
    text = stripped;
  }
  if (text.empty()) {
    Kind = kParseEmpty;
    return 0;
  }
  return Evaluator(text).Run(Kind);
}

double ParseExpression(const std::string& S, uint16_t& Kind) {
  return ParseExpression(FromUtf8(S), Kind);
}

double ParseExpressionValue(const std::u16string& S) {
  uint16_t kind = 0;
  return ParseExpression(S, kind);
}

double ParseExpressionValue(const std::string& S) {
  uint16_t kind = 0;
  return ParseExpression(S, kind);
}
