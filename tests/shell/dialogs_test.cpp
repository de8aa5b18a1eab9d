// The zoom, graph-size and marker-interval dialogs as procedures, and the commands that
// run them; the close question and the menu state rules.
#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "elements/graph_line.h"
#include "frames/trans_unit.h"
#include "platform/numeric.h"
#include "platform/recording_message_sink.h"
#include "platform/scripted_dialogs.h"
#include "shell/close_question.h"
#include "shell/commands.h"
#include "shell/manual.h"
#include "support/composed_graph.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Stands in for the window that the commands talk to. It counts repaints, close requests and
// input-dialog requests, and records each path it is asked to open. OpenDocument reports
// open_result, so a test can make opening fail. Its client rectangle comes from a 600 x 400
// headless window, and its scroll calls do nothing, so the scroll state can only be read from
// PaperState.
struct FakeHost : PaperHost {
    HeadlessWindow window{600, 400};
    // Counts InvalidateAll calls; the zoom test compares this count before and after a command to
    // tell whether the paper was repainted.
    int invalidated = 0;
    int closed = 0;
    int input_shown = 0;
    std::vector<std::string> opened;
    // Set to false to make OpenDocument report failure, as the manual test does for a file with no
    // program to open it.
    bool open_result = true;
    tagRECT ClientRect() const override { return window.ClientRect(); }
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}
    void ScrollWindow(LONG, LONG) override {}
    void InvalidateAll() override { ++invalidated; }
    // The paper and the owner are the same headless window; the zoom test converts twips to pixels
    // against this window to predict zoom_width_size.
    HWND PaperHandle() override { return &window; }
    void CloseWindow() override { ++closed; }
    void ShowInputDialog() override { ++input_shown; }
    bool OpenDocument(const std::string& path) override {
        opened.push_back(path);
        return open_result;
    }
    HWND OwnerHandle() override { return &window; }
};

// The paper at 100 %.
struct Paper {
    // Sizes and zoomed sizes of the paper for the fake host, at a zoom of 100.
    PaperState state;
    // The paper's size in twips must be set before Change_Zoom, because the zoomed width is worked
    // out from win_width; there is no graph, so no element is told the zoom.
    Paper(FakeHost& host) {
        state.win_width = Dmm_ToTwip(PAPER_WIDTH);
        state.win_height = Dmm_ToTwip(PAPER_HEIGHT);
        Change_Zoom(&host, 100, nullptr, &state);
    }
};

// Each row gets a fresh document, host, paper, dialog runner and sink, so the zoom always starts
// at 100 and a row that keeps 100 is the "current zoom" case.
TEST(ZoomDialog, RefusesTenAndBelowAboveTheLimitAndTheCurrentZoom) {
    // Only the limit of 10000 is refused with a word (the dialog stays open, the box
    // selected); what is no number, 10 or less, or the current zoom is refused silently.
    const std::string over = std::string("zoom over: ") + ZOOM_TOO_LARGE_MESSAGE;
    // typed is the text put in the box, zoom_after is the zoom the paper has after the command,
    // and told says whether a message box is expected; for example "10001" leaves the zoom at 100
    // and shows one box, while "10" leaves it at 100 silently.
    const struct {
        const char* typed;
        int zoom_after;
        bool told;
    } rows[] = {{"10", 100, false},         {"11", 11, false},       {"100", 100, false},
                {"250", 250, false},        {"-5", 100, false},      {"abc", 100, false},
                {"", 100, false},           {"10000", 10000, false}, {"10001", 100, true},
                {"99999999999", 100, true}, {"150%", 100, false}};
    for (const auto& row : rows) {
        ComposedGraph doc;
        FakeHost host;
        Paper paper(host);
        ScriptedDialogRunner dialogs;
        RecordingMessageSink sink;
        // The script runs while the dialog is open: it checks that the box shows the current zoom,
        // types the row's text and presses OK; d.ended false means the dialog stayed open after
        // OK.
        dialogs.Then([&](MemoryDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_ZOOM_EDIT), "100");
            d.Type(IDC_ZOOM_EDIT, row.typed);
            d.Click(IDOK);
            EXPECT_EQ(d.ended, !row.told) << row.typed;
            if (row.told) {
                EXPECT_EQ(d.focus, IDC_ZOOM_EDIT);
                // A refused number must be left fully selected: the selection covers the box's
                // whole text, and end > 0 rules out an empty selection at position 0.
                int start = -1, end = -1;
                d.Edit_GetSel(IDC_ZOOM_EDIT, &start, &end);
                EXPECT_EQ(end - start, static_cast<int>(d.GetDlgItemText(IDC_ZOOM_EDIT).size()));
                EXPECT_GT(end, 0);
            }
        });
        // Taken before the command so that only this run's repaints are counted.
        const int invalidated = host.invalidated;
        // The zoom command reports 1 whether the typed zoom was taken or refused.
        EXPECT_EQ(Handle_Of_Menu(&host, kCmdZoom, &doc.graph, &paper.state,
                                 &paper.state.view.shifth, &paper.state.view.shiftv),
                  1);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].name, "CHNGZOOMDLG");
        EXPECT_EQ(paper.state.view.zoom, row.zoom_after) << row.typed;
        // The sink records each box as "caption: text"; only the rows refused with a word give a
        // line, and the others give none.
        EXPECT_EQ(sink.Lines(),
                  row.told ? std::vector<std::string>{over} : std::vector<std::string>{})
            << row.typed;
        // A repaint happens exactly when the zoom really changed, which for these rows means
        // zoom_after differs from the starting 100.
        EXPECT_EQ(host.invalidated > invalidated, row.zoom_after != 100) << row.typed;
        // The zoomed width is the paper's width in pixels at 100 % times zoom / 100, truncated;
        // with 1122 pixels at 100 %, the "250" row expects 2805.
        EXPECT_EQ(paper.state.zoom_width_size,
                  Trunc_ToInt32(Twip_ToPixel(paper.state.win_width, &host.window, 100, 1) *
                                (row.zoom_after * 0.01)))
            << row.typed;
    }
}

