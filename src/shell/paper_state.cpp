// The paper shown in the window and the change of zoom (see the header).
#include "shell/paper_state.h"

#include <algorithm>
#include <cstdint>

#include "document/graph_on_win.h"
#include "frames/trans_unit.h"
#include "platform/numeric.h"

LONG Fit_Zoom(LONG client_width, LONG client_height, LONG width100, LONG height100,
              bool whole_sheet) {
    // A paper with no size gives 100 %.
    if (width100 <= 0 || height100 <= 0) return 100;
    // Whole percent, rounded down: the paper is never a pixel wider than the window.
    int64_t zoom = int64_t(client_width) * 100 / width100;
    // The whole sheet takes the smaller of the two fits: 800 × 100 / 1123 = 71 and 600 × 100 / 794
    // = 75 give 71, then the result is clamped to 11 … 10000.
    if (whole_sheet) zoom = std::min(zoom, int64_t(client_height) * 100 / height100);
    return static_cast<LONG>(std::clamp<int64_t>(zoom, MIN_ZOOM, MAX_ZOOM));
}

int Change_Zoom(ScrollHost* host, LONG new_zoom, GraphOnWin* graph, PaperState* paper) {
    LONG* shifth = &paper->view.shifth;
    LONG* shiftv = &paper->view.shiftv;
    const double factor = new_zoom * 0.01;
    // Taken against the old zoom, which is replaced only at the end.
    const double ratio = static_cast<double>(new_zoom) / static_cast<double>(paper->view.zoom);
    HWND hwnd = host != nullptr ? host->PaperHandle() : nullptr;
    const LONG width = Twip_ToPixel(paper->win_width, hwnd, 100, 1);
    const LONG height = Twip_ToPixel(paper->win_height, hwnd, 100, 2);
    // The paper's pixel size at 100 % is scaled: 1123 pixels at 150 % gives 1684.
    paper->zoom_width_size = Trunc_ToInt32(width * factor);
    paper->zoom_height_size = Trunc_ToInt32(height * factor);
    *shifth = Trunc_ToInt32(paper->hori_si.nPos * ratio);
    *shiftv = Trunc_ToInt32(paper->ver_si.nPos * ratio);
    paper->hori_si.nPos = *shifth;
    paper->ver_si.nPos = *shiftv;
    // NewScroll_Set gets the new offsets through shifth and shiftv before the graph is given them.
    NewScroll_Set(host, SB_HORZ, paper->zoom_width_size, &paper->hori_si, shifth);
    NewScroll_Set(host, SB_VERT, paper->zoom_height_size, &paper->ver_si, shiftv);
    if (graph != nullptr) graph->ChangeMag(new_zoom, *shifth, *shiftv);
    if (host != nullptr) host->InvalidateAll();
    paper->view.zoom = new_zoom;
    return 1;
}
