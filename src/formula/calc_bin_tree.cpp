#include "formula/calc_bin_tree.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "formula/builtins.h"
#include "formula/compiled_formula.h"
#include "formula/number_text.h"
#include "formula/summation_guard.h"
#include "formula/summation_range.h"

AscArray<double> EmptyArray;
OperationFunction OprFun[20] = {};

namespace {
bool regis_function = false;
}  // namespace

// The operation table's entries: the rows of the built-in table, one argument array each.
double Num_Plus_func(double* a) { return Builtin_Of(OP_PLUS)->value(a[0], a[1]); }
double Num_Minus_function(double* a) { return Builtin_Of(OP_MINUS)->value(a[0], a[1]); }
double Num_Multi_function(double* a) { return Builtin_Of(OP_MULTI)->value(a[0], a[1]); }
double Num_Divide_function(double* a) { return Builtin_Of(OP_DIVIDE)->value(a[0], a[1]); }
double Num_Power_function(double* a) { return Builtin_Of(OP_POWER)->value(a[0], a[1]); }
double Num_Sin_function(double* a) { return Builtin_Of(OP_SIN)->value(a[0], 0.0); }
double Num_Cos_function(double* a) { return Builtin_Of(OP_COS)->value(a[0], 0.0); }
double Num_Tan_function(double* a) { return Builtin_Of(OP_TAN)->value(a[0], 0.0); }
double Num_Exp_function(double* a) { return Builtin_Of(OP_EXP)->value(a[0], 0.0); }
double Num_Log_function(double* a) { return Builtin_Of(OP_LOG10)->value(a[0], 0.0); }
double Num_Ln_function(double* a) { return Builtin_Of(OP_LN)->value(a[0], 0.0); }
double Num_Abs_function(double* a) { return Builtin_Of(OP_ABS)->value(a[0], 0.0); }
double Num_Asin_function(double* a) { return Builtin_Of(OP_ASIN)->value(a[0], 0.0); }
double Num_Acos_function(double* a) { return Builtin_Of(OP_ACOS)->value(a[0], 0.0); }
double Num_Atan_function(double* a) { return Builtin_Of(OP_ATAN)->value(a[0], 0.0); }
double Num_Hsin_function(double* a) { return Builtin_Of(OP_SINH)->value(a[0], 0.0); }
double Num_Hcos_function(double* a) { return Builtin_Of(OP_COSH)->value(a[0], 0.0); }
double Num_Htan_function(double* a) { return Builtin_Of(OP_TANH)->value(a[0], 0.0); }
double Num_Sqrt_function(double* a) { return Builtin_Of(OP_SQRT)->value(a[0], 0.0); }
double Num_LogA_function(double* a) { return Builtin_Of(OP_LOGA)->value(a[0], a[1]); }

int Set_Operator_Function() {
    if (regis_function) return 0;
    OperationFunction table[20] = {
        Num_Plus_func,      Num_Minus_function, Num_Multi_function, Num_Divide_function,
        Num_Power_function, Num_Sin_function,   Num_Cos_function,   Num_Tan_function,
        Num_Exp_function,   Num_Log_function,   Num_Ln_function,    Num_Abs_function,
        Num_Asin_function,  Num_Acos_function,  Num_Atan_function,  Num_Hsin_function,
        Num_Hcos_function,  Num_Htan_function,  Num_Sqrt_function,  Num_LogA_function,
    };
    for (int i = 0; i < 20; ++i) OprFun[i] = table[i];
    regis_function = true;
    return 1;
}

