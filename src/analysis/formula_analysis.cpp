// Roots, extrema, crossings, solutions, derivatives and tangents of an explicit formula (see the
// header). Zeros are isolated by bisection over intervals whose enclosure may hold a zero, and
// each is proved by the interval Newton operator with the derivative's enclosure; what cannot be
// proved is found again among the double evaluator's values and called approximate.
#include "analysis/formula_analysis.h"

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
#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/usr_func.h"

namespace {

// The most intervals one search looks at: a formula whose enclosures never settle stops here.
constexpr long kSearchBudget = 2000000;
// Summation terms the search may go through in all: a long summation gets fewer boxes, so
// that an analysis takes seconds, not minutes (the limit is then said).
constexpr double kTermBudget = 1e6;

long Search_Budget(const IntervalFormula& iv) {
    const double boxes = kTermBudget / std::max(1.0, iv.Terms());
    return std::clamp(static_cast<long>(std::min(boxes, 1e12)), 100L, kSearchBudget);
}
// Samples of the double evaluator when the interval form cannot take the formula.
constexpr long kFallbackSamples = 20000;

double Tolerance(double x) { return 1e-13 * std::max(1.0, std::fabs(x)); }

// The doubles in the order of their values as integers: halving the distance between two keys
// reaches neighbouring doubles in at most 64 steps, whatever their magnitudes.
int64_t Key(double x) {
    int64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits;
}
double Of_Key(int64_t key) {
    const int64_t bits = key < 0 ? std::numeric_limits<int64_t>::min() - key : key;
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}
// A double strictly between lo and hi, halving their distance in keys; lo or hi when they are
// neighbours.
double Between(double lo, double hi) {
    // In unsigned arithmetic the distance of the two keys cannot overflow.
    const auto a = static_cast<uint64_t>(Key(lo));
    const auto b = static_cast<uint64_t>(Key(hi));
    return Of_Key(static_cast<int64_t>(a + (b - a) / 2));
}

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

int Sign_Of(Bounds b) {
    if (b.lo > 0.0) return 1;
    if (b.hi < 0.0) return -1;
    return 0;
}

const double kFactorial[] = {1.0, 1.0, 2.0, 6.0};

// The zeros of h = f^(d) (d = 0 or 1) on [A, B].
class ZeroSearch {
public:
    ZeroSearch(const IntervalFormula& iv, int d, std::function<double(double)> value, double a,
               double b)
        : iv_(iv),
          d_(d),
          value_(std::move(value)),
          a_(a),
          b_(b),
          // Never wider than a thousandth: on a wide range a coarser width would hold a pole
          // and a zero of tan(x) in one leaf, and a cluster reports one zero at the most.
          coarse_(std::min((b / 2 - a / 2) * 0x1p-15, 0x1p-10)) {}

    struct Zero {
        double x;
        double x_end;
        bool interval;
        bool certified;
        int slope;  // the sign of h' across the zero: 1 rising, -1 falling, 0 unknown
    };

    bool Run() {
        std::vector<std::pair<double, double>> stack{{a_, b_}};
        while (!stack.empty() && !Full()) {
            const auto [lo, hi] = stack.back();
            stack.pop_back();
            if (--budget_ < 0) {
                cut_short = true;
                break;
            }
            bool undefined = false;
            switch (Box(lo, hi, &undefined)) {
                case Outcome::Done: continue;
                case Outcome::Split: break;
            }
            const double m = lo + (hi - lo) / 2;
            // Where the enclosure cannot even say f is defined (beside a pole, outside the
            // domain) the double values decide below a coarser width.
            const bool tiny = hi - lo <= 1e-12 * std::max(1.0, std::fabs(m)) || m <= lo ||
                              m >= hi || (undefined && hi - lo <= coarse_);
            if (tiny) {
                Leaf(lo, hi);
                continue;
            }
            stack.emplace_back(m, hi);
            stack.emplace_back(lo, m);
        }
        Flush();
        return !cut_short;
    }

    bool Full() const { return zeros.size() > kMaxFindings; }

    std::vector<Zero> zeros;
    bool cut_short = false;

private:
    enum class Outcome { Done, Split };

