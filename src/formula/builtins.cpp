// The table of built-in functions and operators (see the header).
#include "formula/builtins.h"

namespace {

template <double (*F)(double, double)>
void Binary_Block(double* a, const double* b, size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] = F(a[i], b[i]);
}
template <double (*F)(double, double)>
void Unary_Block(double* a, const double*, size_t n) {
    for (size_t i = 0; i < n; ++i) a[i] = F(a[i], 0.0);
}

// Each value as its own function, so that the row, the block kernel and the callers that
// inline it compute the same operation.
double Plus(double a, double b) { return a + b; }
double Minus(double a, double b) { return a - b; }
double Times(double a, double b) { return a * b; }
double Divide(double a, double b) { return a / b; }
double Power(double a, double b) { return std::pow(a, b); }
double Sin(double a, double) { return std::sin(a); }
double Cos(double a, double) { return std::cos(a); }
double Tan(double a, double) { return std::tan(a); }
double Exp(double a, double) { return std::exp(a); }
double Log10(double a, double) { return std::log10(a); }
double Ln(double a, double) { return std::log(a); }
double Abs(double a, double) { return std::fabs(a); }
double Asin(double a, double) { return std::asin(a); }
double Acos(double a, double) { return std::acos(a); }
double Atan(double a, double) { return std::atan(a); }
double Sinh(double a, double) { return std::sinh(a); }
double Cosh(double a, double) { return std::cosh(a); }
double Tanh(double a, double) { return builtin::Tanh(a); }
double Sqrt(double a, double) { return std::sqrt(a); }
double LogA(double base, double value) { return builtin::LogA(base, value); }

double Sin_Slope(double a, double) { return std::cos(a); }
double Cos_Slope(double a, double) { return -std::sin(a); }
double Tan_Slope(double a, double) { return 1.0 / (std::cos(a) * std::cos(a)); }
double Exp_Slope(double, double value) { return value; }
double Log10_Slope(double a, double) { return 1.0 / (a * std::log(10.0)); }
double Ln_Slope(double a, double) { return 1.0 / a; }
double Abs_Slope(double a, double) { return a < 0.0 ? -1.0 : 1.0; }
double Asin_Slope(double a, double) { return 1.0 / std::sqrt(1.0 - a * a); }
double Acos_Slope(double a, double) { return -1.0 / std::sqrt(1.0 - a * a); }
double Atan_Slope(double a, double) { return 1.0 / (1.0 + a * a); }
double Sinh_Slope(double a, double) { return std::cosh(a); }
double Cosh_Slope(double a, double) { return std::sinh(a); }
double Tanh_Slope(double, double value) { return 1.0 - value * value; }
double Sqrt_Slope(double, double value) { return 0.5 / value; }

#define PLOTARI_ROW(code, name, arguments, f, slope, can_break)                             \
    Builtin {                                                                               \
        code, name, arguments, f, arguments == 2 ? Binary_Block<f> : Unary_Block<f>, slope, \
            can_break                                                                       \
    }

const Builtin kTable[] = {
    PLOTARI_ROW(OP_PLUS, "+", 2, Plus, nullptr, false),
    PLOTARI_ROW(OP_MINUS, "-", 2, Minus, nullptr, false),
    PLOTARI_ROW(OP_MULTI, "*", 2, Times, nullptr, false),
    PLOTARI_ROW(OP_DIVIDE, "/", 2, Divide, nullptr, true),
    PLOTARI_ROW(OP_POWER, "^", 2, Power, nullptr, false),  // breaks only by its exponent
    PLOTARI_ROW(OP_SIN, "sin", 1, Sin, Sin_Slope, false),
    PLOTARI_ROW(OP_COS, "cos", 1, Cos, Cos_Slope, false),
    PLOTARI_ROW(OP_TAN, "tan", 1, Tan, Tan_Slope, true),
    PLOTARI_ROW(OP_EXP, "exp", 1, Exp, Exp_Slope, false),
    PLOTARI_ROW(OP_LOG10, "log10", 1, Log10, Log10_Slope, true),
    PLOTARI_ROW(OP_LN, "ln", 1, Ln, Ln_Slope, true),
    PLOTARI_ROW(OP_ABS, "abs", 1, Abs, Abs_Slope, false),
    PLOTARI_ROW(OP_ASIN, "asin", 1, Asin, Asin_Slope, true),
    PLOTARI_ROW(OP_ACOS, "acos", 1, Acos, Acos_Slope, true),
    PLOTARI_ROW(OP_ATAN, "atan", 1, Atan, Atan_Slope, false),
    PLOTARI_ROW(OP_SINH, "sinh", 1, Sinh, Sinh_Slope, false),
    PLOTARI_ROW(OP_COSH, "cosh", 1, Cosh, Cosh_Slope, false),
    PLOTARI_ROW(OP_TANH, "tanh", 1, Tanh, Tanh_Slope, false),
    PLOTARI_ROW(OP_SQRT, "sqrt", 1, Sqrt, Sqrt_Slope, true),
    PLOTARI_ROW(OP_LOGA, "log", 2, LogA, nullptr, true),
};
#undef PLOTARI_ROW

static_assert(sizeof kTable / sizeof kTable[0] == kLastBuiltin - kFirstBuiltin + 1,
              "one row for every code");

}  // namespace

const Builtin* Builtin_Of(int code) {
    if (code < kFirstBuiltin || code > kLastBuiltin) return nullptr;
    return &kTable[code - kFirstBuiltin];
}
