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
// A result that leaves the range of a double is an arithmetic error (kind 5):
// a sum, difference, product or quotient such as 1E308*10, a number written
// as 1E999, and COTAN of an angle whose tangent is exactly 0 (COTAN(0)).
// A number too small for a double (1E-999) reads as 0.
// The std::string overloads take UTF-8; a byte that is not part of a valid
// sequence reads as a character that starts no token (a syntax error).
// Each call has its own working state, so calls may run on several threads.
double ParseExpression(const std::u16string& S, uint16_t& Kind);
double ParseExpression(const std::string& S, uint16_t& Kind);

// As ParseExpression, returning only the value (0 for every failure).
double ParseExpressionValue(const std::u16string& S);
double ParseExpressionValue(const std::string& S);
