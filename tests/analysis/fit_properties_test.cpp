// Properties of the curve fits: exact data gives back the parameters it was made from, the
// fitted formula text evaluates to the fitted curve, every number written reads back to the
// same double, and every fit that cannot be made says why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#include "analysis/curve_fit.h"
#include "analysis/fit_model.h"
#include "analysis/fit_nonlinear.h"
#include "analysis/work_control.h"

namespace {

// The value of a formula that names no variable but x.
double Evaluate(const std::string& text, double x) {
    // EXPECT is used rather than ASSERT, because gtest's fatal assertions need a function that
    // returns void; a formula with parameters fails here, and Value is then given no parameter
    // array.
    FitModel model;
    std::string why;
    EXPECT_TRUE(model.Load(text, &why)) << text << ": " << why;
    EXPECT_TRUE(model.Parameters().empty()) << text;
    return model.Value(x, nullptr);
}

// The raw bit pattern, so that comparisons tell -0.0 from +0.0 and demand the exact same double
// rather than one that merely compares equal.
uint64_t Bits(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A fixed seed gives 20000 repeatable random bit patterns read as doubles, so subnormals, extreme
// exponents and both signs all occur; infinities and NaNs are skipped.
TEST(FitText, EveryFiniteDoubleIsWrittenAsTheLanguageReadsItBack) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = Fit_NumberText(v);
        // A zero of either sign is expected to read back as +0.0, since v == 0.0 also holds for
        // -0.0.
        ASSERT_EQ(Bits(Evaluate(text, 0.0)), Bits(v == 0.0 ? 0.0 : v)) << text;
    }
}

// The coefficients run constant first (c[0] = a0); the loop folds from the top one down. For c =
// {1, 2, 3} at x = 2: v = 3, then 2 + 2·3 = 8, then 1 + 2·8 = 17. c must not be empty.
double Horner(const std::vector<FitParameter>& c, double x) {
    double v = c.back().value;
    for (std::size_t k = c.size() - 1; k-- > 0;) v = c[k].value + x * v;
    return v;
}

// Noisy data, so that every coefficient is a long fraction of either sign.
TEST(FitText, TheFittedFormulaEvaluatesToTheFittedCurveExactly) {
    // y is 3·e^(−0.4x) − 1 plus Gaussian noise of sd 0.3 with a fixed seed, at 40 points x = 0.25
    // … 4.15.
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 40; ++i) {
        x.push_back(0.25 + 0.1 * i);
        y.push_back(3.0 * std::exp(-0.4 * x.back()) - 1.0 + noise(random));
    }
    const struct {
        const char* kind;
        const char* model;  // the curve, parameters by name; none for a polynomial
        // Starting values by parameter name; only the k·exp(−x/T)+c model gives one, T = 2.0.
        std::map<std::string, double> start;
    } rows[] = {
        {"poly:1", nullptr, {}},
        {"poly:4", nullptr, {}},
        {"poly:10", nullptr, {}},
        {"exp", "a*exp(b*x)", {}},
        {"power", "a*x^b", {}},
        {"log", "a+b*ln(x)", {}},
        {"model:k*exp(-x/T)+c", "k*exp(-x/T)+c", {{"T", 2.0}}},
        {"model:-a*x+sinh(b)", "-a*x+sinh(b)", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind(row.kind, &kind, &why)) << why;
        const FitResult fit = Fit_Series(x, y, kind, row.start);
        ASSERT_TRUE(fit.ok) << fit.why;
        FitModel curve;
        std::vector<double> values;
        // The model is loaded again, and its fitted values are gathered by name in the order
        // curve.Parameters() lists them, because Value takes them as an array in that order.
        if (row.model != nullptr) {
            ASSERT_TRUE(curve.Load(row.model, &why)) << why;
            for (const auto& name : curve.Parameters()) {
                for (const auto& parameter : fit.parameters) {
                    if (parameter.name == name) values.push_back(parameter.value);
                }
            }
        }
        for (double at : x) {
            // Polynomials are checked with Horner, which assumes fit.parameters holds a0 … an in
            // that order.
            const double expected =
                row.model != nullptr ? curve.Value(at, values.data()) : Horner(fit.parameters, at);
            // The registered formula text must give the very same bits as the fitted curve at
            // every data point, not just a close value.
            ASSERT_EQ(Bits(Evaluate(fit.formula, at)), Bits(expected)) << fit.formula;
        }
    }
}

