// Clicks and drags on the paper for plotari-cli (see the header).
#include "cli/paper_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/graph_on_win.h"
#include "document/move_obj.h"
#include "frames/trans_unit.h"
#include "shell/document_commands.h"
#include "shell/paper_dialogs.h"

namespace {

// "KIND" or "KIND:N"; number -1 when there is none.
bool Split_Name(const std::string& what, std::string* kind, int* number) {
    // Everything before the first colon is the kind, or the whole text when there is no colon,
    // since substr(0, npos) takes it all. For example, "ticks:2" gives kind "ticks" and number 2,
    // while "ticks:" and "ticks:2a" are refused.
    const size_t colon = what.find(':');
    *kind = what.substr(0, colon);
    *number = -1;
    // With no colon the number stays -1, and IsElementName takes that to mean the bare kind.
    if (colon == std::string::npos) return true;
    const std::string digits = what.substr(colon + 1);
    // The number must be one to five digits, with no sign or space, so atoi stays within 99999 and
    // cannot overflow an int.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *number = std::atoi(digits.c_str());
    return true;
}

bool Is_Axis_Kind(const std::string& kind) {
    return kind == "axis-title" || kind == "numbers" || kind == "ticks";
}

bool Is_Series_Kind(const std::string& kind) {
    return kind == "legend-line" || kind == "legend-name";
}

}  // namespace

// Axis kinds need a number from 0 to 3, the indexes Find uses for axis_flag, axis_frame and
// axis_tick. Legend kinds take any number from 0, and Find checks it against the legend's counts.
// All other kinds must come without a number.
bool PaperMouse::IsElementName(const std::string& what) {
    std::string kind;
    int number = -1;
    if (!Split_Name(what, &kind, &number)) return false;
    if (Is_Axis_Kind(kind)) return number >= 0 && number <= 3;
    if (Is_Series_Kind(kind)) return number >= 0;
    return number < 0 && (kind == "title" || kind == "plot" || kind == "legend" || kind == "none");
}

// Find ignores Split_Name's result and indexes the axis arrays with the number as it is, so it is
// to be given only names that IsElementName accepted.
MoveFrame* PaperMouse::Find(const std::string& what, std::string* why) {
    std::string kind;
    int number = -1;
    Split_Name(what, &kind, &number);
    MoveFrame* frame = nullptr;
    if (kind == "title") {
        // The graph's title is slot 0 of title_on_win, and axis N's title is slot N + 1.
        frame = graph_.title_on_win[0].get();
    } else if (kind == "axis-title") {
        // An axis whose axis_flag is 0 yields no frame, so it is reported below as missing, the
        // same as an absent element.
        frame = (graph_.axis_flag[number] != 0) ? graph_.title_on_win[number + 1].get() : nullptr;
    } else if (kind == "numbers") {
        frame = (graph_.axis_flag[number] != 0) ? graph_.axis_frame[number].get() : nullptr;
    } else if (kind == "ticks") {
        frame = (graph_.axis_flag[number] != 0) ? graph_.axis_tick[number].get() : nullptr;
    } else if (kind == "plot") {
        frame = graph_.graph_view.get();
    } else if (kind == "legend") {
        frame = graph_.glist_frame.get();
    } else if (Is_Series_Kind(kind) && graph_.glist_frame) {
        // Legend lines and legend names are counted separately, and the number is checked against
        // the matching count before Array is called.
        const short count = kind == "legend-line"
                                ? graph_.glist_frame->PutGListLink()->PutElementNum()
                                : graph_.glist_frame->PutTtlLink()->PutElementNum();
        if (number < count) {
            frame = kind == "legend-line"
                        ? static_cast<MoveFrame*>(
                              graph_.glist_frame->PutGListLink()->Array(static_cast<short>(number)))
                        : graph_.glist_frame->PutTtlLink()->Array(static_cast<short>(number));
        }
    }
    // Every kind that finds no frame ends here with why set and null returned. An unknown kind
    // also lands here, with frame still null.
    if (frame == nullptr) *why = "the graph has no " + what;
    return frame;
}

