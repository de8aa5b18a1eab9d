// Regions as plotari-cli draws them: a region's document saved and opened again draws the same
// picture, writes the same table (its shape is kept after the records) and lists the same
// formula, head and all; the table holds the boundary exactly as the curve headed 0= finds it;
// and a file cut after its records, as a reader that knows only them sees it, still opens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/temp_dir.h"

using cli_run::Outcome;
using cli_run::Read_File;
using cli_run::Run_Cli;

namespace {

// The table without its header line (which names the series after their formulas).
std::string Rows(const std::string& csv) {
    const size_t end = csv.find('\n');
    return end == std::string::npos ? std::string() : csv.substr(end + 1);
}

TEST(Regions, SavedAndOpenedDrawTheSameAndKeepTheCurvesPoints) {
    const support::TempDir dir("regions");
    const struct {
        const char* head;
        const char* rest;
    } rows[] = {
        {"0<", "x^2+y^2-1:x(-2,2):y(-2,2)[40]"},
        {"0>", "x^2+y^2-1:x(-2,2):y(-2,2)[40]"},
        {"0<=", "sin(x)-y:x(-3,3)[60]:y(-2,2)[30]"},
        {"0>=", "x-0.3:x(-1,1)[20]"},  // one variable: a line of points, a half-plane
        {"0>=", "y+0.25:x(-1,1):y(-1,1)[8]"},
    };
    for (const auto& row : rows) {
        const std::string region = std::string("implicit:") + row.head + row.rest;
        SCOPED_TRACE(region);
        const std::string file = dir / "region.dat";
        Outcome r = Run_Cli({"--plot", region, "--save", file, "--png", dir / "drawn.png", "--csv",
                             dir / "drawn.csv", "--svg", dir / "drawn.svg"});
        ASSERT_EQ(r.status, 0) << r.err;
        r = Run_Cli({"--open", file, "--png", dir / "opened.png", "--csv", dir / "opened.csv",
                     "--svg", dir / "opened.svg"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Read_File(dir / "opened.png"), Read_File(dir / "drawn.png"));
        EXPECT_EQ(Read_File(dir / "opened.svg"), Read_File(dir / "drawn.svg"));
        EXPECT_EQ(Read_File(dir / "opened.csv"), Read_File(dir / "drawn.csv"));
        // The formula list keeps the head: drawn again from it, it is the same region twice.
        r = Run_Cli({"--plot", region, "--plot", region, "--png", dir / "twice.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        r = Run_Cli({"--open", file, "--select", "0", "--ok", "--png", dir / "again.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Read_File(dir / "again.png"), Read_File(dir / "twice.png"));
        // The boundary is the curve's: the points 0= draws.
        r = Run_Cli({"--plot", std::string("implicit:0=") + row.rest, "--csv", dir / "curve.csv",
                     "--png", dir / "curve.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Rows(Read_File(dir / "curve.csv")), Rows(Read_File(dir / "drawn.csv")));
        EXPECT_NE(Read_File(dir / "curve.png"), Read_File(dir / "drawn.png"));  // shaded
        // Cut after the records: it opens without a word, as the curve's points.
        const std::string bytes = Read_File(file);
        const size_t block = bytes.find("PlotariX");
        ASSERT_NE(block, std::string::npos);
        std::ofstream(dir / "records.dat", std::ios::binary) << bytes.substr(0, block);
        r = Run_Cli({"--open", dir / "records.dat", "--csv", dir / "records.csv"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Rows(Read_File(dir / "records.csv")), Rows(Read_File(dir / "drawn.csv")));
    }
}

}  // namespace