// A quadratic through five points with awkward fractions; the report is read back word by word.
TEST(FitText, TheReportReadsBackToTheSameNumbers) {
    const FitResult fit = [] {
        FitKind kind;
        std::string why;
        Parse_FitKind("poly:2", &kind, &why);
        return Fit_Series({0.1, 0.7, 1.3, 2.9, 3.3}, {1.0 / 3, 2.0 / 7, -5.0, 1e-5, 7.0}, kind, {});
    }();
    ASSERT_TRUE(fit.ok) << fit.why;
    std::istringstream lines(Fit_Report(fit));
    std::string word;
    std::string name;
    std::string value;
    std::string sd;
    // Each parameter line is "coef", its name, its value and its sd, and strtod of each number
    // must give the fitted double exactly.
    for (const auto& parameter : fit.parameters) {
        lines >> word >> name >> value >> sd;
        EXPECT_EQ(word, "coef");
        EXPECT_EQ(name, parameter.name);
        EXPECT_EQ(std::strtod(value.c_str(), nullptr), parameter.value);
        EXPECT_EQ(std::strtod(sd.c_str(), nullptr), parameter.sd);
    }
    lines >> word >> value;
    // std::to_string(bool) gives "1" or "0", so "rss1" checks both the label and that the printed
    // number reads back exactly.
    EXPECT_EQ(word + std::to_string(std::strtod(value.c_str(), nullptr) == fit.rss), "rss1");
    lines >> word >> value;
    EXPECT_EQ(word + std::to_string(std::strtod(value.c_str(), nullptr) == fit.r2), "r21");
    lines >> word >> value;
    EXPECT_EQ(word + value, "n5");
    lines >> word >> value;
    EXPECT_EQ(word + value, "skipped0");
    lines >> word >> value;
    // The formula is read as a single word, so this passes only when the report writes it without
    // spaces.
    EXPECT_EQ(word + value, "formula" + fit.formula);
}

// truth holds the parameters by name, curve is built from them to make the data, and start holds
// optional starting values.
struct ExactRow {
    const char* kind;
    std::map<std::string, double> truth;
    std::function<double(double)> curve;  // made from the truth
    std::map<std::string, double> start;
};

