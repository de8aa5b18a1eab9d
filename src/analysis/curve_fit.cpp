// The kinds of fit, the choice of solver for each, and the result as the user sees it.
#include "analysis/curve_fit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "analysis/fit_linear.h"
#include "analysis/fit_model.h"
#include "analysis/fit_nonlinear.h"
#include "formula/number_text.h"

namespace {

const char* const EXP_MODEL = "a*exp(b*x)";
const char* const POWER_MODEL = "a*x^b";
const char* const LOG_MODEL = "a+b*ln(x)";

std::string Without_Blanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) == 0) out += c;
    }
    return out;
}

bool Starts_With(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

FitResult Failure(const std::string& why) {
    FitResult result;
    result.why = why;
    return result;
}

// c0+x*(c1+x*(...+x*(c[N-1]+c[N]*x))) with `variable` for x: the shortest text that keeps
// every coefficient whole (digits 17), or a legend's (6).
std::string Polynomial_Text(const std::vector<double>& c, const std::string& variable, int digits) {
    const std::size_t last = c.size() - 1;
    const auto number = [digits](double v) { return Fit_NumberText(v, digits); };
    std::string text;
    for (std::size_t k = 0; k + 1 < last; ++k) {
        text += number(c[k]);
        text += "+" + variable + "*(";
    }
    text += number(c[last - 1]);
    text += std::signbit(c[last]) ? "-" + number(-c[last]) : "+" + number(c[last]);
    text += "*" + variable;
    text.append(last - 1, ')');
    return text;
}

// (x-c)/s as the formula language reads it.
std::string Centred_Variable(double centre, double scale, int digits) {
    std::string shifted = "x";
    if (centre != 0.0) {
        shifted = std::signbit(centre) ? "(x+" + Fit_NumberText(-centre, digits) + ")"
                                       : "(x-" + Fit_NumberText(centre, digits) + ")";
    }
    return "(" + shifted + "/" + Fit_NumberText(scale, digits) + ")";
}

// The note for a problem whose scales differ by more than doubles' digits can bear.
std::string Condition_Note(double condition) {
    if (!(condition > 1e12)) return "";
    return Format_CText(
        "条件の悪い問題です（条件数 %.3g）。係数は最小二乗の解ですが、"
        "下の桁はデータの丸めで変わります",
        condition);
}

// Unweighted, or each y weighing 1/dy² about the weighted mean (in long double: the sum
// that r2 divides by needs no more digits than the rss it is set against).
double Sum_Of_Squares_About_Mean(const std::vector<double>& y, const std::vector<double>& dy) {
    if (!dy.empty()) {
        long double total = 0.0L, weighted_sum = 0.0L;
        for (std::size_t i = 0; i < y.size(); ++i) {
            const long double w = 1.0L / (static_cast<long double>(dy[i]) * dy[i]);
            total += w;
            weighted_sum += w * y[i];
        }
        const long double mean = weighted_sum / total;
        long double sum = 0.0L;
        for (std::size_t i = 0; i < y.size(); ++i) {
            const long double d = y[i] - mean;
            sum += d * d / (static_cast<long double>(dy[i]) * dy[i]);
        }
        return static_cast<double>(sum);
    }
    double mean = 0.0;
    for (double v : y) mean += v;
    mean /= static_cast<double>(y.size());
    double sum = 0.0;
    for (double v : y) sum += (v - mean) * (v - mean);
    return sum;
}

// a and b of y = a exp(b x) from the straight line through (x, ln|y|), when every y has
// the same sign; a = mean of y, b = 0 otherwise. With log_x, of y = a x^b through
// (ln x, ln|y|).
std::vector<double> Log_Linear_Start(const std::vector<double>& x, const std::vector<double>& y,
                                     bool log_x) {
    double mean = 0.0;
    for (double v : y) mean += v;
    mean /= static_cast<double>(y.size());
    std::vector<double> fallback = {mean, log_x ? 1.0 : 0.0};
    const double sign = y[0] < 0.0 ? -1.0 : 1.0;
    std::vector<double> ln_y(y.size());
    std::vector<double> u(x.size());
    double u_mean = 0.0;
    double v_mean = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (!(sign * y[i] > 0.0)) return fallback;
        ln_y[i] = std::log(sign * y[i]);
        u[i] = log_x ? std::log(x[i]) : x[i];
        u_mean += u[i];
        v_mean += ln_y[i];
    }
    u_mean /= static_cast<double>(u.size());
    v_mean /= static_cast<double>(u.size());
    // A start needs a few digits only: the centred straight line in doubles.
    double spread = 0.0;
    double together = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        spread += (u[i] - u_mean) * (u[i] - u_mean);
        together += (u[i] - u_mean) * (ln_y[i] - v_mean);
    }
    if (!(spread > 0.0)) return fallback;
    const double slope = together / spread;
    const double level = v_mean - slope * u_mean;
    std::vector<double> start = {sign * std::exp(level), slope};
    if (!std::isfinite(start[0]) || !std::isfinite(start[1]) || start[0] == 0.0) return fallback;
    return start;
}

