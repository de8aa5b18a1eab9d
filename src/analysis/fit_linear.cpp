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

template <class Real>
bool Solve(std::size_t points, std::size_t p, const RowMaker<Real>& make_row,
           const std::vector<double>& y, LinearSolution* solution, double rank_tolerance) {
    using std::sqrt;
    using Matrix = ::Matrix<Real>;
    using Vector = ::Vector<Real>;
    if (p == 0 || points <= p || y.size() != points) return false;
    std::vector<Real> row(p);
    // Columns scaled to unit length, so that the rank threshold compares shapes, not units.
    std::vector<Real> norm(p, Real(0));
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
            rhs(at) = Real(y[first + k]);
        }
        const auto used = static_cast<Eigen::Index>(p + count);
        Eigen::HouseholderQR<Matrix> qr(stack.topRows(used));
        r = qr.matrixQR().topRows(size).template triangularView<Eigen::Upper>();
        Vector qtb = qr.householderQ().adjoint() * rhs.head(used);
        c = qtb.head(size);
    }
    Eigen::ColPivHouseholderQR<Matrix> pivoted(size, size);
    pivoted.setThreshold(Real(rank_tolerance));
    pivoted.compute(r);
    if (pivoted.rank() < size) return false;
    const Vector scaled_beta = pivoted.solve(c);
    const Matrix r2 =
        pivoted.matrixR().topLeftCorner(size, size).template triangularView<Eigen::Upper>();
    const Matrix r2_inverse =
        r2.template triangularView<Eigen::Upper>().solve(Matrix::Identity(size, size));

    solution->beta.assign(p, 0.0);
    for (std::size_t j = 0; j < p; ++j) {
        solution->beta[j] =
            static_cast<double>(scaled_beta(static_cast<Eigen::Index>(j)) / norm[j]);
    }
    // Residuals of the coefficients as reported (rounded to doubles), summed in 50 digits.
    Real mean(0);
    for (double v : y) mean += Real(v);
    mean /= Real(points);
    Real rss(0);
    Real tss(0);
    for (std::size_t i = 0; i < points; ++i) {
        make_row(i, row.data());
        Real fitted(0);
        for (std::size_t j = 0; j < p; ++j) fitted += row[j] * Real(solution->beta[j]);
        const Real residual = Real(y[i]) - fitted;
        rss += residual * residual;
        tss += (Real(y[i]) - mean) * (Real(y[i]) - mean);
    }
    const Real variance = rss / Real(points - p);
    solution->sd.assign(p, 0.0);
    const auto& permutation = pivoted.colsPermutation().indices();
    for (Eigen::Index i = 0; i < size; ++i) {
        const auto column = static_cast<std::size_t>(permutation(i));
        const Real diagonal = r2_inverse.row(i).squaredNorm();
        solution->sd[column] = static_cast<double>(sqrt(diagonal * variance) / norm[column]);
    }
    solution->rss = static_cast<double>(rss);
    solution->tss = static_cast<double>(tss);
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

}  // namespace

bool Solve_LinearColumns(const std::vector<std::vector<double>>& columns,
                         const std::vector<double>& y, LinearSolution* solution) {
    return Solve_Columns<Real>(columns, y, solution, 1e-40);
}

bool Solve_JacobianColumns(const std::vector<std::vector<double>>& columns,
                           const std::vector<double>& y, LinearSolution* solution) {
    return Solve_Columns<long double>(columns, y, solution, 1e-13);
}

bool Solve_Polynomial(const std::vector<double>& x, const std::vector<double>& y, int degree,
                      LinearSolution* solution) {
    if (degree < 0 || x.size() != y.size()) return false;
    const auto p = static_cast<std::size_t>(degree) + 1;
    return Solve<Real>(
        x.size(), p,
        [&](std::size_t point, Real* row) {
            const Real value(x[point]);
            row[0] = Real(1);
            for (std::size_t j = 1; j < p; ++j) row[j] = row[j - 1] * value;
        },
        y, solution, 1e-40);
}

bool Solve_Logarithmic(const std::vector<double>& x, const std::vector<double>& y,
                       LinearSolution* solution) {
    if (x.size() != y.size()) return false;
    for (double v : x) {
        if (!(v > 0.0)) return false;
    }
    return Solve<Real>(
        x.size(), 2,
        [&](std::size_t point, Real* row) {
            row[0] = Real(1);
            row[1] = log(Real(x[point]));
        },
        y, solution, 1e-40);
}
