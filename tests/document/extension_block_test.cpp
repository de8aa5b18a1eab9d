// The extension block after a document's records: it brings back what the records do not
// hold, and whatever happens to it (cut at any byte, changed, newer, not ours) the records
// open as a reader that knows only them opens them, with one message saying what was not
// restored.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/session_run.h"
#include "document/extension_block.h"
#include "document/graph_on_win.h"
#include "kinds/math_form.h"
#include "support/temp_dir.h"

namespace {

std::string Read_All(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void Write_All(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Opened {
    std::string err;
    std::string document;  // the records, as an undo copy holds them
    std::string view;      // what the block holds
};

Opened Open(const std::string& path) {
    Opened opened;
    opened.err = session_run::Run({"--open", path}, [&](GraphOnWin& graph) {
                     graph.DocumentBytes(&opened.document, true);
                     graph.ViewState(&opened.view);
                 }).err;
    return opened;
}

// Hand-made blocks: little-endian fields as the block's layout gives them.
void Put(std::string* bytes, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
void Put_Double(std::string* bytes, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put(bytes, bits, 8);
}
void Put_Text(std::string* bytes, const std::string& text) {
    Put(bytes, text.size(), 4);
    *bytes += text;
}
uint64_t Get(const std::string& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= uint64_t(static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]))
                 << (8 * i);
    }
    return value;
}

using Sections = std::vector<std::pair<uint32_t, std::string>>;

std::string Block(const Sections& sections, uint32_t version = 1) {
    std::string payload;
    for (const auto& [tag, bytes] : sections) {
        Put(&payload, tag, 4);
        Put(&payload, bytes.size(), 4);
        payload += bytes;
    }
    std::string block = "PlotariX";
    Put(&block, version, 4);
    Put(&block, payload.size(), 8);
    Put(&block, crc32(0, reinterpret_cast<const Bytef*>(payload.data()), payload.size()), 4);
    return block + payload;
}

// The sections of a whole block, in their order.
Sections Sections_Of(const std::string& block) {
    Sections sections;
    for (size_t at = 24; at + 8 <= block.size();) {
        const size_t size = Get(block, at + 4, 4);
        sections.emplace_back(static_cast<uint32_t>(Get(block, at, 4)), block.substr(at + 8, size));
        at += 8 + size;
    }
    return sections;
}

struct Formula {
    std::string x;
    int32_t id;
    int32_t steps = 10;
    int32_t kind = 1;
};

// A formula section: count, current (none), then each formula with x as its variable.
std::string Formulas(const std::vector<Formula>& formulas, int32_t count) {
    std::string bytes;
    Put(&bytes, static_cast<uint32_t>(count), 4);
    Put(&bytes, static_cast<uint32_t>(-1), 4);
    for (const Formula& f : formulas) {
        Put(&bytes, static_cast<uint32_t>(f.kind), 4);
        Put(&bytes, static_cast<uint32_t>(f.id), 4);
        Put_Text(&bytes, f.x);
        Put_Text(&bytes, "");
        Put_Text(&bytes, "x");
        Put_Double(&bytes, -1.0);
        Put_Double(&bytes, 1.0);
        Put(&bytes, static_cast<uint32_t>(f.steps), 4);
        Put_Text(&bytes, "");
        Put_Double(&bytes, 0.0);
        Put_Double(&bytes, 0.0);
        Put(&bytes, 100, 4);
        Put(&bytes, 0, 4);  // no variable values
    }
    return bytes;
}
std::string Formulas(const std::vector<Formula>& formulas) {
    return Formulas(formulas, static_cast<int32_t>(formulas.size()));
}

struct Listing {
    std::string err, document, view;
    std::vector<std::string> formulas;
};

Listing Open_Listing(const std::string& path, const std::string& save_to = std::string()) {
    Listing listing;
    std::vector<std::string> args = {"--open", path};
    if (!save_to.empty()) args.insert(args.end(), {"--save", save_to});
    listing.err = session_run::Run(args, [&](GraphOnWin& graph) {
                      graph.DocumentBytes(&listing.document, true);
                      graph.ViewState(&listing.view);
                      for (int i = 0; i < g_mathlist.PutElementNum(); ++i) {
                          listing.formulas.push_back(g_mathlist[i]->text_x);
                      }
                  }).err;
    return listing;
}

// Inside a whole block every section is read on its own and every value checked against the
// limits the records and the dialogs keep: a formula that cannot be listed costs only itself,
// a section out of range only itself, with one message naming the cause. What this version
// does not read (unknown sections, a newer block) is written back unchanged; what opened
// saves and opens again the same.
TEST(ExtensionBlock, EverySectionIsCheckedAndWhatIsNotReadIsCarried) {
    const support::TempDir dir("sections");
    const std::string saved = dir / "saved.dat";
    ASSERT_EQ(session_run::Run({"--plot", "explicit:sin(x):x(-5,5)[50]", "--save", saved}, nullptr)
                  .status,
              0);
    const std::string whole = Read_All(saved);
    const size_t records_end = whole.find("PlotariX");
    ASSERT_NE(records_end, std::string::npos);
    const std::string records = whole.substr(0, records_end);
    std::string view;
    for (const auto& [tag, bytes] : Sections_Of(whole.substr(records_end))) {
        if (tag == kViewSection) view = bytes;
    }
    // One series: grid (16), count (4), its marker interval and formula (8), the legend flag
    // (4), then the legend's kind, left, top, width.
    ASSERT_GE(view.size(), 52u);
    const auto view_with = [&view](size_t at, const std::string& bytes) {
        std::string changed = view;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    std::string nan_width, huge_left, zero_interval, negative_link;
    Put_Double(&nan_width, std::nan(""));
    Put(&huge_left, INT32_MAX, 4);
    Put(&zero_interval, 0, 4);
    Put(&negative_link, static_cast<uint32_t>(-1), 4);
    const std::string two = Formulas({{"x^2", 1}, {"x^3", 2}});
    Write_All(dir / "records.dat", records);
    const std::string plain_view = Open_Listing(dir / "records.dat").view;

    const std::string view_lost = "グリッド線・マーカー間隔・凡例の情報";
    const struct Row {
        const char* what;
        Sections sections;
        uint32_t version;
        const char* said;  // a part of the one message; empty: none
        std::vector<std::string> listed;
        bool view_restored;
    } rows[] = {
        {"an unknown section",
         {{kViewSection, view}, {77, std::string("a\0b", 3)}, {kFormulaSection, two}, {78, ""}},
         1,
         "",
         {"x^2", "x^3"},
         true},
        {"a formula that no longer parses",
         {{kViewSection, view}, {kFormulaSection, Formulas({{"x^2", 1}, {"x+*2", 2}, {"x^3", 3}})}},
         1,
         "1個は復元できませんでした（2番目の式は式として読めません）",
         {"x^2", "x^3"},
         true},
        {"a division count of -5",
         {{kFormulaSection, Formulas({{"x^2", 1, -5}, {"x^3", 2}})}},
         1,
         "分割数が1から1000000までの範囲にありません",
         {"x^3"},
         false},
        {"a division count of 10^8",
         {{kFormulaSection, Formulas({{"x^2", 1, 100000000}})}},
         1,
         "分割数",
         {},
         false},
        {"the largest id",
         {{kFormulaSection, Formulas({{"x^2", INT32_MAX}, {"x^3", 2}})}},
         1,
         "式の番号",
         {"x^3"},
         false},
        {"the same id twice",
         {{kFormulaSection, Formulas({{"x^2", 2}, {"x^3", 2}})}},
         1,
         "式の番号",
         {"x^2"},
         false},
        {"256 characters",
         {{kFormulaSection, Formulas({{std::string(128, 'x') + std::string(128, '1'), 1}})}},
         1,
         "数式が255文字を超えています",
         {},
         false},
        {"an unknown form",
         {{kFormulaSection, Formulas({{"x^2", 1, 10, 9}, {"x^3", 2}})}},
         1,
         "式の形が不明です",
         {"x^3"},
         false},
        {"a count of -1",
         {{kFormulaSection, Formulas({{"x^2", 1}}, -1)}},
         1,
         "数式の一覧が壊れている",
         {},
         false},
        {"a list cut short",
         {{kFormulaSection, two.substr(0, two.size() - 3)}},
         1,
         "2番目の式から壊れている",
         {"x^2"},
         false},
        {"a legend width NaN",
         {{kViewSection, view_with(44, nan_width)}, {kFormulaSection, two}},
         1,
         view_lost.c_str(),
         {"x^2", "x^3"},
         false},
        {"a legend at 2^31 - 1",
         {{kViewSection, view_with(36, huge_left)}, {kFormulaSection, two}},
         1,
         view_lost.c_str(),
         {"x^2", "x^3"},
         false},
        {"a marker interval of 0",
         {{kViewSection, view_with(20, zero_interval)}},
         1,
         view_lost.c_str(),
         {},
         false},
        {"a link to id -1",
         {{kViewSection, view_with(24, negative_link)}},
         1,
         view_lost.c_str(),
         {},
         false},
        {"a newer block",
         {{kViewSection, view}, {kFormulaSection, two}},
         2,
         "新しい版のプログラム",
         {},
         false},
    };
    for (const Row& row : rows) {
        const std::string block = Block(row.sections, row.version);
        const std::string path = dir / "hand-made.dat";
        const std::string again = dir / "again.dat";
        Write_All(path, records + block);
        const Listing opened = Open_Listing(path, again);
        EXPECT_EQ(opened.formulas, row.listed) << row.what;
        EXPECT_EQ(opened.view != plain_view, row.view_restored) << row.what;
        if (std::string(row.said).empty()) {
            EXPECT_EQ(opened.err, "") << row.what;
        } else {
            EXPECT_NE(opened.err.find(row.said), std::string::npos)
                << row.what << ": " << opened.err;
            EXPECT_EQ(std::count(opened.err.begin(), opened.err.end(), '\n'), 1)
                << row.what << ": " << opened.err;
        }
        // Saved: the records as they were, every section this version does not read carried
        // byte for byte (a newer block whole), and the same state when opened again.
        const std::string written = Read_All(again);
        ASSERT_EQ(written.substr(0, records.size()), records) << row.what;
        const Sections out = Sections_Of(written.substr(records.size()));
        for (const auto& section :
             row.version == 1 ? row.sections : Sections{{kKeptBlockSection, block}}) {
            const bool read = section.first == kViewSection || section.first == kFormulaSection;
            const auto kept = std::find_if(out.begin(), out.end(), [&](const auto& written) {
                return read ? written.first == section.first : written == section;
            });
            EXPECT_NE(kept, out.end()) << row.what << ": section " << section.first << " lost";
        }
        const Listing reopened = Open_Listing(again);
        EXPECT_EQ(reopened.err, "") << row.what;
        EXPECT_EQ(reopened.document, opened.document) << row.what;
        EXPECT_EQ(reopened.view, opened.view) << row.what;
        EXPECT_EQ(reopened.formulas, opened.formulas) << row.what;
    }
}

TEST(ExtensionBlock, DamageOpensTheRecordsWithOneMessage) {
    char folder[] = "/tmp/plotari-extension-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string saved = dir + "/saved.dat";
    // A grid, a marker interval and a legend moved away from where opening puts it.
    const session_run::Printed made =
        session_run::Run({"--plot", "explicit:sin(x):x(-5,5)[50]", "--select-element", "ticks:1",
                          "--grid", "--select-element", "legend", "--drag", "legend@30,20",
                          "--select-element", "none", "--marker-interval", "7", "--save", saved},
                         nullptr);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string whole = Read_All(saved);
    const size_t records = whole.find("PlotariX");
    ASSERT_NE(records, std::string::npos);

    const std::string path = dir + "/opened.dat";
    Write_All(path, whole.substr(0, records));
    const Opened plain = Open(path);  // the records alone, as before the block existed
    ASSERT_EQ(plain.err, "");
    Write_All(path, whole);
    const Opened full = Open(path);
    ASSERT_EQ(full.err, "");
    EXPECT_EQ(full.document, plain.document);
    EXPECT_NE(full.view, plain.view) << "the block restored nothing";

    const std::string damaged = "読み込みの注意: このファイルの追加情報が壊れているため";
    struct Row {
        std::string what;
        std::string bytes;
        std::string message;  // the start of the one message
    };
    std::vector<Row> rows;
    for (size_t cut = records + 1; cut < whole.size(); ++cut) {
        rows.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut), damaged});
    }
    std::string changed = whole;
    changed.back() = static_cast<char>(changed.back() ^ 1);
    rows.push_back({"a changed byte", changed, damaged});
    std::string newer = whole;
    newer[records + 8] = 2;
    rows.push_back({"a newer version", newer, "読み込みの注意: このファイルの追加情報は新しい版"});
    rows.push_back({"not ours", whole.substr(0, records) + "GARBAGE!and more",
                    "読み込みの注意: ファイルの終わりに、このプログラムの知らないデータ"});
    rows.push_back({"a block and more", whole + "x", damaged});
    for (const Row& row : rows) {
        Write_All(path, row.bytes);
        const Opened opened = Open(path);
        EXPECT_EQ(opened.document, plain.document) << row.what;
        EXPECT_EQ(opened.view, plain.view) << row.what;
        EXPECT_EQ(opened.err.rfind(row.message, 0), 0u) << row.what << ": " << opened.err;
        EXPECT_EQ(std::count(opened.err.begin(), opened.err.end(), '\n'), 1) << row.what;
        // Whether a save keeps what was not read is said: only a newer block is carried.
        const bool carried = row.what == "a newer version";
        EXPECT_NE(opened.err.find(carried ? "そのまま残ります" : "保存すると、その"),
                  std::string::npos)
            << row.what << ": " << opened.err;
        if (!carried) {
            EXPECT_NE(opened.err.find("残りません"), std::string::npos) << row.what;
        }
    }
    unlink(saved.c_str());
    unlink(path.c_str());
    rmdir(dir.c_str());
}

