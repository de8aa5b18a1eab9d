// A region's shading and boundary from its grid (see the header).
#include "elements/region_paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/numeric.h"

namespace {

// A cell's corners in order around it; an edge runs from corner k to corner k + 1.
constexpr int kCornerDi[4] = {0, 1, 1, 0};
constexpr int kCornerDj[4] = {0, 0, 1, 1};

// A grid edge, named by its lower-left grid point and whether it runs up from it (else to
// the right).
uint64_t Edge_Key(const RegionGrid& g, int32_t i, int32_t j, bool up) {
    return ((static_cast<uint64_t>(j) * (static_cast<uint64_t>(g.nx) + 1) +
             static_cast<uint64_t>(i))
            << 1) |
           (up ? 1u : 0u);
}

// The answers of row j, for reading a cell's corners without picking bits one by one.
void Row_Of(const RegionGrid& g, int32_t j, std::vector<char>* row) {
    const size_t width = static_cast<size_t>(g.nx) + 1;
    const auto first =
        g.holds.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(j) * width);
    row->assign(first, first + static_cast<std::ptrdiff_t>(width));
}

// Where the boundary crosses each edge whose ends answer differently (0 ... 1 from the lower
// end), by edge; the middle when the grid gives none.
class Crossings {
public:
    explicit Crossings(const RegionGrid& g) : g_(g) {
        if (g.crossings.empty()) return;
        size_t k = 0;
        std::vector<char> row, next;
        Row_Of(g, 0, &row);
        for (int32_t j = 0; j <= g.ny; ++j) {
            for (int32_t i = 0; i < g.nx; ++i) {
                if (row[i] != row[i + 1]) at_[Edge_Key(g, i, j, false)] = k++;
            }
            if (j < g.ny) Row_Of(g, j + 1, &next);
            row.swap(next);
        }
        Row_Of(g, 0, &row);
        for (int32_t j = 0; j < g.ny; ++j) {
            Row_Of(g, j + 1, &next);
            for (int32_t i = 0; i <= g.nx; ++i) {
                if (row[i] != next[i]) at_[Edge_Key(g, i, j, true)] = k++;
            }
            row.swap(next);
        }
        // Crossings that do not fit the answers say nothing: the middles, then.
        if (k != g.crossings.size()) at_.clear();
    }
    // The point of the edge where the boundary crosses it.
    void Point(uint64_t key, double* x, double* y) const {
        const uint64_t point = key >> 1;
        const auto i = static_cast<int32_t>(point % (static_cast<uint64_t>(g_.nx) + 1));
        const auto j = static_cast<int32_t>(point / (static_cast<uint64_t>(g_.nx) + 1));
        const auto found = at_.find(key);
        const double t = found == at_.end() ? 0.5 : g_.crossings[found->second] / 255.0;
        if (key & 1u) {
            *x = g_.X(i);
            *y = g_.Y(j) + (g_.Y(j + 1) - g_.Y(j)) * t;
        } else {
            *x = g_.X(i) + (g_.X(i + 1) - g_.X(i)) * t;
            *y = g_.Y(j);
        }
    }

private:
    const RegionGrid& g_;
    std::unordered_map<uint64_t, size_t> at_;
};

// The edge k of cell (i, j) (k = 0 bottom, 1 right, 2 top, 3 left, in the corners' order).
uint64_t Cell_Edge(const RegionGrid& g, int32_t i, int32_t j, int k) {
    switch (k) {
        case 0: return Edge_Key(g, i, j, false);
        case 1: return Edge_Key(g, i + 1, j, true);
        case 2: return Edge_Key(g, i, j + 1, false);
        default: return Edge_Key(g, i, j, true);
    }
}

// Device points kept for one call: each polygon ends with a gap point.
class Polygons {
public:
    Polygons(RegionPlacer place, const void* how) : place_(place), how_(how) {}
    void Add(double x, double y) {
        tagPOINT at;
        if (!place_(how_, x, y, &at)) {
            broken_ = true;
            return;
        }
        // Far beyond any device: the shape is cut by the clip anyway.
        constexpr LONG kFar = 1 << 24;
        at.x = std::clamp<LONG>(at.x, -kFar, kFar);
        at.y = std::clamp<LONG>(at.y, -kFar, kFar);
        current_.push_back(at);
    }
    // Ends the polygon: one with a point without a place is left out.
    void End() {
        if (!broken_ && current_.size() >= 3) {
            points_.insert(points_.end(), current_.begin(), current_.end());
            points_.push_back({GAP_VALUE, GAP_VALUE});
        }
        current_.clear();
        broken_ = false;
    }
    std::vector<tagPOINT>& Points() { return points_; }

private:
    RegionPlacer place_;
    const void* how_;
    std::vector<tagPOINT> current_;
    std::vector<tagPOINT> points_;
    bool broken_ = false;
};