// Without a graph the zoom command returns 0 and only reports that no paper is set, with no dialog
// run.
TEST(ZoomDialog, NoGraphMeansNoPaper) {
    FakeHost host;
    Paper paper(host);
    RecordingMessageSink sink;
    EXPECT_EQ(Handle_Of_Menu(&host, kCmdZoom, nullptr, &paper.state, &paper.state.view.shifth,
                             &paper.state.view.shiftv),
              0);
    EXPECT_EQ(sink.Lines(), std::vector<std::string>{"no paper set: 用紙が設定されていません"});
}

// The horizontal offset scales with the zoom: 300 at 100 % becomes 600 at 200 %. At 50 % the paper
// is 561 pixels wide, narrower than the 600-pixel window, so the offset drops to 0.
TEST(Zoom, OffsetsKeepTheirProportion) {
    ComposedGraph doc;
    FakeHost host;
    Paper paper(host);
    // Thumb_Request builds a thumb-position scroll request for 300, and PosChange_HScroll applies
    // it to both the scroll info and the view's shifth.
    PosChange_HScroll(&host, Thumb_Request(SB_THUMBPOSITION, 300), &paper.state.hori_si,
                      &paper.state.view.shifth);
    EXPECT_EQ(paper.state.view.shifth, 300);
    Change_Zoom(&host, 200, &doc.graph, &paper.state);
    EXPECT_EQ(paper.state.view.shifth, 600);
    EXPECT_EQ(paper.state.zoom_width_size, 2244);
    // The graph's elements are told the zoom too; the title reports 200.
    EXPECT_EQ(doc.graph.title_on_win[0]->PutZoomSize(), 200.0);
    Change_Zoom(&host, 50, &doc.graph, &paper.state);
    EXPECT_EQ(paper.state.zoom_width_size, 561);  // 1122 / 2
    EXPECT_EQ(paper.state.view.shifth, 0);        // the half-size paper fits: the bar goes
}

// Hundredths of a millimetre round to whole millimetres at .5, symmetrically for negatives: 3004
// gives 30, 3005 gives 31, 4850 gives 49, and -3005 gives -31.
TEST(SizeDialog, MillimetresRoundFromFiveHundredths) {
    const struct {
        LONG in, out;
    } rows[] = {{3004, 30},   {3005, 31},   {3000, 30},   {3099, 31}, {4850, 49}, {0, 0},
                {-3004, -30}, {-3005, -31}, {29600, 296}, {4, 0},     {5, 1}};
    for (const auto& row : rows) EXPECT_EQ(DivVal_ToLong(row.in), row.out) << row.in;
}

// One size-dialog run: a composed graph, a fake host and its paper at 100 %, and a dialog runner.
// before holds the plot area in twips as it was built, so After can be compared with it.
struct SizeRun {
    ComposedGraph doc;
    FakeHost host;
    // Built from host, so host must stay declared above paper.
    Paper paper{host};
    ScriptedDialogRunner dialogs;
    tagRECT before;
    SizeRun() { before = doc.graph.graph_view->GetRectOnTwip(); }
    // Queues the script for the next dialog and then sends the graph-size command, returning its
    // result.
    int Run(std::function<void(MemoryDialog&)> script) {
        dialogs.Then(std::move(script));
        return Handle_Of_Menu(&host, kCmdGraphSize, &doc.graph, &paper.state,
                              &paper.state.view.shifth, &paper.state.view.shiftv);
    }
    tagRECT After() const { return doc.graph.graph_view->GetRectOnTwip(); }
};

