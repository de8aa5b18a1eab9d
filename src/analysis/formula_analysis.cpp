// Roots, extrema, crossings, solutions, derivatives and tangents of an explicit formula (see the
// header), from the search for zeros over the interval form (zero_search.h); a formula the
// interval form cannot take is sampled by the double evaluator instead.
#include "analysis/formula_analysis.h"
#include "analysis/work_control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <functional>
#include <utility>

#include "analysis/bounds.h"
#include "analysis/zero_search.h"
#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/summation_guard.h"
#include "formula/usr_func.h"

namespace {

// Samples of the double evaluator when the interval form cannot take the formula.
constexpr long kFallbackSamples = 20000;

// The double evaluator of f, g and a level: f(x) - g(x) - level. The cells get back their
// values when it ends.
class PointValues {
public:
    PointValues(const FormulaOfX& f, const FormulaOfX* g, double level)
        : f_(f),
          g_(g),
          level_(level),
          f_saved_(f.cell ? *f.cell : 0.0),
          g_saved_(g && g->cell ? *g->cell : 0.0) {}
    ~PointValues() {
        if (g_ != nullptr && g_->cell != nullptr) *g_->cell = g_saved_;
        if (f_.cell != nullptr) *f_.cell = f_saved_;
    }
    PointValues(const PointValues&) = delete;
    PointValues& operator=(const PointValues&) = delete;

    static double Of(const FormulaOfX& h, double x) {
        if (h.root == nullptr || h.variables == nullptr) return NAN;
        if (h.cell != nullptr) *h.cell = x;
        int flag = 1;
        const double v = BinTreeFunc(h.root, &flag, *h.variables, g_ufunc_list, EmptyArray);
        return flag == 0 ? NAN : v;
    }
    double F(double x) const { return Of(f_, x); }
    double operator()(double x) const {
        double v = Of(f_, x);
        if (g_ != nullptr) v -= Of(*g_, x);
        return v - level_;
    }

private:
    const FormulaOfX& f_;
    const FormulaOfX* g_;
    double level_;
    double f_saved_;
    double g_saved_;
};

// The double evaluator's values, counting the summation terms they go through against the
// work limit.
class CountedValues {
public:
    CountedValues(std::function<double(double)> value, double terms_each)
        : value_(std::move(value)), terms_each_(std::max(1.0, terms_each)) {}
    double operator()(double x) {
        terms_ += terms_each_;
        return value_(x);
    }
    bool Over() const { return terms_ > kDoubleTermBudget || Work_Stopped(); }
    // Samples of a grid that leave room for the bisections after them.
    long Samples() const {
        return std::clamp(static_cast<long>(kDoubleTermBudget / terms_each_ / 2), 16L,
                          kFallbackSamples);
    }

private:
    std::function<double(double)> value_;
    double terms_each_;
    double terms_ = 0.0;
};

// Zeros by the double evaluator alone: changes of sign and values 0 on a grid, as far as the
// work limit allows (the rest undecided). Values between the samples are not looked at.
Findings Scan_Zeros(CountedValues& value, double a, double b, FindingKind kind) {
    Findings out;
    out.sampled = true;
    // Samples decide nothing between them: the range stays undecided beside what they find.
    out.list.push_back({FindingKind::Unknown, a, 0.0, b, false});
    const long samples = value.Samples();
    double x_prev = a, v_prev = value(a);
    if (v_prev == 0.0) out.list.push_back({kind, a, 0.0, a, false});
    for (long i = 1; i <= samples && !out.more; ++i) {
        if (value.Over()) {
            out.cut_short = true;
            // The whole range is undecided already: a second, overlapping line says nothing.
            break;
        }
        const double x =
            i == samples ? b : a + (b - a) * static_cast<double>(i) / static_cast<double>(samples);
        const double v = value(x);
        if (v == 0.0) {
            out.list.push_back({kind, x, 0.0, x, false});
        } else if (std::isfinite(v) && std::isfinite(v_prev) && v * v_prev < 0.0) {
            double lo = x_prev, hi = x, vl = v_prev;
            for (int k = 0; k < 200 && !value.Over(); ++k) {
                const double m = lo + (hi - lo) / 2;
                if (m <= lo || m >= hi) break;
                const double vm = value(m);
                if ((vm < 0) == (vl < 0)) {
                    lo = m;
                    vl = vm;
                } else {
                    hi = m;
                }
            }
            // A change of sign across a jump is no zero: the value there must be small.
            const double at = std::fabs(value(lo)) <= std::fabs(value(hi)) ? lo : hi;
            if (std::fabs(value(at)) <= 1e-6 * std::max(std::fabs(v), std::fabs(v_prev))) {
                out.list.push_back({kind, at, 0.0, at, false});
            }
        }
        out.more = out.list.size() > kMaxFindings;
        x_prev = x;
        v_prev = v;
    }
    return out;
}

Findings Zeros_Of(const IntervalFormula& iv, const std::function<double(double)>& value, double a,
                  double b, FindingKind kind, double terms_each) {
    if (!(a <= b)) std::swap(a, b);
    if (!iv.Ready()) {
        CountedValues counted(value, terms_each);
        return Scan_Zeros(counted, a, b, kind);
    }
    const ZeroSearchResult search = Search_Zeros(iv, 0, value, value, a, b, kMaxFindings);
    Findings out;
    out.cut_short = search.cut_short;
    for (const SearchedZero& z : search.zeros) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding f;
        f.kind = z.kind == ZeroKind::Interval  ? FindingKind::Interval
                 : z.kind == ZeroKind::Unknown ? FindingKind::Unknown
                                               : kind;
        f.x = z.x;
        f.x_end = z.x_end;
        f.certified = z.certified;
        out.list.push_back(f);
    }
    std::sort(out.list.begin(), out.list.end(),
              [](const Finding& p, const Finding& q) { return p.x < q.x; });
    return out;
}

}  // namespace

