/*
 * Composes a two-dimensional graph document in a window and keeps it consistent as series are
 * added. On the first call, AddNewGraphDate goes through CreateNewGraph and DateSetToGraph: it
 * takes the data range and turns it into tidy axis labels, builds an AxisFrame label frame and an
 * AxisTick for each flagged axis, maps the series into GraphLine objects, and then adds the
 * titles, the grid and the GListFrame legend. Later calls find graph_view already present and go
 * to AddGraphLine, which widens existing axes or adds new ones, re-lays out titles and the plot,
 * and then appends the lines. The members axis_flag, axis_frame, axis_tick and title_on_win are
 * indexed by axis, with titles shifted by one so that index 0 is the graph title. DeleteAllObject
 * returns all of this state to empty.
 */
#include "document/graph_on_win.h"

#include "frames/element_kind.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "data/axis_scale.h"
#include "data/utility.h"
#include "frames/document_limits.h"
#include "frames/trans_unit.h"
#include "kinds/samplers.h"
#include "platform/message_box.h"

namespace {

// Title direction by title index: graph, left, bottom, right, top.
constexpr int kTitleDirection[5] = {0, 1, 0, 1, 0};
// Default axis titles, indexed by axis number 0 to 3, which is the title index minus one.
const char* const kDefaultAxisTitle[4] = {"左軸", "下軸", "右軸", "上軸"};

// Axes 1 and 3 (bottom and top) run horizontally, so their plot origin is the smallest label.
// Vertical axes take the largest label, because the plot's top edge is their origin.
bool Horizontal_Axis(int axis) { return axis == 1 || axis == 3; }

// Builds the plot rectangle in twips from the DEF_VIEW_* millimetre constants. It is used when the
// caller passes no view rectangle or no plot exists yet.
tagRECT Default_View() {
    tagRECT rect;
    rect.left = Dmm_ToTwip(DEF_VIEW_LEFT);
    rect.top = Dmm_ToTwip(DEF_VIEW_TOP);
    rect.right = Dmm_ToTwip(DEF_VIEW_RIGHT);
    rect.bottom = Dmm_ToTwip(DEF_VIEW_BOTTOM);
    return rect;
}

// Only what has no decomposition falls back to -1 ... 1: nothing finite, or zero at both ends.
// A constant value other than zero is widened by the tidy-axis step itself.
void Usable_Range(double* min_value, double* max_value) {
    if (!std::isfinite(*min_value) || !std::isfinite(*max_value) ||
        (*min_value == 0.0 && *max_value == 0.0)) {
        *min_value = -1.0;
        *max_value = 1.0;
    }
}

// Bounds-checked read that returns the fallback for a null array or for an index outside 0 to
// ArrayNum()-1. This lets a caller's property array be shorter than the series list: a 2-entry
// colour array used for 3 series gives series 2 the fallback.
template <class T>
T Value_Or(ArrayCls<T>* array, int index, T fallback) {
    if (array == nullptr || index < 0 || index >= array->ArrayNum()) return fallback;
    return (*array)[index];
}

}  // namespace

// Builds the frame, clears sinfo_flag and stores the source path. It composes a graph at once only
// when both data and axis flags are given, using 10 requested divisions per axis and default line
// properties. The result of DateSetToGraph is not checked, so a layout failure leaves an empty
// document, and sinfo_flag stays 0 even on success.
GraphOnWin::GraphOnWin(HWND h_pWnd, LONG left_pos, LONG top_pos, LONG win_width, LONG win_height,
                       tagRECT* view_rect, LONG h_shift, LONG v_shift, int zoom_val,
                       const int* axisflag_array, const char* const* ax_title,
                       const char* date_title, GrpDate2D* grp_date, ArrayCls<int>* mrk_kind,
                       const char* dsource_file)
    : MoveFrame(h_pWnd, left_pos, top_pos, win_width, win_height, h_shift, v_shift, zoom_val, 0) {
    sinfo_flag = 0;
    Reference_File(dsource_file);
    if (grp_date != nullptr && axisflag_array != nullptr) {
        SetAxisFlag(axisflag_array);
        DateSetToGraph(grp_date, axisflag_array, view_rect, h_shift, v_shift, zoom_val, ax_title,
                       date_title, mrk_kind, nullptr, nullptr, nullptr, nullptr, nullptr, 10, 10);
    }
}

// The legend was built from graph_view's line list, so it is released explicitly first rather than
// left to member destruction order.
GraphOnWin::~GraphOnWin() {
    glist_frame.reset();  // before the series it lists
}

// Stores its own copy of the path; a null pointer becomes an empty string.
void GraphOnWin::Reference_File(const char* dsource_file) {
    // Any length: a Linux path may well be longer than 259 bytes.
    reference_file = dsource_file != nullptr ? dsource_file : "";
}

// Shows a modal message box and records the failure. Its callers then return 0 or -1 without
// building the object that failed.
void GraphOnWin::Geometry_Failed() {
    MessageBoxA(h_pWnd, "領域計算に失敗。プログラム終了", "program fail", MB_OK);
    geometry_failed_ = true;
}

// Adds to the current graph when a plot exists; in that case view_rect, date_title and
// dsource_file are not used. Otherwise it composes a new graph. Returns 1 on success and 0 on
// failure, and AddGraphLine may also return -1 or -2. Only the composing path catches bad_alloc.
int GraphOnWin::AddNewGraphDate(GrpDate2D* grp_date, const int* axisflag_array, tagRECT* view_rect,
                                LONG h_shift, LONG v_shift, ArrayCls<int>* mrk_kind,
                                ArrayCls<COLORREF>* data_color, ArrayCls<int>* data_style,
                                ArrayCls<int>* data_size, ArrayCls<COLORREF>* mrk_color,
                                ArrayCls<int>* mrk_size, int x_divnum, int y_divnum,
                                const char* const* ax_title, const char* date_title,
                                FontSet* font_set, const char* dsource_file) {
    if (graph_view) {
        return AddGraphLine(grp_date, mrk_kind, data_color, data_style, data_size, mrk_color,
                            mrk_size, axisflag_array, ax_title, x_divnum, y_divnum, h_shift,
                            v_shift, font_set);
    }
    try {
        return CreateNewGraph(grp_date, view_rect, h_shift, v_shift, axisflag_array, ax_title,
                              date_title, mrk_kind, data_color, data_style, data_size, mrk_color,
                              mrk_size, x_divnum, y_divnum, dsource_file);
    } catch (const std::bad_alloc&) {
        // A half-composed graph is not left behind; the caller reports the failure.
        DeleteAllObject();
        throw;
    }
}

