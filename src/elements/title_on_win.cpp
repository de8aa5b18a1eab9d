/*
 * Shows a title as a movable element whose text is drawn into an off-screen bitmap held in vir,
 * and printed directly. The constructor sizes that bitmap, turns the font by 90 degrees for
 * direction 1, and fits the frame to the measured text. Text is edited through a modal dialog:
 * ExtShowTextSetDlg hands text_edit_ to TxSetDlgProc, which fills it and sets change_flag. A font
 * change saves the angles first (ExtShowFontDlg), then restores them, re-places the frame, refits
 * the bitmap and redraws (ChangeFontDraw). DrawTitle picks between clearing and drawing from
 * display_flag and the text.
 */
#include "elements/title_on_win.h"

#include <cstring>
#include <string>

#include "data/utility.h"
#include "elements/element_paint.h"
#include "frames/trans_unit.h"
#include "platform/numeric.h"

namespace {

// Characters the text dialog reads, including the terminator.
constexpr size_t kTextField = 256;

// The first max_chars characters (UTF-8 code points) of text.
std::string Cut_Characters(const std::string& text, size_t max_chars) {
    // Counts only lead bytes, skipping continuation bytes of the form 10xxxxxx, and cuts just
    // before the lead byte past the limit so no character is split. For example, with "aé b" and a
    // limit of 2, 'a' and 0xC3 are counted, 0xA9 is skipped, and ' ' finds chars == 2, giving
    // "aé". Shorter text comes back whole.
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) {
            if (chars == max_chars) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

// Truncates toward zero, so Half(-5) is -2.
LONG Half(LONG value) { return value / 2; }

LONG Narrow(int64_t value) { return static_cast<LONG>(value); }

}  // namespace

// Built once, on the first call, as a function-local static. The edit control takes at most
// kTextField - 1 = 255 characters, which leaves room for the terminator.
const DialogTemplate& TextInput_Template() {
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.name = "TXTINPDLG";
        d.caption = "文字の入力";
        d.cx = 220;
        d.cy = 70;
        d.controls = {
            {ControlKind::Static, IDC_STATIC, "文字を入力してください", 10, 8, 200, 10},
            {ControlKind::Edit, IDC_TITLE_TEXT, "", 10, 22, 200, 12, CS_FREETEXT,
             static_cast<int>(kTextField - 1)},
            {ControlKind::DefPushButton, IDOK, "OK", 50, 46, 50, 14},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 120, 46, 50, 14},
        };
        return d;
    }();
    return dialog;
}

INT_PTR TxSetDlgProc(DialogControls* dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    // The TitleTextEdit pointer arrives only with WM_INITDIALOG. It is stored before the read
    // below so that the first message finds it too.
    if (message == WM_INITDIALOG) dlg->SetUserData(lparam);
    auto* edit = dlg->UserData<TitleTextEdit>();
    switch (message) {
        case WM_INITDIALOG: dlg->SetDlgItemTextA(IDC_TITLE_TEXT, edit->text.get()); return 1;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                // Cut to the same 255-character limit the edit control uses.
                const std::string read =
                    Cut_Characters(dlg->GetDlgItemText(IDC_TITLE_TEXT), kTextField - 1);
                edit->text = Copy_Text(read.c_str());
                edit->change_flag = 1;
                dlg->EndDialog(1);
                return 1;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                edit->change_flag = 0;
                dlg->EndDialog(0);
                return 1;
            }
            return 0;
        case WM_CLOSE:
            edit->change_flag = 0;
            dlg->EndDialog(0);
            return 1;
        default: return 0;
    }
}

// The box size comes from MoveFrame, and a bitmap is made only when both sides are positive.
// lfEscapement and lfOrientation are in tenths of a degree, so 900 turns the text to run upward.
TitleOnWin::TitleOnWin(HWND h_pWnd, const char* cont_lett, int direction, int num_ofobject,
                       LONG left_pos, LONG top_pos, LONG win_width, LONG win_height, LONG h_shift,
                       LONG v_shift, int zoom_val)
    : MoveFrame(h_pWnd, left_pos, top_pos, win_width, win_height, h_shift, v_shift, zoom_val,
                num_ofobject),
      font_info(h_pWnd, 12),
      color_info(h_pWnd) {
    if (BoxPixelWidth() > 0 && BoxPixelHeight() > 0) {
        CreateVirWin(BoxPixelWidth(), BoxPixelHeight());
    }
    direction_info = direction;
    if (direction == 1) {
        font_info.PutLogFont()->lfEscapement = 900;
        font_info.PutLogFont()->lfOrientation = 900;
    }
    if (cont_lett) {
        CoreTitleContSet(cont_lett);
        const tagPOINT size = GetContentsSize(h_pWnd, title_cont.get(), &font_info, direction_info);
        // No bitmap exists yet when the box had no positive size at construction. The measured
        // text size is used instead.
        if (!HasBitmap() && size.x != 0 && size.y != 0) CreateVirWin(size.x, size.y);
        tagRECT rect;
        rect.left = twip_lfpos;
        rect.top = twip_tppos;
        // The sum is taken in 64 bits before narrowing, so adding the twip width to the position
        // cannot overflow LONG.
        rect.right = Narrow(int64_t(twip_lfpos) + Pixel_ToTwip(size.x, h_pWnd, 100, 1));
        rect.bottom = Narrow(int64_t(twip_tppos) + Pixel_ToTwip(size.y, h_pWnd, 100, 2));
        MoveObjectWithOutMouse(&rect, h_shift, v_shift);
    }
    obj_type = 1;
}

