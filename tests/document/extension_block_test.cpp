// The extension block after a document's records: it brings back what the records do not
// hold, and whatever happens to it (cut at any byte, changed, newer, not ours) the records
// open as a reader that knows only them opens them, with one message saying what was not
// restored.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/session_run.h"
#include "document/extension_block.h"
#include "document/graph_on_win.h"
#include "kinds/math_form.h"

namespace {

std::string Read_All(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void Write_All(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Opened {
    std::string err;
    std::string document;  // the records, as an undo copy holds them
    std::string view;      // what the block holds
};

Opened Open(const std::string& path) {
    Opened opened;
    opened.err = session_run::Run({"--open", path}, [&](GraphOnWin& graph) {
                     graph.DocumentBytes(&opened.document, true);
                     graph.ViewState(&opened.view);
                 }).err;
    return opened;
}

TEST(ExtensionBlock, DamageOpensTheRecordsWithOneMessage) {
    char folder[] = "/tmp/plotari-extension-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string saved = dir + "/saved.dat";
    // A grid, a marker interval and a legend moved away from where opening puts it.
    const session_run::Printed made =
        session_run::Run({"--plot", "explicit:sin(x):x(-5,5)[50]", "--select-element", "ticks:1",
                          "--grid", "--select-element", "legend", "--drag", "legend@30,20",
                          "--select-element", "none", "--marker-interval", "7", "--save", saved},
                         nullptr);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string whole = Read_All(saved);
    const size_t records = whole.find("PlotariX");
    ASSERT_NE(records, std::string::npos);

    const std::string path = dir + "/opened.dat";
    Write_All(path, whole.substr(0, records));
    const Opened plain = Open(path);  // the records alone, as before the block existed
    ASSERT_EQ(plain.err, "");
    Write_All(path, whole);
    const Opened full = Open(path);
    ASSERT_EQ(full.err, "");
    EXPECT_EQ(full.document, plain.document);
    EXPECT_NE(full.view, plain.view) << "the block restored nothing";

    const std::string damaged = "read warning: このファイルの追加情報が壊れているため";
    struct Row {
        std::string what;
        std::string bytes;
        std::string message;  // the start of the one message
    };
    std::vector<Row> rows;
    for (size_t cut = records + 1; cut < whole.size(); ++cut) {
        rows.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut), damaged});
    }
    std::string changed = whole;
    changed.back() = static_cast<char>(changed.back() ^ 1);
    rows.push_back({"a changed byte", changed, damaged});
    std::string newer = whole;
    newer[records + 8] = 2;
    rows.push_back({"a newer version", newer, "read warning: このファイルの追加情報は新しい版"});
    rows.push_back({"not ours", whole.substr(0, records) + "GARBAGE!and more",
                    "read warning: ファイルの終わりに、このプログラムの知らないデータ"});
    rows.push_back({"a block and more", whole + "x", damaged});
    for (const Row& row : rows) {
        Write_All(path, row.bytes);
        const Opened opened = Open(path);
        EXPECT_EQ(opened.document, plain.document) << row.what;
        EXPECT_EQ(opened.view, plain.view) << row.what;
        EXPECT_EQ(opened.err.rfind(row.message, 0), 0u) << row.what << ": " << opened.err;
        EXPECT_EQ(std::count(opened.err.begin(), opened.err.end(), '\n'), 1) << row.what;
    }
    unlink(saved.c_str());
    unlink(path.c_str());
    rmdir(dir.c_str());
}