TEST(SizeDialog, OpensWithTheGraphInMillimetresAndCentredRadios) {
    SizeRun run;
    run.Run([](MemoryDialog& d) { d.Click(IDCANCEL); });
    ASSERT_EQ(run.dialogs.shown.size(), 1u);
    const auto& shown = run.dialogs.shown[0];
    EXPECT_EQ(shown.name, "CHNGSIZEDLG");
    EXPECT_EQ(shown.caption, "移動先入力");
    // The default plot area: 70, 50, 225, 180 mm.
    EXPECT_EQ(shown.initial_texts.at(IDC_SIZE_LEFT), "70");
    EXPECT_EQ(shown.initial_texts.at(IDC_SIZE_TOP), "50");
    EXPECT_EQ(shown.initial_texts.at(IDC_SIZE_RIGHT), "225");
    EXPECT_EQ(shown.initial_texts.at(IDC_SIZE_BOTTOM), "180");
    // The alignment radios start on centre and both adjust boxes start unchecked.
    EXPECT_EQ(shown.initial_checks.at(IDC_SIZE_HCENTER), BST_CHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_SIZE_VCENTER), BST_CHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_SIZE_HADJUST), BST_UNCHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_SIZE_VADJUST), BST_UNCHECKED);
    EXPECT_EQ(run.After().left, run.before.left);
    // Cancelling leaves the redraw flag at 0; the row test below sees it become 1 whenever the
    // graph really moves or resizes.
    EXPECT_EQ(run.doc.graph.RsinfoFlag(), 0);
}

TEST(SizeDialog, TypedEdgesMoveOrResizeOrAreRefused) {
    // Each row holds four edges typed in millimetres, whether the graph changes, whether its size
    // changes, and which box a message names and why. "left after right" and "top equals bottom"
    // are refused without any message.
    const struct {
        const char* name;
        const char* l;
        const char* t;
        const char* r;
        const char* b;
        bool changes;
        bool resized;
        int refused_box = 0;  // the box a message names, 0 for none
        char why = 0;         // 'w' not a whole number, 'o' off the paper
    } rows[] = {
        {"same values", "70", "50", "225", "180", false, false},
        {"moved", "60", "40", "215", "170", true, false},
        {"resized", "40", "30", "250", "190", true, true},
        {"left after right", "230", "50", "225", "180", false, false},
        {"top equals bottom", "70", "180", "225", "180", false, false},
        {"not a number", "7o", "50", "225", "180", false, false, IDC_SIZE_LEFT, 'w'},
        {"fraction", "70", "50.5", "225", "180", false, false, IDC_SIZE_TOP, 'w'},
        {"right beyond the paper", "70", "50", "298", "180", false, false, IDC_SIZE_RIGHT, 'o'},
        {"bottom beyond the paper", "70", "50", "225", "211", false, false, IDC_SIZE_BOTTOM, 'o'},
        {"negative left", "-1", "50", "225", "180", false, false, IDC_SIZE_LEFT, 'o'},
        {"whole paper", "0", "0", "297", "210", true, true},
    };
    for (const auto& row : rows) {
        SizeRun run;
        RecordingMessageSink sink;
        // All four boxes are typed before OK. A refused box takes the focus and the dialog stays
        // open, so ended is true only for rows with no named box.
        run.Run([&](MemoryDialog& d) {
            d.Type(IDC_SIZE_LEFT, row.l);
            d.Type(IDC_SIZE_TOP, row.t);
            d.Type(IDC_SIZE_RIGHT, row.r);
            d.Type(IDC_SIZE_BOTTOM, row.b);
            d.Click(IDOK);
            // A refused box is named and selected; the dialog stays open for a correction.
            EXPECT_EQ(d.ended, row.refused_box == 0) << row.name;
            if (row.refused_box != 0) {
                EXPECT_EQ(d.focus, row.refused_box) << row.name;
            }
        });
        // The expected message lines: "invalid size:" with the reason for the 'w' and 'o' rows,
        // and nothing for the other rows.
        std::vector<std::string> told;
        if (row.why == 'w') told.push_back(std::string("invalid size: ") + SIZE_NOT_WHOLE_MESSAGE);
        if (row.why == 'o') told.push_back(std::string("invalid size: ") + SIZE_OFF_PAPER_MESSAGE);
        EXPECT_EQ(sink.Lines(), told) << row.name;
        const tagRECT after = run.After();
        EXPECT_EQ(run.doc.graph.RsinfoFlag(), row.changes ? 1 : 0) << row.name;
        // A refused or unchanged entry must leave the graph's horizontal edges exactly where they
        // were.
        if (!row.changes) {
            EXPECT_EQ(after.left, run.before.left) << row.name;
            EXPECT_EQ(after.right, run.before.right) << row.name;
            continue;
        }
        // Typed millimetres times 100 are hundredths of a millimetre, which Dmm_ToTwip turns into
        // twips; for example, "60" is expected as Dmm_ToTwip(6000).
        EXPECT_EQ(after.left, Dmm_ToTwip(atoi(row.l) * 100)) << row.name;
        EXPECT_EQ(after.top, Dmm_ToTwip(atoi(row.t) * 100)) << row.name;
        // A moved graph keeps its width and height in twips, so its right edge is only checked
        // against the typed value when the row resizes it.
        if (row.resized) {
            EXPECT_EQ(after.right, Dmm_ToTwip(atoi(row.r) * 100)) << row.name;
        } else {
            EXPECT_EQ(after.right - after.left, run.before.right - run.before.left) << row.name;
            EXPECT_EQ(after.bottom - after.top, run.before.bottom - run.before.top) << row.name;
        }
    }
}

