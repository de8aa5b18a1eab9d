// The document's changes as one user makes them (see the header).
#include "shell/document_commands.h"

#include <new>
#include <string>
#include <utility>

#include "document/graph_on_win.h"
#include "document/graph_readout.h"
#include "kinds/math_form.h"
#include "platform/message_box.h"
#include "shell/analysis_menu.h"
#include "shell/commands.h"
#include "shell/paper_host.h"

void DocumentCommands::Finish(GraphOnWin* graph, bool known, UndoHistory::State before,
                              bool changed) {
    if (graph == nullptr || !known) return;
    if (!graph->FitsItsFile(true)) {
        // What could not be saved and opened again is not kept.
        history_.Restore(graph, before, state_->view.shifth, state_->view.shiftv);
        if (host_ != nullptr) host_->InvalidateAll();
        MessageBoxA(host_ != nullptr ? host_->OwnerHandle() : nullptr,
                    "図の要素の大きさまたは位置が保存できる範囲を超えるため、"
                    "この変更は取り消しました",
                    "out of range", MB_OK);
        return;
    }
    if (changed) {
        history_.Push(std::move(before));
    } else {
        history_.Record(graph, std::move(before));
    }
}

namespace {
// A step named as its menu item is, without the access key and the key hint:
// "線の幅(太さ)を変更", "フォント情報を変更".
std::string Step_Name(const char* text) {
    std::string name = text;
    const size_t key = name.find("(&");
    if (key != std::string::npos) name.erase(key);
    const size_t hint = name.find(" Ctrl+");
    if (hint != std::string::npos) name.erase(hint);
    return name;
}

// The formula that drew the series whose line sample or name is selected in the legend (its
// row is the series' place in the document); 0 for none.
int Chosen_SeriesFormula(GraphOnWin* graph) {
    if (!graph->glist_frame || !graph->graph_view) return 0;
    const MoveFrame* part = graph->glist_frame->PutSelectObject();
    if (part == nullptr) return 0;
    int row = -1;
    int index = 0;
    for (const auto& sample : *graph->glist_frame->PutGListLink()) {
        if (sample.get() == part) row = index;
        ++index;
    }
    index = 0;
    for (const auto& name : *graph->glist_frame->PutTtlLink()) {
        if (name.get() == part) row = index;
        ++index;
    }
    GrpLnLink* lines = graph->graph_view->PutGrpLnLink();
    if (row < 0 || static_cast<size_t>(row) >= lines->Count()) return 0;
    GraphLine* line = lines->Array(static_cast<short>(row));
    return line != nullptr ? line->FormulaId() : 0;
}

// A command that runs out of memory part-way stops with a message; the window goes on.
template <class Run>
int Within_Memory(PaperHost* host, Run run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        MessageBoxA(host != nullptr ? host->OwnerHandle() : nullptr,
                    "メモリが足りないため、この操作を中止しました", "メモリ不足", MB_OK);
        return 0;
    }
}
}  // namespace

int DocumentCommands::Command(GraphOnWin* graph, int id) {
    run_ = nullptr;  // anything else between two key moves ends their run
    const int result = Within_Memory(host_, [&] { return RunCommand(graph, id); });
    Follow_Results(graph);
    return result;
}

AnalysisResults* DocumentCommands::Results() {
    return host_ != nullptr ? host_->Results() : nullptr;
}

void DocumentCommands::Follow_Results(GraphOnWin* graph) {
    if (AnalysisResults* results = Results()) results->Follow(graph);
}

// The analysis results and marks are the document's: another document in its place (or a new
// one) starts without them.
void DocumentCommands::Forget_Results(int result) {
    if (result == 1 && host_ != nullptr && host_->Results() != nullptr) host_->Results()->Forget();
}

