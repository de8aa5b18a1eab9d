// The literal reference evaluator of the formula tests: it follows the language's rules
// as written (copies of the summation table, literals converted from text at every visit,
// each operation computed here from <cmath> rather than read from the built-in table), and
// the program's evaluator is compared with it bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "formula/number_text.h"
#include "formula/operation_codes.h"
#include "formula/summation_range.h"
#include "formula_support.h"

namespace reference {

// Declared ahead because Sigma and BinTreeFunc recurse into it.
double CalcValue(CompForm* target, int* error_num, AscArray<double>& array,
                 AscArray<double> sumv_list);

// Scans forward from four elements past the sigma node, counting "[" and "]" from depth 1. It
// returns 1 if a variable element with this name appears before the depth returns to 0. The
// brackets must balance, since the loop has no other end.
inline int BodyUsesVar(CompForm* the_target, const char* name) {
    int depth = 1;
    for (CompForm* element = the_target + 4;; ++element) {
        if (std::strcmp(element->CompArray, name) == 0 && element->kind == KIND_VARIABLE) return 1;
        if (element->CompArray[0] == '[') ++depth;
        if (element->CompArray[0] == ']') --depth;
        if (depth == 0) return 0;
    }
}

// Each operator and built-in function on its operands, written apart from the table the
// program reads, so that a wrong row there shows as different bits.
inline double Operation(int code, const double* v) {
    // The operator codes come first and end at OP_POWER, and BinTreeFunc relies on that order.
    // Codes not listed here give NaN.
    switch (code) {
        case OP_PLUS: return v[0] + v[1];
        case OP_MINUS: return v[0] - v[1];
        case OP_MULTI: return v[0] * v[1];
        case OP_DIVIDE: return v[0] / v[1];
        case OP_POWER: return std::pow(v[0], v[1]);
        case OP_SIN: return std::sin(v[0]);
        case OP_COS: return std::cos(v[0]);
        case OP_TAN: return std::tan(v[0]);
        case OP_EXP: return std::exp(v[0]);
        case OP_LOG10: return std::log10(v[0]);
        case OP_LN: return std::log(v[0]);
        case OP_ABS: return std::fabs(v[0]);
        case OP_ASIN: return std::asin(v[0]);
        case OP_ACOS: return std::acos(v[0]);
        case OP_ATAN: return std::atan(v[0]);
        case OP_SINH: return std::sinh(v[0]);
        case OP_COSH: return std::cosh(v[0]);
        // The language's tanh: 1 - 2 / (e^(2a) + 1), which reaches 1 where e^(2a) overflows.
        case OP_TANH: return 1.0 - 2.0 / (std::exp(2.0 * v[0]) + 1.0);
        case OP_SQRT: return std::sqrt(v[0]);
        case OP_LOGA: return std::log(v[1]) / std::log(v[0]);  // the base first
        default: return NAN;
    }
}

// Truncates toward zero and clamps to the int32 range: 3.9 gives 3, -2.5 gives -2, and 1e10 gives
// INT32_MAX. Callers reject NaN first.
inline int32_t Truncate(double value) {
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// An unreadable range or a NaN bound sets left_error to 0 and returns 0.
inline double Sigma(CompForm* the_target, CompForm* the_left, CompForm* the_right,
                    AscArray<double>& array, int* left_error, int* right_error,
                    AscArray<double> sumv_list) {
    char name[256];
    double min_value = 0.0;
    double max_value = 0.0;
    if (!Get_VariableRange(the_left, name, 256, &min_value, &max_value) || std::isnan(min_value) ||
        std::isnan(max_value)) {
        *left_error = 0;
        return 0.0;
    }
    // Held in int64 so k1 - k0 + 1 does not overflow when the bounds are clamped to the int32
    // limits.
    int64_t k0 = Truncate(min_value);
    int64_t k1 = Truncate(max_value);
    // A body without the summation variable is evaluated once and scaled by the term count:
    // n(1,10) over 2 gives 10 * 2 = 20.
    if (!BodyUsesVar(the_target, name)) {
        double value = CalcValue(the_right, right_error, array, sumv_list);
        return static_cast<double>(k1 - k0 + 1) * value;
    }
    if (k1 < k0) return 0.0;
    double sum = 0.0;
    int body_error = 1;
    // sumv_list was received by value, so setting the variable here never reaches the caller's
    // list. Each term gets its own copy. body_error is not reset between terms, so after any
    // failed term, right_error stays 0.
    for (int64_t k = k0; k <= k1; ++k) {
        sumv_list[name] = static_cast<double>(k);
        AscArray<double> copy(sumv_list);
        sum += CalcValue(the_right, &body_error, array, copy);
        *right_error *= body_error;
    }
    return sum;
}

// Error flags use 1 for success and 0 for failure. Only a failure is written into *error_num, so
// the caller seeds it with 1.
inline double BinTreeFunc(CompForm* node, int* error_num, AscArray<double>& array,
                          AscArray<double> sumv_list) {
    double result = 0.0;
    int left_error = 1;
    int right_error = 1;
    int arg_error = 1;
    int code = node->operator_kind;
    // -1 marks a node with no operation, which is evaluated as a plain value.
    if (code == -1) return CalcValue(node, error_num, array, sumv_list);
    if (code <= OP_POWER) {
        double* operands = new double[2];
        operands[0] = CalcValue(node->left, &left_error, array, sumv_list);
        operands[1] = CalcValue(node->right, &right_error, array, sumv_list);
        result = Operation(code, operands);
        delete[] operands;
    } else if (code <= OP_LOGA) {
        double* operands = new double[node->argm_num];
        for (int i = 0; i < node->argm_num; ++i) {
            operands[i] = CalcValue(node->list_fnarg[i], &arg_error, array, sumv_list);
            left_error *= arg_error;
        }
        result = Operation(code, operands);
        delete[] operands;
    } else {
        result = Sigma(node, node->left, node->right, array, &left_error, &right_error, sumv_list);
    }
    if (left_error == 0 || right_error == 0) *error_num = 0;
    return result;
}

inline double CalcValue(CompForm* target, int* error_num, AscArray<double>& array,
                        AscArray<double> sumv_list) {
    // A missing operand counts as an error with the value 0.
    if (target == nullptr) {
        *error_num = 0;
        return 0.0;
    }
    switch (target->kind) {
        case KIND_VARIABLE:
            // An argm_num of -1 marks a summation variable, looked up by name in sumv_list. Other
            // variables are read through number_source as a double.
            if (target->argm_num == -1) return sumv_list[target->CompArray];
            return *static_cast<double*>(target->number_source);
        case KIND_NUMBER: {
            double value = 0.0;
            C_To_Double(target->CompArray, &value);
            return value;
        }
        case KIND_OPERATOR:
        case KIND_FUNCTION:
        case KIND_MULTI_OPERATOR: return BinTreeFunc(target, error_num, array, sumv_list);
        // Any other kind is an error that yields 0.
        default: *error_num = 0; return 0.0;
    }
}

}  // namespace reference
