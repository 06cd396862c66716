// Arithmetic expression evaluator (placeholder until the parser lands).
#include "mcparser.h"

double ParseExpression(const std::u16string& S, uint16_t& Kind) {
  Kind = S.empty() ? kParseEmpty : kParseSyntaxError;
  return 0;
}
double ParseExpression(const std::string& S, uint16_t& Kind) {
  return ParseExpression(std::u16string(S.begin(), S.end()), Kind);
}
double ParseExpressionValue(const std::u16string& S) {
  uint16_t k;
  return ParseExpression(S, k);
}
double ParseExpressionValue(const std::string& S) {
  uint16_t k;
  return ParseExpression(S, k);
}
