// Linear least squares solved exactly enough that the data, not the arithmetic, limits the
// digits: orthogonal factorisation in 50-digit arithmetic, streamed over blocks of rows,
// unweighted or with each point weighed by 1/dy² for its measurement error dy.
#pragma once

#include <vector>

struct LinearSolution {
    std::vector<double> beta;
    // Standard errors: unweighted, from rss / (points - parameters), NaN when as many points
    // as parameters leave no residual to judge by; weighted (or with errors known), the dy
    // taken as the errors: the square roots of the diagonal of (X'WX)^-1.
    std::vector<double> sd;
    // The statistics of the least-squares solution itself (not of its rounded
    // coefficients), from the basis it was solved in, in extended precision.
    double rss = 0.0;   // unweighted residual sum of squares
    double chi2 = 0.0;  // the sum of the weighted squared residuals (r/dy)²; rss unweighted
    double tss = 0.0;   // sum of squares of y about its mean (weighted: w (y - weighted mean)²)
    double r2 = 0.0;    // 1 - chi2 / tss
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

// dy, where a solver takes it: empty (every point alike), or one finite dy > 0 per point.

// Each design column holds one value per point. False when the columns do not determine
// the coefficients (dependent to the working precision). Needs as many points as columns.
bool Solve_LinearColumns(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, LinearSolution* solution,
                         const std::vector<double>& dy = {});
// The same for a Jacobian, known to double precision only: in the x87's 64 bits, whose
// rounding stays far below the columns' own, at hardware speed; false when, scaled to unit
// length, a column lies within 1e-13 of the others. errors_known: the rows are already
// divided by their dy, and the standard errors are those of unit errors.
bool Solve_JacobianColumns(const std::vector<std::vector<double>>& columns,
                           const std::vector<double>& y, LinearSolution* solution,
                           bool errors_known = false);
// y = beta0 + beta1 x + ... + beta_degree x^degree: solved in powers of x centred on and
// scaled to the points' range, then turned into powers of x, all in 50 digits.
bool Solve_Polynomial(const std::vector<double>& x, const std::vector<double>& y, int degree,
                      LinearSolution* solution, const std::vector<double>& dy = {});
// y = beta0 + beta1 ln(x), for x > 0, the logarithm taken in 50 digits.
bool Solve_Logarithmic(const std::vector<double>& x, const std::vector<double>& y,
                       LinearSolution* solution, const std::vector<double>& dy = {});
