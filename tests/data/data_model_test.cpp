/*
 * Checks the point containers PointArray, PointDate, GrpDate2D and ArrayCls. The tests cover how
 * sizes of zero or below fall back, and where indexes out of range land. They also cover how a
 * name's length is limited, that copies and assignment are deep, and how bounds skip non-finite
 * values and take in error bars. Each test builds its objects locally, so no state passes between
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/array_cls.h"
#include "data/grp_date2d.h"
#include "data/point_array.h"
#include "data/point_date.h"

namespace {
// Shared inputs and expected results for the bound tables below; a NaN expectation is checked with
// std::isnan, since NaN never compares equal.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// A size of 0 or -3 is still expected to give one element: a zero PointArray holds one point at 0
// with no name, and a GrpDate2D of -3 holds one one-point series.
TEST(PointArray, NonPositiveSizesGiveOnePoint) {
    PointArray zero(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(zero.ArrayNum(), 1);
    EXPECT_EQ(zero[0].x, 0.0);
    EXPECT_EQ(zero.PutTheName(), nullptr);
    GrpDate2D set(-3, nullptr);
    EXPECT_EQ(set.ArrayNum(), 1);
    EXPECT_EQ(set[0].ArrayNum(), 1);
}

// Only x is given and y is null, yet every coordinate is expected to be zero, so the data is
// copied only when both arrays are present.
TEST(PointArray, MissingComponentArrayLeavesZeros) {
    const double x[5] = {1, 2, 3, 4, 5};
    PointArray a(5, x, nullptr, "a");
    ASSERT_EQ(a.ArrayNum(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a[i].x, 0.0);
        EXPECT_EQ(a[i].y, 0.0);
    }
    EXPECT_STREQ(a.PutTheName(), "a");
}

TEST(PointArray, OutOfRangeReachesDummyNotData) {
    const double x[2] = {1, 2}, y[2] = {3, 4};
    PointArray a(2, x, y, nullptr);
    // Writes through -1 and through 2, one past the end, must leave indexes 0 and 1 as they were
    // constructed.
    a[-1].SetValue(9, 9);
    a[2].SetValue(8, 8);
    EXPECT_EQ(a[0].x, 1.0);
    EXPECT_EQ(a[1].y, 4.0);
    PointDate d(4);
    d[3].x = 42;
    // For PointDate, both -1 and 4 are expected to read the 42 written at 3, its last index.
    EXPECT_EQ(d[-1].x, 42);
    EXPECT_EQ(d[4].x, 42);
    PointDate ten(0);
    // A size of 0 is expected to give PointDate ten elements, not one.
    EXPECT_EQ(ten.GetArraySize(), 10);
    ArrayCls<int> ints(3, nullptr);
    // ArrayCls built from null is zero-filled; the write at 7 must not reach any of the three
    // elements.
    ints[7] = 5;
    EXPECT_EQ(ints[0] + ints[1] + ints[2], 0);
}

TEST(PointArray, NameLimitCountsFileBytes) {
    PointArray a;
    struct Row {
        std::string name;
        int result;
    } rows[] = {
        {std::string(254, 'n'), 1},
        {std::string(255, 'n'), 0},
        // 127 kanji are 254 bytes in CP932 although 381 in UTF-8.
        [] {
            std::string s;
            for (int i = 0; i < 127; ++i) s += "関";
            return Row{s, 1};
        }(),
        [] {
            std::string s;
            for (int i = 0; i < 128; ++i) s += "関";
            return Row{s, 0};
        }(),
    };
    for (const Row& row : rows) {
        // Each row starts from "old", so a refused name is seen to clear the previous one: the
        // expectation is null, not "old".
        a.SetTheName("old");
        // The size is streamed so a failure shows the UTF-8 byte count of the row's name.
        EXPECT_EQ(a.SetTheName(row.name.c_str()), row.result) << row.name.size();
        if (row.result) {
            EXPECT_EQ(std::string(a.PutTheName()), row.name);
        } else {
            EXPECT_EQ(a.PutTheName(), nullptr);
        }
    }
}

TEST(PointArray, CopiesAreDeepAndSelfAssignmentSafe) {
    const double x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
    PointArray a(3, x, y, "s");
    PointArray b(a);
    b[0].x = 100;
    EXPECT_EQ(a[0].x, 1.0);
    PointArray c;
    c = a;
    c.SetTheName("t");
    EXPECT_EQ(c.ArrayNum(), 3);
    EXPECT_STREQ(a.PutTheName(), "s");
    PointArray& alias = a;
    // Self-assignment through a reference must keep the size, the data and the name.
    a = alias;
    EXPECT_EQ(a.ArrayNum(), 3);
    EXPECT_EQ(a[2].y, 6.0);
    EXPECT_STREQ(a.PutTheName(), "s");

    GrpDate2D set(2, nullptr);
    // Setting index 1 of a two-series set is expected to leave one series, which holds a copy:
    // changing a afterwards does not reach set[0][0].
    set.SetDateArray(1, &a);
    a[0].x = -7;
    EXPECT_EQ(set[0][0].x, 1.0);
    EXPECT_EQ(set.ArrayNum(), 1);
    const GrpDate2D& cset = set;
    // The const index 5 is out of range and is expected to yield a one-point array.
    EXPECT_EQ(cset[5].ArrayNum(), 1);

    ArrayCls<double> v(3, x);
    ArrayCls<double> w(v);
    w[0] = 50;
    EXPECT_EQ(v[0], 1.0);
    ArrayCls<double>& same = v;
    v = same;
    EXPECT_EQ(v[2], 3.0);
    PointDate p(2);
    p[0].x = 3;
    PointDate q(5);
    // Assigning a two-element PointDate to a five-element one resizes it to 2 and copies the
    // values, so the later change to p does not show in q.
    q = p;
    p[0].x = 4;
    EXPECT_EQ(q.GetArraySize(), 2);
    EXPECT_EQ(q[0].x, 3);
}

TEST(PointArray, SettersRefuseBadInputAndResize) {
    const double x[4] = {1, 2, 3, 4}, y[4] = {5, 6, 7, 8};
    PointArray a(2, x, y, "keep");
    // Size 0, or a null x with size 3, is refused with 0 and keeps the two old points. Size 4 then
    // succeeds, keeps the name "keep" and reads y[3] = 8.
    EXPECT_EQ(a.SetDateArray(0, x, y), 0);
    EXPECT_EQ(a.SetDateArray(3, nullptr, y), 0);
    EXPECT_EQ(a.ArrayNum(), 2);
    EXPECT_EQ(a.SetDateArray(4, x, y), 1);
    EXPECT_EQ(a.ArrayNum(), 4);
    EXPECT_EQ(a[3].y, 8.0);
    EXPECT_STREQ(a.PutTheName(), "keep");
    ArrayCls<double> v(2, x);
    EXPECT_EQ(v.SetArray(-1, x), 0);
    EXPECT_EQ(v.SetArray(4, y), 1);
    EXPECT_EQ(v.ArrayNum(), 4);
    EXPECT_EQ(v[3], 8.0);
}

TEST(PointArray, CalcMaxMinSkipsNonFinite) {
    struct Row {
        std::vector<double> x, y;
        double x_min, x_max, y_min, y_max;
    } rows[] = {
        {{1, kNaN, 3}, {5, 7, kInf}, 1, 3, 5, 7},
        {{kNaN, kNaN}, {2, -1}, kNaN, kNaN, -1, 2},
        {{-kInf, 0.0, 4e-320}, {kNaN, kNaN, kNaN}, 0.0, 4e-320, kNaN, kNaN},
        {{kInf, 2, -5, 2}, {-kInf, 1, 1, 9}, -5, 2, 1, 9},
    };
    // Row 3 shows that -inf is skipped while the denormal 4e-320 counts as finite. A column with
    // no finite value, as in rows 2 and 3, yields NaN for both of its bounds.
    for (const Row& r : rows) {
        PointArray a(static_cast<int>(r.x.size()), r.x.data(), r.y.data(), nullptr);
        double v[4];
        a.CalcMaxMin(&v[0], &v[1], &v[2], &v[3]);
        const double want[4] = {r.x_min, r.x_max, r.y_min, r.y_max};
        for (int i = 0; i < 4; ++i) {
            if (std::isnan(want[i])) {
                EXPECT_TRUE(std::isnan(v[i])) << i;
            } else {
                EXPECT_EQ(v[i], want[i]) << i;
            }
        }
    }
    PointArray none(1, nullptr, nullptr, nullptr);
    none[0].x = kNaN;
    double target = 0;
    int index = -5;
    // With no finite x, the search returns 0, sets the target to NaN and leaves the index at its
    // sentinel -5.
    EXPECT_EQ(none.GetFirstMinMaxX(&target, &index), 0);
    EXPECT_TRUE(std::isnan(target));
    EXPECT_EQ(index, -5);
}

// The bounds of a series cover its error bars (the axes show them whole); an error of a gap, a
// NaN error or a negative one (its size counts) is handled as a user expects.
TEST(PointArrayErrors, BoundsCoverTheBars) {
    const double x[] = {1, 2, 3, NAN};
    const double y[] = {2, 4, 5, NAN};  // the last point a gap
    const struct {
        const char* name;
        std::vector<double> dy, dx;
        double x_min, x_max, y_min, y_max;
    } rows[] = {
        {"none", {}, {}, 1, 3, 2, 5},
        {"y errors", {0.5, 0.25, 1}, {}, 1, 3, 1.5, 6},
        {"a NaN and a negative", {NAN, -3, 0}, {}, 1, 3, 1, 7},
        {"a gap's error ignored", {0, 0, 0, 1000}, {}, 1, 3, 2, 5},
        {"x errors", {}, {0.5, 0, 2}, 0.5, 5, 2, 5},
    };
    for (const auto& row : rows) {
        PointArray points(4, x, y);
        std::vector<double> dy = row.dy, dx = row.dx;
        // A given error list is padded with zeros to one per point, while an empty list stays
        // empty, which means no errors of that kind.
        dy.resize(row.dy.empty() ? 0 : 4, 0.0);
        dx.resize(row.dx.empty() ? 0 : 4, 0.0);
        ASSERT_TRUE(points.SetErrors(dy, dx)) << row.name;
        double x_min, x_max, y_min, y_max;
        // Worked case "a NaN and a negative": y=2 with a NaN error stays 2, and y=4 with -3 spans
        // 1 to 7, so the bounds are 1 and 7. In "x errors", x=3 with dx=2 gives a maximum of 5,
        // and x=1 with dx=0.5 gives a minimum of 0.5.
        points.CalcMaxMin(&x_min, &x_max, &y_min, &y_max);
        EXPECT_EQ(x_min, row.x_min) << row.name;
        EXPECT_EQ(x_max, row.x_max) << row.name;
        EXPECT_EQ(y_min, row.y_min) << row.name;
        EXPECT_EQ(y_max, row.y_max) << row.name;
    }
    PointArray points(4, x, y);
    // Two errors for four points are refused, and no errors are kept afterwards.
    EXPECT_FALSE(points.SetErrors({1, 2}, {}));  // not one per point: refused
    EXPECT_FALSE(points.HasErrors());
}
