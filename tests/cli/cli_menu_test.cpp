// The menu actions of the command-line session, run in-process so the document can be seen.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <sstream>

#include "cli/cli_session.h"
#include "document/graph_on_win.h"
#include "elements/graph_line.h"
#include "frames/trans_unit.h"
#include "shell/paper_dialogs.h"
#include "qt_test_app.h"
#include "session_run.h"
#include "support/scoped_state.h"

namespace {

// What a run left behind; view is filled only when the session ended with a graph view, so read it
// only when has_graph is true.
struct Outcome {
    int status = -1;
    std::string err;
    double zoom = 0.0;
    tagRECT view;
    bool has_graph = false;
};

// Runs the actions through session_run::Run; the callback copies the document's zoom and, when it
// has a graph view, that view's rectangle in twips, and the printed status and standard error are
// copied after.
Outcome Run_Session(const std::vector<std::string>& args) {
    Outcome outcome;
    const session_run::Printed printed = session_run::Run(args, [&](GraphOnWin& graph) {
        outcome.zoom = graph.PutZoomSize();
        outcome.has_graph = graph.graph_view != nullptr;
        if (graph.graph_view) outcome.view = graph.graph_view->GetRectOnTwip();
    });
    outcome.status = printed.status;
    outcome.err = printed.err;
    return outcome;
}

// --zoom runs the zoom dialog (its limits: ZoomDialog tests); a refusal is said on standard
// error and ends the run with 1.
TEST(CliMenu, ZoomSetsTheDocumentsZoomOrSaysWhyNot) {
    Outcome r = Run_Session({"--plot", "explicit:x:x(0,1)", "--zoom", "200"});
    EXPECT_EQ(r.zoom, 200);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // A refused zoom leaves the document at its earlier 100.
    r = Run_Session({"--plot", "explicit:x:x(0,1)", "--zoom", "10001"});
    EXPECT_EQ(r.zoom, 100);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zoom over: 倍率は10000％以下で入力してください\n");
}

TEST(CliMenu, SizeMovesThePlotAreaInMillimetres) {
    Outcome r = Run_Session({"--plot", "explicit:x:x(0,1)", "--size", "30,40,200,180"});
    ASSERT_TRUE(r.has_graph);
    EXPECT_EQ(r.status, 0);
    // Millimetres reach Dmm_ToTwip times 100: 30 becomes 3000.
    EXPECT_EQ(r.view.left, Dmm_ToTwip(3000));
    EXPECT_EQ(r.view.top, Dmm_ToTwip(4000));
    EXPECT_EQ(r.view.right, Dmm_ToTwip(20000));
    EXPECT_EQ(r.view.bottom, Dmm_ToTwip(18000));

    // A right edge of 400 is off the paper, so the refusal keeps the rectangle it had before
    // --size.
    Outcome off_paper = Run_Session({"--plot", "explicit:x:x(0,1)", "--size", "30,40,400,180"});
    EXPECT_EQ(off_paper.view.right, Dmm_ToTwip(22500));  // unchanged

    // Without --plot there is no graph view for --size to move.
    Outcome no_graph = Run_Session({"--size", "30,40,200,180"});
    EXPECT_EQ(no_graph.status, 1);
    EXPECT_EQ(no_graph.err, "plotari-cli: no graph for --size\n");
}

TEST(CliMenu, MarkerIntervalKeepsTheOldValueBelowOne) {
    const char refused[] = "invalid interval: マーカーの間隔は1以上の整数で入力してください\n";
    const struct {
        const char* typed;
        long expected;  // from a default of 5
        const char* err;
    } rows[] = {{"7", 7, ""}, {"0", 5, refused}, {"-3", 5, refused}, {"5", 5, ""}, {"1", 1, ""}};
    // The default marker interval is shared by later tests in the process, so the value found at
    // start is put back on exit.
    const support::ScopeExit restore(
        [kept = GraphLine::PutDefMrkdev()] { GraphLine::SetDefMrkdev(kept); });
    for (const auto& row : rows) {
        // Reset before each row, so a refusal such as "0" after "7" is seen to keep 5, not 7.
        GraphLine::SetDefMrkdev(5);
        const Outcome r = Run_Session({"--marker-interval", row.typed});
        EXPECT_EQ(GraphLine::PutDefMrkdev(), row.expected) << row.typed;
        EXPECT_EQ(r.err, row.err) << row.typed;
        // Status 0 exactly when no error text is expected.
        EXPECT_EQ(r.status, row.err[0] == '\0' ? 0 : 1) << row.typed;
    }
}

}  // namespace
