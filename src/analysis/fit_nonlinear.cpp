// Nonlinear least squares: several trust-region strategies of GSL from the user's start,
// the lowest residual taken, then Gauss-Newton steps in extended precision until the step
// no longer shrinks the residual; the standard errors come from that last linearisation.
#include "analysis/fit_nonlinear.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "analysis/fit_linear.h"
#include "analysis/work_control.h"
#include "formula/number_text.h"

namespace {

// A residual where the model has no value: large enough that a step there is rejected,
// small enough that the sum of squares stays finite.
constexpr double FAILED_RESIDUAL = 1e100;
constexpr std::size_t MAX_ITERATIONS = 3000;
constexpr int POLISH_STEPS = 30;

struct WorkspaceFree {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
using Workspace = std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceFree>;

struct Problem {
    FitModel* model;
    const std::vector<double>* x;
    const std::vector<double>* y;
    const std::vector<double>* dy;  // null: unweighted
    std::size_t p;
};

// A residual or a Jacobian's row as weighted least squares sees it: divided by the point's
// error, when it has one.
double Weighed(double v, const std::vector<double>* dy, std::size_t i) {
    return dy == nullptr ? v : v / (*dy)[i];
}

std::array<double, FIT_MAX_PARAMETERS> Copy_Parameters(const gsl_vector* b, std::size_t p) {
    std::array<double, FIT_MAX_PARAMETERS> out{};
    for (std::size_t k = 0; k < p; ++k) out[k] = gsl_vector_get(b, k);
    return out;
}

int Residuals(const gsl_vector* b, void* data, gsl_vector* f) {
    if (Work_Stopped()) return GSL_EBADFUNC;  // ends the driver at once
    const auto& problem = *static_cast<Problem*>(data);
    const auto beta = Copy_Parameters(b, problem.p);
    for (std::size_t i = 0; i < problem.x->size(); ++i) {
        if ((i & 4095) == 4095 && Work_Stopped()) return GSL_EBADFUNC;
        const double r = Weighed(
            problem.model->Value((*problem.x)[i], beta.data()) - (*problem.y)[i], problem.dy, i);
        gsl_vector_set(f, i, std::isfinite(r) ? r : FAILED_RESIDUAL);
    }
    return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* b, void* data, gsl_matrix* jacobian) {
    if (Work_Stopped()) return GSL_EBADFUNC;
    const auto& problem = *static_cast<Problem*>(data);
    const auto beta = Copy_Parameters(b, problem.p);
    std::array<double, FIT_MAX_PARAMETERS> gradient{};
    for (std::size_t i = 0; i < problem.x->size(); ++i) {
        if ((i & 4095) == 4095 && Work_Stopped()) return GSL_EBADFUNC;
        double value = 0.0;
        if (!problem.model->Gradient((*problem.x)[i], beta.data(), &value, gradient.data())) {
            return GSL_EDOM;
        }
        for (std::size_t k = 0; k < problem.p; ++k) {
            gsl_matrix_set(jacobian, i, k, Weighed(gradient[k], problem.dy, i));
        }
    }
    return GSL_SUCCESS;
}

// The residual sum of squares at beta (weighted when dy is given), or +inf where the model
// has no value.
double Rss(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
           const std::vector<double>* dy, const std::vector<double>& beta) {
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double r = Weighed(model.Value(x[i], beta.data()) - y[i], dy, i);
        if (!std::isfinite(r)) return INFINITY;
        sum += r * r;
    }
    return sum;
}

// Beyond this many points the search is first a Levenberg-Marquardt over the normal
// equations, summed block by block without keeping the Jacobian, and the Gauss-Newton steps
// solve those equations in long double: GSL's driver, which keeps and factors the whole
// Jacobian, costs ten times as much there. Smaller sets (NIST's among them) go through GSL's
// strategies and the orthogonal factorisation.
constexpr std::size_t MANY_POINTS = 20000;
constexpr std::size_t BLOCK_POINTS = 1024;

// A block's dot product in doubles, by Eigen's vectorised sum: a plain loop is one chain of
// additions, each waiting for the last.
double Block_Dot(const double* a, const double* b, std::size_t n) {
    using Map = Eigen::Map<const Eigen::VectorXd>;
    const auto size = static_cast<Eigen::Index>(n);
    return Map(a, size).dot(Map(b, size));
}

template <class T>
using Square = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>;
template <class T>
using Column = Eigen::Matrix<T, Eigen::Dynamic, 1>;

// J'J, J'r and r'r at beta, with r = y - f; false where the model or a derivative has no
// value at some point, or as soon as r'r passes give_up_above.
template <class T>
struct Normal {
    Square<T> gram;
    Column<T> slope;
    T rss = 0;
};

template <class T>
bool Accumulate(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>* dy, const std::vector<double>& beta, Normal<T>* out,
                double give_up_above = INFINITY) {
    const std::size_t p = beta.size();
    const auto size = static_cast<Eigen::Index>(p);
    out->gram = Square<T>::Zero(size, size);
    out->slope = Column<T>::Zero(size);
    out->rss = 0;
    std::vector<double> values(BLOCK_POINTS);
    std::vector<double> jacobian(BLOCK_POINTS * p);
    // Each block's sums in doubles (a thousand terms lose a few units of the last place),
    // the blocks' sums in T.
    const auto dot = [](const double* a, const double* b, std::size_t n) {
        return Block_Dot(a, b, n);
    };
    for (std::size_t start = 0; start < x.size(); start += BLOCK_POINTS) {
        // A stop is heard between blocks: a sum over many points takes a while.
        if (Work_Stopped()) return false;
        const std::size_t n = std::min(BLOCK_POINTS, x.size() - start);
        if (!model.Gradients(x.data() + start, n, beta.data(), values.data(), jacobian.data())) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) values[i] = y[start + i] - values[i];
        if (dy != nullptr) {
            for (std::size_t i = 0; i < n; ++i) {
                const double error = (*dy)[start + i];
                values[i] /= error;
                for (std::size_t j = 0; j < p; ++j) jacobian[j * n + i] /= error;
            }
        }
        out->rss += T(dot(values.data(), values.data(), n));
        // A trial whose sum already passes the one it must beat is refused as it stands.
        if (out->rss > give_up_above) return false;
        for (std::size_t j = 0; j < p; ++j) {
            const double* column = jacobian.data() + j * n;
            const auto row = static_cast<Eigen::Index>(j);
            out->slope(row) += T(dot(column, values.data(), n));
            for (std::size_t k = 0; k <= j; ++k) {
                out->gram(row, static_cast<Eigen::Index>(k)) +=
                    T(dot(column, jacobian.data() + k * n, n));
            }
        }
    }
    out->gram = out->gram.template selfadjointView<Eigen::Lower>();
    return true;
}

