// Feedback on long work in the window (see the header).
#include "shell/progress_feedback.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "analysis/work_control.h"
#include "formula/interval_formula.h"

namespace {

// Long work on the window's thread: the feedback's open reports and the worker's run.
int long_work = 0;
// The control of the worker's work under way (window's thread only).
WorkControl* running_control = nullptr;

class LongWork {
public:
    LongWork() { ++long_work; }
    ~LongWork() { --long_work; }
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;
};

// While long work runs, what the user does reaches only its progress dialog: the other
// windows repaint and hear a close request (quitting stops the work first), but take no
// command. A modal dialog would block them too, but Qt drops a close request to a window a
// modal one blocks, and 中止 hides the dialog and its modality with it.
class InputGate : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!Long_WorkUnderWay()) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::Drop:
            case QEvent::TouchBegin:
            case QEvent::TabletPress: break;
            default: return false;
        }
        // The progress dialog, and a message the work shows meanwhile, are answered.
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget == nullptr ||
            qobject_cast<const QProgressDialog*>(widget->window()) != nullptr ||
            widget->window()->isModal()) {
            return false;
        }
        // Taken, so that no shortcut fires for it either.
        event->accept();
        return true;
    }
};

}  // namespace

ProgressFeedback::ProgressFeedback(QWidget* owner, int delay_ms)
    : owner_(owner), delay_ms_(delay_ms) {
    static InputGate* const gate = [] {
        auto* made = new InputGate;
        made->setParent(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    (void)gate;
}

ProgressFeedback::~ProgressFeedback() {
    long_work -= open_;
    Finish();
}

void ProgressFeedback::Finish() {
    dialog_.reset();
    if (busy_cursor_) QApplication::restoreOverrideCursor();
    busy_cursor_ = false;
    started_.invalidate();
}

bool ProgressFeedback::operator()(double done) {
    return Report(done, "グラフを描いています…", "描画中");
}

bool ProgressFeedback::FileWork(double done, bool writing) {
    return writing ? Report(done, "ファイルに書いています…", "保存中")
                   : Report(done, "ファイルを読んでいます…", "読み込み中");
}

bool ProgressFeedback::Analysis(double done, const char* label) {
    const bool go_on = Report(done, label, "解析中");
    // A search's share of its range says little of the time left: the bar only shows that
    // the work goes on.
    if (dialog_ && dialog_->maximum() != 0) dialog_->setRange(0, 0);
    return go_on;
}

bool Long_WorkUnderWay() { return long_work > 0; }

void Stop_LongWork() {
    if (running_control != nullptr) running_control->stop = true;
    // A sampling or a file being read or written hears its dialog's 中止.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(window);
        if (progress != nullptr && progress->isVisible()) progress->cancel();
    }
}

bool Run_OnWorker(ProgressFeedback* feedback, const char* label,
                  const std::function<void()>& work) {
    // One worker at a time: what asks for another while one runs is refused.
    if (running_control != nullptr) return false;
    const LongWork under_way;
    WorkControl control;
    running_control = &control;
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        const WorkScope scope(&control);
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        Release_ThreadBalls();
        finished = true;
    });
    feedback->Analysis(0.0, label);
    QElapsedTimer since_events;
    while (!finished) {
        if (!control.stop) {
            // Never 0 or 1, which start and end the feedback.
            const double done = std::clamp(control.done.load(), 1e-6, 0.999);
            if (!feedback->Analysis(done, label)) control.stop = true;
        } else if (!since_events.isValid() || since_events.elapsed() >= 30) {
            // Stopping: the dialog is gone; the windows repaint, and their input waits (here
            // and in the input gate) until the worker has ended.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            since_events.start();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    running_control = nullptr;
    feedback->Analysis(1.0, label);
    if (failure) std::rethrow_exception(failure);
    return !control.stop;
}

bool ProgressFeedback::Report(double done, const char* label, const char* title) {
    if (done <= 0.0) {
        ++long_work;
        if (open_++ > 0) return true;
        Finish();
        started_.start();
        return true;
    }
    if (done >= 1.0) {
        if (open_ == 0) return true;
        --long_work;
        if (--open_ > 0) return true;
        Finish();
        return true;
    }
    if (open_ > 1) return !dialog_ || !dialog_->wasCanceled();
    if (!started_.isValid() || started_.elapsed() < delay_ms_) return true;
    if (!dialog_) {
        busy_cursor_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        dialog_ = std::make_unique<QProgressDialog>(QString::fromUtf8(label),
                                                    QString::fromUtf8("中止"), 0, 1000, owner_);
        dialog_->setWindowTitle(QString::fromUtf8(title));
        // Nothing else may be touched while the document is being worked on (InputGate).
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
        last_events_.invalidate();
    }
    // The windows repaint and 中止 is heard, a few dozen times a second.
    if (!last_events_.isValid() || last_events_.elapsed() >= 30) {
        dialog_->setValue(static_cast<int>(done * 1000.0));
        QCoreApplication::processEvents();
        last_events_.start();
    }
    return !dialog_->wasCanceled();
}
