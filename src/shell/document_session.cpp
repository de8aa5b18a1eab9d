// One open document with what belongs to it (see the header).
#include "shell/document_session.h"

#include <utility>

#include "frames/trans_unit.h"
#include "input/formula_list_state.h"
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
    hooks.write = [this] { return FormulaList_Bytes([this](int id) { return OwnsFormula(id); }); };
    hooks.read = [this, dialog](const std::string& bytes) {
        std::string lost = Restore_FormulaList(dialog, bytes);
        first_own_formula_ = 0;  // everything listed now is the file's
        DropUnlistedLinks();
        saved_formulas_ = FormulasNow();
        return lost;
    };
    hooks.saved = [this] { saved_formulas_ = FormulasNow(); };
    hooks.changed = [this] { return FormulasNow() != saved_formulas_; };
    // The formulas saved stay those of the last file: an undo of 新規作成 brings its graph
    // back unchanged.
    hooks.start = [this] { first_own_formula_ = g_next_formula_id; };
    graph_->formula_hooks = std::move(hooks);
}

bool DocumentSession::OwnsFormula(int id) const {
    if (id >= first_own_formula_) return true;
    if (!graph_->graph_view) return false;
    GrpLnLink* lines = graph_->graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        if (line != nullptr && line->FormulaId() == id) return true;
    }
    return false;
}

std::string DocumentSession::FormulasNow() const {
    return FormulaList_Bytes([this](int id) { return OwnsFormula(id); }, false);
}

void DocumentSession::DropUnlistedLinks() {
    if (!graph_->graph_view) return;
    GrpLnLink* lines = graph_->graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        GraphLine* line = lines->Array(static_cast<short>(i));
        if (line != nullptr && line->FormulaId() != 0 && !Formula_Listed(line->FormulaId())) {
            line->FormulaId() = 0;
        }
    }
}

DocumentSession::~DocumentSession() { graph_.reset(); }
