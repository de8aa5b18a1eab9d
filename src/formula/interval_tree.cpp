// IntervalFormula (interval_formula.h): the formula tree flattened for the interval form, what
// is known of it by its form alone, and the class's public face. Its series are
// interval_series.cpp's, what it proves between two samples interval_singularity.cpp's.
#include "formula/interval_formula.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "formula/builtins.h"
#include "formula/comp_form.h"
#include "formula/interval_formula_impl.h"
#include "formula/number_text.h"
#include "formula/summation_range.h"
#include "formula/user_functions.h"

using balls::Ball;
using balls::Ball_Of;
using balls::Lower;
using balls::Series;
using balls::Sign;
using balls::Upper;
using interval::kMaxConstantTerms;
using interval::kMaxIntegerPower;
using interval::kMaxTerms;
using interval::Node;
using interval::Op;

// Appends a node and returns its index; every child is added before the node that names it, so a
// child's index is always below its parent's, and a negative index stands for no child (Difference
// leaves it unshifted).
int IntervalFormula::Impl::Add(const Node& node) {
    nodes.push_back(node);
    return static_cast<int>(nodes.size()) - 1;
}

// Builds the node of a tree element; scope holds the summation variables in force.
int IntervalFormula::Impl::Build(const CompForm* e, const double* free_cell,
                                 std::vector<std::string>& scope, double multiplicity) {
    // Returns -1 on failure and clears ready; once ready is false every later call fails at once,
    // so one bad element leaves the whole formula not ready even though the callers above still
    // add their own nodes.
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
            // An element with argm_num -1 is looked up by name among the summation counters, from
            // the innermost outward, so an inner summation's counter hides an outer one of the
            // same name; node.local is its depth in scope.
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
            // A variable with no storage cannot be read, so the formula fails.
            if (e->number_source == nullptr) {
                ready = false;
                return -1;
            }
            // A variable is told apart by the address of its storage, not its name: the free cell
            // becomes Op::Free, the second cell (set only by the three-argument constructor)
            // Op::Second, and any other keeps the pointer itself, not a copy of its value.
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
    // Codes OP_PLUS to OP_POWER are 0 to 4, so the code indexes kBinary directly; the node is
    // added even when a child failed, since ready already carries that failure.
    if (code >= OP_PLUS && code <= OP_POWER) {
        const int a = Build(e->left, free_cell, scope, multiplicity);
        const int b = Build(e->right, free_cell, scope, multiplicity);
        static const Op kBinary[] = {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Pow};
        node.op = kBinary[code];
        node.a = a;
        node.b = b;
        if (Builtin_Of(code)->can_break) can_break = true;
        // A power can break unless its exponent is a constant of at least 0: x^2 leaves can_break
        // as it was, while x^-1 or x^x sets it.
        if (code == OP_POWER && b >= 0 &&
            !(nodes[static_cast<size_t>(b)].op == Op::Const &&
              nodes[static_cast<size_t>(b)].value >= 0.0)) {
            can_break = true;
        }
        return Add(node);
    }
    if (Is_BuiltinFunction(code)) {
        node.op = Op::Function;
        node.code = code;
        CFList& args = const_cast<CompForm*>(e)->list_fnarg;
        // A missing argument reaches Build as nullptr and fails the formula; the second argument
        // is built only for builtins that take two.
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
        // Both bounds must lie strictly within ±2^31 so the casts to long below stay in range; a
        // NaN bound fails too, since every comparison with it is false.
        if (!Get_VariableRange(e->left, name, sizeof name, &min_value, &max_value) ||
            !(std::fabs(min_value) < 2147483648.0) || !(std::fabs(max_value) < 2147483648.0)) {
            ready = false;
            return -1;
        }
        node.op = Op::Sigma;
        node.first = static_cast<long>(min_value);
        node.last = static_cast<long>(max_value);
        node.uses = SerchRight_Var(e, name, '[', ']') != 0;
        // count is the number of counter values, last - first + 1, clamped at 0 (first 5, last 3
        // gives 0), or 1 when uses is false.
        const double count =
            node.uses ? std::max(0.0, static_cast<double>(node.last - node.first + 1)) : 1.0;
        // before lets the body's own contribution to terms be measured afterwards.
        const double before = terms;
        // The counter holds the next scope slot while the body is built; locals keeps the deepest
        // nesting seen, which sizes every Context's local_values.
        scope.emplace_back(name);
        node.local = static_cast<int>(scope.size()) - 1;
        locals = std::max(locals, static_cast<int>(scope.size()));
        // The body is built with multiplicity times count so nested terms count as products: Σ
        // over i = 1..10 of Σ over j = 1..5 of x adds 5·10 = 50 for the inner sum, then 10 for the
        // outer, 60 in all.
        node.a = Build(e->right, free_cell, scope, multiplicity * std::max(1.0, count));
        scope.pop_back();
        if (!ready) return -1;
        // A summation that does not change with x is summed once an analysis, not at
        // every interval: its terms count apart.
        node.constant = !Varies(node.a) && !Uses_Local_Below(node.a, node.local);
        if (node.constant) {
            // Dividing by the multiplicity undoes the scaling that nested sums inside received,
            // and terms is rolled back: a constant Σ over i = 1..100 of i at top level adds 100 to
            // constant_terms and nothing to terms.
            constant_terms += count + (terms - before) / std::max(1.0, multiplicity);
            terms = before;
        } else {
            terms += count * multiplicity;
        }
        // The limits are checked after each summation, so the first one that pushes either total
        // past its limit fails the formula.
        if (terms > kMaxTerms || constant_terms > kMaxConstantTerms) {
            ready = false;
            return -1;
        }
        return Add(node);
    }
    ready = false;
    return -1;
}

