// What can be asked of an explicit formula y = f(x) over a range, answered as values: its roots,
// strict local extrema, crossings with another formula, solutions of f(x) = c, the definite
// integral with a bound on its error, its derivative and its tangent. Each finding says whether
// it is proved (exactly one exact solution within 1e-13 * max(1, |x|) of the x given) or only
// approximate. Nothing here shows a message: the caller decides how to show the findings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formula/asc_array.h"
#include "formula/comp_form.h"

// One explicit formula: the root of its tree, its variable table and the value cell of its
// free variable. The analyses write x into that cell while they work and put back what it held.
struct FormulaOfX {
    CompForm* root = nullptr;
    AscArray<double>* variables = nullptr;
    double* cell = nullptr;
};

// Unknown: the search could not decide whether [x, x_end] holds a solution, or how many (for
// a curve, whether the box [x, x_end] x [y, y_end] does). Right and Left: x locally greatest
// or least along a curve. Overlap: a piece of a curve from (x, y) to (x_end, y_end) that
// wholly belongs to the answer.
enum class FindingKind {
    Root,
    Maximum,
    Minimum,
    Crossing,
    Solution,
    Interval,
    Unknown,
    Right,
    Left,
    Overlap
};

struct Finding {
    FindingKind kind = FindingKind::Root;
    double x = 0.0;
    double y = 0.0;
    double x_end = 0.0;  // an Interval: f is 0 (or equal) on the whole of [x, x_end]; an Unknown
    bool certified = false;
    double y_end = 0.0;  // an Overlap's or a curve's Unknown's other y
    bool plane = false;  // an Unknown that is a box of the plane, [x, x_end] x [y, y_end]
};

// The most findings an analysis gives; a range that holds more stops there.
constexpr size_t kMaxFindings = 10000;

struct Findings {
    std::vector<Finding> list;  // in ascending x
    bool more = false;          // the range holds more than kMaxFindings
    bool cut_short = false;     // the work limit stopped the search before the range's end
    // Found among samples of the double evaluator alone (a formula the interval form cannot
    // take): what lies between the samples was not looked at.
    bool sampled = false;
};

// The zeros of f on [a, b], ends included (a pole is never one).
Findings Find_Roots(const FormulaOfX& f, double a, double b);
// The strict local maxima and minima of f inside (a, b).
Findings Find_Extrema(const FormulaOfX& f, double a, double b);
// Where f(x) = g(x) on [a, b]; y is f's value there.
Findings Find_Crossings(const FormulaOfX& f, const FormulaOfX& g, double a, double b);
// Where f(x) = level on [a, b].
Findings Find_Solutions(const FormulaOfX& f, double level, double a, double b);

// The zeros of f's derivative of the given order (1 or 2) on [a, b]: Root findings at points
// (certified as the other searches certify them), Interval where it is 0 throughout, Unknown
// where the search could not decide; in ascending x.
Findings Find_DerivativeZeros(const FormulaOfX& f, int order, double a, double b);
// Where f has a value on [a, b]: Interval findings for the stretches (a Crossing for a
// point with a value between stretches without one), Unknown where it is not decided.
Findings Find_DefinedParts(const FormulaOfX& f, double a, double b);

// Why an integral has no bound.
enum class IntegralTrouble {
    None,
    Undefined,  // f has no value on part of the range
    Singular,   // a pole, a jump or a singularity at an end the panels cannot bound
    WorkLimit,  // the work limit came first (a summation too long for the interval form)
};

struct IntegralResult {
    double value = 0.0;
    double error = 0.0;    // |integral - value| <= error; infinite when unbounded
    bool bounded = false;  // false: divergent, undefined on part of the range, or too rough
    IntegralTrouble trouble = IntegralTrouble::None;
};

// Summation terms the double evaluator may go through in one analysis (some ten seconds):
// an analysis of a formula the interval form cannot take stops there.
constexpr double kDoubleTermBudget = 5e7;
// The summation terms one double evaluation of f goes through (at least 1).
double Terms_PerValue(const FormulaOfX& f);
// The integral of f from a to b (a > b gives the negative of the integral from b to a).
IntegralResult Integrate(const FormulaOfX& f, double a, double b);

// A point of the outline of an integral's region.
struct AreaPoint {
    double x = 0.0;
    double y = 0.0;
};
// The region between f and y = 0 from a to b, as drawn curves show it: closed outlines, each
// from (start, 0) up to f, along f through a, the samples strictly between a and b, and b, down
// to (end, 0) and back to (start, 0), in the order a to b. Where f has no finite value at a
// point the region breaks there, and the next outline follows a point of NaNs. Empty when
// a == b or f has a value nowhere along the way.
std::vector<AreaPoint> Area_Outline(const FormulaOfX& f, const std::vector<double>& samples,
                                    double a, double b);

// f'(x) at each of the points (NaN where f has no derivative).
std::vector<double> Derivative_At(const FormulaOfX& f, const std::vector<double>& xs);

struct TangentLine {
    bool exists = false;  // f is differentiable at x
    double slope = 0.0;
    double intercept = 0.0;  // y = slope * x + intercept
};
TangentLine Tangent_At(const FormulaOfX& f, double x);
