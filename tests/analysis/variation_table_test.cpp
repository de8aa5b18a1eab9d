// The table of increase and decrease against textbook answers worked by hand: where its
// columns stand (closed forms), what kind each is, and the signs of f' and f'' at each column
// and on each interval between.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/variation_table.h"
#include "kinds/math_form.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Point {
    double x;
    const char* kind;
    const char* signs;  // f' then f'' at the point
};

struct Case {
    const char* formula;
    double a, b;
    std::vector<Point> points;
    std::vector<const char*> intervals;  // f' then f'' on each interval, left to right
};

TEST(VariationTable, TextbookTables) {
    const double s3 = 1 / std::sqrt(3.0), e = std::exp(1.0);
    const Case cases[] = {
        {"x^3-3*x",
         -3,
         3,
         {{-3, "end", "+-"},
          {-1, "max", "0-"},
          {0, "inflection", "-0"},
          {1, "min", "0+"},
          {3, "end", "++"}},
         {"+-", "--", "-+", "++"}},
        {"x^4-2*x^2",
         -2,
         2,
         {{-2, "end", "-+"},
          {-1, "min", "0+"},
          {-s3, "inflection", "+0"},
          {0, "max", "0-"},
          {s3, "inflection", "-0"},
          {1, "min", "0+"},
          {2, "end", "++"}},
         {"-+", "++", "+-", "--", "-+", "++"}},
        {"x*exp(-x)",
         -1,
         4,
         {{-1, "end", "+-"}, {1, "max", "0-"}, {2, "inflection", "-0"}, {4, "end", "-+"}},
         {"+-", "--", "-+"}},
        {"ln(x)/x",
         1,
         5,
         {{1, "end", "+-"},
          {e, "max", "0-"},
          {std::pow(e, 1.5), "inflection", "-0"},
          {5, "end", "-+"}},
         {"+-", "--", "-+"}},
        // A pole: no value, no derivative, and the signs change across it.
        {"x+1/x",
         -3,
         3,
         {{-3, "end", "+-"},
          {-1, "max", "0-"},
          {0, "pole", "xx"},
          {1, "min", "0+"},
          {3, "end", "++"}},
         {"+-", "--", "-+", "++"}},
        {"sin(x)+cos(x)",
         0,
         2 * kPi,
         {{0, "end", "+-"},
          {kPi / 4, "max", "0-"},
          {3 * kPi / 4, "inflection", "-0"},
          {5 * kPi / 4, "min", "0+"},
          {7 * kPi / 4, "inflection", "+0"},
          {2 * kPi, "end", "+-"}},
         {"+-", "--", "-+", "++", "+-"}},
        // A corner is an extremum without a derivative; x^3's flat point is no extremum.
        {"abs(x)", -1, 1, {{-1, "end", "-0"}, {0, "min", "xx"}, {1, "end", "+0"}}, {"-0", "+0"}},
        {"x^3",
         -1,
         1,
         {{-1, "end", "+-"}, {0, "stationary", "00"}, {1, "end", "++"}},
         {"+-", "++"}},
    };
    for (const Case& c : cases) {
        g_mathlist.Clear();
        char name[80] = "x";
        double lo = c.a, hi = c.b;
        int steps = 100;
        ASSERT_EQ(FnReg_Explicit(c.formula, name, &lo, &hi, &steps), 1) << c.formula;
        MathForm* form = g_mathlist[g_mathlist.PutElementNum() - 1];
        FormulaOfX f;
        f.root = form->the_formtop;
        f.variables = &form->var_array;
        f.cell = &form->var_array["x"];
        const VariationTable table = Variation_Table(f, c.a, c.b);
        ASSERT_EQ(table.columns.size(), 2 * c.points.size() - 1) << c.formula;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const VariationColumn& col = table.columns[i];
            SCOPED_TRACE(testing::Message() << c.formula << " column " << i);
            ASSERT_EQ(col.point, i % 2 == 0);
            const std::string signs{col.d1, col.d2};
            if (col.point) {
                const Point& p = c.points[i / 2];
                EXPECT_NEAR(col.x, p.x, 1e-13 * std::max(1.0, std::fabs(p.x)));
                EXPECT_STREQ(Variation_KindWord(col.kind), p.kind);
                EXPECT_EQ(signs, p.signs);
            } else {
                EXPECT_EQ(signs, c.intervals[i / 2]);
                EXPECT_TRUE(col.certified);
                EXPECT_EQ(col.x, table.columns[i - 1].x);
                EXPECT_EQ(col.x_end, table.columns[i + 1].x);
            }
        }
    }
    g_mathlist.Clear();
}

}  // namespace
