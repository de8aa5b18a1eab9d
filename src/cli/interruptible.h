// Long work of plotari-cli (an analysis, a fit) stopped by Ctrl+C as the window's 中止 stops
// it: the work ends at its next step and keeps what it found. At any other time Ctrl+C ends
// the program as usual.
#pragma once

#include <functional>

// Runs work on this thread under a control that SIGINT tells to stop. True when it ran to its
// end, false when Ctrl+C stopped it.
bool Run_Interruptible(const char* label, const std::function<void()>& work);