// Returns 0 and changes nothing when the data or the axis flags are null. sinfo_flag becomes 1
// only after a complete composition; DateSetToGraph runs at the window's current zoom.
int GraphOnWin::CreateNewGraph(GrpDate2D* grp_date, tagRECT* view_rect, LONG h_shift, LONG v_shift,
                               const int* axisflag_array, const char* const* ax_title,
                               const char* date_title, ArrayCls<int>* mrk_kind,
                               ArrayCls<COLORREF>* data_color, ArrayCls<int>* data_style,
                               ArrayCls<int>* data_size, ArrayCls<COLORREF>* mrk_color,
                               ArrayCls<int>* mrk_size, int x_divnum, int y_divnum,
                               const char* dsource_file) {
    if (grp_date == nullptr || axisflag_array == nullptr) return 0;
    // Flags must be set first: the axis objects and axis titles built later are made only for axes
    // that Exists reports, and SetAxisFlag decides that set here.
    SetAxisFlag(axisflag_array);
    Reference_File(dsource_file);
    if (!DateSetToGraph(grp_date, axisflag_array, view_rect, h_shift, v_shift, ZoomPercent(),
                        ax_title, date_title, mrk_kind, data_color, data_style, data_size,
                        mrk_color, mrk_size, x_divnum, y_divnum)) {
        return 0;
    }
    sinfo_flag = 1;
    return 1;
}

int GraphOnWin::DateSetToGraph(GrpDate2D* grp_date, const int* axisflag_array, tagRECT* view_rect,
                               LONG h_shift, LONG v_shift, int zoom_val,
                               const char* const* ax_title, const char* date_title,
                               ArrayCls<int>* mrk_kind, ArrayCls<COLORREF>* data_color,
                               ArrayCls<int>* data_style, ArrayCls<int>* data_size,
                               ArrayCls<COLORREF>* mrk_color, ArrayCls<int>* mrk_size, int x_divnum,
                               int y_divnum) {
    // Copies the caller's rectangle so that the caller's value is never modified.
    tagRECT rect = view_rect != nullptr ? *view_rect : Default_View();
    ArrayCls<double> x_array;
    ArrayCls<double> y_array;
    // Fills x_array and y_array with evenly spaced label values covering all series; DateAnalysis
    // always returns 1.
    DateAnalysis(grp_date, x_divnum, y_divnum, &x_array, &y_array);
    // Element 0 names the axis the x data uses and element 1 the axis for y. values[] is indexed
    // by axis; a flag outside 0 to 3 leaves that slot null, so no axis is built for it.
    const int ux = axisflag_array[0];
    const int uy = axisflag_array[1];
    ArrayCls<double>* values[4] = {nullptr, nullptr, nullptr, nullptr};
    if (ux >= 0 && ux < 4) values[ux] = &x_array;
    if (uy >= 0 && uy < 4) values[uy] = &y_array;

    // The label frames decide whether the layout can be made at all: check them before
    // anything of the document changes.
    geometry_failed_ = false;
    // The plot is created before the axes. If any axis fails, DeleteAllObject removes the plot and
    // every axis made so far, and the document is left empty.
    graph_view = std::make_unique<GraphView>(h_pWnd, &rect, h_shift, v_shift, zoom_val);
    if (!CreateAxisObject(&rect, values, h_shift, v_shift, zoom_val)) {
        DeleteAllObject();
        return 0;
    }
    // Scale is pixels per data unit: plot size in pixels divided by the label span. For example, a
    // plot 600 px wide with labels 0 to 30 gives 20 px per unit.
    const double x_span = x_array[x_array.ArrayNum() - 1] - x_array[0];
    const double y_span = y_array[y_array.ArrayNum() - 1] - y_array[0];
    PointDbl factors;
    // The scales the axes keep (and the file stores), so that a document read back maps its
    // points exactly as they were mapped here.
    factors.x = Storable_Scale(Twip_ToPixel(rect.right - rect.left, h_pWnd, 100, 1) / x_span);
    factors.y = Storable_Scale(Twip_ToPixel(rect.bottom - rect.top, h_pWnd, 100, 0) / y_span);
    PointDbl origin;
    // The origin is the data value at the plot's top-left corner: the first x label and the last,
    // highest y label.
    origin.x = x_array[0];
    origin.y = y_array[y_array.ArrayNum() - 1];
    // The points of each series are moved into new GraphLine objects here, so grp_date's series
    // are emptied from this call on.
    AddNewGrpDate(grp_date, origin, factors, mrk_kind, data_color, data_style, data_size, mrk_color,
                  mrk_size, 1, 0);
    // Titles come after the axes because their placement reads the label frames' edges through
    // CalForTltFrame. The graph title comes last because GraphTitleGap reads the height of the top
    // axis title.
    SetAxisTitle(ax_title, h_shift, v_shift, zoom_val, nullptr);
    if (date_title != nullptr) CreateGraphTitle(date_title, h_shift, v_shift, zoom_val, nullptr);
    AllTitleShow();
    // Each existing axis contributes its tick positions as grid lines in the plot.
    for (int axis = 0; axis < 4; ++axis) {
        if (Exists(axis)) graph_view->SetGridLine(axis_tick[axis].get());
    }
    graph_view->DrawAllObject();
    // The legend gets a right edge of a quarter of the view's right and a bottom of a fifth of the
    // view's bottom: a view right of 12000 twips gives 3000.
    tagRECT legend_rect;
    legend_rect.right = rect.right / 4;
    legend_rect.bottom = rect.bottom / 5;
    // The legend lists the plot's own line list, which ties its lifetime to graph_view.
    glist_frame = std::make_unique<GListFrame>(h_pWnd, *graph_view->PutGrpLnLink(), rect,
                                               legend_rect, h_shift, v_shift, zoom_val);
    return 1;
}

