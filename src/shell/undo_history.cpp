/*
 * Takes whole-document snapshots as State values and moves them between two stacks: steps_ for
 * undo and redo_ for redo. A running byte count bounds the undo stack. Snapshot writes the
 * document with message boxes silenced, and Record or Push add a step. Undo and Redo each snapshot
 * the present state onto the opposite stack before Restore writes the popped one back. Restore
 * sets the modified flag by comparing the restored state with the saved one by size and
 * Fingerprint, so MarkSaved or Reset must run whenever the document is opened or saved; the
 * changed callback fires after each edit of the stacks.
 */
#include "shell/undo_history.h"

#include <functional>
#include <new>
#include <utility>

#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "kinds/user_math.h"
#include "platform/message_box.h"

namespace {

// The value a step's variable has now, for the step that takes it back again.
void Note_ParameterNow(const UndoHistory::State& step, UndoHistory::State* now) {
    // Copies the step's formula id and variable name, then walks the formula list. Only the
    // formula whose id matches can set a value, and its slider range is taken only when the
    // variable itself was found. When no formula matches, the value stays 0 and parameter_ranged
    // stays false.
    now->parameter_formula = step.parameter_formula;
    now->parameter_name = step.parameter_name;
    for (const MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        const double* value = form->id == step.parameter_formula
                                  ? form->var_array.Find(step.parameter_name.c_str())
                                  : nullptr;
        if (value != nullptr) now->parameter_value = *value;
        const auto range =
            value != nullptr ? form->sliders.find(step.parameter_name) : form->sliders.end();
        if (range != form->sliders.end()) {
            now->parameter_ranged = true;
            now->parameter_range = range->second;
        }
    }
}

// Snapshots are taken silently: the save's refusals are for saving.
class QuietSink : public MessageSink {
public:
    // Answers as the default button would, without showing anything; Default_Answer picks that
    // answer from style.
    int Show(HWND, const std::string&, const std::string&, UINT style) override {
        return Default_Answer(style);
    }
};

}  // namespace

bool UndoHistory::Snapshot(GraphOnWin* graph, State* state) {
    QuietSink quiet;
    // The previous sink is put back after the catch, so a write that throws still restores it.
    MessageSink* previous = Set_MessageSink(&quiet);
    // A selected frame writes its selection into the file; selecting is no change.
    MoveFrame* selected = graph->selectobject;
    // The frame's border flag is cleared for the write and put back afterwards, even after an
    // allocation failure, so selecting a frame never makes two snapshots differ.
    const int selection = selected != nullptr ? selected->BoderFlag() : 0;
    if (selected != nullptr) selected->BoderFlag() = 0;
    bool ok = false;
    try {
        ok = graph->DocumentBytes(&state->document, true);
        ok = ok && graph->ViewState(&state->view);
        // Errors and regions are read only after a good write; on any failure the whole state is
        // emptied below anyway.
        if (ok) state->errors = graph->SeriesErrors();
        if (ok) state->regions = graph->SeriesRegions();
        state->axes = graph->AxisScaleState();
        state->carried = graph->carried_extension;
        state->math = UserMath_Bytes(Current_UserMath());
        if (graph->formula_hooks.ownership) state->formulas = graph->formula_hooks.ownership();
        state->file = graph->reference_file;
    } catch (const std::bad_alloc&) {
        // No room for a copy of a large document: the step cannot be taken back, but the
        // document itself is as it was.
        ok = false;
    }
    if (selected != nullptr) selected->BoderFlag() = selection;
    Set_MessageSink(previous);
    // A failed snapshot leaves an empty State, so callers never keep half of one.
    if (!ok) *state = State();
    return ok;
}

bool UndoHistory::Restore(GraphOnWin* graph, const State& state, LONG h_shift, LONG v_shift) const {
    // The document's current name wins; the step's name is used only when the document has none.
    const std::string name = graph->reference_file.empty() ? state.file : graph->reference_file;
    const auto* data = reinterpret_cast<const unsigned char*>(state.document.data());
    // Only a return of 1 counts as replaced; otherwise the owned parts, functions and scales are
    // left alone.
    const bool replaced = graph->ReplaceFromBytes(data, state.document.size(), name, h_shift,
                                                  v_shift, nullptr, true) == 1;
    if (replaced) {
        // What the document owns beyond its graph comes back with it.
        graph->carried_extension = state.carried;
        if (graph->formula_hooks.own) graph->formula_hooks.own(state.formulas);
        // The functions and the unit then; a formula registered since that calls a function
        // taken back keeps what it was.
        UserMath math;
        std::string unused;
        // The functions are applied only when their bytes read back.
        if (Read_UserMathBytes(state.math, &math)) Apply_UserMath(math, true, &unused);
    }
    // The scales before the view: the grid lines follow the ticks they make.
    const bool restored = replaced && graph->RestoreAxisScale(state.axes, h_shift, v_shift) &&
                          graph->RestoreViewState(state.view, h_shift, v_shift) &&
                          graph->RestoreSeriesErrors(state.errors) &&
                          graph->RestoreSeriesRegions(state.regions);
    // The parameter is given back even when the restore failed. Formula id 0 means the step moved
    // none, and a formula that no longer has the variable is skipped.
    for (MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        if (form->id != state.parameter_formula || state.parameter_formula == 0) continue;
        if (!form->var_array(state.parameter_name.c_str())) continue;
        form->var_array[state.parameter_name.c_str()] = state.parameter_value;
        if (state.parameter_ranged) form->sliders[state.parameter_name] = state.parameter_range;
        // The variable list shows the value given back when it shows the formula.
        DialogControls* dialog = Input_Dialog();
        // Refreshes the variable list only when the dialog is open and its selected row, checked
        // against the list's bounds, is this formula.
        if (dialog != nullptr && g_selLB_item >= 0 && g_selLB_item < g_mathlist.PutElementNum() &&
            g_mathlist[g_selLB_item] == form) {
            AddVariables_ToLView(dialog, g_selLB_item);
        }
    }
    graph->reference_file = name;
    // The document counts as unchanged only when a saved state is known and both its size and its
    // fingerprint match.
    const bool saved =
        saved_known_ && state.Size() == saved_size_ && Fingerprint(state) == saved_hash_;
    graph->SetModified(saved ? 0 : 1);
    return restored;
}