// Whether the node's values never leave [-1, 1] (the rows that say so): an argument of asin or
// acos whose ball reaches past 1 only by the balls' rounding (cos x near x = 0).
bool IntervalFormula::Impl::Within_One(int i) const {
    if (i < 0) return false;
    const Node& node = nodes[static_cast<size_t>(i)];
    // Only builtin function nodes whose table row sets within_one qualify; anything else, even a
    // constant inside [-1, 1], answers false.
    return node.op == Op::Function && BallBuiltin_Of(node.code)->within_one;
}

// Whether the node's value is never below 0 by its form (abs, sqrt, exp, cosh: the rows
// that say so; an even power, sums and products of such): what a ball holding 0 cannot show.
bool IntervalFormula::Impl::Never_Negative(int i) const {
    if (i < 0) return false;
    const Node& node = nodes[static_cast<size_t>(i)];
    switch (node.op) {
        case Op::Const: return node.value >= 0.0;
        case Op::Add: return Never_Negative(node.a) && Never_Negative(node.b);
        case Op::Mul:
            // A product of a node with itself is a square, never negative whatever its sign (x*x);
            // otherwise both factors must be never negative.
            return Same_Node(node.a, node.b) || (Never_Negative(node.a) && Never_Negative(node.b));
        case Op::Function: return BallBuiltin_Of(node.code)->never_negative;
        case Op::Pow: {
            // Only an exponent fixed by its form qualifies: it must not vary with x or read a
            // counter, so it is evaluated once with a fresh Context whose counters are all 0.
            if (Varies(node.b) || Uses_Local(node.b)) return false;
            double p = 0.0;
            Context fixed;
            fixed.local_values.assign(static_cast<size_t>(locals), 0.0);
            // The exponent must be an even integer within kMaxIntegerPower: 2 and -2 pass, 3 and
            // 2.5 do not.
            return Double_Of(node.b, fixed, &p) && p == std::trunc(p) &&
                   std::fabs(p) <= kMaxIntegerPower && std::fmod(p, 2.0) == 0.0;
        }
        default: return false;
    }
}

// Whether two nodes compute the same thing (x*x is a square).
bool IntervalFormula::Impl::Same_Node(int i, int j) const {
    // Two missing children are equal, a missing and a present one are not; equal indices skip the
    // walk.
    if (i < 0 || j < 0) return i == j;
    if (i == j) return true;
    const Node& p = nodes[static_cast<size_t>(i)];
    const Node& q = nodes[static_cast<size_t>(j)];
    // Every field that tells nodes apart must agree; a constant's value is compared only for
    // constants, and a NaN constant never equals another.
    if (p.op != q.op || p.code != q.code || p.cell != q.cell || p.local != q.local ||
        p.first != q.first || p.last != q.last || p.uses != q.uses ||
        (p.op == Op::Const && !(p.value == q.value))) {
        return false;
    }
    return Same_Node(p.a, q.a) && Same_Node(p.b, q.b);
}

// Whether the node reads a summation's counter below `slot` (one of a summation around).
bool IntervalFormula::Impl::Uses_Local_Below(int i, int slot) const {
    if (i < 0) return false;
    const Node& node = nodes[static_cast<size_t>(i)];
    // A counter's slot is its nesting depth, so slots below slot belong to summations enclosing
    // the one at slot.
    if (node.op == Op::Local && node.local < slot) return true;
    return Uses_Local_Below(node.a, slot) || Uses_Local_Below(node.b, slot);
}

// Whether the node reads a summation's counter.
bool IntervalFormula::Impl::Uses_Local(int i) const {
    if (i < 0) return false;
    const Node& node = nodes[static_cast<size_t>(i)];
    if (node.op == Op::Local) return true;
    return Uses_Local(node.a) || Uses_Local(node.b);
}

// Whether the node's value changes with the free variable.
bool IntervalFormula::Impl::Varies(int i) const {
    if (i < 0) return false;
    const Node& node = nodes[static_cast<size_t>(i)];
    // Both the free and the second variable count as varying; cells and counters do not.
    if (node.op == Op::Free || node.op == Op::Second) return true;
    return Varies(node.a) || Varies(node.b);
}