// The client rectangle shrunk by EDGE_BAND on every side. Drag refuses an end point outside it.
bool PaperMouse::Inside(LONG x, LONG y) const {
    const tagRECT client = paper_->ClientRect();
    return x >= client.left + EDGE_BAND && x <= client.right - EDGE_BAND &&
           y >= client.top + EDGE_BAND && y <= client.bottom - EDGE_BAND;
}

// Takes a position that includes the current scroll and scrolls so that position is centred,
// clamped to 0 through sheet size minus window size (0 when the sheet is smaller). For example,
// with width 800, zoom_width_size 2000 and x 1900, 1900 - 400 = 1500 is clamped to 1200.
void PaperMouse::ScrollTowards(LONG x, LONG y) {
    const tagRECT client = paper_->ClientRect();
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    const LONG h =
        std::clamp<LONG>(x - width / 2, 0, std::max<LONG>(0, state_.zoom_width_size - width));
    const LONG v =
        std::clamp<LONG>(y - height / 2, 0, std::max<LONG>(0, state_.zoom_height_size - height));
    // The view's shift and the scroll bar's position get the same value before graph_ scrolls, and
    // nothing is touched when the position is unchanged.
    if (h != state_.view.shifth) {
        state_.view.shifth = h;
        state_.hori_si.nPos = h;
        graph_.ObjectHScroll(h);
    }
    if (v != state_.view.shiftv) {
        state_.view.shiftv = v;
        state_.ver_si.nPos = v;
        graph_.ObjectVScroll(v);
    }
}

// The probe area is the target's frame clipped to the client rectangle less EDGE_BAND. When they
// do not overlap, false is returned without probing. With no target, the whole client rectangle is
// searched for empty paper.
bool PaperMouse::PointOn(MoveFrame* target, LONG* x, LONG* y) {
    const tagRECT client = paper_->ClientRect();
    tagRECT area = client;
    if (target != nullptr) {
        const tagRECT frame = target->PutFrmRect();
        area.left = std::max(frame.left, client.left + EDGE_BAND);
        area.top = std::max(frame.top, client.top + EDGE_BAND);
        area.right = std::min(frame.right, client.right - EDGE_BAND);
        area.bottom = std::min(frame.bottom, client.bottom - EDGE_BAND);
        if (area.right < area.left || area.bottom < area.top) return false;
    }
    // The middle first, then a finer and finer grid over the part in view.
    const auto hits = [&](LONG px, LONG py) {
        MoveFrame* found = nullptr;
        const int part = graph_.CatchOnObject2(MAKELPARAM_XY(px, py), &found);
        return target == nullptr ? (part < 0 || found == nullptr) : found == target;
    };
    // Each pass probes the centres of a (steps+1) by (steps+1) grid of equal cells. With steps 1
    // these are at 1/4 and 3/4 of each side, and with steps 2 at 1/6, 1/2 and 5/6. The seven
    // passes (steps 1 to 64) probe at most 4+9+25+81+289+1089+4225 = 5722 points.
    for (int steps = 1; steps <= 64; steps *= 2) {
        for (int i = 0; i <= steps; ++i) {
            for (int j = 0; j <= steps; ++j) {
                // The product is taken in int64_t so that a width times (2i+1), up to 129, cannot
                // overflow LONG.
                const LONG px = area.left + static_cast<LONG>((int64_t(area.right) - area.left) *
                                                              (2 * i + 1) / (2 * (steps + 1)));
                const LONG py = area.top + static_cast<LONG>((int64_t(area.bottom) - area.top) *
                                                             (2 * j + 1) / (2 * (steps + 1)));
                if (hits(px, py)) {
                    *x = px;
                    *y = py;
                    return true;
                }
            }
        }
    }
    return false;
}

