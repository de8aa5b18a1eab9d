// The paper's input: the mouse, the keys and the wheel over the paper turned into what they
// do to the graph document, through the window that hosts the paper.
#include "shell/paper_input.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "document/axis_ranges.h"
#include "document/graph_on_win.h"
#include "document/graph_readout.h"
#include "document/move_obj.h"
#include "platform/gdi.h"
#include "frames/element_kind.h"
#include "shell/commands.h"
#include "shell/paper_keys.h"
#include "shell/paper_state.h"

namespace {

// Packs a paper point into the LPARAM form the document's mouse handlers take, x and y as
// MAKELPARAM_XY packs them.
LPARAM Pack(QPoint pos) { return MAKELPARAM_XY(pos.x(), pos.y()); }

}  // namespace

// A Shift + left press starts a band only when no drag is running and Read_PlotPoint finds a plot
// point under the press; otherwise it falls through to an ordinary left press, so Shift-clicking
// outside the plot area selects as a click does.
void PaperInput::Press(Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers modifiers) {
    GraphOnWin* graph = host_.graph();
    PlotReading over;
    if (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier) && !graph->Dragging() &&
        Read_PlotPoint(graph, pos.x(), pos.y(), &over)) {
        // The new ranges are one step, from the press to the release.
        host_.press_started();
        // The capture keeps the moves and the release coming to the paper when the mouse leaves
        // it; Release and LostMouse give it back.
        paper_->SetCapture();
        banding_ = true;
        // Both corners start at the press, so the band is a single point until the mouse moves.
        band_from_ = band_to_ = pos;
        return;
    }
    if (button == Qt::LeftButton) {
        // A drag is one step, from the press to the release.
        host_.press_started();
        paper_->SetCapture();
        // cur_state_ carries the document's mouse state from one handler call to the next.
        graph->Handle_To_LMouseDown(Pack(pos), &cur_state_);
    } else if (button == Qt::RightButton) {
        // A right press takes no capture and opens no undo step.
        graph->Handle_To_RMouseDown(Pack(pos));
    }
}

void PaperInput::Move(Qt::MouseButtons buttons, QPoint pos) {
    GraphOnWin* graph = host_.graph();
    // While banding, the moves go only to the band; the document sees none of them.
    if (banding_) {
        // The band stays inside the plot area, where its corners have values.
        const tagRECT plot = graph->graph_view ? graph->graph_view->PutFrmRect() : tagRECT{};
        // The corner is kept on the last pixel inside the plot area: with the plot spanning x 100
        // to 300, a mouse at x 350 gives 299.
        band_to_ = QPoint(qBound<int>(plot.left, pos.x(), plot.right - 1),
                          qBound<int>(plot.top, pos.y(), plot.bottom - 1));
        // The band is drawn over the paper by PaintBand, so the whole paper is repainted to erase
        // the previous band.
        host_.invalidate_all();
        host_.update_status_at(pos);
        return;
    }
    if (buttons & Qt::LeftButton) {
        // Shift or Ctrl held during a drag: still the drag.
        graph->Handle_To_MouseMove(paper_, Pack(pos), &mspart_win_, &cur_state_);
    } else {
        // A drag that is still held while no button is down missed its release, so it is cancelled
        // before the plain move is handled.
        if (graph->Dragging()) LostMouse();  // the release went elsewhere
        graph->MouseMove_NoBdown(Pack(pos), &cur_state_);
    }
    host_.update_status_at(pos);
}

void PaperInput::Release(Qt::MouseButton button, QPoint pos) {
    if (button != Qt::LeftButton) return;
    if (banding_) {
        // The last Move clamps the release point into the plot area, so the band ends where the
        // release is, as far as the plot area reaches.
        Move(Qt::LeftButton, pos);
        banding_ = false;
        if (paper_->HasCapture()) paper_->ReleaseCapture();
        // The band is in paper pixels, so the scroll offsets go with it.
        Zoom_AxesToBand(host_.graph(), BandRect(), host_.view().shifth, host_.view().shiftv);
        // This closes the undo step opened in Press, so the new axis ranges are taken back as one
        // step.
        host_.press_ended();
        host_.invalidate_all();
        host_.update_status_at(pos);
        return;
    }
    // Without a band, the document ends its drag at the release point, and the step opened by the
    // press is closed after the capture is given back.
    host_.graph()->Handle_To_LButtonUp(paper_, Pack(pos), &mspart_win_, &cur_state_);
    if (paper_->HasCapture()) paper_->ReleaseCapture();
    host_.press_ended();
}

