// Replacing a user's file as its owner expects (see the header).
#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

const WriteFaults* g_faults = nullptr;

// New files are named ".NAME~HASH.RANDOM.plotari-part" while they are linked in; the complete
// copy a hard-linked file's save keeps until the file itself holds it is
// ".NAME~HASH.INODE.plotari-saved". NAME is the target's name cut to fit, HASH tells the names
// that cutting made alike apart.
const char kPartEnd[] = ".plotari-part";
const char kSavedEnd[] = ".plotari-saved";
// How long a save or an opening waits for another save of the same file.
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr auto kLockPoll = std::chrono::milliseconds(20);

std::string Folder_Of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Name_Of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

size_t Name_Max(const std::string& folder) {
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<size_t>(most) : size_t{NAME_MAX};
}

uint32_t Name_Hash(const std::string& name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char byte : name) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    return hash;
}

// ".NAME~HASH": the start every new file of target shares. The name is cut on a character
// boundary (where it is UTF-8) so that what is left fits beside the longest ending.
std::string Sibling_Stem(const std::string& target) {
    const std::string name = Name_Of(target);
    const size_t room = Name_Max(Folder_Of(target));
    const size_t fixed = 1 + 1 + 8 + 1 + 16 + sizeof kPartEnd;
    size_t keep = room > fixed ? room - fixed : 0;
    if (keep > 160) keep = 160;
    if (keep < name.size()) {
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    } else {
        keep = name.size();
    }
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(Name_Hash(name)));
    return Folder_Of(target) + "/." + name.substr(0, keep) + hash;
}

// Named after the file's inode as well, so that opening the file under any of its names in
// the folder finds it.
std::string Saved_End(ino_t inode) {
    char end[40];
    std::snprintf(end, sizeof end, ".%llx%s", static_cast<unsigned long long>(inode), kSavedEnd);
    return end;
}

std::string Saved_Name(const std::string& target, ino_t inode) {
    return Sibling_Stem(target) + Saved_End(inode);
}

std::string Part_Name(const std::string& target) {
    uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        random = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                       ::getpid());
    }
    char part[24];
    std::snprintf(part, sizeof part, ".%016llx", static_cast<unsigned long long>(random));
    return Sibling_Stem(target) + part + kPartEnd;
}

bool Ends_With(const std::string& text, const char* end) {
    const size_t size = std::strlen(end);
    return text.size() >= size && text.compare(text.size() - size, size, end) == 0;
}

void Sync_Folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse it for folders
    ::close(fd);
}

// A lock of kind (LOCK_EX, LOCK_SH) on fd, waited for a few seconds at most.
bool Lock_Waiting(int fd, int kind) {
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (::flock(fd, kind | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        // A file system without locks: there is nothing to wait for.
        if (errno != EWOULDBLOCK) return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kLockPoll);
    }
}

std::vector<std::string> Attribute_Names(int fd) {
    std::vector<std::string> names;
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0) return names;
    std::vector<char> list(static_cast<size_t>(size));
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    for (ssize_t at = 0; got > 0 && at < got;) {
        const std::string name(list.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

// The old file's extended attributes (its ACL among them) on the new one, and none it
// lacked (a folder's default ACL gives a replacement one the old file did not have).
void Copy_Attributes(int from, int to) {
    const std::vector<std::string> old_names = Attribute_Names(from);
    for (const std::string& name : Attribute_Names(to)) {
        bool kept = false;
        for (const std::string& old_name : old_names) kept = kept || old_name == name;
        if (!kept) ::fremovexattr(to, name.c_str());
    }
    for (const std::string& name : old_names) {
        const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) continue;
        std::vector<char> value(static_cast<size_t>(size) + 1);
        const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        // Attributes only the system may set (security labels) stay as the folder gives them.
        if (got >= 0) ::fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(got), 0);
    }
}

}  // namespace

std::string Write_CauseText(WriteCause cause) {
    switch (cause) {
        case WriteCause::None: return std::string();
        case WriteCause::NameTooLong: return "ファイル名が長すぎます。";
        case WriteCause::NotRegular: return "通常のファイルではありません。";
        case WriteCause::NoRight: return "このファイルに書き込む権限がありません。";
        case WriteCause::FolderNotWritable: return "保存先のフォルダに書き込む権限がありません。";
        case WriteCause::FolderMissing: return "保存先のフォルダがありません。";
        case WriteCause::ReadOnlySystem: return "保存先は読み取り専用です。";
        case WriteCause::DiskFull: return "ディスクの空き容量が足りません。";
        case WriteCause::Busy: return "ほかのプログラムがこのファイルに書き込んでいます。";
        case WriteCause::OutOfMemory: return "メモリが足りません。";
        case WriteCause::Failed: break;
    }
    return "システムが書き込みを拒否しました。";
}

