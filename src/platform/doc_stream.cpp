// The document reader's file window and the whole-file helper.
#include "platform/doc_stream.h"

#include "platform/cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

// On a read error, `bytes` keeps whatever arrived before it.
bool Read_WholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
    bytes->clear();
    // Without waiting: a pipe or a device is refused before anything is read from it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    try {
        // Reserving st_size avoids regrowth; a size too large to allocate becomes a plain failure.
        bytes->reserve(static_cast<size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return false;
    }
    unsigned char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Reads until end of file instead of trusting st_size, so a file that changed size since
        // fstat is still read whole.
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        bytes->insert(bytes->end(), buffer, buffer + got);
    }
    ::close(fd);
    return ok;
}

namespace {
constexpr size_t kWindowSize = size_t(1) << 20;

bool Read_At(int fd, unsigned char* out, size_t size, size_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // A zero read before `size` bytes means the file is shorter than the reader was told.
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}
}  // namespace

const unsigned char* DocReader::At(size_t size) {
    // In memory, Fits has already checked the range, so the pointer is returned directly.
    if (fd_ < 0) return data_ + position_;
    if (position_ >= window_start_ && position_ + size <= window_start_ + window_size_) {
        return window_.get() + (position_ - window_start_);
    }
    if (!window_) window_.reset(new unsigned char[kWindowSize]);
    const size_t left = size_ - position_;
    // The window starts at the read position and is clipped to what is left: with 300 KB left, it
    // holds 300 KB.
    window_size_ = left < kWindowSize ? left : kWindowSize;
    window_start_ = position_;
    // Fails only when the request is larger than the clipped window or the file read comes up
    // short; either failure marks the reader failed.
    if (size > window_size_ || !Read_At(fd_, window_.get(), window_size_, window_start_)) {
        window_size_ = 0;
        input_failed_ = true;
        failed_ = true;
        return nullptr;
    }
    return window_.get();
}

bool DocReader::Copy(void* out, size_t size) {
    if (fd_ < 0) {
        std::memcpy(out, data_ + position_, size);
        return true;
    }
    // Copy never moves `position_`; GetBytes advances it. Its megabyte steps equal kWindowSize, so
    // they go through the window, and only larger requests read straight into `out`.
    if (size <= kWindowSize) {
        const unsigned char* at = At(size);
        if (at == nullptr) return false;
        std::memcpy(out, at, size);
        return true;
    }
    if (!Read_At(fd_, static_cast<unsigned char*>(out), size, position_)) {
        input_failed_ = true;
        failed_ = true;
        return false;
    }
    return true;
}

bool Stored_Text(const DocWriter* writer, const std::string& utf8, std::string* stored) {
    // Undo copies pass texts through unchanged; file texts are converted to CP932, which fails for
    // characters CP932 lacks.
    if (writer->keeps_utf8) {
        *stored = utf8;
        return true;
    }
    return Utf8_ToCp932(utf8, stored);
}

bool Text_OfStored(const DocReader* reader, const std::string& stored, std::string* utf8) {
    if (reader->keeps_utf8) {
        *utf8 = stored;
        return true;
    }
    return Cp932_ToUtf8(stored, utf8);
}