// The residual sum of squares at beta (weighted when dy is given) summed block by block as
// Accumulate sums it, or +inf where the model has no value or as soon as the sum passes
// give_up_above.
double Block_Rss(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
                 const std::vector<double>* dy, const std::vector<double>& beta,
                 double give_up_above = INFINITY) {
    std::vector<double> values(BLOCK_POINTS);
    long double sum = 0.0L;
    for (std::size_t start = 0; start < x.size(); start += BLOCK_POINTS) {
        if (Work_Stopped()) return INFINITY;
        const std::size_t n = std::min(BLOCK_POINTS, x.size() - start);
        model.Values(x.data() + start, n, beta.data(), values.data());
        for (std::size_t i = 0; i < n; ++i) {
            values[i] = Weighed(y[start + i] - values[i], dy, start + i);
        }
        sum += Block_Dot(values.data(), values.data(), n);
        if (sum > give_up_above) return INFINITY;
    }
    return std::isfinite(sum) ? static_cast<double>(sum) : INFINITY;
}

// Levenberg-Marquardt with Marquardt's scaling by the diagonal of J'J and Nielsen's update of
// the damping, from beta0 until a step no longer shrinks the residual. False when the model
// has no value at the start.
bool Marquardt(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>* dy, const std::vector<double>& beta0,
               std::vector<double>* beta, double* rss, Normal<long double>* at_beta) {
    const std::size_t p = beta0.size();
    const auto size = static_cast<Eigen::Index>(p);
    *beta = beta0;
    // Summed in long double, the sums at the end are those the Gauss-Newton steps start from.
    Normal<long double>& normal = *at_beta;
    if (!Accumulate(model, x, y, dy, *beta, &normal)) return false;
    *rss = static_cast<double>(normal.rss);
    double damping = 1e-3;
    double growth = 2.0;
    // After a step that was taken the next one usually is too: its trial then sums the normal
    // equations at once, which a taken step needs, rather than walking the points twice.
    bool hopeful = true;
    for (std::size_t iteration = 0; iteration < MAX_ITERATIONS && !Work_Stopped(); ++iteration) {
        const Square<double> gram = normal.gram.cast<double>();
        const Column<double> slope = normal.slope.cast<double>();
        Column<double> scale = gram.diagonal();
        for (Eigen::Index k = 0; k < size; ++k) {
            if (!(scale(k) > 0.0)) scale(k) = 1.0;
        }
        Square<double> damped = gram;
        damped.diagonal() += damping * scale;
        const Column<double> h = damped.ldlt().solve(slope);
        bool settled = true;
        std::vector<double> trial = *beta;
        for (Eigen::Index k = 0; k < size; ++k) {
            const auto index = static_cast<std::size_t>(k);
            settled = settled && std::fabs(h(k)) <= 1e-15 * std::fabs((*beta)[index]);
            trial[index] += h(k);
        }
        if (settled || !h.allFinite()) break;
        const double predicted = h.dot(damping * scale.cwiseProduct(h) + slope);
        // A step whose linearisation promises no more than the sum's rounding is not worth a
        // walk over the points: the Gauss-Newton steps in extended precision take it from here.
        if (!(predicted > 1e-12 * *rss)) break;
        Normal<long double> moved;
        bool summed = false;
        double trial_rss = INFINITY;
        if (hopeful) {
            summed = Accumulate(model, x, y, dy, trial, &moved, *rss);
            if (summed && std::isfinite(moved.rss)) trial_rss = static_cast<double>(moved.rss);
        } else {
            trial_rss = Block_Rss(model, x, y, dy, trial, *rss);
        }
        const double gain = (*rss - trial_rss) / predicted;
        hopeful = trial_rss < *rss && gain > 0.0;
        if (hopeful) {
            if (!summed && !Accumulate(model, x, y, dy, trial, &moved)) break;
            const double shrink = *rss - trial_rss;
            *beta = trial;
            *rss = trial_rss;
            normal = moved;
            damping *= std::max(1.0 / 3.0, 1.0 - std::pow(2.0 * gain - 1.0, 3));
            growth = 2.0;
            // Near the minimum the Gauss-Newton steps that follow converge faster.
            if (shrink <= 1e-10 * trial_rss) break;
        } else {
            damping *= growth;
            growth *= 2.0;
            if (!(damping < 1e30)) break;
        }
    }
    return std::isfinite(*rss);
}

