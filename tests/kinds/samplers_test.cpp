// Sampling of the four kinds: the points handed to the graph, the refused ranges, failed
// evaluations, and one-off evaluation into the formula box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "kinds/graph_handover.h"
#include "kinds/samplers.h"
#include "platform/recording_message_sink.h"
#include "platform/scripted_dialogs.h"

namespace {

// One point as the receiver copied it out of the series, so a test can still compare the points
// after the drawing's own arrays are gone.
struct Point {
    double x;
    double y;
};

// Each test starts with an empty g_mathlist and a receiver that records the latest request.
// `handed_over` counts the requests, while every other field is overwritten by each drawing, so a
// check always reads the most recent one.
class Samplers : public ::testing::Test {
protected:
    void SetUp() override {
        g_mathlist.Clear();
        Set_GraphReceiver([this](GraphRequest& request) {
            ++handed_over;
            title = request.date_title;
            flags = {request.axisflag_array[0], request.axisflag_array[1]};
            // Null axis titles become empty strings, because a std::string cannot be built from a
            // null pointer.
            axis_titles = {request.ax_title[0] ? request.ax_title[0] : "",
                           request.ax_title[1] ? request.ax_title[1] : ""};
            // 99 stands for "no marker kinds in the request", which keeps it apart from the -1
            // that implicit drawings send.
            marker_kind = request.mrk_kind ? (*request.mrk_kind)[0] : 99;
            divisions = {request.x_divnum, request.y_divnum};
            points.clear();
            // Only the first series is read, since every test here draws one formula per request.
            PointArray& series = (*request.data)[0];
            name = series.PutTheName() ? series.PutTheName() : "";
            for (int i = 0; i < series.ArrayNum(); ++i) {
                points.push_back({series[i].x, series[i].y});
            }
            return 1;
        });
    }
    // The receiver captures `this`, so it is removed before the fixture dies. The progress hook
    // and the sampling mode are not reset here, so the tests that change them restore them
    // themselves.
    void TearDown() override {
        Set_GraphReceiver(nullptr);
        g_mathlist.Clear();
    }

    // The name is copied into a writable 256-byte buffer because registration takes `char*`. Range
    // and steps are passed by pointer to copies, so the caller's literals are never touched. It
    // uses EXPECT and not ASSERT because gtest's ASSERT only works in functions returning void.
    MathForm* Explicit(const char* formula, const char* var, double min_value, double max_value,
                       int steps) {
        char name[256];
        std::snprintf(name, sizeof name, "%s", var);
        EXPECT_EQ(FnReg_Explicit(formula, name, &min_value, &max_value, &steps), 1);
        // The form just registered is taken to be the last one appended to g_mathlist.
        return g_mathlist[g_mathlist.PutElementNum() - 1];
    }

    // Works like Explicit, but with a second name buffer and a range and division count for each
    // of the two variables.
    MathForm* Implicit(const char* formula, const char* var, double min_x, double max_x, int nx,
                       const char* dpnd, double min_y, double max_y, int ny) {
        char name[256];
        char dpnd_name[256];
        std::snprintf(name, sizeof name, "%s", var);
        std::snprintf(dpnd_name, sizeof dpnd_name, "%s", dpnd);
        EXPECT_EQ(
            FnReg_Inplicit(formula, name, &min_x, &max_x, &nx, dpnd_name, &min_y, &max_y, &ny), 1);
        return g_mathlist[g_mathlist.PutElementNum() - 1];
    }

    // With the default tolerance of 0, EXPECT_NEAR demands exact equality. The size is checked
    // with ASSERT so that the indexing below stays in range.
    void Expect_Points(const std::vector<Point>& expected, double tolerance = 0.0) {
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(points[i].x, expected[i].x, tolerance) << "point " << i;
            EXPECT_NEAR(points[i].y, expected[i].y, tolerance) << "point " << i;
        }
    }

    // Collects the message boxes. Lines() joins caption and text as "caption: text", as the
    // caption check at 633 and the full lines at 520 show together.
    RecordingMessageSink boxes;
    int handed_over = 0;
    std::string title;
    std::string name;
    std::vector<int> flags;
    std::vector<std::string> axis_titles;
    std::vector<int> divisions;
    int marker_kind = 0;
    std::vector<Point> points;
};

