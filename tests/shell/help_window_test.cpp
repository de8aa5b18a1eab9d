// The program's own help window over the real manual: its contents list, its search and the
// names a screen reader gives its controls.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

#include <set>

#include "shell/help_window.h"
#include "support/widgets_app.h"

namespace {

// The test runs in tests/shell.
const QString kManual = QString::fromUtf8("../../resources/使用説明");

QString Shown(const QTextBrowser* browser) {
    return QFileInfo(browser->source().toLocalFile()).fileName();
}

QString Raw(const QString& file) {
    QFile page(kManual + "/" + file);
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

TEST(HelpWindow, ContentsListSearchAndNamedControls) {
    QWidget main;
    Show_HelpWindow(&main, (kManual + "/data.html").toStdString());
    auto* window = main.findChild<QDialog*>("helpWindow");
    ASSERT_NE(window, nullptr);
    auto* contents = window->findChild<QListWidget*>("helpContents");
    auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
    auto* search = window->findChild<QLineEdit*>("helpSearch");
    ASSERT_TRUE(contents != nullptr && browser != nullptr && search != nullptr);
    EXPECT_EQ(Shown(browser), "data.html");
    EXPECT_EQ(contents->currentItem()->text(), QString::fromUtf8("データと回帰"));

    // One row for each page of the manual's folder; each row shows its page, and no page
    // reads its links to the pages around it run together.
    const QStringList files = QDir(kManual).entryList({"*.html"}, QDir::Files);
    ASSERT_GE(files.size(), 20);
    ASSERT_EQ(contents->count(), files.size());
    std::set<QString> shown;
    for (int row = 0; row < contents->count(); ++row) {
        emit contents->itemActivated(contents->item(row));
        shown.insert(Shown(browser));
        EXPECT_FALSE(browser->toPlainText().contains(QString::fromUtf8("目次次")))
            << Shown(browser).toStdString();
    }
    EXPECT_EQ(shown, std::set<QString>(files.begin(), files.end()));

    // The search keeps the pages whose text holds the word, and shows one of them.
    search->setText(QString::fromUtf8("回帰曲線"));
    std::set<QString> kept;
    for (int row = 0; row < contents->count(); ++row) {
        if (contents->item(row)->isHidden()) continue;
        emit contents->itemActivated(contents->item(row));
        kept.insert(Shown(browser));
        EXPECT_TRUE(Raw(Shown(browser)).contains(QString::fromUtf8("回帰曲線")));
    }
    EXPECT_EQ(kept.count("data.html"), 1u);
    EXPECT_EQ(kept.count("polar.html"), 0u);
    EXPECT_FALSE(Raw("polar.html").contains(QString::fromUtf8("回帰曲線")));
    EXPECT_TRUE(browser->textCursor().hasSelection()) << "the word is marked on the page";
    search->setText(QString::fromUtf8("ありえない語句ｘｙｚ"));
    int visible = 0;
    for (int row = 0; row < contents->count(); ++row) visible += !contents->item(row)->isHidden();
    EXPECT_EQ(visible, 0);

    // Every control has a name of its own; 前のページ and 次のページ say where they lead.
    std::set<QString> names;
    int controls = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(control) == nullptr &&
            qobject_cast<QLineEdit*>(control) == nullptr && control != contents &&
            control != browser) {
            continue;
        }
        const QString name =
            QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
        EXPECT_TRUE(names.insert(name).second) << name.toStdString();
        ++controls;
    }
    EXPECT_EQ(controls, 8);
    search->clear();
    emit contents->itemActivated(contents->item(1));
    const QString second = contents->item(1)->text();
    const QString previous_name = window->findChild<QPushButton*>("helpPrevious")->accessibleName();
    const QString next_name = window->findChild<QPushButton*>("helpNext")->accessibleName();
    EXPECT_TRUE(previous_name.endsWith(contents->item(0)->text())) << previous_name.toStdString();
    EXPECT_TRUE(next_name.endsWith(contents->item(2)->text())) << next_name.toStdString();
    ASSERT_TRUE(window->findChild<QPushButton*>("helpNext")->isEnabled());
    window->findChild<QPushButton*>("helpNext")->click();
    EXPECT_EQ(contents->currentRow(), 2) << second.toStdString();
}

}  // namespace
