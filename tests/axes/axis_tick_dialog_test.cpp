// The axis setting dialog: its procedure driven in memory (every refused input with its
// message, what OK takes over, the outcome of ShowSetDlg) and the real QDialog through OK
// and Cancel; the number-style dialog as a real QDialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axes/axis_tick.h"
#include "axes/axis_tick_dialog.h"
#include "axes/num_style_dialog.h"
#include "platform/qt/image_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/recording_message_sink.h"
#include "platform/scripted_dialogs.h"

namespace {

// What the dialogs below edit.
AxisTickExchange exchange;
// Shared by Run_Style_Qt and both number-style Qt runs; the Cancel run reads the style_number that
// the earlier OK run left here.
CHOOSESTYLE style_choice;

// Exchange values of a manual axis 0.5 ... 10 step 2.5 with the default ticks.
void Set_Exchange() {
    // Start from a fresh AxisTickExchange() so that fields not set below (axlog_flag,
    // positive_low, positive_high, change_flag_tick) do not carry over from an earlier test. The
    // logarithmic tests set those fields after this call.
    exchange = AxisTickExchange();
    exchange.axtick_minval = 0.5;
    exchange.axtick_maxval = 10.0;
    exchange.axtick_divval = 2.5;
    exchange.axcalc_flag = 0;
    // Main ticks are on and sub ticks are off. Both directions are inward (rdstate_in_* = 1),
    // which the dialog shows as the "in" radio buttons checked.
    exchange.chkstate_main = 1;
    exchange.chkstate_sub = 0;
    exchange.rdstate_in_m = 1;
    exchange.rdstate_in_s = 1;
    exchange.tickm_lngth = 10;
    exchange.tickm_width = 1;
    exchange.ticks_lngth = 5;
    exchange.ticks_width = 1;
}

// Exact == is intended: a cancelled or refused dialog must write nothing back, not even the value
// re-read from the displayed text such as "0.500".
bool Exchange_Unchanged() {
    return exchange.axtick_minval == 0.5 && exchange.axtick_maxval == 10.0 &&
           exchange.axtick_divval == 2.5 && exchange.axcalc_flag == 0 &&
           exchange.chkstate_main == 1 && exchange.chkstate_sub == 0 &&
           exchange.rdstate_in_m == 1 && exchange.tickm_lngth == 10 && exchange.tickm_width == 1 &&
           exchange.ticks_lngth == 5 && exchange.ticks_width == 1;
}

// Opens the axis dialog with the global exchange as its lParam. Whatever ScriptedDialogRunner is
// alive in the calling test records the dialog and plays its queued steps; with no steps queued,
// the dialog ends as cancelled.
INT_PTR Run_Dialog() {
    return DialogBoxParamA(nullptr, AxSetDlg_Template(), nullptr, ATickDlgProc,
                           reinterpret_cast<LPARAM>(&exchange));
}

TEST(AxisTickDialog, ShowsTheExchangeValues) {
    ScriptedDialogRunner runner;
    Set_Exchange();
    EXPECT_EQ(Run_Dialog(), 0);  // no script: cancelled
    ASSERT_EQ(runner.shown.size(), 1u);
    const auto& shown = runner.shown[0];
    EXPECT_EQ(shown.name, "AXSETDLG");
    EXPECT_EQ(shown.caption, "数値軸の設定");
    // Values appear with three decimals (0.5 becomes "0.500"), and tick lengths appear as
    // integers.
    EXPECT_EQ(shown.initial_texts.at(IDC_AXMIN), "0.500");
    EXPECT_EQ(shown.initial_texts.at(IDC_AXMAX), "10.000");
    EXPECT_EQ(shown.initial_texts.at(IDC_AXDIV), "2.500");
    EXPECT_EQ(shown.initial_texts.at(IDC_MAINLNG), "10");
    EXPECT_EQ(shown.initial_texts.at(IDC_SUBLNG), "5");
    // axcalc_flag 0 leaves the automatic box unchecked. rdstate_in_m 1 checks the inward radio and
    // not the outward one.
    EXPECT_EQ(shown.initial_checks.at(IDC_AXAUTO), BST_UNCHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_MAINCHK), BST_CHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_MAININ), BST_CHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_MAINOUT), BST_UNCHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_SUBCHK), BST_UNCHECKED);
    EXPECT_EQ(shown.initial_checks.at(IDC_SUBIN), BST_CHECKED);
    // Opening and cancelling must leave every compared field as Set_Exchange wrote it.
    EXPECT_TRUE(Exchange_Unchanged());
}

