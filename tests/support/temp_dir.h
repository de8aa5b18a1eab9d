// A fresh folder under /tmp for one test's files, shared by the test programs, removed with
// everything in it when the TempDir goes: nothing is left behind, whether the test ends or
// stops at a failed assertion.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace support {

class TempDir {
public:
    // /tmp/plotari-WHAT-XXXXXX, made anew (mode 0700); a failure is reported and the path
    // left empty.
    explicit TempDir(const std::string& what) : path_("/tmp/plotari-" + what + "-XXXXXX") {
        if (mkdtemp(path_.data()) == nullptr) {
            ADD_FAILURE() << "cannot make " << path_;
            path_.clear();
        }
    }
    ~TempDir() {
        if (path_.empty() || kept_) return;
        std::error_code error;
        Unlock(path_);
        std::filesystem::remove_all(path_, error);
        if (error) ADD_FAILURE() << "cannot remove " << path_ << ": " << error.message();
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // The path of name in the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Leaves the folder and what is in it, for a look after a failure.
    void Keep() {
        kept_ = true;
        std::cerr << "kept " << path_ << "\n";
    }

private:
    // Gives the owner back every folder a test locked, so that its files can be removed.
    static void Unlock(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
        for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_symlink(error) && it->is_directory(error)) Unlock(it->path());
        }
    }

    std::string path_;
    bool kept_ = false;
};

}  // namespace support