// Requires at least one series, because series 0 seeds the range unconditionally. Each later
// series can only widen it: x of 1..5 and x of -2..3 give -2..5.
void GraphOnWin::CalcDateMaxMin(GrpDate2D* grp_date, double* x_min, double* x_max, double* y_min,
                                double* y_max) {
    (*grp_date)[0].CalcMaxMin(x_min, x_max, y_min, y_max);
    for (int i = 1; i < grp_date->ArrayNum(); ++i) {
        double a_min = 0.0;
        double a_max = 0.0;
        double b_min = 0.0;
        double b_max = 0.0;
        (*grp_date)[i].CalcMaxMin(&a_min, &a_max, &b_min, &b_max);
        if (a_min < *x_min) *x_min = a_min;
        if (a_max > *x_max) *x_max = a_max;
        if (b_min < *y_min) *y_min = b_min;
        if (b_max > *y_max) *y_max = b_max;
    }
}

// Produces div_num+1 labels starting at min_value; a count below 1 is raised to 1, which gives two
// labels. With min 0, step 0.5 and 4 divisions the labels are 0, 0.5, 1, 1.5, 2. Each value adds
// to the one before it, so rounding accumulates along the array.
void GraphOnWin::CreateAxisArray(double min_value, double div_value, int div_num,
                                 ArrayCls<double>* values) {
    if (div_num < 1) div_num = 1;
    std::vector<double> array(static_cast<size_t>(div_num) + 1);
    array[0] = min_value;
    // Repeated addition, as the labels have always been made.
    for (int i = 1; i <= div_num; ++i)
        array[static_cast<size_t>(i)] = array[static_cast<size_t>(i) - 1] + div_value;
    *values = ArrayCls<double>(div_num + 1, array.data());
}

// Always returns 1. The results are the label arrays; the requested division counts are only a
// starting point for Determin_Axis_Range.
int GraphOnWin::DateAnalysis(GrpDate2D* grp_date, int x_divnum, int y_divnum,
                             ArrayCls<double>* x_array, ArrayCls<double>* y_array) {
    double x_min = 0.0;
    double x_max = 0.0;
    double y_min = 0.0;
    double y_max = 0.0;
    CalcDateMaxMin(grp_date, &x_min, &x_max, &y_min, &y_max);
    // A series lying on an axis gets a symmetric range as wide as the other axis.
    if (x_min == 0.0 && x_max == 0.0) {
        // For example, x all zero with y from 2 to 10 gives x from -4 to 4. When both are zero, x
        // becomes -0 to 0, which still compares equal to zero, so y is left alone and Usable_Range
        // turns both into -1 to 1.
        x_min = -(y_max - y_min) / 2;
        x_max = (y_max - y_min) / 2;
    } else if (y_min == 0.0 && y_max == 0.0) {
        y_min = -(x_max - x_min) / 2;
        y_max = (x_max - x_min) / 2;
    }
    // Nothing finite, or a single point at the origin: -1 ... 1.
    Usable_Range(&x_min, &x_max);
    Usable_Range(&y_min, &y_max);
    double axis_min = 0.0;
    double axis_max = 0.0;
    double step = 0.0;
    // The division count goes in and out through the pointer, so it is reset to the caller's
    // request before each axis.
    int divisions = x_divnum;
    Determin_Axis_Range(x_min, x_max, &axis_min, &axis_max, &step, &divisions);
    CreateAxisArray(axis_min, step, divisions, x_array);
    divisions = y_divnum;
    Determin_Axis_Range(y_min, y_max, &axis_min, &axis_max, &step, &divisions);
    CreateAxisArray(axis_min, step, divisions, y_array);
    return 1;
}

// Returns 1 when new labels were computed and 0 when the existing axis labels are reused, copied
// into values. On an existing axis, non-finite data swaps in the axis's own maximum and minimum.
// That makes both bounds test as inside below, so the axis is kept.
int GraphOnWin::CreateAxisData(int axis, double* min_value, double* max_value, int divnum,
                               ArrayCls<double>* values) {
    const bool finite = std::isfinite(*min_value) && std::isfinite(*max_value);
    if (!finite && !Exists(axis)) {
        // New data without a finite value on a new axis: -1 ... 1.
        *min_value = -1.0;
        *max_value = 1.0;
    } else if (!finite) {
        // ... and on an existing axis: the axis stays as it is.
        double axis_min = 0.0;
        double axis_max = 0.0;
        axis_frame[axis]->CalcMxMinNumStrObj(&axis_min, &axis_max);
        *min_value = axis_max;
        *max_value = axis_min;
    }
    // Logarithmic axes are widened by whole decades instead of by the linear tidy-axis step.
    if (LogAxis(axis)) return CreateLogAxisData(axis, *min_value, *max_value, values);
    if (Exists(axis)) {
        double axis_min = 0.0;
        double axis_max = 0.0;
        axis_frame[axis]->CalcMxMinNumStrObj(&axis_min, &axis_max);
        // Each bound that the existing labels already cover takes the existing value. With an axis
        // of 0 to 100 and data of 10 to 120, the range becomes 0 to 120 and the labels are
        // recomputed.
        const bool low_inside = axis_min <= *min_value;
        const bool high_inside = axis_max >= *max_value;
        if (low_inside) *min_value = axis_min;
        if (high_inside) *max_value = axis_max;
        if (low_inside && high_inside) {
            CopyToArrayCls(axis_frame[axis].get(), values);
            return 0;
        }
    }
    double axis_min = 0.0;
    double axis_max = 0.0;
    double step = 0.0;
    int divisions = divnum;
    Determin_Axis_Range(*min_value, *max_value, &axis_min, &axis_max, &step, &divisions);
    CreateAxisArray(axis_min, step, divisions, values);
    return 1;
}

// Grows the tick range to enclosing powers of ten. For example, min 0.03 below a low of 1 gives
// floor(log10 0.03) = -2, so 0.01; max 4500 above a high of 1000 gives ceil(3.65) = 4, so 10000.
// Zero, negative and non-finite values never move a bound. Returns 0 with the current labels when
// nothing changes.
int GraphOnWin::CreateLogAxisData(int axis, double min_value, double max_value,
                                  ArrayCls<double>* values) {
    const double low = axis_tick[axis]->PutMinValue();
    const double high = axis_tick[axis]->PutMaxValue();
    double new_low = low;
    double new_high = high;
    // Only data above 0 has a place; the range grows to the decades round it.
    if (min_value > 0.0 && min_value < low && std::isfinite(min_value)) {
        new_low = std::pow(10.0, std::floor(std::log10(min_value)));
    }
    if (max_value > high && std::isfinite(max_value)) {
        new_high = std::pow(10.0, std::ceil(std::log10(max_value)));
    }
    if (new_low == low && new_high == high) {
        CopyToArrayCls(axis_frame[axis].get(), values);
        return 0;
    }
    const std::vector<double> major = Log_AxisTicks(new_low, new_high).major;
    *values = ArrayCls<double>(static_cast<int>(major.size()), major.data());
    return 1;
}

