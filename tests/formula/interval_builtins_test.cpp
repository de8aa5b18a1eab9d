// The ball form of every row of the built-in table against the double evaluator: wherever a
// double value is finite, the enclosure holds it and "no value anywhere" is never claimed.
// Each row is tried through its name, so a new row is tried too; the exponents include the
// ones the balls only see as expressions (a parameter, a constant sum), whose whole values
// take pow's sign rule for negative bases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formula/builtins.h"
#include "formula/interval_formula.h"
#include "formula_support.h"

namespace {

using formula_test::Parse;

// Formulas that put a row to work, with x free and p a parameter.
std::vector<std::string> Uses_Of(const Builtin& row) {
    const std::string name = row.name;
    if (row.code == OP_LOGA) return {"log(p,x)", "log(x,p)"};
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

}  // namespace
