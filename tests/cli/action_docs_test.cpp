// Every action plotari-cli takes is documented where users look (--help, the man page, the
// manual's page for the command line, the README), and none of them names one it lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/cli_session.h"

namespace {

// The test runs in tests/cli.
std::string Read(const std::string& path) {
    std::ifstream file("../../" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The action names in a text, the program's own conventions left out.
std::set<std::string> Names_In(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");  // roff's hyphen
    std::set<std::string> names;
    const std::regex name(R"((?:^|[^\w-])(--[a-z][a-z-]*[a-z]))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name);
         it != std::sregex_iterator(); ++it) {
        const std::string found = (*it)[1];
        if (found != "--help" && found != "--version") names.insert(found);
    }
    return names;
}

TEST(ActionDocs, EveryActionIsDocumentedAndNoOtherIs) {
    const std::vector<std::string> actions = Cli_ActionNames();
    const std::set<std::string> table(actions.begin(), actions.end());
    ASSERT_GE(table.size(), 30u);
    const std::string readme = Read("README.md");
    const size_t section = readme.find("## The program without a window");
    ASSERT_NE(section, std::string::npos);
    const struct {
        const char* where;
        std::string text;
    } documents[] = {
        {"--help", Cli_Usage()},
        {"the man page", Read("resources/linux/plotari-cli.1")},
        {"cli.html", Read("resources/使用説明/cli.html")},
        {"the README", readme.substr(section, readme.find("\n## ", section + 1) - section)},
    };
    for (const auto& document : documents) {
        ASSERT_FALSE(document.text.empty()) << document.where;
        const std::set<std::string> named = Names_In(document.text);
        for (const std::string& action : table) {
            EXPECT_EQ(named.count(action), 1u) << document.where << " misses " << action;
        }
        for (const std::string& name : named) {
            EXPECT_EQ(table.count(name), 1u)
                << document.where << " names " << name << ", which plotari-cli does not take";
        }
    }
}

}  // namespace
