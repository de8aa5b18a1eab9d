// What the document is at one moment, as the undo history keeps it and the file's limits judge
// it: its records' bytes as the file would hold them, the view state its extension block
// holds after them (grid switches, marker intervals, the legend), and whether every frame can
// be saved and read back; and which axes are logarithmic.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "document/graph_on_win.h"
#include "frames/document_limits.h"
#include "kinds/math_form.h"
#include "platform/doc_stream.h"
#include "platform/message_box.h"

// Fails as soon as any frame fails FitsFileLimits. Null frames count as fitting. It also fails on
// a non-finite number-frame scale or a plot rectangle out of limits.
bool GraphOnWin::FitsItsFile(bool with_legend) {
    const auto fits = [](const MoveFrame* frame) {
        return frame == nullptr || frame->FitsFileLimits();
    };
    for (const auto& title : title_on_win) {
        if (!fits(title.get())) return false;
    }
    for (int axis = 0; axis < 4; ++axis) {
        if (!fits(axis_tick[axis].get()) || !fits(axis_frame[axis].get())) return false;
        if (axis_frame[axis] && !std::isfinite(axis_frame[axis]->DateScTrns())) return false;
    }
    if (graph_view) {
        const tagRECT view = graph_view->GetRectOnTwip();
        if (!Plot_WithinLimits(view.left, view.top, view.right, view.bottom)) return false;
    }
    // Legend frames are checked only when with_legend is set.
    if (with_legend && glist_frame) {
        if (!fits(glist_frame.get())) return false;
        for (const auto& part : *glist_frame->PutGListLink()) {
            if (!fits(part.get())) return false;
        }
        for (const auto& part : *glist_frame->PutTtlLink()) {
            if (!fits(part.get())) return false;
        }
    }
    return true;
}

// Writes four grid switches, the series count, each series' marker interval and formula id, a
// legend flag, and the legend's own state. Without a plot area the state is empty and the result
// is true. The result is false only when the legend cannot save.
bool GraphOnWin::ViewState(std::string* state) const {
    state->clear();
    if (!graph_view) return true;
    DocWriter writer;
    writer.keeps_utf8 = true;
    for (int axis = 0; axis < 4; ++axis) writer.Put32(graph_view->GridSwitches()[axis]);
    const GrpLnLink* lines = graph_view->PutGrpLnLink();
    writer.Put32(static_cast<int32_t>(lines->Count()));
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        // A null series slot still writes two zeros, so the count matches the entries.
        writer.Put32(line ? line->MarkerDev() : 0);
        writer.Put32(line ? line->FormulaId() : 0);
    }
    writer.Put32(glist_frame ? 1 : 0);
    if (glist_frame && !glist_frame->SaveState(&writer)) return false;
    *state = writer.Bytes();
    return true;
}

