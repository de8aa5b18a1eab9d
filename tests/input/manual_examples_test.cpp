// The manual (every page of resources/使用説明) tells the truth about the program:
// - each <code> formula example runs through the real input dialog code (form, text, 登録,
//   the values it names typed into the variable list, OK) and draws a graph without a message
//   box, or writes exactly the result it shows (data-result), or shows exactly the message it
//   names (data-message). A <code> that is neither a formula example nor a command is an
//   error, so a new example cannot slip in untested;
// - every message it quotes (<span class="msg">) is a text of the program, and every menu,
//   dialog or button name it quotes (<span class="ui">) is part of one;
// - the pages form one book: the contents page lists each page once, each page links to the
//   contents and to its neighbours in that order, and every link and picture it uses exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/formula_dialog.h"
#include "input/registration.h"
#include "kinds/math_form.h"
#include "kinds/samplers.h"
#include "platform/recording_message_sink.h"
#include "platform/scripted_dialogs.h"

namespace {

namespace fs = std::filesystem;

// Both paths are relative to the working directory, so the tests expect to run two levels below
// the folder that holds resources and src.
const char kManualDir[] = "../../resources/使用説明";
// This is the contents page. It is left out of the contents check and is put first in the reading
// order.
const char kStartPage[] = "PlotariVer.html";
const char kSourceDir[] = "../../src";

// Binary mode keeps the bytes as they are, with no newline translation. A file that cannot be
// opened fails the current test through EXPECT, and the function still returns empty text.
std::string Read_File(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The order of the entities matters. "&amp;" comes last, so "&amp;lt;" ends as "&lt;" rather than
// "<".
std::string Unescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                            {"&quot;", "\""}, {"&#39;", "'"},
                                                            {"&#10;", "\n"},  {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        // The next search starts one past the replacement, so the "&" left by "&amp;" is not read
        // again: "&amp;amp;" becomes "&amp;".
        for (size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::strlen(entity), plain);
        }
    }
    return text;
}

// One manual page, with its file name and its whole HTML text.
struct Page {
    std::string name;  // file name, e.g. explicit.html
    std::string html;
};

// Every page of the manual, in file-name order.
const std::vector<Page>& Pages() {
    // The directory is read once, on the first call, and every later call and test shares that
    // list.
    static const std::vector<Page> pages = [] {
        std::vector<Page> read;
        for (const fs::directory_entry& entry : fs::directory_iterator(kManualDir)) {
            if (entry.is_regular_file() && entry.path().extension() == ".html") {
                read.push_back({entry.path().filename().string(), Read_File(entry.path())});
            }
        }
        // The order of directory_iterator is unspecified, so the pages are sorted to give a fixed
        // order.
        std::sort(read.begin(), read.end(),
                  [](const Page& a, const Page& b) { return a.name < b.name; });
        return read;
    }();
    return pages;
}

// The pointer points into the static list, so it stays valid for the whole run. The result is
// nullptr when no page has that name.
const Page* Find_Page(const std::string& name) {
    for (const Page& page : Pages()) {
        if (page.name == name) return &page;
    }
    return nullptr;
}

