// The 解析 menu in the real window: the result list and its marks (on the window only), the
// commands that add a series (one undo step each), and when the items are offered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "document/graph_readout.h"
#include "elements/graph_line.h"
#include "platform/scripted_dialogs.h"
#include "shell/analysis_commands.h"
#include "shell/analysis_menu.h"
#include "shell/analysis_panel.h"
#include "shell/paper_dialogs.h"
#include "shell/parameter_panel.h"
#include "shell/picture_export.h"
#include "shell/printing.h"
#include "window_fixture.h"

namespace {

class AnalysisWindow : public WindowFixture {
protected:
    int Series() { return Graph().graph_view ? Graph().graph_view->PutElementNum() : 0; }
    QTableWidget* List() { return window_->Analysis()->List(); }
    // Runs the command and presses 中止 once its progress dialog shows, then runs after at
    // once; whether the dialog came.
    bool Stopped(int command, const std::function<void()>& after) {
        bool cancelled = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (progress != nullptr && progress->isVisible() && !cancelled) {
                    cancelled = true;
                    progress->cancel();
                    after();
                }
            }
        });
        watch.start(20);
        window_->Command(command);
        watch.stop();
        return cancelled;
    }
    bool Enabled(int id) {
        window_->UpdateMenus();
        return window_->Action(id)->isEnabled();
    }
};

// The crossings of x^2-2x-3 and x+1 are x = -1 and x = 4 (x^2-3x-4 = (x+1)(x-4)); both are
// simple, so both are proved. The marks are seen on the window and nowhere else.
TEST_F(AnalysisWindow, CrossingsAreListedAndMarkedOnTheWindowOnly) {
    Draw("x^2-2*x-3:x(-5,5)[100]");
    Draw("x+1:x(-5,5)[100]");
    {
        ScriptedDialogRunner dialogs;
        dialogs.Then([](MemoryDialog& d) {
            ASSERT_EQ(d.ListBox_GetCount(IDC_ANALYSIS_LIST), 1);  // the other explicit formula
            d.Click(IDOK);
        });
        window_->Command(kCmdIntersect);
    }
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front().text;
    ASSERT_EQ(List()->rowCount(), 2);
    const double expected[] = {-1.0, 4.0};
    for (int i = 0; i < 2; ++i) {
        const auto text = [&](int column) { return List()->item(i, column)->text(); };
        EXPECT_EQ(text(0), "交点");
        EXPECT_NEAR(text(1).toDouble(), expected[i], 1e-12);
        EXPECT_NEAR(text(2).toDouble(), expected[i] + 1, 1e-12);
        EXPECT_EQ(text(3), "証明済み");
    }
    // コピー: the title, the header and every row, until the user selects some of them.
    QStringList copied = window_->Analysis()->RowsText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 4);
    EXPECT_EQ(copied[1].split('\t').size(), 5);
    EXPECT_TRUE(copied[3].startsWith("交点\t4")) << copied[3].toStdString();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                      List()->visualItemRect(List()->item(1, 0)).center());
    copied = window_->Analysis()->RowsText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 3);
    EXPECT_TRUE(copied[2].startsWith("交点\t4")) << copied[2].toStdString();

    // On the window (the whole sheet in view beside the list): a cross at x = 4, where the
    // status bar reads the mark.
    QCoreApplication::processEvents();
    window_->Command(kCmdZoomWholeSheet);
    tagPOINT at;
    ASSERT_TRUE(Plot_PixelOf(&Graph(), 4.0, 5.0, &at));
    window_->Paper()->Paint();
    EXPECT_EQ(window_->Paper()->Surface().pixel(at.x, at.y), qRgb(0, 150, 0));
    Hover(QPoint(at.x + 2, at.y - 1));
    EXPECT_TRUE(PointText().startsWith("交点  x = 4")) << PointText().toStdString();

    // Pictures of the document are the same with the marks and without them.
    const QImage marked = GetBitmap_ToGraph(&Graph(), 1122, 793);
    QByteArray marked_svg;
    ASSERT_TRUE(Sheet_AsSvg(&Graph(), &marked_svg));
    window_->Command(kCmdClearMarks);
    window_->Paper()->Paint();
    EXPECT_NE(window_->Paper()->Surface().pixel(at.x, at.y), qRgb(0, 150, 0));
    EXPECT_EQ(GetBitmap_ToGraph(&Graph(), 1122, 793), marked);
    QByteArray plain_svg;
    ASSERT_TRUE(Sheet_AsSvg(&Graph(), &plain_svg));
    EXPECT_EQ(plain_svg, marked_svg);

    // A new document's list says nothing was found only once something was looked for.
    window_->Command(kCmdNew);
    for (QLabel* label : window_->Analysis()->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains(QString::fromUtf8("見つかりませんでした")));
    }
}

