/*
 * Builds and runs the axis setting dialog. It has a template of controls built once, a fill step
 * that writes an AxisTickExchange into the controls, and a read step that checks the controls
 * before it writes any value back. ATickDlgProc joins them: WM_INITDIALOG stores the exchange
 * pointer and fills the controls, OK runs the read step and ends the dialog with its result, and
 * Cancel or close end it with 0. The exchange keeps the range texts as they were shown, so a box
 * the user leaves untouched gives back its exact old value.
 */
#include "axes/axis_tick_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formula/number_text.h"
#include "platform/message_box.h"

namespace {

constexpr char kCaption[] = "InputError";

// Initial_Dialog stores this text in the exchange, and Read_Range later compares each box against
// it to see whether the user edited it.
std::string Range_Text(double value) {
    char text[64] = "";
    Double_To_C(value, text, 3, 0, sizeof text);
    return text;
}

std::string Short_Text(int16_t value) {
    char text[16] = "";
    Short_To_C(value, text, sizeof text);
    return text;
}

// Returns 0 so that Reciev_Values can return the refusal result and show the message in a single
// statement.
int Refuse(DialogControls* hDlg, const char* message) {
    MessageBoxA(hDlg->Handle(), message, kCaption, MB_OK);
    return 0;
}

// A range value: the exact old value when the text is the one shown, else the text's value.
bool Read_Range(DialogControls* hDlg, int id, const std::string& shown, double old_value,
                double* value) {
    const std::string text = hDlg->GetDlgItemText(id);
    // An unedited box gives back old_value itself rather than the parse of its shortened text, so
    // digits the box could not show are not lost. A non-finite old value is refused even when the
    // box is untouched.
    if (text == shown) {
        *value = old_value;
        return std::isfinite(old_value);
    }
    return C_To_Double(text.c_str(), value) && std::isfinite(*value);
}

// Accepts only whole numbers from AXDLG_MIN_TICK to AXDLG_MAX_TICK (1 to 100). The range check
// runs before the cast, so the int16_t cannot overflow, and on failure *value keeps its previous
// content.
bool Read_Tick(DialogControls* hDlg, int id, int16_t* value) {
    const std::string text = hDlg->GetDlgItemText(id);
    LONG number = 0;
    if (!C_To_Long(text.c_str(), &number)) return false;
    if (number < AXDLG_MIN_TICK || number > AXDLG_MAX_TICK) return false;
    *value = static_cast<int16_t>(number);
    return true;
}

DialogTemplate Make_Template() {
    DialogTemplate dialog;
    dialog.name = "AXSETDLG";
    dialog.caption = "数値軸の設定";
    dialog.cx = 230;
    dialog.cy = 196;
    const auto S = ControlKind::Static;
    const auto E = ControlKind::Edit;
    const auto C = ControlKind::CheckBox;
    const auto R = ControlKind::RadioButton;
    const auto G = ControlKind::GroupBox;
    dialog.controls = {
        {S, IDC_STATIC, "軸の最小値", 10, 10, 50, 10},
        {E, IDC_AXMIN, "", 65, 8, 90, 13, 0, 64},
        {S, IDC_STATIC, "軸の最大値", 10, 27, 50, 10},
        {E, IDC_AXMAX, "", 65, 25, 90, 13, 0, 64},
        {S, IDC_STATIC, "目盛の間隔", 10, 44, 50, 10},
        {E, IDC_AXDIV, "", 65, 42, 90, 13, 0, 64},
        {C, IDC_AXAUTO, "自動設定", 165, 9, 60, 10},
        {C, IDC_AXLOG, "対数目盛(&L)", 165, 26, 60, 10},

        {C, IDC_MAINCHK, "主軸", 10, 64, 50, 10},
        {G, IDC_STATIC, "軸の向き", 18, 76, 92, 28},
        // The main and the sub axis have the same rows: each control says whose it is.
        {R, IDC_MAINOUT, "外向き", 24, 88, 40, 10, CS_GROUP, 0, "主軸 外向き"},
        {R, IDC_MAININ, "内向き", 66, 88, 40, 10, 0, 0, "主軸 内向き"},
        {S, IDC_STATIC, "軸線の長さ", 118, 79, 50, 10},
        {E, IDC_MAINLNG, "", 170, 77, 32, 13, 0, 8, "主軸 軸線の長さ"},
        {S, IDC_STATIC, "pt", 206, 79, 15, 10},
        {S, IDC_STATIC, "軸線の太さ", 118, 95, 50, 10},
        {E, IDC_MAINWID, "", 170, 93, 32, 13, 0, 8, "主軸 軸線の太さ"},
        {S, IDC_STATIC, "pt", 206, 95, 15, 10},

        {C, IDC_SUBCHK, "副軸", 10, 114, 50, 10},
        {G, IDC_STATIC, "軸の向き", 18, 126, 92, 28},
        {R, IDC_SUBOUT, "外向き", 24, 138, 40, 10, CS_GROUP, 0, "副軸 外向き"},
        {R, IDC_SUBIN, "内向き", 66, 138, 40, 10, 0, 0, "副軸 内向き"},
        {S, IDC_STATIC, "軸線の長さ", 118, 129, 50, 10},
        {E, IDC_SUBLNG, "", 170, 127, 32, 13, 0, 8, "副軸 軸線の長さ"},
        {S, IDC_STATIC, "pt", 206, 129, 15, 10},
        {S, IDC_STATIC, "軸線の太さ", 118, 145, 50, 10},
        {E, IDC_SUBWID, "", 170, 143, 32, 13, 0, 8, "副軸 軸線の太さ"},
        {S, IDC_STATIC, "pt", 206, 145, 15, 10},

        {ControlKind::DefPushButton, IDOK, "OK", 45, 172, 55, 15},
        {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 130, 172, 55, 15},
    };
    return dialog;
}

}  // namespace

