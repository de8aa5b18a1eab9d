/*
 * Encloses the integral of a formula over x = a + side·t for t in (0, h] by first enclosing the
 * formula near a as a Law: a few terms c·t^p with ball coefficients and exact exponents.
 * Walker::Of walks the CompForm tree from the leaves up, combining the laws of the operands;
 * Normal keeps each law sorted, merged and at most kMaxTerms long, and Fold collapses a law into
 * one term whenever an operation needs one. Built-in functions are enclosed according to their
 * argument: bounded, tending to 0, or growing without bound. Integral_NearPoint integrates each
 * term exactly and rounds the result outward to doubles.
 */
#include "formula/power_law.h"

#include <arb.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "formula/builtins.h"
#include "formula/comp_form.h"
#include "formula/number_text.h"
#include "formula/operation_codes.h"

namespace {

// Working precision, in bits, of the coefficient arithmetic.
constexpr slong kPrecision = 128;
// Terms a law keeps; the higher ones are folded into the last.
constexpr size_t kMaxTerms = 4;
// ln t is written t^(-kLogPower) times a bounded interval.
constexpr double kLogPower = 1.0 / 16.0;

// A ball with value semantics.
class Coef {
public:
    // Each Coef owns its arb_t, set up by arb_init and freed by arb_clear, and a copy duplicates
    // the ball, so values can be returned and kept in vectors.
    Coef() { arb_init(v_); }
    explicit Coef(double d) : Coef() { arb_set_d(v_, d); }
    Coef(const Coef& other) : Coef() { arb_set(v_, other.v_); }
    Coef& operator=(const Coef& other) {
        arb_set(v_, other.v_);
        return *this;
    }
    ~Coef() { arb_clear(v_); }
    arb_ptr get() { return v_; }
    arb_srcptr get() const { return v_; }

private:
    arb_t v_;
};

// The interval [lo(a), hi(b)] of two balls' bounds.
Coef Hull(const Coef& low, const Coef& high) {
    // Takes the lower bound of low and the upper bound of high, rounded outward; when they cross,
    // the result is indeterminate rather than empty. Hull(Coef(0), Coef(2)) is [0, 2].
    arf_t l, h;
    arf_init(l);
    arf_init(h);
    arb_get_lbound_arf(l, low.get(), kPrecision);
    arb_get_ubound_arf(h, high.get(), kPrecision);
    Coef out;
    if (arf_cmp(l, h) <= 0)
        arb_set_interval_arf(out.get(), l, h, kPrecision);
    else
        arb_indeterminate(out.get());
    arf_clear(l);
    arf_clear(h);
    return out;
}

Coef Add(const Coef& a, const Coef& b) {
    Coef r;
    arb_add(r.get(), a.get(), b.get(), kPrecision);
    return r;
}
Coef Mul(const Coef& a, const Coef& b) {
    Coef r;
    arb_mul(r.get(), a.get(), b.get(), kPrecision);
    return r;
}
Coef Div(const Coef& a, const Coef& b) {
    Coef r;
    arb_div(r.get(), a.get(), b.get(), kPrecision);
    return r;
}
Coef Neg(const Coef& a) {
    Coef r;
    arb_neg(r.get(), a.get());
    return r;
}
// h^e for h > 0.
Coef Power(double h, const Coef& e) {
    // h is always a positive, finite stretch here (Integral_NearPoint checks it), so the real
    // power is defined.
    Coef base(h), r;
    arb_pow(r.get(), base.get(), e.get(), kPrecision);
    return r;
}
Coef Power(double h, double e) { return Power(h, Coef(e)); }
// The largest |v| over the ball.
Coef Magnitude(const Coef& c) {
    // arb_get_abs_ubound_arf rounds up, so the exact point returned is at least every |v| in the
    // ball.
    arf_t m;
    arf_init(m);
    arb_get_abs_ubound_arf(m, c.get(), kPrecision);
    Coef r;
    arb_set_arf(r.get(), m);
    arf_clear(m);
    return r;
}

// Exponents are exact: sums and products of a few doubles at this precision (a result that
// is not exact ends the law).
constexpr slong kExponentPrecision = 1024;
// Exponents are added and multiplied at kExponentPrecision; Finite later rejects a law whose
// powers came out inexact.
Coef Plus(const Coef& a, const Coef& b) {
    Coef r;
    arb_add(r.get(), a.get(), b.get(), kExponentPrecision);
    return r;
}
Coef Times_Exactly(const Coef& a, const Coef& b) {
    Coef r;
    arb_mul(r.get(), a.get(), b.get(), kExponentPrecision);
    return r;
}
// True only for the exact ball 0; a ball that merely contains 0 is not Zero, and Above holds only
// when every point of the ball exceeds v.
bool Zero(const Coef& e) { return arb_is_zero(e.get()) != 0; }
bool Above(const Coef& e, double v) { return arb_gt(e.get(), Coef(v).get()) != 0; }

struct Term {
    Coef c;
    Coef power;
};

// A value near the point: the sum of its terms, each c(t)·t^power with c(t) in c, in
// ascending powers; empty is 0. Over t in (0, h].
struct Law {
    std::vector<Term> terms;
};

class Walker {
public:
    Walker(const double* free_cell, double a, int side, double h)
        : free_cell_(free_cell), a_(a), side_(side), h_(h) {}

