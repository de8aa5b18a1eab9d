// The analysis actions as plotari-cli prints them: one line per finding in %.17g, the status
// word, the message when a range holds too much, and refusals for formulas it cannot analyse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_session.h"
#include "cli_run.h"
#include "shell/analysis_commands.h"
#include "document/graph_on_win.h"

namespace {

struct Outcome {
    std::string out, err;
    int status;
};

Outcome Run_Actions(const std::vector<std::string>& args) {
    std::vector<CliAction> actions;
    std::string reason;
    EXPECT_TRUE(Parse_CliActions(args, &actions, &reason)) << reason;
    std::ostringstream out, err;
    const int status = Run_CliActions(actions, out, err);
    return {out.str(), err.str(), status};
}

TEST(AnalysisActions, PrintWhatTheContractSays) {
    const struct {
        std::vector<std::string> args;
        const char* out;
        int status;
    } cases[] = {
        {{"--plot", "explicit:x^3-3*x:x(-3,3)", "--roots", "--extrema"},
         "root -1.7320508075688772 certified\nroot 0 certified\nroot 1.7320508075688772 "
         "certified\nmax -1 2 certified\nmin 1 -2 certified\n",
         0},
        {{"--plot", "explicit:x^2-2*x-3:x(-5,5)", "--plot", "explicit:x+1:x(-5,5)", "--select", "0",
          "--intersect", "1"},
         "cross -1 0 certified\ncross 4 5 certified\n",
         0},
        // The entry's place among the formulas the window offers (a polar one is not).
        {{"--plot", "explicit:x^2:x(-1,1)", "--plot", "polar:r=1:t(0,6)", "--plot",
          "explicit:x:x(-1,1)", "--select", "0", "--intersect", "2"},
         "cross 0 0 certified\ncross 1 1 certified\n",
         0},
        {{"--plot", "explicit:x^2:x(-1,1)", "--intersect", "0"}, "interval -1 1 approximate\n", 0},
        {{"--plot", "explicit:x^2:x(-2,2)", "--solve", "1", "--roots"},
         "solution -1 certified\nsolution 1 certified\nroot 0 approximate\n",
         0},
        {{"--plot", "explicit:x^2:x(-2,2)", "--tangent", "1"}, "tangent 2 -1\n", 0},
        {{"--plot", "explicit:x^2-2*x:x(-1,3)", "--variation"},
         "point -1 3 - + end certified\ninterval -1 1 - + certified\n"
         "point 1 -1 0 + min certified\ninterval 1 3 + + certified\n"
         "point 3 3 + + end certified\n",
         0},
        {{"--plot", "explicit:1/x:x(-1,1)", "--integral", "0,1"}, "integral nan inf\n", 1},
        {{"--plot", "explicit:x-x:x(-1,1)", "--roots"}, "interval -1 1 approximate\n", 0},
        {{"--plot", "polar:1:t(0,6)", "--roots"}, "", 1},
        // Curves of other forms: the points of the curve, each formula within its ranges; the
        // tangent of a parametric curve at a parameter value, vertical where x' = 0.
        {{"--plot", "param:x=cos(t):y=sin(t):t(0,6)", "--roots", "--tangent", "0"},
         "root -1 certified\nroot 1 certified\nvertical 1\n",
         0},
        {{"--plot", "param:x=t:y=t^2:t(-2,2)", "--tangent", "1", "--extrema"},
         "tangent 2 -1\nmin 0 0 certified\n",
         0},
        {{"--plot", "implicit:0=x^2+y^2-25:x(-9,9):y(-9,9)", "--plot", "explicit:x+1:x(-9,9)",
          "--select", "0", "--intersect", "1", "--solve", "3"},
         "cross -4 -3 certified\ncross 3 4 certified\nsolution -4 certified\nsolution 4 "
         "certified\n",
         0},
        {{"--plot", "explicit:x^2:x(-1,1)", "--area"}, "", 1},
        {{"--roots"}, "", 1},
        // Numbers below the least normal double are asked as typed.
        {{"--plot", "explicit:x:x(-1,1)", "--solve", "1e-320", "--tangent", "1e-320"},
         "solution 9.9998886718268301e-321 certified\ntangent 1 0\n",
         0},
        // A range wider than the largest double is refused, not searched wrongly.
        {{"--plot", "explicit:x+5:x(-9e307,9e307)", "--roots"}, "", 1},
    };
    for (const auto& c : cases) {
        const Outcome r = Run_Actions(c.args);
        EXPECT_EQ(r.out, c.out) << c.args.back() << "\n" << r.err;
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
    }
    // A width past the largest double is still integrated: exp(-x^2) over it is sqrt(pi).
    const Outcome wide =
        Run_Actions({"--plot", "explicit:exp(-x^2):x(-3,3)", "--integral", "-1e308,1e308"});
    double value = 0.0, bound = 0.0;
    ASSERT_EQ(std::sscanf(wide.out.c_str(), "integral %lf %lf", &value, &bound), 2) << wide.out;
    EXPECT_LE(std::fabs(value - 1.7724538509055160273), bound);
    EXPECT_LT(bound, 1e-9);
    // The cardioid r = 1 + cos t encloses 3 pi / 2.
    const Outcome cardioid =
        Run_Actions({"--plot", "polar:r=1+cos(t):t(0,6.283185307179586)", "--area"});
    ASSERT_EQ(std::sscanf(cardioid.out.c_str(), "area %lf %lf", &value, &bound), 2) << cardioid.out;
    EXPECT_LE(std::fabs(value - 4.7123889803846898577), bound + 1e-15);
    EXPECT_LT(bound, 1e-9);
}

TEST(AnalysisActions, TooManyFindingsStopAtTenThousandWithAMessage) {
    const Outcome r = Run_Actions({"--plot", "explicit:x*sin(1/x):x(-0.1,0.1)", "--roots"});
    size_t lines = 0;
    for (char ch : r.out) lines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 10000u);
    EXPECT_NE(r.err.find("解析: "), std::string::npos);
    EXPECT_EQ(r.status, 1);
}

