// One open document with what belongs to it (see the header).
#include "shell/document_session.h"

#include "frames/trans_unit.h"
#include "input/formula_list_state.h"

DocumentSession::DocumentSession(HWND paper, PaperHost* host, const char* caption)
    : commands_(host, &state_) {
    g_zoom_main = 100;
    g_shifth = 0;
    g_shiftv = 0;
    state_.win_width = Dmm_ToTwip(PAPER_WIDTH);
    state_.win_height = Dmm_ToTwip(PAPER_HEIGHT);
    graph_ = std::make_unique<GraphOnWin>(paper, 0, 0, state_.win_width, state_.win_height, nullptr,
                                          g_shifth, g_shiftv, g_zoom_main, nullptr, nullptr,
                                          caption, nullptr, nullptr, nullptr);
    g_object_array = graph_.get();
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
    if (g_object_array == graph_.get()) g_object_array = nullptr;
    graph_.reset();
}