Findings Find_Roots(const FormulaOfX& f, double a, double b) {
    PointValues values(f, nullptr, 0.0);
    const IntervalFormula iv(f.root, f.cell);
    return Zeros_Of(
        iv, [&values](double x) { return values(x); }, a, b, FindingKind::Root, Terms_PerValue(f));
}

Findings Find_Solutions(const FormulaOfX& f, double level, double a, double b) {
    PointValues values(f, nullptr, level);
    const IntervalFormula iv =
        IntervalFormula::Difference(IntervalFormula(f.root, f.cell), nullptr, level);
    Findings found = Zeros_Of(
        iv, [&values](double x) { return values(x); }, a, b, FindingKind::Solution,
        Terms_PerValue(f));
    // f(x) = level there: the value a list shows and a mark stands at.
    for (Finding& finding : found.list) {
        if (finding.kind != FindingKind::Unknown) finding.y = level;
    }
    return found;
}

namespace {

// Where f has a value on [a, b]: the intervals proved to have one, the doubles that have one
// between them (a point of its own where its neighbours have none), undecided what the work
// limit left.
Findings Defined_Pieces(const IntervalFormula& iv, const PointValues& values, double a, double b) {
    Findings out;
    const auto add = [&](FindingKind kind, double lo, double hi) {
        if (!out.list.empty()) {
            Finding& last = out.list.back();
            const bool touching = last.x_end >= lo || Up(last.x_end) == lo;
            if (touching && kind != FindingKind::Unknown && last.kind != FindingKind::Unknown) {
                last.kind = FindingKind::Interval;
                last.x_end = std::max(last.x_end, hi);
                return;
            }
            if (touching && kind == last.kind) {
                last.x_end = std::max(last.x_end, hi);
                return;
            }
        }
        const FindingKind shown =
            kind == FindingKind::Interval && lo == hi ? FindingKind::Crossing : kind;
        out.list.push_back(
            {shown, lo, kind == FindingKind::Unknown ? 0.0 : values.F(lo), hi, false});
    };
    if (!iv.Ready()) {
        // The balls cannot take it: the doubles' samples would decide nothing more.
        out.list.push_back({FindingKind::Interval, a, values.F(a), b, false});
        return out;
    }
    long budget = kSearchBudget;
    std::vector<std::pair<double, double>> stack{{a, b}};
    while (!stack.empty()) {
        const auto [lo, hi] = stack.back();
        stack.pop_back();
        if (--budget < 0 || Work_Stopped()) {
            out.cut_short = true;
            add(FindingKind::Unknown, lo, hi);
            for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                add(FindingKind::Unknown, it->first, it->second);
            break;
        }
        const IntervalValue v = iv.Evaluate(lo, hi, 0);
        if (v.defined) {
            add(FindingKind::Interval, lo, hi);
            continue;
        }
        if (v.nowhere) continue;
        const double m = Cut_Point(lo, hi);
        if (!(lo < m && m < hi) || Doubles_Between(lo, hi) <= 4) {
            for (double x = lo;; x = Up(x)) {
                if (std::isfinite(values.F(x))) add(FindingKind::Interval, x, x);
                if (x >= hi) break;
            }
            continue;
        }
        stack.emplace_back(m, hi);
        stack.emplace_back(lo, m);
    }
    return out;
}

// An extremum found at an end of the range is one inside it, less than a double from the end,
// when the slope there is proved to head towards it (rising into a maximum from the left
// end); one whose slope is 0 at the end, or not proved, lies at the end, which is no extremum.
bool Inside_ByLessThanADouble(const IntervalFormula& iv, bool left_end, int slope, double x) {
    const IntervalValue v = iv.Evaluate(x, x, 1);
    if (!v.defined || !v.smooth) return false;
    // slope: the sign of f'' across the zero (1 for a minimum).
    const int towards = left_end ? -slope : slope;
    return towards > 0 ? v.lo[1] > 0.0 : v.hi[1] < 0.0;
}

// A stop heard while the findings were being valued leaves some without a value: they go, as
// the rest of the stopped search does.
void Drop_Unvalued(Findings* found) {
    if (!Work_Stopped()) return;
    auto& list = found->list;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Finding& f) {
                                  return f.kind != FindingKind::Unknown && !std::isfinite(f.y);
                              }),
               list.end());
}

