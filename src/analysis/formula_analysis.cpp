// Roots, extrema, crossings, solutions, derivatives and tangents of an explicit formula (see the
// header). Zeros are isolated by bisection over intervals whose enclosure may hold a zero, and
// each is proved by the interval Newton operator with the derivative's enclosure; what cannot be
// proved is found again among the double evaluator's values and called approximate.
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
#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/summation_guard.h"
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
// The most bits a Taylor model of a box is worked out to, where 128 cannot decide a sign.
constexpr long kMostBits = 2048;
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

// Doubles from lo to hi, both included, counted by their keys.
uint64_t Doubles_Between(double lo, double hi) {
    return static_cast<uint64_t>(Key(hi)) - static_cast<uint64_t>(Key(lo));
}

// Where to cut [lo, hi]: the middle, except on an interval reaching down to 0 (or close to it)
// from one side, cut in the middle of its doubles, so that a pole or the end of a domain at 0
// is reached in some 64 cuts whatever the magnitudes.
double Cut_Point(double lo, double hi) {
    const bool same_side = lo >= 0.0 || hi <= 0.0;
    const double small = std::min(std::fabs(lo), std::fabs(hi));
    const double large = std::max(std::fabs(lo), std::fabs(hi));
    if (same_side && small < large * 0x1p-20) return Between(lo, hi);
    return lo + (hi - lo) / 2;
}

// The zeros of h = f^(d) (d = 0, 1 or 2) on [A, B]. Nothing is dropped: every zero lies in a
// certified enclosure, is given as approximate, or lies in an undecided interval.
class ZeroSearch {
public:
    // value: h's double value; f_value: f's (for extrema, which compare f's values).
    ZeroSearch(const IntervalFormula& iv, int d, std::function<double(double)> value,
               std::function<double(double)> f_value, double a, double b)
        : iv_(iv), d_(d), value_(std::move(value)), f_value_(std::move(f_value)), a_(a), b_(b) {}

    enum class Kind { Point, Interval, Unknown };
    struct Zero {
        double x;
        double x_end;
        Kind kind;
        bool certified;
        int slope;  // the sign of h' across the zero: 1 rising, -1 falling, 0 unknown
    };

    bool Run() {
        // The range is searched in passes, each depth first from left to right down to boxes
        // of a width that shrinks from pass to pass (a box's depth: how many halvings of the
        // range its width is): narrower boxes wait for the next pass. So the work limit is
        // shared along the range: a point that no number of cuts decides keeps only its own
        // neighbourhood undecided, and the rest of the range is searched as finely first.
        struct Pending {
            double lo, hi;
            int depth;
        };
        const int range_exponent = Width_Exponent(a_, b_);
        const auto depth_of = [range_exponent](double lo, double hi) {
            return range_exponent - Width_Exponent(lo, hi);
        };
        constexpr int kFirstDepth = 24;
        constexpr int kDepthStep = 8;
        const long budget = budget_;
        std::vector<Pending> pending{{a_, b_, 0}};
        for (int limit = kFirstDepth; !pending.empty() && !Full(); limit += kDepthStep) {
            std::vector<Pending> deferred;
            std::vector<Pending> stack(pending.rbegin(), pending.rend());
            bool ended = false;
            while (!stack.empty() && !Full()) {
                const Pending box = stack.back();
                if (box.depth > limit) {
                    deferred.push_back(box);
                    stack.pop_back();
                    continue;
                }
                if (--budget_ < 0 || Work_Stopped()) {
                    ended = true;
                    break;
                }
                Work_Done(1.0 - static_cast<double>(budget_) / static_cast<double>(budget));
                stack.pop_back();
                const double lo = box.lo, hi = box.hi;
                const Outcome outcome = Box(lo, hi);
                if (outcome == Outcome::Done) continue;
                const double m = Cut_Point(lo, hi);
                // Down to a few doubles: what the balls cannot decide, the doubles themselves
                // do.
                if (outcome == Outcome::Flat || !(lo < m && m < hi) ||
                    Doubles_Between(lo, hi) <= 4) {
                    Leaf(lo, hi);
                    continue;
                }
                stack.push_back({m, hi, depth_of(m, hi)});
                stack.push_back({lo, m, depth_of(lo, m)});
            }
            Flush();
            if (ended) {
                // What the work limit (or a stop) left unsearched is undecided: the boxes
                // left for a deeper pass, then the stack from its back.
                cut_short = true;
                for (const Pending& box : deferred) Add_Unknown(box.lo, box.hi);
                for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                    Add_Unknown(it->lo, it->hi);
                break;
            }
            pending = std::move(deferred);
        }
        One_LinePerZero();
        return !cut_short;
    }

