// Questions about curves of every form (see the header), brought down to one dimension where
// they can be: a parametric or polar curve is (x(t), y(t)) and y = f(x) is (t, f(t)), so
// meeting y = c is y(t) - c = 0 in t, its highest and lowest points are extrema of y(t), a
// crossing with an implicit g is g(x(t), y(t)) = 0 in t. The trees are composed at node level
// so that the double evaluator and the balls compute the same function, and the proved
// searches of formula_analysis do the work; each proof in t is carried over to the point.
// What needs two dimensions (two parametric or polar curves in (s, t), two implicit curves, an
// implicit curve's tangents in (x, y)) is searched over boxes, each zero proved alone in its
// box by the Krawczyk operator.
#include "analysis/curve_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "analysis/bounds.h"
#include "analysis/work_control.h"
#include "formula/builtins.h"
#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/operation_codes.h"
#include "formula/usr_func.h"

CompForm* TreeStore::New() {
    nodes_.emplace_back();
    return &nodes_.back();
}

CompForm* TreeStore::Variable(double* cell) {
    CompForm* node = New();
    node->kind = KIND_VARIABLE;
    std::strcpy(node->CompArray, "t");
    node->number_source = cell;
    return node;
}

CompForm* TreeStore::Number(double value) {
    CompForm* node = New();
    node->kind = KIND_NUMBER;
    std::snprintf(node->CompArray, sizeof node->CompArray, "%.17g", value);
    return node;
}

CompForm* TreeStore::Binary(int code, CompForm* a, CompForm* b) {
    CompForm* node = New();
    node->kind = KIND_OPERATOR;
    node->operator_kind = code;
    std::snprintf(node->CompArray, sizeof node->CompArray, "%s", Builtin_Of(code)->name);
    node->left = a;
    node->right = b;
    return node;
}

CompForm* TreeStore::Function(int code, CompForm* a) {
    CompForm* node = New();
    node->kind = KIND_FUNCTION;
    node->operator_kind = code;
    node->argm_num = 1;
    // The table's own name, as a formula writes it.
    std::snprintf(node->CompArray, sizeof node->CompArray, "%s", Builtin_Of(code)->name);
    node->list_fnarg = CFList(1);
    node->list_fnarg.CompList[0] = a;
    return node;
}

CompForm* TreeStore::Substitute(const CompForm* root, const double* cell_a, CompForm* by_a,
                                const double* cell_b, CompForm* by_b) {
    if (root == nullptr) return nullptr;
    if (root->kind == KIND_VARIABLE && root->argm_num != -1 && root->number_source != nullptr) {
        if (root->number_source == cell_a && by_a != nullptr) return by_a;
        if (root->number_source == cell_b && by_b != nullptr) return by_b;
    }
    CompForm* node = New();
    *node = *root;  // a copy starts without a compiled program
    node->left = Substitute(root->left, cell_a, by_a, cell_b, by_b);
    node->right = Substitute(root->right, cell_a, by_a, cell_b, by_b);
    for (int i = 0; i < node->list_fnarg.element_num; ++i) {
        node->list_fnarg.CompList[i] =
            Substitute(root->list_fnarg.CompList[i], cell_a, by_a, cell_b, by_b);
    }
    return node;
}

bool TreeStore::Reads(const CompForm* root, const double* cell) const {
    if (root == nullptr) return false;
    if (root->kind == KIND_VARIABLE && root->argm_num != -1) return root->number_source == cell;
    if (root->kind == KIND_USER_FUNCTION) return true;  // its arguments may read it
    for (int i = 0; i < root->list_fnarg.element_num; ++i) {
        if (Reads(root->list_fnarg.CompList[i], cell)) return true;
    }
    return Reads(root->left, cell) || Reads(root->right, cell);
}

// a * b, with the factors 0 and 1 that derivatives are full of left out.
CompForm* TreeStore::Times(CompForm* a, CompForm* b) {
    auto literal = [](const CompForm* e, const char* text) {
        return e->kind == KIND_NUMBER && std::strcmp(e->CompArray, text) == 0;
    };
    if (literal(a, "0") || literal(b, "0")) return Number(0.0);
    if (literal(a, "1")) return b;
    if (literal(b, "1")) return a;
    return Binary(OP_MULTI, a, b);
}

