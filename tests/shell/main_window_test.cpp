// The real main window (offscreen): formulas drawn through the input dialog, dragging with
// real mouse events, pop-up menus, menu state, zoom, scrolling, closing.
//   Documentation picture of the window with its input dialog:
//   PLOTARI_WINDOW_SHOT=/tmp/window.png ./build/tests/test_shell --gtest_filter=MainWindowQt.F*
//   A real X server: PLOTARI_SCREEN_SHOT=/tmp/screen.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 1280x900x24" ./build/tests/test_shell --gtest_filter=MainWindowQt.F*
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "elements/graph_line.h"
#include "frames/trans_unit.h"
#include "input/formula_dialog.h"
#include "input/registration.h"
#include "shell/analysis_panel.h"
#include "kinds/math_form.h"
#include "platform/numeric.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/recording_message_sink.h"
#include "platform/scripted_dialogs.h"
#include "shell/main_window.h"
#include "shell/parameter_panel.h"
#include "shell/paper_keys.h"
#include "shell/picture_export.h"
#include "shell/printing.h"
#include "support/composed_graph.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace {

class MainWindowQt : public WindowFixture {};

// The items that act on the selected element or the graph, grayed together.
const int kObjectItems[] = {kCmdTitleFont,   kCmdTitleText,   kCmdAxisTicks,  kCmdGrid,
                            kCmdNumbersFont, kCmdNumberStyle, kCmdLegend,     kCmdLineColor,
                            kCmdMarkerColor, kCmdLineProp,    kCmdDeleteLine, kCmdSeriesFont,
                            kCmdSeriesText,  kCmdGraphSize};

TEST_F(MainWindowQt, CaptionMenusAndTheEmptyPaper) {
    EXPECT_EQ(window_->windowTitle(), QString("Plotari Ver.2.2"));
    EXPECT_FALSE(window_->windowIcon().isNull());
    ASSERT_NE(window_->Action(kCmdGraphSize), nullptr);
    EXPECT_EQ(window_->Action(kCmdOpen)->text(), QString::fromUtf8("開く(&O) Ctrl+O"));
    EXPECT_EQ(window_->Action(kCmdManual)->text(), QString::fromUtf8("説明書を見る(&H)"));
    EXPECT_EQ(State().zoom_width_size, 1122);
    EXPECT_EQ(State().zoom_height_size, 793);
    // The paper: white with a black frame on light grey.
    const QImage& surface = window_->Paper()->Surface();
    window_->Paper()->Paint();
    EXPECT_EQ(surface.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(0, 5), qRgb(0, 0, 0));
    // Nothing selected, no graph: every object item gray, nothing printable.
    window_->UpdateMenus();
    for (int id : kObjectItems) EXPECT_FALSE(window_->Action(id)->isEnabled()) << id;
    EXPECT_TRUE(window_->Action(kCmdZoom)->isEnabled());
    EXPECT_TRUE(window_->Action(kCmdFormulaInput)->isEnabled());
}

// Two formulas drawn through the input dialog reach the paper, the second in the second
// colour of the cycle (red), and the legend lists both. PLOTARI_WINDOW_SHOT and
// PLOTARI_SCREEN_SHOT save the pictures of the window for the documentation.
TEST_F(MainWindowQt, FormulasDrawnThroughTheDialogAppearOnThePaper) {
    const QImage blank = window_->Paper()->Surface().copy();
    Draw("sin(x)*3:x(-10,10)[200]");
    Draw("x^2/10-2:x(-6,6)[60]");
    ASSERT_TRUE(Graph().graph_view);
    EXPECT_TRUE(InputDialog()->isVisible());
    ASSERT_TRUE(Graph().glist_frame);
    EXPECT_EQ(Graph().glist_frame->PutTtlLink()->PutElementNum(), 2);
    const QImage& drawn = window_->Paper()->Surface();
    const tagRECT plot = Graph().graph_view->PutFrmRect();
    const QRect seen = QRect(QPoint(plot.left, plot.top), QPoint(plot.right - 1, plot.bottom - 1))
                           .intersected(drawn.rect());  // a real screen may show less
    int changed = 0, red = 0;
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        for (int x = seen.left(); x <= seen.right(); ++x) {
            if (drawn.pixel(x, y) != blank.pixel(x, y)) ++changed;
            if (drawn.pixel(x, y) == qRgb(255, 0, 0)) ++red;
        }
    }
    EXPECT_GT(changed, 400);
    EXPECT_GT(red, 150) << "the second curve";
    // Nothing selected with a graph: only the graph size (and commands of this window).
    window_->UpdateMenus();
    for (int id : kObjectItems) {
        EXPECT_EQ(window_->Action(id)->isEnabled(), id == kCmdGraphSize) << id;
    }
    QWidget* input = InputDialog();
    if (const char* shot = std::getenv("PLOTARI_WINDOW_SHOT")) {
        input->move(window_->frameGeometry().right() - input->width() - 20, 120);
        QCoreApplication::processEvents();
        window_->grab().save(shot);
        input->grab().save(QString(shot).replace(".png", "-input.png"));
    }
    if (const char* screen = std::getenv("PLOTARI_SCREEN_SHOT")) {
        window_->move(0, 0);
        input->move(window_->width() - 200, 150);
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(screen);
    }
}