// Each row edits one or a few controls on the Set_Exchange values and then presses OK. A refused
// OK keeps the dialog open; with no further scripted step it ends as cancelled, so the result is
// 0. The bounds seen across the rows: lengths and widths must lie in 1 ... 100 (101 and 200
// refused, 100 accepted, 0 and -3 refused).
TEST(AxisTickDialog, EachInvalidInputIsRefusedWithItsMessage) {
    struct Row {
        const char* what;
        std::function<void(MemoryDialog&)> edit;
        const char* message;  // nullptr: accepted
    } rows[] = {
        {"min text", [](MemoryDialog& d) { d.Type(IDC_AXMIN, "abc"); }, "最小値の値が無効です"},
        {"min nan", [](MemoryDialog& d) { d.Type(IDC_AXMIN, "nan"); }, "最小値の値が無効です"},
        {"max inf", [](MemoryDialog& d) { d.Type(IDC_AXMAX, "1e400"); }, "最大値の値が無効です"},
        {"max = min", [](MemoryDialog& d) { d.Type(IDC_AXMAX, "0.5"); }, "最大値の値が無効です"},
        {"max < min", [](MemoryDialog& d) { d.Type(IDC_AXMAX, "-1"); }, "最大値の値が無効です"},
        {"step 0", [](MemoryDialog& d) { d.Type(IDC_AXDIV, "0"); }, "目盛間隔の値が無効です"},
        {"step < 0", [](MemoryDialog& d) { d.Type(IDC_AXDIV, "-2"); }, "目盛間隔の値が無効です"},
        {"step text", [](MemoryDialog& d) { d.Type(IDC_AXDIV, "2x"); }, "目盛間隔の値が無効です"},
        {"1001 steps",
         [](MemoryDialog& d) {
             // 0 ... 1001 with step 1 makes 1001 intervals, one more than allowed. The next row's
             // 1000 intervals pass, so the limit is 1000.
             d.Type(IDC_AXMIN, "0");
             d.Type(IDC_AXMAX, "1001");
             d.Type(IDC_AXDIV, "1");
         },
         "目盛間隔の値が無効です"},
        {"1000 steps",
         [](MemoryDialog& d) {
             d.Type(IDC_AXMIN, "0");
             d.Type(IDC_AXMAX, "1000");
             d.Type(IDC_AXDIV, "1");
         },
         nullptr},
        {"automatic, step beyond range",
         [](MemoryDialog& d) {
             // Clicking turns automatic mode on (it started off). In that mode a step of 20 is
             // larger than the whole range 10 - 0.5 = 9.5 and is refused, while the manual row
             // below accepts the same step.
             d.Click(IDC_AXAUTO);
             d.Type(IDC_AXDIV, "20");
         },
         "目盛間隔の値が無効です"},
        {"manual, step beyond range", [](MemoryDialog& d) { d.Type(IDC_AXDIV, "20"); }, nullptr},
        {"main length 0", [](MemoryDialog& d) { d.Type(IDC_MAINLNG, "0"); },
         "主軸長さの値が無効です"},
        {"main length 101", [](MemoryDialog& d) { d.Type(IDC_MAINLNG, "101"); },
         "主軸長さの値が無効です"},
        {"main width text", [](MemoryDialog& d) { d.Type(IDC_MAINWID, "x"); },
         "主軸幅の値が無効です"},
        {"main width 0", [](MemoryDialog& d) { d.Type(IDC_MAINWID, "0"); }, "主軸幅の値が無効です"},
        {"hidden main not read",
         [](MemoryDialog& d) {
             // The click unchecks the main ticks (chkstate_main was 1), so the main length is not
             // checked and the 0 passes.
             d.Click(IDC_MAINCHK);
             d.Type(IDC_MAINLNG, "0");
         },
         nullptr},
        {"sub length -3", [](MemoryDialog& d) { d.Type(IDC_SUBLNG, "-3"); },
         "副軸長さの値が無効です"},
        {"sub width 200", [](MemoryDialog& d) { d.Type(IDC_SUBWID, "200"); },
         "副軸幅の値が無効です"},
        {"sub width 100", [](MemoryDialog& d) { d.Type(IDC_SUBWID, "100"); }, nullptr},
    };
    // A fresh runner and message sink for each row keep queued steps and recorded boxes from
    // leaking between rows.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ScriptedDialogRunner runner;
        RecordingMessageSink sink;
        Set_Exchange();
        // Queues one scripted step, played against the in-memory dialog once it is shown.
        runner.Then([&](MemoryDialog& d) {
            r.edit(d);
            d.Click(IDOK);
        });
        const INT_PTR result = Run_Dialog();
        if (r.message) {
            EXPECT_EQ(result, 0);
            // change_flag_tick becomes 1 only on an accepted OK, as the else branch checks.
            EXPECT_EQ(exchange.change_flag_tick, 0);
            ASSERT_EQ(sink.boxes.size(), 1u);
            EXPECT_EQ(sink.boxes[0].caption, "InputError");
            EXPECT_EQ(sink.boxes[0].text, r.message);
            // A refusal takes nothing over, not even the fields in the row that were valid.
            EXPECT_TRUE(Exchange_Unchanged());
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(exchange.change_flag_tick, 1);
            EXPECT_TRUE(sink.boxes.empty());
        }
    }
}

