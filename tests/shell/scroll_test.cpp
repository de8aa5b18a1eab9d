// Scroll arithmetic: bars adapted to the paper, line, page and thumb steps with their
// limits, and the auto-scroll step of a drag against an edge.
#include <gtest/gtest.h>

#include "shell/scroll.h"
#include "support/composed_graph.h"

namespace {

// A ScrollHost that records instead of drawing: a 400 by 300 client, the bars' last settings, each
// scroll request and the number of repaints.
struct RecordingHost : ScrollHost {
    tagRECT client{0, 0, 400, 300};
    SCROLLINFO bars[2];
    std::vector<std::pair<LONG, LONG>> scrolled;
    int invalidated = 0;
    tagRECT ClientRect() const override { return client; }
    // Copies only the fields that the mask names. A range set without a page clears the page, so
    // Hidden then reports that bar as hidden.
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool) override {
        SCROLLINFO& b = bars[bar];
        if (info.fMask & SIF_RANGE) b.nMax = info.nMax;
        if (info.fMask & SIF_PAGE) b.nPage = info.nPage;
        if (info.fMask & SIF_POS) b.nPos = info.nPos;
        if ((info.fMask & SIF_RANGE) && !(info.fMask & SIF_PAGE)) b.nPage = 0;
    }
    void ScrollWindow(LONG dx, LONG dy) override { scrolled.push_back({dx, dy}); }
    void InvalidateAll() override { ++invalidated; }
    HWND PaperHandle() override { return nullptr; }
    // A bar counts as hidden when its page leaves less than one unit of range.
    bool Hidden(int bar) const { return bars[bar].nMax - LONG(bars[bar].nPage) < 1; }
};

TEST(ScrollBars, AdaptToThePaper) {
    const struct {
        LONG size;
        LONG offset;
        LONG offset_after;
        bool hidden;
    } rows[] = {
        {1123, 0, 0, false}, {1123, 900, 823, false}, {1123, 823, 823, false}, {300, 50, 0, true},
        {301, 0, 0, false},  {301, 5, 1, false},      {200, 0, 0, true},
    };
    // Each row starts from a fresh host. The offset is clamped to the paper size minus the
    // 300-pixel client height, so 1123 with 900 becomes 823 and 301 with 5 becomes 1. A paper of
    // 300 or less hides the bar and goes back to 0.
    for (const auto& row : rows) {
        RecordingHost host;
        SCROLLINFO record;
        LONG offset = row.offset;
        EXPECT_EQ(NewScroll_Set(&host, SB_VERT, row.size, &record, &offset), 1);
        EXPECT_EQ(offset, row.offset_after) << row.size << " " << row.offset;
        EXPECT_EQ(host.Hidden(SB_VERT), row.hidden) << row.size;
        // The caller's SCROLLINFO must follow the clamped offset, not the offset asked for.
        EXPECT_EQ(record.nPos, offset);
    }
}