std::string Resolve_Links(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<size_t>(length) >= buffer.size()) return std::string();
        const std::string next(buffer.data(), static_cast<size_t>(length));
        if (!next.empty() && next[0] == '/') {
            current = next;
        } else {
            current = Folder_Of(current).append("/").append(next);
        }
    }
    return std::string();
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
    if (stream_ != nullptr) {
        std::FILE* stream = stream_;
        stream_ = nullptr;
        std::fclose(stream);  // a last flush may fail: the file is thrown away anyway
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!named_.empty()) ::unlink(named_.c_str());
    named_.clear();
    if (target_fd_ >= 0) ::close(target_fd_);  // ends this save's turn
    target_fd_ = -1;
}

bool ReplacingFile::Fail(WriteCause cause) {
    if (cause_ == WriteCause::None) cause_ = cause;
    return false;
}

bool ReplacingFile::Fail_Errno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return Fail(WriteCause::DiskFull);
        case ENAMETOOLONG: return Fail(WriteCause::NameTooLong);
        case EROFS: return Fail(WriteCause::ReadOnlySystem);
        case EACCES:
        case EPERM: return Fail(WriteCause::FolderNotWritable);
        case ENOMEM: return Fail(WriteCause::OutOfMemory);
        case EISDIR: return Fail(WriteCause::NotRegular);
        case ENOENT:
        case ENOTDIR: return Fail(WriteCause::FolderMissing);
        default: return Fail(WriteCause::Failed);
    }
}

bool ReplacingFile::Begin(const std::string& path) {
    Discard();
    kept_.clear();
    cause_ = WriteCause::None;
    written_ = 0;
    target_exists_ = false;
    links_ = 0;
    inode_ = 0;
    if (path.empty()) return Fail(WriteCause::Failed);
    if (path.size() >= PATH_MAX) return Fail(WriteCause::NameTooLong);
    stream_target_ = false;
    // A terminal or a pipe (/dev/stdout in a script) has no file to replace: the bytes go to
    // it as they come.
    struct stat named;
    if (::stat(path.c_str(), &named) == 0 && (S_ISCHR(named.st_mode) || S_ISFIFO(named.st_mode))) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return Fail_Errno(errno);
        stream_target_ = true;
        return true;
    }
    target_ = Resolve_Links(path);
    if (target_.empty()) return Fail(WriteCause::Failed);
    if (target_.size() >= PATH_MAX || Name_Of(target_).size() > Name_Max(Folder_Of(target_))) {
        return Fail(WriteCause::NameTooLong);
    }
    // Another save of the same file first finishes: its copy into a hard-linked file and
    // this one's would mix. When it replaced the file meanwhile, the new one is waited for.
    for (int turn = 0; turn < 50; ++turn) {
        struct stat info;
        if (::stat(target_.c_str(), &info) != 0) {
            if (errno != ENOENT) return Fail_Errno(errno);
            target_exists_ = false;
            break;
        }
        target_exists_ = true;
        if (!S_ISREG(info.st_mode)) return Fail(WriteCause::NotRegular);
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            return errno == EROFS ? Fail(WriteCause::ReadOnlySystem) : Fail(WriteCause::NoRight);
        }
        if (target_fd_ >= 0) ::close(target_fd_);
        target_fd_ = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (target_fd_ < 0) {
            target_fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        }
        if (target_fd_ < 0) return Fail_Errno(errno);
        if (!Lock_Waiting(target_fd_, LOCK_EX)) return Fail(WriteCause::Busy);
        struct stat locked;
        if (::fstat(target_fd_, &locked) != 0) return Fail_Errno(errno);
        struct stat now;
        if (::stat(target_.c_str(), &now) == 0 && now.st_ino == locked.st_ino &&
            now.st_dev == locked.st_dev) {
            links_ = static_cast<unsigned long>(locked.st_nlink);
            inode_ = locked.st_ino;
            break;
        }
    }
    Remove_StaleNewFiles(target_);
    return Make_NewFile(Folder_Of(target_));
}