    Bounds H(const IntervalValue& v) const { return Coefficient(v, d_); }
    Bounds Slope(const IntervalValue& v) const { return Coefficient(v, d_ + 1); }
    static Bounds Coefficient(const IntervalValue& v, int k) {
        return Bounds{v.lo[k], v.hi[k]} * Bounds::Point(kFactorial[k]);
    }
    // h's enclosure is valid when f is defined there (and has its derivative, for d = 1).
    bool Valid(const IntervalValue& v) const { return v.defined && (d_ == 0 || v.smooth); }

    Outcome Box(double lo, double hi, bool* undefined) {
        const IntervalValue v = iv_.Evaluate(lo, hi, d_ + 1);
        if (!Valid(v)) {
            *undefined = true;
            return Outcome::Split;
        }
        Bounds h = H(v);
        const bool slope_known = v.smooth && Slope(v).Finite();
        if (slope_known) {
            // The mean-value form: h(m) + h'(X) (X - m), much tighter on small intervals.
            const double m = lo + (hi - lo) / 2;
            const IntervalValue at = iv_.Evaluate(m, m, d_);
            if (Valid(at)) {
                const Bounds mv = H(at) + Slope(v) * Bounds{Down(lo - m), Up(hi - m)};
                h = {std::max(h.lo, mv.lo), std::min(h.hi, mv.hi)};
            }
        }
        if (h.lo > 0.0 || h.hi < 0.0) return Outcome::Done;
        if (h.lo == 0.0 && h.hi == 0.0) {
            Add_Interval(lo, hi);
            return Outcome::Done;
        }
        if (slope_known && Sign_Of(Slope(v)) != 0) {
            return Certify(lo, hi, Sign_Of(Slope(v))) ? Outcome::Done : Outcome::Split;
        }
        return Outcome::Split;
    }

    // h at a point, when f is defined and differentiable enough there.
    bool H_At(double x, Bounds* h) const {
        const IntervalValue v = iv_.Evaluate(x, x, d_);
        if (!Valid(v)) return false;
        *h = H(v);
        return h->Finite();
    }
    // h' over [lo, hi], when its sign is fixed there.
    bool Monotone(double lo, double hi, Bounds* slope) const {
        const IntervalValue v = iv_.Evaluate(lo, hi, d_ + 1);
        if (!v.defined || !v.smooth) return false;
        *slope = Slope(v);
        return slope->Finite() && Sign_Of(*slope) != 0;
    }

    // h is monotone on [lo, hi]: find its zero there, if any, and prove it. False when the
    // interval must be split.
    bool Certify(double lo, double hi, int slope_sign) {
        Bounds at_lo, at_hi;
        if (!H_At(lo, &at_lo) || !H_At(hi, &at_hi)) return false;
        const int s_lo = Sign_Of(at_lo);
        const int s_hi = Sign_Of(at_hi);
        if (s_lo != 0 && s_lo == s_hi) return true;  // monotone without a change of sign
        bool proved = s_lo != 0 && s_hi != 0;        // opposite signs at the ends
        Bounds x{lo, hi};
        if (!proved) {
            // A zero at an end (or too close to tell): look on a wider interval around it.
            const double w = (hi - lo) / 4;
            x = {lo - w, hi + w};
            Bounds slope;
            if (!Monotone(x.lo, x.hi, &slope)) return false;
        }
        for (int i = 0; i < 200; ++i) {
            const double m = x.lo + (x.hi - x.lo) / 2;
            Bounds hm, slope;
            if (!H_At(m, &hm) || !Monotone(x.lo, x.hi, &slope)) break;
            const Bounds n = Bounds::Point(m) - hm / slope;
            const Bounds next{std::max(x.lo, n.lo), std::min(x.hi, n.hi)};
            if (next.lo > next.hi) {
                if (proved) break;  // only rounding can do this: keep what was proved
                return true;        // no zero in x
            }
            if (n.lo > x.lo && n.hi < x.hi) proved = true;
            const bool progress = next.lo != x.lo || next.hi != x.hi;
            x = next;
            if (!progress) break;
        }
        if (!proved) return false;
        double p = Closest(x);
        const double t = Tolerance(p);
        if (p < a_ - t || p > b_ + t) return true;  // it lies beyond the range
        p = std::min(std::max(p, a_), b_);
        Bounds slope;
        const bool certified = x.lo >= p - t && x.hi <= p + t && Monotone(p - t, p + t, &slope);
        Add({p, p, false, certified, slope_sign});
        return true;
    }

