// Regions in the real window: implicit formulas headed 0< and 0> typed into the input dialog
// are shaded in their series' colours where their inequalities hold, and 共通部分のみ, a
// checked item of 表示, leaves only the part where every region holds shaded; 元に戻す and
// やり直し take the switch back and give it again. Pixels are read from the sheet's picture at
// the places the axes give the values, the colours expected worked out from the series'
// colours and the shading's opacity.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>

#include "elements/graph_line.h"
#include "elements/region_paint.h"
#include "shell/picture_export.h"
#include "window_fixture.h"

namespace {

class RegionsWindow : public WindowFixture {
protected:
    void DrawImplicit(const char* formula) {
        window_->Command(kCmdFormulaInput);
        QTest::mouseClick(Item<QRadioButton>(IDC_FORM_IMPLICIT), Qt::LeftButton);
        Draw(formula);
    }
    // The pixel of the sheet's picture where the bottom and left axes put (x, y).
    QRgb At(const QImage& picture, double x, double y) {
        double h_low = 0, h_high = 0, v_low = 0, v_high = 0, step = 0;
        Graph().axis_tick[1]->PutATValues(&h_low, &h_high, &step);
        Graph().axis_tick[0]->PutATValues(&v_low, &v_high, &step);
        const tagRECT plot = Graph().graph_view->PutFrmRect();
        const long px =
            std::lround(plot.left + (x - h_low) / (h_high - h_low) * (plot.right - plot.left));
        const long py =
            std::lround(plot.bottom - (y - v_low) / (v_high - v_low) * (plot.bottom - plot.top));
        return picture.pixel(static_cast<int>(px), static_cast<int>(py));
    }
    // White under the series' colours (0x00BBGGRR) laid over it at the shading's opacity, in
    // the order given.
    static QRgb Shaded(std::initializer_list<COLORREF> colours) {
        double channel[3] = {255, 255, 255};
        const double a = kRegionOpacity / 255.0;
        for (COLORREF c : colours) {
            const int rgb[3] = {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
            for (int k = 0; k < 3; ++k) channel[k] = channel[k] * (1 - a) + rgb[k] * a;
        }
        return qRgb(int(std::lround(channel[0])), int(std::lround(channel[1])),
                    int(std::lround(channel[2])));
    }
    static bool Near(QRgb got, QRgb want) {
        return std::abs(qRed(got) - qRed(want)) <= 2 && std::abs(qGreen(got) - qGreen(want)) <= 2 &&
               std::abs(qBlue(got) - qBlue(want)) <= 2;
    }
    // The item's check mark as the menu shows it when it opens.
    bool ShownChecked(QAction* action) {
        for (QAction* top : window_->menuBar()->actions()) {
            if (top->menu() != nullptr && top->menu()->actions().contains(action)) {
                emit top->menu()->aboutToShow();
            }
        }
        return action->isChecked();
    }
    COLORREF Colour(short series) {
        return Graph().graph_view->PutGrpLnLink()->Array(series)->ColorInfo()->PutRGBdata();
    }
};

TEST_F(RegionsWindow, ShadedWhereTheyHoldAndOnlyTheCommonPartWhenAsked) {
    DrawImplicit("0>x^2+y^2-1:x(-2,2):y(-2,2)");  // inside the unit circle
    DrawImplicit("0<x:x(-2,2):y(-2,2)");          // right of the y axis
    ASSERT_EQ(Graph().graph_view->PutGrpLnLink()->Count(), 2u);
    const COLORREF disc = Colour(0), right = Colour(1);
    const QRgb white = qRgb(255, 255, 255);
    // The places: in the disc only, in both, on the right only, in neither; each is at least
    // 0.3 from a boundary, clear of the legend (top left) and of the axes' ticks.
    const struct {
        double x, y;
        QRgb each, common;
    } rows[] = {
        {-0.5, 0.0, Shaded({disc}), white},
        {0.5, -0.2, Shaded({disc, right}), Shaded({disc, right})},
        {1.5, -1.5, Shaded({right}), white},
        {-1.5, -1.5, white, white},
    };
    QAction* common = window_->Action(kCmdRegionCommon);
    ASSERT_NE(common, nullptr);
    ASSERT_TRUE(common->isCheckable());
    const auto check = [&](bool only_common, const char* when) {
        const QImage picture = GetBitmap_ToGraph(&Graph(), 1122, 793);
        for (const auto& row : rows) {
            const QRgb want = only_common ? row.common : row.each;
            const QRgb got = At(picture, row.x, row.y);
            EXPECT_TRUE(Near(got, want)) << when << " at (" << row.x << ", " << row.y
                                         << "): " << std::hex << got << " not " << want;
        }
    };
    check(false, "drawn");
    EXPECT_FALSE(ShownChecked(common));
    const size_t steps = UndoSteps();
    common->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ShownChecked(common));
    EXPECT_EQ(UndoSteps(), steps + 1);
    check(true, "共通部分のみ");
    window_->Command(kCmdUndo);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ShownChecked(common));
    check(false, "undone");
    window_->Command(kCmdRedo);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ShownChecked(common));
    check(true, "redone");
}

}  // namespace