// The Gauss-Newton step of many points from the normal equations in long double, scaled to
// unit diagonal; false when they are too badly conditioned for long double's 19 digits to
// give the step (the orthogonal factorisation decides then).
bool Normal_Step(const Normal<long double>& normal, std::size_t points, bool weighted,
                 LinearSolution* step) {
    using Wide = long double;
    const Eigen::Index size = normal.gram.rows();
    const auto p = static_cast<std::size_t>(size);
    Column<Wide> scale(size);
    for (Eigen::Index k = 0; k < size; ++k) {
        if (!(normal.gram(k, k) > 0)) return false;
        scale(k) = 1 / std::sqrt(normal.gram(k, k));
    }
    const Square<Wide> scaled = scale.asDiagonal() * normal.gram * scale.asDiagonal();
    const Eigen::SelfAdjointEigenSolver<Square<Wide>> eigen(scaled);
    if (eigen.info() != Eigen::Success) return false;
    const Column<Wide>& values = eigen.eigenvalues();
    if (!(values(0) > 1e-10L * values(size - 1))) return false;
    const Square<Wide> inverse = scale.asDiagonal() * eigen.eigenvectors() *
                                 values.cwiseInverse().asDiagonal() *
                                 eigen.eigenvectors().transpose() * scale.asDiagonal();
    const Column<Wide> h = inverse * normal.slope;
    // Weighted, the errors dy are known: the covariance is (J'WJ)^-1 itself.
    const Wide variance = weighted ? 1.0L : normal.rss / static_cast<Wide>(points - p);
    step->beta.assign(p, 0.0);
    step->sd.assign(p, 0.0);
    for (Eigen::Index k = 0; k < size; ++k) {
        step->beta[static_cast<std::size_t>(k)] = static_cast<double>(h(k));
        step->sd[static_cast<std::size_t>(k)] =
            static_cast<double>(std::sqrt(variance * inverse(k, k)));
    }
    step->rss = static_cast<double>(normal.rss);
    step->condition = static_cast<double>(std::sqrt(values(size - 1) / values(0)));
    return true;
}