void PaperInput::DoubleClick(QPoint pos) {
    GraphOnWin* graph = host_.graph();
    // No double click is handled while a band or a drag is in progress.
    if (!graph || banding_ || graph->Dragging()) return;
    MoveFrame* target = nullptr;
    // Nothing is done when no element lies under the point.
    if (graph->CatchOnObject(Pack(pos), &target) < 0 || target == nullptr) return;
    // Only the numbers frame or the tick frame of one of the four axes is handled; the first match
    // ends the loop whether or not the selection took.
    for (int axis = 0; axis < 4; ++axis) {
        if (target != graph->axis_frame[axis].get() && target != graph->axis_tick[axis].get()) {
            continue;
        }
        // The ticks dialog opens only when that axis's ticks could be selected, and the repaint
        // shows the selection first.
        if (graph->SelectAxisTicks(axis)) {
            host_.invalidate_all();
            host_.command(kCmdAxisTicks);
        }
        return;
    }
}

void PaperInput::LostMouse() {
    // A band that ends here closes its undo step without any zoom.
    if (banding_) {
        // A band that lost the mouse changes nothing.
        banding_ = false;
        host_.press_ended();
        host_.invalidate_all();
    }
    GraphOnWin* graph = host_.graph();
    // The capture is released only when CancelDrag reports that a drag was cancelled.
    if (graph && graph->CancelDrag(paper_, &mspart_win_, &cur_state_)) {
        if (paper_->HasCapture()) paper_->ReleaseCapture();
    }
}

void PaperInput::Key(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape && banding_) {
        LostMouse();  // the band goes, nothing changes
        // LostMouse releases the capture only for a cancelled drag, so the capture the band took
        // is released here.
        if (paper_->HasCapture()) paper_->ReleaseCapture();
        return;
    }
    GraphOnWin* graph = host_.graph();
    // Apart from Esc, keys are ignored without a document and during a band or a drag.
    if (graph == nullptr || banding_ || graph->Dragging()) return;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Backtab, or Tab with Shift, steps backwards.
        StepSelection(key == Qt::Key_Backtab || shift ? -1 : 1);
        return;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && shift)) {
        OpenPopUp();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OpenMainDialog();
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        // A step of the same distance on the paper at every zoom: 4 pixels at 100 %.
        const int kStep = std::max(1, static_cast<int>(4 * host_.view().zoom / 100));
        // Ctrl with a key other than an arrow falls through to the scroll keys below.
        switch (key) {
            case Qt::Key_Up: MoveSelected(0, -kStep); return;
            case Qt::Key_Down: MoveSelected(0, kStep); return;
            case Qt::Key_Left: MoveSelected(-kStep, 0); return;
            case Qt::Key_Right: MoveSelected(kStep, 0); return;
            default: break;
        }
    }
    switch (key) {
        case Qt::Key_PageUp: host_.scroll(SB_VERT, SB_PAGEUP); break;
        case Qt::Key_PageDown: host_.scroll(SB_VERT, SB_PAGEDOWN); break;
        case Qt::Key_Up: host_.scroll(SB_VERT, SB_LINEUP); break;
        case Qt::Key_Down: host_.scroll(SB_VERT, SB_LINEDOWN); break;
        case Qt::Key_Left: host_.scroll(SB_HORZ, SB_LINELEFT); break;
        case Qt::Key_Right: host_.scroll(SB_HORZ, SB_LINERIGHT); break;
        default: break;
    }
}

