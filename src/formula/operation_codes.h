// The operation codes of formula elements: the operators, the built-in functions and the
// summation, as the parser sets them and every evaluator reads them.
#pragma once

#include <cstdint>

// Operation codes (indices of the operation table).
enum : int32_t {
    OP_PLUS = 0,
    OP_MINUS = 1,
    OP_MULTI = 2,
    OP_DIVIDE = 3,
    OP_POWER = 4,
    OP_SIN = 5,
    OP_COS = 6,
    OP_TAN = 7,
    OP_EXP = 8,
    OP_LOG10 = 9,
    OP_LN = 10,
    OP_ABS = 11,
    OP_ASIN = 12,
    OP_ACOS = 13,
    OP_ATAN = 14,
    OP_SINH = 15,
    OP_COSH = 16,
    OP_TANH = 17,
    OP_SQRT = 18,
    OP_LOGA = 19,
    OP_SIGMA = 20,
};