    bool Full() const { return zeros.size() > kMaxFindings; }

    std::vector<Zero> zeros;
    bool cut_short = false;

private:
    // Flat: h is within the balls' rounding of 0 all over a wide box, which no cut resolves.
    enum class Outcome { Done, Split, Flat };

    Bounds H(const IntervalValue& v) const { return Coefficient(v, d_); }
    Bounds Slope(const IntervalValue& v) const { return Coefficient(v, d_ + 1); }
    static Bounds Coefficient(const IntervalValue& v, int k) {
        return Bounds{v.lo[k], v.hi[k]} * Bounds::Point(kFactorial[k]);
    }
    // h's enclosure is valid when f is defined there (and has its derivative, for d = 1).
    bool Valid(const IntervalValue& v) const { return v.defined && (d_ == 0 || v.smooth); }

    Outcome Box(double lo, double hi) {
        const IntervalValue v = iv_.Evaluate(lo, hi, d_ + 1);
        if (!Valid(v)) {
            // No finite value anywhere here, or (for f itself) values where it is defined that
            // keep away from 0: no zero.
            const IntervalValue v0 = d_ == 0 ? iv_.Evaluate(lo, hi, 0) : v;
            if (v0.nowhere) return Outcome::Done;
            if (d_ == 0 && (v0.defined || v0.partial) && v0.sign[0] != 0) return Outcome::Done;
            return Outcome::Split;
        }
        if (v.sign[d_] != 0) return Outcome::Done;
        Bounds h = H(v);
        // 0 exactly all over the box (the balls say so, not a rounding): a stretch of zeros.
        if (h.lo == 0.0 && h.hi == 0.0) {
            Add_Interval(lo, hi);
            return Outcome::Done;
        }
        const bool slope_known = v.smooth && Slope(v).Finite();
        bool sign_below_doubles = false;
        bool middle_open = false;  // the middle's value has no proved sign
        if (slope_known) {
            // The mean-value form: h(m) + h'(X) (X - m), much tighter on small intervals.
            const double m = lo + (hi - lo) / 2;
            const IntervalValue at = iv_.Evaluate(m, m, d_);
            if (Valid(at) && at.sign[d_] == 0 && Flat(lo, hi)) return Outcome::Flat;
            if (Valid(at)) {
                const Bounds hm = H(at);
                const Bounds mv = hm + Slope(v) * Bounds{Down(lo - m), Up(hi - m)};
                h = {std::max(h.lo, mv.lo), std::min(h.hi, mv.hi)};
                sign_below_doubles = at.sign[d_] != 0 && (hm.lo == 0.0 || hm.hi == 0.0);
                middle_open = at.sign[d_] == 0;
            }
        }
        if (h.lo > 0.0 || h.hi < 0.0) return Outcome::Done;
        // The same form in balls where the middle's sign is lost in doubles (x*x near 0).
        if (sign_below_doubles && Proved(iv_.Taylor_Sign(lo, hi, d_, 1))) return Outcome::Done;
        if (h.lo == 0.0 && h.hi == 0.0) {
            Add_Interval(lo, hi);
            return Outcome::Done;
        }
        if (slope_known && Sign_Of(Slope(v)) != 0) {
            if (Certify(lo, hi, Sign_Of(Slope(v)))) return Outcome::Done;
            // Monotone: more than cuts can only help where the middle itself is open.
            if (!middle_open) return Outcome::Split;
        }
        // Undecided on a box a millionth of the range or less, which cutting alone is slow to
        // decide: a Taylor model, which decides where h is small beside the box (sin(x) - x
        // near 0), with more bits where the balls' rounding is what is left (a level that
        // cancels a constant to the last bits).
        if (slope_known && Narrow(lo, hi) && Taylor_Decides(lo, hi)) return Outcome::Done;
        return Outcome::Split;
    }

