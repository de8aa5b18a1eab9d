// Interval and Taylor evaluation of a formula tree in Arb's ball arithmetic (see the header).
#include "formula/interval_formula.h"

#include <arb.h>
#include <arb_poly.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "formula/builtins.h"
#include "formula/comp_form.h"
#include "formula/number_text.h"
#include "formula/summation_guard.h"
#include "formula/summation_range.h"
#include "formula/user_functions.h"

namespace {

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

// Arb's objects with their owners.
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

void Ball_Of(arb_t ball, double lo, double hi) {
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

double Lower(const arb_t x) {
    arf_t bound;
    arf_init(bound);
    arb_get_lbound_arf(bound, x, kIntervalPrecision);
    const double d = arf_get_d(bound, ARF_RND_FLOOR);
    arf_clear(bound);
    return d;
}

double Upper(const arb_t x) {
    arf_t bound;
    arf_init(bound);
    arb_get_ubound_arf(bound, x, kIntervalPrecision);
    const double d = arf_get_d(bound, ARF_RND_CEIL);
    arf_clear(bound);
    return d;
}

// The sign of a ball when it is proved: 1, -1, or 0 when it holds 0 (or is not finite).
int Sign(const arb_t x) {
    if (!arb_is_finite(x)) return 0;
    if (arb_is_positive(x)) return 1;
    if (arb_is_negative(x)) return -1;
    return 0;
}

}  // namespace

struct IntervalFormula::Impl {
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

    // Long summations ask the thread's watch at their first term and every 1024 terms (a millisecond or two of balls)
    // whether the evaluation is still wanted; once it is not, every summation fails at once.
    static bool Still_Wanted(Context& c) {
        if (c.stopped) return false;
        if ((c.terms++ & 1023) != 0) return true;
        SumWatch* watch = Thread_SumWatch();
        if (watch != nullptr && !watch->GoOn()) c.stopped = true;
        return !c.stopped;
    }

    int Add(const Node& node) {
        nodes.push_back(node);
        return static_cast<int>(nodes.size()) - 1;
    }

    // Builds the node of a tree element; scope holds the summation variables in force.
    int Build(const CompForm* e, const double* free_cell, std::vector<std::string>& scope,
              double multiplicity) {
        if (e == nullptr || !ready) {
            ready = false;
            return -1;
        }
        Node node;
        switch (e->kind) {
            case KIND_NUMBER: {
                node.op = Op::Const;
                C_To_Double(e->CompArray, &node.value);
                node.exact = e->exact;
                return Add(node);
            }
            case KIND_VARIABLE: {
                if (e->argm_num == -1) {
                    for (int i = static_cast<int>(scope.size()) - 1; i >= 0; --i) {
                        if (scope[static_cast<size_t>(i)] == e->CompArray) {
                            node.op = Op::Local;
                            node.local = i;
                            return Add(node);
                        }
                    }
                    node.op = Op::Const;  // a summation variable out of scope reads 0.0
                    return Add(node);
                }
                if (e->number_source == nullptr) {
                    ready = false;
                    return -1;
                }
                if (e->number_source == free_cell) {
                    node.op = Op::Free;
                } else if (second_cell != nullptr && e->number_source == second_cell) {
                    node.op = Op::Second;
                } else {
                    node.op = Op::Cell;
                    node.cell = static_cast<const double*>(e->number_source);
                }
                return Add(node);
            }
            case KIND_OPERATOR:
            case KIND_FUNCTION:
            case KIND_MULTI_OPERATOR: break;
            default: ready = false; return -1;
        }
        const int code = e->operator_kind;
        if (code >= OP_PLUS && code <= OP_POWER) {
            const int a = Build(e->left, free_cell, scope, multiplicity);
            const int b = Build(e->right, free_cell, scope, multiplicity);
            static const Op kBinary[] = {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Pow};
            node.op = kBinary[code];
            node.a = a;
            node.b = b;
            if (Builtin_Of(code)->can_break) can_break = true;
            if (code == OP_POWER && b >= 0 &&
                !(nodes[static_cast<size_t>(b)].op == Op::Const &&
                  nodes[static_cast<size_t>(b)].value >= 0.0)) {
                can_break = true;
            }
            return Add(node);
        }
        if (code >= OP_SIN && code <= OP_LOGA) {
            node.op = Op::Function;
            node.code = code;
            CFList& args = const_cast<CompForm*>(e)->list_fnarg;
            node.a = Build(args.element_num > 0 ? args.CompList[0] : nullptr, free_cell, scope,
                           multiplicity);
            if (Builtin_Of(code)->arguments == 2) {
                node.b = Build(args.element_num > 1 ? args.CompList[1] : nullptr, free_cell, scope,
                               multiplicity);
            }
            if (Builtin_Of(code)->can_break) can_break = true;
            return Add(node);
        }
        if (code == OP_SIGMA) {
            char name[256] = {};
            double min_value = 0.0;
            double max_value = 0.0;
            if (!Get_VariableRange(e->left, name, sizeof name, &min_value, &max_value) ||
                !(std::fabs(min_value) < 2147483648.0) || !(std::fabs(max_value) < 2147483648.0)) {
                ready = false;
                return -1;
            }
            node.op = Op::Sigma;
            node.first = static_cast<long>(min_value);
            node.last = static_cast<long>(max_value);
            node.uses = SerchRight_Var(e, name, '[', ']') != 0;
            const double count =
                node.uses ? std::max(0.0, static_cast<double>(node.last - node.first + 1)) : 1.0;
            const double before = terms;
            scope.emplace_back(name);
            node.local = static_cast<int>(scope.size()) - 1;
            locals = std::max(locals, static_cast<int>(scope.size()));
            node.a = Build(e->right, free_cell, scope, multiplicity * std::max(1.0, count));
            scope.pop_back();
            if (!ready) return -1;
            // A summation that does not change with x is summed once an analysis, not at
            // every interval: its terms count apart.
            node.constant = !Varies(node.a) && !Uses_Local_Below(node.a, node.local);
            if (node.constant) {
                constant_terms += count + (terms - before) / std::max(1.0, multiplicity);
                terms = before;
            } else {
                terms += count * multiplicity;
            }
            if (terms > kMaxTerms || constant_terms > kMaxConstantTerms) {
                ready = false;
                return -1;
            }
            return Add(node);
        }
        ready = false;
        return -1;
    }

    void Undefined(Context& c) const {
        c.defined = false;
        c.smooth = false;
    }