// Replays one press through the graph's handlers in a window's order: hover, button down, an
// optional move, then button up at the end point. PressStarted and PressEnded bracket the replay
// for commands_. For a click the start and end points are the same.
void PaperMouse::Press(LONG x, LONG y, LONG to_x, LONG to_y, bool move) {
    int cur_state = -1;
    int mspart_win = -1;
    commands_.PressStarted(&graph_);
    // Hovering first lets cur_state be set for the pressed point before the button-down handler
    // reads it.
    graph_.MouseMove_NoBdown(MAKELPARAM_XY(x, y), &cur_state);
    graph_.Handle_To_LMouseDown(MAKELPARAM_XY(x, y), &cur_state);
    if (move)
        graph_.Handle_To_MouseMove(paper_, MAKELPARAM_XY(to_x, to_y), &mspart_win, &cur_state);
    graph_.Handle_To_LButtonUp(paper_, MAKELPARAM_XY(to_x, to_y), &mspart_win, &cur_state);
    commands_.PressEnded(&graph_);
}

// Returns an empty string on success, or else the reason the click could not be made.
std::string PaperMouse::Click(const std::string& what) {
    std::string why;
    MoveFrame* target = nullptr;
    if (what != "none") {
        target = Find(what, &why);
        if (target == nullptr) return why;
        const tagRECT frame = target->PutFrmRect();
        // ScrollTowards takes positions that include the scroll, so the frame's middle in the
        // window gets shifth and shiftv added.
        ScrollTowards((frame.left + frame.right) / 2 + state_.view.shifth,
                      (frame.top + frame.bottom) / 2 + state_.view.shiftv);
    }
    LONG x = 0, y = 0;
    bool found = PointOn(target, &x, &y);
    // The empty paper: where the view is, else in a corner of the sheet.
    for (int corner = 0; !found && target == nullptr && corner < 4; ++corner) {
        ScrollTowards(corner % 2 == 0 ? 0 : state_.zoom_width_size,
                      corner < 2 ? 0 : state_.zoom_height_size);
        found = PointOn(target, &x, &y);
    }
    if (!found) return "no point of the window hits " + what;
    Press(x, y, x, y, false);
    return std::string();
}

// Millimetres become twips at 1440 per 25.4 mm, so 10 mm gives 566.9, rounded to 567 twips, and
// then pixels at the current zoom. NaN or a huge value becomes 2^30 pixels, which the range check
// below refuses.
std::string PaperMouse::Drag(const std::string& what, double dx_mm, double dy_mm) {
    std::string why;
    if (what == "none") return "none cannot be dragged";
    MoveFrame* target = Find(what, &why);
    if (target == nullptr) return why;
    const int zoom = static_cast<int>(state_.view.zoom);
    const auto pixels = [&](double mm, int direction) {
        const double twips = mm * 1440.0 / 25.4;
        if (!(std::fabs(twips) < 1e9)) return LONG(1) << 30;
        return Twip_ToPixel(static_cast<LONG>(std::lround(twips)), paper_, zoom, direction);
    };
    const LONG dx = pixels(dx_mm, 1);
    const LONG dy = pixels(dy_mm, 2);
    const tagRECT frame = target->PutFrmRect();
    // Centres the midpoint between the frame's middle and its middle moved by (dx, dy), so both
    // ends of the drag have the best chance to lie in view.
    ScrollTowards(
        static_cast<LONG>((int64_t(frame.left) + frame.right + dx) / 2 + state_.view.shifth),
        static_cast<LONG>((int64_t(frame.top) + frame.bottom + dy) / 2 + state_.view.shiftv));
    LONG x = 0, y = 0;
    if (!PointOn(target, &x, &y)) return "no point of the window hits " + what;
    const int64_t to_x = int64_t(x) + dx;
    const int64_t to_y = int64_t(y) + dy;
    // The end point must fit in 16 signed bits and lie inside the window less EDGE_BAND. Otherwise
    // the drag is refused and nothing is pressed.
    if (to_x < INT16_MIN || to_x > INT16_MAX || to_y < INT16_MIN || to_y > INT16_MAX ||
        !Inside(static_cast<LONG>(to_x), static_cast<LONG>(to_y))) {
        return "the drag of " + what + " ends outside the window at this zoom";
    }
    Press(x, y, static_cast<LONG>(to_x), static_cast<LONG>(to_y), true);
    return std::string();
}
