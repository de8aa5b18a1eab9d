// Every dialog of the program as a user drives its real widgets: each radio group lets one
// button be checked (by click and by its access key), no two controls share an access key,
// Enter presses the default button and Escape cancels.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "axes/axis_tick_dialog.h"
#include "axes/num_style_dialog.h"
#include "elements/line_prop.h"
#include "elements/title_on_win.h"
#include "input/formula_dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "shell/fit_command.h"
#include "shell/paper_dialogs.h"
#include "support/widgets_app.h"

namespace {

INT_PTR EndingProc(DialogControls* dlg, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) return 1;
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wparam);
    if (id == IDOK || id == IDCANCEL) dlg->EndDialog(id);
    return 1;
}

// Runs the dialog and lets the user act once it is on screen; what it ended with.
INT_PTR Run_Dialog(const DialogTemplate& dialog, const std::function<void(QDialog*)>& user) {
    QtDialogRunner runner;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        QApplication::setActiveWindow(shown);
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        // Every control as its procedure would enable it at some time.
        for (QWidget* control : shown->findChildren<QWidget*>()) control->setEnabled(true);
        user(shown);
        // Whatever the user did, the dialog ends.
        if (shown->isVisible()) shown->reject();
    });
    return runner.RunModal(dialog, nullptr, EndingProc, 0);
}

template <class W>
W* Item(QDialog* dialog, int id) {
    return dialog->findChild<W*>(QString("item%1").arg(id));
}

// The access key of a caption ("多項式(&P)" -> 'P'), 0 for none.
char Access_Key(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// The template's radio groups: each runs from a radio button marked as a group's first to
// the next control so marked.
std::vector<std::vector<const DialogControl*>> Radio_Groups(const DialogTemplate& dialog) {
    std::vector<std::vector<const DialogControl*>> groups;
    bool open = false;
    for (const DialogControl& c : dialog.controls) {
        if (c.style & CS_GROUP) open = false;
        if (c.kind != ControlKind::RadioButton) continue;
        if (!open) groups.emplace_back();
        open = true;
        groups.back().push_back(&c);
    }
    return groups;
}

const DialogTemplate* const kDialogs[] = {
    &Input_Dialog_Template(),  &Iovvr_Dialog_Template(), &AxSetDlg_Template(),
    &NumStyDlg_Template(),     &LineProp_Template(),     &TextInput_Template(),
    &Fit_Dialog_Template(),    &Zoom_Dialog_Template(),  &Size_Dialog_Template(),
    &Marker_Dialog_Template(),
};

TEST(DialogKeys, RadioGroupsAccessKeysEnterAndEscape) {
    for (const DialogTemplate* dialog : kDialogs) {
        SCOPED_TRACE(dialog->name);
        std::map<char, std::string> keys;
        for (const DialogControl& c : dialog->controls) {
            const char key = Access_Key(c.text);
            if (key == 0) continue;
            EXPECT_TRUE(keys.emplace(key, c.text).second)
                << "&" << key << " in " << keys[key] << " and " << c.text;
        }
        const auto groups = Radio_Groups(*dialog);
        for (const auto& group : groups) {
            // Clicked, then chosen by access key (the reverse order): each time only it.
            for (const bool by_key : {false, true}) {
                Run_Dialog(*dialog, [&](QDialog* shown) {
                    for (size_t n = 0; n < group.size(); ++n) {
                        const DialogControl* chosen = group[by_key ? group.size() - 1 - n : n];
                        auto* radio = Item<QRadioButton>(shown, chosen->id);
                        ASSERT_NE(radio, nullptr);
                        const char key = Access_Key(chosen->text);
                        if (by_key && key == 0) continue;
                        if (by_key) {
                            QWidget* focus = QApplication::focusWidget();
                            QTest::keyClick(focus != nullptr ? focus : shown, key, Qt::AltModifier);
                            // An access key clicks the button as it is drawn pressed, a
                            // moment later.
                            EXPECT_TRUE(
                                QTest::qWaitFor([radio] { return radio->isChecked(); }, 1000));
                        } else {
                            // On its round button: a wide button takes no click far right.
                            QTest::mouseClick(radio, Qt::LeftButton, {},
                                              QPoint(6, radio->height() / 2));
                        }
                        for (const DialogControl* other : group) {
                            EXPECT_EQ(Item<QRadioButton>(shown, other->id)->isChecked(),
                                      other == chosen)
                                << chosen->text << (by_key ? " by key" : " by click") << ", "
                                << other->text;
                        }
                    }
                });
            }
        }
        // Enter from the first box that does not take Enter itself presses the default
        // button; Escape cancels.
        int default_id = 0;
        for (const DialogControl& c : dialog->controls) {
            if (c.kind == ControlKind::DefPushButton) default_id = c.id;
        }
        if (default_id != 0) {
            const INT_PTR ended = Run_Dialog(*dialog, [](QDialog* shown) {
                QWidget* focus = shown->focusWidget();
                if (qobject_cast<QPlainTextEdit*>(focus) != nullptr ||
                    qobject_cast<QAbstractButton*>(focus) != nullptr) {
                    focus = shown;
                }
                QTest::keyClick(focus != nullptr ? focus : shown, Qt::Key_Return);
            });
            EXPECT_EQ(ended, default_id);
        }
        EXPECT_EQ(
            Run_Dialog(*dialog, [](QDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); }),
            IDCANCEL);
    }
}

}  // namespace
