// 関数の定義: the dialog listing the document's own functions (name, parameters, formula),
// where the user adds, changes and deletes them; and the unit of angles the 表示 menu sets.
#pragma once

#include <string>

#include "platform/dialog.h"
#include "formula/user_functions.h"

enum : int {
    IDC_FUNC_LIST = 4601,
    IDC_FUNC_TEXT = 4602,
    IDC_FUNC_ADD = 4603,
    IDC_FUNC_CHANGE = 4604,
    IDC_FUNC_DELETE = 4605,
};

inline constexpr char FUNCTION_CAPTION[] = "関数の定義";

const DialogTemplate& Function_Dialog_Template();  // "FUNCDEFDLG"
INT_PTR FunctionDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM lParam);

// A definition as the list shows it: "f(x,y) = x*y".
std::string Function_ListText(const UserFunction& function);

// The whole command: the dialog; true when the functions changed.
bool Define_Functions(HWND owner);
// 角度: the unit for sin, cos, tan and their inverses; true when it changed (false after a
// message when a formula could not follow).
bool Set_DocumentAngle(HWND owner, AngleUnit unit);
