// A window program's set-up (see the header).
#include "platform/qt/qt_program.h"

#include <clocale>

#include "platform/qt/line_field_accessible.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_translations.h"

QtProgramServices::QtProgramServices() {
    // Numbers in labels, dialogs and files always use the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    Install_JapaneseTranslations();
    Install_FontSubstitutions();
    // Every one-line field, the shell's and those inside Qt's own dialogs too.
    Install_LineFieldAccessible();
    previous_sink_ = Set_MessageSink(&message_sink_);
    previous_choosers_ = Set_Choosers(&choosers_);
    previous_runner_ = Set_DialogRunner(&dialog_runner_);
}

QtProgramServices::~QtProgramServices() {
    Set_DialogRunner(previous_runner_);
    Set_Choosers(previous_choosers_);
    Set_MessageSink(previous_sink_);
}