void UndoHistory::Record(GraphOnWin* graph, State before) {
    State after;
    // No step is kept when the present state cannot be written or equals the one before.
    if (!Snapshot(graph, &after) || after == before) return;
    Push(std::move(before));
}

void UndoHistory::Push(State before) {
    // A new step empties the redo stack.
    redo_.clear();
    Keep(std::move(before));
}

void UndoHistory::Keep(State before) {
    bytes_ += before.Size();
    steps_.push_back(std::move(before));
    // The oldest steps go first: beyond 50 steps, or beyond 400 MiB while more than one remains,
    // so the newest step is kept however large it is. If each step took 20 MiB, a 21st makes 420
    // MiB and one is dropped, leaving 20 at exactly 400 MiB.
    while (steps_.size() > kMaxSteps || (bytes_ > kMaxBytes && steps_.size() > 1)) {
        bytes_ -= steps_.front().Size();
        steps_.pop_front();
    }
    if (changed) changed();
}

bool UndoHistory::Undo(GraphOnWin* graph, LONG h_shift, LONG v_shift) {
    if (steps_.empty() || graph == nullptr) return false;
    // The step is popped before restoring, so it is used up even when Restore fails.
    State state = std::move(steps_.back());
    bytes_ -= state.Size();
    steps_.pop_back();
    // What is taken back can be done again: the state now, under the step's name.
    State now;
    if (Snapshot(graph, &now)) {
        now.label = state.label;
        if (state.parameter_formula != 0) Note_ParameterNow(state, &now);
        redo_.push_back(std::move(now));
        if (redo_.size() > kMaxSteps) redo_.pop_front();
    } else {
        // Without a snapshot of the present state, nothing could be redone past this point, so the
        // older redo steps are dropped too.
        redo_.clear();
    }
    const bool restored = Restore(graph, state, h_shift, v_shift);
    // Notes the name the restore left, for Redo to see whether the document was renamed since.
    if (!redo_.empty()) redo_.back().file_after_undo = graph->reference_file;
    if (changed) changed();
    if (!restored) {
        redo_.clear();
        // After a failed restore the redo steps no longer follow from the document.
        MessageBoxA(nullptr, "この変更は取り消せませんでした", "元に戻す", MB_OK);
    }
    return restored;
}

bool UndoHistory::Redo(GraphOnWin* graph, LONG h_shift, LONG v_shift) {
    if (redo_.empty() || graph == nullptr) return false;
    State state = std::move(redo_.back());
    redo_.pop_back();
    State now;
    // The present state goes back on the undo stack through Keep, not Push, so the remaining redo
    // steps stay.
    if (Snapshot(graph, &now)) {
        now.label = state.label;
        if (state.parameter_formula != 0) Note_ParameterNow(state, &now);
        Keep(std::move(now));
    }
    // A name other than the one the undo left means the document was saved under another name
    // since, and that name is kept. Otherwise the name from before the undo, held in the step's
    // file, is put back.
    const bool renamed = graph->reference_file != state.file_after_undo;
    const std::string name = graph->reference_file;
    const bool restored = Restore(graph, state, h_shift, v_shift);
    // The name the document had before the undo, unless it was given another since.
    graph->reference_file = renamed ? name : state.file;
    if (changed) changed();
    if (!restored) {
        redo_.clear();
        MessageBoxA(nullptr, "この変更はやり直せませんでした", "やり直し", MB_OK);
    }
    return restored;
}

void UndoHistory::Reset(GraphOnWin* graph) {
    steps_.clear();
    redo_.clear();
    bytes_ = 0;
    // MarkSaved takes a fresh snapshot of graph as the saved state.
    MarkSaved(graph);
    if (changed) changed();
}

void UndoHistory::Reset(const State& now) {
    steps_.clear();
    redo_.clear();
    bytes_ = 0;
    MarkSaved(now, true);
    if (changed) changed();
}

void UndoHistory::MarkSaved(GraphOnWin* graph) {
    State state;
    // With no graph or a failed snapshot the saved state is unknown, and then no restored state
    // counts as unchanged.
    const bool known = graph != nullptr && Snapshot(graph, &state);
    MarkSaved(state, known);
}

void UndoHistory::MarkSaved(const State& state, bool known) {
    saved_known_ = known;
    saved_size_ = state.Size();
    saved_hash_ = Fingerprint(state);
}

size_t UndoHistory::Fingerprint(const State& state) {
    const std::hash<std::string> hash;
    size_t value = 0;
    const auto mix = [&value](size_t part) {
        // Each part is folded into the running value, so the same strings in another order give
        // another fingerprint. The parts are those State::operator== compares, with the ownership
        // represented by first_own and file_had_list.
        value ^= part + 0x9e3779b97f4a7c15ULL + (value << 6) + (value >> 2);
    };
    mix(hash(state.document));
    mix(hash(state.view));
    mix(hash(state.axes));
    mix(hash(state.carried));
    mix(hash(state.math));
    mix(hash(state.regions));
    mix(std::hash<uint64_t>{}(state.formulas.first_own));
    mix(state.formulas.file_had_list ? 1 : 0);
    return value;
}
