// How sampled data reaches the graph document (see the header).
#include "kinds/graph_handover.h"

#include <algorithm>
#include <utility>

namespace {
// These hooks are process-wide and empty until installed. Each Set_ call replaces the previous
// one, and an empty function object means none.
GraphReceiver graph_receiver;
ProgressHook progress_hook;
LogXQuery log_x_query;
}  // namespace

void Set_LogXQuery(LogXQuery query) { log_x_query = std::move(query); }

bool Samples_LogX() { return log_x_query && log_x_query(); }

void Set_GraphReceiver(GraphReceiver receiver) { graph_receiver = std::move(receiver); }

GraphReceiver Graph_Receiver() { return graph_receiver; }

void Set_ProgressHook(ProgressHook hook) { progress_hook = std::move(hook); }

int Hand_ToReceiver(GraphRequest& request) {
    if (!graph_receiver) return 0;
    graph_receiver(request);
    return 1;
}

SamplingProgress::SamplingProgress()
    : owner_(std::this_thread::get_id()), outer_watch_(Set_ThreadSumWatch(this)) {
    if (progress_hook) progress_hook(0.0);
}

SamplingProgress::~SamplingProgress() {
    Set_ThreadSumWatch(outer_watch_);
    if (progress_hook) progress_hook(1.0);
}

bool SamplingProgress::Continue(double done, double total) {
    if (Abandoned()) return false;
    // The increment comes first, so the hook is asked on the 256th, 512th, … call.
    if (!progress_hook || (++samples_ & 255u) != 0) return true;
    return Ask(done, total);
}

bool SamplingProgress::GoOn() {
    if (Abandoned()) return false;
    // The hook belongs to the thread that samples; the others only learn its answer.
    if (std::this_thread::get_id() != owner_ || !progress_hook) return true;
    return Ask(last_done_, last_total_);
}

bool SamplingProgress::Hooked() { return static_cast<bool>(progress_hook); }

bool SamplingProgress::Ask(double done, double total) {
    last_done_ = done;
    last_total_ = total;
    const double fraction = total > 0.0 ? done / total : 0.0;
    // The fraction is clamped to 1e-9 … 0.999, which keeps 0 and 1 for the constructor and
    // destructor. A false answer sets the flag that every thread reads.
    if (progress_hook(std::min(0.999, std::max(1e-9, fraction)))) return true;
    abandoned_.store(true, std::memory_order_relaxed);
    return false;
}
