// Fits a curve to a measured series: the kinds of fit a user can ask for, and the fitted
// parameters with their standard errors, the residual sum of squares, R² and the fitted
// formula as the formula list registers it.
#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "analysis/fit_model.h"

constexpr int FIT_MAX_DEGREE = 10;

struct FitKind {
    // EXP_LOG and POWER_LOG: the straight line through ln y (over x, or ln x) that
    // spreadsheets' trendlines fit; EXP and POWER are least squares in y itself.
    enum Type { POLY, EXP, POWER, LOG, MODEL, EXP_LOG, POWER_LOG };
    Type type = POLY;
    int degree = 1;       // POLY: 1 ... FIT_MAX_DEGREE
    std::string formula;  // MODEL: the formula in x, blanks removed
    // The parameters in the order they are reported: a0 ... aN, a b, or a model's names in
    // the order they first occur in its formula.
    std::vector<std::string> parameters;
};

struct FitParameter {
    std::string name;
    double value = 0.0;
    double sd = 0.0;  // standard error; NaN when undefined (no residual left to judge by)
};

struct FitResult {
    bool ok = false;
    std::string why;  // when not ok: the reason, for the user
    std::vector<FitParameter> parameters;
    // The statistics of the least-squares solution itself, to every digit the data hold.
    double rss = 0.0;  // residual sum of squares, unweighted even when the fit is weighted
    // 1 - rss / (sum of squares about the mean); weighted: 1 - chi2 / (the sum of
    // (y - weighted mean)² / dy²).
    double r2 = 0.0;
    // exp:log and power:log: rss, r2 and chi2 are those of the line through ln y, which is
    // what those fits make least.
    // Weighted by 1/dy²: chi2 is the sum of the weighted squared residuals (r/dy)², which the
    // fit makes least, and chi2_dof chi2 / (n - parameters), NaN when n is the number of
    // parameters. Unweighted: both NaN.
    bool weighted = false;
    double chi2 = NAN;
    double chi2_dof = NAN;
    std::size_t n = 0;        // points used
    std::size_t skipped = 0;  // points left out because x, y or dy has no value
    // Empty, or what the user should know of a fit made: a problem so ill-conditioned that
    // the coefficients' last digits are the data's rounding.
    std::string note;
    // The fitted curve in the formula language, every value written with 17 significant
    // digits so that it reads back to the same doubles.
    std::string formula;
    // The same curve with 6 significant digits, for the legend.
    std::string legend;
};

// "poly:N", "exp", "power", "log", "exp:log", "power:log" or "model:FORMULA". False with
// the reason in *why.
bool Parse_FitKind(const std::string& text, FitKind* kind, std::string* why);

// Least squares over the points whose x and y are both finite (a gap in a series is skipped
// and counted); as many points as parameters fit exactly, with undefined standard errors.
// start gives a model's starting values by name; a parameter not named there starts at 1.
// Linear kinds are solved exactly in extended precision (polynomials in powers of x centred
// on and scaled to the points); exp, power and model by a trust-region Levenberg-Marquardt
// on the residuals of y itself.
// dy: empty, or each point's measurement error. Each point then weighs 1/dy² (exp:log and
// power:log: the line through ln y with the errors dy/y), a point whose dy is not finite and
// positive is left out and counted, and the standard errors take dy as the errors, unscaled
// by the residuals: the square roots of the diagonal of (J'WJ)^-1.
FitResult Fit_Series(const std::vector<double>& x, const std::vector<double>& y,
                     const FitKind& kind, const std::map<std::string, double>& start,
                     const std::vector<double>& dy = {});

// The lines a fit prints: "coef NAME VALUE SD" per parameter, "rss VALUE", "r2 VALUE",
// for a weighted fit "chi2 VALUE" and "chi2/dof VALUE", then "n N", "skipped K" and
// "formula TEXT", every number in %.17g, each line ending in "\n".
std::string Fit_Report(const FitResult& result);