int DocumentCommands::RunCommand(GraphOnWin* graph, int id) {
    auto run = [&] {
        return Handle_Of_Menu(
            host_, id, graph, state_, &state_->view.shifth, &state_->view.shiftv,
            [this, graph](GraphRequest& request) { return Receive(graph, request); });
    };
    const CommandRow* row = Find_Command(id);
    switch (row != nullptr ? row->effect : CommandEffect::Change) {
        case CommandEffect::StepBack:
            if (history_.Undo(graph, state_->view.shifth, state_->view.shiftv) &&
                host_ != nullptr) {
                host_->InvalidateAll();
            }
            return 1;
        case CommandEffect::StepForward:
            if (history_.Redo(graph, state_->view.shifth, state_->view.shiftv) &&
                host_ != nullptr) {
                host_->InvalidateAll();
            }
            return 1;
        case CommandEffect::Replace: {  // a document opened replaces the history
            UndoHistory::State before;
            const bool known = graph != nullptr && UndoHistory::Snapshot(graph, &before);
            const int result = run();
            Forget_Results(result);
            UndoHistory::State after;
            if (graph == nullptr) return result;
            if (!UndoHistory::Snapshot(graph, &after)) {
                history_.Reset(graph);
            } else if (!known || !(after == before)) {
                history_.Reset(after);
            }
            return result;
        }
        case CommandEffect::ReadOnly: return run();
        case CommandEffect::Save: {
            const int result = run();
            if (graph != nullptr && graph->RsinfoFlag() == 0) history_.MarkSaved(graph);
            return result;
        }
        case CommandEffect::Change: break;
    }
    UndoHistory::State before;
    const bool known = graph != nullptr && UndoHistory::Snapshot(graph, &before);
    before.label = row != nullptr ? Step_Name(row->text) : std::string();
    const int result = run();
    if (id == kCmdNew) Forget_Results(result);
    Finish(graph, known, std::move(before));
    return result;
}

int DocumentCommands::Receive(GraphOnWin* graph, GraphRequest& request) {
    run_ = nullptr;
    return Within_Memory(host_, [&] { return RunReceive(graph, request); });
}

int DocumentCommands::RunReceive(GraphOnWin* graph, GraphRequest& request) {
    UndoHistory::State before;
    const bool known = graph != nullptr && UndoHistory::Snapshot(graph, &before);
    before.label = request.step_name != nullptr ? request.step_name : "グラフの描画";
    const size_t lines_before =
        graph != nullptr && graph->graph_view ? graph->graph_view->PutGrpLnLink()->Count() : 0;
    // Into the document the step was taken of, whichever the process-wide one is.
    const int result = Hand_ToDocument(graph, request, state_->view);
    // The series added are the current formula's: each keeps which formula drew it.
    if (result == 1 && request.from_formula && graph->graph_view && g_selLB_item >= 0 &&
        g_selLB_item < g_mathlist.PutElementNum()) {
        const int id = g_mathlist[g_selLB_item]->id;
        GrpLnLink* lines = graph->graph_view->PutGrpLnLink();
        for (size_t i = lines_before; i < lines->Count(); ++i) {
            if (GraphLine* line = lines->Array(static_cast<short>(i))) line->FormulaId() = id;
        }
        if (AnalysisResults* results = Results()) results->Drawn(id, Selected_Series(graph));
    }
    if (result == 1 && request.marker_interval > 0 && graph->graph_view) {
        GrpLnLink* lines = graph->graph_view->PutGrpLnLink();
        for (size_t i = lines_before; i < lines->Count(); ++i) {
            if (GraphLine* line = lines->Array(static_cast<short>(i))) {
                line->MarkerDev() = request.marker_interval;
            }
        }
        graph->graph_view->DrawAllObject();
    }
    // A series handed over is a change for sure: no need to compare whole documents.
    Finish(graph, known, std::move(before), result == 1);
    Follow_Results(graph);
    return result;
}

void DocumentCommands::PressStarted(GraphOnWin* graph) {
    press_known_ = graph != nullptr && UndoHistory::Snapshot(graph, &press_before_);
}

void DocumentCommands::PressEnded(GraphOnWin* graph, const void* run) {
    const bool known = press_known_;
    press_known_ = false;
    press_before_.label = "移動";
    if (run != nullptr && run == run_ && history_.Steps() == run_steps_ && history_.CanUndo() &&
        graph != nullptr && graph->FitsItsFile(true)) {
        // Another press of the run: the run's step already holds the state before it.
    } else {
        const size_t steps_before = history_.Steps();
        Finish(graph, known, std::move(press_before_));
        // A run begins with a press that made a step of its own.
        run_ = history_.Steps() > steps_before ? run : nullptr;
        run_steps_ = history_.Steps();
    }
    if (graph != nullptr && Selected_Series(graph) >= 0 && Results() != nullptr) {
        Results()->Chosen();
    }
    Follow_Results(graph);
    if (series_chosen && graph != nullptr) {
        const int formula = Chosen_SeriesFormula(graph);
        if (formula > 0) series_chosen(formula);
    }
}
