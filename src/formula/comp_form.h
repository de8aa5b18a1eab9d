// Formula elements: one token of an analysed formula, later also one node of its
// expression tree; the argument slots of a function element; the syntax error record.
#pragma once

#include <cstdint>
#include <string>

#include "formula/operation_codes.h"

class CompForm;

// Argument slots of a function element. The slots point at elements of the same element
// array and are not owned.
class CFList {
public:
    CFList() = default;
    explicit CFList(int slot_count);
    CFList(const CFList& source);
    CFList& operator=(const CFList& source);
    ~CFList() { DelElement(); }

    int DelElement();
    // An index outside the slots gives a shared dummy slot, reset to null on every call.
    CompForm*& operator[](int index);
    int PutElementNum() const { return element_num; }

    int element_num = 0;
    CompForm** CompList = nullptr;
};

// Element kinds.
enum : int32_t {
    KIND_OPERATOR = 1,
    KIND_VARIABLE = 2,
    KIND_OPEN_PAR = 3,
    KIND_CLOSE_PAR = 4,
    KIND_NUMBER = 5,
    KIND_CLOSE_BRK = 6,
    KIND_OPEN_BRK = 7,
    KIND_FUNCTION = 8,
    KIND_USER_FUNCTION = 9,
    KIND_MULTI_OPERATOR = 10,
    KIND_SEPARATOR = 11,
    KIND_RANGE = 12,
};

struct CompiledFormula;

// A tree root's flat program, made on its first evaluation. Copies of an element start
// without one: a copied array may be bound to other variable cells.
class CompiledSlot {
public:
    CompiledSlot() = default;
    CompiledSlot(const CompiledSlot&) {}
    CompiledSlot& operator=(const CompiledSlot& other) {
        if (this != &other) Reset();
        return *this;
    }
    ~CompiledSlot() { Reset(); }
    void Reset();

    int8_t state = 0;  // 0 not tried, 1 compiled, -1 not compilable
    CompiledFormula* program = nullptr;
};

// What the evaluator learns once about an element and keeps: a literal's value, a
// summation range read from its text, whether a summation body uses its variable, whether the
// summations under a tree root keep within bounds, the compiled program of a tree root. Filled on first evaluation; cleared whenever the
// element is (re)written or its formula's variables are bound again.
struct EvalCache {
    bool number_ready = false;
    double number = 0.0;
    int8_t range_state = 0;  // 0 not read, 1 readable, -1 unreadable
    double range_min = 0.0;
    double range_max = 0.0;
    std::string range_name;
    int8_t body_uses_var = -1;  // -1 not known yet
    int8_t sums_fault = -1;     // of the summations under a root: -1 not checked, else a SumFault
    bool power_of_two = false;  // "^" whose exponent is the literal 2: x*x equals pow(x, 2)
    bool power_checked = false;
    CompiledSlot compiled;
};

class CompForm {
public:
    CompForm() = default;
    CompForm(const CompForm&) = default;
    CompForm& operator=(const CompForm&) = default;

    void Initialize();
    int SetOperatorKind();
    int GetSuperior() const;
    int SetOperatorFunc();
    int SetMltOperator();

    char CompArray[256] = {};
    int32_t kind = 0;
    int32_t argm_num = 1;
    int32_t operator_kind = -1;
    CFList list_fnarg;
    void* number_source = nullptr;
    CompForm* left = nullptr;
    CompForm* right = nullptr;
    // A literal that stands for an exact constant (EXACT_* of user_functions.h): its text is the
    // constant's nearest double, which the double evaluators read; the interval form encloses
    // the constant itself.
    int8_t exact = 0;

    mutable EvalCache eval_cache;
};

struct ErrorInfo {
    int32_t formula_position = -1;
    int32_t error_kind = 0;
};

void Initialize_CompForm(CompForm* the_formlist, int elem_number);
void Set_ErrorInfo(ErrorInfo* the_error, int position, int kind);
int Is_Operator(char letter);
