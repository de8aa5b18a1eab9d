// The 増減表 window: the textbook table's texts (tab-separated and LaTeX) worked by hand, the
// window driven from the 解析 menu with the keyboard, and its pictures saved.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QClipboard>
#include <QImage>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scripted_choosers.h"
#include "shell/variation_window.h"
#include "window_fixture.h"

namespace {

// A column as the proofs give it: a point (x, f(x)) with the signs there, or the open
// interval up to the next point with the signs throughout it.
VariationColumn Point(double x, double y, const char* signs, VariationKind kind) {
    VariationColumn c;
    c.x = x, c.x_end = x, c.y = y, c.d1 = signs[0], c.d2 = signs[1], c.kind = kind;
    c.certified = signs[0] != '?' && signs[1] != '?';
    return c;
}
VariationColumn Between(double a, double b, const char* signs) {
    VariationColumn c = Point(a, NAN, signs, VariationKind::Open);
    c.point = false, c.x_end = b;
    return c;
}

TEST(VariationSheet, TextbookTablesAsTabSeparatedTextAndLatex) {
    using K = VariationKind;
    const double e = std::exp(1.0);
    const struct {
        const char* name;
        std::vector<VariationColumn> columns;
        const char* tsv;
        const char* latex;
        const char* note;
    } cases[] = {
        // x^3 - 3x on [-3, 3]: f' = 3(x-1)(x+1), f'' = 6x; the points off by what the proofs
        // allow still read as whole numbers.
        {"x^3-3x",
         {Point(-3, -18, "+-", K::End), Between(-3, -1 - 1e-15, "+-"),
          Point(-1 - 1e-15, 2.0000000000000004, "0-", K::Max), Between(-1, 0, "--"),
          Point(1e-17, -3e-17, "-0", K::Inflection), Between(0, 1, "-+"),
          Point(1, -2, "0+", K::Min), Between(1, 3, "++"), Point(3, 18, "++", K::End)},
         "x\t-3\t…\t-1\t…\t0\t…\t1\t…\t3\n"
         "f′(x)\t+\t+\t0\t-\t-\t-\t0\t+\t+\n"
         "f″(x)\t-\t-\t-\t-\t0\t+\t+\t+\t+\n"
         "f(x)\t-18\t↱\t極大 2\t⤵\t変曲点 0\t↳\t極小 -2\t⤴\t18\n",
         "\\begin{tabular}{|c|c|c|c|c|c|c|c|c|c|}\n\\hline\n"
         "$x$ & $-3$ & $\\cdots$ & $-1$ & $\\cdots$ & $0$ & $\\cdots$ & $1$ & $\\cdots$ & $3$ "
         "\\\\ \\hline\n"
         "$f'(x)$ & $+$ & $+$ & $0$ & $-$ & $-$ & $-$ & $0$ & $+$ & $+$ \\\\ \\hline\n"
         "$f''(x)$ & $-$ & $-$ & $-$ & $-$ & $0$ & $+$ & $+$ & $+$ & $+$ \\\\ \\hline\n"
         "$f(x)$ & $-18$ & $\\nearrow$ & $2$ & $\\searrow$ & $0$ & $\\searrow$ & $-2$ & "
         "$\\nearrow$ & $18$ \\\\ \\hline\n"
         "\\end{tabular}\n",
         "すべての符号を区間演算で証明しました"},
        // x e^-x on [0, 3]: f' = (1-x)e^-x, f'' = (x-2)e^-x; values of ten digits.
        {"x e^-x",
         {Point(0, 0, "+-", K::End), Between(0, 1, "+-"), Point(1, 1 / e, "0-", K::Max),
          Between(1, 2, "--"), Point(2, 2 / (e * e), "-0", K::Inflection), Between(2, 3, "-+"),
          Point(3, 3 / (e * e * e), "-+", K::End)},
         "x\t0\t…\t1\t…\t2\t…\t3\n"
         "f′(x)\t+\t+\t0\t-\t-\t-\t-\n"
         "f″(x)\t-\t-\t-\t-\t0\t+\t+\n"
         "f(x)\t0\t↱\t極大 0.3678794412\t⤵\t変曲点 0.2706705665\t↳\t0.1493612051\n",
         "\\begin{tabular}{|c|c|c|c|c|c|c|c|}\n\\hline\n"
         "$x$ & $0$ & $\\cdots$ & $1$ & $\\cdots$ & $2$ & $\\cdots$ & $3$ \\\\ \\hline\n"
         "$f'(x)$ & $+$ & $+$ & $0$ & $-$ & $-$ & $-$ & $-$ \\\\ \\hline\n"
         "$f''(x)$ & $-$ & $-$ & $-$ & $-$ & $0$ & $+$ & $+$ \\\\ \\hline\n"
         "$f(x)$ & $0$ & $\\nearrow$ & $0.3678794412$ & $\\searrow$ & $0.2706705665$ & "
         "$\\searrow$ & $0.1493612051$ \\\\ \\hline\n"
         "\\end{tabular}\n",
         "すべての符号を区間演算で証明しました"},
        // f'' not decided: the arrow is straight, the sign 未判定, and the table says so; 1/x
        // at 0 has no value.
        {"undecided, a pole",
         {Point(-1, -1, "--", K::End), Between(-1, 0, "-?"), Point(0, NAN, "xx", K::Pole),
          Between(0, 1e-5, "-+"), Point(1e-5, 1e5, "-+", K::End)},
         "x\t-1\t…\t0\t…\t1e-05\n"
         "f′(x)\t-\t-\t×\t-\t-\n"
         "f″(x)\t-\t未判定\t×\t+\t+\n"
         "f(x)\t-1\t↘\t×\t↳\t1e+05\n",
         "\\begin{tabular}{|c|c|c|c|c|c|}\n\\hline\n"
         "$x$ & $-1$ & $\\cdots$ & $0$ & $\\cdots$ & $1 \\times 10^{-5}$ \\\\ \\hline\n"
         "$f'(x)$ & $-$ & $-$ & $\\times$ & $-$ & $-$ \\\\ \\hline\n"
         "$f''(x)$ & $-$ & ? & $\\times$ & $+$ & $+$ \\\\ \\hline\n"
         "$f(x)$ & $-1$ & $\\searrow$ & $\\times$ & $\\searrow$ & $1 \\times 10^{5}$ \\\\ "
         "\\hline\n"
         "\\end{tabular}\n",
         "未判定の符号があります。この表は証明しきれていません"},
    };
    for (const auto& c : cases) {
        VariationTable table;
        table.columns = c.columns;
        const VariationSheet sheet = Variation_Sheet(table);
        EXPECT_EQ(Variation_Tsv(sheet), c.tsv) << c.name;
        EXPECT_EQ(Variation_Latex(sheet), c.latex) << c.name;
        EXPECT_STREQ(Variation_Note(sheet), c.note) << c.name;
    }
}

class VariationWindowTest : public WindowFixture {
protected:
    VariationWindow* Opened() {
        window_->Action(kCmdVariation)->trigger();
        QCoreApplication::processEvents();
        return window_->findChild<VariationWindow*>("variationWindow");
    }
};

// 解析 → 増減表 on x^3 - 3x over (-3, 3): the textbook's table, read cell by cell as a screen
// reader reads it; Tab reaches every button, Alt+C copies, Escape closes.
TEST_F(VariationWindowTest, TheMenuOpensTheTableAndTheKeysWorkIt) {
    Draw("x^3-3*x:x(-3,3)[100]");
    VariationWindow* shown = Opened();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    QTableWidget* table = shown->Table();
    ASSERT_EQ(table->rowCount(), 4);
    ASSERT_EQ(table->columnCount(), 10);
    const char* const rows[4][10] = {
        {"x", "-3", "…", "-1", "…", "0", "…", "1", "…", "3"},
        {"f′(x)", "+", "+", "0", "-", "-", "-", "0", "+", "+"},
        {"f″(x)", "-", "-", "-", "-", "0", "+", "+", "+", "+"},
        {"f(x)", "-18", "↱", "極大 2", "⤵", "変曲点 0", "↳", "極小 -2", "⤴", "18"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 10; ++c) {
            EXPECT_EQ(table->item(r, c)->text(), QString::fromUtf8(rows[r][c])) << r << "," << c;
        }
    }
    // What a screen reader is told: the table by its name, each cell by its own words.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8("増減表"));
    ASSERT_NE(spoken->tableInterface(), nullptr);
    const struct {
        int row, column;
        const char* words;
    } cells[] = {{0, 1, "x = -3"},      {0, 2, "x は -3 と -1 の間"}, {1, 3, "f′(x) 0"},
                 {2, 2, "f″(x) 負"},    {3, 3, "極大 f(x) = 2"},      {3, 8, "増加・下に凸"},
                 {3, 4, "減少・上に凸"}};
    for (const auto& cell : cells) {
        QAccessibleInterface* read = spoken->tableInterface()->cellAt(cell.row, cell.column);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(cell.words));
    }
    // From the table, Tab goes through the line under it and the four buttons.
    table->setFocus();
    QStringList reached;
    for (int i = 0; i < 5 && QApplication::focusWidget() != nullptr; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (button != nullptr && !reached.contains(button->text())) reached << button->text();
    }
    EXPECT_EQ(reached,
              QStringList({"コピー(&C)", "LaTeX をコピー(&L)", "保存(&S)…", "閉じる(&X)"}));
    QGuiApplication::clipboard()->clear();
    // A button's access key clicks it as a short animation: wait for the click.
    QTest::keyClick(shown, Qt::Key_C, Qt::AltModifier);
    for (int i = 0; i < 50 && QGuiApplication::clipboard()->text().isEmpty(); ++i) QTest::qWait(20);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QString::fromUtf8("x\t-3\t…")));
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front().text;
    // The manual's pictures, when asked for a folder to put them in: the window, and the table
    // as 保存… writes it.
    if (const char* folder = std::getenv("PLOTARI_VARIATION_SHOTS")) {
        shown->show();
        QTest::qWait(200);
        const std::string to = std::string(folder) + "/";
        EXPECT_TRUE(shown->grab().save(QString::fromStdString(to + "variation-window.png")));
        std::string failure;
        EXPECT_TRUE(Save_VariationPicture(shown->Sheet(), shown->font(), to + "variation-table.png",
                                          &failure))
            << failure;
    }
}