    // The coefficients after the value are unknown (a corner, an infinite slope).
    static void Rough(arb_poly_t r, Context& c) {
        arb_poly_fit_length(r, c.n);
        for (long k = 1; k < c.n; ++k) arb_indeterminate(r->coeffs + k);
        _arb_poly_set_length(r, c.n);
        if (c.n > 1) c.smooth = false;
    }

    static void Set_Constant(arb_poly_t r, double value) {
        arb_poly_zero(r);
        Ball b;
        arb_set_d(b.v, value);
        arb_poly_set_coeff_arb(r, 0, b.v);
    }

    // r = the series of node i; false when the evaluation left the domain (r is then
    // meaningless).
    bool Eval(int i, arb_poly_t r, Context& c) const {
        if (i < 0) return false;
        const Node& node = nodes[static_cast<size_t>(i)];
        const long n = c.n;
        const slong prec = c.prec;
        switch (node.op) {
            case Op::Const:
                if (node.exact != 0) {
                    // The scale between degrees and radians as a ball around the exact value.
                    Ball pi;
                    arb_const_pi(pi.v, prec);
                    arb_poly_zero(r);
                    Ball scale;
                    if (node.exact == EXACT_RADIANS_PER_DEGREE) {
                        arb_div_ui(scale.v, pi.v, 180, prec);
                    } else {
                        arb_ui_div(scale.v, 180, pi.v, prec);
                    }
                    arb_poly_set_coeff_arb(r, 0, scale.v);
                    return true;
                }
                Set_Constant(r, node.value);
                return true;
            case Op::Cell: Set_Constant(r, *node.cell); return true;
            case Op::Local:
                Set_Constant(r, c.local_values[static_cast<size_t>(node.local)]);
                return true;
            case Op::Free:
                arb_poly_zero(r);
                arb_poly_set_coeff_arb(r, 0, c.x);
                if (n > 1) arb_poly_set_coeff_si(r, 1, 1);
                return true;
            case Op::Second:
                arb_poly_zero(r);
                arb_poly_set_coeff_arb(r, 0, c.y);
                return true;
            case Op::Sigma: {
                if (node.constant && !c.summing_constant) return Constant_Sum(i, r, c);
                Series sum, term;
                double& slot = c.local_values[static_cast<size_t>(node.local)];
                const double saved = slot;
                if (!node.uses) {
                    if (!Eval(node.a, term.p, c)) return false;
                    Ball count;
                    arb_set_si(count.v, node.last - node.first + 1);
                    arb_poly_scalar_mul(r, term.p, count.v, prec);
                    return true;
                }
                arb_poly_zero(sum.p);
                for (long k = node.first; k <= node.last; ++k) {
                    slot = static_cast<double>(k);
                    if (!Still_Wanted(c) || !Eval(node.a, term.p, c)) {
                        slot = saved;
                        return false;
                    }
                    arb_poly_add(sum.p, sum.p, term.p, prec);
                }
                slot = saved;
                arb_poly_swap(r, sum.p);
                return true;
            }
            default: break;
        }
        if (node.op == Op::Pow) return Power(node, r, c);
        Series a, b;
        if (!Eval(node.a, a.p, c)) return false;
        if (node.b >= 0 && !Eval(node.b, b.p, c)) return false;
        Ball a0;
        arb_poly_get_coeff_arb(a0.v, a.p, 0);
        bool nonnegative = arb_is_nonnegative(a0.v);
        if (node.op == Op::Function && Near_DomainEdge(node.code, a0.v) && !nonnegative &&
            !(nonnegative = Never_Negative(node.a))) {
            Ball tight;
            if (Tighten(node.a, c, tight.v, &nonnegative)) {
                if (!arb_intersection(a0.v, a0.v, tight.v, prec)) arb_set(a0.v, tight.v);
                Set_Value(a.p, a0.v);
            }
        }
        switch (node.op) {
            case Op::Add: arb_poly_add(r, a.p, b.p, prec); return Finite(r, c);
            case Op::Sub: arb_poly_sub(r, a.p, b.p, prec); return Finite(r, c);
            case Op::Mul: arb_poly_mullow(r, a.p, b.p, n, prec); return Finite(r, c);
            case Op::Div: {
                Ball b0;
                arb_poly_get_coeff_arb(b0.v, b.p, 0);
                if (Sign(b0.v) == 0) return false;
                arb_poly_div_series(r, a.p, b.p, n, prec);
                return Finite(r, c);
            }
            default: break;
        }
        switch (node.code) {
            case OP_SIN: arb_poly_sin_series(r, a.p, n, prec); break;
            case OP_COS: arb_poly_cos_series(r, a.p, n, prec); break;
            case OP_TAN: {
                Ball cosine;
                arb_cos(cosine.v, a0.v, prec);
                if (Sign(cosine.v) == 0) return false;
                arb_poly_tan_series(r, a.p, n, prec);
                break;
            }
            case OP_EXP: arb_poly_exp_series(r, a.p, n, prec); break;
            case OP_LOG10:
            case OP_LN: {
                if (Sign(a0.v) != 1) return Nowhere(c, Sign(a0.v) == -1);
                arb_poly_log_series(r, a.p, n, prec);
                if (node.code == OP_LOG10) {
                    Ball ten;
                    arb_set_si(ten.v, 10);
                    arb_log(ten.v, ten.v, prec);
                    arb_poly_scalar_div(r, r, ten.v, prec);
                }
                break;
            }
            case OP_ABS: {
                const int sign = Sign(a0.v);
                if (sign > 0) {
                    arb_poly_set(r, a.p);
                } else if (sign < 0) {
                    arb_poly_neg(r, a.p);
                } else {
                    // A corner where the argument may be 0: the value is known, the slope not.
                    Ball value;
                    arb_abs(value.v, a0.v);
                    arb_poly_zero(r);
                    arb_poly_set_coeff_arb(r, 0, value.v);
                    Rough(r, c);
                }
                break;
            }
            case OP_ASIN:
            case OP_ACOS: {
                Ball one, minus_one;
                arb_one(one.v);
                arb_set_si(minus_one.v, -1);
                if (Within_One(node.a) && arb_is_finite(a0.v) &&
                    !(arb_lt(a0.v, one.v) && arb_gt(a0.v, minus_one.v))) {
                    // The argument's true values lie in [-1, 1]: its ends clipped there, the
                    // value from those ends (asin rises, acos falls); the slope is not known.
                    arf_t low, high;
                    arf_init(low);
                    arf_init(high);
                    arb_get_lbound_arf(low, a0.v, prec);
                    arb_get_ubound_arf(high, a0.v, prec);
                    if (arf_cmp_si(low, -1) < 0) arf_set_si(low, -1);
                    if (arf_cmp_si(high, 1) > 0) arf_set_si(high, 1);
                    Ball at_low, at_high, value;
                    arb_set_arf(at_low.v, low);
                    arb_set_arf(at_high.v, high);
                    arf_clear(low);
                    arf_clear(high);
                    if (node.code == OP_ASIN) {
                        arb_asin(at_low.v, at_low.v, prec);
                        arb_asin(at_high.v, at_high.v, prec);
                    } else {
                        arb_acos(at_low.v, at_low.v, prec);
                        arb_acos(at_high.v, at_high.v, prec);
                    }
                    arb_union(value.v, at_low.v, at_high.v, prec);
                    if (!arb_is_finite(value.v)) return false;
                    arb_poly_zero(r);
                    arb_poly_set_coeff_arb(r, 0, value.v);
                    Rough(r, c);
                    break;
                }
                if (arb_is_finite(a0.v) && arb_le(a0.v, one.v) && arb_ge(a0.v, minus_one.v) &&
                    !(arb_lt(a0.v, one.v) && arb_gt(a0.v, minus_one.v))) {
                    // Reaching 1 or -1: the value is known, the slope is not finite there.
                    Ball value;
                    if (node.code == OP_ASIN) {
                        arb_asin(value.v, a0.v, prec);
                    } else {
                        arb_acos(value.v, a0.v, prec);
                    }
                    arb_poly_zero(r);
                    arb_poly_set_coeff_arb(r, 0, value.v);
                    Rough(r, c);
                    break;
                }
                if (!arb_is_finite(a0.v) || !arb_lt(a0.v, one.v) || !arb_gt(a0.v, minus_one.v)) {
                    // Wholly beyond 1 or below -1: asin and acos are NaN there.
                    return Nowhere(c, arb_is_finite(a0.v) &&
                                          (arb_gt(a0.v, one.v) || arb_lt(a0.v, minus_one.v)));
                }
                if (node.code == OP_ASIN) {
                    arb_poly_asin_series(r, a.p, n, prec);
                } else {
                    arb_poly_acos_series(r, a.p, n, prec);
                }
                break;
            }
            case OP_ATAN: arb_poly_atan_series(r, a.p, n, prec); break;
            case OP_SINH:
            case OP_COSH: {
                Series other;
                if (node.code == OP_SINH) {
                    arb_poly_sinh_cosh_series(r, other.p, a.p, n, prec);
                } else {
                    arb_poly_sinh_cosh_series(other.p, r, a.p, n, prec);
                }
                break;
            }
            case OP_TANH: {
                // 1 - 2 / (e^(2a) + 1), as the double evaluator defines it.
                Series e;
                arb_poly_scalar_mul_2exp_si(e.p, a.p, 1);
                arb_poly_exp_series(e.p, e.p, n, prec);
                Series one;
                arb_poly_one(one.p);
                arb_poly_add(e.p, e.p, one.p, prec);
                Series two;
                Set_Constant(two.p, 2.0);
                arb_poly_div_series(r, two.p, e.p, n, prec);
                arb_poly_sub(r, one.p, r, prec);
                break;
            }
            case OP_SQRT: {
                const int sign = Sign(a0.v);
                if (sign > 0) {
                    arb_poly_sqrt_series(r, a.p, n, prec);
                } else if (arb_is_finite(a0.v) && nonnegative) {
                    // sqrt is continuous at 0, its slope is not finite there.
                    Ball top, value;
                    arb_set_d(top.v, Upper(a0.v));
                    arb_sqrt(top.v, top.v, prec);
                    arf_t zero;
                    arf_init(zero);
                    arb_set_interval_arf(value.v, zero, arb_midref(top.v), prec);
                    arb_add_error_mag(value.v, arb_radref(top.v));
                    arf_clear(zero);
                    arb_poly_zero(r);
                    arb_poly_set_coeff_arb(r, 0, value.v);
                    Rough(r, c);
                } else if (c.n == 1 && arb_is_finite(a0.v) && Upper(a0.v) >= 0.0) {
                    // Part of the argument lies below 0: sqrt where it is defined.
                    Ball top;
                    arb_set_d(top.v, Upper(a0.v));
                    arb_sqrt(top.v, top.v, prec);
                    arf_t zero;
                    arf_init(zero);
                    Ball value;
                    arb_set_interval_arf(value.v, zero, arb_midref(top.v), prec);
                    arb_add_error_mag(value.v, arb_radref(top.v));
                    arf_clear(zero);
                    arb_poly_zero(r);
                    arb_poly_set_coeff_arb(r, 0, value.v);
                    c.partial = true;
                } else {
                    return Nowhere(c, Sign(a0.v) == -1);
                }
                break;
            }
            case OP_LOGA: {
                Ball x0;
                arb_poly_get_coeff_arb(x0.v, b.p, 0);
                if (Sign(a0.v) != 1 || Sign(x0.v) != 1) {
                    return Nowhere(c, Sign(a0.v) == -1 || Sign(x0.v) == -1);
                }
                Series ln_base, ln_x;
                arb_poly_log_series(ln_base.p, a.p, n, prec);
                arb_poly_log_series(ln_x.p, b.p, n, prec);
                Ball l0;
                arb_poly_get_coeff_arb(l0.v, ln_base.p, 0);
                if (Sign(l0.v) == 0) return false;
                arb_poly_div_series(r, ln_x.p, ln_base.p, n, prec);
                break;
            }
            default: return false;
        }
        return Finite(r, c);
    }

