// --sweep: its frames against the pictures and curves --set and OK give, the frame names, and
// the sweep as one undo step; and the sliders' ranges as a document keeps them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_session.h"
#include "cli_run.h"
#include "document/graph_on_win.h"
#include "kinds/math_form.h"
#include "session_run.h"
#include "shell/document_commands.h"
#include "support/temp_dir.h"

namespace {

struct Curve {
    std::vector<PointDbl> points;
    double axes[4][2] = {};
};

// The last series of the document and the range of each axis it has.
Curve Last_Curve(GraphOnWin& graph) {
    Curve curve;
    if (!graph.graph_view) return curve;
    GrpLnLink* lines = graph.graph_view->PutGrpLnLink();
    PointArray* points = lines->Array(static_cast<short>(lines->Count() - 1))->PutPointArray();
    for (int i = 0; i < points->ArrayNum(); ++i) curve.points.push_back((*points)[i]);
    for (int axis = 0; axis < 4; ++axis) {
        if (!graph.axis_tick[axis]) continue;
        curve.axes[axis][0] = graph.axis_tick[axis]->PutMinValue();
        curve.axes[axis][1] = graph.axis_tick[axis]->PutMaxValue();
    }
    return curve;
}

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void Expect_SameCurve(const Curve& got, const Curve& want, const std::string& row) {
    ASSERT_EQ(got.points.size(), want.points.size()) << row;
    for (size_t i = 0; i < got.points.size(); ++i) {
        ASSERT_TRUE(Same(got.points[i].x, want.points[i].x) &&
                    Same(got.points[i].y, want.points[i].y))
            << row << " point " << i;
    }
}

std::string Value_Text(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Frame 0 is the picture --set NAME=A --ok gives, byte for byte; the last frame's curve is the
// one --set and OK draw for its value, NAME = A + k (B - A) / (N - 1), on frame 0's axes. The
// values are chosen so that k (B - A) / (N - 1) rounds: the curve is the formula at the value
// the frame names, not at a neighbour.
TEST(Sweep, FramesAreTheFormulaAtTheirValues) {
    const struct {
        const char* plot;
        const char* name;
        double from, to;
        long frames;
    } rows[] = {
        {"explicit:a*sin(b*x)+b:x(-5,5)[400]", "a", 0.1, 0.7, 4},
        {"explicit:1/(x-c):x(-2,2)[101]", "c", -3.0, 1.0, 3},  // a pole moves across the range
        {"param:x=r*cos(t):y=sin(t):t(0,6)[200]", "r", 2.0, 0.3, 3},
        {"polar:r=1+k*cos(t):t(0,6)[300]", "k", 0.0, 1.7, 5},
        {"implicit:0=x^2+q*y^2-1:x(-2,2)[40]:y(-2,2)[40]", "q", 1.0, 4.0, 2},
    };
    support::TempDir dir("sweep");
    for (const auto& row : rows) {
        const std::string from = Value_Text(row.from);
        const std::string sweep = std::string(row.name) + "=" + from + "," + Value_Text(row.to) +
                                  "," + std::to_string(row.frames);
        Curve swept, first;
        const auto drawn = session_run::Run(
            {"--plot", row.plot, "--sweep", sweep, "--png", dir.Path() + "/f%02d.png"},
            [&](GraphOnWin& graph) { swept = Last_Curve(graph); });
        ASSERT_EQ(drawn.status, 0) << row.plot << ": " << drawn.err;
        ASSERT_FALSE(swept.points.empty()) << row.plot;
        session_run::Run({"--plot", row.plot, "--set", std::string(row.name) + "=" + from, "--ok",
                          "--png", dir.Path() + "/set.png"},
                         [&](GraphOnWin& graph) { first = Last_Curve(graph); });
        EXPECT_EQ(cli_run::Read_File(dir.Path() + "/f00.png"),
                  cli_run::Read_File(dir.Path() + "/set.png"))
            << row.plot;
        const char last_name[] = "/f%02ld.png";
        char name[32];
        std::snprintf(name, sizeof name, last_name, row.frames - 1);
        EXPECT_FALSE(cli_run::Read_File(dir.Path() + name).empty()) << row.plot;
        const long k = row.frames - 1;
        const double last = row.from + static_cast<double>(k) * (row.to - row.from) /
                                           static_cast<double>(row.frames - 1);
        Curve alone;
        session_run::Run(
            {"--plot", row.plot, "--set", std::string(row.name) + "=" + Value_Text(last), "--ok"},
            [&](GraphOnWin& graph) { alone = Last_Curve(graph); });
        Expect_SameCurve(swept, alone, row.plot);
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_EQ(swept.axes[axis][0], first.axes[axis][0]) << row.plot << " axis " << axis;
            EXPECT_EQ(swept.axes[axis][1], first.axes[axis][1]) << row.plot << " axis " << axis;
        }
    }
}

// The whole sweep is one step: 元に戻す gives back the document and the value before it, and
// やり直し the document and value after it.
TEST(Sweep, IsOneUndoStep) {
    support::TempDir dir("sweep-undo");
    std::ostringstream out, err;
    CliSession session(out, err);
    const auto run = [&](const std::string& name, const std::string& argument = "") {
        session.Run(CliAction{name, argument});
    };
    run("--plot", "explicit:a*x^2:x(-1,1)[20]");
    run("--sweep", "a=1,3,3");
    UndoHistory::State before, after, undone, redone;
    ASSERT_TRUE(UndoHistory::Snapshot(&session.Document(), &before));
    const size_t steps = session.Commands().History().Steps();
    run("--png", dir.Path() + "/f%d.png");
    ASSERT_TRUE(UndoHistory::Snapshot(&session.Document(), &after));
    EXPECT_EQ(session.Commands().History().Steps(), steps + 1);
    EXPECT_EQ(session.Commands().History().UndoLabel(), "パラメータの変更");
    EXPECT_EQ(g_mathlist[0]->var_array["a"], 3.0);
    run("--undo");
    ASSERT_TRUE(UndoHistory::Snapshot(&session.Document(), &undone));
    EXPECT_TRUE(undone == before);
    EXPECT_EQ(g_mathlist[0]->var_array["a"], 1.0);
    run("--redo");
    ASSERT_TRUE(UndoHistory::Snapshot(&session.Document(), &redone));
    EXPECT_TRUE(redone == after);
    EXPECT_EQ(g_mathlist[0]->var_array["a"], 3.0);
    EXPECT_EQ(session.Reported(), 0) << err.str();
}

TEST(Sweep, FrameNames) {
    const struct {
        const char* pattern;
        long frame;
        const char* name;  // null: refused
    } rows[] = {
        {"f%d.png", 7, "f7.png"},       {"f%03d.png", 7, "f007.png"},
        {"f%3d.png", 12, "f 12.png"},   {"%d", 123456, "123456"},
        {"f%02d.png", 123, "f123.png"}, {"100%%-%d.svg", 2, "100%-2.svg"},
        {"frame.png", 1, nullptr},      {"f%d-%d.png", 1, nullptr},
        {"f%s.png", 1, nullptr},        {"f%.png", 1, nullptr},
        {"f%123d.png", 1, nullptr},     {"f%", 1, nullptr},
        {"f%%d.png", 1, nullptr},
    };
    for (const auto& row : rows) {
        std::string name;
        EXPECT_EQ(Frame_FileName(row.pattern, row.frame, &name), row.name != nullptr)
            << row.pattern;
        if (row.name != nullptr) {
            EXPECT_EQ(name, row.name) << row.pattern;
        }
    }
}

// A frame that cannot be written ends the sweep there, and the frame is named.
TEST(Sweep, StopsAtTheFirstFrameItCannotWrite) {
    support::TempDir dir("sweep-fail");
    const std::string pattern = dir.Path() + "/missing/f%d.png";
    const auto run = session_run::Run(
        {"--plot", "explicit:a*x:x(-1,1)[10]", "--sweep", "a=0,1,30", "--png", pattern},
        [](GraphOnWin&) {});
    EXPECT_EQ(run.status, 1);
    size_t errors = 0;
    for (size_t at = run.err.find("書き込み"); at != std::string::npos;
         at = run.err.find("書き込み", at + 1)) {
        ++errors;
    }
    EXPECT_EQ(errors, 1u) << run.err;
    EXPECT_NE(run.err.find("frame 0 (" + dir.Path() + "/missing/f0.png)"), std::string::npos)
        << run.err;
}

// A sweep without a picture of numbered frames after it is a wrong command line.
TEST(Sweep, NeedsAPictureOfFrames) {
    const struct {
        std::vector<std::string> args;
        bool ok;
    } rows[] = {
        {{"--sweep", "a=0,1,3", "--png", "f%d.png"}, true},
        {{"--sweep", "a=0,1,3", "--save", "x.dat", "--svg", "f%03d.svg"}, true},
        {{"--sweep", "a=0,1,3"}, false},
        {{"--sweep", "a=0,1,3", "--png", "f.png"}, false},
        {{"--sweep", "a=0,1,3", "--sweep", "a=0,1,3", "--png", "f%d.png"}, false},
        {{"--sweep", "a=0,1,0", "--png", "f%d.png"}, false},
        {{"--sweep", "a=0,nan,3", "--png", "f%d.png"}, false},
        {{"--sweep", "=0,1,3", "--png", "f%d.png"}, false},
        {{"--sweep", "a=0,1", "--png", "f%d.png"}, false},
    };
    for (const auto& row : rows) {
        std::vector<CliAction> actions;
        std::string reason;
        EXPECT_EQ(Parse_CliActions(row.args, &actions, &reason), row.ok)
            << row.args[1] << " " << row.args.back() << ": " << reason;
    }
}

// What is saved opens the same: the sliders' ranges come back with their formula, opening is
// no change, and a range changed afterwards is one to save.
TEST(SliderRanges, KeptByTheDocument) {
    support::TempDir dir("sliders");
    const std::string file = dir.Path() + "/sliders.dat";
    const SliderRange a{-2.0, 3.0, 0.25};
    const SliderRange b{0.5, 8.0, 0.5};
    {
        std::ostringstream out, err;
        CliSession session(out, err);
        session.Run(CliAction{"--plot", "explicit:a*sin(b*x):x(-5,5)[50]"});
        g_mathlist[0]->sliders = {{"a", a}, {"b", b}};
        session.Run(CliAction{"--save", file});
        ASSERT_EQ(session.Reported(), 0) << err.str();
    }
    std::ostringstream out, err;
    CliSession session(out, err);
    session.Run(CliAction{"--open", file});
    ASSERT_EQ(session.Reported(), 0) << err.str();
    ASSERT_EQ(g_mathlist.PutElementNum(), 1);
    EXPECT_EQ(g_mathlist[0]->sliders, (std::map<std::string, SliderRange>{{"a", a}, {"b", b}}));
    EXPECT_EQ(session.Document().RsinfoFlag(), 0);
    g_mathlist[0]->sliders["a"].high = 4.0;
    EXPECT_EQ(session.Document().RsinfoFlag(), 1);
}

}  // namespace
