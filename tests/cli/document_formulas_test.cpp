// A document's formulas are the user's work in it: changing them is a change to save, a save
// keeps them, and opening a document lists exactly the formulas its file holds, every curve
// linked only to one of those.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/session_run.h"
#include "document/graph_on_win.h"
#include "kinds/math_form.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> Listed() {
    std::vector<std::string> texts;
    for (int i = 0; i < g_mathlist.PutElementNum(); ++i) texts.push_back(g_mathlist[i]->text_x);
    return texts;
}

std::vector<int> Links(GraphOnWin& graph) {
    std::vector<int> links;
    GrpLnLink* lines = graph.graph_view->PutGrpLnLink();
    for (size_t i = 0; i < lines->Count(); ++i) {
        links.push_back(lines->Array(static_cast<short>(i))->FormulaId());
    }
    return links;
}

// The formulas a file lists when opened.
std::vector<std::string> Formulas_Of(const std::string& path) {
    std::vector<std::string> listed;
    session_run::Run({"--open", path}, [&](GraphOnWin&) { listed = Listed(); });
    return listed;
}

// Registering, editing or deleting one of the document's formulas is a change: 保存 (Ctrl+S)
// writes it and the file then lists the formulas as they are; choosing another formula or
// nothing at all is no change.
TEST(DocumentFormulas, ChangingAFormulaIsAChangeToSave) {
    const support::TempDir dir("formulas");
    const std::string base = dir / "base.dat";
    ASSERT_EQ(session_run::Run({"--plot", "explicit:sin(x):x(-5,5)[50]", "--form", "explicit",
                                "--type", "x^3", "--register", "--save", base},
                               nullptr)
                  .status,
              0);
    const struct {
        const char* what;
        std::vector<std::string> actions;
        bool changed;
        std::vector<std::string> saved;  // the formulas the file lists after 保存
    } rows[] = {
        {"nothing", {}, false, {"sin(x)", "x^3"}},
        {"another formula chosen", {"--select", "0"}, false, {"sin(x)", "x^3"}},
        {"registered", {"--type", "x^5-3*x", "--register"}, true, {"sin(x)", "x^3", "x^5-3*x"}},
        {"deleted", {"--select", "1", "--delete"}, true, {"sin(x)"}},
        {"divisions edited", {"--select", "1", "--divisions", "77"}, true, {"sin(x)", "x^3"}},
        {"range edited",
         {"--select", "1", "--var", "x,-2,2", "--select", "0"},
         true,
         {"sin(x)", "x^3"}},
    };
    for (const auto& row : rows) {
        const std::string path = dir / "doc.dat";
        ASSERT_EQ(session_run::Run({"--open", base, "--save", path}, nullptr).status, 0);
        std::vector<std::string> args = {"--open", path};
        args.insert(args.end(), row.actions.begin(), row.actions.end());
        int flag = -1, saved = 0;
        const session_run::Printed r = session_run::Run(args, [&](GraphOnWin& graph) {
            flag = graph.RsinfoFlag();
            saved = graph.SaveGraphToFile();
        });
        EXPECT_EQ(flag, row.changed ? 1 : 0) << row.what;
        EXPECT_EQ(saved, row.changed ? 1 : -1) << row.what << ": " << r.err;
        EXPECT_EQ(Formulas_Of(path), row.saved) << row.what;
    }
}

// Opening gives the document exactly its file's formulas, none when it holds none: a curve
// whose formula the file does not hold (deleted before the save) is linked to nothing, and
// analysis has no formula to answer about.
TEST(DocumentFormulas, OpeningListsExactlyTheFilesFormulas) {
    const support::TempDir dir("formulas");
    const std::string orphan = dir / "orphan.dat";
    std::vector<int> saved_links;
    ASSERT_EQ(session_run::Run({"--plot", "explicit:sin(x):x(-5,5)[50]", "--select", "0",
                                "--delete", "--save", orphan},
                               [&](GraphOnWin& graph) { saved_links = Links(graph); })
                  .status,
              0);
    ASSERT_EQ(saved_links, std::vector<int>{1}) << "the link to the deleted formula is saved";
    std::vector<std::string> listed = {"?"};
    std::vector<int> links;
    const session_run::Printed r =
        session_run::Run({"--plot", "explicit:x^2-4:x(-5,5)[200]", "--open", orphan,
                          "--select-element", "legend-line:0", "--roots"},
                         [&](GraphOnWin& graph) {
                             listed = Listed();
                             links = Links(graph);
                         });
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(links, std::vector<int>{0});
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no current formula for --roots"), std::string::npos) << r.err;
}

// A command line action the menus do not offer now says why.
TEST(DocumentFormulas, AnActionNotOfferedNamesWhatItNeeds) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } rows[] = {
        {{"--undo"}, "plotari-cli: --undo is not available now (nothing to undo)\n"},
        {{"--plot", "explicit:x:x(0,1)[4]", "--redo"},
         "plotari-cli: --redo is not available now (nothing to redo)\n"},
        {{"--plot", "explicit:x:x(0,1)[4]", "--grid"},
         "plotari-cli: --grid is not available now (select its element first)\n"},
    };
    for (const auto& row : rows) {
        const session_run::Printed r = session_run::Run(row.args, nullptr);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, row.said);
    }
}

}  // namespace