// With a 1 mm margin at the paper's edges: left gives 1, centre gives (297 - 155) / 2 = 71, right
// gives 297 - 155 - 1 = 141, top gives 1, middle gives (210 - 130) / 2 = 40, and bottom gives 210
// - 130 - 1 = 79.
TEST(SizeDialog, AdjustBoxesFitTheGraphOnThePaper) {
    // Graph 155 x 130 mm (70..225, 50..180) on 297 x 210 mm.
    const struct {
        const char* name;
        // Zero means that direction's adjust box is left unchecked, and the graph keeps its
        // opening position there, not the typed 5.
        int h_radio;  // 0: adjust box unchecked
        int v_radio;
        LONG l, t;  // where the fitted graph starts, in millimetres
    } rows[] = {
        {"left", IDC_SIZE_HLEFT, 0, 1, 50},
        {"centre", IDC_SIZE_HCENTER, 0, 71, 50},
        {"right", IDC_SIZE_HRIGHT, 0, 141, 50},
        {"top", 0, IDC_SIZE_VTOP, 70, 1},
        {"middle", 0, IDC_SIZE_VCENTER, 70, 40},
        {"bottom", 0, IDC_SIZE_VBOTTOM, 70, 79},
        {"both", IDC_SIZE_HLEFT, IDC_SIZE_VBOTTOM, 1, 79},
    };
    for (const auto& row : rows) {
        SizeRun run;
        run.Run([&](MemoryDialog& d) {
            d.Type(IDC_SIZE_LEFT, "5");  // ignored: the box fits the values it opened with
            // The adjust box is checked before its radio is chosen.
            if (row.h_radio) {
                d.Click(IDC_SIZE_HADJUST);
                d.Click(row.h_radio);
            }
            if (row.v_radio) {
                d.Click(IDC_SIZE_VADJUST);
                d.Click(row.v_radio);
            }
            d.Click(IDOK);
        });
        const tagRECT after = run.After();
        // The expected start is in millimetres, so it is multiplied by 100 into hundredths and
        // converted to twips.
        EXPECT_EQ(after.left, Dmm_ToTwip(row.l * 100)) << row.name;
        EXPECT_EQ(after.top, Dmm_ToTwip(row.t * 100)) << row.name;
        // Fitting moves the graph: its size in twips stays.
        EXPECT_EQ(after.right - after.left, run.before.right - run.before.left) << row.name;
        EXPECT_EQ(after.bottom - after.top, run.before.bottom - run.before.top) << row.name;
    }
}

// The graph runs from 10 to 210 mm on 297 x 210 mm paper (cwidth and cheight are in hundredths).
// Centred, its left edge is (297 - 200) / 2 = 48.5, which rounds to 49, so the right edge is 249.
TEST(SizeDialog, CentreOfA200MillimetreGraph) {
    GraphSizeValues values;
    values.cwidth = 29700;
    values.cheight = 21000;
    SetObjFrame(&values,
                tagRECT{Dmm_ToTwip(1000), Dmm_ToTwip(2000), Dmm_ToTwip(21000), Dmm_ToTwip(15000)});
    // SetObjFrame converts the twip frame into whole millimetres in the dialog values.
    EXPECT_EQ(values.lpdlg, 10);
    EXPECT_EQ(values.rpdlg, 210);
    ScriptedDialogRunner dialogs;
    // The dialog is driven directly through its procedure; WM_INITDIALOG hands it the values
    // through lParam.
    MemoryDialog dialog(Size_Dialog_Template(), MCDlgProc);
    dialog.Send(WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&values));
    // Only the horizontal adjust box is checked, so the radio stays on its default of centre.
    dialog.Click(IDC_SIZE_HADJUST);
    // MoveBox_InCard returns 1 when it placed the box, and -1 below when the graph is as wide as
    // the paper.
    EXPECT_EQ(MoveBox_InCard(&dialog, &values), 1);
    EXPECT_EQ(values.lpdlg, 49);
    EXPECT_EQ(values.rpdlg, 249);
    // A graph as wide as the paper cannot be fitted.
    SetObjFrame(&values, tagRECT{0, 0, Dmm_ToTwip(29700), Dmm_ToTwip(10000)});
    EXPECT_EQ(MoveBox_InCard(&dialog, &values), -1);
    // Twips to millimetres: 1703 twips are 30.03 mm, 1704 are 30.05 mm.
    SetObjFrame(&values, tagRECT{1703, 1704, 5000, 5000});
    EXPECT_EQ(values.lpdlg, 30);
    EXPECT_EQ(values.tpdlg, 31);
}