// Real mouse events reach the document (the rules of selecting and dragging: the Selection
// and Dragging tests): a title dragged by 30 pixels, Shift held on the way, and a drag that
// loses the mouse cancelled with its timer stopped.
// A variable's value typed into its cell and ended with Enter is the value OK draws with;
// Enter itself only ends the edit (it draws nothing).
TEST_F(MainWindowQt, EnterInAValueCellStoresTheValueTheNextDrawingUses) {
    Register("a+0*x:x(0,1)[2]");
    auto* view = Item<QTreeWidget>(IDC_VAR_LIST);
    ASSERT_NE(view, nullptr);
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        if (view->topLevelItem(i)->text(1) == "a") row = view->topLevelItem(i);
    }
    ASSERT_NE(row, nullptr);
    for (const char* typed : {"5", "7"}) {
        SCOPED_TRACE(typed);
        const int before = Graph().graph_view ? Graph().graph_view->PutElementNum() : 0;
        view->editItem(row, 0);
        auto* editor = qobject_cast<QLineEdit*>(
            view->indexWidget(view->model()->index(view->indexOfTopLevelItem(row), 0)));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(Graph().graph_view ? Graph().graph_view->PutElementNum() : 0, before);
        QTest::mouseClick(Item<QPushButton>(IDC_OK_BUTTON), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(Graph().graph_view->PutElementNum(), before + 1);
        PointArray* drawn =
            Graph().graph_view->PutGrpLnLink()->Array(static_cast<short>(before))->PutPointArray();
        ASSERT_GT(drawn->ArrayNum(), 0);
        EXPECT_EQ((*drawn)[0].y, std::atof(typed));
    }
    // Enter in the formula box registers and draws, also a formula already listed.
    auto* box = Item<QPlainTextEdit>(IDC_FORMULA_BOX);
    const int listed = Item<QListWidget>(IDC_LIST_BOX)->count();
    const int drawn = Graph().graph_view->PutElementNum();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Item<QListWidget>(IDC_LIST_BOX)->count(), listed);
    EXPECT_EQ(Graph().graph_view->PutElementNum(), drawn + 1);
}

TEST_F(MainWindowQt, DraggingWithTheMouse) {
    Draw("x^2:x(-3,3)[60]");
    Graph().SetModified(0);
    TitleOnWin* title = Graph().title_on_win[0].get();
    const tagRECT before = title->GetRectOnTwip();
    const QPoint from = Center(*title);
    Hover(from);
    Press(from);
    MoveHeld(from + QPoint(10, 0));
    MoveHeld(from + QPoint(20, 0), Qt::ShiftModifier);
    MoveHeld(from + QPoint(30, 0));
    Release(from + QPoint(30, 0));
    EXPECT_EQ(title->GetRectOnTwip().left - before.left,
              Pixel_ToTwip(30, window_->Paper(), 100, 1));
    EXPECT_EQ(Graph().RsinfoFlag(), 1);

    const tagRECT moved = title->GetRectOnTwip();
    const QPoint again = Center(*title);
    Hover(again);
    Press(again);
    MoveHeld(QPoint(window_->Paper()->width() - 4, again.y()));
    EXPECT_EQ(g_timer, 1);
    QEvent ungrab(QEvent::UngrabMouse);
    QApplication::sendEvent(window_->Paper(), &ungrab);
    EXPECT_EQ(g_timer, 0);
    EXPECT_FALSE(Graph().Dragging());
    Release(again + QPoint(50, 0));
    EXPECT_EQ(title->GetRectOnTwip().left, moved.left);
}

// A right click shows the element's pop-up menu as a Qt menu (which submenu each element
// gets: the PopUpMenus tests); the grid item's check mark follows the axis clicked.
TEST_F(MainWindowQt, RightClicksOpenTheElementMenus) {
    Draw("x+1:x(0,4)[8]");
    const QPoint ticks = Center(*Graph().axis_tick[1]);
    Hover(ticks);
    Press(ticks, Qt::RightButton);
    ASSERT_NE(popups_.last, nullptr);
    EXPECT_EQ(popups_.last->title().toStdString(), Obj_Menu_Resource().menus[1].text);
    EXPECT_EQ(popups_.active, nullptr);  // the mouse chooses its item itself
    ASSERT_EQ(popups_.last->actions().size(), 2);
    QAction* grid = popups_.last->actions()[1];
    EXPECT_EQ(grid->text(), QString::fromUtf8("グリッド線表示切替"));
    EXPECT_TRUE(grid->isCheckable());
    EXPECT_FALSE(grid->isChecked());
    window_->Command(kCmdGrid);
    Hover(ticks);
    Press(ticks, Qt::RightButton);
    EXPECT_TRUE(popups_.last->actions()[1]->isChecked());
}

