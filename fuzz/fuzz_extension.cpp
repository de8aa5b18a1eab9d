// The extension block after a document's records, on arbitrary bytes: usually as a payload
// under a correct header and checksum (so that every section's reader is reached: the view,
// the formula list, sections this version only carries), sometimes as the raw bytes after the
// records. The records are those of a real document with two series and a legend. The file
// is opened as plotari-cli opens it, with the formula hooks its session installs, as the
// window's do. Whatever the block holds, opening may warn but must not crash, leak or
// overrun, and what opened must save and open again as the same state: records, view,
// formula list and the sections carried.
#include <QGuiApplication>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/cli_session.h"
#include "document/graph_on_win.h"
#include "fuzz_qt_app.h"
#include "fuzz_support.h"
#include "input/formula_list_state.h"

namespace {

std::string Path(const char* what) {
    return "/tmp/plotari-fuzz-extension-" + std::to_string(getpid()) + what;
}

// The records of a saved document (everything before its block).
std::string& Records() {
    static std::string records;
    return records;
}

void Put(std::string* bytes, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// What an opened document is, beyond the file name.
struct State {
    std::string records, view, formulas, carried;
    bool operator==(const State& other) const {
        return records == other.records && view == other.view && formulas == other.formulas &&
               carried == other.carried;
    }
};

// Runs plotari-cli's actions in-process; the state of the document they leave.
State Run(const std::vector<std::string>& args) {
    std::vector<CliAction> actions;
    std::string reason;
    if (!Parse_CliActions(args, &actions, &reason)) __builtin_trap();
    std::ostringstream out, err;
    State state;
    Run_CliActions(actions, out, err, [&state](GraphOnWin& graph) {
        graph.DocumentBytes(&state.records, true);
        graph.ViewState(&state.view);
        state.formulas = FormulaList_Bytes();
        state.carried = graph.carried_extension;
    });
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Make_QtApplication(argc, argv);
    Install_SilentSink();
    const std::string saved = Path(".saved.dat");
    std::vector<CliAction> actions;
    std::string reason;
    Parse_CliActions(
        {"--plot", "explicit:x^2:x(-1,1)[20]", "--plot", "explicit:x:x(-1,1)[5]", "--save", saved},
        &actions, &reason);
    std::ostringstream out, err;
    Run_CliActions(actions, out, err);
    if (std::FILE* file = std::fopen(saved.c_str(), "rb")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            Records().append(buffer, got);
        std::fclose(file);
    }
    std::remove(saved.c_str());
    Records() = Records().substr(0, Records().find("PlotariX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Install_SilentSink();
    if (size < 1 || size > (1u << 16) || Records().empty()) return 0;
    const std::string payload(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string bytes = Records();
    if (data[0] % 8 == 0) {
        bytes += payload;
    } else {
        bytes += "PlotariX";
        Put(&bytes, 1, 4);
        Put(&bytes, payload.size(), 8);
        Put(&bytes,
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()),
                  static_cast<uInt>(payload.size())),
            4);
        bytes += payload;
    }
    const std::string path = Path(".dat");
    const std::string again = Path(".again.dat");
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // Open, save, open again: the same state.
    const State opened = Run({"--open", path, "--save", again});
    if (access(again.c_str(), F_OK) == 0) {
        const State reopened = Run({"--open", again});
        if (!(reopened == opened)) __builtin_trap();
    }
    std::remove(path.c_str());
    std::remove(again.c_str());
    return 0;
}