    // The double in x where |h| is least (0 when x holds it).
    double Closest(Bounds x) const {
        if (x.Holds(0.0)) return 0.0;
        double best = x.lo + (x.hi - x.lo) / 2;
        double best_size = HUGE_VAL;
        int steps = 0;
        for (double c = x.lo; c <= x.hi && steps < 16; c = Up(c), ++steps) {
            Bounds h;
            if (!H_At(c, &h)) continue;
            const double size = std::max(std::fabs(h.lo), std::fabs(h.hi));
            if (size < best_size) {
                best_size = size;
                best = c;
            }
        }
        return best;
    }

    void Add(const Zero& z) {
        Flush();
        if (!zeros.empty()) {
            const Zero& last = zeros.back();
            const double near = std::max(Tolerance(z.x), 1e-12 * std::max(1.0, std::fabs(z.x)));
            if (!last.interval && std::fabs(last.x - z.x) <= near) {
                if (z.certified && !last.certified) zeros.back() = z;
                return;
            }
        }
        zeros.push_back(z);
    }

    void Add_Interval(double lo, double hi) {
        Flush();
        if (!zeros.empty() && zeros.back().interval && zeros.back().x_end == lo) {
            zeros.back().x_end = hi;
            return;
        }
        // A zero found at or just before its start is the interval's own end.
        const double near = 2 * leaf_width_ + 1e-12 * std::max(1.0, std::fabs(lo));
        while (!zeros.empty() && !zeros.back().interval && zeros.back().x >= lo - near) {
            lo = std::min(lo, zeros.back().x);
            zeros.pop_back();
        }
        zeros.push_back({lo, hi, true, false, 0});
    }

    // Intervals too small to split that may still hold a zero: neighbours gather into one
    // cluster, resolved when the next finding or the end comes.
    void Leaf(double lo, double hi) {
        leaf_width_ = hi - lo;
        if (cluster_ && lo <= cluster_hi_) {
            cluster_hi_ = std::max(cluster_hi_, hi);
            return;
        }
        Flush();
        cluster_ = true;
        cluster_lo_ = lo;
        cluster_hi_ = hi;
    }

    // A cluster's zero among the double values: a value 0, a change of sign (bisected to
    // neighbouring doubles) or, for f itself, the smallest |f| where f touches 0.
    void Flush() {
        if (!cluster_) return;
        cluster_ = false;
        const double lo = cluster_lo_;
        const double hi = cluster_hi_;
        // Sixteen samples a leaf, up to a thousand.
        const double leaves = (hi - lo) / std::max(leaf_width_, 1e-300);
        const int kSamples = static_cast<int>(std::min(1024.0, std::max(16.0, 16.0 * leaves)));
        std::vector<double> xs(static_cast<size_t>(kSamples) + 1);
        std::vector<double> vs(xs.size());
        for (int j = 0; j <= kSamples; ++j) {
            xs[j] = j == kSamples ? hi : lo + (hi - lo) * j / kSamples;
            vs[j] = value_(xs[j]);
        }
        const bool continuous = iv_.Evaluate(lo, hi, 0).defined;
        int before = 0, after = 0;  // the signs on either side, for extrema
        for (int j = 0; j <= kSamples; ++j) {
            if (before == 0 && std::isfinite(vs[j]) && vs[j] != 0.0) before = vs[j] > 0 ? 1 : -1;
        }
        for (int j = kSamples; j >= 0; --j) {
            if (after == 0 && std::isfinite(vs[j]) && vs[j] != 0.0) after = vs[j] > 0 ? 1 : -1;
        }
        const int slope = before != 0 && after != 0 && before != after ? after : 0;
        double found = NAN;
        for (int j = 0; j <= kSamples && std::isnan(found); ++j) {
            if (vs[j] == 0.0) found = xs[j];
        }
        for (int j = 0; j < kSamples && std::isnan(found); ++j) {
            if (std::isfinite(vs[j]) && std::isfinite(vs[j + 1]) && vs[j] * vs[j + 1] < 0.0) {
                found = Bisect(xs[j], xs[j + 1], vs[j]);
            }
        }
        // The edge of the domain, where f may be 0 (sqrt(x) at 0).
        for (int j = 0; j < kSamples && std::isnan(found) && d_ == 0; ++j) {
            if (std::isnan(vs[j]) == std::isnan(vs[j + 1])) continue;
            const double edge = Edge(xs[j], xs[j + 1], std::isnan(vs[j]));
            if (value_(edge) == 0.0) found = edge;
        }
        if (d_ == 1) {
            // An extremum needs f continuous and a change in the sign of its slope.
            if (!continuous || slope == 0) return;
            if (std::isnan(found)) found = lo + (hi - lo) / 2;
        } else if (std::isnan(found) || !continuous) {
            if (!continuous) {
                // Beside a pole or outside the domain: only a value that is 0 counts.
                if (std::isnan(found) || value_(found) != 0.0) return;
            } else {
                double best = HUGE_VAL;
                int at = -1;
                for (int j = 0; j <= kSamples; ++j) {
                    if (std::isfinite(vs[j]) && std::fabs(vs[j]) < best) {
                        best = std::fabs(vs[j]);
                        at = j;
                    }
                }
                if (at < 0) return;
                found = Touch(xs[std::max(at - 1, 0)], xs[std::min(at + 1, kSamples)]);
            }
        }
        const double t = Tolerance(found);
        if (found < a_ - t || found > b_ + t) return;
        zeros.push_back({found, found, false, false, slope});
    }

