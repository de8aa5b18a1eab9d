/*
 * Tick marks along one side of a plot area, held as a movable frame: a strip in twips beside one
 * edge of the plot rectangle (obj_number 0 left, 1 bottom, 2 right, 3 top), with a pixel bitmap
 * that holds the main and sub ticks. The geometry helpers size the strip from the tick lengths.
 * The value operations tidy the range a dialog hands in. Rebuild turns min, max and step, or the
 * decades of a logarithmic axis, into tick endpoints in bitmap pixels and repaints the bitmap.
 * Screen redraws copy that bitmap, while printing converts the stored pixel endpoints to printer
 * dots and draws them again. inpart_lng, the inner part of the strip in pixels, links the frame
 * geometry to tick placement, so CreateNewFrame must run before Rebuild when tick lengths change.
 */
#include "axes/axis_tick.h"

#include <cmath>
#include <string>

#include "axes/axis_tick_dialog.h"
#include "data/axis_scale.h"
#include "data/utility.h"
#include "frames/trans_unit.h"
#include "platform/numeric.h"

namespace {

// The frame reaches this many pixels beyond each end of the axis line.
constexpr LONG END_MARGIN = 3;
// Inner part of a new frame: the default inward main tick (10) plus the margin.
constexpr LONG FIRST_INPART = 13;
// Counts from (max - min) / div allow for the rounding of the division: 6.5 / 0.65 is
// 9.999999999999998 and must count 10.
constexpr double COUNT_TOLERANCE = 1e-9;
// A TickPos holds at most this many ticks (16-bit count).
constexpr double MAX_TICKS = 32766.0;

// Nudges a quotient up by a billionth of its size, so that a count falling just short of a whole
// number through floating division truncates to that whole number.
double With_Tolerance(double quotient) { return quotient + std::fabs(quotient) * COUNT_TOLERANCE; }

LONG Width_Of(const tagRECT& rect) { return rect.right - rect.left; }
LONG Height_Of(const tagRECT& rect) { return rect.bottom - rect.top; }

}  // namespace

// Sub ticks start 5 pixels long and hidden, and obj_type is 3.
AxisTick::AxisTick(HWND h_Wnd, short num_ofobject, double axmin_val, double axmax_val,
                   double axdiv_val, const tagRECT* the_rect, LONG h_shift, LONG v_shift,
                   int zoom_val, int disp_style)
    : MoveFrame(h_Wnd, the_rect->left, the_rect->top, Width_Of(*the_rect), Height_Of(*the_rect),
                h_shift, v_shift, zoom_val, num_ofobject),
      color_info(h_Wnd) {
    obj_number = num_ofobject;
    min_value = axmin_val;
    max_value = axmax_val;
    div_value = axdiv_val;
    tickdsp_style = disp_style;
    sub_tick.line_lngh = 5;
    sub_tick.line_visible = 0;
    obj_type = 3;
    // An empty or inverted rectangle leaves the frame hidden and unusable, with no bitmap and no
    // ticks.
    if (Width_Of(*the_rect) <= 0 || Height_Of(*the_rect) <= 0) {
        show_flag = 0;
        useabl_flag = 0;
        return;
    }
    Rebuild();
}

AxisTick::~AxisTick() = default;

// Brings the bitmap and the tick lists in line with the current box size, values and tick
// settings. The along-axis length used for placement is the bitmap's width or height, end margins
// included.
void AxisTick::Rebuild() {
    const LONG width = BoxPixelWidth();
    const LONG height = BoxPixelHeight();
    // A collapsed box drops the bitmap and both tick lists and marks the frame unusable, so
    // DrawTickVWin and PrintObject draw nothing.
    if (width <= 0 || height <= 0) {
        vir.reset();
        useabl_flag = 0;
        p_main_tickpos.reset();
        p_sub_tickpos.reset();
        return;
    }
    CreateVirWin(width, height);
    useabl_flag = 1;
    // A failed placement empties both lists so that no stale ticks are drawn. With a zero step on
    // a linear axis, no placement is tried and the lists stay as they were.
    if ((log_scale || div_value != 0.0) && CalcTickStartPoint(width, height) == 0) {
        p_main_tickpos.reset();
        p_sub_tickpos.reset();
    }
    DrawTick();
}

