/*
 * Turns a series' values into drawing on the window's bitmap or on a printer page. TransDate maps
 * the values to pixel points kept in date_on_virwin, using each axis' start and pixels per unit;
 * it also stores that mapping so that error bars and regions can be placed the same way later.
 * DrawLine and PrintLine choose between painting a region and drawing error bars, a polyline and
 * markers. On the printer, the points are recomputed per axis and moved to the plot's corner.
 * GrpLnLink owns the series in order and sends drawing, printing and edits to them by index; when
 * common_only_ is set, each series also gets the regions of every other region series.
 */
#include "elements/graph_line.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/axis_scale.h"
#include "data/utility.h"
#include "elements/element_paint.h"
#include "elements/region_paint.h"
#include "platform/message_box.h"
#include "platform/numeric.h"

namespace {

// Marker step given to each GraphLine built afterwards (mrk_dev is copied at construction);
// SetDefMrkdev keeps it at 1 or more.
LONG DfltMkdev = 5;

// The sum of a coordinate and an offset; the gap value when it does not fit.
LONG Add_Offset(LONG value, LONG offset) {
    // The sum is taken in 64 bits so that, for example, INT32_MAX + 1 is caught instead of
    // wrapping; INT32_MIN itself is rejected too.
    const int64_t sum = int64_t(value) + offset;
    if (sum < INT32_MIN + 1 || sum > INT32_MAX) return GAP_VALUE;
    return static_cast<LONG>(sum);
}

}  // namespace

// A point is a gap when either coordinate holds the gap value, so one unplaceable coordinate drops
// the whole point.
bool Is_GapPoint(const tagPOINT& point) { return point.x == GAP_VALUE || point.y == GAP_VALUE; }

void Draw_GapPolyline(HDC hdc, const tagPOINT* points, int count) {
    GapPolyline(hdc, points, count);
}

GraphLine::GraphLine(HWND h_Vwin, const PointArray* the_date, PointDbl strat_point,
                     PointDbl trfc_point, const char* new_lett, int x_axisnum, int y_axisnum)
    : horiaxis_num(x_axisnum),
      veraxis_num(y_axisnum),
      line_prop(h_Vwin, PS_SOLID, 1, 0, 3),
      color_set(h_Vwin),
      mrk_dev(DfltMkdev) {
    // With no data, useabl_flag is not set to 1, so DrawLine, PrintLine and PrintPixelLine later
    // return 0 and draw nothing.
    if (!the_date) return;
    date_on_graph = *the_date;
    SetDateTitle(new_lett);
    TransDate(strat_point, trfc_point);
    useabl_flag = 1;
}

GraphLine::GraphLine(HWND h_Vwin, PointArray&& the_date, PointDbl strat_point, PointDbl trfc_point,
                     const char* new_lett, int x_axisnum, int y_axisnum)
    : horiaxis_num(x_axisnum),
      veraxis_num(y_axisnum),
      line_prop(h_Vwin, PS_SOLID, 1, 0, 3),
      color_set(h_Vwin),
      mrk_dev(DfltMkdev) {
    date_on_graph = std::move(the_date);
    SetDateTitle(new_lett);
    TransDate(strat_point, trfc_point);
    useabl_flag = 1;
}

// This constructor takes points that are already in pixels: date_on_graph gets only the name, and
// TransDate is not called, so there are no values to place.
GraphLine::GraphLine(HWND h_Vwin, const PointDate* the_date, const char* new_lett, int x_axisnum,
                     int y_axisnum)
    : horiaxis_num(x_axisnum),
      veraxis_num(y_axisnum),
      line_prop(h_Vwin, PS_SOLID, 1, 0, 3),
      color_set(h_Vwin),
      mrk_dev(DfltMkdev) {
    if (!the_date) return;
    date_on_virwin = *the_date;
    SetDateTitle(new_lett);
    useabl_flag = 1;
}

// A step below 1 would stop DrawMarkers from advancing, so 0 or a negative value becomes 1.
void GraphLine::SetDefMrkdev(LONG defnum) { DfltMkdev = defnum < 1 ? 1 : defnum; }

LONG GraphLine::PutDefMrkdev() { return DfltMkdev; }

int GraphLine::SetDateTitle(const char* new_lett) { return date_on_graph.SetTheName(new_lett); }

