// Composition of a whole graph from sampled data and adding series to it.
//   Golden picture: cd tests/document && PLOTARI_REGENERATE=1 QT_QPA_PLATFORM=offscreen
//   ../../build/tests/test_document --gtest_filter=GraphGolden.*
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/graph_on_win.h"
#include "data/utility.h"
#include "frames/trans_unit.h"
#include "platform/qt/image_window.h"
#include "platform/recording_message_sink.h"
#include "support/widgets_app.h"
#include "support/golden.h"
#include "support/paper.h"

namespace {

constexpr LONG kPaperWidth = kPaperTwipWidth;
constexpr LONG kPaperHeight = kPaperTwipHeight;

std::unique_ptr<GrpDate2D> Series(const std::vector<double>& x, const std::vector<double>& y,
                                  const char* name = nullptr) {
    auto data = std::make_unique<GrpDate2D>();
    PointArray series(static_cast<int>(x.size()), x.data(), y.data(), name);
    data->SetDateArray(1, &series);
    return data;
}

struct Document {
    HeadlessWindow paper{1123, 794};
    GraphOnWin graph{&paper, 0,       0,       kPaperWidth, kPaperHeight, nullptr, 0,      0,
                     100,    nullptr, nullptr, nullptr,     nullptr,      nullptr, nullptr};

    int Add(GrpDate2D& data, const char* left = nullptr, const char* bottom = nullptr,
            const char* title = nullptr, const int* axes = nullptr) {
        const int pair[2] = {1, 0};
        const char* titles[4] = {left, bottom, nullptr, nullptr};
        return graph.AddNewGraphDate(&data, axes ? axes : pair, nullptr, 0, 0, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, 10, 10, titles, title,
                                     nullptr, nullptr);
    }
    std::vector<double> Labels(int axis) {
        AxisFrame* frame = graph.axis_frame[axis].get();
        std::vector<double> values(static_cast<size_t>(frame->PutNumDspObj()));
        frame->PutNumObjDblArray(values.data());
        return values;
    }
};

void Expect_Axis(Document& doc, int axis, double min_value, double max_value, double step,
                 size_t labels) {
    ASSERT_TRUE(doc.graph.axis_tick[axis]) << "axis " << axis;
    EXPECT_DOUBLE_EQ(doc.graph.axis_tick[axis]->PutMinValue(), min_value) << "axis " << axis;
    EXPECT_DOUBLE_EQ(doc.graph.axis_tick[axis]->PutMaxValue(), max_value) << "axis " << axis;
    EXPECT_NEAR(doc.graph.axis_tick[axis]->PutDivValue(), step, 1e-12) << "axis " << axis;
    EXPECT_EQ(doc.Labels(axis).size(), labels) << "axis " << axis;
}

TEST(GraphComposition, FirstSeriesComposesTheWholeGraph) {
    Document doc;
    EXPECT_EQ(doc.graph.RsinfoFlag(), 0);
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(i);
        y.push_back(2.0 * i);
    }
    auto data = Series(x, y, "2*x");
    ASSERT_EQ(doc.Add(*data, nullptr, "変数の値", "関数グラフ"), 1);
    Expect_Axis(doc, 1, 0.0, 10.5, 1.5, 8);
    Expect_Axis(doc, 0, 0.0, 22.5, 2.5, 10);
    EXPECT_EQ(doc.graph.axis_flag[2] + doc.graph.axis_flag[3], 0);
    EXPECT_FALSE(doc.graph.axis_frame[2]);
    ASSERT_TRUE(doc.graph.title_on_win[1] && doc.graph.title_on_win[2] &&
                doc.graph.title_on_win[0]);
    EXPECT_STREQ(doc.graph.title_on_win[1]->PutTitle(), "左軸");  // no title given
    EXPECT_STREQ(doc.graph.title_on_win[2]->PutTitle(), "変数の値");
    EXPECT_STREQ(doc.graph.title_on_win[0]->PutTitle(), "関数グラフ");
    EXPECT_FALSE(doc.graph.title_on_win[3]);
    EXPECT_EQ(doc.graph.RsinfoFlag(), 1);

