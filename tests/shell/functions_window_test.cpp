// 関数の定義 and 角度 in the window, driven through the dialog's real widgets as a user drives
// them (typing, clicks, access keys); the status bar's unit of angles and its hint about pi.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "formula/user_functions.h"
#include "kinds/user_math.h"
#include "shell/function_dialog.h"
#include "window_fixture.h"

namespace {

class FunctionsWindow : public WindowFixture {
protected:
    void TearDown() override {
        std::string unused;
        Apply_UserMath(UserMath(), true, &unused);
        WindowFixture::TearDown();
    }
    // The definitions as the open dialog's list shows them.
    static std::vector<std::string> Shown(QListWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }
};

TEST_F(FunctionsWindow, TheDialogAddsChangesAndDeletesAndIsOneStepToUndo) {
    Draw("x:x(0,1)[4]");
    const size_t steps = UndoSteps();
    std::vector<std::vector<std::string>> seen;  // the list after each user step
    std::vector<std::string> said;               // the message boxes
    bool found = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* list = dialog ? dialog->findChild<QListWidget*>(QString("item%1").arg(IDC_FUNC_LIST))
                            : nullptr;
        auto* text =
            dialog ? dialog->findChild<QLineEdit*>(QString("item%1").arg(IDC_FUNC_TEXT)) : nullptr;
        auto* add =
            dialog ? dialog->findChild<QPushButton*>(QString("item%1").arg(IDC_FUNC_ADD)) : nullptr;
        auto* remove = dialog
                           ? dialog->findChild<QPushButton*>(QString("item%1").arg(IDC_FUNC_DELETE))
                           : nullptr;
        found = list != nullptr && text != nullptr && add != nullptr && remove != nullptr;
        if (!found) return;
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            found = false;
            qobject_cast<QDialog*>(dialog)->reject();
            return;
        }
        // What a screen reader says of the list and the box.
        EXPECT_EQ(list->accessibleName().toStdString(), "定義した関数");
        EXPECT_EQ(text->accessibleName().toStdString(), "定義");
        EXPECT_FALSE(remove->isEnabled());  // nothing to delete yet

        auto* change = dialog->findChild<QPushButton*>(QString("item%1").arg(IDC_FUNC_CHANGE));
        ASSERT_NE(change, nullptr);
        // The buttons' access keys, and the keyboard pressing them.
        EXPECT_EQ(add->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
        EXPECT_EQ(change->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
        EXPECT_EQ(remove->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
        const auto type = [&](const char* definition) {
            text->setFocus();
            text->selectAll();
            QTest::keyClicks(text, definition);
        };
        const auto press = [](QPushButton* button) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        };
        type("f(x)=x^2+1");
        QTest::mouseClick(add, Qt::LeftButton);
        seen.push_back(Shown(list));
        type("g(t)=f(t)+f(1)");
        press(add);
        seen.push_back(Shown(list));
        type("h(t)=h(t)");  // refused: the list stays
        QTest::mouseClick(add, Qt::LeftButton);
        seen.push_back(Shown(list));
        // Choosing f with the arrow keys puts its definition into the box; then 変更.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        EXPECT_EQ(text->text().toStdString(), "f(x)=x^2+1");
        type("f(x)=3*x");
        press(change);
        seen.push_back(Shown(list));
        QTest::mouseClick(remove, Qt::LeftButton);  // f, refused: g calls it
        seen.push_back(Shown(list));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        press(remove);  // g
        seen.push_back(Shown(list));
        said = boxes_.Lines();
        qobject_cast<QDialog*>(dialog)->accept();
    });
    window_->Command(kCmdDefineFunctions);
    ASSERT_TRUE(found) << "the dialog and its controls";
    const std::vector<std::vector<std::string>> expected = {
        {"f(x) = x^2+1"},
        {"f(x) = x^2+1", "g(t) = f(t)+f(1)"},
        {"f(x) = x^2+1", "g(t) = f(t)+f(1)"},
        {"f(x) = 3*x", "g(t) = f(t)+f(1)"},
        {"f(x) = 3*x", "g(t) = f(t)+f(1)"},
        {"f(x) = 3*x"},
    };
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].rfind("関数の定義: h は自分自身を呼んでいます", 0), 0u) << said[0];
    // Why f could not go: g calls it.
    EXPECT_EQ(said[1], "関数の定義: g の式にある関数 f は定義されていません。");

    // The whole dialog is one step, which 元に戻す takes back.
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_EQ(User_Functions().size(), 1u);
    window_->Command(kCmdUndo);
    EXPECT_TRUE(User_Functions().empty());
}

TEST_F(FunctionsWindow, TheStatusBarShowsTheUnitAndWhenPiIsStillZero) {
    EXPECT_EQ(StatusField("角度").toStdString(), "角度: ラジアン");
    window_->Command(kCmdAngleDegree);
    QCoreApplication::processEvents();
    EXPECT_EQ(StatusField("角度").toStdString(), "角度: 度");
    EXPECT_EQ(Angle_Unit(), AngleUnit::Degree);

    Register("sin(pi*x)+e:x(0,1)[4]");
    QCoreApplication::processEvents();
    const std::string hint = StatusField("ヒント").toStdString();
    EXPECT_NE(hint.find("pi と e はただの変数で、値が 0 のまま"), std::string::npos) << hint;
    EXPECT_NE(hint.find("3.141592653589793"), std::string::npos) << hint;
    EXPECT_TRUE(boxes_.boxes.empty());  // a hint, never a message box
    g_mathlist[0]->var_array["pi"] = 3.141592653589793;
    window_->Command(kCmdZoomActualSize);
    QCoreApplication::processEvents();
    EXPECT_EQ(StatusField("ヒント").toStdString().find("pi"), std::string::npos);
    g_mathlist[0]->var_array["e"] = 2.718281828459045;
    window_->Command(kCmdZoomActualSize);
    QCoreApplication::processEvents();
    EXPECT_EQ(StatusField("ヒント").toStdString(), "");
}

}  // namespace
