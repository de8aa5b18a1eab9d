/*
 * Builds and runs the formula input dialog and its small division-count dialog. Both layouts are
 * made once from code as templates, and the input dialog is kept as one modeless window whose
 * handle is mirrored in g_mhDlg. Commands from its keys, list and buttons edit the formula box, or
 * register and remove formulas. Registration keeps the list box lines and g_mathlist in the same
 * order, so one index, g_selLB_item, names the selected formula in both. OK computes or draws the
 * selected formula, and the division dialog edits that formula's step counts in place.
 */
#include "input/formula_dialog.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "formula/formula_input.h"
#include "formula/number_text.h"
#include "formula/usr_func.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "kinds/samplers.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace {

// Owns the modeless input dialog; Create_ModlsDialog and Destroy_ModlsDialog set and clear it
// together with g_mhDlg, so the two never disagree.
std::unique_ptr<DialogControls> input_dialog;
// What the last press of 登録 gave (1: the formula is registered, new or again).
int last_registration = 0;

// One key of the dialog's keypad. text is what the key types, caption only what it shows, and back
// is how many characters the caret steps back from the end of the typed text.
struct Key {
    int id;
    const char* caption;
    int x;
    int y;
    const char* text;
    int back;
};

// Every id here must lie between IDC_KEY_0 and IDC_KEY_LAST, or the description loop in
// Make_Input_Template skips it. Handle_Dialog_Command finds a pressed key by searching this table.
constexpr Key kKeys[] = {
    {2130, ".", 58, 225, ".", 0},
    {2140, "+", 18, 165, "+", 0},
    {2150, "-", 38, 165, "-", 0},
    {2160, "/", 58, 165, "/", 0},
    {2170, "*", 78, 165, "*", 0},
    {2180, "^", 98, 165, "^", 0},
    {2190, "sin", 78, 210, "sin( )", 1},
    {2200, "cos", 78, 195, "cos( )", 1},
    {2210, "tan", 78, 225, "tan( )", 1},
    {2220, "exp", 78, 180, "exp( )", 1},
    {2230, "log", 98, 195, "log( , )", 3},
    {2240, "ln", 98, 180, "ln( )", 1},
    {2250, "(", 98, 210, "(", 0},
    {2260, ")", 98, 225, ")", 0},
    {2270, "Σ", 118, 165, "sigma[ n( , ), n]", 9},
    {2280, "abs", 118, 180, "abs( )", 1},
    {2290, "√", 118, 195, "sqrt( )", 1},
    {2300, ",", 118, 210, " , ", 0},
    {2310, "媒", 118, 225, "x = : y = ", 6},
};

