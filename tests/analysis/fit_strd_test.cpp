// The fits against NIST's Statistical Reference Datasets (StRD, public domain), kept as
// NIST published them under strd/: the linear sets copied from github shgalus/shg, doc/*.dat,
// the nonlinear ones from github lmfit/lmfit-py, NIST_STRD/*.dat. Each certified value is
// matched by its log relative error (LRE, the number of correct significant digits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/fit_linear.h"

namespace {

struct Certified {
    double start1 = 0.0;
    double start2 = 0.0;
    double value = 0.0;
    double sd = 0.0;
};

struct StrdSet {
    std::vector<double> y;
    std::vector<std::vector<double>> predictors;  // one column per predictor
    std::map<std::string, Certified> parameters;  // by the file's names (B0 ..., b1 ...)
    double rss = NAN;
    double r2 = NAN;
};

bool Read_Set(const std::string& name, StrdSet* set) {
    std::ifstream file("strd/" + name + ".dat");
    if (!file) return false;
    const std::regex nonlinear(R"(^\s*(b\d+)\s*=\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s*$)");
    const std::regex linear(R"(^\s*(B\d+)\s+(\S+)\s+(\S+)\s*$)");
    const std::regex rss_nonlinear(R"(^Residual Sum of Squares:\s+(\S+))");
    const std::regex rss_linear(R"(^Residual\s+\d+\s+(\S+))");
    const std::regex r2(R"(^\s*R-Squared\s+(\S+))");
    const std::regex data(R"(^Data:\s+y\s)");
    auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    std::string line;
    bool in_data = false;
    std::smatch m;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (in_data) {
            std::istringstream fields(line);
            std::vector<double> row;
            std::string field;
            while (fields >> field) row.push_back(number(field));
            if (row.size() < 2) continue;
            set->predictors.resize(row.size() - 1);
            set->y.push_back(row[0]);
            for (std::size_t j = 1; j < row.size(); ++j) set->predictors[j - 1].push_back(row[j]);
        } else if (std::regex_search(line, m, nonlinear)) {
            set->parameters[m[1]] = {number(m[2]), number(m[3]), number(m[4]), number(m[5])};
        } else if (std::regex_search(line, m, linear)) {
            set->parameters[m[1]] = {0.0, 0.0, number(m[2]), number(m[3])};
        } else if (std::regex_search(line, m, rss_nonlinear) ||
                   std::regex_search(line, m, rss_linear)) {
            set->rss = number(m[1]);
        } else if (std::regex_search(line, m, r2)) {
            set->r2 = number(m[1]);
        } else if (std::regex_search(line, m, data)) {
            in_data = true;
        }
    }
    return !set->y.empty() && !set->parameters.empty();
}

// Correct significant digits of estimate; of its absolute error where the certified value is 0.
double Lre(double estimate, double certified) {
    const double error = std::fabs(estimate - certified);
    if (error == 0.0) return 17.0;
    const double lre =
        certified == 0.0 ? -std::log10(error) : -std::log10(error / std::fabs(certified));
    return std::min(lre, 17.0);
}

// The smallest LRE over every parameter (values), and over every standard error, the rss
// and R² when given (spread).
struct Digits {
    double values = 17.0;
    double spread = 17.0;
    std::string worst;
    double Least() const { return std::min(values, spread); }
};

Digits Min_Lre(const FitResult& fit, const StrdSet& set, bool with_r2) {
    Digits digits;
    double least = 18.0;
    auto take = [&](double* kind, double lre, const std::string& what) {
        *kind = std::min(*kind, lre);
        if (lre < least) {
            least = lre;
            digits.worst = what;
        }
    };
    take(&digits.spread, Lre(fit.rss, set.rss), "rss");
    if (with_r2) take(&digits.spread, Lre(fit.r2, set.r2), "r2");
    for (const auto& parameter : fit.parameters) {
        const auto found = set.parameters.find(parameter.name);
        if (found == set.parameters.end()) {
            take(&digits.values, -1.0, "no such parameter " + parameter.name);
            continue;
        }
        take(&digits.values, Lre(parameter.value, found->second.value), parameter.name);
        take(&digits.spread, Lre(parameter.sd, found->second.sd), "sd " + parameter.name);
    }
    return digits;
}

struct LinearRow {
    const char* name;
    const char* kind;  // its parameters named as the file names them
};

// The polynomial sets are fitted as a user would fit them; the ones through the origin by a
// model, which the nonlinear path solves.
const LinearRow LINEAR_SETS[] = {
    {"Norris", "poly:1"},     {"Pontius", "poly:2"},  {"NoInt1", "model:B1*x"},
    {"NoInt2", "model:B1*x"}, {"Filip", "poly:10"},   {"Wampler1", "poly:5"},
    {"Wampler2", "poly:5"},   {"Wampler3", "poly:5"}, {"Wampler4", "poly:5"},
    {"Wampler5", "poly:5"},
};

TEST(FitStrd, LinearSetsMatchEveryCertifiedValueToTwelveDigits) {
    for (const LinearRow& row : LINEAR_SETS) {
        SCOPED_TRACE(row.name);
        StrdSet set;
        ASSERT_TRUE(Read_Set(row.name, &set));
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind(row.kind, &kind, &why)) << why;
        const bool poly = kind.type == FitKind::POLY;
        if (poly) {
            // The files name the coefficients B0 ... BN.
            for (auto& name : kind.parameters) name[0] = 'B';
        }
        const FitResult fit = Fit_Series(set.predictors[0], set.y, kind, {});
        ASSERT_TRUE(fit.ok) << fit.why;
        // NIST's R² of a fit through the origin is about 0, not about the mean.
        const Digits digits = Min_Lre(fit, set, poly);
        std::printf("%-9s %-12s min LRE %5.2f (%s)\n", row.name, row.kind, digits.Least(),
                    digits.worst.c_str());
        EXPECT_GE(digits.Least(), 12.0) << digits.worst;
    }
}

