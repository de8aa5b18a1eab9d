// The analyses against closed-form answers: roots (simple, double, at the range's ends, poles
// that are not roots), extrema, crossings, solutions and integrals; and the property that every
// certified root is a change of sign (or a zero) of the double evaluator where it is printed.
#include <gtest/gtest.h>
#include "analysis/work_control.h"
#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/curve_fit.h"
#include "analysis/formula_analysis.h"
#include "data/data_table.h"
#include "formula/calc_bin_tree.h"
#include "formula/usr_func.h"
#include "kinds/math_form.h"

namespace {

const double kPi = 3.14159265358979323846;

// A registered explicit formula in x.
class Formula {
public:
    explicit Formula(const std::string& text) {
        g_mathlist.Clear();
        char name[80] = "x";
        double lo = -1.0, hi = 1.0;
        int steps = 100;
        ok_ = FnReg_Explicit(text.c_str(), name, &lo, &hi, &steps) == 1;
        if (ok_) form_ = g_mathlist[g_mathlist.PutElementNum() - 1];
    }
    ~Formula() { g_mathlist.Clear(); }
    FormulaOfX Of() const {
        FormulaOfX f;
        f.root = form_->the_formtop;
        f.variables = &form_->var_array;
        f.cell = form_->var_array("x") ? &form_->var_array["x"] : nullptr;
        return f;
    }
    bool ok_ = false;

private:
    MathForm* form_ = nullptr;
};

struct Case {
    const char* formula;
    double a, b;
    std::vector<double> expected;  // every answer, ascending
    int certified;                 // how many of them are proved (-1: all)
};

void Expect_Findings(const Case& c, const Findings& found, const char* what) {
    ASSERT_EQ(found.list.size(), c.expected.size()) << what << " " << c.formula;
    int proved = 0;
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const double x = found.list[i].x;
        const double t = found.list[i].certified ? 1e-13 * std::max(1.0, std::fabs(x)) : 1e-6;
        EXPECT_NEAR(x, c.expected[i], t) << what << " " << c.formula << " #" << i;
        proved += found.list[i].certified ? 1 : 0;
    }
    const int want = c.certified < 0 ? static_cast<int>(c.expected.size()) : c.certified;
    EXPECT_EQ(proved, want) << what << " " << c.formula;
}

TEST(FormulaAnalysis, RootsOfClosedForms) {
    const double r3 = std::sqrt(3.0);
    const Case cases[] = {
        {"x^3-3*x", -3, 3, {-r3, 0, r3}, -1},
        {"(x-1)^2*(x+2)", -3, 3, {-2, 1}, 1},  // the double root only approximate
        {"x^2-4", -2, 2, {-2, 2}, -1},         // roots at both ends of the range
        {"1/x", -1, 1, {}, 0},                 // a pole is no root
        {"1/(x^2-1)", -2, 2, {}, 0},
        {"tan(x)", -5, 5, {-kPi, 0, kPi}, -1},  // poles at +-pi/2 and +-3pi/2
        {"atan(1/x)", -1, 1, {}, 0},            // a change of sign across a jump
        {"x^2+1e-20", -1, 1, {}, 0},            // near but never 0
        {"sqrt(1-x^2)", -2, 2, {-1, 1}, 0},     // at the edge of the domain
        {"log(2,x)-3", 1, 10, {8}, -1},
        {"(-2)^x-(-8)", 2.5, 3.5, {3}, 0},  // pow of a negative base: integers only
        {"sigma[n(1,3),x^n]", -2, 1, {0}, -1},
        {"x^3", -1, 1, {0}, 0},
        // Exponents the balls see as expressions take pow's whole-number rule.
        {"x^(-2)-3", -2, 2, {-1 / r3, 1 / r3}, -1},
        {"x^(1+1)-2", -2, 2, {-std::sqrt(2.0), std::sqrt(2.0)}, -1},
        // Beside the end of a domain (references: mpmath, 30 digits).
        {"sqrt(x)-1e-3", -1, 1, {1e-6}, -1},
        {"x*ln(x)+1e-4", -1, 2, {8.57109953972514237e-6, 0.999899994999333221}, -1},
        {"ln(x)+12", -1, 1, {6.14421235332820976e-6}, -1},
        // Roots closer than the tolerance are separate, and proved only when apart from it.
        {"(x-1)*(x-1-5e-13)", 0, 2, {1, 1 + 5e-13}, -1},
        {"x^2-1e-26", -1, 1, {-1e-13, 1e-13}, 0},
        {"sin(1e300*x)", 1e-300, 1e-299, {kPi * 1e-300, 2 * kPi * 1e-300, 3 * kPi * 1e-300}, 0},
        {"exp(-x^2)", 30, 40, {}, 0},  // below the least double, still positive
        {"(x-1)^2-1e-10+sigma[n(1,100001),0*n]", 0, 2, {1 - 1e-5, 1 + 1e-5}, -1},
    };
    for (const Case& c : cases) {
        Formula f(c.formula);
        ASSERT_TRUE(f.ok_) << c.formula;
        Expect_Findings(c, Find_Roots(f.Of(), c.a, c.b), "roots");
    }
    // tan(2.25/x) = 0.3 where 2.25/x = atan(0.3) + k pi, k = 1 ... 716, between poles.
    Formula dense("tan(2.25/x)-0.3");
    const Findings found = Find_Roots(dense.Of(), 0.001, 4);
    EXPECT_EQ(found.list.size(), 716u);
    for (const Finding& r : found.list) EXPECT_EQ(r.kind, FindingKind::Root);
}