TEST_F(MainWindowQt, ZoomScrollingAndHiddenBars) {
    Draw("x:x(0,1)[4]");
    ScriptedDialogRunner dialogs;  // replaces the Qt runner while it lives
    auto zoom = [&](const char* typed) {
        dialogs.Then([typed](MemoryDialog& d) {
            d.Type(IDC_ZOOM_EDIT, typed);
            d.Click(IDOK);
        });
        window_->Command(kCmdZoom);
    };
    zoom("11");
    EXPECT_EQ(State().view.zoom, 11);
    EXPECT_EQ(State().zoom_width_size, Trunc_ToInt32(1122 * 0.11));
    // A paper smaller than the window: no bars, offsets 0.
    EXPECT_FALSE(window_->HorizontalBar()->isVisible());
    EXPECT_FALSE(window_->VerticalBar()->isVisible());
    EXPECT_EQ(State().view.shifth, 0);
    zoom("300");
    EXPECT_EQ(State().view.zoom, 300);
    EXPECT_TRUE(window_->VerticalBar()->isVisible());
    const int page = window_->Paper()->height();
    const int size = State().zoom_height_size;
    EXPECT_EQ(window_->VerticalBar()->maximum(), size - page);
    EXPECT_EQ(window_->VerticalBar()->pageStep(), page);
    // Line up at 0 does nothing; page down stops at size - page.
    const tagRECT title = Graph().title_on_win[0]->PutFrmRect();
    Key(Qt::Key_Up);
    EXPECT_EQ(State().view.shiftv, 0);
    EXPECT_EQ(Graph().title_on_win[0]->PutFrmRect().top, title.top);
    Key(Qt::Key_Down);
    EXPECT_EQ(State().view.shiftv, 10);
    EXPECT_EQ(Graph().title_on_win[0]->PutFrmRect().top, title.top - 10);
    for (int i = 0; i < 20; ++i) Key(Qt::Key_PageDown);
    EXPECT_EQ(State().view.shiftv, size - page);
    EXPECT_EQ(window_->VerticalBar()->value(), size - page);
    Key(Qt::Key_Right);
    EXPECT_EQ(State().view.shifth, 10);
    // The bar itself scrolls the paper.
    window_->HorizontalBar()->setValue(100);
    EXPECT_EQ(State().view.shifth, 100);
    EXPECT_EQ(Graph().title_on_win[0]->PutFrmRect().left, title.left - 100);
}

// The input dialog is a tool window of the main window: after OK the keyboard focus goes to
// the main window, the dialog stays shown above it for the next formula, and shown again
// after hiding it comes back where the user put it.
TEST_F(MainWindowQt, InputDialogStaysAboveThePaperAndKeepsItsPlace) {
    QDialog* dialog = InputDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), window_.get());
    EXPECT_EQ(dialog->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    Draw("sin(x):x(-5,5)[200]");
    EXPECT_TRUE(dialog->isVisible());
    // Activation goes through the window system (asynchronous under a real X server).
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), 2000));
    Draw("cos(x):x(-5,5)[200]");  // a second formula without showing the dialog again
    ASSERT_TRUE(Graph().graph_view);
    EXPECT_EQ(Graph().graph_view->PutElementNum(), 2);

    dialog->move(310, 170);
    const QPoint placed = dialog->pos();
    QTest::keyClick(dialog, Qt::Key_Escape);  // hides it
    EXPECT_FALSE(dialog->isVisible());
    window_->Command(kCmdFormulaInput);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pos(), placed);
}

TEST_F(MainWindowQt, CloseAsksAndNoKeepsTheWindow) {
    boxes_.Script({IDNO});
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.Lines()[0], "Closed message: 終了していいですか？");
    boxes_.Script({IDYES});
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Input_Dialog(), nullptr);
}

// 説明書を見る without a desktop that can show the page (no opener at all, or an opener that
// fails after it started: no browser) shows it in the program's own help window, without a
// word of the failure; with a working opener, only the opener shows it.
TEST_F(MainWindowQt, ManualShowsInItsOwnWindowWithoutABrowser) {
    const support::TempDir dir("opener");
    const support::ScopedCwd cwd(dir.Path());
    ASSERT_TRUE(cwd.Entered());
    ASSERT_EQ(mkdir("使用説明", 0700), 0);
    FILE* page = fopen("使用説明/PlotariVer.html", "w");
    ASSERT_NE(page, nullptr);
    fputs("<html><body><h1>説明書</h1><p>説明書の本文</p></body></html>", page);
    fclose(page);
    ASSERT_EQ(mkdir("bin", 0700), 0);
    auto opener = [](const char* script) {
        FILE* file = fopen("bin/xdg-open", "w");
        ASSERT_NE(file, nullptr);
        fputs(script, file);
        fclose(file);
        ASSERT_EQ(chmod("bin/xdg-open", 0700), 0);
    };
    const support::ScopedEnv path("PATH", (dir / "bin").c_str());
    auto help_shown = [this] {
        auto* help = window_->findChild<QDialog*>("helpWindow");
        return help != nullptr && help->isVisible();
    };
    auto expect_help_window = [this, &help_shown] {
        for (int i = 0; i < 500 && !help_shown(); ++i) QTest::qWait(10);
        ASSERT_TRUE(help_shown());
        auto* browser = window_->findChild<QTextBrowser*>("helpBrowser");
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8("説明書の本文")));
        window_->findChild<QDialog*>("helpWindow")->close();
    };

    window_->Command(kCmdManual);  // no opener on the path
    expect_help_window();
    opener("#!/bin/sh\nexit 3\n");  // no program for the page
    window_->Command(kCmdManual);
    expect_help_window();
    EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.Lines()[0];

    opener("#!/bin/sh\necho \"$1\" > opened.txt\n");
    window_->Command(kCmdManual);
    for (int i = 0; i < 500 && access("opened.txt", F_OK) != 0; ++i) QTest::qWait(10);
    QTest::qWait(50);
    EXPECT_TRUE(boxes_.boxes.empty());
    FILE* opened = fopen("opened.txt", "r");
    ASSERT_NE(opened, nullptr);
    char line[4096] = "";
    ASSERT_NE(fgets(line, sizeof line, opened), nullptr);
    fclose(opened);
    EXPECT_EQ(std::string(line), "file://" + dir / "使用説明/PlotariVer.html\n");
    EXPECT_FALSE(help_shown());
}

