// plotari-cli as a process: standard output, standard error and exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"

using cli_run::Outcome;
using cli_run::Run_Cli;

namespace {

// Each case runs the program as its own process through Run_Cli, with DISPLAY unset, so status,
// standard output and standard error are those of a real run.
TEST(Cli, EvaluatesOnceAndPrintsTheFormulaBox) {
    Outcome r =
        Run_Cli({"--form", "explicit", "--type", "x+1", "--register", "--set", "x=4", "--ok"});
    EXPECT_EQ(r.status, 0);
    // With x set to 4, x+1 is 5, printed with six decimals after " =".
    EXPECT_EQ(r.out, "x+1 =5.000000\n");
    EXPECT_EQ(r.err, "");

    r = Run_Cli({"--form", "polar", "--type", "r=2", "--register", "--ok"});
    EXPECT_EQ(r.out, "r =2.000000 :x=2.000000 :y=0.000000\n");

    // Implicit without a dependent variable: its value shows instead of a graph.
    r = Run_Cli({"--form", "implicit", "--type", "0=x^2-y", "--register", "--set", "x=3", "--set",
                 "y=1", "--ok"});
    // With x=3 and y=1, x^2-y is 9-1 = 8.
    EXPECT_EQ(r.out, "0=x^2-y =8.000000\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Cli, MessageBoxesGoToStandardErrorAndTheRestStillRuns) {
    Outcome r = Run_Cli(
        {"--type", "x+*2", "--register", "--type", "x*3", "--register", "--set", "x=2", "--ok"});
    // A failed parse makes the status 1, yet the next registered formula still evaluates: with
    // x=2, x*3 gives 6.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "式解析失敗: これは式になってない。\\nおかしいところは x+*…なんです\n");
    EXPECT_EQ(r.out, "x*3 =6.000000\n");
}

// Each row parses but asks for something the current state does not allow, so the status is 1 and
// standard error holds exactly that one line.
TEST(Cli, ActionsAUserCouldNotDoAreReported) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"--select", "0"}, "plotari-cli: no list entry 0\n"},
        {{"--divisions", "5"}, "plotari-cli: no current formula for --divisions\n"},
        {{"--type", "x", "--register", "--set", "y=1"},
         "plotari-cli: the variable list shows no y\n"},
    };
    for (const auto& row : rows) {
        Outcome r = Run_Cli(row.args);
        EXPECT_EQ(r.status, 1) << row.args[0];
        EXPECT_EQ(r.err, row.err);
    }
}

// Every row is refused while parsing: status 2, usage on standard error. The last row types a bad
// formula before the unknown action, and the absent parse message shows nothing ran.
TEST(Cli, WrongCommandLinesRunNothing) {
    const std::vector<std::vector<std::string>> rows = {
        {},
        {"--bogus"},
        {"--type"},
        {"--form", "cubic"},
        {"--plot", "sin(x)"},
        {"--select", "one"},
        {"--set", "x"},
        {"--var", "x,1"},
        {"--divisions", "5,6,7"},
        {"--type", "x+*2", "--register", "--print", "out"},  // no such action
    };
    for (const auto& args : rows) {
        Outcome r = Run_Cli(args);
        // An empty row has no args[0], so it is tagged "(none)".
        EXPECT_EQ(r.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(r.err.find("usage: plotari-cli"), std::string::npos);
        EXPECT_EQ(r.err.find("式解析失敗"), std::string::npos);  // no action ran
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
