// Fits against least-squares solutions computed independently of the program, by
// fit_references.py beside this file: the normal equations solved exactly in rationals over
// the same doubles (mpmath at 60 digits where a logarithm or a nonlinear model is involved).
// Every statistic is matched, not just the coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/curve_fit.h"
#include "formula/number_text.h"

namespace {

struct ReferenceRow {
    const char* what;
    const char* kind;
    std::vector<double> x, y, dy;
    std::map<std::string, double> start;
    std::vector<double> values, sd;
    double rss, r2, chi2, chi2_dof;  // chi2 and chi2_dof: NAN for an unweighted fit
    std::size_t n, skipped;
    double digits;  // the relative error allowed, as correct significant digits
};

void Expect_Matches(const ReferenceRow& row, const std::vector<double>& x,
                    const std::vector<double>& y) {
    SCOPED_TRACE(row.what);
    FitKind kind;
    std::string why;
    ASSERT_TRUE(Parse_FitKind(row.kind, &kind, &why)) << why;
    const FitResult fit = Fit_Series(x, y, kind, row.start, row.dy);
    ASSERT_TRUE(fit.ok) << fit.why;
    const double tolerance = std::pow(10.0, -row.digits);
    const auto near = [tolerance](double value, double truth) {
        if (std::isnan(truth)) return std::isnan(value);
        return std::fabs(value - truth) <= tolerance * std::fabs(truth) + 1e-30;
    };
    ASSERT_EQ(fit.parameters.size(), row.values.size());
    for (std::size_t k = 0; k < row.values.size(); ++k) {
        EXPECT_PRED2(near, fit.parameters[k].value, row.values[k]) << fit.parameters[k].name;
        EXPECT_PRED2(near, fit.parameters[k].sd, row.sd[k]) << "sd " << fit.parameters[k].name;
    }
    EXPECT_PRED2(near, fit.rss, row.rss);
    EXPECT_PRED2(near, fit.r2, row.r2);
    EXPECT_EQ(fit.weighted, !row.dy.empty());
    EXPECT_PRED2(near, fit.chi2, row.chi2);
    EXPECT_PRED2(near, fit.chi2_dof, row.chi2_dof);
    EXPECT_EQ(fit.n, row.n);
    EXPECT_EQ(fit.skipped, row.skipped);
    // A weighted fit's report adds its chi2 lines after r2, and only it.
    const std::string report = Fit_Report(fit);
    const std::string chi2_lines =
        Format_CText("r2 %.17g\nchi2 %.17g\nchi2/dof %.17g\nn ", fit.r2, fit.chi2, fit.chi2_dof);
    EXPECT_EQ(report.find(chi2_lines) != std::string::npos, fit.weighted) << report;
    EXPECT_EQ(report.find("chi2") != std::string::npos, fit.weighted) << report;
}

// Noise of -50 to 50 over a power of two, exact in doubles.
double Wobble(int i, double over) { return ((37 * i) % 101 - 50) / over; }

std::vector<double> Filip_Column(int column) {
    std::ifstream file("strd/Filip.dat");
    std::vector<double> values;
    std::string line;
    bool data = false;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        double v[2];
        if (data && fields >> v[0] >> v[1]) values.push_back(v[column]);
        data = data || (line.rfind("Data:", 0) == 0 && line.find(" y ") != std::string::npos);
    }
    return values;
}

// Far from the origin, or badly conditioned: rss, r2 and the standard errors hold as many
// digits as the coefficients, at least 14 (the residuals of the coefficients rounded to
// doubles would give the first two rows' rss to 9 or 10).
TEST(FitReference, HardCasesHoldEveryDigitOfTheStatistics) {
    std::vector<double> x9, y9, x12, y12;
    for (int i = 0; i < 20; ++i) {
        x9.push_back(1e9 + i / 4.0);
        y9.push_back(5e9 + (1000.0 * i - i * i / 8.0 + Wobble(i, 4096.0)) / 3.0);
    }
    for (int i = 0; i < 30; ++i) {
        x12.push_back(1e12 + i / 8.0);
        y12.push_back(3e9 - 1000.0 * i + Wobble(i, 2048.0));
    }
    const std::vector<double> filip_x = Filip_Column(1);
    const std::vector<double> filip_y = Filip_Column(0);
    ASSERT_EQ(filip_x.size(), 82u) << "strd/Filip.dat is not where the test runs";
    const ReferenceRow rows[] = {
        {"poly:2 at 1e9",
         "poly:2",
         {},
         {},
         {},
         {},
         {-6.6666804367284895e+17, 1.333334764011889e+9, -6.6666671533904007e-1},
         {3.1016773989010353e+14, 6.203354783069103e+5, 3.1016773841680677e-4},
         1.1215735919609877e-4,
         9.9999999999847485e-1,
         NAN,
         NAN,
         20,
         0,
         14},
        {"poly:1 at 1e12",
         "poly:1",
         {},
         {},
         {},
         {},
         {8.0000010968437152e+15, -7.9999980968437152e+3},
         {2.45542639044407e+9, 2.4554263904396196e-3},
         5.9283194296175257e-3,
         9.9999999999736226e-1,
         NAN,
         NAN,
         30,
         0,
         14},
        {"Filip poly:10",
         "poly:10",
         {},
         {},
         {},
         {},
         {-1.4674896142297884e+3, -2.7721795919334098e+3, -2.3163710816089189e+3,
          -1.1279739409837099e+3, -3.5447823370334694e+2, -7.5124201739375322e+1,
          -1.0875318035534194e+1, -1.062214985889462, -6.7019115459340474e-2,
          -2.4678107827547729e-3, -4.029625250804014e-5},
         {2.9808453099553685e+2, 5.5977986547494962e+2, 4.6647757212779625e+2,
          2.2720427447775122e+2, 7.164786608759271e+1, 1.5289717874740001e+1, 2.236911598160332,
          2.2162432193422733e-1, 1.4236376315472391e-2, 5.3561740888982079e-4,
          8.9663283737386799e-6},
         7.9585138217293893e-4,
         9.9672741618562016e-1,
         NAN,
         NAN,
         82,
         0,
         14},
    };
    Expect_Matches(rows[0], x9, y9);
    Expect_Matches(rows[1], x12, y12);
    Expect_Matches(rows[2], filip_x, filip_y);
}