// Whether two trees compute the same function of their free variables: the same elements,
// and every other variable holding the same value.
bool Same_Tree(const CompForm* p, const CompForm* q, const double* p_free, const double* q_free) {
    if (p == nullptr || q == nullptr) return p == q;
    if (p->kind != q->kind || p->operator_kind != q->operator_kind || p->argm_num != q->argm_num ||
        std::strcmp(p->CompArray, q->CompArray) != 0) {
        return false;
    }
    if (p->kind == KIND_VARIABLE && p->argm_num != -1) {
        const auto* pc = static_cast<const double*>(p->number_source);
        const auto* qc = static_cast<const double*>(q->number_source);
        if (pc == nullptr || qc == nullptr) return false;
        if ((pc == p_free) != (qc == q_free)) return false;
        if (pc != p_free && !(*pc == *qc)) return false;
    }
    if (p->list_fnarg.element_num != q->list_fnarg.element_num) return false;
    for (int i = 0; i < p->list_fnarg.element_num; ++i) {
        if (!Same_Tree(p->list_fnarg.CompList[i], q->list_fnarg.CompList[i], p_free, q_free)) {
            return false;
        }
    }
    return Same_Tree(p->left, q->left, p_free, q_free) &&
           Same_Tree(p->right, q->right, p_free, q_free);
}

}  // namespace

Findings Find_Crossings(const FormulaOfX& f, const FormulaOfX& g, double a, double b) {
    if (!(a <= b)) std::swap(a, b);
    PointValues values(f, &g, 0.0);
    if (Same_Tree(f.root, g.root, f.cell, g.cell)) {
        // One function twice: equal wherever it has a value.
        return Defined_Pieces(IntervalFormula(f.root, f.cell), values, a, b);
    }
    const IntervalFormula fi(f.root, f.cell);
    const IntervalFormula gi(g.root, g.cell);
    const IntervalFormula iv = IntervalFormula::Difference(fi, &gi, 0.0);
    Findings out = Zeros_Of(
        iv, [&values](double x) { return values(x); }, a, b, FindingKind::Crossing,
        Terms_PerValue(f) + Terms_PerValue(g));
    for (Finding& c : out.list) {
        if (c.kind != FindingKind::Unknown) c.y = values.F(c.x);
    }
    Drop_Unvalued(&out);
    return out;
}

// The zeros of f' (order 1) or f'' (order 2) on [a, b] as the search leaves them.
ZeroSearchResult Search_DerivativeZeros(const IntervalFormula& iv, const PointValues& values,
                                        int order, double a, double b) {
    // The derivative's double value: the midpoint of its enclosure at the point.
    auto derivative = [&iv, order](double x) -> double {
        const IntervalValue v = iv.Evaluate(x, x, order);
        if (!v.defined || !v.smooth || !std::isfinite(v.lo[order]) || !std::isfinite(v.hi[order])) {
            return NAN;
        }
        return (v.lo[order] + (v.hi[order] - v.lo[order]) / 2) * (order == 2 ? 2.0 : 1.0);
    };
    return Search_Zeros(
        iv, order, derivative, [&values](double x) { return values.F(x); }, a, b, kMaxFindings);
}