    // Where |h| is least on [lo, hi] (a zero where h touches 0): golden sections, then the
    // shortest decimal near it that does as well.
    double Touch(double lo, double hi) const {
        auto size = [this](double x) {
            const double v = value_(x);
            return std::isfinite(v) ? std::fabs(v) : HUGE_VAL;
        };
        const double r = 0.6180339887498949;
        double c = hi - r * (hi - lo), d = lo + r * (hi - lo);
        for (int i = 0; i < 200 && c < d; ++i) {
            if (size(c) <= size(d)) {
                hi = d;
            } else {
                lo = c;
            }
            c = hi - r * (hi - lo);
            d = lo + r * (hi - lo);
        }
        double best = lo + (hi - lo) / 2;
        double best_size = size(best);
        for (int digits = 1; digits <= 17 && best_size > 0.0; ++digits) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*g", digits, best);
            const double shorter = std::strtod(text, nullptr);
            if (size(shorter) <= best_size && std::fabs(shorter - best) <= Tolerance(best) * 1e3) {
                best = shorter;
                best_size = size(shorter);
            }
        }
        return best;
    }

    // The defined end of the boundary between values and no values in [lo, hi].
    double Edge(double lo, double hi, bool undefined_first) const {
        for (int i = 0; i < 70; ++i) {
            const double m = Between(lo, hi);
            if (m <= lo || m >= hi) break;
            if (std::isnan(value_(m)) == undefined_first) {
                lo = m;
            } else {
                hi = m;
            }
        }
        return undefined_first ? hi : lo;
    }

    double Bisect(double lo, double hi, double v_lo) const {
        for (int i = 0; i < 70; ++i) {
            const double m = Between(lo, hi);
            if (m <= lo || m >= hi) break;
            const double v = value_(m);
            if (v == 0.0) return m;
            if (!std::isfinite(v)) break;
            if ((v < 0) == (v_lo < 0)) {
                lo = m;
                v_lo = v;
            } else {
                hi = m;
            }
        }
        return std::fabs(value_(lo)) <= std::fabs(value_(hi)) ? lo : hi;
    }

    const IntervalFormula& iv_;
    int d_;
    std::function<double(double)> value_;
    double a_, b_;
    double coarse_;
    long budget_ = Search_Budget(iv_);
    bool cluster_ = false;
    double leaf_width_ = 0.0;
    double cluster_lo_ = 0.0, cluster_hi_ = 0.0;
};