// Returns a bit mask: 1 when the x axis labels changed and 2 when the y axis labels changed, so 3
// means both.
int GraphOnWin::AddDateAnalysis(GrpDate2D* grp_date, int ux, int uy, int x_divnum, int y_divnum,
                                ArrayCls<double>* x_array, ArrayCls<double>* y_array) {
    double x_min = 0.0;
    double x_max = 0.0;
    double y_min = 0.0;
    double y_max = 0.0;
    CalcDateMaxMin(grp_date, &x_min, &x_max, &y_min, &y_max);
    int changed = 0;
    if (CreateAxisData(ux, &x_min, &x_max, x_divnum, x_array)) changed += 1;
    if (CreateAxisData(uy, &y_min, &y_max, y_divnum, y_array)) changed += 2;
    return changed;
}

// The axis's title direction is used as the label direction. CalcParameters checks that the labels
// fit and yields the scale and frame rectangle; on failure nothing is built. An axis already
// present is replaced, and its tick gets its range and step from the same labels.
int GraphOnWin::AddAxisObject(int axis, tagRECT* view_rect, ArrayCls<double>* values, LONG h_shift,
                              LONG v_shift, int zoom_val) {
    const int direction = kTitleDirection[axis + 1];
    double trans_value = 0.0;
    tagRECT frame_rect;
    if (!AxisFrame::CalcParameters(h_pWnd, axis, direction, values->ArrayNum(), values->PutArray(),
                                   &trans_value, view_rect, view_rect, &frame_rect, 0, 0, 3, 5, 5,
                                   nullptr)) {
        Geometry_Failed();
        return 0;
    }
    tagPOINT start;
    start.x = 5;
    start.y = 5;
    axis_frame[axis] = std::make_unique<AxisFrame>(h_pWnd, axis, direction, values->ArrayNum(),
                                                   values->PutArray(), trans_value, &frame_rect,
                                                   h_shift, v_shift, zoom_val, 0, 0, 3, start);
    double min_value = 0.0;
    double max_value = 0.0;
    double step = 0.0;
    CalcMaxMin_Of_Array(values->PutArray(), values->ArrayNum(), &min_value, &max_value, &step);
    tagRECT tick_rect = AxisTick::FirstAxisTick(view_rect, static_cast<short>(axis), h_pWnd);
    axis_tick[axis] =
        std::make_unique<AxisTick>(h_pWnd, static_cast<short>(axis), min_value, max_value, step,
                                   &tick_rect, h_shift, v_shift, zoom_val, 0);
    return 1;
}

// Stops at the first axis that fails. Axes built before it remain until the caller clears them.
int GraphOnWin::CreateAxisObject(tagRECT* view_rect, ArrayCls<double>* values[4], LONG h_shift,
                                 LONG v_shift, int zoom_val) {
    for (int axis = 0; axis < 4; ++axis) {
        if (!Exists(axis) || values[axis] == nullptr) continue;
        if (!AddAxisObject(axis, view_rect, values[axis], h_shift, v_shift, zoom_val)) return 0;
    }
    return 1;
}

// Clears all four flags and marks only the axes named by the first two elements. Values outside 0
// to 3 are skipped, and the same axis named twice yields a single axis.
void GraphOnWin::SetAxisFlag(const int* axisflag_array) {
    for (int& flag : axis_flag) flag = 0;
    for (int i = 0; i < 2; ++i) {
        if (axisflag_array[i] >= 0 && axisflag_array[i] < 4) axis_flag[axisflag_array[i]] = 1;
    }
}

// Returns an empty title for an axis outside 0 to 3.
const char* GraphOnWin::SetDefAxTitle(int axis) {
    return axis >= 0 && axis < 4 ? kDefaultAxisTitle[axis] : "";
}

// Falls back to the default rectangle while no plot exists.
tagRECT GraphOnWin::PutViewRect() const {
    return graph_view ? graph_view->GetRectOnTwip() : Default_View();
}

// Pushes each side of the plot rectangle out to the outer edge of that axis's label frame, so
// titles are placed beyond the labels. For example, a left frame starting at 500 with the plot's
// left edge at 1200 gives bound.left 500.
tagRECT GraphOnWin::CalForTltFrame(tagRECT graph_rect) const {
    tagRECT bound = graph_rect;
    if (Exists(0)) bound.left = axis_frame[0]->GetLeftOnScrTwip();
    if (Exists(1)) {
        bound.bottom =
            static_cast<LONG>(axis_frame[1]->GetTopOnScrTwip() + axis_frame[1]->GetBoxHeight());
    }
    if (Exists(2)) {
        bound.right =
            static_cast<LONG>(axis_frame[2]->GetLeftOnScrTwip() + axis_frame[2]->GetBoxWidth());
    }
    if (Exists(3)) bound.top = axis_frame[3]->GetTopOnScrTwip();
    return bound;
}

// With flag 1 the result starts from the plot rectangle; otherwise the caller's rectangle is
// adjusted in place. Each existing axis pushes its side outward by the tick length drawn outside
// the plot.
void GraphOnWin::CalcViewTickRect(tagRECT* result, int flag) const {
    if (flag == 1) *result = PutViewRect();
    if (Exists(0)) result->left -= axis_tick[0]->PutOutLng();
    if (Exists(1)) result->bottom += axis_tick[1]->PutOutLng();
    if (Exists(2)) result->right += axis_tick[2]->PutOutLng();
    if (Exists(3)) result->top -= axis_tick[3]->PutOutLng();
}

// Ten pixels in twips, plus the top axis title's height when that title exists, so the graph title
// stays above it.
LONG GraphOnWin::GraphTitleGap() const {
    LONG gap = Pixel_ToTwip(10, h_pWnd, 100, 0);
    if (Exists(3) && title_on_win[4]) gap += static_cast<LONG>(title_on_win[4]->GetBoxHeight());
    return gap;
}

