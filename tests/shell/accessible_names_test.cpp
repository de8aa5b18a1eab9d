// Every control of every dialog, and the paper, has a name a screen reader can say: the
// label a sighted user reads for it.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <map>
#include <string>

#include "axes/axis_tick_dialog.h"
#include "axes/num_style_dialog.h"
#include "elements/line_prop.h"
#include "elements/title_on_win.h"
#include "input/formula_dialog.h"
#include "platform/qt/qt_choosers.h"
#include "platform/qt/qt_dialogs.h"
#include "shell/dialog_list.h"
#include "shell/paper_dialogs.h"
#include "support/composed_graph.h"

namespace {

INT_PTR Quiet(DialogControls*, UINT, WPARAM, LPARAM) { return 0; }

QString Spoken(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// Every control a user can reach has a name, and no two controls of one dialog share one:
// a screen reader's user tells them apart as a sighted user does.
void Expect_NamedAndUnique(QWidget* dialog, const std::string& what) {
    std::map<QString, QString> seen;  // name -> the control that has it
    int controls = 0;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(dialog)) continue;
        // The parts a view or a box is made of (a view's scroll area, a spin box's line
        // edit) are reached through it.
        if (qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr ||
            qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr) {
            continue;
        }
        ++controls;
        const QString name = Spoken(widget).trimmed();
        const QString control =
            QString(widget->metaObject()->className()) + " " + widget->objectName();
        EXPECT_FALSE(name.isEmpty()) << what << ": " << control.toStdString();
        if (name.isEmpty()) continue;
        // A box is named by what it is for, not by what it holds.
        if (auto* line = qobject_cast<QLineEdit*>(widget);
            line != nullptr && !line->text().isEmpty()) {
            EXPECT_NE(name, line->text()) << what << ": " << control.toStdString();
        }
        const auto [at, fresh] = seen.emplace(name, control);
        EXPECT_TRUE(fresh) << what << ": \"" << name.toStdString() << "\" for "
                           << at->second.toStdString() << " and " << control.toStdString();
    }
    EXPECT_GT(controls, 1) << what;
}

TEST(AccessibleNames, EveryControlOfEveryDialogHasOneOfItsOwn) {
    for (const DialogTemplate& dialog : Every_DialogTemplate()) {
        QtDialog shown(dialog, Quiet, nullptr);
        Expect_NamedAndUnique(&shown, dialog.name + " " + dialog.caption);
    }
    // The font chooser: Qt's font dialog inside, with the text colour beside it.
    QtChoosers choosers;
    tagLOGFONTA font;
    font.lfHeight = -16;
    std::strcpy(font.lfFaceName, "ＭＳ ゴシック");
    tagCHOOSEFONTA cf;
    cf.lpLogFont = &font;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        Expect_NamedAndUnique(dialog, "font chooser");
        dialog->close();
    });
    choosers.ChooseFont(&cf);
    EXPECT_TRUE(shown);
}

// What the keypad keys put into the formula box is said with them (媒 alone would not tell).
TEST(AccessibleNames, KeypadKeysSayWhatTheyType) {
    QtDialog shown(Input_Dialog_Template(), Quiet, nullptr);
    const struct {
        int id;
        const char* typed;
    } keys[] = {{IDC_KEY_0 + 7, "7"},
                {2190, "sin( )"},
                {IDC_KEY_LAST, "x = : y = "}};  // 2190: sin, 2310: 媒
    for (const auto& key : keys) {
        QWidget* item = shown.Item(key.id);
        ASSERT_NE(item, nullptr) << key.typed;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->text(QAccessible::Description).contains(QString::fromUtf8(key.typed)))
            << key.typed << ": " << face->text(QAccessible::Description).toStdString();
    }
}

TEST(AccessibleNames, TheLabelASightedUserReads) {
    const struct {
        const DialogTemplate& dialog;
        int id;
        const char* name;
    } rows[] = {
        {Zoom_Dialog_Template(), IDC_ZOOM_EDIT, "倍率"},  // left of it ("％" is to its right)
        // The edges' boxes and the position buttons read 左 … 下 alike: the group tells them.
        {Size_Dialog_Template(), IDC_SIZE_LEFT, "グラフの位置 (mm, 用紙の左上から) 左"},
        {Size_Dialog_Template(), IDC_SIZE_TOP,
         "グラフの位置 (mm, 用紙の左上から) 上"},  // the same row, the nearer label
        {Size_Dialog_Template(), IDC_SIZE_HLEFT, "横 左"},
        {Size_Dialog_Template(), IDC_SIZE_HCENTER, "横 中央"},  // its own text, its group's
        {Size_Dialog_Template(), IDC_SIZE_VCENTER, "縦 中央"},
        {Zoom_Dialog_Template(), IDOK, "OK"},  // a name no other control has stays as it is
        {Marker_Dialog_Template(), IDC_MARKER_EDIT, "マーカーの間隔 (点の数)"},
    };
    for (const auto& row : rows) {
        QtDialog shown(row.dialog, Quiet, nullptr);
        QWidget* item = shown.Item(row.id);
        ASSERT_NE(item, nullptr) << row.name;
        EXPECT_EQ(Spoken(item).toStdString(), row.name) << row.dialog.name << " " << row.id;
    }
    // An access key's "&" is not said.
    DialogTemplate keyed;
    keyed.caption = "caption";
    keyed.controls = {{ControlKind::PushButton, 10, "開く(&O)", 0, 0, 40, 14},
                      {ControlKind::Edit, 11, "", 100, 100, 40, 12}};
    EXPECT_EQ(keyed.Accessible_Name(keyed.controls[0]), "開く(O)");
    // Nothing to read beside it: the dialog's caption.
    EXPECT_EQ(keyed.Accessible_Name(keyed.controls[1]), "caption");
}

}  // namespace