namespace {

// The evaluator proper. Flags are only ever cleared, so every operand can share the
// caller's flag; the summation table is only read, except by sigma, which works on its
// own copy. Results are those of the operation table, in the same order.
double Eval(const CompForm* node, int* flag, AscArray<double>& array, UsrFuncArray& ufunc_list,
            const AscArray<double>& sumv, SumTicker& ticker);

double Literal(const CompForm* node) {
    EvalCache& cache = node->eval_cache;
    if (!cache.number_ready) {
        C_To_Double(node->CompArray, &cache.number);
        cache.number_ready = true;
    }
    return cache.number;
}

bool Is_PowerOfTwo(const CompForm* node) {
    EvalCache& cache = node->eval_cache;
    if (!cache.power_checked) {
        const CompForm* exponent = node->right;
        cache.power_of_two =
            exponent != nullptr && exponent->kind == KIND_NUMBER && Literal(exponent) == 2.0;
        cache.power_checked = true;
    }
    return cache.power_of_two;
}

double Sigma_Eval(const CompForm* the_target, const CompForm* the_left, const CompForm* the_right,
                  AscArray<double>& array, int* left_error, int* right_error,
                  UsrFuncArray& ufunc_list, const AscArray<double>& sumv, SumTicker& ticker) {
    // The range text is read once and kept with its element.
    EvalCache& range = the_left != nullptr ? the_left->eval_cache : the_target->eval_cache;
    if (the_left == nullptr) {
        *left_error = 0;
        return 0.0;
    }
    if (range.range_state == 0) {
        char name[256];
        double min_value = 0.0;
        double max_value = 0.0;
        if (Get_VariableRange(the_left, name, sizeof name, &min_value, &max_value)) {
            range.range_state = 1;
            range.range_min = min_value;
            range.range_max = max_value;
            range.range_name = name;
        } else {
            range.range_state = -1;
        }
    }
    if (range.range_state < 0) {
        *left_error = 0;
        return 0.0;
    }
    // A bound that is not a number or does not fit in 32 bits would sum something else than
    // what was written: an error with its own message.
    int64_t first = 0;
    int64_t last = 0;
    if (!Sum_Bound(range.range_min, &first) || !Sum_Bound(range.range_max, &last)) {
        *left_error = 0;
        Note_SumFault(SUM_FAULT_BOUND);
        return 0.0;
    }

    EvalCache& sigma = the_target->eval_cache;
    if (sigma.body_uses_var < 0) {
        sigma.body_uses_var =
            static_cast<int8_t>(SerchRight_Var(the_target, range.range_name.c_str(), '[', ']'));
    }
    if (!sigma.body_uses_var) {
        // The count times the body, whatever the count: sigma[n(3,1),2] is -2.
        double body = Eval(the_right, right_error, array, ufunc_list, sumv, ticker);
        return static_cast<double>(last - first + 1) * body;
    }
    if (last < first) return 0.0;  // no term: the body is not evaluated
    AscArray<double> terms(sumv);
    double& variable = terms[range.range_name.c_str()];
    double sum = 0.0;
    for (int64_t k = first; k <= last; ++k) {
        variable = static_cast<double>(k);
        sum += Eval(the_right, right_error, array, ufunc_list, terms, ticker);
        if (!ticker.Add(1)) {
            // No longer wanted: the evaluation fails quietly, every summation around this one
            // stops at its next term.
            *right_error = 0;
            Note_SumFault(SUM_FAULT_STOPPED);
            break;
        }
    }
    return sum;
}

double User_Call(const CompForm* node, int* flag, AscArray<double>& array, UsrFuncArray& ufunc_list,
                 const AscArray<double>& sumv, SumTicker& ticker) {
    int count = node->argm_num;
    AscArray<double> arguments;
    char name[16];
    for (int i = 0; i < count; ++i) {
        const CompForm* slot =
            i < node->list_fnarg.element_num ? node->list_fnarg.CompList[i] : nullptr;
        double value = Eval(slot, flag, array, ufunc_list, sumv, ticker);
        std::snprintf(name, sizeof name, "a%d", i);
        arguments[name] = value;
    }
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "a%d", i);
        ufunc_argArray[name] = arguments[name];
    }
    return Eval(ufunc_list[node->CompArray], flag, ufunc_argArray, ufunc_list, sumv, ticker);
}

double Operation(const CompForm* node, int* flag, AscArray<double>& array, UsrFuncArray& ufunc_list,
                 const AscArray<double>& sumv, SumTicker& ticker) {
    int code = node->operator_kind;
    if (code >= OP_PLUS && code <= OP_POWER) {
        double a = Eval(node->left, flag, array, ufunc_list, sumv, ticker);
        // A square by the product where that is provably pow's own result.
        if (code == OP_POWER && Is_PowerOfTwo(node)) return Square_As_Pow(a);
        double b = Eval(node->right, flag, array, ufunc_list, sumv, ticker);
        return Builtin_Of(code)->value(a, b);
    }
    if (Is_BuiltinFunction(code)) {
        const CFList& slots = node->list_fnarg;
        int count = node->argm_num;
        if (count < 1 || count > 2) {
            // Built-in functions take one or two arguments; anything else is malformed.
            *flag = 0;
            return 0.0;
        }
        double a0 = Eval(slots.element_num > 0 ? slots.CompList[0] : nullptr, flag, array,
                         ufunc_list, sumv, ticker);
        const Builtin* row = Builtin_Of(code);
        double a1 = 0.0;
        if (row->arguments == 2) {
            a1 = Eval(slots.element_num > 1 ? slots.CompList[1] : nullptr, flag, array, ufunc_list,
                      sumv, ticker);
        }
        return row->value(a0, a1);
    }
    if (code == OP_SIGMA) {
        return Sigma_Eval(node, node->left, node->right, array, flag, flag, ufunc_list, sumv,
                          ticker);
    }
    // An operator or function element without an operation cannot be evaluated.
    *flag = 0;
    return 0.0;
}