bool PaperInput::Reach(MoveFrame* frame, LONG* x, LONG* y) {
    const tagRECT box = frame->PutFrmRect();
    const tagRECT client = paper_->ClientRect();
    // The sum is taken in 64 bits so that two large edges cannot overflow a LONG.
    const LONG mid_x = static_cast<LONG>((int64_t(box.left) + box.right) / 2);
    const LONG mid_y = static_cast<LONG>((int64_t(box.top) + box.bottom) / 2);
    if (mid_x < client.left || mid_x >= client.right) {
        // The thumb is placed so that the middle lands at the client's centre, and never below 0:
        // with shifth 0, mid_x 1500 and client.right 800, the new position is 1100.
        host_.scroll(SB_HORZ,
                     Thumb_Request(SB_THUMBPOSITION, std::max<LONG>(0, host_.view().shifth + mid_x -
                                                                           client.right / 2)));
    }
    if (mid_y < client.top || mid_y >= client.bottom) {
        host_.scroll(SB_VERT,
                     Thumb_Request(SB_THUMBPOSITION, std::max<LONG>(0, host_.view().shiftv + mid_y -
                                                                           client.bottom / 2)));
    }
    // Point_OnElement reads the frame's box and the client area again after any scroll.
    return Point_OnElement(*host_.graph(), paper_, frame, x, y);
}

void PaperInput::StepSelection(int direction) {
    GraphOnWin* graph = host_.graph();
    const std::vector<KeyElement> elements = Keyboard_Elements(*graph);
    if (elements.empty()) return;
    const int count = static_cast<int>(elements.size());
    const int selected = Selected_Element(*graph, elements);
    const int next =
        selected < 0 ? (direction > 0 ? 0 : count - 1) : (selected + direction + count) % count;
    // Selected directly, covered by another element or not; brought into view when it can
    // be. As a click, it is a press (a series chosen shows its formula).
    host_.press_started();
    const bool selected_now = graph->SelectElement(elements[static_cast<size_t>(next)].frame) == 1;
    LONG x = 0, y = 0;
    // The point that Reach finds is not used here; the call only scrolls the element into view.
    if (selected_now) Reach(elements[static_cast<size_t>(next)].frame, &x, &y);
    host_.press_ended();
    // The repaint and the announcement happen only when the selection took.
    if (!selected_now) return;
    host_.invalidate_all();
    host_.announce(elements[static_cast<size_t>(next)].name);
}

namespace {
// The keyboard's press reaches its element even where another covers it.
class KeysPress {
public:
    // Sets keys_target for the object's lifetime, and the destructor clears it on every return,
    // including the early returns after Reach fails; copying is deleted so that one object clears
    // it once.
    KeysPress(GraphOnWin* graph, MoveFrame* element) : graph_(graph) {
        graph_->keys_target = element;
    }
    ~KeysPress() { graph_->keys_target = nullptr; }
    KeysPress(const KeysPress&) = delete;
    KeysPress& operator=(const KeysPress&) = delete;

private:
    GraphOnWin* graph_;
};
}  // namespace

void PaperInput::OpenPopUp() {
    GraphOnWin* graph = host_.graph();
    const std::vector<KeyElement> elements = Keyboard_Elements(*graph);
    const int selected = Selected_Element(*graph, elements);
    // With nothing selected there is no menu, and none when no point in view reaches the element.
    if (selected < 0) return;
    const KeysPress press(graph, elements[static_cast<size_t>(selected)].frame);
    LONG x = 0, y = 0;
    if (!Reach(elements[static_cast<size_t>(selected)].frame, &x, &y)) return;
    // The menu opens as a right press at the point found, with keys_target set for the duration of
    // the press.
    graph->Handle_To_RMouseDown(MAKELPARAM_XY(x, y));
}

void PaperInput::OpenMainDialog() {
    // What a user edits first in each: a title's text, the numbers' style, the ticks, a
    // line's properties, a series' name. The legend box has no dialog of its own.
    switch (static_cast<ElementKind>(host_.graph()->GetSelObjectKind())) {
        case ElementKind::Title: host_.command(kCmdTitleText); break;
        case ElementKind::Numbers: host_.command(kCmdNumberStyle); break;
        case ElementKind::Ticks: host_.command(kCmdAxisTicks); break;
        case ElementKind::LegendLine: host_.command(kCmdLineProp); break;
        case ElementKind::SeriesName: host_.command(kCmdSeriesText); break;
        default: break;
    }
}

