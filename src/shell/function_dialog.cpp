// The 関数の定義 dialog and the unit of angles (see the header).
#include "shell/function_dialog.h"

#include <utility>
#include <vector>

#include "formula/number_text.h"
#include "kinds/user_math.h"
#include "platform/message_box.h"

namespace {

// Rebuilds the list from User_Functions() and selects row selected, clamped to the last row: with
// 5 functions and selected 7, row 4 is chosen. When the list is empty no row is selected, so 変更
// and 削除 are disabled.
void Fill_List(DialogControls* hdlg, int selected) {
    hdlg->ListBox_ResetContent(IDC_FUNC_LIST);
    for (const UserFunction& function : User_Functions()) {
        hdlg->ListBox_AddString(IDC_FUNC_LIST, Function_ListText(function));
    }
    const int count = hdlg->ListBox_GetCount(IDC_FUNC_LIST);
    if (count > 0) hdlg->ListBox_SetCurSel(IDC_FUNC_LIST, selected < count ? selected : count - 1);
    const bool chosen = hdlg->ListBox_GetCurSel(IDC_FUNC_LIST) >= 0;
    hdlg->EnableDlgItem(IDC_FUNC_CHANGE, chosen);
    hdlg->EnableDlgItem(IDC_FUNC_DELETE, chosen);
}

// Shows why in a message box, then returns focus to the definition box so the user can correct the
// text.
void Refuse(DialogControls* hdlg, const std::string& why) {
    MessageBoxA(hdlg->Handle(), why.c_str(), FUNCTION_CAPTION, MB_OK);
    hdlg->SetFocusItem(IDC_FUNC_TEXT);
}

// Puts functions in force; false after saying why.
bool Apply(DialogControls* hdlg, std::vector<UserFunction> functions) {
    // Only the functions are replaced, in a copy of the current settings, so the angle unit and
    // the rest of UserMath are passed on unchanged.
    UserMath math = Current_UserMath();
    math.functions = std::move(functions);
    std::string why;
    if (!Apply_UserMath(math, false, &why)) {
        Refuse(hdlg, why);
        return false;
    }
    return true;
}

// Finds the first function with exactly this name; returns -1 when there is none.
int Index_Of(const std::vector<UserFunction>& functions, const std::string& name) {
    for (size_t i = 0; i < functions.size(); ++i) {
        if (functions[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// 追加 (or, for a name already defined, its new definition) and 変更 of the selected one.
void Define(DialogControls* hdlg, bool change) {
    // With 追加, a name that is already defined overwrites that entry in place rather than adding a
    // second one. With 変更, the selected row is overwritten. That is refused when the new name
    // belongs to another row: with f selected as row 0 and g defined at row 2, typing g(x)=x is
    // refused.
    UserFunction function;
    std::string why;
    if (!Read_UserFunction(hdlg->GetDlgItemText(IDC_FUNC_TEXT), &function, &why)) {
        Refuse(hdlg, why);
        return;
    }
    std::vector<UserFunction> functions = User_Functions();
    const int selected = hdlg->ListBox_GetCurSel(IDC_FUNC_LIST);
    int at = Index_Of(functions, function.name);
    // When 変更 is pressed with no row selected, this is skipped and the definition is added as 追加
    // would add it.
    if (change && selected >= 0 && selected < static_cast<int>(functions.size())) {
        if (at >= 0 && at != selected) {
            Refuse(hdlg, Format_CText("関数 %s はもう定義されています。", function.name.c_str()));
            return;
        }
        at = selected;
    }
    if (at >= 0) {
        functions[static_cast<size_t>(at)] = function;
    } else {
        functions.push_back(function);
        at = static_cast<int>(functions.size()) - 1;
    }
    // When the new functions are refused, the list and the text box are left untouched, so the
    // user can edit the same definition again.
    if (!Apply(hdlg, std::move(functions))) return;
    // Selects the row just defined, which is the last row for a new name.
    Fill_List(hdlg, at);
    hdlg->SetDlgItemText(IDC_FUNC_TEXT, "");
    hdlg->SetFocusItem(IDC_FUNC_TEXT);
}

void Delete(DialogControls* hdlg) {
    std::vector<UserFunction> functions = User_Functions();
    const int selected = hdlg->ListBox_GetCurSel(IDC_FUNC_LIST);
    // Does nothing when no row is selected.
    if (selected < 0 || selected >= static_cast<int>(functions.size())) return;
    functions.erase(functions.begin() + selected);
    if (!Apply(hdlg, std::move(functions))) return;
    // Passing the deleted index selects the row that moved into its place. If the last row was
    // deleted, the clamping selects the new last row: deleting row 2 of 3 selects row 1.
    Fill_List(hdlg, selected);
    hdlg->SetFocusItem(IDC_FUNC_LIST);
}

}  // namespace

// Parameters are joined by commas with no spaces. For name f, parameters x and a, and formula
// a*x^2, this gives "f(x,a) = a*x^2"; with no parameters it gives "f() = ...".
std::string Function_ListText(const UserFunction& function) {
    std::string text = function.name + "(";
    for (size_t i = 0; i < function.parameters.size(); ++i) {
        text += (i > 0 ? "," : "") + function.parameters[i];
    }
    return text + ") = " + function.formula;
}

const DialogTemplate& Function_Dialog_Template() {
    // Built once, on the first call; every later call returns the same template.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.name = "FUNCDEFDLG";
        d.caption = FUNCTION_CAPTION;
        d.cx = 260;
        d.cy = 170;
        d.controls = {
            {ControlKind::Static, IDC_STATIC, "定義した関数", 8, 6, 120, 10},
            {ControlKind::ListBox, IDC_FUNC_LIST, "", 8, 18, 186, 96, 0, 0, "定義した関数",
             "選ぶと、その定義が下の欄に入ります"},
            {ControlKind::PushButton, IDC_FUNC_CHANGE, "変更(&C)", 202, 18, 50, 14, 0, 0, "",
             "選んだ関数を下の欄の定義に変えます"},
            {ControlKind::PushButton, IDC_FUNC_DELETE, "削除(&D)", 202, 38, 50, 14, 0, 0, "",
             "選んだ関数の定義を消します"},
            {ControlKind::Static, IDC_STATIC, "定義 名前(引数,…)=式", 8, 120, 186, 10},
            {ControlKind::Edit, IDC_FUNC_TEXT, "", 8, 132, 186, 12, 0, 255, "定義",
             "例: f(x,a)=a*x^2。引数は10個まで"},
            {ControlKind::PushButton, IDC_FUNC_ADD, "追加(&A)", 202, 131, 50, 14, 0, 0, "",
             "下の欄の定義を加えます (同じ名前の関数はその定義に変わります)"},
            {ControlKind::DefPushButton, IDOK, "閉じる", 202, 150, 50, 14},
        };
        return d;
    }();
    return dialog;
}

INT_PTR FunctionDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Fill_List(hdlg, 0);
            hdlg->SetFocusItem(IDC_FUNC_TEXT);
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_FUNC_LIST:
                    if (HIWORD(wParam) == LBN_SELCHANGE) {
                        // Copies the selected definition into the text box, so 変更 starts from the
                        // current text.
                        const int selected = hdlg->ListBox_GetCurSel(IDC_FUNC_LIST);
                        const std::vector<UserFunction>& functions = User_Functions();
                        if (selected >= 0 && selected < static_cast<int>(functions.size())) {
                            hdlg->SetDlgItemText(
                                IDC_FUNC_TEXT,
                                UserFunction_Text(functions[static_cast<size_t>(selected)]));
                        }
                        hdlg->EnableDlgItem(IDC_FUNC_CHANGE, selected >= 0);
                        hdlg->EnableDlgItem(IDC_FUNC_DELETE, selected >= 0);
                    }
                    return 1;
                case IDC_FUNC_ADD: Define(hdlg, false); return 1;
                case IDC_FUNC_CHANGE: Define(hdlg, true); return 1;
                case IDC_FUNC_DELETE: Delete(hdlg); return 1;
                case IDOK:
                // Both buttons end with IDOK: each 追加, 変更 and 削除 is applied as it is made, so
                // there is nothing to cancel.
                case IDCANCEL: hdlg->EndDialog(IDOK); return 1;
                default: return 0;
            }
        case WM_CLOSE: hdlg->EndDialog(IDOK); return 1;
        default: return 0;
    }
}

bool Define_Functions(HWND owner) {
    // A copy: the dialog changes the functions User_Functions() refers to.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<UserFunction> before = User_Functions();
    DialogBoxParamA(win_Inst, Function_Dialog_Template(), owner, FunctionDlgProc, 0);
    // Compares the functions after the dialog with the copy taken before it, so adding a function
    // and then deleting it again reports no change.
    return !(User_Functions() == before);
}

bool Set_DocumentAngle(HWND owner, AngleUnit unit) {
    UserMath math = Current_UserMath();
    // Choosing the unit already in force returns false without applying anything.
    if (math.unit == unit) return false;
    math.unit = unit;
    std::string why;
    // When the unit cannot be applied, the reason is shown under the caption 角度 and the function
    // returns false.
    if (!Apply_UserMath(math, false, &why)) {
        MessageBoxA(owner, why.c_str(), "角度", MB_OK);
        return false;
    }
    return true;
}