    // An argument's enclosure that reaches out of its function's domain is often only the
    // balls' overestimate (1 - x^2 near x = -1): where the argument is monotone on [lo, hi],
    // its values lie between those at the ends. a0 becomes that tighter enclosure; false
    // when nothing is known better.
    // *nonnegative: the values at the ends, so all of them, are proved >= 0 (a ball cannot
    // hold [0, w] without reaching below 0).
    bool Tighten(int arg, const Context& c, arb_t a0, bool* nonnegative) const {
        if (!(c.lo < c.hi) || Uses_Local(arg)) return false;
        const IntervalValue slope = Over(arg, c.lo, c.hi, 1);
        if (!slope.defined || slope.sign[1] == 0) return false;
        // The ends' values as balls, not rounded to doubles: beside a kink of asin or acos
        // (1 - x^2 near its top) a double's rounding would reach out of the domain again.
        Ball at_lo, at_hi;
        if (!Ball_At(arg, c.lo, at_lo.v) || !Ball_At(arg, c.hi, at_hi.v)) return false;
        arb_union(a0, at_lo.v, at_hi.v, c.prec);
        *nonnegative = arb_is_nonnegative(at_lo.v) && arb_is_nonnegative(at_hi.v);
        return true;
    }
    static void Set_Value(arb_poly_t p, const arb_t value) { arb_poly_set_coeff_arb(p, 0, value); }
    // Whether a function's argument reaches beyond the inside of its domain.
    static bool Near_DomainEdge(int code, const arb_t a0) {
        switch (code) {
            case OP_SQRT:
            case OP_LN:
            case OP_LOG10: return Sign(a0) != 1;
            case OP_ASIN:
            case OP_ACOS: {
                Ball one, minus_one;
                arb_one(one.v);
                arb_set_si(minus_one.v, -1);
                return !(arb_lt(a0, one.v) && arb_gt(a0, minus_one.v));
            }
            default: return false;
        }
    }

