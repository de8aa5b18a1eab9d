// The zoom, graph-size and marker-interval dialogs (see the header).
#include "shell/paper_dialogs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/graph_on_win.h"
#include "elements/graph_line.h"
#include "frames/trans_unit.h"
#include "platform/numeric.h"

namespace {

// A whole decimal number with optional sign and surrounding blanks, within 32 bits.
bool Whole_Number(const std::string& text, LONG* value) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Empty text, or text made only of blanks, is not a number.
    if (*begin == '\0') return false;
    // Cleared first so that an ERANGE left over from an earlier call is not mistaken for an
    // overflow from this strtoll.
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(begin, &end, 10);
    // end == begin means no digits were read, as with "abc" or a lone "-".
    if (end == begin || errno != 0) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing blanks are allowed but anything else is refused, so "12mm" and "1.5" both fail. The
    // 32-bit range check holds even where long long is wider.
    if (*end != '\0' || read < INT32_MIN || read > INT32_MAX) return false;
    *value = static_cast<LONG>(read);
    return true;
}

}  // namespace

const DialogTemplate& Zoom_Dialog_Template() {
    // Built once, on the first call, in a function-local static; every later call returns that
    // same object.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.name = "CHNGZOOMDLG";
        d.caption = "倍率変更";
        d.cx = 150;
        d.cy = 62;
        d.controls = {
            {ControlKind::Static, IDC_STATIC, "倍率", 12, 14, 24, 10},
            {ControlKind::Edit, IDC_ZOOM_EDIT, "", 40, 12, 60, 12, 0, 9},
            {ControlKind::Static, IDC_STATIC, "％", 104, 14, 16, 10},
            {ControlKind::DefPushButton, IDOK, "OK", 20, 38, 50, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 80, 38, 50, 14},
        };
        return d;
    }();
    return dialog;
}

const DialogTemplate& Size_Dialog_Template() {
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.name = "CHNGSIZEDLG";
        d.caption = "移動先入力";
        d.cx = 250;
        d.cy = 176;
        d.controls = {
            {ControlKind::GroupBox, IDC_STATIC, "グラフの位置 (mm, 用紙の左上から)", 8, 6, 234, 52},
            {ControlKind::Static, IDC_STATIC, "左", 16, 20, 20, 10},
            {ControlKind::Edit, IDC_SIZE_LEFT, "", 38, 18, 50, 12, 0, 9},
            {ControlKind::Static, IDC_STATIC, "上", 130, 20, 20, 10},
            {ControlKind::Edit, IDC_SIZE_TOP, "", 152, 18, 50, 12, 0, 9},
            {ControlKind::Static, IDC_STATIC, "右", 16, 38, 20, 10},
            {ControlKind::Edit, IDC_SIZE_RIGHT, "", 38, 36, 50, 12, 0, 9},
            {ControlKind::Static, IDC_STATIC, "下", 130, 38, 20, 10},
            {ControlKind::Edit, IDC_SIZE_BOTTOM, "", 152, 36, 50, 12, 0, 9},
            {ControlKind::CheckBox, IDC_SIZE_HADJUST, "横位置を調節", 8, 64, 110, 12},
            {ControlKind::GroupBox, IDC_STATIC, "横", 8, 78, 110, 66},
            {ControlKind::RadioButton, IDC_SIZE_HLEFT, "左", 16, 90, 90, 12, CS_GROUP},
            {ControlKind::RadioButton, IDC_SIZE_HCENTER, "中央", 16, 106, 90, 12},
            {ControlKind::RadioButton, IDC_SIZE_HRIGHT, "右", 16, 122, 90, 12},
            {ControlKind::CheckBox, IDC_SIZE_VADJUST, "縦位置を調節", 132, 64, 110, 12},
            {ControlKind::GroupBox, IDC_STATIC, "縦", 132, 78, 110, 66},
            {ControlKind::RadioButton, IDC_SIZE_VTOP, "上", 140, 90, 90, 12, CS_GROUP},
            {ControlKind::RadioButton, IDC_SIZE_VCENTER, "中央", 140, 106, 90, 12},
            {ControlKind::RadioButton, IDC_SIZE_VBOTTOM, "下", 140, 122, 90, 12},
            {ControlKind::DefPushButton, IDOK, "OK", 60, 154, 50, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 140, 154, 50, 14},
        };
        return d;
    }();
    return dialog;
}

const DialogTemplate& Marker_Dialog_Template() {
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.name = "MKRINTDLG";
        d.caption = "マーカー初期値設定";
        d.cx = 180;
        d.cy = 62;
        d.controls = {
            {ControlKind::Static, IDC_STATIC, "マーカーの間隔 (点の数)", 12, 14, 90, 10},
            {ControlKind::Edit, IDC_MARKER_EDIT, "", 106, 12, 60, 12, 0, 256},
            {ControlKind::DefPushButton, IDOK, "OK", 30, 38, 50, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 100, 38, 50, 14},
        };
        return d;
    }();
    return dialog;
}

