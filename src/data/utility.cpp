/*
 * Turns a data range into a tidy plot axis, maps values to screen pixels, picks default series
 * colours and runs the Windows file dialogs. Determin_Axis_Range drives the axis path. It widens a
 * single point and divides the range by the wanted count. PreProce_For_Div rounds that step up,
 * using Calc_Power_Expr to split it into mantissa and exponent and Get_Number_of_AnyDigit to keep
 * its leading digits. Get_MaxMin_OnAxis then snaps both ends onto whole steps and counts
 * divisions; ranges near the largest double retry coarser steps, then fall back to Untidy_Range.
 */
#include "data/utility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/choosers.h"
#include "platform/numeric.h"

namespace {

// A whole count kept in a double (a count of steps can exceed 32 bits); never -0.0.
double Whole_Count(double value) { return std::trunc(value) + 0.0; }

// Truncation through single precision, as the decomposition defines it.
double Single_Trunc(double value) {
    // The float cast can round up across a whole number before truncation: a logarithm of
    // 2.99999999996 becomes 3.0, not 2.
    return std::trunc(static_cast<double>(static_cast<float>(value)));
}

}  // namespace

void Get_Sign_of_Value(double value_onaxis, int* sign_value) {
    *sign_value = value_onaxis >= 0.0 ? 1 : -1;
}

// Splits a number into a mantissa in 1 ... 10 that keeps the sign, and a power of ten: 250 gives
// 2.5 and 2, and 0.002 gives 2 and -3.
void Calc_Power_Expr(double given_number, double* log_part, int* mantissa_part) {
    const double a = std::fabs(given_number);
    // Truncation rounds toward zero, so below 1 the exponent comes out one too high: 0.002 has
    // log10 -2.7, truncated to -2, which the check below lowers to -3; 0.5 truncates to 0 and is
    // set to -1 here.
    int e = Trunc_ToInt32(Single_Trunc(std::log10(a)));
    if (a > 0.1 && a < 1.0) e = -1;
    if (e < 0 && std::pow(10.0, e - 1) <= a && a < std::pow(10.0, e)) e = e - 1;
    double m = std::pow(10.0, -e) * a;
    // Catches an exponent one too high after float rounding: 999.9999999 gets e = 3 and m just
    // under 1, corrected to 9.999... and 2.
    if (m < 1.0) {
        m = m * 10.0;
        e = e - 1;
    }
    if (given_number < 0.0) m = -m;
    *log_part = m;
    *mantissa_part = e;
}

// Keeps the first digit_of_number - 1 digits of the mantissa as a value and returns the digit
// after them: mantissa 2.37 with 2 digits gives 2 and 3. The first digit goes through single
// precision, so 9.99999999 yields 10 and a next digit of 0.
void Get_Number_of_AnyDigit(double mantissa_part, double* new_dig_value, int* integer_digit,
                            int digit_of_number) {
    double kept = 0.0;
    double m = mantissa_part;
    double d = Single_Trunc(m);
    for (int i = 0; i <= digit_of_number - 2; ++i) {
        kept = kept + d * std::pow(10.0, -i);
        m = (m - d) * 10.0;
        d = std::trunc(m);
    }
    *new_dig_value = kept;
    *integer_digit = Trunc_ToInt32(d);
}

// Rounds a step up to digit_of_number significant digits and grows even a tidy step. With 2
// digits, a following digit of 0 ... 4 adds half a unit of the first digit and 5 ... 9 a whole
// one: 2.3 becomes 2.5, 2.0 becomes 2.5, 2.7 becomes 3, and 0.047 becomes 0.05.
void PreProce_For_Div(double* first_div, int digit_of_number) {
    double mantissa = 0.0;
    int e = 0;
    Calc_Power_Expr(*first_div, &mantissa, &e);
    double kept = 0.0;
    int next = 0;
    Get_Number_of_AnyDigit(mantissa, &kept, &next, digit_of_number);
    // A mantissa just below ten can round to the digit 10 in single precision: carry it
    // into the exponent so the step stays tidy (1.5 x 10^(e+1), not 10.5 x 10^e).
    if (kept >= 10.0) {
        kept = 1.0;
        next = 0;
        e = e + 1;
    }
    if (next <= 4) {
        *first_div = kept * std::pow(10.0, e) + 5.0 * std::pow(10.0, e - digit_of_number + 1);
    } else {
        *first_div = kept * std::pow(10.0, e) + std::pow(10.0, e - digit_of_number + 2);
    }
}