CompForm* TreeStore::Derivative(const CompForm* root, const double* cell) {
    if (root == nullptr) return nullptr;
    if (!Reads(root, cell)) return Number(0.0);
    if (root->kind == KIND_VARIABLE) return Number(1.0);
    if (root->kind != KIND_OPERATOR && root->kind != KIND_FUNCTION) return nullptr;
    auto* u = const_cast<CompForm*>(root->left);
    auto* v = const_cast<CompForm*>(root->right);
    const int code = root->operator_kind;
    if (code >= OP_PLUS && code <= OP_POWER) {
        CompForm* du = Derivative(u, cell);
        CompForm* dv = Derivative(v, cell);
        if (du == nullptr || dv == nullptr) return nullptr;
        switch (code) {
            case OP_PLUS:
            case OP_MINUS: return Binary(code, du, dv);
            case OP_MULTI: return Binary(OP_PLUS, Times(du, v), Times(u, dv));
            case OP_DIVIDE:
                return Binary(OP_DIVIDE, Binary(OP_MINUS, Times(du, v), Times(u, dv)),
                              Binary(OP_MULTI, v, v));
            default: break;
        }
        if (!Reads(v, cell)) {
            // p u^(p - 1) u', the exponent as the tree computes it (pow's rules for whole p).
            CompForm* lower = Binary(OP_POWER, u, Binary(OP_MINUS, v, Number(1.0)));
            return Times(Times(v, lower), du);
        }
        // u^v (v' ln u + v u' / u)
        return Times(const_cast<CompForm*>(root), Binary(OP_PLUS, Times(dv, Function(OP_LN, u)),
                                                         Binary(OP_DIVIDE, Times(v, du), u)));
    }
    if (code < OP_SIN || code > OP_LOGA || root->list_fnarg.element_num < 1) return nullptr;
    auto* a = root->list_fnarg.CompList[0];
    if (code == OP_LOGA) {
        // log(b, x) = ln x / ln b.
        if (root->list_fnarg.element_num < 2) return nullptr;
        CompForm* ratio =
            Binary(OP_DIVIDE, Function(OP_LN, root->list_fnarg.CompList[1]), Function(OP_LN, a));
        return Derivative(ratio, cell);
    }
    CompForm* da = Derivative(a, cell);
    if (da == nullptr) return nullptr;
    CompForm* one = Number(1.0);
    CompForm* outer = nullptr;  // f'(a)
    switch (code) {
        case OP_SIN: outer = Function(OP_COS, a); break;
        case OP_COS: outer = Binary(OP_MINUS, Number(0.0), Function(OP_SIN, a)); break;
        case OP_TAN: {
            CompForm* c = Function(OP_COS, a);
            outer = Binary(OP_DIVIDE, one, Binary(OP_MULTI, c, c));
            break;
        }
        case OP_EXP: outer = Function(OP_EXP, a); break;
        case OP_LN: outer = Binary(OP_DIVIDE, one, a); break;
        case OP_LOG10:
            outer = Binary(OP_DIVIDE, one, Binary(OP_MULTI, a, Function(OP_LN, Number(10.0))));
            break;
        case OP_ABS: outer = Binary(OP_DIVIDE, a, Function(OP_ABS, a)); break;
        case OP_ASIN:
        case OP_ACOS: {
            CompForm* r = Function(OP_SQRT, Binary(OP_MINUS, one, Binary(OP_MULTI, a, a)));
            outer = Binary(OP_DIVIDE, Number(code == OP_ASIN ? 1.0 : -1.0), r);
            break;
        }
        case OP_ATAN:
            outer = Binary(OP_DIVIDE, one, Binary(OP_PLUS, one, Binary(OP_MULTI, a, a)));
            break;
        case OP_SINH: outer = Function(OP_COSH, a); break;
        case OP_COSH: outer = Function(OP_SINH, a); break;
        case OP_TANH: {
            CompForm* t = Function(OP_TANH, a);
            outer = Binary(OP_MINUS, one, Binary(OP_MULTI, t, t));
            break;
        }
        case OP_SQRT:
            outer = Binary(OP_DIVIDE, one, Binary(OP_MULTI, Number(2.0), Function(OP_SQRT, a)));
            break;
        default: return nullptr;
    }
    return Times(outer, da);
}

