// Zeros of f1 = f2 = 0 in a box of (u, v) (see the header).
#include "analysis/plane_search.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "analysis/work_control.h"

PlaneSystem::PlaneSystem(const CompForm* f1, const CompForm* f2, const double* u, const double* v)
    : fu_{IntervalFormula(f1, u, v), IntervalFormula(f2, u, v)},
      fv_{IntervalFormula(f1, v, u), IntervalFormula(f2, v, u)} {}
bool PlaneSystem::Ready() const {
    return fu_[0].Ready() && fu_[1].Ready() && fv_[0].Ready() && fv_[1].Ready();
}
double PlaneSystem::Terms() const { return std::max(1.0, fu_[0].Terms() + fu_[1].Terms()); }
int PlaneSystem::Look(const Plane& b, Bounds value[2], Bounds jac[2][2], bool* smooth) const {
    *smooth = true;
    for (int i = 0; i < 2; ++i) {
        const IntervalValue a = fu_[i].Evaluate2(b.u.lo, b.u.hi, b.v.lo, b.v.hi, 1);
        if (a.nowhere) return 1;
        if (!a.defined) {
            // Without a slope (the end of a domain, sqrt at 0), the values where fi is
            // defined may still keep away from 0.
            *smooth = false;
            const IntervalValue v = fu_[i].Evaluate2(b.u.lo, b.u.hi, b.v.lo, b.v.hi, 0);
            if (v.nowhere) return 1;
            if ((v.defined || v.partial) && (v.lo[0] > 0.0 || v.hi[0] < 0.0)) return 1;
            continue;
        }
        if (a.lo[0] > 0.0 || a.hi[0] < 0.0) return 1;
        value[i] = {a.lo[0], a.hi[0]};
        jac[i][0] = {a.lo[1], a.hi[1]};
        if (!a.smooth) *smooth = false;
    }
    if (!*smooth) return 0;
    for (int i = 0; i < 2; ++i) {
        const IntervalValue a = fv_[i].Evaluate2(b.v.lo, b.v.hi, b.u.lo, b.u.hi, 1);
        if (!a.defined || !a.smooth) {
            *smooth = false;
            return 0;
        }
        jac[i][1] = {a.lo[1], a.hi[1]};
    }
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (!jac[i][j].Finite()) *smooth = false;
        }
    }
    return 0;
}
bool PlaneSystem::At(double u, double v, Bounds value[2]) const {
    for (int i = 0; i < 2; ++i) {
        const IntervalValue a = fu_[i].Evaluate2(u, u, v, v, 0);
        if (!a.defined) return false;
        value[i] = {a.lo[0], a.hi[0]};
    }
    return value[0].Finite() && value[1].Finite();
}
bool PlaneSystem::Krawczyk(const Plane& b, const Bounds jac[2][2], Plane* k) const {
    const double mu = Mid(b.u), mv = Mid(b.v);
    Bounds fm[2];
    if (!At(mu, mv, fm)) return false;
    const double a = Mid(jac[0][0]), bb = Mid(jac[0][1]), c = Mid(jac[1][0]), d = Mid(jac[1][1]);
    const double det = a * d - bb * c;
    if (!std::isfinite(det) || det == 0.0) return false;
    const double y[2][2] = {{d / det, -bb / det}, {-c / det, a / det}};
    if (!std::isfinite(y[0][0]) || !std::isfinite(y[0][1]) || !std::isfinite(y[1][0]) ||
        !std::isfinite(y[1][1]))
        return false;
    const Bounds du = b.u - Bounds::Point(mu), dv = b.v - Bounds::Point(mv);
    Bounds out[2];
    for (int i = 0; i < 2; ++i) {
        const Bounds yi0 = Bounds::Point(y[i][0]), yi1 = Bounds::Point(y[i][1]);
        const Bounds step = yi0 * fm[0] + yi1 * fm[1];
        // Row i of I - Y J.
        const Bounds r0 = Bounds::Point(i == 0 ? 1.0 : 0.0) - (yi0 * jac[0][0] + yi1 * jac[1][0]);
        const Bounds r1 = Bounds::Point(i == 1 ? 1.0 : 0.0) - (yi0 * jac[0][1] + yi1 * jac[1][1]);
        out[i] = Bounds::Point(i == 0 ? mu : mv) - step + r0 * du + r1 * dv;
        if (!out[i].Finite()) return false;
    }
    k->u = out[0];
    k->v = out[1];
    return true;
}

