// A formula tree evaluated over an interval of its free variable with rigorous bounds, together
// with its derivatives (Taylor coefficients, by automatic differentiation of the same tree):
// every built-in operation in its interval form, following the double evaluator's definitions
// (pow's signs for negative bases and integer exponents, log(b,x) as ln(x)/ln(b), sigma over
// its constant range). Ball arithmetic of the Arb library is wrapped behind this header (the
// formula layer's interval_* files) and, for the behaviour near a point, in power_law;
// nowhere else.
#pragma once

#include <memory>
#include <vector>

class CompForm;

// The enclosure of f and its Taylor coefficients over an interval X: coefficient k encloses
// f^(k)(x)/k! for every x in X.
struct IntervalValue {
    static constexpr int kMaxOrder = 8;
    // Every operation lay inside its domain over the whole interval, with a finite value:
    // f is defined and continuous on X, and lo[0]..hi[0] encloses its values.
    bool defined = false;
    // And the coefficients up to the order asked exist (finite) on X.
    bool smooth = false;
    // Not defined everywhere on X (sqrt, asin or acos of an argument leaving its domain), but
    // lo[0]..hi[0] still encloses f wherever it is defined (order 0 only).
    bool partial = false;
    // Proved to have no finite double value anywhere on X (ln or sqrt of a negative argument,
    // a fractional power of a negative base): no solution can lie there.
    bool nowhere = false;
    // The sign of each coefficient as the balls prove it (0: not proved). It survives where
    // lo and hi round to 0 (exp(-x^2) far out is positive, though below the least double).
    int sign[kMaxOrder + 1] = {};
    double center = 0.0;  // the point a Taylor model is about
    double lo[kMaxOrder + 1] = {};
    double hi[kMaxOrder + 1] = {};
};

// How a formula behaves between two neighbouring samples, as far as it can be proved.
enum class Singularity {
    None,       // nothing proved
    Pole,       // unbounded between them, of one sign on both sides (1/x^2)
    SignFlip,   // unbounded between them, of opposite signs on the two sides (1/x, tan)
    Jump,       // a jump, or no limit (atan or sin of a pole)
    Undefined,  // undefined on part of the interval (ln, sqrt, asin of an argument leaving
                // its domain)
};

// Frees what Arb keeps for the calling thread (its constants π and e at each precision asked):
// a worker thread that evaluated balls calls it before it ends, or the memory is lost.
void Release_ThreadBalls();

// The precision (bits) the balls carry: enough that a double's rounding is never the
// widest part of an enclosure.
constexpr long kIntervalPrecision = 128;

class IntervalFormula {
public:
    // The tree of root, whose free variable is the value cell free_cell; every other
    // ordinary variable is read from its cell at each evaluation. Not Ready() when the tree
    // holds a user function, an unreadable summation range or more summation terms than
    // the interval form takes.
    IntervalFormula(const CompForm* root, const double* free_cell);
    // The same with a second free variable, second_cell, read as the interval Evaluate2 gives
    // it and constant in the Taylor series: the coefficients are those in the first variable,
    // enclosed for every value of the second.
    IntervalFormula(const CompForm* root, const double* free_cell, const double* second_cell);
    ~IntervalFormula();
    IntervalFormula(IntervalFormula&&) noexcept;
    IntervalFormula& operator=(IntervalFormula&&) noexcept;

    // a(x) - b(x) - c: the formula whose zeros are the crossings of a and b at height c
    // (b may be null).
    static IntervalFormula Difference(const IntervalFormula& a, const IntervalFormula* b, double c);

    bool Ready() const;
    // The summation terms one evaluation goes through (0 without a summation): what an
    // evaluation costs beyond the tree itself.
    double Terms() const;
    // Whether the tree divides, or uses tan, ln, log, sqrt, asin, acos or a negative power:
    // the operations that can break the graph.
    bool CanBreak() const;

    // f and its first `order` Taylor coefficients (order <= kMaxOrder) over [lo, hi]
    // (lo == hi: a point).
    // (precision: the bits the balls carry, more where 128 leave a sign undecided.)
    IntervalValue Evaluate(double lo, double hi, int order,
                           long precision = kIntervalPrecision) const;
    // f and its coefficients in the first variable over [lo, hi] x [second_lo, second_hi].
    IntervalValue Evaluate2(double lo, double hi, double second_lo, double second_hi,
                            int order) const;
    // Enclosure of f(x) - f(m)-free mean value: f(m) at the point m = (lo + hi) / 2 with the
    // Taylor coefficients of order 1..order at m, and coefficient order + 1 over [lo, hi]:
    // the pieces of a Taylor model of f on the interval.
    IntervalValue TaylorModel(double lo, double hi, int order) const;
    // The enclosure of f(x) - x·f'(x) at the point x, the tangent's height at 0, computed in
    // balls: a slope below the least double still counts at a far x. Empty when f has no
    // smooth value at x.
    bool Intercept_At(double x, double* lo, double* hi) const;

    // The sign of Taylor coefficient k (f^(k)/k!) over [lo, hi] from its Taylor model of
    // order n about the middle m (n = 1: the mean-value form), kept in balls of the given
    // precision: 1 or -1 when proved, 0 otherwise. Nothing is rounded to doubles on the way,
    // so a sign survives where the values lie below the least double (x^2 near 0); the model
    // decides where a value is small beside the box (sin(x) - x near 0) and the mean-value
    // form is too wide; more bits decide where the balls' rounding is the widest part.
    // kRoundingLimited: undecided, and the middle's own value has no proved sign at this
    // precision (more bits may decide it; a wider box than the model suits would not).
    static constexpr int kRoundingLimited = 2;
    int Taylor_Sign(double lo, double hi, int k, int n, long precision = kIntervalPrecision) const;

    // What is proved about f strictly between a and b (a < b): a pole, a jump or an
    // undefined stretch somewhere in (a, b); None when nothing is proved.
    Singularity Between(double a, double b) const;

private:
    struct Impl;
    explicit IntervalFormula(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