void PaperInput::MoveSelected(int dx, int dy) {
    GraphOnWin* graph = host_.graph();
    const std::vector<KeyElement> elements = Keyboard_Elements(*graph);
    const int selected = Selected_Element(*graph, elements);
    if (selected < 0) return;
    const KeysPress press(graph, elements[static_cast<size_t>(selected)].frame);
    LONG x = 0, y = 0;
    if (!Reach(elements[static_cast<size_t>(selected)].frame, &x, &y)) return;
    // Dragged as the mouse drags it, the document's own limits kept.
    host_.press_started();
    // The move before the press sets cur_state_ for that point, as a real mouse passes over the
    // point before pressing it; the press, the move by dx, dy and the release then follow at the
    // point found.
    graph->MouseMove_NoBdown(MAKELPARAM_XY(x, y), &cur_state_);
    graph->Handle_To_LMouseDown(MAKELPARAM_XY(x, y), &cur_state_);
    graph->Handle_To_MouseMove(paper_, MAKELPARAM_XY(x + dx, y + dy), &mspart_win_, &cur_state_);
    graph->Handle_To_LButtonUp(paper_, MAKELPARAM_XY(x + dx, y + dy), &mspart_win_, &cur_state_);
    // Any capture left from the replayed drag is given back.
    if (paper_->HasCapture()) paper_->ReleaseCapture();
    // The moved frame is passed on so that the host can join the successive moves of the same
    // element into one change.
    host_.key_move_ended(elements[static_cast<size_t>(selected)].frame);
    host_.invalidate_all();
}

void PaperInput::Wheel(int steps, Qt::KeyboardModifiers modifiers, QPoint pos) {
    if (modifiers & Qt::ControlModifier) {
        WheelZoom(steps, pos);
        return;
    }
    // The line count is the negation of three per step: one notch with steps 1 scrolls 3 lines up,
    // or left with Shift.
    host_.scroll_lines((modifiers & Qt::ShiftModifier) ? SB_HORZ : SB_VERT, -steps * 3);
}

void PaperInput::WheelZoom(int steps, QPoint pos) {
    // At 800 going up or at 25 going down, no step is found, next stays equal to the zoom, and the
    // return below is taken.
    if (!host_.graph() || steps == 0) return;
    static const LONG kSteps[] = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400, 600, 800};
    LONG next = host_.view().zoom;
    if (steps > 0) {
        for (LONG z : kSteps) {
            // The first step strictly above the current zoom is taken, so a zoom between steps
            // snaps: 110 goes up to 125 and down to 100.
            if (z > host_.view().zoom) {
                next = z;
                break;
            }
        }
    } else {
        for (int i = static_cast<int>(std::size(kSteps)) - 1; i >= 0; --i) {
            if (kSteps[i] < host_.view().zoom) {
                next = kSteps[i];
                break;
            }
        }
    }
    if (next == host_.view().zoom) return;
    host_.zoom_around(next, pos);
    host_.update_status_at(pos);
}

void PaperInput::Timer(UINT id) {
    // mspart_win_ names the edge the drag is held against; other timer ids are ignored.
    if (id == AUTOSCROLL_TIMER) host_.auto_scroll(mspart_win_);
}

tagRECT PaperInput::BandRect() const {
    // The corners are ordered, so a band dragged up and to the left still has left ≤ right and top
    // ≤ bottom.
    return {qMin(band_from_.x(), band_to_.x()), qMin(band_from_.y(), band_to_.y()),
            qMax(band_from_.x(), band_to_.x()), qMax(band_from_.y(), band_to_.y())};
}

void PaperInput::PaintBand(HDC hdc) const {
    if (!banding_) return;
    const tagRECT band = BandRect();
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
    HPEN old_pen = SelectObject(hdc, pen);
    // NULL_BRUSH leaves the inside of the band unpainted.
    HBRUSH old_brush = SelectObject(hdc, GetStockBrush(NULL_BRUSH));
    // Rectangle leaves out the right and bottom edges, so the + 1 draws the band's last column and
    // row too.
    Rectangle(hdc, band.left, band.top, band.right + 1, band.bottom + 1);
    // The old objects are selected back before the pen is deleted, so the pen is no longer in the
    // DC when it is deleted.
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
}
