// Evaluation: values and flags of the operations, summation, the user function call
// sequence, and bit-for-bit agreement with a literal reading of the evaluation rules.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "reference_evaluator.h"
#include "formula/block_formula.h"
#include "formula/compiled_formula.h"
#include "formula/summation_guard.h"

#include "allocation_counter.h"

using formula_test::kInf;
using formula_test::kNaN;
using formula_test::Parse;
using formula_test::ParsedFormula;
using formula_test::Same_Bits;

namespace {

struct ValueRow {
    const char* text;
    double x;
    double expected;  // NaN means "expect NaN"
};

TEST(Evaluation, ValuesOfOperationsAndFunctions) {
    const ValueRow rows[] = {
        {"x^2+1", 3.0, 10.0},
        {"2^3^2", 0.0, 64.0},  // left-associative
        {"8/4/2", 0.0, 1.0},
        {"-2^2", 0.0, -4.0},  // the sign is 0 - 2^2
        {"-x", 5.0, -5.0},
        {"(-x)*2", 5.0, -10.0},
        {"1/x", 0.0, kInf},
        {"-1/x", 0.0, -kInf},
        {"x/x", 0.0, kNaN},
        {"sqrt(x)", -1.0, kNaN},
        {"ln(x)", -1.0, kNaN},
        {"log10(x)", 0.0, -kInf},
        {"log10(x)", 1000.0, 3.0},
        {"log(2,8)", 0.0, 3.0},
        {"log(10,100)", 0.0, 2.0},
        {"log(2,-x)", -8.0, 3.0},
        {"log(-2,x)", 8.0, kNaN},
        {"tanh(x)", 0.0, 0.0},
        {"tanh(x)", 1000.0, 1.0},
        {"tanh(x)", -1000.0, -1.0},
        {"abs(x)", -2.5, 2.5},
        {"exp(x)", 0.0, 1.0},
        {"cosh(x)+sinh(x)", 0.0, 1.0},
        {"asin(x)+acos(x)", 2.0, kNaN},
        {"1.5e+3*x", 2.0, 3000.0},
        {"2.5E-1+x", 0.0, 0.25},
        {"sin+1", 0.0, 1.0},  // sin without "(" is a variable, bound to 0
        {"pi*e", 0.0, 0.0},   // no named constants
    };
    for (const ValueRow& row : rows) {
        auto parsed = Parse(row.text);
        ASSERT_TRUE(parsed->ok) << row.text;
        if (parsed->variables("x")) parsed->variables["x"] = row.x;
        int flag = 1;
        double value = parsed->Eval(&flag);
        EXPECT_EQ(flag, 1) << row.text;
        if (std::isnan(row.expected)) {
            EXPECT_TRUE(std::isnan(value)) << row.text << " gave " << value;
        } else {
            EXPECT_DOUBLE_EQ(value, row.expected) << row.text << " at x=" << row.x;
        }
    }
}

TEST(Evaluation, TanNearPoleIsLargeButFiniteAndFlagStays) {
    auto parsed = Parse("tan(x)");
    parsed->variables["x"] = 1.5707963267948966;
    int flag = 1;
    double value = parsed->Eval(&flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_GT(std::fabs(value), 1e15);
}

TEST(Evaluation, EveryOccurrenceOfAVariableReadsOneCell) {
    auto parsed = Parse("x*x-x");
    ASSERT_TRUE(parsed->ok);
    int count = 0;
    parsed->variables.CountElem(&count);
    EXPECT_EQ(count, 1);
    double* cell = &parsed->variables["x"];
    int bound = 0;
    for (int i = 0; i < parsed->count; ++i) {
        if (parsed->elements[i].kind == KIND_VARIABLE) {
            EXPECT_EQ(parsed->elements[i].number_source, cell);
            ++bound;
        }
    }
    EXPECT_EQ(bound, 3);
    *cell = 4.0;
    int flag = 1;
    EXPECT_EQ(parsed->Eval(&flag), 12.0);
    *cell = -1.0;  // no rebinding between evaluations
    EXPECT_EQ(parsed->Eval(&flag), 2.0);
}

struct SigmaRow {
    const char* text;
    double n_outside;
    double expected;  // when the evaluation succeeds
    SumFault fault;   // SUM_FAULT_NONE: it succeeds
};

// Summation bounds: truncation toward zero, 64-bit counting; a bound that is not a number or
// does not fit in 32 bits, or more terms than the limit, fail the evaluation with their fault
// (before any term runs).
TEST(Evaluation, SummationBoundsAndLimits) {
    const SumFault ok = SUM_FAULT_NONE;
    const SumFault bound = SUM_FAULT_BOUND;
    const SigmaRow rows[] = {
        {"sigma[n(-1.9,1),n]", 0, 0, ok},  // toward zero: -1 ... 1
        {"sigma[n(5,5),7]", 0, 7, ok},
        {"sigma[n(1,3),n]*sigma[n(1,2),n]", 0, 18, ok},
        {"log(2,sigma[k(1,3),k]+2)", 0, 3, ok},
        {"sigma[n(2147483646,2147483647),n]", 0, 4294967293.0, ok},  // no 32-bit overflow
        {"sigma[n(2147483647.9,2147483647),n]", 0, 2147483647.0, ok},
        {"sigma[n(-2147483648.9,-2147483647),1]", 0, 2.0, ok},
        {"sigma[n(3,1),n*sigma[m(1,1e12),m]]", 0, 0.0, ok},  // an empty sum's body never runs
        {"sigma[n(1,2147483648),n]", 0, 0, bound},
        {"sigma[n(1,1e12),n]", 0, 0, bound},
        {"sigma[n(1e17,10),1]", 0, 0, bound},
        {"sigma[n(-2147483649,1),1]", 0, 0, bound},
        {"sigma[n(1,inf),x]", 0, 0, bound},
        {"sigma[n(nan,1),1]", 0, 0, bound},
        {"1+sigma[n(1,3),sigma[m(1,nan),m]]", 0, 0, bound},
        {"sigma[n(1,1000000),sigma[m(1,1000000),n*m]]", 0, 0, SUM_FAULT_TERMS},
    };
    for (const SigmaRow& row : rows) {
        auto parsed = Parse(row.text);
        ASSERT_TRUE(parsed->ok) << row.text << " at " << parsed->error.formula_position;
        if (parsed->variables("n")) parsed->variables["n"] = row.n_outside;
        int flag = 1;
        const double value = parsed->Eval(&flag);
        EXPECT_EQ(flag, row.fault == ok ? 1 : 0) << row.text;
        EXPECT_EQ(Last_SumFault(), row.fault) << row.text;
        if (row.fault == ok) {
            EXPECT_EQ(value, row.expected) << row.text;
        }
    }
    // The next evaluation starts without the last one's fault.
    auto fine = Parse("sigma[n(1,10),n]");
    int flag = 1;
    EXPECT_EQ(fine->Eval(&flag), 55.0);
    EXPECT_EQ(Last_SumFault(), ok);
}

// The terms one evaluation adds, counted before any runs: each term of a summation around
// another counts the inner one's terms again, a body without its variable counts once.
TEST(Evaluation, SummationTermsAreCountedAgainstTheLimit) {
    const struct {
        const char* text;
        double terms;
        SumFault fault;
    } rows[] = {
        {"x+1", 0, SUM_FAULT_NONE},
        {"sigma[n(1,10),n]", 10, SUM_FAULT_NONE},
        {"sigma[n(1,10),sigma[m(1,5),n*m]]", 60, SUM_FAULT_NONE},
        {"sigma[n(1,4),2]+sigma[n(3,1),n]", 1, SUM_FAULT_NONE},
        {"sigma[n(1,2000000000),sigma[m(1,9),m]]", 10, SUM_FAULT_NONE},
        {"sin(sigma[n(1,10000),sigma[m(1,9999),m*n]])", 1e8, SUM_FAULT_NONE},  // the limit
        {"sigma[n(0,100000000),n]", 0, SUM_FAULT_TERMS},
    };
    for (const auto& row : rows) {
        auto parsed = Parse(row.text);
        ASSERT_TRUE(parsed->ok) << row.text;
        double terms = -1.0;
        EXPECT_EQ(Check_Summations(parsed->root, &terms), row.fault) << row.text;
        if (row.fault == SUM_FAULT_NONE) {
            EXPECT_EQ(terms, row.terms) << row.text;
        }
    }
}

TEST(Evaluation, UnreadableRangeOrMissingNodeClearsTheFlag) {
    // A range element whose text does not read as name(min,max).
    CompForm elements[8];
    formula_test::Make_UnreadableSigma(elements);
    AscArray<double> table;
    int left = 1;
    int right = 1;
    EXPECT_EQ(SigmaCalc(&elements[0], &elements[2], &elements[4], table, &left, &right,
                        g_ufunc_list, EmptyArray),
              0.0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);

    int flag = 1;
    EXPECT_EQ(BinTreeFunc(&elements[0], &flag, table, g_ufunc_list, EmptyArray), 0.0);
    EXPECT_EQ(flag, 0);

    flag = 1;
    EXPECT_EQ(CalcValue(nullptr, &flag, table, g_ufunc_list, EmptyArray), 0.0);
    EXPECT_EQ(flag, 0);

    flag = 1;  // a bracket reached as an operand
    EXPECT_EQ(CalcValue(&elements[1], &flag, table, g_ufunc_list, EmptyArray), 0.0);
    EXPECT_EQ(flag, 0);
}

// The evaluator keeps literals converted, ranges read and squares as products, yet must
// give exactly what the literal reading of the rules gives.
TEST(Evaluation, BitIdenticalToTheLiteralRules) {
    const double values[] = {0.0,   -0.0, 1.0,     -1.0,  0.5,  3.0,   -2.75, 1e-300,
                             1e300, 7e-5, 123.456, -1e10, kInf, -kInf, kNaN,  2.0};
    for (const char* text : formula_test::kFormulaRows) {
        auto fast = Parse(text);
        auto literal = Parse(text);
        ASSERT_TRUE(fast->ok) << text;
        for (double x : values) {
            for (double y : {2.0, -0.5, 0.0, kNaN, 1e200}) {
                for (auto* parsed : {fast.get(), literal.get()}) {
                    for (const char* name : {"x", "y", "a", "b", "c", "d"}) {
                        if (parsed->variables(name)) parsed->variables[name] = x + y;
                    }
                    if (parsed->variables("x")) parsed->variables["x"] = x;
                    if (parsed->variables("y")) parsed->variables["y"] = y;
                }
                int fast_flag = 1;
                int literal_flag = 1;
                double fast_value = fast->Eval(&fast_flag);
                double literal_value = reference::BinTreeFunc(literal->root, &literal_flag,
                                                              literal->variables, EmptyArray);
                EXPECT_TRUE(Same_Bits(fast_value, literal_value))
                    << text << " x=" << x << " y=" << y << ": " << fast_value << " vs "
                    << literal_value;
                EXPECT_EQ(fast_flag, literal_flag) << text;
            }
        }
    }
}

// Squares are where a product and pow(x, 2) can differ: pow may round a true square lying
// on or near a tie between two doubles either way. Every path that squares (the shortcut
// itself, the compiled program with a variable or a computed value, the tree walk, and the
// block program's two square instructions) must give pow's bits, NaNs included.
class SquarePaths {
public:
    SquarePaths()
        : variable_(Parse("x^2")),
          computed_(Parse("(x+0)^2")),
          // A summation keeps the whole formula in the tree walk; it adds +0 to the square.
          walked_(Parse("x^2+sigma[n(1,2),0*n]")) {}

    bool Ready() const { return variable_->ok && computed_->ok && walked_->ok; }

    // How many of xs some path squares differently from libm's pow (the first few reported).
    int Mismatches(const std::vector<double>& xs) {
        BlockFormula variable_block(variable_->root, {&variable_->variables["x"]});
        BlockFormula computed_block(computed_->root, {&computed_->variables["x"]});
        EXPECT_TRUE(variable_block.Ready() && computed_block.Ready());
        std::vector<double> lane_variable(xs.size());
        std::vector<double> lane_computed(xs.size());
        const BlockFormula::Input input{xs.data(), true};
        variable_block.Run(&input, lane_variable.data(), xs.size());
        computed_block.Run(&input, lane_computed.data(), xs.size());
        int mismatches = 0;
        for (size_t i = 0; i < xs.size(); ++i) {
            const double x = xs[i];
            const double of_x = Pow_Square(x);
            const double of_sum = Pow_Square(x + 0.0);
            variable_->variables["x"] = x;
            computed_->variables["x"] = x;
            walked_->variables["x"] = x;
            int flag = 1;
            const double got[] = {Square_As_Pow(x),       variable_->Eval(&flag),
                                  computed_->Eval(&flag), walked_->Eval(&flag),
                                  lane_variable[i],       lane_computed[i]};
            const double want[] = {of_x, of_x, of_sum, of_x + 0.0, of_x, of_sum};
            for (size_t path = 0; path < std::size(got); ++path) {
                if (Bits(got[path]) != Bits(want[path]) && ++mismatches <= 5) {
                    ADD_FAILURE() << "path " << path << " x = " << std::hexfloat << x << ": "
                                  << got[path] << " against pow's " << want[path];
                }
            }
        }
        return mismatches;
    }

    static uint64_t Bits(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    // libm's pow itself: a literal exponent would let the compiler use a product.
    static double Pow_Square(double x) {
        volatile double two = 2.0;
        return std::pow(x, two);
    }

private:
    std::unique_ptr<ParsedFormula> variable_;
    std::unique_ptr<ParsedFormula> computed_;
    std::unique_ptr<ParsedFormula> walked_;
};

// The ends of the ranges where the product may stand for pow, each with its neighbours.
TEST(Evaluation, SquaresAtTheEndsOfTheProductsRangeArePows) {
    SquarePaths paths;
    ASSERT_TRUE(paths.Ready());
    std::vector<double> xs;
    const double centres[] = {
        0x1p-1074,               // the square underflows to zero
        0x1.6a09e667f3bcdp-538,  // the square near half the smallest subnormal
        0x1p-537,                // the square is the smallest subnormal
        0x1p-511,                // the square is the smallest normal double
        0x1p-400,                // the square is the product's least, 2^-800
        0x1p-16,                 // the square ends the inner band, 2^-32 ...
        0x1p+16,                 // ... 2^32
        0x1.6a09e667f3bcdp+16,   // an irrational root: its square lies just off 2^33
        1.0,                     // squares just off a power of two
        94906297.0,              // the square lies exactly on a tie
        0x1.fffffffffffffp+511,  // the largest square that does not overflow ...
        0x1p+512,                // ... and the least that does
    };
    for (double centre : centres) {
        for (double x : {std::nextafter(centre, 0.0), centre, std::nextafter(centre, kInf)}) {
            xs.push_back(x);
            xs.push_back(-x);
        }
    }
    for (double x : {0.0, -0.0, kInf, -kInf, kNaN, -kNaN}) xs.push_back(x);
    EXPECT_EQ(paths.Mismatches(xs), 0);
}

// Random doubles of every exponent, squares that are exact or exact ties (few significant
// bits), and full-precision values picked for squares within a twentieth of a gap of a tie,
// where the product's test decides and pow rounds now and then the other way.
TEST(Evaluation, SquaresArePowsBitForBit) {
    SquarePaths paths;
    ASSERT_TRUE(paths.Ready());
    std::mt19937_64 generator(20261209);
    std::vector<double> xs;
    for (int i = 0; i < 100000; ++i) {
        const uint64_t bits = generator();
        double x = 0.0;
        std::memcpy(&x, &bits, sizeof x);
        xs.push_back(x);
    }
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_int_distribution<int> width(1, 40);
    for (int i = 0; i < 100000; ++i) {
        const int bits = width(generator);
        const uint64_t mantissa = (generator() >> (64 - bits)) | (uint64_t{1} << (bits - 1));
        const double x = std::ldexp(static_cast<double>(mantissa), exponent(generator) - bits);
        xs.push_back(i % 2 ? -x : x);
    }
    // The distance from the true square to the product, in gaps towards it, from fma and
    // nextafter: independent of how the evaluator measures it.
    std::uniform_int_distribution<uint64_t> mantissa_bits(0, (uint64_t{1} << 52) - 1);
    std::uniform_int_distribution<int> near_exponent(-420, 520);
    long near_ties = 0;
    while (near_ties < 100000) {
        const double x =
            std::ldexp(1.0 + std::ldexp(static_cast<double>(mantissa_bits(generator)), -52),
                       near_exponent(generator));
        const double product = x * x;
        const double error = std::fma(x, x, -product);
        const double gap = std::fabs(std::nextafter(product, error > 0 ? kInf : -kInf) - product);
        if (std::isfinite(gap) && std::fabs(error) >= 0.45 * gap) {
            xs.push_back(x);
            ++near_ties;
        }
    }
    EXPECT_EQ(paths.Mismatches(xs), 0);
    long differing = 0;
    for (double x : xs) {
        const double product = x * x;
        if (std::isfinite(product) && product != SquarePaths::Pow_Square(x)) ++differing;
    }
    std::printf("squares where the product and pow differ: %ld of %zu\n", differing, xs.size());
    if (differing == 0) {
        GTEST_SKIP() << "this libm's pow rounds every square here as the product does, so no "
                        "wrong use of the product could show";
    }
}

TEST(Evaluation, NoAllocationWithoutSummation) {
    for (const char* text : {"sin(x)*cos(x)+x/3", "sqrt(x^2+y^2)-1", "log(2,x)+exp(-x^2)"}) {
        auto parsed = Parse(text);
        ASSERT_TRUE(parsed->ok);
        int flag = 1;
        parsed->Eval(&flag);  // first evaluation fills the caches
        long before = Allocation_Count();
        volatile double sink = 0.0;
        for (int i = 0; i < 1000; ++i) {
            parsed->variables["x"] = i * 0.01;
            sink = parsed->Eval(&flag);
        }
        (void)sink;
        EXPECT_EQ(Allocation_Count() - before, 0) << text;
    }
}

TEST(Evaluation, LiteralsReadTheSameUnderADecimalCommaLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    }
    auto parsed = Parse("1.5*x+sigma[n(1.5,3.5),n]");
    ASSERT_TRUE(parsed->ok);
    parsed->variables["x"] = 2.0;
    int flag = 1;
    double value = parsed->Eval(&flag);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(value, 3.0 + 6.0);
}

// The user function table is never filled by the program; a function put there by hand
// takes the whole call sequence: arguments first, then the parameters a0, a1, ...
TEST(UserFunctions, CallSequenceWithAHandMadeDefinition) {
    auto definition = Parse("a0*a1+1");
    ASSERT_TRUE(definition->ok);
    auto* function = new UsrFuncProp("f");
    function->argNum = 2;
    function->funcDef = new CompForm[definition->count];
    for (int i = 0; i < definition->count; ++i) function->funcDef[i] = definition->elements[i];
    function->funcAryNum = definition->count;
    int index = 0;
    function->funcRoot =
        Create_BinTree(&index, 0, nullptr, nullptr, function->funcDef, definition->count);
    Create_SymbolTable<double>(function->funcDef, definition->count, ufunc_argArray);
    g_ufunc_list.the_root = function;

    auto call = Parse("f(2,x+1)");
    auto nested = Parse("f(f(1,2),x)");
    g_ufunc_list.the_root = nullptr;  // hand the table back empty before any assertion
    ASSERT_TRUE(call->ok);
    ASSERT_TRUE(nested->ok);
    EXPECT_EQ(call->elements[0].kind, KIND_USER_FUNCTION);
    EXPECT_EQ(call->elements[0].argm_num, 2);

    g_ufunc_list.the_root = function;
    call->variables["x"] = 3.0;
    nested->variables["x"] = 3.0;
    int flag = 1;
    double simple = call->Eval(&flag);
    double inner_first = nested->Eval(&flag);
    g_ufunc_list.the_root = nullptr;
    delete function;
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(simple, 9.0);        // 2 * 4 + 1
    EXPECT_EQ(inner_first, 10.0);  // (1 * 2 + 1) * 3 + 1
}

TEST(UserFunctions, EmptyTableRefusesCallsAndAnswersNothing) {
    EXPECT_EQ(g_ufunc_list("f"), 0);
    EXPECT_EQ(g_ufunc_list.PutArgNum("f"), 0);
    EXPECT_EQ(g_ufunc_list["f"], nullptr);
    for (const char* text : {"f(x)", "g(1,2)"}) {
        auto parsed = Parse(text);
        EXPECT_FALSE(parsed->ok) << text;
        EXPECT_EQ(parsed->error.error_kind, 1);
        EXPECT_EQ(parsed->error.formula_position, 1) << text;
    }
}

TEST(UserFunctions, SerchStopsAtTheInsertionPoint) {
    UsrFuncArray table(nullptr);
    auto* b = new UsrFuncProp("b");
    auto* d = new UsrFuncProp("d");
    b->the_next = d;
    table.the_root = b;
    struct Row {
        const char* key;
        const char* stops_at;  // null: the end of the list
        int found;
    };
    const Row rows[] = {
        {"a", "b", 0}, {"b", "b", 1}, {"c", "d", 0}, {"d", "d", 1}, {"e", nullptr, 0}};
    for (const Row& row : rows) {
        BaseLnList* root = table.the_root;
        int state = -1;
        BaseLnList** link = Serch(&root, row.key, &state);
        EXPECT_EQ(state, row.found) << row.key;
        if (row.stops_at == nullptr) {
            EXPECT_EQ(*link, nullptr) << row.key;
        } else {
            ASSERT_NE(*link, nullptr) << row.key;
            EXPECT_STREQ((*link)->label, row.stops_at) << row.key;
        }
    }
    EXPECT_EQ(table("d"), 1);  // present without a definition
}

}  // namespace
