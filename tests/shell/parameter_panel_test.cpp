// The parameter panel in the real window: a drag draws the formula's curve again in place and
// its release is one undo step that gives back curve and value; other curves and the axes stay.
// A slider's new range and step is a step of its own.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>

#include <cmath>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <functional>
#include <string>

#include "shell/parameter_panel.h"
#include "window_fixture.h"

namespace {

class ParameterPanelTest : public WindowFixture {
protected:
    // The points of series i and the bottom and left axes' ranges.
    std::vector<double> Points(int i) {
        std::vector<double> values;
        PointArray* points =
            window_->Graph()->graph_view->Array(static_cast<short>(i))->PutPointArray();
        values.reserve(static_cast<size_t>(points->ArrayNum()));
        for (int p = 0; p < points->ArrayNum(); ++p) values.push_back((*points)[p].y);
        return values;
    }
    std::vector<double> Axes() {
        GraphOnWin* graph = window_->Graph();
        return {graph->axis_tick[0]->PutMinValue(), graph->axis_tick[0]->PutMaxValue(),
                graph->axis_tick[1]->PutMinValue(), graph->axis_tick[1]->PutMaxValue()};
    }
};

// A formula with nothing to move says so, and keeps saying it while the panel looks again
// for the current formula.
TEST_F(ParameterPanelTest, NothingToMoveStaysSaid) {
    Draw("x^2:x(-1,1)[10]");
    ParameterPanel* panel = window_->Parameters();
    window_->Command(kCmdParameterPanel);
    const auto said = [panel] {
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8("この式には動かせるパラメータがありません。")) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(said());
    QTest::qWait(600);  // the panel's look for another current formula has run
    EXPECT_TRUE(said());
}

TEST_F(ParameterPanelTest, DragRedrawsInPlaceAndUndoesAsOneStep) {
    Draw("x^2:x(-1,1)[10]");
    Draw("a*x+b:x(-1,1)[10]");
    ParameterPanel* panel = window_->Parameters();
    window_->Command(kCmdParameterPanel);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    const int a = panel->RowOf("a");
    ASSERT_EQ(a, 0);
    ASSERT_EQ(panel->RowOf("b"), 1);
    EXPECT_EQ(panel->RowOf("x"), -1);  // sampling runs over x
    EXPECT_EQ(panel->Slider(a)->accessibleName(), QString::fromUtf8("a のスライダー"));
    // A screen reader reads the parameter's value, not the slider's notch.
    const auto spoken = [panel, a] {
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(panel->Slider(a));
        return slider != nullptr && slider->valueInterface() != nullptr
                   ? slider->valueInterface()->currentValue().toDouble()
                   : NAN;
    };
    EXPECT_DOUBLE_EQ(spoken(), g_mathlist[1]->var_array["a"])
        << panel->Slider(a)->metaObject()->className() << " at notch " << panel->Slider(a)->value();
    const std::vector<double> other = Points(0);
    const std::vector<double> axes = Axes();
    const auto edit = [panel](const char* name) {
        for (QLineEdit* line : panel->findChildren<QLineEdit*>()) {
            if (line->accessibleName() == QString::fromUtf8(name)) return line;
        }
        ADD_FAILURE() << "no box " << name;
        return static_cast<QLineEdit*>(nullptr);
    };
    // What the user sees of a: its value, the curve it draws, its slider's range and step.
    const auto seen = [&] {
        std::string text = std::to_string(g_mathlist[1]->var_array["a"]);
        for (const char* box : {"a の値", "a の最小値", "a の最大値", "a の刻み"}) {
            text += " " + edit(box)->text().toStdString();
        }
        text += " " + std::to_string(panel->Slider(a)->maximum());
        for (double y : Points(1)) text += " " + std::to_string(y);
        return text;
    };
    const struct {
        const char* change;
        std::function<void()> make;
        const char* step;
    } changes[] = {
        // Three notches: 0 → 0.1 → 0.2 → 0.3 (-10 … 10 by 0.1), released once.
        {"a drag",
         [panel, a] {
             QSlider* slider = panel->Slider(a);
             const int start = slider->value();
             slider->setSliderDown(true);
             for (int notch = 1; notch <= 3; ++notch) slider->setValue(start + notch);
             slider->setSliderDown(false);
         },
         "パラメータの変更"},
        {"a new range and step",
         [&edit] {
             edit("a の最小値")->setText("-2");
             edit("a の最大値")->setText("2");
             edit("a の刻み")->setText("0.5");
             QTest::keyClick(edit("a の刻み"), Qt::Key_Return);
         },
         "パラメータの範囲の変更"},
    };
    // Each change is one step that 元に戻す takes back and やり直し does again.
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        const std::string before = seen();
        const size_t steps = MainWindowProbe::Undo(*window_).Steps();
        change.make();
        QCoreApplication::processEvents();
        const std::string after = seen();
        EXPECT_NE(after, before);
        EXPECT_EQ(MainWindowProbe::Undo(*window_).Steps(), steps + 1);
        EXPECT_EQ(MainWindowProbe::Undo(*window_).UndoLabel(), change.step);
        window_->Command(kCmdUndo);
        QCoreApplication::processEvents();
        EXPECT_EQ(seen(), before);
        window_->Command(kCmdRedo);
        QCoreApplication::processEvents();
        EXPECT_EQ(seen(), after);
    }

    // The curve drawn again in place, with a = 0.3 from the drag; the rest as it was.
    EXPECT_EQ(g_mathlist[1]->var_array["a"], 0.3);
    EXPECT_EQ(panel->ValueEdit(a)->text(), "0.3");
    ASSERT_EQ(window_->Graph()->graph_view->PutElementNum(), 2);  // no new curve
    EXPECT_DOUBLE_EQ(Points(1).front(), -0.3);                    // a*x at x = -1
    EXPECT_DOUBLE_EQ(Points(1).back(), 0.3);
    EXPECT_EQ(Points(0), other);
    EXPECT_EQ(Axes(), axes);
    EXPECT_EQ(edit("a の刻み")->text(), "0.5");
}

// ▶ runs once from the low end to the high end and stops there, one step in all.
TEST_F(ParameterPanelTest, PlayRunsOnceToTheEnd) {
    Draw("c*x:x(-1,1)[10]");
    ParameterPanel* panel = window_->Parameters();
    window_->Command(kCmdParameterPanel);
    QCoreApplication::processEvents();
    panel->Seconds()->setValue(0.5);
    panel->Mode()->setCurrentIndex(0);
    const size_t steps = MainWindowProbe::Undo(*window_).Steps();
    panel->PlayButton(0)->click();
    EXPECT_TRUE(panel->Animating());
    EXPECT_EQ(Said(), QString::fromUtf8("c を動かしています"));
    QElapsedTimer waited;
    waited.start();
    while (panel->Animating() && waited.elapsed() < 10000) QTest::qWait(20);
    EXPECT_FALSE(panel->Animating());
    EXPECT_EQ(Said(), QString::fromUtf8("c を止めました"));
    EXPECT_EQ(g_mathlist[0]->var_array["c"], 10.0);
    EXPECT_DOUBLE_EQ(Points(0).back(), 10.0);
    EXPECT_EQ(MainWindowProbe::Undo(*window_).Steps(), steps + 1);
}

}  // namespace