// ---------------------------------------------------------------------------------------
// Frame geometry

tagRECT AxisTick::TransRectFrame(short pos_number, LONG ori_top, LONG ori_bottom, LONG ori_width) {
    tagRECT rect;
    // Builds the strip in pixels relative to the plot edge: ori_top is the inner extent (toward
    // the plot), ori_bottom the outer one, and the axis runs from -END_MARGIN to ori_width -
    // END_MARGIN. Example for a bottom axis with ori_width 406, inner 13 and outer 8: left -3, top
    // -13, right 403, bottom 8.
    switch (pos_number) {
        case 0:  // left: outer part to the left, inner part to the right of the edge
            SetRect(&rect, -ori_bottom, -END_MARGIN, ori_top, ori_width - END_MARGIN);
            break;
        case 2:  // right
            SetRect(&rect, -ori_top, -END_MARGIN, ori_bottom, ori_width - END_MARGIN);
            break;
        case 3:  // top: outer part above, inner part below the edge
            SetRect(&rect, -END_MARGIN, -ori_bottom, ori_width - END_MARGIN, ori_top);
            break;
        default:  // bottom
            SetRect(&rect, -END_MARGIN, -ori_top, ori_width - END_MARGIN, ori_bottom);
            break;
    }
    return rect;
}

// Anchors the pixel strip from TransRectFrame in twips at the matching edge of draw_rect. Only the
// strip's across extents are used, converted and added to the edge. The along extents are replaced
// by draw_rect's own ends, widened by END_MARGIN pixels.
void AxisTick::MoveATFrame(tagRECT* draw_rect, tagRECT* target_rect, short pos_number, HWND h_Wnd) {
    // The strip is copied first because target_rect is overwritten in place.
    const tagRECT strip = *target_rect;
    const LONG mx = Pixel_ToTwip(END_MARGIN, h_Wnd, 100, 1);
    const LONG my = Pixel_ToTwip(END_MARGIN, h_Wnd, 100, 2);
    tagRECT& out = *target_rect;
    if (pos_number == 1 || pos_number == 3) {
        const LONG edge = pos_number == 1 ? draw_rect->bottom : draw_rect->top;
        out.left = draw_rect->left - mx;
        out.right = draw_rect->right + mx;
        out.top = edge + Pixel_ToTwip(strip.top, h_Wnd, 100, 2);
        out.bottom = edge + Pixel_ToTwip(strip.bottom, h_Wnd, 100, 2);
    } else {
        const LONG edge = pos_number == 0 ? draw_rect->left : draw_rect->right;
        out.top = draw_rect->top - my;
        out.bottom = draw_rect->bottom + my;
        out.left = edge + Pixel_ToTwip(strip.left, h_Wnd, 100, 1);
        out.right = edge + Pixel_ToTwip(strip.right, h_Wnd, 100, 1);
    }
}

// The default strip for a new frame: FIRST_INPART pixels inward and none outward, along the chosen
// side of draw_rect. It reads no members, so the side and window must be passed in.
tagRECT AxisTick::FirstAxisTick(tagRECT* draw_rect, short pos_number, HWND h_Wnd) {
    const bool horizontal = pos_number == 1 || pos_number == 3;
    const LONG length = horizontal ? Twip_ToPixel(Width_Of(*draw_rect), h_Wnd, 100, 1)
                                   : Twip_ToPixel(Height_Of(*draw_rect), h_Wnd, 100, 2);
    tagRECT rect = TransRectFrame(pos_number, FIRST_INPART, 0, length + 2 * END_MARGIN);
    MoveATFrame(draw_rect, &rect, pos_number, h_Wnd);
    return rect;
}