    // x^p over the ball x from its ends (p a whole number > 0): between the ends' powers, or
    // from 0 for an even power of a ball holding 0.
    static bool Power_OfEnds(const arb_t x, ulong p, arb_t out, slong prec) {
        if (!arb_is_finite(x) || p == 0) return false;
        arf_t lo, hi;
        arf_init(lo);
        arf_init(hi);
        arb_get_lbound_arf(lo, x, prec);
        arb_get_ubound_arf(hi, x, prec);
        Ball l, u;
        arb_set_arf(l.v, lo);
        arb_set_arf(u.v, hi);
        arb_pow_ui(l.v, l.v, p, prec);
        arb_pow_ui(u.v, u.v, p, prec);
        arb_union(out, l.v, u.v, prec);
        if (p % 2 == 0 && arf_sgn(lo) < 0 && arf_sgn(hi) > 0) {
            Ball zero;
            arb_union(out, out, zero.v, prec);
        }
        arf_clear(lo);
        arf_clear(hi);
        return true;
    }

    // A failure; `proved` when no x of the ball has a finite double value there.
    static bool Nowhere(Context& c, bool proved) {
        c.nowhere = proved;
        return false;
    }

    // The node's double value as the double evaluator computes it (same operations in the same
    // order), for a node that does not vary with x; false when it does or has no value.
    bool Double_Of(int i, Context& c, double* out) const {
        if (i < 0) return false;
        const Node& node = nodes[static_cast<size_t>(i)];
        switch (node.op) {
            case Op::Const: *out = node.value; return true;
            case Op::Cell: *out = *node.cell; return true;
            case Op::Local: *out = c.local_values[static_cast<size_t>(node.local)]; return true;
            case Op::Free:
            case Op::Second: return false;
            case Op::Sigma: {
                double& slot = c.local_values[static_cast<size_t>(node.local)];
                const double saved = slot;
                double body = 0.0;
                bool ok = true;
                if (!node.uses) {
                    ok = Double_Of(node.a, c, &body);
                    *out = static_cast<double>(node.last - node.first + 1) * body;
                } else {
                    double sum = 0.0;
                    for (long k = node.first; k <= node.last && ok; ++k) {
                        slot = static_cast<double>(k);
                        ok = Still_Wanted(c) && Double_Of(node.a, c, &body);
                        sum += body;
                    }
                    *out = sum;
                }
                slot = saved;
                return ok;
            }
            default: break;
        }
        double a = 0.0, b = 0.0;
        if (!Double_Of(node.a, c, &a)) return false;
        if (node.b >= 0 && !Double_Of(node.b, c, &b)) return false;
        static const int kCodes[] = {OP_PLUS, OP_MINUS, OP_MULTI, OP_DIVIDE, OP_POWER};
        const int code = node.op == Op::Function
                             ? node.code
                             : kCodes[static_cast<int>(node.op) - static_cast<int>(Op::Add)];
        *out = builtin::Value(code, a, b);
        return true;
    }