bool GraphOnWin::RestoreViewState(const std::string& state, LONG h_shift, LONG v_shift) {
    // With no plot area, only an empty state succeeds. With a plot area, an empty state succeeds
    // and changes nothing.
    if (!graph_view || state.empty()) return state.empty();
    DocReader reader(reinterpret_cast<const unsigned char*>(state.data()), state.size());
    reader.keeps_utf8 = true;
    int32_t grid[4] = {0, 0, 0, 0};
    int32_t count = 0;
    for (int32_t& flag : grid) reader.Get32(&flag);
    GrpLnLink* lines = graph_view->PutGrpLnLink();
    // The saved series count must equal the current one. Otherwise nothing is applied.
    if (!reader.Get32(&count) || count != static_cast<int32_t>(lines->Count())) return false;
    for (const int32_t flag : grid) {
        if (flag != 0 && flag != 1) return false;
    }
    // Every value within what the dialogs give before any is taken: a marker interval of at
    // least 1 (the marker drawing steps by it), a formula id of 0 (none) or one that can be.
    std::vector<std::pair<int32_t, int32_t>> kept(static_cast<size_t>(count));
    // All intervals and formula ids are read and checked before any series changes.
    for (auto& [interval, formula] : kept) {
        if (!reader.Get32(&interval) || !reader.Get32(&formula) || interval < 1 || formula < 0 ||
            formula > kMaxFormulaId) {
            return false;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        if (GraphLine* line = lines->Array(static_cast<short>(i))) {
            line->MarkerDev() = kept[static_cast<size_t>(i)].first;
            line->FormulaId() = kept[static_cast<size_t>(i)].second;
        }
    }
    for (int axis = 0; axis < 4; ++axis) graph_view->GridSwitches()[axis] = grid[axis];
    graph_view->DrawAllObject();
    int32_t has_legend = 0;
    if (!reader.Get32(&has_legend)) return false;
    // A legend flag of nonzero needs a legend frame that accepts the rest of the bytes.
    if (has_legend != 0 &&
        (!glist_frame || !glist_frame->RestoreState(&reader, h_shift, v_shift))) {
        return false;
    }
    // Leftover bytes after the legend make the whole state invalid.
    return !reader.Failed() && reader.Left() == 0;
}

// Each series with errors: its index, its point count, which errors it has (1 y, 2 x), then
// the y errors and the x errors, one double per point.
std::string GraphOnWin::SeriesErrors() const {
    if (!graph_view) return std::string();
    DocWriter writer;
    const GrpLnLink* lines = graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        if (line == nullptr || !line->PutPointArray()->HasErrors()) continue;
        const PointArray& points = *line->PutPointArray();
        writer.Put32(static_cast<int32_t>(i));
        writer.Put32(points.ArrayNum());
        // For example, a series with only x errors writes 2, and one with both writes 3.
        writer.Put32((points.YErrors().empty() ? 0 : 1) | (points.XErrors().empty() ? 0 : 2));
        for (const std::vector<double>* errors : {&points.YErrors(), &points.XErrors()}) {
            if (!errors->empty()) writer.PutDoubles(errors->data(), errors->size());
        }
    }
    return writer.TakeBytes();
}

// Every record is parsed and checked before any series receives errors, so bad bytes leave all
// series as they were.
bool GraphOnWin::RestoreSeriesErrors(const std::string& errors) {
    if (errors.empty()) return true;
    if (!graph_view) return false;
    DocReader reader(reinterpret_cast<const unsigned char*>(errors.data()), errors.size());
    GrpLnLink* lines = graph_view->PutGrpLnLink();
    struct Kept {
        PointArray* points;
        std::vector<double> y, x;
    };
    std::vector<Kept> kept;
    while (reader.Left() > 0) {
        int32_t index = 0, count = 0, which = 0;
        if (!reader.Get32(&index) || !reader.Get32(&count) || !reader.Get32(&which)) return false;
        // Only which values 1, 2 and 3 are valid; 0 would name no list.
        if (index < 0 || static_cast<size_t>(index) >= lines->Count() || which < 1 || which > 3) {
            return false;
        }
        GraphLine* line = lines->Array(static_cast<short>(index));
        // Each error list is as long as its series, and the bytes left hold it.
        if (line == nullptr || count != line->PutPointArray()->ArrayNum() ||
            reader.Left() / sizeof(double) <
                static_cast<size_t>(count) * ((which & 1) + (which >> 1))) {
            return false;
        }
        Kept one{line->PutPointArray(), {}, {}};
        for (std::vector<double>* list : {&one.y, &one.x}) {
            // The y list is read when bit 1 is set, the x list when bit 2 is set, in that order,
            // matching SeriesErrors.
            if (!(which & (list == &one.y ? 1 : 2))) continue;
            list->resize(static_cast<size_t>(count));
            for (double& e : *list) {
                if (!reader.GetDouble(&e)) return false;
            }
        }
        kept.push_back(std::move(one));
    }
    if (reader.Failed()) return false;
    for (Kept& one : kept) one.points->SetErrors(std::move(one.y), std::move(one.x));
    graph_view->DrawAllObject();
    return true;
}

