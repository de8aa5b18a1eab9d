// The real main window with its input dialog, as the program builds them, for the tests that
// drive it with the mouse, the keyboard and the menus.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/recording_message_sink.h"
#include "shell/announcer.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "support/scoped_state.h"
#include "support/main_window_probe.h"

// The pop-up menus the window shows: the last one is kept, and each is closed as it opens,
// choosing nothing, as a user pressing Esc would.
class PopUpCloser : public QObject {
public:
    QPointer<QMenu> last;
    // The item highlighted as the last menu opened (a menu opened by the keyboard starts on
    // its first item, which a screen reader says).
    QPointer<QAction> active;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu != nullptr && event->type() == QEvent::Show) {
            last = menu;
            active = nullptr;
            QMetaObject::invokeMethod(
                menu,
                [this, menu] {
                    active = menu->activeAction();
                    menu->close();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_mathlist.Clear();
        g_selLB_item = -1;
        previous_ = Set_DialogRunner(&runner_);
        qApp->installEventFilter(&popups_);
        window_ = std::make_unique<MainWindow>();
        ASSERT_TRUE(window_->Start(nullptr));  // as the program starts

        QCoreApplication::processEvents();
    }
    void TearDown() override {
        window_->Stop();
        window_.reset();
        qApp->removeEventFilter(&popups_);
        Set_DialogRunner(previous_);
        g_mathlist.Clear();
        g_selLB_item = -1;
    }
    QDialog* InputDialog() { return dynamic_cast<QDialog*>(Input_Dialog()); }
    template <class W>
    W* Item(int id) {
        return InputDialog()->findChild<W*>(QString("item%1").arg(id));
    }
    // Types a formula into the input dialog and registers it, without drawing it.
    void Register(const char* formula) {
        window_->Command(kCmdFormulaInput);
        auto* box = Item<QPlainTextEdit>(IDC_FORMULA_BOX);
        ASSERT_NE(box, nullptr);
        box->clear();
        QTest::keyClicks(box, formula);
        QTest::mouseClick(Item<QPushButton>(IDC_REGISTER_BUTTON), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Types a formula into the input dialog, registers and draws it.
    void Draw(const char* formula) {
        Register(formula);
        QTest::mouseClick(Item<QPushButton>(IDC_OK_BUTTON), Qt::LeftButton);
        QCoreApplication::processEvents();
        window_->Paper()->Paint();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* paper = window_->Paper();
        QMouseEvent event(type, QPointF(at), paper->mapToGlobal(QPointF(at)), button, buttons,
                          modifiers);
        QApplication::sendEvent(paper, &event);
    }
    void Hover(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void Press(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        Mouse(QEvent::MouseButtonPress, at, b, b);
    }
    void MoveHeld(QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, m);
    }
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    static QPoint Center(const MoveFrame& frame) {
        const tagRECT r = frame.PutFrmRect();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    GraphOnWin& Graph() { return *window_->Graph(); }
    size_t UndoSteps() { return MainWindowProbe::Undo(*window_).Steps(); }
    PaperState& State() { return MainWindowProbe::State(*window_); }
    // The status bar's fields, found by their accessible names: what is under the mouse, the
    // zoom, and the selected series' point nearest to the mouse.
    QString StatusField(const QString& name) {
        for (QLabel* label : window_->statusBar()->findChildren<QLabel*>()) {
            if (label->accessibleName().startsWith(name)) return label->text();
        }
        ADD_FAILURE() << "no status field " << name.toStdString();
        return QString();
    }
    QString StatusText() { return StatusField("マウスの位置"); }
    QString ZoomText() { return StatusField("倍率"); }
    QString PointText() { return StatusField("選んだ線の最寄りの点"); }
    void Key(int key) { QTest::keyClick(window_->Paper(), Qt::Key(key)); }
    // What the window last said to screen readers as a notification.
    QString Said() {
        auto* announcer = window_->findChild<Announcer*>();
        return announcer != nullptr ? announcer->Said() : QString("(no announcer)");
    }

    QtDialogRunner runner_;
    DialogRunner* previous_ = nullptr;
    PopUpCloser popups_;
    std::unique_ptr<MainWindow> window_;
    RecordingMessageSink boxes_;
};
