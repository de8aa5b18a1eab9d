// The series of a flattened formula in Arb's balls: each node's Taylor coefficients over an
// interval of the free variable, the built-in functions by their rows (interval_builtins.cpp),
// pow by the double evaluator's rules, constant summations once an analysis.
#include <algorithm>
#include <cmath>

#include "formula/builtins.h"
#include "formula/comp_form.h"
#include "formula/interval_formula_impl.h"
#include "formula/summation_guard.h"
#include "formula/user_functions.h"

using balls::Ball;
using balls::Ball_Of;
using balls::Lower;
using balls::Series;
using balls::Sign;
using balls::Upper;
using interval::kMaxIntegerPower;
using interval::Node;
using interval::Op;

namespace {

void Set_Value(arb_poly_t p, const arb_t value) { arb_poly_set_coeff_arb(p, 0, value); }

}  // namespace

// Long summations ask the thread's watch at their first term and every 1024 terms (a millisecond or two of balls)
// whether the evaluation is still wanted; once it is not, every summation fails at once.
bool IntervalFormula::Impl::Still_Wanted(Context& c) {
    if (c.stopped) return false;
    if ((c.terms++ & 1023) != 0) return true;
    SumWatch* watch = Thread_SumWatch();
    if (watch != nullptr && !watch->GoOn()) c.stopped = true;
    return !c.stopped;
}

// The coefficients after the value are unknown (a corner, an infinite slope).
void IntervalFormula::Impl::Rough(arb_poly_t r, Context& c) {
    balls::Rough(r, c.n);
    if (c.n > 1) c.smooth = false;
}

// r = the series of node i; false when the evaluation left the domain (r is then
// meaningless).
bool IntervalFormula::Impl::Eval(int i, arb_poly_t r, Context& c) const {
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
            balls::Set_Constant(r, node.value);
            return true;
        case Op::Cell: balls::Set_Constant(r, *node.cell); return true;
        case Op::Local:
            balls::Set_Constant(r, c.local_values[static_cast<size_t>(node.local)]);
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
    if (node.op == Op::Function) return Function(node, r, c);
    Series a, b;
    if (!Eval(node.a, a.p, c)) return false;
    if (node.b >= 0 && !Eval(node.b, b.p, c)) return false;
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
        default: return false;
    }
}

// A built-in function of its arguments' series: the row's own enclosure, its argument first
// narrowed where the balls reach past an edge of the row's domain.
bool IntervalFormula::Impl::Function(const Node& node, arb_poly_t r, Context& c) const {
    const BallBuiltin* row = BallBuiltin_Of(node.code);
    Series a, b;
    if (!Eval(node.a, a.p, c)) return false;
    if (node.b >= 0 && !Eval(node.b, b.p, c)) return false;
    Ball a0;
    arb_poly_get_coeff_arb(a0.v, a.p, 0);
    bool nonnegative = arb_is_nonnegative(a0.v);
    if (row->near_edge != nullptr && row->near_edge(a0.v) && !nonnegative &&
        !(nonnegative = Never_Negative(node.a))) {
        Ball tight;
        if (Tighten(node.a, c, tight.v, &nonnegative)) {
            if (!arb_intersection(a0.v, a0.v, tight.v, c.prec)) arb_set(a0.v, tight.v);
            Set_Value(a.p, a0.v);
        }
    }
    BallCall call;
    call.a = a.p;
    call.b = b.p;
    call.a0 = a0.v;
    call.n = c.n;
    call.prec = c.prec;
    call.nonnegative = nonnegative;
    call.a_within_one = Within_One(node.a);
    const bool has_value = row->series(r, call);
    if (!call.smooth) c.smooth = false;
    if (call.partial) c.partial = true;
    if (!has_value) {
        if (call.says_nowhere) c.nowhere = call.nowhere;
        return false;
    }
    return Finite(r, c);
}

// An argument's enclosure that reaches out of its function's domain is often only the
// balls' overestimate (1 - x^2 near x = -1): where the argument is monotone on [lo, hi],
// its values lie between those at the ends. a0 becomes that tighter enclosure; false
// when nothing is known better.
// *nonnegative: the values at the ends, so all of them, are proved >= 0 (a ball cannot
// hold [0, w] without reaching below 0).
bool IntervalFormula::Impl::Tighten(int arg, const Context& c, arb_t a0, bool* nonnegative) const {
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

// x^p over the ball x from its ends (p a whole number > 0): between the ends' powers, or
// from 0 for an even power of a ball holding 0.
bool IntervalFormula::Impl::Power_OfEnds(const arb_t x, ulong p, arb_t out, slong prec) {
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
bool IntervalFormula::Impl::Nowhere(Context& c, bool proved) {
    c.nowhere = proved;
    return false;
}

// The node's double value as the double evaluator computes it (same operations in the same
// order), for a node that does not vary with x; false when it does or has no value.
bool IntervalFormula::Impl::Double_Of(int i, Context& c, double* out) const {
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
bool IntervalFormula::Impl::Power(const Node& node, arb_poly_t r, Context& c) const {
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
            return Nowhere(c, Sign(a0.v) == -1 && arb_is_finite(b0.v) && arb_is_exact(below.v) &&
                                  arb_is_exact(above.v) && arb_lt(below.v, above.v));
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
bool IntervalFormula::Impl::Constant_Sum(int i, arb_poly_t r, Context& c) const {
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

bool IntervalFormula::Impl::Finite(const arb_poly_t r, Context& c) {
    if (r->length < 1) return true;  // the zero series
    if (!arb_is_finite(r->coeffs)) return false;
    for (slong k = 1; k < r->length; ++k) {
        if (!arb_is_finite(r->coeffs + k)) c.smooth = false;
    }
    return true;
}

// f's series (length order + 1) about the ball x.
IntervalValue IntervalFormula::Impl::Run(int node, const arb_t x, int order, double lo, double hi,
                                         slong prec) const {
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

IntervalValue IntervalFormula::Impl::Over(int node, double lo, double hi, int order,
                                          slong prec) const {
    Ball x;
    Ball_Of(x.v, lo, hi);
    return Run(node, x.v, order, lo, hi, prec);
}

// The node's value at the point x as a ball; false where it has none.
bool IntervalFormula::Impl::Ball_At(int node, double x, arb_t out) const {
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
