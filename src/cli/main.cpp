// plotari-cli: the program without a window. See README for the actions.
#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace {
// Standard error carries the message boxes; Qt's own notes would only be noise there.
void Quiet_Qt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::cerr << "plotari-cli: " << message.toStdString() << "\n";
        std::abort();
    }
}
// Flushes what was written; a result that could not reach standard output (a full disk, a
// closed pipe) is a failure, said on standard error.
int Finish_Output(int status) {
    std::cout.flush();
    std::cerr.flush();
    const bool written = !std::cout.fail() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    std::fflush(nullptr);
    if (written) return status;
    std::cerr << "plotari-cli: 結果を標準出力に書けませんでした\n";
    std::cerr.flush();
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << Cli_Usage();
        return Finish_Output(0);
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "plotari-cli " PLOTARI_VERSION "\n";
        return Finish_Output(0);
    }
    std::vector<CliAction> actions;
    std::string reason;
    bool argument_refused = false;
    if (!Parse_CliActions(args, &actions, &reason, &argument_refused)) {
        // A refused argument: its reason says what the action takes; the whole list of
        // actions would bury it.
        std::cerr << "plotari-cli: " << reason << "\n"
                  << (argument_refused ? "usage: plotari-cli ACTION... (--help lists them)\n"
                                       : Cli_Usage());
        return 2;
    }
    // No display needed: Qt draws offscreen unless a display is there.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    qInstallMessageHandler(Quiet_Qt);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int status = Run_CliActions(actions, std::cout, std::cerr);
    // Every file is written and closed by now, and nothing is left on a clipboard: the output
    // is flushed and the process ends without taking Qt and its fonts apart, a few
    // milliseconds of every run.
    std::_Exit(Finish_Output(status));
}