// The default marker interval changes only for a whole number of at least 1; surrounding spaces
// are accepted. Everything else keeps 5, shows one message and leaves the dialog open on the box.
TEST(MarkerDialog, KeepsTheOldDefaultUnlessAWholeNumberOfAtLeastOne) {
    const struct {
        const char* typed;
        LONG after;
    } rows[] = {{"3", 3},   {"1", 1}, {"0", 5},     {"-2", 5},         {"x", 5},
                {"2.5", 5}, {"", 5},  {" 12 ", 12}, {"99999999999", 5}};
    const std::string why = std::string("invalid interval: ") + MARKER_INTERVAL_MESSAGE;
    // The default interval is held by GraphLine for all lines; the value found before the loop is
    // put back when the test ends, so later tests see it unchanged.
    const support::ScopeExit restore(
        [kept = GraphLine::PutDefMrkdev()] { GraphLine::SetDefMrkdev(kept); });
    for (const auto& row : rows) {
        // Reset for every row, since an accepted row changes the value that all lines share.
        GraphLine::SetDefMrkdev(5);
        FakeHost host;
        Paper paper(host);
        ScriptedDialogRunner dialogs;
        RecordingMessageSink sink;
        // Refusal is inferred from an expected value of 5, so no row may type 5 expecting it to be
        // taken.
        const bool refused = row.after == 5;
        dialogs.Then([&](MemoryDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_MARKER_EDIT), "5");
            d.Type(IDC_MARKER_EDIT, row.typed);
            d.Click(IDOK);
            EXPECT_EQ(d.ended, !refused) << row.typed;
            if (refused) {
                EXPECT_EQ(d.focus, IDC_MARKER_EDIT);
            }
        });
        // The marker command runs without a graph; the dialog sets the default for lines, not a
        // series.
        Handle_Of_Menu(&host, kCmdMarkerDefaults, nullptr, &paper.state, &paper.state.view.shifth,
                       &paper.state.view.shiftv);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].name, "MKRINTDLG");
        EXPECT_EQ(GraphLine::PutDefMrkdev(), row.after) << row.typed;
        EXPECT_EQ(sink.Lines(),
                  refused ? std::vector<std::string>{why} : std::vector<std::string>{})
            << row.typed;
    }
}

// Each row scripts the answers in order. The first box asks whether to close; only a yes with the
// document modified brings the second box, the save offer.
TEST(Closing, QuestionThenSaveOffer) {
    const struct {
        const char* name;
        bool modified;
        std::vector<int> answers;
        // Save results: 1 means success and 0 means failure; -1 installs no save action, so
        // answering yes to saving cannot save and the window stays open.
        int save_result;  // -1: no save action installed
        bool closes;
        size_t boxes;
        int saves;
    } rows[] = {
        {"no", true, {IDNO}, 1, false, 1, 0},
        {"yes, unmodified", false, {IDYES}, 1, true, 1, 0},
        {"yes, modified, no save", true, {IDYES, IDNO}, 1, true, 2, 0},
        {"yes, modified, saved", true, {IDYES, IDYES}, 1, true, 2, 1},
        {"yes, modified, save failed", true, {IDYES, IDYES}, 0, false, 2, 1},
        {"yes, modified, no save yet", true, {IDYES, IDYES}, -1, false, 2, 0},
    };
    for (const auto& row : rows) {
        ComposedGraph doc;
        doc.graph.SetModified(row.modified ? 1 : 0);
        RecordingMessageSink sink;
        // Each Script call queues one answer, given to the boxes in the order they appear.
        for (int answer : row.answers) sink.Script({answer});
        int saves = 0;
        if (row.save_result >= 0) {
            // The installed action counts its calls and returns the row's result, which decides
            // whether closing goes ahead.
            Set_SaveGraphAction([&] {
                ++saves;
                return row.save_result;
            });
        }
        EXPECT_EQ(Confirm_Close(&doc.graph, &doc.paper), row.closes) << row.name;
        // The save action is set for the whole program, so it is cleared before the next row; a -1
        // row must find none installed.
        Set_SaveGraphAction(nullptr);
        ASSERT_EQ(sink.boxes.size(), row.boxes) << row.name;
        // The close question is always the first box, whatever the row.
        EXPECT_EQ(sink.Lines()[0], "Closed message: 終了していいですか？");
        if (row.boxes > 1) {
            EXPECT_EQ(sink.Lines()[1], "Do you save data?: 現在のデータを保存しますか?");
        }
        EXPECT_EQ(saves, row.saves) << row.name;
    }
}

