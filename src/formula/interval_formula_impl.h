// The inside of IntervalFormula, shared by its three parts: the flattened tree and what is
// known of it by its form (interval_tree.cpp), its series in balls (interval_series.cpp)
// and what it proves between two samples (interval_singularity.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/interval_balls.h"
#include "formula/interval_builtins.h"
#include "formula/interval_formula.h"

class CompForm;

namespace interval {

// More terms than this in the summations of one evaluation: the interval form gives up (the
// double evaluator still draws and analyses the formula).
constexpr double kMaxTerms = 100000.0;
// Terms of the summations that do not change with x, summed once an analysis.
constexpr double kMaxConstantTerms = 10000000.0;
// An exponent literal at most this large is taken as an integer power (pow's sign rules).
constexpr double kMaxIntegerPower = 1048576.0;

// What a node of the flattened tree does: a constant, the free variable, a variable cell, a
// summation's counter, an operator, a built-in function or a summation.
enum class Op { Const, Free, Second, Cell, Local, Add, Sub, Mul, Div, Pow, Function, Sigma };

struct Node {
    Op op = Op::Const;
    int code = -1;  // operator_kind of a function
    int a = -1;     // operands (a: left or first argument, body of a summation)
    int b = -1;
    double value = 0.0;            // a literal
    int8_t exact = 0;              // a literal standing for π/180 or 180/π (CompForm::exact)
    const double* cell = nullptr;  // an ordinary variable other than the free one
    int local = -1;                // a summation variable's slot
    long first = 0;                // a summation's range, truncated as the evaluator does
    long last = 0;
    bool uses = true;       // whether a summation's body uses its variable
    bool constant = false;  // a summation whose value does not change with x
};

}  // namespace interval

struct IntervalFormula::Impl {
    using Node = interval::Node;
    using Op = interval::Op;
    using Ball = balls::Ball;

    std::vector<Node> nodes;
    int root = -1;
    int locals = 0;
    bool ready = true;
    bool can_break = false;
    double terms = 0.0;
    double constant_terms = 0.0;
    // The second free variable's cell while building, and its interval while evaluating.
    const double* second_cell = nullptr;
    mutable double second_lo = 0.0, second_hi = 0.0;
    // The values of the summations that do not change with x, summed on first use.
    struct Constant {
        Ball value;
        bool nowhere = false;  // no value (NaN) whatever x is
    };
    mutable std::vector<std::unique_ptr<Constant>> constants;

    // The state of one evaluation.
    struct Context {
        long n = 1;                       // series length: order + 1
        slong prec = kIntervalPrecision;  // bits the balls carry
        const arb_struct* x = nullptr;
        const arb_struct* y = nullptr;  // the second free variable
        double lo = 0.0, hi = 0.0;      // the doubles x was made from
        bool summing_constant = false;
        std::vector<double> local_values;
        bool defined = true;
        bool smooth = true;
        bool partial = false;  // a value was clipped to its function's domain
        // The evaluation failed where no x of the ball has a finite double value: set just
        // before a failure, kept only while the failure means NaN for every x.
        bool nowhere = false;
        // Summation terms gone through, and whether the thread's watch said to stop.
        long terms = 0;
        bool stopped = false;
    };

    // The tree (interval_tree.cpp).
    int Add(const Node& node);
    int Build(const CompForm* e, const double* free_cell, std::vector<std::string>& scope,
              double multiplicity);
    bool Within_One(int i) const;
    bool Never_Negative(int i) const;
    bool Same_Node(int i, int j) const;
    bool Uses_Local_Below(int i, int slot) const;
    bool Uses_Local(int i) const;
    bool Varies(int i) const;

    // The series (interval_series.cpp).
    static bool Still_Wanted(Context& c);
    static void Rough(arb_poly_t r, Context& c);
    bool Eval(int i, arb_poly_t r, Context& c) const;
    bool Function(const Node& node, arb_poly_t r, Context& c) const;
    bool Tighten(int arg, const Context& c, arb_t a0, bool* nonnegative) const;
    static bool Power_OfEnds(const arb_t x, ulong p, arb_t out, slong prec);
    static bool Nowhere(Context& c, bool proved);
    bool Double_Of(int i, Context& c, double* out) const;
    bool Power(const Node& node, arb_poly_t r, Context& c) const;
    bool Constant_Sum(int i, arb_poly_t r, Context& c) const;
    static bool Finite(const arb_poly_t r, Context& c);
    IntervalValue Run(int node, const arb_t x, int order, double lo, double hi,
                      slong prec = kIntervalPrecision) const;
    IntervalValue Over(int node, double lo, double hi, int order,
                       slong prec = kIntervalPrecision) const;
    bool Ball_At(int node, double x, arb_t out) const;

    // Between two samples (interval_singularity.cpp).
    using State = BallState;
    bool Clean(int node, double a, double b) const;
    int Sign_Over(int node, double a, double b) const;
    bool Crosses(int node, double a, double b, double level) const;
    State Behaviour(int i, double a, double b) const;
    bool Touches_Zero(int i, double a, double b) const;
    State Power_Behaviour(const Node& node, double a, double b) const;
    State Function_Behaviour(const Node& node, double a, double b) const;
};
