// Block evaluation of a compiled formula (see the header). The stack holds lanes of points:
// slot d is the lane of values at stack depth d.
#include "formula/block_formula.h"

#include "formula/builtins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using namespace compiled_op;

// Points per lane: the stack's lanes stay in the first-level cache.
constexpr size_t kLane = 256;

struct Lane {
    const CompiledFormula& program;
    const std::vector<int>& binding;
    const BlockFormula::Input* inputs;
    size_t offset;  // the lane's first point within the inputs
    size_t n;       // points in the lane
    double* slots;  // (stack_size + 2) lanes
    double* locals;
    SumTicker* ticker;

    double* Slot(int depth) const { return slots + static_cast<size_t>(depth) * kLane; }
};

// A cell operand: per point, or one value for the lane.
struct Operand {
    const double* values;
    double value;
};

Operand Cell_Operand(const Lane& lane, size_t pc) {
    const int input = lane.binding[pc];
    if (input < 0) return {nullptr, *lane.program.code[pc].cell};
    const BlockFormula::Input& source = lane.inputs[input];
    if (source.per_point) return {source.values + lane.offset, 0.0};
    return {nullptr, source.values[0]};
}

template <class F>
void Each(double* a, size_t n, F f) {
    for (size_t i = 0; i < n; ++i) a[i] = f(a[i]);
}
template <class F>
void Each(double* a, const double* b, size_t n, F f) {
    for (size_t i = 0; i < n; ++i) a[i] = f(a[i], b[i]);
}
template <class F>
void Each(double* a, Operand b, size_t n, F f) {
    if (b.values != nullptr) {
        Each(a, b.values, n, f);
    } else {
        const double value = b.value;
        for (size_t i = 0; i < n; ++i) a[i] = f(a[i], value);
    }
}

void Fill(double* a, size_t n, double value) { std::fill(a, a + n, value); }

// Square_As_Pow over a lane: the product and its test for every point in one loop, which
// vectorises, then pow itself for the few points the test sends there. out may be v.
template <int kVariant>
__attribute__((always_inline)) inline void Square_LaneBody(const double* v, double* out, size_t n) {
    // In place (a computed square), pow needs the operands the products overwrite.
    double saved[kLane];
    if (v == out) {
        std::copy(v, v + n, saved);
        v = saved;
    }
    uint64_t slow[kLane];
    uint64_t any_slow = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = v[i];
        const double product = x * x;
        out[i] = product;
        slow[i] = Square_ProductIsPow(x, product) ? 0 : 1;
        any_slow |= slow[i];
    }
    if (any_slow == 0) return;
    // Eight flags at a time: most groups hold none.
    for (size_t start = 0; start < n; start += 8) {
        const size_t end = std::min(n, start + 8);
        uint64_t group = 0;
        for (size_t i = start; i < end; ++i) group |= slow[i];
        if (group == 0) continue;
        for (size_t i = start; i < end; ++i) {
            if (slow[i] != 0) out[i] = Square_ByPow(v[i]);
        }
    }
}

void Square_LanePlain(const double* v, double* out, size_t n) { Square_LaneBody<0>(v, out, n); }

#if defined(__x86_64__) && defined(__GNUC__)
// Processors with AVX2 and fused multiply-add take the error term from one instruction, four
// points at a time; the choice is made once.
__attribute__((target("avx2,fma"))) void Square_LaneWide(const double* v, double* out, size_t n) {
    Square_LaneBody<1>(v, out, n);
}
using SquareLane = void (*)(const double*, double*, size_t);
const SquareLane Square_Lane = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? Square_LaneWide
                                                                           : Square_LanePlain;
}();
#else
void Square_Lane(const double* v, double* out, size_t n) { Square_LanePlain(v, out, n); }
#endif

// The table's power, on two lanes or a lane and one value.
void Power_Lane(double* a, Operand b, size_t n) {
    const Builtin* power = Builtin_Of(OP_POWER);
    if (b.values != nullptr) {
        power->block(a, b.values, n);
    } else {
        Each(a, b, n, power->value);
    }
}

