// The definite integral of a formula with a proved bound on its error: the range is cut into
// panels, each integrated through a Taylor model of f (the polynomial about the panel's middle
// plus an enclosure of the remainder), and the panel with the widest enclosure is cut again
// until the total is within the tolerance or the work limit is reached.
#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>
#include <vector>

#include "analysis/bounds.h"
#include "analysis/formula_analysis.h"
#include "analysis/work_control.h"
#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/power_law.h"
#include "formula/usr_func.h"

namespace {

constexpr int kOrder = 6;           // degree of each panel's polynomial
constexpr long kMaxPanels = 40000;  // panels cut before the bound is given as it stands
// Summation terms the panels may go through in all: a long summation gets fewer panels (and
// a wider bound), so that an integral takes seconds, not minutes.
constexpr double kTermBudget = 1e6;
constexpr double kRelativeTolerance = 1e-12;

// The integral of (x - m)^k over [lo, hi], k >= 0.
Bounds Power_Integral(double lo, double hi, double m, int k) {
    const Bounds right{Down(hi - m), Up(hi - m)};
    const Bounds left{Down(lo - m), Up(lo - m)};
    Bounds r = Bounds::Point(1.0), l = Bounds::Point(1.0);
    for (int i = 0; i <= k; ++i) {
        r = r * right;
        l = l * left;
    }
    return (r - l) / Bounds::Point(k + 1);
}

// The enclosure of the integral of f over one panel; infinite when it cannot be bounded.
Bounds Panel(const FormulaOfX& f, const IntervalFormula& iv, double lo, double hi) {
    const IntervalValue t = iv.TaylorModel(lo, hi, kOrder);
    if (t.defined && t.smooth) {
        Bounds sum = Bounds::Point(0.0);
        for (int k = 0; k <= kOrder; ++k) {
            sum = sum + Bounds{t.lo[k], t.hi[k]} * Power_Integral(lo, hi, t.center, k);
        }
        // The remainder: c (x - m)^(n+1) with c in the last enclosure.
        const Bounds c{t.lo[kOrder + 1], t.hi[kOrder + 1]};
        const double size = std::max(std::fabs(c.lo), std::fabs(c.hi));
        const Bounds span = Power_Integral(lo, hi, t.center, kOrder + 1);
        const double reach = Up(size * Up(std::max(std::fabs(span.lo), std::fabs(span.hi))));
        const double even =
            Up(std::pow(Up(hi - t.center), kOrder + 2) + std::pow(Up(t.center - lo), kOrder + 2));
        const double remainder = Up(size * Up(even / (kOrder + 2)));
        const double bound = std::max(reach, remainder);
        const Bounds out{Down(sum.lo - bound), Up(sum.hi + bound)};
        if (out.Finite()) return out;
    }
    // Rough (a corner, an infinite slope): the panel's width times the values' enclosure. A
    // panel where f is undefined anywhere has no integral to give.
    const IntervalValue v = iv.Evaluate(lo, hi, 0);
    if (v.defined && std::isfinite(v.lo[0]) && std::isfinite(v.hi[0])) {
        return Bounds{Down(hi - lo), Up(hi - lo)} * Bounds{v.lo[0], v.hi[0]};
    }
    // Unbounded or undefined at an end (1/sqrt(x), ln(x) at 0; sin(x)/x has no value at 0):
    // a power law about that end may still bound the panel's integral.
    // Only over a width that is exactly hi - lo (no rounding: TwoSum's error is 0).
    const double width = hi - lo;
    const double part = width - hi;
    const double error = (hi - (width - part)) + (-lo - part);
    if (std::isfinite(width) && error == 0.0) {
        Bounds near{};
        for (const auto& [end, side] : {std::pair{lo, 1}, std::pair{hi, -1}}) {
            if (Integral_NearPoint(f.root, f.cell, end, side, width, &near.lo, &near.hi)) {
                return near;
            }
        }
    }
    return {-HUGE_VAL, HUGE_VAL};
}

struct Piece {
    double lo, hi;
    Bounds value;
    double Width() const { return value.Finite() ? value.Width() : HUGE_VAL; }
    bool operator<(const Piece& other) const { return Width() < other.Width(); }
};

// f at x in double precision (NaN where it has no value).
double Double_At(const FormulaOfX& f, double x) {
    if (f.cell != nullptr) *f.cell = x;
    int flag = 1;
    const double v = BinTreeFunc(f.root, &flag, *f.variables, g_ufunc_list, EmptyArray);
    return flag == 0 ? NAN : v;
}

// A formula the interval form cannot take (summations too long for it) still gets a value:
// GSL's adaptive Gauss-Kronrod estimate in double precision. Its error is an estimate, not a
// bound, so the result is given as unbounded. The values it asks for count against the work
// limit; past it every value is NaN, which ends GSL's work.
struct Estimated {
    const FormulaOfX* f;
    double terms_each;
    double terms = 0.0;
    bool over = false;
};

double Estimate(const FormulaOfX& f, double a, double b, bool* over) {
    if (f.root == nullptr || f.variables == nullptr) return NAN;
    constexpr size_t kIntervals = 1000;
    const std::unique_ptr<gsl_integration_workspace, void (*)(gsl_integration_workspace*)>
        workspace(gsl_integration_workspace_alloc(kIntervals), gsl_integration_workspace_free);
    if (!workspace) return NAN;
    Estimated state{&f, Terms_PerValue(f)};
    gsl_function function;
    function.function = [](double x, void* data) {
        auto* s = static_cast<Estimated*>(data);
        s->terms += s->terms_each;
        if (s->terms > kDoubleTermBudget) s->over = true;
        return s->over ? NAN : Double_At(*s->f, x);
    };
    function.params = &state;
    double value = NAN, error = 0.0;
    int status = GSL_EMAXITER;
    // The adaptive estimate, when the work limit leaves it a thousand values.
    if (state.terms_each * 1000.0 <= kDoubleTermBudget) {
        gsl_error_handler_t* previous = gsl_set_error_handler_off();
        status = gsl_integration_qags(&function, a, b, 0.0, 1e-10, kIntervals, workspace.get(),
                                      &value, &error);
        gsl_set_error_handler(previous);
    } else {
        state.over = true;
    }
    *over = state.over;
    if (status == GSL_SUCCESS && std::isfinite(value)) return value;
    if (!state.over) return NAN;
    // The work limit came first: what a few 21-point Gauss-Kronrod panels give within it.
    const long panels =
        std::clamp(static_cast<long>(kDoubleTermBudget / (21.0 * state.terms_each)), 1L, 64L);
    state.terms = 0.0;
    state.over = false;
    function.function = [](double x, void* data) {
        return Double_At(*static_cast<Estimated*>(data)->f, x);
    };
    double sum = 0.0;
    for (long i = 0; i < panels; ++i) {
        const double lo = a + (b - a) * static_cast<double>(i) / static_cast<double>(panels);
        const double hi = i + 1 == panels ? b
                                          : a + (b - a) * static_cast<double>(i + 1) /
                                                    static_cast<double>(panels);
        double part = NAN, part_error = 0.0, abs_sum = 0.0, abs_diff = 0.0;
        gsl_integration_qk21(&function, lo, hi, &part, &part_error, &abs_sum, &abs_diff);
        sum += part;
    }
    return std::isfinite(sum) ? sum : NAN;
}

}  // namespace