// Each visible tick set claims its length plus END_MARGIN on its side, where a nonzero line_drct
// means inward, and each side keeps the larger claim. Example: main 10 inward and sub 5 outward
// give inner 13 and outer 8.
void AxisTick::TickExtents(LONG* inner, LONG* outer) const {
    *inner = 0;
    *outer = 0;
    for (const TickProp* prop : {&main_tick, &sub_tick}) {
        if (!prop->line_visible) continue;
        LONG* side = prop->line_drct ? inner : outer;
        const LONG need = prop->line_lngh + END_MARGIN;
        if (need > *side) *side = need;
    }
    // Without visible ticks the frame keeps a thin inner strip so that it can still be
    // selected and set again.
    if (*inner == 0 && *outer == 0) *inner = END_MARGIN;
}

// The strip for the current tick settings and side beside plot_rect, in twips. *inpart receives
// the inner extent in pixels, which is not stored.
tagRECT AxisTick::StartNewFrame(tagRECT plot_rect, LONG* inpart) const {
    LONG inner = 0, outer = 0;
    TickExtents(&inner, &outer);
    const LONG length = Horizontal() ? Twip_ToPixel(Width_Of(plot_rect), h_pWnd, 100, 1)
                                     : Twip_ToPixel(Height_Of(plot_rect), h_pWnd, 100, 2);
    tagRECT rect =
        TransRectFrame(static_cast<short>(obj_number), inner, outer, length + 2 * END_MARGIN);
    MoveATFrame(&plot_rect, &rect, static_cast<short>(obj_number), h_pWnd);
    *inpart = inner;
    return rect;
}

// Also records the inner extent in inpart_lng, which TransPosOnVirWin and OuterPixels depend on.
tagRECT AxisTick::CreateNewFrame(tagRECT plot_rect, LONG* inpart) {
    const tagRECT rect = StartNewFrame(plot_rect, inpart);
    inpart_lng = *inpart;
    return rect;
}

// Setters store the values only; the frame keeps its size until a new frame is created.
void AxisTick::SetMainTick(short lngh, short dirct, int flag, short width) {
    main_tick.line_lngh = lngh;
    main_tick.line_drct = dirct;
    main_tick.line_visible = flag;
    main_tick.line_width = width;
}

void AxisTick::SetSubTick(short lngh, short dirct, int flag, short width) {
    sub_tick.line_lngh = lngh;
    sub_tick.line_drct = dirct;
    sub_tick.line_visible = flag;
    sub_tick.line_width = width;
}

// ---------------------------------------------------------------------------------------
// Values

int AxisTick::SetAxisValue(double* ax_min, double* ax_max, double* ax_div) {
    // Returns 0 and leaves the values alone when they equal the stored ones. Otherwise the decades
    // apply for a logarithmic axis, an automatic range when autoax_flag is set, and whole manual
    // steps in other cases. Each branch returns 1 and writes only through the pointers; the caller
    // stores the results.
    if (*ax_min == min_value && *ax_max == max_value && *ax_div == div_value) return 0;
    if (log_scale) return LogAxisValue(ax_min, ax_max);
    if (autoax_flag) return CalcOnAxisValues(ax_min, ax_max, ax_div);
    return ManuCalcOnAxisValues(ax_min, ax_max, ax_div);
}

// The wanted division count is truncated. A zero, NaN or oversized count leaves the inputs
// unchanged; otherwise Determin_Axis_Range's minimum, maximum and step replace them.
int AxisTick::CalcOnAxisValues(double* ax_min, double* ax_max, double* ax_div) {
    const double wanted = std::trunc((*ax_max - *ax_min) / *ax_div);
    // The dialog refuses steps that give no division or too many; keep the values as they
    // are if one comes here all the same.
    if (!(wanted >= 1.0 && wanted <= MAX_TICKS)) return 1;
    int divisions = static_cast<int>(wanted);
    double new_min = 0.0, new_max = 0.0, new_div = 0.0;
    Determin_Axis_Range(*ax_min, *ax_max, &new_min, &new_max, &new_div, &divisions);
    *ax_min = new_min;
    *ax_max = new_max;
    *ax_div = new_div;
    return 1;
}

