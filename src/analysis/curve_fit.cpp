// The kinds of fit, the choice of solver for each, and the result as the user sees it.
#include "analysis/curve_fit.h"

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

// c0+x*(c1+x*(...+x*(c[N-1]+c[N]*x))): the shortest text that keeps every coefficient whole.
std::string Polynomial_Text(const std::vector<double>& c) {
    const std::size_t last = c.size() - 1;
    std::string text;
    for (std::size_t k = 0; k + 1 < last; ++k) {
        text += Fit_NumberText(c[k]);
        text += "+x*(";
    }
    text += Fit_NumberText(c[last - 1]);
    text += std::signbit(c[last]) ? "-" + Fit_NumberText(-c[last]) : "+" + Fit_NumberText(c[last]);
    text += "*x";
    text.append(last - 1, ')');
    return text;
}

double Sum_Of_Squares_About_Mean(const std::vector<double>& y) {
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
    std::vector<double> ones(x.size(), 1.0);
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (!(sign * y[i] > 0.0)) return fallback;
        ln_y[i] = std::log(sign * y[i]);
        u[i] = log_x ? std::log(x[i]) : x[i];
    }
    LinearSolution line;
    if (!Solve_LinearColumns({ones, u}, ln_y, &line)) return fallback;
    std::vector<double> start = {sign * std::exp(line.beta[0]), line.beta[1]};
    if (!std::isfinite(start[0]) || !std::isfinite(start[1]) || start[0] == 0.0) return fallback;
    return start;
}

FitResult Finish(const FitKind& kind, const std::vector<double>& beta,
                 const std::vector<double>& sd, double rss, double tss, std::string formula) {
    FitResult result;
    for (std::size_t k = 0; k < beta.size(); ++k) {
        if (!std::isfinite(beta[k])) {
            return Failure("パラメータ " + kind.parameters[k] + " が有限の値になりません");
        }
        if (!std::isfinite(sd[k])) {
            return Failure("パラメータ " + kind.parameters[k] + " の標準誤差が求まりません");
        }
        result.parameters.push_back({kind.parameters[k], beta[k], sd[k]});
    }
    // Values past what doubles hold give no fit to show, not one that looks made.
    if (!std::isfinite(rss) || !std::isfinite(tss)) {
        return Failure("値が大きすぎるか小さすぎるため、倍精度で表せません");
    }
    result.ok = true;
    result.rss = rss;
    // Constant data fitted exactly: all of the (zero) variation is explained.
    result.r2 = tss > 0.0 ? 1.0 - rss / tss : (rss == 0.0 ? 1.0 : 0.0);
    result.formula = std::move(formula);
    return result;
}

FitResult Fit_Nonlinear_Model(const std::vector<double>& x, const std::vector<double>& y,
                              const FitKind& kind, const std::string& formula,
                              const std::vector<double>& beta0) {
    FitModel model;
    std::string why;
    if (!model.Load(formula, &why)) return Failure(why);
    NonlinearSolution solution;
    if (!Solve_Nonlinear(model, x, y, beta0, &solution, &why)) return Failure(why);
    return Finish(kind, solution.beta, solution.sd, solution.rss, Sum_Of_Squares_About_Mean(y),
                  model.Fitted_Text(solution.beta.data()));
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
    if (text == "exp" || text == "power" || text == "log") {
        kind->type = text == "exp" ? FitKind::EXP : text == "power" ? FitKind::POWER : FitKind::LOG;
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
    *why = "回帰の種類が違います（poly:N, exp, power, log, model:式 のどれかです）: " + text;
    return false;
}

FitResult Fit_Series(const std::vector<double>& x_series, const std::vector<double>& y_series,
                     const FitKind& kind, const std::map<std::string, double>& start) {
    std::vector<double> x;
    std::vector<double> y;
    for (std::size_t i = 0; i < x_series.size() && i < y_series.size(); ++i) {
        if (std::isfinite(x_series[i]) && std::isfinite(y_series[i])) {
            x.push_back(x_series[i]);
            y.push_back(y_series[i]);
        }
    }
    const std::size_t p = kind.parameters.size();
    if (p == 0) return Failure("当てはめるパラメータがありません");
    if (x.size() <= p) {
        return Failure(
            Format_CText("点が足りません（パラメータ %zu 個に対して点が %zu 個です。"
                         "パラメータより多く要ります）",
                         p, x.size()));
    }
    if (kind.type == FitKind::POWER || kind.type == FitKind::LOG) {
        for (double v : x) {
            if (!(v > 0.0)) {
                return Failure(
                    Format_CText("x が 0 以下の点 (x = %.17g) があるため %s は当てはめられません",
                                 v, kind.type == FitKind::POWER ? "a·x^b" : "a + b·ln(x)"));
            }
        }
    }
    switch (kind.type) {
        case FitKind::POLY:
        case FitKind::LOG: {
            LinearSolution solution;
            const bool solved = kind.type == FitKind::POLY
                                    ? Solve_Polynomial(x, y, kind.degree, &solution)
                                    : Solve_Logarithmic(x, y, &solution);
            if (!solved)
                return Failure("問題が特異です（点の x の値の種類が少なすぎて係数が定まりません）");
            std::string text;
            if (kind.type == FitKind::POLY) {
                text = Polynomial_Text(solution.beta);
            } else {
                FitModel model;
                std::string why;
                model.Load(LOG_MODEL, &why);
                text = model.Fitted_Text(solution.beta.data());
            }
            return Finish(kind, solution.beta, solution.sd, solution.rss, solution.tss, text);
        }
        case FitKind::EXP:
            return Fit_Nonlinear_Model(x, y, kind, EXP_MODEL, Log_Linear_Start(x, y, false));
        case FitKind::POWER:
            return Fit_Nonlinear_Model(x, y, kind, POWER_MODEL, Log_Linear_Start(x, y, true));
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
            return Fit_Nonlinear_Model(x, y, kind, kind.formula, beta0);
        }
    }
    return Failure("回帰の種類が違います");
}

std::string Fit_Report(const FitResult& result) {
    std::string text;
    for (const auto& parameter : result.parameters) {
        text += Format_CText("coef %s %.17g %.17g\n", parameter.name.c_str(), parameter.value,
                             parameter.sd);
    }
    text += Format_CText("rss %.17g\n", result.rss);
    text += Format_CText("r2 %.17g\n", result.r2);
    text += "formula " + result.formula + "\n";
    return text;
}