Findings Find_Extrema(const FormulaOfX& f, double a, double b) {
    if (!(a <= b)) std::swap(a, b);
    PointValues values(f, nullptr, 0.0);
    const IntervalFormula iv(f.root, f.cell);
    Findings out;
    if (!iv.Ready()) {
        // The double evaluator's samples: a strict local extremum among three neighbours, as
        // far as the work limit allows.
        out.sampled = true;
        out.list.push_back({FindingKind::Unknown, a, 0.0, b, false});
        CountedValues counted([&values](double x) { return values(x); }, Terms_PerValue(f));
        const long n = counted.Samples();
        auto x_at = [&](long i) {
            return i == n ? b : a + (b - a) * static_cast<double>(i) / static_cast<double>(n);
        };
        double v0 = counted(x_at(0)), v1 = counted(x_at(1));
        for (long i = 1; i < n && !out.more; ++i) {
            if (counted.Over()) {
                out.cut_short = true;
                // The whole range is undecided already (the first line).
                break;
            }
            const double v2 = counted(x_at(i + 1));
            if ((v1 > v0 && v1 > v2) || (v1 < v0 && v1 < v2)) {
                const FindingKind kind = v1 > v0 ? FindingKind::Maximum : FindingKind::Minimum;
                out.list.push_back({kind, x_at(i), v1, x_at(i), false});
                out.more = out.list.size() > kMaxFindings;
            }
            v0 = v1;
            v1 = v2;
        }
        if (out.more) out.list.resize(kMaxFindings);
        return out;
    }
    const ZeroSearchResult search = Search_DerivativeZeros(iv, values, 1, a, b);
    out.cut_short = search.cut_short;
    for (const SearchedZero& z : search.zeros) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding e;
        e.x = z.x;
        e.x_end = z.x_end;
        if (z.kind == ZeroKind::Unknown) {
            e.kind = FindingKind::Unknown;
            out.list.push_back(e);
            continue;
        }
        if (z.kind == ZeroKind::Interval || z.slope == 0 || z.x < a || z.x > b) continue;
        if ((z.x == a || z.x == b) && !Inside_ByLessThanADouble(iv, z.x == a, z.slope, z.x))
            continue;
        e.kind = z.slope > 0 ? FindingKind::Minimum : FindingKind::Maximum;
        e.y = values.F(z.x);
        e.certified = z.certified;
        out.list.push_back(e);
    }
    Drop_Unvalued(&out);
    std::sort(out.list.begin(), out.list.end(),
              [](const Finding& p, const Finding& q) { return p.x < q.x; });
    return out;
}

double Terms_PerValue(const FormulaOfX& f) {
    double terms = 0.0;
    if (f.root != nullptr) Check_Summations(f.root, &terms);
    return std::max(1.0, terms);
}

namespace {

// f'(x) where the automatic derivative has none to give (x*abs(x) or sqrt(x^4) at 0): the
// right and left difference quotients, each extrapolated to a step of 0 (2 R(h/2) - R(h)
// cancels the error in h), at two steps; they must agree on one finite slope.
bool Slope_FromSides(const PointValues& values, double x, double* slope) {
    const double f0 = values.F(x);
    if (!std::isfinite(f0)) return false;
    // A power of two: x + h and x - h are exact whenever x's digits allow.
    const double h = std::ldexp(1.0, std::ilogb(std::max(1.0, std::fabs(x))) - 20);
    auto right = [&](double step) { return (values.F(x + step) - f0) / step; };
    auto left = [&](double step) { return (f0 - values.F(x - step)) / step; };
    const double r1 = 2 * right(h / 2) - right(h), r2 = 2 * right(h / 4) - right(h / 2);
    const double l1 = 2 * left(h / 2) - left(h), l2 = 2 * left(h / 4) - left(h / 2);
    const double size = std::max({1.0, std::fabs(r2), std::fabs(l2)});
    for (double d : {r1, r2, l1, l2}) {
        if (!std::isfinite(d)) return false;
    }
    const double tolerance = 1e-6 * size;
    if (std::fabs(r1 - r2) > tolerance || std::fabs(l1 - l2) > tolerance ||
        std::fabs(r2 - l2) > tolerance) {
        return false;
    }
    *slope = r2 + (l2 - r2) / 2;
    return true;
}

}  // namespace