// Builds the input dialog's layout, with the fixed controls first and then the generated keypad.
DialogTemplate Make_Input_Template() {
    using K = ControlKind;
    DialogTemplate dialog;
    dialog.name = "INPUTDIALOG";
    dialog.caption = "数式入力";
    dialog.cx = 290;
    dialog.cy = 249;
    dialog.controls = {
        {K::PushButton, IDC_OK_BUTTON, "OK", 166, 220, 50, 14},
        {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 223, 220, 50, 14},
        {K::Static, IDC_STATIC, "入力形式を選択してください", 14, 5, 120, 8},
        {K::RadioButton, IDC_FORM_EXPLICIT, "陽関数表示", 21, 15, 50, 10, CS_GROUP},
        {K::RadioButton, IDC_FORM_PARAM, "媒介変数表示", 21, 29, 56, 10},
        {K::RadioButton, IDC_FORM_IMPLICIT, "陰関数表示", 90, 15, 50, 10},
        {K::RadioButton, IDC_FORM_POLAR, "極座標表示", 90, 29, 55, 10},
        {K::Static, IDC_STATIC, "登録式一覧", 164, 5, 120, 8},
        {K::ListBox, IDC_LIST_BOX, "", 164, 15, 99, 40},
        {K::PushButton, IDC_DELETE_BUTTON, "消去", 164, 60, 30, 14},
        {K::PushButton, IDC_COPY_BUTTON, "式設定", 200, 60, 35, 14},
        {K::PushButton, IDC_DIVISIONS_BUTTON, "分割数", 240, 60, 35, 14},
        {K::Static, IDC_STATIC, "数式を入力してください", 11, 55, 120, 8},
        {K::Edit, IDC_FORMULA_BOX, "", 15, 65, 131, 62, CS_MULTILINE},
        // The label above the formula list is not this list's: named for what it shows.
        {K::ListView, IDC_VAR_LIST, "", 162, 80, 103, 66, 0, 0, "変数の値の一覧"},
        {K::GroupBox, IDC_STATIC, "", 158, 149, 131, 65},
        {K::Static, IDC_STATIC, "可変変数名", 162, 155, 35, 8},
        {K::Static, IDC_STATIC, "最小値", 205, 155, 23, 8},
        {K::Static, IDC_STATIC, "最大値", 245, 155, 23, 8},
        {K::Edit, IDC_VAR_NAME, "", 162, 165, 32, 14},
        // Two rows under the same column labels: each box says its row.
        {K::Edit, IDC_VAR_MIN, "", 205, 165, 36, 14, 0, 0, "可変変数の最小値"},
        {K::Edit, IDC_VAR_MAX, "", 245, 165, 36, 14, 0, 0, "可変変数の最大値"},
        {K::Static, IDC_STATIC, "従属変数", 163, 185, 35, 8},
        {K::Static, IDC_STATIC, "最小値", 204, 185, 23, 8},
        {K::Static, IDC_STATIC, "最大値", 244, 185, 23, 8},
        {K::Edit, IDC_DPND_NAME, "", 165, 195, 32, 14},
        {K::Edit, IDC_DPND_MIN, "", 205, 195, 36, 14, 0, 0, "従属変数の最小値"},
        {K::Edit, IDC_DPND_MAX, "", 246, 195, 36, 14, 0, 0, "従属変数の最大値"},
        {K::PushButton, IDC_CLEAR_BUTTON, "クリヤ", 15, 134, 50, 14},
        {K::PushButton, IDC_REGISTER_BUTTON, "登録", 76, 134, 50, 14},
        // In the free row under them: the sliders for the current formula's parameters.
        {K::PushButton, IDC_PARAMETERS_BUTTON, "パラメータ(&P)", 15, 150, 111, 12, 0, 0,
         "パラメータのパネルを開く"},
    };
    // Digit keys: "0" under the others, then three rows of three.
    dialog.controls.push_back({K::PushButton, IDC_KEY_0, "0", 18, 225, 38, 14});
    // Digit d goes in row (d-1)/3, column (d-1)%3, and the rows rise upwards. Digit 5, for
    // example, gives row 1 and column 1, so x = 38 and y = 210 - 15 = 195; 1 to 3 sit at y 210 and
    // 7 to 9 at y 180.
    for (int digit = 1; digit <= 9; ++digit) {
        const int row = (digit - 1) / 3;
        const int column = (digit - 1) % 3;
        dialog.controls.push_back({K::PushButton, IDC_KEY_0 + digit, std::to_string(digit),
                                   18 + 20 * column, 210 - 15 * row, 17, 14});
    }
    // Only key 2310 is left out of the tab order; every other table key keeps the default style 0.
    for (const Key& key : kKeys) {
        dialog.controls.push_back({K::PushButton, key.id, key.caption, key.x, key.y, 17, 14,
                                   key.id == 2310 ? CS_NOTABSTOP : 0u});
    }
    // A key's caption does not always say what it types (媒, Σ, √): the description does.
    for (DialogControl& control : dialog.controls) {
        // The test skips every control that is not a key, so the formula box, the lists and the
        // buttons get no typing description.
        if (control.id < IDC_KEY_0 || control.id > IDC_KEY_LAST) continue;
        // A digit key has no entry in kKeys, so its caption is kept. A table key has its text put
        // in its place, so √ is described as typing "sqrt( )".
        std::string typed = control.text;  // a digit key types its caption
        for (const Key& key : kKeys) {
            if (key.id == control.id) typed = key.text;
        }
        control.description = "数式の欄に「" + typed + "」を入れる";
    }
    return dialog;
}

