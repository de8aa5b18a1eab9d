/*
 * Keeps the run's formulas as a singly linked list of heap objects that the list owns, and turns
 * analysed formula text into entries of it. Each FnReg_ function analyses the text into a CompForm
 * array and appends a new formula with a fresh id and serial. It hands the array to AddCompForm or
 * AddCompFormPara, which build the evaluation tree and bind the variable table, then stores the
 * sampled variable and its range. Rebuild swaps in new arrays for the same texts while the table
 * keeps its values. Array speeds up index access with a cursor that Clear and Remove reset.
 */
#include "kinds/math_form.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "formula/analysis.h"
#include "formula/calc_bin_tree.h"
#include "formula/create_bin_tree.h"
#include "formula/formula_input.h"
#include "platform/message_box.h"

MathFormList g_mathlist;
int g_next_formula_id = 1;
uint64_t g_next_formula_serial = 1;
int g_selLB_item = -1;

namespace {

// Builds the tree from element 0. The returned node is stored as the formula's top.
CompForm* Build_Tree(CompForm* the_form, int count) {
    int index = 0;
    return Create_BinTree(&index, 0, nullptr, nullptr, the_form, count);
}

// A source of VAR_NAME_SIZE bytes or more is refused with 0 and leaves target unchanged, so the
// copy and its terminator always fit.
int Store_Name(char* target, const char* source) {
    if (std::strlen(source) >= static_cast<size_t>(VAR_NAME_SIZE)) return 0;
    std::strcpy(target, source);
    return 1;
}

// An id a document file may hold that no listed formula has: the next one, or once those
// are all handed out (a file gave the largest), the smallest one free.
int Unused_FormulaId() {
    // While the counter is in range it is returned and advanced. kMaxFormulaId itself is given
    // once, after which the counter stays out of range.
    if (g_next_formula_id >= 1 && g_next_formula_id <= kMaxFormulaId) return g_next_formula_id++;
    std::vector<int> used;
    used.reserve(static_cast<size_t>(g_mathlist.PutElementNum()));
    for (const MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        used.push_back(form->id);
    }
    std::sort(used.begin(), used.end());
    // Example: listed ids 1, 1, 2, 4 give 3. Equal ids advance id, duplicates are passed over, and
    // the first id beyond the candidate stops the scan.
    int id = 1;
    for (const int taken : used) {
        if (taken == id) ++id;
        if (taken > id) break;
    }
    return id;
}

// Appends a new formula of the given kind and returns it.
MathForm* Append_New(int kind) {
    // The id is chosen before the new formula joins the list, so the scan never sees it. The
    // serial counter only grows.
    const int id = Unused_FormulaId();
    auto* created = new MathForm;
    g_mathlist.Append(*created);
    created->expr_kind = kind;
    created->id = id;
    created->serial = g_next_formula_serial++;
    return created;
}

// When the formula has no such variable, this clears the caller's label and zeroes both ends, so
// the caller's fields show what was kept.
void Drop_Unknown(const MathForm& form, char* label, double* min_value, double* max_value) {
    if (!form.DoVariExist(label)) {
        label[0] = '\0';
        *min_value = 0.0;
        *max_value = 0.0;
    }
}

void Store_Variable(MathForm& form, const char* label, double min_value, double max_value,
                    int steps) {
    form.SetVar(label);
    form.SetVarRange(min_value, max_value);
    form.stepnumber_g = steps;
}

}  // namespace

// Only the element arrays are freed here; the tree tops are not deleted.
MathForm::~MathForm() {
    delete[] the_form;
    delete[] the_form_y;
}

int MathForm::SetVar(const char* source) { return Store_Name(var, source); }

int MathForm::SetVarDpnd(const char* source) { return Store_Name(vardpnd, source); }

void MathForm::SetVarRange(double min_val, double max_val) {
    var_min = min_val;
    var_max = max_val;
}