// The switches (1: only the common part shaded), then each region: its series' index, its
// inequality, the x range and divisions, the y range and divisions, the answers of its grid
// points, eight to a byte from the lowest bit, row after row, and the count and bytes of its
// boundary's crossings of the grid's edges (RegionGrid::crossings).
std::string GraphOnWin::SeriesRegions() const {
    // Returns empty when the common switch is off and no series has a region.
    if (!graph_view) return std::string();
    const GrpLnLink* lines = graph_view->PutGrpLnLink();
    const bool common = lines->CommonOnly();
    if (!common && !lines->HasRegion()) return std::string();
    DocWriter writer;
    writer.PutU32(common ? 1u : 0u);
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        // A series whose region fails Consistent() writes nothing, and restore skips its index.
        if (line == nullptr || !line->PutPointArray()->Region().Consistent()) continue;
        const RegionGrid& region = line->PutPointArray()->Region();
        writer.Put32(static_cast<int32_t>(i));
        writer.Put32(region.relation);
        writer.PutDouble(region.x_min);
        writer.PutDouble(region.x_max);
        writer.Put32(region.nx);
        writer.PutDouble(region.y_min);
        writer.PutDouble(region.y_max);
        writer.Put32(region.ny);
        // For example, 10 grid points pack into 2 bytes, and point 9 is bit 1 of byte 1.
        std::string bits((region.holds.size() + 7) / 8, '\0');
        for (size_t k = 0; k < region.holds.size(); ++k) {
            if (region.holds[k]) bits[k / 8] = static_cast<char>(bits[k / 8] | (1 << (k % 8)));
        }
        writer.PutBytes(bits.data(), bits.size());
        writer.PutU32(static_cast<uint32_t>(region.crossings.size()));
        writer.PutBytes(region.crossings.data(), region.crossings.size());
    }
    return writer.TakeBytes();
}

// Parses every region before setting any. The common switch is applied last, after all regions are
// set.
bool GraphOnWin::RestoreSeriesRegions(const std::string& regions) {
    if (regions.empty()) return true;
    if (!graph_view) return false;
    DocReader reader(reinterpret_cast<const unsigned char*>(regions.data()), regions.size());
    GrpLnLink* lines = graph_view->PutGrpLnLink();
    uint32_t switches = 0;
    if (!reader.GetU32(&switches) || switches > 1) return false;
    std::vector<std::pair<PointArray*, RegionGrid>> kept;
    while (reader.Left() > 0) {
        int32_t index = 0;
        RegionGrid region;
        if (!reader.Get32(&index) || !reader.Get32(&region.relation) ||
            !reader.GetDouble(&region.x_min) || !reader.GetDouble(&region.x_max) ||
            !reader.Get32(&region.nx) || !reader.GetDouble(&region.y_min) ||
            !reader.GetDouble(&region.y_max) || !reader.Get32(&region.ny)) {
            return false;
        }
        if (index < 0 || static_cast<size_t>(index) >= lines->Count() || region.nx < 1 ||
            region.ny < 1) {
            return false;
        }
        // Grid points are (nx + 1) * (ny + 1), computed in 64 bits. For example, nx = 3 and ny = 2
        // give 12 points in 2 bytes.
        const uint64_t points = (uint64_t(region.nx) + 1) * (uint64_t(region.ny) + 1);
        const uint64_t bytes = (points + 7) / 8;
        // The size is checked against the remaining bytes before the buffer is allocated.
        if (bytes > reader.Left()) return false;
        std::string bits(static_cast<size_t>(bytes), '\0');
        if (!reader.GetBytes(bits.data(), bits.size())) return false;
        region.holds.resize(static_cast<size_t>(points));
        for (size_t k = 0; k < region.holds.size(); ++k) {
            region.holds[k] = (static_cast<unsigned char>(bits[k / 8]) >> (k % 8)) & 1u;
        }
        uint32_t crossings = 0;
        // Each crossing takes at least one byte, so a count above the bytes left is rejected
        // before resizing.
        if (!reader.GetU32(&crossings) || crossings > reader.Left()) return false;
        region.crossings.resize(crossings);
        if (!reader.GetBytes(region.crossings.data(), crossings)) return false;
        GraphLine* line = lines->Array(static_cast<short>(index));
        // Crossings are either absent or exactly as many as BoundaryEdges() reports.
        if (line == nullptr || !region.Consistent() ||
            (crossings != 0 && crossings != region.BoundaryEdges())) {
            return false;
        }
        kept.emplace_back(line->PutPointArray(), std::move(region));
    }
    if (reader.Failed()) return false;
    for (auto& [points, region] : kept) points->SetRegion(std::move(region));
    lines->SetCommonOnly(switches == 1);
    graph_view->DrawAllObject();
    return true;
}

