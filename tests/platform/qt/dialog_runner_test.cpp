// Dialogs built from templates: the same procedure driven by the in-memory double and by a
// real QDialog, with typing, radio groups, OK, Escape and the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_message_sink.h"
#include "platform/qt/widget_window.h"
#include "platform/scripted_dialogs.h"
#include "support/widgets_app.h"

namespace {

// The Qt runner names each widget "item" plus its id, so the tests find the name field as
// "item100" and the OK button as "item1".
enum { ID_NAME = 100, ID_FIRST = 110, ID_SECOND = 111, ID_THIRD = 112, ID_CHECK = 120 };

DialogTemplate Sample() {
    DialogTemplate dialog;
    dialog.name = "SAMPLEDLG";
    dialog.caption = "見本";
    dialog.cx = 160;
    dialog.cy = 100;
    // The edit's trailing 8 limits its text to eight characters. CS_GROUP on ID_THIRD starts a new
    // radio group, so ID_FIRST and ID_SECOND form one group and ID_THIRD is a group of its own.
    dialog.controls = {
        {ControlKind::Static, IDC_STATIC, "名前", 5, 5, 40, 10},
        {ControlKind::Edit, ID_NAME, "", 50, 5, 100, 12, 0, 8},
        {ControlKind::RadioButton, ID_FIRST, "一", 5, 25, 40, 10, CS_GROUP},
        {ControlKind::RadioButton, ID_SECOND, "二", 50, 25, 40, 10},
        {ControlKind::RadioButton, ID_THIRD, "三", 95, 25, 40, 10, CS_GROUP},
        {ControlKind::CheckBox, ID_CHECK, "確認", 5, 45, 60, 10},
        {ControlKind::DefPushButton, IDOK, "OK", 20, 75, 50, 14},
        {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 90, 75, 50, 14},
    };
    return dialog;
}

// What the procedure read on OK.
struct Outcome {
    std::string name;
    UINT first = 0;
    UINT second = 0;
    UINT third = 0;
    UINT check = 0;
    // Counts EN_CHANGE notifications from the name field, whenever they arrive.
    int changes = 0;
} outcome;

INT_PTR SampleProc(DialogControls* dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            // lparam is the pointer handed to DialogBoxParamA or RunModal; every caller here
            // passes kInitial, so the field starts as "abc".
            dlg->SetDlgItemText(ID_NAME, reinterpret_cast<const char*>(lparam));
            // Checks ID_SECOND within ID_FIRST..ID_SECOND. ID_THIRD lies outside that range and is
            // checked on its own.
            dlg->CheckRadioButton(ID_FIRST, ID_SECOND, ID_SECOND);
            dlg->CheckDlgButton(ID_THIRD, BST_CHECKED);
            return 1;
        case WM_COMMAND:
            if (LOWORD(wparam) == ID_NAME && HIWORD(wparam) == EN_CHANGE) ++outcome.changes;
            if (LOWORD(wparam) == IDOK) {
                outcome.name = dlg->GetDlgItemText(ID_NAME);
                outcome.first = dlg->IsDlgButtonChecked(ID_FIRST);
                outcome.second = dlg->IsDlgButtonChecked(ID_SECOND);
                outcome.third = dlg->IsDlgButtonChecked(ID_THIRD);
                outcome.check = dlg->IsDlgButtonChecked(ID_CHECK);
                // OK ends with 7 and cancel with 3, so a test can tell from the return value which
                // path closed the dialog.
                dlg->EndDialog(7);
            } else if (LOWORD(wparam) == IDCANCEL) {
                dlg->EndDialog(3);
            }
            return 1;
        default: return 0;
    }
}

const char kInitial[] = "abc";

