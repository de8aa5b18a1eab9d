// The derivative trees the curve analyses build (a parametric curve's area integrates x y', an
// implicit curve's tangents solve g = g_x = 0) against the closed-form derivative of every
// built-in, by the double evaluator and by the balls at the same points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/curve_analysis.h"
#include "analysis/tree_store.h"
#include "formula/calc_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/usr_func.h"
#include "kinds/math_form.h"

// Each case registers a formula as an explicit function of x, takes the derivative tree of its
// top, and at three points checks two things against the hand-written slope: the double evaluator
// to a relative 1e-12, and that the interval evaluation at the point brackets the slope within the
// same slack.
TEST(CurveTrees, DerivativesOfEveryBuiltinMatchTheirClosedForms) {
    // The points -1.3, 0.2 and 2.1 lie inside the registered range -3..3 and inside every
    // formula's domain: ln(x+2) sees 0.7 at the left, asin(x/3) sees 0.7 at the right, and no
    // point sits on abs(x-0.5)'s kink at 0.5 or at x^(-2)'s pole at 0.
    const struct {
        const char* formula;
        std::function<double(double)> slope;
        double at[3];
    } cases[] = {
        {"sin(x^2)", [](double x) { return 2 * x * std::cos(x * x); }, {-1.3, 0.2, 2.1}},
        {"cos(3*x)-x", [](double x) { return -3 * std::sin(3 * x) - 1; }, {-1.3, 0.2, 2.1}},
        {"tan(x/2)", [](double x) { return 0.5 / std::pow(std::cos(x / 2), 2); }, {-1.3, 0.2, 2.1}},
        {"exp(-x*x)", [](double x) { return -2 * x * std::exp(-x * x); }, {-1.3, 0.2, 2.1}},
        {"log10(x^2+1)",
         [](double x) { return 2 * x / ((x * x + 1) * std::log(10.0)); },
         {-1.3, 0.2, 2.1}},
        {"ln(x+2)", [](double x) { return 1 / (x + 2); }, {-1.3, 0.2, 2.1}},
        {"abs(x-0.5)", [](double x) { return x < 0.5 ? -1.0 : 1.0; }, {-1.3, 0.2, 2.1}},
        {"asin(x/3)", [](double x) { return 1 / std::sqrt(9 - x * x); }, {-1.3, 0.2, 2.1}},
        {"acos(x/3)", [](double x) { return -1 / std::sqrt(9 - x * x); }, {-1.3, 0.2, 2.1}},
        {"atan(2*x)", [](double x) { return 2 / (1 + 4 * x * x); }, {-1.3, 0.2, 2.1}},
        {"sinh(x)*cosh(x)", [](double x) { return std::cosh(2 * x); }, {-1.3, 0.2, 2.1}},
        {"tanh(x)", [](double x) { return 1 / std::pow(std::cosh(x), 2); }, {-1.3, 0.2, 2.1}},
        {"sqrt(x+2)", [](double x) { return 0.5 / std::sqrt(x + 2); }, {-1.3, 0.2, 2.1}},
        {"log(2,x+2)", [](double x) { return 1 / ((x + 2) * std::log(2.0)); }, {-1.3, 0.2, 2.1}},
        {"x^3/(1+x^2)",
         [](double x) {
             // Quotient rule on x³/(1+x²): (3x²·(1+x²) − x³·2x) / (1+x²)².
             return (3 * x * x * (1 + x * x) - 2 * x * x * x * x) / std::pow(1 + x * x, 2);
         },
         {-1.3, 0.2, 2.1}},
        // A power whose exponent varies: x^x = exp(x ln x); a negative base with a whole power.
        {"(x+2)^x",
         [](double x) { return std::pow(x + 2, x) * (std::log(x + 2) + x / (x + 2)); },
         {-1.3, 0.2, 2.1}},
        {"x^4-x^(-2)", [](double x) { return 4 * x * x * x + 2 / (x * x * x); }, {-1.3, 0.2, 2.1}},
    };
    for (const auto& c : cases) {
        // Emptying the global list first makes the form registered below its last element, which
        // is where it is read back.
        g_mathlist.Clear();
        char name[80] = "x";
        double lo = -3.0, hi = 3.0;
        int steps = 100;
        // The variable is named x, the range is -3..3 with 100 steps, and a successful
        // registration must return 1.
        ASSERT_EQ(FnReg_Explicit(c.formula, name, &lo, &hi, &steps), 1) << c.formula;
        MathForm* form = g_mathlist[g_mathlist.PutElementNum() - 1];
        // The derivative is taken with respect to this slot of the form's variable map, and the
        // evaluator reads x from it, so writing *cell below moves the point.
        double* cell = &form->var_array["x"];
        TreeStore store;
        CompForm* d = store.Derivative(form->the_formtop, cell);
        // A null tree means no derivative was built, which fails this case.
        ASSERT_NE(d, nullptr) << c.formula;
        const IntervalFormula balls(d, cell);
        for (double x : c.at) {
            *cell = x;
            int flag = 1;
            const double value = BinTreeFunc(d, &flag, form->var_array, g_ufunc_list, EmptyArray);
            const double want = c.slope(x);
            // The tolerance is relative above 1 and absolute below it: for atan(2*x) at 0.2 the
            // slope is 2/1.16 ≈ 1.724, giving a slack of about 1.7e-12.
            EXPECT_NEAR(value, want, 1e-12 * std::max(1.0, std::fabs(want)))
                << c.formula << " " << x;
            // The interval is the single point [x, x], so the ball should be only as wide as
            // rounding makes it.
            const IntervalValue v = balls.Evaluate(x, x, 0);
            ASSERT_TRUE(v.defined) << c.formula << " " << x;
            // Lower end at most the slope plus slack and upper end at least the slope minus slack,
            // so the true slope lies inside the ball.
            EXPECT_LE(v.lo[0], want + 1e-12 * std::max(1.0, std::fabs(want))) << c.formula;
            EXPECT_GE(v.hi[0], want - 1e-12 * std::max(1.0, std::fabs(want))) << c.formula;
        }
    }
    // Cleared again so that later tests start without this test's forms.
    g_mathlist.Clear();
}
