// plotari-cli run as a process, as the tests of the program without a window need it.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cli_run {

// Whether the programs run under the address sanitizer, whose shadow memory no address-space
// limit leaves room for.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

inline std::string Read_File(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The exit status of a child that could not become the ordinary user it was asked to be.
constexpr int kCannotDropPrivileges = 126;
constexpr uid_t kAsMyself = static_cast<uid_t>(-1);

// Runs plotari-cli; as_user other than kAsMyself runs it as that user (and its group), for
// the cases where permissions matter and the tests themselves run as root.
// interrupt_ms > 0 sends it SIGINT (Ctrl+C) that long after its long work began to catch
// SIGINT (seen in /proc, so that the time does not depend on how fast the machine starts the
// program or draws before the work); status is -1 when it died of a signal.
inline Outcome Run_Cli(const std::vector<std::string>& args, uid_t as_user = kAsMyself,
                       gid_t as_group = 0, int interrupt_ms = 0) {
    char out_path[] = "/tmp/plotari-cli-out-XXXXXX";
    char err_path[] = "/tmp/plotari-cli-err-XXXXXX";
    int out_fd = mkstemp(out_path);
    int err_fd = mkstemp(err_path);
    Outcome outcome;
    pid_t child = fork();
    if (child == 0) {
        if (as_user != kAsMyself && getuid() != as_user &&
            (setgroups(0, nullptr) != 0 || setgid(as_group) != 0 || setuid(as_user) != 0)) {
            _exit(kCannotDropPrivileges);
        }
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(PLOTARI_CLI));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        unsetenv("DISPLAY");
        // A run that hangs (a pipe opened for reading, say) ends instead of the whole test.
        alarm(300);
        execv(PLOTARI_CLI, argv.data());
        _exit(127);
    }
    int status = 0;
    if (interrupt_ms > 0) {
        const std::string status_path = "/proc/" + std::to_string(child) + "/status";
        // Polled every 2 ms until the child catches SIGINT (or has ended: then the signal
        // finds nothing, and the caller sees an ordinary end).
        for (int waited = 0; waited < 150000; ++waited) {
            std::ifstream file(status_path);
            std::string line;
            bool caught = false, alive = false;
            while (std::getline(file, line)) {
                alive =
                    alive || (line.rfind("State:", 0) == 0 && line.find('Z') == std::string::npos);
                if (line.rfind("SigCgt:", 0) == 0) {
                    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
                    caught = (mask >> (SIGINT - 1) & 1U) != 0;
                }
            }
            if (caught || !alive) break;
            usleep(2000);
        }
        usleep(static_cast<useconds_t>(interrupt_ms) * 1000);
        kill(child, SIGINT);
    }
    waitpid(child, &status, 0);
    close(out_fd);
    close(err_fd);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = Read_File(out_path);
    outcome.err = Read_File(err_path);
    unlink(out_path);
    unlink(err_path);
    return outcome;
}

}  // namespace cli_run