// Measures the text with a temporary font made from font_set. For rotated text the two extents are
// swapped, because the string then runs vertically. Null text returns before any measuring.
tagPOINT TitleOnWin::GetContentsSize(HWND h_pWnd, const char* target_lett, FontSet* font_set,
                                     int direction_val) {
    tagPOINT size;
    if (!target_lett) return size;
    HDC hdc = GetDC(h_pWnd);
    HFONT font = CreateFontIndirectA(font_set->PutLogFont());
    HFONT old_font = SelectObject(hdc, font);
    tagSIZE extent;
    GetTextExtentPoint32A(hdc, target_lett, static_cast<int>(std::strlen(target_lett)), &extent);
    SelectObject(hdc, old_font);
    DeleteObject(font);
    if (hdc) ReleaseDC(h_pWnd, hdc);
    if (direction_val == 0) {
        size.x = extent.cx;
        size.y = extent.cy;
    } else {
        size.x = extent.cy;
        size.y = extent.cx;
    }
    return size;
}

// Places a w by h rectangle around graph_rect by object_num. 0 puts it above the graph with a gap
// of top_addval, 1 to its left, 2 below it, 3 to its right, and 4 directly on its top edge. Cases
// 0, 2 and 4 centre it horizontally on view_rect, while 1 and 3 centre it vertically. For example,
// with view left 0 and right 1000, cx is 500, and w = 200 gives left 400 and right 600. In case 0,
// a graph top of 300, a top_addval of 50 and h = 100 give bottom 250 and top 150.
tagRECT TitleOnWin::CalcObjPos(const tagRECT* view_rect, const tagRECT* graph_rect, int object_num,
                               LONG w, LONG h, LONG top_addval) {
    const LONG cx =
        Narrow(view_rect->left + Half(Narrow(int64_t(view_rect->right) - view_rect->left)));
    const LONG cy =
        Narrow(view_rect->top + Half(Narrow(int64_t(view_rect->bottom) - view_rect->top)));
    tagRECT rect;
    switch (object_num) {
        case 0:
            rect.left = Narrow(int64_t(cx) - Half(w));
            rect.bottom = Narrow(int64_t(graph_rect->top) - top_addval);
            rect.top = Narrow(int64_t(rect.bottom) - h);
            rect.right = Narrow(int64_t(rect.left) + w);
            break;
        case 1:
            rect.left = Narrow(int64_t(graph_rect->left) - w);
            rect.top = Narrow(int64_t(cy) - Half(h));
            rect.right = graph_rect->left;
            rect.bottom = Narrow(int64_t(rect.top) + h);
            break;
        case 2:
            rect.left = Narrow(int64_t(cx) - Half(w));
            rect.top = graph_rect->bottom;
            rect.right = Narrow(int64_t(rect.left) + w);
            rect.bottom = Narrow(int64_t(rect.top) + h);
            break;
        case 3:
            rect.left = graph_rect->right;
            rect.top = Narrow(int64_t(cy) - Half(h));
            rect.right = Narrow(int64_t(rect.left) + w);
            rect.bottom = Narrow(int64_t(rect.top) + h);
            break;
        case 4:
            rect.left = Narrow(int64_t(cx) - Half(w));
            rect.top = Narrow(int64_t(graph_rect->top) - h);
            rect.right = Narrow(int64_t(rect.left) + w);
            rect.bottom = graph_rect->top;
            break;
        default: break;
    }
    return rect;
}