    std::optional<Law> Of(const CompForm* e) const;

    // c·t^power summed in order, equal powers merged, exact zeros dropped and the highest
    // terms folded into one when there are too many.
    Law Normal(std::vector<Term> terms) const {
        // Stable sort by power: arb_lt is strict, so terms of equal power keep their order and
        // then merge.
        std::stable_sort(terms.begin(), terms.end(), [](const Term& p, const Term& q) {
            return arb_lt(p.power.get(), q.power.get()) != 0;
        });
        Law law;
        for (Term& t : terms) {
            if (!law.terms.empty() && arb_equal(law.terms.back().power.get(), t.power.get())) {
                law.terms.back().c = Add(law.terms.back().c, t.c);
            } else {
                law.terms.push_back(t);
            }
        }
        // Only exactly zero coefficients go; a ball that merely contains 0 stays as an enclosure.
        law.terms.erase(std::remove_if(law.terms.begin(), law.terms.end(),
                                       [](const Term& t) { return arb_is_zero(t.c.get()); }),
                        law.terms.end());
        // Each excess highest term c·t^q joins the next lower power p as c·t^(q-p), with t^(q-p)
        // in [0, h^(q-p)]: with h 0.5, a t^4 term joins t^3 as c·[0, 0.5].
        while (law.terms.size() > kMaxTerms) {
            Term last = law.terms.back();
            law.terms.pop_back();
            Term& into = law.terms.back();
            into.c = Add(into.c, Mul(last.c, Between_Zero(Plus(last.power, Neg(into.power)))));
        }
        return law;
    }

    Law Add_Laws(const Law& a, const Law& b) const {
        // Concatenation then Normal merges equal powers and trims the sum to kMaxTerms.
        std::vector<Term> terms = a.terms;
        terms.insert(terms.end(), b.terms.begin(), b.terms.end());
        return Normal(terms);
    }

    // The one term c·t^power that encloses the law: its lowest power, the others' t^δ
    // (δ > 0) within [0, h^δ].
    Term Fold(const Law& law) const {
        // Laws keep ascending powers, so the front has the lowest and every other term adds c·[0,
        // h^δ]: over h = 2, 1 + 3t folds to (1 + 3·[0, 2])·t^0 = [1, 7].
        if (law.terms.empty()) return Term{Coef(0.0), Coef(0.0)};
        Term out = law.terms.front();
        for (size_t k = 1; k < law.terms.size(); ++k) {
            out.c = Add(
                out.c, Mul(law.terms[k].c, Between_Zero(Plus(law.terms[k].power, Neg(out.power)))));
        }
        return out;
    }