    // pow(a, p) as the double evaluator's pow defines it: an exponent that does not vary with x
    // (a literal, a variable, a constant expression) takes its double value, and a whole one
    // takes any base (signs follow the parity), any other a positive base.
    bool Power(const Node& node, arb_poly_t r, Context& c) const {
        const long n = c.n;
        const slong prec = c.prec;
        if (Varies(node.b)) {
            Series a, b;
            // pow(NaN, 0) and pow(1, NaN) are 1: a failure here proves nothing.
            if (!Eval(node.a, a.p, c) || !Eval(node.b, b.p, c)) return Nowhere(c, false);
            Ball a0, b0;
            arb_poly_get_coeff_arb(a0.v, a.p, 0);
            arb_poly_get_coeff_arb(b0.v, b.p, 0);
            if (Sign(a0.v) != 1) {
                // A base that may be negative has a power only at whole exponents: one at a
                // point, none on a stretch of exponents holding no whole number.
                fmpz_t whole;
                fmpz_init(whole);
                const bool point = arb_is_exact(b0.v) && arb_get_unique_fmpz(whole, b0.v) &&
                                   fmpz_bits(whole) <= 20;  // below kMaxIntegerPower
                if (point) {
                    Ball value;
                    arb_pow_fmpz(value.v, a0.v, whole, prec);
                    fmpz_clear(whole);
                    arb_poly_zero(r);
                    arb_poly_set_coeff_arb(r, 0, value.v);
                    Rough(r, c);
                    return arb_is_finite(value.v) ? true : Nowhere(c, false);
                }
                fmpz_clear(whole);
                Ball below, above;
                arb_floor(below.v, b0.v, prec);
                arb_ceil(above.v, b0.v, prec);
                return Nowhere(c, Sign(a0.v) == -1 && arb_is_finite(b0.v) &&
                                      arb_is_exact(below.v) && arb_is_exact(above.v) &&
                                      arb_lt(below.v, above.v));
            }
            arb_poly_log_series(a.p, a.p, n, prec);
            arb_poly_mullow(a.p, a.p, b.p, n, prec);
            arb_poly_exp_series(r, a.p, n, prec);
            return Finite(r, c);
        }
        double p = 0.0;
        // An exponent without a value: pow(1, NaN) is still 1.
        if (!Double_Of(node.b, c, &p) || std::isnan(p)) return Nowhere(c, false);
        if (p == 0.0) {
            arb_poly_one(r);  // pow(x, 0) is 1 for every x
            return true;
        }
        Series a;
        if (!Eval(node.a, a.p, c)) return false;  // pow(NaN, p) is NaN for p != 0
        Ball a0;
        arb_poly_get_coeff_arb(a0.v, a.p, 0);
        bool nonnegative = arb_is_nonnegative(a0.v);
        if (p != std::trunc(p) && Sign(a0.v) != 1 && !nonnegative &&
            !(nonnegative = Never_Negative(node.a))) {
            Ball tight;
            if (Tighten(node.a, c, tight.v, &nonnegative)) {
                if (!arb_intersection(a0.v, a0.v, tight.v, prec)) arb_set(a0.v, tight.v);
                Set_Value(a.p, a0.v);
            }
        }
        if (p == std::trunc(p) && std::fabs(p) > kMaxIntegerPower) {
            return false;  // a whole power too high to expand: any sign of base has one
        }
        if (p == std::trunc(p)) {
            const auto whole = static_cast<ulong>(std::fabs(p));
            Series power;
            arb_poly_pow_ui_trunc_binexp(power.p, a.p, whole, n, prec);
            // The value from the base's ends: the product of a ball with itself does not know
            // that it is a square, and a square of [-3, -1] is not [-7, 11].
            // Only where the product's value holds 0 and the base does not (the ends are
            // dearer than the product).
            Ball value, v0;
            arb_poly_get_coeff_arb(v0.v, power.p, 0);
            if (Sign(v0.v) == 0 && Sign(a0.v) != 0 && Power_OfEnds(a0.v, whole, value.v, prec) &&
                arb_intersection(v0.v, v0.v, value.v, prec)) {
                Set_Value(power.p, v0.v);
            }
            if (p > 0) {
                arb_poly_swap(r, power.p);
                return Finite(r, c);
            }
            arb_poly_get_coeff_arb(v0.v, power.p, 0);
            if (Sign(v0.v) == 0) return false;
            arb_poly_inv_series(r, power.p, n, prec);
            return Finite(r, c);
        }
        if (!std::isfinite(p)) return false;
        Ball e;
        arb_set_d(e.v, p);
        if (Sign(a0.v) != 1 && p > 0 && arb_is_finite(a0.v) && Upper(a0.v) >= 0.0 &&
            (c.n == 1 || nonnegative)) {
            // A positive power of a base reaching down to 0 (or below, where pow has no
            // value): increasing from pow(0, p) = 0, so the values lie in [0, top^p].
            Ball top;
            arb_set_d(top.v, Upper(a0.v));
            arb_pow(top.v, top.v, e.v, kIntervalPrecision);
            arf_t zero;
            arf_init(zero);
            Ball value;
            arb_set_interval_arf(value.v, zero, arb_midref(top.v), kIntervalPrecision);
            arb_add_error_mag(value.v, arb_radref(top.v));
            arf_clear(zero);
            arb_poly_zero(r);
            arb_poly_set_coeff_arb(r, 0, value.v);
            if (!nonnegative) c.partial = true;
            Rough(r, c);  // the slope at 0 is not finite for p < 1
            return arb_is_finite(value.v);
        }
        // A fractional power of a negative base is NaN.
        if (Sign(a0.v) != 1) return Nowhere(c, Sign(a0.v) == -1);
        arb_poly_pow_arb_series(r, a.p, e.v, n, prec);
        return Finite(r, c);
    }

    // A summation that does not change with x: its value once, then from the cache.
    bool Constant_Sum(int i, arb_poly_t r, Context& c) const {
        if (constants.size() < nodes.size()) constants.resize(nodes.size());
        std::unique_ptr<Constant>& value = constants[static_cast<size_t>(i)];
        if (value == nullptr) {
            Context once = c;
            once.n = 1;
            once.summing_constant = true;
            once.partial = false;
            once.smooth = true;
            Series sum;
            value = std::make_unique<Constant>();
            if (Eval(i, sum.p, once)) {
                arb_poly_get_coeff_arb(value->value.v, sum.p, 0);
            } else if (once.stopped) {
                // Cut short: nothing is known of it, and nothing kept.
                value.reset();
                c.stopped = true;
                return false;
            } else {
                arb_indeterminate(value->value.v);  // no value, and none the next time
                value->nowhere = once.nowhere;
            }
        }
        if (!arb_is_finite(value->value.v)) return Nowhere(c, value->nowhere);
        arb_poly_zero(r);
        arb_poly_set_coeff_arb(r, 0, value->value.v);
        return true;
    }

    // Whether the node's value is never below 0 by its form (abs, sqrt, exp, cosh, an even
    // power, sums and products of such): what a ball holding 0 cannot show.
    // Whether the node's values never leave [-1, 1] (sin, cos, tanh): an argument of asin or
    // acos whose ball reaches past 1 only by the balls' rounding (cos x near x = 0).
    bool Within_One(int i) const {
        if (i < 0) return false;
        const Node& node = nodes[static_cast<size_t>(i)];
        return node.op == Op::Function &&
               (node.code == OP_SIN || node.code == OP_COS || node.code == OP_TANH);
    }

    bool Never_Negative(int i) const {
        if (i < 0) return false;
        const Node& node = nodes[static_cast<size_t>(i)];
        switch (node.op) {
            case Op::Const: return node.value >= 0.0;
            case Op::Add: return Never_Negative(node.a) && Never_Negative(node.b);
            case Op::Mul:
                return Same_Node(node.a, node.b) ||
                       (Never_Negative(node.a) && Never_Negative(node.b));
            case Op::Function:
                return node.code == OP_ABS || node.code == OP_SQRT || node.code == OP_EXP ||
                       node.code == OP_COSH;
            case Op::Pow: {
                if (Varies(node.b) || Uses_Local(node.b)) return false;
                double p = 0.0;
                Context fixed;
                fixed.local_values.assign(static_cast<size_t>(locals), 0.0);
                return Double_Of(node.b, fixed, &p) && p == std::trunc(p) &&
                       std::fabs(p) <= kMaxIntegerPower && std::fmod(p, 2.0) == 0.0;
            }
            default: return false;
        }
    }