TEST(FormulaAnalysis, RootsOfOscillations) {
    // exp(-x^2) sin(10x): k pi / 10; sin(1/x): 1 / (k pi).
    Case damped{"exp(-x^2)*sin(10*x)", -2, 2, {}, -1};
    for (int k = -6; k <= 6; ++k) damped.expected.push_back(k * kPi / 10);
    Case inverse{"sin(1/x)", 0.01, 1, {}, -1};
    for (int k = 31; k >= 1; --k) inverse.expected.push_back(1 / (k * kPi));
    for (const Case& c : {damped, inverse}) {
        Formula f(c.formula);
        Expect_Findings(c, Find_Roots(f.Of(), c.a, c.b), "roots");
    }
    Formula sine("sin(x)");
    const Findings all = Find_Roots(sine.Of(), -1000, 1000);
    EXPECT_EQ(all.list.size(), 637u);
    Formula dense("x*sin(1/x)");
    EXPECT_TRUE(Find_Roots(dense.Of(), -0.1, 0.1).more);
}

// Every solution is listed: within a certified finding's tolerance, near an approximate one, or
// inside an undecided interval; and no certified finding stands where there is none. Zeros that
// touch 0 between doubles, ends of domains and levels beside poles (references: exact values).
TEST(FormulaAnalysis, EverySolutionIsListedOrUndecided) {
    const double r2 = std::sqrt(2.0);
    const struct {
        const char* formula;
        double a, b, level;
        std::vector<double> truth;
    } cases[] = {
        {"(x-1/3)^2", 0, 1, 0, {1.0 / 3}},
        {"abs(x-sqrt(2))", 0, 4, 0, {r2}},
        {"cos(x)-1", -10, -1, 0, {-2 * kPi}},
        {"sin(x)^2", -4, 4, 0, {-kPi, 0, kPi}},
        {"(x^2-2)^2", -2, 2, 0, {-r2, r2}},
        {"sqrt(x^2-2)", -2, 2, 0, {-r2, r2}},
        {"sqrt(sin(x))", 0, 10, 0, {0, kPi, 2 * kPi, 3 * kPi}},
        {"sin(x)", 0, 3, 1, {kPi / 2}},
        {"cos(x)", 0, 6, -1, {kPi}},
        {"tan(x)", -2, 2, 1e17, {-kPi / 2 + 1e-17, kPi / 2 - 1e-17}},
        {"1/(x-1/3)^2", 0, 1, 1e40, {1.0 / 3 - 1e-20, 1.0 / 3 + 1e-20}},
        {"1/(x-1/3)^2", 0, 1, 0, {}},
        {"ln(3*x-1)", 0, 1, -40, {(1 + std::exp(-40.0)) / 3}},  // beside the end of ln's domain
        // A summation too long for the balls, whose body has x: samples decide nothing.
        {"(x-1/3)^2-1e-12+sigma[n(1,200000),0*n*x]", -1, 1, 0, {1.0 / 3 - 1e-6, 1.0 / 3 + 1e-6}},
    };
    for (const auto& c : cases) {
        Formula f(c.formula);
        const Findings found = Find_Solutions(f.Of(), c.level, c.a, c.b);
        for (double t : c.truth) {
            bool listed = false;
            for (const Finding& g : found.list) {
                const double reach = g.kind == FindingKind::Unknown ? 0.0
                                     : g.certified ? 1e-13 * std::max(1.0, std::fabs(t))
                                                   : 1e-9 * std::max(1.0, std::fabs(t));
                const double end = g.kind == FindingKind::Unknown ? g.x_end : g.x;
                listed = listed || (t >= g.x - reach - 1e-15 * std::fabs(t) &&
                                    t <= end + reach + 1e-15 * std::fabs(t));
            }
            EXPECT_TRUE(listed) << c.formula << " = " << c.level << " at " << t;
        }
        for (const Finding& g : found.list) {
            if (!g.certified) continue;
            bool near = false;
            for (double t : c.truth)
                near = near || std::fabs(g.x - t) <= 1e-13 * std::max(1.0, std::fabs(t));
            EXPECT_TRUE(near) << c.formula << ": certified " << g.x;
        }
        EXPECT_TRUE(!c.truth.empty() || found.list.empty()) << c.formula;
    }
}