namespace {

double Tolerance(double x, double y) { return 1e-13 * std::max({1.0, std::fabs(x), std::fabs(y)}); }

// The double evaluator's value of a tree with cell = v; the cell gets back its value.
double Value_At(const CompForm* root, AscArray<double>* variables, double* cell, double v) {
    if (root == nullptr || variables == nullptr) return NAN;
    const double saved = cell != nullptr ? *cell : 0.0;
    if (cell != nullptr) *cell = v;
    int flag = 1;
    const double out =
        BinTreeFunc(const_cast<CompForm*>(root), &flag, *variables, g_ufunc_list, EmptyArray);
    if (cell != nullptr) *cell = saved;
    return flag == 0 ? NAN : out;
}

// A curve as (x(t), y(t)) over [lo, hi]: y = f(x) is (t, f(t)), a polar curve
// (r(t) cos t, r(t) sin t).
struct Path {
    const CompForm* x = nullptr;
    const CompForm* y = nullptr;
    AscArray<double>* variables = nullptr;
    double* t = nullptr;
    double lo = 0.0, hi = 0.0;
};

bool Path_Of(const Curve& c, TreeStore* store, Path* p) {
    p->variables = c.variables;
    p->t = c.cell;
    p->lo = c.lo;
    p->hi = c.hi;
    switch (c.form) {
        case CurveForm::Explicit:
            p->x = store->Variable(c.cell);
            p->y = c.first;
            return true;
        case CurveForm::Parametric:
            p->x = c.first;
            p->y = c.second;
            return true;
        case CurveForm::Polar: {
            auto* r = const_cast<CompForm*>(c.first);
            p->x = store->Binary(OP_MULTI, r, store->Function(OP_COS, store->Variable(c.cell)));
            p->y = store->Binary(OP_MULTI, r, store->Function(OP_SIN, store->Variable(c.cell)));
            return true;
        }
        case CurveForm::Implicit: return false;
    }
    return false;
}

// The values of the path's coordinates over a t interval, as the balls enclose them.
struct Box {
    Bounds x{-HUGE_VAL, HUGE_VAL};
    Bounds y{-HUGE_VAL, HUGE_VAL};
};

class PathBalls {
public:
    explicit PathBalls(const Path& p) : x_(p.x, p.t), y_(p.y, p.t) {}
    bool Ready() const { return x_.Ready() && y_.Ready(); }
    Box Over(double lo, double hi) const {
        Box b;
        if (!Ready()) return b;
        const IntervalValue vx = x_.Evaluate(lo, hi, 0);
        const IntervalValue vy = y_.Evaluate(lo, hi, 0);
        if (vx.defined) b.x = {vx.lo[0], vx.hi[0]};
        if (vy.defined) b.y = {vy.lo[0], vy.hi[0]};
        return b;
    }

private:
    IntervalFormula x_;
    IntervalFormula y_;
};

// Narrows [lo, hi], known to hold exactly one zero of g^(d) (d = 0 or 1), by the interval
// Newton operator; the zero stays inside. False when g gives no enclosure there.
bool Narrow(const IntervalFormula& g, int d, double* lo, double* hi) {
    for (int step = 0; step < 8 && *lo < *hi; ++step) {
        const double m = *lo + (*hi - *lo) / 2;
        const IntervalValue at = g.Evaluate(m, m, d);
        const IntervalValue over = g.Evaluate(*lo, *hi, d + 1);
        if (!at.defined || !over.defined || !over.smooth) return false;
        // g^(d) and its slope: Taylor coefficient d times d!, d + 1 times (d + 1)!.
        const Bounds value = d == 0 ? Bounds{at.lo[0], at.hi[0]} : Bounds{at.lo[1], at.hi[1]};
        const Bounds slope = d == 0 ? Bounds{over.lo[1], over.hi[1]}
                                    : Bounds{over.lo[2], over.hi[2]} * Bounds::Point(2.0);
        if (!value.Finite() || !slope.Finite() || slope.Holds(0.0)) return false;
        const Bounds step_to = Bounds::Point(m) - value / slope;
        const double new_lo = std::max(*lo, step_to.lo);
        const double new_hi = std::min(*hi, step_to.hi);
        if (new_lo > new_hi) return false;  // no zero: cannot be, the caller proved one
        if (new_lo == *lo && new_hi == *hi) break;
        *lo = new_lo;
        *hi = new_hi;
    }
    return true;
}

// A point found in t, with what was proved about it.
struct PathPoint {
    Finding f;
    Box box;                        // encloses the point (or an unknown piece of the curve)
    double t_lo = 0.0, t_hi = 0.0;  // an Overlap's parameter values
};

bool Within(const Box& b, double x, double y, double tol) {
    return b.x.lo >= x - tol && b.x.hi <= x + tol && b.y.lo >= y - tol && b.y.hi <= y + tol;
}

bool Meets(const Box& b, double x, double y, double tol) {
    return b.x.lo <= x + tol && b.x.hi >= x - tol && b.y.lo <= y + tol && b.y.hi >= y - tol;
}

// Findings in t (zeros of g^(d)) as points of the path, each certified only when its point is
// proved within the tolerance. Each point is of point_kind, except that Maximum keeps the
// finding's own kind (an extremum's maximum or minimum).
std::vector<PathPoint> To_Points(const Findings& in_t, const Path& p, const PathBalls& balls,
                                 const IntervalFormula* g, int d, FindingKind point_kind) {
    std::vector<PathPoint> out;
    for (const Finding& f : in_t.list) {
        PathPoint q;
        if (f.kind == FindingKind::Unknown) {
            q.f.kind = FindingKind::Unknown;
            q.f.plane = true;
            q.box = balls.Over(f.x, f.x_end);
            q.f.x = q.box.x.lo;
            q.f.x_end = q.box.x.hi;
            q.f.y = q.box.y.lo;
            q.f.y_end = q.box.y.hi;
            out.push_back(q);
            continue;
        }
        if (f.kind == FindingKind::Interval) {
            q.f.kind = FindingKind::Overlap;
            q.f.x = Value_At(p.x, p.variables, p.t, f.x);
            q.f.y = Value_At(p.y, p.variables, p.t, f.x);
            q.f.x_end = Value_At(p.x, p.variables, p.t, f.x_end);
            q.f.y_end = Value_At(p.y, p.variables, p.t, f.x_end);
            q.box = balls.Over(f.x, f.x_end);
            q.t_lo = f.x;
            q.t_hi = f.x_end;
            out.push_back(q);
            continue;
        }
        q.f.kind = point_kind == FindingKind::Maximum ? f.kind : point_kind;
        // + 0.0: a point at -0 is printed as 0.
        q.f.x = Value_At(p.x, p.variables, p.t, f.x) + 0.0;
        q.f.y = Value_At(p.y, p.variables, p.t, f.x) + 0.0;
        if (!std::isfinite(q.f.x) || !std::isfinite(q.f.y)) continue;
        const double tol = Tolerance(q.f.x, q.f.y);
        q.box.x = {q.f.x, q.f.x};
        q.box.y = {q.f.y, q.f.y};
        if (f.certified && g != nullptr && balls.Ready()) {
            // Exactly one zero within 1e-13 max(1, |t|) of t, and inside the range.
            const double tol_t = 1e-13 * std::max(1.0, std::fabs(f.x));
            double lo = std::max(p.lo, f.x - tol_t), hi = std::min(p.hi, f.x + tol_t);
            q.box = balls.Over(lo, hi);
            if (!Within(q.box, q.f.x, q.f.y, tol) && Narrow(*g, d, &lo, &hi)) {
                q.box = balls.Over(lo, hi);
            }
            q.f.certified = Within(q.box, q.f.x, q.f.y, tol);
        }
        out.push_back(q);
    }
    return out;
}

// Lines in ascending x, then y; a point the curve passes twice is one line (approximate, as
// the two passes cannot be proved to meet in one point), and a certified point that an
// undecided box reaches is no longer proved alone.
Findings Gather(std::vector<PathPoint> points, const Findings& from) {
    std::sort(points.begin(), points.end(), [](const PathPoint& a, const PathPoint& b) {
        return a.f.x != b.f.x ? a.f.x < b.f.x : a.f.y < b.f.y;
    });
    std::vector<PathPoint> kept;
    for (PathPoint& q : points) {
        const bool is_point = q.f.kind != FindingKind::Unknown && q.f.kind != FindingKind::Overlap;
        bool merged = false;
        if (is_point) {
            const double tol = Tolerance(q.f.x, q.f.y);
            for (PathPoint& k : kept) {
                if (k.f.kind != q.f.kind) continue;
                const double ktol = Tolerance(k.f.x, k.f.y);
                if (std::fabs(k.f.x - q.f.x) <= std::max(tol, ktol) &&
                    std::fabs(k.f.y - q.f.y) <= std::max(tol, ktol)) {
                    k.f.certified = false;
                    merged = true;
                    break;
                }
            }
        }
        if (!merged) kept.push_back(q);
    }
    for (PathPoint& k : kept) {
        if (!k.f.certified) continue;
        const double tol = Tolerance(k.f.x, k.f.y);
        for (const PathPoint& u : kept) {
            if (&u == &k || (u.f.kind != FindingKind::Unknown && u.f.kind != FindingKind::Overlap))
                continue;
            if (Meets(u.box, k.f.x, k.f.y, tol)) k.f.certified = false;
        }
    }
    Findings out;
    out.cut_short = from.cut_short;
    out.sampled = from.sampled;
    out.more = from.more;
    for (const PathPoint& k : kept) {
        if (out.list.size() >= kMaxFindings) {
            out.more = true;
            break;
        }
        out.list.push_back(k.f);
    }
    return out;
}

// The implicit curve with y = level, as a formula of x alone; the y cell gets back its value.
class LevelCut {
public:
    LevelCut(const Curve& c, double level) : c_(c), saved_(c.y_cell ? *c.y_cell : 0.0) {
        if (c.y_cell != nullptr) *c.y_cell = level;
    }
    ~LevelCut() {
        if (c_.y_cell != nullptr) *c_.y_cell = saved_;
    }
    LevelCut(const LevelCut&) = delete;
    LevelCut& operator=(const LevelCut&) = delete;

private:
    const Curve& c_;
    double saved_;
};

Findings Implicit_Level(const Curve& c, double level, FindingKind kind) {
    Findings out;
    if (c.y_cell != nullptr && !(c.y_lo <= level && level <= c.y_hi)) return out;
    const LevelCut cut(c, level);
    const FormulaOfX g{const_cast<CompForm*>(c.first), c.variables, c.cell};
    Findings in_x = Find_Roots(g, c.lo, c.hi);
    out.cut_short = in_x.cut_short;
    out.sampled = in_x.sampled;
    out.more = in_x.more;
    for (Finding f : in_x.list) {
        f.y = level;
        f.y_end = level;
        f.plane = f.kind == FindingKind::Unknown;
        if (f.kind == FindingKind::Interval) f.kind = FindingKind::Overlap;
        if (f.kind == FindingKind::Root) f.kind = kind;
        out.list.push_back(f);
    }
    return out;
}

// A curve g(x, y) = 0 with its box: implicit as it is, y = f(x) as y - f(x) = 0.
struct Zero_Set {
    const CompForm* g = nullptr;
    const double* x_cell = nullptr;
    const double* y_cell = nullptr;
    Box box;
};

Zero_Set Zero_SetOf(const Curve& c, TreeStore* store, double* own_y) {
    Zero_Set z;
    z.x_cell = c.cell;
    z.box.x = {c.lo, c.hi};
    if (c.form == CurveForm::Implicit) {
        z.g = c.first;
        z.y_cell = c.y_cell;
        if (c.y_cell != nullptr) z.box.y = {c.y_lo, c.y_hi};
        return z;
    }
    z.y_cell = own_y;
    z.g = store->Binary(OP_MINUS, store->Variable(own_y), const_cast<CompForm*>(c.first));
    return z;
}

bool Is_Path(const Curve& c) { return c.form != CurveForm::Implicit; }

// The pieces of [t1, t2] along which the path stays in the box: cut where x or y reaches one
// of the box's edges.
std::vector<std::pair<double, double>> Inside_Pieces(const Path& p, const Box& box, double t1,
                                                     double t2) {
    std::vector<double> cuts{t1, t2};
    const CompForm* trees[2] = {p.x, p.y};
    const Bounds edges[2] = {box.x, box.y};
    for (int axis = 0; axis < 2; ++axis) {
        for (double edge : {edges[axis].lo, edges[axis].hi}) {
            if (!std::isfinite(edge)) continue;
            const FormulaOfX f{const_cast<CompForm*>(trees[axis]), p.variables, p.t};
            for (const Finding& at : Find_Solutions(f, edge, t1, t2).list) {
                cuts.push_back(at.x);
                cuts.push_back(at.x_end);
            }
        }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> pieces;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i], b = cuts[i + 1];
        if (!(a < b) || a < t1 || b > t2) continue;
        const double m = a + (b - a) / 2;
        if (!(box.x.Holds(Value_At(p.x, p.variables, p.t, m)) &&
              box.y.Holds(Value_At(p.y, p.variables, p.t, m))))
            continue;
        if (!pieces.empty() && pieces.back().second == a) {
            pieces.back().second = b;
        } else {
            pieces.emplace_back(a, b);
        }
    }
    return pieces;
}