    // Whether two nodes compute the same thing (x*x is a square).
    bool Same_Node(int i, int j) const {
        if (i < 0 || j < 0) return i == j;
        if (i == j) return true;
        const Node& p = nodes[static_cast<size_t>(i)];
        const Node& q = nodes[static_cast<size_t>(j)];
        if (p.op != q.op || p.code != q.code || p.cell != q.cell || p.local != q.local ||
            p.first != q.first || p.last != q.last || p.uses != q.uses ||
            (p.op == Op::Const && !(p.value == q.value))) {
            return false;
        }
        return Same_Node(p.a, q.a) && Same_Node(p.b, q.b);
    }

    // Whether the node reads a summation's counter below `slot` (one of a summation around).
    bool Uses_Local_Below(int i, int slot) const {
        if (i < 0) return false;
        const Node& node = nodes[static_cast<size_t>(i)];
        if (node.op == Op::Local && node.local < slot) return true;
        return Uses_Local_Below(node.a, slot) || Uses_Local_Below(node.b, slot);
    }

    // Whether the node reads a summation's counter.
    bool Uses_Local(int i) const {
        if (i < 0) return false;
        const Node& node = nodes[static_cast<size_t>(i)];
        if (node.op == Op::Local) return true;
        return Uses_Local(node.a) || Uses_Local(node.b);
    }

    // Whether the node's value changes with the free variable.
    bool Varies(int i) const {
        if (i < 0) return false;
        const Node& node = nodes[static_cast<size_t>(i)];
        if (node.op == Op::Free || node.op == Op::Second) return true;
        return Varies(node.a) || Varies(node.b);
    }

    static bool Finite(const arb_poly_t r, Context& c) {
        if (r->length < 1) return true;  // the zero series
        if (!arb_is_finite(r->coeffs)) return false;
        for (slong k = 1; k < r->length; ++k) {
            if (!arb_is_finite(r->coeffs + k)) c.smooth = false;
        }
        return true;
    }

    // f's series (length order + 1) about the ball x.
    IntervalValue Run(int node, const arb_t x, int order, double lo, double hi,
                      slong prec = kIntervalPrecision) const {
        IntervalValue out;
        for (int k = 0; k <= IntervalValue::kMaxOrder; ++k) {
            out.lo[k] = -HUGE_VAL;
            out.hi[k] = HUGE_VAL;
        }
        if (!ready) return out;
        Context c;
        c.n = order + 1;
        c.prec = prec;
        c.x = x;
        Ball second;
        Ball_Of(second.v, second_lo, second_hi);
        c.y = second.v;
        c.lo = lo;
        c.hi = hi;
        c.local_values.assign(static_cast<size_t>(locals), 0.0);
        Series r;
        if (!Eval(node, r.p, c)) {
            // Cut short by a stop, it proves nothing.
            out.nowhere = c.nowhere && !c.stopped;
            return out;
        }
        out.defined = !c.partial;
        out.partial = c.partial;
        out.smooth = c.smooth && !c.partial;
        Ball coefficient;
        for (int k = 0; k <= order; ++k) {
            arb_poly_get_coeff_arb(coefficient.v, r.p, k);
            if (k > 0 && !arb_is_finite(coefficient.v)) {
                out.smooth = false;
                continue;
            }
            out.lo[k] = Lower(coefficient.v);
            out.hi[k] = Upper(coefficient.v);
            out.sign[k] = Sign(coefficient.v);
        }
        return out;
    }

    IntervalValue Over(int node, double lo, double hi, int order,
                       slong prec = kIntervalPrecision) const {
        Ball x;
        Ball_Of(x.v, lo, hi);
        return Run(node, x.v, order, lo, hi, prec);
    }

    // The node's value at the point x as a ball; false where it has none.
    bool Ball_At(int node, double x, arb_t out) const {
        if (!ready || Uses_Local(node)) return false;
        Ball at;
        arb_set_d(at.v, x);
        Context c;
        c.n = 1;
        c.x = at.v;
        Ball second;
        Ball_Of(second.v, second_lo, second_hi);
        c.y = second.v;
        c.lo = c.hi = x;
        c.local_values.assign(static_cast<size_t>(locals), 0.0);
        Series r;
        if (!Eval(node, r.p, c) || c.partial) return false;
        arb_poly_get_coeff_arb(out, r.p, 0);
        return arb_is_finite(out);
    }

    // The proved behaviour of the node's subtree strictly between a and b (see Between).
    enum class State { None, Flip, Unbounded, Jump, Undefined };

    bool Clean(int node, double a, double b) const { return Over(node, a, b, 0).defined; }
    // The sign of the node's value proved over [a, b] (0: not proved or not defined).
    int Sign_Over(int node, double a, double b) const {
        const IntervalValue v = Over(node, a, b, 0);
        if (!v.defined) return 0;
        if (v.lo[0] > 0.0) return 1;
        if (v.hi[0] < 0.0) return -1;
        return 0;
    }
    // Whether a clean node takes values on both sides of `level` at a and b.
    bool Crosses(int node, double a, double b, double level) const {
        if (!Clean(node, a, b)) return false;
        const IntervalValue va = Over(node, a, a, 0);
        const IntervalValue vb = Over(node, b, b, 0);
        if (!va.defined || !vb.defined) return false;
        return (va.hi[0] < level && vb.lo[0] > level) || (va.lo[0] > level && vb.hi[0] < level);
    }

    State Behaviour(int i, double a, double b) const {
        if (i < 0) return State::None;
        const Node& node = nodes[static_cast<size_t>(i)];
        switch (node.op) {
            case Op::Add:
            case Op::Sub:
            case Op::Mul: {
                const State sa = Behaviour(node.a, a, b);
                const State sb = Behaviour(node.b, a, b);
                if (sa != State::None && sb != State::None) {
                    return sa == State::Undefined || sb == State::Undefined ? State::Undefined
                                                                            : State::None;
                }
                const State s = sa != State::None ? sa : sb;
                if (s == State::None || s == State::Undefined) return s;
                const int other = sa != State::None ? node.b : node.a;
                if (node.op != Op::Mul) return Clean(other, a, b) ? s : State::None;
                return Sign_Over(other, a, b) != 0 ? s : State::None;
            }
            case Op::Div: {
                if (Crosses(node.b, a, b, 0.0) && Sign_Over(node.a, a, b) != 0) return State::Flip;
                // An even power of something that crosses 0 touches 0 there: 1/(x-c)^2.
                if (Touches_Zero(node.b, a, b) && Sign_Over(node.a, a, b) != 0) {
                    return State::Unbounded;
                }
                const State sa = Behaviour(node.a, a, b);
                const State sb = Behaviour(node.b, a, b);
                if (sa == State::Undefined || sb == State::Undefined) return State::Undefined;
                if (sa != State::None && sb == State::None && Sign_Over(node.b, a, b) != 0) {
                    return sa;
                }
                return State::None;
            }
            case Op::Pow: return Power_Behaviour(node, a, b);
            case Op::Function: return Function_Behaviour(node, a, b);
            default: return State::None;
        }
    }