// 保存… writes the table as a PNG or an SVG by the name's suffix: the same picture, of the
// table's size.
TEST_F(VariationWindowTest, SavedPicturesHoldTheTable) {
    Draw("x^4-2*x^2:x(-2,2)[100]");
    VariationWindow* shown = Opened();
    ASSERT_NE(shown, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedChoosers choosers;
    QPushButton* save = nullptr;
    for (QPushButton* button : shown->findChildren<QPushButton*>()) {
        if (button->text().startsWith(QString::fromUtf8("保存"))) save = button;
    }
    ASSERT_NE(save, nullptr);
    const QSize size = Variation_PictureSize(shown->Sheet(), shown->font());
    choosers.file_path = dir.filePath("table.png").toStdString();
    QTest::mouseClick(save, Qt::LeftButton);
    const QImage png(dir.filePath("table.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), size);
    // Ink in it: the rules and the texts.
    EXPECT_NE(png.pixel(0, 0), qRgb(255, 255, 255));
    choosers.file_path = dir.filePath("table.svg").toStdString();
    QTest::mouseClick(save, Qt::LeftButton);
    QSvgRenderer svg(dir.filePath("table.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox().size(), size);
    // Seven columns of points and six of intervals after the names: wider than it is high.
    EXPECT_GT(size.width(), size.height());
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front().text;
}

}  // namespace