void MathForm::SetVarDpndRange(double min_val, double max_val) {
    vardpnd_min = min_val;
    vardpnd_max = max_val;
}

int MathForm::DoVariExist(const char* operand_label) const { return var_array(operand_label); }

int MathForm::AddCompForm(CompForm* the_target, int num_of_target) {
    delete[] the_form;
    the_form = the_target;
    elem_num = num_of_target;
    the_formtop = Build_Tree(the_form, elem_num);
    // The table is flushed before binding, so the values of the previous variables are lost,
    // unlike in Rebuild. A formula set this way has no y part.
    var_array.FlushList();
    Create_SymbolTable<double>(the_form, elem_num, var_array);
    delete[] the_form_y;
    the_form_y = nullptr;
    the_form_ytop = nullptr;
    elem_num_y = 0;
    return 1;
}

int MathForm::AddCompFormPara(CompForm* the_target, int num_of_target, CompForm* the_targetY,
                              int num_of_targetY) {
    delete[] the_form;
    the_form = the_target;
    elem_num = num_of_target;
    the_formtop = Build_Tree(the_form, elem_num);
    var_array.FlushList();
    Create_SymbolTable<double>(the_form, elem_num, var_array);
    delete[] the_form_y;
    the_form_y = the_targetY;
    elem_num_y = num_of_targetY;
    the_form_ytop = Build_Tree(the_form_y, elem_num_y);
    // Both arrays bind into one table, so a name used in both x and y shares a single cell.
    Create_SymbolTable<double>(the_form_y, elem_num_y, var_array);
    return 1;
}

void MathForm::Rebuild(CompForm* the_target, int num_of_target, CompForm* the_targetY,
                       int num_of_targetY) {
    // The values before: binding sets each cell to 0.
    std::vector<std::pair<std::string, double>> values;
    const auto keep = [&](const CompForm* elements, int count) {
        for (int i = 0; i < count; ++i) {
            const CompForm& e = elements[i];
            if (e.kind != KIND_VARIABLE || e.argm_num == -1) continue;
            // A name with no cell yet is new to the formula and keeps the 0 that binding gives it.
            if (const double* value = var_array.Find(e.CompArray)) {
                values.emplace_back(e.CompArray, *value);
            }
        }
    };
    keep(the_target, num_of_target);
    if (the_targetY != nullptr) keep(the_targetY, num_of_targetY);
    delete[] the_form;
    the_form = the_target;
    elem_num = num_of_target;
    the_formtop = Build_Tree(the_form, elem_num);
    // Unlike AddCompForm, the table is not flushed before binding.
    Create_SymbolTable<double>(the_form, elem_num, var_array);
    delete[] the_form_y;
    the_form_y = the_targetY;
    elem_num_y = the_targetY != nullptr ? num_of_targetY : 0;
    the_form_ytop = the_targetY != nullptr ? Build_Tree(the_form_y, elem_num_y) : nullptr;
    if (the_targetY != nullptr) Create_SymbolTable<double>(the_form_y, elem_num_y, var_array);
    // The saved values are written back after both bindings. A name that occurs several times is
    // saved each time with the same value.
    for (const auto& [name, value] : values) var_array[name.c_str()] = value;
}

MathFormList::MathFormList() : dummy_obj(new MathForm) {}

MathFormList::~MathFormList() {
    Clear();
    delete dummy_obj;
}

void MathFormList::Clear() {
    MathForm* node = the_first;
    while (node != nullptr) {
        MathForm* next = node->the_next;
        delete node;
        node = next;
    }
    the_first = nullptr;
    the_last = nullptr;
    num_of_element = 0;
    // Otherwise the cursor would point at freed formulas.
    cursor_index_ = -1;
    cursor_ = nullptr;
}

void MathFormList::Append(MathForm& mfm_obj) {
    // Cleared so that an appended formula that still carries a link does not drag a tail into the
    // list.
    mfm_obj.the_next = nullptr;
    if (the_last == nullptr) {
        the_first = &mfm_obj;
    } else {
        the_last->the_next = &mfm_obj;
    }
    the_last = &mfm_obj;
    ++num_of_element;
}