TEST(ScrollBars, RequestsStepAndStopAtTheEnds) {
    // Vertical paper of 1000 pixels in a 300-pixel client: offsets 0 ... 700.
    const struct {
        const char* name;
        LONG start;
        WPARAM request;
        int result;
        LONG offset;
    } rows[] = {
        {"line up at 0", 0, SB_LINEUP, 0, 0},
        {"line down", 0, SB_LINEDOWN, 1, 10},
        {"line up", 50, SB_LINEUP, 1, 40},
        {"line up near 0", 4, SB_LINEUP, 1, 0},
        {"page down", 0, SB_PAGEDOWN, 1, 300},
        {"page down near the end", 600, SB_PAGEDOWN, 1, 700},
        {"page up", 650, SB_PAGEUP, 1, 350},
        {"page up near 0", 100, SB_PAGEUP, 1, 0},
        {"thumb", 0, Thumb_Request(SB_THUMBPOSITION, 420), 1, 420},
        {"thumb beyond", 0, Thumb_Request(SB_THUMBTRACK, 5000), 1, 700},
        {"thumb same", 420, Thumb_Request(SB_THUMBPOSITION, 420), 0, 420},
        {"end scroll", 100, SB_ENDSCROLL, 0, 100},
    };
    for (const auto& row : rows) {
        RecordingHost host;
        SCROLLINFO record;
        LONG offset = row.start;
        // Setting up the 1000-pixel paper first makes the offsets run from 0 to 700. Clearing
        // scrolled afterwards drops anything the setup scrolled, so only the request's own scroll
        // is counted.
        NewScroll_Set(&host, SB_VERT, 1000, &record, &offset);
        host.scrolled.clear();
        // A line steps 10 and a page steps the client's 300. A thumb goes to its position, clamped
        // to 700. The result is 1 when the offset moved and 0 when it is already there or the
        // request moves nothing.
        EXPECT_EQ(PosChange_VScroll(&host, row.request, &record, &offset), row.result) << row.name;
        EXPECT_EQ(offset, row.offset) << row.name;
        EXPECT_EQ(record.nPos, row.offset) << row.name;
        if (row.result == 1) {
            ASSERT_EQ(host.scrolled.size(), 1u) << row.name;
            // The window scrolls by the old offset minus the new one, so a page down from 0
            // scrolls by -300.
            EXPECT_EQ(host.scrolled[0].second, row.start - row.offset) << row.name;
            EXPECT_EQ(host.bars[SB_VERT].nPos, row.offset) << row.name;
        } else {
            EXPECT_TRUE(host.scrolled.empty()) << row.name;
        }
    }
    // The horizontal bar scrolls sideways.
    RecordingHost host;
    SCROLLINFO record;
    LONG offset = 0;
    NewScroll_Set(&host, SB_HORZ, 1000, &record, &offset);
    // SB_LINERIGHT from 0 moves the offset by 10, which shows as a sideways scroll of -10 and none
    // vertically.
    EXPECT_EQ(PosChange_HScroll(&host, SB_LINERIGHT, &record, &offset), 1);
    EXPECT_EQ(host.scrolled.back(), std::make_pair(LONG(-10), LONG(0)));
}

TEST(AutoScroll, OnePageTowardsTheEdgeThenTheGraphFollows) {
    const struct {
        int edge;
        LONG h, v;
        LONG h_after, v_after;
        int moved;
    } rows[] = {
        {2, 0, 0, 0, 300, 1},        {2, 0, 600, 0, 700, 1}, {2, 0, 700, 0, 700, 0},
        {1, 0, 500, 0, 200, 1},      {1, 0, 0, 0, 0, 0},     {4, 0, 0, 400, 0, 1},
        {4, 700, 0, 723, 0, 1},      {3, 500, 0, 100, 0, 1}, {-1, 100, 100, 100, 100, 0},
        {-2, 100, 100, 100, 100, 0},
    };
    for (const auto& row : rows) {
        ComposedGraph doc;
        RecordingHost host;
        SCROLLINFO hori, ver;
        LONG h = row.h, v = row.v;
        // The horizontal paper is 1123 wide in a 400-pixel client, so offsets run 0 to 723; the
        // vertical one is 1000 high in 300, so 0 to 700.
        NewScroll_Set(&host, SB_HORZ, 1123, &hori, &h);
        NewScroll_Set(&host, SB_VERT, 1000, &ver, &v);
        const tagRECT title = doc.graph.title_on_win[0]->PutFrmRect();
        // Edges 1 and 2 move up or down by a 300 page, and 3 and 4 left or right by a 400 page,
        // each clamped at the ends. Negative edges move nothing. For example, edge 4 from 700
        // stops at 723.
        EXPECT_EQ(AutoScroll_MoveObj(row.edge, &ver, &hori, &host, &v, &h, &doc.graph), row.moved)
            << row.edge;
        EXPECT_EQ(h, row.h_after) << row.edge << " from " << row.h;
        EXPECT_EQ(v, row.v_after) << row.edge << " from " << row.v;
        // The paper is repainted exactly once, whether or not the offset moved.
        EXPECT_EQ(host.invalidated, 1);
        const tagRECT moved = doc.graph.title_on_win[0]->PutFrmRect();
        if (row.edge == 1 || row.edge == 2) {
            // The title's frame shifts by the whole new offset, not by the step: a move from 600
            // to 700 shifts it up by 700.
            EXPECT_EQ(moved.top - title.top, -(row.v_after - 0)) << row.edge;
        } else if (row.edge == 3 || row.edge == 4) {
            EXPECT_EQ(moved.left - title.left, -(row.h_after - 0)) << row.edge;
        }
    }
}

}  // namespace