// What a solver found besides the parameters.
struct Spread {
    double rss = 0.0;
    double tss = 0.0;  // about the (weighted) mean
    double r2 = NAN;   // NaN: 1 - rss / tss here (weighted: 1 - chi2 / tss)
    bool weighted = false;
    double chi2 = NAN;
};

Spread Spread_Of(const LinearSolution& solution, bool weighted) {
    return {solution.rss, solution.tss, solution.r2, weighted,
            weighted ? solution.chi2 : static_cast<double>(NAN)};
}

FitResult Finish(const FitKind& kind, const std::vector<double>& beta,
                 const std::vector<double>& sd, const Spread& spread, std::string formula,
                 std::string legend) {
    FitResult result;
    for (std::size_t k = 0; k < beta.size(); ++k) {
        if (!std::isfinite(beta[k])) {
            return Failure("パラメータ " + kind.parameters[k] + " が有限の値になりません");
        }
        // NaN: as many points as parameters, no residual to judge by.
        if (std::isinf(sd[k])) {
            return Failure("パラメータ " + kind.parameters[k] + " の標準誤差が求まりません");
        }
        result.parameters.push_back({kind.parameters[k], beta[k], sd[k]});
    }
    // Values past what doubles hold give no fit to show, not one that looks made.
    if (!std::isfinite(spread.rss) || !std::isfinite(spread.tss) ||
        (spread.weighted && !std::isfinite(spread.chi2))) {
        return Failure("値が大きすぎるか小さすぎるため、倍精度で表せません");
    }
    result.ok = true;
    result.rss = spread.rss;
    result.r2 = spread.r2;
    if (std::isnan(result.r2)) {
        const double left = spread.weighted ? spread.chi2 : spread.rss;
        // Constant data fitted exactly: all of the (zero) variation is explained.
        result.r2 = spread.tss > 0.0 ? 1.0 - left / spread.tss : (left == 0.0 ? 1.0 : 0.0);
    }
    result.weighted = spread.weighted;
    result.chi2 = spread.chi2;
    result.formula = std::move(formula);
    result.legend = std::move(legend);
    return result;
}

FitResult Fit_Nonlinear_Model(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& dy, const FitKind& kind,
                              const std::string& formula, const std::vector<double>& beta0) {
    FitModel model;
    std::string why;
    if (!model.Load(formula, &why)) return Failure(why);
    NonlinearSolution solution;
    if (!Solve_Nonlinear(model, x, y, dy, beta0, &solution, &why)) return Failure(why);
    const bool weighted = !dy.empty();
    const Spread spread = {solution.rss, Sum_Of_Squares_About_Mean(y, dy), NAN, weighted,
                           weighted ? solution.chi2 : static_cast<double>(NAN)};
    return Finish(kind, solution.beta, solution.sd, spread, model.Fitted_Text(solution.beta.data()),
                  model.Fitted_Text(solution.beta.data(), 6));
}

}  // namespace

