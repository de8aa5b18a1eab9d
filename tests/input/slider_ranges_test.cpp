// The parameter sliders' ranges: the default a value gets, the notches, and the section a
// document keeps them in, read back whole and refused when damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "input/slider_ranges.h"
#include "kinds/math_form.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SliderRanges, DefaultHoldsTheValue) {
    const struct {
        double value, low, high, step;
    } rows[] = {
        {0.0, -10, 10, 0.1},          {2.0, -10, 10, 0.1},  {-9.99, -10, 10, 0.1},
        {10.0, -100, 100, 1},         {50.0, -100, 100, 1}, {-0.03, -0.1, 0.1, 0.001},
        {1000.0, -10000, 10000, 100}, {kNaN, -10, 10, 0.1}, {kInf, -10, 10, 0.1},
        {1e308, -10, 10, 0.1},        {-0.5, -1, 1, 0.01},
    };
    for (const auto& row : rows) {
        const SliderRange range = Default_SliderRange(row.value);
        EXPECT_DOUBLE_EQ(range.low, row.low) << row.value;
        EXPECT_DOUBLE_EQ(range.high, row.high) << row.value;
        EXPECT_DOUBLE_EQ(range.step, row.step) << row.value;
        EXPECT_TRUE(SliderRange_Valid(range)) << row.value;
    }
}

TEST(SliderRanges, NotchesAndTheirValues) {
    const SliderRange tenth{-10.0, 10.0, 0.1};
    EXPECT_EQ(Slider_Notches(tenth), 200);
    const struct {
        SliderRange range;
        int notch;
        double value;
    } rows
        [] =
            {
                {tenth, 0, -10.0},     {tenth, 103, 0.3},  {tenth, 200, 10.0},
                {tenth, 250, 10.0},    {tenth, -4, -10.0}, {{0, 1, 0.3}, 3, 0.9},
                {{0, 1, 0.3}, 4, 1.0},  // the last notch is short
            };
    for (const auto& row : rows) {
        EXPECT_EQ(Slider_Value(row.range, row.notch), row.value) << row.notch;
        if (row.notch >= 0 && row.notch <= Slider_Notches(row.range)) {
            EXPECT_EQ(Slider_Notch(row.range, row.value), row.notch) << row.value;
        }
    }
    EXPECT_EQ(Slider_Notch(tenth, kNaN), 0);
    EXPECT_EQ(Slider_Notch(tenth, 1e9), 200);
    for (const SliderRange bad :
         {SliderRange{1, 1, 0.1}, SliderRange{2, 1, 0.1}, SliderRange{0, 1, 0},
          SliderRange{0, 1, -0.1}, SliderRange{kNaN, 1, 0.1}, SliderRange{0, kInf, 0.1},
          SliderRange{0, 1, 1e-7}, SliderRange{-1e308, 1e308, 1}}) {
        EXPECT_FALSE(SliderRange_Valid(bad)) << bad.low << " " << bad.high << " " << bad.step;
        EXPECT_EQ(Slider_Notches(bad), 0);
    }
}

class SliderSection : public ::testing::Test {
protected:
    void SetUp() override {
        g_mathlist.Clear();
        Register("a*sin(b*x)");
        Register("c*x");
    }
    void TearDown() override { g_mathlist.Clear(); }
    static void Register(const char* text) {
        char name[256] = "x";
        double low = -1.0, high = 1.0;
        int steps = 10;
        ASSERT_EQ(FnReg_Explicit(text, name, &low, &high, &steps), 1);
    }
};

// Saved sliders read back the same; every shorter piece of them is refused as damaged, and a
// slider of a variable or formula that is not there costs only itself.
TEST_F(SliderSection, ReadsBackWhatWasWritten) {
    MathForm* first = g_mathlist[0];
    MathForm* second = g_mathlist[1];
    EXPECT_EQ(Slider_Parameters(*first), (std::vector<std::string>{"a", "b"}));
    first->sliders["a"] = {-2.0, 3.0, 0.25};
    first->sliders["b"] = {0.5, 8.0, 0.5};
    second->sliders["c"] = {-1.0, 1.0, 0.01};
    const std::string bytes =
        SliderRanges_Bytes([&](const MathForm& form) { return form.id == first->id; });
    const auto kept = first->sliders;
    first->sliders.clear();
    second->sliders.clear();
    EXPECT_EQ(Restore_SliderRanges(bytes), "");
    EXPECT_EQ(first->sliders, kept);
    EXPECT_TRUE(second->sliders.empty());  // not the document's
    for (size_t size = 1; size < bytes.size(); ++size) {
        EXPECT_NE(Restore_SliderRanges(bytes.substr(0, size)), "") << size;
    }
    EXPECT_NE(Restore_SliderRanges(bytes + '\0'), "");

    // The second formula goes: its id names no formula now, and b is not a variable of c*x.
    first->sliders = kept;
    first->sliders["b"].step = 0.0;  // not a range: dropped
    second->sliders["c"] = {-1.0, 1.0, 0.01};
    const std::string damaged = SliderRanges_Bytes(nullptr);
    first->sliders.clear();
    g_mathlist.Remove(1);
    EXPECT_EQ(Restore_SliderRanges(damaged), "\nスライダーの範囲2個を復元できませんでした。");
    EXPECT_EQ(first->sliders.size(), 1u);
    EXPECT_EQ(first->sliders["a"], (SliderRange{-2.0, 3.0, 0.25}));
}

}  // namespace