double Eval(const CompForm* node, int* flag, AscArray<double>& array, UsrFuncArray& ufunc_list,
            const AscArray<double>& sumv, SumTicker& ticker) {
    if (node == nullptr) {
        *flag = 0;
        return 0.0;
    }
    switch (node->kind) {
        case KIND_VARIABLE:
            if (node->argm_num == -1) {
                const double* value = sumv.Find(node->CompArray);
                return value != nullptr ? *value : 0.0;
            }
            if (node->number_source == nullptr) {
                *flag = 0;
                return 0.0;
            }
            return *static_cast<const double*>(node->number_source);
        case KIND_NUMBER: return Literal(node);
        case KIND_OPERATOR:
        case KIND_FUNCTION:
        case KIND_MULTI_OPERATOR: return Operation(node, flag, array, ufunc_list, sumv, ticker);
        case KIND_USER_FUNCTION: return User_Call(node, flag, array, ufunc_list, sumv, ticker);
        default: *flag = 0; return 0.0;
    }
}

}  // namespace

namespace {
// The summations under a node, checked once before any of them runs (see Check_Summations).
SumFault Summation_Fault(const CompForm* node) {
    EvalCache& cache = node->eval_cache;
    if (cache.sums_fault < 0) cache.sums_fault = Check_Summations(node);
    return static_cast<SumFault>(cache.sums_fault);
}

// Every evaluation starts here: its summations are checked before they run, it hears the
// calling thread's watch, and it leaves behind why it failed in a summation, if it did.
// A tree evaluated from its root more than once runs as a flat program when it can.
double Eval_Root(const CompForm* root, int* flag, AscArray<double>& array, UsrFuncArray& ufunc_list,
                 const AscArray<double>& sumv) {
    Clear_SumFault();
    if (root != nullptr && root->kind != KIND_VARIABLE && root->kind != KIND_NUMBER) {
        if (const SumFault fault = Summation_Fault(root)) {
            *flag = 0;
            Note_SumFault(fault);
            return 0.0;
        }
        CompiledSlot& slot = root->eval_cache.compiled;
        if (slot.state == 0) {
            slot.program = Compile_Formula(root);
            slot.state = slot.program != nullptr ? 1 : -1;
        }
        if (slot.state > 0) return Run_Formula(*slot.program);
    }
    SumTicker ticker(Thread_SumWatch());
    return Eval(root, flag, array, ufunc_list, sumv, ticker);
}
}  // namespace

double CalcValue(CompForm* target, int* error_num, AscArray<double>& array,
                 UsrFuncArray& ufunc_list, const AscArray<double>& sumv_list) {
    return Eval_Root(target, error_num, array, ufunc_list, sumv_list);
}

double BinTreeFunc(CompForm* the_target, int* error_num, AscArray<double>& array,
                   UsrFuncArray& ufunc_list, const AscArray<double>& sumv_list) {
    return Eval_Root(the_target, error_num, array, ufunc_list, sumv_list);
}

double SigmaCalc(CompForm* the_target, CompForm* the_left, CompForm* the_right,
                 AscArray<double>& array, int* left_error, int* right_error,
                 UsrFuncArray& ufunc_list, const AscArray<double>& sumv_list) {
    Clear_SumFault();
    // The check reads the summation's own range and body: only when those are the ones given.
    // A bound is the range's fault, too many terms the body's.
    if (the_target != nullptr && the_target->left == the_left && the_target->right == the_right) {
        if (const SumFault fault = Summation_Fault(the_target)) {
            *(fault == SUM_FAULT_BOUND ? left_error : right_error) = 0;
            Note_SumFault(fault);
            return 0.0;
        }
    }
    SumTicker ticker(Thread_SumWatch());
    return Sigma_Eval(the_target, the_left, the_right, array, left_error, right_error, ufunc_list,
                      sumv_list, ticker);
}
