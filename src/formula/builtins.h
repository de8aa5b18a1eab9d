// The built-in functions and operators, one row each: the name a formula writes, the number
// of arguments, the double value every double evaluator computes (tree walk, flat program,
// block lanes, the fit's differentiator) and its derivative with respect to the first
// argument. The interval form encloses the same values in balls (interval_formula.cpp, in
// the order of this table). Adding a built-in is one row here, one in the interval form's
// table and one row of the test over the table.
#pragma once

#include <cmath>

#include "formula/comp_form.h"

namespace builtin {

inline double Tanh(double a) { return 1.0 - 2.0 / (std::exp(2.0 * a) + 1.0); }
inline double LogA(double base, double value) { return std::log(value) / std::log(base); }

// The value of operator or function `code` (OP_PLUS ... OP_LOGA) at a (and b, the second
// operand or argument). The one definition the evaluators share, so that they agree to the bit.
inline double Value(int code, double a, double b) {
    switch (code) {
        case OP_PLUS: return a + b;
        case OP_MINUS: return a - b;
        case OP_MULTI: return a * b;
        case OP_DIVIDE: return a / b;
        case OP_POWER: return std::pow(a, b);
        case OP_SIN: return std::sin(a);
        case OP_COS: return std::cos(a);
        case OP_TAN: return std::tan(a);
        case OP_EXP: return std::exp(a);
        case OP_LOG10: return std::log10(a);
        case OP_LN: return std::log(a);
        case OP_ABS: return std::fabs(a);
        case OP_ASIN: return std::asin(a);
        case OP_ACOS: return std::acos(a);
        case OP_ATAN: return std::atan(a);
        case OP_SINH: return std::sinh(a);
        case OP_COSH: return std::cosh(a);
        case OP_TANH: return Tanh(a);
        case OP_SQRT: return std::sqrt(a);
        case OP_LOGA: return LogA(a, b);
        default: return NAN;
    }
}

// d f / d a of a one-argument function at a, where f(a) = value.
inline double Slope(int code, double a, double value) {
    switch (code) {
        case OP_SIN: return std::cos(a);
        case OP_COS: return -std::sin(a);
        case OP_TAN: return 1.0 / (std::cos(a) * std::cos(a));
        case OP_EXP: return value;
        case OP_LOG10: return 1.0 / (a * std::log(10.0));
        case OP_LN: return 1.0 / a;
        case OP_ABS: return a < 0.0 ? -1.0 : 1.0;
        case OP_ASIN: return 1.0 / std::sqrt(1.0 - a * a);
        case OP_ACOS: return -1.0 / std::sqrt(1.0 - a * a);
        case OP_ATAN: return 1.0 / (1.0 + a * a);
        case OP_SINH: return std::cosh(a);
        case OP_COSH: return std::sinh(a);
        case OP_TANH: return 1.0 - value * value;
        case OP_SQRT: return 0.5 / value;
        default: return NAN;
    }
}

// Whether the operator or function can break a graph: a pole, a jump or an end of its domain.
inline bool Can_Break(int code) {
    switch (code) {
        case OP_DIVIDE:
        case OP_TAN:
        case OP_LN:
        case OP_LOG10:
        case OP_LOGA:
        case OP_SQRT:
        case OP_ASIN:
        case OP_ACOS: return true;
        default: return false;
    }
}

constexpr int kFirst = OP_PLUS;
constexpr int kLast = OP_LOGA;
inline int Arguments(int code) { return code == OP_LOGA || code <= OP_POWER ? 2 : 1; }

}  // namespace builtin