void MathFormList::Remove(int the_number) {
    if (the_number < 0 || the_number >= num_of_element) return;
    MathForm* previous = nullptr;
    MathForm* node = the_first;
    for (int i = 0; i < the_number; ++i) {
        previous = node;
        node = node->the_next;
    }
    if (previous == nullptr) {
        the_first = node->the_next;
    } else {
        previous->the_next = node->the_next;
    }
    // Removing the last formula makes its predecessor the new last, or null for a one-element
    // list.
    if (node == the_last) the_last = previous;
    delete node;
    --num_of_element;
    // The cached node may be the one deleted, and every index after it has shifted by one.
    cursor_index_ = -1;
    cursor_ = nullptr;
}

MathForm* MathFormList::Array(int the_number) const {
    // Never returns null: a bad index gives dummy_obj, which the list owns and frees in its
    // destructor.
    if (the_number < 0 || the_number >= num_of_element) {
        MessageBoxA(nullptr, "指定オブジェクトの番号が範囲外です", "out of range", MB_OK);
        return dummy_obj;
    }
    if (the_number == num_of_element - 1) return the_last;
    MathForm* node = the_first;
    int index = 0;
    // The cursor is used only when it is at or before the target. With the cursor at 3, index 5
    // walks two links, while index 2 walks from the head.
    if (cursor_ != nullptr && cursor_index_ <= the_number) {
        node = cursor_;
        index = cursor_index_;
    }
    for (; index < the_number; ++index) node = node->the_next;
    cursor_index_ = the_number;
    cursor_ = node;
    return node;
}

int Get_FormulaInfo(const char* edit_letter, char* formula_line, char* operand_label,
                    double* min_value, double* max_value, int* step_numb) {
    char var_lett[FORMULA_FIELD_SIZE];
    // A negative analysis result returns 0 before the ranges are read, so the range outputs keep
    // their preset values.
    if (EditLetter_Analysis(edit_letter, formula_line, var_lett) < 0) return 0;
    Analysis_VarRangeValue(var_lett, operand_label, min_value, max_value, step_numb);
    return 1;
}

int Get_FormulaInfo_Para(const char* edit_letter, char* formula_line_x, char* formula_line_y,
                         char* operand_label, double* min_value, double* max_value,
                         int* step_numb) {
    char var_lett[FORMULA_FIELD_SIZE];
    if (EditLetter_Analysis_Para(edit_letter, formula_line_x, formula_line_y, var_lett) < 0) {
        return 0;
    }
    Analysis_VarRangeValue(var_lett, operand_label, min_value, max_value, step_numb);
    return 1;
}

int Get_FormulaInfo_Polar(const char* edit_letter, char* formula_line, char* operand_label,
                          double* min_value, double* max_value, int* step_numb) {
    char var_lett[FORMULA_FIELD_SIZE];
    if (EditLetter_Analysis_Polar(edit_letter, formula_line, var_lett) < 0) return 0;
    Analysis_VarRangeValue(var_lett, operand_label, min_value, max_value, step_numb);
    return 1;
}

int Get_FormulaInfo_Inpl(const char* edit_letter, char* formula_line, char* operand_label,
                         double* min_value, double* max_value, int* step_numb, char* dpnd_label,
                         double* min_dpnd, double* max_dpnd, int* step_num_dpnd, int* relation) {
    char var_lett[FORMULA_FIELD_SIZE];
    char dpnd_lett[FORMULA_FIELD_SIZE];
    if (EditLetter_Analysis_Inpl(edit_letter, formula_line, var_lett, dpnd_lett, relation) < 0) {
        return 0;
    }
    Analysis_VarRangeValue(var_lett, operand_label, min_value, max_value, step_numb);
    // The independent and dependent ranges are each read from their own field by the same parser.
    Analysis_VarRangeValue(dpnd_lett, dpnd_label, min_dpnd, max_dpnd, step_num_dpnd);
    return 1;
}

