// やり直し (Ctrl+Z) in the window: each undoable change taken back restores the document's
// bytes and its picture exactly; back at the saved state the document counts as unchanged;
// at most 50 steps are kept.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/extension_block.h"
#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "kinds/parallel_sampling.h"
#include "kinds/samplers.h"
#include "platform/doc_stream.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/recording_message_sink.h"
#include "platform/scripted_choosers.h"
#include "platform/scripted_dialogs.h"
#include "shell/main_window.h"
#include "shell/paper_dialogs.h"
#include "shell/picture_export.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace {

class Undo : public WindowFixture {
protected:
    // The document's bytes with its view state (grid lines, marker intervals, the legend).
    std::string Bytes() {
        UndoHistory::State state;
        EXPECT_TRUE(UndoHistory::Snapshot(window_->Graph(), &state));
        return state.document + "|" + state.view;
    }
    QImage Picture() { return GetBitmap_ToGraph(window_->Graph(), 1122, 793); }
    QPoint Center(const tagRECT& r) {
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The change undone gives back exactly the document and the picture before it.
    void Expect_Undone(const std::string& what, const std::function<void()>& change) {
        const std::string bytes = Bytes();
        const QImage picture = Picture();
        const size_t steps = UndoSteps();
        change();
        EXPECT_TRUE(Bytes() != bytes) << what << ": the change changed nothing";
        EXPECT_EQ(UndoSteps(), steps + 1) << what;
        // At once, not only when a menu is next opened: Ctrl+Z is the item's shortcut and
        // works only while it is enabled.
        EXPECT_TRUE(window_->Action(kCmdUndo)->isEnabled()) << what;
        window_->Command(kCmdUndo);
        EXPECT_TRUE(Bytes() == bytes) << what;
        EXPECT_TRUE(Picture() == picture) << what;
        EXPECT_EQ(UndoSteps(), steps) << what;
    }
};

}  // namespace

