// Tables of numbers read as series: the layouts, encodings and damage a user's files have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_table.h"

namespace {

// A series as text: "name:x,y;x,y" with "nan" for a gap, for comparing whole tables.
std::string Shape(const DataTable& table) {
    std::string shape;
    for (const DataSeries& s : table.series) {
        shape += s.name + ":";
        for (size_t i = 0; i < s.x.size(); ++i) {
            auto text = [](double v) {
                if (std::isnan(v)) return std::string("nan");
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%g", v);
                return std::string(buffer);
            };
            shape += (i ? ";" : "") + text(s.x[i]) + "," + text(s.y[i]);
        }
        shape += "|";
    }
    return shape;
}

TEST(DataTable, LayoutsSeparatorsAndGaps) {
    const struct {
        const char* name;
        std::string text;
        const char* shape;  // empty: refused
        const char* why;
    } rows[] = {
        {"commas with a header", "t,a,b\n0,1,2\n1,3,4\n", "a:0,1;1,3|b:0,2;1,4|", ""},
        {"tabs from a spreadsheet", "x\ty\r\n1\t2\r\n3\t4\r\n", "y:1,2;3,4|", ""},
        {"semicolons", "x;y\n1;2\n", "y:1,2|", ""},
        {"runs of spaces, no header", "  1   2  3\n4 5 6\n", ":1,2;4,5|:1,3;4,6|", ""},
        {"comments and blank lines", "# measured\n\nx,y\n# again\n1,2\n", "y:1,2|", ""},
        {"empty and unreadable fields are gaps", "x,y\n1,\n2,abc\n3,4\n", "y:1,nan;2,nan;3,4|", ""},
        {"the program's own export", "a, ,b, ,\r\n0,1,5,6,\r\n0.5,2, , ,\r\n", "a:0,1;0.5,2|b:5,6|",
         ""},
        {"its names may hold commas", "log(2,x), ,y, ,\n1,0,2,3,\n", "log(2,x):1,0|y:2,3|", ""},
        {"numbers as strtod reads them", "x,y\n+1e3,-.5\n0x10,inf\n", "y:1000,-0.5;16,inf|", ""},
        {"out of range", "x,y\n1,1e999\n2,1e-999\n", "y:1,inf;2,0|", ""},
        {"a byte-order mark", "\xEF\xBB\xBFx,y\n1,2\n", "y:1,2|", ""},
        {"CP932 names", std::string("x,\x91\xAA\x92\xE8\n1,2\n"), "測定:1,2|", ""},
        {"a comma inside a tab-separated name", "x\tlog(2,x)\n1\t0\n", "log(2,x):1,0|", ""},
        {"a gap in the first row names nothing", "1,,3\n2,5,6\n", ":1,nan;2,5|:1,3;2,6|", ""},
        {"below the smallest double, and no sign after 0x",
         "x,y\n1,0." + std::string(400, '0') + "1\n2,0x1p-2000\n3,0x-1\n", "y:1,0;2,0;3,nan|", ""},
        {"a byte-order mark before bytes that are not UTF-8", "\xEF\xBB\xBFx,\x82\xA0\n1,2\n", "",
         "文字コードが UTF-8 でも CP932 でもないため読めません"},
        {"a row of words", "x,y\n1,2\nfoo,bar\n", "", "3 行目の 1 列目が数ではありません"},
        {"one column", "1\n2\n", "", "2 列以上の表ではありません (1 行目)"},
        {"nothing but a header", "x,y\n", "", "数の並んだ行がありません"},
        {"not text", std::string("x,y\n1,2\0\n", 9), "",
         "文字でないものが含まれているため読めません"},
    };
    for (const auto& row : rows) {
        DataTable table;
        std::string why;
        const bool read = Read_DataTable(row.text, &table, &why);
        EXPECT_EQ(read, row.shape[0] != '\0') << row.name << ": " << why;
        if (read) {
            EXPECT_EQ(Shape(table), row.shape) << row.name;
        } else {
            EXPECT_EQ(why, row.why) << row.name;
        }
    }
}

// Every double written with 17 digits reads back as itself, whatever the locale would say.
TEST(DataTable, NumbersReadBackBitForBit) {
    const double values[] = {0.1, -2.5e-308, 4.9e-324, 1.7976931348623157e308, -0.0, 1.0 / 3.0};
    for (double v : values) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        double read = 0.0;
        ASSERT_TRUE(Table_Number(text, text + std::strlen(text), &read)) << text;
        EXPECT_EQ(std::memcmp(&read, &v, sizeof v), 0) << text;
    }
}

}  // namespace
