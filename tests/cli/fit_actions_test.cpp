// --fit and --start as plotari-cli prints them: the coef, rss, r2 and formula lines of data
// whose curve is known exactly, the fitted formula registered and drawn, and a fit that cannot
// be made registering nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/graph_on_win.h"
#include "kinds/math_form.h"
#include "session_run.h"
#include "support/temp_dir.h"

namespace {

// The value printed on the line that starts with key ("coef a1", "rss").
double Printed(const std::string& out, const std::string& key) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + " ", 0) == 0)
            return std::strtod(line.c_str() + key.size() + 1, nullptr);
    }
    ADD_FAILURE() << "no line " << key << " in:\n" << out;
    return 0.0;
}

TEST(FitActions, KnownCurvesComeBackAndAFailedFitRegistersNothing) {
    support::TempDir dir("fit");
    const struct {
        const char* name;
        const char* table;  // x,y rows
        std::vector<std::string> actions;
        std::vector<std::pair<const char*, double>> expected;  // printed key, exact value
        const char* told;  // the message of a fit that cannot be made
    } rows[] = {
        {"a parabola",
         "0,1\n1,6\n2,17\n3,34\n4,57\n5,86\n",
         {"--fit", "poly:2"},
         {{"coef a0", 1}, {"coef a1", 2}, {"coef a2", 3}, {"r2", 1}},
         ""},
        {"a growth from its start values",
         "0,2\n1,3.2974425414002564\n2,5.4365636569180902\n"
         "3,8.9633781407727108\n4,14.7781121978613\n",
         {"--start", "a=1.5,b=0.4", "--fit", "model:a*exp(b*x)"},
         {{"coef a", 2}, {"coef b", 0.5}},
         ""},
        {"a power law",
         "1,3\n2,12\n3,27\n4,48\n",
         {"--fit", "power"},
         {{"coef a", 3}, {"coef b", 2}},
         ""},
        {"a gap counted",
         "0,1\n1,6\n2,NA\n3,34\n4,57\n5,86\n",
         {"--fit", "poly:2"},
         {{"coef a2", 3}, {"n", 5}, {"skipped", 1}},
         ""},
        {"a trendline's line through ln y",
         "0,2\n1,3.2974425414002564\n2,5.4365636569180902\n3,8.9633781407727108\n",
         {"--fit", "exp:log"},
         {{"coef a", 2}, {"coef b", 0.5}, {"n", 4}, {"skipped", 0}},
         ""},
        {"too few points", "0,1\n1,2\n", {"--fit", "poly:3"}, {}, "回帰曲線: "},
        // Blanks do not count against a model's length; what it keeps does.
        {"a model long with blanks",
         "0,1\n1,3\n2,5\n3,7\n",
         {"--fit", "model:a" + std::string(240, ' ') + "+ b*x"},
         {{"coef a", 1}, {"coef b", 2}},
         ""},
        {"a model too long",
         "0,1\n1,3\n2,5\n3,7\n",
         {"--fit", "model:a*x+b" +
                       [] {
                           std::string zeros;
                           for (int i = 0; i < 70; ++i) zeros += "+0*x";
                           return zeros;
                       }()},
         {},
         "回帰曲線: 式が長すぎます"},
    };
    for (const auto& row : rows) {
        const std::string table = dir / "t.csv";
        std::ofstream(table) << row.table;
        std::vector<std::string> args = {"--import", table};
        args.insert(args.end(), row.actions.begin(), row.actions.end());
        size_t series = 0;
        int formulas = -1;
        const session_run::Printed printed = session_run::Run(args, [&](GraphOnWin& graph) {
            series = graph.graph_view ? graph.graph_view->PutGrpLnLink()->Count() : 0;
            formulas = g_mathlist.PutElementNum();
        });
        for (const auto& [key, value] : row.expected) {
            EXPECT_NEAR(Printed(printed.out, key), value, 1e-9 * std::max(1.0, std::abs(value)))
                << row.name << " " << key;
        }
        if (row.told[0] == '\0') {
            EXPECT_EQ(printed.status, 0) << row.name << printed.err;
            EXPECT_EQ(series, 2u) << row.name;  // the table's series and the fitted curve
            EXPECT_EQ(formulas, 1) << row.name;
            EXPECT_NE(printed.out.find("\nformula "), std::string::npos) << row.name;
        } else {
            EXPECT_EQ(printed.status, 1) << row.name;
            EXPECT_EQ(printed.err.rfind(row.told, 0), 0u) << row.name << ": " << printed.err;
            EXPECT_EQ(series, 1u) << row.name;
            EXPECT_EQ(formulas, 0) << row.name;
            EXPECT_EQ(printed.out, "") << row.name;
        }
    }
}

// The legend names the curve with 6 significant digits of the least-squares line through
// (1, 2.1), (2, 3.9), (3, 6.2), (4, 7.8), which is 0.15 + 1.94 x; the registered formula keeps
// every digit of the doubles.
TEST(FitActions, TheLegendShowsSixDigitsTheFormulaAll) {
    support::TempDir dir("legend");
    const std::string table = dir / "t.csv";
    std::ofstream(table) << "1,2.1\n2,3.9\n3,6.2\n4,7.8\n";
    std::string legend;
    const session_run::Printed printed =
        session_run::Run({"--import", table, "--fit", "poly:1"}, [&](GraphOnWin& graph) {
            GrpLnLink* lines = graph.graph_view->PutGrpLnLink();
            legend = lines->Array(static_cast<short>(lines->Count() - 1))->PutDateTitle();
        });
    EXPECT_EQ(legend, "0.15+1.94*x");
    const size_t formula = printed.out.find("\nformula ");
    ASSERT_NE(formula, std::string::npos);
    EXPECT_NE(printed.out.substr(formula + 9), legend + "\n");
}

}  // namespace