// One Gauss-Newton step from beta, solved in extended precision; its linearisation also
// gives the standard errors. False where the Jacobian is singular or has no value.
bool Newton_Step(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
                 const std::vector<double>* dy, const std::vector<double>& beta,
                 LinearSolution* step) {
    if (x.size() > MANY_POINTS) {
        Normal<long double> normal;
        if (Accumulate(model, x, y, dy, beta, &normal) &&
            Normal_Step(normal, x.size(), dy != nullptr, step)) {
            return true;
        }
    }
    const std::size_t p = beta.size();
    std::vector<std::vector<double>> columns(p, std::vector<double>(x.size()));
    std::vector<double> minus_r(x.size());
    std::array<double, FIT_MAX_PARAMETERS> gradient{};
    for (std::size_t i = 0; i < x.size(); ++i) {
        double value = 0.0;
        if (!model.Gradient(x[i], beta.data(), &value, gradient.data())) return false;
        minus_r[i] = Weighed(y[i] - value, dy, i);
        for (std::size_t k = 0; k < p; ++k) columns[k][i] = Weighed(gradient[k], dy, i);
    }
    return Solve_JacobianColumns(columns, minus_r, step, dy != nullptr);
}

struct Strategy {
    const gsl_multifit_nlinear_trs* const* trs;
    const gsl_multifit_nlinear_scale* const* scale;
};

// Levenberg-Marquardt first; geodesic acceleration, other scalings and dogleg reach the
// minimum from starts where plain LM stalls in a valley (MGH09, MGH10, Bennett5 and the like).
const Strategy STRATEGIES[] = {
    {&gsl_multifit_nlinear_trs_lm, &gsl_multifit_nlinear_scale_more},
    {&gsl_multifit_nlinear_trs_lmaccel, &gsl_multifit_nlinear_scale_more},
    {&gsl_multifit_nlinear_trs_lm, &gsl_multifit_nlinear_scale_levenberg},
    {&gsl_multifit_nlinear_trs_lmaccel, &gsl_multifit_nlinear_scale_levenberg},
    {&gsl_multifit_nlinear_trs_ddogleg, &gsl_multifit_nlinear_scale_more},
};

