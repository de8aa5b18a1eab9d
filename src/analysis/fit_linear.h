// Linear least squares solved exactly enough that the data, not the arithmetic, limits the
// digits: orthogonal factorisation in 50-digit arithmetic, streamed over blocks of rows.
#pragma once

#include <vector>

struct LinearSolution {
    std::vector<double> beta;
    std::vector<double> sd;  // standard errors, from rss / (points - parameters)
    double rss = 0.0;        // of the residuals of beta rounded to doubles
    double tss = 0.0;        // sum of squares of y about its mean
};

// Each design column holds one value per point. False when the columns do not determine
// the coefficients (dependent to the working precision). Needs more points than columns.
bool Solve_LinearColumns(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, LinearSolution* solution);
// The same for a Jacobian, known to double precision only: in the x87's 64 bits, whose
// rounding stays far below the columns' own, at hardware speed; false when, scaled to unit
// length, a column lies within 1e-13 of the others.
bool Solve_JacobianColumns(const std::vector<std::vector<double>>& columns,
                           const std::vector<double>& y, LinearSolution* solution);
// y = beta0 + beta1 x + ... + beta_degree x^degree, the powers formed in 50 digits.
bool Solve_Polynomial(const std::vector<double>& x, const std::vector<double>& y, int degree,
                      LinearSolution* solution);
// y = beta0 + beta1 ln(x), for x > 0, the logarithm taken in 50 digits.
bool Solve_Logarithmic(const std::vector<double>& x, const std::vector<double>& y,
                       LinearSolution* solution);