// The formula list comes back with the document: each formula with its form, text, range,
// division counts and variable values, the current one current, and can be drawn again.
TEST(ExtensionBlock, TheFormulaListComesBack) {
    char folder[] = "/tmp/plotari-formulas-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/formulas.dat";
    struct Formula {
        int kind;
        std::string x, y, var;
        double min, max, a;
        long steps, dpnd_steps;
    };
    const auto list = [](std::vector<Formula>* formulas) {
        formulas->clear();
        for (int i = 0; i < g_mathlist.PutElementNum(); ++i) {
            MathForm& f = *g_mathlist[i];
            const double* a = f.var_array.Find("a");
            formulas->push_back({f.expr_kind, f.text_x, f.text_y, f.var, f.var_min, f.var_max,
                                 a ? *a : -1.0, f.stepnumber_g, f.stepnumber_dpnd});
        }
    };
    std::vector<Formula> saved, opened;
    int saved_current = -2, opened_current = -3;
    // Which formula (by its place in the list) drew each series.
    const auto drawn_by = [](GraphOnWin& graph, std::vector<int>* formulas) {
        formulas->clear();
        GrpLnLink* lines = graph.graph_view->PutGrpLnLink();
        for (size_t i = 0; i < lines->Count(); ++i) {
            int place = -1;
            for (int f = 0; f < g_mathlist.PutElementNum(); ++f) {
                if (g_mathlist[f]->id == lines->Array(static_cast<short>(i))->FormulaId())
                    place = f;
            }
            formulas->push_back(place);
        }
    };
    std::vector<int> saved_links, opened_links;
    const session_run::Printed made = session_run::Run(
        {"--plot", "explicit:a*sin(x):x(-5,5)[200]", "--set", "a=2.5", "--plot",
         "param:x=cos(t):y=sin(t):t(0,6)[40]", "--plot",
         "implicit:0=x^2+y^2-a:x(-2,2)[30]:y(-2,2)[20]", "--plot", "polar:r=1+t:t(0,3)[60]",
         "--select", "0", "--divisions", "77", "--save", path},
        [&](GraphOnWin& graph) {
            list(&saved);
            saved_current = g_selLB_item;
            drawn_by(graph, &saved_links);
        });
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(saved.size(), 4u);
    const session_run::Printed reopened =
        session_run::Run({"--open", path, "--ok"}, [&](GraphOnWin& graph) {
            list(&opened);
            opened_current = g_selLB_item;
            EXPECT_EQ(graph.graph_view->PutElementNum(), 5) << "the current formula drew again";
            drawn_by(graph, &opened_links);
        });
    EXPECT_EQ(reopened.status, 0) << reopened.err;
    ASSERT_EQ(opened.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(opened[i].kind, saved[i].kind) << i;
        EXPECT_EQ(opened[i].x, saved[i].x) << i;
        EXPECT_EQ(opened[i].y, saved[i].y) << i;
        EXPECT_EQ(opened[i].var, saved[i].var) << i;
        EXPECT_EQ(opened[i].min, saved[i].min) << i;
        EXPECT_EQ(opened[i].max, saved[i].max) << i;
        EXPECT_EQ(opened[i].a, saved[i].a) << i;
        EXPECT_EQ(opened[i].steps, saved[i].steps) << i;
        EXPECT_EQ(opened[i].dpnd_steps, saved[i].dpnd_steps) << i;
    }
    EXPECT_EQ(saved[0].a, 2.5);
    EXPECT_EQ(saved[0].steps, 77);
    EXPECT_EQ(opened_current, saved_current);
    // Each series still knows the formula that drew it, and the new one its own.
    EXPECT_EQ(saved_links, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(opened_links, (std::vector<int>{0, 1, 2, 3, saved_current}));
    // Choosing a curve in the legend makes the formula that drew it current.
    int chosen_current = -1;
    session_run::Run({"--open", path, "--select-element", "legend-line:2", "--ok"},
                     [&](GraphOnWin& graph) {
                         chosen_current = g_selLB_item;
                         drawn_by(graph, &opened_links);
                     });
    EXPECT_EQ(chosen_current, 2);
    EXPECT_EQ(opened_links, (std::vector<int>{0, 1, 2, 3, 2}));
    unlink(path.c_str());
    rmdir(folder);
}

}  // namespace