std::vector<AreaPoint> Area_Outline(const FormulaOfX& f, const std::vector<double>& samples,
                                    double a, double b) {
    std::vector<AreaPoint> outline;
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (!(lo < hi)) return outline;
    std::vector<AreaPoint> along{{lo, 0.0}};
    for (double x : samples) {
        if (lo < x && x < hi) along.push_back({x, 0.0});
    }
    along.push_back({hi, 0.0});
    std::sort(along.begin() + 1, along.end() - 1,
              [](const AreaPoint& p, const AreaPoint& q) { return p.x < q.x; });
    {
        const PointValues values(f, nullptr, 0.0);  // puts the free variable's cell back
        for (AreaPoint& p : along) p.y = values.F(p.x);
    }
    if (b < a) std::reverse(along.begin(), along.end());
    size_t i = 0;
    while (i < along.size()) {
        if (!std::isfinite(along[i].y)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < along.size() && std::isfinite(along[end].y)) ++end;
        // A lone point encloses nothing.
        if (end - i >= 2) {
            if (!outline.empty()) outline.push_back({NAN, NAN});
            outline.push_back({along[i].x, 0.0});
            outline.insert(outline.end(), along.begin() + static_cast<long>(i),
                           along.begin() + static_cast<long>(end));
            outline.push_back({along[end - 1].x, 0.0});
            outline.push_back({along[i].x, 0.0});
        }
        i = end;
    }
    return outline;
}

std::vector<double> Derivative_At(const FormulaOfX& f, const std::vector<double>& xs) {
    PointValues values(f, nullptr, 0.0);  // puts the free variable's cell back
    const IntervalFormula iv(f.root, f.cell);
    std::vector<double> out(xs.size(), NAN);
    for (size_t i = 0; i < xs.size(); ++i) {
        const IntervalValue v = iv.Evaluate(xs[i], xs[i], 1);
        if (v.defined && v.smooth && std::isfinite(v.lo[1]) && std::isfinite(v.hi[1])) {
            out[i] = v.lo[1] + (v.hi[1] - v.lo[1]) / 2;
        } else if (!iv.Ready() || v.defined) {
            // A corner that may still be smooth, or a formula the balls cannot take.
            double slope = NAN;
            if (Slope_FromSides(values, xs[i], &slope)) out[i] = slope;
        }
    }
    return out;
}

TangentLine Tangent_At(const FormulaOfX& f, double x) {
    TangentLine line;
    const std::vector<double> slope = Derivative_At(f, {x});
    PointValues values(f, nullptr, 0.0);
    const double y = values.F(x);
    if (!std::isfinite(slope[0]) || !std::isfinite(y)) return line;
    line.exists = true;
    line.slope = slope[0];
    line.intercept = y - slope[0] * x;
    // The balls keep a slope below the least double that a far x still multiplies.
    const IntervalFormula iv(f.root, f.cell);
    double lo = 0.0, hi = 0.0;
    if (iv.Intercept_At(x, &lo, &hi)) line.intercept = lo + (hi - lo) / 2;
    return line;
}

Findings Find_DerivativeZeros(const FormulaOfX& f, int order, double a, double b) {
    if (!(a <= b)) std::swap(a, b);
    Findings out;
    const IntervalFormula iv(f.root, f.cell);
    if (!iv.Ready() || order < 1 || order > 2) {
        out.sampled = true;
        out.list.push_back({FindingKind::Unknown, a, 0.0, b, false});
        return out;
    }
    PointValues values(f, nullptr, 0.0);
    const ZeroSearchResult search = Search_DerivativeZeros(iv, values, order, a, b);
    out.cut_short = search.cut_short;
    for (const SearchedZero& z : search.zeros) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding e;
        e.x = z.x;
        e.x_end = z.x_end;
        e.kind = z.kind == ZeroKind::Unknown    ? FindingKind::Unknown
                 : z.kind == ZeroKind::Interval ? FindingKind::Interval
                                                : FindingKind::Root;
        if (e.kind == FindingKind::Root && (z.x < a || z.x > b)) continue;
        e.y = values.F(z.x);
        e.certified = z.certified;
        out.list.push_back(e);
    }
    return out;
}

Findings Find_DefinedParts(const FormulaOfX& f, double a, double b) {
    if (!(a <= b)) std::swap(a, b);
    PointValues values(f, nullptr, 0.0);
    return Defined_Pieces(IntervalFormula(f.root, f.cell), values, a, b);
}
