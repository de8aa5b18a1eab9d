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

template <class T>
bool Factor(std::size_t points, std::size_t p, const RowMaker<T>& make_row,
            const std::vector<double>& y, double rank_tolerance, Factored<T>* out) {
    using std::abs;
    using std::sqrt;
    using Matrix = ::Matrix<T>;
    using Vector = ::Vector<T>;
    if (p == 0 || points < p || y.size() != points) return false;
    std::vector<T> row(p);
    // Columns scaled to unit length, so that the rank threshold compares shapes, not units.
    std::vector<T> norm(p, T(0));
    for (std::size_t i = 0; i < points; ++i) {
        make_row(i, row.data());
        for (std::size_t j = 0; j < p; ++j) norm[j] += row[j] * row[j];
    }
    for (std::size_t j = 0; j < p; ++j) {
        if (norm[j] == 0) return false;
        norm[j] = sqrt(norm[j]);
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
            make_row(first + k, row.data());
            const auto at = static_cast<Eigen::Index>(p + k);
            for (std::size_t j = 0; j < p; ++j) {
                stack(at, static_cast<Eigen::Index>(j)) = row[j] / norm[j];
            }
            rhs(at) = T(y[first + k]);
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

// Sum of squares of y about its mean, in T.
template <class T>
T About_Mean(const std::vector<double>& y) {
    T mean(0);
    for (double v : y) mean += T(v);
    mean /= T(y.size());
    T tss(0);
    for (double v : y) tss += (T(v) - mean) * (T(v) - mean);
    return tss;
}

// Standard errors from (X'X)^-1 and the residuals' variance; NaN when no residual is left.
template <class T>
std::vector<double> Standard_Errors(const Matrix<T>& inverse_gram, T rss, std::size_t points) {
    using std::sqrt;
    const std::size_t p = static_cast<std::size_t>(inverse_gram.rows());
    std::vector<double> sd(p, std::numeric_limits<double>::quiet_NaN());
    if (points == p) return sd;
    const T variance = rss / T(points - p);
    for (std::size_t j = 0; j < p; ++j) {
        const auto at = static_cast<Eigen::Index>(j);
        sd[j] = static_cast<double>(sqrt(inverse_gram(at, at) * variance));
    }
    return sd;
}

template <class T>
bool Solve(std::size_t points, std::size_t p, const RowMaker<T>& make_row,
           const std::vector<double>& y, LinearSolution* solution, double rank_tolerance) {
    Factored<T> f;
    if (!Factor<T>(points, p, make_row, y, rank_tolerance, &f)) return false;
    solution->beta.assign(p, 0.0);
    for (std::size_t j = 0; j < p; ++j) {
        solution->beta[j] = static_cast<double>(f.beta(static_cast<Eigen::Index>(j)));
    }
    // Residuals of the coefficients as reported (rounded to doubles), summed in T.
    std::vector<T> row(p);
    T rss(0);
    for (std::size_t i = 0; i < points; ++i) {
        make_row(i, row.data());
        T fitted(0);
        for (std::size_t j = 0; j < p; ++j) fitted += row[j] * T(solution->beta[j]);
        const T residual = T(y[i]) - fitted;
        rss += residual * residual;
    }
    solution->sd = Standard_Errors(f.inverse_gram, rss, points);
    solution->rss = static_cast<double>(rss);
    solution->tss = static_cast<double>(About_Mean<T>(y));
    solution->condition = f.condition;
    return true;
}

template <class Wide>
bool Solve_Columns(const std::vector<std::vector<double>>& columns, const std::vector<double>& y,
                   LinearSolution* solution, double rank_tolerance) {
    for (const auto& column : columns) {
        if (column.size() != y.size()) return false;
    }
    return Solve<Wide>(
        y.size(), columns.size(),
        [&](std::size_t point, Wide* row) {
            for (std::size_t j = 0; j < columns.size(); ++j) row[j] = Wide(columns[j][point]);
        },
        y, solution, rank_tolerance);
}

// Beyond this many points a polynomial is factored in doubles and its coefficients refined
// with residuals in long double: the 50-digit factorisation pays for small badly conditioned
// sets (Filip's), and would cost seconds for every hundred thousand points.
constexpr std::size_t REFINED_ROWS = 20000;

// The centred polynomial's factorisation in doubles, its coefficients then refined by
// b += (X'X)^-1 X'r with the residuals r in long double until the steps vanish. False when
// doubles cannot tell the columns apart (the 50-digit factorisation decides then).
bool Factor_Refined(const std::vector<double>& x, const std::vector<double>& y, std::size_t p,
                    double centre, double scale, Factored<Real>* out) {
    const RowMaker<double> make_row = [&](std::size_t point, double* row) {
        const double t = (x[point] - centre) / scale;
        row[0] = 1.0;
        for (std::size_t j = 1; j < p; ++j) row[j] = row[j - 1] * t;
    };
    Factored<double> f;
    if (!Factor<double>(x.size(), p, make_row, y, 1e-13, &f)) return false;
    const auto size = static_cast<Eigen::Index>(p);
    Vector<long double> beta(size);
    Matrix<long double> gram(size, size);
    for (Eigen::Index i = 0; i < size; ++i) {
        beta(i) = f.beta(i);
        for (Eigen::Index j = 0; j < size; ++j) gram(i, j) = f.inverse_gram(i, j);
    }
    std::vector<long double> row(p);
    for (int pass = 0; pass < 4; ++pass) {
        Vector<long double> xr = Vector<long double>::Zero(size);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double t =
                (static_cast<long double>(x[i]) - static_cast<long double>(centre)) / scale;
            row[0] = 1.0L;
            for (std::size_t j = 1; j < p; ++j) row[j] = row[j - 1] * t;
            long double fitted = 0.0L;
            for (std::size_t j = 0; j < p; ++j)
                fitted += row[j] * beta(static_cast<Eigen::Index>(j));
            const long double residual = static_cast<long double>(y[i]) - fitted;
            for (std::size_t j = 0; j < p; ++j)
                xr(static_cast<Eigen::Index>(j)) += row[j] * residual;
        }
        const Vector<long double> step = gram * xr;
        beta += step;
        bool settled = true;
        for (Eigen::Index j = 0; j < size; ++j) {
            settled = settled && std::fabs(step(j)) <= 1e-18L * std::fabs(beta(j));
        }
        if (settled) break;
    }
    out->beta = Vector<Real>(size);
    out->inverse_gram = Matrix<Real>(size, size);
    for (Eigen::Index i = 0; i < size; ++i) {
        out->beta(i) = Real(beta(i));
        for (Eigen::Index j = 0; j < size; ++j)
            out->inverse_gram(i, j) = Real(f.inverse_gram(i, j));
    }
    out->condition = f.condition;
    return true;
}

}  // namespace