IntegralResult Integrate(const FormulaOfX& f, double a, double b) {
    IntegralResult result;
    if (a == b) {
        result.bounded = true;
        return result;
    }
    const double sign = a < b ? 1.0 : -1.0;
    if (a > b) std::swap(a, b);
    const double saved = f.cell != nullptr ? *f.cell : 0.0;
    const IntervalFormula iv(f.root, f.cell);
    if (!iv.Ready() || !std::isfinite(a) || !std::isfinite(b)) {
        bool over = false;
        result.value = iv.Ready() || !std::isfinite(a) || !std::isfinite(b)
                           ? NAN
                           : sign * Estimate(f, a, b, &over);
        if (f.cell != nullptr) *f.cell = saved;
        result.error = HUGE_VAL;
        result.trouble = over ? IntegralTrouble::WorkLimit : IntegralTrouble::Singular;
        return result;
    }
    const long max_panels =
        std::clamp(static_cast<long>(std::min(kTermBudget / std::max(1.0, iv.Terms()), 1e12)), 100L,
                   kMaxPanels);
    std::priority_queue<Piece> pieces;
    pieces.push({a, b, Panel(f, iv, a, b)});
    long panels = 1;
    // Stopped, the pieces so far still bound the integral, only more widely.
    while (panels < max_panels && !Work_Stopped()) {
        Work_Done(static_cast<double>(panels) / static_cast<double>(max_panels));
        // The total and its width, from every piece.
        const Piece widest = pieces.top();
        // A panel where f has no value anywhere: no cut will give the integral.
        if (!widest.value.Finite() && iv.Evaluate(widest.lo, widest.hi, 0).nowhere) break;
        if (widest.value.Finite()) {
            // The sum of the widths bounds the error; stop when it is small enough.
            double width = 0.0, size = 0.0;
            std::priority_queue<Piece> copy = pieces;
            while (!copy.empty()) {
                width += copy.top().value.Width();
                size += std::max(std::fabs(copy.top().value.lo), std::fabs(copy.top().value.hi));
                copy.pop();
            }
            if (width <= kRelativeTolerance * std::max(1.0, size)) break;
        }
        // The widest piece in halves; false when it cannot be cut, or a stop cut the halves'
        // enclosures short (the whole piece is kept then: it still bounds its part).
        const auto split = [&] {
            const Piece next = pieces.top();
            // Halved apart where the width itself is past the largest double.
            const double width = next.hi - next.lo;
            const double mid =
                std::isfinite(width) ? next.lo + width / 2 : next.lo / 2 + next.hi / 2;
            if (mid <= next.lo || mid >= next.hi) return false;
            Piece left{next.lo, mid, Panel(f, iv, next.lo, mid)};
            Piece right{mid, next.hi, Panel(f, iv, mid, next.hi)};
            if (Work_Stopped()) return false;
            pieces.pop();
            pieces.push(left);
            pieces.push(right);
            panels += 1;
            return true;
        };
        if (!split()) break;
        // Re-adding every width each time costs as much as the panels: look only now and then.
        while (panels < max_panels && (panels & 63) != 0) {
            if (!split()) break;
        }
    }
    if (f.cell != nullptr) *f.cell = saved;
    Bounds total = Bounds::Point(0.0);
    // Summed from the smallest pieces up: the rounding steps stay small.
    std::vector<Piece> all;
    while (!pieces.empty()) {
        all.push_back(pieces.top());
        pieces.pop();
    }
    std::sort(all.begin(), all.end(), [](const Piece& p, const Piece& q) { return p.lo < q.lo; });
    for (const Piece& p : all) total = total + p.value;
    if (!total.Finite()) {
        result.value = NAN;
        result.error = HUGE_VAL;
        // Undefined somewhere, or only unbounded (a pole, an end the panels cannot bound).
        result.trouble = IntegralTrouble::Singular;
        // Undefined only where f shows it has no value: the balls may reach out of a domain
        // that f never leaves (sqrt(1-sin(x)^2)).
        for (const Piece& p : all) {
            if (p.value.Finite()) continue;
            const IntervalValue v = iv.Evaluate(p.lo, p.hi, 0);
            if (v.nowhere) result.trouble = IntegralTrouble::Undefined;
            for (int k = 0; k <= 32 && v.partial; ++k) {
                const double x = k == 32 ? p.hi : p.lo + (p.hi - p.lo) * k / 32;
                if (std::isnan(Double_At(f, x))) result.trouble = IntegralTrouble::Undefined;
            }
        }
        if (f.cell != nullptr) *f.cell = saved;
        return result;
    }
    const double mid = total.lo + (total.hi - total.lo) / 2;
    result.value = sign * mid;
    result.error = Up(std::max(Up(mid - total.lo), Up(total.hi - mid)));
    result.bounded = true;
    return result;
}