void SetInt_ToDlg(DialogControls* hdlg, int id, LONG value) {
    hdlg->SetDlgItemText(id, std::to_string(value));
}

// Any text that is not a whole 32-bit number reads as -1, the same value as a typed "-1".
LONG GetInt_FromDlg(DialogControls* hdlg, int id) {
    LONG value = 0;
    return Whole_Number(hdlg->GetDlgItemText(id), &value) ? value : -1;
}

INT_PTR ZoomDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read once before the switch and read again after SetUserData during WM_INITDIALOG, because
    // the pointer is only stored there.
    auto* choice = hdlg->UserData<ZoomChoice>();
    switch (message) {
        case WM_INITDIALOG:
            hdlg->SetUserData(lParam);
            choice = hdlg->UserData<ZoomChoice>();
            choice->accepted = 0;
            SetInt_ToDlg(hdlg, IDC_ZOOM_EDIT, choice->current);
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                const LONG value = GetInt_FromDlg(hdlg, IDC_ZOOM_EDIT);
                // Only a value over MAX_ZOOM is refused and keeps the dialog open. Anything at or
                // below 10, including text read as -1, closes the dialog with no change.
                if (value > MAX_ZOOM) {
                    Refuse_EditValue(hdlg, IDC_ZOOM_EDIT, ZOOM_TOO_LARGE_MESSAGE, "zoom over");
                    return 1;
                }
                // With current 100: typing 100 gives 0, 8 gives 0, "abc" gives 0, and 250 gives
                // 250. A value of 0 means no new zoom.
                choice->accepted = value == choice->current || value <= 10 ? 0 : value;
                hdlg->EndDialog(IDOK);
                return 1;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                choice->accepted = 0;
                hdlg->EndDialog(IDCANCEL);
                return 1;
            }
            return 0;
        case WM_CLOSE:
            choice->accepted = 0;
            hdlg->EndDialog(IDCANCEL);
            return 1;
        default: return 0;
    }
}

LONG DivVal_ToLong(LONG value) {
    // Works on the magnitude in 64 bits, so negating the smallest LONG cannot overflow. It then
    // rounds away from zero when the remainder is at least 5: 1204 gives 12, 1205 gives 13, and
    // -1205 gives -13.
    const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    int64_t result = magnitude / 100;
    if (magnitude % 100 >= 5) ++result;
    return static_cast<LONG>(value < 0 ? -result : result);
}

void SetObjFrame(GraphSizeValues* v, const tagRECT& twip_rect) {
    v->lpdlg = DivVal_ToLong(Twip_ToDmm(twip_rect.left));
    v->tpdlg = DivVal_ToLong(Twip_ToDmm(twip_rect.top));
    v->rpdlg = DivVal_ToLong(Twip_ToDmm(twip_rect.right));
    v->bpdlg = DivVal_ToLong(Twip_ToDmm(twip_rect.bottom));
    // The opening edges are kept in old_* for later comparison and restoring, while lpdlg through
    // bpdlg are the ones that get edited.
    v->old_l = v->lpdlg;
    v->old_t = v->tpdlg;
    v->old_r = v->rpdlg;
    v->old_b = v->bpdlg;
}

int MoveBox_InCard(DialogControls* hdlg, GraphSizeValues* v) {
    const LONG w = v->rpdlg - v->lpdlg;
    const LONG h = v->bpdlg - v->tpdlg;
    // Returns -1 when the box's width or height times 100 reaches the card's. The widths come from
    // lpdlg through bpdlg as they stand, not from the edit boxes.
    if (int64_t(w) * 100 >= v->cwidth || int64_t(h) * 100 >= v->cheight) return -1;
    int result = 0;
    if (hdlg->IsDlgButtonChecked(IDC_SIZE_HADJUST) == BST_CHECKED) {
        if (hdlg->IsDlgButtonChecked(IDC_SIZE_HLEFT) == BST_CHECKED) {
            // Placed at the left edge, keeping the width.
            v->lpdlg = 1;
            v->rpdlg = w + 1;
        } else if (hdlg->IsDlgButtonChecked(IDC_SIZE_HCENTER) == BST_CHECKED) {
            // Centred in the card's units, then rounded to whole units. For example, cwidth 21000
            // and w 100 give 10000 / 2 = 5000, which becomes 50, so the box spans 50 to 150.
            v->lpdlg = DivVal_ToLong((v->cwidth - w * 100) / 2);
            v->rpdlg = v->lpdlg + w;
        } else {
            // The right edge goes at cwidth - 100 converted to whole units, and the left edge
            // follows, keeping the width.
            v->rpdlg = DivVal_ToLong(v->cwidth - 100);
            v->lpdlg = v->rpdlg - w;
        }
        // Returns 1 when either adjust box is checked, and 0 when neither is.
        result = 1;
    }
    if (hdlg->IsDlgButtonChecked(IDC_SIZE_VADJUST) == BST_CHECKED) {
        if (hdlg->IsDlgButtonChecked(IDC_SIZE_VTOP) == BST_CHECKED) {
            v->tpdlg = 1;
            v->bpdlg = h + 1;
        } else if (hdlg->IsDlgButtonChecked(IDC_SIZE_VCENTER) == BST_CHECKED) {
            v->tpdlg = DivVal_ToLong((v->cheight - h * 100) / 2);
            v->bpdlg = v->tpdlg + h;
        } else {
            v->bpdlg = DivVal_ToLong(v->cheight - 100);
            v->tpdlg = v->bpdlg - h;
        }
        result = 1;
    }
    return result;
}

