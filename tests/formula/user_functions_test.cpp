// The user's own functions and the unit of angles: which definitions are refused and why, and
// the values of formulas that call a function or take degrees in every evaluator (the flat
// program, the block lanes, the interval form), held to closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "formula/block_formula.h"
#include "formula/calc_bin_tree.h"
#include "formula/create_bin_tree.h"
#include "formula/interval_formula.h"
#include "formula/user_functions.h"
#include "formula/usr_func.h"

namespace {

// Definitions and a unit in force for one case; radians without definitions afterwards.
class InForce {
public:
    InForce(const std::vector<const char*>& texts, AngleUnit unit) {
        std::vector<UserFunction> functions;
        for (const char* text : texts) {
            UserFunction function;
            std::string why;
            EXPECT_TRUE(Read_UserFunction(text, &function, &why)) << text << ": " << why;
            functions.push_back(function);
        }
        std::string why;
        EXPECT_TRUE(Install_UserFunctions(functions, &why)) << why;
        Set_AngleUnit(unit);
    }
    ~InForce() {
        std::string why;
        Install_UserFunctions({}, &why);
        Set_AngleUnit(AngleUnit::Radian);
    }
    InForce(const InForce&) = delete;
    InForce& operator=(const InForce&) = delete;
};

// A formula prepared as registration prepares it, its tree built and x bound.
struct Ready {
    explicit Ready(const std::string& text) {
        elements.reset(Prepared_Formula(text, &count));
        if (!elements) return;
        int index = 0;
        root = Create_BinTree(&index, 0, nullptr, nullptr, elements.get(), count);
        Create_SymbolTable<double>(elements.get(), count, variables);
        x = &variables["x"];
    }
    std::unique_ptr<CompForm[]> elements;
    int count = 0;
    CompForm* root = nullptr;
    AscArray<double> variables;
    double* x = nullptr;
};

TEST(OwnFunctions, RefusalsNameWhyAndDefineNothing) {
    const struct {
        std::vector<const char*> texts;
        const char* why;  // a part of the message
    } rows[] = {
        {{"f(x)=x+y"}, "y は引数にない名前"},
        {{"f(x)=pi*x"}, "pi は引数にない名前"},
        {{"f(x)=g(x)"}, "関数 g は定義されていません"},
        {{"sin(x)=x"}, "sin は組み込みの関数の名前"},
        {{"sigma(n)=n"}, "sigma は組み込みの関数の名前"},
        {{"f(x)=1+f(x-1)"}, "f は自分自身を呼んでいます"},
        {{"f(x)=g(x)+1", "g(x)=2*f(x)"}, "f → g → f"},
        {{"f(x)=g(x)", "g(x)=h(x)", "h(x)=f(x)"}, "f → g → h → f"},
        {{"f(a,b,c,d,g,h,i,j,k,l,m)=a"}, "引数は 10 個まで"},
        {{"f(x,x)=x"}, "引数 x が二度"},
        {{"f=x"}, "名前(引数1,引数2,…)=式"},
        {{"f()=1"}, "名前(引数1,引数2,…)=式"},
        {{"2f(x)=x"}, "英字で始まる"},
        {{"f(x)=x", "f(y)=y"}, "関数 f が二度定義"},
        {{"f(x,y)=x*y", "g(x)=f(x)"}, "関数 f の引数の数が合いません"},
        {{"f(x)=x+*2"}, "おかしいところ: x+*"},
    };
    const InForce kept({"k(x)=x+1"}, AngleUnit::Radian);
    for (const auto& row : rows) {
        std::vector<UserFunction> functions;
        std::string why;
        bool read = true;
        for (const char* text : row.texts) {
            UserFunction function;
            read = read && Read_UserFunction(text, &function, &why);
            functions.push_back(function);
        }
        if (read) {
            EXPECT_FALSE(Install_UserFunctions(functions, &why)) << row.texts[0];
        }
        EXPECT_NE(why.find(row.why), std::string::npos) << row.texts[0] << " says: " << why;
        ASSERT_EQ(User_Functions().size(), 1u) << row.texts[0];
        EXPECT_EQ(User_Functions()[0].name, "k");
        EXPECT_EQ(g_ufunc_list.PutArgNum("k"), 1);
        EXPECT_EQ(g_ufunc_list("f"), 0) << row.texts[0];
    }
}

TEST(OwnFunctions, EveryEvaluatorGivesTheClosedForm) {
    constexpr AngleUnit R = AngleUnit::Radian;
    constexpr AngleUnit D = AngleUnit::Degree;
    const struct {
        std::vector<const char*> definitions;
        AngleUnit unit;
        const char* formula;
        double x;
        double exact;
    } rows[] = {
        {{"f(x)=x^2+1"}, R, "f(x)", 3.0, 10.0},
        {{"f(x)=x^2+1"}, R, "f(f(x))-f(2)", 1.0, 0.0},
        {{"g(a,b)=a*b-b"}, R, "g(x,2)", 5.0, 8.0},
        {{"g(a,b)=a-b"}, R, "g(2,x)", 5.0, -3.0},  // the arguments in their order
        {{"f(u)=2*u", "g(u)=f(u)+f(1)"}, R, "g(x)^2", 1.5, 25.0},
        {{"q(a0,a1)=a0/a1"}, R, "q(a1,x)+0*a1", 4.0, 0.0},  // parameters named as the table's
        // An argument's summation variable is not the definition's own: h(1) + h(2).
        {{"h(t)=sigma[n(1,3),t*n]"}, R, "sigma[n(1,2),h(n)]+0*x", 0.0, 18.0},
        {{}, D, "sin(x)", 30.0, 0.5},
        {{}, D, "cos(x)", 60.0, 0.5},
        {{}, D, "tan(x)", 45.0, 1.0},
        {{}, D, "sin(x)", 180.0, 0.0},
        {{}, D, "asin(x)", 0.5, 30.0},
        {{}, D, "acos(x)", -1.0, 180.0},
        {{}, D, "atan(x)", 1.0, 45.0},
        {{}, D, "atan(x)^2", 1.0, 2025.0},             // the result in degrees, then squared
        {{}, D, "sinh(x)-cosh(x)+exp(-x)", 0.5, 0.0},  // not angles
        {{"p(t)=sin(t)^2+cos(t)^2"}, D, "p(x)", 40.0, 1.0},
        {{}, R, "sin(x)", 0.5235987755982988, 0.5},
    };
    for (const auto& row : rows) {
        const InForce math(row.definitions, row.unit);
        Ready f(row.formula);
        ASSERT_NE(f.root, nullptr) << row.formula;
        const double tolerance = 1e-15 * std::max(1.0, std::fabs(row.exact));
        *f.x = row.x;
        int flag = 1;
        const double value = BinTreeFunc(f.root, &flag, f.variables, g_ufunc_list, EmptyArray);
        EXPECT_EQ(flag, 1) << row.formula;
        EXPECT_NEAR(value, row.exact, tolerance) << row.formula << " at " << row.x;

        BlockFormula block(f.root, {f.x});
        ASSERT_TRUE(block.Ready()) << row.formula;
        const BlockFormula::Input input{&row.x, true};
        double lane = NAN;
        block.Run(&input, &lane, 1);
        EXPECT_NEAR(lane, row.exact, tolerance) << row.formula << " (block)";

        // The interval form encloses the exact value: degrees are scaled by π/180 itself.
        const IntervalFormula balls(f.root, f.x);
        ASSERT_TRUE(balls.Ready()) << row.formula;
        const IntervalValue enclosure = balls.Evaluate(row.x, row.x, 0);
        ASSERT_TRUE(enclosure.defined) << row.formula;
        EXPECT_LE(enclosure.lo[0], row.exact) << row.formula << " (interval)";
        EXPECT_GE(enclosure.hi[0], row.exact) << row.formula << " (interval)";
        EXPECT_LT(enclosure.hi[0] - enclosure.lo[0], 1e-12) << row.formula;
    }
}

}  // namespace