    const tagRECT view = doc.graph.graph_view->GetRectOnTwip();
    EXPECT_EQ(view.left, 3968);
    EXPECT_EQ(view.top, 2834);
    EXPECT_EQ(view.right, 12755);
    EXPECT_EQ(view.bottom, 10204);
    // The graph title sits above the plot with its gap; the left title left of the labels.
    EXPECT_LT(doc.graph.title_on_win[0]->GetRectOnTwip().bottom, view.top);
    EXPECT_LT(doc.graph.title_on_win[1]->GetRectOnTwip().right,
              doc.graph.axis_frame[0]->GetLeftOnScrTwip() + 1);
    ASSERT_EQ(doc.graph.graph_view->PutElementNum(), 1);
    GraphLine* line = doc.graph.graph_view->Array(0);
    EXPECT_STREQ(line->PutDateTitle(), "2*x");
    ASSERT_TRUE(doc.graph.glist_frame);
    EXPECT_EQ(doc.graph.glist_frame->PutTtlLink()->PutElementNum(), 1);
    EXPECT_EQ(line->ColorInfo()->PutRGBdata(), Defalt_Color(0));
}

TEST(GraphComposition, SeriesOnAnAxisGetsASymmetricRange) {
    Document doc;
    auto data = Series({-3, 0, 3}, {0, 0, 0});
    ASSERT_EQ(doc.Add(*data), 1);
    Expect_Axis(doc, 0, -3.25, 3.25, 0.65, 11);
}

// A constant c is widened by a tenth of |c| each side, the tenth of that span tidied to two
// digits (the second rounded up to 5, or the first up by one) and the ends put on whole steps
// outward. 3: 2.7 ... 3.3, 0.06 tidied to 0.065, 41 and 51 steps, 10 divisions. 2: 1.8 ...
// 2.2, 0.04 tidied to 0.045, 40 and 49 steps, 9 divisions. -3 mirrors 3.
struct Tidy {
    double min_value, max_value, step;
    size_t labels;
};