// A point no number of cuts decides (a root of high order, a kink under acos) leaves only
// its own neighbourhood undecided: every other answer is found, every undecided box lies
// within `reach` of such a point, and the point itself is listed or inside a box.
TEST(FormulaAnalysis, HardPointsLeaveOnlyTheirNeighbourhoodUndecided) {
    const double far = 2 * kPi - 2;  // acos(cos x) = 2 at x = +-2 and +-(2 pi - 2)
    const struct {
        const char* formula;
        double a, b;
        bool extrema;
        std::vector<double> expected;  // every other answer
        std::vector<double> hard;
        double reach;
    } cases[] = {
        {"sin(x)-x", -1, 1, false, {}, {0}, 1e-300},
        {"exp(x)-(1+x+x^2/2)", -1, 1, false, {}, {0}, 1e-150},
        {"x*x-(x-x)", 0, 1, false, {}, {0}, 1e-300},
        {"cosh(x)-1-x^2/2", -1, 1, true, {}, {0}, 1e-300},
        {"acos(cos(x))-2", -7, 7, false, {-far, -2, 2, far}, {}, 0},
    };
    for (const auto& c : cases) {
        Formula f(c.formula);
        const Findings found =
            c.extrema ? Find_Extrema(f.Of(), c.a, c.b) : Find_Roots(f.Of(), c.a, c.b);
        std::vector<double> answers;
        for (const Finding& g : found.list) {
            if (g.kind != FindingKind::Unknown) {
                bool at_hard = false;
                for (double h : c.hard) at_hard = at_hard || std::fabs(g.x - h) <= 1e-13;
                if (!at_hard) answers.push_back(g.x);
                continue;
            }
            bool near = false;
            for (double h : c.hard) near = near || (g.x >= h - c.reach && g.x_end <= h + c.reach);
            EXPECT_TRUE(near) << c.formula << ": undecided " << g.x << " .. " << g.x_end;
        }
        ASSERT_EQ(answers.size(), c.expected.size()) << c.formula;
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_NEAR(answers[i], c.expected[i], 1e-13 * std::max(1.0, std::fabs(answers[i])))
                << c.formula;
        }
        for (double h : c.hard) {
            bool covered = false;
            for (const Finding& g : found.list) {
                covered = covered || (g.kind == FindingKind::Unknown ? g.x <= h && h <= g.x_end
                                                                     : std::fabs(g.x - h) <= 1e-13);
            }
            EXPECT_TRUE(covered) << c.formula << ": nothing said at " << h;
        }
    }
}

