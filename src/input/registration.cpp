/*
 * Registers typed or restored formulas into g_mathlist through the FnReg_* calls and mirrors each
 * one into the dialog's list box, variable list view and two rows of name / minimum / maximum
 * boxes. It also updates an already registered element's free and dependent variables from those
 * boxes. Every box the code fills goes through Write_Box, which records its text in written_boxes.
 * Edited_Text compares a box's current text with that record, so Store_Row and Read_Bound store
 * only what the user changed. NewRegist_* appends and selects a new entry, while SetRegist_* and
 * ShowRgst_ExplExpr work on an existing index of g_mathlist.
 */
#include "input/registration.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "formula/formula_input.h"
#include "formula/number_text.h"

namespace {

// Box id to the text last written to or read from it, keyed by id alone, so every DialogControls
// passed to these functions shares one record.
std::map<int, std::string> written_boxes;

// Recording the text is what lets a later read of the same text count as unchanged.
void Write_Box(DialogControls* hdwnd, int id, const std::string& text) {
    hdwnd->SetDlgItemText(id, text);
    written_boxes[id] = text;
}

// The text of a box when the user changed it since the program wrote it or last stored it.
// Reading it makes it the box's recorded text: typing back an earlier text is a change again.
bool Edited_Text(DialogControls* hdwnd, int id, std::string* text) {
    *text = hdwnd->GetDlgItemText(id);
    // A box with no record counts as edited even when it is empty; one written "1.5" and still
    // showing "1.5" does not.
    auto written = written_boxes.find(id);
    if (written != written_boxes.end() && written->second == *text) return false;
    written_boxes[id] = *text;
    return true;
}

// Empty text when Double_To_C fails, so the box is shown blank rather than holding stale digits.
std::string Number_Text(double value) {
    char buffer[64];
    if (!Double_To_C(value, buffer, 3, 0, sizeof buffer)) return std::string();
    return buffer;
}

// Selects the new or matching entry and makes it the current formula.
void Select_Entry(DialogControls* hdwnd, int index) {
    hdwnd->ListBox_SetCurSel(IDC_LIST_BOX, index);
    g_selLB_item = index;
}

// The index is the one the list box reports, and it becomes g_selLB_item.
int Add_Entry(DialogControls* hdwnd, const char* list_line) {
    int index = hdwnd->ListBox_AddString(IDC_LIST_BOX, list_line);
    Select_Entry(hdwnd, index);
    return index;
}

// Refills the variable list view for the element at index, then writes the free variable row.
void Show_New(DialogControls* hdwnd, int index, const char* label, double min_value,
              double max_value) {
    AddVariables_ToLView(hdwnd, index);
    AddParam_ToEdit(hdwnd, label, min_value, max_value, IDC_VAR_NAME, IDC_VAR_MIN, IDC_VAR_MAX);
}

// The target must hold FORMULA_FIELD_SIZE bytes; at most FORMULA_FIELD_SIZE-1 are copied, the
// result is always terminated, and a null source gives "".
void Copy_Label(char* target, const char* source) {
    std::strncpy(target, source ? source : "", FORMULA_FIELD_SIZE - 1);
    target[FORMULA_FIELD_SIZE - 1] = '\0';
}

// A name typed for the free variable of an element already registered: taken when it is a
// variable of the formula (any name for a polar angle but ""), else the stored one is shown.
void Update_Free(MathForm* form, char* label, double* min_value, double* max_value, int steps) {
    // A polar formula takes any non-empty name even when the formula has no such variable; other
    // forms take only a name DoVariExist knows.
    bool take = form->expr_kind == EXPR_POLAR ? label[0] != '\0' : form->DoVariExist(label) != 0;
    if (take) {
        form->SetVar(label);
        form->SetVarRange(*min_value, *max_value);
        form->stepnumber_g = steps;
    } else {
        // The label is rewritten to the stored name, so the caller's Show_New displays the stored
        // row; the division count is left as stored too.
        Copy_Label(label, form->var);
        *min_value = form->var_min;
        *max_value = form->var_max;
    }
}

// Reads a range box into a bound when the user changed it and it reads as a number.
void Read_Bound(DialogControls* hdwnd, int id, double* bound) {
    std::string text;
    // An unchanged box keeps the exact stored bound instead of the three-digit text shown for it.
    if (!Edited_Text(hdwnd, id, &text)) return;
    double value = 0.0;
    // Text that is not a number leaves the bound as it was, but Edited_Text has already recorded
    // it, so the same text typed again is not read again.
    if (C_To_Double(text.c_str(), &value)) *bound = value;
}

}  // namespace

