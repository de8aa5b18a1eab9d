/*
 * Edits a series' line and marker settings in a modal dialog whose template is built in code.
 * ShowLinePropDlg copies the current values into a LinePropValues and passes its address as the
 * dialog parameter, which LinePropDlgProc keeps as user data. The OK handler validates the fields
 * into a copy and writes it back only when every field passes. The LineProp fields and the
 * caller's marker interval change only when change_flag comes back 1.
 */
#include "elements/line_prop.h"

#include "formula/number_text.h"

namespace {

// The values the dialog edits (its init_param), copied in before it opens and out after a
// confirmed OK.
struct LinePropValues {
    unsigned int style = PS_SOLID;
    LONG width = 1;
    LONG radius = 3;
    // Encodes the two check boxes: 0 line only, 1 line and markers, -1 markers only.
    LONG marker = 0;
    LONG mrkdev = 1;
    // Set to 1 only by OK with all fields valid; every other way out sets 0.
    int change_flag = 0;
};
void Input_Error(DialogControls* dlg, const char* text) {
    MessageBoxA(dlg->Handle(), text, "InputError", MB_OK);
}

// Reads an edit box as a 32-bit integer; false when the text is not one.
bool Read_Long(DialogControls* dlg, int id, LONG* value) {
    char buffer[64];
    dlg->GetDlgItemTextA(id, buffer, sizeof buffer);
    // C_To_Long reports success by a nonzero result; text past the buffer is cut off.
    return C_To_Long(buffer, value) != 0;
}

// The OK button: checks the fields in order; the first invalid one ends the dialog
// without a change.
void Reciev_Values(DialogControls* dlg, LinePropValues* v) {
    // Fields are read into a copy, so an invalid field leaves *v unchanged apart from change_flag.
    // The dialog then closes instead of letting the user correct the field.
    LinePropValues read = *v;
    if (dlg->IsDlgButtonChecked(IDC_STYLE_SOLID) == BST_CHECKED) {
        read.style = PS_SOLID;
        LONG width = 0;
        // The width is checked (1 to 10) only for a solid line; dotted and dash-dot lines get
        // width 1 whatever the box holds.
        if (!Read_Long(dlg, IDC_LINE_WIDTH, &width) || width < 1 || width > 10) {
            Input_Error(dlg, "線の幅の値が無効です");
            v->change_flag = 0;
            dlg->EndDialog(0);
            return;
        }
        read.width = width;
    } else {
        // Any style that is not solid or dot is taken as dash-dot, without checking that button.
        read.style = dlg->IsDlgButtonChecked(IDC_STYLE_DOT) == BST_CHECKED ? PS_DOT : PS_DASHDOT;
        read.width = 1;
    }
    LONG radius = 0;
    // The marker radius must be 1 to 10; the interval must be at least 1 and has no upper limit.
    if (!Read_Long(dlg, IDC_MARKER_SIZE, &radius) || radius < 1 || radius > 10) {
        Input_Error(dlg, "マーカーサイズの値が無効です");
        v->change_flag = 0;
        dlg->EndDialog(0);
        return;
    }
    read.radius = radius;
    LONG mrkdev = 0;
    if (!Read_Long(dlg, IDC_MARKER_INTERVAL, &mrkdev) || mrkdev < 1) {
        Input_Error(dlg, "マーカー間隔の値が無効です");
        v->change_flag = 0;
        dlg->EndDialog(0);
        return;
    }
    read.mrkdev = mrkdev;
    const bool line = dlg->IsDlgButtonChecked(IDC_SELECT_LINE) == BST_CHECKED;
    const bool marker = dlg->IsDlgButtonChecked(IDC_SELECT_MARKER) == BST_CHECKED;
    if (!line && !marker) {
        Input_Error(dlg, "線またはマーカーを選択して下さい");
        v->change_flag = 0;
        dlg->EndDialog(0);
        return;
    }
    // E.g. line unchecked and marker checked gives -1, both checked give 1, and line only gives 0.
    read.marker = line ? (marker ? 1 : 0) : -1;
    read.change_flag = 1;
    *v = read;
    dlg->EndDialog(1);
}

void Show_Long(DialogControls* dlg, int id, LONG value) {
    char buffer[32];
    Long_To_C(value, buffer, sizeof buffer);
    dlg->SetDlgItemTextA(id, buffer);
}

// Only a solid line takes a width; OK reads the width box for it alone.
void Enable_Width(DialogControls* dlg) {
    dlg->EnableDlgItem(IDC_LINE_WIDTH, dlg->IsDlgButtonChecked(IDC_STYLE_SOLID) == BST_CHECKED);
}

}  // namespace

LineProp::LineProp(HWND h_Wnd, unsigned int style, LONG line_size, LONG mrk_kind, LONG rd_size)
    : h_pWnd(h_Wnd),
      pen_style(style),
      pen_size(line_size),
      marker_type(mrk_kind),
      pen_radius(rd_size),
      h_pInst(nullptr) {}