TEST(FormulaAnalysis, ExtremaOfClosedForms) {
    const Case cases[] = {
        {"x^3-3*x", -3, 3, {-1, 1}, -1},
        {"x^3", -1, 1, {}, 0},  // a flat point is no extremum
        {"x^4", -1, 1, {0}, 0},
        {"abs(x)", -1, 1, {0}, 0},  // a corner
        {"1/x^2", -1, 1, {}, 0},    // a pole is no extremum
        {"x^2", 0, 1, {}, 0},       // only inside the open range
        {"sin(x)", 0, 10, {kPi / 2, 3 * kPi / 2, 5 * kPi / 2}, -1},
        {"x^(1+1)*exp(x)", -3, 1, {-2, 0}, -1},
    };
    for (const Case& c : cases) {
        Formula f(c.formula);
        Expect_Findings(c, Find_Extrema(f.Of(), c.a, c.b), "extrema");
    }
    Formula cubic("x^3-3*x");
    const Findings e = Find_Extrema(cubic.Of(), -3, 3);
    ASSERT_EQ(e.list.size(), 2u);
    EXPECT_EQ(e.list[0].kind, FindingKind::Maximum);
    EXPECT_EQ(e.list[0].y, 2.0);
    EXPECT_EQ(e.list[1].kind, FindingKind::Minimum);
}

TEST(FormulaAnalysis, CrossingsSolutionsAndContinua) {
    // x^2-2x-3 = x+1 at -1 and 4 (the sample nearest read -1.040).
    g_mathlist.Clear();
    char name[80] = "x";
    double lo = -5, hi = 5;
    int steps = 100;
    ASSERT_EQ(FnReg_Explicit("x^2-2*x-3", name, &lo, &hi, &steps), 1);
    ASSERT_EQ(FnReg_Explicit("x+1", name, &lo, &hi, &steps), 1);
    auto of = [](int i) {
        MathForm* m = g_mathlist[i];
        return FormulaOfX{m->the_formtop, &m->var_array, &m->var_array["x"]};
    };
    const Findings cross = Find_Crossings(of(0), of(1), -5, 5);
    ASSERT_EQ(cross.list.size(), 2u);
    EXPECT_EQ(cross.list[0].x, -1.0);
    EXPECT_EQ(cross.list[1].x, 4.0);
    EXPECT_EQ(cross.list[1].y, 5.0);
    EXPECT_TRUE(cross.list[0].certified && cross.list[1].certified);
    // Levels beside a pole: tan(x) = 1e5 at atan(1e5), 1/x = 1e5 at 1e-5.
    for (const auto& [text, a, b, at] : {std::tuple{"tan(x)", 0.0, 3.0, 1.57078632679489695},
                                         std::tuple{"1/x", -10.0, 10.0, 1e-5}}) {
        Formula steep(text);
        const Findings level = Find_Solutions(steep.Of(), 1e5, a, b);
        ASSERT_EQ(level.list.size(), 1u) << text;
        EXPECT_TRUE(level.list[0].certified) << text;
        EXPECT_NEAR(level.list[0].x, at, 1e-13 * at) << text;
    }
    g_mathlist.Clear();
    ASSERT_EQ(FnReg_Explicit("x^2-2*x-3", name, &lo, &hi, &steps), 1);
    const Findings solved = Find_Solutions(of(0), 5.0, -5, 5);  // x = 1 +- 3
    ASSERT_EQ(solved.list.size(), 2u);
    EXPECT_EQ(solved.list[0].x, -2.0);
    EXPECT_EQ(solved.list[1].x, 4.0);
    EXPECT_EQ(solved.list[0].y, 5.0);  // f(x) = 5 there: where its mark stands
    EXPECT_EQ(solved.list[1].y, 5.0);
    // Ranges that overlap in one point, where the two meet: that one crossing.
    g_mathlist.Clear();
    ASSERT_EQ(FnReg_Explicit("x", name, &lo, &hi, &steps), 1);
    ASSERT_EQ(FnReg_Explicit("2-x", name, &lo, &hi, &steps), 1);
    const Findings point = Find_Crossings(of(0), of(1), 1, 1);
    ASSERT_EQ(point.list.size(), 1u);
    EXPECT_EQ(point.list[0].kind, FindingKind::Crossing);
    EXPECT_EQ(point.list[0].x, 1.0);
    EXPECT_TRUE(point.list[0].certified);
    g_mathlist.Clear();
    Formula zero("abs(x)-x");
    const Findings continuum = Find_Roots(zero.Of(), -1, 1);
    ASSERT_EQ(continuum.list.size(), 1u);
    EXPECT_EQ(continuum.list[0].kind, FindingKind::Interval);
    EXPECT_EQ(continuum.list[0].x, 0.0);
    EXPECT_EQ(continuum.list[0].x_end, 1.0);
}

