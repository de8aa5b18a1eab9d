// 回帰曲線 in the window: the dialog shows each parameter with its standard error, OK registers
// the fitted formula and draws it; a fit that cannot be made says why and keeps the dialog.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <string>

#include "kinds/math_form.h"
#include "platform/scripted_dialogs.h"
#include "shell/fit_command.h"
#include "window_fixture.h"

namespace {

class FitWindow : public WindowFixture {};

TEST_F(FitWindow, OkRegistersAndDrawsTheCurveARefusedFitRegistersNothing) {
    // y = 1 + 2x + 3x², exactly.
    QGuiApplication::clipboard()->setText("x\ty\n0\t1\n1\t6\n2\t17\n3\t34\n4\t57\n5\t86\n");
    window_->Command(kCmdPaste);
    ASSERT_TRUE(window_->Graph()->graph_view != nullptr);
    GrpLnLink* lines = window_->Graph()->graph_view->PutGrpLnLink();
    ASSERT_EQ(lines->Count(), 1u);

    ScriptedDialogRunner dialogs;
    std::string shown;
    dialogs.Then([&](MemoryDialog& d) {
        d.Type(IDC_FIT_DEGREE, "9");  // more parameters than points: refused, the dialog stays
        d.Click(IDOK);
        EXPECT_FALSE(d.ended);
        EXPECT_EQ(boxes_.boxes.size(), 1u);
        d.Type(IDC_FIT_DEGREE, "2");
        d.Click(IDC_FIT_COMPUTE);
        shown = d.GetDlgItemText(IDC_FIT_RESULT);
        d.Click(IDOK);
        EXPECT_TRUE(d.ended);
    });
    window_->Command(kCmdFitCurve);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].name, "FITDLG");
    for (const char* line :
         {"「y」に当てはめました", "点の数 = 6", "a0 = 1 ± ", "a1 = 2 ± ", "a2 = 3 ± ", "R² = 1"}) {
        EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
    }
    EXPECT_EQ(g_mathlist.PutElementNum(), 1);
    EXPECT_EQ(lines->Count(), 2u);

    // The ln y line is a fit of its own: other numbers, said to be the trendline's.
    std::string in_y, in_ln_y;
    dialogs.Then([&](MemoryDialog& d) {
        d.CheckRadioButton(IDC_FIT_POLY, IDC_FIT_MODEL, IDC_FIT_EXP);
        d.Click(IDC_FIT_COMPUTE);
        in_y = d.GetDlgItemText(IDC_FIT_RESULT);
        d.CheckDlgButton(IDC_FIT_LOG_SPACE, BST_CHECKED);
        d.Click(IDC_FIT_COMPUTE);
        in_ln_y = d.GetDlgItemText(IDC_FIT_RESULT);
        d.Click(IDCANCEL);
    });
    window_->Command(kCmdFitCurve);
    EXPECT_NE(in_y.find("y の値そのものの最小二乗"), std::string::npos) << in_y;
    EXPECT_NE(in_ln_y.find("ln y の直線です"), std::string::npos) << in_ln_y;
    EXPECT_NE(in_y.substr(0, in_y.find('\n', in_y.find("a = "))),
              in_ln_y.substr(0, in_ln_y.find('\n', in_ln_y.find("a = "))));

    dialogs.Then([](MemoryDialog& d) { d.Click(IDCANCEL); });
    window_->Command(kCmdFitCurve);
    EXPECT_EQ(g_mathlist.PutElementNum(), 1);
    EXPECT_EQ(lines->Count(), 2u);
}

// 残差を系列として追加: y minus the fitted line at each point, a new series of markers; the
// line through (0,1), (1,3), (2,7) is 2/3 + 3x by hand, its residuals 1/3, -2/3, 1/3.
TEST_F(FitWindow, ResidualsBecomeASeries) {
    QGuiApplication::clipboard()->setText("x\ty\n0\t1\n1\t3\n2\t7\n");
    window_->Command(kCmdPaste);
    ScriptedDialogRunner dialogs;
    dialogs.Then([](MemoryDialog& d) { d.Click(IDC_FIT_RESIDUALS); });
    window_->Command(kCmdFitCurve);
    GrpLnLink* lines = window_->Graph()->graph_view->PutGrpLnLink();
    ASSERT_EQ(lines->Count(), 2u);
    EXPECT_EQ(g_mathlist.PutElementNum(), 0);  // no curve registered
    GraphLine* residuals = lines->Array(1);
    EXPECT_EQ(std::string(residuals->PutDateTitle()), "残差 (y)");
    const double expected[] = {1.0 / 3, -2.0 / 3, 1.0 / 3};
    ASSERT_EQ(residuals->PutPointArray()->ArrayNum(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(residuals->PutPointArray()->Points()[i].ycomp(), expected[i], 1e-15) << i;
    }
}

// 計算 in the real dialog is said to screen readers with what it shows.
TEST_F(FitWindow, ComputeIsSaid) {
    QGuiApplication::clipboard()->setText("x\ty\n0\t1\n1\t3\n2\t5\n");
    window_->Command(kCmdPaste);
    QString said;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* compute = dialog->findChild<QPushButton*>(QString("item%1").arg(IDC_FIT_COMPUTE));
        ASSERT_NE(compute, nullptr);
        compute->click();
        said = Said();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    window_->Command(kCmdFitCurve);
    EXPECT_TRUE(said.startsWith(QString::fromUtf8("計算しました。「y」に当てはめました")))
        << said.toStdString();
}

}  // namespace