// After this call, every box counts as edited at its next read.
void Forget_WrittenBoxes() { written_boxes.clear(); }

int NewRegist_ExplExpr(DialogControls* hdwnd, const char* formula_line, const char* operand_label,
                       double min_value, double max_value, int step_numb) {
    char label[FORMULA_FIELD_SIZE];
    Copy_Label(label, operand_label);
    // FnReg_Explicit may change the label, bounds and steps through their pointers; the values
    // shown afterwards are those adjusted ones. On failure, 0 is returned and no list entry is
    // added.
    if (!FnReg_Explicit(formula_line, label, &min_value, &max_value, &step_numb)) return 0;
    int index = Add_Entry(hdwnd, formula_line);
    Show_New(hdwnd, index, label, min_value, max_value);
    // An explicit formula has no dependent variable, so that row is emptied.
    AddParam_ToEdit(hdwnd, "", 0.0, 0.0, IDC_DPND_NAME, IDC_DPND_MIN, IDC_DPND_MAX);
    return 1;
}

int NewRegist_ParamExpr(DialogControls* hdwnd, const char* list_line, const char* formula_line,
                        const char* formula_line_y, const char* operand_label, double min_value,
                        double max_value, int step_numb) {
    char label[FORMULA_FIELD_SIZE];
    Copy_Label(label, operand_label);
    // The list shows list_line, while the x and y texts go to FnReg_Param separately.
    if (!FnReg_Param(formula_line, formula_line_y, label, &min_value, &max_value, &step_numb)) {
        return 0;
    }
    int index = Add_Entry(hdwnd, list_line);
    Show_New(hdwnd, index, label, min_value, max_value);
    AddParam_ToEdit(hdwnd, "", 0.0, 0.0, IDC_DPND_NAME, IDC_DPND_MIN, IDC_DPND_MAX);
    return 1;
}

int NewRegist_PolarExpr(DialogControls* hdwnd, const char* list_line, const char* formula_line,
                        const char* operand_label, double min_value, double max_value,
                        int step_numb) {
    char label[FORMULA_FIELD_SIZE];
    Copy_Label(label, operand_label);
    if (!FnReg_Polar(formula_line, label, &min_value, &max_value, &step_numb)) return 0;
    int index = Add_Entry(hdwnd, list_line);
    Show_New(hdwnd, index, label, min_value, max_value);
    AddParam_ToEdit(hdwnd, "", 0.0, 0.0, IDC_DPND_NAME, IDC_DPND_MIN, IDC_DPND_MAX);
    return 1;
}

int NewRegist_InplExpr(DialogControls* hdwnd, const char* list_line, const char* formula_line,
                       const char* operand_label, double min_value, double max_value, int step_numb,
                       const char* dpnd_label, double min_dpnd, double max_dpnd, int step_num_dpnd,
                       int relation) {
    char label[FORMULA_FIELD_SIZE];
    char dpnd[FORMULA_FIELD_SIZE];
    Copy_Label(label, operand_label);
    Copy_Label(dpnd, dpnd_label);
    // relation is passed through unchanged (0 by the header's default).
    if (!FnReg_Inplicit(formula_line, label, &min_value, &max_value, &step_numb, dpnd, &min_dpnd,
                        &max_dpnd, &step_num_dpnd, relation)) {
        return 0;
    }
    int index = Add_Entry(hdwnd, list_line);
    Show_New(hdwnd, index, label, min_value, max_value);
    // The dependent row shows the name and bounds as FnReg_Inplicit left them.
    AddDpdVar_ToEdit(hdwnd, dpnd, min_dpnd, max_dpnd);
    return 1;
}

int SetRegist_ExplExpr(DialogControls* hdwnd, int list_num, const char* operand_label,
                       double min_value, double max_value, int step_numb) {
    // list_num is expected to be an index of g_mathlist; the entry is selected before its
    // variables are changed.
    Select_Entry(hdwnd, list_num);
    MathForm* form = g_mathlist[list_num];
    char label[FORMULA_FIELD_SIZE];
    Copy_Label(label, operand_label);
    // When the name is refused, label and bounds come back as the stored ones and are what
    // Show_New displays.
    Update_Free(form, label, &min_value, &max_value, step_numb);
    Show_New(hdwnd, list_num, label, min_value, max_value);
    AddParam_ToEdit(hdwnd, "", 0.0, 0.0, IDC_DPND_NAME, IDC_DPND_MIN, IDC_DPND_MAX);
    return 1;
}