TEST(FormulaAnalysis, IntegralsHoldTheExactValueWithinTheirBound) {
    const struct {
        const char* formula;
        double a, b, exact;
    } cases[] = {
        {"x^2", 0, 3, 9},
        {"sin(x)", 0, kPi, 2},
        {"sqrt(1-x^2)", -1, 1, kPi / 2},  // infinite slope at both ends
        {"exp(-x^2)", -10, 10, std::sqrt(kPi)},
        {"1/x", 2, 1, -std::log(2.0)},  // reversed bounds
        {"x^(1/3)", 0, 1, 0.75},
        {"x^(1+1)", -2, 2, 16.0 / 3},  // a whole exponent written as an expression
        {"x^(-2)", 1, 2, 0.5},
        {"sqrt(x*x)", -1, 1, 1},  // a square is never negative, though its ball may be
        // Integrable singularities at an end, removable points inside (references: closed
        // forms; sin(x)/x: 2 Si(1) and (1-cos x)/x^2 from mpmath at 30 digits).
        {"1/sqrt(x)", 0, 1, 2},
        {"1/sqrt(1-x)", 0, 1, 2},
        {"ln(x)", 0, 1, -1},
        {"ln(x)/sqrt(x)", 0, 1, -4},
        {"exp(-1/x)/x^2", 0, 1, std::exp(-1.0)},
        {"sin(x)/x", -1, 1, 1.89216614073436602988},
        {"(1-cos(x))/x^2", -1, 1, 0.97277075247064546447},
    };
    for (const auto& c : cases) {
        Formula f(c.formula);
        const IntegralResult r = Integrate(f.Of(), c.a, c.b);
        ASSERT_TRUE(r.bounded) << c.formula;
        EXPECT_LE(std::fabs(r.value - c.exact), r.error + 4e-16 * std::fabs(c.exact)) << c.formula;
        EXPECT_LT(r.error, 1e-9) << c.formula;
    }
    // Divergent, or undefined on part of the range: no value, and the message says which.
    const struct {
        const char* formula;
        double a, b;
        IntegralTrouble trouble;
    } refused[] = {
        {"1/x", -1, 1, IntegralTrouble::Singular},
        {"1/x^2", -1, 1, IntegralTrouble::Singular},
        {"sqrt(x)", -1, 1, IntegralTrouble::Undefined},
        {"sqrt(x)", -1e-10, 1, IntegralTrouble::Undefined},
        {"x^1.5", -1, 1, IntegralTrouble::Undefined},
        {"ln(x)/x", 0, 1, IntegralTrouble::Singular},
        {"x^(-1.5)", 0, 1, IntegralTrouble::Singular},
    };
    for (const auto& c : refused) {
        Formula f(c.formula);
        const IntegralResult r = Integrate(f.Of(), c.a, c.b);
        EXPECT_FALSE(r.bounded) << c.formula;
        EXPECT_TRUE(std::isnan(r.value)) << c.formula;
        EXPECT_EQ(r.trouble, c.trouble) << c.formula;
    }
    // A summation too long for the interval form: an estimate, given as unbounded.
    Formula longsum("sigma[n(1,200000),x/n^2]");
    long double half_sum = 0.0L;
    for (int n = 200000; n >= 1; --n) half_sum += 0.5L / (static_cast<long double>(n) * n);
    const IntegralResult r = Integrate(longsum.Of(), 0, 1);
    EXPECT_FALSE(r.bounded);
    EXPECT_NEAR(r.value, static_cast<double>(half_sum), 1e-12);
}