bool GraphOnWin::RegionCommonOnly() const {
    return graph_view && graph_view->PutGrpLnLink()->CommonOnly();
}

bool GraphOnWin::SetRegionCommonOnly(bool on) {
    if (!graph_view) return false;
    graph_view->PutGrpLnLink()->SetCommonOnly(on);
    graph_view->DrawAllObject();
    sinfo_flag = 1;
    return true;
}

// Without a plot area the bytes are empty and the result is true. Expected_FileSize only pre-sizes
// the buffer.
bool GraphOnWin::DocumentBytes(std::string* bytes, bool keeps_utf8) {
    bytes->clear();
    if (!graph_view) return true;
    DocWriter writer;
    writer.keeps_utf8 = keeps_utf8;
    writer.Reserve(Expected_FileSize(graph_view.get()));
    if (!WriteDocument(&writer)) return false;
    *bytes = writer.TakeBytes();
    return true;
}

// An all-linear graph gives an empty state, which RestoreAxisScale reads as four zero flags.
std::string GraphOnWin::AxisScaleState() const {
    bool any = false;
    for (int axis = 0; axis < 4; ++axis) any = any || LogAxis(axis);
    if (!any) return std::string();
    DocWriter writer;
    for (int axis = 0; axis < 4; ++axis) writer.Put32(LogAxis(axis) ? 1 : 0);
    return writer.Bytes();
}

bool GraphOnWin::RestoreAxisScale(const std::string& state, LONG h_shift, LONG v_shift) {
    int32_t flags[4] = {0, 0, 0, 0};
    if (!state.empty()) {
        DocReader reader(reinterpret_cast<const unsigned char*>(state.data()), state.size());
        for (int32_t& flag : flags) reader.Get32(&flag);
        // A short state or trailing bytes reject the whole state.
        if (reader.Failed() || reader.Left() != 0) return false;
    }
    // Every flag checked before any is taken: a logarithmic axis exists and lies above 0.
    for (int axis = 0; axis < 4; ++axis) {
        if (flags[axis] != 0 && flags[axis] != 1) return false;
        // A logarithmic flag needs an existing axis with ticks and numbers whose minimum is above
        // 0.
        if (flags[axis] == 1 && (!Exists(axis) || !axis_tick[axis] || !axis_frame[axis] ||
                                 !(axis_tick[axis]->PutMinValue() > 0.0))) {
            return false;
        }
    }
    bool changed = false;
    const tagRECT view = PutViewRect();
    for (int axis = 0; axis < 4; ++axis) {
        const bool logarithmic = flags[axis] == 1;
        // Axes already on the requested scale, or missing a frame, are left untouched.
        if (LogAxis(axis) == logarithmic || !axis_tick[axis] || !axis_frame[axis]) continue;
        // The labels are the record's as they were saved; the ticks and the series follow.
        axis_tick[axis]->SetLogScale(logarithmic);
        axis_frame[axis]->SetLogScale(logarithmic);
        axis_tick[axis]->ReDrawContent(view, h_shift, v_shift);
        if (graph_view) graph_view->SetGridLine(axis_tick[axis].get());
        changed = true;
    }
    // The plot area is rebuilt once, after every changed axis.
    if (changed) {
        tagRECT plot = view;
        ChngViewFrame(&plot, h_shift, v_shift);
    }
    return true;
}

void GraphOnWin::ReportUnplaceable(int first_series) const {
    if (!graph_view) return;
    const GrpLnLink* lines = graph_view->PutGrpLnLink();
    long long count = 0;
    // Counting starts at first_series; a negative value starts at 0.
    for (size_t i = first_series > 0 ? static_cast<size_t>(first_series) : 0; i < lines->Count();
         ++i) {
        if (const GraphLine* line = lines->Array(static_cast<short>(i))) {
            count += line->UnplaceablePoints();
        }
    }
    // When no point was left undrawn, no message is shown.
    if (count == 0) return;
    std::string text = "対数目盛では 0 以下の %s 点を描いていません";
    // The %s in the text is replaced by the count of points left undrawn.
    text.replace(text.find("%s"), 2, std::to_string(count));
    MessageBoxA(h_pWnd, text.c_str(), "対数目盛", MB_OK);
}
