// The parameter panel's step, in the window program as plotari builds it (offscreen in
// bench.sh): a formula drawn through the input dialog, then its parameter moved notch by notch,
// each step the curve sampled again, put in place and the paper repainted. Prints the median
// and slowest milliseconds a step for an explicit curve of 10^4 and 10^5 points, a 300 × 300
// implicit grid and the region of the same grid (shaded, its boundary dashed), and the
// resident memory before and after one drag of 1 000 steps over the 10^5-point curve (one
// undo step at its release).
//   bench_parameters [STEPS [DRAG]]   STEPS steps a case (default 200), DRAG steps in the drag
//                                     whose memory is measured (default 1000)
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "document/graph_on_win.h"
#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "platform/message_box.h"
#include "platform/qt/qt_choosers.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_message_sink.h"
#include "platform/qt/qt_program.h"
#include "platform/qt/qt_translations.h"
#include "shell/main_window.h"
#include "shell/parameter_redraw.h"

namespace {

// Resident memory now, in MiB.
double Resident_MiB() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0.0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0) : 0.0;
}

// Registers and draws text with the parameter at 1, as a user does in the input dialog.
MathForm* Draw(MainWindow& window, int form_button, const char* text, const char* parameter) {
    DialogControls* dialog = Input_Dialog();
    dialog->CheckRadioButton(IDC_FORM_EXPLICIT, IDC_FORM_POLAR, form_button);
    Handle_Dialog_Command(dialog, static_cast<WPARAM>(form_button));
    dialog->SetDlgItemText(IDC_FORMULA_BOX, text);
    Handle_Dialog_Command(dialog, IDC_REGISTER_BUTTON);
    MathForm* form = g_mathlist[g_selLB_item];
    Set_ParameterValue(dialog, form, parameter, 1.0);
    Handle_Dialog_Command(dialog, IDC_OK_BUTTON);
    window.Paper()->repaint();
    return form;
}

// steps slider steps of the parameter between 0.5 and 1.5; the times in ms, sorted.
std::vector<double> Steps(MainWindow& window, MathForm* form, const char* parameter, int steps) {
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        Set_ParameterValue(Input_Dialog(), form, parameter, 0.5 + (i % 100) / 100.0);
        if (Redraw_FormulaCurve(window.Graph(), Input_Dialog(), form, window.View().shifth,
                                window.View().shiftv) != 1) {
            std::fprintf(stderr, "bench_parameters: the curve was not drawn again\n");
            std::exit(1);
        }
        window.Paper()->repaint();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int drag = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    QApplication app(argc, argv);
    const QtProgramServices services;
    {
        MainWindow window;
        if (!window.Start(win_Inst)) return 1;
        QCoreApplication::processEvents();
        const struct {
            const char* name;
            int form;
            const char* text;
            const char* parameter;
        } cases[] = {
            {"explicit 10^4 points", IDC_FORM_EXPLICIT, "a*sin(3*x)+x/3:x(-5,5)[9999]", "a"},
            {"explicit 10^5 points", IDC_FORM_EXPLICIT, "a*sin(3*x)+x/3:x(-5,5)[99999]", "a"},
            {"implicit 300 x 300", IDC_FORM_IMPLICIT, "0=x^2+a*y^2-1:x(-2,2)[300]:y(-2,2)[300]",
             "a"},
            {"region 300 x 300", IDC_FORM_IMPLICIT, "0>x^2+a*y^2-1:x(-2,2)[300]:y(-2,2)[300]", "a"},
        };
        std::printf("| step | median ms | slowest ms |\n|---|---|---|\n");
        MathForm* large = nullptr;
        for (const auto& c : cases) {
            MathForm* form = Draw(window, c.form, c.text, c.parameter);
            if (c.text == cases[1].text) large = form;
            const std::vector<double> times = Steps(window, form, c.parameter, steps);
            std::printf("| %s | %.2f | %.2f |\n", c.name, times[times.size() / 2], times.back());
        }
        // One drag of 1 000 steps over the 10^5-point curve, one undo step at its release.
        const double before = Resident_MiB();
        UndoHistory::State step;
        const bool known = Parameter_StepBefore(window.Graph(), large, "a", &step);
        Steps(window, large, "a", drag);
        if (known) window.Commands().Changed(window.Graph(), std::move(step));
        const double after = Resident_MiB();
        std::printf(
            "\nresident memory, one drag of %d steps (10^5 points): %.1f -> %.1f MiB "
            "(%+.1f)\n",
            drag, before, after, after - before);
        window.Stop();
    }
    Set_DialogRunner(nullptr);
    Set_Choosers(nullptr);
    Set_MessageSink(nullptr);
    return 0;
}