// The division-count dialog: one box for the free variable's count and one for the dependent
// variable's count.
DialogTemplate Make_Iovvr_Template() {
    using K = ControlKind;
    DialogTemplate dialog;
    dialog.name = "IOVVRDLG";
    dialog.caption = "変数の分割数";
    dialog.cx = 154;
    dialog.cy = 97;
    dialog.controls = {
        {K::GroupBox, IDC_STATIC, "", 6, 3, 135, 59},
        {K::Static, IDC_STATIC, "独立(媒介・角度)変数", 15, 20, 72, 8},
        {K::Edit, IDC_DIVISIONS_FREE, "", 89, 18, 41, 14},
        {K::Static, IDC_STATIC, "従属変数", 15, 43, 72, 8},
        {K::Edit, IDC_DIVISIONS_DPND, "", 89, 43, 42, 14},
        {K::DefPushButton, IDOK, "OK", 16, 71, 50, 14},
        {K::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 74, 71, 50, 14},
    };
    return dialog;
}

// Used whenever the input dialog gives up the focus, whether it is hidden or stays open after OK.
void Bring_Main_To_Top() {
    if (g_hWnd != nullptr) g_hWnd->BringToTop();
}

// Polar is the fallback, returned whenever none of the first three buttons is checked.
int Checked_Form(DialogControls* hdwnd) {
    if (hdwnd->IsDlgButtonChecked(IDC_FORM_EXPLICIT) == BST_CHECKED) return EXPR_EXPLICIT;
    if (hdwnd->IsDlgButtonChecked(IDC_FORM_PARAM) == BST_CHECKED) return EXPR_PARAMETRIC;
    if (hdwnd->IsDlgButtonChecked(IDC_FORM_IMPLICIT) == BST_CHECKED) return EXPR_IMPLICIT;
    return EXPR_POLAR;
}

// The list line of an implicit formula: "0=" and the formula as ever, a region's head in
// its place, within the same length.
bool Implicit_ListLine(char* list_line, const char* formula, int relation) {
    // Relation 0 uses the polar line builder with "0" as the left side; any other relation puts
    // Implicit_Head's text before the formula.
    if (relation == 0) return Create_PolarInputFrm(list_line, 258, formula, "0");
    const std::string line = std::string(Implicit_Head(relation)) + formula;
    // 258 counts the terminating zero, so the line may have at most 257 characters. A longer one
    // is refused, and RegistFrm_ToLBox then registers nothing.
    if (line.size() + 1 > 258) {
        MessageBoxA(g_mhDlg, "式の文字数がオーバー", "formula lett over", MB_OK);
        return false;
    }
    std::strcpy(list_line, line.c_str());
    return true;
}

}  // namespace

// Built on the first call and reused after that, because the static is made only once.
const DialogTemplate& Input_Dialog_Template() {
    static const DialogTemplate dialog = Make_Input_Template();
    return dialog;
}

const DialogTemplate& Iovvr_Dialog_Template() {
    static const DialogTemplate dialog = Make_Iovvr_Template();
    return dialog;
}

// Returns 1 when the dialog was made and 0 when it was not; g_mhDlg is null in the second case.
int Create_ModlsDialog(HINSTANCE hInst, HWND hWnd) {
    input_dialog = CreateDialogParamA(hInst, Input_Dialog_Template(), hWnd, InFrmDlgProc, 0);
    g_mhDlg = input_dialog ? input_dialog->Handle() : nullptr;
    return input_dialog ? 1 : 0;
}

DialogControls* Input_Dialog() { return input_dialog.get(); }

void Destroy_ModlsDialog() {
    input_dialog.reset();
    g_mhDlg = nullptr;
}