// Every control is changed away from its Set_Exchange state: automatic goes off to on, main goes
// inward to outward, and sub ticks go off to on. That last change is what makes the sub length and
// width be read.
TEST(AxisTickDialog, OkTakesEveryControl) {
    ScriptedDialogRunner runner;
    RecordingMessageSink sink;
    Set_Exchange();
    runner.Then([](MemoryDialog& d) {
        d.Type(IDC_AXMIN, "-1");
        d.Type(IDC_AXMAX, "2");
        d.Type(IDC_AXDIV, "0.5");
        d.Click(IDC_AXAUTO);
        d.Click(IDC_MAINOUT);
        d.Type(IDC_MAINLNG, "7");
        d.Type(IDC_MAINWID, "2");
        d.Click(IDC_SUBCHK);
        d.Click(IDC_SUBOUT);
        d.Type(IDC_SUBLNG, "4");
        d.Type(IDC_SUBWID, "3");
        d.Click(IDOK);
    });
    EXPECT_EQ(Run_Dialog(), 1);
    EXPECT_EQ(exchange.axtick_minval, -1.0);
    EXPECT_EQ(exchange.axtick_maxval, 2.0);
    EXPECT_EQ(exchange.axtick_divval, 0.5);
    EXPECT_EQ(exchange.axcalc_flag, 1);
    EXPECT_EQ(exchange.rdstate_in_m, 0);
    EXPECT_EQ(exchange.tickm_lngth, 7);
    EXPECT_EQ(exchange.tickm_width, 2);
    EXPECT_EQ(exchange.chkstate_sub, 1);
    EXPECT_EQ(exchange.rdstate_in_s, 0);
    EXPECT_EQ(exchange.ticks_lngth, 4);
    EXPECT_EQ(exchange.ticks_width, 3);
}

// Plot area 100 ... 600 x 100 ... 400 pixels.
std::unique_ptr<AxisTick> Make_Tick(HWND window, double min, double max, double div) {
    // These coordinates are fifteen times the pixel figures above: 1500/15 = 100, 9000/15 = 600,
    // 6000/15 = 400.
    tagRECT plot;
    SetRect(&plot, 1500, 1500, 9000, 6000);
    // The axis rectangle handed to the constructor comes from FirstAxisTick applied to the plot
    // rectangle.
    const tagRECT rect = AxisTick::FirstAxisTick(&plot, 1, window);
    return std::make_unique<AxisTick>(window, 1, min, max, div, &rect, 0, 0, 100, 0);
}