// The y coordinate and its start are negated so that larger values land higher on the screen. For
// an empty series this returns 1 without touching date_on_virwin or the stored placement.
int GraphLine::TransDate(PointDbl strat_point, PointDbl trfc_point) {
    const int n = date_on_graph.ArrayNum();
    if (n < 1) return 1;
    const PointDbl* source = date_on_graph.Points();
    placed_start_ = strat_point;
    placed_scale_ = trfc_point;
    tagPOINT* points = date_on_virwin.Resize(n);
    for (int i = 0; i < n; ++i) {
        points[i].x = ValueTransfer_To_OnScreen(0, Axis_Coordinate(source[i].x, log_x),
                                                strat_point.x, trfc_point.x);
        points[i].y = ValueTransfer_To_OnScreen(0, -Axis_Coordinate(source[i].y, log_y),
                                                -strat_point.y, trfc_point.y);
    }
    return 1;
}

// Counts the points a logarithmic axis cannot show, meaning values at 0 or below on that axis;
// with log_y and y values {1, 0, -2, NaN}, the count is 2.
int GraphLine::UnplaceablePoints() const {
    if (!log_x && !log_y) return 0;
    int count = 0;
    const PointDbl* source = date_on_graph.Points();
    for (int i = 0; i < date_on_graph.ArrayNum(); ++i) {
        // A gap (NaN) is no point, and counts as none.
        if (std::isnan(source[i].x) || std::isnan(source[i].y)) continue;
        if ((log_x && source[i].x <= 0.0) || (log_y && source[i].y <= 0.0)) ++count;
    }
    return count;
}

// A pen is made for each call from the line style and colour, then deselected and deleted, so the
// DC is left as it was found.
int GraphLine::DrawPolyline(HDC hdc, PointDate* points, LONG width) {
    HPEN pen = CreatePen(static_cast<int>(line_prop.PutLineStyle()), width, color_set.PutRGBdata());
    HPEN old_pen = SelectObject(hdc, pen);
    Draw_GapPolyline(hdc, points->PutArray(), points->GetArraySize());
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
    return 1;
}

// Markers sit on every step-th point from index 0: with 10 points and step 5, only points 0 and 5
// get one. Gap points are skipped, so there can be fewer boxes than reserved. All boxes then go to
// Ellipses in a single call.
int GraphLine::DrawMarkers(HDC hdc, PointDate* points, LONG radius) {
    const COLORREF color = color_set.PutRGBPntdata();
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    HPEN old_pen = SelectObject(hdc, pen);
    HBRUSH old_brush = SelectObject(hdc, brush);
    const int64_t step = mrk_dev < 1 ? 1 : mrk_dev;
    const int64_t n = points->GetArraySize();
    std::vector<tagRECT> boxes;
    boxes.reserve(static_cast<size_t>((n + step - 1) / step));
    for (int64_t i = 0; i < n; i += step) {
        const tagPOINT p = (*points)[static_cast<int>(i)];
        if (Is_GapPoint(p)) continue;
        tagRECT box;
        box.left = Add_Offset(p.x, -radius);
        box.top = Add_Offset(p.y, -radius);
        box.right = Add_Offset(p.x, radius);
        box.bottom = Add_Offset(p.y, radius);
        boxes.push_back(box);
    }
    Ellipses(hdc, boxes.data(), static_cast<int>(boxes.size()));
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
    return 1;
}

int GraphLine::DrawLineO(HWND, HDC hdc) {
    return DrawPolyline(hdc, &date_on_virwin, line_prop.PutLineSize());
}

int GraphLine::DrawCircle(HWND, HDC hdc) {
    return DrawMarkers(hdc, &date_on_virwin, line_prop.PutRadius());
}

namespace {
// How the window places a series' values: the start values and pixels per unit of TransDate.
struct ScreenPlace {
    PointDbl start;
    PointDbl scale;
    bool log_x, log_y;
};
// Returns false when either coordinate cannot be placed, so that callers skip that end.
bool Place_OnScreen(const void* how, double x, double y, tagPOINT* at) {
    const auto* p = static_cast<const ScreenPlace*>(how);
    at->x = ValueTransfer_To_OnScreen(0, Axis_Coordinate(x, p->log_x), p->start.x, p->scale.x);
    at->y = ValueTransfer_To_OnScreen(0, -Axis_Coordinate(y, p->log_y), -p->start.y, p->scale.y);
    return at->x != GAP_VALUE && at->y != GAP_VALUE;
}
// The same on the printer: one start and scale per axis, moved to the plot's corner.
struct PrinterPlace {
    const tagRECT* view;
    const double* start;
    const double* scale;
    int h, v;
    bool log_x, log_y;
};
// h and v pick which of the four axes' start and scale to use. The gap check comes before the
// offset, so a gap is never shifted into a real coordinate.
bool Place_OnPrinter(const void* how, double x, double y, tagPOINT* at) {
    const auto* p = static_cast<const PrinterPlace*>(how);
    const LONG px =
        ValueTransfer_To_OnScreen(0, Axis_Coordinate(x, p->log_x), p->start[p->h], p->scale[p->h]);
    const LONG py = ValueTransfer_To_OnScreen(0, -Axis_Coordinate(y, p->log_y), -p->start[p->v],
                                              p->scale[p->v]);
    if (px == GAP_VALUE || py == GAP_VALUE) return false;
    at->x = Add_Offset(px, p->view->left);
    at->y = Add_Offset(py, p->view->top);
    return true;
}
}  // namespace