const DialogTemplate& LineProp_Template() {
    // Built once, on the first call, and shared by every later dialog.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.name = "LINPROPDLG";
        d.caption = "グラフの属性";
        d.cx = 186;
        d.cy = 150;
        d.controls = {
            {ControlKind::Static, IDC_LINE_WIDTH_LABEL, "線の幅", 10, 10, 70, 10},
            {ControlKind::Edit, IDC_LINE_WIDTH, "", 90, 8, 40, 12, 0, 8},
            {ControlKind::Static, IDC_MARKER_SIZE_LABEL, "マーカーサイズ", 10, 26, 70, 10},
            {ControlKind::Edit, IDC_MARKER_SIZE, "", 90, 24, 40, 12, 0, 8},
            {ControlKind::Static, IDC_MARKER_INTERVAL_LABEL, "マーカー間隔", 10, 42, 70, 10},
            {ControlKind::Edit, IDC_MARKER_INTERVAL, "", 90, 40, 40, 12, 0, 8},
            {ControlKind::GroupBox, IDC_LINE_STYLE_GROUP, "線のスタイル", 10, 58, 166, 40},
            {ControlKind::RadioButton, IDC_STYLE_SOLID, "実線", 18, 70, 46, 10, CS_GROUP},
            {ControlKind::RadioButton, IDC_STYLE_DOT, "点線", 68, 70, 46, 10},
            {ControlKind::RadioButton, IDC_STYLE_DASHDOT, "一点鎖線", 118, 70, 56, 10},
            // Why the width box greys out: these pens are drawn one pixel wide.
            {ControlKind::Static, IDC_STATIC, "点線と一点鎖線は幅 1 で描かれます", 18, 84, 156, 10},
            {ControlKind::CheckBox, IDC_SELECT_LINE, "線を選択", 18, 104, 70, 10},
            {ControlKind::CheckBox, IDC_SELECT_MARKER, "マーカーを選択", 92, 104, 84, 10},
            {ControlKind::DefPushButton, IDOK, "OK", 34, 124, 50, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 102, 124, 50, 14},
        };
        return d;
    }();
    return dialog;
}

INT_PTR LinePropDlgProc(DialogControls* dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    // The parameter is stored on WM_INITDIALOG before it is read; messages that come earlier fall
    // to the default case, which does not use the pointer.
    if (message == WM_INITDIALOG) dlg->SetUserData(lparam);
    auto* v = dlg->UserData<LinePropValues>();
    switch (message) {
        case WM_INITDIALOG:
            Show_Long(dlg, IDC_LINE_WIDTH, v->width);
            Show_Long(dlg, IDC_MARKER_SIZE, v->radius);
            Show_Long(dlg, IDC_MARKER_INTERVAL, v->mrkdev);
            // The check boxes follow the marker encoding: line is checked for 0 or 1, marker for 1
            // or -1.
            dlg->CheckDlgButton(IDC_SELECT_LINE, v->marker >= 0 ? BST_CHECKED : BST_UNCHECKED);
            dlg->CheckDlgButton(IDC_SELECT_MARKER, v->marker != 0 ? BST_CHECKED : BST_UNCHECKED);
            // Any style other than PS_SOLID and PS_DOT shows as dash-dot.
            dlg->CheckRadioButton(IDC_STYLE_SOLID, IDC_STYLE_DASHDOT,
                                  v->style == PS_SOLID ? IDC_STYLE_SOLID
                                  : v->style == PS_DOT ? IDC_STYLE_DOT
                                                       : IDC_STYLE_DASHDOT);
            Enable_Width(dlg);
            return 1;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDOK: Reciev_Values(dlg, v); return 1;
                case IDC_STYLE_SOLID:
                case IDC_STYLE_DOT:
                // Changing the style enables or greys the width box at once, matching what OK will
                // read.
                case IDC_STYLE_DASHDOT: Enable_Width(dlg); return 1;
                // Cancel and closing the window both end the dialog with change_flag 0.
                case IDCANCEL:
                    v->change_flag = 0;
                    dlg->EndDialog(0);
                    return 1;
                default: return 0;
            }
        case WM_CLOSE:
            v->change_flag = 0;
            dlg->EndDialog(0);
            return 1;
        default: return 0;
    }
}

int LineProp::ShowLinePropDlg(LONG* line_mrkdev) {
    LinePropValues values;
    values.width = pen_size;
    values.style = pen_style;
    values.radius = pen_radius;
    values.marker = marker_type;
    values.mrkdev = *line_mrkdev;
    values.change_flag = 0;
    // The dialog's return value is not used; the outcome is read from change_flag.
    DialogBoxParamA(h_pInst, LineProp_Template(), h_pWnd, LinePropDlgProc,
                    reinterpret_cast<LPARAM>(&values));
    // Only a confirmed dialog writes the values back, the marker interval through the caller's
    // pointer.
    if (values.change_flag) {
        pen_size = values.width;
        pen_style = values.style;
        pen_radius = values.radius;
        marker_type = values.marker;
        *line_mrkdev = values.mrkdev;
    }
    return values.change_flag;
}
