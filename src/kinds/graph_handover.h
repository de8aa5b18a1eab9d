// How sampled data reaches the graph document: the request a sampler hands over, the
// receiver the owning program installs, and the progress of one sampling.
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <thread>

#include "data/array_cls.h"
#include "data/grp_date2d.h"
#include "formula/summation_guard.h"

// What a sampler hands to the graph document.
struct GraphRequest {
    GrpDate2D* data = nullptr;
    int axisflag_array[2] = {1, 0};
    const char* ax_title[4] = {"関数の値", "変数の値", nullptr, nullptr};
    char date_title[80] = {};
    ArrayCls<int>* mrk_kind = nullptr;
    int x_divnum = 10;
    int y_divnum = 10;
    // The name of the undo step the hand-over is; null: "グラフの描画".
    const char* step_name = nullptr;
    // Whether the series are the current formula's (a table's are not).
    bool from_formula = true;
    // Every how many points a marker is drawn; 0: the default interval (マーカー初期値設定).
    // Measured points are each marked.
    int marker_interval = 0;
};

// The graph document's entry for sampled data (AddNewGraphDate with the window's scroll
// offsets); installed by the program that owns the document. Returns what it returns.
using GraphReceiver = std::function<int(GraphRequest& request)>;
void Set_GraphReceiver(GraphReceiver receiver);
// The receiver installed (empty when none), for a caller that wraps it for one hand-over.
GraphReceiver Graph_Receiver();

// A receiver in place for a scope, the one before it put back however the scope ends (an
// exception included: a receiver that captured the scope's locals must not outlive them).
class ScopedGraphReceiver {
public:
    explicit ScopedGraphReceiver(GraphReceiver receiver) : outer_(Graph_Receiver()) {
        Set_GraphReceiver(std::move(receiver));
    }
    ~ScopedGraphReceiver() { Set_GraphReceiver(std::move(outer_)); }
    ScopedGraphReceiver(const ScopedGraphReceiver&) = delete;
    ScopedGraphReceiver& operator=(const ScopedGraphReceiver&) = delete;

private:
    GraphReceiver outer_;
};

// Whether the graph that receives the samples has a logarithmic horizontal axis, as the
// program that owns the document answers: an explicit formula is then sampled evenly in log x.
// Without an answer, x is spread evenly.
using LogXQuery = std::function<bool()>;
void Set_LogXQuery(LogXQuery query);
bool Samples_LogX();

// Sampling tells the installed hook how far it is: 0 as it starts, 1 as it ends (whatever the
// outcome), and the fraction done every few hundred samples. A hook that answers false
// abandons the drawing: nothing is handed to the graph, and no message is shown. Without a
// hook sampling runs to its end.
using ProgressHook = std::function<bool(double done)>;
void Set_ProgressHook(ProgressHook hook);

// Hands the request to the installed receiver: 1, or 0 when none is installed.
int Hand_ToReceiver(GraphRequest& request);

// One sampling's progress, for the installed hook. It is also the watch of the sampling's
// long summations (installed for the tree evaluations of the thread that made it; handed to
// block runs on any thread): on that thread they ask the hook, with the last progress told it,
// on others they learn whether it answered false.
class SamplingProgress final : public SumWatch {
public:
    SamplingProgress();
    ~SamplingProgress();
    SamplingProgress(const SamplingProgress&) = delete;
    SamplingProgress& operator=(const SamplingProgress&) = delete;
    // False when the drawing was abandoned; asks the hook every 256 samples.
    bool Continue(double done, double total);
    // As Continue(done_at(m), total) for m = 0, 1, ... count - 1 in turn, up to the first
    // false, but only the samples where the hook is asked are visited. *refused receives the
    // m that was answered false.
    template <class DoneAt>
    bool ContinueRun(long count, double total, DoneAt done_at, long* refused = nullptr) {
        if (Abandoned()) {
            if (refused != nullptr) *refused = 0;
            return false;
        }
        if (!Hooked()) return true;
        const unsigned start = samples_;
        for (long m = 255 - static_cast<long>(start & 255u); m < count; m += 256) {
            samples_ = start + static_cast<unsigned>(m) + 1u;
            if (!Ask(done_at(m), total)) {
                if (refused != nullptr) *refused = m;
                return false;
            }
        }
        samples_ = start + static_cast<unsigned>(count);
        return true;
    }

    // Whether the drawing is still wanted (SumWatch): safe on any thread.
    bool GoOn() override;
    // Whether the hook answered false.
    bool Abandoned() const { return abandoned_.load(std::memory_order_relaxed); }

private:
    static bool Hooked();
    bool Ask(double done, double total);

    unsigned samples_ = 0;
    double last_done_ = 0.0;
    double last_total_ = 0.0;
    std::atomic<bool> abandoned_{false};  // the hook answered false
    std::thread::id owner_;
    SumWatch* outer_watch_ = nullptr;
};
