// Every writer under the faults a user's machine has: a disk that refuses bytes at any point,
// kills and two saves at once, names that are not UTF-8 or are as long as the system allows,
// pipes, ACLs and extended attributes, too little memory, a standard output that is full.
// Whatever happens, the old file is whole or the new one is, and nothing hidden is left.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"
#include "platform/file_replace.h"
#include "session_run.h"
#include "support/temp_dir.h"

using cli_run::kSanitized;
using cli_run::Outcome;
using cli_run::Read_File;
using cli_run::Run_Cli;

namespace {

const char kOld[] = "the user's old bytes";
const char kDiskFull[] = "ディスクの空き容量が足りません。";
const char kOldKept[] = "元のファイルはそのままです";

struct Writer {
    const char* action;
    const char* name;
    const char* words;  // its message, before the cause
};

const Writer kWriters[] = {
    {"--save", "doc.dat", "書き込みエラー: ファイルの書き込みに失敗しました。"},
    {"--csv", "table.csv", "書き込みエラー: 出力先への書き込みに失敗"},
    {"--bmp", "pic.bmp", "fail color indices: カラー指数コピー失敗"},
    {"--jpg", "pic.jpg", "JPEG の書き込み: JPEGファイルの書き込みに失敗"},
    {"--png", "pic.png", "fail png file: PNGファイルの書き込みに失敗"},
    {"--svg", "pic.svg", "SVG の書き込み: SVGファイルの書き込みに失敗"},
    {"--print-pdf", "print.pdf", "印刷: 印刷に失敗しました"},
};

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.c_str())) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(folder);
    }
    return names;
}

void Put_File(const std::string& path, const std::string& bytes) {
    if (FILE* file = fopen(path.c_str(), "wb")) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A writer's message reads "CAPTION: WORDS", then the cause, then the old file's fate.
TEST(WriterFaults, EveryWriterAtEveryFailurePointKeepsTheOldFileAndNamesTheCause) {
    struct Fault {
        const char* what;
        WriteFaults faults;
    };
    Fault faults[4];
    faults[0] = {"the first byte", {}};
    faults[0].faults.fail_after_bytes = 0;
    faults[1] = {"a byte in the middle", {}};
    faults[1].faults.fail_after_bytes = 3000;
    faults[2] = {"the flush to disk", {}};
    faults[2].faults.fail_sync = true;
    faults[3] = {"putting it in place", {}};
    faults[3].faults.fail_rename = true;
    for (const Writer& writer : kWriters) {
        for (const Fault& fault : faults) {
            const support::TempDir temp("faults");
            const std::string& dir = temp.Path();
            const std::string path = dir + "/" + writer.name;
            Put_File(path, kOld);
            Set_WriteFaults(&fault.faults);
            const session_run::Printed r = session_run::Run(
                {"--plot", "explicit:x^2:x(-1,1)[300]", writer.action, path}, nullptr);
            Set_WriteFaults(nullptr);
            const std::string at = std::string(writer.action) + " at " + fault.what;
            EXPECT_EQ(r.status, 1) << at;
            EXPECT_TRUE(Has(r.err, kDiskFull) && Has(r.err, kOldKept)) << at << ": " << r.err;
            EXPECT_EQ(r.err.rfind(writer.words, 0), 0u) << at << ": " << r.err;
            EXPECT_EQ(Read_File(path), kOld) << at;
            EXPECT_EQ(Entries(dir), std::vector<std::string>{writer.name}) << at;
        }
    }
}

// The copy into a hard-linked file is the one step that changes the old file in place: cut
// short, it leaves the complete new bytes beside it, which the message and the next
// opening name, and which the next save that succeeds removes.
TEST(WriterFaults, AHardLinkedFileCutShortKeepsACompleteCopyThatOpeningNames) {
    const support::TempDir temp("faults");
    const std::string& dir = temp.Path();
    const std::string path = dir + "/linked.dat";
    const std::string other = dir + "/other.dat";
    const std::vector<std::string> plot = {"--plot", "explicit:x^3:x(-1,1)[5000]"};
    std::vector<std::string> args = plot;
    args.insert(args.end(), {"--save", dir + "/expected.dat"});
    ASSERT_EQ(Run_Cli(args).status, 0);
    const std::string expected = Read_File(dir + "/expected.dat");
    unlink((dir + "/expected.dat").c_str());
    Put_File(path, kOld);
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);

    WriteFaults faults;
    faults.fail_copy = true;
    Set_WriteFaults(&faults);
    args = plot;
    args.insert(args.end(), {"--save", path});
    const session_run::Printed cut = session_run::Run(args, nullptr);
    Set_WriteFaults(nullptr);
    EXPECT_EQ(cut.status, 1);
    const std::string copy = Interrupted_SaveCopy(path);
    ASSERT_FALSE(copy.empty()) << cut.err;
    EXPECT_TRUE(Has(cut.err, "新しい内容の完全な写しは次のファイルにあります: " + copy)) << cut.err;
    EXPECT_EQ(Read_File(copy), expected);

    const Outcome opened = Run_Cli({"--open", other});
    EXPECT_TRUE(Has(opened.err, "読み込みの注意: このファイルへの前回の保存は途中で止まった"))
        << opened.err;
    EXPECT_TRUE(Has(opened.err, copy)) << opened.err;

    EXPECT_EQ(Run_Cli(args).status, 0);
    EXPECT_EQ(Read_File(other), expected);
    EXPECT_EQ(Entries(dir).size(), 2u) << "the complete copy stayed after a whole save";
    EXPECT_EQ(Run_Cli({"--open", path}).err, "");
}