// For each finite point, draws a vertical bar from y - ey to y + ey and a horizontal bar from x -
// ex to x + ex, each with end caps of half-width cap, in the marker colour. Errors are taken as
// absolute values. A missing vector, or an error of 0 or NaN, draws no bar.
void GraphLine::DrawErrorBars(HDC hdc, Placer place, const void* how, LONG width, LONG cap) const {
    const std::vector<double>& dy = date_on_graph.YErrors();
    const std::vector<double>& dx = date_on_graph.XErrors();
    if (dy.empty() && dx.empty()) return;
    // The bars belong to the markers: their colour.
    HPEN pen = CreatePen(PS_SOLID, width, color_set.PutRGBPntdata());
    HPEN old_pen = SelectObject(hdc, pen);
    const auto segment = [hdc](tagPOINT a, tagPOINT b) {
        const tagPOINT ends[2] = {a, b};
        Polyline(hdc, ends, 2);
    };
    const int n = date_on_graph.ArrayNum();
    const PointDbl* points = date_on_graph.Points();
    for (int i = 0; i < n; ++i) {
        const double x = points[i].x, y = points[i].y;
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const double ey = dy.empty() ? NAN : std::fabs(dy[static_cast<size_t>(i)]);
        const double ex = dx.empty() ? NAN : std::fabs(dx[static_cast<size_t>(i)]);
        tagPOINT lo, hi;
        // A lower end a logarithmic axis cannot show (at 0 or below) runs off the plot area,
        // without a cap.
        if (std::isfinite(ey) && ey > 0 && place(how, x, y + ey, &hi)) {
            const bool low_shown = place(how, x, y - ey, &lo);
            // A lower end at 0 or below is placed at DBL_MIN instead, the smallest positive
            // double. For example, y = 2 and ey = 3 on a log axis fails at -1 but succeeds at
            // DBL_MIN, so the bar runs far below the point and gets no lower cap.
            if (low_shown || (y - ey <= 0 && place(how, x, DBL_MIN, &lo))) {
                segment(lo, hi);
                if (low_shown)
                    segment({Add_Offset(lo.x, -cap), lo.y}, {Add_Offset(lo.x, cap), lo.y});
                segment({Add_Offset(hi.x, -cap), hi.y}, {Add_Offset(hi.x, cap), hi.y});
            }
        }
        if (std::isfinite(ex) && ex > 0 && place(how, x + ex, y, &hi)) {
            const bool low_shown = place(how, x - ex, y, &lo);
            if (low_shown || (x - ex <= 0 && place(how, DBL_MIN, y, &lo))) {
                segment(lo, hi);
                if (low_shown)
                    segment({lo.x, Add_Offset(lo.y, -cap)}, {lo.x, Add_Offset(lo.y, cap)});
                segment({hi.x, Add_Offset(hi.y, -cap)}, {hi.x, Add_Offset(hi.y, cap)});
            }
        }
    }
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
}