    // A fixed even power of a clean node that crosses 0 between a and b.
    bool Touches_Zero(int i, double a, double b) const {
        const Node& node = nodes[static_cast<size_t>(i)];
        if (node.op != Op::Pow || Varies(node.b) || Uses_Local(node.b)) return false;
        double p = 0.0;
        Context fixed;
        fixed.local_values.assign(static_cast<size_t>(locals), 0.0);
        if (!Double_Of(node.b, fixed, &p) || !(p > 0) || p > kMaxIntegerPower ||
            p != std::trunc(p) || std::fmod(p, 2.0) != 0.0) {
            return false;
        }
        return Crosses(node.a, a, b, 0.0);
    }

    State Power_Behaviour(const Node& node, double a, double b) const {
        // The exponent's double value, when it is fixed (not x, not a summation's counter).
        double p = 0.0;
        Context fixed;
        fixed.local_values.assign(static_cast<size_t>(locals), 0.0);
        if (Varies(node.b) || Uses_Local(node.b) || !Double_Of(node.b, fixed, &p) ||
            std::isnan(p) || p == 0.0) {
            return State::None;
        }
        const bool integer = std::fabs(p) <= kMaxIntegerPower && p == std::trunc(p);
        const bool odd = integer && std::fmod(std::fabs(p), 2.0) == 1.0;
        if (Crosses(node.a, a, b, 0.0)) {
            if (!integer) return State::Undefined;
            if (p < 0) return odd ? State::Flip : State::Unbounded;
            return State::None;
        }
        const State s = Behaviour(node.a, a, b);
        switch (s) {
            case State::Undefined: return s;
            case State::Flip:
                if (!integer || p < 0) return integer ? State::None : State::Undefined;
                return odd ? State::Flip : State::Unbounded;
            case State::Unbounded: return integer && p > 0 ? State::Unbounded : State::None;
            default: return State::None;
        }
    }

