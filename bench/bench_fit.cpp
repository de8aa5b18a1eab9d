// Seconds per curve fit: Filip's degree-10 polynomial (NIST's hardest linear set, 82
// points), and poly:3, poly:10, exp and a three-parameter model through 10^5 and 10^6 points
// (bench/fit_peers.py fits the same data with numpy and scipy).
//   ./build/bench/bench_fit
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"

namespace {

struct Series {
    std::vector<double> x;
    std::vector<double> y;
};

// Returns an empty series if the file cannot be read, which Run then reports as "no data". Lines
// are skipped until the header line that starts with "Data:" and contains " y ". After it, each
// line is read as y then x, and lines that do not parse as two numbers are dropped.
Series Filip() {
    Series s;
    std::ifstream file(PLOTARI_STRD_DIR "/Filip.dat");
    std::string line;
    bool data = false;
    while (std::getline(file, line)) {
        if (!data) {
            data = line.rfind("Data:", 0) == 0 && line.find(" y ") != std::string::npos;
            continue;
        }
        std::istringstream fields(line);
        double y = 0.0;
        double x = 0.0;
        // The columns come y first, so the order of the reads matters.
        if (fields >> y >> x) {
            s.x.push_back(x);
            s.y.push_back(y);
        }
    }
    return s;
}

// A deterministic wobble about the curve, so that the fit is not exact (the same data as
// bench/fit_peers.py makes).
Series Large(double (*curve)(double), int points) {
    Series s;
    for (int i = 0; i < points; ++i) {
        // x runs evenly over [0.1, 10.1). For example, with 100000 points, i = 50000 gives x =
        // 5.1.
        const double x = 0.1 + 10.0 * i / points;
        s.x.push_back(x);
        // The wobble depends only on i, so every run and size gets the same data, within ±1e-3 of
        // the curve.
        s.y.push_back(curve(x) + 1e-3 * std::sin(37.0 * i));
    }
    return s;
}

void Run(benchmark::State& state, const Series& s, const char* kind_text) {
    FitKind kind;
    std::string why;
    if (!Parse_FitKind(kind_text, &kind, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    if (s.x.empty()) {
        state.SkipWithError("no data");
        return;
    }
    for (auto _ : state) {
        // No starting values are given, so the fit chooses its own.
        FitResult fit = Fit_Series(s.x, s.y, kind, {});
        if (!fit.ok) state.SkipWithError(fit.why.c_str());
        benchmark::DoNotOptimize(fit);
    }
}

// Filip() and Large() build the series before Run starts the timed loop, so reading and generating
// the data are not timed.
void BM_Filip_Poly10(benchmark::State& state) { Run(state, Filip(), "poly:10"); }
double Cubic(double x) { return 1.0 - 2.0 * x + 0.5 * x * x * x; }
double Decay(double x) { return 2.0 * std::exp(-0.7 * x); }
double Offset_Decay(double x) { return 2.0 * std::exp(-0.7 * x) + 0.5; }

void BM_Poly3(benchmark::State& state) {
    Run(state, Large(Cubic, static_cast<int>(state.range(0))), "poly:3");
}
void BM_Poly10(benchmark::State& state) {
    Run(state, Large(Cubic, static_cast<int>(state.range(0))), "poly:10");
}
void BM_Exp(benchmark::State& state) {
    Run(state, Large(Decay, static_cast<int>(state.range(0))), "exp");
}
void BM_Model3(benchmark::State& state) {
    Run(state, Large(Offset_Decay, static_cast<int>(state.range(0))), "model:a*exp(-b*x)+c");
}

BENCHMARK(BM_Filip_Poly10)->Unit(benchmark::kMillisecond);
// Each size is fitted once, since a single 10^6-point fit already takes a measurable time.
BENCHMARK(BM_Poly3)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Poly10)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Exp)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Model3)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