// Returns 1 for every message it handles. Notifications are passed on only when they come from the
// variable list view.
INT_PTR InFrmDlgProc(DialogControls* hdwnd, UINT d_message, WPARAM wParam, LPARAM lParam) {
    switch (d_message) {
        case WM_INITDIALOG: Initialize_Dialog(hdwnd); return 1;
        case WM_COMMAND: return Handle_Dialog_Command(hdwnd, wParam);
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header != nullptr && header->idFrom == IDC_VAR_LIST) {
                Handle_Of_ListView(hdwnd, reinterpret_cast<const NMLVDISPINFO*>(lParam));
            }
            return 1;
        }
        case WM_CLOSE: Handle_Of_DiglClose(hdwnd); return 1;
        default: return 0;
    }
}

void Initialize_Dialog(DialogControls* hdwnd) {
    Initialize_ListView(hdwnd);
    hdwnd->CheckRadioButton(IDC_FORM_EXPLICIT, IDC_FORM_POLAR, IDC_FORM_EXPLICIT);
    Forget_WrittenBoxes();
}

void Initialize_ListView(DialogControls* hdwnd) {
    hdwnd->ListView_InsertColumn(IDC_VAR_LIST, 0, "値", 70, ColumnAlign::Left);
    hdwnd->ListView_InsertColumn(IDC_VAR_LIST, 1, "変数名", 100, ColumnAlign::Center);
    hdwnd->ListView_AddExtendedStyle(
        IDC_VAR_LIST, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
}

// LOWORD is the control id and HIWORD the notification code; only the list box uses the
// notification.
int Handle_Dialog_Command(DialogControls* hdwnd, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    switch (id) {
        // Variable names typed into the edit boxes are stored into the selected formula before the
        // dialog is hidden, so cancelling does not lose them.
        case IDCANCEL:
            Change_VNameEdit(hdwnd);
            Hide_Dialog(hdwnd);
            return 1;
        case IDC_LIST_BOX: return Change_LBoxSelect(hdwnd, notification);
        case IDC_CLEAR_BUTTON: Clear_EditCtrl(hdwnd, IDC_FORMULA_BOX); return 1;
        case IDC_REGISTER_BUTTON: last_registration = RegistFrm_ToLBox(hdwnd); return 1;
        case IDC_DELETE_BUTTON: Del_RegistFrm(hdwnd); return 1;
        case IDC_COPY_BUTTON: TransfFrm_ToLBox(hdwnd); return 1;
        case IDC_DIVISIONS_BUTTON: SetVariable_Div(hdwnd); return 1;
        // A negative result means the names could not be stored, and then nothing is computed.
        // Unless Handle_Of_Result returns 2, the main window is brought to the top while the
        // dialog stays open.
        case IDC_OK_BUTTON: {
            int stored = Change_VNameEdit(hdwnd);
            int result = -1;
            if (stored >= 0) result = Handle_Of_Result(hdwnd, g_selLB_item);
            if (stored < 0 || result != 2) NoFocus_Dialog(hdwnd);
            return 1;
        }
        default: break;
    }
    // Digit ids are checked before the kKeys table. A digit's value is its offset from IDC_KEY_0.
    if (id >= IDC_KEY_0 && id <= IDC_KEY_0 + 9) {
        PutNumber_ToEdit(hdwnd, id);
        return 1;
    }
    for (const Key& key : kKeys) {
        if (key.id == id) {
            PutFunction_ToEdit(hdwnd, key.text, key.back);
            return 1;
        }
    }
    return 0;
}

// Chooses between drawing and computing. A polar formula, or one with variables, is drawn unless
// it has neither a free nor a dependent variable name. For example, an explicit formula with no
// variables is always just computed.
int Handle_Of_Result(DialogControls* hdwnd, int sel_item) {
    if (sel_item < 0 || sel_item >= g_mathlist.PutElementNum()) {
        MessageBoxA(hdwnd->Handle(), "操作する式は存在しません", "no formula", MB_OK);
        return 0;
    }
    MathForm* form = g_mathlist[sel_item];
    int variables = 0;
    form->var_array.CountElem(&variables);
    const std::string list_text = hdwnd->ListBox_GetText(IDC_LIST_BOX, sel_item);
    if (form->expr_kind == EXPR_POLAR || variables > 0) {
        if (form->var[0] == '\0' && form->vardpnd[0] == '\0') return ShowResult_Calc(hdwnd, form);
        return ShowResult_Graph(hdwnd, form, list_text.c_str());
    }
    return ShowResult_Calc(hdwnd, form);
}

// The sampler chosen by the formula's kind draws the graph, named by its list text, using the
// current user functions. An unknown kind gives -1.
int ShowResult_Graph(DialogControls* hdwnd, MathForm* the_target, const char* grp_name) {
    // Memory running out while sampling or composing abandons this drawing only: the
    // document keeps what it had and the user's work is not lost.
    try {
        switch (the_target->expr_kind) {
            case EXPR_EXPLICIT:
                return ShowResult_Graph_Expl(hdwnd, the_target, grp_name, g_ufunc_list);
            case EXPR_IMPLICIT:
                return ShowResult_Graph_Inpl(hdwnd, the_target, grp_name, g_ufunc_list);
            case EXPR_POLAR:
                return ShowResult_Graph_Polar(hdwnd, the_target, grp_name, g_ufunc_list);
            case EXPR_PARAMETRIC:
                return ShowResult_Graph_Param(hdwnd, the_target, grp_name, g_ufunc_list);
            default: return -1;
        }
    } catch (const std::bad_alloc&) {
        MessageBoxA(hdwnd->Handle(), OUT_OF_MEMORY_MESSAGE, "メモリ不足", MB_OK);
        return 0;
    }
}

// An implicit formula is computed by the explicit calculator; an unknown kind gives -2.
int ShowResult_Calc(DialogControls* hdwnd, MathForm* the_target) {
    switch (the_target->expr_kind) {
        case EXPR_EXPLICIT:
        case EXPR_IMPLICIT: return ShowResult_Calc_Expl(hdwnd, the_target, g_ufunc_list);
        case EXPR_POLAR: return ShowResult_Calc_Polar(hdwnd, the_target, g_ufunc_list);
        case EXPR_PARAMETRIC: return ShowResult_Calc_Param(hdwnd, the_target, g_ufunc_list);
        default: return -2;
    }
}

// Registers the typed formula for the checked form and returns 1. It returns 0 when the text does
// not split into a formula and its ranges, or when the list line cannot be made.
int RegistFrm_ToLBox(DialogControls* hdwnd) {
    Change_VNameEdit(hdwnd);
    const std::string typed = hdwnd->GetDlgItemText(IDC_FORMULA_BOX);
    // Default step counts, kept unless the parser sets others.
    int steps = 100;
    int dpnd_steps = 100;
    const int kind = Checked_Form(hdwnd);
    char formula[FORMULA_FIELD_SIZE] = "";
    char formula_y[FORMULA_FIELD_SIZE] = "";
    char name[FORMULA_FIELD_SIZE] = "";
    char dpnd[FORMULA_FIELD_SIZE] = "";
    double min_value = 0.0;
    double max_value = 0.0;
    double min_dpnd = 0.0;
    double max_dpnd = 0.0;
    int split = 0;
    int relation = 0;
    switch (kind) {
        case EXPR_EXPLICIT:
            split = Get_FormulaInfo(typed.c_str(), formula, name, &min_value, &max_value, &steps);
            break;
        case EXPR_PARAMETRIC:
            split = Get_FormulaInfo_Para(typed.c_str(), formula, formula_y, name, &min_value,
                                         &max_value, &steps);
            break;
        case EXPR_IMPLICIT:
            split =
                Get_FormulaInfo_Inpl(typed.c_str(), formula, name, &min_value, &max_value, &steps,
                                     dpnd, &min_dpnd, &max_dpnd, &dpnd_steps, &relation);
            break;
        default:
            split =
                Get_FormulaInfo_Polar(typed.c_str(), formula, name, &min_value, &max_value, &steps);
            break;
    }
    if (!split) return 0;

    // The list line buffer has 516 bytes; the line builders are told how much of it they may fill.
    std::vector<char> list_line(516, '\0');
    bool made = true;
    switch (kind) {
        case EXPR_EXPLICIT: std::strcpy(list_line.data(), formula); break;
        case EXPR_PARAMETRIC:
            made = Create_ParamInputFrm(list_line.data(), 516, formula, formula_y);
            break;
        case EXPR_IMPLICIT: made = Implicit_ListLine(list_line.data(), formula, relation); break;
        default: made = Create_PolarInputFrm(list_line.data(), 258, formula, "r"); break;
    }
    if (!made) return 0;

    // The same line in the same form already names a formula. It keeps its text, and only its
    // names, ranges and steps are updated.
    const int existing = IsSameLett_InListBox(hdwnd, list_line.data(), kind);
    if (existing < 0) {
        switch (kind) {
            case EXPR_EXPLICIT:
                NewRegist_ExplExpr(hdwnd, formula, name, min_value, max_value, steps);
                break;
            case EXPR_PARAMETRIC:
                NewRegist_ParamExpr(hdwnd, list_line.data(), formula, formula_y, name, min_value,
                                    max_value, steps);
                break;
            case EXPR_IMPLICIT:
                NewRegist_InplExpr(hdwnd, list_line.data(), formula, name, min_value, max_value,
                                   steps, dpnd, min_dpnd, max_dpnd, dpnd_steps, relation);
                break;
            default:
                NewRegist_PolarExpr(hdwnd, list_line.data(), formula, name, min_value, max_value,
                                    steps);
                break;
        }
    } else {
        // A parametric formula falls into the explicit case, so only the fields that case sets are
        // updated.
        switch (kind) {
            case EXPR_IMPLICIT:
                SetRegist_InplExpr(hdwnd, existing, name, min_value, max_value, steps, dpnd,
                                   min_dpnd, max_dpnd, dpnd_steps);
                break;
            case EXPR_POLAR:
                SetRegist_PolarExpr(hdwnd, existing, name, min_value, max_value, steps);
                break;
            default: SetRegist_ExplExpr(hdwnd, existing, name, min_value, max_value, steps); break;
        }
    }
    return 1;
}

// Returns the index of the entry with exactly this line and this form, or -1. The list box index
// is used as the g_mathlist index, which is why the two must stay in the same order.
int IsSameLett_InListBox(DialogControls* hdwnd, const char* formula_lett, int expr_kind) {
    const int count = hdwnd->ListBox_GetCount(IDC_LIST_BOX);
    for (int i = 0; i < count; ++i) {
        if (hdwnd->ListBox_GetText(IDC_LIST_BOX, i) != formula_lett) continue;
        // The same text in another form is another formula ("r=2" explicit is not polar).
        if (i < g_mathlist.PutElementNum() && g_mathlist[i]->expr_kind == expr_kind) return i;
    }
    return -1;
}

// Removes the selected formula from g_mathlist and from the list box at the same index, so they
// stay aligned. The item before it is then selected; deleting item 0 of three selects the new item
// 0, which was item 1.
int Del_RegistFrm(DialogControls* hdwnd) {
    const int selected = hdwnd->ListBox_GetCurSel(IDC_LIST_BOX);
    if (selected < 0) return 0;
    g_mathlist.Remove(selected);
    hdwnd->ListBox_DeleteString(IDC_LIST_BOX, selected);
    const int remaining = hdwnd->ListBox_GetCount(IDC_LIST_BOX);
    // With the list empty, the variable boxes are cleared and -1 marks that nothing is selected.
    if (remaining == 0) {
        Clear_Variables(hdwnd);
        g_selLB_item = -1;
        return 1;
    }
    const int next = selected >= 1 ? selected - 1 : 0;
    hdwnd->ListBox_SetCurSel(IDC_LIST_BOX, next);
    ShowRgst_ExplExpr(hdwnd, next);
    g_selLB_item = next;
    return 1;
}

// Copies the selected list line into the formula box for editing; an empty line leaves the box as
// it was.
int TransfFrm_ToLBox(DialogControls* hdwnd) {
    const int selected = hdwnd->ListBox_GetCurSel(IDC_LIST_BOX);
    if (selected < 0) return 0;
    const std::string text = hdwnd->ListBox_GetText(IDC_LIST_BOX, selected);
    if (!text.empty()) hdwnd->SetDlgItemText(IDC_FORMULA_BOX, text);
    return 1;
}

// Only a change of selection is acted on.
int Change_LBoxSelect(DialogControls* hdwnd, int notyfy_mess) {
    if (notyfy_mess != LBN_SELCHANGE) return 0;
    // This must come before the new index is read, because it stores the edited names into the
    // formula g_selLB_item still names, the old selection.
    Change_VNameEdit(hdwnd);
    const int selected = hdwnd->ListBox_GetCurSel(IDC_LIST_BOX);
    if (selected < 0 || selected >= g_mathlist.PutElementNum()) return 0;
    ShowRgst_ExplExpr(hdwnd, selected);
    g_selLB_item = selected;
    return 1;
}

// Both stores are always tried. The free variable's negative result is reported first, then the
// dependent one's; otherwise the free result is returned.
int Change_VNameEdit(DialogControls* hdwnd) {
    const int free_result = ChangeRgst_VarName(hdwnd, g_selLB_item);
    const int dpnd_result = ChangeRgst_DpVName(hdwnd, g_selLB_item);
    if (free_result < 0) return free_result;
    if (dpnd_result < 0) return dpnd_result;
    return free_result;
}

void Clear_EditCtrl(DialogControls* hdwnd, int edit_id) { hdwnd->SetDlgItemText(edit_id, ""); }

// Types fn_name over the current selection, then moves the caret back focus_pt characters from the
// end of it. For "sin( )" with back 1, the caret lands between the blank and ")", ready for the
// argument.
void PutFunction_ToEdit(DialogControls* hdwnd, const char* fn_name, int focus_pt) {
    hdwnd->Edit_ReplaceSel(IDC_FORMULA_BOX, fn_name);
    int start = 0;
    int end = 0;
    hdwnd->Edit_GetSel(IDC_FORMULA_BOX, &start, &end);
    hdwnd->Edit_SetSel(IDC_FORMULA_BOX, end - focus_pt, end - focus_pt);
    hdwnd->SetFocusItem(IDC_FORMULA_BOX);
}

// The digit is the id's offset from IDC_KEY_0, so IDC_KEY_0 + 7 types "7" and leaves the caret
// after it.
void PutNumber_ToEdit(DialogControls* hdwnd, int l_word) {
    PutFunction_ToEdit(hdwnd, Format_CText("%d", l_word - IDC_KEY_0).c_str(), 0);
}

// Only a finished label edit with text is stored; when the edit is abandoned pszText is null and
// nothing changes.
int Handle_Of_ListView(DialogControls* hdwnd, const NMLVDISPINFO* lv_dispinfo) {
    if (lv_dispinfo->hdr.code == LVN_ENDLABELEDITA && lv_dispinfo->pszText != nullptr) {
        // The edit box holds at most 256 bytes.
        std::string text(lv_dispinfo->pszText);
        // 255 characters plus the terminating zero fill the 256 bytes.
        if (text.size() > 255) text.resize(255);
        SetNewVal_ToAscArray(hdwnd, text.c_str(), lv_dispinfo->item);
    }
    return 1;
}

// Answering yes only hides the dialog; it lives on until Destroy_ModlsDialog.
int Handle_Of_DiglClose(DialogControls* hdwnd) {
    if (MessageBoxA(hdwnd->Handle(), "ダイアログを閉じます", "Closed message", MB_YESNO) == IDYES) {
        Hide_Dialog(hdwnd);
    }
    return 1;
}

int Hide_Dialog(DialogControls* hdwnd) {
    hdwnd->ShowDialog(false);
    Bring_Main_To_Top();
    return 1;
}

int NoFocus_Dialog(DialogControls*) {
    Bring_Main_To_Top();
    return 1;
}

// Opens the division dialog modally for the selected formula, passing the formula's pointer as the
// init parameter. Nothing opens when no formula is selected.
int SetVariable_Div(DialogControls* hdlg) {
    if (g_selLB_item < 0 || g_selLB_item >= g_mathlist.PutElementNum()) return 0;
    DialogBoxParamA(win_Inst, Iovvr_Dialog_Template(), hdlg->Handle(), IovvrDlgProc,
                    reinterpret_cast<LPARAM>(g_mathlist[g_selLB_item]));
    return 1;
}

// The target pointer is stored on WM_INITDIALOG and read back from the user data on every later
// message. The dependent count is shown and read only for an implicit formula.
INT_PTR IovvrDlgProc(DialogControls* hdlg, UINT messg, WPARAM wParam, LPARAM lParam) {
    // The formula whose division counts the dialog edits.
    if (messg == WM_INITDIALOG) hdlg->SetUserData(lParam);
    MathForm* the_target = hdlg->UserData<MathForm>();
    const bool target_implicit = the_target != nullptr && the_target->expr_kind == EXPR_IMPLICIT;
    switch (messg) {
        case WM_INITDIALOG:
            LongTo_EditBox(hdlg, IDC_DIVISIONS_FREE, the_target->stepnumber_g);
            if (target_implicit) {
                LongTo_EditBox(hdlg, IDC_DIVISIONS_DPND, the_target->stepnumber_dpnd);
            }
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // Text that is no number keeps the old count. A number outside
                // 1 ... 1000000 is refused with a word, and the dialog stays open.
                struct Read {
                    bool number = false;
                    long value = 0;
                };
                auto read = [hdlg](int id, Read* result) {
                    // Only a result above 0 means a number was read. Blank text (-1) and text that
                    // is not a number (0) both leave that count as it was.
                    result->number = Long_FromEditBox(hdlg, id, &result->value) > 0;
                    if (result->number &&
                        (result->value < MIN_DIVISIONS || result->value > MAX_DIVISIONS)) {
                        Refuse_EditValue(hdlg, id, DIVISIONS_RANGE_MESSAGE, "invalid division");
                        return false;
                    }
                    return true;
                };
                Read free_count;
                Read dpnd_count;
                // Both counts are checked before either is stored, so refusing one leaves both
                // unchanged and the dialog open.
                if (!read(IDC_DIVISIONS_FREE, &free_count)) return 1;
                if (target_implicit && !read(IDC_DIVISIONS_DPND, &dpnd_count)) return 1;
                if (free_count.number)
                    the_target->stepnumber_g = static_cast<LONG>(free_count.value);
                // For a formula that is not implicit this box is never read, so number stays false
                // and the dependent count is untouched.
                if (dpnd_count.number) {
                    the_target->stepnumber_dpnd = static_cast<LONG>(dpnd_count.value);
                }
                hdlg->EndDialog(0);
                return 1;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                hdlg->EndDialog(0);
                return 1;
            }
            return 0;
        default: return 0;
    }
}

// Writes the number into the edit box as text; false and no change when the conversion to text
// fails.
bool LongTo_EditBox(DialogControls* h_dlg, int edit_ID, long target_num) {
    char buffer[80];
    if (!Long_To_C(static_cast<LONG>(target_num), buffer, sizeof buffer)) return false;
    h_dlg->SetDlgItemText(edit_ID, buffer);
    return true;
}

// Returns -1 when DeleteSpace_FromLetter reports less than 1, 0 when the text does not convert,
// and 1 with the value stored. *num_of_edbx is written only in the last case.
int Long_FromEditBox(DialogControls* h_dlg, int edit_ID, long* num_of_edbx) {
    std::string text = h_dlg->GetDlgItemText(edit_ID);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    if (DeleteSpace_FromLetter(buffer.data()) < 1) return -1;
    LONG value = 0;
    if (!C_To_Long(buffer.data(), &value)) return 0;
    *num_of_edbx = value;
    return 1;
}

// Reports what the last press of 登録 gave and resets it to 0, so each registration is seen by one
// caller once.
int Last_Registration() { return std::exchange(last_registration, 0); }
