// Closed ranges of doubles with outward rounding: each operation widens its round-to-nearest
// result by one step to either side, so the range always holds the exact result.
#pragma once

#include <algorithm>
#include <cmath>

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

inline Bounds operator+(Bounds a, Bounds b) { return {Down(a.lo + b.lo), Up(a.hi + b.hi)}; }
inline Bounds operator-(Bounds a, Bounds b) { return {Down(a.lo - b.hi), Up(a.hi - b.lo)}; }
inline Bounds operator*(Bounds a, Bounds b) {
    const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    double lo = p[0], hi = p[0];
    for (double v : p) {
        if (std::isnan(v)) return {-HUGE_VAL, HUGE_VAL};
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {Down(lo), Up(hi)};
}
// b must not hold 0.
inline Bounds operator/(Bounds a, Bounds b) {
    const double q[4] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
    double lo = q[0], hi = q[0];
    for (double v : q) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {Down(lo), Up(hi)};
}
inline Bounds Hull(Bounds a, Bounds b) { return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)}; }
