// A window program's set-up (see the header).
#include "platform/qt/qt_program.h"

#include <clocale>

#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_translations.h"

QtProgramServices::QtProgramServices() {
    // Numbers in labels, dialogs and files always use the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    Install_JapaneseTranslations();
    Install_FontSubstitutions();
    previous_sink_ = Set_MessageSink(&message_sink_);
    previous_choosers_ = Set_Choosers(&choosers_);
    previous_runner_ = Set_DialogRunner(&dialog_runner_);
}

QtProgramServices::~QtProgramServices() {
    Set_DialogRunner(previous_runner_);
    Set_Choosers(previous_choosers_);
    Set_MessageSink(previous_sink_);
}