// Runs plotari-cli and kills it after the given time (if it is still running).
void Run_AndKill(const std::vector<std::string>& args, std::chrono::microseconds after) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(PLOTARI_CLI)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        unsetenv("DISPLAY");
        execv(PLOTARI_CLI, argv.data());
        _exit(127);
    }
    usleep(static_cast<useconds_t>(after.count()));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

std::string Saved_Bytes(const std::string& dir, const std::string& formula) {
    const std::string path = dir + "/reference.dat";
    EXPECT_EQ(Run_Cli({"--plot", formula, "--save", path}).status, 0);
    const std::string bytes = Read_File(path);
    unlink(path.c_str());
    return bytes;
}

// Kills at random moments of a save of 16 MB over an older document, plain and hard-linked:
// each leaves the old bytes, the new ones, or (hard-linked, during the copy) a state that
// the next opening explains with the complete copy; never an unexplained mix, and never a
// file of ours that the next save does not clear away.
TEST(WriterKills, AKilledSaveLeavesTheOldOrTheNewFile) {
    const std::string old_formula = "explicit:cos(x):x(-5,5)[1000000]";
    const std::string new_formula = "explicit:sin(x):x(-5,5)[1000000]";
    std::mt19937 random(20261213);
    for (const bool linked : {false, true}) {
        const support::TempDir temp("faults");
        const std::string& dir = temp.Path();
        const std::string old_bytes = Saved_Bytes(dir, old_formula);
        const std::string new_bytes = Saved_Bytes(dir, new_formula);
        const std::string path = dir + "/g.dat";
        const std::string second = dir + "/second-name.dat";
        // How long one whole run takes here, to kill within it.
        Put_File(path, old_bytes);
        if (linked) {
            ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
        }
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(Run_Cli({"--plot", new_formula, "--save", path}).status, 0);
        const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        int old_left = 0, new_left = 0, explained = 0, unexplained = 0;
        for (int round = 0; round < 20; ++round) {
            Put_File(path, old_bytes);
            unlink(second.c_str());
            if (linked) {
                ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
            }
            std::uniform_int_distribution<int64_t> moment(whole.count() / 2, whole.count());
            Run_AndKill({"--plot", new_formula, "--save", path},
                        std::chrono::microseconds(moment(random)));
            const std::string now = Read_File(path);
            const std::string copy = Interrupted_SaveCopy(path);
            if (now == old_bytes && copy.empty()) {
                ++old_left;
            } else if (now == new_bytes && copy.empty()) {
                ++new_left;
            } else if (!copy.empty() && Read_File(copy) == new_bytes) {
                ++explained;
                unlink(copy.c_str());
            } else {
                ++unexplained;
            }
            Remove_StaleNewFiles(path);
            const size_t expected = linked ? 2u : 1u;
            EXPECT_EQ(Entries(dir).size(), expected) << "round " << round << ": a file was left";
        }
        std::printf("%s: %d old, %d new, %d explained, %d mixed\n",
                    linked ? "hard-linked" : "plain", old_left, new_left, explained, unexplained);
        EXPECT_EQ(unexplained, 0) << (linked ? "hard-linked" : "plain");
    }
}

