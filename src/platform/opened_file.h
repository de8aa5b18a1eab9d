// A regular file opened for reading, by one owner: opened without waiting (a pipe or a
// device is refused before anything is read from it) and closed when this goes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

class OpenedFile {
public:
    explicit OpenedFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~OpenedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int Descriptor() const { return fd_; }

private:
    int fd_;
};
