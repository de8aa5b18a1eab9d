// One-line fields as a screen reader reads them: the unit at each offset, the end included,
// for every kind of boundary, and a template dialog's value box answering so.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <string>
#include <vector>

#include "platform/qt/line_field_accessible.h"
#include "platform/qt/qt_dialogs.h"
#include "support/widgets_app.h"

namespace {

// Our interface, or null: Qt 6.4's own never returns from a word asked for at the end, so
// nothing is asked of any other.
QAccessibleTextInterface* Ours(QLineEdit* field) {
    // Qt hands out whatever interface its installed factories make for the widget. The cast checks
    // that the interface is this program's LineFieldAccessible, so a field left to Qt's own fails
    // at the ASSERT_NE instead of being asked for text.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    return dynamic_cast<LineFieldAccessible*>(face) != nullptr ? face->textInterface() : nullptr;
}

// Writes a unit with its bounds the way the expected strings spell them: "100" from 0 to 3 reads
// "[100]0-3", and the empty unit at the end of "100" reads "[]3-3".
std::string Said(const QString& text, int start, int end) {
    return "[" + text.toStdString() + "]" + std::to_string(start) + "-" + std::to_string(end);
}

using Kind = QAccessible::TextBoundaryType;
constexpr Kind kChar = QAccessible::CharBoundary;
constexpr Kind kWord = QAccessible::WordBoundary;
constexpr Kind kSentence = QAccessible::SentenceBoundary;
constexpr Kind kLine = QAccessible::LineBoundary;
constexpr Kind kParagraph = QAccessible::ParagraphBoundary;
constexpr Kind kWhole = QAccessible::NoBoundary;

// One row of expectations, shared by every boundary kind in kinds. at_each_offset holds one Said
// string per offset from 0 through the length, separated by single spaces, so "100" needs four of
// them.
struct Reading {
    const char* text;
    std::vector<Kind> kinds;
    const char* at_each_offset;  // textAtOffset at 0, 1, … the end
    const char* before_end;      // textBeforeOffset at the end
    const char* after_start;     // textAfterOffset at 0
};

TEST(LineFieldAccessible, ReadsEachUnitAtEveryOffset) {
    // The factory must be installed before any field below asks for its interface, or Ours gives
    // null and every row fails.
    Install_LineFieldAccessible();
    const std::vector<Reading> readings = {
        {"100", {kChar}, "[1]0-1 [0]1-2 [0]2-3 []3-3", "[0]2-3", "[0]1-2"},
        {"100",
         {kWord, kSentence, kLine, kParagraph, kWhole},
         "[100]0-3 [100]0-3 [100]0-3 [100]0-3",
         "[]0-0",
         "[]3-3"},
        {"", {kChar, kWord, kSentence, kLine, kParagraph, kWhole}, "[]0-0", "[]0-0", "[]0-0"},
        {"a b", {kChar}, "[a]0-1 [ ]1-2 [b]2-3 []3-3", "[b]2-3", "[ ]1-2"},
        {"a b", {kWord}, "[a]0-1 [ ]1-2 [b]2-3 [b]2-3", "[ ]1-2", "[ ]1-2"},
        {"a b",
         {kSentence, kLine, kParagraph, kWhole},
         "[a b]0-3 [a b]0-3 [a b]0-3 [a b]0-3",
         "[]0-0",
         "[]3-3"},
        {"日本語", {kChar}, "[日]0-1 [本]1-2 [語]2-3 []3-3", "[語]2-3", "[本]1-2"},
        // Qt's word finder makes no words of ideographs: the run reads as one.
        {"日本語",
         {kWord, kSentence, kLine, kParagraph, kWhole},
         "[日本語]0-3 [日本語]0-3 [日本語]0-3 [日本語]0-3",
         "[]0-0",
         "[]3-3"},
        {"x=1.5", {kChar}, "[x]0-1 [=]1-2 [1]2-3 [.]3-4 [5]4-5 []5-5", "[5]4-5", "[=]1-2"},
        {"x=1.5", {kWord}, "[x]0-1 [=]1-2 [1.5]2-5 [1.5]2-5 [1.5]2-5 [1.5]2-5", "[=]1-2", "[=]1-2"},
        {"x=1.5",
         {kSentence, kLine, kParagraph, kWhole},
         "[x=1.5]0-5 [x=1.5]0-5 [x=1.5]0-5 [x=1.5]0-5 [x=1.5]0-5 [x=1.5]0-5",
         "[]0-0",
         "[]5-5"},
    };
    for (const Reading& reading : readings) {
        // Read as UTF-8 so "日本語" is three UTF-16 units: its length is 3 and the offsets run 0 to
        // 3, like "100".
        const QString text = QString::fromUtf8(reading.text);
        const int length = static_cast<int>(text.size());
        QLineEdit field;
        field.setText(text);
        QAccessibleTextInterface* face = Ours(&field);
        ASSERT_NE(face, nullptr) << reading.text;
        // The test expects an end of -1 to mean the rest of the text, so this reads the whole
        // field.
        EXPECT_EQ(face->text(0, -1), text) << reading.text;
        // Where the caret is changes nothing that is read at a given offset.
        for (const int caret : {0, length}) {
            field.setCursorPosition(caret);
            for (const Kind kind : reading.kinds) {
                const std::string where = std::string(reading.text) + " caret " +
                                          std::to_string(caret) + " kind " +
                                          std::to_string(static_cast<int>(kind));
                std::string at_each;
                // The loop includes offset == length, the end, where a character read gives an
                // empty unit and a word read gives the last word ("a b" at 3 reads "[b]2-3").
                for (int offset = 0; offset <= length; ++offset) {
                    // -9 is never a real bound, so an out-parameter the interface leaves unwritten
                    // shows up in the compared string as -9.
                    int start = -9;
                    int end = -9;
                    const QString unit = face->textAtOffset(offset, kind, &start, &end);
                    at_each += (offset > 0 ? " " : "") + Said(unit, start, end);
                }
                EXPECT_EQ(at_each, reading.at_each_offset) << where;
                int start = -9;
                int end = -9;
                // Before the end and after the start. For "100" by character these give the unit
                // 2-3 and the unit 1-2. For the whole-text kinds there is nothing before or after,
                // so they give an empty unit at 0 and at the end.
                const QString before = face->textBeforeOffset(length, kind, &start, &end);
                EXPECT_EQ(Said(before, start, end), reading.before_end) << where;
                const QString after = face->textAfterOffset(0, kind, &start, &end);
                EXPECT_EQ(Said(after, start, end), reading.after_start) << where;
            }
        }
    }
}

// The template's Edit control carries this id, and Check_ZoomBox finds the field by the child name
// "item100" built from it.
enum { ID_ZOOM = 100 };

// Win32-style dialog procedure: on WM_INITDIALOG it fills the zoom box with "100" and returns 1.
// Cancel ends the dialog with IDCANCEL. Any WM_COMMAND returns 1 and every other message returns
// 0.
INT_PTR ZoomProc(DialogControls* dlg, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
        dlg->SetDlgItemText(ID_ZOOM, "100");
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) dlg->EndDialog(IDCANCEL);
    return message == WM_COMMAND ? 1 : 0;
}