// Whether two trees compute the same function, a's cells read as b's: the same elements, and
// every other variable holding the same value.
bool Same_Tree(const CompForm* p, const CompForm* q, const Curve& a, const Curve& b) {
    if (p == nullptr || q == nullptr) return p == q;
    if (p->kind != q->kind || p->operator_kind != q->operator_kind || p->argm_num != q->argm_num ||
        std::strcmp(p->CompArray, q->CompArray) != 0 ||
        p->list_fnarg.element_num != q->list_fnarg.element_num) {
        return false;
    }
    if (p->kind == KIND_VARIABLE && p->argm_num != -1) {
        const auto* pc = static_cast<const double*>(p->number_source);
        const auto* qc = static_cast<const double*>(q->number_source);
        if (pc == nullptr || qc == nullptr) return false;
        const bool p_free = pc == a.cell || (a.y_cell != nullptr && pc == a.y_cell);
        if (p_free) return (pc == a.cell) ? qc == b.cell : qc == b.y_cell;
        if (qc == b.cell || qc == b.y_cell || !(*pc == *qc)) return false;
    }
    for (int i = 0; i < p->list_fnarg.element_num; ++i) {
        if (!Same_Tree(p->list_fnarg.CompList[i], q->list_fnarg.CompList[i], a, b)) return false;
    }
    return Same_Tree(p->left, q->left, a, b) && Same_Tree(p->right, q->right, a, b);
}