// Longley's six predictors are no series over x; the solver itself takes them as columns.
TEST(FitStrd, LongleyByTheLinearSolverMatchesToTwelveDigits) {
    StrdSet set;
    ASSERT_TRUE(Read_Set("Longley", &set));
    std::vector<std::vector<double>> columns = {std::vector<double>(set.y.size(), 1.0)};
    for (const auto& predictor : set.predictors) columns.push_back(predictor);
    LinearSolution solution;
    ASSERT_TRUE(Solve_LinearColumns(columns, set.y, &solution));
    double least = Lre(solution.rss, set.rss);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Certified& certified = set.parameters.at("B" + std::to_string(k));
        least = std::min(
            {least, Lre(solution.beta[k], certified.value), Lre(solution.sd[k], certified.sd)});
    }
    std::printf("Longley   columns      min LRE %5.2f\n", least);
    EXPECT_GE(least, 12.0);
}

struct NonlinearRow {
    const char* name;
    const char* model;  // in the formula language, parameters named as in the file
    // Digits the standard errors and the rss can have: Lanczos1's residuals (1e-13) lie
    // a thousand times above the rounding of its model's values (1e-16), so a model
    // evaluated in doubles knows them, and the errors that scale with them, to about 3.
    double spread_digits = 7.0;
};

const NonlinearRow NONLINEAR_SETS[] = {
    {"Misra1a", "b1*(1-exp(-b2*x))"},
    {"Chwirut2", "exp(-b1*x)/(b2+b3*x)"},
    {"Chwirut1", "exp(-b1*x)/(b2+b3*x)"},
    {"Lanczos3", "b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    {"Gauss1", "b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"Gauss2", "b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"DanWood", "b1*x^b2"},
    {"Misra1b", "b1*(1-(1+b2*x/2)^(-2))"},
    {"Kirby2", "(b1+b2*x+b3*x^2)/(1+b4*x+b5*x^2)"},
    {"Hahn1", "(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)"},
    {"MGH17", "b1+b2*exp(-x*b4)+b3*exp(-x*b5)"},
    {"Lanczos1", "b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)", 2.0},
    {"Lanczos2", "b1*exp(-b2*x)+b3*exp(-b4*x)+b5*exp(-b6*x)"},
    {"Gauss3", "b1*exp(-b2*x)+b3*exp(-(x-b4)^2/b5^2)+b6*exp(-(x-b7)^2/b8^2)"},
    {"Misra1c", "b1*(1-(1+2*b2*x)^(-0.5))"},
    {"Misra1d", "b1*b2*x*((1+b2*x)^(-1))"},
    {"Roszman1", "b1-b2*x-atan(b3/(x-b4))/3.141592653589793"},
    {"ENSO",
     "b1+b2*cos(6.283185307179586*x/12)+b3*sin(6.283185307179586*x/12)"
     "+b5*cos(6.283185307179586*x/b4)+b6*sin(6.283185307179586*x/b4)"
     "+b8*cos(6.283185307179586*x/b7)+b9*sin(6.283185307179586*x/b7)"},
    {"MGH09", "b1*(x^2+x*b2)/(x^2+x*b3+b4)"},
    {"Thurber", "(b1+b2*x+b3*x^2+b4*x^3)/(1+b5*x+b6*x^2+b7*x^3)"},
    {"BoxBOD", "b1*(1-exp(-b2*x))"},
    {"Rat42", "b1/(1+exp(b2-b3*x))"},
    {"MGH10", "b1*exp(b2/(x+b3))"},
    {"Eckerle4", "b1/b2*exp(-0.5*((x-b3)/b2)^2)"},
    {"Rat43", "b1/((1+exp(b2-b3*x))^(1/b4))"},
    {"Bennett5", "b1*(b2+x)^(-1/b3)"},
};

TEST(FitStrd, NonlinearSetsMatchToSevenDigitsFromBothStarts) {
    for (const NonlinearRow& row : NONLINEAR_SETS) {
        StrdSet set;
        ASSERT_TRUE(Read_Set(row.name, &set)) << row.name;
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind(std::string("model:") + row.model, &kind, &why)) << why;
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(std::string(row.name) + " start " + std::to_string(start));
            std::map<std::string, double> values;
            for (const auto& [name, certified] : set.parameters) {
                values[name] = start == 1 ? certified.start1 : certified.start2;
            }
            const FitResult fit = Fit_Series(set.predictors[0], set.y, kind, values);
            ASSERT_TRUE(fit.ok) << fit.why;
            const Digits digits = Min_Lre(fit, set, false);
            std::printf("%-9s start %d  min LRE %5.2f (%s), values %5.2f\n", row.name, start,
                        digits.Least(), digits.worst.c_str(), digits.values);
            EXPECT_GE(digits.values, 7.0) << digits.worst;
            EXPECT_GE(digits.spread, row.spread_digits) << digits.worst;
        }
    }
}

}  // namespace