// Only the first match is used, and its value is unescaped. A missing attribute gives an empty
// string, which the callers treat as "not given".
std::string Attribute(const std::string& attributes, const std::string& name) {
    const std::regex pattern(name + R"re(="([^"]*)")re");
    std::smatch match;
    return std::regex_search(attributes, match, pattern) ? Unescape(match[1]) : std::string();
}

// One formula to try, taken from a <code> element or from a --plot option of a command line.
struct Example {
    std::string form;  // explicit, param, implicit, polar
    std::string text;
    std::string values;   // "a=2,b=3": typed into the variable list before OK
    std::string result;   // the formula box's text after OK, when the example evaluates
    std::string message;  // the text of the first message box, when the example fails
    // The page and the tag the example came from. It goes into the failure trace.
    std::string where;
};

// Shell command lines and package file names. For example, "plotari --help" starts with "plotari
// ". The size check keeps the bare text ".deb" from counting.
bool Is_Command(const std::string& text) {
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    auto starts = [&text](const char* prefix) { return text.rfind(prefix, 0) == 0; };
    return text == "plotari" || starts("plotari ") || starts("./") || starts("sudo ") ||
           starts("man ") || (text.size() > 4 && text.compare(text.size() - 4, 4, ".deb") == 0);
}

// The formula examples of every page; fails the test for a <code> it cannot classify.
std::vector<Example> Manual_Examples() {
    std::vector<Example> examples;
    // [\s\S]*? crosses newlines, which "." would not, and it is non-greedy, so each <code> ends at
    // its own </code>.
    const std::regex code(R"re(<code([^>]*)>([\s\S]*?)</code>)re");
    // "--plot 'polar:r=2'" yields the form "polar" and the text "r=2".
    const std::regex plot_option(R"re(--plot '([a-z]+):([^']*)')re");
    for (const Page& page : Pages()) {
        for (auto it = std::sregex_iterator(page.html.begin(), page.html.end(), code);
             it != std::sregex_iterator(); ++it) {
            const std::string attributes = (*it)[1];
            const std::string text = Unescape((*it)[2]);
            const std::string form = Attribute(attributes, "data-form");
            const std::string where = page.name + ": <code" + attributes + ">";
            // The checks run in order. A data-form attribute wins, then a plotari-cli line, then a
            // command. Anything else fails the test.
            if (!form.empty()) {
                examples.push_back({form, text, Attribute(attributes, "data-set"),
                                    Attribute(attributes, "data-result"),
                                    Attribute(attributes, "data-message"), where});
            } else if (text.rfind("plotari-cli", 0) == 0) {
                for (auto p = std::sregex_iterator(text.begin(), text.end(), plot_option);
                     p != std::sregex_iterator(); ++p) {
                    // These examples carry no values, result or message, so the test requires each
                    // of them to draw a graph.
                    examples.push_back({(*p)[1], (*p)[2], "", "", "", page.name + ": " + text});
                }
            } else if (!Is_Command(text)) {
                ADD_FAILURE() << page.name
                              << ": a <code> that is neither a formula example nor a command: "
                              << text;
            }
        }
    }
    return examples;
}

// "a=2,b=3" as pairs.
std::vector<std::pair<std::string, std::string>> Values(const std::string& list) {
    // An empty list gives no pairs. Each item is split at its first "=", so "a=b=c" gives the name
    // "a" and the value "b=c".
    std::vector<std::pair<std::string, std::string>> values;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            ADD_FAILURE() << "data-set item without '=': " << item;
            continue;
        }
        values.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    }
    return values;
}

TEST(ManualExamples, EveryFormulaDoesWhatThePageSays) {
    // This maps the data-form value to the id of the radio button that selects that form.
    const std::map<std::string, int> forms = {{"explicit", IDC_FORM_EXPLICIT},
                                              {"param", IDC_FORM_PARAM},
                                              {"implicit", IDC_FORM_IMPLICIT},
                                              {"polar", IDC_FORM_POLAR}};
    ASSERT_FALSE(Pages().empty()) << "no pages in " << kManualDir;
    const std::vector<Example> examples = Manual_Examples();
    // The lower bound catches a pattern that silently stops matching and would otherwise pass with
    // no examples.
    ASSERT_GE(examples.size(), 20u);
    std::map<std::string, int> drawn_per_form;
    int evaluated = 0, refused = 0;
    ScriptedDialogRunner runner;  // the dialogs run in memory
    for (const Example& example : examples) {
        SCOPED_TRACE(example.form + ": " + example.text + " (" + example.where + ")");
        ASSERT_EQ(forms.count(example.form), 1u) << "unknown form";
        // The registry and its selection are global, so they are reset for each example. The
        // registration check below relies on the list starting empty.
        g_mathlist.Clear();
        g_selLB_item = -1;
        ASSERT_EQ(Create_ModlsDialog(nullptr, nullptr), 1);
        auto* dialog = static_cast<MemoryDialog*>(Input_Dialog());
        dialog->ShowDialog(true);
        int points = 0;
        // points stays 0 unless a graph is requested. Otherwise it takes the length of the first
        // data array.
        Set_GraphReceiver([&points](GraphRequest& request) {
            points = (*request.data)[0].ArrayNum();
            return 1;
        });
        // A fresh sink for each example makes boxes[0] the first message of this example.
        RecordingMessageSink boxes;
        dialog->Click(forms.at(example.form));
        dialog->Type(IDC_FORMULA_BOX, example.text);
        dialog->Click(IDC_REGISTER_BUTTON);
        // The list was emptied above, so exactly one entry means the formula was registered.
        const bool registered = dialog->ListBox_GetCount(IDC_LIST_BOX) == 1;
        // Values are typed after registration because the variable list is filled from the
        // registered formula. A name missing from column 1 fails the example.
        for (const auto& [name, value] : Values(example.values)) {
            int row = -1;
            for (int i = 0; i < dialog->ListView_GetItemCount(IDC_VAR_LIST); ++i) {
                if (dialog->ListView_GetItemText(IDC_VAR_LIST, i, 1) == name) row = i;
            }
            EXPECT_GE(row, 0) << "no variable " << name << " in the list";
            if (row >= 0) dialog->EditLabel(IDC_VAR_LIST, row, value.c_str());
        }
        // OK is clicked only after a successful registration. A refused formula is judged by its
        // message alone.
        if (registered) dialog->Click(IDC_OK_BUTTON);
        if (!example.message.empty()) {
            ++refused;
            ASSERT_FALSE(boxes.boxes.empty()) << "no message";
            EXPECT_EQ(boxes.boxes[0].text, example.message);
            EXPECT_EQ(points, 0) << "a graph was drawn";
        } else {
            EXPECT_TRUE(registered) << "not registered";
            EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.Lines()[0]);
            // For an evaluation, the formula box must show exactly the value, and no graph may be
            // drawn.
            if (!example.result.empty()) {
                ++evaluated;
                EXPECT_EQ(dialog->GetDlgItemText(IDC_FORMULA_BOX), example.result);
                EXPECT_EQ(points, 0) << "a graph was drawn instead of a value";
            } else {
                ++drawn_per_form[example.form];
                EXPECT_GT(points, 1) << "no graph drawn";
            }
        }
        // The receiver captures points by reference, and points ends with this iteration. Clearing
        // the receiver keeps later calls from writing to it.
        Set_GraphReceiver(nullptr);
        Destroy_ModlsDialog();
    }
    // Each of the four forms needs at least one example that draws.
    for (const auto& [form, id] : forms) {
        EXPECT_GE(drawn_per_form[form], 1) << "no graph example of " << form;
    }
    EXPECT_GE(evaluated, 1) << "no evaluation example";
    EXPECT_GE(refused, 1) << "no message example";
    // The globals are left empty for the tests that run after this one.
    g_mathlist.Clear();
    g_selLB_item = -1;
}