bool ReplacingFile::Make_NewFile(const std::string& folder) {
    // A replacement is private until it takes the old file's mode; a new file gets what any
    // new file of the user's gets there (the umask, or the folder's default ACL).
    const mode_t mode = target_exists_ ? 0600 : 0666;
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) {
        unnamed_ = true;
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        // A file system without unnamed files: the new file is named from the start.
        unnamed_ = false;
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            const std::string name = Part_Name(target_);
            fd_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, mode);
            if (fd_ >= 0) named_ = name;
            if (fd_ < 0 && errno != EEXIST) break;
        }
    }
    if (fd_ < 0) return Fail_Errno(errno);
    // Held until the file is in place: a save that finds it named knows it is not stale.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    return true;
}

ssize_t ReplacingFile::Stream_Write(void* self, const char* data, size_t size) {
    return static_cast<ReplacingFile*>(self)->Write(data, size) ? static_cast<ssize_t>(size) : 0;
}

std::FILE* ReplacingFile::Stream() {
    if (stream_ == nullptr && fd_ >= 0) {
        cookie_io_functions_t functions = {};
        functions.write = &ReplacingFile::Stream_Write;
        stream_ = ::fopencookie(this, "wb", functions);
        if (stream_ != nullptr) std::setvbuf(stream_, nullptr, _IOFBF, size_t(1) << 16);
    }
    return stream_;
}

bool ReplacingFile::Write(const char* data, size_t size) {
    if (fd_ < 0 || cause_ != WriteCause::None) return Fail(WriteCause::Failed);
    size_t allowed = size;
    if (g_faults != nullptr && g_faults->fail_after_bytes >= 0) {
        const uint64_t limit = static_cast<uint64_t>(g_faults->fail_after_bytes);
        allowed =
            written_ >= limit ? 0 : static_cast<size_t>(std::min<uint64_t>(size, limit - written_));
    }
    size_t done = 0;
    while (done < allowed) {
        const ssize_t put = ::write(fd_, data + done, allowed - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return Fail_Errno(errno);
        }
        done += static_cast<size_t>(put);
        written_ += static_cast<uint64_t>(put);
    }
    if (allowed < size) return Fail_Errno(g_faults->error);
    return true;
}

bool ReplacingFile::Name_NewFile(std::string* name) {
    if (!unnamed_) {
        *name = named_;
        return true;
    }
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = Part_Name(target_);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(fd_, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0) {
            named_ = candidate;
            *name = candidate;
            return true;
        }
        if (errno != EEXIST) return Fail_Errno(errno);
    }
    return Fail(WriteCause::Failed);
}

bool ReplacingFile::Commit() {
    if (fd_ < 0) return Fail(WriteCause::Failed);
    if (stream_ != nullptr) {
        const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
        if (!flushed) return Fail(WriteCause::Failed);
    }
    if (cause_ != WriteCause::None) return false;
    if (stream_target_) {
        Discard();
        return true;
    }
    if ((g_faults != nullptr && g_faults->fail_sync)) return Fail_Errno(g_faults->error);
    if (::fsync(fd_) != 0) return Fail_Errno(errno);
    if (target_exists_) {
        // The replacement takes the old file's owner and group where the user may set them
        // (another user's file in a folder of ours becomes ours, as any copy would), its
        // extended attributes and ACL, then its mode.
        struct stat old_info;
        const bool known = target_fd_ >= 0 ? ::fstat(target_fd_, &old_info) == 0
                                           : ::stat(target_.c_str(), &old_info) == 0;
        if (known) {
            if (::fchown(fd_, old_info.st_uid, old_info.st_gid) != 0 &&
                ::fchown(fd_, static_cast<uid_t>(-1), old_info.st_gid) != 0) {
                // The owner the user could give it.
            }
            if (target_fd_ >= 0) Copy_Attributes(target_fd_, fd_);
            if (::fchmod(fd_, old_info.st_mode & 07777) != 0) return Fail_Errno(errno);
        }
    }
    std::string name;
    if (!Name_NewFile(&name)) return false;
    if (target_exists_ && links_ > 1) {
        if (!Copy_IntoTarget()) return false;
    } else {
        if ((g_faults != nullptr && g_faults->fail_rename)) return Fail_Errno(g_faults->error);
        if (::rename(name.c_str(), target_.c_str()) != 0) return Fail_Errno(errno);
        named_.clear();
    }
    Sync_Folder(Folder_Of(target_));
    // A complete copy an earlier interrupted save kept is now out of date.
    if (target_exists_) ::unlink(Saved_Name(target_, inode_).c_str());
    Discard();
    return true;
}