// Each point weighs 1/dy², a point without a usable dy is left out, the standard errors
// take dy as the errors (unscaled), rss stays unweighted and r2 is the weighted one.
TEST(FitReference, WeightedFitsInEveryKindOfSolver) {
    const ReferenceRow rows[] = {
        {"poly:2, three points without a usable dy",
         "poly:2",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {1.5, 2.25, 4.5, 8.75, 15.5, 24.0, 34.5, 48.25, 1, 2, 3},
         {0.5, 0.25, 1, 2, 0.5, 0.125, 1.5, 0.75, 0, -1, NAN},
         {},
         {1.92628444441232, -8.8487229947111273e-1, 1.0612038746294937},
         {3.4483919856602336e-1, 3.0187509325791023e-1, 4.9525737955576966e-2},
         6.0923003483691502e-1,
         9.9981064580120624e-1,
         1.7470268673551724,
         3.4940537347103448e-1,
         8,
         3,
         14},
        {"poly:1 through two points",
         "poly:1",
         {1, 3},
         {2, 5},
         {0.5, 0.25},
         {},
         {0.5, 1.5},
         {7.6034531628727746e-1, 2.7950849718747371e-1},
         0.0,
         1.0,
         0.0,
         NAN,
         2,
         0,
         14},
        {"log",
         "log",
         {1, 2, 3, 4, 5, 6},
         {0.5, 1.75, 2.25, 3.0, 3.25, 3.75},
         {0.25, 0.5, 0.25, 1, 0.5, 0.25},
         {},
         {4.4769338856035869e-1, 1.7853072775213574},
         {2.2981135526355285e-1, 1.8832157773119197e-1},
         5.3969806050771612e-2,
         9.9267904903352123e-1,
         6.6280293793883679e-1,
         1.657007344847092e-1,
         6,
         0,
         14},
        {"exp:log, the errors dy/y",
         "exp:log",
         {0, 1, 2, 3, 4},
         {2, 1.25, 0.75, 0.5, 0.25},
         {0.1, 0.05, 0.05, 0.025, 0.025},
         {},
         {2.0236851592797587, -4.8504804024660663e-1},
         {7.7266542641120695e-2, 1.9476970793090363e-2},
         2.6721350681416646e-2,
         9.9397393841361396e-1,
         3.7599775406477664,
         1.2533258468825888,
         5,
         0,
         14},
        // A model evaluated in doubles: its sums of squares are summed in doubles too.
        {"model:a*exp(-b*x)+c",
         "model:a*exp(-b*x)+c",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {2.5, 1.71, 1.24, 0.98, 0.76, 0.66, 0.58, 0.56, 0.52, 0.51},
         {0.05, 0.04, 0.04, 0.03, 0.03, 0.02, 0.02, 0.02, 0.01, 0.01},
         {{"a", 2.0}, {"b", 0.7}, {"c", 0.5}},
         {2.0133358572800722, 4.8387648717274666e-1, 4.8128764463175021e-1},
         {4.2513078578404787e-2, 1.7742116406569724e-2, 9.6507324148087458e-3},
         1.3704408238762934e-3,
         9.9931289291375778e-1,
         1.9237911188953742,
         2.7482730269933918e-1,
         10,
         0,
         11},
    };
    for (const ReferenceRow& row : rows) Expect_Matches(row, row.x, row.y);
}

}  // namespace