// Works only with automatic values and a positive, increasing range; otherwise the inputs stay
// unchanged.
int AxisTick::LogAxisValue(double* ax_min, double* ax_max) const {
    if (!autoax_flag || !(*ax_min > 0.0 && *ax_max > *ax_min)) return 1;
    // Tidy values of a logarithmic axis: the decades round the range (a bound that is a
    // power of ten to the last bits stays).
    const double low = std::floor(std::log10(*ax_min) + COUNT_TOLERANCE);
    const double high = std::ceil(std::log10(*ax_max) - COUNT_TOLERANCE);
    *ax_min = std::pow(10.0, low);
    *ax_max = std::pow(10.0, high > low ? high : low + 1.0);
    return 1;
}

// Keeps the entered minimum and step and moves the maximum onto a whole number of steps from the
// minimum. Example: 0, 7 and step 2 give 3 steps ending at 6, which is short of 7, so the maximum
// becomes 8. A zero step gives an infinite count and changes nothing.
int AxisTick::ManuCalcOnAxisValues(double* ax_min, double* ax_max, double* ax_div) {
    const double n = std::trunc(With_Tolerance((*ax_max - *ax_min) / *ax_div));
    if (!std::isfinite(n)) return 1;
    const double m = *ax_min + n * *ax_div;
    // A maximum within the tolerance of the last whole step stays where it was entered.
    const double slack = std::fabs(*ax_div) * COUNT_TOLERANCE;
    if (m < *ax_max - slack) {
        *ax_max = m + *ax_div;
    } else if (m > *ax_max + slack) {
        *ax_max = m;
    }
    return 1;
}

// Compares the outward extent the dialog's ticks need with the frame's present outer part. The
// need is the longer visible outward tick plus END_MARGIN, or 0 with none. The result is 2 when
// they differ and 3 when they match; inward ticks are not compared. Example: a visible outward
// main tick of 10 needs 13, and an outer part of 13 pixels gives 3.
int AxisTick::IsChangProp(short main_lngth, short main_dir, LONG main_visible, short sub_lngth,
                          short sub_dir, LONG sub_visible) const {
    const LONG main_out = (main_visible && main_dir == 0) ? main_lngth : 0;
    const LONG sub_out = (sub_visible && sub_dir == 0) ? sub_lngth : 0;
    const LONG current = OuterPixels();
    if (main_out == 0 && sub_out == 0) return current != 0 ? 2 : 3;
    const LONG needed = (main_out > sub_out ? main_out : sub_out) + END_MARGIN;
    return needed != current ? 2 : 3;
}

// The bitmap's cross size beyond inpart_lng, in pixels, clamped at zero.
LONG AxisTick::OuterPixels() const {
    const LONG across = Horizontal() ? BoxPixelHeight() : BoxPixelWidth();
    const LONG outer = across - inpart_lng;
    return outer > 0 ? outer : 0;
}

// The same outer part in twips: the box's cross size minus the inner part converted at 100 %,
// truncated to 32 bits.
LONG AxisTick::PutOutLng() const {
    if (Horizontal()) {
        return Trunc_ToInt32(box_height - Pixel_ToTwip(inpart_lng, h_pWnd, 100, 2));
    }
    return Trunc_ToInt32(box_width - Pixel_ToTwip(inpart_lng, h_pWnd, 100, 1));
}

// ---------------------------------------------------------------------------------------
// Tick positions

double AxisTick::CalcOnScrWidth() const {
    // The record's logarithmic styles are never created; a frame holding one is laid out
    // linearly. A logarithmic axis is the flag kept beside the record.
    return std::fabs(Axis_Coordinate(max_value, log_scale) - Axis_Coordinate(min_value, log_scale));
}

LONG AxisTick::ValueToOnScreen(LONG initial_value, double real_value, double standard_start,
                               double trns_fc) const {
    return ValueTransfer_To_OnScreen(initial_value, real_value, standard_start, trns_fc);
}

