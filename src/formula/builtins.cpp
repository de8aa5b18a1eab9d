// The table of built-in functions and operators (see the header).
#include "formula/builtins.h"

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Code with the upper halves of the vector registers left dirty (by wide code elsewhere in
// the process) makes each plain SSE instruction after it wait on the whole register: a
// block of libm calls then runs at a fraction of its speed. A block starts clean.
__attribute__((target("avx"), noinline)) void Clear_UpperHalves() { __builtin_ia32_vzeroupper(); }
const bool g_has_avx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
void Start_Block() {
    if (g_has_avx) Clear_UpperHalves();
}
#else
void Start_Block() {}
#endif

template <double (*F)(double, double)>
void Binary_Block(double* a, const double* b, size_t n) {
    Start_Block();
    for (size_t i = 0; i < n; ++i) a[i] = F(a[i], b[i]);
}
template <double (*F)(double, double)>
void Unary_Block(double* a, const double*, size_t n) {
    Start_Block();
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

template <double (*F)(double, double)>
constexpr Builtin Row(int code, const char* name, int arguments, double (*slope)(double, double),
                      bool can_break) {
    return {code,  name,     arguments, F, arguments == 2 ? Binary_Block<F> : Unary_Block<F>,
            slope, can_break};
}

constexpr Builtin kTable[] = {
    Row<Plus>(OP_PLUS, "+", 2, nullptr, false),
    Row<Minus>(OP_MINUS, "-", 2, nullptr, false),
    Row<Times>(OP_MULTI, "*", 2, nullptr, false),
    Row<Divide>(OP_DIVIDE, "/", 2, nullptr, true),
    Row<Power>(OP_POWER, "^", 2, nullptr, false),  // breaks only by its exponent
    Row<Sin>(OP_SIN, "sin", 1, Sin_Slope, false),
    Row<Cos>(OP_COS, "cos", 1, Cos_Slope, false),
    Row<Tan>(OP_TAN, "tan", 1, Tan_Slope, true),
    Row<Exp>(OP_EXP, "exp", 1, Exp_Slope, false),
    Row<Log10>(OP_LOG10, "log10", 1, Log10_Slope, true),
    Row<Ln>(OP_LN, "ln", 1, Ln_Slope, true),
    Row<Abs>(OP_ABS, "abs", 1, Abs_Slope, false),
    Row<Asin>(OP_ASIN, "asin", 1, Asin_Slope, true),
    Row<Acos>(OP_ACOS, "acos", 1, Acos_Slope, true),
    Row<Atan>(OP_ATAN, "atan", 1, Atan_Slope, false),
    Row<Sinh>(OP_SINH, "sinh", 1, Sinh_Slope, false),
    Row<Cosh>(OP_COSH, "cosh", 1, Cosh_Slope, false),
    Row<Tanh>(OP_TANH, "tanh", 1, Tanh_Slope, false),
    Row<Sqrt>(OP_SQRT, "sqrt", 1, Sqrt_Slope, true),
    Row<LogA>(OP_LOGA, "log", 2, nullptr, true),
};

static_assert(sizeof kTable / sizeof kTable[0] == kLastBuiltin - kFirstBuiltin + 1,
              "one row for every code");

// Builtin_Of indexes the table by code.
constexpr bool In_CodeOrder() {
    for (size_t i = 0; i < sizeof kTable / sizeof kTable[0]; ++i) {
        if (kTable[i].code != kFirstBuiltin + static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(In_CodeOrder(), "rows in the order of their codes");

}  // namespace

const Builtin* Builtin_Of(int code) {
    if (code < kFirstBuiltin || code > kLastBuiltin) return nullptr;
    return &kTable[code - kFirstBuiltin];
}
