// The ticks of a logarithmic axis: where the major and minor ticks go for a few ranges, and
// where a tick frame draws them (evenly per decade).
#include <gtest/gtest.h>

#include <vector>

#include "axes/axis_tick.h"
#include "data/axis_scale.h"
#include "platform/qt/image_window.h"
#include "support/widgets_app.h"

namespace {

struct LogRow {
    double low, high;
    std::vector<double> major, minor;
};

// Worked out by hand: decades labelled, 2 and 5 times them over few decades, decades only
// over many, even round steps within a decade.
const LogRow kRows[] = {
    {1, 1000, {1, 10, 100, 1000}, {2, 5, 20, 50, 200, 500}},
    {0.01, 10, {0.01, 0.1, 1, 10}, {0.02, 0.05, 0.2, 0.5, 2, 5}},
    {1e-5, 1e5, {1e-5, 1e-4, 1e-3, 1e-2, 0.1, 1, 10, 100, 1e3, 1e4, 1e5}, {}},
    {2, 3, {2, 2.2, 2.4, 2.6, 2.8, 3}, {2.1, 2.3, 2.5, 2.7, 2.9}},
};

void Expect_Near(const std::vector<double>& got, const std::vector<double>& want, double low) {
    ASSERT_EQ(got.size(), want.size()) << "range from " << low;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i], want[i], want[i] * 1e-12) << "range from " << low << " tick " << i;
    }
}

TEST(LogTicks, MajorAndMinorTicksOfEachRange) {
    for (const LogRow& row : kRows) {
        const LogTicks ticks = Log_AxisTicks(row.low, row.high);
        Expect_Near(ticks.major, row.major, row.low);
        Expect_Near(ticks.minor, row.minor, row.low);
    }
    // A power of ten is labelled 10^n; a value between them is not.
    int exponent = 0;
    EXPECT_TRUE(Decade_Exponent(1e-5, &exponent));
    EXPECT_EQ(exponent, -5);
    EXPECT_FALSE(Decade_Exponent(2.0, &exponent));

    // The bottom tick frame of 506 pixels (500 along the axis) puts 1, 10, 100, 1000 a third
    // of the axis apart, from 3 pixels in.
    HeadlessWindow window(700, 500);
    tagRECT plot;
    SetRect(&plot, 1500, 1500, 9000, 6000);
    const tagRECT rect = AxisTick::FirstAxisTick(&plot, 1, &window);
    AxisTick tick(&window, 1, 1.0, 1000.0, 100.0, &rect, 0, 0, 100, 0);
    tick.SetLogScale(true);
    tick.ReDrawContent(plot, 0, 0);
    const TickPos* main = tick.PutMainTickPos();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->PutTickNum(), 4);
    const LONG expected[4] = {3, 169, 336, 503};
    for (short i = 0; i < 4; ++i) EXPECT_EQ(main->PutArray(i).x, expected[i]) << i;
}

}  // namespace