// A file with other names keeps them: the new bytes are copied into the file itself. The
// complete copy is first put beside it under a name that opening the file looks for, and
// the space for the bytes is reserved, so a full disk stops the save before the file
// changes; a kill or a failure during the copy leaves that copy there to be found.
bool ReplacingFile::Copy_IntoTarget() {
    const std::string saved = Saved_Name(target_, inode_);
    if ((g_faults != nullptr && g_faults->fail_rename)) return Fail_Errno(g_faults->error);
    if (::rename(named_.c_str(), saved.c_str()) != 0) return Fail_Errno(errno);
    named_ = saved;  // removed again unless the copy fails half-way
    Sync_Folder(Folder_Of(target_));
    const int target = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (target < 0) return Fail_Errno(errno);
    const off_t size = static_cast<off_t>(written_);
    if (size > 0 && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int error = errno;
        ::close(target);
        return Fail_Errno(error);
    }
    const off_t fail_at =
        g_faults != nullptr && g_faults->fail_copy ? size / 2 : static_cast<off_t>(-1);
    std::vector<char> buffer;
    try {
        buffer.resize(size_t(1) << 20);
    } catch (const std::bad_alloc&) {
        ::close(target);
        return Fail(WriteCause::OutOfMemory);
    }
    bool copied = true;
    int error = 0;
    for (off_t done = 0; copied && done < size;) {
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            copied = false;
            error = got < 0 ? errno : EIO;
            break;
        }
        size_t length = static_cast<size_t>(got);
        if (fail_at >= 0 && done + got > fail_at) {
            length = static_cast<size_t>(fail_at - done);
            copied = false;
            error = g_faults->error;
        }
        for (size_t put = 0; put < length;) {
            const ssize_t wrote = ::pwrite(target, buffer.data() + put, length - put, done);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) {
                copied = false;
                error = errno;
                break;
            }
            put += static_cast<size_t>(wrote);
            done += wrote;
        }
    }
    if (copied && (::ftruncate(target, size) != 0 || ::fsync(target) != 0)) {
        copied = false;
        error = errno;
    }
    if (::close(target) != 0 && copied) {
        copied = false;
        error = errno;
    }
    if (!copied) {
        // The file may hold part of each: the complete new bytes stay beside it.
        kept_ = saved;
        named_.clear();
        return Fail_Errno(error);
    }
    return true;
}

std::string ReplacingFile::FailureNote() const {
    std::string note = "\n";
    note += Write_CauseText(cause_ == WriteCause::None ? WriteCause::Failed : cause_);
    note += "\n";
    if (!kept_.empty()) {
        note += "新しい内容の完全な写しは次のファイルにあります: ";
        note += kept_;
    } else if (target_exists_) {
        note += "元のファイルはそのままです";
    } else {
        note.pop_back();
    }
    return note;
}

int Write_FileSafely(const std::string& path, const std::string& bytes, std::string* failure_note) {
    ReplacingFile file;
    int result = 1;
    if (!file.Begin(path)) {
        result = 0;
    } else if (!file.Write(bytes) || !file.Commit()) {
        result = -1;
    }
    if (result != 1 && failure_note != nullptr) *failure_note = file.FailureNote();
    return result;
}

std::string Interrupted_SaveCopy(const std::string& path) {
    const std::string target = Resolve_Links(path);
    struct stat info;
    if (target.empty() || ::stat(target.c_str(), &info) != 0) return std::string();
    const std::string end = Saved_End(info.st_ino);
    const std::string folder = Folder_Of(target);
    std::string found;
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return found;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() <= 1 || name[0] != '.' || !Ends_With(name, end.c_str())) continue;
        std::string copy_path = folder;
        copy_path.append("/").append(name);
        struct stat copy;
        if (::lstat(copy_path.c_str(), &copy) == 0 && S_ISREG(copy.st_mode)) {
            found = std::move(copy_path);
            break;
        }
    }
    ::closedir(entries);
    return found;
}

bool Wait_ForSaves(int fd) { return Lock_Waiting(fd, LOCK_SH); }

int Remove_StaleNewFiles(const std::string& path) {
    const std::string target = Resolve_Links(path);
    if (target.empty()) return 0;
    const std::string stem = Name_Of(Sibling_Stem(target)) + ".";
    const std::string folder = Folder_Of(target);
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.compare(0, stem.size(), stem) != 0 || !Ends_With(name, kPartEnd)) continue;
        std::string part = folder;
        part.append("/").append(name);
        const int fd = ::open(part.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat info;
        // A save that is still running holds its file locked.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(part.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    ::closedir(entries);
    return removed;
}

void Set_WriteFaults(const WriteFaults* faults) { g_faults = faults; }