TEST(FitExact, DataOnACurveGivesBackItsParameters) {
    const ExactRow rows[] = {
        {"poly:1", {{"a0", -2.5}, {"a1", 0.75}}, [](double x) { return -2.5 + 0.75 * x; }, {}},
        {"poly:3",
         {{"a0", 1.0}, {"a1", -3.0}, {"a2", 0.5}, {"a3", 0.125}},
         [](double x) { return 1.0 - 3.0 * x + 0.5 * x * x + 0.125 * x * x * x; },
         {}},
        {"exp", {{"a", 4.0}, {"b", -0.3}}, [](double x) { return 4.0 * std::exp(-0.3 * x); }, {}},
        {"exp", {{"a", -2.0}, {"b", 0.2}}, [](double x) { return -2.0 * std::exp(0.2 * x); }, {}},
        {"power", {{"a", 1.5}, {"b", 2.5}}, [](double x) { return 1.5 * std::pow(x, 2.5); }, {}},
        {"log", {{"a", -1.0}, {"b", 3.0}}, [](double x) { return -1.0 + 3.0 * std::log(x); }, {}},
        {"exp:log",
         {{"a", 4.0}, {"b", -0.3}},
         [](double x) { return 4.0 * std::exp(-0.3 * x); },
         {}},
        {"power:log",
         {{"a", 1.5}, {"b", 2.5}},
         [](double x) { return 1.5 * std::pow(x, 2.5); },
         {}},
        {"model:a*sin(w*x+f)",
         {{"a", 2.0}, {"w", 1.3}, {"f", 0.4}},
         [](double x) { return 2.0 * std::sin(1.3 * x + 0.4); },
         {{"w", 1.2}}},
        {"model:sigma[k(1,3),a^k*x^k]/b",
         {{"a", 0.5}, {"b", 2.0}},
         [](double x) { return (0.5 * x + 0.25 * x * x + 0.125 * x * x * x) / 2.0; },
         {}},
    };
    std::vector<double> x;
    // 30 points x = 0.2 … 6.0, all positive, so the power and log models are defined at each of
    // them.
    for (int i = 1; i <= 30; ++i) x.push_back(0.2 * i);
    for (const ExactRow& row : rows) {
        SCOPED_TRACE(row.kind);
        std::vector<double> y;
        y.reserve(x.size());
        for (double at : x) y.push_back(row.curve(at));
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind(row.kind, &kind, &why)) << why;
        const FitResult fit = Fit_Series(x, y, kind, row.start);
        ASSERT_TRUE(fit.ok) << fit.why;
        ASSERT_EQ(fit.parameters.size(), row.truth.size());
        for (const auto& parameter : fit.parameters) {
            // at() throws if the fit names a parameter that truth lacks, and that fails the test.
            const double truth = row.truth.at(parameter.name);
            EXPECT_NEAR(parameter.value, truth, 1e-9 * std::fabs(truth)) << parameter.name;
            // Exact data leaves essentially no residual, so each standard error must be within
            // 1e-9 of the parameter's size.
            EXPECT_LE(parameter.sd, 1e-9 * std::fabs(truth)) << parameter.name;
        }
        EXPECT_NEAR(fit.r2, 1.0, 1e-12);
    }
}

// The block walk gives each point's value and derivatives bit for bit, at the ends of a
// block (255, 256, 257 points) and where the model has no value.
TEST(FitBlock, BlockEqualsPoint) {
    // Parameter values are given in the order Parameters() lists them; only their count is
    // checked.
    const struct {
        const char* formula;
        std::vector<double> parameters;
    } rows[] = {
        {"a*exp(-b*x)+c", {2.0, 0.7, 0.5}},
        {"a*x^b", {1.5, -2.5}},                        // the closed form
        {"(x-a)^b/c", {0.3, 2.0, -3.0}},               // a whole power of a negative base
        {"a*sqrt(x-b)+log(c,x+2)", {1.0, 0.25, 3.0}},  // no value below b
        {"sin(a*x)/(x-b)", {1.3, 0.5}},                // a pole at a sample
        {"a^x+tanh(b*x)*x^2", {-2.0, 0.4}},            // a negative base to powers of x
        {"a*(1/exp(800*x))+b", {2.0, 0.5}},            // a part free of the parameters overflows
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        FitModel model;
        std::string why;
        ASSERT_TRUE(model.Load(row.formula, &why)) << why;
        const std::size_t p = row.parameters.size();
        ASSERT_EQ(model.Parameters().size(), p);
        // The counts straddle 256 (255, 256, 257) and include one point and several blocks. With x
        // = −1 + 0.5i, sqrt(x−0.25) has no value at −1, −0.5 and 0, and sin(1.3x)/(x−0.5) has its
        // pole at i = 3.
        for (std::size_t count : {1u, 255u, 256u, 257u, 600u}) {
            std::vector<double> x(count);
            for (std::size_t i = 0; i < count; ++i) x[i] = -1.0 + 0.5 * static_cast<double>(i);
            std::vector<double> values(count);
            std::vector<double> jacobian(count * p);
            model.Values(x.data(), count, row.parameters.data(), values.data());
            bool all_finite = true;
            for (std::size_t i = 0; i < count; ++i) {
                const double one = model.Value(x[i], row.parameters.data());
                // NaN payloads may differ, so two NaNs count as a match even when their bits do
                // not.
                ASSERT_TRUE(Bits(one) == Bits(values[i]) ||
                            (std::isnan(one) && std::isnan(values[i])))
                    << "x = " << x[i] << ": " << one << " / " << values[i];
                double value = 0.0;
                double gradient[FIT_MAX_PARAMETERS] = {};
                // The call comes before && so that Gradient runs at every point, even after a
                // failure; the flag records whether every point succeeded.
                all_finite =
                    model.Gradient(x[i], row.parameters.data(), &value, gradient) && all_finite;
            }
            // The block form must report failure exactly when some point fails. It overwrites
            // values, and its Jacobian is parameter-major: d/d(parameter k) at point i is
            // jacobian[k*count + i].
            const bool block_finite = model.Gradients(x.data(), count, row.parameters.data(),
                                                      values.data(), jacobian.data());
            ASSERT_EQ(block_finite, all_finite) << count << " points";
            // When a point fails, the block's values and derivatives are not compared.
            if (!all_finite) continue;
            for (std::size_t i = 0; i < count; ++i) {
                double value = 0.0;
                double gradient[FIT_MAX_PARAMETERS] = {};
                ASSERT_TRUE(model.Gradient(x[i], row.parameters.data(), &value, gradient));
                EXPECT_EQ(Bits(value), Bits(values[i])) << "x = " << x[i];
                for (std::size_t k = 0; k < p; ++k) {
                    EXPECT_EQ(Bits(gradient[k]), Bits(jacobian[k * count + i]))
                        << "x = " << x[i] << ", d/d" << model.Parameters()[k];
                }
            }
        }
    }
}

