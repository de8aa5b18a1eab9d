// What a flattened formula proves strictly between two samples: a pole, a jump, a stretch
// without a value; each operator combines its operands' findings, each built-in function by
// its row.
#include <cmath>

#include "formula/builtins.h"
#include "formula/interval_formula_impl.h"

using balls::Ball;
using interval::kMaxIntegerPower;
using interval::Node;
using interval::Op;

bool IntervalFormula::Impl::Clean(int node, double a, double b) const {
    return Over(node, a, b, 0).defined;
}

// The sign of the node's value proved over [a, b] (0: not proved or not defined).
int IntervalFormula::Impl::Sign_Over(int node, double a, double b) const {
    const IntervalValue v = Over(node, a, b, 0);
    if (!v.defined) return 0;
    if (v.lo[0] > 0.0) return 1;
    if (v.hi[0] < 0.0) return -1;
    return 0;
}

// Whether a clean node takes values on both sides of `level` at a and b.
bool IntervalFormula::Impl::Crosses(int node, double a, double b, double level) const {
    if (!Clean(node, a, b)) return false;
    const IntervalValue va = Over(node, a, a, 0);
    const IntervalValue vb = Over(node, b, b, 0);
    if (!va.defined || !vb.defined) return false;
    return (va.hi[0] < level && vb.lo[0] > level) || (va.lo[0] > level && vb.hi[0] < level);
}

IntervalFormula::Impl::State IntervalFormula::Impl::Behaviour(int i, double a, double b) const {
    if (i < 0) return State::None;
    const Node& node = nodes[static_cast<size_t>(i)];
    switch (node.op) {
        case Op::Add:
        case Op::Sub:
        case Op::Mul: {
            const State sa = Behaviour(node.a, a, b);
            const State sb = Behaviour(node.b, a, b);
            if (sa != State::None && sb != State::None) {
                return sa == State::Undefined || sb == State::Undefined ? State::Undefined
                                                                        : State::None;
            }
            const State s = sa != State::None ? sa : sb;
            if (s == State::None || s == State::Undefined) return s;
            const int other = sa != State::None ? node.b : node.a;
            if (node.op != Op::Mul) return Clean(other, a, b) ? s : State::None;
            return Sign_Over(other, a, b) != 0 ? s : State::None;
        }
        case Op::Div: {
            if (Crosses(node.b, a, b, 0.0) && Sign_Over(node.a, a, b) != 0) return State::Flip;
            // An even power of something that crosses 0 touches 0 there: 1/(x-c)^2.
            if (Touches_Zero(node.b, a, b) && Sign_Over(node.a, a, b) != 0) {
                return State::Unbounded;
            }
            const State sa = Behaviour(node.a, a, b);
            const State sb = Behaviour(node.b, a, b);
            if (sa == State::Undefined || sb == State::Undefined) return State::Undefined;
            if (sa != State::None && sb == State::None && Sign_Over(node.b, a, b) != 0) {
                return sa;
            }
            return State::None;
        }
        case Op::Pow: return Power_Behaviour(node, a, b);
        case Op::Function: return Function_Behaviour(node, a, b);
        default: return State::None;
    }
}

// A fixed even power of a clean node that crosses 0 between a and b.
bool IntervalFormula::Impl::Touches_Zero(int i, double a, double b) const {
    const Node& node = nodes[static_cast<size_t>(i)];
    if (node.op != Op::Pow || Varies(node.b) || Uses_Local(node.b)) return false;
    double p = 0.0;
    Context fixed;
    fixed.local_values.assign(static_cast<size_t>(locals), 0.0);
    if (!Double_Of(node.b, fixed, &p) || !(p > 0) || p > kMaxIntegerPower || p != std::trunc(p) ||
        std::fmod(p, 2.0) != 0.0) {
        return false;
    }
    return Crosses(node.a, a, b, 0.0);
}

IntervalFormula::Impl::State IntervalFormula::Impl::Power_Behaviour(const Node& node, double a,
                                                                    double b) const {
    // The exponent's double value, when it is fixed (not x, not a summation's counter).
    double p = 0.0;
    Context fixed;
    fixed.local_values.assign(static_cast<size_t>(locals), 0.0);
    if (Varies(node.b) || Uses_Local(node.b) || !Double_Of(node.b, fixed, &p) || std::isnan(p) ||
        p == 0.0) {
        return State::None;
    }
    const bool integer = std::fabs(p) <= kMaxIntegerPower && p == std::trunc(p);
    const bool odd = integer && std::fmod(std::fabs(p), 2.0) == 1.0;
    if (Crosses(node.a, a, b, 0.0)) {
        if (!integer) return State::Undefined;
        if (p < 0) return odd ? State::Flip : State::Unbounded;
        return State::None;
    }
    const State s = Behaviour(node.a, a, b);
    switch (s) {
        case State::Undefined: return s;
        case State::Flip:
            if (!integer || p < 0) return integer ? State::None : State::Undefined;
            return odd ? State::Flip : State::Unbounded;
        case State::Unbounded: return integer && p > 0 ? State::Unbounded : State::None;
        default: return State::None;
    }
}

IntervalFormula::Impl::State IntervalFormula::Impl::Function_Behaviour(const Node& node, double a,
                                                                       double b) const {
    const BallBuiltin& row = *BallBuiltin_Of(node.code);
    // The argument whose domain and poles the row knows: the last (x of log(b, x)).
    const bool two = Builtin_Of(node.code)->arguments == 2;
    const int argument = two ? node.b : node.a;
    if (row.pole_between != nullptr && Clean(argument, a, b)) {
        Ball at_a, at_b;
        if (Ball_At(argument, a, at_a.v) && Ball_At(argument, b, at_b.v) &&
            row.pole_between(at_a.v, at_b.v)) {
            return State::Flip;
        }
    }
    if (row.undefined_across_zero && Crosses(argument, a, b, 0.0)) return State::Undefined;
    const State s = Behaviour(argument, a, b);
    if (s == State::None || s == State::Undefined) return s;
    const State made = s == State::Flip        ? row.of_flip
                       : s == State::Unbounded ? row.of_unbounded
                                               : row.of_jump;
    // A pole or jump of log(b, x) in x stands only where the base has no break of its own.
    if (two && made != State::None && made != State::Undefined && !Clean(node.a, a, b)) {
        return State::None;
    }
    return made;
}

Singularity IntervalFormula::Between(double a, double b) const {
    if (!impl_->ready || !impl_->can_break || !(a < b)) return Singularity::None;
    if (impl_->Clean(impl_->root, a, b)) return Singularity::None;
    switch (impl_->Behaviour(impl_->root, a, b)) {
        case Impl::State::Flip: return Singularity::SignFlip;
        case Impl::State::Unbounded: return Singularity::Pole;
        case Impl::State::Jump: return Singularity::Jump;
        case Impl::State::Undefined: return Singularity::Undefined;
        default: return Singularity::None;
    }
}
