// The registry of formulas the user has registered, in registration order, and the
// per-kind functions that split a typed formula text and register a new formula.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "formula/asc_array.h"
#include "formula/comp_form.h"
#include "platform/win_types.h"

// Formula kinds.
enum : int {
    EXPR_NONE = 0,
    EXPR_EXPLICIT = 1,
    EXPR_IMPLICIT = 2,
    EXPR_POLAR = 3,
    EXPR_PARAMETRIC = 4,
};

constexpr int VAR_NAME_SIZE = 80;

// A parameter slider's ends and step.
struct SliderRange {
    double low = -10.0;
    double high = 10.0;
    double step = 0.1;
    bool operator==(const SliderRange& other) const {
        return low == other.low && high == other.high && step == other.step;
    }
};
constexpr LONG DEFAULT_DIVISIONS = 100;

class MathForm {
public:
    MathForm() = default;
    ~MathForm();
    MathForm(const MathForm&) = delete;
    MathForm& operator=(const MathForm&) = delete;

    int SetVar(const char* source);
    int SetVarDpnd(const char* source);
    void SetVarRange(double min_val, double max_val);
    void SetVarDpndRange(double min_val, double max_val);
    int DoVariExist(const char* operand_label) const;
    // Take ownership of analysed element arrays (from Analysis_InputFormula), build their
    // trees and bind their variables.
    int AddCompForm(CompForm* the_target, int num_of_target);
    int AddCompFormPara(CompForm* the_target, int num_of_target, CompForm* the_targetY,
                        int num_of_targetY);
    // Takes newly prepared element arrays for the same texts (the user's functions or the unit
    // of angles changed): the variables keep their cells and values.
    void Rebuild(CompForm* the_target, int num_of_target, CompForm* the_targetY,
                 int num_of_targetY);

    int expr_kind = EXPR_NONE;
    // An implicit formula's head: 0 for "0=" (a curve), else the region's inequality
    // (RegionRelation: 1 "0<", 2 "0>", 3 "0<=", 4 "0>=").
    int relation = 0;
    // Names the formula for the series it drew, unchanged by other formulas coming and going;
    // 1, 2, … in the order of registration, never above kMaxFormulaId.
    int id = 0;
    // The formula's place in the order of registration of the whole run, never stored and
    // never reused: which formulas a document owns is told by it.
    uint64_t serial = 0;
    // The formula as registered (x and y of a parametric curve), for a document to keep.
    std::string text_x;
    std::string text_y;
    CompForm* the_form = nullptr;
    CompForm* the_formtop = nullptr;
    CompForm* the_form_y = nullptr;
    CompForm* the_form_ytop = nullptr;
    AscArray<double> var_array;
    int elem_num = 0;
    int elem_num_y = 0;
    char var[VAR_NAME_SIZE] = {};
    double var_min = 0.0;
    double var_max = 0.0;
    LONG stepnumber_g = DEFAULT_DIVISIONS;
    char vardpnd[VAR_NAME_SIZE] = {};
    double vardpnd_min = 0.0;
    double vardpnd_max = 0.0;
    LONG stepnumber_dpnd = DEFAULT_DIVISIONS;
    // The parameter panel's slider of each variable it has shown, by name.
    std::map<std::string, SliderRange> sliders;
    MathForm* the_next = nullptr;
};

class MathFormList {
public:
    MathFormList();
    ~MathFormList();
    MathFormList(const MathFormList&) = delete;
    MathFormList& operator=(const MathFormList&) = delete;

    void Clear();
    // Links a heap object at the end and takes ownership of it.
    void Append(MathForm& mfm_obj);
    void Remove(int the_number);
    // A bad index shows "指定オブジェクトの番号が範囲外です" and gives the default object.
    // The last formula, and the one after the formula last asked for, are found at once: a
    // walk through the list by index costs as much as one by its links.
    MathForm* Array(int the_number) const;
    MathForm* operator[](int index) const { return Array(index); }
    int PutElementNum() const { return num_of_element; }

    MathForm* the_first = nullptr;
    MathForm* the_last = nullptr;
    int num_of_element = 0;
    MathForm* dummy_obj = nullptr;

private:
    // The formula last found by Array and its index (-1: none).
    mutable int cursor_index_ = -1;
    mutable MathForm* cursor_ = nullptr;
};

// Process-wide: the one registry of formulas for the whole run, as the input dialog's list
// shows it (a document keeps which of them are its own).
extern MathFormList g_mathlist;
// Process-wide with the registry. The id the next formula registered gets; a formula list put back raises it past its own.
extern int g_next_formula_id;
// The serial the next formula registered gets.
extern uint64_t g_next_formula_serial;
// The largest formula id a document file may give: far below the int's end, so that the ids
// made after it never overflow.
constexpr int kMaxFormulaId = 1 << 30;
// Process-wide with the registry: index of the formula the dialog treats as current; -1 for
// none.
extern int g_selLB_item;

// Split a typed formula text and read its ranges. 1 on success, 0 when the split failed
// (its message has been shown). Buffers are 256 characters; the caller presets every
// division count to 100.
int Get_FormulaInfo(const char* edit_letter, char* formula_line, char* operand_label,
                    double* min_value, double* max_value, int* step_numb);
int Get_FormulaInfo_Para(const char* edit_letter, char* formula_line_x, char* formula_line_y,
                         char* operand_label, double* min_value, double* max_value, int* step_numb);
int Get_FormulaInfo_Polar(const char* edit_letter, char* formula_line, char* operand_label,
                          double* min_value, double* max_value, int* step_numb);
// relation (when given) accepts a region's head too and receives its inequality (0 for "0=").
int Get_FormulaInfo_Inpl(const char* edit_letter, char* formula_line, char* operand_label,
                         double* min_value, double* max_value, int* step_numb, char* dpnd_label,
                         double* min_dpnd, double* max_dpnd, int* step_num_dpnd,
                         int* relation = nullptr);

// Register a new formula at the end of g_mathlist. 1 when one was appended. A variable
// that does not occur in the formula is dropped, in the element and in the caller's
// arguments (polar formulas keep their angle: r = 2 is a circle).
int FnReg_Explicit(const char* formula_line, char* operand_label, double* min_value,
                   double* max_value, int* step_numb);
int FnReg_Param(const char* formula_line_x, const char* formula_line_y, char* operand_label,
                double* min_value, double* max_value, int* step_numb);
int FnReg_Polar(const char* formula_line, char* operand_label, double* min_value, double* max_value,
                int* step_numb);
int FnReg_Inplicit(const char* formula_line, char* operand_label, double* min_value,
                   double* max_value, int* step_numb, char* dpnd_label, double* min_dpnd,
                   double* max_dpnd, int* step_num_dpnd, int relation = 0);