TEST(FormulaAnalysis, TangentAndDerivative) {
    Formula f("x^3");
    const TangentLine t = Tangent_At(f.Of(), 2.0);
    ASSERT_TRUE(t.exists);
    EXPECT_EQ(t.slope, 12.0);
    EXPECT_EQ(t.intercept, -16.0);
    const std::vector<double> d = Derivative_At(f.Of(), {-1.0, 0.5});
    EXPECT_EQ(d[0], 3.0);
    EXPECT_EQ(d[1], 0.75);
    // A slope below the least double at a far x: the tangent of 1/x at 1e308 meets the y
    // axis at 2/x = 2e-308, though slope · x underflows.
    Formula reciprocal("1/x");
    const TangentLine far = Tangent_At(reciprocal.Of(), 1e308);
    ASSERT_TRUE(far.exists);
    EXPECT_NEAR(far.intercept, 2e-308, 1e-322);
    Formula corner("abs(x)");
    EXPECT_FALSE(Tangent_At(corner.Of(), 0.0).exists);
    // Differentiable where the automatic derivative has no value: flat at 0.
    for (const char* smooth : {"x*abs(x)", "sqrt(x^4)"}) {
        Formula g(smooth);
        const TangentLine flat = Tangent_At(g.Of(), 0.0);
        ASSERT_TRUE(flat.exists) << smooth;
        EXPECT_EQ(flat.slope, 0.0) << smooth;
        EXPECT_EQ(flat.intercept, 0.0) << smooth;
    }
}

// Every certified root changes the double evaluator's sign (or is 0) across its tolerance, and
// none lies beside a pole.
TEST(FormulaAnalysis, CertifiedRootsAreSignChangesAwayFromPoles) {
    const char* formulas[] = {"tan(x)",      "1/(x-0.5)+x",        "sin(x)/(x^2-4)",
                              "x^5-3*x^2+1", "cos(3*x)+1/(x+2.5)", "exp(x)-3-1/x",
                              "sin(x^2)-x/4"};
    for (const char* text : formulas) {
        Formula f(text);
        const FormulaOfX h = f.Of();
        for (const Finding& r : Find_Roots(h, -4, 4).list) {
            if (!r.certified) continue;
            const double t = 1e-13 * std::max(1.0, std::fabs(r.x));
            auto at = [&](double x) {
                *h.cell = x;
                int flag = 1;
                return BinTreeFunc(h.root, &flag, *h.variables, g_ufunc_list, EmptyArray);
            };
            const double left = at(r.x - t), mid = at(r.x), right = at(r.x + t);
            EXPECT_TRUE(mid == 0.0 || left * right <= 0.0) << text << " at " << r.x;
            EXPECT_LT(std::fabs(mid), 1e-6) << text << " at " << r.x << ": a pole?";
        }
    }
}

