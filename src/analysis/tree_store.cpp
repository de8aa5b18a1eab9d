// Trees made of other trees (see the header).
#include "analysis/tree_store.h"

#include <cstdio>
#include <cstring>

#include "formula/builtins.h"
#include "formula/operation_codes.h"

// Nodes live in a deque, so adding a node never moves the earlier ones and every pointer handed
// out stays valid as long as the store does.
CompForm* TreeStore::New() {
    nodes_.emplace_back();
    return &nodes_.back();
}

// The node keeps the cell's address; Reads and Substitute recognise the variable only by comparing
// number_source with that address.
CompForm* TreeStore::Variable(double* cell) {
    CompForm* node = New();
    node->kind = KIND_VARIABLE;
    std::strcpy(node->CompArray, "t");
    node->number_source = cell;
    return node;
}

// With "%.17g" the text holds the double exactly, and 0.0 and 1.0 print as "0" and "1", which is
// how Times recognises them.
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

// Replacement trees are shared, not copied, so every use of a variable points at the same by_a or
// by_b node. Variables whose argm_num is -1 are copied unchanged.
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
    // The children were copied with *node = *root, so each argument slot is overwritten with the
    // substituted subtree.
    for (int i = 0; i < node->list_fnarg.element_num; ++i) {
        node->list_fnarg.CompList[i] =
            Substitute(root->list_fnarg.CompList[i], cell_a, by_a, cell_b, by_b);
    }
    return node;
}

// Every other kind is searched through its arguments and both children. A null child reads
// nothing.
bool TreeStore::Reads(const CompForm* root, const double* cell) const {
    if (root == nullptr) return false;
    if (root->kind == KIND_VARIABLE && root->argm_num != -1) return root->number_source == cell;
    // A user function counts as reading any cell. Derivative therefore reaches its kind check and
    // returns null instead of treating it as a constant.
    if (root->kind == KIND_USER_FUNCTION) return true;  // its arguments may read it
    for (int i = 0; i < root->list_fnarg.element_num; ++i) {
        if (Reads(root->list_fnarg.CompList[i], cell)) return true;
    }
    return Reads(root->left, cell) || Reads(root->right, cell);
}

// a * b, with the factors 0 and 1 that derivatives are full of left out.
CompForm* TreeStore::Times(CompForm* a, CompForm* b) {
    // Only literal number nodes are caught; a subtree that merely evaluates to 0 or 1 is kept.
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
    // Testing Reads first turns every subtree that does not read the variable into the literal 0.
    // Times can then drop whole products of the sum, product and chain rules.
    if (!Reads(root, cell)) return Number(0.0);
    if (root->kind == KIND_VARIABLE) return Number(1.0);
    if (root->kind != KIND_OPERATOR && root->kind != KIND_FUNCTION) return nullptr;
    auto* u = const_cast<CompForm*>(root->left);
    auto* v = const_cast<CompForm*>(root->right);
    const int code = root->operator_kind;
    // The four arithmetic codes are cased below; any other code in this range falls through to the
    // power rules.
    if (code >= OP_PLUS && code <= OP_POWER) {
        CompForm* du = Derivative(u, cell);
        CompForm* dv = Derivative(v, cell);
        // One subterm that cannot be differentiated makes the whole derivative null.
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
        // For a constant exponent, x^3 gives Times(Times(3, x^(3 - 1)), 1), and the factor 1 is
        // dropped, leaving 3 * x^(3 - 1).
        if (!Reads(v, cell)) {
            // p u^(p - 1) u', the exponent as the tree computes it (pow's rules for whole p).
            CompForm* lower = Binary(OP_POWER, u, Binary(OP_MINUS, v, Number(1.0)));
            return Times(Times(v, lower), du);
        }
        // u^v (v' ln u + v u' / u)
        return Times(const_cast<CompForm*>(root), Binary(OP_PLUS, Times(dv, Function(OP_LN, u)),
                                                         Binary(OP_DIVIDE, Times(v, du), u)));
    }
    if (!Is_BuiltinFunction(code) || root->list_fnarg.element_num < 1) return nullptr;
    auto* a = root->list_fnarg.CompList[0];
    // The base is argument 0 and x is argument 1. Rewriting as a quotient lets the quotient rule
    // cover a base that reads the variable too.
    if (code == OP_LOGA) {
        // log(b, x) = ln x / ln b.
        if (root->list_fnarg.element_num < 2) return nullptr;
        CompForm* ratio =
            Binary(OP_DIVIDE, Function(OP_LN, root->list_fnarg.CompList[1]), Function(OP_LN, a));
        return Derivative(ratio, cell);
    }
    // Chain rule: every case below builds only f'(a), and the result is f'(a) * a'.
    CompForm* da = Derivative(a, cell);
    if (da == nullptr) return nullptr;
    CompForm* one = Number(1.0);
    CompForm* outer = nullptr;  // f'(a)
    switch (code) {
        case OP_SIN: outer = Function(OP_COS, a); break;
        // Negation is written as 0 - sin(a).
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
        // a / |a| gives the sign of a and has no value at a = 0.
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
        // Built-ins without a case here have no derivative tree, so null is returned.
        default: return nullptr;
    }
    return Times(outer, da);
}