int Check_FrameSizeChng(const GraphSizeValues& values, LONG l, LONG t, LONG r, LONG b) {
    const GraphSizeValues* v = &values;
    // Returns 1 when any edge differs from the edges the dialog opened with.
    return l != v->old_l || t != v->old_t || r != v->old_r || b != v->old_b ? 1 : 0;
}

void Set_OldFrameVal(GraphSizeValues* v, LONG l, LONG t, LONG r, LONG b) {
    // Writes the given edges into the current ones. Called with old_* as arguments, it restores
    // the opening edges.
    v->lpdlg = l;
    v->tpdlg = t;
    v->rpdlg = r;
    v->bpdlg = b;
}

void SetTwipRect_Mm(tagRECT* rect, LONG l, LONG t, LONG r, LONG b) {
    // Whole units are multiplied by 100 before Dmm_ToTwip, reversing SetObjFrame's conversion
    // apart from its rounding.
    rect->left = Dmm_ToTwip(l * 100);
    rect->top = Dmm_ToTwip(t * 100);
    rect->right = Dmm_ToTwip(r * 100);
    rect->bottom = Dmm_ToTwip(b * 100);
}

int DommSize_Chng(const GraphSizeValues& values, LONG old_l, LONG old_t, LONG old_r, LONG old_b,
                  const tagRECT& old_rect, tagRECT* new_rect) {
    const GraphSizeValues* v = &values;
    // If width and height are unchanged, the graph is only moved. The new top-left is converted,
    // and the old twip width and height are kept, so rounding cannot change the graph's size. In
    // that case it returns 0; a resize converts all four edges and returns 1.
    if (v->rpdlg - v->lpdlg == old_r - old_l && v->bpdlg - v->tpdlg == old_b - old_t) {
        new_rect->left = Dmm_ToTwip(v->lpdlg * 100);
        new_rect->right = new_rect->left + (old_rect.right - old_rect.left);
        new_rect->top = Dmm_ToTwip(v->tpdlg * 100);
        new_rect->bottom = new_rect->top + (old_rect.bottom - old_rect.top);
        return 0;
    }
    SetTwipRect_Mm(new_rect, v->lpdlg, v->tpdlg, v->rpdlg, v->bpdlg);
    return 1;
}

