// The round-trip property of documents, shared by the test and the fuzz target: random
// sequences of user operations, each a plotari-cli command line, run in one session; after
// each operation that made an undo step, やり直し gives back the state before it (document,
// what the file does not hold, picture) and the operation is done again; after each
// operation the document saved, opened and saved again gives the same bytes, with no
// message on the way.
#pragma once

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_session.h"
#include "document/graph_on_win.h"
#include "frames/trans_unit.h"
#include "platform/doc_stream.h"
#include "platform/qt/image_window.h"
#include "shell/document_commands.h"
#include "shell/picture_export.h"

namespace round_trip {

// Where choices come from: a seeded generator (the test) or the fuzzer's bytes.
class Choices {
public:
    // Test source: each choice comes from a Mersenne Twister seeded with the given seed, so a seed
    // always yields the same sequences.
    explicit Choices(uint32_t seed) : random_(seed), seeded_(true) {}
    // Fuzzer source: choices are read from the given bytes, which are borrowed and must outlive
    // this object.
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Returns a value in [0, n). An n of 0 or 1 gives 0 and uses nothing. From bytes, it reads
    // four of them big-endian: 00 00 01 05 is 261, and Below(17) gives 261 % 17 = 6. Once the
    // bytes run out they read as 0, so every later choice is 0.
    uint32_t Below(uint32_t n) {
        if (n <= 1) return 0;
        if (seeded_) return static_cast<uint32_t>(random_() % n);
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
        return value % n;
    }
    // Chance(30) is true when Below(100) gives 0 through 29. After the bytes run out it is true
    // for any percent above 0.
    bool Chance(uint32_t percent) { return Below(100) < percent; }
    // Only a byte source can run out; a seeded source never does.
    bool Exhausted() const { return !seeded_ && used_ >= size_; }
    template <size_t N>
    const char* One(const char* const (&options)[N]) {
        return options[Below(N)];
    }

private:
    // Past the end it returns 0 without advancing, leaving used_ at size_, which is what Exhausted
    // tests.
    uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    std::mt19937 random_;
    bool seeded_ = false;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t used_ = 0;
};

using Operation = std::vector<std::string>;

// Builds a named range with 2 to 31 points: name "x", range "(0,1)" and Below(30) = 5 give
// "x(0,1)[7]".
inline std::string Range(Choices& c, const char* name) {
    static const char* const kRanges[] = {"(-5,5)",     "(0,1)",         "(-1e-320,1e-320)",
                                          "(0,1e-306)", "(1e300,1e301)", "(-1e308,1e308)",
                                          "(-2,3)",     "(0,6.28)",      "(1e-300,2e-300)"};
    return std::string(name) + c.One(kRanges) + "[" + std::to_string(2 + c.Below(30)) + "]";
}

inline Operation Plot(Choices& c) {
    static const char* const kFunctions[] = {"x^2",    "sin(x)",      "x*1e-310", "x*1e300",
                                             "1/x",    "exp(x*1000)", "tan(x)",   "sqrt(x)",
                                             "log(x)", "x",           "0",        "x*1e-320+1"};
    // Four plot kinds, equally likely: explicit, parametric, polar and implicit.
    switch (c.Below(4)) {
        case 0:
            return {"--plot", std::string("explicit:") + c.One(kFunctions) + ":" + Range(c, "x")};
        case 1: {
            static const char* const kX[] = {"x=cos(t)", "x=t*1e-310", "x=1/t", "x=t^3"};
            static const char* const kY[] = {"y=sin(t)", "y=t*1e300", "y=exp(t)", "y=t"};
            return {"--plot",
                    std::string("param:") + c.One(kX) + ":" + c.One(kY) + ":" + Range(c, "t")};
        }
        case 2: {
            static const char* const kR[] = {"r=2", "r=2*t", "r=1/t", "r=t*1e-310"};
            return {"--plot", std::string("polar:") + c.One(kR) + ":" + Range(c, "t")};
        }
        default: {
            static const char* const kF[] = {"0=x^2+y^2-1", "0=x*y-1e-310", "0=x-y"};
            // An implicit plot always spans (-1,1) on both axes, with 2 to 13 points on each.
            return {"--plot", std::string("implicit:") + c.One(kF) + ":x(-1,1)[" +
                                  std::to_string(2 + c.Below(12)) + "]:y(-1,1)[" +
                                  std::to_string(2 + c.Below(12)) + "]"};
        }
    }
}

// Picks the element an edit selects. Once series exist, 30% of picks name a legend line or legend
// name with index 0 through series, one past the last series.
inline std::string Element(Choices& c, int series) {
    static const char* const kFixed[] = {
        "title",     "axis-title:0", "axis-title:1", "axis-title:2", "axis-title:3", "numbers:0",
        "numbers:1", "ticks:0",      "ticks:1",      "plot",         "legend",       "none"};
    if (series > 0 && c.Chance(30)) {
        const std::string n = std::to_string(c.Below(static_cast<uint32_t>(series) + 1));
        return (c.Chance(50) ? "legend-line:" : "legend-name:") + n;
    }
    return c.One(kFixed);
}

// Text for a --text edit. About 3% of calls give one of the two characters the file cannot hold.
// Otherwise it gives 0–39 characters, or 200–255 characters one time in five. The characters are
// all wide ones from the table or all printable ASCII (0x20 through 0x7E, the single quote
// included).
inline std::string Text(Choices& c) {
    static const char* const kWide[] = {"あ", "漢", "字", "Ａ", "１", "ー",
                                        "グ", "ラ", "フ", "￥", "～", "－"};
    // Now and then a character the file cannot hold as it is: saving refuses it by name,
    // undo still works.
    if (c.Chance(3)) return c.Chance(50) ? "T¥" : "☃";
    const uint32_t length = c.Chance(20) ? 200 + c.Below(56) : c.Below(40);
    const bool wide = c.Chance(50);
    std::string text;
    for (uint32_t i = 0; i < length; ++i) {
        if (wide) {
            text += c.One(kWide);
        } else {
            text += static_cast<char>(' ' + c.Below(95));
        }
    }
    return text;
}

// Six lowercase hex digits from 000000 to ffffff, such as 4400ab; the 8-byte buffer holds the six
// digits and the terminating NUL.
inline std::string Colour(Choices& c) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(c.Below(0x1000000)));
    return text;
}