// Error bars are drawn first and markers last, so markers sit on top. The marker value chooses
// what is drawn: 0 gives the line only, a negative value gives markers only, and a positive value
// gives both.
int GraphLine::DrawLine(HWND hwnd, HDC hdc, const tagRECT* clip,
                        const std::vector<const RegionGrid*>& common) {
    if (useabl_flag != 1) return 0;
    if (date_on_graph.Region().IsRegion()) {
        // The boundary's points come in scan order: the region draws its boundary itself.
        constexpr LONG kFar = 1 << 24;
        const tagRECT everywhere{-kFar, -kFar, kFar, kFar};
        const ScreenPlace how{placed_start_, placed_scale_, log_x, log_y};
        Paint_Region(hdc, date_on_graph.Region(), Place_OnScreen, &how, color_set.PutRGBdata(),
                     line_prop.PutLineSize(), clip != nullptr ? *clip : everywhere, common);
        return 1;
    }
    const LONG marker = line_prop.PutMarker();
    if (date_on_graph.HasErrors()) {
        const ScreenPlace how{placed_start_, placed_scale_, log_x, log_y};
        // Caps are at least 3 pixels wide, even when the marker radius is smaller.
        DrawErrorBars(hdc, Place_OnScreen, &how, 1, std::max<LONG>(3, line_prop.PutRadius()));
    }
    if (marker >= 0) DrawLineO(hwnd, hdc);
    if (marker != 0) DrawCircle(hwnd, hdc);
    return 1;
}

// Returns 0, leaving the points untouched, when poson_prnt holds fewer points than the series.
// Axis indices outside 0 to 3 fall back to 1 for horizontal and 0 for vertical, as in PrintLine.
int GraphLine::TransDataOnPnt(PointDate* poson_prnt, const tagRECT* gview_onprt,
                              const double* strat_point, const double* trfc_point) {
    const int n = date_on_graph.ArrayNum();
    if (poson_prnt->GetArraySize() < n) return 0;
    const int h = horiaxis_num >= 0 && horiaxis_num < 4 ? horiaxis_num : 1;
    const int v = veraxis_num >= 0 && veraxis_num < 4 ? veraxis_num : 0;
    for (int i = 0; i < n; ++i) {
        const PointDbl& p = date_on_graph[i];
        tagPOINT& out = (*poson_prnt)[i];
        const LONG x = ValueTransfer_To_OnScreen(0, Axis_Coordinate(p.x, log_x), strat_point[h],
                                                 trfc_point[h]);
        const LONG y = ValueTransfer_To_OnScreen(0, -Axis_Coordinate(p.y, log_y), -strat_point[v],
                                                 trfc_point[v]);
        out.x = x == GAP_VALUE ? GAP_VALUE : Add_Offset(x, gview_onprt->left);
        out.y = y == GAP_VALUE ? GAP_VALUE : Add_Offset(y, gview_onprt->top);
    }
    return 1;
}

int GraphLine::PrintLineO(HDC hdc_to_printer, PointDate* points) {
    return DrawPolyline(
        hdc_to_printer, points,
        Screen_ToPrinter(line_prop.PutWindow(), hdc_to_printer, line_prop.PutLineSize(), true));
}

int GraphLine::PrintCircle(HDC hdc_to_printer, PointDate* points) {
    return DrawMarkers(
        hdc_to_printer, points,
        Screen_ToPrinter(line_prop.PutWindow(), hdc_to_printer, line_prop.PutRadius(), true));
}

// Like DrawLine, but the values are placed again from the printer's per-axis starts and scales,
// and widths and radii are converted from screen pixels with Screen_ToPrinter.
int GraphLine::PrintLine(HDC hdc_to_printer, const tagRECT* gview_onprt, const double* strat_point,
                         const double* trfc_point, const std::vector<const RegionGrid*>& common) {
    if (useabl_flag != 1) return 0;
    const PrinterPlace how{gview_onprt,
                           strat_point,
                           trfc_point,
                           horiaxis_num >= 0 && horiaxis_num < 4 ? horiaxis_num : 1,
                           veraxis_num >= 0 && veraxis_num < 4 ? veraxis_num : 0,
                           log_x,
                           log_y};
    if (date_on_graph.Region().IsRegion()) {
        Paint_Region(
            hdc_to_printer, date_on_graph.Region(), Place_OnPrinter, &how, color_set.PutRGBdata(),
            Screen_ToPrinter(line_prop.PutWindow(), hdc_to_printer, line_prop.PutLineSize(), true),
            *gview_onprt, common);
        return 1;
    }
    // Sized to the series so that the size check in TransDataOnPnt passes.
    PointDate points(date_on_graph.ArrayNum());
    if (!TransDataOnPnt(&points, gview_onprt, strat_point, trfc_point)) return 0;
    const LONG marker = line_prop.PutMarker();
    if (date_on_graph.HasErrors()) {
        HWND window = line_prop.PutWindow();
        DrawErrorBars(hdc_to_printer, Place_OnPrinter, &how,
                      Screen_ToPrinter(window, hdc_to_printer, 1, true),
                      Screen_ToPrinter(window, hdc_to_printer,
                                       std::max<LONG>(3, line_prop.PutRadius()), true));
    }
    if (marker >= 0) PrintLineO(hdc_to_printer, &points);
    if (marker != 0) PrintCircle(hdc_to_printer, &points);
    return 1;
}