TEST(AxisTickDialog, OutcomeOfShowSetDlg) {
    HeadlessWindow window(700, 500);
    ScriptedDialogRunner runner;
    RecordingMessageSink sink;
    // An automatic axis whose values three digits cannot show exactly.
    auto tick = Make_Tick(&window, 0.0, 10.5, 1.5);
    // The maximum 1/3 and the step 1/30 cannot survive a round trip through three-digit text
    // ("0.333"). Getting them back exactly shows that an unchanged OK does not re-read the fields.
    tick->SetATValues(0.0, 1.0 / 3.0, 1.0 / 30.0);

    // OK without changes, twice: the values stay exactly, only appearance.
    runner.Then([](MemoryDialog& d) { d.Click(IDOK); });
    runner.Then([](MemoryDialog& d) { d.Click(IDOK); });
    // An OK with nothing changed returns 3, and it does so on every call, not just the first.
    EXPECT_EQ(tick->ShowSetDlg(nullptr), 3);
    EXPECT_EQ(tick->ShowSetDlg(nullptr), 3);
    EXPECT_EQ(tick->PutMaxValue(), 1.0 / 3.0);
    EXPECT_EQ(tick->PutDivValue(), 1.0 / 30.0);

    // Only a direction changed: never 1.
    runner.Then([](MemoryDialog& d) {
        d.Click(IDC_SUBIN);
        d.Click(IDOK);
    });
    // Changing the sub direction still returns 3. Changing the main direction returns 2, and
    // line_drct becomes 0 for outward.
    EXPECT_EQ(tick->ShowSetDlg(nullptr), 3);
    runner.Then([](MemoryDialog& d) {
        d.Click(IDC_MAINOUT);
        d.Click(IDOK);
    });
    EXPECT_EQ(tick->ShowSetDlg(nullptr), 2);
    EXPECT_EQ(tick->PutMainTick().line_drct, 0);

    // A new range is tidied in automatic mode.
    runner.Then([](MemoryDialog& d) {
        d.Type(IDC_AXMIN, "0");
        d.Type(IDC_AXMAX, "10");
        d.Type(IDC_AXDIV, "1");
        d.Click(IDOK);
    });
    // A changed range returns 1. In automatic mode, 0 ... 10 step 1 is tidied to 0 ... 10.5 step
    // 1.5, computed values that are compared with EXPECT_DOUBLE_EQ.
    EXPECT_EQ(tick->ShowSetDlg(nullptr), 1);
    EXPECT_DOUBLE_EQ(tick->PutMaxValue(), 10.5);
    EXPECT_DOUBLE_EQ(tick->PutDivValue(), 1.5);

    // Cancel, the close box and refused input change nothing.
    runner.Then([](MemoryDialog& d) {
        // Three steps are queued and each ShowSetDlg call consumes one: Cancel, the close box, and
        // a refused OK that then ends as cancelled.
        d.Type(IDC_AXMAX, "99");
        d.Click(IDCANCEL);
    });
    runner.Then([](MemoryDialog& d) { d.Close(); });
    runner.Then([](MemoryDialog& d) {
        d.Type(IDC_AXMAX, "99");
        d.Type(IDC_AXDIV, "0");
        d.Click(IDOK);
    });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tick->ShowSetDlg(nullptr), 0);
    EXPECT_DOUBLE_EQ(tick->PutMaxValue(), 10.5);
    // Only the refused step shows a message box, so the sink holds one.
    EXPECT_EQ(sink.boxes.size(), 1u);
}

// Runs the real dialog and lets the "user" act on it once it is on screen.
INT_PTR Run_Qt(const std::function<void(QDialog*)>& user) {
    // RunModal blocks until the dialog closes, so the [&] capture of user stays valid. A
    // zero-delay singleShot runs once the modal loop is going, when activeModalWidget is the
    // dialog just shown.
    QtDialogRunner runner;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        user(shown);
    });
    return runner.RunModal(AxSetDlg_Template(), nullptr, ATickDlgProc,
                           reinterpret_cast<LPARAM>(&exchange));
}

