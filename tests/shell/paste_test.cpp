// 貼りつけ with rows copied from a spreadsheet: each column after the first becomes a series
// of markers, and what is no table is said so.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

class Paste : public WindowFixture {};

TEST_F(Paste, RowsBecomeSeriesOfMarkersOrAreRefused) {
    const struct {
        const char* name;
        const char* clipboard;
        std::vector<std::string> series;  // names, in order; empty: refused
        const char* told;
    } rows[] = {
        {"two columns over time",
         "時間\t電圧\t電流\n0\t1.5\t0.1\n1\t1.7\t0.2\n",
         {"電圧", "電流"},
         ""},
        {"no header", "0\t1\n1\t2\n2\t4\n", {"列2"}, ""},
        {"a sentence", "これは表ではありません", {}, "表の読み込み: 数の並んだ行がありません"},
        {"a row of words: gaps, and said so",
         "x\ty\n1\t2\nfoo\tbar\n",
         {"y"},
         "import warning: 「x」、「y」の 2 個のセルが数として読めないため空けました（3 行目 "
         "\"foo\"）"},
        {"nothing", "", {}, "表の読み込み: クリップボードに数の表がありません"},
    };
    for (const auto& row : rows) {
        window_->Command(kCmdNew);
        boxes_.Clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(row.clipboard));
        // Ctrl+V on the paper, as a user pastes.
        QTest::keyClick(window_->Paper(), Qt::Key_V, Qt::ControlModifier);
        GraphOnWin* graph = window_->Graph();
        if (row.series.empty()) {
            EXPECT_TRUE(graph->graph_view == nullptr) << row.name;
            EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{row.told}) << row.name;
            continue;
        }
        ASSERT_TRUE(graph->graph_view != nullptr) << row.name;
        GrpLnLink* lines = graph->graph_view->PutGrpLnLink();
        ASSERT_EQ(lines->Count(), row.series.size()) << row.name;
        for (size_t i = 0; i < row.series.size(); ++i) {
            GraphLine* line = lines->Array(static_cast<short>(i));
            EXPECT_EQ(std::string(line->PutDateTitle()), row.series[i]) << row.name;
            EXPECT_EQ(line->LineInfo()->PutMarker(), -1) << row.name;  // markers, no line
            EXPECT_EQ(line->MarkerDev(), 1) << row.name;  // every measured point marked
        }
        const std::vector<std::string> told =
            row.told[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{row.told};
        EXPECT_EQ(boxes_.Lines(), told) << row.name;
    }
}

}  // namespace