// add_index runs from 1 to 4 and is the axis number plus one; any other value returns 0 without
// building anything. The text is measured with the caller's font or a 12-point default, converted
// to twips and placed outside the label frames. The caller's font is copied onto the title only
// when one was given, and an existing title at that index is replaced.
int GraphOnWin::CreateAxisTitle(int add_index, const char* set_title, LONG h_shift, LONG v_shift,
                                int zoom_val, FontSet* font_set) {
    if (add_index < 1 || add_index > 4) return 0;
    const char* text = set_title != nullptr ? set_title : SetDefAxTitle(add_index - 1);
    FontSet default_font(h_pWnd, 12);
    FontSet* font = font_set != nullptr ? font_set : &default_font;
    const int direction = kTitleDirection[add_index];
    tagPOINT size = TitleOnWin::GetContentsSize(h_pWnd, text, font, direction);
    const LONG width = Pixel_ToTwip(size.x, h_pWnd, 100, 1);
    const LONG height = Pixel_ToTwip(size.y, h_pWnd, 100, 0);
    const tagRECT view = PutViewRect();
    const tagRECT bound = CalForTltFrame(view);
    tagRECT place = TitleOnWin::CalcObjPos(&view, &bound, add_index, width, height, 0);
    title_on_win[add_index] = std::make_unique<TitleOnWin>(
        h_pWnd, text, direction, add_index, place.left, place.top, place.right - place.left,
        place.bottom - place.top, h_shift, v_shift, zoom_val);
    if (font_set != nullptr) {
        title_on_win[add_index]->PutFontSet()->SetLogFont(font_set->PutLogFont());
    }
    return 1;
}

// ax_title is indexed by axis number, and a null entry gets the default title. Titles of axes that
// do not exist are removed.
void GraphOnWin::SetAxisTitle(const char* const* ax_title, LONG h_shift, LONG v_shift, int zoom_val,
                              FontSet* font_set) {
    for (int index = 1; index <= 4; ++index) {
        if (Exists(index - 1)) {
            const char* text = ax_title != nullptr ? ax_title[index - 1] : nullptr;
            CreateAxisTitle(index, text, h_shift, v_shift, zoom_val, font_set);
        } else {
            title_on_win[index].reset();
        }
    }
}

// Places the title above the plot and any top axis, separated by GraphTitleGap; a null text
// returns 0.
int GraphOnWin::CreateGraphTitle(const char* title_lett, LONG h_shift, LONG v_shift, int zoom_val,
                                 FontSet* font_set) {
    if (title_lett == nullptr) return 0;
    FontSet default_font(h_pWnd, 12);
    FontSet* font = font_set != nullptr ? font_set : &default_font;
    tagPOINT size = TitleOnWin::GetContentsSize(h_pWnd, title_lett, font, 0);
    const LONG width = Pixel_ToTwip(size.x, h_pWnd, 100, 1);
    const LONG height = Pixel_ToTwip(size.y, h_pWnd, 100, 0);
    const tagRECT view = PutViewRect();
    const tagRECT bound = CalForTltFrame(view);
    tagRECT place = TitleOnWin::CalcObjPos(&view, &bound, 0, width, height, GraphTitleGap());
    title_on_win[0] = std::make_unique<TitleOnWin>(
        h_pWnd, title_lett, 0, 0, place.left, place.top, place.right - place.left,
        place.bottom - place.top, h_shift, v_shift, zoom_val);
    return 1;
}

// Each array the caller left null is replaced by one of n entries, at least 1, owned by made:
// marker kind 0, size 3, and colours that continue numbering after the current elements. With two
// lines already present, new series get default colours 2, 3, and so on. The arrays live only as
// long as made.
void SetDefaultMark(int n, int current, ArrayCls<int>** mrk_kind, ArrayCls<COLORREF>** mrk_color,
                    ArrayCls<int>** mrk_size, DefaultProps* made) {
    const int count = n > 0 ? n : 1;
    if (*mrk_kind == nullptr) {
        made->mrk_kind = std::make_unique<ArrayCls<int>>(count);
        for (int i = 0; i < count; ++i) (*made->mrk_kind)[i] = 0;
        *mrk_kind = made->mrk_kind.get();
    }
    if (*mrk_color == nullptr) {
        made->mrk_color = std::make_unique<ArrayCls<COLORREF>>(count);
        for (int i = 0; i < count; ++i) (*made->mrk_color)[i] = Defalt_Color(current + i);
        *mrk_color = made->mrk_color.get();
    }
    if (*mrk_size == nullptr) {
        made->mrk_size = std::make_unique<ArrayCls<int>>(count);
        for (int i = 0; i < count; ++i) (*made->mrk_size)[i] = 3;
        *mrk_size = made->mrk_size.get();
    }
}

// Fills missing line properties the same way: default colours, solid pen, width 1.
void SetDefaultLnProp(int n, int current, ArrayCls<COLORREF>** data_color,
                      ArrayCls<int>** data_style, ArrayCls<int>** data_size, DefaultProps* made) {
    const int count = n > 0 ? n : 1;
    if (*data_color == nullptr) {
        made->data_color = std::make_unique<ArrayCls<COLORREF>>(count);
        for (int i = 0; i < count; ++i) (*made->data_color)[i] = Defalt_Color(current + i);
        *data_color = made->data_color.get();
    }
    if (*data_style == nullptr) {
        made->data_style = std::make_unique<ArrayCls<int>>(count);
        for (int i = 0; i < count; ++i) (*made->data_style)[i] = PS_SOLID;
        *data_style = made->data_style.get();
    }
    if (*data_size == nullptr) {
        made->data_size = std::make_unique<ArrayCls<int>>(count);
        for (int i = 0; i < count; ++i) (*made->data_size)[i] = 1;
        *data_size = made->data_size.get();
    }
}

// Copies the frame's current label values. The buffer always has at least one entry, so the
// resulting array is never empty.
void CopyToArrayCls(AxisFrame* frame, ArrayCls<double>* values) {
    const int count = frame->PutNumDspObj();
    std::vector<double> labels(static_cast<size_t>(count > 0 ? count : 1));
    frame->PutNumObjDblArray(labels.data());
    *values = ArrayCls<double>(count > 0 ? count : 1, labels.data());
}

// Sets the line colour, pen style and width, and names the line after its series.
void GraphOnWin::AddInfGrpLine(GraphLine* line, COLORREF color, int pen_style, int pen_width,
                               const char* name) {
    line->ColorInfo()->SetRGBdata(color);
    line->LineInfo()->SetPenStyle(static_cast<unsigned>(pen_style));
    line->LineInfo()->SetPenSize(pen_width);
    line->SetDateTitle(name);
}