namespace {

// The most boxes one search looks at, and the relative width below which a box is left
// undecided (a tangency, or curves closer than the balls can tell apart).
constexpr long kBoxBudget = 400000;
constexpr double kLeastWidth = 1e-9;

bool Small(Bounds b) {
    return b.Width() <= kLeastWidth * std::max(1.0, std::max(std::fabs(b.lo), std::fabs(b.hi)));
}

// Boxes that meet become their hull, until no two hulls meet.
std::vector<Plane> Hulls_Merged(const std::vector<Plane>& boxes) {
    std::vector<Plane> out;
    for (const Plane& b : boxes) {
        Plane hull = b;
        bool grew = true;
        while (grew) {
            grew = false;
            for (size_t i = 0; i < out.size(); ++i) {
                if (Meet(out[i].u, hull.u) && Meet(out[i].v, hull.v)) {
                    hull.u = Hull(hull.u, out[i].u);
                    hull.v = Hull(hull.v, out[i].v);
                    out.erase(out.begin() + static_cast<long>(i));
                    grew = true;
                    break;
                }
            }
        }
        out.push_back(hull);
    }
    return out;
}

// Undecided boxes that touch become one. There may be a few hundred thousand of them when the
// work limit comes: those that touch are joined first by a sweep along the axis over which
// they spread most (a strip along a pole's line, a diagonal), then their hulls are merged.
std::vector<Plane> Merged(const std::vector<Plane>& boxes) {
    const size_t n = boxes.size();
    if (n < 2) return boxes;
    Bounds hu = boxes[0].u, hv = boxes[0].v;
    double su = 0.0, sv = 0.0;
    for (const Plane& b : boxes) {
        hu = Hull(hu, b.u);
        hv = Hull(hv, b.v);
        su += b.u.Width();
        sv += b.v.Width();
    }
    const bool along_u = hu.Width() * sv >= hv.Width() * su;
    const auto along = [along_u](const Plane& p) { return along_u ? p.u : p.v; };
    const auto across = [along_u](const Plane& p) { return along_u ? p.v : p.u; };
    std::vector<size_t> order(n), parent(n);
    for (size_t i = 0; i < n; ++i) order[i] = parent[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return along(boxes[a]).lo < along(boxes[b]).lo; });
    const auto root = [&parent](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<size_t> active;
    for (size_t i : order) {
        const double start = along(boxes[i]).lo;
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](size_t j) { return along(boxes[j]).hi < start; }),
                     active.end());
        for (size_t j : active) {
            if (Meet(across(boxes[j]), across(boxes[i]))) parent[root(i)] = root(j);
        }
        active.push_back(i);
    }
    std::vector<Plane> hulls;
    std::vector<long> slot(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const size_t r = root(i);
        if (slot[r] < 0) {
            slot[r] = static_cast<long>(hulls.size());
            hulls.push_back(boxes[i]);
        } else {
            Plane& h = hulls[static_cast<size_t>(slot[r])];
            h.u = Hull(h.u, boxes[i].u);
            h.v = Hull(h.v, boxes[i].v);
        }
    }
    return Hulls_Merged(hulls);
}

// Narrows a proved zero's box by the operator while that shrinks it.
void Narrow_Zero(const PlaneSystem& system, PlaneZero* z) {
    z->box.u = Cap(z->box.u, z->proved.u);
    z->box.v = Cap(z->box.v, z->proved.v);
    for (int step = 0; step < 40; ++step) {
        Bounds value[2], jac[2][2];
        bool smooth = false;
        Plane next;
        system.Look(z->box, value, jac, &smooth);
        if (!smooth || !system.Krawczyk(z->box, jac, &next)) break;
        next.u = Cap(next.u, z->box.u);
        next.v = Cap(next.v, z->box.v);
        if (next.u.lo > next.u.hi || next.v.lo > next.v.hi) break;
        if (next.u.Width() >= z->box.u.Width() && next.v.Width() >= z->box.v.Width()) break;
        z->box = next;
    }
}

// A zero on or beside b's edge is never inside the operator's image of b: b widened by a
// tenth on every side may prove it.
bool Proved_Widened(const PlaneSystem& system, const Plane& b, PlaneZero* z) {
    const auto widen = [](Bounds x) {
        const double w = x.Width() / 10 + 1e-300;
        return Bounds{Down(x.lo - w), Up(x.hi + w)};
    };
    const Plane wide{widen(b.u), widen(b.v)};
    Bounds value[2], jac[2][2];
    bool smooth = false;
    Plane k;
    if (system.Look(wide, value, jac, &smooth) == 1 || !smooth || !system.Krawczyk(wide, jac, &k) ||
        !Inside(k.u, wide.u) || !Inside(k.v, wide.v)) {
        return false;
    }
    z->proved = wide;
    z->box = k;
    return true;
}

}  // namespace

