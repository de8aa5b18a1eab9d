// Closed ranges of doubles with outward rounding: each operation widens its round-to-nearest
// result by one step to either side, so the range always holds the exact result.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

struct Bounds {
    double lo = 0.0;
    double hi = 0.0;

    static Bounds Point(double v) { return {v, v}; }
    bool Holds(double v) const { return lo <= v && v <= hi; }
    bool Finite() const { return std::isfinite(lo) && std::isfinite(hi); }
    double Width() const { return hi - lo; }
};

inline double Down(double v) { return std::nextafter(v, -HUGE_VAL); }
inline double Up(double v) { return std::nextafter(v, HUGE_VAL); }

// x + y rounded down or up: the round-to-nearest sum, moved one step only when the exact sum
// lies beyond it (its rounding error, by the two-sum, says which way).
inline double Sum_Error(double x, double y, double s) {
    const double yy = s - x;
    return (x - (s - yy)) + (y - yy);
}
inline double Add_Down(double x, double y) {
    const double s = x + y;
    if (!std::isfinite(s)) return s;
    return Sum_Error(x, y, s) < 0.0 ? Down(s) : s;
}
inline double Add_Up(double x, double y) {
    const double s = x + y;
    if (!std::isfinite(s)) return s;
    return Sum_Error(x, y, s) > 0.0 ? Up(s) : s;
}
// The product with the sign of its rounding error (the exact remainder, by fma).
inline double Mul_Error(double x, double y, double p) { return std::fma(x, y, -p); }

inline Bounds operator+(Bounds a, Bounds b) { return {Add_Down(a.lo, b.lo), Add_Up(a.hi, b.hi)}; }
inline Bounds operator-(Bounds a, Bounds b) { return {Add_Down(a.lo, -b.hi), Add_Up(a.hi, -b.lo)}; }
inline Bounds operator*(Bounds a, Bounds b) {
    const double xs[4] = {a.lo, a.lo, a.hi, a.hi};
    const double ys[4] = {b.lo, b.hi, b.lo, b.hi};
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        const double p = xs[i] * ys[i];
        if (std::isnan(p)) return {-HUGE_VAL, HUGE_VAL};
        if (std::fabs(p) < std::numeric_limits<double>::min() && xs[i] != 0.0 && ys[i] != 0.0) {
            // Among the subnormals the remainder may itself be lost (or the product be no
            // double at all): one step to either side holds it.
            lo = std::min(lo, Down(p));
            hi = std::max(hi, Up(p));
            continue;
        }
        const double e = std::isfinite(p) ? Mul_Error(xs[i], ys[i], p) : 0.0;
        lo = std::min(lo, e < 0.0 ? Down(p) : p);
        hi = std::max(hi, e > 0.0 ? Up(p) : p);
    }
    return {lo, hi};
}
// b must not hold 0.
inline Bounds operator/(Bounds a, Bounds b) {
    const double xs[4] = {a.lo, a.lo, a.hi, a.hi};
    const double ys[4] = {b.lo, b.hi, b.lo, b.hi};
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        const double q = xs[i] / ys[i];
        // Exact when q * y gives x back exactly.
        // Among the subnormals the remainder may be lost: never taken as exact there.
        const bool exact = std::isfinite(q) && std::fma(q, ys[i], -xs[i]) == 0.0 &&
                           (xs[i] == 0.0 || std::fabs(q) >= std::numeric_limits<double>::min());
        lo = std::min(lo, exact ? q : Down(q));
        hi = std::max(hi, exact ? q : Up(q));
    }
    return {lo, hi};
}
inline Bounds Hull(Bounds a, Bounds b) { return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)}; }
