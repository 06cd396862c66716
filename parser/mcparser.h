// Arithmetic expression evaluator for the number fields.
#pragma once

#include <cstdint>
#include <string>

// Result kinds of ParseExpression.
inline constexpr uint16_t kParseSyntaxError = 0;
inline constexpr uint16_t kParseOk = 1;
inline constexpr uint16_t kParseArithmeticError = 5;
inline constexpr uint16_t kParseEmpty = 9;

// Evaluates S. Kind receives 0 (syntax error), 1 (valid), 5 (valid but an
// arithmetic error occurred) or 9 (empty or only spaces). The value is the
// expression's value for kind 1 and 0 otherwise; it is always finite.
// Not re-entrant: the working state is module-level.
double ParseExpression(const std::u16string& S, uint16_t& Kind);
double ParseExpression(const std::string& S, uint16_t& Kind);

// As ParseExpression, returning only the value (0 for every failure).
double ParseExpressionValue(const std::u16string& S);
double ParseExpressionValue(const std::string& S);
