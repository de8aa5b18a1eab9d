// What the window tests read of the main window that it shows nowhere: the length of its undo
// history (the window shows only whether there is a step to take back).
#pragma once

#include "shell/main_window.h"

struct MainWindowProbe {
    static const UndoHistory& Undo(const MainWindow& window) {
        return window.session_->Commands().History();
    }
};