TEST_F(Samplers, ExplicitSamplesEndAtTheStoredMaximum) {
    // -1..1 in 4 steps is a step of 0.5, which gives five samples: -1, -0.5, 0, 0.5, 1.
    MathForm* square = Explicit("x^2", "x", -1.0, 1.0, 4);
    ASSERT_EQ(ShowResult_Graph_Expl(nullptr, square, "x^2", g_ufunc_list), 1);
    Expect_Points({{-1, 1}, {-0.5, 0.25}, {0, 0}, {0.5, 0.25}, {1, 1}});
    EXPECT_EQ(name, "x^2");
    EXPECT_EQ(title, "関数グラフ");
    EXPECT_EQ(flags, (std::vector<int>{1, 0}));
    EXPECT_EQ(axis_titles, (std::vector<std::string>{"関数の値", "変数の値"}));
    EXPECT_EQ(divisions, (std::vector<int>{10, 10}));
    EXPECT_EQ(marker_kind, 99);  // no marker kinds: the defaults apply

    // 0 ... 6.28 in 100 steps: min + 100 * step misses 6.28 by rounding; the last point does not.
    MathForm* line = Explicit("x", "x", 0.0, 6.28, 100);
    // 6.28/100 = 0.0628, and 100*0.0628 rounds to something other than 6.28. Asserting that shows
    // the last x is the stored maximum and not min + n*step.
    const double step = (6.28 - 0.0) / 100;
    ASSERT_NE(100 * step + 0.0, 6.28);
    ASSERT_EQ(ShowResult_Graph_Expl(nullptr, line, "x", g_ufunc_list), 1);
    ASSERT_EQ(points.size(), 101u);
    EXPECT_EQ(points[100].x, 6.28);
    // Interior samples are exactly i*step + min, bit for bit.
    EXPECT_EQ(points[37].x, 37 * step + 0.0);
}

TEST_F(Samplers, RefusedRangesDrawNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double min_value;
        double max_value;
    } rows[] = {{1, 1}, {2, 1}, {-inf, 1}, {0, inf}, {nan, 1}, {-1e308, 1e308}};
    MathForm* form = Explicit("x+1", "x", 0, 1, 10);
    for (const auto& row : rows) {
        // Overrides the 0..1 range the form was registered with, so all three kinds are tried on
        // the same form.
        form->SetVarRange(row.min_value, row.max_value);
        boxes.Clear();
        EXPECT_EQ(ShowResult_Graph_Expl(nullptr, form, "x+1", g_ufunc_list), 0);
        EXPECT_EQ(ShowResult_Graph_Param(nullptr, form, "x+1", g_ufunc_list), 0);
        EXPECT_EQ(ShowResult_Graph_Polar(nullptr, form, "x+1", g_ufunc_list), 0);
        // One box per refused call: three calls give three boxes.
        ASSERT_EQ(boxes.boxes.size(), 3u) << row.min_value << " " << row.max_value;
        EXPECT_EQ(boxes.Lines()[0], "invalid value: 最小値、最大値が変です");
    }
    EXPECT_EQ(handed_over, 0);
}

// The message says why, for a summation out of bounds; drawn point by point or in blocks.
TEST_F(Samplers, FailedEvaluationAbandonsTheDrawingAndGoesOn) {
    const struct {
        const char* formula;
        const char* message;
    } rows[] = {
        {"x+1", "invalid value: 関数計算中にエラーが発生しました.終了します"},
        {"sigma[n(1,1e12),n]+x",
         "invalid value: sigmaの範囲は-2147483648から2147483647までの数で指定してください"},
        {"x*sigma[n(1,1000000),sigma[m(1,1000000),n*m]]",
         "invalid value: "
         "sigmaの項の数が多すぎます（一回の計算で一億項まで）。\n範囲を狭めてください"},
    };
    for (bool point_by_point : {true, false}) {
        Set_PointByPointSampling(point_by_point);
        for (const auto& row : rows) {
            MathForm* form = Explicit(row.formula, "x", 0, 1, 4);
            ASSERT_NE(form->the_formtop, nullptr);
            // A tree with a missing operand (no formula text makes one) fails to evaluate.
            if (std::string(row.formula) == "x+1") form->the_formtop->right = nullptr;
            boxes.Clear();
            EXPECT_EQ(ShowResult_Graph_Expl(nullptr, form, "f", g_ufunc_list), 0) << row.formula;
            EXPECT_EQ(handed_over, 0);
            EXPECT_EQ(boxes.Lines(), std::vector<std::string>{row.message}) << row.formula;
        }
    }
    // Puts back the block mode that the other tests expect.
    Set_PointByPointSampling(false);
}