// The input-dialog and exit commands only call the host, the about command shows one box, and the
// manual is looked for under the current directory.
TEST(Commands, HelpAboutInputDialogAndClose) {
    FakeHost host;
    Paper paper(host);
    RecordingMessageSink sink;
    Handle_Of_Menu(&host, kCmdFormulaInput, nullptr, &paper.state, &paper.state.view.shifth,
                   &paper.state.view.shiftv);
    EXPECT_EQ(host.input_shown, 1);
    Handle_Of_Menu(&host, kCmdExit, nullptr, &paper.state, &paper.state.view.shifth,
                   &paper.state.view.shiftv);
    EXPECT_EQ(host.closed, 1);
    Handle_Of_Menu(&host, kCmdAbout, nullptr, &paper.state, &paper.state.view.shifth,
                   &paper.state.view.shiftv);
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].caption, "About this software");
    // rfind with position 0 is a starts-with test on the about text.
    EXPECT_EQ(sink.boxes[0].text.rfind("Plotari\n Version2.2\n", 0), 0u);
    sink.Clear();
    // The manual is looked up under the current directory.
    const support::TempDir dir("help");
    const support::ScopedCwd cwd(dir.Path());
    ASSERT_TRUE(cwd.Entered());
    const std::string fail =
        "Fail open file: 説明ファイルのオープンに失敗しました。\n手動で開いてください。";
    Handle_Of_Menu(&host, kCmdManual, nullptr, &paper.state, &paper.state.view.shifth,
                   &paper.state.view.shiftv);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(sink.Lines(), std::vector<std::string>{fail});
    sink.Clear();
    // An empty file at the expected relative path is enough for the command to hand its path to
    // the host.
    ASSERT_EQ(mkdir("使用説明", 0700), 0);
    FILE* file = fopen("使用説明/PlotariVer.html", "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    Handle_Of_Menu(&host, kCmdManual, nullptr, &paper.state, &paper.state.view.shifth,
                   &paper.state.view.shiftv);
    ASSERT_EQ(host.opened.size(), 1u);
    // The host receives the full path: the temporary directory joined with the relative path of
    // the manual.
    EXPECT_EQ(host.opened[0], dir / "使用説明/PlotariVer.html");
    EXPECT_TRUE(sink.boxes.empty());
    // A failed open gives the same message as a missing file.
    host.open_result = false;  // no program to open it with
    Handle_Of_Menu(&host, kCmdManual, nullptr, &paper.state, &paper.state.view.shifth,
                   &paper.state.view.shiftv);
    EXPECT_EQ(sink.Lines(), std::vector<std::string>{fail});
}

// Keeps the last enable and check state given for each id. An id the code never touched is absent
// from the map, which lets a test tell "never grayed" apart from "disabled".
struct RecordingMenu : MenuHandle {
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
    void EnableMenuItem(int id, bool enable) override { enabled[id] = enable; }
    void CheckMenuItem(int id, bool check) override { checked[id] = check; }
    // Returns those ids from the list whose last state was enabled; ids never touched are left
    // out.
    std::set<int> Enabled(const int* ids, size_t n) const {
        std::set<int> result;
        for (size_t i = 0; i < n; ++i) {
            const auto it = enabled.find(ids[i]);
            if (it != enabled.end() && it->second) result.insert(ids[i]);
        }
        return result;
    }
};

// The items that act on the selected element or the graph, grayed together.
const int kObjectItems[14] = {kCmdTitleFont,   kCmdTitleText,   kCmdAxisTicks,  kCmdGrid,
                              kCmdNumbersFont, kCmdNumberStyle, kCmdLegend,     kCmdLineColor,
                              kCmdMarkerColor, kCmdLineProp,    kCmdDeleteLine, kCmdSeriesFont,
                              kCmdSeriesText,  kCmdGraphSize};

// Each kind of selected element enables only its own object items; kind -1 and kind 4 enable none.
// All items start enabled, so any item the switch fails to disable shows up.
TEST(MenuState, ObjectItemsByKind) {
    const struct {
        int kind;
        std::set<int> enabled;
    } rows[] = {{-1, {}},
                {1, {kCmdTitleFont, kCmdTitleText}},
                {2, {kCmdNumbersFont, kCmdNumberStyle}},
                {3, {kCmdAxisTicks}},
                {5, {kCmdLegend}},
                {6, {kCmdLineColor, kCmdMarkerColor, kCmdLineProp, kCmdDeleteLine}},
                {7, {kCmdSeriesFont, kCmdSeriesText}},
                {4, {}}};
    for (const auto& row : rows) {
        RecordingMenu menu;
        for (int id : kObjectItems) menu.enabled[id] = true;
        DisEnaSwitch_GraphMenuItem(row.kind, &menu);
        EXPECT_EQ(menu.Enabled(kObjectItems, 14), row.enabled) << row.kind;
    }
    // With a graph, the file menu enables saving, exporting and printing, while the edit menu
    // given 0 disables Copy.
    RecordingMenu menu;
    DisEnaSwitch_FileMenuItem(1, &menu);
    DisEnaSwitch_EditMenuItem(0, &menu);
    const int file_items[] = {kCmdSave,       kCmdSaveAs, kCmdSavePicture,
                              kCmdExportData, kCmdPrint,  kCmdCopy};
    EXPECT_EQ(menu.Enabled(file_items, 6),
              (std::set<int>{kCmdSave, kCmdSaveAs, kCmdSavePicture, kCmdExportData, kCmdPrint}));
}