INT_PTR MCDlgProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is stored before the first read, so v is already set when WM_INITDIALOG is handled.
    if (message == WM_INITDIALOG) hdlg->SetUserData(lParam);
    auto* v = hdlg->UserData<GraphSizeValues>();
    switch (message) {
        case WM_INITDIALOG:
            SetInt_ToDlg(hdlg, IDC_SIZE_LEFT, v->lpdlg);
            SetInt_ToDlg(hdlg, IDC_SIZE_TOP, v->tpdlg);
            SetInt_ToDlg(hdlg, IDC_SIZE_RIGHT, v->rpdlg);
            SetInt_ToDlg(hdlg, IDC_SIZE_BOTTOM, v->bpdlg);
            // The dialog opens with centre chosen in both directions but neither adjust box
            // checked, so placement does nothing until a box is ticked.
            hdlg->CheckRadioButton(IDC_SIZE_HLEFT, IDC_SIZE_HRIGHT, IDC_SIZE_HCENTER);
            hdlg->CheckRadioButton(IDC_SIZE_VTOP, IDC_SIZE_VBOTTOM, IDC_SIZE_VCENTER);
            hdlg->CheckDlgButton(IDC_SIZE_HADJUST, BST_UNCHECKED);
            hdlg->CheckDlgButton(IDC_SIZE_VADJUST, BST_UNCHECKED);
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // Placement takes precedence: the typed edges are read only when neither adjust
                // box is checked. A box too large for the card (-1) closes the dialog with no
                // change.
                const int fitted = MoveBox_InCard(hdlg, v);
                if (fitted == 1) {
                    v->dlgstate = 1;
                } else if (fitted == -1) {
                    v->dlgstate = 0;
                } else {
                    // Each edge a whole number of millimetres on the paper; a refused box
                    // is named and the dialog stays open.
                    const int boxes[4] = {IDC_SIZE_LEFT, IDC_SIZE_TOP, IDC_SIZE_RIGHT,
                                          IDC_SIZE_BOTTOM};
                    LONG edges[4] = {0, 0, 0, 0};
                    for (int i = 0; i < 4; ++i) {
                        if (!Whole_Number(hdlg->GetDlgItemText(boxes[i]), &edges[i])) {
                            Refuse_EditValue(hdlg, boxes[i], SIZE_NOT_WHOLE_MESSAGE,
                                             "invalid size");
                            return 1;
                        }
                        // Left and right (even indices) are checked against the card's width, and
                        // top and bottom against its height. For example, cwidth 21000 allows
                        // edges from 0 to 210.
                        const int64_t limit = i % 2 == 0 ? v->cwidth : v->cheight;
                        if (edges[i] < 0 || int64_t(edges[i]) * 100 > limit) {
                            Refuse_EditValue(hdlg, boxes[i], SIZE_OFF_PAPER_MESSAGE,
                                             "invalid size");
                            return 1;
                        }
                    }
                    const LONG l = edges[0], t = edges[1], r = edges[2], b = edges[3];
                    // Edges in the wrong order leave the graph as it is, without a word.
                    if (l < r && t < b) {
                        // dlgstate becomes 1 only if some edge differs from the opening edges.
                        v->dlgstate = Check_FrameSizeChng(*v, l, t, r, b);
                        Set_OldFrameVal(v, l, t, r, b);
                    } else {
                        v->dlgstate = 0;
                    }
                }
                // Each path ending with no change puts the opening edges back.
                if (v->dlgstate == 0) Set_OldFrameVal(v, v->old_l, v->old_t, v->old_r, v->old_b);
                hdlg->EndDialog(IDOK);
                return 1;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                v->dlgstate = 0;
                Set_OldFrameVal(v, v->old_l, v->old_t, v->old_r, v->old_b);
                hdlg->EndDialog(IDCANCEL);
                return 1;
            }
            return 0;
        case WM_CLOSE:
            v->dlgstate = 0;
            Set_OldFrameVal(v, v->old_l, v->old_t, v->old_r, v->old_b);
            hdlg->EndDialog(IDCANCEL);
            return 1;
        default: return 0;
    }
}

int Change_GraphSize(HWND owner, GraphOnWin* graph, LONG shifth, LONG shiftv) {
    if (graph == nullptr || !graph->graph_view) return 0;
    const tagRECT old_rect = graph->graph_view->GetRectOnTwip();
    GraphSizeValues values;
    SetObjFrame(&values, old_rect);
    // These copies are passed to DommSize_Chng, which uses them to tell a move from a resize.
    const LONG old_l = values.lpdlg, old_t = values.tpdlg, old_r = values.rpdlg,
               old_b = values.bpdlg;
    DialogBoxParamA(win_Inst, Size_Dialog_Template(), owner, MCDlgProc,
                    reinterpret_cast<LPARAM>(&values));
    // Only dlgstate 1 moves the graph. shifth and shiftv go on to MoveObjectWithOutMouse
    // unchanged.
    if (values.dlgstate != 1) return 0;
    tagRECT new_rect;
    DommSize_Chng(values, old_l, old_t, old_r, old_b, old_rect, &new_rect);
    graph->MoveObjectWithOutMouse(&new_rect, shifth, shiftv);
    return 1;
}

INT_PTR MkrInitProc(DialogControls* hdlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // Shows GraphLine's current default marker interval.
            SetInt_ToDlg(hdlg, IDC_MARKER_EDIT, GraphLine::PutDefMrkdev());
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                LONG value = 0;
                // Marker drawing needs an interval of at least 1.
                if (!Whole_Number(hdlg->GetDlgItemText(IDC_MARKER_EDIT).substr(0, 256), &value) ||
                    value < 1) {
                    Refuse_EditValue(hdlg, IDC_MARKER_EDIT, MARKER_INTERVAL_MESSAGE,
                                     "invalid interval");
                    return 1;
                }
                // Sets GraphLine's default interval only after the value has passed the check.
                GraphLine::SetDefMrkdev(value);
                hdlg->EndDialog(IDOK);
                return 1;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                hdlg->EndDialog(IDCANCEL);
                return 1;
            }
            return 0;
        case WM_CLOSE: hdlg->EndDialog(IDCANCEL); return 1;
        default: return 0;
    }
}