void Check_ZoomBox(QWidget* shown) {
    auto* zoom = shown->findChild<QLineEdit*>(QString("item%1").arg(ID_ZOOM));
    ASSERT_NE(zoom, nullptr);
    // Puts the caret at 3, the end of "100", which is where the word read is asked for below.
    zoom->setCursorPosition(3);
    QAccessibleTextInterface* face = Ours(zoom);
    ASSERT_NE(face, nullptr);
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(zoom);
    EXPECT_EQ(whole->role(), QAccessible::EditableText);
    // The field's name is expected to be the text of the static label placed before it in the
    // template.
    EXPECT_EQ(whole->text(QAccessible::Name), QString("倍率"));
    EXPECT_EQ(whole->text(QAccessible::Value), QString("100"));
    int start = -9;
    int end = -9;
    // A word asked for at the end of "100" gives the whole number with bounds 0 to 3, as the row
    // for "100" does at offset 3.
    EXPECT_EQ(face->textAtOffset(3, QAccessible::WordBoundary, &start, &end), QString("100"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
}

// Nothing installs the interface beforehand here: the dialog does, for its own value boxes.
TEST(LineFieldAccessible, TemplateDialogValueBoxAnswersAtItsEnd) {
    DialogTemplate dialog;
    dialog.name = "ZOOMDLG";
    dialog.caption = "ズーム";
    dialog.cx = 120;
    dialog.cy = 40;
    dialog.controls = {
        {ControlKind::Static, IDC_STATIC, "倍率", 5, 5, 40, 10},
        {ControlKind::Edit, ID_ZOOM, "", 50, 5, 60, 12, 0, 9},
        {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 60, 22, 50, 14},
    };
    // A zero-delay timer fires only once RunModal's event loop is running, so the dialog is
    // already shown and modal when this looks for it. An ASSERT failing inside the lambda leaves
    // only the lambda, not the test.
    QTimer::singleShot(0, [] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        Check_ZoomBox(shown);
        shown->close();
    });
    // RunModal blocks until the window is closed. Closing it from the timer is expected to end the
    // dialog with IDCANCEL, the same result the Cancel button gives.
    EXPECT_EQ(QtDialogRunner().RunModal(dialog, nullptr, ZoomProc, 0), IDCANCEL);
}

}  // namespace