// Zeros by the double evaluator alone: changes of sign and values 0 on a fine grid.
Findings Scan_Zeros(const std::function<double(double)>& value, double a, double b,
                    FindingKind kind) {
    Findings out;
    double x_prev = a, v_prev = value(a);
    if (v_prev == 0.0) out.list.push_back({kind, a, 0.0, a, false});
    for (long i = 1; i <= kFallbackSamples && !out.more; ++i) {
        const double x = i == kFallbackSamples ? b
                                               : a + (b - a) * static_cast<double>(i) /
                                                         static_cast<double>(kFallbackSamples);
        const double v = value(x);
        if (v == 0.0) {
            out.list.push_back({kind, x, 0.0, x, false});
        } else if (std::isfinite(v) && std::isfinite(v_prev) && v * v_prev < 0.0) {
            double lo = x_prev, hi = x, vl = v_prev;
            for (int k = 0; k < 200; ++k) {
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
                  double b, FindingKind kind) {
    if (!(a <= b)) std::swap(a, b);
    if (!iv.Ready()) return Scan_Zeros(value, a, b, kind);
    ZeroSearch search(iv, 0, value, a, b);
    search.Run();
    Findings out;
    out.cut_short = search.cut_short;
    for (const ZeroSearch::Zero& z : search.zeros) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding f;
        f.kind = z.interval ? FindingKind::Interval : kind;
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
        iv, [&values](double x) { return values(x); }, a, b, FindingKind::Root);
}

Findings Find_Solutions(const FormulaOfX& f, double level, double a, double b) {
    PointValues values(f, nullptr, level);
    const IntervalFormula iv =
        IntervalFormula::Difference(IntervalFormula(f.root, f.cell), nullptr, level);
    Findings found = Zeros_Of(
        iv, [&values](double x) { return values(x); }, a, b, FindingKind::Solution);
    // f(x) = level there: the value a list shows and a mark stands at.
    for (Finding& finding : found.list) finding.y = level;
    return found;
}

Findings Find_Crossings(const FormulaOfX& f, const FormulaOfX& g, double a, double b) {
    PointValues values(f, &g, 0.0);
    const IntervalFormula fi(f.root, f.cell);
    const IntervalFormula gi(g.root, g.cell);
    const IntervalFormula iv = IntervalFormula::Difference(fi, &gi, 0.0);
    Findings out = Zeros_Of(
        iv, [&values](double x) { return values(x); }, a, b, FindingKind::Crossing);
    for (Finding& c : out.list) c.y = values.F(c.x);
    return out;
}

Findings Find_Extrema(const FormulaOfX& f, double a, double b) {
    if (!(a <= b)) std::swap(a, b);
    PointValues values(f, nullptr, 0.0);
    const IntervalFormula iv(f.root, f.cell);
    Findings out;
    if (!iv.Ready()) {
        // The double evaluator's samples: a strict local extremum among three neighbours.
        const long n = kFallbackSamples;
        auto x_at = [&](long i) {
            return i == n ? b : a + (b - a) * static_cast<double>(i) / static_cast<double>(n);
        };
        double v0 = values(x_at(0)), v1 = values(x_at(1));
        for (long i = 1; i < n && !out.more; ++i) {
            const double v2 = values(x_at(i + 1));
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
    // The slope's double value: the midpoint of its enclosure at the point.
    auto slope = [&iv](double x) -> double {
        const IntervalValue v = iv.Evaluate(x, x, 1);
        if (!v.defined || !v.smooth || !std::isfinite(v.lo[1]) || !std::isfinite(v.hi[1])) {
            return NAN;
        }
        return v.lo[1] + (v.hi[1] - v.lo[1]) / 2;
    };
    ZeroSearch search(iv, 1, slope, a, b);
    search.Run();
    out.cut_short = search.cut_short;
    for (const ZeroSearch::Zero& z : search.zeros) {
        if (z.interval || z.slope == 0 || z.x <= a || z.x >= b) continue;
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding e;
        e.kind = z.slope > 0 ? FindingKind::Minimum : FindingKind::Maximum;
        e.x = z.x;
        e.x_end = z.x;
        e.y = values.F(z.x);
        e.certified = z.certified;
        out.list.push_back(e);
    }
    std::sort(out.list.begin(), out.list.end(),
              [](const Finding& p, const Finding& q) { return p.x < q.x; });
    return out;
}

std::vector<double> Derivative_At(const FormulaOfX& f, const std::vector<double>& xs) {
    PointValues keep(f, nullptr, 0.0);  // puts the free variable's cell back
    const IntervalFormula iv(f.root, f.cell);
    std::vector<double> out(xs.size(), NAN);
    for (size_t i = 0; i < xs.size(); ++i) {
        const IntervalValue v = iv.Evaluate(xs[i], xs[i], 1);
        if (v.defined && v.smooth && std::isfinite(v.lo[1]) && std::isfinite(v.hi[1])) {
            out[i] = v.lo[1] + (v.hi[1] - v.lo[1]) / 2;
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
    return line;
}
