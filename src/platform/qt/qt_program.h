// What a window program sets up once its QApplication exists, the same for plotari, its
// benchmarks and nothing else: the C locale for numbers, Qt's own texts in Japanese, the
// font substitutions, one-line fields as screen readers read them, and the Qt services behind
// message boxes, dialogs and choosers.
#pragma once

#include "platform/choosers.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/qt/qt_choosers.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_message_sink.h"

class QtProgramServices {
public:
    QtProgramServices();
    // The services installed before come back.
    ~QtProgramServices();
    QtProgramServices(const QtProgramServices&) = delete;
    QtProgramServices& operator=(const QtProgramServices&) = delete;

private:
    QtMessageSink message_sink_;
    QtChoosers choosers_;
    QtDialogRunner dialog_runner_;
    MessageSink* previous_sink_ = nullptr;
    Choosers* previous_choosers_ = nullptr;
    DialogRunner* previous_runner_ = nullptr;
};
