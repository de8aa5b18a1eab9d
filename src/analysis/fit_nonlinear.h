// Nonlinear least squares of a formula model by GSL's trust-region methods, finished by
// Gauss-Newton steps solved in extended precision.
#pragma once

#include <string>
#include <vector>

#include "analysis/fit_model.h"

// Why a fit stopped by 中止 (or Ctrl+C) gives nothing.
inline constexpr char FIT_STOPPED_MESSAGE[] = "中止しました。曲線は当てはめていません";

struct NonlinearSolution {
    std::vector<double> beta;
    std::vector<double> sd;
    double rss = 0.0;   // unweighted
    double chi2 = 0.0;  // weighted: the sum of (r/dy)² that the fit makes least
};

// beta0: the starting values, one per model parameter. dy: empty, or each point's error
// (finite, positive): the residuals are then r/dy, and the standard errors take dy as the
// errors, unscaled. False with the reason for the user.
bool Solve_Nonlinear(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& dy, const std::vector<double>& beta0,
                     NonlinearSolution* solution, std::string* why);