// コピー under a real X server: another program reads the picture from the clipboard.
TEST_F(MainWindowQt, CopyReachesOtherPrograms) {
    if (QGuiApplication::platformName() != "xcb" ||
        QStandardPaths::findExecutable("xclip").isEmpty()) {
        GTEST_SKIP() << "needs an X server and xclip";
    }
    Draw("sin(x):x(-5,5)[200]");
    window_->Command(kCmdCopy);
    // What another program gets when it pastes TYPE.
    const auto paste = [](const char* type) {
        QProcess reader;
        reader.start("xclip", {"-selection", "clipboard", "-t", type, "-o"});
        EXPECT_TRUE(reader.waitForStarted(5000));
        // The clipboard's owner answers while the reader waits.
        for (int i = 0; i < 500 && reader.state() != QProcess::NotRunning; ++i) QTest::qWait(10);
        EXPECT_EQ(reader.exitCode(), 0)
            << type << ": " << reader.readAllStandardError().toStdString();
        return reader.readAllStandardOutput();
    };
    QImage pasted;
    ASSERT_TRUE(pasted.loadFromData(paste("image/png"), "PNG"));
    LONG width = 0, height = 0;
    Paper_PixelSize(window_->Paper(), &width, &height);
    EXPECT_EQ(
        pasted.convertToFormat(QImage::Format_RGB32),
        GetBitmap_ToGraph(window_->Graph(), width, height).convertToFormat(QImage::Format_RGB32));
    // Vector copies beside it, the same drawing as 図を保存 SVG and the PDF print.
    QByteArray svg, pdf;
    ASSERT_TRUE(Sheet_AsSvg(window_->Graph(), &svg));
    ASSERT_TRUE(Sheet_AsPdf(window_->Graph(), &pdf));
    EXPECT_EQ(paste("image/svg+xml"), svg);
    // The PDFs differ in their dates and identifiers only: the pages look the same.
    const support::TempDir dir("copy");
    const auto page = [&dir](const QByteArray& bytes, const std::string& name) {
        QFile file(QString::fromStdString(dir / (name + ".pdf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        EXPECT_EQ(QProcess::execute("pdftoppm", {"-r", "50", "-png", "-singlefile", file.fileName(),
                                                 QString::fromStdString(dir / name)}),
                  0);
        return QImage(QString::fromStdString(dir / (name + ".png")));
    };
    const QImage pasted_page = page(paste("application/pdf"), "pasted");
    ASSERT_FALSE(pasted_page.isNull()) << "the pasted bytes are no PDF";
    EXPECT_EQ(pasted_page, page(pdf, "printed"));
}

}  // namespace

// The habits of desktop programs: Ctrl + wheel zooms in steps with the point under the mouse
// kept, a dropped document opens as 開く would (with its question), 数式入力 has a shortcut
// shown in the menu, and at start the input dialog stands beside the paper.
TEST_F(MainWindowQt, WheelZoomDropAndTheInputDialogAtStart) {
    Draw("x:x(0,1)[4]");
    auto wheel = [&](int delta, QPoint at) {
        QWheelEvent event(QPointF(at), QPointF(window_->Paper()->mapToGlobal(at)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(window_->Paper(), &event);
    };
    // The paper point under the mouse, in paper pixels at 100 %.
    const QPoint mouse(300, 200);
    auto paper_point = [&] {
        return QPointF((mouse.x() + State().view.shifth) * 100.0 / State().view.zoom,
                       (mouse.y() + State().view.shiftv) * 100.0 / State().view.zoom);
    };
    wheel(120, mouse);
    EXPECT_EQ(State().view.zoom, 125);
    const QPointF before = paper_point();
    wheel(240, mouse);  // one step per event, as the dialog's route takes one value
    EXPECT_EQ(State().view.zoom, 150);
    EXPECT_NEAR(paper_point().x(), before.x(), 1.5);
    EXPECT_NEAR(paper_point().y(), before.y(), 1.5);
    EXPECT_EQ(State().zoom_width_size, Trunc_ToInt32(1122 * 1.5));
    wheel(-120, mouse);
    wheel(-120, mouse);
    EXPECT_EQ(State().view.zoom, 100);
    for (int i = 0; i < 20; ++i) wheel(-120, mouse);
    EXPECT_EQ(State().view.zoom, 25);  // the smallest step
    // Without Ctrl the wheel scrolls and leaves the zoom.
    QWheelEvent plain(QPointF{mouse}, QPointF{mouse}, QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window_->Paper(), &plain);
    EXPECT_EQ(State().view.zoom, 25);

    // 数式入力's shortcut is on its menu item.
    ASSERT_NE(window_->Action(kCmdFormulaInput), nullptr);
    EXPECT_EQ(window_->Action(kCmdFormulaInput)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));

    // A dropped document: the graph is changed, so the save question comes first (No).
    const support::TempDir dir("drop");
    const std::string path = dir / "dropped.dat";
    ASSERT_EQ(window_->Graph()->SaveGraphAs(path), 1);
    Draw("x^2:x(0,1)[4]");
    ASSERT_EQ(window_->Graph()->graph_view->PutElementNum(), 2);
    RecordingMessageSink boxes;
    boxes.Script({IDNO});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "現在のデータを保存しますか?");
    EXPECT_EQ(window_->Graph()->graph_view->PutElementNum(), 1);  // the saved graph again

    // At start the input dialog stands beside the main window (or over its right part).
    window_->ShowInputDialogBeside();
    QCoreApplication::processEvents();
    const QRect dialog = InputDialog()->frameGeometry();
    EXPECT_TRUE(InputDialog()->isVisible());
    // Right of the window, or (no room there) against the screen's right edge.
    const QRect screen = window_->screen()->availableGeometry();
    EXPECT_TRUE(dialog.left() > window_->frameGeometry().right() ||
                dialog.left() == qMax(screen.left(), screen.right() - dialog.width()))
        << dialog.left() << " " << screen.right();
}

