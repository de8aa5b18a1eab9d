// Feedback on long work in the window (sampling, opening or saving a large document): after
// half a second a busy cursor and a progress dialog with 中止, which abandons the work (the
// document, and the file, stay as they were); the windows keep repainting while it runs.
// Installed as the samplers' and the document file's progress hooks.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

class ProgressFeedback {
public:
    explicit ProgressFeedback(QWidget* owner, int delay_ms = 500);
    ~ProgressFeedback();
    ProgressFeedback(const ProgressFeedback&) = delete;
    ProgressFeedback& operator=(const ProgressFeedback&) = delete;

    // The hook: 0 starts a sampling, 1 ends it; false once 中止 was pressed.
    bool operator()(double done);
    // The same for a document being read or written, with its own texts.
    bool FileWork(double done, bool writing);
    // The same for an analysis or a fit; label says which.
    bool Analysis(double done, const char* label);
    // The dialog while it is shown (null before the delay has passed).
    QProgressDialog* Dialog() const { return dialog_.get(); }

private:
    void Finish();
    bool Report(double done, const char* label, const char* title);

    QWidget* owner_;
    int delay_ms_;
    QElapsedTimer started_;
    QElapsedTimer last_events_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool busy_cursor_ = false;
    // Starts without their end: one started inside another (which nothing should do) keeps
    // the outer one's dialog.
    int open_ = 0;
};

// Runs work on a worker thread under a control of its own while the window waits and
// repaints: after half a second a progress dialog with 中止, which tells the work to stop
// (heard within milliseconds). After 中止 the window repaints but takes no input until the
// worker has ended. True when the work ran to its end; false when it was stopped, or refused
// because other long work is under way (work never nests). What the work throws (running out
// of memory) is thrown again here.
bool Run_OnWorker(ProgressFeedback* feedback, const char* label, const std::function<void()>& work);

// Whether long work (a worker's analysis or fit, a sampling, a document being read or written)
// is under way on the window's thread: timers and commands wait until it has ended.
bool Long_WorkUnderWay();
// Tells the worker's work under way, if any, to stop (as 中止 does).
void Stop_LongWork();