// Maps an axis-local point to bitmap pixels. *x_pos runs along the axis with the end margin
// already added, and *y_pos runs outward from the plot edge, which lies inpart_lng in from the
// bitmap's inner side. Vertical axes measure along from the bitmap's bottom. Example: bottom
// frame, inpart 13: base (3, 0) maps to (3, 13), and an inward 10-pixel tick end maps to (3, 3).
tagPOINT AxisTick::TransPosOnVirWin(LONG* x_pos, LONG* y_pos) const {
    const int64_t along = *x_pos;
    const int64_t across = int64_t(*y_pos) + inpart_lng;
    const int64_t w = BoxPixelWidth();
    const int64_t h = BoxPixelHeight();
    int64_t x = 0, y = 0;
    switch (obj_number) {
        case 0:
            x = w - across;
            y = h - along;
            break;
        case 2:
            x = across;
            y = h - along;
            break;
        case 3:
            x = along;
            y = h - across;
            break;
        default:
            x = along;
            y = across;
            break;
    }
    tagPOINT point;
    point.x = static_cast<LONG>(x);
    point.y = static_cast<LONG>(y);
    return point;
}

// Tick k sits at k * div_value + offset from the minimum, scaled by factor and shifted by
// END_MARGIN. A GAP_VALUE position is left unshifted so that DrawTicks skips it. Each tick runs
// from the plot edge line_lngh pixels outward, or inward when line_drct is set.
std::unique_ptr<TickPos> AxisTick::MakeTicks(int count, double offset, const TickProp& prop,
                                             double factor) {
    auto ticks = std::make_unique<TickPos>(static_cast<short>(count));
    for (int k = 0; k < count; ++k) {
        LONG along = ValueToOnScreen(0, k * div_value + offset, 0.0, factor);
        if (along != GAP_VALUE) along += END_MARGIN;
        LONG across = 0;
        LONG end = prop.line_drct ? -prop.line_lngh : prop.line_lngh;
        ticks->SetArray(k, TransPosOnVirWin(&along, &across));
        ticks->SetEndArray(k, TransPosOnVirWin(&along, &end));
    }
    return ticks;
}

// As MakeTicks, but each value is placed by its common logarithm, counted from that of min_value,
// which must be positive for finite positions.
std::unique_ptr<TickPos> AxisTick::MakeLogTicks(const std::vector<double>& values,
                                                const TickProp& prop, double factor) const {
    auto ticks = std::make_unique<TickPos>(static_cast<short>(values.size()));
    const double start = std::log10(min_value);
    for (size_t k = 0; k < values.size(); ++k) {
        LONG along = ValueToOnScreen(0, std::log10(values[k]), start, factor);
        if (along != GAP_VALUE) along += END_MARGIN;
        LONG across = 0;
        LONG end = prop.line_drct ? -prop.line_lngh : prop.line_lngh;
        ticks->SetArray(static_cast<int>(k), TransPosOnVirWin(&along, &across));
        ticks->SetEndArray(static_cast<int>(k), TransPosOnVirWin(&along, &end));
    }
    return ticks;
}

// The factor spreads the length less both end margins over the axis span. The call fails with the
// lists untouched when there are no major ticks, the factor is not finite, or a list would exceed
// the 16-bit count of TickPos.
int AxisTick::CalcLogTickPoints(LONG length) {
    const LogTicks ticks = Log_AxisTicks(min_value, max_value);
    const double factor = (length - 2 * END_MARGIN) / CalcOnScrWidth();
    if (ticks.major.empty() || !std::isfinite(factor) || ticks.major.size() > MAX_TICKS ||
        ticks.minor.size() > MAX_TICKS) {
        return 0;
    }
    p_main_tickpos = MakeLogTicks(ticks.major, main_tick, factor);
    p_sub_tickpos = MakeLogTicks(ticks.minor, sub_tick, factor);
    return 1;
}