// Many points take another search and other arithmetic than a few: the same points each
// given twice cross from one to the other, and must give the same minimum, twice the rss
// and standard errors scaled by sqrt((n - p) / (2n - p)); weighted, twice the chi2 and
// standard errors scaled by sqrt(1/2), the errors being known.
TEST(FitBlock, ManyPointsFindTheMinimumOfFew) {
    // weighted defaults to false; rows that set it also supply per-point errors dy.
    const struct {
        const char* kind;
        std::function<double(double)> curve;
        std::map<std::string, double> start;
        bool weighted = false;
    } rows[] = {
        {"exp", [](double x) { return 2.0 * std::exp(-0.7 * x); }, {}},
        {"power", [](double x) { return 1.5 * std::pow(x, 0.8); }, {}},
        {"model:a*exp(-b*x)+c", [](double x) { return 2.0 * std::exp(-0.7 * x) + 0.5; }, {}},
        {"model:a*sin(w*x+f)",
         [](double x) { return 2.0 * std::sin(1.3 * x + 0.4); },
         {{"a", 1.0}, {"w", 1.25}, {"f", 0.0}}},
        {"poly:3", [](double x) { return 1.0 - 2.0 * x + 0.5 * x * x * x; }, {}, true},
        {"exp", [](double x) { return 2.0 * std::exp(-0.7 * x); }, {}, true},
        {"model:a*exp(-b*x)+c", [](double x) { return 2.0 * std::exp(-0.7 * x) + 0.5; }, {}, true},
    };
    constexpr int FEW = 12000;  // twice this is past the many-point search's threshold
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        std::vector<double> x, y, dy;
        // x spans 0.1 to about 10.1, and the noise 1e-2·sin(37i) is deterministic; dy cycles
        // through 1e-2 × {1, 1.25, 1.5, 1.75, 2}.
        for (int i = 0; i < FEW; ++i) {
            x.push_back(0.1 + 10.0 * i / FEW);
            y.push_back(row.curve(x.back()) + 1e-2 * std::sin(37.0 * i));
            if (row.weighted) dy.push_back(1e-2 * (1 + (i % 5) / 4.0));
        }
        // Every point appears twice; for unweighted rows dy is empty and stays so.
        std::vector<double> x2 = x, y2 = y, dy2 = dy;
        x2.insert(x2.end(), x.begin(), x.end());
        y2.insert(y2.end(), y.begin(), y.end());
        dy2.insert(dy2.end(), dy.begin(), dy.end());
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind(row.kind, &kind, &why)) << why;
        const FitResult few = Fit_Series(x, y, kind, row.start, dy);
        const FitResult many = Fit_Series(x2, y2, kind, row.start, dy2);
        ASSERT_TRUE(few.ok) << few.why;
        ASSERT_TRUE(many.ok) << many.why;
        // Each residual is counted twice at the same minimum, so the sum of squares exactly
        // doubles.
        EXPECT_NEAR(many.rss, 2.0 * few.rss, 1e-10 * few.rss);
        if (row.weighted) {
            EXPECT_NEAR(many.chi2, 2.0 * few.chi2, 1e-10 * few.chi2);
        }
        const double p = static_cast<double>(few.parameters.size());
        // Unweighted: σ² goes from rss/(n−p) to 2rss/(2n−p) while JᵀJ doubles, so the variance
        // ratio is (n−p)/(2n−p); with p = 3 that is sqrt(11997/23997) ≈ 0.7071. Weighted: the
        // known errors fix σ, so only JᵀWJ doubles, giving sqrt(1/2).
        const double sd_ratio =
            row.weighted ? std::sqrt(0.5) : std::sqrt((FEW - p) / (2.0 * FEW - p));
        for (std::size_t k = 0; k < few.parameters.size(); ++k) {
            const FitParameter& a = few.parameters[k];
            const FitParameter& b = many.parameters[k];
            // Values are compared on the scale of their own uncertainty, 1e-9 of the few-point sd.
            EXPECT_NEAR(b.value, a.value, 1e-9 * a.sd) << a.name;
            EXPECT_NEAR(b.sd, a.sd * sd_ratio, 1e-8 * a.sd) << a.name;
        }
    }
}