// Sets the marker colour, kind and radius, and gives the same series name again.
void GraphOnWin::AddInfGrpMark(GraphLine* line, COLORREF color, int marker_kind, int radius,
                               const char* name) {
    line->ColorInfo()->SetRGBPntdata(color);
    line->LineInfo()->SetMarker(marker_kind);
    line->LineInfo()->SetPenRadius(radius);
    line->SetDateTitle(name);
}

// All new lines share one origin and one pair of scale factors. current is the element count
// before appending, so default colours continue from the lines already shown.
void GraphOnWin::AddNewGrpDate(GrpDate2D* target_date, PointDbl start_point, PointDbl trfc_point,
                               ArrayCls<int>* mrk_kind, ArrayCls<COLORREF>* data_color,
                               ArrayCls<int>* data_style, ArrayCls<int>* data_size,
                               ArrayCls<COLORREF>* mrk_color, ArrayCls<int>* mrk_size,
                               int x_axisnum, int y_axisnum) {
    const int n = target_date->ArrayNum();
    const int current = graph_view->PutElementNum();
    DefaultProps made;
    SetDefaultMark(n, current, &mrk_kind, &mrk_color, &mrk_size, &made);
    SetDefaultLnProp(n, current, &data_color, &data_style, &data_size, &made);
    for (int i = 0; i < n; ++i) {
        // A caller's array shorter than the data set gives the defaults for the rest.
        const COLORREF default_color = Defalt_Color(current + i);
        // The name is copied before the series is moved, so the pointer handed to the line never
        // depends on the moved-from data. A series without a name stays null.
        const char* kept_name = target_date->PutTheName(i);
        const std::string name_text = kept_name != nullptr ? kept_name : "";
        const char* name = kept_name != nullptr ? name_text.c_str() : nullptr;
        // The caller's data set is made for this call: its points move into the line.
        auto line = std::make_unique<GraphLine>(h_pWnd, std::move((*target_date)[i]), start_point,
                                                trfc_point, nullptr, 1, 0);
        // The plot takes ownership; appended stays valid because it points into the line the plot
        // now holds.
        GraphLine* appended = line.get();
        graph_view->Append(std::move(line));
        AddInfGrpLine(appended, Value_Or<COLORREF>(data_color, i, default_color),
                      Value_Or<int>(data_style, i, PS_SOLID), Value_Or<int>(data_size, i, 1), name);
        AddInfGrpMark(appended, Value_Or<COLORREF>(mrk_color, i, default_color),
                      Value_Or<int>(mrk_kind, i, 0), Value_Or<int>(mrk_size, i, 3), name);
        appended->HoriAxis() = x_axisnum;
        appended->VerAxis() = y_axisnum;
        // On a logarithmic axis the line recomputes its mapped points with the same origin and
        // factors, applied to log coordinates.
        if (LogAxis(x_axisnum) || LogAxis(y_axisnum)) {
            appended->SetLogAxes(LogAxis(x_axisnum), LogAxis(y_axisnum));
            appended->TransDate(start_point, trfc_point);
        }
    }
}

// Returns 0 for null input, a missing plot or an axis number outside 0 to 3. It returns -1 or -2
// when the x or y axis cannot be added, and 1 on success. Axes are updated before the origin and
// scale are read, so the new lines map with the widened axes.
int GraphOnWin::AddGraphLine(GrpDate2D* grp_date, ArrayCls<int>* mrk_kind,
                             ArrayCls<COLORREF>* data_color, ArrayCls<int>* data_style,
                             ArrayCls<int>* data_size, ArrayCls<COLORREF>* mrk_color,
                             ArrayCls<int>* mrk_size, const int* axisflag_array,
                             const char* const* ax_title, int x_divnum, int y_divnum, LONG h_shift,
                             LONG v_shift, FontSet* font_set) {
    if (grp_date == nullptr || axisflag_array == nullptr || !graph_view) return 0;
    const int ux = axisflag_array[0];
    const int uy = axisflag_array[1];
    if (ux < 0 || ux > 3 || uy < 0 || uy > 3) return 0;
    ArrayCls<double> x_array;
    ArrayCls<double> y_array;
    const int changed = AddDateAnalysis(grp_date, ux, uy, x_divnum, y_divnum, &x_array, &y_array);
    struct Side {
        int axis;
        ArrayCls<double>* values;
        bool changed;
        int failure;
    } sides[2] = {{ux, &x_array, (changed & 1) != 0, -1}, {uy, &y_array, (changed & 2) != 0, -2}};
    for (const Side& side : sides) {
        // A missing axis is built from the new labels; its title is taken from ax_title by axis
        // number.
        if (!Exists(side.axis)) {
            const char* title = ax_title != nullptr ? ax_title[side.axis] : nullptr;
            if (AddGraphForNewAxis(side.axis, side.values, h_shift, v_shift, title, font_set) < 0) {
                return side.failure;
            }
        } else if (side.changed) {
            double min_value = 0.0;
            double max_value = 0.0;
            double step = 0.0;
            CalcMaxMin_Of_Array(side.values->PutArray(), side.values->ArrayNum(), &min_value,
                                &max_value, &step);
            // A logarithmic axis keeps its step for when it is linear again.
            if (LogAxis(side.axis)) step = axis_tick[side.axis]->PutDivValue();
            // The tick range changes first, and then the frame relabels and the plot is re-mapped
            // against it.
            axis_tick[side.axis]->SetATValues(min_value, max_value, step);
            ChangeGraphObjForNum(side.axis, side.values, h_shift, v_shift);
        }
    }
    PointDbl origin;
    // When an axis was kept, the copied labels still hold its first and last values, so this
    // origin matches the existing mapping.
    origin.x = Axis_Coordinate(x_array[0], LogAxis(ux));
    origin.y = Axis_Coordinate(y_array[y_array.ArrayNum() - 1], LogAxis(uy));
    PointDbl factors;
    factors.x = axis_frame[ux]->DateScTrns();
    factors.y = axis_frame[uy]->DateScTrns();
    // The element count before appending marks where the new lines begin; ReportUnplaceable
    // receives it.
    const int first_new = graph_view->PutElementNum();
    AddNewGrpDate(grp_date, origin, factors, mrk_kind, data_color, data_style, data_size, mrk_color,
                  mrk_size, ux, uy);
    ReportUnplaceable(first_new);
    if (glist_frame) {
        // The legend's rectangle from before it grew lets KeepLegendInPlot tell whether it was
        // inside the plot.
        const tagRECT before = glist_frame->GetRectOnTwip();
        glist_frame->AddObject(h_shift, v_shift);
        KeepLegendInPlot(before, h_shift, v_shift);
        glist_frame->DrawAllObject();
    }
    graph_view->DrawAllObject();
    sinfo_flag = 1;
    return 1;
}