// Main ticks fall on whole steps from the minimum and sub ticks halfway between them. Example:
// range 10, step 2 and a 406-pixel bitmap give n 5 and s 4, so 6 main ticks at 0 to 10 and 5 sub
// ticks at 1 to 9, at (406 - 6) / 10 = 40 pixels per unit.
int AxisTick::CalcTickStartPoint(LONG new_width, LONG new_height) {
    if (log_scale) return CalcLogTickPoints(Horizontal() ? new_width : new_height);
    if (div_value == 0.0) return 0;
    const double range = max_value - min_value;
    const double n = std::trunc(With_Tolerance(range / div_value));
    const double s = std::trunc(With_Tolerance((range - 0.5 * div_value) / div_value));
    // A range under half a step, NaN counts, or more than MAX_TICKS returns 0 and keeps the old
    // lists.
    if (!(n > 0.0) || !(s >= 0.0) || n > MAX_TICKS || s > MAX_TICKS) return 0;
    const double span = CalcOnScrWidth();
    const LONG length = Horizontal() ? new_width : new_height;
    const double factor = (length - 2 * END_MARGIN) / span;
    if (!std::isfinite(factor)) return 0;
    p_main_tickpos = MakeTicks(static_cast<int>(n) + 1, 0.0, main_tick, factor);
    p_sub_tickpos = MakeTicks(static_cast<int>(s) + 1, 0.5 * div_value, sub_tick, factor);
    return 1;
}

// Hands out the along-axis bitmap coordinate of each main tick's base (x when horizontal, y when
// vertical); the caller owns the array. With no main ticks it returns 0, an empty array and a zero
// count.
int AxisTick::TickPosInfo(std::unique_ptr<LONG[]>* positions, short* count) const {
    positions->reset();
    *count = 0;
    if (!p_main_tickpos || p_main_tickpos->PutTickNum() <= 0) return 0;
    const short n = p_main_tickpos->PutTickNum();
    *positions = std::make_unique<LONG[]>(static_cast<size_t>(n));
    for (short i = 0; i < n; ++i) {
        const tagPOINT point = p_main_tickpos->PutArray(i);
        (*positions)[i] = Horizontal() ? point.x : point.y;
    }
    *count = n;
    return 1;
}

// ---------------------------------------------------------------------------------------
// Drawing

int AxisTick::CreateVirWin(LONG width, LONG height) {
    // The VirWindow is made once and reused; each call sizes its bitmap to the given pixels.
    if (!vir) vir = std::make_unique<VirWindow>();
    return vir->CreateVirWin(h_pWnd, width, height);
}

// Draws one tick set in black. With a printer, the pen width and both endpoints are converted from
// screen pixels to printer dots through win_hdc, and the points are shifted by corner, the frame's
// top-left on the page. Ticks whose base is GAP_VALUE are skipped, and the pen is deselected and
// deleted afterwards.
void AxisTick::DrawTicks(HDC hdc, const TickPos* ticks, const TickProp& prop, HDC win_hdc,
                         HDC printer, tagPOINT corner) const {
    if (!ticks || !prop.line_visible) return;
    int width = prop.line_width;
    if (printer) {
        tagPOINT pen_size;
        pen_size.y = prop.line_width;
        // The width is converted as a vertical distance, using the y part of the conversion.
        width = Trunc_ToInt32(TransDspPxl_ToPrnDot(&pen_size, win_hdc, printer).y);
    }
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    HPEN old_pen = SelectObject(hdc, pen);
    for (short i = 0; i < ticks->PutTickNum(); ++i) {
        tagPOINT from = ticks->PutArray(i);
        tagPOINT to = ticks->PutEndArray(i);
        if (from.x == GAP_VALUE || from.y == GAP_VALUE) continue;
        if (printer) {
            const DPoint p = TransDspPxl_ToPrnDot(&from, win_hdc, printer);
            const DPoint q = TransDspPxl_ToPrnDot(&to, win_hdc, printer);
            from.x = Trunc_ToInt32(corner.x + p.x);
            from.y = Trunc_ToInt32(corner.y + p.y);
            to.x = Trunc_ToInt32(corner.x + q.x);
            to.y = Trunc_ToInt32(corner.y + q.y);
        }
        MoveToEx(hdc, from.x, from.y, nullptr);
        LineTo(hdc, to.x, to.y);
    }
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
}

// Fills the whole bitmap with the paint colour first, so no earlier ticks remain.
void AxisTick::DrawTick() {
    HDC hdc = VirDC();
    if (!hdc) return;
    HBRUSH brush = CreateSolidBrush(color_info.PutRGBPntdata());
    HBRUSH old_brush = SelectObject(hdc, brush);
    const tagPOINT size = vir->PutVirFrame();
    PatBlt(hdc, 0, 0, size.x, size.y, PATCOPY);
    SelectObject(hdc, old_brush);
    DeleteObject(brush);
    DrawTickVWin();
}