int SetRegist_PolarExpr(DialogControls* hdwnd, int list_num, const char* operand_label,
                        double min_value, double max_value, int step_numb) {
    // The polar difference lies in Update_Free's polar rule; the dependent row is emptied as for
    // an explicit formula.
    return SetRegist_ExplExpr(hdwnd, list_num, operand_label, min_value, max_value, step_numb);
}

int SetRegist_InplExpr(DialogControls* hdwnd, int list_num, const char* operand_label,
                       double min_value, double max_value, int step_numb, const char* dpnd_label,
                       double min_dpnd, double max_dpnd, int step_num_dpnd) {
    Select_Entry(hdwnd, list_num);
    MathForm* form = g_mathlist[list_num];
    char label[FORMULA_FIELD_SIZE];
    char dpnd[FORMULA_FIELD_SIZE];
    Copy_Label(label, operand_label);
    Copy_Label(dpnd, dpnd_label);
    Update_Free(form, label, &min_value, &max_value, step_numb);
    // The dependent name is taken only when it differs from the free one and is a variable of the
    // formula; otherwise the stored dependent row is shown again.
    const bool same_name = std::strcmp(dpnd, label) == 0;
    if (!same_name && form->DoVariExist(dpnd)) {
        form->SetVarDpnd(dpnd);
        form->SetVarDpndRange(min_dpnd, max_dpnd);
        form->stepnumber_dpnd = step_num_dpnd;
    } else {
        Copy_Label(dpnd, form->vardpnd);
        min_dpnd = form->vardpnd_min;
        max_dpnd = form->vardpnd_max;
    }
    Show_New(hdwnd, list_num, label, min_value, max_value);
    AddDpdVar_ToEdit(hdwnd, dpnd, min_dpnd, max_dpnd);
    return 1;
}

// Both rows show stored values; when vardpnd is empty, AddParam_ToEdit empties the dependent row,
// bounds included.
int ShowRgst_ExplExpr(DialogControls* hdwnd, int list_num) {
    AddVariables_ToLView(hdwnd, list_num);
    MathForm* form = g_mathlist[list_num];
    AddParam_ToEdit(hdwnd, form->var, form->var_min, form->var_max, IDC_VAR_NAME, IDC_VAR_MIN,
                    IDC_VAR_MAX);
    AddParam_ToEdit(hdwnd, form->vardpnd, form->vardpnd_min, form->vardpnd_max, IDC_DPND_NAME,
                    IDC_DPND_MIN, IDC_DPND_MAX);
    return 1;
}

void AddVariables_ToLView(DialogControls* hdwnd, int item_num) {
    hdwnd->ListView_DeleteAllItems(IDC_VAR_LIST);
    MathForm* form = g_mathlist[item_num];
    int count = 0;
    form->var_array.CountElem(&count);
    // With no variables the list view stays empty and nothing is allocated.
    if (count == 0) return;
    // One 256-byte label buffer for each variable CountElem reports, as CopyLabelAll fills them.
    std::unique_ptr<char[][256]> names(new char[static_cast<size_t>(count)][256]);
    int filled = 0;
    form->var_array.CopyLabelAll(names.get(), &filled);
    for (int i = 0; i < filled; ++i) {
        const double value = form->var_array[names[i]];
        // Column 0 holds the value; the names go into column 1 in a second pass, once all rows
        // exist.
        hdwnd->ListView_InsertItem(IDC_VAR_LIST, i, Number_Text(value));
    }
    for (int i = 0; i < filled; ++i) hdwnd->ListView_SetItemText(IDC_VAR_LIST, i, 1, names[i]);
}

void AddParam_ToEdit(DialogControls* hdwnd, const char* operand_label, double min_value,
                     double max_value, int vnm_editid, int min_editid, int max_editid) {
    Write_Box(hdwnd, vnm_editid, operand_label);
    // An empty name empties both bound boxes, whatever min_value and max_value are.
    if (operand_label[0] == '\0') {
        Write_Box(hdwnd, min_editid, "");
        Write_Box(hdwnd, max_editid, "");
        return;
    }
    Write_Box(hdwnd, min_editid, Number_Text(min_value));
    Write_Box(hdwnd, max_editid, Number_Text(max_value));
}

void AddDpdVar_ToEdit(DialogControls* hdwnd, const char* dpnd_label, double min_value,
                      double max_value) {
    AddParam_ToEdit(hdwnd, dpnd_label, min_value, max_value, IDC_DPND_NAME, IDC_DPND_MIN,
                    IDC_DPND_MAX);
}