// Builds the axis against the current plot rectangle and marks it present only after its objects
// exist. Returns -1 when the axis or its title cannot be made.
int GraphOnWin::AddGraphForNewAxis(int axis, ArrayCls<double>* values, LONG h_shift, LONG v_shift,
                                   const char* title, FontSet* font_set) {
    tagRECT view = PutViewRect();
    if (!AddAxisObject(axis, &view, values, h_shift, v_shift, ZoomPercent())) return -1;
    axis_flag[axis] = 1;
    graph_view->SetGridLine(axis_tick[axis].get());
    if (AddAxisTitle(axis, title, h_shift, v_shift, font_set) < 0) return -1;
    if (axis == 3 && title_on_win[0] && title_on_win[4]) {
        // The graph title moves up out of the way of the new top labels and title: to where
        // a graph composed with a top axis would have it, when that is higher.
        const tagRECT graph_title = title_on_win[0]->GetRectOnTwip();
        const tagRECT view = PutViewRect();
        const tagRECT bound = CalForTltFrame(view);
        tagRECT place = title_on_win[0]->CalcOfRectForNewParaSet(&view, &bound, GraphTitleGap());
        if (place.bottom < graph_title.bottom) {
            // overlap is negative here. With a target bottom of 800 and a current bottom of 1000,
            // the title moves up by 200 twips.
            const LONG overlap = place.bottom - graph_title.bottom;
            tagRECT moved = graph_title;
            moved.top += overlap;
            moved.bottom += overlap;
            title_on_win[0]->MoveObjectWithOutMouse(&moved, h_shift, v_shift);
            title_on_win[0]->ForceDraw();
        }
    }
    // Shows the new axis title at once instead of waiting for the next repaint.
    if (title_on_win[axis + 1]) title_on_win[axis + 1]->ForceDraw();
    return 1;
}

// Returns 0 when the axis already has a title, 1 when one is made and -1 when it cannot be made.
int GraphOnWin::AddAxisTitle(int axis, const char* title, LONG h_shift, LONG v_shift,
                             FontSet* font_set) {
    if (title_on_win[axis + 1]) return 0;
    return CreateAxisTitle(axis + 1, title, h_shift, v_shift, ZoomPercent(), font_set) ? 1 : -1;
}

// Recomputes the frame's scale for the tick range, redraws the ticks and refreshes the grid, then
// relabels the frame. Only when relabelling changes the frame are the titles moved and every line
// re-mapped through ChngViewFrame.
int GraphOnWin::ChangeGraphObjForNum(int axis, ArrayCls<double>* values, LONG h_shift,
                                     LONG v_shift) {
    if (!Exists(axis)) return 0;
    tagRECT view = PutViewRect();
    double min_value = axis_tick[axis]->PutMinValue();
    double max_value = axis_tick[axis]->PutMaxValue();
    axis_frame[axis]->CalcDateSctrns(&view, &min_value, &max_value, 1);
    axis_tick[axis]->ReDrawContent(view, h_shift, v_shift);
    graph_view->SetGridLine(axis_tick[axis].get());
    tagRECT tick_rect;
    // The tick rectangle is taken after the ticks are redrawn, so the label frame is laid out
    // against their current length.
    CalcViewTickRect(&tick_rect, 1);
    if (axis_frame[axis]->ChangeNumDate(values->PutArray(), values->ArrayNum(), &view, &tick_rect,
                                        h_shift, v_shift)) {
        ChngObjPosForAFchng(axis, &view, h_shift, v_shift);
        ChngViewFrame(&view, h_shift, v_shift);
    }
    return 1;
}

// Moves the title of the changed axis to its new place. A change to the top axis also moves the
// graph title, because it sits above the top labels.
int GraphOnWin::ChngObjPosForAFchng(int obj_num, tagRECT* view_rect, LONG h_shift, LONG v_shift) {
    if (obj_num < 0 || obj_num > 3) return 0;
    const tagRECT bound = CalForTltFrame(*view_rect);
    if (TitleOnWin* title = title_on_win[obj_num + 1].get()) {
        tagRECT place = title->CalcOfRectForNewParaSet(view_rect, &bound, 0);
        title->MoveObjectWithOutMouse(&place, h_shift, v_shift);
    }
    if (obj_num == 3 && title_on_win[0]) {
        tagRECT place =
            title_on_win[0]->CalcOfRectForNewParaSet(view_rect, &bound, GraphTitleGap());
        title_on_win[0]->MoveObjectWithOutMouse(&place, h_shift, v_shift);
    }
    return 1;
}

// Gathers, for each existing axis, its scale, its origin and whether it is logarithmic; absent
// axes keep zeros. The plot then re-maps all lines with them and redraws.
int GraphOnWin::ChngViewFrame(tagRECT* rect, LONG h_shift, LONG v_shift) {
    if (!graph_view) return 0;
    double factors[4] = {0.0, 0.0, 0.0, 0.0};
    double origins[4] = {0.0, 0.0, 0.0, 0.0};
    bool logs[4] = {false, false, false, false};
    for (int axis = 0; axis < 4; ++axis) {
        if (!Exists(axis)) continue;
        logs[axis] = LogAxis(axis);
        factors[axis] = axis_frame[axis]->DateScTrns();
        // The data value at the plot area's top (vertical axes) or left edge: the first or
        // last label, as a document read back maps its points.
        origins[axis] =
            Horizontal_Axis(axis) ? axis_tick[axis]->PutMinValue() : axis_tick[axis]->PutMaxValue();
        const int count = axis_frame[axis]->PutNumDspObj();
        if (count > 0) {
            std::vector<double> labels(static_cast<size_t>(count));
            axis_frame[axis]->PutNumObjDblArray(labels.data());
            // For example, left labels 0, 25, 50, 75, 100 give origin 100; bottom labels 0, 10, 20
            // give 0. The tick range is used only when the frame has no labels.
            origins[axis] = Horizontal_Axis(axis) ? labels.front() : labels.back();
        }
        origins[axis] = Axis_Coordinate(origins[axis], logs[axis]);
    }
    graph_view->ChngViewFrame(rect, ArrayCls<double>(4, factors), ArrayCls<double>(4, origins),
                              h_shift, v_shift, logs);
    graph_view->DrawAllObject();
    return 1;
}

