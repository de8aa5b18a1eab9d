// Linear least squares solved exactly enough that the data, not the arithmetic, limits the
// digits: orthogonal factorisation in 50-digit arithmetic, streamed over blocks of rows.
#pragma once

#include <vector>

struct LinearSolution {
    std::vector<double> beta;
    std::vector<double> sd;  // standard errors, from rss / (points - parameters); NaN when
                             // as many points as parameters leave no residual to judge by
    double rss = 0.0;        // of the residuals of the model as written, in 50 digits
    double tss = 0.0;        // sum of squares of y about its mean
    // The largest over the smallest scale of the column-scaled problem: past some 1e10 the
    // coefficients' last digits depend on the data's rounding.
    double condition = 1.0;
    // Polynomials: the coefficients of t = (x - centre) / scale, which is what the fit
    // solves in and what evaluates without cancellation far from the origin; and whether
    // beta (the coefficients of the powers of x) evaluated in doubles stays within the
    // residuals' size (or the values' last digits) at every point.
    std::vector<double> centred;
    double centre = 0.0;
    double scale = 1.0;
    bool powers_hold = true;
};

// Each design column holds one value per point. False when the columns do not determine
// the coefficients (dependent to the working precision). Needs as many points as columns.
bool Solve_LinearColumns(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, LinearSolution* solution);
// The same for a Jacobian, known to double precision only: in the x87's 64 bits, whose
// rounding stays far below the columns' own, at hardware speed; false when, scaled to unit
// length, a column lies within 1e-13 of the others.
bool Solve_JacobianColumns(const std::vector<std::vector<double>>& columns,
                           const std::vector<double>& y, LinearSolution* solution);
// y = beta0 + beta1 x + ... + beta_degree x^degree: solved in powers of x centred on and
// scaled to the points' range, then turned into powers of x, all in 50 digits.
bool Solve_Polynomial(const std::vector<double>& x, const std::vector<double>& y, int degree,
                      LinearSolution* solution);
// y = beta0 + beta1 ln(x), for x > 0, the logarithm taken in 50 digits.
bool Solve_Logarithmic(const std::vector<double>& x, const std::vector<double>& y,
                       LinearSolution* solution);
