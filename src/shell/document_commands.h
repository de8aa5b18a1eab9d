// The document's changes as one user makes them, for the window and plotari-cli alike: every
// menu command, drag and drawn formula is one undoable step; opening replaces the history and
// saving marks what counts as saved; a change that would leave the document outside what its
// file can hold is taken back with a message; やり直し restores the state before a step.
#pragma once

#include <functional>
#include <utility>

#include "kinds/graph_handover.h"
#include "shell/commands.h"
#include "shell/undo_history.h"

class DocumentCommands {
public:
    DocumentCommands(PaperHost* host, PaperState* state) : host_(host), state_(state) {}

    // A menu command (Handle_Of_Menu), やり直し (300) included.
    int Command(GraphOnWin* graph, int id);
    // The samplers' hand-over of a graph, as one step.
    int Receive(GraphOnWin* graph, GraphRequest& request);
    // The left button's press and release on the paper: whatever happens between them (a
    // drag, a click that selects) is one step.
    void PressStarted(GraphOnWin* graph);
    // Ends the press as one step; a series chosen in the legend by it is told to
    // series_chosen with the id of the formula that drew it. run: the element a keyboard
    // move moved; the presses of one run, with nothing else between them, are one step.
    void PressEnded(GraphOnWin* graph, const void* run = nullptr);
    std::function<void(int formula_id)> series_chosen;
    // A document opened (or dropped) outside a command: nothing to undo, and nothing of the
    // one before it to show.
    void Opened(GraphOnWin* graph) {
        history_.Reset(graph);
        Forget_Results(1);
    }

    // A change made outside the commands (a parameter slider let go), as one step from before.
    void Changed(GraphOnWin* graph, UndoHistory::State before) {
        Finish(graph, true, std::move(before), true);
    }

    UndoHistory& History() { return history_; }
    const UndoHistory& History() const { return history_; }

private:
    AnalysisResults* Results();
    // The analysis results stay only while what they describe is on the paper.
    void Follow_Results(GraphOnWin* graph);
    int RunCommand(GraphOnWin* graph, int id);
    void Forget_Results(int result);
    int RunReceive(GraphOnWin* graph, GraphRequest& request);
    // Keeps the step, or takes a change that broke the file's limits back.
    void Finish(GraphOnWin* graph, bool known, UndoHistory::State before, bool changed = false);

    PaperHost* host_;
    PaperState* state_;
    UndoHistory history_;
    UndoHistory::State press_before_;
    bool press_known_ = false;
    const void* run_ = nullptr;  // the element of the keyboard moves going on
    size_t run_steps_ = 0;       // the history's steps after the run's first move
};
