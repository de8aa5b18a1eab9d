// What the window tests read of the main window that it shows nowhere as a value: its undo
// history (the window shows only whether there is a step to take back) and its paper's state
// (the sheet's size in pixels at the zoom, the scroll records), which Change_Zoom takes.
#pragma once

#include "shell/main_window.h"

struct MainWindowProbe {
    static const UndoHistory& Undo(const MainWindow& window) {
        return window.session_->Commands().History();
    }
    static PaperState& State(MainWindow& window) { return window.Paper_State(); }
};