TEST_F(Samplers, ParametricAndPolarCurves) {
    char t_name[256] = "t";
    double min_value = 0.0;
    double max_value = 6.28;
    int steps = 4;
    ASSERT_EQ(FnReg_Param("cos(t)", "sin(t)", t_name, &min_value, &max_value, &steps), 1);
    ASSERT_EQ(ShowResult_Graph_Param(nullptr, g_mathlist[0], "x=cos(t):y=sin(t)", g_ufunc_list), 1);
    ASSERT_EQ(points.size(), 5u);
    // With 4 steps the step is 1.57, but the last sample still uses t = 6.28 itself.
    EXPECT_EQ(points[4].x, std::cos(6.28));  // the last sample at t = 6.28 exactly
    EXPECT_EQ(points[4].y, std::sin(6.28));
    EXPECT_EQ(points[1].x, std::cos(1 * (6.28 / 4)));

    char r_name[256] = "t";
    min_value = 0.0;
    max_value = 6.283185307179586;
    steps = 4;
    ASSERT_EQ(FnReg_Polar("2", r_name, &min_value, &max_value, &steps), 1);
    ASSERT_EQ(ShowResult_Graph_Polar(nullptr, g_mathlist[1], "r=2", g_ufunc_list), 1);
    EXPECT_EQ(title, "極座標表示グラフ");
    // The tolerance is needed because cos(pi/2) is about 6e-17 and not 0.
    Expect_Points({{2, 0}, {0, 2}, {-2, 0}, {0, -2}, {2, 0}}, 1e-12);

    char angle[256] = "t";
    min_value = 0.0;
    max_value = 3.14159;
    steps = 2;
    ASSERT_EQ(FnReg_Polar("t", angle, &min_value, &max_value, &steps), 1);
    ASSERT_EQ(ShowResult_Graph_Polar(nullptr, g_mathlist[2], "r=t", g_ufunc_list), 1);
    // Half of 3.14159. With r = t, each point is (t*cos t, t*sin t).
    const double half = 1.570795;
    Expect_Points({{0, 0},
                   {std::cos(half) * half, std::sin(half) * half},
                   {std::cos(3.14159) * 3.14159, std::sin(3.14159) * 3.14159}});
}

TEST_F(Samplers, ImplicitRootsAlongOneVariableBecomeLines) {
    MathForm* exact = Implicit("x-0.5", "x", 0, 1, 4, "y", 0, 1, 4);
    ASSERT_EQ(ShowResult_Graph_Inpl(nullptr, exact, "0=x-0.5", g_ufunc_list), 1);
    // The value is exactly 0 at the grid column x = 0.5, so that column becomes a vertical line of
    // points at every y row.
    Expect_Points({{0.5, 0}, {0.5, 0.25}, {0.5, 0.5}, {0.5, 0.75}, {0.5, 1}});
    EXPECT_EQ(title, "陰関数グラフ");
    EXPECT_EQ(marker_kind, -1);

    MathForm* change = Implicit("x-0.6", "x", 0, 1, 4, "y", 0, 1, 4);
    ASSERT_EQ(ShowResult_Graph_Inpl(nullptr, change, "0=x-0.6", g_ufunc_list), 1);
    ASSERT_EQ(points.size(), 5u);
    // x-0.6 is -0.1 at 0.5 and 0.15 at 0.75. The sign change is placed at the later sample of the
    // pair, 0.75.
    EXPECT_EQ(points[0].x, 0.75);

    // Tiny values of opposite sign: their product underflows to -0, their signs still differ.
    MathForm* tiny = Implicit("(x-0.6)*1e-200", "x", 0, 1, 4, "y", 0, 1, 4);
    ASSERT_EQ(ShowResult_Graph_Inpl(nullptr, tiny, "tiny", g_ufunc_list), 1);
    EXPECT_EQ(points[0].x, 0.75);

    MathForm* horizontal = Implicit("y-0.25", "x", 0, 1, 2, "y", 0, 1, 4);
    ASSERT_EQ(ShowResult_Graph_Inpl(nullptr, horizontal, "0=y-0.25", g_ufunc_list), 1);
    // nx is 2, yet the line has 5 points, one per y division (ny = 4). The line takes the scanned
    // variable's division count.
    Expect_Points({{0, 0.25}, {0.25, 0.25}, {0.5, 0.25}, {0.75, 0.25}, {1, 0.25}});
}

