// --import: the CSV --csv writes reads back as the same series (names, points, gaps, ragged
// lengths), whatever documents made it; --import-format and --columns tell it the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "session_run.h"
#include "support/temp_dir.h"

namespace {

std::string Read_All(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Random documents of one to four series: explicit, parametric and polar formulas with gaps
// (sqrt and log below zero, a pole), negative zero, and unequal lengths.
TEST(Import, WhatCsvWritesReadsBackAsTheSameSeries) {
    const char* formulas[] = {
        "explicit:sin(x):x(-5,5)[%d]",        "explicit:sqrt(x):x(-2,2)[%d]",
        "explicit:1/x:x(-1,1)[%d]",           "explicit:log(10,x)*1e7:x(-1,3)[%d]",
        "param:x=cos(t):y=sin(t):t(0,6)[%d]", "polar:r=1+t:t(0,3)[%d]",
        "explicit:-0*x+1e-300:x(0,1)[%d]",
    };
    std::mt19937 random(20261213);
    support::TempDir dir("import");
    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> args;
        const int series = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < series; ++i) {
            char plot[96];
            std::snprintf(plot, sizeof plot, formulas[random() % std::size(formulas)],
                          1 + static_cast<int>(random() % 60));
            args.insert(args.end(), {"--plot", plot});
        }
        const std::string first = dir.Path() + "/a.csv", second = dir.Path() + "/b.csv";
        args.insert(args.end(), {"--csv", first});
        ASSERT_EQ(session_run::Run(args, nullptr).status, 0) << round;
        ASSERT_EQ(session_run::Run({"--import", first, "--csv", second}, nullptr).status, 0)
            << round;
        EXPECT_EQ(Read_All(first), Read_All(second)) << "round " << round;
    }
}

// --csv-exact keeps every digit: values that 6 digits would merge, the smallest subnormal and
// negative zero come back bit for bit.
TEST(Import, CsvExactKeepsEveryDigit) {
    const double values[] = {
        1000000.01,          1000000.02, 1000000.04, 0.1, 1.0 / 3.0, 4.9406564584124654e-324,
        -123456789.12345678, -0.0};
    support::TempDir dir("exact");
    const std::string table = dir.Path() + "/t.csv", written = dir.Path() + "/e.csv";
    std::string text = "x,y\n";
    for (size_t i = 0; i < std::size(values); ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%zu,%.17g\n", i, values[i]);
        text += row;
    }
    std::ofstream(table) << text;
    ASSERT_EQ(session_run::Run({"--import", table, "--csv-exact", written}, nullptr).status, 0);
    std::istringstream lines(Read_All(written));
    std::string line;
    std::getline(lines, line);  // the names
    for (double value : values) {
        ASSERT_TRUE(std::getline(lines, line));
        const double read = std::strtod(line.c_str() + line.find(',') + 1, nullptr);
        EXPECT_EQ(std::memcmp(&read, &value, sizeof read), 0) << line;
    }
}

// The settings and roles given on the command line are the next import's (what --csv-exact
// then writes, or the reason a malformed one is refused with status 2).
TEST(Import, FormatAndColumnsAsGiven) {
    support::TempDir dir("format");
    const std::string table = dir.Path() + "/t.csv", written = dir.Path() + "/w.csv";
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> told;
        int status;
        const char* expected;  // what --csv-exact writes, or a part of standard error
    } rows[] = {
        {"a decimal comma with dots grouping",
         "x;y\n1;1.234\n",
         {"--import-format", "decimal=,,group=."},
         0,
         "y, ,\r\n1,1234,\r\n"},
        {"a column skipped, x the second",
         "a,t,v\n9,0,1\n9,1,2\n",
         {"--columns", "skip,x,y"},
         0,
         "v, ,\r\n0,1,\r\n1,2,\r\n"},
        {"an unknown separator",
         "x,y\n1,2\n",
         {"--import-format", "sep=|"},
         2,
         "--import-format takes KEY=VALUE"},
        {"a decimal mark grouping too",
         "x,y\n1,2\n",
         {"--import-format", "decimal=.,group=."},
         2,
         "the decimal mark cannot also group"},
        {"an error before its column",
         "x,y\n1,2\n",
         {"--columns", "dy,y"},
         2,
         "--columns takes a y"},
        {"an unknown role", "x,y\n1,2\n", {"--columns", "x,z"}, 2, "--columns takes ROLE"},
    };
    for (const auto& row : rows) {
        std::ofstream(table) << row.text;
        std::remove(written.c_str());
        std::vector<std::string> args = row.told;
        args.insert(args.end(), {"--import", table, "--csv-exact", written});
        const cli_run::Outcome r = cli_run::Run_Cli(args);
        EXPECT_EQ(r.status, row.status) << row.name << "\n" << r.err;
        if (row.status == 0) {
            EXPECT_EQ(Read_All(written), row.expected) << row.name;
        } else {
            EXPECT_NE(r.err.find(row.expected), std::string::npos) << row.name << ": " << r.err;
        }
    }
}

}  // namespace

// A column of errors: the series is fitted with weights 1/dy² and keeps its errors through a
// save, an open and an undo, byte for byte.
TEST(Import, ErrorsWeighTheFitAndStayWithTheSeries) {
    support::TempDir dir("errors");
    const std::string table = dir.Path() + "/t.csv", first = dir.Path() + "/a.dat",
                      again = dir.Path() + "/b.dat", undone = dir.Path() + "/c.dat";
    std::ofstream(table) << "x,y,e\n1,2,0.5\n2,4,0.3\n3,5,1\n4,8,0.6\n";
    const cli_run::Outcome fitted = cli_run::Run_Cli(
        {"--columns", "x,y,dy", "--import", table, "--save", first, "--fit", "poly:1"});
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    // The weighted normal equations solved in exact fractions: a1 = 1.9451515277144398,
    // chi2 = 0.8996310269060155, sd(a1) = sqrt(S / D) = 0.2518535408615998.
    const struct {
        const char* line;
        double value;
    } expected[] = {{"chi2 ", 0.8996310269060155},
                    {"chi2/dof ", 0.44981551345300774},
                    {"coef a1 ", 1.9451515277144398}};
    for (const auto& e : expected) {
        const size_t at = fitted.out.find(e.line);
        ASSERT_NE(at, std::string::npos) << e.line << " in\n" << fitted.out;
        EXPECT_NEAR(std::stod(fitted.out.substr(at + std::strlen(e.line))), e.value, 1e-14)
            << e.line;
    }
    // Its standard error takes dy as the measurement errors, unscaled by chi2/dof.
    std::istringstream a1(fitted.out.substr(fitted.out.find("coef a1 ") + 8));
    double value = 0.0, sd = 0.0;
    a1 >> value >> sd;
    EXPECT_NEAR(sd, 0.2518535408615998, 1e-14);
    const cli_run::Outcome reopened =
        cli_run::Run_Cli({"--open", first, "--save", again, "--select-element", "legend-line:0",
                          "--delete-line", "--undo", "--save", undone, "--fit", "poly:1"});
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    EXPECT_EQ(Read_All(again), Read_All(first));
    EXPECT_EQ(Read_All(undone), Read_All(first));
    EXPECT_NE(reopened.out.find("chi2 0.89963102690601"), std::string::npos) << reopened.out;
}