// ---- quoted texts --------------------------------------------------------------------------

// The string literals of the program's sources: adjacent literals joined, escapes resolved,
// a "\0" inside one (the file-dialog filters) splitting it in parts.
std::vector<std::string> Source_Literals(const std::string& source) {
    // The scanner works character by character. Adjacent literals, separated only by whitespace or
    // comments, are appended to current until other code ends them.
    std::vector<std::string> literals;
    std::string current;
    bool open = false;  // a literal was just read: the next adjacent one continues it
    size_t i = 0;
    // flush pushes only when a literal was read, so ordinary code between literals adds no empty
    // strings.
    auto flush = [&] {
        if (open) literals.push_back(current);
        current.clear();
        open = false;
    };
    while (i < source.size()) {
        const char c = source[i];
        // A line comment is skipped up to its newline without a flush, so literals on either side
        // of the comment still join.
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
            continue;
        }
        // The quote is skipped as 'x' (3 characters) or as '\n' (4 characters). This keeps the '"'
        // in '"' from opening a string, and the character literal ends any adjacency.
        if (c == '\'') {  // a character literal, '"' among them
            i += (i + 1 < source.size() && source[i + 1] == '\\') ? 4 : 3;
            flush();
            continue;
        }
        // For R"xy(a)xy", the end marker is )xy" and the raw text a is appended unchanged.
        if (c == '"' && i > 0 && source[i - 1] == 'R') {  // R"delimiter( ... )delimiter"
            const size_t paren = source.find('(', i);
            if (paren == std::string::npos) break;
            const std::string end = ")" + source.substr(i + 1, paren - i - 1) + "\"";
            const size_t close = source.find(end, paren);
            if (close == std::string::npos) break;
            current += source.substr(paren + 1, close - paren - 1);
            open = true;
            i = close + end.size();
            continue;
        }
        if (c == '"') {
            ++i;
            while (i < source.size() && source[i] != '"') {
                if (source[i] == '\\' && i + 1 < source.size()) {
                    const char e = source[i + 1];
                    if (e == 'n')
                        current += '\n';
                    else if (e == 't')
                        current += '\t';
                    else if (e == '0') {
                        // Each \0 pushes the part read so far, even an empty one. In "one\0two\0"
                        // this pushes "one" and "two", and the empty part after the last \0 is
                        // pushed by the next flush.
                        literals.push_back(current);
                        current.clear();
                    } else
                        current += e;
                    i += 2;
                } else {
                    current += source[i++];
                }
            }
            // This skips the closing quote. open stays true, so a literal that follows after
            // whitespace is appended to this one.
            ++i;
            open = true;
            continue;
        }
        // Any character other than whitespace ends the run of adjacent literals.
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') flush();
        ++i;
    }
    // This flush pushes a literal that ends the source.
    flush();
    return literals;
}

