// The import dialog driven as a user drives it: the guess shown before anything is read, a
// setting changed by its accelerator and the keys, a column's role, Enter and Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "data/data_table.h"
#include "shell/import_dialog.h"

namespace {

// Runs the dialog for text, lets user act on it once shown, and gives what it answered.
bool Run_Dialog(const std::string& text, const std::function<void(ImportDialog*)>& user,
                TableFormat* chosen) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            dialog->reject();
            FAIL() << "the dialog never became the active window";
        }
        user(dialog);
    });
    TableFormat guess;
    std::string note, why;
    EXPECT_TRUE(Guess_TableFormat(text, TableFormat(), &guess, &note, &why)) << why;
    return Ask_ImportFormat(nullptr, text, "t", guess, note, chosen);
}

TEST(ImportDialog, TheGuessIsShownAndEverySettingCanBeChanged) {
    // LibreOffice de_DE: tab-separated, a decimal comma; the third column the y's errors.
    const std::string text = "Zeit\tWert\tFehler\n0,5\t0,125\t0,01\n1\t0,25\t0,02\n";
    const struct {
        const char* name;
        int role;               // the third column's role chosen first (-1: unchanged)
        std::vector<int> keys;  // pressed on the decimal mark's box after Alt+D
        int close_key;
        bool accepted;
        const char* cell;  // the preview's first value of the second column
        DecimalMark decimal;
        std::vector<ColumnRole> roles;
    } rows[] = {
        {"as guessed", -1, {}, Qt::Key_Return, true, "0.125", DecimalMark::COMMA, {}},
        {"dy chosen",
         int(ColumnRole::DY),
         {},
         Qt::Key_Return,
         true,
         "0.125",
         DecimalMark::COMMA,
         {ColumnRole::X, ColumnRole::Y, ColumnRole::DY}},
        // A setting that reads nothing, and back: the role chosen is still there.
        {"dy kept",
         int(ColumnRole::DY),
         {Qt::Key_Up, Qt::Key_Down},
         Qt::Key_Return,
         true,
         "0.125",
         DecimalMark::COMMA,
         {ColumnRole::X, ColumnRole::Y, ColumnRole::DY}},
        // Read with a decimal point the table has no row of numbers: nothing to preview, and
        // Enter cannot take it; Escape leaves.
        {"a point instead", -1, {Qt::Key_Up}, Qt::Key_Return, false, "", DecimalMark::POINT, {}},
        {"cancelled", -1, {}, Qt::Key_Escape, false, "0.125", DecimalMark::COMMA, {}},
    };
    for (const auto& row : rows) {
        std::string cell;
        bool header = false;
        TableFormat chosen;
        const bool accepted = Run_Dialog(
            text,
            [&](ImportDialog* dialog) {
                EXPECT_EQ(dialog->Separator()->currentData().toInt(), int(TableSeparator::TAB));
                header = dialog->Header()->isChecked();
                if (row.role >= 0) {
                    ASSERT_NE(dialog->Role(2), nullptr) << row.name;
                    dialog->Role(2)->setCurrentIndex(dialog->Role(2)->findData(row.role));
                }
                if (!row.keys.empty()) {
                    QTest::keyClick(dialog, Qt::Key_D, Qt::AltModifier);
                    EXPECT_EQ(QApplication::focusWidget(), dialog->Decimal()) << row.name;
                    for (int key : row.keys) QTest::keyClick(dialog->Decimal(), Qt::Key(key));
                }
                // Tab goes from the preview through each column's role to the buttons (it
                // does not walk the cells).
                dialog->Preview()->setFocus();
                int roles = 0;
                while (dialog->Role(roles) != nullptr) ++roles;
                for (int i = 0; i <= roles; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
                // Out of the table and past the roles: at the dialog's buttons.
                auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
                ASSERT_NE(button, nullptr) << row.name;
                EXPECT_TRUE(qobject_cast<QDialogButtonBox*>(button->parentWidget())) << row.name;
                dialog->Separator()->setFocus();
                QTableWidgetItem* item = dialog->Preview()->item(1, 1);
                cell = item != nullptr ? item->text().toStdString() : std::string();
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused != nullptr ? focused : dialog, Qt::Key(row.close_key));
                // Still open (Enter refused): the user gives up.
                if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
            },
            &chosen);
        EXPECT_EQ(accepted, row.accepted) << row.name;
        EXPECT_TRUE(header) << row.name;
        EXPECT_EQ(cell, row.cell) << row.name;
        if (!row.accepted) continue;
        EXPECT_EQ(chosen.decimal, row.decimal) << row.name;
        EXPECT_EQ(chosen.separator, TableSeparator::TAB) << row.name;
        EXPECT_EQ(chosen.roles, row.roles) << row.name;
    }
}

// A column named as an error shows its role from the start; turned back into a y by the
// user, it stays one.
TEST(ImportDialog, ErrorsNamedInTheHeaderShowAsTheirRoles) {
    const std::string text = "x,y,dy\n1,2,0.1\n2,3,0.2\n";
    const struct {
        int role;  // the third column's role chosen (-1: left)
        std::vector<ColumnRole> roles;
    } rows[] = {
        {-1, {}},
        {int(ColumnRole::Y), {ColumnRole::X, ColumnRole::Y, ColumnRole::Y}},
    };
    for (const auto& row : rows) {
        int shown = -1;
        TableFormat chosen;
        const bool accepted = Run_Dialog(
            text,
            [&](ImportDialog* dialog) {
                ASSERT_NE(dialog->Role(2), nullptr);
                shown = dialog->Role(2)->currentData().toInt();
                if (row.role >= 0) {
                    dialog->Role(2)->setCurrentIndex(dialog->Role(2)->findData(row.role));
                }
                QTest::keyClick(dialog->Separator(), Qt::Key_Return);
            },
            &chosen);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(shown, int(ColumnRole::DY));
        EXPECT_EQ(chosen.roles, row.roles);
        DataTable table;
        std::string why;
        ASSERT_TRUE(Read_DataTable(text, chosen, &table, &why)) << why;
        EXPECT_EQ(table.series.size(), row.role < 0 ? 1u : 2u);
    }
}

}  // namespace