    static bool Proved(int sign) { return sign == 1 || sign == -1; }
    bool Narrow(double lo, double hi) const {
        return Width_Exponent(a_, b_) - Width_Exponent(lo, hi) >= 20;
    }
    // The binary exponent of hi - lo (halved first, so that it cannot overflow); a width that
    // rounds to 0 (neighbouring subnormals, a range of one point) counts below every double.
    static int Width_Exponent(double lo, double hi) {
        const double half = hi / 2 - lo / 2;
        return half > 0.0 ? std::ilogb(half) : -1100;
    }

    bool Taylor_Decides(double lo, double hi) {
        const int order = std::min(4, IntervalValue::kMaxOrder - 1 - d_);
        // More bits only where the balls' rounding, not the box's width, left it open.
        for (long bits = kIntervalPrecision; bits <= kMostBits; bits *= 4) {
            // More bits cost more: they count against the work limit as the boxes they are
            // worth, so that a stretch no precision decides (a double root) ends in seconds.
            if (bits > kIntervalPrecision) budget_ -= bits / kIntervalPrecision;
            if (budget_ < 0) return false;
            const int sign = iv_.Taylor_Sign(lo, hi, d_, order, bits);
            if (Proved(sign)) return true;
            if (sign != IntervalFormula::kRoundingLimited) return false;
        }
        return false;
    }