// Uses the current font and direction, so it must run after any angle change. Pixels are converted
// to twips for width (1) and height (2) separately.
tagRECT TitleOnWin::CalcOfRectForNewParaSet(const tagRECT* view_rect, const tagRECT* graph_rect,
                                            LONG top_addval) {
    const tagPOINT size = GetContentsSize(h_pWnd, title_cont.get(), &font_info, direction_info);
    return CalcObjPos(view_rect, graph_rect, obj_num, Pixel_ToTwip(size.x, h_pWnd, 100, 1),
                      Pixel_ToTwip(size.y, h_pWnd, 100, 2), top_addval);
}

int TitleOnWin::CreateVirWin(LONG width, LONG height) {
    return vir.CreateVirWin(h_pWnd, width, height);
}

// Remakes the bitmap only when its size differs from the box and the box is positive.
void TitleOnWin::FitBitmap() {
    const tagPOINT frame = vir.PutVirFrame();
    const LONG w = BoxPixelWidth();
    const LONG h = BoxPixelHeight();
    if ((frame.x != w || frame.y != h) && w > 0 && h > 0) CreateVirWin(w, h);
}

// Fills the whole bitmap with the background colour through PATCOPY, then writes the text in the
// font colour. Returns 0 when the bitmap has no DC, and invalidates the window otherwise.
int TitleOnWin::DrawOnVirWin() {
    HDC dc = vir.PutDC();
    if (!dc) return 0;
    const tagPOINT frame = vir.PutVirFrame();
    HBRUSH brush = CreateSolidBrush(color_info.PutRGBPntdata());
    HBRUSH old_brush = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, frame.x, frame.y, PATCOPY);
    HFONT font = CreateFontIndirectA(font_info.PutLogFont());
    HFONT old_font = SelectObject(dc, font);
    const COLORREF old_color = SetTextColor(dc, font_info.PutColorInfo());
    const char* text = title_cont ? title_cont.get() : "";
    const int length = static_cast<int>(std::strlen(text));
    if (direction_info == 0) {
        TextOutA(dc, 0, 0, text, length);
    } else {
        // Upward-running text extends up from its origin, so vertical text starts at the bitmap's
        // bottom-left corner.
        TextOutA(dc, 0, frame.y, text, length);
    }
    SetTextColor(dc, old_color);
    SelectObject(dc, old_font);
    DeleteObject(font);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    Invalidate_Update(h_pWnd, update_rgn);
    return 1;
}

// PATCOPY paints with whatever brush is selected in the bitmap's DC at this point. The window is
// invalidated even when there is no DC.
int TitleOnWin::ClearContent() {
    HDC dc = vir.PutDC();
    if (dc) {
        const tagPOINT frame = vir.PutVirFrame();
        PatBlt(dc, 0, 0, frame.x, frame.y, PATCOPY);
    }
    Invalidate_Update(h_pWnd, update_rgn);
    return 1;
}

// Without text nothing is drawn and display_flag stays as it was. Otherwise display_flag = 1 lets
// later DrawTitle calls draw.
int TitleOnWin::ForceDraw() {
    if (!title_cont) return 0;
    DrawOnVirWin();
    display_flag = 1;
    return 1;
}

// A hidden title is cleared and wrt_flag is reset, which also drops the border PrintObject would
// print. A title of only spaces is cleared, and any other title is drawn.
int TitleOnWin::DrawTitle() {
    if (display_flag == 0) {
        ClearContent();
        wrt_flag = 0;
    } else if (Is_SpaceArray(title_cont.get())) {
        ClearContent();
    } else {
        DrawOnVirWin();
    }
    return 1;
}

// Null or empty text is stored as a single space and returns 0.
int TitleOnWin::CoreTitleContSet(const char* new_lett) {
    if (new_lett && new_lett[0] != '\0') {
        title_cont = Copy_Text(new_lett);
        return 1;
    }
    title_cont = Copy_Text(" ");
    return 0;
}

// title_info becomes 1 only when text existed before. Null input leaves the title unchanged and
// returns 0.
int TitleOnWin::SetNewTitleCont(const char* new_lett, int* title_info) {
    *title_info = 0;
    if (!new_lett) return 0;
    if (title_cont) *title_info = 1;
    CoreTitleContSet(new_lett);
    return 1;
}

// The dialog edits a copy held in text_edit_. The pointer handed back is owned by text_edit_ and
// is replaced on the next call. Returns 1 when OK was pressed and 0 on cancel or close.
int TitleOnWin::ExtShowTextSetDlg(HINSTANCE p_Inst, char** new_lett) {
    text_edit_.text = Copy_Text(title_cont ? title_cont.get() : " ");
    text_edit_.change_flag = 0;
    DialogBoxParamA(p_Inst, TextInput_Template(), h_pWnd, TxSetDlgProc,
                    reinterpret_cast<LPARAM>(&text_edit_));
    *new_lett = text_edit_.text.get();
    return text_edit_.change_flag;
}