// Two saves of one file at the same moment take turns: both succeed and the file holds the
// whole of one of them.
TEST(WriterKills, TwoSavesAtOnceLeaveOneWholeDocument) {
    const std::string formulas[] = {"explicit:x:x(0,1)[300000]", "explicit:x^2:x(0,1)[200000]"};
    for (const bool linked : {false, true}) {
        const support::TempDir temp("faults");
        const std::string& dir = temp.Path();
        const std::string results[] = {Saved_Bytes(dir, formulas[0]),
                                       Saved_Bytes(dir, formulas[1])};
        const std::string path = dir + "/shared.dat";
        int mixed = 0;
        for (int round = 0; round < 8; ++round) {
            Put_File(path, kOld);
            const std::string second = dir + "/second-name.dat";
            unlink(second.c_str());
            if (linked) {
                ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
            }
            pid_t children[2];
            for (int i = 0; i < 2; ++i) {
                children[i] = fork();
                if (children[i] == 0) {
                    const Outcome r = Run_Cli({"--plot", formulas[i], "--save", path});
                    _exit(r.status);
                }
            }
            for (const pid_t child : children) {
                int status = 0;
                waitpid(child, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            const std::string now = Read_File(path);
            if (now != results[0] && now != results[1]) ++mixed;
        }
        EXPECT_EQ(mixed, 0) << (linked ? "hard-linked" : "plain");
    }
}

// Names are the file system's bytes: a name that is not UTF-8 (CP932 from an old archive)
// is written as it is; one as long as a name may be is saved; a path too long is refused,
// never cut to another file's name; a pipe is refused without waiting for a writer.
TEST(WriterNames, NamesAreBytesAndNeverCut) {
    const support::TempDir temp("faults");
    const std::string& dir = temp.Path();
    for (const Writer& writer : kWriters) {
        const std::string name = std::string("\x83O\x83\x89\x83t\xff-") + writer.name;
        const Outcome r =
            Run_Cli({"--plot", "explicit:x:x(0,1)[4]", writer.action, dir + "/" + name});
        EXPECT_EQ(r.status, 0) << writer.action << r.err;
        EXPECT_EQ(Entries(dir), std::vector<std::string>{name}) << writer.action;
        if (std::string(writer.action) == "--save") {
            EXPECT_EQ(Run_Cli({"--open", dir + "/" + name}).err, "");
        }
        unlink((dir + "/" + name).c_str());
    }
    std::string longest;
    for (int i = 0; i < 82; ++i) longest += "あ";
    longest += ".dat";  // 250 bytes
    EXPECT_EQ(Run_Cli({"--plot", "explicit:x:x(0,1)[4]", "--save", dir + "/" + longest}).status, 0);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{longest});
    unlink((dir + "/" + longest).c_str());

    // "./" repeated, then a real name: cut to 4095 bytes it would name the victim.
    mkdir((dir + "/d").c_str(), 0755);
    const std::string victim = dir + "/d/victim1.dat";
    Put_File(victim, kOld);
    const std::string tail = "d/victim1.dat";
    std::string deep = dir + "/";
    if ((4095 - deep.size() - tail.size()) % 2 != 0) deep += "/";
    while (deep.size() + tail.size() < 4095) deep += "./";
    deep += tail;
    ASSERT_EQ(deep.size(), 4095u);
    ASSERT_EQ(Read_File(deep), kOld) << "the victim is reachable under the long name";
    for (const char* action : {"--save", "--open"}) {
        const Outcome r =
            Run_Cli({"--plot", "explicit:x:x(0,1)[4]", action, deep + std::string(".new")});
        EXPECT_EQ(r.status, 1) << action;
        EXPECT_TRUE(Has(r.err, "ファイル名が長すぎます")) << action << r.err;
    }
    EXPECT_EQ(Read_File(victim), kOld);

    const std::string pipe = dir + "/p.dat";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const Outcome opened = Run_Cli({"--open", pipe});  // the watchdog ends a hang
    EXPECT_EQ(opened.status, 1);
    EXPECT_EQ(opened.err, "open error: ファイルのオープンに失敗しました\n");
}

// ACL entries are the extended attribute system.posix_acl_access, version 2: tag, permission
// and id of each entry, little-endian.
std::string Acl(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::string bytes("\x02\x00\x00\x00", 4);
    for (const auto& entry : entries) {
        for (int i = 0; i < 2; ++i)
            bytes.push_back(static_cast<char>((entry[0] >> (8 * i)) & 0xff));
        for (int i = 0; i < 2; ++i)
            bytes.push_back(static_cast<char>((entry[1] >> (8 * i)) & 0xff));
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((entry[2] >> (8 * i)) & 0xff));
    }
    return bytes;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string() : std::string(value, static_cast<size_t>(size));
}