// Snaps both ends outward onto multiples of div_value and counts the steps between them, by the
// signs of the ends: min 3, max 17, step 5 gives 0 ... 20 in 4; min -3, max 17 gives -5 ... 20 in
// 5; min -17, max -3 gives -20 ... 0 in 4.
void Get_MaxMin_OnAxis(double div_value, double* min_value, double* max_value, int sign_min,
                       int sign_max, int* num_of_div) {
    const double d = div_value;
    double n_start = 0.0;
    double n_end = 0.0;
    double divisions = 0.0;
    if (sign_min > 0) {
        n_start = Whole_Count(*min_value / d);
        *min_value = n_start * d;
        // The upper end moves out a full step even when it already lies on one: max 20 with step 5
        // gives 25.
        n_end = Whole_Count(*max_value / d + 1.0);
        *max_value = n_end * d;
        divisions = n_end - n_start;
    } else if (sign_max > 0) {
        n_start = Whole_Count(std::fabs(*min_value) / d + 1.0);
        *min_value = (0.0 - n_start) * d;
        n_end = Whole_Count(*max_value / d + 1.0);
        *max_value = n_end * d;
        divisions = n_end + n_start;
    } else {
        n_start = Whole_Count(std::fabs(*min_value) / d + 1.0);
        *min_value = (0.0 - n_start) * d;
        n_end = Whole_Count(std::fabs(*max_value) / d);
        *max_value = (0.0 - n_end) * d;
        divisions = n_start - n_end;
    }
    *num_of_div = Trunc_ToInt32(divisions);
}

namespace {

// The data's own range as an axis, for data whose tidy range leaves the doubles: the span
// kept finite (halved ends where even the data's span overflows) and every label made by
// repeated addition of the step finite.
void Untidy_Range(double data_min, double data_max, int wanted, double* min, double* max,
                  double* step, int* divisions) {
    const double half = std::numeric_limits<double>::max() / 2;
    double lo = data_min;
    double hi = data_max;
    if (!std::isfinite(hi - lo)) {
        lo = std::max(lo, -half);
        hi = std::min(hi, half);
    }
    const int n = std::max(wanted, 1);
    // Each end is divided before subtracting, since hi - lo itself can overflow.
    double d = hi / n - lo / n;
    // Adding the step n times can round past the largest double even when n * d fits; each pass
    // shrinks d by one part in 2^40 and tries again, at most eight times.
    for (int shrink = 0; shrink < 8; ++shrink) {
        double last = lo;
        for (int i = 0; i < n; ++i) last += d;
        if (std::isfinite(last)) break;
        d -= d * 0x1p-40;  // far above the rounding of n additions
    }
    *min = lo;
    *max = hi;
    *step = d;
    *divisions = n;
}

}  // namespace

void Determin_Axis_Range(double min_value_onaxis, double max_value_onaxis, double* new_min_on_axis,
                         double* new_max_on_axis, double* dim_of_div, int* num_of_div) {
    double min = min_value_onaxis;
    double max = max_value_onaxis;
    // A single value widens by a tenth of its size each way: 5 becomes 4.5 ... 5.5, while 0 stays
    // 0 ... 0 and is caught below as an empty range.
    if (min == max) {
        const double w = std::fabs(max);
        const double top = std::numeric_limits<double>::max();
        // A point near the largest double widens to the largest double, not beyond.
        const bool point = std::isfinite(max);
        min = min - 0.1 * w;
        max = max + 0.1 * w;
        if (point) {
            min = std::max(min, -top);
            max = std::min(max, top);
        }
    }
    double first_div = (max - min) / *num_of_div;
    // No decomposition exists for an empty, unbounded or undefined range (the logarithm of
    // zero is not finite): such a range becomes -1 ... 1.
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(first_div) ||
        first_div == 0.0) {
        min = -1.0;
        max = 1.0;
        if (*num_of_div < 1) *num_of_div = 1;
        first_div = (max - min) / *num_of_div;
    }
    int sign_min = 0;
    int sign_max = 0;
    Get_Sign_of_Value(min, &sign_min);
    Get_Sign_of_Value(max, &sign_max);
    PreProce_For_Div(&first_div, 2);
    const double data_min = min;
    const double data_max = max;
    const int wanted = *num_of_div;
    Get_MaxMin_OnAxis(first_div, &min, &max, sign_min, sign_max, num_of_div);
    // Data near the largest double: the tidy ends, each a step beyond the data, can leave the
    // doubles, and an axis without a finite span places no label. A coarser tidy step may
    // still fit; else the axis spans the data itself.
    for (int coarser = 0; coarser < 24 && !std::isfinite(max - min); ++coarser) {
        PreProce_For_Div(&first_div, 2);
        min = data_min;
        max = data_max;
        *num_of_div = wanted;
        Get_MaxMin_OnAxis(first_div, &min, &max, sign_min, sign_max, num_of_div);
    }
    if (!std::isfinite(max - min))
        Untidy_Range(data_min, data_max, wanted, &min, &max, &first_div, num_of_div);
    *dim_of_div = first_div;
    *new_min_on_axis = min;
    *new_max_on_axis = max;
}