// A value mapped to its pixel reads back, through the status bar's reading, within that pixel,
// at every zoom.
TEST_F(AnalysisWindow, AMarkSitsOnThePixelThatReadsItsValue) {
    Draw("x^3:x(-2,3)[50]");
    const double points[][2] = {{-2, -8}, {3, 27}, {0, 0}, {1.2345, 1.88}, {2.999, -7.5}};
    ScriptedDialogRunner dialogs;
    for (const char* zoom : {"50", "200", "100"}) {
        dialogs.Then([zoom](MemoryDialog& d) {
            d.Type(IDC_ZOOM_EDIT, zoom);
            d.Click(IDOK);
        });
        window_->Command(kCmdZoom);
        const tagRECT plot = Graph().graph_view->PutFrmRect();
        const auto span = [this](int axis) {
            return Graph().axis_tick[axis]->PutMaxValue() - Graph().axis_tick[axis]->PutMinValue();
        };
        const double x_pixel = span(1) / (plot.right - plot.left);
        const double y_pixel = span(0) / (plot.bottom - plot.top);
        for (const auto& p : points) {
            tagPOINT at;
            ASSERT_TRUE(Plot_PixelOf(&Graph(), p[0], p[1], &at)) << zoom << " " << p[0];
            PlotReading reading;
            ASSERT_TRUE(Read_PlotPoint(&Graph(), at.x, at.y, &reading));
            EXPECT_NEAR(reading.value[1], p[0], x_pixel) << zoom << " " << p[0];
            EXPECT_NEAR(reading.value[0], p[1], y_pixel) << zoom << " " << p[1];
        }
    }
    tagPOINT at;
    EXPECT_FALSE(Plot_PixelOf(&Graph(), 3.5, 0, &at));  // off the axis
}

// A parametric circle of radius 5 meets y = x + 1 at (-4, -3) and (3, 4): the window lists the
// points of the curve and marks them where both curves pass.
TEST_F(AnalysisWindow, CurvesOfOtherFormsAreListedAndMarkedAtTheirPoints) {
    Draw("x+1:x(-9,9)[100]");
    window_->Command(kCmdFormulaInput);
    QTest::mouseClick(Item<QRadioButton>(IDC_FORM_PARAM), Qt::LeftButton);
    Draw("x=5*cos(t):y=5*sin(t):t(0,6.283185307179586)[100]");
    {
        ScriptedDialogRunner dialogs;
        dialogs.Then([](MemoryDialog& d) { d.Click(IDOK); });
        window_->Command(kCmdIntersect);
    }
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front().text;
    ASSERT_EQ(List()->rowCount(), 2);
    const double expected[2][2] = {{-4.0, -3.0}, {3.0, 4.0}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(List()->item(i, 1)->text().toDouble(), expected[i][0], 1e-12);
        EXPECT_NEAR(List()->item(i, 2)->text().toDouble(), expected[i][1], 1e-12);
        EXPECT_EQ(List()->item(i, 3)->text(), "証明済み");
    }
    window_->Command(kCmdMarksToSeries);
    GraphLine* marks = Graph().graph_view->PutGrpLnLink()->Array(static_cast<short>(Series() - 1));
    EXPECT_EQ(marks->PutPointArray()->ArrayNum(), 2);
}