bool Parse_FitKind(const std::string& text, FitKind* kind, std::string* why) {
    *kind = FitKind();
    if (Starts_With(text, "poly:")) {
        const std::string digits = text.substr(5);
        char* end = nullptr;
        const long degree = std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' ||
            std::isdigit(static_cast<unsigned char>(digits[0])) == 0 || degree < 1 ||
            degree > FIT_MAX_DEGREE) {
            *why =
                Format_CText("多項式の次数は 1 から %d までです: %s", FIT_MAX_DEGREE, text.c_str());
            return false;
        }
        kind->type = FitKind::POLY;
        kind->degree = static_cast<int>(degree);
        for (long k = 0; k <= degree; ++k) kind->parameters.push_back(Format_CText("a%ld", k));
        return true;
    }
    if (text == "exp" || text == "power" || text == "log" || text == "exp:log" ||
        text == "power:log") {
        kind->type = text == "exp"       ? FitKind::EXP
                     : text == "power"   ? FitKind::POWER
                     : text == "log"     ? FitKind::LOG
                     : text == "exp:log" ? FitKind::EXP_LOG
                                         : FitKind::POWER_LOG;
        kind->parameters = {"a", "b"};
        return true;
    }
    if (Starts_With(text, "model:")) {
        kind->type = FitKind::MODEL;
        kind->formula = Without_Blanks(text.substr(6));
        FitModel model;
        if (!model.Load(kind->formula, why)) return false;
        if (model.Parameters().empty()) {
            *why = "式に x 以外の名前（当てはめるパラメータ）がありません";
            return false;
        }
        // A curve over x: a model without x would register a number, not a curve.
        bool has_x = false;
        for (size_t i = 0; i < kind->formula.size() && !has_x;) {
            const auto name_char = [&](size_t k) {
                return std::isalnum(static_cast<unsigned char>(kind->formula[k])) != 0 ||
                       kind->formula[k] == '_';
            };
            if (!name_char(i)) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < kind->formula.size() && name_char(end)) ++end;
            has_x = kind->formula.compare(i, end - i, "x") == 0;
            i = end;
        }
        if (!has_x) {
            *why = "式に x がありません（x の式で曲線を表してください）";
            return false;
        }
        kind->parameters = model.Parameters();
        return true;
    }
    *why =
        "回帰の種類が違います（poly:N, exp, power, log, exp:log, power:log, model:式 "
        "のどれかです）: " +
        text;
    return false;
}

namespace {

// y = a exp(b x) or a x^b through the straight line of ln y over x (or ln x), as
// spreadsheets' trendlines fit them; rss, r2 and chi2 are the line's. Weighted, ln y has
// the error dy/y (to first order).
FitResult Fit_LogLine(const std::vector<double>& x, const std::vector<double>& y,
                      const std::vector<double>& dy, const FitKind& kind) {
    const bool power = kind.type == FitKind::POWER_LOG;
    std::vector<double> u(x.size()), ln_y(y.size()), ones(x.size(), 1.0), ln_dy(dy.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (!(y[i] > 0.0)) {
            return Failure(Format_CText(
                "y が 0 以下の点 (y = %.17g) があるため ln y の直線は当てはめられません", y[i]));
        }
        ln_y[i] = std::log(y[i]);
        u[i] = power ? std::log(x[i]) : x[i];
        if (!dy.empty()) ln_dy[i] = dy[i] / y[i];
    }
    for (double e : ln_dy) {
        // dy/y of a y far above its error: a weight past what doubles hold.
        if (!(std::isfinite(e) && e > 0.0))
            return Failure("値が大きすぎるか小さすぎるため、倍精度で表せません");
    }
    LinearSolution line;
    if (!Solve_LinearColumns({ones, u}, ln_y, &line, ln_dy)) {
        return Failure("問題が特異です（点の x の値の種類が少なすぎて係数が定まりません）");
    }
    const double a = std::exp(line.beta[0]);
    const std::vector<double> beta = {a, line.beta[1]};
    // The standard error of a = exp(a0) from that of a0, to first order.
    const std::vector<double> sd = {a * line.sd[0], line.sd[1]};
    FitModel model;
    std::string why;
    model.Load(power ? POWER_MODEL : EXP_MODEL, &why);
    FitResult result = Finish(kind, beta, sd, Spread_Of(line, !dy.empty()),
                              model.Fitted_Text(beta.data()), model.Fitted_Text(beta.data(), 6));
    result.note = Condition_Note(line.condition);
    return result;
}

FitResult Fit_Points(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& dy, const FitKind& kind,
                     const std::map<std::string, double>& start) {
    const bool weighted = !dy.empty();
    const std::size_t p = kind.parameters.size();
    if (p == 0) return Failure("当てはめるパラメータがありません");
    if (x.size() < p) {
        return Failure(
            Format_CText("点が足りません（パラメータ %zu 個に対して点が %zu 個です。"
                         "パラメータと同じ数だけ要ります）",
                         p, x.size()));
    }
    if (kind.type == FitKind::POWER || kind.type == FitKind::LOG ||
        kind.type == FitKind::POWER_LOG) {
        for (double v : x) {
            if (!(v > 0.0)) {
                return Failure(
                    Format_CText("x が 0 以下の点 (x = %.17g) があるため %s は当てはめられません",
                                 v, kind.type == FitKind::LOG ? "a + b·ln(x)" : "a·x^b"));
            }
        }
    }
    switch (kind.type) {
        case FitKind::POLY: {
            LinearSolution solution;
            if (!Solve_Polynomial(x, y, kind.degree, &solution, dy)) {
                return Failure("問題が特異です（点の x の値の種類が少なすぎて係数が定まりません）");
            }
            // Far from the origin the powers of x cancel in doubles: the curve is then
            // registered in the centred powers the fit solved in.
            std::string text, legend;
            if (solution.powers_hold) {
                text = Polynomial_Text(solution.beta, "x", 17);
                legend = Polynomial_Text(solution.beta, "x", 6);
            } else {
                text = Polynomial_Text(solution.centred,
                                       Centred_Variable(solution.centre, solution.scale, 17), 17);
                // The centre in full: six digits of 1000000.995 would name another curve.
                legend = Polynomial_Text(solution.centred,
                                         Centred_Variable(solution.centre, solution.scale, 17), 6);
            }
            FitResult result = Finish(kind, solution.beta, solution.sd,
                                      Spread_Of(solution, weighted), text, legend);
            result.note = Condition_Note(solution.condition);
            return result;
        }
        case FitKind::LOG: {
            LinearSolution solution;
            if (!Solve_Logarithmic(x, y, &solution, dy)) {
                return Failure("問題が特異です（点の x の値の種類が少なすぎて係数が定まりません）");
            }
            FitModel model;
            std::string why;
            model.Load(LOG_MODEL, &why);
            FitResult result =
                Finish(kind, solution.beta, solution.sd, Spread_Of(solution, weighted),
                       model.Fitted_Text(solution.beta.data()),
                       model.Fitted_Text(solution.beta.data(), 6));
            result.note = Condition_Note(solution.condition);
            return result;
        }
        case FitKind::EXP_LOG:
        case FitKind::POWER_LOG: return Fit_LogLine(x, y, dy, kind);
        case FitKind::EXP:
            return Fit_Nonlinear_Model(x, y, dy, kind, EXP_MODEL, Log_Linear_Start(x, y, false));
        case FitKind::POWER:
            return Fit_Nonlinear_Model(x, y, dy, kind, POWER_MODEL, Log_Linear_Start(x, y, true));
        case FitKind::MODEL: {
            for (const auto& named : start) {
                bool known = false;
                for (const auto& name : kind.parameters) known = known || name == named.first;
                if (!known)
                    return Failure("始値の " + named.first + " は式のパラメータではありません");
            }
            std::vector<double> beta0;
            for (const auto& name : kind.parameters) {
                const auto found = start.find(name);
                beta0.push_back(found != start.end() ? found->second : 1.0);
            }
            return Fit_Nonlinear_Model(x, y, dy, kind, kind.formula, beta0);
        }
    }
    return Failure("回帰の種類が違います");
}

}  // namespace