TEST_F(Undo, EveryKindOfChangeIsTakenBackExactly) {
    EXPECT_EQ(window_->Action(kCmdUndo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    window_->UpdateMenus();
    EXPECT_FALSE(window_->Action(kCmdUndo)->isEnabled());  // nothing to undo yet
    Expect_Undone("the first series", [&] { Draw("sin(x):x(-3,3)[30]"); });
    EXPECT_TRUE(window_->Graph()->graph_view == nullptr);  // back to the empty paper
    EXPECT_FALSE(window_->Action(kCmdUndo)->isEnabled());
    Draw("sin(x):x(-3,3)[30]");
    Expect_Undone("a second series", [&] { Draw("x^2/4:x(-2,2)[20]"); });
    Expect_Undone("a pasted table", [&] {
        QGuiApplication::clipboard()->setText("t\tu\n0\t1\n1\t3\n");
        window_->Command(kCmdPaste);
    });

    GraphOnWin* graph = window_->Graph();
    Expect_Undone("dragging the legend", [&] {
        const QPoint from = Center(graph->glist_frame->PutFrmRect());
        Hover(from);  // the pointer comes over it first
        Press(from);
        MoveHeld(from + QPoint(-120, 60));
        Release(from + QPoint(-120, 60));
    });
    ScriptedDialogRunner dialogs;
    Expect_Undone("the size of the plot area", [&] {
        dialogs.Then([](MemoryDialog& d) {
            d.Type(IDC_SIZE_LEFT, "40");
            d.Type(IDC_SIZE_RIGHT, "200");
            d.Click(IDOK);
        });
        window_->Command(kCmdGraphSize);
    });
    ScriptedChoosers choosers;
    choosers.color = RGB(0, 128, 255);
    auto select_sample = [&] {
        const tagRECT sample = graph->glist_frame->PutGListLink()->Array(0)->PutFrmRect();
        Press(Center(sample), Qt::RightButton);
        ASSERT_EQ(graph->GetSelObjectKind(), 6);
    };
    Expect_Undone("a series colour", [&] {
        select_sample();
        window_->Command(kCmdLineColor);
    });
    Expect_Undone("deleting a series", [&] {
        select_sample();
        RecordingMessageSink boxes;  // the save question before deleting: No
        boxes.Script({IDNO, IDNO});
        window_->Command(kCmdDeleteLine);
    });
    // An action that changes nothing is no step.
    const size_t steps = UndoSteps();
    Press(QPoint(5, 5));
    Release(QPoint(5, 5));
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(Undo, BackAtTheSavedStateTheDocumentIsUnchanged) {
    Draw("sin(x):x(-3,3)[30]");
    const support::TempDir dir("undo");
    const std::string path = dir / "saved.dat";
    ASSERT_EQ(window_->Graph()->SaveGraphAs(path), 1);
    window_->ResetUndo();  // as after opening it
    EXPECT_EQ(window_->Graph()->RsinfoFlag(), 0);
    // The same formula drawn again: a series more, no formula registered (which undo would
    // not take back).
    Draw("sin(x):x(-3,3)[30]");
    EXPECT_NE(window_->Graph()->RsinfoFlag(), 0);
    window_->Command(kCmdUndo);
    EXPECT_EQ(window_->Graph()->RsinfoFlag(), 0);
    RecordingMessageSink boxes;
    window_->Command(kCmdSave);  // 上書き保存 has nothing new to write
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "更新されたものがありません");
}

TEST_F(Undo, FiftyStepsAreKept) {
    Draw("sin(x):x(-3,3)[30]");
    GraphOnWin* graph = window_->Graph();
    const std::string first = Bytes();
    for (int i = 0; i < 55; ++i) {
        const QPoint from = Center(graph->glist_frame->PutFrmRect());
        const QPoint to = from + QPoint(i % 2 == 0 ? -7 : 5, 3);
        Hover(from);
        Press(from);
        MoveHeld(to);
        Release(to);
    }
    EXPECT_EQ(UndoSteps(), 50u);
    for (int i = 0; i < 60; ++i) window_->Command(kCmdUndo);
    EXPECT_EQ(UndoSteps(), 0u);
    // The oldest five steps (and the graph's drawing itself) are beyond reach.
    EXPECT_TRUE(Bytes() != first);
    EXPECT_TRUE(graph->graph_view != nullptr);
}

// Sampling that takes longer than the delay shows the progress dialog with 中止 and a busy
// cursor; 中止 abandons that drawing and the document stays as it was.
TEST_F(Undo, LongSamplingShowsProgressAndCancelKeepsTheDocument) {
    Draw("sin(x):x(-3,3)[30]");
    const std::string before = Bytes();
    ProgressFeedback feedback(window_.get(), 0);  // no delay, so the dialog shows at once
    Set_ProgressHook([&](double done) {
        const bool go_on = feedback(done);
        if (feedback.Dialog() != nullptr) {
            EXPECT_EQ(feedback.Dialog()->labelText(), QString::fromUtf8("グラフを描いています…"));
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            feedback.Dialog()->cancel();  // as pressing 中止 does
        }
        return go_on;
    });
    // On one thread and on several: the chunks computed ahead of 中止 reach nothing.
    for (int threads : {1, 2, 7}) {
        Set_SamplingThreads(threads);
        Draw("x^2:x(-2,2)[200000]");
        EXPECT_TRUE(Bytes() == before) << threads;
        EXPECT_EQ(window_->Graph()->graph_view->PutElementNum(), 1) << threads;
        EXPECT_EQ(feedback.Dialog(), nullptr) << threads;  // gone at the end
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << threads;
    }
    Set_SamplingThreads(0);
}

namespace {

// After やり直し the document is still the file it was: 上書き保存 writes that file, with
// no dialog, and the bytes are those of the state undone to.
TEST_F(Undo, SavingAfterAnUndoWritesTheSameFileWithoutADialog) {
    Draw("sin(x):x(-3,3)[30]");
    const support::TempDir dir("undo");
    const std::string path = dir / "saved.dat";
    const std::string other = dir / "other.dat";
    ASSERT_EQ(window_->Graph()->SaveGraphAs(path), 1);
    window_->ResetUndo();
    Draw("cos(x):x(-3,3)[30]");
    ASSERT_EQ(window_->Graph()->SaveGraphAs(path), 1);
    std::vector<unsigned char> saved;
    ASSERT_TRUE(Read_WholeFile(path, &saved));
    const std::string two_series(saved.begin(), saved.end());
    Draw("x:x(-3,3)[30]");
    window_->Command(kCmdUndo);
    EXPECT_EQ(window_->Graph()->reference_file, path);
    Draw("x^2:x(-3,3)[30]");
    window_->Command(kCmdUndo);
    ScriptedChoosers choosers;
    choosers.file_path = other;  // what a save dialog would answer
    RecordingMessageSink boxes;
    window_->Command(kCmdSave);
    EXPECT_TRUE(choosers.file_requests.empty()) << "a save dialog was shown";
    EXPECT_TRUE(boxes.boxes.empty());
    std::vector<unsigned char> written;
    ASSERT_TRUE(Read_WholeFile(path, &written));
    // The document as it was saved (the formula list after it is the dialog's, which an
    // undo leaves as it is).
    const std::string now(written.begin(), written.end());
    EXPECT_EQ(now.substr(0, now.find("PlotariX")),
              two_series.substr(0, two_series.find("PlotariX")));
    EXPECT_NE(access(other.c_str(), F_OK), 0);
}

// What the records do not hold survives an undo of something else, and selecting is no
// step: one axis-dialog change is one Ctrl+Z.
TEST_F(Undo, GridLinesAndMarkerIntervalsSurviveAnUnrelatedUndo) {
    Draw("sin(x):x(-3,3)[30]");
    GraphOnWin* graph = window_->Graph();
    AxisTick* ticks = graph->axis_tick[1].get();
    const QPoint at = Center(ticks->PutFrmRect());
    Press(at);
    Release(at);
    const size_t after_click = UndoSteps();
    window_->Command(kCmdGrid);  // grid on
    EXPECT_EQ(UndoSteps(), after_click + 1);
    graph->graph_view->Array(0)->MarkerDev() = 7;
    Draw("cos(x):x(-3,3)[30]");
    window_->Command(kCmdUndo);  // takes the second series back
    EXPECT_EQ(graph->graph_view->GridSwitches()[1], 1);
    EXPECT_EQ(graph->graph_view->Array(0)->MarkerDev(), 7);
    window_->Command(kCmdUndo);  // and the grid
    EXPECT_EQ(graph->graph_view->GridSwitches()[1], 0);
}

}  // namespace

namespace {

// A character the file cannot hold does not stop undo: each change after it is its own step.
TEST_F(Undo, ATextTheFileCannotHoldIsStillUndoneStepByStep) {
    Draw("sin(x):x(-3,3)[30]");
    GraphOnWin* graph = window_->Graph();
    TitleOnWin* title = graph->title_on_win[0].get();
    ASSERT_NE(title, nullptr);
    const QPoint at = Center(title->PutFrmRect());
    Press(at);
    Release(at);
    ScriptedDialogRunner dialogs;
    const char* const texts[] = {"T¥", "€ and ☃"};
    for (const char* text : texts) {
        const size_t steps = UndoSteps();
        const tagRECT before = title->GetRectOnTwip();
        dialogs.Then([text](MemoryDialog& d) {
            d.Type(IDC_TITLE_TEXT, text);
            d.Click(IDOK);
        });
        window_->Command(kCmdTitleText);
        ASSERT_STREQ(title->PutTitle(), text);
        EXPECT_EQ(UndoSteps(), steps + 1) << text;
        // Then a drag, its own step, taken back alone.
        const QPoint from = Center(title->PutFrmRect());
        Hover(from);
        Press(from);
        MoveHeld(from + QPoint(40, 30));
        Release(from + QPoint(40, 30));
        EXPECT_EQ(UndoSteps(), steps + 2) << text;
        window_->Command(kCmdUndo);
        title = graph->title_on_win[0].get();
        EXPECT_STREQ(title->PutTitle(), text);
        window_->Command(kCmdUndo);
        title = graph->title_on_win[0].get();
        EXPECT_EQ(title->GetRectOnTwip().left, before.left) << text;
        EXPECT_STRNE(title->PutTitle(), text);
        const QPoint again = Center(title->PutFrmRect());
        Press(again);
        Release(again);
    }
}

}  // namespace

namespace {

std::string Whole_File(const std::string& path) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(Read_WholeFile(path, &bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

// The extension block of a document file, read (empty content when there is none).
ExtensionContent Extension_Of(const std::string& file) {
    ExtensionContent content;
    const size_t block = file.find("PlotariX");
    if (block != std::string::npos) Read_Extension(file.substr(block), &content);
    return content;
}

// An undo gives back all a document owns, not only its graph: the sections of its file this
// version carries unread and which formulas are its own (an undrawn one too). Back at the
// state last opened or saved it counts as unchanged, and only then: whatever the step, 保存
// would write exactly the file then, and otherwise not.
TEST_F(Undo, AnUndoGivesBackAllTheDocumentOwns) {
    const support::TempDir dir("owned");
    const std::string path = dir / "owned.dat";
    const std::string other = dir / "other.dat";
    Draw("sin(x):x(-3,3)[30]");
    Register("x^3");  // listed, never drawn
    ASSERT_EQ(window_->Graph()->SaveGraphAs(path), 1);
    // The file as a later version wrote it: a section this one does not know.
    const std::string unknown("\x4d\0\0\0\x03\0\0\0a\0b", 11);
    const std::string saved = Whole_File(path);
    ExtensionContent content = Extension_Of(saved);
    ASSERT_FALSE(content.formulas.empty());
    content.carried = unknown;
    const std::string original = saved.substr(0, saved.find("PlotariX")) + Extension_Bytes(content);

    const auto drag_title = [&] {
        const QPoint from = Center(window_->Graph()->title_on_win[0]->PutFrmRect());
        Hover(from);
        Press(from);
        MoveHeld(from + QPoint(30, 20));
        Release(from + QPoint(30, 20));
    };
    const auto grid = [&] {
        const QPoint at = Center(window_->Graph()->axis_tick[1]->PutFrmRect());
        Press(at);
        Release(at);
        window_->Command(kCmdGrid);
        // Nothing selected, which the file would hold.
        Press(QPoint(5, 5));
        Release(QPoint(5, 5));
    };
    // 名前をつけて保存 under the same name: the grid alone is no change to 保存.
    const auto save = [&] { window_->Command(kCmdSaveAs); };
    const auto command = [&](int id) { return [this, id] { window_->Command(id); }; };
    const struct {
        const char* what;
        std::vector<std::function<void()>> steps;
    } rows[] = {
        {"新規作成, undone", {command(kCmdNew), command(kCmdUndo)}},
        {"新規作成, undone, the title dragged", {command(kCmdNew), command(kCmdUndo), drag_title}},
        {"新規作成, undone, done again, undone",
         {command(kCmdNew), command(kCmdUndo), command(kCmdRedo), command(kCmdUndo)}},
        {"the grid on, saved, undone", {grid, save, command(kCmdUndo)}},
        {"the grid on, saved, undone, done again",
         {grid, save, command(kCmdUndo), command(kCmdRedo)}},
    };
    for (const auto& row : rows) {
        { std::ofstream(path, std::ios::binary) << original; }
        ScriptedChoosers choosers;
        choosers.file_path = path;
        RecordingMessageSink boxes;
        window_->Command(kCmdOpen);
        ASSERT_EQ(window_->Graph()->reference_file, path) << row.what;
        for (const auto& step : row.steps) step();
        EXPECT_TRUE(boxes.boxes.empty()) << row.what << ": " << boxes.boxes[0].text;
        const bool changed = window_->Graph()->RsinfoFlag() != 0;
        const std::string on_disk = Whole_File(path);
        ASSERT_EQ(window_->Graph()->WriteToFile(other), 1) << row.what;
        const std::string written = Whole_File(other);
        EXPECT_EQ(changed, written != on_disk) << row.what;
        const ExtensionContent kept = Extension_Of(written);
        EXPECT_EQ(kept.carried, unknown) << row.what << ": the unknown section is lost";
        EXPECT_EQ(kept.formulas, content.formulas) << row.what << ": formulas lost";
    }
}

}  // namespace