// Scales the pixel points already placed on the window, not the values, and prints only the
// polyline: no markers, error bars or region.
int GraphLine::PrintPixelLine(HDC hdc_to_printer, const tagRECT* gview_onprt) {
    if (useabl_flag != 1) return 0;
    const HWND hwnd = line_prop.PutWindow();
    PointDate points(date_on_virwin.GetArraySize());
    for (int i = 0; i < date_on_virwin.GetArraySize(); ++i) {
        const tagPOINT p = date_on_virwin[i];
        points[i].x = Is_GapPoint(p) ? GAP_VALUE
                                     : Add_Offset(Screen_ToPrinter(hwnd, hdc_to_printer, p.x, true),
                                                  gview_onprt->left);
        points[i].y =
            Is_GapPoint(p)
                ? GAP_VALUE
                : Add_Offset(Screen_ToPrinter(hwnd, hdc_to_printer, p.y, false), gview_onprt->top);
    }
    return PrintLineO(hdc_to_printer, &points);
}

void GrpLnLink::OutOfRange() const {
    MessageBoxA(h_grpWin, "指定オブジェクトの番号が範囲外です", "out of range", MB_OK);
}

void GrpLnLink::Append(std::unique_ptr<GraphLine> line) {
    if (line) lines.push_back(std::move(line));
}

// An index out of range shows the message, then returns the first series, or null when the list is
// empty.
GraphLine* GrpLnLink::Array(short number) const {
    if (InRange(number)) return lines[number].get();
    OutOfRange();
    return lines.empty() ? nullptr : lines.front().get();
}

// An index out of range removes nothing and shows no message.
int GrpLnLink::Remove(short number) {
    if (!InRange(number)) return 0;
    lines.erase(lines.begin() + number);
    return 1;
}

// The range is inclusive and both ends must be valid indices; when start is greater than end,
// nothing is drawn and 1 is still returned.
int GrpLnLink::Draw(short start, short end, HDC hdc_Vir) {
    if (!InRange(start) || !InRange(end)) {
        OutOfRange();
        return 0;
    }
    for (int i = start; i <= end; ++i) {
        lines[i]->DrawLine(h_grpWin, hdc_Vir, nullptr, CommonWith(static_cast<size_t>(i)));
    }
    return 1;
}

int GrpLnLink::DrawAll(HDC hdc_Vir, const tagRECT* clip) {
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i]->DrawLine(h_grpWin, hdc_Vir, clip, CommonWith(i));
    }
    return 1;
}

bool GrpLnLink::HasRegion() const {
    return std::any_of(lines.begin(), lines.end(), [](const std::unique_ptr<GraphLine>& line) {
        return line->PutPointArray()->Region().IsRegion();
    });
}

// Empty unless common_only_ is set; otherwise it holds the regions of every other region series,
// never the one at number itself.
std::vector<const RegionGrid*> GrpLnLink::CommonWith(size_t number) const {
    std::vector<const RegionGrid*> others;
    if (!common_only_) return others;
    for (size_t i = 0; i < lines.size(); ++i) {
        const RegionGrid& region = lines[i]->PutPointArray()->Region();
        if (i != number && region.IsRegion()) others.push_back(&region);
    }
    return others;
}

// ChangeColor, ChangePntColor and ChangeLineProp all check the index, show the range message on
// failure and return 0, otherwise returning what the series itself returns.
int GrpLnLink::ChangeColor(short number) {
    if (!InRange(number)) {
        OutOfRange();
        return 0;
    }
    return lines[number]->ChangeColor();
}

int GrpLnLink::ChangePntColor(short number) {
    if (!InRange(number)) {
        OutOfRange();
        return 0;
    }
    return lines[number]->ChangePntColor();
}

int GrpLnLink::ChangeLineProp(short number) {
    if (!InRange(number)) {
        OutOfRange();
        return 0;
    }
    return lines[number]->ChangeLineProp();
}

// Prints every series in list order, so later series are drawn over earlier ones, each with the
// regions of the others from CommonWith.
int GrpLnLink::PrintAllObj(const tagRECT* gview_onprt, const double* strat_point,
                           const double* trfc_point, HDC hdc_to_printer) {
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i]->PrintLine(hdc_to_printer, gview_onprt, strat_point, trfc_point, CommonWith(i));
    }
    return 1;
}