// A step of 0.02 on both axes. Inner rows j = 1..99 each cross the circle twice. The rows y = ±1
// only touch it and are left out.
TEST_F(Samplers, UnitCircleGivesTwoPointsPerInnerRow) {
    MathForm* circle = Implicit("x^2+y^2-1", "x", -1, 1, 100, "y", -1, 1, 100);
    ASSERT_EQ(ShowResult_Graph_Inpl(nullptr, circle, "0=x^2+y^2-1", g_ufunc_list), 1);
    std::map<double, int> per_row;
    for (const Point& p : points) ++per_row[p.y];
    for (int j = 1; j < 100; ++j) {
        // Map keys compare exactly, so each row's y must match the sampler's j*0.02 - 1 bit for
        // bit.
        const double y = j * 0.02 - 1;
        EXPECT_EQ(per_row[y], 2) << "row y=" << y;
    }
    for (const Point& p : points) {
        // Roots sit on grid points, at most one 0.02 step off the circle, well within 0.05.
        EXPECT_LT(std::fabs(p.x * p.x + p.y * p.y - 1), 0.05);
    }
}

TEST_F(Samplers, ImplicitWithoutPointsOrTooLargeAGridDrawsNothing) {
    // x^2+y^2+1 is never below 1, so no sign ever changes.
    MathForm* positive = Implicit("x^2+y^2+1", "x", -1, 1, 10, "y", -1, 1, 10);
    EXPECT_EQ(ShowResult_Graph_Inpl(nullptr, positive, "p", g_ufunc_list), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.Lines()[0], "No Graph: 式を満たす点が一つもありません。");

    // 20000 × 20000 = 4e8 grid points, above the limit of 10^8. Only the caption is checked here.
    MathForm* huge = Implicit("x+y", "x", -1, 1, 20000, "y", -1, 1, 20000);
    boxes.Clear();
    EXPECT_EQ(ShowResult_Graph_Inpl(nullptr, huge, "h", g_ufunc_list), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "invalid value");
    EXPECT_EQ(handed_over, 0);

    // A scan along one variable adds a whole line per root: some 3 200 roots of 100 001
    // points each are refused with the grid's message before a point is stored.
    for (bool along_x : {true, false}) {
        // The zeros of sin(100x) on 0..100 are at kπ/100 for k = 0..3183, so there are about 3184
        // lines of 100001 points, roughly 3.2e8 in all.
        MathForm* lines = along_x ? Implicit("sin(100*x)", "x", 0, 100, 100000, "y", 0, 1, 10)
                                  : Implicit("sin(100*y)", "x", 0, 1, 10, "y", 0, 100, 100000);
        boxes.Clear();
        EXPECT_EQ(ShowResult_Graph_Inpl(nullptr, lines, "l", g_ufunc_list), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(
            boxes.Lines()[0],
            "invalid value: 格子点の数が多すぎます（一億点まで）。\n分割数を減らしてください");
        EXPECT_EQ(handed_over, 0);
    }
}

TEST_F(Samplers, DependentNamedLikeTheIndependentIsDropped) {
    MathForm* same = Implicit("x^2-1", "x", -2, 2, 4, "x", -3, 3, 4);
    // When the dependent name is the same as the independent one, the dependent name is emptied
    // and the independent one is kept.
    EXPECT_STREQ(same->var, "x");
    EXPECT_STREQ(same->vardpnd, "");
}

// The dialog holds just the list the selection is read from and the multiline edit that the
// one-off evaluation writes into.
DialogTemplate Formula_Box() {
    DialogTemplate dialog;
    dialog.name = "BOXES";
    dialog.controls = {{ControlKind::ListBox, IDC_FORMULA_LIST, "", 0, 0, 10, 10},
                       {ControlKind::Edit, IDC_FORMULA_EDIT, "", 0, 0, 10, 10, CS_MULTILINE}};
    return dialog;
}

// Answers 0 to every message, so the dialog does nothing beyond its controls.
INT_PTR Quiet_Proc(DialogControls*, UINT, WPARAM, LPARAM) { return 0; }

TEST_F(Samplers, OneOffEvaluationWritesIntoTheFormulaBox) {
    DialogTemplate dialog = Formula_Box();
    MemoryDialog box(dialog, Quiet_Proc);
    // An empty variable name and range: the value comes from the cell set on the next line, 4 + 1
    // = 5.
    MathForm* plus = Explicit("x+1", "", 0, 0, 100);
    plus->var_array["x"] = 4.0;
    // With nothing selected in the list, 0 is returned and nothing is written. Once a line is
    // selected, the result is 2.
    EXPECT_EQ(ShowResult_Calc_Expl(&box, plus, g_ufunc_list), 0);  // nothing selected
    box.ListBox_AddString(IDC_FORMULA_LIST, "x+1");
    box.ListBox_SetCurSel(IDC_FORMULA_LIST, 0);
    EXPECT_EQ(ShowResult_Calc_Expl(&box, plus, g_ufunc_list), 2);
    EXPECT_EQ(box.GetDlgItemText(IDC_FORMULA_EDIT), "x+1 =5.000000");

    char t_name[256] = "";
    double min_value = 0.0;
    double max_value = 0.0;
    int steps = 100;
    ASSERT_EQ(FnReg_Param("cos(t)", "sin(t)", t_name, &min_value, &max_value, &steps), 1);
    box.ListBox_ResetContent(IDC_FORMULA_LIST);
    box.ListBox_AddString(IDC_FORMULA_LIST, "x=cos(t):y=sin(t)");
    box.ListBox_SetCurSel(IDC_FORMULA_LIST, 0);
    EXPECT_EQ(ShowResult_Calc_Param(&box, g_mathlist[1], g_ufunc_list), 2);
    // The output shows t read as 0, so cos gives 1 and sin gives 0.
    EXPECT_EQ(box.GetDlgItemText(IDC_FORMULA_EDIT), "cos(t) =1.000000 sin(t) =0.000000");

    char r_name[256] = "";
    ASSERT_EQ(FnReg_Polar("2", r_name, &min_value, &max_value, &steps), 1);
    box.ListBox_ResetContent(IDC_FORMULA_LIST);
    box.ListBox_AddString(IDC_FORMULA_LIST, "r=2");
    box.ListBox_SetCurSel(IDC_FORMULA_LIST, 0);
    EXPECT_EQ(ShowResult_Calc_Polar(&box, g_mathlist[2], g_ufunc_list), 2);
    // A radius of 2 at angle 0 gives x = 2, y = 0.
    EXPECT_EQ(box.GetDlgItemText(IDC_FORMULA_EDIT), "r =2.000000 :x=2.000000 :y=0.000000");
}

TEST(AnyNumArray, KeepsOrderAndReportsShortArrays) {
    AnyNumArray list;
    double x[3];
    double y[3];
    // An empty list returns -1.
    EXPECT_EQ(list.PutArrayCont(x, y, 3), -1);
    for (int i = 0; i < 4; ++i) list.Append(ElmDblArray(i, -i));
    EXPECT_EQ(list.num_of_element, 4);
    // Four elements with room for three: the first three are copied in Append order and 0 is
    // returned. A single element with room for three returns 1.
    EXPECT_EQ(list.PutArrayCont(x, y, 3), 0);
    EXPECT_EQ(x[2], 2.0);
    EXPECT_EQ(y[1], -1.0);
    list.AllDelete();
    EXPECT_EQ(list.the_first, nullptr);
    list.Append(ElmDblArray(7, 8));
    EXPECT_EQ(list.PutArrayCont(x, y, 3), 1);
    EXPECT_EQ(x[0], 7.0);
}

}  // namespace