// Each Then queues a script for the next dialog shown, in order. Run one types and presses OK, run
// two closes, and run three finds no script left.
TEST(ScriptedDialogs, ScriptedUserActionsReachTheProcedure) {
    ScriptedDialogRunner runner;
    DialogTemplate dialog = Sample();
    runner.Then([](MemoryDialog& d) {
        d.Type(ID_NAME, "plotari-long-name");  // cut at the field's 8 characters
        d.Click(ID_FIRST);
        d.Click(ID_CHECK);
        d.Click(IDOK);
    });
    runner.Then([](MemoryDialog& d) { d.Close(); });
    outcome = Outcome();
    EXPECT_EQ(
        DialogBoxParamA(nullptr, dialog, nullptr, SampleProc, reinterpret_cast<LPARAM>(kInitial)),
        7);
    // "plotari-long-name" keeps only its first eight characters, "plotari-".
    EXPECT_EQ(outcome.name, "plotari-");
    EXPECT_EQ(outcome.first, BST_CHECKED);
    EXPECT_EQ(outcome.second, BST_UNCHECKED);  // same group as the first
    EXPECT_EQ(outcome.third, BST_CHECKED);     // a group of its own
    EXPECT_EQ(outcome.check, BST_CHECKED);
    // Exactly one change notification reaches the procedure across the WM_INITDIALOG set-up and
    // the typing.
    EXPECT_EQ(outcome.changes, 1);
    EXPECT_EQ(
        DialogBoxParamA(nullptr, dialog, nullptr, SampleProc, reinterpret_cast<LPARAM>(kInitial)),
        3);
    EXPECT_EQ(
        DialogBoxParamA(nullptr, dialog, nullptr, SampleProc, reinterpret_cast<LPARAM>(kInitial)),
        3);  // no script left: cancelled
    // shown records one entry per run, holding the texts and checks as WM_INITDIALOG left them.
    ASSERT_EQ(runner.shown.size(), 3u);
    EXPECT_EQ(runner.shown[0].name, "SAMPLEDLG");
    EXPECT_EQ(runner.shown[0].initial_texts[ID_NAME], "abc");
    EXPECT_EQ(runner.shown[0].initial_checks[ID_SECOND], BST_CHECKED);
}

// Runs a real dialog and lets the "user" act on it once it is on screen.
INT_PTR Run_Qt(const std::function<void(QDialog*)>& user) {
    QtDialogRunner runner;
    DialogTemplate dialog = Sample();
    // A zero-delay timer fires only once RunModal's modal loop is running, so activeModalWidget is
    // the dialog. Capturing by reference works because RunModal blocks until the dialog ends.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        user(shown);
    });
    return runner.RunModal(dialog, nullptr, SampleProc, reinterpret_cast<LPARAM>(kInitial));
}

TEST(QtDialogs, TypingAndOkReachTheProcedure) {
    outcome = Outcome();
    INT_PTR result = Run_Qt([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString("見本"));
        auto* name = dialog->findChild<QLineEdit*>("item100");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString("abc"));
        name->selectAll();
        // The thirteen typed characters replace the selected "abc", and the eight-character limit
        // keeps "xyz01234". The test expects at least one change because each keystroke may
        // notify.
        QTest::keyClicks(name, "xyz0123456789");
        QTest::mouseClick(dialog->findChild<QRadioButton*>("item110"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("item1"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(outcome.name, "xyz01234");
    EXPECT_EQ(outcome.first, BST_CHECKED);
    EXPECT_EQ(outcome.second, BST_UNCHECKED);
    EXPECT_EQ(outcome.third, BST_CHECKED);
    EXPECT_GE(outcome.changes, 1);
}

TEST(QtDialogs, EscapeAndCloseBoxCancel) {
    // Escape and the close box both reach the IDCANCEL branch and give 3.
    EXPECT_EQ(Run_Qt([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }), 3);
    EXPECT_EQ(Run_Qt([](QDialog* dialog) { dialog->close(); }), 3);
    outcome = Outcome();
    // Return presses the default OK button with the name untouched, so "abc" is read back.
    EXPECT_EQ(Run_Qt([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }), 7);
    EXPECT_EQ(outcome.name, "abc");
}

}  // namespace

// A message box or dialog owned by the main window but asked for from a tool window (the
// formula dialog's error box, its 分割数) gives the focus back to the field that had it.
TEST(QtDialogs, FocusComesBackToTheToolWindowThatAsked) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    QDialog tool(&main);
    // Clears only the window-type bits and sets Qt::Tool, keeping the tool dialog's other flags.
    tool.setWindowFlags((tool.windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    auto* field = new QLineEdit(&tool);
    tool.show();
    tool.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    ASSERT_EQ(QApplication::focusWidget(), field);
    WidgetWindow owner(&main);
    // Schedules closing whatever modal widget is up on the next event-loop pass. Otherwise the
    // blocking Show or RunModal call would never return.
    const std::function<void()> close_shown = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* shown = QApplication::activeModalWidget()) shown->close();
        });
    };
    close_shown();
    QtMessageSink().Show(&owner, "式として読めません", "数式入力", MB_OK);
    // Lets the activation and focus changes from closing the box settle before they are checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &tool) << "after a message box";
    EXPECT_EQ(QApplication::focusWidget(), field) << "after a message box";
    // Starts again from the same state as the first check, with the tool window active and focus
    // on the field.
    main.activateWindow();
    tool.activateWindow();
    field->setFocus();
    close_shown();
    QtDialogRunner().RunModal(Sample(), &owner, SampleProc, reinterpret_cast<LPARAM>(kInitial));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &tool) << "after a dialog";
    EXPECT_EQ(QApplication::focusWidget(), field) << "after a dialog";
}