    // [0, h^δ]: what t^δ takes for t in (0, h], δ > 0.
    Coef Between_Zero(const Coef& delta) const {
        // A δ not surely positive gives the interval from -∞ to +∞ in place of [0, h^δ].
        if (!arb_is_positive(delta.get())) return Hull(Coef(-INFINITY), Coef(INFINITY));
        return Hull(Coef(0.0), Power(h_, delta));
    }

    // The largest |u| over (0, h] for u = c·t^power with power >= 0.
    Coef Reach(const Term& u) const { return Mul(Magnitude(u.c), Power(h_, u.power)); }

private:
    std::optional<Law> Function(int code, const CompForm* e) const;
    std::optional<Law> Pow(const Law& base, const Law& exponent) const;
    std::optional<Law> Log(const Law& u) const;

    // free_cell_ identifies x by its address; a_ is the point, side_ the direction (+1 or -1) and
    // h_ the stretch's length.
    const double* free_cell_;
    double a_;
    int side_;
    double h_;
};

// A constant is one term with power 0.
Law Constant(const Coef& c) { return Law{{Term{c, Coef(0.0)}}}; }

// Multiplies every pair of terms, adding exponents exactly, then Normal merges: (1 + 2t)·3t gives
// 3t + 6t^2.
Law Times(const Law& a, const Law& b, const Walker& w) {
    std::vector<Term> terms;
    for (const Term& p : a.terms) {
        for (const Term& q : b.terms) {
            terms.push_back(Term{Mul(p.c, q.c), Plus(p.power, q.power)});
        }
    }
    return w.Normal(terms);
}

// A law can be integrated only when every coefficient is finite and every power exact.
bool Finite(const Law& law) {
    for (const Term& t : law.terms) {
        if (!arb_is_finite(t.c.get()) || !arb_is_exact(t.power.get())) return false;
    }
    return true;
}

std::optional<Law> Walker::Log(const Law& u) const {
    // u is folded to c·t^p first; ln needs c wholly above 0, and p = 0 gives the constant ln c.
    const Term lead = Fold(u);
    if (!arb_is_positive(lead.c.get())) return std::nullopt;
    Coef log_c;
    arb_log(log_c.get(), lead.c.get(), kPrecision);
    if (Zero(lead.power)) return Constant(log_c);
    // ln(c·t^p) = ln c + p·ln t, and t^ε·ln t lies in [-1/(e·ε), max(0, h^ε·ln h)].
    Coef e;
    // t^ε·ln t is least at t = e^(-1/ε), giving -16/e for ε = 1/16, and is largest at t = h when h
    // > 1, else near 0 where it tends to 0; so ln t = t^(-ε)·[low, high].
    arb_const_e(e.get(), kPrecision);
    const Coef low = Neg(Div(Coef(1.0), Mul(e, Coef(kLogPower))));
    Coef log_h;
    arb_log(log_h.get(), Coef(h_).get(), kPrecision);
    Coef high = Mul(Power(h_, kLogPower), log_h);
    if (!arb_is_positive(high.get())) high = Coef(0.0);
    const Coef log_t = Hull(low, high);
    // The result is ln c plus p·[low, high]·t^(-1/16), which Normal puts in ascending order.
    return Normal({Term{log_c, Coef(0.0)}, Term{Mul(lead.power, log_t), Coef(-kLogPower)}});
}

std::optional<Law> Walker::Pow(const Law& base, const Law& exponent) const {
    const Term b = Fold(base);
    const Term p = Fold(exponent);
    // Both sides are folded to single terms; literal means an exact exponent of power 0, like the
    // 3 of (2t)^3, which gives 8·t^3.
    const bool literal = Zero(p.power) && arb_is_exact(p.c.get());
    if (literal) {
        const double q = arf_get_d(arb_midref(p.c.get()), ARF_RND_NEAR);
        // An integer exponent up to 1048576 in size works for any sign of the base; any other
        // literal needs the base coefficient wholly above 0.
        if (q == std::trunc(q) && std::fabs(q) <= 1048576.0) {
            // An integer power keeps the base's sign.
            // (Arb raises to an exact integer by repeated squaring, any sign of the base.)
            Coef c;
            arb_pow(c.get(), b.c.get(), p.c.get(), kPrecision);
            if (!arb_is_finite(c.get())) return std::nullopt;
            return Normal({Term{c, Times_Exactly(b.power, p.c)}});
        }
        if (!arb_is_positive(b.c.get())) return std::nullopt;
        Coef c;
        arb_pow(c.get(), b.c.get(), p.c.get(), kPrecision);
        if (!arb_is_finite(c.get())) return std::nullopt;
        return Normal({Term{c, Times_Exactly(b.power, p.c)}});
    }
    // A varying exponent: only where both stay bounded, the base above 0.
    if (!Zero(b.power) || !Zero(p.power) || !arb_is_positive(b.c.get())) return std::nullopt;
    Coef c;
    arb_pow(c.get(), b.c.get(), p.c.get(), kPrecision);
    if (!arb_is_finite(c.get())) return std::nullopt;
    return Constant(c);
}

std::optional<Law> Walker::Function(int code, const CompForm* e) const {
    CFList& args = const_cast<CompForm*>(e)->list_fnarg;
    // Each built-in first reads its first argument as a law; one with no arguments fails.
    if (args.element_num < 1) return std::nullopt;
    const std::optional<Law> first = Of(args.CompList[0]);
    if (!first) return std::nullopt;
    // The first argument is the base and the second the value; the base's log must fold to a
    // constant term clear of 0, so a base that may be 1 fails.
    if (code == OP_LOGA) {
        // log(b, x) = ln x / ln b, the base bounded.
        if (args.element_num < 2) return std::nullopt;
        const std::optional<Law> value = Of(args.CompList[1]);
        if (!value) return std::nullopt;
        const std::optional<Law> log_value = Log(*value);
        const std::optional<Law> log_base = Log(*first);
        if (!log_value || !log_base) return std::nullopt;
        const Term base = Fold(*log_base);
        if (!Zero(base.power) || arb_contains_zero(base.c.get())) return std::nullopt;
        return Times(*log_value, Constant(Div(Coef(1.0), base.c)), *this);
    }
    const Law& u = *first;
    const Term lead = Fold(u);
    if (code == OP_LN || code == OP_LOG10) {
        // log10 is ln scaled by 1/ln 10.
        std::optional<Law> ln = Log(u);
        if (!ln || code == OP_LN) return ln;
        Coef ten;
        arb_log_ui(ten.get(), 10, kPrecision);
        return Times(*ln, Constant(Div(Coef(1.0), ten)), *this);
    }
    if (code == OP_ABS) {
        // abs keeps the folded term's power and takes |c|.
        Coef c;
        arb_abs(c.get(), lead.c.get());
        return Normal({Term{c, lead.power}});
    }
    if (code == OP_SQRT) {
        // sqrt needs c ≥ 0 and halves the power exactly: 4·t^2 gives 2·t.
        if (!arb_is_nonnegative(lead.c.get())) return std::nullopt;
        Coef c;
        arb_sqrt(c.get(), lead.c.get(), kPrecision);
        Coef half;
        arb_mul_2exp_si(half.get(), lead.power.get(), -1);
        return Normal({Term{c, half}});
    }
    if (Zero(lead.power)) {
        // A bounded argument: the function over its interval, inside the domain.
        const arb_srcptr x = lead.c.get();
        Coef r;
        switch (code) {
            case OP_SIN: arb_sin(r.get(), x, kPrecision); break;
            case OP_COS: arb_cos(r.get(), x, kPrecision); break;
            case OP_TAN: {
                Coef c;
                arb_cos(c.get(), x, kPrecision);
                // tan fails when the cosine of the interval may be 0, where tan has a pole.
                if (arb_contains_zero(c.get())) return std::nullopt;
                arb_tan(r.get(), x, kPrecision);
                break;
            }
            case OP_EXP: arb_exp(r.get(), x, kPrecision); break;
            case OP_ATAN: arb_atan(r.get(), x, kPrecision); break;
            case OP_SINH: arb_sinh(r.get(), x, kPrecision); break;
            case OP_COSH: arb_cosh(r.get(), x, kPrecision); break;
            case OP_TANH: arb_tanh(r.get(), x, kPrecision); break;
            case OP_ASIN:
            case OP_ACOS: {
                Coef one(1.0), minus_one(-1.0);
                // asin and acos need the whole interval within [-1, 1]: 1 - x and 1 + x must both
                // be non-negative throughout.
                if (arb_gt(x, one.get()) || arb_lt(x, minus_one.get())) return std::nullopt;
                Coef below, above;
                arb_sub(below.get(), one.get(), x, kPrecision);
                arb_add(above.get(), one.get(), x, kPrecision);
                if (!arb_is_nonnegative(below.get()) || !arb_is_nonnegative(above.get())) {
                    return std::nullopt;
                }
                if (code == OP_ASIN)
                    arb_asin(r.get(), x, kPrecision);
                else
                    arb_acos(r.get(), x, kPrecision);
                break;
            }
            default: return std::nullopt;
        }
        // Any non-finite result fails the law.
        if (!arb_is_finite(r.get())) return std::nullopt;
        return Constant(r);
    }
    if (Above(lead.power, 0.0)) {
        // The argument nears 0: |u| <= r over the stretch.
        const Coef r = Reach(lead);
        Coef fr;
        // ratio_to encloses f(u)/u between its value at r and its limit 1 at u = 0, ordered by
        // whether the ratio falls below 1 or rises above it: for sin with r = 1, sin 1 ≈ 0.841, so
        // sin u = u·[0.841, 1].
        const auto ratio_to = [&](auto function, bool below_one) {
            Coef q;
            function(fr.get(), r.get(), kPrecision);
            arb_div(q.get(), fr.get(), r.get(), kPrecision);
            return below_one ? Hull(q, Coef(1.0)) : Hull(Coef(1.0), q);
        };
        // within requires r strictly below the limit, keeping u where the ratio moves one way only
        // and, for tan, clear of its pole.
        const auto within = [&](double limit) {
            Coef l(limit);
            return arb_lt(r.get(), l.get()) != 0;
        };
        const double pi = 3.14159;  // a little below π
        switch (code) {
            // f(u) = u·(f(u)/u), the ratio between its value at r and its limit 1.
            case OP_SIN:
                if (!within(pi)) return std::nullopt;
                return Times(u, Constant(ratio_to(arb_sin, true)), *this);
            case OP_TAN:
                if (!within(1.5707)) return std::nullopt;
                return Times(u, Constant(ratio_to(arb_tan, false)), *this);
            case OP_SINH: return Times(u, Constant(ratio_to(arb_sinh, false)), *this);
            case OP_TANH: return Times(u, Constant(ratio_to(arb_tanh, true)), *this);
            case OP_ATAN: return Times(u, Constant(ratio_to(arb_atan, true)), *this);
            case OP_ASIN:
                if (!within(1.0)) return std::nullopt;
                return Times(u, Constant(ratio_to(arb_asin, false)), *this);
            // 1 plus what vanishes with u, each ratio between its value at r and its limit:
            // (1 - cos u)/u^2 falls from 1/2 on [0, π], (cosh u - 1)/u^2 rises from 1/2,
            // (exp u - 1)/u rises through 1, and acos u = π/2 - asin u.
            case OP_COS:
            case OP_COSH: {
                // With r = 1, (cos 1 - 1)/1 ≈ -0.460, so cos u = 1 + u^2·[-0.5, -0.460].
                if (code == OP_COS && !within(pi)) return std::nullopt;
                if (code == OP_COS)
                    arb_cos(fr.get(), r.get(), kPrecision);
                else
                    arb_cosh(fr.get(), r.get(), kPrecision);
                Coef q;
                arb_sub(q.get(), fr.get(), Coef(1.0).get(), kPrecision);
                arb_div(q.get(), q.get(), Mul(r, r).get(), kPrecision);
                const Coef k = code == OP_COS ? Hull(q, Coef(-0.5)) : Hull(Coef(0.5), q);
                return Add_Laws(Constant(Coef(1.0)), Times(Times(u, u, *this), Constant(k), *this));
            }
            case OP_EXP: {
                // Both ends are taken since u may have either sign: r = 1 gives expm1(-1)/(-1) ≈
                // 0.632 and expm1(1)/1 ≈ 1.718, so exp u = 1 + u·[0.632, 1.718].
                Coef up, down;
                arb_expm1(up.get(), r.get(), kPrecision);
                arb_div(up.get(), up.get(), r.get(), kPrecision);
                arb_expm1(down.get(), Neg(r).get(), kPrecision);
                arb_div(down.get(), down.get(), Neg(r).get(), kPrecision);
                return Add_Laws(Constant(Coef(1.0)), Times(u, Constant(Hull(down, up)), *this));
            }
            case OP_ACOS: {
                if (!within(1.0)) return std::nullopt;
                Coef half_pi;
                arb_const_pi(half_pi.get(), kPrecision);
                arb_mul_2exp_si(half_pi.get(), half_pi.get(), -1);
                const Law asin = Times(u, Constant(ratio_to(arb_asin, false)), *this);
                return Add_Laws(Constant(half_pi), Times(asin, Constant(Coef(-1.0)), *this));
            }
            default: return std::nullopt;
        }
    }
    // The argument grows without bound.
    switch (code) {
        case OP_SIN:
        case OP_COS:
        case OP_TANH: return Constant(Hull(Coef(-1.0), Coef(1.0)));
        case OP_ATAN: {
            Coef half_pi;
            arb_const_pi(half_pi.get(), kPrecision);
            arb_mul_2exp_si(half_pi.get(), half_pi.get(), -1);
            return Constant(Hull(Neg(half_pi), half_pi));
        }
        case OP_EXP: {
            // Only toward -inf, where exp(-s) <= (m/e)^m·s^-m for every m > 0: with s >=
            // |c_hi|·t^p and m = 6/|p|, exp(u) <= (m/(e·|c_hi|))^m·t^6, a law that vanishes
            // fast enough to tame what multiplies it (exp(-1/x)/x^2).
            if (!arb_is_negative(lead.c.get())) return std::nullopt;
            Coef high_c;
            arf_t top;
            arf_init(top);
            // high_c is the upper bound of the negative c, the one nearest 0, giving the slowest
            // decay and so a bound for every c in the ball.
            arb_get_ubound_arf(top, lead.c.get(), kPrecision);
            arb_set_arf(high_c.get(), top);
            arf_clear(top);
            Coef m, e, k;
            // For exp(-1/x) at a = 0, side 1: c = -1, p = -1, m = 6, k = (6/e)^6 ≈ 116, so exp(u)
            // ≤ 116·t^6.
            arb_div(m.get(), Coef(6.0).get(), Neg(lead.power).get(), kPrecision);
            arb_const_e(e.get(), kPrecision);
            arb_mul(e.get(), e.get(), Neg(high_c).get(), kPrecision);
            arb_div(k.get(), m.get(), e.get(), kPrecision);
            arb_pow(k.get(), k.get(), m.get(), kPrecision);
            if (arb_is_finite(k.get())) return Normal({Term{Hull(Coef(0.0), k), Coef(6.0)}});
            // Else exp(u) <= exp(c_hi·h^p) < 1.
            Coef bound;
            arb_exp(bound.get(), Mul(high_c, Power(h_, lead.power)).get(), kPrecision);
            return Constant(Hull(Coef(0.0), bound));
        }
        default: return std::nullopt;
    }
}

std::optional<Law> Walker::Of(const CompForm* e) const {
    // A missing element fails.
    if (e == nullptr) return std::nullopt;
    switch (e->kind) {
        case KIND_NUMBER: {
            double value = 0.0;
            C_To_Double(e->CompArray, &value);
            return Constant(Coef(value));
        }
        case KIND_VARIABLE: {
            // Summation counters and variables without storage have no law.
            if (e->argm_num == -1 || e->number_source == nullptr) return std::nullopt;
            // Any other cell is read once, now, as a constant; x itself becomes a + side·t, e.g. 2
            // - t for a = 2, side -1.
            if (e->number_source != free_cell_) {
                return Constant(Coef(*static_cast<const double*>(e->number_source)));
            }
            // x = a + side·t, exactly.
            return Normal(
                {Term{Coef(a_), Coef(0.0)}, Term{Coef(static_cast<double>(side_)), Coef(1.0)}});
        }
        case KIND_OPERATOR:
        case KIND_FUNCTION: break;
        // Any other kind, KIND_MULTI_OPERATOR among them, has no law.
        default: return std::nullopt;
    }
    const int code = e->operator_kind;
    if (Is_BuiltinFunction(code)) return Function(code, e);
    // Past the built-ins only codes 0 to 4 remain, so the final default reaches Pow only for
    // OP_POWER.
    if (code < OP_PLUS || code > OP_POWER) return std::nullopt;
    const std::optional<Law> a = Of(e->left);
    const std::optional<Law> b = Of(e->right);
    if (!a || !b) return std::nullopt;
    switch (code) {
        case OP_PLUS:
        case OP_MINUS: {
            std::vector<Term> terms = a->terms;
            for (const Term& t : b->terms) {
                terms.push_back(Term{code == OP_PLUS ? t.c : Neg(t.c), t.power});
            }
            return Normal(terms);
        }
        case OP_MULTI: return Times(*a, *b, *this);
        case OP_DIVIDE: {
            const Term d = Fold(*b);
            // The divisor is folded to one term whose coefficient must exclude 0, and its
            // reciprocal is c^-1·t^-p: dividing by 2t multiplies by 0.5·t^-1.
            if (arb_contains_zero(d.c.get())) return std::nullopt;
            return Times(*a, Normal({Term{Div(Coef(1.0), d.c), Neg(d.power)}}), *this);
        }
        default: return Pow(*a, *b);
    }
}

}  // namespace