// A graph window with no series: every object item, Save and Copy are disabled.
TEST(MenuState, WholeRulesOnADocument) {
    {
        HeadlessWindow paper(400, 300);
        GraphOnWin empty(&paper, 0, 0, kPaperTwipWidth, kPaperTwipHeight, nullptr, 0, 0, 100,
                         nullptr, nullptr, "未表示グラフ", nullptr, nullptr, nullptr);
        RecordingMenu menu;
        Update_MenuState(&empty, &menu);
        EXPECT_TRUE(menu.Enabled(kObjectItems, 14).empty());
        EXPECT_FALSE(menu.enabled.at(kCmdSave));
        EXPECT_FALSE(menu.enabled.at(kCmdCopy));
    }
    ComposedGraph doc;
    RecordingMenu menu;
    Update_MenuState(&doc.graph, &menu);
    // With a graph and nothing selected, only グラフのサイズ変更 of the object items.
    EXPECT_EQ(menu.Enabled(kObjectItems, 14), (std::set<int>{kCmdGraphSize}));
    // A hidden legend can always be shown again.
    ASSERT_EQ(doc.graph.glist_frame->SwitchDisplay(), 1);
    ASSERT_EQ(doc.graph.glist_frame->PutShowFlag(), 0);
    Update_MenuState(&doc.graph, &menu);
    EXPECT_EQ(menu.Enabled(kObjectItems, 14), (std::set<int>{kCmdLegend, kCmdGraphSize}));
    doc.graph.glist_frame->SwitchDisplay();
    // A tick frame selected: the grid item shows the axis's grid state.
    ASSERT_EQ(doc.graph.Handle_To_RMouseDown(
                  ComposedGraph::At(ComposedGraph::Center(*doc.graph.axis_tick[1]))),
              1);
    ASSERT_EQ(doc.graph.GetSelObjectKind(), 3);
    // The grid check mark follows GridFlag(1) of the plot area, read when the menu state is
    // updated.
    doc.graph.graph_view->GridFlag(1) = 1;
    Update_MenuState(&doc.graph, &menu);
    EXPECT_TRUE(menu.checked.at(kCmdGrid));
    doc.graph.graph_view->GridFlag(1) = 0;
    Update_MenuState(&doc.graph, &menu);
    EXPECT_FALSE(menu.checked.at(kCmdGrid));
    // Commands of this window are never grayed; those still without an action are.
    EXPECT_EQ(menu.enabled.count(kCmdManual), 0u);
    EXPECT_EQ(menu.enabled.count(kCmdZoom), 0u);
    EXPECT_FALSE(menu.enabled.at(kCmdPrintSetup));
}

// The one place the command numbers are spelt: documents of the menus and the accelerators
// know the commands by them, so each name keeps its number. Every other test uses the names.
TEST(Menus, EveryCommandKeepsItsNumberAndTheTitleMenuHoldsThemAll) {
    // clang-format off
    const struct {
        // Each command name and the number it must keep.
        CommandId id;
        int number;
    } rows[] = {
        {kCmdNew, 90},              {kCmdOpen, 100},            {kCmdSave, 110},
        {kCmdSaveAs, 120},          {kCmdSavePicture, 130},     {kCmdExportData, 135}, {kCmdImportData, 137},
        {kCmdPrintSetup, 140},      {kCmdPrint, 150},           {kCmdZoom, 160},
        {kCmdZoomWholeSheet, 161},  {kCmdZoomSheetWidth, 162},  {kCmdZoomActualSize, 163},
        {kCmdExit, 170},            {kCmdRecent1, 181},         {kCmdRecentLast, 190},
        {kCmdUndo, 295},            {kCmdRedo, 300},            {kCmdCut, 310},
        {kCmdCopy, 320},
        {kCmdPaste, 330},           {kCmdFormulaInput, 500},    {kCmdParameterPanel, 505},
        {kCmdDefineFunctions, 510}, {kCmdAngleDegree, 515},     {kCmdAngleRadian, 516},
        {kCmdRegionCommon, 518},
        {kCmdTitleFont, 1000},
        {kCmdTitleText, 1050},      {kCmdAxisTicks, 1100},      {kCmdGrid, 1150},
        {kCmdNumbersFont, 1200},    {kCmdNumberStyle, 1250},    {kCmdLegend, 1300},
        {kCmdLineColor, 1310},      {kCmdMarkerColor, 1315},    {kCmdLineProp, 1320},
        {kCmdDeleteLine, 1330},     {kCmdSeriesFont, 1400},     {kCmdSeriesText, 1450},
        {kCmdGraphSize, 1460},      {kCmdMarkerDefaults, 1470}, {kCmdFitAxesToData, 1480},
        {kCmdManual, 1600},         {kCmdAbout, 1650},          {kCmdRoots, 1700},
        {kCmdExtrema, 1705},        {kCmdIntersect, 1710},      {kCmdSolve, 1715},
        {kCmdIntegral, 1720},       {kCmdDerivative, 1725},     {kCmdTangent, 1730},
        {kCmdArea, 1735},           {kCmdFitCurve, 1740},       {kCmdVariation, 1745},
        {kCmdMarksToSeries, 1750},  {kCmdClearMarks, 1755}};
    // clang-format on
    std::set<int> expected;
    // Checks each number and collects the ids that the title menu must hold, no more and no fewer.
    for (const auto& row : rows) {
        EXPECT_EQ(static_cast<int>(row.id), row.number) << "the command numbered " << row.number;
        expected.insert(row.number);
    }
    // The recent-file ids in between, 182 to 189, lie between kCmdRecent1 (181) and kCmdRecentLast
    // (190) and are also in the menu.
    for (int recent = 182; recent < 190; ++recent) expected.insert(recent);  // 最近使ったファイル
    std::set<int> ids;
    std::vector<std::string> tops;
    // Walks the menu tree recursively; entries with id 0 add no id, but their items are still
    // walked.
    std::function<void(const MenuEntry&)> walk = [&](const MenuEntry& e) {
        if (e.id != 0) ids.insert(e.id);
        for (const auto& item : e.items) walk(item);
    };
    for (const auto& top : Title_Menu_Resource().menus) {
        tops.push_back(top.text);
        walk(top);
    }
    EXPECT_EQ(ids, expected);
    EXPECT_NE(std::find(tops.begin(), tops.end(), "グラフ操作(&G)"), tops.end());
    int count = 0;
    // Returns the accelerator table and writes its length into count.
    const Accelerator* table = Graph_Accelerators(&count);
    std::set<std::pair<int, int>> keys;
    for (int i = 0; i < count; ++i) keys.insert({table[i].key, table[i].command});
    // "GRAPHACCEL" only: Ctrl+I and Ctrl+Z belong to their menu items.
    EXPECT_EQ(keys, (std::set<std::pair<int, int>>{
                        {'O', kCmdOpen}, {'S', kCmdSave}, {'C', kCmdCopy}, {'P', kCmdPrint}}));
}