// One user operation (a few actions: most edits select their element first).
inline Operation Next(Choices& c, int series) {
    // The element is drawn on every call, before the case, whether or not the case uses it, so
    // each operation consumes the same choices ahead of the case number.
    const std::string element = Element(c, series);
    // 17 equally likely cases: plots and drags each take two, and case 16 falls to the default,
    // redo.
    switch (c.Below(17)) {
        case 0:
        case 1: return Plot(c);
        case 2: {
            static const char* const kZooms[] = {"10",  "25",  "50",  "75",   "100",
                                                 "150", "200", "400", "1000", "10000"};
            return {"--zoom", c.One(kZooms)};
        }
        case 3:
        case 4: {
            // Drag offsets run from -400 to 400 across and from -300 to 300 down.
            const int dx = static_cast<int>(c.Below(801)) - 400;
            const int dy = static_cast<int>(c.Below(601)) - 300;
            return {"--drag", element + "@" + std::to_string(dx) + "," + std::to_string(dy)};
        }
        case 5: return {"--select-element", element, "--text", Text(c)};
        case 6: {
            static const char* const kFaces[] = {"DejaVu Sans", "ＭＳ ゴシック", "IPAGothic",
                                                 "Noto Sans CJK JP", "HGP創英ﾌﾟﾚｾﾞﾝｽEB"};
            // A face from the table with a size from 1 to 120, then optional bold, italic and
            // colour, in that order: "IPAGothic,74" or "ＭＳ ゴシック,76,italic,4400ab".
            std::string font = std::string(c.One(kFaces)) + "," + std::to_string(1 + c.Below(120));
            if (c.Chance(30)) font += ",bold";
            if (c.Chance(30)) font += ",italic";
            if (c.Chance(50)) font += "," + Colour(c);
            return {"--select-element", element, "--font", font};
        }
        case 7: {
            static const char* const kTicks[] = {"min=-6,max=6,step=2,auto=0",
                                                 "min=0,max=1e-310,step=1e-311",
                                                 "min=1e300,max=1e301,step=1e300",
                                                 "auto=1",
                                                 "main=0",
                                                 "sub=1,sub-dir=in",
                                                 "main-length=100,main-width=10",
                                                 "min=-1,max=1,step=0.001",
                                                 "main-dir=in,sub-length=50"};
            // Tick settings go only to ticks:0 or ticks:1, while --grid below picks from ticks:0
            // through ticks:3.
            return {"--select-element", "ticks:" + std::to_string(c.Below(2)), "--ticks",
                    c.One(kTicks)};
        }
        case 8: return {"--select-element", "ticks:" + std::to_string(c.Below(4)), "--grid"};
        case 9: {
            static const char* const kStyles[] = {"normal", "exp", "real"};
            return {"--select-element", "numbers:" + std::to_string(c.Below(2)), "--number-style",
                    std::string(c.One(kStyles)) + "," + std::to_string(c.Below(17))};
        }
        case 10: return {"--select-element", "legend", "--legend"};
        case 11: {
            // The line index is drawn from 0 to 2 whatever the number of series, so a sequence can
            // name a line that does not exist.
            const std::string line = "legend-line:" + std::to_string(c.Below(3));
            if (c.Chance(50)) {
                return {"--select-element", line, c.Chance(50) ? "--line-color" : "--marker-color",
                        Colour(c)};
            }
            static const char* const kLines[] = {"style=dot",
                                                 "style=dashdot",
                                                 "style=solid,width=10",
                                                 "radius=10,marker=both",
                                                 "marker=markers,interval=7",
                                                 "marker=line",
                                                 "width=3,interval=1"};
            return {"--select-element", line, "--line", c.One(kLines)};
        }
        case 12:
            return {"--select-element", "legend-line:" + std::to_string(c.Below(3)),
                    "--delete-line"};
        case 13: {
            static const char* const kSizes[] = {"20,20,270,180", "1,1,296,209", "100,50,120,60",
                                                 "0,0,297,210", "150,100,151,101"};
            return {"--size", c.One(kSizes)};
        }
        case 14: return {"--marker-interval", std::to_string(1 + c.Below(20))};
        case 15: return {"--undo"};
        default: return {"--redo"};
    }
}

