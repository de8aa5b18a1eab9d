// Linear least squares in 50-digit arithmetic: Householder QR over blocks of rows, a
// column-pivoted QR of the stacked triangle for the rank, and the covariance from its inverse.
#include "analysis/fit_linear.h"

#include <Eigen/Dense>
#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/eigen.hpp>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>

namespace {

// 50 decimal digits hold a double's 16 plus the up to 30 that a badly conditioned
// polynomial basis (Filip's, of degree 10) loses in the factorisation.
using Real = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<50>,
                                           boost::multiprecision::et_off>;
template <class T>
using Matrix = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>;
template <class T>
using Vector = Eigen::Matrix<T, Eigen::Dynamic, 1>;

// Writes the p design values of one point.
template <class T>
using RowMaker = std::function<void(std::size_t point, T* row)>;

constexpr std::size_t BLOCK_ROWS = 512;

// A factored problem: the coefficients before rounding and (X'X)^-1, both for the columns
// as given.
template <class T>
struct Factored {
    Vector<T> beta;
    Matrix<T> inverse_gram;
    double condition = 1.0;
};

// dy: null, or each point's error; its row and value are then divided by it, so that the
// factorisation is that of W^(1/2) X with W = diag(1/dy²).
template <class T>
bool Factor(std::size_t points, std::size_t p, const RowMaker<T>& make_row,
            const std::vector<double>& y, const std::vector<double>* dy, double rank_tolerance,
            Factored<T>* out) {
    using std::abs;
    using std::sqrt;
    using Matrix = ::Matrix<T>;
    using Vector = ::Vector<T>;
    if (p == 0 || points < p || y.size() != points) return false;
    if (dy != nullptr && dy->size() != points) return false;
    std::vector<T> row(p);
    const auto weighed_row = [&](std::size_t i) {
        make_row(i, row.data());
        if (dy == nullptr) return;
        const T error((*dy)[i]);
        for (std::size_t j = 0; j < p; ++j) row[j] /= error;
    };
    // Columns scaled to unit length, so that the rank threshold compares shapes, not units.
    std::vector<T> norm(p, T(0));
    for (std::size_t i = 0; i < points; ++i) {
        weighed_row(i);
        for (std::size_t j = 0; j < p; ++j) norm[j] += row[j] * row[j];
    }
    std::vector<T> inverse_norm(p);
    for (std::size_t j = 0; j < p; ++j) {
        if (norm[j] == 0) return false;
        norm[j] = sqrt(norm[j]);
        inverse_norm[j] = T(1) / norm[j];
    }
    const auto size = static_cast<Eigen::Index>(p);
    Matrix r = Matrix::Zero(size, size);
    Vector c = Vector::Zero(size);
    Matrix stack(static_cast<Eigen::Index>(BLOCK_ROWS + p), size);
    Vector rhs(static_cast<Eigen::Index>(BLOCK_ROWS + p));
    for (std::size_t first = 0; first < points; first += BLOCK_ROWS) {
        const std::size_t count = std::min(BLOCK_ROWS, points - first);
        stack.topRows(size) = r;
        rhs.head(size) = c;
        for (std::size_t k = 0; k < count; ++k) {
            weighed_row(first + k);
            const auto at = static_cast<Eigen::Index>(p + k);
            for (std::size_t j = 0; j < p; ++j) {
                stack(at, static_cast<Eigen::Index>(j)) = row[j] * inverse_norm[j];
            }
            rhs(at) = dy == nullptr ? T(y[first + k]) : T(y[first + k]) / T((*dy)[first + k]);
        }
        const auto used = static_cast<Eigen::Index>(p + count);
        Eigen::HouseholderQR<Matrix> qr(stack.topRows(used));
        r = qr.matrixQR().topRows(size).template triangularView<Eigen::Upper>();
        Vector qtb = qr.householderQ().adjoint() * rhs.head(used);
        c = qtb.head(size);
    }
    Eigen::ColPivHouseholderQR<Matrix> pivoted(size, size);
    pivoted.setThreshold(T(rank_tolerance));
    pivoted.compute(r);
    if (pivoted.rank() < size) return false;
    const Vector scaled_beta = pivoted.solve(c);
    const Matrix r2 =
        pivoted.matrixR().topLeftCorner(size, size).template triangularView<Eigen::Upper>();
    const Matrix r2_inverse =
        r2.template triangularView<Eigen::Upper>().solve(Matrix::Identity(size, size));
    const Matrix gram = r2_inverse * r2_inverse.transpose();
    out->beta = Vector(size);
    out->inverse_gram = Matrix(size, size);
    const auto& permutation = pivoted.colsPermutation().indices();
    for (Eigen::Index i = 0; i < size; ++i) {
        const auto pi = static_cast<std::size_t>(permutation(i));
        for (Eigen::Index j = 0; j < size; ++j) {
            const auto pj = static_cast<std::size_t>(permutation(j));
            out->inverse_gram(permutation(i), permutation(j)) = gram(i, j) / (norm[pi] * norm[pj]);
        }
    }
    for (std::size_t j = 0; j < p; ++j) {
        const auto at = static_cast<Eigen::Index>(j);
        out->beta(at) = scaled_beta(at) / norm[j];
    }
    out->condition = static_cast<double>(abs(r2(0, 0)) / abs(r2(size - 1, size - 1)));
    return true;
}

// The residuals of a solution summed in T: squared, and squared over dy² when weighted.
template <class T>
struct Residuals {
    const std::vector<double>* dy = nullptr;
    T rss = T(0);
    T chi2 = T(0);
    void Add(std::size_t point, const T& residual) {
        const T square = residual * residual;
        rss += square;
        if (dy != nullptr) {
            const T error((*dy)[point]);
            chi2 += square / (error * error);
        }
    }
};

// Fills in the statistics of a solution from its residuals and (X'WX)^-1: the standard
// errors (from the residuals' variance, NaN when none is left; or with the errors known,
// from the covariance alone), rss, chi2, and tss and r2 about the (weighted) mean, all in T.
template <class T>
void Set_Statistics(const std::vector<double>& y, const Residuals<T>& residuals,
                    const Matrix<T>& covariance, bool errors_known, LinearSolution* solution) {
    using std::sqrt;
    const std::vector<double>* dy = residuals.dy;
    // w (y - centre)² summed over the points, unweighted without a multiplication by 1.
    const auto spread = [&](const T& centre) {
        T sum(0);
        for (std::size_t i = 0; i < y.size(); ++i) {
            const T d = T(y[i]) - centre;
            if (dy == nullptr) {
                sum += d * d;
            } else {
                const T error((*dy)[i]);
                sum += d * d / (error * error);
            }
        }
        return sum;
    };
    T total(0), weighted_sum(0);
    for (std::size_t i = 0; i < y.size(); ++i) {
        const T error(dy == nullptr ? 1.0 : (*dy)[i]);
        const T weight = dy == nullptr ? T(1) : T(1) / (error * error);
        total += weight;
        weighted_sum += dy == nullptr ? T(y[i]) : weight * T(y[i]);
    }
    const T tss = spread(weighted_sum / total);
    const T chi2 = dy == nullptr ? residuals.rss : residuals.chi2;
    const std::size_t p = static_cast<std::size_t>(covariance.rows());
    solution->sd.assign(p, std::numeric_limits<double>::quiet_NaN());
    if (errors_known || y.size() > p) {
        const T variance = errors_known ? T(1) : residuals.rss / T(y.size() - p);
        for (std::size_t j = 0; j < p; ++j) {
            const auto at = static_cast<Eigen::Index>(j);
            solution->sd[j] = static_cast<double>(sqrt(covariance(at, at) * variance));
        }
    }
    solution->rss = static_cast<double>(residuals.rss);
    solution->chi2 = static_cast<double>(chi2);
    solution->tss = static_cast<double>(tss);
    // Constant data: all of its (zero) variation is explained when the residuals are no
    // more than the data's rounding.
    solution->r2 = tss > 0 ? static_cast<double>(T(1) - chi2 / tss)
                           : (chi2 <= T(1e-30) * spread(T(0)) ? 1.0 : 0.0);
}

template <class T>
bool Solve(std::size_t points, std::size_t p, const RowMaker<T>& make_row,
           const std::vector<double>& y, const std::vector<double>* dy, bool errors_known,
           LinearSolution* solution, double rank_tolerance) {
    Factored<T> f;
    if (!Factor<T>(points, p, make_row, y, dy, rank_tolerance, &f)) return false;
    solution->beta.assign(p, 0.0);
    for (std::size_t j = 0; j < p; ++j) {
        solution->beta[j] = static_cast<double>(f.beta(static_cast<Eigen::Index>(j)));
    }
    // The residuals of the solution before its coefficients are rounded to doubles: those
    // of the rounded ones lose the digits that the columns' sizes cancel.
    std::vector<T> row(p);
    Residuals<T> residuals{dy};
    for (std::size_t i = 0; i < points; ++i) {
        make_row(i, row.data());
        T fitted(0);
        for (std::size_t j = 0; j < p; ++j) fitted += row[j] * f.beta(static_cast<Eigen::Index>(j));
        residuals.Add(i, T(y[i]) - fitted);
    }
    Set_Statistics(y, residuals, f.inverse_gram, errors_known || dy != nullptr, solution);
    solution->condition = f.condition;
    return true;
}

template <class Wide>
bool Solve_Columns(const std::vector<std::vector<double>>& columns, const std::vector<double>& y,
                   const std::vector<double>* dy, bool errors_known, LinearSolution* solution,
                   double rank_tolerance) {
    for (const auto& column : columns) {
        if (column.size() != y.size()) return false;
    }
    return Solve<Wide>(
        y.size(), columns.size(),
        [&](std::size_t point, Wide* row) {
            for (std::size_t j = 0; j < columns.size(); ++j) row[j] = Wide(columns[j][point]);
        },
        y, dy, errors_known, solution, rank_tolerance);
}

// The errors of a problem as the factorisation takes them: null when there are none.
const std::vector<double>* Errors_Of(const std::vector<double>& dy) {
    return dy.empty() ? nullptr : &dy;
}

// Beyond this many points a polynomial is factored in doubles and its coefficients refined
// with residuals in long double: the 50-digit factorisation pays for small badly conditioned
// sets (Filip's), and would cost seconds for every hundred thousand points.
constexpr std::size_t REFINED_ROWS = 20000;

// The centred polynomial's factorisation in doubles, its coefficients then refined by
// b += (X'WX)^-1 X'Wr with the residuals r in long double until the steps vanish. False when
// doubles cannot tell the columns apart (the 50-digit factorisation decides then).
bool Factor_Refined(const std::vector<double>& x, const std::vector<double>& y,
                    const std::vector<double>* dy, std::size_t p, double centre, double scale,
                    Factored<Real>* out, std::vector<long double>* t_of) {
    const RowMaker<double> make_row = [&](std::size_t point, double* row) {
        const double t = (x[point] - centre) / scale;
        row[0] = 1.0;
        for (std::size_t j = 1; j < p; ++j) row[j] = row[j - 1] * t;
    };
    Factored<double> f;
    if (!Factor<double>(x.size(), p, make_row, y, dy, 1e-13, &f)) return false;
    const auto size = static_cast<Eigen::Index>(p);
    Vector<long double> beta(size);
    Matrix<long double> gram(size, size);
    for (Eigen::Index i = 0; i < size; ++i) {
        beta(i) = f.beta(i);
        for (Eigen::Index j = 0; j < size; ++j) gram(i, j) = f.inverse_gram(i, j);
    }
    // Each point's t once, in long double: the residuals need every digit of it.
    std::vector<long double> t(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        t[i] = (static_cast<long double>(x[i]) - static_cast<long double>(centre)) / scale;
    }
    std::vector<long double> coefficient(p);
    std::vector<double> residual(BLOCK_ROWS);
    std::vector<double> power(BLOCK_ROWS);
    std::vector<double> narrow_t(BLOCK_ROWS);
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t j = 0; j < p; ++j) coefficient[j] = beta(static_cast<Eigen::Index>(j));
        Vector<long double> xr = Vector<long double>::Zero(size);
        for (std::size_t start = 0; start < x.size(); start += BLOCK_ROWS) {
            const std::size_t n = std::min(BLOCK_ROWS, x.size() - start);
            // The residual y - Xb cancels most digits of y: in long double by Horner.
            for (std::size_t i = 0; i < n; ++i) {
                const long double ti = t[start + i];
                long double fitted = coefficient[p - 1];
                for (std::size_t j = p - 1; j-- > 0;) fitted = fitted * ti + coefficient[j];
                long double r = static_cast<long double>(y[start + i]) - fitted;
                if (dy != nullptr) {
                    const auto error = static_cast<long double>((*dy)[start + i]);
                    r /= error * error;
                }
                residual[i] = static_cast<double>(r);
                power[i] = residual[i];
                narrow_t[i] = static_cast<double>(ti);
            }
            // X'r in doubles, by Eigen's vectorised sums: r is already small, so the rounding
            // of its products is small beside the step it gives.
            const auto count = static_cast<Eigen::Index>(n);
            Eigen::Map<Eigen::ArrayXd> powers(power.data(), count);
            const Eigen::Map<const Eigen::ArrayXd> ts(narrow_t.data(), count);
            for (std::size_t j = 0; j < p; ++j) {
                xr(static_cast<Eigen::Index>(j)) += powers.sum();
                powers *= ts;
            }
        }
        const Vector<long double> step = gram * xr;
        beta += step;
        // Settled when the step no longer moves the fitted curve (|t| <= 1) by a part of its
        // size that long double can hold: coefficients near zero keep only that much.
        if (step.cwiseAbs().maxCoeff() <= 1e-18L * beta.cwiseAbs().maxCoeff()) break;
    }
    out->beta = Vector<Real>(size);
    out->inverse_gram = Matrix<Real>(size, size);
    for (Eigen::Index i = 0; i < size; ++i) {
        out->beta(i) = Real(beta(i));
        for (Eigen::Index j = 0; j < size; ++j)
            out->inverse_gram(i, j) = Real(f.inverse_gram(i, j));
    }
    out->condition = f.condition;
    *t_of = std::move(t);
    return true;
}

}  // namespace