// 増減表 of x^3-3x on (-2, 2): five columns of points (the ends, the maximum at -1, the
// inflection at 0, the minimum at 1) with the intervals between, each point marked.
TEST_F(AnalysisWindow, VariationTableListsItsColumnsAndMarksItsPoints) {
    Draw("x^3-3*x:x(-2,2)[100]");
    window_->Command(kCmdVariation);
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front().text;
    ASSERT_EQ(List()->rowCount(), 9);
    const char* const kinds[] = {"端", "極大", "変曲点", "極小", "端"};
    const double xs[] = {-2, -1, 0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(List()->item(2 * i, 0)->text(), QString::fromUtf8(kinds[i]));
        EXPECT_NEAR(List()->item(2 * i, 1)->text().toDouble(), xs[i], 1e-12);
        EXPECT_EQ(List()->item(2 * i, 3)->text(), "証明済み");
    }
    EXPECT_EQ(List()->item(1, 4)->text(), QString::fromUtf8("f′ +　f″ -"));
    window_->Command(kCmdMarksToSeries);
    GraphLine* marks = Graph().graph_view->PutGrpLnLink()->Array(static_cast<short>(Series() - 1));
    EXPECT_EQ(marks->PutPointArray()->ArrayNum(), 5);
}

// Each command that draws is one step to take back, and taking it back removes its series.
TEST_F(AnalysisWindow, DrawingCommandsAreOneUndoStepEach) {
    const struct {
        const char* name;
        std::function<void()> before;  // what the step needs first
        int command;
    } rows[] = {
        {"導関数のグラフ", nullptr, kCmdDerivative},
        {"接線", nullptr, kCmdTangent},
        {"マークを系列として追加", [this] { window_->Command(kCmdRoots); }, kCmdMarksToSeries},
    };
    Draw("x^2-2:x(-3,3)[60]");
    ScriptedDialogRunner dialogs;
    for (const auto& row : rows) {
        if (row.before) row.before();
        const int series = Series();
        const size_t steps = UndoSteps();
        dialogs.Then([](MemoryDialog& d) { d.Click(IDOK); });  // the tangent's x as offered
        window_->Command(row.command);
        dialogs.Clear();
        EXPECT_EQ(Series(), series + 1) << row.name;
        EXPECT_EQ(UndoSteps(), steps + 1) << row.name;
        window_->Command(kCmdUndo);
        EXPECT_EQ(Series(), series) << row.name;
    }
    // The marks' series: markers only, named after the analysis.
    window_->Command(kCmdRoots);
    window_->Command(kCmdMarksToSeries);
    GraphLine* marks = Graph().graph_view->PutGrpLnLink()->Array(static_cast<short>(Series() - 1));
    EXPECT_EQ(marks->LineInfo()->PutMarker(), -1);
    EXPECT_STREQ(marks->PutPointArray()->PutTheName(), "零点 (x^2-2)");
    EXPECT_EQ(marks->PutPointArray()->ArrayNum(), 2);
    EXPECT_FALSE(Enabled(kCmdClearMarks));  // the marks became the series
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front().text;
}