// A polyline dashed along its whole length, dashes and gaps in proportion to the pen's width
// so that they look alike on the screen and on paper (a wide pen of the device draws no dashes
// of its own, and one segment after another would start each dash anew).
void Dashed(HDC hdc, const std::vector<tagPOINT>& run, LONG pen_width) {
    const double unit = pen_width < 1 ? 1.0 : static_cast<double>(pen_width);
    const double on = 6.0 * unit;
    const double period = on + 4.0 * unit;
    double phase = 0.0;  // where in the period the pen is
    std::vector<tagPOINT> dash;
    const auto flush = [&] {
        if (dash.size() >= 2) Polyline(hdc, dash.data(), static_cast<int>(dash.size()));
        dash.clear();
    };
    for (size_t k = 1; k < run.size(); ++k) {
        const double x0 = run[k - 1].x, y0 = run[k - 1].y;
        const double dx = run[k].x - x0, dy = run[k].y - y0;
        const double length = std::hypot(dx, dy);
        double done = 0.0;
        while (done < length) {
            const bool drawing = phase < on;
            const double step = std::min(length - done, (drawing ? on : period) - phase);
            const auto at = [&](double t) {
                return tagPOINT{static_cast<LONG>(std::lround(x0 + dx * t / length)),
                                static_cast<LONG>(std::lround(y0 + dy * t / length))};
            };
            if (drawing) {
                if (dash.empty()) dash.push_back(at(done));
                dash.push_back(at(done + step));
            }
            done += step;
            phase += step;
            if (drawing && phase >= on) flush();
            if (phase >= period) phase = 0.0;
        }
    }
    flush();
}

}  // namespace

namespace {

struct Segment {
    uint64_t a, b;  // the edges it joins the crossings of
};

// Walks the grid's cells: the shading's polygons (whole cells of a row in runs, the part of a
// cell the boundary passes through as its own polygon) into shade, and the boundary's
// segments, one per cell it passes (two in a cell whose opposite corners hold), into segments
// when given.
void Trace(const RegionGrid& g, const Crossings& crossing, Polygons* shade,
           std::vector<Segment>* segments) {
    std::vector<char> low, high;  // the answers of the cells' lower and upper rows
    Row_Of(g, 0, &high);
    for (int32_t j = 0; j < g.ny; ++j) {
        low.swap(high);
        Row_Of(g, j + 1, &high);
        const char* rows[2] = {low.data(), high.data()};
        int32_t run = -1;  // the first cell of a run of whole cells, or -1
        const auto end_run = [&](int32_t end) {
            if (run < 0) return;
            shade->Add(g.X(run), g.Y(j));
            shade->Add(g.X(end), g.Y(j));
            shade->Add(g.X(end), g.Y(j + 1));
            shade->Add(g.X(run), g.Y(j + 1));
            shade->End();
            run = -1;
        };
        for (int32_t i = 0; i < g.nx; ++i) {
            bool in[4];
            int count = 0;
            for (int k = 0; k < 4; ++k) {
                in[k] = rows[kCornerDj[k]][i + kCornerDi[k]] != 0;
                count += in[k] ? 1 : 0;
            }
            if (count == 4) {
                if (run < 0) run = i;
                continue;
            }
            end_run(i);
            if (count == 0) continue;
            // The part of the cell where the inequality holds: its corners that hold, and the
            // crossing of each edge whose ends answer differently, in order around the cell.
            // Consecutive crossings bound it inside the cell: that is the boundary there.
            uint64_t middles[4];
            int placed = 0;
            bool last_middle = false;
            uint64_t first_middle = 0;
            for (int k = 0; k < 4; ++k) {
                if (in[k]) {
                    shade->Add(g.X(i + kCornerDi[k]), g.Y(j + kCornerDj[k]));
                    last_middle = false;
                }
                if (in[k] != in[(k + 1) % 4]) {
                    const uint64_t edge = Cell_Edge(g, i, j, k);
                    double x, y;
                    crossing.Point(edge, &x, &y);
                    shade->Add(x, y);
                    if (last_middle && segments) segments->push_back({middles[placed - 1], edge});
                    if (placed == 0) first_middle = edge;
                    middles[placed++] = edge;
                    last_middle = true;
                }
            }
            // Around the last corner back to the first.
            if (last_middle && !in[0] && placed > 1 && segments) {
                segments->push_back({middles[placed - 1], first_middle});
            }
            shade->End();
        }
        end_run(g.nx);
    }
}

}  // namespace

