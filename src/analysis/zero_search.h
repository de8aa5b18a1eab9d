// The search for the zeros of f, f' or f'' on a range over the interval form of f: nothing
// is dropped, every zero lies in a certified enclosure, is given as approximate, or lies in an
// undecided interval. The explicit formulas' roots, extrema, crossings and tables share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class IntervalFormula;

// The most intervals one search looks at: a formula whose enclosures never settle stops here.
constexpr long kSearchBudget = 2000000;

enum class ZeroKind { Point, Interval, Unknown };
struct SearchedZero {
    double x;
    double x_end;
    ZeroKind kind;
    bool certified;
    int slope;  // the sign of h' across the zero: 1 rising, -1 falling, 0 unknown
};
struct ZeroSearchResult {
    std::vector<SearchedZero> zeros;
    bool cut_short = false;  // the work limit or a stop ended it: the rest is undecided
};

// The zeros of h = f^(d) (d = 0, 1 or 2) on [a, b], ending when more than `most` are found.
// value: h's double value; f_value: f's (for extrema, which compare f's values).
ZeroSearchResult Search_Zeros(const IntervalFormula& iv, int d, std::function<double(double)> value,
                              std::function<double(double)> f_value, double a, double b,
                              std::size_t most);

// Doubles from lo to hi, both included, counted by their keys.
uint64_t Doubles_Between(double lo, double hi);
// Where to cut [lo, hi]: the middle, except on an interval reaching down to 0 (or close to it)
// from one side, cut in the middle of its doubles, so that a pole or the end of a domain at 0
// is reached in some 64 cuts whatever the magnitudes.
double Cut_Point(double lo, double hi);