// Runs code[begin, end) with the stack at `depth`; the result lands in slot depth + 1.
void Run_Range(const Lane& lane, size_t begin, size_t end, int depth) {
    const size_t n = lane.n;
    const auto& code = lane.program.code;
    for (size_t pc = begin; pc < end; ++pc) {
        const CompiledFormula::Instruction& in = code[pc];
        double* top = lane.Slot(depth);
        switch (in.op) {
            case PUSH_CONST: Fill(lane.Slot(++depth), n, in.value); break;
            case PUSH_VAR: {
                const Operand operand = Cell_Operand(lane, pc);
                double* to = lane.Slot(++depth);
                if (operand.values != nullptr) {
                    std::copy(operand.values, operand.values + n, to);
                } else {
                    Fill(to, n, operand.value);
                }
                break;
            }
            case PUSH_VAR_SQUARE: {
                const Operand operand = Cell_Operand(lane, pc);
                double* to = lane.Slot(++depth);
                if (operand.values != nullptr) {
                    Square_Lane(operand.values, to, n);
                } else {
                    Fill(to, n, Square_As_Pow(operand.value));
                }
                break;
            }
            case PUSH_LOCAL: Fill(lane.Slot(++depth), n, lane.locals[in.index]); break;
            case SQUARE: Square_Lane(top, top, n); break;
            case ADD:
                Each(lane.Slot(--depth), top, n, [](double a, double b) { return a + b; });
                break;
            case SUB:
                Each(lane.Slot(--depth), top, n, [](double a, double b) { return a - b; });
                break;
            case MUL:
                Each(lane.Slot(--depth), top, n, [](double a, double b) { return a * b; });
                break;
            case DIV:
                Each(lane.Slot(--depth), top, n, [](double a, double b) { return a / b; });
                break;
            case POW: Power_Lane(lane.Slot(--depth), {top, 0.0}, n); break;
            case ADD_C:
                Each(top, {nullptr, in.value}, n, [](double a, double b) { return a + b; });
                break;
            case SUB_C:
                Each(top, {nullptr, in.value}, n, [](double a, double b) { return a - b; });
                break;
            case MUL_C:
                Each(top, {nullptr, in.value}, n, [](double a, double b) { return a * b; });
                break;
            case DIV_C:
                Each(top, {nullptr, in.value}, n, [](double a, double b) { return a / b; });
                break;
            case POW_C: Power_Lane(top, {nullptr, in.value}, n); break;
            case ADD_V:
                Each(top, Cell_Operand(lane, pc), n, [](double a, double b) { return a + b; });
                break;
            case SUB_V:
                Each(top, Cell_Operand(lane, pc), n, [](double a, double b) { return a - b; });
                break;
            case MUL_V:
                Each(top, Cell_Operand(lane, pc), n, [](double a, double b) { return a * b; });
                break;
            case DIV_V:
                Each(top, Cell_Operand(lane, pc), n, [](double a, double b) { return a / b; });
                break;
            case POW_V: Power_Lane(top, Cell_Operand(lane, pc), n); break;
            // The one-argument functions, in the built-in table's order.
            case F_SIN ... F_SQRT:
                Builtin_Of(OP_SIN + (in.op - F_SIN))->block(top, nullptr, n);
                break;
            case F_LOGA:
                // log(base, value): the base lies below the value.
                Builtin_Of(OP_LOGA)->block(lane.Slot(--depth), top, n);
                break;
            case F_LOGA_C:
                Each(top, {nullptr, in.value}, n,
                     [](double value, double log_base) { return std::log(value) / log_base; });
                break;
            case SIGMA: {
                const CompiledFormula::Loop& loop =
                    lane.program.loops[static_cast<size_t>(in.index)];
                const size_t body_end = pc + 1 + static_cast<size_t>(loop.body_length);
                double* sum = lane.Slot(++depth);
                const double* body = lane.Slot(depth + 1);
                if (!loop.body_uses_variable) {
                    // The count times the body, whatever the count (the tree walk's rule).
                    Run_Range(lane, pc + 1, body_end, depth);
                    const auto terms = static_cast<double>(loop.last - loop.first + 1);
                    for (size_t i = 0; i < n; ++i) sum[i] = terms * body[i];
                } else if (loop.last < loop.first) {
                    Fill(sum, n, 0.0);  // no term, the body unread
                } else {
                    Fill(sum, n, 0.0);
                    for (int64_t k = loop.first; k <= loop.last; ++k) {
                        lane.locals[loop.local] = static_cast<double>(k);
                        Run_Range(lane, pc + 1, body_end, depth);
                        for (size_t i = 0; i < n; ++i) sum[i] += body[i];
                        // Stopped: the lane's values no longer matter, every summation
                        // around this one stops at its next term.
                        if (!lane.ticker->Add(static_cast<int64_t>(n))) break;
                    }
                }
                pc = body_end - 1;
                break;
            }
            // The compiler emits no other code.
            default: __builtin_unreachable();
        }
    }
}

}  // namespace

BlockFormula::BlockFormula(const CompForm* root, std::vector<const double*> cells)
    : program_(Compile_BlockProgram(root)) {
    if (!program_) return;
    binding_.assign(program_->code.size(), -1);
    for (size_t pc = 0; pc < program_->code.size(); ++pc) {
        const double* cell = program_->code[pc].cell;
        if (cell == nullptr) continue;
        auto found = std::find(cells.begin(), cells.end(), cell);
        if (found != cells.end()) binding_[pc] = static_cast<int>(found - cells.begin());
    }
}

BlockFormula::~BlockFormula() = default;

bool BlockFormula::Run(const Input* inputs, double* results, size_t count, SumWatch* watch) const {
    if (!program_ || count == 0) return true;
    std::vector<double> slots((static_cast<size_t>(program_->stack_size) + 2) * kLane);
    std::vector<double> locals(static_cast<size_t>(program_->locals) + 1);
    SumTicker ticker(watch);
    for (size_t offset = 0; offset < count && !ticker.Stopped(); offset += kLane) {
        const size_t n = std::min(kLane, count - offset);
        const Lane lane{*program_, binding_,     inputs,        offset,
                        n,         slots.data(), locals.data(), &ticker};
        Run_Range(lane, 0, program_->code.size(), 0);
        std::copy(slots.data() + kLane, slots.data() + kLane + n, results + offset);
    }
    return !ticker.Stopped();
}

double BlockFormula::SumTerms() const { return program_ ? program_->sum_terms : 0.0; }
