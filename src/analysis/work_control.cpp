// The control of this thread's long work (see the header).
#include "analysis/work_control.h"

namespace {
// Each thread's own: a worker's analysis never answers to another's 中止.
thread_local WorkControl* t_control = nullptr;
}  // namespace

WorkScope::WorkScope(WorkControl* control)
    : previous_(t_control), control_(control), outer_watch_(Set_ThreadSumWatch(this)) {
    t_control = control;
}

WorkScope::~WorkScope() {
    Set_ThreadSumWatch(outer_watch_);
    t_control = previous_;
}

bool WorkScope::GoOn() {
    if (control_ != nullptr && control_->stop.load(std::memory_order_relaxed)) return false;
    return outer_watch_ == nullptr || outer_watch_->GoOn();
}

bool Work_Stopped() {
    return t_control != nullptr && t_control->stop.load(std::memory_order_relaxed);
}

void Work_Done(double fraction) {
    if (t_control != nullptr) t_control->done.store(fraction, std::memory_order_relaxed);
}
