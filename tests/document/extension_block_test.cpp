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

}  // namespace