FitResult Fit_Series(const std::vector<double>& x_series, const std::vector<double>& y_series,
                     const FitKind& kind, const std::map<std::string, double>& start,
                     const std::vector<double>& dy_series) {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> dy;
    const bool weighted = !dy_series.empty();
    const std::size_t count = std::min(x_series.size(), y_series.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A point without an error (none given, or not finite and positive) has no weight.
        const double error = i < dy_series.size() ? dy_series[i] : NAN;
        if (std::isfinite(x_series[i]) && std::isfinite(y_series[i]) &&
            (!weighted || (std::isfinite(error) && error > 0.0))) {
            x.push_back(x_series[i]);
            y.push_back(y_series[i]);
            if (weighted) dy.push_back(error);
        }
    }
    FitResult result = Fit_Points(x, y, dy, kind, start);
    result.n = x.size();
    result.skipped = count - x.size();
    if (result.ok && result.weighted) {
        const std::size_t p = result.parameters.size();
        result.chi2_dof = result.n > p ? result.chi2 / static_cast<double>(result.n - p)
                                       : static_cast<double>(NAN);
    }
    return result;
}

std::string Fit_Report(const FitResult& result) {
    std::string text;
    for (const auto& parameter : result.parameters) {
        text += Format_CText("coef %s %.17g %.17g\n", parameter.name.c_str(), parameter.value,
                             parameter.sd);
    }
    text += Format_CText("rss %.17g\n", result.rss);
    text += Format_CText("r2 %.17g\n", result.r2);
    if (result.weighted) {
        text += Format_CText("chi2 %.17g\n", result.chi2);
        text += Format_CText("chi2/dof %.17g\n", result.chi2_dof);
    }
    text += Format_CText("n %zu\n", result.n);
    text += Format_CText("skipped %zu\n", result.skipped);
    text += "formula " + result.formula + "\n";
    return text;
}