// Wraps an Impl already built, as Difference does.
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
    // second_cell must be set before Build, which compares each variable's storage against it.
    impl_->second_cell = second_cell;
    impl_->root = impl_->Build(root, free_cell, scope, 1.0);
    if (impl_->root < 0) impl_->ready = false;
}

IntervalFormula::~IntervalFormula() = default;
IntervalFormula::IntervalFormula(IntervalFormula&&) noexcept = default;
IntervalFormula& IntervalFormula::operator=(IntervalFormula&&) noexcept = default;

// Copies a's nodes and then b's into a new tree rooted at a - b - c; a null b or a c of 0 leaves
// that step out.
IntervalFormula IntervalFormula::Difference(const IntervalFormula& a, const IntervalFormula* b,
                                            double c) {
    auto impl = std::make_unique<Impl>();
    Impl& out = *impl;
    // The result is ready only if both parts are and can break if either can; when not ready it is
    // returned with no nodes.
    out.ready = a.Ready() && (b == nullptr || b->Ready());
    out.can_break = a.CanBreak() || (b != nullptr && b->CanBreak());
    if (!out.ready) return IntervalFormula(std::move(impl));
    // Node indices of each part shift by where its nodes start.
    auto append = [&out](const Impl& part) {
        // With a of 5 nodes rooted at 4 and b of 3 rooted at 2, b's nodes take indices 5 to 7 with
        // root 7, the Sub goes at 8, and a nonzero c adds its constant at 9 and the last Sub at
        // 10.
        const int offset = static_cast<int>(out.nodes.size());
        for (Node node : part.nodes) {
            if (node.a >= 0) node.a += offset;
            if (node.b >= 0) node.b += offset;
            out.nodes.push_back(node);
        }
        // Each part's summations are separate scopes, so the larger depth serves both.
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
    // The second variable's interval is kept in the shared Impl and stays in force until set
    // again; Intercept_At and Taylor_Sign read it as well.
    impl_->second_lo = second_lo;
    impl_->second_hi = second_hi;
    return Evaluate(lo, hi, order);
}

IntervalValue IntervalFormula::TaylorModel(double lo, double hi, int order) const {
    if (order < 0) order = 0;
    // order stops at kMaxOrder - 1 so the remainder's entry order + 1 still fits.
    if (order >= IntervalValue::kMaxOrder) order = IntervalValue::kMaxOrder - 1;
    // Coefficients up to order come from the midpoint m taken as a point, the one at order + 1
    // from the whole box, which bounds the remainder; lo 0, hi 2 gives m 1.
    const double m = lo + (hi - lo) / 2;
    IntervalValue at_m = impl_->Over(impl_->root, m, m, order);
    at_m.center = m;
    const IntervalValue over = impl_->Over(impl_->root, lo, hi, order + 1);
    // The model is defined and smooth only if both evaluations are.
    at_m.defined = at_m.defined && over.defined;
    at_m.smooth = at_m.smooth && over.smooth;
    at_m.lo[order + 1] = over.lo[order + 1];
    at_m.hi[order + 1] = over.hi[order + 1];
    return at_m;
}

bool IntervalFormula::Intercept_At(double x, double* lo, double* hi) const {
    if (!impl_->ready) return false;
    // Evaluates value and slope (a series of length 2) at the exact point x, the second variable
    // over its stored interval, and returns the tangent line's value at 0, value - slope·x: f = 3x
    // + 2 at x = 5 gives 17 - 3·5 = 2.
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
    // A partial or non-smooth evaluation fails, as does a non-finite intercept below.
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

int IntervalFormula::Taylor_Sign(double lo, double hi, int k, int n, long precision) const {
    // Decides the sign of the k-th Taylor coefficient over all of [lo, hi] from n terms about the
    // middle plus a remainder; 0 means undecided, and k + n reaching kMaxOrder or a box with lo
    // not below hi also gives 0.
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
    // over must reach coefficient k + n + 1 for the remainder, at only k + n.
    if (!series(box.v, lo, hi, k + n + 2, over.p) || !series(middle.v, m, m, k + n + 1, at.p)) {
        return 0;
    }
    // c_k(x) = sum over j of C(k+j, j) c_(k+j)(m) t^j, t = x - m, the last term's coefficient
    // taken over the whole box (Lagrange's remainder).
    Ball t, sum, term, coefficient, binomial;
    arb_sub(t.v, box.v, middle.v, prec);
    // For k 0 and n 1 the sum is c_0(m) + c_1(m)·t + c_2(box)·t^2, each c scaled by C(k + j, j).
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

// flint_cleanup frees the caches FLINT keeps for the calling thread, so a thread that used balls
// calls this before it ends.
void Release_ThreadBalls() { flint_cleanup(); }