TEST(AnalysisActions, DerivativeAndTangentAreNewSeries) {
    std::vector<CliAction> actions;
    std::string reason;
    ASSERT_TRUE(
        Parse_CliActions({"--plot", "explicit:x^2:x(-1,1)[4]", "--derivative", "--tangent", "0.5"},
                         &actions, &reason));
    std::ostringstream out, err;
    size_t series = 0;
    EXPECT_EQ(Run_CliActions(actions, out, err,
                             [&series](GraphOnWin& document) {
                                 if (document.graph_view) {
                                     series = document.graph_view->PutGrpLnLink()->Count();
                                 }
                             }),
              0)
        << err.str();
    EXPECT_EQ(series, 3u);  // the formula, its derivative, its tangent
    EXPECT_EQ(out.str(), "tangent 1 -0.25\n");
    EXPECT_FALSE(Parse_CliActions({"--integral", "1"}, &actions, &reason));
    EXPECT_FALSE(Parse_CliActions({"--solve", "y"}, &actions, &reason));
}

// Ctrl+C stops a long analysis as 中止 does: what it found is printed, the rest of the range
// is undecided, a message says so, and the actions after it still run.
TEST(AnalysisActions, CtrlCStopsALongAnalysisAndTheRestStillRuns) {
    const struct {
        std::vector<std::string> long_work;
        const char* last_unknown_ends;  // how the last undecided line ends
    } rows[] = {
        {{"--plot", "explicit:sin(1/x)*sigma[n(1,400),x^n/n^2]:x(0.000035,1)[10]", "--roots"},
         " 1\n"},
        // Two tracings of one circle: a search in two dimensions that never settles.
        {{"--plot", "param:x=cos(t):y=sin(t):t(0,6.283185307179586)", "--plot",
          "param:x=cos(2*s):y=sin(2*s):s(0,3.141592653589793)", "--select", "0", "--intersect",
          "1"},
         "\n"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = row.long_work;
        args.insert(args.end(), {"--plot", "explicit:x^2-1:x(-2,2)", "--roots"});
        // Ctrl+C 300 ms into the analysis, however fast the machine starts and draws.
        const cli_run::Outcome run = cli_run::Run_Cli(args, cli_run::kAsMyself, 0, 300);
        if (run.status == -1)
            GTEST_SKIP() << "Ctrl+C came when no analysis ran (it ended within 300 ms)";
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(ANALYSIS_STOPPED_MESSAGE), std::string::npos) << run.err;
        const std::string tail = "root -1 certified\nroot 1 certified\n";
        ASSERT_GE(run.out.size(), tail.size());
        EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
        const std::string before = run.out.substr(0, run.out.size() - tail.size());
        const size_t last_line = before.rfind('\n', before.size() - 2);
        const std::string last = before.substr(last_line == std::string::npos ? 0 : last_line + 1);
        EXPECT_EQ(last.rfind("unknown ", 0), 0u) << last;
        EXPECT_NE(last.find(row.last_unknown_ends), std::string::npos) << last;
    }
}

}  // namespace