TEST(AxisTickDialogQt, OkAndCancel) {
    Set_Exchange();
    INT_PTR result = Run_Qt([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString("数値軸の設定"));
        // Controls are found by object name. item1 and item2 are the OK and Cancel buttons,
        // matching IDOK = 1 and IDCANCEL = 2.
        auto* max = dialog->findChild<QLineEdit*>("item5220");
        ASSERT_NE(max, nullptr);
        EXPECT_EQ(max->text(), QString("10.000"));
        auto* inward = dialog->findChild<QRadioButton*>("item5300");
        ASSERT_NE(inward, nullptr);
        EXPECT_TRUE(inward->isChecked());
        // Screenshots are saved only when this environment variable names a directory.
        if (const char* shot = std::getenv("PLOTARI_DIALOG_SHOTS")) {
            dialog->grab().save(QString(shot) + "/axsetdlg.png");
        }
        // Selecting all first makes the typed text replace "10.000" instead of adding to it.
        max->selectAll();
        QTest::keyClicks(max, "20");
        // This radio is the outward one for main ticks, as rdstate_in_m = 0 afterwards shows.
        QTest::mouseClick(dialog->findChild<QRadioButton*>("item5290"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("item1"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(exchange.axtick_maxval, 20.0);
    EXPECT_EQ(exchange.rdstate_in_m, 0);

    Set_Exchange();
    result = Run_Qt([](QDialog* dialog) {
        auto* max = dialog->findChild<QLineEdit*>("item5220");
        ASSERT_NE(max, nullptr);
        max->selectAll();
        QTest::keyClicks(max, "30");
        // Cancel after typing 30 must take nothing over.
        QTest::mouseClick(dialog->findChild<QPushButton*>("item2"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Exchange_Unchanged());
}

// The user makes the axis logarithmic with Alt+L and Enter; a range reaching 0 is refused
// with its message, and nothing is taken.
TEST(AxisTickDialogQt, LogarithmicBoxByItsAcceleratorAndARangeAtZeroRefused) {
    Set_Exchange();
    INT_PTR result = Run_Qt([](QDialog* dialog) {
        auto* box = dialog->findChild<QCheckBox*>("item5420");
        ASSERT_NE(box, nullptr);
        // Access keys reach the active window only.
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_FALSE(box->isChecked());
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused widget, or to the dialog itself when nothing has the focus.
        QTest::keyClick(focus != nullptr ? focus : dialog, 'L', Qt::AltModifier);
        // An access key clicks the box as it is drawn pressed, a moment later.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->isChecked(); }, 1000));
        // Return in the minimum field works as OK. Minimum 0.5 is positive, so the logarithmic
        // range is accepted and minimum 0.5 is taken unchanged.
        QTest::keyClick(dialog->findChild<QLineEdit*>("item5200"), Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(exchange.axlog_flag, 1);
    EXPECT_EQ(exchange.axtick_minval, 0.5);

    RecordingMessageSink sink;
    Set_Exchange();
    // The dialog opens with the logarithmic box already checked, so a minimum of 0 is refused.
    exchange.axlog_flag = 1;
    result = Run_Qt([](QDialog* dialog) {
        auto* min = dialog->findChild<QLineEdit*>("item5200");
        ASSERT_NE(min, nullptr);
        min->selectAll();
        QTest::keyClicks(min, "0");
        QTest::keyClick(min, Qt::Key_Return);
    });
    // The sink records each box as one line of the form "caption: text".
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sink.Lines(),
              std::vector<std::string>{"InputError: 対数目盛の範囲は正の数にしてください"});
    EXPECT_EQ(exchange.axtick_minval, 0.5);

    // With 自動設定 checked (its box has the focus, Space) the same 0 gives way to the data
    // above 0 on the axis.
    Set_Exchange();
    exchange.axlog_flag = 1;
    // The positive data bounds that automatic mode uses for a logarithmic range.
    exchange.positive_low = 0.02;
    exchange.positive_high = 40.0;
    result = Run_Qt([](QDialog* dialog) {
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* min = dialog->findChild<QLineEdit*>("item5200");
        auto* automatic = dialog->findChild<QCheckBox*>("item5260");
        ASSERT_NE(automatic, nullptr);
        min->selectAll();
        QTest::keyClicks(min, "-3");
        automatic->setFocus();
        QTest::keyClick(automatic, Qt::Key_Space);
        EXPECT_TRUE(automatic->isChecked());
        QTest::keyClick(min, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    // The typed -3 is ignored, and the range becomes exactly those data bounds.
    EXPECT_EQ(exchange.axtick_minval, 0.02);
    EXPECT_EQ(exchange.axtick_maxval, 40.0);
    // The sink from the second run is still recording, so a size of 1 means the third run added no
    // message.
    EXPECT_EQ(sink.Lines().size(), 1u);
}

}  // namespace

namespace {

// Same procedure as Run_Qt, for the number-style dialog editing style_choice.
INT_PTR Run_Style_Qt(const std::function<void(QDialog*)>& user) {
    QtDialogRunner runner;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        user(shown);
    });
    return runner.RunModal(NumStyDlg_Template(), nullptr, NumStyDlgProc,
                           reinterpret_cast<LPARAM>(&style_choice));
}

TEST(NumStyleDialogQt, OkAndCancel) {
    style_choice.style_number = 0;
    style_choice.digit_number = 3;
    INT_PTR result = Run_Style_Qt([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString("数値の表示桁数と形式"));
        auto* list = dialog->findChild<QListWidget*>("item5140");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), QString("通常表現"));
        EXPECT_EQ(list->item(1)->text(), QString("指数型表現"));
        EXPECT_EQ(list->item(2)->text(), QString("実数型表現"));
        // The current row mirrors style_number 0, and the digits field shows digit_number 3.
        EXPECT_EQ(list->currentRow(), 0);
        auto* digits = dialog->findChild<QLineEdit*>("item5110");
        ASSERT_NE(digits, nullptr);
        EXPECT_EQ(digits->text(), QString("3"));
        if (const char* shot = std::getenv("PLOTARI_DIALOG_SHOTS")) {
            dialog->grab().save(QString(shot) + "/numstydlg.png");
        }
        // Row 2 with 1 digit comes back after OK as style_number 2 and digit_number 1.
        list->setCurrentRow(2);
        digits->selectAll();
        QTest::keyClicks(digits, "1");
        QTest::mouseClick(dialog->findChild<QPushButton*>("item1"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(style_choice.style_number, 2);
    EXPECT_EQ(style_choice.digit_number, 1);

    // Cancel after selecting row 1 keeps style_number 2 from the previous run.
    result = Run_Style_Qt([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("item5140");
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(1);
        QTest::mouseClick(dialog->findChild<QPushButton*>("item2"), Qt::LeftButton);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(style_choice.style_number, 2);
}

}  // namespace

namespace {

// The digits text reads as a decimal number truncated toward zero; only a count outside
// 0 ... 16 leaves the style as it was.
TEST(NumStyleDialog, DigitsTextReadsAsATruncatedDecimal) {
    const struct {
        const char* typed;
        int digits_after;  // 5: unchanged
    } rows[] = {{"2.7", 2}, {"3 ", 3},   {" 4", 4}, {"16", 16}, {"0", 0},  {"-0.5", 0},
                {"abc", 0}, {"1e1", 10}, {"7x", 7}, {"17", 5},  {"-1", 5}, {"1e10", 5}};
    // Each row starts at style 0 with 5 digits and selects style 1 before OK. So a taken row shows
    // style 1, and a refused one keeps style 0 and 5 digits. For example, "2.7" gives 2 and style
    // 1, "abc" reads as 0 and is taken, and "17" is refused.
    for (const auto& row : rows) {
        CHOOSESTYLE style;
        style.style_number = 0;
        style.digit_number = 5;
        ScriptedDialogRunner runner;
        runner.Then([&](MemoryDialog& d) {
            d.Type(IDC_NUMDIGIT, row.typed);
            d.Select(IDC_NUMSTYLE, 1);
            d.Click(IDOK);
        });
        // A row expecting 5 counts as taken only if "5" itself was typed. No row types 5, so every
        // such row expects refusal: result 0 and style 0.
        const bool taken = row.digits_after != 5 || std::string(row.typed) == "5";
        // The call runs in memory under the runner queued just above.
        EXPECT_EQ(Choose_Style(&style, nullptr, nullptr), taken ? 1 : 0) << row.typed;
        EXPECT_EQ(style.digit_number, row.digits_after) << row.typed;
        EXPECT_EQ(style.style_number, taken ? 1 : 0) << row.typed;
    }
}

}  // namespace
