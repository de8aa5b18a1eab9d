/*
 * Sets up and resets formula elements, and classifies an element's text as a binary operator, a
 * built-in function or the summation operator. CFList holds pointers into the same element array
 * without owning them. Copying a CFList copies only the pointers, and deleting it frees only its
 * slot array. SetOperatorFunc gives a function element one null slot per argument, ready to be
 * filled.
 */
#include "formula/comp_form.h"

#include <cstring>

#include "formula/builtins.h"

namespace {
// The target returned for an out-of-range index. It is set back to null on every such call.
CompForm* dummy_slot = nullptr;
}  // namespace

CFList::CFList(int slot_count) {
    // A count below 1 leaves the list empty: no slot array and element_num 0.
    if (slot_count < 1) return;
    element_num = slot_count;
    CompList = new CompForm*[slot_count]();
}

CFList::CFList(const CFList& source) { *this = source; }

CFList& CFList::operator=(const CFList& source) {
    if (this == &source) return *this;
    // Frees the old slots first. The self-assignment check above keeps this from freeing the
    // source's array.
    DelElement();
    if (source.element_num < 1) return *this;
    element_num = source.element_num;
    CompList = new CompForm*[element_num];
    for (int i = 0; i < element_num; ++i) CompList[i] = source.CompList[i];
    return *this;
}

// Returns 1 when a slot array was freed and 0 when there was none. Either way the list ends empty.
int CFList::DelElement() {
    if (CompList == nullptr) {
        element_num = 0;
        return 0;
    }
    delete[] CompList;
    CompList = nullptr;
    element_num = 0;
    return 1;
}

CompForm*& CFList::operator[](int index) {
    if (index < 0 || index >= element_num) {
        dummy_slot = nullptr;
        return dummy_slot;
    }
    return CompList[index];
}

// Leaves CompArray and kind as they are. Assigning a fresh EvalCache also frees any compiled
// program, through CompiledSlot's assignment.
void CompForm::Initialize() {
    argm_num = 1;
    operator_kind = -1;
    list_fnarg.DelElement();
    number_source = nullptr;
    left = nullptr;
    right = nullptr;
    exact = 0;
    eval_cache = EvalCache();
}

int CompForm::SetOperatorKind() {
    switch (CompArray[0]) {
        case '+': operator_kind = OP_PLUS; break;
        case '-': operator_kind = OP_MINUS; break;
        case '*': operator_kind = OP_MULTI; break;
        case '/': operator_kind = OP_DIVIDE; break;
        case '^': operator_kind = OP_POWER; break;
        default: operator_kind = -1; break;
    }
    return operator_kind;
}

// '/' ranks above '*' and '^' ranks above both; text with no leading operator character ranks 0.
int CompForm::GetSuperior() const {
    switch (CompArray[0]) {
        case '+':
        case '-': return 1;
        case '*': return 2;
        case '/': return 3;
        case '^': return 4;
        default: return 0;
    }
}

int CompForm::SetOperatorFunc() {
    // The functions of the built-in table, by the names a formula writes.
    for (int code = OP_SIN; code <= kLastBuiltin; ++code) {
        const Builtin* builtin = Builtin_Of(code);
        if (std::strcmp(CompArray, builtin->name) == 0) {
            operator_kind = builtin->code;
            list_fnarg = CFList(builtin->arguments);
            return builtin->arguments;
        }
    }
    return 0;
}

int CompForm::SetMltOperator() {
    if (std::strcmp(CompArray, "sigma") == 0) {
        operator_kind = OP_SIGMA;
        return 2;
    }
    return 0;
}

void Initialize_CompForm(CompForm* the_formlist, int elem_number) {
    for (int i = 0; i < elem_number; ++i) the_formlist[i].Initialize();
}

void Set_ErrorInfo(ErrorInfo* the_error, int position, int kind) {
    the_error->formula_position = position;
    the_error->error_kind = kind;
}

int Is_Operator(char letter) {
    return (letter == '+' || letter == '-' || letter == '*' || letter == '/' || letter == '^') ? 1
                                                                                               : 0;
}
