// Arb's balls and ball series with their owners, and the few conversions between them and
// doubles that the interval form and its built-in rows share. Only the formula layer's ball
// code includes it: Arb stays out of every other header.
#pragma once

#include <arb.h>
#include <arb_poly.h>

#include "formula/interval_formula.h"

namespace balls {

struct Ball {
    Ball() { arb_init(v); }
    ~Ball() { arb_clear(v); }
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;
    arb_t v;
};
struct Series {
    Series() { arb_poly_init(p); }
    ~Series() { arb_poly_clear(p); }
    Series(const Series&) = delete;
    Series& operator=(const Series&) = delete;
    arb_poly_t p;
};

// The ball of [lo, hi] (a point where lo == hi).
inline void Ball_Of(arb_t ball, double lo, double hi) {
    if (lo == hi) {
        arb_set_d(ball, lo);
        return;
    }
    arf_t a, b;
    arf_init(a);
    arf_init(b);
    arf_set_d(a, lo);
    arf_set_d(b, hi);
    arb_set_interval_arf(ball, a, b, kIntervalPrecision);
    arf_clear(a);
    arf_clear(b);
}

inline double Lower(const arb_t x) {
    arf_t bound;
    arf_init(bound);
    arb_get_lbound_arf(bound, x, kIntervalPrecision);
    const double d = arf_get_d(bound, ARF_RND_FLOOR);
    arf_clear(bound);
    return d;
}

inline double Upper(const arb_t x) {
    arf_t bound;
    arf_init(bound);
    arb_get_ubound_arf(bound, x, kIntervalPrecision);
    const double d = arf_get_d(bound, ARF_RND_CEIL);
    arf_clear(bound);
    return d;
}

// The sign of a ball when it is proved: 1, -1, or 0 when it holds 0 (or is not finite).
inline int Sign(const arb_t x) {
    if (!arb_is_finite(x)) return 0;
    if (arb_is_positive(x)) return 1;
    if (arb_is_negative(x)) return -1;
    return 0;
}

// The series of a constant.
inline void Set_Constant(arb_poly_t r, double value) {
    arb_poly_zero(r);
    Ball b;
    arb_set_d(b.v, value);
    arb_poly_set_coeff_arb(r, 0, b.v);
}

// The coefficients of r after its value made unknown, r of length n: a corner or an
// infinite slope, where the value is known and the derivatives are not.
inline void Rough(arb_poly_t r, long n) {
    arb_poly_fit_length(r, n);
    for (long k = 1; k < n; ++k) arb_indeterminate(r->coeffs + k);
    _arb_poly_set_length(r, n);
}

}  // namespace balls