// Keyboard habits: within each menu no two items share an access key, and the items this
// program added have one; Ctrl++ (or Ctrl+=) and Ctrl+- step the zoom as Ctrl + wheel does.
TEST_F(MainWindowQt, MenusHaveAccessKeysAndTheKeysZoom) {
    const std::function<void(QMenu*)> check = [&](QMenu* menu) {
        std::set<QChar> keys;
        for (QAction* action : menu->actions()) {
            const QString text = QString(action->text()).replace("&&", "");
            const qsizetype at = text.indexOf('&');
            if (at >= 0 && at + 1 < text.size()) {
                EXPECT_TRUE(keys.insert(text[at + 1].toUpper()).second)
                    << menu->title().toStdString() << ": " << text.toStdString();
            }
            if (action->menu() != nullptr) check(action->menu());
        }
    };
    for (QAction* top : window_->menuBar()->actions()) check(top->menu());
    for (int id :
         {kCmdNew, kCmdZoomWholeSheet, kCmdZoomSheetWidth, kCmdZoomActualSize, kCmdFitAxesToData}) {
        ASSERT_NE(window_->Action(id), nullptr) << id;
        EXPECT_TRUE(window_->Action(id)->text().contains('&')) << id;
    }

    Draw("x:x(0,1)[4]");
    window_->activateWindow();
    const struct {
        int key;
        LONG zoom;
    } presses[] = {{Qt::Key_Plus, 125},
                   {Qt::Key_Equal, 150},
                   {Qt::Key_Minus, 125},
                   {Qt::Key_Minus, 100},
                   {Qt::Key_Minus, 75}};
    for (const auto& press : presses) {
        QTest::keyClick(window_.get(), Qt::Key(press.key), Qt::ControlModifier);
        EXPECT_EQ(State().view.zoom, press.zoom) << press.key;
    }
}

// After OK the input dialog leaves the paper, so that the graph drawn is seen: beside the
// window where the screen has room; with no room either side it stays where it is.
TEST_F(MainWindowQt, AfterOkTheInputDialogLeavesThePaperWhereTheScreenAllows) {
    const QRect screen = window_->screen()->availableGeometry();
    auto paper = [this] {
        return QRect(window_->Paper()->mapToGlobal(QPoint(0, 0)), window_->Paper()->size());
    };
    window_->setGeometry(screen.left(), screen.top(), 260, 220);
    window_->Command(kCmdFormulaInput);
    ASSERT_LT(InputDialog()->frameGeometry().width() + 260 + 8, screen.width())
        << "the screen has no room beside the window";
    InputDialog()->move(paper().topLeft() + QPoint(10, 10));
    Draw("x:x(0,1)[4]");
    EXPECT_FALSE(InputDialog()->frameGeometry().intersects(paper()));
    EXPECT_TRUE(screen.contains(InputDialog()->frameGeometry()));

    window_->setGeometry(screen);
    QCoreApplication::processEvents();
    InputDialog()->move(paper().topLeft() + QPoint(10, 10));
    const QPoint kept = InputDialog()->pos();
    Draw("x^2:x(0,1)[4]");
    EXPECT_EQ(InputDialog()->pos(), kept);
}

