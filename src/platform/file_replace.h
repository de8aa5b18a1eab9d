// Replacing a user's file as its owner expects: the new bytes go to an unnamed file beside
// the real target (a symbolic link is followed and stays a link) and replace it only once
// they are all on disk, so a failure or a kill leaves the old file whole; the target keeps
// its mode, owner, group, ACLs, extended attributes and hard links; saves of one file by two
// processes take turns; a file the user may not write is refused before anything is made;
// every failure names its cause. Paths are the file system's bytes throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>

// Why a file could not be written.
enum class WriteCause {
    None,
    NameTooLong,        // the path or one of its names is longer than the system allows
    NotRegular,         // a folder, device, pipe or socket
    NoRight,            // the file may not be written by this user
    FolderNotWritable,  // nothing can be made in its folder
    FolderMissing,      // its folder does not exist
    ReadOnlySystem,     // the file system is mounted read-only
    DiskFull,           // no space (or quota) left
    Busy,               // another program keeps the file locked
    OutOfMemory,
    Failed,  // any other refusal of the system
};

// One line naming the cause, for the writer's message (empty for None).
std::string Write_CauseText(WriteCause cause);

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the new file for path and waits its turn behind another save of the same file.
    // False when the target may not be written or nothing can be made beside it (Cause()).
    bool Begin(const std::string& path);
    // A stream on the new file, owned by this object; its writes go through Write.
    std::FILE* Stream();
    // Writes bytes to the new file; false when the disk refuses them (Cause()).
    bool Write(const char* data, size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Puts the new bytes in place of the target: false when that failed, and the old file
    // is then as it was. Only a hard-linked file whose in-place copy failed half-way may be
    // changed: the complete new bytes then stay beside it under KeptCopy(), and opening the
    // file says so until it is saved again.
    bool Commit();
    // The real file written (the link's target when the path was a symbolic link).
    const std::string& Target() const { return target_; }
    const std::string& KeptCopy() const { return kept_; }
    WriteCause Cause() const { return cause_; }
    // What a failure's message adds to the writer's own words: a line naming the cause,
    // then what became of the old file.
    std::string FailureNote() const;

private:
    bool Fail(WriteCause cause);
    bool Fail_Errno(int error);
    bool Make_NewFile(const std::string& folder);
    bool Name_NewFile(std::string* name);
    bool Copy_IntoTarget();
    void Discard();
    static ssize_t Stream_Write(void* self, const char* data, size_t size);

    std::string target_;
    std::string kept_;
    std::string named_;  // a name given to the new file, removed unless it is kept
    int fd_ = -1;
    int target_fd_ = -1;  // the old file, locked for this save
    std::FILE* stream_ = nullptr;
    bool target_exists_ = false;
    bool unnamed_ = false;        // made without a name, linked in only when complete
    bool stream_target_ = false;  // a terminal or a pipe: written to as the bytes come
    unsigned long links_ = 0;
    ino_t inode_ = 0;
    uint64_t written_ = 0;
    WriteCause cause_ = WriteCause::None;
};

// The path a symbolic link finally names (the path itself when it is no link); a relative
// link is taken relative to the link's folder. Empty for a loop of links.
std::string Resolve_Links(const std::string& path);

// The whole file written safely as above. 1 written, 0 the file may not be written or
// cannot be created, -1 writing it failed (the old file stays, but see KeptCopy).
// failure_note, when given, receives FailureNote().
int Write_FileSafely(const std::string& path, const std::string& bytes,
                     std::string* failure_note = nullptr);

// The complete copy an interrupted save of a hard-linked file left beside path, or empty.
// Opening path waits for a save of it that is under way, then asks this.
std::string Interrupted_SaveCopy(const std::string& path);

// Waits (a few seconds at most) until no save of the open file fd is under way; false when
// one still is.
bool Wait_ForSaves(int fd);

// Removes the unfinished new files that killed saves of path left beside it (none of a save
// still running). Returns how many were removed.
int Remove_StaleNewFiles(const std::string& path);

// Faults a test makes the writer meet: the Nth byte written and every one after it
// refused, or one of the steps after writing refused, each with the error given.
struct WriteFaults {
    int64_t fail_after_bytes = -1;  // -1: writes succeed
    bool fail_sync = false;
    bool fail_rename = false;
    bool fail_copy = false;  // the copy into a hard-linked file, after half its bytes
    int error = 28;          // ENOSPC
};
// Installs faults for every later write (nullptr: none). For tests only.
void Set_WriteFaults(const WriteFaults* faults);
