// The manual's list of the menus (メニューとショートカット) holds each menu of the menu bar
// with exactly its items, in their order, as the command table builds the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell/commands.h"

namespace {

std::string Without_Ampersand(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// A submenu's caption, then its items; the recent documents' items are named only when the
// menu opens, so the manual names their submenu alone.
void Flatten(const MenuEntry& entry, std::vector<std::string>* out) {
    if (entry.IsSeparator()) return;
    if (entry.id >= kCmdRecent1 && entry.id <= kCmdRecentLast) return;
    out->push_back(Without_Ampersand(entry.text));
    for (const MenuEntry& item : entry.items) Flatten(item, out);
}

// "menu caption" -> the captions its section's table names, in their order.
std::vector<std::pair<std::string, std::vector<std::string>>> Manual_Menus() {
    std::ifstream file("../../resources/使用説明/menus.html");  // the test runs in tests/shell
    std::stringstream stream;
    stream << file.rdbuf();
    const std::string page = stream.str();
    const std::regex heading(R"(<h2><span class="ui">([^<]*)</span></h2>)");
    const std::regex caption(R"(<span class="ui">([^<]*)</span>)");
    std::vector<std::pair<std::string, std::vector<std::string>>> menus;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), heading);
         it != std::sregex_iterator(); ++it) {
        const size_t from = static_cast<size_t>(it->position() + it->length());
        const size_t table = page.find("<table>", from);
        const size_t end = page.find("</table>", table);
        const std::string rows = page.substr(table, end - table);
        std::vector<std::string> items;
        for (auto item = std::sregex_iterator(rows.begin(), rows.end(), caption);
             item != std::sregex_iterator(); ++item) {
            items.push_back((*item)[1]);
        }
        menus.emplace_back((*it)[1], items);
    }
    return menus;
}

TEST(MenuManual, EachMenuListsTheItemsOfTheMenuBar) {
    const auto manual = Manual_Menus();
    const std::vector<MenuEntry>& bar = Title_Menu_Resource().menus;
    ASSERT_EQ(manual.size(), bar.size()) << "one section for each menu of the menu bar";
    for (size_t i = 0; i < bar.size(); ++i) {
        std::vector<std::string> items;
        for (const MenuEntry& item : bar[i].items) Flatten(item, &items);
        EXPECT_EQ(manual[i].first, Without_Ampersand(bar[i].text));
        EXPECT_EQ(manual[i].second, items) << "the manual's section " << manual[i].first;
    }
}

}  // namespace
