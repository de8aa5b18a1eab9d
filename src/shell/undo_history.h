// 元に戻す and やり直し: the last changes to the graph taken back, up to 50 of them, and the
// steps taken back done again until a new change is made. Each step is the whole document
// as its file would hold it (without the selection, which is no change), taken before a
// change: its records, the view its extension block keeps (grid lines, marker intervals, the
// legend), the sections of that block this version carries unread, which of the listed
// formulas are the document's, and the user's functions and unit of angles. A change is anything that alters them (editing commands,
// drags, size changes, added or deleted series, 新規作成).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "document/graph_on_win.h"
#include "kinds/math_form.h"

class UndoHistory {
public:
    static constexpr size_t kMaxSteps = 50;
    // Older steps are dropped beyond this many bytes in all (documents of 10^6 points are
    // 16 MB each).
    static constexpr size_t kMaxBytes = size_t{400} << 20;

    struct State {
        std::string document;  // empty for a paper without a graph
        std::string view;      // GraphOnWin::ViewState
        std::string errors;    // GraphOnWin::SeriesErrors
        std::string regions;   // GraphOnWin::SeriesRegions (with 共通部分のみ)
        std::string axes;      // GraphOnWin::AxisScaleState
        std::string carried;   // GraphOnWin::carried_extension
        std::string math;      // the user's functions and unit of angles (UserMath_Bytes)
        FormulaOwnership formulas;
        // The document's file name then: given back by an undo to a document left without
        // one (新規作成, the last line deleted). Not part of the comparison.
        std::string file;
        // What the change was, as its menu item names it ("線の色を変更"). Not compared.
        std::string label;
        // For a step taken back: the file name the undo left (a name chosen since then, by a
        // save under another name, is kept by a redo).
        std::string file_after_undo;
        // A parameter panel's step also holds the variable it moved and its value then, which
        // taking the step back or doing it again gives back (parameter_formula 0: none).
        int parameter_formula = 0;
        std::string parameter_name;
        double parameter_value = 0.0;
        // And the slider's range then, when the formula kept one.
        bool parameter_ranged = false;
        SliderRange parameter_range;
        bool operator==(const State& other) const {
            return document == other.document && view == other.view && axes == other.axes &&
                   carried == other.carried && formulas == other.formulas && math == other.math &&
                   regions == other.regions;
        }
        size_t Size() const {
            return document.size() + view.size() + axes.size() + carried.size() + math.size() +
                   regions.size();
        }
    };

    // The document's state now; false (no message shown) for a document that cannot be
    // written, which is then not undoable.
    static bool Snapshot(GraphOnWin* graph, State* state);

    // Called with the state before an action: a step is kept when the action changed it.
    void Record(GraphOnWin* graph, State before);
    // The same for an action known to have changed the document (no comparison needed). A
    // new change ends what can be done again.
    void Push(State before);
    bool CanUndo() const { return !steps_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    size_t Steps() const { return steps_.size(); }
    // What 元に戻す and やり直し would take back or do again (empty when nothing).
    std::string UndoLabel() const { return steps_.empty() ? std::string() : steps_.back().label; }
    std::string RedoLabel() const { return redo_.empty() ? std::string() : redo_.back().label; }
    // Restores the state before the last change; the step is used up even when it cannot be
    // restored (false, after a message). The document keeps its file name (or takes back the
    // step's when it has none), and counts as unchanged again when that is the state last
    // opened or saved.
    bool Undo(GraphOnWin* graph, LONG h_shift, LONG v_shift);
    // Does the step last taken back again: the state before that undo, file name included.
    bool Redo(GraphOnWin* graph, LONG h_shift, LONG v_shift);
    // Puts a state back into the graph as Undo does, without touching the steps.
    bool Restore(GraphOnWin* graph, const State& state, LONG h_shift, LONG v_shift) const;
    // A document opened or started anew: nothing to undo, and this is the saved state.
    void Reset(GraphOnWin* graph);
    // The same with the document's state now already at hand (for a large one, a second
    // copy costs as much as the opening).
    void Reset(const State& now);
    // The document was saved: its state now is the saved one.
    void MarkSaved(GraphOnWin* graph);

    // Called whenever a step is added or taken back or the history is emptied: the menu item
    // and its Ctrl+Z follow CanUndo() at once, not only when a menu is next opened.
    std::function<void()> changed;

private:
    void Keep(State before);
    std::deque<State> steps_;
    std::deque<State> redo_;  // the states before each undo, the last one last
    size_t bytes_ = 0;
    void MarkSaved(const State& state, bool known);
    // The saved state, by its size and hash (every part a comparison sees): a copy would
    // double the memory a large document takes.
    static size_t Fingerprint(const State& state);
    size_t saved_size_ = 0;
    size_t saved_hash_ = 0;
    bool saved_known_ = true;
};

// Runs an action on the document as one undoable step.
template <typename Action>
auto Undoable(UndoHistory* history, GraphOnWin* graph, Action action) {
    UndoHistory::State before;
    const bool snapshot = graph != nullptr && UndoHistory::Snapshot(graph, &before);
    auto result = action();
    if (snapshot) history->Record(graph, std::move(before));
    return result;
}