void AxisTick::DrawTickVWin() {
    // Ticks go only into a usable bitmap, but the frame rectangle is invalidated in every case.
    if (useabl_flag && VirDC()) {
        DrawTicks(VirDC(), p_main_tickpos.get(), main_tick, nullptr, nullptr, tagPOINT());
        DrawTicks(VirDC(), p_sub_tickpos.get(), sub_tick, nullptr, nullptr, tagPOINT());
    }
    InvalidateRect(h_pWnd, &frm_rect, 1);
}

// Refits the frame to a changed plot rectangle: a new strip from the current tick settings
// (updating inpart_lng), placed with the scroll shifts, then rebuilt. Returns 1 when the frame
// ended up usable.
int AxisTick::ReDrawContent(tagRECT plot_rect, LONG h_shift, LONG v_shift) {
    LONG inpart = 0;
    tagRECT rect = CreateNewFrame(plot_rect, &inpart);
    SetNewMoveFrame(&rect, h_shift, v_shift);
    Rebuild();
    if (update_rgn) InvalidateRgn(h_pWnd, update_rgn, 1);
    return useabl_flag ? 1 : 0;
}

// Returns 0 when the frame stayed in place and 1 when it moved; the bitmap is kept.
int AxisTick::MoveObjectToPoint(tagRECT* new_rect) {
    const tagRECT old = BaseFrame::MoveObjectToPoint(new_rect);
    return EqualRect(&old, new_rect) ? 0 : 1;
}

// When the new twip size differs from the box, the box is resized and rebuilt so the ticks span
// the new length. The 64-bit differences avoid overflow; the result is always 1.
int AxisTick::MoveObjectToPoint2(tagRECT* new_rect, tagRECT* twip_rect) {
    BaseFrame::MoveObjectToPoint(new_rect);
    const double width = static_cast<double>(int64_t(twip_rect->right) - twip_rect->left);
    const double height = static_cast<double>(int64_t(twip_rect->bottom) - twip_rect->top);
    if (width != box_width || height != box_height) {
        SetBoxSize(width, height);
        Rebuild();
    }
    if (update_rgn) InvalidateRgn(h_pWnd, update_rgn, 1);
    return 1;
}

// Screen redraws only copy the prepared bitmap.
int AxisTick::ReDraw(HDC hdc, unsigned long wr_mode, int) {
    return CopyVirWin(hdc, VirDC(), wr_mode);
}

// ---------------------------------------------------------------------------------------
// Printing

tagPOINT AxisTick::CalcAddValToPos(HDC hdc_to_printer) const {
    // The frame's top-left on the printer page, as GetPrntPos places it.
    const tagRECT rect = GetPrntPos(hdc_to_printer);
    tagPOINT corner;
    corner.x = rect.left;
    corner.y = rect.top;
    return corner;
}

// Draws the ticks straight onto the printer instead of copying the bitmap, so the background is
// not printed. The window's DC supplies the screen side of the conversion. Returns 0 for a hidden
// or unusable frame or a null printer DC.
int AxisTick::PrintObject(HDC hdc_to_printer, int) {
    if (!useabl_flag || !show_flag || !hdc_to_printer) return 0;
    HDC win_hdc = GetDC(h_pWnd);
    const tagPOINT corner = CalcAddValToPos(hdc_to_printer);
    DrawTicks(hdc_to_printer, p_main_tickpos.get(), main_tick, win_hdc, hdc_to_printer, corner);
    DrawTicks(hdc_to_printer, p_sub_tickpos.get(), sub_tick, win_hdc, hdc_to_printer, corner);
    if (win_hdc) ReleaseDC(h_pWnd, win_hdc);
    return 1;
}