// 定積分 shades the region it measures on the window only, and マークを系列として追加 adds its
// outline: closed from (A, 0) up to the curve, along it to B and back along y = 0, broken where
// the curve has no value.
TEST_F(AnalysisWindow, TheIntegralsRegionIsShadedOnTheWindowAndOutlinedAsASeries) {
    const struct {
        const char* formula;
        std::function<double(double)> f;
        const char* a;
        const char* b;
        size_t pieces;
    } rows[] = {
        {"x^2-1:x(-2,2)[40]", [](double x) { return x * x - 1; }, "-1.55", "1.7", 1},
        {"x^2-1:x(-2,2)[40]", [](double x) { return x * x - 1; }, "1.7", "-1.55", 1},
        // No value on (-0.5, 0.5): two regions.
        {"sqrt(x^2-0.25):x(-1,1)[40]", [](double x) { return std::sqrt(x * x - 0.25); }, "-1", "1",
         2},
    };
    ScriptedDialogRunner dialogs;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.formula) + " from " + row.a + " to " + row.b);
        boxes_.Script({IDNO});
        window_->Command(kCmdNew);
        Draw(row.formula);
        window_->Command(kCmdZoomWholeSheet);
        const auto integrate = [&] {
            dialogs.Then([&row](MemoryDialog& d) {
                d.Type(IDC_ANALYSIS_VALUE1, row.a);
                d.Type(IDC_ANALYSIS_VALUE2, row.b);
                d.Click(IDOK);
            });
            window_->Command(kCmdIntegral);
            dialogs.Clear();
        };
        integrate();
        ASSERT_TRUE(window_->Analysis()->Results().MarksShown());
        const double a = std::atof(row.a), b = std::atof(row.b);

        // Halfway up the curve at the middle of the first region: shaded on the window, the
        // same in a picture as without the shading.
        const double inside_x = a + (b - a) / 8;
        tagPOINT inside;
        ASSERT_TRUE(Plot_PixelOf(&Graph(), inside_x, row.f(inside_x) / 2, &inside));
        window_->Paper()->Paint();
        const QRgb shaded = window_->Paper()->Surface().pixel(inside.x, inside.y);
        const QImage shown = GetBitmap_ToGraph(&Graph(), 1122, 793);
        window_->Command(kCmdClearMarks);
        window_->Paper()->Paint();
        EXPECT_NE(window_->Paper()->Surface().pixel(inside.x, inside.y), shaded);
        EXPECT_EQ(GetBitmap_ToGraph(&Graph(), 1122, 793), shown);

        integrate();
        window_->Command(kCmdMarksToSeries);
        ASSERT_EQ(Series(), 2);
        EXPECT_FALSE(window_->Analysis()->Results().MarksShown());
        PointArray* outline = Graph().graph_view->PutGrpLnLink()->Array(1)->PutPointArray();
        // The regions, each a run of points between gaps.
        std::vector<std::vector<std::pair<double, double>>> pieces(1);
        for (int i = 0; i < outline->ArrayNum(); ++i) {
            const double x = (*outline)[i].x, y = (*outline)[i].y;
            if (std::isnan(x)) {
                pieces.emplace_back();
            } else {
                pieces.back().emplace_back(x, y);
            }
        }
        ASSERT_EQ(pieces.size(), row.pieces);
        EXPECT_EQ(pieces.front().front(), std::make_pair(a, 0.0));
        EXPECT_EQ(pieces.back()[pieces.back().size() - 2], std::make_pair(b, 0.0));
        const double direction = b > a ? 1.0 : -1.0;
        double last_x = a - direction;
        for (const auto& piece : pieces) {
            ASSERT_GE(piece.size(), 5u);
            EXPECT_EQ(piece.back(), piece.front());  // closed
            EXPECT_EQ(piece[piece.size() - 2].second, 0.0);
            EXPECT_EQ(piece[1].first, piece.front().first);
            EXPECT_EQ(piece[piece.size() - 2].first, piece[piece.size() - 3].first);
            // Along the curve from A towards B.
            for (size_t i = 1; i + 2 < piece.size(); ++i) {
                const auto [x, y] = piece[i];
                EXPECT_GT((x - last_x) * direction, 0.0) << x;
                EXPECT_NEAR(y, row.f(x), 1e-12) << x;
                last_x = x;
            }
        }
    }
}

