// What an analysis of a formula costs beside drawing the same formula: the roots of sin(x)
// over (-1000, 1000) (637 of them), the extrema of exp(-x^2)*sin(10*x), the roots of a
// 100-term sigma; each against sampling the formula at its divisions as OK draws it (the
// samplers' blocks, the pole check and the hand-over, without painting).
//   ./build/bench/bench_analysis
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/formula_analysis.h"
#include "formula/usr_func.h"
#include "kinds/graph_handover.h"
#include "kinds/math_form.h"
#include "kinds/samplers.h"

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

int Register_All() {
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