// The graph's elements by keyboard alone: Tab and Shift+Tab select them in the order the
// paper draws them, and the selection is said; Shift+F10 or the menu key opens the selected
// one's pop-up menu, Enter its main dialog; Ctrl with an arrow moves it as a drag does.
TEST_F(MainWindowQt, TheKeyboardReachesTheGraphsElements) {
    Draw("sin(x):x(-5,5)[50]");
    QWidget* paper = window_->Paper();
    paper->setFocus();
    auto key = [paper](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(paper, Qt::Key(k), modifiers);
    };
    // Title; the vertical axis's title, numbers and ticks; the horizontal one's; the legend,
    // its line sample and its name; then round again.
    // At each step the paper's child that has the focus, which screen readers speak, is the
    // element now selected.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(paper);
    ASSERT_NE(face, nullptr);
    const int order[] = {1, 1, 2, 3, 1, 2, 3, 5, 6, 7, 1};
    QString previous;
    for (int kind : order) {
        key(Qt::Key_Tab);
        EXPECT_EQ(Graph().GetSelObjectKind(), kind);
        // A line chosen by the keyboard: the status bar reads a point of it, whatever the
        // pointer left over the paper.
        if (kind == 6) {
            EXPECT_TRUE(PointText().contains(QString::fromUtf8("番目の点")));
        }
        QAccessibleInterface* focused = face->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->state().focused);
        EXPECT_NE(focused->text(QAccessible::Name), previous);
        EXPECT_TRUE(face->rect().intersects(focused->rect()));
        previous = focused->text(QAccessible::Name);
    }
    EXPECT_EQ(face->childCount(), static_cast<int>(std::size(order)) - 1);
    auto Tab_To = [&](int k, int presses) {
        for (int i = 0; i < presses; ++i) key(k);
    };
    for (int i = static_cast<int>(std::size(order)) - 2; i >= 0; --i) {
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Graph().GetSelObjectKind(), order[i]) << i;
    }
    EXPECT_EQ(Graph().selectobject, Graph().title_on_win[0].get());
    ASSERT_NE(face->focusChild(), nullptr);
    // Named by its role and what it says.
    Graph().title_on_win[0]->CoreTitleContSet("Parabola 10");
    EXPECT_EQ(face->focusChild()->text(QAccessible::Name),
              QString::fromUtf8("グラフのタイトル: Parabola 10"));
    EXPECT_EQ(face->focusChild()->role(), QAccessible::Graphic);

    // Its pop-up menu, and its main dialog (the title's text).
    popups_.last = nullptr;
    key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(popups_.last, nullptr);
    EXPECT_EQ(popups_.last->title().toStdString(), Obj_Menu_Resource().menus[0].text);
    ASSERT_NE(popups_.active, nullptr);
    EXPECT_EQ(popups_.active, popups_.last->actions().value(0));
    Tab_To(Qt::Key_Tab, 3);  // the vertical axis's ticks: the menu key
    popups_.last = nullptr;
    key(Qt::Key_Menu);
    ASSERT_NE(popups_.last, nullptr);
    EXPECT_EQ(popups_.last->title().toStdString(), Obj_Menu_Resource().menus[1].text);
    Tab_To(Qt::Key_Backtab, 3);
    QString dialog;
    QTimer::singleShot(50, [&] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            dialog = shown->windowTitle();
            qobject_cast<QDialog*>(shown)->reject();
        }
    });
    key(Qt::Key_Return);
    EXPECT_EQ(dialog, QString::fromUtf8("文字の入力"));

    // Moved the same distance on the paper a press at every zoom (4 pixels at 100 %); a run
    // of presses on one element is one step to take back.
    const auto paper_left = [this] {
        const tagRECT at = Graph().title_on_win[0]->PutFrmRect();
        return Pixel_ToTwip(at.left + State().view.shifth, nullptr, State().view.zoom, 1);
    };
    const size_t steps = UndoSteps();
    const LONG start = paper_left();
    const tagRECT before = Graph().title_on_win[0]->PutFrmRect();
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    const tagRECT after = Graph().title_on_win[0]->PutFrmRect();
    EXPECT_EQ(after.left - before.left, 4);
    EXPECT_EQ(after.top - before.top, 4);
    EXPECT_EQ(Said(), QString::fromUtf8("グラフのタイトル: Parabola 10 を動かしました"));
    window_->Command(kCmdCopy);
    EXPECT_EQ(Said(), QString::fromUtf8("コピーしました"));
    EXPECT_EQ(UndoSteps(), steps + 1);
    const LONG step = paper_left() - start;
    ScriptedDialogRunner zooms;
    for (const char* zoom : {"50", "200"}) {
        zooms.Then([zoom](MemoryDialog& d) {
            d.Type(IDC_ZOOM_EDIT, zoom);
            d.Click(IDOK);
        });
        window_->Command(kCmdZoom);
        paper->setFocus();
        const LONG here = paper_left();
        key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_NEAR(paper_left() - here, step, step / 4) << zoom;
    }
    window_->Command(kCmdUndo);
    window_->Command(kCmdUndo);  // each zoom's move: a run ends with another command
    window_->Command(kCmdUndo);
    EXPECT_EQ(paper_left(), start);
    EXPECT_EQ(UndoSteps(), steps);
}