// Forces every existing title, the graph title included, to draw.
void GraphOnWin::AllTitleShow() {
    for (auto& title : title_on_win) {
        if (title) title->ForceDraw();
    }
}

// Paint order is graph title, then each axis's title, labels and ticks, then the plot, then the
// legend, so the legend is drawn over the plot.
int GraphOnWin::ReDraw(HDC win_dc, unsigned long wr_mode, int the_timer) {
    if (title_on_win[0]) title_on_win[0]->ReDraw(win_dc, wr_mode, the_timer);
    for (int axis = 0; axis < 4; ++axis) {
        if (!Exists(axis)) continue;
        if (title_on_win[axis + 1]) title_on_win[axis + 1]->ReDraw(win_dc, wr_mode, the_timer);
        if (axis_frame[axis]) axis_frame[axis]->ReDraw(win_dc, wr_mode, the_timer);
        if (axis_tick[axis]) axis_tick[axis]->ReDraw(win_dc, wr_mode, the_timer);
    }
    if (graph_view) graph_view->ReDraw(win_dc, wr_mode, the_timer);
    if (glist_frame) glist_frame->ReDraw(win_dc, wr_mode, the_timer);
    // The repaint wiped the band of a drag: put it back.
    if (the_timer == 1 && selectobject != nullptr) selectobject->DrawErase();
    return 1;
}

// Uses the same order as ReDraw, at the given zoom, without the drag band.
int GraphOnWin::WriteImageOfGraph(HDC target_hdc, LONG zoom_val, unsigned long wr_mode) {
    if (title_on_win[0]) title_on_win[0]->WriteImageToDC(target_hdc, zoom_val, wr_mode);
    for (int axis = 0; axis < 4; ++axis) {
        if (!Exists(axis)) continue;
        if (title_on_win[axis + 1]) {
            title_on_win[axis + 1]->WriteImageToDC(target_hdc, zoom_val, wr_mode);
        }
        if (axis_frame[axis]) axis_frame[axis]->WriteImageToDC(target_hdc, zoom_val, wr_mode);
        if (axis_tick[axis]) axis_tick[axis]->WriteImageToDC(target_hdc, zoom_val, wr_mode);
    }
    if (graph_view) graph_view->WriteImageToDC(target_hdc, zoom_val, wr_mode);
    if (glist_frame) glist_frame->WriteImageToDC(target_hdc, zoom_val, wr_mode);
    return 1;
}

// Releases every drawn object, with the legend before the plot as in the destructor. It also
// clears the flags, the selection, the drag state and the source path, and asks the window to
// repaint.
void GraphOnWin::DeleteAllObject() {
    title_on_win[0].reset();
    for (int axis = 0; axis < 4; ++axis) {
        title_on_win[axis + 1].reset();
        axis_frame[axis].reset();
        axis_tick[axis].reset();
        axis_flag[axis] = 0;
    }
    glist_frame.reset();
    graph_view.reset();
    event_obj = nullptr;
    selectobject = nullptr;
    move_flag = 0;
    reference_file.clear();
    sinfo_flag = 0;
    if (h_pWnd != nullptr) h_pWnd->InvalidateRect(nullptr, true);
}

// Returns -1 with nothing selected. A legend selection is refined by the part selected inside it:
// a line sample reports the legend-line kind and a title reports the series-name kind. Any other
// selection reports its own type.
int GraphOnWin::GetSelObjectKind() const {
    if (selectobject == nullptr) return -1;
    const int kind = selectobject->ObjectType();
    if (Is_Kind(kind, ElementKind::Legend) && glist_frame) {
        // A selected line sample or series name (a title frame) inside the legend.
        const int part = glist_frame->PutSelObjectKind();
        if (Is_Kind(part, ElementKind::LegendLine)) return Kind_Number(ElementKind::LegendLine);
        if (Is_Kind(part, ElementKind::Title)) return Kind_Number(ElementKind::SeriesName);
    }
    return kind;
}

// Delegates to BaseFrame and always returns 1.
int GraphOnWin::MoveObjectToPoint(tagRECT* new_rect) {
    BaseFrame::MoveObjectToPoint(new_rect);
    return 1;
}

// The second rectangle is ignored.
int GraphOnWin::MoveObjectToPoint2(tagRECT* new_rect, tagRECT*) {
    return MoveObjectToPoint(new_rect);
}

// Passes the request on with the view's scroll shifts. Every property the request does not carry
// is left null, so defaults apply. A null graph returns 0.
int Hand_ToDocument(GraphOnWin* graph, GraphRequest& request, const DocumentView& view) {
    if (graph == nullptr) return 0;
    return graph->AddNewGraphDate(request.data, request.axisflag_array, nullptr, view.shifth,
                                  view.shiftv, request.mrk_kind, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, request.x_divnum, request.y_divnum, request.ax_title,
                                  request.date_title, nullptr, nullptr);
}

// Acts only when the legend sat inside the plot horizontally before growing and now overruns the
// plot's right edge. It moves left by the overrun, but never past the plot's left edge. For
// example, plot 1000..9000 and legend 7000..9600 give an overrun of 600 and room of 6000, so the
// legend moves to 6400..9000. A legend at 1200..9600 moves only 200.
void GraphOnWin::KeepLegendInPlot(const tagRECT& before, LONG h_shift, LONG v_shift) {
    if (!glist_frame || !graph_view) return;
    const tagRECT plot = graph_view->GetRectOnTwip();
    const tagRECT now = glist_frame->GetRectOnTwip();
    const bool was_inside = before.left >= plot.left && before.right <= plot.right;
    if (!was_inside || now.right <= plot.right) return;
    // The arithmetic is done in 64 bits so that subtracting twip coordinates cannot overflow LONG.
    const int64_t room = int64_t(now.left) - plot.left;
    const int64_t shift = std::min<int64_t>(int64_t(now.right) - plot.right, room);
    if (shift <= 0) return;
    tagRECT moved = now;
    moved.left = static_cast<LONG>(now.left - shift);
    moved.right = static_cast<LONG>(now.right - shift);
    glist_frame->MoveObjectWithOutMouse(&moved, h_shift, v_shift);
}