// The formula list comes back with the document: each formula with its form, text, range,
// division counts and variable values, the current one current, and can be drawn again.
TEST(ExtensionBlock, TheFormulaListComesBack) {
    char folder[] = "/tmp/plotari-formulas-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/formulas.dat";
    struct Formula {
        int kind;
        std::string x, y, var;
        double min, max, a;
        long steps, dpnd_steps;
    };
    const auto list = [](std::vector<Formula>* formulas) {
        formulas->clear();
        for (int i = 0; i < g_mathlist.PutElementNum(); ++i) {
            MathForm& f = *g_mathlist[i];
            const double* a = f.var_array.Find("a");
            formulas->push_back({f.expr_kind, f.text_x, f.text_y, f.var, f.var_min, f.var_max,
                                 a ? *a : -1.0, f.stepnumber_g, f.stepnumber_dpnd});
        }
    };
    std::vector<Formula> saved, opened;
    int saved_current = -2, opened_current = -3;
    // Which formula (by its place in the list) drew each series.
    const auto drawn_by = [](GraphOnWin& graph, std::vector<int>* formulas) {
        formulas->clear();
        GrpLnLink* lines = graph.graph_view->PutGrpLnLink();
        for (size_t i = 0; i < lines->Count(); ++i) {
            int place = -1;
            for (int f = 0; f < g_mathlist.PutElementNum(); ++f) {
                if (g_mathlist[f]->id == lines->Array(static_cast<short>(i))->FormulaId())
                    place = f;
            }
            formulas->push_back(place);
        }
    };
    std::vector<int> saved_links, opened_links;
    const session_run::Printed made = session_run::Run(
        {"--plot", "explicit:a*sin(x):x(-5,5)[200]", "--set", "a=2.5", "--plot",
         "param:x=cos(t):y=sin(t):t(0,6)[40]", "--plot",
         "implicit:0=x^2+y^2-a:x(-2,2)[30]:y(-2,2)[20]", "--plot", "polar:r=1+t:t(0,3)[60]",
         "--select", "0", "--divisions", "77", "--save", path},
        [&](GraphOnWin& graph) {
            list(&saved);
            saved_current = g_selLB_item;
            drawn_by(graph, &saved_links);
        });
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(saved.size(), 4u);
    const session_run::Printed reopened =
        session_run::Run({"--open", path, "--ok"}, [&](GraphOnWin& graph) {
            list(&opened);
            opened_current = g_selLB_item;
            EXPECT_EQ(graph.graph_view->PutElementNum(), 5) << "the current formula drew again";
            drawn_by(graph, &opened_links);
        });
    EXPECT_EQ(reopened.status, 0) << reopened.err;
    ASSERT_EQ(opened.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(opened[i].kind, saved[i].kind) << i;
        EXPECT_EQ(opened[i].x, saved[i].x) << i;
        EXPECT_EQ(opened[i].y, saved[i].y) << i;
        EXPECT_EQ(opened[i].var, saved[i].var) << i;
        EXPECT_EQ(opened[i].min, saved[i].min) << i;
        EXPECT_EQ(opened[i].max, saved[i].max) << i;
        EXPECT_EQ(opened[i].a, saved[i].a) << i;
        EXPECT_EQ(opened[i].steps, saved[i].steps) << i;
        EXPECT_EQ(opened[i].dpnd_steps, saved[i].dpnd_steps) << i;
    }
    EXPECT_EQ(saved[0].a, 2.5);
    EXPECT_EQ(saved[0].steps, 77);
    EXPECT_EQ(opened_current, saved_current);
    // Each series still knows the formula that drew it, and the new one its own.
    EXPECT_EQ(saved_links, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(opened_links, (std::vector<int>{0, 1, 2, 3, saved_current}));
    // Choosing a curve in the legend makes the formula that drew it current.
    int chosen_current = -1;
    session_run::Run({"--open", path, "--select-element", "legend-line:2", "--ok"},
                     [&](GraphOnWin& graph) {
                         chosen_current = g_selLB_item;
                         drawn_by(graph, &opened_links);
                     });
    EXPECT_EQ(chosen_current, 2);
    EXPECT_EQ(opened_links, (std::vector<int>{0, 1, 2, 3, 2}));
    unlink(path.c_str());
    rmdir(folder);
}

}  // namespace
