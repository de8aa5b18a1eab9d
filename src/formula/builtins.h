// The built-in functions and operators, one row each: the name a formula writes, the number of
// arguments, the double value, the block kernel over a lane of points, the derivative with
// respect to the first argument, the chain rule a fit's derivatives follow through the row and
// whether it can break a graph. Every double evaluator (the tree walk, the flat program, the
// block lanes, the fit's differentiator) and the parser read this table, values and number of
// arguments alike, so they agree to the bit. The interval form's columns of the same rows
// (enclosure in balls, domain edges, poles) are interval_builtins.cpp's, kept apart so that
// only the ball code sees Arb; a test over the table holds every enclosure to every finite
// double value and every slope to the balls' derivative.
// Adding a built-in function is one row here, its row in interval_builtins.cpp, the parser's
// code for it (operation_codes.h) and its instruction in the flat program
// (compiled_formula.h); the build stops while the rows, the codes and the instructions
// disagree in order.
#pragma once

#include <cmath>
#include <cstddef>

#include "formula/operation_codes.h"

struct Builtin {
    int code;          // operator_kind: OP_PLUS ... OP_LOGA
    const char* name;  // as a formula writes it: "+", "sin", "log" (two arguments)
    int arguments;
    // The value at a (and b, the second operand or argument).
    double (*value)(double a, double b);
    // The value at every point of a lane, in place: a[i] = f(a[i]) (one argument), or
    // a[i] = f(a[i], b[i]) (two).
    void (*block)(double* a, const double* b, size_t n);
    // d f / d a at a, where f(a) = value (one-argument functions; null for the others).
    double (*slope)(double a, double value);
    // d f / d t where a and b move at da and db (b and db are 0 for one argument): exactly 0
    // where nothing moves, even where a factor has no finite value (an overflow that the whole
    // formula divides away).
    double (*chain)(double a, double b, double value, double da, double db);
    // The same at every point of a lane: out[i] = chain(a[i], b[i], value[i], da[i], db[i]);
    // b and db are not read for one argument.
    void (*chain_block)(const double* a, const double* b, const double* value, const double* da,
                        const double* db, double* out, size_t n);
    bool can_break;  // a pole, a jump or an end of the domain
};

// The rows in the order of their codes; null for a code that is none.
const Builtin* Builtin_Of(int code);
constexpr int kFirstBuiltin = OP_PLUS;
constexpr int kLastBuiltin = OP_LOGA;
// The functions follow the operators.
constexpr bool Is_BuiltinFunction(int code) { return code >= OP_SIN && code <= kLastBuiltin; }

namespace builtin {

inline double Tanh(double a) { return 1.0 - 2.0 / (std::exp(2.0 * a) + 1.0); }
inline double LogA(double base, double value) { return std::log(value) / std::log(base); }

// The value of `code` at a (and b): the row's own function, for the callers that hold a code.
inline double Value(int code, double a, double b) {
    const Builtin* row = Builtin_Of(code);
    return row != nullptr ? row->value(a, b) : NAN;
}

}  // namespace builtin
