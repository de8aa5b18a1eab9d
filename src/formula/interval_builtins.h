// The interval form's columns of the built-in table: each function's enclosure in balls, the
// ends of its domain, its poles and what it makes of a pole or a jump of its argument. A
// table apart from builtins.h, in the same order (the build checks it), so that only the
// ball code sees Arb.
#pragma once

#include "formula/builtins.h"
#include "formula/interval_balls.h"

// What is proved of a subtree strictly between two samples (Singularity, as the tree's
// nodes combine it).
enum class BallState { None, Flip, Unbounded, Jump, Undefined };

// One use of a row over balls: its arguments' series, and what the row leaves behind
// besides its series.
struct BallCall {
    const arb_poly_struct* a = nullptr;  // the first argument's series
    const arb_poly_struct* b = nullptr;  // the second (two-argument rows)
    const arb_struct* a0 = nullptr;      // a's value, narrowed where it reached out of the domain
    long n = 1;                          // series length
    slong prec = kIntervalPrecision;
    bool nonnegative = false;   // a's values are proved >= 0 (a ball holding 0 cannot say so)
    bool a_within_one = false;  // a's values never leave [-1, 1] by a's form
    // Out: the coefficients after the value are not finite (a corner, an infinite slope).
    bool smooth = true;
    // Out: the value encloses f only where it is defined (the argument left the domain).
    bool partial = false;
    // Out, with a failure: whether it proved that no x of the ball has a finite value.
    bool says_nowhere = false;
    bool nowhere = false;
};

struct BallBuiltin {
    int code;
    // r = f's series; false where it has none over the balls (the call says whether nowhere).
    // Null for the operators, which are the tree's own nodes.
    bool (*series)(arb_poly_t r, BallCall& call);
    // Whether the argument's value reaches beyond the inside of the domain (null: no edge).
    bool (*near_edge)(const arb_t a0);
    // Whether a pole where f changes sign lies strictly between the argument's values at two
    // points (null: none).
    bool (*pole_between)(arb_t at_a, arb_t at_b);
    // The last argument crossing 0 leaves the domain (ln x, sqrt x, log(b, x)).
    bool undefined_across_zero;
    // What f makes of its last argument's sign flip, pole and jump.
    BallState of_flip, of_unbounded, of_jump;
    bool within_one;      // the values never leave [-1, 1]
    bool never_negative;  // the values are never below 0
};

// The row of a code, in the order of builtins.h; null for a code that is none.
const BallBuiltin* BallBuiltin_Of(int code);