bool Integral_NearPoint(const CompForm* root, const double* free_cell, double a, int side, double h,
                        double* lo, double* hi) {
    // h must be positive and finite, a finite, and side exactly 1 or -1.
    if (!(h > 0.0) || !std::isfinite(h) || !std::isfinite(a) || (side != 1 && side != -1)) {
        return false;
    }
    const Walker walker(free_cell, a, side, h);
    const std::optional<Law> law = walker.Of(root);
    // The law must be finite with exact powers before it is integrated.
    if (!law || !Finite(*law)) return false;
    // The integral of c·t^p over (0, h] is c·h^(p+1)/(p+1), for p > -1.
    Coef sum(0.0);
    for (const Term& t : law->terms) {
        // A power not wholly above -1 has a divergent or undecided integral, so the bound fails:
        // 3·t^(-1/2) over h = 4 gives 3·4^(1/2)/(1/2) = 12, but t^-1 fails.
        if (!Above(t.power, -1.0)) return false;
        const Coef p1 = Plus(t.power, Coef(1.0));
        sum = Add(sum, Div(Mul(t.c, Power(h, p1)), p1));
    }
    if (!arb_is_finite(sum.get())) return false;
    arf_t bound;
    arf_init(bound);
    // The ends are rounded down and up to doubles, so [lo, hi] encloses the ball.
    arb_get_lbound_arf(bound, sum.get(), kPrecision);
    *lo = arf_get_d(bound, ARF_RND_FLOOR);
    arb_get_ubound_arf(bound, sum.get(), kPrecision);
    *hi = arf_get_d(bound, ARF_RND_CEIL);
    arf_clear(bound);
    return std::isfinite(*lo) && std::isfinite(*hi);
}