// Writing "" through Write_Box makes the record match the emptied boxes, so they read as unchanged
// until typed in.
int Clear_Variables(DialogControls* hdwnd) {
    hdwnd->ListView_DeleteAllItems(IDC_VAR_LIST);
    for (int id :
         {IDC_VAR_NAME, IDC_VAR_MIN, IDC_VAR_MAX, IDC_DPND_NAME, IDC_DPND_MIN, IDC_DPND_MAX}) {
        Write_Box(hdwnd, id, "");
    }
    return 1;
}

bool SetNewVal_ToAscArray(DialogControls* hdwnd, const char* num_char, int item_num) {
    double value = 0.0;
    // Text that is not a number changes nothing and gives false.
    if (!C_To_Double(num_char, &value)) return false;
    const int selected = hdwnd->ListBox_GetCurSel(IDC_LIST_BOX);
    if (selected < 0 || selected >= g_mathlist.PutElementNum()) return false;
    // The value cell is written first; the variable's name is then read from column 1 of the same
    // row.
    hdwnd->ListView_SetItemText(IDC_VAR_LIST, item_num, 0, num_char);
    const std::string name = hdwnd->ListView_GetItemText(IDC_VAR_LIST, item_num, 1);
    MathForm* form = g_mathlist[selected];
    // An unknown name gives false, and no variable is made for it.
    if (!form->var_array(name.c_str())) return false;
    form->var_array[name.c_str()] = value;
    return true;
}

namespace {

// Stores one row of boxes (name, minimum, maximum) in the element.
int Store_Row(DialogControls* hdwnd, MathForm* form, bool dependent) {
    // Result: 1 when the row was stored or left as it was, 0 when the typed name was refused and
    // its box restored, 2 when the row has no variable.
    const int name_id = dependent ? IDC_DPND_NAME : IDC_VAR_NAME;
    char* stored_name = dependent ? form->vardpnd : form->var;
    double* min_bound = dependent ? &form->vardpnd_min : &form->var_min;
    double* max_bound = dependent ? &form->vardpnd_max : &form->var_max;

    std::string text;
    int result = 1;
    if (Edited_Text(hdwnd, name_id, &text)) {
        // A writable, terminated copy is needed because DeleteSpace_FromLetter edits in place.
        std::vector<char> name(text.begin(), text.end());
        name.push_back('\0');
        DeleteSpace_FromLetter(name.data());
        // A name of only spaces clears the variable and zeroes its bounds without reading the
        // bound boxes.
        if (name[0] == '\0') {
            if (dependent) {
                form->SetVarDpnd("");
            } else {
                form->SetVar("");
            }
            *min_bound = 0.0;
            *max_bound = 0.0;
            return 2;
        }
        bool allowed =
            (!dependent && form->expr_kind == EXPR_POLAR) || form->DoVariExist(name.data());
        // One name cannot be both variables of an implicit formula: the grid would lie on
        // its diagonal. Refused in either row.
        const char* other_name = dependent ? form->var : form->vardpnd;
        if (form->expr_kind == EXPR_IMPLICIT && std::strcmp(name.data(), other_name) == 0) {
            allowed = false;
        }
        int stored = 0;
        if (allowed) stored = dependent ? form->SetVarDpnd(name.data()) : form->SetVar(name.data());
        if (!stored) {
            Write_Box(hdwnd, name_id, stored_name);
            result = 0;
        }
    } else if (stored_name[0] == '\0') {
        // An untouched name box with nothing stored leaves the bounds unread.
        return 2;
    }
    // Bound boxes by id arithmetic: the free row 2010 gives 2020 and 2030, and the dependent row
    // 2031 gives 2032 and 2033. They are read even after a refused name.
    Read_Bound(hdwnd, name_id + (dependent ? 1 : 10), min_bound);
    Read_Bound(hdwnd, name_id + (dependent ? 2 : 20), max_bound);
    return result;
}

}  // namespace

int ChangeRgst_VarName(DialogControls* hdwnd, int sel_form) {
    // -1 for an index outside the list; nothing is read.
    if (sel_form < 0 || sel_form >= g_mathlist.PutElementNum()) return -1;
    return Store_Row(hdwnd, g_mathlist[sel_form], false);
}

int ChangeRgst_DpVName(DialogControls* hdwnd, int sel_form) {
    if (sel_form < 0 || sel_form >= g_mathlist.PutElementNum()) return -1;
    MathForm* form = g_mathlist[sel_form];
    // For a form other than implicit, 0 is returned and no box is read.
    if (form->expr_kind != EXPR_IMPLICIT) return 0;
    return Store_Row(hdwnd, form, true);
}