// A cubic in x - 10^6 with noise, over x = 10^6 + i * step: the statistics agree with an
// 80-digit solution of the same doubles (mpmath, normal equations) to 1e-8, for a few points
// (solved in 50 digits) and for many (in doubles, refined in long double); the registered
// curve is the fitted one, not the powers' rounding; gaps are counted.
TEST(FitFar, StatisticsHoldFarFromTheOrigin) {
    // References in powers of x: 0.25·(x−10⁶)³ alone adds −0.25·10¹⁸ to a0, 0.75·10¹² to a1,
    // −0.75·10⁶ to a2 and 0.25 to a3, which is why the coefficients are so large.
    const struct {
        int points;
        double step;
        double rss, r2, value[4], sd[4];
    } rows[] = {
        {200,
         1.0 / 100,
         0.0068246940563087606739,
         0.99997173595663355976,
         {-251515106597620011.48, 754544815163.10339136, -754544.3105353507761,
          0.25151460196986739722},
         {2760354710924920.7203, 8281055893.126869357, 8281.0476534857554297,
          0.0027603464712838067918}},
        {30000,
         1.0 / 10000,
         1.0200277765496695323,
         0.99999316365000698833,
         {-250001502911967059.62, 750004008726.51808743, -750003.50871913500141,
          0.2500010029045839746},
         {65982825439571.294476, 197948179.40648852271, 197.94788249463216349,
          0.000065982528527714935155}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.points);
        std::vector<double> x, y;
        for (int i = 0; i < row.points; ++i) {
            const double d = i * row.step;
            // The noise term runs from −1 to about 1, by a fixed pattern over i, scaled by 0.01.
            const double noise = ((i * 37) % 101) / 50.0 - 1.0;
            x.push_back(1e6 + d);
            y.push_back(1.0 + 2.0 * d - 0.5 * d * d + 0.25 * d * d * d + 0.01 * noise);
        }
        // A point with NaN x is added, so the fit must skip exactly one point and count n as the
        // rest.
        x.push_back(NAN);
        y.push_back(1.0);
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind("poly:3", &kind, &why));
        const FitResult fit = Fit_Series(x, y, kind, {});
        ASSERT_TRUE(fit.ok) << fit.why;
        // Every statistic must match its reference to a relative 1e-8.
        const auto near = [](double value, double truth) {
            return std::fabs(value - truth) <= 1e-8 * std::fabs(truth);
        };
        EXPECT_PRED2(near, fit.rss, row.rss);
        EXPECT_PRED2(near, fit.r2, row.r2);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_PRED2(near, fit.parameters[k].value, row.value[k]) << k;
            EXPECT_PRED2(near, fit.parameters[k].sd, row.sd[k]) << k;
        }
        EXPECT_EQ(fit.note, "");  // far from the origin, but well conditioned in t
        EXPECT_EQ(fit.n, static_cast<size_t>(row.points));
        EXPECT_EQ(fit.skipped, 1u);
        // The registered formula stays within the noise of the data it was fitted to.
        for (int i = 0; i < row.points; i += 97)
            EXPECT_NEAR(Evaluate(fit.formula, x[i]), y[i], 0.011);
    }
}