// A file shared with another user keeps the share and its other attributes; a new file in
// a folder with a default ACL takes it, as any program's new file does.
TEST(WriterNames, AclsAndExtendedAttributesAreKept) {
    const uint32_t kAny = 0xffffffffu;
    // owner rw, user nobody rw, group r, mask rw, others none
    const std::string shared =
        Acl({{0x01, 6, kAny}, {0x02, 6, 65534}, {0x04, 4, kAny}, {0x10, 6, kAny}, {0x20, 0, kAny}});
    for (const Writer& writer : kWriters) {
        const support::TempDir temp("faults");
        const std::string& dir = temp.Path();
        const std::string path = dir + "/" + writer.name;
        Put_File(path, kOld);
        if (setxattr(path.c_str(), "user.comment", "kept", 4, 0) != 0 ||
            setxattr(path.c_str(), "system.posix_acl_access", shared.data(), shared.size(), 0) !=
                0) {
            GTEST_SKIP() << "this file system takes no extended attributes or ACLs";
        }
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        EXPECT_EQ(Run_Cli({"--plot", "explicit:x:x(0,1)[4]", writer.action, path}).status, 0);
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_NE(Read_File(path), kOld) << writer.action;
        EXPECT_EQ(Attribute(path, "user.comment"), "kept") << writer.action;
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), shared) << writer.action;
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << writer.action;
    }
    const support::TempDir temp("faults");
    const std::string& dir = temp.Path();
    const std::string inherited =
        Acl({{0x01, 6, kAny}, {0x02, 6, 65534}, {0x04, 4, kAny}, {0x10, 6, kAny}, {0x20, 0, kAny}});
    ASSERT_EQ(
        setxattr(dir.c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0),
        0);
    const std::string path = dir + "/new.dat";
    EXPECT_EQ(Run_Cli({"--plot", "explicit:x:x(0,1)[4]", "--save", path}).status, 0);
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), inherited);
}

// A mounted file system of eight megabytes, filled to the brim; empty when it cannot be made.
class FullDisk {
public:
    FullDisk() {
        if (mount("tmpfs", Dir().c_str(), "tmpfs", 0, "size=8m") == 0) mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) umount(Dir().c_str());
    }
    bool Mounted() const { return mounted_; }
    const std::string& Dir() const { return dir_.Path(); }
    // Fills all but about `room` bytes.
    void Fill(size_t room) const {
        const std::string filler = dir_ / "filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(4096, 'f');
        size_t written = 0;
        while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
            written += block.size();
        }
        close(fd);
        if (room > 0 && truncate(filler.c_str(),
                                 static_cast<off_t>(written > room ? written - room : 0)) != 0) {
            ADD_FAILURE() << "cannot make room on the full disk";
        }
    }

private:
    const support::TempDir dir_{"faults"};  // removed once unmounted
    bool mounted_ = false;
};

TEST(WriterDisk, AFullDiskLeavesEveryOldFileWhole) {
    for (const Writer& writer : kWriters) {
        FullDisk disk;
        if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
        const std::string path = disk.Dir() + "/" + writer.name;
        const Outcome first = Run_Cli({"--plot", "explicit:x:x(0,1)[4]", writer.action, path});
        ASSERT_EQ(first.status, 0) << first.err;
        const std::string old_bytes = Read_File(path);
        disk.Fill(0);
        const Outcome r =
            Run_Cli({"--plot", "explicit:sin(x):x(-5,5)[20000]", writer.action, path});
        EXPECT_EQ(r.status, 1) << writer.action;
        EXPECT_TRUE(Has(r.err, kDiskFull) && Has(r.err, kOldKept)) << writer.action << r.err;
        EXPECT_EQ(Read_File(path), old_bytes) << writer.action;
        EXPECT_EQ(Entries(disk.Dir()).size(), 2u) << writer.action;
    }
    // Room for the new document once, not for it beside a hard-linked old one.
    FullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    const std::string path = disk.Dir() + "/g.dat";
    const std::string other = disk.Dir() + "/g2.dat";
    ASSERT_EQ(Run_Cli({"--plot", "explicit:x:x(0,1)[4]", "--save", path}).status, 0);
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    const std::string old_bytes = Read_File(path);
    disk.Fill(480 * 1024);
    const Outcome r = Run_Cli({"--plot", "explicit:sin(x):x(-5,5)[20000]", "--save", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, kDiskFull) && Has(r.err, kOldKept)) << r.err;
    EXPECT_EQ(Read_File(path), old_bytes);
    EXPECT_EQ(Read_File(other), old_bytes);
    EXPECT_EQ(Entries(disk.Dir()).size(), 3u);
}

// Running out of memory is a message, never the end of the program.
TEST(WriterDisk, TooLittleMemoryIsAMessage) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer's shadow memory cannot be limited";
    const support::TempDir temp("faults");
    const std::string& dir = temp.Path();
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{400u << 20, 400u << 20};
        setrlimit(RLIMIT_AS, &limit);
        const Outcome r = Run_Cli(
            {"--dpi", "600", "--plot", "explicit:sin(x):x(-5,5)", "--bmp", dir + "/big.bmp"});
        _exit(r.status == 1 && Has(r.err, "fail ") ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Entries(dir).empty());
}

// A result that cannot reach standard output is a failure.
TEST(WriterDisk, AFullStandardOutputExitsOne) {
    const pid_t child = fork();
    if (child == 0) {
        const int full = open("/dev/full", O_WRONLY);
        const int null = open("/dev/null", O_WRONLY);
        dup2(full, 1);
        dup2(null, 2);
        execl(PLOTARI_CLI, PLOTARI_CLI, "--form", "explicit", "--type", "x+1", "--register",
              "--set", "x=4", "--ok", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