bool Solve_LinearColumns(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, LinearSolution* solution) {
    // Many rows: long double, whose 19 digits the residuals of so many points do not need
    // more of (the 50 digits pay for small, badly conditioned sets).
    if (y.size() > REFINED_ROWS && Solve_Columns<long double>(columns, y, solution, 1e-15)) {
        return true;
    }
    return Solve_Columns<Real>(columns, y, solution, 1e-40);
}

bool Solve_JacobianColumns(const std::vector<std::vector<double>>& columns,
                           const std::vector<double>& y, LinearSolution* solution) {
    return Solve_Columns<long double>(columns, y, solution, 1e-13);
}

bool Solve_Polynomial(const std::vector<double>& x, const std::vector<double>& y, int degree,
                      LinearSolution* solution) {
    using std::abs;
    using std::sqrt;
    if (degree < 0 || x.size() != y.size() || x.empty()) return false;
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
    if (!(many && Factor_Refined(x, y, p, centre, scale, &f)) &&
        !Factor<Real>(x.size(), p, make_row, y, 1e-40, &f)) {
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
    // Residuals of the centred model as written (its coefficients rounded), in 50 digits
    // (in long double for many points: each residual then still has some 16 digits); and
    // how far the powers of x, evaluated in doubles, stray from the model.
    double largest_value = 0.0, largest_stray = 0.0;
    const auto stray = [&](std::size_t i, double value) {
        double horner = solution->beta[p - 1];
        for (std::size_t k = p - 1; k-- > 0;) horner = horner * x[i] + solution->beta[k];
        largest_value = std::max(largest_value, std::fabs(value));
        largest_stray = std::max(largest_stray, std::fabs(horner - value));
    };
    Real rss(0);
    if (many) {
        long double sum = 0.0L;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double t =
                (static_cast<long double>(x[i]) - static_cast<long double>(centre)) / scale;
            long double fitted = solution->centred[p - 1];
            for (std::size_t k = p - 1; k-- > 0;) fitted = fitted * t + solution->centred[k];
            const long double residual = static_cast<long double>(y[i]) - fitted;
            sum += residual * residual;
            stray(i, static_cast<double>(fitted));
        }
        rss = Real(sum);
        solution->tss = static_cast<double>(About_Mean<long double>(y));
    } else {
        std::vector<Real> row(p);
        for (std::size_t i = 0; i < x.size(); ++i) {
            make_row(i, row.data());
            Real fitted(0);
            for (std::size_t k = 0; k < p; ++k) fitted += row[k] * Real(solution->centred[k]);
            const Real residual = Real(y[i]) - fitted;
            rss += residual * residual;
            stray(i, static_cast<double>(fitted));
        }
        solution->tss = static_cast<double>(About_Mean<Real>(y));
    }
    solution->sd = Standard_Errors(covariance, rss, x.size());
    solution->rss = static_cast<double>(rss);
    solution->condition = f.condition;
    const double rms = std::sqrt(solution->rss / static_cast<double>(x.size()));
    solution->powers_hold = largest_stray <= std::max(1e-3 * rms, 1e-12 * largest_value);
    return true;
}

bool Solve_Logarithmic(const std::vector<double>& x, const std::vector<double>& y,
                       LinearSolution* solution) {
    if (x.size() != y.size()) return false;
    for (double v : x) {
        if (!(v > 0.0)) return false;
    }
    if (x.size() > REFINED_ROWS && Solve<long double>(
                                       x.size(), 2,
                                       [&](std::size_t point, long double* row) {
                                           row[0] = 1.0L;
                                           row[1] = std::log(static_cast<long double>(x[point]));
                                       },
                                       y, solution, 1e-15)) {
        return true;
    }
    return Solve<Real>(
        x.size(), 2,
        [&](std::size_t point, Real* row) {
            row[0] = Real(1);
            row[1] = log(Real(x[point]));
        },
        y, solution, 1e-40);
}