TEST(GraphComposition, ConstantDataIsWidenedAroundItsValue) {
    const Tidy three{2.665, 3.315, 0.065, 11};
    const Tidy two{1.8, 2.205, 0.045, 10};
    const struct {
        const char* what;
        std::vector<double> x;
        std::vector<double> y;
        int axis;
        Tidy expected;
    } rows[] = {
        {"y = 3 over -5 ... 5", {-5, 0, 5}, {3, 3, 3}, 0, three},
        {"x = 2 (a vertical line)", {2, 2, 2}, {-4, 0, 4}, 1, two},
        {"one point: x", {2}, {3}, 1, two},
        {"one point: y", {2}, {3}, 0, three},
        {"a negative constant", {-5, 5}, {-3, -3}, 0, {-3.315, -2.665, 0.065, 11}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Document doc;
        auto data = Series(row.x, row.y);
        ASSERT_EQ(doc.Add(*data), 1);
        Expect_Axis(doc, row.axis, row.expected.min_value, row.expected.max_value,
                    row.expected.step, row.expected.labels);
        // The constant lies strictly inside its axis.
        const double c = row.axis == 0 ? row.y[0] : row.x[0];
        EXPECT_LT(doc.graph.axis_tick[row.axis]->PutMinValue(), c);
        EXPECT_GT(doc.graph.axis_tick[row.axis]->PutMaxValue(), c);
    }
}

TEST(GraphComposition, ConstantLineIsDrawnInsideThePlotArea) {
    Document doc;
    auto data = Series({-5, 0, 5}, {3, 3, 3});
    ASSERT_EQ(doc.Add(*data), 1);
    QImage picture = New_Image(1123, 794, Qt::white);
    HDC hdc = Create_ImageDC(&picture, 96, 96);
    doc.graph.WriteImageOfGraph(hdc, 100, SRCAND);
    DeleteDC(hdc);
    const tagRECT plot = doc.graph.graph_view->PutFrmRect();
    // The row of the plot's interior with the most dark pixels holds the line across it.
    int best = 0;
    int best_row = -1;
    for (int y = plot.top + 2; y < plot.bottom - 2; ++y) {
        int dark = 0;
        for (int x = plot.left + 2; x < plot.right - 2; ++x) {
            if (qGray(picture.pixel(x, y)) < 128) ++dark;
        }
        if (dark > best) {
            best = dark;
            best_row = y;
        }
    }
    // x runs over -5 ... 5 of the axis -6 ... 6.
    EXPECT_GE(best, (plot.right - plot.left) * 3 / 4) << "row " << best_row;
    // 3 on the axis 2.665 ... 3.315, which grows upward.
    const double expected_row =
        plot.top + (3.315 - 3.0) / (3.315 - 2.665) * (plot.bottom - plot.top);
    EXPECT_NEAR(best_row, expected_row, 2.0);
}

TEST(GraphComposition, DataWithoutADecompositionGetsMinusOneToOne) {
    const double nan = std::nan("");
    const struct {
        std::vector<double> x;
        std::vector<double> y;
    } rows[] = {
        {{0, 0}, {0, 0}},          // a single point at the origin
        {{nan, nan}, {nan, nan}},  // nothing finite
    };
    for (const auto& row : rows) {
        Document doc;
        auto data = Series(row.x, row.y);
        ASSERT_EQ(doc.Add(*data), 1);
        Expect_Axis(doc, 1, -1.25, 1.25, 0.25, 11);
        Expect_Axis(doc, 0, -1.25, 1.25, 0.25, 11);
    }
    Document doc;
    auto data = Series({0, 1}, {0, 1});
    ASSERT_EQ(doc.Add(*data), 1);
    const std::vector<double> x_before = doc.Labels(1);
    auto empty = Series({nan}, {nan});
    ASSERT_EQ(doc.Add(*empty), 1);
    EXPECT_EQ(doc.Labels(1), x_before);  // existing axes stay as they are
}

TEST(GraphComposition, AxesOnlyGrowToCoverNewData) {
    Document doc;
    auto first = Series({0, 5, 10}, {0, 10, 20});
    ASSERT_EQ(doc.Add(*first), 1);
    const std::vector<double> x_before = doc.Labels(1);
    const std::vector<double> y_before = doc.Labels(0);

    auto inside = Series({1, 2}, {3, 4});
    ASSERT_EQ(doc.Add(*inside), 1);
    EXPECT_EQ(doc.Labels(1), x_before);
    EXPECT_EQ(doc.Labels(0), y_before);
    EXPECT_EQ(doc.graph.graph_view->Array(1)->ColorInfo()->PutRGBdata(), Defalt_Color(1));

    auto right = Series({2, 30}, {1, 2});
    ASSERT_EQ(doc.Add(*right), 1);
    EXPECT_EQ(doc.Labels(0), y_before);  // the vertical axis is untouched
    const std::vector<double> x_after = doc.Labels(1);
    EXPECT_EQ(x_after.front(), x_before.front());  // the old minimum stays the lower bound
    EXPECT_GE(x_after.back(), 30.0);
    EXPECT_DOUBLE_EQ(doc.graph.axis_tick[1]->PutMaxValue(), x_after.back());
    ASSERT_EQ(doc.graph.graph_view->PutElementNum(), 3);
    EXPECT_EQ(doc.graph.glist_frame->PutTtlLink()->PutElementNum(), 3);  // one row each

    // The eighth series of the graph is black again.
    for (int i = 0; i < 5; ++i) {
        auto more = Series({1, 2}, {1, 2});
        doc.Add(*more);
    }
    EXPECT_EQ(doc.graph.graph_view->Array(7)->ColorInfo()->PutRGBdata(), Defalt_Color(0));
}

TEST(GraphComposition, GivenPropertiesAreReadAndMissingOnesDefault) {
    // Defaults for a set of three series added after two: colours continue the cycle.
    DefaultProps made;
    ArrayCls<int>* kind = nullptr;
    ArrayCls<COLORREF>* marker_color = nullptr;
    const int radius_given[3] = {7, 8, 9};
    ArrayCls<int> radius(3, radius_given);
    ArrayCls<int>* radius_in = &radius;
    SetDefaultMark(3, 2, &kind, &marker_color, &radius_in, &made);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ((*kind)[2], 0);
    EXPECT_EQ((*marker_color)[0], Defalt_Color(2));
    EXPECT_EQ((*marker_color)[2], Defalt_Color(4));
    EXPECT_EQ(radius_in, &radius);  // a given array is kept as it is
    EXPECT_EQ(made.mrk_size, nullptr);
    ArrayCls<COLORREF>* line_color = nullptr;
    ArrayCls<int>* style = nullptr;
    ArrayCls<int>* width = nullptr;
    SetDefaultLnProp(3, 2, &line_color, &style, &width, &made);
    EXPECT_EQ((*line_color)[1], Defalt_Color(3));
    EXPECT_EQ((*style)[1], PS_SOLID);
    EXPECT_EQ((*width)[2], 1);

    // Through the document: a given width and marker colour, the rest by default.
    Document doc;
    auto data = Series({0, 1}, {0, 1}, "s");
    const int pair[2] = {1, 0};
    const int width_given = 4;
    ArrayCls<int> widths(1, &width_given);
    const COLORREF blue = RGB(0, 0, 255);
    ArrayCls<COLORREF> marker_colors(1, &blue);
    ASSERT_EQ(doc.graph.AddNewGraphDate(data.get(), pair, nullptr, 0, 0, nullptr, nullptr, nullptr,
                                        &widths, &marker_colors, nullptr, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr),
              1);
    GraphLine* line = doc.graph.graph_view->Array(0);
    EXPECT_EQ(line->LineInfo()->PutLineSize(), 4);
    EXPECT_EQ(line->ColorInfo()->PutRGBPntdata(), blue);
    EXPECT_EQ(line->ColorInfo()->PutRGBdata(), Defalt_Color(0));
    EXPECT_EQ(line->LineInfo()->PutRadius(), 3);
    EXPECT_STREQ(line->PutDateTitle(), "s");
}

TEST(GraphComposition, NewAxisFromALaterSeries) {
    Document doc;
    auto first = Series({0, 1}, {0, 1});
    ASSERT_EQ(doc.Add(*first, nullptr, nullptr, "関数グラフ"), 1);
    const int top_right[2] = {3, 2};
    auto second = Series({0, 100}, {-5, 5});
    ASSERT_EQ(doc.Add(*second, nullptr, nullptr, nullptr, top_right), 1);
    EXPECT_EQ(doc.graph.axis_flag[2], 1);
    EXPECT_EQ(doc.graph.axis_flag[3], 1);
    ASSERT_TRUE(doc.graph.title_on_win[4]);
    EXPECT_STREQ(doc.graph.title_on_win[4]->PutTitle(), "上軸");
    EXPECT_STREQ(doc.graph.title_on_win[3]->PutTitle(), "右軸");
    // The graph title made room for the top title.
    const tagRECT graph_title = doc.graph.title_on_win[0]->GetRectOnTwip();
    const tagRECT top_title = doc.graph.title_on_win[4]->GetRectOnTwip();
    EXPECT_LE(graph_title.bottom, top_title.top);
    GraphLine* line = doc.graph.graph_view->Array(1);
    EXPECT_EQ(line->HoriAxis(), 3);
    EXPECT_EQ(line->VerAxis(), 2);
}

TEST(GraphComposition, DeleteAllObjectEmptiesTheDocument) {
    Document doc;
    auto data = Series({0, 1}, {0, 1});
    ASSERT_EQ(doc.Add(*data, nullptr, nullptr, "t"), 1);
    doc.graph.DeleteAllObject();
    EXPECT_FALSE(doc.graph.graph_view);
    EXPECT_FALSE(doc.graph.glist_frame);
    EXPECT_EQ(doc.graph.RsinfoFlag(), 0);
    for (int axis = 0; axis < 4; ++axis) EXPECT_EQ(doc.graph.axis_flag[axis], 0);
    ASSERT_EQ(doc.Add(*data), 1);  // composes anew
    EXPECT_TRUE(doc.graph.graph_view);
}

// The golden graph: sin(x) over -5 ... 5 in 100 steps, with all three titles.
void Add_Sine(Document& doc) {
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i <= 100; ++i) {
        x.push_back(-5 + 0.1 * i);
        y.push_back(std::sin(-5 + 0.1 * i));
    }
    auto data = Series(x, y, "sin(x)");
    ASSERT_EQ(doc.Add(*data, "関数の値", "変数の値", "関数グラフ"), 1);
}