// The analyses are offered when there is a formula, the marks' items while there are marks;
// a formula that is not y = f(x) is refused with a message.
TEST_F(AnalysisWindow, ItemsAreOfferedWhenThereIsSomethingToWorkOn) {
    const struct {
        const char* state;
        std::function<void()> make;
        bool analyses;
        bool marks;
    } rows[] = {
        {"no formula", [] {}, false, false},
        {"a formula", [this] { Draw("x^2-1:x(-2,2)[40]"); }, true, false},
        {"roots found", [this] { window_->Command(kCmdRoots); }, true, true},
        {"marks cleared", [this] { window_->Command(kCmdClearMarks); }, true, false},
        {"roots again", [this] { window_->Command(kCmdRoots); }, true, true},
        // The marks and the list are the document's: a new one starts without them.
        {"a new document",
         [this] {
             boxes_.Script({IDNO});
             window_->Command(kCmdNew);
             EXPECT_EQ(List()->rowCount(), 0);
         },
         true, false},
    };
    for (const auto& row : rows) {
        row.make();
        for (int id : {kCmdRoots, kCmdExtrema, kCmdIntersect, kCmdSolve, kCmdIntegral,
                       kCmdDerivative, kCmdTangent, kCmdArea}) {
            EXPECT_EQ(Enabled(id), row.analyses) << row.state << " " << id;
        }
        EXPECT_EQ(Enabled(kCmdMarksToSeries), row.marks) << row.state;
        EXPECT_EQ(Enabled(kCmdClearMarks), row.marks) << row.state;
    }
    window_->Command(kCmdFormulaInput);
    QTest::mouseClick(Item<QRadioButton>(IDC_FORM_IMPLICIT), Qt::LeftButton);
    Draw("0=x^2+y^2-1:x(-1,1)[10]:y(-1,1)[10]");
    // The integral is y = f(x)'s alone; an implicit curve encloses no area 面積 could trace.
    const struct {
        int command;
        const char* message;
    } refusals[] = {{kCmdIntegral, NOT_EXPLICIT_MESSAGE}, {kCmdArea, NOT_CLOSED_CURVE_MESSAGE}};
    for (const auto& r : refusals) {
        boxes_.Clear();
        window_->Command(r.command);
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        EXPECT_EQ(boxes_.boxes[0].text, r.message);
    }
}

// A result and its marks describe one formula's curve in one document: they go with the
// document, with the curve, and when the formula draws its curve again. The next analysis is
// of the series chosen after the last drawing, else of the formula drawn last.
TEST_F(AnalysisWindow, ResultsFollowTheCurveTheyDescribe) {
    const auto choose_series = [this](size_t index) {
        auto samples = Graph().glist_frame->PutGListLink()->begin();
        std::advance(samples, static_cast<long>(index));
        const QPoint at = Center(**samples);
        Hover(at);
        Press(at);
        Release(at);
    };
    const struct {
        const char* sequence;
        std::function<void()> run;
        const char* title;  // of the list afterwards; empty for none
    } rows[] = {
        {"another formula drawn", [this] { Draw("x/2:x(-2,2)[40]"); }, "零点 (x^2-1)"},
        {"a new document",
         [this] {
             boxes_.Script({IDNO});
             window_->Command(kCmdNew);
             Draw("x/2:x(-2,2)[40]");
         },
         ""},
        {"the curve deleted",
         [&] {
             choose_series(0);
             boxes_.Script({IDNO});
             window_->Command(kCmdDeleteLine);
         },
         ""},
        {"the drawing taken back", [this] { window_->Command(kCmdUndo); }, ""},
        {"the formula drawn again", [this] { Draw("x^2-1:x(-2,2)[40]"); }, ""},
        {"a parameter moving the curve",
         [this] {
             Draw("x^2-c:x(-2,2)[40]");
             window_->Command(kCmdRoots);
             window_->Command(kCmdParameterPanel);
             QSlider* c = window_->Parameters()->Slider(0);
             c->setValue(c->value() + 10);
         },
         ""},
        {"a series chosen before the drawing",
         [&] {
             Draw("(x-1)^2:x(-2,2)[40]");
             choose_series(1);
             Draw("x^2-1e-20:x(-2,2)[40]");
             window_->Command(kCmdRoots);
         },
         "零点 (x^2-1e-20)"},
        {"a series chosen after the drawing",
         [&] {
             Draw("(x-1)^2:x(-2,2)[40]");
             choose_series(1);
             window_->Command(kCmdRoots);
         },
         "零点 ((x-1)^2)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sequence);
        boxes_.Script({IDNO});
        window_->Command(kCmdNew);
        Draw("x^2-1:x(-2,2)[40]");
        window_->Command(kCmdRoots);
        ASSERT_EQ(List()->rowCount(), 2);
        row.run();
        const AnalysisResults& results = window_->Analysis()->Results();
        EXPECT_EQ(results.Result().title, row.title);
        EXPECT_EQ(results.MarksShown(), *row.title != '\0');
        if (*row.title == '\0') {
            EXPECT_EQ(List()->rowCount(), 0);
        }
    }
    // The menu names what its items work on.
    window_->UpdateMenus();
    EXPECT_TRUE(window_->Action(kCmdRoots)->text().endsWith("y = (x-1)^2"))
        << window_->Action(kCmdRoots)->text().toStdString();
}

// A long analysis runs beside the window: after half a second its progress dialog offers
// 中止, which ends it with what it found and the rest of the range undecided.
TEST_F(AnalysisWindow, ALongAnalysisCanBeStopped) {
    Draw("sin(1/x)*sigma[n(1,400),x^n/n^2]:x(0.000035,1)[10]");
    boxes_.Clear();
    ASSERT_TRUE(Stopped(kCmdRoots, [] {})) << "no progress dialog came";
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, ANALYSIS_STOPPED_MESSAGE);
    ASSERT_GT(List()->rowCount(), 0);
    const int last = List()->rowCount() - 1;
    EXPECT_EQ(List()->item(last, 3)->text(), "未判定");
    EXPECT_TRUE(List()->item(last, 1)->text().endsWith(" 1"))
        << List()->item(last, 1)->text().toStdString();
}

