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

// A product's or quotient's derivative where neither factor varies with the parameter: zero,
// even where a factor has no finite value (an overflow that the whole formula divides away).
bool Constant_Term(double da, double db) { return da == 0.0 && db == 0.0; }

double Plus_Chain(double, double, double, double da, double db) { return da + db; }
double Minus_Chain(double, double, double, double da, double db) { return da - db; }
double Times_Chain(double a, double b, double, double da, double db) {
    return Constant_Term(da, db) ? 0.0 : da * b + a * db;
}
double Divide_Chain(double a, double b, double, double da, double db) {
    return Constant_Term(da, db) ? 0.0 : (da * b - a * db) / (b * b);
}
// An exponent that does not vary needs no logarithm of the base, which may be negative.
double Power_Chain(double a, double b, double value, double da, double db) {
    return (da == 0.0 ? 0.0 : b * std::pow(a, b - 1.0) * da) +
           (db == 0.0 ? 0.0 : value * std::log(a) * db);
}
// log(a, b) = ln b / ln a
double LogA_Chain(double a, double b, double, double da, double db) {
    const double ln_a = std::log(a);
    return (db == 0.0 ? 0.0 : db / (b * ln_a)) +
           (da == 0.0 ? 0.0 : -std::log(b) * da / (a * ln_a * ln_a));
}
template <double (*Slope)(double, double)>
double Slope_Chain(double a, double, double value, double da, double) {
    return da == 0.0 ? 0.0 : Slope(a, value) * da;
}

template <double (*C)(double, double, double, double, double)>
void Binary_ChainBlock(const double* a, const double* b, const double* value, const double* da,
                       const double* db, double* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = C(a[i], b[i], value[i], da[i], db[i]);
}
template <double (*C)(double, double, double, double, double)>
void Unary_ChainBlock(const double* a, const double*, const double* value, const double* da,
                      const double*, double* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = C(a[i], 0.0, value[i], da[i], 0.0);
}

template <double (*F)(double, double), double (*Slope)(double, double)>
constexpr Builtin Function(int code, const char* name, bool can_break) {
    return {code,
            name,
            1,
            F,
            Unary_Block<F>,
            Slope,
            Slope_Chain<Slope>,
            Unary_ChainBlock<Slope_Chain<Slope>>,
            can_break};
}
template <double (*F)(double, double), double (*Chain)(double, double, double, double, double)>
constexpr Builtin Binary(int code, const char* name, bool can_break) {
    return {code, name, 2, F, Binary_Block<F>, nullptr, Chain, Binary_ChainBlock<Chain>, can_break};
}

constexpr Builtin kTable[] = {
    Binary<Plus, Plus_Chain>(OP_PLUS, "+", false),
    Binary<Minus, Minus_Chain>(OP_MINUS, "-", false),
    Binary<Times, Times_Chain>(OP_MULTI, "*", false),
    Binary<Divide, Divide_Chain>(OP_DIVIDE, "/", true),
    Binary<Power, Power_Chain>(OP_POWER, "^", false),  // breaks only by its exponent
    Function<Sin, Sin_Slope>(OP_SIN, "sin", false),
    Function<Cos, Cos_Slope>(OP_COS, "cos", false),
    Function<Tan, Tan_Slope>(OP_TAN, "tan", true),
    Function<Exp, Exp_Slope>(OP_EXP, "exp", false),
    Function<Log10, Log10_Slope>(OP_LOG10, "log10", true),
    Function<Ln, Ln_Slope>(OP_LN, "ln", true),
    Function<Abs, Abs_Slope>(OP_ABS, "abs", false),
    Function<Asin, Asin_Slope>(OP_ASIN, "asin", true),
    Function<Acos, Acos_Slope>(OP_ACOS, "acos", true),
    Function<Atan, Atan_Slope>(OP_ATAN, "atan", false),
    Function<Sinh, Sinh_Slope>(OP_SINH, "sinh", false),
    Function<Cosh, Cosh_Slope>(OP_COSH, "cosh", false),
    Function<Tanh, Tanh_Slope>(OP_TANH, "tanh", false),
    Function<Sqrt, Sqrt_Slope>(OP_SQRT, "sqrt", true),
    Binary<LogA, LogA_Chain>(OP_LOGA, "log", true),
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