bool Same_Curve(const Curve& a, const Curve& b) {
    return a.form == b.form && a.lo == b.lo && a.hi == b.hi && a.y_lo == b.y_lo &&
           a.y_hi == b.y_hi && (a.y_cell == nullptr) == (b.y_cell == nullptr) &&
           Same_Tree(a.first, b.first, a, b) && Same_Tree(a.second, b.second, a, b);
}

// --- Two dimensions: zeros of (f1, f2) in a box of (u, v) --------------------------------

// The most boxes one search looks at, and the relative width below which a box is left
// undecided (a tangency, or curves closer than the balls can tell apart).
constexpr long kBoxBudget = 400000;
constexpr double kLeastWidth = 1e-9;

struct Plane {
    Bounds u, v;
};

struct PlaneZero {
    Plane box;     // holds the zero (narrowed)
    Plane proved;  // the box in which it was proved alone (certified only)
    bool certified = false;
};

struct PlaneSearch {
    Plane whole;  // the box searched
    std::vector<PlaneZero> zeros;
    std::vector<Plane> undecided;  // merged
    bool cut_short = false;
};

double Mid(Bounds b) { return b.lo + (b.hi - b.lo) / 2; }
bool Inside(Bounds inner, Bounds outer) { return outer.lo < inner.lo && inner.hi < outer.hi; }
bool Meet(Bounds a, Bounds b) { return a.lo <= b.hi && b.lo <= a.hi; }
Bounds Cap(Bounds a, Bounds b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// f1 = f2 = 0 over the box: each fi enclosed with its partial derivatives, by the balls of its
// tree read once with u free and v an interval, once the other way round.
class PlaneSystem {
public:
    PlaneSystem(const CompForm* f1, const CompForm* f2, const double* u, const double* v)
        : fu_{IntervalFormula(f1, u, v), IntervalFormula(f2, u, v)},
          fv_{IntervalFormula(f1, v, u), IntervalFormula(f2, v, u)} {}
    bool Ready() const {
        return fu_[0].Ready() && fu_[1].Ready() && fv_[0].Ready() && fv_[1].Ready();
    }
    // The summation terms one box costs: a long summation gets fewer boxes, so that a search
    // takes seconds, not hours (the limit is then said).
    double Terms() const { return std::max(1.0, fu_[0].Terms() + fu_[1].Terms()); }
    // 1: no zero in the box; 0: maybe; with the values and the Jacobian when smooth.
    int Look(const Plane& b, Bounds value[2], Bounds jac[2][2], bool* smooth) const {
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
    bool At(double u, double v, Bounds value[2]) const {
        for (int i = 0; i < 2; ++i) {
            const IntervalValue a = fu_[i].Evaluate2(u, u, v, v, 0);
            if (!a.defined) return false;
            value[i] = {a.lo[0], a.hi[0]};
        }
        return value[0].Finite() && value[1].Finite();
    }
    // The Krawczyk operator K(b) = m - Y f(m) + (I - Y J)(b - m), Y the inverse of J's middle.
    bool Krawczyk(const Plane& b, const Bounds jac[2][2], Plane* k) const {
        const double mu = Mid(b.u), mv = Mid(b.v);
        Bounds fm[2];
        if (!At(mu, mv, fm)) return false;
        const double a = Mid(jac[0][0]), bb = Mid(jac[0][1]), c = Mid(jac[1][0]),
                     d = Mid(jac[1][1]);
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
            const Bounds r0 =
                Bounds::Point(i == 0 ? 1.0 : 0.0) - (yi0 * jac[0][0] + yi1 * jac[1][0]);
            const Bounds r1 =
                Bounds::Point(i == 1 ? 1.0 : 0.0) - (yi0 * jac[0][1] + yi1 * jac[1][1]);
            out[i] = Bounds::Point(i == 0 ? mu : mv) - step + r0 * du + r1 * dv;
            if (!out[i].Finite()) return false;
        }
        k->u = out[0];
        k->v = out[1];
        return true;
    }

private:
    IntervalFormula fu_[2];
    IntervalFormula fv_[2];
};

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

// The plane's findings where both curves are implicit (u = x, v = y): points proved alone
// in their box and within the tolerance, undecided boxes as they are.
std::vector<PathPoint> Plane_Points(const PlaneSearch& found, FindingKind kind) {
    std::vector<PathPoint> points;
    for (const PlaneZero& z : found.zeros) {
        PathPoint q;
        q.f.kind = kind;
        // A zero proved beside a range's edge is printed within the ranges.
        q.f.x = Mid(Cap(z.box.u, found.whole.u)) + 0.0;
        q.f.y = Mid(Cap(z.box.v, found.whole.v)) + 0.0;
        q.box.x = z.box.u;
        q.box.y = z.box.v;
        q.f.certified = z.certified && Within(q.box, q.f.x, q.f.y, Tolerance(q.f.x, q.f.y));
        points.push_back(q);
    }
    for (const Plane& u : found.undecided) {
        PathPoint q;
        q.f.kind = FindingKind::Unknown;
        q.f.plane = true;
        q.box.x = u.u;
        q.box.y = u.v;
        q.f.x = u.u.lo;
        q.f.x_end = u.u.hi;
        q.f.y = u.v.lo;
        q.f.y_end = u.v.hi;
        points.push_back(q);
    }
    return points;
}

// An implicit curve's cells and box, the y range the whole line when g does not read y.
bool Implicit_Box(const Curve& c, Plane* box) {
    box->u = {c.lo, c.hi};
    box->v = {c.y_lo, c.y_hi};
    return c.y_cell != nullptr && std::isfinite(c.y_lo) && std::isfinite(c.y_hi);
}

Findings Implicit_Crossings(const Curve& a, const Curve& b, bool* supported) {
    Plane ba, bb;
    if (!Implicit_Box(a, &ba) || !Implicit_Box(b, &bb)) {
        *supported = false;
        return Findings();
    }
    const Plane box{Cap(ba.u, bb.u), Cap(ba.v, bb.v)};
    if (box.u.lo > box.u.hi || box.v.lo > box.v.hi) return Findings();
    TreeStore store;
    // b's tree reading a's cells.
    CompForm* g = store.Substitute(b.first, b.cell, store.Variable(a.cell), b.y_cell,
                                   store.Variable(a.y_cell));
    const PlaneSystem system(a.first, g, a.cell, a.y_cell);
    const PlaneSearch found = Search_Plane(system, box);
    Findings from;
    from.cut_short = found.cut_short;
    return Gather(Plane_Points(found, FindingKind::Crossing), from);
}

Findings Path_Crossings(const Curve& a, const Curve& b) {
    TreeStore store;
    Path pa, pb;
    Path_Of(a, &store, &pa);
    Path_Of(b, &store, &pb);
    CompForm* f1 = store.Binary(OP_MINUS, const_cast<CompForm*>(pa.x), const_cast<CompForm*>(pb.x));
    CompForm* f2 = store.Binary(OP_MINUS, const_cast<CompForm*>(pa.y), const_cast<CompForm*>(pb.y));
    const PlaneSystem system(f1, f2, pa.t, pb.t);
    const PlaneSearch found = Search_Plane(system, Plane{{pa.lo, pa.hi}, {pb.lo, pb.hi}});
    const PathBalls balls_a(pa), balls_b(pb);
    std::vector<PathPoint> points;
    for (const PlaneZero& z : found.zeros) {
        PathPoint q;
        q.f.kind = FindingKind::Crossing;
        const double s = Mid(Cap(z.box.u, found.whole.u));
        q.f.x = Value_At(pa.x, pa.variables, pa.t, s) + 0.0;
        q.f.y = Value_At(pa.y, pa.variables, pa.t, s) + 0.0;
        if (!std::isfinite(q.f.x) || !std::isfinite(q.f.y)) continue;
        q.box = balls_a.Over(z.box.u.lo, z.box.u.hi);
        q.f.certified = z.certified && Within(q.box, q.f.x, q.f.y, Tolerance(q.f.x, q.f.y));
        points.push_back(q);
    }
    for (const Plane& u : found.undecided) {
        const Box ea = balls_a.Over(u.u.lo, u.u.hi), eb = balls_b.Over(u.v.lo, u.v.hi);
        PathPoint q;
        q.f.kind = FindingKind::Unknown;
        q.f.plane = true;
        q.box.x = Meet(ea.x, eb.x) ? Cap(ea.x, eb.x) : ea.x;
        q.box.y = Meet(ea.y, eb.y) ? Cap(ea.y, eb.y) : ea.y;
        q.f.x = q.box.x.lo;
        q.f.x_end = q.box.x.hi;
        q.f.y = q.box.y.lo;
        q.f.y_end = q.box.y.hi;
        points.push_back(q);
    }
    Findings from;
    from.cut_short = found.cut_short;
    return Gather(std::move(points), from);
}

// Horizontal (g = g_x = 0) and vertical (g = g_y = 0) tangents of an implicit curve strictly
// inside its box; which kind each is follows from the signs of g_xx / g_y (g_yy / g_x) where
// they are proved.
Findings Implicit_Extrema(const Curve& c) {
    Findings from;
    Plane box;
    // Without y, g(x) = 0 is vertical lines: no point of them is strictly highest or rightmost.
    if (c.y_cell == nullptr) return from;
    if (!Implicit_Box(c, &box)) {
        from.list.push_back({FindingKind::Unknown, c.lo, c.y_lo, c.hi, false, c.y_hi, true});
        return from;
    }
    TreeStore store;
    std::vector<PathPoint> points;
    for (int axis = 0; axis < 2; ++axis) {
        // axis 0: g_x = 0, y greatest or least; axis 1: g_y = 0, x greatest or least.
        const double* along = axis == 0 ? c.cell : c.y_cell;
        const double* across = axis == 0 ? c.y_cell : c.cell;
        CompForm* d = store.Derivative(c.first, along);
        if (d == nullptr) {
            from.list.push_back({FindingKind::Unknown, c.lo, c.y_lo, c.hi, false, c.y_hi, true});
            return from;
        }
        const PlaneSystem system(c.first, d, c.cell, c.y_cell);
        const PlaneSearch found = Search_Plane(system, box);
        from.cut_short = from.cut_short || found.cut_short;
        const IntervalFormula dd(d, along, across);        // its slope along: g_xx (g_yy)
        const IntervalFormula gc(c.first, across, along);  // g_y (g_x)
        for (PathPoint q : Plane_Points(found, FindingKind::Maximum)) {
            if (q.f.kind == FindingKind::Maximum) {
                // Ends of the ranges are not extrema.
                if (!(box.u.lo < q.f.x && q.f.x < box.u.hi && box.v.lo < q.f.y && q.f.y < box.v.hi))
                    continue;
                const Bounds at_along = axis == 0 ? q.box.x : q.box.y;
                const Bounds at_across = axis == 0 ? q.box.y : q.box.x;
                const IntervalValue curve =
                    dd.Evaluate2(at_along.lo, at_along.hi, at_across.lo, at_across.hi, 1);
                const IntervalValue slope =
                    gc.Evaluate2(at_across.lo, at_across.hi, at_along.lo, at_along.hi, 1);
                const int s = curve.smooth && slope.smooth ? curve.sign[1] * slope.sign[1] : 0;
                if (s == 0) {
                    // Not proved to bend one way: no extremum (or a singular point) proved.
                    q.f.certified = false;
                    const double m1 = (curve.lo[1] + curve.hi[1]) / 2;
                    const double m2 = (slope.lo[1] + slope.hi[1]) / 2;
                    if (!(m1 * m2 != 0.0)) continue;
                    q.f.kind = m1 * m2 > 0 ? FindingKind::Maximum : FindingKind::Minimum;
                } else {
                    // y'' = -g_xx / g_y: a maximum where g_xx and g_y have one sign.
                    q.f.kind = s > 0 ? FindingKind::Maximum : FindingKind::Minimum;
                }
                if (axis == 1) {
                    q.f.kind =
                        q.f.kind == FindingKind::Maximum ? FindingKind::Right : FindingKind::Left;
                }
            }
            points.push_back(q);
        }
    }
    return Gather(std::move(points), from);
}

}  // namespace

