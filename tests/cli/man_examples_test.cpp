// The examples of plotari-cli's man page run as man prints them: the page is rendered as a
// reader sees it, and each line of EXAMPLES, pasted into a shell, succeeds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::string Output_Of(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    pclose(pipe);
    return text;
}

// The lines of a section of a rendered page, without their indentation; empty lines left out.
std::vector<std::string> Section(const std::string& page, const std::string& heading) {
    std::vector<std::string> lines;
    bool inside = false;
    size_t start = 0;
    while (start < page.size()) {
        size_t end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        const std::string line = page.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] != ' ') {  // a heading
            inside = line == heading;
            continue;
        }
        const size_t text = line.find_first_not_of(' ');
        if (inside && text != std::string::npos) lines.push_back(line);
    }
    return lines;
}

TEST(ManPage, ExamplesRunAsPrinted) {
    if (std::system("command -v man >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "man (man-db) is not installed: the page cannot be rendered";
    }
    // The test runs in tests/cli; man strips the bold and underlining when it writes to a pipe.
    const std::string page = Output_Of(
        "MANWIDTH=80 LC_ALL=C.UTF-8 man -l ../../resources/linux/plotari-cli.1 2>/dev/null");
    ASSERT_NE(page.find("EXAMPLES"), std::string::npos) << page;
    const std::vector<std::string> lines = Section(page, "EXAMPLES");
    std::vector<std::string> commands;
    for (const std::string& line : lines) {
        const std::string text = line.substr(line.find_first_not_of(' '));
        // Prose ends with a full stop; everything else is a command, whole on its line.
        if (text.back() == '.') continue;
        EXPECT_EQ(text.rfind("plotari-cli ", 0), 0u) << "not a whole command: " << text;
        EXPECT_LE(line.size(), 80u) << "wider than the terminal: " << text;
        commands.push_back(text);
    }
    ASSERT_GE(commands.size(), 3u);
    // In one folder, in their order (a later example opens what an earlier one saved).
    const support::TempDir dir("man-examples");
    std::string program_dir = PLOTARI_CLI;
    program_dir.erase(program_dir.rfind('/'));
    for (const std::string& command : commands) {
        const std::string shell = "cd '" + dir.Path() + "' && PATH='" + program_dir +
                                  "':\"$PATH\" QT_QPA_PLATFORM=offscreen " + command +
                                  " >/dev/null";
        const int status = std::system(shell.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
}

}  // namespace
