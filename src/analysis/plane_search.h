// Zeros of two functions f1 = f2 = 0 of two variables (u, v) in a box: boxes are cut until
// each is shown to hold no zero, or exactly one by the Krawczyk operator, or is too small to
// decide (a tangency, curves closer than the balls tell apart), or the work limit comes.
// Crossings of two parametric or implicit curves and an implicit curve's tangents are asked so.
#pragma once

#include <algorithm>
#include <vector>

#include "analysis/bounds.h"
#include "formula/comp_form.h"
#include "formula/interval_formula.h"

struct Plane {
    Bounds u, v;
};

struct PlaneZero {
    Plane box;     // holds the zero (narrowed)
    Plane proved;  // the box in which it was proved alone (certified only)
    bool certified = false;
};

struct PlaneSearch {
    Plane whole;  // the box searched
    std::vector<PlaneZero> zeros;
    std::vector<Plane> undecided;  // merged
    bool cut_short = false;
};

inline double Mid(Bounds b) { return b.lo + (b.hi - b.lo) / 2; }
inline bool Inside(Bounds inner, Bounds outer) {
    return outer.lo < inner.lo && inner.hi < outer.hi;
}
inline bool Meet(Bounds a, Bounds b) { return a.lo <= b.hi && b.lo <= a.hi; }
inline Bounds Cap(Bounds a, Bounds b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// f1 = f2 = 0 over the box: each fi enclosed with its partial derivatives, by the balls of its
// tree read once with u free and v an interval, once the other way round.
class PlaneSystem {
public:
    PlaneSystem(const CompForm* f1, const CompForm* f2, const double* u, const double* v);
    bool Ready() const;
    // The summation terms one box costs: a long summation gets fewer boxes, so that a search
    // takes seconds, not hours (the limit is then said).
    double Terms() const;
    // 1: no zero in the box; 0: maybe; with the values and the Jacobian when smooth.
    int Look(const Plane& b, Bounds value[2], Bounds jac[2][2], bool* smooth) const;
    bool At(double u, double v, Bounds value[2]) const;
    // The Krawczyk operator K(b) = m - Y f(m) + (I - Y J)(b - m), Y the inverse of J's middle.
    bool Krawczyk(const Plane& b, const Bounds jac[2][2], Plane* k) const;

private:
    IntervalFormula fu_[2];
    IntervalFormula fv_[2];
};

// The zeros in whole, each proved alone in its box where it can be, the boxes left undecided
// merged.
PlaneSearch Search_Plane(const PlaneSystem& system, const Plane& whole);