// Runs one strategy from beta0; the point it ends at, with its residual sum of squares.
bool Run_Strategy(const Strategy& strategy, Problem* problem, const std::vector<double>& beta0,
                  std::vector<double>* beta, double* rss) {
    const std::size_t n = problem->x->size();
    const std::size_t p = problem->p;
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    parameters.trs = *strategy.trs;
    parameters.scale = *strategy.scale;
    parameters.solver = gsl_multifit_nlinear_solver_qr;
    Workspace w(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p));
    if (!w) return false;
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = Residuals;
    fdf.df = Jacobian;
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = problem;
    std::vector<double> start = beta0;
    gsl_vector_view start_view = gsl_vector_view_array(start.data(), p);
    if (gsl_multifit_nlinear_init(&start_view.vector, &fdf, w.get()) != GSL_SUCCESS) return false;
    int info = 0;
    // Tolerances at the machine's precision: the driver stops when no step can do better.
    const int status = gsl_multifit_nlinear_driver(MAX_ITERATIONS, 1e-15, 1e-15, 1e-15, nullptr,
                                                   nullptr, &info, w.get());
    if (status != GSL_SUCCESS && status != GSL_EMAXITER) return false;
    const gsl_vector* position = gsl_multifit_nlinear_position(w.get());
    const gsl_vector* residual = gsl_multifit_nlinear_residual(w.get());
    beta->assign(p, 0.0);
    for (std::size_t k = 0; k < p; ++k) (*beta)[k] = gsl_vector_get(position, k);
    gsl_blas_ddot(residual, residual, rss);
    return std::isfinite(*rss);
}

// A standard error, or 0 where none is defined (as many points as parameters).
double Known(double sd) { return std::isnan(sd) ? 0.0 : sd; }

}  // namespace

namespace {

// Gauss-Newton steps from best while they keep shrinking: near the minimum each one adds
// correct digits that the trust region, which judges steps by the rounded sum of squares,
// cannot see. A step that grows, or that climbs above the rounding of that sum, ends them.
// Then whether best is a minimum: false with why when it is not (or not finite).
bool Polish(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
            const std::vector<double>* dy, std::vector<double>* best_point, double* best_rss,
            LinearSolution* step, std::string* why,
            const Normal<long double>* normal_at_best = nullptr) {
    std::vector<double>& best = *best_point;
    const std::size_t p = best.size();
    const bool many = x.size() > MANY_POINTS;
    double last_size = INFINITY;
    // step holds the linearisation at best
    bool step_at_best = (normal_at_best != nullptr &&
                         Normal_Step(*normal_at_best, x.size(), dy != nullptr, step)) ||
                        Newton_Step(model, x, y, dy, best, step);
    for (int polish = 0; polish < POLISH_STEPS && step_at_best; ++polish) {
        double size = 0.0;
        for (std::size_t k = 0; k < p; ++k) {
            size = std::max(size,
                            std::fabs(step->beta[k]) / (std::fabs(best[k]) + Known(step->sd[k])));
        }
        if (!(size < last_size)) break;
        std::vector<double> trial = best;
        for (std::size_t k = 0; k < p; ++k) trial[k] += step->beta[k];
        // A step that doubles cannot hold is the end.
        if (trial == best) break;
        // Many points: the normal equations at the trial give its residual and, when it is
        // taken, the next step, in one walk over the points.
        LinearSolution next;
        Normal<long double> normal;
        const bool next_known = many && Accumulate(model, x, y, dy, trial, &normal) &&
                                Normal_Step(normal, x.size(), dy != nullptr, &next);
        const double rss = next_known ? next.rss
                           : many     ? Block_Rss(model, x, y, dy, trial)
                                      : Rss(model, x, y, dy, trial);
        if (!(rss <= *best_rss * (1.0 + 1e-12))) break;
        best = trial;
        *best_rss = rss;
        last_size = size;
        if (next_known) {
            *step = next;
        } else {
            step_at_best = Newton_Step(model, x, y, dy, best, step);
        }
        if (size == 0.0) break;
    }
    for (std::size_t k = 0; k < p; ++k) {
        if (!std::isfinite(best[k])) {
            *why = "パラメータ " + model.Parameters()[k] + " が有限の値になりません";
            return false;
        }
    }
    if (!step_at_best && !Newton_Step(model, x, y, dy, best, step)) {
        *why = "パラメータが点から定まりません（ヤコビ行列が特異です）";
        return false;
    }
    // At a minimum the Gauss-Newton step vanishes; one still as large as a tenth of a
    // millionth of the parameter (or of its standard error) means the search stopped short.
    for (std::size_t k = 0; k < p; ++k) {
        if (!(std::fabs(step->beta[k]) <= 1e-7 * (std::fabs(best[k]) + Known(step->sd[k])))) {
            *why = "収束しませんでした（最小点に達しません）";
            return false;
        }
    }
    return true;
}

}  // namespace