const DialogTemplate& AxSetDlg_Template() {
    // A function-local static, so the template is built on the first call and every later call
    // returns that same object.
    static const DialogTemplate dialog = Make_Template();
    return dialog;
}

void Initial_Dialog(DialogControls* hDlg, AxisTickExchange* x) {
    // The texts are saved before they are shown, so Read_Range compares against exactly the
    // strings the boxes received.
    x->shown_min = Range_Text(x->axtick_minval);
    x->shown_max = Range_Text(x->axtick_maxval);
    x->shown_div = Range_Text(x->axtick_divval);
    hDlg->SetDlgItemText(IDC_AXMIN, x->shown_min);
    hDlg->SetDlgItemText(IDC_AXMAX, x->shown_max);
    hDlg->SetDlgItemText(IDC_AXDIV, x->shown_div);
    hDlg->CheckDlgButton(IDC_AXAUTO, x->axcalc_flag ? BST_CHECKED : BST_UNCHECKED);
    hDlg->CheckDlgButton(IDC_AXLOG, x->axlog_flag ? BST_CHECKED : BST_UNCHECKED);
    hDlg->CheckDlgButton(IDC_MAINCHK, x->chkstate_main ? BST_CHECKED : BST_UNCHECKED);
    hDlg->CheckRadioButton(IDC_MAINOUT, IDC_MAININ, x->rdstate_in_m ? IDC_MAININ : IDC_MAINOUT);
    hDlg->SetDlgItemText(IDC_MAINLNG, Short_Text(x->tickm_lngth));
    hDlg->SetDlgItemText(IDC_MAINWID, Short_Text(x->tickm_width));
    hDlg->CheckDlgButton(IDC_SUBCHK, x->chkstate_sub ? BST_CHECKED : BST_UNCHECKED);
    hDlg->CheckRadioButton(IDC_SUBOUT, IDC_SUBIN, x->rdstate_in_s ? IDC_SUBIN : IDC_SUBOUT);
    hDlg->SetDlgItemText(IDC_SUBLNG, Short_Text(x->ticks_lngth));
    hDlg->SetDlgItemText(IDC_SUBWID, Short_Text(x->ticks_width));
}

