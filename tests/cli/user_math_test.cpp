// --define and --angle as plotari-cli runs them: a defined function and degrees in evaluation,
// analysis and the document file; a definition that does not read is refused with a message
// box naming why, and defining is a step that 元に戻す takes back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/temp_dir.h"

using cli_run::Outcome;
using cli_run::Run_Cli;

namespace {

TEST(UserMath, DefinitionsAndDegreesAsTheFormulaBoxShowsThem) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } rows[] = {
        {{"--define", "f(x)=x^2+1", "--type", "f(x)", "--register", "--set", "x=3", "--ok"},
         "f(x) =10.000000\n"},
        {{"--define", "g(a, b) = a*b - b", "--type", "g(x,2)", "--register", "--set", "x=5",
          "--ok"},
         "g(x,2) =8.000000\n"},
        // A later definition of the same name replaces the first.
        {{"--define", "f(x)=x", "--define", "f(x)=2*x", "--type", "f(x)", "--register", "--set",
          "x=4", "--ok"},
         "f(x) =8.000000\n"},
        {{"--angle", "degree", "--type", "sin(x)+asin(1)", "--register", "--set", "x=30", "--ok"},
         "sin(x)+asin(1) =90.500000\n"},
        {{"--angle", "degree", "--angle", "radian", "--type", "asin(1)", "--register", "--ok"},
         "asin(1) =1.570796\n"},
        // A formula listed before the unit changed follows it.
        {{"--type", "cos(x)", "--register", "--angle", "degree", "--set", "x=60", "--ok"},
         "cos(x) =0.500000\n"},
    };
    for (const auto& row : rows) {
        const Outcome r = Run_Cli(row.args);
        EXPECT_EQ(r.err, "") << row.args[1];
        EXPECT_EQ(r.status, 0) << row.args[1];
        EXPECT_EQ(r.out, row.out) << row.args[1];
    }
}

TEST(UserMath, RefusedDefinitionsSayWhyAndDefineNothing) {
    const struct {
        const char* definition;
        const char* why;
    } rows[] = {
        {"f(x)=x+y", "関数の定義: f の式にある y は引数にない名前です"},
        {"f(x)=h(x)", "関数の定義: f の式にある関数 h は定義されていません。"},
        {"sqrt(x)=x", "関数の定義: sqrt は組み込みの関数の名前なので、定義には使えません。"},
        {"f(x)=f(x)+1", "関数の定義: f は自分自身を呼んでいます。"},
        {"f(a,b,c,d,e,g,h,i,j,k,l)=a", "関数の定義: 引数は 10 個までです（11 個あります）。"},
    };
    for (const auto& row : rows) {
        const Outcome r = Run_Cli({"--define", row.definition, "--type", "f(1)", "--register"});
        EXPECT_EQ(r.status, 1) << row.definition;
        EXPECT_EQ(r.err.find(row.why), 0u) << r.err;
        // Nothing was defined: f( does not read.
        EXPECT_NE(r.err.find("式解析失敗: これは式になってない。\\nおかしいところは f(…なんです"),
                  std::string::npos)
            << r.err;
    }
    // Mutual recursion only arises by changing a definition that another one calls.
    const Outcome r = Run_Cli({"--define", "g(x)=x", "--define", "f(x)=g(x)+1", "--define",
                               "g(x)=f(x)*2", "--type", "g(3)", "--register", "--ok"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("関数の定義: 関数が互いに呼び合っています"), 0u) << r.err;
    EXPECT_EQ(r.out, "g(3) =3.000000\n");  // the first g stays
}

TEST(UserMath, TheDocumentKeepsThemAndUndoTakesThemBack) {
    const support::TempDir dir("usermath");
    const std::string file = dir / "classroom.dat";
    Outcome r = Run_Cli({"--define", "f(x)=x/2", "--angle", "degree", "--plot",
                         "explicit:sin(x)-f(1):x(0,180)[18]", "--save", file});
    ASSERT_EQ(r.status, 0) << r.err;
    // sin x = 1/2 at 30 and 150 degrees: both the definition and the unit came back.
    r = Run_Cli({"--open", file, "--select", "0", "--roots"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "root 30 certified\nroot 150 certified\n");
    // Taken back, the unit is radians again and then the definition is gone.
    r = Run_Cli({"--plot", "explicit:x:x(0,1)[4]", "--define", "f(x)=2*x", "--angle", "degree",
                 "--undo", "--type", "asin(1)", "--register", "--ok", "--undo", "--type", "f(2)",
                 "--register"});
    EXPECT_EQ(r.out, "asin(1) =1.570796\n");
    EXPECT_EQ(r.err, "式解析失敗: これは式になってない。\\nおかしいところは f(…なんです\n");
}

TEST(UserMath, AnalysesProveInDegreesAndThroughDefinitions) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } rows[] = {
        {{"--angle", "degree", "--plot", "explicit:cos(x):x(0,360)[36]", "--roots"},
         "root 90 certified\nroot 270 certified\n"},
        {{"--define", "s(u)=u^2-2", "--plot", "explicit:s(x):x(0,3)[30]", "--roots"},
         "root 1.4142135623730951 certified\n"},
        {{"--angle", "degree", "--plot", "explicit:sin(x):x(0,180)[18]", "--extrema"},
         "max 90 1 certified\n"},
        {{"--angle", "degree", "--plot", "explicit:atan(x):x(0,1)[10]", "--integral", "0,1"},
         nullptr},  // checked below: 45 - 90 ln 2 / π
    };
    for (const auto& row : rows) {
        const Outcome r = Run_Cli(row.args);
        EXPECT_EQ(r.err, "") << row.args[1];
        if (row.out != nullptr) {
            EXPECT_EQ(r.out, row.out) << row.args[1];
            continue;
        }
        double value = 0.0, error = 0.0;
        ASSERT_EQ(std::sscanf(r.out.c_str(), "integral %lf %lf", &value, &error), 2) << r.out;
        // ∫₀¹ atan(x)·180/π dx = (π/4 − ln 2 / 2)·180/π.
        const double exact = 45.0 - 90.0 * 0.69314718055994530942 / 3.14159265358979323846;
        EXPECT_NEAR(value, exact, 1e-12);
        EXPECT_LE(std::fabs(value - exact), error + 1e-15);
    }
}

}  // namespace
