// Guards of the process-wide state a test changes (a global of the program, a hook, an
// environment variable, the working folder, the file mode mask): each gives back what it found when it
// goes, whether the test ends or stops at a failed assertion, so the next test starts as the
// program does.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace support {

// A variable given back the value it had.
template <class T>
class ScopedValue {
public:
    explicit ScopedValue(T& variable) : variable_(variable), kept_(variable) {}
    ScopedValue(T& variable, const T& value) : ScopedValue(variable) { variable_ = value; }
    ~ScopedValue() { variable_ = kept_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    const T kept_;
};

// An environment variable set to value (unset for null) while the guard lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) kept_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (kept_) {
            setenv(name_.c_str(), kept_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> kept_;
};

// The working folder is dir while the guard lives.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir) {
        char here[4096];
        if (getcwd(here, sizeof here) != nullptr) kept_ = here;
        entered_ = !kept_.empty() && chdir(dir.c_str()) == 0;
    }
    ~ScopedCwd() {
        if (entered_ && chdir(kept_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << kept_;
    }
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;
    bool Entered() const { return entered_; }

private:
    std::string kept_;
    bool entered_ = false;
};

// Runs restore when it goes: for state set through a function (a hook, a default).
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> restore) : restore_(std::move(restore)) {}
    ~ScopeExit() { restore_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> restore_;
};

// The file mode mask is mask while the guard lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : kept_(umask(mask)) {}
    ~ScopedUmask() { umask(kept_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t kept_;
};

}  // namespace support