TEST(GraphGolden, WholeGraphAtOneHundredPercent) {
    Document doc;
    ASSERT_NO_FATAL_FAILURE(Add_Sine(doc));
    QImage picture = New_Image(1123, 794, Qt::white);
    HDC hdc = Create_ImageDC(&picture, 96, 96);
    doc.graph.WriteImageOfGraph(hdc, 100, SRCAND);
    DeleteDC(hdc);
    golden::Expect_Golden(picture, "golden/whole_graph.png");
}

// The sine graph as the paper window shows it below 100 %: the frames are drawn again at the
// size shown, so lines, minus signs and text stay whole and the digits legible.
TEST(GraphGolden, WholeGraphShrunkOnTheWindow) {
    for (int zoom : {50, 75}) {
        Document doc;
        ASSERT_NO_FATAL_FAILURE(Add_Sine(doc));
        doc.graph.ChangeMag(zoom, 0, 0);
        doc.paper.Surface().fill(Qt::white);
        HDC hdc = GetDC(&doc.paper);
        doc.graph.ReDraw(hdc, SRCAND, 0);
        ReleaseDC(&doc.paper, hdc);
        const QImage picture = doc.paper.Surface().copy(0, 0, 1123 * zoom / 100, 794 * zoom / 100);
        SCOPED_TRACE(zoom);
        golden::Expect_Golden(picture, "golden/whole_graph_" + std::to_string(zoom) + ".png");
    }
}