// Long sampling reports its progress: 0 first, 1 last, rising fractions between; a hook that
// answers false abandons the drawing without a message, for each kind of sweep.
TEST_F(Samplers, ProgressIsReportedAndAbandoningDrawsNothing) {
    std::vector<double> heard;
    bool keep_going = true;
    Set_ProgressHook([&](double done) {
        heard.push_back(done);
        // Answers true at 0 and 1 whatever `keep_going` is, so abandoning starts at the first
        // fraction in between.
        return keep_going || done <= 0.0 || done >= 1.0;
    });
    MathForm* line = Explicit("x", "x", 0, 1, 5000);
    ASSERT_EQ(ShowResult_Graph_Expl(nullptr, line, "x", g_ufunc_list), 1);
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard.front(), 0.0);
    EXPECT_EQ(heard.back(), 1.0);
    // Starts at index 2 so that each fraction between the first and the last is compared with the
    // one heard before it.
    for (size_t i = 2; i + 1 < heard.size(); ++i) {
        EXPECT_GT(heard[i], heard[i - 1]);
        EXPECT_LT(heard[i], 1.0);
    }
    EXPECT_EQ(handed_over, 1);

    keep_going = false;
    const auto abandoned = [&](int result) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(heard.back(), 1.0);  // the end is heard whatever the outcome
    };
    // `heard` is only cleared here. Each later check reads the last value, which is pushed by that
    // drawing's own end.
    heard.clear();
    abandoned(ShowResult_Graph_Expl(nullptr, line, "x", g_ufunc_list));
    char t_name[256] = "t";
    double min_value = 0.0, max_value = 1.0;
    int steps = 5000;
    ASSERT_EQ(FnReg_Param("t", "t*t", t_name, &min_value, &max_value, &steps), 1);
    abandoned(ShowResult_Graph_Param(nullptr, g_mathlist[g_mathlist.PutElementNum() - 1], "p",
                                     g_ufunc_list));
    abandoned(ShowResult_Graph_Inpl(nullptr,
                                    Implicit("x^2+y^2-1", "x", -1, 1, 100, "y", -1, 1, 100),
                                    "0=x^2+y^2-1", g_ufunc_list));
    // Roots along x only (x-0.5 with nx = 5000), which is the scan along one variable and not the
    // grid drawn above.
    abandoned(ShowResult_Graph_Inpl(nullptr, Implicit("x-0.5", "x", 0, 1, 5000, "y", 0, 1, 4),
                                    "0=x-0.5", g_ufunc_list));
    // Still only the one drawing from before `keep_going` was cleared.
    EXPECT_EQ(handed_over, 1);  // nothing more reached the graph
    EXPECT_TRUE(boxes.boxes.empty());
    // Needed because the hook captures locals and TearDown does not reset it.
    Set_ProgressHook(nullptr);
}

// A receiver swapped in for a scope that ends by an exception (memory running out while a
// fitted curve is drawn) is taken out again: the next drawing reaches the receiver before it,
// never one that captured the ended scope's locals.
TEST(ScopedGraphReceiver, TheOuterReceiverIsBackHoweverTheScopeEnds) {
    int outer_calls = 0;
    // The outer receiver returns its own rising count: 1 on the first pass, 2 on the second. A
    // receiver left behind by the scope would return the string's length instead.
    Set_GraphReceiver([&outer_calls](GraphRequest&) { return ++outer_calls; });
    for (const bool throws : {false, true}) {
        try {
            std::string name = "a local the inner receiver reads";
            // Destroyed at the end of the try block, and also during unwinding, so the outer
            // receiver is put back in both cases.
            const ScopedGraphReceiver inner(
                [&name](GraphRequest&) { return static_cast<int>(name.size()); });
            if (throws) throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
        }
        // The request is value-initialized, with nothing set, since neither receiver reads it.
        GraphRequest request{};
        EXPECT_EQ(Graph_Receiver()(request), throws ? 2 : 1);
    }
    // The outer receiver captures a local of this test.
    Set_GraphReceiver(nullptr);
}