Findings Find_CurveLevel(const Curve& c, double level, FindingKind kind) {
    if (c.form == CurveForm::Implicit) return Implicit_Level(c, level, kind);
    TreeStore store;
    Path p;
    Path_Of(c, &store, &p);
    const FormulaOfX y{const_cast<CompForm*>(p.y), p.variables, p.t};
    const Findings in_t = Find_Solutions(y, level, p.lo, p.hi);
    const PathBalls balls(p);
    const IntervalFormula g =
        IntervalFormula::Difference(IntervalFormula(p.y, p.t), nullptr, level);
    Findings out = Gather(To_Points(in_t, p, balls, &g, 0, kind), in_t);
    for (Finding& f : out.list) {
        // On the line y = level: the value a list shows and a mark stands at.
        if (f.kind == kind) f.y = level;
    }
    return out;
}

Findings Find_CurveExtrema(const Curve& c) {
    if (c.form == CurveForm::Explicit) {
        const FormulaOfX f{const_cast<CompForm*>(c.first), c.variables, c.cell};
        return Find_Extrema(f, c.lo, c.hi);
    }
    if (c.form == CurveForm::Implicit) return Implicit_Extrema(c);
    TreeStore store;
    Path p;
    Path_Of(c, &store, &p);
    const PathBalls balls(p);
    std::vector<PathPoint> points;
    Findings from;
    for (int axis = 0; axis < 2; ++axis) {
        const CompForm* tree = axis == 0 ? p.y : p.x;
        const FormulaOfX f{const_cast<CompForm*>(tree), p.variables, p.t};
        const Findings in_t = Find_Extrema(f, p.lo, p.hi);
        from.cut_short = from.cut_short || in_t.cut_short;
        from.sampled = from.sampled || in_t.sampled;
        from.more = from.more || in_t.more;
        const IntervalFormula g(tree, p.t);
        std::vector<PathPoint> found = To_Points(in_t, p, balls, &g, 1, FindingKind::Maximum);
        for (PathPoint& q : found) {
            if (axis == 1 && q.f.kind == FindingKind::Maximum) q.f.kind = FindingKind::Right;
            if (axis == 1 && q.f.kind == FindingKind::Minimum) q.f.kind = FindingKind::Left;
            points.push_back(q);
        }
    }
    return Gather(std::move(points), from);
}

