// The graph's elements reached with the keyboard (see the header).
#include "shell/paper_keys.h"

#include <algorithm>
#include <cstdint>

#include "document/graph_on_win.h"
#include "document/move_obj.h"
#include "elements/glist_frame.h"
#include "elements/graph_view.h"
#include "frames/element_kind.h"

namespace {

// Indexed by axis number 0 to 3, as axis_flag, axis_frame and axis_tick are, and as title_on_win
// is from index 1.
const char* const kAxisSide[4] = {"縦軸", "横軸", "右の縦軸", "上の横軸"};

// A series' name as its legend shows it, or its place for one without a name.
std::string Series_Name(GraphOnWin& graph, int series) {
    // With no graph_view, or a row past the series count, the name falls back to the row's place:
    // row 0 is "1 本目".
    if (graph.graph_view && series < graph.graph_view->PutElementNum()) {
        const char* name = graph.graph_view->Array(static_cast<short>(series))->PutDateTitle();
        if (name != nullptr && name[0] != '\0') return name;
    }
    return std::to_string(series + 1) + " 本目";
}

// A title by its role and what it says ("グラフのタイトル: Parabola 10"), its lines as one.
std::string Titled(const std::string& role, const TitleOnWin* title) {
    const char* text = title != nullptr ? title->PutTitle() : nullptr;
    // A null title or an empty text gives the role alone.
    if (text == nullptr || text[0] == '\0') return role;
    std::string said = role + ": " + text;
    // Line breaks become spaces so that the name is said as one line.
    for (char& c : said) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return said;
}

}  // namespace

std::vector<KeyElement> Keyboard_Elements(GraphOnWin& graph) {
    std::vector<KeyElement> elements;
    const auto add = [&elements](MoveFrame* frame, ElementKind kind, std::string name) {
        // Null frames are skipped, so absent titles and axes take no place in the order.
        if (frame != nullptr) elements.push_back({frame, Kind_Number(kind), std::move(name)});
    };
    add(graph.title_on_win[0].get(), ElementKind::Title,
        Titled("グラフのタイトル", graph.title_on_win[0].get()));
    for (int axis = 0; axis < 4; ++axis) {
        // An axis whose flag is 0 contributes nothing, not even its title.
        if (graph.axis_flag[axis] == 0) continue;
        const std::string side = kAxisSide[axis];
        add(graph.title_on_win[axis + 1].get(), ElementKind::Title,
            Titled(side + "のタイトル", graph.title_on_win[axis + 1].get()));
        add(graph.axis_frame[axis].get(), ElementKind::Numbers, side + "の数値");
        add(graph.axis_tick[axis].get(), ElementKind::Ticks, side + "の目盛");
    }
    GListFrame* legend = graph.glist_frame.get();
    // A hidden legend contributes neither itself nor its rows.
    if (legend == nullptr || legend->PutShowFlag() == 0) return elements;
    add(legend, ElementKind::Legend, "凡例");
    const short lines = legend->PutGListLink()->PutElementNum();
    const short names = legend->PutTtlLink()->PutElementNum();
    // Rows run to the longer of the two lists; a row present in only one list adds only that one
    // element.
    for (short row = 0; row < std::max(lines, names); ++row) {
        const std::string series = Series_Name(graph, row);
        if (row < lines) {
            add(legend->PutGListLink()->Array(row), ElementKind::LegendLine, "凡例の線: " + series);
        }
        if (row < names) {
            add(legend->PutTtlLink()->Array(row), ElementKind::SeriesName, "凡例の名前: " + series);
        }
    }
    return elements;
}

int Selected_Element(GraphOnWin& graph, const std::vector<KeyElement>& elements) {
    if (graph.selectobject == nullptr) return -1;
    const int kind = graph.GetSelObjectKind();
    // The kind is matched as well as the frame, since the legend frame stands both for the legend
    // and for its selected row.
    const bool in_legend = graph.glist_frame && graph.selectobject == graph.glist_frame.get();
    // A part of the legend is the legend's selected part; the legend itself has none.
    MoveFrame* selected = graph.selectobject;
    if (in_legend &&
        (Is_Kind(kind, ElementKind::LegendLine) || Is_Kind(kind, ElementKind::SeriesName))) {
        // When the legend is selected with a row kind, the row frame the legend holds as selected
        // is the one looked up.
        selected = graph.glist_frame->PutSelectObject();
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].frame == selected && elements[i].kind == kind) return static_cast<int>(i);
    }
    return -1;
}

bool Point_OnElement(GraphOnWin& graph, HWND paper, MoveFrame* frame, LONG* x, LONG* y) {
    const tagRECT client = paper->ClientRect();
    const tagRECT box = frame->PutFrmRect();
    // Only the part of the box in the client area is searched; the right and bottom edges are made
    // inclusive, and an empty overlap gives false.
    const LONG left = std::max(box.left, client.left), top = std::max(box.top, client.top);
    const LONG right = std::min(box.right, client.right) - 1;
    const LONG bottom = std::min(box.bottom, client.bottom) - 1;
    if (right < left || bottom < top) return false;
    const auto reaches = [&](LONG px, LONG py) {
        MoveFrame* found = nullptr;
        if (graph.CatchOnObject2(MAKELPARAM_XY(px, py), &found) < 0 || found == nullptr) {
            return false;
        }
        // A press on a legend row reaches the legend, which then selects the row.
        return found == frame ||
               (found == graph.glist_frame.get() && frame->GeObjtPartOfPos(px, py) >= 0);
    };
    // Passes with steps 1, 2, 4 … 32 place (steps + 1)² points at the centres of equal cells: for
    // left 0 and right 99, the first pass tries x 24 and 74, and the last tries 33 × 33 points.
    for (int steps = 1; steps <= 32; steps *= 2) {
        for (int i = 0; i <= steps; ++i) {
            for (int j = 0; j <= steps; ++j) {
                const LONG px = left + static_cast<LONG>((int64_t(right) - left) * (2 * i + 1) /
                                                         (2 * (steps + 1)));
                const LONG py = top + static_cast<LONG>((int64_t(bottom) - top) * (2 * j + 1) /
                                                        (2 * (steps + 1)));
                if (reaches(px, py)) {
                    *x = px;
                    *y = py;
                    return true;
                }
            }
        }
    }
    return false;
}
