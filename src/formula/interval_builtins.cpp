// The built-in functions over balls, one row each (see the header): every value follows the
// double evaluator's definition, and every edge of a domain is decided the way the double
// value there is.
#include "formula/interval_builtins.h"

#include <cstddef>

namespace {

using balls::Ball;
using balls::Series;
using balls::Sign;
using balls::Upper;

// A failure; `proved` when no x of the ball has a finite double value there.
bool Nowhere(BallCall& c, bool proved) {
    c.says_nowhere = true;
    c.nowhere = proved;
    return false;
}

// The value is known, its coefficients after it are not.
void Rough(arb_poly_t r, BallCall& c) {
    balls::Rough(r, c.n);
    if (c.n > 1) c.smooth = false;
}

// A value series with nothing after it: the ball `value`, the rest unknown.
void Rough_Value(arb_poly_t r, const arb_t value, BallCall& c) {
    arb_poly_zero(r);
    arb_poly_set_coeff_arb(r, 0, value);
    Rough(r, c);
}

// [0, sqrt(top)] as a ball, top the upper end of the argument.
void From_Zero_ToRoot(arb_t value, const arb_t argument, slong prec) {
    Ball top;
    arb_set_d(top.v, Upper(argument));
    arb_sqrt(top.v, top.v, prec);
    arf_t zero;
    arf_init(zero);
    arb_set_interval_arf(value, zero, arb_midref(top.v), prec);
    arb_add_error_mag(value, arb_radref(top.v));
    arf_clear(zero);
}

template <void (*F)(arb_poly_t, const arb_poly_t, slong, slong)>
bool Smooth_Everywhere(arb_poly_t r, BallCall& c) {
    F(r, c.a, c.n, c.prec);
    return true;
}

bool Tan(arb_poly_t r, BallCall& c) {
    Ball cosine;
    arb_cos(cosine.v, c.a0, c.prec);
    if (Sign(cosine.v) == 0) return false;
    arb_poly_tan_series(r, c.a, c.n, c.prec);
    return true;
}

bool Ln(arb_poly_t r, BallCall& c) {
    if (Sign(c.a0) != 1) return Nowhere(c, Sign(c.a0) == -1);
    arb_poly_log_series(r, c.a, c.n, c.prec);
    return true;
}

bool Log10(arb_poly_t r, BallCall& c) {
    if (!Ln(r, c)) return false;
    Ball ten;
    arb_set_si(ten.v, 10);
    arb_log(ten.v, ten.v, c.prec);
    arb_poly_scalar_div(r, r, ten.v, c.prec);
    return true;
}

bool Abs(arb_poly_t r, BallCall& c) {
    const int sign = Sign(c.a0);
    if (sign > 0) {
        arb_poly_set(r, c.a);
    } else if (sign < 0) {
        arb_poly_neg(r, c.a);
    } else {
        // A corner where the argument may be 0: the value is known, the slope not.
        Ball value;
        arb_abs(value.v, c.a0);
        Rough_Value(r, value.v, c);
    }
    return true;
}

// asin and acos: F at a ball, FS of a series.
template <void (*F)(arb_t, const arb_t, slong),
          void (*FS)(arb_poly_t, const arb_poly_t, slong, slong)>
bool Arc(arb_poly_t r, BallCall& c) {
    const arb_struct* a0 = c.a0;
    Ball one, minus_one;
    arb_one(one.v);
    arb_set_si(minus_one.v, -1);
    if (c.a_within_one && arb_is_finite(a0) && !(arb_lt(a0, one.v) && arb_gt(a0, minus_one.v))) {
        // The argument's true values lie in [-1, 1]: its ends clipped there, the value from
        // those ends (asin rises, acos falls); the slope is not known.
        arf_t low, high;
        arf_init(low);
        arf_init(high);
        arb_get_lbound_arf(low, a0, c.prec);
        arb_get_ubound_arf(high, a0, c.prec);
        if (arf_cmp_si(low, -1) < 0) arf_set_si(low, -1);
        if (arf_cmp_si(high, 1) > 0) arf_set_si(high, 1);
        Ball at_low, at_high, value;
        arb_set_arf(at_low.v, low);
        arb_set_arf(at_high.v, high);
        arf_clear(low);
        arf_clear(high);
        F(at_low.v, at_low.v, c.prec);
        F(at_high.v, at_high.v, c.prec);
        arb_union(value.v, at_low.v, at_high.v, c.prec);
        if (!arb_is_finite(value.v)) return false;
        Rough_Value(r, value.v, c);
        return true;
    }
    if (arb_is_finite(a0) && arb_le(a0, one.v) && arb_ge(a0, minus_one.v) &&
        !(arb_lt(a0, one.v) && arb_gt(a0, minus_one.v))) {
        // Reaching 1 or -1: the value is known, the slope is not finite there.
        Ball value;
        F(value.v, a0, c.prec);
        Rough_Value(r, value.v, c);
        return true;
    }
    if (!arb_is_finite(a0) || !arb_lt(a0, one.v) || !arb_gt(a0, minus_one.v)) {
        // Wholly beyond 1 or below -1: asin and acos are NaN there.
        return Nowhere(c, arb_is_finite(a0) && (arb_gt(a0, one.v) || arb_lt(a0, minus_one.v)));
    }
    FS(r, c.a, c.n, c.prec);
    return true;
}

bool Sinh(arb_poly_t r, BallCall& c) {
    Series other;
    arb_poly_sinh_cosh_series(r, other.p, c.a, c.n, c.prec);
    return true;
}

bool Cosh(arb_poly_t r, BallCall& c) {
    Series other;
    arb_poly_sinh_cosh_series(other.p, r, c.a, c.n, c.prec);
    return true;
}

bool Tanh(arb_poly_t r, BallCall& c) {
    // 1 - 2 / (e^(2a) + 1), as the double evaluator defines it.
    Series e;
    arb_poly_scalar_mul_2exp_si(e.p, c.a, 1);
    arb_poly_exp_series(e.p, e.p, c.n, c.prec);
    Series one;
    arb_poly_one(one.p);
    arb_poly_add(e.p, e.p, one.p, c.prec);
    Series two;
    balls::Set_Constant(two.p, 2.0);
    arb_poly_div_series(r, two.p, e.p, c.n, c.prec);
    arb_poly_sub(r, one.p, r, c.prec);
    return true;
}

bool Sqrt(arb_poly_t r, BallCall& c) {
    const int sign = Sign(c.a0);
    if (sign > 0) {
        arb_poly_sqrt_series(r, c.a, c.n, c.prec);
    } else if (arb_is_finite(c.a0) && c.nonnegative) {
        // sqrt is continuous at 0, its slope is not finite there.
        Ball value;
        From_Zero_ToRoot(value.v, c.a0, c.prec);
        Rough_Value(r, value.v, c);
    } else if (c.n == 1 && arb_is_finite(c.a0) && Upper(c.a0) >= 0.0) {
        // Part of the argument lies below 0: sqrt where it is defined.
        Ball value;
        From_Zero_ToRoot(value.v, c.a0, c.prec);
        arb_poly_zero(r);
        arb_poly_set_coeff_arb(r, 0, value.v);
        c.partial = true;
    } else {
        return Nowhere(c, Sign(c.a0) == -1);
    }
    return true;
}

// log(a, b) = ln b / ln a.
bool LogA(arb_poly_t r, BallCall& c) {
    Ball x0;
    arb_poly_get_coeff_arb(x0.v, c.b, 0);
    if (Sign(c.a0) != 1 || Sign(x0.v) != 1) {
        return Nowhere(c, Sign(c.a0) == -1 || Sign(x0.v) == -1);
    }
    Series ln_base, ln_x;
    arb_poly_log_series(ln_base.p, c.a, c.n, c.prec);
    arb_poly_log_series(ln_x.p, c.b, c.n, c.prec);
    Ball l0;
    arb_poly_get_coeff_arb(l0.v, ln_base.p, 0);
    if (Sign(l0.v) == 0) return false;
    arb_poly_div_series(r, ln_x.p, ln_base.p, c.n, c.prec);
    return true;
}

// The domain's edges: 0 (sqrt, ln, log10) and -1, 1 (asin, acos).
bool Edge_AtZero(const arb_t a0) { return Sign(a0) != 1; }
bool Edge_AtOne(const arb_t a0) {
    Ball one, minus_one;
    arb_one(one.v);
    arb_set_si(minus_one.v, -1);
    return !(arb_lt(a0, one.v) && arb_gt(a0, minus_one.v));
}

// tan's poles at pi/2 + k pi: k = floor((g - pi/2) / pi) differs at the two values. In the
// balls themselves, for the argument's values at neighbouring doubles can be closer than its
// doubles.
bool Tan_PoleBetween(arb_t at_a, arb_t at_b) {
    Ball pi, half;
    arb_const_pi(pi.v, kIntervalPrecision);
    arb_mul_2exp_si(half.v, pi.v, -1);
    for (arb_struct* q : {at_a, at_b}) {
        arb_sub(q, q, half.v, kIntervalPrecision);
        arb_div(q, q, pi.v, kIntervalPrecision);
        arb_floor(q, q, kIntervalPrecision);
    }
    return arb_is_exact(at_a) && arb_is_exact(at_b) && !arb_equal(at_a, at_b);
}

using S = BallState;

constexpr BallBuiltin Operator(int code) {
    return {code, nullptr, nullptr, nullptr, false, S::None, S::None, S::None, false, false};
}

constexpr BallBuiltin kTable[] = {
    Operator(OP_PLUS),
    Operator(OP_MINUS),
    Operator(OP_MULTI),
    Operator(OP_DIVIDE),
    Operator(OP_POWER),
    // code, series, near_edge, pole_between, undefined_across_zero,
    // of_flip, of_unbounded, of_jump, within_one, never_negative
    {OP_SIN, Smooth_Everywhere<arb_poly_sin_series>, nullptr, nullptr, false, S::Jump, S::Jump,
     S::None, true, false},
    {OP_COS, Smooth_Everywhere<arb_poly_cos_series>, nullptr, nullptr, false, S::Jump, S::Jump,
     S::None, true, false},
    {OP_TAN, Tan, nullptr, Tan_PoleBetween, false, S::Jump, S::Jump, S::None, false, false},
    {OP_EXP, Smooth_Everywhere<arb_poly_exp_series>, nullptr, nullptr, false, S::Unbounded, S::None,
     S::Jump, false, true},
    {OP_LOG10, Log10, Edge_AtZero, nullptr, true, S::Undefined, S::None, S::Jump, false, false},
    {OP_LN, Ln, Edge_AtZero, nullptr, true, S::Undefined, S::None, S::Jump, false, false},
    {OP_ABS, Abs, nullptr, nullptr, false, S::Unbounded, S::Unbounded, S::None, false, true},
    {OP_ASIN, Arc<arb_asin, arb_poly_asin_series>, Edge_AtOne, nullptr, false, S::Undefined,
     S::Undefined, S::None, false, false},
    {OP_ACOS, Arc<arb_acos, arb_poly_acos_series>, Edge_AtOne, nullptr, false, S::Undefined,
     S::Undefined, S::None, false, false},
    {OP_ATAN, Smooth_Everywhere<arb_poly_atan_series>, nullptr, nullptr, false, S::Jump, S::None,
     S::Jump, false, false},
    {OP_SINH, Sinh, nullptr, nullptr, false, S::Flip, S::Unbounded, S::Jump, false, false},
    {OP_COSH, Cosh, nullptr, nullptr, false, S::Unbounded, S::Unbounded, S::None, false, true},
    {OP_TANH, Tanh, nullptr, nullptr, false, S::Jump, S::None, S::Jump, true, false},
    {OP_SQRT, Sqrt, Edge_AtZero, nullptr, true, S::Undefined, S::None, S::Jump, false, true},
    // The base's own edges are not read (a jump of the base proves nothing).
    {OP_LOGA, LogA, nullptr, nullptr, true, S::Undefined, S::None, S::Jump, false, false},
};

static_assert(sizeof kTable / sizeof kTable[0] == kLastBuiltin - kFirstBuiltin + 1,
              "a ball row for every row of the built-in table");
constexpr bool In_CodeOrder() {
    for (size_t i = 0; i < sizeof kTable / sizeof kTable[0]; ++i) {
        if (kTable[i].code != kFirstBuiltin + static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(In_CodeOrder(), "ball rows in the order of the built-in table");

}  // namespace

const BallBuiltin* BallBuiltin_Of(int code) {
    if (code < kFirstBuiltin || code > kLastBuiltin) return nullptr;
    return &kTable[code - kFirstBuiltin];
}