bool Solve_Nonlinear(FitModel& model, const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& dy_given, const std::vector<double>& beta0,
                     NonlinearSolution* solution, std::string* why) {
    // GSL's default handler aborts the process; here every status is checked instead.
    static gsl_error_handler_t* const previous = gsl_set_error_handler_off();
    (void)previous;
    const std::size_t p = beta0.size();
    const bool many = x.size() > MANY_POINTS;
    // Where the start has no value the fit cannot begin; many points' first search finds that
    // out on its first walk, and only then are they looked through for the x to name.
    const auto start_has_values = [&] {
        std::vector<double> values(std::min(x.size(), BLOCK_POINTS));
        for (std::size_t start = 0; start < x.size(); start += values.size()) {
            const std::size_t n = std::min(values.size(), x.size() - start);
            model.Values(x.data() + start, n, beta0.data(), values.data());
            for (std::size_t i = 0; i < n; ++i) {
                if (!std::isfinite(values[i])) {
                    *why = Format_CText("始値では x = %.17g で式の値が求まりません", x[start + i]);
                    return false;
                }
            }
        }
        return true;
    };
    if (!many && !start_has_values()) return false;
    const std::vector<double>* dy = dy_given.empty() ? nullptr : &dy_given;
    Problem problem{&model, &x, &y, dy, p};
    LinearSolution step;
    // The minimum found: weighted, rss is the sum it made least (chi2), and the unweighted
    // one is summed at the same point.
    const auto answer = [&](const std::vector<double>& beta, double rss) {
        solution->beta = beta;
        solution->sd = step.sd;
        solution->rss = rss;
        solution->chi2 = rss;
        if (dy != nullptr) {
            solution->rss =
                many ? Block_Rss(model, x, y, nullptr, beta) : Rss(model, x, y, nullptr, beta);
        }
    };
    // A first try whose end polishes to a minimum is the answer.
    Normal<long double> normal_at_end;
    const auto first_try = [&](const auto& run, const Normal<long double>* normal) {
        std::vector<double> beta;
        double rss = INFINITY;
        std::string ignored;
        if (!run(&beta, &rss) || !Polish(model, x, y, dy, &beta, &rss, &step, &ignored, normal)) {
            return false;
        }
        answer(beta, rss);
        return true;
    };
    if (many && first_try(
                    [&](std::vector<double>* beta, double* rss) {
                        return Marquardt(model, x, y, dy, beta0, beta, rss, &normal_at_end) &&
                               !Work_Stopped();
                    },
                    &normal_at_end)) {
        return true;
    }
    if (many && !Work_Stopped() && !start_has_values()) return false;
    // Plain Levenberg-Marquardt reaches most minima: when its end polishes to one, the other
    // strategies (for valleys where it stalls) are not needed.
    if (first_try(
            [&](std::vector<double>* beta, double* rss) {
                return Run_Strategy(STRATEGIES[0], &problem, beta0, beta, rss) &&
                       *rss < FAILED_RESIDUAL;
            },
            nullptr)) {
        return true;
    }
    std::vector<double> best;
    double best_rss = INFINITY;
    for (const Strategy& strategy : STRATEGIES) {
        if (Work_Stopped()) break;
        std::vector<double> beta;
        double rss = INFINITY;
        if (Run_Strategy(strategy, &problem, beta0, &beta, &rss) && rss < best_rss) {
            best = beta;
            best_rss = rss;
        }
    }
    if (Work_Stopped()) {
        *why = FIT_STOPPED_MESSAGE;
        return false;
    }
    if (best.empty() || best_rss >= FAILED_RESIDUAL) {
        *why = "収束しませんでした（どの方法でも残差が減りません）";
        return false;
    }
    if (!Polish(model, x, y, dy, &best, &best_rss, &step, why)) return false;
    answer(best, best_rss);
    return true;
}