// A search told to stop keeps what it found and lists the rest of the range as undecided:
// every root of the whole search is still a root of the stopped one or lies in an undecided
// interval, whenever the stop comes. An integral stopped still holds the exact value.
TEST(FormulaAnalysis, AStoppedSearchKeepsItsFindingsAndLeavesTheRestUndecided) {
    Formula f("sin(1/x)");
    ASSERT_TRUE(f.ok_);
    const double a = 3.5e-5, b = 1.0;
    const Findings whole = Find_Roots(f.Of(), a, b);
    ASSERT_GT(whole.list.size(), 9000u);
    for (int delay_ms : {-1, 0, 20, 60}) {
        SCOPED_TRACE(delay_ms);
        WorkControl control;
        control.stop = delay_ms < 0;  // told before it starts
        Findings stopped;
        std::thread search([&] {
            const WorkScope scope(&control);
            stopped = Find_Roots(f.Of(), a, b);
        });
        if (delay_ms >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            control.stop = true;
        }
        search.join();
        if (delay_ms < 0) {
            ASSERT_EQ(stopped.list.size(), 1u);
            EXPECT_EQ(stopped.list[0].kind, FindingKind::Unknown);
            EXPECT_EQ(stopped.list[0].x, a);
            EXPECT_EQ(stopped.list[0].x_end, b);
        }
        for (const Finding& root : whole.list) {
            const bool kept =
                std::any_of(stopped.list.begin(), stopped.list.end(), [&root](const Finding& s) {
                    return s.kind == FindingKind::Unknown ? s.x <= root.x && root.x <= s.x_end
                                                          : s.x == root.x;
                });
            ASSERT_TRUE(kept) << "root " << root.x << " lost";
        }
    }
    WorkControl control;
    control.stop = true;
    const WorkScope scope(&control);
    const IntegralResult cut = Integrate(Formula("sin(x)").Of(), 0.0, 3.0);
    ASSERT_TRUE(cut.bounded);
    EXPECT_LE(std::fabs(cut.value - (1.0 - std::cos(3.0))), cut.error);
}

// f (and g, when given) registered as the only formulas, in x.
bool Register_Pair(const char* f, const char* g) {
    g_mathlist.Clear();
    char name[80] = "x";
    double lo = -1, hi = 1;
    int steps = 10;
    return FnReg_Explicit(f, name, &lo, &hi, &steps) == 1 &&
           (g == nullptr || FnReg_Explicit(g, name, &lo, &hi, &steps) == 1);
}
FormulaOfX Of(int i) {
    MathForm* m = g_mathlist[i];
    return FormulaOfX{m->the_formtop, &m->var_array, &m->var_array["x"]};
}