// Like TickPosInfo, but each main tick base is converted to printer dots and offset by the frame's
// page corner.
int AxisTick::TickPosOnPrnt(HDC hdc_to_printer, std::unique_ptr<LONG[]>* positions,
                            short* count) const {
    positions->reset();
    *count = 0;
    if (!p_main_tickpos || p_main_tickpos->PutTickNum() <= 0 || !hdc_to_printer) return 0;
    HDC win_hdc = GetDC(h_pWnd);
    const tagPOINT corner = CalcAddValToPos(hdc_to_printer);
    const short n = p_main_tickpos->PutTickNum();
    *positions = std::make_unique<LONG[]>(static_cast<size_t>(n));
    for (short i = 0; i < n; ++i) {
        const tagPOINT point = p_main_tickpos->PutArray(i);
        const DPoint dot = TransDspPxl_ToPrnDot(&point, win_hdc, hdc_to_printer);
        (*positions)[i] =
            Horizontal() ? Trunc_ToInt32(corner.x + dot.x) : Trunc_ToInt32(corner.y + dot.y);
    }
    if (win_hdc) ReleaseDC(h_pWnd, win_hdc);
    *count = n;
    return 1;
}

// ---------------------------------------------------------------------------------------
// Dialog

int AxisTick::ShowSetDlg(HINSTANCE p_Inst, double positive_low, double positive_high) {
    // The exchange carries the current values, tick settings and scale flags into the dialog,
    // along with positive_low and positive_high.
    AxisTickExchange x;
    x.positive_low = positive_low;
    x.positive_high = positive_high;
    x.axtick_minval = min_value;
    x.axtick_maxval = max_value;
    x.axtick_divval = div_value;
    x.axcalc_flag = autoax_flag ? 1 : 0;
    x.chkstate_main = main_tick.line_visible ? 1 : 0;
    x.chkstate_sub = sub_tick.line_visible ? 1 : 0;
    x.rdstate_in_m = main_tick.line_drct ? 1 : 0;
    x.rdstate_in_s = sub_tick.line_drct ? 1 : 0;
    x.tickm_lngth = main_tick.line_lngh;
    x.tickm_width = main_tick.line_width;
    x.ticks_lngth = sub_tick.line_lngh;
    x.ticks_width = sub_tick.line_width;
    x.axlog_flag = log_scale ? 1 : 0;
    x.change_flag_tick = static_cast<int>(DialogBoxParamA(
        p_Inst, AxSetDlg_Template(), h_pWnd, ATickDlgProc, reinterpret_cast<LPARAM>(&x)));
    // Anything but a confirmed dialog leaves every setting unchanged.
    if (x.change_flag_tick != 1) return 0;

    autoax_flag = x.axcalc_flag;
    const bool was_log = log_scale;
    // log_scale is set before SetAxisValue so that the values are tidied for the chosen scale.
    log_scale = x.axlog_flag != 0;
    double new_min = x.axtick_minval, new_max = x.axtick_maxval, new_div = x.axtick_divval;
    int outcome = SetAxisValue(&new_min, &new_max, &new_div) != 0 ? 1 : 0;
    if (outcome == 0 && log_scale != was_log) {
        // Only the scale changed: the same range made ready for the new scale.
        if (log_scale) {
            LogAxisValue(&new_min, &new_max);
        } else if (autoax_flag) {
            CalcOnAxisValues(&new_min, &new_max, &new_div);
        }
        outcome = 1;
    }
    // With values and scale unchanged, the outcome comes from IsChangProp (2 or 3). Overall the
    // result is 0 when cancelled, 1 for new values or scale, and 2 or 3 otherwise.
    if (outcome == 0) {
        outcome = IsChangProp(x.tickm_lngth, static_cast<short>(x.rdstate_in_m), x.chkstate_main,
                              x.ticks_lngth, static_cast<short>(x.rdstate_in_s), x.chkstate_sub);
    }
    // Every dialog setting is stored whatever the outcome, but the frame is neither resized nor
    // redrawn here.
    SetATValues(new_min, new_max, new_div);
    SetMainTick(x.tickm_lngth, static_cast<short>(x.rdstate_in_m), x.chkstate_main, x.tickm_width);
    SetSubTick(x.ticks_lngth, static_cast<short>(x.rdstate_in_s), x.chkstate_sub, x.ticks_width);
    sinfo_flag = 1;
    return outcome;
}