// Nothing starts inside long work: a command asked for while a stopped search winds down
// (its dialog gone, the window repainting) is refused, so only the search's own message comes.
TEST_F(AnalysisWindow, NothingStartsInsideStoppedWork) {
    Draw("sigma[n(1,1000000),sin(n*x)/n]:x(-0.1,3)[4]");
    boxes_.Clear();
    // 中止 hid the dialog; the menus are asked at once, as a quick user would.
    ASSERT_TRUE(Stopped(kCmdRoots, [this] {
        window_->Action(kCmdExtrema)->trigger();
        window_->Action(kCmdRoots)->trigger();
    })) << "no progress dialog came";
    // One search's messages: its stop said once, no message of a second run.
    std::set<std::string> said;
    for (const auto& box : boxes_.boxes) EXPECT_TRUE(said.insert(box.text).second) << box.text;
    EXPECT_EQ(said.count(ANALYSIS_STOPPED_MESSAGE), 1u);
    // Once it has ended, commands run again.
    EXPECT_FALSE(Long_WorkUnderWay());
}

// Quitting while long work runs stops it first: no modal window keeps the close request from
// the main window, the work ends as 中止 ends it, and the close is asked once it has.
TEST_F(AnalysisWindow, QuittingDuringLongWorkStopsItFirst) {
    Draw("sigma[n(1,1000000),sin(n*x)/n]:x(-0.1,3)[4]");
    bool asked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress == nullptr || !progress->isVisible() || asked) continue;
            asked = true;
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            // What the user types meanwhile starts nothing.
            QTest::keyClick(window_->Paper(), Qt::Key_Tab);
            EXPECT_EQ(Graph().selectobject, nullptr);
            QCloseEvent close;
            QApplication::sendEvent(window_.get(), &close);
            EXPECT_FALSE(close.isAccepted());
        }
    });
    watch.start(20);
    boxes_.Clear();
    boxes_.Script({IDNO, IDNO, IDNO, IDNO});  // the close question's answer: stay
    window_->Command(kCmdRoots);
    watch.stop();
    ASSERT_TRUE(asked) << "no progress dialog came";
    QTest::qWait(300);  // the close is asked again once the work has ended
    std::vector<std::string> said;
    for (const auto& box : boxes_.boxes) said.push_back(box.text);
    EXPECT_NE(std::find(said.begin(), said.end(), ANALYSIS_STOPPED_MESSAGE), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "終了していいですか？"), said.end());
    EXPECT_TRUE(window_->isVisible());
}

}  // namespace