void Paint_Region(HDC hdc, const RegionGrid& region, RegionPlacer place, const void* how,
                  COLORREF color, LONG pen_width, const tagRECT& clip,
                  const std::vector<const RegionGrid*>& others) {
    if (!region.Consistent()) return;
    const RegionGrid& g = region;
    const Crossings crossing(g);
    Polygons shade(place, how);
    std::vector<Segment> segments;
    Trace(g, crossing, &shade, &segments);
    // Only the common part: the shading is cut to each other region's.
    std::vector<std::vector<tagPOINT>> within;
    for (const RegionGrid* other : others) {
        Polygons other_shade(place, how);
        if (other->Consistent()) Trace(*other, Crossings(*other), &other_shade, nullptr);
        within.push_back(std::move(other_shade.Points()));
    }
    std::vector<tagPOINT>& fill = shade.Points();
    if (!fill.empty()) {
        TranslucentUnion(hdc, fill.data(), static_cast<int>(fill.size()), color, kRegionOpacity,
                         clip, within);
    }
    // The boundary as polylines, so that a dashed pen runs on along it: the segments joined
    // where they share an edge's middle (two at most share one).
    std::unordered_map<uint64_t, std::array<int, 2>> at_edge;
    for (size_t s = 0; s < segments.size(); ++s) {
        for (uint64_t edge : {segments[s].a, segments[s].b}) {
            auto found = at_edge.try_emplace(edge, std::array<int, 2>{-1, -1}).first;
            (found->second[0] < 0 ? found->second[0] : found->second[1]) = static_cast<int>(s);
        }
    }
    std::vector<bool> used(segments.size(), false);
    std::vector<tagPOINT> line;
    const auto put = [&](uint64_t edge) {
        double x, y;
        crossing.Point(edge, &x, &y);
        tagPOINT p;
        if (!place(how, x, y, &p)) p = {GAP_VALUE, GAP_VALUE};
        line.push_back(p);
    };
    const auto other_at = [&](uint64_t edge, int segment) {
        const std::array<int, 2>& two = at_edge[edge];
        return two[0] == segment ? two[1] : two[0];
    };
    const auto trace = [&](int start, uint64_t from) {
        put(from);
        int current = start;
        uint64_t at = from;
        while (current >= 0 && !used[static_cast<size_t>(current)]) {
            used[static_cast<size_t>(current)] = true;
            const Segment& s = segments[static_cast<size_t>(current)];
            at = s.a == at ? s.b : s.a;
            put(at);
            current = other_at(at, current);
        }
        line.push_back({GAP_VALUE, GAP_VALUE});
    };
    // Open runs first from their free ends, then the closed ones anywhere.
    for (size_t s = 0; s < segments.size(); ++s) {
        if (used[s]) continue;
        const int id = static_cast<int>(s);
        if (other_at(segments[s].a, id) < 0) {
            trace(id, segments[s].a);
        } else if (other_at(segments[s].b, id) < 0) {
            trace(id, segments[s].b);
        }
    }
    for (size_t s = 0; s < segments.size(); ++s) {
        if (!used[s]) trace(static_cast<int>(s), segments[s].a);
    }
    if (line.empty()) return;
    HPEN pen = CreatePen(PS_SOLID, pen_width, color);
    HPEN old_pen = SelectObject(hdc, pen);
    std::vector<tagPOINT> run;
    for (const tagPOINT& p : line) {
        if (p.x != GAP_VALUE && p.y != GAP_VALUE) {
            run.push_back(p);
            continue;
        }
        if (g.Strict()) {
            Dashed(hdc, run, pen_width);
        } else if (run.size() >= 2) {
            Polyline(hdc, run.data(), static_cast<int>(run.size()));
        }
        run.clear();
    }
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
}