bool Solve_LinearColumns(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, LinearSolution* solution,
                         const std::vector<double>& dy) {
    // Many rows: long double, whose 19 digits the residuals of so many points do not need
    // more of (the 50 digits pay for small, badly conditioned sets).
    if (y.size() > REFINED_ROWS &&
        Solve_Columns<long double>(columns, y, Errors_Of(dy), false, solution, 1e-15)) {
        return true;
    }
    return Solve_Columns<Real>(columns, y, Errors_Of(dy), false, solution, 1e-40);
}

bool Solve_JacobianColumns(const std::vector<std::vector<double>>& columns,
                           const std::vector<double>& y, LinearSolution* solution,
                           bool errors_known) {
    return Solve_Columns<long double>(columns, y, nullptr, errors_known, solution, 1e-13);
}

bool Solve_Polynomial(const std::vector<double>& x, const std::vector<double>& y, int degree,
                      LinearSolution* solution, const std::vector<double>& dy) {
    if (degree < 0 || x.size() != y.size() || x.empty()) return false;
    const std::vector<double>* errors = Errors_Of(dy);
    const auto p = static_cast<std::size_t>(degree) + 1;
    double low = x[0], high = x[0];
    for (double v : x) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Halves first: the sum or difference of two large doubles may not be one.
    const double centre = low / 2 + high / 2;
    const double scale = high / 2 - low / 2;
    if (!(scale > 0.0) || !std::isfinite(scale)) return false;
    const Real real_centre(centre), real_scale(scale);
    const RowMaker<Real> make_row = [&](std::size_t point, Real* row) {
        const Real t = (Real(x[point]) - real_centre) / real_scale;
        row[0] = Real(1);
        for (std::size_t j = 1; j < p; ++j) row[j] = row[j - 1] * t;
    };
    const bool many = x.size() > REFINED_ROWS;
    Factored<Real> f;
    // Each point's t, as the refinement worked it out (the statistics read it again).
    std::vector<long double> t_of;
    if (!(many && Factor_Refined(x, y, errors, p, centre, scale, &f, &t_of)) &&
        !Factor<Real>(x.size(), p, make_row, y, errors, 1e-40, &f)) {
        return false;
    }
    solution->centre = centre;
    solution->scale = scale;
    solution->centred.assign(p, 0.0);
    for (std::size_t k = 0; k < p; ++k) {
        solution->centred[k] = static_cast<double>(f.beta(static_cast<Eigen::Index>(k)));
    }
    // Powers of x: a_j = sum over k of b_k s^-k C(k, j) (-c)^(k-j), as a matrix T so that
    // the covariance follows as T C T'.
    const auto size = static_cast<Eigen::Index>(p);
    Matrix<Real> to_powers = Matrix<Real>::Zero(size, size);
    for (Eigen::Index k = 0; k < size; ++k) {
        Real binomial(1);
        for (Eigen::Index j = 0; j <= k; ++j) {
            // C(k, j) (-c)^(k-j) / s^k
            Real term = binomial;
            for (Eigen::Index e = 0; e < k - j; ++e) term *= -real_centre;
            for (Eigen::Index e = 0; e < k; ++e) term /= real_scale;
            to_powers(j, k) = term;
            binomial = binomial * Real(k - j) / Real(j + 1);
        }
    }
    const Vector<Real> powers = to_powers * f.beta;
    const Matrix<Real> covariance = to_powers * f.inverse_gram * to_powers.transpose();
    solution->beta.assign(p, 0.0);
    for (std::size_t j = 0; j < p; ++j) {
        solution->beta[j] = static_cast<double>(powers(static_cast<Eigen::Index>(j)));
    }
    // The residuals of the solution in the centred basis it was solved in, in 50 digits (in
    // long double for many points: each residual then still has some 16 digits); and how far
    // the powers of x, evaluated in doubles, stray from the centred model as written (its
    // coefficients rounded).
    double largest_value = 0.0, largest_stray = 0.0;
    const auto stray = [&](std::size_t i, double value) {
        double horner = solution->beta[p - 1];
        for (std::size_t k = p - 1; k-- > 0;) horner = horner * x[i] + solution->beta[k];
        largest_value = std::max(largest_value, std::fabs(value));
        largest_stray = std::max(largest_stray, std::fabs(horner - value));
    };
    if (many) {
        std::vector<long double> exact(p);
        for (std::size_t k = 0; k < p; ++k) {
            exact[k] = static_cast<long double>(f.beta(static_cast<Eigen::Index>(k)));
        }
        Residuals<long double> residuals{errors};
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double t =
                i < t_of.size()
                    ? t_of[i]
                    : (static_cast<long double>(x[i]) - static_cast<long double>(centre)) / scale;
            long double fitted = solution->centred[p - 1];
            long double solved = exact[p - 1];
            for (std::size_t k = p - 1; k-- > 0;) {
                fitted = fitted * t + solution->centred[k];
                solved = solved * t + exact[k];
            }
            residuals.Add(i, static_cast<long double>(y[i]) - solved);
            stray(i, static_cast<double>(fitted));
        }
        Matrix<long double> narrow(size, size);
        for (Eigen::Index i = 0; i < size; ++i) {
            for (Eigen::Index j = 0; j < size; ++j) {
                narrow(i, j) = static_cast<long double>(covariance(i, j));
            }
        }
        Set_Statistics(y, residuals, narrow, errors != nullptr, solution);
    } else {
        std::vector<Real> row(p);
        Residuals<Real> residuals{errors};
        for (std::size_t i = 0; i < x.size(); ++i) {
            make_row(i, row.data());
            Real solved(0);
            for (std::size_t k = 0; k < p; ++k)
                solved += row[k] * f.beta(static_cast<Eigen::Index>(k));
            residuals.Add(i, Real(y[i]) - solved);
            // The model as written needs no more than long double to be compared in doubles.
            const long double t =
                (static_cast<long double>(x[i]) - static_cast<long double>(centre)) / scale;
            long double fitted = solution->centred[p - 1];
            for (std::size_t k = p - 1; k-- > 0;) fitted = fitted * t + solution->centred[k];
            stray(i, static_cast<double>(fitted));
        }
        Set_Statistics(y, residuals, covariance, errors != nullptr, solution);
    }
    solution->condition = f.condition;
    const double rms = std::sqrt(solution->rss / static_cast<double>(x.size()));
    solution->powers_hold = largest_stray <= std::max(1e-3 * rms, 1e-12 * largest_value);
    return true;
}

bool Solve_Logarithmic(const std::vector<double>& x, const std::vector<double>& y,
                       LinearSolution* solution, const std::vector<double>& dy) {
    if (x.size() != y.size()) return false;
    for (double v : x) {
        if (!(v > 0.0)) return false;
    }
    const std::vector<double>* errors = Errors_Of(dy);
    if (x.size() > REFINED_ROWS && Solve<long double>(
                                       x.size(), 2,
                                       [&](std::size_t point, long double* row) {
                                           row[0] = 1.0L;
                                           row[1] = std::log(static_cast<long double>(x[point]));
                                       },
                                       y, errors, false, solution, 1e-15)) {
        return true;
    }
    return Solve<Real>(
        x.size(), 2,
        [&](std::size_t point, Real* row) {
            row[0] = Real(1);
            row[1] = log(Real(x[point]));
        },
        y, errors, false, solution, 1e-40);
}
