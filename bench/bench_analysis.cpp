// What an analysis of a formula costs beside drawing the same formula: the roots of sin(x)
// over (-1000, 1000) (637 of them), the extrema of exp(-x^2)*sin(10*x), the roots of a
// 100-term sigma; each against sampling the formula at its divisions as OK draws it (the
// samplers' blocks, the pole check and the hand-over, without painting). And how soon long
// work ends once told to stop (stop/…): the milliseconds from the stop to the end of the
// work, median and slowest of nine stops each 150 ms into the work. And the crossings of two
// curves of other forms (crossings/…) against drawing both curves (drawing both/…): a circle
// and a line, two ellipses (implicit, in two dimensions), a Lissajous figure and a line.
//   ./build/bench/bench_analysis
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/formula_analysis.h"
#include "analysis/work_control.h"
#include "data/data_table.h"
#include "formula/usr_func.h"
#include "kinds/graph_handover.h"
#include "kinds/math_form.h"
#include "kinds/samplers.h"
#include "shell/analysis_commands.h"

namespace {

enum class Work { Roots, Extrema };

struct Case {
    const char* name;
    const char* text;
    double low;
    double high;
    int divisions;  // as drawn
    Work work;
};

const Case kCases[] = {
    {"roots sin(x) (-1000,1000)", "sin(x)", -1000, 1000, 10000, Work::Roots},
    {"extrema exp(-x^2)*sin(10*x) (-5,5)", "exp(-x^2)*sin(10*x)", -5, 5, 1000, Work::Extrema},
    {"roots sigma[n(1,100),x^n/n] (-0.9,0.9)", "sigma[n(1,100),x^n/n]", -0.9, 0.9, 1000,
     Work::Roots},
    // Poles and ends of domains, which the search follows down to the doubles.
    {"roots tan(2.25/x)-0.3 (0.001,4)", "tan(2.25/x)-0.3", 0.001, 4, 1000, Work::Roots},
    {"roots x*ln(x)+1e-4 (-1,2)", "x*ln(x)+1e-4", -1, 2, 1000, Work::Roots},
    {"extrema x^(1+1)*exp(x) (-3,1)", "x^(1+1)*exp(x)", -3, 1, 1000, Work::Extrema},
};

// The case's formula registered as the input dialog registers it.
MathForm* Register(const Case& c) {
    g_mathlist.Clear();
    char name[80] = "x";
    double low = c.low, high = c.high;
    int steps = c.divisions;
    if (FnReg_Explicit(c.text, name, &low, &high, &steps) != 1) return nullptr;
    return g_mathlist[g_mathlist.PutElementNum() - 1];
}

void Bench_Analysis(benchmark::State& state, const Case& c) {
    MathForm* form = Register(c);
    if (form == nullptr) {
        state.SkipWithError("not registered");
        return;
    }
    const FormulaOfX f{form->the_formtop, &form->var_array, &form->var_array["x"]};
    size_t found = 0;
    for (auto _ : state) {
        const Findings findings =
            c.work == Work::Roots ? Find_Roots(f, c.low, c.high) : Find_Extrema(f, c.low, c.high);
        found = findings.list.size();
        benchmark::DoNotOptimize(findings.list.data());
    }
    state.counters["found"] = static_cast<double>(found);
}

void Bench_Drawing(benchmark::State& state, const Case& c) {
    MathForm* form = Register(c);
    if (form == nullptr) {
        state.SkipWithError("not registered");
        return;
    }
    // The document's side is not measured: the series is taken and dropped.
    Set_GraphReceiver([](GraphRequest&) { return 1; });
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShowResult_Graph_Expl(nullptr, form, "f", g_ufunc_list));
    }
    Set_GraphReceiver(nullptr);
}

