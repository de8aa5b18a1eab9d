// The bounds, the term limit, the watch and the faults of summations (see the header).
#include "formula/summation_guard.h"

#include "formula/builtins.h"
#include "formula/comp_form.h"
#include "formula/summation_range.h"

namespace {

thread_local SumWatch* thread_watch = nullptr;
thread_local SumFault last_fault = SUM_FAULT_NONE;

// Terms of the summations under node, added to *terms as the evaluators visit them; the
// walk stops at the first fault, and also once the limit is passed, since nothing below
// can bring the count back.
SumFault Count(const CompForm* node, double* terms) {
    if (node == nullptr) return SUM_FAULT_NONE;
    if (node->kind == KIND_USER_FUNCTION) {
        // The arguments; a user function's own tree is not the formula's.
        for (int i = 0; i < node->argm_num && i < node->list_fnarg.element_num; ++i) {
            if (SumFault fault = Count(node->list_fnarg.CompList[i], terms)) return fault;
        }
        return SUM_FAULT_NONE;
    }
    if (node->kind != KIND_OPERATOR && node->kind != KIND_FUNCTION &&
        node->kind != KIND_MULTI_OPERATOR) {
        return SUM_FAULT_NONE;
    }
    const int code = node->operator_kind;
    if (code >= OP_PLUS && code <= OP_POWER) {
        if (SumFault fault = Count(node->left, terms)) return fault;
        return Count(node->right, terms);
    }
    if (Is_BuiltinFunction(code)) {
        // The arguments the evaluator reads: none of a malformed call, the base and the value
        // of log, the one argument of every other function.
        if (node->argm_num < 1 || node->argm_num > 2) return SUM_FAULT_NONE;
        const int read = Builtin_Of(code)->arguments;
        for (int i = 0; i < read && i < node->list_fnarg.element_num; ++i) {
            if (SumFault fault = Count(node->list_fnarg.CompList[i], terms)) return fault;
        }
        return SUM_FAULT_NONE;
    }
    if (code != OP_SIGMA) return SUM_FAULT_NONE;
    char name[256];
    double min_value = 0.0;
    double max_value = 0.0;
    if (!Get_VariableRange(node->left, name, sizeof name, &min_value, &max_value)) {
        return SUM_FAULT_NONE;  // an error of its own, reported by the evaluation
    }
    int64_t first = 0;
    int64_t last = 0;
    if (!Sum_Bound(min_value, &first) || !Sum_Bound(max_value, &last)) return SUM_FAULT_BOUND;
    const bool uses_variable = SerchRight_Var(node, name, '[', ']') != 0;
    if (uses_variable && last < first) return SUM_FAULT_NONE;  // the body is not evaluated
    double body = 0.0;
    if (SumFault fault = Count(node->right, &body)) return fault;
    const double count = uses_variable ? static_cast<double>(last - first + 1) : 1.0;
    *terms += count * (1.0 + body);
    return *terms > MAX_SUM_TERMS ? SUM_FAULT_TERMS : SUM_FAULT_NONE;
}

}  // namespace

SumWatch* Set_ThreadSumWatch(SumWatch* watch) {
    SumWatch* previous = thread_watch;
    thread_watch = watch;
    return previous;
}

SumWatch* Thread_SumWatch() { return thread_watch; }

SumFault Last_SumFault() { return last_fault; }

void Note_SumFault(SumFault fault) {
    if (last_fault == SUM_FAULT_NONE) last_fault = fault;
}

void Clear_SumFault() { last_fault = SUM_FAULT_NONE; }

bool Sum_Bound(double value, int64_t* bound) {
    // False for NaN as well: every comparison with it is.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    *bound = static_cast<int64_t>(value);
    return true;
}

SumFault Check_Summations(const CompForm* root, double* terms) {
    double counted = 0.0;
    const SumFault fault = Count(root, &counted);
    if (terms != nullptr) *terms = counted;
    return fault;
}