namespace {

// Each series' link, as the formula's text it names ("" for none or an unlisted one).
std::vector<std::string> Drawn_By(GraphOnWin& graph) {
    std::vector<std::string> drawn;
    GrpLnLink* lines = graph.graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        std::string text;
        for (const MathForm* f = g_mathlist.the_first; f != nullptr; f = f->the_next) {
            if (f->id == lines->Array(static_cast<short>(i))->FormulaId()) text = f->text_x;
        }
        drawn.push_back(text);
    }
    return drawn;
}

// Whatever ids a file gives its formulas (the reader takes 1 to 2^30), the formulas drawn
// and registered after opening it get ids that file can hold: what is saved opens again
// whole, every series linked to the formula that drew it.
TEST(ExtensionBlock, NewFormulasGetIdsTheFileCanHold) {
    const support::TempDir dir("ids");
    const std::string saved = dir / "saved.dat";
    ASSERT_EQ(
        session_run::Run({"--plot", "explicit:x^2:x(-1,1)[10]", "--save", saved}, nullptr).status,
        0);
    const std::string whole = Read_All(saved);
    const std::string records = whole.substr(0, whole.find("PlotariX"));
    std::string view;
    for (const auto& [tag, bytes] : Sections_Of(whole.substr(records.size()))) {
        if (tag == kViewSection) view = bytes;
    }
    ASSERT_GE(view.size(), 28u);
    const struct {
        const char* what;
        std::vector<int32_t> ids;  // the first drew the series
    } rows[] = {
        {"the largest id", {kMaxFormulaId}},
        {"the two largest", {kMaxFormulaId, kMaxFormulaId - 1}},
        {"the largest and 1", {kMaxFormulaId, 1}},
        {"the largest and 1 to 3", {kMaxFormulaId, 3, 1, 2}},
    };
    for (const auto& row : rows) {
        std::vector<Formula> listed;
        std::vector<std::string> texts;
        for (size_t i = 0; i < row.ids.size(); ++i) {
            texts.push_back(i == 0 ? "x^2" : "x+" + std::to_string(i));
            listed.push_back({texts.back(), row.ids[i]});
        }
        std::string linked = view;
        std::string link;
        Put(&link, static_cast<uint32_t>(row.ids[0]), 4);
        linked.replace(24, 4, link);
        const std::string path = dir / "ids.dat";
        const std::string again = dir / "again.dat";
        Write_All(path,
                  records + Block({{kViewSection, linked}, {kFormulaSection, Formulas(listed)}}));
        const session_run::Printed drawn =
            session_run::Run({"--open", path, "--plot", "explicit:x^3:x(-1,1)[10]", "--form",
                              "explicit", "--type", "x^5", "--register", "--save", again},
                             nullptr);
        EXPECT_EQ(drawn.err, "") << row.what;
        std::vector<std::string> reopened_texts, reopened_links;
        const session_run::Printed reopened =
            session_run::Run({"--open", again}, [&](GraphOnWin& graph) {
                for (const MathForm* f = g_mathlist.the_first; f != nullptr; f = f->the_next) {
                    reopened_texts.push_back(f->text_x);
                }
                reopened_links = Drawn_By(graph);
            });
        EXPECT_EQ(reopened.err, "") << row.what;
        texts.insert(texts.end(), {"x^3", "x^5"});
        EXPECT_EQ(reopened_texts, texts) << row.what;
        EXPECT_EQ(reopened_links, (std::vector<std::string>{"x^2", "x^3"})) << row.what;
    }
}

}  // namespace