// Runs work on a thread of its own, stops it after 150 ms, nine times: the stop-to-end times.
void Bench_Stop(benchmark::State& state, const std::function<void()>& work) {
    std::vector<double> ms;
    {
        // Once told to stop before it starts: what the work prepares (its data) is made.
        WorkControl stopped;
        stopped.stop = true;
        const WorkScope scope(&stopped);
        work();
    }
    for (auto _ : state) {
        ms.clear();
        for (int run = 0; run < 9; ++run) {
            WorkControl control;
            std::thread worker([&] {
                const WorkScope scope(&control);
                work();
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const auto stop = std::chrono::steady_clock::now();
            control.stop = true;
            worker.join();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stop)
                    .count());
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["stop_median_ms"] = ms[ms.size() / 2];
    state.counters["stop_slowest_ms"] = ms.back();
}

void Register_Stops() {
    static MathForm* sum = nullptr;
    static std::vector<double> x(300000), y(300000);
    static std::string rows;
    const auto long_sum = [] {
        if (sum == nullptr) {
            sum = Register({"", "sigma[n(1,1000000),sin(n*x)/n]", -0.1, 3, 100, Work::Roots});
        }
        return FormulaOfX{sum->the_formtop, &sum->var_array, &sum->var_array["x"]};
    };
    benchmark::RegisterBenchmark("stop/roots of a 10^6-term sum", Bench_Stop, [long_sum] {
        Find_Roots(long_sum(), -0.1, 3);
    })->Iterations(1);
    benchmark::RegisterBenchmark("stop/extrema of a 10^6-term sum", Bench_Stop, [long_sum] {
        Find_Extrema(long_sum(), -0.1, 3);
    })->Iterations(1);
    benchmark::RegisterBenchmark("stop/integral of a 10^6-term sum", Bench_Stop, [long_sum] {
        Integrate(long_sum(), -0.1, 3);
    })->Iterations(1);
    benchmark::RegisterBenchmark("stop/fit of 3e5 points", Bench_Stop, [] {
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = static_cast<double>(i) * 1e-4;
            y[i] = 2.0 * std::exp(-0.5 * x[i]) + 0.3 * std::sin(3.0 * x[i]);
        }
        FitKind kind;
        std::string why;
        if (Parse_FitKind("model:a*sin(b*x)+c*exp(d*x)+e", &kind, &why)) {
            Fit_Series(x, y, kind, {{"a", 1}, {"b", 40}, {"c", 1}, {"d", 1}, {"e", 0}});
        }
    })->Iterations(1);
    benchmark::RegisterBenchmark("stop/import of 10^7 rows", Bench_Stop, [] {
        if (rows.empty()) {
            rows = "x,y\n";
            for (int i = 0; i < 10000000; ++i) rows += std::to_string(i) + ",0.5\n";
        }
        DataTable table;
        std::string why;
        Read_DataTable(rows, &table, &why, kMaxTableColumns, Work_Stopped);
    })->Iterations(1);
}

// A curve of any form, registered as the input dialog registers it.
struct CurveText {
    int form;
    const char* x;  // the formula (x of a parametric curve, g of 0 = g)
    const char* y;  // y of a parametric curve
    double low, high;
    int divisions;
};

struct CurvePair {
    const char* name;
    CurveText a, b;
};

const CurvePair kPairs[] = {
    {"circle x^2+y^2=1 and y=0.5*x+0.2",
     {EXPR_IMPLICIT, "x^2+y^2-1", nullptr, -2, 2, 100},
     {EXPR_EXPLICIT, "0.5*x+0.2", nullptr, -2, 2, 100}},
    {"ellipses x^2/4+y^2=1 and x^2+y^2/4=1",
     {EXPR_IMPLICIT, "x^2/4+y^2-1", nullptr, -3, 3, 100},
     {EXPR_IMPLICIT, "x^2+y^2/4-1", nullptr, -3, 3, 100}},
    {"Lissajous x=sin(3t),y=sin(2t) and y=0.3*x+0.1",
     {EXPR_PARAMETRIC, "sin(3*t)", "sin(2*t)", 0, 6.283185307179586, 400},
     {EXPR_EXPLICIT, "0.3*x+0.1", nullptr, -2, 2, 100}},
    {"ellipses x=2cos(t),y=sin(t) and x=cos(t),y=2sin(t)",
     {EXPR_PARAMETRIC, "2*cos(t)", "sin(t)", 0, 6.283185307179586, 100},
     {EXPR_PARAMETRIC, "cos(t)", "2*sin(t)", 0, 6.283185307179586, 100}},
};

MathForm* Register_Curve(const CurveText& c) {
    char name[80] = "x";
    char dependent[80] = "y";
    double low = c.low, high = c.high, y_low = c.low, y_high = c.high;
    int steps = c.divisions, y_steps = c.divisions;
    int made = 0;
    switch (c.form) {
        case EXPR_EXPLICIT: made = FnReg_Explicit(c.x, name, &low, &high, &steps); break;
        case EXPR_IMPLICIT:
            made = FnReg_Inplicit(c.x, name, &low, &high, &steps, dependent, &y_low, &y_high,
                                  &y_steps);
            break;
        default:
            std::snprintf(name, sizeof name, "t");
            made = FnReg_Param(c.x, c.y, name, &low, &high, &steps);
            break;
    }
    return made == 1 ? g_mathlist[g_mathlist.PutElementNum() - 1] : nullptr;
}

void Bench_Crossings(benchmark::State& state, const CurvePair& p) {
    g_mathlist.Clear();
    MathForm* a = Register_Curve(p.a);
    MathForm* b = Register_Curve(p.b);
    CurveCopy ca, cb;
    std::string why;
    if (a == nullptr || b == nullptr || !ca.Take(a, &why) || !cb.Take(b, &why)) {
        state.SkipWithError("not registered");
        return;
    }
    size_t found = 0, proved = 0;
    for (auto _ : state) {
        bool supported = false;
        const Findings findings = Find_CurveCrossings(ca.Of(), cb.Of(), &supported);
        found = findings.list.size();
        proved = static_cast<size_t>(std::count_if(findings.list.begin(), findings.list.end(),
                                                   [](const Finding& f) { return f.certified; }));
        benchmark::DoNotOptimize(findings.list.data());
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["certified"] = static_cast<double>(proved);
}

void Bench_DrawingBoth(benchmark::State& state, const CurvePair& p) {
    g_mathlist.Clear();
    MathForm* forms[] = {Register_Curve(p.a), Register_Curve(p.b)};
    if (forms[0] == nullptr || forms[1] == nullptr) {
        state.SkipWithError("not registered");
        return;
    }
    Set_GraphReceiver([](GraphRequest&) { return 1; });
    for (auto _ : state) {
        for (MathForm* form : forms) {
            switch (form->expr_kind) {
                case EXPR_EXPLICIT:
                    benchmark::DoNotOptimize(
                        ShowResult_Graph_Expl(nullptr, form, "f", g_ufunc_list));
                    break;
                case EXPR_IMPLICIT:
                    benchmark::DoNotOptimize(
                        ShowResult_Graph_Inpl(nullptr, form, "f", g_ufunc_list));
                    break;
                default:
                    benchmark::DoNotOptimize(
                        ShowResult_Graph_Param(nullptr, form, "f", g_ufunc_list));
                    break;
            }
        }
    }
    Set_GraphReceiver(nullptr);
}

int Register_All() {
    for (const CurvePair& p : kPairs) {
        benchmark::RegisterBenchmark((std::string("crossings/") + p.name).c_str(), Bench_Crossings,
                                     p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("drawing both/") + p.name).c_str(),
                                     Bench_DrawingBoth, p)
            ->Unit(benchmark::kMillisecond);
    }
    Register_Stops();
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("analysis/") + c.name).c_str(), Bench_Analysis, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("drawing/") + c.name).c_str(), Bench_Drawing, c)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int registered = Register_All();

}  // namespace

BENCHMARK_MAIN();