// The angles are written out before the dialog and even when there is no text, so ChangeFontDraw
// can restore them afterwards.
int TitleOnWin::ExtShowFontDlg(LONG* escapement, LONG* orient) {
    *escapement = font_info.PutLogFont()->lfEscapement;
    *orient = font_info.PutLogFont()->lfOrientation;
    if (!title_cont) return 0;
    return font_info.ShowFontDlg();
}

int TitleOnWin::ChangeFontDraw(const tagRECT* view_rect, const tagRECT* graph_rect, LONG escapement,
                               LONG orient, LONG h_shift, LONG v_shift, LONG top_addval) {
    // The chooser knows nothing of direction: the saved angle comes back first, so the
    // text is measured and drawn as the title shows it.
    font_info.PutLogFont()->lfEscapement = escapement;
    font_info.PutLogFont()->lfOrientation = orient;
    // Order matters: the size is measured with the restored angles, then the frame is set, the
    // bitmap fitted to it, and the title drawn.
    tagRECT rect = CalcOfRectForNewParaSet(view_rect, graph_rect, top_addval);
    SetNewMoveFrame(&rect, h_shift, v_shift);
    FitBitmap();
    DrawTitle();
    return 1;
}

int TitleOnWin::MoveToNewFrame(tagRECT* new_rect, LONG h_shift, LONG v_shift) {
    return MoveToNewFrameAndFit(new_rect, h_shift, v_shift, HasBitmap(), [this] { FitBitmap(); });
}

int TitleOnWin::MoveEnd(LONG x_pos, LONG y_pos, int mv_state) {
    return EndMoveAndRefit(x_pos, y_pos, mv_state, HasBitmap(), [this] {
        FitBitmap();
        DrawTitle();
    });
}

int TitleOnWin::MoveObjectToPoint(tagRECT* new_rect) { return PlaceInPixels(new_rect); }

int TitleOnWin::MoveObjectToPoint2(tagRECT* new_rect, tagRECT* twips_rect) {
    return PlaceWithTwipSize(new_rect, *twips_rect, HasBitmap(), [this] {
        FitBitmap();
        DrawTitle();
    });
}

// Copies the off-screen bitmap to hdc, so it shows whatever the last DrawTitle left there.
int TitleOnWin::ReDraw(HDC hdc, unsigned long wr_mode, int) {
    return CopyVirWin(hdc, vir.PutDC(), wr_mode);
}

// Scales the screen font's width and height to the printer's resolution. The caller owns the font
// and deletes it.
HFONT TitleOnWin::TransFontOnPrt(HDC hdc_to_printer) {
    tagLOGFONTA font = *font_info.PutLogFont();
    font.lfWidth = Screen_ToPrinter(h_pWnd, hdc_to_printer, font.lfWidth, true);
    font.lfHeight = Screen_ToPrinter(h_pWnd, hdc_to_printer, font.lfHeight, false);
    return CreateFontIndirectA(&font);
}

// Writes the text straight onto the printer rather than copying the bitmap, with a transparent
// background. Vertical text starts at the bottom edge, as on screen. The border is printed only
// while wrt_flag is set.
int TitleOnWin::PrintObject(HDC hdc_to_printer, int) {
    if (display_flag == 0) return 0;
    const tagRECT rect = GetPrntPos(hdc_to_printer);
    HFONT font = TransFontOnPrt(hdc_to_printer);
    HFONT old_font = SelectObject(hdc_to_printer, font);
    const COLORREF old_color = SetTextColor(hdc_to_printer, font_info.PutColorInfo());
    const int old_mode = SetBkMode(hdc_to_printer, TRANSPARENT);
    const char* text = title_cont ? title_cont.get() : "";
    const int length = static_cast<int>(std::strlen(text));
    if (direction_info == 0) {
        TextOutA(hdc_to_printer, rect.left, rect.top, text, length);
    } else {
        TextOutA(hdc_to_printer, rect.left, rect.bottom, text, length);
    }
    SetBkMode(hdc_to_printer, old_mode);
    SetTextColor(hdc_to_printer, old_color);
    SelectObject(hdc_to_printer, old_font);
    DeleteObject(font);
    if (wrt_flag) {
        PrintBorderDraw(hdc_to_printer, rect,
                        Screen_ToPrinter(h_pWnd, hdc_to_printer, b_linewidth, false));
    }
    return 1;
}