// Two clusters of three points 10^-7 wide under a quartic: the fit is made, and says that its
// coefficients' last digits are the data's rounding.
TEST(FitFar, AnIllConditionedFitSaysSo) {
    FitKind kind;
    std::string why;
    ASSERT_TRUE(Parse_FitKind("poly:4", &kind, &why));
    const FitResult fit =
        Fit_Series({0, 1e-7, 2e-7, 1, 1.0000001, 1.0000002}, {1, 2, 1.5, 3, 2.5, 4}, kind, {});
    ASSERT_TRUE(fit.ok) << fit.why;
    EXPECT_NE(fit.note.find("条件の悪い問題です"), std::string::npos) << fit.note;
}

// As many points as parameters: the curve through them, nothing left to judge errors by.
TEST(FitFar, AsManyPointsAsParametersFitExactly) {
    FitKind kind;
    std::string why;
    ASSERT_TRUE(Parse_FitKind("poly:2", &kind, &why));
    // y = x² through three points gives a2 = 1 and a residual near zero; with n = p there are no
    // degrees of freedom left, so every sd is NaN.
    const FitResult fit = Fit_Series({1, 2, 4}, {1, 4, 16}, kind, {});
    ASSERT_TRUE(fit.ok) << fit.why;
    EXPECT_NEAR(fit.rss, 0.0, 1e-28);
    for (const auto& parameter : fit.parameters) EXPECT_TRUE(std::isnan(parameter.sd));
    EXPECT_NEAR(fit.parameters[2].value, 1.0, 1e-14);
}

struct FailureRow {
    const char* what;
    std::vector<double> x;
    std::vector<double> y;
    const char* kind;
    std::map<std::string, double> start;
};

