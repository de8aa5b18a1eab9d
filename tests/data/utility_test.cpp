/*
 * Tests the numeric and text helpers and the file dialogs declared in data/utility.h. Axis cases
 * are tables of AxisRow checked one by one by Expect_Axis. The dialog test sets ScriptedChoosers
 * fields before each call, because those fields decide what the chooser answers.
 * RecordingMessageSink collects the message boxes so the test can check the text shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/utility.h"
#include "platform/recording_message_sink.h"
#include "platform/scripted_choosers.h"

namespace {

// Input range and the wanted division count, then the expected axis ends, step and the division
// count written back through the last pointer.
struct AxisRow {
    double min, max;
    int wanted;
    double axis_min, axis_max, step;
    int divisions;
};

// n starts at the wanted count because Determin_Axis_Range reads it through the pointer and
// overwrites it with the count it used. The ends are compared to 1e-9 and the step to 1e-12.
void Expect_Axis(const AxisRow& r) {
    double lo = 0, hi = 0, step = 0;
    int n = r.wanted;
    Determin_Axis_Range(r.min, r.max, &lo, &hi, &step, &n);
    SCOPED_TRACE(testing::Message() << r.min << " .. " << r.max << " / " << r.wanted);
    EXPECT_NEAR(lo, r.axis_min, 1e-9);
    EXPECT_NEAR(hi, r.axis_max, 1e-9);
    EXPECT_NEAR(step, r.step, 1e-12);
    EXPECT_EQ(n, r.divisions);
    // -0.0 == 0.0 is true, so EXPECT_NEAR cannot tell the two apart; signbit together with == 0.0
    // flags only a negative zero.
    EXPECT_FALSE(std::signbit(lo) && lo == 0.0) << "-0 at the minimum";
    EXPECT_FALSE(std::signbit(hi) && hi == 0.0) << "-0 at the maximum";
}

}  // namespace

// In every row the axis span equals divisions times step. For example, 0..1 with 10 wanted gives
// step 0.15, and 7 divisions reach 1.05.
TEST(AxisRange, WorkedResults) {
    const AxisRow rows[] = {
        {0, 10, 5, 0, 12.5, 2.5, 5},  {-1, 1, 10, -1.25, 1.25, 0.25, 10},
        {0, 1, 10, 0, 1.05, 0.15, 7}, {-10, 10, 10, -12.5, 12.5, 2.5, 10},
        {1, 100, 10, 0, 110, 10, 11}, {0.5, 7.3, 10, 0, 7.7, 0.7, 11},
        {-5, -1, 4, -6, 0, 1.5, 4},   {3, 3, 10, 2.665, 3.315, 0.065, 10},
    };
    for (const AxisRow& r : rows) Expect_Axis(r);
}

// A zero-width range at zero, NaN at either end and infinite ends all give the result of the {-1,
// 1, 10} row: -1.25..1.25 in ten steps of 0.25.
TEST(AxisRange, UndefinedRangesBecomeMinusOneToOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const AxisRow rows[] = {
        {0, 0, 10, -1.25, 1.25, 0.25, 10},   {nan, 1, 10, -1.25, 1.25, 0.25, 10},
        {0, nan, 10, -1.25, 1.25, 0.25, 10}, {-inf, inf, 10, -1.25, 1.25, 0.25, 10},
        {1, inf, 10, -1.25, 1.25, 0.25, 10},
    };
    for (const AxisRow& r : rows) Expect_Axis(r);
}

TEST(AxisRange, StepCountsBeyond32Bits) {
    // The step is 0.15; the counts are near 6.7e10 and must not wrap.
    double lo = 0, hi = 0, step = 0;
    // 1e10 / 0.15 is about 6.7e10, far above INT32_MAX (about 2.1e9).
    int n = 10;
    Determin_Axis_Range(1e10, 1e10 + 1, &lo, &hi, &step, &n);
    EXPECT_NEAR(step, 0.15, 1e-12);
    EXPECT_GT(lo, 0.99e10);
    EXPECT_LE(lo, 1e10);
    EXPECT_GE(hi, 1e10 + 1);
    EXPECT_EQ(n, 8);
    // At 1e10 adjacent doubles are about 2e-6 apart, so the span is checked to 1e-3 and not
    // exactly.
    EXPECT_NEAR(hi - lo, n * step, 1e-3);
    // The previous call overwrote n with 8.
    n = 10;
    Determin_Axis_Range(-1e10 - 1, -1e10, &lo, &hi, &step, &n);
    EXPECT_LT(hi, 0.0);
    EXPECT_LE(lo, -1e10 - 1);
    EXPECT_EQ(n, 8);
    EXPECT_NEAR(hi - lo, n * step, 1e-3);
}

TEST(AxisRange, DataNearTheLargestDoubleKeepsAFiniteSpan) {
    // A tidy end a step beyond such data leaves the doubles; the axis must still have a span
    // and finite labels, and cover the data wherever the data's own span is finite.
    const double top = std::numeric_limits<double>::max();
    const struct {
        double min, max;
        bool covers;
    } rows[] = {
        {1, 1.7e308, true}, {-8e307, 8e307, true},    {-1.7e308, -1, true},   {1, top, true},
        {-top, 0, true},    {1.7e308, 1.7e308, true}, {-1e308, 1e308, false}, {-top, top, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.min << " .. " << r.max);
        double lo = 0, hi = 0, step = 0;
        int n = 10;
        Determin_Axis_Range(r.min, r.max, &lo, &hi, &step, &n);
        EXPECT_TRUE(std::isfinite(hi - lo));
        EXPECT_GT(step, 0.0);
        ASSERT_GE(n, 1);
        double label = lo;
        for (int i = 0; i < n; ++i) label += step;  // as the labels are made
        EXPECT_TRUE(std::isfinite(label));
        // Rows not required to cover have a data span that itself overflows (1e308 - -1e308 =
        // 2e308 > DBL_MAX), so only a finite axis span and finite labels are required of them.
        if (r.covers) {
            EXPECT_LE(lo, r.min);
            EXPECT_GE(hi, r.max);
        }
    }
}

TEST(AxisRange, NearZeroEndsAreNeverNegativeZero) {
    // max below one step: the end nearer zero truncates to a count of 0.
    const AxisRow rows[] = {
        {-5, -0.1, 4, -6, 0, 1.5, 4},
        {-0.0, 3, 3, 0, 4.5, 1.5, 3},
    };
    for (const AxisRow& r : rows) Expect_Axis(r);
}

// In every row the tidy step is above the raw one; it is never rounded down.
TEST(AxisRange, StepRounding) {
    struct Row {
        double raw, tidy;
    } rows[] = {
        {1.0, 1.5},
        {0.2, 0.25},
        {0.23, 0.25},
        {0.27, 0.3},
        {9.2, 9.5},
        {9.7, 10},
        {123, 150},
        {0.068, 0.07},
        {0.05, 0.055},
        // Just below a power of ten the leading digit rounds to ten: carried, not 10.5.
        {0.0999999996, 0.15},
        {9.9999999, 15},
        {99.9999999, 150},
    };
    for (const Row& r : rows) {
        double step = r.raw;
        PreProce_For_Div(&step, 2);
        // The tolerance scales with the expected step, so 0.055 and 150 are held to the same
        // relative precision.
        EXPECT_NEAR(step, r.tidy, std::fabs(r.tidy) * 1e-12) << r.raw;
    }
}

// tanh(10) lies just below 1, and the result matches the 0..1 row in WorkedResults.
TEST(AxisRange, TanhOnZeroToTenGetsTidyStep) {
    double lo = 0, hi = 0, step = 0;
    int n = 10;
    Determin_Axis_Range(0.0, std::tanh(10.0), &lo, &hi, &step, &n);
    EXPECT_NEAR(step, 0.15, 1e-12);
    EXPECT_NEAR(hi, 1.05, 1e-12);
    EXPECT_EQ(n, 7);
}

// The sign stays in the mantissa (-0.0042 gives -4.2 and -3), and values down to 1e-300 still give
// exponent -300.
TEST(AxisRange, Decomposition) {
    struct Row {
        double value, mantissa;
        int exponent;
    } rows[] = {
        {123.0, 1.23, 2},    {0.05, 5.0, -2}, {0.1, 1.0, -1},  {0.5, 5.0, -1},
        {-0.0042, -4.2, -3}, {1.0, 1.0, 0},   {9.99, 9.99, 0}, {1e-300, 1.0, -300},
    };
    for (const Row& r : rows) {
        double m = 0;
        int e = 0;
        Calc_Power_Expr(r.value, &m, &e);
        EXPECT_NEAR(m, r.mantissa, 1e-9) << r.value;
        EXPECT_EQ(e, r.exponent) << r.value;
    }
    double kept = 0;
    int next = 0;
    // For 1.25 with 3, the kept value is 1.2 and next reports the following digit, 5.
    Get_Number_of_AnyDigit(1.25, &kept, &next, 3);
    EXPECT_NEAR(kept, 1.2, 1e-12);
    EXPECT_EQ(next, 5);
    Get_Number_of_AnyDigit(9.99999996, &kept, &next, 2);
    EXPECT_EQ(kept, 10.0);  // the single-precision digit the step rounding has to carry
    // Zero counts as positive, and NaN gives -1.
    int sign = 0;
    Get_Sign_of_Value(0.0, &sign);
    EXPECT_EQ(sign, 1);
    Get_Sign_of_Value(std::nan(""), &sign);
    EXPECT_EQ(sign, -1);
}

// Each result matches first + (value - offset) * scale truncated toward zero: 10 + 2 * 10 = 30,
// 100 + 2 * -10 = 80, and -1.5 becomes -1. NaN, infinity and results outside int give INT32_MIN.
// Exactly INT32_MAX (2147483000 + 647) is still returned.
TEST(Utility, ValueTransferAndArrays) {
    EXPECT_EQ(ValueTransfer_To_OnScreen(10, 2.5, 0.5, 10.0), 30);
    EXPECT_EQ(ValueTransfer_To_OnScreen(100, 2.5, 0.5, -10.0), 80);
    EXPECT_EQ(ValueTransfer_To_OnScreen(0, -0.15, 0.0, 10.0), -1);  // toward zero
    EXPECT_EQ(ValueTransfer_To_OnScreen(0, std::nan(""), 0.0, 1.0), INT32_MIN);
    EXPECT_EQ(ValueTransfer_To_OnScreen(0, INFINITY, 0.0, 1.0), INT32_MIN);
    EXPECT_EQ(ValueTransfer_To_OnScreen(0, 3e9, 0.0, 1.0), INT32_MIN);
    EXPECT_EQ(ValueTransfer_To_OnScreen(2147483000, 647, 0.0, 1.0), 2147483647);

    const double values[] = {2, 2.5, -1, 7, 7};
    double lo = 0, hi = 0, div = 0;
    EXPECT_EQ(CalcMaxMin_Of_Array(values, 5, &lo, &hi, &div), 1);
    EXPECT_EQ(lo, -1.0);
    EXPECT_EQ(hi, 7.0);
    // 0.5 matches the smallest nonzero gap between the values (2 to 2.5); the repeated 7 does not
    // make it 0.
    EXPECT_EQ(div, 0.5);

    const tagPOINT p = SetArrbPoint(-3, 4);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 4);
}

// An empty text counts as blank. Of the non-ASCII characters, neither the UTF-8 no-break space nor
// the ideographic space counts.
TEST(Utility, SpaceTexts) {
    EXPECT_EQ(Is_SpaceArray(""), 1);
    EXPECT_EQ(Is_SpaceArray(" \t\n\v\f\r"), 1);
    EXPECT_EQ(Is_SpaceArray("  a  "), 0);
    EXPECT_EQ(Is_SpaceArray("\xc2\xa0"), 0);  // bytes above 0x7f are not blanks
    EXPECT_EQ(Is_SpaceArray("　"), 0);
}

TEST(Utility, DefaultColoursCycleBySeven) {
    const COLORREF table[7] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000,
                               0x00FFFF, 0xFF00FF, 0xF6FF00};
    // 21 indices cover the seven-colour table three times.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(Defalt_Color(i), table[i % 7]) << i;
    // Each negative index checked gives 0.
    EXPECT_EQ(Defalt_Color(-1), 0u);
    EXPECT_EQ(Defalt_Color(-6), 0u);
    EXPECT_EQ(Defalt_Color(-7), 0u);
}

TEST(Utility, FileDialogsGoThroughChoosers) {
    ScriptedChoosers choosers;
    // The filter is a description and its pattern, each ended by a NUL.
    static const char filter[] = "csv files(*.csv)\0*.csv\0";
    char full[MAX_PATH] = "start.csv";
    char title[64] = "";
    int selected = 0;
    choosers.file_path = "/tmp/data/out.csv";
    choosers.filter_index = 1;
    // On confirmation the full path, its last component and the chosen filter index are written
    // back.
    EXPECT_NE(Save_FilePath(nullptr, full, title, &selected, filter, "csv", "save"), 0);
    EXPECT_STREQ(full, "/tmp/data/out.csv");
    EXPECT_STREQ(title, "out.csv");
    EXPECT_EQ(selected, 1);
    ASSERT_EQ(choosers.file_requests.size(), 1u);
    const OPENFILENAMEA& req = choosers.file_requests[0];
    EXPECT_EQ(choosers.initial_file, "start.csv");
    // The sizes passed match the caller's buffers: MAX_PATH (260) and the 64-byte title.
    EXPECT_EQ(req.nMaxFile, 260u);
    EXPECT_EQ(req.nMaxFileTitle, 64u);
    EXPECT_EQ(req.Flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_STREQ(req.lpstrDefExt, "csv");
    EXPECT_STREQ(req.lpstrTitle, "save");
    EXPECT_STREQ(req.lpstrFilter + std::strlen(req.lpstrFilter) + 1, "*.csv");

    // Cancel: the result is 0 and the selection is left alone.
    choosers.confirm = false;
    // Set to 9 so that any write on cancel would show.
    selected = 9;
    EXPECT_EQ(Save_FilePath(nullptr, full, title, &selected, filter, "csv", "save"), 0);
    EXPECT_EQ(selected, 9);
    EXPECT_EQ(GetOpen_FilePath(nullptr, full, title, filter, "csv", "open"), 0);

    // A path longer than the buffer is refused (cut, it would name another file); a long
    // file title is only cut, never overrun.
    choosers.confirm = true;
    // 259 characters plus the terminator fill the 260-byte buffer exactly. The 259-character title
    // fits in 64 bytes only when cut to 63.
    choosers.file_path = "/" + std::string(258, 'p');
    EXPECT_NE(GetOpen_FilePath(nullptr, full, title, filter, "dat", "open"), 0);
    EXPECT_EQ(std::strlen(full), 259u);
    EXPECT_EQ(std::strlen(title), 63u);
    RecordingMessageSink boxes;
    // 260 characters need 261 bytes: the open is refused, full keeps the previous path and exactly
    // one message is recorded.
    choosers.file_path = "/" + std::string(259, 'q');
    EXPECT_EQ(GetOpen_FilePath(nullptr, full, title, filter, "dat", "open"), 0);
    EXPECT_EQ(full, "/" + std::string(258, 'p'));
    EXPECT_EQ(boxes.Lines(), std::vector<std::string>{"file name: ファイル名が長すぎます"});
}
