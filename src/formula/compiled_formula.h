// A formula tree flattened into a postfix program for the evaluator's inner loop. Only
// trees of operators, built-in functions, numbers, bound variables and (for block programs)
// summations are compiled; the program performs the same operations in the same order as the
// tree walk, so results are identical to the bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "formula/comp_form.h"

// The instructions. A suffix _C reads its right operand from a literal, _V from a cell.
namespace compiled_op {
enum Op : uint8_t {
    PUSH_CONST,
    PUSH_VAR,
    PUSH_VAR_SQUARE,
    SQUARE,
    ADD,
    SUB,
    MUL,
    DIV,
    POW,
    ADD_C,
    SUB_C,
    MUL_C,
    DIV_C,
    POW_C,
    ADD_V,
    SUB_V,
    MUL_V,
    DIV_V,
    POW_V,
    F_SIN,
    F_COS,
    F_TAN,
    F_EXP,
    F_LOG10,
    F_LN,
    F_ABS,
    F_ASIN,
    F_ACOS,
    F_ATAN,
    F_SINH,
    F_COSH,
    F_TANH,
    F_SQRT,
    F_LOGA,
    F_LOGA_C,  // log with a literal base: its logarithm computed once
    // Block programs only:
    PUSH_LOCAL,  // the current value of summation variable `index`
    SIGMA,       // summation `index` of CompiledFormula::loops; its body follows
};
}  // namespace compiled_op

struct CompiledFormula {
    struct Instruction {
        uint8_t op;
        int32_t index;       // a summation or its variable
        double value;        // a literal operand
        const double* cell;  // a variable operand
    };
    // A summation sigma[n(first,last),body]: its body is the body_length instructions after
    // its SIGMA, leaving one value above the running sum.
    struct Loop {
        int64_t first;
        int64_t last;
        bool body_uses_variable;  // false: the body is evaluated once and multiplied
        int local;                // the summation variable's slot
        int body_length;
    };
    std::vector<Instruction> code;
    std::vector<Loop> loops;
    int stack_size = 0;
    int locals = 0;          // summation variables
    double sum_terms = 0.0;  // the terms its summations add per point (Check_Summations)
};

// Null when the tree holds anything the program cannot express (summation, user functions,
// unbound variables, malformed nodes): the tree walk then evaluates it.
CompiledFormula* Compile_Formula(const CompForm* root);
double Run_Formula(const CompiledFormula& program);

// The same for a program run over blocks of values, which may also hold summations whose
// range text reads and whose bodies compile; null when the tree walk must evaluate it.
std::unique_ptr<CompiledFormula> Compile_BlockProgram(const CompForm* root);

// Squares: pow(v, 2) by the product v * v wherever that is provably the same double.
//
// The product is rounded correctly; pow is not quite. glibc's pow (2.28 on; musl has the same
// code) states its worst error as ulperr_exp + |y ln x| * relerr_log * 2^53 ULP = 0.54: exp's
// 0.509 ULP (0.511 without fma), whose 0.5 is the final rounding, and log's relative error
// 1.3 * 2^-68 (1.5 * 2^-68 without fma). So pow(v, 2) rounds a value within relative
// (B - 1/2) * 2^-53 of the true square X, B = 0.511 + |ln X| * 1.5 * 2^-15, and can differ
// from the product only where X lies that close to a tie: (B - 1/2) gaps at most, a gap
// being the distance from the product to its neighbour on X's side (X < 2^53 gaps). Ties
// themselves occur (94906297^2 lies on one) and pow rounds them either way. The older,
// correctly rounded pow has B = 1/2.
//
// error = fma(v, v, -product) is X - product exactly (nothing underflows once the product is
// 2^-800 or more). product + stretch * error rounds back to product iff |error| is at most
// gap / (2 stretch); X is then (1 - 1/stretch) / 2 gaps or more from the tie, which is
// enough when stretch > 1 / (2 (1 - B)):
//   X in [2^-32, 2^32]: |ln X| <= 22.2, B <= 0.5121, stretch 1.03 (enough to B = 0.5146);
//   otherwise:          |ln X| <= 709.8, B <= 0.5435, stretch 1.1 (enough to B = 0.5454).
// About 3 values in 100 of a sweep go to pow (1 - 1/stretch). Rounding stretch * error moves
// the test by 2^-53 of itself, far inside those margins. NaN, infinities, overflowing products
// (error is then NaN or infinite) and products below 2^-800 fail the test and go to pow.
// std::fma is exact wherever it runs: an instruction where the processor has one, libm's
// exact software otherwise.
inline bool Square_ProductIsPow(double v, double product) {
    const double error = std::fma(v, v, -product);
    const bool inner = (product >= 0x1p-32) & (product <= 0x1p+32);
    const double stretch = inner ? 1.03 : 1.1;
    return (product + stretch * error == product) & (product >= 0x1p-800);
}

// libm's pow(v, 2) itself: a volatile exponent keeps the compiler from turning it into v * v.
// Out of line: the evaluators' loops carry none of the rare call's setup.
__attribute__((noinline)) inline double Square_ByPow(double v) {
    volatile double two = 2.0;
    return std::pow(v, two);
}

inline double Square_As_Pow(double v) {
    const double product = v * v;
    return Square_ProductIsPow(v, product) ? product : Square_ByPow(v);
}