// Reads target_array[0] before the loop, so the array needs at least one element. The step is the
// spacing of the first two elements only, 0 with fewer than two; the result is 1 in every case.
int CalcMaxMin_Of_Array(const double* target_array, int element_number, double* min_number,
                        double* max_number, double* div_value) {
    *min_number = target_array[0];
    *max_number = target_array[0];
    for (int i = 0; i < element_number; ++i) {
        if (target_array[i] < *min_number) *min_number = target_array[i];
        if (target_array[i] > *max_number) *max_number = target_array[i];
    }
    *div_value = element_number >= 2 ? target_array[1] - target_array[0] : 0.0;
    return 1;
}

// Maps a plot value to a pixel: initial 50, value 3, start 1 and factor 20 give 50 + 2 x 20 = 90,
// truncated toward zero.
LONG ValueTransfer_To_OnScreen(LONG initial_value, double real_value, double standard_start,
                               double trns_fc) {
    return Trunc_ToInt32(initial_value + (real_value - standard_start) * trns_fc);
}

tagPOINT SetArrbPoint(LONG x_pos, LONG y_pos) {
    tagPOINT point;
    point.x = x_pos;
    point.y = y_pos;
    return point;
}

int Is_SpaceArray(const char* target_lett) {
    if (!target_lett) return 1;
    for (const char* p = target_lett; *p; ++p) {
        switch (*p) {
            case ' ':
            case '\t':
            case '\n':
            case '\v':
            case '\f':
            case '\r': break;
            default: return 0;
        }
    }
    return 1;
}

// Colours repeat every seven series; multiples of seven and negative numbers, whose remainder is
// negative, get black.
COLORREF Defalt_Color(int line_num) {
    switch (line_num % 7) {
        case 1: return RGB(255, 0, 0);
        case 2: return RGB(0, 255, 0);
        case 3: return RGB(0, 0, 255);
        case 4: return RGB(255, 255, 0);
        case 5: return RGB(255, 0, 255);
        case 6: return RGB(0, 255, 246);
        default: return RGB(0, 0, 0);
    }
}

namespace {

OPENFILENAMEA File_Request(HWND hdwnd, char* file_fullname, char* file_title,
                           const char* file_filter, const char* def_extn, const char* open_title,
                           int name_size) {
    OPENFILENAMEA ofn;
    ofn.lStructSize = 76;
    ofn.hwndOwner = hdwnd;
    ofn.lpstrFilter = file_filter;
    ofn.nFilterIndex = 0;
    ofn.lpstrFile = file_fullname;
    ofn.nMaxFile = static_cast<DWORD>(name_size);
    ofn.lpstrFileTitle = file_title;
    ofn.nMaxFileTitle = 64;
    ofn.lpstrTitle = open_title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = def_extn;
    return ofn;
}

}  // namespace

int GetOpen_FilePath(HWND hdwnd, char* file_fullname, char* file_title, const char* file_filter,
                     const char* def_extn, const char* open_title, int name_size) {
    OPENFILENAMEA ofn = File_Request(hdwnd, file_fullname, file_title, file_filter, def_extn,
                                     open_title, name_size);
    return GetOpenFileNameA(&ofn);
}

// On success *select_file gets the filter left chosen, numbered from 1 as Windows numbers it; a
// null select_file is skipped.
int Save_FilePath(HWND hdwnd, char* file_fullname, char* file_title, int* select_file,
                  const char* file_filter, const char* def_extn, const char* open_title,
                  int name_size) {
    OPENFILENAMEA ofn = File_Request(hdwnd, file_fullname, file_title, file_filter, def_extn,
                                     open_title, name_size);
    const int result = GetSaveFileNameA(&ofn);
    if (result && select_file) *select_file = static_cast<int>(ofn.nFilterIndex);
    return result;
}

int Save_FilePathWithChoice(HWND hdwnd, char* file_fullname, char* file_title, int* select_file,
                            const char* file_filter, const char* def_extn, const char* open_title,
                            int name_size, const char* choice_label, const char* const* choices,
                            int* choice) {
    OPENFILENAMEA ofn = File_Request(hdwnd, file_fullname, file_title, file_filter, def_extn,
                                     open_title, name_size);
    // A positive *select_file preselects that filter; choice is read and written without a null
    // check, so it must point at a value.
    if (select_file != nullptr && *select_file > 0) {
        ofn.nFilterIndex = static_cast<DWORD>(*select_file);
    }
    ofn.lpstrChoiceLabel = choice_label;
    ofn.lpChoices = choices;
    ofn.nChoice = *choice;
    const int result = GetSaveFileNameA(&ofn);
    if (result && select_file) *select_file = static_cast<int>(ofn.nFilterIndex);
    if (result) *choice = ofn.nChoice;
    return result;
}