    State Function_Behaviour(const Node& node, double a, double b) const {
        const int code = node.code;
        if (code == OP_TAN && Clean(node.a, a, b)) {
            // A pole of tan at pi/2 + k pi strictly between the argument's ends: k =
            // floor((g - pi/2) / pi) differs at the two ends. In the balls themselves, for
            // the argument's values at neighbouring doubles can be closer than its doubles.
            Ball pi, half, q_a, q_b;
            if (Ball_At(node.a, a, q_a.v) && Ball_At(node.a, b, q_b.v)) {
                arb_const_pi(pi.v, kIntervalPrecision);
                arb_mul_2exp_si(half.v, pi.v, -1);
                for (arb_struct* q : {q_a.v, q_b.v}) {
                    arb_sub(q, q, half.v, kIntervalPrecision);
                    arb_div(q, q, pi.v, kIntervalPrecision);
                    arb_floor(q, q, kIntervalPrecision);
                }
                if (arb_is_exact(q_a.v) && arb_is_exact(q_b.v) && !arb_equal(q_a.v, q_b.v)) {
                    return State::Flip;
                }
            }
        }
        if ((code == OP_LN || code == OP_LOG10 || code == OP_SQRT) && Crosses(node.a, a, b, 0.0)) {
            return State::Undefined;
        }
        if (code == OP_LOGA) {
            if (Crosses(node.b, a, b, 0.0)) return State::Undefined;
            const State s = Behaviour(node.b, a, b);
            if (s == State::Undefined || s == State::Flip) return State::Undefined;
            return s == State::Jump && Clean(node.a, a, b) ? State::Jump : State::None;
        }
        const State s = Behaviour(node.a, a, b);
        if (s == State::None || s == State::Undefined) return s;
        const bool unbounded = s == State::Flip || s == State::Unbounded;
        switch (code) {
            case OP_SIN:
            case OP_COS:
            case OP_TAN: return unbounded ? State::Jump : State::None;
            case OP_EXP:
                return s == State::Flip ? State::Unbounded : s == State::Jump ? s : State::None;
            case OP_LN:
            case OP_LOG10:
            case OP_SQRT:
                return s == State::Flip ? State::Undefined : s == State::Jump ? s : State::None;
            case OP_ABS:
            case OP_COSH: return unbounded ? State::Unbounded : State::None;
            case OP_ATAN:
            case OP_TANH: return s == State::Flip || s == State::Jump ? State::Jump : State::None;
            case OP_SINH: return s;
            case OP_ASIN:
            case OP_ACOS: return unbounded ? State::Undefined : State::None;
            default: return State::None;
        }
    }
};

IntervalFormula::IntervalFormula(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

IntervalFormula::IntervalFormula(const CompForm* root, const double* free_cell)
    : impl_(std::make_unique<Impl>()) {
    std::vector<std::string> scope;
    impl_->root = impl_->Build(root, free_cell, scope, 1.0);
    if (impl_->root < 0) impl_->ready = false;
}

IntervalFormula::IntervalFormula(const CompForm* root, const double* free_cell,
                                 const double* second_cell)
    : impl_(std::make_unique<Impl>()) {
    std::vector<std::string> scope;
    impl_->second_cell = second_cell;
    impl_->root = impl_->Build(root, free_cell, scope, 1.0);
    if (impl_->root < 0) impl_->ready = false;
}

IntervalFormula::~IntervalFormula() = default;
IntervalFormula::IntervalFormula(IntervalFormula&&) noexcept = default;
IntervalFormula& IntervalFormula::operator=(IntervalFormula&&) noexcept = default;

IntervalFormula IntervalFormula::Difference(const IntervalFormula& a, const IntervalFormula* b,
                                            double c) {
    auto impl = std::make_unique<Impl>();
    Impl& out = *impl;
    out.ready = a.Ready() && (b == nullptr || b->Ready());
    out.can_break = a.CanBreak() || (b != nullptr && b->CanBreak());
    if (!out.ready) return IntervalFormula(std::move(impl));
    // Node indices of each part shift by where its nodes start.
    auto append = [&out](const Impl& part) {
        const int offset = static_cast<int>(out.nodes.size());
        for (Node node : part.nodes) {
            if (node.a >= 0) node.a += offset;
            if (node.b >= 0) node.b += offset;
            out.nodes.push_back(node);
        }
        out.locals = std::max(out.locals, part.locals);
        return part.root + offset;
    };
    int root = append(*a.impl_);
    if (b != nullptr) {
        Node sub;
        sub.op = Op::Sub;
        sub.a = root;
        sub.b = append(*b->impl_);
        root = out.Add(sub);
    }
    if (c != 0.0) {
        Node level;
        level.op = Op::Const;
        level.value = c;
        Node sub;
        sub.op = Op::Sub;
        sub.a = root;
        sub.b = out.Add(level);
        root = out.Add(sub);
    }
    out.root = root;
    return IntervalFormula(std::move(impl));
}

bool IntervalFormula::Ready() const { return impl_->ready; }
double IntervalFormula::Terms() const { return impl_->terms; }
bool IntervalFormula::CanBreak() const { return impl_->can_break; }

IntervalValue IntervalFormula::Evaluate(double lo, double hi, int order, long precision) const {
    if (order < 0) order = 0;
    if (order > IntervalValue::kMaxOrder) order = IntervalValue::kMaxOrder;
    return impl_->Over(impl_->root, lo, hi, order, precision);
}

IntervalValue IntervalFormula::Evaluate2(double lo, double hi, double second_lo, double second_hi,
                                         int order) const {
    impl_->second_lo = second_lo;
    impl_->second_hi = second_hi;
    return Evaluate(lo, hi, order);
}

IntervalValue IntervalFormula::TaylorModel(double lo, double hi, int order) const {
    if (order < 0) order = 0;
    if (order >= IntervalValue::kMaxOrder) order = IntervalValue::kMaxOrder - 1;
    const double m = lo + (hi - lo) / 2;
    IntervalValue at_m = impl_->Over(impl_->root, m, m, order);
    at_m.center = m;
    const IntervalValue over = impl_->Over(impl_->root, lo, hi, order + 1);
    at_m.defined = at_m.defined && over.defined;
    at_m.smooth = at_m.smooth && over.smooth;
    at_m.lo[order + 1] = over.lo[order + 1];
    at_m.hi[order + 1] = over.hi[order + 1];
    return at_m;
}

bool IntervalFormula::Intercept_At(double x, double* lo, double* hi) const {
    if (!impl_->ready) return false;
    Ball at;
    arb_set_d(at.v, x);
    Impl::Context c;
    c.n = 2;
    c.x = at.v;
    Ball second;
    Ball_Of(second.v, impl_->second_lo, impl_->second_hi);
    c.y = second.v;
    c.lo = c.hi = x;
    c.local_values.assign(static_cast<size_t>(impl_->locals), 0.0);
    Series r;
    if (!impl_->Eval(impl_->root, r.p, c) || c.partial || !c.smooth) return false;
    Ball value, slope;
    arb_poly_get_coeff_arb(value.v, r.p, 0);
    arb_poly_get_coeff_arb(slope.v, r.p, 1);
    arb_submul(value.v, slope.v, at.v, kIntervalPrecision);
    if (!arb_is_finite(value.v)) return false;
    *lo = Lower(value.v);
    *hi = Upper(value.v);
    return true;
}

Singularity IntervalFormula::Between(double a, double b) const {
    if (!impl_->ready || !impl_->can_break || !(a < b)) return Singularity::None;
    if (impl_->Clean(impl_->root, a, b)) return Singularity::None;
    switch (impl_->Behaviour(impl_->root, a, b)) {
        case Impl::State::Flip: return Singularity::SignFlip;
        case Impl::State::Unbounded: return Singularity::Pole;
        case Impl::State::Jump: return Singularity::Jump;
        case Impl::State::Undefined: return Singularity::Undefined;
        default: return Singularity::None;
    }
}

int IntervalFormula::Taylor_Sign(double lo, double hi, int k, int n, long precision) const {
    if (!impl_->ready || k < 0 || n < 1 || k + n >= IntervalValue::kMaxOrder || !(lo < hi)) {
        return 0;
    }
    const Impl& impl = *impl_;
    const slong prec = precision;
    Ball second;
    Ball_Of(second.v, impl.second_lo, impl.second_hi);
    const auto series = [&impl, &second, prec](const arb_t x, double from, double to, long length,
                                               arb_poly_t r) {
        Impl::Context c;
        c.n = length;
        c.prec = prec;
        c.x = x;
        c.y = second.v;
        c.lo = from;
        c.hi = to;
        c.local_values.assign(static_cast<size_t>(impl.locals), 0.0);
        return impl.Eval(impl.root, r, c) && !c.partial && c.smooth;
    };
    Ball box, middle;
    Ball_Of(box.v, lo, hi);
    const double m = lo + (hi - lo) / 2;
    arb_set_d(middle.v, m);
    Series over, at;
    if (!series(box.v, lo, hi, k + n + 2, over.p) || !series(middle.v, m, m, k + n + 1, at.p)) {
        return 0;
    }
    // c_k(x) = sum over j of C(k+j, j) c_(k+j)(m) t^j, t = x - m, the last term's coefficient
    // taken over the whole box (Lagrange's remainder).
    Ball t, sum, term, coefficient, binomial;
    arb_sub(t.v, box.v, middle.v, prec);
    for (int j = 0; j <= n + 1; ++j) {
        arb_poly_get_coeff_arb(coefficient.v, j <= n ? at.p : over.p, k + j);
        arb_bin_uiui(binomial.v, static_cast<ulong>(k) + static_cast<ulong>(j),
                     static_cast<ulong>(j), prec);
        arb_mul(coefficient.v, coefficient.v, binomial.v, prec);
        if (j > 0) {
            // t^j over the box from its ends: a power of a ball holding 0.
            Ball power;
            arb_pow_ui(power.v, t.v, static_cast<ulong>(j), prec);
            arb_mul(term.v, coefficient.v, power.v, prec);
        } else {
            arb_set(term.v, coefficient.v);
        }
        arb_add(sum.v, sum.v, term.v, prec);
    }
    const int sign = Sign(sum.v);
    if (sign != 0) return sign;
    // Undecided: say whether the middle's own value was left without a sign (the balls'
    // rounding, which more bits shrink) or the box is merely too wide.
    Ball middle_value;
    arb_poly_get_coeff_arb(middle_value.v, at.p, k);
    return Sign(middle_value.v) == 0 ? kRoundingLimited : 0;
}

void Release_ThreadBalls() { flint_cleanup(); }
