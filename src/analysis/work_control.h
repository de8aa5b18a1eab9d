// Long analyses and fits stopped from outside, and how far they are: the thread that runs one
// installs a control for as long as it runs; the searches ask it between their steps, and the
// summations of every evaluator on that thread every few thousand terms, so that a stop is
// heard within milliseconds. Another thread (the window's) or a signal handler sets its stop.
#pragma once

#include <atomic>

#include "formula/summation_guard.h"

struct WorkControl {
    std::atomic<bool> stop{false};
    std::atomic<double> done{0.0};  // the fraction of the work done, 0 ... 1
};

// Installs control for this thread while it lives, also as the watch its summations ask.
class WorkScope final : public SumWatch {
public:
    explicit WorkScope(WorkControl* control);
    ~WorkScope();
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

    bool GoOn() override;

private:
    WorkControl* previous_;
    WorkControl* control_;
    SumWatch* outer_watch_;
};

// Whether this thread's work was told to stop (false without a control).
bool Work_Stopped();
// Tells this thread's control how far the work is.
void Work_Done(double fraction);