// The scan covers every .cpp and .h file under src, recursively. It runs once and is cached for
// all tests.
const std::vector<std::string>& Program_Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceDir)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            for (std::string& literal : Source_Literals(Read_File(entry.path()))) {
                all.push_back(std::move(literal));
            }
        }
        return all;
    }();
    return texts;
}

// The text of an element as a reader sees it: <br> is a line break, <var>…</var> a part
// the program fills in ("%s"), other tags dropped.
std::string Shown_Text(std::string html) {
    // The steps run in order. <br> and <var> are replaced before all other tags are dropped, and
    // unescaping comes last so that "&lt;" in the text is not taken for a tag. For example,
    // "<var>x</var>を<br>" becomes "%sを\n".
    html = std::regex_replace(html, std::regex(R"re(<br\s*/?>)re"), "\n");
    html = std::regex_replace(html, std::regex(R"re(<var>[\s\S]*?</var>)re"), "%s");
    html = std::regex_replace(html, std::regex(R"re(<[^>]*>)re"), "");
    return Unescape(html);
}

std::vector<std::pair<std::string, std::string>> Quoted(const std::string& css_class) {
    std::vector<std::pair<std::string, std::string>> quoted;  // page, text
    // Only spans whose class attribute is exactly css_class match. The non-greedy body ends at the
    // first </span>.
    const std::regex span("<span class=\"" + css_class + R"re(">([\s\S]*?)</span>)re");
    for (const Page& page : Pages()) {
        for (auto it = std::sregex_iterator(page.html.begin(), page.html.end(), span);
             it != std::sregex_iterator(); ++it) {
            quoted.emplace_back(page.name, Shown_Text((*it)[1]));
        }
    }
    return quoted;
}

TEST(ManualTexts, TheSourceReaderFindsLiterals) {
    // This covers the adjacent "a" "b", the skipped 'x' and '"', the escapes, the empty part after
    // the trailing \0, the raw string with its quotes, and the ignored comments.
    const std::vector<std::string> literals = Source_Literals(
        "// \"not this\"\n f(\"a\" \"b\", 'x', '\"', \"c\\n\\\"d\\\"\");\n"
        " g(\"one\\0two\\0\"); h(R\"(raw \"text\")\"); /* \"nor this\" */ k(\"e\");");
    const std::vector<std::string> expected = {"ab", "c\n\"d\"",     "one", "two",
                                               "",   "raw \"text\"", "e"};
    EXPECT_EQ(literals, expected);
}

TEST(ManualTexts, EveryQuotedMessageIsOneTheProgramShows) {
    // A message must equal a whole literal. Names, in the next test, only need to occur inside
    // one.
    const std::set<std::string> texts(Program_Texts().begin(), Program_Texts().end());
    ASSERT_FALSE(texts.empty()) << "no sources under " << kSourceDir;
    const auto messages = Quoted("msg");
    ASSERT_GE(messages.size(), 40u);
    for (const auto& [page, text] : messages) {
        EXPECT_EQ(texts.count(text), 1u)
            << page << ": the program has no message \"" << text << "\"";
    }
}

TEST(ManualTexts, EveryQuotedNameIsOneTheProgramShows) {
    // Menu texts are written with "&" before the access key: "ファイル(&F)" shows ファイル(F).
    std::vector<std::string> shown;
    for (std::string text : Program_Texts()) {
        // Dropping every "&" turns "ファイル(&F)" into "ファイル(F)", as shown on screen.
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        shown.push_back(std::move(text));
    }
    const auto names = Quoted("ui");
    ASSERT_GE(names.size(), 40u);
    for (const auto& quoted : names) {
        const std::string& page = quoted.first;
        const std::string& name = quoted.second;
        // find matches an empty name in any text, so an empty name is refused outright.
        ASSERT_FALSE(name.empty()) << page;
        const bool found = std::any_of(shown.begin(), shown.end(), [&name](const std::string& t) {
            return t.find(name) != std::string::npos;
        });
        EXPECT_TRUE(found) << page << ": the program shows no \"" << name << "\"";
    }
}

// ---- the pages as one book -----------------------------------------------------------------