// The checks run in order: minimum, maximum, logarithmic adjustment, step, number of divisions,
// then ticks. The first failure refuses, and the exchange is not touched.
int Reciev_Values(DialogControls* hDlg, AxisTickExchange* x) {
    double min = 0.0, max = 0.0, div = 0.0;
    if (!Read_Range(hDlg, IDC_AXMIN, x->shown_min, x->axtick_minval, &min)) {
        return Refuse(hDlg, "最小値の値が無効です");
    }
    if (!Read_Range(hDlg, IDC_AXMAX, x->shown_max, x->axtick_maxval, &max) || !(max > min)) {
        return Refuse(hDlg, "最大値の値が無効です");
    }
    const bool automatic = hDlg->IsDlgButtonChecked(IDC_AXAUTO) == BST_CHECKED;
    const bool logarithmic = hDlg->IsDlgButtonChecked(IDC_AXLOG) == BST_CHECKED;
    // Example: boxes 0 to 50, automatic, data from 0.5 to 40 give min 0.5 and max 50. With boxes
    // -1 to 0.3 and data low and high both 5, max becomes max(0.3, 5) = 5, which is not above 5,
    // so max becomes 50.
    if (logarithmic && !(min > 0.0)) {
        // Automatic: the linear range the boxes still show gives way to the positive data.
        if (!automatic || !(x->positive_low > 0.0) || !(x->positive_high >= x->positive_low)) {
            return Refuse(hDlg, kLogRangeMessage);
        }
        min = x->positive_low;
        max = std::max(max, x->positive_high);
        if (!(max > min)) max = min * 10.0;
    }
    // The step is read after the logarithmic adjustment, so the division count below uses the
    // adjusted range.
    if (!Read_Range(hDlg, IDC_AXDIV, x->shown_div, x->axtick_divval, &div) || !(div > 0.0)) {
        return Refuse(hDlg, "目盛間隔の値が無効です");
    }
    // Too many divisions, or (automatic) none wanted at all. A logarithmic axis has its
    // ticks at the decades: the step waits, kept, for the axis to become linear again.
    const double divisions = (max - min) / div;
    // Example on 0 to 10: a step of 0.005 gives 2000 divisions and is refused. A step of 20 gives
    // 0.5, which is refused when automatic (truncates to 0) but accepted when manual. The negated
    // comparison also refuses an infinite count from a tiny step.
    if (!logarithmic &&
        (!(divisions <= AXDLG_MAX_DIVISIONS) || (automatic && std::trunc(divisions) < 1.0))) {
        return Refuse(hDlg, "目盛間隔の値が無効です");
    }

    const int main_on = hDlg->IsDlgButtonChecked(IDC_MAINCHK) == BST_CHECKED;
    const int sub_on = hDlg->IsDlgButtonChecked(IDC_SUBCHK) == BST_CHECKED;
    const int main_in = hDlg->IsDlgButtonChecked(IDC_MAININ) == BST_CHECKED;
    const int sub_in = hDlg->IsDlgButtonChecked(IDC_SUBIN) == BST_CHECKED;
    // These start from the old values, so when the main check is off, its unread boxes keep their
    // lengths and widths. The sub boxes are read whether or not the sub check is on.
    int16_t main_lng = x->tickm_lngth, main_wid = x->tickm_width;
    int16_t sub_lng = x->ticks_lngth, sub_wid = x->ticks_width;
    if (main_on) {
        if (!Read_Tick(hDlg, IDC_MAINLNG, &main_lng)) return Refuse(hDlg, "主軸長さの値が無効です");
        if (!Read_Tick(hDlg, IDC_MAINWID, &main_wid)) return Refuse(hDlg, "主軸幅の値が無効です");
    }
    if (!Read_Tick(hDlg, IDC_SUBLNG, &sub_lng)) return Refuse(hDlg, "副軸長さの値が無効です");
    if (!Read_Tick(hDlg, IDC_SUBWID, &sub_wid)) return Refuse(hDlg, "副軸幅の値が無効です");

    // Reached only after every check has passed, so the exchange stays whole on any refusal.
    x->axtick_minval = min;
    x->axtick_maxval = max;
    x->axtick_divval = div;
    x->axcalc_flag = automatic ? 1 : 0;
    x->axlog_flag = logarithmic ? 1 : 0;
    x->chkstate_main = main_on;
    x->chkstate_sub = sub_on;
    x->rdstate_in_m = main_in;
    x->rdstate_in_s = sub_in;
    x->tickm_lngth = main_lng;
    x->tickm_width = main_wid;
    x->ticks_lngth = sub_lng;
    x->ticks_width = sub_wid;
    return 1;
}

INT_PTR ATickDlgProc(DialogControls* hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    // The exchange pointer arrives as the WM_INITDIALOG lParam and is stored first, so every later
    // message reads the same pointer back.
    if (message == WM_INITDIALOG) hDlg->SetUserData(lParam);
    auto* x = hDlg->UserData<AxisTickExchange>();
    switch (message) {
        case WM_INITDIALOG: Initial_Dialog(hDlg, x); return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // Refused input also ends the dialog, with 0, the same result as Cancel; otherwise
                // the dialog ends with 1.
                x->change_flag_tick = Reciev_Values(hDlg, x);
                hDlg->EndDialog(x->change_flag_tick);
                return 1;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                x->change_flag_tick = 0;
                hDlg->EndDialog(0);
                return 1;
            }
            return 0;
        case WM_CLOSE:
            x->change_flag_tick = 0;
            hDlg->EndDialog(0);
            return 1;
        default: return 0;
    }
}