TEST(FitFailure, AFitThatCannotBeMadeSaysWhyAndGivesNothing) {
    // Examples: poly:3 has four parameters but only three points; in the gaps row, NaN x and
    // infinite y drop two of the four points, leaving two for three parameters; two distinct x
    // values cannot fix a parabola; squaring y values near 5e301 passes the largest double.
    const FailureRow rows[] = {
        {"fewer points than parameters", {1, 2, 3}, {1, 4, 9}, "poly:3", {}},
        {"gaps leave too few points", {1, 2, NAN, 4}, {1, INFINITY, 9, 16}, "poly:2", {}},
        {"ln y of y = 0", {1, 2, 3}, {1, 0, 3}, "exp:log", {}},
        {"two x values for a parabola", {1, 1, 1, 2, 2, 2}, {1, 2, 3, 4, 5, 6}, "poly:2", {}},
        {"power at x = 0", {0, 1, 2, 3}, {0, 1, 4, 9}, "power", {}},
        {"log at negative x", {-1, 1, 2, 3}, {0, 1, 4, 9}, "log", {}},
        {"no value at the start", {2, 3, 4, 5}, {1, 2, 3, 4}, "model:a*ln(b-x)", {}},
        {"a start for no parameter", {1, 2, 3, 4}, {1, 2, 3, 4}, "model:a*x", {{"c", 1.0}}},
        {"parameters only as a product", {1, 2, 3, 4}, {2, 4, 6, 8}, "model:a*b*x", {}},
        {"no value anywhere near", {1, 2, 3, 4}, {1, 2, 3, 4}, "model:sqrt(-a*a-1)*x", {}},
        {"squares past the largest double",
         {1, 2, 3, 4, 5, 6, 7},
         {1e300, 4e300, 9e300, 1.6e301, 2.5e301, 3.6e301, 4.9e301},
         "poly:2",
         {}},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.what);
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind(row.kind, &kind, &why)) << why;
        const FitResult fit = Fit_Series(row.x, row.y, kind, row.start);
        EXPECT_FALSE(fit.ok);
        EXPECT_FALSE(fit.why.empty());
        // A failed fit must leave no parameters as well as give a reason.
        EXPECT_TRUE(fit.parameters.empty());
    }
}

// A nonlinear fit told to stop (中止, Ctrl+C) gives nothing, and says why, few points or many.
TEST(FitFailure, AStoppedFitGivesNothing) {
    // 30 points take the few-point path and 30000 pass the 24000 threshold of the many-point one,
    // so both paths are checked for stopping.
    for (int points : {30, 30000}) {
        std::vector<double> x, y;
        for (int i = 0; i < points; ++i) {
            x.push_back(0.1 + 10.0 * i / points);
            y.push_back(2.0 * std::exp(-0.7 * x.back()) + 0.5 + 1e-3 * std::sin(37.0 * i));
        }
        FitKind kind;
        std::string why;
        ASSERT_TRUE(Parse_FitKind("model:a*exp(-b*x)+c", &kind, &why)) << why;
        WorkControl control;
        control.stop = true;
        // The stop flag is set before the fit and the scope lasts through it, so the fit sees the
        // stop on its first check.
        const WorkScope scope(&control);
        const FitResult fit = Fit_Series(x, y, kind, {});
        EXPECT_FALSE(fit.ok) << points;
        EXPECT_EQ(fit.why, FIT_STOPPED_MESSAGE) << points;
    }
}

// An accepted kind gives its parameter names in order; a rejected one must give a reason.
TEST(FitKindText, KindsAndTheirParameters) {
    const struct {
        const char* text;
        bool ok;
        std::vector<std::string> parameters;
    } rows[] = {
        {"poly:1", true, {"a0", "a1"}},
        {"poly:10", true, {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"}},
        {"exp", true, {"a", "b"}},
        {"power", true, {"a", "b"}},
        {"log", true, {"a", "b"}},
        {"exp:log", true, {"a", "b"}},
        {"power:log", true, {"a", "b"}},
        {"log:log", false, {}},
        {"model: k * exp(-x/T) + c + k", true, {"k", "T", "c"}},
        {"model:sigma[n(1,3),c*n*x]", true, {"c"}},
        {"poly:0", false, {}},
        {"poly:11", false, {}},
        {"poly:", false, {}},
        {"poly:2.5", false, {}},
        {"poly:+2", false, {}},
        {"Poly:2", false, {}},
        {"spline", false, {}},
        {"model:", false, {}},
        {"model:x+", false, {}},
        {"model:x^2+1", false, {}},
        {"model:a+b+c+d+e+f+g+h+i+j+k*x", false, {}},
        {"model:a*exp(b)", false, {}},  // no x: a number, no curve
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        FitKind kind;
        std::string why;
        EXPECT_EQ(Parse_FitKind(row.text, &kind, &why), row.ok);
        if (row.ok) {
            EXPECT_EQ(kind.parameters, row.parameters);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
