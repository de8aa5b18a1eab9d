// Logarithmic axes from the command line: --ticks log=1 as a user sets it (refusals with their
// messages, formulas sampled evenly in log x, points at 0 or below counted), and a document
// with logarithmic axes that is the same after saving, opening, undo and redo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "session_run.h"
#include "support/temp_dir.h"

namespace {

using cli_run::Outcome;
using cli_run::Read_File;
using cli_run::Run_Cli;
using support::TempDir;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', from)) {
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    fields.push_back(line.substr(from));
    return fields;
}

TEST(LogAxisCli, TicksLogAsAUserSetsIt) {
    TempDir dir("log-axis");
    // A range reaching 0 is refused with its message, nothing else said, when the range is
    // the user's own (自動設定 off) or no data lies above 0; an automatic axis takes the
    // decades round the data above 0 (x = -5 + 0.1 i: the 51 points of i <= 50 left out).
    const struct {
        const char* formula;
        const char* keys;
        const char* said;
    } refusals[] = {
        {"explicit:x:x(-5,5)", "log=1,auto=0",
         "InputError: 対数目盛の範囲は正の数にしてください\n"},
        {"explicit:x:x(-5,-1)", "log=1", "InputError: 対数目盛の範囲は正の数にしてください\n"},
        {"explicit:x:x(-5,5)", "log=1", "対数目盛: 対数目盛では 0 以下の 51 点を描いていません\n"},
    };
    Outcome r;
    for (const auto& row : refusals) {
        r = Run_Cli({"--plot", row.formula, "--select-element", "ticks:1", "--ticks", row.keys});
        EXPECT_EQ(r.status, 1) << row.formula << " " << row.keys;
        EXPECT_EQ(r.err, row.said) << row.formula << " " << row.keys;
    }

    // Drawn again on a logarithmic x axis, x(1,100)[2] is sampled at 1, 10, 100 (at 1, 50.5,
    // 100 on the linear axis first); the picture is written.
    const std::string csv = dir / "x.csv";
    r = Run_Cli({"--plot", "explicit:x:x(1,100)[2]", "--select-element", "ticks:1", "--ticks",
                 "min=1,max=100,log=1", "--ok", "--csv-exact", csv, "--png", dir / "x.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string table = Read_File(csv);
    std::vector<std::vector<std::string>> rows;
    for (size_t from = 0, end = 0; from < table.size(); from = end + 1) {
        end = table.find('\n', from);
        if (end == std::string::npos) end = table.size();
        rows.push_back(Fields(table.substr(from, end - from)));
    }
    ASSERT_GE(rows.size(), 4u);
    const char* const linear[3] = {"1", "50.5", "100"};
    const char* const logarithmic[3] = {"1", "10", "100"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_GE(rows[i + 1].size(), 4u);
        EXPECT_EQ(rows[i + 1][0], linear[i]);
        EXPECT_EQ(rows[i + 1][2], logarithmic[i]);
    }

    // y = x - 50 at x = 1 ... 100: the 50 points at x <= 50 have no place on a logarithmic y
    // axis, said once.
    r = Run_Cli({"--plot", "explicit:x-50:x(1,100)[99]", "--select-element", "ticks:0", "--ticks",
                 "min=1,log=1", "--png", dir / "y.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "対数目盛: 対数目盛では 0 以下の 50 点を描いていません\n");
}

// Saved and opened, undone and done again, the document with two logarithmic axes is the
// same file; undone, it is the linear document it was.
TEST(LogAxisCli, SavedOpenedUndoneAndRedoneIsTheSameDocument) {
    TempDir dir("log-axis");
    const std::string linear = dir / "linear.dat", saved = dir / "saved.dat",
                      undone = dir / "undone.dat", redone = dir / "redone.dat",
                      reopened = dir / "reopened.dat";
    std::vector<std::string> labels;
    bool both_log = false;
    const session_run::Printed printed = session_run::Run(
        {"--plot", "explicit:x^2:x(1,1000)[60]", "--save", linear, "--select-element", "ticks:1",
         "--ticks", "min=1,max=1000,log=1", "--select-element", "ticks:0", "--ticks", "min=1,log=1",
         // A selected frame writes its selection into the file; undo selects nothing.
         "--select-element", "none", "--save", saved, "--undo", "--undo", "--save", undone,
         "--redo", "--redo", "--save", redone, "--open", saved, "--save", reopened},
        [&](GraphOnWin& graph) {
            both_log = graph.LogAxis(0) && graph.LogAxis(1);
            const AxisFrame* bottom = graph.axis_frame[1].get();
            for (int i = 0; bottom != nullptr && i < bottom->PutNumDspObj(); ++i) {
                labels.push_back(bottom->PutNumStrObj(i)->PutString());
            }
        });
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(both_log);
    EXPECT_EQ(labels, (std::vector<std::string>{"10^0", "10^1", "10^2", "10^3"}));
    const std::string document = Read_File(saved);
    ASSERT_FALSE(document.empty());
    EXPECT_NE(document, Read_File(linear));
    EXPECT_EQ(Read_File(undone), Read_File(linear));
    EXPECT_EQ(Read_File(redone), document);
    EXPECT_EQ(Read_File(reopened), document);
}

}  // namespace