// The first six items of the graph menu must match the six pop-ups by position, both in text and
// in ids and texts of their items.
TEST(Menus, TheGraphMenuAndThePopUpsShareTheirItems) {
    // Each element pop-up is the graph menu's submenu of the same place, item for item.
    const MenuEntry* graph_menu = nullptr;
    for (const auto& top : Title_Menu_Resource().menus) {
        if (top.text == "グラフ操作(&G)") graph_menu = &top;
    }
    ASSERT_NE(graph_menu, nullptr);
    const auto& popups = Obj_Menu_Resource().menus;
    ASSERT_EQ(popups.size(), 6u);
    for (size_t i = 0; i < popups.size(); ++i) {
        EXPECT_EQ(graph_menu->items[i].text, popups[i].text);
        ASSERT_EQ(graph_menu->items[i].items.size(), popups[i].items.size());
        for (size_t j = 0; j < popups[i].items.size(); ++j) {
            EXPECT_EQ(graph_menu->items[i].items[j].id, popups[i].items[j].id);
            EXPECT_EQ(graph_menu->items[i].items[j].text, popups[i].items[j].text);
        }
    }
    // Every command the menus show is in the table, with the menu's text.
    std::function<void(const MenuEntry&)> check = [&](const MenuEntry& e) {
        if (e.id != 0) {
            const CommandRow* row = Find_Command(e.id);
            ASSERT_NE(row, nullptr) << e.id;
            EXPECT_EQ(e.text, row->text);
        }
        for (const auto& item : e.items) check(item);
    };
    for (const auto& top : Title_Menu_Resource().menus) check(top);
    // An unknown id has no row, and Handle_Of_Menu still returns 1 for it when every other
    // argument is null.
    EXPECT_EQ(Find_Command(999), nullptr);
    EXPECT_EQ(Handle_Of_Menu(nullptr, 999, nullptr, nullptr, nullptr, nullptr), 1);
}

// The six pop-ups in order, each with the command ids of its items.
TEST(Menus, ObjMenuHoldsTheSixSubmenus) {
    const auto& menus = Obj_Menu_Resource().menus;
    ASSERT_EQ(menus.size(), 6u);
    const struct {
        const char* caption;
        std::vector<int> ids;
    } rows[] = {{"タイトルフレーム操作(&T)", {kCmdTitleFont, kCmdTitleText}},
                {"数値軸操作(&A)", {kCmdAxisTicks, kCmdGrid}},
                {"数値フレーム操作(&N)", {kCmdNumbersFont, kCmdNumberStyle}},
                {"線操作ボックス", {kCmdLegend}},
                {"線の操作(&L)", {kCmdLineColor, kCmdMarkerColor, kCmdLineProp, kCmdDeleteLine}},
                {"線の名前操作(&M)", {kCmdSeriesFont, kCmdSeriesText}}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(menus[i].text, rows[i].caption);
        std::vector<int> ids;
        for (const MenuEntry& item : menus[i].items) ids.push_back(item.id);
        EXPECT_EQ(ids, rows[i].ids) << rows[i].caption;
    }
    // The third item of the line pop-up carries this text.
    EXPECT_EQ(menus[4].items[2].text, "線の幅(太さ)を変更");
    // Looking up OBJMENU by name gives the very same resource object, while an unknown name gives
    // null.
    const MenuResource& objects = Obj_Menu_Resource();  // known by name once it exists
    EXPECT_EQ(Load_MenuResource("OBJMENU"), &objects);
    EXPECT_EQ(Load_MenuResource("NOMENU"), nullptr);
}

}  // namespace