// Quotes every argument for a POSIX shell so the failing sequence can be pasted and run. A quote
// inside an argument is closed, escaped and reopened: it's becomes 'it'\''s'.
inline std::string Command_Line(const std::vector<Operation>& operations) {
    std::string line = "plotari-cli";
    for (const Operation& operation : operations) {
        for (const std::string& arg : operation) {
            line += " '";
            for (char ch : arg) line += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
            line += "'";
        }
    }
    return line;
}

inline std::string Read_All(const std::string& path) {
    std::vector<unsigned char> bytes;
    // A file that cannot be read gives an empty string.
    if (!Read_WholeFile(path, &bytes)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

// What an undo must give back: the undo state (document and view), the rendered picture and the
// document's file name.
struct Seen {
    UndoHistory::State state;
    QImage picture;
    std::string file;
};

inline Seen Look(GraphOnWin& graph) {
    Seen seen;
    UndoHistory::Snapshot(&graph, &seen.state);
    // The picture is rendered at 1123 by 794, the same size as the HeadlessWindow used for
    // reopening.
    seen.picture = GetBitmap_ToGraph(&graph, 1123, 794);
    seen.file = graph.reference_file;
    return seen;
}

// Returns false, with the parser's reason, only when the command line does not parse. The actions'
// own results are not checked here; the session reports them through Reported and the error
// stream.
inline bool Run(CliSession& session, const Operation& operation, std::string* why) {
    std::vector<CliAction> actions;
    if (!Parse_CliActions(operation, &actions, why)) return false;
    for (const CliAction& action : actions) session.Run(action);
    return true;
}

// Empty when every property held, else what failed, with the command line that shows it.
inline std::string Check(const std::vector<Operation>& operations, const std::string& dir) {
    // The session writes to these streams, and Check searches err for the message a refused save
    // gives.
    std::ostringstream out, err;
    CliSession session(out, err);
    std::vector<Operation> done;
    // Both files are overwritten at each operation and hold only the latest save.
    const std::string first = dir + "/first.dat";
    const std::string second = dir + "/second.dat";
    for (const Operation& operation : operations) {
        // The operation is recorded before it runs, so every failure message shows the command
        // line up to and including the operation that failed.
        done.push_back(operation);
        GraphOnWin& graph = session.Document();
        const Seen before = Look(graph);
        // A larger step count after the operation means it made an undo step; only those
        // operations get the undo and redo checks.
        const size_t steps = session.Commands().History().Steps();
        std::string why;
        if (!Run(session, operation, &why))
            return "bad command line (" + why + "): " + Command_Line(done);
        if (session.Commands().History().Steps() > steps && operation[0] != "--undo") {
            // Undo takes the document back; the file name is the document's, not the step's.
            const std::string name = graph.reference_file;
            const Seen done_state = Look(graph);
            // The undo's own parse result is not looked at; its effect is judged through Look
            // below.
            Run(session, {"--undo"}, &why);
            const Seen undone = Look(graph);
            // The document, the view and then the picture are compared in that order, and only the
            // first difference is returned.
            if (undone.state.document != before.state.document) {
                return "undo did not restore the document: " + Command_Line(done);
            }
            if (undone.state.view != before.state.view) {
                // The two view states are written raw beside the pictures so they can be compared
                // byte by byte.
                if (std::FILE* f = std::fopen((dir + "/view-before").c_str(), "wb")) {
                    std::fwrite(before.state.view.data(), 1, before.state.view.size(), f);
                    std::fclose(f);
                }
                if (std::FILE* f = std::fopen((dir + "/view-undone").c_str(), "wb")) {
                    std::fwrite(undone.state.view.data(), 1, undone.state.view.size(), f);
                    std::fclose(f);
                }
                return "undo did not restore what the file does not hold: " + Command_Line(done);
            }
            if (undone.picture != before.picture) {
                before.picture.save(QString::fromStdString(dir + "/before.png"));
                undone.picture.save(QString::fromStdString(dir + "/undone.png"));
                return "undo did not restore the picture (" + dir +
                       "/before.png, undone.png): " + Command_Line(done);
            }
            // A document the operation left without a name (the last line deleted) takes its
            // name back with the document.
            const std::string expected = name.empty() ? before.file : name;
            if (undone.file != expected) {
                return "undo changed the file name: " + Command_Line(done);
            }
            // Redo gives back exactly what the undo took: document, view and name (the
            // selection, which is no change, is not given back).
            Run(session, {"--redo"}, &why);
            const Seen redone = Look(graph);
            // The whole undo state and the file name are compared first; the message then names
            // the document if it differs, else the view, else the file name.
            if (!(redone.state == done_state.state) || redone.file != done_state.file) {
                const char* what = redone.state.document != done_state.state.document ? "document"
                                   : redone.state.view != done_state.state.view       ? "view"
                                                                                      : "file name";
                return std::string("redo did not give back the ") + what +
                       " before the undo: " + Command_Line(done);
            }
        }
        // A document without a graph view is not saved, and the loop goes on to the next
        // operation.
        if (!graph.graph_view) continue;
        // Saving and opening: the selection is not part of the document.
        const int reported = session.Reported();
        // The report count and the error length are noted here, so only messages from this save
        // are looked at; find starts searching at said.
        const size_t said = err.str().size();
        Run(session, {"--select-element", "none", "--save", first}, &why);
        if (session.Reported() != reported &&
            err.str().find("書けない文字: 「", said) != std::string::npos) {
            // This skips the reopen check for this operation only; later operations are still
            // checked.
            continue;  // a text the file cannot hold, refused by name as it should be
        }
        if (session.Reported() != reported) {
            return "saving was refused (" +
                   err.str().substr(err.str().rfind('\n', err.str().size() - 2) + 1) +
                   "): " + Command_Line(done);
        }
        HeadlessWindow paper(1123, 794);
        // A separate document on a headless window reads the file back, so nothing is shared with
        // the session's document except the formula hooks.
        GraphOnWin reopened(&paper, 0, 0, Dmm_ToTwip(29700), Dmm_ToTwip(21000), nullptr, 0, 0, 100,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Its formulas go where the session keeps the document's, as the window's do.
        reopened.formula_hooks = graph.formula_hooks;
        // Only a return of 1 counts as the file being accepted.
        if (reopened.OpenGraphFile(first, 0, 0) != 1)
            return "the saved file was refused: " + Command_Line(done);
        // What the records do not hold (grid, marker intervals, the legend) comes back too.
        std::string view_saved, view_opened;
        if (!graph.ViewState(&view_saved) || !reopened.ViewState(&view_opened) ||
            view_saved != view_opened) {
            return "the view did not come back with the file: " + Command_Line(done);
        }
        // Removing the old second file first means a save that writes nothing cannot leave an
        // earlier operation's file to be compared.
        std::remove(second.c_str());
        if (reopened.SaveGraphAs(second) != 1)
            return "the reopened document was not saved: " + Command_Line(done);
        // The reopened document, saved again, must match the first save byte for byte.
        if (Read_All(first) != Read_All(second))
            return "the file changed on the way round: " + Command_Line(done);
    }
    // An empty string tells the caller every property held for every operation.
    return std::string();
}

inline std::vector<Operation> Sequence(Choices& c, size_t length) {
    // Builds up to length operations, stopping early once a fuzzer's bytes are used up.
    std::vector<Operation> operations;
    int series = 0;
    for (size_t i = 0; i < length && !c.Exhausted(); ++i) {
        operations.push_back(Next(c, series));
        // Each --plot counts as a series, even one a later undo removes, so Element can name
        // legend entries up to this count.
        if (operations.back()[0] == "--plot") ++series;
    }
    return operations;
}

}  // namespace round_trip