namespace {

// A region section over series 0: the switches, then one region of an nx by ny grid whose
// answers are bits, and its crossings.
std::string Region_Section(uint32_t switches, int32_t index, int32_t relation, int32_t nx,
                           int32_t ny, const std::string& bits, const std::string& crossings) {
    std::string bytes;
    Put(&bytes, switches, 4);
    Put(&bytes, static_cast<uint32_t>(index), 4);
    Put(&bytes, static_cast<uint32_t>(relation), 4);
    Put_Double(&bytes, -1.0);
    Put_Double(&bytes, 1.0);
    Put(&bytes, static_cast<uint32_t>(nx), 4);
    Put_Double(&bytes, -2.0);
    Put_Double(&bytes, 2.0);
    Put(&bytes, static_cast<uint32_t>(ny), 4);
    bytes += bits;
    Put(&bytes, crossings.size(), 4);
    return bytes + crossings;
}

}  // namespace

// A region's shape comes back only whole and within the document: anything else costs only
// the shading (the boundary's points are the records'), with one message; what came back is
// written again byte for byte.
TEST(ExtensionBlock, RegionsComeBackWholeOrNotAtAll) {
    const support::TempDir dir("regions");
    const std::string saved = dir / "saved.dat";
    ASSERT_EQ(session_run::Run({"--plot", "explicit:sin(x):x(-5,5)[50]", "--save", saved}, nullptr)
                  .status,
              0);
    const std::string whole = Read_All(saved);
    const std::string records = whole.substr(0, whole.find("PlotariX"));
    // A 2 by 2 grid holding at its first row only (bits 0 ... 2): three edges along y cross,
    // none along x.
    const std::string row0 = std::string(1, '\x07') + std::string(1, '\0');
    const std::string three = "\x10\x80\xf0";
    const struct {
        const char* what;
        std::string section;
        bool restored;
    } rows[] = {
        {"a whole region, only the common part", Region_Section(1, 0, 3, 2, 2, row0, three), true},
        {"crossings at the middles", Region_Section(0, 0, 1, 2, 2, row0, ""), true},
        {"no division", Region_Section(0, 0, 1, 0, 2, std::string(1, '\x07'), ""), false},
        {"answers cut short", Region_Section(0, 0, 1, 2, 2, row0.substr(0, 1), ""), false},
        {"no such series", Region_Section(0, 5, 1, 2, 2, row0, ""), false},
        {"an unknown switch", Region_Section(2, 0, 1, 2, 2, row0, ""), false},
        {"an unknown inequality", Region_Section(0, 0, 7, 2, 2, row0, ""), false},
        {"a crossing too few", Region_Section(0, 0, 1, 2, 2, row0, three.substr(1)), false},
    };
    for (const auto& row : rows) {
        const std::string path = dir / "hand-made.dat";
        Write_All(path, records + Block({{kRegionSection, row.section}}));
        std::string kept;
        const std::string err = session_run::Run({"--open", path}, [&](GraphOnWin& graph) {
                                    kept = graph.SeriesRegions();
                                }).err;
        if (row.restored) {
            EXPECT_EQ(err, "") << row.what;
            EXPECT_EQ(kept, row.section) << row.what;
        } else {
            EXPECT_NE(err.find("領域の情報が壊れている"), std::string::npos) << row.what << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << row.what << ": " << err;
            EXPECT_EQ(kept, "") << row.what;
        }
    }
}
