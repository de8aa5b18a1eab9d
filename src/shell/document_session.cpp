// One open document with what belongs to it (see the header).
#include "shell/document_session.h"

#include "frames/trans_unit.h"
#include "input/formula_list_state.h"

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
    Set_FormulaListHooks(
        {[] { return FormulaList_Bytes(); },
         [dialog](const std::string& bytes) { return Restore_FormulaList(dialog, bytes); }});
}

DocumentSession::~DocumentSession() {
    Set_FormulaListHooks({});
    graph_.reset();
}