    // The middle's enclosure holds 0: whether every one of a few points across a box of many
    // doubles is as undecided, so that cutting it down to the doubles would only spend the
    // work limit.
    bool Flat(double lo, double hi) {
        if (Doubles_Between(lo, hi) <= 1024) return false;
        for (int k = 1; k < 8; ++k) {
            const double x = lo + (hi - lo) * k / 8;
            // Undecided at every precision up to the most tried: more bits would not help.
            for (long bits = kIntervalPrecision; bits <= kMostBits; bits *= 4) {
                if (bits > kIntervalPrecision) budget_ -= bits / kIntervalPrecision;
                const IntervalValue p = iv_.Evaluate(x, x, d_, bits);
                if (!Valid(p) || p.sign[d_] != 0) return false;
            }
        }
        return true;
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
        for (int i = 0; i < 200 && !Work_Stopped(); ++i) {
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
        // A stop cut the steps short: what they reached is not the zero's double.
        if (!proved || Work_Stopped()) return false;
        double p = Closest(x);
        const double t = Tolerance(p);
        if (x.hi < a_ || x.lo > b_) return true;  // it lies beyond the range
        if (x.lo < a_ || x.hi > b_) {
            // Across an end of the range: whether the zero is inside is not proved.
            if (p < a_ - t || p > b_ + t) return true;
            p = std::min(std::max(p, a_), b_);
            Add({p, p, Kind::Point, false, slope_sign});
            return true;
        }
        Bounds slope;
        const bool certified = x.lo >= p - t && x.hi <= p + t && Monotone(p - t, p + t, &slope);
        Add({p, p, Kind::Point, certified, slope_sign});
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

    // Findings come in ascending x; one found twice at the same double is kept once.
    void Add(const Zero& z) {
        Flush();
        Push(z);
    }
    void Push(Zero z) {
        if (z.x == 0.0) z.x = 0.0;  // no "-0"
        if (!zeros.empty()) {
            Zero& last = zeros.back();
            if (last.kind == Kind::Point && z.kind == Kind::Point &&
                Doubles_Between(std::min(last.x, z.x), std::max(last.x, z.x)) <= 1) {
                if (z.certified && !last.certified) last = z;
                return;
            }
            if (last.kind == z.kind && z.kind != Kind::Point && last.x_end >= z.x &&
                z.x >= last.x) {
                last.x_end = std::max(last.x_end, z.x_end);
                return;
            }
        }
        zeros.push_back(z);
    }

    void Add_Interval(double lo, double hi) {
        if (lo == hi) {
            // A range of one point where h is 0 exactly: that one zero, proved.
            Add({lo, lo, Kind::Point, true, 0});
            return;
        }
        Flush();
        // (Findings of one pass come in ascending x; a later pass's may lie anywhere.)
        if (!zeros.empty() && zeros.back().kind == Kind::Interval && zeros.back().x_end >= lo &&
            zeros.back().x <= lo) {
            zeros.back().x_end = std::max(zeros.back().x_end, hi);
            return;
        }
        // A zero found at its start, or a few doubles before it, is the interval's own end.
        while (!zeros.empty() && zeros.back().kind == Kind::Point && zeros.back().x <= hi &&
               (zeros.back().x >= lo || Doubles_Between(zeros.back().x, lo) <= 8)) {
            lo = std::min(lo, zeros.back().x);
            zeros.pop_back();
        }
        zeros.push_back({lo, hi, Kind::Interval, false, 0});
    }

    void Add_Unknown(double lo, double hi) { Push({lo, hi, Kind::Unknown, false, 0}); }

    // One zero is one line: points found from neighbouring boxes a few doubles apart are one
    // (the proved one, else the one whose value is least), two proved ones stay two; and no
    // undecided interval reaches into the neighbourhood where a proved zero is the only one
    // (its slope's sign is proved there).
    void One_LinePerZero() {
        std::stable_sort(zeros.begin(), zeros.end(),
                         [](const Zero& p, const Zero& q) { return p.x < q.x; });
        std::vector<Zero> points, others;
        for (const Zero& z : zeros) (z.kind == Kind::Point ? points : others).push_back(z);
        std::vector<Zero> kept;
        for (const Zero& z : points) {
            if (!kept.empty()) {
                Zero& last = kept.back();
                const bool near = Doubles_Between(last.x, z.x) <= 16;
                if (near && (z.x == last.x || !(last.certified && z.certified))) {
                    const bool better =
                        z.certified ||
                        (!last.certified && std::fabs(value_(z.x)) < std::fabs(value_(last.x)));
                    if (better) last = z;
                    continue;
                }
            }
            kept.push_back(z);
        }
        std::vector<Zero> out;
        for (Zero u : others) {
            if (u.kind != Kind::Unknown) {
                out.push_back(u);
                continue;
            }
            // What is left of u outside every proved zero's neighbourhood, in pieces.
            bool whole = true;
            for (const Zero& p : kept) {
                if (!p.certified) continue;
                const double t = Tolerance(p.x);
                const double lo = p.x - t, hi = p.x + t;
                if (hi < u.x || lo > u.x_end) continue;
                whole = false;
                if (u.x < lo) out.push_back({u.x, Down(lo), Kind::Unknown, false, 0});
                if (u.x_end <= hi) break;
                u.x = Up(hi);
                whole = true;
            }
            if (whole && u.x <= u.x_end) out.push_back(u);
        }
        // Undecided intervals that overlap are one (none holds a proved zero now), and so are
        // intervals of zeros that meet (found in pieces by different passes).
        std::vector<Zero> merged;
        for (const Zero& u : out) {
            if (!merged.empty() && u.kind != Kind::Point && merged.back().kind == u.kind &&
                merged.back().x_end >= u.x) {
                merged.back().x_end = std::max(merged.back().x_end, u.x_end);
                continue;
            }
            merged.push_back(u);
        }
        merged.insert(merged.end(), kept.begin(), kept.end());
        std::stable_sort(merged.begin(), merged.end(),
                         [](const Zero& p, const Zero& q) { return p.x < q.x; });
        zeros = std::move(merged);
    }

    // Intervals too small to split that may still hold a zero: neighbours gather into one
    // cluster, resolved when the next finding or the end comes.
    void Leaf(double lo, double hi) {
        if (cluster_ && lo <= cluster_hi_) {
            cluster_hi_ = std::max(cluster_hi_, hi);
            return;
        }
        Flush();
        cluster_ = true;
        cluster_lo_ = lo;
        cluster_hi_ = hi;
    }

    // What the balls prove at one double: h's sign (0 where its enclosure holds 0), or that h
    // has no value there (kNone), beside the double evaluator's value.
    static constexpr int kNone = 2;
    struct Sample {
        double x;
        int state;
        double v;
    };
    Sample At(double x) const {
        const IntervalValue p = iv_.Evaluate(x, x, d_);
        return {x, Valid(p) ? p.sign[d_] : kNone, value_(x)};
    }
    bool Continuous(double lo, double hi) const { return iv_.Evaluate(lo, hi, 0).defined; }
    // A pole or a jump proved between two doubles: no zero of f across it.
    bool Broken(double lo, double hi) const {
        const Singularity s = iv_.Between(lo, hi);
        return s == Singularity::Pole || s == Singularity::SignFlip || s == Singularity::Jump;
    }

    // A cluster of leaves, decided double by double when it holds few enough of them;
    // otherwise undecided (or a whole interval of zeros, when every value is 0).
    void Flush() {
        if (!cluster_) return;
        cluster_ = false;
        double lo = cluster_lo_;
        double hi = cluster_hi_;
        // For extrema (and inflections) the signs just outside tell a corner from a kink.
        if (d_ >= 1) {
            lo = std::max(a_, Down(lo));
            hi = std::min(b_, Up(hi));
        }
        constexpr uint64_t kEvery = 1024;
        if (Work_Stopped()) {
            // Stopped, the doubles' values would be cut short too: the cluster is undecided.
            Push({lo, hi, Kind::Unknown, false, 0});
            return;
        }
        if (Doubles_Between(lo, hi) > kEvery) {
            // An interval of zeros only where the balls say 0 exactly (a double value of 0 may
            // be an underflow or a cancellation).
            bool all_zero = d_ == 0 && Continuous(lo, hi);
            for (int j = 0; j <= 64 && all_zero; ++j) {
                const double x = j == 64 ? hi : lo + (hi - lo) * j / 64;
                const IntervalValue p = iv_.Evaluate(x, x, 0);
                all_zero = value_(x) == 0.0 && p.defined && p.lo[0] == 0.0 && p.hi[0] == 0.0;
            }
            if (all_zero) {
                Push({lo, hi, Kind::Interval, false, 0});
            } else {
                Push({lo, hi, Kind::Unknown, false, 0});
            }
            return;
        }
        std::vector<Sample> s;
        for (double x = lo;; x = Up(x)) {
            s.push_back(At(x));
            if (x >= hi) break;
        }
        if (d_ == 0) {
            Roots_Among(s);
        } else {
            Extrema_Among(s);
        }
    }

    bool Inside(double x) const { return x >= a_ && x <= b_; }

    // Whether the balls leave room for a zero of f strictly between neighbouring doubles (a
    // zero that touches 0 there, or the end of a domain): f's enclosure over the two, where
    // it has one, holds 0.
    bool Gap_MayHoldZero(double x0, double x1) const {
        IntervalValue v = iv_.Evaluate(x0, x1, 1);
        if (!v.defined) v = iv_.Evaluate(x0, x1, 0);  // values where defined, at least
        if (v.nowhere || !(v.defined || v.partial)) return false;
        Bounds h{v.lo[0], v.hi[0]};
        if (v.smooth && std::isfinite(v.lo[1]) && std::isfinite(v.hi[1])) {
            const double m = x0 + (x1 - x0) / 2;
            const IntervalValue at = iv_.Evaluate(m, m, 0);
            if (at.defined) {
                const Bounds mv = Bounds{at.lo[0], at.hi[0]} +
                                  Bounds{v.lo[1], v.hi[1]} * Bounds{Down(x0 - m), Up(x1 - m)};
                h = {std::max(h.lo, mv.lo), std::min(h.hi, mv.hi)};
            }
        }
        return v.sign[0] == 0 && h.Holds(0.0);
    }

    // Beside a pole of one sign between x0 and x1: whether f heads from its ends' sign
    // towards the other one as it nears the pole (1/(x-c)^2 - L for a level L beyond its
    // values at the doubles), so that it meets 0 on the way. sign: the ends' proved sign.
    bool Toward_Zero(double x0, double x1, int sign) const {
        // Which way f goes towards the pole from the end x, whose neighbour away from it is
        // `away`: up (1), down (-1), unknown (0). An infinite value is the pole's own sign.
        auto heading = [this](double x, double away) {
            const double v = value_(x), w = value_(away);
            if (std::isinf(v)) return v > 0 ? 1 : -1;
            if (!std::isfinite(v) || !std::isfinite(w) || v == w) return 0;
            return v > w ? 1 : -1;
        };
        const int left = heading(x0, Down(x0)), right = heading(x1, Up(x1));
        return left == 0 || right == 0 || left != sign || right != sign;
    }

    // Zeros of f among neighbouring doubles: a run whose enclosures hold 0 (or with no
    // enclosure but the value 0) is one approximate zero; a change of proved sign between
    // neighbours is one where f is continuous, none across a proved pole, else undecided; and
    // between neighbours of one sign, where the balls leave room for a zero that touches 0, a
    // double whose value is 0 is an approximate zero, else the two are undecided.
    void Roots_Among(const std::vector<Sample>& s) {
        const size_t n = s.size();
        auto zero = [&](size_t k) {
            return s[k].state == 0 || (s[k].state == kNone && s[k].v == 0.0);
        };
        auto proved = [&](size_t k) { return s[k].state == 1 || s[k].state == -1; };
        for (size_t j = 0; j < n;) {
            if (zero(j)) {
                size_t best = j, k = j;
                for (; k < n && zero(k); ++k) {
                    if (std::fabs(s[k].v) < std::fabs(s[best].v)) best = k;
                }
                if (Inside(s[best].x)) Push({s[best].x, s[best].x, Kind::Point, false, 0});
                j = k;
                continue;
            }
            if (j + 1 < n && !zero(j + 1)) {
                const double x0 = s[j].x, x1 = s[j + 1].x;
                if (proved(j) && s[j + 1].state == -s[j].state) {
                    if (Continuous(x0, x1)) {
                        const double at = std::fabs(s[j].v) <= std::fabs(s[j + 1].v) ? x0 : x1;
                        if (Inside(at)) Push({at, at, Kind::Point, false, 0});
                    } else if (!Broken(x0, x1)) {
                        Push({x0, x1, Kind::Unknown, false, 0});
                    }
                } else if (proved(j) && s[j + 1].state == s[j].state &&
                           !iv_.Evaluate(x0, x1, 0).defined && !iv_.Evaluate(x0, x1, 0).partial) {
                    // Across a pole whose sides go off to opposite infinities, one side
                    // meets 0 when both ends have one sign; across one of a single sign, or a
                    // jump, they do not tell; across nothing proved, undecided.
                    const Singularity between = iv_.Between(x0, x1);
                    if (between == Singularity::SignFlip || between == Singularity::None ||
                        (between == Singularity::Pole && Toward_Zero(x0, x1, s[j].state))) {
                        Push({x0, x1, Kind::Unknown, false, 0});
                    }
                } else if (proved(j) != proved(j + 1) &&
                           !std::isfinite(s[proved(j) ? j + 1 : j].v) && !Gap_MayHoldZero(x0, x1)) {
                    // Beside the end of a domain (ln(3x-1) near 1/3): a zero lies between
                    // when f heads from the defined end towards 0 as it nears the other.
                    const size_t defined = proved(j) ? j : j + 1;
                    const double x = s[defined].x;
                    const double away = defined == j ? Down(x) : Up(x);
                    // In the balls' values: the doubles' own may have rounded to the edge.
                    auto ball_value = [this](double at) {
                        const IntervalValue p = iv_.Evaluate(at, at, 0);
                        return p.defined ? p.lo[0] + (p.hi[0] - p.lo[0]) / 2 : NAN;
                    };
                    const double v = ball_value(x), w = ball_value(away);
                    if (std::isfinite(v) && std::isfinite(w) && std::fabs(v) < std::fabs(w) &&
                        iv_.Between(x0, x1) != Singularity::Pole &&
                        iv_.Between(x0, x1) != Singularity::SignFlip) {
                        Push({x0, x1, Kind::Unknown, false, 0});
                    }
                } else if ((proved(j) || proved(j + 1)) && Gap_MayHoldZero(x0, x1)) {
                    const double at = s[j].v == 0.0 ? x0 : s[j + 1].v == 0.0 ? x1 : NAN;
                    if (std::isnan(at)) {
                        Push({x0, x1, Kind::Unknown, false, 0});
                    } else if (Inside(at)) {
                        Push({at, at, Kind::Point, false, 0});
                    }
                }
            }
            ++j;
        }
    }

    // Strict extrema among neighbouring doubles: the slope's proved sign changes across a run
    // of doubles where it is 0, unknown or absent (a corner), with f continuous across.
    void Extrema_Among(const std::vector<Sample>& s) {
        const size_t n = s.size();
        size_t last = n;  // the last double with a proved sign of the slope
        for (size_t j = 0; j < n; ++j) {
            if (s[j].state != 1 && s[j].state != -1) continue;
            if (last < n && s[last].state != s[j].state) {
                const double x0 = s[last].x, x1 = s[j].x;
                bool between = false;  // a double between them where f has a value
                for (size_t k = last + 1; k < j && !between; ++k) {
                    between = std::isfinite(f_value_(s[k].x));
                }
                if (Continuous(x0, x1)) {
                    const bool maximum = s[last].state > 0;
                    size_t best = last;
                    for (size_t k = last + 1; k <= j; ++k) {
                        const double fk = f_value_(s[k].x), fb = f_value_(s[best].x);
                        if (maximum ? fk > fb : fk < fb) best = k;
                    }
                    const double at = s[best].x;
                    if (at > a_ && at < b_) Push({at, at, Kind::Point, false, maximum ? -1 : 1});
                } else if (between && !Broken(x0, x1)) {
                    // A pole or a gap of the domain, with no double in it that has a value,
                    // is no extremum.
                    Push({x0, x1, Kind::Unknown, false, 0});
                }
            }
            last = j;
        }
    }

    const IntervalFormula& iv_;
    int d_;
    std::function<double(double)> value_;
    std::function<double(double)> f_value_;
    double a_, b_;
    long budget_ = Search_Budget(iv_);
    bool cluster_ = false;
    double cluster_lo_ = 0.0, cluster_hi_ = 0.0;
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
    ZeroSearch search(iv, 0, value, value, a, b);
    search.Run();
    Findings out;
    out.cut_short = search.cut_short;
    for (const ZeroSearch::Zero& z : search.zeros) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding f;
        f.kind = z.kind == ZeroSearch::Kind::Interval  ? FindingKind::Interval
                 : z.kind == ZeroSearch::Kind::Unknown ? FindingKind::Unknown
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
struct DerivativeZeros {
    std::vector<ZeroSearch::Zero> zeros;
    bool cut_short = false;
};
DerivativeZeros Search_DerivativeZeros(const IntervalFormula& iv, const PointValues& values,
                                       int order, double a, double b) {
    // The derivative's double value: the midpoint of its enclosure at the point.
    auto derivative = [&iv, order](double x) -> double {
        const IntervalValue v = iv.Evaluate(x, x, order);
        if (!v.defined || !v.smooth || !std::isfinite(v.lo[order]) || !std::isfinite(v.hi[order])) {
            return NAN;
        }
        return (v.lo[order] + (v.hi[order] - v.lo[order]) / 2) * (order == 2 ? 2.0 : 1.0);
    };
    ZeroSearch search(
        iv, order, derivative, [&values](double x) { return values.F(x); }, a, b);
    search.Run();
    return {search.zeros, search.cut_short};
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
    const DerivativeZeros search = Search_DerivativeZeros(iv, values, 1, a, b);
    out.cut_short = search.cut_short;
    for (const ZeroSearch::Zero& z : search.zeros) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding e;
        e.x = z.x;
        e.x_end = z.x_end;
        if (z.kind == ZeroSearch::Kind::Unknown) {
            e.kind = FindingKind::Unknown;
            out.list.push_back(e);
            continue;
        }
        if (z.kind == ZeroSearch::Kind::Interval || z.slope == 0 || z.x < a || z.x > b) continue;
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
    const DerivativeZeros search = Search_DerivativeZeros(iv, values, order, a, b);
    out.cut_short = search.cut_short;
    for (const ZeroSearch::Zero& z : search.zeros) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        Finding e;
        e.x = z.x;
        e.x_end = z.x_end;
        e.kind = z.kind == ZeroSearch::Kind::Unknown    ? FindingKind::Unknown
                 : z.kind == ZeroSearch::Kind::Interval ? FindingKind::Interval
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
