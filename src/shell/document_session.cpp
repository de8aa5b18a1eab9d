// One open document with what belongs to it (see the header).
#include "shell/document_session.h"

#include <set>
#include <utility>

#include "frames/trans_unit.h"
#include "input/formula_list_state.h"
#include "input/registration.h"
#include "input/slider_ranges.h"
#include "kinds/math_form.h"

DocumentSession::DocumentSession(HWND paper, PaperHost* host, const char* caption)
    : commands_(host, &state_) {
    state_.win_width = Dmm_ToTwip(PAPER_WIDTH);
    state_.win_height = Dmm_ToTwip(PAPER_HEIGHT);
    graph_ = std::make_unique<GraphOnWin>(paper, 0, 0, state_.win_width, state_.win_height, nullptr,
                                          state_.view.shifth, state_.view.shiftv, state_.view.zoom,
                                          nullptr, nullptr, caption, nullptr, nullptr, nullptr);
    graph_->ShowIn(&state_.view);
    graph_->ObjSizeInPixel(&state_.zoom_width_size, &state_.zoom_height_size);
}

void DocumentSession::KeepFormulasOf(DialogControls* dialog) {
    // A curve chosen in the legend makes the formula that drew it the current one.
    commands_.series_chosen = [dialog](int formula) { Show_FormulaById(dialog, formula); };
    FormulaListHooks hooks;
    // A file that held a formula list keeps one, if only an empty one (all its formulas
    // deleted or not restored): no section it held goes.
    hooks.write = [this] { return FormulaList_Bytes(Owned(), true, ownership_.file_had_list); };
    hooks.read = [this, dialog](const std::string& bytes) {
        ownership_.file_had_list = !bytes.empty();
        std::string lost = Restore_FormulaList(dialog, bytes);
        // What the formula box held was typed for the document before: one Enter would
        // register it into this one.
        if (dialog != nullptr) dialog->SetDlgItemText(IDC_FORMULA_BOX, "");
        ownership_.first_own = 0;  // everything listed now is the file's
        DropUnlistedLinks();
        saved_formulas_ = FormulasNow();
        return lost;
    };
    hooks.write_sliders = [this] { return SliderRanges_Bytes(Owned()); };
    hooks.read_sliders = [this](const std::string& bytes) {
        std::string lost = Restore_SliderRanges(bytes);
        saved_formulas_ = FormulasNow();  // as opened, with its sliders
        return lost;
    };
    hooks.saved = [this] { saved_formulas_ = FormulasNow(); };
    hooks.changed = [this] { return FormulasNow() != saved_formulas_; };
    // The formulas saved stay those of the last file: an undo of 新規作成 brings its graph
    // back unchanged.
    hooks.start = [this] {
        ownership_.first_own = g_next_formula_serial;
        ownership_.file_had_list = false;
    };
    hooks.ownership = [this] { return ownership_; };
    hooks.own = [this](const FormulaOwnership& ownership) { ownership_ = ownership; };
    graph_->formula_hooks = std::move(hooks);
}

FormulaBelongs DocumentSession::Owned() const {
    std::set<int> drawn;
    if (graph_->graph_view) {
        GrpLnLink* lines = graph_->graph_view->PutGrpLnLink();
        for (size_t i = 0; i < lines->Count(); ++i) {
            GraphLine* line = lines->Array(static_cast<short>(i));
            if (line != nullptr && line->FormulaId() != 0) drawn.insert(line->FormulaId());
        }
    }
    return [first = ownership_.first_own, drawn = std::move(drawn)](const MathForm& form) {
        return form.serial >= first || drawn.count(form.id) != 0;
    };
}

std::string DocumentSession::FormulasNow() const {
    const FormulaBelongs owned = Owned();
    // A slider's range changed is a change to save too.
    return FormulaList_Bytes(owned, false) + SliderRanges_Bytes(owned);
}

void DocumentSession::DropUnlistedLinks() {
    if (!graph_->graph_view) return;
    std::set<int> listed;
    for (const MathForm* form = g_mathlist.the_first; form != nullptr; form = form->the_next) {
        listed.insert(form->id);
    }
    GrpLnLink* lines = graph_->graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        if (line != nullptr && listed.count(line->FormulaId()) == 0) line->FormulaId() = 0;
    }
}

DocumentSession::~DocumentSession() { graph_.reset(); }
