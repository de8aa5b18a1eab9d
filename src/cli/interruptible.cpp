// Ctrl+C as 中止 for plotari-cli's long work (see the header).
#include "cli/interruptible.h"

#include <atomic>
#include <csignal>

#include "analysis/work_control.h"

namespace {

// The control of the work running now, for the signal handler (which may only touch
// lock-free atomics).
std::atomic<WorkControl*> running{nullptr};
static_assert(std::atomic<WorkControl*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void On_Interrupt(int) {
    if (WorkControl* control = running.load()) control->stop.store(true);
}

}  // namespace

bool Run_Interruptible(const char*, const std::function<void()>& work) {
    WorkControl control;
    const WorkScope scope(&control);
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = On_Interrupt;
    sigemptyset(&action.sa_mask);
    // Ignored when the program started (a script's `cmd &`), Ctrl+C stays ignored.
    const bool ignored = sigaction(SIGINT, nullptr, &previous) == 0 &&
                         (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN;
    running.store(&control);
    const bool caught = !ignored && sigaction(SIGINT, &action, &previous) == 0;
    work();
    if (caught) sigaction(SIGINT, &previous, nullptr);
    running.store(nullptr);
    return !control.stop.load();
}