PlaneSearch Search_Plane(const PlaneSystem& system, const Plane& whole) {
    PlaneSearch out;
    out.whole = whole;
    if (!system.Ready()) {
        out.undecided.push_back(whole);
        return out;
    }
    // Widest boxes first: when the work limit comes, what is left undecided is where the
    // search was stuck (a pole's line, a tangency), not the boxes it had not reached yet.
    std::deque<Plane> stack{whole};
    std::vector<Plane> undecided;
    long budget =
        std::clamp(static_cast<long>(std::min(4e7 / system.Terms(), 1e12)), 100L, kBoxBudget);
    while (!stack.empty()) {
        Plane b = stack.front();
        stack.pop_front();
        if (--budget < 0 || Work_Stopped()) {
            out.cut_short = true;
            undecided.push_back(b);
            undecided.insert(undecided.end(), stack.begin(), stack.end());
            break;
        }
        Bounds value[2], jac[2][2];
        bool smooth = false;
        if (system.Look(b, value, jac, &smooth) == 1) continue;
        if (smooth) {
            Plane k;
            if (system.Krawczyk(b, jac, &k)) {
                if (!Meet(k.u, b.u) || !Meet(k.v, b.v)) continue;  // no zero in b
                PlaneZero z;
                if (Inside(k.u, b.u) && Inside(k.v, b.v)) {
                    z.proved = b;
                    z.box = k;
                } else if (!Proved_Widened(system, b, &z)) {
                    // Every zero of b lies in k too.
                    b.u = Cap(b.u, k.u);
                    b.v = Cap(b.v, k.v);
                    z.proved.u.lo = 1.0;  // none
                    z.proved.u.hi = 0.0;
                }
                if (z.proved.u.lo <= z.proved.u.hi) {
                    // Exactly one zero in z.proved, and it lies in z.box: narrowed while that
                    // shrinks it. A zero proved in a widened box is b's only possible one.
                    Narrow_Zero(system, &z);
                    if (Meet(z.box.u, whole.u) && Meet(z.box.v, whole.v)) {
                        // Beyond the ranges' edge, or not proved within them.
                        z.certified = Inside(z.box.u, Bounds{Down(whole.u.lo), Up(whole.u.hi)}) &&
                                      Inside(z.box.v, Bounds{Down(whole.v.lo), Up(whole.v.hi)});
                        out.zeros.push_back(z);
                    }
                    continue;
                }
            }
        }
        if (Small(b.u) && Small(b.v)) {
            undecided.push_back(b);
            continue;
        }
        const double wu = b.u.Width() / std::max(1.0, std::fabs(Mid(b.u)));
        const double wv = b.v.Width() / std::max(1.0, std::fabs(Mid(b.v)));
        Plane one = b, two = b;
        // Cut a little off the middle: crossings at the middle of a range are common, and one
        // on an edge is proved only in a widened box.
        const auto cut = [](Bounds x) { return x.lo + x.Width() * 0.4921875; };
        if (wu >= wv && !Small(b.u)) {
            const double m = cut(b.u);
            one.u.hi = m;
            two.u.lo = m;
        } else {
            const double m = cut(b.v);
            one.v.hi = m;
            two.v.lo = m;
        }
        stack.push_back(two);
        stack.push_back(one);
    }
    out.undecided = Merged(undecided);
    // A zero on the edge two boxes share may be proved in both: the same zero when one's
    // narrowed box lies in the other's proving box.
    std::vector<PlaneZero> kept;
    for (const PlaneZero& z : out.zeros) {
        bool same = false;
        for (PlaneZero& k : kept) {
            if (!Meet(k.box.u, z.box.u) || !Meet(k.box.v, z.box.v)) continue;
            const bool contained = k.proved.u.lo <= z.box.u.lo && z.box.u.hi <= k.proved.u.hi &&
                                   k.proved.v.lo <= z.box.v.lo && z.box.v.hi <= k.proved.v.hi;
            if (!contained) k.certified = false;
            k.box.u = Hull(k.box.u, z.box.u);
            k.box.v = Hull(k.box.v, z.box.v);
            same = true;
            break;
        }
        if (!same) kept.push_back(z);
    }
    out.zeros = std::move(kept);
    return out;
}