// An element under the legend, which a press there would reach instead, is still moved by
// Ctrl+arrow and gets its own pop-up menu.
TEST_F(MainWindowQt, TheKeyboardMovesAnElementTheLegendCovers) {
    Draw("sin(x)+x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x:x(-1,1)[20]");
    GraphOnWin& graph = Graph();
    ASSERT_TRUE(graph.glist_frame);
    // An axis title small enough goes under the middle of the legend (its series' name).
    const tagRECT legend = graph.glist_frame->PutFrmRect();
    TitleOnWin* title = nullptr;
    for (int i = 1; i < 5 && title == nullptr; ++i) {
        TitleOnWin* t = graph.title_on_win[i].get();
        if (t == nullptr) continue;
        const tagRECT r = t->PutFrmRect();
        if (r.right - r.left + 2 < legend.right - legend.left &&
            r.bottom - r.top + 2 < legend.bottom - legend.top) {
            title = t;
        }
    }
    ASSERT_NE(title, nullptr) << "no axis title fits under the legend";
    const tagRECT box = title->PutFrmRect();
    const auto twips = [this](LONG pixels, LONG shift, int axis) {
        return Pixel_ToTwip(pixels + shift, nullptr, State().view.zoom, axis);
    };
    const LONG h = State().view.shifth, v = State().view.shiftv;
    const LONG left = (legend.left + legend.right - (box.right - box.left)) / 2;
    const LONG top = (legend.top + legend.bottom - (box.bottom - box.top)) / 2;
    tagRECT place = {twips(left, h, 1), twips(top, v, 2), twips(left + box.right - box.left, h, 1),
                     twips(top + box.bottom - box.top, v, 2)};
    title->MoveObjectWithOutMouse(&place, h, v);
    LONG x = 0, y = 0;
    ASSERT_FALSE(Point_OnElement(graph, window_->Paper(), title, &x, &y))
        << "the legend does not cover the title whole: the case is not tried "
        << title->PutFrmRect().left << "," << title->PutFrmRect().top;

    QWidget* paper = window_->Paper();
    paper->setFocus();
    ASSERT_EQ(graph.SelectElement(title), 1);
    const tagRECT before = title->PutFrmRect();
    QTest::keyClick(paper, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(title->PutFrmRect().left - before.left, 4);
    EXPECT_EQ(graph.selectobject, title);
    popups_.last = nullptr;
    QTest::keyClick(paper, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(popups_.last, nullptr);
    EXPECT_EQ(popups_.last->title().toStdString(), Obj_Menu_Resource().menus[0].text);
    EXPECT_EQ(graph.keys_target, nullptr);
}

// The keyboard alone: the input dialog opens in its formula box, Enter there registers and
// draws, Alt+T only registers; F6 and Shift+F6 go round the window's parts; the desktop's keys
// are on their items; the status bar's values are read as its fields' descriptions.
TEST_F(MainWindowQt, TheKeyboardDrawsAndGoesRoundTheWindow) {
    const auto series = [this] {
        return Graph().graph_view ? Graph().graph_view->PutElementNum() : 0;
    };
    const auto type_formula = [this](const char* text, int key, Qt::KeyboardModifiers mods) {
        window_->Command(kCmdFormulaInput);
        // The dialog's own focus (the offscreen platform activates no window).
        QWidget* focused = InputDialog()->focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->objectName(), QString("item%1").arg(IDC_FORMULA_BOX));
        QTest::keyClicks(focused, text);
        QTest::keyClick(focused, Qt::Key(key), mods);
        QCoreApplication::processEvents();
    };
    type_formula("x^2-1:x(-2,2)[40]", Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(g_mathlist.PutElementNum(), 1);
    EXPECT_EQ(series(), 1);
    // Typed over what the box held, not after it.
    type_formula("x/2:x(-2,2)[40]", Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(g_mathlist.PutElementNum(), 2);
    EXPECT_EQ(series(), 2);
    EXPECT_EQ(g_mathlist[1]->text_x, "x/2");
    // The platform under test activates no window, and shortcuts wait for an active one:
    // they are pressed as the shortcut map would.
    const auto press = [](QWidget* owner, const QKeySequence& keys) {
        for (QShortcut* shortcut : owner->findChildren<QShortcut*>()) {
            if (shortcut->key() == keys) emit shortcut->activated();
        }
    };
    type_formula("x^3:x(-2,2)[40]", Qt::Key_Shift, Qt::NoModifier);
    press(InputDialog(), QKeySequence(Qt::ALT | Qt::Key_T));
    EXPECT_EQ(g_mathlist.PutElementNum(), 3);
    EXPECT_EQ(series(), 2);

    window_->Command(kCmdRoots);
    QWidget* paper = window_->Paper();
    paper->setFocus();
    QWidget* const round[] = {window_->Analysis()->List(),
                              window_->statusBar()->findChild<QLabel*>(), paper};
    for (QWidget* part : round) {
        press(window_.get(), QKeySequence(Qt::Key_F6));
        EXPECT_EQ(window_->focusWidget(), part) << part->accessibleName().toStdString();
    }
    press(window_.get(), QKeySequence(Qt::SHIFT | Qt::Key_F6));
    EXPECT_EQ(window_->focusWidget(), round[1]);
    // The parameter panel, when shown, is a part of the round too: after the results.
    Draw("a*x:x(-1,1)[4]");
    window_->Command(kCmdParameterPanel);
    window_->Analysis()->List()->setFocus();
    press(window_.get(), QKeySequence(Qt::Key_F6));
    EXPECT_TRUE(window_->Parameters()->isAncestorOf(window_->focusWidget()));
    press(window_.get(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(window_->focusWidget(), round[1]);
    // Tab goes round the status bar's five fields, not on to another part.
    for (int i = 1; i <= 5; ++i) {
        QTest::keyClick(window_->focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(window_->statusBar()->isAncestorOf(window_->focusWidget())) << i;
    }
    EXPECT_EQ(window_->focusWidget(), round[1]);

    const struct {
        int id;
        QKeySequence keys;
    } desktop[] = {{kCmdManual, QKeySequence(Qt::Key_F1)},
                   {kCmdExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                   {kCmdSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}};
    for (const auto& item : desktop) EXPECT_EQ(window_->Action(item.id)->shortcut(), item.keys);
    for (const QString name : {"マウスの位置", "倍率", "選んだ線の最寄りの点"}) {
        for (QLabel* label : window_->statusBar()->findChildren<QLabel*>()) {
            if (label->accessibleName().startsWith(name)) {
                EXPECT_TRUE(label->accessibleName().contains(label->text())) << name.toStdString();
            }
        }
    }
}

namespace {

TEST(FitZoom, LargestWholeZoomThatFits) {
    // The A4 sheet is 1122 x 793 pixels at 100 % on a 96 dpi screen.
    const struct {
        LONG client_w, client_h;
        bool whole_sheet;
        LONG zoom;
    } rows[] = {
        {561, 400, true, 50},              // 561/1122 = 0.5, 400/793 = 0.504
        {561, 400, false, 50},             // the width alone
        {1200, 600, true, 75},             // the height decides: 600/793 = 0.756
        {1200, 600, false, 106},           // 1200/1122 = 1.069
        {1122, 793, true, 100},            // exactly the sheet
        {1121, 793, true, 99},             // one pixel short: rounded down, never wider
        {50, 50, true, 11},                // never below what the zoom dialog takes
        {2000000, 2000000, false, 10000},  // never above it
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Fit_Zoom(row.client_w, row.client_h, 1122, 793, row.whole_sheet), row.zoom)
            << row.client_w << "x" << row.client_h << (row.whole_sheet ? " sheet" : " width");
    }
    EXPECT_EQ(Fit_Zoom(800, 600, 0, 793, true), 100);  // no paper yet: as it is
}

}  // namespace

// 用紙全体を表示 shows the whole sheet in the window, 用紙の幅に合わせる its width, Ctrl+0 returns
// to 100 %: the largest whole zoom that fits, at two window sizes.
TEST_F(MainWindowQt, TheSheetFitsTheWindow) {
    Draw("x:x(0,1)[4]");
    const LONG width100 = State().zoom_width_size;
    const LONG height100 = State().zoom_height_size;
    ASSERT_EQ(width100, 1122);
    for (const QSize size : {QSize(900, 700), QSize(1400, 1000)}) {
        window_->resize(size);
        QCoreApplication::processEvents();
        for (int command : {kCmdZoomWholeSheet, kCmdZoomSheetWidth}) {
            window_->Command(command);
            const tagRECT client = window_->ClientRect();
            const LONG zoom = State().view.zoom;
            const LONG w = State().zoom_width_size;
            const LONG h = State().zoom_height_size;
            EXPECT_LE(w, client.right) << command << " at " << size.width();
            // The largest that fits, short of it by a scroll bar's room at most (a larger
            // paper brings the bars back): 3 % more would not fit.
            const bool too_wide = width100 * (zoom + 3) / 100 > client.right;
            const bool too_tall = height100 * (zoom + 3) / 100 > client.bottom;
            EXPECT_TRUE(too_wide || (command == kCmdZoomWholeSheet && too_tall))
                << "a larger zoom would fit: " << command << " at " << size.width();
            if (command == kCmdZoomWholeSheet) {
                EXPECT_LE(h, client.bottom) << size.width();
            }
            EXPECT_EQ(window_->HorizontalBar()->value(), 0);
        }
        // Ctrl+0 is the item's own shortcut.
        QAction* actual = window_->Action(kCmdZoomActualSize);
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        actual->trigger();
        EXPECT_EQ(State().view.zoom, 100);
        EXPECT_EQ(State().zoom_width_size, 1122);
    }
}

// The status bar says what is under the mouse (values over the plot area, else the element)
// and the zoom, as the mouse moves and the zoom changes.
TEST_F(MainWindowQt, TheStatusBarReadsTheGraph) {
    EXPECT_EQ(ZoomText(), "倍率 100%");
    Draw("x^2:x(-3,3)[60]");
    // The readings themselves: the Readout tests.
    Hover(Center(*Graph().graph_view));
    const QString middle = StatusText();
    EXPECT_TRUE(middle.startsWith("x = ") && middle.contains("  y = ")) << middle.toStdString();
    Hover(Center(*Graph().title_on_win[0]));
    EXPECT_EQ(StatusText(), "グラフのタイトル");
    window_->Command(kCmdZoomSheetWidth);
    EXPECT_EQ(ZoomText(), QString("倍率 %1%").arg(State().view.zoom));
    EXPECT_NE(State().view.zoom, 100);
    window_->Command(kCmdZoomActualSize);
    EXPECT_EQ(ZoomText(), "倍率 100%");
}
