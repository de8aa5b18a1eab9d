// The ball form of every row of the built-in table against the row's doubles: wherever a
// double value is finite, the enclosure holds it and "no value anywhere" is never claimed;
// and each one-argument row's slope lies in the balls' first Taylor coefficient. Each row is
// tried through its name, so a new row is tried too; the exponents include the ones the
// balls only see as expressions (a parameter, a constant sum), whose whole values take pow's
// sign rule for negative bases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "formula/builtins.h"
#include "formula/interval_formula.h"
#include "formula_support.h"

namespace {

using formula_test::Parse;

// Whether a row is a function, written name(...), rather than an operator.
bool Is_Function(const Builtin& row) { return std::isalpha(row.name[0]) != 0; }

// Formulas that put a row to work, with x free and p a parameter.
std::vector<std::string> Uses_Of(const Builtin& row) {
    const std::string name = row.name;
    if (Is_Function(row) && row.arguments == 2) return {name + "(p,x)", name + "(x,p)"};
    if (row.arguments == 1) return {name + "(x)", name + "(p*x)"};
    if (row.code == OP_POWER) {
        return {"x^p", "p^x", "x^(p+1)", "x^(p*2)", "(x-1)^(1/p)", "x^sigma[n(1,2),p]"};
    }
    return {"x" + name + "p", "p" + name + "(x-1)"};
}

TEST(IntervalBuiltins, EveryEnclosureHoldsEveryFiniteDoubleValue) {
    const double parameters[] = {-3, -2, -1.5, -1, -0.5, 0, 0.5, 1, 2, 3};
    const double widths[] = {0, 1e-9, 0.01, 0.6, 3};
    for (int code = kFirstBuiltin; code <= kLastBuiltin; ++code) {
        const Builtin* row = Builtin_Of(code);
        ASSERT_NE(row, nullptr) << code;
        int with_value = 0;  // enclosures given, so that no row passes by giving none
        for (const std::string& text : Uses_Of(*row)) {
            auto formula = Parse(text);
            ASSERT_TRUE(formula->ok) << text;
            double* x = &formula->variables["x"];
            double* p = formula->variables("p") ? &formula->variables["p"] : nullptr;
            for (double parameter : parameters) {
                if (p != nullptr) *p = parameter;
                const IntervalFormula iv(formula->root, x);
                ASSERT_TRUE(iv.Ready()) << text;
                for (double lo = -4.0; lo <= 4.0; lo += 0.53) {
                    for (double width : widths) {
                        const double hi = lo + width;
                        for (int order : {0, 1}) {
                            const IntervalValue v = iv.Evaluate(lo, hi, order);
                            with_value += v.defined ? 1 : 0;
                            for (int k = 0; k <= 4; ++k) {
                                *x = k == 4 ? hi : lo + width * k / 4;
                                int flag = 1;
                                const double d = formula->Eval(&flag);
                                if (flag == 0 || !std::isfinite(d)) continue;
                                const std::string where = text + " p=" + std::to_string(parameter) +
                                                          " x=" + std::to_string(*x) + " over [" +
                                                          std::to_string(lo) + ", " +
                                                          std::to_string(hi) + "]";
                                EXPECT_FALSE(v.nowhere) << where << " has the value " << d;
                                if (!v.defined && !v.partial) continue;
                                // The double rounds each step; the balls enclose the exact value.
                                const double slack = 1e-13 * std::max(1.0, std::fabs(d));
                                EXPECT_GE(d, v.lo[0] - slack) << where;
                                EXPECT_LE(d, v.hi[0] + slack) << where;
                                EXPECT_TRUE(v.sign[0] == 0 || d == 0.0 ||
                                            (d > 0) == (v.sign[0] > 0))
                                    << where;
                            }
                        }
                    }
                }
            }
        }
        EXPECT_GT(with_value, 0) << row->name << " has no ball form";
    }
}

// Where f' exists by the balls: f is smooth there to the first order.
bool Smooth_At(const IntervalFormula& f, double x) { return f.Evaluate(x, x, 1).smooth; }

// Points where a one-argument function has a slope: a grid across [-10, 10], and points
// 1e-3 ... 1e-12 from each end of its domain, kink or pole the balls find between two
// neighbours of the grid (not smooth on one side, or unbounded between them).
std::vector<double> Slope_Points(const IntervalFormula& f) {
    std::vector<double> points;
    const auto near = [&](double edge, double inward) {
        for (double d : {1e-3, 1e-6, 1e-9, 1e-12}) points.push_back(edge + inward * d);
    };
    for (int k = -400; k < 400; ++k) {
        double a = k / 40.0;
        double b = (k + 1) / 40.0;
        points.push_back(a);
        const bool smooth_a = Smooth_At(f, a);
        if (smooth_a != Smooth_At(f, b)) {
            double in = smooth_a ? a : b;
            double out = smooth_a ? b : a;
            for (double m = in + (out - in) / 2; m != in && m != out; m = in + (out - in) / 2) {
                (Smooth_At(f, m) ? in : out) = m;
            }
            near(in, in < out ? -1.0 : 1.0);
        } else if (const Singularity s = f.Between(a, b);
                   s == Singularity::Pole || s == Singularity::SignFlip) {
            for (double m = a + (b - a) / 2; m != a && m != b; m = a + (b - a) / 2) {
                if (f.Between(a, m) != Singularity::None) {
                    b = m;
                } else if (f.Between(m, b) != Singularity::None) {
                    a = m;
                } else {
                    break;
                }
            }
            near(a, -1.0);
            near(b, 1.0);
        }
    }
    return points;
}

// The slope column is the one derivative the fit's differentiator uses; the balls' first
// Taylor coefficient is computed apart from it, so a wrong sign or formula shows here.
TEST(IntervalBuiltins, EverySlopeLiesInTheBallsFirstCoefficient) {
    for (int code = kFirstBuiltin; code <= kLastBuiltin; ++code) {
        const Builtin* row = Builtin_Of(code);
        ASSERT_NE(row, nullptr) << code;
        if (row->arguments != 1) continue;
        ASSERT_NE(row->slope, nullptr) << row->name;
        auto formula = Parse(std::string(row->name) + "(x)");
        ASSERT_TRUE(formula->ok) << row->name;
        const IntervalFormula f(formula->root, &formula->variables["x"]);
        ASSERT_TRUE(f.Ready()) << row->name;
        int checked = 0;
        for (double a : Slope_Points(f)) {
            const double value = row->value(a, 0.0);
            if (!std::isfinite(value) || !Smooth_At(f, a)) continue;
            // f' over a few ulps around a: a slope that rounds its argument first (asin's
            // 1 - a*a near 1) is as good as f' there, and near an end that spread is wide.
            const double lo = std::nextafter(std::nextafter(a, -HUGE_VAL), -HUGE_VAL);
            const double hi = std::nextafter(std::nextafter(a, HUGE_VAL), HUGE_VAL);
            const IntervalValue d = f.Evaluate(lo, hi, 1);
            if (!d.smooth) continue;
            // The slope's own roundings, relative; and a slope read from the rounded value
            // (tanh's 1 - v*v) carries that value's few ulps, which near v = 1 are absolute.
            const double slope = row->slope(a, value);
            const double size = std::max(std::fabs(d.lo[1]), std::fabs(d.hi[1]));
            const double slack = 1e-13 * size + 8 * DBL_EPSILON * std::max(1.0, std::fabs(value));
            EXPECT_GE(slope, d.lo[1] - slack) << row->name << " at " << a;
            EXPECT_LE(slope, d.hi[1] + slack) << row->name << " at " << a;
            ++checked;
        }
        EXPECT_GE(checked, 50) << row->name;
    }
}

// The chain column is what the fit's derivatives follow through every row: f(a + da t,
// b + db t) has the slope chain(a, b, f, da, db) at t = 0, which the balls compute from the
// formula's text apart from the table. Points and moves are exact binary fractions, so that
// the text and the row read the same doubles; a move of 0 must give a slope of exactly 0.
TEST(IntervalBuiltins, EveryChainRuleIsTheBallsDerivative) {
    const double points[][2] = {{0.75, 1.875}, {2.5, 0.3125}, {-0.375, 3.0}, {1.25, -0.625}};
    const double moves[][2] = {{1.0, 0.0}, {0.0, 1.0}, {-2.5, 0.75}, {0.0, 0.0}};
    const auto text = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "(%.17g)", v);
        return std::string(buffer);
    };
    for (int code = kFirstBuiltin; code <= kLastBuiltin; ++code) {
        const Builtin* row = Builtin_Of(code);
        ASSERT_NE(row, nullptr) << code;
        ASSERT_NE(row->chain, nullptr) << row->name;
        int checked = 0;
        for (const auto& point : points) {
            for (const auto& move : moves) {
                const double a = point[0];
                const double b = row->arguments == 2 ? point[1] : 0.0;
                const double da = move[0];
                const double db = row->arguments == 2 ? move[1] : 0.0;
                const double value = row->value(a, b);
                if (!std::isfinite(value)) continue;
                const std::string first = "(" + text(a) + "+" + text(da) + "*t)";
                const std::string second = "(" + text(b) + "+" + text(db) + "*t)";
                const std::string name = row->name;
                const std::string formula_text = !Is_Function(*row) ? first + name + second
                                                 : row->arguments == 2
                                                     ? name + "(" + first + "," + second + ")"
                                                     : name + "(" + first + ")";
                auto formula = Parse(formula_text);
                ASSERT_TRUE(formula->ok) << formula_text;
                const IntervalFormula f(formula->root, &formula->variables["t"]);
                ASSERT_TRUE(f.Ready()) << formula_text;
                const IntervalValue d = f.Evaluate(0.0, 0.0, 1);
                if (!d.smooth) continue;
                const double chain = row->chain(a, b, value, da, db);
                const double slack =
                    1e-13 * std::max({1.0, std::fabs(d.lo[1]), std::fabs(d.hi[1])});
                EXPECT_GE(chain, d.lo[1] - slack) << formula_text;
                EXPECT_LE(chain, d.hi[1] + slack) << formula_text;
                if (da == 0.0 && db == 0.0) {
                    EXPECT_EQ(chain, 0.0) << formula_text;
                }
                ++checked;
            }
        }
        EXPECT_GE(checked, 8) << row->name;
    }
}

}  // namespace