Findings Find_CurveCrossings(const Curve& a, const Curve& b, bool* supported) {
    *supported = true;
    if (a.form != CurveForm::Explicit && Same_Curve(a, b)) {
        // One curve twice: it is all shared, from one end to the other (an implicit curve's
        // ends: its box's corners).
        Findings out;
        Finding whole;
        whole.kind = FindingKind::Overlap;
        if (a.form == CurveForm::Implicit) {
            whole.x = a.lo;
            whole.y = a.y_lo;
            whole.x_end = a.hi;
            whole.y_end = a.y_hi;
        } else if (!Curve_PointAt(a, a.lo, &whole.x, &whole.y) ||
                   !Curve_PointAt(a, a.hi, &whole.x_end, &whole.y_end)) {
            return out;
        }
        out.list.push_back(whole);
        return out;
    }
    if (a.form == CurveForm::Explicit && b.form == CurveForm::Explicit) {
        const FormulaOfX f{const_cast<CompForm*>(a.first), a.variables, a.cell};
        const FormulaOfX g{const_cast<CompForm*>(b.first), b.variables, b.cell};
        const double lo = std::max(a.lo, b.lo), hi = std::min(a.hi, b.hi);
        if (!(lo <= hi)) return Findings();
        return Find_Crossings(f, g, lo, hi);
    }
    // One curve as a path in t, the other as the zeros of g(x, y): an explicit curve is the
    // path when the other is parametric or polar only if nothing better is at hand.
    const Curve* path = nullptr;
    const Curve* set = nullptr;
    if (Is_Path(a) && (b.form == CurveForm::Implicit || b.form == CurveForm::Explicit)) {
        path = &a;
        set = &b;
    } else if (Is_Path(b) && (a.form == CurveForm::Implicit || a.form == CurveForm::Explicit)) {
        path = &b;
        set = &a;
    }
    if (path == nullptr) {
        if (a.form == CurveForm::Implicit && b.form == CurveForm::Implicit) {
            return Implicit_Crossings(a, b, supported);
        }
        return Path_Crossings(a, b);
    }
    TreeStore store;
    Path p;
    Path_Of(*path, &store, &p);
    double own_y = 0.0;
    const Zero_Set z = Zero_SetOf(*set, &store, &own_y);
    CompForm* composed = store.Substitute(z.g, z.x_cell, const_cast<CompForm*>(p.x), z.y_cell,
                                          const_cast<CompForm*>(p.y));
    const FormulaOfX h{composed, p.variables, p.t};
    const Findings in_t = Find_Roots(h, p.lo, p.hi);
    const PathBalls balls(p);
    const IntervalFormula g(composed, p.t);
    std::vector<PathPoint> points = To_Points(in_t, p, balls, &g, 0, FindingKind::Crossing);
    // Each curve within its own ranges: a point outside the other's box is none; one whose
    // enclosure reaches past the box's edge is not proved to be one.
    std::vector<PathPoint> inside;
    for (PathPoint& q : points) {
        const Bounds& bx = z.box.x;
        const Bounds& by = z.box.y;
        if (q.f.kind == FindingKind::Unknown || q.f.kind == FindingKind::Overlap) {
            if (q.box.x.hi < bx.lo || q.box.x.lo > bx.hi || q.box.y.hi < by.lo ||
                q.box.y.lo > by.hi)
                continue;
            if (q.f.kind == FindingKind::Overlap && !(bx.lo <= q.box.x.lo && q.box.x.hi <= bx.hi &&
                                                      by.lo <= q.box.y.lo && q.box.y.hi <= by.hi)) {
                // A shared piece reaching past the box: only its parts inside are shared.
                for (const auto& [a, b] : Inside_Pieces(p, z.box, q.t_lo, q.t_hi)) {
                    PathPoint part = q;
                    part.f.x = Value_At(p.x, p.variables, p.t, a);
                    part.f.y = Value_At(p.y, p.variables, p.t, a);
                    part.f.x_end = Value_At(p.x, p.variables, p.t, b);
                    part.f.y_end = Value_At(p.y, p.variables, p.t, b);
                    part.box = balls.Over(a, b);
                    inside.push_back(part);
                }
                continue;
            }
            if (q.f.kind == FindingKind::Unknown) {
                // Undecided only where the other curve's ranges reach.
                q.box.x = Cap(q.box.x, bx);
                q.box.y = Cap(q.box.y, by);
                q.f.x = q.box.x.lo;
                q.f.x_end = q.box.x.hi;
                q.f.y = q.box.y.lo;
                q.f.y_end = q.box.y.hi;
            }
            inside.push_back(q);
            continue;
        }
        if (!(bx.Holds(q.f.x) && by.Holds(q.f.y))) continue;
        if (!(bx.lo <= q.box.x.lo && q.box.x.hi <= bx.hi && by.lo <= q.box.y.lo &&
              q.box.y.hi <= by.hi))
            q.f.certified = false;
        inside.push_back(q);
    }
    return Gather(std::move(inside), in_t);
}