// One answer is one line, found inside the range by less than a double, and never where the
// formulas have no value: the expected lines are the whole answer.
TEST(FormulaAnalysis, EachAnswerOnceWhereItIs) {
    const double r2 = 0.70710678118654757;  // the double above 1/sqrt(2)
    const struct {
        const char* f;
        const char* g;  // null: f alone
        char ask;       // r roots, e extrema, c crossings of f and g
        double a, b;
        std::vector<std::pair<FindingKind, double>> lines;  // kind and x, ascending
    } cases[] = {
        {"tanh(x)", nullptr, 'r', -1, 1, {{FindingKind::Root, 0.0}}},
        {"x^2-2*x+1", nullptr, 'r', -3, 3, {{FindingKind::Root, 1.0}}},
        {"2*x-1", "x^2", 'c', -3, 3, {{FindingKind::Crossing, 1.0}}},
        {"sin(x)",
         nullptr,
         'e',
         1.5707963267948966,
         4,
         {{FindingKind::Maximum, 1.5707963267948966}}},
        {"x^4-x^2",
         nullptr,
         'e',
         -r2,
         r2,
         {{FindingKind::Minimum, -r2}, {FindingKind::Maximum, 0.0}, {FindingKind::Minimum, r2}}},
        {"ln(x)", "(ln(x))", 'c', -2, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        ASSERT_TRUE(Register_Pair(c.f, c.g));
        const Findings found = c.ask == 'r'   ? Find_Roots(Of(0), c.a, c.b)
                               : c.ask == 'e' ? Find_Extrema(Of(0), c.a, c.b)
                                              : Find_Crossings(Of(0), Of(1), c.a, c.b);
        ASSERT_EQ(found.list.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(found.list[i].kind, c.lines[i].first) << i;
            EXPECT_NEAR(found.list[i].x, c.lines[i].second, 4e-16) << i;
        }
    }
    // Where neither formula has a value, or 0/0, no interval of answers reaches.
    const struct {
        const char* f;
        const char* g;
        double hole;
    } holes[] = {{"1/x", "(1/x)", 0.0}, {"(x^2-1)/(x-1)-x-1", nullptr, 1.0}};
    for (const auto& h : holes) {
        SCOPED_TRACE(h.f);
        ASSERT_TRUE(Register_Pair(h.f, h.g));
        const Findings found =
            h.g != nullptr ? Find_Crossings(Of(0), Of(1), -3, 3) : Find_Roots(Of(0), -3, 3);
        for (const Finding& f : found.list) {
            if (f.kind == FindingKind::Interval) {
                EXPECT_FALSE(f.x <= h.hole && h.hole <= f.x_end) << f.x << " " << f.x_end;
            }
        }
    }
    g_mathlist.Clear();
}

// No two undecided intervals of a result overlap (one would say nothing the other does not).
bool Undecided_Apart(const Findings& found) {
    double end = -HUGE_VAL;
    for (const Finding& f : found.list) {
        if (f.kind != FindingKind::Unknown) continue;
        if (f.x <= end) return false;
        end = f.x_end;
    }
    return true;
}

// Long work told to stop 300 ms after it started ends within a second (a stop is heard
// between the terms of a long sum, the points of a fit and the rows of a table), and says it
// was stopped.
TEST(FormulaAnalysis, LongWorkEndsSoonAfterItsStop) {
    const Formula sum("sigma[n(1,1000000),sin(n*x)/n]");
    ASSERT_TRUE(sum.ok_);
    std::vector<double> x(300000), y(300000);
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<double>(i) * 1e-4;
        y[i] = 2.0 * std::exp(-0.5 * x[i]) + 0.3 * std::sin(3.0 * x[i]);
    }
    std::string rows = "x,y\n";
    for (int i = 0; i < 10000000; ++i) rows += std::to_string(i) + ",0.5\n";
    struct Case {
        const char* what;
        std::function<bool()> work;  // true when what it returned says it was stopped
    };
    const Case cases[] = {
        {"roots of a long sum",
         [&] {
             const Findings found = Find_Roots(sum.Of(), -0.1, 3.0);
             return found.cut_short && Undecided_Apart(found);
         }},
        {"extrema of a long sum",
         [&] {
             const Findings found = Find_Extrema(sum.Of(), -0.1, 3.0);
             return found.cut_short && Undecided_Apart(found);
         }},
        {"integral of a long sum", [&] { return Integrate(sum.Of(), -0.1, 3.0).error > 1e-6; }},
        {"fit of 3e5 points",
         [&] {
             FitKind kind;
             std::string why;
             if (!Parse_FitKind("model:a*sin(b*x)+c*exp(d*x)+e", &kind, &why)) return false;
             const FitResult r =
                 Fit_Series(x, y, kind, {{"a", 1}, {"b", 40}, {"c", 1}, {"d", 1}, {"e", 0}});
             return !r.ok;
         }},
        {"import of 1e7 rows",
         [&] {
             DataTable table;
             std::string why = "unset";
             return !Read_DataTable(rows, &table, &why, kMaxTableColumns, Work_Stopped) &&
                    why.empty();
         }},
        {"the import dialog's guess of 1e7 rows",
         [&] {
             TableFormat decided;
             std::string note, why = "unset";
             return !Guess_TableFormat(rows, {}, &decided, &note, &why, Work_Stopped) &&
                    why.empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkControl control;
        std::atomic<bool> finished{false};
        bool said_stopped = false;
        std::thread worker([&] {
            const WorkScope scope(&control);
            said_stopped = c.work();
            finished = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bool ran_long_enough = !finished;
        const auto stop = std::chrono::steady_clock::now();
        control.stop = true;
        worker.join();
        const auto after = std::chrono::steady_clock::now() - stop;
        ASSERT_TRUE(ran_long_enough) << "ended before its stop: the case no longer tests one";
        EXPECT_LT(after, std::chrono::seconds(1));
        EXPECT_TRUE(said_stopped);
    }
}

}  // namespace