// Above 100 % and on a high-density screen the frames are drawn again at the size they are
// shown at: text and curves are sharp, not repeated pixels, while the layout (the document)
// is the 100 % one. The pictures: 200 % on an ordinary screen (the top-left quarter of the
// paper fills the window) and 100 % on a screen of ratio 2.
TEST(GraphGolden, SharpAboveOneHundredPercentAndOnAHighDensityScreen) {
    Document plain;
    ASSERT_NO_FATAL_FAILURE(Add_Sine(plain));
    std::string plain_bytes;
    ASSERT_TRUE(plain.graph.DocumentBytes(&plain_bytes));
    struct Case {
        int zoom;
        double ratio;
        QSize size;  // of the window's picture, in device pixels
        const char* golden;
    } cases[] = {{200, 1.0, {1123, 794}, "golden/whole_graph_200.png"},
                 {100, 2.0, {2246, 1588}, "golden/whole_graph_ratio2.png"}};
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.golden);
        Document doc;
        doc.paper.SetDeviceRatio(c.ratio);
        ASSERT_NO_FATAL_FAILURE(Add_Sine(doc));
        if (c.zoom != 100) doc.graph.ChangeMag(c.zoom, 0, 0);
        std::string bytes;
        ASSERT_TRUE(doc.graph.DocumentBytes(&bytes));
        EXPECT_EQ(bytes, plain_bytes);
        doc.paper.Surface().fill(Qt::white);
        HDC hdc = GetDC(&doc.paper);
        doc.graph.ReDraw(hdc, SRCAND, 0);
        ReleaseDC(&doc.paper, hdc);
        QImage picture = doc.paper.Surface().convertToFormat(QImage::Format_RGB32);
        picture.setDevicePixelRatio(1.0);
        EXPECT_EQ(picture.size(), c.size);
        golden::Expect_Golden(picture, c.golden);
        pictures[i] = picture;
    }
    // Both show the paper's top-left quarter at twice its pixels.
    const QImage quarter = pictures[1].copy(0, 0, 1123, 794);
    int differ = 0;
    for (int y = 0; y < 794; ++y) {
        for (int x = 0; x < 1123; ++x) differ += quarter.pixel(x, y) != pictures[0].pixel(x, y);
    }
    // Positions at 200 % are rounded from the paper's twips, not doubled from 100 %: a pixel
    // here and there moves (measured: 0.5 % of the pixels); one frame placed a unit off
    // would change several times as many.
    EXPECT_LT(differ, 1123 * 794 / 100);
}

}  // namespace