bool Curve_PointAt(const Curve& c, double t, double* x, double* y) {
    if (c.form == CurveForm::Implicit) return false;
    TreeStore store;
    Path p;
    Path_Of(c, &store, &p);
    *x = Value_At(p.x, p.variables, p.t, t);
    *y = Value_At(p.y, p.variables, p.t, t);
    return std::isfinite(*x) && std::isfinite(*y);
}

CurveTangent Curve_TangentAt(const Curve& c, double t) {
    CurveTangent out;
    if (c.form == CurveForm::Implicit || !(c.lo <= t && t <= c.hi)) return out;
    TreeStore store;
    Path p;
    Path_Of(c, &store, &p);
    out.x = Value_At(p.x, p.variables, p.t, t);
    out.y = Value_At(p.y, p.variables, p.t, t);
    const IntervalFormula xi(p.x, p.t), yi(p.y, p.t);
    const IntervalValue vx = xi.Evaluate(t, t, 1);
    const IntervalValue vy = yi.Evaluate(t, t, 1);
    if (!vx.defined || !vx.smooth || !vy.defined || !vy.smooth || !std::isfinite(out.x) ||
        !std::isfinite(out.y)) {
        return out;
    }
    const Bounds dx{vx.lo[1], vx.hi[1]}, dy{vy.lo[1], vy.hi[1]};
    const double mx = dx.lo + (dx.hi - dx.lo) / 2, my = dy.lo + (dy.hi - dy.lo) / 2;
    if (dx.Holds(0.0)) {
        // x' may be 0: a vertical tangent when y' is proved not to be.
        if (dy.Holds(0.0)) return out;
        out.exists = true;
        out.vertical = true;
        out.x0 = out.x;
        return out;
    }
    out.exists = true;
    out.slope = my / mx;
    out.intercept = out.y - out.slope * out.x;
    return out;
}

IntegralResult Curve_Area(const Curve& c) {
    IntegralResult none;
    none.trouble = IntegralTrouble::Undefined;
    if (c.form == CurveForm::Parametric) {
        // The integral of x(t) y'(t) dt.
        TreeStore store;
        CompForm* dy = store.Derivative(c.second, c.cell);
        if (dy == nullptr) return none;
        const FormulaOfX f{store.Times(const_cast<CompForm*>(c.first), dy), c.variables, c.cell};
        return Integrate(f, c.lo, c.hi);
    }
    if (c.form != CurveForm::Polar) return none;
    TreeStore store;
    auto* r = const_cast<CompForm*>(c.first);
    CompForm* half_square = store.Binary(OP_MULTI, store.Binary(OP_MULTI, r, r), store.Number(0.5));
    const FormulaOfX f{half_square, c.variables, c.cell};
    return Integrate(f, c.lo, c.hi);
}
