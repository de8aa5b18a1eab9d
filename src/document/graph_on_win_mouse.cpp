// The graph document's side of the mouse: hit tests over its elements, the selection, the
// drag of titles and the legend, the element pop-up menus, and the broadcasts of scrolling,
// window size and zoom to every element in drawing order.
#include <algorithm>

#include "document/graph_on_win.h"

#include "frames/element_kind.h"
#include "document/move_obj.h"
#include "platform/menu.h"

namespace {

// Takes the low 16 bits of lParam as unsigned, so the result is always 0 to 65535 and never
// negative; a low word of 0xffff reads as 65535.
LONG Unsigned_X(LPARAM lParam) { return static_cast<LONG>(lParam & 0xffff); }
LONG Unsigned_Y(LPARAM lParam) { return static_cast<LONG>((lParam >> 16) & 0xffff); }

// Every element of the graph in drawing order: graph title; for each existing axis its
// title, number frame and tick frame; plot area; legend.
template <class Fn>
void For_EachElement(GraphOnWin& graph, Fn fn) {
    // Index 0 of title_on_win is the graph title; the title of axis a sits at index a + 1.
    if (graph.title_on_win[0]) fn(*graph.title_on_win[0]);
    for (int axis = 0; axis < 4; ++axis) {
        // When an axis flag is zero, all three of that axis's frames are skipped, even if they are
        // allocated.
        if (graph.axis_flag[axis] == 0) continue;
        if (graph.title_on_win[axis + 1]) fn(*graph.title_on_win[axis + 1]);
        if (graph.axis_frame[axis]) fn(*graph.axis_frame[axis]);
        if (graph.axis_tick[axis]) fn(*graph.axis_tick[axis]);
    }
    if (graph.graph_view) fn(*graph.graph_view);
    if (graph.glist_frame) fn(*graph.glist_frame);
}

// Clears the border flag and calls UpdFrmLinePart. SelectOnly makes the same call after setting
// the flag to 1.
void Deselect(MoveFrame* frame) {
    frame->BoderFlag() = 0;
    frame->UpdFrmLinePart();
}

// Outlines the rectangle with whatever pen, brush and mix mode the DC holds. DrawDragBands sets a
// dotted XOR pen and a null brush, so drawing the same band twice restores the pixels.
void Band(HDC hdc, const tagRECT& rect) {
    Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace

// For its lifetime, hides the border of the selected frame and of the legend's own selected part.
// Only frames whose flag is nonzero are recorded, each with its flag. A null graph records
// nothing.
SelectionHidden::SelectionHidden(GraphOnWin* graph) {
    if (graph == nullptr) return;
    MoveFrame* parts[2] = {graph->selectobject,
                           graph->glist_frame ? graph->glist_frame->PutSelectObject() : nullptr};
    for (MoveFrame* part : parts) {
        if (part == nullptr || part->BoderFlag() == 0) continue;
        hidden_.emplace_back(part, part->BoderFlag());
        part->BoderFlag() = 0;
    }
}

SelectionHidden::~SelectionHidden() {
    // Puts each recorded flag back on its frame. The frames must still exist when the destructor
    // runs.
    for (const auto& [part, flag] : hidden_) part->BoderFlag() = flag;
}

// With no selection, returns a reference to a function-static int that is reset to -1 on every
// call. Writing through it changes no frame, and the next call overwrites it.
int& GraphOnWin::BoderFlag() {
    if (selectobject != nullptr) return selectobject->BoderFlag();
    static int none;
    none = -1;
    return none;
}

int GraphOnWin::BoderFlag() const {
    return selectobject != nullptr ? selectobject->BoderFlag() : -1;
}

// Gives keys_target priority in hit tests only when it is one of this graph's titles, number
// frames or tick frames. Otherwise, or with no keys target, the result is -1.
int GraphOnWin::KeysTargetPart(LONG x, LONG y) const {
    if (keys_target == nullptr) return -1;
    bool own = false;  // never a part of the legend, which reaches its rows itself
    for (int i = 0; i < 5; ++i) own = own || keys_target == title_on_win[i].get();
    for (int axis = 0; axis < 4; ++axis) {
        own = own || keys_target == axis_frame[axis].get() || keys_target == axis_tick[axis].get();
    }
    return own ? keys_target->GeObjtPartOfPos(x, y) : -1;
}

// Hit test in a fixed order: the keys target, the graph title, then for each existing axis its
// title, number frame and tick frame. The first frame that reports a part code of 0 or more wins,
// and *the_target is set to it. The legend is not tested here.
int GraphOnWin::CatchOnObject(LPARAM lParam, MoveFrame** the_target) {
    *the_target = nullptr;
    const LONG x = Unsigned_X(lParam);
    const LONG y = Unsigned_Y(lParam);
    int part = KeysTargetPart(x, y);
    if (part >= 0) {
        *the_target = keys_target;
        return part;
    }
    // If no frame is tested at all, -2 is the result. Otherwise a miss returns the last tested
    // frame's negative code.
    part = -2;
    if (title_on_win[0]) {
        part = title_on_win[0]->GeObjtPartOfPos(x, y);
        if (part >= 0) {
            *the_target = title_on_win[0].get();
            return part;
        }
    }
    for (int axis = 0; axis < 4; ++axis) {
        if (!Exists(axis)) continue;
        MoveFrame* candidates[3] = {title_on_win[axis + 1].get(), axis_frame[axis].get(),
                                    axis_tick[axis].get()};
        for (MoveFrame* frame : candidates) {
            if (frame == nullptr) continue;
            part = frame->GeObjtPartOfPos(x, y);
            if (part >= 0) {
                *the_target = frame;
                return part;
            }
        }
    }
    return part;
}

// Tries the legend first, unless the keys target already has a part under the point, and then
// falls back to CatchOnObject. GetMPointInObj returns the legend frame hit and its part code.
int GraphOnWin::CatchOnObject2(LPARAM lParam, MoveFrame** the_target) {
    if (glist_frame && KeysTargetPart(Unsigned_X(lParam), Unsigned_Y(lParam)) < 0) {
        int kind = -1;
        int part = -1;
        MoveFrame* found =
            glist_frame->GetMPointInObj(Mouse_X(lParam), Mouse_Y(lParam), &kind, &part);
        if (found != nullptr) {
            *the_target = found;
            return part;
        }
    }
    return CatchOnObject(lParam, the_target);
}

// Returns 2 when the legend takes the press and 1 otherwise. *cur_state receives the part code
// under the press, which later mouse moves and the release read back.
int GraphOnWin::Handle_To_LMouseDown(LPARAM lParam, int* cur_state) {
    const LONG x = Mouse_X(lParam);
    const LONG y = Mouse_Y(lParam);
    band_shown = false;
    // MDLSelect decides whether the press lands on the legend. If it does, any other selected
    // frame is cleared first, because only one frame carries the selection.
    if (glist_frame && KeysTargetPart(x, y) < 0 && glist_frame->MDLSelect(lParam, cur_state)) {
        if (selectobject != nullptr && selectobject != glist_frame.get()) Deselect(selectobject);
        selectobject = glist_frame.get();
        move_flag = 1;
        // A press with no hover before it: the part under the press itself.
        if (*cur_state < 0) {
            int kind = -1;
            glist_frame->GetMPointInObj(x, y, &kind, cur_state);
        }
        glist_frame->MoveStart(x, y);
        drag_active = true;
        return 2;
    }
    MoveFrame* target = nullptr;
    *cur_state = CatchOnObject(lParam, &target);
    // A press on nothing clears the selection, including the legend's inner selection when the
    // legend was selected, and starts no drag.
    if (*cur_state < 0 || target == nullptr) {
        if (selectobject != nullptr) {
            if (selectobject == glist_frame.get()) glist_frame->DeSelectInObject();
            Deselect(selectobject);
            selectobject = nullptr;
            move_flag = 0;
        }
        drag_active = false;
        return 1;
    }
    // SelectOnly sets move_flag, so a press on a frame that is not a title selects it, but
    // Handle_To_MouseMove will not move it.
    SelectOnly(target);
    target->MoveStart(x, y);
    drag_active = true;
    return 1;
}

// Clears the previous selection before marking the target. When the previous selection was the
// legend, its inner selection is cleared as well. Calling this again with the same target only
// sets its flag and redraws it.
void GraphOnWin::SelectOnly(MoveFrame* target) {
    if (selectobject != nullptr && selectobject != target) {
        if (selectobject == glist_frame.get()) glist_frame->DeSelectInObject();
        Deselect(selectobject);
    }
    target->BoderFlag() = 1;
    target->UpdFrmLinePart();
    selectobject = target;
    // Only titles are dragged by their body.
    move_flag = target->ObjectType() == 1 ? 1 : 0;
}

// Selection made without the mouse. It returns 0 during a drag or for a null element. An element
// that is the legend, or that the legend accepts as one of its parts (SelectPart returns 1), makes
// the legend the selection.
int GraphOnWin::SelectElement(MoveFrame* element) {
    if (drag_active || element == nullptr) return 0;
    if (glist_frame && (element == glist_frame.get() || glist_frame->SelectPart(element) == 1)) {
        // Selecting the legend as a whole clears its part selection by passing null.
        if (element == glist_frame.get()) glist_frame->SelectPart(nullptr);
        if (selectobject != nullptr && selectobject != glist_frame.get()) Deselect(selectobject);
        selectobject = glist_frame.get();
        move_flag = 1;
        return 1;
    }
    SelectOnly(element);
    return 1;
}

// Returns 0 during a drag, for a missing axis, or when the axis has no tick frame; otherwise the
// axis's tick frame becomes the only selection.
int GraphOnWin::SelectAxisTicks(int axis) {
    if (drag_active || !Exists(axis) || !axis_tick[axis]) return 0;
    SelectOnly(axis_tick[axis].get());
    return 1;
}

int GraphOnWin::Handle_To_RMouseDown(LPARAM lParam) {
    // Another button during a drag does not change the selection under the drag.
    if (drag_active) return 0;
    // Returns 0 when the click chose nothing. It returns 1 once a frame is selected, even when no
    // menu follows.
    int state = -1;
    if (glist_frame && KeysTargetPart(Unsigned_X(lParam), Unsigned_Y(lParam)) < 0 &&
        glist_frame->MDRSelect(lParam, &state)) {
        if (selectobject != nullptr && selectobject != glist_frame.get()) Deselect(selectobject);
        selectobject = glist_frame.get();
        move_flag = 1;
    } else {
        MoveFrame* target = nullptr;
        if (CatchOnObject(lParam, &target) < 0 || target == nullptr) return 0;
        if (selectobject != nullptr && selectobject != target) {
            Deselect(selectobject);
            if (selectobject == glist_frame.get()) glist_frame->DeSelectInObject();
        }
        target->BoderFlag() = 1;
        target->UpdFrmLinePart();
        selectobject = target;
        // Uses the same rule as SelectOnly: only a title can be moved by its body.
        move_flag = Is_Kind(target->ObjectType(), ElementKind::Title) ? 1 : 0;
    }
    int submenu = -1;
    // The pop-up menus of "OBJMENU", in the order of its submenus.
    switch (static_cast<ElementKind>(selectobject->ObjectType())) {
        case ElementKind::Title: submenu = 0; break;
        case ElementKind::Ticks: submenu = 1; break;
        case ElementKind::Numbers: submenu = 2; break;
        case ElementKind::Legend: {
            const int kind = glist_frame->PutSelObjectKind();
            // The legend's submenu is 3 when nothing inside it is selected, 4 for a selected line
            // sample, and 5 for anything else.
            submenu = Is_Kind(kind, ElementKind::None)         ? 3
                      : Is_Kind(kind, ElementKind::LegendLine) ? 4
                                                               : 5;
            break;
        }
        // Any other kind keeps the new selection but shows no menu.
        default: return 1;
    }
    Show_PopUpMenu(h_pWnd, Mouse_X(lParam), Mouse_Y(lParam), submenu, "OBJMENU", h_pWnd);
    return 1;
}

// Returns 0 unless a drag of a movable selection is in progress, so the caller can handle the move
// itself. A return of 1 means the move was used here.
int GraphOnWin::Handle_To_MouseMove(HWND hWnd, LPARAM lParam, int* mspart_win, int* cur_state) {
    if (!drag_active || selectobject == nullptr || move_flag != 1) return 0;
    // A negative part code means the press caught no part to move. The move is used up, but
    // nothing moves.
    if (*cur_state < 0) return 1;
    *mspart_win = Catch_MousePosOnWin(hWnd, lParam);
    const LONG x = Mouse_X(lParam);
    const LONG y = Mouse_Y(lParam);
    // Catch_MousePosOnWin decides what happens. -1 moves the band. Codes 1 to 4 move it and
    // restart the timer. Any other code stops the timer and leaves the band where it is.
    if (*mspart_win == -1) {
        End_Timer(hWnd);
        selectobject->MoveObject(x, y);
        band_shown = true;
    } else if (*mspart_win >= 1 && *mspart_win <= 4) {
        End_Timer(hWnd);
        selectobject->MoveObject(x, y);
        band_shown = true;
        Start_Timer(hWnd);
    } else {
        End_Timer(hWnd);  // outside: the band stays where it was
    }
    return 1;
}

// Hover tracking between presses. The part code stored in *cur_state here is what
// Handle_To_LMouseDown uses for a legend press when the legend reports none.
int GraphOnWin::MouseMove_NoBdown(LPARAM lParam, int* cur_state) {
    // A drag whose button release was not seen keeps its part code until it is cancelled.
    if (drag_active) return 1;
    MoveFrame* target = nullptr;
    *cur_state = CatchOnObject2(lParam, &target);
    if (*cur_state >= 0) {
        // When Change_CursorState returns 0, it set no cursor for this part, so the arrow is
        // restored.
        if (Change_CursorState(h_pWnd, *cur_state) == 0 && h_pWnd != nullptr) {
            h_pWnd->SetCursorShape(IDC_ARROW);  // over the body: the arrow again
        }
    } else if (h_pWnd != nullptr) {
        h_pWnd->SetCursorShape(IDC_ARROW);
    }
    return 1;
}

// Always returns 1 and always ends the drag. The band state is cleared on every path.
int GraphOnWin::Handle_To_LButtonUp(HWND hWnd, LPARAM lParam, int* mspart_win, int* cur_state) {
    // A release without a press of ours (the press fell outside, or was already cancelled).
    if (!drag_active || selectobject == nullptr) {
        drag_active = false;
        band_shown = false;
        return 1;
    }
    drag_active = false;
    // A press that caught no part leaves nothing to place; only the timer is stopped.
    if (*cur_state < 0) {
        End_Timer(hWnd);
        band_shown = false;
        return 1;
    }
    // A release position of -2 overrides the code stored during the moves.
    if (Catch_MousePosOnWin(hWnd, lParam) == -2) *mspart_win = -2;
    // At -2 the frame is not placed. MoveObjectOutClient is called only when a band was drawn.
    if (*mspart_win == -2) {
        End_Timer(hWnd);
        if (band_shown) selectobject->MoveObjectOutClient();
    } else {
        End_Timer(hWnd);
        // Part code 8 leaves the cursor unchanged.
        if (*cur_state != 8) Change_CursorState(hWnd, *cur_state);
        // MoveEnd returns nonzero when the frame changed place. Only then is it pulled back toward
        // the paper and the document marked changed.
        const int moved = selectobject->MoveEnd(Mouse_X(lParam), Mouse_Y(lParam), 0);
        if (moved != 0) KeepNearPaper(selectobject);
        // A moved title or legend is part of the document.
        if (moved != 0 && move_flag == 1) sinfo_flag = 1;
    }
    *mspart_win = -1;
    // The window part code and band flag are reset, so the next press starts clean.
    band_shown = false;
    return 1;
}

// Worked example: paper left 0 and width 12000 twips, a frame 2000 wide dropped at left -5000. The
// bounds are 0 + 360 - 2000 = -1640 and 12000 - 360 = 11640, so left becomes -1640 and 360 twips
// stay on the sheet.
void GraphOnWin::KeepNearPaper(MoveFrame* frame) {
    // A quarter of an inch of the frame stays on the sheet, wherever the mouse let it go.
    constexpr int64_t kOnPaper = 360;
    const tagRECT now = frame->GetRectOnTwip();
    // The arithmetic is done in 64 bits, so the sums and differences of LONG coordinates cannot
    // overflow.
    const int64_t width = int64_t(now.right) - now.left;
    const int64_t height = int64_t(now.bottom) - now.top;
    const int64_t paper_right = int64_t(twip_lfpos) + static_cast<int64_t>(box_width);
    const int64_t paper_bottom = int64_t(twip_tppos) + static_cast<int64_t>(box_height);
    const int64_t left =
        std::clamp<int64_t>(now.left, twip_lfpos + kOnPaper - width, paper_right - kOnPaper);
    const int64_t top =
        std::clamp<int64_t>(now.top, twip_tppos + kOnPaper - height, paper_bottom - kOnPaper);
    // A frame already within bounds is not moved and not redrawn.
    if (left == now.left && top == now.top) return;
    tagRECT kept;
    kept.left = static_cast<LONG>(left);
    kept.top = static_cast<LONG>(top);
    kept.right = static_cast<LONG>(left + width);
    kept.bottom = static_cast<LONG>(top + height);
    // Without a view, the shifts of a default-constructed DocumentView are used.
    const DocumentView shown = view_ != nullptr ? *view_ : DocumentView();
    frame->MoveObjectWithOutMouse(&kept, shown.shifth, shown.shiftv);
}

// Returns 0 when no drag is in progress. Otherwise it erases any band and resets both part codes
// to -1, so a later release or move finds nothing to finish.
int GraphOnWin::CancelDrag(HWND hWnd, int* mspart_win, int* cur_state) {
    if (!drag_active) return 0;
    drag_active = false;
    End_Timer(hWnd);
    if (band_shown && selectobject != nullptr) selectobject->MoveObjectOutClient();
    band_shown = false;
    *mspart_win = -1;
    *cur_state = -1;
    return 1;
}

// Draws nothing unless a band is shown during a drag. Because the XOR pen is used, calling this
// twice with the same rectangles leaves the window as it was.
void GraphOnWin::DrawDragBands(HDC hdc) {
    if (!drag_active || !band_shown || selectobject == nullptr || hdc == nullptr) return;
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    HPEN old_pen = SelectObject(hdc, pen);
    HBRUSH old_brush = SelectObject(hdc, GetStockBrush(NULL_BRUSH));
    const int old_mode = SetROP2(hdc, R2_XORPEN);
    Band(hdc, *selectobject->AftRect());
    if (selectobject == glist_frame.get()) {
        // When the legend is dragged, the band of each of its rows and titles is drawn as well.
        for (const auto& part : *glist_frame->PutGListLink()) Band(hdc, *part->AftRect());
        for (const auto& part : *glist_frame->PutTtlLink()) Band(hdc, *part->AftRect());
    }
    // The DC's mode, brush and pen are restored before the pen is deleted, so the pen is no longer
    // selected when DeleteObject runs.
    SetROP2(hdc, old_mode);
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
}

// The graph's own frame scrolls first, then each element in drawing order. The result is always 1.
int GraphOnWin::ObjectVScroll(LONG v_scroll) {
    MoveFrame::ObjectVScroll(v_scroll);
    For_EachElement(*this, [v_scroll](MoveFrame& frame) { frame.ObjectVScroll(v_scroll); });
    return 1;
}

int GraphOnWin::ObjectHScroll(LONG h_scroll) {
    MoveFrame::ObjectHScroll(h_scroll);
    For_EachElement(*this, [h_scroll](MoveFrame& frame) { frame.ObjectHScroll(h_scroll); });
    return 1;
}

// Same broadcast as scrolling: the graph first, then every element that For_EachElement visits.
int GraphOnWin::AdjPosForWinSizeChng(LONG shift_h, LONG shift_v) {
    MoveFrame::WinChngSize(shift_h, shift_v);
    For_EachElement(*this,
                    [shift_h, shift_v](MoveFrame& frame) { frame.WinChngSize(shift_h, shift_v); });
    return 1;
}

// Zoom follows the same order. The lambda copies all three values.
int GraphOnWin::ChangeMag(LONG zoom_val, LONG h_scroll, LONG v_scroll) {
    MoveFrame::ChangeMag(zoom_val, h_scroll, v_scroll);
    For_EachElement(*this,
                    [=](MoveFrame& frame) { frame.ChangeMag(zoom_val, h_scroll, v_scroll); });
    return 1;
}

// Returns 0 without a plot area or a target rectangle. A target the same size as the plot area
// only translates every part. Any other size rebuilds the scales and the plot area.
int GraphOnWin::MoveObjectWithOutMouse(tagRECT* new_rect, LONG h_shift, LONG v_shift) {
    if (!graph_view || new_rect == nullptr) return 0;
    const tagRECT view_rect = graph_view->GetRectOnTwip();
    tagRECT graph_rect = *new_rect;
    CalcViewTickRect(&graph_rect, 2);
    const bool same_size = new_rect->right - new_rect->left == view_rect.right - view_rect.left &&
                           new_rect->bottom - new_rect->top == view_rect.bottom - view_rect.top;
    if (same_size) {
        // The offset of the plot area, for example new left 1500 against old left 1000 gives dx =
        // 500. The tick and number frames of every existing axis are shifted by the same amount.
        const LONG dx = new_rect->left - view_rect.left;
        const LONG dy = new_rect->top - view_rect.top;
        for (int axis = 0; axis < 4; ++axis) {
            if (!Exists(axis)) continue;
            if (axis_tick[axis]) {
                tagRECT rect = axis_tick[axis]->GetRectOnTwip();
                OffsetRect(&rect, dx, dy);
                axis_tick[axis]->MoveObjectWithOutMouse(&rect, h_shift, v_shift);
            }
            if (axis_frame[axis]) {
                tagRECT rect = axis_frame[axis]->GetRectOnTwip();
                OffsetRect(&rect, dx, dy);
                axis_frame[axis]->MoveObjectWithOutMouse(&rect, h_shift, v_shift);
            }
            ChngObjPosForAFchng(axis, new_rect, h_shift, v_shift);
        }
        tagRECT rect = view_rect;
        OffsetRect(&rect, dx, dy);
        // In the translate-only case, the document is marked changed only when the plot area
        // reports that it moved.
        if (graph_view->MoveObjectWithOutMouse(&rect, h_shift, v_shift) != 0) sinfo_flag = 1;
    } else {
        // Horizontal axes 1 and 3 are rescaled first, then the vertical axes 0 and 2.
        const int order[4] = {1, 3, 0, 2};
        for (int axis : order) StSctrnsChgATick(new_rect, &graph_rect, h_shift, v_shift, axis);
        ChngViewFrame(new_rect, h_shift, v_shift);
        // The grid lines span the plot area at its new size.
        for (int axis : order) {
            if (Exists(axis) && axis_tick[axis]) graph_view->SetGridLine(axis_tick[axis].get());
        }
        graph_view->DrawAllObject();
        sinfo_flag = 1;
    }
    return 1;
}

// Returns 0 for an absent axis or one missing its number or tick frame. The steps run in order:
// the scale is computed from the new rectangle, then the ticks are redrawn, the numbers are
// redrawn, the grid is reset and the titles are moved.
int GraphOnWin::StSctrnsChgATick(tagRECT* new_rect, tagRECT* graph_rect, LONG h_shift, LONG v_shift,
                                 int the_number) {
    if (!Exists(the_number) || !axis_frame[the_number] || !axis_tick[the_number]) return 0;
    axis_frame[the_number]->CalcDateSctrns(new_rect, 1);
    axis_tick[the_number]->ReDrawContent(*new_rect, h_shift, v_shift);
    axis_frame[the_number]->ChangeContent(new_rect, graph_rect, h_shift, v_shift);
    if (graph_view) graph_view->SetGridLine(axis_tick[the_number].get());
    ChngObjPosForAFchng(the_number, new_rect, h_shift, v_shift);
    return 1;
}