int FnReg_Explicit(const char* formula_line, char* operand_label, double* min_value,
                   double* max_value, int* step_numb) {
    CompForm* array = nullptr;
    if (!Analysis_InputFormula(&array, formula_line)) return 0;
    // The element count is read from current_number right after the analysis that set it.
    int count = current_number + 1;
    MathForm* form = Append_New(EXPR_EXPLICIT);
    form->text_x = formula_line;
    form->AddCompForm(array, count);
    Drop_Unknown(*form, operand_label, min_value, max_value);
    Store_Variable(*form, operand_label, *min_value, *max_value, *step_numb);
    return 1;
}

int FnReg_Param(const char* formula_line_x, const char* formula_line_y, char* operand_label,
                double* min_value, double* max_value, int* step_numb) {
    CompForm* xarray = nullptr;
    if (!Analysis_InputFormula(&xarray, formula_line_x)) return 0;
    // Saved before the y analysis, which sets current_number again.
    int current_number_x = current_number;
    CompForm* yarray = nullptr;
    if (!Analysis_InputFormula(&yarray, formula_line_y)) {
        // Freed here because no formula owns the x array yet.
        delete[] xarray;
        return 0;
    }
    int current_number_y = current_number;
    MathForm* form = Append_New(EXPR_PARAMETRIC);
    form->text_x = formula_line_x;
    form->text_y = formula_line_y;
    form->AddCompFormPara(xarray, current_number_x + 1, yarray, current_number_y + 1);
    Drop_Unknown(*form, operand_label, min_value, max_value);
    Store_Variable(*form, operand_label, *min_value, *max_value, *step_numb);
    return 1;
}

int FnReg_Polar(const char* formula_line, char* operand_label, double* min_value, double* max_value,
                int* step_numb) {
    CompForm* array = nullptr;
    if (!Analysis_InputFormula(&array, formula_line)) return 0;
    int count = current_number + 1;
    MathForm* form = Append_New(EXPR_POLAR);
    form->text_x = formula_line;
    form->AddCompForm(array, count);
    // There is no Drop_Unknown here, so the angle stays even when the text lacks it. Only an empty
    // label has its range zeroed.
    if (operand_label[0] == '\0') {
        *min_value = 0.0;
        *max_value = 0.0;
    }
    Store_Variable(*form, operand_label, *min_value, *max_value, *step_numb);
    return 1;
}

int FnReg_Inplicit(const char* formula_line, char* operand_label, double* min_value,
                   double* max_value, int* step_numb, char* dpnd_label, double* min_dpnd,
                   double* max_dpnd, int* step_num_dpnd, int relation) {
    CompForm* array = nullptr;
    if (!Analysis_InputFormula(&array, formula_line)) return 0;
    int count = current_number + 1;
    MathForm* form = Append_New(EXPR_IMPLICIT);
    form->relation = relation;
    form->text_x = formula_line;
    form->AddCompForm(array, count);
    Drop_Unknown(*form, operand_label, min_value, max_value);
    Store_Variable(*form, operand_label, *min_value, *max_value, *step_numb);
    // A dependent variable named like the independent one would share its cell.
    const bool same_name = std::strcmp(dpnd_label, operand_label) == 0;
    // Whether or not the dependent variable is kept, 1 is returned, since the formula has already
    // been appended.
    if (same_name || !form->DoVariExist(dpnd_label)) {
        dpnd_label[0] = '\0';
        *min_dpnd = 0.0;
        *max_dpnd = 0.0;
    } else {
        form->SetVarDpnd(dpnd_label);
        form->SetVarDpndRange(*min_dpnd, *max_dpnd);
        form->stepnumber_dpnd = *step_num_dpnd;
    }
    return 1;
}
