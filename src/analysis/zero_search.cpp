// The search for zeros over the interval form (see the header): bisection over intervals whose
// enclosure may hold a zero, each zero proved by the interval Newton operator with the
// derivative's enclosure, Taylor models at raised precision where the balls are too wide, and
// what cannot be proved found again among the double evaluator's values.
#include "analysis/zero_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "analysis/bounds.h"
#include "analysis/work_control.h"
#include "formula/interval_formula.h"

namespace {

// Summation terms the search may go through in all: a long summation gets fewer boxes, so
// that an analysis takes seconds, not minutes (the limit is then said).
constexpr double kTermBudget = 1e6;

long Search_Budget(const IntervalFormula& iv) {
    const double boxes = kTermBudget / std::max(1.0, iv.Terms());
    return std::clamp(static_cast<long>(std::min(boxes, 1e12)), 100L, kSearchBudget);
}
// The most bits a Taylor model of a box is worked out to, where 128 cannot decide a sign.
constexpr long kMostBits = 2048;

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

int Sign_Of(Bounds b) {
    if (b.lo > 0.0) return 1;
    if (b.hi < 0.0) return -1;
    return 0;
}

const double kFactorial[] = {1.0, 1.0, 2.0, 6.0};

}  // namespace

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

namespace {

// The search itself (see the header); Run fills zeros.
class ZeroSearch {
public:
    using Zero = SearchedZero;
    using Kind = ZeroKind;
    // value: h's double value; f_value: f's (for extrema, which compare f's values).
    ZeroSearch(const IntervalFormula& iv, int d, std::function<double(double)> value,
               std::function<double(double)> f_value, double a, double b, std::size_t most)
        : iv_(iv),
          d_(d),
          value_(std::move(value)),
          f_value_(std::move(f_value)),
          a_(a),
          b_(b),
          most_(most) {}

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

    bool Full() const { return zeros.size() > most_; }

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
    std::size_t most_;
    long budget_ = Search_Budget(iv_);
    bool cluster_ = false;
    double cluster_lo_ = 0.0, cluster_hi_ = 0.0;
};

}  // namespace

ZeroSearchResult Search_Zeros(const IntervalFormula& iv, int d, std::function<double(double)> value,
                              std::function<double(double)> f_value, double a, double b,
                              std::size_t most) {
    ZeroSearch search(iv, d, std::move(value), std::move(f_value), a, b, most);
    search.Run();
    return {std::move(search.zeros), search.cut_short};
}