std::vector<std::string> Matches(const std::string& html, const std::string& pattern) {
    // This returns capture group 1 of each match, so every pattern passed in needs exactly that
    // group.
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator();
         ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

// The pages in the order of the contents page's list.
std::vector<std::string> Contents() {
    // Only the first toc list counts. An href that contains "#" does not match the pattern, so
    // only whole-page links become entries.
    const Page* start = Find_Page(kStartPage);
    if (start == nullptr) return {};
    const size_t list = start->html.find("<ol class=\"toc\">");
    const size_t end = start->html.find("</ol>", list);
    // When the list is missing, list is npos, and the find from npos also fails, so both cases
    // return an empty list.
    if (list == std::string::npos || end == std::string::npos) return {};
    return Matches(start->html.substr(list, end - list), R"re(href="([^"#]+)")re");
}

TEST(ManualPages, TheContentsListEveryPageOnce) {
    ASSERT_NE(Find_Page(kStartPage), nullptr);
    const std::vector<std::string> contents = Contents();
    ASSERT_GE(contents.size(), 10u);
    std::set<std::string> listed;
    for (const std::string& name : contents) {
        EXPECT_TRUE(listed.insert(name).second) << name << " is listed twice";
        EXPECT_NE(Find_Page(name), nullptr) << "the contents list a missing page " << name;
    }
    // Every page except the contents page itself must be listed.
    for (const Page& page : Pages()) {
        if (page.name != kStartPage) {
            EXPECT_EQ(listed.count(page.name), 1u) << page.name << " is not in the contents";
        }
    }
}

TEST(ManualPages, EachPageLinksTheContentsAndItsNeighbours) {
    std::vector<std::string> order = Contents();
    ASSERT_FALSE(order.empty());
    // The reading order is the contents page followed by its list.
    order.insert(order.begin(), kStartPage);
    for (size_t i = 0; i < order.size(); ++i) {
        const Page* page = Find_Page(order[i]);
        ASSERT_NE(page, nullptr) << order[i];
        SCOPED_TRACE(page->name);
        const std::vector<std::string> prev =
            Matches(page->html, R"re(href="([^"]+)" rel="prev")re");
        const std::vector<std::string> next =
            Matches(page->html, R"re(href="([^"]+)" rel="next")re");
        const std::vector<std::string> up =
            Matches(page->html, R"re(href="([^"]+)" rel="contents")re");
        // At the top and at the bottom of the page.
        const size_t times = i == 0 ? 1 : 2;
        if (i == 0) {
            // The contents page has no previous page. Its next link must name the first listed
            // page, which is checked below.
            EXPECT_TRUE(prev.empty());
        } else if (order[i - 1] == kStartPage) {
            // The first page's way back is its contents link: no second link to the same page.
            EXPECT_TRUE(prev.empty());
            EXPECT_EQ(up, std::vector<std::string>(times, kStartPage));
        } else {
            EXPECT_EQ(prev, std::vector<std::string>(times, order[i - 1]));
            EXPECT_EQ(up, std::vector<std::string>(times, kStartPage));
        }
        // Only the last page goes without a next link.
        if (i + 1 < order.size()) {
            EXPECT_EQ(next, std::vector<std::string>(times, order[i + 1]));
        } else {
            EXPECT_TRUE(next.empty());
        }
        // Each page needs exactly one <title> and one <h1>, and neither may contain tags.
        EXPECT_EQ(Matches(page->html, R"re(<title>([^<]+)</title>)re").size(), 1u);
        EXPECT_EQ(Matches(page->html, R"re(<h1>([^<]+)</h1>)re").size(), 1u);
    }
}

TEST(ManualPages, EveryLinkAndPictureExists) {
    int pictures = 0;
    for (const Page& page : Pages()) {
        SCOPED_TRACE(page.name);
        // Both links and images are checked.
        for (std::string target : Matches(page.html, R"re((?:href|src)="([^"]*)")re")) {
            // A colon marks a scheme such as https: or mailto:.
            if (target.find(':') != std::string::npos) continue;  // another site
            // The fragment is cut off. "#top" becomes empty and is skipped.
            target = target.substr(0, target.find('#'));
            if (target.empty()) continue;  // a place on the same page
            // Targets resolve against the manual folder, so subfolders such as images/ work.
            EXPECT_TRUE(fs::is_regular_file(fs::path(kManualDir) / target)) << "missing " << target;
            // Each use of a picture counts, not each file. The bound of 20 applies to all pages
            // together.
            if (target.rfind("images/", 0) == 0) ++pictures;
        }
        // Each page must link exactly one stylesheet, and it must be manual.css.
        EXPECT_EQ(Matches(page.html, R"re(<link rel="stylesheet" href="([^"]+)")re"),
                  std::vector<std::string>{"manual.css"});
    }
    EXPECT_GE(pictures, 20);
}

}  // namespace
